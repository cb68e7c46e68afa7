#pragma once
// Coordinate conversion of borehole positions to geographic longitude and latitude (WGS84), on PROJ.
//
// A source is named by the program's coordinate-system number and reference-system number (the KML
// settings "System" and "Datum"); TGeoConverter::SourceEpsg maps them to an EPSG code:
//
//   system 2 (Gauss-Krueger, 3 degree zones), datum 1 (Potsdam, DHDN): EPSG:31466 to 31469 for the
//            zones 2 to 5, the zone being the millions digit of the easting
//   system 1 (geographic), datum 1 (DHDN) EPSG:4314, datum 2 (ED50) EPSG:4230, datum 10 (WGS84)
//            EPSG:4326; the easting is the longitude, the northing the latitude, in degrees
//
// Every other pair has no conversion: the caller reports that, it never writes made-up coordinates.

#include <QString>
#include <memory>

namespace kv {

class TGeoConverter {
public:
    /// A converter from the coordinate system System with reference system Datum.
    TGeoConverter(int System, int Datum);
    ~TGeoConverter();
    TGeoConverter(const TGeoConverter&) = delete;
    TGeoConverter& operator=(const TGeoConverter&) = delete;

    /// The EPSG code of the source for a point with this easting; 0 when the pair has no conversion.
    static int SourceEpsg(int System, int Datum, double Easting);
    /// The names of a coordinate system and a reference system as the settings dialog shows them
    /// ("Gauß-Krüger (3° Streifen)", "PD"); an unknown one by its number, said to be unknown.
    static QString SystemName(int System);
    static QString DatumName(int Datum);
    /// Why a point of System and Datum at Easting has no conversion, in German, with the systems' names.
    static QString NoConversionText(int System, int Datum, double Easting);

    /// Easting and northing of the source to longitude and latitude in degrees (WGS84). False, with
    /// the reason in ErrorText, when the system has no conversion or PROJ fails for the point.
    bool Convert(double Easting, double Northing, double& Longitude, double& Latitude);
    QString ErrorText() const { return FError; }

private:
    struct TImpl;
    int FSystem, FDatum;
    std::unique_ptr<TImpl> FImpl;
    QString FError;
};

} // namespace kv
