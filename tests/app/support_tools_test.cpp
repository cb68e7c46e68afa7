// The remote-support launcher, the string editor and the window's commands that reach them and the
// update dialog.
#include "app/commands/help_commands.h"
#include "app/commands/tools_commands.h"
#include "app/frame_form.h"
#include "app/remote_support.h"
#include "app/string_editor.h"
#include "app/web_update_dialog.h"
#include "core/foundation/kvd_types.h"
#include "core/project/files_changed_notifier.h"
#include "core/settings/choice_lists.h"
#include "core/settings/settings_variables.h"
#include "platform/registry/registry.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/message_service.h"
#include "support/test_support.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace kv;
using namespace kv::app;

namespace {

QString makeProgram(const QString& Path, const QByteArray& Script = "#!/bin/sh\necho gestartet > \"$1\"\n") {
    test::WriteBytes(Path, Script);
    QFile::setPermissions(Path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return Path;
}

QByteArray readAll(const QString& Path) {
    QFile f(Path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
}

TEST(RemoteSupport, TheProgramIsFoundByAbsolutePathOrInTheProgramFolderOnly) {
    QTemporaryDir dir;
    const QString folder = dir.filePath("programm");
    QDir().mkpath(folder);
    const QString inFolder = makeProgram(folder + "/hilfe");
    const QString elsewhere = makeProgram(dir.filePath("anderswo"));
    // a file of that name in the working folder is never taken
    const QString oldCwd = QDir::currentPath();
    QDir::setCurrent(dir.path());
    const struct {
        QString Setting;
        QString Found;
    } cases[] = {
        {elsewhere, elsewhere},        // absolute and present
        {"hilfe", inFolder},           // bare name in the program's folder
        {"/nicht/da/hilfe", inFolder}, // absolute but missing: the name in the program's folder
        {"anderswo", {}},              // only in the working folder
        {"programm/../anderswo", {}},  // relative paths go nowhere else
        {"..", {}},
        {{}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindSupportProgram(c.Setting, folder), c.Found) << c.Setting.toStdString();
    EXPECT_EQ(FindSupportProgram("hilfe", "programm"), QString());
    QDir::setCurrent(oldCwd);
}

TEST(RemoteSupport, StartsOnlyAnAbsolutePathWithAnArgumentList) {
    QTemporaryDir dir;
    // a shell would split this name and run the second half
    const QString program = makeProgram(dir.filePath("sup port; touch boese"));
    const QString marker = dir.filePath("marker.txt");

    TDesktopSharingSession session;
    QStringList errors;
    session.ShowError = [&](const QString& T) { errors << T; };
    session.Arguments = {marker};
    session.AppPath = "sup port; touch boese";
    const QString oldCwd = QDir::currentPath();
    QDir::setCurrent(dir.path());
    EXPECT_FALSE(session.StartApp());
    QDir::setCurrent(oldCwd);
    EXPECT_EQ(errors, QStringList{"Die Datei sup port; touch boese wurde nicht gefunden."});

    session.AppPath = program;
    ASSERT_TRUE(session.StartApp());
    EXPECT_TRUE(QTest::qWaitFor([&] { return readAll(marker) == "gestartet\n"; }, 120000));
    EXPECT_EQ(readAll(marker), "gestartet\n");
    EXPECT_FALSE(QFile::exists(dir.filePath("boese")));
}

TEST(RemoteSupport, TheWindowShowsThePhoneAndItsLinksStartAndClose) {
    TDesktopSharingSession session;
    session.PhoneNumber = "0711 <123>";
    session.AppPath = "/bin/true";
    QStringList started;
    session.StartDetached = [&](const QString& P, const QStringList& A) {
        started << P << A;
        return true;
    };
    bool closed = false;
    session.ExecModal = [&](QDialog& D) {
        auto& form = static_cast<TFormInfo&>(D);
        EXPECT_EQ(form.windowTitle(), "Desktop-Sharing starten");
        EXPECT_TRUE(form.AdvPanel->text().contains("Telefonnummer:<BR><B>0711 &lt;123&gt;</B>"));
        emit form.AdvPanel->linkActivated("StartApp");
        emit form.AdvPanel->linkActivated("Close");
        closed = form.result() == QDialog::Accepted;
        return form.result();
    };
    session.Execute();
    EXPECT_EQ(started, QStringList{"/bin/true"});
    EXPECT_TRUE(closed);
}

/// Types Text (lines apart by '\n') into the editor at the end and presses Button.
std::function<int(QDialog&)> typeAndPress(const QString& Text, const char* Button, QString* Shown = nullptr,
                                          QString* Title = nullptr) {
    return [=](QDialog& D) {
        auto& form = static_cast<TStringEditDlg&>(D);
        if (Shown) *Shown = form.Memo1->toPlainText();
        if (Title) *Title = form.windowTitle();
        form.Memo1->moveCursor(QTextCursor::End);
        const QStringList lines = Text.split('\n');
        for (int i = 0; i < lines.size(); ++i) {
            if (i > 0) QTest::keyClick(form.Memo1, Qt::Key_Return);
            bool ascii = true;
            for (QChar c : lines[i])
                ascii = ascii && c.unicode() < 0x80;
            if (ascii)
                QTest::keyClicks(form.Memo1, lines[i]);
            else
                form.Memo1->insertPlainText(lines[i]); // beyond the keyboard the test can type
        }
        QTest::mouseClick(form.findChild<QPushButton*>(Button), Qt::LeftButton);
        return form.result();
    };
}

TEST(StringEditor, SavesEditsKeepsThemOnCancelAndCreatesAMissingFile) {
    QTemporaryDir dir;
    const QString file = dir.filePath("Farben.txt");
    test::WriteBytes(file, "rot\r\nbraun\r\n");

    TStringEditorDlg editor;
    editor.Filename = file;
    editor.SetSorted(true);
    QString shown, title;
    editor.ExecModal = typeAndPress("\nbeige", "BtnOK", &shown, &title);
    ASSERT_TRUE(editor.Execute());
    EXPECT_EQ(shown, "rot\nbraun");
    EXPECT_EQ(title, file);
    EXPECT_EQ(readAll(file), "rot\r\nbraun\r\nbeige\r\n"); // the file in the user's order
    EXPECT_EQ(editor.Items.ToStringList(), QStringList({"beige", "braun", "rot"}));

    // "Abbruch" changes neither the file nor the lines kept
    editor.ExecModal = typeAndPress("\ngrau", "BtnCancel");
    EXPECT_FALSE(editor.Execute());
    EXPECT_EQ(readAll(file), "rot\r\nbraun\r\nbeige\r\n");
    EXPECT_EQ(editor.Items.Count(), 3);

    // a missing file starts empty and is created; characters beyond the 8-bit page go as UTF-8
    TStringEditorDlg fresh;
    fresh.Filename = dir.filePath("Neu.txt");
    fresh.ExecModal = typeAndPress(QString::fromUtf8("weiß\n€ ✓"), "BtnOK", &shown);
    ASSERT_TRUE(fresh.Execute());
    EXPECT_EQ(shown, "");
    EXPECT_EQ(QString::fromUtf8(readAll(fresh.Filename)), QString::fromUtf8("weiß\r\n€ ✓\r\n"));

    // a file that cannot be written: an error, the lines are not kept
    TStringEditorDlg blocked;
    blocked.Filename = dir.filePath("fehlt/ordner/liste.txt");
    blocked.ExecModal = typeAndPress("x", "BtnOK");
    EXPECT_THROW(blocked.Execute(), Exception);
    EXPECT_EQ(blocked.Items.Count(), 0);
}

class SupportWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Work.Install(Dir, std::make_unique<THeadlessMessages>()));
        LoadChoiceLists(DataFolder());
        Msgs = static_cast<THeadlessMessages*>(&Messages());
        TFrameFormOptions o;
        o.FilesChanged = std::make_unique<TLocalFilesChangedNotifier>();
        o.ChooseSymbolFile = [](const QString&) { return QString(); };
        Form = std::make_unique<TFrameForm>(std::move(o));
        QApplication::processEvents();
        Msgs->Texts.clear();
    }
    void TearDown() override {
        Form.reset();
        ClearChoiceLists();
        Work.Restore();
    }
    QAction* action(const char* Name) {
        auto* a = Form->findChild<QAction*>(QString::fromLatin1(Name));
        EXPECT_NE(a, nullptr) << Name;
        return a;
    }
    void setSupport(const QString& Name, const QString& Value) {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(RegistryKey + "\\Support", true));
        reg.WriteString(Name, Value);
    }

