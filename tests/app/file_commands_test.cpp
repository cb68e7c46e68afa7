// The file commands through the main window: new, save as, close with the question answered each
// way, reopening from the recent list; saves that fail leave the file and its backup; the autosave;
// refused and write-protected files; a picture dropped on the site map.
#include "app/commands/file_commands.h"
#include "app/frame_form.h"
#include "app/paint_box_d2d.h"
#include "app/project_link.h"
#include "app/welcome_panel.h"
#include "core/borehole/borehole.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/project/background_picture.h"
#include "core/project/files_changed_notifier.h"
#include "core/project/project.h"
#include "core/project/recent_files.h"
#include "core/project/site_map.h"
#include "core/settings/settings_variables.h"
#include "platform/rtl/file_size_signal.h"
#include "platform/ui/message_service.h"
#include "support/file_faults.h"
#include "support/test_support.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QSplitter>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <csignal>
#include <deque>
#include <gtest/gtest.h>
#include <sys/resource.h>

using namespace kv;
using namespace kv::app;
using namespace kv::test;

namespace {

/// Questions get the scripted answers in turn (Cancel when they run out); every text is recorded.
class TScriptedMessages : public IMessageService {
public:
    TMsgAnswer Show(TMsgKind Kind, const QString& Text, TMsgButtons) override {
        Texts << Text;
        Kinds << Kind;
        if (Answers.empty()) return mrCancel;
        TMsgAnswer a = Answers.front();
        Answers.pop_front();
        return a;
    }
    void Clear() {
        Texts.clear();
        Kinds.clear();
    }
    std::deque<TMsgAnswer> Answers;
    QStringList Texts;
    QList<TMsgKind> Kinds;
};

QByteArray bytesOf(const QString& File) {
    QFile f(File);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

/// The names of the boreholes in a project file; empty when it cannot be read.
QStringList boreholesIn(const QString& File) {
    TProjectOpenResult r = TProject::Open(File);
    QStringList names;
    if (r.Status != lsOk) return names;
    for (int32_t i = 0; i < r.Project->Count(); ++i)
        names << r.Project->Profil(i)->Name();
    return names;
}

class FileCommands : public ::testing::Test {
protected:
    void SetUp() override {
        auto m = std::make_unique<TScriptedMessages>();
        Msgs = m.get();
        ASSERT_TRUE(Work.Install(Dir, std::move(m)));
        SetProjectFactory({});
    }
    void TearDown() override {
        if (Form) Form->hide();
        Form.reset();
        Work.Restore();
        CreateBackup = false;
        Autosave = false;
    }

    /// The window; the save dialog offers the files of SaveAnswers in turn (then cancels).
    TFrameForm& start() {
        TFrameFormOptions o;
        auto n = std::make_unique<TLocalFilesChangedNotifier>();
        Notices = n.get();
        o.FilesChanged = std::move(n);
        o.ChooseSymbolFile = [](const QString&) { return QString(); };
        Form = std::make_unique<TFrameForm>(std::move(o));
        Form->FileCommands().ChooseSaveFile = [this](const QString& Current) {
            SaveDialogStarts << Current;
            return SaveAnswers.empty() ? QString() : SaveAnswers.takeFirst();
        };
        Form->FileCommands().ChooseOpenFile = [this](const QString&) {
            return OpenAnswers.empty() ? QString() : OpenAnswers.takeFirst();
        };
        QApplication::processEvents();
        Msgs->Clear();
        return *Form;
    }

    /// A project file with the boreholes named.
    QString writeProject(const QString& Name, const QStringList& Boreholes) {
        TProject p;
        p.SetName(QStringLiteral("Baugrund Süd"));
        for (const QString& b : Boreholes)
            p.CreateNewBoreHole()->SetName(b);
        const QString file = Dir.filePath(Name);
        p.SaveToStream(file);
        return file;
    }

    /// Adds a borehole to the open project as the insert command does.
    void addBorehole(const QString& Name) {
        ASSERT_NE(Form->Project(), nullptr);
        TProject* doc = Form->Project()->Document();
        ASSERT_NE(doc, nullptr);
        doc->CreateNewBoreHole()->SetName(Name);
        Form->ModifiedAndRepaint();
    }

    /// Answers the next questions and closes the project with "Schließen".
    void closeAnswering(std::deque<TMsgAnswer> Answers) {
        Msgs->Clear();
        Msgs->Answers = std::move(Answers);
        Form->Close1->trigger();
    }

    QTemporaryDir Dir;
    TScriptedMessages* Msgs = nullptr;
    TLocalFilesChangedNotifier* Notices = nullptr;
    std::unique_ptr<TFrameForm> Form;
    QStringList SaveAnswers, OpenAnswers, SaveDialogStarts;

private:
    kv::test::TTestWorkplace Work;
};

} // namespace

TEST_F(FileCommands, NewSaveAsCloseEachWayAndReopenFromTheRecentList) {
    TFrameForm& f = start();
    f.resize(1000, 700);
    f.show();
    QApplication::processEvents();

    // "Ein neues Projekt erstellen": a project with one borehole, unnamed
    QTest::mouseClick(f.PanelWelcome->BtnCreateNewProject, Qt::LeftButton);
    ASSERT_NE(f.Project(), nullptr);
    EXPECT_EQ(f.Project()->ProjectName(), "Neues Projekt");
    EXPECT_TRUE(f.Project()->HasActiveBorehole());
    ASSERT_EQ(f.Project()->Document()->Count(), 1);
    EXPECT_EQ(f.windowTitle(), "Koral Vist - unbenannt.kvd");
    EXPECT_FALSE(f.IsModified());
    EXPECT_EQ(f.ViewMode(), vmProfil);
    EXPECT_TRUE(Msgs->Texts.isEmpty()) << Msgs->Texts.join('|').toStdString();

    // a borehole added; "Speichern" of the unnamed project runs Save as, which adds the extension
    addBorehole("B 2");
    EXPECT_TRUE(f.IsModified());
    EXPECT_TRUE(f.ActionFileSave->isEnabled());
    const QString file = Dir.filePath("Neu.KVD");
    SaveAnswers = {Dir.filePath("Neu")};
    f.ActionFileSave->trigger();
    // the dialog proposes the project's name in the documents folder, or the home folder where there is
    // none
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString folder = QFileInfo(documents).isDir() ? documents : QDir::homePath();
    EXPECT_EQ(SaveDialogStarts, QStringList({QDir(folder).filePath("Neues Projekt.KVD")}));
    ASSERT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(f.Filename(), file);
    EXPECT_EQ(f.windowTitle(), "Koral Vist - Neu.KVD");
    EXPECT_FALSE(f.IsModified());
    const QStringList names = boreholesIn(file);
    ASSERT_EQ(names.size(), 2);
    EXPECT_EQ(names[1], "B 2");
    // the recent list has it, the other instances are told
    ASSERT_EQ(f.FileInfolist()->Count(), 1);
    EXPECT_EQ(f.FileInfolist()->Item(0)->Filename, file);
    EXPECT_EQ(f.FileInfolist()->Item(0)->ProjectName, "Neues Projekt");
    EXPECT_EQ(Notices->Broadcasts, 1);

    // unchanged: closing asks nothing
    closeAnswering({});
    EXPECT_TRUE(Msgs->Texts.isEmpty());
    EXPECT_EQ(f.Project(), nullptr);
    EXPECT_EQ(f.windowTitle(), "Koral Vist");
    QApplication::processEvents();
    EXPECT_TRUE(f.PanelWelcome->isVisible());

    // reopened from the welcome panel's recent list with a double click
    QListWidget* list = f.PanelWelcome->FilesPolyList;
    ASSERT_EQ(list->count(), 2);
    ASSERT_EQ(TWelcomePanel::ItemFile(list->item(1)), file);
    auto reopen = [&] {
        QApplication::processEvents();
        list->scrollToItem(list->item(1));
        const QPoint at = list->visualItemRect(list->item(1)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    };
    reopen();
    ASSERT_NE(f.Project(), nullptr);
    EXPECT_EQ(f.Filename(), file);
    EXPECT_EQ(f.Project()->Document()->Count(), 2);

    // changed, then closed: Cancel keeps it; No closes without saving
    addBorehole("B 3");
    closeAnswering({mrCancel});
    EXPECT_EQ(Msgs->Texts, QStringList({"Änderungen speichern " + file + "?"}));
    ASSERT_NE(f.Project(), nullptr);
    EXPECT_TRUE(f.IsModified());
    closeAnswering({mrNo});
    EXPECT_EQ(f.Project(), nullptr);
    EXPECT_EQ(boreholesIn(file).size(), 2);

    // Yes saves, then closes
    reopen();
    ASSERT_NE(f.Project(), nullptr);
    addBorehole("B 3");
    closeAnswering({mrYes});
    EXPECT_EQ(f.Project(), nullptr);
    const QStringList saved = boreholesIn(file);
    ASSERT_EQ(saved.size(), 3);
    EXPECT_EQ(saved.mid(1), QStringList({"B 2", "B 3"}));
    reopen();
    ASSERT_NE(f.Project(), nullptr);
    EXPECT_EQ(f.Project()->Document()->Count(), 3);
    EXPECT_EQ(f.FileInfolist()->Count(), 1);
    test::SavePicture(f.grab().toImage(), "app_file_commands_reopened");

    // the file menu lists the recent files, newest first; an entry asks about the changes first
    const QString second = writeProject("Zweit.KVD", {"Z 1"});
    ASSERT_TRUE(f.Open(second));
    addBorehole("Z 2");
    emit f.FileMenu->aboutToShow();
    const QList<QAction*> entries = f.mnuRecentFiles->actions();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0]->text(), "&1 " + second);
    EXPECT_EQ(entries[1]->text(), "&2 " + file);
    Msgs->Clear();
    Msgs->Answers = {mrCancel};
    entries[1]->trigger();
    EXPECT_EQ(f.Filename(), second);
    Msgs->Answers = {mrNo};
    entries[1]->trigger();
    EXPECT_EQ(f.Filename(), file);
    EXPECT_EQ(Msgs->Texts,
              QStringList({"Änderungen speichern " + second + "?", "Änderungen speichern " + second + "?"}));
    EXPECT_EQ(boreholesIn(second), QStringList({"Z 1"}));
}

