/*
 * Opens, creates, saves and closes the project file, asking about unsaved changes on the way, and
 * also keeps the recent-files list and takes pictures dropped on the map. The host holds the
 * project, its file name and the modified flag; this class adds the read-only flag and the time
 * and size the file last had on disk. These belong together and are changed together whenever
 * another file becomes current. Saving runs through saveTo, whether started by the user, by a
 * closing question or by the autosave timer. Open, FileNew and FileClose refuse to work while a
 * TProjectInUse exists, because they would replace a project still in use.
 */
#include "app/commands/file_commands.h"

#include "app/project_link.h"
#include "core/project/files_changed_notifier.h"
#include "core/project/project.h"
#include "core/project/project_in_use.h"
#include "core/project/recent_files.h"
#include "core/settings/settings_variables.h"
#include "core/settings/stratigraphy.h"
#include "core/settings/stratigraphy_files.h"
#include "platform/picture/picture_reader.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/reason_text.h"
#include "platform/rtl/regular_file.h"
#include "platform/ui/message_service.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace kv::app {

namespace {

/// The hourglass while the object lives.
class TWaitCursor {
public:
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
    // A copy would have its own destructor and take a cursor off Qt's stack that it never put
    // there.
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

// An empty name equals nothing, not even another empty one, so an unnamed project matches no
// chosen file. The paths are compared as text; symbolic links are not resolved.
bool sameFile(const QString& A, const QString& B) {
    if (A.isEmpty() || B.isEmpty()) return false;
    return QFileInfo(A).absoluteFilePath() == QFileInfo(B).absoluteFilePath();
}

} // namespace

// A file that does not exist yet is not protected, so a new name passes in FileSaveAs.
bool IsWriteProtected(const QString& FileName) {
    const QFileInfo info(FileName);
    if (!info.exists()) return false;
    // Two different questions: whether the owner's write bit is set, and whether the current user
    // may write. A file with the bit cleared counts as protected even for a user whom the system
    // would let write.
    return !(info.permissions() & QFileDevice::WriteOwner) || !info.isWritable();
}

TFileCommands::TFileCommands(IFileCommandHost& Host, QString AppName)
    : FHost(Host), FAppName(std::move(AppName)) {}

// Reads the host's project and file name and fReadOnly, so call it only after all three are up to
// date. With FAppName "X" and the file "/p/a.KVD" it gives "X - a.KVD", plus the mark when
// read-only.
QString TFileCommands::Caption() const {
    if (!FHost.Project()) return FAppName;
    const QString name = FHost.Filename().isEmpty() ? QString::fromUtf8(UntitledFileName)
                                                    : QFileInfo(FHost.Filename()).fileName();
    return FAppName + QStringLiteral(" - ") + name +
           (fReadOnly ? QString::fromUtf8(ReadOnlyMark) : QString());
}

// --- open ---

void TFileCommands::showNoProject() {
    FHost.CloseProject();
    fReadOnly = false;
    // -1 stands for "no known state on disk" and makes changedOnDisk answer false.
    FDiskSize = -1;
    FHost.SetFilename(QString());
    FHost.SetCaption(FAppName);
    FHost.SetIsModified(false);
    FHost.UpdateUI();
}

// Does not ask about unsaved changes: callers run QuerySaveChanges first, otherwise the changes
// are lost. True is returned only when the new project is installed.
bool TFileCommands::Open(const QString& FileName) {
    // printing still uses the open project: it stays open (the window's commands are held meanwhile)
    if (TProjectInUse::Any()) return false;
    // a folder, device or pipe is refused before anything reads it (a pipe would block the window);
    // the open project stays
    if (QString why; !IsRegularFileOrNew(FileName, &why)) {
        ShowError(QStringLiteral("Die Datei \"%1\" kann nicht geöffnet werden. %2").arg(FileName, why));
        return false;
    }
    // a name ending in ".XML" is no project file: nothing is opened
    if (FileName.endsWith(QLatin1String(".XML"), Qt::CaseSensitive) || !QFileInfo(FileName).isFile()) {
        // Unlike the refusals above and the failed read below, this branch closes the open project
        // and leaves the window empty. A name that is not an existing file ends here too.
        showNoProject();
        return false;
    }
    // the file as it is when it is read, so that a later change by another program is noticed
    const QFileInfo before(FileName);
    const QDateTime time = before.lastModified();
    const qint64 size = before.size();
    std::unique_ptr<IOpenProject> project = ReadProjectFile(FileName);
    // refused: the open project stays, nothing is named after the file
    if (!project) return false;
    // The old project goes only after the new one was read. The steps below build on each other:
    // AddRecentFile asks the installed project for its name, and Caption needs the file name and
    // fReadOnly.
    FHost.CloseProject();
    FHost.InstallProject(std::move(project));
    FHost.SetFilename(FileName);
    fReadOnly = IsWriteProtected(FileName);
    FDiskTime = time;
    FDiskSize = size;
    AddRecentFile(FileName);
    FHost.SetCaption(Caption());
    FHost.SetIsModified(false);
    FHost.SetViewMode(vmProfil);
    FHost.ResetWorkSheet();
    return true;
}

QString TFileCommands::chooseOpenFile() {
    // The hook comes before the headless test, so it can answer without a window; headless without
    // a hook counts as cancelled.
    if (ChooseOpenFile) return ChooseOpenFile(FHost.Filename());
    if (FHost.Headless()) return {};
    return QFileDialog::getOpenFileName(FHost.DialogParent(), QStringLiteral("Öffnen"),
                                        QFileInfo(FHost.Filename()).absolutePath(),
                                        QStringLiteral("Koral Vist Datei (*.kvd *.KVD)"));
}

void TFileCommands::FileOpen() {
    const QString file = chooseOpenFile();
    // The file is chosen first, so cancelling the dialog does not raise the question about unsaved
    // changes.
    if (file.isEmpty() || !QuerySaveChanges()) return;
    Open(file);
}

void TFileCommands::OpenListedFile(const QString& FileName) {
    // Checked before Open, which would close the current project for a missing file.
    if (!QFileInfo::exists(FileName)) {
        ShowError(QStringLiteral("Datei %1 nicht gefunden").arg(FileName));
        return;
    }
    if (QuerySaveChanges()) Open(FileName);
}

// --- new ---

void TFileCommands::FileNew() {
    // Checked before the question about changes, so the user is not asked for something that
    // cannot happen.
    if (TProjectInUse::Any()) return;
    if (FHost.Project()) {
        if (!QuerySaveChanges()) return;
        FHost.CloseProject();
    }
    // the default stratigraphy shows the display settings of the registry
    if (StratFiles)
        if (TStratalist* strat = StratFiles->GetStratalist(QString())) strat->ReadFromReg(RegistryKey);
    fReadOnly = false;
    FDiskSize = -1;
    FHost.SetFilename(QString());
    FHost.InstallProject(CreateNewProject());
    // Set after the project is installed, since Caption gives the bare program name while there is
    // none.
    FHost.SetCaption(Caption());
    FHost.SetIsModified(false);
    FHost.SetViewMode(vmProfil);
    FHost.ResetWorkSheet();
}

// --- save ---

void TFileCommands::stampFile(const QString& FileName) {
    // Run after a successful save: otherwise the program's own writing would look like a change by
    // another program at the next save.
    const QFileInfo info(FileName);
    FDiskTime = info.lastModified();
    FDiskSize = info.exists() ? info.size() : -1;
}

bool TFileCommands::changedOnDisk(const QString& FileName) const {
    const QFileInfo info(FileName);
    // With the file gone there is nothing to overwrite, and without a recorded state nothing to
    // compare; neither case leads to a question.
    if (!info.exists() || FDiskSize < 0) return false;
    // Any difference counts, also an older time, as when a backup copy was put back. The size
    // catches changes that leave the time the same.
    return info.lastModified() != FDiskTime || info.size() != FDiskSize;
}

// CheckDisk must be true only for the file the recorded time and size belong to; another file
// would nearly surely differ from them. False means that nothing was confirmed as saved, and the
// modified flag then stays set.
bool TFileCommands::saveTo(const QString& FileName, bool CheckDisk) {
    IOpenProject* project = FHost.Project();
    if (!project) return false;
    if (CheckDisk && changedOnDisk(FileName) &&
        AskQuestion(QStringLiteral("Die Datei \"%1\" wurde seit dem Öffnen von einem anderen Programm "
                                   "geändert. Möchten Sie sie überschreiben?")
                        .arg(FileName),
                    TMsgButtons::YesNo) != mrYes)
        return false;
    bool saved = false;
    {
        // The inner block ends the hourglass before anything else runs.
        const TWaitCursor wait;
        saved = project->Save(FileName);
    }
    // Stands before the test of saved, so the table is refreshed after a failed save as well.
    if (FHost.ViewMode() == vmTable) FHost.UpdateLayerGrid();
    if (!saved) return false;
    stampFile(FileName);
    FHost.SetIsModified(false);
    AddRecentFile(FileName);
    return true;
}

bool TFileCommands::FileSave() {
    if (!FHost.Project()) return false;
    // A project without a name or with a protected file cannot be written in place, so the user
    // picks another name.
    if (FHost.Filename().isEmpty() || fReadOnly) return FileSaveAs();
    return saveTo(FHost.Filename(), true);
}

// Name is a copy, so the caller's text stays unchanged. "A/B: 1" becomes "A_B_ 1"; a name of
// blanks only gives Fallback, which is returned without being cleaned.
QString SafeFileName(QString Name, const QString& Fallback) {
    static const QString bad = QStringLiteral("/\\:*?\"<>|");
    for (QChar& c : Name)
        if (bad.contains(c) || c.unicode() < 32) c = QLatin1Char('_');
    return Name.trimmed().isEmpty() ? Fallback : Name.trimmed();
}

QString ProjectFolder(const QString& ProjectFile) {
    if (!ProjectFile.isEmpty()) return QFileInfo(ProjectFile).absolutePath();
    // a folder that is there: the documents folder, else the home folder
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The system may name a documents folder that does not exist, hence the test for a real
    // folder.
    if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
    return QDir::homePath();
}

QString ProposedFile(const QString& ProjectFile, const QString& Name) {
    // Name must be relative: QDir::filePath returns an absolute one unchanged and the folder would
    // be ignored.
    return QDir(ProjectFolder(ProjectFile)).filePath(Name);
}

// Needs an open project, because an empty file name makes it ask for the project's name;
// FileSaveAs checks this first.
QString TFileCommands::chooseSaveFile() {
    QString start = FHost.Filename();
    if (start.isEmpty()) {
        // The base name is taken without its extension, as ".KVD" is appended below.
        const QString untitled = QFileInfo(QString::fromUtf8(UntitledFileName)).completeBaseName();
        start = ProposedFile({}, SafeFileName(FHost.Project()->ProjectName(), untitled) + QStringLiteral(".KVD"));
    }
    if (ChooseSaveFile) return ChooseSaveFile(start);
    if (FHost.Headless()) return {};
    QFileDialog dialog(FHost.DialogParent(), QStringLiteral("Speichern unter"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("Koral Vist Datei (KVD) (*.KVD *.kvd)"));
    dialog.setDefaultSuffix(QStringLiteral("KVD"));
    // the question comes from the command itself
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setDirectory(QFileInfo(start).absolutePath());
    dialog.selectFile(start);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

// Asks again until a name is usable or the dialog is cancelled; each "continue" opens the dialog
// once more. The old name and read-only flag stay until the save has succeeded.
bool TFileCommands::FileSaveAs() {
    if (!FHost.Project()) return false;
    QString file;
    for (;;) {
        file = chooseSaveFile();
        if (file.isEmpty()) return false;
        // Done before the checks below so that they test the name really written: "Plan" becomes
        // "Plan.KVD", while "Plan.v2" already has a suffix and stays.
        if (QFileInfo(file).suffix().isEmpty()) file += QStringLiteral(".KVD");
        if (IsWriteProtected(file)) {
            ShowWarning(QStringLiteral("Die Datei \"%1\" ist schreibgeschützt.").arg(file));
            continue;
        }
        // Choosing the project's own file again raises no question here; saveTo compares it with
        // its recorded state instead.
        if (QFileInfo::exists(file) && !sameFile(file, FHost.Filename()) &&
            AskQuestion(
                QStringLiteral("Die Datei \"%1\" existiert bereits.\nMöchten Sie sie ersetzen?").arg(file),
                TMsgButtons::YesNo) != mrYes)
            continue;
        break;
    }
    // the window takes the new name only once the project is in the file
    if (!saveTo(file, sameFile(file, FHost.Filename()))) return false;
    // Can be cleared without looking, as the loop let only an unprotected name through.
    fReadOnly = false;
    FHost.SetFilename(file);
    FHost.SetCaption(Caption());
    return true;
}

// Changes only what the project is called and writes nothing. For the same file under another
// spelling, the recorded disk state and fReadOnly remain valid and are kept.
void TFileCommands::Rename(const QString& FileName) {
    if (sameFile(FileName, FHost.Filename())) {
        FHost.SetFilename(FileName);
        return;
    }
    fReadOnly = IsWriteProtected(FileName);
    // the file opened is no longer the one written, so its state on disk tells nothing
    FDiskSize = -1;
    FHost.SetFilename(FileName);
    FHost.SetCaption(Caption());
}

// --- close ---

bool TFileCommands::QuerySaveChanges() {
    // True means that the caller may go on and drop the project, which holds at once when there is
    // nothing to lose.
    if (!FHost.Project() || !FHost.IsModified()) return true;
    const QString name = FHost.Filename().isEmpty() ? QString::fromUtf8(UntitledFileName) : FHost.Filename();
    switch (AskQuestion(QStringLiteral("Änderungen speichern ") + name + QStringLiteral("?"),
                        TMsgButtons::YesNoCancel)) {
    case mrYes:
        // a save that wrote nothing (its dialog cancelled, an error) keeps the project open
        return FileSave();
    case mrNo:
        return true;
    // Cancel, like any answer other than yes or no, stops the calling command.
    default:
        return false;
    }
}

void TFileCommands::FileClose() {
    if (TProjectInUse::Any()) return;
    if (!QuerySaveChanges()) return;
    showNoProject();
    // Comes after showNoProject, so the work sheet is reset with the project already gone.
    FHost.ResetWorkSheet();
}

// Follows the same rules as QuerySaveChanges with its own wording. It only answers; closing is
// left to the caller.
bool TFileCommands::QueryClose() {
    if (!FHost.Project() || !FHost.IsModified()) return true;
    const QString name = FHost.Filename().isEmpty() ? QStringLiteral("unbenannt") : FHost.Filename();
    switch (
        AskQuestion(QStringLiteral("Änderungen in \"%1\" speichern?").arg(name), TMsgButtons::YesNoCancel)) {
    case mrYes:
        return FileSave();
    case mrNo:
        return true;
    default:
        return false;
    }
}

// --- autosave ---

void TFileCommands::AutosaveTimerTimer() {
    if (!Autosave) return;
    // With AutosaveTicks at 5, the first four ticks return here and the fifth goes on. While a
    // dialog is open the count stays above the limit, so the first tick after it acts.
    if (++fTimerDelay < AutosaveTicks) return;
    // not while a dialog runs: the next tick tries again
    if (QApplication::activeModalWidget()) return;
    // Reset before saving, so a refused or failed save is tried again only after a full round, not
    // at each tick.
    fTimerDelay = 0;
    if (!FHost.Project() || !FHost.IsModified()) return;
    if (!FHost.Filename().isEmpty() && !fReadOnly) {
        // Checks the disk too, so an autosave asks before it overwrites another program's change.
        saveTo(FHost.Filename(), true);
        return;
    }
    // unnamed or write-protected: the reminder first, never a file dialog out of the blue
    if (Messages().Show(TMsgKind::Information, QString::fromUtf8(AutosaveReminder), TMsgButtons::YesNo) ==
        mrYes)
        FileSaveAs();
}

// --- recent files ---

QList<TRecentFileEntry> TFileCommands::RecentFiles() const {
    QList<TRecentFileEntry> entries;
    const TFileInfolist* list = FHost.FileInfolist();
    if (!list) return entries;
    // Walks from the end of the list, so its last item becomes entry 1.
    for (int32_t i = list->Count() - 1; i >= 0; --i) {
        const QString file = list->Item(i)->Filename;
        const int n = static_cast<int>(entries.size()) + 1;
        // "&&" shows an ampersand of the path as itself
        QString path = QDir::toNativeSeparators(file);
        path.replace(QLatin1Char('&'), QLatin1String("&&"));
        // Entry 3 for "R&D/a.kvd" reads "&3 R&&D/a.kvd" with "/" as separator, the single "&"
        // making 3 the shortcut key. From 10 on there is no shortcut. The plain file name goes
        // along unchanged for opening.
        entries.append(
            {(n <= 9 ? QStringLiteral("&%1 ").arg(n) : QStringLiteral("%1 ").arg(n)) + path, file});
    }
    return entries;
}

// Called when opening or saving has already succeeded, so a failure to record is only a warning
// and does not undo that. The menu refresh and the broadcast follow in either case.
void TFileCommands::AddRecentFile(const QString& FileName) {
    TFileInfolist* list = FHost.FileInfolist();
    if (!list) return;
    try {
        list->RecordFile(FileName, FHost.Project() ? FHost.Project()->ProjectName() : QString());
    } catch (const Exception& e) {
        ShowWarning(ReasonText(e));
    }
    FHost.RefreshRecentFiles();
    if (IFilesChangedNotifier* n = FHost.FilesChanged()) n->Broadcast();
}

// --- boreholes ---

void TFileCommands::DeleteProfil(int Index) {
    if (TProjectInUse::Any()) return;
    IOpenProject* project = FHost.Project();
    TProject* doc = project ? project->Document() : nullptr;
    // Document() may give null, and an index outside 0 to Count() - 1 is ignored without a
    // message.
    if (!doc || Index < 0 || Index >= doc->Count()) return;
    doc->DeleteProfilByIndex(Index);
    FHost.UpdateUI();
    FHost.ModifiedAndRepaint();
}

// --- dropped files ---

bool TFileCommands::DropFiles(const QStringList& Files) {
    if (TProjectInUse::Any()) return false;
    IOpenProject* project = FHost.Project();
    // Pictures are taken only in the map view; elsewhere the drop is declined silently, before any
    // message about the files.
    if (!project || FHost.ViewMode() != vmKarte || Files.isEmpty()) return false;
    if (Files.size() > 1) {
        ShowInformation(QString::fromUtf8(OnlyOneFileText));
        return false;
    }
    const QString& file = Files.first();
    // a dropped folder, device or pipe is not read (a pipe would block the window)
    if (QString why; !IsRegularFileOrNew(file, &why)) {
        ShowError(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden. %2").arg(file, why));
        return false;
    }
    // Judged by the file name alone; whether the content can be read shows in OpenMapImage.
    if (!IsTiffFileName(file) && !IsPictureFileName(file)) {
        ShowError(QString::fromUtf8(UnsupportedPictureText));
        return false;
    }
    // A picture that could not be opened leaves the project unmarked, as the modified flag is set
    // only below.
    if (!project->OpenMapImage(file)) return false;
    FHost.ShowProperties(); // the map's inspector shows the picture switched on
    FHost.ModifiedAndRepaint();
    return true;
}

} // namespace kv::app
