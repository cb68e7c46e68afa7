#include "app/commands/mouse_commands.h"

#include "app/commands/command_host.h"
#include "app/paint_box_d2d.h"
#include "app/project_link.h"
#include "app/view_rules.h"
#include "platform/ui/editor_registry.h"

#include <QMouseEvent>

namespace kv::app {

void TMouseCommands::MouseDown(QMouseEvent* Event) {
    IOpenProject* project = FHost.Project();
    if (!project || Event->button() != Qt::LeftButton) return;
    const TD2DPoint2F d = FHost.SheetBox()->DeviceToDIP(Event->position());
    // the title block (or the company field of the ISO log sheet) opens its dialog
    const int dialog = project->TitleBlockClick(DeviceToWorld(FHost.ViewTransform(), d));
    if (dialog >= 0) {
        if (dialog == EditChanged) FHost.ModifiedAndRepaint();
        return;
    }
    TObject* hit = project->HitTest(d, FHost.ViewTransform());
    if (!hit) {
        // a left drag on empty paper pans the view
        FPanning = true;
        FOrigin = d;
        return;
    }
    if (project->Activate(hit)) {
        FHost.SheetBox()->update();
        FHost.ShowProperties();
    }
    FHost.UpdateUI();
}

void TMouseCommands::MouseMove(QMouseEvent* Event) {
    if (!FPanning) return;
    const TD2DPoint2F d = FHost.SheetBox()->DeviceToDIP(Event->position());
    FHost.ViewTransform() = FHost.ViewTransform() * TD2DMatrix3x2F::Translation(d.x - FOrigin.x, d.y - FOrigin.y);
    FOrigin = d;
    FHost.SheetBox()->update();
}

void TMouseCommands::MouseUp(QMouseEvent*) {
    FPanning = false;
}

} // namespace kv::app
