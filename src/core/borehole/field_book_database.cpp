/*
 * Opens the field book as an SQLite connection or an Access reader, and turns its rows into list
 * entries and checked values. A request for a reader passes CheckFieldBookFile, then the test for
 * a new file, then the look at the first bytes in FieldBookFormat; only an SQLite book with
 * content gets a TFieldBookConnection. The connection owns one named Qt database and a transaction
 * flag, and its Exec turns database errors into EFieldBookError. Rows travel as hashes keyed by
 * lower-case column name, which the FieldBook value functions convert. Changes that need several
 * statements run in FieldBookTransaction, so a failure undoes them together.
 */
#include "core/borehole/field_book_database.h"

#include "core/borehole/access_field_book.h"
#include "core/foundation/symbols/symbol.h"
#include "core/foundation/symbols/symbol_library.h"
#include "platform/rtl/number_input.h"
#include "platform/rtl/read_file.h"
#include "platform/rtl/regular_file.h"

#include <QAtomicInteger>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlRecord>
#include <QUrl>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kv {

namespace {

// Keeps connection names apart: Qt holds connections by name, and adding one under a name in use
// replaces the old one. The first two are "kv-fieldbook-0" and "kv-fieldbook-1"; the atomic step
// keeps two threads from drawing the same number.
QAtomicInteger<int> connectionCounter;

QString errorText(const QSqlError& E) {
    QString t = E.databaseText();
    if (t.isEmpty()) t = E.text();
    return t;
}

// The tables as the field application knows them; keys assigned by the database.
const char* const kTableNames[] = {"project", "borehole", "layer", "symbols", "soilrock"};
// These must create every table that checkTables asks for, or a book made here would be refused at
// its next opening. The table soilrock is the exception to assigned keys: its id is a plain column
// that RefreshFieldBookSymbols fills with the symbol's own ID.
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

// Reads the row the query stands on, so next() must have returned true before. Nulls are left out,
// and FieldBookValue then gives an invalid value that reads as 0 or as empty text. The lower-case
// keys matter because the lookup is exact: a column "ProjectID" is found only as "projectid".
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
    explicit TSQLiteFieldBookReader(const QString& DatabaseName)
        : FConn(DatabaseName, TFieldBookAccess::Read) {}

    std::vector<TFieldBookEntry> Entries() override {
        // The inner join drops a borehole whose ProjectID matches no project row, so such a
        // borehole is not listed.
        QSqlQuery q = FConn.Exec(QStringLiteral(
            "SELECT borehole.id, borehole.name, borehole.drilltype, borehole.drilldate, borehole.technican, "
            "borehole.username, project.name FROM project INNER JOIN borehole ON project.ID = "
            "borehole.ProjectID "
            "ORDER BY borehole.id"));
        std::vector<TFieldBookEntry> result;
        while (q.next()) {
            TFieldBookRow row;
            // Same order as the first six columns of the SELECT. The row is built by hand instead
            // of with rowOf because borehole.name and project.name would both claim the key
            // "name"; the project's name is column 6 and is passed separately.
            const char* const columns[] = {"id", "name", "drilltype", "drilldate", "technican", "username"};
            for (int i = 0; i < 6; ++i)
                if (!q.isNull(i)) row.insert(QString::fromLatin1(columns[i]), q.value(i));
            result.push_back(FieldBookEntryOf(row, FieldBookText(q.value(6))));
        }
        return result;
    }

    bool Borehole(int32_t ID, TFieldBookRow& Row) override {
        QSqlQuery q = FConn.Exec(QStringLiteral("SELECT name, drilltype, drilldate, technican, x, y, north, east, msl, "
                                                "benchmark, site, comment, commentpd, pdblows FROM borehole WHERE ID=?"),
                                 {ID});
        // Row is assigned only when a borehole was found; otherwise the caller's value stays as it
        // was.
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
    // Shared by Layers and Symbols; Sql must hold exactly one placeholder, for the borehole key. A
    // borehole without rows gives an empty vector, not an error.
    std::vector<TFieldBookRow> rows(const QString& Sql, int32_t BoreholeID) {
        QSqlQuery q = FConn.Exec(Sql, {BoreholeID});
        std::vector<TFieldBookRow> result;
        while (q.next()) result.push_back(rowOf(q));
        return result;
    }

    // Lives as long as the reader, so its reads share one connection. The queries are locals of
    // the methods and are gone before the connection is removed.
    TFieldBookConnection FConn;
};

/// A field book not made yet (a new name or an empty file): no boreholes.
class TNewFieldBookReader : public IFieldBookReader {
public:
    std::vector<TFieldBookEntry> Entries() override { return {}; }
    bool Borehole(int32_t, TFieldBookRow&) override { return false; }
    std::vector<TFieldBookRow> Layers(int32_t) override { return {}; }
    std::vector<TFieldBookRow> Symbols(int32_t) override { return {}; }
};

QString cannotOpenText(const QString& DatabaseName, const QString& Why) {
    return QStringLiteral("Das Feldbuch \"%1\" kann nicht geöffnet werden: %2.").arg(DatabaseName, Why);
}

} // namespace

