// The settings and project-setup dialogs opened from the window's commands: "&Optionen...",
// "Abkürzungen...", the stratigraphy commands, "&Beschriftungsfeld..." and the project's
// "&Eigenschaften". Each is driven as a user does; what it applies is checked in the settings
// (registry) and in the project file afterwards, and Cancel changes neither.
#include "app/commands/settings_commands.h"
#include "app/frame_form.h"
#include "app/project_link.h"
#include "core/borehole/borehole.h"
#include "core/documents/legend.h"
#include "core/documents/title_block.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/project/files_changed_notifier.h"
#include "core/project/project.h"
#include "core/settings/abbreviation_parser.h"
#include "core/settings/init_info.h"
#include "core/settings/settings_variables.h"
#include "core/settings/stratigraphy_files.h"
#include "core/settings/user_fields.h"
#include "gui/common/dialog_help.h"
#include "gui/common/file_name_edit.h"
#include "gui/common/window_texts.h"
#include "gui/documents/legend_selection_dialog.h"
#include "gui/documents/project_properties_dialog.h"
#include "gui/documents/title_block_dialogs.h"
#include "gui/project/print_windows.h"
#include "gui/settings/parser_dialogs.h"
#include "gui/settings/preferences_dialog.h"
#include "gui/settings/stratigraphy_dialog.h"
#include "gui/settings/user_fields_dialog.h"
#include "platform/registry/registry.h"
#include "platform/registry/registry_ini_file.h"
#include "platform/rtl/safe_size.h"
#include "platform/ui/editor_registry.h"
#include "platform/ui/inspector.h"
#include "core/project/site_map.h"
#include "platform/ui/message_service.h"
#include "support/test_support.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace kv;
using namespace kv::app;
using namespace kv::gui;
using namespace Qt::StringLiterals;

namespace {

/// Runs Step on the modal dialog of type D that opens next (nested ones included).
template <class D> void whenOpen(std::function<void(D*)> Step) {
    // The zero timer fires only when an event loop runs, and the modal dialog starts one of its
    // own. So whenOpen has to be called before the trigger or click that opens the dialog, which
    // does not return until the dialog closes. Step is captured by value because whenOpen has long
    // returned by then.
    QTimer::singleShot(0, [Step] {
        auto* dlg = qobject_cast<D*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr) << "no such dialog open";
        Step(dlg);
    });
}

// The click is delivered synchronously: when press returns, the dialog has already accepted,
// refused or cancelled. Callers rely on this when they read isVisible() straight after OK to learn
// whether the input was refused.
void press(QDialogButtonBox* Box, QDialogButtonBox::StandardButton B) {
    Box->button(B)->click();
}

QString regValue(const QString& Section, const QString& Ident) {
    TRegistryIniFile ini(RegistryKey);
    return ini.ReadString(Section, Ident, u"<none>"_s);
}

// Gives each test a main window of its own on a temporary folder, with the dialog editors
// registered and messages collected instead of shown. What is global here, such as the editors,
// the symbol library and the field list, has to be put back in TearDown, or it would reach the
// next test.
class SettingsDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs against a
        // workplace that was not installed.
        ASSERT_TRUE(Work.Install(Dir, std::make_unique<THeadlessMessages>()));
        ResetFieldsList();
        // The cast relies on Install having just put the THeadlessMessages in place as the message
        // service. Before that line Messages() would be some other object.
        Msgs = static_cast<THeadlessMessages*>(&Messages());
        // Changing the symbol library in the preferences replaces this global pointer, so the old
        // one is kept for TearDown.
        FOldLibrary = SymbolLibrary;
        SetProjectFactory({});
        // The commands find their dialogs through the editor registry, so the editors are
        // registered before any command can run. TearDown clears the registry by name; an editor
        // added here needs its name in that list as well.
        RegisterPreferencesEditor();
        RegisterParserEditors();
        RegisterStratigraphyEditor();
        RegisterTitleBlockEditors();
        RegisterProjectPropertiesEditor();
        RegisterLegendSelectionEditors();
        TFrameFormOptions o;
        o.FilesChanged = std::make_unique<TLocalFilesChangedNotifier>();
        // Answers a request for a symbol file with an empty name, so no file dialog can block the
        // test.
        o.ChooseSymbolFile = [](const QString&) { return QString(); };
        Form = std::make_unique<TFrameForm>(std::move(o));
        // Lets the work queued while the window was built run first. Only then are the messages
        // cleared, so a test that counts them, as the SVG logo test does with exactly one, sees
        // its own messages only.
        QApplication::processEvents();
        Msgs->Texts.clear();
    }
    void TearDown() override {
        // The window goes first, while the editors, the symbol library and the workplace it works
        // with are still in place.
        Form.reset();
        for (const char* e :
             {"TInitInfo", "TTVParser", "TBreaker", "TStratalist", "TKopf", "TKopf.ISOCompany", "TProject",
              "TLegendeDlg", "TLegendeDlg.Hide"})
            RegisterEditor(QString::fromLatin1(e), {});
        SetProjectFactory({});
        SymbolLibrary = FOldLibrary;
        Work.Restore();
        // The field list is reset a second time because the heat chart settings enable and rename
        // fields in it, for example Field(3) and Field(5).
        ResetFieldsList();
    }

    /// A project of one borehole "BK 1", opened in the window.
    void openProject() {
        // The project is built in a separate TProject, written to disk and then opened by the
        // window. The window therefore starts with an unmodified project from a real file, and the
        // IsModified checks mean something.
        TProject p;
        TProfil* b = p.CreateNewBoreHole();
        b->SetName(u"BK 1"_s);
        b->AddLayer();
        // saved() reads this same file again, so it works only after openProject has set the name.
        File = Dir.filePath(u"Projekt.KVD"_s);
        p.SaveToStream(File);
        ASSERT_TRUE(Form->Open(File));
    }
    /// The project as the file holds it now.
    std::unique_ptr<TProject> saved() {
        // Saves the window's project and loads the file into a second, independent TProject, so
        // the checks see what survived the round trip and not what the window holds in memory. The
        // tests ask IsModified() before calling this, since the call itself saves.
        EXPECT_TRUE(Form->Save());
        auto p = std::make_unique<TProject>();
        p->LoadFromStream(File);
        return p;
    }

    QTemporaryDir Dir;
    QString File;
    // Not owned here: it points at the message service handed to Work.Install and is valid until
    // the workplace is restored.
    THeadlessMessages* Msgs = nullptr;
    std::unique_ptr<TFrameForm> Form;

private:
    kv::test::TTestWorkplace Work;
    TSymbolList* FOldLibrary = nullptr;
};

// --- preferences ---

