#pragma once
// The insert commands of the main window.

#include <functional>

namespace kv::app {

class ICommandHost;

class TInsertCommands {
public:
    explicit TInsertCommands(ICommandHost& Host) : FHost(Host) {}

    /// "Schicht": in the layer table a new last row (AddTableRow).
    void AddLayer();
    /// The layer table's own way of adding a row.
    std::function<void()> AddTableRow;

private:
    ICommandHost& FHost;
};

} // namespace kv::app
