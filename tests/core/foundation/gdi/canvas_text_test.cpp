// Canvas text: wrapped text with overlined words, fitting, aligned and index text, cross-hair.
#include "core/foundation/canvas_text.h"
#include "platform/gdi/painter_canvas.h"
#include "recording_canvas.h"

#include <QImage>
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

using test::TRecordingCanvas;

/// A recording canvas whose characters are 10 wide and whose lines are 20 tall.
struct Recorder : TRecordingCanvas {
    Recorder() { FFont.Height = 20; }
};

void save(const QImage& Img, const char* Name) { test::SavePicture(Img, Name); }

/// Leftmost and rightmost columns with dark ink in the area (-1 when there is none).
std::pair<int, int> inkColumns(const QImage& Img, QRect Area) {
    int l = -1, r = -1;
    for (int x = Area.left(); x <= Area.right(); ++x)
        for (int y = Area.top(); y <= Area.bottom(); ++y)
            if (qGray(Img.pixel(x, y)) < 128) {
                if (l < 0) l = x;
                r = x;
                break;
            }
    return {l, r};
}

std::pair<int, int> inkRows(const QImage& Img, QRect Area) {
    int t = -1, b = -1;
    for (int y = Area.top(); y <= Area.bottom(); ++y)
        for (int x = Area.left(); x <= Area.right(); ++x)
            if (qGray(Img.pixel(x, y)) < 128) {
                if (t < 0) t = y;
                b = y;
                break;
            }
    return {t, b};
}

TEST(CanvasText, FitCharCount) {
    Recorder c;
    EXPECT_EQ(FitCharCount(c, "abcdef", 60), 6);
    EXPECT_EQ(FitCharCount(c, "abcdef", 100), 6);
    EXPECT_EQ(FitCharCount(c, "abcdef", 59), 5);
    EXPECT_EQ(FitCharCount(c, "abcdef", 30), 3);
    EXPECT_EQ(FitCharCount(c, "abcdef", 3), 1); // at least one character
    EXPECT_EQ(FitCharCount(c, "abcdef", -5), 1);
    EXPECT_EQ(FitCharCount(c, "", 10), 0);
}

TEST(CanvasText, DrawWrappedTextWrapsAtBlanksAndCentres) {
    Recorder c;
    // 12 characters wide; four lines of 20 in a box of 100: centred, top at 10 + (100 - 80) / 2
    int32_t over = DrawWrappedText(c, "Sand und Kies, schwach schluffig", TRect{10, 10, 130, 110});
    EXPECT_EQ(over, 0);
    ASSERT_EQ(c.Texts.size(), 4u);
    EXPECT_EQ(c.Texts[0].Text, "Sand und");
    EXPECT_EQ(c.Texts[1].Text, "Kies,");
    EXPECT_EQ(c.Texts[2].Text, "schwach");
    EXPECT_EQ(c.Texts[3].Text, "schluffig");
    EXPECT_EQ(c.Texts[0].Y, 20);
    EXPECT_EQ(c.Texts[1].Y, 40);
    EXPECT_EQ(c.Texts[3].X, 10);
}

TEST(CanvasText, DrawWrappedTextOverflowsFromTheTop) {
    Recorder c;
    int32_t over = DrawWrappedText(c, "aaa bbb\r\nccc", TRect{0, 100, 40, 130});
    // "aaa " / "bbb" / "ccc": 60 high in a box of 30
    EXPECT_EQ(over, 30);
    ASSERT_EQ(c.Texts.size(), 3u);
    EXPECT_EQ(c.Texts[0].Y, 100);
    EXPECT_EQ(c.Texts[2].Text, "ccc");
    EXPECT_EQ(c.Texts[2].Y, 140);
}

