#pragma once
// The base of the items a borehole log draws beside its layer column (water levels, samples, range
// marks, free texts, diagrams, the levelling staff, well items, legend tables): a horizontal placement
// (the owner's layout offset plus the user's shift), a glyph / gap / text width, a legend entry height,
// the common record, the item frame and hit test on the screen, and the legend operations.
//
// Record (after the class name the owning list writes), then each class's own fields:
//   TDrawItem record   Depth, SndDepth (float64 each)
//   SymbolWidth        int32 (int16 before 2.0: FileAtLeast20)
//   TextDist           int32 (likewise)
//   TextWidth          int32 (likewise)
//   XOffSet            int32 (likewise)
//   XUserOffSet        int32 (likewise)

#include "core/column/draw_item.h"
#include "platform/d2d/geometry.h"
#include "platform/rtl/arith.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace kv {

/// A rectangle whose edges are formed in 64 bits, each saturated to the 32-bit range: placements and
/// widths read from a damaged file lie anywhere in that range, and their sums must not wrap round.
inline TRect ClampedRect(int64_t Left, int64_t Top, int64_t Right, int64_t Bottom) {
    return TRect{Clamp32(Left), Clamp32(Top), Clamp32(Right), Clamp32(Bottom)};
}
/// R moved by OffSet, each edge saturated.
inline TRect ShiftedRect(TPoint OffSet, const TRect& R) {
    return ClampedRect(int64_t{OffSet.X} + R.Left, int64_t{OffSet.Y} + R.Top, int64_t{OffSet.X} + R.Right,
                       int64_t{OffSet.Y} + R.Bottom);
}

/// Kinds of water levels.
enum TWasserspiegel : uint8_t { angebohrt, schwankend, ende, ruhe, versickernd };
/// Grades of consistency.
enum TConsistenceType : uint8_t { ctBreiig, ctWeich, ctSteif, ctHalbfest, ctFest };
/// Grades of density.
enum TDensityType : uint8_t { dtLocker, dtMitteldicht, dtDicht, dtSehrDicht };

/// Registers the stored classes of the special symbols.
void RegisterSpecialSymbolClasses();

class TSpecialSymbol : public TDrawItem {
    KV_CLASS(TSpecialSymbol)
public:
    /// The draw item's defaults; legend entry 80 high.
    TSpecialSymbol();
    explicit TSpecialSymbol(TBlank);
    /// Create, then depth, scale, width and layout offset written as they are.
    static std::unique_ptr<TSpecialSymbol> CreateWithValues(double ADepth, int32_t AScale, int32_t AWidth,
                                                            int32_t AXOffSet);

    /// Left edge relative to the column origin, set by the owner's layout.
    int32_t XOffSet() const { return FXOffSet; }
    void SetXOffSet(int32_t Value) { FXOffSet = Value; }
    /// The user's extra shift.
    int32_t XUserOffSet() const { return GetXUserOffSet(); }
    int32_t SymbolWidth() const { return FSymbolWidth; }
    int32_t TextDist() const { return FTextDist; }
    void SetTextDist(int32_t Value) { FTextDist = Value; }
    int32_t TextExt() const { return FTextWidth; }
    void SetTextExt(int32_t Value) { FTextWidth = Value; }
    bool InProject() const { return fInProject; }
    void SetInProject(bool Value) { fInProject = Value; }
    int32_t LegendHeight() const { return fLegendHeight; }

    /// y = the depth on the page; (XOffSet + XUserOffSet, y - 50) to (that + Width, y + 50).
    TRect GetDrawRect() const override;
    /// Moves the symbol sideways only: XUserOffSet := R.Left - XOffSet.
    void SetDrawRect(const TRect& R) override;
    /// Translation to the symbol's left edge and its depth line, in DIP.
    TD2DMatrix3x2F GetTransformation() const override;
    void Store(TStream& S) override;
    void Load(TStream& S) override;
    /// cpInSpecial when the shape last drawn on the screen contains the point (under Transformation x
    /// Transform); a symbol never drawn on the screen is never hit.
    TCursorPos D2IsHit(TD2DPoint2F Coordinates, const TD2DMatrix3x2F& Transform,
                       TDrawItem*& HitItem) override;
    /// The parts of that shape: where the symbol stands (its glyph's row and the texts beside it), and the
    /// texts a layout moved away from its depth among other signs (none while they stand at it).
    enum class TShapePart { Own, MovedTexts };
    /// D2IsHit asked for one part only; Own is the whole shape while no texts are moved.
    TCursorPos D2IsHitPart(TShapePart Part, TD2DPoint2F Coordinates, const TD2DMatrix3x2F& Transform,
                           TDrawItem*& HitItem);
    /// The draw item's panels; panel 0 captioned "Allgemein".
    void SetupPanel(TInspectorBar* IB) override;
    void ReadPanel(TInspectorBar* IB) override;

