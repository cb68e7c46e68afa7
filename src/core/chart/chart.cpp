/*
 * Keeps the settings of a chart page, stores and reloads them, and converts between axis values,
 * page units and device pixels. A value is first turned into scale units by its axis, then placed
 * by MapScaled in the rectangle that DiagramRect gives for the y axis; MapChartToReal goes the
 * opposite way for mouse positions. The canvas mapping is set separately, and PaintBoxPaint,
 * AutoSize and MapMousePos each set it up before they rely on it. Depth series build on the same
 * conversion: MatrixPoints turns rows into page points and LayoutDataVert shapes these into a
 * line, an area or bars.
 */
#include "core/chart/chart.h"

#include "core/chart/chart_tools.h"
#include "core/foundation/field_ranges.h"
#include "core/foundation/stored_numbers.h"
#include "platform/rtl/arith.h"

#include <algorithm>
#include <cmath>

namespace kv {

// the declared range of a stored kind ends at its enumeration's last
static_assert(ranges::LegendSide.Max == double(akBottom));

namespace {

// Written as the first word of a block. It must stay below -1, because readBlock takes a first
// word of -1 or more as the chart width.
constexpr int32_t BlockTag = -2;

/// A x B / C rounded half away from zero, kept within 1..INT32_MAX (a viewport extent).
int32_t ScaleDiv(int64_t A, int64_t B, int64_t C) {
    if (C <= 0) return 1;
    // The product is formed in floating point because a large extent times resolution and zoom
    // could exceed 64 bits.
    const long double q = static_cast<long double>(A) * B / C;
    const long double r = q < 0 ? -std::floor(-q + 0.5L) : std::floor(q + 0.5L);
    // Clamping comes before the cast, since casting a value outside int32 is undefined. The lower
    // bound of 1 also lets SetupScreenMapping divide by the result.
    return static_cast<int32_t>(std::clamp<long double>(r, 1, INT32_MAX));
}

std::unique_ptr<TTVHorzAxis> MakeHorzAxis(THorzLabelPos Pos) {
    auto a = std::make_unique<TTVHorzAxis>();
    a->SetVisible(true);
    a->SetShowLabels(true);
    a->SetLabelPos(Pos);
    return a;
}

std::unique_ptr<TTVVertAxis> MakeVertAxis(bool Visible, bool Left, bool Invert) {
    auto a = std::make_unique<TTVVertAxis>();
    a->SetVisible(Visible);
    a->SetShowLabels(true);
    a->SetLeftside(Left);
    a->SetInvert(Invert);
    return a;
}

} // namespace

// The axes are created before the two lines, which are handed raw pointers to the top and left
// axes. The Q axis starts hidden to match QDiagram, which starts false.
TTVChart::TTVChart() {
    FTopAxis = MakeHorzAxis(lpUp);
    FLeftAxis = MakeVertAxis(true, true, false);
    FQAxis = MakeVertAxis(false, false, true);
    FBottomAxis = MakeHorzAxis(lpdown);
    FLegendFont = std::make_unique<TChartFont>();
    FLegendFont->SetFontName(QStringLiteral("Verdana"));
    FLegendFont->SetSize(9);
    FLegendFont->SetBold(false);
    FFitLine = std::make_unique<TTVLine>();
    FFitLine->SetXAxis(FTopAxis.get());
    FFitLine->SetYAxis(FLeftAxis.get());
    FVertLine = std::make_unique<TVerticalLine>();
    FVertLine->SetXAxis(FTopAxis.get());
    FVertLine->SetYAxis(FLeftAxis.get());
}

TTVChart::~TTVChart() = default;

void TTVChart::SetSplitRatio(double Value) {
    // A value outside 0..1, or NaN, fails the test and leaves the previous ratio in place.
    if (Value >= 0 && Value <= 1) FSplitRatio = Value;
}

double TTVChart::GetSplitRatio() const {
    // With the diagram off the ratio counts as 1, which puts SplitY on the plot's bottom. The
    // stored ratio is kept for when the diagram is switched on again.
    return FQDiagram ? FSplitRatio : 1.0;
}

void TTVChart::SetQDiagram(bool V) {
    FQDiagram = V;
    // GetPlotRect looks at the axis's visibility while DiagramRect looks at the flag, so both are
    // changed together here.
    FQAxis->SetVisible(V);
}

void TTVChart::SetState(TChartState V) {
    FState = V;
    if (V == csZooming) {
        // The points come in the order SetAxisRanges expects for the axes top, left, bottom: low
        // and high corner of top and left, then of bottom and left. Entering another state leaves
        // the saved ranges alone.
        FSavedRanges[0] = {FTopAxis->Min(), FLeftAxis->Min()};
        FSavedRanges[1] = {FTopAxis->Max(), FLeftAxis->Max()};
        FSavedRanges[2] = {FBottomAxis->Min(), FLeftAxis->Min()};
        FSavedRanges[3] = {FBottomAxis->Max(), FLeftAxis->Max()};
    }
}

void TTVChart::PaintBoxPaint(TCanvas* Canvas) {
    if (!Canvas) return;
    SetupScreenMapping(Canvas);
    Draw(Canvas);
    if (AfterDrawChart) AfterDrawChart(this, Canvas);
}

void TTVChart::AutoSize(TCanvas* PaintBoxCanvas, int ControlWidth, int ControlHeight) {
    if (!PaintBoxCanvas) return;
    SetupScreenMapping(PaintBoxCanvas);
    TPoint p = PaintBoxCanvas->DPtoLP(TPoint{ControlWidth - 9, ControlHeight - 9});
    // Both coordinates were converted under the old size before either field changes. The canvas
    // keeps that old mapping until SetupScreenMapping runs again.
    if (FChartWidthAuto) FChartWidth = p.X;
    if (FChartHeightAuto) FChartHeight = p.Y;
}

// --- storage ---

void TTVChart::WriteToStream(TStream& S) const {
    // The order and width of these writes are the format. readBlock must read the same sequence,
    // as nothing in the block would let it find its place again.
    S.WriteInt32(BlockTag);
    S.WriteInt32(FChartWidth);
    S.WriteBool(FChartWidthAuto);
    S.WriteInt32(FChartHeight);
    S.WriteBool(FChartHeightAuto);
    S.WriteInt32(FMarginLeft);
    S.WriteInt32(FMarginTop);
    S.WriteInt32(FMarginRight);
    S.WriteInt32(FMarginBottom);
    S.WriteInt32(FChartColor);
    S.WriteBool(FLegendVisible);
    S.WriteInt32(FLegendCols);
    S.WriteInt32(FLegendRows);
    S.WriteByte(FLegendPosition);
    FLegendFont->Store(S);
    FTopAxis->WriteToStream(S);
    FLeftAxis->WriteToStream(S);
    FBottomAxis->WriteToStream(S);
    FQAxis->WriteToStream(S);
    S.WriteBool(FQDiagram);
    // Writes the field rather than GetSplitRatio(), which would store 1 and lose the ratio
    // whenever the diagram is off.
    S.WriteDouble(FSplitRatio);
}

// Reads both kinds of block. Legacy selects only the font and axis record readers, while the tag
// alone decides whether the Q axis part follows.
void TTVChart::readBlock(TStream& S, bool Legacy) {
    // the block's first word: its tag (below -1), or the chart's width in blocks without one
    const int32_t first = S.ReadInt32();
    const bool tagged = first < -1;
    // Without a tag the word already read is the width itself; reading another one would shift
    // every later field.
    FChartWidth = tagged ? ReadHeldWhole(S, ranges::ChartSize) : HeldWhole(first, ranges::ChartSize);
    FChartWidthAuto = S.ReadBool();
    FChartHeight = ReadHeldWhole(S, ranges::ChartSize);
    FChartHeightAuto = S.ReadBool();
    for (int32_t* margin : {&FMarginLeft, &FMarginTop, &FMarginRight, &FMarginBottom})
        *margin = ReadHeldWhole(S, ranges::SheetSize);
    FChartColor = ReadHeldWhole(S, ranges::Color);
    FLegendVisible = S.ReadBool();
    // counts below 1 would divide by zero when the legend is laid out
    FLegendCols = ReadHeldWhole(S, ranges::LegendCells);
    FLegendRows = ReadHeldWhole(S, ranges::LegendCells);
    FLegendPosition = static_cast<uint8_t>(ReadHeldWhole(S, ranges::LegendSide, TStored::Byte));
    if (Legacy)
        FLegendFont->LoadShortString(S);
    else
        FLegendFont->Load(S);
    TTVAxis* axes[] = {FTopAxis.get(), FLeftAxis.get(), FBottomAxis.get()};
    for (TTVAxis* a : axes) {
        if (Legacy)
            a->LoadLegacy(S);
        else
            a->LoadFromStream(S);
    }
    // An untagged block ends here, so the Q axis, QDiagram and SplitRatio keep the values they had
    // before the load.
    if (!tagged) return;
    if (Legacy)
        FQAxis->LoadLegacy(S);
    else
        FQAxis->LoadFromStream(S);
    FQDiagram = S.ReadBool();
    FSplitRatio = ReadHeldNumber(S, ranges::SplitRatio, 0.5);
}

void TTVChart::LoadFromStream(TStream& S) {
    readBlock(S, false);
}

void TTVChart::LoadLegacy(TStream& S) {
    readBlock(S, true);
}

// --- mappings ---

void TTVChart::SetupScreenMapping(TCanvas* Canvas) {
    if (!Canvas) return;
    int32_t hr = Canvas->GetDeviceCaps(HORZRES), hs = Canvas->GetDeviceCaps(HORZSIZE);
    int32_t vr = Canvas->GetDeviceCaps(VERTRES), vs = Canvas->GetDeviceCaps(VERTSIZE);
    if (hr <= 0 || hs <= 0) { // a device that does not know its size: 96 pixels per inch
        hr = 96;
        hs = 25;
    }
    if (vr <= 0 || vs <= 0) {
        vr = 96;
        vs = 25;
    }
    // The divisor 1000 is 10 for tenths of a millimetre times 100 for percent. A width of 1000 at
    // zoom 100 on a device with 96 pixels per 25 mm gives 1000 * 9600 / 25000 = 384 pixels.
    const int32_t vw =
        ScaleDiv(FChartWidth, static_cast<int64_t>(hr) * FZoom, static_cast<int64_t>(hs) * 1000);
    const int32_t vh =
        ScaleDiv(FChartHeight, static_cast<int64_t>(vr) * FZoom, static_cast<int64_t>(vs) * 1000);
    Canvas->SetMapMode(MM_ANISOTROPIC);
    Canvas->SetWindowExtEx(std::max(1, FChartWidth), std::max(1, FChartHeight));
    Canvas->SetViewportExtEx(vw, vh);
    // Scroll positions are pixels but the window origin is in logical units. With width 1000 shown
    // on 384 pixels, a scroll of 96 becomes an origin of 250.
    Canvas->SetWindowOrgEx(MulDiv(HorzScrollPos, FChartWidth, vw), MulDiv(VertScrollPos, FChartHeight, vh));
    PaintBoxWidth = vw;
    PaintBoxHeight = vh;
}

void TTVChart::SetupPrintMapping(TCanvas* Canvas) {
    if (!Canvas) return;
    const int32_t hr = Canvas->GetDeviceCaps(HORZRES), hs = Canvas->GetDeviceCaps(HORZSIZE);
    const int32_t vr = Canvas->GetDeviceCaps(VERTRES), vs = Canvas->GetDeviceCaps(VERTSIZE);
    Canvas->SetMapMode(MM_ANISOTROPIC);
    Canvas->SetWindowExtEx(std::max(1, FChartWidth), std::max(1, FChartHeight));
    // The integer division takes the page in whole millimetres: 1000 becomes 100 mm, which on 4800
    // pixels over 200 mm is 2400 pixels.
    const int32_t vw =
        hs > 0 ? static_cast<int32_t>(Trunc(static_cast<double>(hr) * (FChartWidth / 10) / hs)) : 0;
    const int32_t vh =
        vs > 0 ? static_cast<int32_t>(Trunc(static_cast<double>(vr) * (FChartHeight / 10) / vs)) : 0;
    // An unknown device size or a page below one pixel gives 0 above; an extent of 1 is used
    // instead, so that the viewport never has a zero extent.
    Canvas->SetViewportExtEx(vw != 0 ? vw : 1, vh != 0 ? vh : 1);
    Canvas->SetWindowOrgEx(0, 0);
}

// The margins and sizes are kept as a damaged file may give them: the edges are formed in 64 bits and
// saturated.

int TTVChart::SplitY() const {
    // With height 1000, margins of 100 and ratio 0.7 the plot is 800 high and the split lies at
    // 100 + 560 = 660.
    const int64_t plot = int64_t{FChartHeight} - FMarginTop - FMarginBottom;
    return Clamp32(int64_t{FMarginTop} + Round32(GetSplitRatio() * double(plot)));
}

TRect TTVChart::PlotRect() const {
    return TRect{FMarginLeft, FMarginTop, Clamp32(int64_t{FChartWidth} - FMarginRight),
                 Clamp32(int64_t{FChartHeight} - FMarginBottom)};
}

void TTVChart::GetPlotRect(const TTVAxis* YAxis, TPoint& TopLeft, TPoint& BottomRight) const {
    const TRect plot = PlotRect();
    if (YAxis && YAxis == FQAxis.get()) {
        TopLeft = {FMarginLeft, SplitY()};
        BottomRight = {plot.Right, plot.Bottom};
        return;
    }
    TopLeft = {FMarginLeft, FMarginTop};
    BottomRight = {plot.Right, FQAxis->Visible() ? SplitY() : plot.Bottom};
}

TRect TTVChart::DiagramRect(const TTVAxis* YAxis) const {
    TRect r = PlotRect();
    // With the split off, the Q axis too is mapped into the whole plot.
    if (!FQDiagram) return r;
    if (YAxis && YAxis == FQAxis.get())
        r.Top = SplitY();
    else
        r.Bottom = SplitY();
    return r;
}

TPoint TTVChart::MapScaled(double xs, double ys, const TTVAxis* XAxis, const TTVAxis* YAxis) const {
    const TRect r = DiagramRect(YAxis);
    double xlo = 0, xhi = 1, ylo = 0, yhi = 1;
    if (XAxis) XAxis->ScaleRange(xlo, xhi);
    if (YAxis) YAxis->ScaleRange(ylo, yhi);
    TPoint p = RealToScreen(r, xlo, ylo, xhi, yhi, xs, ys);
    // Inversion mirrors the finished y inside the rectangle, so the axis limits keep their order.
    // MapChartToReal undoes it in scale units.
    if (YAxis && YAxis->Invert()) p.Y = MirrorInRange(r.Top, r.Bottom, p.Y);
    return p;
}

TPoint TTVChart::GetScreenPoint(double ax, double ay, const TTVAxis* XAxis, const TTVAxis* YAxis) const {
    double xs = ax, ys = ay, lo, hi;
    if (XAxis && !XAxis->ScaleValue(ax, xs)) {
        XAxis->ScaleRange(lo, hi);
        // ScaleRange already answers in scale units, so the lower end goes straight to MapScaled
        // and must not pass through ScaleValue again.
        xs = lo;
    }
    if (YAxis && !YAxis->ScaleValue(ay, ys)) {
        YAxis->ScaleRange(lo, hi);
        ys = lo;
    }
    return MapScaled(xs, ys, XAxis, YAxis);
}

TPoint TTVChart::GetScreenPoint(double ax, double ay, const TTVAxis* XAxis, const TTVAxis* YAxis,
                                bool& Valid) const {
    double xs = ax, ys = ay;
    // The finite checks also cover a coordinate without an axis, which no ScaleValue call would
    // test.
    Valid = (!XAxis || XAxis->ScaleValue(ax, xs)) && (!YAxis || YAxis->ScaleValue(ay, ys)) &&
            std::isfinite(ax) && std::isfinite(ay);
    if (!Valid) return TPoint{0, 0};
    return MapScaled(xs, ys, XAxis, YAxis);
}

TPoint TTVChart::BasePoint(const TTVAxis* XAxis, const TTVAxis* YAxis) const {
    return GetScreenPoint(0, 0, XAxis, YAxis);
}

TPoint TTVChart::MapMousePos(TCanvas* PaintBoxCanvas, int X, int Y) {
    if (!PaintBoxCanvas) return TPoint{X, Y};
    SetupScreenMapping(PaintBoxCanvas);
    // The scroll is taken off in pixels, and the window origin that DPtoLP adds is taken off
    // below. With scroll 96, origin 250 and 1000 units on 384 pixels, X = 480 gives 1250 and then
    // 1000.
    TPoint p = PaintBoxCanvas->DPtoLP(TPoint{X - HorzScrollPos, Y - VertScrollPos});
    const TPoint org = PaintBoxCanvas->Mapping().WindowOrg;
    return TPoint{p.X - org.X, p.Y - org.Y};
}

bool TTVChart::MapMousePosReal(TCanvas* PaintBoxCanvas, int X, int Y, const TTVAxis* XAxis,
                               const TTVAxis* YAxis, TDblPoint& RealPos) {
    const TPoint p = MapMousePos(PaintBoxCanvas, X, Y);
    return MapChartToReal(p.X, p.Y, XAxis, YAxis, RealPos);
}

bool TTVChart::MapChartToReal(int X, int Y, const TTVAxis* XAxis, const TTVAxis* YAxis,
                              TDblPoint& RealPos) const {
    TPoint tl, br;
    GetPlotRect(YAxis, tl, br);
    const TRect r{tl.X, tl.Y, br.X, br.Y};
    double xlo = 0, xhi = 1, ylo = 0, yhi = 1;
    if (XAxis) XAxis->ScaleRange(xlo, xhi);
    if (YAxis) YAxis->ScaleRange(ylo, yhi);
    double x, y;
    const bool inside = ScreenToReal(r, TPoint{X, Y}, xlo, ylo, xhi, yhi, x, y);
    // The mirror is undone before the powers of ten because it was applied in scale units. On an
    // inverted logarithmic axis from 1 to 1000 the scale runs 0..3, so a y of 1 becomes 2 and then
    // 100.
    if (YAxis && YAxis->Invert()) y = yhi - (y - ylo);
    if (XAxis && XAxis->Log()) x = std::pow(10.0, x);
    if (YAxis && YAxis->Log()) y = std::pow(10.0, y);
    // The position is filled in even when the point lies outside the rectangle; only the result
    // tells the two cases apart.
    RealPos = {x, y};
    return inside;
}

// --- series layout ---

bool TTVChart::MatrixPoints(const TMtx* Mtx, int XCol, int YCol, int StartRow, int EndRow,
                            const TTVAxis* XAxis, const TTVAxis* YAxis, std::vector<TPoint>& Points) const {
    Points.clear();
    if (!Mtx || Mtx->Rows() == 0) return false;
    if (XCol < 0 || YCol < 0 || XCol >= Mtx->Cols() || YCol >= Mtx->Cols()) return false;
    const int first = std::max(0, StartRow);
    const int last = std::min(Mtx->Rows() - 1, EndRow);
    for (int r = first; r <= last; ++r) {
        bool valid;
        TPoint p = GetScreenPoint((*Mtx)(r, XCol), (*Mtx)(r, YCol), XAxis, YAxis, valid);
        // Skipped rows leave no gap, so an index into Points is not a row number and a line joins
        // the rows on either side. The result is true even if no row was kept.
        if (valid) Points.push_back(p);
    }
    return true;
}

std::vector<TDblPoint> TTVChart::SplineCurve(const std::vector<TDblPoint>& P) {
    std::vector<TDblPoint> out;
    const size_t n = P.size();
    if (n < 3) return P;
    out.push_back(P[0]);
    for (size_t i = 0; i + 1 < n; ++i) {
        // At both ends of the curve the missing neighbour is replaced by the end point itself.
        const TDblPoint p0 = P[i == 0 ? 0 : i - 1], p1 = P[i], p2 = P[i + 1],
                        p3 = P[i + 2 < n ? i + 2 : n - 1];
        const double len = std::hypot(p2.x - p1.x, p2.y - p1.y);
        // One step per 8 units, within 2..48: a segment of 100 units gets 12 steps, one of 10
        // units gets 2.
        const int steps = std::clamp(static_cast<int>(len / 8), 2, 48);
        for (int s = 1; s <= steps; ++s) {
            const double t = static_cast<double>(s) / steps, t2 = t * t, t3 = t2 * t;
            auto cr = [&](double a, double b, double c, double d) {
                // At t = 0 this gives b and at t = 1 it gives c; a and d only bend the curve
                // between them.
                return 0.5 * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 +
                              (-a + 3 * b - 3 * c + d) * t3);
            };
            out.push_back({cr(p0.x, p1.x, p2.x, p3.x), cr(p0.y, p1.y, p2.y, p3.y)});
        }
        out.back() = p2; // exactly through the point
    }
    return out;
}