TEST_F(SettingsDialogs, PreferencesCancelChangesNothingAndOkWritesEverything) {
    const QString before = regValue(u"Profil"_s, u"DefaultScale"_s);
    whenOpen<TPreferencesDlg>([](TPreferencesDlg* D) {
        EXPECT_EQ(D->windowTitle(), "Koral Vist - Optionen");
        test::SavePicture(D->grab().toImage(), u"optionen"_s);
        D->ScaleEdit->setText(u"250"_s);
        // Row 5 is the view that the checks read back as vmKarte. The paper size below belongs to
        // the selected row, so the row has to be chosen first.
        D->CBModeGroup->setCurrentRow(5);
        D->PaperSizeCB->setCurrentIndex(9);
        press(D->Buttons, QDialogButtonBox::Cancel);
    });
    Form->ActionFilePreferences->trigger();
    EXPECT_EQ(DefaultScale, 100);
    EXPECT_EQ(InitInfo->GetViewPrint(vmKarte)->PaperSize, 4);
    EXPECT_EQ(regValue(u"Profil"_s, u"DefaultScale"_s), before);

    // Set directly in the variable, as if read from the settings. The dialog maps 8 to its last
    // entry, and OK then stores that entry's own number, which is why 9 and not 8 is expected
    // afterwards.
    ColorSchema = 8;
    whenOpen<TPreferencesDlg>([](TPreferencesDlg* D) {
        // a stored 8 shows the last entry
        EXPECT_EQ(D->ComboColorSchema->currentText(), "Grausilber");
        D->ScaleEdit->setText(u"250"_s);
        // the page setup of "Lageplan" is kept when another view is shown and back
        D->CBModeGroup->setCurrentRow(5);
        // The list index counts from 0 and the stored paper number from 1: index 9 is stored as
        // 10, which the checks after OK look for both in InitInfo and in the registry.
        D->PaperSizeCB->setCurrentIndex(9); // Legal
        D->OrientationLandscape->setChecked(true);
        D->SEMarginLeft->setValue(33);
        // Leaving row 5 must put its page setup aside inside the dialog. The paper index 4 shown
        // for row 0 proves that the controls were really reloaded, so the 9 and 33 seen on return
        // come from what was kept.
        D->CBModeGroup->setCurrentRow(0);
        EXPECT_EQ(D->PaperSizeCB->currentIndex(), 4);
        D->CBModeGroup->setCurrentRow(5);
        EXPECT_EQ(D->PaperSizeCB->currentIndex(), 9);
        EXPECT_EQ(D->SEMarginLeft->value(), 33);
        // The edits for each view are still the dialog's own at this point; InitInfo keeps paper 4
        // until OK is pressed.
        EXPECT_EQ(InitInfo->GetViewPrint(vmKarte)->PaperSize, 4);
        D->CBHeatEnable->setChecked(true);
        // The three steps belong together: the heat chart takes a user field, enables it and gives
        // it the text as caption. Index 0 of the list is Field(3), as a later test shows, so index
        // 2 is Field(3 + 2), the Field(5) checked below.
        D->AdvComboBoxHeatField->setCurrentIndex(2);
        D->AdvEditHeatText->setText(u"Leistung"_s);
        // The check box is the inverse of the variable: ticked means LongDescription is false.
        D->ShortDescriptionCB->setChecked(true);
        press(D->Buttons, QDialogButtonBox::Ok);
    });
    Form->ActionFilePreferences->trigger();
    EXPECT_EQ(DefaultScale, 250);
    EXPECT_EQ(ColorSchema, 9);
    EXPECT_FALSE(LongDescription);
    const TViewPrint* map = InitInfo->GetViewPrint(vmKarte);
    EXPECT_EQ(map->PaperSize, 10);
    EXPECT_EQ(map->Orientation, poLandscape);
    // The dialog shows 33 and the setting stores ten times that, 330.
    EXPECT_EQ(map->Margin.Left, 330);
    EXPECT_TRUE(FieldsList().Field(5)->Enabled());
    EXPECT_EQ(FieldsList().Field(5)->Caption(), "Leistung");
    // in the settings file
    EXPECT_EQ(regValue(u"Profil"_s, u"DefaultScale"_s).toInt(), 250);
    EXPECT_EQ(regValue(u"PrinterMap"_s, u"Paper"_s).toInt(), 10);
    // the scheme the window started with (the default 9) is kept: no note
    EXPECT_FALSE(Msgs->Texts.join(u'\n').contains(u"Farbschema"_s));
    whenOpen<TPreferencesDlg>([](TPreferencesDlg* D) {
        // Scheme 1 differs from the one the window started with, so this OK must add the note
        // about the "Farbschema" that the first OK did not.
        D->ComboColorSchema->setCurrentIndex(1);
        press(D->Buttons, QDialogButtonBox::Ok);
    });
    Form->ActionFilePreferences->trigger();
    EXPECT_EQ(regValue(u"Program"_s, u"ColorSchema"_s).toInt(), 1);
    EXPECT_TRUE(Msgs->Texts.join(u'\n').contains(u"Farbschema"_s));
}

TEST_F(SettingsDialogs, PreferencesResetButtonsAndTheUserFieldsDialog) {
    // Each value is set away from its default so that a reset shows as a change: the KML system
    // goes from 1 to 2, the datum from 10 to 1, the chart width from 200 to 700 and the hover
    // opacity from 0.9 to 0.5.
    KMLSystem = 1;
    KMLDatum = 10;
    KMLOpenFile = false;
    HeatChartWidth = 200;
    HoverOpacity = 0.9f;
    bool fieldsOpened = false;
    whenOpen<TPreferencesDlg>([&fieldsOpened](TPreferencesDlg* D) {
        EXPECT_EQ(D->ComboKMLSystem->currentIndex(), 1);
        EXPECT_EQ(D->ComboKMLDatum->currentText(), "WGS84");
        // The track bar counts in tenths: an opacity of 0.9 stands at 9, and the reset value 0.5
        // at 5.
        EXPECT_EQ(D->RzTrackBarHoverOpacity->value(), 9);
        D->BtnResetHover->click();
        D->BtnKMLReset->click();
        D->BtnHeatResetDefaults->click();
        // the buttons change only the controls
        EXPECT_EQ(HeatChartWidth, 200);
        // Queued from inside the outer step, just before the click that opens the second dialog.
        // The click blocks in that dialog's event loop, where the timer fires and finds the inner
        // dialog as the active modal widget. Once it is rejected, the outer step goes on with its
        // OK.
        whenOpen<TDlgFelder>([&fieldsOpened](TDlgFelder* F) {
            fieldsOpened = true;
            F->reject();
        });
        D->Button1->click();
        press(D->Buttons, QDialogButtonBox::Ok);
    });
    Form->ActionFilePreferences->trigger();
    EXPECT_TRUE(fieldsOpened);
    EXPECT_EQ(HoverColor, 0x60A4F4u);
    EXPECT_FLOAT_EQ(HoverOpacity, 0.5f);
    EXPECT_EQ(KMLField, 1);
    EXPECT_EQ(KMLSystem, 2);
    EXPECT_EQ(KMLDatum, 1);
    EXPECT_TRUE(KMLOpenFile);
    EXPECT_FALSE(KMLShowIcon);
    EXPECT_EQ(HeatChartWidth, 700);
    EXPECT_EQ(HeatChartColor, 0x800080u);
    EXPECT_EQ(HeatChartText, "Spez. Entzugsleistung [W/m]");
    EXPECT_TRUE(HeatChartActiv);
    EXPECT_TRUE(Form->BtnPowerDiagram->isVisible()); // hidden at start: the setting was off
    // The reset also puts the chart back on the first field of the list, Field(3), which therefore
    // carries the default heat text as its caption.
    EXPECT_EQ(FieldsList().Field(3)->Caption(), "Spez. Entzugsleistung [W/m]");
}

TEST_F(SettingsDialogs, PreferencesRefuseANumberFieldThatIsNoWholeNumber) {
    const bool colorPrint = ColorPrint;
    bool stillOpen = false;
    whenOpen<TPreferencesDlg>([&stillOpen](TPreferencesDlg* D) {
        // Two valid changes are made before the bad one. Neither may be applied, so OK has to
        // check all number fields before it writes the first setting.
        D->ColorPrintCB->setChecked(!D->ColorPrintCB->isChecked());
        D->ScaleEdit->setText(u"300"_s);
        // A decimal comma is what a German user types; the field takes whole numbers only, so
        // "2,5" is refused and quoted in the message.
        D->LineWidthEdit->setText(u"2,5"_s);
        press(D->Buttons, QDialogButtonBox::Ok);
        stillOpen = D->isVisible();
        // The refused OK leaves the dialog open. Without this Cancel its modal loop would not end
        // and FilePreferences() would not return.
        press(D->Buttons, QDialogButtonBox::Cancel);
    });
    // Calls the command directly instead of triggering the action, because only this way is its
    // result available: EditNothingDone after Cancel, EditChanged after an accepted OK.
    EXPECT_EQ(Form->SettingsCommands().FilePreferences(), EditNothingDone);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(ColorPrint, colorPrint);
    EXPECT_EQ(DefaultScale, 100);
    ASSERT_FALSE(Msgs->Texts.isEmpty());
    EXPECT_TRUE(Msgs->Texts.last().contains(u"2,5"_s));
}

