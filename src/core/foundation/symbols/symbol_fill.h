#pragma once
// What the fills of every output share: the symbols of a pattern set split into the lists they are
// tiled from, and the sizes of those lists.

#include "core/foundation/symbols/symbol_library.h"

#include <optional>
#include <vector>

namespace kv {

/// The symbols of a pattern set, as the fills use them. Symbols without a cell size count as missing.
struct TFillLists {
    std::vector<TSymbol*> Found;     ///< existing symbols of the four entries, in entry order
    std::vector<TSymbol*> Left;      ///< poFull and poLeft entries
    std::vector<TSymbol*> Right;     ///< poFull and poRight entries
    std::vector<TSymbol*> Secondary; ///< existing symbols of entries 2 and 3

    TFillLists(const TSymbolList& Library, const TPatternStruc& Pattern);
    /// A uniform pick from L; from an empty R, the first found symbol.
    TSymbol* PickLeft() const;
    TSymbol* PickRight() const;
    static TSymbol* Pick(const std::vector<TSymbol*>& List);
    /// The greatest Height (or Width) in the list; 0 for an empty list.
    static int32_t MaxHeight(const std::vector<TSymbol*>& List);
    static int32_t MaxWidth(const std::vector<TSymbol*>& List);
};

/// The logical units of a canvas that can show anything: its device bounds within its clip region,
/// mapped back (left <= right, top <= bottom); when the clip lies outside the device, a rectangle
/// with right and bottom before left and top (nothing shows); none when the canvas knows neither
/// bound. Loops that tile or repeat along a length visit only what reaches into it.
std::optional<TRect> CanvasVisibleRect(const TCanvas& Canvas);

/// The stretch of the line from P1 to P2, as distances from P1 along it, within which the canvas can
/// show anything (CanvasVisibleRect's corners projected onto the line): from 0 to infinity when the
/// canvas knows no bounds or P1 = P2; From > To when nothing shows. Lines drawn in steps (waves,
/// dashes) visit only this stretch, however far their ends lie.
struct TLineStretch {
    double From, To;
};
TLineStretch CanvasVisibleStretch(const TCanvas& Canvas, TPoint P1, TPoint P2);

} // namespace kv
