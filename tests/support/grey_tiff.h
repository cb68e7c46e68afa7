#pragma once
// A TIFF file made by hand, for the tests and benchmarks of the picture readers: one 8-bit grey strip.

#include <QByteArray>

#include <cstdint>

namespace kv::test {

/// A little-endian TIFF of Width x Height 8-bit grey pixels (black is zero) in one uncompressed strip
/// of StripBytes bytes, as its directory claims, followed by Pixels: the strip's bytes as they are there
/// (fewer or more than claimed for a damaged file).
inline QByteArray GreyTiff(uint32_t Width, uint32_t Height, uint32_t StripBytes, const QByteArray& Pixels) {
    QByteArray t("II*\0\x08\0\0\0", 8);
    auto le16 = [&t](uint16_t V) { t += char(V & 0xff), t += char(V >> 8); };
    auto le32 = [&t](uint32_t V) {
        for (int i = 0; i < 4; ++i) t += char((V >> (8 * i)) & 0xff);
    };
    const uint16_t entries = 9;
    le16(entries);
    auto entry = [&](uint16_t Tag, uint16_t Type, uint32_t Value) {
        le16(Tag);
        le16(Type);
        le32(1);
        if (Type == 3) {
            le16(uint16_t(Value));
            le16(0);
        } else {
            le32(Value);
        }
    };
    entry(256, 4, Width);                      // image width
    entry(257, 4, Height);                     // image length
    entry(258, 3, 8);                          // bits per sample
    entry(259, 3, 1);                          // no compression
    entry(262, 3, 1);                          // black is zero
    entry(273, 4, 8 + 2 + entries * 12 + 4);   // the strip right after the directory
    entry(277, 3, 1);                          // samples per pixel
    entry(278, 4, Height);                     // rows per strip
    entry(279, 4, StripBytes);                 // strip byte count
    le32(0);
    return t + Pixels;
}

} // namespace kv::test
