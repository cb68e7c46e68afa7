// Editing a borehole: what it answers about the symbols it uses; layers and items beside the log
// added, pasted, deleted with one step of undo and restored; marking and the current item; embedded
// objects; the heat-extraction diagram. In the well view most of it is the sketch's.

#include "core/borehole/borehole.h"
#include "core/borehole/well_element.h"
#include "core/borehole/well_sketch.h"
#include "core/chart/axis.h"
#include "core/column/layer.h"
#include "core/foundation/page_setup.h"
#include "core/logsymbols/consistency_symbol.h"
#include "core/logsymbols/cored_symbol.h"
#include "core/logsymbols/density_symbol.h"
#include "core/logsymbols/diagram_symbol.h"
#include "core/logsymbols/dip_symbol.h"
#include "core/logsymbols/fractured_zone_symbol.h"
#include "core/logsymbols/free_text.h"
#include "core/logsymbols/ole_item.h"
#include "core/logsymbols/sample_symbol.h"
#include "core/logsymbols/spt_symbol.h"
#include "core/logsymbols/water_level_symbol.h"
#include "core/logsymbols/weathering_symbol.h"
#include "core/logsymbols/wet_zone_symbol.h"
#include "core/project/object_overview.h"
#include "core/project/placed_items.h"
#include "core/project/polylines.h"
#include "core/settings/settings_variables.h"
#include "platform/rtl/arith.h"
#include "platform/ui/message_service.h"

#include <algorithm>
#include <functional>
#include <cmath>
#include <limits>
#include <memory>

