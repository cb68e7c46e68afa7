#pragma once
// The insert commands of the main window: boreholes, layers, the special symbols beside a log and the
// items of a well installation.

#include <cstdint>
#include <functional>

namespace kv {
class TObject;
}

namespace kv::app {

class ICommandHost;

class TInsertCommands {
public:
    explicit TInsertCommands(ICommandHost& Host) : FHost(Host) {}

    /// "&Schicht": in the layer table a new last row, elsewhere the active borehole adds a layer.
    void AddLayer();
    /// "&Neues Bohrprofil": a new borehole, which becomes active.
    void NewBorehole();
    /// "Bohrung duplizieren": a copy of the active borehole, which becomes active.
    void DuplicateBorehole();
    /// A special symbol of the class Kind (water level 0 ... weathering 11): beside the log of the
    /// active borehole, in its well sketch, in the section or on the sheet, by the view.
    void AddSymbol(int32_t Kind);
    /// An item of the well installation of the kind (hole section 0, backfill 1, casing 4, special
    /// symbol 7, well cap 15, well chamber 17) at 1 m.
    void AddWellItem(int32_t Kind);
    /// Told of the sign or well item a command just added (shown in the inspector for its values).
    std::function<void(TObject*)> OnAdded;

private:
    void boreholeAdded();
    ICommandHost& FHost;
};

} // namespace kv::app
