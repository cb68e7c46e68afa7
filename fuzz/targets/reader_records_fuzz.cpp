// What the reader program hands back, taken as this program takes it: whatever a reader that went wrong
// may write (cut off, out of form, rows of any width) becomes rows of a layer-table import, the tables
// of an Access field book or a TIFF picture with its corners, or is refused.
#include "fuzz_support.h"

#include "app/layer_table_file.h"
#include "app/project_link.h"
#include "app/spreadsheet_file.h"
#include "core/borehole/access_field_book.h"
#include "platform/picture/geotiff_file.h"
#include "platform/rtl/number_input.h"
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
    fuzz::ReadFieldBook(*book);
    // a picture's records as the picture reader takes them, one by one; a size whose picture is beyond
    // the fuzz run's bound of one allocation (below the picture bound) is read without its pixels
    int64_t w = 0, h = 0;
    const bool small = !records.isEmpty() && records[0].size() == 3 && ParseWholeNumberText(records[0][1], w) &&
                       ParseWholeNumberText(records[0][2], h) && w > 0 && h > 0 && w <= (int64_t{1} << 24) &&
                       h <= (int64_t{1} << 24) && w * h <= (int64_t{1} << 24);
    for (const bool pixels : {false, small}) {
        TGeoTiffRecords picture(pixels);
        QString why;
        bool taken = true;
        for (qsizetype i = 0; taken && i < records.size(); ++i)
            taken = picture.Take(records[i], why);
        if (taken) picture.Finish(why);
    }
}
