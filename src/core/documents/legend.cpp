#include "core/documents/legend.h"
#include "core/foundation/field_ranges.h"
#include "core/foundation/stored_numbers.h"

#include "core/borehole/borehole.h"
#include "core/column/layer.h"
#include "core/foundation/file_format.h"
#include "core/foundation/object_dumper.h"
#include "core/foundation/object_list.h"
#include "core/foundation/stream_strings.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/foundation/text_box.h"
#include "core/logsymbols/blow_count_diagram.h"
#include "core/logsymbols/consistency_symbol.h"
#include "core/logsymbols/cored_symbol.h"
#include "core/logsymbols/density_symbol.h"
#include "core/logsymbols/dip_symbol.h"
#include "core/logsymbols/fractured_zone_symbol.h"
#include "core/logsymbols/legend_tables.h"
#include "core/logsymbols/sample_symbol.h"
#include "core/logsymbols/spt_symbol.h"
#include "core/logsymbols/water_level_symbol.h"
#include "core/logsymbols/weathering_symbol.h"
#include "core/logsymbols/wet_zone_symbol.h"
#include "core/settings/init_info.h"
#include "core/settings/settings_variables.h"
#include "core/settings/stratigraphy.h"
#include "core/settings/stratigraphy_files.h"
#include "platform/gdi/painter_canvas.h"
#include "platform/rtl/arith.h"
#include "platform/ui/editor_registry.h"
#include "platform/rtl/arith.h"

#include <QImage>
#include <algorithm>
#include <vector>

