#pragma once
// A TIFF picture with the georeference that GeoTIFF tags may carry, read through libtiff and
// libgeotiff. Only the first image of a file is read. Decoding refuses pictures whose pixels would
// need more memory than the picture readers allow (QImageReader::allocationLimit).

#include <QImage>
#include <QString>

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

class TGeoTiffFile {
public:
    TGeoTiffFile() = default;
    ~TGeoTiffFile();
    TGeoTiffFile(const TGeoTiffFile&) = delete;
    TGeoTiffFile& operator=(const TGeoTiffFile&) = delete;

    /// Opens the file; false (with ErrorText) when it is no readable TIFF.
    bool Open(const QString& FileName);
    void Close();
    bool IsOpen() const { return FTiff != nullptr; }

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }

    /// The pixels as RGBA; false (with ErrorText) when they cannot be decoded or are too large.
    bool ReadImage(QImage& Image);
    /// The corners from the GeoTIFF tags (tie points with pixel scale, or the model transform);
    /// false when the file holds no georeference.
    bool ReadCorners(TGeoTiffCorners& Corners);

    const QString& ErrorText() const { return FError; }

private:
    void* FTiff = nullptr; ///< TIFF*
    int FWidth = 0;
    int FHeight = 0;
    QString FError;
};

} // namespace kv
