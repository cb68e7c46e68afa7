// The cross-section's settings in the inspector bar: panel "Profilschnitt" (texts, height reference,
// coordinates, scales) and panel "Darstellung" (position, column widths in millimetres, switches).

#include "core/column/levelling_staff.h"
#include "core/foundation/field_ranges.h"
#include "core/project/cross_section.h"
#include "platform/rtl/number_input.h"
#include "platform/ui/inspector.h"

#include <array>

namespace kv {

namespace {

/// The choices of the height reference, in the order of TAltSystem.
const std::array<QString, 3>& altSystemNames() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    // The position in the array is the number of the enum value: SetupPanel indexes it with
    // FAltsystem and ReadPanel casts the chosen index back. A reordered or inserted name would
    // therefore change the meaning of the stored setting.
    static const std::array<QString, 3> names{QStringLiteral("Festpunkt"), QStringLiteral("NN-Höhe"),
                                              QStringLiteral("Baukote")};
    return names;
}

// Shared by the shown value and the choice list of item 5, so both have exactly the same text.
const QString& xyName() {
    static const QString s = QStringLiteral("X,Y-Werte");
    return s;
}

const QString& rhName() {
    static const QString s = QStringLiteral("Rechts-Hoch");
    return s;
}

/// Caption, hint and declared range of the millimetre items of panel "Darstellung" (items 0 to 11).
struct TMMItem {
    // Caption and Hint go through QString::fromUtf8, so the literals have to be compiled as UTF-8
    // for the umlauts to come out right.
    const char* Caption;
    const char* Hint;
    // Held by reference, so the range object must live as long as the table.
    const TNumberRange& Range;
};

// The position in this table is the item number on the panel. The array of values in SetupPanel
// and the array of field pointers in ReadPanel follow the same order; a row moved here alone would
// put a caption on another field's number.
constexpr std::array<TMMItem, 12> kMMItems{{
    {"links [mm]", "Abstand vom linken Blattrand", ranges::SheetDistanceMM},
    {"oben [mm]", "Abstand vom oberen Blattrand", ranges::SheetDistanceMM},
    {"Sonderzeichen links [mm]", "Breite der Sonderzeichen (Wasserps., Proben etc.) links der Säule",
     ranges::ExtentMM},
    {"Teufe [mm]", "Breite der Teufenbeschriftung links der Säule", ranges::ExtentMM},
    {"Säule [mm]", "Breite der Bohrsäule", ranges::ExtentMM},
    {"Sonderzeichen rechts [mm]", "Breite der Sonderzeichen (Konsistenz etc.) rechts der Säule",
     ranges::ExtentMM},
    {"Beschreibung [mm]", "Breite der Schichtbeschreibung", ranges::ExtentMM},
    {"Bodengruppe [mm]", "Breite der Bodengruppensymbole", ranges::ExtentMM},
    {"Bodenklasse [mm]", "Breite der Bodenklassensymbole", ranges::ExtentMM},
    {"Ansatzpunkt [mm]", "zusätzliche Breite der Ansatzlinie", ranges::ExtentMM},
    {"Profilname [mm]", "vertikaler Abstand Profilname zur Ansatzlinie", ranges::SheetDistanceMM},
    {"Maßstab [mm]", "vertikaler Abstand Maßstab-Bohrsäule", ranges::SheetDistanceMM},
}};

} // namespace

