#pragma once
// The field book: a database file shared with the mobile field application. It holds the tables
// "project", "borehole", "layer", "symbols" and "soilrock"; a file without them gets them on the first
// connection. Every statement takes its values as bound parameters.

#include "platform/rtl/exceptions.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <vector>

namespace kv {

class TSymbolList;

/// A failed statement or connection of the field book; the message names the database's own reason.
class EFieldBookError : public Exception {
public:
    using Exception::Exception;
};

/// One connection to the field-book file, closed and removed when it goes out of scope.
class TFieldBookConnection {
public:
    /// Opens (creating when missing) the file and makes sure the tables exist; raises EFieldBookError.
    explicit TFieldBookConnection(const QString& DatabaseName);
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
    void createTables();
    QString FName;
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

/// A column value as a number: null and text that is no number read as 0.
int32_t FieldBookInt(const QVariant& V);
double FieldBookReal(const QVariant& V);
/// A column value as text: null reads as empty text.
QString FieldBookText(const QVariant& V);

/// One borehole row of the field book as its window lists it.
struct TFieldBookEntry {
    int32_t BoreholeID = 0;
    QString Project;
    QString Name;
    int32_t DrillType = 0;
    QString DrillDate;
    QString Technican;
    QString UserName;
};

/// Every borehole with its project, in the order the database gives them.
std::vector<TFieldBookEntry> ReadFieldBookEntries(const QString& DatabaseName);

/// Deletes one borehole with its layers and symbols in one transaction (raises on error, nothing
/// deleted), then every project left without boreholes.
void DeleteFieldBookBorehole(TFieldBookConnection& Conn, int32_t BoreholeID);
void DeleteEmptyFieldBookProjects(TFieldBookConnection& Conn);

/// Rewrites the table "soilrock" with the layer symbols of the library; returns the rows written.
int32_t RefreshFieldBookSymbols(const QString& DatabaseName, const TSymbolList& Library);

} // namespace kv
