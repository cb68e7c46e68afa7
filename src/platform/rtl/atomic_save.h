#pragma once
// Saving a file so that a failure leaves the previous file as it was, and telling why it failed.

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QFileDevice;
class QTemporaryDir;

namespace kv {

/// Writes Size bytes from Data to FileName: into a temporary file in the same folder, flushed, closed
/// with its result checked, and renamed over FileName only then; BeforeRename runs once every byte is
/// written (a backup copy of the old file, say). Raises EFCreateError with CreateText when the
/// temporary file cannot be made, EWriteError with WriteText when writing, closing or renaming fails;
/// both texts take the file name as %1 and the cause (SaveFailureText) as %2. Nothing is left behind.
void SaveFileAtomically(const QString& FileName, const void* Data, int64_t Size, const QString& CreateText,
                        const QString& WriteText, const std::function<void()>& BeforeRename = {});

/// Writes a side file the program names itself (a backup, see regular_file.h) the same way, but never
/// through a symbolic link: a link of any kind, a folder, a pipe or a device at Side raises EFCreateError
/// with CreateText (%1 Side, %2 the reason) and is left as it is; the new file is renamed over the name
/// itself. Failures as for SaveFileAtomically.
void SaveSideFileAtomically(const QString& Side, const void* Data, int64_t Size, const QString& CreateText,
                            const QString& WriteText);

/// The cause of a failed write in words: a full disk or quota, a file beyond the allowed size, a
/// write-protected medium and a refused access are named; otherwise the device's own text, or the
/// system's text for Err (the errno right after the failing call) where the device has none.
QString SaveFailureText(const QFileDevice& F, int Err);

/// For writers whose library writes only to a file name (pictures, drawings, workbooks, documents):
/// the library writes Name(), a file in a private temporary folder, and Save() puts that file's bytes
/// to the target through SaveFileAtomically. The scratch file goes in every case.
class TScratchFile {
public:
    /// Raises EFCreateError with CreateText (%1 the target, %2 the cause) when no scratch file can be made.
    TScratchFile(const QString& Target, const QString& CreateText);
    ~TScratchFile();
    TScratchFile(const TScratchFile&) = delete;
    TScratchFile& operator=(const TScratchFile&) = delete;

    const QString& Target() const { return FTarget; }
    /// The file the library writes; it ends as the target does (a library may go by the extension).
    const QString& Name() const { return FName; }
    /// The written scratch file replaces the target; the texts as for SaveFileAtomically.
    void Save(const QString& CreateText, const QString& WriteText);

private:
    QString FTarget;
    QString FName;
    std::unique_ptr<QTemporaryDir> FDir;
};

/// For tests only: every later atomic save fails with Err once AfterBytes bytes of its file are
/// written, as a disk that fills would (ENOSPC); a negative AfterBytes takes the fault away.
void InjectSaveFault(int64_t AfterBytes, int Err);

} // namespace kv
