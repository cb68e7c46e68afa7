// The inspector panels of the symbols beside a log (the weathering symbol fills its own in its unit).
//
// Every panel reads back only what it showed: lengths in millimetres with one decimal, so that a value
// the user did not touch comes back as it was; a choice or number that does not parse keeps the old
// value; the angles of a dip and the font of a free text are taken over only when they were changed.

#include "core/logsymbols/symbol_panels.h"

#include "core/borehole/depth_range.h"
#include "core/foundation/field_ranges.h"
#include "core/logsymbols/consistency_symbol.h"
#include "core/logsymbols/cored_symbol.h"
#include "core/logsymbols/density_symbol.h"
#include "core/logsymbols/dip_symbol.h"
#include "core/logsymbols/fractured_zone_symbol.h"
#include "core/logsymbols/free_text.h"
#include "core/logsymbols/sample_symbol.h"
#include "core/logsymbols/spt_symbol.h"
#include "core/logsymbols/water_level_symbol.h"
#include "core/logsymbols/wet_zone_symbol.h"
#include "platform/rtl/arith.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/format_settings.h"
#include "platform/ui/message_service.h"
#include "platform/rtl/number_input.h"
#include "platform/rtl/safe_size.h"

#include <QtMath>
#include <functional>
#include <cmath>
#include <limits>

