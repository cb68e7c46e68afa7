// The borehole's panels of the inspector bar: header data, column widths, display options and the
// parts of the layer description printed in the log. Filled from the borehole, read back after an edit.
#include "core/borehole/borehole.h"

#include "core/borehole/well_sketch.h"
#include "core/column/levelling_staff.h"
#include "core/foundation/field_ranges.h"
#include "core/foundation/value_bounds.h"
#include "platform/rtl/arith.h"
#include "platform/rtl/format_settings.h"
#include "platform/ui/inspector.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace kv {

namespace {

// Panels that SetupPanel fills and ReadPanel reads, at indexes 0 to 3. Both methods compare the
// bar's panel count with it first, so the Panel(0) to Panel(3) calls that follow stay within the
// bar. A fifth panel needs this number raised as well.
constexpr int32_t PanelCount = 4;

// The position in this list is the stored borehole type: SetupPanel uses FBoreholeType as the
// index, and ReadPanel casts the chosen index back to TBoreholeType. Entries therefore have to
// keep the order of that enumeration; inserting one in the middle would shift the meaning of those
// after it.
const std::array<const char*, 12> BoreholeTypeNames = {
    "Bohrung",
    "Schurf",
    "Bohrung mit durchgehender Gewinnung gekernter Proben",
    "Bohrung mit durchgehender Gewinnung nichtgekernter Proben",
    "Verfahren mit Gewinnung unvollständiger Proben",
    "Sondierbohrung",
    "BK mit richtungsorientierter Kernentnahme",
    "BK mit beweglicher Kernumhüllung",
    "BK mit fester Kernumhüllung",
    "Leichte Rammsonde",
    "Mittelschwere Rammsonde",
    "Schwere Rammsonde"};
// Indexed by FAltSystem and cast back to TAltSystem in ReadPanel, so the order is tied to that
// enumeration.
const std::array<const char*, 3> AltSystemNames = {"Festpunkt", "NN-Höhe", "Baukote"};
// Indexed by FPenetrationDiagramType; ReadPanel hands the chosen index to
// SetPenetrationDiagramType as a TSchlagzahlPos, so the order is bound to those values.
const std::array<const char*, 3> DiagramSideNames = {"links vom Profil", "rechts vom Profil", "ohne Profil"};
// These indexes are not stored anywhere. SetupPanel derives them from the sign of FStratDepthWidth
// (0 gives 0, positive 1, negative 2), and ReadPanel turns them back into that sign.
const std::array<const char*, 3> DepthSideNames = {"ohne", "links", "rechts"};

// Both texts are UTF-8 literals and pass through u() before they reach an item; an empty hint is
// allowed.
struct TCaption {
    const char* Caption;
    const char* Hint;
};

/// Captions and hints of the description parts, in the order of the layer's description fields.
const std::array<TCaption, 11> DescCaptions = {{{"Erg. Bemerkungen", "Ergänzende Bemerkungen"},
                                                {"Bohrgut", "Beschaffenheit nach Bohrgut"},
                                                {"Bohrvorgang", "Beschaffenheit nach Bohrvorgang"},
                                                {"Farbe", ""},
                                                {"Übliche Bezeichnung", "Übliche Bezeichnung"},
                                                {"Geol. Bezeichnung", "Geologische Bezeichnung"},
                                                {"Bodengruppe", "Bodengruppe nach DIN 18196"},
                                                {"Kalkgehalt", ""},
                                                {"User 1", "User 1"},
                                                {"User 2", "User 2"},
                                                {"Bodenklasse", "Bodenklasse nach DIN 18300"}}};

// The literals contain umlauts, so they are decoded explicitly as UTF-8. A Latin-1 conversion
// would turn each umlaut into two wrong characters.
QString u(const char* Text) {
    return QString::fromUtf8(Text);
}

/// A length in 1/10 mm as the panel shows it: whole millimetres, the remainder dropped.
QString mmText(int32_t Tenths) {
    // Integer division cuts towards zero: 1239 is shown as "123" and -15 as "-1". The lost tenths
    // come back only if readMM gets no item and returns the old value; a text that is read gives a
    // multiple of 10.
    return QString::number(Tenths / 10);
}



// Fills an item that offers a fixed list. N is deduced from the array, so the range check and the
// list cannot disagree about the number of choices.
template <size_t N>
void setupChoice(TInspectorItem* Item, const QString& Caption, const QString& Hint,
                 const std::array<const char*, N>& Choices, int32_t Index, void* Obj, int32_t Level) {
    if (!Item) return;
    // An index outside the list shows an empty text instead of reading past the array. ReadPanel
    // is the counterpart: a text that matches no choice gives -1 there and the field keeps its
    // value.
    const QString shown = Index >= 0 && Index < int32_t(N) ? u(Choices[size_t(Index)]) : QString();
    Item->Setup(Caption, Hint, shown, ptValuesList, Obj, true, Level);
    // The items belong to the bar and are filled again at each setup, so the list is emptied
    // first; otherwise the choices of an earlier setup would stay in front of the new ones.
    Item->Values.Clear();
    for (const char* c : Choices)
        Item->Values.Add(u(c));
}

// The state travels in BoolValue while the item's text stays empty, and readBool fetches it from
// the same member. Level 1 is used below for options that belong to the switch above them.
void setupBool(TInspectorItem* Item, const QString& Caption, const QString& Hint, bool Value, void* Obj,
               int32_t Level = 0, bool Visible = true) {
    if (!Item) return;
    Item->Setup(Caption, Hint, QString(), ptBoolean, Obj, Visible, Level);
    Item->BoolValue = Value;
}

// A button carries no value. Its Tag names the action, and ReadPanel skips the indexes of the
// buttons.
void setupButton(TInspectorItem* Item, const QString& Caption, const QString& Hint, TProfilActionPanel Tag,
                 void* Obj, int32_t Level = 0) {
    if (!Item) return;
    Item->Setup(Caption, Hint, QString(), ptButton, Obj, true, Level);
    Item->Tag = Tag;
}

// --- reading back ---

void readText(const TInspectorItem* Item, QString& Field) {
    // A null item means there is nothing to take over, so the field keeps its text. An item with
    // an empty text does clear the field.
    if (Item) Field = Item->TextValue;
}

// As with the texts, a null item leaves the field alone, so the callers can pass the result of
// EditedItem without a test of their own.
void readBool(const TInspectorItem* Item, bool& Field) {
    if (Item) Field = Item->BoolValue;
}

/// The width of the stratigraphy's depth label switched on without one (1/10 mm).
constexpr int32_t DefaultStratDepthWidth = 100;

/// Millimetres back to 1/10 mm; the old value when the text is no whole number within the item's
/// bounds (sizes to 100 m).
int32_t readMM(const TInspectorItem* Item, int32_t Old) {
    int32_t v = 0;
    if (!Item || !Item->TryIntValue(v)) return Old;
    // The product is formed in 64 bits and then limited to the 32-bit range. A typed 15 becomes
    // 150; 300000000 would give 3000000000, which does not fit into int32_t and would overflow in
    // a plain 32-bit multiplication.
    return Clamp32(int64_t(v) * 10);
}

/// A number in the program's format; the old value when the text is none.
double readFloat(const TInspectorItem* Item, double Old) {
    // Starting from the old value means that a null item returns it unchanged, with the full
    // precision of the field and not the rounding of a shown text.
    double v = Old;
    if (Item) Item->TryFloatValue(v);
    return v;
}

/// The index of the shown choice; -1 when the text is none of them.
int32_t choiceIndex(const TInspectorItem* Item) {
    // A null item and an unknown text both end as -1, so one range check at the caller covers "not
    // edited" and "not a choice".
    return Item ? Item->ValueIndex() : -1;
}

} // namespace

