#pragma once
// The surface the screen drawing routines draw on: a render target over a Qt paint device (a widget,
// an image). Coordinates are DIP under the current transform; the target maps DIP to device pixels.
// Drawing happens between BeginDraw and EndDraw; calls outside are ignored and EndDraw reports them.

#include "platform/d2d/brush.h"
#include "platform/d2d/d2d_types.h"
#include "platform/d2d/geometry.h"
#include "platform/d2d/stroke_style.h"
#include "platform/d2d/text_layout.h"

#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <memory>
#include <vector>

namespace kv {

enum class TD2DAntialiasMode { PerPrimitive, Aliased };

class TD2DBitmapRenderTarget;

class TD2DRenderTarget {
public:
    /// Draws on Device (not owned) with PixelsPerDIP device pixels per DIP.
    explicit TD2DRenderTarget(QPaintDevice* Device, float PixelsPerDIP = 1.0f);
    /// The same with different resolutions in x and y.
    TD2DRenderTarget(QPaintDevice* Device, float PixelsPerDIPX, float PixelsPerDIPY);
    virtual ~TD2DRenderTarget();
    TD2DRenderTarget(const TD2DRenderTarget&) = delete;
    TD2DRenderTarget& operator=(const TD2DRenderTarget&) = delete;

    void BeginDraw();
    /// Ends drawing; false when a drawing call came outside BeginDraw/EndDraw or a clip was left pushed
    /// (the clips are popped).
    bool EndDraw();
    bool IsDrawing() const { return FPainter != nullptr; }

    void SetTransform(const TD2DMatrix3x2F& Transform);
    TD2DMatrix3x2F GetTransform() const { return FTransform; }
    void SetAntialiasMode(TD2DAntialiasMode Mode);
    TD2DAntialiasMode GetAntialiasMode() const { return FAntialias; }
    /// Size in DIP and in device pixels; DPI is 96 x pixels per DIP.
    TD2DSizeF GetSize() const;
    TD2DSizeU GetPixelSize() const;
    void GetDpi(float& DpiX, float& DpiY) const;
    float PixelsPerDIP() const { return FScaleX; }

    TD2DSolidColorBrushPtr CreateSolidColorBrush(TD2DColorF Color, float Opacity = 1.0f) const;
    TD2DBitmapBrushPtr
    CreateBitmapBrush(TD2DBitmapPtr Bitmap,
                      TD2DInterpolationMode Mode = TD2DInterpolationMode::NearestNeighbor) const;
    /// An off-screen target of DesiredSize DIP drawn at PixelSize pixels (zero: one pixel per DIP of
    /// this target's resolution); its GetBitmap() is what it drew.
    std::unique_ptr<TD2DBitmapRenderTarget> CreateCompatibleRenderTarget(TD2DSizeF DesiredSize,
                                                                         TD2DSizeU PixelSize = {}) const;

    /// Fills the whole target (clips respected) with Color, replacing what was there.
    void Clear(TD2DColorF Color);
    void DrawLine(TD2DPoint2F P0, TD2DPoint2F P1, const TD2DBrush* Brush, float StrokeWidth = 1.0f,
                  const TD2DStrokeStyle* StrokeStyle = nullptr);
    void DrawRectangle(const TD2DRectF& Rect, const TD2DBrush* Brush, float StrokeWidth = 1.0f,
                       const TD2DStrokeStyle* StrokeStyle = nullptr);
    void FillRectangle(const TD2DRectF& Rect, const TD2DBrush* Brush);
    void DrawRoundedRectangle(const TD2DRoundedRect& Rect, const TD2DBrush* Brush, float StrokeWidth = 1.0f,
                              const TD2DStrokeStyle* StrokeStyle = nullptr);
    void FillRoundedRectangle(const TD2DRoundedRect& Rect, const TD2DBrush* Brush);
    void DrawEllipse(const TD2DEllipse& Ellipse, const TD2DBrush* Brush, float StrokeWidth = 1.0f,
                     const TD2DStrokeStyle* StrokeStyle = nullptr);
    void FillEllipse(const TD2DEllipse& Ellipse, const TD2DBrush* Brush);
    void DrawGeometry(const TD2DGeometry* Geometry, const TD2DBrush* Brush, float StrokeWidth = 1.0f,
                      const TD2DStrokeStyle* StrokeStyle = nullptr);
    void FillGeometry(const TD2DGeometry* Geometry, const TD2DBrush* Brush);
    /// Bitmap into DestRect (zero rectangle: at the origin in its DIP size) with opacity.
    void DrawBitmap(const TD2DBitmap* Bitmap, const TD2DRectF* DestRect = nullptr, float Opacity = 1.0f,
                    TD2DInterpolationMode Mode = TD2DInterpolationMode::Linear);

    /// Axis-aligned clip: the bounding box of Rect under the current transform, intersected with the
    /// clip pushed before; kept until the matching pop whatever the transform does meanwhile.
    void PushAxisAlignedClip(const TD2DRectF& Rect, TD2DAntialiasMode Mode = TD2DAntialiasMode::PerPrimitive);
    void PopAxisAlignedClip();

    /// The layout at Origin (the top-left of its box), glyphs and decorations with Brush.
    void DrawTextLayout(TD2DPoint2F Origin, const TDWriteTextLayout& Layout, const TD2DBrush* Brush);
    /// Text laid out in Rect with Format.
    void DrawText(const QString& Text, const TDWriteTextFormat& Format, const TD2DRectF& Rect,
                  const TD2DBrush* Brush);
    /// A glyph run whose glyph positions are relative to BaselineOrigin.
    void DrawGlyphRun(TD2DPoint2F BaselineOrigin, const QGlyphRun& GlyphRun, const TD2DBrush* Brush);

    /// The painter while drawing, for the few places that paint Qt objects directly; null otherwise.
    QPainter* Painter() const { return FPainter.get(); }

protected:
    QPaintDevice* FDevice;

private:
    bool ready();
    void applyTransform();
    void fillPath(const QPainterPath& Path, const TD2DBrush* Brush);
    void strokePath(const QPainterPath& Path, const TD2DBrush* Brush, float Width,
                    const TD2DStrokeStyle* Style);

    float FScaleX;
    float FScaleY;
    std::unique_ptr<QPainter> FPainter;
    TD2DMatrix3x2F FTransform;
    TD2DAntialiasMode FAntialias = TD2DAntialiasMode::PerPrimitive;
    std::vector<QRectF> FClips; ///< device rectangles, each the intersection with the one before
    bool FError = false;
};

/// An off-screen render target; the bitmap it drew is a copy of its image with its DIP size.
class TD2DBitmapRenderTarget : public TD2DRenderTarget {
public:
    TD2DBitmapRenderTarget(TD2DSizeF DesiredSize, TD2DSizeU PixelSize);
    TD2DBitmapPtr GetBitmap() const;
    const QImage& Image() const { return FImage; }

private:
    QImage FImage;
    TD2DSizeF FDesiredSize;
};

} // namespace kv
