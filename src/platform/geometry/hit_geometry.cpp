/*
 * Builds outlines as painter paths and answers hit tests by turning each figure, mapped by the
 * transform, into polylines and measuring the point against those. The building calls share one
 * state: FOpen says whether the last entry of FFigures still takes segments, and the segment calls
 * reach that entry through current(). Arcs become cubics as they are added, so FlattenFigure has
 * only lines and cubics to handle. The fill test combines winding numbers over the filled figures
 * with the distance to their edges; the stroke test goes segment by segment, and GeoBounds reads
 * the same polylines.
 */
#include "platform/geometry/hit_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace kv {

namespace {

// Floor for the flattening tolerance: at zero, a truly curved cubic would be split down to
// MaxDepth, which is up to 2^16 = 65536 pieces.
constexpr double MinTolerance = 0.001;
constexpr int MaxDepth = 16;

// Distance to the endless line through A and B, from the cross product divided by the length. When
// A and B coincide, as for a curve that returns to its start, there is no line and the distance to
// A stands in.
double distToLine(QPointF P, QPointF A, QPointF B) {
    QPointF d = B - A;
    double len = std::hypot(d.x(), d.y());
    if (len == 0) return std::hypot(P.x() - A.x(), P.y() - A.y());
    return std::abs(d.x() * (P.y() - A.y()) - d.y() * (P.x() - A.x())) / len;
}

// Appends the curve without its start, so the caller must already have p0 in out. A Bézier curve
// stays within the hull of its control points, so once both are within tol of the chord's line,
// the curve is too, and its end point is enough. Otherwise it is halved by repeated midpoints and
// both halves follow in order.
void flattenCubic(QPointF p0, QPointF p1, QPointF p2, QPointF p3, double tol, int depth, QPolygonF& out) {
    if (depth >= MaxDepth || std::max(distToLine(p1, p0, p3), distToLine(p2, p0, p3)) <= tol) {
        out << p3;
        return;
    }
    QPointF p01 = (p0 + p1) / 2, p12 = (p1 + p2) / 2, p23 = (p2 + p3) / 2;
    QPointF p012 = (p01 + p12) / 2, p123 = (p12 + p23) / 2;
    QPointF mid = (p012 + p123) / 2;
    flattenCubic(p0, p01, p012, mid, tol, depth + 1, out);
    flattenCubic(mid, p123, p23, p3, tol, depth + 1, out);
}

double distToSegment(QPointF P, QPointF A, QPointF B) {
    QPointF d = B - A;
    double len2 = d.x() * d.x() + d.y() * d.y();
    double t = len2 == 0 ? 0 : ((P.x() - A.x()) * d.x() + (P.y() - A.y()) * d.y()) / len2;
    // Clamping keeps the nearest point on the segment: beyond an end, that end is measured.
    t = std::clamp(t, 0.0, 1.0);
    QPointF q = A + t * d;
    return std::hypot(P.x() - q.x(), P.y() - q.y());
}

// Winding number of the closed polygon (last point joined to the first) around P.
int windingNumber(const QPolygonF& Poly, QPointF P) {
    int wn = 0;
    const int n = Poly.size();
    for (int i = 0; i < n; ++i) {
        QPointF a = Poly[i], b = Poly[(i + 1) % n];
        double side = (b.x() - a.x()) * (P.y() - a.y()) - (P.x() - a.x()) * (b.y() - a.y());
        // Each edge counts its lower end but not its upper one, so a vertex level with P is not
        // counted twice and horizontal edges drop out. In the square (0,0), (10,0), (10,10),
        // (0,10) with P (5,5), the edge at x = 10 has side 50 and adds one; the edge at x = 0 goes
        // the other way, also with side 50, and adds nothing: the result is 1.
        if (a.y() <= P.y()) {
            if (b.y() > P.y() && side > 0) ++wn;
        } else if (b.y() <= P.y() && side < 0) {
            --wn;
        }
    }
    return wn;
}

double capExtension(TGeoCap Cap, double hw) {
    return Cap == TGeoCap::Square ? hw : 0.0;
}
// A triangle cap is tested as a disc of the half width.
bool capIsRound(TGeoCap Cap) {
    return Cap == TGeoCap::Round || Cap == TGeoCap::Triangle;
}

// Distance from P to the stroke of segment A-B of half width hw, the rectangle extended by ExtA / ExtB
// beyond its ends, with round discs at the ends flagged.
double strokeDistance(QPointF P, QPointF A, QPointF B, double hw, double ExtA, double ExtB, bool RoundA,
                      bool RoundB) {
    // Stays infinite when a zero-length segment has neither extension nor round end, so such a
    // segment is never hit.
    double best = std::numeric_limits<double>::infinity();
    QPointF d = B - A;
    double len = std::hypot(d.x(), d.y());
    if (len > 0) {
        QPointF u = d / len;
        QPointF ap = P - A;
        double along = ap.x() * u.x() + ap.y() * u.y();
        double perp = std::abs(u.x() * ap.y() - u.y() * ap.x());
        // How far P lies outside the rectangle along and across the segment, zero when within.
        // With len 10, ExtB 2 and hw 2, a point at along 15 and perp 6 gives dx 3 and dy 4, so a
        // distance of 5.
        double dx = std::max({-(along + ExtA), along - (len + ExtB), 0.0});
        double dy = std::max(perp - hw, 0.0);
        best = std::hypot(dx, dy);
    } else if (ExtA > 0 || ExtB > 0) {
        // A zero-length segment with square ends: an axis-free square is undefined; take the disc.
        RoundA = true;
    }
    if (RoundA) best = std::min(best, std::max(std::hypot(P.x() - A.x(), P.y() - A.y()) - hw, 0.0));
    if (RoundB) best = std::min(best, std::max(std::hypot(P.x() - B.x(), P.y() - B.y()) - hw, 0.0));
    return best;
}

} // namespace

