// The field book in the running window: "Feldbuch" opens its list, a borehole dragged there from the
// navigator (its project row once), other drags refused, rows taken over into the project and deleted
// from the field book, a row that cannot be read leaving the project and the field book as they were,
// sorting by date, and an Access field book listed and taken from but never written.

#include "app/commands/field_book_commands.h"
#include "app/commands/navigator_commands.h"
#include "app/frame_form.h"
#include "app/project_link.h"
#include "core/borehole/access_field_book.h"
#include "core/borehole/borehole.h"
#include "core/borehole/field_book_database.h"
#include "core/column/layer.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/logsymbols/blow_count_diagram.h"
#include "core/project/files_changed_notifier.h"
#include "core/project/project.h"
#include "core/settings/settings_variables.h"
#include "gui/inspector/inspector_widget.h"
#include "gui/project/briefcase_form.h"
#include "platform/ui/inspector.h"
#include "platform/ui/message_service.h"
#include "support/file_faults.h"
#include "support/jet_file_builder.h"
#include "support/test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QDrag>
#include <QProgressDialog>
#include <QSqlDatabase>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>


#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kv;
using namespace kv::app;

namespace {

// Stands in for the message boxes: it records each text and answers at once, so no dialog holds a
// test up. SetUp hands the object to the test workplace and keeps a plain pointer to it. Tests
// clear Texts before a step and count them afterwards, which proves that one action gives one
// message, or none.
class TAnsweringMessages : public IMessageService {
public:
    // The answer depends on the kind alone: a confirmation gets Answer, anything else mrOk, and
    // the buttons offered are ignored. A test that wants a question refused has to set Answer to
    // mrNo before the action, because the reply is given inside the call.
    TMsgAnswer Show(TMsgKind Kind, const QString& Text, TMsgButtons) override {
        Texts << Text;
        return Kind == TMsgKind::Confirmation ? Answer : mrOk;
    }
    QStringList Texts;
    TMsgAnswer Answer = mrYes; ///< to every question
};

// Runs the real main window on a folder of its own. Tests act through the widgets and then check
// two sides: list() and project() for what the window holds, count() and fileBytes() for what the
// file holds. The field book in use is the global BriefcaseDBFile, so a test switches books by
// assigning it and triggering Feldbuch1 again. Trigger Feldbuch1 before book(), list() or a helper
// built on them.
class FieldBookWindow : public ::testing::Test {
protected:
    void SetUp() override {
        auto m = std::make_unique<TAnsweringMessages>();
        // The plain pointer is taken before the move, because afterwards m is empty and the
        // workplace has the object.
        Msgs = m.get();
        ASSERT_TRUE(Work.Install(Dir, std::move(m)));
        // SymbolLibrary is a global plain pointer. Its old value is kept so that TearDown can put
        // it back; otherwise it would point at Lib after the fixture has freed it.
        FOldLibrary = SymbolLibrary;
        Lib = TSymbolList::CreateFromStream(QStringLiteral(KV_DATA_DIR "/KV7Symbole.SYB"));
        SymbolLibrary = Lib.get();
        // The project factory is global as well: it is emptied before the window is built and
        // again once the window is gone, so nothing set in between reaches the next test.
        SetProjectFactory({});
        // A file name in the temporary folder, so each test begins with a field book that does not
        // exist yet. count() and exec() read this variable on each call and therefore follow a
        // test that changes it.
        BriefcaseDBFile = Dir.filePath(QStringLiteral("feldbuch.db"));
        // Off by default. A test that wants rows deleted after a take-over either sets this before
        // the window opens, as the check box takes its first state from it, or ticks the box
        // itself.
        BriefcaseDelete = false;
        TFrameFormOptions o;
        o.FilesChanged = std::make_unique<TLocalFilesChangedNotifier>();
        // An empty name in place of a file dialog, which would wait for a user.
        o.ChooseSymbolFile = [](const QString&) { return QString(); };
        Form = std::make_unique<TFrameForm>(std::move(o));
        // Delivers the events queued while the window was built, so that a test does not meet them
        // halfway through its own steps.
        QApplication::processEvents();
    }
    void TearDown() override {
        // The window goes first, while the symbol library and the message service it was built
        // with are still in place. Only then are the globals put back. Lib itself is freed later,
        // with the fixture's members, when SymbolLibrary no longer points at it.
        Form.reset();
        SetProjectFactory({});
        SymbolLibrary = FOldLibrary;
        Work.Restore();
    }

