/*
 * Exercises the inspector's model, a bar of panels that hold items, without a widget on screen. A
 * document object fills a panel with its values; the tests then change the items as a user would
 * and report it through EditDone or ButtonClick. The bar passes this on to the owner's hook, and
 * there the object reads the panel back. Values therefore have to be in the items before EditDone
 * is called.
 */
#include "platform/ui/inspector.h"

#include <gtest/gtest.h>

using namespace kv;

namespace {
// A document object as the panels of the program use it: fills panel 0, reads it back.
struct TStaff {
    bool Visible = true;
    int32_t RodType = 1;
    // Kept in tenths of a millimetre and with the opposite sign to the panel: -300 is shown as 30.
    int32_t XOffSet = -300;
    void SetupPanel(TInspectorBar& IB) {
        IB.ShowPanels(1);
        TInspectorPanel* p = IB.Panel(0);
        p->Caption = "Messlatte";
        p->Item(0)->Setup("Anzeigen", "Messlatte anzeigen", "", ptBoolean, this, true, 0);
        p->Item(0)->BoolValue = Visible;
        // The panel is filled more than once; without clearing, the list would hold "normal" and
        // "Lineal" twice after the second time.
        p->Item(1)->Values.Clear();
        p->Item(1)->Values.Add("normal");
        p->Item(1)->Values.Add("Lineal");
        // The shown text is looked up in the list by RodType, so the list has to be filled before
        // this call.
        p->Item(1)->Setup("Stil", "Darstellungsstil", p->Item(1)->Values.Strings(RodType), ptValuesList, this,
                          true, 0);
        // The division drops tenths: -305 would show 30 and be read back as -300.
        p->Item(2)->Setup("Abstand", "Abstand vom Profil in mm", QString::number(-XOffSet / 10), ptInteger,
                          this, true, 0);
        p->HideItemsFrom(3);
    }
    void ReadPanel(const TInspectorBar& IB) {
        TInspectorPanel* p = IB.Panel(0);
        // The panel may meanwhile show another object; its values must not end up in this one.
        if (p->Item(0)->ObjectAs<TStaff>() != this) return;
        Visible = p->Item(0)->BoolValue;
        RodType = p->Item(1)->ValueIndex();
        XOffSet = p->Item(2)->IntValue() * -10;
    }
};
} // namespace

TEST(Inspector, PanelRoundTripThroughTheModel) {
    TInspectorBar bar(3, 5);
    // Switched on by hand so that ShowPanels(1) has something to hide.
    bar.Panel(2)->Visible = true;
    TStaff staff;
    staff.SetupPanel(bar);
    EXPECT_TRUE(bar.Panel(0)->Visible);
    EXPECT_FALSE(bar.Panel(1)->Visible);
    EXPECT_FALSE(bar.Panel(2)->Visible);
    EXPECT_EQ(bar.Panel(0)->VisibleItemCount(), 3);
    EXPECT_EQ(bar.Panel(0)->Item(1)->TextValue, "Lineal");
    EXPECT_EQ(bar.Panel(0)->Item(2)->TextValue, "30");

    // What the widget does when the user edits, and what the owner does in answer.
    int done = 0;
    bar.OnEditDone = [&](TInspectorPanel* P, TInspectorItem* I) {
        EXPECT_EQ(P, bar.Panel(0));
        EXPECT_EQ(I, bar.Panel(0)->Item(2));
        // only the item the user finished is there to be read back
        EXPECT_EQ(P->EditedItem(2), I);
        // The text of item 1 was changed too, but the edit was reported for item 2; index 7 lies
        // past the last item and gives null as well.
        EXPECT_EQ(P->EditedItem(1), nullptr);
        EXPECT_EQ(P->EditedItem(7), nullptr);
        ++done;
        staff.ReadPanel(bar);
    };
    bar.Panel(0)->Item(0)->BoolValue = false;
    bar.Panel(0)->Item(1)->TextValue = "normal";
    bar.Panel(0)->Item(2)->TextValue = "45";
    bar.EditDone(bar.Panel(0)->Item(2));
    EXPECT_EQ(done, 1);
    // The mark stands while the hook runs and is gone once EditDone returns.
    EXPECT_FALSE(bar.Panel(0)->Item(2)->Edited);
    bar.Panel(0)->Item(2)->Edited = true;
    staff.SetupPanel(bar);
    EXPECT_EQ(bar.Panel(0)->EditedItem(2), nullptr) << "a panel filled anew holds no edit";
    EXPECT_FALSE(staff.Visible);
    EXPECT_EQ(staff.RodType, 0);
    // Taken over in the hook: 45 * -10 = -450, and "normal" is index 0 of the list.
    EXPECT_EQ(staff.XOffSet, -450);
}

