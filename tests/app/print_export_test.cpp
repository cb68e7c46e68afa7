// Printing and exporting from the window: every view of the example project to PDF through the PDF
// button, and the picture export: the name typed is kept when it names a format of the dialog, the
// format follows it; the section view has no CAD drawing and says so; the export dialogs offer only
// what is written.
#include "app/commands/export_commands.h"
#include "app/frame_form.h"
#include "app/project_link.h"
#include "core/borehole/borehole.h"
#include "core/borehole/well_sketch.h"
#include "core/foundation/page_setup.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/project/project.h"
#include "core/project/print_ui.h"
#include "core/project/project_in_use.h"
#include "core/project/drawing_sheet.h"
#include "core/project/sheet_notes.h"
#include "core/project/files_changed_notifier.h"
#include "core/settings/settings_variables.h"
#include "gui/inspector/inspector_widget.h"
#include "gui/project/print_windows.h"
#include "platform/printing/printer.h"
#include "platform/ui/inspector.h"
#include "platform/ui/message_service.h"
#include "support/dxf_check.h"
#include "support/pdf_pages.h"
#include "support/test_support.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace kv;
using namespace kv::app;

namespace {

// Keeps every message text instead of opening a box, so no message stops a run and a test can
// check what was said, or that nothing was said.
class TRecorded : public IMessageService {
public:
    // The answer is mrCancel whatever kind and buttons are passed, so a question put during a test
    // is recorded and then declined.
    TMsgAnswer Show(TMsgKind, const QString& Text, TMsgButtons) override {
        Texts << Text;
        return mrCancel;
    }
    QStringList Texts;
};

// Counts page objects by pattern in the raw bytes. The [^s] keeps the page tree's own "/Type
// /Pages" out of the count, and Latin-1 turns each byte into one character, so binary content
// cannot upset the search. It relies on page objects being written uncompressed. A file that
// cannot be opened gives -1, which fails a check for at least one page.
int pdfPages(const QString& File) {
    QFile f(File);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    return int(QString::fromLatin1(f.readAll()).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

/// The window's own print windows with the print-project dialog answered, and something arriving at
/// every progress step, posted as a click or another program would send it.
class TPrintWindowsWithArrivals : public gui::TPrintWindows {
public:
    using gui::TPrintWindows::TPrintWindows;
    // Accepts the tiles without opening the preview, which would otherwise wait for a click.
    bool TilePreview(const TTilePreviewData&) override { return true; }
    // Ticks every borehole, with both its log and its well sketch. Checked takes its length from
    // the boreholes handed in, so the print has two pages per borehole, the number the test
    // expects.
    bool PrintProjectDialog(TPrintProjectData& Data) override {
        Data.PrintProfil = true;
        Data.PrintAusbau = true;
        Data.PDF = true;
        Data.Checked.assign(size_t(Data.Boreholes.size()), true);
        return true;
    }
    // Looks at the progress form if there is one, else at the abort window. Steps counts only
    // calls made while that window is visible.
    void ProcessMessages() override {
        QWidget* window = ProgressForm() ? static_cast<QWidget*>(ProgressForm()) : AbortPrintingWnd();
        if (window && window->isVisible()) {
            ++Steps;
            // Once true it stays true: one step at which the print's window was the active modal
            // one is enough.
            TakesInput = TakesInput || QApplication::activeModalWidget() == window;
        }
        // Queued, not called here, so the arrival comes out of event processing as a real click
        // would. It is posted before the base method runs, so that the base method can already
        // deliver it.
        if (Arrive) QMetaObject::invokeMethod(qApp, Arrive, Qt::QueuedConnection);
        gui::TPrintWindows::ProcessMessages();
    }
    // Empty means nothing is posted; the test fills it before the print and empties it afterwards.
    std::function<void()> Arrive;
    int Steps = 0;
    bool TakesInput = false;
};

// Opens the example project in a real, visible main window on a temporary workplace. The tests
// drive it through its actions and read Msgs to see what the user would have been told.
class PrintExport : public ::testing::Test {
protected:
    void SetUp() override {
        auto m = std::make_unique<TRecorded>();
        // The pointer is taken before the move, because m is empty afterwards. Work gets the
        // service, so Msgs only watches it and must not be deleted here.
        Msgs = m.get();
        ASSERT_TRUE(Work.Install(Dir, std::move(m)));
        PrintPDF = true; // the PDF button is shown
        // The library is a global pointer: the old one is remembered for TearDown, while Lib owns
        // the one the tests use.
        FOldLibrary = SymbolLibrary;
        Lib = TSymbolList::CreateFromStream(QStringLiteral(KV_DATA_DIR "/KV7Symbole.SYB"));
        SymbolLibrary = Lib.get();
        TFrameFormOptions o;
        o.FilesChanged = std::make_unique<TLocalFilesChangedNotifier>();
        o.ChooseSymbolFile = [](const QString&) { return QString(); };
        Form = std::make_unique<TFrameForm>(std::move(o));
        ASSERT_TRUE(Form->Open(QStringLiteral(KV_DATA_DIR "/examples/Beispielprojekt.KVD")));
        Form->show();
        QApplication::processEvents();
    }
    // The order matters. The window goes first, while the symbol library it was opened with is
    // still in place; then the global pointer is put back, before Lib is destroyed with the
    // fixture and would leave it dangling.
    void TearDown() override {
        Form.reset();
        SetProjectFactory({});
        SymbolLibrary = FOldLibrary;
        Work.Restore();
    }

    QTemporaryDir Dir;
    TRecorded* Msgs = nullptr;
    std::unique_ptr<TFrameForm> Form;
    std::unique_ptr<TSymbolList> Lib;
    kv::test::TTestWorkplace Work;
    TSymbolList* FOldLibrary = nullptr;
};

TEST_F(PrintExport, EveryViewPrintsToPdfFromTheToolBar) {
    ASSERT_TRUE(Form->ActionFilePDF->isVisible());
    ASSERT_TRUE(Form->ActionFilePDF->isEnabled());
    QStringList files;
    // the PDF printer asks for its file as a PDF generator does; the window's dialog is answered here
    Printer().OnAskPdfFileName = [&](const QString& Title) {
        // The size is read before the new name is added, so the files are view0.pdf, view1.pdf and
        // so on.
        files << Dir.filePath(QStringLiteral("view%1.pdf").arg(files.size()));
        EXPECT_TRUE(Title.startsWith("Koral Vist")) << Title.toStdString();
        return files.last();
    };
    // The view mode also serves as index into ViewActions and as file counter; vmTable ends the
    // loop and is not printed.
    for (int v = vmProfil; v < vmTable; ++v) {
        SCOPED_TRACE(v);
        Form->ViewActions[v]->trigger();
        QApplication::processEvents();
        ASSERT_EQ(Form->ViewMode(), TViewMode(v));
        Form->ActionFilePDF->trigger();
        // Each view must ask for its file exactly once: after the first view (v = 0) there is one
        // name, after the second two. A view that asked twice or not at all stops the test here.
        ASSERT_EQ(files.size(), v + 1);
        EXPECT_GE(pdfPages(files.last()), 1);
        // If the variable names a folder, the files are kept there for looking at. QFile::copy
        // does not overwrite, so a picture left from an earlier run stays as it was.
        if (qEnvironmentVariableIsSet("KV_SAVE_PICTURES"))
            QFile::copy(files.last(), QDir(qEnvironmentVariable("KV_SAVE_PICTURES")).filePath(QStringLiteral("window-print-%1.pdf").arg(v)));
    }
    EXPECT_TRUE(Msgs->Texts.isEmpty()) << Msgs->Texts.join('|').toStdString();
    EXPECT_FALSE(Printer().Printing());
}

TEST_F(PrintExport, TheProjectPrintsToAPdfTitledAfterTheProjectAndNamesTheFile) {
    auto ui = std::make_unique<THeadlessPrintUI>();
    THeadlessPrintUI* shown = ui.get();
    std::unique_ptr<IPrintUI> old = SetPrintUI(std::move(ui));
    // The dialog's answer is laid down beforehand: logs and well sketches of the first two
    // boreholes, into a PDF file.
    shown->ProjectAnswer = std::make_unique<TPrintProjectData>();
    shown->ProjectAnswer->PrintProfil = true;
    shown->ProjectAnswer->PrintAusbau = true;
    shown->ProjectAnswer->PDF = true;
    shown->ProjectAnswer->Checked = {true, true};
    // the logs in portrait, the well sketches in landscape
    TProject& doc = *Form->Project()->Document();
    ASSERT_GE(doc.Count(), 2);
    for (int i = 0; i < 2; ++i) {
        doc.Profil(i)->PageSetup()->SetOrientation(poPortrait);
        doc.Profil(i)->Ausbau()->PageSetup()->SetOrientation(poLandscape);
    }
    QStringList offered;
    const QString file = Dir.filePath(QStringLiteral("Projekt.pdf"));
    // Each question adds its title, so a print that asked again for every page would leave four
    // entries instead of one.
    Printer().OnAskPdfFileName = [&](const QString& Title) {
        offered << Title;
        return file;
    };
    ASSERT_TRUE(Form->ActionFilePrintProject->isVisible());
    Form->ActionFilePrintProject->trigger();
    SetPrintUI(std::move(old));
    // one question, one file with every page in its own orientation
    ASSERT_EQ(offered.size(), 1) << offered.join('|').toStdString();
    EXPECT_EQ(offered.first(), QStringLiteral("Koral Vist ") + Form->Project()->ProjectName());
    // The pages come borehole by borehole, the log (P) before its sketch (L). Printing both logs
    // first would give PPLL, and one orientation for the whole file PPPP or LLLL.
    EXPECT_EQ(test::PdfOrientations(file), "PLPL");
    // the progress window names the file, not a printer
    EXPECT_TRUE(shown->Labels.contains(QStringLiteral("PrinterLabel=Ausgabe in die PDF-Datei \"%1\"")
                                           .arg(QDir::toNativeSeparators(file))))
        << shown->Labels.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(shown->Labels.contains(QStringLiteral("PrinterLabel=Ausdruck an Standarddrucker")));
    EXPECT_FALSE(Printer().Printing());
}

TEST_F(PrintExport, NothingClosesOrReplacesTheProjectWhileItPrints) {
    const QString other = Dir.filePath(QStringLiteral("Andere.KVD"));
    // A real second project, so that opening it during the print would succeed if nothing held it
    // back.
    ASSERT_TRUE(QFile::copy(QStringLiteral(KV_DATA_DIR "/examples/Beispielprojekt.KVD"), other));
    // The first two go through menu actions, which do nothing while disabled. The others call the
    // window's own methods, so disabling the actions is not enough to pass: the methods have to
    // refuse as well.
    const std::pair<const char*, std::function<void()>> arrivals[] = {
        {"Datei > Schließen", [this] { Form->Close1->trigger(); }},
        {"Datei > Neu", [this] { Form->ActionFileNew->trigger(); }},
        {"another project opened", [this, other] { Form->Open(other); }},
        {"the window closed", [this] { Form->close(); }},
        {"the first borehole deleted", [this] { Form->DeleteProfil(0); }},
    };
    // the whole project, and one A3 sheet in tiles on A4
    struct TPrintKind {
        const char* Name;
        QAction* Command;
        // True where the sheet is set larger than the paper, so that the print goes through the
        // tile preview.
        bool Tiles;
    };
    const TPrintKind kinds[] = {{"Projekt drucken", Form->ActionFilePrintProject, false},
                                {"PDF-Datei erstellen", Form->ActionFilePDF, true}};
    for (const TPrintKind& kind : kinds) {
        for (const auto& [what, arrive] : arrivals) {
            SCOPED_TRACE(std::string(kind.Name) + ": " + what);
            // Remembered to be compared after the print: the window must still hold this very
            // object, not merely some project.
            const IOpenProject* project = Form->Project();
            ASSERT_NE(project, nullptr);
            TProject& doc = *project->Document();
            const int boreholes = doc.Count();
            // The PDF command prints the view shown, and all rounds share one window, so view,
            // sheet and paper are set anew in each round.
            Form->SetViewMode(vmProfil);
            TPageSetup* setup = doc.Activ()->PageSetup();
            setup->SetOrientation(poPortrait);
            setup->SetSizeX(kind.Tiles ? 297 : 210);
            setup->SetSizeY(kind.Tiles ? 420 : 297);
            // Holds the PDF printer to the A4 paper set next; the A3 sheet then has to be cut into
            // tiles instead of getting a page of its own size.
            Printer().PdfPaperFixed = kind.Tiles;
            Printer().SetPaperSize(QSizeF(210, 297));
            auto windows = std::make_unique<TPrintWindowsWithArrivals>(Form.get());
            TPrintWindowsWithArrivals* shown = windows.get();
            shown->Arrive = arrive;
            std::unique_ptr<IPrintUI> old = SetPrintUI(std::move(windows));
            const QString file = Dir.filePath(QStringLiteral("Druck.pdf"));
            // Removes the file of the round before, whose pages would otherwise be counted if this
            // print wrote nothing.
            QFile::remove(file);
            Printer().OnAskPdfFileName = [&](const QString&) { return file; };
            kind.Command->trigger();
            // the print's window took the input; what arrived meanwhile found the commands held
            EXPECT_GE(shown->Steps, 2);
            EXPECT_TRUE(shown->TakesInput);
            // Stops further arrivals before the usual print windows return. The counters are read
            // above because shown must not be used once its windows have been replaced.
            shown->Arrive = {};
            SetPrintUI(std::move(old));
            Printer().PdfPaperFixed = false;
            EXPECT_EQ(Form->Project(), project);
            EXPECT_EQ(doc.Count(), boreholes);
            // Tiles: 297 / 210 and 420 / 297 both lie between 1 and 2, so two across and two down
            // make 4 pages. The project: one log and one sketch per borehole.
            EXPECT_EQ(test::PdfPageSizes(file).size(), kind.Tiles ? 4 : 2 * boreholes);
            // The hold on the project must be gone once the print ends, or the commands checked
            // below would stay blocked.
            EXPECT_FALSE(TProjectInUse::Any());
            // afterwards every command is there again
            EXPECT_TRUE(Form->Close1->isEnabled());
            EXPECT_TRUE(Form->ActionFileNew->isEnabled());
            EXPECT_TRUE(kind.Command->isEnabled());
            EXPECT_TRUE(Form->isVisible());
            // One window serves all rounds, so after a failure the next ones would start from a
            // project that may be closed, replaced or changed.
            if (HasFailure()) return;
        }
    }
}

/// Runs Steps on the modal window of type T once it is the one open (polled: it opens inside the command).
template <class T> void whenPrintWindow(std::function<void(T&)> Steps) {
    // The timer belongs to the application and not to the caller: it has to fire in the event loop
    // of the modal window, while the caller is still blocked in the command that opened it.
    auto* timer = new QTimer(qApp);
    // 500 tries at 20 ms give the window about ten seconds. The count is shared through a pointer
    // because the lambda's own copies are constant.
    auto left = std::make_shared<int>(500);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, Steps, left] {
        auto* w = qobject_cast<T*>(QApplication::activeModalWidget());
        // Waits while tries remain. The last try falls through with w null and reports the
        // failure, so a window that never opens does not leave the timer running.
        if (!w && --*left > 0) return;
        // Stopped before Steps runs: Steps may open another modal window, in whose event loop this
        // timer would fire again and repeat them.
        timer->stop();
        timer->deleteLater();
        if (w)
            Steps(*w);
        else
            ADD_FAILURE() << "no " << T::staticMetaObject.className() << " opened";
    });
    timer->start(20);
}

TEST_F(PrintExport, ASheetLargerThanThePaperChosenPrintsInTilesOfThatPaperAndTheWindowKeepsTheKeys) {
    // the drawing sheet on A1, printed on A3 chosen in the print dialog, into a PDF file
    Form->ViewActions[vmDrawing]->trigger();
    TProject& doc = *Form->Project()->Document();
    ASSERT_NE(doc.Drawing(), nullptr);
    TPageSetup* setup = doc.Drawing()->PageSetup();
    ASSERT_TRUE(setup->SetPaperSize(pdDINA1));
    setup->SetOrientation(poPortrait);
    // Tenths of a millimetre: 200 is the 20 mm overlap reckoned with below.
    PrintOverlap = 200;
    TilePreview = true;
    const QString file = Dir.filePath(QStringLiteral("Blatt.pdf"));
    // The steps run inside lambdas, where a failed ASSERT leaves only the lambda. These flags show
    // the test itself that both windows were really worked through.
    bool chosen = false, previewed = false;
    // Set up before the print is triggered, because the trigger does not return until the dialogs
    // have been answered.
    whenPrintWindow<QPrintDialog>([&](QPrintDialog& Dlg) {
        // "Eigenschaften": the paper A3
        QPushButton* properties = Dlg.findChild<QPushButton*>(QStringLiteral("properties"));
        ASSERT_NE(properties, nullptr);
        // Again set up before the click that opens the window. Any QDialog matches, the print
        // dialog itself included, hence the check that this is another one.
        whenPrintWindow<QDialog>([&](QDialog& Props) {
            ASSERT_NE(&Props, static_cast<QDialog*>(&Dlg)) << "the paper's dialog did not open";
            QComboBox* sizes = Props.findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
            ASSERT_NE(sizes, nullptr);
            const int a3 = sizes->findText(QStringLiteral("A3"), Qt::MatchStartsWith);
            ASSERT_GE(a3, 0);
            sizes->setFocus();
            // Arrow keys move one entry at a time and emit activated as a user's choice does,
            // which setCurrentIndex would not.
            while (sizes->currentIndex() != a3)
                QTest::keyClick(sizes, sizes->currentIndex() < a3 ? Qt::Key_Down : Qt::Key_Up);
            chosen = true;
            Props.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        QTest::mouseClick(properties, Qt::LeftButton);
        auto* name = Dlg.findChild<QLineEdit*>(QStringLiteral("filename"));
        ASSERT_NE(name, nullptr);
        name->selectAll();
        QTest::keyClicks(name, file);
        // Set up before Return closes the print dialog. The preview comes later in the same
        // command, when this lambda may have ended, so its steps may refer to the test's variables
        // but not to this lambda's own.
        whenPrintWindow<gui::TTilePrintPreview>([&](gui::TTilePrintPreview& Preview) {
            previewed = true;
            QTest::mouseClick(Preview.OKBtn, Qt::LeftButton);
        });
        QTest::keyClick(&Dlg, Qt::Key_Return);
    });
    Form->activateWindow();
    // Activation is asynchronous. Without waiting for it here, the check at the end that the
    // window is active again would prove nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == Form.get(); }));
    Form->ActionFilePrint->trigger();
    EXPECT_TRUE(chosen);
    EXPECT_TRUE(previewed);
    // what is printed of 594 x 841 mm (up to the right and bottom margins, less the print margins) on
    // 297 x 420 mm overlapping by 20 mm: two by two tiles
    const QList<QSizeF> pages = test::PdfPageSizes(file);
    // Two overlapping tiles reach 297 + 277 = 574 mm across and 420 + 400 = 820 mm down, less than
    // the full 594 x 841 mm. Four pages are therefore right only because the margins are left out;
    // counting the whole sheet would take three by three.
    EXPECT_EQ(pages.size(), 4);
    for (const QSizeF& page : pages) {
        // PDF sizes are in points, 72 to the inch: 297 mm are about 841.9 and 420 mm about 1190.6,
        // compared to within one point.
        EXPECT_NEAR(page.width(), 297 / 25.4 * 72, 1);
        EXPECT_NEAR(page.height(), 420 / 25.4 * 72, 1);
    }
    // the window has the keys again
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == Form.get(); }));
    EXPECT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_TRUE(Msgs->Texts.isEmpty()) << Msgs->Texts.join('|').toStdString();
}

