/*
 * Turns solid colours and repeating bitmaps into Qt brushes for painting in DIP space. A solid
 * brush folds its opacity into the colour, while a bitmap brush leaves it to PaintOpacity. Bitmaps
 * are converted to premultiplied ARGB on construction.
 */
#include "platform/d2d/brush.h"

namespace kv {

TD2DBitmap::TD2DBitmap(QImage Image, TD2DSizeF DIPSize)
    : FImage(Image.convertToFormat(QImage::Format_ARGB32_Premultiplied)), FSize(DIPSize) {
    // One missing side replaces both: 50 by 0 on a 200 by 100 image becomes 200 by 100.
    if (FSize.width <= 0 || FSize.height <= 0)
        FSize = TD2DSizeF{static_cast<float>(FImage.width()), static_cast<float>(FImage.height())};
}

TD2DSizeU TD2DBitmap::GetPixelSize() const {
    return TD2DSizeU{static_cast<uint32_t>(FImage.width()), static_cast<uint32_t>(FImage.height())};
}

TD2DSolidColorBrush::TD2DSolidColorBrush(TD2DColorF Color, float Opacity) : FColor(Color) {
    SetOpacity(Opacity);
}

QBrush TD2DSolidColorBrush::ToQBrush() const {
    return QBrush(ToQColor(FColor, GetOpacity()));
}

TD2DBitmapBrush::TD2DBitmapBrush(TD2DBitmapPtr Bitmap, TD2DInterpolationMode Interpolation)
    : FBitmap(std::move(Bitmap)), FInterpolation(Interpolation) {}

QBrush TD2DBitmapBrush::ToQBrush() const {
    if (!FBitmap || FBitmap->Image().isNull()) return QBrush(Qt::NoBrush);
    QBrush brush(FBitmap->Image());
    const TD2DSizeF size = FBitmap->GetSize();
    // Image pixels are scaled to DIP first, then moved by the brush's transform: 200 pixels shown
    // as 50 DIP give a factor of 0.25.
    QTransform t = QTransform::fromScale(size.width / FBitmap->Image().width(),
                                         size.height / FBitmap->Image().height()) *
                   GetTransform().ToQTransform();
    brush.setTransform(t);
    return brush;
}

} // namespace kv
