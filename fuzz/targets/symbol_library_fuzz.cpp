// The symbol library (SYB) read from memory; each of its symbols drawn as a sign on paper, as a fill on
// paper or as a sign on the screen canvas, the one picked by the input's length and the symbol's place.
#include "fuzz_support.h"

#include "core/foundation/file_format.h"
#include "core/foundation/symbols/symbol_library.h"
#include "platform/gdi/canvas.h"
#include "platform/rtl/stream.h"

#include <algorithm>

using namespace kv;

namespace {

/// Three tiles of a symbol's side (four in a row of fixed tiles, two of random ones), at most Most.
int32_t fillSide(int32_t Side, int32_t Most) {
    return static_cast<int32_t>(std::clamp<int64_t>(3 * int64_t(Side), 1, Most));
}

} // namespace

KV_FUZZ_TARGET(symbol_library) {
    TSymbolList lib;
    TMemoryStream s(std::vector<uint8_t>(Data, Data + Size));
    lib.ReadData(s);
    ResetFileFormat();
    const int32_t n = std::min(lib.Count(), 24);
    fuzz::DrawOnPaper([&](TCanvas& c) {
        for (int32_t i = 0; i < n; ++i)
            if (TSymbol* sym = lib.Symbol(i)) {
                if (fuzz::IsChosen(Size + size_t(i), 0, 3)) sym->Draw(100, 100, c);
                // an area of a few tiles each way, at most 90 x 60 mm: the tiling is the same for any
                // area, while a small symbol filled the whole area thousands of times per input
                if (fuzz::IsChosen(Size + size_t(i), 1, 3))
                    sym->DrawArea(0, 0, fillSide(sym->GetRealwidth(), 900), fillSide(sym->GetRealheight(), 600), c);
            }
    });
    fuzz::DrawOnScreen([&](TDirect2DCanvas& c) {
        for (int32_t i = 0; i < n; ++i)
            if (TSymbol* sym = lib.Symbol(i); sym && fuzz::IsChosen(Size + size_t(i), 2, 3))
                sym->Draw(TD2DPoint2F{40, 40}, c);
    });
}
