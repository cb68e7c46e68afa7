/*
 * Checks the round trip between drawing objects and the text values an edit dialog works on.
 * GetEditValues copies an object into rows and strings, a test changes them as a user would, and
 * SetEditValues converts them back. A conversion error must leave the object as it was. The last
 * test goes through the global editor registry instead, where a registered callback stands in for
 * the dialog.
 */
#include "core/foundation/symbols/symbol.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/editor_registry.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace kv;

TEST(DrawActionEdit, CircleShowsCentreAndRadiusFromItsOwnBox) {
    TDrawCircle c;
    // The centre is the middle of the box, (10 + 50) / 2 = 30 and (100 + 200) / 2 = 150; the
    // radius is half the width, 20.
    c.X1 = 10, c.Y1 = 100, c.X2 = 50, c.Y2 = 200; // not square
    TDrawActionEditValues v = c.GetEditValues();
    EXPECT_EQ(v.Caption, "Kreis");
    ASSERT_EQ(v.Rows.size(), 2u);
    EXPECT_EQ(v.Rows[0], (TEditGridRow{"1", "30", "150"})); // y from the box's height
    EXPECT_EQ(v.Rows[1], (TEditGridRow{"Radius", "20", ""}));
    v.Rows[0] = {"1", "0", "0"};
    v.Rows[1].X = "5";
    c.SetEditValues(v);
    EXPECT_EQ((std::array{c.X1, c.Y1, c.X2, c.Y2}), (std::array{-5, -5, 5, 5}));
}

TEST(DrawActionEdit, RowsOfEachKind) {
    TDrawPolyLine p;
    p.NumPoints = 3;
    p.Points[2] = {7, 8};
    TDrawActionEditValues v = p.GetEditValues();
    // One row for the point count and ten for the points, whatever NumPoints is, so Points[2]
    // appears in row 3.
    ASSERT_EQ(v.Rows.size(), 11u);
    EXPECT_EQ(v.Rows[0], (TEditGridRow{"Anzahl Punkte", "3", ""}));
    EXPECT_EQ(v.Rows[3], (TEditGridRow{"3", "7", "8"}));
    v.Rows[0].X = "12"; // a polyline holds ten points: more is refused, not cut
    EXPECT_THROW(p.SetEditValues(v), EConvertError);
    EXPECT_EQ(p.NumPoints, 3);
    v.Rows[0].X = "10";
    p.SetEditValues(v);
    EXPECT_EQ(p.NumPoints, 10);

    TDrawRoundRect rr;
    EXPECT_EQ(rr.GetEditValues().Rows[2].Label, "Radius");
    TDrawPie pie;
    EXPECT_EQ(pie.GetEditValues().Rows.size(), 4u);
    TDrawEllipse e;
    e.X2 = 40, e.Y2 = 20;
    EXPECT_EQ(e.GetEditValues().Rows[1], (TEditGridRow{"2", "40", "20"}));
}

TEST(DrawActionEdit, AConversionErrorChangesNothing) {
    TDrawArc a;
    a.X1 = 1;
    a.PenColor = clBlue;
    struct { int row; bool xColumn; } bad[] = {{0, true}, {3, false}};
    for (auto b : bad) {
        TDrawActionEditValues v = a.GetEditValues();
        v.PenColor = clRed;
        // For the bad cell in row 3 this 9 stays valid, so X1 must still be 1 although its own
        // text could be converted.
        v.Rows[0].X = "9";
        (b.xColumn ? v.Rows[static_cast<size_t>(b.row)].X : v.Rows[static_cast<size_t>(b.row)].Y) = "x";
        EXPECT_THROW(a.SetEditValues(v), EConvertError);
        EXPECT_EQ(a.X1, 1);
        EXPECT_EQ(a.PenColor, clBlue);
    }
    TDrawActionEditValues v = a.GetEditValues();
    v.PenWidth = "dick";
    EXPECT_THROW(a.SetEditValues(v), EConvertError);
    EXPECT_EQ(a.PenWidth, 1);
}

TEST(SymbolEdit, TakesBackEveryValueOrNone) {
    TSymbol s;
    TSymbolEditValues v = s.GetEditValues();
    v.NameHBA = "Ton";
    v.Color = clRed;
    v.Width = "120";
    // Only the ID is unreadable; the name, colour and width are valid and must not be taken over
    // alone.
    v.ID = "abc";
    EXPECT_THROW(s.SetEditValues(v), EConvertError);
    EXPECT_EQ(s.NameHBA, "");
    EXPECT_EQ(s.Color, clNone);
    v.ID = "17";
    s.SetEditValues(v);
    EXPECT_EQ(s.NameHBA, "Ton");
    EXPECT_EQ(s.Color, clRed); // the chosen colour is taken back
    EXPECT_EQ(s.GetRealwidth(), 120);
    EXPECT_EQ(s.ID, 17);
}

TEST(SymbolEdit, AddItemKeepsTheActionOnlyAfterOk) {
    TSymbol s;
    EXPECT_EQ(s.Edit(), EditNothingDone); // no dialog registered: nothing done
    EXPECT_EQ(s.AddItem(diLine), nullptr);
    // The callback captures this by reference, so changing it later changes the dialog's answer
    // without registering again.
    int answer = EditChanged;
    RegisterEditor("TDrawPie", [&](void* item) {
        static_cast<TDrawAction*>(item)->PenWidth = 4;
        return answer;
    });
    TDrawAction* a = s.AddItem(diPie);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->PenWidth, 4);
    EXPECT_EQ(s.Count(), 1);
    answer = EditNothingDone;
    EXPECT_EQ(s.AddItem(diPie), nullptr);
    EXPECT_EQ(s.AddItem(42), nullptr);
    EXPECT_EQ(s.Count(), 1);
    // The registry outlives this test, and the callback refers to the local answer, so it must not
    // stay registered.
    RegisterEditor("TDrawPie", nullptr);
}
