// The page base (free items in draw order, one-step undo, hit tests), placed items and the drawing
// sheet: records, placing and removing, grid snapping, hit order on paper and screen, and a sheet with
// lines, polygons and a placed section drawn on paper and on the screen.

#include "../../column/column_fixture.h"
#include "core/column/abstract_column.h"
#include "core/column/layer.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/file_format.h"
#include "core/foundation/object_dumper.h"
#include "core/foundation/object_list.h"
#include "core/logsymbols/free_text.h"
#include "core/logsymbols/ole_item.h"
#include "platform/clipboard/clipboard.h"
#include "core/project/drawing_sheet.h"
#include "core/project/placed_items.h"
#include "core/project/polylines.h"
#include "core/settings/settings_variables.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/painter_canvas.h"
#include "platform/rtl/arith.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/inspector.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

/// A page standing in for a cross-section: a framed box of 200 x 100 at its position.
class TTestSection : public TBaseDrawing {
    KV_CLASS(TTestSection)
public:
    TTestSection() = default;
    void RemoveProfilOrCS(TObject*, TObjectList*) override {}
    void Draw(TCanvas& C) override {
        C.Pen().Color = clGreen;
        C.Pen().Width = 3;
        C.Brush().Style = bsClear;
        C.Rectangle(XPos(), YPos(), XPos() + 200, YPos() + 100);
        ++Drawn;
    }
    void Draw(TDirect2DCanvas& C) override {
        C.Pen().Color = clGreen;
        C.Pen().Width = 2;
        C.Brush().Style = bsClear;
        C.Rectangle(RectMM10ToDIP(TRect{XPos(), YPos(), XPos() + 200, YPos() + 100}));
        ++Drawn;
    }
    void DrawToMeta(TCanvas& C) override { Draw(C); }
    void GetRectCurItem(TRect& R) override { R = TRect{XPos(), YPos(), XPos() + 200, YPos() + 100}; }
    int Drawn = 0;
};

/// A section whose drawing reaches 20 mm right of its frame (as a column's sign labels may).
class TLabelledSection : public TTestSection {
public:
    void Draw(TCanvas& C) override {
        TTestSection::Draw(C);
        C.MoveTo(XPos() + 200, YPos() + 50);
        C.LineTo(XPos() + 400, YPos() + 50);
    }
};

TPolyLine* newLine(std::initializer_list<TPoint> Points, TColor C = clBlack) {
    auto* l = new TPolyLine;
    l->SetColor(C);
    for (TPoint p : Points)
        l->AddPoint(p);
    return l;
}

class SheetTest : public ::testing::Test {
protected:
    SheetTest() {
        ResetSettingsVariables();
        sections.Add(&s0);
        sections.Add(&s1);
    }
    ~SheetTest() override { sections.Clear(); }
    TTestSection s0, s1;
    TObjectList sections{false, 0};
};

TEST_F(SheetTest, NewSheet) {
    TDrawing d;
    EXPECT_EQ(d.Name(), "Neue Zeichung");
    EXPECT_TRUE(d.UseGrid());
    EXPECT_EQ(d.GridWidth(), 100);
    EXPECT_TRUE(d.NoScaleBar());
    EXPECT_TRUE(d.DestroyObjects);
    EXPECT_EQ(d.XPos(), LeftPos);
    EXPECT_EQ(d.YPos(), TopPos);
    EXPECT_EQ(d.RestoreState(), rsNone);
    EXPECT_EQ(d.CurClassName(), "TDrawing");
}

