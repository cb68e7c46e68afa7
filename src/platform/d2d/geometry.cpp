/*
 * Builds geometries as shapes of figures and answers hit tests and bounds from those shapes.
 * Rectangles, rounded rectangles and ellipses fill their shape in the constructor, while a path
 * geometry is filled through the sink that Open returns. The sink writes straight into the shape
 * of its owner, and the owner's FOpened and FClosed flags decide whether a call still has an
 * effect. The expected order is Open, then figures made of BeginFigure, segments and EndFigure,
 * then Close. The factory hands out shared pointers, which lets a sink keep its geometry alive.
 */
#include "platform/d2d/geometry.h"

#include <limits>

namespace kv {

namespace {

TGeoCap geoCap(TD2DCapStyle Cap) {
    switch (Cap) {
    case TD2DCapStyle::Flat:
        return TGeoCap::Flat;
    case TD2DCapStyle::Square:
        return TGeoCap::Square;
    case TD2DCapStyle::Round:
        return TGeoCap::Round;
    case TD2DCapStyle::Triangle:
        return TGeoCap::Triangle;
    }
    // Reached only by a value outside the enumeration, which is treated as flat.
    return TGeoCap::Flat;
}

} // namespace

bool TD2DGeometry::FillContainsPoint(TD2DPoint2F Point, const TD2DMatrix3x2F& WorldTransform,
                                     float FlatteningTolerance) const {
    // The kv:: prefix is needed because the member function of the same name hides the free one.
    return kv::FillContainsPoint(FShape, ToQPointF(Point), WorldTransform.ToQTransform(),
                                 FlatteningTolerance);
}

bool TD2DGeometry::StrokeContainsPoint(TD2DPoint2F Point, float StrokeWidth,
                                       const TD2DStrokeStyle* StrokeStyle,
                                       const TD2DMatrix3x2F& WorldTransform,
                                       float FlatteningTolerance) const {
    // Only the start and end caps are handed on. The dash style plays no part in the test, so a
    // point in the gap between two dashes still counts as on the stroke.
    TGeoCap start = StrokeStyle ? geoCap(StrokeStyle->StartCap()) : TGeoCap::Flat;
    TGeoCap end = StrokeStyle ? geoCap(StrokeStyle->EndCap()) : TGeoCap::Flat;
    return kv::StrokeContainsPoint(FShape, ToQPointF(Point), StrokeWidth, WorldTransform.ToQTransform(),
                                   FlatteningTolerance, start, end);
}

TD2DRectF TD2DGeometry::GetBounds(const TD2DMatrix3x2F& WorldTransform) const {
    if (FShape.IsEmpty()) {
        constexpr float inf = std::numeric_limits<float>::infinity();
        // These inverted bounds are neutral when rectangles are united by minimum and maximum:
        // min(inf, 5) is 5 and max(-inf, 5) is 5.
        return TD2DRectF{inf, inf, -inf, -inf};
    }
    QRectF r = GeoBounds(FShape, WorldTransform.ToQTransform());
    return TD2DRectF{static_cast<float>(r.left()), static_cast<float>(r.top()), static_cast<float>(r.right()),
                     static_cast<float>(r.bottom())};
}

TD2DRectangleGeometry::TD2DRectangleGeometry(const TD2DRectF& Rect) : FRect(Rect) {
    FShape.BeginFigure(QPointF(Rect.left, Rect.top));
    FShape.LineTo(QPointF(Rect.right, Rect.top));
    FShape.LineTo(QPointF(Rect.right, Rect.bottom));
    FShape.LineTo(QPointF(Rect.left, Rect.bottom));
    // Closing the figure supplies the left side, so the outline has no open ends for caps.
    FShape.EndFigure(true);
}

TD2DRoundedRectangleGeometry::TD2DRoundedRectangleGeometry(const TD2DRoundedRect& RoundedRect)
    : FRoundedRect(RoundedRect) {
    FShape.AddRoundedRect(ToQRectF(RoundedRect.rect), RoundedRect.radiusX, RoundedRect.radiusY);
}

TD2DEllipseGeometry::TD2DEllipseGeometry(const TD2DEllipse& Ellipse) : FEllipse(Ellipse) {
    FShape.AddEllipse(ToQPointF(Ellipse.point), Ellipse.radiusX, Ellipse.radiusY);
}

// --- path geometry and sink ---

std::unique_ptr<TD2DGeometrySink> TD2DPathGeometry::Open() {
    auto sink = std::make_unique<TD2DGeometrySink>(*this);
    // FClosed belongs to the geometry and not to one sink, so a second Open also stops the first
    // sink from adding more. The figures added until then stay.
    if (FOpened) FClosed = true;
    FOpened = true;
    return sink;
}

// lock() gives null when no shared_ptr owns the geometry, for example one on the stack. The sink
// then holds a bare pointer, and the caller must keep the geometry alive for as long as the sink
// is used.
TD2DGeometrySink::TD2DGeometrySink(TD2DPathGeometry& Owner)
    : FOwner(&Owner), FKeepAlive(Owner.weak_from_this().lock()) {}

// Starts each sink method: it returns from that method once the geometry is closed, and otherwise
// declares shape as the owner's shape. It expands to two statements and a bare return, so it
// belongs at the top level of a function returning void.
#define KV_SINK_SHAPE                                                                                        \
    if (FOwner->FClosed) return;                                                                             \
    TGeoShape& shape = FOwner->FShape

void TD2DGeometrySink::SetFillMode(TD2DFillMode Mode) {
    KV_SINK_SHAPE;
    // The mode applies to the whole shape, not to a single figure. With two nested figures running
    // the same way, Alternate leaves the inner one as a hole and Winding fills it.
    shape.FillMode = Mode == TD2DFillMode::Winding ? TGeoFillMode::Winding : TGeoFillMode::Alternate;
}

void TD2DGeometrySink::BeginFigure(TD2DPoint2F StartPoint, TD2DFigureBegin FigureBegin) {
    KV_SINK_SHAPE;
    shape.BeginFigure(ToQPointF(StartPoint), FigureBegin == TD2DFigureBegin::Filled);
}

void TD2DGeometrySink::AddLine(TD2DPoint2F Point) {
    KV_SINK_SHAPE;
    shape.LineTo(ToQPointF(Point));
}

void TD2DGeometrySink::AddLines(const TD2DPoint2F* Points, size_t Count) {
    KV_SINK_SHAPE;
    // With a Count of 0 Points is not read, which Polyline and Polygon need for a single point.
    for (size_t i = 0; i < Count; ++i)
        shape.LineTo(ToQPointF(Points[i]));
}

void TD2DGeometrySink::AddBezier(const TD2DBezierSegment& Bezier) {
    KV_SINK_SHAPE;
    shape.CubicTo(ToQPointF(Bezier.point1), ToQPointF(Bezier.point2), ToQPointF(Bezier.point3));
}

void TD2DGeometrySink::AddQuadraticBezier(TD2DPoint2F Control, TD2DPoint2F End) {
    KV_SINK_SHAPE;
    shape.QuadTo(ToQPointF(Control), ToQPointF(End));
}

void TD2DGeometrySink::AddArc(const TD2DArcSegment& Arc) {
    KV_SINK_SHAPE;
    // An end point and two radii generally allow four arcs; the two flags, for direction and for
    // the larger sweep, pick one of them.
    shape.ArcTo(ToQPointF(Arc.point), Arc.size.width, Arc.size.height, Arc.rotationAngle,
                Arc.sweepDirection == TD2DSweepDirection::Clockwise, Arc.arcSize == TD2DArcSize::Large);
}

void TD2DGeometrySink::EndFigure(TD2DFigureEnd FigureEnd) {
    KV_SINK_SHAPE;
    shape.EndFigure(FigureEnd == TD2DFigureEnd::Closed);
}

void TD2DGeometrySink::Close() {
    KV_SINK_SHAPE;
    // A figure that the caller left unfinished is ended open, without a closing edge. This has to
    // come before FClosed is set, after which the sink's methods do nothing.
    shape.EndFigure(false);
    FOwner->FClosed = true;
}

#undef KV_SINK_SHAPE

// --- factory ---

std::shared_ptr<TD2DRectangleGeometry> TD2DFactory::CreateRectangleGeometry(const TD2DRectF& Rect) const {
    return std::make_shared<TD2DRectangleGeometry>(Rect);
}

std::shared_ptr<TD2DRoundedRectangleGeometry>
TD2DFactory::CreateRoundedRectangleGeometry(const TD2DRoundedRect& R) const {
    return std::make_shared<TD2DRoundedRectangleGeometry>(R);
}

std::shared_ptr<TD2DEllipseGeometry> TD2DFactory::CreateEllipseGeometry(const TD2DEllipse& Ellipse) const {
    return std::make_shared<TD2DEllipseGeometry>(Ellipse);
}

TD2DPathGeometryPtr TD2DFactory::CreatePathGeometry() const {
    return std::make_shared<TD2DPathGeometry>();
}

TD2DStrokeStylePtr TD2DFactory::CreateStrokeStyle(const TD2DStrokeStyleProperties& Properties,
                                                  std::vector<float> Dashes) const {
    return std::make_shared<TD2DStrokeStyle>(Properties, std::move(Dashes));
}

void TD2DFactory::GetDesktopDpi(float& DpiX, float& DpiY) const {
    DpiX = DpiY = 96.0f;
}

TD2DFactory& D2DFactory() {
    // Created at the first call and shared from then on. The language makes this initialisation
    // thread-safe, and the factory has no data members that calls could change.
    static TD2DFactory factory;
    return factory;
}

} // namespace kv
