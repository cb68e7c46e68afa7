#pragma once
// The settings and project-setup commands of the main window: "&Optionen...", "Abkürzungen...", the
// stratigraphy commands ("Stratigraphie..." of the tools and of the import menu, "Stratigraphie
// auswählen"), "&Beschriftungsfeld..." and the project's "&Eigenschaften", and the switch of the
// symbol library that the preferences ask for.

#include <QString>
#include <exception>
#include <functional>

namespace kv {
class TStratalist;
}

namespace kv::app {

class TFrameForm;

/// The message for a symbol library that is there but cannot be read: its file and the reader's
/// message.
QString SymbolFileUnreadableText(const QString& FileName, const std::exception& E);

class TSettingsCommands {
public:
    explicit TSettingsCommands(TFrameForm& Form);

    /// "&Optionen...": the preferences; when confirmed the window follows the settings, the default
    /// stratigraphy is reloaded and the view repainted. Returns the dialog's result.
    int FilePreferences();
    /// "Abkürzungen...": the parser's dialog; when confirmed the word list's file name is stored and
    /// the list read again from it, and the separators are written to the data folder.
    bool ToolsParser();
    /// "Stratigraphie..." (tools): the default stratigraphy's editor; when confirmed the stratigraphy is
    /// written to its file and the ".xml" twin, and the window's unit list refilled.
    bool EditStratigraphy();
    /// "Stratigraphie..." (import): after the question the default stratigraphy is replaced by the text
    /// file's units and written to its file and the ".xml" twin.
    bool ImportStratigraphy();
    /// "Stratigraphie auswählen" (and the borehole's inspector button): a stratigraphy file for the
    /// active borehole.
    bool SelectStratFile();
    /// "&Beschriftungsfeld...": the title block's dialog.
    int TitleBlock();
    /// "&Eigenschaften" of the project.
    int ProjectProperties();
    /// "&Legende...": the legend's symbol selection; the legend turns manual and the inspector shows it.
    int Legend();
    /// The preferences named another symbol library: it is read and replaces the program's; a file
    /// that cannot be read is reported and the library (and its name) stay.
    void SymbolLibraryFileChanged();

    /// The file dialogs (tests): caption, folder or file to start at, filter; the chosen file or empty.
    std::function<QString(const QString& Caption, const QString& Start, const QString& Filter)>
        ChooseOpenFile;

private:
    QString chooseOpenFile(const QString& Caption, const QString& Start, const QString& Filter);
    TStratalist* defaultStratigraphy() const;

    TFrameForm& FForm;
    /// The colour scheme the window was started with.
    int FStartColorSchema = 0;
    /// The symbol library file last read.
    QString FSymbolFile;
};

} // namespace kv::app
