/*
 * Adds boreholes, layers, symbols and well items to the open project and brings the window up to
 * date. Each command fetches the project from the host when it runs and does nothing without one.
 * A borehole, symbol or well item that could not be added ends the command before the project is
 * marked modified. Both borehole commands finish in boreholeAdded, the symbol and well commands by
 * telling OnAdded.
 */
#include "app/commands/insert_commands.h"

#include "app/commands/command_host.h"
#include "core/borehole/borehole.h"
#include "core/borehole/borehole_parts.h"
#include "core/borehole/well_sketch.h"
#include "core/project/project.h"
#include "core/project/site_map.h"

namespace kv::app {

void TInsertCommands::AddLayer() {
    TProject* p = HostDocument(FHost);
    if (!p) return;
    if (p->ViewMode() == vmTable) {
        FHost.TableAddLayer();
        return;
    }
    TProfil* b = p->Activ();
    if (!b) return;
    b->AddLayer();
    FHost.ShowProperties();
    FHost.ModifiedAndRepaint();
}

// The project is not tested here: both callers have already found one and added a borehole to it.
void TInsertCommands::boreholeAdded() {
    TProject* p = HostDocument(FHost);
    FHost.ModifiedAndRepaint();
    FHost.ShowProperties();
    if (p->ViewMode() == vmTable) FHost.TableRefill();
    FHost.UpdateUI();
}

void TInsertCommands::NewBorehole() {
    TProject* p = HostDocument(FHost);
    if (!p) return;
    // An open cell edit is committed while the old borehole is still the active one; after the
    // creation it would meet another borehole.
    if (p->ViewMode() == vmTable) FHost.TableCommitEdit();
    TProfil* b = p->CreateNewBoreHole();
    if (!b) return;
    if (b->SizeItem()) SetRulerVisible(b->SizeItem(), FHost.ColumnWidthRulerShown());
    if (p->ViewMode() == vmKarte && p->Map) p->Map->CenterProfil(b);
    boreholeAdded();
}

void TInsertCommands::DuplicateBorehole() {
    TProject* p = HostDocument(FHost);
    if (!p || !p->Activ()) return;
    if (p->ViewMode() == vmTable) FHost.TableCommitEdit();
    if (!p->CopyBorehole(p->Activ())) return;
    boreholeAdded();
}

void TInsertCommands::AddSymbol(int32_t Kind) {
    TProject* p = HostDocument(FHost);
    if (!p) return;
    TDrawItem* added = nullptr;
    switch (p->ViewMode()) {
    case vmProfil:
    case vmAusbau:
        if (p->Activ()) added = p->Activ()->AddSymbol(Kind);
        break;
    case vmSchnitt:
        added = p->AddSliceSymbol(Kind);
        break;
    case vmDrawing:
        added = p->AddDrawingSymbol(Kind);
        break;
    default:
        break;
    }
    if (!added) return;
    FHost.ShowProperties();
    FHost.ModifiedAndRepaint();
    FHost.UpdateUI();
    if (OnAdded) OnAdded(added);
}

void TInsertCommands::AddWellItem(int32_t Kind) {
    TProject* p = HostDocument(FHost);
    if (!p || !p->Activ()) return;
    // Any result but 1 counts as nothing added, and the window stays as it is.
    if (p->Activ()->AddAusbauItem(static_cast<TAusbauSymbol>(Kind), 1.0) != 1) return;
    FHost.ShowProperties();
    FHost.ModifiedAndRepaint();
    FHost.UpdateUI();
    if (OnAdded && p->Activ()->Ausbau()) OnAdded(p->Activ()->Ausbau()->ActivItem());
}

} // namespace kv::app
