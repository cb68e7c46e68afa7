#pragma once
// Desktop sharing with the technical support: an instruction window with the support telephone
// number and a link that starts the remote-support program.
//
// The program is only ever started from an absolute path, with an argument list and never through
// a shell; the main window resolves the setting to such a path first (FindSupportProgram).

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

class QLabel;

namespace kv::app {

/// The remote-support program's file name when the settings name none.
inline const char* const DefaultSupportProgram = "kvsupport";
inline const char* const SupportFileNotFound = "Die Datei %1 wurde nicht gefunden.";

/// The remote-support program named by Setting: as it stands when that is an absolute path of an
/// existing file, else the file of that name in ProgramFolder. Empty when it is in neither; a
/// relative path is never resolved against the working folder.
QString FindSupportProgram(const QString& Setting, const QString& ProgramFolder);

/// The instruction window ("Desktop-Sharing starten").
class TFormInfo : public QDialog {
    Q_OBJECT
public:
    explicit TFormInfo(QWidget* Parent = nullptr);
    /// Shows Text in the panel and sizes the window to it.
    void SetText(const QString& Text);
    QLabel* AdvPanel = nullptr;
    /// The panel's width in pixels unless a word needs more.
    static constexpr int PanelWidth = 360;
};

class TDesktopSharingSession {
public:
    virtual ~TDesktopSharingSession() = default;
    QString PhoneNumber;
    /// Absolute path of the remote-support program.
    QString AppPath;
    /// The program's arguments.
    QStringList Arguments;

    /// The text of the instruction window.
    QString PanelText() const;
    /// Shows the instruction window modally; "StartApp" starts the program, "Close" closes.
    virtual void Execute(QWidget* Parent = nullptr);
    /// A link of the window; true when it was one of the two.
    bool LinkClicked(const QString& Link, QDialog* Form);
    /// Starts the program at AppPath without waiting; false (and nothing started) when AppPath is
    /// not an absolute path of an existing file or the program cannot be started.
    bool StartApp();

    /// Runs the modal form; unset: its exec().
    std::function<int(QDialog& Dialog)> ExecModal;
    /// Starts a program detached; unset: QProcess::startDetached.
    std::function<bool(const QString& Program, const QStringList& Arguments)> StartDetached;
    /// Shows an error; unset: a message box.
    std::function<void(const QString& Text)> ShowError;
};

} // namespace kv::app
