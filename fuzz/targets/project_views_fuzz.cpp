// The project file (KVD) read from memory and, when it was read, drawn in every view on paper and on
// the screen canvas.
#include "fuzz_support.h"

#include "core/project/project.h"
#include "platform/rtl/stream.h"

using namespace kv;

KV_FUZZ_TARGET(project_views) {
    TProject p;
    TMemoryStream s(std::vector<uint8_t>(Data, Data + Size));
    if (p.LoadFromStream(s, fuzz::TempFolder()) != lsOk) return;
    fuzz::DrawProjectInEveryView(p);
}
