#include "platform/picture/picture_bytes.h"

#include "platform/picture/geotiff_file.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QStringList>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <limits>
#include <zlib.h>

namespace kv {

namespace {

/// How deep SVG pictures in data: addresses of SVG pictures are looked into.
constexpr int MaxSvgNesting = 4;

bool gzipped(const QByteArray& Data) {
    return Data.startsWith("\x1f\x8b");
}

/// Unpacks gzip data as the SVG reader does (one member after the other); false when it is damaged or
/// unpacks to more than MaxUnpackedSvg (*TooLarge then set).
bool gunzip(const QByteArray& In, QByteArray& Out, bool* TooLarge) {
    if (In.size() > qsizetype(std::numeric_limits<uInt>::max())) return false;
    z_stream z{};
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) return false;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(In.constData()));
    z.avail_in = uInt(In.size());
    Out.clear();
    char buffer[65536];
    bool ok = false;
    for (;;) {
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        const int rc = inflate(&z, Z_NO_FLUSH);
        Out.append(buffer, qsizetype(sizeof buffer - z.avail_out));
        if (Out.size() > MaxUnpackedSvg) {
            if (TooLarge) *TooLarge = true;
            break;
        }
        if (rc == Z_STREAM_END) {
            if (z.avail_in == 0) {
                ok = true;
                break;
            }
            if (inflateReset(&z) != Z_OK) break;
        } else if (rc != Z_OK) {
            break;
        }
    }
    inflateEnd(&z);
    return ok;
}

QString svgOutside(const QByteArray& Data, int Depth, bool* TooLarge);

/// A link's target: empty when drawing does not leave the picture for it. Images take data:
/// addresses alone (the reader takes any other name of one as a file, "#id" too). The reader takes
/// an address as inline data only when it begins with "data" in lower case: "DATA:x" is a file name.
QString linkOutside(const QString& Value, bool Image, int Depth, bool* TooLarge) {
    const QString v = Value.trimmed();
    if (v.startsWith(QLatin1Char('#')) && !Image) return {};
    if (!v.startsWith(QLatin1String("data:"))) return v;
    // a picture within the picture: looked into as the reader decodes it
    const qsizetype base64 = v.lastIndexOf(QLatin1String("base64,"));
    QByteArray inner;
    if (base64 >= 0) {
        inner = QByteArray::fromBase64(v.mid(base64 + 7).toLatin1());
    } else {
        const qsizetype comma = v.indexOf(QLatin1Char(','));
        inner = QByteArray::fromPercentEncoding(v.mid(comma + 1).toUtf8());
    }
    if (Depth >= MaxSvgNesting) return QStringLiteral("zu tief verschachtelte Bilder");
    return svgOutside(inner, Depth + 1, TooLarge);
}

/// What a style names outside the picture: an "@import", or a url() other than "#id".
QString cssOutside(const QString& Css, int Depth, bool* TooLarge) {
    if (Css.contains(QLatin1String("@import"), Qt::CaseInsensitive)) return QStringLiteral("@import");
    for (qsizetype at = Css.indexOf(QLatin1String("url("), 0, Qt::CaseInsensitive); at >= 0;
         at = Css.indexOf(QLatin1String("url("), at + 4, Qt::CaseInsensitive)) {
        const qsizetype end = Css.indexOf(QLatin1Char(')'), at + 4);
        QString target = Css.mid(at + 4, end < 0 ? -1 : end - at - 4).trimmed();
        if (target.size() >= 2 &&
            (target.front() == QLatin1Char('"') || target.front() == QLatin1Char('\'')) &&
            target.back() == target.front())
            target = target.mid(1, target.size() - 2).trimmed();
        if (target.startsWith(QLatin1Char('#'))) continue;
        if (const QString outside = linkOutside(target, false, Depth, TooLarge); !outside.isEmpty())
            return outside;
    }
    return {};
}