// Writes the borehole's fields into the bar's four panels. The item numbers are a contract with
// ReadPanel, which fetches each value by the same panel and index: an item inserted or moved here
// has to be moved there too, or a value lands in the wrong field.
void TProfil::SetupPanel(TInspectorBar* IB, bool CreatePanels) {
    TAbstractProfil::SetupPanel(IB, CreatePanels);
    // The base class has done its setup by now. Without a bar, or with fewer than four panels,
    // nothing further is filled.
    if (!IB || IB->PanelCount() < PanelCount) return;
    IB->ShowPanels(PanelCount);
    // The pointer is turned into a TObject* before the helpers take it as void*. A void* may only
    // be cast back to the type it came from, so the receiver can rely on TObject*; passing this
    // directly could give a different address if TObject is not the first base.
    TObject* self = this;
    // The cast has no runtime check and relies on FAusbau holding a TAusbau, which is what
    // NewWellSketch and ReadWellSketch create. An empty FAusbau gives null, hence the tests before
    // each use.
    auto* ausbau = static_cast<TAusbau*>(FAusbau.get());

    TInspectorPanel* p = IB->Panel(0);
    p->Caption = QStringLiteral("Bohrprofil");
    setupChoice(p->Item(0), QStringLiteral("Art"), QStringLiteral("Art des Aufschlusses"), BoreholeTypeNames,
                FBoreholeType, self, 0);
    SetupInspectorItem(p->Item(1), QStringLiteral("Bezeichnung"), {}, FName, ptText, self, true, 0);
    SetupInspectorItem(p->Item(2), QStringLiteral("Bearbeiter"), {}, FBearbeiter, ptText, self, true, 0);
    SetupInspectorItem(p->Item(3), QStringLiteral("Datum"), {}, FDateText, ptText, self, true, 0);
    SetupInspectorItem(p->Item(4), QStringLiteral("Anlage"),
                       QStringLiteral("Anlagenbezeichnung der Bohrsäule"), FAnlage, ptText, self, true, 0);
    SetupInspectorItem(p->Item(5), QStringLiteral("Anlage SV"),
                       QStringLiteral("Anlagenbezeichnung des Schichtenverzeichnisses"), FEnclosureForm,
                       ptText, self, true, 0);
    SetupInspectorItem(p->Item(6), ranges::Scale, QStringLiteral("Maßstab"),
                       QStringLiteral("Maßstab der Bohrsäule"), QString::number(FScale), ptInteger, self,
                       true, 0);
    // The field is kept in metres and shown in whole centimetres: 0.25 appears as 25, and
    // ReadPanel divides by 100.0 to get 0.25 again. Rounding matters because a product such as
    // 0.29 * 100 can lie just below 29 and would be cut to 28.
    SetupInspectorItem(p->Item(7), ranges::SnapGridCM, QStringLiteral("Rasterfang [cm]"),
                       QStringLiteral("Raster beim Ziehen mit der Maus"),
                       QString::number(Round32(FRasterWidth * 100)), ptInteger, self, true, 0);
    const QString userSystem = QStringLiteral("Lagekoordinate im benutzerdefinierten System");
    const QString gaussKrueger = QStringLiteral("Gauss-Krüger Lagekoordinate");
    SetupInspectorItem(p->Item(8), ranges::BoreholeX, QStringLiteral("X [m]"), userSystem, SurveyedToStr(FX),
                       ptFloat, self, true, 0);
    SetupInspectorItem(p->Item(9), ranges::BoreholeY, QStringLiteral("Y [m]"), userSystem, SurveyedToStr(FY),
                       ptFloat, self, true, 0);
    SetupInspectorItem(p->Item(10), ranges::Easting, QStringLiteral("Rechts"), gaussKrueger, SurveyedToStr(FRechts), ptFloat,
                       self, true, 0);
    SetupInspectorItem(p->Item(11), ranges::Northing, QStringLiteral("Hoch"), gaussKrueger, SurveyedToStr(FHoch), ptFloat, self,
                       true, 0);
    setupChoice(p->Item(12), QStringLiteral("Höhensystem"), QStringLiteral("Höhensystem für die Bohrsäule"),
                AltSystemNames, FAltSystem, self, 0);
    // Items 13 to 15 show all three altitudes whichever system item 12 names. Each has its own
    // field and is read back on its own; no altitude is calculated from another here.
    SetupInspectorItem(p->Item(13), ranges::Altitude, QStringLiteral("FP-Höhe [m]"),
                       QStringLiteral("Höhe des Ansatzpunktes zu Festpunkt"), SurveyedToStr(FUserAltitude),
                       ptFloat, self, true, 0);
    SetupInspectorItem(p->Item(14), ranges::AltitudeMSL, QStringLiteral("NN-Höhe [m]"),
                       QStringLiteral("Höhe des Ansatzpunktes zu NN"), SurveyedToStr(FNNAltitude), ptFloat,
                       self, true, 0);
    SetupInspectorItem(p->Item(15), ranges::SiteAltitude, QStringLiteral("Baukote [m]"),
                       QStringLiteral("Höhe des Ansatzpunktes zu Baukote"), SurveyedToStr(FSiteAltitude),
                       ptFloat, self, true, 0);
    SetupInspectorItem(p->Item(16), QStringLiteral("Bohrverfahren"),
                       QStringLiteral("Bohrverfahren, nur für ISO 22475 Schichtenverzeichnis"), FVerfahren,
                       ptText, self, true, 0);
    SetupInspectorItem(p->Item(17), QStringLiteral("Durchmesser"),
                       QStringLiteral("Durchmesser, nur für ISO 22475 Schichtenverzeichnis"), FDurchmesser,
                       ptText, self, true, 0);
    SetupInspectorItem(p->Item(18), QStringLiteral("Neigung"),
                       QStringLiteral("Neigung, nur für ISO 22475 Schichtenverzeichnis"), FNeigung, ptText,
                       self, true, 0);
    // 19 is one more than the last index used on this panel. The remaining items of the bar may
    // still hold something from another object, so they are hidden; the number has to grow with
    // each item added.
    HideInspectorItemsFrom(p, 19);

    p = IB->Panel(1);
    p->Caption = QStringLiteral("Darstellung");
    // One row of the width table. Value is a copy in 1/10 mm taken when the table is built, while
    // Range is a reference, so the range objects must outlive the table.
    struct TWidth {
        const char* Caption;
        const char* Hint;
        int32_t Value;
        const TNumberRange& Range;
    };
    const TNumberRange& distance = ranges::SheetDistanceMM;
    const TNumberRange& width = ranges::ExtentMM;
    // The row number is the item number, and ReadPanel assigns items 0 to 11 in exactly this
    // order. Distances and widths differ in the range they are checked against, so a new row needs
    // the right one of the two.
    const std::array<TWidth, 12> widths = {
        {{"links [mm]", "Abstand vom linken Blattrand", FPosition.X, distance},
         {"oben [mm]", "Abstand vom oberen Blattrand", FPosition.Y, distance},
         {"Sonderzeichen links [mm]", "Breite der Sonderzeichen (Wasserps., Proben etc.) links der Säule",
          FSignWidthLeft, width},
         {"Teufe [mm]", "Breite der Teufenbeschriftung links der Säule", FTextWidthLeft, width},
         {"Säule [mm]", "Breite der Bohrsäule", FProfilWidth, width},
         {"Sonderzeichen rechts [mm]", "Breite der Sonderzeichen (Konsistenz etc.) rechts der Säule",
          FSignWidthRight, width},
         {"Beschreibung [mm]", "Breite der Schichtbeschreibung", FTextWidthRight, width},
         {"Bodengruppe [mm]", "Breite der Bodengruppensymbole", FGroupWidth, width},
         {"Bodenklasse [mm]", "Breite der Bodenklassensymbole", FClassWidth, width},
         {"Ansatzpunkt [mm]", "zusätzliche Breite der Ansatzlinie", FBaselineWidth, width},
         {"Profilname [mm]", "vertikaler Abstand Profilname zur Ansatzlinie", FNameHeight, distance},
         {"Maßstab [mm]", "vertikaler Abstand Maßstab-Bohrsäule", FBaseHeight, distance}}};
    for (size_t i = 0; i < widths.size(); ++i)
        SetupInspectorItem(p->Item(int32_t(i)), widths[i].Range, u(widths[i].Caption), u(widths[i].Hint),
                           mmText(widths[i].Value), ptInteger, self, true, 0);
    setupBool(p->Item(12), QStringLiteral("nur Säule anzeigen"),
              QStringLiteral("zeigt die Bohrsäule ohne Texte und Symbole an"), FShowPileOnly, self);
    setupButton(p->Item(13), QStringLiteral("Auf alle anwenden"),
                QStringLiteral("Einstellungen zur Darstellung auf alle Bohrungen im Projekt anwenden"),
                paTransferDarstellung, self);
    setupButton(p->Item(14), QStringLiteral("Als Vorgabe speichern"),
                QStringLiteral("Speichert die Einstellungen zur Darstellung für neue Bohrungen"),
                paDefaultDarstellung, self);
    HideInspectorItemsFrom(p, 15);

    p = IB->Panel(2);
    p->Caption = QStringLiteral("Anzeigeoptionen");
    const QString besides = QStringLiteral("Abstand von der Bohrsäule");
    // A borehole without a staff shows the switch as off; ReadPanel then ignores a change of it,
    // because there is no object to take the visibility.
    setupBool(p->Item(0), QStringLiteral("Messlatte"), {}, FMessLatte && FMessLatte->Visible(), self);
    // The object of this button is the staff itself and not the borehole, so that the edit request
    // reaches the staff. The item gets no action tag, unlike the buttons made with setupButton.
    SetupInspectorItem(p->Item(1), QStringLiteral("Messlatte bearbeiten..."), {}, {}, ptButton,
                       static_cast<TObject*>(FMessLatte.get()), true, 0);
    setupBool(p->Item(2), QStringLiteral("Höhenangabe"), {}, FShowAltitude, self);
    setupBool(p->Item(3), QStringLiteral("Höhenmaßstab"), {}, FShowScale, self);
    setupBool(p->Item(4), QStringLiteral("Ausbau"), QStringLiteral("Brunnenausbau anzeigen"),
              ausbau && ausbau->Visible(), self);
    SetupInspectorItem(p->Item(5), ranges::SheetDistanceMM, QStringLiteral("Abstand Ausbau [mm]"),
                       QStringLiteral("Abstand der Ausbauskizze vom Profil"), mmText(FWellDistance),
                       ptInteger, self, true, 1);
    setupBool(p->Item(6), QStringLiteral("Schlagzahldiagramm"), {}, FShowSchlagzahl, self);
    setupChoice(p->Item(7), QStringLiteral("Darstellung"), {}, DiagramSideNames, FPenetrationDiagramType,
                self, 1);
    setupBool(p->Item(8), QStringLiteral("Wasserspiegel"),
              QStringLiteral("Wasserspiegel im Schlagzahldiagramm anzeigen"), FWLWithPD, self, 1);
    setupBool(p->Item(9), QStringLiteral("Freier Text"),
              QStringLiteral("Freie Texte im Schlagzahldiagramm anzeigen"), FFreeTextWithPD, self, 1);
    setupBool(p->Item(10), QStringLiteral("OLE-Objekte"),
              QStringLiteral("OLE-Objekte im Schlagzahldiagramm anzeigen"), FOLEItemWithPD, self, 1);
    SetupInspectorItem(p->Item(11), ranges::SheetDistanceMM, QStringLiteral("Abstand [mm]"), besides,
                       mmText(FPenetrationDistance), ptInteger, self, true, 1);
    setupBool(p->Item(12), QStringLiteral("Stratigraphie"),
              QStringLiteral("Säule mit stratigraphischen Einheiten anzeigen"), FShowStratigraphie, self);
    SetupInspectorItem(p->Item(13), ranges::SheetDistanceMM, QStringLiteral("Abstand [mm]"), besides,
                       mmText(FStratPos), ptInteger, self, true, 1);
    SetupInspectorItem(p->Item(14), ranges::ExtentMM, QStringLiteral("Breite [mm]"),
                       QStringLiteral("Breite der Stratigraphiesäule"), mmText(FStratWidth), ptInteger, self,
                       true, 1);
    setupBool(p->Item(15), QStringLiteral("Zusammenfassen"),
              QStringLiteral("Gleiche stratigraphische Einheiten zusammenfassen"), FStratZusammenfassen, self,
              1);
    setupBool(p->Item(16), QStringLiteral("Abkürzungen"), QStringLiteral("mit den Abkürzungen beschriften"),
              FStratShortname, self, 1);
    setupBool(p->Item(17), QStringLiteral("voller Name"), QStringLiteral("mit dem vollen Namen beschriften"),
              FStratFullname, self, 1);
    // One field holds side and width together: its sign is the side, its amount the width. A value
    // of -150 selects index 2, "rechts", and the next item shows 15.
    setupChoice(p->Item(18), QStringLiteral("Teufenangabe"), {}, DepthSideNames,
                FStratDepthWidth == 0 ? 0 : (FStratDepthWidth < 0 ? 2 : 1), self, 1);
    // The amount is taken in 64 bits because the positive counterpart of INT32_MIN does not fit
    // into int32_t. That extreme gives 2147483648, is limited to INT32_MAX and is shown as
    // 214748364.
    SetupInspectorItem(
        p->Item(19), ranges::ExtentMM, QStringLiteral("Teufenbreite [mm]"),
        QStringLiteral("Breite der Teufenangabe"),
        mmText(static_cast<int32_t>(std::min<int64_t>(std::llabs(FStratDepthWidth), INT32_MAX))), ptInteger,
        self, true, 1);
    setupButton(p->Item(20), QStringLiteral("Stratigrapiedatei"),
                QStringLiteral("eine andere Stratigraphie-Datei auswählen"), paSelectStratFile, self, 1);
    setupButton(p->Item(21), QStringLiteral("Auf alle anwenden"),
                QStringLiteral("Einstellungen zur Stratigraphie auf alle Bohrungen im Projekt anwenden"),
                paTransferStratigraphie, self, 1);
    setupButton(p->Item(22), QStringLiteral("Als Vorgabe speichern"),
                QStringLiteral("Speichert die Einstellungen zur Stratigraphie für neue Bohrungen"),
                paSaveStratigraphie, self, 1);
    HideInspectorItemsFrom(p, 23);

    p = IB->Panel(3);
    p->Caption = QStringLiteral("Säulenbeschriftung");
    // Items 0 to 10 follow the order of FDescOpt. The two user fields at 8 and 9 are set up with
    // their values but kept invisible; leaving them out would shift "Bodenklasse" and the buttons
    // after it.
    for (size_t i = 0; i < DescCaptions.size(); ++i)
        setupBool(p->Item(int32_t(i)), u(DescCaptions[i].Caption), u(DescCaptions[i].Hint), FDescOpt[i], self,
                  0, i != 8 && i != 9);
    setupButton(p->Item(11), QStringLiteral("Auf alle anwenden"),
                QStringLiteral("Einstellungen zur Säulenbeschriftung auf alle Bohrungen im Projekt anwenden"),
                paTransferBeschreibung, self);
    setupButton(p->Item(12), QStringLiteral("Als Vorgabe speichern"),
                QStringLiteral("Speichert die Einstellungen zur Säulenbeschriftung für neue Bohrungen"),
                paSaveBeschreibung, self);
    HideInspectorItemsFrom(p, 13);
}

