/*
 * Draws three parts of a borehole log: a raster grid with its frame, a depth ruler and an altitude
 * mark. The geometry is worked out apart from the drawing: RasterLines lists the grid lines,
 * FrameEdges gives the frame, and SegmentsOutside cuts a line where boxes cover it, so DrawRaster
 * strokes just the pieces it gets back. Ruler and mark place their texts with LineTextBox and
 * DrawTextBox. Nothing is kept between calls, but the drawing routines leave pen and brush
 * settings behind on the canvas.
 */
#include "core/logsymbols/log_drawing.h"

#include "core/foundation/stream_font.h"
#include "core/foundation/text_box.h"
#include "core/foundation/utilities.h"
#include "platform/rtl/arith.h"
#include "platform/rtl/format_float.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kv {

namespace {

/// The lines of one direction: positions First + k x Step strictly before End; Line(pos, distance).
template <class F> void rasterLines(int32_t First, int32_t End, int32_t Step, F&& Line) {
    if (Step <= 0) return;
    // Counting starts one step in and stops before End, so the frame's own edges get no line: 0 to
    // 100 by 50 gives 50 alone. The sum is taken in 64 bits because First + d may pass the 32-bit
    // range before the loop ends.
    for (int64_t d = Step; int64_t(First) + d < End; d += Step)
        Line(static_cast<int32_t>(First + d), d);
}

TRect boxOf(const TLineTextBox& B) {
    // Right and bottom are rounded up, 12.1 to 13, so the whole-number box does not cut off the
    // end of the text.
    return TRect{Round32(B.Left), Round32(B.Top), Round32(std::ceil(B.Right)), Round32(std::ceil(B.Bottom))};
}

} // namespace

const QString& AltitudeFormat() {
    static const QString format = QStringLiteral("\"+\"###0.00;-###0.00");
    return format;
}

std::vector<TRasterLine> RasterLines(const TRect& Rect, int32_t XStep, int32_t XMajor, int32_t YStep,
                                     int32_t YMajor) {
    std::vector<TRasterLine> lines;
    // The distance from the rectangle's edge decides, not the coordinate: with Left 30 and XMajor
    // 100 the line at X 130 is major. Testing Major > 0 first also keeps the modulo from dividing
    // by zero.
    auto major = [](int64_t Distance, int32_t Major) { return Major > 0 && Distance % Major == 0; };
    rasterLines(Rect.Left, Rect.Right, XStep < 1 ? XMajor : XStep, [&](int32_t X, int64_t D) {
        lines.push_back({{X, Rect.Top}, {X, Rect.Bottom}, major(D, XMajor)});
    });
    rasterLines(Rect.Top, Rect.Bottom, YStep < 1 ? YMajor : YStep, [&](int32_t Y, int64_t D) {
        lines.push_back({{Rect.Left, Y}, {Rect.Right, Y}, major(D, YMajor)});
    });
    return lines;
}

namespace {

/// The pieces of a sloping line outside every box: where the line is, as a share t of its way from
/// (X1, Y1) to (X2, Y2), inside a box's inside it breaks.
std::vector<TLineSegment> slopingOutside(const TLineSegment& Line, const std::vector<TClearBox>& Boxes) {
    // SegmentsOutside sends only lines here that differ in both X and Y, so dx and dy are not zero
    // and can be divided by.
    const double dx = Line.X2 - Line.X1, dy = Line.Y2 - Line.Y1;
    std::vector<std::pair<double, double>> cuts;
    for (const TClearBox& box : Boxes) {
        // The covered share starts as the whole line and each axis narrows it. For (0,0) to
        // (10,10) and a box from 2 to 4 across and 3 to 6 down, X leaves 0.2 to 0.4 and Y then 0.3
        // to 0.4.
        double t0 = 0, t1 = 1;
        // the shares of the way between a box's two edges across one axis (both sloping: none fixed)
        auto between = [&](double From, double Step, double Low, double High) {
            // On a line running left or up the step is negative and a comes out larger than b,
            // hence the min and max below.
            const double a = (Low - From) / Step, b = (High - From) / Step;
            t0 = std::max(t0, std::min(a, b));
            t1 = std::min(t1, std::max(a, b));
        };
        between(Line.X1, dx, box.Left, box.Right);
        between(Line.Y1, dy, box.Top, box.Bottom);
        // A box touched at one corner gives t0 == t1 and a missed one t0 > t1; neither cuts the
        // line.
        if (t0 < t1) cuts.emplace_back(t0, t1);
    }
    std::sort(cuts.begin(), cuts.end());
    // The two ends are returned as given instead of computed, so an unbroken line keeps its exact
    // coordinates, which AnyBroken compares with ==.
    auto at = [&](double T) {
        if (T <= 0) return std::pair{Line.X1, Line.Y1};
        if (T >= 1) return std::pair{Line.X2, Line.Y2};
        return std::pair{Line.X1 + T * dx, Line.Y1 + T * dy};
    };
    std::vector<TLineSegment> pieces;
    double from = 0;
    auto keep = [&](double To) {
        if (!(To > from)) return;
        const auto [x1, y1] = at(from);
        const auto [x2, y2] = at(To);
        pieces.push_back({x1, y1, x2, y2});
    };
    for (const auto& [enter, leave] : cuts) {
        keep(enter);
        // The larger end is kept because a cut may lie inside an earlier one: after 0.2 to 0.8, a
        // cut 0.3 to 0.5 must not bring the line back at 0.5.
        from = std::max(from, leave);
    }
    keep(1);
    return pieces;
}

} // namespace

