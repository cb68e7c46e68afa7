// The layer's panels of the inspector bar: filled from the layer, read back after an edit.
#include "core/column/layer.h"

#include "core/foundation/symbols/symbol_library.h"
#include "core/foundation/field_ranges.h"
#include "core/foundation/value_bounds.h"
#include "core/settings/choice_lists.h"
#include "core/settings/stratigraphy_files.h"
#include "core/settings/user_fields.h"
#include "platform/rtl/format_settings.h"
#include "platform/ui/inspector.h"

#include <cmath>

namespace kv {

namespace {

/// The depth as the panel shows it: one decimal at least, two at most ("2.5", "2.25", "3.0").
QString panelDepth(double Depth) {
    QString s = FloatToStrFixed(Depth, 15, 2);
    // The test looks at the third character from the end, so it needs no fixed decimal separator.
    // "2.50" ends in 0 with a non-digit there and becomes "2.5", "3.00" becomes "3.0", and "2.25"
    // stays because it ends in 5. The size check comes first because it keeps that index from
    // going negative.
    if (s.endsWith(QLatin1Char('0')) && s.size() >= 3 && !s.at(s.size() - 3).isDigit()) s.chop(1);
    return s;
}

/// The name of the first entry of List whose symbol has the ID; empty when none has it.
QString patternEntry(const TStringList& List, int32_t ID) {
    for (int i = 0; i < List.Count(); ++i) {
        // Entries without an object are skipped, and with duplicate IDs the order of the list
        // decides which name is shown.
        const auto* symbol = List.ObjectAs<TSymbol>(i);
        if (symbol && symbol->ID == ID) return List.Strings(i);
    }
    return {};
}

/// The ID of the symbol of the item's chosen entry; 0 (no pattern) when the text is no entry.
int32_t chosenPattern(const TInspectorItem* Item) {
    // The cast is unchecked, so call this only for items whose value objects are symbols: items 0,
    // 2, 4 and 5 of panel 1.
    const auto* symbol = static_cast<const TSymbol*>(Item->ValueObject());
    return symbol ? symbol->ID : 0;
}

// The pattern items need this overload because it hands over the whole list. The two below add
// bare text, which would leave chosenPattern no symbol to find. All three accept a null item, so
// callers can pass the result of Item() directly.
void setValues(TInspectorItem* Item, const TStringList& Values) {
    if (Item) Item->Values = Values;
}

void setValues(TInspectorItem* Item, std::initializer_list<const char*> Values) {
    if (!Item) return;
    // Clearing first keeps the entries from piling up when the same item is filled again for
    // another layer.
    Item->Values.Clear();
    for (const char* v : Values)
        Item->Values.Add(QString::fromUtf8(v));
}

void setValues(TInspectorItem* Item, const QStringList& Values) {
    if (!Item) return;
    Item->Values.Clear();
    for (const QString& v : Values)
        Item->Values.Add(v);
}

/// Target := the text of the item at Index; nothing when the panel has no such item.
void readText(const TInspectorPanel* Panel, int32_t Index, QString& Target) {
    // An item that is present but holds empty text still overwrites Target, which is how a text
    // gets cleared.
    if (const TInspectorItem* item = Panel->EditedItem(Index)) Target = item->TextValue;
}

QStringList fieldEntries(const TUserField* Field) {
    // A null Field, or one that is not a list field, fails the cast and yields an empty list.
    const auto* list = dynamic_cast<const TUserListField*>(Field);
    return list ? list->Strings() : QStringList();
}

// Both SetupPanel and ReadPanel walk the user fields up to this bound, so it has to match the
// indexes that TFieldsList::Field accepts.
constexpr int32_t FieldCount = 6;

} // namespace

// Fills panel 0 with the descriptive texts, panel 1 with the patterns and panel 3 with the user
// fields. The item indexes are a contract with ReadPanel: moving an item here means moving it
// there too.
void TLayer::SetupPanel(TInspectorBar* IB) {
    // The base class runs before the check below, so it also receives a null bar.
    TDrawItem::SetupPanel(IB);
    if (!IB || !IB->HasPanels()) return;
    // The pointer becomes void* by way of TObject*, so code that turns it back must cast to
    // TObject* first. Casting straight to TLayer* could give a wrong address if the base does not
    // start at the same place.
    void* self = static_cast<TObject*>(this);
    auto setup = [self](TInspectorPanel* P, int32_t Index, const QString& Caption, const QString& Hint,
                        const QString& Value, TPropertyType Type) {
        SetupInspectorItem(P ? P->Item(Index) : nullptr, Caption, Hint, Value, Type, self, true, 0);
    };

    if (TInspectorPanel* p = IB->Panel(0)) {
        p->Caption = QStringLiteral("Schichtbeschreibung");
        setup(p, 0, QStringLiteral("Tiefe [m]"), {}, panelDepth(GetDepth()), ptFloat);
        if (TInspectorItem* depth = p->Item(0)) depth->SetRange(ranges::LayerDepth);
        setup(p, 1, QStringLiteral("Beschreibung"), {}, FName, ptTextButton);
        setup(p, 2, QStringLiteral("Erg. Bemerkungen"), QStringLiteral("Ergänzende Bemerkungen"), FRemark,
              ptTextButton);
        setup(p, 3, QStringLiteral("Bohrgut"), QStringLiteral("Beschaffenheit nach Bohrgut"), FCondMaterial,
              ptValues);
        setValues(p->Item(3), CondMaterialList);
        setup(p, 4, QStringLiteral("Bohrvorgang"), QStringLiteral("Beschaffenheit nach Bohrvorgang"),
              FCondProgress, ptValues);
        setValues(p->Item(4), CondProgressList);
        setup(p, 5, QStringLiteral("Farbe"), {}, FColor, ptValues);
        setValues(p->Item(5), ColorList);
        setup(p, 6, QStringLiteral("Übliche Bezeichnung"), QStringLiteral("Übliche Bezeichnung"), FUsualName,
              ptText);
        setup(p, 7, QStringLiteral("Geol. Bezeichnung"), QStringLiteral("Geologische Bezeichnung"), FGeolName,
              ptText);
        setup(p, 8, QStringLiteral("Kalkgehalt"), {}, FLimeCont, ptValuesList);
        setValues(p->Item(8), {"", "0", "+", "++"});
        setup(p, 9, QStringLiteral("Bodengruppe"), QStringLiteral("Bodengruppe nach DIN 18196"), FSoilGroup,
              ptValues);
        setValues(p->Item(9), SoilGroupList);
        setup(p, 10, QStringLiteral("Bodenklasse"), QStringLiteral("Bodenklasse nach DIN 18300"), fSoilClass,
              ptValues);
        setValues(p->Item(10), {"", "1", "2", "3", "4", "5", "6", "7"});
        setup(p, 11, QStringLiteral("Bemerkungen"),
              QStringLiteral("Sonderprobe, Wasserführung, Bohrwerkzeug, Kernverlust, Sonstiges"), FRow3,
              ptTextButton);
        // Items 0 to 11 are in use, so this index must grow when an item is added above.
        HideInspectorItemsFrom(p, 12);
    }

    if (TInspectorPanel* p = IB->Panel(1)) {
        // Stands in for the three lists while there is no symbol library. It is static because the
        // references below bind to it; the pattern items then show empty names and offer no
        // entries.
        static const TStringList none;
        const TStringList& hba1 = SymbolLibrary ? SymbolLibrary->HBA1Stringlist : none;
        const TStringList& hba2 = SymbolLibrary ? SymbolLibrary->HBA2StringList : none;
        const TStringList& nba = SymbolLibrary ? SymbolLibrary->NBAStringList : none;
        const QString onlyLeft = QStringLiteral("nur linke Hälfte");
        const QString onlyLeftHint = QStringLiteral("zeichnet das Symbol nur auf der linken Säulenhälfte");
        p->Caption = QStringLiteral("Graphische Darstellung");
        // The layer stores the symbol's ID, while the panel shows its name. patternEntry
        // translates on the way in and chosenPattern on the way back.
        setup(p, 0, QStringLiteral("1. Hauptbodenart"), {}, patternEntry(hba1, FHBA1), ptValuesList);
        setValues(p->Item(0), hba1);
        setup(p, 1, onlyLeft, onlyLeftHint, {}, ptBoolean);
        // Only the value 1 ticks the box; any other value shows as unticked and becomes 0 once the
        // edited item is read back.
        if (TInspectorItem* item = p->Item(1)) item->BoolValue = FPosHBA1 == 1;
        setup(p, 2, QStringLiteral("2. Hauptbodenart"), {}, patternEntry(hba2, FHBA2), ptValuesList);
        setValues(p->Item(2), hba2);
        setup(p, 3, onlyLeft, onlyLeftHint, {}, ptBoolean);
        if (TInspectorItem* item = p->Item(3)) item->BoolValue = FPosHBA2 == 1;
        setup(p, 4, QStringLiteral("1. Nebenbodenart"), {}, patternEntry(nba, FNBA1), ptValuesList);
        setValues(p->Item(4), nba);
        setup(p, 5, QStringLiteral("2. Nebenbodenart"), {}, patternEntry(nba, FNBA2), ptValuesList);
        setValues(p->Item(5), nba);
        setup(p, 6, QStringLiteral("Stratigraphie"), {}, FStratigraphie, ptValues);
        if (TInspectorItem* item = p->Item(6)) {
            // Without a matching stratigraphy list the choices stay empty, but the stored text set
            // above is still shown.
            item->Values.Clear();
            if (StratFiles)
                if (TStratalist* strata = StratFiles->GetStratalist(StratFilename()))
                    strata->FillItemlist(&item->Values, false);
        }
        HideInspectorItemsFrom(p, 7);
    }

    TFieldsList& fields = FieldsList();
    TInspectorPanel* p = IB->Panel(3);
    if (!p || !fields.IsUsed()) return;
    p->Caption = fields.Caption();
    p->Visible = true;
    // Counts the items filled, while i counts the fields. If field 0 is disabled and field 1 is
    // enabled with a known key, field 1 lands on item 0, leaving no gap in the panel.
    int32_t n = 0;
    for (int32_t i = 0; i < FieldCount; ++i) {
        const TUserField* field = fields.Field(i);
        if (!field->Enabled()) continue;
        const QString& key = field->RegName();
        TInspectorItem* item = p->Item(n);
        if (key == QLatin1String("Str1")) {
            setup(p, n, field->Caption(), {}, FStr1, ptText);
        } else if (key == QLatin1String("Str2")) {
            setup(p, n, field->Caption(), {}, FStr2, ptValues);
            setValues(item, fieldEntries(field));
        } else if (key == QLatin1String("List")) {
            const QStringList entries = fieldEntries(field);
            // FInt3 is a position in the entries. With three entries, 0 to 2 show a text, while -1
            // or 3 shows an empty one instead of reading past the list.
            setup(p, n, field->Caption(), {},
                  FInt3 >= 0 && FInt3 < entries.size() ? entries[FInt3] : QString(), ptValuesList);
            setValues(item, entries);
        } else if (key == QLatin1String("Int1")) {
            setup(p, n, field->Caption(), {}, QString::number(FInt1), ptInteger);
            if (item) item->SetBounds(INT32_MIN, INT32_MAX);
        } else if (key == QLatin1String("Int2")) {
            setup(p, n, field->Caption(), {}, QString::number(Fint2), ptInteger);
            if (item) item->SetBounds(INT32_MIN, INT32_MAX);
        } else if (key == QLatin1String("Dbl1")) {
            // A value that was never set shows as an empty field rather than as "NAN".
            setup(p, n, field->Caption(), {}, std::isnan(FZahl1) ? QString() : FloatToStr(FZahl1), ptFloat);
        } else {
            // An unknown key skips the increment below, so the next field takes over this item.
            continue;
        }
        ++n;
    }
    HideInspectorItemsFrom(p, n);
}

// Copies edited items back into the layer. A member changes only if EditedItem returns an item for
// its index, so untouched values survive.
void TLayer::ReadPanel(TInspectorBar* IB) {
    if (!IB || !IB->HasPanels()) return;
    double d = 0;

    if (const TInspectorPanel* p = IB->Panel(0)) {
        // Text that does not convert to a number leaves the depth as it was.
        if (const TInspectorItem* item = p->EditedItem(0))
            if (item->TryFloatValue(d)) SetDepth(d);
        readText(p, 1, FName);
        readText(p, 2, FRemark);
        readText(p, 3, FCondMaterial);
        readText(p, 4, FCondProgress);
        readText(p, 5, FColor);
        readText(p, 6, FUsualName);
        readText(p, 7, FGeolName);
        readText(p, 8, FLimeCont);
        readText(p, 9, FSoilGroup);
        readText(p, 10, fSoilClass);
        readText(p, 11, FRow3);
    }

    if (const TInspectorPanel* p = IB->Panel(1)) {
        // Stored directly: a changed pattern does not rewrite the description here.
        if (const TInspectorItem* edited = p->EditedItem(0)) FHBA1 = chosenPattern(edited);
        if (const TInspectorItem* edited = p->EditedItem(2)) FHBA2 = chosenPattern(edited);
        if (const TInspectorItem* edited = p->EditedItem(4)) FNBA1 = chosenPattern(edited);
        if (const TInspectorItem* edited = p->EditedItem(5)) FNBA2 = chosenPattern(edited);
        if (const TInspectorItem* item = p->EditedItem(1)) FPosHBA1 = item->BoolValue ? 1 : 0;
        if (const TInspectorItem* item = p->EditedItem(3)) FPosHBA2 = item->BoolValue ? 1 : 0;
        readText(p, 6, FStratigraphie);
    }

    TFieldsList& fields = FieldsList();
    TInspectorPanel* p = IB->Panel(3);
    if (!p || !fields.IsUsed()) return;
    p->Caption = fields.Caption();
    p->Visible = true;
    int32_t n = 0;
    // This walk must skip the same fields as the one in SetupPanel, since n is all that ties an
    // item to its field. If only one of them skipped a field, every later value would go to the
    // wrong member.
    for (int32_t i = 0; i < FieldCount; ++i) {
        const TUserField* field = fields.Field(i);
        if (!field->Enabled()) continue;
        const QString& key = field->RegName();
        // Null for a field that was not edited. The branches test it themselves instead of
        // skipping the round, because n must still advance past that item.
        const TInspectorItem* item = p->EditedItem(n);
        if (key == QLatin1String("Str1")) {
            if (item) FStr1 = item->TextValue;
        } else if (key == QLatin1String("Str2")) {
            if (item) FStr2 = item->TextValue;
        } else if (key == QLatin1String("List")) {
            // Stores the position, not the text, so reordering the field's entries changes what
            // existing layers show.
            if (item) FInt3 = item->ValueIndex();
        } else if (key == QLatin1String("Int1")) {
            if (item) FInt1 = item->IntValue(FInt1);
        } else if (key == QLatin1String("Int2")) {
            if (item) Fint2 = item->IntValue(Fint2);
        } else if (key == QLatin1String("Dbl1")) {
            // d is shared with the depth above, so it may be used only after a successful
            // conversion; otherwise FZahl1 keeps its value.
            if (item && item->TryFloatValue(d)) FZahl1 = d;
        } else {
            continue;
        }
        ++n;
    }
    HideInspectorItemsFrom(p, n);
}

} // namespace kv
