// The stratigraphy (KVS) read from memory and drawn as its legend.
#include "fuzz_support.h"

#include "core/settings/stratigraphy.h"
#include "platform/rtl/stream.h"

using namespace kv;

KV_FUZZ_TARGET(stratigraphy) {
    TStratalist list;
    TMemoryStream s(std::vector<uint8_t>(Data, Data + Size));
    list.ReadData(s);
    fuzz::DrawOnPaper([&](TCanvas& c) { list.Draw(TPoint{0, 0}, c); });
    fuzz::DrawOnScreen([&](TDirect2DCanvas& c) { list.Draw(c); });
}
