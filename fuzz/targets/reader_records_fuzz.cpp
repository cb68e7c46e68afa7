// What the reader program hands back, taken as this program takes it: whatever a reader that went wrong
// may write (cut off, out of form, rows of any width) becomes rows of a layer-table import or the
// tables of an Access field book, or is refused.
#include "fuzz_support.h"

#include "app/layer_table_file.h"
#include "app/project_link.h"
#include "app/spreadsheet_file.h"
#include "core/borehole/access_field_book.h"
#include "platform/rtl/foreign_reader.h"

using namespace kv;

KV_FUZZ_TARGET(reader_records) {
    QList<QStringList> records;
    if (!ParseForeignRecords(QByteArray(reinterpret_cast<const char*>(Data), qsizetype(Size)), records)) return;
    try {
        const QList<QStringList> rows = app::WorkbookRowsOf(records, QStringLiteral("tabelle.xls"));
        std::unique_ptr<app::IOpenProject> project = app::CreateNewProject();
        app::ImportLayerRows(*project, rows, true);
    } catch (const Exception&) {
    }
    const auto book = OpenAccessFieldBookRecords(records, QStringLiteral("feld.mdb"));
    const std::vector<TFieldBookEntry> entries = book->Entries();
    for (size_t i = 0; i < entries.size() && i < 4; ++i) {
        TFieldBookRow row;
        book->Borehole(entries[i].BoreholeID, row);
        book->Layers(entries[i].BoreholeID);
        book->Symbols(entries[i].BoreholeID);
    }
}
