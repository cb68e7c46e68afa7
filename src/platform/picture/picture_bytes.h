#pragma once
// Pictures decoded from their bytes alone, by one rule for every picture the program draws (an
// embedded or pasted object, a logo, a site-map background): a raster picture in the format its bytes
// show, and an SVG picture only when drawing it reads nothing outside its own bytes. The SVG reader
// would otherwise follow a link to a file (relative to the working folder) or an address, a style sheet
// or an external entity, and a compressed picture would unpack without end.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>

namespace kv {

/// The most a compressed SVG picture is unpacked to.
inline constexpr qsizetype MaxUnpackedSvg = qsizetype(64) << 20;

/// The most pixels a raster picture may have to be read (a site map's orthophoto of 12,000 x 9,600
/// pixels is read; at four bytes a pixel it holds at most 640 MB). Every picture reader reads up to
/// this bound, whatever smaller limit the image library keeps of its own, and refuses a larger picture
/// by its size before decoding it.
inline constexpr int64_t MaxPicturePixels = 160'000'000;
/// The bytes a picture of MaxPicturePixels takes decoded.
inline constexpr int64_t MaxPictureBytes = MaxPicturePixels * 4;
/// The refusal of a picture of Width x Height pixels beyond MaxPicturePixels, naming its size.
QString PictureTooLargeText(int64_t Width, int64_t Height);

/// What an SVG picture (plain or compressed) names outside itself that drawing it would read: a file
/// or address in a link the reader loads (any "href" but a reference "#id" within the picture or a
/// "data:" address, whose content is looked into in turn; a link of an "a" element is never loaded), a
/// url() of a style, an "@import", an "xml-stylesheet" instruction or an external entity; a short
/// description when it cannot be looked into (compressed data that does not unpack, pictures nested
/// too deep). The scheme "data:" counts as inline only as the reader spells it, in lower case. Empty
/// when it names nothing outside itself; empty as well for compressed data that unpacks to more than
/// MaxUnpackedSvg (*TooLarge, when given, is then set).
QString SvgOutsideReference(const QByteArray& Data, bool* TooLarge = nullptr);

/// Why a picture's bytes were not drawn.
struct TPictureRefusal {
    QString Outside;       ///< what an SVG picture names outside itself
    bool TooLarge = false; ///< a compressed SVG picture that unpacks to more than MaxUnpackedSvg
    bool IsSvg = false;    ///< whether the bytes were an SVG picture
    QSize TooManyPixels;   ///< the size of a raster picture beyond MaxPicturePixels (not decoded)
    /// The reason in German, empty when there is none: "es verweist auf "…" außerhalb des Bildes" or
    /// "es ist entpackt größer als 64 MB", or the size of a picture beyond MaxPicturePixels.
    QString Reason() const;
};

/// The picture Data holds, drawn from its bytes alone: a raster picture in the format its bytes show,
/// or an SVG picture (LooksSvg, or bytes an SVG reader takes) at its own size (at most 4000 pixels a
/// side) when it names nothing outside itself. Null otherwise; *Refusal then says why (when given).
QImage PictureFromBytes(const QByteArray& Data, bool LooksSvg, TPictureRefusal* Refusal = nullptr);

/// The same with the reasons apart: *Outside names what an SVG picture referred to, *IsSvg tells
/// whether it was one.
QImage SelfContainedPicture(const QByteArray& Data, bool LooksSvg, QString* Outside = nullptr,
                            bool* IsSvg = nullptr);

} // namespace kv
