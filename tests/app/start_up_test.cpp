// The start of Koral Vist: the switches, the services the main window creates at start and in which
// order, missing data files, the ask-until-loaded loop of the symbol library, activation, closing,
// the window layout in the registry and the welcome panel.
#include "app/color_scheme.h"
#include "app/commands/export_commands.h"
#include "app/command_line.h"
#include "app/frame_form.h"
#include "app/paint_box_d2d.h"
#include "app/project_link.h"
#include "app/splash_screen.h"
#include "app/welcome_panel.h"
#include "core/column/last_used_patterns.h"
#include "core/foundation/kvd_types.h"
#include "core/foundation/shipped_data.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/project/recent_files.h"
#include "core/settings/abbreviation_parser.h"
#include "core/settings/choice_lists.h"
#include "core/settings/init_info.h"
#include "core/settings/settings_variables.h"
#include "core/settings/stratigraphy_files.h"
#include "gui/column/symbol_palette.h"
#include "gui/inspector/inspector_widget.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/registry/ini_file.h"
#include "platform/registry/registry.h"
#include "platform/registry/registry_store.h"
#include "platform/rtl/regular_file.h"
#include "platform/ui/inspector.h"
#include "support/dxf_check.h"
#include "support/file_faults.h"
#include "support/test_support.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMenuBar>
#include <QScrollArea>
#include <QSplitter>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <deque>
#include <gtest/gtest.h>

using namespace kv;
using namespace kv::app;

namespace {

/// Questions get the scripted answers in turn (Cancel when they run out); every text is recorded.
class TScriptedMessages : public IMessageService {
public:
    // Text and kind are stored before the answer is looked up, so a question that finds no
    // scripted answer is still recorded. The Cancel given then also ends the symbol library's
    // ask-until-loaded loop, which would otherwise go on asking.
    TMsgAnswer Show(TMsgKind Kind, const QString& Text, TMsgButtons) override {
        Texts << Text;
        Kinds << Kind;
        if (Answers.empty()) return mrCancel;
        TMsgAnswer a = Answers.front();
        Answers.pop_front();
        return a;
    }
    std::deque<TMsgAnswer> Answers;
    QStringList Texts;
    // Filled in step with Texts, so the same index belongs to the same message. A test that clears
    // Texts in mid-run and then wants to look at a kind has to clear this list too.
    QList<TMsgKind> Kinds;
};

/// A stand-in for the project document: counts what the window asks of it.
class TTestProject : public IOpenProject {
public:
    QString ProjectName() const override { return QStringLiteral("Testprojekt"); }
    TViewMode ViewMode() const override { return FView; }
    void SetViewMode(TViewMode Value) override { FView = Value; }
    TSize Sheet() const override { return {2100, 2970}; }
    TRect Margin() const override { return {200, 200, 200, 200}; }
    bool HasActiveBorehole() const override { return true; }
    // The paint-box test reads pixel (150, 150) and expects it red, so the rectangle has to go on
    // covering that point.
    void DrawD2D(TDirect2DCanvas& Canvas) override {
        ++*Draws;
        Canvas.Brush().Color = clRed;
        Canvas.FillRectangle({100, 100, 200, 200});
    }
    void RefreshOLEItems() override {}
    bool Save(const QString&) override {
        ++*Saves;
        return SaveResult;
    }
    TViewMode FView = vmProfil;
    bool SaveResult = true;
    // Both counters are shared because the window takes over the project. A test copies the
    // pointer before it hands the project out and can then go on reading the count without
    // touching the project.
    std::shared_ptr<int> Draws = std::make_shared<int>(0);
    std::shared_ptr<int> Saves = std::make_shared<int>(0);
};

// The three texts are compared as whole strings, in the order they were shown, so a change of
// wording in the program has to be repeated here.
const QString WordListWarning =
    QStringLiteral("Die Datei \"words.txt\" mit den Abkürzungen wurde nicht gefunden.");
const QString SeparatorsWarning =
    QStringLiteral("Die Datei \"kv7.spr\" mit den Trennzeichen wurde nicht gefunden.");
const QString SymbolQuestion =
    QStringLiteral("Die Symboldatei wurde nicht gefunden. Bitte geben Sie den Dateinamen an.");

class StartUp : public ::testing::Test {
protected:
    // Settings, registry store, data folder, message service and project factory are all
    // process-wide, so each test gets fresh ones here before a window exists. The old store and
    // the old message service are kept for TearDown.
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        ResetSettingsVariables();
        // A store in memory keeps the tests away from the settings of the user who runs them.
        FOldStore = SetRegistryStore(TRegistryStore::CreateMemory());
        SetDataFolder(Dir.filePath(QStringLiteral("data")));
        // The folder is created but left empty. A test that needs the symbol library, the word
        // list or the choice lists calls installShippedData() before start().
        QDir().mkpath(DataFolder());
        auto m = std::make_unique<TScriptedMessages>();
        // The service itself is owned by the message system from the next line on. This plain
        // pointer is for scripting and reading it, and it is valid until TearDown puts the old
        // service back.
        Msgs = m.get();
        FOldMessages = SetMessageService(std::move(m));
        SetProjectFactory({});
    }
    void TearDown() override {
        // The window goes first, while the scripted messages and the memory store are still in
        // place, so that whatever its destruction still says or stores does not reach the real
        // ones.
        Form.reset();
        // The factories of the tests capture local variables by reference. Those are gone once the
        // test body has ended, so the factory must not be left for a later test.
        SetProjectFactory({});
        SetMessageService(std::move(FOldMessages));
        SetRegistryStore(FOldStore);
    }

    // The ASSERT macros of gtest need a function that returns void, and they leave just that
    // function. A failed copy is therefore reported here, while the calling test runs on.
    void installShippedData() { ASSERT_GT(InstallShippedData(QStringLiteral(KV_DATA_DIR), DataFolder()), 5); }

