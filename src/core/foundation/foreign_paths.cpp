/*
 * Recognises paths written by Windows and maps those that do not exist here to a file of the same
 * name in the data folder, or to a fallback.
 */
#include "core/foundation/foreign_paths.h"

#include "core/foundation/kvd_types.h"

#include <QFileInfo>

namespace kv {

bool IsWindowsPath(const QString& Path) {
    const bool drive =
        Path.size() >= 2 && Path[1] == QLatin1Char(':') && Path[0].unicode() < 128 && Path[0].isLetter();
    return drive || Path.contains(QLatin1Char('\\'));
}

QString BareFileName(const QString& Path) {
    // Unifying the separators first lets one split serve mixed paths too: "C:\Daten/a.txt" gives
    // "a.txt".
    return QString(Path).replace(QLatin1Char('\\'), QLatin1Char('/')).section(QLatin1Char('/'), -1);
}

QString LocalFilePath(const QString& Stored, const QString& Fallback) {
    if (!IsWindowsPath(Stored) || QFileInfo::exists(Stored)) return Stored;
    const QString inData = DataFolder() + BareFileName(Stored);
    return QFileInfo::exists(inData) ? inData : Fallback;
}

} // namespace kv
