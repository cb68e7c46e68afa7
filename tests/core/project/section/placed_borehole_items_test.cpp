// The placed items that hold a borehole: the log and the well on a drawing sheet, and the column of a
// section: records, resolving the index, list names, rectangles and drawing at the item's place.

#include "core/column/levelling_staff.h"
#include "core/foundation/d2d_tools.h"
#include "core/project/drawing_sheet.h"
#include "core/project/placed_items.h"
#include "core/project/size_ruler.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/painter_canvas.h"
#include "section_fixture.h"

using namespace kv;

namespace {

class PlacedBorehole : public test::SectionTest {
protected:
    template <class T> std::unique_ptr<T> roundTrip(T& Item, std::vector<uint8_t>* Bytes = nullptr) {
        TMemoryStream m;
        WriteObjectToStream(&Item, m);
        if (Bytes) *Bytes = m.Data();
        m.SetPosition(0);
        auto o = ReadObjectFromStream(m);
        EXPECT_EQ(m.Position(), m.Size());
        return std::unique_ptr<T>(dynamic_cast<T*>(o.release()));
    }
};

TEST_F(PlacedBorehole, EachClassRoundTripsThroughItsRecord) {
    TProfilItem log;
    TWellItem well;
    TProfilImSchnitt column;
    int n = 0;
    for (TKVItem* item :
         {static_cast<TKVItem*>(&log), static_cast<TKVItem*>(&well), static_cast<TKVItem*>(&column)}) {
        SCOPED_TRACE(item->ClassName().toStdString());
        item->SetParentCollection(&boreholes);
        item->SetItemToDisplay(b2);
        item->SetPosition({1200 + n, -40});
        item->SetNoScaleBar(true);
        item->SetDepth(1.5);
        std::vector<uint8_t> bytes;
        auto copy = roundTrip(*item, &bytes);
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->ClassName(), item->ClassName());
        // Name, Depth and SndDepth, NoScaleBar, Position, IndexNo.
        EXPECT_EQ(bytes.size(), 1 + item->ClassName().size() + 16 + 1 + 8 + 4);
        EXPECT_EQ(copy->IndexNo(), 1);
        EXPECT_EQ(copy->Position(), (TPoint{1200 + n, -40}));
        EXPECT_TRUE(copy->NoScaleBar());
        EXPECT_DOUBLE_EQ(copy->Depth(), 1.5);
        EXPECT_EQ(copy->ItemToDisplay(), nullptr);
        EXPECT_EQ(copy->GetListName(), "Zuordnung zur Bohrung fehlt");
        copy->SetParentCollection(&boreholes);
        copy->InitalizeItem();
        EXPECT_EQ(copy->ItemToDisplay(), b2);
        EXPECT_EQ(copy->GetListName(), "B 2");
        // An index beyond the list resolves to nothing.
        copy->SetItemToDisplay(nullptr);
        TObjectList shorter(false, 0);
        shorter.Add(b1);
        copy->SetParentCollection(&shorter);
        copy->InitalizeItem();
        EXPECT_EQ(copy->ItemToDisplay(), nullptr);
        ++n;
    }
    // Without a parent collection, or for a borehole not in it, the index written is -1.
    TProfilItem loose;
    loose.SetItemToDisplay(b1);
    EXPECT_EQ(roundTrip(loose)->IndexNo(), -1);
}

TEST_F(PlacedBorehole, RectanglesAndColumnItem) {
    TProfilItem log;
    log.SetItemToDisplay(b1);
    log.SetPosition({300, 400});
    const TRect r = b1->DrawRect();
    EXPECT_EQ(log.DrawRect(), (TRect{300, 400, 300 + r.Width(), 400 + r.Height()}));
    // Moving takes the top-left only.
    log.SetDrawRect(TRect{10, 20, 11, 21});
    EXPECT_EQ(log.Position(), (TPoint{10, 20}));
    TWellItem well;
    well.SetItemToDisplay(b1);
    well.SetPosition({50, 60});
    const TRect w = b1->Ausbau()->DrawRect();
    EXPECT_EQ(well.DrawRect(), (TRect{50, 60, 50 + w.Width(), 60 + w.Height()}));
    TProfilItem empty;
    EXPECT_EQ(empty.DrawRect(), (TRect{0, 0, 0, 0}));

    // The column keeps the rectangle the section gives it, whole; it has no screen shape of its own.
    TProfilImSchnitt column;
    column.SetItemToDisplay(b1);
    column.SetDrawRect(TRect{5, 6, 70, 80});
    EXPECT_EQ(column.DrawRect(), (TRect{5, 6, 70, 80}));
    QImage img = test::BlankImage(100, 100);
    TDirect2DCanvas c(&img);
    c.BeginDraw();
    D2DCreateBrushes(&c);
    column.Draw(c);
    c.EndDraw();
    TDrawItem* hit = &column;
    EXPECT_EQ(column.D2IsHit(TD2DPoint2F{10, 10}, TD2DMatrix3x2F::Identity(), hit), cpNone);
    EXPECT_EQ(hit, nullptr);
}

TEST_F(PlacedBorehole, DrawsAtItsPlaceAndLeavesTheBoreholeAsItWas) {
    b1->SetPosition({100, 40});
    b1->SetShowRod(true);
    TProfilItem log;
    log.SetItemToDisplay(b1);
    log.SetPosition({900, 60});
    log.SetNoScaleBar(true);
    auto paper = [&](TKVItem& item) {
        QImage img = test::BlankImage(1000, 400);
        TPainterCanvas c(&img);
        c.SetMapMode(MM_ANISOTROPIC);
        c.SetWindowExtEx(254, 254);
        c.SetViewportExtEx(96, 96);
        item.Draw(TPoint{0, 0}, c);
        return img;
    };
    const QImage img = paper(log);
    test::SavePicture(img, "placed_borehole");
    EXPECT_EQ(b1->Position(), (TPoint{100, 40}));
    EXPECT_TRUE(b1->ShowRod());
    if (auto* ruler = dynamic_cast<TSizeItem*>(b1->SizeItem())) EXPECT_FALSE(ruler->Visible());
    // The log is drawn at the item's place (x 900 units = 340 px), nothing at the borehole's own.
    auto dark = [&](QRect area) {
        area = area.intersected(img.rect());
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += QColor(img.pixel(x, y)).lightness() < 128;
        return n;
    };
    const TRect r = log.DrawRect();
    EXPECT_GT(dark(QRect(r.Left * 96 / 254, r.Top * 96 / 254, r.Width() * 96 / 254, r.Height() * 96 / 254)),
              50);
    EXPECT_EQ(dark(QRect(0, 0, 300, 400)), 0);

    // The well at the well item's place; the sketch keeps its own position.
    const TPoint wellPos = b1->Ausbau()->Position();
    TWellItem well;
    well.SetItemToDisplay(b1);
    well.SetPosition({200, 100});
    paper(well);
    EXPECT_EQ(b1->Ausbau()->Position(), wellPos);
}

TEST_F(PlacedBorehole, SheetPlacesLogsAndWells) {
    TDrawing d;
    d.SetBoreholeCollection(&boreholes);
    d.AddItem(b1, false);
    d.AddItem(b1, false);
    d.AddItem(b1, true);
    ASSERT_EQ(d.Count(), 2);
    EXPECT_EQ(d.Items(0)->ClassName(), "TProfilItem");
    EXPECT_EQ(d.Items(1)->ClassName(), "TWellItem");
    d.RemoveProfilOrCS(b1, &boreholes);
    EXPECT_EQ(d.Count(), 0);
}

} // namespace