    // Values are written as text, numbers and switches included ("1", "-1"). The call has to come
    // before start(), because the window reads its settings while it is being created.
    void writeSetting(const QString& Section, const QString& Name, const QString& Value) {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(RegistryKey + "\\" + Section, true));
        reg.WriteString(Name, Value);
    }

    /// The window; the symbol-file dialog answers Cancel unless given (or, NoHook, is the real one).
    TFrameForm& start(QStringList Args = {},
                      std::function<QString(const QString&)> ChooseSymbolFile = nullptr,
                      bool NoHook = false) {
        TFrameFormOptions o;
        o.Arguments = std::move(Args);
        o.FilesChanged = std::make_unique<TLocalFilesChangedNotifier>();
        // With NoHook the option stays empty and the window uses its own dialog. Otherwise a
        // function is installed in any case, since a real file dialog would block the test.
        if (!NoHook)
            o.ChooseSymbolFile =
                ChooseSymbolFile ? std::move(ChooseSymbolFile) : [](const QString&) { return QString(); };
        // The assignment builds the new window before it destroys the old one, and both would
        // share globals such as InitInfo and SymbolLibrary, which are null after a window is gone.
        // A test that starts a second window therefore calls Form.reset() first.
        Form = std::make_unique<TFrameForm>(std::move(o));
        // Runs the events posted during creation, so that the tests look at a settled window. The
        // window is neither shown nor activated here.
        QApplication::processEvents();
        return *Form;
    }

    /// A library of one soft-rock symbol with the number Id.
    QString writeLibrary(const QString& Name, int32_t Id) {
        TSymbolList lib;
        auto* s = new TSymbol;
        s->ID = Id;
        s->NameHBA = QStringLiteral("Testkies");
        s->ShortNameHBA = QStringLiteral("Tk");
        // The kind decides on which palette the symbol appears: the test with its own library
        // finds one picture under Softrock and none under Hardrock.
        s->Kind = skSoftrock;
        lib.Add(s);
        const QString path = Dir.filePath(Name);
        lib.SaveToStream(path);
        return path;
    }

    // Declared first and so destroyed last: the folder with the test's files is removed after the
    // other members are gone.
    QTemporaryDir Dir;
    TScriptedMessages* Msgs = nullptr;
    std::unique_ptr<TFrameForm> Form;

private:
    std::shared_ptr<TRegistryStore> FOldStore;
    std::unique_ptr<IMessageService> FOldMessages;
};

} // namespace

// Every row that is not one of the exact switches falls through to being a project file. So
// "-debuggdi" turns nothing on and comes back from ProjectFile(), and an "-Automation" in second
// place has no effect.
TEST(CommandLine, OnlyTheFirstArgumentCountsAndSwitchesCompareExactly) {
    struct Case {
        QStringList Args;
        // In the rows the splash screen is left out exactly where Automation is true. "-Embedding"
        // counts as automation too, and the "x.kvd" after it is not taken as the project.
        bool Automation, DebugGDI, Splash;
        QString Project;
    } cases[] = {
        {{}, false, false, true, ""},
        {{"-Automation"}, true, false, false, ""},
        {{"-Embedding", "x.kvd"}, true, false, false, ""},
        {{"-DebugGDI"}, false, true, true, ""},
        {{"-debuggdi"}, false, false, true, "-debuggdi"},
        {{"-automation"}, false, false, true, "-automation"},
        {{"/home/u/Projekt 1.KVD", "-Automation"}, false, false, true, "/home/u/Projekt 1.KVD"},
    };
    for (const Case& c : cases) {
        const TCommandLine cl(c.Args);
        // Adds the arguments of the row to each failure message, as the checks below are the same
        // lines for all rows.
        SCOPED_TRACE(c.Args.join(' ').toStdString());
        EXPECT_EQ(cl.HasArguments(), !c.Args.isEmpty());
        EXPECT_EQ(cl.Automation(), c.Automation);
        EXPECT_EQ(cl.DebugGDI(), c.DebugGDI);
        EXPECT_EQ(cl.ShowSplash(), c.Splash);
        EXPECT_EQ(cl.ProjectFile(), c.Project);
    }
}

TEST_F(StartUp, WithTheShippedDataEveryServiceIsThereAndNothingIsAsked) {
    installShippedData();
    TFrameForm& f = start();
    EXPECT_TRUE(Msgs->Texts.isEmpty()) << Msgs->Texts.join('|').toStdString();
    EXPECT_EQ(FrameForm, &f);
    ASSERT_NE(InitInfo, nullptr);
    ASSERT_NE(SymbolLibrary, nullptr);
    // The amounts of shipped data are checked as lower bounds, so entries can be added to the data
    // files without a change here.
    EXPECT_GT(SymbolLibrary->Count(), 50);
    EXPECT_GT(CondMaterialList.Count(), 0);
    EXPECT_GT(CondProgressList.Count(), 0);
    EXPECT_GT(ColorList.Count(), 0);
    EXPECT_GT(SoilGroupList.Count(), 0);
    ASSERT_NE(f.Parser(), nullptr);
    EXPECT_GT(f.Parser()->Wordlist()->Count(), 0);
    EXPECT_EQ(f.KalkList().ToStringList(), QStringList({"", "0", "+", "++"}));
    ASSERT_NE(StratFiles, nullptr);
    EXPECT_GT(f.Strat().Count(), 0);
    ASSERT_NE(f.LastUsed(), nullptr);
    EXPECT_EQ(f.LastUsed()->Count(), 0);
    // This is the offset at which the page begins in the paint-box test below, where the outline
    // is expected at x = 2.
    EXPECT_EQ(f.Transform, TD2DMatrix3x2F::Translation(2, 2));
    EXPECT_EQ(f.Ratio(), 125);
    EXPECT_FALSE(f.IsModified());
    EXPECT_TRUE(f.FirstTime());

    // the four palettes, owned by the window, hidden, with the library's symbols
    ASSERT_NE(f.Palettes(), nullptr);
    // The captions stand in the order of TPaletteIndex, because the loop casts its counter to that
    // type. A new or moved palette needs the same change here.
    const char* captions[] = {"Lockergesteine", "Festgesteine", "Umweltgeologie", "Brunnenausbau"};
    for (int i = 0; i < 4; ++i) {
        auto* w = f.Palettes()->Window(static_cast<gui::TSymbolPalettes::TPaletteIndex>(i));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(captions[i]));
        EXPECT_EQ(w->parent(), &f);
        EXPECT_EQ(w->ImageSize, 50);
        EXPECT_FALSE(w->isVisible());
    }
    EXPECT_GT(f.Palettes()->Window(gui::TSymbolPalettes::Softrock)->Pictures().size(), 5);

    // without a project: the welcome panel, no menu, no tool bar, no status bar
    EXPECT_TRUE(f.PanelWelcome->isVisibleTo(&f));
    // isVisibleTo() asks whether the widget would appear if the window were shown. As start() does
    // not show the window, isVisible() would be false for all its child widgets and prove nothing.
    EXPECT_FALSE(f.RzSplitterMain->isVisibleTo(&f));
    EXPECT_FALSE(f.menuBar()->isVisibleTo(&f));
    EXPECT_FALSE(f.RzToolbarMain->isVisibleTo(&f));
    EXPECT_EQ(f.PanelWelcome->LblVersion->text(), FileVersionText());
    EXPECT_TRUE(f.PanelWelcome->LblVersion->text().startsWith("V. 7."));
    // With no project open the window answers with a sheet and margins of its own. An open
    // TTestProject would give 2100 x 2970 and 200.
    EXPECT_EQ(f.Sheet(), (TSize{254, 254}));
    EXPECT_EQ(f.Margin(), (TRect{20, 20, 20, 20}));
    EXPECT_EQ(f.ViewMode(), vmProfil);
    // the paper rendering only with "-DebugGDI"
    EXPECT_FALSE(f.ScrollBox1->isVisibleTo(&f));
    EXPECT_FALSE(f.RatioCBAction->isVisible());
    EXPECT_FALSE(f.Sprache1->isVisible());
}

