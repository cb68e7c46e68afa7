#include "platform/rtl/atomic_save.h"

#include "platform/rtl/file_size_signal.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/read_file.h"
#include "platform/rtl/regular_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace kv {

namespace {
std::atomic<int64_t> faultAfter{-1};
std::atomic<int> faultErr{ENOSPC};
} // namespace

void IgnoreFileSizeSignal() {
    std::signal(SIGXFSZ, SIG_IGN);
}

void InjectSaveFault(int64_t AfterBytes, int Err) {
    faultErr = Err;
    faultAfter = AfterBytes;
}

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
    return FileErrorText(F, Err);
}

void SaveFileAtomically(const QString& FileName, const void* Data, int64_t Size, const QString& CreateText,
                        const QString& WriteText, const std::function<void()>& BeforeRename) {
    // only a regular file is saved over: a device or pipe would be replaced by the renamed file
    if (QString why; !IsRegularFileOrNew(FileName, &why)) throw EFCreateError(CreateText.arg(FileName, why));
    QSaveFile f(FileName);
    // unbuffered: a short write shows at once, with its errno, instead of being lost in a later flush
    errno = 0;
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw EFCreateError(CreateText.arg(FileName, SaveFailureText(f, errno)));
    const int64_t limit = faultAfter;
    const char* p = static_cast<const char*>(Data);
    int64_t written = 0;
    for (int64_t left = Size; left > 0;) {
        int64_t chunk = left;
        if (limit >= 0) chunk = std::min(chunk, limit - written);
        errno = 0;
        const qint64 n = chunk > 0 ? f.write(p, chunk) : 0;
        if (chunk <= 0) errno = faultErr;
        if (n <= 0) throw EWriteError(WriteText.arg(FileName, SaveFailureText(f, errno)));
        p += n;
        written += n;
        left -= n;
    }
    errno = 0;
    if (!f.flush()) throw EWriteError(WriteText.arg(FileName, SaveFailureText(f, errno)));
    if (BeforeRename) BeforeRename();
    errno = 0;
    if (!f.commit()) throw EWriteError(WriteText.arg(FileName, SaveFailureText(f, errno)));
}

TScratchFile::TScratchFile(const QString& Target, const QString& CreateText) : FTarget(Target) {
    // refused before the library draws and writes the whole file
    if (QString why; !IsRegularFileOrNew(Target, &why)) throw EFCreateError(CreateText.arg(Target, why));
    FDir = std::make_unique<QTemporaryDir>();
    if (!FDir->isValid()) {
        QFile none;
        throw EFCreateError(CreateText.arg(Target, SaveFailureText(none, errno)));
    }
    const QString suffix = QFileInfo(Target).suffix();
    FName =
        FDir->filePath(suffix.isEmpty() ? QStringLiteral("scratch") : QStringLiteral("scratch.") + suffix);
}

TScratchFile::~TScratchFile() = default;

void TScratchFile::Save(const QString& CreateText, const QString& WriteText) {
    QByteArray bytes;
    if (QString why; !TryReadFileBytes(FName, ReadBound::Project, bytes, &why))
        throw EWriteError(WriteText.arg(FTarget, why));
    SaveFileAtomically(FTarget, bytes.constData(), bytes.size(), CreateText, WriteText);
}

} // namespace kv
