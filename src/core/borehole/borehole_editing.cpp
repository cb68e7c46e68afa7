// What the borehole answers about the symbols it uses, and its embedded objects: adding, pasting and
// refreshing them in the log and well views.

#include "core/borehole/borehole.h"
#include "core/borehole/well_sketch.h"
#include "core/column/layer.h"
#include "core/logsymbols/ole_item.h"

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
    ConnectLayer(l);
    l->SetName(AName);
    l->SetMarked(true);
    l->SetDepthWidth(TextWidthLeft());
    l->SetProfilWidth(ProfilWidth());
    l->SetSignWidthRight(FSignWidthRight);
    l->SetDescWidth(TextWidthRight());
    l->SetGroupWidth(FGroupWidth);
    l->SetClassWidth(FClassWidth);
    SetActivItem(l);
    SetCurrent(l);
    return FLayers->Add(layer.release());
}

void TProfil::AddLayer() {
    MarkAll(false);
    SetMarked(false);
    const int32_t n = NumLayers();
    const QString name = QStringLiteral("Schicht ") + QString::number(n);
    if (n == 0) {
        InsertLayer(name, 1.0, 0.0);
    } else {
        const double top = Layer(n - 1)->GetDepth();
        InsertLayer(name, top + 1.0, top);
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

/// Files an embedded object the user accepted: in the log view among the special items (active and
/// current), in the well view in the sketch. False in the other views (the caller frees it).
bool fileOleItem(TProfil& P, TViewMode View, TMySortList* Items, TAbstractProfil* Well, TOLEItem* Item) {
    if (View == vmProfil && Items) {
        Items->Add(Item);
        P.SetActivItem(Item);
        P.SetCurrent(Item);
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
    auto item = std::make_unique<TOLEItem>();
    const int32_t result = DoDialog ? item->PasteSpecialClipboard() : item->PasteFromClipboard();
    if (result != 1) return result;
    if (!fileOleItem(*this, FViewMode, FSpSymbols.get(), FAusbau.get(), item.get())) return 2;
    item.release();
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

} // namespace kv