// Runs a whole start, change and close for each name that exists but is no regular file. The store
// is expected to say so once, to keep the values in memory and to leave the name as it was.
TEST_F(StartUp, ASettingsFileThatIsNoFileWarnsOnceAndTheProgramWorksWithItsDefaults) {
    installShippedData();
    const QString nodes = Dir.filePath(QStringLiteral("knoten"));
    ASSERT_TRUE(QDir().mkpath(nodes));
    const std::vector<kv::test::TSpecialName> names = kv::test::SpecialNames(nodes, QStringLiteral(".reg"));
    ASSERT_GE(names.size(), 2u);
    // Stands over all the names for the whole loop and is asked at the end whether one was opened
    // as a pipe. Opening a pipe that has no other end can block, so it has to be in place before
    // the first start().
    const kv::test::TPipeGuard guard(names);
    for (const kv::test::TSpecialName& n : names) {
        SCOPED_TRACE(n.What.toStdString());
        // The settings variables outlive the window. Without this the second turn would begin with
        // the LayerColumns = 6 of the first one and miss the expected 8190.
        ResetSettingsVariables();
        // Listed after the special names were made and before the window starts, hidden entries
        // included, so that a lock or temporary file left behind shows up as a difference.
        const QStringList before =
            QDir(nodes).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        // The store returned here is not kept: it is the test's own memory store or that of the
        // turn before. The one TearDown has to restore was saved in SetUp.
        SetRegistryStore(TRegistryStore::CreateFile(n.Path));
        Msgs->Texts.clear();
        TFrameForm& f = start();
        // one warning, naming the file and what it is
        ASSERT_EQ(Msgs->Texts.size(), 1) << Msgs->Texts.join('|').toStdString();
        EXPECT_TRUE(Msgs->Texts[0].contains(n.Path)) << Msgs->Texts[0].toStdString();
        EXPECT_TRUE(Msgs->Texts[0].contains(kv::FileKindText(n.Type))) << Msgs->Texts[0].toStdString();
        // the defaults, a setting changed and the window closed: the settings are kept for the run
        EXPECT_EQ(LayerColumns, 8190);
        LayerColumns = 6;
        InitInfo->WriteLayerColumns();
        // The default passed is 0, so a 6 can only be the value just written, kept for this run.
        EXPECT_EQ(InitInfo->ReadInteger(QStringLiteral("Program"), QStringLiteral("LayerColumns"), 0), 6);
        f.close();
        Form.reset();
        EXPECT_EQ(Msgs->Texts.size(), 1) << Msgs->Texts.join('|').toStdString();
        // nothing was written there and no lock was left beside it
        EXPECT_EQ(kv::test::FileTypeOf(n.Path), n.Type);
        EXPECT_EQ(QDir(nodes).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
        EXPECT_FALSE(QFileInfo::exists(n.Path + QStringLiteral(".lock")));
        // For a folder the listing above shows just its name, so a file written inside it has to
        // be looked for separately.
        if (n.Type == S_IFDIR) {
            EXPECT_TRUE(QDir(n.Path).isEmpty());
        }
    }
    EXPECT_FALSE(guard.Fired()) << "the settings file was opened as a pipe";
}

TEST_F(StartUp, SettingsAreReadBeforeTheFilesTheyName) {
    // The library, the word list and the stratigraphy come from the files the registry names: the
    // settings are read before any of them is loaded, the library before the palettes are made.
    installShippedData();
    writeSetting("Symbols", "Libary", writeLibrary("eigene.SYB", 4711));
    const QString words = Dir.filePath("eigene_woerter.txt");
    {
        // The inner block closes the file, and so flushes it, before the window reads it.
        QFile w(words);
        ASSERT_TRUE(w.open(QIODevice::WriteOnly));
        w.write("Xq\tXquarz\n");
    }
    writeSetting("Program", "Wordlist", words);
    TFrameForm& f = start();
    EXPECT_TRUE(Msgs->Texts.isEmpty()) << Msgs->Texts.join('|').toStdString();
    // Exactly one symbol: the library named in the settings takes the place of the shipped one and
    // is not added to it.
    ASSERT_EQ(SymbolLibrary->Count(), 1);
    EXPECT_EQ(SymbolLibrary->Symbol(0)->ID, 4711);
    EXPECT_EQ(f.Palettes()->Window(gui::TSymbolPalettes::Softrock)->Pictures().size(), 1);
    EXPECT_TRUE(f.Palettes()->Window(gui::TSymbolPalettes::Hardrock)->Pictures().isEmpty());
    EXPECT_EQ(f.Parser()->Wordlist()->Count(), 1);
}

TEST_F(StartUp, WithoutDataFilesTheWarningsComeInOrderAndTheProgramStartsEmpty) {
    // No answers are scripted, so the symbol question gets Cancel and comes once. The exact list
    // also shows that the parser is created before the library.
    TFrameForm& f = start();
    // the parser's two warnings, then the library's question (answered Cancel)
    EXPECT_EQ(Msgs->Texts, QStringList({WordListWarning, SeparatorsWarning, SymbolQuestion}));
    EXPECT_EQ(Msgs->Kinds[0], TMsgKind::Warning);
    // The services exist even with nothing to read. Code that runs later finds an empty library
    // and not a null pointer.
    ASSERT_NE(SymbolLibrary, nullptr);
    EXPECT_EQ(SymbolLibrary->Count(), 0);
    EXPECT_EQ(ColorList.Count(), 0);
    EXPECT_EQ(CondMaterialList.Count(), 0);
    EXPECT_EQ(f.Parser()->Wordlist()->Count(), 0);
    EXPECT_GT(f.Parser()->BreakerCount(), 0); // the parser's own separators
    EXPECT_NE(StratFiles, nullptr);
    EXPECT_TRUE(f.Palettes()->Window(gui::TSymbolPalettes::Softrock)->Pictures().isEmpty());
    EXPECT_TRUE(f.PanelWelcome->isVisibleTo(&f));
}

TEST_F(StartUp, OneMissingChoiceListEmptiesOnlyItsOwnList) {
    installShippedData();
    // DataFolder() is joined to file names without a separator throughout these tests, so it has
    // to return its path with one at the end.
    ASSERT_TRUE(QFile::remove(DataFolder() + "Bohrgut.txt"));
    start();
    EXPECT_EQ(CondMaterialList.Count(), 0);
    EXPECT_GT(CondProgressList.Count(), 0);
    EXPECT_GT(ColorList.Count(), 0);
    EXPECT_GT(SoilGroupList.Count(), 0);
}

TEST_F(StartUp, TheSymbolFileIsAskedForUntilALibraryIsRead) {
    installShippedData();
    // the data folder's library is there but damaged, as is the first file chosen
    const QByteArray broken("\x12Koral Vist Y2K Syb\x04\x00\x00\x00\xff\xff", 25);
    const QString shipped = DataFolder() + "KV7Symbole.SYB";
    test::WriteBytes(shipped, broken);
    // the first file chosen claims more symbols than it has bytes for
    const QString damaged = Dir.filePath("kaputt.SYB");
    test::WriteBytes(damaged, QByteArray("\x12Koral Vist Y2K Syb\x04\x00\x00\x00\x01\xb8\x33\x06\x56\x00\x00", 30));
    const QString good = writeLibrary("gut.SYB", 17);
    // OK, dialog cancelled; OK, damaged file; OK, good file
    Msgs->Answers = {mrOk, mrOk, mrOk};
    // One entry for each OK above. A fourth question would find no answer left and get Cancel, so
    // takeFirst() is not called on the empty list.
    QStringList offered = {QString(), damaged, good};
    QStringList folders;
    start({}, [&](const QString& Folder) {
        folders << Folder;
        return offered.takeFirst();
    });
    // each question names the file that could not be read and says why
    ASSERT_EQ(Msgs->Texts.size(), 3);
    // An empty name from the dialog changes nothing, so the second question names the shipped file
    // again. Then kaputt.SYB is tried and fails, and the third question names that one. After the
    // third dialog gut.SYB is read and the loop ends.
    const QStringList files = {shipped, shipped, damaged};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QString head = QStringLiteral("Die Symboldatei \"%1\" kann nicht gelesen werden.\n").arg(files[i]);
        const QString tail = QStringLiteral(" Bitte geben Sie den Dateinamen an.");
        const QString& text = Msgs->Texts[i];
        EXPECT_TRUE(text.startsWith(head) && text.endsWith(tail)) << text.toStdString();
        // Cuts the fixed beginning and end off the text. What is left is the reason for the
        // failure, and it must not be blank.
        EXPECT_FALSE(text.mid(head.size()).chopped(tail.size()).trimmed().isEmpty()); // the reader's message
        // in German: the class library's English texts never stand in the dialog
        for (const char* english : {"Invalid count", "in stream", "Stream read error", "not registered"})
            EXPECT_FALSE(text.contains(QLatin1String(english))) << text.toStdString();
        EXPECT_TRUE(text.contains(i < 2 ? QStringLiteral("Die Datei endet, wo weitere Daten erwartet werden.")
                                        : QStringLiteral("Eine Anzahl oder Länge (1443247032) reicht über das Ende "
                                                         "der Datei hinaus")))
            << text.toStdString();
    }
    // The dialog starts in the data folder each time, also after a file from another folder was
    // chosen.
    EXPECT_EQ(folders, QStringList({DataFolder(), DataFolder(), DataFolder()}));
    ASSERT_EQ(SymbolLibrary->Count(), 1);
    EXPECT_EQ(SymbolLibrary->Symbol(0)->ID, 17);
    // The file that could be read becomes the current library file, in place of the shipped one.
    EXPECT_EQ(SymbolLibraryFile, good);
}

