/*
 * Starts a zone with second depth 2.0 and presets the legend height before loading.
 */
#include "core/logsymbols/fractured_zone_symbol.h"

namespace kv {

TFracSymbol::TFracSymbol() {
    SetDefaults(1750, 30, 30, 140);
    F2ndDepth = 2.0;
}

void TFracSymbol::Load(TStream& S) {
    fLegendHeight = 140;
    TSpecialSymbol::Load(S);
}

} // namespace kv