TEST_F(SettingsDialogs, PreferencesRefuseALineWidthBeyondWhatADrawingHolds) {
    const int32_t before = LineWidth;
    // The values lie on both sides of the permitted 0 to 1000: one far above, one just below the
    // lower bound and one just above the upper.
    for (const char* text : {"300000000", "-1", "1001"}) {
        SCOPED_TRACE(text);
        Msgs->Texts.clear();
        bool stillOpen = false;
        whenOpen<TPreferencesDlg>([&](TPreferencesDlg* D) {
            D->LineWidthEdit->selectAll();
            // Typed key by key over the selected old text, so that anything the edit does to
            // keystrokes takes part. setText would bypass a validator.
            QTest::keyClicks(D->LineWidthEdit, QString::fromLatin1(text));
            press(D->Buttons, QDialogButtonBox::Ok);
            stillOpen = D->isVisible();
            press(D->Buttons, QDialogButtonBox::Cancel);
        });
        EXPECT_EQ(Form->SettingsCommands().FilePreferences(), EditNothingDone);
        EXPECT_TRUE(stillOpen);
        EXPECT_EQ(LineWidth, before);
        // The entry must be absent, not merely unchanged: a refused width writes nothing to the
        // store.
        EXPECT_EQ(regValue(u"Layout"_s, u"LineWidth"_s), "<none>");
        ASSERT_FALSE(Msgs->Texts.isEmpty());
        EXPECT_TRUE(Msgs->Texts.last().contains(u"\"Linienbreite\""_s)) << Msgs->Texts.last().toStdString();
        // the bounds with the unit they are typed in
        EXPECT_TRUE(Msgs->Texts.last().contains(u"zwischen 0 und 1000 liegen (in 1/10 mm)"_s))
            << Msgs->Texts.last().toStdString();
    }
    whenOpen<TPreferencesDlg>([](TPreferencesDlg* D) {
        // The upper bound itself is accepted, which fixes the range as including 1000.
        D->LineWidthEdit->setText(u"1000"_s);
        press(D->Buttons, QDialogButtonBox::Ok);
    });
    EXPECT_EQ(Form->SettingsCommands().FilePreferences(), EditChanged);
    EXPECT_EQ(LineWidth, 1000);
}

TEST_F(SettingsDialogs, SizesInADamagedSettingsStoreAreHeldToWhatADrawingHolds) {
    {
        // The inner block ends the life of this store object before TInitInfo reads the same keys.
        TRegistryIniFile ini(RegistryKey);
        ini.WriteInteger(u"Layout"_s, u"LineWidth"_s, 300000000);
        ini.WriteInteger(u"Printer"_s, u"Overlap"_s, -2147483647);
    }
    // A second TInitInfo is enough here, since reading fills the global variables LineWidth and
    // PrintOverlap. Values out of range are moved to the nearest bound and not rejected: 300000000
    // becomes MaxPenWidth and the negative overlap becomes 0.
    TInitInfo info(RegistryKey);
    info.ReadFromfile(); // as at the program's start
    EXPECT_EQ(LineWidth, MaxPenWidth);
    EXPECT_EQ(PrintOverlap, 0); // tiles overlap by no less than nothing
}

TEST_F(SettingsDialogs, PreferencesReadAHeatFieldOutsideTheListAsTheFirst) {
    // a hand-edited settings file
    HeatChartField = 7;
    // Starts at -2 because -1 is what a combo box reports for no selection. A step that never ran
    // can thus be told from a list without a current entry.
    int shown = -2;
    whenOpen<TPreferencesDlg>([&shown](TPreferencesDlg* D) {
        shown = D->AdvComboBoxHeatField->currentIndex();
        D->CBHeatEnable->setChecked(true);
        D->AdvEditHeatText->setText(u"Leistung"_s);
        press(D->Buttons, QDialogButtonBox::Ok);
    });
    EXPECT_EQ(Form->SettingsCommands().FilePreferences(), EditChanged);
    // The field number 7 is outside the list, so the dialog falls back to index 0. OK then stores
    // this 0, and the bad value is gone from both the variable and the settings.
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(HeatChartField, 0);
    EXPECT_TRUE(FieldsList().Field(3)->Enabled()); // "Ganze Zahl 1"
    EXPECT_EQ(FieldsList().Field(3)->Caption(), "Leistung");
    EXPECT_EQ(regValue(u"HeatChart"_s, u"Field"_s).toInt(), 0);
}

TEST_F(SettingsDialogs, PreferencesSwitchTheSymbolLibraryOnlyToAFileThatExists) {
    // Kept for comparison only. After the switch it must not be dereferenced, as the test does not
    // know whether the old library still exists.
    const TSymbolList* old = SymbolLibrary;
    const QString copy = Dir.filePath(u"Andere.SYB"_s);
    ASSERT_TRUE(QFile::copy(QStringLiteral(KV_DATA_DIR "/KV7Symbole.SYB"), copy));
    // The missing file comes first: OK reports it and the dialog still closes, so no Cancel is
    // needed. The second round names a real copy, and the library is then exchanged for it.
    for (const QString& name : {Dir.filePath(u"fehlt.SYB"_s), copy}) {
        whenOpen<TPreferencesDlg>([name](TPreferencesDlg* D) {
            D->SymbolFilenameEditAdv->SetFileName(name);
            press(D->Buttons, QDialogButtonBox::Ok);
        });
        Form->ActionFilePreferences->trigger();
    }
    EXPECT_TRUE(
        Msgs->Texts.contains("Die Datei <" + Dir.filePath(u"fehlt.SYB"_s) + "> wurde nicht gefunden."));
    EXPECT_EQ(SymbolLibraryFile, copy);
    EXPECT_NE(SymbolLibrary, old);
    EXPECT_GT(SymbolLibrary->Count(), 0);
    EXPECT_EQ(regValue(u"Symbols"_s, u"Libary"_s), copy);
}

TEST_F(SettingsDialogs, WindowsPathsOfAnotherInstallationBecomeFoldersOfThisSystem) {
    // the user's documents folder, or the home folder where that does not exist
    const QString documents = GetSpecialFolder(CSIDL_PERSONAL);
    // File names are appended to this folder directly, so it has to end with a separator.
    const QString data = DataFolder();
    ASSERT_TRUE(QFileInfo::exists(data + u"KV7Symbole.SYB"_s));
    // a fresh start: the SEP folder is the user's documents folder
    auto shown = [this] {
        // Opens the preferences, collects the five path fields and cancels, so that looking
        // changes nothing. The SEP folder is put in first, and the checks rely on this when they
        // take value(0).
        QStringList fields;
        whenOpen<TPreferencesDlg>([&fields](TPreferencesDlg* D) {
            fields << D->EditSEPDirAdv->FileName() << D->SymbolFilenameEditAdv->FileName()
                   << D->StratFilenameEditAdv->FileName() << D->EditBriefcaseDBAdv->FileName()
                   << D->KopfblattFileNameEdit->FileName();
            press(D->Buttons, QDialogButtonBox::Cancel);
        });
        Form->ActionFilePreferences->trigger();
        return fields;
    };
    EXPECT_EQ(shown().value(0), documents);

    // settings written on Windows, read at the next start
    const QString here = Dir.filePath(u"sep"_s);
    ASSERT_TRUE(QDir().mkpath(here));
    // Each row stores one Windows path, with a drive letter or a server name, and gives what the
    // dialog must show instead. Folders become the documents folder. Symbol and stratigraphy files
    // become the default file in the data folder, whatever their old name. The briefcase database
    // and the cover sheet template become a bare default file name.
    const struct {
        const char *Section, *Ident, *Stored;
        QString Expected;
    } cases[] = {
        {"Program", "SEPDir", "c:\\", documents},
        {"Program", "SEPDir", "\\\\server\\bohrungen\\sep", documents},
        {"Symbols", "Libary", "C:\\ProgramData\\Terravon\\Koral Vist\\KV7Symbole.SYB", data + u"KV7Symbole.SYB"_s},
        {"Program", "Stratigraphie", "D:\\Daten\\Eigene.KVS", data + u"KV7STRATIGRAPHIE.KVS"_s},
        {"Program", "BriefcaseDB", "C:\\Feld\\mobil.mdb", u"kvmobil.mdb"_s},
        {"Program", "Kopfblatt", "C:\\Vorlagen\\Kopf.DOT", u"Kopfblatt ISO 22475.DOT"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Stored);
        // The order is that of a program restart: the old window goes, the variables return to
        // their defaults, the Windows path is written to the store, and only then is a new window
        // built that reads it. Written later, the path would not be seen at the start.
        Form.reset();
        ResetSettingsVariables();
        TRegistryIniFile(RegistryKey).WriteString(QString::fromLatin1(c.Section), QString::fromLatin1(c.Ident),
                                                  QString::fromLatin1(c.Stored));
        TFrameFormOptions o;
        o.FilesChanged = std::make_unique<TLocalFilesChangedNotifier>();
        o.ChooseSymbolFile = [](const QString&) { return QString(); };
        Form = std::make_unique<TFrameForm>(std::move(o));
        EXPECT_TRUE(shown().contains(c.Expected)) << shown().join(u'|').toStdString();
        // Removes the stored path again, since several rows share the section "Program" and the
        // next one must start without it.
        TRegistryIniFile(RegistryKey).EraseSection(QString::fromLatin1(c.Section));
    }
    // a folder of this system stays, also one that is not there (yet)
    for (const QString& folder : {here, Dir.filePath(u"fehlt"_s)}) {
        // A path in this system's own form goes through writing and reading unchanged. The second
        // folder is never created, so the reader may not judge a path by whether it exists.
        SEPDir = folder;
        InitInfo->WriteToFile();
        InitInfo->ReadFromfile();
        EXPECT_EQ(shown().value(0), folder);
    }
}

