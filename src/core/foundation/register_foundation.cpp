#include "core/class_registration.h"
#include "core/foundation/object_list.h"

namespace kv {

void RegisterFoundationClasses() {
    RegisterObjectClass<TObjectList>(&TObjectList::ReadData, &TObjectList::WriteData);
}

} // namespace kv
