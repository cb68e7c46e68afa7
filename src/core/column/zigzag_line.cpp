/*
 * Lays a short point pattern along a line between two points and draws it as one polyline. The
 * pattern is first repeated and cut on the x axis, where x equals the distance from the start,
 * then turned into the line's direction and finally moved to the start point. Draw asks the canvas
 * which stretch is visible and has only the repetitions around it built.
 */
#include "core/column/zigzag_line.h"

#include "core/foundation/symbols/symbol_fill.h"
#include "platform/gdi/canvas.h"
#include "platform/rtl/arith.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace kv {

const TTVZickZackLinie WaveLine{{0, 0},    {2, 3},   {5, 7},   {7, 9},   {10, 10}, {13, 9},
                                {15, 7},   {18, 3},  {20, 0},  {22, -3}, {25, -7}, {27, -9},
                                {30, -10}, {33, -9}, {35, -7}, {38, -3}, {40, 0}};
const TTVZickZackLinie ZigZagLine{{0, 0}, {10, -5}, {11, 5}, {21, 0}};

TTVZickZackLinie::TTVZickZackLinie(const TTVPointArray& Points) : FLineAtom(Points) {}

double TTVZickZackLinie::GetYValue(TPoint P1, TPoint P2, double X) const {
    const double c = double(P1.Y - P2.Y) / double(P1.X - P2.X);
    return c * X + (P1.Y - c * P1.X);
}

TTVPointArray TTVZickZackLinie::LinePoints(TPoint P1, TPoint P2) const {
    return LinePoints(P1, P2, 0, HUGE_VAL);
}

TTVPointArray TTVZickZackLinie::LinePoints(TPoint P1, TPoint P2, double From, double To) const {
    const double dx = double(P2.X) - P1.X, dy = double(P2.Y) - P1.Y;
    const double L = std::sqrt(dx * dx + dy * dy);
    if (L == 0) return {};
    const size_t n = FLineAtom.size();
    const int32_t period = n >= 2 ? FLineAtom.back().X : 0;
    if (period <= 0) return {P1, P2};

    // The count of whole repetitions: a length of 50 with period 21 gives k = 2, and the remaining
    // 8 units from x = 42 are filled further down.
    const int64_t k = Trunc(L / period);
    auto shifted = [&](size_t i, int64_t m) {
        return TPoint{Clamp32(FLineAtom[i].X + m * period), FLineAtom[i].Y};
    };
    // the whole repetitions [first, last) that reach into From..To, one more on either side
    const double f = std::floor(From / period) - 1, t = std::ceil(To / period) + 1;
    // The bounds are compared as doubles before the cast, since To may be HUGE_VAL, which no
    // int64_t can hold. With period 21, k = 50 and a stretch from 100 to 200, first is 3 and last
    // is 11, covering x from 63 to 231.
    const int64_t first = f > 0 ? (f < double(k) ? int64_t(f) : k) : 0;
    const int64_t last = t < double(k) ? std::max(first, int64_t(t)) : k;
    TTVPointArray pts;
    if (k < 1) {
        pts.push_back(FLineAtom[0]);
    } else {
        pts.reserve(static_cast<size_t>((n - 1) * (last - first + 1) + 2));
        pts.push_back(shifted(0, first));
        // The inner loop starts at 1 because a repetition's first point falls on the last point of
        // the one before.
        for (int64_t m = first; m < last; ++m)
            for (size_t i = 1; i < n; ++i)
                pts.push_back(shifted(i, m));
    }
    // The cut tail belongs to the line's end, so it is added only when the laid-out stretch
    // reaches the last whole repetition.
    if (last == k) {
        // the part of one more repetition that still fits
        size_t next = 1;
        for (; next < n; ++next) {
            const TPoint p = shifted(next, k);
            if (p.X > L) break;
            pts.push_back(p);
        }
        // cut at the end point, between the last point and the next pattern point
        if (pts.back().X < L && next < n) {
            // For ZigZagLine and L = 50 the last point is (42, 0) and the next would be (52, -5),
            // so the line ends at (50, -4).
            const double y = GetYValue(pts.back(), shifted(next, k), L);
            pts.push_back(TPoint{Round32(L), Round32(y)});
        }
    }

    // the direction of P2 - P1 in [0, 2 pi)
    constexpr double pi = std::numbers::pi;
    double a;
    if (dx == 0)
        a = dy > 0 ? pi / 2 : 3 * pi / 2;
    else if (dx > 0)
        a = std::atan(dy / dx) + (dy <= 0 ? 2 * pi : 0);
    else
        a = std::atan(dy / dx) + pi;
    // Turning by o = 2 pi - a with the signs used below is a rotation by a: for a line straight
    // along +y, (10, 0) becomes (0, 10). A line along +x has a = 2 pi, so o is 0 and its points
    // skip the rounding.
    const double o = 2 * pi - a;
    if (o != 0) {
        const double s = std::sin(o), c = std::cos(o);
        for (TPoint& p : pts) {
            const double x = p.X, y = p.Y;
            p = TPoint{Round32(s * y + c * x), Round32(c * y - s * x)};
        }
    }
    // the start may lie anywhere in the coordinate range (a placement from a damaged file): saturate
    for (TPoint& p : pts)
        p = TPoint{Clamp32(int64_t{p.X} + P1.X), Clamp32(int64_t{p.Y} + P1.Y)};
    return pts;
}

void TTVZickZackLinie::Draw(TCanvas& ACanvas, TPoint P1, TPoint P2) const {
    const TLineStretch shown = CanvasVisibleStretch(ACanvas, P1, P2);
    if (shown.From > shown.To) return; // nothing shows
    const TTVPointArray pts = LinePoints(P1, P2, shown.From, shown.To);
    if (!pts.empty()) ACanvas.Polyline(pts);
}

} // namespace kv
