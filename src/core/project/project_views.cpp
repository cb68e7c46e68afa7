// What the project adds to the view it shows: the page setup of the view, the sheet size and margins,
// the head information of the title block, and the dispatch of drawing, hit tests, drops, coordinates
// and the CAD export to the object of the current view; the markers of the mini map.

#include "core/borehole/borehole.h"
#include "core/borehole/well_sketch.h"
#include "core/chart/chart.h"
#include "core/column/layer.h"
#include "core/documents/log_sheet.h"
#include "core/documents/title_block.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/picture_bounds.h"
#include "core/logsymbols/free_text.h"
#include "core/project/drawing_sheet.h"
#include "core/project/polylines.h"
#include "core/project/project.h"

#include "core/foundation/picture_bounds.h"
#include "core/settings/settings_variables.h"
#include "platform/cad/cad_application.h"
#include "platform/cad/cad_document.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/canvas.h"
#include "platform/rtl/arith.h"

#include <algorithm>
#include <type_traits>
#include <vector>

namespace kv {

namespace {

// Finds the object behind the current view by FViewMode and passes page setup, drawing, measuring,
// hit tests, drops and CAD export on to it. Sheet size, margins and orientation go through
// PageSetup(), whose null result becomes a default size, zero margins or false. Both canvases
// share the templates drawView and drawVerzeichnis, and a compile-time test marks off what only a
// TCanvas gets. The log sheet is told its borehole and head by prepareVerzeichnis before it is
// drawn, hit or asked for its logo area. For drops, the accept test and the drop itself are
// separate calls that switch on the same mode.
bool isSoilKind(TSymbolKind Kind) {
    return Kind == skSoftrock || Kind == skHardrock || Kind == skUser1;
}

/// The well installation of a borehole; null without one.
TAusbau* wellOf(const TProfil* P) {
    // A dynamic_cast of null gives null, so a borehole without an Ausbau and one whose Ausbau is
    // of another class both end up as null here.
    return P ? dynamic_cast<TAusbau*>(P->Ausbau()) : nullptr;
}

// The two canvases' forms of the log sheet's head and logo, for the shared log-sheet steps.

void drawListHead(TKopf& Kopf, TCanvas& Canvas, const THeadInfo& Info, int32_t Page, TPoint Origin,
                  int32_t Width) {
    Kopf.BDGListDraw(Canvas, Info, Page, Origin, Width);
}

void drawListHead(TKopf& Kopf, TDirect2DCanvas& Canvas, const THeadInfo& Info, int32_t Page, TPoint Origin,
                  int32_t Width) {
    TD2DRenderTarget& rt = Canvas.RenderTarget();
    const TD2DMatrix3x2F t0 = rt.GetTransform();
    // The Direct2D form of BDGListDraw takes no origin, so the origin goes into the transform. The
    // translation stands left of t0 and so acts first; the transform the caller had set then
    // applies to the shifted head.
    rt.SetTransform(TD2DMatrix3x2F::Translation(MM10ToDIP(float(Origin.X)), MM10ToDIP(float(Origin.Y))) * t0);
    try {
        Kopf.BDGListDraw(Canvas, Info, Page, float(Width));
    } catch (...) {
        // The old transform is put back on the throwing path too, or whatever is drawn next on
        // this target would stay shifted by the head's origin.
        rt.SetTransform(t0);
        throw;
    }
    rt.SetTransform(t0);
}

void drawLogo(TKopf& Kopf, TCanvas& Canvas, const TRect& Area) {
    Kopf.DrawVerzeichnisLogo(Canvas, Area);
}

void drawLogo(TKopf& Kopf, TDirect2DCanvas& Canvas, const TRect& Area) {
    Kopf.DrawVerzeichnisLogo(Canvas, RectMM10ToDIP(Area));
}

} // namespace

// --- sheet ---

TPageSetup* TProject::PageSetup() const {
    // Without an active borehole no view has a page setup, not even the section, the map or the
    // legend, whose page setup is not the borehole's.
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
    // Log sheet and table share one page setup, so a change made in one view shows in the other.
    case vmVerzeichnis:
    case vmTable:
        return LogPageSetUp();
    }
    return nullptr;
}

