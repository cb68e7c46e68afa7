/*
 * Bundles the arguments into a request on the stack and runs the registered editor, which may use
 * it only until RunEditor returns.
 */
#include "core/project/object_overview.h"

#include "platform/ui/editor_registry.h"

namespace kv {

int32_t ExecuteObjectOverview(const QString& Caption, TObjectList* List, std::function<void(TObject*)> DeleteItem) {
    TOverviewRequest request{Caption, List, std::move(DeleteItem)};
    return RunEditor(QString::fromLatin1(OverviewEditorName), &request);
}

} // namespace kv
