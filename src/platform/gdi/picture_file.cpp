/*
 * Offers picture exports two ways to an atomic save. A recorder that needs a file name writes into
 * the scratch file and then calls Commit, while a raster image is encoded in memory and handed
 * over as finished bytes.
 */
#include "platform/gdi/picture_file.h"

#include "platform/rtl/exceptions.h"

#include <QBuffer>

namespace kv {

bool RasterSizeAllowed(int64_t W, int64_t H) {
    // The sides are tested before the area, so the product is at most 60,000,000 squared (3.6e15)
    // and fits 64 bits. 10,000 x 6,000 just passes; 10,000 x 6,001 does not.
    return W >= 1 && H >= 1 && W <= MaxRasterPixels && H <= MaxRasterPixels && W * H <= MaxRasterPixels;
}

QString RasterTooLargeMessage(int64_t W, int64_t H) {
    return QStringLiteral("Das Bild wäre %1 x %2 Pixel groß und kann nicht erzeugt werden. Bitte wählen Sie "
                          "eine geringere Auflösung oder ein Vektorformat (EMF/WMF/DXF).")
        .arg(W)
        .arg(H);
}

TPictureFile::TPictureFile(const QString& FileName)
    : FScratch(FileName, QStringLiteral("Die Datei \"%1\" kann nicht angelegt werden. %2")) {}

void TPictureFile::Commit() {
    FScratch.Save(QStringLiteral("Die Datei \"%1\" kann nicht angelegt werden. %2"),
                  QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden. %2"));
}

void WriteRasterPicture(const QImage& Image, const QString& FileName, const char* Format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A failed encoding throws here, before the target is touched.
    if (!Image.save(&buffer, Format))
        throw EWriteError(QStringLiteral("Bild \"%1\" kann nicht geschrieben werden.").arg(FileName));
    SaveFileAtomically(FileName, bytes.constData(), bytes.size(),
                       QStringLiteral("Die Datei \"%1\" kann nicht angelegt werden. %2"),
                       QStringLiteral("Bild \"%1\" kann nicht geschrieben werden. %2"));
}

} // namespace kv
