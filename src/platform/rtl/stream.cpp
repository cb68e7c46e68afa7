/*
 * Reads and writes raw blocks and little-endian numbers on two kinds of stream, a stdio file and a
 * byte buffer in memory. Numbers go through ReadBuffer and WriteBuffer, which call the derived
 * stream's Read or Write and raise an error when fewer bytes pass than asked. With FInMemory set,
 * reading goes straight to FData and FPosition of TMemoryStream instead. The flag may be set for a
 * TMemoryStream alone, because the casts rely on it unchecked.
 */
#include "platform/rtl/stream.h"

#include "platform/rtl/atomic_save.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/read_file.h"
#include "platform/rtl/regular_file.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace kv {

int64_t TStream::Position() { return Seek(0, soCurrent); }

int64_t TStream::Size() {
    int64_t pos = Seek(0, soCurrent);
    int64_t size = Seek(0, soEnd);
    Seek(pos, soBeginning);
    return size;
}

int64_t TStream::Remaining() {
    if (FInMemory) {
        const auto& m = static_cast<const TMemoryStream&>(*this);
        // Seek may leave the position past the end; the difference is then negative and counts as
        // nothing left.
        return std::max<int64_t>(static_cast<int64_t>(m.FData.size()) - m.FPosition, 0);
    }
    int64_t r = Size() - Position();
    return r < 0 ? 0 : r;
}

void TStream::ReadBuffer(void* Buffer, int64_t Count) {
    if (Count <= 0) return;
    if (FInMemory) {
        auto& m = static_cast<TMemoryStream&>(*this);
        // The check comes before the copy, so a failed read in memory leaves the position where it
        // was.
        if (Count > static_cast<int64_t>(m.FData.size()) - m.FPosition) throw EReadError(msg::ReadError);
        std::memcpy(Buffer, m.FData.data() + m.FPosition, static_cast<size_t>(Count));
        m.FPosition += Count;
        return;
    }
    if (Read(Buffer, Count) != Count) throw EReadError(msg::ReadError);
}

// Gives a pointer into FData instead of a copy; it holds only until the buffer is resized or
// reallocated. On nullptr the position has not moved, so the bytes that are there can still be
// read with ReadBuffer.
const uint8_t* TStream::ReadInPlace(int64_t Count) {
    if (!FInMemory) return nullptr;
    auto& m = static_cast<TMemoryStream&>(*this);
    if (Count < 0 || Count > static_cast<int64_t>(m.FData.size()) - m.FPosition) return nullptr;
    const uint8_t* p = m.FData.data() + m.FPosition;
    m.FPosition += Count;
    return p;
}

void TStream::WriteBuffer(const void* Buffer, int64_t Count) {
    if (Count <= 0) return;
    if (Write(Buffer, Count) != Count) throw EWriteError(msg::WriteError);
}

// Count 0 means the whole source from its start; a positive Count copies from the source's current
// position. The data passes through one buffer: 150000 bytes go as 65536, 65536 and 18928. If the
// source ends early, ReadBuffer throws and the pieces already written stay.
int64_t TStream::CopyFrom(TStream& Source, int64_t Count) {
    if (Count == 0) {
        Source.SetPosition(0);
        Count = Source.Size();
    }
    std::vector<uint8_t> buf(static_cast<size_t>(std::min<int64_t>(Count, 65536)));
    int64_t left = Count;
    while (left > 0) {
        int64_t n = std::min<int64_t>(left, static_cast<int64_t>(buf.size()));
        Source.ReadBuffer(buf.data(), n);
        WriteBuffer(buf.data(), n);
        left -= n;
    }
    return Count;
}

void TStream::CheckCount(int64_t Count, int64_t ItemSize) {
    if (Count < 0 || ItemSize < 0) throw EReadError(QString(msg::InvalidCount).arg(Count).arg(Remaining()));
    // Dividing what is left avoids the overflow that Count * ItemSize could have. With 12 bytes
    // left and items of 8, 12 / 8 is 1, so a Count of 2 is refused.
    if (ItemSize > 0 && Count > Remaining() / ItemSize)
        throw EReadError(QString(msg::InvalidCount).arg(Count).arg(Remaining()));
}

namespace {
// Built by shifts, so the machine's byte order does not matter: the bytes 34 12 (hex) give 0x1234.
// The cast at the end restores the sign: FF FF as int16_t is -1.
template <typename T> T fromLE(const uint8_t* b) {
    std::make_unsigned_t<T> v = 0;
    for (size_t i = 0; i < sizeof(T); ++i) v |= static_cast<std::make_unsigned_t<T>>(b[i]) << (8 * i);
    return static_cast<T>(v);
}
template <typename T> void writeLE(TStream& s, T value) {
    auto v = static_cast<std::make_unsigned_t<T>>(value);
    uint8_t b[sizeof(T)];
    for (size_t i = 0; i < sizeof(T); ++i) b[i] = static_cast<uint8_t>(v >> (8 * i));
    s.WriteBuffer(b, sizeof(T));
}
} // namespace

