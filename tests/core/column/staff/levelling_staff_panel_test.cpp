// The levelling staff edited by the user: the panel "Messlatte" filled and read back (and kept through
// the record), the refused entries, and Edit through the editor registry.

#include "core/column/levelling_staff.h"
#include "core/foundation/object_list.h"
#include "platform/ui/editor_registry.h"
#include "platform/ui/inspector.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

// Puts an editor into the registry for one scope. The destructor registers an empty function under
// the same name, so a later Edit finds no dialog; an editor registered earlier under that name is
// not brought back.
struct ScopedEditor {
    ScopedEditor(const QString& Name, TEditorFunc F) : name(Name) { RegisterEditor(Name, std::move(F)); }
    ~ScopedEditor() { RegisterEditor(name, {}); }
    QString name;
};

/// A staff 30.5 mm left of the column, on its own sea-level system, scaled by hand every 2 m.
std::unique_ptr<TStadiaRod> ownStaff() {
    // The offset is in tenths of a millimetre and negative to the left, so -305 is what the panel
    // shows as a distance of 30.5.
    auto r = TStadiaRod::CreateWithValues(1.0, 100, 15, -305);
    r->SetHooked(false);
    r->SetAltSystem(taSealevel);
    r->SetAutoScale(false);
    r->SetScaleUnit(2.0);
    return r;
}

TEST(StaffPanel, ShowsTheSevenValues) {
    TInspectorBar bar(3, 8);
    // Stands for content left by a previously shown object: SetupPanel has to hide the panels it
    // does not fill, or this one would stay in view.
    bar.Panel(2)->Caption = "Vorher";
    auto r = ownStaff();
    r->SetupPanel(&bar);
    TInspectorPanel* p = bar.Panel(0);
    EXPECT_EQ(p->Caption, "Messlatte");
    EXPECT_FALSE(bar.Panel(1)->Visible);
    EXPECT_FALSE(bar.Panel(2)->Visible);
    const struct {
        const char* Caption;
        TPropertyType Kind;
        const char* Value;
    } expected[] = {{"Anzeigen", ptBoolean, ""},        {"Stil", ptValuesList, "normal"},
                    {"Abstand", ptFloat, "30.5"},       {"Bezugspunkt", ptValuesList, "NN-Höhe"},
                    {"Auto-Skalierung", ptBoolean, ""}, {"Skalierung [m]", ptFloat, "2.00"}};
    // Boolean items carry no text; their state is in BoolValue and is checked after the loop.
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(p->Item(i)->Caption, QString::fromUtf8(expected[i].Caption));
        EXPECT_EQ(p->Item(i)->PropertyType, expected[i].Kind);
        EXPECT_EQ(p->Item(i)->TextValue, QString::fromUtf8(expected[i].Value));
        EXPECT_TRUE(p->Item(i)->Visible);
    }
    // The bar has eight items per panel and the staff fills the first six, so the next one must be
    // hidden.
    EXPECT_FALSE(p->Item(6)->Visible);
    EXPECT_TRUE(p->Item(0)->BoolValue);
    EXPECT_FALSE(p->Item(4)->BoolValue);
    // the column's system and all four of its own
    EXPECT_EQ(p->Item(3)->Values.ToStringList(),
              QStringList({"wie Profil", "Festpunkt", "NN-Höhe", "Baukote", "Ansatzpunkt"}));

    // Hooking changes the shown reference to the column's entry although the staff still stores
    // taSealevel as its own system.
    r->SetHooked(true);
    r->SetupPanel(&bar);
    EXPECT_EQ(p->Item(3)->TextValue, "wie Profil");
}

TEST(StaffPanel, ReadsBackWhatWasEdited) {
    // entry, then what the staff holds: hooked, system, distance, interval
    const struct {
        const char* Reference;
        const char* Distance;
        const char* Interval;
        bool Hooked;
        TAltSystem System;
        // Tenths of a millimetre with the sign turned: "45" gives -450. A negative distance puts
        // the staff right of the column, and "-10.25" gives 102, the half tenth being lost.
        int32_t XOffSet;
        double ScaleUnit;
        // In the order of the items, distance before interval. A refused entry leaves its own
        // value alone while the others are still taken; an unknown reference is passed over
        // without a message.
        QStringList Says; // each refusal, with its reason
    } rows[] = {
        {"Ansatzpunkt", "45", "0.5", false, taSurface, -450, 0.5, {}},
        {"Festpunkt", "30.5", "2.00", false, taBenchmark, -305, 2.0, {}}, // untouched distance stays
        {"Baukote", "zwölf", "-1", false, taSite, -305, 2.0,              // no number; interval refused
         {"\"zwölf\" ist keine gültige Zahl für \"Abstand\". Der Wert bleibt unverändert.",
          "Der Wert für \"Skalierung [m]\" muss zwischen 0,001 und 100000 liegen (in m). Der Wert bleibt unverändert."}},
        {"wie Profil", "-10.25", "0", true, taSealevel, 102, 2.0, // hooked keeps its own system
         {"Der Wert für \"Skalierung [m]\" muss zwischen 0,001 und 100000 liegen (in m). Der Wert bleibt unverändert."}},
        {"Meeresspiegel", "30.5", "", false, taSealevel, -305, 2.0, // not in the list; empty interval
         {"\"\" ist keine gültige Zahl für \"Skalierung [m]\". Der Wert bleibt unverändert."}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Reference);
        // Made anew for each row, so the texts compared below come from this row's ReadPanel
        // alone.
        test::TMessageCapture capture;
        TInspectorBar bar(2, 8);
        auto r = ownStaff();
        r->SetupPanel(&bar);
        TInspectorPanel* p = bar.Panel(0);
        p->Item(0)->BoolValue = false;
        p->Item(1)->TextValue = "Lineal";
        p->Item(2)->TextValue = QString::fromUtf8(row.Distance);
        p->Item(3)->TextValue = QString::fromUtf8(row.Reference);
        p->Item(5)->TextValue = QString::fromUtf8(row.Interval);
        // The values above are assigned directly and not through the bar, so the edit marks are
        // set by hand.
        for (int i = 0; i < 6; ++i)
            p->Item(i)->Edited = true;
        r->ReadPanel(&bar);
        EXPECT_EQ(capture.Messages->Texts, row.Says);
        // The clone must match the edited staff in every value checked below, so a value missing
        // from the record shows up here. The unique_ptr keeps ownership; back only points into it.
        std::unique_ptr<TObject> o = CloneObject(r.get());
        auto* back = dynamic_cast<TStadiaRod*>(o.get());
        ASSERT_NE(back, nullptr);
        for (TStadiaRod* s : {r.get(), back}) {
            EXPECT_FALSE(s->Visible());
            EXPECT_EQ(s->RodType(), rtLineal);
            EXPECT_EQ(s->Hooked(), row.Hooked);
            EXPECT_EQ(s->AltSystem(), row.System);
            EXPECT_EQ(s->XOffSet(), row.XOffSet);
            EXPECT_DOUBLE_EQ(s->ScaleUnit(), row.ScaleUnit);
        }
    }
}

