#pragma once
// The refusal of a damaged document: where the reading of its object records stopped and the message
// that says which file, what was expected and where.

#include <QString>
#include <cstdint>

namespace kv {

/// Where the last failed read of object records stood: the class of the innermost object whose record
/// could not be read and the byte its record starts at (-1 and empty when no record was being read).
/// ReadObjectFromStream fills it as a failure passes; a reader of a whole document clears it first.
struct TObjectReadFailure {
    QString ClassName;
    int64_t Start = -1;
};
TObjectReadFailure& ObjectReadFailure();

/// The refusal of a damaged document in German: which file (Kind names its sort, "Die Projektdatei"),
/// what was expected (Cause, the reader's message, the class library's short English texts explained),
/// and where: the byte Offset of Size the reading stopped at, and the object record it was in.
QString DamagedFileMessage(const QString& Kind, const QString& FileName, const QString& Cause, int64_t Offset,
                           int64_t Size);

} // namespace kv
