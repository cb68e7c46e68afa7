// Texts, separators and the stratigraphy reached as a user reaches them: a layer's description typed
// into the text dialog of its "..." button, a separator edited with "Bearbeiten" of the abbreviations
// dialog, and the stratigraphy dialog's tree menu and its "Mehr Farben...".
#include "window_routes.h"

#include "app/view_rules.h"
#include "core/borehole/borehole.h"
#include "core/column/layer.h"
#include "core/project/project.h"
#include "core/settings/abbreviation_parser.h"
#include "core/settings/parser_separator.h"
#include "core/settings/settings_variables.h"
#include "core/settings/stratigraphy.h"
#include "core/settings/stratigraphy_files.h"
#include "gui/common/edit_text_dialog.h"
#include "gui/foundation/symbols/color_button.h"
#include "gui/inspector/inspector_widget.h"
#include "gui/settings/parser_dialogs.h"
#include "gui/settings/stratigraphy_dialog.h"
#include "platform/ui/editor_registry.h"
#include "platform/ui/inspector.h"
#include "support/window_steps.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace kv;
using namespace kv::app;
using namespace kv::test;

namespace {

// Fixture for driving the main window with real clicks and keys. Each test hands its dialog
// handler to WhenOpen before the click, key or menu choice that opens the dialog. The handler
// works the dialog and closes it, and the checks after the opening step read what it left in the
// project or the settings.
class SettingsRoutes : public WindowRoutes {
protected:
    void SetUp() override {
        WindowRoutes::SetUp();
        gui::RegisterParserEditors();
        gui::RegisterStratigraphyEditor();
    }
    void TearDown() override {
        Form.reset(); // while the editors are there that its objects call as they go
        // The editors are registered through free functions rather than held by the fixture, so
        // each name is overwritten with an empty editor here to keep it from reaching the next
        // test.
        for (const char* e : {"TTVParser", "TBreaker", "TStratalist"})
            RegisterEditor(QString::fromLatin1(e), {});
        WindowRoutes::TearDown();
    }
    /// Clicks the button of a dialog's button box.
    static void press(QDialogButtonBox* Box, QDialogButtonBox::StandardButton B) {
        QTest::mouseClick(Box->button(B), Qt::LeftButton);
    }
};

} // namespace