TEST_F(SheetTest, OneStepUndoAndDrawOrder) {
    TDrawing d;
    TPolyLine* a = newLine({{0, 0}, {100, 0}});
    TPolyLine* b = newLine({{0, 50}, {100, 50}});
    TPolyLine* c = newLine({{0, 90}, {100, 90}});
    for (TPolyLine* l : {a, b, c})
        d.PasteItem(l);
    EXPECT_EQ(d.CurItem, c);
    EXPECT_TRUE(c->Marked());
    EXPECT_FALSE(b->Marked());

    // draw order: forward on the last changes nothing but succeeds
    EXPECT_TRUE(d.SetDrawOrder(doForeward));
    EXPECT_EQ(d.DrawItems().IndexOf(c), 2);
    EXPECT_TRUE(d.SetDrawOrder(doBackground));
    EXPECT_EQ(d.DrawItems().IndexOf(c), 0);
    EXPECT_TRUE(d.SetDrawOrder(doForeward));
    EXPECT_EQ(d.DrawItems().IndexOf(c), 1);
    EXPECT_TRUE(d.SetDrawOrder(doForeground));
    EXPECT_EQ(d.DrawItems().IndexOf(c), 2);
    EXPECT_TRUE(d.SetDrawOrder(doBackward));
    EXPECT_EQ(d.DrawItems().IndexOf(c), 1);

    // two deletions: the first kept item is freed (the leak checker watches), only the second returns
    d.ActivateObject(a);
    EXPECT_EQ(d.DeleteCurItem(), rsSymbol);
    d.ActivateObject(b);
    EXPECT_EQ(d.DeleteCurItem(), rsSymbol);
    EXPECT_EQ(d.OldItem(), b);
    EXPECT_EQ(d.DrawItems().Count(), 1);
    d.RestoreItem();
    EXPECT_EQ(d.RestoreState(), rsNone);
    EXPECT_EQ(d.DrawItems().Count(), 2);
    EXPECT_EQ(d.DrawItems().Last(), b);
    EXPECT_EQ(d.CurItem, b);
    EXPECT_EQ(d.OldItem(), nullptr);

    d.CurItem = nullptr;
    EXPECT_EQ(d.DeleteCurItem(), rsNone);
    EXPECT_FALSE(d.SetDrawOrder(doForeground));

    // a deleted item still kept when the page goes is freed with it
    d.ActivateObject(c);
    d.DeleteCurItem();
}

TEST_F(SheetTest, PasteActivateAndPosition) {
    TDrawing d;
    TPolyLine* a = newLine({{0, 0}, {100, 0}});
    d.PasteItem(a);
    auto layer = std::make_unique<TLayer>();
    d.PasteItem(layer.get()); // not a free item: nothing happens
    d.PasteItem(nullptr);
    EXPECT_EQ(d.DrawItems().Count(), 1);
    EXPECT_EQ(d.CurItem, a);
    EXPECT_EQ(d.CurClassName(), "TPolyLine");

    EXPECT_FALSE(d.ActivateObject(a));
    EXPECT_TRUE(d.ActivateObject(nullptr));
    EXPECT_FALSE(a->Marked());
    EXPECT_FALSE(d.ActivateObject(nullptr));

    // without a current item the content moves; the grid snaps (149 -> 100, 151 -> 200)
    d.SetCurItemPos(TRect{149, 151, 300, 300});
    EXPECT_EQ(d.XPos(), 100);
    EXPECT_EQ(d.YPos(), 200);
    d.ActivateObject(a);
    d.SetCurItemPos(TRect{251, 349, 0, 0});
    EXPECT_EQ(a->DrawRect().Left, 300);
    EXPECT_EQ(a->DrawRect().Top, 300);
    d.SetUseGrid(false);
    d.SetCurItemPos(TRect{251, 349, 0, 0});
    EXPECT_EQ(a->DrawRect().Left, 251);
    d.SetUseGrid(true);
    d.SetGridWidth(0); // a damaged grid does not snap
    d.SetCurItemPos(TRect{17, 23, 0, 0});
    EXPECT_EQ(a->DrawRect().Left, 17);

    // a free text with the page's standard font, not made current; other kinds give none
    TStreamFont standard;
    d.SetOnGetStandardFont([&standard] { return &standard; });
    auto* t = dynamic_cast<TFreeText*>(d.AddSymbol(ssFreeText));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(d.DrawItems().Last(), t);
    EXPECT_EQ(d.CurItem, a);
    ASSERT_TRUE(t->OnGetStandardFont());
    EXPECT_EQ(t->OnGetStandardFont()(), &standard);
    EXPECT_EQ(d.AddSymbol(ssWaterlevel), nullptr);
    EXPECT_EQ(d.EditItem(), 2); // a line has no editor here
    // embedded objects: with nothing on the clipboard to embed nothing is left behind
    SetClipboardBackend(NewMemoryClipboard());
    EXPECT_EQ(d.PasteOleItem(false), 2);
    SetClipboardBackend(nullptr);
    EXPECT_EQ(d.DrawItems().Count(), 2);
    auto* ole = new TOLEItem;
    d.PasteItem(ole);
    EXPECT_EQ(d.CurItem, ole);
    d.RefreshOLEItems();

    TInspectorBar bar(2, 5);
    d.SetupPanel(&bar);
    EXPECT_FALSE(bar.Panel(0)->Visible);
}

