/*
 * Keeps strings with untyped object pointers in one vector and moves them to and from text files.
 * Sorting and both kinds of search go through compare, so they agree on letter case. While the
 * list is sorted, Find supplies the match or insertion point that AddObject and IndexOf use.
 * Loading passes bytes through DecodeText to SetText, which adds line by line; saving passes Text
 * through EncodeText to an atomic write. The objects are never freed here.
 */
#include "platform/rtl/string_list.h"

#include "platform/rtl/atomic_save.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/read_file.h"
#include "platform/rtl/regular_file.h"

#include <QFile>
#include <algorithm>

namespace kv {

int TStringList::compare(const QString& a, const QString& b) const {
    return a.compare(b, CaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

// The stable sort leaves entries that compare equal in their earlier order. Switching sorting off
// keeps the present order.
void TStringList::SetSorted(bool Value) {
    if (Value && !FSorted)
        std::stable_sort(FItems.begin(), FItems.end(), [this](const Item& a, const Item& b) { return compare(a.S, b.S) < 0; });
    FSorted = Value;
}

const QString& TStringList::Strings(int Index) const {
    if (Index < 0 || Index >= Count()) throw EListError(QString(msg::ListIndexError).arg(Index));
    return FItems[static_cast<size_t>(Index)].S;
}

void* TStringList::Objects(int Index) const {
    if (Index < 0 || Index >= Count()) throw EListError(QString(msg::ListIndexError).arg(Index));
    return FItems[static_cast<size_t>(Index)].Obj;
}

void TStringList::SetString(int Index, const QString& S) {
    // Called only for its range check, which raises EListError before the unchecked access below.
    Strings(Index);
    FItems[static_cast<size_t>(Index)].S = S;
}

void TStringList::SetObject(int Index, void* Obj) {
    Objects(Index);
    FItems[static_cast<size_t>(Index)].Obj = Obj;
}

bool TStringList::Find(const QString& S, int& Index) const {
    int lo = 0, hi = Count() - 1;
    bool found = false;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        int c = compare(FItems[static_cast<size_t>(mid)].S, S);
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            if (c == 0) {
                found = true;
                // Raising lo above hi ends the search at this match. Under dupAccept the search
                // goes on to the left instead: for B in A, B, B, B, C the first hit is index 2,
                // and the loop then narrows to index 1, the first B.
                if (Duplicates != dupAccept) lo = mid;
            }
        }
    }
    // Without a match, lo is the first entry greater than S, or Count() when there is none; an
    // empty list gives 0.
    Index = lo;
    return found;
}

int TStringList::AddObject(const QString& S, void* Obj) {
    if (!FSorted) {
        FItems.push_back({S, Obj});
        return Count() - 1;
    }
    int index = 0;
    if (Find(S, index)) {
        // The existing entry keeps its own object; Obj is dropped.
        if (Duplicates == dupIgnore) return index;
        if (Duplicates == dupError) throw EListError("String list does not allow duplicates");
    }
    FItems.insert(FItems.begin() + index, Item{S, Obj});
    return index;
}

void TStringList::Insert(int Index, const QString& S, void* Obj) {
    // Index may equal Count(), which appends.
    if (Index < 0 || Index > Count()) throw EListError(QString(msg::ListIndexError).arg(Index));
    FItems.insert(FItems.begin() + Index, Item{S, Obj});
}

void TStringList::Delete(int Index) {
    Strings(Index);
    FItems.erase(FItems.begin() + Index);
}

int TStringList::IndexOf(const QString& S) const {
    if (FSorted) {
        int i = 0;
        return Find(S, i) ? i : -1;
    }
    for (int i = 0; i < Count(); ++i)
        if (compare(FItems[static_cast<size_t>(i)].S, S) == 0) return i;
    return -1;
}

QStringList TStringList::ToStringList() const {
    QStringList l;
    for (const Item& i : FItems) l << i.S;
    return l;
}

QString TStringList::Text() const {
    QString t;
    for (const Item& i : FItems) t += i.S + "\r\n";
    return t;
}

void TStringList::SetText(const QString& Text) {
    Clear();
    QString t = Text;
    // CR LF must go first, or each pair would become two line breaks.
    t.replace("\r\n", "\n").replace('\r', '\n');
    QStringList lines = t.split('\n');
    // A final line end leaves an empty last piece: "a\r\nb\r\n" splits into "a", "b" and "", and
    // gives two lines. Empty text gives none.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    for (const QString& l : lines) Add(l);
}

QString DecodeText(const QByteArray& Bytes, TTextEncoding Encoding) {
    switch (Encoding) {
    case TTextEncoding::Win1252: return FromWin1252(Bytes);
    case TTextEncoding::CP850: return FromCP850(Bytes);
    // Skips a leading UTF-8 byte order mark, which would otherwise become part of the first line;
    // EncodeText writes none.
    case TTextEncoding::Utf8: return QString::fromUtf8(Bytes.startsWith("\xEF\xBB\xBF") ? Bytes.mid(3) : Bytes);
    }
    return {};
}

QByteArray EncodeText(const QString& Text, TTextEncoding Encoding) {
    switch (Encoding) {
    case TTextEncoding::Win1252: return ToWin1252(Text);
    case TTextEncoding::CP850: return ToCP850(Text);
    case TTextEncoding::Utf8: return Text.toUtf8();
    }
    return {};
}

void TStringList::LoadFromFile(const QString& FileName, TTextEncoding Encoding) {
    // The file is read and decoded before SetText clears the list, so a read error leaves the old
    // entries in place.
    SetText(DecodeText(ReadFileBytes(FileName, ReadBound::Settings), Encoding));
}

void TStringList::SaveToFile(const QString& FileName, TTextEncoding Encoding) const {
    const QByteArray b = EncodeText(Text(), Encoding);
    SaveFileAtomically(FileName, b.constData(), b.size(), QString(msg::FCreateError),
                       QString(msg::FCreateError));
}

} // namespace kv
