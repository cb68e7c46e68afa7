// The field book (a database file shared with the field application), made from the input: an SQLite
// file of the program's own kind or an Access file of the field application's, whose tables, columns
// (their kinds, doubled or left out) and values (numbers of any bits, texts such as "inf" or "$10") the
// input chooses. Its boreholes are listed as the window lists them, a few taken into a project as the
// window takes them and drawn in one of their views, and into an SQLite file a borehole is sent.
#include "fuzz_support.h"

#include "core/borehole/borehole.h"
#include "core/borehole/field_book_database.h"
#include "core/project/project.h"
#include "support/jet_file_builder.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <algorithm>
#include <climits>
#include <cstring>
#include <stdexcept>

using namespace kv;

namespace field_book_fuzz {

/// The input read byte by byte; past its end every byte is 0.
class TRecipe {
public:
    TRecipe(const uint8_t* Data, size_t Size) : FData(Data), FSize(Size) {}
    uint8_t Byte() { return FPos < FSize ? FData[FPos++] : 0; }
    uint32_t Word() {
        uint32_t w = 0;
        for (int i = 0; i < 4; ++i)
            w = w << 8 | Byte();
        return w;
    }
    double Real() {
        uint64_t bits = uint64_t(Word()) << 32 | Word();
        double d = 0;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }
    QString Text(int Max) {
        const int n = Byte() % (Max + 1);
        QByteArray b;
        for (int i = 0; i < n; ++i)
            b += char(Byte());
        return QString::fromLatin1(b);
    }

private:
    const uint8_t* FData;
    size_t FSize;
    size_t FPos = 0;
};

struct TTableShape {
    const char* Name;
    std::vector<const char*> Columns;
};

/// The tables and columns of a field book, as the field application makes them.
const std::vector<TTableShape>& fieldBookShape() {
    static const std::vector<TTableShape> shape = {
        {"project", {"id", "name", "no", "client"}},
        {"borehole",
         {"id", "ProjectID", "name", "x", "y", "north", "east", "msl", "benchmark", "site", "drilldate",
          "drilltype", "technican", "username", "comment", "commentpd", "pdblows"}},
        {"layer",
         {"id", "boreholeid", "depth", "description", "remark", "material", "progress", "color", "usualname",
          "geologicalname", "limecontent", "soilgroup", "soilclass", "notes", "freetext", "df1", "df2", "mf1",
          "mf2"}},
        {"symbols",
         {"id", "boreholeid", "depth", "snddepth", "classindex", "typeindex", "comment", "num1", "num2",
          "num3"}},
        {"soilrock", {"id", "name", "secondname", "df1"}},
    };
    return shape;
}

/// Texts that stand where numbers belong.
const char* const kNumberTexts[] = {"inf",         "nan",  "-inf",  "1e300",   "-1e300", "1e-300",
                                    "$10",         "0x10", "1,5",   "2.5",     "",       " 7 ",
                                    "99999999999", "zwei", "3,5,0", "1.234,5", "-0",     "+3"};

QVariant value(TRecipe& R) {
    switch (R.Byte() % 12) {
    case 0:
        return {};
    case 1:
        return int(R.Byte()) - 128;
    case 2:
        return int(R.Byte() % 4) + 1; // keys that meet each other
    case 3:
        return int32_t(R.Word());
    case 4:
        return R.Real();
    case 5:
        return QString::fromLatin1(kNumberTexts[R.Byte() % std::size(kNumberTexts)]);
    case 6:
        return R.Text(16);
    case 7:
        return int(R.Byte() % 12); // a borehole type, a class index
    case 8:
        return R.Byte() / 10.0;
    case 9:
        return R.Byte() & 1 ? INT32_MAX : INT32_MIN;
    case 10:
        return QString::number(int32_t(R.Word()));
    default:
        return QString(R.Byte() * 8, QLatin1Char('0' + R.Byte() % 10));
    }
}

struct TColumnChoice {
    QString Name;
    int Kind; // 0 whole number, 1 real, 2 text, 3 long text or no declared kind
};

struct TTableChoice {
    QString Name;
    std::vector<TColumnChoice> Columns;
    std::vector<std::vector<QVariant>> Rows;
};

std::vector<TTableChoice> chooseTables(TRecipe& R) {
    std::vector<TTableChoice> tables;
    for (const TTableShape& shape : fieldBookShape()) {
        if (R.Byte() % 8 == 0) continue; // the table left out
        TTableChoice t{QString::fromLatin1(shape.Name), {}, {}};
        for (const char* column : shape.Columns) {
            const uint8_t flags = R.Byte();
            if ((flags & 7) == 7) continue; // the column left out
            QString name = QString::fromLatin1(column);
            if (flags & 0x40) name = name.toUpper();
            t.Columns.push_back({name, (flags >> 3) & 3});
            if ((flags & 0x80) && (flags & 0x20))
                t.Columns.push_back({name.toLower(), (flags >> 3) & 3}); // doubled
        }
        if (t.Columns.empty()) continue;
        const int rows = R.Byte() % 9;
        for (int r = 0; r < rows; ++r) {
            std::vector<QVariant> row;
            for (size_t c = 0; c < t.Columns.size(); ++c)
                row.push_back(value(R));
            t.Rows.push_back(std::move(row));
        }
        tables.push_back(std::move(t));
    }
    return tables;
}

void writeSQLite(const QString& File, const std::vector<TTableChoice>& Tables) {
    const QString connection = QStringLiteral("field-book-fuzz");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(File);
        if (db.open()) {
            static const char* const kinds[] = {"INTEGER", "REAL", "TEXT", ""};
            QSqlQuery q(db);
            for (const TTableChoice& t : Tables) {
                QStringList columns, marks;
                for (const TColumnChoice& c : t.Columns) {
                    columns << (c.Name + QLatin1Char(' ') + QLatin1String(kinds[c.Kind])).trimmed();
                    marks << QStringLiteral("?");
                }
                // a doubled column makes the statement fail: the file then lacks the table
                if (!q.exec(QStringLiteral("CREATE TABLE %1 (%2)")
                                .arg(t.Name, columns.join(QStringLiteral(", ")))))
                    continue;
                for (const auto& row : t.Rows) {
                    q.prepare(QStringLiteral("INSERT INTO %1 VALUES (%2)")
                                  .arg(t.Name, marks.join(QStringLiteral(", "))));
                    for (const QVariant& v : row)
                        q.addBindValue(v);
                    q.exec();
                }
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

QByteArray accessFile(const std::vector<TTableChoice>& Tables) {
    using C = kv::test::TJetColumn;
    static const C::TKind kinds[] = {C::Long, C::Double, C::Text, C::Memo};
    std::vector<kv::test::TJetTable> jet;
    for (const TTableChoice& t : Tables) {
        kv::test::TJetTable table{t.Name, {}, t.Rows};
        for (const TColumnChoice& c : t.Columns)
            table.Columns.push_back({c.Name, kinds[c.Kind]});
        jet.push_back(std::move(table));
    }
    return kv::test::BuildJetFile(jet);
}

} // namespace field_book_fuzz

KV_FUZZ_TARGET(field_book) {
    using namespace field_book_fuzz;
    TRecipe recipe(Data, Size);
    const bool access = recipe.Byte() & 1;
    const std::vector<TTableChoice> tables = chooseTables(recipe);
    const QString file =
        fuzz::TempFolder() + (access ? QStringLiteral("/kvmobil.mdb") : QStringLiteral("/feldbuch.db"));
    for (const char* side : {"", "-journal", "-wal", "-shm"})
        QFile::remove(file + QLatin1String(side));
    if (access) {
        QByteArray bytes;
        try {
            bytes = accessFile(tables);
        } catch (const std::invalid_argument&) {
            return; // more than the builder lays out: not a file of the field application
        }
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) return;
    } else {
        writeSQLite(file, tables);
    }

    const std::vector<TFieldBookEntry> entries = ReadFieldBookEntries(file);
    TProject p;
    constexpr size_t Few = 3;
    for (size_t i = 0, taken = 0; i < entries.size() && taken < Few; ++i) {
        if (!entries[i].HasKey) continue;
        ++taken;
        TProfil* b = p.CreateNewBoreHole();
        if (!b) return;
        QStringList messages;
        bool ok = false;
        try {
            ok = b->ReadFromBriefcase(file, entries[i].BoreholeID, &messages);
        } catch (const Exception&) {
            ok = false; // refused, as the window says so and goes on
        }
        if (!ok) {
            p.Remove(b);
            delete b;
        }
    }
    if (!access && (recipe.Byte() & 1)) {
        // a borehole sent as the window sends one: all of it or nothing
        TProject sender;
        TProfil* b = sender.CreateNewBoreHole();
        if (b) {
            b->AddLayer();
            sender.SendToBriefcase(file, *b);
        }
    }
    if (p.Count() > 0) {
        p.SetActiv(p.Profil(0));
        fuzz::DrawBoreholeInOneView(p, Size);
    }
}
