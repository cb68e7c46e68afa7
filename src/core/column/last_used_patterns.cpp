/*
 * Keeps recently used pattern sets as entries with a preview drawn once, on construction. AddLayer
 * searches for an equal set first and only otherwise inserts a new entry at the front, so trim can
 * drop the oldest from the end.
 */
#include "core/column/last_used_patterns.h"

#include "core/foundation/gdi_helpers.h"
#include "core/foundation/symbols/symbol_library.h"
#include "platform/gdi/painter_canvas.h"

#include <algorithm>

namespace kv {

TLastUsedLayer::TLastUsedLayer(const TPatternStruc& APattern, const QString& ADescription, TColor ColorLeft,
                               TColor ColorRight, int32_t PercentageLeft)
    : FPattern(APattern), FDescription(ADescription),
      FBitmap(LastUsedBitmapWidth, LastUsedBitmapHeight, QImage::Format_RGB32) {
    // A new QImage holds undefined pixels, so it is filled before the early return that leaves it
    // without a pattern.
    FBitmap.fill(Qt::white);
    if (!SymbolLibrary) return;
    TPainterCanvas canvas(&FBitmap);
    SymbolLibrary->DrawArea(0, 0, LastUsedBitmapWidth, LastUsedBitmapHeight, canvas, FPattern, ColorLeft,
                            ColorRight, PercentageLeft);
}

TLastUsedLayersList::TLastUsedLayersList() : TObjectList(true, 0) {}

void TLastUsedLayersList::SetLimit(int32_t Value) {
    // A limit below one would free the entry AddLayer has just made and hands back.
    FLimit = std::max(Value, 1);
    trim();
}

void TLastUsedLayersList::trim() {
    while (Count() > FLimit)
        FreeAt(Count() - 1);
}

TLastUsedLayer* TLastUsedLayersList::AddLayer(const TPatternStruc& APattern, const QString& ADescription,
                                              TColor ColorLeft, TColor ColorRight, int32_t PercentageLeft) {
    // For a set already listed, the description and colours passed in are ignored.
    for (int32_t i = 0; i < Count(); ++i)
        if (SamePatternStruc(Item(i)->Pattern(), APattern)) return Item(i);
    auto* entry = new TLastUsedLayer(APattern, ADescription, ColorLeft, ColorRight, PercentageLeft);
    // Inserting comes before trimming; with a limit of at least 1 the new entry survives.
    Insert(0, entry);
    trim();
    return entry;
}

} // namespace kv
