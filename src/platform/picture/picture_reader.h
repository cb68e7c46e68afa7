#pragma once
// The general picture loader: TIFF through the GeoTIFF reader (in the reader program), every other
// format (JPEG, PNG, BMP, GIF) through Qt's image readers. Pixels are read as stored (no turning by embedded orientation
// data), so that a world file's pixel grid matches them.

#include "platform/rtl/read_file.h"

#include <QImage>
#include <QString>

namespace kv {

/// True for the extensions ".tif" and ".tiff" in any case.
bool IsTiffFileName(const QString& FileName);

/// True for the extension of a picture format the picture readers decode (TIFF, SVG and the formats
/// of Qt's image readers), in any case: the name alone is looked at, the file is not opened.
bool IsPictureFileName(const QString& FileName);

/// True for the extensions ".svg" and ".svgz" in any case.
bool IsSvgFileName(const QString& FileName);

/// Decodes the picture, read through the reading door (at most Bound bytes) and drawn from its bytes
/// alone (PictureFromBytes: an SVG picture only when it names nothing outside itself); false with the
/// reason in German in ErrorText when it cannot be read.
bool ReadPictureFile(const QString& FileName, QImage& Image, QString* ErrorText = nullptr,
                     int64_t Bound = ReadBound::Picture);

} // namespace kv