// --- building ---

TGeoFigure& TGeoShape::current() {
    // A segment added with no figure open, also right after EndFigure, starts a new figure at the
    // origin and does not continue from the last point.
    if (!FOpen) BeginFigure(QPointF(0, 0));
    return FFigures.back();
}

void TGeoShape::BeginFigure(QPointF Start, bool Filled) {
    if (FOpen) EndFigure(false);
    TGeoFigure f;
    f.Filled = Filled;
    f.Path.moveTo(Start);
    FFigures.push_back(std::move(f));
    FOpen = true;
}

void TGeoShape::LineTo(QPointF P) {
    current().Path.lineTo(P);
}

void TGeoShape::CubicTo(QPointF C1, QPointF C2, QPointF End) {
    current().Path.cubicTo(C1, C2, End);
}

void TGeoShape::QuadTo(QPointF C, QPointF End) {
    current().Path.quadTo(C, End);
}

void TGeoShape::ArcTo(QPointF End, double RadiusX, double RadiusY, double RotationDeg, bool Clockwise,
                      bool LargeArc) {
    // current() comes first, so an arc that then adds nothing may still have opened a figure.
    QPainterPath& path = current().Path;
    const QPointF Start = path.currentPosition();
    if (Start == End) return;
    double rx = std::abs(RadiusX), ry = std::abs(RadiusY);
    if (rx == 0 || ry == 0 || !std::isfinite(rx) || !std::isfinite(ry)) {
        path.lineTo(End);
        return;
    }
    const double phi = RotationDeg * std::numbers::pi / 180.0;
    const double cphi = std::cos(phi), sphi = std::sin(phi);
    // Half the chord, turned into the axes of the ellipse with the chord's midpoint as origin;
    // Start is then (x1, y1) and End its negative.
    const double hx = (Start.x() - End.x()) / 2, hy = (Start.y() - End.y()) / 2;
    const double x1 = cphi * hx + sphi * hy;
    const double y1 = -sphi * hx + cphi * hy;
    // Above 1 the ellipse cannot span the chord; scaling by the root makes the chord just fit as a
    // diameter. Radius 5 from (0,0) to (20,0) gives lambda 4 and radius 10.
    double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
    if (lambda > 1) {
        rx *= std::sqrt(lambda);
        ry *= std::sqrt(lambda);
    }
    double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
    double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
    // After scaling, num should be zero but rounding can put it slightly below, which the root
    // would not survive.
    double coef = den == 0 ? 0 : std::sqrt(std::max(0.0, num / den));
    // Two centres fit, one on each side of the chord, and the flags pick one. From (8,0) to (10,2)
    // with radius 2, clockwise and small, coef stays 1 and the centre is (8,2).
    if (LargeArc == Clockwise) coef = -coef;
    const double cxp = coef * rx * y1 / ry;
    const double cyp = -coef * ry * x1 / rx;
    const double cx = cphi * cxp - sphi * cyp + (Start.x() + End.x()) / 2;
    const double cy = sphi * cxp + cphi * cyp + (Start.y() + End.y()) / 2;
    const double theta1 = std::atan2((y1 - cyp) / ry, (x1 - cxp) / rx);
    const double theta2 = std::atan2((-y1 - cyp) / ry, (-x1 - cxp) / rx);
    double dtheta = theta2 - theta1;
    if (!std::isfinite(dtheta) || !std::isfinite(cx) || !std::isfinite(cy)) {
        // points so far out that the centre cannot be formed: the straight line, as for no radius
        path.lineTo(End);
        return;
    }
    // Both angles come from atan2, so one full turn is enough to give the sweep its sign:
    // clockwise from 170 to -170 degrees is -340, which becomes 20.
    if (Clockwise && dtheta < 0) dtheta += 2 * std::numbers::pi;
    if (!Clockwise && dtheta > 0) dtheta -= 2 * std::numbers::pi;

    auto point = [&](double t) {
        return QPointF(cx + rx * cphi * std::cos(t) - ry * sphi * std::sin(t),
                       cy + rx * sphi * std::cos(t) + ry * cphi * std::sin(t));
    };
    auto deriv = [&](double t) {
        return QPointF(-rx * cphi * std::sin(t) - ry * sphi * std::cos(t),
                       -rx * sphi * std::sin(t) + ry * cphi * std::cos(t));
    };
    // One cubic covers at most a quarter turn; the small deduction keeps a rounded-up quarter from
    // being split in two.
    const int n = std::max(1, static_cast<int>(std::ceil(std::abs(dtheta) / (std::numbers::pi / 2) - 1e-9)));
    const double step = dtheta / n;
    // Length of the control arms relative to the derivative, about 0.552 for a quarter turn.
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    double t = theta1;
    for (int i = 0; i < n; ++i) {
        double t2 = t + step;
        // The last piece ends on End itself, so rounding leaves no gap before the next segment.
        QPointF p2 = (i == n - 1) ? End : point(t2);
        path.cubicTo(point(t) + k * deriv(t), point(t2) - k * deriv(t2), p2);
        t = t2;
    }
}

