// The chart on a paper canvas (printing, PDF, pictures, metafiles): frame and axes, markers, data
// series, legend and lines, in logical units of 1/10 mm under the chart's mapping.

#include "core/chart/chart.h"
#include "core/chart/chart_tools.h"
#include "core/foundation/stream_font.h"
#include "core/foundation/text_box.h"
#include "platform/rtl/arith.h"

#include <algorithm>
#include <cmath>

namespace kv {

namespace {

/// Narrows the clip to a logical rectangle for the life of the guard; the caller's clip and mapping
/// come back afterwards, also when an exception passes.
class TClipGuard {
public:
    // The level is taken before the clip is narrowed, so RestoreDC(FLevel) goes back to the
    // caller's clip. The min and max calls put the corners in order, so a rectangle with Left
    // beyond Right or Top beyond Bottom clips the same area.
    TClipGuard(TCanvas* C, const TRect& R) : FCanvas(C), FLevel(C->SaveDC()) {
        C->IntersectClipRect(std::min(R.Left, R.Right), std::min(R.Top, R.Bottom), std::max(R.Left, R.Right),
                             std::max(R.Top, R.Bottom));
    }
    ~TClipGuard() { FCanvas->RestoreDC(FLevel); }
    // A copy would restore the same saved level a second time, so the guard cannot be copied.
    TClipGuard(const TClipGuard&) = delete;
    TClipGuard& operator=(const TClipGuard&) = delete;

private:
    // Not owned; the canvas has to outlive the guard, because the destructor still calls it.
    TCanvas* FCanvas;
    int32_t FLevel;
};

TPoint ToPoint(const TDblPoint& P) {
    return TPoint{Round32(P.x), Round32(P.y)};
}

std::vector<TPoint> ToPoints(const std::vector<TDblPoint>& P) {
    std::vector<TPoint> out;
    out.reserve(P.size());
    for (const TDblPoint& p : P)
        out.push_back(ToPoint(p));
    return out;
}

// Takes the rounded screen points back to doubles for SplineCurve and StrokePath. A spline is
// therefore laid through whole logical units, not through the unrounded data.
std::vector<TDblPoint> ToDbl(const std::vector<TPoint>& P) {
    std::vector<TDblPoint> out;
    out.reserve(P.size());
    for (const TPoint& p : P)
        out.push_back({static_cast<double>(p.X), static_cast<double>(p.Y)});
    return out;
}

/// The one point of a series of one row, as a dot of the line's width in the line colour.
void DrawDot(TCanvas* C, TPoint P, int LineWidth, TColor LineColor) {
    // The line width serves as the radius, but at least 2, so that a thin line's dot can still be
    // seen: width 1 gives r = 2 and a box from P - 2 to P + 3.
    const int r = std::max(2, LineWidth);
    // Pen and brush are copied here and put back at the end, so the caller goes on with its own.
    const TPen pen = C->Pen();
    const TBrush brush = C->Brush();
    C->Pen() = TPen{LineColor, 1, psSolid};
    C->Brush() = TBrush{LineColor, bsSolid};
    C->Ellipse(P.X - r, P.Y - r, P.X + r + 1, P.Y + r + 1);
    C->Pen() = pen;
    C->Brush() = brush;
}

// Strokes an open polyline with the pen in force. A path of fewer than two points draws nothing,
// which is why the series methods call DrawDot for a single row.
void StrokePath(TCanvas* C, const std::vector<TDblPoint>& Path) {
    if (Path.size() < 2) return;
    std::vector<TPoint> p = ToPoints(Path);
    C->MoveTo(p[0].X, p[0].Y);
    for (size_t i = 1; i < p.size(); ++i)
        C->LineTo(p[i].X, p[i].Y);
}

} // namespace

// Paints in layers: the filled plot area, the frame, the axes, the fit line and the vertical line,
// then the frame again. The fill covers the whole plot rectangle, so series have to be drawn after
// this call or they disappear under it.
void TTVChart::Draw(TCanvas* ACanvas) {
    if (!ACanvas) return;
    TCanvas& c = *ACanvas;
    const TRect plot = PlotRect();
    // The difference is taken in 64 bits and then clamped, because subtracting two 32-bit edges
    // can overflow.
    const int pw = Clamp32(int64_t{plot.Right} - plot.Left);
    const int ph = Clamp32(int64_t{plot.Bottom} - plot.Top);
    const std::vector<TPoint> frame = {
        {plot.Left, plot.Top}, {plot.Right, plot.Top}, {plot.Right, plot.Bottom}, {plot.Left, plot.Bottom}};
    // background
    c.Brush() = TBrush{FChartColor, bsSolid};
    c.Pen() = TPen{FChartColor, 1, psSolid};
    c.Rectangle(plot.Left, plot.Top, plot.Right, plot.Bottom);
    // frame
    c.Pen().Color = clBlack;
    // With a clear brush the polygon gives only the outline and leaves the background just filled
    // as it is.
    c.Brush().Style = bsClear;
    c.Polygon(frame);
    FTopAxis->Draw(ACanvas, FMarginLeft, FMarginTop, pw, ph, true);
    if (!FQDiagram) {
        FLeftAxis->Draw(ACanvas, FMarginLeft, FMarginTop, ph, pw, true);
    } else {
        // The plot height is shared between two axes: the left axis gets the upper part and FQAxis
        // the rest. With ph = 1000 and a ratio of 0.7, hu is 700 and FQAxis gets the 300 units
        // below the split.
        const int hu = Round32(GetSplitRatio() * ph);
        FLeftAxis->Draw(ACanvas, FMarginLeft, FMarginTop, hu, pw, true);
        const int32_t w = c.Pen().Width;
        c.Pen().Width = 4;
        const int split = Clamp32(int64_t{FMarginTop} + hu);
        c.MoveTo(FMarginLeft, split);
        c.LineTo(plot.Right, split);
        c.Pen().Width = w;
        // The fonts are copied from the left axis on each draw, so fonts set on FQAxis itself do
        // not last.
        FQAxis->Font()->Assign(*FLeftAxis->Font());
        FQAxis->CaptionFont()->Assign(*FLeftAxis->CaptionFont());
        FQAxis->Draw(ACanvas, plot.Right, split, Clamp32(int64_t{ph} - hu), pw, true);
    }
    FBottomAxis->Draw(ACanvas, FMarginLeft, plot.Bottom, pw, ph, true);
    DrawLine(ACanvas, FFitLine.get());
    DrawLine(ACanvas, FVertLine.get());
    // DrawLine sets the pen to the line's colour and by itself puts back only the width, so the
    // pen is set up afresh. The second outline covers the marks that axes and lines left on the
    // frame.
    c.Pen() = TPen{clBlack, 1, psSolid};
    c.Brush().Style = bsClear;
    c.Polygon(frame);
}

// MarkerSize is the reach from the centre, not the full width: size 10 gives a circle 20 units
// across. For msLineOnly it is the pen width instead. The brush stays in the marker colour
// afterwards.
void TTVChart::DrawMarker(TCanvas* ACanvas, int X, int Y, int MarkerSize, TColor MarkerColor,
                          TMarkerShape MarkerShape) {
    if (!ACanvas || MarkerSize == 0) return;
    // a point mapped far off the page (a value far outside the axis range saturates) has no marker
    // there, and its corners would not fit the coordinates
    constexpr int32_t FarOff = INT32_MAX / 2;
    // FarOff is 1073741823, so adding or subtracting a size of at most 100000 stays well within 32
    // bits.
    if (X > FarOff || X < -FarOff || Y > FarOff || Y < -FarOff || MarkerSize > 100000 || MarkerSize < -100000) return;
    TCanvas& c = *ACanvas;
    const int s = MarkerSize;
    c.Brush() = TBrush{MarkerColor, bsSolid};
    c.Pen() = TPen{clBlack, 1, psSolid};
    // The strokes of the cross shapes grow with the marker: 3 units from size 8, 2 for sizes 5 to
    // 7, otherwise 1.
    const int crossWidth = s > 7 ? 3 : (s > 4 ? 2 : 1);
    // The end coordinate lies one past the arm because a GDI line leaves out its last point: with
    // X = 100 and s = 5 the stroke covers 95 to 105.
    auto cross = [&] {
        c.MoveTo(X - s, Y);
        c.LineTo(X + s + 1, Y);
        c.MoveTo(X, Y - s);
        c.LineTo(X, Y + s + 1);
    };
    // The diagonals start one unit inside the corner, which matches the end point that is left
    // out, so both ends reach s - 1 from the centre.
    auto diag = [&] {
        c.MoveTo(X - s + 1, Y - s + 1);
        c.LineTo(X + s, Y + s);
        c.MoveTo(X + s - 1, Y - s + 1);
        c.LineTo(X - s, Y + s);
    };
    switch (MarkerShape) {
    case msCircle:
        c.Ellipse(X - s, Y - s, X + s, Y + s);
        break;
    case msRectangle:
        c.Rectangle(X - s, Y - s, X + s, Y + s);
        break;
    case msTriangle:
        c.Polygon(std::vector<TPoint>{{X, Y - s}, {X + s, Y + s}, {X - s, Y + s}});
        break;
    case msInvertTriangle:
        c.Polygon(std::vector<TPoint>{{X, Y + s}, {X + s, Y - s}, {X - s, Y - s}});
        break;
    case msCross:
        c.Pen().Width = crossWidth;
        cross();
        break;
    case msDiagCross:
        c.Pen().Width = crossWidth;
        diag();
        break;
    case msStar:
        c.Pen().Width = crossWidth;
        cross();
        diag();
        break;
    case msLineOnly:
        // A dash of fixed length, 40 units, in the marker colour instead of the black outline pen.
        c.Pen() = TPen{MarkerColor, s, psSolid};
        c.MoveTo(X - 20, Y);
        c.LineTo(X + 20, Y);
        break;
    }
    // Without this the wider pen of a cross or dash would carry over into whatever is drawn next.
    c.Pen().Width = 1;
}

// Maps the values first, then strokes the line, then sets the markers so that they lie on top. A
// value that cannot be mapped is dropped and the line joins its neighbours directly, without a
// gap.
void TTVChart::DrawData(TCanvas* ACanvas, const std::vector<TDblPoint>& Values, const TTVAxis* XAxis,
                        const TTVAxis* YAxis, bool DrawPoints, TDataLineStyle LineStyle, int LineWidth,
                        TMarkerShape Shape, int MarkerSize, TColor MarkerColor, TColor LineColor) {
    if (!ACanvas) return;
    TCanvas& c = *ACanvas;
    TClipGuard clip(ACanvas, PlotRect());
    std::vector<TPoint> pts;
    for (const TDblPoint& v : Values) {
        bool valid;
        TPoint p = GetScreenPoint(v.x, v.y, XAxis, YAxis, valid);
        if (valid) pts.push_back(p);
    }
    if (DrawPoints) c.Brush() = TBrush{MarkerColor, bsSolid};
    if (LineStyle != dlNone && !pts.empty()) {
        c.Pen() = TPen{LineColor, LineWidth, psSolid};
        if (LineStyle == dlLine) {
            StrokePath(ACanvas, ToDbl(pts));
        } else if (LineStyle == dlSpline) {
            StrokePath(ACanvas, SplineCurve(ToDbl(pts)));
        } else if (LineStyle == dlHistogram) {
            // The histogram is a step outline in which a point's level runs from the previous x to
            // its own. With base (0,100) and points (10,80) and (20,50) the pen goes (0,100),
            // (0,80), (10,80), (10,50), (20,50), (20,100).
            const TPoint b = BasePoint(XAxis, YAxis);
            c.MoveTo(b.X, b.Y);
            TPoint prev = b;
            for (size_t i = 0; i < pts.size(); ++i) {
                c.LineTo(i == 0 ? b.X : prev.X, pts[i].Y);
                c.LineTo(pts[i].X, pts[i].Y);
                prev = pts[i];
            }
            c.LineTo(prev.X, b.Y);
        }
        // One point makes no stroke, so a dot stands for it unless a marker will. A histogram
        // needs none, since its single step already has edges.
        if (pts.size() == 1 && !DrawPoints && LineStyle != dlHistogram)
            DrawDot(ACanvas, pts[0], LineWidth, LineColor);
    }
    c.Pen().Width = 1;
    if (DrawPoints)
        for (const TPoint& p : pts)
            DrawMarker(ACanvas, p.X, p.Y, MarkerSize, MarkerColor, Shape);
}

void TTVChart::DrawData(TCanvas* ACanvas, const TMtx* Mtx, int XCol, int YCol, int StartRow, int EndRow,
                        const TTVAxis* XAxis, const TTVAxis* YAxis, bool DrawPoints, TDataLineStyle LineStyle,
                        int LineWidth, TMarkerShape Shape, int MarkerSize, TColor MarkerColor,
                        TColor LineColor, bool FillHistogramm, TColor FillColor, bool LineOrigin) {
    if (!ACanvas || !Mtx || Mtx->Rows() == 0) return;
    TCanvas& c = *ACanvas;
    TPoint tl, br;
    // The clip is the rectangle GetPlotRect gives for this y axis, where the overload above uses
    // the whole PlotRect.
    GetPlotRect(YAxis, tl, br);
    TClipGuard clip(ACanvas, TRect{tl.X, tl.Y, br.X, br.Y});
    std::vector<TPoint> pts;
    MatrixPoints(Mtx, XCol, YCol, StartRow, EndRow, XAxis, YAxis, pts);
    if (DrawPoints) c.Brush() = TBrush{MarkerColor, bsSolid};
    if (LineStyle != dlNone && !pts.empty()) {
        c.Pen() = TPen{LineColor, LineWidth, psSolid};
        const TPoint b = BasePoint(XAxis, YAxis);
        if (LineStyle == dlLine || LineStyle == dlSpline) {
            std::vector<TDblPoint> path = ToDbl(pts);
            // With LineOrigin the base point comes first. One row then gives a path of two points,
            // so the dot below is not needed.
            if (LineOrigin) path.insert(path.begin(), {static_cast<double>(b.X), static_cast<double>(b.Y)});
            StrokePath(ACanvas, LineStyle == dlSpline ? SplineCurve(path) : path);
            if (pts.size() == 1 && !LineOrigin && !DrawPoints) DrawDot(ACanvas, pts[0], LineWidth, LineColor);
        } else if (LineStyle == dlHistogram) {
            // Filling the bars changes the brush, so the one in force is kept and put back after
            // the loop.
            const TBrush saved = c.Brush();
            TPoint prev = b;
            for (size_t i = 0; i < pts.size(); ++i) {
                const TPoint p = pts[i];
                const int left = i == 0 ? b.X : prev.X;
                // A bar is filled before its own edges are stroked, so the vertical edge it shares
                // with the previous bar lies over the fill.
                if (FillHistogramm) {
                    c.Brush() = TBrush{FillColor, bsSolid};
                    // The fill stops one unit short of the base: with b.Y = 100 a point at 80
                    // fills 80 to 99. The min and max calls keep the rectangle in order for points
                    // below the base and for x values that run backwards.
                    c.FillRect(TRect{std::min(left, p.X), std::min(p.Y, b.Y - 1), std::max(left, p.X),
                                     std::max(p.Y, b.Y - 1)});
                }
                // The pen is placed only once; the later LineTo calls continue from where the last
                // bar ended.
                if (i == 0) c.MoveTo(b.X, b.Y);
                c.LineTo(left, p.Y);
                c.LineTo(p.X, p.Y);
                prev = p;
            }
            c.LineTo(prev.X, b.Y);
            c.Brush() = saved;
        }
    }
    c.Pen().Width = 1;
    if (DrawPoints)
        for (const TPoint& p : pts)
            DrawMarker(ACanvas, p.X, p.Y, MarkerSize, MarkerColor, Shape);
}

// LayoutDataVert works out the geometry and this method only paints it: the area first, then the
// path over it, then the markers.
void TTVChart::DrawDataVert(TCanvas* ACanvas, const TMtx* MTX, int XCol, int YCol, int StartRow, int EndRow,
                            const TTVAxis* XAxis, const TTVAxis* YAxis, bool DrawPoints,
                            TDataLineStyle LineStyle, int LineWidth, TMarkerShape Shape, int MarkerSize,
                            TColor MarkerColor, TColor LineColor, bool Fill, TColor FillColor) {
    if (!ACanvas || !MTX || MTX->Rows() == 0) return;
    TCanvas& c = *ACanvas;
    TClipGuard clip(ACanvas, PlotRect());
    const TVertSeriesLayout L =
        LayoutDataVert(*MTX, XCol, YCol, StartRow, EndRow, XAxis, YAxis, LineStyle, Fill);
    c.Brush() = TBrush{FillColor, bsSolid};
    c.Pen() = TPen{LineColor, LineWidth, psSolid};
    if (!L.Area.empty()) {
        // The polygon is drawn with the line pen in either case, so an area that is not filled
        // still shows its outline.
        c.Brush().Style = L.AreaFilled ? bsSolid : bsClear;
        c.Polygon(ToPoints(L.Area));
    }
    StrokePath(ACanvas, L.Path);
    // Unlike in DrawData, a single point gets its dot in the histogram style too.
    if (L.Points.size() == 1 && LineStyle != dlNone && !DrawPoints)
        DrawDot(ACanvas, L.Points[0], LineWidth, LineColor);
    c.Pen().Width = 1;
    if (DrawPoints) {
        c.Brush() = TBrush{MarkerColor, bsSolid};
        for (const TPoint& p : L.Points)
            DrawMarker(ACanvas, p.X, p.Y, MarkerSize, MarkerColor, Shape);
    }
}

void TTVChart::DrawLegend(TCanvas* ACanvas, const std::vector<TLegendItem>& Items, bool WithLines,
                          int ALinewidth) {
    if (!ACanvas || Items.empty()) return;
    TCanvas& c = *ACanvas;
    constexpr int L = 40;
    // The font is set before the visibility test, so the canvas carries the legend font even when
    // the legend is hidden. The line height below is measured from it.
    FLegendFont->SetCanvasFont(ACanvas);
    if (!FLegendVisible) return;
    const int count = static_cast<int>(Items.size());
    // Both counts are used as divisors, so a setting of zero or less is taken as 1.
    const int cols = std::max(1, FLegendCols);
    const int rowsPerCol = std::max(1, FLegendRows);
    TStreamFont font;
    font.Assign(c.Font());
    const int line = static_cast<int>(std::ceil(TextBoxLineHeight(font)));
    // an entry's text keeps to its column (Width from x): set smaller, then cut
    auto entry = [&](const TLegendItem& it, int x, int y, int mid, int gap, int Width) {
        const TPointerStyle& ps = it.Pointer;
        int left;
        if (WithLines) {
            c.Pen() = TPen{ps.Color, ALinewidth, psSolid};
            c.MoveTo(x, y + mid);
            c.LineTo(x + L, y + mid);
            DrawMarker(ACanvas, x + L / 2, y + mid, ps.Size, ps.Color, ps.Style);
            // The sample line is L = 40 units long with the marker at its middle; with x = 100 and
            // a gap of 20 the text starts at 160.
            left = x + L + gap;
        } else {
            DrawMarker(ACanvas, x, y + mid, ps.Size, ps.Color, ps.Style);
            left = x + ps.Size + gap;
        }
        c.Brush().Style = bsClear;
        // The text ends 10 units before the next column and not beyond the chart. If the marker
        // already takes up the column, right falls back to left and the box has no width.
        const int right = std::max(left, std::min(x + Width - 10, FChartWidth));
        DrawTextBox(c, it.Text, TRect{left, y, right, y + line}, font, TextBoxMode(1));
        // Gives the canvas the legend font again for the next entry, whatever size this text was
        // set in.
        font.GetFont(c.Font());
    };
    if (FLegendPosition == akTop || FLegendPosition == akBottom) {
        // Division rounded up: 7 entries in 3 columns give 6 / 3 + 1 = 3 rows. Entries fill row by
        // row here, but column by column for a legend at the side.
        const int rows = (count - 1) / cols + 1;
        const int colWidth = (FChartWidth - FMarginLeft - FMarginRight) / cols;
        const int h = c.TextHeight(QStringLiteral("Xy"));
        // At the bottom the block is measured up from the chart's edge: height 2000, 3 rows and h
        // = 40 give 2000 - 150 - 10 = 1840.
        const int top = FLegendPosition == akTop ? 10 : FChartHeight - rows * (h + 10) - 10;
        for (int k = 0; k < count; ++k) {
            const int row = k / cols, col = k % cols;
            entry(Items[k], FMarginLeft + colWidth * col, top + row * (10 + h), h / 2, 20, colWidth);
        }
    } else if (FLegendPosition == akLeft || FLegendPosition == akRight) {
        const int columns = (count - 1) / rowsPerCol + 1;
        const int p = c.TextHeight(QStringLiteral("Xy")) + 10;
        const int x0 = FLegendPosition == akLeft ? 10 : FChartWidth - FMarginRight + 30;
        // The columns share the margin on their side evenly: a margin of 600 with 2 columns gives
        // 300 each.
        const int dx = (FLegendPosition == akLeft ? FMarginLeft : FMarginRight) / columns;
        for (int k = 0; k < count; ++k) {
            const int col = k / rowsPerCol, row = k % rowsPerCol;
            entry(Items[k], x0 + dx * col, FMarginTop + p * row, p / 2, 10, dx);
        }
    }
}

// Gives the screen points of y' = a * x' + b at the two ends of the x axis, in scale units. On a
// logarithmic axis from 1 to 100, x' runs from 0 to 2, so a = 2 and b = 1 give 1 and 5. The ends
// are not cut to the y range; the drawing methods leave that to their clip.
bool TTVChart::StraightLineEnds(double a, double b, const TTVAxis* XAxis, const TTVAxis* YAxis, TPoint& P1,
                                TPoint& P2) const {
    if (!XAxis || !YAxis) return false;
    double lo, hi;
    XAxis->ScaleRange(lo, hi);
    // x' of each end: the value, or its logarithm; an end a logarithmic axis cannot show takes the
    // end of the mapped range
    double x1 = lo, x2 = hi;
    // The end is assigned again on failure, so nothing depends on what ScaleValue left in x1.
    if (!XAxis->ScaleValue(XAxis->Min(), x1)) x1 = lo;
    if (!XAxis->ScaleValue(XAxis->Max(), x2)) x2 = hi;
    // the line value is in scale units of the y axis already (a logarithm on a logarithmic axis)
    P1 = MapScaled(x1, a * x1 + b, XAxis, YAxis);
    P2 = MapScaled(x2, a * x2 + b, XAxis, YAxis);
    return true;
}

void TTVChart::DrawLine(TCanvas* ACanvas, const TTVLine* ALine) {
    if (!ACanvas || !ALine || !ALine->Visible()) return;
    TCanvas& c = *ACanvas;
    TClipGuard clip(ACanvas, PlotRect());
    TPoint p1, p2;
    // A vertical line has no slope to evaluate, so it is drawn between its own YMin and YMax at
    // one x instead of going through StraightLineEnds.
    if (auto* v = dynamic_cast<const TVerticalLine*>(ALine)) {
        p1 = GetScreenPoint(v->XValue(), v->YMin(), v->XAxis(), v->YAxis());
        p2 = GetScreenPoint(v->XValue(), v->YMax(), v->XAxis(), v->YAxis());
    } else if (!StraightLineEnds(ALine->A(), ALine->B(), ALine->XAxis(), ALine->YAxis(), p1, p2)) {
        return;
    }
    const int32_t w = c.Pen().Width;
    c.Pen() = TPen{ALine->Color(), ALine->Width(), psSolid};
    c.MoveTo(p1.X, p1.Y);
    c.LineTo(p2.X, p2.Y);
    c.Pen().Width = w;
}

// Joins two points given in axis values, not in scale units as the slope and intercept of
// StraightLineEnds are.
void TTVChart::DrawLine(TCanvas* ACanvas, double x1, double y1, double x2, double y2, const TTVAxis* XAxis,
                        const TTVAxis* YAxis, TPenStyle LineStyle, int LineWidth, TColor LineColor) {
    if (!ACanvas) return;
    TCanvas& c = *ACanvas;
    TClipGuard clip(ACanvas, PlotRect());
    const TPoint p1 = GetScreenPoint(x1, y1, XAxis, YAxis);
    const TPoint p2 = GetScreenPoint(x2, y2, XAxis, YAxis);
    const int32_t w = c.Pen().Width;
    c.Pen() = TPen{LineColor, LineWidth, LineStyle};
    c.MoveTo(p1.X, p1.Y);
    c.LineTo(p2.X, p2.Y);
    c.Pen().Width = w;
    // The style is reset along with the width, so that a dashed line does not make later outlines
    // dashed.
    c.Pen().Style = psSolid;
}

void TTVChart::DrawStraightLine(TCanvas* ACanvas, double a, double b, const TTVAxis* XAxis,
                                const TTVAxis* YAxis, TColor LineColor, int LineWidth) {
    if (!ACanvas) return;
    TCanvas& c = *ACanvas;
    TClipGuard clip(ACanvas, PlotRect());
    TPoint p1, p2;
    // Without both axes there are no end points, and nothing is drawn.
    if (!StraightLineEnds(a, b, XAxis, YAxis, p1, p2)) return;
    const int32_t w = c.Pen().Width;
    c.Pen() = TPen{LineColor, LineWidth, psSolid};
    c.MoveTo(p1.X, p1.Y);
    c.LineTo(p2.X, p2.Y);
    c.Pen().Width = w;
}

void TTVChart::DrawVerticalLine(TCanvas* ACanvas, double xvalue, const TTVAxis* XAxis, const TTVAxis* YAxis,
                                TColor LineColor, int LineWidth, TPenStyle LineStyle) {
    // YAxis is tested because its Min and Max are read here to span the full height of the axis.
    if (!ACanvas || !YAxis) return;
    TCanvas& c = *ACanvas;
    TClipGuard clip(ACanvas, PlotRect());
    const TPoint p1 = GetScreenPoint(xvalue, YAxis->Min(), XAxis, YAxis);
    const TPoint p2 = GetScreenPoint(xvalue, YAxis->Max(), XAxis, YAxis);
    const int32_t w = c.Pen().Width;
    c.Pen() = TPen{LineColor, LineWidth, LineStyle};
    c.MoveTo(p1.X, p1.Y);
    c.LineTo(p2.X, p2.Y);
    c.Pen().Width = w;
    c.Pen().Style = psSolid;
}

} // namespace kv