    /// "Baugrund Nord" with the borehole "B 1" of three layers.
    void openProject() {
        // The project is built apart, saved and then opened by the window. The window thus works
        // on what it read from the file and starts unmodified, which the drag test relies on when
        // it checks IsModified().
        TProject p;
        p.SetName(QStringLiteral("Baugrund Nord"));
        TProfil* b = p.CreateNewBoreHole();
        b->SetName(QStringLiteral("B 1"));
        b->SetDateText(QStringLiteral("31.12.2012"));
        // Later checks count on these three layers: two sends of "B 1" must give 6 rows in the
        // table layer, and deleting one of the two boreholes must leave 3.
        for (int i = 0; i < 3; ++i) b->AddLayer();
        b->ResortLayers();
        const QString file = Dir.filePath(QStringLiteral("Nord.KVD"));
        p.SaveToStream(file);
        ASSERT_TRUE(Form->Open(file));
    }
    // Asks the window for its document on each call, so a test does not hold on to a project the
    // window may have replaced.
    TProject& project() { return *Form->Project()->Document(); }
    gui::TBriefcaseForm& book() { return *Form->FieldBookCommands().Form(); }
    QTreeWidget& list() { return *book().List(); }
    // Counts in the file through a connection of its own, so the result does not depend on what
    // the list shows. A query without a row gives -1, which differs from an empty table's 0. Table
    // goes into the SQL text unchanged, so pass a literal.
    int count(const char* Table) {
        TFieldBookConnection c(BriefcaseDBFile);
        QSqlQuery q = c.Exec(QStringLiteral("SELECT COUNT(*) FROM ") + Table);
        return q.next() ? q.value(0).toInt() : -1;
    }
    // Writes behind the window's back: the list shows the change only after ActionRefreshView or a
    // new Feldbuch1. On a file that does not exist yet the connection creates the field book's
    // tables, which is why tests can insert straight into a new name. The connection ends with the
    // call.
    void exec(const QString& Sql) {
        TFieldBookConnection c(BriefcaseDBFile);
        c.Exec(Sql);
    }
    // Row is the position in the list as sorted now, not the key in the file: once the list is
    // sorted by date, the borehole with key 1 can stand in row 2. Without a modifier the click
    // replaces the selection; with Ctrl it adds the row.
    void clickRow(int Row, Qt::KeyboardModifiers Mods = Qt::NoModifier) {
        QTreeWidgetItem* item = list().topLevelItem(Row);
        QTest::mouseClick(list().viewport(), Qt::LeftButton, Mods, list().visualItemRect(item).center());
    }
    // Presses the tool bar's button rather than triggering the action, so the way from the button
    // to the command is tested too. The enabled state is checked first, because a click on a
    // disabled button does nothing and the test would go on as if it had been pressed.
    void press(QAction* Action) {
        ASSERT_TRUE(Action->isEnabled());
        auto* bar = book().findChild<QToolBar*>();
        QTest::mouseClick(bar->widgetForAction(Action), Qt::LeftButton);
    }
    /// The data the navigator gives the drag of its entry Index of Panel (null: none).
    std::unique_ptr<QMimeData> navigatorDrag(int Panel, int Index) {
        // Calls the navigator's own drag function without a mouse. The caller owns the data it
        // returns, hence the unique_ptr; an entry that cannot be dragged gives null.
        TInspectorItem* item = Form->IBNav->Bar()->Panel(Panel)->Item(Index);
        return std::unique_ptr<QMimeData>(Form->IBNav->DragOutData(item));
    }
    /// Data dragged over the list and released there, as the desktop delivers it; true when the list
    /// took the drop.
    bool dropOnList(const QMimeData* Data) {
        // Drag events of a scrolling widget go to its viewport, so they are sent there. Enter,
        // move and drop follow in the desktop's order and stop at the first refusal, since a
        // target that refused the drag would get no drop.
        QWidget* target = list().viewport();
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, Data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        if (!enter.isAccepted()) return false;
        QDragMoveEvent move(at, Qt::CopyAction, Data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        if (!move.isAccepted()) return false;
        QDropEvent drop(QPointF(at), Qt::CopyAction, Data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        return drop.isAccepted();
    }
    /// Data (taken over) dragged over the navigator and released there, as the desktop delivers a
    /// drag; true when the navigator took the drop.
    bool dragFromListOntoNavigator(QMimeData* Data) {
        // Takes ownership first, so the data is freed on each way out. The events hold just the
        // pointer, so the data has to live until the last one has been handled.
        const std::unique_ptr<QMimeData> data(Data);
        QWidget* nav = Form->IBNav;
        const QPoint at = nav->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, Data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(nav, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, Data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(nav, &move);
        // Unlike dropOnList, the move is sent even when the enter was refused, so both handlers
        // run. The drop follows only if both accepted.
        if (!enter.isAccepted() || !move.isAccepted()) return false;
        QDropEvent drop(QPointF(at), Qt::CopyAction, Data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(nav, &drop);
        return drop.isAccepted();
    }
    /// Rows of the field book "Feld": B 1 .. B Count, keys 1 .. Count, listed in the window.
    void fillFieldBook(int Count) {
        // The project row comes first: the boreholes below name it through ProjectID 1, and the
        // list takes its project column from it.
        exec(QStringLiteral("INSERT INTO project (id, name) VALUES (1, 'Feld')"));
        TFieldBookConnection c(BriefcaseDBFile);
        for (int i = 1; i <= Count; ++i)
            c.Exec(QStringLiteral("INSERT INTO borehole (id, ProjectID, name, drilltype, drilldate) VALUES (?, 1, ?, 0, '')"),
                   {i, QStringLiteral("B %1").arg(i)});
        // The rows were written past the window, so the list has to be read again. This needs the
        // field book window, so trigger Feldbuch1 before calling this helper.
        book().ActionRefreshView->trigger();
    }
    // The texts of one column from top to bottom. Comparing the whole list checks number, order
    // and content of the rows at once.
    QStringList column(int Column) {
        QStringList t;
        for (int i = 0; i < list().topLevelItemCount(); ++i) t << list().topLevelItem(i)->text(Column);
        return t;
    }

    // Declared first and so destroyed last: the folder outlives the workplace, the library and the
    // window that use files in it.
    QTemporaryDir Dir;
    kv::test::TTestWorkplace Work;
    // Not owned. It points at the service given to Work and is valid while that service exists.
    TAnsweringMessages* Msgs = nullptr;
    // Owns the library SymbolLibrary points at during a test. It stands before Form, so even
    // without TearDown's reset the window would be destroyed first.
    std::unique_ptr<TSymbolList> Lib;
    TSymbolList* FOldLibrary = nullptr;
    std::unique_ptr<TFrameForm> Form;
};

// One borehole through the whole cycle. Two sends give 1 project row, 2 boreholes and 6 layers;
// taking one over with deletion leaves 1 borehole and 3 layers; the Delete key then brings all
// three tables to 0. The project keeps the borehole it took, so its count stays at 2.
TEST_F(FieldBookWindow, SendTakeOverAndDelete) {
    openProject();
    Form->Feldbuch1->trigger();
    ASSERT_TRUE(book().isVisible());
    EXPECT_EQ(book().windowTitle(), QStringLiteral("Feldbuch"));
    EXPECT_EQ(list().topLevelItemCount(), 0);
    EXPECT_FALSE(book().BtnExportProfil->isEnabled());
    EXPECT_FALSE(book().BtnDeleteProfils->isEnabled());

    // only the navigator may drop a borehole on the list
    EXPECT_TRUE(gui::TBriefcaseList::AcceptsSource(Form->IBNav));
    EXPECT_FALSE(gui::TBriefcaseList::AcceptsSource(Form->menuBar()));

    // dragged there twice from the navigator: two borehole rows under one project row
    for (int i = 0; i < 2; ++i) {
        // Fresh data for each pass, as a user would drag twice. The second send has to find the
        // project row the first one wrote, otherwise count("project") would be 2.
        std::unique_ptr<QMimeData> drag = navigatorDrag(TNavigatorCommands::npBoreholes, 0);
        ASSERT_TRUE(drag);
        EXPECT_TRUE(dropOnList(drag.get()));
    }
    EXPECT_EQ(count("project"), 1);
    EXPECT_EQ(count("borehole"), 2);
    EXPECT_EQ(count("layer"), 6);
    ASSERT_EQ(list().topLevelItemCount(), 2);
    EXPECT_EQ(column(gui::TBriefcaseForm::colProject), QStringList(2, QStringLiteral("Baugrund Nord")));
    EXPECT_EQ(column(gui::TBriefcaseForm::colBorehole), QStringList(2, QStringLiteral("B 1")));
    EXPECT_EQ(column(gui::TBriefcaseForm::colType), QStringList(2, BoreholeTypeAbbrev(btBorehole)));
    EXPECT_EQ(column(gui::TBriefcaseForm::colDevice), QStringList(2, QStringLiteral("Koral Vist")));

    // the first row taken over, and deleted from the field book afterwards
    book().DeleteAfterTransfer()->setChecked(true);
    clickRow(0);
    press(book().BtnExportProfil);
    ASSERT_EQ(project().Count(), 2);
    // A borehole taken over is added behind the existing ones and becomes the active one. Its name
    // equals that of the first, so the position, not the name, tells them apart.
    TProfil* taken = project().Activ();
    EXPECT_EQ(taken, project().Profil(1));
    EXPECT_EQ(taken->Name(), QStringLiteral("B 1"));
    EXPECT_EQ(taken->NumLayers(), 3);
    EXPECT_EQ(list().topLevelItemCount(), 1);
    EXPECT_EQ(count("borehole"), 1);
    EXPECT_EQ(count("layer"), 3);

    // the last one deleted with the Delete key: its project row goes with it
    clickRow(0);
    // The confirmation that follows is answered with mrYes inside the key click, so the rows are
    // gone when the call returns.
    QTest::keyClick(&list(), Qt::Key_Delete);
    EXPECT_TRUE(Msgs->Texts.contains(
        QStringLiteral("Möchten Sie die markierten Profile wirklich aus dem Feldbuch löschen?")));
    EXPECT_EQ(list().topLevelItemCount(), 0);
    // The three tables are added up: 0 means that the layers and the project row went with the
    // last borehole.
    EXPECT_EQ(count("borehole") + count("layer") + count("project"), 0);
    EXPECT_EQ(project().Count(), 2);
}

TEST_F(FieldBookWindow, TheDraggedBoreholeIsSentAndOtherDragsAreRefused) {
    openProject();
    TProfil* second = project().CreateNewBoreHole();
    second->SetName(QStringLiteral("B 2"));
    second->AddLayer();
    // The first borehole is made active while the second will be dragged. "B 2" has one layer and
    // "B 1" three, so both the name and the layer count would show if the active one were sent by
    // mistake.
    project().SetActiv(project().Profil(0));
    // The borehole was added to the project directly, not by a command of the window, so the
    // navigator's entries are rebuilt here. Entry 1 is needed below.
    Form->NavigatorCommands().RebuildNavigator();
    Form->Feldbuch1->trigger();

    // a section entry, text from another program, and a borehole of another process carry nothing
    EXPECT_FALSE(navigatorDrag(TNavigatorCommands::npSections, 0));
    QMimeData text;
    text.setText(QStringLiteral("B 2"));
    EXPECT_FALSE(dropOnList(&text));
    std::unique_ptr<QMimeData> foreign = navigatorDrag(TNavigatorCommands::npBoreholes, 1);
    ASSERT_TRUE(foreign);
    // The format name is read from a genuine drag, so the data differs from the navigator's own in
    // its content alone and the refusal must come from the process number.
    const QString format = foreign->formats().value(0);
    foreign->setData(format, "1 1"); // the process 1 is never this test
    EXPECT_FALSE(dropOnList(foreign.get()));
    EXPECT_EQ(list().topLevelItemCount(), 0);

    // the user presses the second entry and moves out of the navigator: a drag starts with the
    // entry's data (which the desktop would carry; here it is taken from the drag and dropped)
    Form->resize(1200, 800);
    // The mouse steps below work with positions of laid-out widgets, so the window has to be shown
    // and its events handled first.
    Form->show();
    QApplication::processEvents();
    const auto carries = Form->IBNav->DragOutData;
    std::unique_ptr<QMimeData> drag;
    // Wraps the navigator's drag function to see what a real mouse drag carries. The formats are
    // copied because the drag owns the original and deletes it. The original is still returned, so
    // the drag runs its normal course.
    Form->IBNav->DragOutData = [&](const TInspectorItem* Item) {
        QMimeData* data = carries(Item);
        if (data) {
            drag = std::make_unique<QMimeData>();
            for (const QString& f : data->formats()) drag->setData(f, data->data(f));
        }
        return data;
    };
    auto* entry = qobject_cast<QPushButton*>(Form->IBNav->Editor(Form->IBNav->Bar()->Panel(0)->Item(1)));
    ASSERT_NE(entry, nullptr);
    const QPoint start = entry->rect().center();
    // A point 40 pixels right of the navigator's edge, converted to the entry's coordinates,
    // because the mouse events are all sent to the entry that was pressed.
    const QPoint outside = entry->mapFromGlobal(Form->IBNav->mapToGlobal(QPoint(Form->IBNav->width() + 40, 20)));
    QTest::mousePress(entry, Qt::LeftButton, {}, start);
    // The first move goes just past the distance at which a drag may start, e.g. 12 pixels when
    // that distance is 10. The next one leaves the navigator.
    QTest::mouseMove(entry, start + QPoint(0, QApplication::startDragDistance() + 2));
    QTest::mouseMove(entry, outside);
    QTest::mouseRelease(entry, Qt::LeftButton, {}, outside);
    // The wrapper refers to local variables of this test, while the window lives until TearDown,
    // so the original function is put back here.
    Form->IBNav->DragOutData = carries;
    ASSERT_TRUE(drag) << "no drag was started";
    // the entry dragged is sent, not the active borehole
    EXPECT_TRUE(dropOnList(drag.get()));
    // Sending a borehole that is not active must not make it active.
    EXPECT_EQ(project().Activ(), project().Profil(0));
    EXPECT_EQ(count("borehole"), 1);
    EXPECT_EQ(count("layer"), 1);
    EXPECT_EQ(column(gui::TBriefcaseForm::colBorehole), QStringList{QStringLiteral("B 2")});
    EXPECT_TRUE(Msgs->Texts.isEmpty()) << Msgs->Texts.join('|').toStdString();
}

TEST_F(FieldBookWindow, AnUnreadableRowStaysAndAddsNothing) {
    openProject();
    // Set before the window opens, as the check box is filled from it. With deletion switched on,
    // a row that stays does so because it was not taken, not because deleting was off.
    BriefcaseDelete = true;
    Form->Feldbuch1->trigger();
    EXPECT_TRUE(book().DeleteAfterTransfer()->isChecked());
    exec(QStringLiteral("INSERT INTO project (id, name) VALUES (1, 'Feld')"));
    // The dates are a case where text order and date order differ: as text "01.01.2013" comes
    // before "31.12.2012", as dates after it. Sorted by date the rows read B 9 (no date), B 8, B
    // 7. Type 99 of "B 7" is the value that cannot be read.
    exec(QStringLiteral("INSERT INTO borehole (id, ProjectID, name, drilltype, drilldate) VALUES "
                        "(1, 1, 'B 7', 99, '01.01.2013'), (2, 1, 'B 8', 0, '31.12.2012'), (3, 1, 'B 9', 0, '')"));
    book().ActionRefreshView->trigger();
    ASSERT_EQ(list().topLevelItemCount(), 3);

    // "Datum": the row without a date first, then 2012 before 2013; a second click keeps the order
    const QHeaderView* header = list().header();
    for (int i = 0; i < 2; ++i) {
        // A header usually reverses the order on a second click; here the same order is expected
        // after both. The click goes 5 pixels inside the date section, found through its present
        // position.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(header->sectionViewportPosition(gui::TBriefcaseForm::colDate) + 5, 5));
        EXPECT_EQ(column(gui::TBriefcaseForm::colBorehole),
                  QStringList({QStringLiteral("B 9"), QStringLiteral("B 8"), QStringLiteral("B 7")}));
    }

    // the borehole of an unknown type: no borehole joins the project, the row stays in the field book
    Msgs->Texts.clear();
    // After the sorting row 2 is "B 7", although its key is 1.
    clickRow(2);
    press(book().BtnExportProfil);
    EXPECT_EQ(project().Count(), 1);
    EXPECT_EQ(project().Activ()->Name(), QStringLiteral("B 1"));
    EXPECT_EQ(list().topLevelItemCount(), 3);
    EXPECT_EQ(count("borehole"), 3);
    ASSERT_EQ(Msgs->Texts.size(), 1);
    EXPECT_TRUE(Msgs->Texts[0].contains(QStringLiteral("B 7")));

    // a good row taken together with the unreadable one: the take-over is one step, so neither joins
    Msgs->Texts.clear();
    // Rows 1 and 2 are "B 8", which can be read, and "B 7", which cannot. Both are tried in one
    // take-over, and a single message has to report the result for the two.
    clickRow(1);
    clickRow(2, Qt::ControlModifier);
    press(book().BtnExportProfil);
    EXPECT_EQ(project().Count(), 1);
    EXPECT_EQ(list().topLevelItemCount(), 3);
    ASSERT_EQ(Msgs->Texts.size(), 1);
    EXPECT_TRUE(Msgs->Texts[0].contains(QStringLiteral("B 7")));
    EXPECT_TRUE(Msgs->Texts[0].endsWith(QStringLiteral("Es wurde keine Bohrung übernommen.")));

    // two rows of which one is gone meanwhile: only the one read is taken and deleted
    exec(QStringLiteral("DELETE FROM borehole WHERE id=3"));
    // Rows 0 and 1 are "B 9", just deleted from the file but still listed, and "B 8". A row
    // missing from the file is passed over and does not undo the take-over, unlike one that cannot
    // be read.
    clickRow(0);
    clickRow(1, Qt::ControlModifier);
    press(book().BtnExportProfil);
    EXPECT_EQ(project().Count(), 2);
    EXPECT_EQ(project().Activ()->Name(), QStringLiteral("B 8"));
    // "B 9" is still listed although the file no longer has it: the take-over removes the row it
    // took and does not read the whole list again.
    EXPECT_EQ(column(gui::TBriefcaseForm::colBorehole), QStringList({QStringLiteral("B 9"), QStringLiteral("B 7")}));
    // "Rückgängig" takes the take-over back
    ASSERT_TRUE(Form->ActionEditUndo->isEnabled());
    Form->ActionEditUndo->trigger();
    EXPECT_EQ(project().Count(), 1);
    EXPECT_EQ(project().Activ()->Name(), QStringLiteral("B 1"));
}

// A file that cannot be opened gives the same empty result as an empty one. Where the difference
// matters, tests check the existence as well.
QByteArray fileBytes(const QString& Path) {
    QFile f(Path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

/// The list's drag data naming the keys.
QMimeData* rowsDrag(const QString& Book, const QByteArray& Keys) {
    // The payload is text in lines: the drag key of this running program, the path of the field
    // book, then one borehole key per line, e.g. "1" and "3". The navigator refuses a wrong first
    // or second line. The caller owns the result; dragFromListOntoNavigator takes it over.
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(gui::BriefcaseRowsMime), gui::BriefcaseDragKey() + '\n' + Book.toUtf8() + '\n' + Keys);
    return data;
}

TEST_F(FieldBookWindow, AnAccessFieldBookIsReadAndNeverWritten) {
    using C = kv::test::TJetColumn;
    openProject();
    // The tables hang together by their keys: both boreholes name project 4, and both layers name
    // borehole 6. So "RKS 6" must arrive with two layers, while "B 5" has none.
    kv::test::TJetTable projects{QStringLiteral("project"), {{QStringLiteral("id"), C::Long}, {QStringLiteral("name"), C::Text}},
                                 {{4, QStringLiteral("Deich Süd")}}};
    kv::test::TJetTable boreholes{QStringLiteral("borehole"),
                                  {{QStringLiteral("id"), C::Long},
                                   {QStringLiteral("ProjectID"), C::Long},
                                   {QStringLiteral("name"), C::Text},
                                   {QStringLiteral("drilltype"), C::Long},
                                   {QStringLiteral("drilldate"), C::Text},
                                   {QStringLiteral("technican"), C::Text},
                                   {QStringLiteral("username"), C::Text},
                                   {QStringLiteral("msl"), C::Double}},
                                  {{5, 4, QStringLiteral("B 5"), 0, QStringLiteral("02.05.2013"), QStringLiteral("Jäger"),
                                    QStringLiteral("Feldgerät 2"), 12.25},
                                   {6, 4, QStringLiteral("RKS 6"), 1, QStringLiteral("03.05.2013"), QStringLiteral("Jäger"),
                                    QStringLiteral("Feldgerät 2"), 11.5}}};
    kv::test::TJetTable layers{QStringLiteral("layer"),
                               {{QStringLiteral("id"), C::Long},
                                {QStringLiteral("boreholeid"), C::Long},
                                {QStringLiteral("depth"), C::Double},
                                {QStringLiteral("description"), C::Memo}},
                               {{1, 6, 0.4, QStringLiteral("Mutterboden")}, {2, 6, 2.0, QStringLiteral("Geschiebemergel, grünlich")}}};
    kv::test::TJetTable symbols{QStringLiteral("symbols"),
                                {{QStringLiteral("id"), C::Long},
                                 {QStringLiteral("boreholeid"), C::Long},
                                 {QStringLiteral("classindex"), C::Long}},
                                {}};
    const QString access = Dir.filePath(QStringLiteral("kvmobil.mdb"));
    kv::test::WriteBytes(access, kv::test::BuildJetFile({projects, boreholes, layers, symbols}));
    // The bytes before the window touches the file. Comparing them after sending and deleting
    // proves that nothing was written, not even a change the list would not show.
    const QByteArray original = fileBytes(access);
    BriefcaseDBFile = access;
    BriefcaseDelete = true;

    Form->Feldbuch1->trigger();
    ASSERT_EQ(list().topLevelItemCount(), 2);
    EXPECT_EQ(column(gui::TBriefcaseForm::colProject), QStringList(2, QStringLiteral("Deich Süd")));
    EXPECT_EQ(column(gui::TBriefcaseForm::colBorehole), QStringList({QStringLiteral("B 5"), QStringLiteral("RKS 6")}));
    EXPECT_EQ(column(gui::TBriefcaseForm::colType),
              QStringList({BoreholeTypeAbbrev(btBorehole), BoreholeTypeAbbrev(TBoreholeType(1))}));
    EXPECT_EQ(column(gui::TBriefcaseForm::colEditor), QStringList(2, QStringLiteral("Jäger")));
    EXPECT_EQ(column(gui::TBriefcaseForm::colDevice), QStringList(2, QStringLiteral("Feldgerät 2")));

    // taken over with its layers; the delete switch leaves the Access file alone
    Msgs->Texts.clear();
    clickRow(1);
    press(book().BtnExportProfil);
    ASSERT_EQ(project().Count(), 2);
    TProfil* taken = project().Activ();
    EXPECT_EQ(taken->Name(), QStringLiteral("RKS 6"));
    EXPECT_DOUBLE_EQ(taken->NNAltitude(), 11.5);
    ASSERT_EQ(taken->NumLayers(), 2);
    EXPECT_EQ(taken->Layer(1)->Name(), QStringLiteral("Geschiebemergel, grünlich"));
    EXPECT_DOUBLE_EQ(taken->Layer(1)->Depth(), 2.0);
    EXPECT_EQ(list().topLevelItemCount(), 2);
    EXPECT_TRUE(Msgs->Texts.isEmpty()) << Msgs->Texts.join('\n').toStdString();

    // sending and deleting say why nothing is written, and write nothing
    const std::unique_ptr<QMimeData> drag(gui::TBriefcaseList::BoreholeDragData(project().IndexOfActiv()));
    // The send asks whether to use a field book of the program's own beside the Access file. With
    // mrNo nothing may be created, which the check on OwnFieldBookName below confirms.
    Msgs->Answer = mrNo;
    dropOnList(drag.get());
    clickRow(0);
    press(book().BtnDeleteProfils);
    // One text for the send and one for the delete. Both must say that it is an Access file, so
    // the delete refuses at once and does not first ask whether the rows should go.
    ASSERT_EQ(Msgs->Texts.size(), 2);
    for (const QString& t : Msgs->Texts) {
        EXPECT_TRUE(t.contains(QStringLiteral("ist eine Access-Datei"))) << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("nichts geschrieben"))) << t.toStdString();
    }
    EXPECT_EQ(list().topLevelItemCount(), 2);
    EXPECT_EQ(book().DatabaseName, access);
    EXPECT_EQ(fileBytes(access), original);
    const QString own = OwnFieldBookName(access);
    EXPECT_FALSE(QFile::exists(own));

    // taking the program's own field book beside it: the borehole goes there
    Msgs->Answer = mrYes;
    // The same drag data is dropped a second time; a drop reads it and does not use it up. With
    // mrYes the window and the global setting both move to the new file.
    dropOnList(drag.get());
    EXPECT_EQ(book().DatabaseName, own);
    EXPECT_EQ(BriefcaseDBFile, own);
    EXPECT_EQ(FieldBookFormat(own), TFieldBookFormat::SQLite);
    // The new field book holds just the borehole sent: the two rows of the Access file are not
    // carried over.
    ASSERT_EQ(list().topLevelItemCount(), 1);
    EXPECT_EQ(column(gui::TBriefcaseForm::colBorehole), QStringList({QStringLiteral("RKS 6")}));
    EXPECT_EQ(fileBytes(access), original);
}

TEST_F(FieldBookWindow, RowsDraggedOntoTheNavigatorJoinTheProject) {
    openProject();
    Form->show();
    Form->Feldbuch1->trigger();
    exec(QStringLiteral("INSERT INTO project (id, name) VALUES (1, 'Feld')"));
    exec(QStringLiteral("INSERT INTO borehole (id, ProjectID, name, drilltype, drilldate) VALUES "
                        "(1, 1, 'B 7', 0, ''), (2, 1, 'B 8', 0, ''), (3, 1, 'B 9', 0, '')"));
    book().ActionRefreshView->trigger();
    ASSERT_EQ(list().topLevelItemCount(), 3);
    // Rows 0 and 2 with a gap between them, so the drag has to carry the selected rows and not a
    // range. "B 8" must not arrive.
    clickRow(0);
    clickRow(2, Qt::ControlModifier);

    // the list's own drag data of the two selected rows, delivered to the navigator as a drag
    std::unique_ptr<QMimeData> rows(list().model()->mimeData(list().selectionModel()->selectedIndexes()));
    ASSERT_NE(rows, nullptr);
    // Differs from dragFromListOntoNavigator in two ways: it leaves the data with its owner, as
    // the refused data lives on the stack, and it sends the drop even after a refused enter. The
    // drop handler therefore has to refuse by itself, which the project's count of 1 below
    // confirms.
    auto dragOnto = [this](const QMimeData* Data) {
        const QPoint at = Form->IBNav->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, Data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Form->IBNav, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, Data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Form->IBNav, &move);
        QDropEvent drop(QPointF(at), Qt::CopyAction, Data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Form->IBNav, &drop);
        return enter.isAccepted() && move.isAccepted() && drop.isAccepted();
    };

    // text, rows of another field book, and rows without this program's drag key (as another program
    // would forge them) are not taken
    QByteArray forged = rows->data(QString::fromLatin1(gui::BriefcaseRowsMime));
    // Exchanges the first line alone: indexOf gives the length of the drag key. The path and the
    // row keys stay as the list wrote them, so the refusal can only come from the key.
    forged.replace(0, forged.indexOf('\n'), QByteArray("00000000-0000-0000-0000-000000000000"));
    QMimeData foreign;
    foreign.setData(QString::fromLatin1(gui::BriefcaseRowsMime), forged);
    QMimeData text;
    text.setText(QStringLiteral("B 7"));
    QMimeData other;
    // The reverse case: the right drag key and a row key the list does show, but the path of
    // another field book, where key 1 would mean another borehole.
    other.setData(QString::fromLatin1(gui::BriefcaseRowsMime),
                  gui::BriefcaseDragKey() + '\n' + Dir.filePath(QStringLiteral("anderes.db")).toUtf8() + "\n1");
    for (const QMimeData* refused : {static_cast<const QMimeData*>(&text), static_cast<const QMimeData*>(&other),
                                     static_cast<const QMimeData*>(&foreign)})
        EXPECT_FALSE(dragOnto(refused));
    EXPECT_FALSE(dragFromListOntoNavigator(rowsDrag(Dir.filePath(QStringLiteral("anderes.db")), "1")));
    EXPECT_EQ(project().Count(), 1);
    EXPECT_FALSE(Form->IsModified());

    // release() gives the data to the helper, which deletes it after the drop.
    EXPECT_TRUE(dragFromListOntoNavigator(rows.release()));
    ASSERT_EQ(project().Count(), 3);
    EXPECT_EQ(project().Profil(1)->Name(), QStringLiteral("B 7"));
    EXPECT_EQ(project().Profil(2)->Name(), QStringLiteral("B 9"));
    EXPECT_TRUE(Form->IsModified());
    QStringList entries;
    for (int i = 0; i < Form->NavigatorCommands().EntryCount(0); ++i)
        entries << Form->NavigatorCommands().EntryCaption(0, i);
    EXPECT_EQ(entries, QStringList({"B 1", "B 7", "B 9"}));
    // the field book keeps its rows unless "Nach der Übertragung löschen" is checked
    EXPECT_EQ(count("borehole"), 3);
}

/// Counts the opens of one file through the kernel's file events, whoever opens it.
class TOpenCounter {
public:
    // The descriptor does not block, so Take() returns as soon as no event is waiting. The file
    // must exist already, because a watch cannot be set on a missing one.
    explicit TOpenCounter(const QString& File) : FFd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        EXPECT_GE(inotify_add_watch(FFd, QFile::encodeName(File).constData(), IN_OPEN | IN_CLOSE), 0);
    }
    ~TOpenCounter() { ::close(FFd); }
    /// The opens since the last call (an open and its close alternate, so no two events merge).
    int Take() {
        // Reading removes the events from the queue, so each call counts from the last one. The
        // loop ends when the read gives 0 or an error, which on this descriptor is also how an
        // empty queue shows. Events vary in length: each is a header plus len bytes of name, and p
        // advances by both. Closes are read too but not counted.
        int opens = 0;
        // The bytes are read as inotify_event, so the buffer needs that type's alignment. An event
        // without a name takes 16 bytes, so one read can fetch 512 of them.
        alignas(inotify_event) char buf[8192];
        for (ssize_t n; (n = ::read(FFd, buf, sizeof buf)) > 0;)
            for (char* p = buf; p < buf + n; p += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(p)->len)
                if (reinterpret_cast<inotify_event*>(p)->mask & IN_OPEN) ++opens;
        return opens;
    }

private:
    int FFd;
};

TEST_F(FieldBookWindow, ForgedRowDragsAreBoundedAndTheFieldBookOpenedOncePerDrop) {
    openProject();
    Form->Feldbuch1->trigger();
    fillFieldBook(5);
    ASSERT_EQ(list().topLevelItemCount(), 5);
    const QString db = BriefcaseDBFile;

    // keys the list does not show are left out, and a payload of 10 MB is refused whole
    EXPECT_FALSE(dragFromListOntoNavigator(rowsDrag(db, "99\n-1")));
    EXPECT_TRUE(dragFromListOntoNavigator(rowsDrag(db, "99\n1")));
    // The project's own borehole is called "B 1" as well, so the count, not the name, shows that
    // one was added.
    ASSERT_EQ(project().Count(), 2);
    EXPECT_EQ(project().Profil(1)->Name(), QStringLiteral("B 1"));
    // Two bytes repeated 5 << 20 times make 10,485,760 bytes. Key 2 is in the list, so the size is
    // the sole reason to refuse the drop.
    EXPECT_FALSE(dragFromListOntoNavigator(rowsDrag(db, QByteArray("2\n").repeated(5 << 20))));
    EXPECT_EQ(project().Count(), 2);

    // 3,000 repeats of one key: one borehole
    QByteArray repeated;
    // 6,000 bytes in all, which the size limit lets through, so the repeats have to be dropped
    // when the keys are read.
    for (int i = 0; i < 3000; ++i) repeated += "3\n";
    EXPECT_TRUE(dragFromListOntoNavigator(rowsDrag(db, repeated)));
    ASSERT_EQ(project().Count(), 3);
    EXPECT_EQ(project().Profil(2)->Name(), QStringLiteral("B 3"));

    // one row and three rows open the field book alike often
    TOpenCounter opens(db);
    EXPECT_TRUE(dragFromListOntoNavigator(rowsDrag(db, "4")));
    // The number for one row is measured, not written down, as the test asks whether it grows with
    // the rows and not how high it is.
    const int one = opens.Take();
    EXPECT_TRUE(dragFromListOntoNavigator(rowsDrag(db, "5\n2\n4")));
    EXPECT_EQ(opens.Take(), one);
    // Without this a counter that saw no event at all would pass the comparison above with 0 equal
    // to 0.
    EXPECT_GE(one, 1);
    // Three boreholes before, one from the first drop and three from the second make 7. Key 4 came
    // in both drops and joined twice: repeats are dropped within one drop, not across drops.
    ASSERT_EQ(project().Count(), 7);
    // "B 4" is last because the boreholes join in the order of the payload, 5, 2, 4. In the order
    // of the keys "B 5" would stand here.
    EXPECT_EQ(project().Profil(6)->Name(), QStringLiteral("B 4"));
    EXPECT_TRUE(Msgs->Texts.isEmpty()) << Msgs->Texts.join('|').toStdString();
}

TEST_F(FieldBookWindow, ALargeTakeOverShowsProgressAndCanBeCancelled) {
    openProject();
    BriefcaseDelete = true;
    Form->Feldbuch1->trigger();
    // Ten rows above the threshold, taken from the constant so that the test follows when it
    // changes.
    const int rows = int(TFieldBookCommands::LargeTakeOver) + 10;
    fillFieldBook(rows);
    ASSERT_EQ(list().topLevelItemCount(), rows);
    list().selectAll();
    // "Abbrechen" pressed as soon as the progress shows
    bool shown = false;
    // press() returns only when the take-over is over, so "Abbrechen" has to be pressed from
    // within. A timer of 0 ms fires whenever the take-over lets events run, and looks for the
    // progress dialog among the top-level windows.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QProgressDialog*>(w); d && d->isVisible() && !shown) {
                // Set before the click, so that a timeout handled during the click does not press
                // the button again.
                shown = true;
                QPushButton* cancel = d->findChild<QPushButton*>();
                ASSERT_NE(cancel, nullptr);
                EXPECT_EQ(cancel->text(), QStringLiteral("Abbrechen"));
                QTest::mouseClick(cancel, Qt::LeftButton);
            }
    });
    watch.start(0);
    press(book().BtnExportProfil);
    watch.stop();
    EXPECT_TRUE(shown);
    // a take-over is one step: cancelled, it takes none, and the field book keeps every row
    EXPECT_EQ(project().Count(), 1);
    // Deletion after the transfer is switched on, so this also proves that a cancelled take-over
    // deletes nothing, not even rows it had read already.
    EXPECT_EQ(count("borehole"), rows);
    EXPECT_EQ(list().topLevelItemCount(), rows);
}

