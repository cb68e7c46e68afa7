#include "core/borehole/access_field_book.h"

#include "core/borehole/borehole.h"
#include "platform/rtl/foreign_reader.h"
#include "platform/rtl/number_input.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <functional>
#include <map>
#include <mdbtools.h>
#include <optional>

namespace kv {

namespace {

constexpr int kPage = 4096;                    // Jet 4 page size
constexpr qint64 kMaxFile = 256LL * 1024 * 1024; // field books are a few megabytes
constexpr uint32_t kMaxColumns = 256;           // the format's own limit
constexpr uint32_t kMaxRealIndexes = 1000;
constexpr int kMaxRows = 1000000;               // rows of one table read in one pass
constexpr uint32_t kMaxMemo = 1024 * 1024;      // bytes of one memo
constexpr int kRowCountAt = 0x0c;               // data pages: number of rows, then their offsets
constexpr int kOffsetMask = 0x1fff;
constexpr int kMemoHead = 12;
constexpr int kDefHead = 63; // a table definition: its fixed part, then index and column entries
constexpr int kRealIndexEntry = 12;
constexpr int kColumnEntry = 25;
constexpr int kMaxDefPages = 64;        // pages one table definition may span
constexpr uint32_t kMaxNameBytes = 128; // a column name: at most 64 letters of UTF-16
constexpr uint8_t kLastColumnType = 0x12;

uint16_t get16(const char* P) {
    return uint16_t(uint8_t(P[0]) | uint8_t(P[1]) << 8);
}
uint32_t get32(const char* P) {
    return uint32_t(get16(P)) | uint32_t(get16(P + 2)) << 16;
}

/// The tables of an Access file, read from the file itself (inside the reader program) or from what
/// the reader program handed back.
class TAccessTables {
public:
    virtual ~TAccessTables() = default;
    /// Calls Visit with every row of the table (in the file's order) until it answers false; raises
    /// for a missing table, a table without one of the Needed columns and a damaged file.
    virtual void Scan(const char* Table, std::initializer_list<const char*> Needed,
                      const std::function<bool(const TFieldBookRow&)>& Visit) = 0;
};

/// The tables the field book's reader takes, with the columns each must have.
struct TAccessTableUse {
    const char* Table;
    std::initializer_list<const char*> Needed;
};
constexpr TAccessTableUse kProjectTable{"project", {"id", "name"}};
constexpr TAccessTableUse kBoreholeTable{"borehole", {"id", "projectid", "name"}};
constexpr TAccessTableUse kLayerTable{"layer", {"boreholeid", "depth"}};
constexpr TAccessTableUse kSymbolTable{"symbols", {"boreholeid", "classindex"}};

class TAccessReader : public IFieldBookReader {
public:
    explicit TAccessReader(std::unique_ptr<TAccessTables> File);
    ~TAccessReader() override;
    std::vector<TFieldBookEntry> Entries() override;
    bool Borehole(int32_t ID, TFieldBookRow& Row) override;
    std::vector<TFieldBookRow> Layers(int32_t BoreholeID) override;
    std::vector<TFieldBookRow> Symbols(int32_t BoreholeID) override;

private:
    using TRowsByBorehole = std::map<int32_t, std::vector<TFieldBookRow>>;
    const std::map<int32_t, TFieldBookRow>& boreholes();
    const TRowsByBorehole& rowsOf(std::optional<TRowsByBorehole>& Cache, const char* Table,
                                  std::initializer_list<const char*> Needed);
    std::unique_ptr<TAccessTables> FFile;
    // the tables as read once by the first question that needs them
    std::optional<std::map<int32_t, TFieldBookRow>> FBoreholes;
    std::optional<TRowsByBorehole> FLayers;
    std::optional<TRowsByBorehole> FSymbols;
};

/// One open Access file: its bytes, the library's handle over them and the tables of its catalog.
class TAccessFile : public TAccessTables {
public:
    TAccessFile(QByteArray Bytes, const QString& Name) : FBytes(std::move(Bytes)), FName(Name) {
        checkHeader();
        FMdb = mdb_open_buffer(FBytes.data(), size_t(FBytes.size()), MDB_NOFLAGS);
        if (!FMdb) damaged(QStringLiteral("der Kopf der Datei ist unlesbar"));
        try {
            readCatalog();
        } catch (...) {
            mdb_close(FMdb);
            throw;
        }
    }
    ~TAccessFile() override { mdb_close(FMdb); }
    TAccessFile(const TAccessFile&) = delete;
    TAccessFile& operator=(const TAccessFile&) = delete;

