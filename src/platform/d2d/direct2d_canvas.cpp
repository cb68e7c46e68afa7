/*
 * Draws shapes and text on a render target with the canvas's current pen, brush and font. Each
 * drawing call builds its brush, stroke style or text format afresh from those settings, so a
 * change to them takes effect at the next call. The outline and fill methods return early when the
 * pen or brush style is clear, and the combined shapes rely on those checks. Polylines and
 * polygons are first built as path geometries, which must be closed before they are drawn.
 */
#include "platform/d2d/direct2d_canvas.h"

#include "platform/rtl/arith.h"

#include <cmath>

namespace kv {

// --- pen, brush, font ---

TD2DStrokeStylePtr TD2DCanvasPen::StrokeStyle() const {
    TD2DStrokeStyleProperties p;
    p.dashCap = TD2DCapStyle::Round;
    switch (Style) {
    case psDash:
        p.dashStyle = TD2DDashStyle::Dash;
        break;
    case psDot:
        p.dashStyle = TD2DDashStyle::Dot;
        break;
    case psDashDot:
        p.dashStyle = TD2DDashStyle::DashDot;
        break;
    case psDashDotDot:
        p.dashStyle = TD2DDashStyle::DashDotDot;
        break;
    default:
        // The callers pass this null on through get(), so the target receives no stroke style and
        // only the pen's width and colour apply.
        return nullptr;
    }
    return D2DFactory().CreateStrokeStyle(p);
}

// A Color of clNone gives a brush with alpha 0, as D2DColor maps it.
TD2DSolidColorBrushPtr TD2DCanvasPen::Brush() const {
    return std::make_shared<TD2DSolidColorBrush>(D2DColor(Color));
}

TD2DSolidColorBrushPtr TD2DCanvasBrush::Brush() const {
    return std::make_shared<TD2DSolidColorBrush>(D2DColor(Color));
}

// The sign is flipped because em heights are stored negated: Height -12 gives 9 points. A positive
// cell height comes back as negative points, so 20 gives -15.
int32_t TD2DCanvasFont::Size() const {
    return -static_cast<int32_t>(std::lround(double(Height) * 72 / 96));
}

// Stores an em height, never a cell height, for positive Points: 9 points become Height -12.
void TD2DCanvasFont::SetSize(int32_t Points) {
    Height = -MulDiv(Points, 96, 72);
}

float TD2DCanvasFont::EmSize() const {
    // in float: a height read from a damaged file may lie anywhere in the 32-bit range
    if (Height <= 0) return -Height;
    // The cell height is measured at em size 100 in the same face, weight and slant, then scaled
    // in proportion. If the cell is 115 at em 100, a Height of 23 gives an em size of 20. Without
    // a usable cell height, Height itself serves as the em size.
    TDWriteTextFormat format(Name, Bold ? DWriteFontWeightBold : DWriteFontWeightNormal,
                             Italic ? TDWriteFontStyle::Italic : TDWriteFontStyle::Normal,
                             DWriteFontStretchNormal, 100);
    const float cell = format.CellHeight();
    return cell > 0 ? Height * 100 / cell : Height;
}

TD2DSolidColorBrushPtr TD2DCanvasFont::Brush() const {
    return std::make_shared<TD2DSolidColorBrush>(D2DColor(Color));
}

TDWriteTextFormatPtr TD2DCanvasFont::MakeTextFormat() const {
    return DWriteFactory().CreateTextFormat(Name, Bold ? DWriteFontWeightBold : DWriteFontWeightNormal,
                                            Italic ? TDWriteFontStyle::Italic : TDWriteFontStyle::Normal,
                                            DWriteFontStretchNormal, EmSize());
}

// --- canvas ---

TDirect2DCanvas::TDirect2DCanvas(QPaintDevice* Device, float PixelsPerDIP)
    : FOwnTarget(std::make_unique<TD2DRenderTarget>(Device, PixelsPerDIP)), FTarget(FOwnTarget.get()) {}

// FOwnTarget stays null here, so destroying the canvas leaves Target alone. The drawing methods go
// through FTarget whichever constructor was used.
TDirect2DCanvas::TDirect2DCanvas(TD2DRenderTarget& Target) : FTarget(&Target) {}

TD2DSolidColorBrushPtr TDirect2DCanvas::CreateBrush(TColor Color, float Opacity) const {
    return std::make_shared<TD2DSolidColorBrush>(D2DColor(Color), Opacity);
}

void TDirect2DCanvas::DrawLine(TD2DPoint2F P0, TD2DPoint2F P1) {
    if (FPen.Style == psClear) return;
    FTarget->DrawLine(P0, P1, FPen.Brush().get(), FPen.Width, FPen.StrokeStyle().get());
}

void TDirect2DCanvas::DrawRectangle(const TD2DRectF& Rect) {
    if (FPen.Style == psClear) return;
    FTarget->DrawRectangle(Rect, FPen.Brush().get(), FPen.Width, FPen.StrokeStyle().get());
}

void TDirect2DCanvas::DrawEllipse(const TD2DEllipse& Ellipse) {
    if (FPen.Style == psClear) return;
    FTarget->DrawEllipse(Ellipse, FPen.Brush().get(), FPen.Width, FPen.StrokeStyle().get());
}

void TDirect2DCanvas::DrawGeometry(const TD2DGeometry* Geometry) {
    if (FPen.Style == psClear) return;
    FTarget->DrawGeometry(Geometry, FPen.Brush().get(), FPen.Width, FPen.StrokeStyle().get());
}

void TDirect2DCanvas::Polyline(const std::vector<TD2DPoint2F>& Points) {
    // An empty list must be turned away first: front() would be undefined and size() - 1 would
    // wrap round to a huge count. A single point passes, with a count of 0 for AddLines.
    if (Points.empty()) return;
    auto geometry = D2DFactory().CreatePathGeometry();
    auto sink = geometry->Open();
    sink->BeginFigure(Points.front(), TD2DFigureBegin::Hollow);
    sink->AddLines(Points.data() + 1, Points.size() - 1);
    sink->EndFigure(TD2DFigureEnd::Open);
    sink->Close();
    DrawGeometry(geometry.get());
}

void TDirect2DCanvas::FillRectangle(const TD2DRectF& Rect) {
    if (FBrush.Style == bsClear) return;
    FTarget->FillRectangle(Rect, FBrush.Brush().get());
}

void TDirect2DCanvas::FillEllipse(const TD2DEllipse& Ellipse) {
    if (FBrush.Style == bsClear) return;
    FTarget->FillEllipse(Ellipse, FBrush.Brush().get());
}

void TDirect2DCanvas::FillGeometry(const TD2DGeometry* Geometry) {
    if (FBrush.Style == bsClear) return;
    FTarget->FillGeometry(Geometry, FBrush.Brush().get());
}

void TDirect2DCanvas::Rectangle(const TD2DRectF& Rect) {
    // The fill goes first so that it cannot cover the part of the outline that lies inside the
    // shape. The two styles are checked separately, so a clear brush still leaves the outline.
    FillRectangle(Rect);
    DrawRectangle(Rect);
}

void TDirect2DCanvas::Ellipse(const TD2DRectF& Bounds) {
    // Bounds from (10, 10) to (50, 30) give the centre (30, 20) and radii 20 and 10. The absolute
    // values keep the radii positive when opposite edges are swapped.
    TD2DEllipse e{{(Bounds.left + Bounds.right) / 2, (Bounds.top + Bounds.bottom) / 2},
                  std::abs(Bounds.right - Bounds.left) / 2,
                  std::abs(Bounds.bottom - Bounds.top) / 2};
    FillEllipse(e);
    DrawEllipse(e);
}

void TDirect2DCanvas::Polygon(const std::vector<TD2DPoint2F>& Points) {
    if (Points.empty()) return;
    auto geometry = D2DFactory().CreatePathGeometry();
    auto sink = geometry->Open();
    // Filled, unlike in Polyline, because the same geometry is both filled and outlined; the
    // closed end joins the last point to the first.
    sink->BeginFigure(Points.front(), TD2DFigureBegin::Filled);
    sink->AddLines(Points.data() + 1, Points.size() - 1);
    sink->EndFigure(TD2DFigureEnd::Closed);
    sink->Close();
    FillGeometry(geometry.get());
    DrawGeometry(geometry.get());
}

void TDirect2DCanvas::TextOut(float X, float Y, const QString& Text) {
    auto format = FFont.MakeTextFormat();
    // The layout box is 0 wide, so with wrapping on the text would be broken into several lines.
    // TextExtent sets up its layout in the same way, so that its measure agrees with what is drawn
    // here.
    format->SetWordWrapping(TDWriteWordWrapping::NoWrap);
    TDWriteTextLayout layout(Text, *format, 0, 0);
    // The range covers the whole text, counted in UTF-16 units as QString does.
    const auto all = TDWriteTextRange{0, static_cast<uint32_t>(Text.size())};
    if (FFont.Underline) layout.SetUnderline(true, all);
    if (FFont.StrikeOut) layout.SetStrikethrough(true, all);
    FTarget->DrawTextLayout(TD2DPoint2F{X, Y}, layout, FFont.Brush().get());
}

TD2DSizeF TDirect2DCanvas::TextExtent(const QString& Text) const {
    auto format = FFont.MakeTextFormat();
    format->SetWordWrapping(TDWriteWordWrapping::NoWrap);
    TDWriteTextLayout layout(Text, *format, 0, 0);
    TDWriteTextMetrics m = layout.GetMetrics();
    // Trailing spaces count towards the width, so text placed after "ab " starts beyond the space.
    return TD2DSizeF{m.widthIncludingTrailingWhitespace, m.height};
}

} // namespace kv
