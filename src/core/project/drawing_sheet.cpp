/*
 * Keeps a sheet on which boreholes and cross-sections are placed, together with free items that
 * the base class handles. The list itself owns the placed items, and each of them points to the
 * object it displays. AddItem builds such an item and has freePlace look for room, which measures
 * the items by drawing them onto a canvas that collects bounds. Before an item is drawn or
 * measured, PrepareItem gives it the sheet's settings and, for a well, the rectangles of its
 * neighbours. InitalizeItems hands over the project's collections, which AddItem then passes on to
 * new items.
 */
#include "core/project/drawing_sheet.h"

#include "core/borehole/borehole.h"
#include "core/class_registration.h"
#include "core/column/abstract_column.h"
#include "core/foundation/field_ranges.h"
#include "core/foundation/file_format.h"
#include "core/foundation/object_dumper.h"
#include "core/foundation/stored_numbers.h"
#include "core/foundation/stream_strings.h"
#include "core/logsymbols/free_text.h"
#include "core/logsymbols/ole_item.h"
#include "core/project/cross_section.h"
#include "core/project/placed_items.h"
#include "core/project/polylines.h"
#include "core/settings/init_info.h"
#include "platform/gdi/bounds_canvas.h"
#include "platform/rtl/arith.h"
#include "platform/rtl/exceptions.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

