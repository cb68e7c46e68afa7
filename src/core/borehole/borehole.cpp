/*
 * Builds, stores, loads and dumps a borehole, and links it to its layers, its well sketch and its
 * blow count diagram. These parts get callbacks that capture the borehole, so they ask it for
 * altitudes, scale and display flags when they need them, and they must not outlive it. Loading
 * runs from Load through the reader for the file's version to loadParts, and ends in UpdateItems
 * once the fields are in place. Store and readRecord walk the same sequence of fields, and version
 * flags decide which ones an older record lacks. In the well sketch view, marking, the active item
 * and the appendix label are handed over to the sketch.
 */
#include "core/borehole/borehole.h"

#include "core/foundation/field_ranges.h"
#include "core/foundation/stored_numbers.h"

#include "core/borehole/borehole_parts.h"
#include "core/borehole/well_sketch.h"
#include "core/column/layer.h"
#include "core/foundation/file_format.h"
#include "core/foundation/object_dumper.h"
#include "core/foundation/object_list.h"
#include "core/foundation/stream_strings.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/logsymbols/blow_count_diagram.h"
#include "core/logsymbols/special_symbol.h"
#include "core/settings/init_info.h"
#include "core/settings/settings_variables.h"
#include "platform/ui/editor_registry.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/stream.h"

#include <QStringList>
#include <cmath>
#include <limits>