namespace kv {

// --- shared items ---

namespace panel {

QString DepthText(double Depth) {
    // One decimal is the minimum and two the maximum: 3 is shown with one decimal, 3.25 with both,
    // and 3.256 is rounded to 3.26, so the field can hold slightly less than the stored depth.
    return FormatFloat(QStringLiteral("###0.0#"), Depth);
}

// A null item counts as "no number", so callers can pass the result of EditedItem straight in and
// test only the return value.
bool ReadDepth(const TInspectorItem* Item, double& Value) {
    return Item && Item->TryFloatValue(Value);
}

bool ReadRange(const TInspectorPanel* P0, TDrawItem* S) {
    // The stored depths are the starting values, so an item that is null or holds no number leaves
    // its end of the range where it was.
    double top = S->GetDepth(), bottom = S->GetSndDepth();
    ReadDepth(P0->EditedItem(0), top);
    ReadDepth(P0->EditedItem(1), bottom);
    // Both ends are judged as a pair before either is stored. Moving a range from 2-3 m to 5-6 m
    // is therefore tested as 5 against 6, not as a new top of 5 against the old bottom of 3.
    if (!AcceptsDepths(*S, top, bottom)) return false;
    S->SetDepth(top);
    S->SetSndDepth(bottom);
    return true;
}

QString MMText(int32_t Tenths) {
    // The divisor must be a double: 155 / 10.0 gives 15.5, while an integer division would drop
    // the tenth and show 15.
    return FormatFloat(QStringLiteral("0.0"), Tenths / 10.0);
}

// Works in two steps: the text is parsed as millimetres, then ten times that value is turned into
// a whole number of tenths within ±MaxDrawingSize, so "15.5" becomes 155. The limit applies to
// tenths, not millimetres. The second step runs only after the first succeeded, so the reason
// shown belongs to the step that failed.
int32_t ReadMM(const TInspectorItem* Item, int32_t Current) {
    if (!Item) return Current;
    double mm = 0;
    int32_t tenths = Current;
    QString why;
    // a refused value says why; the field shows the value kept
    if (!Item->TryFloatValue(Item->TextValue, mm, &why) ||
        !TryWholeNumber(mm * 10.0, Item->Caption, -MaxDrawingSize, MaxDrawingSize, tenths, &why)) {
        ShowError(why + QStringLiteral(" Der Wert bleibt unverändert."));
        // The stored value is returned rather than an error code, so callers can assign the result
        // without a test of their own.
        return Current;
    }
    return tenths;
}

int32_t ReadInt(const TInspectorItem* Item, int32_t Current) {
    // The result of TryIntValue is not looked at: v already holds Current, which is what is
    // returned for a null item or a text that is no whole number. Unlike ReadMM, no message is
    // shown.
    int32_t v = Current;
    if (Item) Item->TryIntValue(v);
    return v;
}

void SetupChoice(TInspectorItem* Item, const QString& Caption, const QString& Hint, const QStringList& Choices,
                 int32_t Index, TObject* Obj) {
    if (!Item) return;
    // The bar's items are refilled for one object after another; without clearing, the new choices
    // would be appended to the previous list and the indices read back by ReadChoice would be off.
    Item->Values.Clear();
    for (const QString& c : Choices)
        Item->Values.Add(c);
    // QStringList::value returns an empty string for an index outside the list, -1 included, where
    // at() would be an invalid access. The sample panel relies on this to show a kind it cannot
    // name.
    Item->Setup(Caption, Hint, Choices.value(Index), ptValuesList, Obj, true, 0);
}

int32_t ReadChoice(const TInspectorItem* Item) {
    // A missing item and a text outside the list both give -1, so a caller needs just one test
    // before storing the index.
    return Item ? Item->ValueIndex() : -1;
}

void SetupBool(TInspectorItem* Item, const QString& Caption, const QString& Hint, bool Value, TObject* Obj) {
    if (!Item) return;
    // The text is passed empty because the state of a check box is carried by BoolValue, which is
    // set separately and is also what the ReadPanel methods read.
    Item->Setup(Caption, Hint, QString(), ptBoolean, Obj, true, 0);
    Item->BoolValue = Value;
}

void SetupOffset(TInspectorItem* Item, TSpecialSymbol* Symbol) {
    SetupInspectorItem(Item, ranges::SymbolOffsetMM, QStringLiteral("Versatz [mm]"), QStringLiteral("Versatz des Symbols in X-Richtung"),
                       MMText(Symbol->GetXUserOffSet()), ptFloat, static_cast<TObject*>(Symbol), true, 0);
}

void ReadOffset(const TInspectorItem* Item, TSpecialSymbol* Symbol) {
    // The present offset is the fallback, so a refused text writes the same offset back.
    if (Item) Symbol->SetXUserOffSet(ReadMM(Item, Symbol->GetXUserOffSet()));
}

// Each ReadPanel calls this first and returns on false. A true result also proves that the bar
// exists and has panels, which is why those methods use Panel(0) without testing again.
bool ShowsObject(const TInspectorBar* IB, const TObject* Obj) {
    if (!IB || !IB->HasPanels()) return false;
    const TInspectorItem* first = IB->Panel(0)->Item(0);
    // Identity is decided by address alone, and only on item 0 of panel 0. A SetupPanel must
    // therefore hand its object, as a TObject pointer, to that item; otherwise its own ReadPanel
    // would ignore the edits.
    return first && first->Object == static_cast<const void*>(Obj);
}

} // namespace panel

namespace {

using namespace panel;

/// The common frame: the base's panels, the class's help context and panel 0's caption; null when
/// the bar has no panels to fill.
TInspectorPanel* beginPanel(TSpecialSymbol* S, TInspectorBar* IB, int32_t HelpID, const QString& Caption) {
    // The qualified name calls the base version directly. A virtual call would end in the derived
    // SetupPanel, which is the caller of this function, and recurse without end.
    S->TSpecialSymbol::SetupPanel(IB);
    // Callers return at once on null, so everything they do afterwards may use IB without testing
    // it.
    if (!IB || !IB->HasPanels()) return nullptr;
    IB->HelpContext = HelpID;
    TInspectorPanel* p0 = IB->Panel(0);
    p0->Caption = Caption;
    return p0;
}

/// Panel 1 captioned "Darstellung", or null.
TInspectorPanel* displayPanel(TInspectorBar* IB) {
    TInspectorPanel* p1 = IB->Panel(1);
    if (p1) p1->Caption = QStringLiteral("Darstellung");
    return p1;
}

/// A symbol's depth (Range: ranges::Depth) or its second depth (ranges::SndDepth).
void depthItem(TInspectorItem* Item, const QString& Caption, double Depth, TObject* Obj,
               const TNumberRange& Range = ranges::Depth) {
    SetupInspectorItem(Item, Range, Caption, QString(), panel::DepthText(Depth), ptFloat, Obj, true, 0);
}

/// Panel 1 with the offset item only.
void offsetPanel(TInspectorBar* IB, TSpecialSymbol* S) {
    // Suits symbols whose second panel holds nothing but the offset. Everything from item 1 on is
    // hidden, so the sample and the SPT, which show more there, fill the panel themselves.
    if (TInspectorPanel* p1 = displayPanel(IB)) {
        SetupOffset(p1->Item(0), S);
        HideInspectorItemsFrom(p1, 1);
    }
}

// The counterpart of offsetPanel: it expects the offset as item 0 of panel 1. The sample keeps its
// offset at item 1 and so cannot use this.
void readOffsetPanel(TInspectorBar* IB, TSpecialSymbol* S) {
    if (TInspectorPanel* p1 = IB->Panel(1)) ReadOffset(p1->EditedItem(0), S);
}

/// A depth range: "Tiefe OK [m]" Depth and "Tiefe UK [m]" SndDepth as items 0 and 1 of panel 0.
void rangeItems(TInspectorPanel* p0, TDrawItem* S) {
    // The items 0 and 1 filled here are the ones ReadRange reads by position; the two functions
    // must keep the same order.
    TObject* self = S;
    depthItem(p0->Item(0), QStringLiteral("Tiefe OK [m]"), S->GetDepth(), self);
    depthItem(p0->Item(1), QStringLiteral("Tiefe UK [m]"), S->GetSndDepth(), self, ranges::SndDepth);
}

/// Degrees as the dip's integer items show them; the stored radians change only when the shown
/// whole number was changed, so that 45.4° stays 45.4° when another item is edited.
QString degreesText(double Radians) {
    return QString::number(Round32(qRadiansToDegrees(Radians)));
}

// The shown number is formed again with the rounding of degreesText, and the two must stay alike.
// Stored 45.4° is shown as 45: reading 45 changes nothing, reading 46 stores 46° in radians. A
// null item or a text that is no number yields the shown value and so also leaves the angle alone.
// Typing 45 again does not remove the fraction.
void readDegrees(const TInspectorItem* Item, double Radians, const std::function<void(double)>& Set) {
    const int32_t shown = Round32(qRadiansToDegrees(Radians));
    const int32_t v = ReadInt(Item, shown);
    if (v != shown) Set(qDegreesToRadians(double(v)));
}

// The position in this list is the value kept in fWasserspiegel: SetupPanel uses it as the index
// and ReadPanel passes the chosen index to SetWasserspiegel. Reordering or inserting entries would
// change the meaning of stored symbols.
const QStringList& waterLevelKinds() {
    static const QStringList kinds = {QStringLiteral("angebohrt"), QStringLiteral("angebohrt, mit Anstieg/Abfall"),
                                      QStringLiteral("nach Beendigung"), QStringLiteral("Ruhewasserstand"),
                                      QStringLiteral("versickert")};
    return kinds;
}

// The positions are tied to the results of categoryOf and to the types table in
// TSampleSymbol::ReadPanel; all three must be changed together.
const QStringList& sampleCategories() {
    static const QStringList c = {QStringLiteral("Kat. A"), QStringLiteral("Kat. B"), QStringLiteral("Kat. C"),
                                  QStringLiteral("Wasserprobe")};
    return c;
}

/// The names of the kinds of sample in the order of their values ("Sonderprobe" .. "Kunststoffeimer").
const QStringList& sampleKinds() {
    // The list is built once, on first use, by giving a temporary sample each kind in turn and
    // asking for its name, so the names are not kept in a second place. The panel uses the list
    // index directly as the TSampleType value, which holds only while stSonderprobe is 0 and the
    // kinds up to stEimer follow without gaps.
    static const QStringList names = [] {
        QStringList n;
        TSampleSymbol s;
        for (int32_t k = stSonderprobe; k <= stEimer; ++k) {
            s.SetSampleType(static_cast<TSampleType>(k));
            n << s.GetListName();
        }
        return n;
    }();
    return names;
}

/// A kind of sample the kind list names.
bool knownSample(int32_t Kind) {
    // Also sorts out the -1 that ReadChoice returns for no choice, so ReadPanel needs no separate
    // test before the cast.
    return Kind >= stSonderprobe && Kind <= stEimer;
}

/// The category entry a sample type is shown as; the types the list does not name are "Kat. C".
int32_t categoryOf(TSampleType T) {
    // Several types share entry 2, so a category cannot be turned back into the exact type.
    // ReadPanel therefore converts back only when the category was really changed.
    switch (T) {
    case stSonderprobe: return 0;
    case stBohrkern: return 1;
    case stWasserprobe: return 3;
    default: return 2;
    }
}

/// The font item's value for a stored font: its size in points.
QFont panelFont(const TStreamFont& F) {
    QFont f(F.FontName());
    // QFont does not accept a point size of 0 or less, hence the lower limit of 1.
    // TFreeText::ReadPanel uses the same limit when it works out which size was shown.
    f.setPointSize(std::max(1, F.FontSize()));
    f.setBold(F.Bold());
    f.setItalic(F.Italic());
    f.setUnderline(F.UnderLine());
    f.setStrikeOut(F.StrikeOut());
    return f;
}

} // namespace

// --- water level ---

void TWaterlevelSymbol::SetupPanel(TInspectorBar* IB) {
    TInspectorPanel* p0 = beginPanel(this, IB, 1710, QStringLiteral("Wasserspiegel"));
    if (!p0) return;
    TObject* self = this;
    depthItem(p0->Item(0), QStringLiteral("Tiefe [m]"), GetDepth(), self);
    // no rise or fall (-100) shows as an empty field
    SetupInspectorItem(p0->Item(1), ranges::SndDepth, QStringLiteral("Anstieg/Abfall von [m]"), QString(),
                       GetSndDepth() > -100 ? panel::DepthText(GetSndDepth()) : QString(), ptFloat, self,
                       true, 0);
    SetupChoice(p0->Item(2), QStringLiteral("Art"), QString(), waterLevelKinds(), fWasserspiegel, self);
    SetupInspectorItem(p0->Item(3), QStringLiteral("Datum/Uhrzeit"), QString(), FDateText, ptText, self, true, 0);
    // The bar may still carry items of the object shown before; those beyond the four filled here
    // would otherwise remain visible.
    HideInspectorItemsFrom(p0, 4);
    offsetPanel(IB, this);
}

void TWaterlevelSymbol::ReadPanel(TInspectorBar* IB) {
    if (!ShowsObject(IB, this)) return;
    TInspectorPanel* p0 = IB->Panel(0);
    // The 0 never reaches the symbol, because v is used only after ReadDepth has succeeded. The
    // two depth fields treat a text that is no number differently: for the rise or fall it means
    // none, for the depth itself the old value stays.
    double v = 0;
    // an emptied rise or fall means none (-100)
    if (const TInspectorItem* it = p0->EditedItem(1)) SetSndDepth(ReadDepth(it, v) ? v : NoWaterRise);
    if (ReadDepth(p0->EditedItem(0), v)) SetDepth(v);
    // An index below 0 means that no entry of the list was chosen, and the stored kind is kept.
    if (const int32_t kind = ReadChoice(p0->EditedItem(2)); kind >= 0) SetWasserspiegel(kind);
    if (const TInspectorItem* it = p0->EditedItem(3)) FDateText = it->TextValue;
    readOffsetPanel(IB, this);
}

// --- sample ---

void TSampleSymbol::SetupPanel(TInspectorBar* IB) {
    TInspectorPanel* p0 = beginPanel(this, IB, 1720, QStringLiteral("Probensymbol"));
    if (!p0) return;
    TObject* self = this;
    // A sample stores its ends the other way round from the range symbols: SndDepth is the top and
    // GetDepth the bottom. That is why rangeItems and ReadRange are not used here. A point sample,
    // which has no top, shows an empty field.
    SetupInspectorItem(p0->Item(0), ranges::SndDepth, QStringLiteral("Tiefe OK [m]"), QString(),
                       HasTop() ? panel::DepthText(GetSndDepth()) : QString(), ptFloat, self, true, 0);
    depthItem(p0->Item(1), QStringLiteral("Tiefe UK [m]"), GetDepth(), self);
    SetupChoice(p0->Item(2), QStringLiteral("Kategorie"), QStringLiteral("Entnahmekategorie nach ISO 22475-1"),
                sampleCategories(), categoryOf(FSampleType), self);
    SetupInspectorItem(p0->Item(3), QStringLiteral("Bezeichnung"), QString(), GetSampleNumber(), ptText, self, true,
                       0);
    SetupBool(p0->Item(4), QStringLiteral("Kategorie zeigen"),
              QStringLiteral("gibt die Probenkategorie im Schichtenverzeichnis aus"), FShowCategory, self);
    // the kind of sample and its container as the sample stores them (the categories name four)
    SetupChoice(p0->Item(5), QStringLiteral("Probenart"), QStringLiteral("Art der Probe und ihres Behälters"),
                sampleKinds(), knownSample(FSampleType) ? int32_t(FSampleType) : -1, self);
    SetupInspectorItem(p0->Item(6), QStringLiteral("Behälter"),
                       QStringLiteral("Behälterbezeichnung, steht vor der Probennummer"), FContainerName, ptText,
                       self, true, 0);
    HideInspectorItemsFrom(p0, 7);
    // The stretch option takes item 0, which moves the offset to item 1; ReadPanel has to use the
    // same positions.
    if (TInspectorPanel* p1 = displayPanel(IB)) {
        SetupBool(p1->Item(0), QStringLiteral("Stretchen"), QStringLiteral("Symbol über die Entnahmestrecke stretchen"),
                  FStretch, self);
        SetupOffset(p1->Item(1), this);
        HideInspectorItemsFrom(p1, 2);
    }
}

void TSampleSymbol::ReadPanel(TInspectorBar* IB) {
    if (!ShowsObject(IB, this)) return;
    TInspectorPanel* p0 = IB->Panel(0);
    // an emptied top makes a point sample
    double top = GetSndDepth(), bottom = GetDepth();
    // Only an item that is present but holds no number removes the top; a null item keeps the
    // stored one.
    if (const TInspectorItem* it = p0->EditedItem(0); it && !ReadDepth(it, top)) top = NoSampleTop;
    ReadDepth(p0->EditedItem(1), bottom);
    // The arguments follow the order Depth, SndDepth as in ReadRange, which for a sample means
    // bottom before top. A refusal leaves the whole method, so the type, number, container and
    // offset are not taken over either.
    if (!AcceptsDepths(*this, bottom, top)) return;
    SetSndDepth(top);
    SetDepth(bottom);
    // the type changes only with another kind or another category: a head-space sample shown as
    // "Kat. C" stays one
    const TSampleType was = FSampleType;
    if (const int32_t k = ReadChoice(p0->EditedItem(5)); knownSample(k) && k != was)
        FSampleType = static_cast<TSampleType>(k);
    // One type for each entry of sampleCategories, in the same order; "Kat. C" is represented by
    // stGlas. The index stays within the table because ReadChoice can return only positions of
    // that four-entry list or -1.
    static constexpr TSampleType types[] = {stSonderprobe, stBohrkern, stGlas, stWasserprobe};
    // The comparison uses the type from before the edit. If a stWasserprobe is changed to stEimer
    // in the kind list, the category field still says "Wasserprobe" (3), which equals
    // categoryOf(was), and the new kind stays. Compared with the new type (category 2), the
    // untouched 3 would turn the sample back. When both fields are changed, the category wins
    // because it is applied last.
    if (const int32_t c = ReadChoice(p0->EditedItem(2)); c >= 0 && c != categoryOf(was)) FSampleType = types[c];
    if (const TInspectorItem* it = p0->EditedItem(3)) SetSampleNumber(it->TextValue);
    if (const TInspectorItem* it = p0->EditedItem(4)) SetShowCategory(it->BoolValue);
    if (const TInspectorItem* it = p0->EditedItem(6)) FContainerName = it->TextValue;
    if (TInspectorPanel* p1 = IB->Panel(1)) {
        if (const TInspectorItem* it = p1->EditedItem(0)) FStretch = it->BoolValue;
        ReadOffset(p1->EditedItem(1), this);
    }
}

// --- strike and dip ---

void TInklinSymbol::SetupPanel(TInspectorBar* IB) {
    TInspectorPanel* p0 = beginPanel(this, IB, 1780, QStringLiteral("Streichen und Fallen"));
    if (!p0) return;
    TObject* self = this;
    // The angles are stored in radians but shown as whole degrees, and ReadPanel finds them by
    // these positions: direction at item 1, dip angle at item 2.
    depthItem(p0->Item(0), QStringLiteral("Tiefe [m]"), GetDepth(), self);
    SetupInspectorItem(p0->Item(1), ranges::DipDirection, QStringLiteral("Einfallsrichtung [°]"),
                       QStringLiteral("Einfallsrichtung 0°-360° - nicht das Streichen"),
                       degreesText(FDirection), ptInteger, self, true, 0);
    SetupInspectorItem(p0->Item(2), ranges::DipAngle, QStringLiteral("Einfallswinkel [°]"),
                       QStringLiteral("Einfallswinkel 0°-90°"), degreesText(FInklination), ptInteger, self,
                       true, 0);
    HideInspectorItemsFrom(p0, 3);
    offsetPanel(IB, this);
}

void TInklinSymbol::ReadPanel(TInspectorBar* IB) {
    if (!ShowsObject(IB, this)) return;
    TInspectorPanel* p0 = IB->Panel(0);
    double v = 0;
    if (ReadDepth(p0->EditedItem(0), v)) SetDepth(v);
    // Each angle is compared and stored on its own, so a new direction leaves the fraction of a
    // degree in the dip angle untouched, and the reverse.
    readDegrees(p0->EditedItem(1), FDirection, [this](double R) { FDirection = R; });
    readDegrees(p0->EditedItem(2), FInklination, [this](double R) { FInklination = R; });
    readOffsetPanel(IB, this);
}

// --- cored stretch ---

void TCored::SetupPanel(TInspectorBar* IB) {
    TInspectorPanel* p0 = beginPanel(this, IB, 1770, QStringLiteral("gekernte Strecke"));
    if (!p0) return;
    rangeItems(p0, this);
    HideInspectorItemsFrom(p0, 2);
    // nothing to show in panel 1
    HideInspectorItemsFrom(IB->Panel(1), 0);
}

void TCored::ReadPanel(TInspectorBar* IB) {
    if (!ShowsObject(IB, this)) return;
    // The result can be ignored: ReadRange stores both depths or neither, and nothing else is read
    // from this panel.
    ReadRange(IB->Panel(0), this);
}

// --- consistency and density ---

void TConsistenceSymbol::SetupPanel(TInspectorBar* IB) {
    TInspectorPanel* p0 = beginPanel(this, IB, 1730, QStringLiteral("Konsistenz"));
    if (!p0) return;
    rangeItems(p0, this);
    // FConsistence serves as the index into ConsistenceNames(), and ReadPanel hands the chosen
    // index to SetConsistence, so the order of the names fixes the stored values.
    SetupChoice(p0->Item(2), QStringLiteral("Zustand"), QString(), ConsistenceNames(), FConsistence, this);
    HideInspectorItemsFrom(p0, 3);
    offsetPanel(IB, this);
}

void TConsistenceSymbol::ReadPanel(TInspectorBar* IB) {
    if (!ShowsObject(IB, this)) return;
    TInspectorPanel* p0 = IB->Panel(0);
    // With a refused range the state and the offset are not read either, so the edit is dropped as
    // a whole and not taken over in part.
    if (!ReadRange(p0, this)) return;
    if (const int32_t c = ReadChoice(p0->EditedItem(2)); c >= 0) SetConsistence(c);
    readOffsetPanel(IB, this);
}

void TDensitySymbol::SetupPanel(TInspectorBar* IB) {
    TInspectorPanel* p0 = beginPanel(this, IB, 1740, QStringLiteral("Lagerungsdichte"));
    if (!p0) return;
    rangeItems(p0, this);
    // As with the consistency, the order of DensityNames() must match the values of FDensity.
    SetupChoice(p0->Item(2), QStringLiteral("Zustand"), QString(), DensityNames(), FDensity, this);
    HideInspectorItemsFrom(p0, 3);
    offsetPanel(IB, this);
}

void TDensitySymbol::ReadPanel(TInspectorBar* IB) {
    if (!ShowsObject(IB, this)) return;
    TInspectorPanel* p0 = IB->Panel(0);
    // The range decides first; nothing of the panel is stored when its depths are refused.
    if (!ReadRange(p0, this)) return;
    if (const int32_t c = ReadChoice(p0->EditedItem(2)); c >= 0) SetDensity(c);
    readOffsetPanel(IB, this);
}

// --- SPT ---

void TSPTSymbol::SetupPanel(TInspectorBar* IB) {
    TInspectorPanel* p0 = beginPanel(this, IB, 1800, QStringLiteral("SPT-Test"));
    if (!p0) return;
    TObject* self = this;
    depthItem(p0->Item(0), QStringLiteral("Tiefe [m]"), GetDepth(), self);
    static const char* const bands[] = {"0 - 15,2 cm", "15,2 - 30,5 cm", "30,5 - 45,7 cm"};
    // Blow count i sits in item i + 1 because item 0 is the depth; ReadPanel applies the same
    // shift.
    for (int32_t i = 0; i < 3; ++i)
        SetupInspectorItem(p0->Item(i + 1), ranges::BlowCount,
                           QStringLiteral("n %1").arg(QLatin1String(bands[i])),
                           QStringLiteral("Schlagzahl %1").arg(QLatin1String(bands[i])),
                           QString::number(GetBlows(i)), ptInteger, self, true, 0);
    HideInspectorItemsFrom(p0, 4);
    // The offset stays at item 0, but offsetPanel would hide the four display options that follow
    // it, so the panel is filled here.
    if (TInspectorPanel* p1 = displayPanel(IB)) {
        SetupOffset(p1->Item(0), this);
        SetupBool(p1->Item(1), QStringLiteral("Schlagzahlen anzeigen"),
                  QStringLiteral("Schlagzahlen an den Säulen anzeigen"), FShowNumbers, self);
        SetupInspectorItem(p1->Item(2), ranges::BlowCountPerCM, QStringLiteral("n/cm"),
                           QStringLiteral("Maßstab: Schlagzahl/cm"), QString::number(FPunchesPerCM),
                           ptInteger, self, true, 0);
        SetupInspectorItem(p1->Item(3), QStringLiteral("Farbe"), QStringLiteral("Säulenfarbe"), QString(), ptFixedColor,
                           self, true, 0);
        // The colour is not part of the setup call, whose text is left empty; it goes into
        // ColorValue, from which ReadPanel takes it back.
        if (TInspectorItem* it = p1->Item(3)) it->ColorValue = FColor;
        SetupBool(p1->Item(4), QStringLiteral("Nur N30 anzeigen"),
                  QStringLiteral("zeigt einen Balken für die Schlagzahl 0,15 - 0,45 m an"), FN30Only, self);
        HideInspectorItemsFrom(p1, 5);
    }
}

void TSPTSymbol::ReadPanel(TInspectorBar* IB) {
    if (!ShowsObject(IB, this)) return;
    TInspectorPanel* p0 = IB->Panel(0);
    double v = 0;
    if (ReadDepth(p0->EditedItem(0), v)) SetDepth(v);
    // The present count is the fallback for each band, so a field without a whole number writes
    // its old count back and the other bands are not affected.
    for (int32_t i = 0; i < 3; ++i)
        SetBlows(i, ReadInt(p0->EditedItem(i + 1), GetBlows(i)));
    if (TInspectorPanel* p1 = IB->Panel(1)) {
        ReadOffset(p1->EditedItem(0), this);
        if (const TInspectorItem* it = p1->EditedItem(1)) FShowNumbers = it->BoolValue;
        // the bars are drawn at blows / (blows per cm): 0 or less is refused
        if (const int32_t perCM = ReadInt(p1->EditedItem(2), FPunchesPerCM); perCM > 0) FPunchesPerCM = perCM;
        if (const TInspectorItem* it = p1->EditedItem(3)) FColor = it->ColorValue;
        if (const TInspectorItem* it = p1->EditedItem(4)) SetN30Only(it->BoolValue);
    }
}

// --- wet and fractured zones ---

void TWetSymbol::SetupPanel(TInspectorBar* IB) {
    TInspectorPanel* p0 = beginPanel(this, IB, 1760, QStringLiteral("Vernässungszone"));
    if (!p0) return;
    rangeItems(p0, this);
    HideInspectorItemsFrom(p0, 2);
    offsetPanel(IB, this);
}

void TWetSymbol::ReadPanel(TInspectorBar* IB) {
    if (!ShowsObject(IB, this)) return;
    // The offset is read only after the range has been accepted, so a refused range leaves the
    // symbol entirely as it was.
    if (!ReadRange(IB->Panel(0), this)) return;
    readOffsetPanel(IB, this);
}

void TFracSymbol::SetupPanel(TInspectorBar* IB) {
    TInspectorPanel* p0 = beginPanel(this, IB, 1750, QStringLiteral("Klüftige Zone"));
    if (!p0) return;
    rangeItems(p0, this);
    HideInspectorItemsFrom(p0, 2);
    offsetPanel(IB, this);
}

void TFracSymbol::ReadPanel(TInspectorBar* IB) {
    if (!ShowsObject(IB, this)) return;
    // Stops before the offset when the depths are refused, as for the wet zone.
    if (!ReadRange(IB->Panel(0), this)) return;
    readOffsetPanel(IB, this);
}

// --- free text ---

void TFreeText::SetupPanel(TInspectorBar* IB) {
    TInspectorPanel* p0 = beginPanel(this, IB, 1810, QStringLiteral("Freier Text"));
    if (!p0) return;
    TObject* self = this;
    // Although the text is the only item here, it must carry self: ShowsObject recognises the
    // object by this item.
    SetupInspectorItem(p0->Item(0), QStringLiteral("Text"), QStringLiteral("Text zur Anzeige"), FText, ptTextButton,
                       self, true, 0);
    HideInspectorItemsFrom(p0, 1);
    // the second panel keeps no caption of an object shown before
    if (TInspectorPanel* p1 = displayPanel(IB)) {
        SetupInspectorItem(p1->Item(0), ranges::SheetDistanceMM, QStringLiteral("links [mm]"),
                           QStringLiteral("Position vom linken Rand der Bohrung"), MMText(FPosition.X),
                           ptFloat, self, true, 0);
        SetupInspectorItem(p1->Item(1), ranges::SheetDistanceMM, QStringLiteral("oben [mm]"),
                           QStringLiteral("Position vom oberen Rand der Bohrung"), MMText(FPosition.Y),
                           ptFloat, self, true, 0);
        SetupInspectorItem(p1->Item(2), ranges::ExtentMM, QStringLiteral("Breite [mm]"),
                           QStringLiteral("Breite des Textelements"), MMText(FWidth), ptFloat, self, true, 0);
        SetupInspectorItem(p1->Item(3), QStringLiteral("Schrift"), QString(), FFont->FontName(), ptFont, self, true, 0);
        // Setup shows just the font's name; the full font and its colour travel in FontValue and
        // FontColor, which ReadPanel evaluates.
        if (TInspectorItem* it = p1->Item(3)) {
            it->FontValue = panelFont(*FFont);
            it->FontColor = FFont->Color();
        }
        // A button holds no value, so ReadPanel reads nothing from item 4.
        SetupInspectorItem(p1->Item(4), QStringLiteral("als Vorgabe"),
                           QStringLiteral("speichert die Schriftart als Vorgabe für Freie Texte"), QString(), ptButton,
                           self, true, 0);
        HideInspectorItemsFrom(p1, 5);
    }
}

void TFreeText::ReadPanel(TInspectorBar* IB) {
    if (!ShowsObject(IB, this)) return;
    if (const TInspectorItem* it = IB->Panel(0)->EditedItem(0)) FText = it->TextValue;
    TInspectorPanel* p1 = IB->Panel(1);
    if (!p1) return;
    // Each coordinate falls back to its own old value, so a refused "links" does not stop "oben"
    // from being taken over. Braces evaluate from left to right, so messages appear in the order
    // of the fields.
    FPosition = TPoint{ReadMM(p1->EditedItem(0), FPosition.X), ReadMM(p1->EditedItem(1), FPosition.Y)};
    FWidth = ReadMM(p1->EditedItem(2), FWidth);
    if (const TInspectorItem* it = p1->EditedItem(3)) {
        // the size shown in whole points: the stored height changes only with the size
        const QFont& f = it->FontValue;
        // QFont reports -1 here when its size was set in pixels. Without a point size there is
        // nothing to compare with the size shown, and the whole font choice, colour included, is
        // left out.
        if (f.pointSizeF() > 0) {
            TStreamFont chosen;
            chosen.Assign(f, it->FontColor);
            // Must equal the size panelFont put into the item, lower limit included; otherwise an
            // untouched size would look changed and the stored height would be replaced by a
            // rounded one.
            const int32_t shown = std::max(1, FFont->FontSize());
            const int32_t points = f.pointSize() > 0 ? f.pointSize() : Round32(f.pointSizeF());
            FFont->TakeChosen(chosen, shown, points, [](int32_t Points) { return MulDiv(Points, 720, 254); });
        }
    }
}

} // namespace kv
