// The site map: settings, record in every file version, world/paper conversions and fitting, and the
// background picture opened on the map.
#include "core/borehole/borehole.h"
#include "core/foundation/file_format.h"
#include "core/foundation/object_dumper.h"
#include "core/foundation/object_list.h"
#include "core/project/project.h"
#include "core/project/site_map.h"
#include "core/project/world_file.h"
#include "core/settings/settings_variables.h"
#include "platform/gdi/painter_canvas.h"
#include "platform/registry/registry_ini_file.h"
#include "platform/registry/registry_store.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/editor_registry.h"
#include "platform/ui/inspector.h"
#include "support/inspector_edits.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <cmath>
#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

std::vector<uint8_t> bytesOf(TMemoryStream& S) {
    const uint8_t* p = static_cast<const uint8_t*>(S.Memory());
    return std::vector<uint8_t>(p, p + S.Size());
}

/// Every test runs on settings of its own and records the messages.
class SiteMap : public ::testing::Test {
protected:
    void SetUp() override {
        Previous = SetRegistryStore(TRegistryStore::CreateMemory());
        ASSERT_TRUE(Dir.isValid());
    }
    void TearDown() override {
        RegisterEditor("TGeoRefDlg", {});
        SetRegistryStore(Previous);
    }

    /// A borehole at X/Y and Rechts/Hoch (Rechts = X + 1000, Hoch = Y + 2000) in Boreholes.
    TProfil* addBorehole(double X, double Y) {
        auto* p = new TProfil(TBlank{});
        p->SetX(X);
        p->SetY(Y);
        p->SetRechts(X + 1000);
        p->SetHoch(Y + 2000);
        Boreholes.Add(p);
        return p;
    }
    QString path(const QString& Name) const { return Dir.filePath(Name); }

    std::shared_ptr<TRegistryStore> Previous;
    TObjectList Boreholes{true, 0};
    TObjectList Sections{true, 0};
    QTemporaryDir Dir;
    TMessageCapture Capture;
};

TEST_F(SiteMap, NewMapTakesItsDefaultsFromTheSettingsAndSavesThemAsNewDefaults) {
    TMap m(&Boreholes, &Sections);
    EXPECT_EQ(m.Scale(), 10000);
    EXPECT_TRUE(m.Autoscale());
    EXPECT_TRUE(m.AutoOrigin());
    EXPECT_EQ(m.BoxRect(), (TRect{400, 800, 1800, 2200}));
    EXPECT_EQ(m.KvRadius(), 10);
    EXPECT_FALSE(m.ShowBackground());
    EXPECT_TRUE(m.ShowProfils());
    EXPECT_TRUE(m.ShowSlice());
    EXPECT_TRUE(m.ShowScale());
    EXPECT_FALSE(m.bErase());
    EXPECT_TRUE(m.XYValues());
    EXPECT_EQ(m.ZoomRatio(), 0.5);
    EXPECT_EQ(m.SliceLine().Width, 3);
    EXPECT_EQ(m.SliceLine().Color, clBlack);
    EXPECT_EQ(m.SliceLine().Style, psSolid);

    m.SetScale(2500);
    m.SetAutoscale(false);
    m.SetRight(2000); // the width follows
    m.SetBottom(1900);
    m.SetbErase(true);
    m.SetXYValues(false);
    m.SliceLine().Width = 7;
    m.SliceLine().Color = clRed;
    m.MapFont().SetFontHeight(50);
    m.SaveToReg();

    TRegistryIniFile ini(RegistryKey, KEY_READ);
    EXPECT_EQ(ini.ReadInteger("Map", "Width", 0), 1600);
    EXPECT_EQ(ini.ReadInteger("Map", "Height", 0), 1100);
    EXPECT_FALSE(ini.ReadBool("Map", "CoordianteSystem", true));
    EXPECT_EQ(ini.ReadInteger("Map", "SlicelineWidth", 0), 7);
    EXPECT_EQ(ini.ReadInteger("Schriften", "MapFontHeight", 0), 50);

    TMap n(&Boreholes, &Sections);
    EXPECT_EQ(n.Scale(), 2500);
    EXPECT_FALSE(n.Autoscale());
    EXPECT_EQ(n.BoxRect(), (TRect{400, 800, 2000, 1900}));
    EXPECT_TRUE(n.bErase());
    EXPECT_FALSE(n.XYValues());
    EXPECT_EQ(n.SliceLine().Width, 7);
    EXPECT_EQ(n.SliceLine().Color, clRed);
    EXPECT_EQ(n.MapFont().FontHeight(), 50);
}

TEST_F(SiteMap, DisplaySizeFollowsWidthAndHeightAtTheZoom) {
    TMap m(nullptr, nullptr);
    m.SetWidth(1400);
    m.SetHeight(1000);
    m.SetZoomRatio(0.5);
    EXPECT_EQ(m.DisplayWidth(), 700);
    EXPECT_EQ(m.DisplayHeight(), 500);
    m.SetZoomRatio(1.25);
    EXPECT_EQ(m.DisplayWidth(), 1750);
    EXPECT_EQ(m.DisplayHeight(), 1250);
}

