/*
 * Keeps a tree of stratigraphic units, loads and saves it as an object stream or XML, and imports
 * it from tab-separated text. The top list owns the root units and each unit owns its sub-units;
 * the parent pointer and level stored in a unit repeat what the nesting says, so code that moves a
 * unit must update both. The XML and text loaders build the new units aside and swap them in after
 * the whole file has been read. The editor operations search the tree for the list that holds a
 * unit, then change that list. The registry takes the display settings, not the units.
 */
#include "core/settings/stratigraphy.h"

#include "core/foundation/field_ranges.h"
#include "core/foundation/file_format.h"
#include "core/foundation/object_dumper.h"
#include "core/foundation/stored_numbers.h"
#include "core/foundation/stream_strings.h"
#include "core/foundation/utilities.h"
#include "core/foundation/xml_reader_check.h"
#include "core/settings/text_file_decoding.h"
#include "platform/registry/registry.h"
#include "platform/registry/registry_ini_file.h"
#include "platform/rtl/atomic_save.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/reason_text.h"
#include "platform/rtl/string_list.h"
#include "platform/ui/editor_registry.h"
#include "platform/ui/message_service.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <memory>
#include <vector>

namespace kv {

// the declared range of a stored kind ends at its enumeration's last
static_assert(ranges::StrataLevel.Max == double(MaxStrataDepth));

namespace {

const char* const StratSection = "Stratigraphie";
const char* const StratFontName = "StratigraphieFont";
const char* const NotAStratigraphy = "Dies ist keine Stratigraphie-Datei für Koral Vist!";
// Colours are $00BBGGRR, so this is pure red.
constexpr TColor NewUnitColor = 0x0000FF;

using UnitVector = std::vector<std::unique_ptr<TStrata>>;

/// Reads object-list data whose items must all be units; every unit read gets Parent.
UnitVector readUnitList(TStream& S, TStrata* Parent) {
    S.ReadBool(); // the destroy flag: units are always owned by their list
    const int32_t count = ReadHeldWhole(S, ranges::ListCount, TStored::Small);
    // Holds the units until the whole list is read; if a later record throws, those already read
    // are freed here and the caller's list gets none of them.
    UnitVector units;
    if (count == 0) return units;
    S.CheckCount(count, 2); // a record takes at least its length byte and one name character
    units.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        units.push_back(ReadObjectAs<TStrata>(S));
        units.back()->SetParent(Parent);
    }
    return units;
}

/// Depth of the unit record being read, so that a damaged file cannot nest without end.
int& loadDepth() {
    // One counter for the whole program, shared by the stream and the XML reader, because the
    // nesting runs through recursive calls that have no common object to keep it in.
    static int depth = 0;
    return depth;
}

// Counts one nesting level for as long as a unit's Load or ReadXML runs. It must be the first
// local there, so that the level is given back on return and on an exception alike.
struct DepthGuard {
    DepthGuard() {
        if (++loadDepth() > MaxStrataDepth) {
            // A constructor that throws gets no destructor call, so the count is taken back here;
            // otherwise each refused file would lower the depth left for the next one.
            --loadDepth();
            throw EReadError(
                QString("Die Stratigraphie ist tiefer als %1 Ebenen verschachtelt").arg(MaxStrataDepth));
        }
    }
    ~DepthGuard() { --loadDepth(); }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
};

// Eight upper-case hex digits after a dollar sign, padded with zeros: 0x0000FF gives "$000000FF".
QString colorText(TColor C) {
    return QString("$%1").arg(static_cast<uint32_t>(C), 8, 16, QChar('0')).toUpper();
}

} // namespace

void RegisterStratigraphyClasses() {
    RegisterObjectClass<TStrata>(&TStrata::Load, &TStrata::Store);
}

// --- TStrata ---

TStrata::TStrata(TBlank) {}

