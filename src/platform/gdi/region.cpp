#include "platform/gdi/region.h"

#include "platform/rtl/arith.h"

#include <QPolygon>
#include <algorithm>
#include <cstdint>

namespace kv {

TRegion TRegion::CreateRectRgn(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
    TRegion r;
    // A rectangle's sides must stay within what its width and height can hold; a side beyond 2^30
    // pixels (far past any device) is moved there, which keeps every pixel a device can show. From one
    // such side to the other is 2^31 pixels, one more than a width holds: the width is taken in 64 bits
    // and held to the largest one (its last pixel, 2^30 - 2, still far past any device).
    X1 = ClampFar(X1), Y1 = ClampFar(Y1), X2 = ClampFar(X2), Y2 = ClampFar(Y2);
    const int32_t l = std::min(X1, X2), t = std::min(Y1, Y2), rt = std::max(X1, X2), b = std::max(Y1, Y2);
    if (rt > l && b > t) r.FRegion = QRegion(l, t, Clamp32(int64_t{rt} - l), Clamp32(int64_t{b} - t));
    return r;
}

TRegion TRegion::CreatePolygonRgn(const TPoint* Points, size_t Count) {
    TRegion r;
    if (Count < 3) return r;
    QPolygon poly;
    poly.reserve(static_cast<qsizetype>(Count));
    for (size_t i = 0; i < Count; ++i)
        poly.append(QPoint(Points[i].X, Points[i].Y));
    r.FRegion = QRegion(poly, Qt::OddEvenFill);
    return r;
}

namespace {
/// The rectangle with exclusive right and bottom, taken from its inclusive edges (a rectangle of a
/// region may be wider than its width can say).
TRect exclusive(const QRect& Q) {
    return TRect{Q.left(), Q.top(), Clamp32(int64_t{Q.right()} + 1), Clamp32(int64_t{Q.bottom()} + 1)};
}
} // namespace

TRect TRegion::BoundingBox() const {
    QRect b = FRegion.boundingRect();
    if (b.isEmpty()) return TRect{};
    return exclusive(b);
}

TRegion TRegion::Intersected(const TRegion& Other) const {
    TRegion r;
    r.FRegion = FRegion.intersected(Other.FRegion);
    return r;
}

std::vector<TRect> TRegion::Rects() const {
    std::vector<TRect> out;
    for (const QRect& q : FRegion)
        out.push_back(exclusive(q));
    return out;
}

} // namespace kv