// Cancel to the question ends the loop at once and the file dialog is not reached. This differs
// from Cancel in the dialog, after which the question comes again.
TEST_F(StartUp, CancelToTheSymbolQuestionStartsWithAnEmptyLibrary) {
    installShippedData();
    QFile::remove(DataFolder() + "KV7Symbole.SYB");
    int dialogs = 0;
    Msgs->Answers = {mrCancel};
    start({}, [&](const QString&) {
        ++dialogs;
        return QString();
    });
    EXPECT_EQ(Msgs->Texts, QStringList({SymbolQuestion}));
    EXPECT_EQ(dialogs, 0);
    ASSERT_NE(SymbolLibrary, nullptr);
    EXPECT_EQ(SymbolLibrary->Count(), 0);
    EXPECT_EQ(SymbolLibraryFile, "KV7Symbole.SYB");
}

TEST_F(StartUp, ServingAnotherProgramOpensNoDialog) {
    // "-Automation" with the real symbol-file dialog: the question's OK leads to no dialog (a dialog
    // would block this test), the question comes again and Cancel ends it
    installShippedData();
    QFile::remove(DataFolder() + "KV7Symbole.SYB");
    Msgs->Answers = {mrOk, mrOk, mrCancel};
    // The last argument leaves the dialog function unset, so the window's own code has to notice
    // that it serves another program. Each OK then acts like a cancelled dialog, which gives three
    // questions for OK, OK, Cancel.
    TFrameForm& f = start({"-Automation"}, nullptr, true);
    EXPECT_EQ(Msgs->Texts.count(SymbolQuestion), 3);
    EXPECT_EQ(SymbolLibrary->Count(), 0);
    EXPECT_TRUE(f.CommandLine().Automation());
    EXPECT_FALSE(f.isVisible());
    f.OpenProjectDialog(); // no dialog either
    EXPECT_EQ(f.Project(), nullptr);
}

