/*
 * Turns three blow counts at a depth into horizontal bars for paper and screen, and stores and
 * reads them. Layout derives bar lengths and band height from the counts and the effective blows
 * per centimetre; both Draw methods, GlyphRect and CountRects start from it, so measured and drawn
 * bars agree. GetDrawRect gives the box on the page, GetTransformation and GetDIP_Rect its
 * counterpart on the screen. FN30Only switches these between three bars and one summed bar.
 * FFittedPunchesPerCM changes the bar lengths, so measuring and drawing must happen under the same
 * value.
 */
#include "core/logsymbols/spt_symbol.h"

#include "core/foundation/field_ranges.h"
#include "core/foundation/stored_numbers.h"

#include "core/column/label_text.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/file_format.h"
#include "core/foundation/object_dumper.h"
#include "core/foundation/stream_strings.h"
#include "core/settings/settings_variables.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/canvas.h"
#include "platform/rtl/arith.h"
#include "platform/rtl/stream.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kv {

namespace {

constexpr double Increment = 0.1524; // metres of one 6-inch increment

/// A blow count: one line right of its bar, its middle on the band's middle.
TLabelTextPlace countPlace() {
    TLabelTextPlace p;
    p.VAlign = 2;
    return p;
}

} // namespace

TSPTSymbol::TSPTSymbol() {
    SetDefaults(1800, 30, 30, 160);
    F2ndDepth = 2.0;
    FPunchesPerCM = 20;
    FColor = clWhite;
    FShowNumbers = false;
    // A new symbol takes its mode from SPTN30; Load replaces it with the mode of the record.
    FN30Only = SPTN30;
    fschlag = {0, 0, 0};
}

int32_t TSPTSymbol::GetBlows(int32_t Index) const {
    return Index >= 0 && Index < 3 ? fschlag[Index] : 0;
}

void TSPTSymbol::SetBlows(int32_t Index, int32_t Value) {
    if (Index >= 0 && Index < 3) fschlag[Index] = Value;
}

// One centimetre of bar is 100 units of 0.1 mm. Counts 10, 15 and 23 at 20 blows per cm give 23 /
// 20 * 100 + 20 = 135, in N30 mode 38 / 20 * 100 + 20 = 210. The 0 among the maxima keeps negative
// counts from narrowing the three-bar box below 20.
int32_t TSPTSymbol::GetWidth() const {
    // counts as a damaged file gives them: the sum in 64 bits, the width saturated
    const int64_t a =
        FN30Only ? int64_t{fschlag[1]} + fschlag[2] : std::max({0, fschlag[0], fschlag[1], fschlag[2]});
    return Clamp32(int64_t{Round32(static_cast<double>(a) / EffectivePunchesPerCM() * 100)} + 20);
}

TRect TSPTSymbol::GetDrawRect() const {
    const int32_t x0 = GlyphX();
    // Both edges go through PageY from a depth, so the offset and height are in metres here: a
    // symbol at 2.0 m spans 2.0 to 2.4572 m, or 2.15 to 2.45 m in N30 mode.
    return Rect(x0, PageY(GetDepth() + TopOffset()), Clamp32(int64_t{x0} + GetWidth()),
                PageY(GetDepth() + TopOffset() + BandDepth()));
}

TRect TSPTSymbol::GlyphRect(const std::function<double(const QString&)>& Width) const {
    // the bars' band (the axis's arrow tips beyond it are left to touch a neighbour)
    const TRect r = GetDrawRect();
    int64_t right = r.Right;
    if (FN30Only || FShowNumbers) {
        // Paper lengths are used. A count can only widen the box, never shrink it: a bar of 115
        // with a text 30 wide reaches 115 + 10 + 30 = 155, past the 135 of the bar box.
        const TSPTLayout L = Layout(false);
        for (size_t i = 0; i < L.Counts.size(); ++i)
            right = std::max<int64_t>(right, int64_t{r.Left} + Round32(L.Bars[i]) + 10 +
                                                 int64_t(std::ceil(Width(QString::number(L.Counts[i])))));
    }
    return TRect{r.Left, r.Top, Clamp32(right), r.Bottom};
}

