/*
 * Reduces drawing calls to a few logical points and gathers the device box that encloses them. The
 * shape methods, directly or through addShape, hand their corners to addPoints, which maps them,
 * widens them by half the pen, cuts them to the clip's bounding box and merges the rest into
 * FBounds. Texts take the same path and also leave their own box in FTextCells. Mapping, pen, font
 * and clip count as they stand at the time of the call, so they must be set before drawing.
 */
#include "platform/gdi/bounds_canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kv {

namespace {

// Converting a double outside the int32 range is undefined, so far coordinates stop at the ends of
// the range.
int32_t clampPixel(double V) {
    return static_cast<int32_t>(std::clamp(V, -2147483647.0, 2147483647.0));
}

} // namespace

double TBoundsCanvas::halfPen() const {
    if (FPen.Style == psClear) return 0;
    // With unequal axis scales the larger one serves both directions, so the box may come out too
    // wide but not too narrow. A width of 4 at scale 0.5 gives 1; a width of 0 counts as one
    // device pixel at any scale.
    const double scale = std::max(std::abs(ScaleX()), std::abs(ScaleY()));
    return FPen.Width <= 0 ? 0.5 : FPen.Width * scale / 2;
}

std::optional<TRect> TBoundsCanvas::addPoints(const TPoint* Points, size_t Count, double Grow) {
    if (Count == 0) return std::nullopt;
    double l = INFINITY, t = INFINITY, r = -INFINITY, b = -INFINITY;
    for (size_t i = 0; i < Count; ++i) {
        const TPoint p = LPtoDP(Points[i]);
        l = std::min(l, double(p.X));
        r = std::max(r, double(p.X));
        t = std::min(t, double(p.Y));
        b = std::max(b, double(p.Y));
    }
    // Rounds outwards: a point at 10 with Grow 0.5 spans 9 to 11.
    TRect box{clampPixel(std::floor(l - Grow)), clampPixel(std::floor(t - Grow)), clampPixel(std::ceil(r + Grow)),
              clampPixel(std::ceil(b + Grow))};
    if (FHasClip) {
        // Only the region's bounding box is applied, so a clip of complex shape can leave the box
        // larger than what shows.
        const TRect c = FClip.BoundingBox();
        box = TRect{std::max(box.Left, c.Left), std::max(box.Top, c.Top), std::min(box.Right, c.Right),
                    std::min(box.Bottom, c.Bottom)};
        if (box.Right <= box.Left || box.Bottom <= box.Top) return std::nullopt;
    }
    // Right and bottom are exclusive, so a shape scaled down to nothing still has to cover one
    // pixel.
    if (box.Right == box.Left) ++box.Right;
    if (box.Bottom == box.Top) ++box.Bottom;
    FBounds = !FBounds ? box
                       : TRect{std::min(FBounds->Left, box.Left), std::min(FBounds->Top, box.Top),
                               std::max(FBounds->Right, box.Right), std::max(FBounds->Bottom, box.Bottom)};
    return box;
}

// Two opposite corners are enough because the mapping scales each axis by itself and never turns;
// addPoints sorts them, so mirrored corners work too.
void TBoundsCanvas::addShape(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, bool Outlined) {
    const TPoint corners[] = {{X1, Y1}, {X2, Y2}};
    addPoints(corners, 2, Outlined ? halfPen() : 0);
}

void TBoundsCanvas::LineTo(int32_t X, int32_t Y) {
    const TPoint line[] = {FPenPos, {X, Y}};
    if (FPen.Style != psClear) addPoints(line, 2, halfPen());
    // The position moves even with the null pen, since the next LineTo starts from it.
    FPenPos = TPoint{X, Y};
}

void TBoundsCanvas::Polyline(const TPoint* Points, size_t Count) {
    if (FPen.Style != psClear) addPoints(Points, Count, halfPen());
}

void TBoundsCanvas::Polygon(const TPoint* Points, size_t Count) {
    // A filled polygon counts without a pen; halfPen is then 0 and the box is not widened.
    if (FPen.Style != psClear || FBrush.Style != bsClear) addPoints(Points, Count, halfPen());
}

void TBoundsCanvas::Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
    addShape(X1, Y1, X2, Y2, true);
}

void TBoundsCanvas::RoundRect(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t, int32_t) {
    addShape(X1, Y1, X2, Y2, true);
}

void TBoundsCanvas::Ellipse(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
    addShape(X1, Y1, X2, Y2, true);
}

// the curves lie within their ellipse's box
void TBoundsCanvas::Arc(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t, int32_t, int32_t, int32_t) {
    addShape(X1, Y1, X2, Y2, true);
}

void TBoundsCanvas::Chord(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t, int32_t, int32_t, int32_t) {
    addShape(X1, Y1, X2, Y2, true);
}

void TBoundsCanvas::Pie(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t, int32_t, int32_t, int32_t) {
    addShape(X1, Y1, X2, Y2, true);
}

void TBoundsCanvas::FillRect(const TRect& R) {
    // Needed because addPoints would sort reversed corners and count an empty rectangle as a real
    // one.
    if (R.Right <= R.Left || R.Bottom <= R.Top) return;
    addShape(R.Left, R.Top, R.Right, R.Bottom, false);
}

void TBoundsCanvas::StretchDraw(const TRect& Dest, const QImage& Picture, const TRect&) {
    if (Picture.isNull()) return;
    addShape(Dest.Left, Dest.Top, Dest.Right, Dest.Bottom, false);
}

void TBoundsCanvas::TextOut(int32_t X, int32_t Y, const QString& Text) {
    if (Text.isEmpty()) return;
    const TSize ext = TextExtent(Text);
    // the cell turned about its top-left corner by the escapement (counter-clockwise on the page)
    const double a = FFont.Escapement / 10.0 * std::numbers::pi / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    // An Escapement of 900 gives c = 0 and s = 1, so the cell's right end lands at (X, Y - width):
    // the text runs upwards.
    auto at = [&](double Dx, double Dy) {
        return TPoint{clampPixel(std::round(X + Dx * c + Dy * s)), clampPixel(std::round(Y - Dx * s + Dy * c))};
    };
    const TPoint cell[] = {at(0, 0), at(ext.cx, 0), at(0, ext.cy), at(ext.cx, ext.cy)};
    // All four corners go in because any of them can be outermost after turning. A text cut away
    // by the clip gets no entry, so entries need not match TextOut calls one to one.
    if (const std::optional<TRect> box = addPoints(cell, 4, 1)) FTextCells.push_back(*box);
    FPenPos = TPoint{clampPixel(double(X) + ext.cx), Y};
}

TSize TBoundsCanvas::TextExtent(const QString& Text) {
    return LogicalTextExtent(FFont, Text);
}

int32_t TBoundsCanvas::GetDeviceCaps(TDeviceCap Index) const {
    switch (Index) {
    case LOGPIXELSX:
    case LOGPIXELSY:
        return 254;
    default:
        return 0;
    }
}

} // namespace kv
