// The blow-count diagram drawn on paper, on the screen and into CAD drawings, and its legend sample.
//
// Paper and CAD share one page layout (CAD negates every y); the screen works in the item's own frame
// in DIP. Loops over depths are bounded: the rows stop at 30 m, the metre and half-metre lines at
// MaxDrawnSpan, and a step of 0 or less (scales coarser than 1:5000, more than 1000 blows per cm)
// draws nothing for that step. Across, the raster stops at DrawnMaxPunches, and the page layout's
// edges are bounded to FarCoordinate, so that the steps from them never wrap round.

#include "core/column/drawn_copy.h"
#include "core/foundation/cad_export.h"
#include "core/foundation/canvas_text.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/stream_font.h"
#include "core/foundation/text_box.h"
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
#include <memory>

namespace kv {

namespace {

/// The standard caption of the count axis; characters 13 and 14 ("10") are an index.
const QString& StandardCaption() {
    static const QString text = QStringLiteral("Schlagzahl N10 für 10 cm Eindringtiefe");
    return text;
}
constexpr int32_t CaptionIndexFrom = 13;
constexpr int32_t CaptionIndexCount = 2;

/// The depth axis's caption on paper and on screen, and in the CAD drawing (there with brackets).
const QString& DepthCaption() {
    static const QString text = QStringLiteral("Tiefe (m)");
    return text;
}
const QString& CadDepthCaption() {
    static const QString text = QStringLiteral("Tiefe [m]");
    return text;
}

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

/// A text of the diagram and the box it may use, 1/10 mm from the diagram's axis corner (the top of
/// the depth axis), y down; paper, screen and CAD place it there through the text fitting.
struct TDiagramText {
    QString Text;
    double Left = 0, Top = 0, Right = 0, Bottom = 0;
    TTextBoxFormat Format;
};

/// One line at a point (see LineTextBox), relative to the axis corner.
TDiagramText lineText(const QString& Text, const TStreamFont& Font, double X, double Y, int Align, int VAlign) {
    const TLineTextBox b = LineTextBox(Text, Font, X, Y, Align, VAlign);
    return TDiagramText{Text, b.Left, b.Top, b.Right, b.Bottom, b.Format};
}

/// Drops the texts whose boxes would reach into the box of the one kept before them (the texts in
/// order down the diagram); a kept text followed by dropped ones ends in an ellipsis, so the cut shows.
void keepApart(std::vector<TDiagramText>& Texts, const TStreamFont& Font) {
    std::vector<TDiagramText> kept;
    double bottom = -HUGE_VAL;
    bool cut = false;
    auto mark = [&] {
        if (!cut || kept.empty()) return;
        TDiagramText& t = kept.back();
        t.Text += QChar(0x2026);
        const double w = std::ceil(TextBoxWidth(t.Text, Font)) + 1;
        if (t.Format.RightLines)
            t.Left = t.Right - w;
        else if (t.Format.CentreLines) {
            const double m = (t.Left + t.Right) / 2;
            t.Left = m - w / 2;
            t.Right = m + w / 2;
        } else
            t.Right = t.Left + w;
        cut = false;
    };
    for (TDiagramText& t : Texts) {
        if (t.Top < bottom - 0.5) {
            cut = true;
            continue;
        }
        mark();
        kept.push_back(std::move(t));
        bottom = kept.back().Bottom;
    }
    mark();
    Texts = std::move(kept);
}

/// A mark beside the counts over the depths whose counts found no room (x from the axis corner, away
/// from the bars; Top and Bottom from the top of the depth axis). It is a line, so that it cannot be read
/// as part of a number.
struct TCountGap {
    double X = 0, Top = 0, Bottom = 0;
};

/// The counts of a diagram: each N >= 1 beside its bar, and the marks of the depths whose counts found no
/// room.
struct TCountTexts {
    std::vector<TDiagramText> Texts;
    std::vector<TCountGap> Gaps;
};

/// Room between a bar's end and its count, between the two columns of counts and before the gap marks.
constexpr double CountGap = 5;
/// The reach of the count axis's arrow beyond the bar area (on paper it ends 45 beyond it, left of the
/// log it begins CountGap inside it; on the screen it stands from 10 to 35 beyond) and half its height,
/// drawing units.
constexpr double CountArrowLength = 45, CountArrowHalfHeight = 10;

/// The counts beside their bars, relative to the axis corner. Each is centred on its row in the row's
/// height, set smaller down to the least height, never below. Where rows are thinner than a count at the
/// least height, the counts stand in two staggered columns, each count in two rows' height; a count that
/// finds room in neither column is left out, and a line beyond the counts marks the depths left out.
TCountTexts countTexts(const TSchlagzahldiagramm& D, const TStreamFont& Font, int32_t Rows) {
    TCountTexts r;
    if (D.Scale() <= 0) return r;
    const double row = UnitsPerMeter / 10.0 / D.Scale();
    const double least = LeastTextBoxLineHeight(Font), full = TextBoxLineHeight(Font);
    const bool staggered = row < least - 1e-9;
    const double h = std::clamp(staggered ? 2 * row : row, least, full);
    const int32_t sign = D.LeftHand() ? -1 : 1;
    // the reach of the bars from the axis over the rows a box from Top to Top + H spans
    auto barsUnder = [&](double Top, double H) {
        int32_t bar = 0;
        for (int32_t k = std::max<int32_t>(0, int32_t(Top / row)); k < Rows && k * row < Top + H; ++k)
            bar = std::max(bar, D.BarLength(D.Blows(k)));
        return double(bar);
    };
    struct TPlaced {
        QString Text;
        double Top, Near, Width;
    };
    std::vector<TPlaced> columns[2];
    double bottoms[2] = {-HUGE_VAL, -HUGE_VAL};
    std::vector<std::pair<int32_t, int32_t>> left; // runs of rows whose counts are left out
    bool inRun = false;                             // no count kept since the last run (empty rows join it)
    for (int32_t i = 0; i < Rows; ++i) {
        const int32_t n = D.Blows(i);
        if (n < 1) continue;
        const double top = std::max(0.0, (i + 0.5) * row - h / 2);
        const int c = top >= bottoms[0] - 0.5 ? 0 : (staggered && top >= bottoms[1] - 0.5 ? 1 : -1);
        if (c < 0) {
            if (inRun)
                left.back().second = i + 1;
            else
                left.emplace_back(i, i + 1);
            inRun = true;
            continue;
        }
        inRun = false;
        const QString text = QString::number(n);
        columns[c].push_back({text, top, barsUnder(top, h) + CountGap, std::ceil(TextBoxWidth(text, Font)) + 1});
        bottoms[c] = top + h;
    }
    // the counts at the top beyond the arrow of the count axis (on paper and on the screen)
    const double arrowFrom = D.MaxW() - CountGap, arrowTo = D.MaxW() + CountArrowLength;
    auto clearOfArrow = [&](TPlaced& T) {
        if (T.Top < CountArrowHalfHeight && T.Near < arrowTo && T.Near + T.Width > arrowFrom)
            T.Near = arrowTo + CountGap;
    };
    for (TPlaced& a : columns[0])
        clearOfArrow(a);
    // the second column beyond the first column's counts beside it
    for (TPlaced& b : columns[1]) {
        for (const TPlaced& a : columns[0])
            if (a.Top < b.Top + h && b.Top < a.Top + h) b.Near = std::max(b.Near, a.Near + a.Width + CountGap);
        clearOfArrow(b);
    }
    double far = CountGap;
    for (const auto& column : columns)
        for (const TPlaced& t : column) {
            far = std::max(far, t.Near + t.Width);
            TDiagramText d;
            d.Text = t.Text;
            d.Left = sign > 0 ? t.Near : -t.Near - t.Width;
            d.Right = d.Left + t.Width;
            d.Top = t.Top;
            d.Bottom = t.Top + h;
            d.Format.Centred = true;
            d.Format.RightLines = sign < 0;
            r.Texts.push_back(std::move(d));
        }
    std::sort(r.Texts.begin(), r.Texts.end(),
              [](const TDiagramText& A, const TDiagramText& B) { return A.Top < B.Top; });
    for (const auto& [from, to] : left)
        r.Gaps.push_back({sign * (far + CountGap), from * row, to * row});
    return r;
}

/// Room the strokes of the diagram leave round a count, drawing units.
constexpr double CountClearance = 1;

/// The boxes of the counts that the raster and the frame of the bar area break behind, on a canvas whose
/// axis corner is at (X, Y) and that takes Unit of its units for one drawing unit (y down). Every stroke
/// of the diagram that could run through a count (the lines of every raster style, the area's frame)
/// goes through SegmentsOutside with these boxes; the bars and the gap marks stand clear of the counts
/// by their layout.
std::vector<TClearBox> countBoxes(const TCountTexts& Counts, double X, double Y, double Unit) {
    std::vector<TClearBox> boxes;
    for (const TDiagramText& t : Counts.Texts)
        boxes.push_back({X + Unit * (t.Left - CountClearance), Y + Unit * (t.Top - CountClearance),
                         X + Unit * (t.Right + CountClearance), Y + Unit * (t.Bottom + CountClearance)});
    return boxes;
}

/// The depth labels of the whole metres beside the depth axis (the first left out), on the side away
/// from the bars; those that would overprint the one above left out.
std::vector<TDiagramText> depthTexts(const TSchlagzahldiagramm& D, const TStreamFont& Font, double Span,
                                     double SeaLevel, double Benchmark) {
    std::vector<TDiagramText> texts;
    if (D.Scale() <= 0 || !(Span >= 1)) return texts;
    const int32_t metres = static_cast<int32_t>(std::min(std::floor(Span), 1000.0));
    for (int32_t d = 1; d <= metres; ++d) {
        const double y = double(UnitsPerMeter) * d / D.Scale();
        const QString text = ReplaceDepthPlaceholders(DepthMask, d, SeaLevel, Benchmark);
        texts.push_back(D.LeftHand() ? lineText(text, Font, 15, y, 0, 2) : lineText(text, Font, -15, y, 1, 2));
    }
    keepApart(texts, Font);
    return texts;
}

/// The raster's count numbers above the bar area, each centred on its line of 10 blows in a box as
/// wide as the step (they never reach into each other). X of the axis corner is 0.
std::vector<TDiagramText> rasterTexts(const TSchlagzahldiagramm& D, const TStreamFont& Font, int32_t PerCM) {
    std::vector<TDiagramText> texts;
    const double step = 1000.0 / PerCM, h = std::ceil(TextBoxLineHeight(Font));
    for (int32_t i = 0; i <= D.DrawnMaxPunches() / 10; ++i) {
        const double x = D.LeftHand() ? -i * step : i * step;
        TDiagramText t;
        t.Text = QString::number(i * 10);
        t.Left = x - step / 2;
        t.Right = x + step / 2;
        t.Bottom = -5;
        t.Top = t.Bottom - h;
        t.Format.Centred = false;
        t.Format.CentreLines = true;
        texts.push_back(std::move(t));
    }
    return texts;
}

/// The caption of the count axis (the user's text) over the diagram, from its far end to the arrow.
TDiagramText userCaption(const TSchlagzahldiagramm& D, const TStreamFont& Font, double Width, double Top) {
    TDiagramText t;
    t.Text = D.XAxisText();
    const double h = std::ceil(TextBoxLineHeight(Font));
    t.Left = D.LeftHand() ? -Width - 25 : 0;
    t.Right = D.LeftHand() ? 0 : Width + 25;
    t.Top = Top;
    t.Bottom = Top + h;
    t.Format.Centred = false;
    t.Format.RightLines = D.LeftHand();
    return t;
}

void drawTexts(TCanvas& Canvas, const std::vector<TDiagramText>& Texts, const TStreamFont& Font, int32_t X,
               int32_t Y) {
    Canvas.Brush().Style = bsClear;
    for (const TDiagramText& t : Texts)
        DrawTextBox(Canvas, t.Text,
                    TRect{ClampFar(X + std::llround(t.Left)), ClampFar(Y + std::llround(t.Top)),
                          ClampFar(X + std::llround(t.Right)), ClampFar(Y + std::llround(t.Bottom))},
                    Font, t.Format);
    Font.GetFont(Canvas.Font());
}

void drawTexts(TDirect2DCanvas& Canvas, const std::vector<TDiagramText>& Texts, const TStreamFont& Font,
               float X) {
    auto d = [](double V) { return MM10ToDIP(static_cast<float>(V)); };
    for (const TDiagramText& t : Texts)
        D2DDrawTextBox(Canvas, t.Text, TD2DRectF{X + d(t.Left), d(t.Top), X + d(t.Right), d(t.Bottom)}, Font,
                       t.Format);
    D2DSetFont(&Font, &Canvas);
}

/// The paper canvas's font as the text fitting takes it.
TStreamFont fontOf(TCanvas& Canvas) {
    TStreamFont f;
    f.Assign(Canvas.Font());
    return f;
}

} // namespace

// --- paper ---

double TSchlagzahldiagramm::TopLabelsHeight(const TStreamFont& Font) const {
    const int rows = (fRasterStyle == rstRasterZahl ? 1 : 0) + (fXBeschriftung != xbAltitude ? 1 : 0);
    return std::max(CountArrowHalfHeight, 5 + rows * std::ceil(TextBoxLineHeight(Font)));
}

void TSchlagzahldiagramm::DrawXAxisLabel(TPoint Point, TCanvas& Canvas) {
    Canvas.Brush().Style = bsClear;
    const TStreamFont font = fontOf(Canvas);
    const double width = MaxW();
    if (fXBeschriftung == xbStandard) {
        // the index's smaller run has no place in a text box: the caption is set smaller, down to the
        // least height, so that it spans the diagram and its arrow at most
        const int32_t saved = Canvas.Font().Height;
        ShrinkFontToWidth(Canvas, StandardCaption(), width + 25);
        const int32_t least = LeastTextBoxHeight(saved);
        if (std::abs(Canvas.Font().Height) < std::abs(least)) Canvas.Font().Height = least;
        const int64_t w = std::min<int64_t>(Canvas.TextWidth(StandardCaption()), int64_t(width) + 25);
        TextOutWithIndex(Canvas, Clamp32(LeftHand() ? int64_t{Point.X} - w : int64_t{Point.X}), Point.Y,
                         StandardCaption(), CaptionIndexFrom, CaptionIndexCount, true);
        Canvas.Font().Height = saved;
    } else if (fXBeschriftung == xbUser) {
        drawTexts(Canvas, {userCaption(*this, font, width, 0)}, font, Point.X, Point.Y);
    }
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

    // the counts are laid out first: the raster breaks behind them
    const TStreamFont font = fontOf(Canvas);
    const TCountTexts counts = FShowNumbers ? countTexts(*this, font, L.Rows) : TCountTexts{};
    const std::vector<TClearBox> clear = countBoxes(counts, L.Axis(), L.YT, 1);

    int32_t steps[4];
    if (fRasterStyle == rstVertLine) {
        Canvas.Pen().Style = psDash;
        Canvas.Pen().Width = 1;
        for (int32_t a = 1; a <= DrawnMaxPunches() / 10 - 1; ++a) {
            const double x = L.TenLine(a, perCM);
            for (const TLineSegment& s : SegmentsOutside({x, double(L.YT), x, double(L.YB)}, clear)) {
                Canvas.MoveTo(Round32(s.X1), Round32(s.Y1));
                Canvas.LineTo(Round32(s.X2), Round32(s.Y2));
            }
        }
        Canvas.Pen().Style = psSolid;
        Canvas.Pen().Width = 2;
    } else if (gridSteps(fRasterStyle, L, steps)) {
        DrawRaster(Canvas, L.Area(), steps[0], steps[1], steps[2], steps[3], clear);
        if (fRasterStyle == rstRasterZahl)
            drawTexts(Canvas, rasterTexts(*this, font, perCM), font, L.Axis(), L.YT);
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
        drawTexts(Canvas, counts.Texts, font, L.Axis(), L.YT);
        Canvas.Pen().Width = 1;
        for (const TCountGap& g : counts.Gaps) {
            const int32_t x = ClampFar(L.Axis() + std::llround(g.X));
            Canvas.MoveTo(x, ClampFar(L.YT + std::llround(g.Top)));
            Canvas.LineTo(x, ClampFar(L.YT + std::llround(g.Bottom)));
        }
        Canvas.Pen().Width = 2;
    }

    const int32_t h = Round32(std::ceil(TextBoxLineHeight(font)));
    // above the diagram, from its far end on, as on the screen
    DrawXAxisLabel(TPoint{L.Axis(), L.YT - 5 - (fRasterStyle == rstRasterZahl ? 2 * h : h)}, Canvas);

    if (FDepthLabels) {
        const TRect area = L.Area();
        // the ticks of the whole metres; their labels kept apart
        DrawDepthRuler(Canvas, area, 10, 0.0, 1.0, !L.Left, L.HalfMetre(), L.Metre(), true, MSLProfil(),
                       BenchmarkProfil(), GetDepth(), QString());
        const double span = double(int64_t{L.YB} - L.YT) * GetScale() / UnitsPerMeter;
        std::vector<TDiagramText> texts =
            depthTexts(*this, font, span, MSLProfil() - GetDepth(), BenchmarkProfil() - GetDepth());
        texts.push_back(
            lineText(DepthCaption(), font, 0, double(int64_t{L.YB} - L.YT) + 40, L.Left ? 1 : 0, 0));
        drawTexts(Canvas, texts, font, L.Axis(), L.YT);
    }
    DrawMarked(OffSet, Canvas);
}

namespace {

/// The legend's sample of a diagram: a copy of it, right of its axis, at its own scale of counts and
/// 0.5 m deep; the diagram itself stays as it is.
std::unique_ptr<TSchlagzahldiagramm> legendSample(TSchlagzahldiagramm& D) {
    std::unique_ptr<TSchlagzahldiagramm> sample = DrawnCopy(D);
    sample->SetSchlagzahlPos(spRight);
    sample->SetFittedPunchesPerCM(0);
    sample->SetSndDepth(0.5);
    return sample;
}

} // namespace

void TSchlagzahldiagramm::DrawAsLegend(const TRect& OutRect, TCanvas& Canvas) {
    legendSample(*this)->Draw(TPoint{OutRect.Left, OutRect.Top + 120}, Canvas);
    if (!FColorCoded) return;
    const TInitInfo& s = BlowCountSettings();
    const TStreamFont font = fontOf(Canvas);
    std::vector<TDiagramText> texts{lineText(QStringLiteral("Farben"), font, 0, 50, 0, 0)};
    const TColor colours[3] = {s.PDSoftColor(), s.PDDenseColor(), s.PDCompactColor()};
    const char* names[3] = {"locker", "mitteldicht", "dicht"};
    for (int k = 0; k < 3; ++k) {
        const int32_t top = OutRect.Top + 120 + 40 * k;
        Canvas.Brush().Style = bsSolid;
        Canvas.Brush().Color = colours[k];
        Canvas.Rectangle(OutRect.Right, top, OutRect.Right + 100, top + 30);
        texts.push_back(lineText(QString::fromUtf8(names[k]), font, 120, 120 + 40 * k, 0, 0));
    }
    drawTexts(Canvas, texts, font, OutRect.Right, OutRect.Top);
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
    const TD2DRectF area = GetDIP_Rect();
    const float W = area.right, H = std::min(area.bottom, dip(MaxDrawnSpan * UnitsPerMeter / GetScale()));
    const bool left = LeftHand();
    // left of the log the depth axis stands at the diagram's right edge, as on paper
    const float x0 = left ? dip(GetWidth()) - W : 0.0f;
    const TD2DMatrix3x2F saved = BeginD2DFrame(Canvas, TD2DMatrix3x2F::Translation(x0, 0) * GetTransformation());
    const TStreamFont font = StreamFontOfScreen(Canvas);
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

    // the counts are laid out first: the raster and the area's frame break behind them
    const float axis = left ? W : 0.0f;
    const int32_t rows = DrawnRows();
    const TCountTexts counts = FShowNumbers ? countTexts(*this, font, rows) : TCountTexts{};
    const std::vector<TClearBox> clear = countBoxes(counts, axis, 0, dip(1));
    auto stroke = [&](TD2DPoint2F From, TD2DPoint2F To, const TD2DBrush* Brush, float Width,
                      const TD2DStrokeStyle* Style = nullptr) {
        for (const TLineSegment& s : SegmentsOutside({From.x, From.y, To.x, To.y}, clear))
            rt.DrawLine({float(s.X1), float(s.Y1)}, {float(s.X2), float(s.Y2)}, Brush, Width, Style);
    };
    auto frame = [&] {
        const std::vector<TLineSegment> edges{{area.left, area.top, area.right, area.top},
                                              {area.right, area.top, area.right, area.bottom},
                                              {area.right, area.bottom, area.left, area.bottom},
                                              {area.left, area.bottom, area.left, area.top}};
        if (!AnyBroken(edges, clear)) {
            rt.DrawRectangle(area, black, 1.0f);
            return;
        }
        for (const TLineSegment& e : edges)
            stroke({float(e.X1), float(e.Y1)}, {float(e.X2), float(e.Y2)}, black, 1.0f);
    };

    const float savedFont = Canvas.Font().Height;
    auto tenX = [&](int32_t A) {
        const float d = dip(A * 1000.0 / perCM);
        return left ? W - d : d;
    };
    auto metreLines = [&] {
        const int32_t halves = span > 0 ? static_cast<int32_t>(std::floor(span * 2)) : 0;
        for (int32_t k = 1; k <= halves; ++k) {
            const float y = dip(UnitsPerMeter * (k * 0.5) / GetScale());
            const bool whole = k % 2 == 0;
            stroke({0, y}, {W, y}, whole ? black : grey.get(), whole ? 1.0f : 0.5f);
        }
    };
    switch (fRasterStyle) {
    case rstVertLine:
        for (int32_t a = 1; a <= DrawnMaxPunches() / 10; ++a)
            stroke({tenX(a), 0}, {tenX(a), H}, black, 0.5f, CustomDashStroke().get());
        break;
    case rstRaster:
    case rstRasterZahl:
        for (int32_t a = 1; a <= DrawnMaxPunches() / 10; ++a)
            stroke({tenX(a), 0}, {tenX(a), H}, black, 1.0f);
        metreLines();
        frame();
        if (fRasterStyle == rstRasterZahl) {
            const std::vector<TDiagramText> texts = rasterTexts(*this, font, perCM);
            drawTexts(Canvas, texts, font, left ? W : 0.0f);
            if (!texts.empty()) mTop = std::min(mTop, dip(texts.front().Top));
        }
        break;
    case rstMillimeter: {
        const float s = dip(10);
        int32_t k = 1;
        for (float x = s; x < W; x = ++k * s)
            stroke({left ? W - x : x, 0}, {left ? W - x : x, H}, k % 10 == 0 ? black : grey.get(),
                   k % 10 == 0 ? 1.0f : 0.5f);
        k = 1;
        for (float y = s; y < H; y = ++k * s)
            stroke({0, y}, {W, y}, k % 10 == 0 ? black : grey.get(), k % 10 == 0 ? 1.0f : 0.5f);
        frame();
        break;
    }
    default:
        break;
    }

    // bars; rows of 0 are not drawn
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

    // the texts' boxes widen the hit shape (relative to the axis, 1/10 mm)
    auto widen = [&](const std::vector<TDiagramText>& Texts) {
        for (const TDiagramText& t : Texts) {
            mLeft = std::min(mLeft, axis + dip(t.Left));
            mRight = std::max(mRight, axis + dip(t.Right) - W);
            mTop = std::min(mTop, dip(t.Top));
            mBottom = std::max(mBottom, dip(t.Bottom) - H);
        }
    };
    if (FShowNumbers) {
        drawTexts(Canvas, counts.Texts, font, axis);
        widen(counts.Texts);
        for (const TCountGap& g : counts.Gaps) {
            const float x = axis + dip(g.X);
            rt.DrawLine({x, dip(g.Top)}, {x, dip(g.Bottom)}, black, 0.5f);
            mLeft = std::min(mLeft, x);
            mRight = std::max(mRight, x - W);
        }
    }

    if (fXBeschriftung != xbAltitude) {
        const float line = dip(std::ceil(TextBoxLineHeight(font)));
        const float top = -dip(5) - (fRasterStyle == rstRasterZahl ? 2 * line : line);
        if (fXBeschriftung == xbStandard) {
            // as on paper: set smaller to span the bars and the arrow at most
            ShrinkFontToWidth(Canvas, StandardCaption(), dip(MaxW() + 25));
            const float least = std::min(std::fabs(savedFont), std::max(0.7f * std::fabs(savedFont), dip(20)));
            if (std::fabs(Canvas.Font().Height) < least) Canvas.Font().Height = savedFont < 0 ? -least : least;
            const float w = std::min(Canvas.TextWidth(StandardCaption()), dip(MaxW() + 25));
            D2DTextOutWithIndex(Canvas, {left ? axis - w : axis, top}, StandardCaption(), CaptionIndexFrom,
                                CaptionIndexCount, true);
            Canvas.Font().Height = savedFont;
        } else {
            const std::vector<TDiagramText> texts{userCaption(*this, font, MaxW(), 0)};
            rt.SetTransform(TD2DMatrix3x2F::Translation(0, top) * rt.GetTransform());
            drawTexts(Canvas, texts, font, axis);
            rt.SetTransform(TD2DMatrix3x2F::Translation(0, -top) * rt.GetTransform());
        }
        mTop = std::min(mTop, top);
    }

    if (FDepthLabels) {
        const int32_t metres = span >= 0 ? wholeMetres(span) : -1;
        for (int32_t d = 0; d <= metres; ++d) {
            const float y = dip(double(UnitsPerMeter) * d / GetScale());
            if (!left)
                rt.DrawLine({-dip(10), y}, {0, y}, black, 1.0f);
            else
                rt.DrawLine({W, y}, {W + dip(10), y}, black, 1.0f);
        }
        std::vector<TDiagramText> texts =
            depthTexts(*this, font, span, MSLProfil() - GetDepth(), BenchmarkProfil() - GetDepth());
        texts.push_back(lineText(DepthCaption(), font, 0, double(H) * 254.0 / 96.0 + 40, left ? 1 : 0, 0));
        drawTexts(Canvas, texts, font, axis);
        widen(texts);
    }

    EndD2DFrame(Canvas, TD2DRectF{x0 + mLeft, mTop, x0 + W + mRight, H + mBottom}, saved);
}

void TSchlagzahldiagramm::DrawAsLegend(TDirect2DCanvas& Canvas, const TD2DRectF& OutRect) {
    TD2DRenderTarget& rt = Canvas.RenderTarget();
    const TD2DMatrix3x2F saved = rt.GetTransform();
    rt.SetTransform(TD2DMatrix3x2F::Translation(OutRect.left, OutRect.top + dip(120)) * saved);
    legendSample(*this)->Draw(Canvas);
    rt.SetTransform(saved);
    if (!FColorCoded) return;
    const TInitInfo& s = BlowCountSettings();
    const TStreamFont font = StreamFontOfScreen(Canvas);
    std::vector<TDiagramText> texts{lineText(QStringLiteral("Farben"), font, 0, 50, 0, 0)};
    const TColor colours[3] = {s.PDSoftColor(), s.PDDenseColor(), s.PDCompactColor()};
    const char* names[3] = {"locker", "mitteldicht", "dicht"};
    for (int k = 0; k < 3; ++k) {
        const float a = 120.0f + 40.0f * k;
        const TD2DRectF box{OutRect.right, OutRect.top + dip(a), OutRect.right + dip(100),
                            OutRect.top + dip(a + 30)};
        rt.FillRectangle(box, Canvas.CreateBrush(colours[k]).get());
        rt.DrawRectangle(box, BlackBrush().get(), 0.5f);
        texts.push_back(lineText(QString::fromUtf8(names[k]), font, 120, a, 0, 0));
    }
    rt.SetTransform(TD2DMatrix3x2F::Translation(0, OutRect.top) * saved);
    drawTexts(Canvas, texts, font, OutRect.right);
    rt.SetTransform(saved);
}

// --- CAD ---

namespace {

std::vector<TPoint> negated(std::vector<TPoint> Points, bool Close) {
    for (TPoint& p : Points)
        p.Y = CadY(p.Y);
    if (Close && !Points.empty()) Points.push_back(Points.front());
    return Points;
}

/// The font a CAD text of that height is fitted in (text boxes go into CAD at the font's height / 1.8).
TStreamFont cadFont(double Height) {
    TStreamFont f;
    f.SetFontHeight(Clamp32(std::llround(std::clamp(Height, 1.0, 1e6) * 1.8)));
    return f;
}

/// Texts relative to the page point (X, Y) (y down) into the CAD drawing, each fitted into its box.
void cadTexts(IAcadApplication& App, const std::vector<TDiagramText>& Texts, const TStreamFont& Font, double X,
              double Y) {
    for (const TDiagramText& t : Texts)
        AcadAddTextBox(FitTextBox(t.Text, t.Right - t.Left, t.Bottom - t.Top, Font, t.Format), X + t.Left,
                       Y + t.Top, App, QStringLiteral("ProfilFont"));
}

/// One line at the CAD point (X, Y) (y up) aligned to it as the alignment says.
void cadText(IAcadApplication& App, double X, double Y, const QString& Text, double Height, int Alignment) {
    int across = 0, down = 0;
    switch (Alignment) {
    case acAlignmentTopCenter:
    case acAlignmentMiddleCenter:
    case acAlignmentBottomCenter:
        across = 2;
        break;
    case acAlignmentTopRight:
    case acAlignmentMiddleRight:
    case acAlignmentBottomRight:
        across = 1;
        break;
    default:
        break;
    }
    if (Alignment >= acAlignmentMiddleLeft && Alignment <= acAlignmentMiddleRight) down = 2;
    if (Alignment >= acAlignmentBottomLeft) down = 1;
    const TStreamFont font = cadFont(Height);
    cadTexts(App, {lineText(Text, font, 0, 0, across, down)}, font, X, -Y);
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

    // the counts are laid out first, as on paper: the raster and the area's frame break behind them
    const TStreamFont font = cadFont(FontHeight);
    const TCountTexts counts = FShowNumbers ? countTexts(*this, font, L.Rows) : TCountTexts{};
    const std::vector<TClearBox> clear = countBoxes(counts, L.Axis(), L.YT, 1);
    // a line of the page (y down) into the drawing, in pieces outside the counts
    auto stroke = [&](const TLineSegment& Line, TColor Colour, int32_t Weight) {
        for (const TLineSegment& s : SegmentsOutside(Line, clear))
            AcadAddLine(AcadPoint(s.X1, -s.Y1), AcadPoint(s.X2, -s.Y2), Colour, ACADapp, Weight);
    };

    int32_t steps[4];
    if (fRasterStyle == rstVertLine) {
        if (!doc.HasLinetype(QStringLiteral("DASHED"))) doc.LoadLinetype(QStringLiteral("DASHED"));
        doc.SetActiveLinetype(QStringLiteral("DASHED"));
        for (int32_t a = 1; a <= DrawnMaxPunches() / 10 - 1; ++a) {
            const int32_t x = L.TenLine(a, perCM);
            stroke({double(x), double(L.YT), double(x), double(L.YB)}, clBlack, 0);
        }
        doc.SetActiveLinetype(QStringLiteral("Continuous"));
    } else if (gridSteps(fRasterStyle, L, steps)) {
        const TRect area = L.Area();
        for (const TRasterLine& l : RasterLines(area, steps[0], steps[1], steps[2], steps[3]))
            stroke({double(l.From.X), double(l.From.Y), double(l.To.X), double(l.To.Y)},
                   l.Major ? clBlack : RasterGrey, 0);
        const std::vector<TLineSegment> frame = FrameEdges(area);
        if (!AnyBroken(frame, clear)) {
            AcadAddRectangle(AcadPoint(area.Left, -double(area.Top)), AcadPoint(area.Right, -double(area.Bottom)),
                             clBlack, ACADapp, true, clWhite, LineWidth);
        } else {
            for (const TLineSegment& edge : frame)
                stroke(edge, clBlack, LineWidth);
        }
        if (fRasterStyle == rstRasterZahl) cadTexts(ACADapp, rasterTexts(*this, font, perCM), font, L.Axis(), L.YT);
    }

    for (int32_t i = 0; i < L.Rows; ++i) {
        const int32_t n = Blows(i);
        const int32_t y0 = L.RowY(i), y1 = L.RowY(i + 1);
        const int32_t a = L.Axis(), e = L.BarEnd(BarLength(n));
        AcadAddRectangle(AcadPoint(std::min(a, e), -double(y0)), AcadPoint(std::max(a, e), -double(y1)),
                         clBlack, ACADapp, false, rowColor(n), LineWidth);
    }
    if (FShowNumbers) {
        // as on paper: in the rows' height, kept apart
        cadTexts(ACADapp, counts.Texts, font, L.Axis(), L.YT);
        for (const TCountGap& g : counts.Gaps) {
            const double x = L.Axis() + g.X;
            AcadAddLine(AcadPoint(x, -(L.YT + g.Top)), AcadPoint(x, -(L.YT + g.Bottom)), clBlack, ACADapp);
        }
    }

    if (fXBeschriftung != xbAltitude) {
        const QString text = fXBeschriftung == xbStandard ? StandardCaption() : fXAxisText;
        const double y =
            fRasterStyle == rstRasterZahl ? -double(Round32(L.YT - FontHeight - 8)) : -double(L.YT);
        if (!text.isEmpty()) cadText(ACADapp, L.X0, y, text, FontHeight, acAlignmentBottomLeft);
    }

    if (FDepthLabels) {
        const int32_t metres = wholeMetres(GetSndDepth());
        for (int32_t d = 1; d <= metres; ++d) {
            const double y = double(L.YT) + static_cast<int32_t>(int64_t(d) * L.Metre());
            const double x = L.Axis(), tick = L.Left ? x + 10.0 : x - 10.0;
            AcadAddLine(AcadPoint(x, -y), AcadPoint(tick, -y), clBlack, ACADapp, LineWidth);
        }
        // as on paper: kept apart
        cadTexts(ACADapp,
                 depthTexts(*this, font, GetSndDepth(), MSLProfil() - GetDepth(), BenchmarkProfil() - GetDepth()),
                 font, L.Axis(), L.YT);
        cadText(ACADapp, L.Left ? L.XR : L.X0, -(double(L.YB) + 40), CadDepthCaption(), FontHeight,
                L.Left ? acAlignmentTopRight : acAlignmentTopLeft);
    }
}

void TSchlagzahldiagramm::DrawAsLegendDWG(const TRect& OutRect, IAcadApplication& ACADapp,
                                          double FontHeight) {
    legendSample(*this)->DrawToDWG(TPoint{OutRect.Left, Clamp32(int64_t{OutRect.Top} + 120)}, ACADapp, FontHeight);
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