TEST_F(SheetTest, PlacingAndRemoving) {
    TDrawing d;
    d.InitalizeItems(nullptr, &sections);
    d.PageSetup()->SetMarginLeft(20);
    d.PageSetup()->SetMarginTop(15);
    d.AddItem(&s0, false);
    d.AddItem(&s0, false);
    d.AddItem(&s1, true);
    ASSERT_EQ(d.Count(), 2);
    // at the sheet's first place (300, 500) with all it draws: its frame's 3 wide stroke reaches 2 out
    EXPECT_EQ(d.PlacedItem(0)->Position(), (TPoint{302, 502}));
    EXPECT_EQ(d.PlacedItem(0)->ClassName(), "TCrossSectionItem");
    EXPECT_EQ(d.FindItem(&s1, false), 1);
    EXPECT_EQ(d.FindItem(d.PlacedItem(0), false), 0);
    EXPECT_EQ(d.PlacedItem(0)->DrawRect(), (TRect{302, 502, 502, 602}));
    s0.SetName("Schnitt A");
    EXPECT_EQ(d.PlacedItem(0)->ListName(), "Schnitt A");

    // a borehole is placed as its log item
    TStreamFont f1, f2;
    TAbstractProfil b(&f1, &f2);
    d.AddItem(&b, false);
    ASSERT_EQ(d.Count(), 3);
    EXPECT_EQ(d.PlacedItem(2)->ClassName(), "TProfilItem");
    d.RemoveItem(&b, false);
    EXPECT_EQ(d.Count(), 2);

    // undo of a deleted placed item, then the project deletes its section
    d.ActivateObject(d.PlacedItem(0));
    EXPECT_EQ(d.DeleteCurItem(), rsSymbol);
    EXPECT_EQ(d.Count(), 1);
    d.RestoreItem();
    EXPECT_EQ(d.Count(), 2);
    EXPECT_EQ(d.FindItem(&s0, false), 1);
    d.ActivateObject(d.PlacedItem(1));
    d.DeleteCurItem();
    d.RemoveProfilOrCS(&s0, &sections);
    EXPECT_EQ(d.OldItem(), nullptr);
    EXPECT_EQ(d.RestoreState(), rsNone);
    d.RemoveItem(&s1, false);
    EXPECT_EQ(d.Count(), 0);

    // placed items answer with their section's name, or the missing-object text
    TKVItem lost;
    EXPECT_EQ(lost.ListName(), "Zuordnung zur Bohrung fehlt");
    test::TMessageCapture cap;
    EXPECT_EQ(lost.Edit(), 2);
}

TEST_F(SheetTest, NewItemsKeepClearOfWhatTheOthersDraw) {
    // The first section draws past its frame: the second is placed beside what it draws, not beside its
    // frame; an item stored outside the frame stays where it is.
    TLabelledSection wide;
    TObjectList list{false, 0};
    list.Add(&wide);
    list.Add(&s1);
    TDrawing d;
    d.InitalizeItems(nullptr, &list);
    d.AddItem(&wide, false);
    d.AddItem(&s1, false);
    ASSERT_EQ(d.Count(), 2);
    const TRect first = d.PlacedItem(0)->DrawRect(), second = d.PlacedItem(1)->DrawRect();
    EXPECT_EQ(second.Top, first.Top) << "beside it";
    EXPECT_GE(second.Left, first.Left + 400) << "clear of its drawing";
    d.PlacedItem(0)->SetPosition({-5000, 100});
    d.RemoveItem(&s1, false);
    d.AddItem(&s1, false);
    EXPECT_EQ(d.PlacedItem(0)->Position(), (TPoint{-5000, 100}));
    list.Clear();
}

