// The legend's panels of the inspector bar ("Legende", "Stratigraphie") and the input box of a pattern
// entry's text.
#include "core/documents/legend.h"
#include "core/foundation/field_ranges.h"

#include "platform/rtl/arith.h"
#include "platform/ui/editor_registry.h"
#include "platform/ui/inspector.h"

#include <QFont>
#include <algorithm>

namespace kv {

// Carries the legend's settings to the inspector's items and back, and runs the input box for a
// single pattern entry. SetupPanel writes panel 0 from the legend's own settings and panel 1 from
// the stratigraphy settings; ReadPanel finds each value again by its item index alone, so both
// methods must use the same numbering. Unit sizes are held in 1/10 mm but edited in whole mm. The
// button items only get a tag here and have no value to read back.
int32_t TSoilListEntry::Edit() {
    RunEditor(QString::fromLatin1(EditorName), this);
    // The same answer follows whatever happened in the editor, so a caller cannot tell a cancelled
    // box from a changed text.
    return EditChanged;
}

namespace {

void setupBool(TInspectorItem* Item, const QString& Caption, const QString& Hint, bool Value, void* Obj) {
    if (!Item) return;
    Item->Setup(Caption, Hint, QString(), ptBoolean, Obj, true, 0);
    Item->BoolValue = Value;
}

// A null item leaves Field untouched, so a setting for which EditedItem returns nothing keeps its
// value.
void readBool(const TInspectorItem* Item, bool& Field) {
    if (Item) Field = Item->BoolValue;
}

// Old is in the stored unit and comes back unscaled; only a number that parses is multiplied by
// Factor.
int32_t readInt(const TInspectorItem* Item, int32_t Old, int32_t Factor = 1) {
    int32_t v = 0;
    if (!Item || !Item->TryIntValue(v)) return Old;
    // Multiplied in 64 bits and then clamped, so a huge entry cannot overflow: 300000000 with
    // factor 10 gives 3000000000 and is held at 2147483647.
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t(v) * Factor, INT32_MIN, INT32_MAX));
}

} // namespace

void TLegend::SetupPanel(TInspectorBar* IB) {
    if (!IB || !IB->HasPanels()) return;
    IB->ShowPanels(2);
    TObject* self = this;

    TInspectorPanel* p = IB->Panel(0);
    p->Caption = QStringLiteral("Legende");
    setupBool(p->Item(0), QStringLiteral("Automatisch"), QStringLiteral("Legende automatisch erstellen"),
              fAutomatic, self);
    SetupInspectorItem(p->Item(1), QStringLiteral("Symbole auswählen"),
                       QStringLiteral("Symbole inder der Legende manuell festlegen"), {}, ptButton, self,
                       true, 0);
    if (p->Item(1)) p->Item(1)->Tag = SelectSymbolsTag;
    setupBool(p->Item(2), QStringLiteral("Seitenumbruch"),
              QStringLiteral("jeweils eigene Seite für Bodenarten und Symbole"), fOwnPage, self);
    setupBool(p->Item(3), QStringLiteral("Korngrößenbereich"),
              QStringLiteral("Korngrößenbereich und Nebengemenganteile anzeigen"), fShowSizeAndShare, self);
    SetupInspectorItem(p->Item(4), ranges::SheetDistanceMM, QStringLiteral("Abstand [mm]"),
                       QStringLiteral("vertikaler Abstand Symbolgruppen [mm]"), QString::number(fVertSymDist),
                       ptInteger, self, true, 0);
    SetupInspectorItem(p->Item(5), QStringLiteral("Anlage"), {}, FAnlage, ptText, self, true, 0);
    // Items 0 to 5 are in use; an item added to this panel needs a higher limit here, or it is
    // hidden again.
    HideInspectorItemsFrom(p, 6);

    p = IB->Panel(1);
    if (!p) return;
    p->Caption = QStringLiteral("Stratigraphie");
    setupBool(p->Item(0), QStringLiteral("Anzeigen"), {}, Visible, self);
    SetupInspectorItem(p->Item(1), QStringLiteral("Überschrift"), {}, Title, ptText, self, true, 0);
    setupBool(p->Item(2), QStringLiteral("separate Seite"), QStringLiteral("separate Seite im Ausdruck"),
              StratOwnPage, self);
    setupBool(p->Item(3), QStringLiteral("verwendete Einheiten"),
              QStringLiteral("nur verwendete Einheiten anzeigen"), UsedOnly, self);
    // Integer division drops tenths of a millimetre: a width of 125 is shown as 12.
    SetupInspectorItem(p->Item(4), ranges::ExtentMM, QStringLiteral("Breite [mm]"), {},
                       QString::number(UnitWidth / 10), ptInteger, self, true, 0);
    SetupInspectorItem(p->Item(5), ranges::ExtentMM, QStringLiteral("Höhe [mm]"), {},
                       QString::number(UnitHeight / 10), ptInteger, self, true, 0);
    setupBool(p->Item(6), QStringLiteral("Abkürzungen"), QStringLiteral("mit den Abkürzungen beschriften"),
              ShowShortname, self);
    setupBool(p->Item(7), QStringLiteral("voller Name"), QStringLiteral("mit dem vollen Namen beschriften"),
              ShowFullname, self);
    SetupInspectorItem(p->Item(8), QStringLiteral("Schrift"), {}, FFont.FontName(), ptFont, self, true, 0);
    if (TInspectorItem* it = p->Item(8)) {
        QFont f(FFont.FontName());
        // QFont accepts only point sizes above 0, hence the floor of 1; ReadPanel applies the same
        // floor to know which size was shown.
        f.setPointSize(std::max(1, FFont.FontSize()));
        f.setBold(FFont.Bold());
        f.setItalic(FFont.Italic());
        f.setUnderline(FFont.UnderLine());
        f.setStrikeOut(FFont.StrikeOut());
        it->FontValue = f;
        // QFont has no colour, so it travels in a field of its own.
        it->FontColor = FFont.Color();
    }
    SetupInspectorItem(p->Item(9), QStringLiteral("Als Vorgabe speichern"), {}, {}, ptButton, self, true, 0);
    if (p->Item(9)) p->Item(9)->Tag = SaveStratigraphyTag;
    HideInspectorItemsFrom(p, 10);
}

