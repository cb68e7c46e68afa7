// The symbol library (SYB) read from memory; its symbols drawn as signs and as fills.
#include "fuzz_support.h"

#include "core/foundation/file_format.h"
#include "core/foundation/symbols/symbol_library.h"
#include "platform/gdi/canvas.h"
#include "platform/rtl/stream.h"

#include <algorithm>

using namespace kv;

KV_FUZZ_TARGET(symbol_library) {
    TSymbolList lib;
    TMemoryStream s(std::vector<uint8_t>(Data, Data + Size));
    lib.ReadData(s);
    ResetFileFormat();
    const int32_t n = std::min(lib.Count(), 24);
    fuzz::DrawOnPaper([&](TCanvas& c) {
        for (int32_t i = 0; i < n; ++i)
            if (TSymbol* sym = lib.Symbol(i)) {
                sym->Draw(100, 100, c);
                sym->DrawArea(0, 0, 900, 600, c);
            }
    });
    fuzz::DrawOnScreen([&](TDirect2DCanvas& c) {
        for (int32_t i = 0; i < n; ++i)
            if (TSymbol* sym = lib.Symbol(i)) sym->Draw(TD2DPoint2F{40, 40}, c);
    });
}