    void Scan(const char* Table, std::initializer_list<const char*> Needed,
              const std::function<bool(const TFieldBookRow&)>& Visit) override {
        const auto it = FTables.find(QString::fromLatin1(Table));
        if (it == FTables.end())
            throw EFieldBookError(QStringLiteral("Im Feldbuch \"%1\" fehlt die Tabelle \"%2\".")
                                      .arg(FName, QString::fromLatin1(Table)));
        scanPage(it->second, QString::fromLatin1(Table), Needed, Visit);
    }

private:
    [[noreturn]] void damaged(const QString& Why) const {
        throw EFieldBookError(
            QStringLiteral("Das Access-Feldbuch \"%1\" ist beschädigt und wird nicht gelesen: %2.").arg(FName, Why));
    }

    int pageCount() const { return int(FBytes.size() / kPage); }
    const char* page(uint32_t Number) const { return FBytes.constData() + qint64(Number) * kPage; }

    void checkHeader() {
        if (FBytes.size() > kMaxFile) damaged(QStringLiteral("die Datei ist zu groß für ein Feldbuch"));
        if (!IsJetFile(FBytes.left(JetSignatureSize))) damaged(QStringLiteral("die Datei ist keine Access-Datei"));
        if (FBytes.size() % kPage != 0 || pageCount() < 3)
            damaged(QStringLiteral("die Datei ist unvollständig (abgeschnitten)"));
        if (FBytes[0x14] != 1)
            damaged(QStringLiteral("gelesen werden Access-Dateien im Jet-4-Format (Access 2000 bis 2003)"));
        QByteArray head = FBytes.left(kPage);
        JetHeaderCipher(head);
        if (get32(head.constData() + 0x3e) != 0)
            damaged(QStringLiteral("die Datei ist verschlüsselt"));
    }

    /// The bytes of a row of a page as the library finds them; false when the row is no row.
    bool findRow(uint32_t PageRow, uint32_t& Start, uint32_t& Length) const {
        const uint32_t pg = PageRow >> 8;
        const uint32_t row = PageRow & 0xff;
        if (pg == 0 || pg >= uint32_t(pageCount())) return false;
        const char* p = page(pg);
        Start = get16(p + kRowCountAt + 2 + 2 * row) & kOffsetMask;
        const uint32_t next = row == 0 ? kPage : get16(p + kRowCountAt + 2 * row) & kOffsetMask;
        if (Start >= kPage || Start > next) return false;
        Length = next - Start;
        return true;
    }

