#pragma once
// The chart of the chart engine: a page of ChartWidth x ChartHeight (1/10 mm) with margins around the
// plot, four axes (top and bottom horizontal, left vertical, and on the right the Q axis of the lower
// sub-diagram), a legend, a fit line and a vertical marker line. It holds no data: owners hand it a
// matrix or a list of points with their styles when they draw.
//
// Chart block (WriteToStream; no length, no end marker):
//   tag -2 (int32), ChartWidth 4, ChartWidthAuto 1, ChartHeight 4, ChartHeightAuto 1, MarginLeft 4,
//   MarginTop 4, MarginRight 4, MarginBottom 4, ChartColor 4, LegendVisible 1, LegendCols 4,
//   LegendRows 4, LegendPosition 1, LegendFont (chart font record), TopAxis, LeftAxis, BottomAxis,
//   QAxis (axis records), QDiagram 1, SplitRatio 8.
// A block whose first int32 is -1 or more has no tag: that value is ChartWidth and the block ends after
// the bottom axis. LoadLegacy reads the blocks of older files (old font and axis records).
//
// Drawing: the paper routines (chart_paper.cpp) draw on a canvas mapped by SetupScreenMapping or
// SetupPrintMapping, in logical units of 1/10 mm; the screen twin is TTVChartD2 (chart_d2.h).

#include "core/chart/axis.h"
#include "core/chart/chart_font.h"
#include "core/chart/chart_line.h"
#include "core/chart/matrix.h"
#include "platform/gdi/canvas.h"
#include "platform/rtl/stream.h"

#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace kv {

enum TMarkerShape : uint8_t {
    msCircle,
    msRectangle,
    msTriangle,
    msInvertTriangle,
    msCross,
    msDiagCross,
    msStar,
    msLineOnly
};

enum TDataLineStyle : uint8_t { dlNone, dlLine, dlSpline, dlHistogram };

enum TChartState : uint8_t { csStandard, csZooming, csPanning };

enum TMouseButton : uint8_t { mbLeft, mbRight, mbMiddle };

/// The screen cursors the mouse handling asks for: the control's own (default) cursor, the drag
/// cursor and the rotate cursor.
enum TChartCursor : int8_t { ccDefault = 0, ccRotate = 1, ccDrag = -12 };

/// Where the legend stands (stored as one byte).
enum TAnchorKind : uint8_t { akLeft, akTop, akRight, akBottom };

constexpr TColor clMoneyGreen = 0xC0DCC0;

struct TTimeRange {
    double Starttime = 0;
    double Endtime = 0;
};

/// The marker of one series in the legend.
class TPointerStyle {
public:
    TPointerStyle() = default;
    TPointerStyle(TColor AColor, int ASize, TMarkerShape AStyle)
        : Size(ASize), Color(AColor), Style(AStyle) {}
    virtual ~TPointerStyle() = default;
    virtual void Assign(const TPointerStyle* Source) {
        if (!Source) return;
        Size = Source->Size;
        Color = Source->Color;
        Style = Source->Style;
    }
    int32_t Size = 0; ///< half size of the marker
    TColor Color = clBlack;
    TMarkerShape Style = msCircle;
};

/// An entry of the legend: its text and its marker.
struct TLegendItem {
    QString Text;
    TPointerStyle Pointer;
};

/// What the drawing routines lay out for a depth series (value along x, depth along y), shared by the
/// paper and the screen drawing. Coordinates are logical units.
struct TVertSeriesLayout {
    std::vector<TPoint> Points;  ///< the points of the rows a mapping can show, in row order
    std::vector<TDblPoint> Path; ///< the line to stroke (line, spline curve, single histogram bar)
    std::vector<TDblPoint> Area; ///< the area towards the left edge, or the histogram's bars
    bool AreaFilled = false;     ///< the area is filled (else only outlined)
};

class TTVChart {
public:
    TTVChart();
    virtual ~TTVChart();
    TTVChart(const TTVChart&) = delete;
    TTVChart& operator=(const TTVChart&) = delete;

