#pragma once
// The signal of the file-size limit.

namespace kv {

/// Ignores the signal a write beyond the process's file-size limit raises (SIGXFSZ), whose default
/// action ends the process: the write then fails with EFBIG and the save says so ("Die Datei ist zu groß
/// für den Datenträger."). Called at the start of every program that saves files.
void IgnoreFileSizeSignal();

} // namespace kv
