/*
 * Holds the inspector's panels and items and passes the widget's events on to the owner's hooks.
 * Setup fills an item with text and default bounds, which SetBounds or SetRange may then replace;
 * the Try functions check text against them only when it is read. EditDone marks an item while the
 * owner's hook runs, and EditedItem returns only marked items, so the mark decides what is read
 * back. The bar owns its panels and they own their items, while document objects are merely
 * pointed to.
 */
#include "platform/ui/inspector.h"

#include "platform/rtl/number_input.h"
#include "platform/rtl/safe_size.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace kv {

namespace {
bool parseInt(const QString& Text, int32_t& Value) {
    int64_t v = 0;
    if (!ParseWholeNumberText(Text, v) || v < INT32_MIN || v > INT32_MAX) return false;
    Value = static_cast<int32_t>(v);
    return true;
}

bool isWholeKind(TPropertyType T) {
    return T == ptInteger || T == ptIntSpin;
}

// Item bounds are doubles and may lie outside int32_t, as the default 1.0e10 does, so the int32_t
// limits are passed along.
int32_t boundOf(double V) {
    return HeldWholeNumber(V, INT32_MIN, INT32_MAX);
}
} // namespace

// Leaves BoolValue, the colours, the font and Values alone, so the caller sets those itself.
// Bounds set before this call are lost.
void TInspectorItem::Setup(const QString& ACaption, const QString& AHint, const QString& Value,
                           TPropertyType AType, void* Obj, bool AVisible, int32_t ALevel) {
    Caption = ACaption;
    Hint = AHint;
    PropertyType = AType;
    int32_t v = 0;
    // Text that does not fit an int32_t, such as "3000000000", is kept as typed. The item's bounds
    // play no part here; they apply when the value is read.
    if (AType == ptInteger && parseInt(Value, v))
        SetIntValue(v);
    else
        TextValue = Value;
    if (isWholeKind(AType))
        SetBounds(-MaxDrawingSizeMM, MaxDrawingSizeMM);
    else
        SetBounds(-MaxCoordinateValue, MaxCoordinateValue);
    FRange = nullptr;
    Object = Obj;
    Visible = AVisible;
    Level = ALevel;
    Tag = 0;
    Edited = false;
}

namespace {
/// The field's range under the caption the user reads beside the value, so a refusal names it so.
TNumberRange shownAs(TNumberRange Range, const QByteArray& Caption) {
    // Range is a copy, so the declared range keeps its own name. Field is set from the bytes of
    // Caption, so these must outlive the use of the result. An empty caption leaves the declared
    // name.
    if (!Caption.isEmpty()) Range.Field = Caption.constData();
    return Range;
}
} // namespace

void TInspectorItem::SetBounds(double Min, double Max) {
    MinValue = Min;
    MaxValue = Max;
    FRange = nullptr;
}

void TInspectorItem::SetRange(const TNumberRange& Range) {
    MinValue = Range.Min;
    MaxValue = Range.Max;
    // Only the address is kept: Range must live until Setup, SetBounds or another SetRange
    // replaces it, so a temporary must not be passed.
    FRange = &Range;
}

int32_t TInspectorItem::MinWhole() const {
    return boundOf(MinValue);
}

int32_t TInspectorItem::MaxWhole() const {
    return boundOf(MaxValue);
}

// Kinds other than the whole and float ones accept every text and leave Error untouched.
bool TInspectorItem::CheckText(const QString& Text, QString* Error) const {
    if (isWholeKind(PropertyType)) {
        int32_t v = 0;
        return TryIntValue(Text, v, Error);
    }
    if (PropertyType == ptFloat) {
        double v = 0;
        return TryFloatValue(Text, v, Error);
    }
    return true;
}

bool TInspectorItem::TryIntValue(const QString& Text, int32_t& Value, QString* Error) const {
    // A declared range takes precedence over MinValue and MaxValue, so assigning those two
    // directly has no effect on the check while FRange is set.
    if (FRange) {
        // A named local keeps the caption's bytes alive throughout the call below.
        const QByteArray name = Caption.toUtf8();
        return TryWholeNumberFromText(Text, shownAs(*FRange, name), Value, Error);
    }
    return TryWholeNumberFromText(Text, Caption, MinWhole(), MaxWhole(), Value, Error);
}

bool TInspectorItem::TryFloatValue(const QString& Text, double& Value, QString* Error) const {
    if (FRange) {
        const QByteArray name = Caption.toUtf8();
        return TryNumberFromText(Text, shownAs(*FRange, name), Value, Error);
    }
    return TryNumberFromText(Text, Caption, MinValue, MaxValue, Value, Error);
}

int32_t TInspectorItem::IntValue(int32_t Default) const {
    // A failed read leaves v at Default, which is not itself checked against the bounds: with
    // bounds 0 to 50, the text "60" and Default 70 give 70.
    int32_t v = Default;
    TryIntValue(v);
    return v;
}

