#pragma once
// The settings-file interface on a registry key: a section is a subkey of the key, an ident a value.
//
// Value kinds: strings are text values; integers are DWORD values, except that a value already
// stored as text stays text (decimal); Booleans are written as the text "0" or "1", except over a
// DWORD value, which stays a DWORD; floats and binary data are binary values (a float is the 8-byte
// IEEE double). Reads take an integer from a DWORD or from text, a Boolean from any integer (non-zero
// is true), a string from text or (as decimal) from a DWORD.

#include "platform/registry/ini_file.h"
#include "platform/registry/registry.h"

namespace kv {

class TRegistryIniFile : public TCustomIniFile {
public:
    /// Opens HKEY_CURRENT_USER\FileName: with write access the key is created when missing; with
    /// KEY_READ nothing is created, every read of a missing key gives its default and writes raise
    /// ERegistryException. Store: the program's store when null.
    explicit TRegistryIniFile(const QString& FileName, uint32_t Access = KEY_ALL_ACCESS,
                              std::shared_ptr<TRegistryStore> Store = nullptr);

    /// The registry opened on the key.
    TRegistry& RegIniFile() { return FReg; }

    QString ReadString(const QString& Section, const QString& Ident, const QString& Default) override;
    void WriteString(const QString& Section, const QString& Ident, const QString& Value) override;
    int32_t ReadInteger(const QString& Section, const QString& Ident, int32_t Default) override;
    void WriteInteger(const QString& Section, const QString& Ident, int32_t Value) override;
    bool ReadBool(const QString& Section, const QString& Ident, bool Default) override;
    void WriteBool(const QString& Section, const QString& Ident, bool Value) override;
    double ReadFloat(const QString& Section, const QString& Ident, double Default) override;
    void WriteFloat(const QString& Section, const QString& Ident, double Value) override;
    QByteArray ReadBinary(const QString& Section, const QString& Ident, const QByteArray& Default) override;
    void WriteBinary(const QString& Section, const QString& Ident, const QByteArray& Value) override;

    bool SectionExists(const QString& Section) override;
    bool ValueExists(const QString& Section, const QString& Ident) override;
    void ReadSection(const QString& Section, QStringList& Strings) override;
    void ReadSections(QStringList& Strings) override;
    void EraseSection(const QString& Section) override;
    void DeleteKey(const QString& Section, const QString& Ident) override;
    /// Every change is saved as it is made; nothing to do.
    void UpdateFile() override {}

protected:
    /// A DWORD as a signed whole number, an 8-byte binary value as the float the program writes, a
    /// string as text; any other kind as Other.
    TStoredSetting StoredSetting(const QString& Section, const QString& Ident) override;

private:
    std::optional<TRegValue> value(const QString& Section, const QString& Ident);
    void put(const QString& Section, const QString& Ident, const TRegValue& V);
    QStringList sectionPath(const QString& Section) const;

    TRegistry FReg;
    QStringList FKeyPath; ///< the key from the root key's name on
};

} // namespace kv
