#pragma once
// The relative density of a coarse soil over a depth range: a column one pattern tile wide filled
// with one of four library patterns (410 to 413).
//
// Record: the special-symbol record, then the density (1 byte, TDensityType).

#include "core/logsymbols/depth_symbol.h"

#include <QStringList>

namespace kv {

/// "locker", "mitteldicht", "dicht", "sehr dicht" (index = TDensityType).
const QStringList& DensityNames();

class TDensitySymbol : public TPatternRangeSymbol {
    KV_CLASS(TDensitySymbol)
public:
    TDensitySymbol();
    explicit TDensitySymbol(TBlank b) : TPatternRangeSymbol(b) {}
    static std::unique_ptr<TDensitySymbol> CreateWithValues(double ADepth, int32_t AScale, int32_t AWidth,
                                                            int32_t AXOffSet) {
        return MakeWithValues<TDensitySymbol>(ADepth, AScale, AWidth, AXOffSet);
    }

    TDensityType Density() const { return FDensity; }
    /// A value beyond the last grade is taken as dtSehrDicht.
    void SetDensity(int32_t Value) { FDensity = SoundKind(Value, dtSehrDicht); }
    /// The caption of a density; empty for a value that is none.
    virtual void GetDensityCaption(int32_t AValue, QString& Text) const;

    QString GetListName() const override;
    int32_t GetClassID() const override { return ssDensity; }
    /// The symbol's values in the property inspector, and the edited values taken back.
    void SetupPanel(TInspectorBar* IB) override;
    void ReadPanel(TInspectorBar* IB) override;
    int32_t GetSubTypeID() const override { return FDensity; }
    void SetSubTypeID(int32_t Value) override { SetDensity(Value); }
    const TNumberRange* SubTypeRange() const override {
        static constexpr TNumberRange Kinds = WholeRange("Lagerungsdichte", 0, dtSehrDicht);
        return &Kinds;
    }
    void Store(TStream& S) override;
    void Load(TStream& S) override;
    /// Dotted and solid lines in the range's column.
    void DrawToDWG(TPoint OffSet, IAcadApplication& ACADapp, double FontHeight) override;
    void DrawAsLegendDWG(const TRect& OutRect, IAcadApplication& ACADapp, double FontHeight) override;
    /// <Density Type="..." DepthFrom="1.00" DepthTo="2.00"/>; "sehr dicht" is written as "VeryDense".
    void WriteXML(QStringList& szList) override;
    /// Reads a Density element by attribute names; a depth that is no number raises EConvertError and
    /// leaves the symbol as it was.
    void ImportXML(QXmlStreamReader& Node) override;
    void DrawAsLegend(TDirect2DCanvas& Canvas, const TD2DRectF& OutRect) override;
    using TRangeSymbol::DrawAsLegend;
    void DumpFields(TObjectDumper& D) const override;

protected:
    int32_t PatternID() const override { return 410 + FDensity; }
    QString LegendText() override;

private:
    TDensityType FDensity = dtLocker;
};

} // namespace kv