TPoint TProject::Sheet() const {
    const TPageSetup* ps = PageSetup();
    // Callers get a sheet with an area even without a page setup: 100 x 100 tenths of a
    // millimetre, which is 10 x 10 mm.
    if (!ps) return {100, 100};
    const TRect sheet = ps->Sheet();
    return {sheet.Right, sheet.Bottom};
}

TRect TProject::Margin() const {
    const TPageSetup* ps = PageSetup();
    if (!ps) return {0, 0, 0, 0};
    // The four fields are distances from the sheet's edges, not corners of a rectangle. The factor
    // 10 brings them to the unit of Sheet(): a margin of 15 becomes 150. The product is formed in
    // 64 bits and then held to 32, so a huge margin saturates instead of wrapping round.
    return {Clamp32(int64_t{ps->MarginLeft()} * 10), Clamp32(int64_t{ps->MarginTop()} * 10),
            Clamp32(int64_t{ps->MarginRight()} * 10), Clamp32(int64_t{ps->MarginBottom()} * 10)};
}

QString TProject::PageSetupText() const {
    // Sheet() would still answer 100 x 100 here, so the missing page setup has to be caught first;
    // the text is then empty.
    if (!PageSetup()) return QString();
    // A sheet of 2100 x 2970 reads "210 x 297 mm". The division is one of integers, so tenths of a
    // millimetre are cut off, not rounded.
    const TPoint s = Sheet();
    return QStringLiteral(
               "<A href=\"PageSetup\">%1 x %2 mm</A>  <A href=\"Portrait\"><IMG src=\"idx:5\"></A>  "
               "<A href=\"Landscape\"><IMG src=\"idx:4\"></A>")
        .arg(s.X / 10)
        .arg(s.Y / 10);
}

namespace {

/// The view shows the log sheet's page (its form sets the orientation).
bool logFormPage(TViewMode View) {
    return View == vmVerzeichnis || View == vmTable;
}

} // namespace

// False means that nothing was changed, for want of a page setup or because the log sheet's form
// is not portrait. True also comes back when the page was portrait already.
bool TProject::SetPagePortrait() {
    TPageSetup* ps = PageSetup();
    if (!ps) return false;
    // the log sheet's form keeps the orientation it is made for
    if (logFormPage(FViewMode) && LogFormOrientation(LayerListStyle) != poPortrait) return false;
    ps->SetOrientation(poPortrait);
    return true;
}

bool TProject::SetPageLandscape() {
    TPageSetup* ps = PageSetup();
    if (!ps) return false;
    // The mirror of the test in SetPagePortrait: in the log sheet and table views, landscape is
    // taken only if the form of the current LayerListStyle is landscape itself.
    if (logFormPage(FViewMode) && LogFormOrientation(LayerListStyle) != poLandscape) return false;
    ps->SetOrientation(poLandscape);
    return true;
}

bool TProject::PageSetupExecute() {
    TPageSetup* ps = PageSetup();
    if (!ps || !ps->Execute()) return false;
    // Whatever orientation Execute leaves behind, the log sheet's page goes back to the one its
    // form needs. This keeps the rule that the two orientation setters enforce by refusing.
    if (logFormPage(FViewMode)) ps->SetOrientation(LogFormOrientation(LayerListStyle));
    return true;
}

void TProject::SetLogPageSetUp(const TPageSetup& Value) {
    Verzeichnis->SetPageSetup(Value);
}

void TProject::SetLegendPageSetUp(const TPageSetup& Value) {
    Legend->SetPageSetup(Value);
}

// --- head information ---

