// The project file (KVD) read from memory and, when it was read, drawn: one view on paper or on the
// screen canvas, picked by the input's length, so that every view gets its share of many inputs.
#include "fuzz_support.h"

#include "core/project/project.h"
#include "platform/rtl/stream.h"

using namespace kv;

KV_FUZZ_TARGET(project_views) {
    TProject p;
    TMemoryStream s(std::vector<uint8_t>(Data, Data + Size));
    if (p.LoadFromStream(s, fuzz::TempFolder()) != lsOk) return;
    fuzz::DrawProjectInOneView(p, Size);
}
