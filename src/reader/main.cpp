// kvreader: the reader program that runs the libraries of others over a file the user names, apart
// from Koral Vist (platform/rtl/foreign_reader.h). The file's bytes come on standard input; the kind of
// file and its name (for the messages) are the arguments.
#include "core/borehole/access_field_book.h"
#include "platform/rtl/foreign_reader.h"
#include "reader/docx_template.h"
#include "reader/tiff_reader.h"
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
         {QStringLiteral("mdb"), [](const QByteArray& B, const QString& N) { return AccessFieldBookRecords(B, N); }},
         {QStringLiteral("docx-bookmarks"), &reader::TemplateBookmarkRecords},
         {QStringLiteral("docx-fill"), &reader::FilledTemplateRecords}},
        // a picture's rows go out as they are made: they are too many to hold twice
        {{QStringLiteral("tiff"),
          [](const QByteArray& B, const QString& N, const TForeignEmit& E) { reader::GeoTiffRecords(B, N, true, E); }},
         {QStringLiteral("tiff-corners"),
          [](const QByteArray& B, const QString& N, const TForeignEmit& E) { reader::GeoTiffRecords(B, N, false, E); }}});
}