THeadInfo TProject::GetHeadInfo() const {
    // Client, project name and FAz come from the project in every view; Anlage and Bohrung come
    // from the object shown. Bearbeiter and Datum are settled after the switch, except for the
    // section.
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
        // The section has brought its own Bearbeiter and Datum. Leaving here keeps the block after
        // the switch from overwriting them with the project's.
        return info;
    case vmLegende:
        info.Anlage = Legend->Anlage();
        if (p) info.Bohrung = p->Name();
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
            // Only the log sheet takes EnclosureForm; the profile, the well sketch and the table,
            // which also land here, take Anlage.
            info.Anlage = FViewMode == vmVerzeichnis ? p->EnclosureForm() : p->Anlage();
            info.Bohrung = p->Name();
        }
        break;
    }
    // Three cases: a borehole view with an active borehole takes that borehole's Bearbeiter and
    // Datum, a borehole view without one leaves both unset, and the other views take the
    // project's. The table counts among the others, although its Anlage and Bohrung come from the
    // borehole.
    if (p && (FViewMode == vmProfil || FViewMode == vmVerzeichnis || FViewMode == vmAusbau)) {
        info.Bearbeiter = p->Bearbeiter();
        info.Datum = p->DateText();
    } else if (FViewMode != vmProfil && FViewMode != vmVerzeichnis && FViewMode != vmAusbau) {
        info.Bearbeiter = FBearbeiter;
        info.Datum = FDatum;
    }
    if (p && (FViewMode == vmProfil || FViewMode == vmVerzeichnis)) info.BoreholeType = p->BoreholeType();
    return info;
}

TRect TProject::GetVerzeichnisRect() const {
    prepareVerzeichnis();
    return Verzeichnis->LogoArea();
}

// --- drawing ---

void TProject::prepareVerzeichnis() const {
    // Set afresh before each use, since the active borehole or the head may have changed since the
    // last one. A const method can do this because Verzeichnis is reached through a pointer.
    Verzeichnis->SetProfil(Activ());
    Verzeichnis->SetHeader(GetKopf());
}

template <class C> void TProject::drawVerzeichnis(C& Canvas, int32_t Page) {
    prepareVerzeichnis();
    TProfil* p = Activ();
    TKopf* kopf = GetKopf();
    // the page shown (Page 0) or the page printed
    const int32_t page = Page > 0 ? Page : Verzeichnis->Page();
    const int32_t style = LayerListStyle;
    if (style == 2) {
        // The head spans the width between the side margins: a sheet 2100 wide with margins of 200
        // and 100 gives 2100 - 200 - 100 = 1800. The subtraction runs in 64 bits before it is
        // clamped.
        const TRect m = Margin();
        const TPoint sheet = Sheet();
        // a damaged file's margins far past any sheet: the head stands at the far bound, as the log
        // sheet's own edges do, and its width saturates
        drawListHead(*kopf, Canvas, GetHeadInfo(), page, TPoint{ClampFar(m.Left), ClampFar(m.Top)},
                     Clamp32(int64_t{sheet.X} - m.Left - m.Right));
    }
    // the BDG 2 head holds the logo in its title cell; the ISO form has it on its first page
    if (style != 2 && (style != 3 || page == 1)) drawLogo(*kopf, Canvas, Verzeichnis->LogoArea());
    const QString anlage = p ? p->EnclosureForm() : QString();
    // Without an active borehole the form text is that of btBorehole and the enclosure stays
    // empty, so the sheet can be drawn all the same.
    const QString form = kopf->GetLogFormText(p ? p->BoreholeType() : btBorehole);
    // The parameter Page decides here, not the resolved page. With Page 0 and the sheet standing
    // on page 3, head and logo are those of page 3, and Draw is called without a page number.
    if (Page > 0)
        Verzeichnis->DrawPage(Canvas, Page, anlage, FName, FDatum, FBericht, FAz, form, Client);
    else
        Verzeichnis->Draw(Canvas, anlage, FName, FDatum, FBericht, FAz, form, Client);
}

