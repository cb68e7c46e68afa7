/*
 * Lays out a whole database file in memory as a list of 4096-byte pages and joins them at the end.
 * BuildJetFile puts a catalog table before the caller's tables, definition() gives each column its
 * place in a row, and TBuilder writes the pages: header, usage maps, one definition per table,
 * then rows and long memos. Rows come first in time because the usage maps need the final data
 * pages. A row, memo or definition too long for a page ends in std::invalid_argument.
 */
#include "support/jet_file_builder.h"

#include "core/borehole/access_field_book.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace kv::test {

namespace {

constexpr int kPage = JetPageSize;
// The offset table grows forward from here while the rows fill the page from its end backward; the
// page is full when they meet.
constexpr int kRowCountAt = 0x0c; // data pages: number of rows, then their offsets
constexpr int kInlineMemo = 1000; // longer memos go to a page of their own

// column type codes of the format
enum : uint8_t { tInt = 0x03, tLong = 0x04, tDouble = 0x07, tText = 0x0a, tOle = 0x0b, tMemo = 0x0c };

// Overwrites bytes in place, so the array must already reach At + 1; append16 is the one that
// grows it.
void put16(QByteArray& B, int At, uint16_t V) {
    B[At] = char(V & 0xff);
    B[At + 1] = char(V >> 8);
}

void put32(QByteArray& B, int At, uint32_t V) {
    for (int i = 0; i < 4; ++i) B[At + i] = char((V >> (8 * i)) & 0xff);
}

void append16(QByteArray& B, uint16_t V) {
    B.append(char(V & 0xff));
    B.append(char(V >> 8));
}

QByteArray utf16(const QString& S) {
    QByteArray b;
    for (QChar c : S) append16(b, c.unicode());
    return b;
}

/// A text as the engine stores it: Latin-1 letters compressed behind the marker FF FE, others as UTF-16.
QByteArray encodeText(const QString& S) {
    // An empty text takes the UTF-16 path and so gets no marker. "Ab" becomes FF FE 41 62, while
    // one letter from 0x100 up turns the whole text into UTF-16.
    bool latin = !S.isEmpty();
    for (QChar c : S) latin = latin && c.unicode() > 0 && c.unicode() < 0x100;
    if (!latin) return utf16(S);
    return QByteArray("\xff\xfe", 2) + S.toLatin1();
}

// FixedOffset counts from the start of the fixed area, after the row's two-byte column count.
// VarNum numbers the variable columns among themselves, and each kind of column uses just its own
// field.
struct TCol {
    QString Name;
    uint8_t Type = tLong;
    int Size = 4;
    bool Fixed = true;
    int FixedOffset = 0;
    int VarNum = 0;
};

struct TDef {
    QString Name;
    std::vector<TCol> Cols;
    std::vector<std::vector<QVariant>> Rows;
    int DefPage = 0;
    std::vector<int> DataPages;
};

class TBuilder {
public:
    QByteArray Build(std::vector<TDef>& Defs) {
        FPages.assign(2 + Defs.size(), QByteArray(kPage, 0));
        // Page numbers are fixed before any row is written, because every data page names its
        // table's definition page. The first table gets page 2.
        for (size_t i = 0; i < Defs.size(); ++i) Defs[i].DefPage = int(2 + i);
        for (TDef& d : Defs) writeRows(d);
        for (size_t i = 0; i < Defs.size(); ++i) writeDefinition(Defs[i], int(i));
        writeUsageMaps(Defs);
        writeHeader();
        QByteArray file;
        for (const QByteArray& p : FPages) file += p;
        return file;
    }

private:
    // Appending may move the page list, so a reference into FPages must not be held across this
    // call. Owner is ignored for a long-value page.
    int newPage(uint32_t Owner, bool Lval) {
        QByteArray p(kPage, 0);
        p[0] = 0x01;
        p[1] = 0x01;
        if (Lval) p.replace(4, 4, "LVAL");
        else put32(p, 4, Owner);
        // Free bytes of an empty page: 4096 - 12 - 2 = 4082.
        put16(p, 2, kPage - kRowCountAt - 2);
        FPages.push_back(p);
        return int(FPages.size()) - 1;
    }

    /// Puts the row on the page; false when it does not fit.
    bool addRow(int Page, const QByteArray& Row, int& RowNumber) {
        QByteArray& p = FPages[Page];
        const int n = uint8_t(p[kRowCountAt]) | (uint8_t(p[kRowCountAt + 1]) << 8);
        // The last row added lies lowest, so its offset is the upper limit for the next one. It
        // stands in slot n - 1, at 14 + 2 * (n - 1), which is 12 + 2 * n.
        const int top = n == 0 ? kPage : (uint8_t(p[kRowCountAt + 2 * n]) | (uint8_t(p[kRowCountAt + 1 + 2 * n]) << 8));
        const int start = top - int(Row.size());
        // The new row must stay clear of the offset table including its own new slot. A first row
        // of 100 bytes starts at 3996 and leaves 3996 - 16 = 3980 bytes free.
        if (start < kRowCountAt + 2 + 2 * (n + 1)) return false;
        p.replace(start, Row.size(), Row);
        put16(p, kRowCountAt + 2 + 2 * n, uint16_t(start));
        put16(p, kRowCountAt, uint16_t(n + 1));
        put16(p, 2, uint16_t(start - (kRowCountAt + 2 + 2 * (n + 1))));
        RowNumber = n;
        return true;
    }

