#pragma once
// The general picture loader: TIFF through the GeoTIFF reader, every other format (JPEG, PNG, BMP,
// GIF) through Qt's image readers. Pixels are read as stored (no turning by embedded orientation
// data), so that a world file's pixel grid matches them.

#include <QImage>
#include <QString>

namespace kv {

/// True for the extensions ".tif" and ".tiff" in any case.
bool IsTiffFileName(const QString& FileName);

/// Decodes the picture; false with ErrorText when it cannot be read.
bool ReadPictureFile(const QString& FileName, QImage& Image, QString* ErrorText = nullptr);

} // namespace kv
