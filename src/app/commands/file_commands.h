#pragma once
// The file commands of the main window: open, new, save, save as, close, the question whether to
// save the changes, the autosave, the recent-file list and a picture dropped on the site map.
//
// Saving never writes over a file that another program changed since it was opened or last saved
// without asking first; a save that fails leaves the file and its backup as they were and the
// project modified. A file that cannot be read as a project is not opened: the project open before
// stays, and nothing is named after the refused file.

#include "core/foundation/kvd_types.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;

namespace kv {
class IFilesChangedNotifier;
class TFileInfolist;
} // namespace kv

namespace kv::app {

class IOpenProject;

/// What the file commands may reach of the main window.
class IFileCommandHost {
public:
    virtual ~IFileCommandHost() = default;
    /// The open project; null without one.
    virtual IOpenProject* Project() const = 0;
    /// Makes Project the window's project and installs the window's handlers in it; the window has
    /// none when this is called.
    virtual void InstallProject(std::unique_ptr<IOpenProject> Project) = 0;
    /// Frees the project: the borehole view first, then the project, the stratigraphies but the
    /// default one; no changes; the inspector empty.
    virtual void CloseProject() = 0;
    virtual const QString& Filename() const = 0;
    /// The file name, shown in the status bar; the caption is set apart.
    virtual void SetFilename(const QString& Value) = 0;
    virtual void SetCaption(const QString& Value) = 0;
    virtual bool IsModified() const = 0;
    virtual void SetIsModified(bool Value) = 0;
    virtual TViewMode ViewMode() const = 0;
    virtual void SetViewMode(TViewMode Value) = 0;
    virtual void UpdateUI() = 0;
    virtual void ModifiedAndRepaint() = 0;
    virtual void ShowProperties() = 0;
    /// Refills the layer table from the active borehole.
    virtual void UpdateLayerGrid() = 0;
    /// The paper rendering is refreshed and scrolled back to its start.
    virtual void ResetWorkSheet() = 0;
    /// The recent-file list and the notice to the other running instances.
    virtual TFileInfolist* FileInfolist() const = 0;
    virtual IFilesChangedNotifier* FilesChanged() const = 0;
    /// Reloads the recent-file list and rebuilds the welcome panel's list.
    virtual void RefreshRecentFiles() = 0;
    /// The parent of the file dialogs.
    virtual QWidget* DialogParent() = 0;
    /// Dialogs are never shown (the program serves another one).
    virtual bool Headless() const = 0;
};

/// An entry of the file menu's recent files.
struct TRecentFileEntry {
    QString Caption; ///< "&1 /path/Projekt.KVD"
    QString FileName;
};

/// Name as a file name: the characters folders and desktops dislike replaced by "_"; Fallback when
/// nothing is left.
QString SafeFileName(QString Name, const QString& Fallback);
/// The folder a file dialog of the project starts in: that of the project's file; for a project not
/// saved yet the user's documents folder, or the home folder when there is none.
QString ProjectFolder(const QString& ProjectFile);
/// The file a save or export dialog of the project proposes: Name in ProjectFolder(ProjectFile).
QString ProposedFile(const QString& ProjectFile, const QString& Name);

/// Texts of the file commands.
inline const char* const UntitledFileName = "unbenannt.kvd";
inline const char* const ReadOnlyMark = " (SCHREIBGESCHÜTZT)";
inline const char* const AutosaveReminder =
    "Es wird Zeit Ihre Arbeit zu Speichern. Möchten Sie dies jetzt tun?";
inline const char* const OnlyOneFileText = "Sie dürfen nur eine Datei auswählen!";
inline const char* const UnsupportedPictureText = "Dateiformat wird nicht unterstützt!";
inline const char* const RescueHint = "Bohrungen aus defekter Datei bergen";
/// The autosave timer's interval; every AutosaveTicks-th tick saves.
constexpr int AutosaveInterval = 60000;
constexpr int AutosaveTicks = 10;

class TFileCommands {
public:
    TFileCommands(IFileCommandHost& Host, QString AppName);

    /// Opens a project file in place of the open project (callers ask about its changes before).
    /// A name ending in ".XML" (these capitals) and a missing file open nothing and close the open
    /// project. A file the reader refuses opens nothing and keeps the open project. True when the
    /// file was opened.
    bool Open(const QString& FileName);
    /// "Öffnen...": the file dialog, the question about the changes, Open.
    void FileOpen();
    /// "Neu": after the question about the changes, a project with one new borehole, unnamed.
    void FileNew();
    /// "Speichern": Save as without a name or for a write-protected file; else the file is written
    /// (with the backup by the setting CreateBackup). False when nothing was written.
    bool FileSave();
    /// "Speichern unter...": the save dialog with the current name; an existing file is replaced
    /// only after the question, a write-protected one is not taken. False when nothing was written.
    bool FileSaveAs();
    /// "Schließen": after the question about the changes, the project is closed.
    void FileClose();
    /// A file of the welcome panel's lists: opened after the question about the changes; a file that
    /// is gone is reported.
    void OpenListedFile(const QString& FileName);

    /// The question "Änderungen speichern <file>?" with Yes, No and Cancel when the project has
    /// changes. False for Cancel and for Yes followed by a save that wrote nothing (the project
    /// stays open then); true otherwise, also without a project.
    bool QuerySaveChanges();
    /// The main window is to close: "Änderungen in "<file>" speichern?" when the project has
    /// changes; false keeps it open (Cancel, or Yes followed by a save that wrote nothing).
    bool QueryClose();

    /// A tick of the autosave timer.
    void AutosaveTimerTimer();
    int TimerDelay() const { return fTimerDelay; }

    /// The recent files, newest first, numbered from 1 (at most 9 with a shortcut digit).
    QList<TRecentFileEntry> RecentFiles() const;
    /// Adds the file to the recent-file list with the project's name, writes the list, rebuilds the
    /// welcome panel's list and tells the other running instances.
    void AddRecentFile(const QString& FileName);

    /// Files dropped on the sheet in the site-map view: one picture becomes the map's background.
    /// True when the project changed.
    bool DropFiles(const QStringList& Files);

    /// The project deletes its borehole of that index; the window is updated and marked modified.
    void DeleteProfil(int Index);

    /// The open project takes another file name without saving (the automation's Filename): the
    /// write protection is then that of the named file, not of the one opened.
    void Rename(const QString& FileName);
    /// The open file is write-protected.
    bool ReadOnly() const { return fReadOnly; }
    /// The caption for the open file (or for no file).
    QString Caption() const;

    /// The file dialogs: the chosen file or empty. Unset: the desktop's file dialogs. The save dialog
    /// starts with the project's file, or for a project not saved yet with its name (else "unbenannt")
    /// in the documents folder.
    std::function<QString(const QString& Current)> ChooseOpenFile;
    std::function<QString(const QString& Current)> ChooseSaveFile;

private:
    /// Writes the project to FileName; CheckDisk: asks first when the file changed on disk since it
    /// was opened or saved here.
    bool saveTo(const QString& FileName, bool CheckDisk);
    bool changedOnDisk(const QString& FileName) const;
    void stampFile(const QString& FileName);
    void showNoProject();
    QString chooseOpenFile();
    QString chooseSaveFile();

    IFileCommandHost& FHost;
    QString FAppName;
    bool fReadOnly = false;
    int fTimerDelay = 0;
    /// The open file on disk as this program last read or wrote it.
    QDateTime FDiskTime;
    qint64 FDiskSize = -1;
};

/// True when the file is write-protected: no write permission for its owner, or not writable by
/// this program.
bool IsWriteProtected(const QString& FileName);

} // namespace kv::app
