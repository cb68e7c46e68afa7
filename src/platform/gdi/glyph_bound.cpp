#include "platform/gdi/glyph_bound.h"

#include <QBrush>
#include <QGlyphRun>
#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTransform>
#include <algorithm>
#include <cmath>

namespace kv {

namespace {
constexpr double MostCachedGlyphPixels = 4096;

bool readOutlines(const QRawFont& Font) {
    return !Font.fontTable("glyf").isEmpty() || !Font.fontTable("CFF ").isEmpty() ||
           !Font.fontTable("CFF2").isEmpty();
}

/// Whether the font has outlines. Reading a table copies all of it (megabytes for a large font, and a
/// run of many scripts has a font for each), so the answer is kept for each font, known by its header
/// table (54 bytes: version, check sum, dates, box); a font without one is asked each time.
bool hasOutlines(const QRawFont& Font) {
    const QByteArray head = Font.fontTable("head");
    if (head.isEmpty()) return readOutlines(Font);
    static QMutex guard;
    static QHash<QByteArray, bool> known;
    const QMutexLocker lock(&guard);
    const auto found = known.constFind(head);
    if (found != known.constEnd()) return *found;
    const bool outlines = readOutlines(Font);
    known.insert(head, outlines);
    return outlines;
}
} // namespace

double LetterHeight(const QRawFont& Font) {
    return std::max(Font.pixelSize(), Font.ascent() + Font.descent());
}

bool GlyphsTooLargeToCache(const QPainter& Painter, double PixelSize) {
    const QPaintDevice* device = Painter.device();
    if (!device) return false;
    const double side = std::max(device->width(), device->height());
    const double bound = std::min(2.0 * std::max(side, 1.0), MostCachedGlyphPixels);
    const double pixels = std::fabs(PixelSize) * std::sqrt(std::fabs(Painter.combinedTransform().determinant()));
    return !(pixels <= bound); // a size that is no number is never cached either
}

void FillGlyphOutlines(QPainter& Painter, const QPointF& Origin, const QGlyphRun& Run, const QBrush& Brush) {
    const QRawFont font = Run.rawFont();
    if (!font.isValid() || !hasOutlines(font)) return;
    const QList<quint32> glyphs = Run.glyphIndexes();
    const QList<QPointF> places = Run.positions();
    // Only the letters that reach into the device are traced: letters this large are few to a device,
    // and a long text has all the others outside it, where loading and filling each outline took
    // minutes. A letter's box grows by a quarter of the letter height, more than hinting or a slanted
    // style moves its outline.
    const QPaintDevice* device = Painter.device();
    const QRectF area = device ? QRectF(0, 0, device->width(), device->height()) : QRectF();
    const QTransform toDevice = Painter.combinedTransform();
    const double margin = std::max(2.0, 0.25 * LetterHeight(font));
    QPainterPath outline;
    for (qsizetype i = 0; i < glyphs.size() && i < places.size(); ++i) {
        const QPointF at = Origin + places[i];
        if (!area.isEmpty()) {
            const QRectF box =
                font.boundingRect(glyphs[i]).translated(at).adjusted(-margin, -margin, margin, margin);
            if (!toDevice.mapRect(box).intersects(area)) continue;
        }
        outline.addPath(font.pathForGlyph(glyphs[i]).translated(at));
    }
    Painter.fillPath(outline, Brush);
}

} // namespace kv
