// The version information of a program file, the about box, the splash and the help menu.
#include "app/about_box.h"
#include "app/commands/help_commands.h"
#include "app/frame_form.h"
#include "app/splash_screen.h"
#include "app/version_info.h"
#include "core/foundation/shipped_data.h"
#include "core/project/files_changed_notifier.h"
#include "core/settings/settings_variables.h"
#include "gui/common/dialog_help.h"
#include "platform/registry/registry.h"
#include "platform/rtl/exceptions.h"
#include "support/test_support.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

using namespace kv;
using namespace kv::app;

namespace {

// The values are chosen so that later checks have something to tell apart: FileFlags has bits
// outside FileFlagsMask, ProductVersion has only two parts, and no line holds Comments. The string
// lines start with the two halves of Translation run together, so 0407 04E4 leads to 040704E4.
const QByteArray SampleLines = "FileVersion=7.0.5.0\n"
                               "ProductVersion=7.0\n"
                               "FileFlagsMask=0x3F\n"
                               "FileFlags=0x123\n"
                               "FileOS=0x40004\n"
                               "FileType=1\n"
                               "FileSubType=0\n"
                               "FileDate=42\n"
                               "Translation=0407 04E4\n"
                               "040704E4 CompanyName=Terravon\n"
                               "040704E4 FileDescription=Koral Vist Testprogramm\n";

// Returns the full path, so that a call can stand directly in a TVersionInfo constructor. Dir must
// outlive the use of the file, as QTemporaryDir removes its folder when it is destroyed.
QString writeFile(const QTemporaryDir& Dir, const QString& Name, const QByteArray& Bytes) {
    const QString path = Dir.filePath(Name);
    test::WriteBytes(path, Bytes);
    return path;
}

} // namespace

TEST(VersionInfo, TheBlockOfAFileIsReadWhereverItLies) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray block = FrameVersionBlock(SampleLines);
    // at the start, after other bytes, across the boundary of the pieces the file is read in
    const struct {
        const char* Name;
        // In grenze.bin the filler is 4194304 - 20 = 4194284 bytes long, so the block starts 20
        // bytes before offset 1 << 22 and continues behind it. A search that looks at each piece
        // by itself would miss it.
        QByteArray Bytes;
    } files[] = {{"vorn.bin", block + QByteArray(100, 'x')},
                 {"mitten.bin", QByteArray(5000, '\0') + block + QByteArray(5000, '\xff')},
                 {"grenze.bin", QByteArray((1 << 22) - 20, 'y') + block}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.Name);
        const TVersionInfo v(writeFile(dir, f.Name, f.Bytes));
        ASSERT_TRUE(v.Valid());
        EXPECT_EQ(VersionToString(v.GetFileVersion()), "7.0.5.0");
        // Four words of 16 bits, the major number highest: 7, 0, 5, 0 give 0007 0000 0005 0000.
        EXPECT_EQ(v.GetFileVersion(), 0x0007000000050000ull);
        // The sample gives only "7.0"; the parts left out count as zero.
        EXPECT_EQ(VersionToString(v.GetProductVersion()), "7.0.0.0");
        // 0x123 & 0x3F = 0x23: bit 0x100 lies outside the mask and is dropped.
        EXPECT_EQ(v.GetFileFlags(), 0x23u); // masked
        EXPECT_EQ(v.GetOS(), 0x40004u);
        EXPECT_EQ(v.GetFileType(), 1u);
        EXPECT_EQ(v.GetFileDate(), 42u);
        // Stops the test here if the table is empty, because the calls with index 0 below would
        // then raise.
        ASSERT_EQ(v.TranslationCount(), 1);
        EXPECT_EQ(v.GetLanguage(0), 0x0407);
        EXPECT_EQ(v.GetCharset(0), 0x04E4);
        EXPECT_EQ(v.GetLanguageName(0), "Deutsch (Deutschland)");
        EXPECT_EQ(v.GetString("CompanyName", 0), "Terravon");
        EXPECT_EQ(v.DoGetString("FileDescription"), "Koral Vist Testprogramm");
        // A string the block does not hold comes back empty and raises nothing, unlike an index
        // outside the table.
        EXPECT_EQ(v.DoGetString("Comments"), "");
    }
}

