#pragma once
// Free drawing routines of the borehole log on the paper canvas, in drawing units (1/10 mm): a raster
// grid with its frame, a labelled depth ruler and the altitude marker above a column's collar.
//
//   DrawRaster(C, R, 10, 100, 50, 100);          // grey lines every 1 mm, black every 10 mm
//   DrawDepthRuler(C, R, 10, 0.0, 1.0, true, 50, 100, true, msl, benchmark, top, "<DEPTH>");
//   DrawAltitudeMark(C, x, y, 102.5, "NN");    // "+102.50 m NN"
//
// Steps of 0 or less draw nothing for that step (they would never advance).

#include "platform/gdi/canvas.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace kv {

/// Colour of the minor raster lines.
constexpr TColor RasterGrey = 0x808080;

/// One line of a raster grid; Major lines are black and 2 wide, the others grey and thin.
struct TRasterLine {
    TPoint From, To;
    bool Major = false;
};

/// The grid lines DrawRaster draws inside Rect (without the frame), vertical ones first; shared by the
/// paper and the CAD output.
std::vector<TRasterLine> RasterLines(const TRect& Rect, int32_t XStep, int32_t XMajor, int32_t YStep,
                                     int32_t YMajor);

/// A box the strokes of a drawing leave out (a text's), in the units of the canvas that draws.
struct TClearBox {
    double Left = 0, Top = 0, Right = 0, Bottom = 0;
};

/// A straight line from (X1, Y1) to (X2, Y2) in the units of the canvas that draws.
struct TLineSegment {
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};

/// The pieces of a line outside every box, in order along the line: a line that runs through a box's
/// inside breaks there, one that only touches its edge or corner does not. A line of no length is kept
/// whole.
std::vector<TLineSegment> SegmentsOutside(const TLineSegment& Line, const std::vector<TClearBox>& Boxes);

/// The edges of Rect, clockwise from its top-left corner.
std::vector<TLineSegment> FrameEdges(const TRect& Rect);
/// Whether a box of Boxes breaks any of Lines (see SegmentsOutside).
bool AnyBroken(const std::vector<TLineSegment>& Lines, const std::vector<TClearBox>& Boxes);

/// The altitude picture of the marker: a plus sign before positive values and zero, two decimals.
const QString& AltitudeFormat();

/// Grid lines inside Rect, then its frame (black, width 2, not filled; the brush is solid afterwards).
/// Vertical lines every XStep (XMajor when XStep is less than 1) from Rect.Left on, strictly inside;
/// a line whose distance from the edge is a multiple of XMajor (> 0) is black and 2 wide, the others
/// grey and thin. Horizontal lines the same way with YStep and YMajor from Rect.Top. The lines and the
/// frame break behind the boxes of KeepClear (see SegmentsOutside).
void DrawRaster(TCanvas& Canvas, const TRect& Rect, int32_t XStep, int32_t XMajor, int32_t YStep,
                int32_t YMajor, const std::vector<TClearBox>& KeepClear = {});

/// Ticks of TickLength every LabelStep down one vertical edge of Rect (the left one when LabelsLeft,
/// else the right one), from Rect.Top while not below Rect.Bottom, each labelled with Template filled
/// by ReplaceDepthPlaceholders(Template, V, SeaLevel - TopDepth, Benchmark - TopDepth), V running
/// from StartValue by Increment (the first label left out with SkipFirstLabel). Labels end 5 units
/// beyond the tick on the outside, vertically centred. MinorStep adds no ticks of its own. A
/// LabelStep of 0 or less draws nothing.
void DrawDepthRuler(TCanvas& Canvas, const TRect& Rect, int32_t TickLength, double StartValue,
                    double Increment, bool LabelsLeft, int32_t MinorStep, int32_t LabelStep,
                    bool SkipFirstLabel, double SeaLevel, double Benchmark, double TopDepth,
                    const QString& Template);

/// The text beside the collar marker: the altitude in the altitude format, " m " and Caption.
QString AltitudeMarkText(double Altitude, const QString& Caption);
/// The collar marker: a white downward triangle with its tip at (X, Y), then its text beside it, risen by
/// TextLift over what stands above Y beside the marker.
void DrawAltitudeMark(TCanvas& Canvas, int32_t X, int32_t Y, double Altitude, const QString& Caption,
                      int32_t TextLift = 0);

} // namespace kv
