#pragma once
// The one text escaper of the XML and KML writers.

#include <QString>

namespace kv {

/// The text without the characters an XML document cannot hold (control characters but tab and line
/// breaks, lone surrogates, U+FFFE and U+FFFF): for the XML stream writer, which escapes itself.
QString XMLSafe(const QString& Text);
/// The one escaper of the XML and KML writers, for element text and attribute values alike: XMLSafe,
/// then "&" -> "&amp;", "<" -> "&lt;", ">" -> "&gt;", '"' -> "&quot;", and tab, line feed and carriage
/// return as character references (an attribute value keeps them so); "'" stays.
QString XMLEscape(const QString& Text);

} // namespace kv
