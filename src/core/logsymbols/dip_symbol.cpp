/*
 * Draws a dip reading as a strike bar with an arrow turned by the dip direction, beside its depth
 * and both angles. The angles are held and stored in radians, while the texts shown and edited are
 * in degrees. On paper RotatedGlyph turns and rounds the glyph's points, which also give GlyphRect
 * its bounds; on screen the render target's transform turns the unrounded glyph instead. Both
 * drawings use the inherited glyph lead and text shift, so a change to the placement in one has to
 * be made in the other. The legend entry borrows the same fields for its sample angles.
 */
#include "core/logsymbols/dip_symbol.h"

#include "core/column/label_text.h"
#include "core/foundation/field_ranges.h"
#include "core/foundation/stored_numbers.h"

#include "core/foundation/d2d_tools.h"
#include "core/foundation/object_dumper.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/canvas.h"
#include "platform/rtl/arith.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/stream.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace kv {

namespace {

/// The glyph in 0.1 mm: centre, strike ends, dip tick end, arrow head barbs.
constexpr std::array<TPoint, 6> DipGlyph = {TPoint{0, 0},   TPoint{-40, 0},   TPoint{40, 0},
                                            TPoint{0, -40}, TPoint{-10, -25}, TPoint{10, -25}};

double toDegrees(double Rad) {
    return Rad * 180.0 / std::numbers::pi;
}

double toRadians(double Deg) {
    return Deg * std::numbers::pi / 180.0;
}

/// The radians of a degree: the angles are stored in radians, their ranges declared in degrees.
constexpr double RadiansPerDegree = std::numbers::pi / 180.0;

} // namespace

TInklinSymbol::TInklinSymbol() {
    SetDefaults(1780, 100, 80, 140);
    FInklination = 0;
    FDirection = 0;
}

// Turns each point in polar form: its radius stays and FDirection is added to its angle. As y
// grows downwards, a positive direction turns clockwise: at 90° the tip (0, -40) has the angle
// -90° + 90° = 0 and lands on (40, 0), pointing right.
std::array<TPoint, 6> TInklinSymbol::RotatedGlyph() const {
    std::array<TPoint, 6> out{};
    for (size_t i = 0; i < DipGlyph.size(); ++i) {
        const double x = DipGlyph[i].X, y = DipGlyph[i].Y;
        const double r = std::hypot(x, y);
        const double a = std::atan2(y, x) + FDirection;
        out[i] = TPoint{Round32(r * std::cos(a)), Round32(r * std::sin(a))};
    }
    return out;
}

// Both angles are rounded to whole degrees for display only; GetText and GetSndText give the
// unrounded value for editing.
QString TInklinSymbol::AngleText() const {
    return FloatToStrFixed(toDegrees(FDirection), 15, 0) + QStringLiteral("° / ") +
           FloatToStrFixed(toDegrees(FInklination), 15, 0) + QStringLiteral("°");
}

QString TInklinSymbol::GetListName() const {
    return QStringLiteral("Streichen und Fallen");
}

QString TInklinSymbol::GetText() const {
    return FloatToStr(toDegrees(FDirection));
}

// The number is checked in degrees before the conversion, so a rejected text leaves the old
// direction standing.
void TInklinSymbol::SetText(const QString& Value) {
    double v = 0;
    if (TryNumberFromText(Value, ranges::DipDirection, v)) FDirection = toRadians(v);
}

QString TInklinSymbol::GetSndText() const {
    return FloatToStr(toDegrees(FInklination));
}

void TInklinSymbol::SetSndText(const QString& Value) {
    double v = 0;
    if (TryNumberFromText(Value, ranges::DipAngle, v)) FInklination = toRadians(v);
}

// Bounds the turned glyph alone, without the texts, so Width is not needed. At direction 0 the box
// reaches 40 to the left, right and top of the centre and 0 below it; at 45° it reaches 28 to
// every side.
TRect TInklinSymbol::GlyphRect(const std::function<double(const QString&)>&) const {
    const std::array<TPoint, 6> p = RotatedGlyph();
    int64_t left = 0, right = 0, top = 0, bottom = 0;
    for (const TPoint& q : p) {
        left = std::min<int64_t>(left, q.X);
        right = std::max<int64_t>(right, q.X);
        top = std::min<int64_t>(top, q.Y);
        bottom = std::max<int64_t>(bottom, q.Y);
    }
    const int64_t x = int64_t{GetDrawRect().Left} + GlyphLead(), y = PageY(GetDepth());
    return ClampedRect(x + left, y + top, x + right, y + bottom);
}

// The glyph's farthest points lie 40 from its centre, so 40 above and below the depth holds it at
// any direction.
TD2DRectF TInklinSymbol::GetDIP_Rect() const {
    return TD2DRectF{MM10ToDIP(-40), MM10ToDIP(-40), MM10ToDIP(static_cast<float>(GetWidth())),
                     MM10ToDIP(40)};
}

void TInklinSymbol::Store(TStream& S) {
    TSpecialSymbol::Store(S);
    S.WriteDouble(FDirection);
    S.WriteDouble(FInklination);
}

