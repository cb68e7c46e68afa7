// The legend's symbol selection dialog: filling per tab, the move buttons writing back into the legend,
// "Verwendete Symbole", moving inside the destination box, a right click on an entry opening the
// entry's own dialog, and the binding to one legend.

#include "core/borehole/borehole.h"
#include "core/column/layer.h"
#include "core/documents/legend.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/logsymbols/legend_tables.h"
#include "core/logsymbols/special_symbol.h"
#include "core/logsymbols/water_level_symbol.h"
#include "core/settings/settings_variables.h"
#include "gui/documents/legend_selection_dialog.h"
#include "platform/ui/editor_registry.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QPushButton>
#include <QTabBar>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace kv;
using namespace kv::gui;

namespace {

// Reads the captions in list order, so that a comparison with the overload for a list box checks
// order as well as content.
QStringList captions(const TLegendList& List) {
    QStringList r;
    for (int32_t i = 0; i < List.Count(); ++i)
        r << List.Caption(i);
    return r;
}

QStringList captions(const QListWidget* Box) {
    QStringList r;
    for (int i = 0; i < Box->count(); ++i)
        r << Box->item(i)->text();
    return r;
}

// Gives each test a project of one borehole with one layer, and a legend refreshed from it. The
// members are destroyed in reverse order: the legend goes before the project it was built on, and
// the borehole before the font it was given.
class LegendSelection : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSettingsVariables();
        // The library is a global pointer; it is kept here and put back in TearDown, which runs
        // before the fixture's own library is destroyed.
        savedLibrary = SymbolLibrary;
        lib = TSymbolList::CreateFromStream(QStringLiteral(KV_DATA_DIR "/KV7Symbole.SYB"));
        SymbolLibrary = lib.get();
        borehole = std::make_unique<TProfil>(&font, &font);
        auto* l = new TLayer(borehole->Scale(), 0, 1);
        // The one soil type the project uses; the test of "Verwendete Symbole" looks for this 5
        // again.
        l->SetHBA1(5);
        borehole->Layers()->Add(l);
        borehole->ResortLayers();
        project.Add(borehole.get());
        legend = std::make_unique<TLegend>(&project);
        legend->Refresh(); // the automatic legend shows the used pattern
        // Attached after the refresh, so the count starts at 0 and holds only what the dialog
        // causes.
        legend->OnRedraw = [this](TObject*) { ++redraws; };
    }
    void TearDown() override { SymbolLibrary = savedLibrary; }

    TSymbolList* savedLibrary = nullptr;
    std::unique_ptr<TSymbolList> lib;
    TStreamFont font;
    std::unique_ptr<TProfil> borehole;
    TBoreholeList project;
    std::unique_ptr<TLegend> legend;
    int redraws = 0;
};

// The dialog has one pair of boxes for all three tabs; changing the tab fills the same boxes from
// another pair of the legend's lists.
TEST_F(LegendSelection, ShowsTheListsOfEachTab) {
    TLegendeDlg dlg;
    EXPECT_EQ(dlg.windowTitle(), "Symbole in der Legende");
    EXPECT_EQ(dlg.TabControlType->count(), 3);
    EXPECT_EQ(dlg.TabControlType->tabText(0), "Boden-/Felsarten");
    dlg.Bind(legend.get());
    EXPECT_EQ(dlg.SoilSrcList->count(), legend->SoilSrcList().Count());
    EXPECT_EQ(captions(dlg.SoilDstList), captions(legend->SoilDstList()));
    dlg.TabControlType->setCurrentIndex(2);
    // Only the sum is compared here: each symbol of the tab is in one of the two boxes.
    EXPECT_EQ(dlg.SoilSrcList->count() + dlg.SoilDstList->count(),
              legend->SymSrcList().Count() + legend->SymDstList().Count());
    // Without an entry the comparison with the sorted copy would pass and prove nothing.
    EXPECT_GT(dlg.SoilSrcList->count(), 0);
    // the source box is shown sorted
    QStringList shown = captions(dlg.SoilSrcList);
    QStringList sorted = shown;
    sorted.sort(Qt::CaseInsensitive);
    EXPECT_EQ(shown, sorted);
}