    QTemporaryDir Dir;
    THeadlessMessages* Msgs = nullptr;
    std::unique_ptr<TFrameForm> Form;

private:
    kv::test::TTestWorkplace Work;
};

TEST_F(SupportWindow, ChoiceListCommandsEditTheirFilesAndLists) {
    const QString materialFile = DataFolder() + "/Bohrgut.txt";
    const QString colorFile = DataFolder() + "/Farben.txt";
    QFile::remove(colorFile);
    const int materials = CondMaterialList.Count();
    Form->ToolsCommands().ExecModal = typeAndPress("\nZusatz", "BtnOK");
    action("Bohrgut1")->trigger();
    EXPECT_EQ(CondMaterialList.Count(), materials + 1);
    EXPECT_EQ(CondMaterialList.Strings(CondMaterialList.Count() - 1), "Zusatz");
    EXPECT_TRUE(readAll(materialFile).endsWith("Zusatz\r\n"));

    // "Farbe..." with its file missing: created with the typed lines
    Form->ToolsCommands().ExecModal = typeAndPress("gelb\nocker", "BtnOK");
    action("Farbe1")->trigger();
    EXPECT_EQ(readAll(colorFile), "gelb\r\nocker\r\n");
    EXPECT_EQ(ColorList.ToStringList(), QStringList({"gelb", "ocker"}));

    // cancelled: the progress list stays as it was
    const QStringList progress = CondProgressList.ToStringList();
    Form->ToolsCommands().ExecModal = typeAndPress("\nnie", "BtnCancel");
    action("Bohrvorgang1")->trigger();
    EXPECT_EQ(CondProgressList.ToStringList(), progress);
    EXPECT_TRUE(Msgs->Texts.isEmpty());
}

