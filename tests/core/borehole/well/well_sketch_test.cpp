// The well sketch: one element of every kind on paper, on the screen and in a DXF file read back with
// ezdxf; its record; creating, chaining, deleting and ordering elements.

#include "core/borehole/well_head.h"
#include "core/borehole/well_sketch.h"
#include "core/borehole/well_special.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/object_dumper.h"
#include "core/foundation/object_list.h"
#include "core/foundation/stream_font.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/logsymbols/free_text.h"
#include "core/logsymbols/water_level_symbol.h"
#include "core/settings/settings_variables.h"
#include "platform/cad/cad_application.h"
#include "platform/cad/cad_document.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/painter_canvas.h"
#include "platform/rtl/number_input.h"
#include "platform/rtl/random.h"
#include "platform/rtl/stream.h"
#include "platform/ui/inspector.h"
#include "support/dxf_check.h"
#include "support/test_support.h"
#include "support/text_boxes.h"
#include "support/inspector_edits.h"

#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

using namespace kv;

namespace {

using kv::test::LibraryScope;

template <class T> T* addCasing(TAusbau& S, std::unique_ptr<T> E) {
    T* raw = E.get();
    S.Casings()->Add(E.release());
    return raw;
}

/// A sketch at 1:50 vertical and 1:20 across with one element of every kind.
class WellSketchTest : public ::testing::Test {
protected:
    void SetUp() override {
        keepColor = ColorPrint;
        keepLabels = WellLabels;
        ColorPrint = true;
        WellLabels = true;
        RandSeed(7);
        sketch = std::make_unique<TAusbau>(&mainFont, &profilFont);
        sketch->SetName("GWM 1");
        sketch->SetPosition({100, 100});
        sketch->SetTextWidthRight(450);
        sketch->SetTextDistRight(300);
        sketch->SetHorzScale(20);
        sketch->SetScale(50);
        for (auto [bottom, d] : {std::pair{4.0, 400}, std::pair{9.0, 250}}) {
            auto h = THoleSymbol::CreateWithValues(bottom, 50, 0, 0);
            h->SetDurchmesser(d);
            sketch->Layers()->Add(h.release());
        }
        const std::pair<double, TAusbauSymbol> fills[] = {
            {1.5, asZement},     {2.5, asTon},       {3.0, asGegenfilter}, {6.0, asFilterkies},
            {7.0, asFiltersand}, {8.0, asBohrklein}, {9.0, asNoFilling}};
        for (auto [bottom, kind] : fills) {
            auto f = TFillSymbol::CreateWithValues(bottom, 50, 0, 0);
            f->SetFillType(kind);
            sketch->Fillings()->Add(f.release());
        }
        head = addCasing(*sketch, TWellHead::CreateWithValues(0, 50, 0, 0));
        head->SetDepth(1.5);
        head->SetConeLength(0.4);
        head->SetComment("Brunnenstube");
        auto special = [&](TAusbauSymbol k, double top, double bottom, int32_t d, const char* text) {
            auto s = addCasing(*sketch, TAusbauSpecial::CreateWithValues(bottom, 50, 0, 0));
            s->SetCasingType(k);
            s->SetSndDepth(top);
            s->SetDurchmesser(d);
            s->SetComment(QString::fromUtf8(text));
            return s;
        };
        special(asBeton, 1.5, 1.8, 400, "Betonsockel");
        special(asFiltersand, 3.2, 3.6, 250, "Schüttung Filtersand");
        auto pipe = [&](TAusbauSymbol k, double top, double bottom, int32_t d, int32_t d2, const char* text) {
            auto p = addCasing(*sketch, TCasingSymbol::CreateWithValues(bottom, 50, 0, 0));
            p->SetCasingType(k);
            p->SetSndDepth(top);
            p->SetDurchmesser(d);
            p->SetSndDurchmesser(d2);
            p->SetComment(QString::fromUtf8(text));
            return p;
        };
        pipe(asFullCasing, 1.9, 4.0, 125, 0, "Vollrohr DN 125");
        pipe(asFilterCasing, 4.0, 5.5, 125, 0, "Filterrohr DN 125");
        pipe(asKonus, 5.5, 5.8, 125, 80, "Konus");
        pipe(asHorzFilter, 5.8, 7.0, 80, 0, "Filterrohr horizontal");
        upipe = pipe(asURohr, 2.0, 5.0, 25, 20, "U-Rohr");
        upipe->SetRedBlue(true);
        upipe->SetArrow(arLeftDown);
        upipe->SetCentred(false);
        upipe->SetXOffSet(-120);
        special(asPumpe, 7.2, 7.8, 70, "Pumpe")->SetColor(RGBColor(150, 200, 255));
        special(asKappe, 8.0, 8.2, 125, "Bodenkappe");
        special(asManhole, 8.3, 8.9, 200, "Sumpf")->SetSndDurchmesser(40);
        cap = addCasing(*sketch, TSEBAKappe::CreateWithValues(1.9, 50, 0, 0));
        cap->SetSndDepth(2.2);
        cap->SetComment("SEBA-Kappe");
        sketch->SetShowDepth(true);
        sketch->ResortItems();
        sketch->UpdateItems();
        sketch->BestFit();
    }
    void TearDown() override {
        ColorPrint = keepColor;
        WellLabels = keepLabels;
    }