TEST_F(SiteMap, RecordRoundTripsInTheNewestLayout) {
    TMap m(&Boreholes, &Sections);
    m.SetScale(1234);
    m.SetAutoscale(false);
    m.SetAutoOrigin(false);
    m.SetLeft(111);
    m.SetTop(222);
    m.SetWidth(3333);
    m.SetHeight(4444);
    m.SetKvRadius(17);
    m.SetOriginX(3456789.125);
    m.SetOriginY(5678901.5);
    m.SetShowBackground(true);
    m.SetShowProfils(false);
    m.SetShowSlice(false);
    m.SetShowScale(false);
    m.SetName("Lageplan Süd");
    m.SetAnlage("Anlage 3");
    m.Background().SetCorners(1, 2, 3, 4);
    m.Background().SetID(9);
    m.MapFont().SetFontName("Times New Roman");
    m.MapFont().SetItalic(true);
    m.SliceLine().Style = psDot;
    m.SetbErase(true);
    m.SetXYValues(false);
    m.PageSetup().SetPaperSize(pdDINA3);
    m.PageSetup().SetOrientation(poLandscape);
    TMemoryStream s;
    m.Store(s);

    TMap back(nullptr, nullptr);
    s.SetPosition(0);
    back.Load(s);
    EXPECT_EQ(s.Position(), s.Size());
    EXPECT_EQ(back.Scale(), 1234);
    EXPECT_EQ(back.BoxRect(), (TRect{111, 222, 3444, 4666}));
    EXPECT_EQ(back.OriginX(), 3456789.125);
    EXPECT_EQ(back.Name(), "Lageplan Süd");
    EXPECT_EQ(back.Background().Y2(), 4);
    EXPECT_EQ(back.MapFont(), m.MapFont());
    EXPECT_EQ(static_cast<const TPen&>(back.SliceLine()), static_cast<const TPen&>(m.SliceLine()));
    EXPECT_TRUE(back.bErase());
    EXPECT_FALSE(back.XYValues());
    EXPECT_EQ(back.PageSetup().PaperSize(), pdDINA3);
    EXPECT_EQ(back.PageSetup().Orientation(), poLandscape);
    TMemoryStream again;
    back.Store(again);
    EXPECT_EQ(bytesOf(again), bytesOf(s));
    EXPECT_TRUE(Capture.Messages->Texts.isEmpty()); // no picture named, nothing to report

    TObjectDumper d;
    d.Object("Map", &back);
    EXPECT_TRUE(d.Text().contains("Scale = 1234")) << d.Text().toStdString();
    EXPECT_TRUE(d.Text().contains("Background: TBackgroundPict")) << d.Text().toStdString();
    EXPECT_TRUE(d.Text().contains("PaperSize = 3")) << d.Text().toStdString();

    // a block cut short fails as a damaged file
    const std::vector<uint8_t> all = bytesOf(s);
    TMemoryStream cut;
    cut.Write(all.data(), static_cast<int64_t>(all.size()) - 5);
    cut.SetPosition(0);
    TMap damaged(nullptr, nullptr);
    EXPECT_THROW(damaged.Load(cut), EReadError);
}

TEST_F(SiteMap, MapBlockOfA2xFileKeepsTheDefaultsOfTheLaterFields) {
    {
        TRegistryIniFile ini(RegistryKey);
        ini.WriteBool("Map", "Erase", true);
        ini.WriteBool("Map", "CoordianteSystem", false);
    }
    TMap m(&Boreholes, &Sections);
    m.PageSetup().SetPaperSize(pdDINA2);
    TMemoryStream s = HexStream("88 13 00 00 00 01 f4 01 00 00 2c 01 00 00 b0 04\n"
                                "00 00 e8 03 00 00 0c 00 00 00 00 00 00 00 f0 b3\n"
                                "4a 41 00 00 00 10 c0 5c 55 41 00 01 01 00 08 00\n"
                                "00 00 4c 61 67 65 70 6c 61 6e 09 00 00 00 dc 62\n"
                                "65 72 73 69 63 68 74 00 00 00 00 00 00 00 00 00\n"
                                "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00\n"
                                "88 b3 40 00 00 00 00 00 88 b3 40 05 41 72 69 61\n"
                                "6c 23 00 00 00 00 01 02 00 00 00 01 ff 00 00 00\n");
    {
        TFileFormatGuard guard(2, 5);
        m.Load(s);
    }
    EXPECT_EQ(s.Position(), s.Size());
    EXPECT_EQ(m.Scale(), 5000);
    EXPECT_FALSE(m.Autoscale());
    EXPECT_TRUE(m.AutoOrigin());
    EXPECT_EQ(m.BoxRect(), (TRect{300, 500, 1500, 1500}));
    EXPECT_EQ(m.KvRadius(), 12);
    EXPECT_EQ(m.OriginX(), 3500000.0);
    EXPECT_EQ(m.OriginY(), 5600000.25);
    EXPECT_FALSE(m.ShowBackground());
    EXPECT_TRUE(m.ShowProfils());
    EXPECT_FALSE(m.ShowScale());
    EXPECT_EQ(m.Name(), "Lageplan");
    EXPECT_EQ(m.Anlage(), "Übersicht");
    EXPECT_EQ(m.Background().X2(), 5000);
    EXPECT_EQ(m.MapFont().FontName(), "Arial");
    EXPECT_TRUE(m.MapFont().Italic());
    EXPECT_EQ(m.SliceLine().Width, 2);
    EXPECT_EQ(m.SliceLine().Style, psDash);
    EXPECT_EQ(m.SliceLine().Color, clRed);
    // not in a 2.x block: the defaults stay
    EXPECT_TRUE(m.bErase());
    EXPECT_FALSE(m.XYValues());
    EXPECT_EQ(m.PageSetup().PaperSize(), pdDINA2);
}

