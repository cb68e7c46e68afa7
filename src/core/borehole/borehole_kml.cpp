// The borehole's placemark of the KML export. Coordinates are converted to WGS84 longitude and
// latitude by the geodesy layer; a borehole whose coordinates cannot be converted writes nothing and
// says why. Names and the description are escaped; the coordinate tuple is "lon,lat,alt" without
// blanks.

#include "core/borehole/borehole_exchange.h"

#include "core/borehole/borehole.h"
#include "core/foundation/xml_text.h"
#include "core/settings/settings_variables.h"
#include "platform/geodesy/geodesy.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/format_settings.h"

#include <cmath>

namespace kv {

/// A KML number: one digit, a point, 14 digits, "E", the exponent's sign and four digits
/// (8.5 gives "8.50000000000000E+0000"); a minus sign in front of negative values.
QString KmlNumber(double V) {
    return FormatFloat(QStringLiteral("0.00000000000000E+0000"), V, TFormatSettings::Invariant());
}

bool WriteBoreholeKML(TProfil& P, QStringList& szList, int Feld, bool WithAltitude, int AStyle,
                      TGeoConverter& Converter, QString& Error) {
    double lon = 0, lat = 0;
    if (Feld == 0 || Feld == 1) {
        const double east = Feld == 0 ? P.X() : P.Rechts(), north = Feld == 0 ? P.Y() : P.Hoch();
        if (!Converter.Convert(east, north, lon, lat)) {
            Error = QStringLiteral("Bohrung %1: %2").arg(P.GetName(), Converter.ErrorText());
            return false;
        }
    }
    const QString lonText = KmlNumber(lon), latText = KmlNumber(lat);
    szList << QStringLiteral("<Placemark>");
    szList << QStringLiteral("<description>%1</description>")
                  .arg(XMLEscape(QStringLiteral("Endteufe: ") + FloatToStrFixed(P.GetMaxDepth(), 15, 2) +
                                 QStringLiteral(" m")));
    szList << QStringLiteral("<name>%1</name>").arg(XMLEscape(P.GetName()));
    szList << QStringLiteral("<LookAt>");
    szList << QStringLiteral("<longitude>%1</longitude>").arg(lonText);
    szList << QStringLiteral("<latitude>%1</latitude>").arg(latText);
    szList << QStringLiteral("<range>10000</range>");
    szList << QStringLiteral("<tilt>40.5575073395506</tilt>");
    szList << QStringLiteral("<heading>0.0</heading>");
    szList << QStringLiteral("</LookAt>");
    szList << QStringLiteral("<visibility>1</visibility>");
    szList << QStringLiteral("<open>0</open>");
    if (AStyle == 1) szList << QStringLiteral("<styleUrl>#KVStyle001</styleUrl>");
    szList << QStringLiteral("<Point>");
    szList << QStringLiteral("<extrude>0</extrude>");
    szList << QStringLiteral("<tessellate>0</tessellate>");
    szList << QStringLiteral("<altitudeMode>clampToGround</altitudeMode>");
    szList << QStringLiteral("<coordinates>%1,%2,%3</coordinates>")
                  .arg(lonText, latText, WithAltitude ? KmlNumber(P.NNAltitude()) : QStringLiteral("0"));
    szList << QStringLiteral("</Point>");
    szList << QStringLiteral("</Placemark>");
    return true;
}

} // namespace kv

namespace kv {

void TProfil::WriteKML(QStringList& szList, int32_t Feld, int32_t KoordSystem, int32_t Bezugssystem,
                       int32_t AStyle, bool ExportAlt) {
    TGeoConverter converter(KoordSystem, Bezugssystem);
    QString error;
    if (!WriteBoreholeKML(*this, szList, Feld, ExportAlt, AStyle, converter, error))
        throw EConvertError(error);
}

} // namespace kv
