// The blow-count diagram: defaults from the settings, derived geometry, density classes, its record
// in every version, the text and XML exports, the panel, and its drawing on paper, on the screen and
// into CAD.

#include "core/column/column_fixture.h"
#include "core/column/layer.h"
#include "core/column/layer_column.h"
#include "core/column/sort_list.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/file_format.h"
#include "core/foundation/gdi/recording_canvas.h"
#include "core/foundation/object_dumper.h"
#include "core/foundation/object_list.h"
#include "core/foundation/stream_font.h"
#include "core/foundation/text_box.h"
#include "core/logsymbols/blow_count_diagram.h"
#include "core/settings/init_info.h"
#include "platform/cad/cad_application.h"
#include "platform/cad/cad_entities.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/painter_canvas.h"
#include "platform/registry/registry_store.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/inspector.h"
#include "support/dxf_check.h"
#include "support/inspector_edits.h"
#include "support/pdf_words.h"
#include "support/test_support.h"

#include <QPageSize>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <functional>
#include <limits>
#include <map>
#include <set>

namespace kv {
namespace {

/// A settings object of the test's own, the program's InitInfo for the test's life.
struct Settings {
    Settings() {
        InitInfo =
            std::make_unique<TInitInfo>(QStringLiteral("Software\\Test"), TRegistryStore::CreateMemory());
    }
    ~Settings() { InitInfo.reset(); }
};

/// A diagram bound to an owner's display flag and distance.
struct Owner {
    bool Shown = false;
    int32_t Dist = 100;
    void Hook(TSchlagzahldiagramm& D) {
        D.OnGetDisplay = [this] { return Shown; };
        D.OnSetDisplay = [this](bool V) { Shown = V; };
        D.OnGetXUserOffset = [this] { return Dist; };
        D.OnSetXUserOffset = [this](int32_t V) { Dist = V; };
    }
};

TEST(BlowCountDiagram, DefaultsComeFromTheSettings) {
    Settings s;
    InitInfo->SetPDHitsPerCM(5);
    InitInfo->SetPDMaxHits(60);
    InitInfo->SetPDXLabel("N10");
    InitInfo->SetPDXLabelStyle(xbUser);
    InitInfo->SetPDColorCoded(true);
    TSchlagzahldiagramm d;
    EXPECT_EQ(d.Scale(), 100);
    EXPECT_EQ(d.Height(), 100);
    EXPECT_EQ(d.SymbolWidth(), 30);
    EXPECT_EQ(d.TextDist(), 20);
    EXPECT_EQ(d.TextExt(), 105);
    EXPECT_EQ(d.Depth(), 0.0);
    EXPECT_EQ(d.SndDepth(), 1.0);
    EXPECT_EQ(d.SchlagzahlPos(), spRight);
    EXPECT_EQ(d.LegendHeight(), 250);
    EXPECT_EQ(d.PunchesPerCM(), 5);
    EXPECT_EQ(d.MaxPunches(), 60);
    EXPECT_EQ(d.XAxisText(), "N10");
    EXPECT_EQ(d.XLabeling(), xbUser);
    EXPECT_TRUE(d.ColorCoded());
    EXPECT_EQ(d.RasterStyle(), rstRasterZahl);
    EXPECT_TRUE(d.ShowNumbers());
    EXPECT_EQ(d.RangeSoft(), 20);
    EXPECT_EQ(d.RangeDense(), 45);
    EXPECT_EQ(d.ListName(), "Schlagzahldiagramm");
    EXPECT_EQ(d.ClassID(), -1);
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(d.Blows(i), 0);
    const auto c = TSchlagzahldiagramm::CreateWithValues(0.5, 200, 0, 40);
    EXPECT_EQ(c->Scale(), 200);
    EXPECT_EQ(c->Depth(), 0.5);
    EXPECT_EQ(c->XOffSet(), 40);
}

TEST(BlowCountDiagram, GeometryAndOwner) {
    Settings s;
    TSchlagzahldiagramm d;
    d.SetPunchesPerCM(10);
    d.SetMaxPunches(70);
    EXPECT_EQ(d.Width(), 720);
    EXPECT_EQ(d.MaxW(), 700);
    d.SetPunchesPerCM(3);
    d.SetMaxPunches(50);
    EXPECT_EQ(d.Width(), 1687);
    EXPECT_EQ(d.MaxW(), 1666);
    // a horizontal scale of 0 or less draws at 10 blows per cm instead of dividing by zero
    for (int32_t perCM : {0, -4}) {
        d.SetPunchesPerCM(perCM);
        EXPECT_EQ(d.Width(), 520);
        EXPECT_EQ(d.MaxW(), 500);
        EXPECT_EQ(d.BarLength(30), 300);
    }
    d.SetPunchesPerCM(10);
    d.SetMaxPunches(70);
    EXPECT_EQ(d.BarLength(90), 700);
    EXPECT_EQ(d.BarLength(35), 350);

    // end depth: at most 30 m; an own depth wins over the argument
    d.SetSndDepth(35);
    EXPECT_EQ(d.SndDepth(), 30.0);
    d.SetSndDepth(12.3);
    EXPECT_EQ(d.SndDepth(), 12.3);
    d.SetOwnDepth(true);
    d.SetUserDepth(8.5);
    d.SetSndDepth(20);
    EXPECT_EQ(d.SndDepth(), 8.5);
    EXPECT_EQ(d.DrawnRows(), 85);
    d.SetUserDepth(45);
    EXPECT_EQ(d.DrawnRows(), 300); // rows stop at 30 m
    d.SetOwnDepth(false);
    d.SetSndDepth(2.3);
    EXPECT_EQ(d.DrawnRows(), 23);

    // counts outside the rows
    d.SetBlows(-1, 5);
    d.SetBlows(300, 5);
    EXPECT_EQ(d.Blows(-1), 0);
    EXPECT_EQ(d.Blows(300), 0);
    d.SetNumbers({15, 10, 25});
    EXPECT_EQ(d.Blows(2), 25);
    EXPECT_EQ(d.Blows(3), 0);

    // the offset lives in the owner, negated on the left
    Owner o;
    o.Hook(d);
    EXPECT_FALSE(d.Display());
    d.SetDisplay(true);
    EXPECT_TRUE(o.Shown);
    d.SetXOffSet(500);
    EXPECT_EQ(d.XUserOffSet(), 100);
    EXPECT_EQ(d.DrawRect(), Rect(600, 0, 1320, 230));
    d.SetSchlagzahlPos(spLeft);
    EXPECT_EQ(d.XUserOffSet(), -100);
    d.SetDrawRect(Rect(300, 7, 0, 0));
    EXPECT_EQ(o.Dist, 200);
    const TD2DRectF r = d.DIP_Rect();
    EXPECT_FLOAT_EQ(r.right, MM10ToDIP(700));
    EXPECT_FLOAT_EQ(r.bottom, MM10ToDIP(230));
}

TEST(BlowCountDiagram, DensityClasses) {
    Settings s;
    TSchlagzahldiagramm d;
    d.SetRangeSoft(20);
    d.SetRangeDense(45);
    EXPECT_EQ(d.GetBlowColor(20), InitInfo->PDSoftColor());
    EXPECT_EQ(d.GetBlowColor(21), InitInfo->PDDenseColor());
    EXPECT_EQ(d.GetBlowColor(45), InitInfo->PDDenseColor());
    EXPECT_EQ(d.GetBlowColor(46), InitInfo->PDCompactColor());
}

TSchlagzahldiagramm* filled(TSchlagzahldiagramm& d) {
    for (int i = 0; i < 300; ++i)
        d.SetBlows(i, (i * 7) % 53);
    d.SetDepth(0.3);
    d.SetSndDepth(4.5);
    d.SetPunchesPerCM(4);
    d.SetMaxPunches(45);
    d.SetColor(0x336699);
    d.SetShowNumbers(false);
    d.SetShowRaster(true);
    d.SetXAxisText("Rammsonde DPH");
    d.SetXLabeling(xbUser);
    d.SetOwnDepth(true);
    d.SetUserDepth(6.25);
    d.SetRasterStyle(rstMillimeter);
    d.SetDepthLabels(true);
    d.SetColorCoded(true);
    d.SetRangeSoft(12);
    d.SetRangeDense(33);
    d.SetXOffSet(-40);
    return &d;
}

void expectSame(const TSchlagzahldiagramm& a, const TSchlagzahldiagramm& b, bool Trailing = true) {
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(a.Blows(i), b.Blows(i)) << i;
    EXPECT_EQ(a.Depth(), b.Depth());
    EXPECT_EQ(a.PunchesPerCM(), b.PunchesPerCM());
    EXPECT_EQ(a.MaxPunches(), b.MaxPunches());
    EXPECT_EQ(a.Color(), b.Color());
    EXPECT_EQ(a.ShowNumbers(), b.ShowNumbers());
    EXPECT_EQ(a.ShowRaster(), b.ShowRaster());
    EXPECT_EQ(a.XAxisText(), b.XAxisText());
    EXPECT_EQ(a.XLabeling(), b.XLabeling());
    EXPECT_EQ(a.OwnDepth(), b.OwnDepth());
    EXPECT_EQ(a.UserDepth(), b.UserDepth());
    EXPECT_EQ(a.RasterStyle(), b.RasterStyle());
    EXPECT_EQ(a.XOffSet(), b.XOffSet());
    if (!Trailing) return;
    EXPECT_EQ(a.DepthLabels(), b.DepthLabels());
    EXPECT_EQ(a.ColorCoded(), b.ColorCoded());
    EXPECT_EQ(a.RangeSoft(), b.RangeSoft());
    EXPECT_EQ(a.RangeDense(), b.RangeDense());
}

TEST(BlowCountDiagram, RecordRoundTrip) {
    Settings s;
    TSchlagzahldiagramm d;
    filled(d);
    TMemoryStream m;
    WriteObjectToStream(&d, m);
    m.SetPosition(0);
    std::unique_ptr<TObject> o = ReadObjectFromStream(m);
    auto* back = dynamic_cast<TSchlagzahldiagramm*>(o.get());
    ASSERT_TRUE(back);
    EXPECT_EQ(m.Position(), m.Size());
    expectSame(d, *back);
    EXPECT_EQ(back->LegendHeight(), 250);
    TObjectDumper dump;
    back->DumpFields(dump);
    EXPECT_TRUE(dump.Lines().contains("RasterStyle = 3"));
    EXPECT_TRUE(dump.Text().contains("XAxisText = \"Rammsonde DPH\""));
    EXPECT_EQ(back->SchlagzahlPos(), spRight);

    // the diagram's own part: 36 special-symbol bytes, 1200 of counts, then the options
    TMemoryStream own;
    d.Store(own);
    const qsizetype text = 4 + 2 * d.XAxisText().size();
    EXPECT_EQ(own.Size(), 36 + 1200 + 12 + 2 + text + 1 + 1 + 8 + 1 + 2 + 8);
    // a 2.x record ends after the raster style: no depth labels, no colour coding, limits 0
    TMemoryStream old;
    d.SetXAxisText(""); // files before 7.0 hold 8-bit text
    {
        TFileFormatGuard guard(2, 0);
        d.Store(old);
        EXPECT_EQ(old.Size(), own.Size() - 10 - 2 * 13);
        old.SetPosition(0);
        TSchlagzahldiagramm b{TBlank{}};
        b.Load(old);
        EXPECT_EQ(old.Position(), old.Size());
        expectSame(d, b, false);
        EXPECT_FALSE(b.DepthLabels());
        EXPECT_FALSE(b.ColorCoded());
        EXPECT_EQ(b.RangeSoft(), 0);
        EXPECT_EQ(b.RangeDense(), 0);
    }
    // enumeration bytes outside their range and a record that ends early are refused
    std::vector<uint8_t> bytes = own.Data();
    const size_t raster = size_t(own.Size() - 11);
    ASSERT_EQ(bytes[raster], rstMillimeter);
    bytes[raster] = 9;
    TMemoryStream bad(bytes);
    TSchlagzahldiagramm x{TBlank{}};
    EXPECT_THROW(x.Load(bad), EReadError);
    bytes = own.Data();
    bytes.resize(600);
    TMemoryStream shortRecord(bytes);
    EXPECT_THROW(x.Load(shortRecord), EReadError);
}

/// A record of a 1.x file: five int16 placement values, int16 counts, int16 scale and maximum.
std::vector<uint8_t> oldRecord(int Counts, bool Minor5) {
    TMemoryStream m;
    m.WriteDouble(0.0);
    m.WriteDouble(3.0);
    for (int i = 0; i < 5; ++i)
        m.WriteBuffer("\x0a\x00", 2);
    for (int i = 0; i < Counts; ++i) {
        const int16_t v = int16_t(i % 2 ? -3 : i + 1);
        m.WriteBuffer(&v, 2);
    }
    m.WriteBuffer("\x0a\x00\x46\x00", 4); // 10 blows/cm, 70 at most
    m.WriteInt32(0x00FF00);
    m.WriteByte(1);
    m.WriteByte(0);
    if (Minor5) {
        m.WriteByte(3);
        m.WriteBuffer("N10", 3);
        m.WriteByte(xbUser);
        m.WriteByte(1);
        m.WriteDouble(4.5);
        m.WriteByte(rstRaster);
    }
    return m.Data();
}

TEST(BlowCountDiagram, RecordsOfOldFiles) {
    Settings s;
    struct Case {
        uint16_t Minor;
        int Counts;
    } cases[] = {{0, 100}, {2, 100}, {1, 300}, {5, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Minor);
        TFileFormatGuard guard(1, c.Minor);
        TMemoryStream m(oldRecord(c.Counts, c.Minor == 5));
        TSchlagzahldiagramm d{TBlank{}};
        d.Load(m);
        EXPECT_EQ(m.Position(), m.Size());
        EXPECT_EQ(d.XOffSet(), 10);
        EXPECT_EQ(d.Blows(0), 1);
        EXPECT_EQ(d.Blows(1), 0); // widened with sign, and a negative count is held to none
        EXPECT_EQ(d.Blows(98), 99);
        EXPECT_EQ(d.Blows(100), c.Counts == 300 ? 101 : 0);
        EXPECT_EQ(d.PunchesPerCM(), 10);
        EXPECT_EQ(d.MaxPunches(), 70);
        EXPECT_EQ(d.Color(), 0x00FF00);
        EXPECT_TRUE(d.ShowNumbers());
        EXPECT_EQ(d.XLabeling(), c.Minor == 5 ? xbUser : xbAltitude);
        EXPECT_EQ(d.RasterStyle(), c.Minor == 5 ? rstRaster : rstNone);
        EXPECT_EQ(d.XAxisText(), c.Minor == 5 ? "N10" : "");
        EXPECT_EQ(d.SndDepth(), c.Minor == 5 ? 4.5 : 3.0);
    }
}

TEST(BlowCountDiagram, TextListing) {
    Settings s;
    TSchlagzahldiagramm d;
    QString text = "vorher";
    d.InsertNumbers(text);
    EXPECT_EQ(text, "vorher");
    d.SetBlows(0, 4);
    d.SetBlows(2, 11);
    d.InsertNumbers(text);
    EXPECT_EQ(text, "0.0-0.1 m\t4\r\n0.1-0.2 m\t0\r\n0.2-0.3 m\t11\r\nvorher");
}

QString wrapped(const QStringList& Lines) {
    return "<Penetration>" + Lines.join("\n") + "</Penetration>";
}

void importXml(TSchlagzahldiagramm& D, const QString& Xml) {
    QXmlStreamReader r(Xml);
    ASSERT_TRUE(r.readNextStartElement());
    D.ImportXML(r);
}

TEST(BlowCountDiagram, XmlRoundTrip) {
    Settings s;
    TSchlagzahldiagramm d;
    filled(d);
    for (int i = 23; i < 300; ++i)
        d.SetBlows(i, 0);
    d.SetOwnDepth(false);
    d.SetSndDepth(2.3);
    QStringList lines;
    d.WriteXML(lines);
    // every row down to the end depth and the deepest count, a point as the decimal separator
    ASSERT_EQ(lines.size(), 23);
    EXPECT_EQ(lines[0], "<Blow Depth=\"0.00\" Value=\"0\"/>");
    EXPECT_EQ(lines[22], QString("<Blow Depth=\"2.20\" Value=\"%1\"/>").arg(d.Blows(22)));
    TSchlagzahldiagramm back;
    importXml(back, wrapped(lines));
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(back.Blows(i), i < 23 ? d.Blows(i) : 0) << i;

    // an end depth above the deepest count writes every count; 2.6 m writes 26 rows
    for (auto [depth, rows] : {std::pair{0.05, 23}, {2.6, 26}, {30.0, 300}}) {
        QStringList l;
        d.SetSndDepth(depth);
        d.WriteXML(l);
        EXPECT_EQ(l.size(), rows) << depth;
    }

    // the reader takes a comma, skips other elements and rows beyond 30 m
    TSchlagzahldiagramm c;
    importXml(
        c, "<Penetration><Note>x</Note><Blow Depth=\"1,5\" Value=\" 17 \"/><Blow Depth=\"31.0\" Value=\"3\"/>"
           "<Blow Value=\"8\" Depth=\"0.1\"></Blow></Penetration>");
    EXPECT_EQ(c.Blows(15), 17);
    EXPECT_EQ(c.Blows(1), 8);

    // negative counts, counts that are no whole numbers and depths that are none are refused
    for (const char* bad :
         {"<P><Blow Depth=\"0.2\" Value=\"-4\"/></P>", "<P><Blow Depth=\"0.2\" Value=\"4.5\"/></P>",
          "<P><Blow Depth=\"0.2\"/></P>", "<P><Blow Depth=\"x\" Value=\"4\"/></P>"}) {
        TSchlagzahldiagramm b;
        EXPECT_THROW(importXml(b, bad), EConvertError) << bad;
        EXPECT_EQ(b.Blows(2), 0);
    }
    TSchlagzahldiagramm broken;
    EXPECT_THROW(importXml(broken, "<P><Blow Depth=\"0.2\" Value=\"4\"/>"), EReadError);
}

TEST(BlowCountDiagram, PanelAndDefaults) {
    Settings s;
    TSchlagzahldiagramm d;
    d.SetDepth(1.5);
    TInspectorBar bar(3, 20);
    d.SetupPanel(&bar);
    TInspectorPanel* p0 = bar.Panel(0);
    TInspectorPanel* p1 = bar.Panel(1);
    EXPECT_EQ(p0->Caption, "Schlagzahldiagramm");
    EXPECT_EQ(p0->VisibleItemCount(), 4);
    EXPECT_EQ(p0->Item(0)->PropertyType, ptButton);
    EXPECT_EQ(p0->Item(1)->TextValue, "1.5");
    EXPECT_EQ(p0->Item(3)->Hint, "Endteufe bei Verwendung der \"Eigene Endteufe\"");
    EXPECT_EQ(p1->Caption, "Darstellung");
    EXPECT_EQ(p1->VisibleItemCount(), 15);
    EXPECT_EQ(p1->Item(2)->TextValue, "Gitterlinien mit Beschriftung");
    EXPECT_EQ(p1->Item(2)->Values.Count(), 5);
    EXPECT_EQ(p1->Item(7)->Level, 1);
    EXPECT_EQ(p1->Item(12)->TextValue, "Höhenangabe");
    EXPECT_FALSE(bar.Panel(2)->Visible);

    p0->Item(1)->TextValue = "abc"; // unparsable: the depth stays
    p0->Item(2)->BoolValue = true;
    p0->Item(3)->TextValue = "7.5";
    p1->Item(2)->TextValue = "vertikale Linien";
    p1->Item(3)->TextValue = "0"; // refused: the scale stays
    p1->Item(4)->TextValue = "90";
    p1->Item(6)->BoolValue = true;
    p1->Item(9)->ColorValue = 0x112233;
    p1->Item(12)->TextValue = "Texteingabe";
    p1->Item(13)->TextValue = "N10 DPL";
    test::MarkAllEdited(bar);
    d.ReadPanel(&bar);
    EXPECT_EQ(d.Depth(), 1.5);
    EXPECT_TRUE(d.OwnDepth());
    EXPECT_EQ(d.SndDepth(), 7.5);
    EXPECT_EQ(d.RasterStyle(), rstVertLine);
    EXPECT_EQ(d.PunchesPerCM(), 10);
    EXPECT_EQ(d.MaxPunches(), 90);
    EXPECT_TRUE(d.ColorCoded());
    EXPECT_EQ(InitInfo->PDSoftColor(), 0x112233);
    EXPECT_EQ(d.XLabeling(), xbUser);
    EXPECT_EQ(d.XAxisText(), "N10 DPL");

    // "Als Vorgabe speichern": new diagrams take the options, and the section is written
    d.WriteToRegistry();
    TSchlagzahldiagramm next;
    EXPECT_EQ(next.MaxPunches(), 90);
    EXPECT_EQ(next.RasterStyle(), rstVertLine);
    EXPECT_EQ(next.XAxisText(), "N10 DPL");
    EXPECT_EQ(InitInfo->ReadInteger("PenetrationDiagram", "MaxHits", 0), 90);
    EXPECT_EQ(InitInfo->ReadInteger("PenetrationDiagram", "SoftColor", 0), 0x112233);
}

// --- drawing ---

struct Recorder : test::TRecordingCanvas {
    std::vector<TRect> Rects;
    std::vector<TColor> Fills;
    std::vector<std::vector<TPoint>> Polylines;
    void Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) override {
        Rects.push_back(Rect(X1, Y1, X2, Y2));
        Fills.push_back(FBrush.Style == bsClear ? clNone : FBrush.Color);
    }
    void Polyline(const TPoint* P, size_t N) override { Polylines.emplace_back(P, P + N); }
};

TEST(BlowCountDiagram, PaperGeometry) {
    Settings s;
    TSchlagzahldiagramm d;
    d.SetRasterStyle(rstNone);
    d.SetXLabeling(xbAltitude);
    d.SetShowNumbers(true);
    d.SetSndDepth(2.0);
    d.SetBlows(0, 90);
    d.SetBlows(1, 35);
    Recorder c;
    c.Font().Height = 8;
    d.Draw(TPoint{100, 50}, c);
    // axes from the foot (25 below) to the corner and along the top
    ASSERT_EQ(c.Polylines.size(), 1u);
    EXPECT_EQ(c.Polylines[0], (std::vector<TPoint>{{100, 275}, {100, 50}, {820, 50}}));
    // 20 bars of 10 units; 90 is drawn at 70 blows, an empty row is a line on the axis
    ASSERT_EQ(c.Rects.size(), 20u);
    EXPECT_EQ(c.Rects[0], Rect(100, 50, 800, 60));
    EXPECT_EQ(c.Rects[1], Rect(100, 60, 450, 70));
    EXPECT_EQ(c.Rects[19], Rect(100, 240, 100, 250));
    // the numbers of the rows above 0, a little beyond the bar ends (as on the screen); the top one
    // beside the full bar beyond the arrow of the count axis (700 + 45 + 5)
    ASSERT_EQ(c.Texts.size(), 2u);
    EXPECT_EQ(c.Texts[0].Text, "90");
    EXPECT_EQ(c.Texts[0].X, 850);
    EXPECT_EQ(c.Texts[1].X, 455);
    EXPECT_EQ(c.Texts[1].Y, 60 + 1); // (10 - 8) div 2
    EXPECT_EQ(c.Font().Height, 8);

    // left of the log: the bars grow from the right edge, numbers end at the bar ends
    d.SetSchlagzahlPos(spLeft);
    d.SetColorCoded(true);
    Recorder l;
    l.Font().Height = 8;
    d.Draw(TPoint{100, 50}, l);
    EXPECT_EQ(l.Polylines[0], (std::vector<TPoint>{{820, 275}, {820, 50}, {100, 50}}));
    EXPECT_EQ(l.Rects[1], Rect(470, 60, 820, 70));
    EXPECT_EQ(l.Fills[1], InitInfo->PDDenseColor());
    EXPECT_EQ(l.Fills[0], InitInfo->PDCompactColor());
    EXPECT_NEAR(l.Texts[1].X + l.TextWidth(QStringLiteral("35")), 470 - 5, 2);

    // dashed lines at 10 .. 60 blows; the caption; the depth ruler on the far side with "Tiefe (m)"
    d.SetSchlagzahlPos(spRight);
    d.SetRasterStyle(rstVertLine);
    d.SetXLabeling(xbUser);
    d.SetXAxisText("Schläge");
    d.SetDepthLabels(true);
    d.SetShowNumbers(false);
    Recorder v;
    v.Font().Height = 10;
    d.Draw(TPoint{0, 100}, v);
    ASSERT_GE(v.Lines.size(), 6u);
    for (int a = 0; a < 6; ++a)
        EXPECT_EQ(v.Lines[size_t(a)].From, (TPoint{100 * (a + 1), 100}));
    QStringList texts;
    for (const auto& t : v.Texts)
        texts << t.Text;
    EXPECT_EQ(texts, (QStringList{"Schläge", "1.00", "2.00", "Tiefe (m)"}));
    EXPECT_EQ(v.Texts[0].Y, 100 - 5 - 10); // its line above the axis, as the raster's numbers stand
}

TEST(BlowCountDiagram, EveryCountIsPrintedOrItsDepthMarkedNeverCutLikeANumber) {
    // rows thinner than a count at the least height: the counts stand in two staggered columns (at 1:100
    // a row is 1 mm, a count at the least height 2 mm: nearly every count is printed, where the first
    // count keeps below the count axis the one after next finds no room); where even two columns hold
    // not every count (1:200, 1:500), the depths of those left out are marked by a line beyond the counts,
    // and no count is cut or ends in anything that reads as part of it ("29…"). Counts never overprint
    // each other, nor a bar; the depth labels of the whole metres are kept apart
    Settings s;
    struct Case {
        int32_t Scale;
        double Printed; // the share of the counts printed at least
    } cases[] = {{50, 1.0}, {100, 0.95}, {200, 0.4}, {500, 0.15}};
    for (const Case& k : cases)
        for (int32_t side : {spRight, spLeft}) {
            SCOPED_TRACE(testing::Message() << "1:" << k.Scale << " side " << side);
            TSchlagzahldiagramm d;
            d.SetRasterStyle(rstNone);
            d.SetXLabeling(xbAltitude);
            d.SetShowNumbers(true);
            d.SetDepthLabels(true);
            d.SetScale(k.Scale);
            d.SetSndDepth(12.0);
            d.SetSchlagzahlPos(TSchlagzahlPos(side));
            std::set<int32_t> rows; // the rows with a count
            for (int i = 0; i < 120; ++i)
                if (i % 17 != 5) {
                    d.SetBlows(i, 5 + (i * 7) % 40);
                    rows.insert(i);
                }
            Recorder c;
            c.Font().Height = 28; // its least height 2 mm: two rows at 1:100
            const TPoint at{3000, 50};
            d.Draw(at, c);
            const double row = 1000.0 / k.Scale;
            TStreamFont font;
            std::vector<test::TRecordingCanvas::TText> counts, depths;
            for (const auto& t : c.Texts)
                if (t.Text != QStringLiteral("Tiefe (m)"))
                    (t.Text.contains(QLatin1Char('.')) ? depths : counts).push_back(t);
            struct Box {
                double L, T, R, B;
            };
            std::vector<Box> boxes;
            std::set<int32_t> printed;
            for (const auto& t : counts) {
                bool digits = !t.Text.isEmpty();
                for (QChar ch : t.Text)
                    digits = digits && ch.isDigit();
                EXPECT_TRUE(digits) << t.Text.toStdString();
                EXPECT_GE(std::abs(t.FontHeight), 20) << t.Text.toStdString(); // not below 2 mm
                font.SetFontHeight(t.FontHeight);
                const Box b{double(t.X), double(t.Y), t.X + TextBoxWidth(t.Text, font),
                            t.Y + TextBoxLineHeight(font)};
                for (const Box& o : boxes)
                    EXPECT_FALSE(b.L < o.R - 1 && o.L < b.R - 1 && b.T < o.B - 1 && o.T < b.B - 1)
                        << t.Text.toStdString() << " overprints a count";
                boxes.push_back(b);
                // the count of a row it spans (centred on it, or below the count axis for the first), and
                // beyond the bars of the rows it spans
                int32_t i = -1;
                for (int32_t k = int32_t(std::floor((b.T - at.Y) / row)); k < int32_t(std::ceil((b.B - at.Y) / row)); ++k)
                    if (k >= 0 && !printed.count(k) && d.Blows(k) == t.Text.toInt()) {
                        i = k;
                        break;
                    }
                EXPECT_GE(i, 0) << t.Text.toStdString() << " beside no row of that count";
                printed.insert(i);
                for (size_t r = 0; r < c.Rects.size(); ++r) {
                    const TRect& bar = c.Rects[r];
                    if (bar.Top < b.B - 1 && b.T < bar.Bottom - 1 && bar.Right > bar.Left)
                        EXPECT_FALSE(b.L < bar.Right && bar.Left < b.R) << t.Text.toStdString() << " on a bar";
                }
            }
            // the rows left out are marked by vertical lines beyond every count
            int32_t barsFrom = INT32_MAX, barsTo = INT32_MIN;
            for (const TRect& bar : c.Rects) {
                barsFrom = std::min(barsFrom, bar.Left);
                barsTo = std::max(barsTo, bar.Right);
            }
            std::set<int32_t> marked;
            for (const auto& l : c.Lines) {
                // beyond the bars: not the ticks of the depth ruler on the other side
                if (l.From.X != l.To.X || (side == spRight ? l.From.X <= barsTo : l.From.X >= barsFrom)) continue;
                for (const Box& b : boxes)
                    EXPECT_TRUE(side == spRight ? l.From.X > b.R : l.From.X < b.L);
                for (int32_t i = 0; i < 120; ++i)
                    if (at.Y + (i + 0.5) * row > std::min(l.From.Y, l.To.Y) &&
                        at.Y + (i + 0.5) * row < std::max(l.From.Y, l.To.Y))
                        marked.insert(i);
            }
            for (int32_t i : rows)
                EXPECT_TRUE(printed.count(i) || marked.count(i)) << "row " << i << " neither printed nor marked";
            for (int32_t i : printed)
                EXPECT_FALSE(marked.count(i)) << "row " << i << " printed and marked";
            EXPECT_GE(double(printed.size()), k.Printed * double(rows.size()));
            if (k.Printed == 1.0) EXPECT_TRUE(marked.empty());
            if (row < 20) EXPECT_GT(double(printed.size()), 1.5 * 120 * row / 20); // both columns used
            for (size_t i = 1; i < depths.size(); ++i)
                EXPECT_GE(depths[i].Y, depths[i - 1].Y + std::abs(depths[i - 1].FontHeight));
            EXPECT_GE(depths.size(), 2u);
        }
}

/// The counts and raster of a diagram as a reader of the paper sees them: drawn into a PDF on paper or
/// on the screen, read back with its words and stroked lines.
test::TPdfPage countsOnPage(const QString& File, bool Screen, const std::function<void(TCanvas&)>& Paper,
                            const std::function<void(TDirect2DCanvas&)>& OnScreen) {
    {
        QPdfWriter pdf(File);
        pdf.setResolution(254);
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setPageSize(QPageSize(QSizeF(297, 420), QPageSize::Millimeter));
        if (Screen) {
            TDirect2DCanvas c(&pdf, 254.0f / 96.0f);
            c.BeginDraw();
            D2DCreateBrushes(&c);
            c.RenderTarget().SetTransform(TD2DMatrix3x2F::Translation(MM10ToDIP(1000), MM10ToDIP(300)) *
                                          c.RenderTarget().GetTransform());
            OnScreen(c);
            c.EndDraw();
        } else {
            TPainterCanvas c(&pdf);
            Paper(c);
        }
    }
    return test::ReadPdfPage(File);
}

/// The counts of the CAD drawing that a line of it runs through: a line entering the middle of a
/// count's cell (a quarter of the height in from top and bottom, a tenth in from either end; the counts
/// hang from their top-left corner).
QStringList cadCountsCrossed(IAcadApplication& App) {
    std::vector<IAcadLine*> lines;
    std::vector<IAcadText*> counts;
    IAcadModelSpace& ms = App.ActiveDocument().ModelSpace();
    for (int i = 0; i < ms.Count(); ++i) {
        if (auto* l = dynamic_cast<IAcadLine*>(ms.Item(i))) lines.push_back(l);
        auto* t = dynamic_cast<IAcadText*>(ms.Item(i));
        bool digits = t && !t->TextString().isEmpty();
        for (QChar ch : t ? t->TextString() : QString())
            digits = digits && ch.isDigit();
        if (digits) counts.push_back(t);
    }
    QStringList crossed;
    for (const IAcadText* t : counts) {
        const double h = t->Height(), w = 0.6 * h * t->TextString().size();
        const double x1 = t->InsertionPoint().X + w / 10, x2 = t->InsertionPoint().X + w * 0.9;
        const double y1 = t->InsertionPoint().Y - h * 0.75, y2 = t->InsertionPoint().Y - h / 4;
        for (const IAcadLine* l : lines) {
            const TCadPoint a = l->StartPoint(), b = l->EndPoint();
            const bool vertical = a.X == b.X && a.X > x1 && a.X < x2 && std::max(a.Y, b.Y) > y1 && std::min(a.Y, b.Y) < y2;
            const bool horizontal = a.Y == b.Y && a.Y > y1 && a.Y < y2 && std::max(a.X, b.X) > x1 && std::min(a.X, b.X) < x2;
            if (vertical || horizontal) {
                crossed << QStringLiteral("\"%1\" at (%2, %3) by (%4, %5)-(%6, %7)")
                               .arg(t->TextString())
                               .arg(x1)
                               .arg(y1)
                               .arg(a.X)
                               .arg(a.Y)
                               .arg(b.X)
                               .arg(b.Y);
                break;
            }
        }
    }
    return crossed;
}

TEST(BlowCountDiagram, NoCountIsCrossedByTheRasterOnPaperOrInCad) {
    // dense counts at 1:100 and 1:200 stand in two staggered columns over the bar area: every raster
    // style and the area's frame break behind each count, on paper and in CAD alike (the screen of
    // dense counts in the generated projects' views, of the sample below)
    Settings s;
    QTemporaryDir dir;
    for (int32_t scale : {100, 200})
        for (TRasterStyle style : {rstVertLine, rstRaster, rstRasterZahl, rstMillimeter})
            for (int32_t side : {spRight, spLeft}) {
                SCOPED_TRACE(testing::Message() << "1:" << scale << " style " << int(style) << " side " << side);
                TSchlagzahldiagramm d;
                d.SetScale(scale);
                d.SetSndDepth(8.0);
                d.SetPunchesPerCM(10);
                d.SetMaxPunches(50);
                d.SetRasterStyle(style);
                d.SetXLabeling(xbAltitude);
                d.SetShowNumbers(true);
                d.SetSchlagzahlPos(TSchlagzahlPos(side));
                for (int i = 0; i < 80; ++i)
                    d.SetBlows(i, 1 + (i * 13) % 55);
                for (bool screen : {false}) {
                    const test::TPdfPage page = countsOnPage(
                        dir.filePath(QStringLiteral("counts.pdf")), screen,
                        [&](TCanvas& c) {
                            c.SetMapMode(MM_ANISOTROPIC);
                            c.SetWindowExtEx(254, 254);
                            c.SetViewportExtEx(254, 254);
                            c.Font().Height = -28;
                            d.Draw(TPoint{1000, 300}, c);
                        },
                        [&](TDirect2DCanvas& c) {
                            c.Font().Height = MM10ToDIP(-28);
                            d.Draw(c);
                        });
                    size_t counts = 0;
                    for (const test::TPdfWord& w : page.Words)
                        counts += w.Text.toInt() > 0;
                    EXPECT_GT(counts, 25u) << (screen ? "screen" : "paper"); // dense: two columns
                    EXPECT_EQ(test::WordsCrossedByLines(page), QStringList()) << (screen ? "screen" : "paper");
                }
                IAcadApplication app;
                app.AddDocument();
                d.DrawToDWG(TPoint{1000, 300}, app, 20);
                EXPECT_EQ(cadCountsCrossed(app), QStringList()) << "CAD";
            }
}

TEST(BlowCountDiagram, TheLegendSampleKeepsItsCountsClearOfTheRaster) {
    // the sample's counts (half a metre at 1:100, in two columns) beside bars that end just short of a
    // raster line, the top ones beside the arrow of the count axis
    Settings s;
    QTemporaryDir dir;
    TSchlagzahldiagramm d;
    d.SetPunchesPerCM(10);
    d.SetMaxPunches(50);
    d.SetRasterStyle(rstRasterZahl);
    d.SetShowNumbers(true);
    d.SetColorCoded(true);
    for (int i = 0; i < 5; ++i)
        d.SetBlows(i, 10 + 9 * i);
    for (bool screen : {false, true}) {
        const test::TPdfPage page = countsOnPage(
            dir.filePath(QStringLiteral("legend.pdf")), screen,
            [&](TCanvas& c) {
                c.SetMapMode(MM_ANISOTROPIC);
                c.SetWindowExtEx(254, 254);
                c.SetViewportExtEx(254, 254);
                c.Font().Height = -28;
                d.DrawAsLegend(Rect(1000, 300, 1600, 550), c);
            },
            [&](TDirect2DCanvas& c) {
                c.Font().Height = MM10ToDIP(-28);
                d.DrawAsLegend(c, TD2DRectF{0, 0, MM10ToDIP(600), MM10ToDIP(250)});
            });
        QStringList counts;
        for (const test::TPdfWord& w : page.Words)
            if (w.Text.toInt() > 0) counts << w.Text;
        EXPECT_TRUE(counts.contains(QStringLiteral("10"))) << (screen ? "on screen" : "on paper");
        EXPECT_GE(counts.size(), 3) << (screen ? "on screen" : "on paper");
        EXPECT_EQ(test::WordsCrossedByLines(page), QStringList()) << (screen ? "screen" : "paper");
    }
    IAcadApplication app;
    app.AddDocument();
    d.DrawAsLegendDWG(Rect(1000, 300, 1600, 550), app, 20);
    EXPECT_EQ(cadCountsCrossed(app), QStringList());
}

TEST(BlowCountDiagram, CoarseScalesAndExtremeScalesNeverHang) {
    Settings s;
    struct Case {
        int32_t Scale, PerCM;
    } cases[] = {{5000, 10}, {10000, 10}, {50000, 10}, {100, 2000}, {100, 0}, {100, -5}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Scale);
        for (TRasterStyle style : {rstVertLine, rstRaster, rstMillimeter, rstRasterZahl}) {
            TSchlagzahldiagramm d;
            d.SetScale(k.Scale);
            d.SetPunchesPerCM(k.PerCM);
            d.SetRasterStyle(style);
            d.SetDepthLabels(true);
            d.SetShowNumbers(true);
            d.SetSndDepth(30);
            d.SetBlows(3, 20);
            Recorder c;
            d.Draw(TPoint{0, 0}, c);
            IAcadApplication app;
            app.AddDocument();
            d.DrawToDWG(TPoint{0, 0}, app, 20);
            QImage img = test::BlankImage(200, 200);
            TDirect2DCanvas sc(&img);
            sc.BeginDraw();
            d.Draw(sc);
            sc.EndDraw();
        }
    }
    // an own end depth far beyond anything stays bounded
    TSchlagzahldiagramm d;
    d.SetOwnDepth(true);
    d.SetUserDepth(1e12);
    d.SetRasterStyle(rstMillimeter);
    d.SetDepthLabels(true);
    Recorder c;
    d.Draw(TPoint{0, 0}, c);
    EXPECT_EQ(d.DrawnRows(), 300);
}