// --- abbreviations ---

TEST_F(SettingsDialogs, AbbreviationsDialogEditsACopyAndWritesSeparatorsToTheDataFolder) {
    // This is the window's own parser, not a copy, so the checks on it after the dialog show
    // whether the edit reached the running program.
    TTVParser* parser = Form->Parser();
    const int count = parser->BreakerCount();
    whenOpen<TEditParserDlg>([](TEditParserDlg* D) {
        D->LBTrennzeichen->setCurrentRow(0);
        D->DeleteBreakerClick();
        press(D->Buttons, QDialogButtonBox::Cancel);
    });
    Form->ActionToolsParser->trigger();
    EXPECT_EQ(parser->BreakerCount(), count);

    const QString words = Dir.filePath(u"meine.txt"_s);
    // One line of the word list: the abbreviation, a tab, the full word.
    test::WriteBytes(words, "Gr\tGrobkies\r\n");
    whenOpen<TEditParserDlg>([words](TEditParserDlg* D) {
        EXPECT_EQ(D->windowTitle(), "Parser - Eigenschaften");
        test::SavePicture(D->grab().toImage(), u"abkuerzungen"_s);
        // One separator is deleted and one added, so the total stays at count and the new one is
        // last, at index count - 1. The checks below depend on this.
        D->LBTrennzeichen->setCurrentRow(0);
        D->DeleteBreakerClick();
        whenOpen<TDlgSeparator>([](TDlgSeparator* S) {
            S->EditSep->setText(u"§"_s);
            S->EditRep->setText(u" und "_s);
            press(S->Buttons, QDialogButtonBox::Ok);
        });
        D->BtnAddTrennzeichen->click();
        // Stands in for the file dialog, so Browse() gets the prepared word list without a window
        // opening.
        D->EditWorldlistFilename->ChooseFile = [words](const QString&) { return words; };
        D->EditWorldlistFilename->Browse();
        D->EditTestText->setText(u"Gr§Gr"_s);
        // The separator "§" is replaced by " und " and each "Gr" is looked up in the list, which
        // gives "Grobkies und Grobkies". The preview already uses the edited copy, before OK has
        // handed it to the window's parser.
        EXPECT_EQ(D->LblParsedText->text(), "Grobkies und Grobkies");
        press(D->Buttons, QDialogButtonBox::Ok);
    });
    Form->ActionToolsParser->trigger();
    EXPECT_EQ(parser->BreakerCount(), count);
    EXPECT_EQ(parser->Breaker(count - 1)->Separator(), "§");
    EXPECT_EQ(parser->Parse(u"Gr"_s), "Grobkies");
    EXPECT_EQ(regValue(u"Program"_s, u"Wordlist"_s), words);
    // A fresh parser reads the file from the data folder, so the comparison proves what was
    // written. The count is asserted first, because the loop indexes both parsers with the same
    // range.
    TTVParser reread;
    reread.ReadBreakers(DataFolder() + SeparatorsFile);
    ASSERT_EQ(reread.BreakerCount(), count);
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(reread.Breaker(i)->Description(), parser->Breaker(i)->Description());
    EXPECT_EQ(reread.Breaker(count - 1)->Separator(), "§");
}

// --- stratigraphy ---

TEST_F(SettingsDialogs, StratigraphyEditorCancelRestoresAndOkWritesBothFiles) {
    // Set before LoadDefault, so the default stratigraphy is looked for in the empty temporary
    // folder. No file is there, which is why the list starts with no strata.
    StratFileName = Dir.filePath(u"strat.KVS"_s);
    StratFiles->LoadDefault();
    // The empty name asks for the default list. The test keeps this pointer over both dialogs, so
    // OK has to fill the same list object and not replace it.
    TStratalist* list = StratFiles->GetStratalist(QString());
    ASSERT_EQ(list->StrataCount(), 0);
    // The steps in turn: the first unit is renamed "Quartär", a sub-unit "q" is added below it,
    // then a second sub-unit, and that one is moved up a level. The result is two top-level units,
    // "Neue Untereinheit" and then "Quartär" with "q" as its child. Used twice, so that Cancel and
    // OK are tried on the same edits.
    auto edit = [](TDialogStrata* D) {
        // the empty stratigraphy starts with one unit
        ASSERT_EQ(D->TVStrata->topLevelItemCount(), 1);
        EXPECT_EQ(D->LEditName->text(), "Neuer Eintrag");
        test::SavePicture(D->grab().toImage(), u"stratigraphie"_s);
        D->LEditName->setText(u"Quartär"_s);
        // setText does not raise the textEdited signal that typing does, so the handler is called
        // by hand to carry the new text into the unit.
        D->EditorNameChange();
        D->EditorAddSubUnit();
        D->LEditAbk->setText(u"q"_s);
        D->EditorAbkChange();
        D->EditorAddUnit(); // a second sub-unit of "Quartär"
        D->EditorLevelUp(); // a top-level unit just before "Quartär"
    };
    whenOpen<TDialogStrata>([edit](TDialogStrata* D) {
        edit(D);
        press(D->Buttons, QDialogButtonBox::Cancel);
    });
    Form->Stratigraphie1->trigger();
    EXPECT_EQ(list->StrataCount(), 0);
    // Cancel must not leave even an empty file behind.
    EXPECT_FALSE(QFileInfo::exists(StratFileName));

    whenOpen<TDialogStrata>([edit](TDialogStrata* D) {
        edit(D);
        EXPECT_EQ(D->TVStrata->topLevelItemCount(), 2);
        press(D->Buttons, QDialogButtonBox::Ok);
    });
    Form->Stratigraphie1->trigger();
    ASSERT_EQ(list->StrataCount(), 2);
    EXPECT_EQ(list->Strata(0)->Fullname(), "Neue Untereinheit");
    EXPECT_EQ(list->Strata(0)->Level(), 0);
    EXPECT_EQ(list->Strata(1)->Fullname(), "Quartär");
    EXPECT_EQ(list->Strata(1)->Child(0)->Shortname(), "q");
    EXPECT_TRUE(Form->Strat().IndexOf(u"Quartär"_s) >= 0);
    // both files hold it
    TStratlistWrapper fromXml(StratFileName);
    EXPECT_EQ(fromXml.Stratalist().StrataCount(), 2);
    // When both files exist, the XML one is read, so the first check covered only that. With it
    // removed, the second wrapper has to read the stream file, which proves that both were
    // written.
    QFile::remove(Dir.filePath(u"strat.xml"_s));
    TStratlistWrapper fromStream(StratFileName);
    ASSERT_EQ(fromStream.Stratalist().StrataCount(), 2);
    EXPECT_EQ(fromStream.Stratalist().Strata(1)->Child(0)->Shortname(), "q");
}