// Sets the parent pointer but does not enter the unit in the parent's child list; the caller has
// to add it there, which also hands over ownership.
TStrata::TStrata(TStrata* AParent, const QString& AShortname, const QString& AFullname, TColor AColor,
                 int32_t ALevel)
    : FShortname(AShortname), FFullname(AFullname), FColor(AColor), FLevel(ALevel),
      FChilds(new TObjectList(true, 5)), FParent(AParent), FUsed(false), FDrawStyle(sdsNormal) {}

TStrata::~TStrata() {
    delete FChilds;
}

// Renumbers the whole subtree, one more per generation: with Value 2 the sub-units get 3 and
// theirs 4. Call it after moving a unit, since levels are stored and not worked out from the
// nesting.
void TStrata::SetLevel(int32_t Value) {
    FLevel = Value;
    for (TObject* c : *FChilds)
        static_cast<TStrata*>(c)->SetLevel(Value + 1);
}

// Deepest level in this subtree, as an absolute level and not counted from this unit; a unit
// without sub-units gives its own.
int32_t TStrata::MaxLevel() const {
    int32_t result = FLevel;
    for (TObject* c : *FChilds)
        result = std::max(result, static_cast<TStrata*>(c)->MaxLevel());
    return result;
}

// Deepest level among the units of this subtree whose full name is in the list. An unused parent
// does not hide used sub-units. The result 0 stands both for no match and for a match on level 0.
int32_t TStrata::MaxUsedLevel(const QStringList& Unitnames) const {
    int32_t result = Unitnames.contains(FFullname) ? FLevel : 0;
    for (TObject* c : *FChilds)
        result = std::max(result, static_cast<TStrata*>(c)->MaxUsedLevel(Unitnames));
    return result;
}

// The order of the fields is the file format and must match Load. The used flag and the draw style
// are not stored; Load resets them.
void TStrata::Store(TStream& S) {
    S.WriteInt32(FLevel);
    S.WriteInt32(FColor);
    WriteStr(S, FShortname);
    WriteStr(S, FFullname);
    FChilds->WriteData(S);
}

void TStrata::Load(TStream& S) {
    DepthGuard guard;
    FLevel = ReadHeldWhole(S, ranges::StrataLevel);
    FColor = ReadHeldWhole(S, ranges::Color);
    FShortname = ReadStr(S, FileAtLeast70);
    FFullname = ReadStr(S, FileAtLeast70);
    FDrawStyle = sdsNormal;
    FUsed = false;
    // A unit made with the TBlank constructor gets its child list here.
    if (!FChilds) FChilds = new TObjectList(true, 5);
    FChilds->FreeAll();
    // All sub-units are read before the first one is added; release passes each from the temporary
    // vector to the child list.
    for (std::unique_ptr<TStrata>& u : readUnitList(S, this))
        FChilds->Add(u.release());
}

// Writes no level, as the nesting of the Strata elements carries it. The colour is a decimal
// number, so red (0x0000FF) becomes 255.
void TStrata::WriteXML(QXmlStreamWriter& W) const {
    W.writeStartElement("Strata");
    W.writeTextElement("Name", XMLSafe(FFullname));
    W.writeTextElement("Abbreviation", XMLSafe(FShortname));
    W.writeTextElement("Color", QString::number(FColor));
    for (TObject* c : *FChilds)
        static_cast<TStrata*>(c)->WriteXML(W);
    W.writeEndElement();
}

