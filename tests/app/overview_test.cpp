// The project overview "Projektverwaltung", the borehole search (Ctrl+F) and the rescue of a damaged
// file through the main window on the example project, clicked and typed as a user does.
#include "app/commands/overview_commands.h"
#include "app/frame_form.h"
#include "app/project_link.h"
#include "core/borehole/borehole.h"
#include "core/foundation/object_list.h"
#include "core/project/file_rescue.h"
#include "core/project/project.h"
#include "core/settings/settings_variables.h"
#include "gui/project/find_borehole_dialog.h"
#include "gui/project/overview_list.h"
#include "gui/project/rescue_form.h"
#include "platform/clipboard/clipboard.h"
#include "platform/ui/editor_registry.h"
#include "platform/ui/inspector.h"
#include "platform/rtl/format_settings.h"
#include "platform/ui/message_service.h"
#include "support/test_support.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace kv;
using namespace kv::app;

namespace {

// Takes the place of the message boxes: Show keeps the text and returns at once, so no question
// blocks a test. The fixture hands the object over to Work and keeps only the raw pointer Msgs to
// read Texts and set Answer.
class TRecordedMessages : public IMessageService {
public:
    TMsgAnswer Show(TMsgKind, const QString& Text, TMsgButtons) override {
        Texts << Text;
        return Answer;
    }
    QStringList Texts;
    // The same answer goes to every message until a test changes it, so it has to be set before
    // the click or key that raises a question.
    TMsgAnswer Answer = mrOk;
};

/// Runs Step on the modal dialog of class T as soon as it shows.
template <class T> void whenShown(std::function<void(T&)> Step) {
    // The timer lives on the heap because whenShown returns before the dialog exists. The caller
    // arms it first and then opens the dialog with a call that blocks; the dialog's own event loop
    // delivers the timeouts. Step has to close the dialog, or that call does not return.
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, Step] {
        // While no modal widget is up, or one of another class, the cast gives null and the next
        // timeout tries again.
        if (auto* d = qobject_cast<T*>(QApplication::activeModalWidget())) {
            // Stopped before Step runs, since clicks in Step may process events and a further
            // timeout would start Step a second time. deleteLater is needed because the timer is
            // still emitting the signal that runs this lambda.
            timer->stop();
            timer->deleteLater();
            Step(*d);
        }
    });
    timer->start();
}

// Each test gets its own main window with the example project open, a message service that
// records, and a clipboard in memory. Tests reach the project through doc() and the overview
// through showOverview(), then compare what the list shows with what the project holds.
class Overview : public ::testing::Test {
protected:
    void SetUp() override {
        auto m = std::make_unique<TRecordedMessages>();
        // The raw pointer is taken before the move below, which leaves m empty.
        Msgs = m.get();
        ASSERT_TRUE(Work.Install(Dir, std::move(m)));
        SetClipboardBackend(NewMemoryClipboard());
        gui::RegisterFindBoreholeEditor();
        gui::RegisterRescueEditor();
        SetProjectFactory({});

        TFrameFormOptions o;
        o.ChooseSymbolFile = [](const QString&) { return QString(); };
        Form = std::make_unique<TFrameForm>(std::move(o));
        Example = QStringLiteral(KV_DATA_DIR "/examples/Beispielprojekt.KVD");
        ASSERT_TRUE(QFileInfo::exists(Example));
        ASSERT_TRUE(Form->Open(Example));
        Form->resize(1200, 800);
        Form->show();
        QApplication::processEvents();
        // Messages from opening the project are dropped, so tests that count Texts see only their
        // own.
        Msgs->Texts.clear();
    }
    void TearDown() override {
        // The window goes first, while the editors, the clipboard and the workplace it was built
        // on are still in place.
        Form.reset();
        RegisterEditor(QStringLiteral("TFormFindProfil"), {});
        RegisterEditor(QStringLiteral("TRescueForm"), {});
        // This is a static member, and the rescue test stores a lambda in it that refers to its
        // own local variables. Left set, it would outlive them and reach the next test.
        gui::TRescueForm::ChooseSaveFile = {};
        SetClipboardBackend(nullptr);
        Work.Restore();
    }

