// The layer table's workbook import (.xlsx and .xls, told by their content) read into a borehole's layers, as the
// program reads it: the workbook parsed in the reader program, whose faults end in a refused file here.
#include "fuzz_support.h"

#include "app/layer_table_file.h"
#include "app/project_link.h"

using namespace kv;

KV_FUZZ_TARGET(layer_table_workbook) {
    const QList<QStringList> rows =
        app::ReadTableFile(fuzz::WriteTempFile(QStringLiteral("table.xlsx"), Data, Size));
    std::unique_ptr<app::IOpenProject> project = app::CreateNewProject();
    app::ImportLayerRows(*project, rows, true);
}