// Expects the reader on the unit's start element and leaves it on the matching end element. Names
// and colour are cleared first, so an element missing from the file gives an empty text or 0.
void TStrata::ReadXML(QXmlStreamReader& R) {
    DepthGuard guard;
    if (!FChilds) FChilds = new TObjectList(true, 5);
    FFullname.clear();
    FShortname.clear();
    FColor = 0;
    while (R.readNextStartElement()) {
        if (R.name() == u"Name") {
            FFullname = ReadElementText(R);
        } else if (R.name() == u"Abbreviation") {
            FShortname = ReadElementText(R);
        } else if (R.name() == u"Color") {
            // a text that is no integer reads as 0, as an absent colour does
            FColor = ReadElementText(R).trimmed().toInt();
        } else if (R.name() == u"Strata") {
            // These arguments are placeholders: ReadXML clears the texts and the colour at once,
            // and LoadFromXML sets the real level when the whole root unit has been read.
            auto child = std::make_unique<TStrata>(this, "not given", "not given", 0xFFFFFF, 0);
            child->ReadXML(R);
            FChilds->Add(child.release());
        } else {
            // Unknown elements are passed over with all their content; otherwise the loop would
            // take their inner elements for fields of this unit.
            R.skipCurrentElement();
        }
    }
    // The loop ends in the same way at the closing tag and at a syntax error, so the error has to
    // be asked for here.
    if (R.hasError()) throw EReadError(QString("Zeile %1: %2").arg(R.lineNumber()).arg(ReasonText(R.errorString())));
}

// The new unit goes to the end of the child list, which owns it; the returned pointer is for
// filling it in, not for deleting.
TStrata* TStrata::AddChild() {
    auto* child = new TStrata(this, "Abk.", "Neue Untereinheit", NewUnitColor, FLevel + 1);
    FChilds->Add(child);
    return child;
}

QString TStrata::GetBoldName() const {
    return "<b>" + FFullname + "</b>";
}

// Walks the sub-units from the top down, without this unit itself. What the callback returns for a
// unit is handed back as the root node for that unit's own sub-units, so a caller can build a tree
// view from it.
void TStrata::AddChildNodes(const TAddNode& AddNode, void* RootNode) const {
    if (!AddNode) return;
    for (TObject* c : *FChilds) {
        auto* unit = static_cast<TStrata*>(c);
        void* node = AddNode(RootNode, unit->FFullname, unit);
        unit->AddChildNodes(AddNode, node);
    }
}

// Lists each unit before its sub-units and indents by 15 more per generation: a start value of 15
// gives 15, 30, 45. The unit is attached to its line as a borrowed pointer.
void TStrata::AddChildNames(TStringList* TheList, int32_t Intend) const {
    if (!TheList) return;
    for (TObject* c : *FChilds) {
        auto* unit = static_cast<TStrata*>(c);
        TheList->AddObject("<IND x=\"" + QString::number(Intend) + "\">" + unit->FFullname, unit);
        unit->AddChildNames(TheList, Intend + 15);
    }
}

void TStrata::AddChildNames(TStringList* TheList) const {
    if (!TheList) return;
    for (TObject* c : *FChilds) {
        auto* unit = static_cast<TStrata*>(c);
        TheList->AddObject(unit->FFullname, unit);
        unit->AddChildNames(TheList);
    }
}

// Searches this unit, then its sub-units depth first. The comparison is case-sensitive, and of
// several units with the same name the first in tree order wins.
TStrata* TStrata::GetByName(const QString& AName) {
    if (FFullname == AName) return this;
    for (TObject* c : *FChilds)
        if (TStrata* found = static_cast<TStrata*>(c)->GetByName(AName)) return found;
    return nullptr;
}

TStrata* TStrata::GetByAbk(const QString& AName) {
    if (FShortname == AName) return this;
    for (TObject* c : *FChilds)
        if (TStrata* found = static_cast<TStrata*>(c)->GetByAbk(AName)) return found;
    return nullptr;
}

void TStrata::DumpFields(TObjectDumper& D) const {
    D.Field("Level", FLevel);
    D.Field("Color", colorText(FColor));
    D.Field("Shortname", FShortname);
    D.Field("Fullname", FFullname);
    // A unit without sub-units gets no "Childs" entry.
    if (FChilds && FChilds->Count() > 0) D.Object("Childs", FChilds);
}

// --- TStratalist ---

TStratalist::TStratalist() {
    FFont.SetFontSize(10);
}

