#include "platform/picture/geotiff_file.h"

#include "platform/picture/picture_bytes.h"
#include "platform/rtl/read_file.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <limits>

#include <geotiff.h>
#include <geovalues.h>
#include <tiffio.h>
#include <xtiffio.h>

namespace kv {

namespace {

TIFF* tiff(void* P) {
    return static_cast<TIFF*>(P);
}

int errorHandler(TIFF*, void* UserData, const char* Module, const char* Fmt, va_list Ap) {
    char text[512];
    std::vsnprintf(text, sizeof text, Fmt, Ap);
    QString& target = *static_cast<QString*>(UserData);
    if (target.isEmpty())
        target = (Module && *Module ? QString::fromLocal8Bit(Module) + QStringLiteral(": ") : QString()) +
                 QString::fromLocal8Bit(text);
    return 1;
}

int warningHandler(TIFF*, void*, const char*, const char*, va_list) {
    return 1; // unknown private tags and the like are no concern of ours
}

/// Bytes that one decoded picture may take, as the other picture readers allow.
qint64 allocationLimitBytes() {
    return MaxPictureBytes;
}

} // namespace

TGeoTiffFile::~TGeoTiffFile() {
    Close();
}

void TGeoTiffFile::Close() {
    if (FTiff) XTIFFClose(tiff(FTiff));
    FTiff = nullptr;
    FWidth = FHeight = 0;
}

bool TGeoTiffFile::Open(const QString& FileName) {
    Close();
    FError.clear();
    // through the reading door: a folder, device or pipe is refused, also one swapped in meanwhile
    TReadableFile file(FileName, ReadBound::Picture, &FError);
    if (!file.IsOpen()) return false;
    static const bool tagsKnown = [] {
        XTIFFInitialize(); // teaches libtiff the GeoTIFF tags
        return true;
    }();
    (void)tagsKnown;

    TIFFOpenOptions* opts = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(opts, &errorHandler, &FError);
    TIFFOpenOptionsSetWarningHandlerExtR(opts, &warningHandler, nullptr);
    TIFFOpenOptionsSetMaxSingleMemAlloc(opts, allocationLimitBytes());
    const int handle = file.Handle();
    TIFF* t = TIFFFdOpenExt(handle, QFile::encodeName(FileName).constData(), "r", opts);
    if (t) file.Release(); // closed with the picture
    TIFFOpenOptionsFree(opts);
    if (!t) {
        if (FError.isEmpty()) FError = QStringLiteral("Keine lesbare TIFF-Datei");
        return false;
    }
    uint32_t w = 0, h = 0;
    if (!TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &w) || !TIFFGetField(t, TIFFTAG_IMAGELENGTH, &h) || w == 0 ||
        h == 0 || w > 1u << 30 || h > 1u << 30) {
        TIFFClose(t);
        FError = QStringLiteral("TIFF-Datei ohne gültige Bildgröße");
        return false;
    }
    FTiff = t;
    FWidth = static_cast<int>(w);
    FHeight = static_cast<int>(h);
    return true;
}

bool TGeoTiffFile::ReadImage(QImage& Image) {
    if (!FTiff) return false;
    const qint64 bytes = static_cast<qint64>(FWidth) * FHeight * 4;
    if (bytes > allocationLimitBytes()) {
        FError = QStringLiteral("Das Bild wird nicht gelesen: %1.").arg(PictureTooLargeText(FWidth, FHeight));
        return false;
    }
    QImage img(FWidth, FHeight, QImage::Format_RGBA8888);
    if (img.isNull() || img.bytesPerLine() != FWidth * 4) {
        FError = QStringLiteral("Nicht genug Speicher für das Bild");
        return false;
    }
    // Packed ABGR words with red in the low byte: in memory R, G, B, A, as RGBA8888 on this machine.
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN);
    if (!TIFFReadRGBAImageOriented(tiff(FTiff), static_cast<uint32_t>(FWidth), static_cast<uint32_t>(FHeight),
                                   reinterpret_cast<uint32_t*>(img.bits()), ORIENTATION_TOPLEFT, 0)) {
        if (FError.isEmpty()) FError = QStringLiteral("Die Bilddaten der TIFF-Datei sind nicht lesbar");
        return false;
    }
    Image = std::move(img);
    return true;
}

bool TGeoTiffFile::ReadCorners(TGeoTiffCorners& Corners) {
    if (!FTiff) return false;
    GTIF* gtif = GTIFNew(FTiff);
    if (!gtif) return false;
    // A grid of points (pixel is point) puts the first pixel's centre on the tie point: the picture's
    // outer edge lies half a pixel further out.
    double shift = 0;
    unsigned short rasterType = RasterPixelIsArea;
    if (GTIFKeyGetSHORT(gtif, GTRasterTypeGeoKey, &rasterType, 0, 1) == 1 && rasterType == RasterPixelIsPoint)
        shift = -0.5;
    auto toModel = [&](double Col, double Row, double& X, double& Y) {
        X = Col + shift;
        Y = Row + shift;
        return GTIFImageToPCS(gtif, &X, &Y) && std::isfinite(X) && std::isfinite(Y);
    };
    double ulx, uly, urx, ury, llx, lly, lrx, lry;
    const bool ok = toModel(0, 0, ulx, uly) && toModel(FWidth, 0, urx, ury) &&
                    toModel(0, FHeight, llx, lly) && toModel(FWidth, FHeight, lrx, lry);
    GTIFFree(gtif);
    if (!ok) return false;
    Corners.Left = ulx;
    Corners.Top = uly;
    Corners.Right = lrx;
    Corners.Bottom = lry;
    const double tol = 1e-9 * std::max({1.0, std::abs(lrx - ulx), std::abs(lry - uly)});
    Corners.Rotated = std::abs(ury - uly) > tol || std::abs(llx - ulx) > tol;
    return true;
}

} // namespace kv
