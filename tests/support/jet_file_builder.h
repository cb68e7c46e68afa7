#pragma once
// Small Jet 4 database files for the tests: tables of long, double, text and memo columns with a few
// rows, laid out in pages the way the database engine writes them (a header page, a page of page
// usage maps, the object catalog and one definition page per table, then the rows).

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <vector>

namespace kv::test {

struct TJetColumn {
    enum TKind { Long, Double, Text, Memo };
    QString Name;
    TKind Kind = Long;
};

struct TJetTable {
    QString Name;
    std::vector<TJetColumn> Columns;
    /// One value per column; an invalid QVariant is a null.
    std::vector<std::vector<QVariant>> Rows;
};

/// The bytes of a Jet 4 file holding the tables. Texts of Latin-1 letters are stored compressed as
/// the engine does, others as UTF-16; memos longer than a few hundred letters go to a page of their own.
QByteArray BuildJetFile(const std::vector<TJetTable>& Tables);

/// The page size of the files built.
constexpr int JetPageSize = 4096;

} // namespace kv::test
