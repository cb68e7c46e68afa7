#include "platform/rtl/regular_file.h"

#include <QFile>

#include <sys/stat.h>

namespace kv {

bool IsRegularFileOrNew(const QString& path, QString* why) {
    struct stat st {};
    // stat follows a symbolic link to what it names; a dangling link or a missing name fails here
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0) return true;
    if (S_ISREG(st.st_mode)) return true;
    if (why) {
        if (S_ISDIR(st.st_mode))
            *why = QStringLiteral("Das ist ein Ordner und keine Datei.");
        else if (S_ISFIFO(st.st_mode))
            *why = QStringLiteral("Das ist eine benannte Pipe (FIFO) und keine Datei.");
        else if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
            *why = QStringLiteral("Das ist ein Gerät und keine Datei.");
        else if (S_ISSOCK(st.st_mode))
            *why = QStringLiteral("Das ist ein Socket und keine Datei.");
        else
            *why = QStringLiteral("Das ist keine gewöhnliche Datei.");
    }
    return false;
}

} // namespace kv