namespace kv {

bool TProfil::SymbolUsed(int32_t ID) {
    for (int32_t i = 0; i < NumLayers(); ++i) {
        const TLayer* l = Layer(i);
        if (l && (l->HBA1() == ID || l->HBA2() == ID || l->NBA1() == ID || l->NBA2() == ID)) return true;
    }
    return false;
}

bool TProfil::HasSymbol(const QString& SymbolName) const {
    if (SymbolName == QLatin1String("TSchlagzahldiagramm")) return FShowSchlagzahl;
    if (SymbolName == QLatin1String("TSoilClassTable")) {
        if (FClassWidth <= 0) return false;
        for (int32_t i = 0; i < NumLayers(); ++i)
            if (Layer(i) && !Layer(i)->SoilClass().isEmpty()) return true;
        return false;
    }
    if (SymbolName == QLatin1String("TSoilGroupTable")) {
        if (FGroupWidth < 1) return false;
        for (int32_t i = 0; i < NumLayers(); ++i)
            if (Layer(i) && !Layer(i)->SoilGroup().isEmpty()) return true;
        return false;
    }
    if (FSpSymbols)
        for (int32_t i = 0; i < FSpSymbols->Count(); ++i)
            if (FSpSymbols->Items(i) && FSpSymbols->Items(i)->ClassName() == SymbolName) return true;
    return false;
}

int32_t TProfil::InsertLayer(const QString& AName, double ADepth, double ATopDepth) {
    auto layer = std::make_unique<TLayer>(Scale(), ATopDepth, ADepth);
    TLayer* l = layer.get();
    SetupLayer(*l, layerColumnSetup());
    l->SetName(AName);
    l->SetMarked(true);
    SetActivItem(l);
    SetCurrent(l);
    return FLayers->Add(layer.release());
}

namespace {

/// Appends the layer AddLayer appends: "Schicht " and the number of layers before it, 1 m below the
/// last layer's bottom (0 to 1 m on an empty borehole).
TLayer* appendLayer(TProfil& B) {
    const int32_t n = B.NumLayers();
    const QString name = QStringLiteral("Schicht ") + QString::number(n);
    const double top = n == 0 ? 0.0 : B.Layer(n - 1)->GetDepth();
    return B.Layer(B.InsertLayer(name, top + 1.0, top));
}

} // namespace

void TProfil::AddLayer() {
    MarkAll(false);
    SetMarked(false);
    appendLayer(*this);
    if (OnUpdateUI) OnUpdateUI(nullptr);
}

void TProfil::AppendLayers(int32_t Count, const std::function<bool(int32_t Row, TLayer& Layer)>& Fill) {
    // the marks are cleared once, not once a layer: only the layer appended last keeps its mark
    MarkAll(false);
    SetMarked(false);
    TLayer* previous = nullptr;
    for (int32_t row = 0; row < Count; ++row) {
        TLayer* layer = appendLayer(*this);
        if (!layer) break;
        if (previous) previous->SetMarked(false);
        previous = layer;
        if (Fill && !Fill(row, *layer)) break;
    }
    if (OnUpdateUI) OnUpdateUI(nullptr);
}

void TProfil::ToGrid(QList<QStringList>* Grid) const {
    if (!Grid) return;
    Grid->clear();
    Grid->append(QStringList());
    for (int32_t i = 0; i < NumLayers(); ++i) {
        QStringList row;
        if (const TLayer* l = Layer(i)) l->ToStrings(&row);
        Grid->append(row);
    }
}

namespace {

/// The printable area of the log's sheet in page units: the paper in its orientation less the margins.
TRect sheetArea(const TProfil& P) {
    const TPageSetup* ps = P.PageSetup();
    if (!ps) return {};
    const TRect s = ps->Sheet();
    return TRect{Clamp32(int64_t{s.Left} + int64_t{ps->MarginLeft()} * 10),
                 Clamp32(int64_t{s.Top} + int64_t{ps->MarginTop()} * 10),
                 Clamp32(int64_t{s.Right} - int64_t{ps->MarginRight()} * 10),
                 Clamp32(int64_t{s.Bottom} - int64_t{ps->MarginBottom()} * 10)};
}

/// How far a box from Low to High must move to lie between Min and Max (towards Min when it is
/// larger than the room).
int64_t moveInside(int64_t Low, int64_t High, int64_t Min, int64_t Max) {
    if (High > Max) return std::max(Max - High, Min - Low);
    if (Low < Min) return Min - Low;
    return 0;
}

/// An embedded object placed in the log stays on its sheet: one larger than the printable area is
/// made smaller, its proportions kept, and it is moved inside.
void keepOnSheet(const TProfil& P, TOLEItem& Item) {
    const TRect area = sheetArea(P);
    if (area.Right <= area.Left || area.Bottom <= area.Top) return;
    const TRect r = Item.DrawRect();
    const double w = std::max(1, r.Width()), h = std::max(1, r.Height());
    const double f = std::min({1.0, double(area.Width()) / w, double(area.Height()) / h});
    if (f < 1) Item.SetSize(std::max(1, int32_t(std::floor(w * f))), std::max(1, int32_t(std::floor(h * f))));
    const TRect sized = Item.DrawRect();
    const int64_t x = int64_t{P.Position().X} + sized.Left, y = int64_t{P.DepthOrigin()} + sized.Top;
    const int64_t dx = moveInside(x, x + sized.Width(), area.Left, area.Right);
    const int64_t dy = moveInside(y, y + sized.Height(), area.Top, area.Bottom);
    Item.SetPosition(TPoint{Clamp32(Item.Position().X + dx), Clamp32(Item.Position().Y + dy)});
}

/// Room between two things beside the log (1/10 mm).
constexpr int32_t BesideGap = 50;

/// Where a new diagram goes beside the log: right of the log and of what stands there already (the
/// blow-count diagram on the right, the other diagrams), so that it covers none of them.
/// BlowCountRight: the right edge of the blow-count diagram from the log's left when it stands right of
/// the log, else 0.
int32_t freeRightOfLog(const TProfil& P, const TMySortList* Items, int64_t BlowCountRight) {
    int64_t x = P.ColumnsRight();
    if (BlowCountRight > 0) x = std::max<int64_t>(x, BlowCountRight + BesideGap);
    if (Items)
        for (TObject* o : *Items)
            if (auto* c = dynamic_cast<TKVChart*>(o); c && c->Chart())
                x = std::max<int64_t>(x, int64_t{c->XOffSet()} + c->XUserOffSet() + c->Chart()->ChartWidth() + BesideGap);
    return Clamp32(x);
}

/// The narrowest a new diagram is made to stay on the sheet beside the log: room for its labels.
constexpr int32_t MinDiagramWidth = 300;

/// A new diagram beside the log stays on its sheet: narrower when the room right of the log is less
/// than its width (down to MinDiagramWidth), and moved left when even that does not fit, over the
/// log's right-hand columns but not over its layer descriptions (narrower still when the sheet leaves
/// no more room than that).
void keepOnSheet(const TProfil& P, TKVChart& Chart) {
    const TRect area = sheetArea(P);
    TTVChart* c = Chart.Chart();
    if (!c || area.Right <= area.Left) return;
    const int64_t left = int64_t{P.Position().X} + Chart.XOffSet() + Chart.XUserOffSet();
    // the descriptions, and the stratigraphy column set right of them
    const int64_t descriptionsEnd =
        int64_t{P.Position().X} +
        std::max<int64_t>(int64_t{P.SignWidthLeft()} + P.TAbstractProfil::GetWidth(), P.StratColumnRight());
    const int64_t room = int64_t{area.Right} - left;
    if (c->ChartWidth() > room) c->SetChartWidth(Clamp32(std::max<int64_t>(room, MinDiagramWidth)));
    int64_t dx = moveInside(left, left + c->ChartWidth(), area.Left, area.Right);
    if (left + dx < descriptionsEnd && descriptionsEnd < area.Right) {
        dx = descriptionsEnd - left;
        c->SetChartWidth(Clamp32(std::max<int64_t>(1, area.Right - descriptionsEnd)));
    }
    if (dx != 0) Chart.SetXUserOffSet(Clamp32(int64_t{Chart.XUserOffSet()} + dx));
}

/// Files an embedded object the user accepted: in the log view among the special items, selected as a
/// click selects (current, marked and active, everything else unmarked), in the well view in the
/// sketch. False in the other views (the caller frees it).
bool fileOleItem(TProfil& P, TViewMode View, TMySortList* Items, TAbstractProfil* Well, TOLEItem* Item) {
    if (View == vmProfil && Items) {
        keepOnSheet(P, *Item);
        Items->Add(Item);
        P.SetCurrent(Item);
        P.MarkCurrentItem();
        return true;
    }
    if (View == vmAusbau) {
        if (auto* sketch = dynamic_cast<TAusbau*>(Well)) {
            sketch->InsertSpecialItem(Item);
            return true;
        }
    }
    return false;
}

} // namespace

int32_t TProfil::AddOleItem() {
    if (FViewMode != vmProfil && FViewMode != vmAusbau) return 2;
    auto item = std::make_unique<TOLEItem>();
    const int32_t result = item->InsertNew();
    if (result != 1) return result;
    if (!fileOleItem(*this, FViewMode, FSpSymbols.get(), FAusbau.get(), item.get())) return 2;
    TOLEItem* filed = item.release();
    filed->Activate();
    return 1;
}

int32_t TProfil::PasteOleItem(bool DoDialog) {
    if (FViewMode != vmProfil && FViewMode != vmAusbau) return 2;
    std::vector<std::unique_ptr<TOLEItem>> items = PasteOleItems(DoDialog);
    if (items.empty()) return 2;
    for (std::unique_ptr<TOLEItem>& item : items) {
        if (!fileOleItem(*this, FViewMode, FSpSymbols.get(), FAusbau.get(), item.get())) return 2;
        item.release();
    }
    return 1;
}

void TProfil::RefreshOLEItems() {
    if (!FSpSymbols) return;
    for (TObject* o : *FSpSymbols)
        if (auto* ole = dynamic_cast<TOLEItem*>(o)) ole->RefreshItem();
}

bool TProfil::BestFit() {
    if (FViewMode == vmAusbau && FAusbau) return FAusbau->BestFit();
    return false;
}

// --- items beside the log ---

namespace {

int32_t clamp32(int64_t V) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(V, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

TAusbau* sketchOf(TAbstractProfil* Well) {
    return dynamic_cast<TAusbau*>(Well);
}

/// Two depths an item takes from the marked layer: its bottom and its top.
struct TItemDepths {
    bool Layer = false;
    double Bottom = 0;
    double Top = 0;
    /// The depth of a one-depth item: the layer's bottom, else Fallback.
    double at(double Fallback) const { return Layer ? Bottom : Fallback; }
    /// The first depth of a two-depth item: the layer's top, else Fallback.
    double top(double Fallback) const { return Layer ? Top : Fallback; }
    /// The second depth of a two-depth item: the layer's bottom, else 2 m.
    double bottom() const { return Layer ? Bottom : 2.0; }
};

/// A two-depth item from its class's CreateWithValues.
template <class T>
std::unique_ptr<TDrawItem> spanItem(const TItemDepths& D, int32_t Scale, int32_t Width, int32_t XOffSet) {
    auto item = T::CreateWithValues(D.top(1.0), Scale, Width, XOffSet);
    item->SetSndDepth(D.bottom());
    return item;
}

/// The value of a layer in the heat-extraction diagram (a value not set counts 0).
double heatValue(const TLayer& L) {
    double v = 0;
    switch (HeatChartFieldIndex()) {
    case 0:
        v = L.UserInt1();
        break;
    case 1:
        v = L.UserInt2();
        break;
    default:
        v = L.UserDouble1();
        break;
    }
    return std::isfinite(v) ? v : 0.0;
}

const QString HeatTotalPrefix = QStringLiteral("Gesamtleistung: ");

/// An item that an earlier heat-extraction diagram made: the diagram or its total.
bool isHeatItem(const TObject* Item) {
    if (auto* c = dynamic_cast<const TKVChart*>(Item))
        return c->Chart() && c->Chart()->TopAxis() && c->Chart()->TopAxis()->Caption() == HeatChartText;
    if (auto* t = dynamic_cast<const TFreeText*>(Item)) return t->GetText().startsWith(HeatTotalPrefix);
    return false;
}

} // namespace

TDrawItem* TProfil::AddSymbol(int32_t AType) {
    TItemDepths d;
    if (auto* layer = dynamic_cast<TLayer*>(MarkedItem()); layer && isLayer(layer)) {
        d.Layer = true;
        d.Bottom = layer->Depth();
        d.Top = layer->SndDepth();
    }
    const int32_t w = GetWidth();
    const int32_t right = clamp32(int64_t(FSignWidthLeft) + FTextWidthLeft + FProfilWidth + 5);
    std::unique_ptr<TDrawItem> item;
    switch (AType) {
    case ssWaterlevel: {
        auto wl = TWaterlevelSymbol::CreateWithValues(d.at(1.0), FScale, w, 0);
        wl->SetDateText(FDateText);
        item = std::move(wl);
        break;
    }
    case ssSample: {
        auto sample = TSampleSymbol::CreateWithValues(d.at(2.0), FScale, w, 0);
        sample->SetSndDepth(-100);
        item = std::move(sample);
        break;
    }
    case ssInklination:
        item = TInklinSymbol::CreateWithValues(d.at(1.0), FScale, w, 0);
        break;
    case ssCored:
        item = spanItem<TCored>(d, FScale, w, clamp32(int64_t(FSignWidthLeft) + FTextWidthLeft - 5));
        break;
    case ssConsistence:
        item = spanItem<TConsistenceSymbol>(d, FScale, w, right);
        break;
    case ssFreeText: {
        auto text = std::make_unique<TFreeText>();
        BindFreeTextFont(text.get(), [this] { return fProfilFont; });
        item = std::move(text);
        break;
    }
    case ssSPT:
        item = TSPTSymbol::CreateWithValues(d.top(2.0), FScale, w, right);
        break;
    case ssWet:
        item = spanItem<TWetSymbol>(d, FScale, w, right);
        break;
    case ssFractured:
        item = spanItem<TFracSymbol>(d, FScale, w, right);
        break;
    case ssDensity:
        item = spanItem<TDensitySymbol>(d, FScale, w, right);
        break;
    case ssDiagram: {
        auto chart = std::make_unique<TKVChart>();
        // the layout puts every diagram's offset at the log's width: the place beside what stands there
        // is the diagram's own shift from it
        const int32_t free = freeRightOfLog(
            *this, FSpSymbols.get(),
            FSchlagzahldiagramm && FShowSchlagzahl && blowCountPlace().Side == spRight ? blowCountRect().Right : 0);
        const int64_t beside = ColumnsRight();
        chart->SetXOffSet(Clamp32(beside));
        chart->SetXUserOffSet(Clamp32(int64_t{free} - beside));
        keepOnSheet(*this, *chart);
        item = std::move(chart);
        break;
    }
    case ssWeathering:
        item = spanItem<TWeatheringSymbol>(d, FScale, w, right);
        break;
    default:
        return nullptr;
    }
    if (FViewMode == vmProfil && FSpSymbols) {
        TDrawItem* raw = item.release();
        FSpSymbols->Add(raw);
        UpdateItems();
        SetCurrent(raw);
        MarkCurrentItem();
        return raw;
    }
    if (FViewMode == vmAusbau) {
        if (TAusbau* sketch = sketchOf(FAusbau.get())) {
            TDrawItem* raw = item.release();
            sketch->InsertSpecialItem(raw);
            return raw;
        }
    }
    return nullptr;
}

void TProfil::DeleteSymbol(int32_t Index) {
    if (!FSpSymbols || Index < 0 || Index >= FSpSymbols->Count()) return;
    LetGoOf(FSpSymbols->DrawItem(Index));
    FActivItem = nullptr;
    CurrentItem = nullptr;
    FSpSymbols->FreeAt(Index);
}

void TProfil::LetGoOf(TDrawItem* Item) {
    if (Item && FLayers->IndexOf(Item) >= 0)
        LetGoOfLayer(Item);
    else
        TAbstractProfil::LetGoOf(Item);
}

void TProfil::LetGoOfLayer(TDrawItem* Layer) {
    if (Layer && OnDeletingLayer) OnDeletingLayer(Layer);
    TAbstractProfil::LetGoOf(Layer);
}

void TProfil::AddDrawItem(TDrawItem* Item) {
    std::unique_ptr<TDrawItem> owned(Item);
    auto* layer = dynamic_cast<TLayer*>(Item);
    if (!layer) return;
    layer->SetScale(FScale);
    layer->SetMarked(true);
    layer->SetDepthWidth(FTextWidthLeft);
    layer->SetProfilWidth(FProfilWidth);
    layer->SetSignWidthRight(FSignWidthRight);
    layer->SetDescWidth(FTextWidthRight);
    layer->SetGroupWidth(FGroupWidth);
    layer->SetClassWidth(FClassWidth);
    FActivItem = layer;
    FLayers->Add(owned.release());
    ConnectLayer(layer);
    ResortLayers();
}

bool TProfil::PasteItem(TDrawItem* Item) {
    if (!Item) return false;
    TAusbau* sketch = sketchOf(FAusbau.get());
    // lines and placed objects belong on pages; a well element needs the sketch
    if (dynamic_cast<TPolyLine*>(Item) || dynamic_cast<TKVItem*>(Item) ||
        (dynamic_cast<TAusbauItem*>(Item) && !sketch))
        return false;
    std::unique_ptr<TDrawItem> owned(Item);
    Item->SetScale(FScale);
    bool own = false; // a layer or an item of the borehole itself
    if (auto* layer = dynamic_cast<TLayer*>(Item)) {
        layer->SetDepthWidth(FTextWidthLeft);
        layer->SetProfilWidth(FProfilWidth);
        layer->SetSignWidthRight(FSignWidthRight);
        layer->SetDescWidth(FTextWidthRight);
        layer->SetGroupWidth(FGroupWidth);
        FLayers->Add(owned.release());
        ConnectLayer(layer);
        ResortLayers();
        own = true;
    } else if (dynamic_cast<TAusbauItem*>(Item)) {
        sketch->PasteItem(owned.release());
    } else if (FViewMode == vmAusbau && sketch &&
               (dynamic_cast<TWaterlevelSymbol*>(Item) || dynamic_cast<TFreeText*>(Item))) {
        sketch->InsertSpecialItem(owned.release());
    } else {
        if (!FSpSymbols) {
            owned.release(); // refused: the caller keeps it
            return false;
        }
        Item->SetWidth(FSignWidthLeft);
        if (LeftText(Item)) BindFreeTextFont(Item, [this] { return fProfilFont; });
        FSpSymbols->Add(owned.release());
        // its place in this log's layout (a copy keeps that of the log it came from), as a reload gives it
        UpdateItems();
        own = true;
    }
    markOwn(false);
    MarkAll(false);
    if (own) {
        Item->SetMarked(true);
        FActivItem = Item;
        CurrentItem = Item;
    }
    return true;
}

void TProfil::SelectLayer(int32_t Index) {
    if (Index < 0 || Index >= NumLayers()) return;
    CurrentItem = Layer(Index);
    MarkCurrentItem();
}

void TProfil::SelectSchlagzahldiagramm() {
    FShowSchlagzahl = true;
    if (!FSchlagzahldiagramm) return;
    CurrentItem = FSchlagzahldiagramm.get();
    MarkCurrentItem();
}

TDrawItem* TProfil::AddHeatDiagram() {
    // the diagram and its text stand beside the log: nothing is made in any other view
    if (FViewMode != vmProfil || !FSpSymbols) return nullptr;
    const int32_t n = NumLayers();
    if (n == 0) {
        ShowInformation(QStringLiteral("Es sind keine Schichten im Bohrprofil vorhanden anhand deren ein "
                                       "Diagramm erstellt werden könnte."));
        return nullptr;
    }
    bool old = false;
    for (TObject* o : *FSpSymbols)
        old = old || isHeatItem(o);
    if (old) {
        // No keeps the diagram there is and makes none: a second one would stand on the first
        if (AskQuestion(QStringLiteral("Bestehendes Diagramm und zugehörigen Text löschen?")) != mrYes)
            return nullptr;
        for (int32_t i = FSpSymbols->Count() - 1; i >= 0; --i)
            if (isHeatItem(FSpSymbols->Items(i))) {
                LetGoOf(FSpSymbols->DrawItem(i));
                FSpSymbols->FreeAt(i);
            }
    }
    auto* text = HeatChartCalculate ? dynamic_cast<TFreeText*>(AddSymbol(ssFreeText)) : nullptr;

    // made as every new diagram is, beside the log and on its sheet, then set to the heat chart's width
    // (narrower or further left where the sheet is short of it)
    auto* diagram = dynamic_cast<TKVChart*>(AddSymbol(ssDiagram));
    TTVChartD2* c = diagram ? diagram->Chart() : nullptr;
    if (!c) return nullptr;
    diagram->SetStyle(dlHistogram);
    diagram->SetFill(true);
    diagram->SetFillColor(HeatChartColor);
    diagram->SetMarkerSize(0);
    c->TopAxis()->SetCaption(HeatChartText);
    c->TopAxis()->SetMainGrid(true);
    c->LeftAxis()->SetMainGrid(true);
    c->SetChartWidth(HeatChartWidth);
    keepOnSheet(*this, *diagram);

    // the steps of the values from layer to layer
    TMtx* data = diagram->Data();
    data->Size(2 * n + 4, 2);
    int32_t rows = 0;
    auto row = [&](double Depth, double Value) {
        data->SetValue(rows, 0, Depth);
        data->SetValue(rows, 1, Value);
        ++rows;
    };
    double p = heatValue(*Layer(0));
    row(0, p);
    for (int32_t i = 1; i < n; ++i) {
        const double v = heatValue(*Layer(i));
        if (v == p) continue;
        row(Layer(i)->SndDepth() - 0.01, p);
        row(Layer(i)->SndDepth() + 0.01, v);
        p = v;
    }
    const double bottom = Layer(n - 1)->Depth();
    row(bottom - 0.01, p);
    row(bottom + 0.01, 0);
    data->Resize(rows, 2);
    diagram->SetAxisMinMax(*c);
    UpdateItems();
    FActivItem = diagram;
    CurrentItem = diagram;
    MarkCurrentItem();

    if (text) {
        double total = 0;
        for (int32_t i = 0; i < n; ++i)
            total += (Layer(i)->Depth() - Layer(i)->SndDepth()) * heatValue(*Layer(i));
        text->SetText(HeatTotalPrefix + QStringLiteral("%1 W").arg(Round32(total)));
        // under the diagram, where it stands
        const int64_t left = int64_t{diagram->XOffSet()} + diagram->XUserOffSet();
        text->SetDrawRect(Rect(clamp32(left + c->MarginLeft()),
                               clamp32(int64_t(Round32(bottom * UnitsPerMeter / FScale)) + FBaseHeight),
                               clamp32(left + 500), 0));
        if (fMainFont) text->FontText().Assign(*fMainFont);
    }
    return diagram;
}

int32_t TProfil::AddAusbauItem(TAusbauSymbol Kind, double Depth) {
    TAusbau* sketch = sketchOf(FAusbau.get());
    return sketch ? sketch->AddDrawItem(Kind, Depth, false) : 0;
}

// --- delete and undo ---

TRestoreState TProfil::DeleteMarkedItem() {
    if (FViewMode == vmAusbau) return FAusbau ? FAusbau->DeleteMarkedItem() : rsNone;
    if (FViewMode != vmProfil && FViewMode != vmTable) return rsNone;
    if (!FActivItem) return rsNone;
    TDrawItem* item = FActivItem;
    const int32_t layerIndex = FLayers->IndexOf(item);
    const int32_t symbolIndex = layerIndex < 0 && FSpSymbols ? FSpSymbols->IndexOf(item) : -1;
    if (layerIndex < 0 && symbolIndex < 0) return rsNone; // the staff, for one: nothing changes
    LetGoOf(item);
    FDeletedLayers.clear();
    if (layerIndex >= 0) {
        FLayers->Delete(layerIndex);
        OldItem.reset(item); // a layer kept before is freed here
        item->SetMarked(false);
        TDrawItem* next = nullptr;
        if (FLayers->Count() > 0)
            next = FLayers->DrawItem(layerIndex < FLayers->Count() ? layerIndex : 0);
        FActivItem = next;
        CurrentItem = next;
        if (next) next->SetMarked(true);
        ResortLayers();
        return rsLayer;
    }
    FSpSymbols->Delete(symbolIndex);
    FActivItem = nullptr;
    CurrentItem = nullptr;
    if (dynamic_cast<TOLEItem*>(item)) {
        // an embedded object cannot come back: it is freed now, and the undo is cleared with it so that
        // nothing kept earlier waits for a restore the caller no longer offers
        delete item;
        OldItem.reset();
        return rsNone;
    }
    OldItem.reset(item);
    item->SetMarked(false);
    return rsSymbol;
}

void TProfil::RestoreItem() {
    if (FViewMode == vmAusbau) {
        if (FAusbau) FAusbau->RestoreItem();
        return;
    }
    if ((FViewMode != vmProfil && FViewMode != vmTable)) return;
    if (!FDeletedLayers.empty()) {
        // the layers of one delete come back together
        MarkAll(false);
        for (std::unique_ptr<TLayer>& kept : FDeletedLayers) {
            TLayer* layer = kept.release();
            FLayers->Add(layer);
            ConnectLayer(layer);
        }
        FDeletedLayers.clear();
        ResortLayers();
        FActivItem = nullptr;
        CurrentItem = nullptr;
        return;
    }
    if (!OldItem) return;
    TDrawItem* item = OldItem.release();
    if (auto* layer = dynamic_cast<TLayer*>(item)) {
        FLayers->Add(layer);
        ConnectLayer(layer);
        ResortLayers();
    } else if (FSpSymbols) {
        FSpSymbols->Add(item);
    } else {
        OldItem.reset(item);
        return;
    }
    MarkAll(false);
    item->SetMarked(true);
    FActivItem = item;
    CurrentItem = item;
}

TRestoreState TProfil::DeleteLayers(QList<int32_t> Indexes) {
    std::sort(Indexes.begin(), Indexes.end(), std::greater<int32_t>());
    Indexes.erase(std::unique(Indexes.begin(), Indexes.end()), Indexes.end());
    std::vector<std::unique_ptr<TLayer>> taken;
    // from the bottom up, so the indexes of the layers still to go stay
    for (int32_t index : Indexes) {
        if (index < 0 || index >= FLayers->Count()) continue;
        auto* layer = static_cast<TLayer*>(FLayers->DrawItem(index));
        LetGoOfLayer(layer);
        FLayers->Delete(index);
        layer->SetMarked(false);
        taken.emplace_back(layer);
    }
    if (taken.empty()) return rsNone;
    OldItem.reset();
    FDeletedLayers = std::move(taken);
    FActivItem = nullptr;
    CurrentItem = nullptr;
    ResortLayers();
    return rsLayer;
}

void TProfil::SetAsideLayers() {
    FSetAsideLayers.clear();
    while (FLayers->Count() > 0) {
        auto* layer = static_cast<TLayer*>(FLayers->DrawItem(FLayers->Count() - 1));
        // every holder lets go of it (hooked points, the active and current item), as when deleted
        LetGoOfLayer(layer);
        FLayers->Delete(FLayers->Count() - 1);
        layer->SetMarked(false);
        FSetAsideLayers.emplace_back(layer);
    }
    std::reverse(FSetAsideLayers.begin(), FSetAsideLayers.end());
    FLayersSetAside = true;
    ResortLayers();
}

bool TProfil::RestoreSetAsideLayers() {
    if (!FLayersSetAside) return false;
    std::vector<std::unique_ptr<TLayer>> kept = std::move(FSetAsideLayers);
    FSetAsideLayers.clear();
    FLayersSetAside = false;
    while (FLayers->Count() > 0) {
        LetGoOfLayer(FLayers->DrawItem(FLayers->Count() - 1));
        FLayers->FreeAt(FLayers->Count() - 1);
    }
    for (std::unique_ptr<TLayer>& layer : kept) {
        TLayer* l = layer.release();
        FLayers->Add(l);
        ConnectLayer(l);
    }
    ResortLayers();
    return true;
}

// --- marking and the current item ---

void TProfil::MarkAll(bool NewState) {
    TAbstractProfil::MarkAll(NewState);
    if (FSpSymbols)
        for (int32_t i = 0; i < FSpSymbols->Count(); ++i)
            FSpSymbols->DrawItem(i)->SetMarked(NewState);
    if (FSchlagzahldiagramm) FSchlagzahldiagramm->SetMarked(NewState);
    if (FMessLatte) FMessLatte->SetMarked(NewState);
    FStratMarked = NewState;
}

void TProfil::MarkCurrentItem() {
    if (FViewMode == vmProfil || FViewMode == vmVerzeichnis)
        TAbstractProfil::MarkCurrentItem();
    else if (FViewMode == vmAusbau && FAusbau)
        FAusbau->MarkCurrentItem();
}

int32_t TProfil::EditItem() {
    if (FViewMode == vmAusbau) return FAusbau ? FAusbau->EditItem() : 2;
    if (FViewMode != vmProfil) return 2;
    TDrawItem* item = FActivItem;
    const int32_t result = TAbstractProfil::EditItem();
    if (result == 1 && item && !isLayer(item) && FSpSymbols) FSpSymbols->Resort();
    if (item && item == FMessLatte.get() && FMessLatte->Hooked()) FMessLatte->SetAltSystem(FAltSystem);
    return result;
}

bool TProfil::ActivateObject(TObject* AObject) {
    if (FViewMode == vmAusbau) return FAusbau ? FAusbau->ActivateObject(AObject) : false;
    if (!AObject) return false;
    if (AObject == FSchlagzahldiagramm.get()) {
        CurrentItem = FSchlagzahldiagramm.get();
        MarkCurrentItem();
        return true;
    }
    if (AObject == this && FStratMarked && FViewMode == vmProfil) {
        // the hit test found the stratigraphy column: it is selected, and no item and not the borehole
        MarkAll(false);
        FMarked = false;
        FActivItem = nullptr;
        CurrentItem = nullptr;
        FStratMarked = true;
        fireUpdateUI();
        return true;
    }
    if (TAbstractProfil::ActivateObject(AObject)) return true;
    if (!FSpSymbols || FSpSymbols->IndexOf(AObject) < 0) return false;
    auto* item = static_cast<TDrawItem*>(AObject);
    if (item == CurrentItem) return false;
    CurrentItem = item;
    MarkCurrentItem();
    return true;
}

QString TProfil::GetCurClassName() const {
    if (FViewMode == vmProfil) return TAbstractProfil::GetCurClassName();
    if (FViewMode == vmAusbau && FAusbau) return FAusbau->CurClassName();
    return QString();
}

void TProfil::SetCurItemPos(const TRect& R) {
    if (FViewMode == vmAusbau && FAusbau)
        FAusbau->SetCurItemPos(R);
    else
        TAbstractProfil::SetCurItemPos(R);
}

TRect TProfil::GetCurItemPos() const {
    if (FViewMode == vmAusbau && FAusbau) return FAusbau->CurItemPos();
    return TAbstractProfil::GetCurItemPos();
}

TDrawItem* TProfil::GetCurrent() const {
    if (FViewMode == vmAusbau && FAusbau) return FAusbau->Current();
    return CurrentItem;
}

void TProfil::SetCurrent(TDrawItem* Value) {
    if (FViewMode == vmAusbau && FAusbau)
        FAusbau->SetCurrent(Value);
    else
        CurrentItem = Value;
}

double TProfil::GetDepthFromPoint(TPoint Pos) const {
    if (FViewMode == vmProfil) return TAbstractProfil::GetDepthFromPoint(Pos);
    if (FViewMode == vmAusbau && FAusbau) return FAusbau->GetDepthFromPoint(Pos);
    return 0;
}

bool TProfil::MoveCaption(TDirection Direction) {
    return FViewMode == vmAusbau && FAusbau ? FAusbau->MoveCaption(Direction) : false;
}

int32_t TProfil::ExecuteOverview(TOverviewType Kind) {
    DoException();
    // an item deleted in the overview: the sections release the points hooked to a layer, the
    // selection lets go of it, then it is freed
    auto deleteFrom = [this](TObjectList* List) {
        return [this, List](TObject* Object) {
            auto* item = dynamic_cast<TDrawItem*>(Object);
            if (!item || List->IndexOf(item) < 0) return;
            LetGoOf(item);
            List->Remove(item);
            delete item;
        };
    };
    switch (Kind) {
    case otLayers: {
        const int32_t result = ExecuteObjectOverview(QStringLiteral("Übersicht: Schichten"), FLayers.get(),
                                                     deleteFrom(FLayers.get()));
        ResortLayers();
        return result;
    }
    case otSymbols:
        if (!FSpSymbols) return 2;
        return ExecuteObjectOverview(QStringLiteral("Übersicht: Symbole"), FSpSymbols.get(),
                                     deleteFrom(FSpSymbols.get()));
    default:
        return FAusbau ? FAusbau->ExecuteOverview(Kind) : 2;
    }
}

} // namespace kv