TEST_F(PrintExport, AWellSketchNamedAfterItsBoreholeFollowsItsRenaming) {
    Form->NewProject();
    TProject& doc = *Form->Project()->Document();
    TProfil* b = doc.Activ();
    ASSERT_NE(b, nullptr);
    TAbstractProfil* well = b->Ausbau();
    ASSERT_EQ(well->Name(), "Neue Bohrung");
    // types a name into the inspector's "Bezeichnung" of the view's object
    auto typeName = [&](TViewMode View, const QString& Name) {
        Form->SetViewMode(View);
        Form->ActionActiveProperties->trigger();
        // The name stands in the second row for the borehole and in the first for the well sketch.
        // The caption is checked next, so a changed row order fails there instead of typing into
        // another property.
        TInspectorItem* item = Form->PropBar->Panel(0)->Item(View == vmProfil ? 1 : 0);
        ASSERT_EQ(item->Caption, "Bezeichnung");
        auto* edit = qobject_cast<QLineEdit*>(Form->IBProp->Editor(item));
        ASSERT_NE(edit, nullptr);
        // Selects the old name so that typing replaces it; Return then commits the new one.
        edit->selectAll();
        QTest::keyClicks(edit, Name);
        QTest::keyClick(edit, Qt::Key_Return);
        QApplication::processEvents();
    };
    typeName(vmProfil, QStringLiteral("BK 2"));
    EXPECT_EQ(b->Name(), "BK 2");
    EXPECT_EQ(well->Name(), "BK 2");
    // A second renaming, because the sketch now bears a name taken from the borehole and no longer
    // its first one; it has to go on following.
    typeName(vmProfil, QStringLiteral("BK 3"));
    EXPECT_EQ(well->Name(), "BK 3");

    // the printed well sketch carries the borehole's name
    const QString file = Dir.filePath(QStringLiteral("Ausbau.pdf"));
    Printer().OnAskPdfFileName = [&](const QString&) { return file; };
    Form->SetViewMode(vmAusbau);
    Form->ActionFilePDF->trigger();
    const QString text = test::PdfPageText(file, 1);
    EXPECT_TRUE(text.contains("BK 3")) << text.toStdString();
    EXPECT_FALSE(text.contains("Neue Bohrung")) << text.toStdString();

    // a name the user gave the sketch itself stays
    typeName(vmAusbau, QStringLiteral("Messstelle 3"));
    EXPECT_EQ(well->Name(), "Messstelle 3");
    // Once the sketch has a name of its own, renaming the borehole must leave it alone.
    typeName(vmProfil, QStringLiteral("BK 4"));
    EXPECT_EQ(b->Name(), "BK 4");
    EXPECT_EQ(well->Name(), "Messstelle 3");
}