TEST_F(SheetTest, HitOrderOnPaperAndScreen) {
    TDrawing d;
    d.InitalizeItems(nullptr, &sections);
    d.AddItem(&s0, false);
    d.PlacedItem(0)->SetPosition({0, 0});
    auto* t = static_cast<TFreeText*>(d.AddSymbol(ssFreeText)); // 0,0 - 100,50 over the section
    t->SetDrawRect(TRect{0, 0, 100, 50});
    t->SetHeight(50);
    TRect r;
    // paper: the free text first
    EXPECT_EQ(d.IsHit(nullptr, {50, 20}, r), cpInSpecial);
    EXPECT_EQ(d.CurItem, t);
    EXPECT_EQ(r, (TRect{0, 0, 0, 0}));
    EXPECT_EQ(d.IsHit(nullptr, {150, 80}, r), cpInSpecial);
    EXPECT_EQ(d.CurItem, d.PlacedItem(0));
    EXPECT_EQ(r, t->DrawRect());
    EXPECT_EQ(d.IsHit(nullptr, {900, 900}, r), cpNone);
    EXPECT_EQ(d.CurItem, nullptr);

    // screen: the free text too, drawn over the section; beside it the section
    QImage img = test::BlankImage(200, 100);
    {
        TDirect2DCanvas c(&img);
        c.BeginDraw();
        d.Draw(c);
        c.EndDraw();
    }
    TObject* hit = nullptr;
    EXPECT_EQ(d.D2IsHit(PointMM10ToDIP({50, 20}), {}, hit), cpInSpecial);
    EXPECT_EQ(hit, t);
    EXPECT_EQ(d.D2IsHit(PointMM10ToDIP({150, 80}), {}, hit), cpInSpecial);
    EXPECT_EQ(hit, d.PlacedItem(0));
    EXPECT_EQ(d.D2IsHit(PointMM10ToDIP({900, 900}), {}, hit), cpNone);
    EXPECT_EQ(hit, nullptr);
}

TEST_F(SheetTest, SheetRecord) {
    TDrawing d;
    d.SetUseGrid(false);
    d.SetNoScaleBar(false);
    d.SetGridWidth(250);
    d.SetXPos(123);
    d.SetYPos(-45);
    d.SetName("Blatt 1");
    d.SetAnlage("Anlage 3.1");
    d.PageSetup()->SetPaperSize(pdDINA3);
    d.PageSetup()->SetOrientation(poLandscape);
    d.PasteItem(newLine({{1, 2}, {3, 4}}));
    auto* soil = new TSoilPolygon;
    soil->AddPoint({0, 0});
    d.PasteItem(soil);
    d.PasteItem(new TRealPolyLine);
    d.InitalizeItems(nullptr, &sections);
    d.AddItem(&s1, false);
    d.PlacedItem(0)->SetPosition({700, 800});

    TMemoryStream s;
    WriteObjectToStream(&d, s);
    s.SetPosition(0);
    auto back = ReadObjectAs<TDrawing>(s);
    EXPECT_EQ(s.Position(), s.Size());
    EXPECT_FALSE(back->UseGrid());
    EXPECT_FALSE(back->NoScaleBar());
    EXPECT_EQ(back->GridWidth(), 250);
    EXPECT_EQ(back->XPos(), 123);
    EXPECT_EQ(back->YPos(), -45);
    EXPECT_EQ(back->Name(), "Blatt 1");
    EXPECT_EQ(back->Anlage(), "Anlage 3.1");
    EXPECT_EQ(back->PageSetup()->PaperSize(), pdDINA3);
    EXPECT_EQ(back->PageSetup()->Orientation(), poLandscape);
    ASSERT_EQ(back->DrawItems().Count(), 3);
    EXPECT_EQ(back->DrawItems().Items(1)->ClassName(), "TSoilPolygon");
    EXPECT_EQ(back->DrawItems().Items(2)->ClassName(), "TRealPolyLine");
    ASSERT_EQ(back->Count(), 1);
    EXPECT_TRUE(back->DestroyObjects);
    TKVItem* item = back->PlacedItem(0);
    EXPECT_EQ(item->IndexNo(), 1);
    EXPECT_EQ(item->Position(), (TPoint{700, 800}));
    EXPECT_EQ(item->ItemToDisplay(), nullptr);
    back->InitalizeItems(nullptr, &sections);
    EXPECT_EQ(item->ItemToDisplay(), &s1);

    // an index beyond the list keeps no object
    TObjectList one{false, 0};
    one.Add(&s0);
    back->InitalizeItems(nullptr, &one);
    EXPECT_EQ(item->ItemToDisplay(), &s1); // unchanged: nothing at index 1
    one.Clear();

    // the base placed item keeps its record too
    TKVItem k;
    k.SetNoScaleBar(true);
    k.SetPosition({-5, 6});
    TMemoryStream ks;
    WriteObjectToStream(&k, ks);
    ks.SetPosition(0);
    auto k2 = ReadObjectAs<TKVItem>(ks);
    EXPECT_TRUE(k2->NoScaleBar());
    EXPECT_EQ(k2->Position(), (TPoint{-5, 6}));
    EXPECT_EQ(k2->IndexNo(), -1);
}

