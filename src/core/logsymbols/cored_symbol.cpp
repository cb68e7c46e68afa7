#include "core/logsymbols/cored_symbol.h"

#include "core/column/label_text.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/gdi_helpers.h"
#include "core/settings/settings_variables.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/canvas.h"
#include "platform/rtl/arith.h"

namespace kv {

TCored::TCored() {
    SetDefaults(1770, 100, 80, LegendEntryHeight);
    F2ndDepth = 2.0;
}

TRect TCored::GetDrawRect() const {
    // Widened to 64 bits so that an extreme offset is clamped instead of overflowing; a left edge
    // at 200 gives a box from 190 to 210.
    const int64_t x = int64_t{LeftX()} - 10;
    return Rect(Clamp32(x), PageY(GetDepth()), Clamp32(x + GetWidth()), PageY(GetSndDepth()));
}

void TCored::Load(TStream& S) {
    // The blank constructor does not run SetDefaults and the record holds no legend height, so it
    // is set here.
    fLegendHeight = LegendEntryHeight;
    TSpecialSymbol::Load(S);
}

QString TCored::GetListName() const {
    return QStringLiteral("Gekernte Strecke");
}

TD2DMatrix3x2F TCored::GetTransformation() const {
    return TD2DMatrix3x2F::Translation(
        MM10ToDIP(static_cast<float>(int64_t{LeftX()} - 10)),
        MM10ToDIP(static_cast<float>(GetDepth() * UnitsPerMeter / GetScale())));
}

void TCored::Draw(TPoint OffSet, TCanvas& Canvas) {
    const TRect R = ShiftedRect(OffSet, GetDrawRect());
    const int32_t x = Clamp32(int64_t{R.Left} + 10);
    Canvas.Pen() = TPen{clBlack, LineWidth, psSolid};
    Canvas.MoveTo(x, R.Top);
    Canvas.LineTo(x, R.Bottom);
    DrawMarked(OffSet, Canvas);
}

void TCored::Draw(TDirect2DCanvas& Canvas) {
    const TD2DMatrix3x2F saved = BeginD2DFrame(Canvas, GetTransformation());
    const TD2DRectF r = GetDIP_Rect();
    Canvas.DrawLine({MM10ToDIP(10), 0}, {MM10ToDIP(10), r.bottom});
    EndD2DFrame(Canvas, r, saved);
}

void TCored::DrawAsLegend(const TRect& OutRect, TCanvas& Canvas) {
    const TRect R = GetDrawRect();
    Canvas.Pen() = TPen{clBlack, LineWidth, psSolid};
    for (int32_t dx : LegendLines) {
        Canvas.MoveTo(OutRect.Left + dx, OutRect.Top + R.Top);
        Canvas.LineTo(OutRect.Left + dx, OutRect.Top + R.Bottom);
    }
    DrawCanvasTextBox(Canvas, LegendCaption(), LegendTextRect(OutRect, LegendTextLeft), 0);
}

} // namespace kv
