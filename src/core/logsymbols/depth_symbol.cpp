/*
 * Turns depths into page and screen positions and draws what the depth symbols share: the line or
 * leader to a text column, and the pattern-filled range column. Both DrawDepthLine overloads take
 * their points from depthLinePath, so paper and screen show the same route. Paper drawing works in
 * clamped whole page units; screen drawing works in DIP relative to a frame whose translation
 * already holds the left edge and the depth. The text shift, leads and lane must be set before
 * drawing, since the path is computed from them on each call.
 */
#include "core/logsymbols/depth_symbol.h"

#include "core/foundation/d2d_tools.h"
#include "core/foundation/file_format.h"
#include "core/foundation/stream_strings.h"
#include "core/foundation/symbols/symbol_library.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/canvas.h"
#include "platform/rtl/arith.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/stream.h"
#include "platform/ui/editor_registry.h"

#include <algorithm>
#include <cmath>

namespace kv {

QString ReadSymbolText(TStream& S, int32_t MaxLength) {
    if (FileAtLeast20) return ReadStr(S, FileAtLeast70);
    QByteArray field(MaxLength + 1, '\0');
    S.ReadBuffer(field.data(), field.size());
    // The whole field has been read by now, whatever the length byte says, so the stream stands at
    // the next item. The cast matters where char is signed: a length byte of 200 would otherwise
    // turn negative and slip under the limit.
    const int32_t length = std::min<int32_t>(static_cast<uint8_t>(field[0]), MaxLength);
    return FromWin1252(field.constData() + 1, length);
}

TD2DRectF TTextColumnSymbol::movedTextsBox(float Left, float Right, float LineHeight) const {
    const float unit = MM10ToDIP(1.0f);
    double above = 0, below = 0;
    // TextSpan works in drawing units, so the DIP line height is converted before the call and the
    // spans are converted back after it.
    TextSpan(LineHeight / unit, above, below);
    const float ys = MM10ToDIP(static_cast<float>(TextShift()));
    return TD2DRectF{Left, ys - static_cast<float>(above) * unit, Right, ys + static_cast<float>(below) * unit};
}

void TDepthSymbol::SetDefaults(int32_t AHelpID, int32_t AWidth, int32_t ASymbolWidth, int32_t ALegendHeight) {
    FHelpID = AHelpID;
    FScale = 100;
    SetWidth(AWidth);
    FHeight = 100;
    FSymbolWidth = ASymbolWidth;
    FTextDist = 20;
    // Set after SetWidth, so it replaces the text width that TTextColumnSymbol::SetWidth derives:
    // with a glyph of 80 the symbol ends up 80 + 20 + 105 = 205 wide, whatever AWidth was.
    FTextWidth = 105;
    SetDepth(1.0);
    fLegendHeight = ALegendHeight;
}

int32_t TDepthSymbol::Edit() {
    return HasEditor(ClassName()) ? RunEditor(ClassName(), this) : TSpecialSymbol::Edit();
}

int32_t TDepthSymbol::PageY(double D) const {
    return Round32(D * UnitsPerMeter / GetScale());
}

float TDepthSymbol::DIPLength(double DeltaDepth) const {
    return MM10ToDIP(static_cast<float>(DeltaDepth * UnitsPerMeter / GetScale()));
}

QString TDepthSymbol::DepthText(double D) {
    return FloatToStrFixed(D, 8, 2);
}

int32_t TTextColumnSymbol::UsedWidth(const std::function<double(const QString&)>& Width) {
    double w = 0;
    for (const QString& t : ColumnTexts())
        w = std::max(w, Width(t));
    // Rounded up so that the widest text is not cut: glyph 80, gap 20 and a text of 60.3 give 161,
    // while a text of 200 is held to a text width of 105 and gives 205.
    return Clamp32(int64_t{FSymbolWidth} + FTextDist + std::min(FTextWidth, Round32(std::ceil(w))));
}

std::vector<TLeaderPoint> TTextColumnSymbol::depthLinePath(int64_t Start, int64_t Right) const {
    const int64_t end = depthLineEnd(0, Right);
    if (FTextShift == 0) return {{Start, 0}, {end, 0}};
    // down the lane left of the texts it passes, then into the texts' line just before them
    const int64_t text = TextStart();
    // Capped at the text start, so text - lane is never negative and the slanted piece never runs
    // backwards.
    const int64_t lane = std::min(FLeaderLane > 0 ? int64_t{FLeaderLane} : text - FTextDist / 2, text);
    const int64_t shift = FTextShift;
    // a lane moved left of the texts of other signs it passes runs down to the texts' line before it turns
    // to them, under those texts rather than across them
    const bool passing = lane < text - FTextDist / 2;
    // The slant is at most as high as the shift. With texts at 100, gap 20 and no lane set, the
    // lane is 90: a shift of 40 goes down 30, then slants 10 across and 10 down; a shift of 6
    // slants at once, without a vertical piece. A lane of 60 counts as passing and turns at a
    // right angle.
    const int64_t bend = passing ? 0 : std::clamp<int64_t>(text - lane, 0, std::abs(shift));
    const int64_t down = shift > 0 ? shift - bend : shift + bend;
    std::vector<TLeaderPoint> path{{Start, 0}, {lane, 0}};
    if (bend == 0) {
        path.push_back({lane, shift});
    } else {
        if (down != 0) path.push_back({lane, down});
        path.push_back({text, shift});
    }
    // A narrow line room can end left of the texts; the maximum keeps the last piece from running
    // back.
    path.push_back({std::max(end, text), shift});
    return path;
}

void TTextColumnSymbol::DrawDepthLine(TCanvas& Canvas, int32_t X, int32_t Y, int32_t Right, int64_t Start) {
    std::vector<TPoint> points;
    // Right is a page position here but the path is relative to X, hence the subtraction; the
    // screen overload gets Right already relative.
    for (const TLeaderPoint& p : depthLinePath(Start, int64_t{Right} - X))
        points.push_back({Clamp32(int64_t{X} + p.X), Clamp32(int64_t{Y} + p.Y)});
    if (points.size() == 2) {
        Canvas.MoveTo(points[0].X, points[0].Y);
        Canvas.LineTo(points[1].X, points[1].Y);
    } else {
        Canvas.Polyline(points);
    }
}

void TTextColumnSymbol::DrawDepthLine(TDirect2DCanvas& Canvas, int64_t Right, int64_t Start) {
    TD2Pointslist points;
    for (const TLeaderPoint& p : depthLinePath(Start, Right))
        points.push_back({MM10ToDIP(static_cast<float>(p.X)), MM10ToDIP(static_cast<float>(p.Y))});
    if (points.size() == 2)
        Canvas.DrawLine(points[0], points[1]);
    else
        D2DPolyline(Canvas, points, 1.0f);
}

void TTextColumnSymbol::SetWidth(int32_t Value) {
    // With glyph 80 and gap 20, a Value of 100 is raised to 150 and leaves a text column of 50, so
    // GetWidth then returns 150, not 100.
    FTextWidth = Clamp32(int64_t{std::max(Value, 150)} - FSymbolWidth - FTextDist);
}

TRect TRangeSymbol::GetDrawRect() const {
    const int32_t x = GlyphX();
    // Each end is rounded from its own depth rather than from a rounded height, so ranges that
    // meet at a depth share the same page y.
    return Rect(x, PageY(GetDepth()), Clamp32(int64_t{x} + GetWidth()), PageY(GetSndDepth()));
}

TD2DMatrix3x2F TRangeSymbol::GetTransformation() const {
    return TD2DMatrix3x2F::Translation(
        MM10ToDIP(static_cast<float>(GlyphX())),
        MM10ToDIP(static_cast<float>(GetDepth() * UnitsPerMeter / GetScale())));
}

TD2DRectF TRangeSymbol::GetDIP_Rect() const {
    // The height is negative when SndDepth lies above Depth.
    return TD2DRectF{0, 0, MM10ToDIP(static_cast<float>(GetWidth())), DIPLength(GetSndDepth() - GetDepth())};
}

void TRangeSymbol::DrawAsLegend(const TRect& OutRect, TCanvas& Canvas) {
    DrawLegendEntry(OutRect, Canvas, LegendText());
}

void TRangeSymbol::FillPatternColumn(TPoint OffSet, TCanvas& Canvas, int32_t SymbolID) {
    if (!SymbolLibrary) return;
    const TRect r = ShiftedRect(OffSet, GetDrawRect());
    // the pattern within the glyph's own width, as the screen fills it: its tiles (and the white that
    // ends them) reach no further, into the descriptions beside the column
    const int32_t saved = Canvas.SaveDC();
    // A range running upwards has Top below Bottom, so the corners are sorted for the clip; the
    // fill still gets them in their own order.
    Canvas.IntersectClipRect(std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right),
                             std::max(r.Top, r.Bottom));
    SymbolLibrary->FillSymbol(r.Left, r.Top, r.Right, r.Bottom, SymbolID, Canvas);
    Canvas.RestoreDC(saved);
}

void TRangeSymbol::FillPatternColumn(TDirect2DCanvas& Canvas, int32_t SymbolID) {
    if (!SymbolLibrary) return;
    TD2DBitmapBrushPtr brush = SymbolLibrary->GetSymbolBrush(SymbolID, Canvas.RenderTarget(), 0);
    if (brush) Canvas.RenderTarget().FillRectangle(GetDIP_Rect(), brush.get());
}

void TPatternRangeSymbol::Draw(TPoint OffSet, TCanvas& Canvas) {
    FillPatternColumn(OffSet, Canvas, PatternID());
    DrawMarked(OffSet, Canvas);
}

void TPatternRangeSymbol::Draw(TDirect2DCanvas& Canvas) {
    const TD2DMatrix3x2F saved = BeginD2DFrame(Canvas, GetTransformation());
    ShapeFromDIPRect();
    // Must stay between BeginD2DFrame and EndD2DFrame: the filled rectangle starts at (0, 0) and
    // reaches its place only through the frame's translation.
    FillPatternColumn(Canvas, PatternID());
    EndD2DFrame(Canvas, GetDIP_Rect(), saved);
}

} // namespace kv
