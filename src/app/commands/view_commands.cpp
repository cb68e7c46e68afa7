/*
 * Carries out view, zoom and page commands through the command host, which supplies the view
 * transform, the sheet box and the project. Zooming replaces the transform, then requests a
 * repaint. Page and mini map commands do nothing without a project, and count as a modification
 * only when the project's call returns true.
 */
#include "app/commands/view_commands.h"

#include "app/commands/command_host.h"
#include "app/paint_box_d2d.h"
#include "app/project_link.h"

#include <QWheelEvent>
#include <algorithm>

namespace kv::app {

// A Tag that maps to no view leaves the current one.
void TViewCommands::ShowViewOfAction(int Tag) {
    if (const std::optional<TViewMode> v = ViewOfActionTag(Tag)) FHost.SetViewMode(*v);
}

void TViewCommands::ShowViewOfButton(int Tag) {
    if (const std::optional<TViewMode> v = ViewOfButtonTag(Tag)) FHost.SetViewMode(*v);
}

void TViewCommands::zoomAbout(float Factor, TD2DPoint2F Center) {
    FHost.ViewTransform() = ZoomAbout(FHost.ViewTransform(), Factor, Center);
    FHost.SheetBox()->update();
}

void TViewCommands::MouseWheel(QWheelEvent* Event) {
    // a fine wheel or a touchpad sends parts of a notch: each zooms by its part
    const int delta = Event->angleDelta().y();
    // A purely horizontal scroll has a zero y delta and must not zoom. The mouse position is
    // converted to DIPs for use as the centre.
    if (delta != 0) zoomAbout(FWheelZoom.Factor(delta), FHost.SheetBox()->DeviceToDIP(Event->position()));
    Event->accept();
}

void TViewCommands::ZoomIn() {
    zoomAbout(WheelZoomStep, {0, 0});
}

void TViewCommands::ZoomOut() {
    // The reciprocal undoes one ZoomIn, apart from float rounding.
    zoomAbout(1.0f / WheelZoomStep, {0, 0});
}

void TViewCommands::ResetView() {
    // Drops all zoom and panning: scale 1, with the origin at (2, 2).
    FHost.ViewTransform() = TD2DMatrix3x2F::Translation(2, 2);
    FHost.SheetBox()->update();
    FHost.SheetBox()->setFocus();
}

void TViewCommands::PageLink(const QString& Anchor) {
    IOpenProject* project = FHost.Project();
    if (!project) return;
    if (Anchor == QLatin1String("Previous")) {
        project->PrevPage();
    } else if (Anchor == QLatin1String("Next")) {
        project->NextPage();
    } else if (Anchor == QLatin1String("PageSetup")) {
        if (project->PageSetupExecute()) FHost.ModifiedAndRepaint();
    } else if (Anchor == QLatin1String("Portrait")) {
        if (project->SetPagePortrait()) FHost.ModifiedAndRepaint();
    } else if (Anchor == QLatin1String("Landscape")) {
        if (project->SetPageLandscape()) FHost.ModifiedAndRepaint();
    }
    // Paging relies on this repaint, as it does not mark the project modified.
    FHost.RepaintSheet();
}

void TViewCommands::ToggleMinimap() {
    if (FHost.Project() && FHost.Project()->ToggleMinimap()) FHost.ModifiedAndRepaint();
}

} // namespace kv::app
