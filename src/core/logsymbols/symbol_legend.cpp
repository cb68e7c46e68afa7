// The legend entries of the symbols beside a log on the screen and in CAD drawings, and the water
// level's legend-text input box. The paper entries are with each symbol.
//
// Screen: the legend draws each sample with the render target moved to the entry's top-left corner;
// the sample draws itself as in a log (at its depth) and its text beside it, in its own frame.
// CAD: the entry is a cell in page units (y down); the sample's origin is moved up so that it lands in
// the cell, and its text is a multi-line text in "ProfilFont" attached middle-left.

#include "core/column/label_text.h"
#include "core/foundation/cad_export.h"
#include "core/foundation/d2d_tools.h"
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

const QString CoredLegendText = QStringLiteral("gekernte Strecke");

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

/// The text column of the water level, consistency, density and sample: Gap right of the shape, as
/// wide as the entry less the shape and the gap.
TD2DRectF besideShape(const TD2DRectF& R, const TD2DRectF& OutRect, float Gap) {
    return TD2DRectF{R.right + Gap, R.top, R.right + D2DRectWidth(OutRect) - D2DRectWidth(R) - Gap, R.bottom};
}

} // namespace

// --- the common forms ---

void TDepthSymbol::DrawLegendText(TDirect2DCanvas& Canvas, const TD2DRectF& TextRect, const QString& Text) {
    TD2DRenderTarget& rt = Canvas.RenderTarget();
    const TD2DMatrix3x2F saved = rt.GetTransform();
    rt.SetTransform(GetTransformation() * saved);
    try {
        D2DDrawCanvasTextBox(Canvas, Text, TextRect, 0);
    } catch (...) {
        rt.SetTransform(saved);
        throw;
    }
    rt.SetTransform(saved);
}

void TDepthSymbol::DrawLegendEntry(TDirect2DCanvas& Canvas, const TD2DRectF& TextRect, const QString& Text) {
    Draw(Canvas);
    DrawLegendText(Canvas, TextRect, Text);
}

void TDepthSymbol::DrawLegendEntryDWG(const TRect& OutRect, IAcadApplication& ACADapp, double FontHeight,
                                      double DY, int32_t TY, const QString& Text) {
    // the symbol's own size and depth come from the file: formed in doubles, saturated where placed
    DrawToDWG(TPoint{OutRect.Left, Clamp32(int64_t{OutRect.Top} - Round32(DY))}, ACADapp, FontHeight);
    const double w = GetWidth() + 50.0;
    legendText(ACADapp, OutRect.Left + w, double(OutRect.Top) + TY, double(OutRect.Right) - OutRect.Left - w,
               Text, FontHeight);
}

void TRangeSymbol::DrawAsLegend(TDirect2DCanvas& Canvas, const TD2DRectF& OutRect) {
    const TD2DRectF r = GetDIP_Rect();
    DrawLegendEntry(Canvas, TD2DRectF{D2DRectWidth(r) + MM10ToDIP(50), r.top, OutRect.right, r.bottom},
                    LegendText());
}

void TRangeSymbol::DrawAsLegendDWG(const TRect& OutRect, IAcadApplication& ACADapp, double FontHeight) {
    DrawLegendEntryDWG(OutRect, ACADapp, FontHeight, pageLength(*this, GetDepth()), 50, LegendText());
}

// --- water level ---

void TWaterlevelSymbol::DrawAsLegend(TDirect2DCanvas& Canvas, const TD2DRectF& OutRect) {
    QString caption;
    GetSymbolCaption(caption);
    DrawLegendEntry(Canvas, besideShape(GetDIP_Rect(), OutRect, MM10ToDIP(50)), caption);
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
    DrawLegendEntry(Canvas, besideShape(GetDIP_Rect(), OutRect, MM10ToDIP(25)), LegendCaption());
}

void TSampleSymbol::DrawAsLegendDWG(const TRect& OutRect, IAcadApplication& ACADapp, double FontHeight) {
    const TRestore restore = LegendValues();
    DrawLegendEntryDWG(OutRect, ACADapp, FontHeight, pageLength(*this, GetDepth()), 0, LegendCaption());
}

// --- dip ---

