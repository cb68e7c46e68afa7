#pragma once
// Modal editors of the document's items, by class name. The widget library registers its dialogs at
// start; without a registered editor (headless, automation, tests) an item's Edit does nothing.

#include <QString>
#include <functional>

namespace kv {

/// Result of an edit: 1 when something changed (OK), 2 when nothing was done.
constexpr int EditChanged = 1;
constexpr int EditNothingDone = 2;

using TEditorFunc = std::function<int(void* Item)>;

/// Registers (or replaces) the editor of a class; an empty function removes it.
void RegisterEditor(const QString& ClassName, TEditorFunc Editor);
/// Runs the editor registered for ClassName on Item; 2 when there is none.
int RunEditor(const QString& ClassName, void* Item);
bool HasEditor(const QString& ClassName);

} // namespace kv