// Takes the edited items back into the fields. Items that EditedItem returns as null leave their
// fields as they were, so values the user did not touch are not rewritten from their shortened
// texts. The sketch and the dependent items are updated after all four panels have been read.
void TProfil::ReadPanel(TInspectorBar* IB) {
    if (!IB || IB->PanelCount() < PanelCount) return;
    auto* ausbau = static_cast<TAusbau*>(FAusbau.get());

    TInspectorPanel* p = IB->Panel(0);
    // The index is checked before the cast, so no number without a name in the list becomes a
    // borehole type.
    if (const int32_t i = choiceIndex(p->EditedItem(0)); i >= 0 && i < int32_t(BoreholeTypeNames.size()))
        FBoreholeType = static_cast<TBoreholeType>(i);
    // The name goes through SetName and not straight into FName as the plain texts do, so whatever
    // the setter does besides storing also happens for an edit in the panel.
    if (const TInspectorItem* edited = p->EditedItem(1)) SetName(edited->TextValue);
    readText(p->EditedItem(2), FBearbeiter);
    readText(p->EditedItem(3), FDateText);
    readText(p->EditedItem(4), FAnlage);
    readText(p->EditedItem(5), FEnclosureForm);
    // Shared by the two integer reads below; it is used only after TryIntValue has reported
    // success, so a failed read cannot pass on the number of the other item.
    int32_t v = 0;
    // the scale divides every depth: a scale below 1 is refused
    if (p->EditedItem(6) && p->EditedItem(6)->TryIntValue(v)) FScale = v;
    if (p->EditedItem(7) && p->EditedItem(7)->TryIntValue(v)) FRasterWidth = v / 100.0;
    FX = readFloat(p->EditedItem(8), FX);
    FY = readFloat(p->EditedItem(9), FY);
    FRechts = readFloat(p->EditedItem(10), FRechts);
    FHoch = readFloat(p->EditedItem(11), FHoch);
    if (const int32_t i = choiceIndex(p->EditedItem(12)); i >= 0 && i < int32_t(AltSystemNames.size()))
        FAltSystem = static_cast<TAltSystem>(i);
    FUserAltitude = readFloat(p->EditedItem(13), FUserAltitude);
    FNNAltitude = readFloat(p->EditedItem(14), FNNAltitude);
    FSiteAltitude = readFloat(p->EditedItem(15), FSiteAltitude);
    readText(p->EditedItem(16), FVerfahren);
    readText(p->EditedItem(17), FDurchmesser);
    readText(p->EditedItem(18), FNeigung);

    p = IB->Panel(1);
    p->Caption = QStringLiteral("Darstellung");
    FPosition.X = readMM(p->EditedItem(0), FPosition.X);
    FPosition.Y = readMM(p->EditedItem(1), FPosition.Y);
    FSignWidthLeft = readMM(p->EditedItem(2), FSignWidthLeft);
    FTextWidthLeft = readMM(p->EditedItem(3), FTextWidthLeft);
    FProfilWidth = readMM(p->EditedItem(4), FProfilWidth);
    FSignWidthRight = readMM(p->EditedItem(5), FSignWidthRight);
    FTextWidthRight = readMM(p->EditedItem(6), FTextWidthRight);
    FGroupWidth = readMM(p->EditedItem(7), FGroupWidth);
    FClassWidth = readMM(p->EditedItem(8), FClassWidth);
    FBaselineWidth = readMM(p->EditedItem(9), FBaselineWidth);
    FNameHeight = readMM(p->EditedItem(10), FNameHeight);
    FBaseHeight = readMM(p->EditedItem(11), FBaseHeight);
    readBool(p->EditedItem(12), FShowPileOnly);

    p = IB->Panel(2);
    // Item 1 is the button that edits the staff and has no value, so reading goes on with item 2.
    if (FMessLatte && p->EditedItem(0)) FMessLatte->SetVisible(p->EditedItem(0)->BoolValue);
    readBool(p->EditedItem(2), FShowAltitude);
    readBool(p->EditedItem(3), FShowScale);
    if (ausbau && p->EditedItem(4)) ausbau->SetVisible(p->EditedItem(4)->BoolValue);
    FWellDistance = readMM(p->EditedItem(5), FWellDistance);
    readBool(p->EditedItem(6), FShowSchlagzahl);
    if (const int32_t i = choiceIndex(p->EditedItem(7)); i >= 0 && i < int32_t(DiagramSideNames.size()))
        SetPenetrationDiagramType(static_cast<TSchlagzahlPos>(i));
    readBool(p->EditedItem(8), FWLWithPD);
    readBool(p->EditedItem(9), FFreeTextWithPD);
    readBool(p->EditedItem(10), FOLEItemWithPD);
    FPenetrationDistance = readMM(p->EditedItem(11), FPenetrationDistance);
    readBool(p->EditedItem(12), FShowStratigraphie);
    FStratPos = readMM(p->EditedItem(13), FStratPos);
    FStratWidth = readMM(p->EditedItem(14), FStratWidth);
    readBool(p->EditedItem(15), FStratZusammenfassen);
    readBool(p->EditedItem(16), FStratShortname);
    readBool(p->EditedItem(17), FStratFullname);
    {
        // item 19 holds the width, item 18 the side: "ohne" none, "rechts" negative, "links" positive.
        // The two switch each other on: "ohne" chosen switches the label off, a width typed while it
        // is off puts it on the left, a side chosen while there is no width takes the default width. A
        // side that is none of the choices keeps the old side.
        const int32_t old = FStratDepthWidth;
        // Negating INT32_MIN would overflow, so it is replaced by INT32_MAX. Both branches give a
        // width that is not negative.
        const int32_t oldWidth = old == INT32_MIN ? INT32_MAX : (old < 0 ? -old : old);
        // The lower limit is -INT32_MAX because the next line negates a negative width, and
        // INT32_MIN has no positive counterpart.
        const int32_t width = std::max(readMM(p->EditedItem(19), oldWidth), -INT32_MAX);
        int32_t w = width < 0 ? -width : width;
        int32_t side = choiceIndex(p->EditedItem(18));
        // An unedited side item arrives here as -1 and is replaced by the side the old sign stands
        // for. With -150 stored and 20 typed as the width, side becomes 2 and the result is -200:
        // the label stays on the right.
        if (side < 0 || side > 2) side = old == 0 ? 0 : (old < 0 ? 2 : 1);
        // With 150 stored and "ohne" chosen, the result is 0. With 0 stored and 15 typed, side is
        // also 0, but w stays 150, which means left.
        if (side == 0) {
            if (old != 0 || w == 0) w = 0;
        } else {
            // A side needs an amount to carry its sign, since zero cannot be negative. With 0
            // stored and "rechts" chosen, w becomes 100 and then -100, a label of 10 mm on the
            // right.
            if (w == 0) w = DefaultStratDepthWidth;
            if (side == 2) w = -w;
        }
        FStratDepthWidth = w;
    }

    p = IB->Panel(3);
    // Covers the hidden items 8 and 9 as well, so the index stays equal to the position in
    // FDescOpt.
    for (size_t i = 0; i < FDescOpt.size(); ++i)
        readBool(p->EditedItem(int32_t(i)), FDescOpt[i]);

    // The sketch keeps its own scale and heights. They are passed on after panels 0 and 1 have
    // been read, so it is drawn with the new values and stays in line with the log.
    if (ausbau) {
        ausbau->SetScale(FScale);
        ausbau->SetNameHeight(FNameHeight);
        ausbau->SetBaseHeight(FBaseHeight);
    }
    // Comes after the last field is stored, so the items are updated from the complete new state;
    // the optional callback follows and finds both borehole and sketch up to date.
    UpdateItems();
    if (FOnApplySettings) FOnApplySettings(this);
}

} // namespace kv