template <class C> void TProject::drawView(C& Canvas) {
    // True for TCanvas and classes derived from it. In a template, the branch of an if constexpr
    // that is not taken is not instantiated, so calls that exist only for a TCanvas may stand in
    // the shared code.
    constexpr bool paper = std::is_base_of_v<TCanvas, C>;
    TProfil* p = Activ();
    switch (FViewMode) {
    case vmProfil:
        if (p) p->Draw(Canvas);
        break;
    case vmTable:
        // the table has no drawing on screen; on paper it prints the borehole
        if constexpr (paper)
            if (p) p->Draw(Canvas);
        break;
    case vmAusbau: {
        // the sketch in its own view is placed on its sheet: cut at the sheet's foot
        auto* sketch = p ? dynamic_cast<TAusbau*>(p->Ausbau()) : nullptr;
        // The scope object has to live until the sketch is drawn, which is why this case has its
        // own braces. A sheet 2970 high with a bottom margin of 100 puts the foot at 2870; the
        // sides run from the left margin to the sheet's width less the right margin. Working in
        // double keeps extreme margins from overflowing. The sketch may be null here.
        const TPlacedFootScope foot(sketch, double(Sheet().Y) - double(Margin().Bottom),
                                    TPlacedSides{double(Margin().Left), double(Sheet().X) - double(Margin().Right)});
        if constexpr (paper) {
            if (p) p->DrawAusbau(Canvas);
        } else if (TAbstractProfil* well = p ? p->Ausbau() : nullptr) {
            well->Draw(Canvas);
        }
        break;
    }
    case vmSchnitt:
        if (FSchnitt) FSchnitt->Draw(Canvas);
        break;
    case vmLegende:
        Legend->Draw(Canvas);
        break;
    case vmKarte:
        if (Map) Map->Draw(Canvas);
        break;
    case vmDrawing:
        if (fDrawing) fDrawing->Draw(Canvas);
        break;
    case vmVerzeichnis:
        drawVerzeichnis(Canvas, 0);
        // The log sheet has drawn its own head and logo; a break would put the general title block
        // on top of it.
        return;
    }
    // The title block comes after the content and so lies over it. It is also drawn when the view
    // has no object to show.
    GetKopf()->Draw(Canvas, Sheet(), Margin(), GetHeadInfo());
    if constexpr (paper)
        if (FViewMode == vmProfil || FViewMode == vmAusbau) FMinimap->Draw(TPoint{0, 0}, Canvas);
}

void TProject::Draw(TCanvas& Canvas) {
    // Drawing starts from a known pen, whatever the canvas was used for before. The Direct2D form
    // and DrawPage set none.
    Canvas.Pen() = TPen{clBlack, LineWidth, psSolid};
    drawView(Canvas);
}

void TProject::Draw(TDirect2DCanvas& Canvas) {
    drawView(Canvas);
}

// Only the log sheet and the legend are drawn by page; in the other views this draws nothing. For
// the log sheet a Page of 0 means the page shown. For the legend the title block goes first here,
// while drawView puts it last.
void TProject::DrawPage(TCanvas& Canvas, int32_t Page) {
    if (FViewMode == vmVerzeichnis) {
        drawVerzeichnis(Canvas, Page);
    } else if (FViewMode == vmLegende) {
        GetKopf()->Draw(Canvas, Sheet(), Margin(), GetHeadInfo());
        Legend->DrawPage(Canvas, Page);
    }
}

// Draws the object alone, without title block or mini map. The views handled here have to match
// those of metaOf: DrawPicture comes this way whenever metaOf reports a size, and a view missing
// here would then give an empty picture.
void TProject::DrawToMeta(TCanvas& Canvas) {
    Canvas.Pen() = TPen{clBlack, LineWidth, psSolid};
    TProfil* p = Activ();
    switch (FViewMode) {
    case vmProfil:
    case vmAusbau:
        if (p) p->DrawToMeta(Canvas);
        break;
    case vmSchnitt:
        if (FSchnitt) FSchnitt->DrawToMeta(Canvas);
        break;
    case vmKarte:
        if (Map) Map->DrawToMeta(Canvas);
        break;
    default:
        break;
    }
}

