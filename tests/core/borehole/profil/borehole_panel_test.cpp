/*
 * Checks the exchange between a borehole and the inspector bar in which the user edits it.
 * SetupPanel() writes the properties into four panels as text, flags and button tags; ReadPanel()
 * takes back the items marked as edited and leaves the rest of the borehole alone. Lengths are
 * shown in millimetres but stored in tenths. Items are addressed by panel and position, so the
 * index pairs in these tests depend on the order in which SetupPanel() fills the panels.
 */
#include "borehole_fixture.h"

#include "core/borehole/well_sketch.h"
#include "core/column/levelling_staff.h"
#include "platform/rtl/format_settings.h"
#include "platform/ui/inspector.h"

using namespace kv;

namespace {

// Adds a bar of ten panels with 40 items to the sample borehole, more than the four panels and at
// most 23 items the borehole fills, so that hiding the rest can be tested too. Tests call
// SetupPanel() first, change items through edit() and then call ReadPanel().
class BoreholePanel : public test::BoreholeTest {
protected:
    const test::TFormatPin point; // the panels show numbers with the user's separator
    TInspectorBar bar{10, 40};
    TInspectorItem* item(int32_t Panel, int32_t Index) { return bar.Panel(Panel)->Item(Index); }
    /// The item as the user finds it for an edit: marked as edited until the panel is filled anew.
    TInspectorItem* edit(int32_t Panel, int32_t Index) {
        TInspectorItem* it = item(Panel, Index);
        // Without this mark ReadPanel() would pass over the item and the new text would have no
        // effect.
        it->Edited = true;
        return it;
    }
};

TEST_F(BoreholePanel, FillsFourPanelsWithCaptionsKindsAndHiddenRest) {
    auto p = sampleBorehole();
    p->SetBoreholeType(btBS);
    p->SetAltSystem(taSealevel);
    p->SetX(1234.567);
    p->SetNNAltitude(102.25);
    p->SetHelpID(1650);
    p->SetupPanel(&bar, false);

    EXPECT_EQ(bar.HelpContext, 1650);
    const char* captions[] = {"Bohrprofil", "Darstellung", "Anzeigeoptionen", "Säulenbeschriftung"};
    // Numbers of items in use. The last one used must be visible and the one after it hidden, so
    // adding an item to a panel means raising its number here.
    const int32_t used[] = {19, 15, 23, 13};
    for (int32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(bar.Panel(i)->Visible);
        EXPECT_EQ(bar.Panel(i)->Caption, QString::fromUtf8(captions[i]));
        EXPECT_TRUE(item(i, used[i] - 1)->Visible);
        EXPECT_FALSE(item(i, used[i])->Visible);
        // The item holds an untyped pointer to the TObject part. The cast has to go through
        // TObject as well, because the address of a base part may differ from that of the whole
        // object.
        EXPECT_EQ(item(i, 0)->Object, static_cast<void*>(static_cast<TObject*>(p.get())));
    }
    for (int32_t i = 4; i < 10; ++i)
        EXPECT_FALSE(bar.Panel(i)->Visible);

    EXPECT_EQ(item(0, 0)->PropertyType, ptValuesList);
    EXPECT_EQ(item(0, 0)->Values.Count(), 12);
    EXPECT_EQ(item(0, 0)->TextValue, "Sondierbohrung");
    EXPECT_EQ(item(0, 1)->TextValue, "B 1");
    EXPECT_EQ(item(0, 8)->PropertyType, ptFloat);
    EXPECT_EQ(item(0, 8)->TextValue, "1234.567");
    EXPECT_EQ(item(0, 12)->TextValue, "NN-Höhe");
    EXPECT_EQ(item(0, 12)->Values.Count(), 3);
    // Heights are filled up to three decimals: 102.25 is shown as 102.250.
    EXPECT_EQ(item(0, 14)->TextValue, "102.250");
    EXPECT_EQ(item(0, 18)->Caption, "Neigung");

    // the staff button carries the staff, the other buttons their actions
    EXPECT_EQ(item(2, 1)->PropertyType, ptButton);
    EXPECT_EQ(item(2, 1)->Object, static_cast<void*>(static_cast<TObject*>(p->MessLatte())));
    // The tag tells which action a button starts, so a button with the right caption but a wrong
    // tag would do the wrong thing.
    const struct {
        int32_t Panel, Item, Tag;
    } buttons[] = {{1, 13, paTransferDarstellung}, {1, 14, paDefaultDarstellung},
                   {2, 20, paSelectStratFile},     {2, 21, paTransferStratigraphie},
                   {2, 22, paSaveStratigraphie},   {3, 11, paTransferBeschreibung},
                   {3, 12, paSaveBeschreibung}};
    for (const auto& b : buttons) {
        EXPECT_EQ(item(b.Panel, b.Item)->PropertyType, ptButton);
        EXPECT_EQ(item(b.Panel, b.Item)->Tag, b.Tag);
    }
    // the user-field parts of the description are hidden, the levels of the dependent options 1
    EXPECT_FALSE(item(3, 8)->Visible);
    EXPECT_FALSE(item(3, 9)->Visible);
    // Hidden items still get their caption.
    EXPECT_EQ(item(3, 8)->Caption, "User 1");
    EXPECT_EQ(item(2, 5)->Level, 1);
    EXPECT_EQ(item(2, 6)->Level, 0);
}

TEST_F(BoreholePanel, RoundTripOfLengthsRasterAndDepthSide) {
    auto p = sampleBorehole();
    p->SetTextWidthRight(155);
    p->SetStratDepthWidth(-120);
    p->SetupPanel(&bar, false);
    // The raster is typed in hundredths of the stored unit: 10 becomes 0.1.
    edit(0, 7)->TextValue = "10";
    p->ReadPanel(&bar);
    EXPECT_DOUBLE_EQ(p->RasterWidth(), 0.1);
    // Filling the panel anew clears the edited mark of the raster, so the next ReadPanel() has
    // nothing to take over.
    p->SetupPanel(&bar, false);

    // 155 tenths are 15.5 mm, but the item shows 15. Reading that back would store 150, which is
    // why unedited items must be skipped.
    EXPECT_EQ(item(1, 6)->TextValue, "15");
    EXPECT_EQ(item(0, 7)->TextValue, "10");
    // One signed number is split over two items: the sign gives the side, here right for -120, and
    // the amount gives the width of 12 mm.
    EXPECT_EQ(item(2, 18)->TextValue, "rechts");
    EXPECT_EQ(item(2, 19)->TextValue, "12");

    p->ReadPanel(&bar);
    EXPECT_EQ(p->TextWidthRight(), 155);
    EXPECT_DOUBLE_EQ(p->RasterWidth(), 0.1);
    EXPECT_EQ(p->StratDepthWidth(), -120);

    // Changing the side keeps the width and turns only the sign, from -120 to 120. Choosing "ohne"
    // sets the width to 0.
    edit(2, 18)->TextValue = "links";
    p->ReadPanel(&bar);
    EXPECT_EQ(p->StratDepthWidth(), 120);
    edit(2, 18)->TextValue = "ohne";
    p->ReadPanel(&bar);
    EXPECT_EQ(p->StratDepthWidth(), 0);
    p->SetupPanel(&bar, false);
    EXPECT_EQ(item(2, 18)->TextValue, "ohne");
}

TEST_F(BoreholePanel, ReadsEveryChangedValueAndTellsTheOwner) {
    auto p = sampleBorehole();
    auto* well = static_cast<TAusbau*>(p->Ausbau());
    TObject* applied = nullptr;
    // Reports the borehole as sender once the panel has been read, so the owner can react to the
    // new settings.
    p->SetOnApplySettings([&](TObject* Sender) { applied = Sender; });
    p->SetupPanel(&bar, false);

    edit(0, 0)->TextValue = "Schurf";
    // Type and name change in the same pass. The placeholder is filled in when the name is read,
    // so it gives the short form of the new type, "S 7".
    edit(0, 1)->TextValue = "<TYPE> 7";
    edit(0, 2)->TextValue = "Meier";
    edit(0, 5)->TextValue = "SV <NR>";
    edit(0, 6)->TextValue = "50";
    edit(0, 9)->TextValue = "5432.1";
    edit(0, 12)->TextValue = "Baukote";
    edit(0, 15)->TextValue = "3.25";
    edit(0, 17)->TextValue = "146 mm";
    // Typed in millimetres and stored in tenths, like the heights and distances below: 30 becomes
    // 300, 9 becomes 90 and 25 becomes 250.
    edit(1, 0)->TextValue = "30";
    edit(1, 10)->TextValue = "9";
    edit(1, 11)->TextValue = "7";
    edit(1, 12)->BoolValue = true;
    edit(2, 0)->BoolValue = false;
    edit(2, 4)->BoolValue = true;
    edit(2, 5)->TextValue = "4";
    edit(2, 7)->TextValue = "ohne Profil";
    edit(2, 11)->TextValue = "6";
    edit(2, 14)->TextValue = "25";
    edit(2, 16)->BoolValue = true;
    edit(3, 3)->BoolValue = true;
    edit(3, 10)->BoolValue = true;
    p->ReadPanel(&bar);

    EXPECT_EQ(p->BoreholeType(), btTrailPit);
    EXPECT_EQ(p->Name(), "S 7");
    EXPECT_EQ(p->Bearbeiter(), "Meier");
    // Asks for the template, as EnclosureForm() would return the text with its placeholders worked
    // on.
    EXPECT_EQ(p->EnclosureFormTemplate(), "SV <NR>");
    EXPECT_EQ(p->Scale(), 50);
    EXPECT_DOUBLE_EQ(p->Y(), 5432.1);
    EXPECT_EQ(p->AltSystem(), taSite);
    EXPECT_DOUBLE_EQ(p->SiteAltitude(), 3.25);
    EXPECT_EQ(p->Durchmesser(), "146 mm");
    EXPECT_EQ(p->Position().X, 300);
    EXPECT_TRUE(p->ShowPileOnly());
    EXPECT_FALSE(p->MessLatte()->Visible());
    EXPECT_TRUE(well->Visible());
    EXPECT_EQ(p->WellDistance(), 40);
    EXPECT_EQ(p->PenetrationDiagramType(), spAlone);
    EXPECT_EQ(p->PenetrationDistance(), 60);
    EXPECT_EQ(p->StratWidth(), 250);
    EXPECT_TRUE(p->StratShortname());
    // On the fourth panel the item's position is also the index of the description option, so
    // items 3 and 10 switch options 3 and 10.
    EXPECT_TRUE(p->DescOpt()[3]);
    EXPECT_TRUE(p->DescOpt()[10]);
    // the sketch follows the borehole's scale and heights
    EXPECT_EQ(well->Scale(), 50);
    EXPECT_EQ(well->NameHeight(), 90);
    EXPECT_EQ(well->BaseHeight(), 70);
    EXPECT_EQ(applied, p.get());
}

// The window reads the panel back after every finished edit and fills it anew. An edit writes the one
// item edited: the others keep every decimal they have, whatever the panel shows of them.
TEST_F(BoreholePanel, AnEditWritesOnlyTheEditedItem) {
    // Takes precedence over the fixture's decimal point until the test ends.
    const test::TFormatPin comma(u','); // typed as a German user types
    auto p = sampleBorehole();
    p->SetTextWidthRight(155); // 15,5 mm: the panel shows whole millimetres
    p->SetStratWidth(87);
    // Plays the part of the window. The order matters: filling before reading would overwrite the
    // typed text with the old value.
    bar.OnEditDone = [&](TInspectorPanel*, TInspectorItem*) {
        p->ReadPanel(&bar);
        p->SetupPanel(&bar, false);
    };
    p->SetupPanel(&bar, false);
    // Sets no edited mark itself, unlike edit(); EditDone() has to see to that before the handler
    // reads the panel.
    const auto type = [&](int32_t Panel, int32_t Index, const QString& Text) {
        item(Panel, Index)->TextValue = Text;
        bar.EditDone(item(Panel, Index));
    };
    type(0, 13, "98,472");
    type(0, 2, "Meier");
    type(0, 8, "458312,475");
    type(0, 11, "5712345,125");
    type(1, 0, "30");

    EXPECT_DOUBLE_EQ(p->FPAltitude(), 98.472);
    EXPECT_EQ(p->Bearbeiter(), "Meier");
    EXPECT_DOUBLE_EQ(p->X(), 458312.475);
    EXPECT_DOUBLE_EQ(p->Hoch(), 5712345.125);
    EXPECT_EQ(p->Position().X, 300);
    // Five edits have gone through by now. Had one of them written back the 15 shown here, the
    // width would be 150.
    EXPECT_EQ(p->TextWidthRight(), 155);
    EXPECT_EQ(p->StratWidth(), 87);
    // heights and coordinates show the digits they have, at least the millimetre
    EXPECT_EQ(item(0, 8)->TextValue, "458312,475");
    EXPECT_EQ(item(0, 11)->TextValue, "5712345,125");
    EXPECT_EQ(item(0, 13)->TextValue, "98,472");
    EXPECT_EQ(item(0, 14)->TextValue, QString(SurveyedToStr(p->NNAltitude())));
    // Counts the characters after the comma: "98,472" has 6, the comma is at 2, which leaves 3.
    // Item 12 is left out because it holds the altitude system, not a number.
    for (const int32_t i : {8, 9, 10, 11, 13, 14, 15}) {
        SCOPED_TRACE(i);
        EXPECT_GE(item(0, i)->TextValue.size() - item(0, i)->TextValue.indexOf(',') - 1, 3);
    }
    // nothing is marked edited once the edit was read back
    for (int32_t i = 0; i < bar.Panel(0)->ItemCount(); ++i)
        EXPECT_FALSE(item(0, i)->Edited);
}

TEST_F(BoreholePanel, RefusedValuesKeepTheOldOnes) {
    auto p = sampleBorehole();
    p->SetBoreholeType(btBK);
    p->SetAltSystem(taSealevel);
    p->SetX(10.5);
    p->SetFPAltitude(7.25);
    p->SetScale(100);
    p->SetSignWidthLeft(80);
    p->SetPenetrationDiagramType(spRight);
    p->SetStratDepthWidth(-90);
    p->SetupPanel(&bar, false);

    // A text outside the list of choices is ignored, as are empty fields, words in number fields
    // and a number with a letter after it such as "8a". None of them falls back to zero or to the
    // first choice.
    edit(0, 0)->TextValue = "Brunnen";
    edit(0, 12)->TextValue = "";
    edit(0, 8)->TextValue = "zehn";
    edit(0, 13)->TextValue = "";
    // The scale is a divisor, so zero is refused, and so is the negative number tried further
    // down.
    edit(0, 6)->TextValue = "0";
    edit(1, 2)->TextValue = "8a";
    edit(2, 7)->TextValue = "oben";
    edit(2, 18)->TextValue = "mitte";
    p->ReadPanel(&bar);

    EXPECT_EQ(p->BoreholeType(), btBK);
    EXPECT_EQ(p->AltSystem(), taSealevel);
    EXPECT_DOUBLE_EQ(p->X(), 10.5);
    EXPECT_DOUBLE_EQ(p->FPAltitude(), 7.25);
    EXPECT_EQ(p->Scale(), 100);
    EXPECT_EQ(p->SignWidthLeft(), 80);
    EXPECT_EQ(p->PenetrationDiagramType(), spRight);
    EXPECT_EQ(p->StratDepthWidth(), -90);
    // The panel was not filled anew, so the refused entries are still marked and are read a second
    // time along with this one.
    edit(0, 6)->TextValue = "-5";
    p->ReadPanel(&bar);
    EXPECT_EQ(p->Scale(), 100);
}

TEST_F(BoreholePanel, BarWithThreePanelsIsNeitherFilledNorRead) {
    auto p = sampleBorehole();
    p->SetHelpID(1650);
    // One panel fewer than the borehole needs. The help context is still set, but no panel is
    // touched, so a bar is never half filled.
    TInspectorBar small(3, 40);
    small.Panel(0)->Item(1)->TextValue = "unverändert";
    p->SetupPanel(&small, false);
    EXPECT_EQ(small.HelpContext, 1650);
    EXPECT_TRUE(small.Panel(0)->Caption.isEmpty());
    EXPECT_EQ(small.Panel(0)->Item(1)->TextValue, "unverändert");

    small.Panel(0)->Item(1)->TextValue = "X 9";
    // Marked on purpose: the name would be taken over if reading did not check the number of
    // panels first.
    small.Panel(0)->Item(1)->Edited = true;
    p->ReadPanel(&small);
    EXPECT_EQ(p->Name(), "B 1");
    // Both calls accept a null bar and simply return.
    p->SetupPanel(nullptr, false);
    p->ReadPanel(nullptr);
}

} // namespace
