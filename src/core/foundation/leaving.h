#pragma once
// Objects leaving the model: one way out for every kind.
//
// Whatever deletes, replaces or closes a layer, a borehole, a special symbol, a well element, a line
// of a page, a placed item, an embedded object, a cross-section, a drawing sheet, the symbol library
// or the project first says so here, while the object is still alive. The owners in the model let go
// of it on their own way out (a section releases the points hooked to a leaving layer); what sits
// outside the model (the window's inspector, its mouse state, open lists, the automation's ids)
// listens here and lets go of the object and of everything the object owns before it is freed.
//
// An object kept aside for undo has left as well: it is announced when it leaves the model, not
// again when the kept copy is freed later.

#include <cstdint>
#include <functional>

namespace kv {

class TObject;

/// What kind of object leaves.
enum class TLeaveKind : uint8_t {
    Layer,          ///< a layer of a borehole
    Borehole,       ///< a borehole, with its layers, symbols and well sketch
    Symbol,         ///< a special symbol beside a log, a diagram or a free item of a borehole
    WellItem,       ///< an element of a well sketch
    SectionLine,    ///< a line, polygon or text of a cross-section or drawing sheet, or a point of one
    PlacedItem,     ///< a borehole, well or section placed on a page
    EmbeddedObject, ///< an embedded object
    Section,        ///< a cross-section, with its lines and placed items
    Drawing,        ///< a drawing sheet, with its items
    SymbolLibrary,  ///< the program's symbol library (its symbols with it)
    Project,        ///< the open project, with everything in it
};

/// The object about to leave and its kind; it is alive while the listeners run.
struct TLeaving {
    TLeaveKind Kind;
    const void* Object;
};

using TLeavingListener = std::function<void(const TLeaving&)>;

/// A listener that stays registered while this lives.
class TLeavingSubscription {
public:
    TLeavingSubscription() = default;
    explicit TLeavingSubscription(TLeavingListener Listener);
    ~TLeavingSubscription();
    TLeavingSubscription(TLeavingSubscription&& Other) noexcept;
    TLeavingSubscription& operator=(TLeavingSubscription&& Other) noexcept;
    TLeavingSubscription(const TLeavingSubscription&) = delete;
    TLeavingSubscription& operator=(const TLeavingSubscription&) = delete;

private:
    uint64_t FId = 0;
};

/// Tells every listener that Object leaves the model (before it is freed or kept aside). Listeners
/// may not delete model objects themselves.
void LetGo(TLeaveKind Kind, const void* Object);

/// How many announcements have been made since the program started (for checks and tests).
uint64_t LeavingCount();

} // namespace kv
