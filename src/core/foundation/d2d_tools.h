#pragma once
// The toolbox of the screen drawing routines: drawing units (1/10 mm) to DIP, shapes as path geometries,
// arcs given the paper way, text at a point, in a rectangle, wrapped with overlined words, with index
// characters, label boxes and altitude markers, the dash patterns of the pen styles, and the shared
// brushes that mark hovered and selected items.

#include "core/settings/settings_variables.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/d2d/geometry.h"
#include "platform/d2d/render_target.h"
#include "platform/rtl/types.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace kv {

class TStreamFont;

using TD2Pointslist = std::vector<TD2DPoint2F>;

// --- program-wide values ---

// The fill colour and opacity of hovered items are the settings HoverColor and HoverOpacity;
// D2DCreateBrushes takes them over.
/// Colour of marked (selected) items and their frames.
constexpr TColor MarkColor = 0x00FF901E;

/// "durchgezogen", "gestrichtelt", "gepunktet", "Strich-Punkt", "Strich-Punkt-Punkt" (index = pen style).
const QStringList& LineStyleNames();

/// The six stroke styles (flat start and end caps, miter limit 10 unless said):
/// custom dashes 7 on 3 off, flat dash caps, miter joins;
const TD2DStrokeStylePtr& CustomDashStroke();
/// dash, round dash caps, miter joins;
const TD2DStrokeStylePtr& DashStroke();
/// dot, round dash caps, round joins;
const TD2DStrokeStylePtr& DotStroke();
/// dash-dot and dash-dot-dot, round dash caps, miter joins;
const TD2DStrokeStylePtr& DashDotStroke();
const TD2DStrokeStylePtr& DashDotDotStroke();
/// solid, bevel joins, miter limit 0 (outlines of circular segments).
const TD2DStrokeStylePtr& BevelStroke();

/// The shared brushes: made at first use, remade by D2DCreateBrushes. HoverColor at HoverOpacity,
/// MarkColor, black, $002222B2, $00C0C0C0.
const TD2DSolidColorBrushPtr& HoverBrush();
const TD2DSolidColorBrushPtr& MarkBrush();
const TD2DSolidColorBrushPtr& BlackBrush();
const TD2DSolidColorBrushPtr& RedBrush();
const TD2DSolidColorBrushPtr& SilverBrush();
/// (Re)makes the five shared brushes from the current HoverColor and HoverOpacity. Brushes of this
/// layer serve every render target, so Canvas may be null.
void D2DCreateBrushes(TDirect2DCanvas* Canvas);

// --- conversions and rectangles ---

inline float MM10ToDIP(float X) {
    return X * 96.0f / 254.0f;
}
TD2DRectF RectMM10ToDIP(const TRect& R);
TD2DPoint2F PointMM10ToDIP(TPoint P);
TD2DPoint2F PointFMM10ToDIP(TD2DPoint2F P);
/// Each coordinate rounded (halves to even).
TPoint D2DPointToPoint(TD2DPoint2F P);
inline TD2DPoint2F D2DRectTopLeft(const TD2DRectF& R) {
    return {R.left, R.top};
}
inline TD2DPoint2F D2DRectTopRight(const TD2DRectF& R) {
    return {R.right, R.top};
}
inline TD2DPoint2F D2DRectBottomLeft(const TD2DRectF& R) {
    return {R.left, R.bottom};
}
inline TD2DPoint2F D2DRectBottomRight(const TD2DRectF& R) {
    return {R.right, R.bottom};
}
inline float D2DRectWidth(const TD2DRectF& R) {
    return R.right - R.left;
}
inline float D2DRectHeight(const TD2DRectF& R) {
    return R.bottom - R.top;
}
inline void D2DRectSetTopLeft(TD2DRectF& R, const TD2DRectF& Source) {
    R.left = Source.left;
    R.top = Source.top;
}
inline void D2DRectSetBottomRight(TD2DRectF& R, TD2DPoint2F P) {
    R.right = P.x;
    R.bottom = P.y;
}

// --- shapes ---

/// "Use the canvas pen unchanged" as a width.
constexpr float D2DPenWidth = std::numeric_limits<float>::quiet_NaN();

