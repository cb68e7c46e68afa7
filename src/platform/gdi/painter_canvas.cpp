/*
 * Paints canvas calls directly through a QPainter that is either owned or borrowed. A drawing call
 * maps its logical points to device pixels, applies the clip, sets the painter up from the
 * canvas's current tools and paints; filled shapes and arcs meet in drawShape. Nothing is painted
 * while the painter is inactive. Text is laid out in an oversized font and drawn scaled back, so
 * DeviceFont has to run before FCachedFontScale is used, and metrics of that font need this factor
 * to become device pixels.
 */
#include "platform/gdi/painter_canvas.h"
#include "platform/gdi/glyph_bound.h"

#include "platform/gdi/system_colors.h"
#include "platform/rtl/arith.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPaintDevice>
#include <QPainterPath>
#include <QTextLayout>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace kv {

namespace {

QPointF toF(TPoint P) {
    return QPointF(P.X, P.Y);
}

/// The parametric angle (degrees, counter-clockwise as seen on the page) of the point where the ray
/// from the centre of the ellipse through P meets it.
double rayAngle(const QRectF& Box, QPointF P) {
    // Weighting dx by ry and dy by rx undoes the flattening of the ellipse. With a box of 200 x
    // 100 and a point 50 right of and 50 above the centre, atan2(5000, 2500) gives about 63.4
    // degrees, not 45. dy is negated because y grows downwards; a point on the centre has no
    // direction and yields 0.
    double rx = Box.width() / 2, ry = Box.height() / 2;
    QPointF c = Box.center();
    double dx = P.x() - c.x(), dy = -(P.y() - c.y());
    if (dx == 0 && dy == 0) return 0;
    return std::atan2(dy * rx, dx * ry) * 180.0 / std::numbers::pi;
}

Qt::BrushStyle qtBrushStyle(TBrushStyle Style) {
    switch (Style) {
    case bsSolid:
        return Qt::SolidPattern;
    case bsClear:
        return Qt::NoBrush;
    case bsHorizontal:
        return Qt::HorPattern;
    case bsVertical:
        return Qt::VerPattern;
    case bsFDiagonal:
        return Qt::FDiagPattern;
    case bsBDiagonal:
        return Qt::BDiagPattern;
    case bsCross:
        return Qt::CrossPattern;
    case bsDiagCross:
        return Qt::DiagCrossPattern;
    }
    return Qt::SolidPattern;
}

} // namespace

// A null device leaves the painter inactive, and the drawing methods then return without painting.
TPainterCanvas::TPainterCanvas(QPaintDevice* Device) : FOwnPainter(std::make_unique<QPainter>()) {
    FPainter = FOwnPainter.get();
    if (Device) FPainter->begin(Device);
    if (FPainter->isActive()) {
        FPainter->setRenderHint(QPainter::Antialiasing, false);
        FPainter->setRenderHint(QPainter::TextAntialiasing, true);
    }
}

// The clip is read once, here. It becomes the outer limit that applyClip goes back to, so later
// changes the caller makes to the painter's clip are not picked up.
TPainterCanvas::TPainterCanvas(QPainter* Painter) : FPainter(Painter) {
    if (FPainter && FPainter->isActive()) {
        FBaseClipping = FPainter->hasClipping();
        if (FBaseClipping) FBaseClip = FPainter->clipRegion();
    }
}

TPainterCanvas::~TPainterCanvas() {
    // A borrowed painter is left active for its owner.
    if (FOwnPainter && FOwnPainter->isActive()) FOwnPainter->end();
}

bool TPainterCanvas::IsActive() const {
    return FPainter && FPainter->isActive();
}