QString svgOutside(const QByteArray& Data, int Depth, bool* TooLarge) {
    QByteArray text = Data;
    if (gzipped(Data) && !gunzip(Data, text, TooLarge)) {
        // a bomb is too large, not outside
        if (TooLarge && *TooLarge) return {};
        return QStringLiteral("komprimierte Daten, die sich nicht entpacken lassen");
    }
    QXmlStreamReader r(text);
    r.setNamespaceProcessing(false); // as the SVG reader: every prefix, declared or not
    QStringList open;
    QString style;
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::ProcessingInstruction:
            if (r.processingInstructionTarget().compare(QLatin1String("xml-stylesheet"),
                                                        Qt::CaseInsensitive) == 0)
                return QStringLiteral("xml-stylesheet ") + r.processingInstructionData().toString().trimmed();
            break;
        case QXmlStreamReader::DTD:
            for (const QXmlStreamEntityDeclaration& e : r.entityDeclarations())
                if (!e.systemId().isEmpty() || !e.publicId().isEmpty())
                    return e.systemId().isEmpty() ? e.publicId().toString() : e.systemId().toString();
            break;
        case QXmlStreamReader::StartElement: {
            const QString name = r.qualifiedName().toString();
            const QString local = name.mid(name.lastIndexOf(QLatin1Char(':')) + 1);
            open << local;
            for (const QXmlStreamAttribute& a : r.attributes()) {
                const QStringView an = a.qualifiedName();
                const QString value = a.value().toString();
                // the link of an "a" element is followed by a viewer, never loaded to draw the picture
                if ((an.compare(QLatin1String("href"), Qt::CaseInsensitive) == 0 ||
                     an.endsWith(QLatin1String(":href"), Qt::CaseInsensitive)) &&
                    local.compare(QLatin1String("a"), Qt::CaseInsensitive) != 0)
                    if (const QString o = linkOutside(
                            value, local.compare(QLatin1String("image"), Qt::CaseInsensitive) == 0, Depth,
                            TooLarge);
                        !o.isEmpty())
                        return o;
                if (const QString o = cssOutside(value, Depth, TooLarge); !o.isEmpty()) return o;
            }
            break;
        }
        case QXmlStreamReader::Characters:
            if (open.contains(QLatin1String("style"), Qt::CaseInsensitive)) style += r.text();
            break;
        case QXmlStreamReader::EndElement:
            if (!open.isEmpty()) open.removeLast();
            if (const QString o = cssOutside(style, Depth, TooLarge); !o.isEmpty()) return o;
            style.clear();
            break;
        default:
            break;
        }
    }
    // what stood before a fault in the text is what a reader draws
    return cssOutside(style, Depth, TooLarge);
}

/// The picture of an SVG file at its own size (1/96 inch per user unit); null when it is none, names
/// something outside itself or unpacks to too much.
QImage svgPicture(const QByteArray& Data, TPictureRefusal& Refusal) {
    Refusal.Outside = svgOutside(Data, 0, &Refusal.TooLarge);
    if (!Refusal.Outside.isEmpty() || Refusal.TooLarge) return {};
    QSvgRenderer r(Data);
    if (!r.isValid()) return {};
    QSize size = r.defaultSize();
    if (size.isEmpty()) return {};
    QImage img(size.boundedTo(QSize(4000, 4000)), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    r.render(&p);
    return img;
}

} // namespace

QString SvgOutsideReference(const QByteArray& Data, bool* TooLarge) {
    bool tooLarge = false;
    const QString outside = svgOutside(Data, 0, &tooLarge);
    if (TooLarge) *TooLarge = tooLarge;
    return outside;
}

QString PictureTooLargeText(int64_t Width, int64_t Height) {
    return QStringLiteral("es ist mit %1 × %2 Pixeln zu groß (gelesen werden Bilder bis %3 Millionen Pixel)")
        .arg(Width)
        .arg(Height)
        .arg(MaxPicturePixels / 1'000'000);
}

QString TPictureRefusal::Reason() const {
    if (TooManyPixels.isValid()) return PictureTooLargeText(TooManyPixels.width(), TooManyPixels.height());
    if (TooLarge) return QStringLiteral("es ist entpackt größer als %1 MB").arg(MaxUnpackedSvg >> 20);
    if (!Outside.isEmpty())
        return QStringLiteral("es verweist auf \"%1\" außerhalb des Bildes").arg(Outside.left(200));
    return {};
}

QImage PictureFromBytes(const QByteArray& Data, bool LooksSvg, TPictureRefusal* Refusal) {
    TPictureRefusal refusal;
    // the format the bytes show, as a picture reader would pick it: an SVG reader takes more than SVG
    QBuffer buffer;
    buffer.setData(Data);
    buffer.open(QIODevice::ReadOnly);
    const QByteArray format = QImageReader::imageFormat(&buffer);
    refusal.IsSvg = LooksSvg || format == "svg" || format == "svgz";
    QImage img;
    if (refusal.IsSvg) {
        img = svgPicture(Data, refusal);
    } else if (format == "tif" || format == "tiff") {
        // an image plugin for TIFF would run libtiff here: TIFF is read in the reader program
        TGeoTiffPicture tif;
        if (ReadGeoTiffBytes(Data, QStringLiteral("TIFF"), true, tif)) img = std::move(tif.Image);
    } else if (!format.isEmpty()) {
        buffer.seek(0);
        QImageReader reader(&buffer, format);
        reader.setAutoTransform(false);
        const QSize size = reader.size();
        if (size.isValid() && int64_t(size.width()) * size.height() > MaxPicturePixels) {
            refusal.TooManyPixels = size;
        } else {
            // read up to the declared bound, not to the image library's own smaller limit
            const int libraryLimit = QImageReader::allocationLimit();
            QImageReader::setAllocationLimit(static_cast<int>(MaxPictureBytes >> 20) + 1);
            reader.read(&img);
            QImageReader::setAllocationLimit(libraryLimit);
        }
    }
    if (Refusal) *Refusal = refusal;
    return img;
}

QImage SelfContainedPicture(const QByteArray& Data, bool LooksSvg, QString* Outside, bool* IsSvg) {
    TPictureRefusal refusal;
    QImage img = PictureFromBytes(Data, LooksSvg, &refusal);
    if (Outside) *Outside = refusal.Outside;
    if (IsSvg) *IsSvg = refusal.IsSvg;
    return img;
}

} // namespace kv