TEST_F(SiteMap, MissingPictureIsReportedOnceAfterTheBlockWasRead) {
    TMap m(nullptr, nullptr);
    const QString png = path("plan.png");
    ASSERT_TRUE(BlankImage(40, 20).save(png));
    m.Background().SetFilename(png);
    m.Background().SetCorners(10, 20, 50, 40);
    TMemoryStream s;
    m.Store(s);
    ASSERT_TRUE(QFile::remove(png));

    TMap back(nullptr, nullptr);
    s.SetPosition(0);
    back.Load(s);
    EXPECT_EQ(back.Background().Filename(), png); // name and corners are kept
    EXPECT_EQ(back.Background().X2(), 50);
    EXPECT_EQ(back.Background().Bitmap(), nullptr);
    EXPECT_FALSE(back.IsPictureLoaded);
    ASSERT_EQ(Capture.Messages->Texts.size(), 1);
    EXPECT_EQ(Capture.Messages->Texts[0], TBackgroundPict::MissingFileMessage(png));
    EXPECT_FALSE(back.Background().ReportPictureProblem());

    // present again: decoded without a message
    ASSERT_TRUE(BlankImage(40, 20).save(png));
    TMap third(nullptr, nullptr);
    s.SetPosition(0);
    third.Load(s);
    ASSERT_NE(third.Background().Bitmap(), nullptr);
    EXPECT_EQ(third.Background().Bitmap()->width(), 40);
    EXPECT_EQ(third.Background().X1(), 10); // no georeference while reading
    EXPECT_EQ(Capture.Messages->Texts.size(), 1);
}

TEST_F(SiteMap, WorldAndPaperConversions) {
    struct Case {
        int32_t Scale, Left, Top, Width, Height;
        double OX, OY;
        double X, Y;      // world point
        int32_t PX, PY;   // its paper point
        float DipX, DipY; // its point relative to the box corner in DIP
    };
    const Case cases[] = {
        // the origin lies at the lower-left corner
        {1000, 400, 800, 1400, 1400, 0, 0, 0, 0, 400, 2200, 0.0f, 1400 * 96.0f / 254},
        // 1:1000: 10 m of the world are 1 cm of paper (100 units)
        {1000, 400, 800, 1400, 1400, 3500000, 5600000, 3500010, 5600020, 500, 2000, 100 * 96.0f / 254,
         1200 * 96.0f / 254},
        // halves round to even: 0.25 m at 1:1000 is 2.5 units, 0.35 m is 3.5 units
        {1000, 0, 0, 1000, 1000, 0, 0, 0.25, 0.35, 2, 996, 2.5f * 96 / 254, 996.5f * 96 / 254},
        // points outside the box convert as well
        {500, 100, 100, 1000, 500, 10, 10, 0, 5, -100, 700, -200 * 96.0f / 254, 600 * 96.0f / 254},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Scale);
        TMap m(nullptr, nullptr);
        m.SetScale(c.Scale);
        m.SetLeft(c.Left);
        m.SetTop(c.Top);
        m.SetWidth(c.Width);
        m.SetHeight(c.Height);
        m.SetOriginX(c.OX);
        m.SetOriginY(c.OY);
        EXPECT_EQ(m.WorldToPaperX(c.X), c.PX);
        EXPECT_EQ(m.WorldToPaperY(c.Y), c.PY);
        const TDoublePoint w = m.PaperToWorld(TPoint{c.PX, c.PY});
        const double tol = c.Scale / 10000.0; // one paper unit
        EXPECT_NEAR(w.x, c.X, tol);
        EXPECT_NEAR(w.y, c.Y, tol);
        const TD2DPoint2F dip = m.WorldToDIP(c.X, c.Y);
        EXPECT_NEAR(dip.x, c.DipX, 1e-3);
        EXPECT_NEAR(dip.y, c.DipY, 1e-3);
        const TD2DPoint2F dip2 = m.WorldToDIP(TDoublePoint{c.X, c.Y});
        EXPECT_EQ(dip2, dip);
    }
}

