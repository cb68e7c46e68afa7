#pragma once
// Value types of the screen drawing layer: points, sizes, rectangles and colours in float, and the
// 3x2 affine matrix. Coordinates are device-independent pixels (DIP, 96 per inch).

#include "platform/rtl/types.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QTransform>
#include <cstdint>

namespace kv {

struct TD2DPoint2F {
    float x = 0;
    float y = 0;
    friend bool operator==(const TD2DPoint2F&, const TD2DPoint2F&) = default;
};

struct TD2DSizeF {
    float width = 0;
    float height = 0;
    friend bool operator==(const TD2DSizeF&, const TD2DSizeF&) = default;
};

struct TD2DSizeU {
    uint32_t width = 0;
    uint32_t height = 0;
    friend bool operator==(const TD2DSizeU&, const TD2DSizeU&) = default;
};

struct TD2DRectF {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    friend bool operator==(const TD2DRectF&, const TD2DRectF&) = default;
};

struct TD2DRoundedRect {
    TD2DRectF rect;
    float radiusX = 0;
    float radiusY = 0;
};

struct TD2DEllipse {
    TD2DPoint2F point; ///< centre
    float radiusX = 0;
    float radiusY = 0;
};

/// Colour with components from 0 to 1.
struct TD2DColorF {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 1;
    friend bool operator==(const TD2DColorF&, const TD2DColorF&) = default;
};

inline TD2DPoint2F D2DPoint(float X, float Y) {
    return TD2DPoint2F{X, Y};
}
inline TD2DRectF D2DRect(float L, float T, float R, float B) {
    return TD2DRectF{L, T, R, B};
}
inline TD2DSizeF D2DSize(float W, float H) {
    return TD2DSizeF{W, H};
}

/// A colour value ($00BBGGRR; system colours resolved) as a float colour with the given alpha; clNone is
/// fully transparent.
TD2DColorF D2DColor(TColor Color, float Alpha = 1.0f);

inline QPointF ToQPointF(TD2DPoint2F P) {
    return QPointF(P.x, P.y);
}
inline QRectF ToQRectF(const TD2DRectF& R) {
    return QRectF(QPointF(R.left, R.top), QPointF(R.right, R.bottom));
}
QColor ToQColor(const TD2DColorF& C, float Opacity = 1.0f);

enum class TD2DSweepDirection { CounterClockwise, Clockwise };
enum class TD2DArcSize { Small, Large };

/// An elliptic arc from the current point to point.
struct TD2DArcSegment {
    TD2DPoint2F point;
    TD2DSizeF size;          ///< radii
    float rotationAngle = 0; ///< degrees
    TD2DSweepDirection sweepDirection = TD2DSweepDirection::Clockwise;
    TD2DArcSize arcSize = TD2DArcSize::Small;
};

struct TD2DBezierSegment {
    TD2DPoint2F point1;
    TD2DPoint2F point2;
    TD2DPoint2F point3;
};

/// Affine transform as a 3x2 matrix acting on row vectors: (x, y) -> (x*_11 + y*_21 + _31,
/// x*_12 + y*_22 + _32). A * B applies A first, then B.
struct TD2DMatrix3x2F {
    float _11 = 1, _12 = 0;
    float _21 = 0, _22 = 1;
    float _31 = 0, _32 = 0;

    static TD2DMatrix3x2F Identity() { return {}; }
    static TD2DMatrix3x2F Translation(float X, float Y) { return {1, 0, 0, 1, X, Y}; }
    static TD2DMatrix3x2F Translation(TD2DSizeF S) { return Translation(S.width, S.height); }
    /// Scaling about Center.
    static TD2DMatrix3x2F Scale(float SX, float SY, TD2DPoint2F Center = {});
    /// Rotation by Angle degrees about Center; positive angles turn clockwise on screen (y down).
    static TD2DMatrix3x2F Rotation(float Angle, TD2DPoint2F Center = {});

    float Determinant() const { return _11 * _22 - _12 * _21; }
    bool IsInvertible() const;
    bool IsIdentity() const;
    /// Inverts in place; false (and unchanged) when the matrix is singular.
    bool Invert();
    TD2DPoint2F TransformPoint(TD2DPoint2F P) const {
        return {P.x * _11 + P.y * _21 + _31, P.x * _12 + P.y * _22 + _32};
    }

    QTransform ToQTransform() const { return QTransform(_11, _12, _21, _22, _31, _32); }
    static TD2DMatrix3x2F FromQTransform(const QTransform& T);

    friend TD2DMatrix3x2F operator*(const TD2DMatrix3x2F& A, const TD2DMatrix3x2F& B);
    friend bool operator==(const TD2DMatrix3x2F&, const TD2DMatrix3x2F&) = default;
};

} // namespace kv
