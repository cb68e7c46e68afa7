#pragma once
// Strings as the stored formats hold them.
//  UTF-16 string:     int32 count of code units, then the code units (every string written; files >= 7.0)
//  8-bit long string: int32 count of bytes, then Windows-1252 bytes (files before 7.0)
//  short string:      one length byte, then Windows-1252 bytes (files before 2.0 and some older fields)

#include "platform/rtl/stream.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kv {

void WriteUnicodeStr(TStream& S, const QString& Str);
/// The string writer of every store routine (UTF-16).
inline void WriteStr(TStream& S, const QString& Str) { WriteUnicodeStr(S, Str); }
/// WriteStr for each element; no count is written.
void WriteStrArray(TStream& S, const QStringList& Strings);

/// IsUnicode: a UTF-16 string; else an 8-bit long string converted from Windows-1252.
/// Load routines pass FileAtLeast70 unless the field is always UTF-16.
void ReadStr(TStream& S, bool IsUnicode, QString& Str);
QString ReadStr(TStream& S, bool IsUnicode);
void ReadUnicodeStr(TStream& S, QString& Str);
QString ReadUnicodeStr(TStream& S);
/// int32 count, then that many bytes, unconverted.
void ReadAnsiStr(TStream& S, QByteArray& Str);
QByteArray ReadAnsiStr(TStream& S);
/// One length byte, then the bytes, converted from Windows-1252.
void ReadShortStr(TStream& S, QString& Str);
QString ReadShortStr(TStream& S);
inline void ReadShortString(TStream& S, QString& Str) { ReadShortStr(S, Str); }

/// Writes a short string (used only by writers of older layouts in tests and tools).
void WriteShortStr(TStream& S, const QString& Str);
/// Writes an 8-bit long string in Windows-1252.
void WriteAnsiStr(TStream& S, const QString& Str);

} // namespace kv
