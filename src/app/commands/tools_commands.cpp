/*
 * Edits the choice lists kept as text files and carries saved lines into the running program. One
 * Tag selects the file, the list in memory and the inspector item, so these selections must agree.
 * Nothing in memory changes until the editor reports success.
 */
#include "app/commands/tools_commands.h"

#include "app/frame_form.h"
#include "app/string_editor.h"
#include "core/foundation/kvd_types.h"
#include "core/settings/choice_lists.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/reason_text.h"
#include "platform/ui/inspector.h"
#include "platform/ui/message_service.h"

#include <QDir>

namespace kv::app {

namespace {

// Needs a Tag from 1 to 3, since every value other than 1 and 2 yields the last caption.
QString captionOf(int Tag) {
    return Tag == 1   ? QStringLiteral("Bohrgut")
           : Tag == 2 ? QStringLiteral("Bohrvorgang")
                      : QStringLiteral("Farbe");
}

} // namespace

TToolsCommands::TToolsCommands(TFrameForm& Form) : FForm(Form) {}

QString TToolsCommands::ChoiceListFile(int Tag) {
    const char* name = Tag == 1   ? "Bohrgut.txt"
                       : Tag == 2 ? "Vorgang.txt"
                       : Tag == 3 ? "Farben.txt"
                                  : nullptr;
    if (!name) return {};
    return QDir(DataFolder()).filePath(QString::fromLatin1(name));
}

bool TToolsCommands::EditChoiceList(int Tag) {
    const QString file = ChoiceListFile(Tag);
    // Tags outside 1 to 3 end here, so the selections below can treat the remaining case as 3.
    if (file.isEmpty()) return false;
    TStringEditorDlg editor;
    editor.Filename = file;
    editor.ExecModal = ExecModal;
    try {
        if (!editor.Execute(&FForm)) return false;
    } catch (const Exception& e) {
        ShowError(ReasonText(e));
        return false;
    }
    // A reference, so the assignment replaces the program-wide list itself.
    TStringList& list = Tag == 1 ? CondMaterialList : Tag == 2 ? CondProgressList : ColorList;
    list = editor.Items;
    if (FForm.PropBar && FForm.PropBar->HasPanels())
        if (TInspectorPanel* panel = FForm.PropBar->Panel(0))
            // only while the panel shows a layer: the item is then the list's own
            if (TInspectorItem* item = panel->Item(Tag + 2); item && item->Caption == captionOf(Tag)) {
                // Tag 2, for example, reaches item 4 of panel 0.
                item->Values = editor.Items;
                FForm.PropBar->Changed();
            }
    return true;
}

} // namespace kv::app