TEST(CanvasText, DrawWrappedTextBreaksAWordWiderThanTheBoxAndEnds) {
    Recorder c;
    int32_t over = DrawWrappedText(c, "QQQQQQQQQW", TRect{0, 0, 35, 20});
    // a word with no hyphenation point: each piece but the last ends in a hyphen, within the box
    ASSERT_EQ(c.Texts.size(), 5u);
    EXPECT_EQ(c.Texts[0].Text, "QQ-");
    EXPECT_EQ(c.Texts[4].Text, "QW");
    EXPECT_EQ(over, 5 * 20 - 20);

    // narrower than one character: one character a line, still ending
    Recorder n;
    EXPECT_EQ(DrawWrappedText(n, "ABCD  EF", TRect{0, 0, 1, 10}), 6 * 20 - 10);
    ASSERT_EQ(n.Texts.size(), 6u);
    EXPECT_EQ(n.Texts[3].Text, "D");
    EXPECT_EQ(n.Texts[4].Text, "E");
}

TEST(CanvasText, DrawWrappedTextOverlinesMarkedWords) {
    Recorder c;
    c.Font().Color = clBlue;
    DrawWrappedText(c, "Sand#, kiesig#", TRect{0, 0, 300, 20});
    // the marks take no room when the lines are counted, and are not drawn
    ASSERT_EQ(c.Lines.size(), 2u);
    EXPECT_EQ(c.Lines[0].From, (TPoint{0, 2}));
    EXPECT_EQ(c.Lines[0].To, (TPoint{40, 2}));
    EXPECT_EQ(c.Lines[0].Color, clBlue);
    EXPECT_EQ(c.Lines[1].From, (TPoint{60, 2})); // after ", "
    EXPECT_EQ(c.Lines[1].To, (TPoint{120, 2}));
    QString drawn;
    for (auto& t : c.Texts)
        drawn += t.Text;
    EXPECT_EQ(drawn, "Sand, kiesig");
    EXPECT_EQ(c.Pen().Color, clBlack);
}

TEST(CanvasText, OverlinedTextOutBarsTheWordBeforeEachMark) {
    Recorder c;
    OverlinedTextOut(c, 100, 50, "fein sand# und kies");
    ASSERT_EQ(c.Lines.size(), 1u);
    EXPECT_EQ(c.Lines[0].From, (TPoint{150, 52}));
    EXPECT_EQ(c.Lines[0].To, (TPoint{190, 52}));
    ASSERT_EQ(c.Texts.size(), 2u);
    EXPECT_EQ(c.Texts[0].Text, "fein sand");
    EXPECT_EQ(c.Texts[1].Text, " und kies");
    EXPECT_EQ(c.Texts[1].X, 190);

    // two marked words in a row: each bar covers its own word
    Recorder d;
    OverlinedTextOut(d, 0, 0, "ab#cd#");
    ASSERT_EQ(d.Lines.size(), 2u);
    EXPECT_EQ(d.Lines[0].From.X, 0);
    EXPECT_EQ(d.Lines[0].To.X, 20);
    EXPECT_EQ(d.Lines[1].From.X, 20);
    EXPECT_EQ(d.Lines[1].To.X, 40);
}

TEST(CanvasText, AlignedTextOutModes) {
    struct Case {
        int32_t Mode;
        QString Text;
        std::vector<std::pair<int32_t, QString>> Expected; // X and text of each piece
    };
    const Case cases[] = {
        {0, "abc", {{100, "abc"}}},
        {1, "abc", {{70, "abc"}}},
        {2, "abc", {{85, "abc"}}},
        {3, "12,5", {{70, "12,"}, {100, "5"}}},
        {3, "125", {{100, "125"}}},
        {4, "abc", {}},
        {-1, "abc", {}},
    };
    for (const Case& k : cases) {
        Recorder c;
        AlignedTextOut(c, 100, 7, k.Text, k.Mode);
        SCOPED_TRACE(k.Mode);
        ASSERT_EQ(c.Texts.size(), k.Expected.size());
        for (size_t i = 0; i < k.Expected.size(); ++i) {
            EXPECT_EQ(c.Texts[i].X, k.Expected[i].first);
            EXPECT_EQ(c.Texts[i].Text, k.Expected[i].second);
            EXPECT_EQ(c.Texts[i].Y, 7);
        }
    }
}

