/*
 * Places a symbol beside a borehole log, stores and loads its common record, and gives the kinds
 * derived from it a shared screen frame, hit test and legend entry. A screen draw runs between
 * BeginD2DFrame and EndD2DFrame; the latter leaves behind the shapes that D2IsHit and D2IsHitPart
 * test later, so hits follow the last draw and not the current fields. Horizontal position is the
 * layout offset plus the user's shift, and vertical position is depth over scale. Paper and screen
 * legend entries take their text box from the same LegendTextRect.
 */
#include "core/logsymbols/special_symbol.h"

#include "core/column/label_text.h"
#include "core/foundation/field_ranges.h"
#include "core/foundation/stored_numbers.h"

#include "core/foundation/d2d_tools.h"
#include "core/foundation/file_format.h"
#include "core/foundation/gdi_helpers.h"
#include "core/foundation/object_dumper.h"
#include "core/foundation/object_list.h"
#include "core/foundation/stream_strings.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/d2d/geometry.h"
#include "platform/gdi/canvas.h"
#include "platform/rtl/arith.h"
#include "platform/rtl/stream.h"
#include "platform/ui/inspector.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

namespace kv {

namespace {

// Saturates instead of wrapping: 2147483647 + 50, summed in 64 bits, comes back as 2147483647 and
// not as a negative edge. The sum must already be 64-bit when it gets here.
int32_t clamp32(int64_t V) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(V, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

} // namespace

void RegisterSpecialSymbolClasses() {
    RegisterObjectClass<TSpecialSymbol>(&TSpecialSymbol::Load, &TSpecialSymbol::Store);
}

// Only this constructor sets the legend height to 80; the TBlank one leaves it at the member
// default 0.
TSpecialSymbol::TSpecialSymbol() : fLegendHeight(80) {}

TSpecialSymbol::TSpecialSymbol(TBlank b) : TDrawItem(b) {}

std::unique_ptr<TSpecialSymbol> TSpecialSymbol::CreateWithValues(double ADepth, int32_t AScale,
                                                                 int32_t AWidth, int32_t AXOffSet) {
    auto s = std::make_unique<TSpecialSymbol>();
    s->InitValues(ADepth, AScale, AWidth, AXOffSet);
    return s;
}

// Writes the fields directly, so no overridden setter runs. The user's shift is not touched.
void TSpecialSymbol::InitValues(double ADepth, int32_t AScale, int32_t AWidth, int32_t AXOffSet) {
    FScale = AScale;
    FDepth = ADepth;
    FWidth = AWidth;
    FXOffSet = AXOffSet;
}

TRect TSpecialSymbol::GetDrawRect() const {
    // Widened before the addition, because both offsets can lie near the 32-bit limits after
    // loading.
    const int64_t x = int64_t(FXOffSet) + GetXUserOffSet();
    const int64_t y = Round32(GetDepth() * UnitsPerMeter / GetScale());
    // The band is 100 high whatever the glyph: a depth line at y = 300 gives 250 to 350.
    return Rect(clamp32(x), clamp32(y - 50), clamp32(x + GetWidth()), clamp32(y + 50));
}

// Inverse of GetDrawRect for the left edge only: with a layout offset of 100, R.Left = 130 stores
// a shift of 30. The other three edges are ignored, so depth and width stay. It goes through the
// virtual setter, so a derived kind can intercept the move.
void TSpecialSymbol::SetDrawRect(const TRect& R) {
    SetXUserOffSet(clamp32(int64_t(R.Left) - FXOffSet));
}

// Uses the same position as GetDrawRect, but the depth is not rounded to whole units here, so the
// two can differ by a fraction of a unit.
TD2DMatrix3x2F TSpecialSymbol::GetTransformation() const {
    return TD2DMatrix3x2F::Translation(
        MM10ToDIP(static_cast<float>(int64_t{FXOffSet} + GetXUserOffSet())),
        MM10ToDIP(static_cast<float>(GetDepth() * UnitsPerMeter / GetScale())));
}

// The order is the file format and must match Load field by field. Scale, width, legend height and
// the project flag are not written here.
void TSpecialSymbol::Store(TStream& S) {
    TDrawItem::Store(S);
    S.WriteInt32(FSymbolWidth);
    S.WriteInt32(FTextDist);
    S.WriteInt32(FTextWidth);
    S.WriteInt32(FXOffSet);
    S.WriteInt32(FXUserOffSet);
}

void TSpecialSymbol::Load(TStream& S) {
    TDrawItem::Load(S);
    // Each value is read against a range for its field, in the order Store wrote them; the fields
    // are set directly, without SetXUserOffSet.
    FSymbolWidth = ReadHeldWhole(S, ranges::Extent, TStored::Small);
    FTextDist = ReadHeldWhole(S, ranges::SheetDistance, TStored::Small);
    FTextWidth = ReadHeldWhole(S, ranges::Extent, TStored::Small);
    FXOffSet = ReadHeldWhole(S, ranges::SymbolOffset, TStored::Small);
    FXUserOffSet = ReadHeldWhole(S, ranges::SymbolOffset, TStored::Small);
}

TCursorPos TSpecialSymbol::D2IsHit(TD2DPoint2F Coordinates, const TD2DMatrix3x2F& Transform,
                                   TDrawItem*& HitItem) {
    HitItem = nullptr;
    if (!ShapeGeometry) return cpNone;
    // The shape is kept in the symbol's own frame, so the symbol's placement comes first in the
    // product and the view's transformation second.
    if (!ShapeGeometry->FillContainsPoint(Coordinates, GetTransformation() * Transform, 0.25f)) return cpNone;
    HitItem = this;
    return cpInSpecial;
}

TCursorPos TSpecialSymbol::D2IsHitPart(TShapePart Part, TD2DPoint2F Coordinates, const TD2DMatrix3x2F& Transform,
                                       TDrawItem*& HitItem) {
    HitItem = nullptr;
    // EndD2DFrame sets both part shapes or clears both, so testing one pointer is enough for the
    // two dereferences below. Without moved texts the whole shape counts as Own, and MovedTexts is
    // never hit.
    if (!FMovedTextsShape) return Part == TShapePart::Own ? D2IsHit(Coordinates, Transform, HitItem) : cpNone;
    const TD2DGeometry& part = Part == TShapePart::Own ? *FOwnShape : *FMovedTextsShape;
    if (!part.FillContainsPoint(Coordinates, GetTransformation() * Transform, 0.25f)) return cpNone;
    HitItem = this;
    return cpInSpecial;
}

void TSpecialSymbol::SetupPanel(TInspectorBar* IB) {
    TDrawItem::SetupPanel(IB);
    if (IB && IB->Panel(0)) IB->Panel(0)->Caption = QStringLiteral("Allgemein");
}

void TSpecialSymbol::ReadPanel(TInspectorBar*) {}

void TSpecialSymbol::GetSymbolCaption(QString& Text) {
    Text.clear();
}

// The base has no legend picture; a kind that appears in a legend has to override both overloads.
void TSpecialSymbol::DrawAsLegend(const TRect&, TCanvas&) {
    AbstractError("DrawAsLegend");
}

void TSpecialSymbol::DrawAsLegend(TDirect2DCanvas&, const TD2DRectF&) {
    AbstractError("DrawAsLegend");
}

TD2DMatrix3x2F TSpecialSymbol::BeginD2DFrame(TDirect2DCanvas& Canvas, const TD2DMatrix3x2F& Frame) {
    TD2DRenderTarget& rt = Canvas.RenderTarget();
    const TD2DMatrix3x2F saved = rt.GetTransform();
    // Frame applies first, then what the target already had, so the symbol nests inside the
    // caller's frame. The returned matrix has to reach EndD2DFrame, which puts it back.
    rt.SetTransform(Frame * saved);
    // Drawn before the glyph, so it lies beneath it; ShapeGeometry still holds the shape from the
    // previous draw at this point. The pen is set afterwards, so the glyph does not depend on what
    // the highlight leaves in it.
    DrawHovered(Canvas);
    Canvas.Pen().Color = clBlack;
    Canvas.Pen().Style = psSolid;
    Canvas.Pen().Width = 1;
    return saved;
}

namespace {

/// A shape of several boxes: a point in any of them lies in it.
TD2DGeometryPtr boxesShape(const std::vector<TD2DRectF>& Boxes) {
    TD2DPathGeometryPtr shape = D2DFactory().CreatePathGeometry();
    std::unique_ptr<TD2DGeometrySink> sink = shape->Open();
    // With winding fill, boxes traced in the same direction add up where they overlap (count 2,
    // still inside). Alternate fill would turn the overlap into a hole that is neither filled nor
    // hit.
    sink->SetFillMode(TD2DFillMode::Winding);
    for (const TD2DRectF& r : Boxes) {
        sink->BeginFigure({r.left, r.top}, TD2DFigureBegin::Filled);
        sink->AddLines({{r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}});
        sink->EndFigure(TD2DFigureEnd::Closed);
    }
    sink->Close();
    return shape;
}

} // namespace

void TSpecialSymbol::EndD2DFrame(TDirect2DCanvas& Canvas, const TD2DRectF& ShapeRect, const TD2DMatrix3x2F& Saved,
                                 const std::vector<TD2DRectF>& MovedTexts) {
    // Rebuilt at every draw, and the parts are cleared first, so texts that have returned to their
    // depth leave no old hit area.
    ShapeGeometry = D2DFactory().CreateRectangleGeometry(ShapeRect);
    FOwnShape = nullptr;
    FMovedTextsShape = nullptr;
    if (!MovedTexts.empty()) {
        // the selection and the hover show the moved texts as the symbol's
        FOwnShape = ShapeGeometry;
        FMovedTextsShape = boxesShape(MovedTexts);
        std::vector<TD2DRectF> all{ShapeRect};
        all.insert(all.end(), MovedTexts.begin(), MovedTexts.end());
        ShapeGeometry = boxesShape(all);
    }
    // Needs the finished ShapeGeometry and the symbol's frame still set, hence before the
    // transformation is restored.
    DrawMarked(Canvas);
    Canvas.RenderTarget().SetTransform(Saved);
}

void TSpecialSymbol::DrawLegendEntry(const TRect& OutRect, TCanvas& Canvas, const QString& Text) {
    DrawLegendEntry(OutRect, Canvas, Text, int64_t{GetWidth()} + 50);
}

// Shifting top and bottom by the same r.Top keeps the height. With OutRect (0, 200, 900, 360),
// r.Top = -50 and TextLeft = 250 the box is (250, 150, 900, 310). TextLeft moves only the left
// edge.
TRect TSpecialSymbol::LegendTextRect(const TRect& OutRect, int64_t TextLeft) const {
    const TRect r = GetDrawRect();
    return ClampedRect(int64_t{OutRect.Left} + TextLeft, int64_t{OutRect.Top} + r.Top, OutRect.Right,
                       int64_t{OutRect.Bottom} + r.Top);
}

void TSpecialSymbol::DrawLegendEntry(const TRect& OutRect, TCanvas& Canvas, const QString& Text, int64_t TextLeft,
                                     int32_t GlyphShift) {
    // the text in the entry's font, whatever font the glyph's own numbers left on the canvas
    const TFont font = Canvas.Font();
    // GlyphShift moves the glyph alone; the text stays at TextLeft.
    Draw(TPoint{Clamp32(int64_t{OutRect.Left} + GlyphShift), OutRect.Top}, Canvas);
    Canvas.Font() = font;
    DrawCanvasTextBox(Canvas, Text, LegendTextRect(OutRect, TextLeft), 0);
}

void TSpecialSymbol::DrawLegendEntry(TDirect2DCanvas& Canvas, const TD2DRectF& OutRect, const QString& Text,
                                     int64_t TextLeft, int32_t GlyphShift) {
    TD2DRenderTarget& rt = Canvas.RenderTarget();
    const TD2DMatrix3x2F saved = rt.GetTransform();
    const TD2DCanvasFont font = Canvas.Font();
    rt.SetTransform(TD2DMatrix3x2F::Translation(MM10ToDIP(static_cast<float>(GlyphShift)), 0) * saved);
    // If Draw throws between its frame's begin and end, the target would keep the shifted
    // transformation and the glyph's font for whatever is drawn next; both are put back before the
    // exception goes on.
    try {
        Draw(Canvas);
    } catch (...) {
        rt.SetTransform(saved);
        Canvas.Font() = font;
        throw;
    }
    rt.SetTransform(saved);
    Canvas.Font() = font;
    // Converted to whole 1/10 mm and back to DIP, so the text is fitted into the same rounded box
    // as on paper. The glyph's shift is already undone here.
    D2DDrawCanvasTextBox(Canvas, Text, RectMM10ToDIP(LegendTextRect(LegendPageRect(OutRect), TextLeft)), 0);
}

TRect TSpecialSymbol::LegendPageRect(const TD2DRectF& OutRect) {
    // 96 DIP and 254 tenths of a millimetre both make an inch, so 48 DIP becomes 127.
    const auto page = [](float V) { return Round32(double(V) * 254.0 / 96.0); };
    return TRect{page(OutRect.left), page(OutRect.top), page(OutRect.right), page(OutRect.bottom)};
}

void TSpecialSymbol::DumpFields(TObjectDumper& D) const {
    TDrawItem::DumpFields(D);
    D.Field(QStringLiteral("SymbolWidth"), FSymbolWidth);
    D.Field(QStringLiteral("TextDist"), FTextDist);
    D.Field(QStringLiteral("TextWidth"), FTextWidth);
    D.Field(QStringLiteral("XOffSet"), FXOffSet);
    D.Field(QStringLiteral("XUserOffSet"), FXUserOffSet);
}

} // namespace kv