TVertSeriesLayout TTVChart::LayoutDataVert(const TMtx& MTX, int XCol, int YCol, int StartRow, int EndRow,
                                           const TTVAxis* XAxis, const TTVAxis* YAxis,
                                           TDataLineStyle LineStyle, bool Fill) const {
    TVertSeriesLayout L;
    // The result can be ignored, because Points is left empty when the matrix or the columns are
    // refused.
    MatrixPoints(&MTX, XCol, YCol, StartRow, EndRow, XAxis, YAxis, L.Points);
    const auto& pts = L.Points;
    if (LineStyle == dlNone || pts.empty()) return L;
    // the left edge of the value range (the axis's lower end, also on a logarithmic axis)
    double lo, hi;
    if (XAxis)
        XAxis->ScaleRange(lo, hi);
    else
        lo = 0, hi = 1;
    // Only X is used, so the 0 passed for y has no effect on the edge.
    const double baseX = MapScaled(lo, 0, XAxis, YAxis).X;
    std::vector<TDblPoint> dp;
    dp.reserve(pts.size());
    for (const TPoint& p : pts)
        dp.push_back({static_cast<double>(p.X), static_cast<double>(p.Y)});

    if (LineStyle == dlLine || LineStyle == dlSpline) {
        // A single point makes no line, but Points is still returned so that its marker can be
        // drawn.
        if (dp.size() < 2) return L;
        L.Path = LineStyle == dlSpline ? SplineCurve(dp) : dp;
        if (Fill) {
            L.Area.push_back({baseX, L.Path.front().y});
            L.Area.insert(L.Area.end(), L.Path.begin(), L.Path.end());
            L.Area.push_back({baseX, L.Path.back().y});
            L.AreaFilled = true;
        }
        return L;
    }
    // histogram: each row a bar between the midpoints to its neighbours' depths
    if (dp.size() == 1) { // no neighbours: a bar of no height from the left edge to the point
        L.Path = {{baseX, dp[0].y}, dp[0]};
        return L;
    }
    double ylo, yhi;
    if (YAxis)
        YAxis->ScaleRange(ylo, yhi);
    else
        ylo = 0, yhi = 1;
    // the canvas y of YAxis.Min and YAxis.Max: the first bar starts no farther out than the one, the
    // last bar ends no farther out than the other
    const double yMinEdge = MapScaled(lo, ylo, XAxis, YAxis).Y;
    const double yMaxEdge = MapScaled(lo, yhi, XAxis, YAxis).Y;
    const size_t n = dp.size() - 1;
    auto towards = [](double a, double b) { return a + (b - a) / 2; };
    L.Area.push_back({baseX, 0});
    for (size_t h = 0; h <= n; ++h) {
        // The outer bars reach beyond their points by half the distance to the only neighbour.
        // Points at y 100, 200 and 400 give bars 50..150, 150..300 and 300..500 before the ends
        // are limited.
        double start = h == 0 ? dp[0].y - (dp[1].y - dp[0].y) / 2 : towards(dp[h].y, dp[h - 1].y);
        double end = h == n ? dp[n].y + (dp[n].y - dp[n - 1].y) / 2 : towards(dp[h].y, dp[h + 1].y);
        // A negative product means that start lies on the far side of the axis's minimum edge,
        // whichever way the axis runs. With edges at 100 and 900, a start of 50 gives -50 * 800
        // and is moved to 100.
        if (h == 0 && (start - yMinEdge) * (yMaxEdge - yMinEdge) < 0) start = yMinEdge;
        if (h == n && (end - yMaxEdge) * (yMinEdge - yMaxEdge) < 0) end = yMaxEdge;
        L.Area.push_back({dp[h].x, start});
        L.Area.push_back({dp[h].x, end});
    }
    // The first corner was added with a placeholder y; it takes the first bar's start only now,
    // after that start has been limited.
    L.Area[0].y = L.Area[1].y;
    L.Area.push_back({baseX, L.Area.back().y});
    L.AreaFilled = Fill;
    return L;
}

} // namespace kv
