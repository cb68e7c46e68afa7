#include "platform/rtl/regular_file.h"

#include <QFile>

#include <sys/stat.h>

namespace kv {

QString FileKindText(unsigned Mode) {
    if (S_ISDIR(Mode)) return QStringLiteral("Das ist ein Ordner und keine Datei.");
    if (S_ISFIFO(Mode)) return QStringLiteral("Das ist eine benannte Pipe (FIFO) und keine Datei.");
    if (S_ISCHR(Mode) || S_ISBLK(Mode)) return QStringLiteral("Das ist ein Gerät und keine Datei.");
    if (S_ISSOCK(Mode)) return QStringLiteral("Das ist ein Socket und keine Datei.");
    return QStringLiteral("Das ist keine gewöhnliche Datei.");
}

bool IsRegularFileOrNew(const QString& path, QString* why) {
    struct stat st {};
    // stat follows a symbolic link to what it names; a dangling link or a missing name fails here
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0) return true;
    if (S_ISREG(st.st_mode)) return true;
    if (why) *why = FileKindText(st.st_mode);
    return false;
}

} // namespace kv