    /// The sketch drawn into a DXF file, as a strict CAD reader reads that file back.
    QJsonObject sketchInDxf() const {
        IAcadApplication app;
        IAcadDocument* doc = app.AddDocument();
        doc->TextStyles().Add("ProfilFont");
        doc->TextStyles().Add("MainFont");
        sketch->DrawToDWG(nullptr, app);
        QTemporaryDir dir;
        const QString file = dir.filePath("well.dxf");
        doc->SaveAs(file, acSaveTypeDXF);
        return test::ReadDxfWithEzdxf(file);
    }

    /// A page point of the sketch: x off the axis, at a depth (m).
    QPoint at(int32_t X, double Depth) const {
        return QPoint(100 + sketch->Middle() + X, sketch->DepthOrigin() + int(Depth * 200));
    }

    LibraryScope library;
    TStreamFont mainFont, profilFont;
    std::unique_ptr<TAusbau> sketch;
    TWellHead* head = nullptr;
    TCasingSymbol* upipe = nullptr;
    TSEBAKappe* cap = nullptr;
    bool keepColor = false, keepLabels = false;
};

const float PixelsPerDIP = 254.0f / 96.0f; // one pixel per 1/10 mm, as the paper pictures

QImage paperPicture(TAusbau& S) {
    QImage img = test::BlankImage(S.Width() + 200, S.Height() + 200);
    TPainterCanvas c(&img);
    S.Draw(c);
    return img;
}

QImage screenPicture(TAusbau& S) {
    QImage img = test::BlankImage(S.Width() + 200, S.Height() + 200);
    TDirect2DCanvas c(&img, PixelsPerDIP);
    c.BeginDraw();
    D2DCreateBrushes(&c);
    S.Draw(c);
    c.EndDraw();
    return img;
}

bool near(QRgb A, QRgb B) {
    return std::abs(qRed(A) - qRed(B)) < 40 && std::abs(qGreen(A) - qGreen(B)) < 40 &&
           std::abs(qBlue(A) - qBlue(B)) < 40;
}

/// Pixels of roughly that colour in the square of radius R around P.
int around(const QImage& Img, QPoint P, QRgb C, int R = 6) {
    int n = 0;
    for (int y = P.y() - R; y <= P.y() + R; ++y)
        for (int x = P.x() - R; x <= P.x() + R; ++x)
            if (Img.valid(x, y) && near(Img.pixel(x, y), C)) ++n;
    return n;
}

} // namespace

