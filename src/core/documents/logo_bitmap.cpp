/*
 * Carries a logo picture between the project stream, a picture file and the painter. ReadData and
 * LoadFromFile both decode into a local image first, so a failure leaves the held picture as it
 * was. The alpha setting is no part of the stream form: ReadData leaves FAlpha alone, while
 * LoadFromFile derives it from the loaded picture.
 */
#include "core/documents/logo_bitmap.h"

#include "core/foundation/field_ranges.h"
#include "core/foundation/stored_numbers.h"
#include "platform/picture/picture_reader.h"
#include "platform/rtl/exceptions.h"

#include <QBuffer>
#include <QByteArray>
#include <QFileInfo>
#include <limits>

namespace kv {

void TMyBitmap::ReadData(TStream& S) {
    const int32_t count = ReadCheckedWhole(S, ranges::ByteCount);
    S.CheckCount(count);
    if (count == 0) {
        FImage = QImage();
        return;
    }
    QByteArray bytes(count, Qt::Uninitialized);
    S.ReadBuffer(bytes.data(), count);
    QImage img;
    if (!img.loadFromData(bytes, "BMP")) throw EReadError(QStringLiteral("Das Logobild ist beschädigt"));
    FImage = std::move(img);
}

void TMyBitmap::WriteData(TStream& S) const {
    QByteArray bytes;
    if (!FImage.isNull()) {
        QBuffer buf(&bytes);
        buf.open(QIODevice::WriteOnly);
        FImage.save(&buf, "BMP");
    }
    if (bytes.size() > std::numeric_limits<int32_t>::max())
        throw EWriteError(QStringLiteral("Das Logobild ist zu groß"));
    S.WriteInt32(static_cast<int32_t>(bytes.size()));
    if (!bytes.isEmpty()) S.WriteBuffer(bytes.constData(), bytes.size());
}

bool TMyBitmap::LoadFromFile(const QString& FileName) {
    if (FileName.isEmpty()) return false;
    QImage img;
    if (!ReadPictureFile(FileName, img, nullptr, MaxFileSize)) return false;
    FAlpha = img.hasAlphaChannel() ? afDefined : afIgnored;
    FImage = std::move(img);
    return true;
}

QImage TMyBitmap::DrawImage() const {
    // The returned copy alone loses its alpha channel. FImage keeps it, so a later
    // SetAlphaFormat(afDefined) brings the transparency back.
    if (FAlpha == afIgnored && FImage.hasAlphaChannel()) return FImage.convertToFormat(QImage::Format_RGB32);
    return FImage;
}

} // namespace kv
