// An object list (the owning byte, the count and the object records of any stored class) read from
// memory; the drawing items among them drawn.
#include "fuzz_support.h"

#include "core/column/draw_item.h"
#include "core/foundation/object_list.h"
#include "platform/rtl/stream.h"

#include <algorithm>

using namespace kv;

KV_FUZZ_TARGET(object_list) {
    TObjectList list;
    TMemoryStream s(std::vector<uint8_t>(Data, Data + Size));
    try {
        list.ReadData(s);
    } catch (...) {
        list.DestroyObjects = true; // what was read before the damage is freed with the list
        throw;
    }
    list.DestroyObjects = true;
    for (int32_t i = 0; i < std::min(list.Count(), 8); ++i)
        if (auto* item = dynamic_cast<TDrawItem*>(list.Items(i))) fuzz::DrawItem(*item);
}