    virtual void SetXUserOffSet(int32_t Value) { FXUserOffSet = Value; }
    virtual int32_t GetXUserOffSet() const { return FXUserOffSet; }
    /// The caption of the symbol's kind; empty in the base.
    virtual void GetSymbolCaption(QString& Text);
    /// The legend entry in OutRect (each kind draws its own).
    virtual void DrawAsLegend(const TRect& OutRect, TCanvas& Canvas);
    virtual void DrawAsLegend(TDirect2DCanvas& Canvas, const TD2DRectF& OutRect);
    virtual void EditLegend() {}

    void DumpFields(TObjectDumper& D) const override;

protected:
    /// Depth, scale, width and layout offset of CreateWithValues, written without setters.
    void InitValues(double ADepth, int32_t AScale, int32_t AWidth, int32_t AXOffSet);

    /// The screen drawing frame: saves the render target's transformation, sets Frame followed by it and
    /// draws the hover highlight; sets the pen black, solid, width 1. Returns the saved transformation.
    TD2DMatrix3x2F BeginD2DFrame(TDirect2DCanvas& Canvas, const TD2DMatrix3x2F& Frame);
    /// Ends it: the shape geometry becomes ShapeRect and the boxes of the texts a layout moved away from
    /// the depth (MovedTexts, the symbol's frame), the selection is outlined, the transformation restored.
    void EndD2DFrame(TDirect2DCanvas& Canvas, const TD2DRectF& ShapeRect, const TD2DMatrix3x2F& Saved,
                     const std::vector<TD2DRectF>& MovedTexts = {});

    /// The width of a symbol with a text column (water level, sample, dip): glyph + gap + text.
    int32_t TextColumnWidth() const { return Clamp32(int64_t{FSymbolWidth} + FTextDist + FTextWidth); }
    /// Sets it: the text column becomes max(Value, 150) less glyph and gap.
    void SetTextColumnWidth(int32_t Value) {
        FTextWidth = Clamp32(int64_t{std::max(Value, 150)} - FSymbolWidth - FTextDist);
    }

    /// The legend entry of a depth symbol on paper: the symbol drawn at OutRect's top-left, Text
    /// wrapped and vertically centred to its right from Width + 50 on, level with its DrawRect.
    void DrawLegendEntry(const TRect& OutRect, TCanvas& Canvas, const QString& Text);
    /// The box a legend entry in OutRect (1/10 mm) fits its text into: from TextLeft right of OutRect's
    /// left edge to its right edge, as high as OutRect from the top of the symbol's DrawRect. The one
    /// box of paper and screen.
    TRect LegendTextRect(const TRect& OutRect, int64_t TextLeft) const;
    /// The legend entry on paper: the symbol drawn at OutRect's top-left moved GlyphShift right, Text
    /// fitted into LegendTextRect(OutRect, TextLeft).
    void DrawLegendEntry(const TRect& OutRect, TCanvas& Canvas, const QString& Text, int64_t TextLeft,
                         int32_t GlyphShift = 0);
    /// The same entry on the screen, OutRect in DIP in the frame the legend moved to the entry's
    /// top-left: the symbol and its text where the paper puts them.
    void DrawLegendEntry(TDirect2DCanvas& Canvas, const TD2DRectF& OutRect, const QString& Text, int64_t TextLeft,
                         int32_t GlyphShift = 0);
    /// The entry's rectangle on the screen (DIP, the legend's frame) in 1/10 mm.
    static TRect LegendPageRect(const TD2DRectF& OutRect);

    int32_t FXOffSet = 0;
    int32_t FXUserOffSet = 0;
    /// The parts of ShapeGeometry while texts are moved (else null): the symbol's own place and the texts.
    TD2DGeometryPtr FOwnShape;
    TD2DGeometryPtr FMovedTextsShape;
    int32_t FSymbolWidth = 0;
    int32_t FTextDist = 0;
    int32_t FTextWidth = 0;
    bool fInProject = false;
    int32_t fLegendHeight = 0;
};

} // namespace kv
