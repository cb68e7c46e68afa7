/*
 * Keeps the drawing of a well in three lists (bore sections, fillings, remaining elements) and
 * edits, labels, draws and stores it. Element coordinates are relative to the zero line, the point
 * where the well axis meets the depth origin; drawing and hit tests shift by it. Edits go through
 * a list change, then a resort by depth, and then diameters and depths are derived anew for the
 * fillings. Shared settings such as scale and label distances reach the elements through
 * UpdateItems. Paper, screen and CAD output begin with placeLabels, which leaves label positions
 * and the cut flags behind for the drawing that follows.
 */
#include "core/borehole/well_sketch.h"

#include "core/foundation/field_ranges.h"
#include "core/foundation/stored_numbers.h"
#include "core/project/object_overview.h"

#include "core/borehole/borehole_parts.h"
#include "core/borehole/well_head.h"
#include "core/borehole/well_special.h"
#include "core/column/draw_item.h"
#include "core/column/label_spread.h"
#include "core/foundation/cad_export.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/file_format.h"
#include "core/foundation/object_dumper.h"
#include "core/foundation/object_list.h"
#include "core/foundation/stream_font.h"
#include "core/foundation/stream_strings.h"
#include "core/foundation/text_box.h"
#include "core/logsymbols/free_text.h"
#include "core/logsymbols/ole_item.h"
#include "core/logsymbols/water_level_symbol.h"
#include "core/settings/settings_variables.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/canvas.h"
#include "platform/rtl/arith.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/number_input.h"
#include "platform/rtl/stream.h"
#include "platform/ui/inspector.h"

#include <algorithm>
#include <cmath>

