#pragma once
// The desktop side of embedded objects: opening an object's content with the desktop's program for
// its type, and choosing the file a new object embeds.

class QWidget;

namespace kv {

class TOLEItem;

/// Installs the open hook (the desktop's program for the file's type) and the object chooser
/// ("TOLEItem.InsertNew": a file dialog whose file is embedded).
void RegisterOleItemDesktop();

/// Asks for a file and embeds it in Item; 1 when embedded, 2 when cancelled or unreadable.
int InsertOleObjectFromFile(TOLEItem& Item, QWidget* Parent = nullptr);

} // namespace kv
