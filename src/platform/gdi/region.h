#pragma once
// A clip region in device pixels: a set of pixels made of rectangles and polygons.

#include "platform/rtl/types.h"

#include <QRegion>
#include <cstddef>
#include <vector>

namespace kv {

class TRegion {
public:
    TRegion() = default;
    /// The pixels X1..X2-1, Y1..Y2-1 (corners in any order).
    static TRegion CreateRectRgn(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
    static TRegion CreateRectRgn(const TRect& R) { return CreateRectRgn(R.Left, R.Top, R.Right, R.Bottom); }
    /// The inside of the polygon by the alternate (even-odd) rule; fewer than three points give an
    /// empty region.
    static TRegion CreatePolygonRgn(const TPoint* Points, size_t Count);
    static TRegion CreatePolygonRgn(const std::vector<TPoint>& Points) {
        return CreatePolygonRgn(Points.data(), Points.size());
    }

    bool IsEmpty() const { return FRegion.isEmpty(); }
    bool Contains(TPoint P) const { return FRegion.contains(QPoint(P.X, P.Y)); }
    /// The smallest rectangle around the region (exclusive right and bottom).
    TRect BoundingBox() const;
    TRegion Intersected(const TRegion& Other) const;
    /// The region as rectangles without overlap (exclusive right and bottom).
    std::vector<TRect> Rects() const;
    const QRegion& ToQRegion() const { return FRegion; }
    friend bool operator==(const TRegion& A, const TRegion& B) { return A.FRegion == B.FRegion; }

private:
    QRegion FRegion;
};

} // namespace kv
