#pragma once
// The settings registry: a tree of keys holding typed values (string, DWORD, binary), kept in memory
// and, for the program, in a text file in the registry-export syntax:
//
//   Windows Registry Editor Version 5.00
//
//   [HKEY_CURRENT_USER\Software\Terravon\Koral Vist\7.0\Printer]
//   "PDF-Driver"="Drucker \"A\""
//   "XMargin"=dword:00000046
//   "HoverAlpha"=hex:00,00,00,00,00,00,e0,3f
//
// The file is UTF-8. Strings with line breaks or other control characters are written as hex(1)
// (UTF-16LE, with the terminating zero), expandable strings as hex(2), other kinds as hex(N) and kept
// unchanged. Key and value names compare without regard to case, as the Windows registry does.
//
// A file store re-reads the file whenever another process has replaced it, and every change is
// saved at once (atomically: a temporary file renamed over the old one, under a lock file). Group
// many changes with BeginUpdate/EndUpdate (or TRegistryUpdate) to save once; changes made by other
// processes in between are merged value by value. All calls belong to one thread.
//
// Tests: SetRegistryStore(TRegistryStore::CreateMemory()) before anything opens the registry, or set
// the environment variable KV_REGISTRY_FILE to a file of their own.

#include "platform/rtl/exceptions.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kv {

/// Failures of the registry: a key or value that cannot be read or written, a file that cannot be saved.
class ERegistryException : public Exception {
public:
    using Exception::Exception;
};

namespace msg {
inline const char* const RegGetDataFailed = "Failed to get data for '%1'";
inline const char* const RegSetDataFailed = "Failed to set data for '%1'";
inline const char* const RegInvalidDataType = "Invalid data type for '%1'";
inline const char* const RegCreateKeyFailed = "Failed to create key %1";
inline const char* const RegSaveFailed = "Die Einstellungsdatei \"%1\" kann nicht gespeichert werden: %2";
} // namespace msg

/// Kinds of registry values, with the numbers the export syntax uses in hex(N).
enum TRegValueKind : uint32_t {
    REG_NONE = 0,
    REG_SZ = 1,
    REG_EXPAND_SZ = 2,
    REG_BINARY = 3,
    REG_DWORD = 4,
    REG_MULTI_SZ = 7,
    REG_QWORD = 11,
};

/// One value. Strings (REG_SZ, REG_EXPAND_SZ) in Text, REG_DWORD in DWord, everything else as raw Data.
struct TRegValue {
    uint32_t Kind = REG_SZ;
    QString Text;
    uint32_t DWord = 0;
    QByteArray Data;

    static TRegValue String(const QString& S, uint32_t Kind = REG_SZ);
    static TRegValue Integer(uint32_t V);
    static TRegValue Binary(const QByteArray& D, uint32_t Kind = REG_BINARY);
    bool IsString() const { return Kind == REG_SZ || Kind == REG_EXPAND_SZ; }
    /// The value's bytes as the registry would hand them out (strings UTF-16LE with a zero).
    QByteArray Bytes() const;
    friend bool operator==(const TRegValue&, const TRegValue&) = default;
};

/// One key of the tree. Its values are found by name through an index, so that reading or changing a
/// key of many values costs time in proportion to their number, not to its square.
struct TRegKeyNode {
    QString Name;
    std::vector<std::unique_ptr<TRegKeyNode>> SubKeys; ///< sorted by name, ignoring case

    /// The values in creation order (changed only through the operations below).
    const std::vector<std::pair<QString, TRegValue>>& Values() const { return FValues; }
    TRegKeyNode* SubKey(const QString& KeyName) const;
    TRegKeyNode* AddSubKey(const QString& KeyName);
    bool RemoveSubKey(const QString& KeyName);
    const TRegValue* Value(const QString& ValueName) const;
    void SetValue(const QString& ValueName, const TRegValue& V);
    bool RemoveValue(const QString& ValueName);
    /// Removes every value and every subkey.
    void Clear();

private:
    std::vector<std::pair<QString, TRegValue>> FValues;
    QHash<QString, size_t> FIndex; ///< a value's name, case folded, to its place in FValues
};

class TRegistryStore {
public:
    /// A store that lives only in memory.
    static std::shared_ptr<TRegistryStore> CreateMemory();
    /// A store kept in the given file (read now when it exists; the folder is made at the first save).
    /// Lines that cannot be read are skipped with a warning; the first save then keeps the old file
    /// as "<file>.bak".
    static std::shared_ptr<TRegistryStore> CreateFile(const QString& FileName);

