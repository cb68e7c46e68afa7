/*
 * Pairs the well element classes with the functions that load and store them, and leaves the
 * sketch class to RegisterWellSketchClass.
 */
#include "core/borehole/well_element.h"
#include "core/borehole/well_head.h"
#include "core/borehole/well_hole_fill.h"
#include "core/borehole/well_sketch.h"
#include "core/borehole/well_special.h"
#include "core/foundation/object_list.h"

namespace kv {

void RegisterWellElementClasses() {
    RegisterObjectClass<TAusbauItem>(&TAusbauItem::Load, &TAusbauItem::Store);
    RegisterObjectClass<THoleSymbol>(&THoleSymbol::Load, &THoleSymbol::Store);
    RegisterObjectClass<TFillSymbol>(&TFillSymbol::Load, &TFillSymbol::Store);
    RegisterObjectClass<TCasingSymbol>(&TCasingSymbol::Load, &TCasingSymbol::Store);
    // A class can share another's functions, as TSEBAKappe does below, so a change to how
    // TCasingSymbol is stored changes the cap as well.
    RegisterObjectClass<TAusbauSpecial>(&TAusbauSpecial::Load, &TAusbauSpecial::Store);
    // the well cap has no record of its own
    RegisterObjectClass<TSEBAKappe>(&TCasingSymbol::Load, &TCasingSymbol::Store);
    RegisterObjectClass<TWellHead>(&TWellHead::Load, &TWellHead::Store);
    RegisterWellSketchClass();
}

} // namespace kv