TEST(VersionInfo, AFileWithoutABlockHasNothingAndAnIndexOutsideTheTableRaises) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Without a block the getters still answer, with zero or an empty string, so callers need not
    // ask Valid() first.
    const TVersionInfo none(writeFile(dir, "leer.bin", QByteArray(3000, 'z')));
    EXPECT_FALSE(none.Valid());
    EXPECT_EQ(none.GetFileVersion(), 0u);
    EXPECT_EQ(none.GetFileFlags(), 0u);
    EXPECT_EQ(none.DoGetString("CompanyName"), "");
    // A file that does not exist is treated like one without a block: the constructor does not
    // throw.
    EXPECT_FALSE(TVersionInfo(dir.filePath("fehlt.bin")).Valid());
    // a block without its end is no block
    EXPECT_FALSE(
        TVersionInfo(writeFile(dir, "offen.bin", FrameVersionBlock(SampleLines).chopped(1))).Valid());

    const TVersionInfo one(writeFile(dir, "eins.bin", FrameVersionBlock(SampleLines)));
    try {
        // The sample has one translation, so 0 is the only index inside the table and 1 is the
        // first one past it.
        one.GetLanguage(1);
        // Reached only when GetLanguage returned instead of raising.
        ADD_FAILURE() << "no error";
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), "Listenindex überschreitet das Maximum (1)");
    }
    EXPECT_THROW(one.GetString("CompanyName", -1), EListError);
}

TEST(VersionInfo, TheRunningProgramCarriesItsVersion) {
    const TVersionInfo& v = ApplicationVersion();
    ASSERT_TRUE(v.Valid());
    EXPECT_EQ(v.DoGetString("ProductName"), "Koral Vist");
    EXPECT_EQ(FileVersionText(), "V. " + VersionToString(v.GetFileVersion()));
    EXPECT_TRUE(FileVersionText().startsWith("V. 7.")) << FileVersionText().toStdString();
    // 7 goes to the highest 16 bits and 1 to the next: 0007 0001 0000 0000.
    EXPECT_EQ(VersionFromString("7.1"), 0x0007000100000000ull);
    // One part that is no number makes the whole result 0; the leading 7 is not kept.
    EXPECT_EQ(VersionFromString("7.x"), 0u);
}

TEST(AboutBox, ShowsThePictureTheLinesAndTheVersionAndClosesOnAClick) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A file without a version block: the box then falls back to "V. 7.0" instead of the four-part
    // file version.
    const TVersionInfo without(writeFile(dir, "ohne.bin", "nichts"));
    const TVersionInfo with(writeFile(dir, "mit.bin", FrameVersionBlock(SampleLines)));
    struct Case {
        const TVersionInfo* Version;
        bool Picture;
        QString Text;
        QSize Size;
    } cases[] = {{&with, true, "V. 7.0.5.0", QSize(480, 280)},
                 {&without, true, "V. 7.0", QSize(480, 280)},
                 {&without, false, "V. 7.0", QSize(420, 240)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        TTVAppInfo info;
        info.VersionInfo = c.Version;
        // A null image selects the layout without a picture, which has its own size, 420 x 240.
        if (!c.Picture) info.ScreenBitmap = QImage();
        int shown = 0;
        // Takes the place of the modal loop, so the test can examine and click the dialog while
        // AboutDlg is still running. The captured references stay valid because AboutDlg is called
        // in the same pass of the loop.
        info.ExecModal = [&](QDialog& Dialog) {
            ++shown;
            auto* about = dynamic_cast<TBmpAboutForm*>(&Dialog);
            // EXPECT with an early return, since the ASSERT macros return no value and cannot be
            // used in a lambda that returns int.
            EXPECT_NE(about, nullptr);
            if (!about) return 0;
            Dialog.show();
            EXPECT_EQ(about->Form->size(), c.Size);
            EXPECT_EQ(about->Form->LblVersion->text(), c.Text);
            EXPECT_EQ(about->Form->LblPublisher->text(), "© Terravon");
            EXPECT_EQ(about->Form->LblWebsite->text(), "www.terravon.de");
            EXPECT_EQ(about->Form->LblVersion->palette().color(QPalette::WindowText), QColor(Qt::black));
            test::SavePicture(Dialog.grab().toImage(), "app_about_box");
            QTest::mouseClick(about->Form->Picture, Qt::LeftButton);
            EXPECT_EQ(Dialog.result(), QDialog::Accepted);
            EXPECT_FALSE(Dialog.isVisible());
            return Dialog.result();
        };
        info.AboutDlg();
        // The checks on the dialog sit inside the hook; without this count they would pass
        // unnoticed if AboutDlg never called it.
        EXPECT_EQ(shown, 1);
    }
}

