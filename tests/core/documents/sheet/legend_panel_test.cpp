// The legend's inspector panels: filling, reading back, the automatic switch and the selection dialog.

#include "core/borehole/borehole.h"
#include "core/column/layer.h"
#include "core/documents/legend.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/settings/settings_variables.h"
#include "platform/ui/editor_registry.h"
#include "platform/ui/inspector.h"
#include "support/inspector_edits.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <memory>

namespace kv {
namespace {

// Gives each test the real symbol library and a project of one borehole, whose single layer from 0
// to 1 uses pattern 5. The tests write straight into the inspector items and let the legend read
// them back, so no window is needed. Member order matters: the borehole keeps the address of the
// font and the project that of the borehole, and destruction runs in reverse.
class LegendPanel : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSettingsVariables();
        // The library is a global pointer, so the previous one is kept and put back in TearDown.
        // Otherwise it would dangle once the fixture frees its own library.
        savedLibrary = SymbolLibrary;
        lib = TSymbolList::CreateFromStream(QStringLiteral(KV_DATA_DIR "/KV7Symbole.SYB"));
        SymbolLibrary = lib.get();
        borehole = std::make_unique<TProfil>(&font, &font);
        auto* l = new TLayer(borehole->Scale(), 0, 1);
        l->SetHBA1(5);
        borehole->Layers()->Add(l);
        borehole->ResortLayers();
        project.Add(borehole.get());
    }
    void TearDown() override {
        // Empty handlers undo what a test registered. One of those lambdas captures locals of its
        // test by reference and must not outlive it.
        RegisterEditor(QStringLiteral("TLegendeDlg"), {});
        RegisterEditor(QString::fromLatin1(TSoilListEntry::EditorName), {});
        SymbolLibrary = savedLibrary;
    }
    TInspectorItem* item(int32_t Panel, int32_t Index) { return bar.Panel(Panel)->Item(Index); }

    TSymbolList* savedLibrary = nullptr;
    std::unique_ptr<TSymbolList> lib;
    TStreamFont font;
    std::unique_ptr<TProfil> borehole;
    TBoreholeList project;
    TInspectorBar bar{10, 40};
};

TEST_F(LegendPanel, FillsTwoPanelsAndHidesTheRest) {
    TLegend legend(&project);
    legend.SetAnlage("Anlage 3");
    // The panel shows whole tenths of this value: 255 appears as "25", the remainder dropped.
    legend.UnitWidth = 255;
    legend.Font().SetFontHeight(42);
    legend.SetupPanel(&bar);

    EXPECT_EQ(bar.Panel(0)->Caption, "Legende");
    EXPECT_EQ(bar.Panel(1)->Caption, "Stratigraphie");
    EXPECT_EQ(bar.Panel(0)->VisibleItemCount(), 6);
    EXPECT_EQ(bar.Panel(1)->VisibleItemCount(), 10);
    for (int32_t i = 2; i < 10; ++i)
        EXPECT_FALSE(bar.Panel(i)->Visible);
    EXPECT_TRUE(item(0, 0)->BoolValue); // new legends are automatic
    EXPECT_EQ(item(0, 1)->PropertyType, ptButton);
    EXPECT_EQ(item(0, 1)->Tag, 3);
    EXPECT_EQ(item(0, 4)->TextValue, "5");
    EXPECT_EQ(item(0, 5)->TextValue, "Anlage 3");
    EXPECT_EQ(item(1, 4)->TextValue, "25");
    EXPECT_EQ(item(1, 8)->PropertyType, ptFont);
    EXPECT_EQ(item(1, 8)->FontValue.pointSize(), legend.Font().FontSize());
    EXPECT_EQ(item(1, 9)->PropertyType, ptButton);

    // These calls carry no expectations; they only have to return without a crash when there are
    // no panels or no bar.
    TInspectorBar none;
    legend.SetupPanel(&none);
    legend.SetupPanel(nullptr);
    legend.ReadPanel(nullptr);
}

