// The chart's mouse handling on a paint box where one pixel is one logical unit: the plot runs from
// 100 to 900 in both directions and both axes from 0 to 10, so a value v lies at pixel 100 + 80 v.

#include "core/chart/chart.h"
#include "platform/gdi/painter_canvas.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cmath>

namespace kv {
namespace {

class ChartMouse : public ::testing::Test {
protected:
    void SetUp() override {
        Img = QImage(1000, 1000, QImage::Format_ARGB32);
        Img.setDotsPerMeterX(10000); // 10 pixels a mm: one pixel a logical unit at zoom 100
        Img.setDotsPerMeterY(10000);
        for (TTVAxis* a : {static_cast<TTVAxis*>(C.TopAxis()), static_cast<TTVAxis*>(C.LeftAxis()),
                           static_cast<TTVAxis*>(C.BottomAxis())}) {
            a->SetMin(0);
            a->SetMax(10);
        }
        C.OnInvalidate = [this] { ++Invalidated; };
        C.OnScreenCursor = [this](TChartCursor Cur) { Cursor = Cur; };
    }
    static int px(double V) { return static_cast<int>(std::lround(100 + 80 * V)); }
    void down(TMouseButton B, int X, int Y) {
        TPainterCanvas c(&Img);
        C.ChartMouseDown(&c, B, X, Y);
    }
    void move(int X, int Y) {
        TPainterCanvas c(&Img);
        C.ChartMouseMove(&c, X, Y);
    }
    void up(TMouseButton B, int X, int Y) {
        TPainterCanvas c(&Img);
        C.ChartMouseUp(&c, B, X, Y);
    }
    bool near(int X, int Y, const TTVLine* L) {
        TPainterCanvas c(&Img);
        return C.IsNearLine(&c, X, Y, L);
    }

