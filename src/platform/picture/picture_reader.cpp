/*
 * Tells picture files apart by the extension of their name and decodes one into a QImage. A TIFF
 * name goes to the GeoTIFF reader; every other file is read into memory up to a bound and decoded
 * from those bytes. Both ways meet at one exit, which hands out the error text on failure.
 */
#include "platform/picture/picture_reader.h"

#include "platform/picture/geotiff_file.h"
#include "platform/picture/picture_bytes.h"
#include "platform/rtl/read_file.h"

#include <QFileInfo>
#include <QImageReader>

namespace kv {

bool IsTiffFileName(const QString& FileName) {
    const QString ext = QFileInfo(FileName).suffix().toLower();
    return ext == QLatin1String("tif") || ext == QLatin1String("tiff");
}

bool IsPictureFileName(const QString& FileName) {
    const QByteArray ext = QFileInfo(FileName).suffix().toLower().toLatin1();
    // A name without an extension is refused here, before the format lists are asked.
    if (ext.isEmpty()) return false;
    if (IsTiffFileName(FileName) || IsSvgFileName(FileName)) return true;
    // Both JPEG spellings count whatever formats Qt's installed plugins report.
    if (ext == "jpeg" || ext == "jpg") return true;
    return QImageReader::supportedImageFormats().contains(ext);
}

bool IsSvgFileName(const QString& FileName) {
    const QString ext = QFileInfo(FileName).suffix().toLower();
    return ext == QLatin1String("svg") || ext == QLatin1String("svgz");
}

bool ReadPictureFile(const QString& FileName, QImage& Image, QString* ErrorText, int64_t Bound) {
    QString error;
    bool ok = false;
    if (IsTiffFileName(FileName)) {
        TGeoTiffPicture tif;
        ok = ReadGeoTiff(FileName, true, tif, &error);
        // Image is assigned on success alone, here and below, so a failed read leaves the caller's
        // picture as it was.
        if (ok) Image = std::move(tif.Image);
    } else if (QByteArray bytes; TryReadFileBytes(FileName, Bound, bytes, &error)) {
        // from the bytes alone, by the one rule for pictures: an SVG picture that names a file or an
        // address outside itself is not drawn
        TPictureRefusal refusal;
        QImage img = PictureFromBytes(bytes, IsSvgFileName(FileName), &refusal);
        ok = !img.isNull();
        if (ok)
            Image = std::move(img);
        else if (const QString why = refusal.Reason(); !why.isEmpty())
            error = QStringLiteral("Das Bild wird nicht gelesen: %1.").arg(why);
        else
            error = QStringLiteral("Das Dateiformat wird nicht unterstützt oder die Datei ist beschädigt.");
    }
    if (!ok && ErrorText) *ErrorText = error;
    return ok;
}

} // namespace kv
