/*
 * Converts colour values to float components and on to Qt colours, and does the arithmetic of the
 * affine matrix. Scale and Rotation work their centre into the offsets _31 and _32, so that the
 * centre maps to itself. Invert depends on IsInvertible and writes the matrix back only after that
 * test has passed.
 */
#include "platform/d2d/d2d_types.h"

#include "platform/gdi/system_colors.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kv {

TD2DColorF D2DColor(TColor Color, float Alpha) {
    // Tested before the colour is resolved; the Alpha argument has no effect here.
    if (Color == clNone) return TD2DColorF{0, 0, 0, 0};
    Color = ColorToRGB(Color);
    return TD2DColorF{GetRValue(Color) / 255.0f, GetGValue(Color) / 255.0f, GetBValue(Color) / 255.0f, Alpha};
}

QColor ToQColor(const TD2DColorF& C, float Opacity) {
    auto clamp01 = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    return QColor::fromRgbF(clamp01(C.r), clamp01(C.g), clamp01(C.b), clamp01(C.a * Opacity));
}

TD2DMatrix3x2F TD2DMatrix3x2F::Scale(float SX, float SY, TD2DPoint2F Center) {
    // Scaling by 2 about x = 10 gives the offset 10 - 20 = -10, so 10 maps to 20 - 10 = 10.
    return {SX, 0, 0, SY, Center.x - SX * Center.x, Center.y - SY * Center.y};
}

TD2DMatrix3x2F TD2DMatrix3x2F::Rotation(float Angle, TD2DPoint2F Center) {
    const double a = Angle * std::numbers::pi / 180.0;
    const float c = static_cast<float>(std::cos(a)), s = static_cast<float>(std::sin(a));
    return {c, s, -s, c, Center.x - (Center.x * c - Center.y * s), Center.y - (Center.x * s + Center.y * c)};
}

bool TD2DMatrix3x2F::IsInvertible() const {
    const float d = Determinant();
    // A NaN determinant also compares unequal to 0, so isfinite is needed to reject it.
    return d != 0 && std::isfinite(d);
}

bool TD2DMatrix3x2F::IsIdentity() const {
    return *this == Identity();
}

bool TD2DMatrix3x2F::Invert() {
    if (!IsInvertible()) return false;
    const double d = static_cast<double>(_11) * _22 - static_cast<double>(_12) * _21;
    const double i11 = _22 / d, i12 = -_12 / d, i21 = -_21 / d, i22 = _11 / d;
    // The old offset is taken back through the inverted 2x2 part: scale 2 with offset 10 inverts
    // to scale 0.5 with offset -5, and 3 -> 16 -> 3.
    const double i31 = -(_31 * i11 + _32 * i21), i32 = -(_31 * i12 + _32 * i22);
    *this = {static_cast<float>(i11), static_cast<float>(i12), static_cast<float>(i21),
             static_cast<float>(i22), static_cast<float>(i31), static_cast<float>(i32)};
    return true;
}

TD2DMatrix3x2F TD2DMatrix3x2F::FromQTransform(const QTransform& T) {
    return {static_cast<float>(T.m11()), static_cast<float>(T.m12()), static_cast<float>(T.m21()),
            static_cast<float>(T.m22()), static_cast<float>(T.dx()),  static_cast<float>(T.dy())};
}

TD2DMatrix3x2F operator*(const TD2DMatrix3x2F& A, const TD2DMatrix3x2F& B) {
    return {A._11 * B._11 + A._12 * B._21,         A._11 * B._12 + A._12 * B._22,
            A._21 * B._11 + A._22 * B._21,         A._21 * B._12 + A._22 * B._22,
            A._31 * B._11 + A._32 * B._21 + B._31, A._31 * B._12 + A._32 * B._22 + B._32};
}

} // namespace kv