TEST_F(PrintExport, GraphicExportWritesTheDrawingOrSaysWhyNot) {
    TExportCommands* c = Form->ExportCommands();
    ASSERT_NE(c, nullptr);
    QString answer;
    // Stands in for the file dialog. It reads answer at the time of the call, so each step sets
    // answer before it triggers the export.
    c->AskSaveFile = [&](const QString&, const QString&, const QString&, int& Filter) {
        Filter = 5; // AutoCAD Zeichnung (*.dxf)
        return answer;
    };
    Form->ViewActions[vmProfil]->trigger();
    answer = Dir.filePath("bohrung");
    Form->mnuProfilBoreholeExportGraphic->trigger();
    // The name was typed without an extension, so the chosen type supplies it.
    ASSERT_TRUE(QFileInfo::exists(Dir.filePath("bohrung.dxf")));
    EXPECT_FALSE(test::EntitiesOfType(test::ReadDxfWithEzdxf(Dir.filePath("bohrung.dxf")), "HATCH").isEmpty());

    Form->ViewActions[vmSchnitt]->trigger();
    answer = Dir.filePath("schnitt.dxf");
    Form->mnuProfilBoreholeExportGraphic->trigger();
    EXPECT_FALSE(QFileInfo::exists(Dir.filePath("schnitt.dxf")));
    ASSERT_FALSE(Msgs->Texts.isEmpty());
    EXPECT_TRUE(Msgs->Texts.last().contains("DXF/DWG-Export für Einzelprofile"));

    // what the view's sheet does not hold is said as the print says it, for a picture and for a drawing:
    // the well sketch beside the log on A4 portrait
    Form->ViewActions[vmProfil]->trigger();
    TProject* project = Form->Project()->Document();
    TProfil* b = project->Activ();
    ASSERT_NE(b, nullptr);
    auto* sketch = dynamic_cast<TAusbau*>(b->Ausbau());
    ASSERT_NE(sketch, nullptr);
    b->PageSetup()->SetPaperSize(pdDINA4);
    b->PageSetup()->SetOrientation(poPortrait);
    sketch->SetVisible(true);
    // (the sketch past the sheet, and its captions cut where the sheet ends), said in one message
    const QStringList notes = SheetNotes(*project);
    ASSERT_FALSE(notes.isEmpty());
    EXPECT_TRUE(notes[0].startsWith(QStringLiteral("Der Ausbau der Bohrung"))) << notes[0].toStdString();
    for (const char* name : {"notiz.dxf", "notiz.png"}) {
        SCOPED_TRACE(name);
        Msgs->Texts.clear();
        answer = Dir.filePath(QString::fromLatin1(name));
        Form->mnuProfilBoreholeExportGraphic->trigger();
        EXPECT_TRUE(QFileInfo::exists(answer));
        // The whole list is compared: one message with all notes, one to a line, and nothing
        // besides.
        EXPECT_EQ(Msgs->Texts, QStringList{notes.join(QChar('\n'))});
    }
}

