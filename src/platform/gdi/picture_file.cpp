#include "platform/gdi/picture_file.h"

#include "platform/rtl/exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>

namespace kv {

bool RasterSizeAllowed(int64_t W, int64_t H) {
    return W >= 1 && H >= 1 && W <= MaxRasterPixels && H <= MaxRasterPixels && W * H <= MaxRasterPixels;
}

QString RasterTooLargeMessage(int64_t W, int64_t H) {
    return QStringLiteral("Das Bild wäre %1 x %2 Pixel groß und kann nicht erzeugt werden. Bitte wählen Sie "
                          "eine geringere Auflösung oder ein Vektorformat (EMF/WMF/DXF).")
        .arg(W)
        .arg(H);
}

TPictureFile::TPictureFile(const QString& FileName) : FName(FileName) {
    const QFileInfo fi(FileName);
    QTemporaryFile tmp(fi.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX.part").arg(fi.fileName())));
    tmp.setAutoRemove(false);
    if (!tmp.open())
        throw EFCreateError(QStringLiteral("Die Datei \"%1\" kann nicht angelegt werden.").arg(FileName));
    FTemp = tmp.fileName();
}

TPictureFile::~TPictureFile() {
    if (!FDone) QFile::remove(FTemp);
}

void TPictureFile::Commit() {
    QFile::setPermissions(FTemp, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    // rename replaces the target in one step
    if (std::rename(QFile::encodeName(FTemp).constData(), QFile::encodeName(FName).constData()) != 0) {
        QFile::remove(FTemp);
        FDone = true;
        throw EWriteError(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.").arg(FName));
    }
    FDone = true;
}

void WriteRasterPicture(const QImage& Image, const QString& FileName, const char* Format) {
    TPictureFile f(FileName);
    if (!Image.save(f.TempName(), Format))
        throw EWriteError(QStringLiteral("Bild \"%1\" kann nicht geschrieben werden.").arg(FileName));
    f.Commit();
}

} // namespace kv
