#pragma once
// The column-size ruler: the row of handles with which the user drags the column widths of a borehole
// log. It holds ten widths (drawing units) and draws a handle at every border between them; which
// width belongs to which column is its owner's business. All coordinates are relative to the ruler's
// origin (the offset of the paper drawing, the current frame's origin on the screen).

#include "core/column/draw_item.h"

#include <array>

namespace kv {

class TSizeItem : public TDrawItem {
public:
    static constexpr int ColCount = 10;

    TSizeItem() = default;

    int32_t GetCols(int Index) const;
    void SetCols(int Index, int32_t Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value) { FVisible = Value; }
    /// The column whose border was hit last; -1 before any hit.
    int32_t HitCol() const { return fHitCol; }

    QString ClassName() const override { return QStringLiteral("TSizeItem"); }

    /// Paper: a blue square at the origin, a blue handle at every border of a column with a width and
    /// a line from the origin to the last border.
    void Draw(TPoint OffSet, TCanvas& Canvas) override;
    /// Screen: the same with the mark brush; the handles are kept for the hit test.
    void Draw(TDirect2DCanvas& Canvas) override;
    /// cpSizeProfil when Pos lies within the grip size right of a border; that column becomes HitCol.
    TCursorPos IsHit(TPoint Pos, TRect& R) override;
    TCursorPos D2IsHit(TD2DPoint2F Coordinates, const TD2DMatrix3x2F& Transform,
                       TDrawItem*& HitItem) override;

    /// The position of the hit border: the sum of the widths up to HitCol (0 without a hit).
    virtual int32_t ColPos() const;
    /// Drags the hit border to Value: the hit column's width becomes Value minus the columns before it,
    /// at least 0.
    virtual void SetColPos(int32_t Value);

private:
    std::array<int32_t, ColCount> FCols{};
    std::array<TD2DGeometryPtr, ColCount> FMarkerTri{};
    bool FVisible = false;
    int32_t fHitCol = -1;
};

} // namespace kv
