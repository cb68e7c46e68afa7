#pragma once
// Telling a regular file from a folder, a pipe or a device before anything opens it: opening a pipe
// (FIFO) for reading waits for a writer, and a device or folder is no document.

#include <QString>

namespace kv {

/// True when FileName names a regular file (a symbolic link is followed to its target) or nothing yet
/// (a new name). Otherwise false, and Why (when given) says in German what the name is instead: a
/// folder, a pipe, a device, a socket, or why it could not be looked at. Opens nothing.
bool IsRegularFileOrNew(const QString& FileName, QString* Why = nullptr);

} // namespace kv