/// Unless Transparent fills Rect with the canvas brush; with all four side flags one frame with the pen's
/// brush at width 1, otherwise only the flagged sides as lines of width 1.
void D2DRectangle(TDirect2DCanvas& Canvas, const TD2DRectF& Rect, bool Top, bool Right, bool Bottom,
                  bool Left, bool Transparent);
/// Open figure through Points, stroked with the canvas pen (Width NaN) or with the pen's brush and
/// stroke style at Width.
void D2DPolyline(TDirect2DCanvas& Canvas, const TD2Pointslist& Points, float Width = D2DPenWidth);
/// Open figure stroked with Brush at Width; the geometry is handed back for hit tests.
TD2DGeometryPtr D2DPolylineRT(TD2DRenderTarget& RT, const TD2Pointslist& Points, float Width,
                              const TD2DBrush* Brush, const TD2DStrokeStyle* StrokeStyle = nullptr);
/// Closed figure filled with the canvas brush unless its style is clear, stroked as D2DPolyline.
void D2DPolygon(TDirect2DCanvas& Canvas, const TD2Pointslist& Points, float Width = D2DPenWidth);
/// Closed figure, filled when FillBrush is given, stroked when StrokeBrush is given.
TD2DGeometryPtr D2DPolygonRT(TD2DRenderTarget& RT, const TD2Pointslist& Points, float Width,
                             const TD2DBrush* StrokeBrush, const TD2DBrush* FillBrush,
                             const TD2DStrokeStyle* StrokeStyle = nullptr);

/// An arc given the paper way: box (X1, Y1)-(X2, Y2), start ray through (X3, Y3), end ray through
/// (X4, Y4), counter-clockwise as seen on the page.
struct TD2DGDIArc {
    TD2DPoint2F Center;
    TD2DPoint2F StartPoint;
    TD2DPoint2F EndPoint;
    TD2DArcSegment Arc;
};
TD2DGDIArc GDIArcToD2D(float X1, float Y1, float X2, float Y2, float X3, float Y3, float X4, float Y4);
void D2DArcGDI(TDirect2DCanvas& Canvas, float Width, float X1, float Y1, float X2, float Y2, float X3,
               float Y3, float X4, float Y4);
void D2DArcGDIRT(TD2DRenderTarget& RT, const TD2DBrush* Brush, float Width, float X1, float Y1, float X2,
                 float Y2, float X3, float Y3, float X4, float Y4);
/// The arc closed by the chord from its end back to its start.
void D2DChord(TDirect2DCanvas& Canvas, float Width, float X1, float Y1, float X2, float Y2, float X3,
              float Y3, float X4, float Y4);
void D2DChordRT(TD2DRenderTarget& RT, const TD2DBrush* StrokeBrush, const TD2DBrush* FillBrush, float Width,
                float X1, float Y1, float X2, float Y2, float X3, float Y3, float X4, float Y4);
/// Centre, to the arc's start, along the arc, back to the centre.
void D2DPie(TDirect2DCanvas& Canvas, float Width, float X1, float Y1, float X2, float Y2, float X3, float Y3,
            float X4, float Y4);
void D2DPieRT(TD2DRenderTarget& RT, const TD2DBrush* StrokeBrush, const TD2DBrush* FillBrush, float Width,
              float X1, float Y1, float X2, float Y2, float X3, float Y3, float X4, float Y4);
/// Sector: from the point at StartAngle (degrees clockwise from north) clockwise along the smaller arc to
/// the point at EndAngle, then to Center, closed.
void D2DArc(TDirect2DCanvas& Canvas, TD2DPoint2F Center, const TD2DBrush* StrokeBrush, float Radius,
            float StartAngle, float EndAngle, float Width, const TD2DBrush* FillBrush);
/// Circular segment: clockwise small arc of Radius from StartPoint to EndPoint closed by the chord;
/// stroked with BevelStroke.
void D2DArcSegment(TDirect2DCanvas& Canvas, TD2DPoint2F StartPoint, TD2DPoint2F EndPoint, float Radius,
                   float Width, const TD2DBrush* StrokeBrush, const TD2DBrush* FillBrush);