// The panel shows the interval with two decimals; an edit of another item leaves it as stored.
TEST(StaffPanel, AnEditOfOneItemKeepsTheOthers) {
    const struct {
        int Item;
        const char* Text;
    } edits[] = {{2, "12"}, {0, ""}, {1, "Lineal"}, {3, "Baukote"}};
    for (const auto& e : edits) {
        SCOPED_TRACE(e.Item);
        TInspectorBar bar(2, 8);
        auto r = ownStaff();
        // An interval that two decimals cannot hold: if ReadPanel took the shown text of this
        // untouched item, the stored value would change.
        r->SetScaleUnit(0.125);
        r->SetupPanel(&bar);
        // Reads the panel from within the edit event, so each single edit takes effect at once.
        bar.OnEditDone = [&](TInspectorPanel*, TInspectorItem*) { r->ReadPanel(&bar); };
        TInspectorItem* it = bar.Panel(0)->Item(e.Item);
        // Text and boolean are both set whatever the item's kind. For "Anzeigen" the false hides
        // the staff; for the text items it must have no effect, which the check of Visible
        // confirms.
        it->TextValue = QString::fromUtf8(e.Text);
        it->BoolValue = false;
        bar.EditDone(it);
        EXPECT_DOUBLE_EQ(r->ScaleUnit(), 0.125);
        EXPECT_FALSE(r->AutoScale());
        // The edited distance of 12 mm becomes -120; the other edits must leave -305.
        EXPECT_EQ(r->XOffSet(), e.Item == 2 ? -120 : -305);
        EXPECT_EQ(r->Visible(), e.Item != 0);
    }
}

TEST(StaffPanel, ABarOfAnotherStaffIsNotRead) {
    TInspectorBar bar(2, 8);
    auto shown = ownStaff();
    shown->SetupPanel(&bar);
    bar.Panel(0)->Item(1)->TextValue = "Lineal";
    bar.Panel(0)->Item(1)->Edited = true;
    // Holds the same values as the first staff, so ReadPanel has to tell them apart by which
    // object filled the bar, not by what it shows.
    auto other = ownStaff();
    other->ReadPanel(&bar);
    EXPECT_EQ(other->RodType(), rtNormal);
    // A null bar is accepted by both calls and does nothing; getting through them is the whole
    // check.
    other->SetupPanel(nullptr);
    other->ReadPanel(nullptr);
}

TEST(StaffEdit, ReportsAChangeOnlyWhenTheDialogMadeOne) {
    auto r = ownStaff();
    // Relies on no editor being registered under this name, which is why the editor below is
    // scoped.
    EXPECT_EQ(r->Edit(), EditNothingDone); // no dialog
    int answer = EditChanged;
    std::function<void(TStadiaRod&)> change;
    // Captures answer and change by reference, so assigning to them later alters what the
    // registered dialog does without registering it again.
    ScopedEditor e(QStringLiteral("TStadiaRod"), [&](void* Item) {
        if (change) change(*static_cast<TStadiaRod*>(Item));
        return answer;
    });
    // The dialog answers EditChanged but touched nothing, so Edit cannot just pass the answer on;
    // it has to notice whether the staff differs.
    EXPECT_EQ(r->Edit(), EditNothingDone); // OK, nothing changed
    // Each entry alters one value to something ownStaff does not have, so a value left out of the
    // comparison makes its own round fail. A new setting of the staff needs an entry here.
    const std::function<void(TStadiaRod&)> changes[] = {
        [](TStadiaRod& s) { s.SetScaleUnit(5); },         [](TStadiaRod& s) { s.SetAutoScale(true); },
        [](TStadiaRod& s) { s.SetVisible(false); },       [](TStadiaRod& s) { s.SetRodType(rtLineal); },
        [](TStadiaRod& s) { s.SetAltSystem(taBenchmark); }, [](TStadiaRod& s) { s.SetXOffSet(-200); },
        [](TStadiaRod& s) { s.SetHooked(true); }};
    for (const auto& c : changes) {
        auto s = ownStaff();
        change = c;
        EXPECT_EQ(s->Edit(), EditChanged);
    }
    answer = EditNothingDone; // cancelled
    // The staff really is altered, its interval going from 2 to 5, yet the cancelled answer
    // decides and no change is reported.
    change = changes[0];
    EXPECT_EQ(r->Edit(), EditNothingDone);
}

} // namespace
} // namespace kv