TEST_F(SiteMap, GaussKruegerPointsComeBackFromTheSheetToTheMillimetre) {
    // Rechts/Hoch in the millions: a single-precision float keeps only a quarter or half of a metre.
    struct Case {
        int32_t Scale;
        double OX, OY, X, Y;
    };
    const Case cases[] = {
        {1000, 3512000, 5801000, 3512345.678, 5801234.567},
        {250, 4480000.5, 5330000.25, 4480123.456, 5330045.679},
        {10000, 2500000, 5200000, 2506789.012, 5203456.789},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Scale);
        TMap m(nullptr, nullptr);
        m.SetScale(c.Scale);
        m.SetOriginX(c.OX);
        m.SetOriginY(c.OY);
        // to the screen (DIP relative to the box corner), to the sheet as the mouse gives it, and back
        const TD2DPoint2F dip = m.WorldToDIP(c.X, c.Y);
        const TD2DPoint2F sheet{float(m.Left() + dip.x * 254 / 96), float(m.Top() + dip.y * 254 / 96)};
        const TDoublePoint w = m.PaperToWorld(sheet);
        EXPECT_NEAR(w.x, c.X, 0.001);
        EXPECT_NEAR(w.y, c.Y, 0.001);
        // a whole paper unit lands exactly on its world point
        const TDoublePoint corner = m.PaperToWorld(TPoint{m.Left() + 1, m.Bottom() - 1});
        EXPECT_NEAR(corner.x, c.OX + c.Scale / 10000.0, 1e-6);
        EXPECT_NEAR(corner.y, c.OY + c.Scale / 10000.0, 1e-6);
    }
}

TEST_F(SiteMap, FittedScaleFollowsTheSeriesOfNiceNumbers) {
    struct Case {
        double PX, PY, WX, WY;
        bool Nice;
        double Expected;
    };
    const Case cases[] = {
        {0.14, 0.14, 300, 150, true, 2500}, // r = 2142.86
        {0.14, 0.14, 300, 150, false, 300 / 0.14},
        {0.14, 0.14, 1, 1, true, 10},  // r below 10
        {0, 0.14, 300, 150, true, 10}, // no picture width
        {0.1, -1, 300, 150, true, 10},
        {1, 1, 1000, 10, true, 1000}, // a power of ten stays
        {1, 1, 2000, 10, true, 2500}, // a step moves to the next one
        {1, 1, 1100, 10, true, 2000},
        {1, 1, 2400, 10, true, 2500},
        {1, 1, 2600, 10, true, 5000},
        {1, 1, 5100, 10, true, 7500},
        {1, 1, 7600, 10, true, 10000},
        {1, 2, 10, 300, true, 200},    // y decides: 150 -> 200
        {1, 1, 7500, 10, true, 10000}, // the last step moves to the next power of ten
        {1, 1, 0, 0, true, 10},        // one borehole: no extent
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.WX);
        EXPECT_NEAR(TMap::GetFittedScale({c.PX, c.PY}, {c.WX, c.WY}, c.Nice), c.Expected, 1e-9);
    }
}

TEST_F(SiteMap, AutoscaleToBoreholesKeepsACentimetreMargin) {
    TMap m(&Boreholes, &Sections);
    m.AutoScaleToProfils(); // no boreholes: nothing
    EXPECT_EQ(m.Scale(), 10000);
    EXPECT_EQ(m.OriginX(), 0);

    // a single borehole: scale 10, the borehole 1 cm inside the lower-left corner
    TProfil* a = addBorehole(3500100, 5600200);
    m.AutoScaleToProfils();
    EXPECT_EQ(m.Scale(), 10);
    EXPECT_EQ(m.ProfilPoint(a), (TPoint{m.Left() + 100, m.Bottom() - 100}));

    // several: (300, 700) m into (0.12, 0.12) m of paper gives 5833, raised to 7500; the extreme
    // boreholes lie 1 cm from the left and bottom edges, the others inside the box
    TProfil* b = addBorehole(3500400, 5600350);
    TProfil* c = addBorehole(3500250, 5600900);
    m.AutoScaleToProfils();
    EXPECT_EQ(m.Scale(), 7500);
    EXPECT_EQ(m.ProfilPoint(a), (TPoint{m.Left() + 100, m.Bottom() - 100}));
    EXPECT_EQ(m.ProfilPoint(b), (TPoint{m.Left() + 500, m.Bottom() - 300}));
    EXPECT_EQ(m.ProfilPoint(c), (TPoint{m.Left() + 300, m.Bottom() - 1033}));

    // by Rechts/Hoch: the same picture shifted by (1000, 2000) m
    m.SetXYValues(false);
    m.AutoScaleToProfils();
    EXPECT_EQ(m.Scale(), 7500);
    EXPECT_EQ(m.OriginX(), 3501100 - 75);
    EXPECT_EQ(m.OriginY(), 5602200 - 75);
}

