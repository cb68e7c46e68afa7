/*
 * Opens regular files, reads them up to a byte bound and puts failures into German sentences.
 * TReadableFile checks the path, opens it, checks the opened handle again and settles size and
 * bound; Read then counts what it delivers against that bound, and ReadAll is built on it.
 * Failures to open throw or are only stored, depending on the constructor, but failures to read
 * throw either way, which is why TryReadFileBytes has a catch. The object owns its handle until
 * HandTo or Release gives it away.
 */
#include "platform/rtl/read_file.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/regular_file.h"

#include <QFile>
#include <QFileDevice>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <vector>

namespace kv {

namespace {

// file systems whose files report a size that says nothing about what a read yields
constexpr long ProcMagic = 0x9fa0;
constexpr long SysfsMagic = 0x62656572;
constexpr long DebugfsMagic = 0x64626720;
constexpr long TracefsMagic = 0x74726163;
constexpr long ConfigfsMagic = 0x62656570;

// Decides whether st_size can be used to size a buffer. The type of file system is asked as well,
// because sysfs, for one, reports a whole page for a value of a few bytes, which a test for zero
// would not notice. If fstatfs fails, the size alone decides.
bool sizeIsTruthful(int Handle, const struct stat& St) {
    struct statfs fs {};
    if (::fstatfs(Handle, &fs) == 0) {
        const long type = static_cast<long>(fs.f_type);
        if (type == ProcMagic || type == SysfsMagic || type == DebugfsMagic || type == TracefsMagic ||
            type == ConfigfsMagic)
            return false;
    }
    // an empty file on an ordinary file system is empty; one that reports no size yet yields bytes is
    // read up to the bound all the same (Read counts)
    return St.st_size > 0;
}

QString framed(const QString& Path, const QString& Why) {
    return QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden. %2").arg(Path, Why);
}

} // namespace

// Takes an errno value the caller saved right after the failing call. Codes that mean the same to
// a user share a sentence, and an unlisted one keeps its number so that it can be looked up.
QString SystemErrorText(int Error) {
    switch (Error) {
    case ENOENT: return QStringLiteral("Die Datei gibt es nicht.");
    case ENOTDIR: return QStringLiteral("Ein Teil des Pfads ist kein Ordner.");
    case EISDIR: return QStringLiteral("Das ist ein Ordner und keine Datei.");
    case EACCES:
    case EPERM: return QStringLiteral("Der Zugriff wurde verweigert.");
    case ELOOP: return QStringLiteral("Der Pfad enthält zu viele symbolische Verknüpfungen.");
    case ENAMETOOLONG: return QStringLiteral("Der Name ist zu lang.");
    case EMFILE:
    case ENFILE: return QStringLiteral("Es sind zu viele Dateien geöffnet.");
    case EIO: return QStringLiteral("Der Datenträger meldet einen Ein-/Ausgabefehler (beschädigt oder getrennt?).");
    case ENXIO:
    case ENODEV: return QStringLiteral("Das Gerät der Datei ist nicht erreichbar.");
    case ENOSPC:
    case EDQUOT: return QStringLiteral("Der Datenträger ist voll.");
    case EFBIG:
    case EOVERFLOW: return QStringLiteral("Die Datei ist zu groß.");
    case EROFS: return QStringLiteral("Der Datenträger ist schreibgeschützt.");
    case ENOMEM: return QStringLiteral("Der Arbeitsspeicher reicht nicht.");
    case EBUSY:
    case ETXTBSY: return QStringLiteral("Die Datei ist in Benutzung.");
    // EWOULDBLOCK has the same value on Linux, so it is covered here and a label of its own would
    // not compile.
    case EAGAIN: return QStringLiteral("Die Datei ist gerade nicht verfügbar.");
    case ESTALE:
    case ETIMEDOUT:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENETDOWN:
    case ENETUNREACH: return QStringLiteral("Das Netzlaufwerk der Datei antwortet nicht.");
    case EINVAL: return QStringLiteral("Die Datei lässt sich so nicht öffnen.");
    case EEXIST: return QStringLiteral("Die Datei gibt es schon.");
    case EXDEV: return QStringLiteral("Die Datei liegt auf einem anderen Datenträger.");
    case EINTR: return QStringLiteral("Der Zugriff wurde unterbrochen.");
    case 0: return QStringLiteral("Die Ursache ist unbekannt.");
    default: return QStringLiteral("Das System meldet den Fehler Nr. %1.").arg(Error);
    }
}

QString FileErrorText(const QFileDevice& File, int Error) {
    // An errno names the cause more closely than Qt's broad categories, so these serve only when
    // the caller has none.
    if (Error != 0) return SystemErrorText(Error);
    switch (File.error()) {
    case QFileDevice::NoError: return SystemErrorText(0);
    case QFileDevice::ReadError: return QStringLiteral("Beim Lesen trat ein Fehler auf.");
    case QFileDevice::WriteError: return QStringLiteral("Beim Schreiben trat ein Fehler auf.");
    case QFileDevice::OpenError: return QStringLiteral("Die Datei lässt sich nicht öffnen.");
    case QFileDevice::ResourceError: return QStringLiteral("Dem System fehlen Mittel (Speicher, Platz oder Dateien).");
    case QFileDevice::PermissionsError: return QStringLiteral("Der Zugriff wurde verweigert.");
    case QFileDevice::RenameError: return QStringLiteral("Die Datei lässt sich nicht umbenennen.");
    case QFileDevice::RemoveError: return QStringLiteral("Die Datei lässt sich nicht löschen.");
    case QFileDevice::CopyError: return QStringLiteral("Die Datei lässt sich nicht kopieren.");
    case QFileDevice::TimeOutError: return QStringLiteral("Der Zugriff dauerte zu lange.");
    default: return QStringLiteral("Die Datei lässt sich nicht bearbeiten.");
    }
}

// Expects End <= Size: with 100 and 120 the text speaks of the 20 bytes behind.
QString TrailingBytesText(const QString& Path, int64_t End, int64_t Size) {
    return QStringLiteral("Die Datei \"%1\" endet nach %2 Bytes; die %3 Bytes dahinter gehören zu keinem "
                          "Inhalt und wurden nicht gelesen. Die Datei ist vielleicht beschädigt.")
        .arg(Path)
        .arg(End)
        .arg(Size - End);
}

QString FileTooLargeText(int64_t Bound) {
    // The shift divides by 1048576 and rounds down, so a bound of 1572864 bytes is shown as 1 MB.
    return QStringLiteral("Die Datei ist zu groß (mehr als %1 MB).").arg(Bound >> 20);
}

// Closes the handle itself, because a constructor that throws never reaches the destructor. Why is
// complete before the close, which could change errno. FProblem keeps the bare reason, while the
// exception also names the file.
bool TReadableFile::fail(const QString& Why, bool Open) {
    if (FHandle >= 0) ::close(FHandle);
    FHandle = -1;
    FProblem = Why;
    if (!FThrows) return false;
    if (Open) throw EFOpenError(framed(FPath, Why));
    throw EReadError(framed(FPath, Why));
}

// Throws whatever FThrows says and leaves the handle open for the destructor; the read loops count
// on it never returning.
void TReadableFile::failRead(const QString& Why) {
    FProblem = Why;
    throw EReadError(framed(FPath, Why));
}

TReadableFile::TReadableFile(const QString& Path, int64_t Bound) : FPath(Path), FBound(Bound) {
    open();
}

TReadableFile::TReadableFile(const QString& Path, int64_t Bound, QString* Why)
    : FPath(Path), FBound(Bound), FThrows(false) {
    // Why is written only on failure; the object exists in both cases, so the caller has to ask
    // IsOpen.
    if (!open() && Why) *Why = FProblem;
}

bool TReadableFile::open() {
    if (FPath.isEmpty()) return fail(SystemErrorText(ENOENT), true);
    // a look-up first refuses what is plainly no file without opening it (opening some devices acts)
    if (QString why; !IsRegularFileOrNew(FPath, &why)) return fail(why, true);
    // without waiting: a name swapped for a pipe meanwhile opens at once instead of blocking
    FHandle = ::open(QFile::encodeName(FPath).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (FHandle < 0) return fail(SystemErrorText(errno), true);
    struct stat st {};
    // Asks the handle and not the path, so the answer is about the file really opened, even if the
    // name was given to another one after the look-up.
    if (::fstat(FHandle, &st) != 0) return fail(SystemErrorText(errno), true);
    if (!S_ISREG(st.st_mode)) return fail(FileKindText(st.st_mode), true);
    const int flags = ::fcntl(FHandle, F_GETFL);
    // O_NONBLOCK was wanted for the opening only. The other flags are read first and written back
    // unchanged.
    if (flags != -1) ::fcntl(FHandle, F_SETFL, flags & ~O_NONBLOCK);
    FSizeKnown = sizeIsTruthful(FHandle, st);
    // Without a usable size the smaller of the two bounds applies, and FSize then holds that bound
    // and not a length.
    if (!FSizeKnown) FBound = std::min(FBound, ReadBound::UnknownSize);
    FSize = FSizeKnown ? static_cast<int64_t>(st.st_size) : FBound;
    // A file known to be too large is refused before a byte is read; one of exactly FBound bytes
    // is accepted.
    if (FSizeKnown && FSize > FBound) return fail(FileTooLargeText(FBound), true);
    return true;
}

TReadableFile::~TReadableFile() {
    if (FHandle >= 0) ::close(FHandle);
}

// Repeats short reads until Count bytes are there or the file ends, so a result below Count means
// the end. Zero is also returned when no handle is open.
int64_t TReadableFile::Read(void* Buffer, int64_t Count) {
    if (Count <= 0 || FHandle < 0) return 0;
    // the piece asked for is read whole, also past the bound (some files under /proc take only reads
    // of whole records); a file that yields more than the bound is refused after it
    int64_t total = 0;
    while (total < Count) {
        const ssize_t n =
            ::read(FHandle, static_cast<char*>(Buffer) + total, static_cast<size_t>(Count - total));
        if (n < 0) {
            // A signal came before any byte was delivered; nothing is lost by asking again.
            if (errno == EINTR) continue;
            failRead(SystemErrorText(errno));
        }
        if (n == 0) break;
        total += n;
    }
    FRead += total;
    // FRead adds up over all calls. With a bound of 100 and 90 bytes read, asking for 20 succeeds
    // if only 10 are left, but throws if all 20 arrive, after they were put into Buffer.
    if (FRead > FBound) failRead(FileTooLargeText(FBound));
    return total;
}

// Returns what lies behind the current position, so bytes taken by an earlier Read are not
// included.
QByteArray TReadableFile::ReadAll() {
    // as many bytes as the file reports, read once into their place (no second whole copy); a file
    // that grew meanwhile, or reports no size, is read on in pieces up to the bound
    const int64_t expected = FSizeKnown ? std::max<int64_t>(FSize - FRead, 0) : 0;
    QByteArray bytes(static_cast<qsizetype>(expected), Qt::Uninitialized);
    const int64_t have = expected > 0 ? Read(bytes.data(), expected) : 0;
    // The buffer was allocated without being filled; if the file shrank meanwhile, the tail that
    // was never written has to go.
    if (have < expected) bytes.truncate(static_cast<qsizetype>(have));
    std::vector<char> piece(size_t{1} << 16);
    // Runs at least once even when the expected bytes were all read, since only a read of zero
    // proves the end. Growth past the bound makes Read throw.
    for (int64_t n; (n = Read(piece.data(), static_cast<int64_t>(piece.size()))) > 0;)
        bytes.append(piece.data(), static_cast<qsizetype>(n));
    return bytes;
}

// Reads at an absolute offset with pread, which leaves the position and FRead as they are, so it
// can be mixed with Read.
int64_t TReadableFile::ReadAt(int64_t Offset, void* Buffer, int64_t Count) {
    if (Count <= 0 || FHandle < 0 || Offset < 0 || Offset >= FBound) return 0;
    // Cuts the request at the bound without an error, unlike Read: with a bound of 100, offset 90
    // and Count 20 at most 10 bytes come back.
    Count = std::min(Count, FBound - Offset);
    int64_t total = 0;
    while (total < Count) {
        const ssize_t n = ::pread(FHandle, static_cast<char*>(Buffer) + total,
                                  static_cast<size_t>(Count - total), static_cast<off_t>(Offset + total));
        if (n < 0) {
            if (errno == EINTR) continue;
            failRead(SystemErrorText(errno));
        }
        if (n == 0) break;
        total += n;
    }
    return total;
}

bool TReadableFile::HandTo(QFile& File) {
    if (FHandle < 0 || !File.open(FHandle, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) return false;
    // File closes the handle from here on, and forgetting it prevents a second close. When the
    // opening fails, the handle stays with this object.
    FHandle = -1;
    return true;
}

// The caller must close the returned handle; it is -1 when there was none. Afterwards Read and
// ReadAt return 0.
int TReadableFile::Release() {
    const int h = FHandle;
    FHandle = -1;
    return h;
}

// Returns a handle the caller must close, or -1 with the reason in Why. The checks are those of
// TReadableFile::open, but no bound applies.
int OpenFileForUpdate(const QString& Path, QString* Why) {
    const auto refused = [&](const QString& reason) {
        if (Why) *Why = reason;
        return -1;
    };
    if (Path.isEmpty()) return refused(SystemErrorText(ENOENT));
    if (QString why; !IsRegularFileOrNew(Path, &why)) return refused(why);
    // Without O_CREAT a missing file is an error and is not created; without O_TRUNC the content
    // stays.
    const int h = ::open(QFile::encodeName(Path).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (h < 0) return refused(SystemErrorText(errno));
    struct stat st {};
    const bool stated = ::fstat(h, &st) == 0;
    if (!stated || !S_ISREG(st.st_mode)) {
        // Built before the close, which may overwrite errno.
        const QString reason = stated ? FileKindText(st.st_mode) : SystemErrorText(errno);
        ::close(h);
        return refused(reason);
    }
    const int flags = ::fcntl(h, F_GETFL);
    if (flags != -1) ::fcntl(h, F_SETFL, flags & ~O_NONBLOCK);
    return h;
}

QString TReadableFile::DescriptorName() const {
    // The name leads to the open file even if its path was renamed or replaced, but only within
    // this process and while the handle is open.
    return QStringLiteral("/proc/self/fd/%1").arg(FHandle);
}

QByteArray ReadFileBytes(const QString& Path, int64_t Bound) {
    TReadableFile f(Path, Bound);
    return f.ReadAll();
}

bool TryReadFileBytes(const QString& Path, int64_t Bound, QByteArray& Bytes, QString* Why) {
    // Emptied first, so that a refused opening leaves no old content behind either.
    Bytes.clear();
    TReadableFile f(Path, Bound, Why);
    if (!f.IsOpen()) return false;
    try {
        Bytes = f.ReadAll();
        return true;
    } catch (const Exception&) {
        // the reason alone: the caller names the file in its own words
        if (Why) *Why = f.Problem();
        Bytes.clear();
        return false;
    }
}

} // namespace kv