TEST(AboutBox, TheSplashShowsTheVersionPropertyUntilItIsSwitchedOff) {
    TTVAppInfo info;
    EXPECT_FALSE(info.DisplaySplash());
    info.SetDisplaySplash(true);
    ASSERT_TRUE(info.DisplaySplash());
    auto* splash = dynamic_cast<TBmpSplashForm*>(info.Splash());
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(splash->size(), info.ScreenBitmap.size());
    EXPECT_EQ(splash->LblVersion->text(), "V. 7.0");
    EXPECT_EQ(splash->LblPublisher->text(), "© Terravon");
    test::SavePicture(splash->grab().toImage(), "app_splash");
    info.SetDisplaySplash(true); // shown again, not made twice
    EXPECT_EQ(info.Splash(), splash);
    info.SetDisplaySplash(false);
    EXPECT_FALSE(info.DisplaySplash());

    // the plain block: "Willkommen zu" with the name and the version property; the plain about box
    TApplicationInfo plain;
    plain.AppName = "Koral Vist";
    plain.Version = "7.0";
    plain.SetDisplaySplash(true);
    auto* formSplash = dynamic_cast<TFormSplash*>(plain.Splash());
    ASSERT_NE(formSplash, nullptr);
    EXPECT_EQ(formSplash->LblWelcome->text(), "Willkommen zu");
    EXPECT_EQ(formSplash->LblApp->text(), "Koral Vist 7.0");
    plain.SetDisplaySplash(false);
    plain.ExecModal = [](QDialog& Dialog) {
        auto* about = dynamic_cast<TDlgAbout*>(&Dialog);
        EXPECT_NE(about, nullptr);
        // Here the box shows the file version of the running program, while the splash above
        // showed the Version property.
        if (about) EXPECT_EQ(about->LblVersion->text(), FileVersionText());
        return 1;
    };
    plain.AboutDlg();
}

TEST(HelpMenu, APageThatIsNotInstalledOpensNothingAndSaysSo) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    test::TMessageCapture capture;
    TTVAppInfo info;
    // The .chm itself is never created: its path only fixes where the pages are sought, in
    // help/koralvist beside it.
    THelpCommands help(info, dir.filePath("koralvist.chm"));
    QList<QUrl> opened;
    // Records the page instead of starting a browser; true reports it as opened.
    help.OpenUrl = [&opened](const QUrl& Page) {
        opened << Page;
        return true;
    };
    EXPECT_FALSE(help.ShowHelp(HelpContextIndex));
    EXPECT_EQ(capture.Messages->Texts, QStringList({QString::fromUtf8(HelpNotInstalled)}));
    EXPECT_TRUE(opened.isEmpty());

    ASSERT_TRUE(QDir().mkpath(dir.filePath("help/koralvist")));
    test::WriteBytes(dir.filePath("help/koralvist/1350.html"), "<html>Tutorial</html>");
    help.Tutorial();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].toLocalFile(), dir.filePath("help/koralvist/1350.html"));
    help.Index(); // 1000 is still missing
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(capture.Messages->Texts.size(), 2);

    // a dialog's topic is a page of the same folder; a name that is no plain topic opens nothing
    test::WriteBytes(dir.filePath("help/koralvist/Dlg_Trennzeichen.html"), "<html>Trennzeichen</html>");
    // This page really exists one folder above the topics, so the refusal of "../geheim" below
    // comes from the name and not from a missing file.
    test::WriteBytes(dir.filePath("help/geheim.html"), "<html></html>");
    EXPECT_TRUE(help.ShowHelpTopic("Dlg_Trennzeichen"));
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[1].toLocalFile(), dir.filePath("help/koralvist/Dlg_Trennzeichen.html"));
    EXPECT_FALSE(help.ShowHelpTopic("../geheim"));
    EXPECT_EQ(opened.size(), 2);
    // The refused topic name also produced a message, the third after the two missing pages.
    EXPECT_EQ(capture.Messages->Texts.size(), 3);
}