TEST_F(FileCommands, AfterSchliessenTheWelcomePanelOpensByClickReturnAndStrgO) {
    TFrameForm& f = start();
    f.resize(1000, 700);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    QApplication::setActiveWindow(&f);
    const QString file = writeProject("Liste.KVD", {"B 1"});
    ASSERT_TRUE(f.Open(file));
    QListWidget* list = f.PanelWelcome->FilesPolyList;
    auto closed = [&] {
        closeAnswering({});
        EXPECT_EQ(f.Project(), nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return f.PanelWelcome->isVisible(); }));
        return list->count() == 2 && TWelcomePanel::ItemFile(list->item(1)) == file;
    };
    // a click on a recent file opens it, as on a link
    ASSERT_TRUE(closed());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    ASSERT_NE(f.Project(), nullptr);
    EXPECT_EQ(f.Filename(), file);
    // Return on the current recent file
    ASSERT_TRUE(closed());
    list->setFocus();
    list->setCurrentRow(1);
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_NE(f.Project(), nullptr);
    EXPECT_EQ(f.Filename(), file);
    // Strg+O, without a menu bar on the welcome panel
    ASSERT_TRUE(closed());
    EXPECT_FALSE(f.menuBar()->isVisible());
    OpenAnswers = {file};
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : static_cast<QWidget*>(&f), Qt::Key_O, Qt::ControlModifier);
    ASSERT_NE(f.Project(), nullptr);
    EXPECT_EQ(f.Filename(), file);
    EXPECT_TRUE(OpenAnswers.isEmpty());
    EXPECT_TRUE(Msgs->Texts.isEmpty()) << Msgs->Texts.join('|').toStdString();
}

