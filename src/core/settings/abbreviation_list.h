#pragma once
// The abbreviation list of the parser: pairs of abbreviation and long text in file order.
//
// File ("words.txt"): one entry per line, the abbreviation, a TAB, the long text (further TABs belong
// to the long text). Lines without TAB are skipped. Read by its byte-order mark, else as UTF-8 when
// valid, else as Windows-1252.

#include <QHash>
#include <QString>
#include <QStringList>

namespace kv {

class TStream;

class TWordlist {
public:
    TWordlist() = default;
    virtual ~TWordlist() = default;
    TWordlist(const TWordlist&) = delete;
    TWordlist& operator=(const TWordlist&) = delete;

    /// Copies both lists and Filename.
    void Assign(const TWordlist* Source);
    /// The list stays in file order.
    void Sort() {}
    /// Appends the pair; raises EListError "Die Abkürzung %s kommt bereits vor!" when Abk is already
    /// in the list (exact comparison).
    void Add(const QString& Abk, const QString& Langtext);
    /// One line per entry: abbreviation, TAB, long text; CR LF line ends. Windows-1252 when every
    /// character has a code there, else UTF-8 with byte-order mark.
    void SaveToStream(TStream& Stream) const;
    /// Appends the entries of the rest of the stream. A duplicate abbreviation is left out and the
    /// reading goes on; the result names each such line ("Zeile n: ..."), empty when there was none.
    QStringList LoadFromStream(TStream& Stream);
    /// When the file exists: appends its entries and sets Filename. Duplicates are left out and shown
    /// as one warning naming the file and the lines. Raises EFOpenError or EReadError when the file
    /// exists but cannot be read. A missing file does nothing.
    void LoadFromFile(const QString& FileName);
    /// The long text of Abk (exact, first match); Abk itself when there is none.
    QString Translate(const QString& Abk) const;
    /// Empties both lists; Filename stays.
    void ClearLists();

    int Count() const { return static_cast<int>(fAbk.size()); }
    const QStringList& Abbreviations() const { return fAbk; }
    const QStringList& Langtexts() const { return fLangtext; }
    const QString& Filename() const { return FFilename; }
    void SetFilename(const QString& Value) { FFilename = Value; }

private:
    QStringList fAbk;
    QStringList fLangtext;
    QHash<QString, int> FIndex; ///< abbreviation -> its index, for Translate and the duplicate check
    QString FFilename;
};

} // namespace kv
