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
#include <QTemporaryFile>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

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

namespace {

/// Writes Size bytes of Data to F (open, unbuffered), each short write raising EWriteError with WriteText
/// for Name; the injected fault of the tests counts here.
void writeAll(QFileDevice& F, const QString& Name, const void* Data, int64_t Size, const QString& WriteText) {
    const int64_t limit = faultAfter;
    const char* p = static_cast<const char*>(Data);
    int64_t written = 0;
    for (int64_t left = Size; left > 0;) {
        int64_t chunk = left;
        if (limit >= 0) chunk = std::min(chunk, limit - written);
        errno = 0;
        const qint64 n = chunk > 0 ? F.write(p, chunk) : 0;
        if (chunk <= 0) errno = faultErr;
        if (n <= 0) throw EWriteError(WriteText.arg(Name, SaveFailureText(F, errno)));
        p += n;
        written += n;
        left -= n;
    }
    errno = 0;
    if (!F.flush()) throw EWriteError(WriteText.arg(Name, SaveFailureText(F, errno)));
}

} // namespace

void SaveFileAtomically(const QString& FileName, const void* Data, int64_t Size, const QString& CreateText,
                        const QString& WriteText, const std::function<void()>& BeforeRename) {
    // only a regular file is saved over: a device or pipe would be replaced by the renamed file
    if (QString why; !IsRegularFileOrNew(FileName, &why)) throw EFCreateError(CreateText.arg(FileName, why));
    QSaveFile f(FileName);
    // unbuffered: a short write shows at once, with its errno, instead of being lost in a later flush
    errno = 0;
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw EFCreateError(CreateText.arg(FileName, SaveFailureText(f, errno)));
    writeAll(f, FileName, Data, Size, WriteText);
    if (BeforeRename) BeforeRename();
    errno = 0;
    if (!f.commit()) throw EWriteError(WriteText.arg(FileName, SaveFailureText(f, errno)));
}

void SaveSideFileAtomically(const QString& Side, const void* Data, int64_t Size, const QString& CreateText,
                            const QString& WriteText) {
    // a link, folder, pipe or device at the name is refused; what is there is left as it is
    if (QString why; !IsSideFileFree(Side, &why)) throw EFCreateError(CreateText.arg(Side, why));
    // A new file of its own beside the name (made exclusively: no link can stand in its place), renamed
    // over the name: the rename replaces the name itself, whatever should have come to stand there
    // since the look, and never writes through a link.
    const QFileInfo info(Side);
    QTemporaryFile f(info.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(info.fileName())));
    errno = 0;
    if (!f.open()) throw EFCreateError(CreateText.arg(Side, SaveFailureText(f, errno)));
    writeAll(f, Side, Data, Size, WriteText);
    // as a file saved over: readable as the umask allows, not only by the owner
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(f.handle(), 0666 & ~mask);
    errno = 0;
    if (::fsync(f.handle()) != 0 && errno != EINVAL)
        throw EWriteError(WriteText.arg(Side, SaveFailureText(f, errno)));
    errno = 0;
    if (::rename(QFile::encodeName(f.fileName()).constData(), QFile::encodeName(Side).constData()) != 0)
        throw EWriteError(WriteText.arg(Side, SaveFailureText(f, errno)));
    f.setAutoRemove(false);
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
