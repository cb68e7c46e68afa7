#pragma once
// One entry of the library's brush caches: a pattern set rendered once into a repeating bitmap brush.

#include "core/foundation/kvd_types.h"
#include "core/foundation/object.h"
#include "platform/d2d/brush.h"

namespace kv {

class TPatternBrush : public TObject {
    KV_CLASS(TPatternBrush)
public:
    TPatternBrush() { for (TPaintInfo& p : Pattern) p = TPaintInfo{poFull, -1}; }
    TPatternStruc Pattern;
    float DIPWidth = 0; ///< the width asked for; 0 for natural size and for cross-section brushes
    TD2DBitmapBrushPtr Brush;
};

} // namespace kv
