#pragma once
// The view commands of the main window: choosing a view, zooming, the page links of the status bar,
// the mini map and the online-map pane.

#include <QImage>
#include <QString>

#include "app/view_rules.h"

class QWheelEvent;

namespace kv::app {

class ICommandHost;

class TViewCommands {
public:
    explicit TViewCommands(ICommandHost& Host) : FHost(Host) {}

    /// The view actions: the view of the action's Tag.
    void ShowViewOfAction(int Tag);
    /// The view tool bar: the view of the button's Tag (their order differs).
    void ShowViewOfButton(int Tag);
    /// The wheel: zooms about the mouse by 1.1 a notch, a finer wheel or a touchpad in proportion.
    void MouseWheel(QWheelEvent* Event);
    /// Zoom about the paint box's top-left corner.
    void ZoomIn();
    void ZoomOut();
    /// "Ansicht zurücksetzen".
    void ResetView();
    /// The links of the status bar's page text: "Previous", "Next", "PageSetup", "Portrait",
    /// "Landscape".
    void PageLink(const QString& Anchor);
    /// "Miniaturkarte": the project's mini map shows or hides.
    void ToggleMinimap();

private:
    void zoomAbout(float Factor, TD2DPoint2F Center);
    ICommandHost& FHost;
    TWheelZoom FWheelZoom;
};

} // namespace kv::app
