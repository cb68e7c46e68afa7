#pragma once
// Outlines made of figures (lines, cubic curves, elliptic arcs) and the hit tests on them: is a point
// inside the filled area, or on the stroked outline, under a transform and within a tolerance.
// Independent of any renderer: curves are flattened here, to the tolerance, in the transformed space.

#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QTransform>
#include <vector>

namespace kv {

/// How overlapping figures fill: even-odd crossing count, or a non-zero winding number.
enum class TGeoFillMode { Alternate, Winding };

/// The shape of a stroke's open ends.
enum class TGeoCap { Flat, Square, Round, Triangle };

/// One figure: a start point and its segments. Filled figures take part in the fill (an open one is
/// closed implicitly for that); closed figures have a segment back to the start in their outline.
struct TGeoFigure {
    QPainterPath Path; ///< one sub-path, no closing element (see Closed)
    bool Filled = true;
    bool Closed = false;
};

/// Default flattening tolerance of the hit tests (device-independent pixels).
constexpr double GeoDefaultFlatteningTolerance = 0.25;

class TGeoShape {
public:
    TGeoFillMode FillMode = TGeoFillMode::Alternate;

    /// Starts a figure at Start; an unfinished figure before it is ended open.
    void BeginFigure(QPointF Start, bool Filled = true);
    void LineTo(QPointF P);
    void CubicTo(QPointF C1, QPointF C2, QPointF End);
    void QuadTo(QPointF C, QPointF End);
    /// Elliptic arc from the current point to End; radii and rotation (degrees) of the ellipse, the
    /// direction on screen (y down) and which of the two candidate arcs. Radii too small to reach End
    /// are scaled up; a zero radius gives a straight line; End equal to the current point adds nothing.
    void ArcTo(QPointF End, double RadiusX, double RadiusY, double RotationDeg, bool Clockwise,
               bool LargeArc);
    void EndFigure(bool Closed);

    /// Whole closed figures.
    void AddRect(const QRectF& R);
    void AddRoundedRect(const QRectF& R, double RadiusX, double RadiusY);
    void AddEllipse(QPointF Center, double RadiusX, double RadiusY);

    const std::vector<TGeoFigure>& Figures() const { return FFigures; }
    bool IsEmpty() const { return FFigures.empty(); }

    /// The filled figures as one path with the fill rule (for painting).
    QPainterPath FillPath() const;
    /// Every figure's outline, closed figures closed (for stroking).
    QPainterPath StrokePath() const;

private:
    TGeoFigure& current();
    std::vector<TGeoFigure> FFigures;
    bool FOpen = false;
};

/// Each figure flattened under M into a polyline, curves to within Tolerance (device units);
/// closed figures end with their start point again.
std::vector<QPolygonF> FlattenFigure(const TGeoFigure& Figure, const QTransform& M, double Tolerance);

/// True when P (in the space after M) lies in the filled area of the shape transformed by M, or within
/// Tolerance of the outline of a filled figure (so a filled figure of zero area, such as one line,
/// is hit within Tolerance of it). Hollow figures are never hit.
bool FillContainsPoint(const TGeoShape& Shape, QPointF P, const QTransform& M,
                       double Tolerance = GeoDefaultFlatteningTolerance);

/// True when P lies within half the stroke width plus Tolerance of the outline of any figure
/// transformed by M. The width scales with M (by the square root of its determinant). Open ends take
/// the cap (a flat end stops at the end point); corners are taken round.
bool StrokeContainsPoint(const TGeoShape& Shape, QPointF P, double StrokeWidth, const QTransform& M,
                         double Tolerance = GeoDefaultFlatteningTolerance, TGeoCap StartCap = TGeoCap::Flat,
                         TGeoCap EndCap = TGeoCap::Flat);

/// Bounding box of the figures under M (curves flattened to 0.25); empty shape: a null rectangle.
QRectF GeoBounds(const TGeoShape& Shape, const QTransform& M);

} // namespace kv