    // Valid only while a project is open, so not after CloseProject.
    TProject& doc() { return *Form->Project()->Document(); }

    // Opens the window through the action, as the user does. The reference must not be used after
    // CloseProject, which frees the window.
    gui::TOverviewList& showOverview() {
        Form->ActionProjectOverview->trigger();
        QApplication::processEvents();
        gui::TOverviewList* o = Form->OverviewCommands().Overview();
        EXPECT_NE(o, nullptr);
        return *o;
    }

    static QStringList column(const gui::TOverviewList& O, int Column) {
        QStringList out;
        for (int i = 0; i < O.HoleList->topLevelItemCount(); ++i)
            out << O.HoleList->topLevelItem(i)->text(Column);
        return out;
    }

    // Names in the project's order, which is also the order of column 0 until a header click sorts
    // the list.
    QStringList projectNames() {
        QStringList out;
        for (int32_t i = 0; i < doc().Count(); ++i)
            out << doc().Profil(i)->Name();
        return out;
    }

    void clickHeader(gui::TOverviewList& O, int Column) {
        QHeaderView* h = O.HoleList->header();
        // The middle of the section is hit because a press near its edge would start resizing the
        // column. sectionViewportPosition already allows for horizontal scrolling, so the point
        // fits the header's viewport.
        const QPoint at(h->sectionViewportPosition(Column) + h->sectionSize(Column) / 2, h->height() / 2);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, at);
    }

    // The assertion leaves only this helper, not the calling test; a missing row is reported as a
    // failure and the test goes on without a selection.
    void selectRow(gui::TOverviewList& O, int Row) {
        QTreeWidgetItem* item = O.HoleList->topLevelItem(Row);
        ASSERT_NE(item, nullptr);
        // visualItemRect is in viewport coordinates, so the click goes to the viewport and not to
        // the tree widget itself.
        QTest::mouseClick(O.HoleList->viewport(), Qt::LeftButton, {}, O.HoleList->visualItemRect(item).center());
    }

    // Declared first and therefore destroyed last, so the directory outlasts the window and the
    // workplace that use it.
    QTemporaryDir Dir;
    QString Example;
    TRecordedMessages* Msgs = nullptr;
    std::unique_ptr<TFrameForm> Form;

private:
    kv::test::TTestWorkplace Work;
};