std::vector<TRect> TSPTSymbol::CountRects(const std::function<double(const QString&)>& Width) const {
    std::vector<TRect> rects;
    if (!FN30Only && !FShowNumbers) return rects;
    const TRect r = GetDrawRect();
    const TSPTLayout L = Layout(false);
    for (size_t i = 0; i < L.Counts.size(); ++i) {
        // the bands' tops as the paper draws them
        const int64_t top = int64_t{r.Top} + Round32(UnitsPerMeter * Increment * double(i) / GetScale());
        const int64_t left = int64_t{r.Left} + Round32(L.Bars[i]);
        rects.push_back(TRect{Clamp32(left), Clamp32(top),
                              Clamp32(left + 10 + int64_t(std::ceil(Width(QString::number(L.Counts[i]))))),
                              Clamp32(top + Round32(L.Band))});
    }
    return rects;
}

// Moves the origin to the symbol's top-left corner, so the screen drawing works in local
// coordinates from (0, 0). The depth is scaled here without rounding to whole page units.
TD2DMatrix3x2F TSPTSymbol::GetTransformation() const {
    return TD2DMatrix3x2F::Translation(
        MM10ToDIP(static_cast<float>(GlyphX())),
        MM10ToDIP(static_cast<float>((GetDepth() + TopOffset()) * UnitsPerMeter / GetScale())));
}

TD2DRectF TSPTSymbol::GetDIP_Rect() const {
    // Leaves out the 20 units that GetWidth adds for the arrow; the screen drawing adds them back
    // where it draws the axis.
    return TD2DRectF{0, 0, MM10ToDIP(static_cast<float>(GetWidth() - 20)),
                     MM10ToDIP(static_cast<float>(UnitsPerMeter * BandDepth() / GetScale()))};
}

TSPTLayout TSPTSymbol::Layout(bool Screen) const {
    TSPTLayout L;
    const int32_t P = EffectivePunchesPerCM();
    // counts as a damaged file gives them: the product in 64 bits
    auto length = [&](int32_t n) {
        // The paper length drops the fraction: 8 blows at 30 per cm give 800 / 30 = 26, on the
        // screen 26.67. P is at least 1, because EffectivePunchesPerCM replaces values of 0 or
        // less.
        return Screen ? n * 100.0 / P : static_cast<double>(int64_t{n} * 100 / P);
    };
    auto band = [&](double metres) {
        const double v = UnitsPerMeter * metres / GetScale();
        return Screen ? v : static_cast<double>(Round32(v));
    };
    if (FN30Only) {
        L.Band = band(0.3);
        L.Counts = {Clamp32(int64_t{fschlag[1]} + fschlag[2])};
    } else {
        L.Band = band(Increment);
        L.Counts = {fschlag[0], fschlag[1], fschlag[2]};
    }
    for (int32_t n : L.Counts)
        L.Bars.push_back(length(n));
    return L;
}

// The order and widths written here must stay in step with Load. FPunchesPerCM goes out as set,
// even when 0, and not as the effective scale.
void TSPTSymbol::Store(TStream& S) {
    TSpecialSymbol::Store(S);
    for (int32_t n : fschlag)
        S.WriteInt32(n);
    S.WriteInt32(FPunchesPerCM);
    S.WriteInt32(FColor);
    S.WriteBool(FShowNumbers);
    S.WriteBool(FN30Only);
}

void TSPTSymbol::Load(TStream& S) {
    fLegendHeight = 160;
    TSpecialSymbol::Load(S);
    for (int32_t& n : fschlag)
        n = ReadHeldWhole(S, ranges::BlowCount, TStored::Small);
    FPunchesPerCM = ReadHeldWholeOrMark(S, ranges::BlowCountPerCM, 0, TStored::Small); // 0: the default
    FColor = ReadHeldWhole(S, ranges::Color);
    FShowNumbers = S.ReadBool();
    // The flag is the last field, and older records end before it; reading it there would consume
    // a byte of whatever follows.
    FN30Only = FileAtLeast60 ? S.ReadBool() : false;
}

