#include "app/commands/insert_commands.h"

#include "app/commands/command_host.h"

namespace kv::app {

void TInsertCommands::AddLayer() {
    if (FHost.Project() && FHost.ViewMode() == vmTable && AddTableRow) AddTableRow();
}

} // namespace kv::app
