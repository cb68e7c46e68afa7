/*
 * Moves the current project's data to and from XML, KML and SEP files and fetches an online map
 * image for it. A menu command gets a file name through choose and passes it to its To or From
 * partner, which does the work, turns a kv Exception into a message and reports the outcome by its
 * return value. The project is asked from the host anew in each step, and without one the step
 * ends silently. Successful imports finish with changed(); exports and the map leave the project
 * unmarked.
 */
#include "app/commands/exchange_commands.h"

#include "app/commands/command_host.h"
#include "app/commands/file_commands.h"
#include "app/project_link.h"
#include "core/project/online_map.h"
#include "core/project/project.h"
#include "core/project/project_exchange.h"
#include "core/settings/settings_variables.h"
#include "gui/common/file_name_edit.h"
#include "gui/project/sep_import_dialog.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/reason_text.h"
#include "platform/ui/message_service.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>

namespace kv::app {

namespace {

const QString XmlFilter = QStringLiteral("dazORI-Dokument|*.xml;*.XML");
const QString KmlFilter = QStringLiteral("Keyhole Markup Language (Google Earth)|*.KML");
const QString SepFilter = QStringLiteral("SEP-Datei|*.sep;*.SEP");

} // namespace

// Null in two cases: the host has no project link, or the link holds no document.
TProject* TExchangeCommands::project() const {
    return FHost.Project() ? FHost.Project()->Document() : nullptr;
}

QString TExchangeCommands::choose(bool Save, const QString& Caption, const QString& Filter,
                                  const QString& Start) {
    // An installed ChooseFile gets the filter in the program's own form; only the Qt dialogs need
    // it converted by gui::DialogFilter. Either way an empty name means cancelled.
    if (ChooseFile) return ChooseFile(Save, Caption, Filter, Start);
    return Save ? QFileDialog::getSaveFileName(FParent, Caption, Start, gui::DialogFilter(Filter))
                : QFileDialog::getOpenFileName(FParent, Caption, Start, gui::DialogFilter(Filter));
}

void TExchangeCommands::changed() {
    FHost.ModifiedAndRepaint();
    FHost.UpdateUI();
    FHost.ShowProperties();
}

void TExchangeCommands::ExportXML() {
    if (!project()) return;
    const QString name =
        choose(true, QStringLiteral("Export"), XmlFilter,
               ProposedFile(FHost.Filename(), SafeFileName(project()->Name(), QStringLiteral("Projekt")) +
                                                  QStringLiteral(".xml")));
    if (!name.isEmpty()) ExportXMLTo(name);
}

// False stands for both a missing project, which shows nothing, and a failed save, which shows its
// reason.
bool TExchangeCommands::ExportXMLTo(const QString& FileName) {
    TProject* p = project();
    if (!p) return false;
    try {
        SaveToXML(*p, FileName);
    } catch (const Exception& e) {
        ShowError(ReasonText(e));
        return false;
    }
    return true;
}

void TExchangeCommands::ImportXML() {
    if (!project()) return;
    const QString name = choose(false, QStringLiteral("Import"), XmlFilter, QString());
    if (!name.isEmpty()) ImportXMLFrom(name);
}

bool TExchangeCommands::ImportXMLFrom(const QString& FileName) {
    TProject* p = project();
    if (!p) return false;
    try {
        ImportXMLFile(*p, FileName);
    } catch (const Exception& e) {
        ShowError(ReasonText(e));
        return false;
    }
    // Stands outside the try, so only errors of the import itself are reported as such, and a
    // failed import returns before the project is marked modified.
    changed();
    return true;
}

void TExchangeCommands::ExportKML() {
    if (!project()) return;
    const QString name =
        choose(true, QStringLiteral("KML"), KmlFilter,
               ProposedFile(FHost.Filename(), SafeFileName(project()->Name(), QStringLiteral("Projekt")) +
                                                  QStringLiteral(".KML")));
    if (name.isEmpty()) return;
    // Completed here so that the file written and the file opened share one name: "plan" becomes
    // "plan.KML", while "plan.kml" stays as typed.
    const QString file = QFileInfo(name).suffix().isEmpty() ? name + QStringLiteral(".KML") : name;
    // Neither 0 (no file written) nor -1 (error) may lead to opening.
    if (ExportKMLTo(file) > 0 && KMLOpenFile) {
        if (OpenDocument)
            OpenDocument(file);
        else
            QDesktopServices::openUrl(QUrl::fromLocalFile(file));
    }
}

int TExchangeCommands::ExportKMLTo(const QString& FileName) {
    TProject* p = project();
    if (!p) return 0;
    try {
        QStringList leftOut;
        const int n = WriteKML(*p, FileName, &leftOut);
        // With no placemark at all the information replaces the list of left-out names; the
        // warning appears only beside a written file.
        if (n == 0)
            ShowInformation(
                QStringLiteral("Keine Bohrung hat Koordinaten: es wurde keine KML-Datei geschrieben."));
        else if (!leftOut.isEmpty())
            ShowWarning(KmlLeftOutText(leftOut));
        return n;
    } catch (const Exception& e) {
        ShowError(QStringLiteral("Die KML-Datei wurde nicht geschrieben.\n") + ReasonText(e));
        return -1;
    }
}

void TExchangeCommands::ImportSEP() {
    if (!project()) return;
    const QString name = choose(false, QStringLiteral("SEP-Import"), SepFilter, SEPDir);
    if (name.isEmpty()) return;
    // Kept before the import runs, so the next dialog starts in this folder even when the options
    // are cancelled or the file fails.
    SEPDir = QFileInfo(name).absolutePath();
    ImportSEPFrom(name);
}

int TExchangeCommands::ImportSEPFrom(const QString& FileName) {
    TProject* p = project();
    if (!p) return 0;
    gui::TSepImportDlg dialog(FParent);
    if (dialog.exec() != QDialog::Accepted) return 2;
    const bool withProject = dialog.ProjectCB->isChecked();
    const std::vector<bool> options = dialog.Options();
    // the file is read whole before the project changes; what cannot be read changes nothing
    try {
        // Stays default-constructed when the project box is unchecked, and is passed on in that
        // state.
        TProjectImport header;
        if (withProject) ReadSepProject(header, FileName);
        // A false result is thrown so that it takes the same path as a read error: one message,
        // return 0, no changed().
        if (!CreateSepProfil(*p, FileName, options, std::move(header)))
            throw EOutOfMemory(QStringLiteral("Die Bohrung kann nicht angelegt werden."));
    } catch (const Exception& e) {
        // The two-argument arg fills both places in one pass, so a "%2" inside the file name is
        // not replaced by the reason.
        ShowError(QStringLiteral("Die Datei %1 kann nicht importiert werden.\n%2").arg(FileName, ReasonText(e)));
        return 0;
    }
    changed();
    return 1;
}

QImage TExchangeCommands::OnlineMap(QSize PaneSize, QString& Reason) {
    TProject* p = project();
    if (!p) return {};
    QImage image;
    // Each side is capped by itself, without keeping the proportions: a pane of 1000 x 500 asks
    // for 640 x 500.
    if (!GetGoogleMap(*p, image, QSize(std::min(640, PaneSize.width()), std::min(640, PaneSize.height())),
                         &Reason))
        return {};
    // Removes any text left from an earlier call, so a returned image comes with an empty reason.
    Reason.clear();
    return image;
}

} // namespace kv::app