TEST_F(Overview, ListsTheExampleProjectAndCopiesTheTable) {
    // coordinates keep their centimetres in the list and in the copied table, with the user's comma
    const TFormatSettings saved = DefaultFormatSettings();
    DefaultFormatSettings().DecimalSeparator = ',';
    // A destructor puts the separator back even when an ASSERT leaves the test early; otherwise
    // later tests would run with the comma.
    struct TRestore {
        TFormatSettings S;
        ~TRestore() { DefaultFormatSettings() = S; }
    } restore{saved};
    doc().Profil(0)->SetRechts(3456123.45);
    doc().Profil(0)->SetHoch(5678901.2);
    // Ten significant digits: a conversion with the usual six would turn 12345678.91 into
    // 1.23457e+07 and lose the centimetres.
    doc().Profil(0)->SetX(12345678.91);
    gui::TOverviewList& o = showOverview();
    ASSERT_GE(doc().Count(), 2);
    EXPECT_TRUE(o.isVisible());
    EXPECT_EQ(o.windowTitle(), "Projektverwaltung");
    EXPECT_EQ(column(o, 0), projectNames());
    EXPECT_EQ(o.StatusCount->text(), QStringLiteral("%1 Bohrungen").arg(doc().Count()));
    EXPECT_EQ(o.StatusText->text(), Form->Filename());
    TProfil* first = doc().Profil(0);
    QTreeWidgetItem* row = o.HoleList->topLevelItem(0);
    EXPECT_EQ(row->text(1), gui::OverviewNumber(first->X()));
    EXPECT_EQ(row->text(8), gui::OverviewNumber(first->MaxDepth()));
    EXPECT_EQ(row->text(9), first->DateText());
    // Written out as literals, because the comparisons with OverviewNumber above would still hold
    // if that function itself dropped digits. 5678901.2 shows that no zero is added at the end.
    EXPECT_EQ(row->text(1), "12345678,91");
    EXPECT_EQ(row->text(3), "3456123,45");
    EXPECT_EQ(row->text(4), "5678901,2");

    // nothing selected: copy and delete are off
    EXPECT_FALSE(o.CopyBtn->isEnabled());
    EXPECT_FALSE(o.BtnDelete->isEnabled());

    QTest::mouseClick(o.BtnCopyTable, Qt::LeftButton);
    // If no text reached the clipboard, the empty fallback splits into no lines and the size check
    // below stops the test before lines[0] is read.
    const QStringList lines = QString::fromUtf8(Clipboard().GetData(QStringLiteral("text/plain")).value_or(""))
                                  .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // One line of captions and one for each borehole.
    ASSERT_EQ(lines.size(), doc().Count() + 1);
    EXPECT_EQ(lines[0], gui::OverviewColumnCaptions().join('\t'));
    EXPECT_EQ(lines[1].split('\t').size(), 11);
    EXPECT_EQ(lines[1].split('\t')[0], first->Name());
    // mid(1, 4) takes columns 1 to 4. Column 2 is compared with the row's own text because the
    // test sets no value for it.
    EXPECT_EQ(lines[1].split('\t').mid(1, 4), QStringList({"12345678,91", row->text(2), "3456123,45", "5678901,2"}));

    test::SavePicture(o.grab().toImage(), QStringLiteral("app_overview"));
    QTest::mouseClick(o.BtnClose, Qt::LeftButton);
    EXPECT_FALSE(o.isVisible());
}