void TSPTSymbol::Draw(TPoint OffSet, TCanvas& Canvas) {
    const TSPTLayout L = Layout(false);
    const TRect R = ShiftedRect(OffSet, GetDrawRect());
    const int32_t X0 = R.Left, Y0 = R.Top, Xr = R.Right, Yb = R.Bottom;
    // a point near the placement, saturated like it (placements are kept as a damaged file gives them)
    auto at = [](int32_t Base, int64_t D) { return Clamp32(Base + D); };
    const int32_t h = Round32(L.Band);
    // the numbers are centred in their band, in a font no higher than the band
    auto writeNumbers = [&](const std::vector<int32_t>& Tops, int32_t Gap) {
        const int32_t kept = Canvas.Font().Height;
        // The height may be negative, so magnitudes are compared. In a band of 30 a font of 35
        // becomes 26, while one of 30 or less stays as it is.
        if (std::abs(int64_t{Canvas.Font().Height}) > h) Canvas.Font().Height = std::abs(h - 4);
        for (size_t i = 0; i < L.Counts.size(); ++i)
            DrawLabelText(Canvas, QString::number(L.Counts[i]), at(X0, int64_t{Round32(L.Bars[i])} + Gap),
                          at(Tops[i], h / 2), countPlace());
        Canvas.Font().Height = kept;
    };
    if (FN30Only) {
        Canvas.Brush() = TBrush{FColor, bsSolid};
        Canvas.Rectangle(X0, Y0, at(X0, Round32(L.Bars[0])), at(Y0, h));
        Canvas.Brush().Style = bsClear;
        writeNumbers({Y0}, 10);
    } else {
        // The axis comes first, so that the white arrow heads cover its ends. The lower tip lies
        // 25 below the band and thus outside GetDrawRect; the right tip is on its edge, with the
        // head's base 5 past the longest bar.
        Canvas.Polyline(std::vector<TPoint>{{X0, at(Yb, 25)}, {X0, Y0}, {Xr, Y0}});
        Canvas.Brush() = TBrush{clWhite, bsSolid};
        Canvas.Polygon(std::vector<TPoint>{{X0, at(Yb, 25)}, {at(X0, -8), at(Yb, 10)}, {at(X0, 8), at(Yb, 10)}});
        Canvas.Polygon(std::vector<TPoint>{{Xr, Y0}, {at(Xr, -15), at(Y0, -8)}, {at(Xr, -15), at(Y0, 8)}});
        Canvas.Brush() = TBrush{FColor, bsSolid};
        const int32_t U = UnitsPerMeter;
        // Each edge is rounded from the exact multiple of the increment, so errors do not add up.
        // With an increment of 30.48 units the edges fall at 30, 61 and 91, where three rounded
        // bands would end at 90.
        const std::vector<int32_t> tops = {Y0, at(Y0, Round32(U * Increment / GetScale())),
                                           at(Y0, Round32(U * 2 * Increment / GetScale()))};
        const int32_t bottom = at(Y0, Round32(U * 3 * Increment / GetScale()));
        for (size_t i = 0; i < 3; ++i)
            Canvas.Rectangle(X0, tops[i], at(X0, Round32(L.Bars[i])), i < 2 ? tops[i + 1] : bottom);
        Canvas.Brush().Style = bsClear;
        if (FShowNumbers) writeNumbers(tops, 0);
    }
    DrawMarked(OffSet, Canvas);
}

