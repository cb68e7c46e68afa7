#include "app/consistency_check.h"

#include "app/automation/automation_server.h"
#include "app/commands/mouse_commands.h"
#include "app/commands/navigator_commands.h"
#include "app/frame_form.h"
#include "app/project_link.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/project/live_objects.h"
#include "core/project/project.h"
#include "core/settings/stratigraphy_files.h"
#include "gui/documents/legend_selection_dialog.h"
#include "gui/project/overview_list.h"
#include "platform/ui/inspector.h"

#include <QApplication>
#include <QTreeWidget>

namespace kv::app {

namespace {

/// The visible items of the visible panels of a bar: their objects and the objects of their choices.
void checkBar(const TInspectorBar* Bar, const QString& Name, const TLiveObjects& Live, QStringList& Out) {
    if (!Bar) return;
    for (int32_t p = 0; p < Bar->PanelCount(); ++p) {
        const TInspectorPanel* panel = Bar->Panel(p);
        if (!panel || !panel->Visible) continue;
        for (int32_t i = 0; i < panel->ItemCount(); ++i) {
            const TInspectorItem* item = panel->Item(i);
            if (!item || !item->Visible) continue;
            const QString holder = QStringLiteral("%1, Feld \"%2\" (%3/%4)").arg(Name, item->Caption).arg(p).arg(i);
            Live.Expect(Out, item->Object, holder, true);
            // the choices count where the item offers them (a field of another kind keeps the ones of
            // an earlier filling unused)
            if (item->PropertyType != ptValues && item->PropertyType != ptValuesList) continue;
            for (int32_t v = 0; v < item->Values.Count(); ++v)
                Live.Expect(Out, item->Values.Objects(v), holder + QStringLiteral(", Auswahl \"%1\"").arg(item->Values.Strings(v)),
                            true);
        }
    }
}

} // namespace

QStringList CheckConsistency(const TFrameForm& Form, const automation::TAutomationServer* Server) {
    QStringList out;
    const IOpenProject* open = Form.Project();
    const TProject* doc = open ? open->Document() : nullptr;
    // without a project the window holds nothing of one: an empty set of objects
    TLiveObjects live(doc);
    out << live.Check();
    live.AddProgramObjects(SymbolLibrary);
    // the loaded stratigraphies: their units are the choices of the layers' stratigraphy
    if (StratFiles)
        for (int32_t i = 0; i < StratFiles->Count(); ++i)
            if (const TStratlistWrapper* w = StratFiles->Wrapper(i)) live.AddProgramObjects(&w->Stratalist());

    TMouseCommands& mouse = Form.MouseCommands();
    live.Expect(out, mouse.Hovered(), QStringLiteral("Maus: Objekt unter der Maus"));
    live.Expect(out, mouse.MenuPoint(), QStringLiteral("Maus: Punkt des Polygonmenüs"));
    live.Expect(out, mouse.DraggedPoint(), QStringLiteral("Maus: gezogener Punkt"));

    checkBar(Form.PropBar.get(), QStringLiteral("Eigenschaften"), live, out);
    checkBar(Form.NavBar.get(), QStringLiteral("Navigator"), live, out);
    const TNavigatorCommands& nav = Form.NavigatorCommands();
    for (int p = 0; p < 3; ++p)
        for (int i = 0; i < nav.EntryCount(p); ++i)
            live.Expect(out, nav.EntryObject(p, i), QStringLiteral("Navigator, Eintrag %1/%2").arg(p).arg(i));

    // the list is refilled whenever it is shown again: it holds boreholes only while it shows
    if (Form.CheckListProfile && Form.CheckListProfile->isVisibleTo(&Form))
        for (const gui::TCheckList::TRow& r : Form.CheckListProfile->Rows())
            live.Expect(out, reinterpret_cast<const void*>(r.Key.value<quintptr>()),
                        QStringLiteral("Bohrungen des Schnitts, \"%1\"").arg(r.Text));

    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* o = qobject_cast<gui::TOverviewList*>(w)) {
            if (&o->Project() != doc) {
                out << QStringLiteral("Projektverwaltung: zeigt ein anderes Projekt");
                continue;
            }
            for (int i = 0; i < o->HoleList->topLevelItemCount(); ++i)
                live.Expect(out, o->HoleList->topLevelItem(i)->data(0, Qt::UserRole).value<void*>(),
                            QStringLiteral("Projektverwaltung, Zeile %1").arg(i));
        }
        if (auto* l = qobject_cast<gui::TLegendeDlg*>(w))
            if (l->BoundLegend() && (!doc || l->BoundLegend() != doc->Legend.get()))
                out << QStringLiteral("Legendendialog: gehört zu keinem offenen Projekt");
    }

    if (Server)
        for (void* o : Server->HeldObjects())
            live.Expect(out, o, QStringLiteral("Automation: Objektnummer"));
    return out;
}

} // namespace kv::app
