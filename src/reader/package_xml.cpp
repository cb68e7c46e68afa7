/*
 * Unpacks a package part within a size bound and checks its XML before wrapping it in a TXmlPart,
 * so the tree built by Document comes from checked bytes.
 */
#include "reader/package_xml.h"

#include "core/foundation/xml_reader_check.h"
#include "platform/rtl/exceptions.h"

#include <QString>

namespace kv::reader {

TXmlPart ReadXmlPart(const TZipPackage& Zip, const char* Name, uint64_t MaxBytes) {
    const QString part = QString::fromUtf8(Name);
    QByteArray bytes;
    bool present = false;
    if (!Zip.Entry(Name, MaxBytes, bytes, &present))
        throw EReadError(QStringLiteral("Der Teil %1 ist größer als %2 MB oder lässt sich nicht entpacken.")
                             .arg(part)
                             .arg(MaxBytes >> 20));
    try {
        CheckXmlDocument(bytes);
    } catch (const EReadError& e) {
        // Raised again because the check sees only bytes and cannot name the part.
        throw EReadError(QStringLiteral("Teil %1: %2").arg(part, e.Message()));
    }
    return TXmlPart(std::move(bytes), present);
}

bool TXmlPart::Document(QDomDocument& Doc) const {
    // Absent or empty parts never reach the parser.
    return FPresent && !FBytes.isEmpty() && bool(Doc.setContent(FBytes));
}

} // namespace kv::reader