TEST_F(WellSketchTest, OnPaperAndOnScreen) {
    const QImage paper = paperPicture(*sketch);
    const QImage screen = screenPicture(*sketch);
    QImage both = test::BlankImage(paper.width() * 2 + 20, paper.height());
    {
        QPainter p(&both);
        p.drawImage(0, 0, paper);
        p.drawImage(paper.width() + 20, 0, screen);
    }
    test::SavePicture(both, "well_sketch_paper_screen");
    for (const QImage* img : {&paper, &screen}) {
        SCOPED_TRACE(img == &paper ? "paper" : "screen");
        // the head's silver wall beside its chamber, its navy lid, the U-pipe's blue and red legs
        EXPECT_GT(around(*img, at(-235, 1.0), qRgb(192, 192, 192), 4), 10);
        EXPECT_GT(around(*img, at(-30, -0.065), qRgb(0, 0, 128), 6), 3);
        EXPECT_GT(around(*img, at(-76, 2.5), qRgb(0, 0, 255), 3), 10);
        EXPECT_GT(around(*img, at(-44, 2.5), qRgb(255, 0, 0), 3), 10);
        // filter gravel fills the hole beside the filter; outside the narrower section all is white
        const QRgb gravel = SymbolLibrary->GetSymbolColor(501);
        const QRgb g = qRgb(GetRValue(gravel), GetGValue(gravel), GetBValue(gravel));
        EXPECT_GT(around(*img, at(45, 5.0), g, 8), 30);
        EXPECT_EQ(around(*img, at(150, 5.0), qRgb(255, 255, 255), 10), 21 * 21);
        // the pump's light blue body
        EXPECT_GT(around(*img, at(0, 7.5), qRgb(150, 200, 255), 4), 40);
    }
    // paper and screen agree on the dark pixels of the drawing
    auto dark = [](const QImage& I) {
        int n = 0;
        for (int y = 0; y < I.height(); ++y)
            for (int x = 0; x < I.width(); ++x)
                if (qGray(I.pixel(x, y)) < 60) ++n;
        return n;
    };
    const int a = dark(paper), b = dark(screen);
    EXPECT_GT(a, 1000);
    EXPECT_LT(std::abs(a - b), a / 3);
}

TEST_F(WellSketchTest, StoredPlacementsAtTheEndsOfTheRangeDraw) {
    // the sketch's position, its gaps and text widths and the elements' label shifts, sizes and offsets
    // are kept as a damaged file gives them: the sketch draws with them on paper and on the screen
    // without wrapping a coordinate round (the test build aborts on a wrapped sum)
    const int32_t Max = std::numeric_limits<int32_t>::max(), Min = std::numeric_limits<int32_t>::min();
    auto elements = [](TAusbau& S, auto Each) {
        for (TObjectList* l : {static_cast<TObjectList*>(S.Layers()), static_cast<TObjectList*>(S.Fillings()),
                               S.Casings()})
            for (TObject* o : *l)
                if (auto* a = dynamic_cast<TAusbauItem*>(o)) Each(*a);
    };
    struct Case {
        const char* Field;
        std::function<void(TAusbau&, int32_t)> Set;
    };
    const Case cases[] = {
        {"Position.X", [](TAusbau& S, int32_t v) { S.SetPosition({v, 100}); }},
        {"TextDistLeft", [](TAusbau& S, int32_t v) { S.SetTextDistLeft(v); }},
        {"TextDistRight",
         [](TAusbau& S, int32_t v) {
             S.SetTextDistRight(v);
             S.UpdateItems();
         }},
        {"TextWidthRight",
         [](TAusbau& S, int32_t v) {
             S.SetTextWidthRight(v);
             S.UpdateItems();
         }},
        {"LabelShift",
         [&](TAusbau& S, int32_t v) {
             bool left = false;
             elements(S, [&](TAusbauItem& a) {
                 a.SetBeschriftungsPos((left = !left) ? bpUserLeft : bpUserRight);
                 a.SetLabelShift(v);
             });
         }},
        // the elements' sizes and the pipes' offsets beside the axis: the outlines, the cone, the
        // U-pipe's bends, the manhole's walls and the cap saturate; slots, hatch lines and the fills
        // of a hole as wide as the range are laid out only where the picture shows
        {"Durchmesser", [&](TAusbau& S, int32_t v) { elements(S, [&](TAusbauItem& a) { a.SetDurchmesser(v); }); }},
        {"SndDurchmesser",
         [&](TAusbau& S, int32_t v) {
             elements(S, [&](TAusbauItem& a) {
                 if (auto* p = dynamic_cast<TCasingSymbol*>(&a)) p->SetSndDurchmesser(v);
             });
         }},
        {"XOffSet",
         [&](TAusbau& S, int32_t v) {
             elements(S, [&](TAusbauItem& a) {
                 if (auto* p = dynamic_cast<TCasingSymbol*>(&a)) {
                     p->SetCentred(false);
                     p->SetXOffSet(v);
                 }
             });
         }},
    };
    for (const Case& c : cases)
        for (int32_t v : {Max, Min}) {
            SCOPED_TRACE(std::string(c.Field) + " " + std::to_string(v));
            SetUp();
            c.Set(*sketch, v);
            QImage paper = test::BlankImage(400, 400), screen = test::BlankImage(400, 400);
            {
                TPainterCanvas pc(&paper);
                sketch->Draw(pc);
            }
            TDirect2DCanvas sc(&screen, PixelsPerDIP);
            sc.BeginDraw();
            D2DCreateBrushes(&sc);
            sketch->Draw(sc);
            sc.EndDraw();
        }
}