std::vector<TLineSegment> SegmentsOutside(const TLineSegment& Line, const std::vector<TClearBox>& Boxes) {
    const bool vertical = Line.X1 == Line.X2, horizontal = Line.Y1 == Line.Y2;
    if (vertical && horizontal) return {Line};
    if (!vertical && !horizontal) return slopingOutside(Line, Boxes);
    // along the line: from a to b; across it: at c
    const double a = vertical ? Line.Y1 : Line.X1, b = vertical ? Line.Y2 : Line.X2;
    const double c = vertical ? Line.X1 : Line.Y1, lo = std::min(a, b), hi = std::max(a, b);
    std::vector<std::pair<double, double>> cuts;
    for (const TClearBox& box : Boxes) {
        const double near = vertical ? box.Left : box.Top, far = vertical ? box.Right : box.Bottom;
        // Strict on both sides: a line running exactly along a box's edge stays whole.
        if (!(near < c && c < far)) continue;
        const double from = std::max(lo, vertical ? box.Top : box.Left);
        const double to = std::min(hi, vertical ? box.Bottom : box.Right);
        if (from < to) cuts.emplace_back(from, to);
    }
    std::sort(cuts.begin(), cuts.end());
    std::vector<std::pair<double, double>> kept;
    double at = lo;
    for (const auto& [from, to] : cuts) {
        if (from > at) kept.emplace_back(at, from);
        at = std::max(at, to);
    }
    if (at < hi) kept.emplace_back(at, hi);
    // The cuts were swept in rising order; a line that runs the other way gets its pieces turned
    // round. From 10 to 0 with a cut at 4 to 6, (0,4) and (6,10) become (10,6) and (4,0).
    if (a > b) {
        std::reverse(kept.begin(), kept.end());
        for (auto& k : kept)
            std::swap(k.first, k.second);
    }
    std::vector<TLineSegment> pieces;
    for (const auto& [from, to] : kept)
        pieces.push_back(vertical ? TLineSegment{c, from, c, to} : TLineSegment{from, c, to, c});
    return pieces;
}

std::vector<TLineSegment> FrameEdges(const TRect& Rect) {
    const double l = Rect.Left, t = Rect.Top, r = Rect.Right, b = Rect.Bottom;
    return {{l, t, r, t}, {r, t, r, b}, {r, b, l, b}, {l, b, l, t}};
}

bool AnyBroken(const std::vector<TLineSegment>& Lines, const std::vector<TClearBox>& Boxes) {
    for (const TLineSegment& l : Lines) {
        const std::vector<TLineSegment> pieces = SegmentsOutside(l, Boxes);
        // A line wholly covered gives no piece, and one covered at an end gives a single piece
        // with a changed end point; both count as broken.
        if (pieces.size() != 1 || pieces[0].X1 != l.X1 || pieces[0].Y1 != l.Y1 || pieces[0].X2 != l.X2 ||
            pieces[0].Y2 != l.Y2)
            return true;
    }
    return false;
}

