#pragma once
// Paths that settings and documents stored on another system: a Windows path names nothing here, so
// the file it meant is looked for by its name in the program's data folder.

#include <QString>

namespace kv {

/// A path as Windows writes it: on a drive ("C:\Daten", "c:"), on a network share ("\\server\share"), or
/// with a backslash between its parts.
bool IsWindowsPath(const QString& Path);
/// The last part of a path written here or on Windows (either separator): its file name.
QString BareFileName(const QString& Path);
/// A stored file path as this system can use it: a Windows path that names nothing here becomes the file
/// of the same name in the data folder when that is there, else Fallback; any other path stays.
QString LocalFilePath(const QString& Stored, const QString& Fallback);

} // namespace kv
