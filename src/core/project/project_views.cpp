// What the project adds to the view it shows: the page setup of the view, the sheet size and margins,
// the head information of the title block, and the screen drawing of the current view.

#include "core/borehole/borehole.h"
#include "core/documents/title_block.h"
#include "core/project/drawing_sheet.h"
#include "core/project/project.h"
#include "platform/d2d/direct2d_canvas.h"

namespace kv {

TPageSetup* TProject::PageSetup() const {
    TProfil* p = Activ();
    if (!p) return nullptr;
    switch (FViewMode) {
    case vmProfil:
        return p->PageSetup();
    case vmAusbau:
        return p->Ausbau() ? p->Ausbau()->PageSetup() : nullptr;
    case vmSchnitt:
        return FSchnitt ? FSchnitt->PageSetup() : nullptr;
    case vmLegende:
        return LegendPageSetUp();
    case vmKarte:
        return Map ? &Map->PageSetup() : nullptr;
    case vmDrawing:
        return fDrawing ? fDrawing->PageSetup() : nullptr;
    case vmVerzeichnis:
    case vmTable:
        return LogPageSetUp();
    }
    return nullptr;
}

TPoint TProject::Sheet() const {
    const TPageSetup* ps = PageSetup();
    if (!ps) return {100, 100};
    const int32_t w = ps->SizeX() * 10;
    const int32_t h = ps->SizeY() * 10;
    if (ps->Orientation() == poLandscape) return {h, w};
    return {w, h};
}

TRect TProject::Margin() const {
    const TPageSetup* ps = PageSetup();
    if (!ps) return {0, 0, 0, 0};
    return {ps->MarginLeft() * 10, ps->MarginTop() * 10, ps->MarginRight() * 10, ps->MarginBottom() * 10};
}

THeadInfo TProject::GetHeadInfo() const {
    THeadInfo info;
    TProfil* p = Activ();
    info.Client = Client;
    info.Ansicht = FViewMode;
    info.Projekt = FName;
    info.ProjektNr = FAz;
    switch (FViewMode) {
    case vmSchnitt:
        if (FSchnitt) {
            info.Anlage = FSchnitt->Anlage();
            info.Bohrung = FSchnitt->Name();
            info.Bearbeiter = FSchnitt->Bearbeiter();
            info.Datum = FSchnitt->DateText();
        }
        return info;
    case vmLegende:
        info.Anlage = Legend->Anlage();
        break;
    case vmKarte:
        if (Map) {
            info.Anlage = Map->Anlage();
            info.Bohrung = Map->Name();
        }
        break;
    case vmDrawing:
        if (fDrawing) {
            info.Anlage = fDrawing->Anlage();
            info.Bohrung = fDrawing->Name();
        }
        break;
    default:
        if (p) {
            info.Anlage = FViewMode == vmVerzeichnis ? p->EnclosureForm() : p->Anlage();
            info.Bohrung = p->Name();
        }
        break;
    }
    if (p && (FViewMode == vmProfil || FViewMode == vmVerzeichnis || FViewMode == vmAusbau)) {
        info.Bearbeiter = p->Bearbeiter();
        info.Datum = p->DateText();
    } else if (FViewMode != vmSchnitt) {
        info.Bearbeiter = FBearbeiter;
        info.Datum = FDatum;
    }
    if (p && (FViewMode == vmProfil || FViewMode == vmVerzeichnis)) info.BoreholeType = p->BoreholeType();
    return info;
}

void TProject::Draw(TDirect2DCanvas& Canvas) {
    TProfil* p = Activ();
    if (FViewMode != vmProfil || !p) return;
    p->Draw(Canvas);
    if (TKopf* kopf = Kopf()) kopf->Draw(Canvas, Sheet(), Margin(), GetHeadInfo());
}

} // namespace kv
