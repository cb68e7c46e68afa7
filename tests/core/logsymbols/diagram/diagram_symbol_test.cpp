// The measured-value diagram: its data as text, the automatic value range, its record in the current
// and the older layouts, placement and the inspector panel.

#include "core/logsymbols/diagram_symbol.h"

#include "core/foundation/d2d_tools.h"
#include "core/foundation/file_format.h"
#include "core/foundation/object_dumper.h"
#include "core/foundation/object_list.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "platform/ui/editor_registry.h"
#include "platform/ui/inspector.h"
#include "support/inspector_edits.h"
#include "support/test_support.h"

#include <QFile>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace kv {
namespace {

/// Keeps the number format of a test.
struct FormatSetting {
    explicit FormatSetting(QChar Decimal) : Saved(DefaultFormatSettings()) {
        DefaultFormatSettings().DecimalSeparator = Decimal;
        DefaultFormatSettings().ThousandSeparator = Decimal == ',' ? '.' : ',';
    }
    ~FormatSetting() { DefaultFormatSettings() = Saved; }
    TFormatSettings Saved;
};

std::vector<std::pair<double, double>> Rows(const TKVChart& C) {
    std::vector<std::pair<double, double>> r;
    for (int i = 0; i < C.Data()->Rows(); ++i)
        r.push_back({(*C.Data())(i, 0), (*C.Data())(i, 1)});
    return r;
}

std::vector<uint8_t> FixtureBytes(const QString& Name) {
    QFile f(test::Fixture(QStringLiteral("logsymbols/diagram/") + Name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << Name.toStdString();
    return test::Hex(f.readAll().constData());
}

std::vector<uint8_t> Stored(TKVChart& C) {
    TMemoryStream m;
    C.Store(m);
    return m.Data();
}

TEST(DiagramSymbol, Defaults) {
    TKVChart c;
    EXPECT_EQ(c.ClassID(), 10);
    EXPECT_EQ(c.SubTypeID(), -1);
    EXPECT_EQ(c.Width(), 1000); // the chart's page width; the stored 400 is not used
    EXPECT_EQ(c.Style(), dlLine);
    EXPECT_EQ(c.MarkerSize(), 5);
    EXPECT_EQ(c.MarkerColor(), clRed);
    EXPECT_EQ(c.LineWidth(), 3);
    EXPECT_EQ(c.LineColor(), clBlue);
    EXPECT_FALSE(c.Fill());
    EXPECT_EQ(c.FillColor(), clBlue);
    EXPECT_FALSE(c.ReplacesLog());
    EXPECT_EQ(c.Data()->Rows(), 0);
    EXPECT_EQ(c.Data()->Cols(), 2);
    EXPECT_FALSE(c.Chart()->BottomAxis()->Visible());
    EXPECT_TRUE(c.Chart()->TopAxis()->ShowCaption());
    EXPECT_TRUE(c.Chart()->LeftAxis()->ShowCaption());
    c.SetSndText(QStringLiteral("Spitzendruck"));
    EXPECT_EQ(c.Chart()->TopAxis()->Caption(), "Spitzendruck");
    EXPECT_EQ(c.ListName(), "Diagramm, Spitzendruck");
    // the diagram's end depth is its own, not the draw item's second depth
    c.SetSndDepth(12.5);
    EXPECT_EQ(c.SndDepth(), 12.5);
    EXPECT_EQ(static_cast<TDrawItem&>(c).SndDepth(), 0.0);
}

TEST(DiagramSymbol, TextOfRows) {
    FormatSetting point('.');
    TKVChart c;
    c.SetText(QStringLiteral("2;5,1;7,0;3"));
    EXPECT_EQ(Rows(c), (std::vector<std::pair<double, double>>{{0, 3}, {1, 7}, {2, 5}}));
    EXPECT_EQ(c.Text(), "0;3,1;7,2;5");

    struct Case {
        const char* Text;
        std::vector<std::pair<double, double>> Rows;
    };
    const Case cases[] = {
        {"", {}},
        {"   ", {}},
        {"1.5;2.25 3;4", {{1.5, 2.25}, {3, 4}}},            // blanks separate items too
        {"\"1.5;2\" , 0.5;1", {{0.5, 1}, {1.5, 2}}},        // quoted items, blanks around commas
        {"x;y,2;abc", {{0, 0}, {2, 0}}},                    // unreadable numbers are 0
        {"7.5", {{0, 7.5}}},                                // no ";": a value at depth 0
        {"1;2,", {{0, 0}, {1, 2}}},                         // a comma at the end: one more empty item
        {"1;nan,2;inf,3;-1e400", {{1, 0}, {2, 0}, {3, 0}}}, // no NaN or infinity comes in
    };
    for (const Case& k : cases) {
        c.SetText(QString::fromUtf8(k.Text));
        EXPECT_EQ(Rows(c), k.Rows) << k.Text;
        EXPECT_EQ(c.Data()->Cols(), 2);
    }
}

TEST(DiagramSymbol, TextWithDecimalComma) {
    FormatSetting comma(',');
    TKVChart c;
    c.SetText(QStringLiteral("\"2,5;10\",\"1;0,25\""));
    EXPECT_EQ(Rows(c), (std::vector<std::pair<double, double>>{{1, 0.25}, {2.5, 10}}));
    // items with a comma are quoted, so the text reads back to the same rows
    EXPECT_EQ(c.Text(), "\"1;0,25\",\"2,5;10\"");
    TKVChart d;
    d.SetText(c.Text());
    EXPECT_EQ(Rows(d), Rows(c));
}

TEST(DiagramSymbol, AutomaticValueRange) {
    struct Case {
        const char* Text;
        bool Log;
        double Min, Max;
    };
    FormatSetting point('.');
    const Case cases[] = {
        {"0;0.4,1;37,2;12", false, 0, 50},
        {"0;4.2", false, 0, 5},
        {"0;-260,1;-3", false, 0, -3}, // every value negative: the axis runs from 0 down
        {"0;0,1;0", false, 0, 1},      // all values 0: one unit, never an empty range
        {"0;350,1;0.02", true, 0.01, 1000},
        {"0;100,1;100", true, 100, 1000},        // one power of ten: one decade
        {"0;0,1;-5,2;20,3;300", true, 10, 1000}, // values of 0 or less are left out of the decades
        {"0;0,1;-5", true, 0.00001, 1},          // none the axis can show
    };
    for (const Case& k : cases) {
        TKVChart c;
        c.Chart()->TopAxis()->SetMin(-7);
        c.Chart()->TopAxis()->SetMax(-7);
        if (k.Log) c.Chart()->TopAxis()->SetLog(true);
        c.SetText(QString::fromUtf8(k.Text));
        EXPECT_DOUBLE_EQ(c.Chart()->TopAxis()->Min(), k.Min) << k.Text;
        EXPECT_DOUBLE_EQ(c.Chart()->TopAxis()->Max(), k.Max) << k.Text;
    }
    // a range the user fixed stays; no rows change nothing; the depth axis is not touched
    TKVChart c;
    c.Chart()->TopAxis()->SetMin(2);
    c.Chart()->TopAxis()->SetMinAuto(false);
    c.Chart()->TopAxis()->SetMax(99);
    c.Chart()->TopAxis()->SetMaxAuto(false);
    c.Chart()->LeftAxis()->SetMax(4);
    c.SetText(QStringLiteral("0;1,5;300"));
    EXPECT_EQ(c.Chart()->TopAxis()->Min(), 2);
    EXPECT_EQ(c.Chart()->TopAxis()->Max(), 99);
    EXPECT_EQ(c.Chart()->LeftAxis()->Max(), 4);
    TKVChart e;
    e.Chart()->TopAxis()->SetMax(42);
    e.SetText(QString());
    EXPECT_EQ(e.Chart()->TopAxis()->Max(), 42);
}

TEST(DiagramSymbol, ReplacesLogIsTheTextDistance) {
    TKVChart c;
    c.SetReplacesLog(true);
    EXPECT_EQ(c.TextDist(), 1);
    c.SetReplacesLog(false);
    EXPECT_EQ(c.TextDist(), 0);
    c.SetTextDist(2);
    EXPECT_FALSE(c.ReplacesLog());
}

/// A diagram with every stored field away from its default.
std::unique_ptr<TKVChart> Sample() {
    FormatSetting point('.');
    auto c = std::make_unique<TKVChart>();
    c->SetDepth(1.5);
    c->SetXOffSet(250);
    c->SetXUserOffSet(-30);
    c->SetReplacesLog(true);
    c->SetSndText(QStringLiteral("Wärmeentzug [W/m]"));
    c->SetText(QStringLiteral("1.5;30,4;55.5,8.25;42"));
    c->SetSndDepth(8.5);
    c->SetMarkerSize(8);
    c->SetMarkerColor(0x123456);
    c->SetStyle(dlHistogram);
    c->SetFill(true);
    c->SetLineWidth(7);
    c->SetFillColor(0x00C0FF);
    c->SetLineColor(0x808000);
    c->Chart()->SetChartWidth(700);
    c->Chart()->LeftAxis()->SetMainGrid(true);
    c->Chart()->TopAxis()->SetLog(true);
    return c;
}

TEST(DiagramSymbol, RecordRoundTripsByteForByte) {
    auto c = Sample();
    TMemoryStream m;
    WriteObjectToStream(c.get(), m);
    m.SetPosition(0);
    std::unique_ptr<TObject> o = ReadObjectFromStream(m);
    EXPECT_EQ(m.Position(), m.Size());
    auto* l = dynamic_cast<TKVChart*>(o.get());
    ASSERT_TRUE(l);
    EXPECT_EQ(Stored(*l), Stored(*c));
    EXPECT_TRUE(*l->Data() == *c->Data());
    EXPECT_EQ(l->SndText(), "Wärmeentzug [W/m]");
    EXPECT_EQ(l->SndDepth(), 8.5);
    EXPECT_EQ(l->Style(), dlHistogram);
    EXPECT_TRUE(l->Fill());
    EXPECT_TRUE(l->ReplacesLog());
    EXPECT_EQ(l->XUserOffSet(), -30);
    EXPECT_EQ(l->Width(), 700);
    EXPECT_TRUE(l->Chart()->TopAxis()->Log());

    // the current layout as documented: the stored bytes of the fixture come back unchanged
    const std::vector<uint8_t> fixture = FixtureBytes(QStringLiteral("diagram_v71.hex"));
    TMemoryStream f(fixture);
    TKVChart back{TBlank{}};
    back.Load(f);
    EXPECT_EQ(f.Position(), f.Size());
    EXPECT_EQ(test::ToHex(Stored(back)), test::ToHex(fixture));
    EXPECT_EQ(back.Chart()->QAxis()->Invert(), true);
    EXPECT_EQ(back.Chart()->SplitRatio(), 1.0); // not split
}

/// What the fixtures hold, whatever their layout.
void ExpectFixtureContent(const TKVChart& C) {
    EXPECT_EQ(C.Depth(), 1.0);
    EXPECT_EQ(C.SymbolWidth(), 40);
    EXPECT_TRUE(C.ReplacesLog());
    EXPECT_EQ(C.TextExt(), 30);
    EXPECT_EQ(C.XOffSet(), 250);
    EXPECT_EQ(C.XUserOffSet(), -20);
    EXPECT_EQ(Rows(C), (std::vector<std::pair<double, double>>{{1, 3}, {2.5, 7.5}, {4, 5}}));
    EXPECT_EQ(C.Chart()->ChartWidth(), 600);
    EXPECT_EQ(C.Chart()->MarginLeft(), 150);
    EXPECT_EQ(C.Chart()->MarginTop(), 200);
    EXPECT_EQ(C.SndText(), "qc [MPa]");
    EXPECT_EQ(C.Chart()->TopAxis()->Max(), 50);
    EXPECT_TRUE(C.Chart()->TopAxis()->MainGrid());
    EXPECT_EQ(C.Chart()->LeftAxis()->Caption(), "Tiefe");
    EXPECT_EQ(C.Chart()->LeftAxis()->SegmentCount(), 4);
    EXPECT_FALSE(C.Chart()->BottomAxis()->Visible());
    EXPECT_EQ(C.Chart()->LegendFont()->Size(), 9);
    EXPECT_EQ(C.Chart()->TopAxis()->Font()->Size(), 10);
    EXPECT_EQ(C.SndDepth(), 9.0);
    EXPECT_EQ(C.MarkerSize(), 5);
    EXPECT_EQ(C.MarkerColor(), clRed);
    EXPECT_EQ(C.Style(), dlHistogram);
    EXPECT_TRUE(C.Fill());
    EXPECT_EQ(C.LineWidth(), 3);
    EXPECT_EQ(C.FillColor(), 0xC0C0C0);
    EXPECT_EQ(C.LineColor(), clBlue);
}

TEST(DiagramSymbol, OlderLayouts) {
    struct Case {
        const char* File;
        uint16_t Major, Minor;
    };
    // 1.5: placement as int16, a matrix header of version 104 (no caption), the old untagged chart
    // block; 6.8: the old tagged chart block with the Q axis; 7.1: the current layout
    const Case cases[] = {{"diagram_v15.hex", 1, 5}, {"diagram_v68.hex", 6, 8}, {"diagram_v71.hex", 7, 1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.File);
        TFileFormatGuard guard(k.Major, k.Minor);
        TMemoryStream f(FixtureBytes(QString::fromLatin1(k.File)));
        TKVChart c{TBlank{}};
        c.Load(f);
        EXPECT_EQ(f.Position(), f.Size());
        ExpectFixtureContent(c);
    }
    // 6.9 reads the tagged block of the current layout, 6.8 the old one: each fails on the other
    {
        TFileFormatGuard guard(6, 9);
        TMemoryStream f(FixtureBytes(QStringLiteral("diagram_v68.hex")));
        TKVChart c{TBlank{}};
        EXPECT_THROW(c.Load(f), Exception);
    }
    // a record of the old layout saved again is of the current one
    TFileFormatGuard old(6, 8);
    TMemoryStream f(FixtureBytes(QStringLiteral("diagram_v68.hex")));
    TKVChart c{TBlank{}};
    c.Load(f);
    TFileFormatGuard now(7, 1);
    EXPECT_EQ(test::ToHex(Stored(c)), test::ToHex(FixtureBytes(QStringLiteral("diagram_v71.hex"))));
}

TEST(DiagramSymbol, DamagedRecords) {
    const std::vector<uint8_t> good = FixtureBytes(QStringLiteral("diagram_v71.hex"));
    constexpr size_t matrix = 36; // the matrix header follows the special-symbol part
    auto load = [](std::vector<uint8_t> Bytes) {
        TMemoryStream m(std::move(Bytes));
        TKVChart c{TBlank{}};
        c.Load(m);
    };
    auto message = [&](std::vector<uint8_t> Bytes) -> QString {
        try {
            load(std::move(Bytes));
        } catch (const Exception& e) {
            return e.Message();
        }
        return QStringLiteral("(none)");
    };
    // a header cut short
    EXPECT_EQ(message(std::vector<uint8_t>(good.begin(), good.begin() + matrix + 50)),
              "TMtx: Error reading stream!");
    // a wrong format mark (entry 18)
    std::vector<uint8_t> bad = good;
    bad[matrix + 18 * 4 + 1] ^= 0x10;
    EXPECT_EQ(message(bad), "Wrong file format!");
    // a row count far beyond what the stream holds: refused before anything is allocated
    bad = good;
    const float huge = 1.0e9f;
    std::memcpy(&bad[matrix + 4], &huge, 4);
    EXPECT_THROW(load(bad), EReadError);
    // a line style beyond the last one
    bad = good;
    bad[bad.size() - 3 * 4 - 2] = 4;
    EXPECT_THROW(load(bad), EReadError);
    // cut anywhere: a read error, never a crash
    for (size_t n = 0; n < good.size(); n += 7)
        EXPECT_THROW(load(std::vector<uint8_t>(good.begin(), good.begin() + n)), Exception) << n;
}

TEST(DiagramSymbol, Placement) {
    TKVChart c;
    c.SetScale(100);
    c.SetDepth(2);
    c.SetSndDepth(7.5);
    c.SetXOffSet(300);
    c.SetXUserOffSet(40);
    c.Chart()->SetMarginTop(150);
    EXPECT_EQ(c.DrawRect(), (TRect{340, 200, 1340, 750}));
    // a depth axis range fixed by the user decides
    c.Chart()->LeftAxis()->SetMin(1);
    c.Chart()->LeftAxis()->SetMinAuto(false);
    c.Chart()->LeftAxis()->SetMax(9);
    c.Chart()->LeftAxis()->SetMaxAuto(false);
    EXPECT_EQ(c.DrawRect(), (TRect{340, 100, 1340, 900}));
    // on the screen the page's top lies MarginTop above the start of the depth axis, as on paper
    const TD2DMatrix3x2F t = c.Transformation();
    EXPECT_FLOAT_EQ(t._31, MM10ToDIP(340.0f));
    EXPECT_FLOAT_EQ(t._32, MM10ToDIP(100.0f - 150.0f));
    // the hit shape is the page as drawn: the depth range at the scale with the margins, whatever height
    // the chart stores
    c.Chart()->SetChartHeight(1200);
    EXPECT_FLOAT_EQ(c.DIP_Rect().right, MM10ToDIP(1000.0f));
    EXPECT_FLOAT_EQ(c.DIP_Rect().bottom, MM10ToDIP(150.0f + 800.0f + float(c.Chart()->MarginBottom())));
    // moving sideways changes only the user's shift
    c.SetDrawRect(TRect{500, 0, 600, 10});
    EXPECT_EQ(c.XUserOffSet(), 200);
    // no scale yet: drawn at 1:100, never a division by zero
    TKVChart n;
    n.SetDepth(1);
    n.SetSndDepth(3);
    EXPECT_EQ(n.DrawRect(), (TRect{0, 100, 1000, 300}));
}

TEST(DiagramSymbol, InspectorPanel) {
    TInspectorBar bar(3, 8);
    TKVChart c;
    c.SetXUserOffSet(125);
    c.SetReplacesLog(true);
    c.SetupPanel(&bar);
    TInspectorPanel& p = *bar.Panel(0);
    EXPECT_EQ(p.Caption, "Diagramm");
    EXPECT_EQ(p.Item(0)->Caption, "Diagramm bearbeiten...");
    EXPECT_EQ(p.Item(0)->PropertyType, ptButton);
    EXPECT_EQ(p.Item(1)->Caption, "Abstand [mm]");
    EXPECT_EQ(p.Item(1)->Hint, "Horizontaler Abstand des Diagramms vom Profil");
    EXPECT_EQ(p.Item(1)->PropertyType, ptInteger);
    EXPECT_EQ(p.Item(1)->TextValue, "12");
    EXPECT_EQ(p.Item(2)->Caption, "Bohrsäule ersetzen");
    EXPECT_EQ(p.Item(2)->Hint, "Ersetzt die Bohrsäule mit diesem Diagramm");
    EXPECT_TRUE(p.Item(2)->BoolValue);
    EXPECT_EQ(p.VisibleItemCount(), 3);
    EXPECT_FALSE(bar.Panel(1)->Visible);

    p.Item(1)->TextValue = "-7";
    p.Item(2)->BoolValue = false;
    test::MarkAllEdited(bar);
    c.ReadPanel(&bar);
    EXPECT_EQ(c.XUserOffSet(), -70);
    EXPECT_FALSE(c.ReplacesLog());
    p.Item(1)->TextValue = "7a"; // no whole number: the distance stays
    test::MarkAllEdited(bar);
    c.ReadPanel(&bar);
    EXPECT_EQ(c.XUserOffSet(), -70);
    TInspectorBar empty;
    c.ReadPanel(&empty);
    c.SetupPanel(nullptr);
}

TEST(DiagramSymbol, EditThroughTheRegisteredEditor) {
    TKVChart c;
    EXPECT_EQ(c.Edit(), EditNothingDone);
    void* seen = nullptr;
    RegisterEditor(QStringLiteral("TKVChart"), [&](void* Item) {
        seen = Item;
        static_cast<TKVChart*>(Item)->SetStyle(dlSpline);
        return EditChanged;
    });
    EXPECT_EQ(c.Edit(), EditChanged);
    RegisterEditor(QStringLiteral("TKVChart"), {});
    EXPECT_EQ(seen, &c);
    EXPECT_EQ(c.Style(), dlSpline);
}

TEST(DiagramSymbol, Dump) {
    auto c = Sample();
    TObjectDumper d;
    c->DumpFields(d);
    const QString t = d.Text();
    EXPECT_TRUE(t.contains("Name = \"Wärmeentzug [W/m]\"")) << t.toStdString();
    EXPECT_TRUE(t.contains("Data (3 x 2)")) << t.toStdString();
    EXPECT_TRUE(t.contains("2 = \"8.25; 42\"")) << t.toStdString();
    EXPECT_TRUE(t.contains("Style = 3")) << t.toStdString();
}

} // namespace
} // namespace kv
