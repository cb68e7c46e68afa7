#include "platform/gdi/region.h"

#include <QPolygon>
#include <algorithm>

namespace kv {

TRegion TRegion::CreateRectRgn(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
    TRegion r;
    int32_t l = std::min(X1, X2), t = std::min(Y1, Y2), rt = std::max(X1, X2), b = std::max(Y1, Y2);
    if (rt > l && b > t) r.FRegion = QRegion(l, t, rt - l, b - t);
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

TRect TRegion::BoundingBox() const {
    QRect b = FRegion.boundingRect();
    if (b.isEmpty()) return TRect{};
    return TRect{b.left(), b.top(), b.left() + b.width(), b.top() + b.height()};
}

TRegion TRegion::Intersected(const TRegion& Other) const {
    TRegion r;
    r.FRegion = FRegion.intersected(Other.FRegion);
    return r;
}

std::vector<TRect> TRegion::Rects() const {
    std::vector<TRect> out;
    for (const QRect& q : FRegion)
        out.push_back(TRect{q.left(), q.top(), q.left() + q.width(), q.top() + q.height()});
    return out;
}

} // namespace kv
