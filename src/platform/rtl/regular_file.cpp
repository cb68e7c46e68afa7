#include "platform/rtl/regular_file.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace kv {

bool IsRegularFileOrNew(const QString& FileName, QString* Why) {
    auto refuse = [&](const QString& Text) {
        if (Why) *Why = Text;
        return false;
    };
    if (FileName.isEmpty()) return refuse(QStringLiteral("es ist kein Dateiname angegeben"));
    const QByteArray path = QFile::encodeName(FileName);
    struct stat st {};
    // stat looks at the name's target without opening it
    if (::stat(path.constData(), &st) != 0) {
        const int err = errno;
        if (err == ENOENT) {
            // a dangling symbolic link is no new name: writing it would create its target elsewhere
            struct stat link {};
            if (::lstat(path.constData(), &link) == 0)
                return refuse(QStringLiteral("die Verknüpfung zeigt ins Leere"));
            return true;
        }
        return refuse(QString::fromLocal8Bit(std::strerror(err)));
    }
    if (S_ISREG(st.st_mode)) return true;
    if (S_ISDIR(st.st_mode)) return refuse(QStringLiteral("das ist ein Ordner, keine Datei"));
    if (S_ISFIFO(st.st_mode)) return refuse(QStringLiteral("das ist eine Pipe (FIFO), keine Datei"));
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return refuse(QStringLiteral("das ist ein Gerät, keine Datei"));
    if (S_ISSOCK(st.st_mode)) return refuse(QStringLiteral("das ist ein Socket, keine Datei"));
    return refuse(QStringLiteral("das ist keine gewöhnliche Datei"));
}

} // namespace kv
