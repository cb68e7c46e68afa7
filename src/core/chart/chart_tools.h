#pragma once
// Helpers of the chart engine: decade rounding and nice numbers for automatic axis ranges, the step of
// an axis segment, aligned and rotated text, and the linear mapping between a rectangle of values and
// a rectangle of the canvas.

#include "platform/gdi/canvas.h"
#include "platform/rtl/types.h"

#include <QString>
#include <vector>

namespace kv {

class TCanvas;
class TStreamFont;
namespace streamft {
class TStreamFont;
}

/// The font a chart font sets its texts in, on paper and on the screen alike: its name and style at the
/// cell height Round(Size x 254 / 72) in 1/10 mm. Both draw and measure an axis's texts in it, so that
/// every label and caption stands at one place in one size on either.
TStreamFont ChartTextFont(const streamft::TStreamFont& Font);

/// X > 0: the power of ten at or below X; otherwise 0.00001. Always finite and positive (X itself where
/// no power of ten lies between).
double LowerDecade(double X);
/// X > 0: the power of ten at or above X; otherwise 1. Always finite (X itself above 1e308).
double UpperDecade(double X);
/// X rounded away from zero to the next number m x 10^e with m one of Steps (mantissas from 1 to 10,
/// ascending); 0 for X = 0 (and for an empty Steps list or a value that is not finite: X unchanged). A
/// finite X gives a finite result (X itself where the next nice number would overflow).
double NiceCeil(const std::vector<double>& Steps, double X);
/// (Max - Min) / Count; 0 for a Count below 1.
double AxisStep(int Count, double Max, double Min);
/// Align 0: Text starts at X; 1: ends at X; 2: centred on X; other values draw nothing. Y is the top of
/// the text. Placed through the text fitting in the canvas font: a text wider than MaxWidth (when not
/// negative) is set smaller, down to its least height, then cut with an ellipsis.
void TextOutAligned(TCanvas* ACanvas, const QString& Text, int X, uint8_t Align, int Y, int MaxWidth = -1);
/// The value pair (X, Y) in the rectangle: XMin on the left edge, YMin on the top edge; rounded to the
/// nearest integer, halves to even. A range of zero width (or a value that is not finite) maps to the
/// rectangle's left or top edge.
TPoint RealToScreen(const TRect& Rect, double XMin, double YMin, double XMax, double YMax, double X,
                    double Y);
/// The inverse of RealToScreen (unrounded); the result is whether P lies inside Rect (left and top
/// edges inside, right and bottom edges outside). An empty rectangle gives XMin, YMin.
bool ScreenToReal(const TRect& Rect, TPoint P, double XMin, double YMin, double XMax, double YMax, double& X,
                  double& Y);
/// Low + High - V.
int MirrorInRange(int Low, int High, int V);
/// Text rotated by Angle degrees counter-clockwise about its start (X, Y), in the font's name, style
/// and its height on the canvas (AFont, else the canvas font); nothing for an empty text. A text longer
/// than MaxWidth (when not negative) is set smaller, down to the least height of the text fitting.
void TextOutRotated(TCanvas* ACanvas, const TFont* AFont, int X, int Y, int Angle, const QString& Text,
                    int MaxWidth = -1);

} // namespace kv