TStratalist::~TStratalist() {
    FreeAll();
}

// Appends to the units already present; a caller that wants to replace them must call FreeAll
// first, as Edit does.
void TStratalist::ReadData(TStream& S) {
    for (std::unique_ptr<TStrata>& u : readUnitList(S, nullptr))
        Add(u.release());
}

TStrata* TStratalist::GetStrataByName(const QString& AName) const {
    for (TObject* u : *this)
        if (TStrata* found = static_cast<TStrata*>(u)->GetByName(AName)) return found;
    return nullptr;
}

TStrata* TStratalist::GetStrataByAbk(const QString& AName) const {
    for (TObject* u : *this)
        if (TStrata* found = static_cast<TStrata*>(u)->GetByAbk(AName)) return found;
    return nullptr;
}

// The full name has priority and the abbreviation is the fallback. AName is also an output: it
// changes to the unit's full name when the abbreviation led to the match, and otherwise stays as
// it was.
TStrata* TStratalist::GetStrata(QString& AName, const QString& AAbb) const {
    TStrata* result = GetStrataByName(AName);
    // An empty abbreviation must not be searched for, as it would match the first unit that has
    // none.
    if (!result && !AAbb.isEmpty()) {
        result = GetStrataByAbk(AAbb);
        if (result) AName = result->Fullname();
    }
    return result;
}

// Gives an empty text for an unknown abbreviation.
QString TStratalist::TranslateAbk(const QString& Abk) const {
    TStrata* unit = GetStrataByAbk(Abk);
    return unit ? unit->Fullname() : QString();
}

TStrata* TStratalist::AddStrata() {
    auto* unit = new TStrata(nullptr, "Abk.", "Neuer Eintrag", NewUnitColor, 0);
    Add(unit);
    return unit;
}

// Lets the user edit the units in place and returns true if they were changed. Otherwise the list
// is rebuilt from the backup: the units are then new objects, and pointers to the former ones are
// invalid.
bool TStratalist::Edit() {
    TMemoryStream backup;
    TObjectList::WriteData(backup);
    // Comes after the backup, so the starter entry for an empty list disappears again when the
    // editing is dropped.
    if (Count() == 0) AddStrata();
    if (RunEditor(StaticClassName, this) == EditChanged) return true;
    FreeAll();
    backup.SetPosition(0);
    ReadData(backup);
    return false;
}

namespace {

// Depth-first search by address for the list that holds Unit. ListOwner is the unit to which List
// belongs, null for the top list, and is passed on as OwnerUnit on a match.
TObjectList* findOwner(TObjectList& List, TStrata* ListOwner, const TStrata* Unit, TStrata** OwnerUnit) {
    for (TObject* o : List) {
        auto* u = static_cast<TStrata*>(o);
        if (u == Unit) {
            if (OwnerUnit) *OwnerUnit = ListOwner;
            return &List;
        }
        if (TObjectList* found = findOwner(u->Childs(), u, Unit, OwnerUnit)) return found;
    }
    return nullptr;
}

} // namespace

// A null result means that Unit is null or not in this tree. A list together with a null OwnerUnit
// means a top-level unit, so callers must look at both.
TObjectList* TStratalist::OwnerOf(const TStrata* Unit, TStrata** OwnerUnit) const {
    if (OwnerUnit) *OwnerUnit = nullptr;
    if (!Unit) return nullptr;
    return findOwner(const_cast<TStratalist&>(*this), nullptr, Unit, OwnerUnit);
}

// Adds a sibling at the end of the list that holds Unit. For a top-level unit, for null and for a
// unit not in this tree, the new entry goes to the top level.
TStrata* TStratalist::EditorAddUnit(TStrata* Unit) {
    TStrata* owner = nullptr;
    if (Unit && OwnerOf(Unit, &owner) && owner) return owner->AddChild();
    return AddStrata();
}