    /// A page map of a table as the library will follow it: type 0 holds a bitmap of pages from a
    /// first page on, type 1 names pages holding bitmaps. The library follows the usage map (Follow) to
    /// the table's pages, which must all lie in the file; of the free-space map it keeps a copy only.
    void checkMap(uint32_t PageRow, const QString& Table, bool Follow) const {
        uint32_t start = 0, len = 0;
        if (!findRow(PageRow, start, len) || len < 5)
            damaged(QStringLiteral("die Seitenliste der Tabelle \"%1\" fehlt").arg(Table));
        if (!Follow) return;
        const char* map = page(PageRow >> 8) + start;
        const auto pages = uint64_t(pageCount());
        auto beyond = [&] {
            damaged(QStringLiteral("die Seitenliste der Tabelle \"%1\" zeigt hinter das Dateiende").arg(Table));
        };
        // the set bits of a bitmap, page First for its first bit
        auto checkBits = [&](const char* Bits, uint32_t Bytes, uint64_t First) {
            for (uint32_t i = 0; i < Bytes; ++i)
                if (Bits[i] != 0 && First + 8 * uint64_t(i) + 7 >= pages)
                    for (int bit = 0; bit < 8; ++bit)
                        if ((uint8_t(Bits[i]) >> bit & 1) && First + 8 * uint64_t(i) + bit >= pages) beyond();
        };
        if (map[0] == 0) {
            checkBits(map + 5, len - 5, get32(map + 1));
        } else if (map[0] == 1) {
            constexpr uint32_t perPage = (kPage - 4) * 8;
            for (uint32_t k = 0; k < (len - 1) / 4; ++k) {
                const uint32_t bitmapPage = get32(map + 1 + 4 * k);
                if (bitmapPage == 0) continue;
                if (bitmapPage >= pages) beyond();
                checkBits(page(bitmapPage) + 4, kPage - 4, uint64_t(k) * perPage);
            }
        }
    }

    void checkDefinition(uint32_t Page, const QString& Table) const {
        if (Page == 0 || Page >= uint32_t(pageCount()))
            damaged(QStringLiteral("die Tabelle \"%1\" liegt hinter dem Dateiende").arg(Table));
        const char* p = page(Page);
        if (p[0] != 0x02) damaged(QStringLiteral("die Beschreibung der Tabelle \"%1\" fehlt").arg(Table));
        const uint32_t vars = get16(p + 43), cols = get16(p + 45), realIndexes = get32(p + 51);
        if (cols == 0 || cols > kMaxColumns || vars > cols || realIndexes > kMaxRealIndexes)
            damaged(QStringLiteral("die Beschreibung der Tabelle \"%1\" ist ungültig").arg(Table));
        checkMap(get32(p + 55), Table, true);
        checkMap(get32(p + 59), Table, false);
        checkColumns(Page, Table, cols, realIndexes);
    }

    /// The bytes of a table definition as the library reads them: its page, then each following page
    /// of the chain without its first 8 bytes.
    QByteArray definitionBytes(uint32_t Page, const QString& Table) const {
        QByteArray def(page(Page), kPage);
        std::vector<uint32_t> seen{Page};
        for (uint32_t next = get32(page(Page) + 4); next != 0; next = get32(page(next) + 4)) {
            if (next >= uint32_t(pageCount()) || page(next)[0] != 0x02 ||
                std::find(seen.begin(), seen.end(), next) != seen.end() ||
                seen.size() >= size_t(kMaxDefPages))
                damaged(QStringLiteral("die Beschreibung der Tabelle \"%1\" setzt sich ins Leere fort")
                            .arg(Table));
            seen.push_back(next);
            def.append(page(next) + 8, kPage - 8);
        }
        return def;
    }

    /// The column entries and names of a table definition: all inside the definition, each of a known
    /// type and with a name of a sound length, before the library reads them.
    void checkColumns(uint32_t Page, const QString& Table, uint32_t Cols, uint32_t RealIndexes) const {
        const QByteArray def = definitionBytes(Page, Table);
        const qint64 entries = kDefHead + qint64(RealIndexes) * kRealIndexEntry;
        qint64 at = entries + qint64(Cols) * kColumnEntry;
        auto column = [&](uint32_t I) {
            return QStringLiteral("die Spalte %1 der Tabelle \"%2\"").arg(I + 1).arg(Table);
        };
        if (at > def.size())
            damaged(
                QStringLiteral("die Tabelle \"%1\" gibt %2 Spalten an, ihre Beschreibung reicht nur für %3")
                    .arg(Table)
                    .arg(Cols)
                    .arg(std::max<qint64>(0, (def.size() - entries) / kColumnEntry)));
        for (uint32_t i = 0; i < Cols; ++i) {
            const auto type = uint8_t(def[entries + qint64(i) * kColumnEntry]);
            if (type == 0 || type > kLastColumnType)
                damaged(column(i) + QStringLiteral(" hat einen unbekannten Typ"));
        }
        for (uint32_t i = 0; i < Cols; ++i) {
            if (at + 2 > def.size()) damaged(column(i) + QStringLiteral(" hat keinen Namen"));
            const uint32_t len = get16(def.constData() + at);
            if (len == 0 || len > kMaxNameBytes)
                damaged(column(i) + QStringLiteral(" hat einen Namen von %1 Bytes").arg(len));
            if (at + 2 + len > def.size())
                damaged(column(i) + QStringLiteral(" hat einen abgeschnittenen Namen"));
            at += 2 + len;
        }
    }