TEST_F(Overview, ColumnsSortAscendingInATotalOrder) {
    // four boreholes with altitudes, dates and enclosures chosen to tell the orders apart
    struct Row {
        const char* Name;
        double NN;
        const char* Date;
        const char* Anlage;
    };
    const Row rows[] = {{"B2", 12.5, "15.01.2013", "b"},
                        {"B10", 9.25, "01.02.2012", "C"},
                        {"B1", 100, "kein Datum", "a"},
                        {"B3", -3, "03.03.2011", "B"}};
    // The old boreholes are collected before the new ones are made, since deleting shifts the
    // indexes. They are deleted only afterwards: a project that loses its last borehole makes a
    // new one, and that would be a fifth row.
    std::vector<TProfil*> old;
    for (int32_t i = 0; i < doc().Count(); ++i)
        old.push_back(doc().Profil(i));
    for (const Row& r : rows) {
        TProfil* p = doc().CreateNewBoreHole();
        p->SetName(r.Name);
        p->SetNNAltitude(r.NN);
        p->SetDateText(r.Date);
        p->SetAnlage(r.Anlage);
    }
    for (TProfil* p : old)
        doc().DeleteProfil(p);
    gui::TOverviewList& o = showOverview();
    ASSERT_EQ(o.HoleList->topLevelItemCount(), 4);
    // a text that is no number stands first; the others by value
    o.HoleList->topLevelItem(1)->setText(6, QStringLiteral("unbekannt"));

    struct Case {
        int Column;
        QStringList Names;
    };
    // Column 6: B10 now reads "unbekannt" and leads, then -3, 12.5 and 100; as text, 100 would
    // come before 12.5. Column 9: "kein Datum" leads, then 2011, 2012, 2013, although "01.02.2012"
    // is the smaller text than "03.03.2011". Column 10: a, B, b, C, so case counts only between
    // equal letters, where the capital goes first.
    const Case cases[] = {{6, {"B10", "B3", "B2", "B1"}},
                          {9, {"B1", "B3", "B10", "B2"}},
                          {10, {"B1", "B3", "B2", "B10"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Column);
        clickHeader(o, c.Column);
        EXPECT_EQ(column(o, 0), c.Names);
        // a second click sorts ascending again
        clickHeader(o, c.Column);
        EXPECT_EQ(column(o, 0), c.Names);
    }
    // two rows without a number: ordered by their text, whatever order they stood in
    o.HoleList->topLevelItem(0)->setText(6, QStringLiteral("z"));
    // The last sort left B1 in row 0 and B10 in row 3, so B1 now reads "z" and B10 "a".
    o.HoleList->topLevelItem(3)->setText(6, QStringLiteral("a"));
    // Sorting by name puts B1 ahead of B10, so "z" stands before "a" and the next sort has to swap
    // them. A sort that merely kept rows without a number in their old order would fail here.
    clickHeader(o, 0);
    const QStringList byName = column(o, 0);
    clickHeader(o, 6);
    const QStringList first = column(o, 6).mid(0, 2);
    EXPECT_EQ(first, QStringList({"a", "z"}));
    // Names sort as text, not by the number in them: B10 comes before B2.
    EXPECT_EQ(byName, QStringList({"B1", "B10", "B2", "B3"}));
}

TEST_F(Overview, CopyPasteRenameAndDelete) {
    gui::TOverviewList& o = showOverview();
    const int32_t n = doc().Count();
    selectRow(o, 0);
    TProfil* first = doc().Profil(0);
    EXPECT_EQ(o.SelectedProfil(), first);
    EXPECT_TRUE(o.CopyBtn->isEnabled());
    // The clipboard was created empty in SetUp, so there is nothing to paste yet.
    EXPECT_FALSE(o.PasteBtn->isEnabled());

    // copy and paste: a new borehole with the same record, active, in a new row
    QTest::mouseClick(o.CopyBtn, Qt::LeftButton);
    EXPECT_TRUE(o.PasteBtn->isEnabled());
    QTest::mouseClick(o.PasteBtn, Qt::LeftButton);
    ASSERT_EQ(doc().Count(), n + 1);
    // A pasted borehole is appended, so it has the index that was the count before.
    TProfil* pasted = doc().Profil(n);
    EXPECT_NE(pasted, first);
    EXPECT_EQ(pasted->Name(), first->Name());
    EXPECT_EQ(pasted->NumLayers(), first->NumLayers());
    EXPECT_EQ(doc().Activ(), pasted);
    EXPECT_EQ(o.HoleList->topLevelItemCount(), n + 1);
    EXPECT_TRUE(Form->IsModified());

    // an object that is not a borehole adds nothing
    TObjectList list;
    // The list is a properly written object in the same clipboard format, so this paste fails on
    // the type of the object and not on broken data.
    ASSERT_TRUE(CopyObjectToClipboard(ObjectClipboardFormat, &list));
    QTest::mouseClick(o.PasteBtn, Qt::LeftButton);
    EXPECT_EQ(doc().Count(), n + 1);
    // data from another program that claims a borehole but breaks off: an error, nothing added
    for (const QByteArray& bad : {QByteArray("\x07TProfil\xFF\xFF\xFF\x7F", 12), QByteArray("\x3FTProfil"),
                                  QByteArray("\x07TPro")}) {
        // Cleared in each round, so the check below means exactly one message for each damaged
        // paste.
        Msgs->Texts.clear();
        ASSERT_TRUE(SetClipboardData(ObjectClipboardFormat, bad));
        QTest::mouseClick(o.PasteBtn, Qt::LeftButton);
        EXPECT_EQ(doc().Count(), n + 1);
        EXPECT_EQ(Msgs->Texts.size(), 1);
    }

    // rename in place: F2, the new name, Enter
    o.SelectProfil(pasted);
    // A widget gets the keyboard focus only in the active window; without this, focusWidget()
    // below could not return the editor.
    QApplication::setActiveWindow(&o);
    o.HoleList->setFocus();
    QTest::keyClick(o.HoleList, Qt::Key_F2);
    // The editor opened in the row takes the focus from the list. If the focus is still on the
    // list, F2 opened nothing.
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor, o.HoleList) << "no editor opened";
    // Selects the old name, so the typed text replaces it instead of being added to it.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("Kopie"));
    auto* line = qobject_cast<QLineEdit*>(editor);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), "Kopie");
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents(); // the editor hands its text over through the event loop
    EXPECT_EQ(pasted->Name(), "Kopie");

    // delete every row with the Delete key (yes to the question for a borehole a section shows):
    // the last delete leaves the borehole the project makes, and the list shows it
    Msgs->Answer = mrYes;
    // n boreholes from the file and the pasted one. Row 0 is taken each time because the remaining
    // rows move up.
    for (int32_t i = 0; i < n + 1; ++i) {
        selectRow(o, 0);
        QTest::keyClick(o.HoleList, Qt::Key_Delete);
    }
    ASSERT_EQ(doc().Count(), 1);
    EXPECT_EQ(column(o, 0), projectNames());
    EXPECT_EQ(o.StatusCount->text(), "1 Bohrungen");
    EXPECT_EQ(o.SelectedProfil(), nullptr);
    EXPECT_FALSE(o.BtnDelete->isEnabled());

    // closing the project frees the window
    Form->CloseProject();
    EXPECT_EQ(Form->OverviewCommands().Overview(), nullptr);
}

