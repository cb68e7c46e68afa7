// The blow-count diagram's model: defaults, counts, record, panel, text and XML exports. The drawing
// is in blow_count_diagram_drawing.cpp.

#include "core/logsymbols/blow_count_diagram.h"

#include "core/foundation/d2d_tools.h"
#include "core/foundation/field_ranges.h"
#include "core/foundation/file_format.h"
#include "core/foundation/object_dumper.h"
#include "core/foundation/object_list.h"
#include "core/foundation/stored_numbers.h"
#include "core/foundation/stream_strings.h"
#include "core/foundation/value_bounds.h"
#include "core/foundation/xml_reader_check.h"
#include "core/foundation/xml_text.h"
#include "core/settings/init_info.h"
#include "core/settings/settings_variables.h"
#include "platform/registry/registry_store.h"
#include "platform/rtl/arith.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/number_input.h"
#include "platform/rtl/stream.h"
#include "platform/ui/editor_registry.h"
#include "platform/ui/inspector.h"

#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>

namespace kv {

namespace {

// Set by the default constructor and again at the start of Load.
constexpr int32_t DiagramLegendHeight = 250;
// In metres. At a tenth of a metre per row this is 300 rows, the number of counts the diagram
// holds.
constexpr double MaxEndDepth = 30.0;
/// Bound of an own end depth (m) in what the diagram draws and exports; the stored value is kept.
constexpr double MaxUserDepth = 1000.0;

QString depthText(double V) {
    return FormatFloat(QStringLiteral("###0.0#"), V);
}

/// A float typed into the panel; false when the text is none.
bool panelFloat(const TInspectorItem* Item, double& Value) {
    return Item && Item->TryFloatValue(Value);
}

// A null Item leaves Value as it was, so ReadPanel can hand over a field directly.
void panelInt(const TInspectorItem* Item, int32_t& Value) {
    if (Item) Item->TryIntValue(Value);
}

void panelBool(const TInspectorItem* Item, bool& Value) {
    if (Item) Value = Item->BoolValue;
}

} // namespace

void RegisterBlowCountDiagramClass() {
    RegisterObjectClass<TSchlagzahldiagramm>(&TSchlagzahldiagramm::Load, &TSchlagzahldiagramm::Store);
}

TInitInfo& BlowCountSettings() {
    // InitInfo is looked up on each call, so settings that are set up later take over from the
    // fallback. The fallback is created once, on the first call without InitInfo, and lives until
    // the program ends, so the returned reference stays valid.
    if (InitInfo) return *InitInfo;
    static TInitInfo fallback(QStringLiteral("Software\\Terravon\\Koral Vist\\7.0"),
                              TRegistryStore::CreateMemory());
    return fallback;
}

// The order has to follow the values of TRasterStyle: SetupPanel picks the shown name with
// fRasterStyle as index, and ReadPanel casts the chosen index back to the enum.
const QStringList& RasterStyleNames() {
    static const QStringList names{QStringLiteral("ohne Linien"), QStringLiteral("vertikale Linien"),
                                   QStringLiteral("Gitterlinien"), QStringLiteral("Millimeterpapier"),
                                   QStringLiteral("Gitterlinien mit Beschriftung")};
    return names;
}

// Bound to TXBeschriftung in the same way; ReadPanel accepts an index up to xbUser, so a further
// name needs a further enum value.
const QStringList& XLabelingNames() {
    static const QStringList names{QStringLiteral("Höhenangabe"), QStringLiteral("Schlagzahl N10"),
                                   QStringLiteral("Texteingabe")};
    return names;
}

// --- construction ---

TSchlagzahldiagramm::TSchlagzahldiagramm() {
    FScale = 100;
    SetWidth(30);
    SetHeight(100);
    FSymbolWidth = 30;
    FTextDist = 20;
    FTextWidth = 105;
    FDepth = 0.0;
    F2ndDepth = 1.0;
    FShowRaster = false;
    FSchlagzahlPos = spRight;
    fLegendHeight = DiagramLegendHeight;
    // From here on the fields take the user's defaults, the same eleven settings that
    // WriteToRegistry saves. A new default has to be added in both places.
    const TInitInfo& s = BlowCountSettings();
    FPunchesPerCM = s.PDHitsPerCM();
    FColor = s.PDColColor();
    FShowNumbers = s.PDShowNumbers();
    FMaxPunches = s.PDMaxHits();
    fRasterStyle = s.PDRasterStyle();
    fXAxisText = s.PDXLabel();
    fXBeschriftung = s.PDXLabelStyle();
    FDepthLabels = s.PDDepthLabels();
    FColorCoded = s.PDColorCoded();
    FRangeSoft = s.PDColorRangeSoft();
    FRangeDense = s.PDColorRangeDense();
}

// Unlike the default constructor it reads no settings.
TSchlagzahldiagramm::TSchlagzahldiagramm(TBlank b) : TSpecialSymbol(b) {}

std::unique_ptr<TSchlagzahldiagramm> TSchlagzahldiagramm::CreateWithValues(double ADepth, int32_t AScale,
                                                                           int32_t AWidth, int32_t AXOffSet) {
    // The default constructor runs first, so the diagram has the user's defaults before InitValues
    // applies the given placement.
    auto d = std::make_unique<TSchlagzahldiagramm>();
    d->InitValues(ADepth, AScale, AWidth, AXOffSet);
    return d;
}

// --- counts ---

int32_t TSchlagzahldiagramm::Blows(int32_t Index) const {
    // Row i covers the tenth of a metre from i * 0.1 to (i + 1) * 0.1. An index outside the rows
    // reads as 0 here and is ignored by SetBlows, so callers need no check of their own.
    return Index >= 0 && Index < RowCount ? fschlag[static_cast<size_t>(Index)] : 0;
}

void TSchlagzahldiagramm::SetBlows(int32_t Index, int32_t Value) {
    if (Index >= 0 && Index < RowCount) fschlag[static_cast<size_t>(Index)] = Value;
}

void TSchlagzahldiagramm::SetNumbers(const std::vector<int32_t>& Values) {
    // Surplus values are dropped, and a shorter list leaves the remaining rows untouched: five
    // values change rows 0 to 4 only.
    const size_t n = std::min(Values.size(), fschlag.size());
    std::copy_n(Values.begin(), n, fschlag.begin());
}

void TSchlagzahldiagramm::InsertNumbers(QString& S) const {
    // Finds the last row with a count above 0. Empty rows before it are still written, as lines
    // with 0, so that the depths run on without a gap. With no such row last ends at -1 and S
    // stays unchanged.
    int32_t last = RowCount - 1;
    while (last >= 0 && fschlag[static_cast<size_t>(last)] <= 0)
        --last;
    QString lines;
    for (int32_t i = 0; i <= last; ++i)
        lines += FloatToStrFixed(i * 0.1, 5, 1) + QStringLiteral("-") + FloatToStrFixed((i + 1) * 0.1, 5, 1) +
                 QStringLiteral(" m\t") + QString::number(fschlag[static_cast<size_t>(i)]) +
                 QStringLiteral("\r\n");
    // The lines are gathered first and put before S in one go; prepending them one by one would
    // reverse their order.
    S.prepend(lines);
}

TColor TSchlagzahldiagramm::GetBlowColor(int32_t N) const {
    const TInitInfo& s = BlowCountSettings();
    // Both limits belong to the lower class. With limits of 10 and 30, a count of 10 is soft, 11
    // to 30 dense and 31 compact. The limits are the diagram's own, while the colours come from
    // the shared settings.
    if (N <= FRangeSoft) return s.PDSoftColor();
    if (N <= FRangeDense) return s.PDDenseColor();
    return s.PDCompactColor();
}

TColor TSchlagzahldiagramm::rowColor(int32_t N) const {
    return FColorCoded ? GetBlowColor(N) : FColor;
}

// --- geometry ---

int32_t TSchlagzahldiagramm::DrawnMaxPunches() const {
    // Bounds only what is drawn; FMaxPunches keeps its value for the panel and the record.
    return std::clamp(FMaxPunches, -MaxDrawnPunches, MaxDrawnPunches);
}

int32_t TSchlagzahldiagramm::MaxW() const {
    // 100 units make one centimetre: 50 blows at 10 per cm give 500. The product is formed in 64
    // bits so that it cannot overflow before the division. The divisor is EffectivePunchesPerCM
    // and not the field, because a record may hold 0 there.
    const int64_t w = int64_t(DrawnMaxPunches()) * 100 / EffectivePunchesPerCM();
    return static_cast<int32_t>(std::clamp<int64_t>(w, INT32_MIN, INT32_MAX));
}

int32_t TSchlagzahldiagramm::BarLength(int32_t N) const {
    // The same scale as MaxW, with the count cut at the maximum: at 10 per cm and a maximum of 50,
    // a count of 70 gives 500 units, not 700. Both divisions drop the fraction, so a cut bar ends
    // exactly at MaxW.
    const int64_t l = int64_t(std::min(N, DrawnMaxPunches())) * 100 / EffectivePunchesPerCM();
    return static_cast<int32_t>(std::clamp<int64_t>(l, INT32_MIN, INT32_MAX));
}

int32_t TSchlagzahldiagramm::CountedRows() const {
    int32_t rows = RowCount;
    // Only zeros at the end are dropped. Counts in rows 0 and 12 alone give 13, as the empty rows
    // between them belong to the probing. The result is a number of rows, not the index of the
    // last one.
    while (rows > 0 && fschlag[static_cast<size_t>(rows - 1)] == 0)
        --rows;
    return rows;
}

namespace {

/// The whole tenths of an end depth, 0 to the rows the diagram holds.
int32_t rowsTo(double EndDepth) {
    const double d = EndDepth * 10;
    // Written as a negation so that NaN ends here too, before the cast to an integer.
    if (!(d > 0)) return 0;
    // The small addend rescues products that fall just short of a whole number: 11.9999999999
    // counts as 12 rows, while 1.25 m still gives 12. The minimum is taken before the cast, so a
    // huge depth cannot overflow it.
    return static_cast<int32_t>(std::min<double>(std::trunc(d + 1e-9), TSchlagzahldiagramm::RowCount));
}

} // namespace

double TSchlagzahldiagramm::EndDepthOfCounts() const {
    if (!OnGetEndDepth) return F2ndDepth;
    // The counts can reach deeper than the borehole. With a borehole of 4.0 m and the last count
    // in row 52, 53 rows are in use and the end is 5.3 m.
    const double end = std::max(OnGetEndDepth(), CountedRows() / 10.0);
    return end >= MaxEndDepth ? MaxEndDepth : end;
}

int32_t TSchlagzahldiagramm::DrawnRows() const {
    // Follows the user's own end depth when that is switched on, so counts below it are left out
    // of the drawing.
    return rowsTo(GetSndDepth());
}

int32_t TSchlagzahldiagramm::ExportedRows() const {
    // Goes by the counts and not by the own end depth: with counts down to 5.3 m and an own end
    // depth of 2.0 m, 20 rows are drawn but at least 53 exported.
    return std::max(CountedRows(), rowsTo(EndDepthOfCounts()));
}

int32_t TSchlagzahldiagramm::GetWidth() const {
    // The 20 units are a margin beside the bars, which GetDIP_Rect takes off again; a change here
    // has to be made there too. The quotient is rounded, where MaxW truncates: 5 blows at 3 per cm
    // give 167 here and 166 there.
    return Round32(double(DrawnMaxPunches()) / EffectivePunchesPerCM() * 100) + 20;
}

TRect TSchlagzahldiagramm::GetDrawRect() const {
    // the offsets are stored values: their sum and the right edge saturate
    const int32_t x = Clamp32(int64_t{FXOffSet} + GetXUserOffSet());
    // Top and bottom are converted with the same scale, so doubling the scale halves the height.
    const int32_t scale = GetScale();
    return Rect(x, Round32(GetDepth() * UnitsPerMeter / scale), Clamp32(int64_t{GetWidth()} + x),
                Round32(GetSndDepth() * UnitsPerMeter / scale));
}

QString TSchlagzahldiagramm::GetListName() const {
    return QStringLiteral("Schlagzahldiagramm");
}

double TSchlagzahldiagramm::GetSndDepth() const {
    // The own end depth takes precedence over the borehole and the counts. NaN is handled before
    // the clamp, which would let it through.
    if (!fOwnDepth) return EndDepthOfCounts();
    // the user's depth as the drawings can use it: a number, within MaxUserDepth
    if (std::isnan(fUserDepth)) return 0.0;
    return std::clamp(fUserDepth, -MaxUserDepth, MaxUserDepth);
}

void TSchlagzahldiagramm::SetSndDepth(double Value) {
    // With an own end depth Value is ignored and F2ndDepth takes the user's depth as stored,
    // without the bounds that GetSndDepth applies on reading.
    if (fOwnDepth)
        F2ndDepth = fUserDepth;
    else
        F2ndDepth = Value >= MaxEndDepth ? MaxEndDepth : Value;
}

TD2DRectF TSchlagzahldiagramm::GetDIP_Rect() const {
    // The rectangle starts at the origin, so its height is the distance between start and end
    // depth and not a position on the sheet.
    return TD2DRectF{
        0, 0, MM10ToDIP(static_cast<float>(GetWidth() - 20)),
        MM10ToDIP(static_cast<float>((GetSndDepth() - GetDepth()) * UnitsPerMeter / GetScale()))};
}

int32_t TSchlagzahldiagramm::GetXUserOffSet() const {
    const int32_t v = OnGetXUserOffset ? OnGetXUserOffset() : 0;
    // On the left side the offset changes its sign, and SetXUserOffSet turns it back: a callback
    // value of 15 reads as -15, and setting -15 hands 15 to the callback. Both have to mirror
    // alike, or a value read and set again would jump to the other side.
    return FSchlagzahlPos == spLeft ? -v : v;
}

void TSchlagzahldiagramm::SetXUserOffSet(int32_t Value) {
    if (OnSetXUserOffset) OnSetXUserOffset(FSchlagzahlPos == spLeft ? -Value : Value);
}

// --- record ---

void TSchlagzahldiagramm::Store(TStream& S) {
    // the end depth as the borehole gives it now, not as it was when last drawn
    if (OnGetEndDepth) SetSndDepth(OnGetEndDepth());
    // The fields carry no marks in the stream, so order and widths have to match the branch of
    // Load for files from 2.0 on. The layout of 1.x files is only read, never written here.
    TSpecialSymbol::Store(S);
    for (int32_t v : fschlag)
        S.WriteInt32(v);
    S.WriteInt32(FPunchesPerCM);
    S.WriteInt32(FMaxPunches);
    S.WriteInt32(FColor);
    S.WriteBool(FShowNumbers);
    S.WriteBool(FShowRaster);
    WriteStr(S, fXAxisText);
    S.WriteByte(fXBeschriftung);
    S.WriteBool(fOwnDepth);
    S.WriteDouble(fUserDepth);
    S.WriteByte(fRasterStyle);
    // The same flag guards these four fields in Load. Writing them without it would shift whatever
    // follows in an older file.
    if (FileAtLeast30) {
        S.WriteBool(FDepthLabels);
        S.WriteBool(FColorCoded);
        S.WriteInt32(FRangeSoft);
        S.WriteInt32(FRangeDense);
    }
}

namespace {

TXBeschriftung readXLabeling(TStream& S) {
    // One byte, as Store writes it with WriteByte; it goes through its range before the cast to
    // the enum.
    return static_cast<TXBeschriftung>(ReadCheckedWhole(S, ranges::XLabelStyle, TStored::Byte));
}

TRasterStyle readRasterStyle(TStream& S) {
    return static_cast<TRasterStyle>(ReadCheckedWhole(S, ranges::RasterStyle, TStored::Byte));
}

} // namespace

void TSchlagzahldiagramm::Load(TStream& S) {
    // Preset before reading, as neither value is among the fields read below.
    fLegendHeight = DiagramLegendHeight;
    FSchlagzahlPos = spRight;
    TSpecialSymbol::Load(S);
    // Files from 2.0 on share one layout, extended by four fields from 3.0 on; older files take
    // the branch further down. Both ways end in holdStored.
    if (FileAtLeast20) {
        // the 300 counts, each through its range
        for (int32_t& n : fschlag)
            n = ReadHeldWhole(S, ranges::BlowCount);
        FPunchesPerCM = ReadHeldWholeOrMark(S, ranges::BlowCountPerCM, 0); // 0: the default
        FMaxPunches = ReadHeldWhole(S, ranges::BlowCountMaxPunches);
        FColor = ReadHeldWhole(S, ranges::Color);
        FShowNumbers = S.ReadBool();
        FShowRaster = S.ReadBool();
        fXAxisText = ReadStr(S, FileAtLeast70);
        fXBeschriftung = readXLabeling(S);
        fOwnDepth = S.ReadBool();
        fUserDepth = ReadHeldNumber(S, ranges::BlowCountEndDepth);
        fRasterStyle = readRasterStyle(S);
        // For a 2.x file these four fields keep what the object held before the call.
        if (FileAtLeast30) {
            FDepthLabels = S.ReadBool();
            FColorCoded = S.ReadBool();
            FRangeSoft = ReadHeldWhole(S, ranges::BlowCount);
            FRangeDense = ReadHeldWhole(S, ranges::BlowCount);
        }
        holdStored();
        return;
    }
    // the record of 1.x files
    const int32_t rows = FileVersionMinor == 1 || FileVersionMinor == 5 ? RowCount : 100;
    // Counts, scale and maximum are 16-bit numbers in these files. With 100 rows only the first 10
    // m are filled, and the deeper rows keep what they held.
    for (int32_t i = 0; i < rows; ++i)
        fschlag[static_cast<size_t>(i)] = ReadHeldWhole(S, ranges::BlowCount, TStored::Int16);
    FPunchesPerCM = ReadHeldWholeOrMark(S, ranges::BlowCountPerCM, 0, TStored::Int16);
    FMaxPunches = ReadHeldWhole(S, ranges::BlowCountMaxPunches, TStored::Int16);
    FColor = ReadHeldWhole(S, ranges::Color);
    FShowNumbers = S.ReadBool();
    FShowRaster = S.ReadBool();
    // Of the 1.x files only those of minor version 5 carry the axis text, its style, the own end
    // depth and the raster style.
    if (FileVersionMinor == 5) {
        fXAxisText = ReadShortStr(S);
        fXBeschriftung = readXLabeling(S);
        fOwnDepth = S.ReadBool();
        fUserDepth = ReadHeldNumber(S, ranges::BlowCountEndDepth);
        fRasterStyle = readRasterStyle(S);
    }
    holdStored();
}

void TSchlagzahldiagramm::holdStored() {
    // The last step of Load on both ways. The start depth arrives with the base class's part of
    // the record, so this is where it gets the range that applies to this diagram.
    for (int32_t& n : fschlag)
        n = HeldWhole(n, ranges::BlowCount);
    SetDepth(HeldNumber(GetDepth(), ranges::BlowCountOffset));
}

// --- exchange ---

void TSchlagzahldiagramm::WriteXML(QStringList& szList) {
    // every stored count, whatever part of the probing is drawn
    const int32_t rows = ExportedRows();
    // Depth is the upper edge of a row: row 12 is written as "1.20", which ImportXML turns back
    // into row 12. Empty rows are written with the value 0.
    for (int32_t i = 0; i < rows; ++i)
        szList << QStringLiteral("<Blow Depth=\"%1\" Value=\"%2\"/>")
                      .arg(XMLNumber(i / 10.0))
                      .arg(Blows(i));
}

void TSchlagzahldiagramm::ImportXML(QXmlStreamReader& Node) {
    // The reader has to stand on the element that holds the Blow elements; the loop ends at its
    // end tag. Elements with other names are skipped with all they contain, and rows that no Blow
    // names keep their counts.
    while (Node.readNextStartElement()) {
        if (Node.name() != u"Blow") {
            Node.skipCurrentElement();
            continue;
        }
        const QXmlStreamAttributes a = Node.attributes();
        const double depth = ReadXmlNumber(a, QLatin1String("Depth"), ranges::Depth, Node.lineNumber());
        const int32_t value = WholeNumberFromText(a.value(QStringLiteral("Value")).toString(), ranges::BlowCount);
        int32_t row = 0;
        // A depth without a row is passed over without an error: 30.0 gives 300, one past the last
        // index of 299.
        if (TryWholeNumber(depth * 10, QStringLiteral("Tiefe"), 0, RowCount - 1, row)) SetBlows(row, value);
        // Moves on to the end of this Blow. Without it the next readNextStartElement() would meet
        // that end tag, return false and end the import after the first count.
        Node.skipCurrentElement();
    }
    // An XML error ends the loop just as the closing tag does, so this call tells the two apart.
    // Counts taken over before the error stay set.
    CheckXmlReader(Node);
}

int32_t TSchlagzahldiagramm::Edit() {
    return RunEditor(QString::fromLatin1(StaticClassName), this);
}

// --- inspector ---

void TSchlagzahldiagramm::SetupPanel(TInspectorBar* IB) {
    // The item numbers used below are a contract with ReadPanel, which fetches the same values by
    // the same numbers. Moving an item means changing both methods.
    TSpecialSymbol::SetupPanel(IB);
    if (!IB) return;
    // Cast to TObject first, because a void pointer may only be turned back into the type it was
    // made from.
    void* obj = static_cast<TObject*>(this);
    if (TInspectorPanel* p = IB->Panel(0)) {
        p->Caption = QStringLiteral("Schlagzahldiagramm");
        SetupInspectorItem(p->Item(0), QStringLiteral("Schlagzahlen eingeben..."),
                           QStringLiteral("Öffnet das Fenster zur Eingabe der Schlagzahlen"), {}, ptButton,
                           obj, true, 0);
        SetupInspectorItem(p->Item(1), ranges::BlowCountOffset, QStringLiteral("Vert. Versatz [m]"),
                           QStringLiteral("Vertikaler Versatz vom Ansatzpunkt"), depthText(GetDepth()),
                           ptFloat, obj, true, 0);
        SetupInspectorItem(
            p->Item(2), QStringLiteral("Eigene Endteufe"),
            QStringLiteral("wenn die Endteufe der Rammsondierung nicht der Bohrung entspricht"), {},
            ptBoolean, obj, true, 0);
        // Check boxes get their state separately, as the text handed to SetupInspectorItem is
        // empty for them.
        if (p->Item(2)) p->Item(2)->BoolValue = fOwnDepth;
        SetupInspectorItem(p->Item(3), ranges::BlowCountEndDepth, QStringLiteral("Endteufe [m]"),
                           QStringLiteral("Endteufe bei Verwendung der \"Eigene Endteufe\""),
                           depthText(fUserDepth), ptFloat, obj, true, 0);
        HideInspectorItemsFrom(p, 4);
    }
    if (TInspectorPanel* p = IB->Panel(1)) {
        const TInitInfo& s = BlowCountSettings();
        p->Caption = QStringLiteral("Darstellung");
        // These helpers take captions as plain UTF-8 literals, hence fromUtf8: the umlauts would
        // be garbled if read as Latin-1.
        auto check = [&](int i, const char* caption, const char* hint, bool value, int level = 0) {
            SetupInspectorItem(p->Item(i), QString::fromUtf8(caption), QString::fromUtf8(hint), {}, ptBoolean,
                               obj, true, level);
            if (p->Item(i)) p->Item(i)->BoolValue = value;
        };
        auto integer = [&](int i, const TNumberRange& range, const char* caption, const char* hint,
                           int32_t value, int level = 0) {
            SetupInspectorItem(p->Item(i), range, QString::fromUtf8(caption), QString::fromUtf8(hint),
                               QString::number(value), ptInteger, obj, true, level);
        };
        auto colour = [&](int i, const char* caption, const char* hint, TColor value, int level = 0) {
            SetupInspectorItem(p->Item(i), QString::fromUtf8(caption), QString::fromUtf8(hint), {}, ptColor,
                               obj, true, level);
            if (p->Item(i)) p->Item(i)->ColorValue = value;
        };
        auto pick = [&](int i, const char* caption, const char* hint, const QStringList& names, int index) {
            // An index outside the names shows an empty text instead of reading past the list.
            const QString value = index >= 0 && index < names.size() ? names[index] : QString();
            SetupInspectorItem(p->Item(i), QString::fromUtf8(caption), QString::fromUtf8(hint), value,
                               ptValuesList, obj, true, 0);
            if (TInspectorItem* it = p->Item(i)) {
                // Emptied first, so that setting up the panel again does not list the names twice.
                it->Values.Clear();
                for (const QString& n : names)
                    it->Values.Add(n);
            }
        };
        check(0, "Schlagzahlen anzeigen", "zeigt die Schlagzahlen neben den Säulen an", FShowNumbers);
        check(1, "Tiefenangaben", "zeigt die Tiefen am Diagramm an", FDepthLabels);
        pick(2, "Gitterlinien", "gibt den Stil des Rasters im Diagramm an", RasterStyleNames(), fRasterStyle);
        integer(3, ranges::BlowCountPerCM, "Maßstab (Schläge/cm)", "gibt den horizontalen Maßstab in Schlägen/cm an", FPunchesPerCM);
        integer(4, ranges::BlowCountMaxPunches, "Max. Schläge", "Maximale Anzahl zur Darstellung", FMaxPunches);
        colour(5, "Säulenfarbe", "", FColor);
        check(6, "Farbcodiert", "ändert die Säulenfarbe in Abhängigkeit von der Lagerungsdichte",
              FColorCoded);
        // Items 7 to 11 pass level 1, as they refine the colour coding switched on by item 6.
        integer(7, ranges::BlowCount, "Grenzwert locker", "locker <= Anzahl Schläge", FRangeSoft, 1);
        integer(8, ranges::BlowCount, "Grenzwert mitteldicht", "mitteldicht <= Anzahl Schläge", FRangeDense, 1);
        // These three colours are shown from the shared settings, unlike the bar colour above,
        // which is the diagram's own.
        colour(9, "locker", "Farbe für locker gelagert", s.PDSoftColor(), 1);
        colour(10, "mitteldicht", "Farbe für mitteldicht gelagert", s.PDDenseColor(), 1);
        colour(11, "dicht", "Farbe für dicht und sehr dicht gelagert", s.PDCompactColor(), 1);
        pick(12, "Beschriftung X-Achse", "gibt den Text auf der Ansatzlinie an", XLabelingNames(),
             fXBeschriftung);
        SetupInspectorItem(p->Item(13), QStringLiteral("X-Achse Texteingabe"),
                           QStringLiteral("Text, wenn oben Texteingabe gewählt ist"), fXAxisText, ptText, obj,
                           true, 0);
        SetupInspectorItem(
            p->Item(14), QStringLiteral("Als Vorgabe speichern"),
            QStringLiteral("Speichert die Einstellungen als Vorgabe für neue Schlagzahldiagramme"), {},
            ptButton, obj, true, 0);
        // Has to stay one past the last item set up above, or a newly added item would be hidden
        // again.
        HideInspectorItemsFrom(p, 15);
    }
}

void TSchlagzahldiagramm::ReadPanel(TInspectorBar* IB) {
    // Nothing is taken over unless the second panel exists too.
    if (!IB || IB->PanelCount() <= 1) return;
    if (TInspectorPanel* p = IB->Panel(0)) {
        double depth = GetDepth();
        // Goes through a local copy and SetDepth, so the depth is set only when the typed text was
        // a number.
        if (panelFloat(p->EditedItem(1), depth)) SetDepth(depth);
        panelBool(p->EditedItem(2), fOwnDepth);
        panelFloat(p->EditedItem(3), fUserDepth);
    }
    TInspectorPanel* p = IB->Panel(1);
    if (!p) return;
    panelBool(p->EditedItem(0), FShowNumbers);
    panelBool(p->EditedItem(1), FDepthLabels);
    // The index is checked on both sides before the cast, so a text that matches no entry keeps
    // the previous style.
    if (const TInspectorItem* it = p->EditedItem(2);
        it && it->ValueIndex() >= 0 && it->ValueIndex() <= rstRasterZahl)
        fRasterStyle = static_cast<TRasterStyle>(it->ValueIndex());
    // a horizontal scale of 0 or less is refused: the previous one stays
    int32_t perCM = FPunchesPerCM;
    panelInt(p->EditedItem(3), perCM);
    if (perCM > 0) FPunchesPerCM = perCM;
    panelInt(p->EditedItem(4), FMaxPunches);
    if (const TInspectorItem* it = p->EditedItem(5)) FColor = it->ColorValue;
    panelBool(p->EditedItem(6), FColorCoded);
    panelInt(p->EditedItem(7), FRangeSoft);
    panelInt(p->EditedItem(8), FRangeDense);
    TInitInfo& s = BlowCountSettings();
    // Takes effect beyond this diagram: the three class colours go straight into the shared
    // settings, from which GetBlowColor reads them for any diagram with colour coding.
    if (const TInspectorItem* it = p->EditedItem(9)) s.SetPDSoftColor(it->ColorValue);
    if (const TInspectorItem* it = p->EditedItem(10)) s.SetPDDenseColor(it->ColorValue);
    if (const TInspectorItem* it = p->EditedItem(11)) s.SetPDCompactColor(it->ColorValue);
    if (const TInspectorItem* it = p->EditedItem(12); it && it->ValueIndex() >= 0 && it->ValueIndex() <= xbUser)
        fXBeschriftung = static_cast<TXBeschriftung>(it->ValueIndex());
    if (const TInspectorItem* it = p->EditedItem(13)) fXAxisText = it->TextValue;
}

void TSchlagzahldiagramm::WriteToRegistry() {
    // The counterpart of the default constructor. Counts, start depth and own end depth belong to
    // the single diagram and are not saved as defaults.
    TInitInfo& s = BlowCountSettings();
    s.SetPDShowNumbers(FShowNumbers);
    s.SetPDRasterStyle(fRasterStyle);
    s.SetPDHitsPerCM(FPunchesPerCM);
    s.SetPDMaxHits(FMaxPunches);
    s.SetPDColColor(FColor);
    s.SetPDDepthLabels(FDepthLabels);
    s.SetPDXLabelStyle(fXBeschriftung);
    s.SetPDXLabel(fXAxisText);
    s.SetPDColorCoded(FColorCoded);
    s.SetPDColorRangeSoft(FRangeSoft);
    s.SetPDColorRangeDense(FRangeDense);
    // Comes last, after the setters have put all values in place.
    s.WritePDSettings();
}

void TSchlagzahldiagramm::DumpFields(TObjectDumper& D) const {
    TSpecialSymbol::DumpFields(D);
    QStringList counts;
    // Index of the last row that is not 0, or -1 when all are, which leaves the Blows field empty.
    // Unlike InsertNumbers it keeps a negative count at the end, so the dump shows what is really
    // stored.
    const int32_t last = [this] {
        int32_t l = RowCount - 1;
        while (l >= 0 && fschlag[static_cast<size_t>(l)] == 0)
            --l;
        return l;
    }();
    for (int32_t i = 0; i <= last; ++i)
        counts << QString::number(fschlag[static_cast<size_t>(i)]);
    D.Field(QStringLiteral("Blows"), counts.join(QLatin1Char(' ')));
    D.Field(QStringLiteral("PunchesPerCM"), FPunchesPerCM);
    D.Field(QStringLiteral("MaxPunches"), FMaxPunches);
    D.Field(QStringLiteral("Color"), FColor);
    D.Field(QStringLiteral("ShowNumbers"), FShowNumbers);
    D.Field(QStringLiteral("ShowRaster"), FShowRaster);
    D.Field(QStringLiteral("XAxisText"), fXAxisText);
    // Dumped as the number behind the enum, the same value that Store writes as a byte.
    D.Field(QStringLiteral("XLabeling"), static_cast<int>(fXBeschriftung));
    D.Field(QStringLiteral("OwnDepth"), fOwnDepth);
    D.Field(QStringLiteral("UserDepth"), fUserDepth);
    D.Field(QStringLiteral("RasterStyle"), static_cast<int>(fRasterStyle));
    D.Field(QStringLiteral("DepthLabels"), FDepthLabels);
    D.Field(QStringLiteral("ColorCoded"), FColorCoded);
    D.Field(QStringLiteral("RangeSoft"), FRangeSoft);
    D.Field(QStringLiteral("RangeDense"), FRangeDense);
}

} // namespace kv
