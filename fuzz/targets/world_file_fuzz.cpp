// A world file beside a picture: its six numbers and the corners they give.
#include "fuzz_support.h"

#include "core/project/world_file.h"

using namespace kv;

KV_FUZZ_TARGET(world_file) {
    const QString file = fuzz::WriteTempFile(QStringLiteral("plan.pgw"), Data, Size);
    TWorldFile w;
    w.LoadFromFile(file);
    double x1 = 0, y2 = 0, x2 = 0, y1 = 0;
    TGeoTIFF::ImportWorldFile(fuzz::TempFolder() + QStringLiteral("/plan.png"), QSize(4000, 3000), x1, y2, x2,
                              y1);
}