TEST_F(StartUp, DebugGDIShowsThePaperRenderingAndTheZoomList) {
    installShippedData();
    TFrameForm& f = start({"-DebugGDI"});
    // Asked relative to RzSplitterGraphic, so that a hidden parent above it does not count:
    // RzSplitterMain is hidden as long as no project is open.
    EXPECT_TRUE(f.ScrollBox1->isVisibleTo(f.RzSplitterGraphic));
    EXPECT_TRUE(f.RatioCBAction->isVisible());
    EXPECT_TRUE(f.TrackBarAction->isVisible());
    EXPECT_EQ(f.Project(), nullptr);
}

TEST_F(StartUp, AListedFileThatIsGoneIsReported) {
    installShippedData();
    TFrameForm& f = start();
    // Drops what was said at start, so the list below holds just the message of the double click.
    Msgs->Texts.clear();
    f.FileItemDblClick(Dir.filePath("weg.KVD"));
    EXPECT_EQ(Msgs->Texts, QStringList({"Datei " + Dir.filePath("weg.KVD") + " nicht gefunden"}));
    EXPECT_EQ(f.Project(), nullptr);
}

TEST_F(StartUp, TheLastProjectIsReopenedOnTheFirstActivationOnly) {
    installShippedData();
    const QString last = Dir.filePath("Zuletzt.KVD");
    // The file has to exist to be opened, but its content does not matter, because the factory
    // below returns a TTestProject without reading it.
    test::WriteBytes(last, "x");
    writeSetting("Program", "ProgramStartLastProject", "1");
    writeSetting("Program", "LastProject", last);
    QStringList reads;
    // The first function makes a project from a file and notes the name, so reads counts the
    // openings. The second one stays empty, as this test does not create a new project.
    SetProjectFactory({[&](const QString& File) {
                           reads << File;
                           return std::make_unique<TTestProject>();
                       },
                       nullptr});
    TFrameForm& f = start();
    // Activation is called by hand, since start() does not show the window. The project is opened
    // here and not during creation.
    f.FormActivate();
    EXPECT_EQ(reads, QStringList({last}));
    ASSERT_NE(f.Project(), nullptr);
    EXPECT_EQ(f.Filename(), last);
    QApplication::processEvents();
    EXPECT_FALSE(f.PanelWelcome->isVisibleTo(&f));
    EXPECT_TRUE(f.RzSplitterMain->isVisibleTo(&f));
    EXPECT_TRUE(f.menuBar()->isVisibleTo(&f));
    EXPECT_TRUE(f.ToolbarProfil->isVisibleTo(&f));
    EXPECT_FALSE(f.GridLayers->isVisibleTo(&f));
    EXPECT_FALSE(f.ToolbarWell->isVisibleTo(&f));
    test::SavePicture(f.grab().toImage(), "app_window_with_project");
    f.SetViewMode(vmTable);
    EXPECT_EQ(f.ViewMode(), vmTable);
    EXPECT_TRUE(f.GridLayers->isVisibleTo(&f));
    EXPECT_FALSE(f.ToolbarProfil->isVisibleTo(&f));
    f.SetViewMode(vmProfil);
    // the user closes the project and comes back to the window: it stays closed
    f.CloseProject();
    // The setting and the stored file name are still there, so a second opening would be possible.
    // That reads stays at 1 shows that only the first activation counts.
    f.FormActivate();
    f.AppActivate();
    EXPECT_EQ(reads.size(), 1);
    EXPECT_EQ(f.Project(), nullptr);
    QApplication::processEvents();
    EXPECT_TRUE(f.PanelWelcome->isVisibleTo(&f));
    // the opened file went into the recent list, newest first
    ASSERT_EQ(f.FileInfolist()->Count(), 1);
    // Two rows for one file, because row 0 is the header. Files begin at row 1.
    EXPECT_EQ(f.PanelWelcome->FilesPolyList->count(), 2);
    EXPECT_EQ(TWelcomePanel::ItemFile(f.PanelWelcome->FilesPolyList->item(1)), last);
}

TEST_F(StartUp, StartedWithArgumentsTheLastProjectIsNotOpened) {
    installShippedData();
    const QString last = Dir.filePath("Zuletzt.KVD");
    test::WriteBytes(last, "x");
    writeSetting("Program", "ProgramStartLastProject", "1");
    writeSetting("Program", "LastProject", last);
    int reads = 0;
    SetProjectFactory({[&](const QString&) {
                           ++reads;
                           return std::make_unique<TTestProject>();
                       },
                       nullptr});
    // "-DebugGDI" names no project, yet it is enough that there are arguments at all to keep the
    // last project closed.
    start({"-DebugGDI"}).FormActivate();
    EXPECT_EQ(reads, 0);
}