TEST(BlowCountDiagram, StoredValuesAtTheEndsOfTheRangeDrawBounded) {
    // a damaged file's maximum, offset and counts at the ends of the range: the diagram draws on paper,
    // on the screen and into CAD without wrapping a coordinate round (the test build aborts on a
    // wrapped sum), and its raster stops at the drawn maximum instead of running on for days
    Settings s;
    const int32_t Max = std::numeric_limits<int32_t>::max(), Min = std::numeric_limits<int32_t>::min();
    for (int32_t v : {Max, Min}) {
        for (TRasterStyle style : {rstVertLine, rstRaster, rstMillimeter, rstRasterZahl}) {
            SCOPED_TRACE(testing::Message() << v << " style " << int(style));
            TSchlagzahldiagramm d;
            d.SetScale(100);
            d.SetPunchesPerCM(1);
            d.SetMaxPunches(v);
            d.SetXOffSet(v);
            d.SetBlows(0, v);
            d.SetBlows(1, v == Max ? Min : Max);
            d.SetRasterStyle(style);
            d.SetDepthLabels(true);
            d.SetShowNumbers(true);
            d.SetSndDepth(2.0);
            EXPECT_EQ(d.MaxW(), (v == Max ? 1 : -1) * MaxDrawnPunches * 100);
            for (TPoint at : {TPoint{0, 0}, TPoint{v, v}}) {
                Recorder c;
                d.Draw(at, c);
                EXPECT_LT(c.Lines.size() + c.Texts.size(), 200000u);
                IAcadApplication app;
                app.AddDocument();
                d.DrawToDWG(at, app, 20);
            }
            QImage img = test::BlankImage(200, 200);
            TDirect2DCanvas sc(&img);
            sc.BeginDraw();
            d.Draw(sc);
            sc.EndDraw();
        }
    }
}

