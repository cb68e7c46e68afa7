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

/// The files the program makes or opens on its own beside a file it was given (the settings file's lock
/// and backup, a field book's journals) are named here, at the given file's real place: its symbolic
/// links followed, as the libraries that open those files do (a database puts its journal beside the
/// file a link names, not beside the link).

/// File's name with every symbolic link followed (as far as they lead, for a link that names nothing yet),
/// absolute; File itself when it cannot be looked up.
QString ResolvedFileName(const QString& File);
/// The name of the file Suffix beside File's real place: ResolvedFileName(File) + Suffix.
QString SideFileName(const QString& File, const QString& Suffix);
/// Whether that side file may be made or opened: nothing is there yet, or a regular file (a link to one
/// included). False for a folder, a named pipe, a device or a socket, with the reason in *why, so that
/// no open blocks on it and no save replaces it. *Name (when given) gets the side file's name.
bool SideFileUsable(const QString& File, const QString& Suffix, QString* Name = nullptr, QString* why = nullptr);

/// What a file of the type in Mode (st_mode) is, when it is no regular file, in German: "Das ist ein
/// Ordner und keine Datei.", "... eine benannte Pipe (FIFO) ...", "... ein Gerät ...", "... ein Socket ...".
QString FileKindText(unsigned Mode);

} // namespace kv