TEST_F(StartUp, ClosingAsksAboutChangesAndACancelledSaveKeepsTheWindowOpen) {
    installShippedData();
    auto project = std::make_unique<TTestProject>();
    // Points into the project that the window owns after Open(). It may be used only while that
    // project stays open, as it does through all the rows below.
    TTestProject* p = project.get();
    std::shared_ptr<int> saves = p->Saves;
    // Moves the one prepared project out, so the factory can serve a single Open(). Another call
    // would return null.
    SetProjectFactory({[&](const QString&) { return std::move(project); }, nullptr});
    TFrameForm& f = start();
    // no changes: nothing is asked
    EXPECT_TRUE(f.FormCloseQuery());
    EXPECT_TRUE(Msgs->Texts.isEmpty()) << Msgs->Texts.join('|').toStdString();
    const QString file = Dir.filePath("P.KVD");
    test::WriteBytes(file, "x");
    ASSERT_TRUE(f.Open(file));
    f.ModifiedAndRepaint();
    ASSERT_TRUE(f.IsModified());
    // Cancel keeps the window open without saving and No lets it close without saving. Yes calls
    // Save() once and its result decides: false keeps the window open, true lets it close.
    struct Case {
        TMsgAnswer Answer;
        bool SaveResult;
        bool MayClose;
        int Saves;
    } cases[] = {
        {mrCancel, true, false, 0},
        {mrNo, true, true, 0},
        {mrYes, false, false, 1}, // the save dialog was cancelled
        {mrYes, true, true, 1},
    };
    for (const Case& c : cases) {
        *saves = 0;
        p->SaveResult = c.SaveResult;
        Msgs->Texts.clear();
        Msgs->Answers = {c.Answer};
        EXPECT_EQ(f.FormCloseQuery(), c.MayClose) << c.Answer;
        EXPECT_EQ(*saves, c.Saves) << c.Answer;
        EXPECT_EQ(Msgs->Texts, QStringList({"Änderungen in \"" + file + "\" speichern?"}));
        // Marks the project as changed again, whatever the answer did to the mark, because without
        // changes the next row would not be asked.
        f.SetIsModified(true);
    }
}

TEST_F(StartUp, ClosingWritesTheSettingsAndTheLayoutComesBack) {
    installShippedData();
    TFrameForm& f = start();
    f.CBParser->setChecked(true);
    f.GridLayers->setColumnWidth(2, 177);
    f.IBNav->SetPanelExpanded(1, false);
    // Set directly in the variable and not in the registry, so it can only get there through the
    // writing on close.
    ProgramStartMax = true; // a setting changed while the program ran
    EXPECT_TRUE(f.close());
    EXPECT_TRUE(f.SettingsSaved());
    Form.reset();
    // Destroying the window also takes down the global services. The pointers become null, while
    // ColorList is an object and is emptied.
    EXPECT_EQ(InitInfo, nullptr);
    EXPECT_EQ(SymbolLibrary, nullptr);
    EXPECT_EQ(StratFiles, nullptr);
    EXPECT_EQ(ColorList.Count(), 0);

    // The memory store belongs to the fixture and outlives the window, so what the window wrote
    // can be read here after it is gone.
    TRegistry reg(KEY_READ);
    ASSERT_TRUE(reg.OpenKeyReadOnly(RegistryKey + "\\Desktop"));
    EXPECT_TRUE(reg.ReadBool("Parser"));
    EXPECT_FALSE(reg.ReadBool("GenerateGraphic"));
    EXPECT_EQ(reg.ReadInteger("Col2"), 177);
    EXPECT_EQ(reg.ReadInteger("Panelnavstate1"), 0);
    EXPECT_EQ(reg.ReadInteger("Panelnavstate0"), 1);
    EXPECT_TRUE(reg.ValueExists("RzSplitterMain"));

    // Set to the opposite of the stored value. If the second start did not read the registry, the
    // check below would see false.
    ProgramStartMax = false;
    TFrameForm& again = start();
    EXPECT_TRUE(ProgramStartMax); // written on close, read at start
    EXPECT_TRUE(again.CBParser->isChecked());
    EXPECT_FALSE(again.CBGenerateGrafik->isChecked());
    EXPECT_EQ(again.GridLayers->columnWidth(2), 177);
    EXPECT_FALSE(again.IBNav->PanelExpanded(1));
    EXPECT_TRUE(again.IBNav->PanelExpanded(0));
    ProgramStartMax = false;
}

TEST_F(StartUp, InspectorFontsStepBetweenSixAndTwentyPoints) {
    installShippedData();
    TFrameForm& f = start();
    // the stored size is applied at start
    EXPECT_EQ(InspectorFontSize(f.IBProp), 8);
    EXPECT_EQ(InspectorFontSize(f.IBNav), 8);
    struct Case {
        int From, Delta, To;
    } cases[] = {{19, 1, 20}, {20, 1, 20}, {7, -1, 6}, {6, -1, 6}, {10, 0, 10}, {12, -3, 9}};
    // The step is added and the result held between 6 and 20: 12 - 3 gives 9, while 20 + 1 stays
    // at 20 and 6 - 1 stays at 6.
    for (const Case& c : cases) {
        QFont font = f.IBProp->font();
        font.setPointSize(c.From);
        f.IBProp->setFont(font);
        StepInspectorFontSize(f.IBProp, c.Delta);
        EXPECT_EQ(InspectorFontSize(f.IBProp), c.To) << c.From << " " << c.Delta;
    }
    // the status-bar buttons step both bars and store the size
    QFont font = f.IBProp->font();
    font.setPointSize(11);
    f.IBProp->setFont(font);
    f.StatusBarFontStep(+1);
    EXPECT_EQ(InspectorFontSize(f.IBProp), 12);
    // Each bar steps from its own size: IBProp goes from 11 to 12, IBNav from the 8 of the start
    // to 9. The size that is stored is the 12 of IBProp.
    EXPECT_EQ(InspectorFontSize(f.IBNav), 9);
    EXPECT_EQ(InsBarFontSize, 12);
    TRegistry reg(KEY_READ);
    ASSERT_TRUE(reg.OpenKeyReadOnly(RegistryKey + "\\Program"));
    EXPECT_EQ(reg.ReadInteger("InsBarFontSize"), 12);
    // The variable is global and outlives the window, so it is put back to 8.
    InsBarFontSize = 8;
}

