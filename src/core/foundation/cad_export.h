#pragma once
// The entity writers of the CAD export: each adds one entity (or a fill and its outline) to the model
// space of the application's active document and gives it a true colour made from a GDI colour.
// Points are drawing coordinates (1/10 mm, y already negated by the caller). LineWeight arguments are
// pen widths in drawing units (the LineWidth setting); 0 leaves the drawing's default line weight.

#include "platform/cad/cad_application.h"
#include "platform/rtl/arith.h"
#include "platform/rtl/types.h"

#include <QString>
#include <vector>

namespace kv {

struct TTextBoxLayout;

class TStreamFont;
class TPageSetup;

/// The triple (X, Y, 0).
TCadPoint AcadPoint(double X, double Y);

/// A page coordinate (1/10 mm, a sum formed in 64 bits) saturated to the drawing range.
inline int32_t CadX(int64_t PageX) {
    return Clamp32(PageX);
}
/// A page y (downwards, a sum formed in 64 bits) as the drawing's y (upwards): saturated, then negated
/// (the negation of the lowest value saturated as well).
inline int32_t CadY(int64_t PageY) {
    return Clamp32(-int64_t{Clamp32(PageY)});
}

/// Radius sqrt(X² + Y²) and angle atan2(Y, X) in radians.
void CartesianToPolar(double X, double Y, double& Radius, double& Angle);

/// Gives the active drawing the limits of a sheet (TPageSetup::Sheet) for the life of the object,
/// unless it has limits already (a part drawn into a larger drawing keeps that drawing's sheet) or
/// there is no sheet; takes them back afterwards.
class TCadSheetLimits {
public:
    TCadSheetLimits(IAcadApplication& App, const TPageSetup* Sheet);
    ~TCadSheetLimits();
    TCadSheetLimits(const TCadSheetLimits&) = delete;
    TCadSheetLimits& operator=(const TCadSheetLimits&) = delete;

private:
    IAcadDocument& FDocument;
    bool FSet = false;
};

/// The colour object of a GDI colour (system colours resolved to their RGB).
std::unique_ptr<IAcadAcCmColor> AcadColor(IAcadApplication& App, TColor Color);

/// A text entity at Point with that height, black; its text style is StyleName unless that is empty.
IAcadText* AcadAddText(const TCadPoint& Point, const QString& Text, IAcadApplication& App, double Height,
                       const QString& StyleName);

/// The lines of a fitted text box (text_box.h) as text entities in StyleName, the box's top-left at
/// (Left, Top) in drawing units (y downwards, as on paper), each line at its place in the box, at the
/// layout's height / 1.8 (as AcadAddMText sets a font's height).
void AcadAddTextBox(const TTextBoxLayout& Layout, double Left, double Top, IAcadApplication& App,
                    const QString& StyleName);

/// A multi-line text of that width at Point, black, attached top-left; text style as AcadAddText;
/// height = the font's height / 1.8 when Font is given (it may be null), then Height when that is not -1.
IAcadMText* AcadAddMText(const TCadPoint& Point, double Width, const QString& Text, const TStreamFont* Font,
                         IAcadApplication& App, const QString& StyleName, double Height = -1);

/// The line P1-P2 in Color.
IAcadLine* AcadAddLine(const TCadPoint& P1, const TCadPoint& P2, TColor Color, IAcadApplication& App,
                       int32_t LineWeight = 0);

/// Unless Transparent or FillColor is exactly white: a solid over the rectangle in FillColor; then the
/// outline as a polyline of five points in LineColor.
void AcadAddRectangle(const TCadPoint& P1, const TCadPoint& P2, TColor LineColor, IAcadApplication& App,
                      bool Transparent, TColor FillColor, int32_t LineWeight = 0);

/// Unless Transparent: a "SOLID" hatch in FillColor (white included) bounded by the circle; then the
/// circle in LineColor.
void AcadAddCircle(const TCadPoint& Center, double Radius, TColor LineColor, IAcadApplication& App,
                   bool Transparent, TColor FillColor, int32_t LineWeight = 0);

/// The ellipse inscribed in the box P1-P2 (major axis along the longer side), filled like
/// AcadAddCircle; nothing when a side of the box is 0.
void AcadAddEllipse(const TCadPoint& P1, const TCadPoint& P2, TColor LineColor, IAcadApplication& App,
                    bool Transparent, TColor FillColor, int32_t LineWeight = 0);

/// With at least two points: a polyline through them in LineColor.
void AcadAddPolyline(const std::vector<TPoint>& Points, TColor LineColor, IAcadApplication& App,
                     int32_t LineWeight = 0);

/// With at least one point: the closed polyline (first point repeated at the end) in LineColor; unless
/// Transparent or FillColor is exactly white, first a "SOLID" hatch of it in FillColor.
void AcadAddPolygon(const std::vector<TPoint>& Points, TColor LineColor, IAcadApplication& App,
                    bool Transparent, TColor FillColor, int32_t LineWeight = 0);

/// The closed polygon as the outer loop of a hatch with the predefined pattern PatternName at Scale.
void AcadAddPatternHatch(const std::vector<TPoint>& Points, const QString& PatternName, double Scale,
                         IAcadApplication& App);

/// The elliptical arc inscribed in the box (X1, Y1)-(X2, Y2), counter-clockwise from the ray through
/// (X3, Y3) to the ray through (X4, Y4); nothing when a side of the box is 0.
void AcadAddEllipseArc(double X1, double Y1, double X2, double Y2, double X3, double Y3, double X4, double Y4,
                       TColor Color, IAcadApplication& App, int32_t LineWeight = 0);

/// A grid of grey lines with black major lines over Rect, and its black frame.
void AcadDrawGrid(IAcadApplication& App, const TRect& Rect, int32_t MinorX, int32_t MajorX, int32_t MinorY,
                  int32_t MajorY);

} // namespace kv