namespace kv {

namespace {

/// The least gap between the well's widest element and the texts beside it (its labels, its depth
/// labels), drawing units.
constexpr int64_t WellClearGap = 20;

} // namespace

void RegisterWellSketchClass() {
    RegisterObjectClass<TAusbau>(&TAusbau::Load, &TAusbau::Store);
}

TAusbau::TAusbau(TStreamFont* AMainFont, TStreamFont* AProfilFont)
    : TAbstractProfil(AMainFont, AProfilFont), FUseBorehooleAppendix(true), FHorzScale(10),
      FFillings(std::make_unique<TMySortList>(true, 0)), FCasings(std::make_unique<TObjectList>(true, 0)) {
    // The staff already exists here because the base constructor made it. The hook is set from
    // this body because a virtual call made inside the base constructor would reach only the base
    // version.
    FMessLatte->SetVisible(false);
    HookRodEvents();
    FTextWidthLeft = 150; // the spacing of the elements' own depth labels: 100 + 30 + 20
    FTextDistLeft = 0;
    FTextDistRight = 200;
}

// Both lists exist from the start, so methods that walk them work on a blank sketch too; Load
// later replaces them as a whole.
TAusbau::TAusbau(TBlank b)
    : TAbstractProfil(b), FFillings(std::make_unique<TMySortList>(true, 0)),
      FCasings(std::make_unique<TObjectList>(true, 0)) {}

TAusbau::~TAusbau() {
    FFillings.reset();
    FCasings.reset();
}

// Restricts the layer list to bore sections. Null is refused as well, since a dynamic_cast of null
// gives null.
bool TAusbau::acceptsLayer(const TObject* Item) const {
    return dynamic_cast<const THoleSymbol*>(Item) != nullptr;
}

// Gathers a fresh view of the bore in list order. The pointers are borrowed from the lists, so a
// result must not be kept across an insertion or deletion; callers here ask for a new one each
// time.
TWellBore TAusbau::Bore() const {
    TWellBore b;
    for (int32_t i = 0; i < FLayers->Count(); ++i)
        if (auto* s = dynamic_cast<THoleSymbol*>(FLayers->Items(i))) b.Sections.push_back(s);
    for (int32_t i = 0; i < FFillings->Count(); ++i)
        if (auto* f = dynamic_cast<TFillSymbol*>(FFillings->Items(i))) b.Fillings.push_back(f);
    return b;
}

// --- geometry ---

int32_t TAusbau::GetMiddle() const {
    // The axis lies the label width plus the label distance right of the sketch's left edge: 300
    // and 200 put it at 500. The bounds are half the 32-bit range because GetWidth doubles the
    // value, which would otherwise overflow.
    return static_cast<int32_t>(
        std::clamp<int64_t>(int64_t(FTextWidthRight) + FTextDistRight, INT32_MIN / 2, INT32_MAX / 2));
}

int32_t TAusbau::sideX() const {
    const int64_t x = FPosition.X;
    // Without depth labels there is nothing to keep clear of the well, so the staff stays at the
    // sketch's own left edge.
    if (!FShowDepth) return Clamp32(x);
    // the depth labels left of the well keep clear of its widest element: a well wider than the room left
    // of its axis moves them, and the staff beside them, further left
    int64_t left = 0;
    // DrawRect is measured from the axis, so a part reaching left has a negative Left and its
    // negation is the reach. An element wholly right of the axis does not count, because left
    // starts at 0.
    for (const TAusbauItem* i : wellItems())
        left = std::max<int64_t>(left, -int64_t{i->DrawRect().Left});
    const int64_t end = int64_t{zeroLine().X} - left - WellClearGap;
    const int64_t labels = x + FTextDistLeft + DepthLeaderRun + DepthLeaderSlant + DepthLeaderTail;
    // Only an overlap moves the side, and only leftwards. With x at 0, the axis at 500 and a reach
    // of 400, the room ends at 500 - 400 - 20 = 80; labels ending at 100 therefore give a side of
    // -20.
    return Clamp32(x - std::max<int64_t>(0, labels - end));
}

int32_t TAusbau::GetWidth() const {
    return 2 * GetMiddle();
}

// Sections and fillings come in through Bore; from the third list every draw item counts, not just
// the well's own parts, so a text or water level below the well can set the depth. The result
// drives the height, the staff and the check against the foot.
double TAusbau::greatestDepth() const {
    std::vector<TDrawItem*> others;
    if (FCasings)
        for (TObject* o : *FCasings)
            if (auto* d = dynamic_cast<TDrawItem*>(o)) others.push_back(d);
    return WellMaxDepth(Bore(), others);
}

void TAusbau::HookRodEvents() {
    TAbstractProfil::HookRodEvents();
    // Installed after the base's hooks so that this answer is the one that stays. The depth is
    // worked out when the staff asks, so it follows later edits; the callback holds this sketch's
    // address and must not be called after the sketch is gone.
    if (FMessLatte) FMessLatte->OnGetDepthValue = [this] { return greatestDepth(); };
}

int32_t TAusbau::GetHeight() const {
    const double d = greatestDepth();
    // A scale of 0 would divide by zero, so the depth part is then left out and only the name,
    // altitude and base heights remain. The sum runs in 64 bits and is clamped on return.
    const int64_t h = int64_t(FScale ? Round32(d * UnitsPerMeter / FScale) : 0) + FNameHeight +
                      FAltitudeHeight + FBaseHeight;
    return static_cast<int32_t>(std::clamp<int64_t>(h, INT32_MIN, INT32_MAX));
}

TD2DMatrix3x2F TAusbau::GetZerolineTransformation() const {
    // The screen counterpart of zeroLine in DIP. Both must describe the same point, otherwise
    // paper and screen would place the elements differently.
    return TD2DMatrix3x2F::Translation(MM10ToDIP(static_cast<float>(int64_t(FPosition.X) + GetMiddle())),
                                       MM10ToDIP(static_cast<float>(GetDepthOrigin())));
}

TPoint TAusbau::zeroLine() const {
    return TPoint{Clamp32(int64_t{FPosition.X} + GetMiddle()), GetDepthOrigin()};
}

// --- record ---

void TAusbau::Store(TStream& S) {
    // The fields go out in the order in which Load takes them for the newest layout, without
    // version tests. A field added here needs its reading at the same place in Load, guarded by a
    // file version so that older records still line up.
    TAbstractProfil::Store(S);
    S.WriteInt32(FHorzScale);
    S.WriteBool(FShowDepth);
    S.WriteBool(FVisible);
    S.WriteBool(FUseBorehooleAppendix);
    WriteStr(S, FAppendix);
    S.WriteInt32(FDepthIntend);
    FFillings->WriteData(S);
    FCasings->WriteData(S);
}

void TAusbau::Load(TStream& S) {
    TAbstractProfil::Load(S);
    FHorzScale = ReadHeldWhole(S, ranges::Scale, TStored::Small);
    FShowDepth = S.ReadBool();
    FVisible = S.ReadBool();
    // Older records lack these fields, so reading them regardless would shift everything behind
    // them. Below 65 the sketch falls back to the borehole's appendix with an empty text of its
    // own.
    if (FileAtLeast65) {
        FUseBorehooleAppendix = S.ReadBool();
        FAppendix = ReadStr(S, FileAtLeast70);
    } else {
        FUseBorehooleAppendix = true;
        FAppendix.clear();
    }
    if (FileAtLeast70) FDepthIntend = ReadHeldWhole(S, ranges::SheetDistance);
    // Both lists are read into locals and checked before they replace the members. If reading or a
    // check throws, the members keep their old contents and the locals are destroyed with what
    // they own. Ownership is set after ReadData so that it holds whatever the read left there.
    auto fillings = std::make_unique<TMySortList>(true, 0);
    fillings->ReadData(S);
    fillings->DestroyObjects = true;
    auto casings = std::make_unique<TObjectList>(true, 0);
    casings->ReadData(S);
    casings->DestroyObjects = true;
    // The class checks carry the unchecked static_casts used on these lists in MarkAll,
    // DeleteMarkedItem and the scale loops below. A foreign object must therefore stop the load
    // here.
    for (int32_t i = 0; i < fillings->Count(); ++i)
        if (!dynamic_cast<TFillSymbol*>(fillings->Items(i)))
            throw EReadError(QStringLiteral("Die Füllungsliste enthält ein Objekt %1")
                                 .arg(fillings->Items(i)->ClassName()));
    for (int32_t i = 0; i < casings->Count(); ++i)
        if (!dynamic_cast<TDrawItem*>(casings->Items(i)))
            throw EReadError(
                QStringLiteral("Die Ausbauliste enthält ein Objekt %1").arg(casings->Items(i)->ClassName()));
    FFillings = std::move(fillings);
    FCasings = std::move(casings);
    for (TObject* o : *FFillings)
        static_cast<TDrawItem*>(o)->SetScale(FScale);
    for (TObject* o : *FCasings)
        static_cast<TDrawItem*>(o)->SetScale(FScale);
    // Files before 68 get no indent for the depth labels, whatever value the base record has put
    // into the field.
    if (!FileAtLeast68) FTextDistLeft = 0;
    // Has to come after the new lists are in place, because the fillings take their diameter from
    // the sections of the bore.
    UpdateFillings();
}

// --- editing ---

void TAusbau::SetScale(int32_t Value) {
    // The value is stored first because UpdateItems reads FScale when it hands the scale to the
    // elements.
    FScale = Value;
    UpdateItems();
    FMessLatte->SetScale(Value);
}

// Pushes the sketch's settings into the elements, which hold copies of them. It must run after a
// change to the scale, the label column or the font hook, and after an element is added by a way
// that does not set these values itself.
void TAusbau::UpdateItems() {
    auto update = [&](TObject* o) {
        auto* d = dynamic_cast<TDrawItem*>(o);
        if (!d) return;
        d->SetScale(FScale);
        if (auto* s = dynamic_cast<TSpecialSymbol*>(d)) {
            // Water levels keep a fixed short text column of their own; the well's label width and
            // distance would not suit their texts beside the glyph.
            if (dynamic_cast<TWaterlevelSymbol*>(s)) {
                s->SetTextDist(20);
                s->SetTextExt(155);
            } else {
                s->SetTextExt(FTextWidthRight);
                s->SetTextDist(FTextDistRight);
            }
        }
        if (auto* a = dynamic_cast<TAusbauItem*>(d)) a->SetHorzScale(FHorzScale);
        // The font is looked up when the text asks for it, so exchanging the profile font later
        // needs no new hook.
        if (auto* t = dynamic_cast<TFreeText*>(d)) t->SetOnGetStandardFont([this] { return fProfilFont; });
    };
    for (TObject* o : *FLayers)
        update(o);
    for (TObject* o : *FFillings)
        update(o);
    for (TObject* o : *FCasings)
        update(o);
    FMessLatte->SetScale(FScale);
}

double TAusbau::GetMaxDiameter() const {
    // The bore gives the diameter in whole thousandths; UpdateFillings multiplies by 1000 and
    // rounds, which takes out the floating-point error on the way back (219 to 0.219 to 219).
    return MaxHoleDiameter(Bore()) / 1000.0;
}

int32_t TAusbau::GetHoleDiameterAt(double Depth) const {
    return HoleDiameterAt(Bore(), Depth);
}

// Every filling gets the widest diameter of the whole bore, not the one at its own depth. It must
// therefore run again whenever a section is added, removed or changed.
void TAusbau::UpdateFillings() {
    const int32_t d = Round32(GetMaxDiameter() * 1000);
    for (TObject* o : *FFillings)
        if (auto* f = dynamic_cast<TFillSymbol*>(o)) f->SetDurchmesser(d);
}

// Makes the fillings join without gaps: each begins at the depth where its predecessor ends, the
// first at 0. Depths 3, 8 and 12 give the beginnings 0, 3 and 8. The list must already be sorted
// by depth, so Resort comes first.
void TAusbau::ChainFillings() {
    if (FFillings->Count() == 0) return;
    FFillings->DrawItem(0)->SetSndDepth(0);
    for (int32_t i = 1; i < FFillings->Count(); ++i)
        FFillings->DrawItem(i)->SetSndDepth(FFillings->DrawItem(i - 1)->Depth());
}

TAusbauSymbol TAusbau::IDtoSymboltype(int32_t AID) {
    switch (AID) {
    case 501:
        return asFilterkies;
    case 502:
        return asBohrklein;
    case 503:
        return asTon;
    case 509:
        return asFiltersand;
    case 510:
        return asGegenfilter;
    case 511:
        return asNoFilling;
    case 513:
        return asZement;
    // An id without an entry of its own, 504 for instance, comes out as asHole, so the result does
    // not tell a bore section from an unknown id.
    default:
        return asHole;
    }
}

// Files an element by its class and hands it over to that list. Sections and fillings are sorted
// in and the values derived from them renewed; anything else is appended, and being last means
// being drawn in front.
void TAusbau::fileItem(TDrawItem* Item) {
    if (dynamic_cast<THoleSymbol*>(Item)) {
        FLayers->Add(Item);
        ResortLayers();
        UpdateFillings();
    } else if (dynamic_cast<TFillSymbol*>(Item)) {
        FFillings->Add(Item);
        FFillings->Resort();
        UpdateFillings();
        ChainFillings();
    } else {
        FCasings->Add(Item);
    }
}

// Returns 1 when the element was added, 2 when its dialog was not confirmed and 0 for a kind that
// is not made here. In the last two cases the sketch and its selection stay untouched.
int32_t TAusbau::AddDrawItem(TAusbauSymbol ASymbol, double ADepth, bool DoPrompt) {
    std::unique_ptr<TAusbauItem> item;
    const int32_t w = GetWidth();
    switch (ASymbol) {
    case asHole:
        item = THoleSymbol::CreateWithValues(ADepth, FScale, w, 0);
        break;
    case asFullCasing:
    case asFilterCasing:
    case asKonus:
    case asURohr: {
        auto p = TCasingSymbol::CreateWithValues(ADepth, FScale, w, 0);
        p->SetCasingType(ASymbol);
        item = std::move(p);
        break;
    }
    case asPumpe:
    case asKappe: {
        auto p = TAusbauSpecial::CreateWithValues(ADepth, FScale, w, 0);
        p->SetCasingType(ASymbol);
        item = std::move(p);
        break;
    }
    case asSEBA:
        item = TSEBAKappe::CreateWithValues(ADepth, FScale, w, 0);
        break;
    case asWellHead:
        item = TWellHead::CreateWithValues(ADepth, FScale, w, 0);
        break;
    case asFilterkies:
    case asBohrklein:
    case asTon:
    case asFiltersand:
    case asGegenfilter:
    case asNoFilling:
    case asZement: {
        // Fillings are created with 0 where the other kinds get the sketch's width; their diameter
        // is set by UpdateFillings once fileItem has put them into the list.
        auto f = TFillSymbol::CreateWithValues(ADepth, FScale, 0, 0);
        f->SetFillType(ASymbol);
        item = std::move(f);
        break;
    }
    default:
        return 0; // concrete, manholes and horizontal filters are made through the special element
    }
    // The element still belongs to the unique_ptr here, so leaving the dialog without confirming
    // destroys it. Only after this point is the old marking cleared and ownership passed on.
    if (DoPrompt && item->Edit() != 1) return 2;
    MarkAll(false);
    item->SetTextExt(FTextWidthRight);
    item->SetTextDist(FTextDistRight);
    item->SetHorzScale(FHorzScale);
    item->SetMarked(true);
    TAusbauItem* raw = item.release();
    fileItem(raw);
    FActivItem = raw;
    SetCurrent(raw);
    return 1;
}

// The order matters: the fillings are sorted before ChainFillings links neighbours, and the
// sections are settled before their diameter is passed on.
void TAusbau::ResortItems() {
    ResortLayers();
    FFillings->Resort();
    UpdateFillings();
    ChainFillings();
}

void TAusbau::AfterItemEdit(TDrawItem* AItem) {
    if (!AItem) return;
    // An edited depth can change an element's place among the sections or fillings, so those are
    // sorted again. The third list is left alone because its order is the drawing order chosen by
    // the user.
    if (isLayer(AItem)) {
        ResortLayers();
        UpdateFillings();
    } else if (FFillings->IndexOf(AItem) >= 0) {
        FFillings->Resort();
        ChainFillings();
    }
}

int32_t TAusbau::EditItem() {
    // With nothing active the result is the same 2 that AddDrawItem gives for an unconfirmed
    // dialog, so callers see no change in either case.
    if (!FActivItem) return 2;
    FActivItem->OnApplySettings = FOnApplySettings;
    const int32_t result = FActivItem->Edit();
    if (result == 1) AfterItemEdit(FActivItem);
    return result;
}

void TAusbau::InsertSpecialItem(TDrawItem* AItem) {
    if (!AItem) return;
    // The element goes to the end of the third list whatever its class, which puts it in front. It
    // has to be in the list before UpdateItems runs, since that is how it receives the scale and
    // label settings.
    FCasings->Add(AItem);
    UpdateItems();
    UpdateFillings();
    SetMarked(false);
    MarkAll(false);
    FActivItem = AItem;
    AItem->SetMarked(true);
}

bool TAusbau::PasteItem(TDrawItem* AItem) {
    if (!AItem) return false;
    if (dynamic_cast<THoleSymbol*>(AItem))
        FLayers->Add(AItem);
    else if (dynamic_cast<TFillSymbol*>(AItem))
        FFillings->Add(AItem);
    else
        FCasings->Add(AItem);
    UpdateItems();
    UpdateFillings();
    // The old marking, of the sketch as well as of its elements, is cleared before the new element
    // is marked; the other way round MarkAll would unmark it again.
    SetMarked(false);
    MarkAll(false);
    FActivItem = AItem;
    AItem->SetMarked(true);
    return true;
}

void TAusbau::MarkAll(bool NewState) {
    TAbstractProfil::MarkAll(NewState);
    for (TObject* o : *FFillings)
        static_cast<TDrawItem*>(o)->SetMarked(NewState);
    for (TObject* o : *FCasings)
        static_cast<TDrawItem*>(o)->SetMarked(NewState);
}

void TAusbau::SetMarked(bool Value) {
    TAbstractProfil::SetMarked(Value); // marking the sketch unmarks every element (MarkAll)
}

// Answers true only when the selection really changed. The base goes first; for the sketch itself,
// the staff and the sections its refusal is final, and an element that is already current also
// gives false.
bool TAusbau::ActivateObject(TObject* AObject) {
    if (TAbstractProfil::ActivateObject(AObject)) return true;
    if (!AObject || AObject == this || AObject == FMessLatte.get() || isLayer(AObject)) return false;
    if (FFillings->IndexOf(AObject) < 0 && FCasings->IndexOf(AObject) < 0) return false;
    auto* item = static_cast<TDrawItem*>(AObject);
    if (item == GetCurrent()) return false;
    SetCurrent(item);
    MarkCurrentItem();
    return true;
}

// Finds the owning list by identity. Null, the staff or an element already taken out for undo
// belong to none and give null, which DeleteMarkedItem takes as nothing to delete.
TObjectList* TAusbau::listOf(const TObject* Item) const {
    if (!Item) return nullptr;
    if (FLayers->IndexOf(Item) >= 0) return FLayers.get();
    if (FFillings->IndexOf(Item) >= 0) return FFillings.get();
    if (FCasings->IndexOf(Item) >= 0) return FCasings.get();
    return nullptr;
}

TRestoreState TAusbau::DeleteMarkedItem() {
    // The element deleted is the active one; marks are not consulted. The list is found first
    // because the steps after the removal depend on which list it was.
    TObjectList* list = listOf(FActivItem);
    if (!list) return rsNone;
    TDrawItem* item = FActivItem;
    const int32_t index = list->IndexOf(item);
    // References to the element are released while it is still in the list. OldItem then takes
    // ownership, destroying the element kept from an earlier deletion, so one step can be undone;
    // list->Delete is relied on to drop the entry without freeing it.
    LetGoOf(item);
    OldItem.reset(item);
    list->Delete(index);
    if (list == FLayers.get()) {
        ResortLayers();
        UpdateFillings();
    } else if (list == FFillings.get()) {
        FFillings->Resort();
        ChainFillings();
    }
    TDrawItem* next = nullptr;
    // The selection moves to the element now standing at the freed index, or to the first one if
    // the last was deleted. Of three elements, deleting index 1 selects the former index 2 and
    // deleting index 2 selects index 0; an emptied list clears the selection.
    if (list->Count() > 0) next = static_cast<TDrawItem*>(list->Items(index < list->Count() ? index : 0));
    FActivItem = next;
    SetCurrent(next);
    return rsSymbol;
}

void TAusbau::LetGoOf(TDrawItem* Item) {
    letGoOf(Item, TLeaveKind::WellItem);
}

// Releasing OldItem hands the element back to its list and leaves nothing to restore, so a second
// call does nothing. Sections and fillings return to their place by depth, other elements to the
// end of the list.
void TAusbau::RestoreItem() {
    if (!OldItem) return;
    TDrawItem* item = OldItem.release();
    fileItem(item);
    FActivItem = item;
}

// Only the third list has a free order; sections and fillings are sorted by depth, so a position
// chosen by hand would not last.
bool TAusbau::EnableDrawOrder() {
    return GetCurrent() && FCasings->IndexOf(GetCurrent()) >= 0;
}

bool TAusbau::SetDrawOrder(TDrawOrder Direction) {
    const int32_t i = GetCurrent() ? FCasings->IndexOf(GetCurrent()) : -1;
    if (i < 0) return false;
    // Index 0 is drawn first and lies at the back, the last index at the front. Of four elements,
    // moving index 1 to the foreground puts it at index 3. An element already at the end it is
    // sent to stays there and the result is still true.
    const int32_t last = FCasings->Count() - 1;
    switch (Direction) {
    case doForeground:
        FCasings->Move(i, last);
        break;
    case doBackground:
        FCasings->Move(i, 0);
        break;
    case doForeward:
        if (i < last) FCasings->Move(i, i + 1);
        break;
    case doBackward:
        if (i > 0) FCasings->Move(i, i - 1);
        break;
    }
    return true;
}

void TAusbau::RefreshOLEItems() {
    for (TObject* o : *FCasings)
        if (auto* i = dynamic_cast<TOLEItem*>(o)) i->RefreshItem();
}

bool TAusbau::MoveCaption(TDirection Direction) {
    if (auto* a = dynamic_cast<TAusbauItem*>(FActivItem)) return a->MoveCaption(Direction);
    return false;
}

int32_t TAusbau::ExecuteOverview(TOverviewType Kind) {
    TObjectList* list = nullptr;
    QString caption;
    switch (Kind) {
    case otDrilling:
        list = FLayers.get();
        caption = QStringLiteral("Übersicht: Bohrabschnitte");
        break;
    case otFillings:
        list = FFillings.get();
        caption = QStringLiteral("Übersicht: Bohrlochfüllungen");
        break;
    case otMisc:
        list = FCasings.get();
        caption = QStringLiteral("Übersicht: Sonstige Ausbauelemente");
        break;
    default:
        break;
    }
    int32_t result = 2;
    if (list) {
        // an element deleted in the overview goes the sketch's own way (kept for undo, the lists
        // chained anew); the selection does not point to it afterwards
        result = ExecuteObjectOverview(caption, list, [this, list](TObject* Object) {
            auto* item = dynamic_cast<TDrawItem*>(Object);
            if (!item || list->IndexOf(item) < 0) return;
            // DeleteMarkedItem works on FActivItem and selects a neighbour afterwards, so the
            // selection is put aside and set back. Where it was the deleted element itself, null
            // is kept instead.
            TDrawItem* active = FActivItem == item ? nullptr : FActivItem;
            TDrawItem* current = GetCurrent() == item ? nullptr : GetCurrent();
            FActivItem = item;
            DeleteMarkedItem();
            FActivItem = active;
            SetCurrent(current);
        });
    }
    // Runs whatever the dialog's result, so elements changed there have the sketch's settings and
    // diameter again before the next drawing.
    UpdateItems();
    UpdateFillings();
    return result;
}

void TAusbau::GetRectCurItem(TRect& R) {
    if (FMarked) {
        R = GetDrawRect();
        return;
    }
    if (TDrawItem* c = GetCurrent()) {
        // Elements know their place relative to the zero line, so the rectangle is shifted to
        // sheet coordinates. SetCurItemPos subtracts the same point; the two must stay inverse or
        // an element would jump when it is dragged.
        const TPoint z = zeroLine();
        const TRect r = c->DrawRect();
        R = Rect(r.Left + z.X, r.Top + z.Y, r.Right + z.X, r.Bottom + z.Y);
        return;
    }
    R = TRect{};
}

void TAusbau::SetCurItemPos(const TRect& R) {
    if (FMarked) {
        // For the sketch as a whole only the corner is taken; its size follows from label widths
        // and depth and cannot be set by dragging.
        FPosition = TPoint{R.Left, R.Top};
        return;
    }
    if (TDrawItem* c = GetCurrent()) {
        const TPoint z = zeroLine();
        c->SetDrawRect(Rect(R.Left - z.X, R.Top - z.Y, R.Right - z.X, R.Bottom - z.Y));
    }
}

// --- hit tests ---

TCursorPos TAusbau::IsHit(TCanvas*, TPoint Pos, TRect& R) {
    // R starts as the rectangle of the selection before the test and is replaced when an element
    // is hit. The test also moves the selection: a hit element becomes current, and a miss clears
    // it.
    GetRectCurItem(R);
    const TPoint z = zeroLine();
    const TPoint local{Pos.X - z.X, Pos.Y - z.Y};
    auto test = [&](TObjectList& L, bool Backwards) -> TCursorPos {
        for (int32_t k = 0; k < L.Count(); ++k) {
            auto* d = dynamic_cast<TDrawItem*>(L.Items(Backwards ? L.Count() - 1 - k : k));
            if (!d) continue;
            TRect r;
            const TCursorPos p = d->IsHit(local, r);
            if (p == cpInSpecial || p == cpOnBorder) {
                SetCurrent(d);
                R = Rect(r.Left + z.X, r.Top + z.Y, r.Right + z.X, r.Bottom + z.Y);
                return p;
            }
        }
        return cpNone;
    };
    // The lists are searched from front to back, the reverse of the drawing order, so that of
    // overlapping elements the one on top is found.
    for (TObjectList* L : {FCasings.get(), static_cast<TObjectList*>(FFillings.get()),
                           static_cast<TObjectList*>(FLayers.get())})
        if (const TCursorPos p = test(*L, true); p != cpNone) return p;
    SetCurrent(nullptr);
    return PtInRect(GetDrawRect(), Pos) ? cpInProfil : cpNone;
}

TCursorPos TAusbau::D2IsHit(TD2DPoint2F Coordinates, const TD2DMatrix3x2F& Transform, TObject*& HitItem) {
    HitItem = nullptr;
    TDrawItem* hit = nullptr;
    // The staff hangs at sideX, not at the well axis, so it needs a matrix of its own. In a
    // Direct2D product the left matrix acts first: local placement, then the caller's transform,
    // as in the drawing.
    const TD2DMatrix3x2F staff =
        TD2DMatrix3x2F::Translation(MM10ToDIP(static_cast<float>(sideX())),
                                    MM10ToDIP(static_cast<float>(GetDepthOrigin()))) *
        Transform;
    if (TCursorPos p = FMessLatte->D2IsHit(Coordinates, staff, hit); p != cpNone) {
        HitItem = hit;
        return p;
    }
    const TD2DMatrix3x2F zero = GetZerolineTransformation() * Transform;
    auto test = [&](TObjectList& L, bool Backwards) -> TCursorPos {
        for (int32_t k = 0; k < L.Count(); ++k) {
            auto* d = dynamic_cast<TDrawItem*>(L.Items(Backwards ? L.Count() - 1 - k : k));
            if (!d) continue;
            if (const TCursorPos p = d->D2IsHit(Coordinates, zero, hit); p != cpNone) {
                HitItem = hit;
                return p;
            }
        }
        return cpNone;
    };
    if (TCursorPos p = test(*FCasings, true); p != cpNone) return p;
    if (TCursorPos p = test(*FFillings, false); p != cpNone) return p;
    if (TCursorPos p = test(*FLayers, false); p != cpNone) return p;
    // Nothing inside the sketch was hit, so the base tests the rest with the caller's plain
    // transform. Unlike IsHit, this method leaves the selection alone and reports through HitItem.
    return TAbstractProfil::D2IsHit(Coordinates, Transform, HitItem);
}

// --- drawing ---

std::vector<TAusbauItem*> TAusbau::wellItems() const {
    std::vector<TAusbauItem*> v;
    for (const TObjectList* L :
         {static_cast<const TObjectList*>(FLayers.get()), static_cast<const TObjectList*>(FFillings.get()),
          static_cast<const TObjectList*>(FCasings.get())})
        for (TObject* o : *L)
            if (auto* a = dynamic_cast<TAusbauItem*>(o)) v.push_back(a);
    return v;
}

// Collects the elements whose depths are written beside the well, by rising depth and without
// repeats. The list order here decides who speaks for a shared depth: the sort is stable, so a
// filling goes before a section and a section before other elements.
std::vector<TDrawItem*> TAusbau::depthItems(bool WellOnly) const {
    std::vector<TDrawItem*> v;
    for (const TObjectList* L :
         {static_cast<const TObjectList*>(FFillings.get()), static_cast<const TObjectList*>(FLayers.get()),
          static_cast<const TObjectList*>(FCasings.get())})
        for (TObject* o : *L) {
            auto* d = dynamic_cast<TDrawItem*>(o);
            if (d && (!WellOnly || dynamic_cast<TAusbauItem*>(d))) v.push_back(d);
        }
    auto key = [](const TDrawItem* d) {
        // A depth that is not a number counts as 0, because NaN in the comparison would break the
        // ordering std::stable_sort requires.
        const double k = d->AusbauDepth();
        return std::isnan(k) ? 0.0 : k;
    };
    std::stable_sort(v.begin(), v.end(),
                     [&](const TDrawItem* a, const TDrawItem* b) { return key(a) < key(b); });
    std::vector<TDrawItem*> unique;
    // The comparison is with the last depth kept, not with the last one seen. Of 5.00000, 5.00006
    // and 5.00012 the second is dropped and the third stays, being 0.00012 from the first.
    for (TDrawItem* d : v)
        if (unique.empty() || std::fabs(key(d) - key(unique.back())) >= 1e-4) unique.push_back(d);
    return unique;
}

// Lays out captions and water-level texts together so that they do not run into each other or into
// the well. It starts from undisplaced positions on each run, so repeated drawing does not let the
// labels wander, and it leaves FTextsCut, FCaptionsCut and FPastFoot for later queries.
void TAusbau::placeLabels() {
    TStreamFont font;
    if (fProfilFont) font.Assign(*fProfilFont);
    const double lineHeight = std::ceil(TextBoxLineHeight(font));
    const auto width = [&](const QString& Text) { return TextBoxWidth(Text, font); };
    // the well's outer edges beside the axis: no label text stands within them
    const std::vector<TAusbauItem*> items = wellItems();
    int64_t right = 0, left = 0;
    for (const TAusbauItem* i : items) {
        const TRect r = i->DrawRect();
        right = std::max<int64_t>(right, r.Right);
        left = std::max<int64_t>(left, -int64_t{r.Left});
    }
    const int64_t clearGap = WellClearGap;
    struct TEntry {
        TAusbauItem* Item = nullptr;
        TWaterlevelSymbol* Level = nullptr;
        TLabelBlock Block;
    };
    std::vector<TEntry> entries;
    for (TAusbauItem* i : items) {
        const bool onLeft = IsLeftPosition(i->BeschriftungsPos());
        // The drop is set back to 0 before GetBeschriftungsRect is read, otherwise the
        // displacement of the previous run would enter the new layout. Elements without a caption
        // get their clearance too but take no room below.
        i->SetLabelPlace(0, Clamp32((onLeft ? left : right) + clearGap));
        if (!WellLabels || i->Caption().isEmpty()) continue;
        const TRect r = i->GetBeschriftungsRect();
        // the text stands on the label line, the leader runs across the whole room
        entries.push_back(
            {i,
             nullptr,
             {r.Left, r.Right, int64_t{r.Bottom} - 2 - int64_t(lineHeight), int64_t{r.Bottom} + 1}});
    }
    // the glyphs of levels at near depths stand side by side along their lines, top down
    std::vector<TWaterlevelSymbol*> levels;
    for (TObject* o : *FCasings)
        if (auto* level = dynamic_cast<TWaterlevelSymbol*>(o)) {
            // Cleared before GlyphRect is measured, for the same reason as the label drops.
            level->SetGlyphLead(0);
            levels.push_back(level);
        }
    std::stable_sort(levels.begin(), levels.end(),
                     [](const TWaterlevelSymbol* a, const TWaterlevelSymbol* b) { return a->Depth() < b->Depth(); });
    {
        std::vector<TLabelBlock> glyphs;
        for (const TWaterlevelSymbol* level : levels) {
            const TRect r = level->GlyphRect(width);
            glyphs.push_back({r.Left, r.Right, r.Top, r.Bottom, true});
        }
        const std::vector<int64_t> leads = SpreadGlyphsAcross(glyphs);
        for (size_t k = 0; k < levels.size(); ++k)
            levels[k]->SetGlyphLead(Clamp32(leads[k]));
    }
    for (TWaterlevelSymbol* level : levels) {
        level->SetTextShift(0);
        level->SetTextLead(0);
        const int64_t x = level->DrawRect().Left;
        const int64_t start = x + Round32(level->Layout(false).TextX);
        // the texts of a level drawn in the well lead out of it, to the labels' side; they start after
        // the glyph where it stands (its lead takes them on as far as it)
        const int64_t glyphEnd = x + level->GlyphLead() + level->SymbolWidth() + level->TextDist();
        const int64_t led = start + level->GlyphLead();
        // The lead is relative to a text already carried along by its glyph, hence the subtraction
        // of led. For a level starting inside the well, a right edge of 150, a label distance of
        // 200, a glyph end of 120 and led at 90 give max(170, 200, 120) - 90 = 110. Beside the
        // well the text moves only if the glyph would cover its start.
        if (x < right)
            level->SetTextLead(
                Clamp32(std::max<int64_t>({right + clearGap, FTextDistRight, glyphEnd}) - led));
        else if (glyphEnd > led)
            level->SetTextLead(Clamp32(glyphEnd - led));
        double above = 0, below = 0;
        const bool movable = static_cast<TTextColumnSymbol*>(level)->TextSpan(lineHeight, above, below);
        const int64_t y = level->Scale() ? Round32(level->Depth() * UnitsPerMeter / level->Scale()) : 0;
        const int64_t textLeft = start + level->GlyphLead() + level->TextLead();
        // UsedWidth covers glyph, gap and text, so glyph and gap are taken off to leave the width
        // of the text alone.
        const int64_t textRight =
            textLeft + level->UsedWidth(width) - level->SymbolWidth() - level->TextDist();
        entries.push_back(
            {nullptr,
             level,
             {textLeft, textRight, y - int64_t(std::ceil(above)), y + int64_t(std::ceil(below)), movable}});
    }
    // The blocks go to the spreading from top to bottom. The resulting drops match the entries by
    // index, so the entries must not be reordered after this.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const TEntry& a, const TEntry& b) { return a.Block.Top < b.Block.Top; });
    std::vector<TLabelBlock> blocks;
    blocks.reserve(entries.size());
    for (const TEntry& e : entries)
        blocks.push_back(e.Block);
    const std::vector<int64_t> drops = SpreadLabelBlocks(blocks);
    // the labels keep above the foot of the frame the sketch is placed in: those that would stand past
    // it are left out and the last one above it ends with "…"
    const double foot = FPlacedFoot - double(zeroLine().Y);
    FTextsCut = false;
    TAusbauItem* lastShown = nullptr;
    for (size_t k = 0; k < entries.size(); ++k) {
        const bool past = double(entries[k].Block.Bottom) + double(drops[k]) > foot;
        FTextsCut = FTextsCut || past;
        if (entries[k].Item) {
            entries[k].Item->SetLabelPlace(Clamp32(drops[k]), entries[k].Item->LabelClear());
            entries[k].Item->SetLabelCut(past, false);
            if (!past) lastShown = entries[k].Item;
        }
        if (entries[k].Level) entries[k].Level->SetTextShift(Clamp32(drops[k]));
    }
    // Elements that took no part in the layout may still carry a cut flag from an earlier run, so
    // it is cleared here.
    for (TAusbauItem* i : items)
        if (!WellLabels || i->Caption().isEmpty()) i->SetLabelCut(false, false);
    if (FTextsCut && lastShown) lastShown->SetLabelCut(false, true);
    // captions longer than the room along their leaders are cut across
    FCaptionsCut = false;
    for (const TEntry& e : entries)
        FCaptionsCut = FCaptionsCut || (e.Item && e.Item->CaptionCut(font));
    const double depth = FScale ? greatestDepth() * UnitsPerMeter / FScale : 0.0;
    // The sketch counts as too long when a text was cut or the well itself goes deeper than the
    // foot: a zero line at 300 and a drawn depth of 2000 reach 2300, past a foot at 2100.
    FPastFoot = std::isfinite(FPlacedFoot) && (FTextsCut || double(zeroLine().Y) + depth > FPlacedFoot);
}

namespace {

/// Far beyond any sheet: the sides and the top of the clip at a foot.
constexpr int32_t SketchClipFar = 1 << 26;

/// The foot of the frame as the clip takes it, within the far bounds.
double clipFoot(double Foot) {
    // The paper path casts this value to a 32-bit integer, and converting a double outside that
    // range is undefined. The clamp keeps even an extreme but finite foot convertible.
    return std::clamp(Foot, -double(SketchClipFar), double(SketchClipFar));
}

} // namespace

// Labels are placed first because the elements draw them. The bore goes down before the other
// elements, which lie over it, followed by the staff and the depth labels.
void TAusbau::Draw(TCanvas& Canvas) {
    placeLabels();
    DrawName(Canvas);
    if (fProfilFont) fProfilFont->GetFont(Canvas.Font());
    FLabelHeight = Canvas.TextHeight(QStringLiteral("Xy"));
    const TPoint z = zeroLine();
    // a sketch longer than the frame it is placed in is cut at the frame's foot (its labels keep above it,
    // the last one shown ending in an ellipsis)
    const int32_t level = std::isfinite(FPlacedFoot) ? Canvas.SaveDC() : 0;
    // The saved level doubles as the flag for the clip: it is 0 for a sketch without a foot and
    // also when SaveDC fails, and then neither the clip nor the restore takes place.
    if (level > 0)
        Canvas.IntersectClipRect(-SketchClipFar, -SketchClipFar, SketchClipFar, static_cast<int32_t>(std::floor(clipFoot(FPlacedFoot))));
    DrawWellBore(Bore(), z, Canvas);
    for (TObject* o : *FCasings)
        if (auto* d = dynamic_cast<TDrawItem*>(o)) d->Draw(z, Canvas);
    FMessLatte->Draw(TPoint{sideX(), GetDepthOrigin()}, Canvas);
    if (FShowDepth) DrawDepths(Canvas);
    // Taken back before the base draws its share, so that part is not cut at the foot.
    if (level > 0) Canvas.RestoreDC(level);
    TAbstractProfil::Draw(Canvas);
}

// Sets a foot for the lifetime of the scope and puts the previous one back on leaving, also when
// an exception passes through, so scopes can be nested. A null sketch is allowed and does nothing;
// any other must outlive the scope.
TPlacedFootScope::TPlacedFootScope(TAusbau* Sketch, double Foot)
    : FSketch(Sketch), FSaved(Sketch ? Sketch->PlacedFoot() : 0) {
    if (FSketch) FSketch->SetPlacedFoot(Foot);
}

TPlacedFootScope::~TPlacedFootScope() {
    if (FSketch) FSketch->SetPlacedFoot(FSaved);
}

QString TAusbau::TextsCutMessage(const QString& BoreholeName) {
    return QStringLiteral("Die Darstellung des Ausbaus der Bohrung \u201E%1\u201C passt nicht ganz auf das Blatt "
                          "und ist an dessen Fuß abgeschnitten; eine größere Papierlänge oder ein größerer "
                          "Maßstab würde sie aufnehmen.")
        .arg(BoreholeName);
}



void TAusbau::DrawDepths(TCanvas& Canvas) {
    // The value returned by one label is handed to the next, which is why the elements must come
    // in depthItems' order. The start lies well before the zero line.
    int32_t last = -100;
    const TPoint at{Clamp32(int64_t{sideX()} + FTextDistLeft), GetDepthOrigin()};
    for (TDrawItem* d : depthItems(true))
        last = d->DrawDepth(at, Canvas, last);
}

void TAusbau::Draw(TDirect2DCanvas& Canvas) {
    placeLabels();
    TD2DRenderTarget& rt = Canvas.RenderTarget();
    // SetTransform replaces the matrix rather than adding to it, so each placement below is
    // combined with this saved one, and it is set again at the end for the caller.
    const TD2DMatrix3x2F saved = rt.GetTransform();
    // as on paper: cut at the foot of the frame it is placed in
    const bool clipped = std::isfinite(FPlacedFoot);
    if (clipped) {
        const float far = MM10ToDIP(float(SketchClipFar));
        // Pushed while the caller's transform is still in force, because the foot is given in
        // sheet coordinates; after the next line it would be taken relative to the sketch.
        rt.PushAxisAlignedClip(TD2DRectF{-far, -far, far, MM10ToDIP(float(clipFoot(FPlacedFoot)))});
    }
    rt.SetTransform(GetTransformation() * saved);
    DrawHoverRect(Canvas);
    {
        // the title in its box over the sketch, laid out as on paper
        const TStreamFont fallback;
        TTextBoxFormat centred;
        centred.Centred = false;
        centred.CentreLines = true;
        D2DDrawTextBox(Canvas, GetName(), RectMM10ToDIP(NameBox()), fMainFont ? *fMainFont : fallback, centred);
    }
    D2DSetFont(fProfilFont, &Canvas);
    rt.SetTransform(GetZerolineTransformation() * saved);
    DrawWellBore(Bore(), Canvas);
    for (TObject* o : *FCasings)
        if (auto* d = dynamic_cast<TDrawItem*>(o)) d->Draw(Canvas);
    const float origin = MM10ToDIP(static_cast<float>(GetDepthOrigin()));
    if (FShowDepth) {
        rt.SetTransform(
            TD2DMatrix3x2F::Translation(MM10ToDIP(static_cast<float>(int64_t{sideX()} + FTextDistLeft)), origin) *
            saved);
        int32_t last = -100;
        for (TDrawItem* d : depthItems(true))
            last = d->DrawDepthLabel(Canvas, last);
    }
    rt.SetTransform(TD2DMatrix3x2F::Translation(MM10ToDIP(static_cast<float>(sideX())), origin) * saved);
    FMessLatte->Draw(Canvas);
    rt.SetTransform(saved);
    // Each push needs its pop, so this uses the same flag, and it comes before the base draws, as
    // on paper.
    if (clipped) rt.PopAxisAlignedClip();
    rt.SetTransform(GetTransformation() * saved);
    TAbstractProfil::Draw(Canvas);
    rt.SetTransform(saved);
}

void TAusbau::DrawToMeta(TCanvas& Canvas) {
    // the picture starts at the staff or the depth labels where they stand left of the sketch's place
    const int64_t s = int64_t(FMessLatte->Width()) * 10 - FMessLatte->XOffSet();
    const int64_t side = sideX();
    if (FMessLatte->Visible() && s > 0)
        Canvas.SetWindowOrgEx(Clamp32(side - s), FPosition.Y);
    else
        Canvas.SetWindowOrgEx(Clamp32(std::min<int64_t>(side, FPosition.X)), FPosition.Y);
    // the picture shows nothing marked; the sketch keeps its selection
    WellSketchCopy(*this, FPosition, FNameHeight, fMainFont, fProfilFont)->Draw(Canvas);
}

void TAusbau::DrawToDWG(TCanvas*, IAcadApplication& ACADapp) {
    placeLabels();
    // The object is not used by name, but it has to live until the last element is written, so it
    // stands at the top of the method and not in an inner block.
    const TCadSheetLimits limits(ACADapp, PageSetup());
    const double fh = (fProfilFont ? fProfilFont->FontHeight() : 32) / 1.8;
    DrawNameDWG(ACADapp);
    const TPoint z = zeroLine();
    DrawWellBoreDWG(Bore(), z, ACADapp, fh);
    for (TObject* o : *FCasings)
        if (auto* d = dynamic_cast<TDrawItem*>(o)) d->DrawToDWG(z, ACADapp, fh);
    FMessLatte->DrawToDWG(TPoint{sideX(), GetDepthOrigin()}, ACADapp, fh);
    if (FShowDepth) DrawToDWGDepth(ACADapp);
}

void TAusbau::DrawToDWGDepth(IAcadApplication& ACADapp) {
    const double fh = (fProfilFont ? fProfilFont->FontHeight() : 32) / 1.8;
    int32_t last = -100;
    // Unlike paper and screen, CAD also gets depths for elements that are not TAusbauItem.
    for (TDrawItem* d : depthItems(false))
        last = d->DrawToDWGDepth(TPoint{sideX(), GetDepthOrigin()}, ACADapp, fh, last);
}

bool TAusbau::BestFit() {
    // A fixed height is used instead of the one last measured on a canvas, so the result does not
    // depend on whether or where the sketch was drawn before.
    FLabelHeight = WellLabelHeight;
    SpreadWellLabels(wellItems(), FShowDepth, FLabelHeight);
    return true;
}

bool TAusbau::AdjustLabels() {
    FLabelHeight = WellLabelHeight;
    // Sorting and chaining come first so that the labels are spread over settled depths.
    ResortItems();
    return BestFit();
}

// --- inspector ---

void TAusbau::SetupPanel(TInspectorBar* IB, bool CreatePanels) {
    TAbstractProfil::SetupPanel(IB, CreatePanels);
    // The item numbers below are a contract with ReadPanel, which finds its values by the same
    // panel and index; inserting an item means changing both.
    if (!IB || IB->PanelCount() < 2) return;
    IB->ShowPanels(2);
    TObject* self = this;
    TInspectorPanel* p = IB->Panel(0);
    p->Caption = QStringLiteral("Ausbauskizze");
    SetupInspectorItem(p->Item(0), QStringLiteral("Bezeichnung"), QString(), GetName(), ptText, self, true,
                       0);
    SetupInspectorItem(p->Item(1), ranges::Scale, QStringLiteral("Horz. Maßstab"),
                       QStringLiteral("Horizontaler Maßstab"), QString::number(FHorzScale), ptInteger, self,
                       true, 0);
    SetupInspectorItem(p->Item(2), QStringLiteral("Anlage wie Bohrung"),
                       QStringLiteral("verwendet die gleiche Anlagenbezeichnung wie das Einzelprofil"),
                       QString(), ptBoolean, self, true, 0);
    if (p->Item(2)) p->Item(2)->BoolValue = FUseBorehooleAppendix;
    SetupInspectorItem(p->Item(3), QStringLiteral("Anlage"),
                       QStringLiteral("Anlagenbezeichnung wenn \"Anlage wie Bohrung\" nicht gewählt ist"),
                       FAppendix, ptText, self, true, 0);
    HideInspectorItemsFrom(p, 4);
    p = IB->Panel(1);
    p->Caption = QStringLiteral("Darstellung");
    // Lengths are held in tenths of a millimetre and shown in whole ones, so 155 appears as 15.
    // The remainder survives as long as the field is not edited, because ReadPanel then keeps the
    // old value.
    SetupInspectorItem(p->Item(0), ranges::SheetDistanceMM, QStringLiteral("links [mm]"),
                       QStringLiteral("Abstand vom linken Blattrand"), QString::number(FPosition.X / 10),
                       ptInteger, self, true, 0);
    SetupInspectorItem(p->Item(1), ranges::SheetDistanceMM, QStringLiteral("oben [mm]"),
                       QStringLiteral("Abstand vom oberen Blattrand"), QString::number(FPosition.Y / 10),
                       ptInteger, self, true, 0);
    SetupInspectorItem(p->Item(2), ranges::ExtentMM, QStringLiteral("Breite der Beschriftung [mm]"),
                       QString(), QString::number(FTextWidthRight / 10), ptInteger, self, true, 0);
    SetupInspectorItem(p->Item(3), ranges::SheetDistanceMM, QStringLiteral("Abstand der Beschriftung [mm]"),
                       QStringLiteral("Abstand von der Mittes des Brunnens"),
                       QString::number(FTextDistRight / 10), ptInteger, self, true, 0);
    SetupInspectorItem(p->Item(4), QStringLiteral("Tiefenangaben"),
                       QStringLiteral("zeigt die Tiefen der Zeichenelemente an"), QString(), ptBoolean, self,
                       true, 0);
    if (p->Item(4)) p->Item(4)->BoolValue = FShowDepth;
    SetupInspectorItem(p->Item(5), QStringLiteral("Messlatte"), QString(), QString(), ptBoolean, self, true,
                       0);
    if (p->Item(5)) p->Item(5)->BoolValue = FMessLatte->Visible();
    // The button belongs to the staff rather than the sketch, so ReadPanel has nothing to read at
    // index 6.
    SetupInspectorItem(p->Item(6), QStringLiteral("Messlatte bearbeiten..."), QString(), QString(), ptButton,
                       static_cast<TObject*>(FMessLatte.get()), true, 0);
    SetupInspectorItem(p->Item(7), ranges::SheetDistanceMM, QStringLiteral("Tiefenangabe einrücken [mm]"),
                       QString(), QString::number(FTextDistLeft / 10), ptInteger, self, true, 0);
    HideInspectorItemsFrom(p, 8);
}

void TAusbau::ReadPanel(TInspectorBar* IB) {
    if (!IB || IB->PanelCount() < 2) return;
    // Keeps the old value when the item was not edited or holds no whole number. The product is
    // formed in 64 bits and clamped, so an entry of 300000000 ends at 2147483647 instead of
    // wrapping round.
    auto mm = [](TInspectorItem* it, int32_t Old) {
        int32_t v = 0;
        if (!it || !it->TryIntValue(v)) return Old;
        return static_cast<int32_t>(std::clamp<int64_t>(int64_t(v) * 10, INT32_MIN, INT32_MAX));
    };
    TInspectorPanel* p = IB->Panel(0);
    if (const TInspectorItem* edited = p->EditedItem(0)) SetName(edited->TextValue);
    if (const TInspectorItem* edited = p->EditedItem(1)) FHorzScale = edited->IntValue(FHorzScale);
    if (const TInspectorItem* edited = p->EditedItem(2)) FUseBorehooleAppendix = edited->BoolValue;
    if (const TInspectorItem* edited = p->EditedItem(3)) FAppendix = edited->TextValue;
    p = IB->Panel(1);
    FPosition.X = mm(p->EditedItem(0), FPosition.X);
    FPosition.Y = mm(p->EditedItem(1), FPosition.Y);
    FTextWidthRight = mm(p->EditedItem(2), FTextWidthRight);
    FTextDistRight = mm(p->EditedItem(3), FTextDistRight);
    if (const TInspectorItem* edited = p->EditedItem(4)) FShowDepth = edited->BoolValue;
    if (const TInspectorItem* edited = p->EditedItem(5)) FMessLatte->SetVisible(edited->BoolValue);
    FTextDistLeft = mm(p->EditedItem(7), FTextDistLeft);
    // Scale and label sizes were changed only in the sketch so far; this passes them on to the
    // elements.
    UpdateItems();
}

void TAusbau::DumpFields(TObjectDumper& D) const {
    // Lists the fields in the order of the stored record, so that a dump can be compared with it
    // side by side.
    TAbstractProfil::DumpFields(D);
    D.Field(QStringLiteral("HorzScale"), FHorzScale);
    D.Field(QStringLiteral("ShowDepth"), FShowDepth);
    D.Field(QStringLiteral("Visible"), FVisible);
    D.Field(QStringLiteral("UseBorehooleAppendix"), FUseBorehooleAppendix);
    D.Field(QStringLiteral("Appendix"), FAppendix);
    D.Field(QStringLiteral("DepthIntend"), FDepthIntend);
    D.Object(QStringLiteral("Fillings"), FFillings.get());
    D.Object(QStringLiteral("Casings"), FCasings.get());
}

} // namespace kv
