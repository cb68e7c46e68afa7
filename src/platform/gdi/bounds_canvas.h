#pragma once
// A paper canvas that draws nothing and keeps the box of everything drawn on it: lines and outlines
// with their pen, fills, pictures and texts by their cells (turned with the font's escapement), each
// mapped to device pixels and cut to the clip region. Text is measured as the metafiles and pictures
// measure it, so the box holds what a picture of the same drawing shows.

#include "platform/gdi/canvas.h"

#include <optional>
#include <vector>

namespace kv {

class TBoundsCanvas : public TCanvas {
public:
    /// The box of everything drawn so far, device pixels (right and bottom exclusive); none when
    /// nothing was drawn.
    std::optional<TRect> Bounds() const { return FBounds; }
    /// The box of each text drawn so far (its cell, turned as drawn), device pixels, in drawing order.
    const std::vector<TRect>& TextCells() const { return FTextCells; }

    void LineTo(int32_t X, int32_t Y) override;
    void Polyline(const TPoint* Points, size_t Count) override;
    void Polygon(const TPoint* Points, size_t Count) override;
    void Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) override;
    void RoundRect(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t W, int32_t H) override;
    void Ellipse(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) override;
    void Arc(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3, int32_t X4,
             int32_t Y4) override;
    void Chord(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3, int32_t X4,
               int32_t Y4) override;
    void Pie(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3, int32_t X4,
             int32_t Y4) override;
    void FillRect(const TRect& R) override;
    using TCanvas::StretchDraw;
    void StretchDraw(const TRect& Dest, const QImage& Picture, const TRect& Source) override;
    void TextOut(int32_t X, int32_t Y, const QString& Text) override;
    TSize TextExtent(const QString& Text) override;
    /// One device pixel a tenth of a millimetre (254 an inch), as the pictures are drawn.
    int32_t GetDeviceCaps(TDeviceCap Index) const override;

private:
    /// Adds the box of logical points, widened by Grow device pixels each way; the box added (none when
    /// the clip cuts it away).
    std::optional<TRect> addPoints(const TPoint* Points, size_t Count, double Grow);
    /// A shape in the box of two corners, outlined with the pen.
    void addShape(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, bool Outlined);
    /// Half the pen's width in device pixels (none for the null pen).
    double halfPen() const;

    std::optional<TRect> FBounds;
    std::vector<TRect> FTextCells;
};

} // namespace kv