void TGeoShape::EndFigure(bool Closed) {
    // Without an open figure nothing happens, so a second call cannot change Closed of a finished
    // one.
    if (!FOpen) return;
    FFigures.back().Closed = Closed;
    FOpen = false;
}

void TGeoShape::AddRect(const QRectF& R) {
    BeginFigure(R.topLeft());
    LineTo(R.topRight());
    LineTo(R.bottomRight());
    // The fourth side comes from Closed and is not stored as a segment.
    LineTo(R.bottomLeft());
    EndFigure(true);
}

void TGeoShape::AddRoundedRect(const QRectF& R, double RadiusX, double RadiusY) {
    // Radii stop at half the side so that opposite corners cannot overlap: width 10 with radius 8
    // gives 5.
    double rx = std::min(std::abs(RadiusX), std::abs(R.width()) / 2);
    double ry = std::min(std::abs(RadiusY), std::abs(R.height()) / 2);
    if (rx <= 0 || ry <= 0) {
        AddRect(R);
        return;
    }
    const double l = R.left(), t = R.top(), r = R.right(), b = R.bottom();
    BeginFigure(QPointF(l + rx, t));
    LineTo(QPointF(r - rx, t));
    ArcTo(QPointF(r, t + ry), rx, ry, 0, true, false);
    LineTo(QPointF(r, b - ry));
    ArcTo(QPointF(r - rx, b), rx, ry, 0, true, false);
    LineTo(QPointF(l + rx, b));
    ArcTo(QPointF(l, b - ry), rx, ry, 0, true, false);
    LineTo(QPointF(l, t + ry));
    ArcTo(QPointF(l + rx, t), rx, ry, 0, true, false);
    EndFigure(true);
}

