// The diagram's properties dialog without widgets: what the diagram puts into it, what "Übernehmen"
// and OK take back (rows, style, panels, limits), the preview's series, and the picture on the
// clipboard.

#include "core/logsymbols/diagram_dialog_model.h"
#include "core/logsymbols/diagram_symbol.h"

#include "platform/clipboard/clipboard.h"
#include "platform/gdi/painter_canvas.h"
#include "platform/rtl/format_settings.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace kv {
namespace {

// Saved is filled before the constructor body runs, so it holds the settings as they were, and the
// destructor restores them as a whole. The thousand separator is switched along with the decimal
// one so that the two are never the same character.
struct FormatSetting {
    explicit FormatSetting(QChar Decimal) : Saved(DefaultFormatSettings()) {
        DefaultFormatSettings().DecimalSeparator = Decimal;
        DefaultFormatSettings().ThousandSeparator = Decimal == ',' ? '.' : ',';
    }
    ~FormatSetting() { DefaultFormatSettings() = Saved; }
    TFormatSettings Saved;
};

/// The dialog as a test sees it.
class TFakeDialog : public TDiagramDialogModel {
public:
    QList<QStringList> GridRows() const override { return Rows; }
    // The rows and the offered row count are kept apart, because the grid shows more rows than the
    // diagram has.
    void SetGridRows(const QList<QStringList>& R, int RowCount) override {
        Rows = R;
        Count = RowCount;
    }
    bool LineSelected() const override { return Line; }
    void SetLineSelected(bool Value) override { Line = Value; }
    TTVChart* PreviewChart() override { return &Preview; }
    // Only counts, so a test can tell that the model asked for a repaint.
    void PreviewChanged() override { ++Repaints; }

    QList<QStringList> Rows;
    int Count = 0;
    bool Line = true;
    TTVChart Preview;
    int Repaints = 0;