    /// A memo held on further pages: its chain must lie in the file, end and hold no more than it
    /// claims, before the library follows it.
    bool memoIsSound(const char* Head) const {
        const uint32_t len = get32(Head);
        if (len & 0x80000000u) return true; // inside the row
        uint32_t pageRow = get32(Head + 4);
        uint32_t start = 0, rowLen = 0;
        if (len & 0x40000000u) return (len & 0x00ffffffu) <= kMaxMemo && findRow(pageRow, start, rowLen);
        if (len & 0xff000000u) return true; // a kind the library leaves empty
        if (len > kMaxMemo) return false;
        uint32_t total = 0;
        for (int steps = 0; pageRow != 0; ++steps) {
            if (steps > pageCount() || !findRow(pageRow, start, rowLen) || rowLen < 4) return false;
            total += rowLen - 4;
            if (total > len) return false;
            pageRow = get32(page(pageRow >> 8) + start);
        }
        return true;
    }

    QVariant value(MdbColumn* Col, int Index) {
        const int start = Col->cur_value_start;
        const int len = Col->cur_value_len;
        const auto* buf = reinterpret_cast<const char*>(FMdb->pg_buf);
        auto fits = [&](int Size) { return len == Size && start >= 0 && start + Size <= kPage; };
        switch (Col->col_type) {
        case MDB_BOOL: return QVariant(FBind[Index][0] == '1' ? 1 : 0);
        case MDB_BYTE: return fits(1) ? QVariant(int(uint8_t(buf[start]))) : QVariant();
        case MDB_INT: return fits(2) ? QVariant(int(int16_t(get16(buf + start)))) : QVariant();
        case MDB_LONGINT: return fits(4) ? QVariant(int32_t(get32(buf + start))) : QVariant();
        case MDB_FLOAT: {
            if (!fits(4)) return {};
            const uint32_t bits = get32(buf + start);
            float f = 0;
            std::memcpy(&f, &bits, 4);
            return QVariant(double(f));
        }
        case MDB_DOUBLE:
        case MDB_DATETIME:
        case MDB_MONEY: {
            if (!fits(8)) return {};
            const uint64_t bits = uint64_t(get32(buf + start)) | uint64_t(get32(buf + start + 4)) << 32;
            if (Col->col_type == MDB_MONEY) return QVariant(double(int64_t(bits)) / 10000.0);
            double d = 0;
            std::memcpy(&d, &bits, 8);
            if (Col->col_type == MDB_DOUBLE) return QVariant(d);
            // days since the last day of 1899
            if (!(d > -700000 && d < 3000000)) return {};
            return QVariant(FormatDateText(QDate(1899, 12, 30).addDays(qint64(d))));
        }
        case MDB_MEMO: {
            if (len < kMemoHead || start < 0 || start + kMemoHead > kPage) return {};
            if (!memoIsSound(buf + start)) damaged(QStringLiteral("ein langer Text zeigt ins Leere"));
            char* text = mdb_col_to_string(FMdb, FMdb->pg_buf, start, MDB_MEMO, len);
            const QString s = QString::fromUtf8(text);
            g_free(text);
            return s;
        }
        case MDB_OLE:
        case MDB_BINARY:
        case MDB_REPID:
        case MDB_COMPLEX: return {};
        default: return len == 0 ? QVariant() : QVariant(QString::fromUtf8(FBind[Index].constData()));
        }
    }

