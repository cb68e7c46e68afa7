#pragma once
// The commands that hand the current view to the outside world: the picture and CAD export
// ("Grafik..."), printing ("&Drucken...", "Projekt drucken...", "PDF-Datei erstellen"), the title sheet
// ("Kopfblatt") and the symbol editor ("Symboleditor").
// The window creates one instance and wires its actions to it; the hooks let a test answer the file
// dialogs and see what would be started.

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace kv {
class TProject;
}

namespace kv::app {

/// What the commands need of the main window.
struct TExportHost {
    std::function<TProject*()> Project;     ///< the open project, or null
    std::function<QString()> Filename;      ///< the project's file, empty before it is saved
    std::function<QWidget*()> Window;       ///< parent of the dialogs
    std::function<void()> ModifiedAndRepaint;
    std::function<void()> Repaint;
};

class TExportCommands {
public:
    explicit TExportCommands(TExportHost Host);
    /// Puts the print windows back to their headless form when they were installed here.
    ~TExportCommands();
    TExportCommands(const TExportCommands&) = delete;
    TExportCommands& operator=(const TExportCommands&) = delete;

    /// The print dialogs, the abort and progress windows of MainForm for the project's printing, and
    /// the PDF printer's file dialog.
    void InstallPrintWindows(QWidget* MainForm);

    /// "Grafik...": the legend's CAD dialog in the legend view, else the picture dialog; the name typed
    /// is kept when its extension is one the dialog offers, any other gets the chosen filter's
    /// extension appended; DXF goes to ExportDWG.
    void ExportGraphic();
    /// The CAD drawing of the current view (only the log, log-sheet, well, legend and table views).
    bool ExportDWG(const QString& FileName);
    /// "&Drucken...": the current view with the print dialog.
    void Print();
    /// "PDF-Datei erstellen": the current view on the PDF printer.
    void PrintPDF();
    /// "Projekt drucken...".
    void PrintProject();
    /// "Seite &einrichten...".
    void PageSetup();
    /// "Kopfblatt": the title sheet filled from the template and opened in the word processor.
    void TitleSheet();
    /// "Symboleditor": starts the symbol editor from the program's folder with the symbol library.
    void SymbolEditor();

    /// The save dialog: caption, the file it starts with (in the project's folder, named after the
    /// active borehole), filter (Qt form), the starting filter (1-based, in and out: the picture dialog
    /// starts with the type used last); the file chosen, empty when cancelled.
    std::function<QString(const QString& Caption, const QString& Start, const QString& Filter, int& FilterIndex)>
        AskSaveFile;
    /// The open dialog of the title-sheet template; empty when cancelled.
    std::function<QString()> AskTemplate;
    /// The task dialog of a missing template: true for "Vorlage angeben", false for "Vorgang abbrechen".
    std::function<bool()> AskForTemplate;
    /// Starts a program with an argument list without waiting; false when it could not be started.
    std::function<bool(const QString& Program, const QStringList& Arguments)> StartDetached;
    /// Opens a document with the desktop's program for it.
    std::function<bool(const QString& File)> OpenDocument;
    /// The folder of the running program (outside programs are looked for there).
    QString ProgramFolder;
    /// Where filled title sheets are written.
    QString TitleSheetFolder;
    /// The last title sheet written (for the window's status and for tests).
    QString LastTitleSheet;

private:
    /// Name with Extension in the project's folder.
    QString exportStart(const QString& Name, const QString& Extension) const;
    TExportHost FHost;
    bool FPrintWindows = false;
    /// The picture dialog's filter used last (1-based); WMF at first.
    int FPictureFilter = 4;
};

/// The picture dialog's filters in the Qt form: what can be written, in the order of the filter
/// numbers (JPEG, BMP, EMF, WMF, DXF, PNG; DWG cannot be written and is not offered).
QString PictureDialogFilter();
/// The picture filter number (1..7) of the dialog's entry Entry (1-based); 0 for none.
int PictureDialogFilterNumber(int Entry);
/// The legend's CAD dialog's filter: DXF.
QString LegendDialogFilter();

} // namespace kv::app