// Needs an active painter, which its callers check first. It runs before each painting step, so a
// changed canvas clip takes effect with the next call.
void TPainterCanvas::applyClip() {
    if (FHasClip) {
        QRegion r = FClip.ToQRegion();
        if (FBaseClipping) r = r.intersected(FBaseClip);
        // Clipping is switched on first: once a clip was switched off, the raster engine takes a
        // region set next for its bounding rectangle.
        FPainter->setClipping(true);
        FPainter->setClipRegion(r);
    } else if (FBaseClipping) {
        // Without a canvas clip the borrowed painter's own clip is put back; switching clipping
        // off here would let drawing spill outside it.
        FPainter->setClipping(true);
        FPainter->setClipRegion(FBaseClip);
    } else {
        FPainter->setClipping(false);
    }
}

// The horizontal scale alone sets the width, and its sign is dropped so that a mirrored mapping
// does not give a negative pen. A width of 0 or less asks for the thinnest line.
double TPainterCanvas::devicePenWidth() const {
    if (FPen.Width <= 0) return 0;
    return FPen.Width * std::abs(ScaleX());
}

QPen TPainterCanvas::devicePen() const {
    if (FPen.Style == psClear) return QPen(Qt::NoPen);
    double w = devicePenWidth();
    // A pen of at most one device pixel is drawn with width 0, which Qt paints one pixel wide
    // under any transform. A width of 3 at scale 0.25 comes to 0.75 and falls here; at scale 1 it
    // stays a 3-pixel pen with round ends and joins.
    bool cosmetic = w <= 1.0;
    QPen pen(ToQColor(FPen.Color));
    pen.setWidthF(cosmetic ? 0.0 : w);
    pen.setCapStyle(cosmetic ? Qt::FlatCap : Qt::RoundCap);
    pen.setJoinStyle(cosmetic ? Qt::MiterJoin : Qt::RoundJoin);
    if (FPen.Style != psSolid && FPen.Style != psInsideFrame) {
        QList<qreal> dashes;
        // Qt counts dash lengths in pen widths, and a zero-width pen counts as one pixel, so this
        // first table is in pixels: 18 on, 6 off for a dash.
        if (cosmetic) {
            // pixel patterns of one-pixel pens
            switch (FPen.Style) {
            case psDash:
                dashes = {18, 6};
                break;
            case psDot:
                dashes = {3, 3};
                break;
            case psDashDot:
                dashes = {9, 6, 3, 6};
                break;
            default:
                dashes = {9, 3, 3, 3, 3, 3};
                break;
            }
        } else {
            // in pen widths
            switch (FPen.Style) {
            case psDash:
                dashes = {4, 2};
                break;
            case psDot:
                dashes = {1, 1};
                break;
            case psDashDot:
                dashes = {4, 2, 1, 2};
                break;
            default:
                dashes = {4, 2, 1, 2, 1, 2};
                break;
            }
        }
        pen.setDashPattern(dashes);
        // Round caps would lengthen each dash by half a pen width at both ends and close the
        // one-width gaps of a dotted pen.
        pen.setCapStyle(Qt::FlatCap);
    }
    return pen;
}

QRect TPainterCanvas::deviceBox(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) const {
    TPoint a = LPtoDP(TPoint{X1, Y1}), b = LPtoDP(TPoint{X2, Y2});
    // Corners may come in any order or be swapped by the mapping. The sides are subtracted in 64
    // bits, since two far-apart 32-bit edges can differ by more than 32 bits hold.
    int32_t l = std::min(a.X, b.X), t = std::min(a.Y, b.Y), r = std::max(a.X, b.X), btm = std::max(a.Y, b.Y);
    return QRect(l, t, Clamp32(int64_t{r} - l), Clamp32(int64_t{btm} - t));
}

QRectF TPainterCanvas::outlineBox(const QRect& Box, bool Curved) const {
    // Curved outlines run through the pixel centres, so that they cover the box symmetrically.
    double off = Curved ? 0.5 : 0.0;
    // The pen itself covers the last pixel, so the path stops one short: a box of 10 from 0 runs
    // from 0 to 9, or 0.5 to 9.5 when curved.
    QRectF r(Box.x() + off, Box.y() + off, std::max(0, Box.width() - 1), std::max(0, Box.height() - 1));
    if (FPen.Style == psInsideFrame) {
        double w = devicePenWidth();
        if (w > 1.0) {
            // A pen 5 wide moves each side in by 2. Limiting this to half the box lets a thick pen
            // shrink a small box to nothing but never turn it inside out.
            double h = std::min({(w - 1) / 2, r.width() / 2, r.height() / 2});
            r.adjust(h, h, -h, -h);
        }
    }
    return r;
}

