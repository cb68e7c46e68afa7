/*
 * Loads and saves the symbol library and resolves ids, names, short names and SEP codes to its
 * symbols by scanning the list in order, so the first match wins. Reading takes the version
 * header, then the objects, then builds the sorted name lists, and last lets the SEP table file
 * override the codes of symbols already loaded. The file version is held in globals while objects
 * are read and has to be set back to the current one afterwards. The text parsers use the same
 * symbols to swap short and long names within free text.
 */
#include "core/foundation/symbols/symbol_library.h"

#include "core/foundation/file_format.h"
#include "core/foundation/kvd_types.h"
#include "core/foundation/leaving.h"
#include "core/foundation/object_dumper.h"
#include "core/foundation/soil_fractions.h"
#include "core/foundation/utilities.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"

#include <QFileInfo>
#include <utility>

namespace kv {

// The size is given explicitly because the header is compared as exactly 19 bytes: 0x12, which is
// 18, followed by 18 characters.
const QByteArray SymbolFileMagic = QByteArray("\x12Koral Vist Y2K Syb", 19);

TSymbolList* SymbolLibrary = nullptr;

// The old library stays alive in a local until the function returns, so SymbolLibrary already
// points to the new one when the old is destroyed. LetGo runs first, while the old library is
// still owned and current. A null Library leaves SymbolLibrary null.
void ReplaceSymbolLibrary(std::unique_ptr<TSymbolList>& Owner, std::unique_ptr<TSymbolList> Library) {
    if (Owner) LetGo(TLeaveKind::SymbolLibrary, Owner.get());
    const std::unique_ptr<TSymbolList> old = std::exchange(Owner, std::move(Library));
    SymbolLibrary = Owner.get();
}

TSymbolList::TSymbolList() : fBrushLimit(200) { CreateNameLists(); }

TSymbolList::TSymbolList(TBlank b) : TObjectList(b) { CreateNameLists(); }

std::unique_ptr<TSymbolList> TSymbolList::CreateFromStream(const QString& FileName) {
    auto lib = std::make_unique<TSymbolList>();
    lib->LoadFromStream(FileName);
    // ReadData leaves the version of the file just read in the globals. Without this reset, later
    // code would take that version for the current one.
    FileAtLeast30 = true;
    SymbolFileVersionMajor = SymbolFileVersionMajorCurrent;
    SymbolFileVersionMinor = SymbolFileVersionMinorCurrent;
    return lib;
}

TSymbolList::~TSymbolList() = default;

void TSymbolList::CreateNameLists() {
    // dupIgnore takes effect only in a sorted list. As case is ignored too, names differing only
    // in case share one entry, which belongs to the symbol added first.
    for (TStringList* l : {&HBA1Stringlist, &HBA2StringList, &NBAStringList}) {
        l->CaseSensitive = false;
        l->Duplicates = dupIgnore;
        l->SetSorted(true);
    }
}

// The entries point at the symbols themselves, so the lists must be rebuilt once symbols are
// replaced or renamed. The second HBA list takes the same symbols as the first, less those drawn
// with dmDominant.
void TSymbolList::RebuildNameLists() {
    HBA1Stringlist.Clear();
    HBA2StringList.Clear();
    NBAStringList.Clear();
    for (int32_t i = 0; i < Count(); ++i) {
        TSymbol* s = Symbol(i);
        if (!s) continue;
        if (!s->NameHBA.isEmpty() && s->Kind != skSpecialSymbol && s->Kind != skUser2) {
            HBA1Stringlist.AddObject(s->NameHBA, s);
            if (s->DrawMethod != dmDominant) HBA2StringList.AddObject(s->NameHBA, s);
        }
        if (!s->NameNBA.isEmpty()) NBAStringList.AddObject(s->NameNBA, s);
    }
}

void TSymbolList::ReadData(TStream& S) {
    QByteArray head(19, '\0');
    S.ReadBuffer(head.data(), 19);
    if (head == SymbolFileMagic) {
        // The low word is the major version and the high word the minor: 0x00010003 reads as 3.1.
        uint32_t version = S.ReadUInt32();
        SymbolFileVersionMajor = static_cast<uint16_t>(version & 0xFFFF);
        SymbolFileVersionMinor = static_cast<uint16_t>(version >> 16);
    } else {
        SymbolFileVersionMajor = 1;
        SymbolFileVersionMinor = 0;
        // Without the magic, the 19 bytes already belong to the object list, so they are handed
        // back and the file counts as version 1.0.
        S.Seek(-19, soCurrent);
    }
    try {
        TObjectList::ReadData(S);
    } catch (...) {
        // A failed read must not leave the file's version behind, since the reset in
        // CreateFromStream is skipped when an exception passes through.
        SymbolFileVersionMajor = SymbolFileVersionMajorCurrent;
        SymbolFileVersionMinor = SymbolFileVersionMinorCurrent;
        throw;
    }
    RebuildNameLists();
    // Has to follow the object read, because table lines are matched to loaded symbols by ID.
    ReadSEPTable();
}

void TSymbolList::WriteData(TStream& S) {
    S.WriteBuffer(SymbolFileMagic.constData(), SymbolFileMagic.size());
    S.WriteUInt32(SymbolFileVersion);
    TObjectList::WriteData(S);
}

TSymbol* TSymbolList::GetSymbol(int32_t AIndex) const {
    // Ids of 0 and below mean "no symbol", even if a list entry should carry such an ID.
    if (AIndex <= 0) return nullptr;
    for (TObject* o : *this) {
        auto* s = dynamic_cast<TSymbol*>(o);
        if (s && s->ID == AIndex) return s;
    }
    return nullptr;
}

TSymbol* TSymbolList::GetFillSymbol(int32_t AIndex) const {
    TSymbol* s = GetSymbol(AIndex);
    return s && s->HasArea() ? s : nullptr;
}

TColor TSymbolList::GetSymbolColor(int32_t AIndex) const {
    TSymbol* s = GetSymbol(AIndex);
    return s ? s->Color : clNone;
}

QString TSymbolList::GetSymbolDescription(int32_t Index, bool IsLong, bool IsHBA) const {
    TSymbol* s = GetSymbol(Index);
    if (!s) return {};
    if (IsLong) return IsHBA ? s->NameHBA : s->NameNBA;
    return IsHBA ? s->ShortNameHBA : s->ShortNameNBA;
}

// ID 0 reports that nothing was found, and IsHBA then keeps the caller's value. The comparison is
// case-sensitive, and within one symbol the HBA short name goes before the NBA one.
void TSymbolList::GetSymbolByShortcut(const QString& Shortcut, int32_t& ID, bool& IsHBA) const {
    ID = 0;
    if (Shortcut.isEmpty()) return;
    for (TObject* o : *this) {
        auto* s = dynamic_cast<TSymbol*>(o);
        if (!s) continue;
        if (s->ShortNameHBA == Shortcut) {
            ID = s->ID;
            IsHBA = true;
            return;
        }
        if (s->ShortNameNBA == Shortcut) {
            ID = s->ID;
            IsHBA = false;
            return;
        }
    }
}

TSymbol* TSymbolList::FindSymbol(QString AText, bool& IsHBA) const {
    if (AText.isEmpty()) return nullptr;
    // One trailing sign is dropped, so "T'" is looked up as "T". A lone "#" becomes empty and
    // matches nothing.
    if (AText.endsWith('#') || AText.endsWith('\'')) AText.chop(1);
    for (TObject* o : *this) {
        auto* s = dynamic_cast<TSymbol*>(o);
        if (!s) continue;
        // an empty name of a symbol never matches
        auto same = [&](const QString& name) { return !name.isEmpty() && AText == name; };
        if (same(s->NameHBA) || same(s->ShortNameHBA)) {
            IsHBA = true;
            return s;
        }
        if (same(s->NameNBA) || same(s->ShortNameNBA)) {
            IsHBA = false;
            return s;
        }
    }
    return nullptr;
}

// Found symbols are packed to the front: if entries 1 and 3 resolve, they land in slots 0 and 1,
// so a slot does not tell its entry. Unused slots stay null. Pattern must not yield more than the
// four symbols the array holds.
int TSymbolList::GetPatternSymbols(const TPatternStruc& Pattern, std::array<TSymbol*, 4>& Symbols) const {
    Symbols.fill(nullptr);
    int n = 0;
    for (const TPaintInfo& p : Pattern) {
        if (p.Pattern <= 0) continue;
        if (TSymbol* s = GetFillSymbol(p.Pattern)) Symbols[static_cast<size_t>(n++)] = s;
    }
    return n;
}

// --- signs and words ---

namespace {

/// Replaces every whole-word occurrence of Word. The search goes on after each inserted text, so a
/// replacement that holds Word itself as a word is not expanded again.
void replaceWholeWords(QString& Text, const QString& Word, const QString& Replacement) {
    int32_t from = 1;
    while (const int32_t p = MatchWholeWord(Text, Word, from)) {
        // Match positions count from 1, with 0 for no match, while QString counts from 0.
        // Replacing "S" at position 3 by "Sand" resumes at 3 + 4 = 7, just behind the inserted
        // text.
        Text.replace(p - 1, Word.size(), Replacement);
        from = p + int32_t(Replacement.size());
    }
}

} // namespace

QString TSymbolList::ParseToLongText(QString AText) const {
    if (AText.isEmpty()) return AText;
    for (TObject* o : *this) {
        auto* s = dynamic_cast<TSymbol*>(o);
        if (!s) continue;
        replaceWholeWords(AText, s->ShortNameHBA, s->NameHBA);
        replaceWholeWords(AText, s->ShortNameNBA, s->NameNBA);
        // With an empty short name the search words would shrink to a bare "'" or "#" and hit
        // signs that belong to no symbol.
        if (!s->ShortNameNBA.isEmpty()) {
            replaceWholeWords(AText, s->ShortNameNBA + "'", "schwach " + s->NameNBA);
            replaceWholeWords(AText, s->ShortNameNBA + "#", "stark " + s->NameNBA);
        }
    }
    return AText;
}

QString TSymbolList::ParseToShortText(QString AText) const {
    if (AText.isEmpty()) return AText;
    for (TObject* o : *this) {
        auto* s = dynamic_cast<TSymbol*>(o);
        if (!s) continue;
        replaceWholeWords(AText, s->NameHBA, s->ShortNameHBA);
        if (!s->NameNBA.isEmpty()) {
            // The prefixed forms go before the plain name. Were "Ton" shortened to "T" first,
            // "schwach Ton" would become "schwach T" and no longer be found here.
            replaceWholeWords(AText, "schwach " + s->NameNBA, s->ShortNameNBA + "'");
            replaceWholeWords(AText, "stark " + s->NameNBA, s->ShortNameNBA + "#");
        }
        replaceWholeWords(AText, s->NameNBA, s->ShortNameNBA);
    }
    return AText;
}

// --- SEP codes ---

int32_t TSymbolList::GetIDFromSEP(const QString& s) const {
    // An empty code would otherwise equal the empty SepShortCut of a symbol without one. The -1
    // can be passed on to GetSymbol, which answers null.
    if (s.isEmpty()) return -1;
    for (TObject* o : *this) {
        auto* sym = dynamic_cast<TSymbol*>(o);
        if (!sym) continue;
        if (!sym->SepShortCut.contains(';')) {
            if (sym->SepShortCut.compare(s, Qt::CaseInsensitive) == 0) return sym->ID;
            continue;
        }
        // A symbol may carry several codes: "A;B" matches either "a" or "B", and empty parts are
        // skipped.
        QStringList codes;
        SplitString(sym->SepShortCut, ";", codes);
        for (const QString& c : codes)
            if (!c.isEmpty() && c.compare(s, Qt::CaseInsensitive) == 0) return sym->ID;
    }
    return -1;
}

// Where a symbol has several codes, the first stands for it: "A;B" gives "A".
QString TSymbolList::GetSEPDesc(int32_t AIndex) const {
    TSymbol* s = GetSymbol(AIndex);
    if (!s || s->SepShortCut.isEmpty()) return {};
    QStringList codes;
    SplitString(s->SepShortCut, ";", codes);
    return codes.first();
}

QString TSymbolList::SEPTableFileName() { return DataFolder() + "SEPTABLE.TXT"; }

// Writes one line per coded symbol, code, tab, ID, as ReadSEPTable expects. Symbols without a code
// get no line, so reading the table back leaves them as they are.
bool TSymbolList::CreateSEPTable() {
    TStringList lines;
    for (TObject* o : *this) {
        auto* s = dynamic_cast<TSymbol*>(o);
        if (s && !s->SepShortCut.isEmpty()) lines.Add(s->SepShortCut + '\t' + QString::number(s->ID));
    }
    lines.SaveToFile(SEPTableFileName());
    return true;
}

bool TSymbolList::ReadSEPTable() {
    QString name = SEPTableFileName();
    // Without a table file the symbols keep the codes they were loaded with.
    if (!QFileInfo::exists(name)) return false;
    TStringList lines;
    lines.LoadFromFile(name);
    for (int i = 0; i < lines.Count(); ++i) {
        const QString& line = lines.Strings(i);
        qsizetype tab = line.indexOf('\t');
        int32_t id = 0;
        try {
            id = StrToInt(tab < 0 ? line : line.mid(tab + 1));
        } catch (const EConvertError&) {
            continue; // one bad line does not spoil the library
        }
        // "A;B", a tab and 12 gives symbol 12 both codes, while a line holding just 12 clears its
        // code. Unknown ids are passed over, and of several lines for one ID the last counts.
        if (TSymbol* s = GetSymbol(id)) s->SepShortCut = tab < 0 ? QString() : line.left(tab);
    }
    return true;
}

void TSymbolList::DumpFields(TObjectDumper& D) const {
    // Shows the current format version, not that of the file the library was read from.
    D.Field("Version", QString("%1.%2").arg(SymbolFileVersionMajorCurrent).arg(SymbolFileVersionMinorCurrent));
    TObjectList::DumpFields(D);
}

} // namespace kv