TStrata* TStratalist::EditorAddSubUnit(TStrata* Unit) {
    return Unit && OwnerOf(Unit) ? Unit->AddChild() : nullptr;
}

// Frees the unit together with its sub-units, so the caller's pointer is invalid after true.
bool TStratalist::EditorDeleteUnit(TStrata* Unit) {
    TObjectList* list = OwnerOf(Unit);
    if (!list) return false;
    list->FreeObject(Unit);
    return true;
}

bool TStratalist::EditorMoveUp(TStrata* Unit) {
    TObjectList* list = OwnerOf(Unit);
    const int32_t i = list ? list->IndexOf(Unit) : -1;
    // Covers both the first unit (0) and one that is not in the tree (-1).
    if (i <= 0) return false;
    list->Move(i, i - 1);
    return true;
}

bool TStratalist::EditorMoveDown(TStrata* Unit) {
    TObjectList* list = OwnerOf(Unit);
    const int32_t i = list ? list->IndexOf(Unit) : -1;
    if (i < 0 || i >= list->Count() - 1) return false;
    list->Move(i, i + 1);
    return true;
}

// Makes the unit the last sub-unit of the sibling before it; the first unit goes under the sibling
// after it. In A, B, C, B moves under A, and A would move under B. A unit without siblings stays
// where it is.
bool TStratalist::EditorLevelDown(TStrata* Unit) {
    TObjectList* list = OwnerOf(Unit);
    if (!list || list->Count() < 2) return false;
    const int32_t i = list->IndexOf(Unit);
    // The new parent must be picked before Remove, which shifts the indexes.
    auto* parent = static_cast<TStrata*>(list->Items(i > 0 ? i - 1 : i + 1));
    list->Remove(Unit);
    parent->Childs().Add(Unit);
    Unit->SetParent(parent);
    Unit->SetLevel(parent->Level() + 1);
    return true;
}

// Moves the unit out of its parent and places it directly before that parent: with A and B on top
// and x under B, the top level becomes A, x, B. A top-level unit has no parent to leave and gives
// false.
bool TStratalist::EditorLevelUp(TStrata* Unit) {
    TStrata* q = nullptr;
    TObjectList* list = OwnerOf(Unit, &q);
    if (!list || !q) return false;
    TStrata* g = nullptr;
    TObjectList* target = OwnerOf(q, &g);
    list->Remove(Unit);
    target->Insert(target->IndexOf(q), Unit);
    Unit->SetParent(g);
    // SetLevel also corrects the sub-units that moved along.
    Unit->SetLevel(g ? g->Level() + 1 : 0);
    return true;
}

// Stores the display settings and the font; the units are saved through the XML or the stream.
// Switches are written as the texts "1" and "0". Commit comes last so that the font belongs to the
// same batch.
void TStratalist::SaveToReg(const QString& Key) const {
    TRegistryIniFile ini(Key);
    TRegistryUpdate batch(ini.RegIniFile().StorePtr());
    auto b = [](bool v) { return QString(v ? "1" : "0"); };
    ini.WriteString(StratSection, "Visible", b(Visible));
    ini.WriteString(StratSection, "OwnPage", b(OwnPage));
    ini.WriteString(StratSection, "UsedOnly", b(UsedOnly));
    ini.WriteString(StratSection, "ShowFullname", b(ShowFullname));
    ini.WriteString(StratSection, "ShowShortname", b(ShowShortname));
    ini.WriteString(StratSection, "UnitHeight", QString::number(UnitHeight));
    ini.WriteString(StratSection, "UnitWidth", QString::number(UnitWidth));
    ini.WriteString(StratSection, "Title", Title);
    FFont.WriteToIniFile(ini, StratFontName);
    batch.Commit();
}

