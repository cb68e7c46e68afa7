// A TIFF picture as the program reads it: decoded and georeferenced from its GeoTIFF tags in the reader
// program, whose faults end in a picture that cannot be read here.
#include "fuzz_support.h"

#include "core/project/world_file.h"
#include "platform/picture/geotiff_file.h"

using namespace kv;

KV_FUZZ_TARGET(geotiff) {
    const QString file = fuzz::WriteTempFile(QStringLiteral("karte.tif"), Data, Size);
    double x1 = 0, y2 = 0, x2 = 0, y1 = 0;
    QImage picture;
    TGeoTIFF::Import(file, x1, &picture, y2, x2, y1);
}