// Fills both panels from the fields; ReadPanel takes the entries back by the same item numbers, so
// a renumbered item has to change in both methods.
void TSchnitt::SetupPanel(TInspectorBar* IB) {
    if (!IB || IB->PanelCount() < 2) return;
    IB->ShowPanels(2);
    // The pointer travels as void*, so it is first brought to TObject*. Whoever turns it back must
    // use that same type, since a base class part can lie at another address than the whole
    // object.
    void* self = static_cast<TObject*>(this);
    if (TInspectorPanel* p = IB->Panel(0)) {
        p->Caption = QStringLiteral("Profilschnitt");
        SetupInspectorItem(p->Item(0), QStringLiteral("Bezeichnung"), {}, FName, ptText, self, true, 0);
        SetupInspectorItem(p->Item(1), QStringLiteral("Bearbeiter"), {}, fBearbeiter, ptText, self, true, 0);
        SetupInspectorItem(p->Item(2), QStringLiteral("Datum"), {}, fDateText, ptText, self, true, 0);
        SetupInspectorItem(p->Item(3), QStringLiteral("Anlage"), QStringLiteral("Anlagenbezeichnung"),
                           FAnlage, ptText, self, true, 0);
        const auto& systems = altSystemNames();
        // A negative value becomes a huge unsigned one, so the single comparison with the size
        // catches both ends. A value outside the three names is shown as empty text.
        const size_t a = static_cast<size_t>(FAltsystem);
        SetupInspectorItem(p->Item(4), QStringLiteral("Höhensystem"),
                           QStringLiteral("Bezugssystem für die Höhenlage"),
                           a < systems.size() ? systems[a] : QString(), ptValuesList, self, true, 0);
        if (TInspectorItem* it = p->Item(4)) {
            // Emptied first, so that setting up the panel again does not list the choices twice.
            it->Values.Clear();
            for (const QString& s : systems)
                it->Values.Add(s);
        }
        // The X,Y choice goes into the list first because ReadPanel takes index 0 as FXYValues
        // being true.
        SetupInspectorItem(p->Item(5), QStringLiteral("Lage"),
                           QStringLiteral("Koordinatensystem zur Abstandsberechnung"),
                           FXYValues ? xyName() : rhName(), ptValuesList, self, true, 0);
        if (TInspectorItem* it = p->Item(5)) {
            it->Values.Clear();
            it->Values.Add(xyName());
            it->Values.Add(rhName());
        }
        SetupInspectorItem(p->Item(6), ranges::Scale, QStringLiteral("Horz. Maßstab 1:"),
                           QStringLiteral("Horizontaler Maßstab"), QString::number(FHorzScale), ptInteger,
                           self, true, 0);
        SetupInspectorItem(p->Item(7), ranges::Scale, QStringLiteral("Vert. Maßstab 1:"),
                           QStringLiteral("Vertikaler Maßstab"), QString::number(FVertScale), ptInteger, self,
                           true, 0);
        HideInspectorItemsFrom(p, 8);
    }
    if (TInspectorPanel* p = IB->Panel(1)) {
        p->Caption = QStringLiteral("Darstellung");
        // The fields hold tenths of a millimetre and the panel shows whole ones. The division
        // drops the rest towards zero: 125 is shown as 12. If that item is read back as 12, the
        // field becomes 120.
        const std::array<int32_t, 12> values{FXPos,        FYPos,           FSignWidthLeft,  FTextWidthLeft,
                                             FProfilWidth, FSignWidthRight, FTextWidthRight, FGroupWidth,
                                             FClassWidth,  FBaseLineWidth,  FNameHeight,     FBaseHeight};
        const auto& items = kMMItems;
        for (size_t i = 0; i < items.size(); ++i)
            SetupInspectorItem(p->Item(int32_t(i)), items[i].Range, QString::fromUtf8(items[i].Caption),
                               QString::fromUtf8(items[i].Hint), QString::number(values[i] / 10), ptInteger,
                               self, true, 0);
        // The text argument stays empty for a switch; its state is put into BoolValue after the
        // item has been set up.
        auto check = [&](int32_t i, const char* Caption, const char* Hint, bool V) {
            SetupInspectorItem(p->Item(i), QString::fromUtf8(Caption), QString::fromUtf8(Hint), {}, ptBoolean,
                               self, true, 0);
            if (TInspectorItem* it = p->Item(i)) it->BoolValue = V;
        };
        check(12, "nur Säule anzeigen", "zeigt die Bohrsäule ohne Texte und Symbole an", FShowPileOnly);
        check(13, "Entfernungen anzeigen", "Zeigt die Abstände zwischen den Profilen in Meter an",
              FShowDistance);
        check(14, "Eigene Meßlatte", "Zeigt eine Meßlatte für den Schnitt an und keine für die Profile",
              FOneRod);
        // The button leads to the staff's own editing.
        SetupInspectorItem(p->Item(15), QStringLiteral("Messlatte bearbeiten..."), {}, {}, ptButton,
                           FMessLatte ? static_cast<void*>(static_cast<TObject*>(FMessLatte.get())) : nullptr,
                           true, 0);
        // Number 15 before it is the button, which carries no value, so ReadPanel goes from 14
        // straight to 16.
        check(16, "Meßlatte spiegeln", "Zeigt die Meßlatte links und rechts vom Schnitt an", FMirrorAxis);
        check(17, "Höhenmaßstab anzeigen", "zeigt unter den Bohrsäulen den Höhenmaßstab an", FShowScale);
        HideInspectorItemsFrom(p, 18);
    }
}

