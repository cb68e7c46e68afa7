#pragma once
// A piece of work that lets window events run while it works on the open project: printing (its
// progress and abort windows process pending events between boreholes, copies and tiles), the picture
// export's repaint after its dialog, the download of an online map. While one runs, nothing may close,
// replace or delete what it works on: the main window holds its commands (they show disabled), its own
// file commands and the automation server refuse, and the work's own window takes the input.
//
//   void TProject::PrintProject() {
//       TProjectInUse inUse;
//       ... ui.ProcessMessages(); ...
//   }

#include <functional>

namespace kv {

class TProjectInUse {
public:
    TProjectInUse();
    ~TProjectInUse();
    TProjectInUse(const TProjectInUse&) = delete;
    TProjectInUse& operator=(const TProjectInUse&) = delete;

    /// True while such a piece of work runs.
    static bool Any();
    /// Told true when the first piece of work begins and false when the last one ends (the main window
    /// holds and gives back its commands); an empty handler tells no one. Returns the previous handler.
    static std::function<void(bool InUse)> SetOnChange(std::function<void(bool InUse)> Handler);
};

} // namespace kv