TEST(HelpMenu, TheWindowsHelpMenuHasItsEntriesAndInfoShowsTheAboutBox) {
    ResetSettingsVariables();
    // The form works on a registry store in memory; the previous store is kept for the last line
    // of the test.
    auto old = SetRegistryStore(TRegistryStore::CreateMemory());
    QTemporaryDir dir;
    SetDataFolder(dir.filePath("data"));
    QDir().mkpath(DataFolder());
    InstallShippedData(QStringLiteral(KV_DATA_DIR), DataFolder());
    {
        // The inner block destroys the form, and then the capture, before the old registry store
        // is put back.
        test::TMessageCapture capture;
        TFrameFormOptions o;
        o.FilesChanged = std::make_unique<TLocalFilesChangedNotifier>();
        o.ChooseSymbolFile = [](const QString&) { return QString(); };
        TFrameForm f(std::move(o));
        QStringList shown;
        for (QAction* a : f.HelpMenu->actions())
            if (a->isVisible() && !a->isSeparator()) shown << a->text();
        EXPECT_EQ(shown, QStringList({"Inhalt", "&Tutorial", "Webupdate...", "Desktop-Sharing...", "&Info"}));
        EXPECT_EQ(f.HelpCommands().HelpFile(), QCoreApplication::applicationDirPath() + "/koralvist.chm");
        EXPECT_EQ(f.ApplicationInfo->AppName, "Koral Vist");
        EXPECT_EQ(f.ApplicationInfo->Version, "7.0");

        int abouts = 0;
        // Counts the call and shows no dialog, so trigger() returns at once.
        f.ApplicationInfo->ExecModal = [&abouts](QDialog&) { return ++abouts; };
        f.ActionHelpAbout->trigger();
        EXPECT_EQ(abouts, 1);
        // The help file lies beside the test program, so whether its pages are installed depends
        // on the build folder; the message is expected only when the page is missing.
        if (!QFileInfo::exists(f.HelpCommands().HelpPage(HelpContextIndex))) {
            f.ActionHelpIndex->trigger();
            EXPECT_EQ(capture.Messages->Texts.last(), QString::fromUtf8(HelpNotInstalled));
        }
        // a dialog's help goes the help menu's way
        QList<QUrl> opened;
        f.HelpCommands().OpenUrl = [&opened](const QUrl& Page) {
            opened << Page;
            return true;
        };
        // The index check above may have left a message, and the comparison below is with the
        // whole list.
        capture.Messages->Texts.clear();
        // The call names no form: the request has to reach the help commands of f, seen either by
        // the OpenUrl hook or by the message, depending on whether the page is there.
        gui::ShowDialogHelp(QStringLiteral("Dlg_Trennzeichen"));
        if (QFileInfo::exists(f.HelpCommands().HelpPage(QStringLiteral("Dlg_Trennzeichen"))))
            EXPECT_EQ(opened.size(), 1);
        else
            EXPECT_EQ(capture.Messages->Texts, QStringList({QString::fromUtf8(HelpNotInstalled)}));
    }
    SetRegistryStore(old);
}