// A sheet of file version 6.0: 8-bit strings; one placed section.
TEST_F(SheetTest, SheetOfVersion60) {
    TFileFormatGuard guard(6, 0);
    TMemoryStream s = test::HexStream(
        "08 54 44 72 61 77 69 6e 67"                            // "TDrawing"
        "01  64 00 00 00  00  f4 01 00 00  f4 01 00 00"         // grid on, 10 mm, staffs shown, 500, 500
        "02 00 00 00 5a 31  00 00 00 00"                        // name "Z1", no appendix label
        "14 00 00 00 14 00 00 00 14 00 00 00 14 00 00 00"       // page setup: margins 20
        "d2 00 00 00 29 01 00 00 01 00 00 00 03 00 00 00"       // 210 x 297, landscape, DIN A3
        "01 00 00 00 00"                                        // no free items
        "01 01 00 00 00"                                        // one placed item
        "11 54 43 72 6f 73 73 53 65 63 74 69 6f 6e 49 74 65 6d" // "TCrossSectionItem"
        "00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 00"      // depths
        "00  64 00 00 00  c8 00 00 00  00 00 00 00");           // staff shown, (100, 200), index 0
    auto d = ReadObjectAs<TDrawing>(s);
    EXPECT_EQ(s.Position(), s.Size());
    EXPECT_TRUE(d->UseGrid());
    EXPECT_FALSE(d->NoScaleBar());
    EXPECT_EQ(d->Name(), "Z1");
    EXPECT_EQ(d->PageSetup()->PaperSize(), pdDINA3);
    EXPECT_EQ(d->PageSetup()->Orientation(), poLandscape);
    ASSERT_EQ(d->Count(), 1);
    d->InitalizeItems(nullptr, &sections);
    EXPECT_EQ(d->PlacedItem(0)->ItemToDisplay(), &s0);
    EXPECT_EQ(d->PlacedItem(0)->Position(), (TPoint{100, 200}));

    TObjectDumper dump;
    d->DumpFields(dump);
    EXPECT_TRUE(dump.Lines().contains("GridWidth = 100"));
    EXPECT_TRUE(dump.Text().contains("TCrossSectionItem"));
}

TEST_F(SheetTest, DamagedSheetFails) {
    TDrawing d;
    d.PasteItem(newLine({{1, 2}, {3, 4}}));
    TMemoryStream s;
    d.WriteData(s);
    // make the placed-item list hold a point: count 1 and a "TPLPoint" record
    TMemoryStream bad;
    s.SetPosition(0);
    bad.CopyFrom(s, s.Size());
    bad.SetSize(bad.Size() - 4);
    bad.SetPosition(bad.Size());
    bad.WriteInt32(1);
    bad.WriteByte(8);
    bad.Write("TPLPoint", 8);
    bad.WriteInt32(1);
    bad.WriteInt32(2);
    bad.SetPosition(0);
    TDrawing r{TBlank{}};
    EXPECT_THROW(r.ReadData(bad), EReadError);
    // cut short inside the free items
    TMemoryStream cut;
    s.SetPosition(0);
    cut.CopyFrom(s, s.Size() - 12);
    cut.SetPosition(0);
    TDrawing r2{TBlank{}};
    EXPECT_ANY_THROW(r2.ReadData(cut));
}

