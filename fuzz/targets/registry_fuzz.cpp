// The registry file (the settings in the registry-export syntax) read and looked up.
#include "fuzz_support.h"

#include "platform/registry/registry_store.h"

using namespace kv;

KV_FUZZ_TARGET(registry) {
    auto store = TRegistryStore::CreateFile(fuzz::WriteTempFile(QStringLiteral("settings.reg"), Data, Size));
    store->KeyExists({QStringLiteral("HKEY_CURRENT_USER"), QStringLiteral("Software")});
    store->ToText();
}
