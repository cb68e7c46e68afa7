// Wave and zigzag lines: the repeated pattern, its cut at the end point, its direction, on paper and as
// a CAD polyline.

#include "core/column/zigzag_line.h"
#include "core/logsymbols/consistency_symbol.h"
#include "core/foundation/cad_export.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/painter_canvas.h"
#include "support/dxf_check.h"

#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace kv {
namespace {

using Pts = std::vector<TPoint>;

double distanceToLine(TPoint P, TPoint A, TPoint B) {
    const double dx = B.X - A.X, dy = B.Y - A.Y;
    return std::abs(dy * (P.X - A.X) - dx * (P.Y - A.Y)) / std::hypot(dx, dy);
}

TEST(ZigZagLine, PatternsOfTheTwoLines) {
    EXPECT_EQ(WaveLine.LineAtom().size(), 17u);
    EXPECT_EQ(WaveLine.LineAtom().back(), (TPoint{40, 0}));
    EXPECT_EQ(WaveLine.LineAtom()[4], (TPoint{10, 10}));
    EXPECT_EQ(WaveLine.LineAtom()[12], (TPoint{30, -10}));
    EXPECT_EQ(ZigZagLine.LineAtom(), (Pts{{0, 0}, {10, -5}, {11, 5}, {21, 0}}));
}

TEST(ZigZagLine, EqualPointsGiveNothing) {
    EXPECT_TRUE(WaveLine.LinePoints({5, 7}, {5, 7}).empty());
    QImage img(20, 20, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        TPainterCanvas c(&img);
        WaveLine.Draw(c, {10, 10}, {10, 10});
    }
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(img.pixel(x, y), qRgb(255, 255, 255));
}

TEST(ZigZagLine, ShorterThanOnePeriod) {
    // start point, the atom points within 15 units, then the end interpolated between (11, 5) and (21, 0)
    EXPECT_EQ(ZigZagLine.LinePoints({100, 200}, {115, 200}),
              (Pts{{100, 200}, {110, 195}, {111, 205}, {115, 203}}));
    EXPECT_EQ(ZigZagLine.LinePoints({0, 0}, {5, 0}), (Pts{{0, 0}, {5, -2}})); // -2.5 to even
}

TEST(ZigZagLine, WholePeriodsAndTheRest) {
    // horizontal to the right: no turn; two whole periods, points shared between them once
    const Pts p = ZigZagLine.LinePoints({0, 0}, {42, 0});
    EXPECT_EQ(p, (Pts{{0, 0}, {10, -5}, {11, 5}, {21, 0}, {31, -5}, {32, 5}, {42, 0}}));
    // a rest after the whole periods: atom points while they fit, then the cut
    const Pts q = ZigZagLine.LinePoints({0, 0}, {52, 0});
    EXPECT_EQ(q.size(), 8u);
    EXPECT_EQ(q.back(), (TPoint{52, -5})); // 52 is itself a pattern point: no end point added
    const Pts e = ZigZagLine.LinePoints({0, 0}, {47, 0});
    EXPECT_EQ(e.size(), 8u);
    EXPECT_EQ(e.back(), (TPoint{47, -2})); // between (42, 0) and (52, -5): -2.5 to even
    const Pts r = WaveLine.LinePoints({0, 0}, {100, 0});
    EXPECT_EQ(r.size(), 17u + 16u + 8u);
    EXPECT_EQ(r.back(), (TPoint{100, 0}));
}

TEST(ZigZagLine, WaveStraightDown) {
    const Pts p = WaveLine.LinePoints({0, 0}, {0, 100});
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(p.front(), (TPoint{0, 0}));
    EXPECT_EQ(p[4], (TPoint{-10, 10})); // the first crest
    EXPECT_EQ(p.back(), (TPoint{0, 100}));
    int minX = 0, maxX = 0, lastY = -1;
    for (TPoint q : p) {
        minX = std::min(minX, q.X);
        maxX = std::max(maxX, q.X);
        EXPECT_GE(q.Y, lastY);
        lastY = q.Y;
    }
    EXPECT_EQ(minX, -10);
    EXPECT_EQ(maxX, 10);
}

TEST(ZigZagLine, EveryDirectionIsCutAtTheEndPointsDistance) {
    const TPoint from{500, 500};
    const TPoint ends[] = {{600, 500}, {400, 500}, {500, 380}, {500, 620}, {590, 590},
                           {413, 577}, {420, 430}, {637, 451}, {503, 700}, {501, 500}};
    for (TPoint to : ends) {
        for (const TTVZickZackLinie* line : {&WaveLine, &ZigZagLine}) {
            const Pts p = line->LinePoints(from, to);
            ASSERT_GE(p.size(), 2u);
            EXPECT_EQ(p.front(), from);
            // the last point lies across from the end point, the pattern's own offset beside it
            const double dx = to.X - from.X, dy = to.Y - from.Y, L = std::hypot(dx, dy);
            const double along = ((p.back().X - from.X) * dx + (p.back().Y - from.Y) * dy) / L;
            EXPECT_NEAR(along, L, 1.0) << to.X << "," << to.Y;
            const double amplitude = line == &WaveLine ? 10 : 5;
            for (TPoint q : p)
                EXPECT_LE(distanceToLine(q, from, to), amplitude + 1);
        }
    }
    // upwards: the pattern turned so that its positive y points to the right of the way
    EXPECT_EQ(WaveLine.LinePoints({0, 0}, {0, -40})[4], (TPoint{10, -10}));
    // to the left: turned half round
    EXPECT_EQ(WaveLine.LinePoints({0, 0}, {-40, 0})[4], (TPoint{-10, -10}));
}

TEST(ZigZagLine, PatternWithoutPeriodDrawsAStraightLine) {
    const TTVZickZackLinie dot{{0, 0}};
    EXPECT_EQ(dot.LinePoints({1, 2}, {30, 40}), (Pts{{1, 2}, {30, 40}}));
    const TTVZickZackLinie none{TTVPointArray{}};
    EXPECT_EQ(none.LinePoints({1, 2}, {30, 40}), (Pts{{1, 2}, {30, 40}}));
    EXPECT_TRUE(none.LinePoints({1, 2}, {1, 2}).empty());
}

TEST(ZigZagLine, GetYValueOfTheStraightLine) {
    EXPECT_DOUBLE_EQ(WaveLine.GetYValue({11, 5}, {21, 0}, 15), 3.0);
    EXPECT_DOUBLE_EQ(WaveLine.GetYValue({0, 10}, {10, 30}, -5), 0.0);
}

TEST(ZigZagLine, DrawnOnPaper) {
    QImage img(460, 160, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        TPainterCanvas c(&img);
        c.Pen().Width = 1;
        WaveLine.Draw(c, {20, 50}, {420, 50});
        ZigZagLine.Draw(c, {20, 120}, {420, 120});
        WaveLine.Draw(c, {440, 10}, {440, 150});
    }
    test::SavePicture(img, "zigzag_lines");
    auto dark = [&](int x, int y) { return qGray(img.pixel(x, y)) < 128; };
    // the wave: crest 10 below the axis at 10 units, trough 10 above at 30, crossing it at 20
    EXPECT_TRUE(dark(30, 60));
    EXPECT_TRUE(dark(50, 40));
    EXPECT_FALSE(dark(30, 50));
    EXPECT_FALSE(dark(30, 40));
    EXPECT_TRUE(dark(40, 50) || dark(40, 49) || dark(40, 51));
    // the zigzag: up 5 at 10, down 5 at 11 units of each period
    EXPECT_TRUE(dark(30, 115));
    EXPECT_TRUE(dark(31, 125) || dark(31, 124));
    EXPECT_FALSE(dark(25, 120));
    // the vertical wave swings left first
    EXPECT_TRUE(dark(430, 20));
    EXPECT_FALSE(dark(450, 20));
}

TEST(ZigZagLine, ALineFarLongerThanTheCanvasLaysOutOnlyWhatShows) {
    // a wave from a damaged depth reaching to the end of the range once built billions of points
    auto draw = [](TPoint P2) {
        QImage img(200, 200, QImage::Format_RGB32);
        img.fill(Qt::white);
        TPainterCanvas c(&img);
        WaveLine.Draw(c, {100, 20}, P2);
        return img;
    };
    EXPECT_EQ(draw({100, std::numeric_limits<int32_t>::max()}), draw({100, 20 + 40 * 1000}));
    EXPECT_EQ(draw({std::numeric_limits<int32_t>::min(), 20}), draw({100 - 40 * 1000, 20}));
    // the part From..To: whole periods around it, and the cut end only when it lies there
    const TTVPointArray all = WaveLine.LinePoints({0, 0}, {4000, 0});
    const TTVPointArray part = WaveLine.LinePoints({0, 0}, {4000, 0}, 1000, 1100);
    ASSERT_FALSE(part.empty());
    EXPECT_LE(part.front().X, 1000);
    EXPECT_GE(part.back().X, 1100);
    EXPECT_LT(part.size(), all.size() / 10);
    for (const TPoint& p : part) EXPECT_NE(std::find(all.begin(), all.end(), p), all.end()) << p.X;
    EXPECT_EQ(WaveLine.LinePoints({0, 0}, {4000, 0}, 3990, HUGE_VAL).back(), all.back());
}

TEST(ZigZagLine, AScreenWaveFarLongerThanTheTargetDrawsOnlyWhatShows) {
    // the count of waves in floats stalled once the length passed what a float steps through
    auto draw = [](float Y2) {
        QImage img(200, 200, QImage::Format_RGB32);
        img.fill(Qt::white);
        TDirect2DCanvas c(&img, 1.0f);
        c.BeginDraw();
        DrawZigZagLine(c, {100, 20}, {100, Y2}, 4, 8);
        c.EndDraw();
        return img;
    };
    EXPECT_EQ(draw(3e9f), draw(20 + 8 * 100));
}

TEST(ZigZagLine, CadPolylineReadBack) {
    IAcadApplication app;
    app.AddDocument();
    // a fractured zone's edge 2 m long at 1:100, straight down; CAD y points up
    Pts pts = ZigZagLine.LinePoints({0, 0}, {0, 200});
    for (TPoint& p : pts)
        p.Y = -p.Y;
    AcadAddPolyline(pts, clBlack, app, 2);
    QTemporaryDir dir;
    const QString file = dir.filePath("zigzag.dxf");
    app.ActiveDocument().SaveAs(file, acSaveTypeDXF);
    const QJsonObject dxf = test::ReadDxfWithEzdxf(file);
    EXPECT_EQ(test::EntityKinds(dxf), "LWPOLYLINE");
    const QJsonArray v = test::FirstOfType(dxf, "LWPOLYLINE")["points"].toArray();
    ASSERT_EQ(v.size(), static_cast<qsizetype>(pts.size()));
    EXPECT_EQ(test::XY(v.first()), std::make_pair(0.0, 0.0));
    EXPECT_EQ(test::XY(v.last()), std::make_pair(-5.0, -200.0)); // cut at (200, 5) of the pattern
    EXPECT_EQ(test::XY(v[1]), std::make_pair(5.0, -10.0));       // (10, -5) turned down
    double minX = 0, maxX = 0;
    for (const QJsonValue& p : v) {
        minX = std::min(minX, test::XY(p).first);
        maxX = std::max(maxX, test::XY(p).first);
    }
    EXPECT_EQ(minX, -5);
    EXPECT_EQ(maxX, 5);
}

} // namespace
} // namespace kv
