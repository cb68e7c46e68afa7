/*
 * Turns the text records of the reader program into a picture with optional corners. ReadGeoTiff
 * loads the file and hands its bytes to ReadGeoTiffBytes, which runs the reader with
 * TGeoTiffRecords::Take as the callback for its records and then has Finish check that nothing is
 * missing. The records must come in order: size, then corners if there are some, then the rows
 * from top to bottom.
 */
#include "platform/picture/geotiff_file.h"

#include "platform/picture/picture_bytes.h"
#include "platform/rtl/foreign_reader.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/number_input.h"
#include "platform/rtl/read_file.h"

#include <cmath>
#include <cstring>

namespace kv {

namespace {

QString malformed() {
    return QStringLiteral("Das Leseprogramm gab keine lesbaren Daten zurück.");
}

// Accepts 1 to 2^30, so the value fits an int and the product of two such values fits 64 bits.
bool wholeNumber(const QString& Text, int& Value) {
    int64_t v = 0;
    if (!ParseWholeNumberText(Text, v) || v <= 0 || v > (int64_t{1} << 30)) return false;
    Value = int(v);
    return true;
}

bool finiteNumber(const QString& Text, double& Value) {
    return TryStrToFloat(Text, Value, TFormatSettings::Invariant()) && std::isfinite(Value);
}

} // namespace

bool TGeoTiffRecords::Take(const QStringList& Record, QString& Why) {
    const QString kind = Record.value(0);
    // Set in advance, so that each plain refusal below carries this reason; more specific ones
    // overwrite it.
    Why = malformed();
    // A default QSize is invalid, which marks that the size record is still due; any other kind is
    // refused until then.
    if (!Picture.Size.isValid()) {
        int w = 0, h = 0;
        if (kind != QLatin1String("size") || Record.size() != 3 || !wholeNumber(Record[1], w) ||
            !wholeNumber(Record[2], h))
            return false;
        if (int64_t(w) * h > MaxPicturePixels) {
            Why = QStringLiteral("Das Bild wird nicht gelesen: %1.").arg(PictureTooLargeText(w, h));
            return false;
        }
        Picture.Size = QSize(w, h);
        if (FPixels) {
            Picture.Image = QImage(w, h, QImage::Format_RGBA8888);
            if (Picture.Image.isNull()) {
                Why = QStringLiteral("Nicht genug Speicher für das Bild.");
                return false;
            }
        }
        return true;
    }
    if (kind == QLatin1String("corners")) {
        TGeoTiffCorners& c = Picture.Corners;
        // Corners are taken once and before the first row. A refusal here can leave some of the
        // values written, but HasCorners stays false.
        if (Picture.HasCorners || FRows > 0 || Record.size() != 6 || !finiteNumber(Record[1], c.Left) ||
            !finiteNumber(Record[2], c.Top) || !finiteNumber(Record[3], c.Right) ||
            !finiteNumber(Record[4], c.Bottom) || (Record[5] != QLatin1String("0") && Record[5] != QLatin1String("1")))
            return false;
        c.Rotated = Record[5] == QLatin1String("1");
        Picture.HasCorners = true;
        return true;
    }
    // The check of FRows against the height also keeps scanLine below within the image.
    if (kind != QLatin1String("row") || !FPixels || Record.size() != 2 || FRows >= Picture.Size.height())
        return false;
    const qsizetype rowBytes = qsizetype(Picture.Size.width()) * 4;
    const QByteArray text = Record[1].toLatin1();
    // the length base64 has for the row's bytes, checked before it is decoded
    if (text.size() != (rowBytes + 2) / 3 * 4) return false;
    const auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    // The text length alone leaves the byte count open: width 5 needs 20 bytes in 28 characters,
    // but 28 characters can also hold 19 or 21. The exact size must hold before the copy.
    if (!decoded || decoded.decoded.size() != rowBytes) return false;
    std::memcpy(Picture.Image.scanLine(FRows), decoded.decoded.constData(), size_t(rowBytes));
    ++FRows;
    return true;
}

bool TGeoTiffRecords::Finish(QString& Why) {
    // Missing corners are no fault, as a TIFF need not be georeferenced.
    if (Picture.Size.isValid() && (!FPixels || FRows == Picture.Size.height())) return true;
    Why = malformed();
    return false;
}

bool ReadGeoTiff(const QString& FileName, bool Pixels, TGeoTiffPicture& Picture, QString* ErrorText) {
    QString why;
    QByteArray bytes;
    // through the reading door: a folder, device or pipe is refused
    if (!TryReadFileBytes(FileName, ReadBound::Picture, bytes, &why)) {
        if (ErrorText) *ErrorText = why;
        return false;
    }
    return ReadGeoTiffBytes(bytes, FileName, Pixels, Picture, ErrorText);
}

bool ReadGeoTiffBytes(const QByteArray& Bytes, const QString& Name, bool Pixels, TGeoTiffPicture& Picture,
                      QString* ErrorText) {
    QString why;
    TGeoTiffRecords records(Pixels);
    const TForeignReading reading = RunForeignReader(
        Pixels ? QStringLiteral("tiff") : QStringLiteral("tiff-corners"), Bytes, Name,
        [&records](const QStringList& Record, QString& Why) { return records.Take(Record, Why); });
    // Finish runs only after a successful reading, so why is filled just in that case and
    // otherwise the reader's own problem is reported.
    if (!reading.Ok || !records.Finish(why)) {
        if (ErrorText) *ErrorText = reading.Ok ? why : reading.Problem;
        return false;
    }
    // Assigned only on success; after a failure the caller's picture is unchanged.
    Picture = std::move(records.Picture);
    return true;
}

} // namespace kv
