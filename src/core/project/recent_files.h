#pragma once
// The recent-file list and the example list of the welcome panel and the file menu, kept in the
// registry one subkey per entry:
//
//   <RegPath>\File00   "Filename"    = full path of the project file      (File00 is the oldest)
//                      "Projectname" = the project's name when it was used
//
// The recent list lies below HKEY_CURRENT_USER (program key + "\MRU"). The example list reads its key
// below HKEY_LOCAL_MACHINE (program key + "\Examples") and never writes it; it also offers the project
// files of the example folder that is shipped with the program.

#include "core/foundation/object_list.h"
#include "platform/registry/registry_store.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>

namespace kv {

/// The project name of an entry that has none in the registry.
inline const char* const NoProjectName = "Kein Projektname angegeben";

class TFileListInfo : public TObject {
    KV_CLASS(TFileListInfo)
public:
    TFileListInfo() = default;
    QString Filename; ///< full path
    QString ProjectName;
    QDateTime DateModified; ///< the file's last change, when read from the registry
};

/// An owning list of entries, oldest first, most recent last.
class TFileInfolist : public TObjectList {
    KV_CLASS(TFileInfolist)
public:
    /// Empty; RegPath "Software\Terravon", MaxFilesInList 20; the program's registry store unless
    /// another is given.
    explicit TFileInfolist(std::shared_ptr<TRegistryStore> Store = nullptr);

    QString RegPath = QStringLiteral("Software\\Terravon");
    int32_t MaxFilesInList = 20;

    TFileListInfo* Item(int32_t Index) const { return ItemAs<TFileListInfo>(Index); }

    /// Writes every entry to "File00", "File01", ... of RegPath; the key's earlier subkeys are removed
    /// first, so entries of an earlier, longer list cannot come back.
    virtual void WriteToRegistry();
    /// Replaces the contents with the entries of RegPath whose files exist, in the order of their
    /// numbers; a missing key gives an empty list.
    virtual void CreateFromRegistry();
    /// Moves the entry of the file (compared exactly) to the end, or appends a new one; sets its file
    /// and project name; then frees the oldest entries beyond MaxFilesInList.
    virtual TFileListInfo* AddFile(const QString& AFilename, const QString& AProjectname);

    /// Records a file that was opened or saved: re-reads the list from the registry (so that entries
    /// another running instance wrote meanwhile are kept), adds the file and writes the list, in one
    /// change of the registry store. Returns the entry.
    TFileListInfo* RecordFile(const QString& AFilename, const QString& AProjectname);

protected:
    /// Reads the subkeys of RegPath below the root key; false when the key does not exist.
    bool readKey(const QString& RootKey);
    std::shared_ptr<TRegistryStore> store() const;

private:
    std::shared_ptr<TRegistryStore> FStore;
};

/// The example projects: the entries of its registry key below HKEY_LOCAL_MACHINE (read only), then
/// the project files (*.kvd) of ExampleFolder that are not listed yet, by file name.
class TExampleFilelist : public TFileInfolist {
    KV_CLASS(TExampleFilelist)
public:
    /// ExampleFolder: the folder "examples" of the data folder.
    explicit TExampleFilelist(std::shared_ptr<TRegistryStore> Store = nullptr);

    QString ExampleFolder;
    /// The project name of an example file; the file's base name when not set.
    std::function<QString(const QString& FileName)> ProjectNameOf;

    void CreateFromRegistry() override;
    /// The example list is never written.
    void WriteToRegistry() override {}
};

} // namespace kv