    void scanPage(uint32_t Page, const QString& Table, std::initializer_list<const char*> Needed,
                  const std::function<bool(const TFieldBookRow&)>& Visit) {
        checkDefinition(Page, Table);
        MdbCatalogEntry entry;
        std::memset(&entry, 0, sizeof entry);
        entry.mdb = FMdb;
        entry.object_type = MDB_TABLE;
        entry.table_pg = Page;
        qstrncpy(entry.object_name, Table.toUtf8().constData(), sizeof entry.object_name);
        MdbTableDef* table = mdb_read_table(&entry);
        if (!table) damaged(QStringLiteral("die Tabelle \"%1\" ist unlesbar").arg(Table));
        std::unique_ptr<MdbTableDef, void (*)(MdbTableDef*)> owner(table, mdb_free_tabledef);
        if (!mdb_read_columns(table) || table->num_cols != table->columns->len || table->num_cols > kMaxColumns)
            damaged(QStringLiteral("die Spalten der Tabelle \"%1\" sind unlesbar").arg(Table));
        // text, numbers and switches through the library's buffers; memos and fixed numbers from the row
        FBind.assign(kMaxColumns, QByteArray());
        std::vector<std::pair<QString, MdbColumn*>> columns;
        for (guint i = 0; i < table->columns->len; ++i) {
            auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
            if (col->col_type != MDB_MEMO && col->col_type != MDB_OLE) {
                FBind[i] = QByteArray(int(FMdb->bind_size) + 1, 0);
                mdb_bind_column(table, int(i) + 1, FBind[i].data(), nullptr);
            }
            columns.emplace_back(QString::fromUtf8(col->name).toLower(), col);
        }
        // two columns of one name: which of them counts is anybody's guess, so the table is refused
        for (size_t i = 0; i < columns.size(); ++i)
            for (size_t j = i + 1; j < columns.size(); ++j)
                if (columns[i].first == columns[j].first)
                    throw EFieldBookError(
                        QStringLiteral("Im Feldbuch \"%1\" hat die Tabelle \"%2\" die Spalte \"%3\" zweimal; "
                                       "aus ihr wird nichts übernommen.")
                            .arg(FName, Table, columns[i].first));
        // a missing key column would match no row: the table is refused instead of read as empty
        for (const char* need : Needed) {
            const QString name = QString::fromLatin1(need);
            if (std::none_of(columns.begin(), columns.end(), [&](const auto& C) { return C.first == name; }))
                throw EFieldBookError(
                    QStringLiteral("Im Feldbuch \"%1\" fehlt der Tabelle \"%2\" die Spalte \"%3\"; "
                                   "aus ihr wird nichts übernommen.")
                        .arg(FName, Table, name));
        }
        mdb_rewind_table(table);
        for (int n = 0; mdb_fetch_row(table); ++n) {
            if (n >= kMaxRows) damaged(QStringLiteral("die Tabelle \"%1\" hat zu viele Zeilen").arg(Table));
            TFieldBookRow row;
            for (size_t i = 0; i < columns.size(); ++i) {
                const QVariant v = value(columns[i].second, int(i));
                const QString& name = columns[i].first;
                if (v.isValid()) row.insert(name, v);
            }
            if (!Visit(row)) break;
        }
    }

    void readCatalog() {
        scanPage(2, QStringLiteral("MSysObjects"), {"id", "name", "type"}, [this](const TFieldBookRow& Row) {
            int32_t type = 0, id = 0;
            if (FieldBookKey(FieldBookValue(Row, "type"), type) && (type & 0x7f) == MDB_TABLE &&
                FieldBookKey(FieldBookValue(Row, "id"), id))
                FTables[FieldBookText(FieldBookValue(Row, "name")).toLower()] = uint32_t(id) & 0x00ffffffu;
            return true;
        });
    }