// With fewer than two panels nothing is read at all, not even panel 0; the later use of panel 1
// relies on this check.
void TLegend::ReadPanel(TInspectorBar* IB) {
    if (!IB || IB->PanelCount() < 2) return;
    TInspectorPanel* p = IB->Panel(0);
    // first, so that switching it on rebuilds the lists at once
    if (const TInspectorItem* edited = p->EditedItem(0)) SetAutomatic(edited->BoolValue);
    // Item 1 is the selection button, so reading continues with item 2.
    readBool(p->EditedItem(2), fOwnPage);
    readBool(p->EditedItem(3), fShowSizeAndShare);
    fVertSymDist = readInt(p->EditedItem(4), fVertSymDist);
    if (const TInspectorItem* edited = p->EditedItem(5)) FAnlage = edited->TextValue;

    p = IB->Panel(1);
    readBool(p->EditedItem(0), Visible);
    if (const TInspectorItem* edited = p->EditedItem(1)) Title = edited->TextValue;
    readBool(p->EditedItem(2), StratOwnPage);
    readBool(p->EditedItem(3), UsedOnly);
    // Factor 10 turns the millimetres typed into the stored unit: 25 becomes 250.
    UnitWidth = readInt(p->EditedItem(4), UnitWidth, 10);
    UnitHeight = readInt(p->EditedItem(5), UnitHeight, 10);
    readBool(p->EditedItem(6), ShowShortname);
    readBool(p->EditedItem(7), ShowFullname);
    if (const TInspectorItem* it = p->EditedItem(8)) {
        const QFont& f = it->FontValue;
        // Starts as a copy of the current font, so an empty family in the item keeps the present
        // font name.
        TStreamFont chosen;
        chosen.Assign(FFont);
        if (!f.family().isEmpty()) chosen.SetFontName(f.family());
        chosen.SetBold(f.bold());
        chosen.SetItalic(f.italic());
        chosen.SetUnderLine(f.underline());
        chosen.SetStrikeOut(f.strikeOut());
        chosen.SetColor(it->FontColor);
        const int32_t shown = std::max(1, FFont.FontSize());
        // QFont reports -1 for a size set in pixels; the shown size then stands in as the chosen
        // one, and both sizes passed are equal.
        FFont.TakeChosen(chosen, shown, f.pointSize() > 0 ? f.pointSize() : shown,
                         [](int32_t Points) { return MulDiv(Points, 720, 254); });
    }
}

} // namespace kv
