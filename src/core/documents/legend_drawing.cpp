// The legend drawn page by page on paper and screen, and as one drawing into the CAD export.
//
// Paper and screen paint the pieces of one layout (Layout with the paper's metrics) that lie on the
// current page, so both show the same pages; the screen converts page units to DIP. The CAD drawing
// paints the pieces of its own arrangement without pages (LayoutDWG).

#include "core/documents/legend.h"
#include "core/column/drawn_copy.h"
#include "core/foundation/cad_export.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/foundation/text_box.h"
#include "core/logsymbols/legend_tables.h"
#include "core/logsymbols/sample_symbol.h"
#include "core/logsymbols/spt_symbol.h"
#include "core/settings/settings_variables.h"
#include "core/settings/stratigraphy.h"
#include "platform/cad/cad_application.h"
#include "platform/cad/cad_entities.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/canvas.h"
#include "platform/rtl/arith.h"

#include <algorithm>
#include <memory>

namespace kv {

namespace {

/// The project's heading and element fonts (the default font where the project has none), and the
/// element font underlined for the legend's headings.
struct TLegendFonts {
    TStreamFont Heading, Element, Underlined;
    explicit TLegendFonts(const TLegendProject* Project) {
        if (Project && Project->HeadingFont()) Heading.Assign(*Project->HeadingFont());
        if (Project && Project->ElementFont()) Element.Assign(*Project->ElementFont());
        Underlined.Assign(Element);
        Underlined.SetUnderLine(true);
    }
};

/// One variant of a sample as the legend shows it: a copy of the sample in the kind, grade or state,
/// or for an SPT sample the N30-only form (variant 1) or the standard form (0). The sample itself stays
/// as it is.
std::unique_ptr<TSpecialSymbol> sampleVariant(TSpecialSymbol& S, int32_t Variant) {
    std::unique_ptr<TSpecialSymbol> copy = DrawnCopy(S);
    if (auto* spt = dynamic_cast<TSPTSymbol*>(copy.get()))
        spt->SetN30Only(Variant != 0);
    else if (copy->SubTypeID() >= 0) // kinds without variants answer -1
        copy->SetSubTypeID(Variant);
    return copy;
}

/// A heading from the top-left of its line; a soil's name centred on its box, from the left.
TTextBoxFormat headingFormat() {
    TTextBoxFormat f;
    f.Centred = false;
    return f;
}
TTextBoxFormat entryFormat() {
    return TTextBoxFormat{};
}

/// The pattern set of one symbol over the whole area.
TPatternStruc singlePattern(int32_t ID) {
    TPatternStruc p{};
    p[0].Pattern = ID;
    return p;
}

/// Runs Draw with the render target moved to At, restoring its transformation also on error.
template <class F> void drawMovedTo(TDirect2DCanvas& Canvas, TD2DPoint2F At, F&& Draw) {
    TD2DRenderTarget& rt = Canvas.RenderTarget();
    const TD2DMatrix3x2F saved = rt.GetTransform();
    rt.SetTransform(TD2DMatrix3x2F::Translation(At.x, At.y) * saved);
    try {
        Draw();
    } catch (...) {
        rt.SetTransform(saved);
        throw;
    }
    rt.SetTransform(saved);
}

} // namespace

// --- paper ---

void TLegend::Draw(TCanvas& Canvas) {
    drawPieces(Canvas, fPage); // not GetPage: a page the layout does not fill paints nothing
}

void TLegend::DrawPage(TCanvas& Canvas, int32_t Page) {
    const int32_t count = GetPageCount();
    drawPieces(Canvas, Page > count ? count : std::max(Page, 1));
}

void TLegend::drawPieces(TCanvas& Canvas, int32_t Page) {
    const TLegendLayout layout = Layout(PaperMetrics());
    const int32_t page = Page;
    const TLegendFonts fonts(fProject);
    fonts.Heading.GetFont(Canvas.Font());
    Canvas.Brush().Style = bsClear;

    for (const TLegendPiece& p : layout.Pieces) {
        if (p.Page != page) continue;
        switch (p.Kind) {
        case lpHeading:
            Canvas.Brush().Style = bsClear;
            DrawTextBox(Canvas, p.Text, p.TextBox, fonts.Underlined, headingFormat());
            fonts.Element.GetFont(Canvas.Font());
            break;
        case lpSoil:
        case lpEnvironment: {
            const auto* e = (p.Kind == lpSoil ? fSoilDstList : fBDGDstList).ObjectAs<TSoilListEntry>(p.Index);
            if (!e) break;
            const TRect& b = p.Box;
            if (SymbolLibrary) {
                if (ColorPrint)
                    SymbolLibrary->FillSymbolColor(b.Left, b.Top, b.Right, b.Bottom, e->fiD, Canvas);
                SymbolLibrary->FillSymbol(b.Left, b.Top, b.Right, b.Bottom, e->fiD, Canvas);
            }
            Canvas.Pen() = TPen{clBlack, LineWidth, psSolid};
            Canvas.Brush().Style = bsClear;
            Canvas.Rectangle(b.Left, b.Top, b.Right, b.Bottom);
            DrawTextBox(Canvas, e->fEntry, p.TextBox, fonts.Element, entryFormat());
            break;
        }
        case lpSizeAndShare: {
            fonts.Element.GetFont(Canvas.Font());
            TSizeAndShare table;
            table.DrawAsLegend(p.Box, Canvas);
            break;
        }
        case lpStratigraphy:
            if (TStratalist* list = LegendStratalist())
                list->Draw(TPoint{p.Box.Left, p.Box.Top}, Canvas, p.Index, p.Variant, std::max(0, p.Skip),
                           p.Skip < 0 ? -1 : p.Box.Bottom - p.Box.Top);
            Canvas.Brush().Color = clWhite;
            Canvas.Brush().Style = bsClear;
            break;
        case lpSample:
            if (auto* s = fSymDstList.ObjectAs<TSpecialSymbol>(p.Index)) {
                Canvas.Pen() = TPen{clBlack, LineWidth, psSolid};
                Canvas.Brush().Style = bsClear;
                fonts.Element.GetFont(Canvas.Font());
                sampleVariant(*s, p.Variant)->DrawAsLegend(p.Box, Canvas);
            }
            break;
        }
    }
}

// --- screen ---

void TLegend::Draw(TDirect2DCanvas& Canvas) {
    const TLegendLayout layout = Layout(PaperMetrics());
    const int32_t page = fPage;
    const TLegendFonts fonts(fProject);
    TD2DRenderTarget& rt = Canvas.RenderTarget();

    for (const TLegendPiece& p : layout.Pieces) {
        if (p.Page != page) continue;
        const TD2DRectF box = RectMM10ToDIP(p.Box);
        switch (p.Kind) {
        case lpHeading:
            D2DDrawTextBox(Canvas, p.Text, RectMM10ToDIP(p.TextBox), fonts.Underlined, headingFormat());
            break;
        case lpSoil:
        case lpEnvironment: {
            const auto* e = (p.Kind == lpSoil ? fSoilDstList : fBDGDstList).ObjectAs<TSoilListEntry>(p.Index);
            if (!e) break;
            if (SymbolLibrary) {
                // the symbol's colour comes with the area fill
                const TColor c = SymbolLibrary->GetSymbolColor(e->fiD);
                SymbolLibrary->DrawArea(box, Canvas, singlePattern(e->fiD), c, c, 100.0f);
            }
            rt.DrawRectangle(box, BlackBrush().get(), 1.0f);
            D2DDrawTextBox(Canvas, e->fEntry, RectMM10ToDIP(p.TextBox), fonts.Element, entryFormat());
            break;
        }
        case lpSizeAndShare:
            D2DSetFont(&fonts.Element, &Canvas);
            drawMovedTo(Canvas, D2DRectTopLeft(box), [&] {
                TSizeAndShare table;
                table.DrawAsLegend(Canvas, TD2DRectF{0, 0, D2DRectWidth(box), D2DRectHeight(box)});
            });
            break;
        case lpStratigraphy:
            if (TStratalist* list = LegendStratalist())
                drawMovedTo(Canvas, D2DRectTopLeft(box), [&] {
                    list->Draw(Canvas, p.Index, p.Variant, MM10ToDIP(static_cast<float>(std::max(0, p.Skip))),
                               p.Skip < 0 ? -1.0f : D2DRectHeight(box));
                });
            break;
        case lpSample:
            if (auto* s = fSymDstList.ObjectAs<TSpecialSymbol>(p.Index)) {
                // the box of the layout, as on paper: its text stays inside the frame
                const TD2DRectF out{0, 0, D2DRectWidth(box), D2DRectHeight(box)};
                Canvas.Pen() = TD2DCanvasPen{};
                Canvas.Brush().Style = bsClear;
                D2DSetFont(&fonts.Element, &Canvas);
                const std::unique_ptr<TSpecialSymbol> sample = sampleVariant(*s, p.Variant);
                drawMovedTo(Canvas, D2DRectTopLeft(box), [&] { sample->DrawAsLegend(Canvas, out); });
            }
            break;
        }
    }
}

// --- CAD ---

void TLegend::DrawToDWG(TCanvas*, IAcadApplication& ACADapp) {
    const TLegendFonts fonts(fProject);
    const int32_t T = Round32(fonts.Element.FontHeight() / 1.8);

    // the text fitted into its room, as on paper
    auto text = [&](const TRect& Box, const QString& Text, const TStreamFont& Font, const QString& Style,
                    const TTextBoxFormat& Format) {
        const TTextBoxLayout l = FitTextBox(Text, double(int64_t{Box.Right} - Box.Left),
                                            double(int64_t{Box.Bottom} - Box.Top), Font, Format);
        AcadAddTextBox(l, Box.Left, Box.Top, ACADapp, Style);
    };

    for (const TLegendPiece& p : LayoutDWG(T).Pieces) {
        const TRect& b = p.Box;
        switch (p.Kind) {
        case lpHeading:
            text(p.TextBox, p.Text, fonts.Heading, QStringLiteral("MainFont"), headingFormat());
            break;
        case lpSoil:
        case lpEnvironment: {
            const auto* e = (p.Kind == lpSoil ? fSoilDstList : fBDGDstList).ObjectAs<TSoilListEntry>(p.Index);
            if (!e) break;
            if (SymbolLibrary) {
                const TColor c = SymbolLibrary->GetSymbolColor(e->fiD);
                SymbolLibrary->DrawAreaDWG(b.Left, b.Top, b.Right, b.Bottom, ACADapp, singlePattern(e->fiD),
                                           false, c, c, 100);
            }
            AcadAddRectangle(AcadPoint(b.Left, CadY(b.Top)), AcadPoint(b.Right, CadY(b.Bottom)), clBlack,
                             ACADapp, true, clWhite, LineWidth);
            text(p.TextBox, e->fEntry, fonts.Element, QStringLiteral("ProfilFont"), entryFormat());
            break;
        }
        case lpSample:
            if (auto* s = fSymDstList.ObjectAs<TSpecialSymbol>(p.Index)) {
                sampleVariant(*s, p.Variant)->DrawAsLegendDWG(b, ACADapp, T);
            }
            break;
        case lpSizeAndShare:
        case lpStratigraphy:
            break; // not exported
        }
    }
}

} // namespace kv
