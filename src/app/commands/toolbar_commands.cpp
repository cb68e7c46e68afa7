/*
 * Carries out the toolbar commands of the borehole, well, log sheet, map, section and drawing
 * sheet views. The project commands look up the document and its current object at each call, stop
 * if one is missing, change it and let FHost renew the views. The log sheet's form and font are
 * kept in settings variables instead and saved by writeLogSheetSettings(). For drawing sheets,
 * ShowDrawing() fills the side panels from the sheet, and the handlers set in the constructor
 * write the user's changes back, ticks through place().
 */
#include "app/commands/toolbar_commands.h"

#include "app/commands/command_host.h"
#include "app/project_link.h"
#include "core/borehole/borehole.h"
#include "core/documents/log_sheet.h"
#include "core/foundation/page_setup.h"
#include "core/project/cross_section.h"
#include "core/project/drawing_sheet.h"
#include "core/project/project.h"
#include "core/project/projected_cross_section.h"
#include "core/project/site_map.h"
#include "core/project/size_ruler.h"
#include "core/settings/init_info.h"
#include "core/settings/settings_variables.h"
#include "gui/project/drawing_sheet_panels.h"
#include "platform/rtl/arith.h"
#include "platform/ui/editor_registry.h"
#include "platform/ui/message_service.h"
#include "platform/rtl/number_input.h"

#include <QListWidget>
#include <algorithm>