TEST_F(FileCommands, YesFollowedByASaveThatWritesNothingKeepsTheProjectOpen) {
    TFrameForm& f = start();
    f.NewProject();
    addBorehole("B 2");
    IOpenProject* project = f.Project();

    // "Neu" asks; Yes, then the save dialog cancelled
    Msgs->Answers = {mrYes};
    f.ActionFileNew->trigger();
    EXPECT_EQ(Msgs->Texts, QStringList({"Änderungen speichern unbenannt.kvd?"}));
    EXPECT_EQ(f.Project(), project);
    EXPECT_TRUE(f.IsModified());

    // Yes, then a save into a folder that cannot be written
    const QString locked = Dir.filePath("gesperrt");
    ASSERT_TRUE(QDir().mkpath(locked));
    {
        TReadOnlyFolder ro(locked);
        if (!ro.Active()) GTEST_SKIP() << "no folder can be made read-only here";
        Msgs->Clear();
        Msgs->Answers = {mrYes};
        SaveAnswers = {locked + "/Neu.KVD"};
        f.ActionFileNew->trigger();
        ASSERT_EQ(Msgs->Texts.size(), 2);
        EXPECT_TRUE(Msgs->Texts[1].contains("Neu.KVD")) << Msgs->Texts[1].toStdString();
        EXPECT_EQ(Msgs->Kinds[1], TMsgKind::Error);
    }
    EXPECT_EQ(f.Project(), project);
    EXPECT_TRUE(f.IsModified());
    EXPECT_TRUE(f.Filename().isEmpty());
    EXPECT_EQ(f.windowTitle(), "Koral Vist - unbenannt.kvd");
    EXPECT_TRUE(QDir(locked).entryList(QDir::Files | QDir::Hidden).isEmpty());

    // No: a new project in place of the changed one
    Msgs->Answers = {mrNo};
    f.ActionFileNew->trigger();
    ASSERT_NE(f.Project(), nullptr);
    EXPECT_EQ(f.Project()->Document()->Count(), 1);
    EXPECT_FALSE(f.IsModified());
}

