/*
 * Keeps a capped list of files in registry subkeys, with the position in the list standing for
 * age. RecordFile drives the full cycle: it reloads the list, lets AddFile put the file at the
 * end, and writes everything back. AddFile is also the way entries come in from readKey and from
 * the example folder, so duplicates and the size limit are handled in one place. Reloading frees
 * all entries, so pointers obtained earlier must not be used after CreateFromRegistry or
 * RecordFile.
 */
#include "core/project/recent_files.h"

#include "core/foundation/field_ranges.h"
#include "core/foundation/kvd_types.h"
#include "platform/registry/registry.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <climits>

namespace kv {

namespace {

const QString FilenameValue = QStringLiteral("Filename");
const QString ProjectnameValue = QStringLiteral("Projectname");

/// The number of a subkey "File<digits>"; INT_MAX for other names (they keep their place at the end).
int entryNumber(const QString& KeyName) {
    if (!KeyName.startsWith(QLatin1String("File"), Qt::CaseInsensitive)) return INT_MAX;
    bool ok = false;
    int n = KeyName.mid(4).toInt(&ok);
    // Without the check of ok, a bare "File" would count as 0 and sort to the front as the oldest
    // entry.
    return ok && n >= 0 ? n : INT_MAX;
}

QString entryKey(int32_t Index) {
    // Two digits are a minimum width: 7 gives "File07", 100 gives "File100".
    return QStringLiteral("File%1").arg(Index, 2, 10, QLatin1Char('0'));
}

/// A text value of the open key; Default when it is missing, of another kind or longer than a setting's
/// text may be.
QString stringValue(const TRegistry& Reg, const QString& Name, const QString& Default) {
    std::optional<TRegValue> v = Reg.GetValue(Name); // its kind and length checked here
    return v && v->IsString() && v->Text.size() <= ranges::SettingText.MaxWhole() ? v->Text : Default;
}

bool isFile(const QString& FileName) {
    return !FileName.isEmpty() && QFileInfo(FileName).isFile();
}

} // namespace

TFileInfolist::TFileInfolist(std::shared_ptr<TRegistryStore> Store)
    : TObjectList(true, 0), FStore(std::move(Store)) {}

std::shared_ptr<TRegistryStore> TFileInfolist::store() const {
    // A null FStore is resolved at each call, not once in the constructor.
    return FStore ? FStore : RegistryStore();
}

TFileListInfo* TFileInfolist::AddFile(const QString& AFilename, const QString& AProjectname) {
    TFileListInfo* entry = nullptr;
    for (int32_t i = 0; i < Count(); ++i) {
        if (Item(i)->Filename == AFilename) {
            entry = Item(i);
            // The move shifts the indexes behind i, so the loop has to end here.
            Move(i, Count() - 1);
            break;
        }
    }
    if (!entry) {
        entry = new TFileListInfo;
        Add(entry);
    }
    entry->Filename = AFilename;
    entry->ProjectName = AProjectname;
    // The entry just added is last and the limit is at least 1, so it survives even with
    // MaxFilesInList 0. With 20 entries and a limit of 20, a new file makes 21 and the one at
    // index 0 is freed.
    while (Count() > std::max(MaxFilesInList, 1))
        FreeAt(0);
    return entry;
}

bool TFileInfolist::readKey(const QString& RootKey) {
    TRegistry reg(KEY_READ, store());
    reg.SetRootKey(RootKey);
    if (!reg.OpenKeyReadOnly(RegPath)) return false;
    QStringList names;
    reg.GetKeyNames(names);
    std::stable_sort(names.begin(), names.end(),
                     [](const QString& A, const QString& B) { return entryNumber(A) < entryNumber(B); });
    // Built before the loop, because opening a subkey changes the current path.
    const QString base = QStringLiteral("\\") + reg.CurrentPath() + QStringLiteral("\\");
    for (const QString& name : names) {
        if (!reg.OpenKeyReadOnly(base + name)) continue;
        QString file = stringValue(reg, FilenameValue, QString());
        QString project = stringValue(reg, ProjectnameValue, QString::fromUtf8(NoProjectName));
        // An unusable Filename value arrives here as an empty string and is skipped like a file
        // that is gone. Ascending numbers make the last subkey the most recent entry; a path
        // stored twice keeps the later place and project name.
        if (isFile(file)) AddFile(file, project)->DateModified = QFileInfo(file).lastModified();
    }
    return true;
}

void TFileInfolist::CreateFromRegistry() {
    FreeAll();
    readKey(QString::fromLatin1(HKEY_CURRENT_USER));
    while (Count() > std::max(MaxFilesInList, 1))
        FreeAt(0);
}

void TFileInfolist::WriteToRegistry() {
    std::shared_ptr<TRegistryStore> s = store();
    TRegistryUpdate update(s);
    TRegistry reg(KEY_ALL_ACCESS, s);
    // Clear the key first: entries of an earlier, longer list would otherwise be read back after
    // the ones written now, as the most recent files.
    if (reg.OpenKey(RegPath, true)) {
        // The names are collected before the first deletion, so deleting does not disturb the
        // enumeration.
        QStringList old;
        reg.GetKeyNames(old);
        for (const QString& name : old)
            reg.DeleteKey(name);
    }
    const QString base = QStringLiteral("\\") + RegPath + QStringLiteral("\\");
    for (int32_t i = 0; i < Count(); ++i) {
        if (!reg.OpenKey(base + entryKey(i), true)) continue;
        reg.WriteString(FilenameValue, Item(i)->Filename);
        reg.WriteString(ProjectnameValue, Item(i)->ProjectName);
    }
    update.Commit();
}

TFileListInfo* TFileInfolist::RecordFile(const QString& AFilename, const QString& AProjectname) {
    std::shared_ptr<TRegistryStore> s = store();
    TRegistryUpdate update(s);
    // Replaces what is in memory, so entries not yet written are lost. Files that no longer exist
    // drop out here and thus also leave the registry with the write below.
    CreateFromRegistry();
    TFileListInfo* entry = AddFile(AFilename, AProjectname);
    if (isFile(AFilename)) entry->DateModified = QFileInfo(AFilename).lastModified();
    WriteToRegistry();
    update.Commit();
    return entry;
}

// --- TExampleFilelist ---

TExampleFilelist::TExampleFilelist(std::shared_ptr<TRegistryStore> Store)
    : TFileInfolist(std::move(Store)), ExampleFolder(DataFolder() + QStringLiteral("examples")) {}

void TExampleFilelist::CreateFromRegistry() {
    FreeAll();
    readKey(QStringLiteral("HKEY_LOCAL_MACHINE"));
    if (!ExampleFolder.isEmpty()) {
        QDir dir(ExampleFolder);
        const QFileInfoList files = dir.entryInfoList({QStringLiteral("*.kvd")}, QDir::Files | QDir::Readable,
                                                      QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo& f : files) {
            const QString path = f.absoluteFilePath();
            bool listed = std::any_of(
                begin(), end(), [&](TObject* o) { return static_cast<TFileListInfo*>(o)->Filename == path; });
            // Calling AddFile for a listed path would move its entry to the end and overwrite the
            // project name from the registry. Over the limit the registry entries go first: 5 of
            // them and 18 new folder files with a limit of 20 lose the first 3.
            if (listed) continue;
            QString name = ProjectNameOf ? ProjectNameOf(path) : f.completeBaseName();
            TFileListInfo* entry = AddFile(path, name.isEmpty() ? QString::fromUtf8(NoProjectName) : name);
            entry->DateModified = f.lastModified();
        }
    }
    while (Count() > std::max(MaxFilesInList, 1))
        FreeAt(0);
}

} // namespace kv