class SheetPictureTest : public test::ColumnTest {
protected:
    void SetUp() override {
        ColumnTest::SetUp();
        sections.Add(&section);
        section.SetXPos(0);
        section.SetYPos(0);
    }
    void TearDown() override {
        sections.Clear();
        ColumnTest::TearDown();
    }
    /// A sheet with a red dashed polyline, a blue triangle, a strata line and a sand body in section
    /// metres (1 m = 100 units, origin at (800, 500)), and a placed section.
    void build(TDrawing& d) {
        d.PasteItem(newLine({{100, 100}, {400, 250}, {600, 100}}, clRed));
        static_cast<TPolyLine*>(d.CurItem)->SetStyle(psDash);
        static_cast<TPolyLine*>(d.CurItem)->SetLineWidth(4);
        auto* tri = new TPolygon;
        tri->SetColor(clBlue);
        tri->SetLineWidth(3);
        for (TPoint p : {TPoint{100, 400}, TPoint{400, 400}, TPoint{250, 650}})
            tri->AddPoint(p);
        d.PasteItem(tri);

        auto conv = [](double X, double Z) { return TPoint{800 + Round32(X * 100), 500 - Round32(Z * 100)}; };
        auto* soil = new TSoilPolygon;
        soil->OnConvertReal = conv;
        soil->SetColor(clBlack);
        for (TPoint p : {TPoint{0, 0}, TPoint{4, 0}, TPoint{4, -2}, TPoint{0, -2}}) {
            soil->AddPoint({0, 0});
            soil->Point(soil->PointCount() - 1)->SetX(p.X);
            soil->Point(soil->PointCount() - 1)->SetZ(p.Y);
        }
        soil->SetPattern(
            {TPaintInfo{poFull, 1}, TPaintInfo{poFull, -1}, TPaintInfo{poFull, -1}, TPaintInfo{poFull, -1}});
        d.PasteItem(soil);

        auto* strata = new TRealPolyLine;
        strata->OnConvertReal = conv;
        strata->SetColor(RGBColor(160, 0, 160));
        strata->SetLineWidth(4);
        for (double x : {0.0, 2.0, 4.0}) {
            strata->AddPoint({0, 0});
            strata->Point(strata->PointCount() - 1)->SetX(x);
            strata->Point(strata->PointCount() - 1)->SetZ(x == 2.0 ? -1.0 : -0.5);
        }
        strata->Point(1)->Name = "P2";
        d.PasteItem(strata);
        d.InitalizeItems(nullptr, &sections);
        d.AddItem(&section, false);
        d.PlacedItem(0)->SetPosition({1000, 100});
        section.Drawn = 0; // placing it measured what it draws
    }
    TTestSection section;
    TObjectList sections{false, 0};
};

TEST_F(SheetPictureTest, OnPaper) {
    ColorPrint = true;
    TDrawing d;
    build(d);
    QImage img = test::BlankImage(1400, 800);
    {
        TPainterCanvas c(&img);
        c.Font().Height = -30;
        d.Draw(c);
    }
    test::SavePicture(img, "drawing_sheet_paper");
    const QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255), green = qRgb(0, 128, 0);
    // the polyline's first segment (dashed) and the triangle's base
    EXPECT_GT(test::CountColor(img, red, QRect(100, 95, 300, 160)), 100);
    EXPECT_EQ(img.pixel(250, 400), blue);
    EXPECT_EQ(img.pixel(250, 550), qRgb(255, 255, 255)); // not filled
    // the sand body: the dots of its pattern inside, black frame (no colour fill on paper)
    EXPECT_GT(test::CountColor(img, qRgb(0, 0, 0), QRect(810, 640, 380, 50)), 20);
    EXPECT_EQ(img.pixel(1000, 700), qRgb(0, 0, 0));
    EXPECT_EQ(test::CountColor(img, qRgb(0, 0, 0), QRect(700, 640, 95, 50)), 0);
    // the strata line passes (900, 575); its marked points show squares in the mark colour
    EXPECT_GT(test::CountColor(img, qRgb(160, 0, 160), QRect(895, 570, 10, 10)), 0);
    EXPECT_EQ(img.pixel(1000, 600), QColor(0x1E, 0x90, 0xFF).rgb());
    // the placed section at (1000, 100), drawn once, its own position untouched
    EXPECT_EQ(img.pixel(1100, 100), green);
    EXPECT_EQ(section.Drawn, 1);
    EXPECT_EQ(section.XPos(), 0);
}

