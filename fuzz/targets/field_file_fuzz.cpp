// A field-information file (KVF: the user fields' definitions as an INI file) read into the fields.
#include "fuzz_support.h"

#include "core/settings/user_fields.h"

using namespace kv;

KV_FUZZ_TARGET(field_file) {
    TFieldsList fields;
    fields.LoadFromIniFile(fuzz::WriteTempFile(QStringLiteral("fields.KVF"), Data, Size));
}
