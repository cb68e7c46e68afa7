/*
 * Connects the two diagram kinds to their dialogs and routes inspector button presses to them. The
 * item's dynamic type picks the branch, and only EditChanged from its editor counts as a document
 * change.
 */
#include "app/commands/diagram_commands.h"

#include "app/frame_form.h"
#include "app/project_link.h"
#include "app/spreadsheet_file.h"
#include "core/logsymbols/blow_count_diagram.h"
#include "core/logsymbols/diagram_symbol.h"
#include "gui/logsymbols/blow_count_dialog.h"
#include "gui/logsymbols/diagram_properties_dialog.h"
#include "platform/ui/editor_registry.h"
#include "platform/ui/inspector.h"

#include <QFileInfo>

namespace kv::app {

void RegisterDiagramEditors() {
    // The names are looked up on each call, so they follow the project open then; without a window
    // or project the list is empty.
    gui::RegisterBlowCountEditor([] {
        const IOpenProject* p = FrameForm ? FrameForm->Project() : nullptr;
        return p ? QStringList{p->ProjectName(), p->ActiveBoreholeName()} : QStringList();
    });
    gui::RegisterDiagramEditor([](const QString& FileName) {
        // Only the extension picks the reader: "Werte.XLS" goes to ReadXlsFile, a name without
        // extension to ReadXlsxFile.
        return QFileInfo(FileName).suffix().compare(QLatin1String("xls"), Qt::CaseInsensitive) == 0
                   ? ReadXlsFile(FileName)
                   : ReadXlsxFile(FileName);
    });
}

bool DiagramPanelButton(TDrawItem& Item, const TInspectorBar& Bar, const TInspectorItem& Button,
                        const TNotifyEvent& Redraw, bool& Handled) {
    Handled = false;
    if (auto* blows = dynamic_cast<TSchlagzahldiagramm*>(&Item)) {
        Handled = true;
        for (int32_t p = 0; p < Bar.PanelCount(); ++p) {
            const TInspectorPanel* panel = Bar.Panel(p);
            if (panel->Caption != QLatin1String("Darstellung")) continue;
            // The button is matched by address, so Button must be the panel's own item, not a
            // copy.
            for (int32_t i = 0; i < panel->ItemCount(); ++i)
                if (panel->Item(i) == &Button) {
                    blows->WriteToRegistry();
                    // Saving defaults leaves the document as it was.
                    return false;
                }
        }
        return blows->Edit() == EditChanged;
    }
    if (auto* diagram = dynamic_cast<TKVChart*>(&Item)) {
        Handled = true;
        diagram->OnApplySettings = Redraw;
        return diagram->Edit() == EditChanged;
    }
    return false;
}

} // namespace kv::app