namespace kv::app {

// 18 points correspond to 61 height units. A height of 34 gives 10.03, so 10 points.
int LayerListPoints(int32_t Height) {
    return Round32(Height * 18.0 / 61.0);
}

// 10 points give 33.89, rounded to 34, and LayerListPoints() turns that into 10 again. The
// opposite way is not exact: height 33 also reads as 10 points but would come back as 34.
int32_t LayerListHeight(int Points) {
    return Round32(Points * 61.0 / 18.0);
}

// The handlers ask sheet() when they run instead of keeping a pointer, so they act on the sheet
// that is current then and do nothing without one.
TToolbarCommands::TToolbarCommands(ICommandHost& Host, gui::TDrawingSheetPanels& Panels)
    : FHost(Host), FPanels(Panels) {
    FPanels.OnNameChanged = [this](const QString& T) {
        if (TDrawing* d = sheet()) {
            d->SetName(T);
            FHost.ModifiedAndRepaint();
        }
    };
    FPanels.OnEnclosureChanged = [this](const QString& T) {
        if (TDrawing* d = sheet()) {
            d->SetAnlage(T);
            FHost.ModifiedAndRepaint();
        }
    };
    FPanels.OnUseGrid = [this](bool On) {
        if (TDrawing* d = sheet()) {
            d->SetUseGrid(On);
            FHost.ModifiedAndRepaint();
        }
    };
    FPanels.OnGridWidth = [this](int MM) {
        if (TDrawing* d = sheet()) {
            // The panel works in whole millimetres, the sheet in tenths: 5 becomes 50, and
            // ShowDrawing() divides by 10 again.
            d->SetGridWidth(MM * 10);
            FHost.ModifiedAndRepaint();
        }
    };
    FPanels.OnNoScaleBar = [this](bool On) {
        if (TDrawing* d = sheet()) {
            d->SetNoScaleBar(On);
            FHost.ModifiedAndRepaint();
        }
    };
    FPanels.OnCheck = [this](int Index, int Row, bool On) {
        place(Index, Row, On);
        FHost.ModifiedAndRepaint();
    };
    // Places or removes row by row, then refills the lists once so that the boxes show the result.
    // The repaint also happens only once, after the loop.
    FPanels.OnCheckAll = [this](int Index, bool On) {
        QListWidget* list = FPanels.List(Index);
        for (int r = 0; list && r < list->count(); ++r) place(Index, r, On);
        ShowDrawing();
        FHost.ModifiedAndRepaint();
    };
}

TProject* TToolbarCommands::doc() const {
    IOpenProject* p = FHost.Project();
    return p ? p->Document() : nullptr;
}

TDrawing* TToolbarCommands::sheet() const {
    TProject* d = doc();
    return d ? d->Drawing() : nullptr;
}

// --- borehole view ---

void TToolbarCommands::ResizeProfil(bool Down) {
    TProject* d = doc();
    // The ruler is only shown or hidden, so the sheet is repainted without marking the project as
    // modified.
    if (TProfil* p = d ? d->Activ() : nullptr)
        if (auto* ruler = dynamic_cast<TSizeItem*>(p->SizeItem())) ruler->SetVisible(Down);
    FHost.RepaintSheet();
}

bool TToolbarCommands::AddHeatChart() {
    TProject* d = doc();
    TProfil* p = d ? d->Activ() : nullptr;
    // When no diagram is added, the project is not marked as modified.
    if (!p || !p->AddHeatDiagram()) return false;
    FHost.ShowProperties();
    FHost.ModifiedAndRepaint();
    return true;
}

void TToolbarCommands::Descriptions(int Tag) {
    TProject* d = doc();
    TProfil* p = d ? d->Activ() : nullptr;
    if (!p) return;
    // Tag 0 makes the short descriptions, any other value the long ones.
    if (Tag == 0)
        p->MakeShortDesc();
    else
        p->MakeLongDesc();
    FHost.ShowProperties();
    FHost.ModifiedAndRepaint();
}

// --- well view ---

void TToolbarCommands::BestFit() {
    TProject* d = doc();
    if (!d) return;
    d->BestFit();
    FHost.ModifiedAndRepaint();
    if (FHost.ViewMode() == vmAusbau) FHost.ShowProperties();
}

// --- log sheet ---

void TToolbarCommands::writeLogSheetSettings() {
    if (InitInfo) InitInfo->WriteVerzeichnis();
}

// Used both for choosing a form and for undoing that choice, so style, orientation and saved
// settings change together in both directions.
void TToolbarCommands::setLogForm(int32_t Style, TPrinterOrientation Orientation) {
    LayerListStyle = Style;
    // The log-sheet view's print settings keep the form's orientation too: a project opened or made
    // later, and its print-out, take the log sheet's page from them. Kept also without a project, so
    // that the next project's page agrees with the form chosen now.
    if (InitInfo)
        if (TViewPrint* vp = InitInfo->GetViewPrint(vmVerzeichnis)) vp->Orientation = Orientation;
    writeLogSheetSettings();
}

void TToolbarCommands::LayerListForm(int Tag) {
    // Both old values are read before setLogForm() overwrites them; the undo handler below carries
    // them as copies.
    const int32_t oldStyle = LayerListStyle;
    const TViewPrint* vp = InitInfo ? InitInfo->GetViewPrint(vmVerzeichnis) : nullptr;
    const TPrinterOrientation oldOrientation = vp ? vp->Orientation : poPortrait;
    const TPrinterOrientation orientation = LogFormOrientation(Tag);
    setLogForm(Tag, orientation);
    TProject* d = doc();
    TPageSetup* page = d ? d->LogPageSetUp() : nullptr;
    // Without a project, or when the page already lies the right way, only the settings have
    // changed: the log sheet is refreshed and the project is not marked as modified.
    if (!page || page->Orientation() == orientation) {
        // the project stays as it was: the log sheet shows the other form
        if (RefreshLogSheet) RefreshLogSheet();
        return;
    }
    page->SetOrientation(orientation);
    // the page and the form are one step: undo gives the form back with the page
    if (AlsoRestores)
        AlsoRestores([this, oldStyle, oldOrientation] {
            setLogForm(oldStyle, oldOrientation);
            if (ShowLogSheetSettings) ShowLogSheetSettings();
        });
    FHost.ModifiedAndRepaint();
}

// Inside the class this method's name hides the settings variable of the same name, so the
// assignment needs the ::kv:: qualification. LayerListFontColor() needs it for the same reason.
void TToolbarCommands::LayerListFontName(const QString& Name) {
    ::kv::LayerListFontName = Name;
    if (RefreshLogSheet) RefreshLogSheet();
    writeLogSheetSettings();
}

void TToolbarCommands::LayerListFontSize(int Points) {
    LayerListFontHeight = LayerListHeight(Points);
    if (RefreshLogSheet) RefreshLogSheet();
    writeLogSheetSettings();
}

// False means that the text is not a whole number from 1 to MaxFontPoints, and the font then stays
// as it is. True is also returned when the size did not change.
bool TToolbarCommands::LayerListFontSizeText(const QString& Text) {
    int32_t points = 0;
    if (!TryWholeNumberFromText(Text, QStringLiteral("Schriftgröße"), 1, MaxFontPoints, points)) return false;
    // Compared as heights, the unit that is stored. Entering the present size again neither
    // refreshes the sheet nor writes the settings.
    if (LayerListHeight(points) != LayerListFontHeight) LayerListFontSize(points);
    return true;
}

void TToolbarCommands::LayerListFontColor(TColor Color) {
    ::kv::LayerListFontColor = Color;
    if (RefreshLogSheet) RefreshLogSheet();
    writeLogSheetSettings();
}

// Like the other font commands, this changes the settings and not the project, so
// ModifiedAndRepaint() is not called.
void TToolbarCommands::LayerListBold(bool On) {
    LayerListFontBold = On;
    if (RefreshLogSheet) RefreshLogSheet();
    writeLogSheetSettings();
}

void TToolbarCommands::LayerListItalic(bool On) {
    LayerListFontItalic = On;
    if (RefreshLogSheet) RefreshLogSheet();
    writeLogSheetSettings();
}

// --- site map ---

bool TToolbarCommands::MapLoadImage(const QString& FileName) {
    IOpenProject* p = FHost.Project();
    // No project, an empty name and a picture that could not be opened all end here, before the
    // views are touched.
    if (!p || FileName.isEmpty() || !p->OpenMapImage(FileName)) return false;
    // the picture is shown now and may have rescaled the map: the inspector shows the new values, so
    // that the next edit there does not write the old ones back
    FHost.ShowProperties();
    FHost.ModifiedAndRepaint();
    return true;
}

void TToolbarCommands::MapDeleteImage() {
    TProject* d = doc();
    if (!d || !d->Map) return;
    d->Map->DeleteImage();
    FHost.ModifiedAndRepaint();
}

void TToolbarCommands::MapScaleToProfils() {
    TProject* d = doc();
    if (!d || !d->Map) return;
    // Fitting the scale changes values that the inspector may be showing, so it is renewed along
    // with the sheet, as in MapScaleToImage().
    d->Map->AutoScaleToProfils();
    FHost.ShowProperties();
    FHost.ModifiedAndRepaint();
}

void TToolbarCommands::MapScaleToImage() {
    TProject* d = doc();
    if (!d || !d->Map) return;
    d->Map->AutoScaleToImage();
    FHost.ShowProperties();
    FHost.ModifiedAndRepaint();
}

// --- the blow-count diagram ---

bool TToolbarCommands::BlowCountDiagram() {
    TProject* d = doc();
    TProfil* b = d ? d->Activ() : nullptr;
    if (!b) return false;
    // The diagram is selected before the inspector is renewed, so that the inspector can show the
    // new selection.
    b->SelectSchlagzahldiagramm();
    FHost.ShowProperties();
    FHost.ModifiedAndRepaint();
    return true;
}

bool TToolbarCommands::BlowCountPosition(int Tag) {
    TProject* d = doc();
    TProfil* b = d ? d->Activ() : nullptr;
    // Tag is a plain number from the caller, so its range is checked before it is cast to the
    // enumeration.
    if (!b || Tag < spLeft || Tag > spAlone) return false;
    b->SetPenetrationDiagramType(static_cast<TSchlagzahlPos>(Tag));
    // Ends with the same selection and refresh as the diagram's own command.
    return BlowCountDiagram();
}

bool TToolbarCommands::HideBlowCountDiagram() {
    TProject* d = doc();
    TProfil* b = d ? d->Activ() : nullptr;
    if (!b) return false;
    // the diagram is no longer the selected item: the inspector shows the borehole
    if (b->ActivItem() == b->Schlagzahldiagramm() || b->Current() == b->Schlagzahldiagramm()) {
        b->MarkAll(false);
        b->SetActivItem(nullptr);
        b->SetCurrent(nullptr);
    }
    b->SetShowSchlagzahl(false);
    FHost.ShowProperties();
    FHost.ModifiedAndRepaint();
    return true;
}

bool TToolbarCommands::EditBlowCounts() {
    TProject* d = doc();
    TProfil* b = d ? d->Activ() : nullptr;
    if (!b || b->EditSchlagzahl() != EditChanged) return false;
    FHost.ModifiedAndRepaint();
    return true;
}

// --- the section's borehole list ---

bool TToolbarCommands::SectionListCheck(TObject* Borehole, int Position, bool Checked) {
    TProject* d = doc();
    TSchnitt* s = d ? d->Schnitt() : nullptr;
    auto* p = dynamic_cast<TProfil*>(Borehole);
    // the list may be older than the project: only a borehole the project still holds counts
    if (!s || !p || d->IndexOf(p) < 0) return false;
    const bool inSection = s->IndexOf(p) >= 0;
    // A tick that agrees with the section changes nothing. This keeps a borehole from being
    // inserted twice and the project from being marked as modified without a change.
    if (Checked == inSection) return false;
    if (Checked) {
        // Count() itself is allowed and means the end. In a section of 3, position 7 becomes 3 and
        // position -1 becomes 0. The indexes are renewed after the insertion, when the order is
        // final.
        s->Insert(std::clamp(Position, 0, s->Count()), p);
        s->UpdateProfilIndex(d);
    } else {
        s->RemoveProfilOrCS(p, d);
    }
    FHost.ModifiedAndRepaint();
    return true;
}

bool TToolbarCommands::SectionListMove(TObject* Borehole, int Position) {
    TProject* d = doc();
    TSchnitt* s = d ? d->Schnitt() : nullptr;
    // The order of a projected section is not changed by hand, so the move is refused.
    if (!s || dynamic_cast<TProjectedCrossSection*>(s)) return false;
    const int current = s->IndexOf(Borehole);
    if (current < 0) return false;
    // The last existing place is the limit here, not the one behind it: with 3 entries, position 7
    // becomes 2. Since the borehole was found, Count() is at least 1 and the bounds given to clamp
    // are in order.
    const int target = std::clamp(Position, 0, s->Count() - 1);
    if (target == current) return false;
    s->Move(current, target);
    s->UpdateProfilIndex(d);
    FHost.ModifiedAndRepaint();
    return true;
}

// --- overviews ---

void TToolbarCommands::SymbolOverview() {
    TProject* d = doc();
    if (!d) return;
    // In the section view the overview comes from the section; in every other view it comes from
    // the active borehole.
    if (FHost.ViewMode() == vmSchnitt) {
        if (TSchnitt* s = d->Schnitt()) s->ExecOverview();
    } else if (TProfil* p = d->Activ()) {
        p->ExecuteOverview(otSymbols);
    }
    FHost.ShowProperties();
    FHost.ModifiedAndRepaint();
}

void TToolbarCommands::WellOverview(TOverviewType Kind) {
    TProject* d = doc();
    TProfil* p = d ? d->Activ() : nullptr;
    if (!p) return;
    p->ExecuteOverview(Kind);
    FHost.ShowProperties();
    FHost.ModifiedAndRepaint();
}

void TToolbarCommands::LayerOverview() {
    TProject* d = doc();
    TProfil* p = d ? d->Activ() : nullptr;
    if (!p) return;
    p->ExecuteOverview(otLayers);
    // The layer table has rows of its own, so in the table view it is refilled in addition to the
    // inspector and the sheet.
    if (FHost.ViewMode() == vmTable) FHost.TableRefill();
    FHost.ShowProperties();
    FHost.ModifiedAndRepaint();
}

// --- drawing sheets ---

void TToolbarCommands::place(int Index, int Row, bool On) {
    TProject* d = doc();
    TDrawing* s = sheet();
    if (!d || !s || Row < 0) return;
    TObject* o = nullptr;
    // Lists 0 and 1 both have one row per borehole, as log and as well; list 2 has the sections.
    // The row number is the index in the project, which holds because ShowDrawing() fills the
    // lists in that order. A row beyond the project finds no object and is ignored.
    if (Index == 0 || Index == 1)
        o = Row < d->Count() ? d->Profil(Row) : nullptr;
    else if (Index == 2)
        o = Row < d->CrossSections().Count() ? d->CrossSections().Items(Row) : nullptr;
    if (!o) return;
    // The same borehole may be on the sheet twice, once as log and once as well. This flag tells
    // the two items apart when finding, adding and removing.
    const bool isWell = Index == 1;
    const bool placed = s->FindItem(o, isWell) >= 0;
    // Acts only on a difference, so ticking all rows does not add a second copy of items already
    // placed.
    if (On && !placed)
        s->AddItem(o, isWell);
    else if (!On && placed)
        s->RemoveItem(o, isWell);
}

void TToolbarCommands::ShowDrawing() {
    TProject* d = doc();
    TDrawing* s = sheet();
    if (!d || !s) return;
    FPanels.ShowValues(s->Name(), s->Anlage(), s->UseGrid(), s->GridWidth() / 10, s->NoScaleBar());
    QStringList names[3];
    QList<bool> checked[3];
    for (int32_t i = 0; i < d->Count(); ++i) {
        TProfil* p = d->Profil(i);
        names[0] << p->Name();
        checked[0] << (s->FindItem(p, false) >= 0);
        // A borehole without a well still gets a row, under its own name. Leaving it out would
        // shift the following rows, and place() would then act on the wrong borehole.
        names[1] << (p->Ausbau() ? p->Ausbau()->Name() : p->Name());
        checked[1] << (s->FindItem(p, true) >= 0);
    }
    for (TObject* o : d->CrossSections()) {
        names[2] << static_cast<TSchnitt*>(o)->Name();
        checked[2] << (s->FindItem(o, false) >= 0);
    }
    for (int i = 0; i < 3; ++i) FPanels.FillList(i, names[i], checked[i]);
}

bool TToolbarCommands::NewDrawing() {
    TProject* d = doc();
    if (!d) return false;
    TDrawing* s = d->AddDrawing();
    if (!s) return false;
    // The new sheet becomes the current one before the view is switched, because ShowDrawing()
    // reaches it through sheet().
    d->SetDrawing(s);
    if (FHost.ViewMode() != vmDrawing) FHost.SetViewMode(vmDrawing);
    ShowDrawing();
    FHost.ModifiedAndRepaint();
    FHost.UpdateUI();
    return true;
}

bool TToolbarCommands::DeleteDrawing() {
    TProject* d = doc();
    TDrawing* s = sheet();
    if (!d || !s) return false;
    // The question comes before any change and uses the sheet's name while the sheet still exists;
    // s is not used after the deletion.
    if (AskQuestion(QStringLiteral("Zeichnung <%1> wirklich löschen?").arg(s->Name())) != mrYes) return false;
    d->DeleteDrawing();
    ShowDrawing();
    FHost.ModifiedAndRepaint();
    FHost.UpdateUI();
    return true;
}

} // namespace kv::app