void CheckFieldBookFile(const QString& DatabaseName) {
    if (DatabaseName.isEmpty()) throw EFieldBookError(QStringLiteral("Es ist kein Feldbuch eingestellt."));
    QString why;
    if (!IsRegularFileOrNew(DatabaseName, &why))
        throw EFieldBookError(
            QStringLiteral("Das Feldbuch \"%1\" kann nicht geöffnet werden. %2").arg(DatabaseName, why));
}

void OpenFieldBookFile(QFile& F, const QString& DatabaseName) {
    CheckFieldBookFile(DatabaseName);
    // through the reading door: should a pipe have taken the file's place since it was looked at, the
    // open returns at once and the pipe is refused by what it is
    QString why;
    TReadableFile door(DatabaseName, ReadBound::FieldBook, &why);
    if (!door.IsOpen()) throw EFieldBookError(cannotOpenText(DatabaseName, why));
    if (!door.HandTo(F)) throw EFieldBookError(cannotOpenText(DatabaseName, FileErrorText(F, 0)));
}

// A folder or a device exists without being a file, so it does not count as new whatever size it
// reports.
bool IsNewFieldBook(const QString& DatabaseName) {
    const QFileInfo fi(DatabaseName);
    return !fi.exists() || (fi.isFile() && fi.size() == 0);
}

TFieldBookFormat FieldBookFormat(const QString& DatabaseName) {
    // The path is judged here before anything is opened. A new file has no signature to read and
    // counts as SQLite, the only format this program creates.
    if (DatabaseName.isEmpty() || !IsRegularFileOrNew(DatabaseName) || IsNewFieldBook(DatabaseName))
        return TFieldBookFormat::SQLite;
    QFile f;
    try {
        OpenFieldBookFile(f, DatabaseName);
    } catch (const EFieldBookError&) {
        // A file that cannot be opened is not reported from here; it counts as SQLite, and the
        // caller meets the error when it opens the file itself.
        return TFieldBookFormat::SQLite;
    }
    return IsJetFile(f.read(JetSignatureSize)) ? TFieldBookFormat::Access : TFieldBookFormat::SQLite;
}

std::unique_ptr<IFieldBookReader> OpenFieldBookReader(const QString& DatabaseName) {
    CheckFieldBookFile(DatabaseName);
    // Must come before the connection is tried: FieldBookFormat calls an empty file SQLite, and a
    // connection opened for reading would refuse it in checkTables for its lacking tables.
    if (IsNewFieldBook(DatabaseName)) return std::make_unique<TNewFieldBookReader>();
    if (FieldBookFormat(DatabaseName) == TFieldBookFormat::Access) return OpenAccessFieldBook(DatabaseName);
    return std::make_unique<TSQLiteFieldBookReader>(DatabaseName);
}

QVariant FieldBookValue(const TFieldBookRow& Row, const char* Column) {
    return Row.value(QString::fromLatin1(Column));
}

TFieldBookConnection::TFieldBookConnection(const QString& DatabaseName, TFieldBookAccess Access)
    : FFile(DatabaseName) {
    CheckFieldBookFile(DatabaseName);
    // Raised before addDatabase, so at this point there is no named connection to remove.
    if (FieldBookFormat(DatabaseName) == TFieldBookFormat::Access)
        throw EFieldBookReadOnly(AccessReadOnlyText(DatabaseName));
    FName = QStringLiteral("kv-fieldbook-%1").arg(connectionCounter.fetchAndAddRelaxed(1));
    FDb = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), FName);
    FDb.setDatabaseName(DatabaseName);
    try {
        if (Access == TFieldBookAccess::Write && IsNewFieldBook(DatabaseName)) {
            // a field book being made: the only case in which tables are created
            open(false);
            createTables();
        } else {
            // looked at without a chance to write first: a file that is no field book stays as it is
            open(true);
            checkTables();
            if (Access == TFieldBookAccess::Write) {
                // The tables have been found, so the same named connection is closed and opened
                // again for writing. The close is needed because connect options take effect only
                // when a connection is opened.
                FDb.close();
                open(false);
            }
        }
    } catch (...) {
        // The destructor does not run when a constructor raises, so the named connection has to be
        // removed here.
        close();
        throw;
    }
}