TEST_F(SettingsDialogs, StratigraphyImportAsksThenWritesBothFiles) {
    StratFileName = Dir.filePath(u"strat.KVS"_s);
    StratFiles->LoadDefault();
    // an old twin that would hide the new file
    test::WriteBytes(Dir.filePath(u"strat.xml"_s),
                     "<Stratigraphy><Strata><Name>Alt</Name></Strata></Stratigraphy>");
    const QString text = Dir.filePath(u"strat.txt"_s);
    // The third column is the level: A stands at level 1 and B at level 2, so B becomes the child
    // of A and only one unit is left at the top. The last three columns are red, green and blue;
    // 0, 255, 0 gives B the colour 0x00FF00 checked below.
    test::WriteBytes(text, "Name\tAbk\tEbene\tR\tG\tB\r\nA\ta\t1\t255\t0\t0\r\nB\tb\t2\t0\t255\t0\r\n");
    Form->SettingsCommands().ChooseOpenFile = [text](const QString&, const QString&, const QString& Filter) {
        EXPECT_EQ(Filter, "Textdatei|*.TXT");
        return text;
    };
    // With "No" the import reports false and the warning is the last message. The same file is
    // then imported with "Yes" through the menu action.
    Msgs->Answer = mrNo;
    EXPECT_FALSE(Form->SettingsCommands().ImportStratigraphy());
    EXPECT_TRUE(Msgs->Texts.last().startsWith(u"Achtung: Dieser Vorgang löscht"_s));
    Msgs->Answer = mrYes;
    Form->Stratigraphieimportieren1->trigger();
    // The old "strat.xml" written above is still in the folder and would be read in preference.
    // Finding "A" here instead of "Alt" shows that the import replaced it.
    TStratlistWrapper reread(StratFileName);
    ASSERT_EQ(reread.Stratalist().StrataCount(), 1);
    EXPECT_EQ(reread.Stratalist().Strata(0)->Fullname(), "A");
    EXPECT_EQ(reread.Stratalist().Strata(0)->Child(0)->Color(), 0x00FF00u);
    EXPECT_TRUE(Form->Strat().IndexOf(u"B"_s) >= 0);
}

TEST_F(SettingsDialogs, ABoreholeGetsTheStratigraphyFileChosenForIt) {
    openProject();
    const QString file = Dir.filePath(u"andere.KVS"_s);
    // Returns a file that the test never creates: the borehole only stores the name. The start
    // value passed in shows that the choice begins at the general stratigraphy file.
    Form->SettingsCommands().ChooseOpenFile = [&](const QString&, const QString& Start, const QString&) {
        EXPECT_EQ(Start, StratFileName);
        return file;
    };
    ASSERT_TRUE(Form->ActionBoreholeStratigraphie->isEnabled());
    Form->ActionBoreholeStratigraphie->trigger();
    EXPECT_TRUE(Form->IsModified());
    EXPECT_EQ(saved()->Profil(0)->StratigraphieDatei(), file);
}

// --- title block ---

TEST_F(SettingsDialogs, TitleBlockCancelKeepsFontsAndOkTakesTheDialog) {
    openProject();
    // Copied as a number, because the project returned by saved() lives only to the end of this
    // statement.
    const int32_t height = saved()->Kopf()->CompanyFont(0).FontHeight();
    auto edit = [](TEditHeadDlg* D) {
        EXPECT_EQ(D->windowTitle(), "Eigenschaften des Beschriftungsfelds");
        test::SavePicture(D->grab().toImage(), u"beschriftungsfeld"_s);
        D->Edit1->setText(u"Bohr GmbH"_s);
        D->ChooseFont = [](QFont& F) {
            F.setPointSize(20);
            return true;
        };
        D->FontButtons[0]->click();
    };
    whenOpen<TEditHeadDlg>([edit](TEditHeadDlg* D) {
        edit(D);
        press(D->Buttons, QDialogButtonBox::Cancel);
    });
    Form->ActionTitleBlock->trigger();
    // Asked before saved(), which would write the project. It shows that the font picked in the
    // dialog was not put straight into the title block.
    EXPECT_FALSE(Form->IsModified());
    {
        auto p = saved();
        EXPECT_EQ(p->Kopf()->CompanyFont(0).FontHeight(), height);
        EXPECT_EQ(p->Kopf()->CompanyLine(0), "");
    }

    whenOpen<TEditHeadDlg>([edit](TEditHeadDlg* D) {
        edit(D);
        D->WidthEdit->setText(u"15x"_s);
        // Button 1 chooses the manual width, which switches AutoScale off and makes the width
        // field count. Only then can "15x" be refused.
        D->RadioGroupSize->button(1)->click();
        press(D->Buttons, QDialogButtonBox::Ok); // refused: the width is no number
        ASSERT_TRUE(D->isVisible());
        D->WidthEdit->setText(u"150"_s);
        whenOpen<TDlgTitleText>([](TDlgTitleText* T) {
            // Row 1 selects which of the titles the edit belongs to; the row is chosen before
            // typing so that the text goes to that title.
            T->LBType->setCurrentRow(1);
            T->EditProfil->setFocus();
            T->EditProfil->setText(QString());
            T->EditProfil->insert(u"Schurfprofil"_s); // typed, then OK without leaving the edit
            T->CBEnable->setChecked(true);
            press(T->Buttons, QDialogButtonBox::Ok);
        });
        D->BtnAdvanced->click();
        press(D->Buttons, QDialogButtonBox::Ok);
    });
    Form->ActionTitleBlock->trigger();
    EXPECT_TRUE(Msgs->Texts.join(u'\n').contains(u"15x"_s));
    EXPECT_TRUE(Form->IsModified());
    auto p = saved();
    const TKopf* k = p->Kopf();
    EXPECT_EQ(k->CompanyLine(0), "Bohr GmbH");
    EXPECT_EQ(k->CompanyFont(0).FontHeight(), DialogPointsToFontHeight(20));
    EXPECT_FALSE(k->AutoScale());
    // Typed in millimetres and stored in tenths: 150 becomes 1500.
    EXPECT_EQ(k->Width(), 1500);
    EXPECT_TRUE(k->EnableAdvanced());
}

TEST_F(SettingsDialogs, TheLogoPreviewFollowsTheChosenLogoSizeAndKeepsTheDialogsWidth) {
    openProject();
    const QFont uiFont = QApplication::font();
    struct TRestoreFont {
        QFont Font;
        // The font is set for the whole application, so it has to be put back even when an ASSERT
        // leaves the test early. The destructor takes care of that on every way out.
        ~TRestoreFont() { QApplication::setFont(Font); }
    } restore{uiFont};
    // The layout depends on the font size, so the same checks run with a small, a middle and a
    // large one.
    for (const int points : {9, 11, 14}) {
        SCOPED_TRACE(points);
        QFont f = uiFont;
        f.setPointSize(points);
        QApplication::setFont(f);
        whenOpen<TEditHeadDlg>([&](TEditHeadDlg* D) {
            D->PageControl->setCurrentIndex(2); // "Logo"
            // The page change takes effect only after events have been handled. This runs the
            // event loop until the group is visible, for ten seconds at the most, as sizes
            // measured earlier would be meaningless.
            ASSERT_TRUE(QTest::qWaitFor([&] { return D->LogoGroup->isVisible(); }, 10000))
                << "the logo group is not shown on the tab \"Logo\"";
            // The two reference sizes, taken before the first click. The dialog must keep this
            // width throughout, and the small logo must be a square as wide as the preview is
            // high.
            const int width = D->width();
            const int height = D->LogoImage->height();
            int smallMin = 0;
            // small, large, small, large: each by a click on its button, then the tab left and visited
            for (QRadioButton* r : {D->SmallLogoRB, D->BigLogoRB, D->SmallLogoRB, D->BigLogoRB}) {
                // A real click near the left edge, where the indicator is, so that it hits the
                // button however wide the layout has made it.
                QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(8, r->height() / 2));
                ASSERT_TRUE(r->isChecked());
                QApplication::processEvents();
                EXPECT_EQ(D->width(), width) << "a size button widens the dialog";
                if (r == D->SmallLogoRB) {
                    EXPECT_EQ(D->LogoImage->width(), height);
                    smallMin = D->minimumSizeHint().width();
                } else {
                    // the large logo fills its column, inside the group, beside the size buttons
                    EXPECT_GT(D->LogoImage->width(), height);
                    EXPECT_EQ(D->LogoImage->geometry().right(), D->FindLogoBtn->geometry().right());
                    EXPECT_LT(D->LogoImage->geometry().right(), D->LogoGroup->width());
                    EXPECT_GT(D->LogoImage->x(), D->BigLogoRB->geometry().right());
                    // and it does not keep the dialog from being made narrower again
                    EXPECT_EQ(D->minimumSizeHint().width(), smallMin);
                }
            }
            for (int visit = 0; visit < 2; ++visit) {
                D->PageControl->setCurrentIndex(0);
                D->PageControl->setCurrentIndex(2);
                QApplication::processEvents();
                EXPECT_EQ(D->width(), width) << "a visit to the logo tab widens the dialog";
            }
            press(D->Buttons, QDialogButtonBox::Ok);
        });
        Form->ActionTitleBlock->trigger();
        // The last button clicked was the large one, so this is the choice OK has to store.
        EXPECT_FALSE(saved()->Kopf()->SmallLogo());
    }
}

