// kvreader: the reader program that runs the libraries of others over a file the user names, apart
// from Koral Vist (platform/rtl/foreign_reader.h). The file's bytes come on standard input; the kind of
// file and its name (for the messages) are the arguments.
#include "core/borehole/access_field_book.h"
#include "platform/rtl/foreign_reader.h"
#include "reader/workbook_reader.h"

using namespace kv;

#ifdef KV_READER_SANITIZED
// under the address sanitizer no bound of the address space is set (its shadow memory lies beyond
// any): it bounds the allocations itself
extern "C" const char* __asan_default_options() {
    return "malloc_limit_mb=2048";
}
#endif

int main(int argc, char** argv) {
    return ForeignReaderMain(
        argc, argv,
        {{QStringLiteral("xls"),
          [](const QByteArray& B, const QString& N) { return reader::WorkbookRecords(reader::ParseXlsWorkbook(B, N)); }},
         {QStringLiteral("xlsx"),
          [](const QByteArray& B, const QString& N) { return reader::WorkbookRecords(reader::ParseXlsxWorkbook(B, N)); }},
         {QStringLiteral("mdb"), [](const QByteArray& B, const QString& N) { return AccessFieldBookRecords(B, N); }}});
}
