// The commands the main window hands to the project: pages of the paged views, lines, symbols and
// embedded objects of the current page, the section's borehole list, taking a borehole's settings
// over, the properties dialogs and the recovery after an exception.

#include "core/borehole/borehole.h"
#include "core/documents/title_block.h"
#include "core/project/drawing_sheet.h"
#include "core/project/project.h"
#include "core/settings/init_info.h"
#include "core/settings/settings_variables.h"
#include "platform/rtl/arith.h"
#include "platform/ui/editor_registry.h"
#include "platform/ui/message_service.h"

#include <stdexcept>

namespace kv {

namespace {

/// Font heights are kept in 1/10 mm; the properties dialog shows points.
int32_t heightToPoints(int32_t Height) {
    // One inch is 254 tenths of a millimetre or 72 points, so a height of 35 gives 9.92 and shows
    // as 10 points.
    return Round32(Height * 72.0 / 254.0);
}
int32_t pointsToHeight(int32_t Points) {
    // Does not always undo heightToPoints: a height of 34 shows as 10 points, and 10 points give
    // 35.28, stored as 35.
    return Round32(Points * 254.0 / 72.0);
}

// Must run while Target still has its old height, because the points it had before are worked out
// from it. TakeChosen gets those, the points from the dialog and the converter, so an unchanged
// point size can be told from a new one.
void takeFont(TStreamFont& Target, const TStreamFont& Chosen, int32_t Points) {
    Target.TakeChosen(Chosen, heightToPoints(Target.FontHeight()), Points, pointsToHeight);
}

// A range test that relies on the order of the enum: a symbol kind has to lie between ssWaterlevel
// and ssWeathering. Callers test with it before they cast the number to TSpecialSymbolItems.
bool isSymbolKind(int32_t Id) {
    return Id >= ssWaterlevel && Id <= ssWeathering;
}

} // namespace

std::unique_ptr<TProject> TProject::CreateWithOptions(bool ADestroyObjects, int32_t InitialCapacity) {
    auto p = std::make_unique<TProject>();
    p->DestroyObjects = ADestroyObjects;
    p->SetCapacity(InitialCapacity);
    return p;
}

// --- pages ---

int32_t TProject::GetNumPages() {
    // Only the legend counts its own pages; every other view takes the count from the active
    // borehole, or 1 when there is none.
    if (FViewMode == vmLegende) return Legend->PageCount();
    return FProfil ? FProfil->MaxPages() : 1;
}

int32_t TProject::GetPageNo() {
    switch (FViewMode) {
    case vmVerzeichnis:
        // Reading the page number has a side effect here: the document is first set to the active
        // borehole, so the page belongs to that one.
        Verzeichnis->SetProfil(FProfil);
        return Verzeichnis->Page();
    case vmLegende:
        return Legend->Page();
    default:
        return 1;
    }
}

void TProject::NextPage() {
    if (FViewMode == vmVerzeichnis || FViewMode == vmLegende) {
        // The cast gives both branches the common type TDocument; without it the conditional would
        // have to reconcile two different document classes.
        TDocument& doc = FViewMode == vmLegende ? static_cast<TDocument&>(*Legend) : *Verzeichnis;
        // GetPageNo runs before SetPage, so in vmVerzeichnis the document already has the active
        // borehole when its page is set.
        doc.SetPage(GetPageNo() + 1);
    }
}

void TProject::PrevPage() {
    if (FViewMode == vmVerzeichnis || FViewMode == vmLegende) {
        TDocument& doc = FViewMode == vmLegende ? static_cast<TDocument&>(*Legend) : *Verzeichnis;
        doc.SetPage(GetPageNo() - 1);
    }
}

// --- the current page's items ---

bool TProject::BestFit() {
    if (FViewMode != vmAusbau || !FProfil || !FProfil->Ausbau()) return false;
    return FProfil->Ausbau()->BestFit();
}

void TProject::SchnittUnMarkProfils() {
    if (FSchnitt) FSchnitt->UnmarkItems();
}

// False covers three cases: a view that takes no lines, a missing page, and a page that refuses
// the line.
bool TProject::StartLine(TLineType AType) {
    if (FViewMode == vmSchnitt) return FSchnitt && FSchnitt->StartLine(AType);
    if (FViewMode == vmKarte) return Map && Map->StartLine(AType);
    return false;
}

// Only the map needs the canvas. Pos is handed on by reference, so a change the page makes to it
// reaches the caller.
bool TProject::AddLinePoint(TCanvas& Canvas, TPoint& Pos) {
    if (FViewMode == vmSchnitt) return FSchnitt && FSchnitt->AddLinePoint(Pos);
    if (FViewMode == vmKarte) return Map && Map->AddLinePoint(Canvas, Pos);
    return false;
}

void TProject::StopLine() {
    if (FViewMode == vmSchnitt) {
        if (FSchnitt) FSchnitt->StopLine();
    } else if (FViewMode == vmKarte && Map) {
        // The loop below covers the whole collection, so sections that already had the callback
        // simply get an equal one again. The lambda captures this project, so no section may call
        // it after the project is gone.
        Map->SetAddSlices(false);
        // a section the map made joins the others with the project's standard font
        for (TObject* o : *FSchnittColl)
            static_cast<TSchnitt*>(o)->SetOnGetStandardFont([this] { return GetStandardFont(); });
    }
}

// Goes to the current section whatever the view mode is. Null when there is no section or Id is
// outside the symbol range.
TDrawItem* TProject::AddSliceSymbol(int32_t Id) {
    if (!FSchnitt || !isSymbolKind(Id)) return nullptr;
    return FSchnitt->AddSymbol(static_cast<TSpecialSymbolItems>(Id));
}

TDrawItem* TProject::AddDrawingSymbol(int32_t Id) {
    if (!fDrawing || !isSymbolKind(Id)) return nullptr;
    return fDrawing->AddSymbol(static_cast<TSpecialSymbolItems>(Id));
}

int32_t TProject::AddDrawingItem() {
    return 0;
}

int32_t TProject::EditDrawing() {
    return fDrawing ? fDrawing->EditItem() : EditNothingDone;
}

// On success the page owns the item. On refusal Item still owns it and deletes it on return, so a
// page must not keep a pointer to an item it refused. A null item returns false without a message.
bool TProject::PasteItem(std::unique_ptr<TDrawItem> Item) {
    if (!Item) return false;
    QString refused;
    if (FViewMode == vmSchnitt || FViewMode == vmDrawing) {
        TBaseDrawing* page = FViewMode == vmSchnitt ? static_cast<TBaseDrawing*>(FSchnitt) : fDrawing;
        // The page gets the bare pointer first and ownership is released only after it accepts;
        // releasing earlier would leak a refused item.
        if (page && page->PasteItem(Item.get())) {
            Item.release();
            return true;
        }
        refused = FViewMode == vmSchnitt
                      ? QStringLiteral("In einen Profilschnitt lassen sich nur Texte, Linien, Flächen und "
                                       "eingebettete Objekte einfügen.")
                      : QStringLiteral("In eine Zeichnung lassen sich nur Texte, Linien, Flächen und "
                                       "eingebettete Objekte einfügen.");
    } else {
        // Every view other than section and drawing ends up here, the map and the legend included,
        // and pastes into the active borehole.
        if (FProfil && FProfil->PasteItem(Item.get())) {
            Item.release();
            return true;
        }
        refused = FProfil ? QStringLiteral("Linien, Flächen und platzierte Objekte lassen sich nicht in eine "
                                           "Bohrung einfügen, nur in Profilschnitte und Zeichnungen.")
                          : QStringLiteral("Es gibt keine Bohrung, in die eingefügt werden könnte.");
    }
    ShowInformation(QStringLiteral("Einfügen nicht möglich. ") + refused);
    return false;
}

// Unlike PasteItem, a view that takes no embedded objects answers EditNothingDone without a
// message.
int32_t TProject::PasteOLEItem(bool DoDialog) {
    switch (FViewMode) {
    case vmProfil:
    case vmAusbau:
        return FProfil ? FProfil->PasteOleItem(DoDialog) : EditNothingDone;
    case vmSchnitt:
        return FSchnitt ? FSchnitt->PasteOleItem(DoDialog) : EditNothingDone;
    case vmDrawing:
        return fDrawing ? fDrawing->PasteOleItem(DoDialog) : EditNothingDone;
    default:
        return EditNothingDone;
    }
}

int32_t TProject::AddOleItem() {
    switch (FViewMode) {
    case vmProfil:
    case vmAusbau:
        return FProfil ? FProfil->AddOleItem() : EditNothingDone;
    case vmSchnitt:
        return FSchnitt ? FSchnitt->AddOleItem() : EditNothingDone;
    case vmDrawing:
        return fDrawing ? fDrawing->AddOleItem() : EditNothingDone;
    default:
        return EditNothingDone;
    }
}

void TProject::RefreshOLEItems() {
    switch (FViewMode) {
    case vmProfil:
        if (FProfil) FProfil->RefreshOLEItems();
        break;
    case vmAusbau:
        // The well view refreshes the objects of the Ausbau itself, whereas pasting and adding in
        // that view go through the borehole.
        if (FProfil && FProfil->Ausbau()) FProfil->Ausbau()->RefreshOLEItems();
        break;
    case vmSchnitt:
        if (FSchnitt) FSchnitt->RefreshOLEItems();
        break;
    case vmDrawing:
        // an object opened from the sheet brings its changes back as well
        if (fDrawing) fDrawing->RefreshOLEItems();
        break;
    default:
        break;
    }
}

// Lists the section's boreholes first, in section order and flagged true, then the project's
// remaining ones flagged false. With A, B, C in the project and C, A in the section the list is C,
// A, B. Without a section the list keeps its old content, since the return comes before clear.
void TProject::FillSchnittListe(TCheckListItems* AListe) {
    if (!FSchnitt || !AListe) return;
    AListe->clear();
    auto listed = [AListe](const TProfil* P) {
        // Compares the objects and not the names, so two boreholes of the same name both appear.
        for (const TCheckListItem& item : *AListe)
            if (item.Object == P) return true;
        return false;
    };
    for (int32_t i = 0; i < FSchnitt->Count(); ++i)
        if (TProfil* p = FSchnitt->Profil(i)) AListe->push_back({p->Name(), p, true});
    for (TObject* o : *this) {
        auto* p = static_cast<TProfil*>(o);
        if (!listed(p)) AListe->push_back({p->Name(), p, false});
    }
}

// --- settings of the active borehole ---

void TProject::TransferSettings(TProfilActionPanel Action) {
    TProfil* a = FProfil;
    if (!a) return;
    // Visits all boreholes of the project, the active one included, so the source of a transfer is
    // also one of its targets.
    auto everyBorehole = [this](const std::function<void(TProfil&)>& Apply) {
        for (TObject* o : *this)
            Apply(*static_cast<TProfil*>(o));
    };
    switch (Action) {
    case paTransferBeschreibung: {
        // A copy, so that the source values stay fixed while the loop writes to the active
        // borehole too.
        const TDescOpt opt = a->DescOpt();
        everyBorehole([&](TProfil& p) { p.SetDescOpt(opt); });
        break;
    }
    case paTransferDarstellung: {
        const TSaveArray measure = a->Measure();
        const TPoint position = a->Position();
        const bool pileOnly = a->ShowPileOnly();
        everyBorehole([&](TProfil& p) {
            // Position and pile flag go in before the measure, because SetMeasure lays the items
            // out and should already find them set.
            p.SetPosition(position);
            p.SetShowPileOnly(pileOnly);
            p.SetMeasure(measure); // also lays the items out anew
        });
        break;
    }
    case paDefaultDarstellung: {
        // This case changes no borehole; it copies the active one's values into the namespace-wide
        // defaults.
        kv::LeftPos = a->Position().X;
        kv::TopPos = a->Position().Y;
        kv::TextWidthLeft = a->TextWidthLeft();
        kv::TextWidthRight = a->TextWidthRight();
        kv::TextDistLeft = a->TextDistLeft();
        kv::TextDistRight = a->TextDistRight();
        kv::SignWidthLeft = a->SignWidthLeft();
        kv::ProfilWidth = a->ProfilWidth();
        kv::SignWidthRight = a->SignWidthRight();
        kv::GroupWidth = a->GroupWidth();
        kv::ClassWidth = a->ClassWidth();
        kv::BaselineExtend = a->BaselineWidth();
        kv::NameHeight = a->NameHeight();
        kv::BaseHeight = a->BaseHeight();
        kv::WellDistance = a->WellDistance();
        // Without a font of its own the borehole leaves the default font as it was.
        if (const TStreamFont* f = a->MainFont()) {
            MainFontName = f->FontName();
            MainFontHeight = f->FontHeight();
            MainFontBold = f->Bold();
            MainFontItalic = f->Italic();
        }
        if (const TStreamFont* f = a->ProfilFont()) {
            ProfilFontName = f->FontName();
            ProfilFontHeight = f->FontHeight();
            ProfilFontBold = f->Bold();
            ProfilFontItalic = f->Italic();
        }
        // Comes after all assignments. Without InitInfo the new defaults are held in memory only.
        if (InitInfo) InitInfo->WriteToFile();
        break;
    }
    case paTransferStratigraphie:
        everyBorehole([a](TProfil& p) {
            p.SetShowStratigraphie(a->ShowStratigraphie());
            p.SetStratPos(a->StratPos());
            p.SetStratWidth(a->StratWidth());
            p.SetStratZusammenfassen(a->StratZusammenfassen());
            p.SetStratShortname(a->StratShortname());
            p.SetStratFullname(a->StratFullname());
            p.SetStratigraphieDatei(a->StratigraphieDatei());
            p.SetStratDepthWidth(a->StratDepthWidth());
        });
        break;
    case paSaveStratigraphie:
        kv::ShowStratigraphie = a->ShowStratigraphie();
        StratigraphiePosition = a->StratPos();
        StratigraphieWidth = a->StratWidth();
        StratigraphieSummarize = a->StratZusammenfassen();
        StratigraphieShortname = a->StratShortname();
        StratigraphieFullname = a->StratFullname();
        StratigraphieDepthWidth = a->StratDepthWidth();
        if (InitInfo) InitInfo->WriteToFile();
        break;
    case paSaveBeschreibung: {
        int32_t bits = 0;
        const TDescOpt& opt = a->DescOpt();
        // Option i becomes bit i: with options 0 and 2 set, bits is 1 + 4 = 5. The number of
        // options has to stay within the bits of an int32_t.
        for (size_t i = 0; i < opt.size(); ++i)
            if (opt[i]) bits |= 1 << i;
        ColumnText = bits;
        if (InitInfo) InitInfo->WriteColumnText();
        break;
    }
    case paSelectStratFile:
        break;
    }
}

// --- dialogs ---

int32_t TProject::Edit() {
    // The dialog works on this copy. Only EditChanged writes it back, so a cancelled dialog leaves
    // the project untouched. A new property needs a line on both sides of RunEditor.
    TProjectProperties d;
    d.Name = FName;
    d.Anlage = FAnlage;
    d.Datum = FDatum;
    d.Bearbeiter = FBearbeiter;
    d.Az = FAz;
    d.Bericht = FBericht;
    d.Client = Client;
    d.EnclosureForm = FEnclosureForm;
    d.UseBoreholeAppendix = FUseBoreholeAppendix;
    d.AnlageAusbau = FAnlageAusbau;
    d.CaptionFont = BigFont;
    d.CaptionFontPoints = heightToPoints(BigFont.FontHeight());
    d.MainFont = NormalFont;
    d.MainFontPoints = heightToPoints(NormalFont.FontHeight());
    if (RunEditor(QString::fromLatin1(StaticClassName), &d) != EditChanged) return EditNothingDone;
    FName = d.Name;
    FAnlage = d.Anlage;
    FDatum = d.Datum;
    FBearbeiter = d.Bearbeiter;
    FAz = d.Az;
    FBericht = d.Bericht;
    Client = d.Client;
    FEnclosureForm = d.EnclosureForm;
    FUseBoreholeAppendix = d.UseBoreholeAppendix;
    FAnlageAusbau = d.AnlageAusbau;
    takeFont(BigFont, d.CaptionFont, d.CaptionFontPoints);
    takeFont(NormalFont, d.MainFont, d.MainFontPoints);
    return EditChanged;
}

int32_t TProject::EditLegend() {
    // Refreshed first, so the dialog opens on the legend's current state.
    Legend->Refresh();
    return Legend->ExecPropertiesDlg();
}

// --- recovery ---

void TProject::DoException() {
    ShowError(
        QStringLiteral("Es ist ein Fehler aufgetreten. Koral Vist versucht nun, den Fehler zu beheben."));
    auto plain = [](TProfil* P) {
        // Switching on and then off leaves the borehole unmarked whatever its state was before.
        P->SetMarked(true);
        P->SetMarked(false);
        P->DoException();
    };
    try {
        // Without an active borehole the first one is tried.
        TProfil* p = FProfil ? FProfil : Profil(0);
        SetActiv(p);
        plain(p);
    } catch (const std::exception&) {
        // The second stage only makes the first borehole active. If that throws as well, the
        // borehole active at that point is treated once more, and an exception from there reaches
        // the caller.
        try {
            SetActiv(Profil(0));
        } catch (const std::exception&) {
            // a project without boreholes has nothing to bring back
            if (FProfil) plain(FProfil);
        }
    }
}

// --- properties ---

int32_t TProject::GetBoxHeight() const {
    return FKopf->BoxHeight();
}

int32_t TProject::GetBoxAlign() const {
    return static_cast<int32_t>(FKopf->TopAlign());
}

TRestoreState TProject::SliceRestoreState() const {
    // Without a current section the answer is rsNone, so callers need no test of their own.
    return FSchnitt ? FSchnitt->SectionRestoreState() : rsNone;
}

} // namespace kv