TEST_F(SiteMap, AutoscaleToThePictureCentresIt) {
    TMap m(&Boreholes, &Sections);
    EXPECT_FALSE(m.AutoScaleToImage()); // no picture
    const QString png = path("plan.png");
    ASSERT_TRUE(BlankImage(200, 100).save(png));
    m.Background().SetFilename(png);
    m.Background().LoadGraphic(png, false);
    ASSERT_NE(m.Background().Bitmap(), nullptr);

    // 200 m x 100 m into a 0.14 m x 0.14 m box: r = 1428.6 -> 2000; the box shows 280 m x 280 m
    m.Background().SetCorners(1000, 2000, 1200, 2100);
    EXPECT_TRUE(m.AutoScaleToImage());
    EXPECT_FALSE(m.Autoscale());
    EXPECT_EQ(m.Scale(), 2000);
    EXPECT_DOUBLE_EQ(m.OriginX(), 1000 - 40);
    EXPECT_DOUBLE_EQ(m.OriginY(), 2000 - 90);
    EXPECT_EQ(m.WorldToPaperX(1000) - m.Left(), m.Right() - m.WorldToPaperX(1200));
    EXPECT_EQ(m.WorldToPaperY(2000) - m.WorldToPaperY(2100), 500);

    // equal corners (a picture without extent) give the smallest scale, never a division by zero
    m.Background().SetCorners(1000, 2000, 1000, 2000);
    EXPECT_TRUE(m.AutoScaleToImage());
    EXPECT_EQ(m.Scale(), 10);
    EXPECT_DOUBLE_EQ(m.OriginX(), 1000 - 0.7);
    EXPECT_EQ(m.Background().WorldToPictX(1000), 0);
    EXPECT_EQ(m.Background().WorldToPictY(2000), 0);
}

TEST_F(SiteMap, OriginNeededScaleAndMovingBoreholes) {
    TMap m(nullptr, nullptr);
    EXPECT_EQ(m.GetNeededScale(), 100);
    EXPECT_FALSE(m.SetOriginToMinimum());

    TMap map(&Boreholes, &Sections);
    EXPECT_TRUE(map.SetOriginToMinimum()); // no boreholes: the huge start value
    EXPECT_EQ(map.OriginX(), 1E39);
    TProfil* a = addBorehole(100, 200);
    TProfil* b = addBorehole(240, 260);
    addBorehole(50, 900); // left of the origin: its height does not count
    map.SetOriginX(100);
    map.SetOriginY(200);
    // largest x at or above the origin: 240; largest y right of the origin: 260
    EXPECT_EQ(map.GetNeededScale(), static_cast<int32_t>(10000.0 * 140 / 1400) + 1);
    map.SetWidth(0);
    EXPECT_EQ(map.GetNeededScale(), 100);
    map.SetWidth(1400);
    EXPECT_TRUE(map.SetOriginToMinimum());
    EXPECT_EQ(map.OriginX(), 50);
    EXPECT_EQ(map.OriginY(), 200);

    // a map that scales itself to the boreholes is shown and dragged by the scale and origin that fit
    // them, without storing them; a drag starts from there and ends the scaling
    map.SetAutoscale(true);
    map.SetScale(1);
    const TMap::TFrame shown = map.Frame();
    EXPECT_GT(shown.Scale, 1);
    EXPECT_EQ(map.Scale(), 1);
    map.ShiftOrigin(TPoint{0, 0});
    EXPECT_FALSE(map.Autoscale());
    EXPECT_EQ(map.Scale(), shown.Scale);
    EXPECT_DOUBLE_EQ(map.OriginX(), shown.OriginX);
    EXPECT_DOUBLE_EQ(map.OriginY(), shown.OriginY);

    // dragging by 1 cm right and 2 cm down at 1:1000: the world window moves 10 m left and 20 m up
    map.SetScale(1000);
    map.SetOriginX(50);
    map.SetOriginY(200);
    map.ShiftOrigin(TPoint{100, 200});
    EXPECT_DOUBLE_EQ(map.OriginX(), 40);
    EXPECT_DOUBLE_EQ(map.OriginY(), 220);
    // a borehole moves in the world the other way round
    map.ShiftItem(b, TPoint{100, 200});
    EXPECT_DOUBLE_EQ(b->X(), 250);
    EXPECT_DOUBLE_EQ(b->Y(), 240);
    map.ShiftItem(nullptr, TPoint{-100, 0});
    EXPECT_DOUBLE_EQ(map.OriginX(), 50);
    map.SetXYValues(false);
    map.ShiftItem(a, TPoint{0, -100});
    EXPECT_DOUBLE_EQ(a->Hoch(), 2210);
    EXPECT_DOUBLE_EQ(a->Y(), 200);
    map.CenterProfil(a);
    EXPECT_DOUBLE_EQ(a->Rechts(), 50 + 70);
    EXPECT_DOUBLE_EQ(a->Hoch(), 220 + 70);
    EXPECT_EQ(map.ProfilPoint(a), (TPoint{map.Left() + 700, map.Top() + 700}));
}

TEST_F(SiteMap, StatusTextNamesTheCoordinateSystemInsideTheBox) {
    TMap m(nullptr, nullptr);
    m.SetScale(1000);
    m.SetOriginX(3500000);
    m.SetOriginY(5600000);
    const TD2DPoint2F inside{float(m.Left() + 100), float(m.Bottom() - 250)};
    EXPECT_EQ(m.GetCoordinates(inside), "X: 3500010.0 Y: 5600025.0");
    m.SetXYValues(false);
    EXPECT_EQ(m.GetCoordinates(inside), "R: 3500010.0 H: 5600025.0");
    EXPECT_EQ(m.GetCoordinates(TD2DPoint2F{float(m.Left() - 10), float(m.Bottom() - 250)}), "");
    EXPECT_EQ(m.GetCoordinates(TPoint{m.Left() - 10, m.Bottom()}), "X: 3499999.0 Y: 5600000.0");
    m.SetOriginX(0);
    m.SetOriginY(0);
    EXPECT_EQ(m.GetCoordinates(TPoint{m.Left() + 10, m.Bottom() - 20}), "X: 1.0      Y: 2.0     ");
}

