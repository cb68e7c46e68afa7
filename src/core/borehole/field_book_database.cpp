#include "core/borehole/field_book_database.h"

#include "core/borehole/access_field_book.h"
#include "core/foundation/symbols/symbol.h"
#include "core/foundation/symbols/symbol_library.h"

#include <QAtomicInteger>
#include <QFile>
#include <QSqlError>
#include <QSqlRecord>

namespace kv {

namespace {

QAtomicInteger<int> connectionCounter;

QString errorText(const QSqlError& E) {
    QString t = E.databaseText();
    if (t.isEmpty()) t = E.text();
    return t;
}

// The tables as the field application knows them; keys assigned by the database.
const char* const kTables[] = {
    "CREATE TABLE IF NOT EXISTS project (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, no TEXT, "
    "client TEXT)",
    "CREATE TABLE IF NOT EXISTS borehole (id INTEGER PRIMARY KEY AUTOINCREMENT, ProjectID INTEGER, "
    "name TEXT, x REAL, y REAL, north REAL, east REAL, msl REAL, benchmark REAL, site REAL, "
    "drilldate TEXT, drilltype INTEGER, technican TEXT, username TEXT, comment TEXT, commentpd TEXT, "
    "pdblows TEXT)",
    "CREATE TABLE IF NOT EXISTS layer (id INTEGER PRIMARY KEY AUTOINCREMENT, boreholeid INTEGER, "
    "depth REAL, description TEXT, remark TEXT, material TEXT, progress TEXT, color TEXT, "
    "usualname TEXT, geologicalname TEXT, limecontent TEXT, soilgroup TEXT, soilclass TEXT, "
    "notes TEXT, freetext TEXT, df1 INTEGER, df2 INTEGER, mf1 INTEGER, mf2 INTEGER)",
    "CREATE TABLE IF NOT EXISTS symbols (id INTEGER PRIMARY KEY AUTOINCREMENT, boreholeid INTEGER, "
    "depth REAL, snddepth REAL, classindex INTEGER, typeindex INTEGER, comment TEXT, num1 INTEGER, "
    "num2 INTEGER, num3 INTEGER)",
    "CREATE TABLE IF NOT EXISTS soilrock (id INTEGER, name TEXT, secondname TEXT, df1 INTEGER)",
};

TFieldBookRow rowOf(const QSqlQuery& Q) {
    TFieldBookRow row;
    const QSqlRecord r = Q.record();
    for (int i = 0; i < r.count(); ++i)
        if (!Q.isNull(i)) row.insert(r.fieldName(i).toLower(), Q.value(i));
    return row;
}

/// The program's own field book, read through SQL.
class TSQLiteFieldBookReader : public IFieldBookReader {
public:
    explicit TSQLiteFieldBookReader(const QString& DatabaseName) : FConn(DatabaseName) {}

    std::vector<TFieldBookEntry> Entries() override {
        QSqlQuery q = FConn.Exec(QStringLiteral(
            "SELECT borehole.id, borehole.name, borehole.drilltype, borehole.drilldate, borehole.technican, "
            "borehole.username, project.name FROM project INNER JOIN borehole ON project.ID = borehole.ProjectID "
            "ORDER BY borehole.id"));
        std::vector<TFieldBookEntry> result;
        while (q.next()) {
            TFieldBookEntry e;
            e.BoreholeID = FieldBookInt(q.value(0));
            e.Name = FieldBookText(q.value(1));
            e.DrillType = FieldBookInt(q.value(2));
            e.DrillDate = FieldBookText(q.value(3));
            e.Technican = FieldBookText(q.value(4));
            e.UserName = FieldBookText(q.value(5));
            e.Project = FieldBookText(q.value(6));
            result.push_back(e);
        }
        return result;
    }

    bool Borehole(int32_t ID, TFieldBookRow& Row) override {
        QSqlQuery q = FConn.Exec(QStringLiteral("SELECT name, drilltype, drilldate, technican, x, y, north, east, msl, "
                                                "benchmark, site, comment, commentpd, pdblows FROM borehole WHERE ID=?"),
                                 {ID});
        if (!q.next()) return false;
        Row = rowOf(q);
        return true;
    }

    std::vector<TFieldBookRow> Layers(int32_t BoreholeID) override {
        return rows(QStringLiteral("SELECT * FROM layer WHERE boreholeid=? ORDER BY id"), BoreholeID);
    }

    std::vector<TFieldBookRow> Symbols(int32_t BoreholeID) override {
        return rows(QStringLiteral("SELECT * FROM symbols WHERE boreholeid=? ORDER BY id"), BoreholeID);
    }

private:
    std::vector<TFieldBookRow> rows(const QString& Sql, int32_t BoreholeID) {
        QSqlQuery q = FConn.Exec(Sql, {BoreholeID});
        std::vector<TFieldBookRow> result;
        while (q.next()) result.push_back(rowOf(q));
        return result;
    }

