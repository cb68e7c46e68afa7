#pragma once
// A logo picture kept inside the project: the title block's company logo and the second logo of the
// layer log pages.
//
// Stream form (WriteData/ReadData): int32 byte count n, then n bytes of a complete BMP file; n = 0 is
// an empty picture. The count is bounded by what the stream still holds before anything is allocated.

#include "platform/rtl/stream.h"

#include <QImage>
#include <QString>
#include <cstdint>

namespace kv {

/// How the alpha channel of a logo counts when it is drawn (one byte in files from 7.1).
enum TAlphaFormat : uint8_t { afIgnored, afDefined, afPremultiplied };

class TMyBitmap {
public:
    TMyBitmap() = default;
    explicit TMyBitmap(QImage Image, TAlphaFormat Alpha = afIgnored)
        : FImage(std::move(Image)), FAlpha(Alpha) {}

    /// Reads the stream form. A count beyond the stream or bytes that are no BMP picture raise
    /// EReadError.
    void ReadData(TStream& S);
    /// Writes the stream form (the picture as a BMP file).
    void WriteData(TStream& S) const;

    /// Loads a picture file of any format the picture readers know (PNG, JPEG, BMP, GIF, ...). Only a
    /// regular file of at most MaxFileSize bytes is opened. False, leaving the picture as it was, when
    /// the file is missing, no regular file, too large or unreadable.
    bool LoadFromFile(const QString& FileName);

    /// The picture as drawn: with afIgnored an alpha channel counts as opaque.
    QImage DrawImage() const;

    const QImage& Image() const { return FImage; }
    bool Empty() const { return FImage.isNull(); }
    TAlphaFormat AlphaFormat() const { return FAlpha; }
    void SetAlphaFormat(TAlphaFormat Value) { FAlpha = Value; }

    /// Largest logo file that is opened (32 MiB).
    static constexpr int64_t MaxFileSize = 32 * 1024 * 1024;

private:
    QImage FImage;
    TAlphaFormat FAlpha = afIgnored;
};

} // namespace kv