    // --- model ---
    virtual void SetSplitRatio(double Value);
    /// SplitRatio while QDiagram is set, else 1.
    virtual double GetSplitRatio() const;
    /// SetupScreenMapping on the canvas, Draw, then AfterDrawChart.
    virtual void PaintBoxPaint(TCanvas* Canvas);
    /// With a canvas: the point (ControlWidth - 9, ControlHeight - 9) in pixels, converted to logical
    /// units under the screen mapping, becomes ChartWidth and/or ChartHeight as their Auto flags say.
    virtual void AutoSize(TCanvas* PaintBoxCanvas, int ControlWidth, int ControlHeight);
    virtual void WriteToStream(TStream& S) const;
    virtual void LoadFromStream(TStream& S);
    virtual void LoadLegacy(TStream& S);

    // --- mappings ---
    /// Anisotropic: window extent (ChartWidth, ChartHeight), viewport at the device's true size x Zoom
    /// percent, window origin from the scroll positions; PaintBoxWidth and PaintBoxHeight take the
    /// viewport size.
    virtual void SetupScreenMapping(TCanvas* Canvas);
    /// Anisotropic: the page at its true size on the device, no zoom, origin (0, 0).
    virtual void SetupPrintMapping(TCanvas* Canvas);
    /// The lower diagram for the Q axis; else the plot (the upper diagram while the Q axis is visible).
    virtual void GetPlotRect(const TTVAxis* YAxis, TPoint& TopLeft, TPoint& BottomRight) const;
    /// The whole plot rectangle, split or not.
    TRect PlotRect() const;
    /// The rectangle values of YAxis are mapped into: the plot, or the upper or lower diagram.
    TRect DiagramRect(const TTVAxis* YAxis) const;
    /// The y of the split line (the plot's bottom when not split).
    int SplitY() const;
    /// The value pair's point; a value that a logarithmic axis cannot show takes the axis's lower end.
    virtual TPoint GetScreenPoint(double ax, double ay, const TTVAxis* XAxis, const TTVAxis* YAxis) const;
    /// Valid is false when a logarithmic axis cannot show its value (0 or less, not finite); then no
    /// point is computed ((0, 0)).
    virtual TPoint GetScreenPoint(double ax, double ay, const TTVAxis* XAxis, const TTVAxis* YAxis,
                                  bool& Valid) const;
    /// A point in scale units (log10 on logarithmic axes) mapped into DiagramRect(YAxis).
    TPoint MapScaled(double xs, double ys, const TTVAxis* XAxis, const TTVAxis* YAxis) const;
    /// A paint-box pixel in logical units (under the screen mapping of the canvas).
    virtual TPoint MapMousePos(TCanvas* PaintBoxCanvas, int X, int Y);
    virtual bool MapMousePosReal(TCanvas* PaintBoxCanvas, int X, int Y, const TTVAxis* XAxis,
                                 const TTVAxis* YAxis, TDblPoint& RealPos);
    /// The values at a logical point of GetPlotRect(YAxis); the result is whether it lies inside.
    virtual bool MapChartToReal(int X, int Y, const TTVAxis* XAxis, const TTVAxis* YAxis,
                                TDblPoint& RealPos) const;

    // --- mouse (chart_mouse.cpp) ---
    /// Positions arrive in paint-box pixels; PaintBoxCanvas is a canvas of the paint box that the
    /// handlers map with (SetupScreenMapping). What they change is shown through OnInvalidate (the
    /// host repaints the chart, the zoom rectangle included) and OnScreenCursor.
    virtual void ChartMouseDown(TCanvas* PaintBoxCanvas, TMouseButton Button, int X, int Y);
    virtual void ChartMouseMove(TCanvas* PaintBoxCanvas, int X, int Y);
    virtual void ChartMouseUp(TCanvas* PaintBoxCanvas, TMouseButton Button, int X, int Y);
    /// Whether the paint-box pixel (X, Y) lies within 0.5 mm of the visible line ALine as drawn.
    virtual bool IsNearLine(TCanvas* PaintBoxCanvas, int X, int Y, const TTVLine* ALine);
    /// Axes[0] from Points[0].x to Points[1].x, Axes[1] from the smaller to the larger y of the two;
    /// with three axes and four points Axes[2] from Points[2].x to Points[3].x. The Auto flags stay.
    virtual void SetAxisRanges(const std::vector<TDblPoint>& Points, const std::vector<TTVAxis*>& Axes);
    /// The host repaints the chart.
    std::function<void()> OnInvalidate;
    /// The host shows the cursor.
    std::function<void(TChartCursor)> OnScreenCursor;