class BlowCountPicture : public test::ColumnTest {
protected:
    void SetUp() override {
        ColumnTest::SetUp();
        column.DestroyObjects = true;
        add(0.0, 1.2, 1, 3, "Sand, schluffig");
        add(1.2, 2.4, 2, -1, "Kies, sandig");
        add(2.4, 4.0, 3, 4, "Schluff, tonig");
        savedDepthMask = DepthMask;
        DepthMask = "<DEPTH>";
    }
    void TearDown() override {
        DepthMask = savedDepthMask;
        ColumnTest::TearDown();
    }
    void add(double top, double bottom, int32_t hba1, int32_t nba1, const char* name) {
        auto* l = new TLayer(100, top, bottom);
        CreateDescription = false;
        l->SetHBA1(hba1);
        l->SetNBA1(nba1);
        CreateDescription = true;
        l->SetName(QString::fromUtf8(name));
        column.Add(l);
    }
    void layout(int32_t Scale) {
        TLayerColumnSetup setup;
        setup.TextWidthLeft = 150;
        setup.ProfilWidth = 200;
        setup.SignWidthRight = 50;
        setup.TextWidthRight = 400;
        setup.Scale = Scale;
        UpdateLayerItems(column, setup);
    }
    /// A probing down to 4 m: rising counts with a dense band.
    static void fill(TSchlagzahldiagramm& D, int32_t Scale) {
        D.SetScale(Scale);
        D.SetSndDepth(4.0);
        D.SetXOffSet(850);
        D.SetPunchesPerCM(10);
        D.SetMaxPunches(50);
        D.SetColor(RGBColor(255, 200, 0));
        D.SetShowNumbers(true);
        D.SetDepthLabels(true);
        D.SetXLabeling(xbStandard);
        D.SetRasterStyle(rstRasterZahl);
        for (int i = 0; i < 40; ++i)
            D.SetBlows(i, i < 12 ? 3 + i : (i < 24 ? 40 + i % 5 : 18 - i % 4));
    }
    TMySortList column;
    QString savedDepthMask;
};

