#pragma once
// The XML parts of a zip package (a workbook, a word-processor document) as the reader program reads
// them: every XML part of a package comes through ReadXmlPart, and only a part read there is parsed
// (as a stream or as a document tree), so that every part is bounded alike: its unpacked size, the
// nesting of its elements (MaxXmlDepth) and no entity declarations (CheckXmlDocument). A part read
// past those bounds (a document tree or a recursive reader over elements nested thousands deep) ran
// the reader out of stack.

#include "reader/zip_package.h"

#include <QByteArray>
#include <QDomDocument>
#include <QXmlStreamReader>

#include <cstdint>

namespace kv::reader {

class TXmlPart;

/// The part Name of Zip, at most MaxBytes unpacked, checked by CheckXmlDocument. A package without
/// such a part gives an empty part (IsPresent false). Raises EReadError with the reason, naming the
/// part, when it is larger than MaxBytes, cannot be unpacked or fails the check.
TXmlPart ReadXmlPart(const TZipPackage& Zip, const char* Name, uint64_t MaxBytes);

/// A checked XML part of a package; made only by ReadXmlPart.
class TXmlPart {
public:
    /// Whether the package holds the part.
    bool IsPresent() const { return FPresent; }
    /// The part's bytes as they stand (to be packed again).
    const QByteArray& Bytes() const { return FBytes; }
    /// A stream reader over the part.
    QXmlStreamReader StreamReader() const { return QXmlStreamReader(FBytes); }
    /// The part as a document tree in Doc; false when it is no well-formed XML (or is absent).
    bool Document(QDomDocument& Doc) const;

private:
    friend TXmlPart ReadXmlPart(const TZipPackage&, const char*, uint64_t);
    TXmlPart(QByteArray Bytes, bool Present) : FBytes(std::move(Bytes)), FPresent(Present) {}
    QByteArray FBytes;
    bool FPresent = false;
};

} // namespace kv::reader