TEST_F(WellSketchTest, TheStaffReachesTheDeepestElement) {
    EXPECT_DOUBLE_EQ(sketch->MessLatte()->Depth(), 9.0); // the last hole section
    // a cap below the hole: the staff reaches it, as the sketch's height does
    auto sump = addCasing(*sketch, TAusbauSpecial::CreateWithValues(10.5, 50, 0, 0));
    sump->SetCasingType(asKappe);
    sump->SetSndDepth(10.3);
    EXPECT_DOUBLE_EQ(sketch->MessLatte()->Depth(), 10.5);
    EXPECT_EQ(sketch->MessLatte()->DrawRect().Bottom, 10.5 * 10000 / 50 + 50);
    EXPECT_EQ(sketch->Height(),
              10.5 * 10000 / 50 + sketch->NameHeight() + sketch->AltitudeHeight() + sketch->BaseHeight());
    // it holds for a sketch read from its record too
    TMemoryStream m;
    WriteObjectToStream(sketch.get(), m);
    m.SetPosition(0);
    auto back = ReadObjectFromStream(m);
    auto* read = dynamic_cast<TAusbau*>(back.get());
    ASSERT_NE(read, nullptr);
    EXPECT_DOUBLE_EQ(read->MessLatte()->Depth(), 10.5);
}

TEST_F(WellSketchTest, IntoDxf) {
    const QJsonObject dxf = sketchInDxf();
    QStringList texts;
    for (const QJsonObject& t : test::EntitiesOfType(dxf, "TEXT"))
        texts << t["plain"].toString();
    EXPECT_FALSE(texts.contains(QString())); // no empty labels
    for (const char* t : {"GWM 1", "Brunnenstube", "Filterrohr horizontal", "Schüttung Filtersand",
                          "Filterkies", "Tonsperre", "Bohrung Ø 400 mm", "300 mm", "Sumpf", "U-Rohr"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(t))) << t;
    EXPECT_FALSE(texts.contains(QStringLiteral("ohne Füllung")));
    // the fills are hatches; the head's outlines and the horizontal filter's slotLines are written
    EXPECT_GT(test::EntitiesOfType(dxf, "HATCH").size(), 5);
    int band = 0;
    for (const QJsonObject& h : test::EntitiesOfType(dxf, "HATCH")) {
        const QJsonArray paths = h["paths"].toArray();
        if (h["true_color"].toInt(-1) == 0xC0C0C0 && !paths.isEmpty() &&
            paths[0].toObject()["points"].toArray().size() >= 12)
            ++band;
    }
    EXPECT_EQ(band, 1) << "the head's wall band";
    int slotLines = 0;
    const int32_t axis = 100 + sketch->Middle();
    for (const QJsonObject& l : test::EntitiesOfType(dxf, "LWPOLYLINE")) {
        const QJsonArray pts = l["points"].toArray();
        if (pts.size() != 2) continue;
        const auto [x0, y0] = test::XY(pts[0]);
        const auto [x1, y1] = test::XY(pts[1]);
        if (y0 == y1 && std::abs(x0 - axis) < 20 && y0 < -(sketch->DepthOrigin() + 5.8 * 200) &&
            y0 > -(sketch->DepthOrigin() + 7.0 * 200))
            ++slotLines;
    }
    EXPECT_GT(slotLines, 10) << "horizontal slotLines of the filter";
}