TEST_F(PrintExport, GraphicExportKeepsTheNameTyped) {
    TExportCommands* c = Form->ExportCommands();
    ASSERT_NE(c, nullptr);
    QString answer;
    int chosen = 0;
    c->AskSaveFile = [&](const QString&, const QString&, const QString&, int& Filter) {
        if (chosen) Filter = chosen; // else the type used last
        return answer;
    };
    // the picture dialog's entries: 1 JPEG, 2 BMP, 3 EMF, 4 WMF (at first), 5 DXF, 6 PNG; the legend's: 1 DXF
    const struct {
        TViewMode view;
        const char* typed;
        // 0 keeps the type the dialog came with. The rows build on one another: "BK1" still
        // becomes WMF although a PNG was written just before, and "BK2" becomes JPEG because type
        // 1 was chosen in the row above, although that row wrote a BMP. What is remembered is the
        // type chosen, not the format written.
        int filter;
        // An extension the dialog knows stays as typed, capitals included; an unknown one such as
        // .txt counts as part of the name and gets the chosen type's extension after it.
        const char* written;
        // Where the bytes contain zeros the length is given too, since a plain string would end at
        // the first zero.
        QByteArray start; // of the file written
    } cases[] = {
        {vmProfil, "BK1.png", 0, "BK1.png", "\x89PNG"},
        {vmProfil, "BK1", 0, "BK1.wmf", QByteArray("\xd7\xcd\xc6\x9a", 4)},
        {vmProfil, "BK1.PNG", 6, "BK1.PNG", "\x89PNG"},
        {vmProfil, "BK1.Jpg", 6, "BK1.Jpg", "\xff\xd8\xff"},
        {vmProfil, "BK1.jpg.bmp", 1, "BK1.jpg.bmp", "BM"},
        {vmProfil, "BK2", 0, "BK2.jpg", "\xff\xd8\xff"}, // the type used last
        {vmProfil, "BK1.txt", 3, "BK1.txt.emf", QByteArray("\x01\x00\x00\x00", 4)},
        {vmProfil, "BK 1.Dxf", 1, "BK 1.Dxf", "  0\nSECTION"},
        {vmLegende, "Legende.DXF", 1, "Legende.DXF", "  0\nSECTION"},
        {vmLegende, "Legende", 1, "Legende.dxf", "  0\nSECTION"},
    };
    int n = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.typed);
        // A folder for each row, because names repeat. It also lets the listing below show that
        // exactly one file was written, in exactly the expected spelling.
        const QDir folder(Dir.filePath(QString::number(++n)));
        ASSERT_TRUE(folder.mkpath("."));
        Form->ViewActions[k.view]->trigger();
        answer = folder.filePath(QString::fromUtf8(k.typed));
        chosen = k.filter;
        Form->mnuProfilBoreholeExportGraphic->trigger();
        EXPECT_EQ(folder.entryList(QDir::Files), QStringList{QString::fromUtf8(k.written)});
        QFile f(folder.filePath(QString::fromUtf8(k.written)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.read(64).startsWith(k.start));
        if (QFileInfo(f.fileName()).suffix().compare("dxf", Qt::CaseInsensitive) == 0)
            test::ExpectValidDxf(f.fileName());
    }
    EXPECT_TRUE(Msgs->Texts.isEmpty()) << Msgs->Texts.join('|').toStdString();
}

