/*
 * Lays out, draws and stores the axes of a chart, with a linear or base-10 logarithmic scale.
 * Ticks turns the range and the segment count into positions and values without touching a canvas;
 * the Draw of each axis direction then moves these to its origin and adds grid lines, labels and
 * the caption. ScaleRange and ScaleValue express bounds and values in the same scale units, so
 * they have to be used together. All of them read FMin, FMax and FLog, which setters and loading
 * can leave in a state a logarithmic scale cannot show: ScaleRange repairs a local copy, while
 * Ticks and Draw produce nothing.
 */
#include "core/chart/axis.h"

#include "core/chart/chart_tools.h"
#include "core/foundation/field_ranges.h"
#include "core/foundation/stream_font.h"
#include "core/foundation/stored_numbers.h"
#include "core/foundation/stream_strings.h"
#include "core/foundation/text_box.h"
#include "platform/rtl/arith.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/format_float.h"

#include <algorithm>
#include <cmath>

namespace kv {

namespace {

// Slack for ticks that fall on an end of the axis, where rounding in log10 could push the position
// just outside and lose the tick.
constexpr double PosEps = 1e-9;
/// Upper bound of decade passes (doubles span fewer than 700 decades).
constexpr int MaxDecades = 800;
/// Upper bound of the segments laid out on a linear axis.
constexpr int MaxSegments = 10000;

std::unique_ptr<TChartFont> MakeFont(bool Bold) {
    auto f = std::make_unique<TChartFont>();
    f->SetFontName(QStringLiteral("Verdana"));
    f->SetSize(10);
    f->SetBold(Bold);
    return f;
}

/// The range a logarithmic axis keeps when switched on.
void RepairLogRange(double& Min, double& Max) {
    // Two positive bounds pass untouched even when Min is above Max, so a reversed range survives
    // this repair.
    if (Min > 0 && Max > 0) return;
    // -5..200 becomes 2..200, while 5..0 has no usable upper bound and becomes 0.01..0.1, losing
    // its valid Min as well.
    if (Min > 0 || Max <= 0)
        Min = 0.01;
    else
        Min = Max / 100;
    if (Max <= 0 || Max <= Min) Max = Min * 10;
}

} // namespace

TTVAxis::TTVAxis() : FFont(MakeFont(false)), FCaptionFont(MakeFont(true)) {}

void TTVAxis::SetLog(bool V) {
    FLog = V;
    if (V) RepairLogRange(FMin, FMax);
}

// Works on copies, so the stored bounds stay as entered. A reversed range keeps its direction (Lo
// > Hi); only equal bounds are forced apart.
void TTVAxis::ScaleRange(double& Lo, double& Hi) const {
    double lo = FMin, hi = FMax;
    if (!std::isfinite(lo)) lo = FLog ? 1 : 0;
    if (!std::isfinite(hi)) hi = FLog ? lo * 10 : lo + 10;
    if (FLog) {
        if (!(lo > 0 && hi > 0)) RepairLogRange(lo, hi);
        // For a huge lo this product can overflow to infinity, which the check after the
        // logarithms catches.
        if (hi == lo) hi = lo * 10;
        Lo = std::log10(lo);
        Hi = std::log10(hi);
        if (!std::isfinite(Hi) || Hi == Lo) Hi = Lo + 1; // a value near the top of the double range
    } else {
        // At 1e17 neighbouring doubles are 16 apart, so adding 1 changes nothing and the next line
        // widens the range by 1e8 instead.
        if (hi == lo) hi = lo + 1;
        if (hi == lo) hi = lo + std::fabs(lo) * 1e-9; // beyond what one unit can separate
        Lo = lo;
        Hi = hi;
    }
}

// Out is left unwritten on false, so callers must test the result before using it.
bool TTVAxis::ScaleValue(double V, double& Out) const {
    if (!std::isfinite(V)) return false;
    if (FLog) {
        if (V <= 0) return false;
        Out = std::log10(V);
    } else {
        Out = V;
    }
    return true;
}

QString TTVAxis::LabelText(double Value) const {
    return FormatFloat(FLabelFormat, Value);
}

std::vector<TAxisTick> TTVAxis::Ticks(double Length, bool DrawLast) const {
    std::vector<TAxisTick> out;
    // Written as a negation so that a NaN length is refused too.
    if (!(Length > 0)) return out;
    if (!FLog) {
        // a damaged file may hold any count: more segments than this cannot be told apart anyway
        const int n = std::clamp(FSegmentCount, 1, MaxSegments);
        const double step = AxisStep(n, FMax, FMin);
        // Without the last tick, index n is not reached, so with FLabelsMinMaxOnly only the first
        // tick keeps a label.
        const int last = DrawLast ? n : n - 1;
        for (int i = 0; i <= last; ++i) {
            TAxisTick t;
            // Multiplying before dividing places the last tick of a whole-numbered length exactly
            // at its end; length 1000 with 5 segments gives 0, 200, 400, 600, 800 and 1000.
            t.Pos = static_cast<double>(i) * Length / n;
            // from both ends when the step overflows (a range across most of the doubles)
            t.Value = std::isfinite(step)
                          ? FMin + i * step
                          : FMin * (1 - static_cast<double>(i) / n) + FMax * (static_cast<double>(i) / n);
            t.Main = true;
            t.Labelled = FShowLabels && (!FLabelsMinMaxOnly || i == 0 || i == n);
            t.Index = i;
            out.push_back(t);
        }
        return out;
    }
    if (!(FMin > 0 && FMin < FMax) || !std::isfinite(FMax)) return out;
    const double lmin = std::log10(FMin);
    // Drawing units per decade. With 20..500 on a length of 1000 this is about 715.3, which puts
    // 20 at 0, 100 at 500 and 500 at 1000.
    const double scale = Length / (std::log10(FMax) - lmin);
    if (!std::isfinite(scale) || scale <= 0) return out;
    // Starts at the power of ten at or below FMin. For a minimum of 20 that is 10, whose own tick
    // falls before the axis and is skipped, but its multiples 20 to 90 are needed.
    int d = static_cast<int>(std::floor(lmin));
    for (int pass = 0; pass < MaxDecades; ++pass, ++d) {
        const double decade = std::pow(10.0, d);
        const double pos = (d - lmin) * scale;
        if (pos >= -PosEps && pos <= Length + PosEps) {
            TAxisTick t;
            t.Pos = pos;
            t.Value = decade;
            t.Main = true;
            t.Labelled = FShowLabels;
            t.Index = d;
            out.push_back(t);
        }
        double pos9 = 0;
        for (int k = 2; k <= 9; ++k) {
            const double pk = (std::log10(decade * k) - lmin) * scale;
            pos9 = pk;
            if (pk < -PosEps || pk > Length + PosEps) continue;
            TAxisTick t;
            t.Pos = pk;
            t.Value = decade * k;
            t.Main = false;
            t.Labelled = false;
            t.Index = d;
            out.push_back(t);
        }
        // Tests the position of 9 x decade, the last one computed above. With 1..1000 the 900
        // still lies inside, so one more pass runs and sets the main tick at 1000; the 9000 of
        // that pass then ends the loop.
        if (pos9 >= Length - PosEps) break;
    }
    return out;
}

void TTVAxis::RangeValues(std::vector<double>* TheValues, int Length, int Accuracy) const {
    if (!TheValues || Length <= 0 || Accuracy <= 0) return;
    // Whole division: length 100 with accuracy 20 gives n = 5 and six values. A length shorter
    // than the accuracy gives n = 0 and just the minimum, which is why the step below guards its
    // division.
    const int n = Length / Accuracy;
    TheValues->assign(static_cast<size_t>(n) + 1, 0.0);
    if (!FLog) {
        (*TheValues)[0] = FMin;
        const double step = n > 0 ? (FMax - FMin) / n : 0;
        for (int i = 1; i <= n; ++i)
            (*TheValues)[i] = (*TheValues)[i - 1] + step;
        return;
    }
    double lo, hi;
    // The logarithmic branch takes repaired bounds, whereas the linear one above uses FMin and
    // FMax as they are.
    ScaleRange(lo, hi);
    (*TheValues)[0] = std::pow(10.0, lo);
    for (int i = 1; i <= n; ++i)
        (*TheValues)[i] = std::pow(10.0, lo + (hi - lo) / n * i);
}

// The order and widths here must match readFields, since the record carries no tags by which a
// reader could find its place again.
void TTVAxis::WriteToStream(TStream& S) const {
    S.WriteBool(FVisible);
    S.WriteDouble(FMin);
    S.WriteDouble(FMax);
    S.WriteBool(FMinAuto);
    S.WriteBool(FMaxAuto);
    S.WriteInt32(FSegmentCount);
    S.WriteInt32(FTickLen);
    S.WriteBool(FShowLabels);
    S.WriteBool(FLog);
    S.WriteBool(FMinGrid);
    S.WriteBool(FMainGrid);
    S.WriteBool(FShowCaption);
    S.WriteBool(FInvert);
    S.WriteBool(FLabelsMinMaxOnly);
    FFont->Store(S);
    FCaptionFont->Store(S);
    WriteUnicodeStr(S, FCaption);
    WriteUnicodeStr(S, FLabelFormat);
}

// Both formats share the fields up to FLabelsMinMaxOnly and differ only in how fonts and strings
// are stored. FLog is set directly, without the range repair of SetLog, so users of the range have
// to check the bounds themselves.
void TTVAxis::readFields(TStream& S, bool Legacy) {
    FVisible = S.ReadBool();
    FMin = ReadHeldNumber(S, ranges::AxisBound);
    FMax = ReadHeldNumber(S, ranges::AxisBound);
    FMinAuto = S.ReadBool();
    FMaxAuto = S.ReadBool();
    // a count below 1 leaves no segment to divide the axis into
    FSegmentCount = ReadHeldWhole(S, ranges::AxisSegments);
    FTickLen = ReadHeldWhole(S, ranges::SheetSize);
    FShowLabels = S.ReadBool();
    FLog = S.ReadBool();
    FMinGrid = S.ReadBool();
    FMainGrid = S.ReadBool();
    FShowCaption = S.ReadBool();
    FInvert = S.ReadBool();
    FLabelsMinMaxOnly = S.ReadBool();
    if (Legacy) {
        FFont->LoadShortString(S);
        FCaptionFont->LoadShortString(S);
        FCaption = FromWin1252(ReadAnsiStr(S));
        FLabelFormat = FromWin1252(ReadAnsiStr(S));
    } else {
        FFont->Load(S);
        FCaptionFont->Load(S);
        FCaption = ReadUnicodeStr(S);
        FLabelFormat = ReadUnicodeStr(S);
    }
}

void TTVAxis::LoadFromStream(TStream& S) {
    readFields(S, false);
}

void TTVAxis::LoadLegacy(TStream& S) {
    readFields(S, true);
}

// --- horizontal axis ---

void TTVHorzAxis::WriteToStream(TStream& S) const {
    // The label position follows the complete base record, and both loaders read it in that place.
    TTVAxis::WriteToStream(S);
    S.WriteByte(FLabelPos);
}

void TTVHorzAxis::LoadFromStream(TStream& S) {
    TTVAxis::LoadFromStream(S);
    // Reading the byte as a flag keeps FLabelPos within its two enumerators.
    FLabelPos = S.ReadBool() ? lpdown : lpUp;
}

void TTVHorzAxis::LoadLegacy(TStream& S) {
    TTVAxis::LoadLegacy(S);
    FLabelPos = S.ReadBool() ? lpdown : lpUp;
}

void TTVHorzAxis::Draw(TCanvas* ACanvas, int X, int Y, int Length, int Width, bool /*DrawLast*/) {
    if (!ACanvas || !FVisible || Length <= 0) return;
    // A logarithmic range without 0 < FMin < FMax suppresses the whole axis, the caption included.
    if (FLog && !(FMin > 0 && FMin < FMax)) return;
    TCanvas& c = *ACanvas;
    c.Brush().Style = bsClear;
    if (FShowLabels) FFont->SetCanvasFont(ACanvas);
    const bool down = FLabelPos == lpdown;
    const int out = down ? 1 : -1; // direction away from the plot
    // measured as the screen measures them (chart_d2.cpp): one place for every word on either
    const TStreamFont labelFont = ChartTextFont(*FFont);
    // the place, sizes and tick length are kept as a damaged file may give them: sums in 64 bits
    const int64_t y = Y, tick = FTickLen;
    TAxisLabelSpacing spacing(10);
    // The last tick is requested regardless of the DrawLast argument, which this direction
    // ignores.
    for (const TAxisTick& t : Ticks(Length, true)) {
        const int x = Clamp32(int64_t{X} + Round32(t.Pos));
        if (t.Main) {
            // One stroke covers tick and grid line: with labels below, Y = 500, tick length 15 and
            // Width 300 it runs from 515 to 200.
            c.MoveTo(x, Clamp32(y + out * tick));
            if (FMainGrid)
                c.LineTo(x, Clamp32(y - out * int64_t{Width}));
            else
                c.LineTo(x, Y);
            if (t.Labelled) {
                const QString s = LabelText(t.Value);
                const double w = TextBoxWidth(s, labelFont), h = TextBoxLineHeight(labelFont);
                const int top = Clamp32(down ? y + tick + 5 : std::llround(double(y - tick - 5) - h));
                // Ticks come in ascending order and the first label to claim a place keeps it, so
                // on a crowded axis the label at the end may be the one left out.
                if (spacing.Take(x - w / 2, x + w / 2)) TextOutAligned(ACanvas, s, x, 2, top);
            }
        } else {
            c.MoveTo(x, Clamp32(y + out * (tick / 2)));
            if (FMinGrid) {
                c.LineTo(x, Y);
                // Only the part across the plot is grey. The pen must return to black before the
                // next tick, which sets no colour of its own.
                c.Pen().Color = clGray;
                c.LineTo(x, Clamp32(y - out * int64_t{Width}));
                c.Pen().Color = clBlack;
            } else {
                c.LineTo(x, Y);
            }
        }
    }
    if (FShowCaption && !FCaption.isEmpty()) {
        FCaptionFont->SetCanvasFont(ACanvas);
        const int64_t h = std::llround(TextBoxLineHeight(ChartTextFont(*FCaptionFont)));
        const int64_t labels = FShowLabels ? h : 0;
        // Keeps one caption line free for the labels. Above an axis at y = 500 with tick 15 and h
        // = 40 the caption starts at 400 and ends at 440, where that strip begins.
        const int64_t top = down ? y + tick + 5 + labels : y - tick - 5 - h - labels;
        TextOutAligned(ACanvas, FCaption, Clamp32(int64_t{X} + Length / 2), 2, Clamp32(top), std::max(Length, 0));
    }
}

// --- vertical axis ---

double VertAxisLabelTop(double Pos, double Length, double Height) {
    // With length 1000 and height 40, ticks at 0, 500 and 1000 give tops of 0, 480 and 960.
    if (Pos <= 0) return Pos;
    if (Pos >= Length) return Pos - Height;
    return Pos - Height / 2;
}

QString TTVVertAxis::TickLabel(const TAxisTick& Tick) const {
    if (!FLog && FOnGetDepthString) return FOnGetDepthString(FLabelFormat, Tick.Value);
    return LabelText(Tick.Value);
}

void TTVVertAxis::Draw(TCanvas* ACanvas, int X, int Y, int Length, int Width, bool DrawLast) {
    if (!ACanvas || !FVisible || Length <= 0) return;
    if (FLog && !(FMin > 0 && FMin < FMax)) return;
    TCanvas& c = *ACanvas;
    c.Brush().Style = bsClear;
    if (FShowLabels) FFont->SetCanvasFont(ACanvas);
    // Widest label actually drawn; the caption is moved outwards by it. Labels dropped for lack of
    // room do not count.
    int64_t w = 0;
    const int out = FLeftside ? -1 : 1; // direction away from the plot
    // the place, sizes and tick length are kept as a damaged file may give them: sums in 64 bits
    const int64_t x = X, tick = FTickLen;
    const TStreamFont labelFont = ChartTextFont(*FFont);
    // With a gap of 0, labels may touch but not overlap.
    TAxisLabelSpacing spacing(0);
    for (const TAxisTick& t : Ticks(Length, DrawLast)) {
        int y = Clamp32(int64_t{Y} + Round32(t.Pos));
        // Positions grow from FMin at Y, the top end. Mirroring comes before anything is drawn, so
        // the label placement below applies its end rules to the end where the tick really
        // appears.
        if (FInvert) y = MirrorInRange(Y, Clamp32(int64_t{Y} + Length), y);
        if (t.Main) {
            c.MoveTo(Clamp32(x + out * tick), y);
            if (FMainGrid)
                c.LineTo(Clamp32(x - out * int64_t{Width}), y);
            else
                c.LineTo(X, y);
            if (t.Labelled) {
                const QString s = TickLabel(t);
                const double h = TextBoxLineHeight(labelFont);
                const int top = Clamp32(int64_t{Y} + std::llround(VertAxisLabelTop(double(int64_t{y} - Y), Length, h)));
                if (spacing.Take(top, double(top) + h)) {
                    if (FLeftside)
                        TextOutAligned(ACanvas, s, Clamp32(x - tick - 5), 1, top);
                    else
                        TextOutAligned(ACanvas, s, Clamp32(x + tick + 5), 0, top);
                    w = std::max<int64_t>(w, std::llround(TextBoxWidth(s, labelFont)));
                }
            }
        } else {
            c.MoveTo(Clamp32(x + out * (tick / 2)), y);
            if (FMinGrid) {
                c.LineTo(X, y);
                c.Pen().Color = clGray;
                c.LineTo(Clamp32(x - out * int64_t{Width}), y);
                c.Pen().Color = clBlack;
            } else {
                c.LineTo(X, y);
            }
        }
    }
    if (FShowCaption && !FCaption.isEmpty()) {
        FCaptionFont->SetCanvasFont(ACanvas);
        const TStreamFont captionFont = ChartTextFont(*FCaptionFont);
        const int64_t cx = std::llround(TextBoxWidth(FCaption, captionFont));
        const int64_t cy = std::llround(TextBoxLineHeight(captionFont));
        // The rotated caption starts half its width below the middle: with Y = 0, length 1000 and
        // width 300 that is 650. A caption wider than the axis counts as the axis length and so
        // starts at the lower end.
        const int y = Clamp32(int64_t{Y} + Length / 2 + std::min<int64_t>(cx, Length) / 2);
        // On the left the caption's own height is subtracted too, since left is its near edge only
        // on the right side. For x = 500, tick 15, w = 60 and cy = 40 it starts at 355, clear of
        // labels spanning 420 to 480.
        const int left = Clamp32(FLeftside ? x - tick - w - cy - 30 : x + tick + w + 15);
        TFont f = c.Font();
        TextOutRotated(ACanvas, &f, left, y, 90, FCaption, std::max(Length, 0));
    }
}

} // namespace kv