/// Filled square of 6 x 6 around Point with Brush (MarkBrush when null); hands back the geometry.
TD2DGeometryPtr D2DMarkPoint(TDirect2DCanvas& Canvas, TD2DPoint2F Point, const TD2DBrush* Brush = nullptr);
/// Filled triangle (x, y), (x + 5, y - 5), (x + 5, y + 5), no outline.
TD2DGeometryPtr D2DTriangleMarker(TDirect2DCanvas& Canvas, TD2DPoint2F Point, const TD2DBrush* Brush);
/// Clear brush, pen colour MarkColor, Rect's frame with the canvas pen.
void D2DMarkFrame(const TD2DRectF& Rect, TDirect2DCanvas& Canvas);
/// Points of the circle from StartAngle to EndAngle (degrees) in 15-degree steps, ending at EndAngle.
void D2DAddArcPoints(TD2Pointslist& Points, TD2DPoint2F Center, float Radius, float StartAngle,
                     float EndAngle);
/// A seven-point arrow centred on Center, tip at +Length before rotation by Angle degrees.
void D2DArrowPolygon(std::array<TD2DPoint2F, 7>& Points, TD2DPoint2F Center, float Length, float Width,
                     float Angle);
/// The stroke style of a pen style: DashStroke, DotStroke, DashDotStroke, DashDotDotStroke; none (null)
/// for every other style.
TD2DStrokeStylePtr D2DStrokeStyle(TPenStyle Style);

// --- text ---

/// The canvas font from a stored font: name, the paper's height in DIP (FontHeight x 96 / 254, an em or a
/// cell height as on paper), style, colour. The screen shows the paper's layout, so its text has the
/// paper's size rather than the size the font's points would give on screen.
/// Nothing happens unless both are given.
void D2DSetFont(const TStreamFont* Font, TDirect2DCanvas* Canvas);
/// Format of the canvas font: family, weight 700 or 400, italic, normal stretch, em size, "en-us".
TDWriteTextFormatPtr D2DCreateTextFormat(const TDirect2DCanvas& Canvas);
/// Text at Point without wrapping. HAlign 0 leading, 1 trailing (ends at Point.x), 2 centred; VAlign 0
/// near, 1 far (bottom at Point.y), 2 centred. Underline and strike-out of the font apply. Returns the
/// drawn text's box; an empty text draws nothing and gives a zero box.
TD2DRectF D2DTextOut(TDirect2DCanvas& Canvas, TD2DPoint2F Point, const QString& Text, int HAlign, int VAlign);
/// Text wrapped inside Rect with the alignments, drawn at its top-left; returns the text's box.
TD2DRectF D2DTextRect(TDirect2DCanvas& Canvas, const TD2DRectF& Rect, const QString& Text, int HAlign,
                      int VAlign);
/// Wrapped text vertically centred in Rect, "#"-marked words overlined; returns by how much the text is
/// taller than Rect (then it starts at Rect's top), else 0. Nothing is clipped.
float D2DDrawWrappedText(TDirect2DCanvas& Canvas, const QString& Text, const TD2DRectF& Rect);
/// Hanging indent: the first line of Text wrapped to Width at Point; the rest, trimmed, wrapped from
/// Point.x + Indent to Point.x + Width below it.
void D2DIndentedText(TDirect2DCanvas& Canvas, TD2DPoint2F Point, const QString& Text, float Indent,
                     float Width);
/// Text with Count characters from position From (from 1) in a font of 1/1.8 the height, lowered by half
/// a line when Lowered (an index), else standing high (an exponent); returns the total width.
float D2DTextOutWithIndex(TDirect2DCanvas& Canvas, TD2DPoint2F Point, const QString& Text, int From,
                          int Count, bool Lowered);
/// Text in an oval or a box at Point (left middle), as on paper (DrawLetterBox).
void D2DLabelBox(TDirect2DCanvas& Canvas, TD2DPoint2F Point, const QString& Text, bool Ellipse);
/// White downward triangle with its tip at (X, Y), then "+12.50 m " and Text with its bottom at Y, or
/// TextLift above it over what stands above Y beside the marker.
void D2DAltitudeMarker(TDirect2DCanvas& Canvas, const QString& Text, double Altitude, float X, float Y,
                       float TextLift = 0);

/// Removes the "#" marks (one in the first position stays as a character) and returns the ranges of
/// the marked words in the cleaned text.
QString D2DStripOverlineMarks(const QString& Text, std::vector<TDWriteTextRange>& Marked);
/// The altitude as the marker shows it: sign, two decimals.
QString D2DAltitudeText(double Altitude);

} // namespace kv
