#pragma once
// Small drawing routines of the paper side (printing, PDF, metafiles): text fitted into a rectangle,
// selection handles and markers, letter boxes, rectangles with chosen sides, and a few value helpers.
// Coordinates are the canvas's logical units (1/10 mm on document canvases).

#include "core/foundation/kvd_types.h"
#include "platform/gdi/canvas.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace kv {

// --- text ---

/// Placement of a text in a rectangle, as the modes of DrawTextInRect: vertically centred, from the
/// top, from the top with each line centred.
enum TTextAlignment : uint8_t { taCenter, taNone, taHorzCenter };

/// Word-wrapped text in Rect without clipping. Mode 0: vertically centred; 1: from the top; 2: from
/// the top and centred horizontally. Returns the text's height.
int32_t DrawTextInRect(TCanvas& Canvas, const QString& Text, const TRect& Rect, int32_t Mode);

/// As DrawTextInRect, but a text wider than Rect is broken after its first line (at a blank, or at
/// its first line end) and the rest is indented by Indent. Returns the height of the whole text.
int32_t FitTextToWidth(TCanvas& Canvas, const QString& Text, const TRect& Rect, int32_t Indent, int32_t Mode);

// --- markers and shapes ---

/// Four filled circles of diameter 2 x GripSize in the corners inside Rect, in the menu-highlight
/// colour; afterwards the brush is clear and the pen black.
void DrawSelectionHandles(const TRect& Rect, TCanvas& Canvas);
/// A filled square of 20 units around the point; afterwards the brush is clear.
void DrawMarkSquare(TPoint Point, TCanvas& Canvas, TColor Color);
/// A filled triangle with its tip at the point, opening to the right; afterwards the brush is clear.
void DrawTriangleMarker(TPoint Point, TCanvas& Canvas, TColor Color);
/// A 50 x 50 box at (X, Y) with Text fitted into it (LetterShapeText); the canvas font is kept.
void DrawLetterBox(TCanvas& Canvas, int32_t X, int32_t Y, const QString& Text);
/// As DrawLetterBox with a 75 x 50 ellipse.
void DrawLetterEllipse(TCanvas& Canvas, int32_t X, int32_t Y, const QString& Text);
/// The closed polygon (X1, Y1), (X2, Y1), (X2, Y2), (X1, Y2): filled, outlined, both edges included.
void PolygonRect(TCanvas& Canvas, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
/// A rectangle of which only the flagged sides are drawn; filled with the brush unless Transparent.
void DrawRectSides(TCanvas& Canvas, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, bool Top, bool Right,
                   bool Bottom, bool Left, bool Transparent);

// --- values ---

/// True when all four entries are equal.
bool SamePatternStruc(const TPatternStruc& A, const TPatternStruc& B);
/// Step x Round(Value / Step) (halves to even).
double RoundToStep(double Value, double Step);
/// (A + B) / 2 truncated towards zero.
int32_t MidCoord(int32_t A, int32_t B);
/// Deletes every empty line.
void DeleteEmptyStrings(QStringList& List);
/// 8-bit text in the OEM code page (850) to a string.
QString OemToAnsiString(const QByteArray& Text);

} // namespace kv
