#pragma once
// Geometries of the screen drawing layer: rectangles, rounded rectangles, ellipses and path geometries
// built through a sink (figures of lines, cubic curves and elliptic arcs, filled or hollow, open or
// closed). They are drawn by render targets and hit-tested with tolerance (platform/geometry).

#include "platform/d2d/d2d_types.h"
#include "platform/d2d/stroke_style.h"
#include "platform/geometry/hit_geometry.h"

#include <memory>
#include <vector>

namespace kv {

enum class TD2DFigureBegin { Filled, Hollow };
enum class TD2DFigureEnd { Open, Closed };
enum class TD2DFillMode { Alternate, Winding };

class TD2DGeometry {
public:
    virtual ~TD2DGeometry() = default;

    /// True when Point lies in the filled area of the geometry transformed by WorldTransform, or
    /// within FlatteningTolerance of its outline (tolerance in the transformed space).
    bool FillContainsPoint(TD2DPoint2F Point, const TD2DMatrix3x2F& WorldTransform = {},
                           float FlatteningTolerance = GeoDefaultFlatteningTolerance) const;
    /// True when Point lies within half StrokeWidth plus FlatteningTolerance of the outline; the caps of
    /// StrokeStyle shape the open ends (flat without a style).
    bool StrokeContainsPoint(TD2DPoint2F Point, float StrokeWidth,
                             const TD2DStrokeStyle* StrokeStyle = nullptr,
                             const TD2DMatrix3x2F& WorldTransform = {},
                             float FlatteningTolerance = GeoDefaultFlatteningTolerance) const;
    /// Bounds under WorldTransform; an empty geometry gives a rectangle with left > right.
    TD2DRectF GetBounds(const TD2DMatrix3x2F& WorldTransform = {}) const;

    const TGeoShape& Shape() const { return FShape; }

protected:
    TGeoShape FShape;
};

using TD2DGeometryPtr = std::shared_ptr<TD2DGeometry>;

class TD2DRectangleGeometry : public TD2DGeometry {
public:
    explicit TD2DRectangleGeometry(const TD2DRectF& Rect);
    TD2DRectF GetRect() const { return FRect; }

private:
    TD2DRectF FRect;
};

class TD2DRoundedRectangleGeometry : public TD2DGeometry {
public:
    explicit TD2DRoundedRectangleGeometry(const TD2DRoundedRect& RoundedRect);
    TD2DRoundedRect GetRoundedRect() const { return FRoundedRect; }

private:
    TD2DRoundedRect FRoundedRect;
};

class TD2DEllipseGeometry : public TD2DGeometry {
public:
    explicit TD2DEllipseGeometry(const TD2DEllipse& Ellipse);
    TD2DEllipse GetEllipse() const { return FEllipse; }

private:
    TD2DEllipse FEllipse;
};

class TD2DPathGeometry;

/// Receives the figures of a path geometry; Close finishes the geometry (further calls are ignored).
class TD2DGeometrySink {
public:
    explicit TD2DGeometrySink(TD2DPathGeometry& Owner);
    void SetFillMode(TD2DFillMode Mode);
    void BeginFigure(TD2DPoint2F StartPoint, TD2DFigureBegin FigureBegin);
    void AddLine(TD2DPoint2F Point);
    void AddLines(const TD2DPoint2F* Points, size_t Count);
    void AddLines(const std::vector<TD2DPoint2F>& Points) { AddLines(Points.data(), Points.size()); }
    void AddBezier(const TD2DBezierSegment& Bezier);
    void AddQuadraticBezier(TD2DPoint2F Control, TD2DPoint2F End);
    void AddArc(const TD2DArcSegment& Arc);
    void EndFigure(TD2DFigureEnd FigureEnd);
    void Close();

private:
    TD2DPathGeometry* FOwner;
    std::shared_ptr<TD2DPathGeometry> FKeepAlive; ///< holds a shared geometry while the sink lives
};

class TD2DPathGeometry : public TD2DGeometry, public std::enable_shared_from_this<TD2DPathGeometry> {
public:
    /// The sink that fills this geometry; a geometry is opened once (a second Open gives a closed sink).
    std::unique_ptr<TD2DGeometrySink> Open();
    uint32_t GetFigureCount() const { return static_cast<uint32_t>(FShape.Figures().size()); }

private:
    friend class TD2DGeometrySink;
    bool FOpened = false;
    bool FClosed = false;
};

using TD2DPathGeometryPtr = std::shared_ptr<TD2DPathGeometry>;

/// The shared factory of geometries and stroke styles.
class TD2DFactory {
public:
    std::shared_ptr<TD2DRectangleGeometry> CreateRectangleGeometry(const TD2DRectF& Rect) const;
    std::shared_ptr<TD2DRoundedRectangleGeometry>
    CreateRoundedRectangleGeometry(const TD2DRoundedRect& R) const;
    std::shared_ptr<TD2DEllipseGeometry> CreateEllipseGeometry(const TD2DEllipse& Ellipse) const;
    TD2DPathGeometryPtr CreatePathGeometry() const;
    TD2DStrokeStylePtr CreateStrokeStyle(const TD2DStrokeStyleProperties& Properties,
                                         std::vector<float> Dashes = {}) const;
    /// The desktop resolution the views use (96 DIP per inch: one DIP per pixel).
    void GetDesktopDpi(float& DpiX, float& DpiY) const;
};

TD2DFactory& D2DFactory();

} // namespace kv
