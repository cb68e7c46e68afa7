#include "core/class_registration.h"

#include "core/foundation/object_list.h"

namespace kv {

void RegisterAllClasses() {
    static bool done = false;
    if (done) return;
    done = true;
    InitializeTContain();
    RegisterFoundationClasses();
}

} // namespace kv