TEST_F(LegendSelection, MovesWriteBackAndRedrawEachTime) {
    TLegendeDlg dlg;
    dlg.Bind(legend.get());
    // A move only shifts entries between the two lists, so their sum stays the same through the
    // whole test.
    const int total = legend->SoilSrcList().Count() + legend->SoilDstList().Count();

    dlg.ExAllBtn->click();
    EXPECT_EQ(legend->SoilDstList().Count(), 0);
    EXPECT_EQ(legend->SoilSrcList().Count(), total);
    // Nothing is left to take out, so both buttons for it are disabled.
    EXPECT_FALSE(dlg.ExcludeBtn->isEnabled());
    EXPECT_FALSE(dlg.ExAllBtn->isEnabled());
    // One redraw for the whole move, however many entries it shifts.
    EXPECT_EQ(redraws, 1);

    dlg.SoilSrcList->item(3)->setSelected(true);
    dlg.SoilSrcList->item(1)->setSelected(true);
    // The texts are noted before the click, because the move takes these entries out of the box.
    const QString second = dlg.SoilSrcList->item(1)->text();
    const QString fourth = dlg.SoilSrcList->item(3)->text();
    dlg.IncludeBtn->click();
    // walked from the last to the first
    EXPECT_EQ(captions(legend->SoilDstList()), (QStringList{fourth, second}));
    EXPECT_EQ(legend->SoilSrcList().Count(), total - 2);
    EXPECT_EQ(redraws, 2);
    // the first selected index stays selected in the box moved from
    EXPECT_EQ(dlg.SoilSrcList->currentRow(), 1);
    EXPECT_TRUE(dlg.SoilSrcList->item(1)->isSelected());

    // Moves the entry at index 1 to index 0, turning {fourth, second} into {second, fourth}.
    dlg.MoveDestItem(1, 0);
    EXPECT_EQ(captions(legend->SoilDstList()), (QStringList{second, fourth}));
    EXPECT_EQ(redraws, 3);

    // The total - 2 entries left in the source join the 2 already chosen.
    dlg.IncAllBtn->click();
    EXPECT_EQ(legend->SoilSrcList().Count(), 0);
    EXPECT_EQ(legend->SoilDstList().Count(), total);
    EXPECT_FALSE(dlg.IncludeBtn->isEnabled());
}

TEST_F(LegendSelection, UsedSymbolsSelectsWhatTheProjectUses) {
    TLegendeDlg dlg;
    dlg.Bind(legend.get());
    // Starts from everything chosen, so the button has to take out what is not used, not merely
    // add what is.
    dlg.IncAllBtn->click();
    dlg.UsedBtn->click();
    ASSERT_EQ(legend->SoilDstList().Count(), 1);
    EXPECT_EQ(legend->SoilDstList().ObjectAs<TSoilListEntry>(0)->fiD, 5);

    // environmental geology: nothing of it is used
    dlg.TabControlType->setCurrentIndex(1);
    dlg.IncAllBtn->click();
    // The layer has only a soil type, so the second tab's destination ends up empty in the box and
    // in the legend.
    dlg.UsedBtn->click();
    EXPECT_EQ(dlg.SoilDstList->count(), 0);
    EXPECT_TRUE(legend->BDGDstList().IsEmpty());
}

TEST_F(LegendSelection, RightClickEditsTheEntryText) {
    // The registered function takes the place of the entry's dialog: it changes the text and
    // reports EditChanged. The item arrives as a void pointer, so the cast must name the type
    // registered under this name.
    RegisterEditor(QString::fromLatin1(TSoilListEntry::EditorName), [](void* Item) {
        static_cast<TSoilListEntry*>(Item)->fEntry = "geändert";
        return EditChanged;
    });
    TLegendeDlg dlg;
    dlg.Bind(legend.get());
    ASSERT_GT(dlg.SoilDstList->count(), 0);
    dlg.EditItem(dlg.SoilDstList->item(0));
    EXPECT_EQ(legend->SoilDstList().ObjectAs<TSoilListEntry>(0)->fEntry, "geändert");
    // The registry outlives the test; an empty function takes the test's own out again.
    RegisterEditor(QString::fromLatin1(TSoilListEntry::EditorName), {});
}