TEST_F(PrintExport, ExportDialogsStartInTheProjectsFolderWithTheBoreholesNameAndTheTypeUsedLast) {
    TExportCommands* c = Form->ExportCommands();
    ASSERT_NE(c, nullptr);
    QString start;
    int given = 0, chosen = 0, n = 0;
    c->AskSaveFile = [&](const QString&, const QString& Start, const QString&, int& Filter) {
        start = Start;
        // The type offered is noted before the choice overwrites it; both pass through the same
        // parameter.
        given = Filter;
        if (chosen) Filter = chosen;
        // The answer lies in the temporary folder and not where the dialog starts, so nothing is
        // written beside the example project. It has no extension, so the type alone decides the
        // format.
        return Dir.filePath(QStringLiteral("bild%1").arg(++n));
    };
    const QString folder = QFileInfo(Form->Filename()).absolutePath();
    const QString name = Form->Project()->Document()->Activ()->Name();
    Form->ViewActions[vmProfil]->trigger();
    const struct {
        TViewMode View;
        int Choose;
        // The type the dialog must open with. The first row is offered 4 and chooses 6, the second
        // is offered 6; the legend then has its own 1, and the fourth row is offered 6 again.
        int Given;
        const char* Extension;
    } cases[] = {
        {vmProfil, 6, 4, ".wmf"}, // at first WMF; PNG chosen
        {vmProfil, 0, 6, ".png"}, // then PNG
        {vmLegende, 0, 1, ".dxf"},
        {vmProfil, 2, 6, ".png"}, // the legend's dialog changes nothing of it; BMP chosen
        {vmProfil, 0, 2, ".bmp"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.Extension);
        Form->ViewActions[k.View]->trigger();
        chosen = k.Choose;
        Form->mnuProfilBoreholeExportGraphic->trigger();
        // The suggested name carries the extension of the type offered, not of the one then
        // chosen: the first row expects .wmf although PNG is picked.
        EXPECT_EQ(start, QDir(folder).filePath(name + QString::fromLatin1(k.Extension)));
        EXPECT_EQ(given, k.Given);
    }
    EXPECT_TRUE(Msgs->Texts.isEmpty()) << Msgs->Texts.join('|').toStdString();
}