// Measure is a generic lambda, so one switch serves width and height although borehole, section
// and map are different classes. The result 0 stands for a view that has no picture of its own, or
// whose object is missing.
template <class F> int32_t TProject::metaOf(F Measure) const {
    switch (FViewMode) {
    case vmProfil:
    case vmAusbau: {
        TProfil* p = Activ();
        return p ? Measure(*p) : 0;
    }
    case vmSchnitt:
        return FSchnitt ? Measure(*FSchnitt) : 0;
    case vmKarte:
        return Map ? Measure(*Map) : 0;
    default:
        return 0;
    }
}

void TProject::DrawPicture(TCanvas& Canvas) {
    // Both sizes have to be positive: a width of 500 with a height of 0 still leads to Draw and so
    // to the whole sheet.
    if (MetaWidth() > 0 && MetaHeight() > 0)
        DrawToMeta(Canvas);
    else
        Draw(Canvas);
}

TRect TProject::PictureBounds() {
    // a view drawn alone (a log, a well sketch) is its drawing; a sheet's view is at least its sheet
    const bool alone = MetaWidth() > 0 && MetaHeight() > 0;
    const TPoint s = Sheet();
    // At least 1 x 1, so that the area handed to the measuring is not empty even if the page setup
    // reports a size of 0.
    const TRect sheet{0, 0, std::max(s.X, 1), std::max(s.Y, 1)};
    const TRect own = alone ? TRect{0, 0, MetaWidth(), MetaHeight()} : sheet;
    // The qualifier is needed, since the member of the same name hides the free function.
    // Measuring draws through DrawPicture, so the bounds belong to the same output that a caller
    // of DrawPicture gets.
    const TRect b = kv::PictureBounds([this](TCanvas& c) { DrawPicture(c); }, own);
    if (alone) return b;
    // The union of sheet and drawing: on a sheet of 2100 x 2970, a drawing that runs from -50 to
    // 2000 across gives left -50 and right 2100.
    return TRect{std::min(b.Left, sheet.Left), std::min(b.Top, sheet.Top), std::max(b.Right, sheet.Right),
                 std::max(b.Bottom, sheet.Bottom)};
}

int32_t TProject::MetaWidth() const {
    return metaOf([](const auto& Item) { return Item.MetaWidth(); });
}

int32_t TProject::MetaHeight() const {
    return metaOf([](const auto& Item) { return Item.MetaHeight(); });
}

// --- input ---

TCursorPos TProject::IsHit(TCanvas* Canvas, TPoint Pos, TRect& R) {
    TProfil* p = Activ();
    switch (FViewMode) {
    case vmProfil:
    case vmAusbau: {
        if (!p) return cpNone;
        const TCursorPos result = p->IsHit(Canvas, Pos, R);
        // Each hit test passes the project's handler on to the borehole and its well, so a handler
        // changed on the project reaches them with the next test.
        p->OnUpdateUI = FOnUpdateUI;
        if (TAbstractProfil* well = p->Ausbau()) well->OnUpdateUI = FOnUpdateUI;
        return result;
    }
    case vmVerzeichnis:
        prepareVerzeichnis();
        Verzeichnis->SetOnFileChange(OnFileChange);
        // The log sheet's test reports no rectangle; R stays as the caller passed it.
        return Verzeichnis->IsHit(Pos);
    case vmSchnitt:
        return FSchnitt ? FSchnitt->IsHit(Canvas, Pos, R) : cpNone;
    case vmDrawing:
        return fDrawing ? fDrawing->IsHit(Canvas, Pos, R) : cpNone;
    case vmKarte:
        // The map takes its canvas by reference, so a null canvas has to end here as no hit.
        // Borehole, section and drawing get the pointer as it is.
        if (!Map || !Canvas) return cpNone;
        return Map->IsHit(*Canvas, Pos, R);
    default:
        return cpNone;
    }
}