TFieldBookConnection::~TFieldBookConnection() {
    // Undoes whatever was begun and not committed, while the connection is still open to do it.
    Rollback();
    close();
}

void TFieldBookConnection::open(bool ReadOnly) {
    // Looking without writing: a file in write-ahead mode would get its "-wal" and "-shm" files made
    // beside it by a reader, and a reader cannot remove them again. While no "-wal" file is there, the
    // file itself holds every row, and it is read as unchangeable, which makes nothing beside it.
    // The database puts its side files beside the file's real place (a link followed), so they are
    // looked for there.
    const bool immutable = ReadOnly && !QFileInfo::exists(SideFileName(FFile, QStringLiteral("-wal")));
    // Any other connection opens the database's side files itself, around the reading door: a named
    // pipe or a device in the place of one would hold the window for good in that open. They must be
    // regular files or none.
    if (QString name, why; !immutable && !SideFilesUsable(FFile, {"-journal", "-wal", "-shm"}, &name, &why))
        throw EFieldBookError(QStringLiteral("Das Feldbuch \"%1\" wird nicht geöffnet: neben ihm liegt "
                                             "\"%2\". %3 Es wurde nichts geschrieben.")
                                  .arg(FFile, name, why));
    if (immutable) {
        // The full encoding keeps characters such as "?", "#" or "%" in a file name from being
        // read as part of the URI's syntax. SQLite takes the name as a URI, and so sees the
        // immutable parameter, only with the QSQLITE_OPEN_URI option set below.
        QUrl uri = QUrl::fromLocalFile(QFileInfo(FFile).absoluteFilePath());
        uri.setQuery(QStringLiteral("immutable=1"));
        FDb.setDatabaseName(uri.toString(QUrl::FullyEncoded));
        FDb.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
    } else {
        FDb.setDatabaseName(FFile);
        // The empty string is needed as well: when the constructor reopens for writing, it clears
        // the read-only and URI options left from the first opening.
        FDb.setConnectOptions(ReadOnly ? QStringLiteral("QSQLITE_OPEN_READONLY") : QString());
    }
    if (!FDb.open()) throw EFieldBookError(cannotOpenText(FFile, errorText(FDb.lastError())));
}

void TFieldBookConnection::close() noexcept {
    FDb.close();
    // Qt wants no QSqlDatabase object to hold the connection when its name is removed, so the
    // member is emptied first. Queries returned by Exec must be gone by then too.
    FDb = QSqlDatabase();
    QSqlDatabase::removeDatabase(FName);
}

