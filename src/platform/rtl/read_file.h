#pragma once
// The one door for reading a file that a user, a project or a client names. It opens the name without
// waiting (a named pipe would block an ordinary open until a writer comes), checks what it opened
// (fstat on the descriptor, so a name swapped for a pipe or device after a look-up is still caught),
// refuses folders, pipes, devices and sockets by name, and reads no more than the bound of the file's
// kind. Files whose size the system does not report truthfully (under /proc and /sys a file reports 0
// bytes or a page, however much it yields) are read up to the bound and refused beyond it.
//
// No other code opens a file for reading; a check of the tests keeps it so.

#include <QByteArray>
#include <QString>

#include <cstdint>

class QFile;
class QFileDevice;

namespace kv {

/// The most bytes read of each kind of file.
namespace ReadBound {
inline constexpr int64_t Project = int64_t{2000} << 20;  ///< a project with its embedded objects
inline constexpr int64_t Embedded = 2'000'000'000;       ///< a file embedded as an object
inline constexpr int64_t Import = int64_t{16} << 20;     ///< exchange files: XML, SEP, PRN, layer tables
inline constexpr int64_t FieldBook = int64_t{512} << 20; ///< a field-book database
inline constexpr int64_t Picture = int64_t{256} << 20;   ///< pictures, logos, map backgrounds
inline constexpr int64_t Library = int64_t{256} << 20;   ///< symbol libraries, stratigraphy files
inline constexpr int64_t Settings = int64_t{64} << 20;   ///< settings, lists, word lists, ini files
inline constexpr int64_t Template = int64_t{64} << 20;   ///< documents the program fills
/// A file whose size the system does not report (under /proc and /sys) is read up to this, or its
/// kind's bound when that is smaller: such a file may yield without end.
inline constexpr int64_t UnknownSize = int64_t{64} << 20;
} // namespace ReadBound

/// The reason of a failed system call on a file (its errno) in German, whatever the process's language:
/// no text of the system or of Qt reaches the user.
QString SystemErrorText(int Error);
/// The same for a failed operation of File: by Error when it is not 0 (the errno right after the call),
/// else by the device's kind of error.
QString FileErrorText(const QFileDevice& File, int Error);

/// The note for a file whose content ends at End of its Size bytes: what follows was not read (a file of
/// zeros after a short head, say).
QString TrailingBytesText(const QString& Path, int64_t End, int64_t Size);

/// "Die Datei ist zu groß (mehr als %1 MB)." for Bound bytes.
QString FileTooLargeText(int64_t Bound);

/// A file opened for reading through the door. The descriptor is blocking once the checks passed.
class TReadableFile {
public:
    /// Opens Path. Raises EFOpenError ("Die Datei "…" kann nicht gelesen werden." with the reason in
    /// German: missing, no access, a folder, a pipe, a device, a socket, or FileTooLargeText when its
    /// reported size is beyond Bound).
    TReadableFile(const QString& Path, int64_t Bound);
    /// The same without exceptions: IsOpen tells, with the German reason alone in *Why (when given).
    TReadableFile(const QString& Path, int64_t Bound, QString* Why);
    ~TReadableFile();
    TReadableFile(const TReadableFile&) = delete;
    TReadableFile& operator=(const TReadableFile&) = delete;

    const QString& Path() const { return FPath; }
    bool IsOpen() const { return FHandle >= 0; }
    /// Why the last open or read failed, in German, without the file's name.
    const QString& Problem() const { return FProblem; }
    int Handle() const { return FHandle; }
    /// The size the system reports; for a file whose size is not known, the bound.
    int64_t Size() const { return FSize; }

    /// Reads up to Count bytes from the current position; fewer at the end; raises EReadError on a read
    /// error and when the file yields more than the bound (also in the non-throwing form).
    int64_t Read(void* Buffer, int64_t Count);
    /// The rest of the file, at most the bound: a file that yields more raises EReadError.
    QByteArray ReadAll();
    /// Reads Count bytes from Offset without moving the position; returns how many were read.
    int64_t ReadAt(int64_t Offset, void* Buffer, int64_t Count);
    /// Hands the descriptor to File, opened read-only, which closes it; this object lets it go.
    bool HandTo(QFile& File);
    /// Lets the descriptor go, blocking and positioned where reading stopped; the caller closes it.
    int Release();
    /// Whether the system reports the file's true size (not so under /proc and /sys).
    bool SizeKnown() const { return FSizeKnown; }
    /// The most bytes read: the kind's bound, or less for a file whose size is not known.
    int64_t Bound() const { return FBound; }
    /// A name under which a library that insists on opening a name itself opens this very file (the
    /// descriptor's entry under /proc/self/fd), valid while this object lives.
    QString DescriptorName() const;

private:
    bool open();
    bool fail(const QString& Why, bool Open);
    [[noreturn]] void failRead(const QString& Why);

    QString FPath;
    QString FProblem;
    int FHandle = -1;
    int64_t FBound = 0;
    int64_t FSize = 0;
    int64_t FRead = 0;
    bool FSizeKnown = true;
    bool FThrows = true;
};

/// A regular file opened for reading and writing, through the same checks (no waiting, fstat on the
/// descriptor): the descriptor, or -1 with the German reason in *Why.
int OpenFileForUpdate(const QString& Path, QString* Why);

/// The bytes of Path, at most Bound: the door's errors as exceptions (EFOpenError, EReadError).
QByteArray ReadFileBytes(const QString& Path, int64_t Bound);

/// The same without exceptions: false with the German reason in *Why (when given), which says what
/// the name is when it is no file, or that it is too large.
bool TryReadFileBytes(const QString& Path, int64_t Bound, QByteArray& Bytes, QString* Why = nullptr);

} // namespace kv