TEST_F(StartUp, SettingsOutsideTheirRangeAreSaidOnceAndEveryDrawingStillExports) {
    // a hand-edited settings file: every whole-number setting at -1, the inspector's font size and the
    // legend's unit height at the ends of 32 bits
    installShippedData();
    for (const TSettingDescriptor& d : SettingsVariables())
        if (d.Kind == TSettingKind::Integer) writeSetting(d.Section, d.Ident, QStringLiteral("-1"));
    // Has to come after the loop, which wrote -1 to these two settings as well.
    writeSetting("Program", "InsBarFontSize", QStringLiteral("-2147483648"));
    writeSetting("Stratigraphie", "UnitHeight", QStringLiteral("2000000000"));
    // Clears the notes taken earlier in the process, so that the message at start covers the
    // values written above.
    ForgetSettingNotes();
    TFrameForm& f = start();
    EXPECT_EQ(InspectorFontSize(f.IBProp), InspectorFontMin);
    // one message at start names the values and what holds instead
    ASSERT_EQ(Msgs->Texts.size(), 1) << Msgs->Texts.join('|').toStdString();
    for (const char* ident : {"InsBarFontSize", "UnitHeight", "ProfilFontHeight", "DefaultScale", "ColorSchema"})
        EXPECT_TRUE(Msgs->Texts[0].contains(QLatin1String(ident))) << ident;
    EXPECT_FALSE(Msgs->Texts[0].contains(QLatin1String("LayerColumns"))); // every set of columns is one
    // the example and a new project draw and export
    ASSERT_TRUE(f.Open(QStringLiteral(KV_DATA_DIR "/examples/Beispielprojekt.KVD")));
    TExportCommands* c = f.ExportCommands();
    ASSERT_NE(c, nullptr);
    QString answer;
    int filter = 0;
    // Takes the place of the save dialog. It captures by reference and reads answer and filter at
    // the moment of the export, so both have to be set before the action is triggered.
    c->AskSaveFile = [&](const QString&, const QString&, const QString&, int& Filter) {
        Filter = filter;
        return answer;
    };
    const struct {
        TViewMode View;
        int Filter; // the DXF entry of the view's dialog
        const char* Name;
    } views[] = {{vmProfil, 5, "bohrung.dxf"}, {vmLegende, 1, "legende.dxf"}};
    // First the opened example, then a new project, each in both views, which makes four exports.
    for (bool fresh : {false, true}) {
        if (fresh) f.NewProject();
        for (const auto& v : views) {
            SCOPED_TRACE(v.Name);
            f.ViewActions[v.View]->trigger();
            // The number in front keeps the two rounds apart ("0bohrung.dxf", "1bohrung.dxf").
            // With the same name the file of the first round would satisfy the check for existence
            // in the second.
            answer = Dir.filePath(QString::number(fresh) + QLatin1String(v.Name));
            filter = v.Filter;
            f.mnuProfilBoreholeExportGraphic->trigger();
            ASSERT_TRUE(QFileInfo::exists(answer)) << Msgs->Texts.join('|').toStdString();
            test::ExpectValidDxf(answer);
        }
    }
    // nothing more was said than that the log's texts do not all fit in the columns the settings leave
    for (qsizetype i = 1; i < Msgs->Texts.size(); ++i)
        EXPECT_TRUE(Msgs->Texts[i].startsWith(QStringLiteral("Die Texte der Bohrung"))) << Msgs->Texts[i].toStdString();
    InsBarFontSize = 8;
}

TEST_F(StartUp, TheWelcomePanelListsTheRecentFilesNewestFirst) {
    installShippedData();
    const QString a = Dir.filePath("Alt.KVD"), b = Dir.filePath("Neu.KVD");
    test::WriteBytes(a, "x");
    test::WriteBytes(b, "x");
    // The entries are numbered from old to new: File00 ends up below File01 in the list.
    writeSetting("MRU\\File00", "Filename", a);
    writeSetting("MRU\\File00", "Projectname", "Altes Projekt");
    writeSetting("MRU\\File01", "Filename", b);
    TFrameForm& f = start();
    QListWidget* list = f.PanelWelcome->FilesPolyList;
    // The header and two files.
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(0)->text(), QString::fromUtf8(RecentFilesHeader));
    const QString date = QLocale(QLocale::German, QLocale::Germany)
                             .toString(QFileInfo(b).lastModified().date(), QLocale::ShortFormat);
    // File01 was stored without a project name, so the panel shows its replacement text. The date
    // is the file's own date of change, in the short German form.
    EXPECT_TRUE(list->item(1)->text().startsWith("Kein Projektname angegeben (bearbeitet " + date + ")\n"))
        << list->item(1)->text().toStdString();
    EXPECT_EQ(TWelcomePanel::ItemFile(list->item(1)), b);
    EXPECT_TRUE(list->item(2)->text().startsWith("Altes Projekt (bearbeitet "));
    EXPECT_EQ(list->item(1)->sizeHint().height(), FileItemHeight);

    // the example list is shown by the setting; the label switches it and stores the switch
    EXPECT_TRUE(f.PanelWelcome->ExamplesVisible());
    f.LblExampleslistClick();
    // Asked relative to the panel, because the window is not shown.
    EXPECT_FALSE(f.PanelWelcome->ExamplesPolyList->isVisibleTo(f.PanelWelcome));
    EXPECT_TRUE(f.PanelWelcome->LblExampleslist->text().contains(ShowExamplesText));
    EXPECT_FALSE(ShowExamples);
    TRegistry reg(KEY_READ);
    ASSERT_TRUE(reg.OpenKeyReadOnly(RegistryKey + "\\Program"));
    EXPECT_EQ(reg.ReadString("ShowExamples"), "0");
    ShowExamples = true;
}

