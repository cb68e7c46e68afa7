/*
 * Registers the draw action classes first, then TObjectList and TSymbol, each of these two with
 * its own ReadData and WriteData methods.
 */
#include "core/class_registration.h"
#include "core/foundation/object_list.h"
#include "core/foundation/symbols/draw_actions.h"
#include "core/foundation/symbols/symbol.h"

namespace kv {

void RegisterFoundationClasses() {
    RegisterDrawActionClasses();
    RegisterObjectClass<TObjectList>(&TObjectList::ReadData, &TObjectList::WriteData);
    RegisterObjectClass<TSymbol>(&TSymbol::ReadData, &TSymbol::WriteData);
}

} // namespace kv