void TGeoShape::AddEllipse(QPointF Center, double RadiusX, double RadiusY) {
    const double rx = std::abs(RadiusX), ry = std::abs(RadiusY);
    const double cx = Center.x(), cy = Center.y();
    // Four quarter arcs, because a single arc back to its own start would add nothing.
    BeginFigure(QPointF(cx + rx, cy));
    ArcTo(QPointF(cx, cy + ry), rx, ry, 0, true, false);
    ArcTo(QPointF(cx - rx, cy), rx, ry, 0, true, false);
    ArcTo(QPointF(cx, cy - ry), rx, ry, 0, true, false);
    ArcTo(QPointF(cx + rx, cy), rx, ry, 0, true, false);
    EndFigure(true);
}

QPainterPath TGeoShape::FillPath() const {
    QPainterPath result;
    result.setFillRule(FillMode == TGeoFillMode::Winding ? Qt::WindingFill : Qt::OddEvenFill);
    for (const TGeoFigure& f : FFigures) {
        if (!f.Filled) continue;
        result.addPath(f.Path);
        result.closeSubpath();
    }
    return result;
}

QPainterPath TGeoShape::StrokePath() const {
    QPainterPath result;
    for (const TGeoFigure& f : FFigures) {
        result.addPath(f.Path);
        if (f.Closed) result.closeSubpath();
    }
    return result;
}

// --- flattening and tests ---

std::vector<QPolygonF> FlattenFigure(const TGeoFigure& Figure, const QTransform& M, double Tolerance) {
    const double tol = std::max(Tolerance, MinTolerance);
    std::vector<QPolygonF> result;
    QPolygonF poly;
    QPointF last;
    const QPainterPath& path = Figure.Path;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        // Mapping comes before flattening, so the tolerance holds in the target space whatever the
        // scale of M.
        QPointF p = M.map(QPointF(e.x, e.y));
        switch (e.type) {
        case QPainterPath::MoveToElement:
            if (!poly.isEmpty()) result.push_back(poly);
            poly.clear();
            poly << p;
            break;
        case QPainterPath::LineToElement:
            poly << p;
            break;
        case QPainterPath::CurveToElement: {
            // Qt stores a cubic as three elements: this one holds the first control point, the
            // next two the second control point and the end. Skipping them keeps the loop from
            // reading them as elements of their own.
            const QPainterPath::Element e2 = path.elementAt(i + 1);
            const QPainterPath::Element e3 = path.elementAt(i + 2);
            flattenCubic(last, p, M.map(QPointF(e2.x, e2.y)), M.map(QPointF(e3.x, e3.y)), tol, 0, poly);
            i += 2;
            p = poly.back();
            break;
        }
        default:
            break;
        }
        last = p;
    }
    if (!poly.isEmpty()) {
        // The start is repeated only when the path does not already end there, which avoids a
        // zero-length last segment.
        if (Figure.Closed && poly.front() != poly.back()) poly << poly.front();
        result.push_back(poly);
    }
    return result;
}

