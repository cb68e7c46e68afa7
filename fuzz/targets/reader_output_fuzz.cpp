// The reader program's own half of its answer, run here in the process (many inputs a second): the rows
// of a workbook, as any parser may hand them over (cells of any text, rows of any width), are written as
// the reader program writes them (WorkbookRecords, ForeignRecord) and read back as this program reads
// them (ParseForeignRecords, WorkbookRowsOf). What was written must be read back unchanged.
#include "fuzz_support.h"

#include "app/spreadsheet_file.h"
#include "platform/rtl/foreign_reader.h"
#include "reader/workbook_reader.h"

#include <QList>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <utility>

using namespace kv;

KV_FUZZ_TARGET(reader_output) {
    // the bytes as rows: a byte 0x1e ends a row, 0x1f a cell; the text between is any UTF-8
    QList<QStringList> rows;
    QStringList row;
    QByteArray cell;
    for (size_t i = 0; i < Size; ++i) {
        const char c = char(Data[i]);
        if (c == '\x1f' || c == '\x1e') {
            row << QString::fromUtf8(cell);
            cell.clear();
            if (c == '\x1e') rows << std::exchange(row, {});
        } else {
            cell += c;
        }
    }
    if (!cell.isEmpty() || !row.isEmpty()) rows << (row << QString::fromUtf8(cell));

    QByteArray answer;
    for (const QStringList& r : reader::WorkbookRecords(rows)) answer += ForeignRecord(r);
    answer += "end\n";

    QList<QStringList> records;
    QString why;
    if (!ParseForeignRecords(answer, records, &why)) {
        std::fprintf(stderr, "fuzz: the reader's own answer is not read back: %s\n", qPrintable(why));
        std::abort();
    }
    const QList<QStringList> back = app::WorkbookRowsOf(records, QStringLiteral("tabelle.xlsx"));
    if (back.size() != rows.size()) {
        std::fprintf(stderr, "fuzz: %lld rows written, %lld read back\n", qlonglong(rows.size()), qlonglong(back.size()));
        std::abort();
    }
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (back[i] != rows[i].mid(0, back[i].size()) || (back[i].size() != rows[i].size() &&
                                                           back[i].size() != app::MaxSpreadsheetColumns)) {
            std::fprintf(stderr, "fuzz: row %lld read back changed\n", qlonglong(i + 1));
            std::abort();
        }
}
