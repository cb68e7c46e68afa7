// The chart on the screen, driven with the mouse: a fit line dragged and rotated, the vertical line
// moved, a zoom rectangle drawn and undone, the axes panned, and the cursors on the way.

#include "gui/chart/chart_widget.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

using namespace kv;
using namespace kv::gui;

namespace {

// Puts a 500 x 500 widget on the screen with all three axes running from 0 to 10, so that the
// tests can state mouse positions as chart values.
struct ShownChart {
    ShownChart() {
        W.resize(500, 500);
        TTVChart& c = *W.Chart();
        c.SetChartWidthAuto(true);
        c.SetChartHeightAuto(true);
        // The casts give the braced list one element type, which the loop needs to deduce it.
        for (TTVAxis* a : {static_cast<TTVAxis*>(c.TopAxis()), static_cast<TTVAxis*>(c.LeftAxis()),
                           static_cast<TTVAxis*>(c.BottomAxis())}) {
            a->SetMin(0);
            a->SetMax(10);
        }
        W.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&W));
        W.Grab(); // the page takes the widget's size
    }
    // Maps with the axes as they stand at the call: after a zoom or a pan the same values give
    // another pixel.
    QPoint at(double X, double Y) { return W.ValueToPixel(X, Y); }
    TChartWidget W;
};

TEST(ChartWidget, DragsAndRotatesTheFitLine) {
    ShownChart s;
    TTVLine& l = *s.W.Chart()->FitLine();
    l.SetVisible(true);
    l.SetA(0);
    l.SetB(4);
    // No button is held here, so this move tests the hover cursor alone.
    QTest::mouseMove(&s.W, s.at(5, 4));
    EXPECT_EQ(s.W.cursor().shape(), Qt::DragMoveCursor) << "the drag cursor over the line";
    QTest::mousePress(&s.W, Qt::LeftButton, {}, s.at(5, 4));
    EXPECT_TRUE(l.Dragging());
    QTest::mouseMove(&s.W, s.at(5, 5));
    QTest::mouseMove(&s.W, s.at(5, 6));
    QTest::mouseRelease(&s.W, Qt::LeftButton, {}, s.at(5, 6));
    EXPECT_FALSE(l.Dragging());
    // The pointer went from 4 to 6, so B follows by 2. The tolerance covers whole-pixel mouse
    // positions: 10 units on at most 500 pixels make one pixel worth 0.02 or more.
    EXPECT_NEAR(l.B(), 6, 0.1);
    EXPECT_EQ(l.A(), 0);
    EXPECT_NE(s.W.cursor().shape(), Qt::DragMoveCursor);

    // the middle button turns it about its left end, with the rotate cursor
    QTest::mousePress(&s.W, Qt::MiddleButton, {}, s.at(5, 6));
    EXPECT_TRUE(l.Rotating());
    EXPECT_EQ(s.W.cursor().shape(), Qt::BitmapCursor);
    QTest::mouseMove(&s.W, s.at(5, 8));
    QTest::mouseRelease(&s.W, Qt::MiddleButton, {}, s.at(5, 8));
    // The left end stays at 6 while the line follows the pointer to (5, 8), so the slope is (8 -
    // 6) / 5 = 0.4.
    EXPECT_NEAR(l.A(), 0.4, 0.05);
    EXPECT_NEAR(l.LineValue(0), 6, 0.1);

    // the line is drawn where it now stands
    const QImage img = s.W.Grab();
    const QPoint mid = s.at(5, l.LineValue(5));
    // The line stands near 0.4 * 5 + 6 = 8 here. Two pixels either way allow for rounding.
    bool dark = false;
    for (int dy = -2; dy <= 2; ++dy)
        dark = dark || qGray(img.pixel(mid.x(), mid.y() + dy)) < 100;
    EXPECT_TRUE(dark);
}

TEST(ChartWidget, MovesTheVerticalLine) {
    ShownChart s;
    TVerticalLine& v = *s.W.Chart()->VertLine();
    v.SetVisible(true);
    v.SetXValue(3);
    // The two callbacks give the line its vertical extent, and the press at 5 falls inside it.
    v.SetOnGetYMin([] { return 0.0; });
    v.SetOnGetYMax([] { return 10.0; });
    QTest::mousePress(&s.W, Qt::LeftButton, {}, s.at(3, 5));
    QTest::mouseMove(&s.W, s.at(7, 5));
    QTest::mouseRelease(&s.W, Qt::LeftButton, {}, s.at(7, 5));
    EXPECT_NEAR(v.XValue(), 7, 0.1);
}

TEST(ChartWidget, ZoomRectangleShownThenUndone) {
    ShownChart s;
    TTVChart& c = *s.W.Chart();
    c.SetState(csZooming);
    QTest::mousePress(&s.W, Qt::LeftButton, {}, s.at(2, 2));
    QTest::mouseMove(&s.W, s.at(6, 5));
    // the rectangle is shown while it is drawn
    const QImage img = s.W.Grab();
    // Left axis values grow downwards, so 2 is the upper end of the edge and 5 the lower.
    const QPoint top = s.at(6, 2), bottom = s.at(6, 5);

    int dark = 0;
    // Three pixels are left out at both ends to keep the horizontal edges from counting. The edge
    // is dotted, so a quarter of dark pixels is enough.
    for (int y = top.y() + 3; y < bottom.y() - 3; ++y)
        if (qGray(img.pixel(top.x(), y)) < 128) ++dark;
    EXPECT_GT(dark, (bottom.y() - top.y()) / 4) << "the dotted right edge";
    QTest::mouseRelease(&s.W, Qt::LeftButton, {}, s.at(6, 5));
    EXPECT_NEAR(c.TopAxis()->Min(), 2, 0.1);
    EXPECT_NEAR(c.TopAxis()->Max(), 6, 0.1);
    EXPECT_NEAR(c.LeftAxis()->Max(), 5, 0.1);
    // Dragging up and to the left undoes the zoom. The bounds come back exactly, hence no
    // tolerance.
    QTest::mousePress(&s.W, Qt::LeftButton, {}, s.at(5, 4));
    QTest::mouseRelease(&s.W, Qt::LeftButton, {}, s.at(3, 3));
    EXPECT_EQ(c.TopAxis()->Min(), 0);
    EXPECT_EQ(c.TopAxis()->Max(), 10);
}

TEST(ChartWidget, PansTheAxes) {
    ShownChart s;
    TTVChart& c = *s.W.Chart();
    c.SetState(csPanning);
    // Both points are taken before the press, because panning shifts the mapping that at() uses.
    const QPoint from = s.at(5, 5), to = s.at(6, 7);
    QTest::mousePress(&s.W, Qt::LeftButton, {}, from);
    QTest::mouseMove(&s.W, to);
    QTest::mouseRelease(&s.W, Qt::LeftButton, {}, to);
    // The content follows the pointer by +1 and +2, so the minima drop from 0 to -1 and -2.
    EXPECT_NEAR(c.TopAxis()->Min(), -1, 0.1);
    EXPECT_NEAR(c.LeftAxis()->Min(), -2, 0.1);
}

} // namespace
