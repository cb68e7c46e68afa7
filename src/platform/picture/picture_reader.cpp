#include "platform/picture/picture_reader.h"

#include "platform/picture/geotiff_file.h"
#include "platform/rtl/regular_file.h"

#include <QFileInfo>
#include <QImageReader>

namespace kv {

bool IsTiffFileName(const QString& FileName) {
    const QString ext = QFileInfo(FileName).suffix().toLower();
    return ext == QLatin1String("tif") || ext == QLatin1String("tiff");
}

bool ReadPictureFile(const QString& FileName, QImage& Image, QString* ErrorText) {
    QString error;
    bool ok = false;
    if (!IsRegularFileOrNew(FileName, &error)) {
        // a folder, device or pipe: the reader would block on a pipe or read a device without end
    } else if (IsTiffFileName(FileName)) {
        TGeoTiffFile tif;
        ok = tif.Open(FileName) && tif.ReadImage(Image);
        if (!ok) error = tif.ErrorText();
    } else {
        QImageReader reader(FileName);
        reader.setAutoTransform(false);
        QImage img;
        ok = reader.read(&img);
        if (ok)
            Image = std::move(img);
        else
            error = reader.errorString();
    }
    if (!ok && ErrorText) *ErrorText = error;
    return ok;
}

} // namespace kv
