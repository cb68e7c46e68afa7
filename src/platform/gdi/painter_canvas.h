#pragma once
// The paper canvas on a QPainter: pictures (QImage), PDF (QPdfWriter), printers (QPrinter) and a
// widget's paint device. Logical coordinates are mapped to device pixels here and drawn without
// antialiasing of shapes, so edges fall on the pixels the mapping gives.

#include "platform/gdi/canvas.h"

#include <QFont>
#include <QPainter>
#include <QRegion>
#include <memory>
#include <optional>

class QPaintDevice;
class QPainterPath;

namespace kv {

class TPainterCanvas : public TCanvas {
public:
    /// Begins its own painter on the device and ends it when destroyed.
    explicit TPainterCanvas(QPaintDevice* Device);
    /// Draws through a painter that is already active (a widget's paint event); its transform is
    /// taken as the device and its clip is kept under the canvas's clip.
    explicit TPainterCanvas(QPainter* Painter);
    ~TPainterCanvas() override;

    /// False when the painter could not be begun on the device (then nothing is drawn).
    bool IsActive() const;
    QPainter* Painter() const { return FPainter; }

    using TCanvas::Polygon;
    using TCanvas::Polyline;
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
    void StretchDraw(const TRect& Dest, const QImage& Picture, const TRect& Source) override;
    void TextOut(int32_t X, int32_t Y, const QString& Text) override;
    TSize TextExtent(const QString& Text) override;
    int32_t GetDeviceCaps(TDeviceCap Index) const override;
    std::optional<TRect> DeviceBounds() const override;

    /// The font as drawn on the device (pixel size from the height and the mapping).
    QFont DeviceFont();

private:
    enum class TArcKind { Arc, Chord, Pie };
    void drawArc(TArcKind Kind, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3,
                 int32_t X4, int32_t Y4);
    /// Fills FillPath with the brush and strokes StrokePath with the pen, under the clip.
    void drawShape(const QPainterPath* FillPath, const QPainterPath* StrokePath);
    void applyClip();
    QPen devicePen() const;
    double devicePenWidth() const;
    /// The box of a shape in device pixels (normalised; right and bottom exclusive).
    QRect deviceBox(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) const;
    /// The path box of a shape's outline: the box less its right and bottom pixel, and for an
    /// inside-frame pen shrunk so that the pen stays inside.
    QRectF outlineBox(const QRect& Box, bool Curved) const;

    std::unique_ptr<QPainter> FOwnPainter;
    QPainter* FPainter = nullptr;
    bool FBaseClipping = false;
    QRegion FBaseClip;
    // font cache
    std::optional<TFont> FCachedFont;
    double FCachedScale = 0;
    /// The cached font's pixels to the device's: its em drawn smaller than its pixel size.
    double FCachedFontScale = 1;
    /// The least pixel size a font is taken at (its glyphs scaled to the em).
    static constexpr double FontPixelsLaidOut = 400;
    QFont FCachedQFont;
};

} // namespace kv