TEST_F(SiteMap, OpeningAPictureGeoreferencesItOrAsksForItsCorners) {
    TMap m(&Boreholes, &Sections);
    EXPECT_FALSE(m.OpenMapImage(path("missing.png")));
    EXPECT_FALSE(m.ShowBackground());
    EXPECT_FALSE(m.EditGeoreference()); // no picture

    // with a world file the corners come from it and the map fits the picture
    const QString png = path("ortho.png");
    ASSERT_TRUE(BlankImage(200, 100).save(png));
    WriteBytes(path("ortho.pgw"), "0.5\n0\n0\n-0.5\n1000\n2000\n");
    int asked = 0;
    RegisterEditor("TGeoRefDlg", [&](void* Item) {
        ++asked;
        static_cast<TBackgroundPict*>(Item)->SetCorners(0, 0, 400, 200);
        return EditChanged;
    });
    EXPECT_TRUE(m.OpenMapImage(png));
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(m.ShowBackground());
    EXPECT_EQ(m.Background().X1(), 1000);
    EXPECT_EQ(m.Background().Y1(), 1950);
    EXPECT_EQ(m.Scale(), 750); // 100 m x 50 m into 0.14 m: 714 -> 750
    EXPECT_FALSE(m.Autoscale());

    // a JPEG without world file asks for its corners, which start at (0, 0) and its size in pixels
    const QString jpg = path("scan.jpg");
    ASSERT_TRUE(BlankImage(64, 32).save(jpg));
    TBackgroundPict* seen = nullptr;
    double x2 = 0;
    RegisterEditor("TGeoRefDlg", [&](void* Item) {
        ++asked;
        seen = static_cast<TBackgroundPict*>(Item);
        x2 = seen->X2();
        return EditNothingDone;
    });
    EXPECT_TRUE(m.OpenMapImage(jpg));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(seen, &m.Background());
    EXPECT_EQ(x2, 64);
    EXPECT_EQ(m.Background().Filename(), jpg);

    m.DeleteImage();
    EXPECT_EQ(m.Background().Filename(), "");
    EXPECT_EQ(m.Background().Bitmap(), nullptr);

    // a file that is no picture: false, and the picture says why
    WriteBytes(path("broken.png"), "not a picture");
    EXPECT_FALSE(m.OpenMapImage(path("broken.png")));
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(Capture.Messages->Texts.isEmpty());
}

TEST_F(SiteMap, HitTestSelectsTheFirstBoreholeUnderThePointer) {
    TStreamFont mainFont, profilFont;
    auto* a = new TProfil(&mainFont, &profilFont);
    auto* b = new TProfil(&mainFont, &profilFont);
    a->SetName("B1");
    b->SetName("B2");
    a->SetX(10);
    a->SetY(10);
    b->SetX(100);
    b->SetY(100);
    Boreholes.Add(a);
    Boreholes.Add(b);
    TMap m(&Boreholes, &Sections);
    m.SetScale(1000); // 10 m = 100 units
    std::vector<TProfil*> activated;
    m.OnActivateProfil = [&](TProfil* P) { activated.push_back(P); };
    QImage img = BlankImage(100, 100);
    TPainterCanvas canvas(&img);
    const TSize text = canvas.TextExtent("B1");
    ASSERT_GT(text.cx, 0);

    const TPoint pa = m.ProfilPoint(a);
    EXPECT_EQ(pa, (TPoint{500, 2100}));
    EXPECT_EQ(m.GetProfilRect(canvas, a),
              (TRect{pa.X - 20, pa.Y - 25, pa.X + 20 + text.cx, pa.Y + 25 + text.cy}));
    EXPECT_EQ(m.GetRectCurProfil(canvas), (TRect{0, 0, 0, 0}));
    EXPECT_EQ(m.GetPointCurProfil(), (TPoint{0, 0}));

    TRect r{1, 2, 3, 4};
    EXPECT_EQ(m.IsHit(canvas, TPoint{pa.X + 20 + text.cx - 1, pa.Y}, r), cpMapInProfil); // on the label
    EXPECT_EQ(m.SelectedProfil, a);
    EXPECT_TRUE(a->GetMarked());
    EXPECT_EQ(r, (TRect{1, 2, 3, 4})); // nothing was selected before
    EXPECT_EQ(m.GetPointCurProfil(), pa);

    const TRect ha = m.GetProfilRect(canvas, a);
    EXPECT_EQ(m.IsHit(canvas, m.ProfilPoint(b), r), cpMapInProfil);
    EXPECT_EQ(m.SelectedProfil, b);
    EXPECT_FALSE(a->GetMarked());
    EXPECT_EQ(r, (TRect{ha.Left, ha.Top, 3 * ha.Right - 2 * ha.Left, 3 * ha.Bottom - 2 * ha.Top}));
    EXPECT_EQ(activated, (std::vector<TProfil*>{a, b}));

    // beside every borehole: nothing is selected anew; hidden boreholes are never hit
    EXPECT_EQ(m.IsHit(canvas, TPoint{0, 0}, r), cpNone);
    EXPECT_EQ(m.SelectedProfil, b);
    m.SetShowProfils(false);
    EXPECT_EQ(m.IsHit(canvas, m.ProfilPoint(a), r), cpNone);
}