TEST_F(BlowCountPicture, PaperAt100And10000) {
    Settings s;
    QImage img = test::BlankImage(2600, 560);
    TSchlagzahldiagramm d, coarse;
    fill(d, 100);
    fill(coarse, 10000);
    coarse.SetSchlagzahlPos(spLeft);
    coarse.SetXOffSet(-600);
    coarse.SetColorCoded(true);
    {
        TPainterCanvas c(&img);
        c.Font().Height = -24;
        layout(100);
        DrawLayerColumn(column, {20, 70}, c, taBenchmark);
        d.Draw(TPoint{20, 70}, c);
        layout(10000);
        DrawLayerColumn(column, {2100, 70}, c, taBenchmark);
        coarse.Draw(TPoint{2100, 70}, c);
    }
    test::SavePicture(img, "blowcount_paper");
    // the bars in their colour at 1:100: row 12 (1.2 m) is 40 blows = 400 units long from x 870
    const int y = 70 + 125;
    EXPECT_EQ(img.pixel(870 + 200, y), qRgb(255, 200, 0));
    EXPECT_NE(img.pixel(870 + 460, y), qRgb(255, 200, 0));
    // the raster numbers and the caption above the top, the depth labels left of the axis
    EXPECT_GT(test::CountColor(img, qRgb(0, 0, 0), QRect(870, 0, 500, 68)), 50);
    EXPECT_GT(test::CountColor(img, qRgb(0, 0, 0), QRect(790, 150, 70, 60)), 10);
    // at 1:10000 the whole probing is 4 units high and still drawn
    EXPECT_GT(test::CountColor(img, qRgb(0, 0, 0), QRect(1500, 60, 520, 20)), 50);
}

