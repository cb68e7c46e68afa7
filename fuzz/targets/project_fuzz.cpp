// The project file (KVD) read from memory, as opening a project reads it.
#include "fuzz_support.h"

#include "core/project/project.h"
#include "platform/rtl/stream.h"

using namespace kv;

KV_FUZZ_TARGET(project) {
    TProject p;
    TMemoryStream s(std::vector<uint8_t>(Data, Data + Size));
    p.LoadFromStream(s, fuzz::TempFolder());
}
