// A SEP file read into a new borehole with every option (samples, water level, well sketch, print-file
// texts, free text) and as the project's head data; the borehole is drawn in one of its views, picked
// by the input's length.
#include "fuzz_support.h"

#include "core/project/project.h"
#include "core/project/project_exchange.h"

using namespace kv;

KV_FUZZ_TARGET(sep) {
    const QString file = fuzz::WriteTempFile(QStringLiteral("bohrung.SEP"), Data, Size);
    TProject p;
    TProjectImport header;
    ReadSepProject(header, file);
    if (CreateSepProfil(p, file, std::vector<bool>(5, true), std::move(header))) fuzz::DrawBoreholeInOneView(p, Size);
}
