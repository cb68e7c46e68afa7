// The layer table's text import (tab, semicolon or comma separated) read into a borehole's layers.
#include "fuzz_support.h"

#include "app/layer_table_file.h"
#include "app/project_link.h"

using namespace kv;

KV_FUZZ_TARGET(layer_table_text) {
    const QList<QStringList> rows =
        app::ReadTableFile(fuzz::WriteTempFile(QStringLiteral("table.txt"), Data, Size));
    std::unique_ptr<app::IOpenProject> project = app::CreateNewProject();
    app::ImportLayerRows(*project, rows, true);
}