    QImage Img;
    TTVChart C;
    int Invalidated = 0;
    TChartCursor Cursor = ccDefault;
};

TEST(ChartLine, EndsOnTheValueRectangle) {
    TTVHorzAxis x;
    TTVVertAxis y;
    x.SetMin(0);
    x.SetMax(10);
    y.SetMin(2);
    y.SetMax(10);
    TTVLine l;
    l.SetXAxis(&x);
    l.SetYAxis(&y);
    TDblPoint p;
    ASSERT_TRUE(l.GetLeft(p));
    EXPECT_EQ(p, (TDblPoint{2, 2}));
    ASSERT_TRUE(l.GetRight(p));
    EXPECT_EQ(p, (TDblPoint{10, 10}));
    l.SetB(20); // above the rectangle
    EXPECT_FALSE(l.GetLeft(p));
    EXPECT_FALSE(l.GetRight(p));
    l.SetA(0);
    l.SetB(1); // flat below it
    EXPECT_FALSE(l.GetLeft(p));
    TTVLine noAxes;
    EXPECT_FALSE(noAxes.GetLeft(p));
}

TEST_F(ChartMouse, HitTestReachesHalfAMillimetre) {
    TTVLine& l = *C.FitLine();
    l.SetA(0);
    l.SetB(5); // y = 5 across: pixel row 500
    EXPECT_FALSE(near(500, 500, &l)) << "an invisible line is never hit";
    l.SetVisible(true);
    EXPECT_TRUE(near(500, 504, &l));
    EXPECT_FALSE(near(500, 506, &l));
    EXPECT_FALSE(near(500, 500, nullptr));
}

TEST_F(ChartMouse, DraggingMovesTheFitLineParallel) {
    TTVLine& l = *C.FitLine();
    l.SetVisible(true);
    l.SetA(0.5);
    l.SetB(2); // through (4, 4)
    move(px(4), px(4));
    EXPECT_EQ(Cursor, ccDrag) << "hovering the line shows the drag cursor";
    move(px(1), px(8));
    EXPECT_EQ(Cursor, ccDefault);

    down(mbLeft, px(4), px(4));
    EXPECT_TRUE(l.Dragging());
    EXPECT_FALSE(l.Rotating());
    move(px(4), px(5));
    move(px(4), px(6));
    EXPECT_DOUBLE_EQ(l.A(), 0.5);
    EXPECT_NEAR(l.B(), 4, 1e-9);
    EXPECT_GE(Invalidated, 2);
    up(mbLeft, px(4), px(6));
    EXPECT_FALSE(l.Dragging());
    EXPECT_EQ(Cursor, ccDefault);

    // a press away from the line grabs nothing, and the release still repaints
    const int before = Invalidated;
    down(mbLeft, px(9), px(1));
    EXPECT_FALSE(l.Dragging());
    up(mbLeft, px(9), px(1));
    EXPECT_EQ(Invalidated, before + 1);
}

TEST_F(ChartMouse, RotatingTurnsAboutTheLeftEnd) {
    TTVLine& l = *C.FitLine();
    l.SetVisible(true);
    l.SetA(0);
    l.SetB(5);
    down(mbMiddle, px(5), px(5));
    EXPECT_TRUE(l.Rotating());
    EXPECT_EQ(Cursor, ccRotate);
    move(px(5), px(7.5)); // from the pivot (0, 5): half as steep down as across
    EXPECT_NEAR(l.A(), 0.5, 0.02);
    EXPECT_NEAR(l.LineValue(0), 5, 0.05) << "the left end stays";
    up(mbMiddle, px(5), px(7.5));

    // a slope the line refuses keeps the slope; the intercept follows the pivot
    l.SetLineSlope(lsNegative);
    l.SetA(-0.1);
    l.SetB(5);
    down(mbMiddle, px(5), px(4.5));
    move(px(5), px(8));
    EXPECT_DOUBLE_EQ(l.A(), -0.1);
    EXPECT_NEAR(l.LineValue(0), 5, 1e-9);
}

TEST_F(ChartMouse, VerticalLineFollowsTheMouse) {
    TVerticalLine& v = *C.VertLine();
    v.SetVisible(true);
    v.SetXValue(5);
    v.SetOnGetYMin([] { return 2.0; });
    v.SetOnGetYMax([] { return 8.0; });
    down(mbLeft, px(5), px(5));
    ASSERT_TRUE(v.Dragging());
    move(px(7), px(5));
    EXPECT_NEAR(v.XValue(), 7, 1e-9);
    up(mbLeft, px(7), px(5));
    EXPECT_FALSE(v.Dragging());
}

TEST_F(ChartMouse, ZoomRectangleAndItsUndo) {
    C.SetState(csZooming);
    down(mbLeft, px(1), px(2));
    EXPECT_TRUE(C.Zooming);
    move(px(4), px(6));
    EXPECT_EQ(C.ZoomDestScreen, (TPoint{px(4), px(6)}));
    up(mbLeft, px(4), px(6));
    EXPECT_FALSE(C.Zooming);
    EXPECT_EQ(C.ZoomDestScreen, (TPoint{0, 0}));
    EXPECT_NEAR(C.TopAxis()->Min(), 1, 1e-9);
    EXPECT_NEAR(C.TopAxis()->Max(), 4, 1e-9);
    EXPECT_NEAR(C.LeftAxis()->Min(), 2, 1e-9);
    EXPECT_NEAR(C.LeftAxis()->Max(), 6, 1e-9);
    EXPECT_TRUE(C.TopAxis()->MinAuto()) << "the automatic flags stay";

    // a click without movement changes nothing
    down(mbLeft, px(5), px(5));
    up(mbLeft, px(5), px(5));
    EXPECT_NEAR(C.TopAxis()->Max(), 4, 1e-9);

    // drawn to the upper left: the ranges saved when zooming began
    down(mbLeft, px(8), px(8));
    up(mbLeft, px(2), px(2));
    EXPECT_EQ(C.TopAxis()->Min(), 0);
    EXPECT_EQ(C.TopAxis()->Max(), 10);
    EXPECT_EQ(C.LeftAxis()->Max(), 10);

    // another button does not zoom
    down(mbRight, px(1), px(1));
    EXPECT_FALSE(C.Zooming);
}

TEST_F(ChartMouse, PanningKeepsTheGrabbedValueUnderTheMouse) {
    C.SetState(csPanning);
    down(mbLeft, px(5), px(5));
    ASSERT_TRUE(C.Panning);
    move(px(6), px(5));
    EXPECT_NEAR(C.TopAxis()->Min(), -1, 1e-9);
    EXPECT_NEAR(C.TopAxis()->Max(), 9, 1e-9);
    EXPECT_NEAR(C.BottomAxis()->Min(), -1, 1e-9);
    move(px(5), px(5));
    EXPECT_NEAR(C.TopAxis()->Min(), 0, 1e-9);
    EXPECT_NEAR(C.LeftAxis()->Min(), 0, 1e-9);
    up(mbLeft, px(5), px(5));
    EXPECT_FALSE(C.Panning);
    move(px(8), px(8));
    EXPECT_NEAR(C.TopAxis()->Min(), 0, 1e-9) << "no pan after the release";

    // on a logarithmic axis the bounds are multiplied
    C.TopAxis()->SetLog(true);
    C.TopAxis()->SetMin(1);
    C.TopAxis()->SetMax(100);
    down(mbLeft, px(5), px(5)); // 10
    move(px(1), px(5));         // the value 10 now under the fifth of the width
    EXPECT_GT(C.TopAxis()->Min(), 1);
    EXPECT_NEAR(C.TopAxis()->Max() / C.TopAxis()->Min(), 100, 1e-6);
    up(mbLeft, px(1), px(5));
}

TEST_F(ChartMouse, DegenerateRangesStayFinite) {
    // empty and reversed ranges, a logarithmic axis from 0
    C.TopAxis()->SetMin(3);
    C.TopAxis()->SetMax(3);
    C.LeftAxis()->SetMin(5);
    C.LeftAxis()->SetMax(1);
    TTVLine& l = *C.FitLine();
    l.SetVisible(true);
    l.SetA(0);
    l.SetB(3);
    for (TChartState s : {csStandard, csZooming, csPanning}) {
        C.SetState(s);
        for (int pass = 0; pass < 2; ++pass) {
            down(pass ? mbMiddle : mbLeft, 500, 500);
            move(600, 650);
            up(pass ? mbMiddle : mbLeft, 700, 800);
        }
    }
    C.TopAxis()->SetLog(true);
    C.TopAxis()->SetMin(0);
    C.SetState(csPanning);
    down(mbLeft, 500, 500);
    move(300, 300);
    up(mbLeft, 300, 300);
    for (const TTVAxis* a : {static_cast<const TTVAxis*>(C.TopAxis()), static_cast<const TTVAxis*>(C.LeftAxis())}) {
        EXPECT_TRUE(std::isfinite(a->Min()));
        EXPECT_TRUE(std::isfinite(a->Max()));
    }
    EXPECT_TRUE(std::isfinite(l.A()));
    EXPECT_TRUE(std::isfinite(l.B()));
}

} // namespace
} // namespace kv