TEST_F(SettingsDialogs, AnSvgLogoIsTakenOnlyWhenItHoldsWhatItDraws) {
    openProject();
    // The picture referred to is a real, readable file. The refusal below is thus due to the
    // reference and not to a missing file.
    QImage red(20, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString png = Dir.filePath(u"rot.png"_s);
    ASSERT_TRUE(red.save(png));
    const auto svg = [](const QByteArray& Body) {
        return "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
               "width='20' height='20'>" +
               Body + "</svg>";
    };
    const QString outside = Dir.filePath(u"aussen.svg"_s), within = Dir.filePath(u"logo.svg"_s);
    kv::test::WriteBytes(outside,
                         svg("<image xlink:href='" + QFile::encodeName(png) + "' width='20' height='20'/>"));
    kv::test::WriteBytes(within, svg("<rect width='20' height='20' fill='#00ff00'/>"));
    whenOpen<TEditHeadDlg>([&](TEditHeadDlg* D) {
        D->PageControl->setCurrentIndex(2); // "Logo"
        D->BigLogoRB->click();
        // the picture that names a file outside itself is refused with the reason
        D->ChoosePicture = [&outside] { return outside; };
        D->FindLogoBtn->click();
        // Exactly one message, counting from the cleared list of SetUp. After the second picture
        // the count must still be 1, which means that this one was taken without complaint.
        ASSERT_EQ(Msgs->Texts.size(), 1);
        EXPECT_TRUE(Msgs->Texts[0].contains(u"verweist auf \"%1\""_s.arg(png)))
            << Msgs->Texts[0].toStdString();
        D->ChoosePicture = [&within] { return within; };
        D->FindLogoBtn->click();
        EXPECT_EQ(Msgs->Texts.size(), 1);
        press(D->Buttons, QDialogButtonBox::Ok);
    });
    Form->ActionTitleBlock->trigger();
    const std::unique_ptr<TProject> p = saved();
    ASSERT_NE(p->Kopf()->Logo(), nullptr);
    // The middle of the 20 by 20 picture is pure green, the colour of the rectangle in the
    // accepted file, so the stored logo is that one and not the red picture.
    EXPECT_EQ(p->Kopf()->Logo()->Image().pixel(10, 10), qRgb(0, 255, 0));
}

TEST_F(SettingsDialogs, AManualTitleBlockWidthBeyondTheSheetIsRefusedAndNothingStored) {
    openProject();
    struct Case {
        const char* Text;
        bool Taken;
        int32_t Stored; // 1/10 mm
    };
    // The typed number is millimetres and is stored times ten in 32 bits, whose largest value is
    // 2147483647. 214748365 times 10 is 2147483650 and would wrap, while one less would still fit.
    // 100000 gives 1000000 and is the last value accepted; 100001 is refused. For a refused row
    // the stored width must still be 1500.
    const Case cases[] = {
        {"300000000", false, 1500},   // times 10 past 32 bits
        {"214748365", false, 1500},   // the first that wraps
        {"99999999999", false, 1500}, // past 32 bits as typed
        {"-20", false, 1500},         {"100001", false, 1500},
        {"100000", true, 1000000}, // 100 m, the largest a drawing takes
        {"250", true, 2500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        Msgs->Texts.clear();
        bool refusedOpen = false;
        whenOpen<TEditHeadDlg>([&](TEditHeadDlg* D) {
            D->RadioGroupSize->button(1)->click();
            D->WidthEdit->selectAll();
            QTest::keyClicks(D->WidthEdit, QString::fromLatin1(c.Text));
            press(D->Buttons, QDialogButtonBox::Ok);
            refusedOpen = D->isVisible();
            // An accepted OK has already ended the dialog. Only a refused one needs the Cancel,
            // without which the action would not return.
            if (refusedOpen) press(D->Buttons, QDialogButtonBox::Cancel);
        });
        Form->ActionTitleBlock->trigger();
        EXPECT_EQ(refusedOpen, !c.Taken);
        if (!c.Taken) {
            ASSERT_FALSE(Msgs->Texts.isEmpty());
            EXPECT_TRUE(Msgs->Texts.last().contains(u"\"Breite in mm\""_s))
                << Msgs->Texts.last().toStdString();
            EXPECT_TRUE(Msgs->Texts.last().contains(u"zwischen 0 und 100000 liegen (in mm)"_s))
                << Msgs->Texts.last().toStdString();
        }
        // The file is read back after refused rows too, so a width that slipped into the project
        // in spite of the message would be noticed.
        auto p = saved();
        EXPECT_EQ(p->Kopf()->Width(), c.Stored);
        if (c.Taken) {
            // back to the default for the next case
            whenOpen<TEditHeadDlg>([](TEditHeadDlg* D) {
                D->WidthEdit->setText(u"150"_s);
                press(D->Buttons, QDialogButtonBox::Ok);
            });
            Form->ActionTitleBlock->trigger();
        }
    }
}

TEST_F(SettingsDialogs, AnAdvancedTitleTypedAndConfirmedWithEnterIsTaken) {
    TKopf k(u"Kopf"_s);
    TEditHeadDialogData d;
    k.FillDialog(d);
    // The dialog is built directly on the data record, without the window or the command. It
    // writes into d, so the result can be read there without accepting the outer dialog.
    TEditHeadDlg dlg(&k, d);
    whenOpen<TDlgTitleText>([](TDlgTitleText* T) {
        T->LBType->setCurrentRow(1);
        T->EditProfil->setFocus();
        // Sent straight to the edit, so the keys arrive even when the window system has not made
        // the dialog active. The key press carries the text "S", which the edit inserts.
        QKeyEvent s(QEvent::KeyPress, Qt::Key_S, Qt::NoModifier, u"S"_s);
        QApplication::sendEvent(T->EditProfil, &s);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(T->EditProfil, &enter);
        // Enter may already have closed the dialog through its default button. OK is pressed only
        // if it did not, so the test holds either way as long as the typed text is taken.
        if (T->isVisible()) press(T->Buttons, QDialogButtonBox::Ok);
    });
    dlg.BtnAdvancedClick();
    // Row 1 was selected, so only entry 1 may change. Entry 0 shows that the text did not land in
    // the wrong title.
    EXPECT_EQ(d.TextList[1].ProfilText, "S");
    EXPECT_EQ(d.TextList[0].ProfilText, "");
}

TEST_F(SettingsDialogs, TitleBlockDefaultsAreWrittenAndRestoredAtOnce) {
    openProject();
    whenOpen<TEditHeadDlg>([](TEditHeadDlg* D) {
        D->Edit2->setText(u"Zeile zwei"_s);
        // Writes the defaults at this moment, independent of OK. That is why they can be read back
        // in the same dialog and are still in the registry after the Cancel below.
        D->BtnSaveAsDefault->click();
        D->Edit2->setText(u"anders"_s);
        D->BtnReadDefault->click();
        EXPECT_EQ(D->Edit2->text(), "Zeile zwei");
        press(D->Buttons, QDialogButtonBox::Cancel);
    });
    Form->ActionTitleBlock->trigger();
    EXPECT_EQ(regValue(QString::fromLatin1(KopfSection), u"KopfCompany1"_s), "Zeile zwei");
}

TEST_F(SettingsDialogs, ClicksOnTheTitleBlockAndOnTheIsoHeadOpenTheirDialogs) {
    openProject();
    // The window's live title block. Paper size and margin are set by hand because the hit test
    // works from its origin, which depends on them and would otherwise come from a drawing.
    TKopf* k = Form->Project()->Document()->Kopf();
    k->SetPaperSize({2100, 2970}); // as the last drawing left it
    k->SetMargin({200, 200, 200, 200});
    const TPoint o = k->GetOrigin();
    // 50 units to the left of the origin lies outside the block and gives -1, meaning nothing was
    // hit. 20 units inside opens the dialog, and its Cancel is returned as EditNothingDone, so the
    // two cases stay distinct.
    EXPECT_EQ(Form->Project()->TitleBlockClick({float(o.X - 50), float(o.Y + 20)}), -1);
    whenOpen<TEditHeadDlg>([](TEditHeadDlg* D) { press(D->Buttons, QDialogButtonBox::Cancel); });
    EXPECT_EQ(Form->Project()->TitleBlockClick({float(o.X + 20), float(o.Y + 20)}), EditNothingDone);

    Form->SetViewMode(vmVerzeichnis);
    const TRect m = Form->Project()->Margin();
    // A point just inside the margin, 40 units below its top, which falls on the company name. The
    // same column at 90 units is already below that field and gives -1. The same point is used
    // with both list styles, so only the style decides.
    const TD2DPoint2F company{float(m.Left + 100), float(m.Top + 40)};
    LayerListStyle = 0; // the DIN form has no company field
    EXPECT_EQ(Form->Project()->TitleBlockClick(company), -1);
    LayerListStyle = 3;
    EXPECT_EQ(Form->Project()->TitleBlockClick({float(m.Left + 100), float(m.Top + 90)}), -1);
    whenOpen<TDlgIsoCompany>([](TDlgIsoCompany* D) {
        D->EditCompanyName->setText(u"Terra Bohr"_s);
        press(D->Buttons, QDialogButtonBox::Ok);
    });
    EXPECT_EQ(Form->Project()->TitleBlockClick(company), EditChanged);
    EXPECT_EQ(saved()->Kopf()->CompanyNameISOForm(), "Terra Bohr");
}

TEST_F(SettingsDialogs, IsoCompanyNameTakesNameFontAndDefault) {
    TKopf k(u"Kopf"_s);
    whenOpen<TDlgIsoCompany>([](TDlgIsoCompany* D) {
        EXPECT_EQ(D->windowTitle(), "Firmenname für ISO 22475 Schichtenverzeichnis");
        test::SavePicture(D->grab().toImage(), u"iso_firma"_s);
        D->EditCompanyName->setText(u"Terra Bohr"_s);
        EXPECT_EQ(D->LblPreview->text(), "Terra Bohr");
        D->ChooseFont = [](QFont& F) {
            F.setPointSize(10);
            return true;
        };
        // Choosing an entry in code does not raise the signal a user's choice does, so the handler
        // is called by hand. Entry 1 leads to the font chooser set above.
        D->ComboFont->setCurrentIndex(1);
        D->ComboFontSelect();
        // Ticking this also stores the name as the default for later projects, which is the
        // registry entry checked at the end.
        D->CBoxDefault->setChecked(true);
        press(D->Buttons, QDialogButtonBox::Ok);
    });
    EXPECT_EQ(k.EditISOCompany(), EditChanged);
    EXPECT_EQ(k.CompanyNameISOForm(), "Terra Bohr");
    EXPECT_FALSE(k.CompanyNameUseDefaultFont());
    // 10 points is the size the dialog showed for the stored 35: the height stays 35
    EXPECT_EQ(k.CompanyNameFont().FontHeight(), 35);
    EXPECT_EQ(regValue(QString::fromLatin1(ISO22475Section), u"Firmenname"_s), "Terra Bohr");
}

TEST_F(SettingsDialogs, AFontLeftAloneKeepsItsStoredHeightThroughEveryFontChooser) {
    // Each chooser shows a font in whole points; OK without touching the size stores the height as it
    // was (heights that no whole point size gives back among them), a size the user chose is taken.
    openProject();
    // The window's live project, not a copy: the choosers below change its fonts in place, and
    // Font() reads the result from the same objects.
    TProject* p = Form->Project()->Document();
    TInspectorBar bar(10, 40);
    const QFont bigger = [] {
        QFont f(u"Arial"_s);
        f.setPointSize(24);
        return f;
    }();
    // One way of choosing a font, reduced to two functions so that a single loop can test them
    // all. Font returns the live font by reference, so the loop can set a height and read it back
    // after Run.
    struct TChooser {
        const char* Name;
        std::function<TStreamFont&()> Font;
        /// shows the font, lets the chooser return it (or Chosen), takes it back
        std::function<void(const QFont* Chosen)> Run;
    };
    auto inspector = [&](const std::function<void()>& Setup, const std::function<void()>& Read, int Panel,
                         int Item) {
        // Setup and Read are captured by value because they are temporaries at the call and would
        // be gone when Run is called later. The bar is captured by reference, as it outlives the
        // list of choosers.
        return [&, Setup, Read, Panel, Item](const QFont* Chosen) {
            Setup();
            if (Chosen) bar.Panel(Panel)->Item(Item)->FontValue = *Chosen;
            // The bar reads back only what is marked as edited, so without this flag the untouched
            // case would pass without testing anything.
            bar.Panel(Panel)->Item(Item)->Edited = true; // the font dialog closed with OK, chosen or not
            Read();
        };
    };
    TKopf kopf(u"Kopf"_s);
    // The block must use its own font here; with the default font in force, the height set by the
    // loop would not be the one at work.
    kopf.SetCompanyNameUseDefaultFont(false);
    const TChooser choosers[] = {
        {"ISO-Firmenname", [&]() -> TStreamFont& { return kopf.CompanyNameFont(); },
         [&](const QFont* Chosen) {
             whenOpen<TDlgIsoCompany>([Chosen](TDlgIsoCompany* D) {
                 if (Chosen) {
                     D->ChooseFont = [Chosen](QFont& F) {
                         F = *Chosen;
                         return true;
                     };
                     D->ComboFont->setCurrentIndex(1);
                     D->ComboFontSelect();
                 }
                 press(D->Buttons, QDialogButtonBox::Ok);
             });
             EXPECT_EQ(kopf.EditISOCompany(), EditChanged);
         }},
        {"Firmenzeile", [&]() -> TStreamFont& { return kopf.CompanyFont(0); },
         [&](const QFont* Chosen) {
             whenOpen<TEditHeadDlg>([Chosen](TEditHeadDlg* D) {
                 // Without a chosen font the chooser still opens and returns the font exactly as
                 // it was given. This is the case of a user who presses OK without a change.
                 D->ChooseFont = [Chosen](QFont& F) {
                     if (Chosen) F = *Chosen;
                     return true;
                 };
                 D->FontButtons[0]->click();
                 press(D->Buttons, QDialogButtonBox::Ok);
             });
             EXPECT_EQ(kopf.Edit(), EditChanged);
         }},
        {"Projektschrift", [&]() -> TStreamFont& { return p->BigFont; },
         [&](const QFont* Chosen) {
             whenOpen<TEditProjectDlg>([Chosen](TEditProjectDlg* D) {
                 D->ChooseFont = [Chosen](QFont& F) {
                     if (Chosen) F = *Chosen;
                     return true;
                 };
                 if (Chosen) D->CaptionFontBtnClick();
                 press(D->Buttons, QDialogButtonBox::Ok);
             });
             Form->ActionProjectProperties->trigger();
         }},
        {"Legende", [&]() -> TStreamFont& { return p->Legend->Font(); },
         inspector([&] { p->Legend->SetupPanel(&bar); }, [&] { p->Legend->ReadPanel(&bar); }, 1, 8)},
        {"Lageplan", [&]() -> TStreamFont& { return p->Map->MapFont(); },
         inspector([&] { p->Map->SetupPanel(bar, true); }, [&] { p->Map->ReadPanel(bar); }, 1, 9)},
    };
    for (const TChooser& c : choosers) {
        for (int32_t height : {35, 44, 27, 53}) {
            SCOPED_TRACE(testing::Message() << c.Name << ", " << height);
            c.Font().SetFontHeight(height);
            c.Run(nullptr);
            EXPECT_EQ(c.Font().FontHeight(), height) << "untouched";
            // The second round finds a height that creeps: an error of one unit per visit, hidden
            // by rounding the first time, would add up here.
            c.Run(nullptr);
            EXPECT_EQ(c.Font().FontHeight(), height) << "twice";
        }
        SCOPED_TRACE(c.Name);
        c.Run(&bigger);
        // 60 lies above the largest height in the loop, 53, so a pass means that the 24 points
        // were really taken. The sign is left out of the comparison.
        EXPECT_GT(std::abs(c.Font().FontHeight()), 60) << "a size chosen is taken";
    }
}

// --- project properties ---

TEST_F(SettingsDialogs, ProjectPropertiesReachTheFileAndDefaultsOnlyWithVorgabe) {
    openProject();
    whenOpen<TEditProjectDlg>([](TEditProjectDlg* D) {
        D->NameEdit->setText(u"Umgehung Nord"_s);
        press(D->Buttons, QDialogButtonBox::Cancel);
    });
    Form->ActionProjectProperties->trigger();
    EXPECT_FALSE(Form->IsModified());

    whenOpen<TEditProjectDlg>([](TEditProjectDlg* D) {
        EXPECT_EQ(D->windowTitle(), "Eigenschaften des Projekts");
        test::SavePicture(D->grab().toImage(), u"projekt"_s);
        D->NameEdit->setText(u"Umgehung Nord"_s);
        D->BearbeiterEdit->setText(u"M. Kern"_s);
        press(D->Buttons, QDialogButtonBox::Ok);
    });
    Form->ActionProjectProperties->trigger();
    EXPECT_TRUE(Form->IsModified());
    // Nothing was ticked as a default, so the user name must go to the project only and leave no
    // entry in the registry.
    EXPECT_EQ(regValue(u"Profil"_s, u"DefaultUser"_s), "<none>");
    auto p = saved();
    EXPECT_EQ(p->Name(), "Umgehung Nord");
    EXPECT_EQ(p->Bearbeiter(), "M. Kern");

    whenOpen<TEditProjectDlg>([](TEditProjectDlg* D) {
        D->DefaultCB->setChecked(true);
        D->ChooseFont = [](QFont& F) {
            F.setPointSize(12);
            return true;
        };
        // Two effects are wanted from this OK: the font chosen here and the user name stored
        // earlier in the project both become defaults, because "Vorgabe" is ticked.
        D->MainFontBtn->click();
        press(D->Buttons, QDialogButtonBox::Ok);
    });
    Form->ActionProjectProperties->trigger();
    EXPECT_EQ(DefaultUser, "M. Kern");
    EXPECT_EQ(ProfilFontHeight, 41); // 12 pt, 16 pixels
    EXPECT_EQ(regValue(u"Profil"_s, u"DefaultUser"_s), "M. Kern");
    // "Vorgabe" stays ticked for the next time
    whenOpen<TEditProjectDlg>([](TEditProjectDlg* D) {
        EXPECT_TRUE(D->DefaultCB->isChecked());
        D->DefaultCB->setChecked(false);
        press(D->Buttons, QDialogButtonBox::Cancel);
    });
    Form->ActionProjectProperties->trigger();
}

TEST_F(SettingsDialogs, DialogTitlesFitTheirWindowAndNameTheProgramOnce) {
    openProject();
    // the title as the desktop shows it: the platform adds the display name unless it ends with it
    auto shownTitle = [](const QWidget* W) {
        const QString name = QGuiApplication::applicationDisplayName();
        const QString title = W->windowTitle();
        return name.isEmpty() || title.endsWith(name) ? title : title + QStringLiteral(" \u2014 ") + name;
    };
    QStringList seen;
    auto check = [&](QWidget* D) {
        seen << D->windowTitle();
        const QString shown = shownTitle(D);
        // A title that holds the program's name anywhere but at its end would get it a second time
        // from the platform, and this count would be 2.
        EXPECT_LE(shown.count(u"Koral Vist"_s), 1) << shown.toStdString();
        const int screen = D->screen()->availableGeometry().width();
        // The dialog has to be wide enough for its full caption, but not wider than the screen, so
        // the smaller of the two is the lower limit.
        EXPECT_GE(D->width(), std::min(gui::TitleBarWidth(shown), screen)) << shown.toStdString();
    };
    whenOpen<TPreferencesDlg>([&](TPreferencesDlg* D) {
        check(D);
        EXPECT_EQ(shownTitle(D), u"Koral Vist - Optionen"_s);
        press(D->Buttons, QDialogButtonBox::Cancel);
    });
    Form->SettingsCommands().FilePreferences();
    whenOpen<gui::TPrintProjectDlg>([&](gui::TPrintProjectDlg* D) {
        check(D);
        D->reject();
    });
    Form->ActionFilePrintProject->trigger();
    whenOpen<TEditProjectDlg>([&](TEditProjectDlg* D) {
        check(D);
        press(D->Buttons, QDialogButtonBox::Cancel);
    });
    Form->ActionProjectProperties->trigger();
    // Checks the dialogs seen and their order. A step that never ran would leave its title out,
    // and its checks could not go unnoticed.
    EXPECT_EQ(seen, QStringList({u"Koral Vist - Optionen"_s, u"Projekt drucken"_s, u"Eigenschaften des Projekts"_s}));
}

TEST_F(SettingsDialogs, F1InTheProjectPropertiesOpensTheHelpOfThePageOrTheDefaultBox) {
    openProject();
    QStringList topics;
    // Collects the requested topics instead of opening the help. The function refers to the local
    // list, so it must be removed before the test ends.
    SetDialogHelp([&topics](const QString& Topic) { topics << Topic; });
    whenOpen<TEditProjectDlg>([](TEditProjectDlg* D) {
        // Focus and keys go to the active window, so the test waits until the dialog really is
        // that before it presses F1.
        D->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(D));
        // "Allgemein", "Darstellung" and "Vorgabe", each where the user is
        D->NameEdit->setFocus();
        QTest::keyClick(D->NameEdit, Qt::Key_F1);
        // Goes to the second page with a real click on its tab. F1 there must give that page's
        // topic, "1480", and no longer "1470" of the first page.
        QTest::mouseClick(D->PageControl->tabBar(), Qt::LeftButton, {},
                          D->PageControl->tabBar()->tabRect(1).center());
        D->MainFontBtn->setFocus();
        QTest::keyClick(D->MainFontBtn, Qt::Key_F1);
        // The default box belongs to no page, so it has a topic of its own, "1850", while the
        // second page is still shown.
        D->DefaultCB->setFocus();
        QTest::keyClick(D->DefaultCB, Qt::Key_F1);
        press(D->Buttons, QDialogButtonBox::Cancel);
    });
    Form->ActionProjectProperties->trigger();
    SetDialogHelp({});
    EXPECT_EQ(topics, QStringList({"1470", "1480", "1850"}));
}

} // namespace

TEST_F(SettingsDialogs, TheLegendCommandShowsTheSelectionAndTurnsTheLegendManual) {
    openProject();
    TProject* doc = Form->Project()->Document();
    ASSERT_TRUE(doc->Legend->Automatic());
    ASSERT_TRUE(Form->ActionFileLegend->isVisible());
    // No step is queued with whenOpen here: this dialog is not modal, so the action returns at
    // once and the dialog can be examined from outside.
    Form->ActionFileLegend->trigger();
    // the selection stays open beside the window, bound to this project's legend
    TLegendeDlg* dlg = LegendeDlg();
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_FALSE(dlg->isModal());
    EXPECT_EQ(dlg->BoundLegend(), doc->Legend.get());
    // Opening the selection is enough to turn the legend manual, without any choice in it. This
    // counts as a change of the project and has to reach the file.
    EXPECT_FALSE(doc->Legend->Automatic());
    EXPECT_TRUE(Form->IsModified());
    EXPECT_FALSE(saved()->Legend->Automatic());
    // closing the project takes the selection away with its legend
    Form->Close1->trigger();
    EXPECT_EQ(Form->Project(), nullptr);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->BoundLegend(), nullptr);
}