    // Returns a reference, so a test reads a field and types into it the same way. The item is
    // dereferenced unchecked: panel and tag must exist.
    QString& text(int Panel, int Tag) { return ItemByTag(Panel, Tag)->TextValue; }
};

/// A diagram with the rows, open in a fake dialog.
struct OpenDiagram {
    // Text and depths are set before PrepareDialog, which copies them into the dialog; set
    // afterwards, they would not show up in its fields.
    explicit OpenDiagram(const QString& Text) {
        D.SetText(Text);
        D.SetDepth(0);
        D.SetSndDepth(4);
        D.Dialog = &Dlg;
        D.PrepareDialog(Dlg);
    }
    // Dlg is declared after D and so is destroyed first. Clearing the pointer here keeps D from
    // holding the address of a dialog that is already gone.
    ~OpenDiagram() { D.Dialog = nullptr; }
    TKVChart D;
    TFakeDialog Dlg;
};

TEST(DiagramDialog, OpensWithTheDiagramsRowsAndSettings) {
    FormatSetting fs('.');
    QStringList items;
    // Row i has depth i / 2 and value i + 0.123456, so row 3 is 1.5 m with 3.123456, shown as
    // 3.1235. The largest value is about 9.12, which is why the automatic value range ends at 10.
    // The point is the decimal separator because the comma separates the rows in the text.
    for (int i = 0; i < 10; ++i)
        items << QStringLiteral("%1;%2").arg(i * 0.5).arg(i + 0.123456);
    OpenDiagram o(items.join(','));
    EXPECT_EQ(o.Dlg.Count, 61) << "ten rows offer 61 grid rows";
    ASSERT_EQ(o.Dlg.Rows.size(), 10);
    EXPECT_EQ(o.Dlg.Rows[3], (QStringList{"1.5", "3.1235"})) << "at most four decimals";
    EXPECT_TRUE(o.Dlg.Line);
    EXPECT_EQ(o.Dlg.text(TDiagramDialogModel::piDiagram, 1), "100"); // the chart page, in mm
    EXPECT_EQ(o.Dlg.text(TDiagramDialogModel::piDepthAxis, 3), "Ansatzpunkt");
    EXPECT_EQ(o.Dlg.text(TDiagramDialogModel::piValueAxis, 3), "Linear");
    EXPECT_EQ(o.Dlg.text(TDiagramDialogModel::piValueAxis, 5), "Auto");
    // the preview shows the value range and the diagram's depths
    EXPECT_EQ(o.Dlg.Preview.TopAxis()->Max(), 10);
    EXPECT_EQ(o.Dlg.Preview.LeftAxis()->Min(), 0);
    EXPECT_EQ(o.Dlg.Preview.LeftAxis()->Max(), 4);

    // A diagram without rows offers 51 grid rows, against 61 for ten rows. PrepareDialog gets the
    // dialog as an argument and works without the Dialog pointer being set.
    TKVChart histo;
    histo.SetStyle(dlHistogram);
    TFakeDialog d;
    histo.PrepareDialog(d);
    EXPECT_FALSE(d.Line);
    EXPECT_EQ(d.Count, 51);
}

TEST(DiagramDialog, ApplyTakesTheRowsWithTwoNumbersSortedByDepth) {
    FormatSetting fs(',');
    OpenDiagram o{QString()};
    // Three of the seven rows survive: 0 with 7,25, then 1,5 with 15, then 3 with 30. The others
    // lack a value, have a text as depth, are blank, or have an infinite depth, which is refused
    // although it can be read as a number.
    o.Dlg.Rows = {{"3", "30"}, {"1,5", "15"}, {"2", ""}, {"x", "4"}, {"", ""}, {"0", "7,25"}, {"inf", "1"}};
    int notified = 0;
    o.D.OnApplySettings = [&](TObject*) { ++notified; };
    o.D.ApplyDialogAndNotify();
    EXPECT_EQ(notified, 1);
    ASSERT_EQ(o.D.Data()->Rows(), 3);
    EXPECT_EQ((*o.D.Data())(0, 0), 0);
    EXPECT_EQ((*o.D.Data())(0, 1), 7.25);
    EXPECT_EQ((*o.D.Data())(1, 0), 1.5);
    EXPECT_EQ((*o.D.Data())(2, 0), 3);
    EXPECT_EQ(o.D.Chart()->TopAxis()->Max(), 30) << "automatic value range from the new rows";

    // A grid with nothing but blank cells empties the data; the three rows from before must not
    // stay.
    o.Dlg.Rows = {{"", ""}};
    o.D.ApplyDialog();
    EXPECT_EQ(o.D.Data()->Rows(), 0);

    // without an open dialog only the owner hears of it
    o.D.Dialog = nullptr;
    // The grid holds a valid row on purpose: that the data stay empty shows that the grid is not
    // read without a dialog, while the owner is still called a second time.
    o.Dlg.Rows = {{"1", "1"}};
    o.D.ApplyDialogAndNotify();
    EXPECT_EQ(o.D.Data()->Rows(), 0);
    EXPECT_EQ(notified, 2);
}

// The dialog knows only line or histogram, but there are four styles. Spline and no line count as
// line, so an unchanged choice must leave them alone; only a change from histogram to line falls
// back to the plain line.
TEST(DiagramDialog, StyleFollowsTheChoiceAndKeepsSplineAndNoLine) {
    struct TCase {
        TDataLineStyle Before;
        bool Line;
        TDataLineStyle After;
    };
    const TCase cases[] = {{dlLine, true, dlLine},           {dlLine, false, dlHistogram},
                           {dlSpline, true, dlSpline},       {dlNone, true, dlNone},
                           {dlSpline, false, dlHistogram},   {dlHistogram, true, dlLine},
                           {dlHistogram, false, dlHistogram}};
    for (const TCase& c : cases) {
        TKVChart d;
        d.SetStyle(c.Before);
        TFakeDialog dlg;
        d.Dialog = &dlg;
        d.PrepareDialog(dlg);
        // Set after PrepareDialog, which sets the choice from the diagram's style and would
        // overwrite it.
        dlg.Line = c.Line;
        d.ApplyDialog();
        // dlg is destroyed before d, so the pointer is cleared while both still exist.
        d.Dialog = nullptr;
        EXPECT_EQ(d.Style(), c.After) << int(c.Before) << " line " << c.Line;
    }
}

TEST(DiagramDialog, PanelsGoIntoTheChartAndTheValues) {
    FormatSetting fs(',');
    OpenDiagram o(QStringLiteral("0;1,1;5"));
    TFakeDialog& d = o.Dlg;
    // The dialog takes millimetres and the chart keeps tenths of them: 55 becomes a width of 550.
    d.text(0, 1) = "55";
    d.text(0, 3) = "-4"; // no negative margin
    d.text(0, 9) = "7";
    d.ItemByTag(0, 10)->ColorValue = clGreen;
    d.ItemByTag(0, 11)->BoolValue = true;
    d.text(1, 1) = "Tiefe";
    // A number fixes the upper end of the depth axis, while the word in the next field leaves the
    // lower end automatic. The value axis below is set the other way round, with only its maximum
    // fixed.
    d.text(1, 3) = "2,5";
    d.text(1, 4) = "Endteufe";
    d.text(2, 3) = "Logarithmisch";
    d.text(2, 5) = "100";
    d.text(2, 9) = "4";
    d.ItemByTag(2, 10)->BoolValue = true;
    QFont f(QStringLiteral("Times New Roman"), 14);
    d.ItemByTag(2, 2)->FontValue = f;
    o.D.ApplyDialog();
    // The reference is held across the later calls of ApplyDialog, so the checks rely on the chart
    // staying the same object and being changed in place.
    const TTVChart& c = *o.D.Chart();
    EXPECT_EQ(c.ChartWidth(), 550);
    EXPECT_EQ(c.MarginLeft(), 0);
    EXPECT_EQ(o.D.LineWidth(), 7);
    EXPECT_EQ(o.D.LineColor(), clGreen);
    EXPECT_TRUE(o.D.Fill());
    EXPECT_EQ(c.LeftAxis()->Caption(), "Tiefe");
    EXPECT_EQ(c.LeftAxis()->Min(), 2.5);
    EXPECT_FALSE(c.LeftAxis()->MinAuto());
    EXPECT_TRUE(c.LeftAxis()->MaxAuto());
    EXPECT_TRUE(c.TopAxis()->Log());
    EXPECT_EQ(c.TopAxis()->Max(), 100);
    EXPECT_FALSE(c.TopAxis()->MaxAuto());
    EXPECT_EQ(c.TopAxis()->SegmentCount(), 4);
    EXPECT_TRUE(c.TopAxis()->MainGrid());
    EXPECT_EQ(c.TopAxis()->CaptionFont()->FontName(), "Times New Roman");
    EXPECT_EQ(c.TopAxis()->CaptionFont()->Size(), 14);
    // the preview got the same
    EXPECT_TRUE(d.Preview.TopAxis()->Log());
    EXPECT_EQ(d.Preview.LeftAxis()->Min(), 2.5);
    EXPECT_GT(d.Repaints, 0);

    // the choice text (or any text) makes a limit automatic again; a typed limit reads back as typed
    d.text(1, 3) = "Ansatzpunkt";
    d.text(2, 5) = "beliebig";
    o.D.ApplyDialog();
    EXPECT_TRUE(c.LeftAxis()->MinAuto());
    EXPECT_TRUE(c.TopAxis()->MaxAuto());
    d.text(1, 3) = "2,55";
    o.D.ApplyDialog();
    // PrepareDialog writes the field anew from the axis, so the text compared is the stored limit
    // formatted again, with both decimals and the comma, and not simply what was typed.
    o.D.PrepareDialog(d);
    EXPECT_EQ(d.text(1, 3), "2,55");
}

// The limits cover equal ends, reversed ends, a logarithmic axis at or below zero, spans near the
// largest double, and NaN and infinity. The widths of 0 and 1 mm leave no room between the
// margins.
TEST(DiagramDialog, DegenerateRangesDrawWithoutNaN) {
    FormatSetting fs('.');
    struct TCase {
        const char *DepthMin, *DepthMax, *Scale, *ValueMin, *ValueMax, *Width;
    };
    const TCase cases[] = {
        {"2", "2", "Linear", "5", "5", "40"},          {"3", "1", "Linear", "10", "0", "40"},
        {"0", "4", "Logarithmisch", "0", "0", "40"},   {"0", "4", "Logarithmisch", "-5", "-1", "40"},
        {"0", "1e308", "Linear", "-1e308", "1e308", "0"}, {"nan", "inf", "Linear", "nan", "-inf", "1"},
    };
    for (const TCase& c : cases) {
        // The values themselves are awkward too: 0 and -3 have no logarithm, and 1e300 dwarfs the
        // others.
        OpenDiagram o(QStringLiteral("0;1,1;0,2;-3,3;1e300"));
        TFakeDialog& d = o.Dlg;
        d.text(1, 3) = c.DepthMin;
        d.text(1, 4) = c.DepthMax;
        d.text(2, 3) = c.Scale;
        d.text(2, 4) = c.ValueMin;
        d.text(2, 5) = c.ValueMax;
        d.text(0, 1) = c.Width;
        o.D.ApplyDialog();
        // The limits go into the diagram's chart and into the preview, so both are checked and
        // painted.
        for (TTVChart* chart : {static_cast<TTVChart*>(o.D.Chart()), &d.Preview}) {
            for (const TTVAxis* a :
                 {static_cast<const TTVAxis*>(chart->TopAxis()), static_cast<const TTVAxis*>(chart->LeftAxis())}) {
                double lo, hi;
                a->ScaleRange(lo, hi);
                // Only a span other than zero is asked for, since scaling divides by it; lo may be
                // above hi, so a reversed axis is accepted.
                EXPECT_TRUE(std::isfinite(lo) && std::isfinite(hi) && lo != hi) << c.DepthMin << " " << c.ValueMin;
            }
            QImage img(200, 300, QImage::Format_ARGB32);
            img.fill(Qt::white);
            TPainterCanvas canvas(&img);
            chart->PaintBoxPaint(&canvas);
            // Called directly to put the series over the chart just painted. The pictures are not
            // examined: the test is that the painting gets through.
            o.D.DrawPreview(chart, &canvas);
        }
        QImage img(300, 600, QImage::Format_ARGB32);
        TPainterCanvas canvas(&img);
        o.D.Draw(TPoint{0, 0}, canvas);
    }
}

TEST(DiagramDialog, PreviewDrawsTheSeries) {
    OpenDiagram o(QStringLiteral("0;2,1;8,2;4,3;6"));
    o.D.SetLineColor(clRed);
    o.D.SetLineWidth(10);
    o.D.SetMarkerSize(0);
    QImage img(400, 400, QImage::Format_ARGB32);
    img.fill(Qt::white);
    // 10000 dots per metre are one pixel per tenth of a millimetre, so the chart of 400 by 400
    // units fills the image exactly.
    img.setDotsPerMeterX(10000);
    img.setDotsPerMeterY(10000);
    TTVChart& p = o.Dlg.Preview;
    p.SetChartHeight(400);
    p.SetChartWidth(400);
    // The series is drawn from this hook, after the chart's own drawing, so the background cannot
    // cover it.
    p.AfterDrawChart = [&](TTVChart* S, TCanvas* C) { o.D.DrawPreview(S, C); };
    {
        // The inner block ends the canvas, and with it the painting, before the pixels are read.
        TPainterCanvas c(&img);
        p.PaintBoxPaint(&c);
    }
    int red = 0;
    // Only pure red counts; pixels blended at the edge of the line are left out, so the limit of
    // 100 is kept low.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) == qRgb(255, 0, 0)) ++red;
    EXPECT_GT(red, 100);
}

TEST(DiagramDialog, CopyPutsAMetafileAndAPictureOnTheClipboard) {
    // The memory clipboard keeps the test away from the desktop's clipboard, whose content would
    // otherwise be replaced.
    SetClipboardBackend(NewMemoryClipboard());
    TKVChart d;
    d.SetText(QStringLiteral("0;2,1;8,2;4"));
    d.SetDepth(0);
    d.SetSndDepth(15);
    d.SetScale(100);
    d.CopyToClipboard();
    const auto emf = Clipboard().GetData(QStringLiteral("image/x-emf"));
    ASSERT_TRUE(emf.has_value());
    // 88 bytes is the size of the basic header record of an enhanced metafile, so a larger size
    // means that records follow it. Record type 1 is that header, and its signature stands at byte
    // 40.
    ASSERT_GT(emf->size(), 88);
    uint32_t type = 0;
    std::memcpy(&type, emf->constData(), 4);
    EXPECT_EQ(type, 1u) << "the header record first";
    EXPECT_EQ(emf->mid(40, 4), QByteArray(" EMF"));
    const auto png = Clipboard().GetData(QStringLiteral("image/png"));
    ASSERT_TRUE(png.has_value());
    QImage img;
    ASSERT_TRUE(img.loadFromData(*png, "PNG"));
    // the page 100 mm wide and 15 m at 1:100 plus the margins (170 mm) high, at 300 dpi
    EXPECT_NEAR(img.width(), 1181, 2);
    // 170 mm / 25.4 * 300 gives 2007.9 pixels, and 100 mm gives 1181.1; the tolerance of 2 covers
    // rounding on the way.
    EXPECT_NEAR(img.height(), 2008, 2);
    SetClipboardBackend(nullptr);
}

} // namespace
} // namespace kv