TEST_F(SheetPictureTest, OnScreen) {
    ColorPrint = true;
    TDrawing d;
    build(d);
    QImage img = test::BlankImage(540, 310);
    {
        TDirect2DCanvas c(&img);
        c.BeginDraw();
        d.Draw(c);
        c.EndDraw();
    }
    test::SavePicture(img, "drawing_sheet_screen");
    auto at = [&](int x, int y) { return img.pixel(int(MM10ToDIP(float(x))), int(MM10ToDIP(float(y)))); };
    auto bluish = [&](QRect R) {
        int n = 0;
        for (int y = R.top(); y <= R.bottom(); ++y)
            for (int x = R.left(); x <= R.right(); ++x) {
                const QColor c = img.pixelColor(x, y);
                n += c.blue() > 200 && c.red() < 100 && c.green() < 100;
            }
        return n;
    };
    EXPECT_GT(bluish(QRect(60, 148, 60, 6)), 30); // the triangle's base at y = 400
    EXPECT_EQ(at(250, 550), qRgb(255, 255, 255)); // not filled
    EXPECT_GT(test::CountColor(img, qRgb(255, 0, 0), QRect(38, 37, 115, 60)), 20);
    // the sand body is filled with the colour of sand under its pattern
    EXPECT_GT(
        test::CountColor(img, qRgb(255, 220, 0), QRect(int(MM10ToDIP(820)), int(MM10ToDIP(520)), 130, 60)),
        100);
    EXPECT_EQ(section.XPos(), 0);
    // the strata line is marked (pasted last): its points carry grips that the hit test finds
    auto* strata = static_cast<TRealPolyLine*>(d.DrawItems().Last());
    TObject* hit = nullptr;
    EXPECT_EQ(d.D2IsHit(PointMM10ToDIP({1000, 600}), {}, hit), cpInCrossLayerPoint);
    EXPECT_EQ(hit, strata->Point(1));
    strata->SetMarked(false);
    EXPECT_EQ(d.D2IsHit(PointMM10ToDIP({1100, 575}), {}, hit), cpInSpecial);
    EXPECT_EQ(hit, strata);
}

TEST_F(SheetTest, FreeTextKeepsToItsWidthOnPaperAndScreen) {
    // A word wider than the item is broken at its edge, and the text wraps to the same lines on paper
    // and on screen: both give the item the same height, and no ink passes its right edge.
    TFreeText text;
    text.FontText().SetFontHeight(40);
    text.SetText(QStringLiteral("Grundwassermessstellenausbauverzeichnis siehe Anlage 3"));
    text.SetDrawRect(TRect{100, 100, 500, 100}); // 4 cm wide
    // 1/10 mm at 96 dpi: paper maps its units, screen takes DIP
    auto inkRight = [](const QImage& Img) {
        int right = -1;
        for (int y = 0; y < Img.height(); ++y)
            for (int x = 0; x < Img.width(); ++x)
                if (qGray(Img.pixel(x, y)) < 160) right = std::max(right, x);
        return right;
    };
    QImage paper = test::BlankImage(400, 200);
    {
        TPainterCanvas c(&paper);
        c.SetMapMode(MM_ANISOTROPIC);
        c.SetWindowExtEx(254, 254);
        c.SetViewportExtEx(96, 96);
        text.Draw(TPoint{0, 0}, c);
    }
    const int32_t paperHeight = text.DrawRect().Bottom - text.DrawRect().Top;
    QImage screen = test::BlankImage(400, 200);
    {
        TDirect2DCanvas c(&screen);
        c.BeginDraw();
        text.Draw(c);
        c.EndDraw();
    }
    const int32_t screenHeight = text.DrawRect().Bottom - text.DrawRect().Top;
    EXPECT_EQ(paperHeight, screenHeight);
    EXPECT_GE(paperHeight, 3 * 40) << "the long word broken over two lines, then the rest";
    const int edge = int(500 * 96.0 / 254) + 1;
    EXPECT_LE(inkRight(paper), edge);
    EXPECT_LE(inkRight(screen), edge);
    EXPECT_GT(inkRight(paper), edge - 20);
}

TEST_F(SheetTest, FreeTextOnScreenLeavesTheFontOfTheItemsAfterIt) {
    QImage img = test::BlankImage(200, 100);
    TDirect2DCanvas c(&img);
    c.BeginDraw();
    TFreeText text;
    text.FontText().SetFontName(QStringLiteral("Courier New"));
    text.FontText().SetFontHeight(90);
    text.FontText().SetBold(true);
    // a sheet gives its texts no standard font: the canvas keeps the font it had
    c.Font().Name = QStringLiteral("Arial");
    c.Font().Height = -11;
    const TD2DCanvasFont before = c.Font();
    text.Draw(c);
    EXPECT_EQ(c.Font(), before);
    // with the owner's standard font the canvas takes that one
    TStreamFont standard;
    standard.SetFontName(QStringLiteral("Times New Roman"));
    text.SetOnGetStandardFont([&standard] { return &standard; });
    text.Draw(c);
    EXPECT_EQ(c.Font().Name, QStringLiteral("Times New Roman"));
    c.EndDraw();
}

} // namespace
} // namespace kv
