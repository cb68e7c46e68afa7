/*
 * Draws shapes, bitmaps and text given in DIP onto a Qt paint device through a QPainter that lives
 * from BeginDraw to EndDraw. Outline and geometry calls become painter paths and end in strokePath
 * or fillPath; text layouts call back through a small renderer into DrawGlyphRun and
 * FillRectangle. A drawing call without a painter passes through ready(), which sets FError for
 * the next EndDraw to report. The transform is kept in DIP and joined with the pixel scale when
 * applied, while the clip stack holds device pixels. The off-screen target at the end runs the
 * same code on an image it owns.
 */
#include "platform/d2d/render_target.h"
#include "platform/gdi/glyph_bound.h"

#include <algorithm>
#include <cmath>

namespace kv {

namespace {

/// The widest stroke in device pixels: far wider than any page or screen.
constexpr double MostStrokePixels = 65536.0;

// Draws a layout's glyph runs and decorations onto a render target with one brush.
class TTargetTextRenderer : public TDWriteTextRenderer {
public:
    // Holds a reference and a bare pointer, so target and brush must outlive the renderer;
    // DrawTextLayout keeps it on the stack for one Draw call.
    TTargetTextRenderer(TD2DRenderTarget& Target, const TD2DBrush* Brush) : FTarget(Target), FBrush(Brush) {}
    void DrawGlyphRun(TD2DPoint2F BaselineOrigin, const QGlyphRun& GlyphRun) override {
        FTarget.DrawGlyphRun(BaselineOrigin, GlyphRun, FBrush);
    }
    void DrawUnderline(TD2DPoint2F O, const TDWriteDecoration& D) override { line(O, D); }
    void DrawStrikethrough(TD2DPoint2F O, const TDWriteDecoration& D) override { line(O, D); }

private:
    void line(TD2DPoint2F O, const TDWriteDecoration& D) {
        // The offset counts downwards from the baseline: with O.y 100, offset -5 and thickness 1
        // the bar runs from y 95 to 96, above the baseline as a strikethrough needs.
        FTarget.FillRectangle(TD2DRectF{O.x, O.y + D.offset, O.x + D.width, O.y + D.offset + D.thickness},
                              FBrush);
    }
    TD2DRenderTarget& FTarget;
    const TD2DBrush* FBrush;
};

} // namespace

TD2DRenderTarget::TD2DRenderTarget(QPaintDevice* Device, float PixelsPerDIP)
    : TD2DRenderTarget(Device, PixelsPerDIP, PixelsPerDIP) {}

// A scale of zero or less falls back to 1, as GetSize divides by it and a zero scale would flatten
// the world transform.
TD2DRenderTarget::TD2DRenderTarget(QPaintDevice* Device, float PixelsPerDIPX, float PixelsPerDIPY)
    : FDevice(Device), FScaleX(PixelsPerDIPX > 0 ? PixelsPerDIPX : 1.0f),
      FScaleY(PixelsPerDIPY > 0 ? PixelsPerDIPY : 1.0f) {}

TD2DRenderTarget::~TD2DRenderTarget() {
    if (FPainter) FPainter->end();
}

void TD2DRenderTarget::BeginDraw() {
    // A second BeginDraw during a drawing changes nothing, clips included. Without a device no
    // painter is made, and EndDraw then returns false.
    if (FPainter || !FDevice) return;
    FPainter = std::make_unique<QPainter>();
    if (!FPainter->begin(FDevice)) {
        FPainter.reset();
        FError = true;
        return;
    }
    FClips.clear();
    // The painter is new and has Qt's defaults, so the mode and transform set before or in an
    // earlier drawing are put on it here.
    SetAntialiasMode(FAntialias);
    applyTransform();
}

bool TD2DRenderTarget::EndDraw() {
    // BeginDraw doesn't reset FError, so a drawing call made before it also makes this result
    // false; the flag is cleared below for the next round.
    bool ok = !FError && FClips.empty();
    FClips.clear();
    if (FPainter) {
        FPainter->end();
        FPainter.reset();
    } else {
        ok = false;
    }
    FError = false;
    return ok;
}

bool TD2DRenderTarget::ready() {
    if (!FPainter) FError = true;
    return FPainter != nullptr;
}

void TD2DRenderTarget::applyTransform() {
    // Qt applies the left factor first: the caller's transform in DIP, then the pixel scale. With
    // a shift of 10 and scale 1.5, x 4 lands at (4 + 10) * 1.5 = 21; the other order would give
    // 16.
    if (FPainter)
        FPainter->setWorldTransform(FTransform.ToQTransform() * QTransform::fromScale(FScaleX, FScaleY));
}

void TD2DRenderTarget::SetTransform(const TD2DMatrix3x2F& Transform) {
    FTransform = Transform;
    applyTransform();
}

void TD2DRenderTarget::SetAntialiasMode(TD2DAntialiasMode Mode) {
    FAntialias = Mode;
    if (!FPainter) return;
    const bool on = Mode == TD2DAntialiasMode::PerPrimitive;
    FPainter->setRenderHint(QPainter::Antialiasing, on);
    // Text stays smoothed in the aliased mode too; the mode switches the edges of shapes only.
    FPainter->setRenderHint(QPainter::TextAntialiasing, true);
}

TD2DSizeF TD2DRenderTarget::GetSize() const {
    TD2DSizeU px = GetPixelSize();
    return TD2DSizeF{px.width / FScaleX, px.height / FScaleY};
}

TD2DSizeU TD2DRenderTarget::GetPixelSize() const {
    if (!FDevice) return {};
    // Negative sizes are cut to 0 before the cast, which would turn -1 into 4294967295.
    return TD2DSizeU{static_cast<uint32_t>(std::max(FDevice->width(), 0)),
                     static_cast<uint32_t>(std::max(FDevice->height(), 0))};
}

void TD2DRenderTarget::GetDpi(float& DpiX, float& DpiY) const {
    DpiX = 96.0f * FScaleX;
    DpiY = 96.0f * FScaleY;
}

TD2DSolidColorBrushPtr TD2DRenderTarget::CreateSolidColorBrush(TD2DColorF Color, float Opacity) const {
    return std::make_shared<TD2DSolidColorBrush>(Color, Opacity);
}

TD2DBitmapBrushPtr TD2DRenderTarget::CreateBitmapBrush(TD2DBitmapPtr Bitmap,
                                                       TD2DInterpolationMode Mode) const {
    return std::make_shared<TD2DBitmapBrush>(std::move(Bitmap), Mode);
}

std::unique_ptr<TD2DBitmapRenderTarget>
TD2DRenderTarget::CreateCompatibleRenderTarget(TD2DSizeF DesiredSize, TD2DSizeU PixelSize) const {
    // One zero dimension is enough for both to be derived. Rounding up keeps a partly covered last
    // pixel: 10.2 DIP at 1.5 is 15.3, so 16 pixels, and the new target's own scale becomes 16 /
    // 10.2, about 1.57.
    if (PixelSize.width == 0 || PixelSize.height == 0) {
        PixelSize.width = static_cast<uint32_t>(std::ceil(std::max(DesiredSize.width, 0.0f) * FScaleX));
        PixelSize.height = static_cast<uint32_t>(std::ceil(std::max(DesiredSize.height, 0.0f) * FScaleY));
    }
    return std::make_unique<TD2DBitmapRenderTarget>(DesiredSize, PixelSize);
}

void TD2DRenderTarget::Clear(TD2DColorF Color) {
    if (!ready()) return;
    // The rectangle is in device pixels, so the transform is reset first; Source mode overwrites
    // alpha as well instead of blending. The restore brings back both transform and composition
    // mode.
    FPainter->save();
    FPainter->resetTransform();
    FPainter->setCompositionMode(QPainter::CompositionMode_Source);
    FPainter->fillRect(QRect(0, 0, FDevice->width(), FDevice->height()), ToQColor(Color));
    FPainter->restore();
}

void TD2DRenderTarget::fillPath(const QPainterPath& Path, const TD2DBrush* Brush) {
    if (!ready() || !Brush) return;
    const float opacity = Brush->PaintOpacity();
    const bool smooth = Brush->SmoothScaling();
    // The drawing methods count on a painter opacity of 1 between calls, so a changed opacity is
    // set back after the fill.
    if (opacity != 1.0f) FPainter->setOpacity(opacity);
    // Set on every fill, on or off, because an earlier fill or DrawBitmap may have left the hint
    // the other way.
    FPainter->setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    FPainter->fillPath(Path, Brush->ToQBrush());
    if (opacity != 1.0f) FPainter->setOpacity(1.0);
}

void TD2DRenderTarget::strokePath(const QPainterPath& Path, const TD2DBrush* Brush, float Width,
                                  const TD2DStrokeStyle* Style) {
    if (!ready() || !Brush) return;
    const float opacity = Brush->PaintOpacity();
    if (opacity != 1.0f) FPainter->setOpacity(opacity);
    // A pen wider than any device (a damaged symbol's pen of kilometres) covers all it can reach at
    // MostStrokePixels already; at its full width the raster engine spends minutes on one stroke.
    const double scale = std::sqrt(std::abs(FPainter->worldTransform().determinant()));
    // The root of the determinant is the mean scale of the transform. At scale 2 a width of
    // 1000000 becomes 65536 / 2 = 32768 DIP. A flattened transform has scale 0 and skips the
    // division.
    if (scale > 0 && double(Width) * scale > MostStrokePixels) Width = float(MostStrokePixels / scale);
    FPainter->strokePath(Path, TD2DStrokeStyle::MakePen(Brush->ToQBrush(), Width, Style));
    if (opacity != 1.0f) FPainter->setOpacity(1.0);
}

void TD2DRenderTarget::DrawLine(TD2DPoint2F P0, TD2DPoint2F P1, const TD2DBrush* Brush, float StrokeWidth,
                                const TD2DStrokeStyle* StrokeStyle) {
    QPainterPath path(ToQPointF(P0));
    path.lineTo(ToQPointF(P1));
    strokePath(path, Brush, StrokeWidth, StrokeStyle);
}

void TD2DRenderTarget::DrawRectangle(const TD2DRectF& Rect, const TD2DBrush* Brush, float StrokeWidth,
                                     const TD2DStrokeStyle* StrokeStyle) {
    // The temporary geometry lives until the end of this statement, so the bare pointer stays
    // valid throughout the call.
    DrawGeometry(D2DFactory().CreateRectangleGeometry(Rect).get(), Brush, StrokeWidth, StrokeStyle);
}

void TD2DRenderTarget::FillRectangle(const TD2DRectF& Rect, const TD2DBrush* Brush) {
    QPainterPath path;
    path.addRect(ToQRectF(Rect));
    fillPath(path, Brush);
}

void TD2DRenderTarget::DrawRoundedRectangle(const TD2DRoundedRect& Rect, const TD2DBrush* Brush,
                                            float StrokeWidth, const TD2DStrokeStyle* StrokeStyle) {
    DrawGeometry(D2DFactory().CreateRoundedRectangleGeometry(Rect).get(), Brush, StrokeWidth, StrokeStyle);
}

void TD2DRenderTarget::FillRoundedRectangle(const TD2DRoundedRect& Rect, const TD2DBrush* Brush) {
    FillGeometry(D2DFactory().CreateRoundedRectangleGeometry(Rect).get(), Brush);
}

void TD2DRenderTarget::DrawEllipse(const TD2DEllipse& Ellipse, const TD2DBrush* Brush, float StrokeWidth,
                                   const TD2DStrokeStyle* StrokeStyle) {
    DrawGeometry(D2DFactory().CreateEllipseGeometry(Ellipse).get(), Brush, StrokeWidth, StrokeStyle);
}

void TD2DRenderTarget::FillEllipse(const TD2DEllipse& Ellipse, const TD2DBrush* Brush) {
    FillGeometry(D2DFactory().CreateEllipseGeometry(Ellipse).get(), Brush);
}

void TD2DRenderTarget::DrawGeometry(const TD2DGeometry* Geometry, const TD2DBrush* Brush, float StrokeWidth,
                                    const TD2DStrokeStyle* StrokeStyle) {
    // Returns before ready(), so a null geometry is not recorded as an error even outside a
    // drawing.
    if (!Geometry) return;
    strokePath(Geometry->Shape().StrokePath(), Brush, StrokeWidth, StrokeStyle);
}

void TD2DRenderTarget::FillGeometry(const TD2DGeometry* Geometry, const TD2DBrush* Brush) {
    if (!Geometry) return;
    fillPath(Geometry->Shape().FillPath(), Brush);
}

void TD2DRenderTarget::DrawBitmap(const TD2DBitmap* Bitmap, const TD2DRectF* DestRect, float Opacity,
                                  TD2DInterpolationMode Mode) {
    if (!ready() || !Bitmap || Bitmap->Image().isNull()) return;
    TD2DSizeF size = Bitmap->GetSize();
    // The size comes from the bitmap in DIP, not from its pixels; drawImage scales the whole image
    // into the rectangle.
    QRectF dest = DestRect ? ToQRectF(*DestRect) : QRectF(0, 0, size.width, size.height);
    FPainter->setOpacity(Opacity);
    FPainter->setRenderHint(QPainter::SmoothPixmapTransform, Mode == TD2DInterpolationMode::Linear);
    FPainter->drawImage(dest, Bitmap->Image());
    FPainter->setOpacity(1.0);
}

void TD2DRenderTarget::PushAxisAlignedClip(const TD2DRectF& Rect, TD2DAntialiasMode Mode) {
    if (!ready()) return;
    const QTransform device = FTransform.ToQTransform() * QTransform::fromScale(FScaleX, FScaleY);
    // normalized() accepts swapped edges, and mapRect gives the bounding box: a 10 by 10 square
    // turned by 45 degrees clips to about 14.1 by 14.1.
    QRectF r = device.mapRect(ToQRectF(Rect).normalized());
    if (Mode == TD2DAntialiasMode::Aliased)
        r = QRectF(QPointF(std::round(r.left()), std::round(r.top())),
                   QPointF(std::round(r.right()), std::round(r.bottom())));
    if (!FClips.empty()) {
        r = r.intersected(FClips.back());
        // Rectangles that don't meet intersect to a null one at the origin. A zero-size one at the
        // outer clip's corner is pushed instead, so the matching pop still finds its entry and
        // clips nested in it stay empty.
        if (r.isEmpty()) r = QRectF(FClips.back().topLeft(), QSizeF(0, 0));
    }
    FClips.push_back(r);
    // setClipRect reads its rectangle through the current transform, so that is reset while device
    // pixels are passed. ReplaceClip is right because r already contains the outer clips.
    FPainter->resetTransform();
    FPainter->setClipRect(r, Qt::ReplaceClip);
    applyTransform();
}

void TD2DRenderTarget::PopAxisAlignedClip() {
    if (!ready()) return;
    if (FClips.empty()) {
        FError = true;
        return;
    }
    FClips.pop_back();
    if (FClips.empty()) {
        FPainter->setClipping(false);
        return;
    }
    FPainter->resetTransform();
    // The entry below is already the full intersection, so it can replace the clip without going
    // through the rest of the stack.
    FPainter->setClipRect(FClips.back(), Qt::ReplaceClip);
    applyTransform();
}

void TD2DRenderTarget::DrawTextLayout(TD2DPoint2F Origin, const TDWriteTextLayout& Layout,
                                      const TD2DBrush* Brush) {
    if (!ready() || !Brush) return;
    TTargetTextRenderer renderer(*this, Brush);
    Layout.Draw(renderer, Origin);
}

void TD2DRenderTarget::DrawText(const QString& Text, const TDWriteTextFormat& Format, const TD2DRectF& Rect,
                                const TD2DBrush* Brush) {
    // The box gets Rect's size and the format's alignment places the text in it. No clip is set,
    // so text too large for Rect runs past its edges.
    TDWriteTextLayout layout(Text, Format, Rect.right - Rect.left, Rect.bottom - Rect.top);
    DrawTextLayout(TD2DPoint2F{Rect.left, Rect.top}, layout, Brush);
}

void TD2DRenderTarget::DrawGlyphRun(TD2DPoint2F BaselineOrigin, const QGlyphRun& GlyphRun,
                                    const TD2DBrush* Brush) {
    if (!ready() || !Brush) return;
    const float opacity = Brush->PaintOpacity();
    if (opacity != 1.0f) FPainter->setOpacity(opacity);
    if (GlyphsTooLargeToCache(*FPainter, LetterHeight(GlyphRun.rawFont()))) {
        FillGlyphOutlines(*FPainter, ToQPointF(BaselineOrigin), GlyphRun, Brush->ToQBrush());
    } else {
        // Qt colours glyph runs with the pen, so the brush travels in a pen here, while the
        // outline branch takes it directly.
        FPainter->setPen(QPen(Brush->ToQBrush(), 0));
        FPainter->drawGlyphRun(ToQPointF(BaselineOrigin), GlyphRun);
    }
    if (opacity != 1.0f) FPainter->setOpacity(1.0);
}

// --- off-screen target ---

TD2DBitmapRenderTarget::TD2DBitmapRenderTarget(TD2DSizeF DesiredSize, TD2DSizeU PixelSize)
    : TD2DRenderTarget(
          nullptr, DesiredSize.width > 0 && PixelSize.width > 0 ? PixelSize.width / DesiredSize.width : 1.0f,
          DesiredSize.height > 0 && PixelSize.height > 0 ? PixelSize.height / DesiredSize.height : 1.0f),
      FImage(static_cast<int>(PixelSize.width), static_cast<int>(PixelSize.height),
             QImage::Format_ARGB32_Premultiplied),
      FDesiredSize(DesiredSize) {
    FImage.fill(Qt::transparent);
    // The base was given a null device because FImage is constructed after it. An image of zero
    // size is null and leaves the device null, so BeginDraw does nothing.
    if (!FImage.isNull()) FDevice = &FImage;
}

TD2DBitmapPtr TD2DBitmapRenderTarget::GetBitmap() const {
    // The deep copy keeps later drawing on this target from changing a bitmap already handed out.
    return std::make_shared<TD2DBitmap>(FImage.copy(), FDesiredSize);
}

} // namespace kv
