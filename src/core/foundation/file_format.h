#pragma once
// The file-format flags: which fields the file being read holds. All true at rest.

#include <cstdint>

namespace kv {

extern bool FileAtLeast20;
extern bool FileAtLeast30;
extern bool FileAtLeast50;
extern bool FileAtLeast60;
extern bool FileAtLeast63;
extern bool FileAtLeast64;
extern bool FileAtLeast65;
extern bool FileAtLeast68;
extern bool FileAtLeast70;
extern bool FileAtLeast71;

/// Version of the project file being read or written; the program's own 7.1 at rest.
extern uint16_t FileVersionMajor;
extern uint16_t FileVersionMinor;

/// Version of the symbol library being read; 4.0 at rest.
extern uint16_t SymbolFileVersionMajor;
extern uint16_t SymbolFileVersionMinor;

/// Sets the version words and every flag from a file's version.
void SetFileFormat(uint16_t Major, uint16_t Minor);
/// Sets all flags true and the version words to the program's own version.
void ResetFileFormat();

/// Sets the flags from a file's version for its lifetime and always resets them afterwards,
/// also when the read fails with an exception. Reads must not nest.
class TFileFormatGuard {
public:
    /// KeepNewest leaves FileAtLeast71 on (the rescue of damaged files scans that way).
    TFileFormatGuard(uint16_t Major, uint16_t Minor, bool KeepNewest = false);
    ~TFileFormatGuard() { ResetFileFormat(); }
    TFileFormatGuard(const TFileFormatGuard&) = delete;
    TFileFormatGuard& operator=(const TFileFormatGuard&) = delete;
};

} // namespace kv