    QByteArray FBytes;
    QString FName;
    MdbHandle* FMdb = nullptr;
    std::map<QString, uint32_t> FTables;
    std::vector<QByteArray> FBind;
};

TAccessReader::TAccessReader(std::unique_ptr<TAccessTables> File) : FFile(std::move(File)) {}
TAccessReader::~TAccessReader() = default;

std::vector<TFieldBookEntry> TAccessReader::Entries() {
    std::map<int32_t, QString> projects;
    FFile->Scan(kProjectTable.Table, kProjectTable.Needed, [&](const TFieldBookRow& Row) {
        int32_t id = 0;
        if (FieldBookKey(FieldBookValue(Row, "id"), id)) projects[id] = FieldBookText(FieldBookValue(Row, "name"));
        return true;
    });
    std::vector<TFieldBookEntry> result;
    for (const auto& [id, row] : boreholes()) {
        int32_t project = 0;
        if (!FieldBookKey(FieldBookValue(row, "projectid"), project)) continue;
        const auto p = projects.find(project);
        if (p == projects.end()) continue;
        result.push_back(FieldBookEntryOf(row, p->second));
    }
    return result;
}

const std::map<int32_t, TFieldBookRow>& TAccessReader::boreholes() {
    if (!FBoreholes) {
        std::map<int32_t, TFieldBookRow> rows;
        FFile->Scan(kBoreholeTable.Table, kBoreholeTable.Needed, [&](const TFieldBookRow& R) {
            int32_t id = 0;
            if (FieldBookKey(FieldBookValue(R, "id"), id)) rows.emplace(id, R); // the first row of a key counts
            return true;
        });
        FBoreholes = std::move(rows);
    }
    return *FBoreholes;
}

bool TAccessReader::Borehole(int32_t ID, TFieldBookRow& Row) {
    const auto& rows = boreholes();
    const auto it = rows.find(ID);
    if (it == rows.end()) return false;
    Row = it->second;
    return true;
}

const TAccessReader::TRowsByBorehole& TAccessReader::rowsOf(std::optional<TRowsByBorehole>& Cache,
                                                            const char* Table,
                                                            std::initializer_list<const char*> Needed) {
    if (!Cache) {
        // the whole table once, grouped by borehole: every borehole of a take-over reads from here
        TRowsByBorehole rows;
        FFile->Scan(Table, Needed, [&](const TFieldBookRow& R) {
            // a row whose borehole key is no whole number belongs to no borehole
            int32_t borehole = 0;
            if (FieldBookKey(FieldBookValue(R, "boreholeid"), borehole)) rows[borehole].push_back(R);
            return true;
        });
        auto key = [](const TFieldBookRow& R) {
            int32_t id = 0;
            return FieldBookKey(FieldBookValue(R, "id"), id) ? id : INT32_MAX;
        };
        for (auto& [id, list] : rows)
            std::stable_sort(list.begin(), list.end(),
                             [&key](const TFieldBookRow& A, const TFieldBookRow& B) { return key(A) < key(B); });
        Cache = std::move(rows);
    }
    return *Cache;
}

std::vector<TFieldBookRow> TAccessReader::Layers(int32_t BoreholeID) {
    const auto& rows = rowsOf(FLayers, kLayerTable.Table, kLayerTable.Needed);
    const auto it = rows.find(BoreholeID);
    return it == rows.end() ? std::vector<TFieldBookRow>{} : it->second;
}

std::vector<TFieldBookRow> TAccessReader::Symbols(int32_t BoreholeID) {
    const auto& rows = rowsOf(FSymbols, kSymbolTable.Table, kSymbolTable.Needed);
    const auto it = rows.find(BoreholeID);
    return it == rows.end() ? std::vector<TFieldBookRow>{} : it->second;
}

/// A value of a row as a field of a record: "i" and the whole number, "d" and the bits of the double
/// in hexadecimal, "s" and the text.
QString valueField(const QVariant& V) {
    if (V.typeId() == QMetaType::Int) return QLatin1Char('i') + QString::number(V.toInt());
    if (V.typeId() == QMetaType::Double) {
        const double d = V.toDouble();
        QByteArray bits(sizeof d, '\0');
        std::memcpy(bits.data(), &d, sizeof d);
        return QLatin1Char('d') + QString::fromLatin1(bits.toHex());
    }
    return QLatin1Char('s') + V.toString();
}

bool fieldValue(const QString& Field, QVariant& V) {
    if (Field.isEmpty()) return false;
    const QString rest = Field.mid(1);
    switch (Field[0].unicode()) {
    case 'i': {
        int32_t i = 0;
        if (!TryWholeNumberFromText(rest, QString(), INT32_MIN, INT32_MAX, i)) return false;
        V = int(i);
        return true;
    }
    case 'd': {
        // the double's own bytes: exactly the value the file holds, whatever it is
        const QByteArray bits = QByteArray::fromHex(rest.toLatin1());
        if (rest.size() != 2 * int(sizeof(double)) || bits.size() != int(sizeof(double))) return false;
        double d = 0;
        std::memcpy(&d, bits.constData(), sizeof d);
        V = d;
        return true;
    }
    case 's': V = rest; return true;
    default: return false;
    }
}

/// The tables as the reader program handed them back: per table "table" and its name, then a record
/// "row" with column names and values in turn per row; or "refused", the table's name and the reason.
class TAccessDump : public TAccessTables {
public:
    TAccessDump(const QList<QStringList>& Records, const QString& Name) {
        auto damaged = [&Name] {
            throw EFieldBookError(QStringLiteral("Das Access-Feldbuch \"%1\" kann nicht gelesen werden: Das "
                                                 "Leseprogramm gab keine lesbaren Daten zurück.")
                                      .arg(Name));
        };
        TTable* table = nullptr;
        for (const QStringList& r : Records) {
            const QString kind = r.value(0);
            if (kind == QLatin1String("table") && r.size() == 2) {
                table = &FTables[r[1]];
            } else if (kind == QLatin1String("refused") && r.size() == 3) {
                FTables[r[1]].Refusal = r[2];
                table = nullptr;
            } else if (kind == QLatin1String("row") && table && r.size() % 2 == 1) {
                TFieldBookRow row;
                for (qsizetype i = 1; i < r.size(); i += 2) {
                    QVariant v;
                    if (!fieldValue(r[i + 1], v)) damaged();
                    row.insert(r[i], v);
                }
                table->Rows.push_back(std::move(row));
            } else {
                damaged();
            }
        }
    }
    void Scan(const char* Table, std::initializer_list<const char*>,
              const std::function<bool(const TFieldBookRow&)>& Visit) override {
        const auto it = FTables.find(QString::fromLatin1(Table));
        if (it == FTables.end()) throw EFieldBookError(QStringLiteral("Die Tabelle \"%1\" fehlt.").arg(QLatin1String(Table)));
        if (!it->second.Refusal.isEmpty()) throw EFieldBookError(it->second.Refusal);
        for (const TFieldBookRow& row : it->second.Rows)
            if (!Visit(row)) break;
    }

private:
    struct TTable {
        QString Refusal;
        std::vector<TFieldBookRow> Rows;
    };
    std::map<QString, TTable> FTables;
};

} // namespace

bool IsJetFile(const QByteArray& FirstBytes) {
    if (FirstBytes.size() < JetSignatureSize || FirstBytes[0] != 0) return false;
    const QByteArray kind = FirstBytes.mid(4, 16);
    return kind == QByteArray("Standard Jet DB\0", 16) || kind == QByteArray("Standard ACE DB\0", 16);
}

void JetHeaderCipher(QByteArray& Page) {
    constexpr int from = 0x18, length = 128;
    if (Page.size() < from + length) return;
    const uint8_t key[4] = {0xc7, 0xda, 0x39, 0x6b};
    std::array<uint8_t, 256> s{};
    for (int i = 0; i < 256; ++i) s[i] = uint8_t(i);
    uint8_t j = 0;
    for (int i = 0; i < 256; ++i) {
        j = uint8_t(j + s[i] + key[i % 4]);
        std::swap(s[i], s[j]);
    }
    uint8_t x = 0, y = 0;
    for (int n = 0; n < length; ++n) {
        x = uint8_t(x + 1);
        y = uint8_t(y + s[x]);
        std::swap(s[x], s[y]);
        Page[from + n] = char(uint8_t(Page[from + n]) ^ s[uint8_t(s[x] + s[y])]);
    }
}

std::unique_ptr<IFieldBookReader> OpenAccessFieldBook(const QByteArray& Bytes, const QString& Name) {
    return std::make_unique<TAccessReader>(std::make_unique<TAccessFile>(Bytes, Name));
}

QList<QStringList> AccessFieldBookRecords(const QByteArray& Bytes, const QString& Name) {
    TAccessFile file(Bytes, Name);
    QList<QStringList> records;
    for (const TAccessTableUse& use : {kProjectTable, kBoreholeTable, kLayerTable, kSymbolTable}) {
        const QString table = QString::fromLatin1(use.Table);
        QList<QStringList> rows;
        try {
            file.Scan(use.Table, use.Needed, [&rows](const TFieldBookRow& Row) {
                QStringList r{QStringLiteral("row")};
                for (auto it = Row.begin(); it != Row.end(); ++it) r << it.key() << valueField(it.value());
                rows << r;
                return true;
            });
        } catch (const EFieldBookError& e) {
            records << QStringList{QStringLiteral("refused"), table, e.Message()};
            continue;
        }
        records << QStringList{QStringLiteral("table"), table} << rows;
    }
    return records;
}

std::unique_ptr<IFieldBookReader> OpenAccessFieldBookRecords(const QList<QStringList>& Records, const QString& Name) {
    return std::make_unique<TAccessReader>(std::make_unique<TAccessDump>(Records, Name));
}

std::unique_ptr<IFieldBookReader> OpenAccessFieldBook(const QString& Path) {
    QFile f;
    OpenFieldBookFile(f, Path);
    if (f.size() > kMaxFile)
        throw EFieldBookError(
            QStringLiteral("Das Access-Feldbuch \"%1\" ist zu groß für ein Feldbuch und wird nicht gelesen.").arg(Path));
    // libmdb runs in the reader program: a fault of it ends there, in a message here
    const TForeignReading reading = RunForeignReader(QStringLiteral("mdb"), f.readAll(), Path);
    if (reading.Refused) throw EFieldBookError(reading.Problem);
    if (!reading.Ok)
        throw EFieldBookError(
            QStringLiteral("Das Access-Feldbuch \"%1\" kann nicht gelesen werden: %2").arg(Path, reading.Problem));
    return OpenAccessFieldBookRecords(reading.Records, Path);
}

QString AccessReadOnlyText(const QString& DatabaseName) {
    return QStringLiteral("Das Feldbuch \"%1\" ist eine Access-Datei der Feldanwendung. Koral Vist liest "
                          "Access-Feldbücher, schreibt aber nicht hinein; in die Datei wurde nichts geschrieben.")
        .arg(QFileInfo(DatabaseName).fileName());
}

QString OwnFieldBookName(const QString& AccessName) {
    const QFileInfo fi(AccessName);
    QString name = fi.dir().filePath(fi.completeBaseName() + QStringLiteral(".sqlite"));
    if (QFileInfo(name) == fi) name = fi.dir().filePath(fi.completeBaseName() + QStringLiteral("-eigen.sqlite"));
    return name;
}

} // namespace kv