// The fill comes first so that the outline lies over its edge. A null path skips its step, as do a
// clear brush and a clear pen.
void TPainterCanvas::drawShape(const QPainterPath* FillPath, const QPainterPath* StrokePath) {
    if (!IsActive()) return;
    applyClip();
    if (FillPath && FBrush.Style != bsClear) {
        FPainter->setPen(Qt::NoPen);
        FPainter->setBrush(QBrush(ToQColor(FBrush.Color), qtBrushStyle(FBrush.Style)));
        FPainter->drawPath(*FillPath);
    }
    if (StrokePath && FPen.Style != psClear) {
        FPainter->setPen(devicePen());
        FPainter->setBrush(Qt::NoBrush);
        FPainter->drawPath(*StrokePath);
    }
}

void TPainterCanvas::LineTo(int32_t X, int32_t Y) {
    TPoint from = LPtoDP(FPenPos), to = LPtoDP(TPoint{X, Y});
    // The position moves even when nothing is drawn, so a chain of lines continues correctly under
    // a clear pen. The start point has to be read before this.
    FPenPos = TPoint{X, Y};
    if (!IsActive() || FPen.Style == psClear || from == to) return;
    applyClip();
    FPainter->setPen(devicePen());
    FPainter->setBrush(Qt::NoBrush);
    FPainter->drawLine(toF(from), toF(to));
}

void TPainterCanvas::Polyline(const TPoint* Points, size_t Count) {
    // FPenPos is neither used nor changed here, unlike in LineTo.
    if (!IsActive() || Count < 2 || FPen.Style == psClear) return;
    QPolygonF poly;
    for (size_t i = 0; i < Count; ++i)
        poly.append(toF(LPtoDP(Points[i])));
    applyClip();
    FPainter->setPen(devicePen());
    FPainter->setBrush(Qt::NoBrush);
    FPainter->drawPolyline(poly);
}

void TPainterCanvas::Polygon(const TPoint* Points, size_t Count) {
    if (Count < 2) return;
    QPolygonF poly;
    for (size_t i = 0; i < Count; ++i)
        poly.append(toF(LPtoDP(Points[i])));
    QPainterPath path;
    // With the odd-even rule, areas that a self-crossing outline covers twice stay empty. Closing
    // the subpath strokes the edge from the last point back to the first.
    path.setFillRule(Qt::OddEvenFill);
    path.addPolygon(poly);
    path.closeSubpath();
    drawShape(&path, &path);
}

void TPainterCanvas::Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
    QRect box = deviceBox(X1, Y1, X2, Y2);
    if (box.width() <= 0 || box.height() <= 0) return;
    QPainterPath fill, stroke;
    // Without a pen the fill has to reach the full box. With one it ends at the outline, whose
    // stroke covers the last column and row: for a box 10 wide the fill spans 10 or 9.
    if (FPen.Style == psClear)
        fill.addRect(QRectF(box));
    else
        fill.addRect(outlineBox(box, false));
    stroke.addRect(outlineBox(box, false));
    drawShape(&fill, &stroke);
}

void TPainterCanvas::RoundRect(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t W, int32_t H) {
    QRect box = deviceBox(X1, Y1, X2, Y2);
    if (box.width() <= 0 || box.height() <= 0) return;
    // W and H are the full diameters of the corner ellipse, hence the halving: W of 20 at scale 2
    // gives a radius of 20 pixels. Each radius is held to half the outline's side below.
    double rx = std::abs(W * ScaleX()) / 2, ry = std::abs(H * ScaleY()) / 2;
    QRectF o = outlineBox(box, true);
    QPainterPath path;
    path.addRoundedRect(o, std::min(rx, o.width() / 2), std::min(ry, o.height() / 2));
    drawShape(&path, &path);
}

