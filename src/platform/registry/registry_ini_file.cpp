/*
 * Keeps a settings file as a registry key: FileName is the path of the base key, a section a path
 * of subkeys below it, and Ident a value name. Reads convert the stored value by its kind and fall
 * back on Default; writes go through put straight to the store. FReg supplies the root key, the
 * store and the access, but its open key plays no part in finding values.
 */
#include "platform/registry/registry_ini_file.h"

#include <bit>
#include <cstring>

namespace kv {

TRegistryIniFile::TRegistryIniFile(const QString& FileName, uint32_t Access,
                                   std::shared_ptr<TRegistryStore> Store)
    : TCustomIniFile(FileName), FReg(Access, std::move(Store)) {
    FKeyPath = QStringList{FReg.RootKey()} + FileName.split('\\', Qt::SkipEmptyParts);
    // The leading backslash makes the path count from the root key. Read-only access creates no
    // key here.
    if (!FReg.ReadOnly()) FReg.OpenKey('\\' + FileName, true);
}

QStringList TRegistryIniFile::sectionPath(const QString& Section) const {
    return FKeyPath + Section.split('\\', Qt::SkipEmptyParts);
}

std::optional<TRegValue> TRegistryIniFile::value(const QString& Section, const QString& Ident) {
    return FReg.Store().Value(sectionPath(Section), Ident);
}

// CreateKey comes first because the section may not exist yet; it must also succeed for a key
// already there, since every typed write passes through here.
void TRegistryIniFile::put(const QString& Section, const QString& Ident, const TRegValue& V) {
    QStringList path = sectionPath(Section);
    if (FReg.ReadOnly() || !FReg.Store().CreateKey(path) || !FReg.Store().SetValue(path, Ident, V))
        throw ERegistryException(QString(msg::RegSetDataFailed).arg(Ident));
}

QString TRegistryIniFile::ReadString(const QString& Section, const QString& Ident, const QString& Default) {
    auto v = value(Section, Ident);
    if (!v) return Default;
    if (v->IsString()) return v->Text;
    if (v->Kind == REG_DWORD) return QString::number(static_cast<int32_t>(v->DWord));
    return Default;
}

void TRegistryIniFile::WriteString(const QString& Section, const QString& Ident, const QString& Value) {
    put(Section, Ident, TRegValue::String(Value));
}

// A DWORD is taken as it is and a text is parsed, so "$10" gives 16; binary data gives Default.
int32_t TRegistryIniFile::ReadInteger(const QString& Section, const QString& Ident, int32_t Default) {
    auto v = value(Section, Ident);
    if (!v) return Default;
    if (v->Kind == REG_DWORD) return static_cast<int32_t>(v->DWord);
    int32_t r = Default;
    if (v->IsString() && TryParseIniInteger(v->Text, r)) return r;
    return Default;
}

// A value stored as text stays text and keeps its own text kind; a missing value or one of another
// kind becomes a DWORD.
void TRegistryIniFile::WriteInteger(const QString& Section, const QString& Ident, int32_t Value) {
    auto v = value(Section, Ident);
    if (v && v->IsString())
        put(Section, Ident, TRegValue::String(QString::number(Value), v->Kind));
    else
        put(Section, Ident, TRegValue::Integer(static_cast<uint32_t>(Value)));
}

bool TRegistryIniFile::ReadBool(const QString& Section, const QString& Ident, bool Default) {
    return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

// The other way round from WriteInteger: only an existing DWORD stays one, and a missing value
// becomes text. ReadBool takes both forms.
void TRegistryIniFile::WriteBool(const QString& Section, const QString& Ident, bool Value) {
    auto v = value(Section, Ident);
    if (v && v->Kind == REG_DWORD)
        put(Section, Ident, TRegValue::Integer(Value ? 1 : 0));
    else
        put(Section, Ident, TRegValue::String(Value ? QStringLiteral("1") : QStringLiteral("0")));
}

double TRegistryIniFile::ReadFloat(const QString& Section, const QString& Ident, double Default) {
    auto v = value(Section, Ident);
    if (!v) return Default;
    if (v->Kind == REG_BINARY && v->Data.size() == static_cast<qsizetype>(sizeof(double))) {
        static_assert(std::endian::native == std::endian::little);
        double d = 0;
        std::memcpy(&d, v->Data.constData(), sizeof d);
        return d;
    }
    if (v->IsString()) return TCustomIniFile::ReadFloat(Section, Ident, Default);
    return Default;
}

// Does not look at the stored kind: a number held as text is replaced by eight bytes of binary
// data, which ReadFloat reads back.
void TRegistryIniFile::WriteFloat(const QString& Section, const QString& Ident, double Value) {
    QByteArray b(sizeof(double), '\0');
    std::memcpy(b.data(), &Value, sizeof Value);
    put(Section, Ident, TRegValue::Binary(b));
}

QByteArray TRegistryIniFile::ReadBinary(const QString& Section, const QString& Ident,
                                        const QByteArray& Default) {
    auto v = value(Section, Ident);
    if (!v) return Default;
    if (v->IsString()) return TCustomIniFile::ReadBinary(Section, Ident, Default);
    return v->Bytes();
}

void TRegistryIniFile::WriteBinary(const QString& Section, const QString& Ident, const QByteArray& Value) {
    put(Section, Ident, TRegValue::Binary(Value));
}

// A missing value returns s as it begins, with ssMissing. Any eight-byte binary value counts as a
// double, since its kind does not tell what was written.
TStoredSetting TRegistryIniFile::StoredSetting(const QString& Section, const QString& Ident) {
    TStoredSetting s;
    const auto v = value(Section, Ident);
    if (!v) return s;
    if (v->Kind == REG_DWORD) {
        s.What = TStoredSetting::ssNumber;
        // Signed, so 0xFFFFFFFF is -1 and falls below a range starting at 0, instead of being
        // 4294967295.
        s.Number = static_cast<int32_t>(v->DWord);
    } else if (v->IsString()) {
        s.What = TStoredSetting::ssText;
        s.Text = v->Text;
    } else if (v->Kind == REG_BINARY && v->Data.size() == static_cast<qsizetype>(sizeof(double))) {
        static_assert(std::endian::native == std::endian::little);
        double d = 0;
        std::memcpy(&d, v->Data.constData(), sizeof d);
        s.What = TStoredSetting::ssNumber;
        s.Number = d;
    } else {
        s.What = TStoredSetting::ssOther;
        // Three bytes of binary data give "hex (Binärdaten von 3 Bytes)"; another kind shows its
        // number in base 16, so 11 gives "hex(b)".
        s.Kind = v->Kind == REG_BINARY ? QStringLiteral("hex (Binärdaten von %1 Bytes)").arg(v->Data.size())
                                       : QStringLiteral("hex(%1)").arg(v->Kind, 0, 16);
    }
    return s;
}

bool TRegistryIniFile::SectionExists(const QString& Section) {
    return FReg.Store().KeyExists(sectionPath(Section));
}

bool TRegistryIniFile::ValueExists(const QString& Section, const QString& Ident) {
    return value(Section, Ident).has_value();
}

void TRegistryIniFile::ReadSection(const QString& Section, QStringList& Strings) {
    Strings = FReg.Store().ValueNames(sectionPath(Section));
}

void TRegistryIniFile::ReadSections(QStringList& Strings) {
    Strings = FReg.Store().KeyNames(FKeyPath);
}

void TRegistryIniFile::EraseSection(const QString& Section) {
    if (FReg.ReadOnly()) throw ERegistryException(QString(msg::RegSetDataFailed).arg(Section));
    // An empty section name would be the base key, and erasing that would take the whole settings
    // file along; such a call does nothing.
    if (!Section.split('\\', Qt::SkipEmptyParts).isEmpty()) FReg.Store().DeleteKey(sectionPath(Section));
}

// Removes one value, not a key. The store's result is not looked at, so only read-only access is
// reported from here.
void TRegistryIniFile::DeleteKey(const QString& Section, const QString& Ident) {
    if (FReg.ReadOnly()) throw ERegistryException(QString(msg::RegSetDataFailed).arg(Ident));
    FReg.Store().DeleteValue(sectionPath(Section), Ident);
}

} // namespace kv