    QByteArray memo(const QString& S) {
        const QByteArray data = encodeText(S);
        QByteArray head(12, 0);
        // The limit counts encoded bytes: 998 compressed letters with their marker, or 500 in
        // UTF-16.
        if (data.size() <= kInlineMemo) {
            put32(head, 0, uint32_t(data.size()) | 0x80000000u);
            return head + data;
        }
        // An empty page takes a row of up to 4096 - 16 = 4080 bytes, so data within this limit of
        // 4032 fits the fresh page below and that second addRow needs no check.
        if (data.size() > kPage - 64) throw std::invalid_argument("memo too long for one page");
        int row = 0;
        if (FLval == 0 || !addRow(FLval, data, row)) {
            FLval = newPage(0, true);
            addRow(FLval, data, row);
        }
        put32(head, 0, uint32_t(data.size()) | 0x40000000u);
        // Page and row share one number: row 2 of page 9 is 0x902.
        put32(head, 4, uint32_t(FLval) << 8 | uint32_t(row));
        return head;
    }

    // A row is the column count, the fixed area, the variable data, the end of that data, the
    // variable offsets in reverse, their number and the null mask. A long and the text "P1" give 2
    // + 4 + 4 + 2 + 2 + 2 + 1 = 17 bytes, with the text at 6, the end at 10 and the mask 0x03.
    QByteArray encodeRow(const TDef& D, const std::vector<QVariant>& Values) {
        const int n = int(D.Cols.size());
        int fixedSize = 0;
        for (const TCol& c : D.Cols)
            if (c.Fixed) fixedSize += c.Size;
        QByteArray row;
        append16(row, uint16_t(n));
        row += QByteArray(fixedSize, 0);
        std::vector<int> varOffsets;
        QByteArray mask((n + 7) / 8, 0);
        for (int i = 0; i < n; ++i) {
            const TCol& c = D.Cols[i];
            const QVariant v = i < int(Values.size()) ? Values[i] : QVariant();
            // Noted before the null test, so that a null variable column still has its offset,
            // with no data behind it.
            if (!c.Fixed) varOffsets.push_back(int(row.size()));
            if (!v.isValid()) continue;
            // A set bit means the column has a value; nulls leave it clear.
            mask[i / 8] = char(uint8_t(mask[i / 8]) | (1 << (i % 8)));
            const int at = 2 + c.FixedOffset;
            switch (c.Type) {
            case tInt: put16(row, at, uint16_t(v.toInt())); break;
            case tLong: put32(row, at, uint32_t(v.toInt())); break;
            case tDouble: {
                const double d = v.toDouble();
                uint64_t bits = 0;
                memcpy(&bits, &d, 8);
                put32(row, at, uint32_t(bits));
                put32(row, at + 4, uint32_t(bits >> 32));
                break;
            }
            case tText: row += encodeText(v.toString()); break;
            case tMemo: row += memo(v.toString()); break;
            default: break;
            }
        }
        const int eod = int(row.size());
        append16(row, uint16_t(eod));
        for (auto it = varOffsets.rbegin(); it != varOffsets.rend(); ++it) append16(row, uint16_t(*it));
        append16(row, uint16_t(varOffsets.size()));
        return row + mask;
    }

    void writeRows(TDef& D) {
        int page = 0;
        for (const auto& values : D.Rows) {
            const QByteArray row = encodeRow(D, values);
            int number = 0;
            // Page 0 is the header and so can stand for "no page yet". Rows go to the latest page
            // only; the second addRow fails just for a row that an empty page cannot hold.
            if (page == 0 || !addRow(page, row, number)) {
                page = newPage(uint32_t(D.DefPage), false);
                D.DataPages.push_back(page);
                if (!addRow(page, row, number)) throw std::invalid_argument("row too long for one page");
            }
        }
    }

