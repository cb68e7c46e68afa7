/*
 * Carries the current project view out of the program: to a picture or DXF file, to the printer or
 * a PDF, into a filled Word title sheet, or to the separate symbol editor. The project commands
 * ask FHost for the open project when they run and return quietly when there is none. File dialogs
 * and program starts go through std::function members which the constructor fills with Qt versions
 * and which a caller may replace afterwards. InstallPrintWindows registers callbacks outside the
 * object, so the destructor has to take them back. Exceptions from writing a file are turned into
 * an error message in ExportGraphic and TitleSheet.
 */
#include "app/commands/export_commands.h"

#include "app/commands/file_commands.h"
#include "app/title_sheet.h"
#include "core/borehole/borehole.h"
#include "core/foundation/kvd_types.h"
#include "core/project/project.h"
#include "core/project/project_export.h"
#include "core/project/project_in_use.h"
#include "core/project/sheet_notes.h"
#include "core/settings/init_info.h"
#include "core/settings/settings_variables.h"
#include "gui/project/print_windows.h"
#include "platform/printing/printer.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/reason_text.h"
#include "platform/ui/message_service.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>

namespace kv::app {

namespace {

/// The hourglass for the time of one command, also when it fails.
struct TWaitCursor {
    // Qt keeps override cursors on a stack, so this push must be matched by exactly one pop, which
    // the destructor does on a return as well as on an exception.
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

namespace {

/// The picture dialog's entries: their text and the number of the picture filter they stand for.
/// DWG (filter 6) is left out: no DWG writer exists here, so it could only fail.
struct TPictureFilter {
    // Latin-1 text that must differ from entry to entry: AskSaveFile finds the chosen entry again
    // by comparing this text.
    const char* Text;
    // The number PictureFilterExtension expects, not the position in the table: the sixth entry,
    // PNG, carries 7.
    int Filter;
};
// The order is the order in the dialog, and FPictureFilter stores a position in it. Its starting
// value 4 is the WMF row, so inserting a row further up would change the preselected type.
constexpr TPictureFilter PictureFilters[] = {{"JPEG Image File (*.jpg)", 1},
                                             {"Bitmaps (*.bmp)", 2},
                                             {"Erweiterte Metadateien (*.emf)", 3},
                                             {"Metadateien (*.wmf)", 4},
                                             {"AutoCAD Zeichnung (*.dxf)", 5},
                                             {"Portable Network Graphics (*.png)", 7}};

} // namespace

QString PictureDialogFilter() {
    QStringList filters;
    for (const TPictureFilter& f : PictureFilters)
        filters << QString::fromLatin1(f.Text);
    // Qt's file dialogs separate filters by ";;", and AskSaveFile splits the text at the same mark
    // to number the entries.
    return filters.join(QStringLiteral(";;"));
}

// Turns a dialog position into a filter number: entry 6 reads index 5 and gives 7, entry 7 lies
// past the table and gives 0. ExportGraphic relies on that 0 to end its loop over the entries.
int PictureDialogFilterNumber(int Entry) {
    if (Entry < 1 || Entry > int(std::size(PictureFilters))) return 0;
    return PictureFilters[Entry - 1].Filter;
}

QString LegendDialogFilter() {
    return QStringLiteral("AutoCAD Zeichnung (*.dxf)");
}

// The default hooks capture this and ask FHost anew at each call, which is one reason the class
// must not be copied: a copy's hooks would still point at the first object.
TExportCommands::TExportCommands(TExportHost Host) : FHost(std::move(Host)) {
    AskSaveFile = [this](const QString& Caption, const QString& Start, const QString& Filter, int& FilterIndex) {
        const QStringList filters = Filter.split(QStringLiteral(";;"));
        // value() gives an empty string for a position outside the list, so a bad FilterIndex only
        // means that no filter is preselected.
        QString selected = filters.value(FilterIndex - 1);
        const QString file = QFileDialog::getSaveFileName(FHost.Window ? FHost.Window() : nullptr, Caption,
                                                          Start, Filter, &selected);
        // indexOf gives -1 for a text that is not in the list, which makes FilterIndex 0, the
        // number for no entry.
        FilterIndex = int(filters.indexOf(selected)) + 1;
        return file;
    };
    AskTemplate = [this] {
        return QFileDialog::getOpenFileName(FHost.Window ? FHost.Window() : nullptr, QStringLiteral("Kopfblatt"),
                                            DataFolder(),
                                            QStringLiteral("Dokumentenvorlage (*.docx *.dotx *.DOCX *.DOTX)"));
    };
    AskForTemplate = [this] {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Fehler beim Erstellen des Kopfblatts"),
                        QStringLiteral("Die Vorlage für das Kopfblatt wurde nicht gefunden!"), QMessageBox::NoButton,
                        FHost.Window ? FHost.Window() : nullptr);
        box.setInformativeText(
            QStringLiteral("Zum Erstellen des Kopfblattes muss eine Word-Dokumentenvorlage angegeben werden."));
        QPushButton* choose = box.addButton(QStringLiteral("Vorlage angeben"), QMessageBox::AcceptRole);
        box.addButton(QStringLiteral("Vorgang abbrechen"), QMessageBox::RejectRole);
        box.exec();
        // Only the "Vorlage angeben" button counts as consent; leaving the box in another way ends
        // the command.
        return box.clickedButton() == choose;
    };
    StartDetached = [](const QString& Program, const QStringList& Arguments) {
        return QProcess::startDetached(Program, Arguments);
    };
    OpenDocument = [](const QString& File) { return QDesktopServices::openUrl(QUrl::fromLocalFile(File)); };
    ProgramFolder = QCoreApplication::applicationDirPath();
    TitleSheetFolder = QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                           .filePath(QStringLiteral("Koral Vist"));
}

// The PDF callback holds this, so it must be gone before the object is. Without the flag an
// instance that installed nothing would clear windows set up by someone else.
TExportCommands::~TExportCommands() {
    if (FPrintWindows) {
        SetPrintUI(nullptr);
        Printer().OnAskPdfFileName = {};
    }
}

// MainForm is kept as a plain pointer in the callback and must live as long as the callback is
// installed.
void TExportCommands::InstallPrintWindows(QWidget* MainForm) {
    SetPrintUI(std::make_unique<gui::TPrintWindows>(MainForm));
    Printer().OnAskPdfFileName = [this, MainForm](const QString& Title) {
        return QFileDialog::getSaveFileName(MainForm, QStringLiteral("PDF-Datei erstellen"),
                                            exportStart(SafeFileName(Title, QStringLiteral("Koral Vist")),
                                                        QStringLiteral(".pdf")),
                                            QStringLiteral("PDF-Dateien (*.pdf)"));
    };
    FPrintWindows = true;
}

// Asks for a name, settles its extension, then picks the writer. The legend branch and a cancelled
// dialog return before the repaint at the end; a caught error still reaches it.
void TExportCommands::ExportGraphic() {
    TProject* p = FHost.Project ? FHost.Project() : nullptr;
    if (!p) return;
    try {
        // A borehole name may hold characters a file name cannot: "B 1/2" is proposed as "B 1_2".
        const QString name = SafeFileName(p->Activ() ? p->Activ()->Name() : p->Name(), QStringLiteral("Bohrung"));
        if (p->ViewMode() == vmLegende) {
            int filter = 1;
            QString file = AskSaveFile(QStringLiteral("Legende exportieren"), exportStart(name, QStringLiteral(".dxf")),
                                       LegendDialogFilter(), filter);
            if (file.isEmpty()) return;
            file = ExportFileName(file, QStringLiteral(".dxf"), {QStringLiteral(".dxf")});
            if (ExportDWG(file)) ShowSheetNotes(*p);
            return;
        }
        // the dialog offers the type used last
        int filter = FPictureFilter;
        QString file =
            AskSaveFile(QStringLiteral("Grafik exportieren"),
                        exportStart(name, PictureFilterExtension(PictureDialogFilterNumber(filter))),
                        PictureDialogFilter(), filter);
        if (file.isEmpty()) return;
        // A filter that was not recognised (0) leaves the remembered type alone, so the next
        // dialog starts with a usable entry.
        if (PictureDialogFilterNumber(filter) != 0) FPictureFilter = filter;
        {
            // the window repaints where the dialog was; nothing may close the project meanwhile
            TProjectInUse inUse;
            // p is a plain pointer used again below. Open, FileNew and FileClose of TFileCommands
            // return at once while a TProjectInUse exists, so events handled here cannot replace
            // the project through them.
            QCoreApplication::processEvents();
        }
        QStringList offered;
        for (int i = 1; PictureDialogFilterNumber(i) != 0; ++i)
            offered << PictureFilterExtension(PictureDialogFilterNumber(i));
        file = ExportFileName(file, PictureFilterExtension(PictureDialogFilterNumber(filter)), offered);
        bool written = false;
        // The final name decides, not the chosen filter: "plan.dxf" typed under the PNG filter
        // goes to the CAD writer.
        if (QFileInfo(file).suffix().compare(QLatin1String("dxf"), Qt::CaseInsensitive) == 0) {
            written = ExportDWG(file);
        } else {
            TWaitCursor wait;
            written = ExportProjectPicture(*p, file);
        }
        // what the view's sheet does not hold, as the print says it
        if (written) ShowSheetNotes(*p);
    } catch (const Exception& e) {
        ShowError(ReasonText(e));
    }
    if (FHost.Repaint) FHost.Repaint();
}

// For a project not saved yet the file name is empty and ProposedFile falls back to the documents
// or home folder.
QString TExportCommands::exportStart(const QString& Name, const QString& Extension) const {
    return ProposedFile(FHost.Filename ? FHost.Filename() : QString(), Name + Extension);
}

// Catches nothing itself: an exception passes on to the caller, after the cursor has been
// restored.
bool TExportCommands::ExportDWG(const QString& FileName) {
    TProject* p = FHost.Project ? FHost.Project() : nullptr;
    if (!p) return false;
    TWaitCursor wait;
    return ExportProjectDWG(*p, FileName, nullptr);
}

void TExportCommands::Print() {
    if (TProject* p = FHost.Project ? FHost.Project() : nullptr) p->Print(true);
}

void TExportCommands::PrintPDF() {
    if (TProject* p = FHost.Project ? FHost.Project() : nullptr) p->PrintPDF();
}

void TExportCommands::PrintProject() {
    if (TProject* p = FHost.Project ? FHost.Project() : nullptr) p->PrintProject();
}

void TExportCommands::PageSetup() {
    TProject* p = FHost.Project ? FHost.Project() : nullptr;
    // The order of the conditions matters: the project is marked as modified only after
    // PageSetupExecute has run and returned true.
    if (p && p->PageSetupExecute() && FHost.ModifiedAndRepaint) FHost.ModifiedAndRepaint();
}

void TExportCommands::TitleSheet() {
    TProject* p = FHost.Project ? FHost.Project() : nullptr;
    if (!p) return;
    QString file = FindTitleSheetTemplate(TitleSheetTemplate, DataFolder(), ProgramFolder);
    // Ends with a template found or with the user giving up. A cancelled file dialog, or a choice
    // that is not a file, leads back to the question.
    while (file.isEmpty()) {
        if (!AskForTemplate()) return;
        const QString chosen = AskTemplate();
        if (chosen.isEmpty() || !QFileInfo(chosen).isFile()) continue;
        // Stored as an absolute path, so that finding the template does not depend on the working
        // folder. It must be set before the search below, which reads it.
        TitleSheetTemplate = QFileInfo(chosen).absoluteFilePath();
        if (InitInfo) InitInfo->WriteKopfblatt();
        file = FindTitleSheetTemplate(TitleSheetTemplate, DataFolder(), ProgramFolder);
    }
    try {
        QDir().mkpath(TitleSheetFolder);
        const QString base = QStringLiteral("Kopfblatt ") + SafeFileName(p->Activ() ? p->Activ()->Name() : p->Name(), QStringLiteral("Bohrung"));
        QString out = QDir(TitleSheetFolder).filePath(base + QStringLiteral(".docx"));
        // Takes the first free name, so an earlier sheet is not overwritten: with "Kopfblatt
        // B1.docx" and "Kopfblatt B1 (2).docx" present, the new one is "Kopfblatt B1 (3).docx".
        for (int n = 2; QFileInfo::exists(out); ++n)
            out = QDir(TitleSheetFolder).filePath(QStringLiteral("%1 (%2).docx").arg(base).arg(n));
        FillTitleSheet(file, out, TitleSheetFields(*p));
        // Set once the sheet is filled and before it is opened: it stays valid when no program
        // opens the file, and keeps its old value when filling throws.
        LastTitleSheet = out;
        if (!OpenDocument(out))
            ShowError(QStringLiteral("Das Kopfblatt \"%1\" kann nicht geöffnet werden.").arg(out));
    } catch (const Exception& e) {
        ShowError(ReasonText(e));
    }
}

void TExportCommands::SymbolEditor() {
    // only the program's own folder: never a program of that name in the working folder
    QString program;
    // Both spellings are tried because file systems may tell upper and lower case apart.
    for (const char* name : {"Markwerk", "markwerk"}) {
        const QString path = QDir(ProgramFolder).filePath(QString::fromLatin1(name));
        // Folders can count as executable too, so isFile is needed as well.
        if (QFileInfo(path).isExecutable() && QFileInfo(path).isFile()) {
            program = path;
            break;
        }
    }
    if (program.isEmpty()) {
        ShowError(QStringLiteral("Die Datei %1 wurde nicht gefunden.").arg(QDir(ProgramFolder).filePath(QStringLiteral("Markwerk"))));
        return;
    }
    QString library = SymbolLibraryFile;
    // A relative library name is meant relative to the data folder; the started program could not
    // know that, so it gets the full path.
    if (!QFileInfo(library).isAbsolute()) library = QDir(DataFolder()).filePath(library);
    // The path travels as one element of the argument list, so blanks in it need no quoting.
    if (!StartDetached(program, QStringList{library}))
        ShowError(QStringLiteral("Der Symboleditor kann nicht gestartet werden."));
}

} // namespace kv::app
