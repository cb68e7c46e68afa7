/*
 * Implements the data side of a soil layer: its texts and patterns, their conversion into each
 * other, the row of the layer table, the hit geometry and the stream record. Pattern setters can
 * lead to RebuildDescription, which writes the first line of the field that the main symbol names;
 * TextToGraphic goes the other way, from words to pattern IDs. ToStrings and FromStrings share
 * their cell numbers, and Store and Load their field order, so a change to one side needs the same
 * on the other. Much depends on program-wide state such as SymbolLibrary, CreateDescription,
 * LongDescription and the FileAtLeast flags.
 */
#include "core/column/layer.h"

#include "core/column/sort_list.h"
#include "core/foundation/field_ranges.h"
#include "core/foundation/file_format.h"
#include "core/foundation/object_dumper.h"
#include "core/foundation/stored_numbers.h"
#include "core/foundation/stream_strings.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/foundation/utilities.h"
#include "core/foundation/value_bounds.h"
#include "core/settings/settings_variables.h"
#include "core/settings/user_fields.h"
#include "platform/rtl/arith.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/number_input.h"
#include "platform/rtl/stream.h"
#include "platform/ui/message_service.h"

#include <climits>
#include <cmath>
#include <functional>
#include <limits>

namespace kv {

namespace {

constexpr int32_t LayerHelpID = 1690;
/// The pattern that always keeps the left half of the column when others are present.
constexpr int32_t LeftHalfPattern = 61;

/// Position of the first line break (CR or LF) in Text, or -1.
qsizetype firstLineBreak(const QString& Text) {
    for (qsizetype i = 0; i < Text.size(); ++i)
        if (Text[i] == QChar('\r') || Text[i] == QChar('\n')) return i;
    return -1;
}

/// A depth in drawing units truncated towards zero, held to the integer range (a scale of 0 or a
/// damaged depth gives an undefined but harmless geometry).
int32_t truncUnits(double Units) {
    // A depth of 0 at scale 0 gives NaN and ends as 0; another depth at scale 0 gives an infinity,
    // which the limits below catch.
    if (std::isnan(Units)) return 0;
    const double t = std::trunc(Units);
    // The limits are tested before the cast, because casting a double outside the integer range is
    // undefined in C++.
    if (t >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (t <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(t);
}

/// The user choice list ("List"), or null.
const TUserListField* userChoiceList() {
    // A missing field and a field of another kind both come out as null, so callers need a single
    // test.
    return dynamic_cast<const TUserListField*>(FieldsList().FieldByRegName(QStringLiteral("List")));
}

} // namespace

const QStringList& LayerWordSeparators() {
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QStringList separators = {",", " ", ";", "(", ")", ":", "/"};
    return separators;
}

// --- construction ---

TLayer::TLayer() {
    FHelpID = LayerHelpID;
    FScale = DefaultScale;
    // -1 means no pattern here, and TextToGraphic tests for exactly this value to find a free
    // slot.
    FHBA1 = FHBA2 = FNBA1 = FNBA2 = -1;
    FPosHBA1 = FPosHBA2 = MSTAlwaysLeft ? 1 : 0;
    FInt3 = -1;
    // NaN stands for "not given"; ToStrings shows it as an empty cell and FromStrings turns an
    // empty cell back into it.
    FZahl1 = std::numeric_limits<double>::quiet_NaN();
}

// Does not run the default constructor: the fields keep their initial values from the class, so
// patterns, list index and decimal field are 0 rather than -1 or NaN.
TLayer::TLayer(TBlank b) : TDrawItem(b) {}

// The delegated constructor runs first, so the scale given here replaces DefaultScale. F2ndDepth
// is the top of the layer and FDepth its bottom.
TLayer::TLayer(int32_t AScale, double ATopDepth, double ADepth) : TLayer() {
    FScale = AScale;
    FDepth = ADepth;
    F2ndDepth = ATopDepth;
}

TLayer::~TLayer() = default;

// --- patterns ---

void TLayer::SetHBA1(int32_t Value) {
    // The ID must be stored before the rebuild, because describedField looks up the symbol of
    // FHBA1 to find the field to write. The other three setters keep the same order, since the
    // rebuild reads all four IDs.
    FHBA1 = Value;
    if (CreateDescription) RebuildDescription();
}

void TLayer::SetHBA2(int32_t Value) {
    FHBA2 = Value;
    if (CreateDescription) RebuildDescription();
}

void TLayer::SetNBA1(int32_t Value) {
    FNBA1 = Value;
    if (CreateDescription) RebuildDescription();
}

void TLayer::SetNBA2(int32_t Value) {
    FNBA2 = Value;
    if (CreateDescription) RebuildDescription();
}

TPatternStruc TLayer::SoilPattern() const {
    TPatternStruc p;
    p[0] = TPaintInfo{FPosHBA1 != 0 ? poLeft : poFull, FHBA1};
    // Pattern 61 takes the rearranged form only when at least one other pattern is above 0; alone
    // it is filled like any other pattern, with its own position flag.
    if (FHBA1 != LeftHalfPattern || (FHBA2 < 1 && FNBA1 < 1 && FNBA2 < 1)) {
        p[1] = TPaintInfo{FPosHBA2 != 0 ? poLeft : poFull, FHBA2};
        p[2] = TPaintInfo{poRight, FNBA1};
        p[3] = TPaintInfo{poRight, FNBA2};
    } else {
        p[0] = TPaintInfo{poLeft, LeftHalfPattern};
        p[1] = TPaintInfo{poFull, 0};
        // The second main soil moves to the right half and the secondary soils close up behind it.
        // With HBA2 = 5, NBA1 = -1 and NBA2 = 9 the right half gets 5 and 9; with HBA2 = -1, NBA1
        // = 7 and NBA2 = 9 it gets 7 and 9.
        p[2] = TPaintInfo{poRight, FHBA2 > 0 ? FHBA2 : FNBA1};
        p[3] = TPaintInfo{poRight, FHBA2 > 0 ? (FNBA1 > 0 ? FNBA1 : FNBA2) : FNBA2};
    }
    return p;
}

// Goes through the setters, so with CreateDescription on the description is rebuilt after each of
// the four IDs. Any position but poFull counts as left for the main soils; the positions of the
// last two entries are not stored. A set that SoilPattern rearranged for pattern 61 is stored as
// rearranged, with the former HBA2 in NBA1.
void TLayer::SetSoilPattern(const TPatternStruc& Value) {
    SetHBA1(Value[0].Pattern);
    FPosHBA1 = Value[0].PosPattern != poFull ? 1 : 0;
    SetHBA2(Value[1].Pattern);
    FPosHBA2 = Value[1].PosPattern != poFull ? 1 : 0;
    SetNBA1(Value[2].Pattern);
    SetNBA2(Value[3].Pattern);
}

int32_t TLayer::TotalWidth() const {
    // stored widths of a damaged file saturate instead of wrapping round
    return Clamp32(int64_t{FDepthWidth} + FProfilWidth + FSignWidthRight + FDescWidth + FGroupWidth +
                   fClassWidth);
}

int32_t TLayer::GetSoilGroupLength() const {
    if (FSoilGroup.isEmpty()) return 0;
    // "GU,SU" gives two pieces and so 160. Empty pieces count too, so a trailing comma adds
    // another 80.
    return static_cast<int32_t>(FSoilGroup.split(QChar(',')).size()) * 80;
}

int32_t TLayer::GetSoilClassLength() const {
    if (fSoilClass.isEmpty()) return 0;
    // The first class adds nothing: "3" gives 0 and "3,4" gives 80.
    return static_cast<int32_t>(fSoilClass.split(QChar(',')).size() - 1) * 80;
}

// --- description ---

QString TLayer::AddDescription(TLayerFields Field) const {
    switch (Field) {
    case lfRemark:
        return FRemark;
    case lfCondMaterial:
        return FCondMaterial;
    case lfCondProgress:
        return FCondProgress;
    case lfColor:
        return FColor;
    case lfUsualName:
        return FUsualName;
    case lfGeolName:
        return FGeolName;
    case lfSoilGroup:
        return FSoilGroup;
    case lfLimeCont:
        // The lime content is kept as a code and spelled out only here; a code other than these
        // three yields an empty text, which GetDescription leaves out.
        if (FLimeCont == QLatin1String("0")) return QStringLiteral("kalkfrei");
        if (FLimeCont == QLatin1String("+")) return QStringLiteral("kalkhaltig");
        if (FLimeCont == QLatin1String("++")) return QStringLiteral("stark kalkhaltig");
        return {};
    case lfUserStr1:
        return FStr1;
    case lfUserStr2:
        return FStr2;
    case lfSoilClass:
        return fSoilClass.isEmpty() ? QString() : QStringLiteral("Bodenklasse ") + fSoilClass;
    }
    return {};
}

void TLayer::NewDescription(std::initializer_list<TLayerFields> Fields) {
    for (TLayerFields f : Fields)
        AddDescription(f);
}

QString TLayer::GetDescription() const {
    if (!DescFunc) return FName;
    const TDescOpt options = DescFunc();
    QString added;
    // Runs through the enumeration by number, so its order is the order of the texts, and options
    // is indexed by the same values. A new field must lie between lfRemark and lfSoilClass to be
    // reached.
    for (int f = lfRemark; f <= lfSoilClass; ++f) {
        if (!options[static_cast<size_t>(f)]) continue;
        const QString t = AddDescription(static_cast<TLayerFields>(f));
        if (!t.isEmpty()) added += QStringLiteral(", ") + t;
    }
    if (added.isEmpty()) return FName;
    // Each added text brings its own leading comma and blank, and mid(2) drops the first pair.
    // Name "Sand" with "feucht" and "braun" gives "Sand," on the first line and "feucht, braun" on
    // the second.
    return FName + QStringLiteral(",\r\n") + added.mid(2);
}

// The symbol of the first main pattern decides which text the patterns describe. The result points
// into this layer, so a write through it changes the stored text directly; null means there is no
// pattern, no library, no such symbol or no matching field.
QString* TLayer::describedField() {
    if (FHBA1 <= 0 || !SymbolLibrary) return nullptr;
    TSymbol* s = SymbolLibrary->GetSymbol(FHBA1);
    if (!s) return nullptr;
    switch (s->DescField()) {
    case sfSoilDesc:
        return &FName;
    case sfUsualName:
        return &FUsualName;
    case sfGeoName:
        return &FGeolName;
    }
    return nullptr;
}

void TLayer::SetDescriptionText(const QString& Text) {
    if (QString* field = describedField()) *field = Text;
}

// Composes the same kind of line as RebuildDescription but stores nothing, and joins the main
// soils with a fixed "+" in the short form where the rebuild uses HBASeparator. The last argument
// tells main soils (true) from secondary ones (false).
QString TLayer::GetDescriptonFromGraph() const {
    if (!SymbolLibrary) return {};
    const TSymbolList& lib = *SymbolLibrary;
    QString line;
    if (FHBA1 > 0) line = lib.GetSymbolDescription(FHBA1, LongDescription, true);
    if (FHBA2 > 0)
        line += (LongDescription ? QStringLiteral(" und ") : QStringLiteral("+")) +
                lib.GetSymbolDescription(FHBA2, LongDescription, true);
    if (FNBA1 > 0) line += QStringLiteral(", ") + lib.GetSymbolDescription(FNBA1, LongDescription, false);
    if (FNBA2 > 0) line += QStringLiteral(", ") + lib.GetSymbolDescription(FNBA2, LongDescription, false);
    return line;
}

void TLayer::RebuildDescription() {
    // The rest after the first line is taken from the field the new line goes into, never from the
    // displayed description (which carries the appended option fields): repeated pattern changes
    // must not pile those fields up in the stored text.
    QString* field = describedField();
    // Without a target field the texts stay as they are.
    if (!field || !SymbolLibrary) return;
    const qsizetype br = firstLineBreak(*field);
    // The rest begins with the line break itself, so it can be appended to the new line unchanged.
    // For "Sand", CR LF, "nass" the break is at 4 and the rest is CR LF and "nass".
    const QString rest = br < 0 ? QString() : field->mid(br);
    const TSymbolList& lib = *SymbolLibrary;
    QString line;
    if (FHBA1 > 0) line = lib.GetSymbolDescription(FHBA1, LongDescription, true);
    if (FHBA2 > 0) {
        if (LongDescription)
            line += QStringLiteral(" und ") + lib.GetSymbolDescription(FHBA2, true, true);
        else
            line += HBASeparator + lib.GetSymbolDescription(FHBA2, false, true);
    }
    if (FNBA1 > 0) line += QStringLiteral(", ") + lib.GetSymbolDescription(FNBA1, LongDescription, false);
    if (FNBA2 > 0) line += QStringLiteral(", ") + lib.GetSymbolDescription(FNBA2, LongDescription, false);
    // FHBA1 has not changed since the field was looked up, so SetDescriptionText of this class
    // finds the same field again.
    SetDescriptionText(line + rest);
}

void TLayer::TextToGraphic(QString AText) {
    // The IDs are written directly and not through the setters, which could rebuild the
    // description from half-read patterns. Clearing comes before the test for an empty text, so an
    // empty text removes all patterns.
    FHBA1 = FHBA2 = FNBA1 = FNBA2 = -1;
    if (AText.isEmpty()) return;
    if (!TextInKlammern) {
        const qsizetype open = AText.indexOf(QChar('('));
        const qsizetype close = AText.indexOf(QChar(')'));
        // Cuts the first bracketed part with both brackets: in "Sand (fein)" they stand at 5 and
        // 10, so six characters go. Later pairs stay, and their words are searched like the
        // others.
        if (open >= 0 && close >= 0 && open < close) AText.remove(open, close - open + 1);
    }
    if (!SymbolLibrary) return;
    QStringList words;
    SplitStringMulti(AText, LayerWordSeparators(), words);
    for (const QString& w : words) {
        bool isHBA = false;
        TSymbol* s = SymbolLibrary->FindSymbol(w, isHBA);
        if (s) {
            // The first two main soils and the first two secondary soils found take the slots in
            // the order of the words; further ones of the same kind are passed over.
            if (isHBA) {
                if (FHBA1 == -1)
                    FHBA1 = s->ID;
                else if (FHBA2 == -1)
                    FHBA2 = s->ID;
            } else {
                if (FNBA1 == -1)
                    FNBA1 = s->ID;
                else if (FNBA2 == -1)
                    FNBA2 = s->ID;
            }
        }
        if (FHBA1 >= 0 && FHBA2 >= 0 && FNBA1 >= 0 && FNBA2 >= 0) break;
    }
}

void TLayer::SetBA(int32_t AnID, TShiftState Shift) {
    // The comparisons below are for equality, so the exact combination counts: left with Alt, or
    // two buttons together, matches none of them. The mask drops bits that are not among the known
    // flags.
    const TShiftState keys = Shift & (ssShift | ssAlt | ssCtrl | ssLeft | ssRight | ssMiddle);
    if (keys == ssLeft)
        SetHBA1(AnID);
    else if (keys == (ssLeft | ssShift))
        SetHBA2(AnID);
    else if (keys == (ssLeft | ssCtrl))
        SetNBA1(AnID);
    else if (keys == (ssLeft | ssShift | ssCtrl))
        SetNBA2(AnID);
}

// --- row of the layer table ---

void TLayer::ToStrings(QStringList* TheStrings) const {
    if (!TheStrings) return;
    // Grows a short row to cells 0 to 19 before writing by index; cell 0 is left as it was.
    while (TheStrings->size() < 20)
        TheStrings->append(QString());
    QStringList& c = *TheStrings;
    c[1] = FloatToStr(FDepth);
    c[2] = FName;
    c[3] = FRemark;
    c[4] = FCondMaterial;
    c[5] = FCondProgress;
    c[6] = FColor;
    c[7] = FLimeCont;
    c[8] = FSoilGroup;
    c[9] = FUsualName;
    c[10] = FGeolName;
    c[11] = FRow3;
    c[12] = fSoilClass;
    c[13] = FStratigraphie;
    c[14] = FStr1;
    c[15] = FStr2;
    const TUserListField* list = userChoiceList();
    // The stored index is checked against the present list, which may be shorter than the index
    // requires; an index outside it shows as an empty cell.
    c[16] = (list && FInt3 >= 0 && FInt3 < list->Strings().size()) ? list->Strings()[FInt3] : QString();
    c[17] = QString::number(FInt1);
    c[18] = QString::number(Fint2);
    c[19] = std::isnan(FZahl1) ? QString() : FloatToStr(FZahl1);
}

namespace {

QString userFieldCaption(const char* RegName, const char* Fallback) {
    const TUserField* f = FieldsList().FieldByRegName(QString::fromLatin1(RegName));
    return f && !f->Caption().isEmpty() ? f->Caption() : QString::fromLatin1(Fallback);
}

/// The depth's range named as the table's column and the inspector's item name it.
constexpr TNumberRange DepthColumn = [] {
    TNumberRange r = ranges::LayerDepth;
    r.Field = "Tiefe [m]";
    return r;
}();

/// A number cell of the row (1 depth, 17 and 18 whole numbers, 19 the decimal user field, empty for
/// none): true with its value, false with the reason; other columns are no numbers and read true.
bool readNumberCell(int Column, const QString& Text, double& Value, QString* Why) {
    switch (Column) {
    case 1:
        return TryNumberFromText(Text, DepthColumn, Value, Why);
    case 17:
    case 18: {
        int32_t whole = 0;
        const bool ok = TryWholeNumberFromText(
            Text, Column == 17 ? userFieldCaption("Int1", "Ganzzahl 1") : userFieldCaption("Int2", "Ganzzahl 2"),
            ranges::LayerUserInt.MinWhole(), ranges::LayerUserInt.MaxWhole(), whole, Why);
        // Value is set even when reading failed, so callers may use it only after a true result. A
        // double holds each 32-bit whole number exactly.
        Value = whole;
        return ok;
    }
    case 19:
        if (Text.trimmed().isEmpty()) {
            Value = std::numeric_limits<double>::quiet_NaN();
            return true;
        }
        return TryNumberFromText(Text, userFieldCaption("Dbl1", "Dezimalzahl"), ranges::LayerUserDouble.Min,
                                 ranges::LayerUserDouble.Max, Value, Why);
    default:
        return true;
    }
}

} // namespace

bool TLayer::CheckTableRow(const QStringList& Row, QString* Why) {
    // an empty whole-number cell of an imported row keeps the layer's value
    for (int column : {1, 17, 18, 19}) {
        // QStringList::value gives an empty string for a column the row does not have, so rows
        // that end before columns 17 to 19 pass those checks.
        const QString text = Row.value(column);
        if ((column == 17 || column == 18) && text.trimmed().isEmpty()) continue;
        double value = 0;
        // The reason goes into a local string first, so Why may be null. After a row that passes,
        // Why is cleared and holds no message from an earlier check.
        QString why;
        if (!readNumberCell(column, text, value, &why)) {
            if (Why) *Why = why;
            return false;
        }
    }
    if (Why) Why->clear();
    return true;
}

QString TLayer::CellRefusal(int Column, const QString& Text) {
    double value = 0;
    QString why;
    return readNumberCell(Column, Text, value, &why) ? QString() : why;
}

void TLayer::FromStrings(const QStringList* TheStrings) {
    if (!TheStrings) return;
    const QStringList& c = *TheStrings;
    // A row that is too short reads as empty cells, and the text fields below are then emptied,
    // not kept.
    auto cell = [&](int i) { return i < c.size() ? c[i] : QString(); };
    // the numbers of the row through the number door: a cell that holds none keeps the layer's value,
    // and the user is told which cell it was rather than finding a meaningless number stored
    auto number = [&](int Column, auto& Target) {
        double d = 0;
        QString why;
        if (readNumberCell(Column, cell(Column), d, &why))
            Target = static_cast<std::remove_reference_t<decltype(Target)>>(d);
        else
            ShowWarning(why + QStringLiteral(" Der bisherige Wert bleibt erhalten."));
    };
    number(1, FDepth);
    FName = cell(2);
    FRemark = cell(3);
    FCondMaterial = cell(4);
    FCondProgress = cell(5);
    FColor = cell(6);
    FLimeCont = cell(7);
    FSoilGroup = cell(8);
    FUsualName = cell(9);
    FGeolName = cell(10);
    FRow3 = cell(11);
    fSoilClass = cell(12);
    FStratigraphie = cell(13);
    FStr1 = cell(14);
    FStr2 = cell(15);
    const TUserListField* list = userChoiceList();
    // The cell holds the entry's text, not its index. indexOf gives -1 for a text not in the list,
    // which is the value for no choice, and the first match where entries are equal.
    FInt3 = list ? static_cast<int32_t>(list->Strings().indexOf(cell(16))) : -1;
    number(17, FInt1);
    number(18, Fint2);
    // an empty cell clears the decimal user field
    number(19, FZahl1);
}

// --- geometry ---

TRect TLayer::GetDrawRect() const {
    // Top and bottom go through the same formula, so two layers of one scale that share a boundary
    // depth also share the edge, with no gap from rounding.
    return Rect(0, truncUnits(F2ndDepth * UnitsPerMeter / FScale), TotalWidth(),
                truncUnits(FDepth * UnitsPerMeter / FScale));
}

TCursorPos TLayer::IsHit(TPoint Pos, TRect& R) {
    // R is filled even when the point misses, so the caller gets the rectangle in every case.
    R = GetDrawRect();
    if (!PtInRect(R, Pos)) return cpNone;
    // The border is tested before the interior, because the grip band lies inside the rectangle.
    // With a bottom at 500 and a GripSize of 4, a marked layer answers cpOnBorder for Y from 493
    // on.
    if (FMarked && Pos.Y > R.Bottom - 2 * GripSize) return cpOnBorder;
    return cpInLayer;
}

// --- record ---

void TLayer::Store(TStream& S) {
    // The order of the writes is the file format. It always writes the newest layout, so it must
    // match the path through Load with all version flags set, where the name override is no longer
    // read.
    TDrawItem::Store(S);
    for (const QString* s : {&FName, &FRemark, &FCondMaterial, &FCondProgress, &FColor, &FUsualName,
                             &FGeolName, &FSoilGroup, &FLimeCont, &fSoilClass})
        WriteStr(S, *s);
    for (int32_t v : {FHBA1, FHBA2, FNBA1, FNBA2, FPosHBA1, FPosHBA2})
        S.WriteInt32(v);
    WriteStr(S, FRow3);
    S.WriteInt32(FInt1);
    S.WriteInt32(Fint2);
    S.WriteInt32(FInt3);
    S.WriteDouble(FZahl1);
    WriteStr(S, FStr1);
    WriteStr(S, FStr2);
    WriteStr(S, FStratigraphie);
    WriteStr(S, FStratAb);
}

void TLayer::Load(TStream& S) {
    // the draw item's two depths, each within the layer's own range (0 to 15,000 m) rather than the range
    // of any depth: the bottom, then the top, which is a number like the bottom
    FDepth = ReadHeldNumber(S, ranges::LayerDepth);
    F2ndDepth = ReadHeldNumber(S, ranges::LayerDepth);
    QString* texts[] = {&FName,      &FRemark,   &FCondMaterial, &FCondProgress, &FColor,
                        &FUsualName, &FGeolName, &FSoilGroup,    &FLimeCont};
    int32_t* patterns[] = {&FHBA1, &FHBA2, &FNBA1, &FNBA2, &FPosHBA1, &FPosHBA2};
    auto applyOverride = [this](const QString& name, bool flag) {
        // Old files carry a second name, which replaces the first only when its flag is set and it
        // is not empty. Both values are read in either case, or the following reads would start at
        // the wrong place.
        if (flag && !name.isEmpty()) FName = name;
    };
    auto readUserNumbers = [this, &S] {
        FInt1 = ReadHeldWhole(S, ranges::LayerUserInt);
        Fint2 = ReadHeldWhole(S, ranges::LayerUserInt);
        FInt3 = ReadHeldWhole(S, ranges::LayerUserInt);
        FZahl1 = ReadHeldNumberOrMissing(S, ranges::LayerUserDouble); // NaN: not given
    };
    if (!FileAtLeast20) {
        for (QString* t : texts)
            *t = ReadShortStr(S);
        for (int32_t* p : patterns)
            *p = ReadHeldWhole(S, ranges::SoilSymbol, TStored::Int16);
        // Read in a statement of its own because C++ does not fix the order in which call
        // arguments are evaluated; the string must leave the stream before the flag.
        const QString name = ReadShortStr(S);
        applyOverride(name, S.ReadBool());
        FRow3 = ReadShortStr(S);
        readUserNumbers();
        FStr1 = ReadShortStr(S);
        FStr2 = ReadShortStr(S);
        // Soil class and stratigraphy do not occur in this oldest layout, so these fields keep
        // what they held before the call.
        return;
    }
    for (QString* t : texts)
        *t = ReadStr(S, FileAtLeast70);
    // Kept out of the texts array because files before 3.0 lack it. It stands between the lime
    // content and the patterns, so it has to be read exactly here.
    if (FileAtLeast30) fSoilClass = ReadStr(S, FileAtLeast70);
    for (int32_t* p : patterns)
        *p = ReadHeldWhole(S, ranges::SoilSymbol);
    if (!FileAtLeast60) {
        const QString name = ReadStr(S, FileAtLeast70);
        applyOverride(name, S.ReadBool());
    }
    FRow3 = ReadStr(S, FileAtLeast70);
    readUserNumbers();
    FStr1 = ReadStr(S, FileAtLeast70);
    FStr2 = ReadStr(S, FileAtLeast70);
    // Each of the last two strings has its own version test: a 6.0 file ends after the first, and
    // reading the second would run into the data that follows.
    if (FileAtLeast60) FStratigraphie = ReadStr(S, FileAtLeast70);
    if (FileAtLeast65) FStratAb = ReadStr(S, FileAtLeast70);
}

void TLayer::DumpFields(TObjectDumper& D) const {
    // The base class's fields come first, as in the record. Column widths are left out here as in
    // Store, since the owner sets them.
    TDrawItem::DumpFields(D);
    D.Field(QStringLiteral("Name"), FName);
    D.Field(QStringLiteral("Remark"), FRemark);
    D.Field(QStringLiteral("CondMaterial"), FCondMaterial);
    D.Field(QStringLiteral("CondProgress"), FCondProgress);
    D.Field(QStringLiteral("Color"), FColor);
    D.Field(QStringLiteral("UsualName"), FUsualName);
    D.Field(QStringLiteral("GeolName"), FGeolName);
    D.Field(QStringLiteral("SoilGroup"), FSoilGroup);
    D.Field(QStringLiteral("LimeCont"), FLimeCont);
    D.Field(QStringLiteral("SoilClass"), fSoilClass);
    D.Field(QStringLiteral("HBA1"), FHBA1);
    D.Field(QStringLiteral("HBA2"), FHBA2);
    D.Field(QStringLiteral("NBA1"), FNBA1);
    D.Field(QStringLiteral("NBA2"), FNBA2);
    D.Field(QStringLiteral("PosHBA1"), FPosHBA1);
    D.Field(QStringLiteral("PosHBA2"), FPosHBA2);
    D.Field(QStringLiteral("Row3"), FRow3);
    D.Field(QStringLiteral("UserInt1"), FInt1);
    D.Field(QStringLiteral("UserInt2"), Fint2);
    D.Field(QStringLiteral("UserList"), FInt3);
    D.Field(QStringLiteral("UserDouble1"), FZahl1);
    D.Field(QStringLiteral("UserStr1"), FStr1);
    D.Field(QStringLiteral("UserStr2"), FStr2);
    D.Field(QStringLiteral("Stratigraphie"), FStratigraphie);
    D.Field(QStringLiteral("StratAb"), FStratAb);
}

} // namespace kv
