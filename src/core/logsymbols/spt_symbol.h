#pragma once
// The result of a Standard Penetration Test at a depth: the blow counts of the three 6-inch
// increments as horizontal bars proportional to the count, with an axis and arrows; or, in N30 mode,
// one bar with the sum of the second and third increments over 0.15 to 0.45 m.
//
// Record: the special-symbol record, then
//   blow counts    3 x int32 (int16 before 2.0)
//   PunchesPerCM   int32 (int16 before 2.0), blows per centimetre of bar
//   Color          int32
//   ShowNumbers    1 byte
//   N30Only        1 byte, from 6.0 on (FileAtLeast60); older records: off

#include "core/logsymbols/depth_symbol.h"

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

namespace kv {

/// The bars of an SPT symbol relative to its top-left corner, in 0.1 mm: on paper with integer steps,
/// on the screen unrounded.
struct TSPTLayout {
    double Band = 0;             ///< height of one band (the whole N30 band in N30 mode)
    std::vector<double> Bars;    ///< bar lengths, one per band (one in N30 mode)
    std::vector<int32_t> Counts; ///< the counts written beside the bars
};

class TSPTSymbol : public TDepthSymbol {
    KV_CLASS(TSPTSymbol)
public:
    TSPTSymbol();
    explicit TSPTSymbol(TBlank b) : TDepthSymbol(b) {}
    static std::unique_ptr<TSPTSymbol> CreateWithValues(double ADepth, int32_t AScale, int32_t AWidth,
                                                        int32_t AXOffSet) {
        return MakeWithValues<TSPTSymbol>(ADepth, AScale, AWidth, AXOffSet);
    }

    bool N30Only() const { return FN30Only; }
    void SetN30Only(bool Value) { FN30Only = Value; }
    int32_t PunchesPerCM() const { return FPunchesPerCM; }
    void SetPunchesPerCM(int32_t Value) { FPunchesPerCM = Value; }
    /// The scale the drawing uses: the fitted scale where the log set one, else PunchesPerCM, or the
    /// default 20 when that is 0 or less.
    int32_t EffectivePunchesPerCM() const {
        return FFittedPunchesPerCM > 0 ? FFittedPunchesPerCM : FPunchesPerCM > 0 ? FPunchesPerCM : 20;
    }
    /// More blows per cm than the symbol's own scale, so that its bars stay within the room of the signs
    /// right of the log (0: its own scale). Set by the owner's layout before drawing; not stored.
    int32_t FittedPunchesPerCM() const { return FFittedPunchesPerCM; }
    void SetFittedPunchesPerCM(int32_t Value) { FFittedPunchesPerCM = std::max(Value, 0); }
    bool ShowNumbers() const { return FShowNumbers; }
    void SetShowNumbers(bool Value) { FShowNumbers = Value; }
    TColor Color() const { return FColor; }
    void SetColor(TColor Value) { FColor = Value; }
    /// The count of increment Index (0..2); 0 outside.
    int32_t GetBlows(int32_t Index) const;
    /// Sets the count of increment Index; nothing outside 0..2.
    void SetBlows(int32_t Index, int32_t Value);

    TSPTLayout Layout(bool Screen) const;

    /// Bar length of the largest count (the sum of the last two in N30 mode) + 20 for the axis arrow.
    int32_t GetWidth() const override;
    TRect GetDrawRect() const override;
    /// The bars and the counts where they are written.
    TRect GlyphRect(const std::function<double(const QString&)>& Width) const override;
    /// The room of each count written (none when the counts are not shown): from its bar's end to past
    /// its text (measured by Width), the height of its band; as GlyphRect.
    std::vector<TRect> CountRects(const std::function<double(const QString&)>& Width) const;
    QString GetListName() const override { return QStringLiteral("SPT-Test"); }
    int32_t GetClassID() const override { return ssSPT; }
    /// The symbol's values in the property inspector, and the edited values taken back.
    void SetupPanel(TInspectorBar* IB) override;
    void ReadPanel(TInspectorBar* IB) override;
    TD2DMatrix3x2F GetTransformation() const override;
    TD2DRectF GetDIP_Rect() const override;
    void Store(TStream& S) override;
    void Load(TStream& S) override;
    void Draw(TPoint OffSet, TCanvas& Canvas) override;
    void Draw(TDirect2DCanvas& Canvas) override;
    /// Bars as filled rectangles; the bar lengths use EffectivePunchesPerCM, so 0 blows per cm never
    /// divides by zero.
    void DrawToDWG(TPoint OffSet, IAcadApplication& ACADapp, double FontHeight) override;
    void DrawAsLegendDWG(const TRect& OutRect, IAcadApplication& ACADapp, double FontHeight) override;
    void DrawAsLegend(const TRect& OutRect, TCanvas& Canvas) override;
    void DrawAsLegend(TDirect2DCanvas& Canvas, const TD2DRectF& OutRect) override;
    void DumpFields(TObjectDumper& D) const override;

private:
    /// The legend sample's counts (10, 15, 23) and scale (50) until the result goes out of scope.
    TRestore LegendValues();
    /// "SPT-Test", with the N30 explanation in N30 mode.
    QString LegendCaption() const;

    /// Top of the drawn band below Depth, metres: 0.15 in N30 mode, else 0.
    double TopOffset() const { return FN30Only ? 0.15 : 0.0; }
    /// Height of the drawn band, metres.
    double BandDepth() const { return FN30Only ? 0.3 : 0.4572; }

    bool FN30Only = false;
    int32_t FPunchesPerCM = 20;
    int32_t FFittedPunchesPerCM = 0;
    std::array<int32_t, 3> fschlag{0, 0, 0};
    bool FShowNumbers = false;
    TColor FColor = clWhite;
};

} // namespace kv