    void writeDefinition(const TDef& D, int MapRow) {
        QByteArray& p = FPages[D.DefPage];
        p[0] = 0x02;
        p[1] = 0x01;
        p[2] = 'V';
        p[3] = 'C';
        int vars = 0;
        for (const TCol& c : D.Cols) vars += c.Fixed ? 0 : 1;
        put32(p, 16, uint32_t(D.Rows.size()));
        p[40] = D.Name.startsWith(QStringLiteral("MSys")) ? 0x53 : 0x4e;
        put16(p, 41, uint16_t(D.Cols.size()));
        put16(p, 43, uint16_t(vars));
        put16(p, 45, uint16_t(D.Cols.size()));
        // MapRow is the table's index in Defs, and writeUsageMaps adds its rows in that same
        // order; the two must stay in step.
        put32(p, 55, uint32_t(1 << 8 | MapRow)); // usage map: row MapRow of page 1
        put32(p, 59, uint32_t(1 << 8 | MapRow)); // free-space map: the same row
        int at = 63;
        // Each column takes 25 bytes from offset 63 on, and the names follow after the last one:
        // with three columns they start at 138.
        for (size_t i = 0; i < D.Cols.size(); ++i) {
            const TCol& c = D.Cols[i];
            p[at] = char(c.Type);
            put16(p, at + 5, uint16_t(i));
            put16(p, at + 7, uint16_t(c.Fixed ? 0 : c.VarNum));
            put16(p, at + 9, uint16_t(i));
            p[at + 15] = char(c.Fixed ? 0x03 : 0x02);
            put16(p, at + 21, uint16_t(c.Fixed ? c.FixedOffset : 0));
            put16(p, at + 23, uint16_t(c.Size));
            at += 25;
        }
        for (const TCol& c : D.Cols) {
            const QByteArray name = utf16(c.Name);
            put16(p, at, uint16_t(name.size()));
            p.replace(at + 2, name.size(), name);
            at += 2 + int(name.size());
        }
        if (at > kPage) throw std::invalid_argument("table definition too long for one page");
        put32(p, 8, uint32_t(at - 8));
    }

    void writeUsageMaps(const std::vector<TDef>& Defs) {
        // The page count must be final here. With 20 pages a map has 3 bytes of bits, and page 17
        // is bit 1 of the third.
        const int bytes = (int(FPages.size()) + 7) / 8;
        QByteArray& p = FPages[1];
        p[0] = 0x01;
        p[1] = 0x01;
        put16(p, 2, kPage - kRowCountAt - 2);
        for (const TDef& d : Defs) {
            QByteArray map(5 + bytes, 0); // type 0: first page 0, then one bit per page
            for (int pg : d.DataPages) map[5 + pg / 8] = char(uint8_t(map[5 + pg / 8]) | (1 << (pg % 8)));
            int row = 0;
            if (!addRow(1, map, row)) throw std::invalid_argument("too many pages for the usage maps");
        }
    }

    void writeHeader() {
        QByteArray& p = FPages[0];
        p[1] = 0x01;
        p.replace(4, 16, QByteArray("Standard Jet DB\0", 16));
        put32(p, 0x14, 1); // Jet 4
        put16(p, 0x3c, 1252); // code page
        put32(p, 0x3e, 0); // not encrypted
        put16(p, 0x6e, 1031); // sort order
        // Comes last, when the header fields are all in place.
        JetHeaderCipher(p);
    }

    std::vector<QByteArray> FPages;
    // Page that takes long memos at present, 0 while there is none.
    int FLval = 0;
};

TDef definition(const TJetTable& T) {
    TDef d;
    d.Name = T.Name;
    d.Rows = T.Rows;
    // Fixed and variable columns are counted apart: Long, Text, Double gives fixed offsets 0 and
    // 4, and the text is variable column 0.
    int fixedAt = 0, varNum = 0;
    for (const TJetColumn& c : T.Columns) {
        TCol col;
        col.Name = c.Name;
        switch (c.Kind) {
        case TJetColumn::Long: col.Type = tLong, col.Size = 4; break;
        case TJetColumn::Double: col.Type = tDouble, col.Size = 8; break;
        case TJetColumn::Text: col.Type = tText, col.Size = 510, col.Fixed = false; break;
        case TJetColumn::Memo: col.Type = tMemo, col.Size = 0, col.Fixed = false; break;
        }
        if (col.Fixed) {
            col.FixedOffset = fixedAt;
            fixedAt += col.Size;
        } else {
            col.VarNum = varNum++;
        }
        d.Cols.push_back(col);
    }
    return d;
}

} // namespace

QByteArray BuildJetFile(const std::vector<TJetTable>& Tables) {
    std::vector<TDef> defs;
    // the catalog first: one row per table, keyed by its definition page
    TJetTable catalog{QStringLiteral("MSysObjects"),
                      {{QStringLiteral("Id"), TJetColumn::Long},
                       {QStringLiteral("Name"), TJetColumn::Text},
                       {QStringLiteral("Type"), TJetColumn::Long},
                       {QStringLiteral("Flags"), TJetColumn::Long},
                       {QStringLiteral("LvProp"), TJetColumn::Memo}},
                      {}};
    // The id must equal the definition page Build assigns: the catalog takes page 2, so table i is
    // on page 3 + i.
    for (size_t i = 0; i < Tables.size(); ++i)
        catalog.Rows.push_back({int(3 + i), Tables[i].Name, 1, 0, QVariant()});
    defs.push_back(definition(catalog));
    // the catalog's type is a short integer and its properties an OLE object
    TDef& c = defs.front();
    // Type shrinks from 4 to 2 bytes, so Flags moves up from offset 8 to 4 + 2 = 6. These changes
    // must be done before the next push_back, which may invalidate the reference.
    c.Cols[2].Type = tInt;
    c.Cols[2].Size = 2;
    c.Cols[3].FixedOffset = 6;
    c.Cols[4].Type = tOle;
    for (const TJetTable& t : Tables) defs.push_back(definition(t));
    return TBuilder().Build(defs);
}

} // namespace kv::test
