// The reader program's workbook parsing run here in the process (many inputs a second, its coverage
// seen): the bytes as a new workbook (.xlsx: libzip and the bounded XML reading), a refusal caught, and
// the rows as the reader program hands them back. An old workbook (.xls) is parsed by a library of
// others whose faults the reader program contains (kept inputs in the regressions of
// layer_table_workbook): it is fuzzed through the reader program there, not here.
#include "fuzz_support.h"

#include "platform/rtl/exceptions.h"
#include "reader/workbook_reader.h"

#include <QList>
#include <QStringList>

using namespace kv;

KV_FUZZ_TARGET(reader_workbook) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(Data), qsizetype(Size));
    try {
        reader::WorkbookRecords(reader::ParseXlsxWorkbook(bytes, QStringLiteral("tabelle.xlsx")));
    } catch (const Exception&) {
    }
}
