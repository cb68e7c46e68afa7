// The layer log sheet's pages in the form the layer-list style chooses. The forms themselves are in
// log_sheet_din.cpp, log_sheet_bdg.cpp and log_sheet_iso.cpp.

#include "core/borehole/borehole.h"
#include "core/column/layer.h"
#include "core/documents/log_sheet.h"
#include "core/settings/settings_variables.h"
#include "platform/rtl/format_settings.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/canvas.h"

#include <cmath>

namespace kv {

namespace {

// The braces fill TLogSheetTexts by position, so the order here must match the order of its
// fields. All seven are strings, and a swapped pair would still compile and print under the wrong
// caption.
TLogSheetTexts texts(const QString& Anlage, const QString& Projekt, const QString& Datum,
                     const QString& Bericht, const QString& Az, const QString& TitleLine2,
                     const QString& Auftraggeber) {
    return TLogSheetTexts{Anlage, Projekt, Datum, Bericht, Az, TitleLine2, Auftraggeber};
}

} // namespace

// Without a borehole there is no current page to ask for, so page 0 is passed. In the ISO form
// page 0 is not page 1, so it gets no header, only the frame with its bands and the table heading.
void TVerzeichnis::Draw(TCanvas& Canvas, const QString& Anlage, const QString& Projekt, const QString& Datum,
                        const QString& Bericht, const QString& Az, const QString& TitleLine2,
                        const QString& Auftraggeber) {
    DrawPage(Canvas, FProfil ? GetPage() : 0, Anlage, Projekt, Datum, Bericht, Az, TitleLine2, Auftraggeber);
}

void TVerzeichnis::Draw(TDirect2DCanvas& Canvas, const QString& Anlage, const QString& Projekt,
                        const QString& Datum, const QString& Bericht, const QString& Az,
                        const QString& TitleLine2, const QString& Auftraggeber) {
    DrawPage(Canvas, FProfil ? GetPage() : 0, Anlage, Projekt, Datum, Bericht, Az, TitleLine2, Auftraggeber);
}

void TVerzeichnis::DrawPage(TCanvas& Canvas, int32_t PageNr, const QString& Anlage, const QString& Projekt,
                            const QString& Datum, const QString& Bericht, const QString& Az,
                            const QString& TitleLine2, const QString& Auftraggeber) {
    // Comes before the layout because each recorded text is measured at once and keeps its own
    // copy of the font. A font changed later would not reach the page.
    ApplyEntryFont();
    const TLogSheetTexts t = texts(Anlage, Projekt, Datum, Bericht, Az, TitleLine2, Auftraggeber);
    // Both BDG forms go to one method, which is not told which of the two was chosen. There is no
    // default case: a form without a case here draws nothing.
    switch (LayerListForm(LayerListStyle)) {
    case lfBDG1:
    case lfBDG2:
        DrawBDGPage(Canvas, PageNr, t);
        break;
    case lfISO22475:
        DrawISOPage(Canvas, PageNr, t);
        break;
    case lfDIN4022: {
        // The layout is built on the canvas it is then played to, since that canvas decides
        // whether it counts as paper or screen.
        TLogSheetLayout L(Canvas);
        layoutDINPage(L, PageNr, t);
        play(L, Canvas);
        break;
    }
    }
}

// The screen's counterpart of the paper method. The two switches are separate, so a new form needs
// its case in both.
void TVerzeichnis::DrawPage(TDirect2DCanvas& Canvas, int32_t PageNr, const QString& Anlage,
                            const QString& Projekt, const QString& Datum, const QString& Bericht,
                            const QString& Az, const QString& TitleLine2, const QString& Auftraggeber) {
    ApplyEntryFont();
    const TLogSheetTexts t = texts(Anlage, Projekt, Datum, Bericht, Az, TitleLine2, Auftraggeber);
    switch (LayerListForm(LayerListStyle)) {
    case lfBDG1:
    case lfBDG2:
        D2DrawBDGPage(Canvas, PageNr, t);
        break;
    case lfISO22475:
        D2DrawISOPage(Canvas, PageNr, t);
        break;
    case lfDIN4022:
        D2DrawDINPage(Canvas, PageNr, t);
        break;
    }
}

// Repeats one row form down the page. The positions in Form count from the row's top left corner:
// with Top 400 and RowHeight 500, row 2 starts at 1400, and a label with Y 10 stands at 1410.
void TVerzeichnis::layoutLayerRows(TLogSheetLayout& L, int32_t PageNr, const TRowForm& Form) {
    const int32_t l = GetLeftEdge(), r = GetRightEdge();
    const TStreamFont& normal = fNormalFont;
    const TStreamFont& e = fWriteFont;
    const TLogSheetRows rows = PageRows(PageNr);
    const int32_t count = FProfil ? FProfil->NumLayers() : 0;
    for (int32_t k = 0; k < rows.RowCount; ++k) {
        const int32_t y0 = rows.Top + k * rows.RowHeight;
        const int32_t index = rows.FirstLayer + k;
        // Rows past the last layer keep their labels and lines and lose only the values. With
        // FirstLayer 5 and 7 layers, row 1 shows layer index 6 and row 2 is left blank.
        const bool filled = index >= 0 && index < count;
        // Recorded before the row's texts and lines, because shapes are drawn in the order
        // recorded and the hover fill would otherwise cover them.
        if (filled) layoutRowState(L, TRect{l, y0, r, y0 + rows.RowHeight}, index);
        for (const TRowLabel& lb : Form.Labels)
            L.Text(l + lb.X, y0 + lb.Y, QString::fromLatin1(lb.Text), normal);
        for (const TRowLine& ln : Form.Lines)
            L.Line(l + ln.X1, y0 + ln.Y1, l + ln.X2, y0 + ln.Y2, ThinPen);
        if (!filled) continue;

        const TLayer* layer = FProfil->Layer(index);
        // Text is a pointer to a TLayer method, called on this row's layer, so one table of fields
        // serves all rows.
        for (const TRowField& f : Form.Fields) {
            const TRect box{l + f.Box.Left, y0 + f.Box.Top, l + f.Box.Right, y0 + f.Box.Bottom};
            if (f.Wrapped)
                L.Wrapped(box, (layer->*f.Text)(), e);
            else
                L.Box(box, (layer->*f.Text)(), e, 0);
        }
        L.Box(TRect{l + 20, y0, l + 120, y0 + 360}, FloatToStrFixed(layer->Depth(), 8, 2), e, 0);
        L.Box(TRect{l + 1130, y0, l + 1390, y0 + 360}, layer->Row3(), e, 0);
        // The samples end 10 above the row's foot, so that they stay out of the next layer's row.
        layoutSamples(L, index, l + 1410, l + 1490, l + 1570, r - 10, y0 + 10, e, y0 + rows.RowHeight - 10);
    }
}

void TVerzeichnis::layoutSamples(TLogSheetLayout& L, int32_t Index, int32_t XKind, int32_t XNr, int32_t XDepth,
                                 int32_t XRight, int32_t Y, const TStreamFont& Font, int32_t Bottom) {
    if (!FProfil || Index < 0 || Index >= FProfil->NumLayers()) return;
    const TLayer* layer = FProfil->Layer(Index);
    // A sample belongs to the layer whose range holds its depth, upper end excluded, base
    // included. The outer ends are open so that no sample is lost above the first layer or below
    // the last. With bases at 2.00 and 5.00, a sample at 2.00 goes to the first layer and one at
    // 5.30 to the second.
    const double top = Index == 0 ? -HUGE_VAL : layer->SndDepth();
    const double base = Index == FProfil->NumLayers() - 1 ? HUGE_VAL : layer->Depth();
    L.Samples(*FProfil, base, top, XKind, XNr, XDepth, XRight, Y, Font, Bottom);
}

// The hover fill and the mark are independent, and a layer can have both. The mark is recorded
// second, so its outline lies over the fill.
void TVerzeichnis::layoutRowState(TLogSheetLayout& L, const TRect& Row, int32_t Index) {
    if (!L.Screen() || !FProfil || Index < 0 || Index >= FProfil->NumLayers()) return;
    const TLayer* layer = FProfil->Layer(Index);
    if (FProfil->Current() == layer) L.Hover(Row);
    if (FProfil->ActivItem() == layer) L.Mark(Row);
}

} // namespace kv
