// The levelling staff: graduation, labels, drawing on paper (normal and mirrored), on the screen and
// into CAD, its record in both forms, and what it takes from its owner.

#include "core/column/levelling_staff.h"
#include "core/column/staff_labels.h"
#include "core/foundation/cad_export.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/file_format.h"
#include "core/foundation/gdi/recording_canvas.h"
#include "core/foundation/object_list.h"
#include "core/foundation/stream_font.h"
#include "core/foundation/text_box.h"
#include "core/settings/settings_variables.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/painter_canvas.h"
#include "platform/rtl/exceptions.h"
#include "support/dxf_check.h"
#include "support/test_support.h"

#include <QImage>
#include <algorithm>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kv {
namespace {

/// Keeps the line width setting of a test.
struct LineWidthSetting {
    explicit LineWidthSetting(int32_t Value) : Saved(LineWidth) { LineWidth = Value; }
    ~LineWidthSetting() { LineWidth = Saved; }
    int32_t Saved;
};

bool dark(const QImage& Img, int X, int Y) {
    return qGray(Img.pixel(X, Y)) < 128;
}

/// A staff bound to an owner's values as a column binds it.
struct Owner {
    TAltSystem System = taSealevel;
    double Altitude = 0;
    double Depth = 4.5;
    int32_t Scale = 100;
    void Hook(TStadiaRod& R) {
        R.OnGetAltSystem = [this] { return System; };
        R.OnGetAltValue = [this](TAltSystem S) { return S == System ? Altitude : -999.0; };
        R.OnGetDepthValue = [this] { return Depth; };
        R.OnGetScaleValue = [this] { return Scale; };
    }
};

QStringList labels(const TStadiaRod& R, int N, bool Screen = false) {
    const TRodGraduation g = R.Graduation();
    QStringList l;
    for (int i = 0; i < N; ++i)
        l << g.Label(i, g.Decimals(Screen));
    return l;
}

TEST(LevellingStaff, Defaults) {
    TStadiaRod r;
    EXPECT_EQ(r.Scale(), 100);
    EXPECT_EQ(r.Width(), 15);
    EXPECT_EQ(r.Height(), 100);
    EXPECT_EQ(r.Depth(), 1.0);
    EXPECT_EQ(r.SndDepth(), 2.0);
    EXPECT_EQ(r.SymbolWidth(), 15);
    EXPECT_EQ(r.TextDist(), 20);
    EXPECT_EQ(r.TextExt(), 105);
    EXPECT_EQ(r.RodType(), rtNormal);
    EXPECT_TRUE(r.Visible());
    EXPECT_TRUE(r.AutoScale());
    EXPECT_TRUE(r.Hooked());
    EXPECT_EQ(r.AltSystem(), taSurface);
    EXPECT_EQ(r.ScaleUnit(), 1.0);
    EXPECT_EQ(r.HelpID(), 0);
    EXPECT_EQ(r.ListName(), "Meßlatte");
    const auto c = TStadiaRod::CreateWithValues(1.0, 50, 100, -100);
    EXPECT_EQ(c->Scale(), 50);
    EXPECT_EQ(c->XOffSet(), -100);
    EXPECT_EQ(c->Width(), 15);
    // the user's shift is the offset itself; the rectangle runs from the column top
    c->SetXUserOffSet(-250);
    EXPECT_EQ(c->XOffSet(), -250);
    EXPECT_EQ(c->XUserOffSet(), -250);
    EXPECT_EQ(c->DrawRect(), (TRect{-250, 0, -235, 250}));
    EXPECT_FLOAT_EQ(c->Transformation()._31, MM10ToDIP(-250));
    EXPECT_FLOAT_EQ(c->Transformation()._32, 0);
}

TEST(LevellingStaff, Graduation) {
    struct Case {
        const char* Name;
        bool Auto;
        double Interval;
        int32_t Scale;
        TAltSystem System;
        double Altitude;
        double Depth;
        double Step, Unit;
        int32_t Shift, Count;
        QStringList Labels;
    } cases[] = {
        {"auto 1:100", true, 0, 100, taSurface, 0, 4.5, 100, 1, 0, 5, {"0", "1", "2", "3", "4", "5"}},
        {"auto 1:250", true, 0, 250, taSurface, 0, 4.5, 100, 2.5, 0, 2, {"0.00", "2.50", "5.00"}},
        {"auto 1:50", true, 0, 50, taSurface, 0, 1.2, 100, 0.5, 0, 3, {"0.00", "0.50", "1.00", "1.50"}},
        {"altitude 102.3", true, 0, 100, taSealevel, 102.3, 2.0, 100, 1, 70, 3, {"103", "102", "101", "100"}},
        {"below sea level", false, 2, 100, taSealevel, -3.5, 3.0, 200, 2, 150, 3, {"-2", "-4", "-6", "-8"}},
        {"on a graduation",
         false,
         0.5,
         100,
         taBenchmark,
         12,
         1.0,
         50,
         0.5,
         0,
         2,
         {"12.00", "11.50", "11.00"}},
        // an interval of 0 or less, or none, and a scale of 0 draw with 1 m at 1:100
        {"interval 0", false, 0, 100, taSurface, 0, 3.0, 100, 1, 0, 3, {"0", "1", "2", "3"}},
        {"interval -2", false, -2, 100, taSurface, 0, 3.0, 100, 1, 0, 3, {"0", "1", "2", "3"}},
        {"interval NaN", false, std::nan(""), 100, taSurface, 0, 3.0, 100, 1, 0, 3, {"0", "1", "2", "3"}},
        {"scale 0", false, 1, 0, taSurface, 0, 3.0, 100, 1, 0, 3, {"0", "1", "2", "3"}},
        {"scale 0 auto", true, 1, 0, taSurface, 0, 3.0, 100, 1, 0, 3, {"0", "1", "2", "3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TStadiaRod r;
        Owner o{c.System, c.Altitude, c.Depth, c.Scale};
        o.Hook(r);
        r.SetAutoScale(c.Auto);
        r.SetScaleUnit(c.Interval);
        const TRodGraduation g = r.Graduation();
        EXPECT_DOUBLE_EQ(g.Step, c.Step);
        EXPECT_DOUBLE_EQ(g.Unit, c.Unit);
        EXPECT_EQ(g.Shift, c.Shift);
        EXPECT_EQ(r.YShift(), c.Shift);
        EXPECT_EQ(g.Count, c.Count);
        EXPECT_EQ(labels(r, c.Labels.size()), c.Labels);
    }
}

TEST(LevellingStaff, OwnerAnswersAndFallbacks) {
    TStadiaRod r;
    r.SetDepth(2.0);
    // no callbacks: the stored values, altitude 0, labels as depths from 0 on the surface system
    EXPECT_EQ(labels(r, 3), (QStringList{"0", "1", "2"}));
    EXPECT_EQ(r.Graduation().Count, 2);
    Owner o{taSealevel, 50, 3.0, 200};
    o.Hook(r);
    EXPECT_EQ(r.AltSystem(), taSealevel);
    EXPECT_EQ(r.Depth(), 3.0);
    EXPECT_EQ(r.Scale(), 200);
    EXPECT_EQ(labels(r, 2), (QStringList{"50", "48"}));
    // unhooked: its own system, asked of the owner
    r.SetHooked(false);
    r.SetAltSystem(taBenchmark);
    o.System = taBenchmark;
    EXPECT_EQ(r.AltSystem(), taBenchmark);
    o.System = taSite;
    EXPECT_EQ(r.AltSystem(), taBenchmark);
    EXPECT_EQ(labels(r, 1), (QStringList{"-998"})); // the first 2 m mark at or above -999
    // a depth without end does not hang the graduation: it spans only the mark above the top
    o.Depth = std::numeric_limits<double>::infinity();
    EXPECT_EQ(r.Graduation().Count, 1);
}

TEST(LevellingStaff, ScreenDecimalsAllowATinyFraction) {
    TRodGraduation g;
    g.Unit = 2.0004;
    EXPECT_EQ(g.Decimals(true), 0);
    EXPECT_EQ(g.Decimals(false), 2);
    g.Unit = 2.5;
    EXPECT_EQ(g.Decimals(true), 2);
}

TEST(LevellingStaff, RecordInBothForms) {
    TStadiaRod r;
    r.SetRodType(rtLineal);
    r.SetScaleUnit(0.25);
    r.SetAutoScale(false);
    r.SetHooked(false);
    r.SetAltSystem(taSealevel);
    r.SetXOffSet(-300);
    TMemoryStream m;
    WriteObjectToStream(&r, m);
    m.SetPosition(0);
    std::unique_ptr<TObject> o = ReadObjectFromStream(m);
    auto* l = dynamic_cast<TStadiaRod*>(o.get());
    ASSERT_TRUE(l);
    EXPECT_EQ(m.Position(), m.Size());
    EXPECT_EQ(l->RodType(), rtLineal);
    EXPECT_EQ(l->ScaleUnit(), 0.25);
    EXPECT_TRUE(l->Visible());
    EXPECT_FALSE(l->AutoScale());
    EXPECT_EQ(l->AltSystem(), taSealevel);
    EXPECT_FALSE(l->Hooked());
    EXPECT_EQ(l->XOffSet(), -300);
    EXPECT_FALSE(l->OnGetAltSystem);

    // the staff's part of the record: type, interval, display, auto, system, 16 reserved, hooked
    TMemoryStream own;
    r.Store(own);
    const std::vector<uint8_t>& b = own.Data();
    ASSERT_EQ(b.size(), 16u + 20u + 1u + 8u + 2u + 1u + 16u + 1u);
    EXPECT_EQ(b[36], 1); // rtLineal
    EXPECT_EQ(b[47], 1); // taSealevel
    EXPECT_EQ(b[64], 0); // not hooked

    // before 3.0: only the sea-level flag, and reading it unhooks the staff
    TMemoryStream old;
    {
        TFileFormatGuard guard(2, 0);
        r.Store(old);
        EXPECT_EQ(old.Size(), 16 + 20 + 1 + 8 + 2 + 1);
        EXPECT_EQ(old.Data().back(), 1);
        old.SetPosition(0);
        TStadiaRod back{TBlank{}};
        back.SetHooked(true);
        back.Load(old);
        EXPECT_EQ(back.AltSystem(), taSealevel);
        EXPECT_FALSE(back.Hooked());
    }
    // bytes outside their range are refused
    std::vector<uint8_t> bad = b;
    bad[36] = 2;
    TMemoryStream badType(bad);
    TStadiaRod x{TBlank{}};
    EXPECT_THROW(x.Load(badType), EReadError);
    bad = b;
    bad[47] = 4;
    TMemoryStream badSystem(bad);
    EXPECT_THROW(x.Load(badSystem), EReadError);
}

/// Records lines drawn with LineTo, texts, and polygons.
struct Recorder : test::TRecordingCanvas {
    std::vector<std::vector<TPoint>> Polygons;
    std::vector<TColor> Fills;
    void Polygon(const TPoint* P, size_t N) override {
        Polygons.emplace_back(P, P + N);
        Fills.push_back(FBrush.Color);
    }
};

TEST(LevellingStaff, PaperLayout) {
    TStadiaRod r;
    r.SetXOffSet(-100);
    Owner o{taSurface, 0, 2.5, 100};
    o.Hook(r);
    Recorder c;
    c.Font().Height = 20;
    r.Draw(TPoint{500, 1000}, c);
    // three boxes (0-1, 1-2, 2-3 m), white, black, white, from x 400 to 415
    ASSERT_EQ(c.Polygons.size(), 3u);
    EXPECT_EQ(c.Polygons[0], (std::vector<TPoint>{{400, 1000}, {415, 1000}, {415, 1100}, {400, 1100}}));
    EXPECT_EQ(c.Polygons[2][2], (TPoint{415, 1300}));
    EXPECT_EQ(c.Fills, (std::vector<TColor>{clWhite, clBlack, clWhite}));
    // a tick per mark and the closing line from the right edge
    ASSERT_EQ(c.Lines.size(), 4u);
    EXPECT_EQ(c.Lines[1].From, (TPoint{400, 1100}));
    EXPECT_EQ(c.Lines[1].To, (TPoint{390, 1100}));
    EXPECT_EQ(c.Lines[3].From, (TPoint{415, 1300}));
    EXPECT_EQ(c.Lines[3].To, (TPoint{390, 1300}));
    // labels right-aligned 15 left of the staff, centred on their ticks
    ASSERT_EQ(c.Texts.size(), 4u);
    EXPECT_EQ(c.Texts[3].Text, "3");
    EXPECT_EQ(c.Texts[3].X, 400 - 10 - 15);
    EXPECT_EQ(c.Texts[3].Y, 1300 - 10);

    // mirrored: the staff at +100, ticks and labels to its right
    Recorder m;
    m.Font().Height = 20;
    r.SetRodType(rtLineal);
    r.DrawMirror(TPoint{500, 1000}, m);
    EXPECT_TRUE(m.Polygons.empty());
    ASSERT_EQ(m.Lines.size(), 3u * 2u + 1u);
    EXPECT_EQ(m.Lines[0].From, (TPoint{600, 1000})); // the ruler line
    EXPECT_EQ(m.Lines[0].To, (TPoint{600, 1100}));
    EXPECT_EQ(m.Lines[1].To, (TPoint{610, 1000}));   // the tick of a ruler
    EXPECT_EQ(m.Lines[6].From, (TPoint{600, 1300})); // the closing line
    EXPECT_EQ(m.Lines[6].To, (TPoint{610, 1300}));
    EXPECT_EQ(m.Texts[0].X, 615 + 15);
}

TEST(LevellingStaff, PaperLeavesOutMarksBeyondTheClip) {
    // the clip shows y 1150 to 1160: only the black box from 1 to 2 m reaches it with its label; the
    // closing mark is always drawn
    TStadiaRod r;
    r.SetXOffSet(-100);
    Owner o{taSurface, 0, 2.5, 100};
    o.Hook(r);
    Recorder c;
    c.Font().Height = 20;
    TRegion clip = TRegion::CreateRectRgn(0, 1150, 1000, 1160);
    c.SelectClipRgn(&clip);
    r.Draw(TPoint{500, 1000}, c);
    ASSERT_EQ(c.Polygons.size(), 1u);
    EXPECT_EQ(c.Polygons[0][0], (TPoint{400, 1100}));
    EXPECT_EQ(c.Fills, (std::vector<TColor>{clBlack}));
    ASSERT_EQ(c.Texts.size(), 2u);
    EXPECT_EQ(c.Texts[0].Text, "1");
    EXPECT_EQ(c.Texts[1].Text, "3");
}

TEST(LevellingStaff, PaperPicture) {
    LineWidthSetting width(2);
    QImage img(300, 760, QImage::Format_RGB32);
    img.fill(Qt::white);
    TStadiaRod r, m;
    r.SetXOffSet(-60);
    m.SetXOffSet(-60);
    Owner o{taSealevel, 102.3, 6.2, 100};
    o.Hook(r);
    o.Hook(m);
    m.SetRodType(rtLineal);
    {
        TPainterCanvas c(&img);
        c.Font().Height = -24;
        r.Draw(TPoint{140, 100}, c);
        m.DrawMirror(TPoint{160, 100}, c);
    }
    test::SavePicture(img, "staff_paper");
    // first mark 70 above the column top: a white box from 30 to 130, a black one below
    EXPECT_FALSE(dark(img, 86, 80));
    EXPECT_TRUE(dark(img, 86, 180));
    EXPECT_TRUE(dark(img, 80, 30) || dark(img, 80, 31));     // the first tick
    EXPECT_TRUE(dark(img, 220, 130) || dark(img, 220, 131)); // the mirrored ruler at 160 + 60
    // labels left of the staff, and right of the mirrored one
    EXPECT_GT(test::CountColor(img, qRgb(0, 0, 0), QRect(20, 20, 50, 20)), 5);
    EXPECT_GT(test::CountColor(img, qRgb(0, 0, 0), QRect(235, 20, 50, 20)), 5);
}

TEST(LevellingStaff, ScreenPictureAndHit) {
    QImage img(300, 300, QImage::Format_RGB32);
    img.fill(Qt::white);
    TStadiaRod r;
    r.SetXOffSet(-100);
    Owner o{taSurface, 0, 5.0, 100};
    o.Hook(r);
    TDrawItem* hit = nullptr;
    EXPECT_EQ(r.D2IsHit({120, 50}, {}, hit), cpNone); // not drawn yet
    {
        TDirect2DCanvas c(&img);
        c.BeginDraw();
        c.RenderTarget().SetTransform(TD2DMatrix3x2F::Translation(150, 20));
        c.Font().Height = -12;
        r.Draw(c);
        r.DrawMirror(c);
        c.EndDraw();
    }
    test::SavePicture(img, "staff_screen");
    const float x = 150 + MM10ToDIP(-100), seg = MM10ToDIP(100);
    EXPECT_FALSE(dark(img, int(x + 3), int(20 + seg / 2)));               // white first box
    EXPECT_TRUE(dark(img, int(x + 3), int(20 + 1.5f * seg)));             // black second box
    EXPECT_TRUE(dark(img, int(150 - x + 150 + 3), int(20 + 1.5f * seg))); // the mirrored one
    // the hit shape takes in the labels left of the staff (the mirrored drawing came last and holds
    // the shape in its own frame, so draw the normal staff again)
    {
        TDirect2DCanvas c(&img);
        c.BeginDraw();
        r.Draw(c);
        c.EndDraw();
    }
    EXPECT_EQ(r.D2IsHit({x - 10 - 150, 2 * seg}, TD2DMatrix3x2F::Translation(0, 0), hit), cpInSpecial);
    EXPECT_EQ(hit, &r);
    EXPECT_EQ(r.D2IsHit({x + 40 - 150, 2 * seg}, {}, hit), cpNone);
    r.SetVisible(false);
    EXPECT_EQ(r.D2IsHit({x - 10 - 150, 2 * seg}, {}, hit), cpNone);
    EXPECT_EQ(hit, nullptr);
}

TEST(LevellingStaff, ScreenScrolledFarDownKeepsTheBoxesAndTheShape) {
    // a staff of 100 m from 100 m above sea level, scrolled 2000 DIP down: the boxes in view alternate
    // as from the top, and the hit shape still takes the widest label, "100", at the top
    QImage img(300, 300, QImage::Format_RGB32);
    img.fill(Qt::white);
    TStadiaRod r;
    r.SetXOffSet(-100);
    Owner o{taSealevel, 100.0, 100.0, 100};
    o.Hook(r);
    {
        TDirect2DCanvas c(&img);
        c.BeginDraw();
        c.RenderTarget().SetTransform(TD2DMatrix3x2F::Translation(150, -2000));
        c.Font().Height = -12;
        r.Draw(c);
        c.EndDraw();
    }
    const float x = 150 + MM10ToDIP(-100), seg = MM10ToDIP(100);
    EXPECT_TRUE(dark(img, int(x + 3), int(53.5f * seg - 2000)));  // box 53, black as every odd one
    EXPECT_FALSE(dark(img, int(x + 3), int(54.5f * seg - 2000))); // box 54, white
    TDrawItem* hit = nullptr;
    TDirect2DCanvas measure(&img);
    measure.Font().Height = -12;
    const float widest = measure.TextWidth(QStringLiteral("100")) + 15;
    EXPECT_EQ(r.D2IsHit({x - widest + 2 - 150, 90 * seg}, {}, hit), cpInSpecial);
    EXPECT_EQ(r.D2IsHit({x - widest - 2 - 150, 90 * seg}, {}, hit), cpNone);
}

TEST(LevellingStaff, NoIntervalAndNoScaleStillDraw) {
    // a manual interval of 0 read from a file, a column at scale 0: drawn with 1 m at 1:100
    TStadiaRod r;
    Owner o{taSurface, 0, 2.5, 0};
    o.Hook(r);
    r.SetAutoScale(false);
    r.SetScaleUnit(0);
    Recorder c;
    c.Font().Height = 20;
    r.Draw(TPoint{0, 0}, c);
    EXPECT_EQ(c.Polygons.size(), 3u);
    EXPECT_EQ(c.Texts.size(), 4u);
    EXPECT_EQ(r.DrawRect(), (TRect{0, 0, 15, 300}));
    IAcadApplication app;
    app.AddDocument();
    r.DrawToDWG(TPoint{0, 0}, app, 20);
    EXPECT_GT(app.ActiveDocument().ModelSpace().Count(), 0);
}

TEST(LevellingStaff, HiddenDrawsAndExportsNothing) {
    TStadiaRod r;
    r.SetVisible(false);
    Recorder c;
    r.Draw(TPoint{0, 0}, c);
    r.DrawMirror(TPoint{0, 0}, c);
    EXPECT_TRUE(c.Polygons.empty());
    EXPECT_TRUE(c.Lines.empty());
    EXPECT_TRUE(c.Texts.empty());
    IAcadApplication app;
    app.AddDocument();
    r.DrawToDWG(TPoint{0, 0}, app, 20);
    EXPECT_EQ(app.ActiveDocument().ModelSpace().Count(), 0);
}

TEST(LevellingStaff, CadDrawingReadBack) {
    LineWidthSetting width(2);
    TStadiaRod r;
    r.SetXOffSet(-100);
    Owner o{taSurface, 0, 2.5, 100};
    o.Hook(r);
    IAcadApplication app;
    app.AddDocument();
    r.DrawToDWG(TPoint{500, 200}, app, 20);
    QTemporaryDir dir;
    const QString file = dir.filePath("staff.dxf");
    app.ActiveDocument().SaveAs(file, acSaveTypeDXF);
    const QJsonObject dxf = test::ReadDxfWithEzdxf(file);
    // three boxes (the black one filled), each with its tick and label; no closing mark
    EXPECT_EQ(test::EntityKinds(dxf), "LWPOLYLINE LINE TEXT SOLID LWPOLYLINE LINE TEXT LWPOLYLINE LINE TEXT");
    const QList<QJsonObject> boxes = test::EntitiesOfType(dxf, "LWPOLYLINE");
    ASSERT_EQ(boxes.size(), 3);
    const QJsonArray p = boxes[1]["points"].toArray();
    EXPECT_EQ(test::XY(p[0]), std::make_pair(400.0, -300.0));
    EXPECT_EQ(test::XY(p[2]), std::make_pair(415.0, -400.0));
    EXPECT_EQ(test::FirstOfType(dxf, "SOLID")["true_color"].toInt(), 0);
    const QList<QJsonObject> texts = test::EntitiesOfType(dxf, "TEXT");
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(texts[2]["text"].toString(), "2");
    EXPECT_EQ(texts[2]["style"].toString(), "ProfilFont");
    // one fitted line ending 5 short of the tick, centred on its mark (a CAD text 20 high: a font of 36)
    TStreamFont font;
    font.SetFontHeight(36);
    const auto [tx, ty] = test::XY(texts[2]["align_point"]);
    EXPECT_NEAR(tx + TextBoxWidth(QStringLiteral("2"), font), 385.0, 0.01);
    EXPECT_NEAR(ty, -400.0 + TextBoxLineHeight(font) / 2, 0.01);
    const QList<QJsonObject> ticks = test::EntitiesOfType(dxf, "LINE");
    EXPECT_EQ(test::XY(ticks[0]["start"]), std::make_pair(400.0, -200.0));
    EXPECT_EQ(test::XY(ticks[0]["end"]), std::make_pair(390.0, -200.0));
}

} // namespace
TEST(LevellingStaff, DamagedDepthOrIntervalGivesABoundedGraduation) {
    // a huge depth, or a tiny interval, once counted marks until the count overflowed
    const struct { const char* Name; double Depth; bool Auto; double Interval; } cases[] = {
        {"depth 1e300, automatic", 1e300, true, 1},
        {"depth 3e9 m, 1 m interval at 1:100", 3e9, false, 1},
        {"interval 1e-300", 2.0, false, 1e-300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TStadiaRod r;
        Owner o{taSurface, 0, c.Depth, 100};
        o.Hook(r);
        r.SetAutoScale(c.Auto);
        r.SetScaleUnit(c.Interval);
        const TRodGraduation g = r.Graduation();
        EXPECT_GT(g.Count, 0);
        EXPECT_LE(g.Count, 1 << 16); // 655 m of staff at 10 mm a mark
        Recorder paper;
        r.Draw(TPoint{500, 1000}, paper);
        EXPECT_FALSE(paper.Polygons.empty());
    }
}

} // namespace kv

namespace kv {
namespace {

TEST(LevellingStaff, LabelsKeepApartAndWithinTheSheetsEdge) {
    // a manual interval finer than a label's height labels every n-th mark only; a label that would
    // reach past the sheet's edge is fitted into the room left of the staff
    struct Case {
        double Interval;
        int32_t Scale;
    };
    for (const Case k : {Case{0.1, 100}, Case{0.1, 50}, Case{0.2, 20}, Case{0.5, 100}, Case{1.0, 20}}) {
        SCOPED_TRACE(testing::Message() << k.Interval << " m at 1:" << k.Scale);
        TStadiaRod r;
        r.SetXOffSet(-100);
        r.SetAutoScale(false);
        r.SetScaleUnit(k.Interval);
        Owner o{taSealevel, 1234.56, 4.0, k.Scale};
        o.Hook(r);
        r.SetLabelLeft(-200); // the sheet's edge 100 left of the staff: room for the labels set smaller
        Recorder c;
        c.Font().Height = 30;
        r.Draw(TPoint{500, 1000}, c);
        ASSERT_GE(c.Texts.size(), 2u);
        std::vector<int32_t> ys;
        for (const auto& t : c.Texts) {
            EXPECT_GE(t.X, 500 - 200) << t.Text.toStdString() << " past the sheet's edge";
            ys.push_back(t.Y);
        }
        std::sort(ys.begin(), ys.end());
        for (size_t i = 1; i < ys.size(); ++i)
            EXPECT_GE(ys[i] - ys[i - 1], 30) << "labels at " << ys[i - 1] << " and " << ys[i] << " overprint";
    }
}

TEST(LevellingStaff, ALabelWithoutRoomBesideTheStaffIsLeftOutAndSaid) {
    // the sheet's edge far left of the staff, a little left of it, at it and right of it (a log put past
    // the frame's edge): a label that does not fit whole, even set smaller, is left out, never cut to a
    // lone "…" nor drawn right of its room (over the log's texts there), and the staff's owner learns it
    struct Case {
        int64_t Edge;
        bool Shown;
    };
    for (const Case k : {Case{-400, true}, Case{-140, false}, Case{-100, false}, Case{-20, false}}) {
        SCOPED_TRACE(k.Edge);
        TStadiaRod r;
        r.SetXOffSet(-100);
        r.SetAutoScale(false);
        r.SetScaleUnit(1.0);
        Owner o{taSealevel, 1234.56, 4.0, 100};
        o.Hook(r);
        r.SetLabelLeft(k.Edge);
        Recorder c;
        c.Font().Height = 30;
        TStreamFont font;
        font.Assign(c.Font());
        EXPECT_EQ(StaffLabelsFit(r, k.Edge, INT64_MAX, font), k.Shown);
        r.Draw(TPoint{500, 1000}, c);
        EXPECT_EQ(c.Texts.empty(), !k.Shown);
        for (const auto& t : c.Texts) {
            EXPECT_FALSE(t.Text.contains(QChar(0x2026))) << t.Text.toStdString();
            EXPECT_GE(t.X, 500 + k.Edge) << t.Text.toStdString();
            EXPECT_LT(t.X, 500 - 100) << t.Text.toStdString();
        }
    }
}

} // namespace
} // namespace kv
