// The reader program's TIFF reading run here in the process (many inputs a second, its coverage seen):
// the picture's records made by libtiff and libgeotiff as the reader program makes them, then taken as
// this program takes them. The pixels are decoded for a picture within the fuzz run's bound of one
// allocation.
#include "fuzz_support.h"

#include "platform/picture/geotiff_file.h"
#include "platform/rtl/number_input.h"
#include "reader/tiff_reader.h"

#include <QList>
#include <QStringList>

using namespace kv;

KV_FUZZ_TARGET(reader_geotiff) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(Data), qsizetype(Size));
    QList<QStringList> corners;
    reader::GeoTiffRecords(bytes, QStringLiteral("karte.tif"), false,
                           [&corners](const QStringList& Record) { corners << Record; });
    int64_t w = 0, h = 0;
    const bool small = !corners.isEmpty() && corners[0].size() == 3 && ParseWholeNumberText(corners[0][1], w) &&
                       ParseWholeNumberText(corners[0][2], h) && w > 0 && h > 0 && w * h <= (int64_t{1} << 24);
    for (const bool pixels : {false, small}) {
        TGeoTiffRecords picture(pixels);
        QString why;
        bool taken = true;
        reader::GeoTiffRecords(bytes, QStringLiteral("karte.tif"), pixels, [&](const QStringList& Record) {
            if (taken) taken = picture.Take(Record, why);
        });
        if (taken) picture.Finish(why);
    }
}
