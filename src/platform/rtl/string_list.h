#pragma once
// A list of strings, each with an optional object, optionally kept sorted.

#include <QString>
#include <QStringList>
#include <vector>

namespace kv {

enum TDuplicates { dupIgnore, dupAccept, dupError };
/// The 8-bit code page of a text file, or UTF-8.
enum class TTextEncoding { Win1252, CP850, Utf8 };

class TStringList {
public:
    TStringList() = default;

    bool Sorted() const { return FSorted; }
    /// Turning sorting on sorts the present entries.
    void SetSorted(bool Value);
    bool CaseSensitive = false;
    TDuplicates Duplicates = dupIgnore; ///< only consulted while sorted

    int Count() const { return static_cast<int>(FItems.size()); }
    const QString& Strings(int Index) const;
    void* Objects(int Index) const;
    template <class T> T* ObjectAs(int Index) const { return static_cast<T*>(Objects(Index)); }
    void SetString(int Index, const QString& S);
    void SetObject(int Index, void* Obj);

    /// Adds (in order when sorted); returns the index, or the existing index for an ignored duplicate.
    /// A duplicate under dupError raises EListError.
    int Add(const QString& S) { return AddObject(S, nullptr); }
    int AddObject(const QString& S, void* Obj);
    void Insert(int Index, const QString& S, void* Obj = nullptr);
    void Delete(int Index);
    void Clear() { FItems.clear(); }
    int IndexOf(const QString& S) const;
    /// Binary search of a sorted list: true when found; Index is the match or the insertion point.
    bool Find(const QString& S, int& Index) const;

    QStringList ToStringList() const;
    /// Lines joined with CR LF, a CR LF after the last one too.
    QString Text() const;
    /// Replaces the content with the lines of Text (CR LF, LF or CR ends).
    void SetText(const QString& Text);

    /// Reads the lines of a file; a missing file raises EFOpenError.
    void LoadFromFile(const QString& FileName, TTextEncoding Encoding = TTextEncoding::Win1252);
    /// Writes the lines with CR LF ends, replacing the file (through a temporary file).
    void SaveToFile(const QString& FileName, TTextEncoding Encoding = TTextEncoding::Win1252) const;

private:
    int compare(const QString& a, const QString& b) const;
    struct Item {
        QString S;
        void* Obj;
    };
    std::vector<Item> FItems;
    bool FSorted = false;
};

/// Decodes bytes of a text file; Encode is the reverse.
QString DecodeText(const QByteArray& Bytes, TTextEncoding Encoding);
QByteArray EncodeText(const QString& Text, TTextEncoding Encoding);

} // namespace kv