TEST_F(Overview, ABoreholeDeletedThereComesBackWithTheWindowsUndo) {
    const QStringList before = projectNames();
    ASSERT_GE(before.size(), 2);
    // The names a user sees in the navigator's first panel; hidden items are skipped.
    auto navigator = [&] {
        QStringList names;
        TInspectorPanel* p = Form->NavBar->Panel(0);
        for (int32_t i = 0; i < p->ItemCount(); ++i)
            if (p->Item(i)->Visible) names << p->Item(i)->TextValue;
        return names;
    };
    QAction* menuUndo = nullptr;
    // The menu entry is looked up by its caption and checked in its own right, besides
    // ActionEditUndo.
    for (QAction* a : Form->EditMenu->actions())
        if (a->text() == QStringLiteral("Rückgängig")) menuUndo = a;
    ASSERT_NE(menuUndo, nullptr);
    EXPECT_FALSE(menuUndo->isEnabled());
    Msgs->Answer = mrYes;

    // first with Ctrl+Z in the overview itself, then with Ctrl+Z in the window, then from the menu in
    // the section view, where the section's own undo would otherwise answer
    enum TWhere { InOverview, InWindow, FromMenu };
    struct Case {
        TViewMode View;
        TWhere Where;
    };
    // Each round ends with the project as it was at the start, so before serves for all three.
    for (const Case c : {Case{vmProfil, InOverview}, Case{vmProfil, InWindow}, Case{vmSchnitt, FromMenu}}) {
        SCOPED_TRACE(int(c.Where));
        Form->SetViewMode(c.View);
        gui::TOverviewList& o = showOverview();
        // a modal window: the main window takes no click while it is open
        EXPECT_EQ(o.windowModality(), Qt::ApplicationModal);
        EXPECT_TRUE(o.isModal());
        selectRow(o, 1);
        TProfil* gone = o.SelectedProfil();
        ASSERT_EQ(gone, doc().Profil(1));
        const QString goneName = gone->Name();
        Msgs->Texts.clear();
        QTest::mouseClick(o.BtnDelete, Qt::LeftButton);
        ASSERT_EQ(doc().IndexOf(gone), -1);
        // the question (asked because a section shows it) promises the undo
        if (!Msgs->Texts.isEmpty()) {
            EXPECT_TRUE(Msgs->Texts.last().contains(QStringLiteral("Rückgängig")));
        }
        // The navigator has to drop the borehole at once, while the overview is still open.
        EXPECT_FALSE(navigator().contains(gone->Name()));
        EXPECT_TRUE(Form->ActionEditUndo->isEnabled());
        EXPECT_TRUE(Form->IsModified());
        if (c.Where == InOverview) {
            QApplication::setActiveWindow(&o);
            o.activateWindow();
            // A key shortcut is delivered only to an active window, and activation may come late
            // through the event loop.
            ASSERT_TRUE(QTest::qWaitForWindowActive(&o));
            QTest::keyClick(o.HoleList, Qt::Key_Z, Qt::ControlModifier);
            QApplication::processEvents();
            EXPECT_EQ(column(o, 0), before) << "the overview lists the borehole brought back";
        }
        // Closed before the undo in the main window, which takes no input while this modal window
        // is open. In the first round the undo has already happened.
        QTest::mouseClick(o.BtnClose, Qt::LeftButton);
        EXPECT_FALSE(o.isVisible());

        if (c.Where == InWindow) {
            QApplication::setActiveWindow(Form.get());
            Form->activateWindow();
            QTest::keyClick(Form.get(), Qt::Key_Z, Qt::ControlModifier);
        } else if (c.Where == FromMenu) {
            menuUndo->trigger();
        }
        QApplication::processEvents();
        // back at its place, active, in the navigator; a second undo has nothing left
        EXPECT_EQ(projectNames(), before);
        EXPECT_EQ(doc().Profil(1)->Name(), goneName);
        EXPECT_EQ(doc().Activ(), doc().Profil(1));
        EXPECT_EQ(navigator(), before);
        // Each round deletes one borehole, so one undo uses up all there is.
        EXPECT_FALSE(Form->ActionEditUndo->isEnabled());
    }
    // an open overview lists the borehole brought back
    gui::TOverviewList& o = showOverview();
    selectRow(o, 0);
    QTest::mouseClick(o.BtnDelete, Qt::LeftButton);
    ASSERT_EQ(column(o, 0).size(), before.size() - 1);
    // Triggered directly, since the open modal window would hold back a click or key meant for the
    // main window.
    Form->ActionEditUndo->trigger();
    EXPECT_EQ(column(o, 0), before);
}

