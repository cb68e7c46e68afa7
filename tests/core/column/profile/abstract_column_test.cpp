// The abstract borehole column: layout, altitudes, depth from a point, chained layers, hit tests,
// marking and the active item, the staff it binds, the record in every form, and a picture of a
// column with its staff and stratigraphy boxes.

#include "core/column/abstract_column.h"
#include "core/column/layer.h"
#include "core/foundation/cad_export.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/file_format.h"
#include "core/foundation/gdi/recording_canvas.h"
#include "core/foundation/object_list.h"
#include "core/foundation/stream_strings.h"
#include "core/settings/settings_variables.h"
#include "core/settings/stratigraphy.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/painter_canvas.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/inspector.h"
#include "support/dxf_check.h"
#include "support/test_support.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>

namespace kv {
namespace {

/// A column as a derived class makes it: a log column 200 wide; the abstract slots left alone.
class TColumn : public TAbstractProfil {
public:
    using TAbstractProfil::TAbstractProfil;
    void SetProfilWidth(int32_t V) { FProfilWidth = V; }
    TLayer* AddLayer(double Bottom) {
        auto* l = new TLayer(Scale(), 0, Bottom);
        l->SetProfilWidth(FProfilWidth);
        Layers()->Add(l);
        return l;
    }
};

class ColumnTest : public ::testing::Test {
protected:
    ColumnTest() { ResetSettingsVariables(); }
    ~ColumnTest() override { ResetSettingsVariables(); }
    TStreamFont MainFont, ProfilFont;
};

std::vector<std::pair<double, double>> stack(const TAbstractProfil& C) {
    std::vector<std::pair<double, double>> s;
    for (int i = 0; i < C.Layers()->Count(); ++i)
        s.emplace_back(C.Layer(i)->SndDepth(), C.Layer(i)->Depth());
    return s;
}

TEST_F(ColumnTest, NewColumn) {
    TColumn c(&MainFont, &ProfilFont);
    EXPECT_EQ(c.Name(), "Neue Bohrung");
    EXPECT_EQ(c.AltSystem(), taSealevel);
    EXPECT_EQ(c.MaxDepth(), 0);
    EXPECT_EQ(c.Height(), 300);
    EXPECT_EQ(c.Width(), 700);
    EXPECT_EQ(c.Position(), (TPoint{500, 500}));
    EXPECT_EQ(c.Scale(), 100);
    EXPECT_EQ(c.RasterWidth(), 0.1);
    EXPECT_EQ(c.DrawRect(), (TRect{500, 500, 1200, 800}));
    EXPECT_EQ(c.DepthOrigin(), 700);
    EXPECT_EQ(c.Middle(), 350);
    EXPECT_EQ(c.MaxPages(), 1);
    EXPECT_EQ(c.MainFont(), &MainFont);
    ASSERT_TRUE(c.MessLatte());
    EXPECT_EQ(c.MessLatte()->XOffSet(), -100);
    EXPECT_TRUE(c.ShowRod());
    EXPECT_FLOAT_EQ(c.ZerolineTransformation()._32, MM10ToDIP(700));
    EXPECT_FLOAT_EQ(c.DIP_Rect().right, MM10ToDIP(700));
    // the abstract operations are the derived classes'
    EXPECT_THROW(c.UpdateItems(), Exception);
    EXPECT_THROW(c.Edit(), Exception);
    // a staff 10 mm left of the column adds its share to the picture width; a hidden one nothing
    EXPECT_EQ(c.MetaWidth(), 700 + 250);
    c.MessLatte()->SetXOffSet(200);
    EXPECT_EQ(c.MetaWidth(), 700);
    c.SetShowRod(false);
    c.MessLatte()->SetXOffSet(-100);
    EXPECT_EQ(c.MetaWidth(), 700);
}

TEST_F(ColumnTest, DepthFromPoint) {
    TColumn c(&MainFont, &ProfilFont);
    struct Case {
        int32_t Y;
        double Depth;
    } cases[] = {{1234, 5.3}, {700, 0}, {699, 0}, {650, -0.5}, {1000, 3.0}, {1705, 10.0}};
    for (const Case& k : cases)
        EXPECT_NEAR(c.GetDepthFromPoint(TPoint{12345, k.Y}), k.Depth, 1e-12) << k.Y;
    TColumn d(&MainFont, &ProfilFont);
    DefaultRaster = 0; // a snap raster of 0 does not snap
    TColumn e(&MainFont, &ProfilFont);
    EXPECT_NEAR(e.GetDepthFromPoint(TPoint{0, 1234}), 5.34, 1e-12);
    DefaultScale = 50;
    DefaultRaster = 50;
    TColumn f(&MainFont, &ProfilFont);
    EXPECT_NEAR(f.GetDepthFromPoint(TPoint{0, 1234}), 2.5, 1e-12); // 2.67 m on a 0.5 m raster
}

TEST_F(ColumnTest, LayersFormAGaplessStack) {
    TColumn c(&MainFont, &ProfilFont);
    c.SetProfilWidth(200);
    c.AddLayer(2.0);
    c.AddLayer(1.0);
    c.AddLayer(3.5);
    c.ResortLayers();
    EXPECT_EQ(stack(c), (std::vector<std::pair<double, double>>{{0, 1.0}, {1.0, 2.0}, {2.0, 3.5}}));
    EXPECT_EQ(c.MaxDepth(), 3.5);
    EXPECT_EQ(c.Height(), 350 + 300);
    c.DeleteLayer(1);
    EXPECT_EQ(stack(c), (std::vector<std::pair<double, double>>{{0, 1.0}, {1.0, 3.5}}));
    // the staff spans the column at its scale
    EXPECT_EQ(c.MessLatte()->Depth(), 3.5);
    c.SetScale(200);
    EXPECT_EQ(c.MessLatte()->Scale(), 200);
}

TEST_F(ColumnTest, Altitudes) {
    TColumn c(&MainFont, &ProfilFont);
    c.SetNNAltitude(102.3);
    c.SetFPAltitude(5.5);
    c.SetSiteAltitude(-1);
    EXPECT_EQ(c.Altitude(), 102.3);
    EXPECT_EQ(c.GetAltitudeOf(taBenchmark), 5.5);
    EXPECT_EQ(c.GetAltitudeOf(taSite), -1);
    EXPECT_EQ(c.GetAltitudeOf(taSurface), 0);
    c.SetAltitude(99.5);
    EXPECT_EQ(c.NNAltitude(), 99.5);
    EXPECT_EQ(c.MessLatte()->SndDepth(), 99.5);
    c.SetAltSystem(taSurface);
    EXPECT_EQ(c.Altitude(), 0);
    c.SetAltitude(7);
    EXPECT_EQ(c.NNAltitude(), 99.5);
    EXPECT_EQ(c.FPAltitude(), 5.5);
    EXPECT_EQ(c.SiteAltitude(), -1);
    c.SetAltSystem(taSite);
    c.SetAltitude(7);
    EXPECT_EQ(c.SiteAltitude(), 7);
    // the hooked staff labels the column's system
    EXPECT_EQ(c.MessLatte()->AltSystem(), taSite);
    EXPECT_EQ(c.MessLatte()->Graduation().Alt, 7);
}

TEST_F(ColumnTest, PaperHitTests) {
    TColumn c(&MainFont, &ProfilFont);
    c.SetProfilWidth(200);
    c.AddLayer(1.0);
    c.AddLayer(2.0);
    c.ResortLayers();
    struct Case {
        TPoint Pos;
        TCursorPos Result;
        int Layer; // index of the current layer, -1 none
        TRect R;
    } cases[] = {
        {{600, 750}, cpInLayer, 0, {500, 700, 700, 800}},
        {{600, 800}, cpInLayer, 1, {500, 800, 700, 900}}, // on the boundary: the lower layer
        {{600, 899}, cpInLayer, 1, {500, 800, 700, 900}},
        {{800, 750}, cpInProfil, -1, {500, 500, 1400, 1000}}, // beside the layers
        {{600, 950}, cpInProfil, -1, {500, 500, 1400, 1000}}, // below them
        {{600, 600}, cpInProfil, -1, {500, 500, 1400, 1000}},
    };
    for (const Case& k : cases) {
        TRect r{};
        EXPECT_EQ(c.IsHit(nullptr, k.Pos, r), k.Result) << k.Pos.X << "," << k.Pos.Y;
        EXPECT_EQ(c.Current(), k.Layer < 0 ? nullptr : c.Layer(k.Layer));
        EXPECT_EQ(r, k.R);
    }
    // outside: nothing changes
    TRect kept{1, 2, 3, 4};
    c.IsHit(nullptr, {600, 750}, kept);
    EXPECT_EQ(c.IsHit(nullptr, {1400, 750}, kept), cpNone);
    EXPECT_EQ(c.IsHit(nullptr, {499, 750}, kept), cpNone);
    EXPECT_EQ(c.Current(), c.Layer(0));
    EXPECT_EQ(kept, (TRect{500, 700, 700, 800}));
    EXPECT_EQ(c.CurClassName(), "TLayer");
    EXPECT_EQ(c.CurItemPos(), (TRect{500, 700, 700, 800}));

    // on the screen the base answers for the column as a whole
    TObject* hit = nullptr;
    const float x = MM10ToDIP(600), y = MM10ToDIP(750);
    EXPECT_EQ(c.D2IsHit({x, y}, {}, hit), cpInProfil);
    EXPECT_EQ(hit, &c);
    EXPECT_EQ(c.D2IsHit({x, y}, TD2DMatrix3x2F::Translation(0, -MM10ToDIP(600)), hit), cpNone);
    EXPECT_EQ(hit, nullptr);
}

TEST_F(ColumnTest, MarkingAndActiveItem) {
    TColumn c(&MainFont, &ProfilFont);
    c.SetProfilWidth(200);
    TLayer* a = c.AddLayer(1.0);
    TLayer* b = c.AddLayer(2.0);
    c.ResortLayers();
    int events = 0;
    c.OnUpdateUI = [&](TObject* Sender) {
        EXPECT_EQ(Sender, nullptr);
        ++events;
    };
    // the column
    EXPECT_TRUE(c.ActivateObject(&c));
    EXPECT_TRUE(c.Marked());
    EXPECT_FALSE(c.ActivateObject(&c));
    EXPECT_EQ(events, 1);
    // a layer: the column unmarked, the layer marked and active
    EXPECT_TRUE(c.ActivateObject(b));
    EXPECT_FALSE(c.Marked());
    EXPECT_TRUE(b->Marked());
    EXPECT_EQ(c.ActivItem(), b);
    EXPECT_EQ(events, 3);
    EXPECT_FALSE(c.ActivateObject(b)); // already current
    EXPECT_TRUE(c.ActivateObject(c.MessLatte()));
    EXPECT_FALSE(b->Marked());
    EXPECT_TRUE(c.MessLatte()->Marked());
    TLayer stranger;
    EXPECT_FALSE(c.ActivateObject(&stranger));
    EXPECT_FALSE(c.ActivateObject(nullptr));
    // marking the column clears the item selection, the staff's too
    c.SetMarked(true);
    EXPECT_EQ(c.ActivItem(), nullptr);
    EXPECT_EQ(c.Current(), nullptr);
    EXPECT_FALSE(c.MessLatte()->Marked());
    // the marked column moves with CurItemPos
    c.SetCurItemPos(TRect{40, 60, 0, 0});
    EXPECT_EQ(c.Position(), (TPoint{40, 60}));
    EXPECT_EQ(c.CurItemPos(), TRect{});

    // editing and deleting
    EXPECT_EQ(c.EditItem(), 2);
    EXPECT_EQ(c.DeleteMarkedItem(), rsNone);
    EXPECT_EQ(c.Layers()->Count(), 2);
    c.ActivateObject(a);
    bool applied = false;
    c.SetOnApplySettings([&](TObject*) { applied = true; });
    EXPECT_EQ(c.EditItem(), 1);
    ASSERT_TRUE(a->OnApplySettings);
    a->OnApplySettings(nullptr);
    EXPECT_TRUE(applied);
    EXPECT_EQ(c.DeleteMarkedItem(), rsNone);
    EXPECT_EQ(c.Layers()->Count(), 1);
    EXPECT_EQ(c.ActivItem(), nullptr);
    EXPECT_EQ(stack(c), (std::vector<std::pair<double, double>>{{0, 2.0}}));
    // the staff is never deleted
    c.ActivateObject(c.MessLatte());
    c.DeleteMarkedItem();
    EXPECT_EQ(c.ActivItem(), c.MessLatte());
    c.DoException();
    EXPECT_EQ(c.ActivItem(), nullptr);
}

void fill(TColumn& C) {
    C.SetName("B 1/26");
    C.SetPosition(TPoint{-20, 300});
    C.SetNNAltitude(102.3);
    C.SetFPAltitude(5.5);
    C.SetSiteAltitude(1.25);
    C.SetAltSystem(taSite);
    C.SetProfilWidth(200);
    C.SetScale(50);
    C.AddLayer(1.0)->SetName("Sand");
    C.AddLayer(2.5)->SetName("Ton");
    C.ResortLayers();
    C.MessLatte()->SetXOffSet(-140);
    C.MessLatte()->SetRodType(rtLineal);
    C.PageSetup()->SetMarginLeft(25);
}

TEST_F(ColumnTest, RecordRoundTrip) {
    TColumn c(&MainFont, &ProfilFont);
    fill(c);
    TMemoryStream m;
    WriteObjectToStream(&c, m);
    m.SetPosition(0);
    std::unique_ptr<TObject> o = ReadObjectFromStream(m);
    auto* r = dynamic_cast<TAbstractProfil*>(o.get());
    ASSERT_TRUE(r);
    EXPECT_EQ(m.Position(), m.Size());
    EXPECT_EQ(r->Name(), "B 1/26");
    EXPECT_EQ(r->Position(), (TPoint{-20, 300}));
    EXPECT_EQ(r->NNAltitude(), 102.3);
    EXPECT_EQ(r->FPAltitude(), 5.5);
    EXPECT_EQ(r->SiteAltitude(), 1.25);
    EXPECT_EQ(r->AltSystem(), taSite);
    EXPECT_EQ(r->Scale(), 50);
    EXPECT_EQ(r->Width(), 900);
    EXPECT_EQ(r->RasterWidth(), 0.1);
    ASSERT_EQ(r->Layers()->Count(), 2);
    EXPECT_EQ(r->Layer(1)->Name(), "Ton");
    EXPECT_EQ(r->Layer(1)->Scale(), 50);
    EXPECT_EQ(r->MaxDepth(), 2.5);
    EXPECT_EQ(r->PageSetup()->MarginLeft(), 25);
    // the loaded staff is bound to the loaded column
    ASSERT_TRUE(r->MessLatte());
    EXPECT_EQ(r->MessLatte()->XOffSet(), -140);
    EXPECT_EQ(r->MessLatte()->RodType(), rtLineal);
    EXPECT_EQ(r->MessLatte()->Depth(), 2.5);
    EXPECT_EQ(r->MessLatte()->Scale(), 50);
    EXPECT_EQ(r->MessLatte()->AltSystem(), taSite);
    EXPECT_EQ(r->MainFont(), nullptr);
    EXPECT_EQ(r->Height(), 500 + 300);
    TObject* hit = nullptr;
    EXPECT_EQ(r->D2IsHit({MM10ToDIP(0), MM10ToDIP(400)}, {}, hit), cpInProfil);
    // a record cut short fails with the stream's read error
    TMemoryStream cut(std::vector<uint8_t>(m.Data().begin(), m.Data().begin() + 60));
    EXPECT_THROW(ReadObjectFromStream(cut), EReadError);
}

TEST_F(ColumnTest, OlderRecordForms) {
    // before 3.0: a sea-level flag, no site altitude, no page setup (8-bit names before 7.0, so the
    // round trip goes without a name and without layers, whose records change between versions too)
    TColumn c(&MainFont, &ProfilFont);
    c.SetName("");
    c.SetSiteAltitude(3);
    c.SetAltSystem(taSealevel);
    TMemoryStream m;
    {
        TFileFormatGuard guard(2, 0);
        c.Store(m);
        EXPECT_EQ(c.SiteAltitude(), 0);
        m.SetPosition(0);
        TAbstractProfil r{TBlank{}};
        r.Load(m);
        EXPECT_EQ(m.Position(), m.Size());
        EXPECT_EQ(r.AltSystem(), taSealevel);
        EXPECT_EQ(r.SiteAltitude(), 0);
        EXPECT_EQ(r.PageSetup()->MarginLeft(), 20); // defaults
        EXPECT_FALSE(r.MessLatte()->Hooked());
        EXPECT_EQ(m.Size(), 4 + 8 + 16 + 1 + 4 + 32 + 8 + 6 + (16 + 20 + 1 + 8 + 2 + 1));
    }
    // version 1: short name, int16 position and widths, flag 0 = benchmark, no page setup
    std::vector<uint8_t> v1 =
        test::Hex("03 42 20 31  ec ff 2c 01"                         // "B 1", position (-20, 300)
                  "00 00 00 00 00 00 59 40  00 00 00 00 00 00 16 40" // 100, 5.5
                  "00  64 00 00 00"                                  // benchmark, scale 100
                  "2c 01 32 00 c8 00 2c 01 32 00 64 00 64 00 64 00"  // the eight widths and heights
                  "9a 99 99 99 99 99 b9 3f"                          // raster 0.1
                  "00 01 00 00"                                      // layers: policy, destroy flag, count 0
                  "00 00 00 00 00 00 f0 3f  00 00 00 00 00 00 00 40" // staff: depths 1, 2
                  "0f 00 14 00 69 00 9c ff 00 00"                    // placement (int16), offset -100
                  "00  00 00 00 00 00 00 f0 3f  01 01  01");         // boxes, 1 m, shown, auto, sea level
    TMemoryStream s(v1);
    TFileFormatGuard guard(1, 0);
    TAbstractProfil r{TBlank{}};
    r.Load(s);
    EXPECT_EQ(s.Position(), s.Size());
    EXPECT_EQ(r.Name(), "B 1");
    EXPECT_EQ(r.Position(), (TPoint{-20, 300}));
    EXPECT_EQ(r.NNAltitude(), 100);
    EXPECT_EQ(r.AltSystem(), taBenchmark);
    EXPECT_EQ(r.Width(), 300 + 50 + 200 + 300 + 50);
    EXPECT_EQ(r.NameHeight(), 100);
    EXPECT_EQ(r.AltitudeHeight(), 100);
    EXPECT_EQ(r.BaseHeight(), 100);
    EXPECT_EQ(r.Layers()->Count(), 0);
    EXPECT_EQ(r.MessLatte()->XOffSet(), -100);
    EXPECT_FALSE(r.MessLatte()->Hooked());
    EXPECT_EQ(r.MessLatte()->AltSystem(), taSealevel);
    EXPECT_EQ(r.PageSetup()->MarginLeft(), 20);
}

TEST_F(ColumnTest, DamagedRecordsAreRefused) {
    TColumn c(&MainFont, &ProfilFont);
    fill(c);
    TMemoryStream m;
    c.Store(m);
    // the altitude system (int32 after name, position and three altitudes) out of range
    std::vector<uint8_t> bad = m.Data();
    const size_t at = 4 + 2 * 6 + 8 + 24;
    ASSERT_EQ(bad[at], taSite);
    bad[at] = 9;
    TMemoryStream b(bad);
    TAbstractProfil r{TBlank{}};
    EXPECT_THROW(r.Load(b), EReadError);
    // a layer list holding something that is no layer
    TMySortList list(true, 0);
    list.Add(new TStadiaRod);
    TMemoryStream w;
    WriteStr(w, "X");
    for (int32_t v : {0, 0})
        w.WriteInt32(v);
    for (int i = 0; i < 3; ++i)
        w.WriteDouble(0);
    w.WriteInt32(taSealevel);
    w.WriteInt32(100);
    for (int i = 0; i < 8; ++i)
        w.WriteInt32(0);
    w.WriteDouble(0.1);
    list.WriteData(w);
    TStadiaRod().Store(w);
    TPageSetup().Store(w);
    w.SetPosition(0);
    EXPECT_THROW(r.Load(w), EReadError);
}

TEST_F(ColumnTest, DamagedValuesGiveHarmlessGeometry) {
    // a scale of 0 and lengths at the ends of the integer range, as a damaged file may hold them
    TColumn c(&MainFont, &ProfilFont);
    c.SetProfilWidth(200);
    c.AddLayer(3.0);
    c.ResortLayers();
    c.SetScale(0);
    c.SetPosition(TPoint{std::numeric_limits<int32_t>::max() - 10, std::numeric_limits<int32_t>::max() - 10});
    c.SetTextWidthLeft(std::numeric_limits<int32_t>::max());
    c.MessLatte()->SetXOffSet(std::numeric_limits<int32_t>::min());
    EXPECT_EQ(c.Width(), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(c.DrawRect().Bottom, std::numeric_limits<int32_t>::max());
    EXPECT_GT(c.MetaWidth(), 0);
    TRect r;
    EXPECT_EQ(c.IsHit(nullptr, TPoint{std::numeric_limits<int32_t>::max() - 5, 0}, r), cpNone);
    c.GetDepthFromPoint(TPoint{0, std::numeric_limits<int32_t>::min()});
    test::TRecordingCanvas canvas;
    c.MessLatte()->Draw(TPoint{0, 0}, canvas);
    c.MessLatte()->DrawMirror(TPoint{0, 0}, canvas);
    EXPECT_FALSE(canvas.Texts.empty());
}

TEST_F(ColumnTest, NameOnPaperAndInCad) {
    MainFont.SetFontHeight(54);
    TColumn c(&MainFont, &ProfilFont);
    c.SetProfilWidth(200);
    c.SetPosition(TPoint{100, 50});
    c.SetName("B 7");
    IAcadApplication app;
    app.AddDocument();
    c.DrawNameDWG(app);
    QTemporaryDir dir;
    app.ActiveDocument().SaveAs(dir.filePath("name.dxf"), acSaveTypeDXF);
    const QJsonObject t = test::FirstOfType(test::ReadDxfWithEzdxf(dir.filePath("name.dxf")), "TEXT");
    EXPECT_EQ(t["text"].toString(), "B 7");
    EXPECT_EQ(t["style"].toString(), "MainFont");
    EXPECT_DOUBLE_EQ(t["height"].toDouble(), 30);
    // set as on paper: the line centred over the column's middle (550), its top at the name's box
    const auto at = test::XY(t["align_point"]);
    EXPECT_GT(at.first, 500.0);
    EXPECT_LT(at.first, 550.0);
    EXPECT_DOUBLE_EQ(at.second, -50.0);
    EXPECT_EQ(t["halign"].toInt(), 0);
    EXPECT_EQ(t["valign"].toInt(), 3);
}

TEST_F(ColumnTest, KvfileDumpsAndResavesAColumnList) {
    QTemporaryDir dir;
    const QString in = dir.filePath("column.lst"), out = dir.filePath("again.lst");
    {
        TObjectList list(true, 0);
        auto* c = new TColumn(&MainFont, &ProfilFont);
        fill(*c);
        list.Add(c);
        list.Add(TSpecialSymbol::CreateWithValues(1.5, 100, 300, 20).release());
        list.SaveToStream(in);
    }
    QProcess p;
    p.start(KVFILE_PATH, {"dump", in});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QString dump = QString::fromUtf8(p.readAllStandardOutput());
    for (const char* line :
         {"[0]: TAbstractProfil", "Name = \"B 1/26\"", "Scale = 50", "Layers: TMySortList",
          "MessLatte: TStadiaRod", "RodType = 1", "XOffSet = -140", "[1]: TSpecialSymbol", "XOffSet = 20"})
        EXPECT_TRUE(dump.contains(QLatin1String(line))) << line << "\n" << dump.toStdString();
    p.start(KVFILE_PATH, {"resave", in, out});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QFile a(in), b(out);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());
}

TEST_F(ColumnTest, ColumnWithStaffAndStratigraphyPicture) {
    // a page in 1/10 mm drawn at 1 unit per pixel: name, staff, layer frames, stratigraphy boxes
    TColumn c(&MainFont, &ProfilFont);
    MainFont.SetFontHeight(40);
    c.SetProfilWidth(120);
    c.SetTextWidthLeft(150);
    c.SetPosition(TPoint{40, 10});
    c.SetName("B 3");
    c.SetNNAltitude(54.6);
    for (double d : {1.2, 2.0, 3.3, 4.5})
        c.AddLayer(d);
    c.ResortLayers();
    TStratalist strat;
    TStrata* q = strat.AddStrata();
    q->SetShortname("q");
    q->SetFullname("Quartär");
    q->SetColor(0x80FFFF);
    TStrata* t = strat.AddStrata();
    t->SetShortname("t");
    t->SetFullname("Tertiär");
    t->SetColor(0x60A0FF);
    QImage img = test::BlankImage(600, 720);
    {
        TPainterCanvas canvas(&img);
        c.DrawName(canvas);
        const int32_t z = c.DepthOrigin();
        const int32_t x0 = c.Position().X + c.TextWidthLeft() + c.TextDistLeft();
        canvas.Font().Height = -22;
        canvas.Pen().Width = 1;
        c.MessLatte()->Draw(TPoint{x0, z}, canvas);
        canvas.Brush().Style = bsClear;
        for (int i = 0; i < c.Layers()->Count(); ++i) {
            const TRect r = c.Layer(i)->DrawRect();
            canvas.Rectangle(x0 + r.Left, z + r.Top, x0 + r.Right + 1, z + r.Bottom + 1);
        }
        // the stratigraphy column right of the log: Quartär down to 2 m, Tertiär below
        const int32_t sx = x0 + c.ProfilWidth() + 60;
        int32_t push = 0;
        push = q->DrawRect(canvas, TRect{sx, z, sx + 80, z + 200}, false, true, "2.00", -90, false, 5 + push);
        push = t->DrawRect(canvas, TRect{sx, z + 200, sx + 80, z + 450}, false, true, "4.50", -90, true,
                           5 + push);
        EXPECT_EQ(push, 0);
    }
    test::SavePicture(img, "column_staff_strat");
    const int32_t z = c.DepthOrigin(), x0 = 40 + 150 + 50;
    EXPECT_EQ(z, 210);
    // staff: first mark 0.4 m (40 units) above the zero line, white box then black box
    EXPECT_EQ(c.MessLatte()->YShift(), 40);
    EXPECT_EQ(img.pixel(x0 - 100 + 7, z - 20), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(x0 - 100 + 7, z + 100), qRgb(0, 0, 0));
    // layer frames and the stratigraphy fill
    EXPECT_EQ(img.pixel(x0 + 60, z + 120), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(x0 + 120 + 60 + 10, z + 10), qRgb(0xFF, 0xFF, 0x80));
    EXPECT_EQ(img.pixel(x0 + 120 + 60 + 10, z + 440), qRgb(0xFF, 0xA0, 0x60));
}

} // namespace
} // namespace kv