template <typename T> T TStream::readLE() {
    if (FInMemory) { // a fixed-size copy the compiler can inline
        auto& m = static_cast<TMemoryStream&>(*this);
        // sizeof is cast to a signed type: compared as unsigned, a negative difference (position
        // past the end) would become a huge number and pass.
        if (static_cast<int64_t>(sizeof(T)) > static_cast<int64_t>(m.FData.size()) - m.FPosition)
            throw EReadError(msg::ReadError);
        const T v = fromLE<T>(m.FData.data() + m.FPosition);
        m.FPosition += static_cast<int64_t>(sizeof(T));
        return v;
    }
    uint8_t b[sizeof(T)];
    ReadBuffer(b, sizeof(T));
    return fromLE<T>(b);
}

uint8_t TStream::ReadByte() { return readLE<uint8_t>(); }
int16_t TStream::ReadInt16() { return readLE<int16_t>(); }
uint16_t TStream::ReadUInt16() { return readLE<uint16_t>(); }
int32_t TStream::ReadInt32() { return readLE<int32_t>(); }
uint32_t TStream::ReadUInt32() { return readLE<uint32_t>(); }
int64_t TStream::ReadInt64() { return readLE<int64_t>(); }
float TStream::ReadSingle() {
    uint32_t u = readLE<uint32_t>();
    float f;
    // Copies the bit pattern; converting u as a number would turn 0x3F800000 into 1065353216.0
    // instead of 1.0.
    std::memcpy(&f, &u, sizeof f);
    return f;
}
double TStream::ReadDouble() {
    uint64_t u = readLE<uint64_t>();
    double d;
    std::memcpy(&d, &u, sizeof d);
    return d;
}

void TStream::WriteByte(uint8_t V) { writeLE(*this, V); }
void TStream::WriteInt16(int16_t V) { writeLE(*this, V); }
void TStream::WriteUInt16(uint16_t V) { writeLE(*this, V); }
void TStream::WriteInt32(int32_t V) { writeLE(*this, V); }
void TStream::WriteUInt32(uint32_t V) { writeLE(*this, V); }
void TStream::WriteInt64(int64_t V) { writeLE(*this, V); }
void TStream::WriteSingle(float V) {
    uint32_t u;
    std::memcpy(&u, &V, sizeof u);
    writeLE(*this, u);
}
void TStream::WriteDouble(double V) {
    uint64_t u;
    std::memcpy(&u, &V, sizeof u);
    writeLE(*this, u);
}

// --- TFileStream ---

TFileStream::TFileStream(const QString& FileName, TMode Mode, int64_t ReadLimit) : FFileName(FileName) {
    if (Mode == fmOpenRead) {
        TReadableFile door(FileName, ReadLimit);
        // The door may lower the bound for a file whose size is not known, so Read has to keep to
        // its value and not to ReadLimit.
        FReadLimit = door.Bound();
        FFile = ::fdopen(door.Handle(), "rb");
        if (!FFile)
            throw EFOpenError(
                QString(msg::FOpenError).arg(FileName, SystemErrorText(errno)));
        // From here the FILE owns the descriptor and fclose closes it; without the release the
        // door would close it too.
        door.Release();
        return;
    }
    // a folder, device or pipe is refused before the open, which would block on a pipe or write into
    // a device
    if (Mode == fmOpenReadWrite) {
        QString why;
        const int h = OpenFileForUpdate(FileName, &why);
        if (h < 0) throw EFOpenError(QString(msg::FOpenError).arg(FileName, why));
        FFile = ::fdopen(h, "r+b");
        if (!FFile) {
            ::close(h);
            throw EFOpenError(
                QString(msg::FOpenError).arg(FileName, SystemErrorText(errno)));
        }
        return;
    }
    if (QString why; !IsRegularFileOrNew(FileName, &why))
        throw EFCreateError(QString(msg::FCreateError).arg(FileName, why));
    // The mode w+ empties an existing file at once, so the check of the name has to come first.
    FFile = std::fopen(QFile::encodeName(FileName).constData(), "w+b");
    if (!FFile)
        throw EFCreateError(
            QString(msg::FCreateError).arg(FileName, SystemErrorText(errno)));
}

TFileStream::~TFileStream() {
    if (FFile) std::fclose(FFile);
}

