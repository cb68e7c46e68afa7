// The clipboard's object format ("Koral Vist Objekt": one object record) pasted from the clipboard;
// a drawing item is drawn.
#include "fuzz_support.h"

#include "core/column/draw_item.h"
#include "core/foundation/object_list.h"
#include "platform/clipboard/clipboard.h"

using namespace kv;

KV_FUZZ_TARGET(clipboard) {
    SetClipboardData(ObjectClipboardFormat, QByteArray(reinterpret_cast<const char*>(Data), qsizetype(Size)));
    std::unique_ptr<TObject> o = PasteObjectFromClipboard(ObjectClipboardFormat);
    if (auto* item = dynamic_cast<TDrawItem*>(o.get())) fuzz::DrawItem(*item);
}
