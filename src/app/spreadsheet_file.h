#pragma once
// The layer table as an Excel workbook: the first worksheet, one row per grid row, one cell per grid
// column. Reads .xls (BIFF) and .xlsx workbooks, writes .xlsx. The workbooks are parsed by the reader
// program (platform/rtl/foreign_reader.h, reader/workbook_reader.h): a workbook that takes it down, holds
// it too long or needs too much memory is refused with EFOpenError, and this program goes on. Numbers come back as the program
// writes them (FloatToStr); dates and times as the workbook's text of them. Empty cells are empty
// strings; trailing empty cells of a row are dropped.

#include "platform/rtl/read_file.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace kv::app {

/// At most this many rows and columns are read from a workbook.
constexpr int MaxSpreadsheetRows = 100000;
constexpr int MaxSpreadsheetColumns = 256;

/// A workbook is read up to the bound of exchange files.
constexpr qint64 MaxSpreadsheetFileSize = ReadBound::Import;

/// The first worksheet of an .xls file; EFOpenError when it cannot be read, EReadError when it is
/// larger than MaxSpreadsheetFileSize.
QList<QStringList> ReadXlsFile(const QString& FileName);
/// The same of a file opened through the reading door.
QList<QStringList> ReadXlsFile(TReadableFile& File);
/// The first worksheet of an .xlsx file; EFOpenError when it cannot be read, EReadError when it is
/// larger than MaxSpreadsheetFileSize.
QList<QStringList> ReadXlsxFile(const QString& FileName);
/// The same of the bytes of an .xlsx file named FileName.
QList<QStringList> ReadXlsxBytes(const QByteArray& Bytes, const QString& FileName);
/// The rows of the records the reader program hands back; EFOpenError naming FileName for records
/// that are no rows.
QList<QStringList> WorkbookRowsOf(const QList<QStringList>& Records, const QString& FileName);
/// Writes the rows as the worksheet of an .xlsx file; in rows from the second on, the cells of
/// NumberColumns that read as numbers are written as numbers. EFCreateError when it cannot be written.
void WriteXlsxFile(const QString& FileName, const QList<QStringList>& Rows, const QSet<int>& NumberColumns);

} // namespace kv::app