TEST_F(WellSketchTest, TheCadDepthLabelsTakeTheIndentAsPaperDoes) {
    // "Tiefenangabe einrücken" moves the depth labels right on paper and on the screen; the CAD export
    // moves them as far (the axis far enough right that the labels keep clear of the well either way)
    sketch->SetTextDistRight(1500);
    sketch->UpdateItems();
    auto depthLabelX = [&](int32_t Indent) {
        sketch->SetTextDistLeft(Indent);
        const QJsonObject dxf = sketchInDxf();
        for (const QJsonObject& t : test::EntitiesOfType(dxf, "TEXT"))
            if (t["plain"].toString() == FormatDepthLabel(9.0)) return test::XY(t["insert"]).first;
        ADD_FAILURE() << "no depth label of the foot";
        return 0.0;
    };
    const double plain = depthLabelX(0), indented = depthLabelX(150);
    EXPECT_NEAR(indented - plain, 150.0, 1.0);
}

TEST_F(WellSketchTest, RoundTripsThroughItsRecord) {
    TMemoryStream s;
    WriteObjectToStream(sketch.get(), s);
    s.SetPosition(0);
    auto back = ReadObjectFromStream(s);
    EXPECT_EQ(s.Position(), s.Size());
    auto* b = dynamic_cast<TAusbau*>(back.get());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Layers()->Count(), 2);
    EXPECT_EQ(b->Fillings()->Count(), 7);
    EXPECT_EQ(b->Casings()->Count(), sketch->Casings()->Count());
    EXPECT_EQ(b->HorzScale(), 20);
    EXPECT_TRUE(b->ShowDepth());
    TMemoryStream again;
    WriteObjectToStream(b, again);
    EXPECT_EQ(again.Data(), s.Data());
    // kvfile's dump shows every element
    TObjectDumper dump;
    b->DumpFields(dump);
    EXPECT_TRUE(dump.Text().contains("TWellHead")) << dump.Text().toStdString();
    EXPECT_TRUE(dump.Text().contains("FillType = 13"));
    // the sketch is as high as its deepest element; the cap without dimension does not count
    cap->SetSndDepth(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(sketch->Height(),
              9 * 200 + sketch->NameHeight() + sketch->AltitudeHeight() + sketch->BaseHeight());
}

TEST_F(WellSketchTest, HitTestsFindTheElements) {
    TRect r;
    const QPoint p = at(-44, 3.5);
    EXPECT_EQ(sketch->IsHit(nullptr, {p.x(), p.y()}, r), cpInSpecial);
    EXPECT_EQ(sketch->Current(), upipe);
    (void)screenPicture(*sketch);
    TObject* hit = nullptr;
    const TD2DPoint2F dip{MM10ToDIP(float(p.x())), MM10ToDIP(float(p.y()))};
    EXPECT_EQ(sketch->D2IsHit(dip, {}, hit), cpInSpecial);
    EXPECT_EQ(hit, upipe);
}

namespace {

TFillSymbol* filling(TAusbau& S, int I) {
    return static_cast<TFillSymbol*>(S.Fillings()->Items(I));
}

} // namespace

