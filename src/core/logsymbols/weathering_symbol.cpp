/*
 * Shows the weathering grade of rock as a column between two depths, on paper, on screen and in
 * CAD drawings, and lets the inspector edit it. The grade in FWeathering decides the look: it
 * indexes the tables for pattern, hatch scale and caption without a bounds check, so it has to
 * stay within 0 to 4, and a further grade needs an entry in each of them. SetupPanel and ReadPanel
 * belong together through the positions of their items.
 */
#include "core/logsymbols/weathering_symbol.h"

#include "core/foundation/field_ranges.h"
#include "core/foundation/stored_numbers.h"
#include "core/logsymbols/symbol_panels.h"

#include "core/column/label_text.h"
#include "core/foundation/cad_export.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/gdi_helpers.h"
#include "core/foundation/object_dumper.h"
#include "core/settings/settings_variables.h"
#include "platform/cad/cad_entities.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/canvas.h"
#include "platform/rtl/arith.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/stream.h"
#include "platform/ui/inspector.h"

#include <algorithm>

namespace kv {

// The position in this list is the grade, because ReadPanel passes the chosen index straight to
// SetWeathering; reordering the texts would change what a choice means. Grades 2 and 3 are
// separate choices here although they share pattern, hatch scale and caption.
const QStringList& WeatheringPanelTexts() {
    static const QStringList texts = {QStringLiteral("0 - frisch"), QStringLiteral("1 - schwach verwittert"),
                                      QStringLiteral("2 - mäßig verwittert"),
                                      QStringLiteral("3 - stark verwittert"),
                                      QStringLiteral("4 - vollständig verwittert")};
    return texts;
}

TWeatheringSymbol::TWeatheringSymbol() {
    SetDefaults(1790, 30, 30, 170);
    F2ndDepth = 2.0;
    FWeathering = wtFrisch;
}

// 0 means no pattern: both Draw methods then skip the fill and leave an empty frame.
int32_t TWeatheringSymbol::PatternID() const {
    static const int32_t ids[] = {0, 421, 422, 422, 423};
    return ids[FWeathering];
}

// The 0 for wtFrisch is not used as a scale, since DrawToDWG draws a plain rectangle for that
// grade and asks for the scale only for the others.
double TWeatheringSymbol::HatchScale() const {
    static const double scales[] = {0, 9.0, 6.0, 6.0, 3.0};
    return scales[FWeathering];
}

void TWeatheringSymbol::Store(TStream& S) {
    TSpecialSymbol::Store(S);
    S.WriteByte(FWeathering);
}

void TWeatheringSymbol::Load(TStream& S) {
    fLegendHeight = 170;
    TSpecialSymbol::Load(S);
    // Passes wtVollstaendig, the last grade, and not the wtFrisch that a new symbol starts with.
    SetWeathering(ReadHeldKind(S, *SubTypeRange(), wtVollstaendig));
}

void TWeatheringSymbol::Draw(TPoint OffSet, TCanvas& Canvas) {
    const TRect r = ShiftedRect(OffSet, GetDrawRect());
    if (PatternID() > 0) FillPatternColumn(OffSet, Canvas, PatternID());
    // The frame comes after the pattern and with a clear brush, because Rectangle fills its inside
    // with the current brush and a solid one would cover the pattern.
    Canvas.Brush().Style = bsClear;
    Canvas.Pen() = TPen{clBlack, 1, psSolid};
    Canvas.Rectangle(r.Left, r.Top, r.Right, r.Bottom);
    DrawMarked(OffSet, Canvas);
}

void TWeatheringSymbol::Draw(TDirect2DCanvas& Canvas) {
    const TD2DMatrix3x2F saved = BeginD2DFrame(Canvas, GetTransformation());
    const TD2DRectF r = GetDIP_Rect();
    ShapeFromDIPRect();
    if (PatternID() > 0) FillPatternColumn(Canvas, PatternID());
    // DrawRectangle strokes only the border, so the pattern drawn before it stays visible.
    Canvas.RenderTarget().DrawRectangle(r, BlackBrush().get(), 1.0f);
    EndD2DFrame(Canvas, r, saved);
}

void TWeatheringSymbol::DrawToDWG(TPoint OffSet, IAcadApplication& ACADapp, double) {
    const TRect DR = GetDrawRect();
    const int32_t x1 = CadX(int64_t{OffSet.X} + DR.Left), x2 = CadX(int64_t{x1} + 30);
    const int32_t y1 = CadY(int64_t{OffSet.Y} + DR.Top), y2 = CadY(int64_t{OffSet.Y} + DR.Bottom);
    // The hatch boundary lists the corners in order round the rectangle; swapping two neighbours
    // would make its edges cross.
    if (FWeathering == wtFrisch)
        AcadAddRectangle(AcadPoint(x1, y1), AcadPoint(x2, y2), clBlack, ACADapp, true, clWhite, LineWidth);
    else
        AcadAddPatternHatch({{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}}, QStringLiteral("ANSI37"), HatchScale(),
                            ACADapp);
}

void TWeatheringSymbol::DrawAsLegendDWG(const TRect& OutRect, IAcadApplication& ACADapp, double FontHeight) {
    // DrawToDWG adds the symbol's own top to this offset, so 1.5 m at the log's scale is taken off
    // first. With 10000 units to the metre and scale 50 that is 300 units.
    const TPoint off{OutRect.Left, OutRect.Top - Round32(1.5 * UnitsPerMeter / GetScale())};
    DrawToDWG(off, ACADapp, FontHeight);
    // The y is negated by hand here because this point goes directly to AcadPoint, while DrawToDWG
    // sends its heights through CadY.
    const TPoint p{OutRect.Left + GetWidth() + 20, -OutRect.Top};
    QString caption;
    GetSymbolCaption(caption);
    IAcadMText* t = AcadAddMText(AcadPoint(p.X, p.Y), OutRect.Right - p.X, caption, nullptr, ACADapp,
                                 QStringLiteral("ProfilFont"), FontHeight);
    t->SetAttachmentPoint(acAttachmentPointMiddleLeft);
}

// The base class fills the panels first and this method then overwrites items. ReadPanel fetches
// them by position, so the grade must stay item 2 of panel 0 and the offset item 0 of panel 1.
void TWeatheringSymbol::SetupPanel(TInspectorBar* IB) {
    TSpecialSymbol::SetupPanel(IB);
    if (!IB || !IB->HasPanels()) return;
    TObject* self = this;
    TInspectorPanel* p0 = IB->Panel(0);
    p0->Caption = QStringLiteral("Verwitterungsstufe für Fels");
    SetupInspectorItem(p0->Item(0), ranges::Depth, QStringLiteral("Tiefe OK [m]"), QString(),
                       panel::DepthText(GetDepth()), ptFloat, self, true, 0);
    SetupInspectorItem(p0->Item(1), ranges::SndDepth, QStringLiteral("Tiefe UK [m]"), QString(),
                       panel::DepthText(GetSndDepth()), ptFloat, self, true, 0);
    panel::SetupChoice(p0->Item(2), QStringLiteral("Stufe"), QString(), WeatheringPanelTexts(), FWeathering, self);
    HideInspectorItemsFrom(p0, 3);
    if (TInspectorPanel* p1 = IB->Panel(1)) {
        p1->Caption = QStringLiteral("Darstellung");
        panel::SetupOffset(p1->Item(0), this);
        HideInspectorItemsFrom(p1, 1);
    }
}

// Does nothing when the inspector shows another object, whose values would otherwise end up in
// this symbol. If ReadRange fails, grade and offset are left as they were.
void TWeatheringSymbol::ReadPanel(TInspectorBar* IB) {
    if (!panel::ShowsObject(IB, this)) return;
    TInspectorPanel* p0 = IB->Panel(0);
    if (!panel::ReadRange(p0, this)) return;
    // A negative index means no usable choice and keeps the present grade.
    if (const int32_t index = panel::ReadChoice(p0->EditedItem(2)); index >= 0) SetWeathering(index);
    if (TInspectorPanel* p1 = IB->Panel(1)) panel::ReadOffset(p1->EditedItem(0), this);
}

// Grades 2 and 3 have the same wording, so a caption does not tell which of the two is set. The
// texts hold umlauts and are therefore decoded as UTF-8.
void TWeatheringSymbol::GetSymbolCaption(QString& Text) {
    static const char* const captions[] = {"frisch", "schwach verwittert", "mäßig bis stark verwittert",
                                           "mäßig bis stark verwittert", "vollständig verwittert"};
    Text = QString::fromUtf8(captions[FWeathering]);
}

void TWeatheringSymbol::DrawAsLegend(const TRect& OutRect, TCanvas& Canvas) {
    QString caption;
    GetSymbolCaption(caption);
    // The caption starts after the column's width plus the gap, added in 64 bits so that a very
    // large width cannot overflow the sum.
    DrawLegendEntry(OutRect, Canvas, caption, int64_t{GetWidth()} + LegendTextGap);
}

void TWeatheringSymbol::DrawAsLegend(TDirect2DCanvas& Canvas, const TD2DRectF& OutRect) {
    QString caption;
    GetSymbolCaption(caption);
    DrawLegendEntry(Canvas, OutRect, caption, int64_t{GetWidth()} + LegendTextGap);
}

void TWeatheringSymbol::DumpFields(TObjectDumper& D) const {
    TSpecialSymbol::DumpFields(D);
    D.Field(QStringLiteral("Weathering"), static_cast<int>(FWeathering));
}

} // namespace kv