namespace kv {

namespace {

constexpr int32_t BoreholeHelpID = 1650;

// The match is on the exact class name, so an object of a derived class with its own name does not
// count. A null item matches nothing, so the side tests below can take null.
bool isClass(const TObject* Item, const char* Name) {
    return Item && Item->ClassName() == QLatin1String(Name);
}

} // namespace

void RegisterBoreholeClass() {
    RegisterObjectClass<TProfil>(&TProfil::Load, &TProfil::Store);
}

// --- sides of the items beside the log ---

bool LeftSign(const TObject* Item) {
    // TInklinSymbol is also listed in RightText: its sign stands on the left of the log and its
    // text on the right.
    return isClass(Item, "TWaterlevelSymbol") || isClass(Item, "TCored") || isClass(Item, "TInklinSymbol") ||
           isClass(Item, "TSampleSymbol");
}

bool RightSign(const TObject* Item) {
    return isClass(Item, "TConsistenceSymbol") || isClass(Item, "TDensitySymbol") ||
           isClass(Item, "TSPTSymbol") || isClass(Item, "TWetSymbol") || isClass(Item, "TFracSymbol") ||
           isClass(Item, "TWeatheringSymbol") || isClass(Item, "TSoilGroupTable");
}

bool LeftText(const TObject* Item) {
    return isClass(Item, "TFreeText");
}

bool RightText(const TObject* Item) {
    return isClass(Item, "TInklinSymbol");
}

// --- dates ---

QDate ParseDateText(const QString& Text) {
    // Four-digit years are tried first, and a two-digit form is used only when they fail. Blank
    // text and text in no known form both give an invalid date, so callers test isValid().
    const QString t = Text.trimmed();
    if (t.isEmpty()) return QDate();
    for (const char* f : {"d.M.yyyy", "dd.MM.yyyy"}) {
        const QDate d = QDate::fromString(t, QLatin1String(f));
        if (d.isValid()) return d;
    }
    // Qt reads a two-digit year as 19yy, so 5.3.49 arrives as 1949 and is moved to 2049, while
    // 5.3.50 stays in 1950.
    for (const char* f : {"d.M.yy", "dd.MM.yy"}) {
        QDate d = QDate::fromString(t, QLatin1String(f));
        if (d.isValid()) {
            // two-digit years: 50..99 in the last century, 00..49 in this one
            if (d.year() < 1950) d = d.addYears(100);
            return d;
        }
    }
    return QDate();
}

// An invalid date becomes an empty text, which ParseDateText turns back into an invalid date. A
// valid one is written with a four-digit year, so reading it back needs no guess about the
// century.
QString FormatDateText(const QDate& Date) {
    return Date.isValid() ? Date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

// --- construction ---

TProfil::TProfil(TStreamFont* AMainFont, TStreamFont* AProfilFont, const QString& AAnlage,
                 const QString& ABearbeiter, const QString& EncForm, const QString& WellAppendix,
                 bool UseBoreholeAppendix)
    : TAbstractProfil(AMainFont, AProfilFont) {
    FHelpID = BoreholeHelpID;
    FName = NewColumnName();
    FSpSymbols = std::make_unique<TMySortList>(true, 0);
    FAnlage = AAnlage;
    FEnclosureForm = EncForm;
    FBearbeiter = ABearbeiter;

    // The sketch has to exist before the staff callbacks, page setup, appendix and scale below can
    // be applied to it.
    FAusbau = NewWellSketch(AMainFont, AProfilFont);
    ConnectMessLatte();
    if (InitInfo && FAusbau->PageSetup()) {
        if (const TViewPrint* vp = InitInfo->GetViewPrint(vmAusbau)) {
            TPageSetup* ps = FAusbau->PageSetup();
            ps->SetMargin(vp->Margin10());
            ps->SetOrientation(vp->Orientation);
            // Only the low byte of the setting is the paper size here: a stored 0x0109 gives 9.
            ps->SetPaperSize(vp->PaperSize & 0xFF);
        }
    }
    SetWellSketchAppendix(FAusbau.get(), WellAppendix, UseBoreholeAppendix);

    FSignWidthLeft = kv::SignWidthLeft;
    FProfilWidth = kv::ProfilWidth;
    FSignWidthRight = kv::SignWidthRight;
    FGroupWidth = kv::GroupWidth;
    FClassWidth = kv::ClassWidth;
    FBaselineWidth = kv::BaselineExtend;
    FTextDistLeft = 0;
    FTextDistRight = 0;

    FAltSystem = taBenchmark;
    SetAltitude(0);
    FViewMode = vmProfil;
    FBoreholeType = btBorehole;
    FUseRechtsHoch = false;

    SetWellSketchScale(FAusbau.get(), FScale);
    FAusbau->SetPosition(FPosition);

    FShowSchlagzahl = false;
    FPenetrationDiagramType = spRight;
    FPenetrationDistance = 100;

    FSchlagzahldiagramm = NewBlowCountDiagram(FScale);
    ConnectSchlagzahldiagramm();

    SetMainFont(AMainFont);
    SetProfilFont(AProfilFont);

    FShowScale = kv::ShowScale;
    FShowAltitude = kv::ShowAltitude;
    FWLWithPD = DisplayWaterlevel;
    FFreeTextWithPD = DisplayFreeText;
    FOLEItemWithPD = DisplayOLE;

    FShowStratigraphie = kv::ShowStratigraphie;
    FStratWidth = StratigraphieWidth;
    FStratPos = StratigraphiePosition;
    FStratZusammenfassen = StratigraphieSummarize;
    FStratFullname = StratigraphieFullname;
    FStratShortname = StratigraphieShortname;
    FStratDepthWidth = StratigraphieDepthWidth;

    // Each option takes one bit of ColumnText, the lowest bit first: a value of 5 switches on
    // options 0 and 2 and clears the others.
    for (size_t i = 0; i < FDescOpt.size(); ++i)
        FDescOpt[i] = (ColumnText >> i) & 1;

    FSizeItem = NewSizeRuler();
    FStratigraphieDatei.clear();
    FWellDistance = kv::WellDistance;
}

// Creates no symbol list, sketch or diagram; Load fills them in. That is why many methods test
// these pointers before using them.
TProfil::TProfil(TBlank b) : TAbstractProfil(b) {}

TProfil::~TProfil() = default;

// --- accessors ---

QString TProfil::GetName() const {
    // The placeholder is replaced in a copy. FName keeps it, so the shown name follows a later
    // change of the borehole type.
    QString name = FName;
    if (name.contains(QLatin1String("<TYPE>")))
        name.replace(QLatin1String("<TYPE>"), BoreholeTypeAbbrev(FBoreholeType));
    return name;
}

void TProfil::SetName(const QString& Value) {
    // a well sketch still named after its borehole, or never named, keeps being named after it; a name
    // the user gave the sketch itself stays
    if (FAusbau && (FAusbau->HasNewColumnName() || FAusbau->StoredName() == FName)) FAusbau->SetName(Value);
    // Assigned last, because the test above compares the sketch's name with the borehole's old
    // one.
    FName = Value;
}

// The name goes in first, so a serial number placeholder inside the name is filled too. The
// callback counts from 0 and the label from 1, so the first borehole reads 1. Without a callback
// the number placeholder stays in the text.
QString TProfil::fillLabel(const QString& Template, bool WithName) const {
    QString s = Template;
    if (WithName) s.replace(QLatin1String("<NAME>"), GetName());
    if (OnGetSerialNumber)
        s.replace(QLatin1String("<NR>"), QString::number(OnGetSerialNumber(const_cast<TProfil*>(this)) + 1));
    return s;
}

QString TProfil::EnclosureForm() const {
    return fillLabel(FEnclosureForm, true);
}

// The borehole's own label is used outside the well sketch view, and within it when the sketch
// shares the borehole's appendix. The sketch's separate label is filled with the serial number
// only, so a name placeholder in it stays as written.
QString TProfil::Anlage() const {
    if (FViewMode != vmAusbau || WellSketchUsesBoreholeAppendix(FAusbau.get()))
        return fillLabel(FAnlage, true);
    return fillLabel(WellSketchAppendix(FAusbau.get()), false);
}

// The date is kept as text and parsed at each call, so a text that is no date survives in
// FDateText and only reads as invalid here.
QDate TProfil::Date() const {
    return ParseDateText(FDateText);
}

void TProfil::SetDate(const QDate& Value) {
    FDateText = FormatDateText(Value);
}

void TProfil::SetPenetrationDiagramType(TSchlagzahlPos Value) {
    FPenetrationDiagramType = Value;
    if (FSchlagzahldiagramm) SetBlowCountSide(*FSchlagzahldiagramm, Value);
}

// Layers receive the scale as a copied value (see layerColumnSetup), unlike the sketch's staff,
// which asks for it through a callback. The items are therefore updated after the change.
void TProfil::SetScale(int32_t Value) {
    FScale = Value;
    UpdateItems();
}

void TProfil::SetViewMode(TViewMode Value) {
    if (Value == FViewMode) return;
    FViewMode = Value;
    // Marking and then unmarking clears everything: markOwn(true) takes the marks off the symbols,
    // the diagram and the stratigraphy, and markOwn(false) then drops the borehole's own.
    // SetMarked would not do, since in the sketch view it reaches only the sketch.
    markOwn(true);
    markOwn(false);
    if (FAusbau) {
        FAusbau->SetMarked(true);
        FAusbau->SetMarked(false);
    }
}

bool TProfil::GetMarked() const {
    if (FViewMode == vmAusbau && FAusbau) return FAusbau->Marked();
    return FMarked;
}

// In the sketch view the mark belongs to the sketch, and GetMarked reads it from there; FMarked is
// left as it was.
void TProfil::SetMarked(bool Value) {
    if (FViewMode == vmAusbau && FAusbau)
        FAusbau->SetMarked(Value);
    else
        markOwn(Value);
}

void TProfil::markOwn(bool Value) {
    TAbstractProfil::SetMarked(Value);
    // Marking the borehole as a whole takes the mark from its single parts, so the two do not show
    // together. Unmarking leaves the parts alone.
    if (Value) {
        if (FSpSymbols)
            for (int32_t i = 0; i < FSpSymbols->Count(); ++i)
                FSpSymbols->DrawItem(i)->SetMarked(false);
        if (FSchlagzahldiagramm) FSchlagzahldiagramm->SetMarked(false);
        FStratMarked = false;
    }
}

TDrawItem* TProfil::MarkedItem() const {
    switch (FViewMode) {
    case vmProfil:
    case vmTable:
        return FActivItem;
    case vmAusbau:
        return FAusbau ? FAusbau->ActivItem() : nullptr;
    default:
        return nullptr;
    }
}

// The order of these eleven values is a contract with SetMeasure, which takes them back by index.
// A new width has to be added at the same place in both.
TSaveArray TProfil::Measure() const {
    return TSaveArray{FSignWidthLeft, FProfilWidth,   FSignWidthRight, FGroupWidth,
                      FNameHeight,    FBaseHeight,    FTextWidthLeft,  FTextWidthRight,
                      FClassWidth,    FBaselineWidth, FWellDistance};
}

void TProfil::SetMeasure(const TSaveArray& V) {
    FSignWidthLeft = V[0];
    FProfilWidth = V[1];
    FSignWidthRight = V[2];
    FGroupWidth = V[3];
    FNameHeight = V[4];
    FBaseHeight = V[5];
    FTextWidthLeft = V[6];
    FTextWidthRight = V[7];
    FClassWidth = V[8];
    FBaselineWidth = V[9];
    FWellDistance = V[10];
    UpdateItems();
}

bool TProfil::DiagramOnly() const {
    if (!FSpSymbols) return false;
    for (TObject* o : *FSpSymbols)
        if (DiagramReplacesLog(o)) return true;
    return false;
}

// With the diagram shown alone, its depth replaces that of the log even when it is smaller. With a
// log down to 10 and soundings down to 6 the result is 6 for spAlone and 10 for the other sides. A
// hidden diagram does not count.
double TProfil::GetMaxDepth() const {
    double d = TAbstractProfil::GetMaxDepth();
    if (FShowSchlagzahl && FSchlagzahldiagramm) {
        const double sd = FSchlagzahldiagramm->SndDepth();
        if (FPenetrationDiagramType == spAlone)
            d = sd;
        else
            d = std::max(d, sd);
    }
    return d;
}

int32_t TProfil::GetMaxPages() const {
    return FViewMode == vmVerzeichnis ? GetLogFormMaxPages() : 1;
}

// In style 3, 3 layers fit on one page, 4 to 7 need two and 8 need three. In the other styles a
// page takes 5 layers, so 6 need two. A borehole without layers still gets one page.
int32_t TProfil::GetLogFormMaxPages() const {
    const int32_t n = NumLayers();
    if (LayerListStyle == 3) return n <= 3 ? 1 : 1 + (n - 3 + 3) / 4; // 3 layers, then 4 a page
    return std::max(1, (n + 4) / 5);
}

// Depths count from the surface, so its own top is 0; a value outside the enumeration gives 0 as
// well.
double TProfil::GetTopAltitude(TAltSystem AltSys) const {
    switch (AltSys) {
    case taBenchmark:
        return FUserAltitude;
    case taSealevel:
        return FNNAltitude;
    case taSite:
        return FSiteAltitude;
    case taSurface:
        break;
    }
    return 0;
}

// Returns the smallest depth among the water level symbols, that is the highest level. NaN means
// there is none; it compares unequal to everything, itself included, so callers have to test with
// std::isnan.
double TProfil::GetTopWaterlevel() const {
    double top = std::numeric_limits<double>::quiet_NaN();
    if (!FSpSymbols) return top;
    for (int32_t i = 0; i < FSpSymbols->Count(); ++i) {
        TDrawItem* item = FSpSymbols->DrawItem(i);
        if (!isClass(item, "TWaterlevelSymbol")) continue;
        if (std::isnan(top) || item->Depth() < top) top = item->Depth();
    }
    return top;
}

void TProfil::SetOnApplySettings(const TNotifyEvent& Value) {
    TAbstractProfil::SetOnApplySettings(Value);
    if (FAusbau) FAusbau->SetOnApplySettings(Value);
}

void TProfil::SetMainFont(TStreamFont* Value) {
    fMainFont = Value;
    if (FAusbau) FAusbau->SetMainFont(Value);
}

void TProfil::SetProfilFont(TStreamFont* Value) {
    fProfilFont = Value;
    if (FAusbau) FAusbau->SetProfilFont(Value);
    // Free texts get a callback that reads fProfilFont when asked, not the pointer of this moment,
    // so they follow a later change of the font.
    if (FSpSymbols)
        for (TObject* o : *FSpSymbols)
            if (LeftText(o)) BindFreeTextFont(o, [this] { return fProfilFont; });
}

// Drops the references to the current and active items, so that nothing goes on working with them
// after an error, and has the sketch do the same.
void TProfil::DoException() {
    CurrentItem = nullptr;
    FActivItem = nullptr;
    if (FAusbau) FAusbau->DoException();
}

void TProfil::CreateDescription(bool, bool) {}

// Text stays untouched when there is no diagram or it is of another class.
void TProfil::Schlagzahlen(QString& Text) {
    if (auto* d = dynamic_cast<TSchlagzahldiagramm*>(FSchlagzahldiagramm.get())) d->InsertNumbers(Text);
}

int32_t TProfil::EditSchlagzahl() {
    if (!FSchlagzahldiagramm) return 2;
    const int32_t result = FSchlagzahldiagramm->Edit();
    // the counts just entered are shown, without a tick under the display options
    if (result == EditChanged) FShowSchlagzahl = true;
    return result;
}

// The converted text replaces the stored name of each layer, so this changes the data and not just
// its display. Without a symbol library the names stay as they are. MakeLongDesc works the same
// way in the other direction.
void TProfil::MakeShortDesc() {
    if (!SymbolLibrary) return;
    for (int32_t i = 0; i < NumLayers(); ++i)
        Layer(i)->SetName(SymbolLibrary->ParseToShortText(Layer(i)->Name()));
}

void TProfil::MakeLongDesc() {
    if (!SymbolLibrary) return;
    for (int32_t i = 0; i < NumLayers(); ++i)
        Layer(i)->SetName(SymbolLibrary->ParseToLongText(Layer(i)->Name()));
}

// Appends to what the list already holds. Layers without a stratigraphy name are skipped, and a
// name used by several layers is added once for each.
void TProfil::RefreshUsedStratList(QStringList* List) const {
    if (!List) return;
    for (int32_t i = 0; i < NumLayers(); ++i)
        if (const QString name = StratName(Layer(i)); !name.isEmpty()) List->append(name);
}

// --- callbacks ---

void TProfil::ConnectLayer(TLayer* L) {
    if (L) ConnectLayerReaders(*L, layerColumnSetup());
}

// The widths and the scale are copied as they stand at this call, while altitudes, description
// options and the stratigraphy file name are fetched through callbacks. After a change of width or
// scale an earlier setup is therefore out of date.
TLayerColumnSetup TProfil::layerColumnSetup() {
    TLayerColumnSetup s;
    s.TextWidthLeft = FTextWidthLeft;
    s.ProfilWidth = FProfilWidth;
    s.SignWidthRight = FSignWidthRight;
    s.TextWidthRight = FTextWidthRight;
    s.GroupWidth = FGroupWidth;
    s.ClassWidth = FClassWidth;
    s.Scale = FScale;
    s.OnGetMSLProfil = [this](TObject*) { return GetNNAltitude(); };
    s.OnGetBenchmarkProfil = [this](TObject*) { return FUserAltitude; };
    s.DescFunc = [this] { return GetDescOpt(); };
    s.OnGetStratfilename = [this] { return FStratigraphieDatei; };
    return s;
}

void TProfil::ConnectSchlagzahldiagramm() {
    if (FSchlagzahldiagramm) BindBlowCountDiagram(*FSchlagzahldiagramm, blowCountBinding());
}

// The display flag and the distance live in the borehole, and the diagram reads and sets them
// through this binding. The same binding serves a new diagram and one being read from a file, so
// both behave alike.
TBlowCountBinding TProfil::blowCountBinding() {
    TBlowCountBinding b;
    b.OnGetMSLProfil = [this](TObject*) { return GetNNAltitude(); };
    b.OnGetBenchmarkProfil = [this](TObject*) { return FUserAltitude; };
    b.OnGetDisplay = [this] { return FShowSchlagzahl; };
    b.OnSetDisplay = [this](bool V) { FShowSchlagzahl = V; };
    b.OnSetXUserOffset = [this](int32_t V) { FPenetrationDistance = V; };
    b.OnGetXUserOffset = [this] { return FPenetrationDistance; };
    // the diagram ends at the bottom of the last layer
    b.OnGetEndDepth = [this] { return NumLayers() > 0 ? Layer(NumLayers() - 1)->Depth() : 0.0; };
    return b;
}

// The callbacks belong to one sketch object, so this has to be called again whenever FAusbau is
// replaced, as loadParts does.
void TProfil::ConnectMessLatte() {
    ConnectWellSketchStaff(
        FAusbau.get(), [this] { return FAltSystem; }, [this](TAltSystem A) { return GetAltitudeOf(A); },
        [this] { return FScale; });
}

// Works on a copy, so the stored sketch keeps its own place and fonts. FAusbau is used without a
// test and must exist.
std::unique_ptr<TAbstractProfil> TProfil::wellBeside(TPoint At, int32_t NameHeight) {
    std::unique_ptr<TAbstractProfil> well = WellSketchCopy(*FAusbau, At, NameHeight, fMainFont, fProfilFont);
    // its labels take the room up to the sheet's sides, on paper, screen and in CAD alike
    const int64_t left = sheetLeft(), right = sheetRight();
    // The sides are distances from the borehole's position: with X at 2000 and a left side of -500
    // the limit is 1500. The extreme int64 values mean no limit and become infinities. The sum is
    // made in double, so it cannot overflow an integer.
    constexpr double far = std::numeric_limits<double>::infinity();
    SetWellSketchSides(well.get(), left == INT64_MIN ? -far : double(FPosition.X) + double(left),
                       right == INT64_MAX ? far : double(FPosition.X) + double(right));
    return well;
}

// --- record ---

void TProfil::Store(TStream& S) {
    // Tested before the first write, so that a borehole without a diagram leaves no half-written
    // record in the stream.
    if (!FSchlagzahldiagramm)
        throw EClassNotFound(QStringLiteral("Class <TSchlagzahldiagramm> not registered"));
    // From here the order and width of each write are the file format, and readRecord must take
    // the fields back in the same sequence. A field added or moved on one side only shifts
    // everything after it.
    S.WriteInt32(FSignWidthLeft);
    S.WriteInt32(FSignWidthRight);
    S.WriteInt32(FGroupWidth);
    S.WriteDouble(FX);
    S.WriteDouble(FY);
    S.WriteDouble(FRechts);
    S.WriteDouble(FHoch);
    S.WriteBool(FUseRechtsHoch);
    // Only formats before 3.0 have this flag at this place; readRecord expects it under the same
    // condition. Later formats rely on the borehole type byte further down.
    if (!FileAtLeast30) S.WriteBool(IsDrilled());
    S.WriteBool(FShowAltitude);
    S.WriteBool(FShowScale);
    WriteStr(S, FDateText);
    WriteStr(S, FAnlage);
    WriteStr(S, FBearbeiter);
    S.WriteInt32(FNr);
    TAbstractProfil::Store(S);
    // The base record, the symbols and the sketch follow one another in the order in which
    // loadParts reads them.
    FSpSymbols->WriteData(S);
    WriteWellSketch(*FAusbau, S);
    S.WriteBool(FShowSchlagzahl);
    S.WriteByte(FPenetrationDiagramType);
    S.WriteInt32(FPenetrationDistance);
    WriteBlowCountDiagram(*FSchlagzahldiagramm, S);
    S.WriteBool(FShowPileOnly);
    S.WriteByte(FBoreholeType);
    S.WriteInt32(FClassWidth);
    S.WriteInt32(FBaselineWidth);
    WriteStr(S, FEnclosureForm);
    S.WriteBool(FWLWithPD);
    S.WriteBool(FFreeTextWithPD);
    S.WriteBool(FOLEItemWithPD);
    S.WriteBool(FShowStratigraphie);
    S.WriteInt32(FStratWidth);
    S.WriteInt32(FStratPos);
    S.WriteBool(FStratZusammenfassen);
    S.WriteBool(FStratFullname);
    S.WriteBool(FStratShortname);
    // One bool is written for each option without a count in front, so the size of FDescOpt is
    // part of the format.
    for (bool b : FDescOpt)
        S.WriteBool(b);
    WriteStr(S, FNeigung);
    WriteStr(S, FVerfahren);
    WriteStr(S, FDurchmesser);
    WriteStr(S, FStratigraphieDatei);
    S.WriteInt32(FWellDistance);
    S.WriteInt32(FStratDepthWidth);
}

namespace {

// The side takes a single byte, as Store writes it, in the old record as well as the new.
TSchlagzahlPos readSide(TStream& S) {
    return static_cast<TSchlagzahlPos>(ReadCheckedWhole(S, ranges::BlowCountSide, TStored::Byte));
}

} // namespace

// Shared by both record readers; the stream must stand at the start of the base class's record.
// The blow count fields come after it and are left to the caller.
void TProfil::loadParts(TStream& S) {
    TAbstractProfil::Load(S);
    auto items = std::make_unique<TMySortList>(true, 0);
    items->ReadData(S);
    items->DestroyObjects = true;
    // The other methods treat the entries as TDrawItem, so any other object makes the whole record
    // fail here. The list is still a local one at this point, and FSpSymbols keeps its former
    // content when the exception is thrown.
    for (TObject* o : *items)
        if (!dynamic_cast<TDrawItem*>(o))
            throw EReadError(
                QStringLiteral("Die Symbolliste einer Bohrung enthält ein Objekt %1").arg(o->ClassName()));
    FSpSymbols = std::move(items);
    FAusbau = ReadWellSketch(S, fMainFont, fProfilFont);
    // The sketch just read is a new object and has none of the callbacks given to the former one.
    ConnectMessLatte();
}

void TProfil::Load(TStream& S) {
    if (!FileAtLeast20) {
        readRecordV1(S);
    } else {
        readRecord(S);
    }
    // Comes after the whole record, because widths and other values the items depend on are read
    // both before and after the parts themselves.
    UpdateItems();
}

void TProfil::readRecord(TStream& S) {
    FSizeItem = NewSizeRuler();
    FSignWidthLeft = ReadHeldWhole(S, ranges::Extent);
    FSignWidthRight = ReadHeldWhole(S, ranges::Extent);
    FGroupWidth = ReadHeldWhole(S, ranges::Extent);
    FX = ReadHeldNumber(S, ranges::BoreholeX);
    FY = ReadHeldNumber(S, ranges::BoreholeY);
    FRechts = ReadHeldNumber(S, ranges::Easting);
    FHoch = ReadHeldNumber(S, ranges::Northing);
    FUseRechtsHoch = S.ReadBool();
    bool isDrilled = true;
    // The flag exists only in records before 3.0, and the else branch further down turns it into a
    // borehole type. In later records the default is never used.
    if (!FileAtLeast30) isDrilled = S.ReadBool();
    FShowAltitude = S.ReadBool();
    FShowScale = S.ReadBool();
    FDateText = ReadStr(S, FileAtLeast70);
    FAnlage = ReadStr(S, FileAtLeast70);
    FBearbeiter = ReadStr(S, FileAtLeast70);
    FNr = ReadHeldWhole(S, ranges::BoreholeNumber);
    loadParts(S);
    FShowSchlagzahl = S.ReadBool();
    FPenetrationDiagramType = readSide(S);
    FPenetrationDistance = ReadHeldWhole(S, ranges::SheetDistance);
    // The display flag and the distance that the binding hands out have been read just above, so
    // the diagram meets the values of this record.
    FSchlagzahldiagramm = ReadBlowCountDiagram(S, blowCountBinding());
    FShowPileOnly = S.ReadBool();
    if (FileAtLeast30) {
        // types beyond the last one index no table: they read as a borehole
        FBoreholeType = static_cast<TBoreholeType>(ReadHeldKind(S, ranges::BoreholeType, btBorehole));
        FClassWidth = ReadHeldWhole(S, ranges::Extent);
        FBaselineWidth = ReadHeldWhole(S, ranges::Extent);
        FEnclosureForm = ReadStr(S, FileAtLeast70);
        FWLWithPD = S.ReadBool();
        FFreeTextWithPD = S.ReadBool();
        FOLEItemWithPD = S.ReadBool();
    } else {
        FBoreholeType = isDrilled ? btBorehole : btTrailPit;
        // Older records hold neither width, so fixed values stand in for them.
        FBaselineWidth = 100;
        FClassWidth = 0;
    }
    // From here each block belongs to the version that added it. For an older record the
    // stratigraphy, drilling and file name members are not touched and keep what they held before
    // the call.
    if (FileAtLeast60) {
        FShowStratigraphie = S.ReadBool();
        FStratWidth = ReadHeldWhole(S, ranges::Extent);
        FStratPos = ReadHeldWhole(S, ranges::SheetDistance);
        FStratZusammenfassen = S.ReadBool();
        FStratFullname = S.ReadBool();
        FStratShortname = S.ReadBool();
        for (bool& b : FDescOpt)
            b = S.ReadBool();
    }
    if (FileAtLeast64) {
        FNeigung = ReadStr(S, FileAtLeast70);
        FVerfahren = ReadStr(S, FileAtLeast70);
        FDurchmesser = ReadStr(S, FileAtLeast70);
    }
    if (FileAtLeast65) FStratigraphieDatei = ReadStr(S, FileAtLeast70);
    // These two get a fixed value when the record is too old to hold them, so they do not depend
    // on the object's former state.
    FWellDistance = FileAtLeast68 ? ReadHeldWhole(S, ranges::SheetDistance) : 100;
    FStratDepthWidth = FileAtLeast70 ? ReadHeldWhole(S, ranges::StratDepthWidth) : 0;
    // The text distances are not part of the record and start from 0 after each load.
    FTextDistLeft = 0;
    FTextDistRight = 0;
}

// The oldest layout: whole numbers take 16 bits where readRecord uses the default width. It holds
// no easting, northing, appendix, author or number, so those members keep their former values.
void TProfil::readRecordV1(TStream& S) {
    FSizeItem = NewSizeRuler();
    FSignWidthLeft = ReadHeldWhole(S, ranges::Extent, TStored::Int16);
    FSignWidthRight = ReadHeldWhole(S, ranges::Extent, TStored::Int16);
    FGroupWidth = ReadHeldWhole(S, ranges::Extent, TStored::Int16);
    FX = ReadHeldNumber(S, ranges::BoreholeX);
    FY = ReadHeldNumber(S, ranges::BoreholeY);
    const bool isDrilled = S.ReadBool();
    // Only minor versions 1 and 5 hold these three fields. For the others both displays are
    // switched on and the date text is not touched.
    if (FileVersionMinor == 1 || FileVersionMinor == 5) {
        FShowAltitude = S.ReadBool();
        FShowScale = S.ReadBool();
        FDateText = ReadShortStr(S);
    } else {
        FShowAltitude = true;
        FShowScale = true;
    }
    loadParts(S);
    FShowSchlagzahl = S.ReadBool();
    FPenetrationDiagramType = readSide(S);
    FPenetrationDistance = ReadHeldWhole(S, ranges::SheetDistance, TStored::Int16);
    FSchlagzahldiagramm = ReadBlowCountDiagram(S, blowCountBinding());
    {
        // the title-sheet list of that version: read and dropped
        TObjectList sheets(true, 0);
        // The list has to be read although nobody uses it, because the stream must move past it to
        // reach the flag that follows in minor version 5.
        sheets.ReadData(S);
        sheets.DestroyObjects = true;
    }
    if (FileVersionMinor == 5) FShowPileOnly = S.ReadBool();
    FBoreholeType = isDrilled ? btBorehole : btTrailPit;
    FBaselineWidth = 100;
    FClassWidth = 0;
    FWellDistance = 100;
    FTextDistLeft = 0;
    FTextDistRight = 0;
}

// The fields come in the order of the record, with the base class's after the number, so a dump
// can be compared with the stored data. Parts that do not exist are left out.
void TProfil::DumpFields(TObjectDumper& D) const {
    D.Field(QStringLiteral("SignWidthLeft"), FSignWidthLeft);
    D.Field(QStringLiteral("SignWidthRight"), FSignWidthRight);
    D.Field(QStringLiteral("GroupWidth"), FGroupWidth);
    D.Field(QStringLiteral("X"), FX);
    D.Field(QStringLiteral("Y"), FY);
    D.Field(QStringLiteral("Rechts"), FRechts);
    D.Field(QStringLiteral("Hoch"), FHoch);
    D.Field(QStringLiteral("UseRechtsHoch"), FUseRechtsHoch);
    D.Field(QStringLiteral("ShowAltitude"), FShowAltitude);
    D.Field(QStringLiteral("ShowScale"), FShowScale);
    D.Field(QStringLiteral("DateText"), FDateText);
    D.Field(QStringLiteral("Anlage"), FAnlage);
    D.Field(QStringLiteral("Bearbeiter"), FBearbeiter);
    D.Field(QStringLiteral("Nr"), FNr);
    TAbstractProfil::DumpFields(D);
    if (FSpSymbols) D.Object(QStringLiteral("SpSymbols"), FSpSymbols.get());
    if (FAusbau) D.Object(QStringLiteral("Ausbau"), FAusbau.get());
    D.Field(QStringLiteral("ShowSchlagzahl"), FShowSchlagzahl);
    D.Field(QStringLiteral("PenetrationDiagramType"), static_cast<int>(FPenetrationDiagramType));
    D.Field(QStringLiteral("PenetrationDistance"), FPenetrationDistance);
    if (FSchlagzahldiagramm) D.Object(QStringLiteral("Schlagzahldiagramm"), FSchlagzahldiagramm.get());
    D.Field(QStringLiteral("ShowPileOnly"), FShowPileOnly);
    D.Field(QStringLiteral("BoreholeType"), static_cast<int>(FBoreholeType));
    D.Field(QStringLiteral("ClassWidth"), FClassWidth);
    D.Field(QStringLiteral("BaselineWidth"), FBaselineWidth);
    D.Field(QStringLiteral("EnclosureForm"), FEnclosureForm);
    D.Field(QStringLiteral("WLWithPD"), FWLWithPD);
    D.Field(QStringLiteral("FreeTextWithPD"), FFreeTextWithPD);
    D.Field(QStringLiteral("OLEItemWithPD"), FOLEItemWithPD);
    D.Field(QStringLiteral("ShowStratigraphie"), FShowStratigraphie);
    D.Field(QStringLiteral("StratWidth"), FStratWidth);
    D.Field(QStringLiteral("StratPos"), FStratPos);
    D.Field(QStringLiteral("StratZusammenfassen"), FStratZusammenfassen);
    D.Field(QStringLiteral("StratFullname"), FStratFullname);
    D.Field(QStringLiteral("StratShortname"), FStratShortname);
    // The options are joined into one text, option 0 first: with the first and third of them set
    // it begins with 101.
    QString opts;
    for (bool b : FDescOpt)
        opts += b ? QLatin1Char('1') : QLatin1Char('0');
    D.Field(QStringLiteral("DescOpt"), opts);
    D.Field(QStringLiteral("Neigung"), FNeigung);
    D.Field(QStringLiteral("Verfahren"), FVerfahren);
    D.Field(QStringLiteral("Durchmesser"), FDurchmesser);
    D.Field(QStringLiteral("StratigraphieDatei"), FStratigraphieDatei);
    D.Field(QStringLiteral("WellDistance"), FWellDistance);
    D.Field(QStringLiteral("StratDepthWidth"), FStratDepthWidth);
}

// --- symbols dropped on the page ---

void TProfil::SetBA(int32_t AnID, TShiftState Shift, TRect& R) {
    // only a layer of this borehole takes the pattern: with none current nothing happens
    TLayer* layer = dynamic_cast<TLayer*>(CurrentItem);
    // R is left unchanged in this case, so the caller must not take it for a new rectangle. The
    // isLayer test matters because the current item may be a layer that is not in this borehole.
    if (!layer || !isLayer(layer)) return;
    layer->SetBA(AnID, Shift);
    const TRect r = layer->DrawRect();
    // The layer's rectangle counts from the top left of the log column, and the caller gets it in
    // page coordinates. With a position of (100, 50), a left sign width of 20, a name height of 10
    // and an altitude height of 5, the shift is 120 across and 65 down.
    const int32_t dx = Position().X + FSignWidthLeft;
    const int32_t dy = Position().Y + NameHeight() + AltitudeHeight();
    R = TRect{r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
}

// The point only supplies the depth of the new item. R becomes the rectangle of the whole sketch,
// not just that of the symbol; without a sketch the result is 0 and R stays as it was.
int32_t TProfil::DropAusbauSymbol(int32_t AnID, TPoint Pos, TRect& R) {
    if (!FAusbau) return 0;
    const int32_t result = AddAusbauItem(TAusbau::IDtoSymboltype(AnID), GetDepthFromPoint(Pos));
    R = FAusbau->DrawRect();
    return result;
}

} // namespace kv
