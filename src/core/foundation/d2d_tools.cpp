/*
 * Draws shapes, markers and text with Direct2D and DirectWrite and holds the stroke styles and
 * solid brushes shared for that. The shape routines build a path geometry, fill it and then stroke
 * it, either with the canvas's own pen and brush or, in the RT variants, with brushes and a width
 * given by the caller. GDI arcs, chords and pies go through one conversion from box and rays to a
 * Direct2D arc segment. Text routines derive a format from the canvas font, so the font has to be
 * set before they are called. Routines that also report an extent or height take it from the same
 * kind of layout that they draw.
 */
#include "core/foundation/d2d_tools.h"

#include "core/foundation/geo_text_renderer.h"
#include "core/foundation/letter_shapes.h"
#include "core/foundation/stream_font.h"
#include "core/foundation/text_box.h"
#include "core/foundation/text_heights.h"
#include "platform/rtl/arith.h"
#include "platform/rtl/format_settings.h"

#include <algorithm>
#include <numbers>

namespace kv {

namespace {

constexpr double DegToRad = std::numbers::pi / 180.0;

// The outer ends of a line are flat whatever DashCap says; DashCap shapes just the ends of the
// dashes inside it. Dashes counts for the Custom dash style, and its lengths are multiples of the
// stroke width.
TD2DStrokeStylePtr makeStroke(TD2DDashStyle Dash, TD2DCapStyle DashCap, TD2DLineJoin Join,
                              float MiterLimit = 10, std::vector<float> Dashes = {}) {
    TD2DStrokeStyleProperties p;
    p.startCap = TD2DCapStyle::Flat;
    p.endCap = TD2DCapStyle::Flat;
    p.dashCap = DashCap;
    p.lineJoin = Join;
    p.miterLimit = MiterLimit;
    p.dashStyle = Dash;
    return D2DFactory().CreateStrokeStyle(p, std::move(Dashes));
}

// Make() swaps in new brush objects and does not alter the old ones, so a shared pointer copied
// earlier keeps its old brush alive.
struct TSharedBrushes {
    TD2DSolidColorBrushPtr Hover, Mark, Black, Red, Silver;
    TSharedBrushes() { Make(); }
    void Make() {
        Hover = std::make_shared<TD2DSolidColorBrush>(D2DColor(HoverColor), HoverOpacity);
        Mark = std::make_shared<TD2DSolidColorBrush>(D2DColor(MarkColor));
        Black = std::make_shared<TD2DSolidColorBrush>(D2DColor(clBlack));
        Red = std::make_shared<TD2DSolidColorBrush>(D2DColor(0x002222B2));
        Silver = std::make_shared<TD2DSolidColorBrush>(D2DColor(0x00C0C0C0));
    }
};

TSharedBrushes& sharedBrushes() {
    // Built on first use, so no brush is made during static initialisation.
    static TSharedBrushes brushes;
    return brushes;
}

// A path geometry of one figure through Points.
TD2DPathGeometryPtr figure(const TD2Pointslist& Points, bool Filled, bool Closed) {
    auto g = D2DFactory().CreatePathGeometry();
    auto sink = g->Open();
    // Without points the geometry stays without a figure; Points.size() - 1 would otherwise wrap
    // round to a huge count. A single point gives a figure with no lines.
    if (!Points.empty()) {
        sink->BeginFigure(Points.front(), Filled ? TD2DFigureBegin::Filled : TD2DFigureBegin::Hollow);
        sink->AddLines(Points.data() + 1, Points.size() - 1);
        sink->EndFigure(Closed ? TD2DFigureEnd::Closed : TD2DFigureEnd::Open);
    }
    // The sink has to be closed before the geometry can be filled or stroked.
    sink->Close();
    return g;
}

// Stroked with the canvas pen (Width NaN) or with the pen's brush and stroke style at Width.
void strokeAsPolyline(TDirect2DCanvas& Canvas, const TD2DGeometry* Geometry, float Width) {
    // NaN stands for "use the pen as it is". It needs isnan, since NaN compares unequal even to
    // itself.
    if (std::isnan(Width)) {
        Canvas.DrawGeometry(Geometry);
        return;
    }
    Canvas.RenderTarget().DrawGeometry(Geometry, Canvas.Pen().Brush().get(), Width,
                                       Canvas.Pen().StrokeStyle().get());
}

// Arc is open and unfilled, Chord is closed by the straight line from its end back to its start,
// and Pie is closed through the centre.
enum class TArcFigure { Arc, Chord, Pie };

TD2DPathGeometryPtr gdiArcGeometry(TArcFigure Kind, float X1, float Y1, float X2, float Y2, float X3,
                                   float Y3, float X4, float Y4) {
    const TD2DGDIArc a = GDIArcToD2D(X1, Y1, X2, Y2, X3, Y3, X4, Y4);
    auto g = D2DFactory().CreatePathGeometry();
    auto sink = g->Open();
    // The pie begins at the centre, so closing the figure draws the second radius; the first one
    // is the explicit line to the start of the arc.
    if (Kind == TArcFigure::Pie) {
        sink->BeginFigure(a.Center, TD2DFigureBegin::Filled);
        sink->AddLine(a.StartPoint);
    } else {
        sink->BeginFigure(a.StartPoint,
                          Kind == TArcFigure::Arc ? TD2DFigureBegin::Hollow : TD2DFigureBegin::Filled);
    }
    sink->AddArc(a.Arc);
    sink->EndFigure(Kind == TArcFigure::Arc ? TD2DFigureEnd::Open : TD2DFigureEnd::Closed);
    sink->Close();
    return g;
}

// The fill comes first because the stroke lies half inside the outline and would lose that half
// under a later fill. A null brush leaves out its step.
void fillAndStrokeRT(TD2DRenderTarget& RT, const TD2DGeometry* G, const TD2DBrush* StrokeBrush,
                     const TD2DBrush* FillBrush, float Width, const TD2DStrokeStyle* Style = nullptr) {
    if (FillBrush) RT.FillGeometry(G, FillBrush);
    if (StrokeBrush) RT.DrawGeometry(G, StrokeBrush, Width, Style);
}

// Codes: 1 right, 2 centred, anything else left. vAlign uses the same scheme with bottom, centre
// and top.
TDWriteTextAlignment hAlign(int H) {
    return H == 1   ? TDWriteTextAlignment::Trailing
           : H == 2 ? TDWriteTextAlignment::Center
                    : TDWriteTextAlignment::Leading;
}

TDWriteParagraphAlignment vAlign(int V) {
    return V == 1   ? TDWriteParagraphAlignment::Far
           : V == 2 ? TDWriteParagraphAlignment::Center
                    : TDWriteParagraphAlignment::Near;
}

// The length is in UTF-16 units, as text ranges count them, so a character outside the basic plane
// counts as two.
TDWriteTextRange wholeText(const QString& Text) {
    return TDWriteTextRange{0, static_cast<uint32_t>(Text.size())};
}

// Lays out and draws Text in a box of W x H at Origin with the canvas font; gives the metrics.
TDWriteTextMetrics drawText(TDirect2DCanvas& Canvas, TD2DPoint2F Origin, const QString& Text, float W,
                            float H, int HAlign, int VAlign, bool Wrap) {
    // Alignment and wrapping go into the format before the layout is built, because the layout
    // takes them over at that moment. Underline and strikeout belong to ranges of text and are
    // therefore set on the layout afterwards.
    auto format = D2DCreateTextFormat(Canvas);
    format->SetTextAlignment(hAlign(HAlign));
    format->SetParagraphAlignment(vAlign(VAlign));
    format->SetWordWrapping(Wrap ? TDWriteWordWrapping::Wrap : TDWriteWordWrapping::NoWrap);
    TDWriteTextLayout layout(Text, *format, W, H);
    if (Canvas.Font().Underline) layout.SetUnderline(true, wholeText(Text));
    if (Canvas.Font().StrikeOut) layout.SetStrikethrough(true, wholeText(Text));
    Canvas.RenderTarget().DrawTextLayout(Origin, layout, Canvas.Font().Brush().get());
    return layout.GetMetrics();
}

// The metrics are relative to the layout box, and left can be negative. Right-aligned text 40 wide
// in a box of width 0 has left = -40, so its extent runs from Origin.x - 40 to Origin.x.
TD2DRectF extentOf(TD2DPoint2F Origin, const TDWriteTextMetrics& M) {
    const float l = Origin.x + M.left, t = Origin.y + M.top;
    return TD2DRectF{l, t, l + M.width, t + M.height};
}

} // namespace

// --- program-wide values ---

const QStringList& LineStyleNames() {
    // The names run solid, dashed, dotted, dash-dot, dash-dot-dot, which is the order of the GDI
    // pen styles; keep it when editing.
    static const QStringList names{QStringLiteral("durchgezogen"), QStringLiteral("gestrichtelt"),
                                   QStringLiteral("gepunktet"), QStringLiteral("Strich-Punkt"),
                                   QStringLiteral("Strich-Punkt-Punkt")};
    return names;
}

// Dashes of 7 and gaps of 3 stroke widths: at width 2 that is 14 drawn and 6 left open. Flat caps
// keep these lengths exact.
const TD2DStrokeStylePtr& CustomDashStroke() {
    static const TD2DStrokeStylePtr s =
        makeStroke(TD2DDashStyle::Custom, TD2DCapStyle::Flat, TD2DLineJoin::Miter, 10, {7, 3});
    return s;
}

// The round caps lengthen a dash by half a stroke width at either end and shorten the gaps by as
// much.
const TD2DStrokeStylePtr& DashStroke() {
    static const TD2DStrokeStylePtr s =
        makeStroke(TD2DDashStyle::Dash, TD2DCapStyle::Round, TD2DLineJoin::Miter);
    return s;
}

// A Direct2D dot is a dash of length zero, so the round cap is what makes it visible; with a flat
// cap nothing would appear.
const TD2DStrokeStylePtr& DotStroke() {
    static const TD2DStrokeStylePtr s =
        makeStroke(TD2DDashStyle::Dot, TD2DCapStyle::Round, TD2DLineJoin::Round);
    return s;
}

const TD2DStrokeStylePtr& DashDotStroke() {
    static const TD2DStrokeStylePtr s =
        makeStroke(TD2DDashStyle::DashDot, TD2DCapStyle::Round, TD2DLineJoin::Miter);
    return s;
}

const TD2DStrokeStylePtr& DashDotDotStroke() {
    static const TD2DStrokeStylePtr s =
        makeStroke(TD2DDashStyle::DashDotDot, TD2DCapStyle::Round, TD2DLineJoin::Miter);
    return s;
}

// Bevelled joins cut off the corner, so outlines that meet at a sharp angle get no long spike. The
// miter limit has no effect with this join.
const TD2DStrokeStylePtr& BevelStroke() {
    static const TD2DStrokeStylePtr s =
        makeStroke(TD2DDashStyle::Solid, TD2DCapStyle::Flat, TD2DLineJoin::Bevel, 0);
    return s;
}

// This and the brush accessors below return a reference to the shared slot itself, which shows the
// new brush after D2DCreateBrushes. Copy the pointer to hold on to one particular brush.
const TD2DSolidColorBrushPtr& HoverBrush() {
    return sharedBrushes().Hover;
}
const TD2DSolidColorBrushPtr& MarkBrush() {
    return sharedBrushes().Mark;
}
const TD2DSolidColorBrushPtr& BlackBrush() {
    return sharedBrushes().Black;
}
const TD2DSolidColorBrushPtr& RedBrush() {
    return sharedBrushes().Red;
}
const TD2DSolidColorBrushPtr& SilverBrush() {
    return sharedBrushes().Silver;
}

// Replaces the shared brushes for the whole program. A raw pointer taken earlier with get()
// dangles afterwards unless somebody still holds a shared pointer to that brush.
void D2DCreateBrushes(TDirect2DCanvas*) {
    sharedBrushes().Make();
}

// --- conversions ---

TD2DRectF RectMM10ToDIP(const TRect& R) {
    // The cast to float is exact up to 16777216 units; larger coordinates lose their last digits.
    return TD2DRectF{MM10ToDIP(static_cast<float>(R.Left)), MM10ToDIP(static_cast<float>(R.Top)),
                     MM10ToDIP(static_cast<float>(R.Right)), MM10ToDIP(static_cast<float>(R.Bottom))};
}

TD2DPoint2F PointMM10ToDIP(TPoint P) {
    return TD2DPoint2F{MM10ToDIP(static_cast<float>(P.X)), MM10ToDIP(static_cast<float>(P.Y))};
}

TD2DPoint2F PointFMM10ToDIP(TD2DPoint2F P) {
    return TD2DPoint2F{MM10ToDIP(P.x), MM10ToDIP(P.y)};
}

// Rounds to whole numbers without changing the unit, so it does not undo PointMM10ToDIP.
TPoint D2DPointToPoint(TD2DPoint2F P) {
    return TPoint{Round32(P.x), Round32(P.y)};
}

// --- shapes ---

void D2DRectangle(TDirect2DCanvas& Canvas, const TD2DRectF& Rect, bool Top, bool Right, bool Bottom,
                  bool Left, bool Transparent) {
    // Filled before the sides are drawn, so the lines stay on top. The sides take the pen's brush
    // but neither its width nor its style: they are solid and 1 wide.
    if (!Transparent) Canvas.FillRectangle(Rect);
    auto pen = Canvas.Pen().Brush();
    TD2DRenderTarget& rt = Canvas.RenderTarget();
    // A full frame is drawn as one outline so that its corners are joined; four separate lines
    // with flat ends would leave a small notch at the corners.
    if (Top && Right && Bottom && Left) {
        rt.DrawRectangle(Rect, pen.get(), 1);
        return;
    }
    if (Top) rt.DrawLine({Rect.left, Rect.top}, {Rect.right, Rect.top}, pen.get(), 1);
    if (Right) rt.DrawLine({Rect.right, Rect.top}, {Rect.right, Rect.bottom}, pen.get(), 1);
    if (Bottom) rt.DrawLine({Rect.left, Rect.bottom}, {Rect.right, Rect.bottom}, pen.get(), 1);
    if (Left) rt.DrawLine({Rect.left, Rect.top}, {Rect.left, Rect.bottom}, pen.get(), 1);
}

void D2DPolyline(TDirect2DCanvas& Canvas, const TD2Pointslist& Points, float Width) {
    auto g = figure(Points, false, false);
    strokeAsPolyline(Canvas, g.get(), Width);
}

// The geometry is returned even when Brush is null and nothing is drawn, so a caller can obtain
// the shape alone.
TD2DGeometryPtr D2DPolylineRT(TD2DRenderTarget& RT, const TD2Pointslist& Points, float Width,
                              const TD2DBrush* Brush, const TD2DStrokeStyle* StrokeStyle) {
    auto g = figure(Points, false, false);
    if (Brush) RT.DrawGeometry(g.get(), Brush, Width, StrokeStyle);
    return g;
}

// The fill uses the canvas brush, and a NaN Width selects the canvas pen as in D2DPolyline.
void D2DPolygon(TDirect2DCanvas& Canvas, const TD2Pointslist& Points, float Width) {
    auto g = figure(Points, true, true);
    Canvas.FillGeometry(g.get());
    strokeAsPolyline(Canvas, g.get(), Width);
}

TD2DGeometryPtr D2DPolygonRT(TD2DRenderTarget& RT, const TD2Pointslist& Points, float Width,
                             const TD2DBrush* StrokeBrush, const TD2DBrush* FillBrush,
                             const TD2DStrokeStyle* StrokeStyle) {
    auto g = figure(Points, true, true);
    fillAndStrokeRT(RT, g.get(), StrokeBrush, FillBrush, Width, StrokeStyle);
    return g;
}

// Turns the GDI description (ellipse box plus two rays) into start point, end point and arc flags.
// In the box (0,0)-(100,100), rays through (100,50) and (50,0) give the angles 0 and pi/2, so d =
// pi/2 and the arc is Small. With the rays swapped d is -pi/2, which wraps to 3*pi/2, and the arc
// is Large.
TD2DGDIArc GDIArcToD2D(float X1, float Y1, float X2, float Y2, float X3, float Y3, float X4, float Y4) {
    const double cx = (double(X1) + X2) / 2, cy = (double(Y1) + Y2) / 2;
    // The absolute values let the two box corners come in either order.
    const double rx = std::abs(double(X2) - X1) / 2, ry = std::abs(double(Y2) - Y1) / 2;
    // Where the ray from the centre through (X, Y) meets the ellipse; a ray of no direction points
    // along the x axis.
    auto onEllipse = [&](double X, double Y, double& Angle) {
        double dx = X - cx, dy = Y - cy;
        // A point exactly on the centre would otherwise make the square root below zero and t
        // infinite.
        if (dx == 0 && dy == 0) dx = 1;
        // Rays to the left just above and just below the horizontal would get angles near +pi and
        // -pi, a whole turn apart. Setting dy to 0 gives both the same angle.
        if (std::abs(dy) < 0.00001) dy = 0;
        Angle = std::atan2(-dy, dx); // counter-clockwise as seen on the page
        // A box with no width or height would divide by zero below, so the point falls on the
        // centre.
        if (rx == 0 || ry == 0) return TD2DPoint2F{float(cx), float(cy)};
        // t scales the ray until it satisfies the ellipse equation. With rx = 50 and a horizontal
        // ray of dx = 100, t is 0.5 and the point lies 50 from the centre.
        const double t = 1.0 / std::sqrt(dx * dx / (rx * rx) + dy * dy / (ry * ry));
        return TD2DPoint2F{float(cx + t * dx), float(cy + t * dy)};
    };
    TD2DGDIArc result;
    double a1 = 0, a2 = 0;
    result.Center = TD2DPoint2F{float(cx), float(cy)};
    result.StartPoint = onEllipse(X3, Y3, a1);
    result.EndPoint = onEllipse(X4, Y4, a2);
    double d = a2 - a1;
    // Brings the sweep into 0 to 2*pi. A tiny negative value is rounding between two equal rays
    // and becomes 0; adding a full turn would make it a nearly complete ellipse.
    if (d < 0) d = d >= -0.001 ? 0 : d + 2 * std::numbers::pi;
    result.Arc.point = result.EndPoint;
    result.Arc.size = TD2DSizeF{float(rx), float(ry)};
    result.Arc.rotationAngle = 0;
    result.Arc.sweepDirection = TD2DSweepDirection::CounterClockwise;
    // Two points and two radii fit both a short and a long arc, and this flag picks the one that
    // matches the sweep.
    result.Arc.arcSize = d > std::numbers::pi ? TD2DArcSize::Large : TD2DArcSize::Small;
    return result;
}

void D2DArcGDI(TDirect2DCanvas& Canvas, float Width, float X1, float Y1, float X2, float Y2, float X3,
               float Y3, float X4, float Y4) {
    auto g = gdiArcGeometry(TArcFigure::Arc, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
    strokeAsPolyline(Canvas, g.get(), Width);
}

// Independent of the canvas pen: the line is solid, and a null Brush draws nothing.
void D2DArcGDIRT(TD2DRenderTarget& RT, const TD2DBrush* Brush, float Width, float X1, float Y1, float X2,
                 float Y2, float X3, float Y3, float X4, float Y4) {
    auto g = gdiArcGeometry(TArcFigure::Arc, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
    if (Brush) RT.DrawGeometry(g.get(), Brush, Width);
}

void D2DChord(TDirect2DCanvas& Canvas, float Width, float X1, float Y1, float X2, float Y2, float X3,
              float Y3, float X4, float Y4) {
    auto g = gdiArcGeometry(TArcFigure::Chord, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
    Canvas.FillGeometry(g.get());
    strokeAsPolyline(Canvas, g.get(), Width);
}

// Either brush may be null, which leaves out the fill or the outline.
void D2DChordRT(TD2DRenderTarget& RT, const TD2DBrush* StrokeBrush, const TD2DBrush* FillBrush, float Width,
                float X1, float Y1, float X2, float Y2, float X3, float Y3, float X4, float Y4) {
    auto g = gdiArcGeometry(TArcFigure::Chord, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
    fillAndStrokeRT(RT, g.get(), StrokeBrush, FillBrush, Width);
}

void D2DPie(TDirect2DCanvas& Canvas, float Width, float X1, float Y1, float X2, float Y2, float X3, float Y3,
            float X4, float Y4) {
    auto g = gdiArcGeometry(TArcFigure::Pie, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
    Canvas.FillGeometry(g.get());
    strokeAsPolyline(Canvas, g.get(), Width);
}

void D2DPieRT(TD2DRenderTarget& RT, const TD2DBrush* StrokeBrush, const TD2DBrush* FillBrush, float Width,
              float X1, float Y1, float X2, float Y2, float X3, float Y3, float X4, float Y4) {
    auto g = gdiArcGeometry(TArcFigure::Pie, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
    fillAndStrokeRT(RT, g.get(), StrokeBrush, FillBrush, Width);
}

// Angles are in degrees clockwise from straight up: 0 lies above the centre, 90 to its right. The
// sector is drawn as the small arc, so EndAngle must follow StartAngle by no more than 180
// degrees.
void D2DArc(TDirect2DCanvas& Canvas, TD2DPoint2F Center, const TD2DBrush* StrokeBrush, float Radius,
            float StartAngle, float EndAngle, float Width, const TD2DBrush* FillBrush) {
    auto at = [&](float A) {
        return TD2DPoint2F{float(Center.x + Radius * std::sin(A * DegToRad)),
                           float(Center.y - Radius * std::cos(A * DegToRad))};
    };
    auto g = D2DFactory().CreatePathGeometry();
    auto sink = g->Open();
    sink->BeginFigure(at(StartAngle), TD2DFigureBegin::Filled);
    sink->AddArc(
        TD2DArcSegment{at(EndAngle), {Radius, Radius}, 0, TD2DSweepDirection::Clockwise, TD2DArcSize::Small});
    sink->AddLine(Center);
    sink->EndFigure(TD2DFigureEnd::Closed);
    sink->Close();
    fillAndStrokeRT(Canvas.RenderTarget(), g.get(), StrokeBrush, FillBrush, Width);
}

// The area between a clockwise arc and its chord, which closing the figure adds. Radius must be at
// least half the distance between the points for such an arc to exist. The bevel stroke keeps the
// two sharp tips from growing spikes.
void D2DArcSegment(TDirect2DCanvas& Canvas, TD2DPoint2F StartPoint, TD2DPoint2F EndPoint, float Radius,
                   float Width, const TD2DBrush* StrokeBrush, const TD2DBrush* FillBrush) {
    auto g = D2DFactory().CreatePathGeometry();
    auto sink = g->Open();
    sink->BeginFigure(StartPoint, TD2DFigureBegin::Filled);
    sink->AddArc(
        TD2DArcSegment{EndPoint, {Radius, Radius}, 0, TD2DSweepDirection::Clockwise, TD2DArcSize::Small});
    sink->EndFigure(TD2DFigureEnd::Closed);
    sink->Close();
    fillAndStrokeRT(Canvas.RenderTarget(), g.get(), StrokeBrush, FillBrush, Width, BevelStroke().get());
}

// A square of side 6 centred on Point: (10,10) covers 7 to 13 both ways. A null Brush means the
// mark brush here, whereas D2DTriangleMarker then draws nothing.
TD2DGeometryPtr D2DMarkPoint(TDirect2DCanvas& Canvas, TD2DPoint2F Point, const TD2DBrush* Brush) {
    auto g =
        D2DFactory().CreateRectangleGeometry(TD2DRectF{Point.x - 3, Point.y - 3, Point.x + 3, Point.y + 3});
    Canvas.RenderTarget().FillGeometry(g.get(), Brush ? Brush : MarkBrush().get());
    return g;
}

// The tip sits on Point and the triangle opens to the right. The geometry comes back whether or
// not it was filled.
TD2DGeometryPtr D2DTriangleMarker(TDirect2DCanvas& Canvas, TD2DPoint2F Point, const TD2DBrush* Brush) {
    auto g = figure({Point, {Point.x + 5, Point.y - 5}, {Point.x + 5, Point.y + 5}}, true, true);
    if (Brush) Canvas.RenderTarget().FillGeometry(g.get(), Brush);
    return g;
}

// The canvas keeps the clear brush and the mark colour afterwards, so set both again before
// drawing anything else.
void D2DMarkFrame(const TD2DRectF& Rect, TDirect2DCanvas& Canvas) {
    Canvas.Brush().Style = bsClear;
    Canvas.Pen().Color = MarkColor;
    Canvas.Rectangle(Rect);
}

// Appends to Points without clearing it. Angles are in degrees from the x axis, growing clockwise
// on the page because y points down, unlike the angles of D2DArc. The direction follows the order
// of the two angles.
void D2DAddArcPoints(TD2Pointslist& Points, TD2DPoint2F Center, float Radius, float StartAngle,
                     float EndAngle) {
    auto at = [&](float A) {
        return TD2DPoint2F{float(Center.x + Radius * std::cos(A * DegToRad)),
                           float(Center.y + Radius * std::sin(A * DegToRad))};
    };
    float last = StartAngle;
    if (StartAngle < EndAngle) {
        for (float a = StartAngle; a <= EndAngle; a += 15) {
            Points.push_back(at(a));
            last = a;
        }
    } else {
        for (float a = StartAngle; a >= EndAngle; a -= 15) {
            Points.push_back(at(a));
            last = a;
        }
    }
    // Adds the end when the 15 degree steps miss it: from 0 to 40 the loop gives 0, 15 and 30, and
    // this adds 40. From 0 to 30 the end is already there and is not doubled. Equal angles yield
    // one point.
    if (last != EndAngle) Points.push_back(at(EndAngle));
}

// At Angle 0 the arrow points down the page, and positive angles turn it counter-clockwise, so 90
// points right. Center is the middle of its bounding box.
void D2DArrowPolygon(std::array<TD2DPoint2F, 7>& Points, TD2DPoint2F Center, float Length, float Width,
                     float Angle) {
    // g is the width of the shaft, h the overhang of the head on either side and o the length of
    // the shaft. Width 16.2 gives g = 10 and h = 3.1, so the shaft runs from x = 3.1 to 13.1.
    const float g = Width / 1.62f;
    const float h = (Width - g) / 2;
    const float l = h, m = g + h, o = Length / 1.62f;
    Points = {TD2DPoint2F{l, 0}, {m, 0}, {m, o}, {Width, o}, {Width / 2, Length}, {0, o}, {l, o}};
    const double A = Angle * DegToRad;
    for (TD2DPoint2F& p : Points) {
        // The middle of the box moves to the origin first, so the rotation turns the arrow about
        // its own centre; the shift to Center must come after it.
        p.x -= Width / 2;
        p.y -= Length / 2;
        if (Angle != 0) {
            const double x = p.x, y = p.y;
            p = TD2DPoint2F{float(y * std::sin(A) + x * std::cos(A)),
                            float(y * std::cos(A) - x * std::sin(A))};
        }
        p.x += Center.x;
        p.y += Center.y;
    }
}

TD2DStrokeStylePtr D2DStrokeStyle(TPenStyle Style) {
    switch (Style) {
    case psDash:
        return DashStroke();
    case psDot:
        return DotStroke();
    case psDashDot:
        return DashDotStroke();
    case psDashDotDot:
        return DashDotDotStroke();
    default:
        // Direct2D takes a null stroke style as a solid line. Styles such as psClear end up here
        // too, so a caller has to skip invisible pens itself.
        return nullptr;
    }
}

// --- text ---

void D2DSetFont(const TStreamFont* Font, TDirect2DCanvas* Canvas) {
    // With either pointer null the canvas font stays as it was. Otherwise the sign of the height
    // survives the conversion: -254 becomes -96.
    if (!Font || !Canvas) return;
    TD2DCanvasFont& f = Canvas->Font();
    f.Name = Font->FontName();
    // the paper's size on screen: the stored height in 1/10 mm as DIP, an em or a cell height as on paper
    f.Height = static_cast<float>(Font->FontHeight() * 96.0 / 254.0);
    f.Bold = Font->Bold();
    f.Italic = Font->Italic();
    f.Underline = Font->UnderLine();
    f.StrikeOut = Font->StrikeOut();
    f.Color = Font->Color();
}

// The format receives the em size, since Height may also hold a cell height. It carries no
// underline or strikeout; drawText adds those to its layout.
TDWriteTextFormatPtr D2DCreateTextFormat(const TDirect2DCanvas& Canvas) {
    const TD2DCanvasFont& f = Canvas.Font();
    return DWriteFactory().CreateTextFormat(f.Name, f.Bold ? DWriteFontWeightBold : DWriteFontWeightNormal,
                                            f.Italic ? TDWriteFontStyle::Italic : TDWriteFontStyle::Normal,
                                            DWriteFontStretchNormal, f.EmSize(), QStringLiteral("en-us"));
}

TD2DRectF D2DTextOut(TDirect2DCanvas& Canvas, TD2DPoint2F Point, const QString& Text, int HAlign,
                     int VAlign) {
    // An empty text yields a rectangle of zeros, not an empty one at Point.
    if (Text.isEmpty()) return TD2DRectF{};
    // In a box of size 0 without wrapping, the alignment acts about Point itself: HAlign 1 ends
    // the text there, 2 centres it there.
    return extentOf(Point, drawText(Canvas, Point, Text, 0, 0, HAlign, VAlign, false));
}

TD2DRectF D2DTextRect(TDirect2DCanvas& Canvas, const TD2DRectF& Rect, const QString& Text, int HAlign,
                      int VAlign) {
    const TD2DPoint2F origin{Rect.left, Rect.top};
    // A reversed rectangle counts as one of size 0. Text larger than the box runs over its edge,
    // and the returned extent shows by how much.
    const float w = std::max(Rect.right - Rect.left, 0.0f), h = std::max(Rect.bottom - Rect.top, 0.0f);
    return extentOf(origin, drawText(Canvas, origin, Text, w, h, HAlign, VAlign, true));
}

// Returns the text without its marks; the ranges count positions in that returned text. "ab,cd#e"
// becomes "ab,cde" with the range start 3, length 2.
QString D2DStripOverlineMarks(const QString& Text, std::vector<TDWriteTextRange>& Marked) {
    Marked.clear();
    QString out;
    out.reserve(Text.size());
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const QChar c = Text[i];
        // A "#" in first place has no word before it and stays as ordinary text.
        if (c != u'#' || i == 0) {
            out.append(c);
            continue;
        }
        const qsizetype end = out.size();
        qsizetype start = end;
        while (start > 0 && out[start - 1] != u' ' && out[start - 1] != u',')
            --start;
        // A mark directly after a blank or comma has no word to cover: it is removed and adds no
        // range.
        if (end > start)
            Marked.push_back(
                TDWriteTextRange{static_cast<uint32_t>(start), static_cast<uint32_t>(end - start)});
    }
    return out;
}

float D2DDrawWrappedText(TDirect2DCanvas& Canvas, const QString& Text, const TD2DRectF& Rect) {
    const float H = Rect.bottom - Rect.top;
    std::vector<TDWriteTextRange> marked;
    const QString text = Text.contains(u'#') ? D2DStripOverlineMarks(Text, marked) : Text;
    auto format = D2DCreateTextFormat(Canvas);
    TDWriteTextLayout layout(text, *format, Rect.right - Rect.left, std::max(H, 0.0f));
    const TDWriteTextMetrics m = layout.GetMetrics();
    float overflow = 0, start;
    // Text that is too tall starts at the top edge and runs out below, and the excess is returned;
    // otherwise it is centred vertically.
    if (m.height > H) {
        overflow = m.height - H;
        start = Rect.top;
    } else {
        start = Rect.top + (H - m.height) / 2;
    }
    const TD2DPoint2F origin{Rect.left, start};
    if (marked.empty()) {
        Canvas.RenderTarget().DrawTextLayout(origin, layout, Canvas.Font().Brush().get());
    } else {
        // A text layout has no overline attribute, so strikethrough carries the marked ranges to
        // the renderer.
        for (const TDWriteTextRange& r : marked)
            layout.SetStrikethrough(true, r);
        TGeoTextRenderer& renderer = GeoTextRenderer();
        // The canvas is lent to the renderer for this one Draw call. It must be set before the
        // call and is cleared after it, so that no pointer to a canvas outlives its use.
        renderer.Canvas = &Canvas;
        layout.Draw(renderer, origin);
        renderer.Canvas = nullptr;
    }
    return overflow;
}

namespace {

/// Text with a hanging indent: its first line wrapped to Width, the rest, trimmed, wrapped to Width -
/// Indent below it.
struct TIndentedLayout {
    // Rest is null when the first line takes up the whole text; test it before use.
    TDWriteTextLayoutPtr First, Rest;
    float FirstHeight = 0;
};

TIndentedLayout indentedLayout(const TDirect2DCanvas& Canvas, const QString& Text, float Indent,
                               float Width) {
    auto format = D2DCreateTextFormat(Canvas);
    // A height large enough that it does not limit the layout; just the width decides the line
    // breaks.
    constexpr float Unbounded = 1e6f;
    // This layout only finds out where the first line breaks at full width. The text is then cut
    // there, because one layout cannot give its later lines a different width.
    TDWriteTextLayout whole(Text, *format, Width, Unbounded);
    const std::vector<TDWriteLineMetrics> lines = whole.GetLineMetrics();
    const qsizetype n = lines.empty() ? Text.size() : static_cast<qsizetype>(lines.front().length);
    TIndentedLayout l;
    l.First = std::make_shared<TDWriteTextLayout>(Text.left(n), *format, Width, Unbounded);
    l.FirstHeight = lines.empty() ? l.First->GetMetrics().height : lines.front().height;
    // Blanks or a line break left at the cut would push the second line further in or down.
    const QString rest = Text.mid(n).trimmed();
    if (!rest.isEmpty())
        l.Rest =
            std::make_shared<TDWriteTextLayout>(rest, *format, std::max(Width - Indent, 0.0f), Unbounded);
    return l;
}

} // namespace

void D2DIndentedText(TDirect2DCanvas& Canvas, TD2DPoint2F Point, const QString& Text, float Indent,
                     float Width) {
    const TIndentedLayout l = indentedLayout(Canvas, Text, Indent, Width);
    auto brush = Canvas.Font().Brush();
    Canvas.RenderTarget().DrawTextLayout(Point, *l.First, brush.get());
    if (l.Rest)
        Canvas.RenderTarget().DrawTextLayout(TD2DPoint2F{Point.x + Indent, Point.y + l.FirstHeight}, *l.Rest,
                                             brush.get());
}

// Uses the same split as D2DIndentedText, so the height matches what is drawn for equal arguments
// and an unchanged font.
float D2DIndentedTextHeight(const TDirect2DCanvas& Canvas, const QString& Text, float Indent, float Width) {
    const TIndentedLayout l = indentedLayout(Canvas, Text, Indent, Width);
    return l.FirstHeight + (l.Rest ? l.Rest->GetMetrics().height : 0.0f);
}

float D2DTextOutWithIndex(TDirect2DCanvas& Canvas, TD2DPoint2F Point, const QString& Text, int From,
                          int Count, bool Lowered) {
    // A From below 1 acts as 1, leaving head empty. For "HA12" with From 3 and Count 2, head is
    // "HA", index is "12" and tail is empty. With Count 0 or less the whole remainder becomes
    // tail.
    const int from = std::max(From, 1);
    const QString head = Text.left(std::max(From - 1, 0));
    const QString index = Count > 0 ? Text.mid(from - 1, Count) : QString();
    const QString tail = Count > 0 ? Text.mid(from - 1 + Count) : Text.mid(from - 1);
    auto advance = [&](const QString& Part) {
        if (Part.isEmpty()) return 0.0f;
        return Canvas.TextExtent(Part).width;
    };
    // Half a line of the normal font lowers the index (the height of the first part's box).
    const float lineHeight = Canvas.TextHeight(head);
    float x = Point.x;
    D2DTextOut(Canvas, {x, Point.y}, head, 0, 0);
    const float w1 = advance(head);
    x += w1;
    // From here to the restore below the canvas has the small font, 18 becoming 10. The index must
    // be measured within this stretch and the tail drawn after it; lineHeight was taken before it
    // at full size.
    const float height = Canvas.Font().Height;
    Canvas.Font().Height = height / 1.8f;
    D2DTextOut(Canvas, {x, Point.y + (Lowered ? lineHeight / 2 : 0)}, index, 0, 0);
    const float w2 = advance(index);
    Canvas.Font().Height = height;
    x += w2;
    D2DTextOut(Canvas, {x, Point.y}, tail, 0, 0);
    return w1 + w2 + advance(tail);
}

void D2DLabelBox(TDirect2DCanvas& Canvas, TD2DPoint2F Point, const QString& Text, bool Ellipse) {
    // the paper's shape and letters: the same size and the same fitted lines
    Canvas.Pen().Width = 1;
    const float w = MM10ToDIP(float(Ellipse ? LetterOvalWidth : LetterBoxWidth)),
                h = MM10ToDIP(float(LetterShapeHeight));
    // Point is the middle of the left edge, so the box reaches half its height above and below it.
    const TD2DRectF r{Point.x, Point.y - h / 2, Point.x + w, Point.y + h / 2};
    if (Ellipse)
        Canvas.Ellipse(r);
    else
        Canvas.Rectangle(r);
    // LetterShapeText fills in dx and dy, the offset of the text from the shape's top-left corner,
    // converted to DIP below.
    double dx = 0, dy = 0;
    const TTextBoxLayout l = LetterShapeText(Text, Ellipse, dx, dy);
    // The caller's font is put back after the letters are drawn; the pen width of 1 stays.
    const TD2DCanvasFont saved = Canvas.Font();
    D2DDrawTextBoxLayout(Canvas, l, LetterShapeFont(),
                         TD2DPoint2F{r.left + MM10ToDIP(float(dx)), r.top + MM10ToDIP(float(dy))}, false);
    Canvas.Font() = saved;
}

QString D2DAltitudeText(double Altitude) {
    // The digits come from the absolute value so that the sign can be put in front separately,
    // with a plus for positive heights: 3.5 gives "+3.50". For -0.004 the digits are 0.00 and the
    // sign is a plus.
    const QString digits = FloatToStrFixed(std::abs(Altitude), 15, 2);
    // A value that shows as zero takes the positive form.
    const bool negative = Altitude < 0 && std::abs(Altitude) >= 0.005;
    return (negative ? QStringLiteral("-") : QStringLiteral("+")) + digits;
}

void D2DAltitudeMarker(TDirect2DCanvas& Canvas, const QString& Text, double Altitude, float X, float Y,
                       float TextLift) {
    // The triangle is two thirds of a text line high and as wide. A line of 15 gives h = 10, with
    // the upper corners at (X, Y - 10) and (X + 10, Y - 10) and the tip at (X + 5, Y).
    const float h = 2.0f / 3.0f * Canvas.TextHeight(QStringLiteral("Xy"));
    // The brush colour stays white after the call.
    Canvas.Brush().Color = clWhite;
    D2DPolygon(Canvas, {{X, Y - h}, {X + h, Y - h}, {X + h / 2, Y}}, 1);
    // the text in the box of its line, its foot at Y, placed as every text of the sheet
    const QString text = D2DAltitudeText(Altitude) + QStringLiteral(" m ") + Text;
    const TStreamFont font = StreamFontOfScreen(Canvas);
    // Measured at the origin because just the width and height of the box are used; its place is
    // worked out below.
    const TLineTextBox box = LineTextBox(text, font, 0, 0, 0, 1);
    // The text begins one h to the right of the triangle. A positive TextLift raises it, since y
    // grows downwards.
    const float left = X + 2 * h, bottom = Y - TextLift;
    D2DDrawTextBox(Canvas, text,
                   TD2DRectF{left, bottom - MM10ToDIP(static_cast<float>(box.Bottom - box.Top)),
                             left + MM10ToDIP(static_cast<float>(box.Right - box.Left)), bottom},
                   font, box.Format);
}

} // namespace kv
