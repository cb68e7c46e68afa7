#include "core/foundation/stream_strings.h"

#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"

namespace kv {

void WriteUnicodeStr(TStream& S, const QString& Str) {
    S.WriteInt32(static_cast<int32_t>(Str.size()));
    for (QChar c : Str) S.WriteUInt16(c.unicode());
}

void WriteStrArray(TStream& S, const QStringList& Strings) {
    for (const QString& s : Strings) WriteStr(S, s);
}

void ReadUnicodeStr(TStream& S, QString& Str) {
    int32_t n = S.ReadInt32();
    S.CheckCount(n, 2);
    QByteArray raw(static_cast<qsizetype>(n) * 2, Qt::Uninitialized);
    S.ReadBuffer(raw.data(), raw.size());
    Str.resize(n);
    for (int32_t i = 0; i < n; ++i) {
        auto lo = static_cast<uint8_t>(raw[2 * i]);
        auto hi = static_cast<uint8_t>(raw[2 * i + 1]);
        Str[i] = QChar(static_cast<char16_t>(lo | (hi << 8)));
    }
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
