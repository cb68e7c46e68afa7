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
// Under the address sanitizer no bound of the address space is set (its shadow memory lies beyond any),
// so the sanitizer bounds the reader's memory itself, as far as the address-space bound would: the
// memory in use (hard_rss_limit_mb ends the reader past it) and each allocation (max_allocation_size_mb;
// a larger one fails as it fails at the bound, or is reported where a caller's options ask for reports).
// Options the caller sets (ASAN_OPTIONS) are read after these.
static_assert(TForeignReaderLimits{}.MemoryBytes == int64_t{2048} << 20, "the bounds below are the reader's");
extern "C" const char* __asan_default_options() {
    return "hard_rss_limit_mb=2048:max_allocation_size_mb=2048:allocator_may_return_null=1";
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
