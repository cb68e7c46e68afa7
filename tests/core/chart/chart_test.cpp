/*
 * Checks the chart model, its mapping between values and page, and the matrix that feeds it,
 * mostly through bytes and exact coordinates. The chart tests fill one chart, serialise it, load
 * the bytes into a fresh chart and serialise again, so a field lost on the way shows up as a byte
 * difference. Older layouts are produced by helpers that write field by field, because field order
 * is the format there. The mapping tests build on one another inside a test: axis ranges,
 * inversion, split and scroll position set earlier still hold for later expectations. The matrix
 * tests cover sorting, the stream record with damaged variants, and copying into a grid.
 */
#include "core/chart/chart.h"
#include "core/chart/chart_d2.h"
#include "core/chart/matrix.h"

#include "core/foundation/stream_strings.h"
#include "platform/gdi/painter_canvas.h"
#include "platform/rtl/arith.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <cstring>

namespace kv {
namespace {

/// A chart with every stored field away from its default.
void FillChart(TTVChart& c) {
    // Width 1200 and the later values are chosen to differ from what a new chart holds (1000 wide,
    // margins of 100, legend font 9), so a loader that skips a field cannot pass by luck.
    c.SetChartWidth(1200);
    c.SetChartWidthAuto(true);
    c.SetChartHeight(2500);
    c.SetMarginLeft(150);
    c.SetMarginTop(180);
    c.SetMarginRight(60);
    c.SetMarginBottom(40);
    c.SetChartColor(0x00F0F0F0);
    c.SetLegendVisible(true);
    c.SetLegendCols(3);
    c.SetLegendRows(7);
    c.SetLegendPosition(akRight);
    c.LegendFont()->SetSize(11);
    c.LegendFont()->SetItalic(true);
    c.TopAxis()->SetCaption("Spitzendruck");
    // The range stays positive because the axis becomes logarithmic below; 0.1 to 100 spans three
    // decades.
    c.TopAxis()->SetMin(0.1);
    c.TopAxis()->SetMax(100);
    c.TopAxis()->SetLog(true);
    c.TopAxis()->SetMinGrid(true);
    c.LeftAxis()->SetCaption("Tiefe [m]");
    c.LeftAxis()->SetMax(12.5);
    c.LeftAxis()->SetMaxAuto(false);
    c.LeftAxis()->SetLabelFormat("0.00");
    c.BottomAxis()->SetVisible(false);
    c.BottomAxis()->SetSegmentCount(3);
    // Switching the sub-diagram on also makes the Q axis visible. A test that wants that axis
    // hidden has to call SetVisible(false) after this function.
    c.SetQDiagram(true);
    c.SetSplitRatio(0.6);
    c.QAxis()->SetCaption("Q");
    c.QAxis()->SetTickLen(30);
}

// Serialises the chart in the current layout. Comparing two such blocks compares the written
// fields in one step, without a getter for each.
std::vector<uint8_t> Block(const TTVChart& c) {
    TMemoryStream s;
    c.WriteToStream(s);
    return s.Data();
}

// The chart blocks of files older than 6.9, written here the way those files hold them.
void WriteOldFont(TStream& S, const TChartFont& F) {
    // The name is a length byte followed by single-byte characters, unlike the current font record
    // with its 4-byte count and 16-bit characters.
    WriteShortStr(S, F.FontName());
    // Old records hold the size in another unit: 11 points give 11 x 1000 / 254 = 43.3, stored as
    // 43. Reading back gives 43 x 0.254 = 10.9, rounded to 11, so the size survives the round
    // trip.
    S.WriteInt32(Round32(F.Size() * 1000.0 / 254.0));
    S.WriteBool(F.Bold());
    S.WriteBool(F.Italic());
    S.WriteBool(F.UnderLine());
    S.WriteBool(F.StrikeOut());
    S.WriteInt32(F.Color());
}

// Writes one axis in the old order. Horz must be true just for horizontal axes: it adds a trailing
// byte, and a wrong value would shift what follows in the block.
void WriteOldAxis(TStream& S, const TTVAxis& A, bool Horz) {
    S.WriteBool(A.Visible());
    S.WriteDouble(A.Min());
    S.WriteDouble(A.Max());
    S.WriteBool(A.MinAuto());
    S.WriteBool(A.MaxAuto());
    S.WriteInt32(A.SegmentCount());
    S.WriteInt32(A.TickLen());
    // Seven flags of one byte each; their order in this list is their order in the file.
    for (bool b : {A.ShowLabels(), A.Log(), A.MinGrid(), A.MainGrid(), A.ShowCaption(), A.Invert(),
                   A.LabelsMinMaxOnly()})
        S.WriteBool(b);
    WriteOldFont(S, *A.Font());
    WriteOldFont(S, *A.CaptionFont());
    WriteAnsiStr(S, A.Caption());
    WriteAnsiStr(S, A.LabelFormat());
    // The cast is unchecked, so it is valid only when the caller passed a horizontal axis.
    // OldBlock passes true for the top and bottom axes and false for the left and Q axes.
    if (Horz) S.WriteByte(static_cast<const TTVHorzAxis&>(A).LabelPos());
}

// Builds either old layout. The tagged one starts with -2 and ends with the Q axis, the QDiagram
// flag and the split ratio; the untagged one starts directly with the chart width and stops after
// the bottom axis.
std::vector<uint8_t> OldBlock(const TTVChart& c, bool Tagged) {
    TMemoryStream s;
    if (Tagged) s.WriteInt32(-2);
    s.WriteInt32(c.ChartWidth());
    s.WriteBool(c.ChartWidthAuto());
    s.WriteInt32(c.ChartHeight());
    s.WriteBool(c.ChartHeightAuto());
    for (int v : {c.MarginLeft(), c.MarginTop(), c.MarginRight(), c.MarginBottom(), int(c.ChartColor())})
        s.WriteInt32(v);
    s.WriteBool(c.LegendVisible());
    s.WriteInt32(c.LegendCols());
    s.WriteInt32(c.LegendRows());
    s.WriteByte(c.LegendPosition());
    WriteOldFont(s, *c.LegendFont());
    WriteOldAxis(s, *c.TopAxis(), true);
    WriteOldAxis(s, *c.LeftAxis(), false);
    WriteOldAxis(s, *c.BottomAxis(), true);
    if (Tagged) {
        WriteOldAxis(s, *c.QAxis(), false);
        s.WriteBool(c.QDiagram());
        s.WriteDouble(c.SplitRatio());
    }
    return s.Data();
}

TEST(ChartBlock, RoundTripsInTheCurrentLayout) {
    TTVChart a;
    FillChart(a);
    const std::vector<uint8_t> bytes = Block(a);
    // -2 as a little-endian 32-bit integer is fe ff ff ff, so the first byte is enough to tell the
    // tag from an ordinary width such as 1200 (b0 04 00 00).
    EXPECT_EQ(bytes[0], 0xfe); // tag -2
    TMemoryStream in(bytes);
    TTVChart b;
    b.LoadFromStream(in);
    // Nothing left over means reader and writer agree on the length; the byte comparison after it
    // then covers the contents.
    EXPECT_EQ(in.Remaining(), 0);
    EXPECT_EQ(Block(b), bytes);
    EXPECT_TRUE(b.QDiagram());
    EXPECT_TRUE(b.QAxis()->Visible());
    EXPECT_DOUBLE_EQ(b.SplitRatio(), 0.6);
    EXPECT_EQ(b.QAxis()->TickLen(), 30);
    EXPECT_EQ(b.LegendPosition(), akRight);
    EXPECT_EQ(b.LeftAxis()->Caption(), "Tiefe [m]");
}

TEST(ChartBlock, RoundTripsInTheOldLayouts) {
    TTVChart a;
    FillChart(a);
    for (bool tagged : {true, false}) {
        SCOPED_TRACE(tagged ? "tagged" : "untagged");
        const std::vector<uint8_t> bytes = OldBlock(a, tagged);
        TMemoryStream in(bytes);
        TTVChart b;
        // LoadLegacy is the entry point for these layouts and has to tell the tagged from the
        // untagged form by itself, as it is given nothing but the stream.
        b.LoadLegacy(in);
        EXPECT_EQ(in.Remaining(), 0);
        EXPECT_EQ(OldBlock(b, tagged), bytes);
        EXPECT_EQ(b.LegendFont()->Size(), 11);
        EXPECT_EQ(b.TopAxis()->Caption(), "Spitzendruck");
        // The untagged layout has no QDiagram flag, so the loaded chart stays unsplit although the
        // source chart was split.
        EXPECT_EQ(b.QDiagram(), tagged);
    }
}

TEST(ChartBlock, UntaggedBlockLeavesTheSubDiagramAlone) {
    TTVChart a;
    FillChart(a);
    a.SetChartWidth(800);
    std::vector<uint8_t> full = Block(a);
    // The Q axis is written alone to learn its size, since its captions and font names make the
    // length variable.
    TMemoryStream q;
    a.QAxis()->WriteToStream(q);
    // the block of an older file: no tag, nothing after the bottom axis
    std::vector<uint8_t> old(full.begin() + 4, full.end() - (q.Size() + 1 + 8));
    TMemoryStream in(old);
    TTVChart b;
    b.LoadFromStream(in);
    EXPECT_EQ(in.Remaining(), 0);
    EXPECT_EQ(b.ChartWidth(), 800);
    EXPECT_FALSE(b.QDiagram());
    EXPECT_FALSE(b.QAxis()->Visible());
    // The source chart had a ratio of 0.6, but the shortened block no longer carries it, so
    // switching the split on reveals the default 0.7.
    b.SetQDiagram(true);
    EXPECT_DOUBLE_EQ(b.SplitRatio(), 0.7);

    // -1 is a page width, not a tag
    old[0] = old[1] = old[2] = old[3] = 0xff;
    TMemoryStream in2(old);
    b.LoadFromStream(in2);
    EXPECT_EQ(b.ChartWidth(), -1);
    EXPECT_EQ(in2.Remaining(), 0);

    // loading sets QDiagram without touching the Q axis's own Visible
    TTVChart c;
    FillChart(c);
    // Must follow FillChart, whose SetQDiagram(true) has just made the axis visible.
    c.QAxis()->SetVisible(false);
    TMemoryStream in3(Block(c));
    TTVChart d;
    d.LoadFromStream(in3);
    EXPECT_TRUE(d.QDiagram());
    EXPECT_FALSE(d.QAxis()->Visible());

    // The first 60 bytes reach past the legend counts at offsets 35 to 42 but end long before the
    // axes, so the read runs out in the middle of the block and must throw.
    TMemoryStream cut(std::vector<uint8_t>(full.begin(), full.begin() + 60));
    EXPECT_THROW(d.LoadFromStream(cut), EReadError);
}

TEST(ChartBlock, CountsTheSettersRefuseAreClampedOnLoad) {
    TTVChart a;
    std::vector<uint8_t> b = Block(a);
    // LegendCols and LegendRows at offsets 4 + 4 + 1 + 4 + 1 + 16 + 4 + 1
    const size_t cols = 35;
    for (size_t i = 0; i < 8; ++i)
        b[cols + i] = i < 4 ? 0 : 0xff; // 0 columns, -1 rows
    TMemoryStream in(b);
    TTVChart c;
    c.LoadFromStream(in);
    EXPECT_EQ(c.LegendCols(), 1);
    EXPECT_EQ(c.LegendRows(), 1);
    // Through the setters, counts below 1 have no effect, and neither does a mouse threshold of 0,
    // which leaves the value at 10.
    c.SetLegendCols(0);
    c.SetLegendRows(-2);
    c.SetMouseThreshold(0);
    EXPECT_EQ(c.LegendCols(), 1);
    EXPECT_EQ(c.MouseThreshold(), 10);
}

TEST(ChartModel, SplitStateAndDefaults) {
    TTVChart c;
    EXPECT_TRUE(c.TopAxis()->Visible() && c.LeftAxis()->Visible() && c.BottomAxis()->Visible());
    EXPECT_FALSE(c.QAxis()->Visible());
    EXPECT_TRUE(c.QAxis()->Invert());
    EXPECT_FALSE(c.QAxis()->Leftside());
    EXPECT_EQ(c.LegendFont()->Size(), 9);
    EXPECT_EQ(c.FitLine()->XAxis(), c.TopAxis());
    // SplitRatio reports 1 while there is no sub-diagram, so code that multiplies the plot height
    // by it gets the full height.
    EXPECT_DOUBLE_EQ(c.SplitRatio(), 1); // not split
    c.SetQDiagram(true);
    EXPECT_TRUE(c.QAxis()->Visible());
    EXPECT_DOUBLE_EQ(c.SplitRatio(), 0.7);
    // Ratios outside the range 0 to 1 are ignored, not clamped: 1.2 does not become 1, and the
    // earlier 0.7 stays.
    c.SetSplitRatio(1.2);
    c.SetSplitRatio(-0.1);
    EXPECT_DOUBLE_EQ(c.SplitRatio(), 0.7);

    c.TopAxis()->SetMax(40);
    c.LeftAxis()->SetMin(2);
    // Entering csPanning leaves the saved ranges at zero. Entering csZooming stores them: entry 0
    // pairs the minima of the top and left axes (0, 2), entry 1 their maxima (40, 10).
    c.SetState(csPanning);
    EXPECT_EQ(c.SavedRanges()[1], (TDblPoint{0, 0}));
    c.SetState(csZooming);
    EXPECT_EQ(c.SavedRanges()[0], (TDblPoint{0, 2}));
    EXPECT_EQ(c.SavedRanges()[1], (TDblPoint{40, 10}));
    EXPECT_EQ(c.SavedRanges()[3], (TDblPoint{10, 10}));
}

TEST(ChartMapping, PlotSplitAndInversion) {
    TTVChart c; // page 1000 x 1000, margins 100: plot 100..900
    const TTVAxis* top = c.TopAxis();
    // With the default range of 0 to 10 the left axis runs downwards, its minimum at the top edge
    // of the plot. Inverting it puts the minimum at the bottom.
    EXPECT_EQ(c.GetScreenPoint(0, 0, top, c.LeftAxis()), (TPoint{100, 100}));
    EXPECT_EQ(c.GetScreenPoint(10, 10, top, c.LeftAxis()), (TPoint{900, 900}));
    c.LeftAxis()->SetInvert(true);
    EXPECT_EQ(c.GetScreenPoint(0, 0, top, c.LeftAxis()), (TPoint{100, 900}));
    c.LeftAxis()->SetInvert(false);

    c.SetQDiagram(true); // split line at 100 + round(0.7 x 800) = 660
    EXPECT_EQ(c.SplitY(), 660);
    EXPECT_EQ(c.GetScreenPoint(0, 10, top, c.LeftAxis()).Y, 660);
    EXPECT_EQ(c.GetScreenPoint(0, 0, top, c.QAxis()).Y, 900); // inverted Q axis: Min at the bottom
    c.QAxis()->SetInvert(false);
    EXPECT_EQ(c.GetScreenPoint(0, 0, top, c.QAxis()).Y, 660);
    TPoint tl, br;
    c.GetPlotRect(c.QAxis(), tl, br);
    EXPECT_EQ(tl, (TPoint{100, 660}));
    c.GetPlotRect(c.LeftAxis(), tl, br);
    EXPECT_EQ(br, (TPoint{900, 660}));

    TDblPoint v;
    // The left axis now covers Y 100 to 660, so (380 - 100) / 560 x 10 = 5; X gives (500 - 100) /
    // 800 x 10 = 5.
    EXPECT_TRUE(c.MapChartToReal(500, 380, top, c.LeftAxis(), v));
    EXPECT_DOUBLE_EQ(v.x, 5);
    EXPECT_DOUBLE_EQ(v.y, 5);
    // The right edge does not belong to the plot: X 900 is refused, although value 10 maps onto
    // it.
    EXPECT_FALSE(c.MapChartToReal(900, 380, top, c.LeftAxis(), v));

    // A logarithmic axis has no place for 0, so the minimum is raised to 1 first. Two decades over
    // 800 units put 10 in the middle, 100 + 400 = 500.
    c.TopAxis()->SetMin(1);
    c.TopAxis()->SetMax(100);
    c.TopAxis()->SetLog(true);
    // Starting from true proves that the call clears the flag for value 0; the next call finds it
    // false and has to set it again.
    bool valid = true;
    c.GetScreenPoint(0, 5, top, c.LeftAxis(), valid);
    EXPECT_FALSE(valid);
    EXPECT_EQ(c.GetScreenPoint(10, 5, top, c.LeftAxis(), valid).X, 500);
    EXPECT_TRUE(valid);
    EXPECT_TRUE(c.MapChartToReal(500, 380, top, c.LeftAxis(), v));
    EXPECT_NEAR(v.x, 10, 1e-9);
}

TEST(ChartMapping, ScreenAndPrintMappings) {
    QImage img(800, 600, QImage::Format_RGB32); // 96 pixels per inch
    img.fill(Qt::white);
    TPainterCanvas cv(&img);
    TTVChart c;
    c.SetupScreenMapping(&cv);
    // One chart unit is a tenth of a millimetre: 1000 units are 100 mm or 3.937 inches, which at
    // 96 pixels per inch gives 378 pixels.
    EXPECT_NEAR(c.PaintBoxWidth, 378, 2);
    const int w100 = c.PaintBoxWidth;
    c.SetZoom(200);
    c.SetupScreenMapping(&cv);
    EXPECT_NEAR(c.PaintBoxWidth, 2 * w100, 1);
    // Zoom changes the pixel size, not the logical extent, so drawing code keeps using the same
    // 1000 x 1000 coordinates.
    EXPECT_EQ(cv.Mapping().WindowExt, (TSize{1000, 1000}));
    // The scroll position counts pixels while the window origin counts chart units: half of the
    // zoomed width becomes 500.
    c.HorzScrollPos = c.PaintBoxWidth / 2;
    c.SetupScreenMapping(&cv);
    EXPECT_NEAR(cv.Mapping().WindowOrg.X, 500, 1);
    // Printing ignores both the zoom of 200 and the scroll position still set here; the origin is
    // 0 and the extent is back at 378 pixels.
    c.SetupPrintMapping(&cv);
    EXPECT_EQ(cv.Mapping().WindowOrg, (TPoint{0, 0}));
    EXPECT_NEAR(cv.Mapping().ViewportExt.cx, 378, 2);

    c.SetChartWidthAuto(true);
    c.SetZoom(100);
    c.HorzScrollPos = 0;
    // 387 pixels would be about 1024 units. The expected width near 1000 shows that a few pixels
    // are held back from the space offered.
    c.AutoSize(&cv, 387, 200);
    EXPECT_NEAR(c.ChartWidth(), 1000, 10);
    EXPECT_EQ(c.ChartHeight(), 1000); // not automatic
    // Without a canvas there is no resolution to convert with, so the width stays as it was.
    c.AutoSize(nullptr, 10, 10);
    EXPECT_NEAR(c.ChartWidth(), 1000, 10);
}

TEST(ChartMatrix, SizeSortColumnsAndRecord) {
    TMtx m(3, 2);
    const double rows[3][2] = {{2, 5}, {1, 7}, {0, 3}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c)
            m(r, c) = rows[r][c];
    // Whole rows move with their key: sorted by column 0, the second column becomes 3, 7, 5 and is
    // not itself in order.
    m.SortRows(0);
    EXPECT_EQ(m.Column(0), (std::vector<double>{0, 1, 2}));
    EXPECT_EQ(m.Column(1), (std::vector<double>{3, 7, 5}));
    // Asking for a column that does not exist gives an empty vector, whereas Value throws for a
    // bad row.
    EXPECT_TRUE(m.Column(2).empty());
    double lo, hi;
    ASSERT_TRUE(m.ColumnRange(1, lo, hi));
    EXPECT_EQ(lo, 3);
    EXPECT_EQ(hi, 7);
    EXPECT_THROW(m.Value(3, 0), EMtxError);
    // Growing keeps the present rows and fills the new one with zeros.
    m.Resize(4, 2);
    EXPECT_EQ(m.Column(1), (std::vector<double>{3, 7, 5, 0}));

    m.SetCaption("Messwerte");
    TMemoryStream s;
    m.WriteToStream(s);
    // 104 bytes of header, a 4-byte tag, 9 caption characters of 2 bytes and 8 doubles make 190
    // bytes.
    ASSERT_EQ(s.Size(), 104 + 4 + 18 + 4 * 2 * 8);
    EXPECT_EQ(test::ToHex(std::vector<uint8_t>(s.Data().begin(), s.Data().begin() + 16)),
              "00 00 00 00 00 00 80 40 00 00 00 40 00 00 00 00"); // complex 0, rows 4, cols 2, not square
    s.SetPosition(0);
    TMtx n;
    n.LoadFromStream(s);
    EXPECT_TRUE(m == n);
    EXPECT_EQ(n.Caption(), "Messwerte");
    TMemoryStream t;
    n.WriteToStream(t);
    EXPECT_EQ(t.Data(), s.Data());
}

TEST(ChartMatrix, DamagedRecords) {
    TMtx m(2, 2);
    TMemoryStream s;
    m.WriteToStream(s);
    std::vector<uint8_t> b = s.Data();
    auto setEntry = [](std::vector<uint8_t>& B, int I, float V) { std::memcpy(&B[I * 4], &V, 4); };

    // Four bytes short of the 104-byte header. This failure is reported as EMtxError with its own
    // text, while impossible dimensions further down end in EReadError.
    TMemoryStream shortHeader(std::vector<uint8_t>(b.begin(), b.begin() + 100));
    try {
        m.LoadFromStream(shortHeader);
        FAIL();
    } catch (const EMtxError& e) {
        EXPECT_EQ(e.Message(), "TMtx: Error reading stream!");
    }
    std::vector<uint8_t> mark = b;
    setEntry(mark, 18, 1234);
    TMemoryStream wrong(mark);
    try {
        m.LoadFromStream(wrong);
        FAIL();
    } catch (const EMtxError& e) {
        EXPECT_EQ(e.Message(), "Wrong file format!");
    }
    std::vector<uint8_t> huge = b;
    // Entry 1 is the row count. A billion rows are claimed but the data of a 2 x 2 matrix follows,
    // so the load must fail and leave the matrix as it is.
    setEntry(huge, 1, 1e9f);
    TMemoryStream big(huge);
    EXPECT_THROW(m.LoadFromStream(big), EReadError);
    std::vector<uint8_t> neg = b;
    setEntry(neg, 2, -2);
    TMemoryStream negative(neg);
    EXPECT_THROW(m.LoadFromStream(negative), EReadError);
    EXPECT_EQ(m.Rows(), 2); // unchanged by the failed loads

    // an old record (version 104) has no tag and no caption
    std::vector<uint8_t> old(b.begin(), b.begin() + 104);
    setEntry(old, 16, 104);
    setEntry(old, 18, 0);
    // Resumes at byte 108, skipping the 4-byte tag after the header. The caption is empty here, so
    // the values follow at once.
    old.insert(old.end(), b.begin() + 108, b.end());
    TMemoryStream oldIn(old);
    TMtx o;
    o.LoadFromStream(oldIn);
    EXPECT_EQ(o.Rows(), 2);
    EXPECT_EQ(oldIn.Remaining(), 0);
}

// A grid kept in memory, with cells stored row after row, so tests can read a cell as Cells[row x
// columns + column].
class TTestGrid : public TStringGridCells {
public:
    TTestGrid(int Rows, int Cols) : FRows(Rows), FCols(Cols), Cells(Rows * Cols) {}
    int RowCount() const override { return FRows; }
    int ColCount() const override { return FCols; }
    // The column comes first in the parameters, but the row is the slower index. at() throws if a
    // write lands beyond the last cell.
    void SetCell(int Col, int Row, const QString& Text) override { Cells.at(Row * FCols + Col) = Text; }
    int FRows, FCols;
    std::vector<QString> Cells;
};

TEST(ChartMatrix, CopyIntoAGrid) {
    TMtx m(10, 2);
    for (int r = 0; r < 10; ++r) {
        m(r, 0) = r * 0.5;
        m(r, 1) = 1.0 / (r + 1);
    }
    TTestGrid small(5, 3);
    try {
        // Ten rows starting at grid row 1 need 11 rows; this grid has 5, and by the formula in the
        // message 6 < 11 holds.
        MtxToAdvGrid(m, small, 1, 1, 0, 0, 10, 2, "0.####", false);
        FAIL();
    } catch (const EMtxError& e) {
        EXPECT_EQ(e.Message(), "(Dst.RowCount+1) < (RowCount+DstRow)");
    }
    // The size check has to come before the first write, so a refused copy leaves the grid empty
    // and not half filled.
    for (const QString& s : small.Cells)
        EXPECT_TRUE(s.isEmpty());
    // The formula in the message would give 11 < 11 here, which is false, yet the copy must still
    // be refused because grid row 10 does not exist.
    TTestGrid exact(10, 3); // one row short for 10 rows from row 1
    EXPECT_THROW(MtxToAdvGrid(m, exact, 1, 1, 0, 0, 10, 2, "0.####", false), EMtxError);
    // The 6 x 2 target block fits this grid, so the refusal comes from the source: a start at 5
    // leaves no room for 6 rows and 2 columns in a 10 x 2 matrix.
    EXPECT_THROW(MtxToAdvGrid(m, exact, 0, 0, 5, 0, 6, 2, "0", false), EMtxError);

    TTestGrid g(11, 3);
    MtxToAdvGrid(m, g, 1, 1, 0, 0, 10, 2, "0.####", false);
    EXPECT_EQ(g.Cells[1 * 3 + 1], "0");
    // Grid row 3, column 2 takes m(2, 1) = 1 / 3. The text follows the decimal separator of the
    // current format settings, so the expectation must do so too.
    EXPECT_EQ(g.Cells[3 * 3 + 2], QString("0.3333").replace('.', DefaultFormatSettings().DecimalSeparator));
    // Headers take one more row and column: ten rows plus header from row 1 end at row 11, hence
    // 12 rows and 4 columns. The header numbers appear as "0" and "9", not run through the "0.0"
    // format.
    TTestGrid h(12, 4);
    MtxToAdvGrid(m, h, 1, 1, 0, 0, 10, 2, "0.0", true);
    EXPECT_EQ(h.Cells[1 * 4 + 2], "0"); // header: source column 0
    EXPECT_EQ(h.Cells[2 * 4 + 1], "0"); // header: source row 0
    EXPECT_EQ(h.Cells[11 * 4 + 1], "9");
}

} // namespace
} // namespace kv
