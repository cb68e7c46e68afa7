// Paper drawing helpers: text in a rectangle, hanging indent, markers, letter boxes, sides, values.
#include "core/foundation/gdi_helpers.h"
#include "platform/gdi/painter_canvas.h"
#include "platform/gdi/system_colors.h"
#include "recording_canvas.h"

#include <QImage>
#include <gtest/gtest.h>

namespace kv {
namespace {

// QRgb holds alpha, red, green and blue from the top byte down. QImage::pixel returns alpha FF for
// an RGB32 picture, so these values can be compared with it directly.
constexpr QRgb White = 0xFFFFFFFF;
constexpr QRgb Black = 0xFF000000;
constexpr QRgb Red = 0xFFFF0000;

// The picture starts all white, so a pixel that is not White afterwards was painted by the test.
QImage blank(int W, int H) {
    QImage img(W, H, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

// Pictures are written only when KV_SAVE_PICTURES names a folder. The result of Img.save is not
// looked at, so a folder that does not exist fails no test.
void save(const QImage& Img, const char* Name) {
    QByteArray dir = qgetenv("KV_SAVE_PICTURES");
    if (!dir.isEmpty()) Img.save(QString::fromLocal8Bit(dir) + "/" + Name + ".png");
}

/// First and last row (or column) with dark ink in the area; -1 when none.
std::pair<int, int> ink(const QImage& Img, QRect Area, bool Rows) {
    // Rows picks which way i runs: down the rows, or across the columns. The results are positions
    // in the picture, not in Area: ink that starts in the fifth column of an area at x = 200 gives
    // 204.
    int first = -1, last = -1;
    int n = Rows ? Area.height() : Area.width(), m = Rows ? Area.width() : Area.height();
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < m; ++j) {
            int x = Area.left() + (Rows ? j : i), y = Area.top() + (Rows ? i : j);
            // Dark means a grey below 128, so the pale pixels of smoothed edges are passed over.
            // Pure red has a grey of 87 and counts as ink too.
            if (qGray(Img.pixel(x, y)) < 128) {
                if (first < 0) first = i + (Rows ? Area.top() : Area.left());
                last = i + (Rows ? Area.top() : Area.left());
                // One dark pixel settles the row, and last keeps moving on, so gaps between lines
                // or letters lie inside the returned range.
                break;
            }
        }
    return {first, last};
}

struct Recorder : test::TRecordingCanvas {
    Recorder() { FFont.Height = 20; } // characters 10 wide, lines 20 tall
};

// Each mode draws into its own column 200 wide, so its ink can be measured without the others.
// Mode 0 is expected around the middle row 100, mode 1 at the top left, mode 2 centred across its
// column. The return value is the height of the text, here one line.
TEST(GdiHelpers, DrawTextInRectModes) {
    QImage img = blank(600, 200);
    int32_t line = 0, h0 = 0, h1 = 0, h2 = 0;
    {
        TPainterCanvas c(&img);
        // In GDI a negative height is that of the characters without internal leading, so a line
        // may be taller than 20. That is why it is measured below.
        c.Font().Height = -20;
        c.Brush().Style = bsClear;
        line = c.TextHeight("Xy");
        h0 = DrawTextInRect(c, "Ton", TRect{0, 0, 200, 200}, 0);
        h1 = DrawTextInRect(c, "Ton", TRect{200, 0, 400, 200}, 1);
        h2 = DrawTextInRect(c, "Ton", TRect{400, 0, 600, 200}, 2);
    }
    save(img, "text_in_rect");
    EXPECT_EQ(h0, line);
    EXPECT_EQ(h1, line);
    EXPECT_EQ(h2, line);
    auto [t0, b0] = ink(img, QRect(0, 0, 200, 200), true);
    EXPECT_GT(t0, 100 - line);
    EXPECT_LT(b0, 100 + line);
    auto [t1, b1] = ink(img, QRect(200, 0, 200, 200), true);
    EXPECT_LT(t1, line);
    auto [l1, r1] = ink(img, QRect(200, 0, 200, 200), false);
    EXPECT_LT(l1, 203);
    auto [l2, r2] = ink(img, QRect(400, 0, 200, 200), false);
    // 599 is the last column of the third rectangle, so this compares the left gap with the right
    // one: ink from 480 to 519 would give 80 and 80.
    EXPECT_NEAR(l2 - 400, 599 - r2, 3);
}

// With an indent of 0 both functions must agree in breaks and positions. The short text stays on
// one line, the long one has to wrap in the 140 pixels between 10 and 150.
TEST(GdiHelpers, FitTextToWidthWithoutIndentIsDrawTextInRect) {
    const QString texts[] = {"Ton", "Feinsand, mittelsandig, schwach schluffig, Wurzelreste"};
    for (const QString& text : texts) {
        for (int32_t mode = 0; mode <= 2; ++mode) {
            QImage a = blank(200, 200), b = blank(200, 200);
            int32_t ha, hb;
            {
                TPainterCanvas c(&a);
                c.Font().Height = -16;
                ha = FitTextToWidth(c, text, TRect{10, 10, 150, 190}, 0, mode);
            }
            {
                TPainterCanvas c(&b);
                c.Font().Height = -16;
                hb = DrawTextInRect(c, text, TRect{10, 10, 150, 190}, mode);
            }
            EXPECT_EQ(ha, hb);
            // Equal heights could hide a shifted or differently broken text, so the pictures are
            // compared pixel by pixel.
            EXPECT_TRUE(a == b) << text.toStdString() << " mode " << mode;
        }
    }
}

TEST(GdiHelpers, FitTextToWidthHangsTheRestByTheIndent) {
    QImage img = blank(300, 200);
    int32_t line = 0, h = 0;
    {
        TPainterCanvas c(&img);
        c.Font().Height = -16;
        c.Brush().Style = bsClear;
        line = c.TextHeight("Xy");
        h = FitTextToWidth(c, "Feinsand, mittelsandig, schwach schluffig, mit Wurzelresten",
                           TRect{10, 10, 160, 190}, 30, 1);
    }
    save(img, "hanging_indent");
    EXPECT_GE(h, 3 * line);
    // first line from the left edge, the rest only from the indent on
    auto [l1, r1] = ink(img, QRect(0, 10, 300, line), false);
    EXPECT_LT(l1, 13);
    // The area starts one line down to leave out the first line. The rest begins at 10 + 30 = 40;
    // the pixels up to 43 allow for the blank edge of a glyph.
    auto [l2, r2] = ink(img, QRect(0, 10 + line, 300, 190 - line), false);
    EXPECT_GE(l2, 40);
    EXPECT_LT(l2, 44);
    auto [t, b] = ink(img, QRect(0, 0, 300, 200), true);
    // The returned height counts from the rectangle's top at 10 and has to cover the lowest ink.
    EXPECT_LE(b, 10 + h);
}

TEST(GdiHelpers, FitTextToWidthBreaksAtTheFirstLineEnd) {
    Recorder c;
    // the first line ends before the width is used up: it is drawn whole, and nothing twice
    int32_t h =
        FitTextToWidth(c, "Ton, schluffig\r\nweich bis steif, dunkelbraun", TRect{0, 0, 200, 200}, 30, 1);
    ASSERT_GE(c.Texts.size(), 2u);
    EXPECT_EQ(c.Texts[0].Text, "Ton, schluffig");
    EXPECT_EQ(c.Texts[0].X, 0);
    EXPECT_EQ(c.Texts[1].Text, "weich bis steif,"); // 17 characters fit the indented 170
    EXPECT_EQ(c.Texts[1].X, 30);
    // The second part starts one line of 20 below the first, straight after the line end in the
    // text.
    EXPECT_EQ(c.Texts[1].Y, 20);
    QString all;
    for (auto& t : c.Texts)
        all += t.Text;
    // The line end and the blank at a break are not drawn, so the pieces join without them. A
    // piece drawn twice or lost would show here.
    EXPECT_EQ(all, "Ton, schluffigweich bis steif,dunkelbraun");
    // Three lines of 20: the first, "weich bis steif," and "dunkelbraun".
    EXPECT_EQ(h, 60);

    // a word wider than the rectangle: the first line takes what fits, the rest goes on after it
    Recorder w;
    // 16 characters need 160. The first line takes ten of them in its 100, and the other six need
    // 60 of the 80 left beside the indent.
    FitTextToWidth(w, "Donaudampfschiff", TRect{0, 0, 100, 100}, 20, 1);
    ASSERT_EQ(w.Texts.size(), 2u);
    EXPECT_EQ(w.Texts[0].Text, "Donaudampf");
    EXPECT_EQ(w.Texts[1].Text, "schiff");

    // mode 0 centres the block of both parts
    Recorder m;
    int32_t hm = FitTextToWidth(m, "aaaa bbbb cccc", TRect{0, 0, 60, 100}, 10, 0);
    EXPECT_EQ(hm, 60); // "aaaa", then 50 wide after the indent: "bbbb" / "cccc"
    ASSERT_FALSE(m.Texts.empty());
    EXPECT_EQ(m.Texts[0].Text, "aaaa");
    EXPECT_EQ(m.Texts[0].Y, (100 - hm) / 2);
}

TEST(GdiHelpers, SelectionHandlesAndMarkers) {
    QImage img = blank(200, 120);
    TPen pen;
    TBrush brush;
    {
        TPainterCanvas c(&img);
        DrawSelectionHandles(TRect{0, 0, 100, 100}, c);
        // Copied before the marker helpers run, so the checks below see the pen and brush that
        // DrawSelectionHandles left.
        pen = c.Pen();
        brush = c.Brush();
        DrawMarkSquare(TPoint{150, 20}, c, clRed);
        EXPECT_EQ(c.Brush().Style, bsClear);
        DrawTriangleMarker(TPoint{120, 80}, c, clRed);
        EXPECT_EQ(c.Brush().Style, bsClear);
    }
    save(img, "markers");
    EXPECT_EQ(brush.Style, bsClear);
    EXPECT_EQ(pen.Color, clBlack);
    const QRgb handle = qRgb(51, 153, 255);
    // The handles are centred 16 pixels in from each corner of the rectangle: 0 + 16 and 100 - 16.
    for (QPoint p : {QPoint(16, 16), QPoint(84, 16), QPoint(84, 84), QPoint(16, 84)})
        EXPECT_EQ(img.pixel(p), handle);
    EXPECT_EQ(img.pixel(50, 50), White);
    EXPECT_EQ(img.pixel(1, 1), White); // outside the circle in the corner
    // 17 pixels right of the first handle's centre, so this keeps its radius below 17.
    EXPECT_EQ(img.pixel(33, 16), White);
    // square: 140..159
    EXPECT_EQ(img.pixel(140, 10), Red);
    // The square reaches 10 pixels either way from (150, 20), with the right and bottom ends left
    // out: 140 to 159 across, 10 to 29 down.
    EXPECT_EQ(img.pixel(159, 29), Red);
    EXPECT_EQ(img.pixel(160, 20), White);
    // triangle: tip at (120, 80), opening to the right up to x = 136
    EXPECT_EQ(img.pixel(130, 80), Red);
    EXPECT_EQ(img.pixel(119, 80), White);
    // Two pixels right of the tip the triangle is still less than 10 high on this side; 15 pixels
    // right of it, in the next check, it has to reach 14.
    EXPECT_EQ(img.pixel(122, 70), White);
    EXPECT_EQ(img.pixel(135, 66), Red);
}

TEST(GdiHelpers, LetterBoxAndEllipseKeepTheFont) {
    QImage img = blank(200, 80);
    {
        TPainterCanvas c(&img);
        c.Font().Height = -13;
        c.Font().Name = "Liberation Serif";
        c.Brush().Color = clRed;
        DrawLetterBox(c, 10, 10, "A");
        DrawLetterEllipse(c, 100, 10, "B");
        // The helpers draw with the caller's canvas, so height, name and weight must be as they
        // were before both calls.
        EXPECT_EQ(c.Font().Height, -13);
        EXPECT_EQ(c.Font().Name, "Liberation Serif");
        EXPECT_FALSE(c.Font().Bold);
    }
    save(img, "letter_box");
    // the polygon includes its right and bottom edge
    EXPECT_EQ(img.pixel(10, 10), Black);
    EXPECT_EQ(img.pixel(60, 60), Black);
    // The box runs from 10 to 60, so 61 is the first column outside it.
    EXPECT_EQ(img.pixel(61, 35), White);
    EXPECT_EQ(img.pixel(14, 14), Red);
    auto [l, r] = ink(img, QRect(12, 12, 47, 47), false);
    EXPECT_NEAR((l + r) / 2.0, 35, 2);
    auto [t, b] = ink(img, QRect(12, 12, 47, 47), true);
    EXPECT_NEAR((t + b) / 2.0, 35, 4);
    EXPECT_EQ(img.pixel(100, 35), Black); // ellipse's left edge
    // Just inside the corner of the surrounding rectangle but outside the curve, which tells an
    // ellipse from a box.
    EXPECT_EQ(img.pixel(101, 12), White);
    auto [l2, r2] = ink(img, QRect(105, 15, 65, 40), false);
    EXPECT_NEAR((l2 + r2) / 2.0, 137, 2);
}

TEST(GdiHelpers, DrawRectSides) {
    struct Case {
        // The first row of flags is passed to DrawRectSides in this order; the second row says
        // what has to be seen in the picture.
        const char* Name;
        bool Top, Right, Bottom, Left, Transparent;
        bool TopLine, RightLine, BottomLine, LeftLine, Filled;
    };
    const Case cases[] = {
        {"bottom only, transparent", false, false, true, false, true, false, false, true, false, false},
        {"all, transparent", true, true, true, true, true, true, true, true, true, false},
        {"all, filled", true, true, true, true, false, true, true, true, true, true},
        {"top and left, filled", true, false, false, true, false, true, false, false, true, true},
        {"none, filled", false, false, false, false, false, false, false, false, false, true},
    };
    for (const Case& k : cases) {
        QImage img = blank(60, 60);
        {
            TPainterCanvas c(&img);
            c.Brush().Color = clRed;
            c.Pen().Style = psSolid;
            DrawRectSides(c, 10, 10, 50, 50, k.Top, k.Right, k.Bottom, k.Left, k.Transparent);
            // The pen has to come back solid even from the cases that leave sides out.
            EXPECT_EQ(c.Pen().Style, psSolid);
        }
        SCOPED_TRACE(k.Name);
        // Comparing two bools checks both ways: a side not asked for must be absent just as a side
        // asked for must be there.
        EXPECT_EQ(img.pixel(30, 10) == Black, k.TopLine);
        EXPECT_EQ(img.pixel(50, 30) == Black, k.RightLine);
        EXPECT_EQ(img.pixel(30, 50) == Black, k.BottomLine);
        EXPECT_EQ(img.pixel(10, 30) == Black, k.LeftLine);
        EXPECT_EQ(img.pixel(30, 30) == Red, k.Filled);
        EXPECT_EQ(img.pixel(5, 5), White);
    }
}

TEST(GdiHelpers, PageInTenthsOfAMillimetre) {
    // 10 x 6 cm at 4 pixels per millimetre, drawn in document units
    QImage img = blank(400, 240);
    {
        TPainterCanvas c(&img);
        // The mode comes first because GDI ignores the extents in a fixed mode such as MM_TEXT.
        // 1000 units then span 400 pixels, so one unit is 0.4 pixel.
        c.SetMapMode(MM_ANISOTROPIC);
        c.SetWindowExtEx(1000, 600);
        c.SetViewportExtEx(400, 240);
        // 3.5 mm, which is 35 * 0.4 = 14 pixels.
        c.Font().Height = 35;
        c.Brush().Style = bsClear;
        DrawRectSides(c, 50, 50, 950, 550, true, true, true, true, true);
        DrawLetterBox(c, 100, 100, "G");
        DrawLetterEllipse(c, 200, 100, "U");
        c.Brush().Style = bsClear;
        DrawTextInRect(c, "Feinsand, schwach schluffig, mit Wurzelresten", TRect{400, 100, 900, 300}, 2);
        DrawSelectionHandles(TRect{100, 350, 400, 520}, c);
        DrawTriangleMarker(TPoint{500, 450}, c, clRed);
    }
    save(img, "page_mm10");
    EXPECT_EQ(img.pixel(20, 100), Black); // the frame at 5 mm
    EXPECT_EQ(img.pixel(40, 40), Black);  // the letter box's corner at 1 cm
    EXPECT_EQ(img.pixel(60, 60), Black);  // its opposite corner 5 mm on
    EXPECT_EQ(img.pixel(43, 43), White);
    // The text rectangle maps to 160 to 360 across and 40 to 120 down. The area starts 10 rows
    // higher, so ink above the rectangle would be caught.
    auto [t, b] = ink(img, QRect(160, 30, 200, 100), true);
    EXPECT_GE(t, 40);
    EXPECT_GT(b, t + 14); // at least two lines of 3.5 mm
}

TEST(GdiHelpers, Values) {
    TPatternStruc a{}, b{};
    EXPECT_TRUE(SamePatternStruc(a, b));
    b[3].Pattern = 7;
    EXPECT_FALSE(SamePatternStruc(a, b));
    // Copied back so that PosPattern alone differs in the next comparison.
    b = a;
    b[1].PosPattern = poLeft;
    EXPECT_FALSE(SamePatternStruc(a, b));

    EXPECT_DOUBLE_EQ(RoundToStep(2.26, 0.5), 2.5);
    // Halves go to the even step: 2.25 / 0.5 = 4.5 becomes 4 and gives 2.0, while 2.75 / 0.5 = 5.5
    // becomes 6 and gives 3.0.
    EXPECT_DOUBLE_EQ(RoundToStep(2.25, 0.5), 2.0);
    EXPECT_DOUBLE_EQ(RoundToStep(2.75, 0.5), 3.0);
    EXPECT_DOUBLE_EQ(RoundToStep(-1.3, 1.0), -1.0);

    EXPECT_EQ(MidCoord(3, 4), 3);
    // -1.5 is cut towards zero; rounding down would give -2.
    EXPECT_EQ(MidCoord(-3, 0), -1);
    // The sum of the two does not fit 32 bits, so the middle cannot be worked out by a plain
    // int32_t addition.
    EXPECT_EQ(MidCoord(INT32_MAX, INT32_MAX), INT32_MAX);

    QStringList l{"", "a", "", "", "b", ""};
    DeleteEmptyStrings(l);
    EXPECT_EQ(l, (QStringList{"a", "b"}));

    // In the DOS code pages 437 and 850 the bytes 81, 94 and E1 stand for ü, ö and ß.
    EXPECT_EQ(OemToAnsiString(QByteArray("Gr\x81n \x94l \xe1", 9)), QString::fromUtf8("Grün öl ß"));
}

} // namespace
} // namespace kv
