#pragma once
// What a symbol dragged out of a symbol palette brings to the sheet: the symbol's identifier, its kind
// and the mouse button and keys held when the drag began. The palette picture (gui) makes one for the
// drop; the project decides by the kind whether the current view takes it.

#include "core/column/layer.h"
#include "core/foundation/kvd_types.h"

#include <cstdint>

namespace kv {

struct TSymbolDrop {
    int32_t Tag = 0; ///< the symbol's identifier
    TSymbolKind SymbolKind = skLayer;
    TShiftState KeyShift = 0; ///< ssLeft with ssShift, ssCtrl, ssAlt as held
};

} // namespace kv