int64_t TFileStream::Read(void* Buffer, int64_t Count) {
    if (Count <= 0) return 0;
    if (FReadLimit >= 0) {
        // one byte past the bound tells a file at the bound from a larger one (files under /proc
        // report no size and yield without end)
        const int64_t pos = static_cast<int64_t>(::ftello(FFile));
        // With a bound of 100, position 90 and Count 50, at most 11 bytes are asked for: a file of
        // exactly 100 bytes gives 10, which are returned, while 11 show that it is larger and
        // raise the error.
        Count = std::min(Count, std::max<int64_t>(FReadLimit + 1 - pos, 0));
        const auto n = static_cast<int64_t>(std::fread(Buffer, 1, static_cast<size_t>(Count), FFile));
        if (pos + n > FReadLimit)
            throw EReadError(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden. %2")
                                 .arg(FFileName, FileTooLargeText(FReadLimit)));
        return n;
    }
    return static_cast<int64_t>(std::fread(Buffer, 1, static_cast<size_t>(Count), FFile));
}

int64_t TFileStream::Write(const void* Buffer, int64_t Count) {
    if (Count <= 0) return 0;
    return static_cast<int64_t>(std::fwrite(Buffer, 1, static_cast<size_t>(Count), FFile));
}

int64_t TFileStream::Seek(int64_t Offset, TSeekOrigin Origin) {
    int whence = Origin == soBeginning ? SEEK_SET : (Origin == soCurrent ? SEEK_CUR : SEEK_END);
    if (::fseeko(FFile, static_cast<off_t>(Offset), whence) != 0) throw EStreamError("Stream seek error");
    return static_cast<int64_t>(::ftello(FFile));
}

int64_t TFileStream::Size() {
    off_t pos = ftello(FFile);
    ::fseeko(FFile, 0, SEEK_END);
    // The seek to the end has written out buffered data, so bytes just written are counted.
    off_t size = ftello(FFile);
    ::fseeko(FFile, pos, SEEK_SET);
    return static_cast<int64_t>(size);
}

// --- TMemoryStream ---

int64_t TMemoryStream::Read(void* Buffer, int64_t Count) {
    const auto size = static_cast<int64_t>(FData.size());
    if (Count <= 0 || FPosition >= size) return 0;
    int64_t n = std::min(Count, size - FPosition);
    std::memcpy(Buffer, FData.data() + FPosition, static_cast<size_t>(n));
    FPosition += n;
    return n;
}

int64_t TMemoryStream::Write(const void* Buffer, int64_t Count) {
    if (Count <= 0) return 0;
    if (FPosition + Count > Size()) {
        // room ahead of what is written: a large piece (an embedded object) is not copied again by the
        // small writes after it (the room not written takes no memory until it is)
        const auto needed = static_cast<size_t>(FPosition + Count);
        // Grows to the larger of needed plus a quarter and twice the old capacity: with room for
        // 600, 700 needed gives 1200 and 1000 needed gives 1250.
        if (needed > FData.capacity()) FData.reserve(std::max(needed + needed / 4, FData.capacity() * 2));
        FData.resize(needed);
    }
    std::memcpy(FData.data() + FPosition, Buffer, static_cast<size_t>(Count));
    FPosition += Count;
    return Count;
}

int64_t TMemoryStream::Seek(int64_t Offset, TSeekOrigin Origin) {
    int64_t p = Origin == soBeginning ? Offset : (Origin == soCurrent ? FPosition + Offset : Size() + Offset);
    // Only a position before the start is refused. One past the end is allowed: Read then returns
    // 0, and Write enlarges the buffer to reach it.
    if (p < 0) throw EStreamError("Stream seek error");
    FPosition = p;
    return FPosition;
}

void TMemoryStream::Clear() {
    FData.clear();
    FPosition = 0;
}

void TMemoryStream::SetSize(int64_t NewSize) {
    FData.resize(static_cast<size_t>(NewSize < 0 ? 0 : NewSize));
    if (FPosition > NewSize) FPosition = NewSize;
}

void TMemoryStream::LoadFromFile(const QString& FileName) {
    TFileStream f(FileName, TFileStream::fmOpenRead);
    int64_t size = f.Size();
    // Reached only after the open succeeded, so a file that cannot be opened leaves the old
    // content in place.
    FData.assign(static_cast<size_t>(size), 0);
    f.ReadBuffer(FData.data(), size);
    FPosition = 0;
}

void TMemoryStream::SaveToFile(const QString& FileName) {
    SaveFileAtomically(FileName, FData.data(), Size(), QString(msg::FCreateError),
                       QString(msg::FCreateError));
}

} // namespace kv
