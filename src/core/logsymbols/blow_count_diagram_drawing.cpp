// The blow-count diagram drawn on paper, on the screen and into CAD drawings, and its legend sample.
//
// Paper and CAD share one page layout (CAD negates every y); the screen works in the item's own frame
// in DIP. Loops over depths are bounded: the rows stop at 30 m, the metre and half-metre lines at
// MaxDrawnSpan, and a step of 0 or less (scales coarser than 1:5000, more than 1000 blows per cm)
// draws nothing for that step. Across, the raster stops at DrawnMaxPunches, and the page layout's
// edges are bounded to FarCoordinate, so that the steps from them never wrap round.

#include "core/foundation/cad_export.h"
#include "core/foundation/canvas_text.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/utilities.h"
#include "core/logsymbols/blow_count_diagram.h"
#include "core/logsymbols/log_drawing.h"
#include "core/settings/init_info.h"
#include "core/settings/settings_variables.h"
#include "platform/cad/cad_entities.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/canvas.h"
#include "platform/rtl/arith.h"

#include <algorithm>
#include <cmath>

namespace kv {

namespace {

/// The standard caption of the count axis; characters 13 and 14 ("10") are an index.
const QString& StandardCaption() {
    static const QString text = QStringLiteral("Schlagzahl N10 für 10 cm Eindringtiefe");
    return text;
}
constexpr int32_t CaptionIndexFrom = 13;
constexpr int32_t CaptionIndexCount = 2;

/// Metres of depth the metre and half-metre loops cover at most (a user's end depth may be anything).
constexpr double MaxDrawnSpan = 1000.0;

/// The whole metres from 1 on that the span covers, bounded.
int32_t wholeMetres(double Span) {
    if (!(Span >= 1)) return 0;
    return static_cast<int32_t>(std::min(std::floor(Span), MaxDrawnSpan));
}

/// The page layout shared by paper and CAD (page coordinates, y down).
struct TPageLayout {
    bool Left = false;
    int32_t X0 = 0, XR = 0, YT = 0, YB = 0;
    int32_t MaxW = 0;
    int32_t Step10 = 0; ///< width of 10 blows
    int32_t Rows = 0;
    int32_t Scale = 100;

