/*
 * Supplies the default behaviour of an item at a depth in a column: its rectangle, hit test,
 * selection and hover marks, stored depths and depth label. Places are worked out from depth and
 * scale in 1/10 mm relative to the column; the paper methods then add the column's offset, the
 * screen methods convert to DIP. The three label methods share one layout rule and hand on the
 * lower limit of the last label, so labels have to be drawn from top to bottom. Hover and
 * selection frames on screen paint the shape kept in ShapeGeometry. Drawing, XML and panel reading
 * throw unless a derived class overrides them.
 */
#include "core/column/draw_item.h"

#include "core/foundation/field_ranges.h"
#include "core/foundation/stored_numbers.h"
#include "core/foundation/stream_font.h"
#include "core/foundation/text_box.h"

#include "core/column/label_text.h"
#include "core/foundation/cad_export.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/gdi_helpers.h"
#include "core/foundation/object_dumper.h"
#include "core/foundation/utilities.h"
#include "core/settings/settings_variables.h"
#include "platform/cad/cad_entities.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/canvas.h"
#include "platform/rtl/arith.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/stream.h"
#include "platform/ui/inspector.h"

#include <cmath>

namespace kv {

QString FormatDepthLabel(double Depth) {
    const QString zero = FloatToStrFixed(0.0, 15, 2);
    const QString text = FloatToStrFixed(std::fabs(Depth), 15, 2);
    // Compared as text, after rounding, so that -0.004 gives a plain zero and not a zero with a
    // plus sign. Other negative depths lie above the origin and get the plus: -1.5 becomes +1.50,
    // while 1.5 stays 1.50.
    if (text == zero) return zero;
    return Depth < 0 ? QStringLiteral("+") + text : text;
}

// Y, G, H and LastTop must share one unit; Unit scales only the horizontal runs of the leader.
// With Y = 100, G = 5 and H = 30 the text would start at 65, which fits as long as LastTop is at
// most 60.
TDepthLabelLayout DepthLabelLayout(float Y, float G, float H, float LastTop, float Unit) {
    TDepthLabelLayout L;
    const float textTop = Y - G - H;
    if (LastTop + G <= textTop) {
        L.Line = {{0, Y}, {(DepthLeaderRun + DepthLeaderSlant + DepthLeaderTail) * Unit, Y}};
        L.TextTopLeft = {0, textTop};
        L.NewLastTop = Y;
        return L;
    }
    // The text no longer fits above its depth, so it slides down below the last label. With
    // LastTop = 80 in the example above, it starts at 85 and its line lies at 120, always below Y
    // here.
    L.Moved = true;
    const float top = LastTop + G;
    const float newTop = top + H + G;
    // The leader runs under the moved text, then slants back up so that its tail still ends at the
    // true depth Y.
    L.Line = {{0, newTop},
              {DepthLeaderRun * Unit, newTop},
              {(DepthLeaderRun + DepthLeaderSlant) * Unit, Y},
              {(DepthLeaderRun + DepthLeaderSlant + DepthLeaderTail) * Unit, Y}};
    L.TextTopLeft = {0, top};
    L.NewLastTop = newTop;
    return L;
}

TDrawItem::TDrawItem() = default;

TDrawItem::TDrawItem(TBlank) {}

TDrawItem::~TDrawItem() = default;

// Without a handler the altitude counts as 0, so the depth texts can be built for an item that has
// no column attached.
double TDrawItem::MSLProfil() {
    return OnGetMSLProfil ? OnGetMSLProfil(this) : 0.0;
}

double TDrawItem::BenchmarkProfil() {
    return OnGetBenchmarkProfil ? OnGetBenchmarkProfil(this) : 0.0;
}

QString TDrawItem::DepthString() {
    return ReplaceDepthPlaceholders(DepthMask, GetDepth(), MSLProfil(), BenchmarkProfil());
}

QString TDrawItem::SndDepthString() {
    return ReplaceDepthPlaceholders(DepthMask, GetSndDepth(), MSLProfil(), BenchmarkProfil());
}

// A band of 5 mm above and below the depth line, relative to the column: a depth at y = 120 gives
// 70 to 170.
TRect TDrawItem::GetDrawRect() const {
    const int32_t y = Round32(GetDepth() * UnitsPerMeter / GetScale());
    return Rect(0, Clamp32(int64_t{y} - 50), GetWidth(), Clamp32(int64_t{y} + 50));
}

QString TDrawItem::GetListName() const {
    return QStringLiteral("Abstraktes Objekt bei Tiefe ") + FloatToStrFixed(GetDepth(), 8, 2) +
           QStringLiteral(" m");
}

void TDrawItem::DrawMarked(TPoint OffSet, TCanvas& Canvas) {
    if (!FMarked) return;
    const TRect r = GetDrawRect();
    // in 64 bits: the column's position and widths may come from a damaged file
    DrawSelectionHandles(Rect(Clamp32(int64_t{r.Left} + OffSet.X), Clamp32(int64_t{r.Top} + OffSet.Y),
                              Clamp32(int64_t{r.Right} + OffSet.X), Clamp32(int64_t{r.Bottom} + OffSet.Y)),
                         Canvas);
}

// GetDIP_Rect lies around y = 0, and this shift alone brings it to the item's depth. An override
// that puts the depth into one of the two must take it out of the other.
TD2DMatrix3x2F TDrawItem::GetTransformation() const {
    return TD2DMatrix3x2F::Translation(
        0, MM10ToDIP(static_cast<float>(GetDepth() * UnitsPerMeter / GetScale())));
}

TD2DRectF TDrawItem::GetDIP_Rect() const {
    return TD2DRectF{0, MM10ToDIP(-50), MM10ToDIP(static_cast<float>(GetWidth())), MM10ToDIP(50)};
}

void TDrawItem::Store(TStream& S) {
    S.WriteDouble(FDepth);
    S.WriteDouble(F2ndDepth);
}

// The record carries no tags, so the two depths must be read in the order in which Store writes
// them.
void TDrawItem::Load(TStream& S) {
    FDepth = ReadHeldNumber(S, ranges::Depth);
    F2ndDepth = ReadHeldNumberOrMissing(S, ranges::SndDepth);
}

void TDrawItem::AbstractError(const char* Operation) const {
    throw Exception(QStringLiteral("Abstrakter Fehler: %1.%2").arg(ClassName(), QLatin1String(Operation)));
}

void TDrawItem::Draw(TPoint, TCanvas&) {
    AbstractError("Draw");
}

void TDrawItem::Draw(TDirect2DCanvas&) {
    AbstractError("Draw");
}

void TDrawItem::DrawToDWG(TPoint, IAcadApplication&, double) {
    AbstractError("DrawToDWG");
}

// Does nothing instead of throwing, so a class without a legend picture need not override it.
void TDrawItem::DrawAsLegendDWG(const TRect&, IAcadApplication&, double) {}

void TDrawItem::WriteXML(QStringList&) {
    AbstractError("WriteXML");
}

void TDrawItem::ImportXML(QXmlStreamReader&) {
    AbstractError("ImportXML");
}

void TDrawItem::ReadPanel(TInspectorBar*) {
    AbstractError("ReadPanel");
}

int32_t TDrawItem::Edit() {
    return 1;
}

// Works in 1/10 mm relative to the column for paper and screen, so both move the same labels when
// font and LastTop agree.
TDepthLabelLayout TDrawItem::DepthLabel(const TStreamFont& Font, int32_t LastTop) const {
    const double depth = GetBaseDepth();
    const int32_t y = Round32(depth * UnitsPerMeter / GetScale());
    // the text takes one line of the font as the text boxes set it, on paper and on screen alike
    const float h = static_cast<float>(std::ceil(TextBoxLineHeight(Font)));
    return DepthLabelLayout(static_cast<float>(y), 5, h, static_cast<float>(LastTop), 1.0f);
}

int32_t TDrawItem::DrawDepth(TPoint OffSet, TCanvas& Canvas, int32_t LastTop) {
    const QString text = FormatDepthLabel(GetBaseDepth());
    TStreamFont font;
    // The line height is measured from the canvas's current font, so the caller has to select the
    // label font first.
    font.Assign(Canvas.Font());
    Canvas.Brush().Style = bsClear;
    Canvas.Pen().Color = clBlack;
    const TDepthLabelLayout L = DepthLabel(font, LastTop);
    // in 64 bits: the column's position and gaps may come from a damaged file
    std::vector<TPoint> pts;
    for (const TD2DPoint2F& p : L.Line)
        pts.push_back({Clamp32(int64_t{OffSet.X} + Round32(p.x)), Clamp32(int64_t{OffSet.Y} + Round32(p.y))});
    Canvas.Polyline(pts);
    DrawLabelText(Canvas, text, Clamp32(int64_t{OffSet.X} + Round32(L.TextTopLeft.x)),
                  Clamp32(int64_t{OffSet.Y} + Round32(L.TextTopLeft.y)), {});
    // Returned without OffSet, because the next item's layout is again relative to the column.
    return Round32(L.NewLastTop);
}

// LastTop and the result stay in 1/10 mm as in DrawDepth; only the drawn points are converted to
// DIP.
int32_t TDrawItem::DrawDepthLabel(TDirect2DCanvas& Canvas, int32_t LastTop) {
    const QString text = FormatDepthLabel(GetBaseDepth());
    Canvas.Pen().Color = clBlack;
    Canvas.Pen().Width = 1;
    Canvas.Pen().Style = psSolid;
    // the paper's layout, in DIP
    const TDepthLabelLayout L = DepthLabel(StreamFontOfScreen(Canvas), LastTop);
    std::vector<TD2DPoint2F> line;
    for (const TD2DPoint2F& p : L.Line)
        line.push_back({MM10ToDIP(p.x), MM10ToDIP(p.y)});
    D2DPolyline(Canvas, line);
    D2DDrawLabelText(Canvas, text, TD2DPoint2F{MM10ToDIP(L.TextTopLeft.x), MM10ToDIP(L.TextTopLeft.y)}, {});
    return Round32(L.NewLastTop);
}

int32_t TDrawItem::DrawToDWGDepth(TPoint OffSet, IAcadApplication& ACADapp, double FontHeight,
                                  int32_t LastTop) {
    const double depth = GetBaseDepth();
    const QString text = FormatDepthLabel(depth);
    const int32_t y = Round32(depth * UnitsPerMeter / GetScale());
    // The height comes from the CAD text height, not from the font's line height as in DepthLabel,
    // so a drawing may move other labels than the paper does.
    const int32_t h = Round32(FontHeight + 1.0);
    const TDepthLabelLayout L = DepthLabelLayout(y, 5, h, LastTop, 1.0f);
    auto at = [&](TD2DPoint2F p) {
        return TPoint{CadX(int64_t{OffSet.X} + Round32(p.x)), CadY(int64_t{OffSet.Y} + Round32(p.y))};
    };
    if (L.Moved) {
        std::vector<TPoint> pts;
        for (const TD2DPoint2F& p : L.Line)
            pts.push_back(at(p));
        AcadAddPolyline(pts, clBlack, ACADapp, LineWidth);
    } else {
        // A layout that was not moved has exactly two points.
        const TPoint a = at(L.Line[0]), b = at(L.Line[1]);
        AcadAddLine(AcadPoint(a.X, a.Y), AcadPoint(b.X, b.Y), clBlack, ACADapp, LineWidth);
    }
    // Not moved: bottom left on the depth line; moved: top left at the pushed-down text's corner.
    const TD2DPoint2F p = L.Moved ? L.TextTopLeft : TD2DPoint2F{0, static_cast<float>(y)};
    TLabelTextPlace place;
    place.VAlign = L.Moved ? 0 : 1;
    AcadAddLabelText(ACADapp, text, double(OffSet.X) + Round32(p.x), double(OffSet.Y) + Round32(p.y), FontHeight,
                     place);
    return Round32(L.NewLastTop);
}

// Pos must be relative to the column, like GetDrawRect; R is filled even when the point misses.
TCursorPos TDrawItem::IsHit(TPoint Pos, TRect& R) {
    R = GetDrawRect();
    return PtInRect(R, Pos) ? cpInSpecial : cpNone;
}

TCursorPos TDrawItem::D2IsHit(TD2DPoint2F Coordinates, const TD2DMatrix3x2F& Transform, TDrawItem*& HitItem) {
    HitItem = nullptr;
    ShapeGeometry = D2DFactory().CreateRectangleGeometry(GetDIP_Rect());
    // The item's own shift is applied first, then the caller's transform; the geometry itself
    // stays around y = 0.
    const TD2DMatrix3x2F m = GetTransformation() * Transform;
    if (ShapeGeometry->FillContainsPoint(Coordinates, m, 0.25f)) {
        HitItem = this;
        return cpInSpecial;
    }
    return cpNone;
}

void TDrawItem::SetupPanel(TInspectorBar* IB) {
    if (!IB) return;
    IB->HelpContext = FHelpID;
    IB->ShowPanels(2);
}

// Paints nothing until a shape exists. The shape holds no depth of its own when it comes from
// GetDIP_Rect, so the canvas transform must already include GetTransformation.
void TDrawItem::DrawHovered(TDirect2DCanvas& Canvas) {
    if (FHovered && ShapeGeometry)
        Canvas.RenderTarget().FillGeometry(ShapeGeometry.get(), HoverBrush().get());
}

void TDrawItem::DrawMarked(TDirect2DCanvas& Canvas) {
    if (FMarked && ShapeGeometry)
        Canvas.RenderTarget().DrawGeometry(ShapeGeometry.get(), MarkBrush().get(), 1.0f);
}

// Starts from GetDrawRect, which already contains the depth, so Offset, in DIP, must not include
// it again.
TD2DRectF TDrawItem::DIPShiftedRect(TD2DPoint2F Offset) const {
    const TRect r = GetDrawRect();
    return TD2DRectF{MM10ToDIP(static_cast<float>(r.Left)) + Offset.x,
                     MM10ToDIP(static_cast<float>(r.Top)) + Offset.y,
                     MM10ToDIP(static_cast<float>(r.Right)) + Offset.x,
                     MM10ToDIP(static_cast<float>(r.Bottom)) + Offset.y};
}

// Builds the same shape as D2IsHit, so that the marks can be painted without a hit test before.
void TDrawItem::ShapeFromDIPRect() {
    ShapeGeometry = D2DFactory().CreateRectangleGeometry(GetDIP_Rect());
}

void TDrawItem::DumpFields(TObjectDumper& D) const {
    D.Field(QStringLiteral("Depth"), FDepth);
    D.Field(QStringLiteral("SndDepth"), F2ndDepth);
}

void SetupInspectorItem(TInspectorItem* Item, const QString& Caption, const QString& Hint,
                        const QString& Value, TPropertyType PropertyType, void* Obj, bool Visible,
                        int32_t Level) {
    if (!Item) return;
    Item->Setup(Caption, Hint, Value, PropertyType, Obj, Visible, Level);
}

void SetupInspectorItem(TInspectorItem* Item, const TNumberRange& Range, const QString& Caption,
                        const QString& Hint, const QString& Value, TPropertyType PropertyType, void* Obj,
                        bool Visible, int32_t Level) {
    // A missing item is skipped, so callers can pass on the result of a lookup unchecked.
    if (!Item) return;
    Item->Setup(Caption, Hint, Value, PropertyType, Obj, Visible, Level);
    Item->SetRange(Range);
}

void HideInspectorItemsFrom(TInspectorPanel* Panel, int32_t Index) {
    if (!Panel) return;
    Panel->HideItemsFrom(Index);
}

} // namespace kv
