/*
 * Draws a row of column borders and lets them be dragged. Border positions are not stored but
 * summed from the widths in FCols whenever they are needed. A drag starts with a successful IsHit
 * or D2IsHit, which records the column in fHitCol; SetColPos then turns a border position back
 * into that column's width. D2IsHit tests the shapes left by the last screen Draw, so that Draw
 * must come first.
 */
#include "core/project/size_ruler.h"

#include "core/foundation/d2d_tools.h"
#include "core/foundation/gdi_helpers.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/canvas.h"

#include <algorithm>
#include <limits>

namespace kv {

namespace {

// Adds in 64 bits so that the sum cannot overflow before it is limited: 2147483647 + 1 stays
// 2147483647.
int32_t addClamped(int32_t A, int32_t B) {
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t(A) + B, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

} // namespace

int32_t TSizeItem::GetCols(int Index) const {
    return Index >= 0 && Index < ColCount ? FCols[Index] : 0;
}

void TSizeItem::SetCols(int Index, int32_t Value) {
    if (Index >= 0 && Index < ColCount) FCols[Index] = Value;
}

void TSizeItem::Draw(TPoint OffSet, TCanvas& Canvas) {
    if (!FVisible) return;
    DrawMarkSquare(OffSet, Canvas, clBlue);
    int32_t s = 0;
    for (int32_t w : FCols) {
        s = addClamped(s, w);
        if (w > 0) DrawTriangleMarker(TPoint{OffSet.X + s, OffSet.Y}, Canvas, clBlue);
    }
    Canvas.Pen() = TPen{clBlue, 1, psSolid};
    Canvas.MoveTo(OffSet.X, OffSet.Y);
    Canvas.LineTo(OffSet.X + s, OffSet.Y);
}

void TSizeItem::Draw(TDirect2DCanvas& Canvas) {
    // Cleared before the visibility check, so that no handle from an earlier frame outlives hiding
    // the ruler or emptying a column.
    FMarkerTri.fill(nullptr);
    if (!FVisible) return;
    D2DMarkPoint(Canvas, TD2DPoint2F{0, 0}, MarkBrush().get());
    int32_t s = 0;
    for (int i = 0; i < ColCount; ++i) {
        s = addClamped(s, FCols[i]);
        if (FCols[i] > 0)
            FMarkerTri[i] = D2DTriangleMarker(Canvas, TD2DPoint2F{MM10ToDIP(static_cast<float>(s)), 0},
                                              MarkBrush().get());
    }
    Canvas.RenderTarget().DrawLine(TD2DPoint2F{0, 0}, TD2DPoint2F{MM10ToDIP(static_cast<float>(s)), 0},
                                   MarkBrush().get(), 1.0f);
}

TCursorPos TSizeItem::IsHit(TPoint Pos, TRect& R) {
    if (!FVisible) return cpNone;
    int32_t s = 0;
    for (int i = 0; i < ColCount; ++i) {
        // An empty column shares its border with the one before: with widths 100, 0, 50 the border
        // at 100 belongs to column 0.
        if (FCols[i] == 0) continue;
        s = addClamped(s, FCols[i]);
        const TRect grip = Rect(s, -GripSize, addClamped(s, GripSize), GripSize);
        if (PtInRect(grip, Pos)) {
            fHitCol = i;
            R = grip;
            return cpSizeProfil;
        }
    }
    return cpNone;
}

TCursorPos TSizeItem::D2IsHit(TD2DPoint2F Coordinates, const TD2DMatrix3x2F& Transform, TDrawItem*& HitItem) {
    HitItem = nullptr;
    if (!FVisible) return cpNone;
    for (int i = 0; i < ColCount; ++i) {
        // A column widened from 0 since the last Draw has no shape yet.
        if (FCols[i] == 0 || !FMarkerTri[i]) continue;
        if (FMarkerTri[i]->FillContainsPoint(Coordinates, Transform, 1.0f)) {
            fHitCol = i;
            HitItem = this;
            return cpSizeProfil;
        }
    }
    return cpNone;
}

int32_t TSizeItem::ColPos() const {
    if (fHitCol < 0) return 0;
    int32_t s = 0;
    for (int i = 0; i <= fHitCol && i < ColCount; ++i)
        s = addClamped(s, FCols[i]);
    return s;
}

void TSizeItem::SetColPos(int32_t Value) {
    if (fHitCol < 0 || fHitCol >= ColCount) return;
    // With widths 100, 50, 30 and fHitCol 1, Value 180 gives 80, and Value 60 gives -40, stored as
    // 0. Later columns keep their widths, so their borders move along.
    int64_t w = Value;
    for (int i = 0; i < fHitCol; ++i)
        w -= FCols[i];
    FCols[fHitCol] = static_cast<int32_t>(std::clamp<int64_t>(w, 0, std::numeric_limits<int32_t>::max()));
}

} // namespace kv
