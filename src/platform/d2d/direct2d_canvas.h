#pragma once
// A canvas over a render target that carries a current pen, brush and font, as the screen drawing
// routines expect: shapes drawn with the pen (its colour, width and stroke style) and filled with the
// brush; text in the font (name, em size in DIP, style, colour).

#include "platform/d2d/render_target.h"
#include "platform/gdi/canvas.h"
#include "platform/rtl/types.h"

#include <QString>
#include <memory>
#include <vector>

namespace kv {

class TD2DCanvasPen {
public:
    TColor Color = clBlack;
    float Width = 1.0f;
    TPenStyle Style = psSolid;

    /// The stroke style of Style: none for solid, clear and inside-frame; the dash styles with flat ends
    /// and round dash caps. (The pen styles are those of the paper canvas.)
    TD2DStrokeStylePtr StrokeStyle() const;
    /// A solid brush of Color.
    TD2DSolidColorBrushPtr Brush() const;
    friend bool operator==(const TD2DCanvasPen&, const TD2DCanvasPen&) = default;
};

class TD2DCanvasBrush {
public:
    TColor Color = clWhite;
    /// bsClear fills nothing; every other style fills with Color.
    TBrushStyle Style = bsSolid;
    TD2DSolidColorBrushPtr Brush() const;
    friend bool operator==(const TD2DCanvasBrush&, const TD2DCanvasBrush&) = default;
};

/// Height < 0 is the em size in DIP (negated), Height > 0 the cell height (ascent plus descent), as on
/// the paper canvas; in fractions of a DIP, so that a font of the paper's size in 1/10 mm keeps it
/// exactly on screen. Size is in points at 96 pixels per inch.
class TD2DCanvasFont {
public:
    QString Name = QStringLiteral("Arial");
    float Height = -11;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    TColor Color = clBlack;

    int32_t Size() const;
    void SetSize(int32_t Points);
    /// The em size in DIP: -Height, or the em size whose cell is Height high.
    float EmSize() const;
    TD2DSolidColorBrushPtr Brush() const;
    /// Format of this font: family, weight 700 when bold else 400, italic, normal stretch, em size.
    TDWriteTextFormatPtr MakeTextFormat() const;
    friend bool operator==(const TD2DCanvasFont&, const TD2DCanvasFont&) = default;
};

class TDirect2DCanvas {
public:
    /// A canvas with its own render target on Device.
    explicit TDirect2DCanvas(QPaintDevice* Device, float PixelsPerDIP = 1.0f);
    /// A canvas on a render target that lives at least as long as the canvas.
    explicit TDirect2DCanvas(TD2DRenderTarget& Target);

    TD2DRenderTarget& RenderTarget() { return *FTarget; }
    void BeginDraw() { FTarget->BeginDraw(); }
    bool EndDraw() { return FTarget->EndDraw(); }

    TD2DCanvasPen& Pen() { return FPen; }
    TD2DCanvasBrush& Brush() { return FBrush; }
    TD2DCanvasFont& Font() { return FFont; }
    const TD2DCanvasFont& Font() const { return FFont; }

    TD2DSolidColorBrushPtr CreateBrush(TColor Color, float Opacity = 1.0f) const;

    /// With the pen (nothing when its style is clear).
    void DrawLine(TD2DPoint2F P0, TD2DPoint2F P1);
    void DrawRectangle(const TD2DRectF& Rect);
    void DrawEllipse(const TD2DEllipse& Ellipse);
    void DrawGeometry(const TD2DGeometry* Geometry);
    void Polyline(const std::vector<TD2DPoint2F>& Points);
    /// With the brush (nothing when its style is clear).
    void FillRectangle(const TD2DRectF& Rect);
    void FillEllipse(const TD2DEllipse& Ellipse);
    void FillGeometry(const TD2DGeometry* Geometry);
    /// Filled with the brush, then outlined with the pen.
    void Rectangle(const TD2DRectF& Rect);
    void Ellipse(const TD2DRectF& Bounds);
    void Polygon(const std::vector<TD2DPoint2F>& Points);

    /// Text in the font with its top-left at (X, Y), one line, underline and strike-out of the font.
    void TextOut(float X, float Y, const QString& Text);
    /// Width and height of Text in the font (the height of one line for an empty text).
    TD2DSizeF TextExtent(const QString& Text) const;
    float TextWidth(const QString& Text) const { return TextExtent(Text).width; }
    float TextHeight(const QString& Text) const { return TextExtent(Text).height; }

private:
    std::unique_ptr<TD2DRenderTarget> FOwnTarget;
    TD2DRenderTarget* FTarget;
    TD2DCanvasPen FPen;
    TD2DCanvasBrush FBrush;
    TD2DCanvasFont FFont;
};

} // namespace kv