TEST(WellSketchEditing, CreatingChainingAndDeleting) {
    TStreamFont f1, f2;
    TAusbau s(&f1, &f2);
    s.SetScale(100);
    // without sections every filling has no diameter; fillings chain from the surface down
    EXPECT_EQ(s.AddDrawItem(asTon, 2.0, false), 1);
    EXPECT_EQ(filling(s, 0)->SndDepth(), 0.0);
    EXPECT_EQ(filling(s, 0)->Durchmesser(), 0);
    EXPECT_EQ(s.AddDrawItem(TAusbau::IDtoSymboltype(501), 5.0, false), 1);
    EXPECT_EQ(filling(s, 1)->FillType(), asFilterkies);
    EXPECT_EQ(filling(s, 1)->SndDepth(), 2.0);
    EXPECT_EQ(s.AddDrawItem(asHole, 6.0, false), 1);
    EXPECT_EQ(filling(s, 1)->Durchmesser(), 100);
    EXPECT_TRUE(s.ActivItem()->Marked());
    EXPECT_EQ(s.AddDrawItem(asBeton, 1.0, false), 0); // makes no element
    EXPECT_EQ(s.AddDrawItem(asFullCasing, 1.0, false), 1);
    EXPECT_EQ(s.AddDrawItem(asWellHead, 4.0, false), 1);
    EXPECT_EQ(s.AddDrawItem(asSEBA, 0.5, false), 1);
    ASSERT_EQ(s.Casings()->Count(), 3);
    EXPECT_EQ(s.Casings()->ItemAs<TWellHead>(1)->Depth(), 2.0);

    // drawing order: the last one cannot move forward
    s.ActivateObject(s.Casings()->Items(2));
    EXPECT_TRUE(s.EnableDrawOrder());
    EXPECT_TRUE(s.SetDrawOrder(doForeward));
    EXPECT_NE(s.Casings()->ItemAs<TSEBAKappe>(2), nullptr);
    EXPECT_TRUE(s.SetDrawOrder(doBackground));
    EXPECT_NE(s.Casings()->ItemAs<TSEBAKappe>(0), nullptr);

    // deleting the last of a list makes its first active; deleting the only one leaves nothing
    s.ActivateObject(s.Fillings()->Items(1));
    EXPECT_EQ(s.DeleteMarkedItem(), rsSymbol);
    EXPECT_EQ(s.ActivItem(), s.Fillings()->Items(0));
    EXPECT_EQ(s.DeleteMarkedItem(), rsSymbol);
    EXPECT_EQ(s.ActivItem(), nullptr);
    EXPECT_EQ(s.Fillings()->Count(), 0);
    s.RestoreItem();
    ASSERT_EQ(s.Fillings()->Count(), 1);
    EXPECT_EQ(filling(s, 0)->FillType(), asTon);
    // the staff is never deleted
    s.ActivateObject(s.MessLatte());
    EXPECT_EQ(s.DeleteMarkedItem(), rsNone);
}

TEST(WellSketchEditing, InspectorPanel) {
    TStreamFont f1, f2;
    TAusbau s(&f1, &f2);
    TInspectorBar bar(3, 10);
    s.SetupPanel(&bar, true);
    EXPECT_EQ(bar.Panel(0)->Caption, "Ausbauskizze");
    EXPECT_EQ(bar.Panel(0)->Item(1)->TextValue, "10");
    EXPECT_TRUE(bar.Panel(0)->Item(2)->BoolValue);
    EXPECT_EQ(bar.Panel(1)->Item(3)->TextValue, "20");
    EXPECT_EQ(bar.Panel(1)->Item(6)->PropertyType, ptButton);
    EXPECT_FALSE(bar.Panel(1)->Item(8)->Visible);
    EXPECT_FALSE(bar.Panel(2)->Visible);
    s.AddDrawItem(asFullCasing, 2.0, false);
    bar.Panel(0)->Item(1)->TextValue = "25";
    bar.Panel(1)->Item(2)->TextValue = "40";
    bar.Panel(1)->Item(4)->BoolValue = true;
    test::MarkAllEdited(bar);
    s.ReadPanel(&bar);
    EXPECT_EQ(s.HorzScale(), 25);
    EXPECT_EQ(s.TextWidthRight(), 400);
    EXPECT_TRUE(s.ShowDepth());
    auto* pipe = s.Casings()->ItemAs<TCasingSymbol>(0);
    EXPECT_EQ(pipe->HorzScale(), 25); // the items follow
    EXPECT_EQ(pipe->TextExt(), 400);
}