// A right click on a symbol's entry opens what the symbol edits in the legend: the soil-group and the
// soil-class tables their dialogs, the water level its date text; the probing devices have none there.
TEST_F(LegendSelection, ARightClickOnASymbolOpensItsOwnDialog) {
    // Declared before the spies, which keep a reference to it, and therefore destroyed after they
    // have unregistered.
    std::vector<std::pair<QString, void*>> opened;
    // Registers a recording function under each of the four names and removes them in the
    // destructor, so a failed ASSERT that leaves the test early cleans up too.
    struct TSpies {
        QStringList Names{QString::fromLatin1(TSoilGroupTable::StaticClassName),
                          QString::fromLatin1(TSoilClassTable::StaticClassName),
                          QString::fromLatin1(TRamTable::StaticClassName),
                          QString::fromLatin1(TWaterlevelSymbol::LegendEditorName)};
        explicit TSpies(std::vector<std::pair<QString, void*>>& Opened) {
            for (const QString& name : Names)
                RegisterEditor(name, [&Opened, name](void* Item) {
                    Opened.push_back({name, Item});
                    // Only the call matters here; the legend is told that nothing was edited.
                    return EditNothingDone;
                });
        }
        ~TSpies() {
            for (const QString& name : Names)
                RegisterEditor(name, {});
        }
    } spies(opened);
    TLegendeDlg dlg;
    dlg.Bind(legend.get());
    dlg.TabControlType->setCurrentIndex(2);
    // Shown and laid out first, because the click below needs the entry's real position in the
    // box.
    dlg.show();
    QApplication::processEvents();
    const struct {
        const char* Entry;
        const char* Editor; // none: nothing opens
    } rows[] = {
        {"Bodengruppen", TSoilGroupTable::StaticClassName},
        {"Bodenklasse", TSoilClassTable::StaticClassName},
        {"Grundwasser", TWaterlevelSymbol::LegendEditorName},
        {"Sondiergeräte", nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Entry);
        QListWidget* box = nullptr;
        QListWidgetItem* entry = nullptr;
        // The entry may be on either side, depending on what the legend shows, so both boxes are
        // searched; the loop condition keeps the first match.
        for (QListWidget* b : {static_cast<QListWidget*>(dlg.SoilSrcList), static_cast<QListWidget*>(dlg.SoilDstList)})
            for (int i = 0; i < b->count() && !entry; ++i)
                if (b->item(i)->text() == QString::fromUtf8(row.Entry)) {
                    box = b;
                    entry = b->item(i);
                }
        ASSERT_NE(entry, nullptr);
        // Brings the entry into the visible part, so that its centre is a point inside the
        // viewport.
        box->scrollToItem(entry);
        const QPoint at = box->visualItemRect(entry).center();
        opened.clear();
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, box->viewport()->mapToGlobal(at));
        // Sent to the viewport, the widget a mouse event in a list reaches and whose coordinates
        // visualItemRect uses.
        QApplication::sendEvent(box->viewport(), &click);
        QApplication::processEvents();
        if (!row.Editor) {
            // The spy for the probing devices is registered too, so an empty list shows that the
            // dialog asked for no editor, not that none was there.
            EXPECT_TRUE(opened.empty());
            continue;
        }
        // Exactly one call, and asserted, because the next lines read the first element.
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].first, QString::fromLatin1(row.Editor));
        EXPECT_NE(opened[0].second, nullptr);
    }
}

// Opens the dialog through the legend's own properties, frees the legend while the dialog is
// visible, then works the dialog on.
TEST_F(LegendSelection, ADialogForAFreedLegendWritesNothing) {
    RegisterLegendSelectionEditors();
    EXPECT_EQ(legend->ExecPropertiesDlg(), EditChanged);
    TLegendeDlg* dlg = LegendeDlg();
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->BoundLegend(), legend.get());
    // Opening the selection has ended the automatic mode that the fixture's legend started in.
    EXPECT_FALSE(legend->Automatic());

    legend.reset(); // hides the dialog on its way out
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->BoundLegend(), nullptr);
    EXPECT_EQ(dlg->SoilSrcList->count(), 0);
    // With no legend bound, the button and the write-back must find nothing to write to; the test
    // passes by getting through both calls.
    dlg->IncAllBtn->click();
    dlg->WriteBack();
    // The dialog is deleted by hand here, and the names registered above are emptied, so that
    // later tests start without them.
    delete dlg;
    RegisterEditor(QStringLiteral("TLegendeDlg"), {});
    RegisterEditor(QStringLiteral("TLegendeDlg.Hide"), {});
    RegisterEditor(QString::fromLatin1(TSoilListEntry::EditorName), {});
}

} // namespace
