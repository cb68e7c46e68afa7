// The legend entries of the symbols beside a log on the screen and in CAD drawings, and the water
// level's legend-text input box. The paper entries are with each symbol.
//
// Screen: the legend draws each sample with the render target moved to the entry's top-left corner;
// the sample draws itself as in a log (at its depth) and its text beside it in the box the paper fits
// it into (TSpecialSymbol::LegendTextRect), so that both show the same entry.
// CAD: the entry is a cell in page units (y down); the sample's origin is moved up so that it lands in
// the cell, and its text is a multi-line text in "ProfilFont" attached middle-left.

#include "core/column/label_text.h"
#include "core/foundation/cad_export.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/stream_font.h"
#include "core/logsymbols/consistency_symbol.h"
#include "core/logsymbols/cored_symbol.h"
#include "core/logsymbols/density_symbol.h"
#include "core/logsymbols/dip_symbol.h"
#include "core/logsymbols/sample_symbol.h"
#include "core/logsymbols/spt_symbol.h"
#include "core/logsymbols/water_level_symbol.h"
#include "core/settings/settings_variables.h"
#include "platform/cad/cad_entities.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/rtl/arith.h"
#include "platform/ui/editor_registry.h"

#include <algorithm>

namespace kv {

namespace {

/// The page length of a depth at the symbol's scale, not rounded.
double pageLength(const TDrawItem& Item, double Depth) {
    return Depth * UnitsPerMeter / Item.Scale();
}

/// A multi-line legend text at the page point (X, Y), attached middle-left.
void legendText(IAcadApplication& App, double X, double Y, double Width, const QString& Text,
                double FontHeight) {
    IAcadMText* t =
        AcadAddMText(AcadPoint(X, -Y), Width, Text, nullptr, App, QStringLiteral("ProfilFont"), FontHeight);
    t->SetAttachmentPoint(acAttachmentPointMiddleLeft);
}

} // namespace

// --- the common forms ---

void TDepthSymbol::DrawLegendEntryDWG(const TRect& OutRect, IAcadApplication& ACADapp, double FontHeight,
                                      double DY, int32_t TY, const QString& Text) {
    // the symbol's own size and depth come from the file: formed in doubles, saturated where placed
    DrawToDWG(TPoint{OutRect.Left, Clamp32(int64_t{OutRect.Top} - Round32(DY))}, ACADapp, FontHeight);
    const double w = GetWidth() + 50.0;
    legendText(ACADapp, OutRect.Left + w, double(OutRect.Top) + TY, double(OutRect.Right) - OutRect.Left - w,
               Text, FontHeight);
}

void TRangeSymbol::DrawAsLegend(TDirect2DCanvas& Canvas, const TD2DRectF& OutRect) {
    DrawLegendEntry(Canvas, OutRect, LegendText(), int64_t{GetWidth()} + 50);
}

void TRangeSymbol::DrawAsLegendDWG(const TRect& OutRect, IAcadApplication& ACADapp, double FontHeight) {
    DrawLegendEntryDWG(OutRect, ACADapp, FontHeight, pageLength(*this, GetDepth()), 50, LegendText());
}

// --- water level ---

void TWaterlevelSymbol::DrawAsLegend(TDirect2DCanvas& Canvas, const TD2DRectF& OutRect) {
    QString caption;
    GetSymbolCaption(caption);
    DrawLegendEntry(Canvas, OutRect, caption, int64_t{GetWidth()} + 50);
}

void TWaterlevelSymbol::DrawAsLegendDWG(const TRect& OutRect, IAcadApplication& ACADapp, double FontHeight) {
    QString caption;
    GetSymbolCaption(caption);
    DrawLegendEntryDWG(OutRect, ACADapp, FontHeight, pageLength(*this, GetDepth()), 0, caption);
}

void TWaterlevelSymbol::EditLegend() {
    RunEditor(QString::fromLatin1(LegendEditorName), this);
}

// --- sample ---

void TSampleSymbol::DrawAsLegend(TDirect2DCanvas& Canvas, const TD2DRectF& OutRect) {
    const TRestore restore = LegendValues();
    const int32_t shift = LegendGlyphShift(StreamFontOfScreen(Canvas));
    DrawLegendEntry(Canvas, OutRect, LegendCaption(), int64_t{shift} + GetWidth() + 25, shift);
}

void TSampleSymbol::DrawAsLegendDWG(const TRect& OutRect, IAcadApplication& ACADapp, double FontHeight) {
    const TRestore restore = LegendValues();
    DrawLegendEntryDWG(OutRect, ACADapp, FontHeight, pageLength(*this, GetDepth()), 0, LegendCaption());
}

// --- dip ---

void TInklinSymbol::DrawAsLegend(TDirect2DCanvas& Canvas, const TD2DRectF& OutRect) {
    const TRestore restore = LegendValues();
    DrawLegendEntry(Canvas, OutRect, DipLegendText(), int64_t{GetWidth()} + 50);
}

void TInklinSymbol::DrawAsLegendDWG(const TRect& OutRect, IAcadApplication& ACADapp, double FontHeight) {
    const TRestore restore = LegendValues();
    DrawLegendEntryDWG(OutRect, ACADapp, FontHeight, pageLength(*this, GetDepth()) - 50, 50, DipLegendText());
}

// --- cored stretch: three lines and the text, not the symbol ---

void TCored::DrawAsLegend(TDirect2DCanvas& Canvas, const TD2DRectF& OutRect) {
    fLegendHeight = 140;
    // the lines and the text where the paper draws them
    const TRect out = LegendPageRect(OutRect), r = GetDrawRect();
    for (int32_t dx : LegendLines)
        Canvas.RenderTarget().DrawLine(PointMM10ToDIP(TPoint{out.Left + dx, Clamp32(int64_t{out.Top} + r.Top)}),
                                       PointMM10ToDIP(TPoint{out.Left + dx, Clamp32(int64_t{out.Top} + r.Bottom)}),
                                       BlackBrush().get(), 1.0f);
    D2DDrawCanvasTextBox(Canvas, LegendCaption(), RectMM10ToDIP(LegendTextRect(out, LegendTextLeft)), 0);
}

void TCored::DrawAsLegendDWG(const TRect& OutRect, IAcadApplication& ACADapp, double FontHeight) {
    for (int32_t dx : LegendLines)
        AcadAddLine(AcadPoint(OutRect.Left + dx, -OutRect.Top),
                    AcadPoint(OutRect.Left + dx, -(OutRect.Top + 100)), clBlack, ACADapp, LineWidth);
    legendText(ACADapp, OutRect.Left + LegendTextLeft, OutRect.Top + 50, OutRect.Right - OutRect.Left - LegendTextLeft,
               LegendCaption(), FontHeight);
}

// --- consistency and density: the range centred on the entry's top line ---

void TConsistenceSymbol::DrawAsLegend(TDirect2DCanvas& Canvas, const TD2DRectF& OutRect) {
    DrawLegendEntry(Canvas, OutRect, LegendText(), int64_t{GetWidth()} + 50);
}

void TConsistenceSymbol::DrawAsLegendDWG(const TRect& OutRect, IAcadApplication& ACADapp, double FontHeight) {
    DrawLegendEntryDWG(OutRect, ACADapp, FontHeight, pageLength(*this, (GetDepth() + GetSndDepth()) / 2), 0,
                       LegendText());
}

void TDensitySymbol::DrawAsLegend(TDirect2DCanvas& Canvas, const TD2DRectF& OutRect) {
    DrawLegendEntry(Canvas, OutRect, LegendText(), int64_t{GetWidth()} + 50);
}

void TDensitySymbol::DrawAsLegendDWG(const TRect& OutRect, IAcadApplication& ACADapp, double FontHeight) {
    DrawLegendEntryDWG(OutRect, ACADapp, FontHeight, pageLength(*this, (GetDepth() + GetSndDepth()) / 2), 0,
                       LegendText());
}

// --- SPT ---

void TSPTSymbol::DrawAsLegend(TDirect2DCanvas& Canvas, const TD2DRectF& OutRect) {
    const TRestore restore = LegendValues();
    DrawLegendEntry(Canvas, OutRect, LegendCaption(), int64_t{GetWidth()} + 50);
}

void TSPTSymbol::DrawAsLegendDWG(const TRect& OutRect, IAcadApplication& ACADapp, double FontHeight) {
    const TRestore restore = LegendValues();
    DrawLegendEntryDWG(OutRect, ACADapp, FontHeight, pageLength(*this, GetDepth()), 40, LegendCaption());
}

} // namespace kv
