/*
 * Checks the numeric helpers behind axis scaling, the conversion between values and canvas points,
 * aligned and rotated text, and the font record in its stream, canvas, LOGFONT and INI forms.
 * Numeric cases concentrate on the limits, where a range is empty, a value is not finite or
 * rounding would overflow. Text is drawn into a blank image and judged by counting pixels in
 * chosen regions, after the canvas has gone out of scope. Font records are compared with literal
 * bytes, which pins the layout on disk.
 */
#include "core/chart/chart_font.h"
#include "core/chart/chart_tools.h"

#include "platform/gdi/painter_canvas.h"
#include "platform/registry/ini_file.h"
#include "platform/rtl/exceptions.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <limits>

#include <QImage>
#include <cmath>

namespace kv {
namespace {

// LowerDecade and UpperDecade round to powers of ten and leave an exact power alone. Zero and
// negative input have no logarithm, so fixed bounds come back: 0.00001 below and 1 above.
TEST(ChartTools, DecadesAndNiceNumbers) {
    EXPECT_DOUBLE_EQ(LowerDecade(350), 100);
    EXPECT_DOUBLE_EQ(LowerDecade(0.02), 0.01);
    EXPECT_DOUBLE_EQ(LowerDecade(100), 100);
    EXPECT_DOUBLE_EQ(LowerDecade(0), 0.00001);
    EXPECT_DOUBLE_EQ(LowerDecade(-5), 0.00001);
    EXPECT_DOUBLE_EQ(UpperDecade(350), 1000);
    EXPECT_DOUBLE_EQ(UpperDecade(100), 100);
    EXPECT_DOUBLE_EQ(UpperDecade(0), 1);
    EXPECT_DOUBLE_EQ(UpperDecade(NAN), 1);

    // NiceCeil scales the magnitude to 1..10 and takes the first step not below it: 37 is 3.7 x
    // 10, the next step is 5, giving 50. Above 7 the result is the next power of ten, so 8.5 gives
    // 10. The sign is put back afterwards, so -260 moves away from zero to -300.
    const std::vector<double> steps{1, 2, 3, 5, 7};
    const std::pair<double, double> cases[] = {{4.2, 5},     {1.5, 2},     {8.5, 10},    {0.023, 0.03},
                                               {-260, -300}, {9.99, 10},   {0, 0},       {37, 50},
                                               {50, 50},     {1000, 1000}, {7e-9, 7e-9}, {6.1e20, 7e20}};
    for (auto [x, expected] : cases)
        EXPECT_DOUBLE_EQ(NiceCeil(steps, x), expected) << x;
    // A range of 10 over 5 segments gives 2; with 0 segments the answer is 0 instead of a division
    // by zero.
    EXPECT_DOUBLE_EQ(AxisStep(5, 10, 0), 2);
    EXPECT_DOUBLE_EQ(AxisStep(0, 10, 0), 0);

    // near the top of the double range the rounding of an axis never gives a bound that is no number
    for (double x : {1.7e308, -1.7e308, std::numeric_limits<double>::max()})
        EXPECT_DOUBLE_EQ(NiceCeil(steps, x), x) << x;
    EXPECT_DOUBLE_EQ(UpperDecade(1.7e308), 1.7e308);
    EXPECT_DOUBLE_EQ(UpperDecade(1e308), 1e308);
    // The power of ten below the smallest double would become 0, which a logarithmic axis cannot
    // use as a bound.
    EXPECT_GT(LowerDecade(std::numeric_limits<double>::denorm_min()), 0);
}

TEST(ChartTools, MappingBetweenValuesAndCanvas) {
    const TRect r{100, 200, 1100, 700};
    EXPECT_EQ(RealToScreen(r, 0, 0, 10, 5, 0, 0), (TPoint{100, 200}));
    EXPECT_EQ(RealToScreen(r, 0, 0, 10, 5, 10, 5), (TPoint{1100, 700}));
    // X is 100 + 2.5 / 10 x 1000 = 350 and Y is 200 + 1 / 5 x 500 = 300.
    EXPECT_EQ(RealToScreen(r, 0, 0, 10, 5, 2.5, 1), (TPoint{350, 300}));
    // halves to even: 1000 / 400 x 1 = 2.5 -> 2
    EXPECT_EQ(RealToScreen(TRect{0, 0, 1000, 10}, 0, 0, 400, 1, 1, 0).X, 2);
    // an empty range or a value that is not finite stays on the edge instead of failing
    EXPECT_EQ(RealToScreen(r, 3, 3, 3, 3, 7, NAN), (TPoint{100, 200}));
    // The quotient overflows a double, so the coordinate is held at the largest 32-bit integer
    // instead of being converted out of range.
    EXPECT_EQ(RealToScreen(r, 0, 0, 1e-300, 1, 1e300, 0).X, INT32_MAX);

    double x, y;
    EXPECT_TRUE(ScreenToReal(r, TPoint{350, 300}, 0, 0, 10, 5, x, y));
    EXPECT_DOUBLE_EQ(x, 2.5);
    EXPECT_DOUBLE_EQ(y, 1);
    EXPECT_TRUE(ScreenToReal(r, TPoint{100, 200}, 0, 0, 10, 5, x, y));
    // The left and top edges belong to the rectangle, the right edge does not.
    EXPECT_FALSE(ScreenToReal(r, TPoint{1100, 300}, 0, 0, 10, 5, x, y));
    // An empty rectangle reports failure but still sets the results to the range minimum, so x is
    // 1 afterwards.
    EXPECT_FALSE(ScreenToReal(TRect{5, 5, 5, 5}, TPoint{5, 5}, 1, 2, 3, 4, x, y));
    EXPECT_DOUBLE_EQ(x, 1);
    // Mirroring swaps distances from the two ends: 200 + 700 - 250 = 650.
    EXPECT_EQ(MirrorInRange(200, 700, 250), 650);
}

TEST(ChartTools, AlignedAndRotatedText) {
    QImage img = test::BlankImage(300, 200);
    {
        TPainterCanvas c(&img);
        c.Font().Height = -20;
        TextOutAligned(&c, "Mitte", 150, 3, 10); // no such alignment: nothing
    }
    EXPECT_EQ(test::CountColor(img, qRgb(255, 255, 255), img.rect()), 300 * 200);
    {
        TPainterCanvas c(&img);
        c.Font().Height = -20;
        c.Brush().Style = bsClear;
        TextOutAligned(&c, "Ende", 150, 1, 10);               // ends at x 150
        TextOutRotated(&c, nullptr, 50, 190, 90, "Aufwärts"); // reads upwards from (50, 190)
        EXPECT_EQ(c.Font().Escapement, 0);                    // the canvas font comes back
    }
    const QRgb w = qRgb(255, 255, 255);
    const int right = 300 * 200 - test::CountColor(img, w, QRect(151, 0, 149, 40));
    // If the 149 x 40 region is wholly white, both sides are 60000 - 5960 = 54040; one inked pixel
    // there breaks the equality.
    EXPECT_EQ(right, 300 * 200 - 149 * 40); // nothing right of the end
    EXPECT_GT(40 * 150 - test::CountColor(img, w, QRect(0, 0, 151, 40)), 20);
    // rotated text: a tall narrow band right of x 50, above y 190
    EXPECT_GT(30 * 150 - test::CountColor(img, w, QRect(50, 40, 30, 150)), 50);
    EXPECT_EQ(test::CountColor(img, w, QRect(0, 50, 45, 150)), 45 * 150);
}

TEST(ChartFont, RecordRoundTripAndStyleBytes) {
    TChartFont f;
    EXPECT_EQ(f.FontName(), "Arial");
    EXPECT_EQ(f.Size(), 10);
    f.SetFontName("Verdana");
    f.SetSize(12);
    f.SetItalic(true);
    f.SetStrikeOut(true);
    f.SetColor(0x123456);
    TMemoryStream s;
    f.Store(s);
    // Layout: 32-bit character count, 16-bit characters, 32-bit size, then one byte each for bold,
    // italic, underline and strike-out, and the colour as a little-endian integer.
    EXPECT_EQ(test::ToHex(s.Data()),
              "07 00 00 00 56 00 65 00 72 00 64 00 61 00 6e 00 61 00 0c 00 00 00 00 01 00 01 56 34 12 00");
    // Store leaves the position at the end, so the stream is rewound before reading.
    s.SetPosition(0);
    TChartFont g;
    g.SetUnderLine(true); // cleared by the record's byte
    g.Load(s);
    EXPECT_TRUE(f == g);

    // bold and italic bytes both set; underline and strike-out bytes 0 clear what was set
    TMemoryStream t = test::HexStream("01 00 00 00 41 00  09 00 00 00  01 01 00 00  ff 00 00 00");
    TChartFont h;
    h.SetUnderLine(true);
    h.SetStrikeOut(true);
    h.Load(t);
    EXPECT_TRUE(h.Bold() && h.Italic());
    EXPECT_FALSE(h.UnderLine() || h.StrikeOut());
    EXPECT_EQ(h.Color(), 0xff);

    // old record: short string, size stored in another unit (35 -> 9 points)
    TMemoryStream old = test::HexStream("05 41 72 69 61 6c  23 00 00 00  00 00 01 00  00 00 00 00");
    TChartFont o;
    o.LoadShortString(old);
    EXPECT_EQ(o.FontName(), "Arial");
    // 0x23 is 35, and 35 x 254 / 1000 = 8.89 rounds to 9 points.
    EXPECT_EQ(o.Size(), 9);
    EXPECT_TRUE(o.UnderLine());

    // The record stops after two of the four size bytes, so the reader must throw rather than
    // accept a partial number.
    TMemoryStream cut = test::HexStream("01 00 00 00 41 00 09 00");
    EXPECT_THROW(o.Load(cut), EReadError);
}

TEST(ChartFont, CanvasLogFontAndIni) {
    TChartFont f;
    f.SetBold(true);
    QImage img = test::BlankImage(10, 10);
    TPainterCanvas c(&img);
    f.SetCanvasFont(&c);
    EXPECT_EQ(c.Font().Height, 35); // 10 x 254 / 72 = 35.28
    EXPECT_TRUE(c.Font().Bold);
    f.SetCanvasFont(nullptr);

    f.SetFontName("A very long typeface name that does not fit");
    TLogFontW lf;
    // A stale width shows that SetLogFont overwrites the structure's old contents: it must come
    // back as 0.
    lf.lfWidth = 99;
    f.SetLogFont(lf);
    // 10 x 96 / 72 = 13.3 gives 13 pixels at 96 per inch, while the canvas font above uses tenths
    // of a millimetre.
    EXPECT_EQ(lf.lfHeight, 13); // MulDiv(10, 96, 72)
    EXPECT_EQ(lf.lfWidth, 0);
    EXPECT_EQ(lf.lfWeight, 700);
    EXPECT_EQ(lf.lfPitchAndFamily, 0x20);
    // The face name field holds 32 characters with its terminator, so the 43-character name is cut
    // to 31.
    EXPECT_EQ(QString::fromUtf16(lf.lfFaceName), f.FontName().left(31));

    QTemporaryDir dir;
    {
        TIniFile ini(dir.filePath("chart.ini"));
        f.SetUnderLine(true);
        f.SetColor(clRed);
        f.WriteToIniFile(&ini, "Diagramm", "Achse");
        TChartFont g;
        // Read through the same TIniFile object that wrote the values, so the test does not depend
        // on when the file reaches the disk.
        g.ReadFromIniFile(&ini, "Diagramm", "Achse");
        EXPECT_TRUE(f == g);
        TChartFont h;
        // 17 differs from the default of 10, so a reader that fell back to defaults for missing
        // keys would be noticed. A null INI file must leave the font alone in the same way.
        h.SetSize(17);
        h.ReadFromIniFile(&ini, "Diagramm", "Fehlt"); // missing keys keep the values
        EXPECT_EQ(h.Size(), 17);
        h.ReadFromIniFile(nullptr, "Diagramm", "Achse");
        EXPECT_EQ(h.Size(), 17);
    }
}

} // namespace
} // namespace kv
