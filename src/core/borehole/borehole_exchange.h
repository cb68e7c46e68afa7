#pragma once
// A borehole's exchange: its element of the XML exchange document and its KML placemark.

#include <QString>
#include <QStringList>

class QXmlStreamReader;

namespace kv {

class TGeoConverter;
class TProfil;

/// Appends the borehole's element of the XML exchange document, one tag a line.
void WriteBoreholeXML(TProfil& P, QStringList& szList);
/// Fills a new borehole from a Borehole element (the reader stands on its start and ends on its end).
/// A value that is no number raises EConvertError naming it and its line. What the borehole has no
/// place for (blow counts at 30 m and deeper) is said in Notes, one line each, when given.
void ImportBoreholeXML(TProfil& P, QXmlStreamReader& Node, QStringList* Notes = nullptr);

/// A KML number: one digit, a point, 14 digits, "E", the exponent's sign and four digits.
QString KmlNumber(double V);
/// The placemark lines of the borehole: false, with the reason in Error and nothing appended, when
/// the chosen pair cannot be converted. Feld 0 converts (X, Y), 1 (Rechts, Hoch).
bool WriteBoreholeKML(TProfil& P, QStringList& szList, int Feld, bool WithAltitude, int AStyle,
                      TGeoConverter& Converter, QString& Error);

} // namespace kv
