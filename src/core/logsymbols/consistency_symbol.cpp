/*
 * Draws a consistency grade as one or two vertical lines, wavy, dashed or solid, and stores, loads
 * and names that grade. FConsistence is the shared state: it selects the entry in Patterns for
 * both Draw methods and the name for caption and legend. The TCanvas version places the lines at
 * fixed offsets from the left edge, the Direct2D version at fractions of the width. Each has its
 * own helper for long lines, which limits the work to the visible stretch.
 */
#include "core/logsymbols/consistency_symbol.h"

#include "core/column/zigzag_line.h"
#include "core/foundation/cad_export.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/object_dumper.h"
#include "core/foundation/stored_numbers.h"
#include "core/foundation/symbols/symbol_fill.h"
#include "core/settings/settings_variables.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/canvas.h"
#include "platform/rtl/arith.h"
#include "platform/rtl/stream.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kv {

namespace {

enum TLineKind { lkWavy, lkDashed, lkSolid };

/// The pattern of each grade: the kind of line and how many (one at +10 / the middle, or two at +10
/// and +25 / the thirds).
struct TConsistencePattern {
    TLineKind Kind;
    int Count;
};
// Indexed by the grade, so the order must match ConsistenceNames: entry 0 (two wavy lines) belongs
// to "breiig", entry 4 (two solid lines) to "fest".
constexpr TConsistencePattern Patterns[] = {
    {lkWavy, 2}, {lkWavy, 1}, {lkDashed, 1}, {lkSolid, 1}, {lkSolid, 2}};

/// A long-dashed line on paper: 7 pen widths on, 3 off, from P1 to P2; only the dashes that reach into
/// what the canvas shows (the ends may lie anywhere in the coordinate range).
void dashedLine(TCanvas& Canvas, TPoint P1, TPoint P2) {
    // A pen width of 0 would make the step 0, and the dash loop would never advance.
    const int32_t w = std::max(Canvas.Pen().Width, 1);
    const double dx = double(P2.X) - P1.X, dy = double(P2.Y) - P1.Y;
    const double len = std::hypot(dx, dy);
    if (len <= 0) return;
    const TLineStretch shown = CanvasVisibleStretch(Canvas, P1, P2);
    const double step = 10.0 * w;
    // Rounding down to a whole step keeps the dashes in place whatever part is visible: with w = 2
    // the step is 20, so a stretch from 47 starts at 40 and its first dash runs to 54.
    const double first = std::max(0.0, std::floor(shown.From / step) * step);
    const double last = std::min(len, shown.To);
    const auto at = [&](double S) {
        // The sum is formed in 64 bits and then clamped, so ends near the coordinate limits cannot
        // wrap around.
        return TPoint{Clamp32(int64_t{P1.X} + Round(dx * S / len)), Clamp32(int64_t{P1.Y} + Round(dy * S / len))};
    };
    for (double s = first; s < last; s += step) {
        // The last dash is cut at the line's end: with w = 1 and a length of 25 the dashes are
        // 0-7, 10-17 and 20-25.
        const TPoint a = at(s), b = at(std::min(s + 7.0 * w, len));
        Canvas.MoveTo(a.X, a.Y);
        Canvas.LineTo(b.X, b.Y);
    }
}

} // namespace

const QStringList& ConsistenceNames() {
    static const QStringList names = {QStringLiteral("breiig"), QStringLiteral("weich"),
                                      QStringLiteral("steif"), QStringLiteral("halbfest"),
                                      QStringLiteral("fest")};
    return names;
}

void DrawZigZagLine(TDirect2DCanvas& Canvas, TD2DPoint2F P1, TD2DPoint2F P2, float Amplitude, float Step) {
    double len = 0, angle = 0;
    CartesianToPolar(P1.x - P2.x, P1.y - P2.y, len, angle);
    if (len <= 0 || Step <= 0) return;
    // The angle was taken from P2 towards P1, so half a turn is added to point from P1 to P2. For
    // a line straight down the difference is (0, -100), giving -90 degrees and then 90.
    const float degrees = static_cast<float>((angle + std::numbers::pi) * 180.0 / std::numbers::pi);
    TD2DRenderTarget& rt = Canvas.RenderTarget();
    const TD2DMatrix3x2F saved = rt.GetTransform();
    // The order matters: rotate first, then move to P1, then apply the transform already in force.
    // In this frame the line lies on the x axis from 0 to len.
    const TD2DMatrix3x2F along = TD2DMatrix3x2F::Rotation(degrees) * TD2DMatrix3x2F::Translation(P1.x, P1.y) * saved;
    // only the waves that reach into the target: a line from a damaged depth may be longer than a float
    // can count in steps (the count stalled) and than memory holds
    double from = 0, to = len;
    TD2DMatrix3x2F back = along;
    // The inverse carries the target's corners into line coordinates, where their x values bound
    // the visible part. If the matrix has no inverse, the whole line is built.
    if (back.Invert()) {
        const TD2DSizeF size = rt.GetSize();
        double lo = HUGE_VAL, hi = -HUGE_VAL;
        for (TD2DPoint2F c : {TD2DPoint2F{0, 0}, TD2DPoint2F{size.width, 0}, TD2DPoint2F{0, size.height},
                              TD2DPoint2F{size.width, size.height}}) {
            const double x = back.TransformPoint(c).x;
            lo = std::min(lo, x), hi = std::max(hi, x);
        }
        if (!(lo <= hi)) return;
        // Waves alternate sides every Step, so the start must be a multiple of two steps for the
        // first one to bulge the right way. With Step 20 and lo 95, 75 / 40 rounds down to 1 and
        // the start is 40.
        from = std::max(0.0, std::floor((lo - Step) / (2.0 * Step)) * 2.0 * Step);
        to = std::min(len, hi + Step);
    }
    TD2DPathGeometryPtr path = D2DFactory().CreatePathGeometry();
    {
        std::unique_ptr<TD2DGeometrySink> sink = path->Open();
        sink->BeginFigure({static_cast<float>(from), 0}, TD2DFigureBegin::Hollow);
        double x = from;
        float a = Amplitude;
        while (x < to) {
            x += Step;
            const float e = static_cast<float>(x);
            // Both control points sit at height a, so the curve peaks at three quarters of it and
            // returns to the axis at e.
            sink->AddBezier(TD2DBezierSegment{{e - 0.75f * Step, a}, {e - 0.25f * Step, a}, {e, 0}});
            a = -a;
        }
        sink->EndFigure(TD2DFigureEnd::Open);
        sink->Close();
    }
    rt.SetTransform(along);
    // The last wave may overshoot: a length of 50 with Step 20 builds waves up to 60, and the clip
    // cuts them at 50. It is given in line coordinates, so the transform must be set first. Across
    // the line it leaves Step on either side, which limits the usable amplitude.
    rt.PushAxisAlignedClip(TD2DRectF{0, -Step, static_cast<float>(len), Step});
    Canvas.DrawGeometry(path.get());
    rt.PopAxisAlignedClip();
    rt.SetTransform(saved);
}

