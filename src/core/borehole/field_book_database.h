#pragma once
// The field book: a database file shared with the mobile field application. It holds the tables
// "project", "borehole", "layer", "symbols" and "soilrock". The program's own field book is an SQLite
// file (every statement takes its values as bound parameters); the tables are made only in a new or
// empty file that is written to, and any other file without them is refused unchanged. The field
// application's Access files are read, never written. Only regular files are opened as field books.

#include "platform/rtl/exceptions.h"
#include "platform/rtl/number_input.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

class QFile;

namespace kv {

class TSymbolList;

/// A failed statement or connection of the field book; the message names the database's own reason.
class EFieldBookError : public Exception {
public:
    using Exception::Exception;
};

/// A write into a field book that is an Access file: the program only reads those.
class EFieldBookReadOnly : public EFieldBookError {
public:
    using EFieldBookError::EFieldBookError;
};

/// What kind of field book a file is, told by its content: an Access (Jet) file or the program's own
/// SQLite file (also a missing or empty file, and anything that is no regular file, which is not
/// opened to look).
enum class TFieldBookFormat { SQLite, Access };
TFieldBookFormat FieldBookFormat(const QString& DatabaseName);

/// Raises EFieldBookError naming the file when DatabaseName is empty or names something other than a
/// regular file or a new name (a folder, a pipe, a device); looks without opening.
void CheckFieldBookFile(const QString& DatabaseName);
/// Opens F (named DatabaseName) for reading when it is a regular file, without waiting on a pipe that
/// took its place meanwhile; raises EFieldBookError naming the file otherwise.
void OpenFieldBookFile(QFile& F, const QString& DatabaseName);

/// True when the file does not exist or holds no byte: a field book not yet made.
bool IsNewFieldBook(const QString& DatabaseName);

/// How a connection uses the field book.
enum class TFieldBookAccess {
    Read,  ///< reading only: the file must be a field book; nothing is written, not even its tables
    Write, ///< reading and writing: a new or empty file gets the tables, any other must have them
};

/// One connection to the program's own (SQLite) field book, closed and removed when it goes out of scope.
class TFieldBookConnection {
public:
    /// Opens the file and checks that it holds the field book's tables, making them only in a new or
    /// empty file opened for writing; raises EFieldBookError (the file left as it was), and
    /// EFieldBookReadOnly for an Access file.
    explicit TFieldBookConnection(const QString& DatabaseName,
                                  TFieldBookAccess Access = TFieldBookAccess::Write);
    ~TFieldBookConnection();
    TFieldBookConnection(const TFieldBookConnection&) = delete;
    TFieldBookConnection& operator=(const TFieldBookConnection&) = delete;

    QSqlDatabase& Database() { return FDb; }
    /// A statement prepared with its values bound in order and run; raises EFieldBookError.
    QSqlQuery Exec(const QString& Sql, const QVariantList& Values = {});
    /// The same for an insert; the key the database assigned to the new row.
    int32_t Insert(const QString& Sql, const QVariantList& Values);
    void Begin();
    void Commit();
    /// Rolls back an open transaction; never raises.
    void Rollback() noexcept;

private:
    void open(bool ReadOnly);
    void close() noexcept;
    void checkTables();
    void createTables();
    QString FName;
    QString FFile;
    QSqlDatabase FDb;
    bool FInTransaction = false;
};

/// Runs Body inside one transaction of Conn: committed when it returns, rolled back when it raises
/// (the exception goes on).
template <typename F>
void FieldBookTransaction(TFieldBookConnection& Conn, F&& Body) {
    Conn.Begin();
    try {
        Body();
        Conn.Commit();
    } catch (...) {
        Conn.Rollback();
        throw;
    }
}

/// A column value as a whole number within [Min, Max], through the number door: null and empty text read
/// as 0; anything else that is no finite whole number within the bounds ("inf", "nan", "1e300", "zwei")
/// raises EFieldBookError naming the column and the value. Column is the column's name as the table has it.
int32_t FieldBookInt(const QVariant& V, const char* Column, int32_t Min, int32_t Max);
/// The same for a decimal number within the declared range of the field it is read for (under the
/// column's name).
double FieldBookReal(const QVariant& V, const char* Column, const TNumberRange& Range);
/// A key column (id, boreholeid, projectid): false when the value is no whole number of 32 bits, so that
/// the row matches nothing; null reads as 0.
bool FieldBookKey(const QVariant& V, int32_t& Key);
/// A column value as text: null reads as empty text.
QString FieldBookText(const QVariant& V);

/// One borehole row of the field book as its window lists it.
struct TFieldBookEntry {
    /// False for a row whose values could not all be read: it is listed as far as it was read, and
    /// without a key nothing can take it over or delete it.
    bool HasKey = true;
    int32_t BoreholeID = 0;
    QString Project;
    QString Name;
    int32_t DrillType = 0;
    QString DrillDate;
    QString Technican;
    QString UserName;
};

/// One row of a field-book table: its values by column name in lower case; a null may be left out.
using TFieldBookRow = QHash<QString, QVariant>;
/// The value of a column of the row (invalid when absent).
QVariant FieldBookValue(const TFieldBookRow& Row, const char* Column);

/// The list entry of a borehole row (columns id, name, drilltype, drilldate, technican, username) of the
/// project named Project; a value that cannot be read leaves the entry as far as it was read, without key.
TFieldBookEntry FieldBookEntryOf(const TFieldBookRow& Row, const QString& Project);

/// The reading side of a field book, whichever kind of file holds it. Errors raise EFieldBookError.
class IFieldBookReader {
public:
    virtual ~IFieldBookReader() = default;
    /// Every borehole that has a project row, with its project, in the order of the borehole keys.
    virtual std::vector<TFieldBookEntry> Entries() = 0;
    /// The borehole row of the key (the columns the take-over reads); false when there is none.
    virtual bool Borehole(int32_t ID, TFieldBookRow& Row) = 0;
    /// The layer rows and the symbol rows of one borehole, in the order of their keys.
    virtual std::vector<TFieldBookRow> Layers(int32_t BoreholeID) = 0;
    virtual std::vector<TFieldBookRow> Symbols(int32_t BoreholeID) = 0;
};

/// A reader of the field book, chosen by the file's content; it reads without writing, and a new or
/// empty file reads as a field book without boreholes. One reader serves any number of reads: an
/// Access file is read from disk once, when the reader is made.
std::unique_ptr<IFieldBookReader> OpenFieldBookReader(const QString& DatabaseName);

/// Every borehole with its project, in the order of their keys.
std::vector<TFieldBookEntry> ReadFieldBookEntries(const QString& DatabaseName);

/// Deletes one borehole with its layers and symbols in one transaction (raises on error, nothing
/// deleted), then every project left without boreholes.
void DeleteFieldBookBorehole(TFieldBookConnection& Conn, int32_t BoreholeID);
void DeleteEmptyFieldBookProjects(TFieldBookConnection& Conn);

/// Rewrites the table "soilrock" with the layer symbols of the library; returns the rows written.
int32_t RefreshFieldBookSymbols(const QString& DatabaseName, const TSymbolList& Library);

} // namespace kv