TEST_F(SupportWindow, HelpMenuOpensTheUpdateDialogAndTheSupportWindow) {
    for (const char* name : {"ActionHelpWebupdate", "ActionHelpDesktopSharing"})
        EXPECT_TRUE(action(name)->isVisible()) << name;

    // no update server set: the dialog says so and fetches nothing
    QString info;
    Form->HelpCommands().ExecModal = [&](QDialog& D) {
        auto* dlg = qobject_cast<TUpdateDialog*>(&D);
        EXPECT_NE(dlg, nullptr);
        if (!dlg) return 0;
        emit dlg->AdvPanel1->linkActivated("updateinfo");
        info = dlg->PanelInfo->text();
        return 0;
    };
    action("ActionHelpWebupdate")->trigger();
    EXPECT_TRUE(info.contains("Es ist kein Update-Server eingestellt.")) << info.toStdString();

    // the support program missing
    action("ActionHelpDesktopSharing")->trigger();
    EXPECT_EQ(Msgs->Texts, QStringList{"Die Datei kvsupport wurde nicht gefunden."});

    // set by its absolute path: the window opens and its link starts it
    const QString program = makeProgram(Dir.filePath("fernhilfe"));
    setSupport("AppPath", program);
    setSupport("Phone", "+49 711 000");
    QStringList started;
    QString text;
    Form->HelpCommands().StartDetached = [&](const QString& P, const QStringList&) {
        started << P;
        return true;
    };
    Form->HelpCommands().ExecModal = [&](QDialog& D) {
        auto* form = qobject_cast<TFormInfo*>(&D);
        EXPECT_NE(form, nullptr);
        if (!form) return 0;
        text = form->AdvPanel->text();
        emit form->AdvPanel->linkActivated("StartApp");
        return 1;
    };
    action("ActionHelpDesktopSharing")->trigger();
    EXPECT_TRUE(text.contains("+49 711 000"));
    EXPECT_EQ(started, QStringList{program});
}

TEST_F(SupportWindow, TheDesktopSharingWindowShowsItsWholeText) {
    setSupport("AppPath", makeProgram(Dir.filePath("fernhilfe")));
    setSupport("Phone", "+49 711 000");
    int needed = 0, seen = 0;
    bool scrolls = false;
    Form->HelpCommands().ExecModal = [&](QDialog& D) {
        D.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&D));
        auto* form = qobject_cast<TFormInfo*>(&D);
        if (!form) return 0;
        // the text laid out at the panel's width, against what of the panel the window shows
        needed = form->AdvPanel->heightForWidth(form->AdvPanel->width());
        seen = form->AdvPanel->visibleRegion().boundingRect().height();
        for (const QScrollBar* bar : D.findChildren<QScrollBar*>())
            scrolls = scrolls || (bar->isVisible() && bar->maximum() > 0);
        return 0;
    };
    action("ActionHelpDesktopSharing")->trigger();
    ASSERT_GT(needed, 0);
    // the whole text, down to the phone number and both links, or a scroll bar to reach it where the
    // screen is too low for it
    EXPECT_TRUE(seen >= needed || scrolls) << seen << " of " << needed << " pixels shown";
    if (needed < QApplication::primaryScreen()->availableGeometry().height() * 3 / 4) EXPECT_GE(seen, needed);
}

} // namespace
