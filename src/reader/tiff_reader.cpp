#include "reader/tiff_reader.h"

#include "platform/picture/picture_bytes.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"

#include <QFile>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <memory>

#include <geotiff.h>
#include <geovalues.h>
#include <tiffio.h>
#include <xtiffio.h>

namespace kv::reader {

namespace {

/// The file's bytes as libtiff reads them: from memory, never written.
struct TMemoryFile {
    const QByteArray* Bytes;
    toff_t At = 0;
};

TMemoryFile& memory(thandle_t H) {
    return *static_cast<TMemoryFile*>(H);
}

tsize_t readBytes(thandle_t H, tdata_t Buffer, tsize_t Size) {
    TMemoryFile& m = memory(H);
    const toff_t size = toff_t(m.Bytes->size());
    if (Size <= 0 || m.At >= size) return 0;
    const tsize_t n = tsize_t(std::min<toff_t>(toff_t(Size), size - m.At));
    std::memcpy(Buffer, m.Bytes->constData() + m.At, size_t(n));
    m.At += toff_t(n);
    return n;
}

tsize_t writeBytes(thandle_t, tdata_t, tsize_t) {
    return -1;
}

toff_t seekTo(thandle_t H, toff_t Offset, int Whence) {
    TMemoryFile& m = memory(H);
    const toff_t base = Whence == SEEK_CUR ? m.At : Whence == SEEK_END ? toff_t(m.Bytes->size()) : 0;
    if (Whence != SEEK_SET && Whence != SEEK_CUR && Whence != SEEK_END) return toff_t(-1);
    // toff_t is unsigned: a step back arrives as a wrapped number
    const toff_t to = base + Offset;
    if (to > toff_t(INT64_MAX)) return toff_t(-1);
    m.At = to;
    return to;
}

int closeFile(thandle_t) {
    return 0;
}

toff_t fileSize(thandle_t H) {
    return toff_t(memory(H).Bytes->size());
}

int noMap(thandle_t, tdata_t*, toff_t*) {
    return 0;
}

void noUnmap(thandle_t, tdata_t, toff_t) {}

/// libtiff's own texts are English and go nowhere: the reasons given are the reader's.
int quiet(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

struct TTiffClose {
    void operator()(TIFF* T) const { XTIFFClose(T); }
};
struct TGtifFree {
    void operator()(GTIF* G) const { GTIFFree(G); }
};

[[noreturn]] void refuse(const QString& Why) {
    throw Exception(Why);
}

/// The corners from the GeoTIFF tags (tie points with pixel scale, or the model transform) as the
/// record "corners"; empty when the file holds no georeference.
QStringList cornerRecord(TIFF* T, int Width, int Height) {
    const std::unique_ptr<GTIF, TGtifFree> gtif(GTIFNew(T));
    if (!gtif) return {};
    // A grid of points (pixel is point) puts the first pixel's centre on the tie point: the picture's
    // outer edge lies half a pixel further out.
    double shift = 0;
    unsigned short rasterType = RasterPixelIsArea;
    if (GTIFKeyGetSHORT(gtif.get(), GTRasterTypeGeoKey, &rasterType, 0, 1) == 1 && rasterType == RasterPixelIsPoint)
        shift = -0.5;
    auto toModel = [&](double Col, double Row, double& X, double& Y) {
        X = Col + shift;
        Y = Row + shift;
        return GTIFImageToPCS(gtif.get(), &X, &Y) && std::isfinite(X) && std::isfinite(Y);
    };
    double ulx, uly, urx, ury, llx, lly, lrx, lry;
    if (!toModel(0, 0, ulx, uly) || !toModel(Width, 0, urx, ury) || !toModel(0, Height, llx, lly) ||
        !toModel(Width, Height, lrx, lry))
        return {};
    const double tol = 1e-9 * std::max({1.0, std::abs(lrx - ulx), std::abs(lry - uly)});
    const bool rotated = std::abs(ury - uly) > tol || std::abs(llx - ulx) > tol;
    return {QStringLiteral("corners"), FloatToStrShortest(ulx), FloatToStrShortest(uly), FloatToStrShortest(lrx),
            FloatToStrShortest(lry), rotated ? QStringLiteral("1") : QStringLiteral("0")};
}

} // namespace

void GeoTiffRecords(const QByteArray& Bytes, const QString& FileName, bool Pixels, const TForeignEmit& Emit) {
    static const bool tagsKnown = [] {
        XTIFFInitialize(); // teaches libtiff the GeoTIFF tags
        return true;
    }();
    (void)tagsKnown;
    TMemoryFile file{&Bytes};
    TIFFOpenOptions* opts = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(opts, &quiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(opts, &quiet, nullptr);
    TIFFOpenOptionsSetMaxSingleMemAlloc(opts, MaxPictureBytes);
    // "m": the bytes are read, never mapped
    const std::unique_ptr<TIFF, TTiffClose> tiff(TIFFClientOpenExt(QFile::encodeName(FileName).constData(), "rm",
                                                                   &file, &readBytes, &writeBytes, &seekTo,
                                                                   &closeFile, &fileSize, &noMap, &noUnmap, opts));
    TIFFOpenOptionsFree(opts);
    if (!tiff) refuse(QStringLiteral("Die Datei ist keine lesbare TIFF-Datei."));
    uint32_t w = 0, h = 0;
    if (!TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &w) || !TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &h) ||
        w == 0 || h == 0 || w > 1u << 30 || h > 1u << 30)
        refuse(QStringLiteral("Die TIFF-Datei hat keine gültige Bildgröße."));
    const int width = int(w), height = int(h);
    if (int64_t(width) * height > MaxPicturePixels)
        refuse(QStringLiteral("Das Bild wird nicht gelesen: %1.").arg(PictureTooLargeText(width, height)));
    QByteArray raster;
    if (Pixels) {
        // packed ABGR words with red in the low byte: in memory R, G, B, A on this machine
        static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN);
        raster.resize(qsizetype(width) * height * 4);
        // stopped at the first strip or tile that cannot be read: a picture cut short or damaged is
        // refused, not shown with a part of it missing
        if (!TIFFReadRGBAImageOriented(tiff.get(), w, h, reinterpret_cast<uint32_t*>(raster.data()),
                                       ORIENTATION_TOPLEFT, 1))
            refuse(QStringLiteral("Die Bilddaten der TIFF-Datei sind nicht lesbar."));
    }
    const QStringList corners = cornerRecord(tiff.get(), width, height);
    Emit({QStringLiteral("size"), QString::number(width), QString::number(height)});
    if (!corners.isEmpty()) Emit(corners);
    const qsizetype rowBytes = qsizetype(width) * 4;
    for (int y = 0; Pixels && y < height; ++y)
        Emit({QStringLiteral("row"),
              QString::fromLatin1(QByteArray::fromRawData(raster.constData() + y * rowBytes, rowBytes).toBase64())});
}

} // namespace kv::reader
