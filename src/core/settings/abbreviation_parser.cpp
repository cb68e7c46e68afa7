/*
 * Expands short notation by cutting a text at separators, translating the pieces and joining them
 * with the separators' replacements. BreakString does the cutting, one separator after the other,
 * and hands Parse a list in which each piece carries the separator belonging to it. Separators and
 * word list belong to the parser, so Assign makes copies, and Edit uses this to work on a second
 * parser until the user confirms. LoadParserFiles fills a parser from the two files named in the
 * settings, so those names must be set before it runs.
 */
#include "core/settings/abbreviation_parser.h"

#include "core/foundation/field_ranges.h"
#include "core/foundation/file_format.h"
#include "core/foundation/kvd_types.h"
#include "core/foundation/stored_numbers.h"
#include "core/foundation/stream_strings.h"
#include "core/settings/settings_variables.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/reason_text.h"
#include "platform/rtl/string_list.h"
#include "platform/ui/editor_registry.h"
#include "platform/ui/message_service.h"

#include <QFileInfo>
#include <vector>

namespace kv {

// Must run before ReadBreakers, which creates its separators from stored TBreaker records.
void RegisterParserClasses() {
    RegisterObjectClass<TBreaker>(&TBreaker::Load, &TBreaker::Store);
}

TTVParser::TTVParser() : Breakers(true, 7), FWordlist(std::make_unique<TWordlist>()) {
    // The order counts, as BreakString applies the separators from first to last. The last
    // argument says whether the replacement follows the piece (true) or goes before it: "s'"
    // becomes " schwach " and then the long text of "s".
    Breakers.Add(new TBreaker(",", ", ", true));
    Breakers.Add(new TBreaker(" ", " ", true));
    Breakers.Add(new TBreaker("+", " und ", true));
    Breakers.Add(new TBreaker("-", " bis ", true));
    Breakers.Add(new TBreaker("'", " schwach ", false));
    Breakers.Add(new TBreaker("#", " stark ", false));
    Breakers.Add(new TBreaker("/", "/", true));
}

TTVParser::~TTVParser() = default;

QString TTVParser::RemoveDoubleBlanks(const QString& Text) {
    QString result;
    result.reserve(Text.size());
    for (QChar c : Text)
        if (!(c == u' ' && result.endsWith(u' '))) result.append(c);
    return result;
}

void TTVParser::Assign(const TTVParser* Source) {
    if (!Source || Source == this) return;
    FDeleteDoubleBlanks = Source->FDeleteDoubleBlanks;
    FDeleteLeadingBlanks = Source->FDeleteLeadingBlanks;
    FDeleteTrailingBlanks = Source->FDeleteTrailingBlanks;
    FWordlist->Assign(Source->FWordlist.get());
    // The old separators go first, then new objects are made: both lists own their entries, so
    // sharing the pointers would free them twice.
    Breakers.FreeAll();
    for (TObject* o : Source->Breakers) {
        auto* b = static_cast<TBreaker*>(o);
        Breakers.Add(new TBreaker(b->Separator(), b->Replacement(), b->IsAfterwards()));
    }
}

TStringList& TTVParser::BreakString(const QString& Basestring, TStringList& StringList) const {
    if (Breakers.Count() == 0) return StringList;
    // The first separator cuts the raw text, which has no separator behind it yet, hence the null.
    static_cast<TBreaker*>(Breakers.Items(0))->BreakApart(Basestring, nullptr, StringList);
    for (int32_t i = 1; i < Breakers.Count(); ++i) {
        auto* b = static_cast<TBreaker*>(Breakers.Items(i));
        // Each round cuts the pieces of the round before into a fresh list. The separator already
        // attached to a piece is passed along, so that it is not lost when the piece is cut again.
        TStringList next;
        for (int k = 0; k < StringList.Count(); ++k)
            b->BreakApart(StringList.Strings(k), StringList.ObjectAs<TBreaker>(k), next);
        StringList = next;
    }
    return StringList;
}

QString TTVParser::Parse(const QString& InputString) const {
    // Without separators not even the word list or the blank options are applied.
    if (Breakers.Count() == 0) return InputString;
    TStringList pieces;
    BreakString(InputString, pieces);
    QString result;
    for (int i = 0; i < pieces.Count(); ++i) {
        // Example with G = Kies and s = sandig: "G,s'" gives "Kies" + ", " and then " schwach " +
        // "sandig". The two blanks that meet after the comma are reduced to one below, leaving
        // "Kies, schwach sandig".
        QString piece = FWordlist ? FWordlist->Translate(pieces.Strings(i)) : pieces.Strings(i);
        TBreaker* b = pieces.ObjectAs<TBreaker>(i);
        if (!b)
            result += piece;
        else if (b->IsAfterwards())
            result += piece + b->Replacement();
        else
            result += b->Replacement() + piece;
    }
    if (FDeleteDoubleBlanks) result = RemoveDoubleBlanks(result);
    if (FDeleteLeadingBlanks) {
        qsizetype n = 0;
        // Everything up to character 32 counts as blank here, so TABs and line ends go too, unlike
        // in RemoveDoubleBlanks.
        while (n < result.size() && result[n].unicode() <= 32)
            ++n;
        result.remove(0, n);
    }
    if (FDeleteTrailingBlanks) {
        qsizetype n = result.size();
        while (n > 0 && result[n - 1].unicode() <= 32)
            --n;
        result.truncate(n);
    }
    return result;
}

bool TTVParser::Edit() {
    // The copy is a member, not a local, so that TempParser can hand it out while the editor runs.
    tempparser = std::make_unique<TTVParser>();
    tempparser->Assign(this);
    bool confirmed = RunEditor(EditorName, tempparser.get()) == EditChanged;
    if (confirmed) Assign(tempparser.get());
    tempparser.reset();
    return confirmed;
}

void TTVParser::ReadBreakers(const QString& AFilename) {
    TFileStream f(AFilename, TFileStream::fmOpenRead);
    f.ReadBool(); // destroy flag: the parser always owns its separators
    const int32_t count = ReadHeldWhole(f, ranges::ListCount, TStored::Small);
    std::vector<std::unique_ptr<TBreaker>> read;
    if (count > 0) {
        // The count comes from the file, so it is checked before memory is reserved for it.
        f.CheckCount(count, 2);
        read.reserve(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i)
            read.push_back(ReadObjectAs<TBreaker>(f));
    }
    // Reached only when every record was read. An exception before this leaves the old separators
    // in place, and the unique_ptrs free those already read.
    Breakers.FreeAll();
    for (std::unique_ptr<TBreaker>& b : read)
        Breakers.Add(b.release());
}

void TTVParser::WriteBreakers(const QString& AFilename) {
    Breakers.SaveToStream(AFilename);
}

// --- loading at start ---

namespace {

/// A path with a folder as given; a bare or relative name in the user's data folder first (where the
/// program writes it), then as given (relative to the working folder); empty when there is none.
QString findDataFile(const QString& Name) {
    if (Name.isEmpty()) return QString();
    const QString inData = DataFolder() + Name;
    const bool relative = QFileInfo(Name).isRelative();
    // the first name at which something stands: a folder, pipe or device there is refused by the reading
    // door, which says what it is, instead of being taken for a file not found
    if (relative && QFileInfo::exists(inData)) return inData;
    if (QFileInfo::exists(Name)) return Name;
    // A full path at which nothing stands gets a second try below the data folder.
    if (!relative && QFileInfo::exists(inData)) return inData;
    return QString();
}

} // namespace

// The two files are handled independently: a missing or unreadable word list gives a warning, and
// the separators are still loaded.
void LoadParserFiles(TTVParser& Parser) {
    QString words = findDataFile(WordListFile);
    if (words.isEmpty()) {
        ShowWarning(QString("Die Datei \"%1\" mit den Abkürzungen wurde nicht gefunden.").arg(WordListFile));
    } else {
        try {
            Parser.Wordlist()->LoadFromFile(words);
        } catch (const std::exception& e) {
            ShowWarning(QString("Die Datei \"%1\" mit den Abkürzungen kann nicht gelesen werden.\n%2")
                            .arg(WordListFile, ReasonText(e)));
        }
    }
    QString separators = findDataFile(SeparatorsFile);
    if (separators.isEmpty()) {
        ShowWarning(
            QString("Die Datei \"%1\" mit den Trennzeichen wurde nicht gefunden.").arg(SeparatorsFile));
    } else {
        try {
            // The handler for EFOpenError has to stand before the general one, which would
            // otherwise report a file that cannot be opened as damaged.
            Parser.ReadBreakers(separators);
        } catch (const EFOpenError& e) {
            ShowWarning(QString("Die Datei \"%1\" mit den Trennzeichen kann nicht geöffnet werden.\n%2")
                            .arg(SeparatorsFile, ReasonText(e)));
        } catch (const std::exception& e) {
            ShowWarning(QString("Die Datei \"%1\" mit den Trennzeichen ist beschädigt.\n%2")
                            .arg(SeparatorsFile, ReasonText(e)));
        }
    }
}

} // namespace kv
