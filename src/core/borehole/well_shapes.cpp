/*
 * Builds lists of simple shapes for well drawings and renders the same list on a GDI canvas, on
 * Direct2D or into a CAD drawing. Shape points are tenths of a millimetre with y growing
 * downwards, relative to a zero line that each renderer moves by its own offset or origin. List
 * order is paint order, so a fill has to be added before the lines on top of it. The
 * visible-rectangle functions run the same mapping backwards, so that callers can leave out
 * details nobody would see. The geometry functions at the end combine outlines by way of Qt
 * painter paths.
 */
#include "core/borehole/well_shapes.h"

#include "core/column/label_text.h"
#include "core/foundation/cad_export.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/symbols/symbol_fill.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/settings/settings_variables.h"
#include "platform/cad/cad_entities.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/canvas.h"
#include "platform/rtl/arith.h"

#include <algorithm>
#include <cmath>

namespace kv {

// PenWidth takes effect only on the GDI canvas: Direct2D strokes with a fixed 1.0 and the CAD
// output uses LineWidth. clNone as Fill or Line means that part is absent.
TWellShape WellPolygon(std::vector<TPoint> Pts, TColor Fill, TColor Line, int32_t PenWidth) {
    TWellShape s;
    s.Kind = TWellShape::wsPolygon;
    s.Pts = std::move(Pts);
    s.Fill = Fill;
    s.Line = Line;
    s.PenWidth = PenWidth;
    return s;
}

// Line has to be a real colour here, because the renderers check for clNone on polygons but not on
// polylines.
TWellShape WellPolyline(std::vector<TPoint> Pts, TColor Line, int32_t PenWidth) {
    TWellShape s;
    s.Kind = TWellShape::wsPolyline;
    s.Pts = std::move(Pts);
    s.Line = Line;
    s.PenWidth = PenWidth;
    return s;
}

TWellShape WellRect(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, TColor Fill, TColor Line,
                    int32_t PenWidth) {
    return WellPolygon({{X1, Y1}, {X2, Y1}, {X2, Y2}, {X1, Y2}}, Fill, Line, PenWidth);
}

// With all four sides the result is one outlined rectangle. Otherwise the fill goes in first
// without an outline, and the flagged sides follow as polylines. Top and Left alone give start =
// 1, then the sides 2, 3, 0, 1 are visited, which yields a single line from bottom left over top
// left to top right.
void AddWellRectSides(TWellShapes& Shapes, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, TColor Fill,
                      bool Top, bool Right, bool Bottom, bool Left) {
    if (Top && Right && Bottom && Left) {
        Shapes.push_back(WellRect(X1, Y1, X2, Y2, Fill, clBlack));
        return;
    }
    if (Fill != clNone) Shapes.push_back(WellRect(X1, Y1, X2, Y2, Fill, clNone));
    // runs of consecutive flagged sides become one line each, going round top, right, bottom, left
    const TPoint corner[4] = {{X1, Y1}, {X2, Y1}, {X2, Y2}, {X1, Y2}};
    const bool side[4] = {Top, Right, Bottom, Left};
    int start = 0;
    while (start < 4 && side[start])
        ++start; // begin after a gap
    if (start == 4) return;
    std::vector<TPoint> run;
    // Ends at the unflagged side it started from, so a run that passes the top left corner is not
    // split in two there.
    for (int k = 1; k <= 4; ++k) {
        const int i = (start + k) % 4;
        if (side[i]) {
            if (run.empty()) run.push_back(corner[i]);
            run.push_back(corner[(i + 1) % 4]);
        } else if (!run.empty()) {
            Shapes.push_back(WellPolyline(run));
            run.clear();
        }
    }
    if (!run.empty()) Shapes.push_back(WellPolyline(run));
}

// Only the first entry names a symbol; the others keep -1, so the area is filled with one pattern.
TPatternStruc WellFillPattern(int32_t SymbolID) {
    TPatternStruc p;
    for (TPaintInfo& i : p) {
        ClearPaintInfo(i);
        i.PosPattern = poFull;
        i.Pattern = -1;
    }
    p[0].Pattern = SymbolID;
    return p;
}

namespace {

TColor symbolColor(int32_t ID) {
    return SymbolLibrary ? SymbolLibrary->GetSymbolColor(ID) : clNone;
}

} // namespace

// Leaves the canvas with a clear brush and a solid black pen of width 2, whatever it had before.
void DrawWellShapes(const TWellShapes& Shapes, TPoint OffSet, TCanvas& Canvas) {
    for (const TWellShape& s : Shapes) {
        std::vector<TPoint> pts;
        pts.reserve(s.Pts.size());
        // The sum is formed in 64 bits and then clamped, so a far-off point ends at the edge of
        // the int32 range instead of wrapping round to the other side.
        for (const TPoint& p : s.Pts)
            pts.push_back({Clamp32(int64_t{p.X} + OffSet.X), Clamp32(int64_t{p.Y} + OffSet.Y)});
        if (pts.empty()) continue;
        switch (s.Kind) {
        case TWellShape::wsPolygon:
            // A GDI polygon always uses the current brush and pen, so a missing fill or line needs
            // the clear style; otherwise the previous shape's settings would show.
            Canvas.Brush() = s.Fill == clNone ? TBrush{clWhite, bsClear} : TBrush{s.Fill, bsSolid};
            Canvas.Pen() = s.Line == clNone ? TPen{clBlack, 0, psClear} : TPen{s.Line, s.PenWidth, psSolid};
            Canvas.Polygon(pts);
            break;
        case TWellShape::wsPolyline:
            Canvas.Pen() = TPen{s.Line, s.PenWidth, psSolid};
            Canvas.Polyline(pts);
            break;
        case TWellShape::wsText:
            Canvas.Brush().Style = bsClear;
            DrawLabelText(Canvas, s.Text, pts[0].X, pts[0].Y, TLabelTextPlace{.VAlign = 2});
            break;
        case TWellShape::wsPattern:
            // A pattern shape carries two opposite corners of its area, not an outline.
            if (SymbolLibrary && pts.size() >= 2) {
                const TColor c = symbolColor(s.SymbolID);
                SymbolLibrary->DrawArea(pts[0].X, pts[0].Y, pts[1].X, pts[1].Y, Canvas,
                                        WellFillPattern(s.SymbolID), c, c, 100);
            }
            break;
        }
    }
    Canvas.Brush().Style = bsClear;
    Canvas.Pen() = TPen{clBlack, 2, psSolid};
}

// Points are converted to DIP before Origin is subtracted, so Origin must be in DIP too.
void DrawWellShapes(const TWellShapes& Shapes, TD2DPoint2F Origin, TDirect2DCanvas& Canvas) {
    TD2DRenderTarget& rt = Canvas.RenderTarget();
    auto at = [&](TPoint p) {
        return TD2DPoint2F{MM10ToDIP(static_cast<float>(p.X)) - Origin.x,
                           MM10ToDIP(static_cast<float>(p.Y)) - Origin.y};
    };
    for (const TWellShape& s : Shapes) {
        if (s.Pts.empty()) continue;
        TD2Pointslist pts;
        pts.reserve(s.Pts.size());
        for (const TPoint& p : s.Pts)
            pts.push_back(at(p));
        switch (s.Kind) {
        case TWellShape::wsPolygon: {
            TD2DSolidColorBrushPtr fill, line;
            if (s.Fill != clNone) fill = Canvas.CreateBrush(s.Fill);
            // ScreenOutline suppresses the outline on this output only; GDI and CAD still draw it.
            if (s.Line != clNone && s.ScreenOutline) line = Canvas.CreateBrush(s.Line);
            // bevelled corners: the thin lid of a manhole would grow spikes at its sharp ends
            D2DPolygonRT(rt, pts, 1.0f, line.get(), fill.get(), BevelStroke().get());
            break;
        }
        case TWellShape::wsPolyline:
            D2DPolylineRT(rt, pts, 1.0f, Canvas.CreateBrush(s.Line).get());
            break;
        case TWellShape::wsText:
            D2DDrawLabelText(Canvas, s.Text, pts[0], TLabelTextPlace{.VAlign = 2});
            break;
        case TWellShape::wsPattern:
            if (SymbolLibrary && pts.size() >= 2) {
                const TColor c = symbolColor(s.SymbolID);
                SymbolLibrary->DrawArea(TD2DRectF{pts[0].x, pts[0].y, pts[1].x, pts[1].y}, Canvas,
                                        WellFillPattern(s.SymbolID), c, c, 100.0f);
            }
            break;
        }
    }
}

// Takes the offset off again: a visible left edge of 500 with an offset of 200 becomes 300 in the
// shapes' frame. No value means that the canvas sets no bound.
std::optional<TRect> WellVisibleRect(const TCanvas& Canvas, TPoint OffSet) {
    const std::optional<TRect> r = CanvasVisibleRect(Canvas);
    if (!r) return std::nullopt;
    return TRect{Clamp32(int64_t{r->Left} - OffSet.X), Clamp32(int64_t{r->Top} - OffSet.Y),
                 Clamp32(int64_t{r->Right} - OffSet.X), Clamp32(int64_t{r->Bottom} - OffSet.Y)};
}

std::optional<TRect> WellVisibleRect(const TD2DRenderTarget& RT, TD2DPoint2F Origin) {
    // a target always has a size: where its transform or the origin gives no area (singular, or not a
    // number from a damaged depth), nothing of the well can show
    const TRect nothing{0, 0, 0, 0};
    TD2DMatrix3x2F back = RT.GetTransform();
    if (!back.Invert()) return nothing;
    const TD2DSizeF size = RT.GetSize();
    double l = HUGE_VAL, t = HUGE_VAL, r = -HUGE_VAL, b = -HUGE_VAL;
    // All four corners are needed, since under a rotation any of them can become the extreme one.
    for (TD2DPoint2F c : {TD2DPoint2F{0, 0}, TD2DPoint2F{size.width, 0}, TD2DPoint2F{0, size.height},
                          TD2DPoint2F{size.width, size.height}}) {
        const TD2DPoint2F p = back.TransformPoint(c);
        // a shape point P shows at MM10ToDIP(P) - Origin
        const double x = (double(p.x) + Origin.x) * 254.0 / 96.0, y = (double(p.y) + Origin.y) * 254.0 / 96.0;
        l = std::min(l, x), t = std::min(t, y), r = std::max(r, x), b = std::max(b, y);
    }
    // std::min and std::max keep their first argument when the second is not a number, so l stays
    // at plus and r at minus infinity and this test fails.
    if (!(l <= r && t <= b)) return nothing;
    // Rounded outwards, so a partly visible unit still counts.
    return TRect{Round32(std::floor(l)), Round32(std::floor(t)), Round32(std::ceil(r)),
                 Round32(std::ceil(b))};
}

// CAD y grows upwards, so the points are negated after the offset is added.
void DrawWellShapesDWG(const TWellShapes& Shapes, TPoint OffSet, IAcadApplication& App, double FontHeight) {
    for (const TWellShape& s : Shapes) {
        if (s.Pts.empty()) continue;
        std::vector<TPoint> pts;
        pts.reserve(s.Pts.size());
        for (const TPoint& p : s.Pts)
            pts.push_back({Clamp32(int64_t{p.X} + OffSet.X), Clamp32(-(int64_t{p.Y} + OffSet.Y))});
        switch (s.Kind) {
        case TWellShape::wsPolygon: {
            const bool noFill = s.Fill == clNone;
            // A polygon without a line takes its fill colour at width 0; with neither fill nor
            // line it becomes black.
            const TColor line = s.Line == clNone ? (noFill ? clBlack : s.Fill) : s.Line;
            AcadAddPolygon(pts, line, App, noFill, s.Fill, s.Line == clNone ? 0 : LineWidth);
            break;
        }
        case TWellShape::wsPolyline:
            AcadAddPolyline(pts, s.Line, App, LineWidth);
            break;
        case TWellShape::wsText: {
            if (s.Text.isEmpty()) break;
            // Turns y back to the downward direction for this call; negating as double cannot
            // overflow.
            AcadAddLabelText(App, s.Text, pts[0].X, -double(pts[0].Y), FontHeight, TLabelTextPlace{.VAlign = 2});
            break;
        }
        case TWellShape::wsPattern:
            if (SymbolLibrary && s.Pts.size() >= 2) {
                const TColor c = ColorPrint ? symbolColor(s.SymbolID) : clNone;
                // Gets the corners with y still downwards, hence s.Pts instead of the negated pts.
                SymbolLibrary->DrawAreaDWG(
                    Clamp32(int64_t{s.Pts[0].X} + OffSet.X), Clamp32(int64_t{s.Pts[0].Y} + OffSet.Y),
                    Clamp32(int64_t{s.Pts[1].X} + OffSet.X), Clamp32(int64_t{s.Pts[1].Y} + OffSet.Y), App,
                    WellFillPattern(s.SymbolID), false, c, c, 100);
            }
            break;
        }
    }
}

namespace {

// Curves are flattened to polygons. Qt puts overlapping subpaths into one polygon, so the
// alternate fill mode is what keeps holes open.
TGeoShape shapeFromPath(const QPainterPath& Path) {
    TGeoShape s;
    s.FillMode = TGeoFillMode::Alternate;
    for (const QPolygonF& poly : Path.toFillPolygons()) {
        if (poly.size() < 3) continue;
        s.BeginFigure(poly.first(), true);
        for (qsizetype i = 1; i < poly.size(); ++i)
            s.LineTo(poly[i]);
        s.EndFigure(true);
    }
    return s;
}

// Normalized, so swapped edges still give a proper rectangle.
QPainterPath rectPath(const TD2DRectF& R) {
    QPainterPath p;
    p.addRect(QRectF(QPointF(R.left, R.top), QPointF(R.right, R.bottom)).normalized());
    return p;
}

} // namespace

TD2DGeometryPtr WellGeometryUnion(const TD2DGeometry& A, const TD2DRectF& R) {
    QPainterPath a = A.Shape().FillPath();
    // With the winding rule, overlapping figures of A that run the same way stay filled; odd-even
    // would cut a hole where they overlap.
    a.setFillRule(Qt::WindingFill);
    return std::make_shared<TWellGeometry>(shapeFromPath(a.united(rectPath(R))));
}

// Returns null when nothing is left in common, so the result has to be checked before use. B keeps
// its own fill rule here, unlike A in the union.
TD2DGeometryPtr WellGeometryIntersection(const TD2DRectF& R, const TD2DGeometry& B) {
    const QPainterPath p = rectPath(R).intersected(B.Shape().FillPath());
    if (p.isEmpty()) return nullptr;
    return std::make_shared<TWellGeometry>(shapeFromPath(p));
}

} // namespace kv
