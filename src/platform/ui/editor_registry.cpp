/*
 * Maps class names to editor callbacks in one process-wide table, which RunEditor searches on each
 * call.
 */
#include "platform/ui/editor_registry.h"

#include <map>

namespace kv {

namespace {
// Built on first use, so registration also works during static initialisation.
std::map<QString, TEditorFunc>& editors() {
    static std::map<QString, TEditorFunc> e;
    return e;
}
} // namespace

void RegisterEditor(const QString& ClassName, TEditorFunc Editor) {
    if (Editor)
        editors()[ClassName] = std::move(Editor);
    else
        editors().erase(ClassName);
}

int RunEditor(const QString& ClassName, void* Item) {
    auto it = editors().find(ClassName);
    if (it == editors().end()) return EditNothingDone;
    return it->second(Item);
}

bool HasEditor(const QString& ClassName) { return editors().count(ClassName) > 0; }

} // namespace kv