    // --- drawing on paper (chart_paper.cpp) ---
    /// Plot background, frame, the axes, the split line, the fit and vertical lines.
    virtual void Draw(TCanvas* ACanvas);
    virtual void Print(TCanvas* ACanvas) { Draw(ACanvas); }
    virtual void DrawMarker(TCanvas* ACanvas, int X, int Y, int MarkerSize, TColor MarkerColor,
                            TMarkerShape MarkerShape);
    /// A series of points (x, y); points a logarithmic axis cannot show are left out.
    virtual void DrawData(TCanvas* ACanvas, const std::vector<TDblPoint>& Values, const TTVAxis* XAxis,
                          const TTVAxis* YAxis, bool DrawPoints, TDataLineStyle LineStyle, int LineWidth,
                          TMarkerShape Shape, int MarkerSize, TColor MarkerColor, TColor LineColor);
    /// A series of rows StartRow..EndRow of a matrix, x from column XCol, y from column YCol.
    virtual void DrawData(TCanvas* ACanvas, const TMtx* Mtx, int XCol, int YCol, int StartRow, int EndRow,
                          const TTVAxis* XAxis, const TTVAxis* YAxis, bool DrawPoints,
                          TDataLineStyle LineStyle, int LineWidth, TMarkerShape Shape, int MarkerSize,
                          TColor MarkerColor, TColor LineColor, bool FillHistogramm, TColor FillColor,
                          bool LineOrigin);
    /// A depth series: value from column XCol along x, depth from column YCol along y, the area
    /// towards the left edge filled with Fill. The matrix is only read.
    virtual void DrawDataVert(TCanvas* ACanvas, const TMtx* MTX, int XCol, int YCol, int StartRow, int EndRow,
                              const TTVAxis* XAxis, const TTVAxis* YAxis, bool DrawPoints,
                              TDataLineStyle LineStyle, int LineWidth, TMarkerShape Shape, int MarkerSize,
                              TColor MarkerColor, TColor LineColor, bool Fill, TColor FillColor);
    virtual void DrawLegend(TCanvas* ACanvas, const std::vector<TLegendItem>& Items, bool WithLines,
                            int ALinewidth);
    /// The fit line or the vertical line when it is visible.
    virtual void DrawLine(TCanvas* ACanvas, const TTVLine* ALine);
    virtual void DrawLine(TCanvas* ACanvas, double x1, double y1, double x2, double y2, const TTVAxis* XAxis,
                          const TTVAxis* YAxis, TPenStyle LineStyle, int LineWidth, TColor LineColor);
    /// y = a x' + b across the x range.
    virtual void DrawStraightLine(TCanvas* ACanvas, double a, double b, const TTVAxis* XAxis,
                                  const TTVAxis* YAxis, TColor LineColor, int LineWidth);
    virtual void DrawVerticalLine(TCanvas* ACanvas, double xvalue, const TTVAxis* XAxis, const TTVAxis* YAxis,
                                  TColor LineColor, int LineWidth, TPenStyle LineStyle);

    /// The layout of a depth series (shared by paper and screen drawing); rows are clamped to the
    /// matrix, rows a logarithmic axis cannot show are left out.
    TVertSeriesLayout LayoutDataVert(const TMtx& MTX, int XCol, int YCol, int StartRow, int EndRow,
                                     const TTVAxis* XAxis, const TTVAxis* YAxis, TDataLineStyle LineStyle,
                                     bool Fill) const;
    /// A smooth curve through the points (Catmull-Rom), passing through each of them.
    static std::vector<TDblPoint> SplineCurve(const std::vector<TDblPoint>& Points);

