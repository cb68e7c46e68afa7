/*
 * Maps between a picture rectangle and world metres, using the shared state FScale, FPict and
 * FWorldOrigin. World y grows upwards from the picture's bottom edge while picture y grows
 * downwards, so both conversions flip it. The zoom methods hand over to one another, from centre
 * to world point to picture point, and the last one sets origin and scale. ScaleToPoints derives
 * both from a set of points instead.
 */
#include "core/project/map_transform.h"

#include "platform/gdi/canvas.h"

#include <algorithm>

namespace kv {

namespace {
constexpr double U = 10000; // drawing units per metre at 1:1
} // namespace

TTVGenericMap::TTVGenericMap() : FScale(1000), FPict{0, 0, 1000, 500}, FWorldOrigin{0, 0} {}

double TTVGenericMap::WorldWidth() const {
    // By default 1000 units at scale 1000 give 1000 x 1000 / 10000 = 100 m.
    return (static_cast<double>(FPict.right) - FPict.left) * FScale / U;
}

double TTVGenericMap::WorldHeight() const {
    return (static_cast<double>(FPict.bottom) - FPict.top) * FScale / U;
}

TDoublePoint TTVGenericMap::PictToWorld(TD2DPoint2F P) const {
    return {static_cast<double>(FScale) * P.x / U + FWorldOrigin.x,
            (static_cast<double>(FPict.bottom) - P.y) * FScale / U + FWorldOrigin.y};
}

TD2DPoint2F TTVGenericMap::WorldToPict(TDoublePoint W) const {
    if (FScale == 0) return {0, FPict.bottom};
    // The origin is subtracted in double and only the small difference becomes a float, which
    // keeps large grid coordinates precise.
    return {static_cast<float>((W.x - FWorldOrigin.x) / FScale * U),
            static_cast<float>(FPict.bottom - (W.y - FWorldOrigin.y) / FScale * U)};
}

void TTVGenericMap::SetScalePictPoint(TD2DPoint2F P, float NewScale) {
    // Has to be computed before FScale changes, as it uses the old scale.
    const TDoublePoint w = PictToWorld(P);
    FWorldOrigin = {w.x - (static_cast<double>(P.x) - FPict.left) * NewScale / U,
                    w.y - static_cast<double>(NewScale) * (FPict.bottom - (static_cast<double>(P.y) - FPict.top)) / U};
    FScale = NewScale;
}

void TTVGenericMap::SetScaleWorldPoint(TDoublePoint W, float NewScale) {
    SetScalePictPoint(WorldToPict(W), NewScale);
}

void TTVGenericMap::SetScaleCenter(float NewScale) {
    SetScaleWorldPoint({FWorldOrigin.x + WorldWidth() / 2.0, FWorldOrigin.y + WorldHeight() / 2.0}, NewScale);
}

void TTVGenericMap::ScaleToPoints(const TDoublePoint* Points, int32_t High, float Margin) {
    if (High < 0 || !Points) return;
    const double pw = static_cast<double>(FPict.right) - FPict.left;
    const double ph = static_cast<double>(FPict.bottom) - FPict.top;
    // Uses the current scale: by default the window is 100 x 50 m, so the point (100, 100) gives
    // the origin (50, 75).
    auto centre = [&](TDoublePoint p) { FWorldOrigin = {p.x - pw / 2 * FScale / U, p.y - ph / 2 * FScale / U}; };
    if (High == 0) {
        centre(Points[0]);
        return;
    }
    // The margins must leave room, or the fit would divide by zero or turn the picture inside out.
    const double innerW = pw - 2.0 * Margin, innerH = ph - 2.0 * Margin;
    // Written as negations so that a NaN margin is refused too.
    if (!(innerW > 0) || !(innerH > 0)) return;
    double minX = Points[0].x, maxX = minX, minY = Points[0].y, maxY = minY;
    for (int32_t i = 1; i <= High; ++i) {
        minX = std::min(minX, Points[i].x);
        maxX = std::max(maxX, Points[i].x);
        minY = std::min(minY, Points[i].y);
        maxY = std::max(maxY, Points[i].y);
    }
    const double dx = maxX - minX, dy = maxY - minY;
    if (dx == 0 && dy == 0) {
        centre(Points[0]);
        return;
    }
    // The larger denominator makes both directions fit. In a 1000 x 500 picture with margin 50,
    // points spanning 90 x 20 m need 1000 across and 500 upwards, so 1000 is taken. It must be set
    // before WorldWidth and WorldHeight are used below.
    FScale = static_cast<float>(std::max(dx / innerW * U, dy / innerH * U));
    const double m = Margin * static_cast<double>(FScale) / U;
    // Testing dy first avoids a division by zero.
    const bool wide = dy == 0 || dx / dy >= pw / ph;
    if (wide)
        FWorldOrigin = {minX - m, minY - (WorldHeight() - dy) / 2};
    else
        FWorldOrigin = {minX - (WorldWidth() - dx) / 2, minY - m};
}

TMiniMap::TMiniMap() : FVisible(false), FMarkerSize(12), FCoordinateSystem(csXY) {}

void TMiniMap::Store(TStream&) const {}

void TMiniMap::Load(TStream&) {}

void TMiniMap::Draw(TPoint, TCanvas& Canvas) {
    if (FVisible) Canvas.Brush().Style = bsClear;
}

void TMiniMap::SetupPanel(TInspectorBar&, bool) {}

void TMiniMap::ReadPanel(TInspectorBar&) {}

} // namespace kv
