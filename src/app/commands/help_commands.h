#pragma once
// The help menu of the main window: the help pages ("Inhalt", "&Tutorial") and the about box
// ("&Info"). The help is a folder of pages beside the program, one page a help context or a dialog's
// topic ("help/koralvist/1000.html", "help/koralvist/Dlg_Trennzeichen.html"); a page that is not
// installed opens nothing and says so. The dialogs' help buttons and F1 come here too.

#include <QString>
#include <QStringList>
#include <functional>

class QDialog;
class QUrl;
class QWidget;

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
    bool ShowHelp(int Context) { return ShowHelpTopic(QString::number(Context)); }
    /// The same for a topic (a context number or a dialog's topic name).
    bool ShowHelpTopic(const QString& Topic);
    /// The page of a topic; empty for a name that is no plain topic (letters, digits, "_", "-").
    QString HelpPage(const QString& Topic) const;
    QString HelpPage(int Context) const { return HelpPage(QString::number(Context)); }
    const QString& HelpFile() const { return FHelpFile; }

    /// Opens a page; unset: the desktop's browser.
    std::function<bool(const QUrl& Page)> OpenUrl;

    /// "Webupdate...": the update dialog, modal, with the update server of the settings
    /// (Update/Server below the program's registry key).
    void WebUpdate(QWidget* Parent);
    /// "Desktop-Sharing...": the remote-support program of the settings (Support/AppPath, an
    /// absolute path or a file in the program's folder) and the support telephone number
    /// (Support/Phone); a program in neither place is reported.
    void DesktopSharing(QWidget* Parent);
    /// The program's folder, where the remote-support program may lie; unset: the running program's.
    QString ProgramFolder;
    /// Runs the modal dialogs; unset: their exec().
    std::function<int(QDialog& Dialog)> ExecModal;
    /// Starts the remote-support program; unset: detached, without a shell.
    std::function<bool(const QString& Program, const QStringList& Arguments)> StartDetached;

private:
    TApplicationInfo& FInfo;
    QString FHelpFile;
};

} // namespace kv::app