TEST_F(FileCommands, AFailedSaveIsReportedAndLeavesTheFileAndItsBackup) {
    CreateBackup = true;
    const QString file = writeProject("Alt.KVD", {"B 1"});
    TFrameForm& f = start();
    ASSERT_TRUE(f.Open(file));
    addBorehole("B 2");
    ASSERT_TRUE(f.Save());
    const QString backup = Dir.filePath("Alt.BAK");
    const QByteArray first = bytesOf(backup), second = bytesOf(file);
    ASSERT_FALSE(first.isEmpty());
    ASSERT_NE(first, second);
    addBorehole("B 3");

    struct Case {
        const char* Name;
        std::function<bool(std::function<void()>)> Fail;
        QStringList Says; // the cause named in the message, one of these
    } cases[] = {
        {"full",
         [](std::function<void()> Save) {
             IgnoreFileSizeSignal(); // as the program does at its start
             TFileSizeLimit full(256);
             if (!full.Active()) return false;
             Save();
             return true;
         },
         {"Datenträger"}},
        {"read-only folder",
         [this](std::function<void()> Save) {
             TReadOnlyFolder ro(Dir.path());
             if (!ro.Active()) return false;
             Save();
             return true;
         },
         {"Zugriff verweigert"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // twice: a second save after a failed one must not lose the backup either
        for (int attempt = 0; attempt < 2; ++attempt) {
            Msgs->Clear();
            bool saved = true;
            if (!c.Fail([&] { saved = f.Save(); })) break;
            EXPECT_FALSE(saved);
            ASSERT_EQ(Msgs->Texts.size(), 1);
            EXPECT_EQ(Msgs->Kinds[0], TMsgKind::Error);
            EXPECT_FALSE(Msgs->Texts[0].contains("Unknown error")) << Msgs->Texts[0].toStdString();
            EXPECT_TRUE(std::any_of(c.Says.begin(), c.Says.end(),
                                    [&](const QString& w) { return Msgs->Texts[0].contains(w); }))
                << Msgs->Texts[0].toStdString();
            EXPECT_TRUE(f.IsModified());
            EXPECT_EQ(bytesOf(file), second);
            EXPECT_EQ(bytesOf(backup), first);
        }
        // nothing is left beside them
        EXPECT_EQ(QDir(Dir.path()).entryList({"Alt*"}, QDir::Files | QDir::Hidden),
                  QStringList({"Alt.BAK", "Alt.KVD"}));
    }
    // writable again: the save goes through and the backup holds the state before it
    ASSERT_TRUE(f.Save());
    EXPECT_EQ(bytesOf(backup), second);
    EXPECT_EQ(boreholesIn(file), QStringList({"B 1", "B 2", "B 3"}));
}

TEST_F(FileCommands, TheAutosaveWritesOnTheTenthTickAndRemindsAnUnnamedProject) {
    const QString file = writeProject("Auto.KVD", {"B 1"});
    TFrameForm& f = start();
    ASSERT_NE(f.AutosaveTimer, nullptr);
    EXPECT_EQ(f.AutosaveTimer->interval(), 60000);
    EXPECT_TRUE(f.AutosaveTimer->isActive());
    ASSERT_TRUE(f.Open(file));
    addBorehole("B 2");
    const QByteArray before = bytesOf(file);

    // off: the ticks are not even counted
    for (int i = 0; i < 12; ++i)
        f.FileCommands().AutosaveTimerTimer();
    EXPECT_EQ(f.FileCommands().TimerDelay(), 0);
    EXPECT_EQ(bytesOf(file), before);

    Autosave = true;
    for (int i = 0; i < 9; ++i)
        f.FileCommands().AutosaveTimerTimer();
    EXPECT_EQ(bytesOf(file), before);
    EXPECT_TRUE(f.IsModified());
    f.FileCommands().AutosaveTimerTimer();
    EXPECT_FALSE(f.IsModified());
    EXPECT_EQ(boreholesIn(file), QStringList({"B 1", "B 2"}));
    EXPECT_TRUE(Msgs->Texts.isEmpty()) << Msgs->Texts.join('|').toStdString();

    // without changes the tenth tick does nothing
    const QByteArray saved = bytesOf(file);
    for (int i = 0; i < 10; ++i)
        f.FileCommands().AutosaveTimerTimer();
    EXPECT_EQ(bytesOf(file), saved);
    EXPECT_TRUE(Msgs->Texts.isEmpty());

    // an unnamed project: the reminder; No leaves it, Yes runs Save as
    Msgs->Answers = {mrNo};
    f.NewProject();
    addBorehole("B 9");
    for (int i = 0; i < 10; ++i)
        f.FileCommands().AutosaveTimerTimer();
    EXPECT_EQ(Msgs->Texts, QStringList({QString::fromUtf8(AutosaveReminder)}));
    EXPECT_EQ(Msgs->Kinds[0], TMsgKind::Information);
    EXPECT_TRUE(SaveDialogStarts.isEmpty());
    Msgs->Answers = {mrYes};
    SaveAnswers = {Dir.filePath("Erinnert.KVD")};
    for (int i = 0; i < 10; ++i)
        f.FileCommands().AutosaveTimerTimer();
    EXPECT_FALSE(f.IsModified());
    EXPECT_EQ(boreholesIn(Dir.filePath("Erinnert.KVD")).size(), 2);
}

TEST_F(FileCommands, NoSaveWritesOverAFileChangedOnDiskWithoutAsking) {
    Autosave = true;
    const QString file = writeProject("Geteilt.KVD", {"B 1"});
    TFrameForm& f = start();
    ASSERT_TRUE(f.Open(file));
    addBorehole("B 2");
    // another program writes the file meanwhile
    const QString other = writeProject("Anderes.KVD", {"X 1", "X 2", "X 3"});
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QFile::copy(other, file));
    const QByteArray theirs = bytesOf(file);

    Msgs->Answers = {mrNo};
    for (int i = 0; i < 10; ++i)
        f.FileCommands().AutosaveTimerTimer();
    ASSERT_EQ(Msgs->Texts.size(), 1);
    EXPECT_TRUE(Msgs->Texts[0].contains("von einem anderen Programm geändert"))
        << Msgs->Texts[0].toStdString();
    EXPECT_EQ(bytesOf(file), theirs);
    EXPECT_TRUE(f.IsModified());

    // Yes: written; asked no more after that
    Msgs->Answers = {mrYes};
    ASSERT_TRUE(f.Save());
    EXPECT_EQ(boreholesIn(file), QStringList({"B 1", "B 2"}));
    Msgs->Clear();
    addBorehole("B 3");
    ASSERT_TRUE(f.Save());
    EXPECT_TRUE(Msgs->Texts.isEmpty());
}

TEST_F(FileCommands, ARefusedFileKeepsTheOpenProjectAndNamesNothing) {
    const QString good = writeProject("Gut.KVD", {"B 1"});
    const QString bad = Dir.filePath("Kaputt.KVD");
    test::WriteBytes(bad, "Dies ist kein Projekt.");
    const QByteArray badBytes = bytesOf(bad);
    TFrameForm& f = start();
    ASSERT_TRUE(f.Open(good));
    addBorehole("B 2");
    IOpenProject* project = f.Project();

    // through the open dialog: Yes to the question saves, then the file is refused
    OpenAnswers = {bad};
    Msgs->Answers = {mrYes};
    f.ActionFileOpen->trigger();
    ASSERT_EQ(Msgs->Texts.size(), 2);
    EXPECT_EQ(Msgs->Texts[1], TProject::Open(bad).Message);
    EXPECT_EQ(f.Project(), project);
    EXPECT_EQ(f.Filename(), good);
    EXPECT_EQ(f.windowTitle(), "Koral Vist - Gut.KVD");
    EXPECT_EQ(f.FileInfolist()->Count(), 1);
    EXPECT_EQ(f.FileInfolist()->Item(0)->Filename, good);
    // later saves go to the project's own file
    addBorehole("B 3");
    ASSERT_TRUE(f.Save());
    EXPECT_EQ(bytesOf(bad), badBytes);
    EXPECT_EQ(boreholesIn(good).size(), 3);

    // a folder, device or pipe chosen in the open dialog is refused naming what it is, without reading
    // it (a pipe would block the window for good); the open project stays
    const std::vector<test::TSpecialName> special = test::SpecialNames(Dir.path());
    ASSERT_FALSE(special.empty());
    test::TPipeGuard guard(special);
    for (const test::TSpecialName& n : special) {
        Msgs->Clear();
        OpenAnswers = {n.Path};
        f.SetIsModified(false);
        f.ActionFileOpen->trigger();
        ASSERT_EQ(Msgs->Texts.size(), 1) << n.What.toStdString();
        EXPECT_TRUE(Msgs->Texts[0].contains(n.Path) && Msgs->Texts[0].contains("keine Datei"))
            << Msgs->Texts[0].toStdString();
        EXPECT_EQ(f.Project(), project) << n.What.toStdString();
        EXPECT_EQ(f.Filename(), good);
    }
    EXPECT_FALSE(guard.Fired());

    // a name ending in ".XML" is not read at all and closes the project; ".xml" goes to the reader
    const QString upper = Dir.filePath("Daten.XML"), lower = Dir.filePath("Daten.xml");
    test::WriteBytes(upper, "<x/>");
    test::WriteBytes(lower, "<x/>");
    Msgs->Clear();
    EXPECT_FALSE(f.Open(lower));
    EXPECT_EQ(Msgs->Texts.size(), 1);
    EXPECT_NE(f.Project(), nullptr);
    Msgs->Clear();
    EXPECT_FALSE(f.Open(upper));
    EXPECT_TRUE(Msgs->Texts.isEmpty());
    EXPECT_EQ(f.Project(), nullptr);
    EXPECT_TRUE(f.Filename().isEmpty());
    EXPECT_EQ(f.windowTitle(), "Koral Vist");
}

TEST_F(FileCommands, AWriteProtectedFileIsMarkedAndSavedOnlyUnderAnotherName) {
    const QString file = writeProject("Geschuetzt.KVD", {"B 1"});
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    const QByteArray before = bytesOf(file);
    TFrameForm& f = start();
    ASSERT_TRUE(f.Open(file));
    EXPECT_TRUE(f.FileCommands().ReadOnly());
    EXPECT_EQ(f.windowTitle(), "Koral Vist - Geschuetzt.KVD (SCHREIBGESCHÜTZT)");
    addBorehole("B 2");

    // Save runs Save as; the protected file is not taken, an existing one only after the question
    const QString taken = Dir.filePath("Vorhanden.KVD");
    test::WriteBytes(taken, "alt");
    SaveAnswers = {file, taken, taken};
    Msgs->Answers = {mrOk, mrNo, mrYes};
    ASSERT_TRUE(f.Save());
    EXPECT_EQ(SaveDialogStarts, QStringList({file, file, file}));
    ASSERT_EQ(Msgs->Texts.size(), 3);
    EXPECT_EQ(Msgs->Texts[0], "Die Datei \"" + file + "\" ist schreibgeschützt.");
    EXPECT_EQ(Msgs->Texts[1], "Die Datei \"" + taken + "\" existiert bereits.\nMöchten Sie sie ersetzen?");
    EXPECT_EQ(bytesOf(file), before);
    EXPECT_EQ(boreholesIn(taken).size(), 2);
    EXPECT_EQ(f.Filename(), taken);
    EXPECT_FALSE(f.FileCommands().ReadOnly());
    EXPECT_EQ(f.windowTitle(), "Koral Vist - Vorhanden.KVD");
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_F(FileCommands, AWriteProtectedProjectGivenANewNameSavesUnderIt) {
    const QString file = writeProject("Geschuetzt.KVD", {"B 1"});
    const QString other = writeProject("AuchGeschuetzt.KVD", {"X"});
    for (const QString& f : {file, other})
        ASSERT_TRUE(QFile::setPermissions(f, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    const QByteArray before = bytesOf(file), otherBefore = bytesOf(other);
    TFrameForm& f = start();
    ASSERT_TRUE(f.Open(file));
    addBorehole("B 2");

    // named after another protected file, the project is still protected: Save asks for a name
    f.FileCommands().Rename(other);
    EXPECT_TRUE(f.FileCommands().ReadOnly());
    EXPECT_FALSE(f.Save());
    EXPECT_EQ(SaveDialogStarts, QStringList({other}));
    EXPECT_EQ(bytesOf(other), otherBefore);

    // the protection belonged to the file opened: under a free name Save writes without a dialog
    SaveDialogStarts.clear();
    const QString renamed = Dir.filePath("Neu.KVD");
    f.FileCommands().Rename(renamed);
    EXPECT_FALSE(f.FileCommands().ReadOnly());
    EXPECT_EQ(f.windowTitle(), "Koral Vist - Neu.KVD");
    ASSERT_TRUE(f.Save());
    EXPECT_TRUE(SaveDialogStarts.isEmpty());
    EXPECT_EQ(boreholesIn(renamed), QStringList({"B 1", "B 2"}));
    EXPECT_EQ(bytesOf(file), before);
    EXPECT_FALSE(f.IsModified());
    for (const QString& p : {file, other})
        QFile::setPermissions(p, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_F(FileCommands, APictureDroppedOnTheSiteMapBecomesItsBackground) {
    const QString file = writeProject("Karte.KVD", {"B 1"});
    TFrameForm& f = start();
    ASSERT_TRUE(f.Open(file));
    // a picture with its world file needs no dialog to be placed
    const QString picture = Dir.filePath("Lageplan.png");
    ASSERT_TRUE(test::BlankImage(40, 30).save(picture));
    test::WriteBytes(Dir.filePath("Lageplan.pgw"), "1\n0\n0\n-1\n3500000\n5800030\n");
    const QString text = Dir.filePath("Notiz.txt");
    test::WriteBytes(text, "kein Bild");

    auto drop = [&f](const QStringList& Files) {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& file : Files)
            urls << QUrl::fromLocalFile(file);
        data.setUrls(urls);
        // as a drag from the desktop arrives: at the sheet under the mouse; the widget that takes the
        // enter gets the move and the drop
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.PaintBoxD2, &enter);
        QDragMoveEvent move(QPoint(12, 12), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.PaintBoxD2, &move);
        QDropEvent dropped(QPointF(12, 12), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.PaintBoxD2, &dropped);
        return enter.isAccepted() && move.isAccepted();
    };
    // only in the site-map view
    EXPECT_FALSE(drop({picture}));
    EXPECT_FALSE(f.IsModified());
    f.SetViewMode(vmKarte);
    EXPECT_TRUE(f.RzSplitterGraphic->acceptDrops());

    struct Case {
        QStringList Files;
        QString Message;
    } refused[] = {{{picture, text}, QString::fromUtf8(OnlyOneFileText)},
                   {{text}, QString::fromUtf8(UnsupportedPictureText)}};
    for (const Case& c : refused) {
        Msgs->Clear();
        EXPECT_TRUE(drop(c.Files));
        EXPECT_EQ(Msgs->Texts, QStringList({c.Message}));
        EXPECT_FALSE(f.IsModified());
    }
    Msgs->Clear();
    EXPECT_TRUE(drop({picture}));
    EXPECT_TRUE(Msgs->Texts.isEmpty()) << Msgs->Texts.join('|').toStdString();
    EXPECT_TRUE(f.IsModified());
    TMap* map = f.Project()->Document()->Map.get();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->Background().Filename(), picture);
}

TEST_F(FileCommands, TheAutomationDeletesABoreholeByItsIndex) {
    const QString file = writeProject("Drei.KVD", {"B 1", "B 2", "B 3"});
    TFrameForm& f = start();
    ASSERT_TRUE(f.Open(file));
    f.DeleteProfil(7); // no such borehole: nothing changes
    EXPECT_FALSE(f.IsModified());
    f.DeleteProfil(1);
    EXPECT_TRUE(f.IsModified());
    ASSERT_TRUE(f.Save());
    EXPECT_EQ(boreholesIn(file), QStringList({"B 1", "B 3"}));
}