// The direction is read before the inclination, the order Store writes them in. The legend height
// is set here because the TBlank constructor does not run SetDefaults.
void TInklinSymbol::Load(TStream& S) {
    fLegendHeight = 140;
    TSpecialSymbol::Load(S);
    FDirection = ReadHeldNumberIn(S, ranges::DipDirection, RadiansPerDegree);
    FInklination = ReadHeldNumberIn(S, ranges::DipAngle, RadiansPerDegree);
}

void TInklinSymbol::Draw(TPoint OffSet, TCanvas& Canvas) {
    const std::array<TPoint, 6> p = RotatedGlyph();
    const TRect R = ShiftedRect(OffSet, GetDrawRect());
    // the glyph and its texts on by the glyph's lead along the line, beside the glyph of a sign just above
    const int32_t X0 = Clamp32(int64_t{R.Left} + GlyphLead());
    const int32_t y = Clamp32(int64_t{PageY(GetDepth())} + OffSet.Y);
    Canvas.Brush().Style = bsClear;
    const int32_t xt = Clamp32(int64_t{X0} + FSymbolWidth / 2 + FTextDist);
    // the texts stand at ys, below the depth when a sign just above keeps them down
    const int32_t ys = Clamp32(int64_t{y} + TextShift());
    // The line stays at the true depth y even when the texts have moved down to ys.
    DrawDepthLine(Canvas, R.Left, y, R.Right, leaderStart());
    auto at = [&](int i) { return TPoint{Clamp32(int64_t{X0} + p[i].X), Clamp32(int64_t{y} + p[i].Y)}; };
    auto line = [&](int a, int b) {
        Canvas.MoveTo(at(a).X, at(a).Y);
        Canvas.LineTo(at(b).X, at(b).Y);
    };
    line(1, 2);
    line(0, 3);
    line(3, 4);
    line(3, 5);
    // the depth above the line, the angles below it, each kept to the text column
    DrawLabelText(Canvas, ShownText(DepthString(), true), xt, ys, columnText(1, textStart()));
    DrawLabelText(Canvas, ShownText(AngleText()), xt, ys, columnText(0, textStart()));
    DrawMarked(OffSet, Canvas);
}

void TInklinSymbol::Draw(TDirect2DCanvas& Canvas) {
    const TD2DMatrix3x2F saved = BeginD2DFrame(Canvas, GetTransformation());
    TD2DRenderTarget& rt = Canvas.RenderTarget();
    // the glyph and its texts on by the glyph's lead along the line, beside the glyph of a sign just above
    const float g = MM10ToDIP(static_cast<float>(GlyphLead()));
    const float xt = g + MM10ToDIP(FSymbolWidth / 2.0f + FTextDist);
    const float ys = MM10ToDIP(static_cast<float>(TextShift()));
    DrawDepthLine(Canvas, int64_t{GetWidth()}, leaderStart());
    D2DDrawLabelText(Canvas, ShownText(DepthString(), true), {xt, ys}, columnText(1, textStart()));
    D2DDrawLabelText(Canvas, ShownText(AngleText()), {xt, ys}, columnText(0, textStart()));
    const TD2DMatrix3x2F frame = GetTransformation() * saved;
    // The factors apply from left to right: the glyph turns about its own centre, then moves by
    // the lead, then into the item's frame. With the first two swapped it would swing around the
    // left edge. The texts are drawn before this, while the frame is still upright.
    rt.SetTransform(TD2DMatrix3x2F::Rotation(static_cast<float>(toDegrees(FDirection))) *
                    TD2DMatrix3x2F::Translation(g, 0) * frame);
    auto P = [](int i) { return PointMM10ToDIP(DipGlyph[i]); };
    rt.DrawLine(P(1), P(2), BlackBrush().get(), 1.0f);
    rt.DrawLine(P(0), P(3), BlackBrush().get(), 1.0f);
    D2DPolylineRT(rt, {P(4), P(3), P(5)}, 1.0f, BlackBrush().get());
    // Takes the rotation off again, so that the row handed to EndD2DFrame is measured in the
    // upright frame.
    rt.SetTransform(frame);
    // texts moved down stand among other signs: the glyph's row and the moved texts take the clicks
    const TD2DRectF row = GetDIP_Rect();
    if (TextShift() == 0) {
        EndD2DFrame(Canvas, row, saved);
    } else {
        EndD2DFrame(Canvas, row, saved, {movedTextsBox(xt, row.right, Canvas.TextHeight(QStringLiteral("Xy")))});
    }
}

// The present angles are copied into the closure before the sample values overwrite them.
TRestore TInklinSymbol::LegendValues() {
    TRestore restore([this, direction = FDirection, inklination = FInklination] {
        FDirection = direction;
        FInklination = inklination;
    });
    FDirection = toRadians(45);
    FInklination = toRadians(20);
    return restore;
}

void TInklinSymbol::DrawAsLegend(const TRect& OutRect, TCanvas& Canvas) {
    // The result needs a name: a discarded temporary would put the angles back at once, and the
    // entry would show the reading's own values.
    const TRestore restore = LegendValues();
    DrawLegendEntry(OutRect, Canvas, DipLegendText());
}

void TInklinSymbol::DumpFields(TObjectDumper& D) const {
    TSpecialSymbol::DumpFields(D);
    D.Field(QStringLiteral("Direction"), FDirection);
    D.Field(QStringLiteral("Inklination"), FInklination);
}

} // namespace kv