// Each field is its own default, so a value missing in the registry leaves the field as it is.
void TStratalist::ReadFromReg(const QString& Key) {
    TRegistryIniFile ini(Key, KEY_READ);
    Visible = ini.ReadBool(StratSection, "Visible", Visible);
    OwnPage = ini.ReadBool(StratSection, "OwnPage", OwnPage);
    UsedOnly = ini.ReadBool(StratSection, "UsedOnly", UsedOnly);
    ShowFullname = ini.ReadBool(StratSection, "ShowFullname", ShowFullname);
    ShowShortname = ini.ReadBool(StratSection, "ShowShortname", ShowShortname);
    UnitHeight = ini.ReadWhole(StratSection, "UnitHeight", UnitHeight, ranges::Extent);
    UnitWidth = ini.ReadWhole(StratSection, "UnitWidth", UnitWidth, ranges::Extent);
    Title = ini.ReadText(StratSection, "Title", Title, ranges::SettingText.MaxWhole());
    FFont.ReadFromIniFile(ini, StratFontName);
}

// The document is completed in memory before the file is touched, so an error while writing the
// XML leaves an existing file as it was. An empty file name does nothing.
void TStratalist::SaveToXML(const QString& Filename) const {
    if (Filename.isEmpty()) return;
    QByteArray bytes;
    QXmlStreamWriter w(&bytes);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument();
    w.writeStartElement("Stratigraphy");
    w.writeAttribute("generator", "Terravon Koral Vist");
    w.writeAttribute("version", "1.0");
    for (TObject* u : *this)
        static_cast<TStrata*>(u)->WriteXML(w);
    w.writeEndElement();
    w.writeEndDocument();
    if (w.hasError()) throw EWriteError(QString(msg::FCreateError).arg(Filename, QString()));
    SaveFileAtomically(Filename, bytes.constData(), bytes.size(), QString(msg::FCreateError),
                       QString(msg::FCreateError));
}

// Replaces the units by those of the file. With a foreign root element the user gets a message,
// with broken XML the caller gets EReadError; in both cases the present units stay.
void TStratalist::LoadFromXML(const QString& Filename) {
    QByteArray bytes = ReadWholeFile(Filename, ReadBound::Library);
    QXmlStreamReader r(bytes);
    UnitVector units;
    try {
        CheckXmlDocument(bytes);
        if (!r.readNextStartElement() && !r.hasError()) {
            ShowInformation(NotAStratigraphy);
            return;
        }
        if (!r.hasError() && r.name() != u"Stratigraphy") {
            ShowInformation(NotAStratigraphy);
            return;
        }
        // After a syntax error this loop and the next one end at once, and the check below them
        // reports it.
        while (r.readNextStartElement()) {
            if (r.name() == u"Strata") {
                auto unit = std::make_unique<TStrata>(nullptr, "not given", "not given", 0xFFFFFF, 0);
                unit->ReadXML(r);
                // ReadXML leaves 0 in every sub-unit, so the subtree is numbered here once it is
                // complete.
                unit->SetLevel(0);
                units.push_back(std::move(unit));
            } else {
                r.skipCurrentElement();
            }
        }
        while (!r.atEnd())
            r.readNext(); // what follows the root must be well-formed too
        if (r.hasError()) throw EReadError(QString("Zeile %1: %2").arg(r.lineNumber()).arg(ReasonText(r.errorString())));
    } catch (const EReadError& e) {
        // Adds the file name to errors from the syntax check, the units and the nesting limit
        // alike.
        throw EReadError(
            QString("Die Datei \"%1\" ist kein gültiges Stratigraphie-XML. %2").arg(Filename, ReasonText(e)));
    }
    FreeAll();
    for (std::unique_ptr<TStrata>& u : units)
        Add(u.release());
}

