/*
 * Keeps the program-wide list of leave listeners and calls them in the order they subscribed. A
 * subscription holds only the id of its entry, and its destructor removes that entry. The list and
 * the counters have no lock, so all use must stay on one thread.
 */
#include "core/foundation/leaving.h"

#include <utility>
#include <vector>

namespace kv {

namespace {

struct TListenerEntry {
    uint64_t Id;
    TLeavingListener Listener;
};

std::vector<TListenerEntry>& listeners() {
    static std::vector<TListenerEntry> list;
    return list;
}

// Starts at 1 because 0 marks a subscription that holds nothing.
uint64_t NextId = 1;
uint64_t Announced = 0;

} // namespace

TLeavingSubscription::TLeavingSubscription(TLeavingListener Listener) : FId(NextId++) {
    listeners().push_back({FId, std::move(Listener)});
}

TLeavingSubscription::~TLeavingSubscription() {
    if (FId == 0) return;
    auto& list = listeners();
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->Id == FId) {
            list.erase(it);
            break;
        }
}

TLeavingSubscription::TLeavingSubscription(TLeavingSubscription&& Other) noexcept
    : FId(std::exchange(Other.FId, 0)) {}

TLeavingSubscription& TLeavingSubscription::operator=(TLeavingSubscription&& Other) noexcept {
    if (this != &Other) {
        // Takes over the present registration and ends it on leaving this block.
        TLeavingSubscription old(std::move(*this));
        FId = std::exchange(Other.FId, 0);
    }
    return *this;
}

void LetGo(TLeaveKind Kind, const void* Object) {
    if (!Object) return;
    ++Announced;
    // by id: a listener may subscribe or unsubscribe (a window closing) while the others run
    std::vector<uint64_t> ids;
    for (const TListenerEntry& e : listeners())
        ids.push_back(e.Id);
    const TLeaving l{Kind, Object};
    for (uint64_t id : ids)
        for (const TListenerEntry& e : listeners())
            if (e.Id == id) {
                // A copy, since the listener may remove its own entry or make the list reallocate
                // while it runs.
                const TLeavingListener listener = e.Listener;
                if (listener) listener(l);
                break;
            }
}

uint64_t LeavingCount() {
    return Announced;
}

} // namespace kv