void DrawRaster(TCanvas& Canvas, const TRect& Rect, int32_t XStep, int32_t XMajor, int32_t YStep,
                int32_t YMajor, const std::vector<TClearBox>& KeepClear) {
    auto stroke = [&](const TLineSegment& Line) {
        for (const TLineSegment& s : SegmentsOutside(Line, KeepClear)) {
            Canvas.MoveTo(Round32(s.X1), Round32(s.Y1));
            Canvas.LineTo(Round32(s.X2), Round32(s.Y2));
        }
    };
    Canvas.Pen().Width = 0;
    for (const TRasterLine& l : RasterLines(Rect, XStep, XMajor, YStep, YMajor)) {
        Canvas.Pen().Color = l.Major ? clBlack : RasterGrey;
        Canvas.Pen().Width = l.Major ? 2 : 0;
        stroke({double(l.From.X), double(l.From.Y), double(l.To.X), double(l.To.Y)});
    }
    Canvas.Pen().Style = psSolid;
    Canvas.Pen().Width = 2;
    Canvas.Pen().Color = clBlack;
    // The frame is drawn after the grid, and a filled rectangle would paint over the lines.
    Canvas.Brush().Style = bsClear;
    const std::vector<TLineSegment> frame = FrameEdges(Rect);
    if (!AnyBroken(frame, KeepClear)) {
        Canvas.Rectangle(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom);
    } else {
        for (const TLineSegment& edge : frame)
            stroke(edge);
    }
    Canvas.Brush().Style = bsSolid;
}

void DrawDepthRuler(TCanvas& Canvas, const TRect& Rect, int32_t TickLength, double StartValue,
                    double Increment, bool LabelsLeft, int32_t /*MinorStep*/, int32_t LabelStep,
                    bool SkipFirstLabel, double SeaLevel, double Benchmark, double TopDepth,
                    const QString& Template) {
    if (LabelStep <= 0) return;
    Canvas.Pen().Color = clBlack;
    Canvas.Pen().Width = 2;
    TStreamFont font;
    font.Assign(Canvas.Font());
    // A label is centred on its tick and so reaches half a line above it. With a line of 30 and
    // LabelStep 20, the label at 0 ends at 15, the one at 20 would start at 5 and is left out, and
    // the one at 40 starts at 25 and is drawn.
    const double line = TextBoxLineHeight(font);
    // Lower than any tick, so the first label passes the overlap test.
    int64_t lastBottom = INT64_MIN;
    double v = StartValue;
    bool first = true;
    // Counted in 64 bits, as the last addition may pass the 32-bit range.
    for (int64_t y = Rect.Top; y <= Rect.Bottom; y += LabelStep) {
        const auto yy = static_cast<int32_t>(y);
        if (LabelsLeft) {
            Canvas.MoveTo(Rect.Left, yy);
            Canvas.LineTo(Rect.Left - TickLength, yy);
        } else {
            Canvas.MoveTo(Rect.Right, yy);
            Canvas.LineTo(Rect.Right + TickLength, yy);
        }
        // a label that would reach into the one above is left out
        if (!(first && SkipFirstLabel) && !Template.isEmpty() && yy - line / 2 >= double(lastBottom) - 0.5) {
            const QString text =
                ReplaceDepthPlaceholders(Template, v, SeaLevel - TopDepth, Benchmark - TopDepth);
            const TLineTextBox b = LabelsLeft ? LineTextBox(text, font, Rect.Left - TickLength - 5, yy, 1, 2)
                                              : LineTextBox(text, font, Rect.Right + TickLength + 5, yy, 0, 2);
            Canvas.Brush().Style = bsClear;
            DrawTextBox(Canvas, text, boxOf(b), font, b.Format);
            lastBottom = int64_t(std::ceil(b.Bottom));
        }
        first = false;
        // The value moves on at ticks without a label too, so later labels still match their
        // depth.
        v += Increment;
    }
}

QString AltitudeMarkText(double Altitude, const QString& Caption) {
    return FormatFloat(AltitudeFormat(), Altitude) + QStringLiteral(" m ") + Caption;
}

void DrawAltitudeMark(TCanvas& Canvas, int32_t X, int32_t Y, double Altitude, const QString& Caption,
                      int32_t TextLift) {
    const int32_t h = Canvas.TextHeight(QStringLiteral("Xy"));
    // The triangle scales with the font: a text height of 30 gives b = 20, so the corners are (X,
    // Y - 20) and (X + 20, Y - 20) and the tip is (X + 10, Y).
    const int32_t b = Round32(h * 2.0 / 3.0);
    Canvas.Brush().Style = bsSolid;
    Canvas.Brush().Color = clWhite;
    const TPoint tri[3] = {{X, Y - b}, {X + b, Y - b}, {X + b / 2, Y}};
    Canvas.Polygon(tri, 3);
    Canvas.Brush().Color = clWhite;
    TStreamFont font;
    font.Assign(Canvas.Font());
    const QString text = AltitudeMarkText(Altitude, Caption);
    const TLineTextBox box = LineTextBox(text, font, X + b + 10, double(Y) - h - TextLift, 0, 0);
    DrawTextBox(Canvas, text, boxOf(box), font, box.Format);
}

} // namespace kv