// Reads one unit per line with tab-separated fields: full name, abbreviation, level, red, green,
// blue. Levels in the file start at 1, those of the units at 0. A line without a whole number as
// level is skipped, while a bad colour or level stops the import with EConvertError and keeps the
// present units.
bool TStratalist::LoadFromTxt(const QString& Filename) {
    if (Filename.isEmpty() || !QFileInfo::exists(Filename)) return false;
    TStringList lines;
    lines.SetText(DecodeTextFile(ReadWholeFile(Filename, ReadBound::Library)));

    // The units are built on a list of their own and take the place of the present ones only when
    // every line could be read.
    TStratalist parsed;
    TStrata* current = nullptr;
    int32_t previous = 0;
    auto bad = [&Filename](int line, const QString& what) {
        throw EConvertError(QString("Zeile %1 der Datei \"%2\": %3").arg(line).arg(Filename, what));
    };
    // The first line is not read as a unit. Messages use i + 1 because users count lines from 1.
    for (int i = 1; i < lines.Count(); ++i) {
        QStringList fields;
        SplitString(lines.Strings(i), "\t", fields);
        bool ok = false;
        int32_t level = fields.size() > 2 ? fields[2].trimmed().toInt(&ok) : 0;
        if (!ok) continue; // no usable level: not a unit
        int32_t rgb[3] = {0, 0, 0};
        for (int k = 0; k < 3; ++k) {
            bool colourOk = false;
            if (fields.size() > 3 + k) rgb[k] = fields[3 + k].trimmed().toInt(&colourOk);
            if (!colourOk) bad(i + 1, "Die Farbe (Rot, Grün, Blau) fehlt oder ist keine ganze Zahl.");
        }
        TStrata* unit = nullptr;
        if (level == 1) {
            unit = parsed.AddStrata();
        } else if (level >= 2 && level == previous + 1) {
            unit = current->AddChild();
        } else if (level >= 2 && level <= previous) {
            TStrata* parent = current->Parent(); // the unit whose sub-unit the new one becomes
            // Climbs one parent for each level gone back. After level 3, a line with level 2
            // starts at the level 2 parent and climbs once to the level 1 unit, which gets the new
            // sub-unit; with equal levels it does not climb.
            for (int32_t l = previous; l > level; --l)
                parent = parent->Parent();
            unit = parent->AddChild();
        } else {
            // Reached by levels below 1 and by jumps such as 1 to 3. The call throws, so unit is
            // set after this chain.
            bad(i + 1,
                QString("Die Ebene %1 passt nicht zur vorigen Einheit (Ebene %2).").arg(level).arg(previous));
        }
        unit->SetFullname(fields[0]);
        unit->SetShortname(fields[1]);
        // Red is the lowest byte: 255, 128, 0 gives 255 + 256 * 128 = 33023 (0x0080FF). The mask
        // keeps the low eight bits, so 256 counts as 0.
        unit->SetColor((rgb[0] & 0xFF) + 256 * (rgb[1] & 0xFF) + 65536 * (rgb[2] & 0xFF));
        current = unit;
        previous = level;
    }

    FreeAll();
    for (TObject* u : parsed) Add(u);
    // Without this, the destructor of parsed would free the units just handed over.
    parsed.Clear(); // the units now belong to this list
    // A file without any unit also gives false, but by then the former units are gone; with a
    // missing file they are kept.
    return Count() > 0;
}

// Fills the list with all units in tree order, replacing its content. With UseHTML the top-level
// names are bold and the others indented; without it the names are plain. The attached pointers
// stay valid as long as the units exist.
void TStratalist::FillItemlist(TStringList* TheList, bool UseHTML) const {
    if (!TheList) return;
    TheList->Clear();
    for (TObject* u : *this) {
        auto* unit = static_cast<TStrata*>(u);
        if (UseHTML) {
            TheList->AddObject(unit->GetBoldName(), unit);
            unit->AddChildNames(TheList, 15);
        } else {
            TheList->AddObject(unit->Fullname(), unit);
            unit->AddChildNames(TheList);
        }
    }
}

void TStratalist::DumpFields(TObjectDumper& D) const {
    D.Field("Count", Count());
    for (int32_t i = 0; i < Count(); ++i)
        D.Object(QString("[%1]").arg(i), Items(i));
}

} // namespace kv
