#pragma once

class QBrush;
class QGlyphRun;
class QPainter;
class QPointF;
class QRawFont;

namespace kv {

/// The height of a font's letters in pixels. The engine that draws boxes for letters no font has
/// gives no pixel size, only its ascent and descent.
double LetterHeight(const QRawFont& Font);

/// Whether letters of PixelSize (in the painter's units) are too large to go through the raster
/// engine's glyph cache. The cache keeps a glyph of a colour or bitmap font, and the box drawn for a
/// letter no font has, as a picture of its full size at any size, which for a damaged font height
/// takes gigabytes. The bound is twice the larger side of the painter's device, and never more than
/// 4096 device pixels.
bool GlyphsTooLargeToCache(const QPainter& Painter, double PixelSize);

/// Fills the outlines of a run's letters with its baseline origin at Origin, for letters too large
/// for the glyph cache. A font without outlines (bitmap and colour fonts, the boxes for letters no
/// font has) would be traced from a picture of the letter's full size: its letters are left out.
void FillGlyphOutlines(QPainter& Painter, const QPointF& Origin, const QGlyphRun& Run, const QBrush& Brush);

} // namespace kv