TCursorPos TProject::D2IsHit(TD2DPoint2F Coordinates, const TD2DMatrix3x2F& Transform, TObject*& HitItem) {
    (void)Transform;
    (void)HitItem;
    // Only the log sheet is tested by this route. HitItem is not set in any case, so the caller
    // must give it a value beforehand.
    if (FViewMode != vmVerzeichnis) return cpNone;
    prepareVerzeichnis();
    return Verzeichnis->D2IsHit(TPoint{Round32(Coordinates.x), Round32(Coordinates.y)});
}

bool TProject::AcceptDrop(TCanvas* Canvas, const TSymbolDrop* Source, TPoint Pos) {
    if (!Source) return false;
    TProfil* p = Activ();
    switch (FViewMode) {
    case vmProfil: {
        if (!p || !isSoilKind(Source->SymbolKind)) return false;
        // The test needs a rectangle to fill, but only the kind of hit counts: soil symbols are
        // accepted over a layer and nowhere else on the borehole.
        TRect r;
        return p->IsHit(Canvas, Pos, r) == cpInLayer;
    }
    case vmAusbau:
        // The position plays no part: a well symbol is accepted anywhere in this view once the
        // borehole has a TAusbau.
        return p && wellOf(p) && Source->SymbolKind == skAusbau;
    case vmSchnitt:
        return FSchnitt && isSoilKind(Source->SymbolKind) && FSchnitt->AcceptDrop(Pos);
    default:
        return false;
    }
}

// The symbol's kind is not tested again and Tag is used as it comes, so AcceptDrop has to be asked
// first. R takes up the area reported by the object that received the drop.
void TProject::DropObject(const TSymbolDrop* Source, TPoint Pos, TRect& R) {
    if (!Source) return;
    TProfil* p = Activ();
    switch (FViewMode) {
    case vmProfil:
        if (p) p->SetBA(Source->Tag, Source->KeyShift, R);
        break;
    case vmAusbau:
        if (p) p->DropAusbauSymbol(Source->Tag, Pos, R);
        break;
    case vmSchnitt:
        if (FSchnitt) R = FSchnitt->SetBA(Pos, Source->Tag, Source->KeyShift);
        break;
    default:
        break;
    }
}

bool TProject::D2AcceptDrop(const TSymbolDrop* Source, TObject* Target) {
    if (!Source) return false;
    switch (FViewMode) {
    case vmProfil:
        // The item under the pointer is known already, so its class decides instead of a position.
        // A null Target fails the cast and the drop is refused.
        return dynamic_cast<TLayer*>(Target) && isSoilKind(Source->SymbolKind);
    case vmAusbau:
        return Source->SymbolKind == skAusbau && wellOf(Activ());
    case vmSchnitt:
        return dynamic_cast<TSoilPolygon*>(Target) && isSoilKind(Source->SymbolKind);
    default:
        return false;
    }
}

void TProject::D2DropObject(const TSymbolDrop* Source, TObject* Target, TD2DPoint2F WorldCoordinates) {
    if (!Source) return;
    switch (FViewMode) {
    case vmProfil:
        // The cast is repeated because the target may differ from the one that was tested; an item
        // of another class is passed over without a message.
        if (auto* layer = dynamic_cast<TLayer*>(Target)) layer->SetBA(Source->Tag, Source->KeyShift);
        break;
    case vmAusbau:
        // Target is not used for the well: the symbol goes to the active borehole's TAusbau, and
        // only the y coordinate says where.
        if (TAusbau* well = wellOf(Activ()))
            well->AddDrawItem(TAusbau::IDtoSymboltype(Source->Tag), WorldCoordinates.y, false);
        break;
    case vmSchnitt:
        if (auto* polygon = dynamic_cast<TSoilPolygon*>(Target))
            polygon->SetBA(Source->Tag, Source->KeyShift);
        break;
    default:
        break;
    }
}