    // --- properties ---
    int ChartWidth() const { return FChartWidth; }
    void SetChartWidth(int V) { FChartWidth = V; }
    int ChartHeight() const { return FChartHeight; }
    void SetChartHeight(int V) { FChartHeight = V; }
    bool ChartWidthAuto() const { return FChartWidthAuto; }
    void SetChartWidthAuto(bool V) { FChartWidthAuto = V; }
    bool ChartHeightAuto() const { return FChartHeightAuto; }
    void SetChartHeightAuto(bool V) { FChartHeightAuto = V; }
    int Zoom() const { return FZoom; }
    void SetZoom(int V) { FZoom = V; }
    int MarginTop() const { return FMarginTop; }
    void SetMarginTop(int V) { FMarginTop = V; }
    int MarginLeft() const { return FMarginLeft; }
    void SetMarginLeft(int V) { FMarginLeft = V; }
    int MarginRight() const { return FMarginRight; }
    void SetMarginRight(int V) { FMarginRight = V; }
    int MarginBottom() const { return FMarginBottom; }
    void SetMarginBottom(int V) { FMarginBottom = V; }
    TTVHorzAxis* TopAxis() const { return FTopAxis.get(); }
    TTVVertAxis* LeftAxis() const { return FLeftAxis.get(); }
    TTVHorzAxis* BottomAxis() const { return FBottomAxis.get(); }
    TTVVertAxis* QAxis() const { return FQAxis.get(); }
    void SetTopAxis(std::unique_ptr<TTVHorzAxis> V) { FTopAxis = std::move(V); }
    void SetLeftAxis(std::unique_ptr<TTVVertAxis> V) { FLeftAxis = std::move(V); }
    void SetBottomAxis(std::unique_ptr<TTVHorzAxis> V) { FBottomAxis = std::move(V); }
    void SetQAxis(std::unique_ptr<TTVVertAxis> V) { FQAxis = std::move(V); }
    TColor ChartColor() const { return FChartColor; }
    void SetChartColor(TColor V) { FChartColor = V; }
    bool LegendVisible() const { return FLegendVisible; }
    void SetLegendVisible(bool V) { FLegendVisible = V; }
    int LegendRows() const { return FLegendRows; }
    /// Values below 1 are ignored (as for LegendCols and MouseThreshold).
    void SetLegendRows(int V) {
        if (V >= 1) FLegendRows = V;
    }
    int LegendCols() const { return FLegendCols; }
    void SetLegendCols(int V) {
        if (V >= 1) FLegendCols = V;
    }
    TChartFont* LegendFont() const { return FLegendFont.get(); }
    void SetLegendFont(std::unique_ptr<TChartFont> V) { FLegendFont = std::move(V); }
    uint8_t LegendPosition() const { return FLegendPosition; }
    void SetLegendPosition(uint8_t V) { FLegendPosition = V; }
    bool QDiagram() const { return FQDiagram; }
    /// Also shows or hides the Q axis.
    void SetQDiagram(bool V);
    double SplitRatio() const { return GetSplitRatio(); }
    TTVLine* FitLine() const { return FFitLine.get(); }
    TVerticalLine* VertLine() const { return FVertLine.get(); }
    TMouseButton DragButton() const { return FDragButton; }
    void SetDragButton(TMouseButton V) { FDragButton = V; }
    TMouseButton RotateButton() const { return FRotateButton; }
    void SetRotateButton(TMouseButton V) { FRotateButton = V; }
    TMouseButton ZoomButton() const { return FZoomButton; }
    void SetZoomButton(TMouseButton V) { FZoomButton = V; }
    TMouseButton PanButton() const { return FPanButton; }
    void SetPanButton(TMouseButton V) { FPanButton = V; }
    int MouseThreshold() const { return FMouseThreshold; }
    void SetMouseThreshold(int V) {
        if (V >= 1) FMouseThreshold = V;
    }
    TColor MarkingColor() const { return FMarkingColor; }
    void SetMarkingColor(TColor V) { FMarkingColor = V; }
    bool DrawTimeMarkings() const { return FDrawTimeMarkings; }
    void SetDrawTimeMarkings(bool V) { FDrawTimeMarkings = V; }
    TChartState State() const { return FState; }
    /// csZooming saves the current ranges into SavedRanges.
    void SetState(TChartState V);
    const std::array<TDblPoint, 4>& SavedRanges() const { return FSavedRanges; }