TEST_F(FieldBookWindow, AFileThatIsNoFieldBookIsNeverChanged) {
    openProject();
    // another program's database, one with a field-book table among its own, and no database at all
    const QString foreign = Dir.filePath(QStringLiteral("kunden.sqlite"));
    const QString partial = Dir.filePath(QStringLiteral("halb.sqlite"));
    const QString text = Dir.filePath(QStringLiteral("notizen.db"));
    {
        // A named connection apart from the field book's own, in a block of its own: the database
        // and query objects must be gone before removeDatabase, as Qt warns about a connection
        // still in use and its queries stop working.
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fremd"));
        // One connection serves both files in turn, closed in between. The second file has a table
        // "project", a name the field book uses too, but lacks the others, so one matching name
        // must not be enough.
        for (const auto& [file, table] : {std::pair{foreign, "kunden"}, std::pair{partial, "project"}}) {
            d.setDatabaseName(file);
            ASSERT_TRUE(d.open());
            QSqlQuery q(d);
            ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE %1 (id INTEGER, name TEXT)").arg(table)));
            ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO %1 VALUES (1, 'Meier')").arg(table)));
            d.close();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fremd"));
    kv::test::WriteBytes(text, "Einkaufsliste\n");

    for (const QString& file : {foreign, partial, text}) {
        SCOPED_TRACE(file.toStdString());
        const QByteArray before = fileBytes(file);
        BriefcaseDBFile = file;
        Msgs->Texts.clear();
        // Three actions follow, listing, sending and copying the library, and each has to name the
        // file in one message. That makes the 3 texts expected below, the listing's first.
        Form->Feldbuch1->trigger(); // listing
        EXPECT_EQ(list().topLevelItemCount(), 0);
        std::unique_ptr<QMimeData> drag = navigatorDrag(TNavigatorCommands::npBoreholes, 0);
        dropOnList(drag.get());                     // sending a borehole
        book().ActionRefreshLibrary->trigger();    // the library's copy
        EXPECT_EQ(fileBytes(file), before);
        ASSERT_EQ(Msgs->Texts.size(), 3) << Msgs->Texts.join('|').toStdString();
        for (const QString& t : Msgs->Texts) EXPECT_TRUE(t.contains(file)) << t.toStdString();
        EXPECT_TRUE(Msgs->Texts[0].contains(QStringLiteral("kein Feldbuch"))) << Msgs->Texts[0].toStdString();
        // -1 means that the project has no row in a field book. A refused send must leave it so,
        // or a later send could rely on a row that was not written.
        EXPECT_EQ(project().bcProjectID(), -1);
    }

    // a new name and an empty file are listed as empty without being written, and become field books
    // when a borehole is sent there
    const QString empty = Dir.filePath(QStringLiteral("leer.db"));
    kv::test::WriteBytes(empty, QByteArray());
    const QString fresh = Dir.filePath(QStringLiteral("neu.db"));
    for (const QString& file : {empty, fresh}) {
        SCOPED_TRACE(file.toStdString());
        BriefcaseDBFile = file;
        Msgs->Texts.clear();
        // The pass before gave the project a key, so it is reset and each file meets a project
        // that was not sent before.
        project().SetbcProjectID(-1);
        Form->Feldbuch1->trigger();
        // Listing must not create the new file: of the two only the one written above may exist.
        // The size check below holds for both, as QFileInfo gives 0 for a missing file too.
        EXPECT_EQ(QFileInfo(file).exists(), file == empty);
        EXPECT_EQ(QFileInfo(file).size(), 0);
        std::unique_ptr<QMimeData> drag = navigatorDrag(TNavigatorCommands::npBoreholes, 0);
        EXPECT_TRUE(dropOnList(drag.get()));
        EXPECT_EQ(list().topLevelItemCount(), 1);
        EXPECT_EQ(count("borehole"), 1);
        EXPECT_TRUE(Msgs->Texts.isEmpty()) << Msgs->Texts.join('|').toStdString();
    }
}

TEST_F(FieldBookWindow, OnlyARegularFileIsOpenedAsFieldBook) {
    openProject();
    const QString fifo = Dir.filePath(QStringLiteral("feldbuch.fifo"));
    // Opening a pipe for reading waits until someone opens it for writing, and nobody does here.
    // So the kind of the file has to be found out before it is opened.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = Dir.filePath(QStringLiteral("ordner.db"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // each is refused with a message before anything waits on it: a pipe would hold the window for good
    for (const QString& file : {fifo, folder, QStringLiteral("/dev/zero")}) {
        SCOPED_TRACE(file.toStdString());
        BriefcaseDBFile = file;
        Msgs->Texts.clear();
        // The same three steps as for files that are no field book: listing, sending, copying the
        // library, with one message each.
        Form->Feldbuch1->trigger();
        EXPECT_EQ(list().topLevelItemCount(), 0);
        std::unique_ptr<QMimeData> drag = navigatorDrag(TNavigatorCommands::npBoreholes, 0);
        dropOnList(drag.get());
        book().ActionRefreshLibrary->trigger();
        ASSERT_EQ(Msgs->Texts.size(), 3) << Msgs->Texts.join('|').toStdString();
        for (const QString& t : Msgs->Texts) EXPECT_TRUE(t.contains(file)) << t.toStdString();
        EXPECT_EQ(project().bcProjectID(), -1);
    }
    // The pipe has to be a pipe still; a send that put a new file in its place would show here.
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(fifo).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(FieldBookWindow, APipeBesideTheFieldBookHoldsNothing) {
    openProject();
    Form->Feldbuch1->trigger();
    for (int i = 0; i < 2; ++i) {
        std::unique_ptr<QMimeData> drag = navigatorDrag(TNavigatorCommands::npBoreholes, 0);
        ASSERT_TRUE(dropOnList(drag.get()));
    }
    ASSERT_EQ(list().topLevelItemCount(), 2);
    // SQLite keeps its rollback journal under this name beside the database and needs it to write.
    // The two boreholes are therefore sent before the pipe is made. mkfifo fails if the name
    // exists, so its success also shows that the sends left no journal behind.
    const QString journal = BriefcaseDBFile + QStringLiteral("-journal");
    ASSERT_EQ(::mkfifo(QFile::encodeName(journal).constData(), 0600), 0);
    const QByteArray before = fileBytes(BriefcaseDBFile);
    Msgs->Texts.clear();
    {
        // should the window wait in the open of the pipe, a writer comes after a minute and lets it go
        const kv::test::TPipeGuard watch({{journal, QStringLiteral("Pipe"), S_IFIFO}});
        // taken over and deleted afterwards: the borehole joins the project, the delete is refused
        book().DeleteAfterTransfer()->setChecked(true);
        clickRow(0);
        press(book().BtnExportProfil);
        // The take-over only reads the field book, so it goes through. The delete after it has to
        // write and is refused, which is why the project grows while both rows stay.
        EXPECT_EQ(project().Count(), 2);
        // deleted with the Delete key: refused the same way
        clickRow(0);
        QTest::keyClick(&list(), Qt::Key_Delete);
        EXPECT_FALSE(watch.Fired()) << "the window waited on the pipe beside the field book";
    }
    // Filtered by the journal's path, because Texts may also hold the question before the delete.
    // Two refusals are left: one from the take-over's delete, one from the Delete key.
    const QStringList refusals = Msgs->Texts.filter(journal);
    ASSERT_EQ(refusals.size(), 2) << Msgs->Texts.join('|').toStdString();
    for (const QString& t : refusals) EXPECT_TRUE(t.contains(QStringLiteral("benannte Pipe"))) << t.toStdString();
    EXPECT_EQ(list().topLevelItemCount(), 2);
    EXPECT_EQ(fileBytes(BriefcaseDBFile), before);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(journal).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(FieldBookWindow, TakingFromAnAccessFileReadsItOncePerTakeOver) {
    using C = kv::test::TJetColumn;
    openProject();
    kv::test::TJetTable projects{QStringLiteral("project"), {{QStringLiteral("id"), C::Long}, {QStringLiteral("name"), C::Text}},
                                 {{1, QStringLiteral("Deich")}}};
    kv::test::TJetTable boreholes{QStringLiteral("borehole"),
                                  {{QStringLiteral("id"), C::Long},
                                   {QStringLiteral("ProjectID"), C::Long},
                                   {QStringLiteral("name"), C::Text},
                                   {QStringLiteral("drilltype"), C::Long}},
                                  {}};
    kv::test::TJetTable layers{QStringLiteral("layer"),
                               {{QStringLiteral("id"), C::Long},
                                {QStringLiteral("boreholeid"), C::Long},
                                {QStringLiteral("depth"), C::Double}},
                               {}};
    kv::test::TJetTable symbols{QStringLiteral("symbols"),
                                {{QStringLiteral("id"), C::Long},
                                 {QStringLiteral("boreholeid"), C::Long},
                                 {QStringLiteral("classindex"), C::Long}},
                                {}};
    // Borehole i gets i layers, so a mix-up between boreholes shows in the counts. Layer keys are
    // 10 * i + k: the third layer of borehole 6 has key 63 and depth 1.5. As k is at most 6, no
    // two keys meet.
    for (int i = 1; i <= 6; ++i) {
        boreholes.Rows.push_back({i, 1, QStringLiteral("B %1").arg(i), 0});
        for (int k = 1; k <= i; ++k) layers.Rows.push_back({10 * i + k, i, 0.5 * k});
    }
    const QString access = Dir.filePath(QStringLiteral("kvmobil.mdb"));
    kv::test::WriteBytes(access, kv::test::BuildJetFile({projects, boreholes, layers, symbols}));
    BriefcaseDBFile = access;
    Form->Feldbuch1->trigger();
    ASSERT_EQ(list().topLevelItemCount(), 6);

    // Created after the listing, whose own opens must not count.
    TOpenCounter opens(access);
    clickRow(0);
    press(book().BtnExportProfil);
    const int one = opens.Take();
    list().selectAll();
    // All but the first row, which was taken before and stays listed because an Access file is not
    // written. That leaves five boreholes for the second take-over.
    list().topLevelItem(0)->setSelected(false);
    press(book().BtnExportProfil);
    EXPECT_EQ(opens.Take(), one) << "five boreholes opened the file more often than one";
    // An upper bound as well, since comparing the two numbers alone would not notice if both had
    // grown.
    EXPECT_LE(one, 3);
    ASSERT_EQ(project().Count(), 7);
    // The project's own borehole is at 0, so the ones taken stand at 1 to 6 in the order of their
    // keys, and each must have brought exactly its own layers.
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(project().Profil(i)->NumLayers(), i);
    EXPECT_TRUE(Msgs->Texts.isEmpty()) << Msgs->Texts.join('|').toStdString();
}

// Copies the symbol library without a project being open. The second copy must leave the same
// number of rows, so it replaces the first and does not add to it.
TEST_F(FieldBookWindow, LibraryCopiedForTheFieldApplication) {
    Form->Feldbuch1->trigger();
    book().ActionRefreshLibrary->trigger();
    const int rows = count("soilrock");
    EXPECT_GT(rows, 10);
    book().ActionRefreshLibrary->trigger();
    EXPECT_EQ(count("soilrock"), rows);
    TFieldBookConnection c(BriefcaseDBFile);
    QSqlQuery q = c.Exec(QStringLiteral("SELECT name, secondname FROM soilrock WHERE id=5"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("Sand"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("sandig"));
}

} // namespace

namespace {

/// A field book of one project "Feld" with the borehole "B 7" (one layer, one sample), its value of
/// Table.Column replaced by Value: an SQLite file (Value an SQL literal) or an Access file (Value text
/// in a text column of that name).
struct TBadNumber {
    const char* Table;
    const char* Column;
    // In an SQLite file the letter 'e' decides how it is written: "1e300" and "-1e300" go in as
    // number literals, while "inf" and "nan" are quoted and stored as text.
    const char* Value;
};

// Builds the Access file with one cell out of order. For layer.df1 = "inf" kind() turns that
// column into text and value() puts "inf" into it, while the other columns keep their types and
// good values. Table and column are both compared, because "depth" occurs in layer and in symbols.
QByteArray accessBookWith(const TBadNumber& Bad) {
    using C = kv::test::TJetColumn;
    auto kind = [&](const char* Table, const char* Column, C::TKind Kind) {
        return qstrcmp(Table, Bad.Table) == 0 && qstrcmp(Column, Bad.Column) == 0 ? C::Text : Kind;
    };
    auto value = [&](const char* Table, const char* Column, QVariant Good) {
        return qstrcmp(Table, Bad.Table) == 0 && qstrcmp(Column, Bad.Column) == 0 ? QVariant(QString::fromLatin1(Bad.Value))
                                                                                  : Good;
    };
    kv::test::TJetTable projects{QStringLiteral("project"), {{QStringLiteral("id"), C::Long}, {QStringLiteral("name"), C::Text}},
                                 {{1, QStringLiteral("Feld")}}};
    kv::test::TJetTable boreholes{QStringLiteral("borehole"),
                                  {{QStringLiteral("id"), C::Long},
                                   {QStringLiteral("ProjectID"), C::Long},
                                   {QStringLiteral("name"), C::Text},
                                   {QStringLiteral("drilltype"), kind("borehole", "drilltype", C::Long)},
                                   {QStringLiteral("x"), kind("borehole", "x", C::Double)}},
                                  {{1, 1, QStringLiteral("B 7"), value("borehole", "drilltype", 0), value("borehole", "x", 3.5)}}};
    kv::test::TJetTable layers{QStringLiteral("layer"),
                               {{QStringLiteral("id"), C::Long},
                                {QStringLiteral("boreholeid"), C::Long},
                                {QStringLiteral("depth"), kind("layer", "depth", C::Double)},
                                {QStringLiteral("df1"), kind("layer", "df1", C::Long)}},
                               {{1, 1, value("layer", "depth", 1.5), value("layer", "df1", 0)}}};
    kv::test::TJetTable symbols{QStringLiteral("symbols"),
                                {{QStringLiteral("id"), C::Long},
                                 {QStringLiteral("boreholeid"), C::Long},
                                 {QStringLiteral("classindex"), C::Long},
                                 {QStringLiteral("depth"), C::Double},
                                 {QStringLiteral("num1"), kind("symbols", "num1", C::Long)}},
                                {{1, 1, 1, 1.0, value("symbols", "num1", 0)}}};
    return kv::test::BuildJetFile({projects, boreholes, layers, symbols});
}

} // namespace

TEST_F(FieldBookWindow, ANumberColumnHoldingNoNumberIsRefusedByName) {
    openProject();
    const TBadNumber cases[] = {
        {"borehole", "drilltype", "inf"}, {"borehole", "drilltype", "nan"}, {"borehole", "drilltype", "1e300"},
        {"borehole", "x", "inf"},         {"layer", "df1", "inf"},          {"layer", "df1", "1e300"},
        {"layer", "depth", "nan"},        {"layer", "depth", "-1e300"},     {"symbols", "num1", "inf"},
    };
    // Nine cases for each of the two formats, 18 field books in all, against one project that must
    // still have a single borehole after each.
    for (bool access : {false, true})
        for (const TBadNumber& c : cases) {
            SCOPED_TRACE(std::string(access ? "Access " : "SQLite ") + c.Table + "." + c.Column + " = " + c.Value);
            // A name of its own for each case, e.g. "mdb-layer-df1-inf.db", so no case meets the
            // rows of another. The Access files end in ".db" too and are still listed, so the
            // ending does not decide the format.
            const QString file = Dir.filePath(QStringLiteral("%1-%2-%3-%4.db")
                                                  .arg(access ? "mdb" : "sqlite", c.Table, c.Column, c.Value));
            // Set before the inserts, since exec() writes to whatever file this names.
            BriefcaseDBFile = file;
            if (access) {
                kv::test::WriteBytes(file, accessBookWith(c));
            } else {
                exec(QStringLiteral("INSERT INTO project (id, name) VALUES (1, 'Feld')"));
                exec(QStringLiteral("INSERT INTO borehole (id, ProjectID, name, drilltype, x) VALUES (1, 1, 'B 7', 0, 3.5)"));
                exec(QStringLiteral("INSERT INTO layer (boreholeid, depth, df1) VALUES (1, 1.5, 0)"));
                exec(QStringLiteral("INSERT INTO symbols (boreholeid, classindex, depth, num1) VALUES (1, 1, 1.0, 0)"));
                // the value as the field application's own statement would store it ('inf' stays text)
                exec(QStringLiteral("UPDATE %1 SET %2 = %3").arg(QLatin1String(c.Table), QLatin1String(c.Column), QLatin1String(c.Value).contains('e')
                                                                                          ? QString::fromLatin1(c.Value)
                                                                                          : QStringLiteral("'%1'").arg(QLatin1String(c.Value))));
            }
            Msgs->Texts.clear();
            Form->Feldbuch1->trigger(); // the window opens and lists the row
            ASSERT_EQ(list().topLevelItemCount(), 1);
            EXPECT_EQ(column(gui::TBriefcaseForm::colBorehole), QStringList({QStringLiteral("B 7")}));
            const bool badType = qstrcmp(c.Column, "drilltype") == 0;
            // a type that is no type is not shown, and the row has no key to take
            EXPECT_EQ(list().topLevelItem(0)->text(gui::TBriefcaseForm::colType).isEmpty(), badType);
            clickRow(0);
            // press() demands an enabled button. For a bad type the row cannot be taken and the
            // button may be off, so it is pressed only where it can be.
            if (book().BtnExportProfil->isEnabled()) press(book().BtnExportProfil);
            EXPECT_EQ(project().Count(), 1) << "nothing of the borehole joins the project";
            // The other columns are read only when the borehole is taken, so their error comes as
            // one message with the column in quotes, e.g. "depth". A bad type shows in the list
            // already, as an empty type column.
            if (!badType) {
                ASSERT_EQ(Msgs->Texts.size(), 1) << Msgs->Texts.join('|').toStdString();
                EXPECT_TRUE(Msgs->Texts[0].contains(QStringLiteral("\"%1\"").arg(QLatin1String(c.Column)))) << Msgs->Texts[0].toStdString();
            }
            EXPECT_EQ(list().topLevelItemCount(), 1) << "the row stays in the field book";
            // Closed, so that the next case opens the window anew on its own file.
            book().close();
        }
}

TEST_F(FieldBookWindow, TheProjectKeyBelongsToTheFieldBookItCameFrom) {
    openProject();
    auto send = [&] {
        std::unique_ptr<QMimeData> drag = navigatorDrag(TNavigatorCommands::npBoreholes, 0);
        EXPECT_TRUE(dropOnList(drag.get()));
    };
    // The project names in the order of their keys, read from the file in use at the time of the
    // call, not from the list.
    auto projects = [&] {
        QStringList names;
        TFieldBookConnection c(BriefcaseDBFile);
        QSqlQuery q = c.Exec(QStringLiteral("SELECT name FROM project ORDER BY id"));
        while (q.next()) names << q.value(0).toString();
        return names;
    };
    Msgs->Texts.clear();
    Form->Feldbuch1->trigger();
    send();
    EXPECT_EQ(projects(), QStringList({QStringLiteral("Baugrund Nord")}));
    // its project row goes with its last borehole: the next send writes it again
    clickRow(0);
    // Deleting the last borehole removes the project row too. The second send must notice this:
    // relying on the key from the first would leave a borehole without a project row.
    press(book().BtnDeleteProfils);
    EXPECT_TRUE(projects().isEmpty());
    EXPECT_EQ(list().topLevelItemCount(), 0);
    send();
    EXPECT_EQ(projects(), QStringList({QStringLiteral("Baugrund Nord")}));
    EXPECT_EQ(column(gui::TBriefcaseForm::colBorehole), QStringList({QStringLiteral("B 1")}));

    // another field book whose project 1 is someone else's: the borehole goes under a row of its own
    BriefcaseDBFile = Dir.filePath(QStringLiteral("anderes.db"));
    // Here key 1 belongs to somebody else's project. A send that went by the number the project
    // got in the first field book would put "B 1" under "Fremd".
    exec(QStringLiteral("INSERT INTO project (id, name) VALUES (1, 'Fremd')"));
    exec(QStringLiteral("INSERT INTO borehole (id, ProjectID, name, drilltype) VALUES (1, 1, 'F 1', 0)"));
    Form->Feldbuch1->trigger();
    send();
    EXPECT_EQ(projects(), QStringList({QStringLiteral("Fremd"), QStringLiteral("Baugrund Nord")}));
    EXPECT_EQ(column(gui::TBriefcaseForm::colProject), QStringList({QStringLiteral("Fremd"), QStringLiteral("Baugrund Nord")}));
    EXPECT_EQ(column(gui::TBriefcaseForm::colBorehole), QStringList({QStringLiteral("F 1"), QStringLiteral("B 1")}));

    // a new file gets the project row with the borehole, so the list shows it
    BriefcaseDBFile = Dir.filePath(QStringLiteral("neu.db"));
    Form->Feldbuch1->trigger();
    send();
    EXPECT_EQ(projects(), QStringList({QStringLiteral("Baugrund Nord")}));
    EXPECT_EQ(column(gui::TBriefcaseForm::colBorehole), QStringList({QStringLiteral("B 1")}));
    // the question before the delete, and no error
    for (const QString& t : Msgs->Texts) EXPECT_TRUE(t.startsWith(QStringLiteral("Möchten Sie"))) << t.toStdString();
}

TEST_F(FieldBookWindow, AFailedSendWritesNeitherBoreholeNorProjectRow) {
    openProject();
    // a file with the field book's tables whose layer table lacks the pattern columns
    {
        // Opening the connection creates the tables. The table layer is then replaced by one of
        // the same name with fewer columns, so the file still passes for a field book and the send
        // fails only when it writes the layers.
        TFieldBookConnection c(BriefcaseDBFile);
        c.Exec(QStringLiteral("DROP TABLE layer"));
        c.Exec(QStringLiteral("CREATE TABLE layer (id INTEGER PRIMARY KEY, boreholeid INTEGER, depth REAL)"));
    }
    Form->Feldbuch1->trigger();
    // Sent twice: the second attempt must fail in the same way, with one message and empty tables,
    // which shows that the first left neither rows nor a project key behind.
    for (int i = 0; i < 2; ++i) {
        Msgs->Texts.clear();
        std::unique_ptr<QMimeData> drag = navigatorDrag(TNavigatorCommands::npBoreholes, 0);
        dropOnList(drag.get());
        ASSERT_EQ(Msgs->Texts.size(), 1) << Msgs->Texts.join('|').toStdString();
        EXPECT_EQ(count("project"), 0);
        EXPECT_EQ(count("borehole"), 0);
        EXPECT_EQ(project().bcProjectID(), -1);
    }
}

TEST_F(FieldBookWindow, BlowCountsBeyondTheDiagramAreSaidAndTheRowStays) {
    // the field application wrote 305 blow counts: the diagram holds 300 (to 30 m); the rest is said,
    // and the row is not deleted, so that nothing of it is lost
    openProject();
    Form->Feldbuch1->trigger();
    book().DeleteAfterTransfer()->setChecked(true);
    // The first 300 values run from 1 to 9 over and over, the last five are 320 to 324, so a value
    // from beyond the limit is easy to tell. 300 values for 30 m are ten per metre.
    QStringList blows;
    for (int i = 0; i < 305; ++i)
        blows << QString::number(i < 300 ? 1 + i % 9 : 20 + i);
    exec(QStringLiteral("INSERT INTO project (id, name) VALUES (1, 'Feld')"));
    {
        TFieldBookConnection c(BriefcaseDBFile);
        c.Exec(QStringLiteral("INSERT INTO borehole (id, ProjectID, name, drilltype, drilldate, pdblows) VALUES "
                              "(1, 1, 'DPH 4', 0, '', ?), (2, 1, 'DPH 5', 0, '', '3,4')"),
               {blows.join(',')});
    }
    book().ActionRefreshView->trigger();
    ASSERT_EQ(list().topLevelItemCount(), 2);
    Msgs->Texts.clear();
    clickRow(0);
    clickRow(1, Qt::ControlModifier);
    press(book().BtnExportProfil);
    ASSERT_EQ(project().Count(), 3);
    TProfil* deep = nullptr;
    // Looked up by name, so the check does not depend on the order in which the two boreholes
    // joined.
    for (int32_t i = 0; i < project().Count(); ++i)
        if (project().Profil(i)->Name() == QStringLiteral("DPH 4")) deep = project().Profil(i);
    ASSERT_NE(deep, nullptr);
    ASSERT_NE(deep->Schlagzahldiagramm(), nullptr);
    // Index 299 is the last place in the diagram. 299 % 9 is 2, so 3 is expected there.
    EXPECT_EQ(static_cast<TSchlagzahldiagramm*>(deep->Schlagzahldiagramm())->Blows(299), 1 + 299 % 9);
    ASSERT_EQ(Msgs->Texts.size(), 1) << Msgs->Texts.join('|').toStdString();
    EXPECT_TRUE(Msgs->Texts[0].contains(QStringLiteral("DPH 4: 5 Schlagzahlen ab 30 m"))) << Msgs->Texts[0].toStdString();
    EXPECT_TRUE(Msgs->Texts[0].contains(QStringLiteral("bleiben im Feldbuch"))) << Msgs->Texts[0].toStdString();
    // the row with more than the diagram holds stays; the other is deleted as asked
    EXPECT_EQ(count("borehole"), 1);
    // Deletion was asked for both rows, but "DPH 4" holds five values the project did not get, so
    // its row is kept. "DPH 5" with its two values arrived whole and is deleted.
    EXPECT_EQ(column(gui::TBriefcaseForm::colBorehole), QStringList{QStringLiteral("DPH 4")});
}