TEST_F(BlowCountPicture, Screen) {
    Settings s;
    QImage img = test::BlankImage(500, 260);
    TSchlagzahldiagramm d;
    fill(d, 100);
    d.SetXOffSet(0);
    TDrawItem* hit = nullptr;
    EXPECT_EQ(d.D2IsHit({60, 60}, {}, hit), cpNone);
    {
        TDirect2DCanvas c(&img);
        c.BeginDraw();
        c.RenderTarget().SetTransform(TD2DMatrix3x2F::Translation(80, 40));
        d.Draw(c);
        c.EndDraw();
    }
    test::SavePicture(img, "blowcount_screen");
    // row 12 (1.2 - 1.3 m) holds 40 blows: 400 units
    const float y = 40 + MM10ToDIP(125);
    EXPECT_EQ(img.pixel(80 + int(MM10ToDIP(200)), int(y)), qRgb(255, 200, 0));
    EXPECT_NE(img.pixel(80 + int(MM10ToDIP(460)), int(y)), qRgb(255, 200, 0));
    // the hit shape takes in the depth labels left of the axis
    EXPECT_EQ(d.D2IsHit({MM10ToDIP(900), MM10ToDIP(100)}, {}, hit), cpNone);
    EXPECT_EQ(d.D2IsHit({-MM10ToDIP(40), MM10ToDIP(100)}, {}, hit), cpInSpecial);
    EXPECT_EQ(hit, &d);

    // the legend sample on paper and on the screen: five rows, the colour boxes
    QImage legend = test::BlankImage(800, 260);
    d.SetColorCoded(true);
    const double storedEnd = d.SndDepth();
    {
        TPainterCanvas c(&legend);
        c.Font().Height = -20;
        d.DrawAsLegend(Rect(20, 0, 580, 250), c);
    }
    test::SavePicture(legend, "blowcount_legend");
    // the sample is drawn half a metre deep; what the diagram stores stays
    EXPECT_EQ(d.SndDepth(), storedEnd);
    EXPECT_EQ(legend.pixel(630, 135), qRgb(0xFF, 0, 0)); // "locker", colour $0000FF
    EXPECT_EQ(legend.pixel(630, 215), qRgb(0, 0x80, 0)); // "dicht", colour $008000
}

