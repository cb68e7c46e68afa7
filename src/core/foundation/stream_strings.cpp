#include "core/foundation/stream_strings.h"

#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"

#include <QtEndian>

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

void ReadUnicodeStr(TStream& S, QString& Str) {
    int32_t n = S.ReadInt32();
    S.CheckCount(n, 2);
    if (n == 0) {
        Str = QStringLiteral(""); // empty, not null, without an allocation
        return;
    }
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

int32_t ReadSmallInt(TStream& S) { return S.ReadInt16(); }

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
