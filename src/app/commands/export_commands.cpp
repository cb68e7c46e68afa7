#include "app/commands/export_commands.h"

#include "app/title_sheet.h"
#include "core/borehole/borehole.h"
#include "core/foundation/kvd_types.h"
#include "core/project/project.h"
#include "core/project/project_export.h"
#include "core/settings/init_info.h"
#include "core/settings/settings_variables.h"
#include "gui/project/print_windows.h"
#include "platform/printing/printer.h"
#include "platform/rtl/exceptions.h"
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
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

/// A file name without characters that folders and desktops dislike.
QString safeName(QString Name) {
    static const QString bad = QStringLiteral("/\\:*?\"<>|");
    for (QChar& c : Name)
        if (bad.contains(c) || c.unicode() < 32) c = QLatin1Char('_');
    return Name.trimmed().isEmpty() ? QStringLiteral("Bohrung") : Name.trimmed();
}

} // namespace

QString PictureDialogFilter() {
    return QStringLiteral("JPEG Image File (*.jpg);;Bitmaps (*.bmp);;Erweiterte Metadateien (*.emf);;"
                          "Metadateien (*.wmf);;AutoCAD Zeichnung (*.dxf);;AutoCAD Zeichnung (*.dwg);;"
                          "Portable Network Graphics (*.png)");
}

QString LegendDialogFilter() {
    return QStringLiteral("AutoCAD Zeichnung (*.dxf);;AutoCAD Zeichnung (*.dwg)");
}

TExportCommands::TExportCommands(TExportHost Host) : FHost(std::move(Host)) {
    AskSaveFile = [this](const QString& Caption, const QString& Filter, int& FilterIndex) {
        const QStringList filters = Filter.split(QStringLiteral(";;"));
        QString selected = filters.value(FilterIndex - 1);
        const QString file = QFileDialog::getSaveFileName(FHost.Window ? FHost.Window() : nullptr, Caption,
                                                          QString(), Filter, &selected);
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

TExportCommands::~TExportCommands() {
    if (FPrintWindows) {
        SetPrintUI(nullptr);
        Printer().OnAskPdfFileName = {};
    }
}

void TExportCommands::InstallPrintWindows(QWidget* MainForm) {
    SetPrintUI(std::make_unique<gui::TPrintWindows>(MainForm));
    Printer().OnAskPdfFileName = [MainForm](const QString& Title) {
        return QFileDialog::getSaveFileName(MainForm, QStringLiteral("PDF-Datei erstellen"),
                                            QString(Title).replace(QLatin1Char('/'), QLatin1Char('_')) +
                                                QStringLiteral(".pdf"),
                                            QStringLiteral("PDF-Dateien (*.pdf)"));
    };
    FPrintWindows = true;
}

void TExportCommands::ExportGraphic() {
    TProject* p = FHost.Project ? FHost.Project() : nullptr;
    if (!p) return;
    try {
        if (p->ViewMode() == vmLegende) {
            int filter = 2;
            QString file = AskSaveFile(QStringLiteral("Legende exportieren"), LegendDialogFilter(), filter);
            if (file.isEmpty()) return;
            const QStringList offered = {QStringLiteral(".dxf"), QStringLiteral(".dwg")};
            file = ExportFileName(file, offered.value(filter - 1, offered.first()), offered);
            ExportDWG(file);
            return;
        }
        int filter = 4;
        QString file = AskSaveFile(QStringLiteral("Grafik exportieren"), PictureDialogFilter(), filter);
        if (file.isEmpty()) return;
        QCoreApplication::processEvents();
        QStringList offered;
        for (int i = 1; !PictureFilterExtension(i).isEmpty(); ++i)
            offered << PictureFilterExtension(i);
        file = ExportFileName(file, PictureFilterExtension(filter), offered);
        const QString upper = QFileInfo(file).suffix().toUpper();
        if (upper == QLatin1String("DXF") || upper == QLatin1String("DWG")) {
            ExportDWG(file);
        } else {
            TWaitCursor wait;
            ExportProjectPicture(*p, file);
        }
    } catch (const Exception& e) {
        ShowError(e.Message());
    }
    if (FHost.Repaint) FHost.Repaint();
}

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
    if (p && p->PageSetupExecute() && FHost.ModifiedAndRepaint) FHost.ModifiedAndRepaint();
}

void TExportCommands::TitleSheet() {
    TProject* p = FHost.Project ? FHost.Project() : nullptr;
    if (!p) return;
    QString file = FindTitleSheetTemplate(TitleSheetTemplate, DataFolder(), ProgramFolder);
    while (file.isEmpty()) {
        if (!AskForTemplate()) return;
        const QString chosen = AskTemplate();
        if (chosen.isEmpty() || !QFileInfo(chosen).isFile()) continue;
        TitleSheetTemplate = QFileInfo(chosen).absoluteFilePath();
        if (InitInfo) InitInfo->WriteKopfblatt();
        file = FindTitleSheetTemplate(TitleSheetTemplate, DataFolder(), ProgramFolder);
    }
    try {
        QDir().mkpath(TitleSheetFolder);
        const QString base = QStringLiteral("Kopfblatt ") + safeName(p->Activ() ? p->Activ()->Name() : p->Name());
        QString out = QDir(TitleSheetFolder).filePath(base + QStringLiteral(".docx"));
        for (int n = 2; QFileInfo::exists(out); ++n)
            out = QDir(TitleSheetFolder).filePath(QStringLiteral("%1 (%2).docx").arg(base).arg(n));
        FillTitleSheet(file, out, TitleSheetFields(*p));
        LastTitleSheet = out;
        if (!OpenDocument(out))
            ShowError(QStringLiteral("Das Kopfblatt \"%1\" kann nicht geöffnet werden.").arg(out));
    } catch (const Exception& e) {
        ShowError(e.Message());
    }
}

void TExportCommands::SymbolEditor() {
    // only the program's own folder: never a program of that name in the working folder
    QString program;
    for (const char* name : {"Markwerk", "markwerk"}) {
        const QString path = QDir(ProgramFolder).filePath(QString::fromLatin1(name));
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
    if (!QFileInfo(library).isAbsolute()) library = QDir(DataFolder()).filePath(library);
    if (!StartDetached(program, QStringList{library}))
        ShowError(QStringLiteral("Der Symboleditor kann nicht gestartet werden."));
}

} // namespace kv::app