    ~TRegistryStore();
    TRegistryStore(const TRegistryStore&) = delete;
    TRegistryStore& operator=(const TRegistryStore&) = delete;

    /// Empty for a memory store.
    const QString& FileName() const { return FFileName; }
    /// The lines of the last reading that could not be read and were skipped, in German (at most 20,
    /// then how many more), with where the old file is kept; empty when every line was read.
    QStringList UnreadableLines() const;
    /// Why the file's name cannot hold the settings (a folder, pipe, device or socket is in its
    /// place, or a file that cannot be read: no access, larger than 64 MB, a read error; in German);
    /// empty when it can. The store then works in memory for the rest of the run: it leaves the file
    /// as it is, writes nothing there and locks nothing beside it.
    const QString& NotAFileReason() const { return FNotAFile; }

    // Paths are lists of key names from the root ("HKEY_CURRENT_USER", "Software", ...).
    bool KeyExists(const QStringList& Path);
    /// Creates the key and its parents; false when a name is not allowed (empty, line breaks, '\').
    bool CreateKey(const QStringList& Path);
    /// Deletes the key with everything below it; false when it does not exist.
    bool DeleteKey(const QStringList& Path);
    QStringList KeyNames(const QStringList& Path);
    QStringList ValueNames(const QStringList& Path);
    std::optional<TRegValue> Value(const QStringList& Path, const QString& Name);
    /// False when the key does not exist or the name holds a line break.
    bool SetValue(const QStringList& Path, const QString& Name, const TRegValue& V);
    /// False when the key or the value does not exist.
    bool DeleteValue(const QStringList& Path, const QString& Name);

    /// Groups changes: the file is saved once when the outermost EndUpdate runs.
    void BeginUpdate();
    /// Raises ERegistryException when the file cannot be saved.
    void EndUpdate();
    /// Reads the file again when another process has replaced it since.
    void Refresh();

    /// The whole tree in the export syntax, and the reverse (replacing the tree; lines that cannot be
    /// read are skipped).
    QString ToText();
    void FromText(const QString& Text);

private:
    explicit TRegistryStore(const QString& FileName);
    using TOperation = std::function<bool(TRegKeyNode& Root)>;
    bool change(TOperation Op);
    void load();
    void save();
    bool fileChanged() const;
    const TRegKeyNode* find(const QStringList& Path);

    QString FFileName;
    TRegKeyNode FRoot;
    int FUpdateCount = 0;
    bool FKeepOldFile = false; ///< the file held what could not be read: copy it to its backup before saving
    QStringList FUnreadable;   ///< the lines skipped by the last reading, in German (the first 20)
    int64_t FMoreUnreadable = 0; ///< how many more were skipped
    QString FKeptAs;             ///< where the file with those lines was kept, once it was
    QString FNotAFile;         ///< why the file's name is no regular file; the store then stays in memory
    std::vector<TOperation> FPending; ///< changes of the running update, replayed after a re-read
    struct TFileStamp {
        bool Exists = false;
        uint64_t Inode = 0, Size = 0;
        int64_t MTimeNs = 0;
        friend bool operator==(const TFileStamp&, const TFileStamp&) = default;
    } FStamp;
    static TFileStamp stampOf(const QString& FileName);
};

/// Groups the changes of a scope into one save.
class TRegistryUpdate {
public:
    explicit TRegistryUpdate(std::shared_ptr<TRegistryStore> Store);
    /// Saves; a failure to save is reported as a warning (use Commit to see it).
    ~TRegistryUpdate();
    /// Ends the group now; raises ERegistryException when the file cannot be saved.
    void Commit();
    TRegistryUpdate(const TRegistryUpdate&) = delete;
    TRegistryUpdate& operator=(const TRegistryUpdate&) = delete;

private:
    std::shared_ptr<TRegistryStore> FStore;
};

/// The file of the program's settings: $KV_REGISTRY_FILE when set, else
/// <XDG config folder>/Terravon/Koral Vist/registry.reg.
QString DefaultRegistryFileName();
/// The store every TRegistry uses unless given another; a file store on DefaultRegistryFileName()
/// made at the first call.
std::shared_ptr<TRegistryStore> RegistryStore();
/// Replaces the program's store (tests: a memory store); returns the previous one.
std::shared_ptr<TRegistryStore> SetRegistryStore(std::shared_ptr<TRegistryStore> Store);

} // namespace kv
