/*
 * Sets up new wet zones and presets the legend height before the inherited reader takes over the
 * stored record.
 */
#include "core/logsymbols/wet_zone_symbol.h"

namespace kv {

TWetSymbol::TWetSymbol() {
    SetDefaults(1760, 30, 30, 140);
    F2ndDepth = 2.0;
}

QString TWetSymbol::GetListName() const {
    return QStringLiteral("Vernässungszone bei ") + DepthText(GetDepth()) + QStringLiteral(" m");
}

void TWetSymbol::Load(TStream& S) {
    fLegendHeight = 140;
    TSpecialSymbol::Load(S);
}

} // namespace kv