void TInklinSymbol::DrawAsLegend(TDirect2DCanvas& Canvas, const TD2DRectF& OutRect) {
    const TRestore restore = LegendValues();
    const TD2DRectF r = GetDIP_Rect();
    DrawLegendEntry(Canvas, TD2DRectF{r.right + MM10ToDIP(50), r.top, OutRect.right, r.bottom},
                    DipLegendText());
}

void TInklinSymbol::DrawAsLegendDWG(const TRect& OutRect, IAcadApplication& ACADapp, double FontHeight) {
    const TRestore restore = LegendValues();
    DrawLegendEntryDWG(OutRect, ACADapp, FontHeight, pageLength(*this, GetDepth()) - 50, 50, DipLegendText());
}

// --- cored stretch: three lines and the text, not the symbol ---

void TCored::DrawAsLegend(TDirect2DCanvas& Canvas, const TD2DRectF& OutRect) {
    fLegendHeight = 140;
    TD2DRenderTarget& rt = Canvas.RenderTarget();
    const TD2DMatrix3x2F saved = rt.GetTransform();
    rt.SetTransform(GetTransformation() * saved);
    const float bottom = GetDIP_Rect().bottom;
    try {
        for (float x : {10.0f, 20.0f, 80.0f})
            rt.DrawLine({MM10ToDIP(x), 0}, {MM10ToDIP(x), bottom}, BlackBrush().get(), 1.0f);
        D2DDrawCanvasTextBox(Canvas, CoredLegendText, TD2DRectF{MM10ToDIP(170) + OutRect.left, 0, OutRect.right, bottom},
                             0);
    } catch (...) {
        rt.SetTransform(saved);
        throw;
    }
    rt.SetTransform(saved);
}

void TCored::DrawAsLegendDWG(const TRect& OutRect, IAcadApplication& ACADapp, double FontHeight) {
    for (int32_t dx : {0, 10, 70})
        AcadAddLine(AcadPoint(OutRect.Left + dx, -OutRect.Top),
                    AcadPoint(OutRect.Left + dx, -(OutRect.Top + 100)), clBlack, ACADapp, LineWidth);
    legendText(ACADapp, OutRect.Left + 170, OutRect.Top + 50, OutRect.Right - OutRect.Left - 170,
               CoredLegendText, FontHeight);
}

// --- consistency and density: the range centred on the entry's top line ---

void TConsistenceSymbol::DrawAsLegend(TDirect2DCanvas& Canvas, const TD2DRectF& OutRect) {
    DrawLegendEntry(Canvas, besideShape(GetDIP_Rect(), OutRect, MM10ToDIP(50)), LegendText());
}

void TConsistenceSymbol::DrawAsLegendDWG(const TRect& OutRect, IAcadApplication& ACADapp, double FontHeight) {
    DrawLegendEntryDWG(OutRect, ACADapp, FontHeight, pageLength(*this, (GetDepth() + GetSndDepth()) / 2), 0,
                       LegendText());
}

void TDensitySymbol::DrawAsLegend(TDirect2DCanvas& Canvas, const TD2DRectF& OutRect) {
    DrawLegendEntry(Canvas, besideShape(GetDIP_Rect(), OutRect, MM10ToDIP(50)), LegendText());
}

void TDensitySymbol::DrawAsLegendDWG(const TRect& OutRect, IAcadApplication& ACADapp, double FontHeight) {
    DrawLegendEntryDWG(OutRect, ACADapp, FontHeight, pageLength(*this, (GetDepth() + GetSndDepth()) / 2), 0,
                       LegendText());
}

// --- SPT ---

void TSPTSymbol::DrawAsLegend(TDirect2DCanvas& Canvas, const TD2DRectF& OutRect) {
    const TRestore restore = LegendValues();
    const TD2DRectF r = GetDIP_Rect();
    DrawLegendEntry(Canvas,
                    TD2DRectF{MM10ToDIP(static_cast<float>(GetWidth() + 50)), r.top, OutRect.right, r.bottom},
                    LegendCaption());
}

void TSPTSymbol::DrawAsLegendDWG(const TRect& OutRect, IAcadApplication& ACADapp, double FontHeight) {
    const TRestore restore = LegendValues();
    DrawLegendEntryDWG(OutRect, ACADapp, FontHeight, pageLength(*this, GetDepth()), 40, LegendCaption());
}

} // namespace kv
