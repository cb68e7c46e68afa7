#pragma once
// Tells the other running instances of the program that the recent-file list has changed
// ("KVFilesChanged"), and hears them tell it. The program uses the session bus (see
// gui/project/files_changed_bus.h); without a bus, and in tests, a local notifier stands in.

#include <functional>

namespace kv {

class IFilesChangedNotifier {
public:
    virtual ~IFilesChangedNotifier() = default;
    /// Tells every other instance; the sender itself is not told.
    virtual void Broadcast() = 0;
    /// Called when another instance has broadcast (the main window reloads its recent list).
    std::function<void()> OnFilesChanged;
};

/// Reaches no other process; counts its broadcasts.
class TLocalFilesChangedNotifier : public IFilesChangedNotifier {
public:
    void Broadcast() override { ++Broadcasts; }
    int Broadcasts = 0;
};

} // namespace kv
