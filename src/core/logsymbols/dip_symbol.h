#pragma once
// A dip reading of a bedding or joint plane at a depth: a strike-and-dip glyph turned by the dip
// direction, with the depth and the two angles as text.
//
// Record: the special-symbol record, then Direction and Inklination (float64 each, radians).

#include "core/logsymbols/depth_symbol.h"

#include <array>

namespace kv {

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
    /// Direction in degrees.
    QString GetText() const override;
    /// Degrees to Direction; text that is no number is ignored.
    void SetText(const QString& Value) override;
    /// Inklination in degrees.
    QString GetSndText() const override;
    void SetSndText(const QString& Value) override;
    TD2DRectF GetDIP_Rect() const override;
    void Store(TStream& S) override;
    void Load(TStream& S) override;
    void Draw(TPoint OffSet, TCanvas& Canvas) override;
    void Draw(TDirect2DCanvas& Canvas) override;
    void DrawAsLegend(const TRect& OutRect, TCanvas& Canvas) override;
    using TSpecialSymbol::DrawAsLegend;
    void DumpFields(TObjectDumper& D) const override;

private:
    double FInklination = 0;
    double FDirection = 0;
};

} // namespace kv
