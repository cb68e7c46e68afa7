/*
 * Manages a drawing page: its page setup, the free items placed on it and the current item that
 * editing calls act on. The list fDrawItems owns the free items, while CurItem is a bare pointer
 * that may also name an object held elsewhere. Selection and the item's mark are changed together
 * when an item is pasted, hit or activated. DeleteCurItem moves an item into FOldItem, and
 * RestoreItem puts it back. Lists are drawn from first to last and hit-tested from last to first,
 * so the item on top is found first.
 */
#include "core/project/base_drawing.h"

#include "core/foundation/leaving.h"
#include "core/foundation/object_dumper.h"
#include "core/logsymbols/free_text.h"
#include "core/logsymbols/ole_item.h"
#include "core/project/placed_items.h"
#include "core/project/polylines.h"
#include "core/settings/settings_variables.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/inspector.h"

namespace kv {

// PasteItem accepts only these kinds. Null gives false, because the casts of a null pointer fail.
bool IsFreeDrawItem(const TObject* Obj) {
    return dynamic_cast<const TFreeText*>(Obj) || dynamic_cast<const TOLEItem*>(Obj) ||
           dynamic_cast<const TPolyLine*>(Obj);
}

TBaseDrawing::TBaseDrawing()
    : FPageSetup(std::make_unique<TPageSetup>()), FYPos(TopPos), FXPos(LeftPos),
      fDrawItems(std::make_unique<TObjectList>(true, 0)) {
    // The inherited list does not own its entries by default, unlike fDrawItems. DeleteCurItem
    // also consults this flag.
    DestroyObjects = false;
    FPageSetup->SetPaperSize(pdDINA4);
}

TBaseDrawing::TBaseDrawing(TBlank b) : TObjectList(b) {}

TBaseDrawing::~TBaseDrawing() {
    CurItem = nullptr;
}

void TBaseDrawing::SetPageSetup(const TPageSetup& Value) {
    if (!FPageSetup) FPageSetup = std::make_unique<TPageSetup>();
    FPageSetup->Assign(Value);
}

// Makes only the parts that are still null, so it can be called before each use without losing
// content.
void TBaseDrawing::CreateOwnedParts() {
    if (!FPageSetup) FPageSetup = std::make_unique<TPageSetup>();
    if (!fDrawItems) fDrawItems = std::make_unique<TObjectList>(true, 0);
}

// Replaces the free items with those of the stream. Any failure leaves the list empty and throws,
// so a half-read page is never kept.
void TBaseDrawing::ReadDrawItems(TStream& S) {
    CreateOwnedParts();
    fDrawItems->FreeAll();
    fDrawItems->DestroyObjects = true;
    try {
        fDrawItems->ReadData(S);
    } catch (...) {
        fDrawItems->DestroyObjects = true;
        fDrawItems->FreeAll();
        throw;
    }
    // Set again after the read, so that the list owns its items whatever ReadData did to the flag.
    fDrawItems->DestroyObjects = true;
    for (TObject* o : *fDrawItems)
        if (!dynamic_cast<TDrawItem*>(o)) {
            // The class name is fetched first, because FreeAll destroys the object.
            const QString found = o->ClassName();
            fDrawItems->FreeAll();
            throw EReadError(QStringLiteral("Ungültiges Zeichenobjekt auf einer Seite: %1").arg(found));
        }
}

void TBaseDrawing::WriteDrawItems(TStream& S) {
    CreateOwnedParts();
    fDrawItems->WriteData(S);
}

void TBaseDrawing::DrawFreeItems(TCanvas& Canvas) {
    if (!fDrawItems) return;
    // Later items paint over earlier ones, so list order is the stacking order.
    for (TObject* o : *fDrawItems)
        if (auto* item = dynamic_cast<TDrawItem*>(o)) item->Draw(TPoint{0, 0}, Canvas);
}

void TBaseDrawing::DrawFreeItems(TDirect2DCanvas& Canvas) {
    if (!fDrawItems) return;
    for (TObject* o : *fDrawItems)
        if (auto* item = dynamic_cast<TDrawItem*>(o)) item->Draw(Canvas);
}

QString TBaseDrawing::GetCurClassName() const {
    return CurItem ? CurItem->ClassName() : ClassName();
}

// Without a current item the page itself is moved, and only the left and top of the rectangle
// count.
void TBaseDrawing::SetCurItemPos(const TRect& Value) {
    if (CurItem) {
        CurItem->SetDrawRect(Value);
    } else {
        FXPos = Value.Left;
        FYPos = Value.Top;
    }
}

// Takes ownership of AItem only when it returns true; after false the caller still holds it.
bool TBaseDrawing::PasteItem(TDrawItem* AItem) {
    if (!AItem || !IsFreeDrawItem(AItem)) return false;
    CreateOwnedParts();
    if (auto* t = dynamic_cast<TFreeText*>(AItem); t && FOnGetStandradFont)
        t->SetOnGetStandardFont(FOnGetStandradFont);
    fDrawItems->Add(AItem);
    if (CurItem) CurItem->SetMarked(false);
    AItem->SetMarked(true);
    CurItem = AItem;
    return true;
}

// Clears the selection if it names the item and announces that the item is leaving. It neither
// removes nor frees it, and the item must still be alive because the casts read its type. Whatever
// is neither a TKVItem nor a TOLEItem is announced as SectionLine.
void TBaseDrawing::LetGoOf(TObject* Item) {
    if (!Item) return;
    if (CurItem == Item) CurItem = nullptr;
    TLeaveKind kind = TLeaveKind::SectionLine;
    if (dynamic_cast<const TKVItem*>(Item))
        kind = TLeaveKind::PlacedItem;
    else if (dynamic_cast<const TOLEItem*>(Item))
        kind = TLeaveKind::EmbeddedObject;
    LetGo(kind, Item);
}

// Returns the kept item to the list it came from and makes it current. It is added anew, so its
// former place in the drawing order is not restored. With nothing kept, only the state is reset.
void TBaseDrawing::RestoreItem() {
    if (FOldItem) {
        CreateOwnedParts();
        TDrawItem* item = FOldItem.release();
        if (fOldItemListed)
            Add(item);
        else
            fDrawItems->Add(item);
        fOldItemListed = false;
        CurItem = item;
    }
    fRestoreState = rsNone;
}

TCursorPos TBaseDrawing::IsHit(TCanvas*, TPoint Pos, TRect& R) {
    if (CurItem) {
        // R receives the rectangle of the item that was current before the call, not of the one
        // hit.
        R = CurItem->DrawRect();
        CurItem->SetMarked(false);
    } else {
        R = TRect{0, 0, 0, 0};
    }
    TCursorPos result = cpNone;
    if (fDrawItems)
        for (int32_t i = fDrawItems->Count() - 1; i >= 0; --i) {
            auto* item = dynamic_cast<TDrawItem*>(fDrawItems->Items(i));
            if (!item) continue;
            TRect r2{};
            result = item->IsHit(Pos, r2);
            // Only this result selects an item and ends the search.
            if (result == cpInSpecial) {
                CurItem = item;
                item->SetMarked(true);
                break;
            }
        }
    if (result == cpNone) CurItem = nullptr;
    return result;
}

// False means that the object was already current and nothing changed. Null or an object that is
// no TDrawItem just clears the selection.
bool TBaseDrawing::ActivateObject(TObject* AObject) {
    if (AObject == static_cast<TObject*>(CurItem)) return false;
    if (CurItem) CurItem->SetMarked(false);
    CurItem = nullptr;
    if (auto* item = dynamic_cast<TDrawItem*>(AObject)) {
        CurItem = item;
        item->SetMarked(true);
    }
    return true;
}

// Finds nothing here, but still clears HitItem so that no stale pointer is left. D2HitItems does
// the search for a given list.
TCursorPos TBaseDrawing::D2IsHit(TD2DPoint2F, const TD2DMatrix3x2F&, TObject*& HitItem) {
    HitItem = nullptr;
    return cpNone;
}

void TBaseDrawing::UnmarkItems() {
    if (fDrawItems)
        for (TObject* o : *fDrawItems)
            if (auto* item = dynamic_cast<TDrawItem*>(o)) item->SetMarked(false);
    CurItem = nullptr;
}

void TBaseDrawing::GetRectCurItem(TRect& R) {
    R = CurItem ? CurItem->DrawRect() : TRect{0, 0, 0, 0};
}

// Only free text can be made this way. The returned text belongs to the page and, unlike a pasted
// item, does not become current.
TDrawItem* TBaseDrawing::AddSymbol(TSpecialSymbolItems Value) {
    if (Value != ssFreeText) return nullptr;
    auto* text = new TFreeText;
    if (FOnGetStandradFont) text->SetOnGetStandardFont(FOnGetStandradFont);
    CreateOwnedParts();
    fDrawItems->Add(text);
    return text;
}

void TBaseDrawing::SetOnGetStandardFont(TGetStreamFontFunc Value) {
    // The member is used from here on, since Value has been moved from. ReadDrawItems does not
    // pass the callback on, so texts it reads get it only if this is called afterwards.
    FOnGetStandradFont = std::move(Value);
    if (!fDrawItems) return;
    for (TObject* o : *fDrawItems)
        if (auto* t = dynamic_cast<TFreeText*>(o)) t->SetOnGetStandardFont(FOnGetStandradFont);
}

TRestoreState TBaseDrawing::DeleteCurItem() {
    if (!CurItem) {
        fRestoreState = rsNone;
        return rsNone;
    }
    TDrawItem* item = CurItem;
    const int32_t free = fDrawItems ? fDrawItems->IndexOf(item) : -1;
    // The inherited list is searched only if the item is not a free one and the page owns its
    // listed entries.
    const int32_t listed = free < 0 && DestroyObjects ? IndexOf(item) : -1;
    // An item the page does not hold (a borehole of a section belongs to the project) is not taken.
    if (free < 0 && listed < 0) {
        fRestoreState = rsNone;
        return rsNone;
    }
    // This clears CurItem, which is why the pointer was copied to a local variable first.
    LetGoOf(item);
    if (free >= 0)
        fDrawItems->Delete(free);
    else
        Delete(listed);
    item->SetMarked(false);
    FOldItem.reset(item); // an item kept earlier and not restored is freed here
    // Tells RestoreItem which of the two lists to use.
    fOldItemListed = listed >= 0;
    fRestoreState = rsSymbol;
    return rsSymbol;
}

// A result of 1 means that an object was inserted. It joins the page before it is activated; with
// other results it is freed and the code is passed on.
int32_t TBaseDrawing::AddOleItem() {
    auto item = std::make_unique<TOLEItem>();
    const int32_t result = item->InsertNew();
    if (result == 1) {
        TOLEItem* p = item.release();
        PasteItem(p);
        p->Activate();
    }
    return result;
}

// Each pasted item becomes current in turn, so the last one stays selected. The result is 1 if
// there were items and 2 if there were none.
int32_t TBaseDrawing::PasteOleItem(bool DoDialog) {
    std::vector<std::unique_ptr<TOLEItem>> items = PasteOleItems(DoDialog);
    for (std::unique_ptr<TOLEItem>& item : items)
        PasteItem(item.release());
    return items.empty() ? 2 : 1;
}

void TBaseDrawing::RefreshOLEItems() {
    if (!fDrawItems) return;
    for (TObject* o : *fDrawItems)
        if (auto* ole = dynamic_cast<TOLEItem*>(o)) ole->RefreshItem();
}

// Index 0 is the back and the last index the front. In a list of four, the item at 1 goes to 3
// with doForeground, 2 with doForeward, and 0 with doBackward or doBackground. An item already at
// the end still gives true; false means null or not in the list.
bool TBaseDrawing::MoveInList(TObjectList& List, TObject* Item, TDrawOrder Direction) {
    const int32_t i = Item ? List.IndexOf(Item) : -1;
    if (i < 0) return false;
    const int32_t last = List.Count() - 1;
    switch (Direction) {
    case doForeground:
        List.Move(i, last);
        break;
    case doBackground:
        List.Move(i, 0);
        break;
    case doForeward:
        if (i < last) List.Move(i, i + 1);
        break;
    case doBackward:
        if (i > 0) List.Move(i, i - 1);
        break;
    }
    return true;
}

TCursorPos TBaseDrawing::D2HitItems(TObjectList& List, TD2DPoint2F Coordinates,
                                    const TD2DMatrix3x2F& Transform, TObject*& HitItem) {
    HitItem = nullptr;
    for (int32_t i = List.Count() - 1; i >= 0; --i) {
        auto* item = dynamic_cast<TDrawItem*>(List.Items(i));
        if (!item) continue;
        // A TRealPolygon names the hit object itself through its own test, so the general test is
        // skipped for it even on a miss.
        if (auto* real = dynamic_cast<TRealPolygon*>(item)) {
            TObject* obj = nullptr;
            if (const TCursorPos r = real->D2IsHitObject(Coordinates, Transform, obj); r != cpNone) {
                HitItem = obj;
                return r;
            }
            continue;
        }
        TDrawItem* hit = nullptr;
        if (const TCursorPos r = item->D2IsHit(Coordinates, Transform, hit); r != cpNone) {
            HitItem = hit;
            return r;
        }
    }
    return cpNone;
}

// Also false when the current item is not among the free items.
bool TBaseDrawing::SetDrawOrder(TDrawOrder Direction) {
    if (!CurItem || !fDrawItems) return false;
    return MoveInList(*fDrawItems, CurItem, Direction);
}

void TBaseDrawing::SetupPanel(TInspectorBar* IB) {
    if (IB) IB->ShowPanels(0);
}

void TBaseDrawing::ReadPanel(TInspectorBar* IB) {
    if (IB) IB->ShowPanels(0);
}

void TBaseDrawing::DumpFields(TObjectDumper& D) const {
    D.Field("Name", FName);
    D.Field("Anlage", FAnlage);
    D.Field("XPos", FXPos);
    D.Field("YPos", FYPos);
    // Without a page setup the whole group is left out of the dump.
    if (FPageSetup) {
        D.BeginGroup("PageSetup");
        D.Field("PaperSize", int(FPageSetup->PaperSize()));
        D.Field("SizeX", FPageSetup->SizeX());
        D.Field("SizeY", FPageSetup->SizeY());
        D.Field("Orientation", int(FPageSetup->Orientation()));
        D.Field("Margins", QStringLiteral("%1 %2 %3 %4")
                               .arg(FPageSetup->MarginLeft())
                               .arg(FPageSetup->MarginTop())
                               .arg(FPageSetup->MarginRight())
                               .arg(FPageSetup->MarginBottom()));
        D.EndGroup();
    }
    D.Object("DrawItems", fDrawItems.get());
    TObjectList::DumpFields(D);
}

} // namespace kv
