/*
 * Holds the global flags and version words that say which fields a file has. SetFileFormat derives
 * every flag from one version pair, and the guard applies such a pair and falls back to the
 * program's own version when it goes. The symbol version words stay outside this and survive a
 * reset.
 */
#include "core/foundation/file_format.h"

#include "core/foundation/kvd_types.h"

namespace kv {

bool FileAtLeast20 = true;
bool FileAtLeast30 = true;
bool FileAtLeast50 = true;
bool FileAtLeast60 = true;
bool FileAtLeast63 = true;
bool FileAtLeast64 = true;
bool FileAtLeast65 = true;
bool FileAtLeast68 = true;
bool FileAtLeast70 = true;
bool FileAtLeast71 = true;

uint16_t FileVersionMajor = ProgramFileVersionMajor;
uint16_t FileVersionMinor = ProgramFileVersionMinor;

uint16_t SymbolFileVersionMajor = SymbolFileVersionMajorCurrent;
uint16_t SymbolFileVersionMinor = SymbolFileVersionMinorCurrent;

void SetFileFormat(uint16_t M, uint16_t m) {
    FileVersionMajor = M;
    FileVersionMinor = m;
    FileAtLeast20 = M >= OldFileVersionLimits[0];
    FileAtLeast30 = M > OldFileVersionLimits[0];
    FileAtLeast50 = M >= OldFileVersionLimits[2];
    FileAtLeast60 = M >= 6;
    // The minor number counts only within major 6: 6.4 turns on 63 and 64 but not 65, while 7.0
    // passes by its major alone.
    FileAtLeast63 = M >= 7 || (M == 6 && m >= 3);
    FileAtLeast64 = M >= 7 || (M == 6 && m >= 4);
    FileAtLeast65 = M >= 7 || (M == 6 && m >= 5);
    FileAtLeast68 = M >= 7 || (M == 6 && m >= 8);
    FileAtLeast70 = M >= 7;
    FileAtLeast71 = M > 7 || (M == 7 && m >= 1);
}

void ResetFileFormat() { SetFileFormat(ProgramFileVersionMajor, ProgramFileVersionMinor); }

TFileFormatGuard::TFileFormatGuard(uint16_t Major, uint16_t Minor, bool KeepNewest) {
    SetFileFormat(Major, Minor);
    // Has to follow SetFileFormat, which sets this flag from the version; the version words keep
    // the file's own numbers.
    if (KeepNewest) FileAtLeast71 = true;
}

} // namespace kv
