#include "platform/rtl/atomic_save.h"

#include "platform/rtl/exceptions.h"

#include <QSaveFile>

#include <cerrno>
#include <cstring>

namespace kv {

QString SaveFailureText(const QFileDevice& F, int Err) {
    switch (Err) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("Der Datenträger ist voll.");
    case EFBIG:
        return QStringLiteral("Die Datei ist zu groß für den Datenträger.");
    case EROFS:
        return QStringLiteral("Der Datenträger ist schreibgeschützt.");
    case EACCES:
    case EPERM:
        return QStringLiteral("Zugriff verweigert.");
    default:
        break;
    }
    const QString own = F.errorString();
    if (Err != 0 && (own.isEmpty() || own == QLatin1String("Unknown error")))
        return QString::fromLocal8Bit(std::strerror(Err));
    return own;
}

void SaveFileAtomically(const QString& FileName, const void* Data, int64_t Size, const QString& CreateText,
                        const QString& WriteText, const std::function<void()>& BeforeRename) {
    QSaveFile f(FileName);
    // unbuffered: a short write shows at once, with its errno, instead of being lost in a later flush
    errno = 0;
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw EFCreateError(CreateText.arg(FileName, SaveFailureText(f, errno)));
    const char* p = static_cast<const char*>(Data);
    for (int64_t left = Size; left > 0;) {
        errno = 0;
        const qint64 n = f.write(p, left);
        if (n <= 0) throw EWriteError(WriteText.arg(FileName, SaveFailureText(f, errno)));
        p += n;
        left -= n;
    }
    errno = 0;
    if (!f.flush()) throw EWriteError(WriteText.arg(FileName, SaveFailureText(f, errno)));
    if (BeforeRename) BeforeRename();
    errno = 0;
    if (!f.commit()) throw EWriteError(WriteText.arg(FileName, SaveFailureText(f, errno)));
}

} // namespace kv