TEST(CanvasText, AlignedTextOutSplitsAtTheCommaOnPaper) {
    QImage img(200, 60, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        TPainterCanvas c(&img);
        c.Font().Height = -30;
        c.Brush().Style = bsClear;
        AlignedTextOut(c, 100, 10, "12,5", 3);
    }
    save(img, "aligned_mode3");
    auto [l, r] = inkColumns(img, QRect(0, 0, 100, 60));
    EXPECT_GT(l, 40); // "12," ends at the split
    EXPECT_GT(r, 90);
    auto [l2, r2] = inkColumns(img, QRect(100, 0, 100, 60));
    EXPECT_GE(l2, 100); // "5" starts at it
    EXPECT_LT(r2, 125);
}

TEST(CanvasText, TextOutWithIndexDrawsTheMiddleSmaller) {
    Recorder c;
    c.Font().Height = 36; // "X" is 36 high; the index font 20
    int32_t w = TextOutWithIndex(c, 10, 100, "m2 Fläche", 2, 1, true);
    ASSERT_EQ(c.Texts.size(), 3u);
    EXPECT_EQ(c.Texts[0].Text, "m");
    EXPECT_EQ(c.Texts[1].Text, "2");
    EXPECT_EQ(c.Texts[1].FontHeight, 20);
    EXPECT_EQ(c.Texts[1].X, 10 + 18);
    EXPECT_EQ(c.Texts[1].Y, 100 + 18);
    EXPECT_EQ(c.Texts[2].Text, " Fläche");
    EXPECT_EQ(c.Texts[2].X, 10 + 18 + 10);
    EXPECT_EQ(c.Texts[2].FontHeight, 36);
    EXPECT_EQ(w, 18 + 10 + 7 * 18);
    EXPECT_EQ(c.Font().Height, 36);

    Recorder e; // an exponent stands high
    e.Font().Height = 36;
    TextOutWithIndex(e, 0, 100, "10-3", 3, 2, false);
    EXPECT_EQ(e.Texts[1].Text, "-3");
    EXPECT_EQ(e.Texts[1].Y, 100);

    Recorder o; // positions beyond the text draw what there is
    EXPECT_EQ(TextOutWithIndex(o, 0, 0, "ab", 5, 3, true), 20);
}

TEST(CanvasText, DrawCrossHairIsDottedAndBlack) {
    QImage img(60, 60, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        TPainterCanvas c(&img);
        c.Pen().Color = clRed;
        DrawCrossHair(c, 30, 30, 20);
    }
    save(img, "crosshair");
    int row = 0, column = 0, other = 0;
    for (int i = 0; i < 60; ++i) {
        row += img.pixel(i, 30) == 0xFF000000;
        column += img.pixel(30, i) == 0xFF000000;
    }
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x)
            if (x != 30 && y != 30) other += img.pixel(x, y) != 0xFFFFFFFF;
    EXPECT_GT(row, 10);
    EXPECT_LT(row, 35); // gaps between the dots
    EXPECT_GT(column, 10);
    EXPECT_LT(column, 35);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(img.pixel(5, 30), 0xFFFFFFFF); // beyond X - R
}

TEST(CanvasText, WrappedTextOnPaperWithBars) {
    QImage img(300, 200, QImage::Format_RGB32);
    img.fill(Qt::white);
    int32_t over;
    {
        TPainterCanvas c(&img);
        c.Font().Height = -24;
        c.Brush().Style = bsClear;
        c.Pen().Width = 2;
        c.Rectangle(20, 20, 221, 181);
        over = DrawWrappedText(c, "Mittelsand#, schwach feinkiesig, stark schluffig#, Steine",
                               TRect{20, 20, 220, 180});
    }
    save(img, "wrapped_text");
    EXPECT_EQ(over, 0);
    auto [t, b] = inkRows(img, QRect(25, 25, 190, 150));
    // vertically centred between 20 and 180
    EXPECT_NEAR((t + b) / 2.0, 100, 8);
    auto [l, r] = inkColumns(img, QRect(22, 22, 197, 156));
    EXPECT_LT(l, 26);
    EXPECT_LT(r, 220);
}

} // namespace
} // namespace kv