void TSPTSymbol::Draw(TDirect2DCanvas& Canvas) {
    const TD2DMatrix3x2F saved = BeginD2DFrame(Canvas, GetTransformation());
    TD2DRenderTarget& rt = Canvas.RenderTarget();
    const TSPTLayout L = Layout(true);
    const TD2DRectF r = GetDIP_Rect();
    // Grows below by what is drawn beyond the bars, and is then handed to EndD2DFrame as the
    // extent of the symbol.
    TD2DRectF shape = r;
    const float keptHeight = Canvas.Font().Height;
    if (FN30Only || FShowNumbers) {
        // as on paper: the counts in a font no higher than their band, its cell the band less 0.4 mm
        const int32_t h = Round32(Layout(false).Band);
        if (std::abs(Canvas.Font().Height) > MM10ToDIP(static_cast<float>(h)))
            Canvas.Font().Height = MM10ToDIP(static_cast<float>(std::abs(h - 4)));
    }
    const TD2DSolidColorBrushPtr fill = Canvas.CreateBrush(FColor);
    const float bandH = MM10ToDIP(static_cast<float>(L.Band));
    if (FN30Only) {
        const float end = MM10ToDIP(static_cast<float>(L.Bars[0]));
        const TD2DRectF bar{0, 0, end, r.bottom};
        rt.FillRectangle(bar, fill.get());
        rt.DrawRectangle(bar, BlackBrush().get(), 1.0f);
        const QString text = QString::number(L.Counts[0]);
        D2DDrawLabelText(Canvas, text, {end + MM10ToDIP(10), r.bottom / 2}, countPlace());
        // The text is measured while the reduced font is still set, so the height may only be put
        // back after this.
        shape.right += Canvas.TextWidth(text) + MM10ToDIP(10);
    } else {
        for (size_t i = 0; i < 3; ++i) {
            // On the screen a count below 1 gets neither bar nor number; on paper a 0 is still
            // written when numbers are shown.
            if (L.Counts[i] < 1) continue;
            const float end = MM10ToDIP(static_cast<float>(L.Bars[i]));
            const TD2DRectF bar{0, i * bandH, end, (i + 1) * bandH};
            rt.FillRectangle(bar, fill.get());
            rt.DrawRectangle(bar, BlackBrush().get(), 1.0f);
            if (FShowNumbers)
                D2DDrawLabelText(Canvas, QString::number(L.Counts[i]), {end + MM10ToDIP(2), (i + 0.5f) * bandH},
                                 countPlace());
        }
        const float b = r.bottom, rr = r.right;
        const float d25 = MM10ToDIP(25), d20 = MM10ToDIP(20), d10 = MM10ToDIP(10), d8 = MM10ToDIP(8),
                    d5 = MM10ToDIP(5);
        // The right edge excludes the arrow's room here, so the tip at + 20 and the base at + 5
        // match the paper's Xr and Xr - 15.
        D2DPolyline(Canvas, {{0, b + d25}, {0, 0}, {rr + d20, 0}});
        const TD2DSolidColorBrushPtr white = Canvas.CreateBrush(clWhite);
        D2DPolygonRT(rt, {{0, b + d25}, {-d8, b + d10}, {d8, b + d10}}, 1.0f, Canvas.Pen().Brush().get(),
                     white.get());
        D2DPolygonRT(rt, {{rr + d20, 0}, {rr + d5, -d8}, {rr + d5, d8}}, 1.0f, Canvas.Pen().Brush().get(),
                     white.get());
        shape.right += d20;
        shape.bottom += d25;
    }
    Canvas.Font().Height = keptHeight;
    EndD2DFrame(Canvas, shape, saved);
}

TRestore TSPTSymbol::LegendValues() {
    // The lambda copies the current values, so it has to be built before the sample values are
    // assigned. The caller must keep the result in a named variable, or the values would return
    // before anything is drawn.
    TRestore restore([this, counts = fschlag, scale = FScale, fitted = FFittedPunchesPerCM] {
        fschlag = counts;
        FScale = scale;
        FFittedPunchesPerCM = fitted;
    });
    fschlag = {10, 15, 23};
    FScale = 50;
    // Without a fitted scale the sample uses the symbol's own: at 20 blows per cm its bars are 50,
    // 75 and 115 long, or 190 in N30 mode. Mode, colour and number display stay those of the
    // symbol.
    FFittedPunchesPerCM = 0;
    return restore;
}

QString TSPTSymbol::LegendCaption() const {
    return FN30Only ? QStringLiteral("SPT-Test, Schlagzahl N30 für 0,15-0,45 m Eindringtiefe")
                    : QStringLiteral("SPT-Test");
}

void TSPTSymbol::DrawAsLegend(const TRect& OutRect, TCanvas& Canvas) {
    const TRestore restore = LegendValues();
    DrawLegendEntry(OutRect, Canvas, LegendCaption());
}

void TSPTSymbol::DumpFields(TObjectDumper& D) const {
    TSpecialSymbol::DumpFields(D);
    D.Field(QStringLiteral("N30Only"), FN30Only);
    // Dumps the scale as set, which can be 0; the fitted scale does not appear in the dump.
    D.Field(QStringLiteral("PunchesPerCM"), FPunchesPerCM);
    D.Field(QStringLiteral("Blows"),
            QStringLiteral("%1 %2 %3").arg(fschlag[0]).arg(fschlag[1]).arg(fschlag[2]));
    D.Field(QStringLiteral("ShowNumbers"), FShowNumbers);
    D.Field(QStringLiteral("Color"), FColor);
}

} // namespace kv
