#pragma once
// Text files the user edits by hand (abbreviation list, stratigraphy import): their bytes as text.

#include "platform/rtl/read_file.h"

#include <QByteArray>
#include <QString>

namespace kv {

/// Decodes by the byte-order mark when there is one (UTF-8, UTF-16, UTF-32; the mark is dropped);
/// otherwise as UTF-8 when the bytes are valid UTF-8, else as Windows-1252.
QString DecodeTextFile(const QByteArray& Bytes);

/// The bytes of a file, through the reading door, at most Bound of them; raises EFOpenError when it
/// cannot be opened (missing, no regular file, larger than Bound) and EReadError when it cannot be read
/// to its end.
QByteArray ReadWholeFile(const QString& FileName, int64_t Bound = ReadBound::Settings);

/// FileName with its extension (from the last dot of the last path element) replaced by Ext
/// (".xml"); appended when the name has no extension.
QString ChangeFileExt(const QString& FileName, const QString& Ext);

} // namespace kv