TEST_F(Overview, CtrlFFindsBoreholesByAPartOfTheName) {
    doc().CreateNewBoreHole()->SetName(QStringLiteral("B1"));
    doc().CreateNewBoreHole()->SetName(QStringLiteral("Bohrung B10"));
    doc().CreateNewBoreHole()->SetName(QStringLiteral("KB 7"));
    // The second of the three just made, "Bohrung B10".
    TProfil* b10 = doc().Profil(doc().Count() - 2);
    // Another borehole is made active first, so that the change made by the search can be seen.
    doc().SetActiv(doc().Profil(0));
    QStringList listed, all;
    // Armed before the key press below, which returns only once the dialog is closed. For the same
    // reason the lambda may refer to local variables.
    whenShown<gui::TFormFindProfil>([&](gui::TFormFindProfil& d) {
        EXPECT_EQ(d.windowTitle(), "Bohrung suchen");
        for (int i = 0; i < d.ProfilListView->count(); ++i)
            all << d.ProfilListView->item(i)->text();
        // Typed in small letters to show that case does not matter: "b1" fits "B1" and "Bohrung
        // B10" but not "KB 7".
        QTest::keyClicks(d.EdtSearch, QStringLiteral("b1"));
        for (int i = 0; i < d.ProfilListView->count(); ++i)
            listed << d.ProfilListView->item(i)->text();
        // Row 1 of the shortened list, not of the project; the check on expected[1] would fail if
        // the dialog took the row number as a project index.
        d.ProfilListView->setCurrentRow(1);
        QTest::mouseClick(d.Buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    Form->activateWindow();
    QTest::keyClick(Form.get(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(all, projectNames());
    // Worked out from the project, because the example's own boreholes may contain "b1" as well.
    // That is also why the check against b10 below is conditional.
    QStringList expected;
    for (const QString& name : projectNames())
        if (name.contains("b1", Qt::CaseInsensitive)) expected << name;
    EXPECT_EQ(listed, expected);
    ASSERT_GE(expected.size(), 2);
    EXPECT_TRUE(listed.contains("B1") && listed.contains("Bohrung B10"));
    EXPECT_EQ(doc().Activ()->Name(), expected[1]);
    if (expected[1] == "Bohrung B10") {
        EXPECT_EQ(doc().Activ(), b10);
    }

    // cancelled: nothing changes
    TProfil* before = doc().Activ();
    whenShown<gui::TFormFindProfil>([](gui::TFormFindProfil& d) {
        // A row is marked before cancelling, so the test shows that marking alone does not change
        // the active borehole.
        d.ProfilListView->setCurrentRow(0);
        d.reject();
    });
    EXPECT_FALSE(Form->OverviewCommands().FindBorehole());
    EXPECT_EQ(doc().Activ(), before);
}

TEST_F(Overview, RescueFromTheFileMenuSavesTheBoreholesOfADamagedFile) {
    ASSERT_TRUE(Form->Rescue1->isVisible());
    // the example project with its head and its middle destroyed
    QFile f(Example);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    const QStringList names = projectNames();
    const qsizetype firstRecord = bytes.indexOf("\x07TProfil");
    // The 200 bytes overwritten next must end before the first borehole record; otherwise the test
    // could not expect every borehole back.
    ASSERT_GT(firstRecord, 200);
    // Replaced by the same number of bytes, so the records keep their positions and the file its
    // size.
    bytes.replace(0, 200, QByteArray(200, '\xFF'));
    const QString damaged = Dir.filePath(QStringLiteral("kaputt.KVD"));
    {
        // The inner block closes the file, so its content is written out before it is opened
        // below.
        QFile out(damaged);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    // Makes sure the damage is real: if the file still opened normally, the rescue would prove
    // nothing.
    EXPECT_NE(TProject::Open(damaged).Status, lsOk);

    const QString saved = Dir.filePath(QStringLiteral("gerettet.KVD"));
    // These two functions answer in place of the file dialogs, for the damaged file and for the
    // rescued one.
    Form->OverviewCommands().ChooseRescueFile = [&] { return damaged; };
    gui::TRescueForm::ChooseSaveFile = [&](QWidget*) { return saved; };
    QStringList labels;
    // The window's texts are collected here and compared after it has closed; the count of four
    // also shows that this step ran to its end.
    whenShown<gui::TRescueForm>([&](gui::TRescueForm& w) {
        labels << w.windowTitle() << w.LblFileVersion->text() << w.LblFileSize->text();
        test::SavePicture(w.grab().toImage(), QStringLiteral("app_rescue"));
        // nothing checked: the message, no file
        QTest::mouseClick(w.BtnSave, Qt::LeftButton);
        // Taken between the two saves: "0" means that saving with nothing checked wrote no file.
        labels << QString::number(QFileInfo::exists(saved));
        // After this click the same save button writes every borehole, as the comparison of
        // rescued with names shows.
        QTest::mouseClick(w.Button2, Qt::LeftButton);
        QTest::mouseClick(w.BtnSave, Qt::LeftButton);
        QTest::mouseClick(w.BtnClose, Qt::LeftButton);
    });
    Form->Rescue1->trigger();
    ASSERT_EQ(labels.size(), 4);
    EXPECT_EQ(labels[0], "Bohrungen wiederherstellen");
    // The version cannot be read from the overwritten head and is shown as 0.0.
    EXPECT_EQ(labels[1], "Dateiversion: 0.0");
    EXPECT_EQ(labels[2], QStringLiteral("Dateigröße: %1 Byte").arg(bytes.size()));
    EXPECT_EQ(labels[3], "0");
    EXPECT_TRUE(Msgs->Texts.contains(QString::fromUtf8(RescueNothingChecked)));
    TProjectOpenResult r = TProject::Open(saved);
    ASSERT_EQ(r.Status, lsOk) << r.Message.toStdString();
    QStringList rescued;
    for (int32_t i = 0; i < r.Project->Count(); ++i)
        rescued << r.Project->Profil(i)->Name();
    EXPECT_EQ(rescued, names);

    // a file that cannot be read is reported
    Msgs->Texts.clear();
    // No step is armed for this call, so it has to end with the message alone; a rescue window
    // would have nobody to close it.
    Form->OverviewCommands().ChooseRescueFile = [&] { return Dir.filePath(QStringLiteral("fehlt.KVD")); };
    Form->Rescue1->trigger();
    EXPECT_EQ(Msgs->Texts.size(), 1);
}

} // namespace
