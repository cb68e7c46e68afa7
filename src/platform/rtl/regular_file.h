#pragma once
// Whether a name may be read as a document or saved over: only regular files qualify, so that a
// folder, a device or a named pipe is refused before an open could block on it or a save replace it.

#include <QString>

#include <initializer_list>

namespace kv {

/// True when Path names a regular file (a symbolic link to one included) or nothing yet (a new name,
/// a dangling link). False for a folder, a device, a named pipe or a socket, with the reason in German
/// in *why (when given), e.g. "Das ist ein Ordner und keine Datei.". The name is looked up, never
/// opened; a name that cannot be looked up (no access to its folder) counts as new, and the open or
/// save that follows tells why it fails.
bool IsRegularFileOrNew(const QString& path, QString* why = nullptr);

/// The files the program names itself beside a file it was given (a project's backup "NAME.BAK", the
/// settings file's lock and backup, a field book's journals) are its own: they are named here, at the
/// given file's real place (its symbolic links followed, as the libraries that open those files do: a
/// database puts its journal beside the file a link names, not beside the link), and nothing stands at
/// such a name but a regular file of the program or nothing at all. A symbolic link there (to a file, a
/// folder, or to nothing) is refused like a folder, a pipe or a device: nothing is written through it,
/// and no file is made where a dangling one points. scripts/check-side-files finds a side file named by
/// hand.

/// File's name with every symbolic link followed (as far as they lead, for a link that names nothing yet),
/// absolute; File itself when it cannot be looked up.
QString ResolvedFileName(const QString& File);
/// The name of the file Suffix beside File's real place: ResolvedFileName(File) + Suffix.
QString SideFileName(const QString& File, const QString& Suffix);
/// The name of the file beside File's real place that differs from it in its extension alone: Extension
/// (".BAK") in place of the last one, or appended where the name has none.
QString SideFileNameWithExtension(const QString& File, const QString& Extension);
/// Whether the side file Side may be made, opened or replaced: nothing is there yet, or a regular file
/// that is no symbolic link. False for a symbolic link of any kind, a folder, a named pipe, a device or a
/// socket, with the reason in German in *why (what stands there and what the user can do). The name is
/// looked up (lstat), never opened.
bool IsSideFileFree(const QString& Side, QString* why = nullptr);
/// The same for the side file Suffix beside File (SideFileName). *Name (when given) gets its name.
bool SideFileUsable(const QString& File, const QString& Suffix, QString* Name = nullptr, QString* why = nullptr);
/// The same for several side files of File: false at the first that may not be used.
bool SideFilesUsable(const QString& File, std::initializer_list<const char*> Suffixes, QString* Name = nullptr,
                     QString* why = nullptr);

/// What a file of the type in Mode (st_mode) is, when it is no regular file, in German: "Das ist ein
/// Ordner und keine Datei.", "... eine benannte Pipe (FIFO) ...", "... ein Gerät ...", "... ein Socket ...".
QString FileKindText(unsigned Mode);

} // namespace kv
