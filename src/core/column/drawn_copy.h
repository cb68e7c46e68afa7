#pragma once
// A copy of a drawn item for a drawing that shows the item otherwise than it stands (a legend's sample,
// one of its variants, a picture without its mark), so that the drawing sets the copy and never the
// item of the model.

#include "core/column/draw_item.h"
#include "core/foundation/object_list.h"
#include "platform/rtl/stream.h"

#include <memory>

namespace kv {

/// A copy of Item: its record and its scale (which the owner gives and the record does not hold).
template <class T> std::unique_ptr<T> DrawnCopy(T& Item) {
    TMemoryStream record;
    WriteObjectToStream(&Item, record);
    record.SetPosition(0);
    std::unique_ptr<T> copy = ReadObjectAs<T>(record);
    copy->SetScale(Item.Scale());
    return copy;
}

} // namespace kv
