#pragma once
// The drawing of a well element as a list of simple shapes, laid out once in drawing units relative to
// the sketch's zero line and written to paper, to the screen and into a CAD drawing by one routine each.

#include "core/foundation/kvd_types.h"
#include "platform/d2d/d2d_types.h"
#include "platform/d2d/geometry.h"
#include "platform/rtl/types.h"

#include <QString>
#include <optional>
#include <vector>

namespace kv {

class TCanvas;
class TDirect2DCanvas;
class TD2DRenderTarget;
class IAcadApplication;

struct TWellShape {
    enum TKind : uint8_t {
        wsPolygon,  ///< closed figure: filled with Fill unless clNone, outlined with Line unless clNone
        wsPolyline, ///< open figure in Line
        wsText,     ///< Text, left-aligned and vertically centred at Pts[0]
        wsPattern   ///< the rectangle Pts[0]-Pts[1] filled with the library symbol SymbolID
    };
    TKind Kind = wsPolygon;
    std::vector<TPoint> Pts;
    TColor Fill = clNone;
    TColor Line = clBlack;
    int32_t PenWidth = 2;      ///< pen width on paper; the screen strokes at 1, CAD at the LineWidth setting
    bool ScreenOutline = true; ///< false: the screen fills the polygon without outline
    QString Text;
    int32_t SymbolID = 0;
};
using TWellShapes = std::vector<TWellShape>;

/// Shape builders.
TWellShape WellPolygon(std::vector<TPoint> Pts, TColor Fill, TColor Line, int32_t PenWidth = 2);
TWellShape WellPolyline(std::vector<TPoint> Pts, TColor Line = clBlack, int32_t PenWidth = 2);
TWellShape WellRect(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, TColor Fill, TColor Line,
                    int32_t PenWidth = 2);
/// The rectangle filled (unless Fill is clNone) with only the flagged sides drawn.
void AddWellRectSides(TWellShapes& Shapes, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, TColor Fill,
                      bool Top, bool Right, bool Bottom, bool Left);

/// On paper at OffSet (the zero line on the sheet).
void DrawWellShapes(const TWellShapes& Shapes, TPoint OffSet, TCanvas& Canvas);
/// On the screen in a frame whose origin lies at Origin (DIP) from the zero line.
void DrawWellShapes(const TWellShapes& Shapes, TD2DPoint2F Origin, TDirect2DCanvas& Canvas);
/// Into CAD at OffSet; y is negated.
void DrawWellShapesDWG(const TWellShapes& Shapes, TPoint OffSet, IAcadApplication& App, double FontHeight);

/// The part of the drawing units (relative to the zero line) that a canvas can show: loops that repeat
/// along an element (slots, hatches) lay out only there. Paper at OffSet; none when the canvas has no
/// bound.
std::optional<TRect> WellVisibleRect(const TCanvas& Canvas, TPoint OffSet);
/// The same on the screen, for shapes drawn by DrawWellShapes at Origin under the target's transform;
/// an empty rectangle where the transform or the origin gives no area.
std::optional<TRect> WellVisibleRect(const TD2DRenderTarget& RT, TD2DPoint2F Origin);

/// The pattern set of a well fill: the full-width symbol, the other three entries empty.
TPatternStruc WellFillPattern(int32_t SymbolID);

/// A geometry holding any outline (used for unions and intersections of hit shapes).
class TWellGeometry : public TD2DGeometry {
public:
    explicit TWellGeometry(TGeoShape Shape) { FShape = std::move(Shape); }
};
/// The union of a geometry's area and a rectangle.
TD2DGeometryPtr WellGeometryUnion(const TD2DGeometry& A, const TD2DRectF& R);
/// The intersection of a rectangle and a geometry's area; null when they do not meet.
TD2DGeometryPtr WellGeometryIntersection(const TD2DRectF& R, const TD2DGeometry& B);

} // namespace kv
