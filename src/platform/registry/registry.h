#pragma once
// Access to the keys and values of the settings registry (see registry_store.h), one open key at a time.
//
//   TRegistry reg;                                   // all access, the program's store
//   if (reg.OpenKey("Software\\Terravon\\Koral Vist\\7.0\\Program", true))
//       reg.WriteInteger("LineWidth", 2);
//
// Key paths are relative to the open key, or to the root key when they begin with a backslash or no
// key is open. A TRegistry opened for reading only never creates keys; its writes raise
// ERegistryException.

#include "platform/registry/registry_store.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

namespace kv {

enum TRegDataType { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

constexpr uint32_t KEY_READ = 0x20019;
constexpr uint32_t KEY_WRITE = 0x20006;
constexpr uint32_t KEY_ALL_ACCESS = 0xF003F;

inline const char* const HKEY_CURRENT_USER = "HKEY_CURRENT_USER";

class TRegistry {
public:
    /// Access: KEY_ALL_ACCESS, KEY_WRITE or KEY_READ. Store: the program's store when null.
    explicit TRegistry(uint32_t Access = KEY_ALL_ACCESS, std::shared_ptr<TRegistryStore> Store = nullptr);

    const QString& RootKey() const { return FRootKey; }
    /// Closes the open key. Only HKEY_CURRENT_USER is used by the program; other names work alike.
    void SetRootKey(const QString& Value);
    uint32_t Access() const { return FAccess; }
    bool ReadOnly() const { return (FAccess & KEY_WRITE & ~KEY_READ) == 0; }
    TRegistryStore& Store() const { return *FStore; }
    const std::shared_ptr<TRegistryStore>& StorePtr() const { return FStore; }

    /// Opens the key; creates it (and its parents) when CanCreate and access allows writing.
    bool OpenKey(const QString& Key, bool CanCreate);
    /// Opens an existing key for reading; the registry's access becomes KEY_READ.
    bool OpenKeyReadOnly(const QString& Key);
    void CloseKey();
    bool HasCurrentKey() const { return FOpen; }
    /// The open key below the root key, without a leading backslash ("" when none).
    QString CurrentPath() const { return FCurrent.join('\\'); }

    bool CreateKey(const QString& Key);
    /// Deletes the key with all its subkeys and values.
    bool DeleteKey(const QString& Key);
    bool KeyExists(const QString& Key) const;
    bool HasSubKeys() const;
    void GetKeyNames(QStringList& Strings) const;
    void GetValueNames(QStringList& Strings) const;

    bool ValueExists(const QString& Name) const;
    bool DeleteValue(const QString& Name);
    /// rdUnknown when the value does not exist or has a kind of its own.
    TRegDataType GetDataType(const QString& Name) const;
    /// Size of the value's data in bytes; -1 when it does not exist.
    int32_t GetDataSize(const QString& Name) const;
    /// The stored value with its kind, if any.
    std::optional<TRegValue> GetValue(const QString& Name) const;

    // Readers: ReadString gives "" for a missing value; the others raise ERegistryException when
    // the value is missing or of another kind.
    QString ReadString(const QString& Name) const;
    int32_t ReadInteger(const QString& Name) const;
    bool ReadBool(const QString& Name) const;
    /// An 8-byte binary value holding an IEEE double.
    double ReadFloat(const QString& Name) const;
    /// The bytes of a value of any kind.
    QByteArray ReadBinaryData(const QString& Name) const;

    void WriteString(const QString& Name, const QString& Value);
    void WriteExpandString(const QString& Name, const QString& Value);
    void WriteInteger(const QString& Name, int32_t Value);
    /// A DWORD 0 or 1.
    void WriteBool(const QString& Name, bool Value);
    void WriteFloat(const QString& Name, double Value);
    void WriteBinaryData(const QString& Name, const QByteArray& Value);
    /// Writes a value with its kind as given.
    void PutValue(const QString& Name, const TRegValue& Value);

private:
    QStringList fullPath(const QStringList& Below) const;
    QStringList resolve(const QString& Key) const;
    TRegValue get(const QString& Name) const;

    std::shared_ptr<TRegistryStore> FStore;
    uint32_t FAccess;
    QString FRootKey = QString::fromLatin1(HKEY_CURRENT_USER);
    QStringList FCurrent; ///< open key below the root
    bool FOpen = false;
};

} // namespace kv