namespace kv {

// --- the project's answers ---

bool TLegendProject::SymbolUsed(int32_t ID) const {
    for (int32_t b = 0; b < BoreholeCount(); ++b)
        if (TProfil* p = Borehole(b); p && p->SymbolUsed(ID)) return true;
    return false;
}

namespace {

/// The boxes of the sample kinds on paper: high enough for a text of three lines, and the rows apart
/// by a little more.
constexpr int32_t SampleBoxHeight = 130;
constexpr int32_t SampleRowStep = 140;

/// Any special item of any borehole is an SPT symbol with the N30-only flag as given.
bool anySPT(const TLegendProject* Project, bool N30Only) {
    if (!Project) return false;
    for (int32_t b = 0; b < Project->BoreholeCount(); ++b) {
        const TProfil* p = Project->Borehole(b);
        if (!p || !p->SpSymbols()) continue;
        for (int32_t i = 0; i < p->SpSymbols()->Count(); ++i)
            if (auto* spt = dynamic_cast<TSPTSymbol*>(p->SpSymbols()->Items(i));
                spt && spt->N30Only() == N30Only)
                return true;
    }
    return false;
}

/// The "other signs" of the legend: they run in two columns.
bool isOtherSign(const TObject* S) {
    return dynamic_cast<const TInklinSymbol*>(S) || dynamic_cast<const TCored*>(S) ||
           dynamic_cast<const TWetSymbol*>(S) || dynamic_cast<const TFracSymbol*>(S) ||
           dynamic_cast<const TSPTSymbol*>(S);
}

/// Scale of a sample read from a file.
int32_t sampleScale(const TObject* S) {
    return dynamic_cast<const TSPTSymbol*>(S) || dynamic_cast<const TSchlagzahldiagramm*>(S) ? 50 : 100;
}

} // namespace

TStratalist* LegendStratalist() {
    return StratFiles ? StratFiles->GetStratalist(QString()) : nullptr;
}

bool TLegendProject::HasSymbol(const QString& SymbolName) const {
    for (int32_t b = 0; b < BoreholeCount(); ++b)
        if (const TProfil* p = Borehole(b); p && p->HasSymbol(SymbolName)) return true;
    return false;
}

QStringList TLegendProject::UsedStrataNames() const {
    QStringList names;
    for (int32_t b = 0; b < BoreholeCount(); ++b)
        if (const TProfil* p = Borehole(b)) p->RefreshUsedStratList(&names);
    return names;
}

// --- the lists ---

void TLegendList::Add(const QString& Caption, std::unique_ptr<TObject> Object) {
    FItems.push_back(TItem{Caption, std::move(Object)});
}

std::unique_ptr<TObject> TLegendList::Take(int32_t Index) {
    const size_t i = static_cast<size_t>(Index);
    std::unique_ptr<TObject> o = std::move(FItems.at(i).Object);
    FItems.erase(FItems.begin() + Index);
    return o;
}

void TLegendList::MoveTo(int32_t Index, TLegendList& Dest) {
    TItem item = std::move(FItems.at(static_cast<size_t>(Index)));
    FItems.erase(FItems.begin() + Index);
    Dest.FItems.push_back(std::move(item));
}

// --- the legend ---

TLegend::TLegend(TLegendProject* AProject) : fProject(AProject) {
    if (InitInfo)
        if (const TViewPrint* vp = InitInfo->GetViewPrint(vmLegende)) {
            FPageSetup->SetMargin(vp->Margin10());
            FPageSetup->SetOrientation(vp->Orientation);
            FPageSetup->SetPaperSize(vp->PaperSize);
        }
    buildContent();
    fAutomatic = true;
    fShowSizeAndShare = true;
    fVertSymDist = 5;
    StratHeight = 0;
    GetStratigraphySettings();
}

TLegend::TLegend(TBlank b) : TDocument(b) {}

TLegend::~TLegend() {
    HidePropertiesDlg();
}

void TLegend::buildContent() {
    fBuilt = true;
    if (SymbolLibrary)
        for (int32_t i = 0; i < SymbolLibrary->Count(); ++i) {
            const TSymbol* s = SymbolLibrary->Symbol(i);
            if (!s || s->ID <= 0) continue;
            const bool soil = s->Kind == skLayer || s->Kind == skSoftrock || s->Kind == skHardrock;
            if (!soil && s->Kind != skUser1) continue;
            auto e = std::make_unique<TSoilListEntry>();
            e->fName = s->NameHBA;
            e->fiD = s->ID;
            e->fEntry = s->NameHBA + QStringLiteral(", ") + s->ShortNameHBA;
            if (s->HasNBA())
                e->fEntry += QStringLiteral(", ") + s->NameNBA + QStringLiteral(", ") + s->ShortNameNBA;
            e->fInProject = symbolUsed(s->ID);
            const QString caption = e->fName;
            (soil ? fSoilSrcList : fBDGSrcList).Add(caption, std::move(e));
        }
    AddSampleSymbols(&fSymSrcList);
}

void TLegend::AddSampleSymbols(TLegendList* List) {
    if (!List) return;
    auto twoDepths = [](std::unique_ptr<TSpecialSymbol> S) {
        S->SetSndDepth(1.8);
        return S;
    };
    List->Add(QStringLiteral("Grundwasser"), twoDepths(TWaterlevelSymbol::CreateWithValues(1, 100, 300, 0)));
    List->Add(QStringLiteral("Proben"), TSampleSymbol::CreateWithValues(1, 100, 300, 0));
    List->Add(QStringLiteral("Konsistenz"), twoDepths(TConsistenceSymbol::CreateWithValues(1, 100, 300, 0)));
    List->Add(QStringLiteral("Lagerungsdichte"), twoDepths(TDensitySymbol::CreateWithValues(1, 100, 300, 0)));
    List->Add(QStringLiteral("Einfallen"), TInklinSymbol::CreateWithValues(1.5, 100, 300, 0));
    List->Add(QStringLiteral("gekernte Strecke"), twoDepths(TCored::CreateWithValues(1, 100, 300, 0)));
    List->Add(QStringLiteral("Vernässungzone"), twoDepths(TWetSymbol::CreateWithValues(1, 100, 300, 0)));
    List->Add(QStringLiteral("Klüftig"), twoDepths(TFracSymbol::CreateWithValues(1, 100, 300, 0)));
    List->Add(QStringLiteral("SPT-Test"), TSPTSymbol::CreateWithValues(0.35, 50, 300, 0));
    List->Add(QStringLiteral("Verwitterungsstufen"), TWeatheringSymbol::CreateWithValues(1, 100, 300, 0));
    List->Add(QStringLiteral("Sondiergeräte"), std::make_unique<TRamTable>());
    List->Add(QStringLiteral("Bodengruppen"), std::make_unique<TSoilGroupTable>());
    List->Add(QStringLiteral("Bodenklasse"), std::make_unique<TSoilClassTable>());
    auto blows = TSchlagzahldiagramm::CreateWithValues(0, 50, 500, 0);
    blows->SetNumbers({15, 10, 25, 35, 40});
    blows->SetShowNumbers(true);
    blows->SetMaxPunches(50);
    blows->SetPunchesPerCM(10);
    blows->SetColorCoded(IsBlowDiagramColorCoded());
    List->Add(QStringLiteral("Rammdiagramm"), std::move(blows));
    List->Add(QStringLiteral("Art der Bohrung"), std::make_unique<TProfilTypes>());
}

TLegendList* TLegend::GetSrcList(int32_t ListType) {
    switch (ListType) {
    case 0:
        return &fSoilSrcList;
    case 1:
        return &fBDGSrcList;
    case 2:
        return &fSymSrcList;
    default:
        return nullptr;
    }
}

TLegendList* TLegend::GetDestList(int32_t ListType) {
    switch (ListType) {
    case 0:
        return &fSoilDstList;
    case 1:
        return &fBDGDstList;
    case 2:
        return &fSymDstList;
    default:
        return nullptr;
    }
}

void TLegend::SetAutomatic(bool Value) {
    fAutomatic = Value;
    if (Value) Rebuild();
}

bool TLegend::IsBlowDiagramColorCoded() const {
    if (!fProject) return false;
    for (int32_t b = 0; b < fProject->BoreholeCount(); ++b)
        if (const TProfil* p = fProject->Borehole(b))
            if (auto* d = dynamic_cast<TSchlagzahldiagramm*>(p->Schlagzahldiagramm()); d && d->ColorCoded())
                return true;
    return false;
}

bool TLegend::IsSPTN30Used() const {
    return anySPT(fProject, true);
}

bool TLegend::IsSPTStandardUsed() const {
    return anySPT(fProject, false);
}

void TLegend::MarkUsedSoils() {
    for (TLegendList* list : {&fSoilSrcList, &fSoilDstList})
        for (int32_t i = 0; i < list->Count(); ++i)
            if (auto* e = list->ObjectAs<TSoilListEntry>(i)) e->fInProject = symbolUsed(e->fiD);
}

void TLegend::MarkUsedBDG() {
    for (TLegendList* list : {&fBDGSrcList, &fBDGDstList})
        for (int32_t i = 0; i < list->Count(); ++i)
            if (auto* e = list->ObjectAs<TSoilListEntry>(i)) e->fInProject = symbolUsed(e->fiD);
}

void TLegend::MarkUsedSymbols() {
    const bool colorCoded = IsBlowDiagramColorCoded();
    for (TLegendList* list : {&fSymSrcList, &fSymDstList})
        for (int32_t i = 0; i < list->Count(); ++i)
            if (auto* s = list->ObjectAs<TSpecialSymbol>(i)) {
                s->SetInProject(hasSymbol(s->ClassName()));
                if (auto* d = dynamic_cast<TSchlagzahldiagramm*>(s)) d->SetColorCoded(colorCoded);
            }
    fSPTIsN30used = IsSPTN30Used();
    fSPTISStandardUsed = IsSPTStandardUsed();
}

bool LegendEntryInProject(const TObject* O) {
    if (auto* e = dynamic_cast<const TSoilListEntry*>(O)) return e->fInProject;
    if (auto* s = dynamic_cast<const TSpecialSymbol*>(O)) return s->InProject();
    return false;
}

namespace {

/// Every shown entry back to the end of the source list, walking the shown list from its end.
void moveAllBack(TLegendList& Src, TLegendList& Dst) {
    for (int32_t i = Dst.Count() - 1; i >= 0; --i)
        Dst.MoveTo(i, Src);
}

void rebuildPair(TLegendList& Src, TLegendList& Dst) {
    moveAllBack(Src, Dst);
    for (int32_t i = Src.Count() - 1; i >= 0; --i)
        if (LegendEntryInProject(Src.Object(i))) Src.MoveTo(i, Dst);
}

} // namespace

void TLegend::Rebuild() {
    MarkUsedSymbols();
    MarkUsedSoils();
    MarkUsedBDG();
    rebuildPair(fSoilSrcList, fSoilDstList);
    rebuildPair(fBDGSrcList, fBDGDstList);
    rebuildPair(fSymSrcList, fSymDstList);
}

void TLegend::Refresh() {
    if (fAutomatic) {
        Rebuild();
        return;
    }
    MarkUsedSymbols();
    MarkUsedSoils();
    MarkUsedBDG();
}

int32_t TLegend::ExecPropertiesDlg() {
    Refresh();
    if (!HasEditor(QStringLiteral("TLegendeDlg"))) return EditNothingDone;
    RunEditor(QStringLiteral("TLegendeDlg"), this);
    SetAutomatic(false);
    return EditChanged;
}

void TLegend::HidePropertiesDlg() {
    if (HasEditor(QStringLiteral("TLegendeDlg.Hide"))) RunEditor(QStringLiteral("TLegendeDlg.Hide"), this);
}

void TLegend::PutStratigraphySettings() {
    TStratalist* list = LegendStratalist();
    if (!list) return;
    list->Visible = Visible;
    list->ShowFullname = ShowFullname;
    list->ShowShortname = ShowShortname;
    list->OwnPage = StratOwnPage;
    list->Font().Assign(FFont);
    list->UnitHeight = UnitHeight;
    list->UnitWidth = UnitWidth;
    list->UsedOnly = UsedOnly;
    list->Title = Title;
}

void TLegend::GetStratigraphySettings() {
    // without the program's stratigraphy the defaults of a new one
    TStratalist defaults;
    const TStratalist* list = LegendStratalist();
    if (!list) list = &defaults;
    Visible = list->Visible;
    ShowFullname = list->ShowFullname;
    ShowShortname = list->ShowShortname;
    StratOwnPage = list->OwnPage;
    FFont.Assign(list->Font());
    UnitHeight = list->UnitHeight;
    UnitWidth = list->UnitWidth;
    UsedOnly = list->UsedOnly;
    Title = list->Title;
}

void TLegend::SaveStratigraphyDefaults() {
    PutStratigraphySettings();
    if (TStratalist* list = LegendStratalist()) list->SaveToReg(RegistryKey);
}

// --- page edges and pages ---

int32_t TLegend::GetTopEdge() {
    int64_t t = TDocument::GetTopEdge();
    if (OnGetBoxHeight && OnGetBoxAlign && OnGetBoxAlign() == 1) t += OnGetBoxHeight();
    return Clamp32(t + 100);
}

int32_t TLegend::GetBottomEdge() {
    int64_t b = TDocument::GetBottomEdge();
    if (OnGetBoxHeight && OnGetBoxAlign && OnGetBoxAlign() == 2) b -= OnGetBoxHeight();
    return Clamp32(b);
}

namespace {

/// The font of the legend's headings in the CAD drawing (the default font where the project has none).
TStreamFont legendHeadingFont(const TLegendProject* Project) {
    TStreamFont f;
    if (Project && Project->HeadingFont()) f.Assign(*Project->HeadingFont());
    return f;
}

/// The line a heading takes on paper and screen, where it is drawn in the element font (1/10 mm).
int32_t headingLineHeight(const TLegendProject* Project) {
    TStreamFont f;
    if (Project && Project->ElementFont()) f.Assign(*Project->ElementFont());
    return Round32(std::ceil(TextBoxLineHeight(f)));
}

} // namespace

TLegendMetrics TLegend::PaperMetrics() const {
    // a paper canvas whose logical unit is 1/10 mm; nothing it draws is kept
    struct TReference {
        QImage Image{1, 1, QImage::Format_ARGB32_Premultiplied};
        TPainterCanvas Canvas{&Image};
    };
    auto ref = std::make_shared<TReference>();
    TStreamFont font;
    if (fProject && fProject->HeadingFont()) font.Assign(*fProject->HeadingFont());
    font.GetFont(ref->Canvas.Font());
    TLegendMetrics m;
    m.HeadingHeight = ref->Canvas.TextHeight(QStringLiteral("Xy"));
    m.StrataHeight = [ref](const TStratalist& List, int32_t Index) {
        return List.Draw(TPoint{0, 0}, ref->Canvas, Index, Index + 1);
    };
    return m;
}

int32_t TLegend::GetPageCount() {
    return Layout(PaperMetrics()).PageCount;
}

TLegendLayout TLegend::Layout(const TLegendMetrics& Metrics) {
    TLegendLayout out;
    // The page's edges from a damaged file's paper size or margins are kept far past any sheet but
    // with room for the layout's steps that follow, so that they saturate instead of wrapping round.
    const int32_t top = ClampFar(GetTopEdge()), bottom = ClampFar(GetBottomEdge());
    const int32_t x0 = ClampFar(GetLeftEdge()) + 100; // left margin x 10 + 100
    // a legend text ends inside the frame (the page's right edge less a small gap)
    const int32_t rightLimit = ClampFar(GetRightEdge()) - 20;
    constexpr int32_t C = 800;              // column step
    const int32_t L = Metrics.HeadingHeight;
    // the gap between the samples and the heights stepped over come from the file: the steps are
    // formed in 64 bits and the position stays within the far bound, so the fixed steps that follow
    // it cannot wrap round
    const int64_t vd = int64_t{fVertSymDist} * 10;
    int32_t page = 0, x = x0, y = top;
    auto stepped = [&](int32_t From, int64_t D) { return ClampFar(From + D); };

    auto newPage = [&] {
        x = x0;
        y = top;
        ++page;
    };
    // a step down by D; Below: the height of what is placed there, which has to end above the foot too
    auto advance = [&](int64_t D, int64_t Below = 0) {
        if (bottom < y + D + Below)
            newPage(); // the new page starts at the top edge; D is not added
        else
            y = stepped(y, D);
    };
    auto add = [&](TLegendPieceKind Kind, const TRect& Box, int32_t Index = -1, int32_t Variant = 0,
                   const QString& Text = QString(), const TRect& TextBox = TRect{}) {
        out.Pieces.push_back(TLegendPiece{Kind, page, Box, Index, Variant, Text, TextBox});
    };
    // a heading is drawn in the element font: its line, up to the page's right edge
    const int32_t headLine = std::max(L, headingLineHeight(fProject));
    auto heading = [&](const QString& Text) {
        add(lpHeading, TRect{x, y, x, y + L}, -1, 0, Text,
            TRect{x, y, std::max(x, rightLimit), Clamp32(int64_t{y} + headLine)});
    };
    auto entries = [&](const TLegendList& List, TLegendPieceKind Kind) {
        for (int32_t i = 0; i < List.Count(); ++i) {
            if (x == x0 + C) {
                x = x0;
                advance(80, 65); // the row's box and the text beside it
            } else
                x = x0 + C;
            // the name beside the box up to the next column (or the page's edge), a row step high
            const int32_t right = x == x0 ? x0 + C - 20 : rightLimit;
            add(Kind, TRect{x, y, x + 100, y + 50}, i, 0, QString(),
                TRect{x + 150, y - 15, std::max(x + 150, right), y + 65});
        }
    };

    newPage();
    heading(QStringLiteral("Boden- und Felsarten"));
    advance(2 * int64_t{L});
    x = x0 + C;
    y -= 80;
    entries(fSoilDstList, lpSoil);

    if (!fBDGDstList.IsEmpty()) {
        advance(150);
        x = x0;
        heading(QStringLiteral("Signaturen der Umweltgeologie (nicht DIN-gemäß)"));
        advance(2 * int64_t{L});
        x = x0 + C;
        y -= 80;
        entries(fBDGDstList, lpEnvironment);
    }
    advance(150);
    x = x0;

    if (fShowSizeAndShare) {
        const int32_t h = TSizeAndShare().LegendHeight();
        add(lpSizeAndShare, TRect{x, y, x + 1500, y + h});
        advance(h);
    }

    if (Visible) {
        if (StratOwnPage && top < y) newPage();
        if (TStratalist* list = LegendStratalist()) {
            PutStratigraphySettings();
            MarkUsedStrata(*list, UsedOnly, fProject ? fProject->UsedStrataNames() : QStringList());
            bool anyUsed = false;
            for (int32_t i = 0; i < list->StrataCount(); ++i)
                anyUsed = anyUsed || list->Strata(i)->Used();
            if (anyUsed) {
                SetStrataDrawStyles(*list);
                std::vector<int64_t> heights;
                for (int32_t i = 0; i < list->StrataCount(); ++i)
                    heights.push_back(Metrics.StrataHeight ? std::max(0, Metrics.StrataHeight(*list, i)) : 0);
                // the heading stays with the table's first unit
                if (top < y && !heights.empty() && bottom < int64_t{y} + 2 * int64_t{L} + heights.front())
                    newPage();
                heading(Title);
                advance(2 * int64_t{L});
                x = x0;
                // the units one below the other; the table continues on the next page with the first
                // unit that would reach past the page's foot
                int64_t total = 0, height = 0, skip = -1;
                int32_t from = 0;
                auto piece = [&](int32_t To) {
                    if (To > from) {
                        add(lpStratigraphy,
                            TRect{x, y, Clamp32(int64_t{x} + UnitWidth), ClampFar(int64_t{y} + height)}, from,
                            To);
                        out.Pieces.back().Skip = Clamp32(skip);
                    }
                };
                for (int32_t i = 0; i < int32_t(heights.size()); ++i) {
                    if (i > from && bottom < int64_t{y} + height + heights[size_t(i)]) {
                        piece(i);
                        newPage();
                        from = i;
                        height = 0;
                        skip = -1;
                    }
                    // a unit taller than the room its page has left continues on the next pages, cut
                    // where one of its rows ends (within a row only when a single row is taller)
                    int64_t rest = heights[size_t(i)];
                    if (i == from && bottom < int64_t{y} + rest && bottom > y) {
                        const std::vector<int32_t> rows = list->Strata(i)->RowBounds(list->UnitHeight);
                        int64_t done = 0;
                        while (bottom < int64_t{y} + (heights[size_t(i)] - done)) {
                            const int64_t room = int64_t{bottom} - y;
                            if (room <= 0) break; // a page with no room (a damaged file's margins)
                            int64_t cut = done + room;
                            for (int32_t b : rows)
                                if (b > done && b <= done + room) cut = b;
                            // a cut too close to the top of the band would leave the page nearly empty
                            if (cut - done < room / 2) cut = done + room;
                            height = cut - done;
                            skip = done;
                            piece(i + 1);
                            newPage();
                            height = 0;
                            done = cut;
                        }
                        skip = done;
                        rest = heights[size_t(i)] - done;
                    }
                    height += rest;
                    total += heights[size_t(i)];
                }
                piece(int32_t(heights.size()));
                StratHeight = Clamp32(total);
                y = stepped(y, height);
                if (StratOwnPage)
                    newPage();
                else
                    advance(80);
            }
        }
    }

    if (fOwnPage && top < y)
        newPage();
    else
        x = x0;

    bool prevOther = false;
    int32_t x2 = x, prevBlockX = x;
    // the foot of the other signs' heading and its page: their glyphs and texts stay below it
    int64_t otherHeadingFoot = INT64_MIN;
    int32_t otherHeadingPage = 0;
    for (int32_t i = 0; i < fSymDstList.Count(); ++i) {
        auto* s = fSymDstList.ObjectAs<TSpecialSymbol>(i);
        if (!s) continue;
        // the sample texts run over up to three lines: their two rows take more than the sample's
        // own legend height
        const int32_t lh =
            dynamic_cast<TSampleSymbol*>(s) ? std::max(s->LegendHeight(), SampleRowStep + SampleBoxHeight)
                                            : s->LegendHeight();
        const bool other = isOtherSign(s);
        // an other sign continuing a two-column run beside its neighbour stays on its page
        if (bottom < int64_t{y} + lh && !(other && prevOther && x2 != prevBlockX)) newPage();
        int32_t bx = x, by = y;
        const int32_t blockX = bx;

        if (dynamic_cast<TWaterlevelSymbol*>(s)) {
            heading(QStringLiteral("Grundwasser"));
            for (int32_t k = 0; k <= 4; ++k) {
                add(lpSample, TRect{bx, by, bx + 800, by + 130}, i, k);
                if (bx == x)
                    bx += 800;
                else {
                    by += 140;
                    bx = x;
                }
            }
        } else if (dynamic_cast<TSampleSymbol*>(s)) {
            heading(QStringLiteral("Proben"));
            for (int32_t k : {0, 1, 3, 2}) {
                add(lpSample, TRect{bx, by, std::min(bx + 750, rightLimit), by + SampleBoxHeight}, i, k);
                if (bx == x)
                    bx += 880;
                else {
                    by += SampleRowStep;
                    bx = x;
                }
            }
        } else if (dynamic_cast<TWeatheringSymbol*>(s)) {
            heading(QStringLiteral("Verwitterungsstufen nach DIN EN ISO 14689-1"));
            by -= L;
            const int32_t grades[] = {0, 1, 3, 4}, offsets[] = {0, 375, 750, 1125};
            for (int k = 0; k < 4; ++k)
                add(lpSample, TRect{bx + offsets[k], by, bx + offsets[k] + 300, by + 80}, i, grades[k]);
        } else if (dynamic_cast<TConsistenceSymbol*>(s) || dynamic_cast<TDensitySymbol*>(s)) {
            const bool consistency = dynamic_cast<TConsistenceSymbol*>(s) != nullptr;
            heading(consistency ? QStringLiteral("Konsistenz") : QStringLiteral("Lagerungsdichte"));
            by -= L;
            for (int32_t k = 0; k <= (consistency ? 4 : 3); ++k)
                add(lpSample, TRect{bx + 300 * k, by, bx + 1500, by + 80}, i, k);
        } else if (dynamic_cast<TRamTable*>(s) || dynamic_cast<TSoilGroupTable*>(s)) {
            add(lpSample, TRect{x, y, x + 1500, y + 400}, i);
        } else if (dynamic_cast<TSchlagzahldiagramm*>(s)) {
            heading(QStringLiteral("Rammdiagramm"));
            add(lpSample, TRect{x, y, x + 800, y + 300}, i);
        } else if (dynamic_cast<TProfilTypes*>(s)) {
            heading(QStringLiteral("Art der Bohrung"));
            add(lpSample, TRect{x, y + 5, x + 800, y + 400}, i);
        } else if (other) {
            if (!prevOther) {
                x2 = bx;
                heading(QStringLiteral("Sonstige Zeichen"));
                otherHeadingFoot = int64_t{y} + headLine;
                otherHeadingPage = page;
                by -= L;
                y -= L;
            } else if (x2 == bx) {
                y = stepped(y, -vd);
                by = stepped(by, -vd);
            } else {
                y = stepped(y, -(lh + vd));
                by = stepped(by, -(lh + vd));
            }
            // a sign drawn high above its depth (the SPT's bars) goes down until it clears the heading
            if (const int64_t under = otherHeadingFoot - (int64_t{by} + s->GetDrawRect().Top);
                page == otherHeadingPage && under > 0) {
                by = stepped(by, under);
                y = stepped(y, under);
            }
            auto place = [&](int32_t Variant) {
                add(lpSample, TRect{x2, by, x2 + 800, by + 100}, i, Variant);
            };
            if (dynamic_cast<TSPTSymbol*>(s)) {
                if (fSPTIsN30used && !fSPTISStandardUsed)
                    place(1);
                else if (fSPTISStandardUsed && !fSPTIsN30used)
                    place(0);
                else {
                    // both forms (or neither): N30 only, then the standard form at the next place
                    place(1);
                    if (x2 == bx)
                        x2 += 800;
                    else {
                        x2 = bx;
                        advance(lh + vd);
                        by = y;
                    }
                    place(0);
                }
            } else
                place(static_cast<int32_t>(s->GetSubTypeID()));
            x2 = x2 == bx ? bx + 800 : bx;
        }
        // a sample of any other class is not drawn
        prevOther = other;
        prevBlockX = blockX;
        advance(lh + vd);
    }

    // the count of pages is the last page that holds something: a page break after the last piece
    // opens no page of its own
    out.PageCount = 1;
    for (const TLegendPiece& p : out.Pieces)
        out.PageCount = std::max(out.PageCount, p.Page);
    return out;
}

TLegendLayout TLegend::LayoutDWG(int32_t TextHeight) const {
    TLegendLayout out;
    constexpr int32_t X1 = 100, X2 = 1250; // the two columns
    // positions run on in 64 bits (the text height and the distance come from the file) and are
    // saturated in the boxes
    const int64_t T = TextHeight;
    const int64_t vd = int64_t{fVertSymDist} * 10;
    int64_t x = X1, y = 0;
    auto box = [](int64_t L, int64_t Top, int64_t R, int64_t B) {
        return TRect{Clamp32(L), Clamp32(Top), Clamp32(R), Clamp32(B)};
    };

    auto add = [&](TLegendPieceKind Kind, const TRect& Box, int32_t Index = -1, int32_t Variant = 0,
                   const QString& Text = QString(), const TRect& TextBox = TRect{}) {
        out.Pieces.push_back(TLegendPiece{Kind, 1, Box, Index, Variant, Text, TextBox});
    };
    // the drawing's right edge: the right column as wide as the left one
    constexpr int32_t XR = X2 + (X2 - X1);
    const TStreamFont headingFont = legendHeadingFont(fProject);
    const int64_t headLine = Round32(std::ceil(TextBoxLineHeight(headingFont)));
    auto heading = [&](int64_t Top, const QString& Text) {
        add(lpHeading, box(X1, Top, X1, Top), -1, 0, Text, box(X1, Top, XR, Top + headLine));
    };
    auto entries = [&](const TLegendList& List, TLegendPieceKind Kind) {
        for (int32_t i = 0; i < List.Count(); ++i) {
            if (i % 2 == 0) {
                x = X1;
                y += 80;
            } else
                x = X2;
            add(Kind, box(x, y, x + 100, y + 50), i, 0, QString(),
                box(x + 150, y - 15, x == X1 ? X2 - 20 : XR, y + 65));
        }
    };

    heading(100, QStringLiteral("Boden- und Felsarten"));
    y = 2 * T + 100;
    entries(fSoilDstList, lpSoil);
    if (!fBDGDstList.IsEmpty()) {
        heading(y + 150, QStringLiteral("Signaturen der Umweltgeologie (nicht DIN-gemäß)"));
        y += 2 * T + 150;
        entries(fBDGDstList, lpEnvironment);
    }

    // two columns of boxes 900 wide: the next place is the right column, or the left one a row lower
    auto nextPlace = [&](int64_t RowStep) {
        if (x == X1)
            x = X2;
        else {
            x = X1;
            y += RowStep;
        }
    };
    bool prevOther = false;
    for (int32_t i = 0; i < fSymDstList.Count(); ++i) {
        const auto* s = fSymDstList.ObjectAs<TSpecialSymbol>(i);
        if (!s) continue;
        if (dynamic_cast<const TWaterlevelSymbol*>(s)) {
            heading(y + 150, QStringLiteral("Grundwasser"));
            x = X1;
            y += 290;
            for (int32_t k = 0; k <= 4; ++k) {
                add(lpSample, box(x, y, x + 900, y + 130), i, k);
                nextPlace(140);
            }
            prevOther = false;
        } else if (dynamic_cast<const TSampleSymbol*>(s)) {
            heading(y + 150, QStringLiteral("Proben"));
            x = X1;
            y += 290;
            const int32_t kinds[] = {0, 1, 3, 2};
            for (int n = 0; n < 4; ++n) {
                add(lpSample, box(x, y, x + 900, y + 130), i, kinds[n]);
                nextPlace(n < 3 ? 140 : 0); // no row step after the last one
            }
            prevOther = false;
        } else if (dynamic_cast<const TWeatheringSymbol*>(s)) {
            heading(y + 150, QStringLiteral("Verwitterungsstufen nach DIN EN ISO 14689-1"));
            const int32_t grades[] = {0, 1, 3, 4};
            for (int n = 0; n < 4; ++n)
                add(lpSample, box(X1 + 400 * n, y + 290, X1 + 400 * n + 300, y + 370), i, grades[n]);
            y += 290;
            prevOther = false;
        } else if (dynamic_cast<const TConsistenceSymbol*>(s) || dynamic_cast<const TDensitySymbol*>(s)) {
            const bool consistency = dynamic_cast<const TConsistenceSymbol*>(s) != nullptr;
            heading(y + 150, consistency ? QStringLiteral("Konsistenz") : QStringLiteral("Lagerungsdichte"));
            for (int32_t k = 0; k <= (consistency ? 4 : 3); ++k)
                add(lpSample, box(X1 + 300 * k, y + 290, X1 + 300 * k + 250, y + 370), i, k);
            y += 290;
            prevOther = false;
        } else if (dynamic_cast<const TLegendTable*>(s)) {
            // the probe-type, soil-group and soil-class tables and the borehole types are not exported
        } else if (dynamic_cast<const TSchlagzahldiagramm*>(s)) {
            heading(y + 150, QStringLiteral("Rammdiagramm"));
            add(lpSample, box(X1, y + 150, 900, y + 450), i);
            x = X1;
            y += 360;
            prevOther = false;
        } else if (isOtherSign(s)) {
            if (prevOther)
                nextPlace(150);
            else {
                heading(y + 150, QStringLiteral("Sonstige Zeichen"));
                x = X1;
                y += 240;
            }
            auto place = [&](int32_t Variant) { add(lpSample, box(x, y, x + 900, y + 100), i, Variant); };
            if (dynamic_cast<const TSPTSymbol*>(s)) {
                if (fSPTIsN30used && !fSPTISStandardUsed)
                    place(1);
                else if (fSPTISStandardUsed && !fSPTIsN30used)
                    place(0);
                else {
                    place(1);
                    nextPlace(s->LegendHeight() + vd);
                    place(0);
                }
            } else
                place(s->SubTypeID());
            prevOther = true;
        }
    }
    return out;
}

// --- storage ---

void TLegend::Store(TStream& S) {
    TDocument::Store(S);
    S.WriteBool(fAutomatic);
    S.WriteBool(fOwnPage);
    S.WriteBool(fShowSizeAndShare);
    S.WriteInt32(fVertSymDist);
    for (TLegendList* list : {&fSoilDstList, &fBDGDstList}) {
        S.WriteInt32(list->Count());
        for (int32_t i = 0; i < list->Count(); ++i) {
            auto* e = list->ObjectAs<TSoilListEntry>(i);
            S.WriteInt32(e ? e->fiD : 0);
        }
    }
    // the shown samples as object-list data
    S.WriteBool(true);
    S.WriteInt32(fSymDstList.Count());
    for (int32_t i = 0; i < fSymDstList.Count(); ++i)
        WriteObjectToStream(fSymDstList.Object(i), S);
    WriteStr(S, Title);
    S.WriteBool(ShowFullname);
    S.WriteBool(ShowShortname);
    S.WriteBool(UsedOnly);
    S.WriteBool(Visible);
    S.WriteBool(StratOwnPage);
    S.WriteInt32(UnitHeight);
    S.WriteInt32(UnitWidth);
    FFont.Store(S);
    WriteStr(S, FAnlage);
}

void TLegend::readIDs(TStream& S, TLegendList& Src, TLegendList& Dst) {
    const int32_t count = ReadCheckedWhole(S, ranges::ListCount);
    S.CheckCount(count, 4);
    for (int32_t n = 0; n < count; ++n) {
        const int32_t id = ReadHeldWhole(S, ranges::SoilSymbol);
        if (!SymbolLibrary) {
            // read without any library (the file tools): the ID is kept as it is, so nothing is lost
            auto e = std::make_unique<TSoilListEntry>();
            e->fiD = id;
            e->fName = QString::number(id);
            const QString caption = e->fName;
            Dst.Add(caption, std::move(e));
            continue;
        }
        for (int32_t i = 0; i < Src.Count(); ++i)
            if (auto* e = Src.ObjectAs<TSoilListEntry>(i); e && e->fiD == id) {
                Src.MoveTo(i, Dst);
                break;
            }
        // an ID the symbol library lacks is skipped
    }
}

void TLegend::Load(TStream& S) {
    if (!fBuilt) buildContent();
    // what is shown comes from the record alone
    moveAllBack(fSoilSrcList, fSoilDstList);
    moveAllBack(fBDGSrcList, fBDGDstList);
    moveAllBack(fSymSrcList, fSymDstList);

    TDocument::Load(S);
    fAutomatic = S.ReadBool();
    fOwnPage = S.ReadBool();
    fShowSizeAndShare = S.ReadBool();
    fVertSymDist = ReadHeldWhole(S, ranges::SheetDistanceMM); // kept in mm
    readIDs(S, fSoilSrcList, fSoilDstList);
    readIDs(S, fBDGSrcList, fBDGDstList);

    S.ReadBool(); // the list's owns flag: the legend always owns its samples
    const int32_t count = ReadCheckedWhole(S, ranges::ListCount);
    S.CheckCount(count, 2); // every record takes at least its length byte and one name character
    for (int32_t n = 0; n < count; ++n) {
        std::unique_ptr<TObject> sample = ReadObjectFromStream(S);
        if (auto* d = dynamic_cast<TDrawItem*>(sample.get())) d->SetScale(sampleScale(d));
        // the loaded sample takes the place of the source sample of its class; without one it is dropped
        for (int32_t i = 0; i < fSymSrcList.Count(); ++i)
            if (fSymSrcList.Object(i) && fSymSrcList.Object(i)->ClassName() == sample->ClassName()) {
                const QString caption = fSymSrcList.Caption(i);
                fSymSrcList.Take(i);
                fSymDstList.Add(caption, std::move(sample));
                break;
            }
    }

    ReadStr(S, true, Title);
    ShowFullname = S.ReadBool();
    ShowShortname = S.ReadBool();
    UsedOnly = S.ReadBool();
    Visible = S.ReadBool();
    StratOwnPage = S.ReadBool();
    UnitHeight = ReadHeldWhole(S, ranges::Extent);
    UnitWidth = ReadHeldWhole(S, ranges::Extent);
    FFont.Load(S);
    if (FileAtLeast71) ReadStr(S, true, FAnlage);
}

void TLegend::DumpFields(TObjectDumper& D) const {
    TDocument::DumpFields(D);
    D.Field(QStringLiteral("Automatic"), fAutomatic);
    D.Field(QStringLiteral("OwnPage"), fOwnPage);
    D.Field(QStringLiteral("ShowSizeAndShare"), fShowSizeAndShare);
    D.Field(QStringLiteral("VertSymDist"), fVertSymDist);
    D.Field(QStringLiteral("Anlage"), FAnlage);
    auto ids = [](const TLegendList& List) {
        QStringList parts;
        for (int32_t i = 0; i < List.Count(); ++i)
            if (auto* e = List.ObjectAs<TSoilListEntry>(i)) parts << QString::number(e->fiD);
        return parts.join(QStringLiteral(", "));
    };
    D.Field(QStringLiteral("Soils"), ids(fSoilDstList));
    D.Field(QStringLiteral("Environment"), ids(fBDGDstList));
    D.BeginGroup(QStringLiteral("Samples (%1)").arg(fSymDstList.Count()));
    for (int32_t i = 0; i < fSymDstList.Count(); ++i)
        D.Object(fSymDstList.Caption(i), fSymDstList.Object(i));
    D.EndGroup();
    D.BeginGroup(QStringLiteral("Stratigraphy"));
    D.Field(QStringLiteral("Title"), Title);
    D.Field(QStringLiteral("Visible"), Visible);
    D.Field(QStringLiteral("OwnPage"), StratOwnPage);
    D.Field(QStringLiteral("UsedOnly"), UsedOnly);
    D.Field(QStringLiteral("ShowFullname"), ShowFullname);
    D.Field(QStringLiteral("ShowShortname"), ShowShortname);
    D.Field(QStringLiteral("Unit"), QStringLiteral("%1 x %2").arg(UnitWidth).arg(UnitHeight));
    D.Field(QStringLiteral("Font"), QStringLiteral("%1, %2").arg(FFont.FontName()).arg(FFont.FontHeight()));
    D.EndGroup();
}

} // namespace kv