void TPainterCanvas::Ellipse(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
    QRect box = deviceBox(X1, Y1, X2, Y2);
    if (box.width() <= 0 || box.height() <= 0) return;
    QPainterPath path;
    path.addEllipse(outlineBox(box, true));
    drawShape(&path, &path);
}

void TPainterCanvas::drawArc(TArcKind Kind, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3,
                             int32_t Y3, int32_t X4, int32_t Y4) {
    QRect box = deviceBox(X1, Y1, X2, Y2);
    if (box.width() <= 0 || box.height() <= 0) return;
    QRectF o = outlineBox(box, true);
    double start = rayAngle(o, toF(LPtoDP(TPoint{X3, Y3})));
    double end = rayAngle(o, toF(LPtoDP(TPoint{X4, Y4})));
    double span = end - start;
    // The sweep runs counter-clockwise from the first ray to the second, so it must be positive:
    // from 90 to 0 degrees is -90, which becomes 270. Equal rays give 0 and thus a full turn; the
    // small tolerance makes rays that differ only by rounding count as equal.
    while (span <= 1e-9)
        span += 360.0;
    QPainterPath path;
    if (Kind == TArcKind::Pie) {
        // Starting at the centre makes arcTo add the first radius, and closing adds the second.
        // The other kinds use arcMoveTo, without which a line would lead in from the path's
        // origin.
        path.moveTo(o.center());
        path.arcTo(o, start, span);
        path.closeSubpath();
    } else {
        path.arcMoveTo(o, start);
        path.arcTo(o, start, span);
        if (Kind == TArcKind::Chord) path.closeSubpath();
    }
    // An open arc is stroked only.
    drawShape(Kind == TArcKind::Arc ? nullptr : &path, &path);
}

