#include "platform/geodesy/geodesy.h"
#include "platform/rtl/format_settings.h"

#include <proj.h>

#include <cmath>
#include <map>

namespace kv {

struct TGeoConverter::TImpl {
    PJ_CONTEXT* Context = proj_context_create();
    std::map<int, PJ*> Transforms; // by source EPSG code

    ~TImpl() {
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

bool TGeoConverter::Convert(double Easting, double Northing, double& Longitude, double& Latitude) {
    FError.clear();
    const int code = SourceEpsg(FSystem, FDatum, Easting);
    if (code == 0) {
        FError = QStringLiteral("Für das Koordinatensystem %1 mit dem Bezugssystem %2 ist keine Umrechnung "
                                "vorhanden (Rechtswert %3).")
                     .arg(FSystem)
                     .arg(FDatum)
                     .arg(FloatToStrFixed(Easting, 0, 2, TFormatSettings::Invariant()));
        return false;
    }
    PJ* pj = FImpl->Transform(code, FError);
    if (!pj) return false;
    PJ_COORD c = proj_coord(Easting, Northing, 0, 0);
    proj_errno_reset(pj);
    const PJ_COORD r = proj_trans(pj, PJ_FWD, c);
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
