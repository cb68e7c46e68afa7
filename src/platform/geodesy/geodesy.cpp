/*
 * Converts survey coordinates to WGS84 longitude and latitude through PROJ. Convert first maps the
 * system, the datum and, for Gauß-Krüger, the easting to an EPSG code, then fetches the
 * transformation for that code and applies it to the point. Transformations are built on first use
 * and kept for the converter's lifetime. The cache and the error text change during a conversion,
 * so a converter should serve one thread at a time.
 */
#include "platform/geodesy/geodesy.h"
#include "platform/rtl/format_settings.h"

#include <proj.h>

#include <cmath>
#include <map>

namespace kv {

// Owns the PROJ context and the transformations created in it; the map is keyed by code because
// one converter may meet eastings of several strips.
struct TGeoConverter::TImpl {
    PJ_CONTEXT* Context = proj_context_create();
    std::map<int, PJ*> Transforms; // by source EPSG code

    ~TImpl() {
        // The transformations go before the context they belong to.
        for (auto& [code, pj] : Transforms)
            if (pj) proj_destroy(pj);
        proj_context_destroy(Context);
    }

    /// The transformation from Code to WGS84 in easting/northing and longitude/latitude order; null
    /// when PROJ cannot make it.
    PJ* Transform(int Code, QString& Error) {
        auto it = Transforms.find(Code);
        if (it != Transforms.end()) return it->second;
        PJ* pj = nullptr;
        const QByteArray source = QByteArrayLiteral("EPSG:") + QByteArray::number(Code);
        if (PJ* raw = proj_create_crs_to_crs(Context, source.constData(), "EPSG:4326", nullptr)) {
            // EPSG definitions may put northing or latitude first. Normalizing puts the x value
            // first on both sides, which Convert relies on when it reads r.xy.x as the longitude.
            // The call returns a new object, so raw is destroyed whether it succeeds or not.
            pj = proj_normalize_for_visualization(Context, raw);
            proj_destroy(raw);
        }
        if (!pj)
            Error =
                QStringLiteral("Keine Umrechnung von EPSG:%1 nach WGS84 möglich: %2")
                    .arg(Code)
                    .arg(QString::fromUtf8(proj_context_errno_string(Context, proj_context_errno(Context))));
        Transforms[Code] = pj;
        return pj;
    }
};

TGeoConverter::TGeoConverter(int System, int Datum)
    : FSystem(System), FDatum(Datum), FImpl(std::make_unique<TImpl>()) {}

TGeoConverter::~TGeoConverter() = default;

int TGeoConverter::SourceEpsg(int System, int Datum, double Easting) {
    if (System == 2 && Datum == 1) {
        if (!std::isfinite(Easting)) return 0;
        // The millions digit of the easting is the strip number: 3,500,000 gives 3 and EPSG 31467,
        // while 1,999,999.99 gives 1 and therefore 0, no conversion. NaN and infinity are turned
        // away first because they have no int value.
        const int zone = int(std::floor(Easting / 1e6));
        return zone >= 2 && zone <= 5 ? 31464 + zone : 0;
    }
    if (System == 1) {
        switch (Datum) {
        case 1:
            return 4314;
        case 2:
            return 4230;
        case 10:
            return 4326;
        default:
            return 0;
        }
    }
    return 0;
}

namespace {

/// A coordinate as the user reads it: two decimals after a comma.
QString coordinateText(double V) {
    if (!std::isfinite(V)) return QStringLiteral("keine Zahl");
    return FloatToStrFixed(V, 0, 2, TFormatSettings::Invariant()).replace(u'.', u',');
}

} // namespace

QString TGeoConverter::SystemName(int System) {
    switch (System) {
    case 1:
        return QStringLiteral("Geographische Koordinaten");
    case 2:
        return QStringLiteral("Gauß-Krüger (3° Streifen)");
    default:
        return QStringLiteral("ein unbekanntes Koordinatensystem (Nummer %1)").arg(System);
    }
}

QString TGeoConverter::DatumName(int Datum) {
    switch (Datum) {
    case 1:
        return QStringLiteral("PD");
    case 2:
        return QStringLiteral("ED50");
    case 10:
        return QStringLiteral("WGS84");
    default:
        return QStringLiteral("ein unbekanntes Bezugssystem (Nummer %1)").arg(Datum);
    }
}

QString TGeoConverter::NoConversionText(int System, int Datum, double Easting) {
    // This pair has a conversion, so only the easting can be at fault; other combinations get the
    // list of what is supported.
    if (System == 2 && Datum == 1)
        return QStringLiteral("Der Rechtswert %1 liegt in keinem Streifen von %2 im Bezugssystem %3 (erwartet "
                              "wird ein Rechtswert der Streifen 2 bis 5, von 2000000 bis 5999999,99); UTM- "
                              "und örtliche Koordinaten werden nicht umgerechnet.")
            .arg(coordinateText(Easting), SystemName(System), DatumName(Datum));
    return QStringLiteral("Für %1 im Bezugssystem %2 ist keine Umrechnung nach WGS84 vorhanden (Rechtswert %3). "
                          "Umgerechnet werden Gauß-Krüger (3° Streifen) im Bezugssystem PD und Geographische "
                          "Koordinaten in PD, ED50 und WGS84.")
        .arg(SystemName(System), DatumName(Datum), coordinateText(Easting));
}

// Longitude and Latitude are written only on success; after a failure they keep the caller's
// values.
bool TGeoConverter::Convert(double Easting, double Northing, double& Longitude, double& Latitude) {
    FError.clear();
    const int code = SourceEpsg(FSystem, FDatum, Easting);
    if (code == 0) {
        FError = NoConversionText(FSystem, FDatum, Easting);
        return false;
    }
    PJ* pj = FImpl->Transform(code, FError);
    if (!pj) return false;
    // For geographic systems Easting carries the longitude and Northing the latitude, in degrees.
    PJ_COORD c = proj_coord(Easting, Northing, 0, 0);
    // PROJ keeps an error on the object until it is reset, so an earlier bad point would otherwise
    // make this one fail too.
    proj_errno_reset(pj);
    const PJ_COORD r = proj_trans(pj, PJ_FWD, c);
    // PROJ reports a failed point with infinite coordinates, so both the values and the error
    // number are checked.
    if (!std::isfinite(r.xy.x) || !std::isfinite(r.xy.y) || proj_errno(pj) != 0) {
        FError = QStringLiteral("Der Punkt %1 / %2 lässt sich nicht umrechnen.")
                     .arg(FloatToStrFixed(Easting, 0, 2, TFormatSettings::Invariant()),
                          FloatToStrFixed(Northing, 0, 2, TFormatSettings::Invariant()));
        return false;
    }
    Longitude = r.xy.x;
    Latitude = r.xy.y;
    return true;
}

} // namespace kv
