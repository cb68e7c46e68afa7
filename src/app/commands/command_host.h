#pragma once
// What the main window's command groups may reach of the window: the open project, the view's
// transform and paint box, and the few window updates a command triggers. The window implements it;
// a test may drive a command group through the window or through a host of its own.

#include "core/foundation/kvd_types.h"
#include "platform/d2d/d2d_types.h"

namespace kv::app {

class IOpenProject;
class TTVPaintBoxD2D;

class ICommandHost {
public:
    virtual ~ICommandHost() = default;
    /// The open project; null without one.
    virtual IOpenProject* Project() const = 0;
    /// The sheet's paint box and the transform from the sheet (DIP) to the box.
    virtual TTVPaintBoxD2D* SheetBox() const = 0;
    virtual TD2DMatrix3x2F& ViewTransform() = 0;
    virtual TViewMode ViewMode() const = 0;
    virtual void SetViewMode(TViewMode Value) = 0;
    /// Shows and enables the window's controls by its state.
    virtual void UpdateUI() = 0;
    /// Marks the project modified and repaints the sheet.
    virtual void ModifiedAndRepaint() = 0;
    /// Repaints the sheet (screen and paper rendering) without marking the project modified.
    virtual void RepaintSheet() = 0;
    /// Fills the property inspector with the selection of the current view.
    virtual void ShowProperties() = 0;
};

} // namespace kv::app