TEST_F(BlowCountPicture, IntoDxf) {
    Settings s;
    TSchlagzahldiagramm d;
    fill(d, 100);
    d.SetRasterStyle(rstVertLine);
    IAcadApplication app;
    app.AddDocument();
    d.DrawToDWG(TPoint{0, 0}, app, 20);
    d.SetRasterStyle(rstRaster);
    d.SetSchlagzahlPos(spLeft);
    d.DrawToDWG(TPoint{0, 1000}, app, 20);
    EXPECT_EQ(app.ActiveDocument().ActiveLinetype(), "Continuous");
    QTemporaryDir dir;
    const QString file = dir.filePath("blowcount.dxf");
    app.ActiveDocument().SaveAs(file, acSaveTypeDXF);
    const QJsonObject dxf = test::ReadDxfWithEzdxf(file);
    const QList<QJsonObject> lines = test::EntitiesOfType(dxf, "LINE");
    // the dashed lines of 10 .. 40 blows from the top to the foot, broken only behind the counts
    std::map<double, double> dashed; // x, drawn length
    for (const QJsonObject& l : lines)
        if (l["linetype"].toString() == "DASHED") {
            const auto [x1, y1] = test::XY(l["start"]);
            const auto [x2, y2] = test::XY(l["end"]);
            EXPECT_EQ(x1, x2);
            EXPECT_TRUE(y1 <= 0 && y1 >= -400 && y2 <= 0 && y2 >= -400) << y1 << " " << y2;
            dashed[x1] += std::abs(y2 - y1);
        }
    ASSERT_EQ(dashed.size(), 4u);
    for (const auto& [x, length] : dashed)
        EXPECT_GT(length, 200.0) << x; // of 400
    // the counts of every drawn row (zeros included) twice, the raster's grey lines, "Tiefe [m]"
    QStringList texts;
    for (const QJsonObject& t : test::EntitiesOfType(dxf, "TEXT"))
        texts << t["text"].toString();
    EXPECT_EQ(texts.count("Tiefe [m]"), 2);
    EXPECT_EQ(texts.count("Schlagzahl N10 für 10 cm Eindringtiefe"), 2);
    EXPECT_TRUE(texts.contains("4.00"));
    const QList<QJsonObject> solids = test::EntitiesOfType(dxf, "SOLID");
    ASSERT_GE(solids.size(), 40);
    EXPECT_EQ(solids[0]["true_color"].toInt(), 0xFFC800);
    // the legend sample: the first half metre below the cell's top, the colour boxes beside it
    IAcadApplication legend;
    legend.AddDocument();
    d.SetColorCoded(true);
    d.SetSchlagzahlPos(spRight);
    const double storedEnd = d.SndDepth();
    d.DrawAsLegendDWG(Rect(100, 150, 900, 450), legend, 20);
    EXPECT_EQ(d.SndDepth(), storedEnd);
    QStringList legendTexts;
    IAcadModelSpace& ms = legend.ActiveDocument().ModelSpace();
    for (int i = 0; i < ms.Count(); ++i)
        if (auto* t = dynamic_cast<IAcadText*>(ms.Item(i))) legendTexts << t->TextString();
    EXPECT_TRUE(legendTexts.contains("Farben"));
    EXPECT_TRUE(legendTexts.contains("mitteldicht"));
    EXPECT_EQ(legendTexts.count("0"), 0); // five rows with counts, none empty
    // the axes: foot 15 below the end, the corner at the top
    const QJsonArray axes = test::FirstOfType(dxf, "LWPOLYLINE")["points"].toArray();
    EXPECT_EQ(test::XY(axes[0]), std::make_pair(850.0, -415.0));
    EXPECT_EQ(test::XY(axes[1]), std::make_pair(850.0, 0.0));
}

} // namespace
} // namespace kv