    TPageLayout(const TSchlagzahldiagramm& D, TPoint O) {
        const TRect r = D.DrawRect();
        Left = D.LeftHand();
        X0 = ClampFar(int64_t{O.X} + r.Left);
        XR = ClampFar(int64_t{O.X} + r.Right);
        YT = ClampFar(int64_t{O.Y} + r.Top);
        Scale = D.Scale();
        // a top far above the end depth: the area ends MaxDrawnSpan below the top
        YB = ClampFar(
            std::min<int64_t>(int64_t(O.Y) + r.Bottom, YT + int64_t(MaxDrawnSpan * UnitsPerMeter / Scale)));
        MaxW = D.MaxW();
        Step10 = 1000 / D.EffectivePunchesPerCM();
        Rows = D.DrawnRows();
    }
    /// The x of the depth axis.
    int32_t Axis() const { return Left ? XR : X0; }
    int32_t RowY(int32_t I) const {
        return YT + static_cast<int32_t>(int64_t(I) * (UnitsPerMeter / 10) / Scale);
    }
    /// The end of a bar of that length.
    int32_t BarEnd(int32_t Length) const {
        return Clamp32(Left ? int64_t{XR} - Length : int64_t{X0} + Length);
    }
    /// The bar area.
    TRect Area() const { return Left ? Rect(XR - MaxW, YT, XR, YB) : Rect(X0, YT, X0 + MaxW, YB); }
    /// x of the vertical line of a x 10 blows (the dashed raster).
    int32_t TenLine(int32_t A, int32_t PerCM) const {
        const int32_t d = Round32(A * 10.0 / PerCM * 100);
        return Left ? XR - d : X0 + d;
    }
    /// Steps of the metre raster.
    int32_t HalfMetre() const {
        return static_cast<int32_t>(int64_t(UnitsPerMeter) * 5 / (int64_t(Scale) * 10));
    }
    int32_t Metre() const { return UnitsPerMeter / Scale; }
    /// The axes: foot of the depth axis (extended by Foot), corner, end of the count axis.
    std::vector<TPoint> Axes(int32_t Foot) const {
        if (Left) return {{XR, YB + Foot}, {XR, YT}, {X0, YT}};
        return {{X0, YB + Foot}, {X0, YT}, {XR, YT}};
    }
    std::vector<TPoint> DownArrow() const {
        const int32_t a = Axis();
        return {{a, YB + 35}, {a - 10, YB + 15}, {a + 10, YB + 15}};
    }
    std::vector<TPoint> CountArrow() const {
        if (Left) return {{X0, YT}, {X0 + 25, YT - 10}, {X0 + 25, YT + 10}};
        return {{XR + 25, YT}, {XR, YT - 10}, {XR, YT + 10}};
    }
    /// Left edge of the raster number of i x 10 blows.
    int32_t RasterNumberX(int32_t I) const { return Left ? X0 + MaxW - I * Step10 : X0 + I * Step10; }
};

/// The raster steps of a style: x step, x major, y step, y major; false for the styles without grid.
bool gridSteps(TRasterStyle Style, const TPageLayout& L, int32_t (&Steps)[4]) {
    switch (Style) {
    case rstRaster:
    case rstRasterZahl:
        Steps[0] = Steps[1] = L.Step10;
        Steps[2] = L.HalfMetre();
        Steps[3] = L.Metre();
        return true;
    case rstMillimeter:
        Steps[0] = Steps[2] = 10;
        Steps[1] = Steps[3] = 100;
        return true;
    default:
        return false;
    }
}

} // namespace

// --- paper ---

void TSchlagzahldiagramm::DrawXAxisLabel(TPoint Point, TCanvas& Canvas) {
    Canvas.Brush().Style = bsClear;
    if (fXBeschriftung == xbStandard)
        TextOutWithIndex(Canvas, Point.X, Point.Y, StandardCaption(), CaptionIndexFrom, CaptionIndexCount,
                         true);
    else if (fXBeschriftung == xbUser)
        Canvas.TextOut(Point.X, Point.Y, fXAxisText);
}

void TSchlagzahldiagramm::Draw(TPoint OffSet, TCanvas& Canvas) {
    if (GetScale() <= 0) return;
    const TPageLayout L(*this, OffSet);
    const int32_t perCM = EffectivePunchesPerCM();

    Canvas.Polyline(L.Axes(25));
    Canvas.Brush().Style = bsSolid;
    Canvas.Brush().Color = clWhite;
    Canvas.Polygon(L.DownArrow());
    Canvas.Polygon(L.CountArrow());

    int32_t steps[4];
    if (fRasterStyle == rstVertLine) {
        Canvas.Pen().Style = psDash;
        Canvas.Pen().Width = 1;
        for (int32_t a = 1; a <= DrawnMaxPunches() / 10 - 1; ++a) {
            const int32_t x = L.TenLine(a, perCM);
            Canvas.MoveTo(x, L.YT);
            Canvas.LineTo(x, L.YB);
        }
        Canvas.Pen().Style = psSolid;
        Canvas.Pen().Width = 2;
    } else if (gridSteps(fRasterStyle, L, steps)) {
        DrawRaster(Canvas, L.Area(), steps[0], steps[1], steps[2], steps[3]);
        if (fRasterStyle == rstRasterZahl) {
            Canvas.Brush().Style = bsClear;
            const int32_t h = Canvas.TextHeight(QStringLiteral("Xy"));
            for (int32_t i = 0; i <= DrawnMaxPunches() / 10; ++i)
                Canvas.TextOut(L.RasterNumberX(i), L.YT - h, QString::number(i * 10));
        }
    }

    Canvas.Pen().Style = psSolid;
    Canvas.Pen().Width = 2;
    Canvas.Brush().Style = bsSolid;
    for (int32_t i = 0; i < L.Rows; ++i) {
        const int32_t n = Blows(i);
        Canvas.Brush().Color = rowColor(n);
        const int32_t a = L.Axis(), e = L.BarEnd(BarLength(n));
        Canvas.Rectangle(std::min(a, e), L.RowY(i), std::max(a, e), L.RowY(i + 1));
    }

    if (FShowNumbers) {
        Canvas.Brush().Style = bsClear;
        const int32_t savedHeight = Canvas.Font().Height;
        const int32_t rh = Round32(UnitsPerMeter * 0.1 / GetScale());
        if (rh < std::abs(savedHeight)) Canvas.Font().Height = std::abs(rh - 2);
        const int32_t dy = ((UnitsPerMeter / 10) / GetScale() - Canvas.TextHeight(QStringLiteral("12"))) / 2;
        for (int32_t i = 0; i < L.Rows; ++i) {
            const int32_t n = Blows(i);
            if (n < 1) continue;
            const QString text = QString::number(n);
            const int32_t x = Clamp32(L.Left ? int64_t{L.XR} - Canvas.TextWidth(text) - BarLength(n)
                                             : int64_t{L.X0} + BarLength(n));
            Canvas.TextOut(x, L.RowY(i) + dy, text);
        }
        Canvas.Font().Height = savedHeight;
    }

    const int32_t h = Canvas.TextHeight(QStringLiteral("Xy"));
    // above the diagram's left end, as on the screen
    DrawXAxisLabel(TPoint{L.X0, L.YT - (fRasterStyle == rstRasterZahl ? 2 * h : h)}, Canvas);

    if (FDepthLabels) {
        const TRect area = L.Area();
        DrawDepthRuler(Canvas, area, 10, 0.0, 1.0, !L.Left, L.HalfMetre(), L.Metre(), true, MSLProfil(),
                       BenchmarkProfil(), GetDepth(), DepthMask);
        const QString caption = QStringLiteral("Tiefe (m)");
        Canvas.Brush().Style = bsClear;
        Canvas.TextOut(L.Left ? L.XR - Canvas.TextWidth(caption) : L.X0, L.YB + 40, caption);
    }
    DrawMarked(OffSet, Canvas);
}

void TSchlagzahldiagramm::DrawAsLegend(const TRect& OutRect, TCanvas& Canvas) {
    fLegendHeight = 250;
    FSchlagzahlPos = spRight;
    SetSndDepth(0.5);
    Draw(TPoint{OutRect.Left, OutRect.Top + 120}, Canvas);
    if (!FColorCoded) return;
    const TInitInfo& s = BlowCountSettings();
    Canvas.Brush().Style = bsClear;
    Canvas.TextOut(OutRect.Right, OutRect.Top + 50, QStringLiteral("Farben"));
    const TColor colours[3] = {s.PDSoftColor(), s.PDDenseColor(), s.PDCompactColor()};
    const char* names[3] = {"locker", "mitteldicht", "dicht"};
    for (int k = 0; k < 3; ++k) {
        const int32_t top = OutRect.Top + 120 + 40 * k;
        Canvas.Brush().Style = bsSolid;
        Canvas.Brush().Color = colours[k];
        Canvas.Rectangle(OutRect.Right, top, OutRect.Right + 100, top + 30);
        Canvas.Brush().Style = bsClear;
        Canvas.TextOut(OutRect.Right + 120, top, QString::fromUtf8(names[k]));
    }
    Canvas.Brush().Style = bsSolid;
    Canvas.Brush().Color = clWhite;
}

// --- screen ---

namespace {

float dip(double MM10) {
    return MM10ToDIP(static_cast<float>(MM10));
}

} // namespace

void TSchlagzahldiagramm::Draw(TDirect2DCanvas& Canvas) {
    if (GetScale() <= 0) return;
    TD2DRenderTarget& rt = Canvas.RenderTarget();
    const TD2DMatrix3x2F saved = BeginD2DFrame(Canvas, GetTransformation());
    const TD2DRectF area = GetDIP_Rect();
    const float W = area.right, H = std::min(area.bottom, dip(MaxDrawnSpan * UnitsPerMeter / GetScale()));
    const bool left = LeftHand();
    const int32_t perCM = EffectivePunchesPerCM();
    const double span = std::min(GetSndDepth() - GetDepth(), MaxDrawnSpan);
    const TD2DBrush* black = BlackBrush().get();
    const TD2DSolidColorBrushPtr grey = Canvas.CreateBrush(RasterGrey);

    // axes and open arrows; the hit margins
    const float u10 = dip(10), u35 = dip(35);
    float mLeft, mRight, mTop = -u10, mBottom = u35;
    if (!left) {
        D2DPolylineRT(rt, {{0, H + u10}, {0, 0}, {W + u10, 0}}, 1, black);
        D2DPolygonRT(rt, {{0, H + u35}, {-u10, H + u10}, {u10, H + u10}}, 1, black, nullptr);
        D2DPolygonRT(rt, {{W + u35, 0}, {W + u10, -u10}, {W + u10, u10}}, 1, black, nullptr);
        mLeft = -u10;
        mRight = u35;
    } else {
        D2DPolylineRT(rt, {{W, H + u10}, {W, 0}, {-u10, 0}}, 1, black);
        D2DPolygonRT(rt, {{W, H + u35}, {W - u10, H + u10}, {W + u10, H + u10}}, 1, black, nullptr);
        D2DPolygonRT(rt, {{-u35, 0}, {-u10, -u10}, {-u10, u10}}, 1, black, nullptr);
        mLeft = -u35;
        mRight = u10;
    }

    const auto savedFont = Canvas.Font().Height;
    auto tenX = [&](int32_t A) {
        const float d = dip(A * 1000.0 / perCM);
        return left ? W - d : d;
    };
    auto metreLines = [&] {
        const int32_t halves = span > 0 ? static_cast<int32_t>(std::floor(span * 2)) : 0;
        for (int32_t k = 1; k <= halves; ++k) {
            const float y = dip(UnitsPerMeter * (k * 0.5) / GetScale());
            const bool whole = k % 2 == 0;
            rt.DrawLine({0, y}, {W, y}, whole ? black : grey.get(), whole ? 1.0f : 0.5f);
        }
    };
    switch (fRasterStyle) {
    case rstVertLine:
        for (int32_t a = 1; a <= DrawnMaxPunches() / 10; ++a)
            rt.DrawLine({tenX(a), 0}, {tenX(a), H}, black, 0.5f, CustomDashStroke().get());
        break;
    case rstRaster:
    case rstRasterZahl:
        for (int32_t a = 1; a <= DrawnMaxPunches() / 10; ++a)
            rt.DrawLine({tenX(a), 0}, {tenX(a), H}, black, 1.0f);
        metreLines();
        rt.DrawRectangle(area, black, 1.0f);
        if (fRasterStyle == rstRasterZahl) {
            for (int32_t i = 0; i <= DrawnMaxPunches() / 10; ++i)
                D2DTextOut(Canvas, {tenX(i), -dip(5)}, QString::number(i * 10), 2, 1);
            mTop = std::min(mTop, -(Canvas.TextHeight(QStringLiteral("1")) + dip(5)));
        }
        break;
    case rstMillimeter: {
        const float s = dip(10);
        int32_t k = 1;
        for (float x = s; x < W; x = ++k * s)
            rt.DrawLine({left ? W - x : x, 0}, {left ? W - x : x, H}, k % 10 == 0 ? black : grey.get(),
                        k % 10 == 0 ? 1.0f : 0.5f);
        k = 1;
        for (float y = s; y < H; y = ++k * s)
            rt.DrawLine({0, y}, {W, y}, k % 10 == 0 ? black : grey.get(), k % 10 == 0 ? 1.0f : 0.5f);
        rt.DrawRectangle(area, black, 1.0f);
        break;
    }
    default:
        break;
    }

    // bars; rows of 0 are not drawn
    const int32_t rows = DrawnRows();
    auto rowY = [&](double I) { return dip(I * UnitsPerMeter / 10 / GetScale()); };
    auto barDip = [&](int32_t N) { return dip(double(std::min(N, DrawnMaxPunches())) * 100 / perCM); };
    for (int32_t i = 0; i < rows; ++i) {
        const int32_t n = Blows(i);
        if (n == 0) continue;
        const float len = barDip(n);
        const TD2DRectF bar =
            left ? TD2DRectF{W - len, rowY(i), W, rowY(i + 1)} : TD2DRectF{0, rowY(i), len, rowY(i + 1)};
        rt.FillRectangle(bar, Canvas.CreateBrush(rowColor(n)).get());
        rt.DrawRectangle(bar, black, 0.5f);
    }

    if (FShowNumbers) {
        Canvas.Font().Height = -std::max(Round32(MM10ToDIP(float(1000 / GetScale()))), 6);
        for (int32_t i = 0; i < rows; ++i) {
            const int32_t n = Blows(i);
            if (n == 0) continue;
            const float x = barDip(n) + dip(5);
            D2DTextOut(Canvas, {left ? W - x : x, rowY(i + 0.5)}, QString::number(n), left ? 1 : 0, 2);
        }
        Canvas.Font().Height = savedFont;
    }

    if (fXBeschriftung != xbAltitude) {
        float h = Canvas.TextHeight(QStringLiteral("Xy"));
        if (fRasterStyle == rstRasterZahl) h = dip(5) + 2 * h;
        if (fXBeschriftung == xbStandard)
            D2DTextOutWithIndex(Canvas, {0, -h}, StandardCaption(), CaptionIndexFrom, CaptionIndexCount,
                                true);
        else
            D2DTextOut(Canvas, {0, -h}, fXAxisText, 0, 0);
        mTop = std::min(mTop, -h);
    }

    if (FDepthLabels) {
        const double sea = MSLProfil() - GetDepth(), bench = BenchmarkProfil() - GetDepth();
        const int32_t metres = span >= 0 ? wholeMetres(span) : -1;
        for (int32_t d = 0; d <= metres; ++d) {
            const float y = dip(double(UnitsPerMeter) * d / GetScale());
            if (!left)
                rt.DrawLine({-dip(10), y}, {0, y}, black, 1.0f);
            else
                rt.DrawLine({W, y}, {W + dip(10), y}, black, 1.0f);
            if (d == 0) continue;
            const QString text = ReplaceDepthPlaceholders(DepthMask, d, sea, bench);
            const float tw = Canvas.TextWidth(text);
            if (!left) {
                D2DTextOut(Canvas, {-dip(15), y}, text, 1, 2);
                mLeft = std::min(mLeft, -dip(15) - tw);
            } else {
                D2DTextOut(Canvas, {W + dip(15), y}, text, 0, 2);
                mRight = std::max(mRight, dip(15) + tw);
            }
        }
        const QString caption = QStringLiteral("Tiefe (m)");
        D2DTextOut(Canvas, {left ? W : 0, H + dip(40)}, caption, left ? 1 : 0, 0);
        mBottom = std::max(mBottom, Canvas.TextHeight(caption) + dip(40));
    }

    EndD2DFrame(Canvas, TD2DRectF{mLeft, mTop, W + mRight, H + mBottom}, saved);
}

void TSchlagzahldiagramm::DrawAsLegend(TDirect2DCanvas& Canvas, const TD2DRectF& OutRect) {
    fLegendHeight = 250;
    FSchlagzahlPos = spRight;
    SetSndDepth(0.5);
    TD2DRenderTarget& rt = Canvas.RenderTarget();
    const TD2DMatrix3x2F saved = rt.GetTransform();
    rt.SetTransform(TD2DMatrix3x2F::Translation(OutRect.left, OutRect.top + dip(120)) * saved);
    Draw(Canvas);
    rt.SetTransform(saved);
    if (!FColorCoded) return;
    const TInitInfo& s = BlowCountSettings();
    D2DTextOut(Canvas, {OutRect.right, OutRect.top + dip(50)}, QStringLiteral("Farben"), 0, 0);
    const TColor colours[3] = {s.PDSoftColor(), s.PDDenseColor(), s.PDCompactColor()};
    const char* names[3] = {"locker", "mitteldicht", "dicht"};
    for (int k = 0; k < 3; ++k) {
        const float a = 120.0f + 40.0f * k;
        const TD2DRectF box{OutRect.right, OutRect.top + dip(a), OutRect.right + dip(100),
                            OutRect.top + dip(a + 30)};
        rt.FillRectangle(box, Canvas.CreateBrush(colours[k]).get());
        rt.DrawRectangle(box, BlackBrush().get(), 0.5f);
        D2DTextOut(Canvas, {box.right + dip(20), box.top}, QString::fromUtf8(names[k]), 0, 0);
    }
}

// --- CAD ---

namespace {

// page points of a diagram far down (a damaged file) are negated without wrapping round
TCadPoint cadAt(TPoint P) {
    return AcadPoint(P.X, -double(P.Y));
}

std::vector<TPoint> negated(std::vector<TPoint> Points, bool Close) {
    for (TPoint& p : Points)
        p.Y = CadY(p.Y);
    if (Close && !Points.empty()) Points.push_back(Points.front());
    return Points;
}

IAcadText* cadText(IAcadApplication& App, double X, double Y, const QString& Text, double Height,
                   int Alignment) {
    const TCadPoint at = AcadPoint(X, Y);
    IAcadText* t = AcadAddText(at, Text, App, Height, QStringLiteral("ProfilFont"));
    t->SetAlignment(Alignment);
    t->SetTextAlignmentPoint(at);
    return t;
}

} // namespace

void TSchlagzahldiagramm::DrawToDWG(TPoint OffSet, IAcadApplication& ACADapp, double FontHeight) {
    if (GetScale() <= 0) return;
    const TPageLayout L(*this, OffSet);
    const int32_t perCM = EffectivePunchesPerCM();
    IAcadDocument& doc = ACADapp.ActiveDocument();

    AcadAddPolyline(negated(L.Axes(15), false), clBlack, ACADapp, LineWidth);
    AcadAddPolyline(negated(L.DownArrow(), true), clBlack, ACADapp, LineWidth);
    AcadAddPolyline(negated(L.CountArrow(), true), clBlack, ACADapp, LineWidth);

    int32_t steps[4];
    if (fRasterStyle == rstVertLine) {
        if (!doc.HasLinetype(QStringLiteral("DASHED"))) doc.LoadLinetype(QStringLiteral("DASHED"));
        doc.SetActiveLinetype(QStringLiteral("DASHED"));
        for (int32_t a = 1; a <= DrawnMaxPunches() / 10 - 1; ++a) {
            const int32_t x = L.TenLine(a, perCM);
            AcadAddLine(AcadPoint(x, -double(L.YT)), AcadPoint(x, -double(L.YB)), clBlack, ACADapp);
        }
        doc.SetActiveLinetype(QStringLiteral("Continuous"));
    } else if (gridSteps(fRasterStyle, L, steps)) {
        const TRect area = L.Area();
        for (const TRasterLine& l : RasterLines(area, steps[0], steps[1], steps[2], steps[3]))
            AcadAddLine(cadAt(l.From), cadAt(l.To), l.Major ? clBlack : RasterGrey, ACADapp);
        AcadAddRectangle(AcadPoint(area.Left, -double(area.Top)), AcadPoint(area.Right, -double(area.Bottom)),
                         clBlack, ACADapp, true, clWhite, LineWidth);
        if (fRasterStyle == rstRasterZahl)
            for (int32_t i = 0; i <= DrawnMaxPunches() / 10; ++i)
                cadText(ACADapp, L.RasterNumberX(i), -(double(L.YT) - 5), QString::number(i * 10), FontHeight,
                        acAlignmentBottomCenter);
    }

    for (int32_t i = 0; i < L.Rows; ++i) {
        const int32_t n = Blows(i);
        const int32_t y0 = L.RowY(i), y1 = L.RowY(i + 1);
        const int32_t a = L.Axis(), e = L.BarEnd(BarLength(n));
        AcadAddRectangle(AcadPoint(std::min(a, e), -double(y0)), AcadPoint(std::max(a, e), -double(y1)),
                         clBlack, ACADapp, false, rowColor(n), LineWidth);
        if (FShowNumbers) {
            const double height = std::max(std::abs(double(y1) - y0) - 5, 8.0);
            const double mid = -(double(y0) + y1) / 2.0;
            cadText(ACADapp, L.Left ? e - 5.0 : e + 5.0, mid, QString::number(n), height,
                    L.Left ? acAlignmentMiddleRight : acAlignmentMiddleLeft);
        }
    }

    if (fXBeschriftung != xbAltitude) {
        const QString text = fXBeschriftung == xbStandard ? StandardCaption() : fXAxisText;
        const double y =
            fRasterStyle == rstRasterZahl ? -double(Round32(L.YT - FontHeight - 8)) : -double(L.YT);
        if (!text.isEmpty()) cadText(ACADapp, L.X0, y, text, FontHeight, acAlignmentBottomLeft);
    }

    if (FDepthLabels) {
        const double sea = MSLProfil() - GetDepth(), bench = BenchmarkProfil() - GetDepth();
        const int32_t metres = wholeMetres(GetSndDepth());
        for (int32_t d = 1; d <= metres; ++d) {
            const double y = double(L.YT) + static_cast<int32_t>(int64_t(d) * L.Metre());
            const QString text = ReplaceDepthPlaceholders(DepthMask, d, sea, bench);
            if (!L.Left) {
                AcadAddLine(AcadPoint(L.X0, -y), AcadPoint(L.X0 - 10.0, -y), clBlack, ACADapp, LineWidth);
                cadText(ACADapp, L.X0 - 15.0, -y, text, FontHeight, acAlignmentMiddleRight);
            } else {
                AcadAddLine(AcadPoint(L.XR, -y), AcadPoint(L.XR + 10.0, -y), clBlack, ACADapp, LineWidth);
                cadText(ACADapp, L.XR + 15.0, -y, text, FontHeight, acAlignmentMiddleLeft);
            }
        }
        cadText(ACADapp, L.Left ? L.XR : L.X0, -(double(L.YB) + 40), QStringLiteral("Tiefe [m]"), FontHeight,
                L.Left ? acAlignmentTopRight : acAlignmentTopLeft);
    }
}

void TSchlagzahldiagramm::DrawAsLegendDWG(const TRect& OutRect, IAcadApplication& ACADapp,
                                          double FontHeight) {
    SetSndDepth(0.5);
    DrawToDWG(TPoint{OutRect.Left, Clamp32(int64_t{OutRect.Top} + 120)}, ACADapp, FontHeight);
    if (!FColorCoded) return;
    const TInitInfo& s = BlowCountSettings();
    const double top = OutRect.Top, right = OutRect.Right;
    cadText(ACADapp, right, -(top + 50), QStringLiteral("Farben"), FontHeight, acAlignmentTopLeft);
    const TColor colours[3] = {s.PDSoftColor(), s.PDDenseColor(), s.PDCompactColor()};
    const char* names[3] = {"locker", "mitteldicht", "dicht"};
    for (int k = 0; k < 3; ++k) {
        const int32_t a = 120 + 40 * k;
        AcadAddRectangle(AcadPoint(right, -(top + a)), AcadPoint(right + 100, -(top + a + 30)), clBlack,
                         ACADapp, false, colours[k]);
        cadText(ACADapp, right + 120, -(top + a + 15), QString::fromUtf8(names[k]), FontHeight,
                acAlignmentMiddleLeft);
    }
}

} // namespace kv