// Integer text is trimmed when it is a number and otherwise kept for the user to see. A failed
// conversion returns the fallback, and TryIntValue leaves its argument alone. Plain text keeps its
// leading zeros.
TEST(Inspector, SetupTakesIntegersAndKeepsOtherTextAsItIs) {
    TInspectorItem item;
    item.Setup("n", "h", " 12 ", ptInteger, nullptr, true, 1);
    EXPECT_EQ(item.TextValue, "12");
    EXPECT_EQ(item.IntValue(), 12);
    item.Setup("n", "h", "12a", ptInteger, nullptr, false, 0);
    EXPECT_EQ(item.TextValue, "12a");
    EXPECT_EQ(item.IntValue(-1), -1);
    int32_t v = 7;
    EXPECT_FALSE(item.TryIntValue(v));
    EXPECT_EQ(v, 7);
    EXPECT_FALSE(item.Visible);
    item.Setup("d", "", "007", ptText, nullptr, true, 0);
    EXPECT_EQ(item.TextValue, "007");
}

TEST(Inspector, MissingPanelsAndItemsAreNullAndHidingStopsAtTheEnd) {
    TInspectorBar bar(1, 2);
    EXPECT_EQ(bar.Panel(1), nullptr);
    EXPECT_EQ(bar.Panel(-1), nullptr);
    EXPECT_EQ(bar.Panel(0)->Item(2), nullptr);
    // A start past the last item hides nothing.
    bar.Panel(0)->HideItemsFrom(5);
    EXPECT_EQ(bar.Panel(0)->VisibleItemCount(), 2);
    bar.Panel(0)->HideItemsFrom(1);
    EXPECT_TRUE(bar.Panel(0)->Item(0)->Visible);
    EXPECT_FALSE(bar.Panel(0)->Item(1)->Visible);
    TInspectorBar empty;
    EXPECT_FALSE(empty.HasPanels());
    empty.EditDone(nullptr); // no hook set: nothing happens
}

TEST(Inspector, ChosenValueCarriesItsObjectAndButtonsReachTheOwner) {
    TInspectorBar bar(1, 1);
    TInspectorItem* item = bar.Panel(0)->Item(0);
    int a = 1, b = 2;
    item->Values.AddObject("Sand", &a);
    item->Values.AddObject("Kies", &b);
    // Upper and lower case do not matter in the search: "kies" finds "Kies" at index 1 and with it
    // the object stored there. Text that is not in the list gives -1 and null.
    item->TextValue = "kies";
    EXPECT_EQ(item->ValueIndex(), 1);
    EXPECT_EQ(item->ValueObject(), &b);
    item->TextValue = "Ton";
    EXPECT_EQ(item->ValueIndex(), -1);
    EXPECT_EQ(item->ValueObject(), nullptr);

    TInspectorItem* pressed = nullptr;
    bar.OnButtonClick = [&](TInspectorPanel*, TInspectorItem* I) { pressed = I; };
    bar.ButtonClick(item);
    EXPECT_EQ(pressed, item);
}
