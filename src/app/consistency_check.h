#pragma once
// The window's consistency check: every pointer that the open project and the main window hold to
// objects of the document refers to an object that belongs to the project now. Held pointers are
// compared with the objects the project owns, never followed, so a pointer to a freed object is found
// before anything reads through it.
//
// What it looks at: the project's own pointers (active borehole, current section and sheet, current
// and active items, a section's boreholes, placed items' objects, hook points' boreholes and layers,
// the map's selection; see core/project/live_objects.h), the mouse state (the hovered object, the
// vertex under the polygon menu and the one being dragged), the property inspector's and the
// navigator's items and their choices, the section's borehole list, the overview window, the legend's
// selection dialog and the automation server's ids.

#include <QStringList>

namespace kv::app {

class TFrameForm;
namespace automation {
class TAutomationServer;
}

/// Every pointer of the project and the window to an object that is not the project's now, one line
/// each; empty when all are sound (also without a project, when the window then holds nothing).
/// Server: the automation server serving the window, when there is one.
QStringList CheckConsistency(const TFrameForm& Form, const automation::TAutomationServer* Server = nullptr);

} // namespace kv::app
