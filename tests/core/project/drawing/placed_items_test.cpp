// Boreholes and wells placed on a drawing sheet: placing once, removing with the borehole, resolving
// stored indexes, drawing at the item's position without the staff and leaving the borehole as it was.

#include "../../borehole/profil/borehole_fixture.h"
#include "core/foundation/d2d_tools.h"
#include "core/project/drawing_sheet.h"
#include "core/project/placed_items.h"
#include "core/project/polylines.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/painter_canvas.h"
#include "platform/rtl/arith.h"

#include <limits>

namespace kv {
namespace {

class PlacedBoreholeTest : public test::BoreholeTest {
protected:
    void SetUp() override {
        BoreholeTest::SetUp();
        b1 = sampleBorehole();
        b2 = sampleBorehole();
        b2->SetName("B 2");
        boreholes.Add(b1.get());
        boreholes.Add(b2.get());
    }
    void TearDown() override {
        boreholes.Clear();
        BoreholeTest::TearDown();
    }
    std::unique_ptr<TProfil> b1, b2;
    TObjectList boreholes{false, 0};
};

TEST_F(PlacedBoreholeTest, PlaceFindAndRemove) {
    TDrawing d;
    d.InitalizeItems(&boreholes, nullptr);
    d.AddItem(b1.get(), false);
    d.AddItem(b1.get(), false);
    EXPECT_EQ(d.Count(), 1);
    d.AddItem(b1.get(), true);
    d.AddItem(b2.get(), false);
    ASSERT_EQ(d.Count(), 3);
    EXPECT_EQ(d.PlacedItem(0)->ClassName(), "TProfilItem");
    EXPECT_EQ(d.PlacedItem(1)->ClassName(), "TWellItem");
    EXPECT_EQ(d.FindItem(b1.get(), true), 1);
    EXPECT_EQ(d.FindItem(b1.get(), false), 0);
    EXPECT_EQ(d.PlacedItem(2)->ListName(), "B 2");

    const TRect r = b1->DrawRect();
    const TPoint pos = d.PlacedItem(0)->Position();
    EXPECT_EQ(d.PlacedItem(0)->DrawRect(),
              (TRect{pos.X, pos.Y, pos.X + r.Right - r.Left, pos.Y + r.Bottom - r.Top}));

    // the project deletes the first borehole: its log and its well go from the sheet
    d.RemoveProfilOrCS(b1.get(), &boreholes);
    ASSERT_EQ(d.Count(), 1);
    EXPECT_EQ(d.PlacedItem(0)->ItemToDisplay(), b2.get());
}

TEST_F(PlacedBoreholeTest, RecordsAndIndexes) {
    TDrawing d;
    d.InitalizeItems(&boreholes, nullptr);
    d.AddItem(b2.get(), false);
    d.AddItem(b2.get(), true);
    TMemoryStream s;
    WriteObjectToStream(&d, s);
    s.SetPosition(0);
    auto back = ReadObjectAs<TDrawing>(s);
    ASSERT_EQ(back->Count(), 2);
    EXPECT_EQ(back->PlacedItem(0)->IndexNo(), 1);
    EXPECT_EQ(back->PlacedItem(1)->ClassName(), "TWellItem");
    back->InitalizeItems(&boreholes, nullptr);
    EXPECT_EQ(back->PlacedItem(0)->ItemToDisplay(), b2.get());
    EXPECT_EQ(back->PlacedItem(1)->ItemToDisplay(), b2.get());

    // an index beyond the project's list keeps no object: only the marking, the missing-object name
    TObjectList one{false, 0};
    one.Add(b1.get());
    auto lost = ReadObjectAs<TDrawing>((s.SetPosition(0), s));
    lost->InitalizeItems(&one, nullptr);
    one.Clear();
    TKVItem* item = lost->PlacedItem(0);
    EXPECT_EQ(item->ItemToDisplay(), nullptr);
    EXPECT_EQ(item->ListName(), "Zuordnung zur Bohrung fehlt");
    EXPECT_EQ(item->DrawRect().Right - item->DrawRect().Left, 0);
    QImage img = test::BlankImage(100, 100);
    {
        TPainterCanvas c(&img);
        lost->Draw(c);
    }
    EXPECT_EQ(test::CountColor(img, qRgb(255, 255, 255), img.rect()), 100 * 100);

    // a column of a section keeps its whole rectangle and has no screen geometry of its own
    TProfilImSchnitt col;
    col.SetDrawRect(TRect{10, 20, 300, 400});
    EXPECT_EQ(col.DrawRect(), (TRect{10, 20, 300, 400}));
    TMemoryStream cs;
    WriteObjectToStream(&col, cs);
    cs.SetPosition(0);
    EXPECT_EQ(ReadObjectFromStream(cs)->ClassName(), "TProfilImSchnitt");
    {
        TDirect2DCanvas c(&img);
        c.BeginDraw();
        col.Draw(c);
        c.EndDraw();
    }
    TDrawItem* hit = nullptr;
    EXPECT_EQ(col.D2IsHit(PointMM10ToDIP({100, 100}), {}, hit), cpNone);
}

TEST_F(PlacedBoreholeTest, DrawnWithoutStaffAndLeftAsItWas) {
    ASSERT_TRUE(b1->ShowRod());
    const TPoint own = b1->Position();
    TDrawing d;
    d.InitalizeItems(&boreholes, nullptr);
    d.AddItem(b1.get(), false);
    d.PlacedItem(0)->SetPosition({600, 100});
    d.AddItem(b1.get(), true);
    d.PlacedItem(1)->SetPosition({1700, 100});
    auto* strata = new TPolyLine;
    strata->SetColor(clRed);
    strata->SetLineWidth(4);
    strata->AddPoint({100, 900});
    strata->AddPoint({2300, 900});
    d.PasteItem(strata);

    auto paint = [&](bool NoScaleBar) {
        d.SetNoScaleBar(NoScaleBar);
        QImage img = test::BlankImage(2400, 1100);
        TPainterCanvas c(&img);
        d.Draw(c);
        return img;
    };
    const QImage without = paint(true);
    const QImage with = paint(false);
    test::SavePicture(with, "drawing_sheet_boreholes_staff");
    test::SavePicture(without, "drawing_sheet_boreholes");
    EXPECT_TRUE(b1->ShowRod());
    EXPECT_EQ(b1->Position(), own);
    // the staff stands left of the log: that strip differs, the rest of the log is the same
    const TRect item = d.PlacedItem(0)->DrawRect();
    const QRect strip(item.Left - 300, item.Top, 280, item.Bottom - item.Top);
    EXPECT_EQ(test::CountColor(without, qRgb(0, 0, 0), strip), 0);
    EXPECT_GT(test::CountColor(with, qRgb(0, 0, 0), strip), 50);
    // log and well drawn at their items
    EXPECT_GT(test::CountColor(without, qRgb(0, 0, 0),
                               QRect(item.Left, item.Top, item.Right - item.Left, item.Bottom - item.Top)),
              500);
    const TRect well = d.PlacedItem(1)->DrawRect();
    EXPECT_EQ(well.Left, 1700);
    // the free line over them
    EXPECT_EQ(without.pixel(1200, 900), qRgb(255, 0, 0));
}

TEST_F(PlacedBoreholeTest, PositionsAtTheEndsOfTheRangeDraw) {
    // a damaged file places the log and the well at either end of the range: they are drawn (and
    // marked) at the far bound, on paper and on the screen, without wrapping a coordinate round (the
    // test build aborts on that), and the borehole keeps its own position
    const int32_t Max = std::numeric_limits<int32_t>::max(), Min = std::numeric_limits<int32_t>::min();
    const TPoint own = b1->Position();
    for (TPoint at : {TPoint{Max, 100}, TPoint{100, Max}, TPoint{Min, Min}, TPoint{Max, Max}}) {
        SCOPED_TRACE(testing::Message() << at.X << ", " << at.Y);
        TDrawing d;
        d.InitalizeItems(&boreholes, nullptr);
        d.AddItem(b1.get(), false);
        d.AddItem(b1.get(), true);
        for (int32_t i = 0; i < 2; ++i) {
            TKVItem* item = d.PlacedItem(i);
            item->SetPosition(at);
            item->SetMarked(true);
            const TRect r = item->DrawRect();
            for (int32_t v : {r.Left, r.Top, r.Right, r.Bottom})
                EXPECT_LE(std::abs(int64_t{v}), FarCoordinate);
        }
        QImage img = test::BlankImage(60, 60);
        {
            TPainterCanvas c(&img);
            d.Draw(c);
        }
        TDirect2DCanvas screen(&img, 1.0f);
        screen.BeginDraw();
        d.Draw(screen);
        EXPECT_TRUE(screen.EndDraw());
        EXPECT_EQ(b1->Position(), own);
        EXPECT_EQ(d.PlacedItem(0)->Position(), at);
    }
}

} // namespace
} // namespace kv
