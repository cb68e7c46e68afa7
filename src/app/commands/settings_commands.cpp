/*
 * Runs the settings and project-setup dialogs and passes confirmed changes on to the settings
 * variables, the files and the main window. A cancelled dialog ends its command before anything is
 * written or refreshed. The object remembers two values from its construction: the colour scheme,
 * which stays fixed for comparison, and the symbol library file, which moves on with each library
 * read successfully.
 */
#include "app/commands/settings_commands.h"
#include "app/project_link.h"
#include "core/documents/legend.h"
#include "core/project/project.h"

#include "app/frame_form.h"
#include "core/foundation/kvd_types.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/settings/abbreviation_parser.h"
#include "core/settings/init_info.h"
#include "core/settings/settings_variables.h"
#include "core/settings/stratigraphy_files.h"
#include "gui/common/file_name_edit.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/reason_text.h"
#include "platform/ui/editor_registry.h"
#include "platform/ui/message_service.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>

namespace kv::app {

QString SymbolFileUnreadableText(const QString& FileName, const std::exception& E) {
    // Both texts go into one arg() call, so a "%2" inside the file name is not taken for a
    // placeholder.
    return QStringLiteral("Die Symboldatei \"%1\" kann nicht gelesen werden.\n%2").arg(FileName, ReasonText(E));
}

TSettingsCommands::TSettingsCommands(TFrameForm& Form)
    : FForm(Form), FStartColorSchema(ColorSchema), FSymbolFile(SymbolLibraryFile) {}

// The hook receives the filter as the commands write it; only the Qt dialog gets it through
// DialogFilter(). An empty result means that no file was chosen, and the callers stop on it.
QString TSettingsCommands::chooseOpenFile(const QString& Caption, const QString& Start,
                                          const QString& Filter) {
    if (ChooseOpenFile) return ChooseOpenFile(Caption, Start, Filter);
    return QFileDialog::getOpenFileName(&FForm, Caption, Start, gui::DialogFilter(Filter));
}

// Null when there are no stratigraphy files, so each caller tests the result.
TStratalist* TSettingsCommands::defaultStratigraphy() const {
    return StratFiles ? StratFiles->GetStratalist(QString()) : nullptr;
}

int TSettingsCommands::FilePreferences() {
    if (!InitInfo) return EditNothingDone;
    const int result = InitInfo->Edit();
    if (result != EditChanged) return result;
    FForm.ApplyShowHints();
    FForm.ActionFileKML->setVisible(KMLShowIcon);
    FForm.BtnPowerDiagram->setVisible(HeatChartActiv);
    FForm.ActionFilePDF->setVisible(PrintPDF);
    // Compared with the scheme at start, not with the previous choice. Started with 1, choosing 2
    // gives the notice, and going back to 1 gives none because the running window already matches.
    if (ColorSchema != FStartColorSchema)
        ShowInformation(QStringLiteral("Sie haben das Farbschema geändert. Die Änderung wird erst") +
                        QStringLiteral(" beim Neustart von Koral Vist wirksam."));
    try {
        if (StratFiles) StratFiles->LoadDefault();
    } catch (...) {
        // the window goes on with the units it has
    }
    // Runs after a failed reload too, so that the window agrees with whatever units are loaded.
    FForm.StratigraphyChanged();
    FForm.UpdateUI();
    FForm.RepaintViews();
    return result;
}

bool TSettingsCommands::ToolsParser() {
    TTVParser* parser = FForm.Parser();
    if (!parser || !parser->Edit()) return false;
    // The file name chosen in the dialog is taken over first, because both the settings file and
    // the reading below use the variable.
    WordListFile = parser->Wordlist()->Filename();
    if (InitInfo) InitInfo->WriteParserFile();
    // The old words go before the new file is read, so they do not remain in use when that file is
    // unreadable.
    parser->Wordlist()->ClearLists();
    try {
        parser->Wordlist()->LoadFromFile(WordListFile);
    } catch (const std::exception& e) {
        ShowWarning(QStringLiteral("Die Datei \"%1\" mit den Abkürzungen kann nicht gelesen werden.\n%2")
                        .arg(WordListFile, ReasonText(e)));
    }
    // A separate try block: an unreadable word list does not keep the separators from being
    // written. The result is true even then, as it tells that the dialog was confirmed.
    try {
        parser->WriteBreakers(DataFolder() + SeparatorsFile);
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("Die Trennzeichen können nicht in \"%1\" gespeichert werden.\n%2")
                      .arg(DataFolder() + SeparatorsFile, ReasonText(e)));
    }
    return true;
}

