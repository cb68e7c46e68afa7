/*
 * Turns key paths written as text into lists of names and passes them, with the root key in front,
 * to the store. The open key, FCurrent, is only a remembered path below the root; the listings and
 * the calls that take a value name work on it, so a key is opened first. With read-only access the
 * creating and deleting calls return false, while the writers end in PutValue, which throws.
 */
#include "platform/registry/registry.h"

#include <bit>
#include <cstring>

namespace kv {

// ReadFloat and WriteFloat copy a double's bytes unswapped: 1.0 is stored as 00 00 00 00 00 00 F0
// 3F.
static_assert(std::endian::native == std::endian::little, "stored doubles are little-endian");

TRegistry::TRegistry(uint32_t Access, std::shared_ptr<TRegistryStore> Store)
    : FStore(Store ? std::move(Store) : RegistryStore()), FAccess(Access) {}

// The open path is relative to the root, so it is dropped before the root changes; kept, it would
// name a key under the new root that was not opened there.
void TRegistry::SetRootKey(const QString& Value) {
    CloseKey();
    FRootKey = Value;
}

QStringList TRegistry::fullPath(const QStringList& Below) const {
    QStringList p{FRootKey};
    p.append(Below);
    return p;
}

// With A\B open, "C\D" gives A, B, C, D and "\C\D" gives C, D. Empty parts are skipped, so doubled
// or trailing backslashes change nothing, and an empty Key means the open key itself.
QStringList TRegistry::resolve(const QString& Key) const {
    QStringList parts = Key.split('\\', Qt::SkipEmptyParts);
    if (Key.startsWith('\\') || !FOpen) return parts;
    return FCurrent + parts;
}

bool TRegistry::OpenKey(const QString& Key, bool CanCreate) {
    QStringList path = resolve(Key);
    QStringList full = fullPath(path);
    bool ok = FStore->KeyExists(full);
    if (!ok && CanCreate && !ReadOnly()) ok = FStore->CreateKey(full);
    // A failed call leaves the key opened before still open.
    if (ok) {
        FCurrent = path;
        FOpen = true;
    }
    return ok;
}

bool TRegistry::OpenKeyReadOnly(const QString& Key) {
    QStringList path = resolve(Key);
    if (!FStore->KeyExists(fullPath(path))) return false;
    // Set only once the key is found. KEY_READ has neither of the two bits (0x6) that ReadOnly
    // tests, so writing stays barred even after CloseKey or a later OpenKey.
    FAccess = KEY_READ;
    FCurrent = path;
    FOpen = true;
    return true;
}

void TRegistry::CloseKey() {
    FCurrent.clear();
    FOpen = false;
}

bool TRegistry::CreateKey(const QString& Key) {
    if (ReadOnly()) return false;
    QStringList full = fullPath(resolve(Key));
    if (!FStore->CreateKey(full)) throw ERegistryException(QString(msg::RegCreateKeyFailed).arg(Key));
    return true;
}

bool TRegistry::DeleteKey(const QString& Key) {
    if (ReadOnly()) return false;
    QStringList path = resolve(Key);
    // An empty path would be the root key with everything under it.
    if (path.isEmpty()) return false;
    return FStore->DeleteKey(fullPath(path));
}

bool TRegistry::KeyExists(const QString& Key) const {
    return FStore->KeyExists(fullPath(resolve(Key)));
}

bool TRegistry::HasSubKeys() const {
    return !FStore->KeyNames(fullPath(FCurrent)).isEmpty();
}

void TRegistry::GetKeyNames(QStringList& Strings) const {
    Strings = FStore->KeyNames(fullPath(FCurrent));
}

void TRegistry::GetValueNames(QStringList& Strings) const {
    Strings = FStore->ValueNames(fullPath(FCurrent));
}

std::optional<TRegValue> TRegistry::GetValue(const QString& Name) const {
    return FStore->Value(fullPath(FCurrent), Name);
}

bool TRegistry::ValueExists(const QString& Name) const {
    return GetValue(Name).has_value();
}

bool TRegistry::DeleteValue(const QString& Name) {
    if (ReadOnly()) return false;
    return FStore->DeleteValue(fullPath(FCurrent), Name);
}

TRegDataType TRegistry::GetDataType(const QString& Name) const {
    auto v = GetValue(Name);
    if (!v) return rdUnknown;
    switch (v->Kind) {
    case REG_SZ:
        return rdString;
    case REG_EXPAND_SZ:
        return rdExpandString;
    case REG_DWORD:
        return rdInteger;
    case REG_BINARY:
        return rdBinary;
    default:
        return rdUnknown;
    }
}

int32_t TRegistry::GetDataSize(const QString& Name) const {
    auto v = GetValue(Name);
    return v ? static_cast<int32_t>(v->Bytes().size()) : -1;
}

TRegValue TRegistry::get(const QString& Name) const {
    auto v = GetValue(Name);
    if (!v) throw ERegistryException(QString(msg::RegGetDataFailed).arg(Name));
    return *v;
}

// Asks GetValue rather than get, which throws for a missing value; a value of another kind still
// throws here.
QString TRegistry::ReadString(const QString& Name) const {
    auto v = GetValue(Name);
    if (!v) return QString();
    if (!v->IsString()) throw ERegistryException(QString(msg::RegInvalidDataType).arg(Name));
    return v->Text;
}

int32_t TRegistry::ReadInteger(const QString& Name) const {
    TRegValue v = get(Name);
    if (v.Kind != REG_DWORD) throw ERegistryException(QString(msg::RegInvalidDataType).arg(Name));
    // The same 32 bits read as signed: 0xFFFFFFFF gives -1, the reverse of WriteInteger.
    return static_cast<int32_t>(v.DWord);
}

bool TRegistry::ReadBool(const QString& Name) const {
    return ReadInteger(Name) != 0;
}

double TRegistry::ReadFloat(const QString& Name) const {
    TRegValue v = get(Name);
    // The length is tested first because memcpy below takes eight bytes whatever the array holds.
    if (v.Kind != REG_BINARY || v.Data.size() != static_cast<qsizetype>(sizeof(double)))
        throw ERegistryException(QString(msg::RegInvalidDataType).arg(Name));
    double d = 0;
    std::memcpy(&d, v.Data.constData(), sizeof d); // little-endian, as the stored bytes
    return d;
}

QByteArray TRegistry::ReadBinaryData(const QString& Name) const {
    return get(Name).Bytes();
}

// Read-only access is tested first, so the store is not touched then; a refusal by the store
// raises the same exception.
void TRegistry::PutValue(const QString& Name, const TRegValue& Value) {
    if (ReadOnly() || !FStore->SetValue(fullPath(FCurrent), Name, Value))
        throw ERegistryException(QString(msg::RegSetDataFailed).arg(Name));
}

void TRegistry::WriteString(const QString& Name, const QString& Value) {
    PutValue(Name, TRegValue::String(Value));
}

void TRegistry::WriteExpandString(const QString& Name, const QString& Value) {
    PutValue(Name, TRegValue::String(Value, REG_EXPAND_SZ));
}

void TRegistry::WriteInteger(const QString& Name, int32_t Value) {
    PutValue(Name, TRegValue::Integer(static_cast<uint32_t>(Value)));
}

void TRegistry::WriteBool(const QString& Name, bool Value) {
    WriteInteger(Name, Value ? 1 : 0);
}

void TRegistry::WriteFloat(const QString& Name, double Value) {
    QByteArray b(sizeof(double), '\0');
    std::memcpy(b.data(), &Value, sizeof Value);
    PutValue(Name, TRegValue::Binary(b));
}

void TRegistry::WriteBinaryData(const QString& Name, const QByteArray& Value) {
    PutValue(Name, TRegValue::Binary(Value));
}

} // namespace kv