bool FillContainsPoint(const TGeoShape& Shape, QPointF P, const QTransform& M, double Tolerance) {
    int wn = 0;
    double nearest = std::numeric_limits<double>::infinity();
    for (const TGeoFigure& f : Shape.Figures()) {
        if (!f.Filled) continue;
        for (const QPolygonF& poly : FlattenFigure(f, M, Tolerance)) {
            wn += windingNumber(poly, P);
            const int n = poly.size();
            // The wrap to the first point also measures the closing edge, which an open figure has
            // for its fill.
            for (int i = 0; i < n; ++i)
                nearest = std::min(nearest, distToSegment(P, poly[i], poly[(i + 1) % n]));
        }
    }
    // Each crossing changes the number by one up or down, so its parity equals that of the
    // crossing count. Inside two nested squares of the same direction it is 2: filled for Winding,
    // not for Alternate.
    bool inside = Shape.FillMode == TGeoFillMode::Winding ? wn != 0 : (wn % 2) != 0;
    return inside || nearest <= std::max(Tolerance, 0.0);
}

bool StrokeContainsPoint(const TGeoShape& Shape, QPointF P, double StrokeWidth, const QTransform& M,
                         double Tolerance, TGeoCap StartCap, TGeoCap EndCap) {
    // The determinant is the area scale, its root the mean length scale: scaling by 2 and 8 gives
    // 4, so width 3 has a half width of 6.
    const double hw = std::abs(StrokeWidth) / 2 * std::sqrt(std::abs(M.determinant()));
    const double tol = std::max(Tolerance, 0.0);
    for (const TGeoFigure& f : Shape.Figures()) {
        for (const QPolygonF& poly : FlattenFigure(f, M, Tolerance)) {
            const int n = poly.size();
            if (n == 1) {
                // A figure of one point shows only through round or square caps.
                bool round = capIsRound(StartCap) || capIsRound(EndCap) || StartCap == TGeoCap::Square ||
                             EndCap == TGeoCap::Square;
                if (round && strokeDistance(P, poly[0], poly[0], hw, 0, 0, true, true) <= tol) return true;
                continue;
            }
            for (int i = 0; i + 1 < n; ++i) {
                const bool first = i == 0, lastSeg = i + 2 == n;
                // Caps apply only at the two ends of an open figure; all other ends get discs,
                // which fill the wedge outside a corner.
                const bool openStart = first && !f.Closed, openEnd = lastSeg && !f.Closed;
                double extA = openStart ? capExtension(StartCap, hw) : 0;
                double extB = openEnd ? capExtension(EndCap, hw) : 0;
                bool roundA = openStart ? capIsRound(StartCap) : true;
                bool roundB = openEnd ? capIsRound(EndCap) : true;
                if (strokeDistance(P, poly[i], poly[i + 1], hw, extA, extB, roundA, roundB) <= tol)
                    return true;
            }
        }
    }
    return false;
}

QRectF GeoBounds(const TGeoShape& Shape, const QTransform& M) {
    bool any = false;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const TGeoFigure& f : Shape.Figures()) {
        for (const QPolygonF& poly : FlattenFigure(f, M, GeoDefaultFlatteningTolerance)) {
            for (QPointF p : poly) {
                // The first point seeds the box, so the origin is not drawn into it.
                if (!any) {
                    x0 = x1 = p.x();
                    y0 = y1 = p.y();
                    any = true;
                }
                x0 = std::min(x0, p.x());
                x1 = std::max(x1, p.x());
                y0 = std::min(y0, p.y());
                y1 = std::max(y1, p.y());
            }
        }
    }
    return any ? QRectF(QPointF(x0, y0), QPointF(x1, y1)) : QRectF();
}

} // namespace kv
