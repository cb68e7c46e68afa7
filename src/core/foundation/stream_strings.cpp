#include "core/foundation/stream_strings.h"

#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"

#include <QtEndian>
#include <array>
#include <cstring>

namespace kv {

void WriteUnicodeStr(TStream& S, const QString& Str) {
    S.WriteInt32(static_cast<int32_t>(Str.size()));
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    S.WriteBuffer(Str.constData(), static_cast<int64_t>(Str.size()) * 2); // the code units as they are
#else
    for (QChar c : Str) S.WriteUInt16(c.unicode());
#endif
}

void WriteStrArray(TStream& S, const QStringList& Strings) {
    for (const QString& s : Strings) WriteStr(S, s);
}

namespace {

#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
/// Short texts recur throughout a file (soil groups, colours, dates, sample names): the last text read
/// for each slot is kept and handed out again, shared, instead of a new allocation for every copy. A
/// shared text detaches when one holder changes it. Bounded: 1,024 slots of at most 32 code units.
constexpr int32_t SharedTextMaxLength = 32;
constexpr size_t SharedTextSlots = 1024;

QString sharedText(const uint8_t* Bytes, int32_t Length) {
    thread_local std::array<QString, SharedTextSlots> cache;
    const size_t byteCount = static_cast<size_t>(Length) * 2;
    uint32_t h = 2166136261u; // FNV-1a
    for (size_t i = 0; i < byteCount; ++i)
        h = (h ^ Bytes[i]) * 16777619u;
    QString& slot = cache[h & (SharedTextSlots - 1)];
    if (slot.size() == Length && std::memcmp(slot.constData(), Bytes, byteCount) == 0) return slot;
    QString text(Length, Qt::Uninitialized);
    std::memcpy(text.data(), Bytes, byteCount);
    slot = text;
    return text;
}
#endif

} // namespace

void ReadUnicodeStr(TStream& S, QString& Str) {
    const int32_t n = S.ReadInt32();
    if (n == 0) {
        Str = QStringLiteral(""); // empty, not null, without an allocation
        return;
    }
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    // a memory stream's bytes are the code units as they are: no copy in between
    if (n > 0 && n <= SharedTextMaxLength) {
        if (const uint8_t* p = S.ReadInPlace(static_cast<int64_t>(n) * 2)) {
            Str = sharedText(p, n);
            return;
        }
    }
#endif
    S.CheckCount(n, 2);
    // straight into the string's own storage; Str changes only when the whole text was read
    QString text(n, Qt::Uninitialized);
    S.ReadBuffer(text.data(), static_cast<int64_t>(n) * 2);
#if Q_BYTE_ORDER == Q_BIG_ENDIAN
    for (QChar& c : text)
        c = QChar(qFromLittleEndian(c.unicode()));
#endif
    Str = std::move(text);
}

QString ReadUnicodeStr(TStream& S) {
    QString s;
    ReadUnicodeStr(S, s);
    return s;
}

void ReadAnsiStr(TStream& S, QByteArray& Str) {
    int32_t n = S.ReadInt32();
    S.CheckCount(n, 1);
    Str.resize(n);
    S.ReadBuffer(Str.data(), n);
}

QByteArray ReadAnsiStr(TStream& S) {
    QByteArray b;
    ReadAnsiStr(S, b);
    return b;
}

void ReadStr(TStream& S, bool IsUnicode, QString& Str) {
    if (IsUnicode) {
        ReadUnicodeStr(S, Str);
    } else {
        Str = FromWin1252(ReadAnsiStr(S));
    }
}

QString ReadStr(TStream& S, bool IsUnicode) {
    QString s;
    ReadStr(S, IsUnicode, s);
    return s;
}

void ReadShortStr(TStream& S, QString& Str) {
    uint8_t n = S.ReadByte();
    char buf[256];
    S.ReadBuffer(buf, n);
    Str = FromWin1252(buf, n);
}

QString ReadShortStr(TStream& S) {
    QString s;
    ReadShortStr(S, s);
    return s;
}

void WriteShortStr(TStream& S, const QString& Str) {
    QByteArray b = ToWin1252(Str.left(255));
    S.WriteByte(static_cast<uint8_t>(b.size()));
    S.WriteBuffer(b.constData(), b.size());
}

void WriteAnsiStr(TStream& S, const QString& Str) {
    QByteArray b = ToWin1252(Str);
    S.WriteInt32(static_cast<int32_t>(b.size()));
    S.WriteBuffer(b.constData(), b.size());
}

} // namespace kv