TEST_F(SiteMap, InspectorPanelsShowAndTakeBackTheSettings) {
    TMap m(&Boreholes, &Sections);
    m.SetOriginX(3500000.126);
    TInspectorBar bar(4, 3);
    m.SetupPanel(bar, true);
    ASSERT_GE(bar.PanelCount(), 3);
    EXPECT_FALSE(bar.Panel(3)->Visible);
    const TInspectorPanel* map = bar.Panel(0);
    EXPECT_EQ(map->Caption, "Bohrpunktkarte");
    EXPECT_EQ(map->Item(2)->Caption, "Maßstab");
    EXPECT_EQ(map->Item(2)->TextValue, "10000");
    EXPECT_EQ(map->Item(4)->TextValue, "X,Y-Werte");
    EXPECT_EQ(map->Item(5)->TextValue, "3500000.126"); // every decimal it has
    const TInspectorPanel* look = bar.Panel(1);
    EXPECT_EQ(look->Caption, "Darstellung");
    EXPECT_EQ(look->Item(2)->TextValue, "140"); // mm
    EXPECT_EQ(look->Item(6)->TextValue, "3");
    EXPECT_EQ(bar.Panel(2)->Caption, "Hintergrundbild");
    EXPECT_EQ(TMap::PanelButtonTag(bar, look->Item(11)), TMap::ButtonSaveDefaults);
    EXPECT_EQ(TMap::PanelButtonTag(bar, bar.Panel(2)->Item(1)), TMap::ButtonGeoreference);
    EXPECT_EQ(TMap::PanelButtonTag(bar, look->Item(3)), 0);

    bar.Panel(0)->Item(0)->TextValue = "Lageplan";
    bar.Panel(0)->Item(2)->TextValue = "0"; // below 1: the scale stays
    bar.Panel(0)->Item(3)->BoolValue = false;
    bar.Panel(0)->Item(4)->TextValue = "Rechts-Hoch";
    bar.Panel(0)->Item(5)->TextValue = "abc"; // no number: the origin stays
    bar.Panel(0)->Item(6)->TextValue = "12.5";
    bar.Panel(1)->Item(0)->TextValue = "25";
    bar.Panel(1)->Item(3)->TextValue = "90";
    bar.Panel(1)->Item(6)->TextValue = "6";
    bar.Panel(1)->Item(7)->ColorValue = clRed;
    bar.Panel(1)->Item(10)->BoolValue = true;
    bar.Panel(2)->Item(0)->BoolValue = true;
    test::MarkAllEdited(bar);
    m.ReadPanel(bar);
    EXPECT_EQ(m.Name(), "Lageplan");
    EXPECT_EQ(m.Scale(), 10000);
    EXPECT_FALSE(m.Autoscale());
    EXPECT_FALSE(m.XYValues());
    EXPECT_EQ(m.OriginX(), 3500000.126);
    EXPECT_EQ(m.OriginY(), 12.5);
    EXPECT_EQ(m.Left(), 250);
    EXPECT_EQ(m.Height(), 900);
    EXPECT_EQ(m.SliceLine().Width, 6);
    EXPECT_EQ(m.SliceLine().Color, clRed);
    EXPECT_TRUE(m.bErase());
    EXPECT_TRUE(m.ShowBackground());
    EXPECT_EQ(m.MapFont().FontName(), "Arial");

    bar.Panel(0)->Item(2)->TextValue = "2500";
    test::MarkAllEdited(bar);
    m.ReadPanel(bar);
    EXPECT_EQ(m.Scale(), 2500);
}

/// Runs a program; its standard output, or a null array when it failed.
QByteArray runTool(const QString& Program, const QStringList& Args, QString& Error) {
    QProcess p;
    p.start(Program, Args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        Error = Program + ": " + p.errorString() + " " + QString::fromLocal8Bit(p.readAllStandardError());
        return {};
    }
    QByteArray out = p.readAllStandardOutput();
    return out.isNull() ? QByteArray("") : out;
}

