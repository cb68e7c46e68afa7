// The free drawing routines of the log: raster, depth ruler, altitude marker.

#include "core/foundation/gdi/recording_canvas.h"
#include "core/foundation/stream_font.h"
#include "core/foundation/text_box.h"
#include "core/logsymbols/log_drawing.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <vector>

namespace kv {
namespace {

struct Recorder : test::TRecordingCanvas {
    std::vector<TPen> Pens;
    std::vector<TRect> Rects;
    std::vector<std::vector<TPoint>> Polygons;
    void LineTo(int32_t X, int32_t Y) override {
        Pens.push_back(FPen);
        TRecordingCanvas::LineTo(X, Y);
    }
    void Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) override {
        Rects.push_back(Rect(X1, Y1, X2, Y2));
    }
    void Polygon(const TPoint* P, size_t N) override { Polygons.emplace_back(P, P + N); }
    /// A device that sets the font's own advances, rounded to whole units, as a printer does.
    TSize TextExtent(const QString& Text) override {
        TStreamFont font;
        font.Assign(FFont);
        return TSize{static_cast<int32_t>(std::lround(TextBoxWidth(Text, font))), std::abs(FFont.Height)};
    }
};

TEST(LogDrawing, RasterLinesAndMajorSteps) {
    Recorder c;
    DrawRaster(c, Rect(0, 0, 250, 40), 10, 100, 0, 0);
    // 24 vertical lines (10 .. 240), none on the frame; black and 2 wide at 100 and 200
    ASSERT_EQ(c.Lines.size(), 24u);
    for (size_t i = 0; i < c.Lines.size(); ++i) {
        const int32_t x = c.Lines[i].From.X;
        EXPECT_EQ(x, 10 * int32_t(i + 1));
        const bool major = x % 100 == 0;
        EXPECT_EQ(c.Pens[i].Color, major ? clBlack : RasterGrey) << x;
        EXPECT_EQ(c.Pens[i].Width, major ? 2 : 0) << x;
    }
    ASSERT_EQ(c.Rects.size(), 1u);
    EXPECT_EQ(c.Rects[0], Rect(0, 0, 250, 40));
    EXPECT_EQ(c.Brush().Style, bsSolid);

    // no minor step: the major step is used and every line is black
    const std::vector<TRasterLine> l = RasterLines(Rect(0, 0, 160, 10), 0, 50, 0, 0);
    ASSERT_EQ(l.size(), 3u);
    EXPECT_TRUE(l[0].Major && l[1].Major && l[2].Major);
    EXPECT_EQ(l[2].From.X, 150);

    // steps of 0 or less draw no lines in that direction (they would never advance), only the frame
    Recorder none;
    DrawRaster(none, Rect(0, 0, 100, 100), 0, 0, -5, -10);
    EXPECT_TRUE(none.Lines.empty());
    EXPECT_EQ(none.Rects.size(), 1u);
    // the horizontal lines run from the top
    const std::vector<TRasterLine> h = RasterLines(Rect(5, 100, 50, 300), 0, 0, 50, 100);
    ASSERT_EQ(h.size(), 3u);
    EXPECT_EQ(h[0].From, (TPoint{5, 150}));
    EXPECT_EQ(h[0].To, (TPoint{50, 150}));
    EXPECT_FALSE(h[0].Major);
    EXPECT_TRUE(h[1].Major);
}

TEST(LogDrawing, LinesBreakBehindBoxesTheyRunThrough) {
    // boxes (10..20 across, 30..40 and 35..50 down, overlapping) that a vertical line at x 15 runs
    // through; a line only touching a box's edge is not broken
    const std::vector<TClearBox> boxes{{10, 30, 20, 40}, {12, 35, 18, 50}, {40, 0, 60, 5}};
    auto pieces = [&](TLineSegment L) {
        std::vector<std::array<double, 4>> r;
        for (const TLineSegment& s : SegmentsOutside(L, boxes))
            r.push_back({s.X1, s.Y1, s.X2, s.Y2});
        return r;
    };
    using P = std::vector<std::array<double, 4>>;
    EXPECT_EQ(pieces({15, 0, 15, 100}), (P{{15, 0, 15, 30}, {15, 50, 15, 100}}));
    EXPECT_EQ(pieces({15, 100, 15, 0}), (P{{15, 100, 15, 50}, {15, 30, 15, 0}})); // its own direction
    EXPECT_EQ(pieces({10, 0, 10, 100}), (P{{10, 0, 10, 100}}));                   // on an edge
    EXPECT_EQ(pieces({15, 32, 15, 38}), P{});                                     // wholly inside
    EXPECT_EQ(pieces({0, 2, 100, 2}), (P{{0, 2, 40, 2}, {60, 2, 100, 2}}));
    // a sloping line breaks where it runs through a box; one passing a box's corner does not
    EXPECT_EQ(pieces({0, 0, 100, 10}), (P{{0, 0, 40, 4}, {50, 5, 100, 10}}));
    EXPECT_EQ(pieces({100, 10, 0, 0}), (P{{100, 10, 50, 5}, {40, 4, 0, 0}}));
    EXPECT_EQ(pieces({0, 20, 20, 40}), (P{{0, 20, 10, 30}})); // the diagonal of a box: in it to the end
    EXPECT_EQ(pieces({0, 40, 20, 20}), (P{{0, 40, 20, 20}})); // through the corner (10, 30) only
    EXPECT_EQ(pieces({5, 5, 5, 5}), (P{{5, 5, 5, 5}})); // no length: whole

    // the raster and its frame break behind the boxes; without a box the frame is one rectangle
    Recorder c;
    DrawRaster(c, Rect(0, 0, 100, 60), 20, 100, 0, 0, {{30, 10, 50, 20}, {90, 50, 110, 70}});
    EXPECT_TRUE(c.Rects.empty());
    for (const auto& l : c.Lines) {
        const bool vertical = l.From.X == l.To.X;
        EXPECT_FALSE(vertical && l.From.X == 40 && std::min(l.From.Y, l.To.Y) < 20 && std::max(l.From.Y, l.To.Y) > 10);
        EXPECT_FALSE(vertical && l.From.X == 100 && std::max(l.From.Y, l.To.Y) > 50);
        EXPECT_FALSE(!vertical && l.From.Y == 60 && std::max(l.From.X, l.To.X) > 90);
    }
    Recorder whole;
    DrawRaster(whole, Rect(0, 0, 100, 60), 20, 100, 0, 0, {{200, 200, 210, 210}});
    EXPECT_EQ(whole.Rects.size(), 1u);
    EXPECT_EQ(whole.Lines.size(), 4u);
}

TEST(LogDrawing, DepthRuler) {
    Recorder c;
    c.Font().Height = 20;
    DrawDepthRuler(c, Rect(100, 0, 200, 250), 10, 0.0, 1.0, true, 50, 100, true, 0, 0, 0, "<DEPTH>");
    ASSERT_EQ(c.Lines.size(), 3u);
    EXPECT_EQ(c.Lines[2].From, (TPoint{100, 200}));
    EXPECT_EQ(c.Lines[2].To, (TPoint{90, 200}));
    ASSERT_EQ(c.Texts.size(), 2u);
    EXPECT_EQ(c.Texts[0].Text, "1.00");
    EXPECT_EQ(c.Texts[1].Text, "2.00");
    TStreamFont font;
    font.Assign(c.Font());
    EXPECT_NEAR(c.Texts[0].X + TextBoxWidth(QStringLiteral("1.00"), font), 100 - 10 - 5, 2); // ends 5 beyond the tick
    EXPECT_EQ(c.Texts[0].Y, 100 - 10);

    // on the right, with altitudes: sea level 50 and a top depth of 2 m give 48 - V
    Recorder r;
    r.Font().Height = 20;
    DrawDepthRuler(r, Rect(100, 0, 200, 100), 10, 0.0, 1.0, false, 50, 100, false, 50, 0, 2, "<MSL>");
    ASSERT_EQ(r.Texts.size(), 2u);
    EXPECT_EQ(r.Texts[0].Text, "48.00");
    EXPECT_EQ(r.Texts[1].Text, "47.00");
    EXPECT_EQ(r.Texts[1].X, 200 + 10 + 5);
    EXPECT_EQ(r.Lines[1].To, (TPoint{210, 100}));

    // a label step of 0 or less draws nothing; a minor step of 0 adds nothing and takes nothing away
    for (int32_t step : {0, -100}) {
        Recorder z;
        DrawDepthRuler(z, Rect(0, 0, 10, 300), 10, 0, 1, true, 50, step, false, 0, 0, 0, "<DEPTH>");
        EXPECT_TRUE(z.Lines.empty());
        EXPECT_TRUE(z.Texts.empty());
    }
    Recorder m;
    DrawDepthRuler(m, Rect(0, 0, 10, 300), 10, 0, 1, true, 0, 100, false, 0, 0, 0, "<DEPTH>");
    EXPECT_EQ(m.Lines.size(), 4u);
}

TEST(LogDrawing, AltitudeMark) {
    Recorder c;
    c.Font().Height = 30;
    DrawAltitudeMark(c, 100, 200, 0.0, "NN");
    ASSERT_EQ(c.Polygons.size(), 1u);
    EXPECT_EQ(c.Polygons[0], (std::vector<TPoint>{{100, 180}, {120, 180}, {110, 200}}));
    ASSERT_EQ(c.Texts.size(), 1u);
    EXPECT_EQ(c.Texts[0].Text, "+0.00 m NN");
    EXPECT_EQ(c.Texts[0].X, 130);
    EXPECT_EQ(c.Texts[0].Y, 170);
    Recorder n;
    DrawAltitudeMark(n, 0, 0, -3.456, "");
    EXPECT_EQ(n.Texts[0].Text, "-3.46 m"); // the blank at the line's end is not set
}

} // namespace
} // namespace kv
