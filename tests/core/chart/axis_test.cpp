/*
 * Drives horizontal and vertical axes through their setters and compares the ticks, labels, range
 * values and stored records they return with worked numbers. A table of linear and logarithmic
 * ranges goes from setter to byte record and back into the axis, then through ticks, scaling,
 * point mapping and drawing. The other tests look at one behaviour each: logarithmic positions,
 * label texts, the switch to logarithmic, evenly spaced range values and the two record layouts.
 * Several reuse one axis from step to step, so the order of their calls matters.
 */
#include "core/chart/axis.h"
#include "core/chart/chart.h"

#include "platform/gdi/painter_canvas.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cmath>

namespace kv {
namespace {

// One row of the table: the axis settings, the length to lay ticks along, and what must come out.
// Min may exceed Max, since a reversed linear range is drawn as it stands: 10..0 starts with the
// tick 10 and ends with 0.
struct TRangeCase {
    bool Log;
    double Min, Max;
    int Segments;
    double Length;
    // Logarithmic counts follow the decades, not Segments. For 0.5..50 the main ticks are 1 and
    // 10, and the minor ones are 0.5 to 0.9 (5), 2 to 9 (8) and 20 to 50 (4), 17 together.
    int MainTicks, MinorTicks;
    // Values of the first and last main tick in order of position; not looked at where MainTicks
    // is 0.
    double FirstMain, LastMain;
};

// Linear and logarithmic, small and huge, negative and degenerate ranges.
const TRangeCase RangeCases[] = {
    {false, 0, 10, 5, 500, 6, 0, 0, 10},
    {false, -50, -10, 4, 400, 5, 0, -50, -10},
    {false, 1e-6, 5e-6, 4, 400, 5, 0, 1e-6, 5e-6},
    {false, 1e12, 1e13, 9, 900, 10, 0, 1e12, 1e13},
    {false, 10, 0, 5, 500, 6, 0, 10, 0},
    {false, 5, 5, 5, 500, 6, 0, 5, 5},
    {false, -1e308, 1e308, 2, 200, 3, 0, -1e308, 1e308},
    {true, 1, 1000, 5, 300, 4, 24, 1, 1000},
    {true, 0.5, 50, 5, 200, 2, 17, 1, 10},
    {true, 1e-5, 1e5, 5, 1000, 11, 80, 1e-5, 1e5},
    {true, 1e100, 1e300, 5, 2000, 201, 1600, 1e100, 1e300},
    {true, 0, 50, 5, 500, 0, 0, 0, 0},
    {true, -5, -1, 5, 500, 0, 0, 0, 0},
    {true, 10, 10, 5, 500, 0, 0, 0, 0},
    {true, 1000, 1, 5, 500, 0, 0, 0, 0},
};

TEST(ChartAxis, TicksAndMappingOverATableOfRanges) {
    for (const TRangeCase& c : RangeCases) {
        SCOPED_TRACE(testing::Message() << (c.Log ? "log " : "lin ") << c.Min << ".." << c.Max);
        TTVChart chart;
        TTVHorzAxis& a = *chart.TopAxis();
        a.SetMin(c.Min);
        a.SetMax(c.Max);
        a.SetSegmentCount(c.Segments);
        a.SetShowLabels(true);
        // set Log straight, as a file does, so that the stored range is kept
        TMemoryStream s;
        a.WriteToStream(s);
        std::vector<uint8_t> b = s.Data();
        // The sum is offset 28, counted through the fields written before the flag. If the
        // record's layout changes, this offset must follow; the check on Log() below then stops
        // the logarithmic rows.
        b[8 + 8 + 1 + 1 + 1 + 4 + 4 + 1] = c.Log ? 1 : 0;
        TMemoryStream in(b);
        a.LoadFromStream(in);
        ASSERT_EQ(a.Log(), c.Log);
        ASSERT_EQ(a.Min(), c.Min);

        const auto ticks = a.Ticks(c.Length, true);
        int mains = 0, minors = 0;
        // Starting at -1 lets a first main tick at position 0 pass the strictly rising check.
        double prev = -1, first = 0, last = 0;
        for (const TAxisTick& t : ticks) {
            // The row -1e308..1e308 aims at this: Max - Min is 2e308, beyond the largest double,
            // so a plain difference would become infinite.
            EXPECT_TRUE(std::isfinite(t.Pos) && std::isfinite(t.Value));
            EXPECT_GE(t.Pos, -1e-6);
            EXPECT_LE(t.Pos, c.Length + 1e-6);
            if (!t.Main) {
                ++minors;
                continue;
            }
            // Main ticks stay apart even for the empty range 5..5, where six ticks of equal value
            // still spread over the length.
            EXPECT_GT(t.Pos, prev);
            prev = t.Pos;
            if (mains++ == 0) first = t.Value;
            last = t.Value;
            EXPECT_TRUE(t.Labelled);
            EXPECT_FALSE(a.LabelText(t.Value).contains("NAN"));
        }
        EXPECT_EQ(mains, c.MainTicks);
        EXPECT_EQ(minors, c.MinorTicks);
        if (mains > 0) {
            EXPECT_DOUBLE_EQ(first, c.FirstMain);
            EXPECT_DOUBLE_EQ(last, c.LastMain);
        }

        // the range the chart maps with is always usable, and every value lands on the canvas or is
        // reported as one the axis cannot show
        double lo, hi;
        // This may differ from the stored Min and Max: 5..5 stays stored as it is, yet the mapping
        // needs two different bounds to divide by.
        a.ScaleRange(lo, hi);
        EXPECT_TRUE(std::isfinite(lo) && std::isfinite(hi));
        EXPECT_NE(lo, hi);
        // Valid means that the axis can map the value, not that it lies in the range: -1 on a
        // linear 0..10 axis must be valid, while on a logarithmic axis 0 and -1 have no logarithm.
        for (double v : {c.Min, c.Max, (c.Min + c.Max) / 2, 0.0, -1.0}) {
            bool valid;
            const TPoint p = chart.GetScreenPoint(v, 1, &a, chart.LeftAxis(), valid);
            if (c.Log && v <= 0) {
                EXPECT_FALSE(valid);
                continue;
            }
            EXPECT_TRUE(valid);
            const TPoint q = chart.GetScreenPoint(v, 1, &a, chart.LeftAxis());
            EXPECT_EQ(p, q);
        }
        // drawing the axis never fails
        QImage img = test::BlankImage(100, 100);
        TPainterCanvas cv(&img);
        a.Draw(&cv, 10, 50, static_cast<int>(c.Length), 40, true);
    }
}

// Three decades over a length of 300 give 100 for each decade.
TEST(ChartAxis, LogarithmicTickPositionsAndLabels) {
    TTVHorzAxis a;
    a.SetMin(1);
    a.SetMax(1000);
    a.SetLog(true);
    a.SetShowLabels(true);
    std::vector<double> mains;
    std::vector<QString> labels;
    std::vector<double> minors;
    for (const TAxisTick& t : a.Ticks(300, true)) {
        if (t.Main) {
            mains.push_back(t.Pos);
            labels.push_back(a.LabelText(t.Value));
        } else if (t.Index == 0) {
            // Index 0 picks the minor ticks of the first decade, the values 2 to 9.
            minors.push_back(t.Pos);
        }
    }
    // Compared without tolerance, so the decades must land on exact positions; the minor ticks
    // below get 1e-9, as 2 lies at 100 * log10(2), about 30.103.
    EXPECT_EQ(mains, (std::vector<double>{0, 100, 200, 300}));
    EXPECT_EQ(labels, (std::vector<QString>{"1", "10", "100", "1000"}));
    ASSERT_EQ(minors.size(), 8u);
    for (int k = 2; k <= 9; ++k)
        EXPECT_NEAR(minors[k - 2], 100 * std::log10(k), 1e-9);
}

// Starts from the axis defaults, the range 0..10 in 5 segments, hence a step of 2.
TEST(ChartAxis, LinearLabelsSegmentsAndDrawLast) {
    TTVVertAxis a;
    a.SetShowLabels(true);
    std::vector<QString> labels;
    for (const TAxisTick& t : a.Ticks(500, true))
        if (t.Labelled) labels.push_back(a.TickLabel(t));
    EXPECT_EQ(labels, (std::vector<QString>{"0", "2", "4", "6", "8", "10"}));
    a.SetLabelsMinMaxOnly(true);
    labels.clear();
    for (const TAxisTick& t : a.Ticks(500, true))
        if (t.Labelled) labels.push_back(a.TickLabel(t));
    EXPECT_EQ(labels, (std::vector<QString>{"0", "10"}));
    EXPECT_EQ(a.Ticks(500, false).size(), 5u); // the end tick left out

    // Counts below 1 are ignored by the setter and the former 5 stays, unlike a 0 read from an old
    // record, which becomes 1.
    a.SetSegmentCount(0);
    a.SetSegmentCount(-3);
    EXPECT_EQ(a.SegmentCount(), 5);
    a.SetSegmentCount(2000000000); // as a damaged file may hold it: drawing stays bounded
    // 10000 segments and the end tick.
    EXPECT_EQ(a.Ticks(500, true).size(), 10001u);
    // Back to 5, as the next check needs the second tick at 10 / 5 = 2.
    a.SetSegmentCount(5);

    // the owner's depth texts on a linear axis, the formatted decades on a logarithmic one
    a.SetOnGetDepthString(
        [](const QString& Mask, double Depth) { return Mask + "|" + QString::number(Depth); });
    // The callback receives the label format as its mask, here the default "0.#", and the tick's
    // value.
    EXPECT_EQ(a.TickLabel(a.Ticks(500, true)[1]), "0.#|2");
    a.SetMin(1);
    a.SetMax(100);
    a.SetLog(true);
    // With the callback still set, a result of "0.#|1" would mean it had been asked on the
    // logarithmic axis too.
    EXPECT_EQ(a.TickLabel(a.Ticks(500, true)[0]), "1");
}

// Turning the logarithm on repairs a bound that has none. In 0..50 the lower one becomes 0.5, a
// hundredth of the upper; with an upper bound of 0 or less both are replaced by 0.01 and 0.1. The
// reversed 5..2 is positive and stays.
TEST(ChartAxis, SwitchingLogKeepsAUsableRange) {
    struct Case {
        double Min, Max, NewMin, NewMax;
    };
    const Case cases[] = {
        {0, 50, 0.5, 50}, {-5, -1, 0.01, 0.1}, {2, 0, 0.01, 0.1}, {5, 2, 5, 2}, {1, 10, 1, 10}};
    for (const Case& c : cases) {
        TTVHorzAxis a;
        a.SetMin(c.Min);
        a.SetMax(c.Max);
        a.SetLog(true);
        EXPECT_DOUBLE_EQ(a.Min(), c.NewMin) << c.Min << ".." << c.Max;
        EXPECT_DOUBLE_EQ(a.Max(), c.NewMax) << c.Min << ".." << c.Max;
        // Turning it off again does not bring the earlier bounds back.
        a.SetLog(false);
        EXPECT_DOUBLE_EQ(a.Min(), c.NewMin);
    }
}

TEST(ChartAxis, RangeValues) {
    TTVHorzAxis a;
    std::vector<double> v;
    // Length 100 at a spacing of 20 gives five steps and thus six values, both ends included.
    a.RangeValues(&v, 100, 20);
    EXPECT_EQ(v, (std::vector<double>{0, 2, 4, 6, 8, 10}));
    a.SetMin(1);
    a.SetMax(1000);
    a.SetLog(true);
    a.RangeValues(&v, 300, 100);
    // Evenly spaced positions 0, 100, 200, 300 are the values 1, 10, 100, 1000. Four entries also
    // show that the six from the call before were replaced, not added to.
    ASSERT_EQ(v.size(), 4u);
    EXPECT_NEAR(v[2], 100, 1e-9);
    // Emptied first, so that the check below holds for calls that simply return on a zero length,
    // a zero spacing or a null list.
    v.clear();
    a.RangeValues(&v, 0, 10);
    a.RangeValues(&v, 100, 0);
    a.RangeValues(nullptr, 100, 10);
    EXPECT_TRUE(v.empty());
}

TEST(ChartAxis, RecordsOfBothLayouts) {
    TTVHorzAxis a;
    a.SetVisible(true);
    a.SetMin(-2.5);
    a.SetMax(40);
    a.SetMinAuto(false);
    a.SetSegmentCount(8);
    a.SetTickLen(20);
    a.SetShowLabels(true);
    a.SetMainGrid(true);
    a.SetInvert(true);
    a.SetCaption("Spitzendruck [MPa]");
    a.SetLabelFormat("0.00");
    a.SetLabelPos(lpdown);
    a.Font()->SetSize(8);
    TMemoryStream s;
    a.WriteToStream(s);
    // 147 bytes. The texts are stored as a 4-byte length and two bytes a character: the caption
    // has 18 characters (36 bytes), the format "0.00" four (8 bytes).
    EXPECT_EQ(s.Size(), 34 + 2 * (16 + 14) + (4 + 36) + (4 + 8) + 1);
    s.SetPosition(0);
    TTVHorzAxis b;
    b.LoadFromStream(s);
    TMemoryStream t;
    b.WriteToStream(t);
    // Writing the loaded axis again and comparing bytes covers the fields that have no check of
    // their own.
    EXPECT_EQ(s.Data(), t.Data());
    EXPECT_EQ(b.LabelPos(), lpdown);
    EXPECT_EQ(b.Caption(), "Spitzendruck [MPa]");

    // the old record: old fonts, 8-bit texts
    TMemoryStream old = test::HexStream(
        "01  00 00 00 00 00 00 00 00  00 00 00 00 00 00 24 40  01 00  00 00 00 00  0f 00 00 00"
        "01 00 00 00 01 00 00" // labels, log, grids, caption, invert, min-max
        "07 56 65 72 64 61 6e 61 28 00 00 00 00 00 00 00 00 00 00 00" // Verdana, 40 -> 10 points
        "05 41 72 69 61 6c 23 00 00 00 01 00 00 00 00 00 00 00"       // Arial, 35 -> 9, bold
        "05 00 00 00 54 69 65 66 65  03 00 00 00 30 2e 30  01");
    TTVHorzAxis c;
    c.LoadLegacy(old);
    EXPECT_EQ(old.Remaining(), 0);
    EXPECT_EQ(c.SegmentCount(), 1); // a count of 0 from the file is taken as 1
    EXPECT_EQ(c.Max(), 10);
    EXPECT_EQ(c.Font()->FontName(), "Verdana");
    EXPECT_EQ(c.Font()->Size(), 10);
    EXPECT_EQ(c.CaptionFont()->Size(), 9);
    EXPECT_TRUE(c.CaptionFont()->Bold());
    EXPECT_EQ(c.Caption(), "Tiefe");
    EXPECT_EQ(c.LabelFormat(), "0.0");
    EXPECT_EQ(c.LabelPos(), lpdown);

    // 30 bytes end inside the first 34, before the fonts, so loading must throw.
    TMemoryStream cut(std::vector<uint8_t>(s.Data().begin(), s.Data().begin() + 30));
    EXPECT_THROW(b.LoadFromStream(cut), EReadError);
}

} // namespace
} // namespace kv
