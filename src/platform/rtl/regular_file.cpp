#include "platform/rtl/regular_file.h"

#include <QFile>
#include <QFileInfo>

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

QString ResolvedFileName(const QString& File) {
    if (File.isEmpty()) return File;
    const QFileInfo info(File);
    const QString real = info.canonicalFilePath();
    if (!real.isEmpty()) return real;
    // nothing there yet: a link is followed as far as it leads (a bounded number of steps, as the
    // system's own lookup does)
    QString path = info.absoluteFilePath();
    for (int step = 0; step < 40; ++step) {
        const QFileInfo link(path);
        if (!link.isSymLink()) break;
        path = link.symLinkTarget();
    }
    return path;
}

QString SideFileName(const QString& File, const QString& Suffix) {
    return ResolvedFileName(File) + Suffix;
}

QString SideFileNameWithExtension(const QString& File, const QString& Extension) {
    const QString real = ResolvedFileName(File);
    const qsizetype slash = real.lastIndexOf(u'/');
    const qsizetype dot = real.lastIndexOf(u'.');
    return (dot > slash ? real.left(dot) : real) + Extension;
}

bool IsSideFileFree(const QString& Side, QString* why) {
    struct stat st {};
    // lstat: the name itself, a symbolic link not followed; nothing there (or no access to the folder,
    // which the write that follows tells) is free
    if (Side.isEmpty() || ::lstat(QFile::encodeName(Side).constData(), &st) != 0) return true;
    if (S_ISREG(st.st_mode)) return true;
    if (why) {
        if (S_ISLNK(st.st_mode)) {
            const QString target = QFileInfo(Side).symLinkTarget();
            *why = QStringLiteral("Dort liegt eine symbolische Verknüpfung (auf \"%1\"); Koral Vist schreibt "
                                  "seine eigenen Dateien nicht durch eine Verknüpfung. Entfernen oder "
                                  "verschieben Sie die Verknüpfung.")
                       .arg(target);
        } else {
            *why = FileKindText(st.st_mode);
        }
    }
    return false;
}

bool SideFileUsable(const QString& File, const QString& Suffix, QString* Name, QString* why) {
    const QString side = SideFileName(File, Suffix);
    if (Name) *Name = side;
    return IsSideFileFree(side, why);
}

bool SideFilesUsable(const QString& File, std::initializer_list<const char*> Suffixes, QString* Name,
                     QString* why) {
    for (const char* suffix : Suffixes)
        if (!SideFileUsable(File, QString::fromLatin1(suffix), Name, why)) return false;
    return true;
}

} // namespace kv
