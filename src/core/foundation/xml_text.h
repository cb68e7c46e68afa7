#pragma once
// The one text escaper and the one number format of the XML and KML writers.

#include <QString>

namespace kv {

/// The text without the characters an XML document cannot hold (control characters but tab and line
/// breaks, lone surrogates, U+FFFE and U+FFFF): for the XML stream writer, which escapes itself.
QString XMLSafe(const QString& Text);
/// The one escaper of the XML and KML writers, for element text and attribute values alike: XMLSafe,
/// then "&" -> "&amp;", "<" -> "&lt;", ">" -> "&gt;", '"' -> "&quot;", and tab, line feed and carriage
/// return as character references (an attribute value keeps them so); "'" stays.
QString XMLEscape(const QString& Text);
/// The one number format of the exchange document: a point, at least two decimals and as many more as
/// the value has, up to six, so that depths, altitudes and coordinates to the millimetre read back as
/// they were ("2.50", "98.472", "458312.475").
QString XMLNumber(double Value);

} // namespace kv