// One body for integer and floating-point positions; the overloads of section and map do the rest.
// Other views have no coordinates and give an empty text.
template <class P> QString TProject::coordinatesAt(P APos) const {
    if (FViewMode == vmSchnitt && FSchnitt) return FSchnitt->GetCoordinates(APos);
    if (FViewMode == vmKarte && Map) return Map->GetCoordinates(APos);
    return QString();
}

QString TProject::GetCoordinates(TPoint APos) const {
    return coordinatesAt(APos);
}

QString TProject::GetCoordinates(TD2DPoint2F APos) const {
    return coordinatesAt(APos);
}

// --- CAD export ---

void TProject::DrawToDWG(TCanvas* Canvas, IAcadApplication& ACADapp) {
    IAcadTextStyles& styles = ACADapp.ActiveDocument().TextStyles();
    auto addStyle = [&](const char* Name, const QString& Face, bool Bold, bool Italic, double Height) {
        IAcadTextStyle* s = styles.Add(QString::fromLatin1(Name));
        s->SetFont(Face, Bold, Italic, 0, 0);
        s->SetHeight(Height);
    };
    // The height is divided by 1.8 for the three styles taken from the settings, so a font height
    // of 18 is entered as 10. SoilGroupFont has a fixed height of 10 instead.
    addStyle("MainFont", BigFont.FontName(), BigFont.Bold(), BigFont.Italic(), BigFont.FontHeight() / 1.8);
    addStyle("ProfilFont", NormalFont.FontName(), NormalFont.Bold(), NormalFont.Italic(),
             NormalFont.FontHeight() / 1.8);
    addStyle("FreeTextFont", FreeTextFontName, FreeTextFontBold, FreeTextFontItalic,
             FreeTextFontHeight / 1.8);
    addStyle("SoilGroupFont", QStringLiteral("Arial"), true, false, 10);
    // the free texts of this drawing number their own styles from 1
    FreeTextStyleCounter = 1;

    TProfil* p = Activ();
    // Log sheet and table export the borehole's own drawing. Section, map and drawing sheet export
    // nothing here, though the text styles have been added by then.
    switch (FViewMode) {
    case vmProfil:
    case vmVerzeichnis:
    case vmTable:
        if (p) p->DrawToDWG(Canvas, ACADapp);
        break;
    case vmAusbau:
        if (TAbstractProfil* well = p ? p->Ausbau() : nullptr) well->DrawToDWG(Canvas, ACADapp);
        break;
    case vmLegende:
        Legend->DrawToDWG(Canvas, ACADapp);
        break;
    default:
        break;
    }
}

// --- mini map ---

TDoublePoint TProject::minimapPoint(const TProfil* P) const {
    // Scaling and marker drawing both take their points from here, so they cannot end up in
    // different coordinate systems.
    if (FMinimap->CoordinateSystem() == csRechtsHoch) return {P->Rechts(), P->Hoch()};
    return {P->X(), P->Y()};
}

void TProject::DrawMinimap(TPoint Offset, TCanvas& Canvas) {
    TTVChart chart;
    for (int32_t i = 0; i < Count(); ++i) {
        TProfil* p = Profil(i);
        // The point is rounded before the offset is added: a picture x of 12.6 with an offset of
        // 100 puts the marker at 113.
        const TD2DPoint2F pt = FMinimap->WorldToPict(minimapPoint(p));
        chart.DrawMarker(&Canvas, Offset.X + Round32(pt.x), Offset.Y + Round32(pt.y), FMinimap->MarkerSize(),
                         p == Activ() ? clRed : clBlue, msCircle);
    }
}

void TProject::AutoscaleMinimap() {
    // Without boreholes the scale stays as it was, and ScaleToPoints does not get an empty list.
    if (Count() < 1) return;
    std::vector<TDoublePoint> points;
    points.reserve(static_cast<size_t>(Count()));
    for (int32_t i = 0; i < Count(); ++i)
        points.push_back(minimapPoint(Profil(i)));
    FMinimap->ScaleToPoints(points, 50);
}

} // namespace kv
