#pragma once
// A wet zone above the groundwater, from Depth down to SndDepth: a column one tile wide filled with
// library pattern 406.
//
// Record: exactly the special-symbol record.

#include "core/logsymbols/depth_symbol.h"

namespace kv {

class TWetSymbol : public TPatternRangeSymbol {
    KV_CLASS(TWetSymbol)
public:
    TWetSymbol();
    explicit TWetSymbol(TBlank b) : TPatternRangeSymbol(b) {}
    static std::unique_ptr<TWetSymbol> CreateWithValues(double ADepth, int32_t AScale, int32_t AWidth,
                                                        int32_t AXOffSet) {
        return MakeWithValues<TWetSymbol>(ADepth, AScale, AWidth, AXOffSet);
    }

    /// "Vernässungszone bei 1.00 m".
    QString GetListName() const override;
    int32_t GetClassID() const override { return ssWet; }
    /// The symbol's values in the property inspector, and the edited values taken back.
    void SetupPanel(TInspectorBar* IB) override;
    void ReadPanel(TInspectorBar* IB) override;
    void Load(TStream& S) override;
    /// Pattern 406 tiled one tile wide from the range's top down.
    void DrawToDWG(TPoint OffSet, IAcadApplication& ACADapp, double FontHeight) override;

protected:
    int32_t PatternID() const override { return 406; }
    QString LegendText() override { return QStringLiteral("naß, Vernässungszone oberhalb des Grundwassers"); }
};

} // namespace kv