    TFieldBookConnection FConn;
};

} // namespace

TFieldBookFormat FieldBookFormat(const QString& DatabaseName) {
    QFile f(DatabaseName);
    if (!f.open(QIODevice::ReadOnly)) return TFieldBookFormat::SQLite;
    return IsJetFile(f.read(JetSignatureSize)) ? TFieldBookFormat::Access : TFieldBookFormat::SQLite;
}

std::unique_ptr<IFieldBookReader> OpenFieldBookReader(const QString& DatabaseName) {
    if (!DatabaseName.isEmpty() && FieldBookFormat(DatabaseName) == TFieldBookFormat::Access)
        return OpenAccessFieldBook(DatabaseName);
    return std::make_unique<TSQLiteFieldBookReader>(DatabaseName);
}

QVariant FieldBookValue(const TFieldBookRow& Row, const char* Column) {
    return Row.value(QString::fromLatin1(Column));
}

TFieldBookConnection::TFieldBookConnection(const QString& DatabaseName) {
    if (DatabaseName.isEmpty()) throw EFieldBookError(QStringLiteral("Es ist kein Feldbuch eingestellt."));
    if (FieldBookFormat(DatabaseName) == TFieldBookFormat::Access) throw EFieldBookReadOnly(AccessReadOnlyText(DatabaseName));
    FName = QStringLiteral("kv-fieldbook-%1").arg(connectionCounter.fetchAndAddRelaxed(1));
    FDb = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), FName);
    FDb.setDatabaseName(DatabaseName);
    if (!FDb.open()) {
        const QString why = errorText(FDb.lastError());
        FDb = QSqlDatabase();
        QSqlDatabase::removeDatabase(FName);
        throw EFieldBookError(QStringLiteral("Das Feldbuch \"%1\" kann nicht geöffnet werden: %2")
                                  .arg(DatabaseName, why));
    }
    try {
        createTables();
    } catch (...) {
        FDb.close();
        FDb = QSqlDatabase();
        QSqlDatabase::removeDatabase(FName);
        throw;
    }
}

TFieldBookConnection::~TFieldBookConnection() {
    Rollback();
    FDb.close();
    FDb = QSqlDatabase();
    QSqlDatabase::removeDatabase(FName);
}

void TFieldBookConnection::createTables() {
    for (const char* sql : kTables) Exec(QString::fromLatin1(sql));
}

QSqlQuery TFieldBookConnection::Exec(const QString& Sql, const QVariantList& Values) {
    QSqlQuery q(FDb);
    q.setForwardOnly(true);
    if (!q.prepare(Sql)) throw EFieldBookError(QStringLiteral("Feldbuch: ") + errorText(q.lastError()));
    for (const QVariant& v : Values) q.addBindValue(v);
    if (!q.exec()) throw EFieldBookError(QStringLiteral("Feldbuch: ") + errorText(q.lastError()));
    return q;
}

int32_t TFieldBookConnection::Insert(const QString& Sql, const QVariantList& Values) {
    QSqlQuery q = Exec(Sql, Values);
    const QVariant id = q.lastInsertId();
    if (!id.isValid()) throw EFieldBookError(QStringLiteral("Feldbuch: die neue Zeile hat keinen Schlüssel."));
    return id.toInt();
}

void TFieldBookConnection::Begin() {
    if (!FDb.transaction()) throw EFieldBookError(QStringLiteral("Feldbuch: ") + errorText(FDb.lastError()));
    FInTransaction = true;
}

void TFieldBookConnection::Commit() {
    if (!FDb.commit()) throw EFieldBookError(QStringLiteral("Feldbuch: ") + errorText(FDb.lastError()));
    FInTransaction = false;
}

void TFieldBookConnection::Rollback() noexcept {
    if (!FInTransaction) return;
    FInTransaction = false;
    FDb.rollback();
}

int32_t FieldBookInt(const QVariant& V) {
    if (V.isNull()) return 0;
    bool ok = false;
    const int32_t i = V.toInt(&ok);
    if (ok) return i;
    const double d = V.toDouble(&ok);
    return ok ? static_cast<int32_t>(d) : 0;
}

double FieldBookReal(const QVariant& V) {
    if (V.isNull()) return 0;
    bool ok = false;
    const double d = V.toDouble(&ok);
    return ok ? d : 0;
}

QString FieldBookText(const QVariant& V) {
    return V.isNull() ? QString() : V.toString();
}

std::vector<TFieldBookEntry> ReadFieldBookEntries(const QString& DatabaseName) {
    return OpenFieldBookReader(DatabaseName)->Entries();
}

void DeleteFieldBookBorehole(TFieldBookConnection& Conn, int32_t BoreholeID) {
    FieldBookTransaction(Conn, [&] {
        Conn.Exec(QStringLiteral("DELETE FROM layer WHERE boreholeid=?"), {BoreholeID});
        Conn.Exec(QStringLiteral("DELETE FROM symbols WHERE boreholeid=?"), {BoreholeID});
        Conn.Exec(QStringLiteral("DELETE FROM borehole WHERE ID=?"), {BoreholeID});
    });
}

void DeleteEmptyFieldBookProjects(TFieldBookConnection& Conn) {
    Conn.Exec(QStringLiteral(
        "DELETE FROM project WHERE NOT EXISTS (SELECT * FROM borehole WHERE borehole.projectid=project.id)"));
}

int32_t RefreshFieldBookSymbols(const QString& DatabaseName, const TSymbolList& Library) {
    TFieldBookConnection conn(DatabaseName);
    int32_t written = 0;
    FieldBookTransaction(conn, [&] {
        conn.Exec(QStringLiteral("DELETE FROM soilrock"));
        for (int32_t i = 0; i < Library.Count(); ++i) {
            const TSymbol* s = Library.Symbol(i);
            if (!s || s->NameHBA.isEmpty() || s->Kind == skSpecialSymbol || s->Kind == skUser2) continue;
            conn.Exec(QStringLiteral("INSERT INTO soilrock (id, name, secondname, df1) VALUES (?, ?, ?, ?)"),
                      {s->ID, s->NameHBA, s->NameNBA, s->DrawMethod == dmDominant ? 1 : 0});
            ++written;
        }
    });
    return written;
}

} // namespace kv