void TFieldBookConnection::checkTables() {
    QSqlQuery q(FDb);
    q.setForwardOnly(true);
    // SQLite reads the file's content only with the first statement, so a file that is no database
    // may open without complaint and fail here. The statement is run directly instead of through
    // Exec to give a message that names the file.
    if (!q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table'")))
        throw EFieldBookError(
            QStringLiteral("Die Datei \"%1\" ist kein Feldbuch (%2); sie bleibt, wie sie ist.")
                .arg(FFile, errorText(q.lastError())));
    QStringList names;
    while (q.next())
        names << q.value(0).toString().toLower();
    // Compared in lower case, so a table "Borehole" is accepted. Further tables do no harm, and
    // columns are not checked: a lacking one shows when a statement that uses it is prepared.
    for (const char* table : kTableNames)
        if (!names.contains(QString::fromLatin1(table)))
            throw EFieldBookError(
                QStringLiteral("Die Datei \"%1\" ist kein Feldbuch: ihr fehlt die Tabelle \"%2\". "
                               "Koral Vist schreibt nichts hinein.")
                    .arg(FFile, QString::fromLatin1(table)));
}

void TFieldBookConnection::createTables() {
    // One transaction for the whole set: a failure part way leaves no book with only some of its
    // tables, which checkTables would refuse from then on.
    FieldBookTransaction(*this, [this] {
        for (const char* sql : kTables)
            Exec(QString::fromLatin1(sql));
    });
}

QSqlQuery TFieldBookConnection::Exec(const QString& Sql, const QVariantList& Values) {
    QSqlQuery q(FDb);
    // Has to be set before the statement runs. Callers can only step forward with next(), and in
    // return the rows are not cached.
    q.setForwardOnly(true);
    if (!q.prepare(Sql)) throw EFieldBookError(QStringLiteral("Feldbuch: ") + errorText(q.lastError()));
    for (const QVariant& v : Values) q.addBindValue(v);
    if (!q.exec()) throw EFieldBookError(QStringLiteral("Feldbuch: ") + errorText(q.lastError()));
    return q;
}

int32_t TFieldBookConnection::Insert(const QString& Sql, const QVariantList& Values) {
    QSqlQuery q = Exec(Sql, Values);
    const QVariant id = q.lastInsertId();
    int32_t key = 0;
    // Validity is asked first because FieldBookKey reads a null as 0 and would pass a lacking key
    // off as key 0. A key beyond 32 bits is refused as well.
    if (!id.isValid() || !FieldBookKey(id, key))
        throw EFieldBookError(QStringLiteral("Feldbuch: die neue Zeile hat keinen Schlüssel."));
    return key;
}

void TFieldBookConnection::Begin() {
    // SQLite does not nest transactions, so beginning a second one raises. The flag is set only
    // after success, so Rollback never acts on a transaction that was not begun here.
    if (!FDb.transaction()) throw EFieldBookError(QStringLiteral("Feldbuch: ") + errorText(FDb.lastError()));
    FInTransaction = true;
}

void TFieldBookConnection::Commit() {
    // When the commit fails the flag stays set, so the Rollback that FieldBookTransaction calls
    // next still undoes the open transaction.
    if (!FDb.commit()) throw EFieldBookError(QStringLiteral("Feldbuch: ") + errorText(FDb.lastError()));
    FInTransaction = false;
}

void TFieldBookConnection::Rollback() noexcept {
    if (!FInTransaction) return;
    // Cleared before the attempt and whatever its result, so the destructor does not try a second
    // time.
    FInTransaction = false;
    FDb.rollback();
}

namespace {

/// A column value as a number through the number door; false when it is none. Null and empty text read
/// as 0.
bool columnNumber(const QVariant& V, double& Value) {
    if (V.isNull()) {
        Value = 0;
        return true;
    }
    // SQLite does not hold a column to its declared type, so a REAL column may deliver text.
    // Numeric types are taken directly; anything else goes on as text, where blanks alone count as
    // 0 and a word such as "zwei" gives false.
    switch (V.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool: Value = V.toDouble(); return true; // the door's bounds judge it
    default: break;
    }
    const QString text = V.toString();
    if (text.trimmed().isEmpty()) {
        Value = 0;
        return true;
    }
    return ParseNumberText(text, Value);
}

[[noreturn]] void badColumn(const QVariant& V, const char* Column, const QString& Why) {
    QString shown = V.toString();
    // Keeps the message readable when a column holds long text: of 100 characters the first 40 are
    // shown, followed by an ellipsis.
    if (shown.size() > 40) shown = shown.left(40) + QStringLiteral("…");
    throw EFieldBookError(QStringLiteral("Die Spalte \"%1\" des Feldbuchs enthält \"%2\": %3")
                              .arg(QString::fromLatin1(Column), shown, Why));
}

} // namespace

int32_t FieldBookInt(const QVariant& V, const char* Column, int32_t Min, int32_t Max) {
    double d = 0;
    QString why;
    const QString field = QString::fromLatin1(Column);
    // badColumn does not return, so d holds a number from here on. The two failures differ in
    // their message: here the value is no number at all, below it is a number that TryWholeNumber
    // turns down.
    if (!columnNumber(V, d)) badColumn(V, Column, NotAWholeNumberMessage(field, V.toString()));
    int32_t v = 0;
    if (!TryWholeNumber(d, field, Min, Max, v, &why)) badColumn(V, Column, why);
    return v;
}

double FieldBookReal(const QVariant& V, const char* Column, const TNumberRange& Range) {
    double d = 0;
    QString why;
    if (!columnNumber(V, d))
        badColumn(V, Column, NotANumberMessage(QString::fromLatin1(Column), V.toString()));
    // Works on a copy so that the message names the table's column while the caller's range keeps
    // its own field name.
    TNumberRange column = Range;
    column.Field = Column;
    if (!CheckNumber(d, column, &why)) badColumn(V, Column, why);
    return d;
}

bool FieldBookKey(const QVariant& V, int32_t& Key) {
    double d = 0;
    // Gives false instead of raising, so one odd key does not stop the reading of a list. The text
    // "12" gives 12; 12.5 fails the comparison with its truncated value, and 3000000000 lies
    // beyond INT32_MAX.
    return columnNumber(V, d) && d == std::trunc(d) && TryWholeNumber(d, QString(), INT32_MIN, INT32_MAX, Key);
}

TFieldBookEntry FieldBookEntryOf(const TFieldBookRow& Row, const QString& Project) {
    TFieldBookEntry e;
    e.Project = Project;
    // in the order of the list's columns: a value that cannot be read ends the row there, without a key
    try {
        // Only the drilltype can raise here. If it holds "zwei", the entry keeps Project and Name,
        // the date and both user texts stay empty, DrillType becomes -1 and the key is never read.
        // An unreadable id alone leaves the other values in place and only clears HasKey.
        e.Name = FieldBookText(FieldBookValue(Row, "name"));
        e.DrillType = FieldBookInt(FieldBookValue(Row, "drilltype"), "drilltype", INT32_MIN, INT32_MAX);
        e.DrillDate = FieldBookText(FieldBookValue(Row, "drilldate"));
        e.Technican = FieldBookText(FieldBookValue(Row, "technican"));
        e.UserName = FieldBookText(FieldBookValue(Row, "username"));
        e.HasKey = FieldBookKey(FieldBookValue(Row, "id"), e.BoreholeID);
    } catch (const EFieldBookError&) {
        e.DrillType = -1;
        e.HasKey = false;
    }
    return e;
}

QString FieldBookText(const QVariant& V) {
    return V.isNull() ? QString() : V.toString();
}

std::vector<TFieldBookEntry> ReadFieldBookEntries(const QString& DatabaseName) {
    return OpenFieldBookReader(DatabaseName)->Entries();
}

void DeleteFieldBookBorehole(TFieldBookConnection& Conn, int32_t BoreholeID) {
    // Begins its own transaction, so the caller must not have one open on Conn. The rows that
    // refer to the borehole go before the borehole itself; a key without any rows deletes nothing
    // and raises nothing.
    FieldBookTransaction(Conn, [&] {
        Conn.Exec(QStringLiteral("DELETE FROM layer WHERE boreholeid=?"), {BoreholeID});
        Conn.Exec(QStringLiteral("DELETE FROM symbols WHERE boreholeid=?"), {BoreholeID});
        Conn.Exec(QStringLiteral("DELETE FROM borehole WHERE ID=?"), {BoreholeID});
    });
}

void DeleteEmptyFieldBookProjects(TFieldBookConnection& Conn) {
    // A single statement, which SQLite carries out whole or not at all, so it needs no transaction
    // of its own. It covers every project without boreholes, not only the one a borehole was just
    // deleted from.
    Conn.Exec(QStringLiteral(
        "DELETE FROM project WHERE NOT EXISTS (SELECT * FROM borehole WHERE borehole.projectid=project.id)"));
}

int32_t RefreshFieldBookSymbols(const QString& DatabaseName, const TSymbolList& Library) {
    // Opened with the default access, Write: a new or empty file becomes a field book with all its
    // tables here, and an Access file raises EFieldBookReadOnly.
    TFieldBookConnection conn(DatabaseName);
    int32_t written = 0;
    FieldBookTransaction(conn, [&] {
        // Emptying and refilling share one transaction, so when an insert fails the former symbol
        // rows are still there.
        conn.Exec(QStringLiteral("DELETE FROM soilrock"));
        for (int32_t i = 0; i < Library.Count(); ++i) {
            const TSymbol* s = Library.Symbol(i);
            // Leaves out gaps in the library, symbols without an HBA name and the two kinds named
            // here. They are not counted either, so the result can be smaller than
            // Library.Count().
            if (!s || s->NameHBA.isEmpty() || s->Kind == skSpecialSymbol || s->Kind == skUser2) continue;
            conn.Exec(QStringLiteral("INSERT INTO soilrock (id, name, secondname, df1) VALUES (?, ?, ?, ?)"),
                      {s->ID, s->NameHBA, s->NameNBA, s->DrawMethod == dmDominant ? 1 : 0});
            ++written;
        }
    });
    return written;
}

} // namespace kv
