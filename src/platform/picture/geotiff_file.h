#pragma once
// A TIFF picture with the georeference that GeoTIFF tags may carry. libtiff and libgeotiff run in the
// reader program (platform/rtl/foreign_reader.h, reader/tiff_reader.h), never here: a fault inside
// them ends in a reason, not in a fault of this program. Only the first image of a file is read;
// pictures beyond MaxPicturePixels are refused by their size before they are decoded.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

namespace kv {

/// The outer corners of a georeferenced picture in its model coordinates (the upper-left corner of
/// the first pixel and the lower-right corner of the last one).
struct TGeoTiffCorners {
    double Left = 0;
    double Top = 0;
    double Right = 0;
    double Bottom = 0;
    /// The model transform turns or shears the picture; the corners are those of the unturned grid.
    bool Rotated = false;
};

/// What was read of a TIFF file.
struct TGeoTiffPicture {
    QSize Size;
    QImage Image; ///< RGBA, when the pixels were asked for
    /// The corners from the GeoTIFF tags (tie points with pixel scale, or the model transform), when
    /// the file holds a georeference.
    bool HasCorners = false;
    TGeoTiffCorners Corners;
};

/// Reads a TIFF file through the reading door and the reader program: its size and corners, and with
/// Pixels its picture. False with the reason in German in *ErrorText when it cannot be read.
bool ReadGeoTiff(const QString& FileName, bool Pixels, TGeoTiffPicture& Picture, QString* ErrorText = nullptr);
/// The same of a TIFF file's bytes; Name names it in the messages.
bool ReadGeoTiffBytes(const QByteArray& Bytes, const QString& Name, bool Pixels, TGeoTiffPicture& Picture,
                      QString* ErrorText = nullptr);

/// The reader program's records of a TIFF file (reader/tiff_reader.h) taken one by one into a picture,
/// each checked as it comes: the size first and within MaxPicturePixels, the corners finite, every
/// row of the width's bytes and no more rows than the height.
class TGeoTiffRecords {
public:
    explicit TGeoTiffRecords(bool Pixels) : FPixels(Pixels) {}
    /// Takes the next record; false with the reason in Why for one out of form or order.
    bool Take(const QStringList& Record, QString& Why);
    /// All records are taken: false with the reason in Why when the size or a row is missing.
    bool Finish(QString& Why);
    TGeoTiffPicture Picture;

private:
    bool FPixels;
    int FRows = 0;
};

} // namespace kv
