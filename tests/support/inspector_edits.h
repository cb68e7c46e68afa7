#pragma once
// Tests that play the user at the inspector: the widget marks the item it wrote before the owner reads
// the panel back (TInspectorBar::EditDone); a test that types into several items at once marks them so.

#include "platform/ui/inspector.h"

#include <initializer_list>

namespace kv::test {

/// Marks every item of every panel of Bar as edited by the user, for tests of how each item is read back.
inline void MarkAllEdited(TInspectorBar& Bar) {
    for (int32_t p = 0; p < Bar.PanelCount(); ++p)
        for (int32_t i = 0; i < Bar.Panel(p)->ItemCount(); ++i)
            Bar.Panel(p)->Item(i)->Edited = true;
}

/// Writes Text into Item and finishes the edit as the widget does: the bar's owner reads it back.
inline void TypeInto(TInspectorBar& Bar, TInspectorItem* Item, const QString& Text) {
    Item->TextValue = Text;
    Bar.EditDone(Item);
}

} // namespace kv::test
