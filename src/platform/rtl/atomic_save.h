#pragma once
// Saving a file so that a failure leaves the previous file as it was, and telling why it failed.

#include <QString>

#include <cstdint>
#include <functional>

class QFileDevice;

namespace kv {

/// Writes Size bytes from Data to FileName: into a temporary file in the same folder, flushed, closed
/// with its result checked, and renamed over FileName only then; BeforeRename runs once every byte is
/// written (a backup copy of the old file, say). Raises EFCreateError with CreateText when the
/// temporary file cannot be made, EWriteError with WriteText when writing, closing or renaming fails;
/// both texts take the file name as %1 and the cause (SaveFailureText) as %2. Nothing is left behind.
void SaveFileAtomically(const QString& FileName, const void* Data, int64_t Size, const QString& CreateText,
                        const QString& WriteText, const std::function<void()>& BeforeRename = {});

/// The cause of a failed write in words: a full disk or quota, a file beyond the allowed size, a
/// write-protected medium and a refused access are named; otherwise the device's own text, or the
/// system's text for Err (the errno right after the failing call) where the device has none.
QString SaveFailureText(const QFileDevice& F, int Err);

} // namespace kv