void TPainterCanvas::Arc(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3, int32_t X4,
                         int32_t Y4) {
    drawArc(TArcKind::Arc, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
}

void TPainterCanvas::Chord(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3, int32_t X4,
                           int32_t Y4) {
    drawArc(TArcKind::Chord, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
}

void TPainterCanvas::Pie(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3, int32_t X4,
                         int32_t Y4) {
    drawArc(TArcKind::Pie, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
}

void TPainterCanvas::FillRect(const TRect& R) {
    QRect box = deviceBox(R.Left, R.Top, R.Right, R.Bottom);
    if (box.width() <= 0 || box.height() <= 0) return;
    QPainterPath fill;
    // The whole box is filled whatever the pen, so rectangles sharing an edge, such as 0 to 10 and
    // 10 to 20, meet without gap or overlap.
    fill.addRect(QRectF(box));
    drawShape(&fill, nullptr);
}

void TPainterCanvas::StretchDraw(const TRect& Dest, const QImage& Picture, const TRect& Source) {
    if (!IsActive() || Picture.isNull()) return;
    // A reversed or empty source draws nothing, whereas a reversed Dest mirrors the picture.
    if (Source.Right <= Source.Left || Source.Bottom <= Source.Top) return;
    const TPoint a = LPtoDP(TPoint{Dest.Left, Dest.Top}), b = LPtoDP(TPoint{Dest.Right, Dest.Bottom});
    if (a.X == b.X || a.Y == b.Y) return;
    const QRectF target(std::min(a.X, b.X), std::min(a.Y, b.Y), std::abs(double(b.X) - a.X),
                        std::abs(double(b.Y) - a.Y));
    const QRectF source(Source.Left, Source.Top, double(Source.Right) - Source.Left,
                        double(Source.Bottom) - Source.Top);
    // The clip is set before the mirroring, because setClipRegion reads its region in the
    // painter's current coordinates. The save and restore keep the transform and the smoothing
    // hint from reaching later calls.
    applyClip();
    FPainter->save();
    FPainter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    const bool mirrorX = b.X < a.X, mirrorY = b.Y < a.Y;
    if (mirrorX || mirrorY) {
        // The flip is about the target's own centre, so the box stays in place: in a target from
        // 100 to 200, x of 100 lands on 200.
        FPainter->translate(target.center());
        FPainter->scale(mirrorX ? -1 : 1, mirrorY ? -1 : 1);
        FPainter->translate(-target.center());
    }
    FPainter->drawImage(target, Picture, source);
    FPainter->restore();
}

QFont TPainterCanvas::DeviceFont() {
    const double scale = std::abs(ScaleY());
    // The cache holds for one font value and one vertical scale; a hit leaves FCachedFontScale
    // matching the returned font.
    if (FCachedFont && *FCachedFont == FFont && FCachedScale == scale) return FCachedQFont;
    QFont f(FFont.Name);
    f.setBold(FFont.Bold);
    f.setItalic(FFont.Italic);
    f.setUnderline(FFont.Underline);
    f.setStrikeOut(FFont.StrikeOut);
    f.setKerning(false);
    // A height of 0 takes this fixed em in device pixels, independent of the mapping. A negative
    // height gives the em itself, a positive one the cell: a height of 20 with a cell of 1.25 em
    // gives an em of 16 at scale 1.
    double em = 12;
    if (FFont.Height < 0) {
        em = -double(FFont.Height) * scale;
    } else if (FFont.Height > 0) {
        // the height is the cell: ascent plus descent
        QFont ref = f;
        ref.setPixelSize(1000);
        QFontMetricsF m(ref, FPainter ? FPainter->device() : nullptr);
        double cell = (m.ascent() + m.descent()) / 1000.0;
        em = FFont.Height * scale / (cell > 0 ? cell : 1.0);
    }
    // Fonts come in whole pixels: a small em rounded to the device's pixel sets every line a few per cent
    // wider or narrower than the text boxes and the screen lay it out. The font is taken at a multiple
    // of the em that rounds to within a fraction of a per cent and its glyphs drawn scaled back.
    em = std::max(em, 1.0);
    // An em of 12.3 is multiplied by 33, giving 405.9, and rounded to 406; scaled back that is
    // about 12.303, where rounding directly to 12 would be over 2 per cent off. From 400 pixels up
    // the multiple is 1.
    const double pixels = std::max(1.0, std::round(em * std::max(1.0, std::ceil(FontPixelsLaidOut / em))));
    f.setPixelSize(static_cast<int>(pixels));
    FCachedFontScale = em / pixels;
    FCachedFont = FFont;
    FCachedScale = scale;
    FCachedQFont = f;
    return f;
}

TSize TPainterCanvas::TextExtent(const QString& Text) {
    QFont f = DeviceFont();
    QFontMetricsF m(f, FPainter ? FPainter->device() : nullptr);
    // The font's pixels become device pixels through the cached scale, then logical units through
    // the mapping: an advance of 8120 at 406 pixels for an em of 12.3 is 246 device pixels, or 123
    // units at scale 2.
    double w = m.horizontalAdvance(Text) * FCachedFontScale;
    double h = (m.ascent() + m.descent()) * FCachedFontScale;
    return TSize{Round32(w / std::abs(ScaleX())), Round32(h / std::abs(ScaleY()))};
}

void TPainterCanvas::TextOut(int32_t X, int32_t Y, const QString& Text) {
    TPoint d = LPtoDP(TPoint{X, Y});
    if (!IsActive() || Text.isEmpty()) return;
    QFont f = DeviceFont();
    QFontMetricsF m(f, FPainter->device());
    const double k = FCachedFontScale;
    FPenPos = TPoint{Clamp32(int64_t{X} + Round32(m.horizontalAdvance(Text) * k / std::abs(ScaleX()))), Y};
    applyClip();
    FPainter->save();
    // From here the origin is the text's top left corner and lengths are in the oversized font's
    // pixels. Escapement is in tenths of a degree counter-clockwise while Qt turns clockwise, so
    // 900 becomes -90 and the text runs upwards.
    FPainter->translate(d.X, d.Y);
    if (FFont.Escapement != 0) FPainter->rotate(-FFont.Escapement / 10.0);
    FPainter->scale(k, k);
    // Painted under the same transform, the background turns and scales with the text.
    if (FBrush.Style == bsSolid)
        FPainter->fillRect(QRectF(0, 0, m.horizontalAdvance(Text), m.ascent() + m.descent()),
                           ToQColor(FBrush.Color));
    if (GlyphsTooLargeToCache(*FPainter, f.pixelSize() * k)) {
        // A single unwrapped line supplies the positioned glyphs. Their positions are measured
        // from the top of the line, so they are filled from (0, 0), whereas drawText below wants
        // the baseline and is given the ascent.
        QTextLayout layout(Text, f, FPainter->device());
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const QBrush ink(ToQColor(FFont.Color));
        for (const QGlyphRun& run : layout.glyphRuns()) FillGlyphOutlines(*FPainter, QPointF(0, 0), run, ink);
        const double width = m.horizontalAdvance(Text), line = std::max(1.0, m.lineWidth());
        // Glyph outlines carry no decoration, so underline and strike-out are drawn as bars here:
        // the first below the baseline, the second above it.
        if (f.underline()) FPainter->fillRect(QRectF(0, m.ascent() + m.underlinePos(), width, line), ink);
        if (f.strikeOut()) FPainter->fillRect(QRectF(0, m.ascent() - m.strikeOutPos(), width, line), ink);
    } else {
        FPainter->setFont(f);
        FPainter->setPen(ToQColor(FFont.Color));
        FPainter->drawText(QPointF(0, m.ascent()), Text);
    }
    FPainter->restore();
}

int32_t TPainterCanvas::GetDeviceCaps(TDeviceCap Index) const {
    const QPaintDevice* dev = FPainter ? FPainter->device() : nullptr;
    // Without a painter or device every capability reads 0.
    if (!dev) return 0;
    switch (Index) {
    case HORZSIZE:
        return dev->widthMM();
    case VERTSIZE:
        return dev->heightMM();
    case HORZRES:
        return dev->width();
    case VERTRES:
        return dev->height();
    case LOGPIXELSX:
        return dev->logicalDpiX();
    case LOGPIXELSY:
        return dev->logicalDpiY();
    }
    return 0;
}

// An empty result means that no bounds can be given: an inactive painter, a surface without area,
// or a transform that cannot be undone.
std::optional<TRect> TPainterCanvas::DeviceBounds() const {
    const QPaintDevice* dev = IsActive() ? FPainter->device() : nullptr;
    if (!dev || dev->width() <= 0 || dev->height() <= 0) return std::nullopt;
    // The canvas's device pixels are the painter's coordinates: the surface is mapped back through
    // the painter's transform.
    bool invertible = false;
    // With a painter scaled by 2, a surface 800 pixels wide is 400 canvas units wide.
    const QTransform back = FPainter->combinedTransform().inverted(&invertible);
    if (!invertible) return std::nullopt;
    QRectF r = back.mapRect(QRectF(0, 0, dev->width(), dev->height()));
    if (FBaseClipping) r = r.intersected(FBaseClip.boundingRect());
    r = r.intersected(QRectF(-1e9, -1e9, 2e9, 2e9)); // whole pixels in 32 bits
    // Rounding goes outwards, so partly covered pixels count: 0.5 to 9.5 becomes 0 to 10. The
    // edges are built from left plus width because QRect::right() is one less than the exclusive
    // edge.
    const QRect box = r.toAlignedRect();
    return TRect{box.left(), box.top(), box.left() + box.width(), box.top() + box.height()};
}

} // namespace kv
