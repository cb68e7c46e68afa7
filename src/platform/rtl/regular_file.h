#pragma once
// Whether a name may be read as a document or saved over: only regular files qualify, so that a
// folder, a device or a named pipe is refused before an open could block on it or a save replace it.

#include <QString>

namespace kv {

/// True when Path names a regular file (a symbolic link to one included) or nothing yet (a new name,
/// a dangling link). False for a folder, a device, a named pipe or a socket, with the reason in German
/// in *why (when given), e.g. "Das ist ein Ordner und keine Datei.". The name is looked up, never
/// opened; a name that cannot be looked up (no access to its folder) counts as new, and the open or
/// save that follows tells why it fails.
bool IsRegularFileOrNew(const QString& path, QString* why = nullptr);

/// What a file of the type in Mode (st_mode) is, when it is no regular file, in German: "Das ist ein
/// Ordner und keine Datei.", "... eine benannte Pipe (FIFO) ...", "... ein Gerät ...", "... ein Socket ...".
QString FileKindText(unsigned Mode);

} // namespace kv
