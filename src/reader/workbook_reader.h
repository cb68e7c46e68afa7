#pragma once
// The parsing of Excel workbooks inside the reader program (kvreader): old workbooks (BIFF, .xls)
// through libfreexl, new ones (.xlsx) through libzip and the checked XML reader. The program itself
// never runs these: it reads workbooks through app/spreadsheet_file.h, which starts the reader.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace kv::reader {

/// At most this many rows and columns are read from a workbook.
constexpr int MaxWorkbookRows = 100000;
constexpr int MaxWorkbookColumns = 256;

/// The first worksheet of an .xls workbook's bytes: one list of cells per row, empty cells as empty
/// text and trailing empty cells dropped; raises EFOpenError naming FileName for what is no workbook.
QList<QStringList> ParseXlsWorkbook(const QByteArray& Bytes, const QString& FileName);
/// The same of an .xlsx workbook.
QList<QStringList> ParseXlsxWorkbook(const QByteArray& Bytes, const QString& FileName);

/// Rows as the reader program hands them back: a record "row" with the cells per row (read back by
/// app::WorkbookRowsOf).
QList<QStringList> WorkbookRecords(const QList<QStringList>& Rows);

} // namespace kv::reader
