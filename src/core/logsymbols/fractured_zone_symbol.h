#pragma once
// A fractured (jointed) rock zone from Depth down to SndDepth: a column one tile wide filled with
// library pattern 405.
//
// Record: exactly the special-symbol record.

#include "core/logsymbols/depth_symbol.h"

namespace kv {

class TFracSymbol : public TPatternRangeSymbol {
    KV_CLASS(TFracSymbol)
public:
    TFracSymbol();
    explicit TFracSymbol(TBlank b) : TPatternRangeSymbol(b) {}
    static std::unique_ptr<TFracSymbol> CreateWithValues(double ADepth, int32_t AScale, int32_t AWidth,
                                                         int32_t AXOffSet) {
        return MakeWithValues<TFracSymbol>(ADepth, AScale, AWidth, AXOffSet);
    }

    QString GetListName() const override { return QStringLiteral("klüftig"); }
    int32_t GetClassID() const override { return ssFractured; }
    /// The symbol's values in the property inspector, and the edited values taken back.
    void SetupPanel(TInspectorBar* IB) override;
    void ReadPanel(TInspectorBar* IB) override;
    void Load(TStream& S) override;
    /// A zigzag line 1 mm right of the left edge, from the range's bottom up to its top.
    void DrawToDWG(TPoint OffSet, IAcadApplication& ACADapp, double FontHeight) override;

protected:
    int32_t PatternID() const override { return 405; }
    QString LegendText() override { return QStringLiteral("klüftig"); }
};

} // namespace kv
