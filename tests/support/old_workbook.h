#pragma once
// Workbooks of the old binary kind (.xls) for the tests and the fuzz seeds: one worksheet of texts and
// numbers in a compound file, as the spreadsheet programs write them, so that the reader takes them.

#include <QByteArray>
#include <QList>
#include <QString>

namespace kv::test {

/// A cell at (row, column): a text when Text is not null, else the number.
struct TXlsCell {
    int Row, Column;
    QString Text;
    double Number = 0;
};

/// A workbook of one worksheet holding the cells (texts in the shared string table, UTF-16).
QByteArray OldWorkbook(const QList<TXlsCell>& Cells);

} // namespace kv::test
