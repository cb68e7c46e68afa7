// The log sheet, the legend and the window's own doors reached as a user reaches them: paging the log
// sheet with Page Up and Page Down, the legend's context menu and its panel's "Als Vorgabe speichern",
// the welcome page's buttons and example list, "Beenden", and the field book's "Schließen".
#include "window_routes.h"

#include "app/commands/field_book_commands.h"
#include "app/commands/file_commands.h"
#include "app/project_link.h"
#include "app/view_rules.h"
#include "app/welcome_panel.h"
#include "core/documents/legend.h"
#include "core/documents/log_sheet.h"
#include "core/project/project.h"
#include "core/settings/settings_variables.h"
#include "gui/documents/legend_selection_dialog.h"
#include "gui/inspector/inspector_widget.h"
#include "gui/project/briefcase_form.h"
#include "platform/registry/registry_ini_file.h"
#include "platform/ui/editor_registry.h"
#include "platform/ui/inspector.h"
#include "support/window_steps.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace kv;
using namespace kv::app;
using namespace kv::test;

namespace {

// Operates the main window with simulated clicks and keys and checks both what it shows and the
// document behind it. The tests start either on the welcome page or with a new project of some
// layers, and reach a view by clicking its view button. Where the program would ask the user
// something, the answer or the chosen file is set before the click, because the question is
// answered during it. Inspector fields are filled through typeInto, which also lets the events
// that follow an entry run.
class DocumentRoutes : public WindowRoutes {
protected:
    void TearDown() override {
        Form.reset(); // while the editors are there that its objects call as they go
        // Empty entries replace what the context menu test registers, since the registry outlives
        // the fixture.
        for (const char* e : {"TLegendeDlg", "TLegendeDlg.Hide"})
            RegisterEditor(QString::fromLatin1(e), {});
        WindowRoutes::TearDown();
    }
    // Sends the key to the widget that has the focus, as the keyboard would, and to the window
    // itself when none has it.
    void key(Qt::Key Key) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : Form.get(), Key);
    }
    /// Types Text into the inspector's field of Item and confirms it with Return.
    void typeInto(TInspectorItem* Item, const QString& Text) {
        auto* edit = qobject_cast<QLineEdit*>(Form->IBProp->Editor(Item));
        ASSERT_NE(edit, nullptr) << Item->Caption.toStdString();
        edit->selectAll();
        QTest::keyClicks(edit, Text);
        QTest::keyClick(edit, Qt::Key_Return);
        QApplication::processEvents();
    }
};

} // namespace

TEST_F(DocumentRoutes, PageDownAndPageUpTurnTheLogSheetsPages) {
    // Eighty layers are meant to fill more than two pages; the assertion below makes sure of it,
    // because the steps go as far as page 3.
    newProjectWithLayers(80);
    QTest::mouseClick(Form->ViewButton[ButtonTagOfView(vmVerzeichnis)], Qt::LeftButton);
    ASSERT_EQ(Form->ViewMode(), vmVerzeichnis);
    paint();
    TVerzeichnis* sheet = doc()->Verzeichnis.get();
    const int pages = sheet->GetPageCount();
    ASSERT_GT(pages, 2);
    ASSERT_EQ(sheet->GetPage(), 1);
    Form->activateWindow();
    // Qt reports a focus widget only for the active window, so the keys wait until the window is
    // active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    // The page expected after each key, starting from page 1: 2, 3, 2 and back to 1.
    const struct {
        Qt::Key Key;
        int Page;
    } steps[] = {{Qt::Key_PageDown, 2}, {Qt::Key_PageDown, 3}, {Qt::Key_PageUp, 2}, {Qt::Key_PageUp, 1}};
    for (const auto& s : steps) {
        key(s.Key);
        paint();
        EXPECT_EQ(sheet->GetPage(), s.Page);
        // Only the page text is looked for, so the status panel may show more beside it.
        EXPECT_TRUE(
            Form->StatusPanel[2]->text().contains(QStringLiteral("Seite %1 von %2").arg(s.Page).arg(pages)))
            << Form->StatusPanel[2]->text().toStdString();
    }
    // before the first page there is none
    key(Qt::Key_PageUp);
    EXPECT_EQ(sheet->GetPage(), 1);
}

TEST_F(DocumentRoutes, TheLegendsContextMenuOpensItsSelection) {
    // Has to come before the menu entry is chosen, which relies on the registered editor to open
    // the selection.
    gui::RegisterLegendSelectionEditors();
    newProjectWithLayers();
    QTest::mouseClick(Form->ViewButton[ButtonTagOfView(vmLegende)], Qt::LeftButton);
    ASSERT_EQ(Form->ViewMode(), vmLegende);
    TLegend* legend = doc()->Legend.get();
    ASSERT_TRUE(legend->Automatic());
    ASSERT_TRUE(Form->PropBar->Panel(0)->Item(0)->BoolValue);
    // Cleared so that the modified flag checked below stems from the menu entry alone.
    Form->SetIsModified(false);
    ASSERT_TRUE(ChooseMenuItem(rightClickSheet({300, 300}), {QStringLiteral("Legende...")}));
    gui::TLegendeDlg* dlg = gui::LegendeDlg();
    // The dialog is not modal: the test goes on while it is visible.
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->BoundLegend(), legend);
    // Opening the selection is enough to end the automatic legend; nothing has been chosen in it
    // yet.
    EXPECT_FALSE(legend->Automatic());
    EXPECT_TRUE(Form->IsModified());
    // the inspector shows the legend as it is now
    QApplication::processEvents();
    EXPECT_FALSE(Form->PropBar->Panel(0)->Item(0)->BoolValue);
}

