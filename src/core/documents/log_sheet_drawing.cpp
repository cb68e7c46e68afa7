// The layer log sheet's pages in the form the layer-list style chooses. The forms themselves are in
// log_sheet_din.cpp, log_sheet_bdg.cpp and log_sheet_iso.cpp.

#include "core/borehole/borehole.h"
#include "core/column/layer.h"
#include "core/documents/log_sheet.h"
#include "core/settings/settings_variables.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/canvas.h"

namespace kv {

namespace {

TLogSheetTexts texts(const QString& Anlage, const QString& Projekt, const QString& Datum,
                     const QString& Bericht, const QString& Az, const QString& TitleLine2,
                     const QString& Auftraggeber) {
    return TLogSheetTexts{Anlage, Projekt, Datum, Bericht, Az, TitleLine2, Auftraggeber};
}

} // namespace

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
    ApplyEntryFont();
    const TLogSheetTexts t = texts(Anlage, Projekt, Datum, Bericht, Az, TitleLine2, Auftraggeber);
    switch (LayerListForm(LayerListStyle)) {
    case lfBDG1:
    case lfBDG2:
        DrawBDGPage(Canvas, PageNr, t);
        break;
    case lfISO22475:
        DrawISOPage(Canvas, PageNr, t);
        break;
    case lfDIN4022: {
        TLogSheetLayout L(Canvas);
        layoutDINPage(L, PageNr, t);
        L.Draw(Canvas, FProfil);
        break;
    }
    }
}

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

void TVerzeichnis::layoutRowState(TLogSheetLayout& L, const TRect& Row, int32_t Index) {
    if (!L.Screen() || !FProfil || Index < 0 || Index >= FProfil->NumLayers()) return;
    const TLayer* layer = FProfil->Layer(Index);
    if (FProfil->Current() == layer) L.Hover(Row);
    if (FProfil->ActivItem() == layer) L.Mark(Row);
}

} // namespace kv