bool TInspectorItem::TryIntValue(int32_t& Value) const {
    return TryIntValue(TextValue, Value);
}

bool TInspectorItem::TryFloatValue(double& Value) const {
    return TryFloatValue(TextValue, Value);
}

void TInspectorItem::SetIntValue(int32_t Value) {
    TextValue = QString::number(Value);
}

void* TInspectorItem::ValueObject() const {
    const int32_t i = ValueIndex();
    // Text missing from Values gives -1, for which Objects would raise EListError.
    return i >= 0 ? Values.Objects(i) : nullptr;
}

TInspectorItem* TInspectorPanel::Item(int32_t Index) const {
    if (Index < 0 || Index >= ItemCount()) return nullptr;
    return FItems[static_cast<size_t>(Index)].get();
}

TInspectorItem* TInspectorPanel::EditedItem(int32_t Index) const {
    TInspectorItem* item = Item(Index);
    return item && item->Edited ? item : nullptr;
}

TInspectorItem* TInspectorPanel::AddItem() {
    // Items are held by pointer, so addresses handed out earlier stay valid when the vector grows.
    FItems.push_back(std::make_unique<TInspectorItem>());
    return FItems.back().get();
}

void TInspectorPanel::HideItemsFrom(int32_t Index) {
    // A negative Index hides all items. Earlier items keep their state; none is made visible.
    for (int32_t i = std::max(Index, 0); i < ItemCount(); ++i)
        FItems[static_cast<size_t>(i)]->Visible = false;
}

int32_t TInspectorPanel::VisibleItemCount() const {
    int32_t n = 0;
    for (const auto& item : FItems)
        n += item->Visible ? 1 : 0;
    return n;
}

TInspectorBar::TInspectorBar(int32_t PanelCount, int32_t ItemsPerPanel) {
    for (int32_t i = 0; i < PanelCount; ++i)
        AddPanel(ItemsPerPanel);
}

TInspectorPanel* TInspectorBar::Panel(int32_t Index) const {
    if (Index < 0 || Index >= PanelCount()) return nullptr;
    return FPanels[static_cast<size_t>(Index)].get();
}

TInspectorPanel* TInspectorBar::AddPanel(int32_t ItemCount) {
    FPanels.push_back(std::make_unique<TInspectorPanel>());
    TInspectorPanel* p = FPanels.back().get();
    for (int32_t i = 0; i < ItemCount; ++i)
        p->AddItem();
    return p;
}

void TInspectorBar::ShowPanels(int32_t Count) {
    // A Count of zero or less hides all panels, and one beyond the last shows them all.
    for (int32_t i = 0; i < PanelCount(); ++i)
        FPanels[static_cast<size_t>(i)]->Visible = i < Count;
}

// Drops the pointers without deleting the objects. Captions, texts and the items themselves stay
// for the next filling.
void TInspectorBar::Forget() {
    for (const auto& p : FPanels) {
        p->Visible = false;
        for (int32_t i = 0; i < p->ItemCount(); ++i) {
            TInspectorItem* item = p->Item(i);
            item->Object = nullptr;
            item->Values.Clear();
        }
    }
}

bool TInspectorBar::Refers(const void* Object) const {
    // Items without an object hold null, so a null argument would otherwise match them.
    if (!Object) return false;
    for (const auto& p : FPanels)
        for (int32_t i = 0; i < p->ItemCount(); ++i) {
            const TInspectorItem* item = p->Item(i);
            if (item->Object == Object) return true;
            for (int j = 0; j < item->Values.Count(); ++j)
                if (item->Values.Objects(j) == Object) return true;
        }
    return false;
}

// Searches by address, so a null Item finds no panel and gives null.
TInspectorPanel* TInspectorBar::PanelOf(const TInspectorItem* Item) const {
    for (const auto& p : FPanels)
        for (int32_t i = 0; i < p->ItemCount(); ++i)
            if (p->Item(i) == Item) return p.get();
    return nullptr;
}

void TInspectorBar::Changed() {
    if (OnChanged) OnChanged();
}

void TInspectorBar::EditDone(TInspectorItem* Item) {
    // the items outlive the owner's hook (a bar only ever grows), so the mark can be cleared after it
    if (Item) Item->Edited = true;
    // The hook also runs for a null Item, with a null panel, so the owner must expect both.
    if (OnEditDone) OnEditDone(PanelOf(Item), Item);
    if (Item) Item->Edited = false;
}

void TInspectorBar::ButtonClick(TInspectorItem* Item) {
    if (OnButtonClick) OnButtonClick(PanelOf(Item), Item);
}

void TInspectorBar::ItemDrop(TInspectorItem* Source, TInspectorItem* Target) {
    // Without CanDragItem every drop is ignored, and the target must pass the same test as the
    // source.
    if (!Source || !Target || Source == Target || !CanDragItem || !CanDragItem(Source) || !CanDragItem(Target))
        return;
    if (OnItemDrop) OnItemDrop(Source, Target);
}

} // namespace kv
