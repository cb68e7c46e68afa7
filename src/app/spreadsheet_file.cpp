/*
 * Reads the first worksheet of an xls or xlsx file into rows of strings and writes such rows to an
 * xlsx file. The read functions all end in readWorkbook, which gives the bytes to the foreign
 * reader and has WorkbookRowsOf check the records that come back. Writing goes through the
 * xlsxwriter library into a scratch file that is saved over the target at the end. Failures are
 * raised as exceptions.
 */
#include "app/spreadsheet_file.h"

#include "platform/rtl/atomic_save.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/foreign_reader.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/read_file.h"

#include <QFile>
#include <xlsxwriter.h>

namespace kv::app {

namespace {

QString cannotReadText(const QString& FileName) {
    return QStringLiteral("Die Datei %1 kann nicht als Excel-Datei gelesen werden.").arg(FileName);
}

/// The first worksheet of the workbook, read by the reader program.
QList<QStringList> readWorkbook(const QString& Kind, const QByteArray& Bytes, const QString& FileName) {
    const TForeignReading reading = RunForeignReader(Kind, Bytes, FileName);
    // A refusal carries its own complete message; other failures get the general sentence in front
    // of the problem.
    if (reading.Refused) throw EFOpenError(reading.Problem);
    if (!reading.Ok) throw EFOpenError(cannotReadText(FileName) + QLatin1Char(' ') + reading.Problem);
    return WorkbookRowsOf(reading.Records, FileName);
}

} // namespace

// The record "row", "a", "b" becomes the row "a", "b". An empty record or another first word
// raises, and so does one row more than MaxSpreadsheetRows, whereas columns beyond their limit are
// cut off without an error.
QList<QStringList> WorkbookRowsOf(const QList<QStringList>& Records, const QString& FileName) {
    QList<QStringList> rows;
    for (const QStringList& r : Records) {
        if (r.value(0) != QLatin1String("row") || rows.size() >= MaxSpreadsheetRows)
            throw EFOpenError(cannotReadText(FileName));
        rows << r.mid(1, MaxSpreadsheetColumns);
    }
    return rows;
}

QList<QStringList> ReadXlsFile(const QString& FileName) {
    TReadableFile file(FileName, MaxSpreadsheetFileSize);
    return ReadXlsFile(file);
}

QList<QStringList> ReadXlsFile(TReadableFile& File) {
    return readWorkbook(QStringLiteral("xls"), File.ReadAll(), File.Path());
}

QList<QStringList> ReadXlsxFile(const QString& FileName) {
    return ReadXlsxBytes(ReadFileBytes(FileName, MaxSpreadsheetFileSize), FileName);
}

QList<QStringList> ReadXlsxBytes(const QByteArray& Bytes, const QString& FileName) {
    return readWorkbook(QStringLiteral("xlsx"), Bytes, FileName);
}

// NumberColumns counts from 0. Row 0 is written as text even in those columns, so headings stay
// strings.
void WriteXlsxFile(const QString& FileName, const QList<QStringList>& Rows, const QSet<int>& NumberColumns) {
    // the library writes the workbook by name: into a scratch file, which then replaces the target
    const QString text = QStringLiteral("Die Datei %1 kann nicht geschrieben werden. %2");
    TScratchFile scratch(FileName, text);
    const QByteArray path = QFile::encodeName(scratch.Name());
    lxw_workbook* book = workbook_new(path.constData());
    if (!book)
        throw EFCreateError(QStringLiteral("Die Datei %1 kann nicht geschrieben werden.").arg(FileName));
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    // Without a sheet the loop is skipped, but the workbook still reaches the close below.
    for (int r = 0; sheet && r < Rows.size(); ++r)
        for (int c = 0; c < Rows[r].size(); ++c) {
            const QString& text = Rows[r][c];
            if (text.isEmpty()) continue;
            double d = 0;
            // Text in a number column that does not parse is kept as a string.
            if (r > 0 && NumberColumns.contains(c) && TryStrToFloat(text, d))
                worksheet_write_number(sheet, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c), d,
                                       nullptr);
            else
                worksheet_write_string(sheet, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c),
                                       text.toUtf8().constData(), nullptr);
        }
    // The close comes first in the condition because it writes the file and frees the workbook,
    // which must happen even when there is no sheet.
    if (workbook_close(book) != LXW_NO_ERROR || !sheet)
        throw EFCreateError(QStringLiteral("Die Datei %1 kann nicht geschrieben werden.").arg(FileName));
    // Reached only after a successful close; here text is the message template again, not a cell.
    scratch.Save(text, text);
}

} // namespace kv::app