// False means either that there is no default list or that its editor was not confirmed; nothing
// is saved in both cases.
bool TSettingsCommands::EditStratigraphy() {
    TStratalist* list = defaultStratigraphy();
    if (!list || !list->Edit()) return false;
    SaveStratigraphy(*list, StratFileName);
    FForm.StratigraphyChanged();
    return true;
}

bool TSettingsCommands::ImportStratigraphy() {
    TStratalist* list = defaultStratigraphy();
    if (!list) return false;
    const QString file = chooseOpenFile(QStringLiteral("Stratigraphie importieren"), QString(),
                                        QStringLiteral("Textdatei|*.TXT"));
    if (file.isEmpty()) return false;
    // Asked after the file is chosen and before the list is touched, so cancelling at either point
    // keeps the existing units.
    if (AskQuestion(QStringLiteral("Achtung: Dieser Vorgang löscht alle bestehenden stratigraphischen "
                                   "Einheiten in %1. Fortsetzen?")
                        .arg(StratFileName),
                    TMsgButtons::YesNo) != mrYes)
        return false;
    const bool done = ImportStratigraphyText(*list, file, StratFileName);
    // The window is refreshed whatever the import returned, so that it shows what the list holds
    // now.
    FForm.StratigraphyChanged();
    return done;
}

bool TSettingsCommands::SelectStratFile() {
    IOpenProject* project = FForm.Project();
    if (!project || !project->HasActiveBorehole()) return false;
    const QString current = project->ActiveStratFile();
    QString start = StratFileName;
    // The dialog starts at the borehole's own file if that exists, otherwise at its folder: a
    // missing "units/b.kvs" leads to "units". A borehole without a file of its own starts at the
    // default file.
    if (!current.isEmpty()) start = QFileInfo::exists(current) ? current : QFileInfo(current).path();
    const QString file = chooseOpenFile(QStringLiteral("Stratigraphie auswählen"), start,
                                        QStringLiteral("Koral Vist Stratigraphie (*.KVS)|*.kvs"));
    // A file the project does not accept leaves the project unmarked, just like a cancelled
    // dialog.
    if (file.isEmpty() || !project->SetActiveStratFile(file)) return false;
    FForm.ModifiedAndRepaint();
    return true;
}

int TSettingsCommands::TitleBlock() {
    IOpenProject* project = FForm.Project();
    if (!project) return EditNothingDone;
    const int result = project->EditTitleBlock();
    if (result == EditChanged) FForm.ModifiedAndRepaint();
    return result;
}

// The chain of tests covers no open project, a project without a document and a document without a
// legend; all three return EditNothingDone.
int TSettingsCommands::Legend() {
    TProject* project = FForm.Project() ? FForm.Project()->Document() : nullptr;
    if (!project || !project->Legend) return EditNothingDone;
    const int result = project->EditLegend();
    if (result == EditChanged) {
        FForm.ModifiedAndRepaint();
        FForm.ShowProperties();
    }
    return result;
}

int TSettingsCommands::ProjectProperties() {
    IOpenProject* project = FForm.Project();
    if (!project) return EditNothingDone;
    const int result = project->EditProperties();
    if (result == EditChanged) FForm.ModifiedAndRepaint();
    return result;
}

// The file is read into a local list first, so the library in use stays untouched until reading
// has succeeded. On failure the name goes back to the last file read, which keeps the setting and
// the loaded library in agreement.
void TSettingsCommands::SymbolLibraryFileChanged() {
    std::unique_ptr<TSymbolList> library;
    try {
        library = TSymbolList::CreateFromStream(SymbolLibraryFile);
    } catch (const std::exception& e) {
        ShowError(SymbolFileUnreadableText(SymbolLibraryFile, e));
        SymbolLibraryFile = FSymbolFile;
        return;
    }
    // Becomes the name to fall back to at the next failure. The form then takes over ownership of
    // the new library.
    FSymbolFile = SymbolLibraryFile;
    FForm.ReplaceSymbolLibrary(std::move(library));
}

} // namespace kv::app
