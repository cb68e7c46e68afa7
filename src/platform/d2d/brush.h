#pragma once
// Brushes of the screen drawing layer: solid colours with opacity, and bitmaps that repeat in x and y.
// Brushes are shared (reference-counted) and usable on every render target.

#include "platform/d2d/d2d_types.h"

#include <QBrush>
#include <QImage>
#include <memory>

namespace kv {

/// A bitmap with its size in DIP (a bitmap drawn at four pixels per DIP is a quarter as large in DIP).
class TD2DBitmap {
public:
    /// Image in premultiplied ARGB; DIPSize zero: one pixel per DIP.
    explicit TD2DBitmap(QImage Image, TD2DSizeF DIPSize = {});
    const QImage& Image() const { return FImage; }
    TD2DSizeF GetSize() const { return FSize; }
    TD2DSizeU GetPixelSize() const;

private:
    QImage FImage;
    TD2DSizeF FSize;
};

using TD2DBitmapPtr = std::shared_ptr<TD2DBitmap>;

class TD2DBrush {
public:
    virtual ~TD2DBrush() = default;
    float GetOpacity() const { return FOpacity; }
    void SetOpacity(float Value) { FOpacity = Value; }
    const TD2DMatrix3x2F& GetTransform() const { return FTransform; }
    void SetTransform(const TD2DMatrix3x2F& Value) { FTransform = Value; }

    /// The Qt brush in DIP space. Opacity of a solid brush is in its colour; that of other brushes
    /// is applied through PaintOpacity().
    virtual QBrush ToQBrush() const = 0;
    virtual float PaintOpacity() const { return 1.0f; }
    virtual bool SmoothScaling() const { return true; }

private:
    float FOpacity = 1.0f;
    TD2DMatrix3x2F FTransform;
};

class TD2DSolidColorBrush : public TD2DBrush {
public:
    explicit TD2DSolidColorBrush(TD2DColorF Color = {}, float Opacity = 1.0f);
    TD2DColorF GetColor() const { return FColor; }
    void SetColor(TD2DColorF Value) { FColor = Value; }
    QBrush ToQBrush() const override;

private:
    TD2DColorF FColor;
};

enum class TD2DInterpolationMode { NearestNeighbor, Linear };

/// Fills with the bitmap repeated in x and y, anchored at the origin of the space it is used in
/// (moved by the brush's transform).
class TD2DBitmapBrush : public TD2DBrush {
public:
    explicit TD2DBitmapBrush(TD2DBitmapPtr Bitmap,
                             TD2DInterpolationMode Interpolation = TD2DInterpolationMode::NearestNeighbor);
    const TD2DBitmapPtr& GetBitmap() const { return FBitmap; }
    void SetBitmap(TD2DBitmapPtr Value) { FBitmap = std::move(Value); }
    TD2DInterpolationMode GetInterpolationMode() const { return FInterpolation; }
    void SetInterpolationMode(TD2DInterpolationMode Value) { FInterpolation = Value; }
    QBrush ToQBrush() const override;
    float PaintOpacity() const override { return GetOpacity(); }
    bool SmoothScaling() const override { return FInterpolation == TD2DInterpolationMode::Linear; }

private:
    TD2DBitmapPtr FBitmap;
    TD2DInterpolationMode FInterpolation;
};

using TD2DBrushPtr = std::shared_ptr<TD2DBrush>;
using TD2DSolidColorBrushPtr = std::shared_ptr<TD2DSolidColorBrush>;
using TD2DBitmapBrushPtr = std::shared_ptr<TD2DBitmapBrush>;

} // namespace kv