TConsistenceSymbol::TConsistenceSymbol() {
    SetDefaults(1730, 30, 30, 160);
    F2ndDepth = 2.0;
    FConsistence = ctBreiig;
}

QString TConsistenceSymbol::GetListName() const {
    return QStringLiteral("Konsistenzsymbol");
}

void TConsistenceSymbol::Store(TStream& S) {
    TSpecialSymbol::Store(S);
    // The grade follows the base class data as one byte; Load has to read in the same order.
    S.WriteByte(FConsistence);
}

void TConsistenceSymbol::Load(TStream& S) {
    fLegendHeight = 160;
    TSpecialSymbol::Load(S);
    SetConsistence(ReadHeldKind(S, *SubTypeRange(), ctFest));
}

void TConsistenceSymbol::Draw(TPoint OffSet, TCanvas& Canvas) {
    const TRect r = ShiftedRect(OffSet, GetDrawRect());
    const int32_t L = r.Left, T = r.Top, B = r.Bottom;
    Canvas.Pen() = TPen{clBlack, LineWidth, psSolid};
    // The index is not checked here or in the Direct2D version, so FConsistence must stay within 0
    // to 4.
    const TConsistencePattern p = Patterns[FConsistence];
    for (int i = 0; i < p.Count; ++i) {
        // The offsets do not depend on the symbol's width: a left edge at 100 puts the lines at
        // 110 and 125, and a single line at 110.
        const int32_t x = Clamp32(int64_t{L} + (i == 0 ? 10 : 25));
        switch (p.Kind) {
        case lkWavy:
            WaveLine.Draw(Canvas, TPoint{x, T}, TPoint{x, B});
            break;
        case lkDashed:
            dashedLine(Canvas, TPoint{x, T}, TPoint{x, B});
            break;
        case lkSolid:
            Canvas.MoveTo(x, T);
            Canvas.LineTo(x, B);
            break;
        }
    }
    DrawMarked(OffSet, Canvas);
}

void TConsistenceSymbol::Draw(TDirect2DCanvas& Canvas) {
    // The lines below start at (0, 0) and use only the width and height of the rectangle, so they
    // rely on the frame set up here. The saved transform goes back to EndD2DFrame after the last
    // line.
    const TD2DMatrix3x2F saved = BeginD2DFrame(Canvas, GetTransformation());
    ShapeFromDIPRect();
    const TD2DRectF r = GetDIP_Rect();
    const float W = D2DRectWidth(r), H = D2DRectHeight(r);
    const TConsistencePattern p = Patterns[FConsistence];
    TD2DRenderTarget& rt = Canvas.RenderTarget();
    for (int i = 0; i < p.Count; ++i) {
        // With a width of 30 a single line stands at 15, a pair at 10 and 20.
        const float f = p.Count == 1 ? 0.5f : (i == 0 ? 1.0f / 3 : 2.0f / 3);
        const TD2DPoint2F a{f * W, 0}, b{f * W, H};
        switch (p.Kind) {
        case lkWavy:
            DrawZigZagLine(Canvas, a, b, MM10ToDIP(10), MM10ToDIP(20));
            break;
        case lkDashed:
            rt.DrawLine(a, b, BlackBrush().get(), 1.0f, CustomDashStroke().get());
            break;
        case lkSolid:
            rt.DrawLine(a, b, BlackBrush().get(), 1.0f);
            break;
        }
    }
    EndD2DFrame(Canvas, r, saved);
}

void TConsistenceSymbol::GetSymbolCaption(QString& Text) {
    // value() yields an empty text for an index outside the list instead of failing.
    Text = ConsistenceNames().value(FConsistence);
}

QString TConsistenceSymbol::LegendText() {
    QString text;
    GetSymbolCaption(text);
    return text;
}

void TConsistenceSymbol::DumpFields(TObjectDumper& D) const {
    TSpecialSymbol::DumpFields(D);
    D.Field(QStringLiteral("Consistence"), static_cast<int>(FConsistence));
}

} // namespace kv
