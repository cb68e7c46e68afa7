// The project's KML document: the frame around the boreholes' placemarks (borehole_kml.cpp).

#include "core/project/project_exchange.h"

#include "core/borehole/borehole.h"
#include "core/borehole/borehole_exchange.h"
#include "core/foundation/xml_text.h"
#include "core/project/online_map.h"
#include "core/project/project.h"
#include "core/settings/settings_variables.h"
#include "platform/geodesy/geodesy.h"
#include "platform/rtl/atomic_save.h"
#include "platform/rtl/exceptions.h"

namespace kv {

// The heading is written even for an empty list, so a caller asks for this text when LeftOut has
// entries.
QString KmlLeftOutText(const QStringList& LeftOut) {
    return QStringLiteral("Diese Bohrungen wurden nicht in die KML-Datei geschrieben, weil sich ihre "
                          "Koordinaten nicht umrechnen lassen:\n") +
           LeftOut.join(QLatin1Char('\n'));
}

// Gathers the document in memory and saves it at the end, so an error on the way leaves the file
// untouched. Returns the number of boreholes written; 0 means no file was written. LeftOut may be
// null, and its former content is replaced.
int WriteKML(TProject& P, const QString& Filename, QStringList* LeftOut) {
    QStringList list;
    list << QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    list << QStringLiteral("<kml xmlns=\"http://www.opengis.net/kml/2.2\">");
    list << QStringLiteral("<Document>");
    if (KMLStyle == 1) {
        list << QStringLiteral("<Style id=\"KVStyle001\">") << QStringLiteral("<IconStyle>")
             << QStringLiteral("<scale>0.7</scale>") << QStringLiteral("<Icon>")
             << QStringLiteral("<href>%1</href>").arg(XMLEscape(MarkerIconURL)) << QStringLiteral("</Icon>")
             << QStringLiteral("</IconStyle>") << QStringLiteral("</Style>");
    }
    list << QStringLiteral("<Folder>");
    list << QStringLiteral("<description>%1</description>").arg(XMLEscape(P.Name()));
    list << QStringLiteral("<name>Bohrungen</name>");
    TGeoConverter converter(KMLSystem, KMLDatum);
    int32_t count = 0;
    QStringList leftOut;
    for (int32_t i = 0; i < P.Count(); ++i) {
        TProfil* p = P.Profil(i);
        // the pair that is converted decides which boreholes have a place
        const double east = KMLField == 0 ? p->X() : p->Rechts(), north = KMLField == 0 ? p->Y() : p->Hoch();
        // A borehole without two positive coordinates is skipped without being named. The negated
        // form also skips NaN, which fails every comparison.
        if (!(east > 0 && north > 0)) continue;
        // one that cannot be converted (local coordinates) is left out and named; the others go on
        QString error;
        if (!WriteBoreholeKML(*p, list, KMLField, KMLExportAlt, KMLStyle, converter, error)) {
            leftOut << error;
            continue;
        }
        ++count;
    }
    list << QStringLiteral("</Folder>") << QStringLiteral("</Document>") << QStringLiteral("</kml>");
    // With three boreholes, one lacking coordinates and two failing to convert, this throws both
    // reasons. Had one of the two converted, the file would be written and LeftOut would name the
    // other.
    if (count == 0 && !leftOut.isEmpty()) throw EConvertError(leftOut.join(QLatin1Char('\n')));
    // Set before saving, so the caller has the list even when the save throws.
    if (LeftOut) *LeftOut = leftOut;
    if (count == 0) return 0;
    QByteArray data;
    // The bytes are UTF-8, as the XML declaration in the first line says.
    for (const QString& l : list)
        data += l.toUtf8() + "\r\n";
    const QString failed = QStringLiteral("Die Datei %1 konnte nicht geschrieben werden. %2");
    SaveFileAtomically(Filename, data.constData(), data.size(), failed, failed);
    return count;
}

} // namespace kv
