// The stratigraphy's XML twin read from a file and drawn as its legend.
#include "fuzz_support.h"

#include "core/settings/stratigraphy.h"

using namespace kv;

KV_FUZZ_TARGET(stratigraphy_xml) {
    TStratalist list;
    list.LoadFromXML(fuzz::WriteTempFile(QStringLiteral("strat.xml"), Data, Size));
    fuzz::DrawOnPaper([&](TCanvas& c) { list.Draw(TPoint{0, 0}, c); });
    fuzz::DrawOnScreen([&](TDirect2DCanvas& c) { list.Draw(c); });
}