    /// Called after each paint on the paint box, with the mapped canvas.
    std::function<void(TTVChart* Sender, TCanvas* Canvas)> AfterDrawChart;

    // The scroll positions of the host's scroll area, and the paint box size SetupScreenMapping gives.
    int HorzScrollPos = 0;
    int VertScrollPos = 0;
    int PaintBoxWidth = 0;
    int PaintBoxHeight = 0;

    TPoint StartPoint{0, 0};
    bool Panning = false;
    bool Zooming = false;
    TDblPoint PanOrigin, ZoomOrigin, ZoomDest, PanOriginBottom, ZoomOriginBottom, ZoomDestBottom;
    TPoint ZoomOriginScreen{0, 0}, ZoomDestScreen{0, 0};
    std::vector<TTimeRange> TimeRanges;

protected:
    /// The two ends of a straight line y = a x' + b over the x range, as drawn.
    bool StraightLineEnds(double a, double b, const TTVAxis* XAxis, const TTVAxis* YAxis, TPoint& P1,
                          TPoint& P2) const;
    /// The point of the value pair (0, 0), each coordinate that a logarithmic axis cannot show taken at
    /// the axis's lower end.
    TPoint BasePoint(const TTVAxis* XAxis, const TTVAxis* YAxis) const;
    /// The points of the rows StartRow..EndRow (clamped) that the axes can show; false when the matrix
    /// or the columns do not allow any.
    bool MatrixPoints(const TMtx* Mtx, int XCol, int YCol, int StartRow, int EndRow, const TTVAxis* XAxis,
                      const TTVAxis* YAxis, std::vector<TPoint>& Points) const;

private:
    void readBlock(TStream& S, bool Legacy);
    void invalidate() {
        if (OnInvalidate) OnInvalidate();
    }
    void screenCursor(TChartCursor C) {
        if (OnScreenCursor) OnScreenCursor(C);
    }
    /// The end points of ALine as drawn; false for an absent or invisible line.
    bool lineEnds(const TTVLine* ALine, TPoint& P1, TPoint& P2) const;
    void dragFitLine(TCanvas* C, int X, int Y);
    void rotateFitLine(TCanvas* C, int X, int Y, const TDblPoint& Cur);

    int32_t FChartWidth = 1000;
    int32_t FChartHeight = 1000;
    int32_t FZoom = 100;
    std::unique_ptr<TTVHorzAxis> FTopAxis;
    int32_t FMarginTop = 100;
    int32_t FMarginLeft = 100;
    int32_t FMarginRight = 100;
    int32_t FMarginBottom = 100;
    std::unique_ptr<TTVVertAxis> FLeftAxis;
    TColor FChartColor = clWhite;
    std::unique_ptr<TTVHorzAxis> FBottomAxis;
    bool FChartWidthAuto = false;
    bool FChartHeightAuto = false;
    bool FLegendVisible = false;
    int32_t FLegendRows = 10;
    int32_t FLegendCols = 4;
    std::unique_ptr<TChartFont> FLegendFont;
    uint8_t FLegendPosition = akBottom;
    bool FQDiagram = false;
    std::unique_ptr<TTVVertAxis> FQAxis;
    double FSplitRatio = 0.7;
    std::unique_ptr<TTVLine> FFitLine;
    TMouseButton FDragButton = mbLeft;
    TMouseButton FRotateButton = mbMiddle;
    int32_t FMouseThreshold = 10;
    TColor FMarkingColor = clMoneyGreen;
    bool FDrawTimeMarkings = false;
    std::unique_ptr<TVerticalLine> FVertLine;
    TChartState FState = csStandard;
    TMouseButton FZoomButton = mbLeft;
    TMouseButton FPanButton = mbLeft;
    std::array<TDblPoint, 4> FSavedRanges{};
};

} // namespace kv