namespace kv {

namespace {

// False for null as well, since the cast of a null pointer gives null.
bool isWellItem(const TObject* O) {
    return dynamic_cast<const TWellItem*>(O) != nullptr;
}

bool isBoreholeItem(const TObject* O) {
    return dynamic_cast<const TProfilItem*>(O) != nullptr;
}

} // namespace

// The list owns its items from the start. Without InitInfo, or without an entry for vmDrawing, the
// page setup keeps the values it was created with.
TDrawing::TDrawing() : FUseGrid(true), FGridWidth(100), FNoScaleBar(true) {
    DestroyObjects = true;
    if (InitInfo)
        if (const TViewPrint* vp = InitInfo->GetViewPrint(vmDrawing)) {
            FPageSetup->SetMargin(vp->Margin10());
            FPageSetup->SetOrientation(vp->Orientation);
            FPageSetup->SetPaperSize(vp->PaperSize);
        }
    FName = QStringLiteral("Neue Zeichung");
}

TKVItem* TDrawing::PlacedItem(int32_t Index) const {
    return ItemAs<TKVItem>(Index);
}

// Reads the fields in exactly the order WriteData writes them; a change to one needs the same
// change in the other. The owned parts are created first because the page setup is loaded into an
// existing object.
void TDrawing::ReadData(TStream& S) {
    CreateOwnedParts();
    FUseGrid = S.ReadBool();
    FGridWidth = ReadHeldWhole(S, ranges::Extent);
    FNoScaleBar = S.ReadBool();
    FXPos = ReadHeldWhole(S, ranges::SheetDistance);
    FYPos = ReadHeldWhole(S, ranges::SheetDistance);
    ReadStr(S, FileAtLeast70, FName);
    ReadStr(S, FileAtLeast70, FAnlage);
    FPageSetup->Load(S);
    ReadDrawItems(S);
    // The items of an earlier state go before the list is read, so that a drawing read a second
    // time does not mix old and new ones.
    FreeAll();
    DestroyObjects = true;
    try {
        TObjectList::ReadData(S);
    } catch (...) {
        // Items read before the failure are freed and the exception goes on to the caller. The
        // flag is set again first, so that FreeAll destroys them whatever the failed read left in
        // it.
        DestroyObjects = true;
        FreeAll();
        throw;
    }
    DestroyObjects = true;
    for (TObject* o : *this)
        if (!dynamic_cast<TKVItem*>(o)) {
            // The name is fetched before FreeAll, which destroys the very object it comes from.
            const QString found = o->ClassName();
            FreeAll();
            throw EReadError(QStringLiteral("Ungültiges Objekt auf einer Zeichnung: %1").arg(found));
        }
}

void TDrawing::WriteData(TStream& S) {
    CreateOwnedParts();
    S.WriteBool(FUseGrid);
    S.WriteInt32(FGridWidth);
    S.WriteBool(FNoScaleBar);
    S.WriteInt32(FXPos);
    S.WriteInt32(FYPos);
    WriteStr(S, FName);
    WriteStr(S, FAnlage);
    FPageSetup->Store(S);
    WriteDrawItems(S);
    DestroyObjects = true;
    TObjectList::WriteData(S);
}

void TDrawing::SetCurItemPos(const TRect& Value) {
    TRect r = Value;
    // A grid of zero or less (a damaged file) does not snap.
    if (FUseGrid && FGridWidth > 0) {
        // The size is taken before the corner moves, and in 64 bits so that the difference cannot
        // overflow. Only the top left corner snaps; the size stays. With a grid of 100, Left 160
        // and Right 410 become 200 and 450.
        const int64_t w = int64_t{r.Right} - r.Left, h = int64_t{r.Bottom} - r.Top;
        r.Left = Clamp32(Round(double(r.Left) / FGridWidth) * FGridWidth);
        r.Top = Clamp32(Round(double(r.Top) / FGridWidth) * FGridWidth);
        r.Right = Clamp32(r.Left + w);
        r.Bottom = Clamp32(r.Top + h);
    }
    TBaseDrawing::SetCurItemPos(r);
}

// The base class is asked first. The placed items then follow from the last to the first, because
// later ones are drawn over earlier ones. A cpInSpecial hit also changes state: the item becomes
// CurItem and is marked.
TCursorPos TDrawing::IsHit(TCanvas* Canvas, TPoint Pos, TRect& R) {
    TCursorPos result = TBaseDrawing::IsHit(Canvas, Pos, R);
    if (result != cpNone) return result;
    for (int32_t i = Count() - 1; i >= 0; --i) {
        TKVItem* item = PlacedItem(i);
        if (!item) continue;
        TRect r2{};
        result = item->IsHit(Pos, r2);
        if (result == cpInSpecial) {
            CurItem = item;
            item->SetMarked(true);
            break;
        }
    }
    return result;
}

TCursorPos TDrawing::D2IsHit(TD2DPoint2F Coordinates, const TD2DMatrix3x2F& Transform, TObject*& HitItem) {
    // the free items are drawn over the placed ones: what is seen on top takes the click
    HitItem = nullptr;
    // Without a list of free items the search goes straight on to the placed ones.
    TCursorPos r = fDrawItems ? D2HitItems(*fDrawItems, Coordinates, Transform, HitItem) : cpNone;
    if (r == cpNone) r = D2HitItems(*this, Coordinates, Transform, HitItem);
    return r;
}

void TDrawing::UnmarkItems() {
    for (TObject* o : *this)
        if (auto* item = dynamic_cast<TKVItem*>(o)) {
            item->UnmarkDisplayed();
            item->SetMarked(false);
        }
    TBaseDrawing::UnmarkItems();
}

// Removes every placement of an object that is going away. A borehole can stand here as a well and
// as a log, so it takes two passes; for a section FindItem ignores the flag and the second pass is
// enough. Each round frees one item, so the loops end.
void TDrawing::RemoveProfilOrCS(TObject* AItem, TObjectList*) {
    if (!AItem) return;
    int32_t i;
    if (dynamic_cast<TAbstractProfil*>(AItem))
        while ((i = FindItem(AItem, true)) >= 0) {
            // Called while the item still exists; after FreeAt the pointer would lead to a
            // destroyed object.
            LetGoOf(Items(i));
            FreeAt(i);
        }
    if (dynamic_cast<TAbstractProfil*>(AItem) || dynamic_cast<TBaseDrawing*>(AItem))
        while ((i = FindItem(AItem, false)) >= 0) {
            LetGoOf(Items(i));
            FreeAt(i);
        }
    // A deleted placed item kept for undo must not come back without its object.
    if (auto* kept = dynamic_cast<TKVItem*>(FOldItem.get()); kept && kept->ItemToDisplay() == AItem) {
        FOldItem.reset();
        fOldItemListed = false;
        fRestoreState = rsNone;
    }
    // It may point to one of the items just freed.
    CurItem = nullptr;
}

void TDrawing::Draw(TCanvas& Canvas) {
    // List order is drawing order, so later items cover earlier ones and the free items cover them
    // all. Each item is prepared anew, since the frame or its neighbours may have changed since
    // the last drawing.
    for (TObject* o : *this)
        if (auto* item = dynamic_cast<TKVItem*>(o)) {
            PrepareItem(*item);
            item->Draw(TPoint{0, 0}, Canvas);
        }
    DrawFreeItems(Canvas);
}

void TDrawing::Draw(TDirect2DCanvas& Canvas) {
    for (TObject* o : *this)
        if (auto* item = dynamic_cast<TKVItem*>(o)) {
            PrepareItem(*item);
            item->Draw(Canvas);
        }
    DrawFreeItems(Canvas);
}

void TDrawing::DrawToMeta(TCanvas& Canvas) {
    Draw(Canvas);
}

bool TDrawing::SetDrawOrder(TDrawOrder Direction) {
    // The base class has the first try; if it reports false, the current item is moved within the
    // list of placed items.
    if (TBaseDrawing::SetDrawOrder(Direction)) return true;
    if (!CurItem) return false;
    return MoveInList(*this, CurItem, Direction);
}

// Const for the drawing, but it changes the item. For a well it also measures the neighbours, and
// extentOf calls PrepareItem for each of those.
void TDrawing::PrepareItem(TKVItem& Item) const {
    Item.SetNoScaleBar(FNoScaleBar);
    const TPageSetup* ps = FPageSetup.get();
    Item.SetSheetFrame(ps ? std::optional<TRect>(ps->Frame()) : std::nullopt);
    // a well's labels keep out of what else stands on the sheet: the others as they draw, other wells
    // in their own rectangles (their labels take the room these leave them)
    if (auto* well = dynamic_cast<TWellItem*>(&Item)) {
        std::vector<TRect> beside;
        for (int32_t i = 0; i < Count(); ++i) {
            TKVItem* other = PlacedItem(i);
            if (!other || other == &Item) continue;
            // Wells give just their own rectangle here. Measuring them by drawing would prepare
            // them, which would measure this well again, and two wells would call each other
            // without end.
            beside.push_back(isWellItem(other) ? other->GetDrawRect() : extentOf(*other));
        }
        well->SetBeside(std::move(beside));
    }
}

// An object already placed in the same role is not added again, though a borehole may stand once
// as a log and once as a well. Null and objects of other types add nothing.
void TDrawing::AddItem(TObject* AItem, bool IsWell) {
    if (!AItem || FindItem(AItem, IsWell) >= 0) return;
    std::unique_ptr<TKVItem> item;
    TObjectList* parent = nullptr;
    if (dynamic_cast<TAbstractProfil*>(AItem)) {
        if (IsWell)
            item = std::make_unique<TWellItem>();
        else
            item = std::make_unique<TProfilItem>();
        parent = FBoreholeCollection;
    } else if (dynamic_cast<TBaseDrawing*>(AItem)) {
        item = std::make_unique<TCrossSectionItem>();
        parent = FCrossSectionCollection;
    }
    if (!item) return;
    item->SetParentCollection(parent);
    item->SetItemToDisplay(AItem);
    // The object to display must be set by now, because freePlace draws the item to measure it.
    // The item joins the list afterwards; otherwise it would count as an obstacle to itself.
    item->SetPosition(freePlace(*item));
    Add(item.release());
}

// Gives the union of the item's rectangle and what it draws: a rectangle from 0 to 100 and a
// drawing from -20 to 80 give -20 to 100. With Free the item is measured without the sheet's
// frame, and the second PrepareItem puts the frame back.
TRect TDrawing::extentOf(TKVItem& Item, bool Free) const {
    // what the item draws (a log's sign labels, a section's distance labels) and its own rectangle
    TRect r = Item.GetDrawRect();
    TBoundsCanvas c;
    PrepareItem(Item);
    if (Free) Item.SetSheetFrame(std::nullopt);
    Item.Draw(TPoint{0, 0}, c);
    if (Free) PrepareItem(Item);
    if (const std::optional<TRect> b = c.Bounds())
        r = TRect{std::min(r.Left, b->Left), std::min(r.Top, b->Top), std::max(r.Right, b->Right),
                  std::max(r.Bottom, b->Bottom)};
    return r;
}

// Collects candidate places, sorts them and returns the first that lies inside the frame and clear
// of the others. The calculation is in 64 bits, so that sums near the 32-bit limits do not
// overflow; the result is clamped at the end.
TPoint TDrawing::freePlace(TKVItem& Item) const {
    // the sheet's frame below the title block, beginning at the top left place new items always took, a
    // little inside the frame
    const TPageSetup* ps = FPageSetup.get();
    const TRect frame = ps ? ps->Frame() : TRect{0, 0, 2100, 2970};
    const int64_t frameLeft = frame.Left;
    const int64_t left = frameLeft + 100;
    const int64_t top = int64_t{frame.Top} + 350;
    const int64_t right = frame.Right;
    const int64_t bottom = frame.Bottom;
    constexpr int64_t gap = 50;
    // the item's size and how far its drawing starts from its position, with all it draws where it has
    // the room (a log's samples' names whole, as the log lays them out)
    const TRect r = extentOf(Item, true);
    const TPoint at = Item.Position();
    // The places mean the left and top edge of the drawing, not the item's position. If the
    // drawing starts 20 left of the position, dx is -20, and a place at 100 gives the position
    // 120.
    const int64_t dx = int64_t{r.Left} - at.X, dy = int64_t{r.Top} - at.Y;
    // At least 1, so that an item that draws nothing still takes up a spot.
    const int64_t w = std::max<int64_t>(int64_t{r.Right} - r.Left, 1), h = std::max<int64_t>(int64_t{r.Bottom} - r.Top, 1);
    std::vector<TRect> taken;
    for (int32_t i = 0; i < Count(); ++i)
        if (TKVItem* placed = PlacedItem(i)) taken.push_back(extentOf(*placed));
    // the places beside and below the items there, in reading order
    std::vector<std::pair<int64_t, int64_t>> places{{left, top}};
    for (const TRect& t : taken) {
        // Three places for each item: to its right, below it at its own left edge, and below it at
        // the left margin. An item ending at 600 offers 650 on its right.
        places.emplace_back(int64_t{t.Right} + gap, t.Top);
        places.emplace_back(int64_t{t.Left}, int64_t{t.Bottom} + gap);
        places.emplace_back(left, int64_t{t.Bottom} + gap);
    }
    // a place from which the item would reach past the frame's right edge or foot also moves back as far
    // as the frame (and the title block above) lets it, to hold an item nearly as large as the room
    const size_t found = places.size();
    // The bound is fixed beforehand because the loop itself appends to the list. The pair is
    // copied for the same reason: growing the vector can move its elements, and a reference would
    // then dangle.
    for (size_t i = 0; i < found; ++i) {
        const auto [x, y] = places[i];
        // With the right edge at 2100 and a width of 500, a place at 1800 moves back to 1600. An
        // item wider than the frame ends up at the frame's left edge.
        const int64_t backX = std::max(frameLeft, std::min(x, right - w)),
                      backY = std::max(top, std::min(y, bottom - h));
        if (backX != x || backY != y) places.emplace_back(backX, backY);
    }
    // From top to bottom, then from left to right, as the search below takes the first place that
    // fits.
    std::sort(places.begin(), places.end(),
              [](const auto& A, const auto& B) { return A.second != B.second ? A.second < B.second : A.first < B.first; });
    auto clear = [&](int64_t X, int64_t Y) {
        return std::none_of(taken.begin(), taken.end(), [&](const TRect& t) {
            // A distance of exactly the gap counts as clear: beside an item ending at 600, 650 is
            // accepted and 649 is not.
            return X < int64_t{t.Right} + gap && int64_t{t.Left} < X + w + gap && Y < int64_t{t.Bottom} + gap &&
                   int64_t{t.Top} < Y + h + gap;
        });
    };
    auto inside = [&](int64_t X, int64_t Y) {
        return X >= frameLeft && Y >= top && X + w <= right && Y + h <= bottom;
    };
    for (const auto& [x, y] : places)
        if (inside(x, y) && clear(x, y)) return TPoint{Clamp32(x - dx), Clamp32(y - dy)};
    // a sheet too small for it: apart from the others all the same, as near to its top left as can be
    const auto best = std::min_element(places.begin(), places.end(), [&](const auto& A, const auto& B) {
        const bool a = A.first >= frameLeft && A.second >= top && clear(A.first, A.second);
        const bool b = B.first >= frameLeft && B.second >= top && clear(B.first, B.second);
        if (a != b) return a;
        return std::max(A.first + w - right, A.second + h - bottom) < std::max(B.first + w - right, B.second + h - bottom);
    });
    return TPoint{Clamp32(best->first - dx), Clamp32(best->second - dy)};
}

// Takes away one placement in the given role, unlike RemoveProfilOrCS, and does nothing if there
// is none.
void TDrawing::RemoveItem(TObject* AItem, bool IsWell) {
    const int32_t i = FindItem(AItem, IsWell);
    if (i < 0) return;
    LetGoOf(Items(i));
    FreeAt(i);
    CurItem = nullptr;
}

// Boreholes and sections are looked up by the object a placed item displays, with IsWell deciding
// between the two roles of a borehole. Any other object is looked for as a list entry itself. Null
// or no match gives -1.
int32_t TDrawing::FindItem(TObject* ItemToDisplay, bool IsWell) {
    if (!ItemToDisplay) return -1;
    const bool borehole = dynamic_cast<TAbstractProfil*>(ItemToDisplay) != nullptr;
    const bool section = dynamic_cast<TBaseDrawing*>(ItemToDisplay) != nullptr;
    if (!borehole && !section) return IndexOf(ItemToDisplay);
    for (int32_t i = 0; i < Count(); ++i) {
        TKVItem* item = PlacedItem(i);
        if (!item || item->ItemToDisplay() != ItemToDisplay) continue;
        if (section || isWellItem(item) == IsWell) return i;
    }
    return -1;
}

void TDrawing::InitalizeItems(TObjectList* TheBoreholes, TObjectList* TheCrossSections) {
    FBoreholeCollection = TheBoreholes;
    FCrossSectionCollection = TheCrossSections;
    for (TObject* o : *this) {
        auto* item = dynamic_cast<TKVItem*>(o);
        if (!item) continue;
        // The parent collection is set before InitalizeItem is called, and AddItem likewise sets
        // it before the object to display.
        if (isBoreholeItem(item))
            item->SetParentCollection(TheBoreholes);
        else if (dynamic_cast<TCrossSectionItem*>(item))
            item->SetParentCollection(TheCrossSections);
        item->InitalizeItem();
    }
}

int32_t TDrawing::EditItem() {
    // With no current item both casts give null, so the result is 2, as for items of other types.
    if (dynamic_cast<TFreeText*>(CurItem) || dynamic_cast<TOLEItem*>(CurItem)) return CurItem->Edit();
    return 2;
}

void TDrawing::DumpFields(TObjectDumper& D) const {
    D.Field("UseGrid", FUseGrid);
    D.Field("GridWidth", FGridWidth);
    D.Field("NoScaleBar", FNoScaleBar);
    TBaseDrawing::DumpFields(D);
}

void RegisterDrawingClasses() {
    RegisterPolyLineClasses();
    RegisterPlacedItemClasses();
    RegisterCrossSectionClasses();
    // ReadData and WriteData are registered as a pair, so both have to keep to the same stream
    // layout.
    RegisterObjectClass<TDrawing>(&TDrawing::ReadData, &TDrawing::WriteData);
}

} // namespace kv
