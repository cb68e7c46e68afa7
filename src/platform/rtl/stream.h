#pragma once
// Byte streams: the abstract stream with little-endian helpers, a file stream and a memory stream.

#include "platform/rtl/read_file.h"
#include <QString>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace kv {

enum TSeekOrigin : int { soBeginning = 0, soCurrent = 1, soEnd = 2 };

class TStream {
public:
    virtual ~TStream() = default;

    /// Reads up to Count bytes; returns the number read.
    virtual int64_t Read(void* Buffer, int64_t Count) = 0;
    /// Writes up to Count bytes; returns the number written.
    virtual int64_t Write(const void* Buffer, int64_t Count) = 0;
    /// Moves the position; returns the new position.
    virtual int64_t Seek(int64_t Offset, TSeekOrigin Origin) = 0;

    int64_t Position();
    void SetPosition(int64_t Pos) { Seek(Pos, soBeginning); }
    virtual int64_t Size();
    /// Bytes between the position and the end.
    int64_t Remaining();

    /// Reads exactly Count bytes or raises EReadError.
    void ReadBuffer(void* Buffer, int64_t Count);
    /// A memory stream's next Count bytes where they lie, consumed; null (and nothing consumed) in any
    /// other stream or when fewer than Count bytes are left. Valid until the stream changes.
    const uint8_t* ReadInPlace(int64_t Count);
    /// Writes exactly Count bytes or raises EWriteError.
    void WriteBuffer(const void* Buffer, int64_t Count);
    /// Copies Count bytes from Source (all of it from its start when Count is 0).
    int64_t CopyFrom(TStream& Source, int64_t Count);

    // Little-endian helpers; the readers raise EReadError at the end of the stream.
    uint8_t ReadByte();
    int8_t ReadInt8() { return static_cast<int8_t>(ReadByte()); }
    bool ReadBool() { return ReadByte() != 0; }
    int16_t ReadInt16();
    uint16_t ReadUInt16();
    int32_t ReadInt32();
    uint32_t ReadUInt32();
    int64_t ReadInt64();
    float ReadSingle();
    double ReadDouble();

    void WriteByte(uint8_t V);
    void WriteInt8(int8_t V) { WriteByte(static_cast<uint8_t>(V)); }
    void WriteBool(bool V) { WriteByte(V ? 1 : 0); }
    void WriteInt16(int16_t V);
    void WriteUInt16(uint16_t V);
    void WriteInt32(int32_t V);
    void WriteUInt32(uint32_t V);
    void WriteInt64(int64_t V);
    void WriteSingle(float V);
    void WriteDouble(double V);

    /// Raises EReadError unless Count items of ItemSize bytes can still be read.
    /// Every reader calls it before it allocates for a count taken from the stream.
    /// A bounded stream may raise its own read error instead.
    virtual void CheckCount(int64_t Count, int64_t ItemSize = 1);

protected:
    /// Set by TMemoryStream: ReadBuffer, Remaining and the little-endian readers then take its bytes
    /// directly, without a virtual call for every field.
    bool FInMemory = false;

private:
    template <typename T> T readLE();
};

/// A stream over a file on disk.
class TFileStream : public TStream {
public:
    enum TMode { fmOpenRead, fmOpenReadWrite, fmCreate };
    /// Raises EFOpenError or EFCreateError when the file cannot be opened. A file opened for reading
    /// comes through the reading door (read_file.h): no more than ReadLimit bytes are read of it, more
    /// raises EReadError saying it is too large.
    TFileStream(const QString& FileName, TMode Mode, int64_t ReadLimit = ReadBound::Project);
    ~TFileStream() override;
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;

    int64_t Read(void* Buffer, int64_t Count) override;
    int64_t Write(const void* Buffer, int64_t Count) override;
    int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
    int64_t Size() override;
    const QString& FileName() const { return FFileName; }

private:
    QString FFileName;
    std::FILE* FFile = nullptr;
    int64_t FReadLimit = -1; ///< reading: the bound of the door; -1 when written
};

/// A growable stream in memory that owns its bytes.
class TMemoryStream : public TStream {
public:
    TMemoryStream() { FInMemory = true; }
    explicit TMemoryStream(std::vector<uint8_t> Data) : FData(std::move(Data)) { FInMemory = true; }

    int64_t Read(void* Buffer, int64_t Count) override;
    int64_t Write(const void* Buffer, int64_t Count) override;
    int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
    int64_t Size() override { return static_cast<int64_t>(FData.size()); }

    const std::vector<uint8_t>& Data() const { return FData; }
    const uint8_t* Memory() const { return FData.data(); }
    void Clear();
    void SetSize(int64_t NewSize);
    void LoadFromFile(const QString& FileName);
    void SaveToFile(const QString& FileName);

private:
    friend class TStream;
    std::vector<uint8_t> FData;
    int64_t FPosition = 0;
};

} // namespace kv