// Takes over just the items that EditedItem returns; where it returns null the field keeps its
// value. This also spares the millimetre fields the loss of their tenths when nothing was entered.
void TSchnitt::ReadPanel(TInspectorBar* IB) {
    if (!IB || IB->PanelCount() < 2) return;
    if (const TInspectorPanel* p = IB->Panel(0)) {
        if (const TInspectorItem* it = p->EditedItem(0)) FName = it->TextValue;
        if (const TInspectorItem* it = p->EditedItem(1)) fBearbeiter = it->TextValue;
        if (const TInspectorItem* it = p->EditedItem(2)) fDateText = it->TextValue;
        if (const TInspectorItem* it = p->EditedItem(3)) FAnlage = it->TextValue;
        // The index is checked against the names before the cast, so FAltsystem gets 0, 1 or 2
        // from here and no other value. With no matching choice it stays as it was.
        if (const TInspectorItem* it = p->EditedItem(4))
            if (const int32_t i = it->ValueIndex(); i >= 0 && i < int32_t(altSystemNames().size()))
                FAltsystem = static_cast<TAltSystem>(i);
        // Index 0 is the X,Y choice and a higher one means false; a negative index changes
        // nothing.
        if (const TInspectorItem* it = p->EditedItem(5))
            if (const int32_t i = it->ValueIndex(); i >= 0) FXYValues = i == 0;
        // A scale must stay a positive divisor.
        for (auto [index, field] : {std::pair{6, &FHorzScale}, std::pair{7, &FVertScale}})
            if (const TInspectorItem* it = p->EditedItem(index)) {
                // Text that is no number, or a number below 1, leaves the old scale in place.
                int32_t v = 0;
                if (it->TryIntValue(v) && v >= 1) *field = v;
            }
    }
    if (const TInspectorPanel* p = IB->Panel(1)) {
        // Must keep the order of kMMItems, as the loop pairs field and item by position alone.
        const std::array<int32_t*, 12> fields{
            &FXPos,           &FYPos,       &FSignWidthLeft, &FTextWidthLeft, &FProfilWidth, &FSignWidthRight,
            &FTextWidthRight, &FGroupWidth, &FClassWidth,    &FBaseLineWidth, &FNameHeight,  &FBaseHeight};
        for (size_t i = 0; i < fields.size(); ++i)
            if (const TInspectorItem* it = p->EditedItem(int32_t(i))) {
                int32_t v = 0;
                // The bounds keep the multiplication by ten within 32 bits: 214748364 becomes
                // 2147483640, while 214748365 would overflow and is ignored. Negative entries pass
                // this test.
                if (it->TryIntValue(v) && v >= INT32_MIN / 10 && v <= INT32_MAX / 10) *fields[i] = v * 10;
            }
        if (const TInspectorItem* it = p->EditedItem(12)) FShowPileOnly = it->BoolValue;
        if (const TInspectorItem* it = p->EditedItem(13)) FShowDistance = it->BoolValue;
        if (const TInspectorItem* it = p->EditedItem(14)) FOneRod = it->BoolValue;
        if (const TInspectorItem* it = p->EditedItem(16)) FMirrorAxis = it->BoolValue;
        if (const TInspectorItem* it = p->EditedItem(17)) FShowScale = it->BoolValue;
    }
}

} // namespace kv