TEST_F(StartUp, TheWelcomeListsShortenAPathOnlyWhereTheListIsTooNarrowForIt) {
    installShippedData();
    const QString folder = Dir.filePath("Projekte/2026/Baugrund Nord/Erkundung");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + "/Bohrungen.KVD";
    test::WriteBytes(file, "x");
    writeSetting("MRU\\File00", "Filename", file);
    TFrameForm& f = start();
    QListWidget* list = f.PanelWelcome->FilesPolyList;
    ASSERT_EQ(list->count(), 2);
    // Reads the row anew on each call, since its text changes with the width of the list. The path
    // is everything after the first line break; the line before it holds the project name and
    // date.
    auto shownPath = [list] { return list->item(1)->text().section('\n', 1); };
    const QFontMetrics fm(list->font());
    const int wide = fm.horizontalAdvance(file) + 400;
    // a window as wide as the path needs: the whole path
    f.resize(300 + wide, 800);
    // The window is really shown here, because the list needs its true width for the shortening.
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownPath() == file; })) << shownPath().toStdString();
    // narrowed: shortened to the list's width, the file name kept
    f.resize(300 + wide / 2, 800);
    // Polls, as the row is rewritten while events are handled and not necessarily at once in
    // resize().
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownPath() != file; }));
    EXPECT_TRUE(shownPath().startsWith("/.../")) << shownPath().toStdString();
    EXPECT_TRUE(shownPath().endsWith("/Bohrungen.KVD"));
    EXPECT_LE(fm.horizontalAdvance(shownPath()), list->viewport()->width());
    // Longer than the shortest form, so at least one folder was kept: no more is cut off than the
    // width requires.
    EXPECT_GT(shownPath().size(), QStringLiteral("/.../Bohrungen.KVD").size());
    // wide again: whole again
    f.resize(300 + wide, 800);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownPath() == file; })) << shownPath().toStdString();
}

TEST(WelcomePanel, LongPathsLoseTheirLeadingFoldersFirst) {
    const QFontMetrics fm(QApplication::font());
    const QString path = "/home/anwender/Projekte/2026/Baugrund Nord/Bohrungen.KVD";
    EXPECT_EQ(ShortenPath(path, fm, 10000), path);
    // The width is measured with the same font and leaves two pixels to spare. "Baugrund Nord"
    // still fits, while with "2026" in front the path would be too long.
    const QString shorter =
        ShortenPath(path, fm, fm.horizontalAdvance("/.../Baugrund Nord/Bohrungen.KVD") + 2);
    EXPECT_EQ(shorter, "/.../Baugrund Nord/Bohrungen.KVD");
    // Nothing fits into 5 pixels. The file name is kept even so, and the result is wider than
    // asked for.
    EXPECT_EQ(ShortenPath(path, fm, 5), "/.../Bohrungen.KVD");
}

TEST_F(StartUp, ThePaintBoxDrawsTheSheetAndTheViewOnlyWithAProject) {
    installShippedData();
    auto project = std::make_unique<TTestProject>();
    // Copied before the project is moved away, so the count can be read at 0 before the opening
    // and again after it.
    std::shared_ptr<int> draws = project->Draws;
    SetProjectFactory({[&](const QString&) { return std::move(project); }, nullptr});
    TFrameForm& f = start();
    // the window's paint handler on a paint box of a fixed size
    TTVPaintBoxD2D box;
    box.OnPaint = [&f](TTVPaintBoxD2D* Sender) { f.PaintBoxD2Paint(Sender); };
    box.resize(900, 1200);
    const QColor face = f.palette().color(QPalette::Button);
    QImage empty = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The whole picture has the colour of the window's face, so without a project neither page nor
    // shadow is drawn.
    EXPECT_EQ(test::CountColor(empty, face.rgb(), empty.rect()), empty.width() * empty.height());
    EXPECT_EQ(*draws, 0);

    const QString file = Dir.filePath("P.KVD");
    test::WriteBytes(file, "x");
    ASSERT_TRUE(f.Open(file));
    QImage img = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
    test::SavePicture(img, "app_paint_box");
    // Checked only for more than 0, because the number of paint calls is not fixed.
    EXPECT_GT(*draws, 0);
    // A4 is 793.7 x 1122.5 DIP; the page starts at (2, 2)
    EXPECT_EQ(img.pixel(400, 600), qRgb(255, 255, 255));
    // The page ends at 2 + 793.7 = 795.7, so x = 810 lies to its right. Below, it ends at 2 +
    // 1122.5 = 1124.5, so y = 1140 lies under it.
    EXPECT_EQ(img.pixel(810, 600), qRgb(128, 128, 128));  // the shadow right of the page
    EXPECT_EQ(img.pixel(400, 1140), qRgb(128, 128, 128)); // and below it
    // The shadow is set off to the right and does not begin at the page's left edge, so x = 5
    // under the page still has the window's colour.
    EXPECT_EQ(img.pixel(5, 1140), face.rgb());            // none left of it
    EXPECT_EQ(img.pixel(150, 150), qRgb(255, 0, 0));      // the project's view
    EXPECT_EQ(img.pixel(0, 600), face.rgb());
    EXPECT_EQ(img.pixel(2, 600), qRgb(0, 0, 0)); // the page's outline
}

// The numbers 8, 9 and -1 give back the window colour of the palette passed in, so a number
// without a scheme of its own changes nothing there.
TEST(ColorScheme, EachNumberGivesItsSchemeAndGreySilverIsTheDesktopsOwn) {
    QPalette base;
    // An odd colour that no scheme uses, so a match shows that it came from this palette.
    base.setColor(QPalette::Window, QColor(1, 2, 3));
    base.setColor(QPalette::Highlight, QColor(10, 20, 30));
    struct Case {
        int Schema;
        QColor Window;
        bool DarkScheme;
    } cases[] = {{0, QColor(0xD5, 0xE1, 0xF2), false}, {3, QColor(0xD4, 0xD0, 0xC8), false},
                 {5, QColor(0x3C, 0x3F, 0x41), true},  {8, QColor(1, 2, 3), false},
                 {9, QColor(1, 2, 3), false},          {-1, QColor(1, 2, 3), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Schema);
        const QPalette p = ColorSchemePalette(c.Schema, base);
        EXPECT_EQ(p.color(QPalette::Window), c.Window);
        // The highlight colour comes from the base palette in all rows, also where the scheme sets
        // its own window colour.
        EXPECT_EQ(p.color(QPalette::Highlight), QColor(10, 20, 30));
        // A dark scheme needs light text. For 8, 9 and -1 the text colour is that of the
        // application's default palette, so these rows expect that palette to have dark text.
        EXPECT_EQ(p.color(QPalette::WindowText).lightness() > 128, c.DarkScheme);
    }
}
