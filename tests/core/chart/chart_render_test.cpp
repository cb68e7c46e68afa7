// Charts drawn on paper and on the screen into pictures. Set KV_SAVE_PICTURES to a folder to look at
// them (chart_paper_series.png, chart_paper_edges.png, chart_screen_series.png).

#include "core/chart/chart.h"
#include "core/chart/chart_d2.h"
#include "core/chart/chart_tools.h"

#include "core/foundation/d2d_tools.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/painter_canvas.h"
#include "platform/rtl/arith.h"
#include "support/pdf_words.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPageSize>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cmath>
#include <functional>

namespace kv {
namespace {

constexpr TColor clDarkGreen = 0x006000;
constexpr TColor clMagenta = 0xFF00FF;
// The lowest byte of a TColor is red, so this is red F0, green D0, blue 80.
constexpr TColor clSand = 0x80D0F0;

// Swaps the byte order: TColor keeps red lowest and blue highest, QRgb the other way round. The
// result is opaque, as qRgb sets alpha to 255.
QRgb Rgb(TColor C) {
    return qRgb(C & 0xff, (C >> 8) & 0xff, (C >> 16) & 0xff);
}

/// Whether a pixel within Radius of P matches the test.
bool Near(const QImage& Img, QPoint P, int Radius, const std::function<bool(QRgb)>& Test) {
    // Scans a square of 2 * Radius + 1 pixels a side, so Radius 0 looks at P alone. Pixels outside
    // the image are skipped, and a point wholly outside gives false.
    for (int y = P.y() - Radius; y <= P.y() + Radius; ++y)
        for (int x = P.x() - Radius; x <= P.x() + Radius; ++x)
            if (Img.rect().contains(x, y) && Test(Img.pixel(x, y))) return true;
    return false;
}

// For paper pictures, where lines and fills keep their pure colour. The converted colour is
// captured by value, since the returned function outlives this call.
std::function<bool(QRgb)> Exactly(TColor C) {
    return [c = Rgb(C)](QRgb p) { return p == c; };
}

/// Close to the colour (antialiased screen drawing).
std::function<bool(QRgb)> Like(TColor C) {
    // Each channel may be off by up to 59; alpha is not compared.
    const QRgb c = Rgb(C);
    return [c](QRgb p) {
        return std::abs(qRed(p) - qRed(c)) < 60 && std::abs(qGreen(p) - qGreen(c)) < 60 &&
               std::abs(qBlue(p) - qBlue(c)) < 60;
    };
}

/// A depth diagram as the log shows it: values along the top, depth down the left.
void SetupDepthChart(TTVChart& c, const TMtx& Data) {
    // Sizes are in tenths of a millimetre: 100 by 150 mm, with 20 mm at the left and top for
    // labels and captions. The margins leave 1000 - 200 - 60 = 740 units for the plot's width,
    // which the screen test's pixel rectangles rely on.
    c.SetChartWidth(1000);
    c.SetChartHeight(1500);
    c.SetMarginLeft(200);
    c.SetMarginTop(200);
    c.SetMarginRight(60);
    c.SetMarginBottom(60);
    c.BottomAxis()->SetVisible(false);
    TTVHorzAxis& top = *c.TopAxis();
    top.SetCaption("Spitzendruck [MPa]");
    top.SetMainGrid(true);
    double lo, hi;
    // The value axis is fitted to column 1. The soundings reach 30, which is already a nice
    // number, so the axis runs 0..30 and its five segments put grid lines on multiples of 6.
    Data.ColumnRange(1, lo, hi);
    top.SetMin(0);
    top.SetMax(NiceCeil({1, 2, 3, 5, 7}, hi));
    TTVVertAxis& left = *c.LeftAxis();
    left.SetCaption("Tiefe [m]");
    left.SetMin(0);
    left.SetMax(10);
    left.SetLabelFormat("0.0");
    left.SetMainGrid(true);
}

// Ten rows at depths 0.5 to 9.5, inside the 0..10 of the depth axis. Tests below rely on single
// rows, such as row 5 with the value 25 or row 4 with 18, so changing a number here means checking
// them too.
TMtx Soundings() {
    const double v[] = {3, 8, 12, 7, 18, 25, 14, 9, 20, 30};
    TMtx m(10, 2);
    for (int r = 0; r < 10; ++r) {
        m(r, 0) = 0.5 + r; // depth
        m(r, 1) = v[r];    // value
    }
    return m;
}

// What differs between the three drawn series. A MarkerSize of 0 also switches the markers off, as
// the callers pass MarkerSize > 0 for that argument.
struct TSeries {
    TDataLineStyle Style;
    bool Fill;
    int MarkerSize;
    TColor LineColor;
};

// The order is relied on: the tests read points[0] as the line, points[1] as the spline and
// points[2] as the histogram.
const TSeries Series[] = {
    {dlLine, true, 12, clBlue},
    {dlSpline, false, 0, clDarkGreen},
    {dlHistogram, false, 0, clMagenta},
};

// Draws the three series side by side, each in a strip 400 pixels wide. While a strip's mapping is
// in force, the expected pixels are worked out from the chart's own GetScreenPoint; the colours
// there are looked at once the canvas is gone.
TEST(ChartRender, SeriesOnPaper) {
    const TMtx data = Soundings();
    // The drawing call takes a pointer to the matrix, so a copy is kept to show that it leaves the
    // values and their order alone.
    const TMtx before = data;
    QImage img = test::BlankImage(1200, 600);
    std::vector<std::vector<QPoint>> points(3); // device points of the rows
    std::vector<std::vector<QPoint>> mids(3);   // device points between rows (line or curve)
    std::vector<QPoint> insideBar;              // inside a histogram bar
    {
        TPainterCanvas cv(&img);
        for (int i = 0; i < 3; ++i) {
            TTVChart c;
            SetupDepthChart(c, data);
            c.SetupPrintMapping(&cv);
            // Shifts the strip by i * 400 pixels. It is set after the print mapping so that both
            // the drawing and LPtoDP below work with this origin.
            cv.SetViewportOrgEx(i * 400, 10);
            c.Draw(&cv);
            const TSeries& s = Series[i];
            // depth in column 0, value in column 1: the columns are chosen, the data stay as they are
            c.DrawDataVert(&cv, &data, 1, 0, 0, data.Rows() - 1, c.TopAxis(), c.LeftAxis(), s.MarkerSize > 0,
                           s.Style, 5, msCircle, s.MarkerSize, clRed, s.LineColor, s.Fill, clSand);
            std::vector<TDblPoint> logical;
            for (int r = 0; r < data.Rows(); ++r) {
                const TPoint p = c.GetScreenPoint(data(r, 1), data(r, 0), c.TopAxis(), c.LeftAxis());
                logical.push_back({double(p.X), double(p.Y)});
                // Has to be converted inside the loop, as the next strip moves the origin and the
                // same logical point would then give another pixel.
                const TPoint d = cv.LPtoDP(p);
                points[i].push_back(QPoint(d.X, d.Y));
            }
            if (s.Style == dlSpline) {
                // Between rows the spline leaves the straight connection, so midpoints would miss
                // it. The same curve is computed again from the logical points and every seventh
                // point of it is sampled, leaving out the two ends.
                const auto curve = TTVChart::SplineCurve(logical);
                for (size_t k = 1; k + 1 < curve.size(); k += 7) {
                    const TPoint d = cv.LPtoDP(TPoint{Round32(curve[k].x), Round32(curve[k].y)});
                    mids[i].push_back(QPoint(d.X, d.Y));
                }
            } else {
                for (size_t k = 0; k + 1 < logical.size(); ++k) {
                    const TPoint d = cv.LPtoDP(TPoint{Round32((logical[k].x + logical[k + 1].x) / 2),
                                                      Round32((logical[k].y + logical[k + 1].y) / 2)});
                    mids[i].push_back(QPoint(d.X, d.Y));
                }
            }
            if (s.Style == dlHistogram) {
                // the bar of row 5 (value 25): halfway between the left edge and its value
                const TPoint b = c.GetScreenPoint(12.5, data(5, 0), c.TopAxis(), c.LeftAxis());
                const TPoint d = cv.LPtoDP(b);
                insideBar.push_back(QPoint(d.X, d.Y));
            }
        }
    }
    test::SavePicture(img, "chart_paper_series");
    EXPECT_TRUE(data == before);

    // line: markers on the rows, the line between them, the area left of it filled
    for (const QPoint& p : points[0])
        EXPECT_TRUE(Near(img, p, 1, Exactly(clRed))) << p.x() << "," << p.y();
    // Two pixels of reach absorb the rounding, once to logical units and once more to device
    // pixels.
    for (const QPoint& p : mids[0])
        EXPECT_TRUE(Near(img, p, 2, Exactly(clBlue))) << p.x() << "," << p.y();
    // 20 pixels left of row 5 at its own height: clear of the marker, which is 12 units or about 5
    // pixels wide, and inside the area between the plot's left edge and the line. Radius 0 demands
    // the fill colour on that very pixel.
    EXPECT_TRUE(Near(img, QPoint(points[0][5].x() - 20, points[0][5].y()), 0, Exactly(clSand)));
    // spline: through every row and along the curve between them
    for (const QPoint& p : points[1])
        EXPECT_TRUE(Near(img, p, 2, Exactly(clDarkGreen))) << p.x() << "," << p.y();
    for (const QPoint& p : mids[1])
        EXPECT_TRUE(Near(img, p, 2, Exactly(clDarkGreen))) << p.x() << "," << p.y();
    // histogram without fill: the bars are outlined, their inside stays white
    for (const QPoint& p : points[2])
        EXPECT_TRUE(Near(img, p, 2, Exactly(clMagenta))) << p.x() << "," << p.y();
    // The next line reads element 0, so the test has to stop here if no histogram was drawn.
    ASSERT_EQ(insideBar.size(), 1u);
    // A fill colour was passed for this series too; with Fill false it must not show.
    EXPECT_EQ(img.pixel(insideBar[0]), qRgb(255, 255, 255));
    // frame and axes: black pixels on the plot's top-left corner
    EXPECT_TRUE(Near(img, QPoint(points[0][0].x(), 10 + 76), 80, Exactly(clBlack)));
}

// Three strips again, but with data and ranges that break simple arithmetic. Strips two and three
// check a single pixel spot each; for the remaining calls it is enough that they return.
TEST(ChartRender, EdgeCasesOnPaper) {
    QImage img = test::BlankImage(1200, 600);
    bool hadOne = false;
    QPoint onePoint, logPoint, zeroRow;
    {
        TPainterCanvas cv(&img);
        // 1: a filled histogram
        TMtx data = Soundings();
        TTVChart a;
        SetupDepthChart(a, data);
        a.SetupPrintMapping(&cv);
        cv.SetViewportOrgEx(0, 10);
        a.Draw(&cv);
        a.DrawDataVert(&cv, &data, 1, 0, 0, 9, a.TopAxis(), a.LeftAxis(), false, dlHistogram, 3, msCircle, 0,
                       0, clMagenta, true, clSand);
        // 2: a logarithmic value axis with values of 0 and below, which are left out
        TMtx logData = Soundings();
        // Neither 0 nor -4 has a logarithm. The two rows stand on both sides of rows 4 and 5, so
        // the series is interrupted in its middle and not just at an end.
        logData(3, 1) = 0;
        logData(6, 1) = -4;
        TTVChart b;
        SetupDepthChart(b, logData);
        b.TopAxis()->SetMin(1);
        b.TopAxis()->SetMax(100);
        // Switched on after the bounds are positive. With the 0 from SetupDepthChart still in
        // place, SetLog would choose a lower bound of its own.
        b.TopAxis()->SetLog(true);
        b.TopAxis()->SetMinGrid(true);
        b.SetupPrintMapping(&cv);
        cv.SetViewportOrgEx(400, 10);
        b.Draw(&cv);
        for (TDataLineStyle st : {dlLine, dlHistogram, dlSpline})
            b.DrawDataVert(&cv, &logData, 1, 0, 0, 9, b.TopAxis(), b.LeftAxis(), true, st, 3, msTriangle, 10,
                           clRed, clBlue, true, clSand);
        // Drawn last and without fill, so that its red markers lie on top of the three filled
        // series when logPoint is looked at.
        b.DrawDataVert(&cv, &logData, 1, 0, 0, 9, b.TopAxis(), b.LeftAxis(), true, dlLine, 3, msTriangle, 10,
                       clRed, clBlue, false, clSand);
        // Row 4, value 18: the first row drawn after the one left out.
        const TPoint lp =
            cv.LPtoDP(b.GetScreenPoint(logData(4, 1), logData(4, 0), b.TopAxis(), b.LeftAxis()));
        logPoint = QPoint(lp.X, lp.Y);
        // 3: one row, no markers, on an axis whose range is empty (all values equal)
        TMtx one(1, 2);
        one(0, 0) = 4;
        one(0, 1) = 6;
        TTVChart c;
        SetupDepthChart(c, one);
        // Min equals Max, so the mapping has no width to divide by and must still give a usable
        // place for the value 6.
        c.TopAxis()->SetMin(6);
        c.TopAxis()->SetMax(6);
        c.SetupPrintMapping(&cv);
        cv.SetViewportOrgEx(800, 10);
        c.Draw(&cv);
        c.DrawDataVert(&cv, &one, 1, 0, 0, 0, c.TopAxis(), c.LeftAxis(), false, dlLine, 5, msCircle, 0, 0,
                       clDarkGreen, true, clSand);
        // A single row has no neighbour to join and markers are off, yet a dot in the line's
        // colour is expected here.
        const TPoint op = cv.LPtoDP(c.GetScreenPoint(6, 4, c.TopAxis(), c.LeftAxis()));
        onePoint = QPoint(op.X, op.Y);
        hadOne = true;
        // rows and columns outside the matrix draw nothing and read nothing
        c.DrawDataVert(&cv, &one, 1, 5, 0, 0, c.TopAxis(), c.LeftAxis(), true, dlLine, 5, msCircle, 5, 0, 0,
                       true, 0);
        // The row span -3..99 reaches past both ends of a matrix with one row.
        c.DrawDataVert(&cv, &one, 1, 0, -3, 99, c.TopAxis(), c.LeftAxis(), false, dlHistogram, 5, msCircle, 0,
                       0, clDarkGreen, true, clSand);
        // No rows at all, with the span 0..-1 that Rows() - 1 gives for an empty matrix.
        TMtx empty(0, 2);
        c.DrawDataVert(&cv, &empty, 1, 0, 0, -1, c.TopAxis(), c.LeftAxis(), true, dlLine, 5, msCircle, 5, 0,
                       0, true, 0);
        const TPoint zr = cv.LPtoDP(b.GetScreenPoint(1, logData(3, 0), b.TopAxis(), b.LeftAxis()));
        zeroRow = QPoint(zr.X + 3, zr.Y);
        (void)zeroRow;
    }
    test::SavePicture(img, "chart_paper_edges");
    ASSERT_TRUE(hadOne);
    EXPECT_TRUE(Near(img, onePoint, 1, Exactly(clDarkGreen)));
    EXPECT_TRUE(Near(img, logPoint, 1, Exactly(clRed)));
    // Counted in the first strip alone, since the second one is filled with the same colour.
    EXPECT_GT(test::CountColor(img, Rgb(clSand), QRect(0, 0, 400, 600)), 2000); // the filled histogram
}

// Here the values run upwards and x runs along the bottom axis, drawn with DrawData. Several lines
// share one plot, so each probe point is chosen where no other line or bar covers it.
TEST(ChartRender, XYChartWithSubDiagramAndLines) {
    TMtx m(8, 2);
    for (int r = 0; r < 8; ++r) {
        m(r, 0) = 1 + r;             // x
        // Repeats 2, 4.5, 7. Row 5 therefore stands at x = 6 with y = 2 + 2 * 2.5 = 7.
        m(r, 1) = 2 + (r % 3) * 2.5; // y
    }
    const TMtx before = m;
    QImage img = test::BlankImage(800, 420);
    QPoint histStart, histInside, lineOrigin, fitMid, vertLine, qPoint;
    {
        TPainterCanvas cv(&img);
        TTVChart c;
        c.SetChartWidth(2000);
        c.SetMarginLeft(150);
        c.SetMarginRight(150);
        // Adds the lower diagram, which has its own vertical axis but is drawn against the same
        // bottom axis.
        c.SetQDiagram(true);
        c.QAxis()->SetMin(0);
        c.QAxis()->SetMax(4);
        c.QAxis()->SetCaption("Q");
        c.LeftAxis()->SetInvert(true); // y upwards
        c.TopAxis()->SetShowLabels(false);
        c.BottomAxis()->SetCaption("Zeit [h]");
        c.FitLine()->SetVisible(true);
        c.FitLine()->SetColor(clDarkGreen);
        c.FitLine()->SetA(0.5);
        c.FitLine()->SetB(1);
        c.VertLine()->SetVisible(true);
        c.VertLine()->SetColor(clMagenta);
        c.VertLine()->SetXValue(9);
        c.VertLine()->SetOnGetYMax([] { return 10.0; });
        c.SetupPrintMapping(&cv);
        c.Draw(&cv);
        // a filled histogram from row 5 on (its first bar starts at x = 0), a line from the origin through
        // rows 0..4
        c.DrawData(&cv, &m, 0, 1, 5, 7, c.BottomAxis(), c.LeftAxis(), false, dlHistogram, 3, msCircle, 0, 0,
                   clMagenta, true, clSand, false);
        // The last argument makes the line start at the origin; it is false for the histogram
        // above.
        c.DrawData(&cv, &m, 0, 1, 0, 4, c.BottomAxis(), c.LeftAxis(), true, dlLine, 4, msRectangle, 10, clRed,
                   clBlue, false, 0, true);
        // a spline of points in the lower diagram
        c.DrawData(&cv, std::vector<TDblPoint>{{1, 0.5}, {3, 3}, {5, 1}, {7, 3.5}, {9, 2}}, c.BottomAxis(),
                   c.QAxis(), false, dlSpline, 4, msCircle, 0, 0, clDarkGreen);
        // The line y = -0.5 x + 9. It meets the fit line at x = 8, y = 5, so the probes for the
        // fit line and the vertical line lie to the right of that.
        c.DrawStraightLine(&cv, -0.5, 9, c.BottomAxis(), c.LeftAxis(), clBlue, 2);
        auto dev = [&](TPoint p) {
            const TPoint d = cv.LPtoDP(p);
            return QPoint(d.X, d.Y);
        };
        // The origin of the upper plot. The first bar spans x from 0 to 6 and y from 0 to 7, so
        // histInside is its middle, (3, 3.5), where none of the lines pass.
        const TPoint b = c.GetScreenPoint(0, 0, c.BottomAxis(), c.LeftAxis());
        const TPoint p5 = c.GetScreenPoint(m(5, 0), m(5, 1), c.BottomAxis(), c.LeftAxis());
        histStart = dev(TPoint{b.X, (p5.Y + b.Y) / 2});               // first bar's left edge, from x = 0
        histInside = dev(TPoint{(b.X + p5.X) / 2, (p5.Y + b.Y) / 2}); // inside the first bar
        // Halfway between the origin and row 0, at (0.5, 1). Blue appears there only if the line
        // really begins at the origin.
        lineOrigin = dev(c.GetScreenPoint(0.5 * m(0, 0), 0.5 * m(0, 1), c.BottomAxis(), c.LeftAxis()));
        // On the fit line, as 0.5 * 8.6 + 1 = 5.3. The last row lies at x = 8 and the vertical
        // line at 9, so nothing drawn later hides it.
        fitMid = dev(c.GetScreenPoint(8.6, 5.3, c.TopAxis(), c.LeftAxis()));
        // At x = 9 the fit line is at 5.5 and the blue straight line at 4.5; y = 5 lies between
        // the two.
        vertLine = dev(c.GetScreenPoint(9, 5, c.TopAxis(), c.LeftAxis()));
        qPoint = dev(c.GetScreenPoint(5, 1, c.BottomAxis(), c.QAxis()));
    }
    test::SavePicture(img, "chart_paper_xy");
    EXPECT_TRUE(m == before);
    EXPECT_TRUE(Near(img, histStart, 2, Exactly(clMagenta)));
    EXPECT_EQ(img.pixel(histInside), Rgb(clSand));
    EXPECT_TRUE(Near(img, lineOrigin, 2, Exactly(clBlue)));
    EXPECT_TRUE(Near(img, fitMid, 1, Exactly(clDarkGreen)));
    EXPECT_TRUE(Near(img, vertLine, 1, Exactly(clMagenta)));
    EXPECT_TRUE(Near(img, qPoint, 2, Exactly(clDarkGreen)));
}

TEST(ChartRender, InvertedVerticalAxisLabels) {
    // labels 0 (narrow) and 10 (wide): the wider label ends up where Max lies
    // the end labels lie within the axis: below its top, above its foot
    auto leftmostInk = [](const QImage& Img, int Y) {
        // Goes column by column from the left, so the first hit is where the widest text in the
        // band begins. The band of 25 rows either way has to stay inside the image, as the pixels
        // are read without a bounds check.
        for (int x = 0; x < Img.width(); ++x)
            for (int y = Y - 25; y <= Y + 25; ++y)
                if (Img.pixel(x, y) != qRgb(255, 255, 255)) return x;
        // No ink counts as starting at the far right.
        return Img.width();
    };
    for (bool invert : {false, true}) {
        QImage img = test::BlankImage(200, 300);
        {
            TPainterCanvas cv(&img);
            TTVVertAxis a;
            a.SetVisible(true);
            a.SetShowLabels(true);
            // One segment leaves just the two end ticks, labelled 0 and 10.
            a.SetSegmentCount(1);
            a.SetInvert(invert);
            a.Font()->SetSize(20);
            a.Draw(&cv, 150, 50, 200, 0, true);
        }
        test::SavePicture(img, invert ? "axis_inv" : "axis_plain");
        // The axis runs from y = 50 to 250, so the bands 50..100 and 200..250 are its first and
        // last 50 pixels. An end label pushed outside the axis would not be found in them.
        const int top = leftmostInk(img, 75), bottom = leftmostInk(img, 225);
        if (invert)
            EXPECT_LT(top, bottom); // "10" at the top
        else
            EXPECT_GT(top, bottom); // "0" at the top
    }
}

// Five entries, four to a row, each in its own colour, so a colour found at a spot tells which
// entry stands there.
TEST(ChartRender, LegendRows) {
    QImage img = test::BlankImage(400, 400);
    {
        TPainterCanvas cv(&img);
        TTVChart c;
        c.SetLegendVisible(true);
        c.SetupPrintMapping(&cv);
        std::vector<TLegendItem> items;
        const TColor colors[] = {clRed, clBlue, clDarkGreen, clMagenta, clSand};
        for (int i = 0; i < 5; ++i)
            items.push_back({QString("Reihe %1").arg(i + 1), TPointerStyle(colors[i], 8, msRectangle)});
        c.DrawLegend(&cv, items, true, 3);
        // The row height depends on the legend's font, so that font must be on the canvas before
        // TextHeight is asked.
        c.LegendFont()->SetCanvasFont(&cv);
        const int h = cv.TextHeight("Xy");
        // The legend is placed upwards from the bottom of the chart, 1000 units high: two rows of
        // text height plus 10, and 10 below them. With a text height of 40 the rows would start at
        // 890 and 940.
        const int top = 1000 - 2 * (h + 10) - 10;
        // the fifth entry opens the second row under the first
        const TPoint p5 = cv.LPtoDP(TPoint{100 + 20, top + h + 10 + h / 2});
        EXPECT_TRUE(Near(img, QPoint(p5.X, p5.Y), 1, Exactly(clSand)));
        // The second entry is one column of 200 units further right, in the first row.
        const TPoint p2 = cv.LPtoDP(TPoint{100 + 200 + 20, top + h / 2});
        EXPECT_TRUE(Near(img, QPoint(p2.X, p2.Y), 1, Exactly(clBlue)));
        // Under the second entry: the second row holds one entry, so this place stays white.
        const TPoint none = cv.LPtoDP(TPoint{100 + 200 + 20, top + h + 10 + h / 2});
        EXPECT_FALSE(Near(img, QPoint(none.X, none.Y), 3, [](QRgb p) { return p != qRgb(255, 255, 255); }));
    }
    test::SavePicture(img, "chart_legend");
}

// The screen counterpart of SeriesOnPaper, with the same data and series. Positions are converted
// to DIPs, and colours are compared loosely because edges are antialiased.
TEST(ChartRender, SeriesOnScreen) {
    const TMtx data = Soundings();
    const TMtx before = data;
    QImage img = test::BlankImage(1200, 600);
    std::vector<std::vector<QPoint>> points(3);
    std::vector<QPoint> insideBar, labelArea;
    {
        TDirect2DCanvas cv(&img);
        cv.BeginDraw();
        for (int i = 0; i < 3; ++i) {
            TTVChartD2 c;
            SetupDepthChart(c, data);
            // The strips are shifted by the render target's transform. Drawing has to combine with
            // a transform that is already set and put it back, which is checked after the data are
            // drawn.
            const TD2DMatrix3x2F shift = TD2DMatrix3x2F::Translation(float(i * 400), 10);
            cv.RenderTarget().SetTransform(shift);
            c.DrawD2(cv);
            const TSeries& s = Series[i];
            // The marker size is given in DIPs here, while the table holds tenths of a millimetre
            // as on paper, hence the conversion.
            c.DrawD2DataVert(cv, &data, 1, 0, 0, data.Rows() - 1, c.TopAxis(), c.LeftAxis(), s.MarkerSize > 0,
                             s.Style, 5, msCircle, MM10ToDIP(float(s.MarkerSize)), clRed, s.LineColor, s.Fill,
                             clSand);
            EXPECT_EQ(cv.RenderTarget().GetTransform(), shift); // left as found
            for (int r = 0; r < data.Rows(); ++r) {
                const TD2DPoint2F p =
                    PointMM10ToDIP(c.GetScreenPoint(data(r, 1), data(r, 0), c.TopAxis(), c.LeftAxis()));
                // GetScreenPoint knows nothing of the transform, so the strip's shift is added by
                // hand.
                points[i].push_back(QPoint(int(p.x) + i * 400, int(p.y) + 10));
            }
            if (s.Style == dlHistogram) {
                const TD2DPoint2F p =
                    PointMM10ToDIP(c.GetScreenPoint(12.5, data(5, 0), c.TopAxis(), c.LeftAxis()));
                insideBar.push_back(QPoint(int(p.x) + i * 400, int(p.y) + 10));
            }
        }
        // Drawing is closed before any pixel is read.
        cv.EndDraw();
    }
    test::SavePicture(img, "chart_screen_series");
    EXPECT_TRUE(data == before);
    for (const QPoint& p : points[0])
        EXPECT_TRUE(Near(img, p, 1, Like(clRed))) << p.x() << "," << p.y();
    for (const QPoint& p : points[1])
        EXPECT_TRUE(Near(img, p, 2, Like(clDarkGreen))) << p.x() << "," << p.y();
    for (int r = 0; r < data.Rows(); ++r) { // the grid lines drawn over the data hide bar edges on them
        // With grid lines on multiples of 6 this leaves out the rows with 12, 18 and 30.
        if (std::fmod(data(r, 1), 6) != 0) {
            EXPECT_TRUE(Near(img, points[2][r], 2, Like(clMagenta))) << r;
        }
    }
    ASSERT_EQ(insideBar.size(), 1u);
    EXPECT_EQ(img.pixel(insideBar[0]), qRgb(255, 255, 255));
    // labels and captions: ink above the plot and left of it
    const int plotTop = int(MM10ToDIP(200)) + 10, plotLeft = int(MM10ToDIP(200));
    // Both rectangles stop 4 pixels short of the plot, so that the axis lines do not count as ink.
    // The width of 280 pixels matches the plot's 740 units.
    const QRect above(plotLeft, 10, 280, plotTop - 14), left(0, plotTop + 10, plotLeft - 4, 400);
    // Area minus white pixels is the number of inked ones.
    EXPECT_GT(above.width() * above.height() - test::CountColor(img, qRgb(255, 255, 255), above), 300);
    EXPECT_GT(left.width() * left.height() - test::CountColor(img, qRgb(255, 255, 255), left), 300);
}

// Draws the eight shapes in a row, 24 pixels apart, on both canvases.
TEST(ChartRender, MarkersOnPaperAndScreen) {
    QImage paper = test::BlankImage(200, 40);
    QImage screen = test::BlankImage(200, 40);
    TTVChart c;
    TTVChartD2 d;
    {
        TPainterCanvas cv(&paper);
        TDirect2DCanvas sc(&screen);
        sc.BeginDraw();
        // The screen marker takes its colours from the canvas brush and pen, while the paper
        // version gets the fill colour as an argument.
        sc.Brush().Color = clBlue;
        sc.Pen().Color = clBlack;
        for (int k = 0; k < 8; ++k) {
            c.DrawMarker(&cv, 12 + k * 24, 20, 8, clBlue, TMarkerShape(k));
            d.DrawD2Marker(sc, {12.0f + k * 24, 20}, 8, TMarkerShape(k));
        }
        c.DrawMarker(&cv, 100, 5, 0, clRed, msRectangle); // size 0: nothing
        d.DrawD2Marker(sc, {100, 5}, 0, msRectangle);
        sc.EndDraw();
    }
    test::SavePicture(paper, "chart_markers_paper");
    test::SavePicture(screen, "chart_markers_screen");
    EXPECT_EQ(paper.pixel(12, 20), Rgb(clBlue));              // circle filled
    EXPECT_EQ(paper.pixel(12 + 4 * 24, 20), qRgb(0, 0, 0));   // cross: black on paper
    // Shape 4 is the one whose colour differs between the two outputs.
    EXPECT_TRUE(Like(clBlue)(screen.pixel(12 + 4 * 24, 20))); // cross: marker colour on screen
    EXPECT_EQ(test::CountColor(paper, Rgb(clRed), paper.rect()), 0);
    // The size 0 markers were aimed at (100, 5). The row of shapes is centred on y = 20 and 8
    // high, so this 20 by 10 corner must keep all its 200 pixels white.
    EXPECT_EQ(test::CountColor(paper, qRgb(255, 255, 255), QRect(90, 0, 20, 10)), 200);
}

/// A diagram narrower than its captions, as the log sets it beside its column, drawn on paper and on the
/// screen into one PDF each: every label and the fitted caption stand at the same place in both, and a
/// caption that does not fit even set smaller is cut with "…" alike.
TEST(ChartRender, AxisTextsStandOnTheScreenWhereThePaperHasThem) {
    // Removes the folder and both PDFs when the test ends.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const TMtx data = Soundings();
    constexpr int Dpi = 600;
    auto write = [&](const QString& File, bool Screen) {
        // Lives inside the lambda, so the PDF is finished when the call returns and can be read
        // afterwards. Each canvas is declared later and therefore goes first.
        QPdfWriter pdf(File);
        pdf.setResolution(Dpi);
        // Without margins both files measure from the corner of the sheet, so word positions can
        // be compared directly.
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setPageSize(QPageSize(QSizeF(120, 170), QPageSize::Millimeter));
        // 400 units leave 400 - 200 - 60 = 140 for the plot, too narrow for the caption; 1000 is
        // the usual width.
        const int widths[] = {400, 1000};
        if (Screen) {
            // Scales DIPs, 96 to the inch, to the printer's dots: 600 / 96 = 6.25.
            TDirect2DCanvas cv(&pdf, float(Dpi) / 96.0f);
            cv.BeginDraw();
            D2DCreateBrushes(&cv);
            for (int width : widths) {
                // The writer opens with its first page, so a new one is started just before the
                // second chart.
                if (width != widths[0]) pdf.newPage();
                TTVChartD2 c;
                SetupDepthChart(c, data);
                c.SetChartWidth(width);
                c.DrawD2(cv);
            }
            cv.EndDraw();
        } else {
            TPainterCanvas cv(&pdf);
            cv.SetMapMode(MM_ANISOTROPIC);
            // 254 logical units, tenths of a millimetre, make one inch and are mapped to Dpi dots.
            // The mapping mode comes first, because the extents take effect in this mode.
            cv.SetWindowExtEx(254, 254);
            cv.SetViewportExtEx(Dpi, Dpi);
            for (int width : widths) {
                if (width != widths[0]) pdf.newPage();
                TTVChart c;
                SetupDepthChart(c, data);
                c.SetChartWidth(width);
                c.Draw(&cv);
            }
        }
    };
    const QString paperFile = dir.filePath("paper.pdf"), screenFile = dir.filePath("screen.pdf");
    write(paperFile, false);
    write(screenFile, true);
    for (int page : {1, 2}) {
        const test::TPdfPage paper = test::ReadPdfWords(paperFile, page);
        const test::TPdfPage screen = test::ReadPdfWords(screenFile, page);
        // Two files without words would agree with each other, so the paper page must have some.
        ASSERT_FALSE(paper.Words.empty());
        // A tolerance of 1 mm, in points.
        const double mm = 10 * test::PtPerMM10;
        // Compared both ways: this finds paper words absent or displaced on the screen, the next
        // line words that appear on the screen alone.
        EXPECT_EQ(test::WordsElsewhere(paper, screen, mm), QStringList()) << "page " << page;
        EXPECT_EQ(test::WordsElsewhere(screen, paper, mm), QStringList()) << "page " << page;
    }
    // the narrow one's caption is cut, the wide one's whole
    auto has = [](const test::TPdfPage& P, const QString& W) {
        return std::any_of(P.Words.begin(), P.Words.end(), [&](const test::TPdfWord& X) { return X.Text == W; });
    };
    // A cut caption ends in "…", so the whole word no longer equals any word on the narrow page.
    EXPECT_FALSE(has(test::ReadPdfWords(paperFile, 1), "Spitzendruck"));
    EXPECT_TRUE(has(test::ReadPdfWords(paperFile, 2), "Spitzendruck"));
}

} // namespace
} // namespace kv
