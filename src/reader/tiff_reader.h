#pragma once
// TIFF pictures and the georeference of their GeoTIFF tags, read inside the reader program (kvreader)
// through libtiff and libgeotiff. The program itself never runs these: it reads TIFF pictures through
// platform/picture/geotiff_file.h, which starts the reader and takes its records.

#include "platform/rtl/foreign_reader.h"

#include <QByteArray>
#include <QString>

namespace kv::reader {

/// The first image of a TIFF file's bytes as records, in this order: "size" with width and height;
/// "corners" with left, top, right and bottom in model coordinates and 1 or 0 for a turned or sheared
/// grid, when the GeoTIFF tags georeference the picture; with Pixels, "row" with the row's RGBA bytes
/// in base64, once for every row from the top. Raises kv::Exception with the reason in German (naming
/// FileName) for a file that is no readable TIFF, or whose pixels are beyond MaxPicturePixels, before
/// the first record.
void GeoTiffRecords(const QByteArray& Bytes, const QString& FileName, bool Pixels, const TForeignEmit& Emit);

} // namespace kv::reader
