/*
 * Registers the sort list and the layer with the stream methods that read and write each.
 */
#include "core/class_registration.h"
#include "core/column/layer.h"
#include "core/column/sort_list.h"

namespace kv {

void RegisterColumnClasses() {
    RegisterObjectClass<TMySortList>(&TMySortList::ReadData, &TMySortList::WriteData);
    RegisterObjectClass<TLayer>(&TLayer::Load, &TLayer::Store);
}

} // namespace kv
