#pragma once
// A zip package (a workbook, a word-processor document) read from its bytes inside the reader program.

#include <QByteArray>

#include <cstdint>

struct zip;

namespace kv::reader {

class TZipPackage {
public:
    /// Opens the package Bytes hold for reading; Bytes must outlive it.
    explicit TZipPackage(const QByteArray& Bytes);
    ~TZipPackage();
    TZipPackage(const TZipPackage&) = delete;
    TZipPackage& operator=(const TZipPackage&) = delete;

    /// False when the bytes are no package.
    bool IsOpen() const { return FZip != nullptr; }
    /// The bytes of the entry Name in Data, empty when there is none (*Present, when given, tells
    /// which); false when the entry is larger than MaxBytes or cannot be unpacked. The XML parts of a
    /// package are read through ReadXmlPart (reader/package_xml.h).
    bool Entry(const char* Name, uint64_t MaxBytes, QByteArray& Data, bool* Present = nullptr) const;

private:
    struct zip* FZip = nullptr;
};

} // namespace kv::reader
