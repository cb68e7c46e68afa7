#pragma once
// The chart on the screen: a reduced twin of the paper drawing on a Direct2D canvas. Values are mapped
// as on paper (GetScreenPoint, logical units of 1/10 mm) and converted to DIP. It draws the plot, the
// top and left axes and depth series; positions are not rounded, lines are 0.5 DIP wide.

#include "core/chart/chart.h"
#include "platform/d2d/direct2d_canvas.h"

namespace kv {

class TTVChartD2 : public TTVChart {
public:
    /// Ticks and grid lines of the top and left axes, without labels.
    virtual void DrawD2Grid(TDirect2DCanvas& Canvas);
    /// Plot background, frame, top and left axes with labels and captions.
    virtual void DrawD2(TDirect2DCanvas& Canvas);
    /// A depth series (value along x from XCol, depth along y from YCol), clipped to the plot; ticks and
    /// grid lines are drawn again over it. The matrix is only read.
    virtual void DrawD2DataVert(TDirect2DCanvas& Canvas, const TMtx* MTX, int XCol, int YCol, int StartRow,
                                int EndRow, const TTVAxis* XAxis, const TTVAxis* YAxis, bool DrawPoints,
                                TDataLineStyle LineStyle, int LineWidth, TMarkerShape Shape, float MarkerSize,
                                TColor MarkerColor, TColor LineColor, bool Fill, TColor FillColor);
    /// One marker at a point in DIP: filled with the canvas brush, outlined in the pen's colour.
    virtual void DrawD2Marker(TDirect2DCanvas& Canvas, TD2DPoint2F Position, float MarkerSize,
                              TMarkerShape MarkerShape);

private:
    void drawHorzAxis(TDirect2DCanvas& Canvas, const TTVHorzAxis& Axis, float L, float W, bool Full);
    void drawVertAxis(TDirect2DCanvas& Canvas, const TTVVertAxis& Axis, float L, float W, bool Full);
};

/// The canvas font from a chart font: name, a size of Size points, bold, italic, underline, colour
/// (strike-out is not carried). Nothing unless both are given.
void SetD2ChartFont(const TChartFont* Font, TDirect2DCanvas* Canvas);

/// The cells of a string grid, as MtxToAdvGrid fills them (column, row).
class TStringGridCells {
public:
    virtual ~TStringGridCells() = default;
    virtual int RowCount() const = 0;
    virtual int ColCount() const = 0;
    virtual void SetCell(int Col, int Row, const QString& Text) = 0;
};

/// Copies RowCount x ColCount values of Src from (SrcRow, SrcCol) on into the cells from (DstRow,
/// DstCol) on, each formatted with Format (FormatFloat; an empty Format gives the general format).
/// With Headers row DstRow gets the source column numbers and column DstCol the source row numbers
/// and the values move one row down and one column right. The bounds are checked before any cell is
/// written; EMtxError names the one that fails.
void MtxToAdvGrid(const TMtx& Src, TStringGridCells& Dst, int DstRow, int DstCol, int SrcRow, int SrcCol,
                  int RowCount, int ColCount, const QString& Format, bool Headers);

} // namespace kv
