#pragma once
// What the main window's command groups may reach of the window: the open project, the view's
// transform and paint box, and the few window updates a command triggers. The window implements it;
// a test may drive a command group through the window or through a host of its own.

#include "core/foundation/kvd_types.h"
#include "platform/d2d/d2d_types.h"

#include <QPoint>
#include <QString>
#include <memory>

class QWidget;

namespace kv {
class TCanvas;
class TLayer;
class TProject;
} // namespace kv

namespace kv::app {

class IOpenProject;
class TTVPaintBoxD2D;

class ICommandHost {
public:
    virtual ~ICommandHost() = default;
    /// The open project; null without one.
    virtual IOpenProject* Project() const = 0;
    /// The project's file; empty for a project never saved.
    virtual QString Filename() const = 0;
    /// The sheet's paint box and the transform from the sheet (DIP) to the box.
    virtual TTVPaintBoxD2D* SheetBox() const = 0;
    virtual TD2DMatrix3x2F& ViewTransform() = 0;
    /// The paper rendering beside the sheet ("-DebugGDI"), and a canvas mapped as it is, whose
    /// logical units are the sheet's 1/10 mm.
    virtual QWidget* PaperSheet() const = 0;
    virtual std::unique_ptr<TCanvas> PaperCanvas() = 0;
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
    /// Empties the property inspector.
    virtual void ClearProperties() = 0;
    /// Marks the project modified without repainting.
    virtual void SetModified() = 0;
    /// Puts Project (the same project at an earlier step) in the place of the open one, keeping its
    /// file name; the navigator and the windows beside the main window show it.
    virtual void ReplaceProject(std::unique_ptr<IOpenProject> Project) = 0;
    /// The window (parent of menus and messages).
    virtual QWidget* Window() const = 0;
    /// A status-bar panel's text (panel 1 coordinates, panel 2 hints).
    virtual void SetStatusText(int Panel, const QString& Text) = 0;

    // --- the layer table ---
    /// The table has the keyboard focus.
    virtual bool TableHasFocus() const = 0;
    /// Copies the table's selection as text.
    virtual void TableCopy() = 0;
    /// Pastes text at the table's selection; rows added get layers; every row is read back.
    virtual void TablePaste(const QString& Text) = 0;
    /// Deletes the selected whole rows (their layers; true) or clears the selected cells (false).
    virtual bool TableDelete() = 0;
    /// A new last row with a new layer.
    virtual void TableAddLayer() = 0;
    /// Finishes a pending cell edit and reads the current row back into its layer.
    virtual void TableCommitEdit() = 0;
    /// Refills the table from the active borehole.
    virtual void TableRefill() = 0;

    // --- the sheet's helpers ---
    /// "Spaltenbreite einstellen" is down: new boreholes show their width ruler.
    virtual bool ColumnWidthRulerShown() const = 0;
    /// A soil symbol was dropped on Layer: its pattern set joins the last-used list.
    virtual void PatternUsed(const TLayer& Layer) = 0;
    /// The depth label beside the mouse on Sheet (the paint box or the paper rendering; Pos in its
    /// pixels); hidden with an empty text.
    virtual void ShowDepthLabel(QWidget* Sheet, QPoint Pos, const QString& Text) = 0;
    /// The property inspector's first panel opens and the edit of its second item starts.
    virtual void EditFirstProperty() = 0;
    /// The inspector's panel opens and the edit of its item starts.
    virtual void EditProperty(int Panel, int Item) = 0;
    /// The sheet's context menu at the global point.
    virtual void PopupContextMenu(QPoint GlobalPos) = 0;
    /// The polygon menu of a cross-section at the global point.
    virtual void PopupPolygonMenu(QPoint GlobalPos) = 0;
    /// A short notice over the sheet for a few seconds (rich text).
    virtual void ShowNotice(const QString& Html) = 0;
};

/// The project behind the host's open project; null without one.
TProject* HostDocument(const ICommandHost& Host);

} // namespace kv::app