TEST_F(LegendPanel, ReadsBackInTableOrderAndKeepsRefusedNumbers) {
    TLegend legend(&project);
    // New legends are automatic, so the switch is turned off before filling. Its item then holds
    // false and must read back as false.
    legend.SetAutomatic(false);
    legend.SetupPanel(&bar);
    item(0, 2)->BoolValue = true;
    item(0, 3)->BoolValue = false;
    item(0, 4)->TextValue = "8";
    item(0, 5)->TextValue = "Anlage 9";
    item(1, 0)->BoolValue = true;
    item(1, 1)->TextValue = "Stratigraphie";
    // Reading multiplies by ten, so "30" becomes a width of 300.
    item(1, 4)->TextValue = "30";
    // Not a number, so the height must stay at the value noted below before the panel is read.
    item(1, 5)->TextValue = "x";
    const int32_t oldHeight = legend.UnitHeight;
    item(1, 7)->BoolValue = true;
    QFont f("Courier New");
    f.setPointSize(12);
    f.setBold(true);
    item(1, 8)->FontValue = f;
    // The values were assigned directly rather than typed in, so the items are marked as edited
    // before the legend reads them.
    test::MarkAllEdited(bar);
    legend.ReadPanel(&bar);

    EXPECT_FALSE(legend.Automatic());
    EXPECT_TRUE(legend.OwnPage());
    EXPECT_FALSE(legend.ShowSizeAndShare());
    EXPECT_EQ(legend.VertSymDist(), 8);
    EXPECT_EQ(legend.Anlage(), "Anlage 9");
    EXPECT_TRUE(legend.Visible);
    EXPECT_EQ(legend.Title, "Stratigraphie");
    EXPECT_EQ(legend.UnitWidth, 300);
    EXPECT_EQ(legend.UnitHeight, oldHeight);
    EXPECT_TRUE(legend.ShowFullname);
    EXPECT_EQ(legend.Font().FontName(), "Courier New");
    EXPECT_EQ(legend.Font().FontSize(), 12);
    EXPECT_TRUE(legend.Font().Bold());
}

TEST_F(LegendPanel, SwitchingAutomaticOnRebuildsTheShownLists) {
    TLegend legend(&project);
    legend.SetAutomatic(false);
    // Moving entry 0 shortens the list until it is empty, so whatever it holds later can only come
    // from ReadPanel.
    while (!legend.SoilDstList().IsEmpty())
        legend.SoilDstList().MoveTo(0, legend.SoilSrcList());
    legend.SetupPanel(&bar);
    item(0, 0)->BoolValue = true;
    test::MarkAllEdited(bar);
    legend.ReadPanel(&bar);
    // The one entry is pattern 5, from the borehole's only layer.
    ASSERT_EQ(legend.SoilDstList().Count(), 1);
    EXPECT_EQ(legend.SoilDstList().ObjectAs<TSoilListEntry>(0)->fiD, 5);
}

TEST_F(LegendPanel, OpeningTheSelectionDialogSwitchesAutomaticOff) {
    TLegend legend(&project);
    void* shown = nullptr;
    // The handler leaves the legend untouched, so the switch found off below was turned off by
    // ExecPropertiesDlg itself.
    RegisterEditor(QStringLiteral("TLegendeDlg"), [&](void* Item) {
        shown = Item;
        return EditChanged;
    });
    EXPECT_EQ(legend.ExecPropertiesDlg(), EditChanged);
    EXPECT_EQ(shown, &legend);
    legend.SetupPanel(&bar);
    EXPECT_FALSE(item(0, 0)->BoolValue);
}

TEST_F(LegendPanel, EntryTextThroughItsInputBox) {
    TSoilListEntry e;
    e.fName = "Sand";
    e.fEntry = "Sand, S";
    EXPECT_EQ(e.Edit(), EditChanged); // no box: unchanged
    EXPECT_EQ(e.fEntry, "Sand, S");
    // The handler gets an untyped pointer and casts it back, so Edit has to pass the entry itself.
    RegisterEditor(QString::fromLatin1(TSoilListEntry::EditorName), [](void* Item) {
        static_cast<TSoilListEntry*>(Item)->fEntry = "Sand (Mittelsand)";
        return EditChanged;
    });
    EXPECT_EQ(e.Edit(), EditChanged);
    EXPECT_EQ(e.fEntry, "Sand (Mittelsand)");
}

} // namespace
} // namespace kv