TEST(WellSketchEditing, OtherItemsAmongTheElements) {
    TStreamFont f1, f2;
    TAusbau s(&f1, &f2);
    auto* w = new TWaterlevelSymbol();
    auto* t = new TFreeText();
    s.InsertSpecialItem(w);
    s.InsertSpecialItem(t);
    EXPECT_EQ(s.ActivItem(), t);
    EXPECT_TRUE(t->Marked());
    EXPECT_FALSE(w->Marked());
    EXPECT_EQ(w->TextDist(), 20);
    EXPECT_EQ(w->TextExt(), 155);
    ASSERT_TRUE(t->OnGetStandardFont());
    EXPECT_EQ(t->OnGetStandardFont()(), &f2);
    EXPECT_EQ(s.Casings()->Count(), 2);
}

TEST_F(WellSketchTest, AWallThickerThanItsChamberIsKeptAndDrawnWithinIt) {
    // the chamber spans 1.5 m at 1:50 (300 units high): a wall of 60 mm would turn its inner outline
    // inside out and draw a band above the chamber. The drawing holds it within the chamber; the stored
    // value, which another scale draws whole, reads back as it was written, without a note
    head->SetCementTickness(600);
    ASSERT_LT(head->DrawnWall(), 600);
    ASSERT_GT(head->DrawnWall(), 0);
    TMemoryStream s;
    WriteObjectToStream(sketch.get(), s);
    s.SetPosition(0);
    TakeHeldNotes();
    auto back = ReadObjectFromStream(s);
    EXPECT_TRUE(TakeHeldNotes().isEmpty());
    auto* b = dynamic_cast<TAusbau*>(back.get());
    ASSERT_NE(b, nullptr);
    TWellHead* h = nullptr;
    for (TObject* o : *b->Casings())
        if (auto* w = dynamic_cast<TWellHead*>(o)) h = w;
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->CementTickness(), 600);
    // the outline stays the right way out: the inner one inside the chamber, its corners in order
    const TRect r = h->DrawRect();
    const TWellHead::TOutline o = h->Outline();
    for (const TPoint& p : o.Inner) {
        EXPECT_TRUE(p.X > r.Left && p.X < r.Right) << p.X;
        EXPECT_TRUE(p.Y > r.Top && p.Y < r.Bottom) << p.Y;
    }
    EXPECT_LT(o.InnerTopLeft.X, o.InnerTopRight.X);
    // saved again, the same bytes
    TMemoryStream again;
    WriteObjectToStream(b, again);
    EXPECT_EQ(again.Data(), s.Data());

    // the inspector takes what it shows, and refuses beyond the wall's own bound
    TInspectorBar bar(3, 12);
    h->SetupPanel(&bar);
    TInspectorItem* item = bar.Panel(1)->Item(7);
    EXPECT_EQ(item->TextValue, QStringLiteral("60"));
    QString why;
    EXPECT_TRUE(item->CheckText(QStringLiteral("60"), &why)) << why.toStdString();
    EXPECT_FALSE(item->CheckText(QStringLiteral("-1"), &why));
    item->TextValue = QStringLiteral("45");
    item->Edited = true;
    h->ReadPanel(&bar);
    EXPECT_EQ(h->CementTickness(), 450);
}