TEST_F(PrintExport, ExportDialogsOfferOnlyWhatIsWritten) {
    TExportCommands* c = Form->ExportCommands();
    ASSERT_NE(c, nullptr);
    QStringList offered;
    int entry = 0;
    QString answer;
    c->AskSaveFile = [&](const QString&, const QString&, const QString& Filter, int& Index) {
        offered = Filter.split(QStringLiteral(";;"));
        Index = entry;
        return answer;
    };
    // every entry of the picture dialog ends in a file of its kind, none in a message
    Form->ViewActions[vmProfil]->trigger();
    entry = 1;
    answer = Dir.filePath("bild0");
    // This first export serves to fill offered, whose size sets the bounds of the loop below.
    Form->mnuProfilBoreholeExportGraphic->trigger();
    ASSERT_EQ(offered.size(), 6) << offered.join('|').toStdString();
    for (entry = 1; entry <= offered.size(); ++entry) {
        // Cuts the extension out of the entry: "AutoCAD Zeichnung (*.dxf)" gives "dxf)" after the
        // "*." and "dxf" without the bracket. This works for entries with a single pattern.
        const QString ext = offered[entry - 1].section(QStringLiteral("*."), 1).chopped(1);
        SCOPED_TRACE(ext.toStdString());
        EXPECT_NE(ext.toUpper(), "DWG");
        answer = Dir.filePath(QStringLiteral("bild%1.dwg").arg(entry)); // not offered: the entry's kind is appended
        Form->mnuProfilBoreholeExportGraphic->trigger();
        // For the DXF entry, the fifth, the file is bild5.dwg.dxf.
        const QFileInfo written(Dir.filePath(QStringLiteral("bild%1.dwg.%2").arg(entry).arg(ext)));
        EXPECT_TRUE(written.exists() && written.size() > 0);
        if (ext.compare("dxf", Qt::CaseInsensitive) == 0) test::ExpectValidDxf(written.filePath());
    }
    EXPECT_TRUE(Msgs->Texts.isEmpty()) << Msgs->Texts.join('|').toStdString();

    // the legend offers DXF alone and writes it
    Form->ViewActions[vmLegende]->trigger();
    entry = 1;
    answer = Dir.filePath("legende.dwg");
    Form->mnuProfilBoreholeExportGraphic->trigger();
    // Compares the complete list, so any further entry in the legend's dialog fails here.
    EXPECT_EQ(offered, QStringList{"AutoCAD Zeichnung (*.dxf)"});
    EXPECT_TRUE(QFileInfo(Dir.filePath("legende.dwg.dxf")).size() > 0);
    test::ExpectValidDxf(Dir.filePath("legende.dwg.dxf"));
    EXPECT_TRUE(Msgs->Texts.isEmpty()) << Msgs->Texts.join('|').toStdString();
}

} // namespace
