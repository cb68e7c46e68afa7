// The diagram drawn beside a log column on paper and on the screen: line, spline and histogram
// diagrams lined up with the column's depths; data that leave nothing sensible to draw; a paint that
// fails half-way. Set KV_SAVE_PICTURES to a folder to look at the pictures (diagram_paper.png,
// diagram_screen.png, diagram_edges.png).

#include "core/logsymbols/diagram_symbol.h"

#include "core/foundation/d2d_tools.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/painter_canvas.h"
#include "platform/rtl/arith.h"
#include "platform/rtl/exceptions.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <functional>

namespace kv {
namespace {

constexpr TColor clDarkGreen = 0x006000;
constexpr TColor clMagenta = 0xFF00FF;
constexpr TColor clSand = 0x80D0F0;
constexpr TColor clLayerA = 0x60C0E0; // the column's upper layer
constexpr TColor clLayerB = 0xA0A0A0; // its lower layer
// At 1:50 the 8 m of the column are 160 mm on paper, or 1600 units of a tenth of a millimetre.
constexpr int32_t Scale = 50;
constexpr double ColumnDepth = 8.0;

// A TColor holds red in its lowest byte and blue in the third, the reverse of QRgb: clSand,
// 0x80D0F0, becomes red 240, green 208, blue 128.
QRgb Rgb(TColor C) {
    return qRgb(C & 0xff, (C >> 8) & 0xff, (C >> 16) & 0xff);
}

// Searches a square of 2 * Radius + 1 pixels a side, which absorbs the rounding from units to
// pixels. Pixels outside the image are skipped, so a point far outside it gives false instead of
// an invalid read.
bool Near(const QImage& Img, QPoint P, int Radius, const std::function<bool(QRgb)>& Test) {
    for (int y = P.y() - Radius; y <= P.y() + Radius; ++y)
        for (int x = P.x() - Radius; x <= P.x() + Radius; ++x)
            if (Img.rect().contains(x, y) && Test(Img.pixel(x, y))) return true;
    return false;
}

// The colour is converted once and captured by value, so the returned test may outlive the call.
std::function<bool(QRgb)> Exactly(TColor C) {
    return [c = Rgb(C)](QRgb p) { return p == c; };
}

// For drawing with smoothed edges, where a thin line is blended with what lies behind it. Each
// channel may differ by up to 59.
std::function<bool(QRgb)> Like(TColor C) {
    const QRgb c = Rgb(C);
    return [c](QRgb p) {
        return std::abs(qRed(p) - qRed(c)) < 60 && std::abs(qGreen(p) - qGreen(c)) < 60 &&
               std::abs(qBlue(p) - qBlue(c)) < 60;
    };
}

/// The three diagrams of the picture: sounding results as a filled line with markers, the same as a
/// spline, the heat extraction per layer as a histogram without fill.
std::vector<std::unique_ptr<TKVChart>> Diagrams() {
    std::vector<std::unique_ptr<TKVChart>> d;
    // Sixteen rows, one each half metre from 0.25 to 7.75 m. Row 9 (4.75 m, value 30) is the
    // largest; the tests use it to find a spot inside the fill.
    const QString soundings =
        QStringLiteral("0.25;3,0.75;8,1.25;12,1.75;7,2.25;18,2.75;25,3.25;14,3.75;9,"
                       "4.25;20,4.75;30,5.25;22,5.75;16,6.25;11,6.75;19,7.25;24,7.75;28");
    const struct {
        TDataLineStyle Style;
        bool Fill;
        int MarkerSize;
        TColor LineColor;
        const char* Name;
        QString Text;
    } kinds[] = {
        {dlLine, true, 12, clBlue, "Spitzendruck [MPa]", soundings},
        {dlSpline, false, 0, clDarkGreen, "Spitzendruck [MPa]", soundings},
        {dlHistogram, false, 0, clMagenta, "Entzug [W/m]", QStringLiteral("1;25,3;40,5.5;55,7.5;35")},
    };
    // The column is 200 units wide, so the first page starts 100 units beside it. Pages are 700
    // wide and 800 apart, which leaves gaps of 100 and ends the last one at 2600.
    int32_t x = 300;
    for (const auto& k : kinds) {
        auto c = std::make_unique<TKVChart>();
        c->SetScale(Scale);
        c->SetDepth(0);
        c->SetSndDepth(ColumnDepth);
        c->SetXOffSet(x);
        c->SetStyle(k.Style);
        c->SetFill(k.Fill);
        c->SetFillColor(clSand);
        c->SetMarkerSize(k.MarkerSize);
        c->SetLineColor(k.LineColor);
        c->SetLineWidth(5);
        TTVChart& ch = *c->Chart();
        ch.SetChartWidth(700);
        ch.SetMarginLeft(150);
        ch.SetMarginRight(40);
        ch.SetMarginTop(200);
        ch.SetMarginBottom(40);
        ch.TopAxis()->SetMainGrid(true);
        ch.LeftAxis()->SetMainGrid(true);
        ch.LeftAxis()->SetSegmentCount(8);
        ch.LeftAxis()->SetCaption(QStringLiteral("Tiefe [m]"));
        c->SetSndText(QString::fromUtf8(k.Name));
        c->SetText(k.Text);
        d.push_back(std::move(c));
        x += 800;
    }
    return d;
}

/// The column the diagrams stand beside: two layers, 200 units wide, from the top to 8 m.
void DrawColumn(TCanvas& C, TPoint O) {
    // The layers change at 3.5 m, which is 70 mm on paper at 1:50. Depths are turned into units by
    // the same formula that the level checks use.
    const int32_t split = static_cast<int32_t>(3.5 * UnitsPerMeter / Scale);
    const int32_t bottom = static_cast<int32_t>(ColumnDepth * UnitsPerMeter / Scale);
    C.Pen() = TPen{clBlack, 1, psSolid};
    C.Brush() = TBrush{clLayerA, bsSolid};
    C.Rectangle(O.X, O.Y, O.X + 200, O.Y + split);
    C.Brush() = TBrush{clLayerB, bsSolid};
    C.Rectangle(O.X, O.Y + split, O.X + 200, O.Y + bottom);
}

// The same column for the screen, in device-independent pixels. It is drawn from the origin, as
// the transform already set on the render target moves it into place.
void DrawColumn(TDirect2DCanvas& C) {
    const float split = MM10ToDIP(3.5f * UnitsPerMeter / Scale);
    const float bottom = MM10ToDIP(float(ColumnDepth) * UnitsPerMeter / Scale);
    const float w = MM10ToDIP(200.0f);
    TD2DRenderTarget& rt = C.RenderTarget();
    rt.FillRectangle(TD2DRectF{0, 0, w, split}, C.CreateBrush(clLayerA).get());
    rt.FillRectangle(TD2DRectF{0, split, w, bottom}, C.CreateBrush(clLayerB).get());
    rt.DrawRectangle(TD2DRectF{0, 0, w, bottom}, C.CreateBrush(clBlack).get(), 1.0f);
}

/// The rows' points as drawn: the chart's point moved to where the diagram puts its page.
std::vector<TD2DPoint2F> RowPoints(const TKVChart& C) {
    std::vector<TD2DPoint2F> out;
    const TRect r = C.DrawRect();
    const auto drawn = C.DrawnChart();
    for (int i = 0; i < C.Data()->Rows(); ++i) {
        // Data column 1 is the value and runs across, column 0 is the depth and runs down. The top
        // margin is taken off again so that depth 0 comes to lie at the top of the column and not
        // below the chart's heading. Both the chart and the rectangle are those of the drawing, so
        // the tests call this after Draw.
        const TPoint p = drawn->GetScreenPoint((*C.Data())(i, 1), (*C.Data())(i, 0), drawn->TopAxis(),
                                               drawn->LeftAxis());
        out.push_back({float(p.X + r.Left), float(p.Y + r.Top - drawn->MarginTop())});
    }
    return out;
}

TEST(DiagramDrawing, BesideTheColumnOnPaper) {
    auto diagrams = Diagrams();
    // Copies, not references: they are compared after the painting to show that drawing does not
    // change or reorder the rows.
    std::vector<TMtx> before;
    for (const auto& d : diagrams)
        before.push_back(*d->Data());
    QImage img = test::BlankImage(1100, 800);
    // At 0.4 pixel per unit this offset is pixel (40, 100). The last page ends at 40 + 2600 * 0.4
    // = 1080 and the column at 100 + 1600 * 0.4 = 740, both within the 1100 by 800 image.
    const TPoint off{100, 250};
    std::vector<std::vector<QPoint>> points;
    QPoint depth4, barInside, lineFill;
    {
        TPainterCanvas cv(&img);
        cv.SetMapMode(MM_ANISOTROPIC);
        cv.SetWindowExtEx(5, 5);
        cv.SetViewportExtEx(2, 2); // 0.4 pixel per unit
        DrawColumn(cv, off);
        for (auto& d : diagrams) {
            d->Draw(off, cv);
            // Checked after each diagram, because an origin left shifted would displace the ones
            // drawn after it.
            EXPECT_EQ(cv.Mapping().WindowOrg, (TPoint{0, 0}));
        }
        // Converts through the canvas's own mapping, so it can only be used while cv exists. The
        // pixel positions are therefore collected here and the image is examined after the block,
        // when the painting has ended.
        auto dev = [&](TD2DPoint2F p) {
            const TPoint d = cv.LPtoDP(TPoint{off.X + Round32(p.x), off.Y + Round32(p.y)});
            return QPoint(d.X, d.Y);
        };
        for (auto& d : diagrams) {
            std::vector<QPoint> pts;
            for (const TD2DPoint2F& p : RowPoints(*d))
                pts.push_back(dev(p));
            points.push_back(pts);
        }
        // the diagram's depth 4 m lies level with the column's 4 m
        const TKVChart& first = *diagrams[0];
        const auto firstDrawn = first.DrawnChart();
        // Value 0 at 4 m is the left end of a grid line: eight segments over 8 m put one at each
        // metre.
        const TPoint p4 = firstDrawn->GetScreenPoint(0, 4.0, firstDrawn->TopAxis(), firstDrawn->LeftAxis());
        const int32_t y4 = p4.Y + first.DrawRect().Top - firstDrawn->MarginTop();
        EXPECT_NEAR(y4, 4.0 * UnitsPerMeter / Scale, 1);
        // Three units to the right, to look at the grid line and not only at the axis it starts
        // from.
        depth4 = dev({float(first.DrawRect().Left + p4.X + 3), float(y4)});
        // inside the third bar of the histogram (value 55 at 5.5 m), and left of the filled line
        const TKVChart& h = *diagrams[2];
        const auto hDrawn = h.DrawnChart();
        // 27.5 is half of 55, so the spot lies midway along the bar, away from its outline.
        const TPoint b = hDrawn->GetScreenPoint(27.5, 5.5, hDrawn->TopAxis(), hDrawn->LeftAxis());
        barInside =
            dev({float(h.DrawRect().Left + b.X), float(b.Y + h.DrawRect().Top - hDrawn->MarginTop())});
        // Row 9 is the peak of the line, so 15 pixels to its left is inside the filled area and
        // beyond the marker, which is 12 units or about 5 pixels in size.
        lineFill = QPoint(points[0][9].x() - 15, points[0][9].y());
    }
    test::SavePicture(img, "diagram_paper");
    for (size_t i = 0; i < diagrams.size(); ++i)
        EXPECT_TRUE(*diagrams[i]->Data() == before[i]) << i; // the data stay as they are
    // The line is blue, but a marker sits on each row's point and covers it, so red is expected
    // there. The other two diagrams have marker size 0 and show their line colour.
    for (const QPoint& p : points[0])
        EXPECT_TRUE(Near(img, p, 1, Exactly(clRed))) << p.x() << "," << p.y();
    for (const QPoint& p : points[1])
        EXPECT_TRUE(Near(img, p, 2, Exactly(clDarkGreen))) << p.x() << "," << p.y();
    for (const QPoint& p : points[2])
        EXPECT_TRUE(Near(img, p, 2, Exactly(clMagenta))) << p.x() << "," << p.y();
    EXPECT_EQ(img.pixel(lineFill), Rgb(clSand));
    EXPECT_EQ(img.pixel(barInside), qRgb(255, 255, 255)); // histogram without fill: outlines only
    EXPECT_TRUE(Near(img, depth4, 1, Exactly(clBlack)));  // the 4 m grid line
    // the column itself stays untouched left of the first diagram
    EXPECT_EQ(img.pixel(80, 200), Rgb(clLayerA));
}

TEST(DiagramDrawing, BesideTheColumnOnScreen) {
    auto diagrams = Diagrams();
    std::vector<TMtx> before;
    for (const auto& d : diagrams)
        before.push_back(*d->Data());
    QImage img = test::BlankImage(1100, 800);
    // The column and the diagrams share this translation. It is compared after each Draw and used
    // again for the hit test.
    const TD2DMatrix3x2F base = TD2DMatrix3x2F::Translation(40, 100);
    std::vector<std::vector<QPoint>> points;
    QPoint barInside, lineFill;
    {
        TDirect2DCanvas cv(&img);
        cv.BeginDraw();
        cv.RenderTarget().SetTransform(base);
        DrawColumn(cv);
        for (auto& d : diagrams) {
            d->Draw(cv);
            EXPECT_EQ(cv.RenderTarget().GetTransform(), base); // left as found
        }
        cv.EndDraw();
        // Repeats by hand what the canvas does with a point: units to device-independent pixels,
        // then the shift of base. The 40 and 100 must stay equal to those of base.
        auto dev = [&](TD2DPoint2F p) {
            return QPoint(int(std::lround(MM10ToDIP(p.x) + 40)), int(std::lround(MM10ToDIP(p.y) + 100)));
        };
        for (auto& d : diagrams) {
            std::vector<QPoint> pts;
            for (const TD2DPoint2F& p : RowPoints(*d))
                pts.push_back(dev(p));
            points.push_back(pts);
        }
        const TKVChart& h = *diagrams[2];
        const auto hDrawn = h.DrawnChart();
        const TPoint b = hDrawn->GetScreenPoint(27.5, 5.5, hDrawn->TopAxis(), hDrawn->LeftAxis());
        barInside =
            dev({float(h.DrawRect().Left + b.X), float(b.Y + h.DrawRect().Top - hDrawn->MarginTop())});
        lineFill = QPoint(points[0][9].x() - 15, points[0][9].y());
        // the screen places the page as paper does: the 4 m of the diagram level with the column's
        const TKVChart& first = *diagrams[0];
        const auto firstDrawn = first.DrawnChart();
        const TPoint p4 = firstDrawn->GetScreenPoint(0, 4.0, firstDrawn->TopAxis(), firstDrawn->LeftAxis());
        // _32 is the vertical shift of the diagram's own matrix, which places the top of the page;
        // adding the chart's 4 m point gives its height without the shift of base. 800 units are
        // about 302.4 device-independent pixels.
        EXPECT_NEAR(first.Transformation()._32 + MM10ToDIP(float(p4.Y)),
                    MM10ToDIP(4.0f * UnitsPerMeter / Scale), 0.5);
        // the hit shape is the chart's page
        TDrawItem* hit = nullptr;
        // The point of row 3 lies within the second diagram's page. It is an image pixel, so base
        // is handed over with it.
        const QPoint in = points[1][3];
        EXPECT_EQ(diagrams[1]->D2IsHit(TD2DPoint2F{float(in.x()), float(in.y())}, base, hit), cpInSpecial);
        EXPECT_EQ(hit, diagrams[1].get());
        // This point lies on the column, left of the diagrams, and must not count as a hit.
        EXPECT_EQ(diagrams[1]->D2IsHit(TD2DPoint2F{80, 200}, base, hit), cpNone);
    }
    test::SavePicture(img, "diagram_screen");
    for (size_t i = 0; i < diagrams.size(); ++i)
        EXPECT_TRUE(*diagrams[i]->Data() == before[i]) << i;
    // The tolerant comparison is used here because the screen's lines are smoothed; on paper the
    // exact colours are looked for.
    for (const QPoint& p : points[0])
        EXPECT_TRUE(Near(img, p, 2, Like(clRed))) << p.x() << "," << p.y();
    for (const QPoint& p : points[1])
        EXPECT_TRUE(Near(img, p, 2, Like(clDarkGreen))) << p.x() << "," << p.y();
    for (const QPoint& p : points[2])
        EXPECT_TRUE(Near(img, p, 2, Like(clMagenta))) << p.x() << "," << p.y();
    EXPECT_TRUE(Like(clSand)(img.pixel(lineFill)));
    EXPECT_EQ(img.pixel(barInside), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(80, 200), Rgb(clLayerA));
}

/// A paper canvas whose polygons fail, as a device that runs out of memory half-way.
class TFailingCanvas : public TPainterCanvas {
public:
    using TPainterCanvas::Polygon;
    using TPainterCanvas::TPainterCanvas;
    void Polygon(const TPoint* Points, size_t Count) override {
        // The call is counted before the comparison: with FailAfter 2 the first two polygons are
        // drawn and the third throws. With the initial 0 the first one fails already.
        if (++Calls > FailAfter) throw Exception(QStringLiteral("Zeichnen fehlgeschlagen"));
        TPainterCanvas::Polygon(Points, Count);
    }
    int Calls = 0;
    int FailAfter = 0;
};

TEST(DiagramDrawing, DataThatLeaveLittleToDraw) {
    struct Case {
        const char* Name;
        const char* Text;
        bool Log;
        double Depth, SndDepth;
        int32_t Scale;
        TDataLineStyle Style;
    };
    // Each case takes away something the scaling needs: rows, a spread of values, positive values
    // for the logarithm, a span of depths or the scale itself.
    const Case cases[] = {
        {"empty", "", false, 0, 8, Scale, dlLine},
        {"one row", "4;6", false, 0, 8, Scale, dlLine},
        {"one row, histogram", "4;6", false, 0, 8, Scale, dlHistogram},
        {"all equal", "1;5,3;5,6;5", false, 0, 8, Scale, dlSpline},
        {"all zero", "1;0,3;0", false, 0, 8, Scale, dlHistogram},
        {"log with 0 and below", "1;0,2;-4,3;12,5;150,7;0.5", true, 0, 8, Scale, dlLine},
        {"log, nothing to show", "1;0,2;-4", true, 0, 8, Scale, dlHistogram},
        {"log, all equal", "1;100,3;100", true, 0, 8, Scale, dlSpline},
        {"no depth range", "1;5,3;7", false, 2, 2, Scale, dlLine},
        {"end above start", "1;5,3;7", false, 6, 2, Scale, dlHistogram},
        {"no scale", "1;5,3;7", false, 0, 8, 0, dlLine},
    };
    QImage paper = test::BlankImage(1400, 500);
    QImage screen = test::BlankImage(1400, 500);
    QPoint oneRow;
    TPainterCanvas pc(&paper);
    pc.SetMapMode(MM_ANISOTROPIC);
    pc.SetWindowExtEx(5, 5);
    // A fifth of a pixel per unit, half the size of the paper picture, to get the cases side by
    // side.
    pc.SetViewportExtEx(1, 1);
    TDirect2DCanvas sc(&screen, 0.5f);
    sc.BeginDraw();
    sc.RenderTarget().SetTransform(TD2DMatrix3x2F::Translation(20, 60));
    int32_t x = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        TKVChart c;
        c.SetScale(k.Scale);
        c.SetDepth(k.Depth);
        c.SetSndDepth(k.SndDepth);
        c.SetXOffSet(x);
        c.SetStyle(k.Style);
        c.SetFill(true);
        c.SetFillColor(clSand);
        // Without markers a single row has nothing but the series itself to show it, which the
        // last check relies on.
        c.SetMarkerSize(0);
        c.SetLineColor(clDarkGreen);
        c.Chart()->SetChartWidth(600);
        c.Chart()->SetMarginLeft(150);
        c.Chart()->SetMarginRight(20);
        if (k.Log) c.Chart()->TopAxis()->SetLog(true);
        c.SetText(QString::fromLatin1(k.Text));
        // Copied after SetText and compared after both drawings, so neither the paper nor the
        // screen path may change the rows.
        const TMtx before = *c.Data();
        EXPECT_NO_THROW(c.Draw(TPoint{50, 150}, pc));
        EXPECT_NO_THROW(c.Draw(sc));
        EXPECT_TRUE(*c.Data() == before);
        const auto drawn = c.DrawnChart();
        const TTVAxis& top = *drawn->TopAxis();
        const TTVAxis& left = *drawn->LeftAxis();
        EXPECT_TRUE(std::isfinite(top.Min()) && std::isfinite(top.Max()));
        EXPECT_TRUE(std::isfinite(left.Min()) && std::isfinite(left.Max()));
        if (*k.Text) EXPECT_LT(top.Min(), top.Max()); // the value range is never empty
        // Equal or reversed depths leave no height for the plot, yet the page must still hold both
        // margins.
        EXPECT_GE(drawn->ChartHeight(), drawn->MarginTop() + drawn->MarginBottom());
        if (k.Style == dlLine && QString::fromLatin1(k.Name) == "one row") {
            const TRect r = c.DrawRect();
            // The row "4;6" is depth 4 with value 6, and the value comes first in the call. The 50
            // and 150 repeat the offset given to Draw. The pixel is stored because the diagram is
            // gone when the image is examined.
            const TPoint p = drawn->GetScreenPoint(6, 4, drawn->TopAxis(), drawn->LeftAxis());
            const TPoint d = pc.LPtoDP(TPoint{50 + r.Left + p.X, 150 + r.Top - drawn->MarginTop() + p.Y});
            oneRow = QPoint(d.X, d.Y);
        }
        x += 650;
    }
    sc.EndDraw();
    test::SavePicture(paper, "diagram_edges");
    test::SavePicture(screen, "diagram_edges_screen");
    EXPECT_TRUE(Near(paper, oneRow, 1, Exactly(clDarkGreen))); // a one-row series shows its point
}

TEST(DiagramDrawing, PaintFailingHalfWay) {
    auto diagrams = Diagrams();
    TKVChart& c = *diagrams[0]; // filled: its area is a polygon
    const TMtx before = *c.Data();
    QImage img = test::BlankImage(400, 800);
    TFailingCanvas cv(&img);
    cv.SetMapMode(MM_ANISOTROPIC);
    // The mapping, the origin and the font are set to something other than their defaults. A
    // drawing that merely reset them would then fail the checks, which ask for the caller's own
    // state back.
    cv.SetWindowExtEx(5, 2);
    cv.SetViewportExtEx(2, 1);
    cv.SetWindowOrgEx(7, 9);
    cv.Font().Name = QStringLiteral("Liberation Serif");
    cv.FailAfter = 2; // the chart's background and frame pass, the series' area fails
    EXPECT_THROW(c.Draw(TPoint{0, 100}, cv), Exception);
    EXPECT_TRUE(*c.Data() == before); // nothing reordered or swapped for the next save
    EXPECT_EQ(cv.Mapping().WindowOrg, (TPoint{7, 9}));
    EXPECT_EQ(cv.Font().Name, "Liberation Serif");
    // drawn again it draws whole
    cv.FailAfter = 1000;
    // The call counter goes on from 3, so the limit is raised far above it. Using the same diagram
    // and the same canvas shows that the failure left both in working order.
    EXPECT_NO_THROW(c.Draw(TPoint{0, 100}, cv));
}

} // namespace
} // namespace kv