TEST(WellSketchScales, AWellHeadSavedAtOneToFiveHundredReadsBackUnchanged) {
    // a new well head at 1:500: its wall of 3 mm is wider than half the chamber drawn there
    // (its 2 m are 40 units high there)
    TStreamFont f1, f2;
    TAusbau sketch(&f1, &f2);
    sketch.SetHorzScale(20);
    sketch.SetScale(500);
    TWellHead* head = addCasing(sketch, TWellHead::CreateWithValues(0, 500, 0, 0));
    ASSERT_EQ(head->CementTickness(), 30);
    ASSERT_LT(head->DrawnWall(), 30);
    TMemoryStream s;
    WriteObjectToStream(&sketch, s);
    s.SetPosition(0);
    TakeHeldNotes();
    auto back = ReadObjectFromStream(s);
    EXPECT_TRUE(TakeHeldNotes().isEmpty());
    TMemoryStream again;
    WriteObjectToStream(back.get(), again);
    EXPECT_EQ(again.Data(), s.Data());
}

TEST(WellSketchLabels, AChamberOfItsDefaultSizeHidesNoLabel) {
    // the chamber's default 1000 mm at 1:10 is as wide as the sketch's label room reaches: every label
    // beside the chamber stands beyond it, on paper and on the screen, none under the chamber drawn over
    // it; those below it stand beyond the well there
    LibraryScope library;
    const bool keepLabels = WellLabels;
    WellLabels = true;
    TStreamFont mainFont, profilFont;
    TAusbau sketch(&mainFont, &profilFont);
    sketch.SetScale(50);
    auto hole = THoleSymbol::CreateWithValues(6.0, 50, 0, 0);
    hole->SetDurchmesser(178);
    sketch.Layers()->Add(hole.release());
    for (auto [bottom, kind] : {std::pair{1.0, asTon}, std::pair{6.0, asFilterkies}}) {
        auto f = TFillSymbol::CreateWithValues(bottom, 50, 0, 0);
        f->SetFillType(kind);
        f->SetComment(QStringLiteral("Schüttung"));
        sketch.Fillings()->Add(f.release());
    }
    auto pipe = TCasingSymbol::CreateWithValues(3.0, 50, 0, 0);
    pipe->SetCasingType(asFullCasing);
    pipe->SetDurchmesser(125);
    pipe->SetComment(QStringLiteral("Vollrohr DN 125"));
    sketch.Casings()->Add(pipe.release());
    TWellHead* head = addCasing(sketch, TWellHead::CreateWithValues(0, 50, 0, 0));
    head->SetComment(QStringLiteral("Brunnenstube"));
    sketch.ResortItems();
    sketch.UpdateItems();
    sketch.UpdateFillings();
    for (const bool screen : {false, true}) {
        SCOPED_TRACE(screen ? "screen" : "paper");
        if (screen)
            screenPicture(sketch);
        else
            paperPicture(sketch);
        int labels = 0;
        for (TObjectList* list : {static_cast<TObjectList*>(sketch.Layers()),
                                  static_cast<TObjectList*>(sketch.Fillings()), sketch.Casings()})
            for (TObject* o : *list) {
                auto* e = dynamic_cast<TAusbauItem*>(o);
                if (!e || e->Caption().isEmpty()) continue;
                ++labels;
                const TRect r = e->GetBeschriftungsRect();
                // the text stands on the label line, a line of text high
                const bool besideHead = r.Bottom + 1 >= head->DrawRect().Top && r.Bottom - 60 <= head->DrawRect().Bottom;
                const TRect widest = besideHead ? head->DrawRect() : sketch.Layers()->ItemAs<TAusbauItem>(0)->DrawRect();
                if (IsLeftPosition(e->BeschriftungsPos()))
                    EXPECT_LE(r.Right, widest.Left) << e->Caption().toStdString();
                else
                    EXPECT_GE(r.Left, widest.Right) << e->Caption().toStdString();
                EXPECT_GE(r.Width(), sketch.TextWidthRight()) << e->Caption().toStdString();
            }
        EXPECT_GE(labels, 4);
    }
    WellLabels = keepLabels;
}
