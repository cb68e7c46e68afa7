// The reader program's workbook parsing run here in the process (many inputs a second, its coverage
// seen): the bytes as a new workbook (.xlsx: libzip and the bounded XML reading) and as an old one
// (.xls: libfreexl), each refusal caught, and the rows as the reader program hands them back.
#include "fuzz_support.h"

#include "platform/rtl/exceptions.h"
#include "reader/workbook_reader.h"

#include <QList>
#include <QStringList>

using namespace kv;

KV_FUZZ_TARGET(reader_workbook) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(Data), qsizetype(Size));
    for (const bool xlsx : {true, false}) {
        try {
            const QList<QStringList> rows = xlsx ? reader::ParseXlsxWorkbook(bytes, QStringLiteral("tabelle.xlsx"))
                                                 : reader::ParseXlsWorkbook(bytes, QStringLiteral("tabelle.xls"));
            reader::WorkbookRecords(rows);
        } catch (const Exception&) {
        }
    }
}
