// The chart's mouse handling: in the standard state the fit line is dragged (moved parallel) or
// rotated about its left end and the vertical line is dragged; in the zooming state a rectangle drawn
// to the lower right zooms in and one drawn in any other direction restores the ranges saved when the
// state was set; in the panning state the axes follow the mouse. Instead of drawing lines and the zoom
// rectangle inverted on the paint box, the chart asks its host to repaint (OnInvalidate); the host
// draws the zoom rectangle from ZoomOriginScreen to ZoomDestScreen while Zooming.
#include "core/chart/chart.h"
#include "core/project/polylines.h"
#include "platform/rtl/arith.h"

#include <cmath>
#include <numbers>

namespace kv {

namespace {

/// Tolerance of the line hit test in logical units: a point counts when within half of it.
constexpr int32_t LineTolerance = 10;
/// The rotation step takes a point this far (logical units) right of the pivot.
constexpr int32_t RotateReach = 200;

bool finite(const TDblPoint& P) {
    return std::isfinite(P.x) && std::isfinite(P.y);
}

/// x in the units of the line's x axis (log10 on a logarithmic one); false when it has none there.
bool lineX(const TTVAxis* XAxis, double X, double& Out) {
    if (!XAxis) return false;
    return XAxis->ScaleValue(X, Out);
}

/// The back conversion of lineX.
double valueX(const TTVAxis* XAxis, double Xs) {
    return XAxis && XAxis->Log() ? std::pow(10.0, Xs) : Xs;
}

/// Adds Diff to the axis's range; on a logarithmic axis Diff is a difference of logarithms and the
/// bounds are multiplied by ten to its power.
void shiftAxis(TTVAxis* A, double Diff) {
    if (!A || !std::isfinite(Diff)) return;
    if (A->Log()) {
        const double f = std::pow(10.0, Diff);
        if (!std::isfinite(f) || f <= 0) return;
        A->SetMin(A->Min() * f);
        A->SetMax(A->Max() * f);
    } else {
        A->SetMin(A->Min() + Diff);
        A->SetMax(A->Max() + Diff);
    }
}

/// The difference From - To on the axis's scale (of logarithms on a logarithmic axis).
double axisDiff(const TTVAxis* A, double From, double To) {
    if (A && A->Log()) {
        if (!(From > 0) || !(To > 0)) return 0;
        return std::log10(From) - std::log10(To);
    }
    return From - To;
}

} // namespace

// --- the lines ---

bool TTVLine::GetLeft(TDblPoint& P) const {
    if (!FXAxis || !FYAxis) return false;
    double xs;
    if (!lineX(FXAxis, FXAxis->Min(), xs)) return false;
    P = {FXAxis->Min(), LineValue(xs)};
    const double ymin = FYAxis->Min(), ymax = FYAxis->Max();
    if (P.y >= ymin && P.y <= ymax) return true;
    if (FA > 0) {
        if (P.y > ymax) return false;
        P.y = ymin;
    } else {
        if (P.y < ymin) return false;
        P.y = ymax;
    }
    if (FA == 0) return false;
    P.x = valueX(FXAxis, (P.y - FB) / FA);
    return P.x >= FXAxis->Min() && P.x <= FXAxis->Max();
}

bool TTVLine::GetRight(TDblPoint& P) const {
    if (!FXAxis || !FYAxis) return false;
    double xs;
    if (!lineX(FXAxis, FXAxis->Max(), xs)) return false;
    P = {FXAxis->Max(), LineValue(xs)};
    const double ymin = FYAxis->Min(), ymax = FYAxis->Max();
    if (P.y >= ymin && P.y <= ymax) return true;
    if (FA == 0) return false;
    P.y = FA > 0 ? ymax : ymin;
    P.x = valueX(FXAxis, (P.y - FB) / FA);
    return P.x >= FXAxis->Min() && P.x <= FXAxis->Max();
}

// --- hit test and ranges ---

bool TTVChart::lineEnds(const TTVLine* ALine, TPoint& P1, TPoint& P2) const {
    if (!ALine || !ALine->Visible()) return false;
    if (auto* v = dynamic_cast<const TVerticalLine*>(ALine)) {
        P1 = GetScreenPoint(v->XValue(), v->YMin(), v->XAxis(), v->YAxis());
        P2 = GetScreenPoint(v->XValue(), v->YMax(), v->XAxis(), v->YAxis());
        return true;
    }
    return StraightLineEnds(ALine->A(), ALine->B(), ALine->XAxis(), ALine->YAxis(), P1, P2);
}

bool TTVChart::IsNearLine(TCanvas* PaintBoxCanvas, int X, int Y, const TTVLine* ALine) {
    TPoint p1, p2;
    if (!lineEnds(ALine, p1, p2)) return false;
    if (p1 == p2) return false;
    const TPoint m = MapMousePos(PaintBoxCanvas, X, Y);
    return PointNearSegment(p1, p2, m, LineTolerance);
}

void TTVChart::SetAxisRanges(const std::vector<TDblPoint>& Points, const std::vector<TTVAxis*>& Axes) {
    if (Points.size() < 2 || Axes.size() < 2) return;
    if (Axes[0]) {
        Axes[0]->SetMin(Points[0].x);
        Axes[0]->SetMax(Points[1].x);
    }
    if (Axes[1]) {
        Axes[1]->SetMin(std::min(Points[0].y, Points[1].y));
        Axes[1]->SetMax(std::max(Points[0].y, Points[1].y));
    }
    if (Axes.size() >= 3 && Points.size() >= 4 && Axes[2]) {
        Axes[2]->SetMin(Points[2].x);
        Axes[2]->SetMax(Points[3].x);
    }
}

// --- the handlers ---

void TTVChart::ChartMouseDown(TCanvas* C, TMouseButton Button, int X, int Y) {
    switch (FState) {
    case csStandard: {
        if (Button != FDragButton && Button != FRotateButton) return;
        if (IsNearLine(C, X, Y, FFitLine.get())) {
            StartPoint = MapMousePos(C, X, Y);
            FFitLine->SetDragging(Button == FDragButton);
            if (FFitLine->Dragging()) screenCursor(ccDrag);
            FFitLine->SetRotating(Button == FRotateButton);
            if (FFitLine->Rotating() && !FFitLine->Dragging()) screenCursor(ccRotate);
        } else if (IsNearLine(C, X, Y, FVertLine.get())) {
            StartPoint = MapMousePos(C, X, Y);
            FVertLine->SetDragging(Button == FDragButton);
            if (FVertLine->Dragging()) screenCursor(ccDrag);
        }
        break;
    }
    case csZooming:
        Zooming = Button == FZoomButton;
        if (Zooming) {
            ZoomOriginScreen = {X, Y};
            MapMousePosReal(C, X, Y, FTopAxis.get(), FLeftAxis.get(), ZoomOrigin);
            MapMousePosReal(C, X, Y, FBottomAxis.get(), FLeftAxis.get(), ZoomOriginBottom);
        }
        break;
    case csPanning:
        Panning = Button == FPanButton;
        if (Panning) {
            MapMousePosReal(C, X, Y, FTopAxis.get(), FLeftAxis.get(), PanOrigin);
            MapMousePosReal(C, X, Y, FBottomAxis.get(), FLeftAxis.get(), PanOriginBottom);
        }
        break;
    }
}

void TTVChart::dragFitLine(TCanvas* C, int X, int Y) {
    TTVLine& L = *FFitLine;
    TDblPoint cur, start;
    MapMousePosReal(C, X, Y, L.XAxis(), L.YAxis(), cur);
    MapChartToReal(StartPoint.X, StartPoint.Y, L.XAxis(), L.YAxis(), start);
    StartPoint = MapMousePos(C, X, Y);
    if (!finite(cur) || !finite(start) || !L.XAxis()) return;
    const double dy = cur.y - start.y;
    const double dx = axisDiff(L.XAxis(), cur.x, start.x);
    double lo, hi;
    L.XAxis()->ScaleRange(lo, hi);
    const double xm = lo + (hi - lo) / 2;
    const double ym = L.LineValue(xm);
    const double b = (ym + dy) - (xm + dx) * L.A();
    if (std::isfinite(b)) L.SetB(b);
}

void TTVChart::rotateFitLine(TCanvas* C, int X, int Y, const TDblPoint& Cur) {
    TTVLine& L = *FFitLine;
    TDblPoint left, right;
    const TPoint ps = StartPoint;
    StartPoint = MapMousePos(C, X, Y);
    if (!L.GetLeft(left) || !L.GetRight(right)) return;
    const TPoint pl = GetScreenPoint(left.x, left.y, L.XAxis(), L.YAxis());
    const TPoint pr = GetScreenPoint(right.x, right.y, L.XAxis(), L.YAxis());
    const TPoint pc = GetScreenPoint(Cur.x, Cur.y, L.XAxis(), L.YAxis());
    if (pr.X == pl.X || ps.X == pl.X || pc.X == pl.X) return;
    auto angle = [&](TPoint p) {
        return std::atan(double(p.Y - pl.Y) / double(p.X - pl.X)) * 180.0 / std::numbers::pi;
    };
    const double a = angle(pr) + (angle(pc) - angle(ps));
    const double t = std::tan(a * std::numbers::pi / 180.0);
    if (!std::isfinite(t) || std::fabs(t) * RotateReach > 1e9) return;
    const TPoint q{pl.X + RotateReach, pl.Y + Round32(t * RotateReach)};
    TDblPoint qv;
    MapChartToReal(q.X, q.Y, L.XAxis(), L.YAxis(), qv);
    if (!finite(qv)) return;
    double lx, qx;
    if (!lineX(L.XAxis(), left.x, lx) || !lineX(L.XAxis(), qv.x, qx) || qx == lx) return;
    const double slope = (qv.y - left.y) / (qx - lx);
    if (!std::isfinite(slope)) return;
    L.SetA(slope); // LineSlope may refuse it: B then follows the slope in force
    L.SetB(left.y - L.A() * lx);
}

void TTVChart::ChartMouseMove(TCanvas* C, int X, int Y) {
    switch (FState) {
    case csStandard:
        if (FFitLine->Dragging() || FFitLine->Rotating()) {
            if (FFitLine->Dragging()) {
                dragFitLine(C, X, Y);
            } else {
                TDblPoint cur;
                MapMousePosReal(C, X, Y, FFitLine->XAxis(), FFitLine->YAxis(), cur);
                if (finite(cur)) rotateFitLine(C, X, Y, cur);
            }
            invalidate();
        } else if (FVertLine->Dragging()) {
            TDblPoint cur;
            MapMousePosReal(C, X, Y, FVertLine->XAxis(), FVertLine->YAxis(), cur);
            StartPoint = MapMousePos(C, X, Y);
            if (std::isfinite(cur.x)) FVertLine->SetXValue(cur.x);
            invalidate();
        } else {
            const bool near = IsNearLine(C, X, Y, FFitLine.get()) || IsNearLine(C, X, Y, FVertLine.get());
            screenCursor(near ? ccDrag : ccDefault);
        }
        break;
    case csZooming:
        if (Zooming) {
            ZoomDestScreen = {X, Y};
            invalidate();
        }
        break;
    case csPanning:
        if (Panning) {
            TDblPoint cur, curBottom;
            MapMousePosReal(C, X, Y, FTopAxis.get(), FLeftAxis.get(), cur);
            const double dTop = axisDiff(FTopAxis.get(), PanOrigin.x, cur.x);
            const double dLeft = axisDiff(FLeftAxis.get(), PanOrigin.y, cur.y);
            shiftAxis(FTopAxis.get(), dTop);
            shiftAxis(FLeftAxis.get(), dLeft);
            MapMousePosReal(C, X, Y, FBottomAxis.get(), FLeftAxis.get(), curBottom);
            shiftAxis(FBottomAxis.get(), axisDiff(FBottomAxis.get(), PanOriginBottom.x, curBottom.x));
            invalidate();
        }
        break;
    }
}

void TTVChart::ChartMouseUp(TCanvas* C, TMouseButton /*Button*/, int X, int Y) {
    Panning = false;
    switch (FState) {
    case csStandard:
        FFitLine->SetDragging(false);
        FFitLine->SetRotating(false);
        FVertLine->SetDragging(false);
        screenCursor(ccDefault);
        invalidate();
        break;
    case csZooming:
        if (!Zooming) return;
        Zooming = false;
        ZoomDestScreen = {X, Y};
        if (X != ZoomOriginScreen.X && Y != ZoomOriginScreen.Y) {
            std::vector<TTVAxis*> axes{FTopAxis.get(), FLeftAxis.get(), FBottomAxis.get()};
            if (ZoomOriginScreen.X < X && ZoomOriginScreen.Y < Y) {
                MapMousePosReal(C, X, Y, FTopAxis.get(), FLeftAxis.get(), ZoomDest);
                MapMousePosReal(C, X, Y, FBottomAxis.get(), FLeftAxis.get(), ZoomDestBottom);
                if (finite(ZoomOrigin) && finite(ZoomDest) && finite(ZoomOriginBottom) && finite(ZoomDestBottom))
                    SetAxisRanges({ZoomOrigin, ZoomDest, ZoomOriginBottom, ZoomDestBottom}, axes);
            } else {
                SetAxisRanges({FSavedRanges.begin(), FSavedRanges.end()}, axes);
            }
        }
        ZoomDestScreen = {0, 0};
        invalidate();
        break;
    case csPanning:
        break;
    }
}

} // namespace kv