TEST_F(SettingsRoutes, TheDotsOfALayersDescriptionOpenTheTextDialog) {
    TProfil* b = newProjectWithLayers();
    clickSheet(layerPoint(b, 1));
    // the inspector shows the layer clicked
    ASSERT_EQ(Form->PropBar->Panel(0)->Item(0)->Object,
              static_cast<void*>(static_cast<TObject*>(b->Layer(1))));
    TInspectorItem* description = Form->PropBar->Panel(0)->Item(1);
    ASSERT_EQ(description->Caption, "Beschreibung");
    QWidget* editor = Form->IBProp->Editor(description);
    ASSERT_NE(editor, nullptr);
    auto* dots = editor->findChild<QToolButton*>();
    ASSERT_NE(dots, nullptr);
    EXPECT_EQ(dots->text(), "...");
    // Building the project and its layers may already have set the flag. Cleared here, it can only
    // be true at the end because of the dialog's edit.
    Form->SetIsModified(false);
    QString title;
    // The title stays empty if the handler never runs, so the comparison after the click also
    // proves that the dialog opened.
    WhenOpen<gui::TEditTextDlg>([&title](gui::TEditTextDlg& D) {
        title = D.windowTitle();
        // Typing inserts at the cursor and nothing is selected first, so the exact comparison
        // below relies on the memo starting empty.
        QTest::keyClicks(D.Memo1, QStringLiteral("Sand, schluffig"));
        QTest::mouseClick(D.Buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    QTest::mouseClick(dots, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(title, "Text eingeben");
    EXPECT_EQ(b->Layer(1)->Name(), "Sand, schluffig");
    EXPECT_TRUE(Form->IsModified());
    // the field shows it too
    EXPECT_EQ(qobject_cast<QLineEdit*>(editor->findChild<QLineEdit*>())->text(), "Sand, schluffig");
}

TEST_F(SettingsRoutes, BearbeitenOfTheAbbreviationsDialogEditsTheSelectedSeparator) {
    start();
    Form->NewProject();
    TTVParser* parser = Form->Parser();
    // Index 1 is edited below, so at least two separators must exist.
    ASSERT_GT(parser->BreakerCount(), 1);
    // Taken before the edit, to check both what the dialog shows and that only the replacement
    // changes.
    const QString separator = parser->Breaker(1)->Separator();
    QString title;
    WhenOpen<gui::TEditParserDlg>([&](gui::TEditParserDlg& D) {
        QListWidget* list = D.LBTrennzeichen;
        // Item rectangles are in viewport coordinates, so the click goes to the viewport and not
        // to the list itself.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualItemRect(list->item(1)).center());
        ASSERT_TRUE(D.BtnEditTrennzeichen->isEnabled());
        // This handler is nested: it must be set before the edit button is clicked, while the
        // outer dialog is still open.
        WhenOpen<gui::TDlgSeparator>([&](gui::TDlgSeparator& S) {
            title = S.windowTitle();
            EXPECT_EQ(S.EditSep->text(), separator);
            // With the old replacement selected, typing overwrites it instead of adding to it.
            S.EditRep->selectAll();
            QTest::keyClicks(S.EditRep, QStringLiteral(" sowie "));
            press(S.Buttons, QDialogButtonBox::Ok);
        });
        QTest::mouseClick(D.BtnEditTrennzeichen, Qt::LeftButton);
        EXPECT_TRUE(list->item(1)->text().contains(QStringLiteral(" sowie ")))
            << list->item(1)->text().toStdString();
        press(D.Buttons, QDialogButtonBox::Ok);
    });
    ASSERT_TRUE(
        ChooseFromMenuBar(Form->menuBar(), {QStringLiteral("Extras"), QStringLiteral("Abkürzungen...")}));
    EXPECT_EQ(title, "Trennzeichen");
    EXPECT_EQ(parser->Breaker(1)->Separator(), separator);
    EXPECT_EQ(parser->Breaker(1)->Replacement(), " sowie ");
}

TEST_F(SettingsRoutes, TheStratigraphyTreesMenuAddsASubUnitAndMoreColoursColoursIt) {
    start();
    Form->NewProject();
    // The file name points into the test's own directory before the stratigraphy is loaded.
    StratFileName = Dir.filePath(QStringLiteral("strat.KVS"));
    StratFiles->LoadDefault();
    TStratalist* list = StratFiles->GetStratalist(QString());
    // The list has no units yet, although the dialog's tree shows one top-level item. After OK
    // that item is the list's single unit, with the added sub-unit as its child.
    ASSERT_EQ(list->StrataCount(), 0);
    const QColor chosen(20, 120, 200);
    WhenOpen<gui::TDialogStrata>([&](gui::TDialogStrata& D) {
        QTreeWidget* tree = D.TVStrata;
        ASSERT_EQ(tree->topLevelItemCount(), 1);
        const QPointF on = tree->visualItemRect(tree->topLevelItem(0)).center();
        QMenu* menu = RightClick(tree->viewport(), on);
        ASSERT_EQ(menu, D.PopupMenu1);
        ASSERT_TRUE(ChooseMenuItem(menu, {QStringLiteral("Untereinheit einfügen")}));
        ASSERT_EQ(tree->topLevelItem(0)->childCount(), 1);
        // The new sub-unit has to be the current item, because the colour picked next goes to the
        // current unit.
        EXPECT_EQ(tree->currentItem(), tree->topLevelItem(0)->child(0));

        // "Mehr Farben...", the last of the colour list, chosen with the keyboard: the colour dialog's colour
        // is the unit's
        QComboBox* colours = D.AdvColorSelector1;
        const int more = colours->findText(QStringLiteral("Mehr Farben..."));
        ASSERT_GE(more, 0);
        WhenOpen<QColorDialog>([&chosen](QColorDialog& C) {
            C.setCurrentColor(chosen);
            C.accept();
        });
        // The End key goes to index count - 1, so it reaches this entry only while it is the last
        // one.
        ASSERT_EQ(more, colours->count() - 1);
        QTest::keyClick(colours, Qt::Key_End);
        // The text is looked up again because picking a colour may change the list. The selection
        // must not rest on the entry that opens the colour dialog.
        EXPECT_NE(colours->currentIndex(), colours->findText(QStringLiteral("Mehr Farben...")));
        press(D.Buttons, QDialogButtonBox::Ok);
    });
    ASSERT_TRUE(
        ChooseFromMenuBar(Form->menuBar(), {QStringLiteral("Extras"), QStringLiteral("Stratigraphie...")}));
    ASSERT_EQ(list->StrataCount(), 1);
    ASSERT_EQ(list->Strata(0)->ChildCount(), 1);
    // The colour is read from the list after OK, so it has passed from the colour dialog through
    // the tree into the settings.
    EXPECT_EQ(list->Strata(0)->Child(0)->Color(), gui::FromQColor(chosen));
}
