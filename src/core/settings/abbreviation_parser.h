#pragma once
// The abbreviation parser: expands a description written in short notation ("G,s'") into its long
// form ("Kies, schwach sandig"). The text is split at an ordered set of separators, every piece is
// replaced by its long text from the abbreviation list, and the pieces are joined again with each
// separator's replacement; then the blanks are tidied.
//
// Separators file ("kv7.spr"): object-list data (destroy byte, int32 count) with "TBreaker" records.

#include "core/foundation/object_list.h"
#include "core/settings/abbreviation_list.h"
#include "core/settings/parser_separator.h"

#include <QString>
#include <memory>

namespace kv {

class TStringList;

/// Registers the stored classes of the parser.
void RegisterParserClasses();

class TTVParser {
public:
    /// Name under which the properties dialog is registered as editor; it edits the working copy
    /// (a TTVParser*) and returns EditChanged when confirmed.
    static constexpr const char* EditorName = "TTVParser";

    /// The seven default separators, all three blank options on, an empty abbreviation list.
    TTVParser();
    virtual ~TTVParser();
    TTVParser(const TTVParser&) = delete;
    TTVParser& operator=(const TTVParser&) = delete;

    /// The separators in the order they are applied (owning list of TBreaker).
    TObjectList Breakers;
    int32_t BreakerCount() const { return Breakers.Count(); }
    TBreaker* Breaker(int32_t Index) const { return static_cast<TBreaker*>(Breakers.Items(Index)); }

    bool DeleteDoubleBlanks() const { return FDeleteDoubleBlanks; }
    void SetDeleteDoubleBlanks(bool Value) { FDeleteDoubleBlanks = Value; }
    bool DeleteLeadingBlanks() const { return FDeleteLeadingBlanks; }
    void SetDeleteLeadingBlanks(bool Value) { FDeleteLeadingBlanks = Value; }
    bool DeleteTrailingBlanks() const { return FDeleteTrailingBlanks; }
    void SetDeleteTrailingBlanks(bool Value) { FDeleteTrailingBlanks = Value; }
    TWordlist* Wordlist() const { return FWordlist.get(); }
    /// The working copy while Edit runs; null otherwise.
    TTVParser* TempParser() const { return tempparser.get(); }

    /// Every run of blanks (character 32) becomes one blank; TABs stay.
    static QString RemoveDoubleBlanks(const QString& Text);
    /// Copies the options and the abbreviation list and replaces the separators by copies of
    /// Source's; nothing when Source is null.
    void Assign(const TTVParser* Source);
    /// The expansion. With no separators the input is returned unchanged.
    QString Parse(const QString& InputString) const;
    /// Splits the text into pieces, each with the separator that followed it (the last with none).
    /// With no separators StringList stays unchanged.
    TStringList& BreakString(const QString& Basestring, TStringList& StringList) const;
    /// The properties dialog on a working copy; when confirmed the copy is taken over (true).
    bool Edit();
    /// Replaces the separators by those of the file. The file is read whole first: when it cannot
    /// be opened or is damaged (EFOpenError, EReadError, EClassNotFound ...) the separators stay as
    /// they were.
    void ReadBreakers(const QString& AFilename);
    /// Writes the separators file (through a temporary file); raises EFCreateError or EWriteError.
    void WriteBreakers(const QString& AFilename);

private:
    bool FDeleteDoubleBlanks = true;
    bool FDeleteLeadingBlanks = true;
    bool FDeleteTrailingBlanks = true;
    std::unique_ptr<TWordlist> FWordlist;
    std::unique_ptr<TTVParser> tempparser;
};

/// The loading at start: the abbreviation list from WordListFile and the separators from
/// SeparatorsFile; a name with a full path as it stands (else in the data folder), a relative name
/// in the user's data folder first (where the program writes the separators), else as it stands. A missing file is shown as a warning ("... wurde nicht gefunden."), a file
/// that cannot be read as a warning of its own; the parser then keeps an empty (or partial)
/// abbreviation list, and its separators stay as they were.
void LoadParserFiles(TTVParser& Parser);

} // namespace kv
