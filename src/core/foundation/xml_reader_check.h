#pragma once
// What every XML reader of the program shares: the error of a reader as the program reports it, the
// checks a document passes before it is read (nesting depth, no entity declarations), and the text of
// an element with its children read without recursion.

#include "platform/rtl/number_input.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/reason_text.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

namespace kv {

/// The deepest nesting of elements a document may have: the program's own documents stay below ten
/// levels (the stratigraphy's units below 70); a deeper one is refused before it is read.
constexpr int MaxXmlDepth = 256;

/// Raises EReadError naming the line when the reader has met an error, its reason in German
/// (ReasonText: the XML reader's own texts are English).
inline void CheckXmlReader(const QXmlStreamReader& R) {
    if (R.hasError())
        throw EReadError(QStringLiteral("Fehler im XML-Dokument in Zeile %1: %2")
                             .arg(R.lineNumber())
                             .arg(ReasonText(R.errorString())));
}

/// Goes once through the document and raises EReadError, naming the line, when its elements nest
/// deeper than MaxXmlDepth or its document type declares entities (none of the documents the program
/// reads needs one; their references could expand a small file into gigabytes). A document that is not
/// well-formed passes: its reader meets the error and reports it.
void CheckXmlDocument(const QByteArray& Bytes);

/// The text of the element the reader stands on, its child elements' text included, as
/// readElementText(IncludeChildElements) gives it but in a loop instead of one call per level; the
/// reader ends on the element's end (or on an error).
QString ReadElementText(QXmlStreamReader& R);

/// Attribute Name of A as a number, with a point or a comma: EConvertError naming the attribute and the
/// Line when it is missing, no number, not finite or farther than Bound from zero (the bound written
/// as the program's messages write numbers: a decimal comma, no exponent).
double ReadXmlNumber(const QXmlStreamAttributes& A, QLatin1String Name, double Bound, qint64 Line);
/// The same within a field's declared range: text that is no number, and a number outside the range, is
/// refused naming the field's own bounds (with their unit), the attribute and the line.
double ReadXmlNumber(const QXmlStreamAttributes& A, QLatin1String Name, const TNumberRange& Range, qint64 Line);

} // namespace kv
