#pragma once
// A dip reading of a bedding or joint plane at a depth: a strike-and-dip glyph turned by the dip
// direction, with the depth and the two angles as text.
//
// Record: the special-symbol record, then Direction and Inklination (float64 each, radians).

#include "core/logsymbols/depth_symbol.h"

#include <array>

namespace kv {

/// The dip's legend text: "Einfallsrichtung, hier 45°, und Einfallen, hier 20°".
inline QString DipLegendText() {
    return QStringLiteral("Einfallsrichtung, hier 45°, und Einfallen, hier 20°");
}

class TInklinSymbol : public TTextColumnSymbol {
    KV_CLASS(TInklinSymbol)
public:
    TInklinSymbol();
    explicit TInklinSymbol(TBlank b) : TTextColumnSymbol(b) {}
    static std::unique_ptr<TInklinSymbol> CreateWithValues(double ADepth, int32_t AScale, int32_t AWidth,
                                                           int32_t AXOffSet) {
        return MakeWithValues<TInklinSymbol>(ADepth, AScale, AWidth, AXOffSet);
    }

    /// Dip angle, radians.
    double Inklination() const { return FInklination; }
    void SetInklination(double Value) { FInklination = Value; }
    /// Dip direction, radians.
    double Direction() const { return FDirection; }
    void SetDirection(double Value) { FDirection = Value; }

    /// The glyph's six points (0.1 mm, strike along x) turned by Direction about the origin, rounded.
    std::array<TPoint, 6> RotatedGlyph() const;
    /// "d° / i°", both angles in whole degrees.
    QString AngleText() const;

    QString GetListName() const override;
    int32_t GetClassID() const override { return ssInklination; }
    /// The symbol's values in the property inspector, and the edited values taken back.
    void SetupPanel(TInspectorBar* IB) override;
    void ReadPanel(TInspectorBar* IB) override;
    /// Direction in degrees.
    QString GetText() const override;
    /// Degrees to Direction; text that is no number within the direction's range is ignored.
    void SetText(const QString& Value) override;
    /// Inklination in degrees (text that is no number within the angle's range is ignored).
    QString GetSndText() const override;
    void SetSndText(const QString& Value) override;
    TD2DRectF GetDIP_Rect() const override;
    void Store(TStream& S) override;
    void Load(TStream& S) override;
    /// Where the texts start: after half the glyph and the gap, on by the glyph's lead.
    int64_t TextStart() const override { return int64_t{GlyphLead()} + textStart(); }
    /// The glyph where it stands (on by its lead along the line).
    TRect GlyphRect(const std::function<double(const QString&)>& Width) const override;
    void Draw(TPoint OffSet, TCanvas& Canvas) override;
    void Draw(TDirect2DCanvas& Canvas) override;
    void DrawToDWG(TPoint OffSet, IAcadApplication& ACADapp, double FontHeight) override;
    void DrawAsLegendDWG(const TRect& OutRect, IAcadApplication& ACADapp, double FontHeight) override;
    void DrawAsLegend(const TRect& OutRect, TCanvas& Canvas) override;
    void DrawAsLegend(TDirect2DCanvas& Canvas, const TD2DRectF& OutRect) override;
    void DumpFields(TObjectDumper& D) const override;

protected:
    /// The depth and the angles.
    QStringList ColumnTexts() override { return {DepthString(), AngleText()}; }
    /// The depth above the line, the angles below it.
    bool TextSpan(double LineHeight, double& Above, double& Below) const override {
        Above = LineHeight;
        Below = LineHeight;
        return true;
    }

private:
    /// Where the texts start right of the symbol's left edge, before the glyph's lead: half the glyph and
    /// the gap.
    int64_t textStart() const { return int64_t{FSymbolWidth} / 2 + FTextDist; }
    /// Where the line at the depth starts right of the symbol's left edge: at the texts, and from the
    /// glyph's middle when they are shifted down.
    int64_t leaderStart() const {
        return TextShift() == 0 ? TextStart() : int64_t{GlyphLead()} + FSymbolWidth / 2;
    }
    /// The legend sample's angles (45° and 20°) until the result goes out of scope.
    TRestore LegendValues();

    double FInklination = 0;
    double FDirection = 0;
};

} // namespace kv