TEST_F(DocumentRoutes, TheLegendsButtonSavesItsStratigraphyAsTheDefaults) {
    newProjectWithLayers();
    QTest::mouseClick(Form->ViewButton[ButtonTagOfView(vmLegende)], Qt::LeftButton);
    ASSERT_EQ(Form->ViewMode(), vmLegende);
    TInspectorPanel* strat = Form->PropBar->Panel(1);
    ASSERT_NE(strat, nullptr);
    ASSERT_EQ(strat->Item(1)->Caption, "Überschrift");
    typeInto(strat->Item(1), QStringLiteral("Schichtenfolge"));
    // The panel is fetched again, because the entry just confirmed may have refilled the
    // inspector.
    TInspectorItem* save = Form->PropBar->Panel(1)->Item(9);
    ASSERT_EQ(save->Caption, "Als Vorgabe speichern");
    auto* button = qobject_cast<QPushButton*>(Form->IBProp->Editor(save));
    ASSERT_NE(button, nullptr);
    TRegistryIniFile ini(RegistryKey);
    // The registry must not hold the title beforehand, or the comparison after the click would
    // prove nothing.
    ASSERT_NE(ini.ReadString(QStringLiteral("Stratigraphie"), QStringLiteral("Title"), QString()),
              "Schichtenfolge");
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(TRegistryIniFile(RegistryKey)
                  .ReadString(QStringLiteral("Stratigraphie"), QStringLiteral("Title"), QString()),
              "Schichtenfolge");
}

TEST_F(DocumentRoutes, TheWelcomePagesButtonOpensTheProjectChosen) {
    start();
    const QString file = Dir.filePath(QStringLiteral("Beispiel.KVD"));
    // A copy is opened, so the example shipped with the data stays untouched.
    ASSERT_TRUE(QFile::copy(QStringLiteral(KV_DATA_DIR "/examples/Beispielprojekt.KVD"), file));
    QStringList asked;
    // Takes the place of the file dialog. It records each call, which lets the test check that the
    // user is asked exactly once.
    Form->FileCommands().ChooseOpenFile = [&](const QString& Current) {
        asked << Current;
        return file;
    };
    ASSERT_TRUE(Form->PanelWelcome->isVisible());
    QPushButton* other = Form->PanelWelcome->BtnOpenOtherProject;
    EXPECT_EQ(other->text(), "Ein anderes Projekt öffnen...");
    QTest::mouseClick(other, Qt::LeftButton);
    EXPECT_EQ(asked.size(), 1);
    ASSERT_NE(doc(), nullptr);
    EXPECT_EQ(Form->Filename(), file);
    QApplication::processEvents();
    // isVisibleTo tells whether the panel itself was hidden, even if the window around it were not
    // on the screen.
    EXPECT_FALSE(Form->PanelWelcome->isVisibleTo(Form.get()));
}

TEST_F(DocumentRoutes, AnExampleClickedOnTheWelcomePageIsOpened) {
    start();
    QListWidget* examples = Form->PanelWelcome->ExamplesPolyList;
    ASSERT_TRUE(examples->isVisible());
    ASSERT_GT(examples->count(), 1) << "the welcome page lists no example";
    // Row 1 is taken as the first example, which is why the list needs at least two rows.
    QListWidgetItem* first = examples->item(1);
    const QString file = TWelcomePanel::ItemFile(first);
    ASSERT_FALSE(file.isEmpty());
    // An item view receives its mouse events on the viewport, and visualItemRect is given in the
    // viewport's coordinates.
    QTest::mouseClick(examples->viewport(), Qt::LeftButton, Qt::NoModifier,
                      examples->visualItemRect(first).center());
    ASSERT_NE(doc(), nullptr);
    EXPECT_GT(doc()->Count(), 0);
    QApplication::processEvents();
    EXPECT_FALSE(Form->PanelWelcome->isVisibleTo(Form.get()));
}

TEST_F(DocumentRoutes, BeendenAsksForTheChangesAndClosesTheWindow) {
    newProjectWithLayers();
    // Marks the project as changed, so that closing has something to ask about.
    Form->SetIsModified(true);
    // Abbrechen: the window stays, with its project
    Msgs->Answer = mrCancel;
    Msgs->Texts.clear();
    ASSERT_TRUE(ChooseFromMenuBar(Form->menuBar(), {QStringLiteral("Datei"), QStringLiteral("Beenden")}));
    // Exactly one question for one attempt to close.
    EXPECT_EQ(Msgs->Texts.size(), 1);
    EXPECT_TRUE(Form->isVisible());
    EXPECT_NE(doc(), nullptr);
    // Nein: closed without saving
    Msgs->Answer = mrNo;
    ASSERT_TRUE(ChooseFromMenuBar(Form->menuBar(), {QStringLiteral("Datei"), QStringLiteral("Beenden")}));
    // The window is closed but the object still exists; TearDown deletes it.
    EXPECT_FALSE(Form->isVisible());
}

TEST_F(DocumentRoutes, SchliessenClosesTheFieldBook) {
    newProjectWithLayers();
    ASSERT_TRUE(ChooseFromMenuBar(Form->menuBar(), {QStringLiteral("Extras"), QStringLiteral("Feldbuch")}));
    gui::TBriefcaseForm* book = Form->FieldBookCommands().Form();
    ASSERT_NE(book, nullptr);
    ASSERT_TRUE(book->isVisible());
    auto* close = book->findChild<QPushButton*>(QStringLiteral("BtnClose"));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text(), "Schließen");
    QTest::mouseClick(close, Qt::LeftButton);
    // Closing only hides the form, so the pointer can still be used here.
    EXPECT_FALSE(book->isVisible());
    EXPECT_TRUE(Form->isVisible());
}