TEST_F(SiteMap, GeoTiffBackgroundPlacesItsCornersWhereGdalSaysTheyAre) {
    const QString png = path("src.png");
    ASSERT_TRUE(BlankImage(300, 200).save(png));
    const QString tif = path("plan.tif");
    QString error;
    ASSERT_FALSE(runTool("gdal_translate",
                         {"-q", "-of", "GTiff", "-a_ullr", "3500000", "5600400", "3500600", "5600000",
                          "-a_srs", "EPSG:31467", png, tif},
                         error)
                     .isNull())
        << error.toStdString();
    const QByteArray json = runTool("gdalinfo", {"-json", tif}, error);
    ASSERT_FALSE(json.isNull()) << error.toStdString();
    const QJsonObject cc = QJsonDocument::fromJson(json).object().value("cornerCoordinates").toObject();
    const QJsonArray ul = cc.value("upperLeft").toArray(), lr = cc.value("lowerRight").toArray();
    ASSERT_EQ(ul.size(), 2);
    ASSERT_EQ(lr.size(), 2);
    const double left = ul.at(0).toDouble(), top = ul.at(1).toDouble();
    const double right = lr.at(0).toDouble(), bottom = lr.at(1).toDouble();

    TMap m(&Boreholes, &Sections);
    RegisterEditor("TGeoRefDlg", [](void*) -> int {
        ADD_FAILURE() << "a GeoTIFF needs no georeference dialog";
        return EditNothingDone;
    });
    ASSERT_TRUE(m.OpenMapImage(tif));
    EXPECT_NEAR(m.Background().X1(), left, 1e-6);
    EXPECT_NEAR(m.Background().Y2(), top, 1e-6);
    EXPECT_NEAR(m.Background().X2(), right, 1e-6);
    EXPECT_NEAR(m.Background().Y1(), bottom, 1e-6);

    // 600 m x 400 m into 0.14 m: 4286 -> 5000; the box shows 700 m, the picture centred in it
    EXPECT_EQ(m.Scale(), 5000);
    const int32_t pl = m.WorldToPaperX(left), pr = m.WorldToPaperX(right);
    const int32_t pt = m.WorldToPaperY(top), pb = m.WorldToPaperY(bottom);
    EXPECT_EQ(pr - pl, 1200);
    EXPECT_EQ(pb - pt, 800);
    EXPECT_EQ(pl - m.Left(), m.Right() - pr);
    EXPECT_EQ(pt - m.Top(), m.Bottom() - pb);
    // and a borehole on the picture's upper-left corner is drawn on that corner
    TProfil* p = addBorehole(left, top);
    EXPECT_EQ(m.ProfilPoint(p), (TPoint{pl, pt}));
    // the picture's pixels under the world window: its corners map to the picture's corners
    EXPECT_EQ(m.Background().WorldToPictX(right), 300);
    EXPECT_EQ(m.Background().WorldToPictY(top), 0);
    EXPECT_EQ(m.Background().WorldToPictY(bottom), 200);
    EXPECT_TRUE(Capture.Messages->Texts.isEmpty());
}

} // namespace

TEST_F(SiteMap, APictureHandedOnBesideTheProjectIsFoundThereAndTheStoredPathKept) {
    // the project and its picture were made in one folder and handed on together into another
    ASSERT_TRUE(QDir(Dir.path()).mkpath(QStringLiteral("buero")));
    ASSERT_TRUE(QDir(Dir.path()).mkpath(QStringLiteral("weitergegeben")));
    const QString picture = path(QStringLiteral("buero/Lageplan.png"));
    ASSERT_TRUE(BlankImage(40, 20).save(picture));
    TProject p;
    p.CreateNewBoreHole();
    p.Map->Background().SetFilename(picture);
    p.Map->Background().SetCorners(10, 20, 50, 40);
    const QString made = path(QStringLiteral("buero/Projekt.KVD"));
    p.SaveToStream(made);
    const QString handed = path(QStringLiteral("weitergegeben/Projekt.KVD"));
    ASSERT_TRUE(QFile::copy(made, handed));
    ASSERT_TRUE(QFile::copy(picture, path(QStringLiteral("weitergegeben/Lageplan.png"))));
    ASSERT_TRUE(QFile::remove(picture));
    Capture.Messages->Texts.clear();

    TProjectOpenResult r = TProject::Open(handed);
    ASSERT_EQ(r.Status, lsOk) << r.Message.toStdString();
    const TBackgroundPict& b = r.Project->Map->Background();
    ASSERT_NE(b.Bitmap(), nullptr);
    EXPECT_EQ(b.Bitmap()->width(), 40);
    EXPECT_EQ(b.Filename(), picture); // the stored path stays
    EXPECT_EQ(b.X2(), 50);
    // said once which file was used, as an information
    ASSERT_EQ(Capture.Messages->Texts.size(), 1) << Capture.Messages->Texts.join('|').toStdString();
    EXPECT_TRUE(Capture.Messages->Texts[0].contains(picture)) << Capture.Messages->Texts[0].toStdString();
    EXPECT_TRUE(Capture.Messages->Texts[0].contains(path(QStringLiteral("weitergegeben/Lageplan.png"))))
        << Capture.Messages->Texts[0].toStdString();
    // saved again, the file keeps the path it held
    const QString again = path(QStringLiteral("weitergegeben/Projekt2.KVD"));
    r.Project->SaveToStream(again);
    TProjectOpenResult second = TProject::Open(again);
    ASSERT_EQ(second.Status, lsOk);
    EXPECT_EQ(second.Project->Map->Background().Filename(), picture);

    // neither at the stored path nor beside the project: missing, as before
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("weitergegeben/Lageplan.png"))));
    Capture.Messages->Texts.clear();
    TProjectOpenResult gone = TProject::Open(handed);
    ASSERT_EQ(gone.Status, lsOk);
    EXPECT_EQ(gone.Project->Map->Background().Bitmap(), nullptr);
    ASSERT_EQ(Capture.Messages->Texts.size(), 1);
    EXPECT_EQ(Capture.Messages->Texts[0], TBackgroundPict::MissingFileMessage(picture));
}
