// Hit tests on outlines: fill containment with tolerance, stroke containment, under transforms.

#include "platform/geometry/hit_geometry.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace kv {
namespace {

TGeoShape rect(double L, double T, double R, double B) {
    TGeoShape s;
    s.AddRect(QRectF(QPointF(L, T), QPointF(R, B)));
    return s;
}

TEST(HitGeometry, FillContainmentWithTolerance) {
    TGeoShape s = rect(0, 0, 100, 50);
    QTransform id;
    struct Case {
        QPointF p;
        double tol;
        bool hit;
    } cases[] = {
        {{50, 25}, 0.25, true},     {{100.2, 25}, 0.25, true}, {{100.3, 25}, 0.25, false},
        {{-0.2, -0.1}, 0.25, true}, {{-1, 25}, 0.25, false},   {{-1, 25}, 2.5, true},
        {{50, 52.4}, 2.5, true},    {{50, 52.6}, 2.5, false},  {{50, 25}, 0, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FillContainsPoint(s, c.p, id, c.tol), c.hit)
            << c.p.x() << "," << c.p.y() << " tol " << c.tol;
}

TEST(HitGeometry, RotatedTransformMovesTheShape) {
    // A 40 x 10 rectangle turned 90 degrees clockwise about the origin, then moved to (100, 100):
    // it covers x from 90 to 100 and y from 100 to 140.
    TGeoShape s = rect(0, 0, 40, 10);
    QTransform m = QTransform().rotate(90) * QTransform::fromTranslate(100, 100);
    EXPECT_TRUE(FillContainsPoint(s, {95, 120}, m));
    EXPECT_TRUE(FillContainsPoint(s, {100.2, 139.9}, m)); // within 0.25 of the corner
    EXPECT_FALSE(FillContainsPoint(s, {100.4, 120}, m));
    EXPECT_FALSE(FillContainsPoint(s, {120, 95}, m)); // where the unrotated shape would be
    EXPECT_FALSE(FillContainsPoint(s, {95, 140.3}, m));
    // The tolerance is in the transformed space: scaled by 10, still 0.25 there.
    QTransform big = QTransform::fromScale(10, 10);
    EXPECT_TRUE(FillContainsPoint(s, {400.2, 50}, big));
    EXPECT_FALSE(FillContainsPoint(s, {400.3, 50}, big));
}

TEST(HitGeometry, OpenLineFigureIsHitWithinTolerance) {
    // One open segment, as a layer's lower border: no area, hit within the tolerance.
    TGeoShape s;
    s.BeginFigure({0, 10});
    s.LineTo({100, 10});
    s.EndFigure(false);
    QTransform id;
    EXPECT_TRUE(FillContainsPoint(s, {50, 12.4}, id, 2.5));
    EXPECT_FALSE(FillContainsPoint(s, {50, 12.6}, id, 2.5));
    EXPECT_TRUE(FillContainsPoint(s, {-2, 10}, id, 2.5));
    EXPECT_FALSE(FillContainsPoint(s, {50, 11}, id, 0.25));
    // Hollow figures are not in the fill at all.
    TGeoShape hollow;
    hollow.BeginFigure({0, 0}, false);
    hollow.LineTo({10, 0});
    hollow.LineTo({10, 10});
    hollow.EndFigure(true);
    EXPECT_FALSE(FillContainsPoint(hollow, {9, 1}, id));
    EXPECT_TRUE(StrokeContainsPoint(hollow, {5, 0.4}, 1, id));
}

TEST(HitGeometry, FillRulesOfNestedFigures) {
    TGeoShape s;
    s.AddRect(QRectF(0, 0, 100, 100));
    s.AddRect(QRectF(25, 25, 50, 50));                // same direction
    EXPECT_FALSE(FillContainsPoint(s, {50, 50}, {})); // even-odd: a hole
    s.FillMode = TGeoFillMode::Winding;
    EXPECT_TRUE(FillContainsPoint(s, {50, 50}, {}));
    EXPECT_TRUE(FillContainsPoint(s, {10, 10}, {}));
}

TEST(HitGeometry, ArcsAndEllipses) {
    TGeoShape e;
    e.AddEllipse({0, 0}, 20, 10);
    EXPECT_TRUE(FillContainsPoint(e, {19.8, 0}, {}));
    EXPECT_FALSE(FillContainsPoint(e, {20.3, 0}, {}));
    EXPECT_TRUE(FillContainsPoint(e, {0, -10.2}, {}));
    EXPECT_FALSE(FillContainsPoint(e, {15, 8}, {})); // (15/20)^2 + (8/10)^2 > 1
    const double d = 20 * std::sqrt(0.5), dy = 10 * std::sqrt(0.5);
    EXPECT_TRUE(FillContainsPoint(e, {d - 0.2, dy - 0.1}, {}));

    // Half disc, clockwise from the left over the top: the upper half (y < 0).
    TGeoShape half;
    half.BeginFigure({-10, 0});
    half.ArcTo({10, 0}, 10, 10, 0, true, false);
    half.EndFigure(true);
    EXPECT_TRUE(FillContainsPoint(half, {0, -9}, {}));
    EXPECT_FALSE(FillContainsPoint(half, {0, 5}, {}));
    // Counter-clockwise: the lower half.
    TGeoShape lower;
    lower.BeginFigure({-10, 0});
    lower.ArcTo({10, 0}, 10, 10, 0, false, false);
    lower.EndFigure(true);
    EXPECT_TRUE(FillContainsPoint(lower, {0, 9}, {}));
    EXPECT_FALSE(FillContainsPoint(lower, {0, -5}, {}));
    // Large arc of a small radius through two close points: almost a whole circle.
    TGeoShape large;
    large.BeginFigure({0, 0});
    large.ArcTo({2, 0}, 5, 5, 0, true, true);
    large.EndFigure(true);
    QRectF b = GeoBounds(large, {});
    EXPECT_NEAR(b.width(), 10, 0.3);
    EXPECT_NEAR(b.height(), 10, 0.3);
    // Radii too small are scaled up: a radius of 1 between points 20 apart gives a half circle of 10.
    TGeoShape scaled;
    scaled.BeginFigure({0, 0});
    scaled.ArcTo({20, 0}, 1, 1, 0, true, false);
    scaled.EndFigure(false);
    EXPECT_NEAR(GeoBounds(scaled, {}).top(), -10, 0.3);
    // An arc whose centre cannot be formed (a damaged file's values: here no angle) is the straight
    // line, as an arc without radius, instead of a count of segments from no number.
    TGeoShape far;
    far.BeginFigure({0, 0});
    far.ArcTo({20, 0}, 10, 10, std::numeric_limits<double>::quiet_NaN(), true, false);
    far.EndFigure(false);
    EXPECT_EQ(far.Figures().back().Path.elementCount(), 2);
}

TEST(HitGeometry, StrokeContainmentUnderRotation) {
    TGeoShape s;
    s.BeginFigure({0, 0});
    s.LineTo({100, 0});
    s.EndFigure(false);
    // Rotated by 30 degrees about the origin, 4 wide: half width 2 plus tolerance 0.25.
    QTransform m = QTransform().rotate(30);
    auto at = [&](double along, double across) {
        const double a = 30 * M_PI / 180;
        return QPointF(along * std::cos(a) - across * std::sin(a),
                       along * std::sin(a) + across * std::cos(a));
    };
    EXPECT_TRUE(StrokeContainsPoint(s, at(50, 2.2), 4, m));
    EXPECT_FALSE(StrokeContainsPoint(s, at(50, 2.3), 4, m));
    EXPECT_TRUE(StrokeContainsPoint(s, at(50, -2.2), 4, m));
    // Flat ends stop at the end points; square ends go half a width further; round ends make a disc.
    EXPECT_FALSE(StrokeContainsPoint(s, at(101, 0), 4, m));
    EXPECT_TRUE(StrokeContainsPoint(s, at(101, 0), 4, m, 0.25, TGeoCap::Flat, TGeoCap::Square));
    EXPECT_TRUE(StrokeContainsPoint(s, at(101.8, 1.8), 4, m, 0.25, TGeoCap::Flat, TGeoCap::Square));
    EXPECT_FALSE(StrokeContainsPoint(s, at(101.8, 1.8), 4, m, 0.25, TGeoCap::Flat, TGeoCap::Round));
    EXPECT_TRUE(StrokeContainsPoint(s, at(101.5, 0), 4, m, 0.25, TGeoCap::Flat, TGeoCap::Round));
    // The width scales with the transform.
    QTransform twice = QTransform::fromScale(2, 2);
    EXPECT_TRUE(StrokeContainsPoint(s, {100, 4.2}, 4, twice));
    EXPECT_FALSE(StrokeContainsPoint(s, {100, 4.3}, 4, twice));
}

TEST(HitGeometry, ClosedFiguresStrokeTheirClosingSegment) {
    TGeoShape tri;
    tri.BeginFigure({0, 0});
    tri.LineTo({100, 0});
    tri.LineTo({100, 100});
    tri.EndFigure(true);
    EXPECT_TRUE(StrokeContainsPoint(tri, {50, 50.5}, 1, {})); // on the diagonal back to the start
    EXPECT_FALSE(StrokeContainsPoint(tri, {75, 25}, 1, {}));
    TGeoShape o;
    o.BeginFigure({0, 0});
    o.LineTo({100, 0});
    o.LineTo({100, 100});
    o.EndFigure(false);
    EXPECT_FALSE(StrokeContainsPoint(o, {50, 50.5}, 1, {}));
    // The filled area of the open figure still closes implicitly.
    EXPECT_TRUE(FillContainsPoint(o, {75, 25}, {}));
}

TEST(HitGeometry, SingularTransformCollapsesTheShape) {
    TGeoShape s = rect(0, 0, 10, 10);
    QTransform flat = QTransform::fromScale(1, 0);
    EXPECT_TRUE(FillContainsPoint(s, {5, 0.1}, flat));
    EXPECT_FALSE(FillContainsPoint(s, {5, 1}, flat));
    EXPECT_TRUE(GeoBounds(TGeoShape{}, {}).isNull());
}

} // namespace
} // namespace kv
