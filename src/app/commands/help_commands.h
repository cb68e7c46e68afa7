#pragma once
// The help menu of the main window: the help pages ("Inhalt", "&Tutorial") and the about box
// ("&Info"). The help is a folder of pages beside the program, one page a help context
// ("help/koralvist/1000.html"); a page that is not installed opens nothing and says so.

#include <QString>
#include <functional>

class QUrl;

namespace kv::app {

class TApplicationInfo;

/// The help contexts of the menu entries.
constexpr int HelpContextIndex = 1000;
constexpr int HelpContextTutorial = 1350;
inline const char* const HelpNotInstalled = "Die Hilfe ist nicht installiert.";

class THelpCommands {
public:
    /// HelpFile: the program's help file (the program's folder and "koralvist.chm"); its pages lie in
    /// the folder "help/koralvist" beside it.
    THelpCommands(TApplicationInfo& Info, QString HelpFile);

    /// "&Info": the about box.
    void About();
    /// "Inhalt" and "&Tutorial".
    void Index() { ShowHelp(HelpContextIndex); }
    void Tutorial() { ShowHelp(HelpContextTutorial); }
    /// Opens the page of the context in the browser; false (and the message HelpNotInstalled) when it
    /// is not installed.
    bool ShowHelp(int Context);
    /// The page of a context.
    QString HelpPage(int Context) const;
    const QString& HelpFile() const { return FHelpFile; }

    /// Opens a page; unset: the desktop's browser.
    std::function<bool(const QUrl& Page)> OpenUrl;

private:
    TApplicationInfo& FInfo;
    QString FHelpFile;
};

} // namespace kv::app
