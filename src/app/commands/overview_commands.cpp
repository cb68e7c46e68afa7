/*
 * Runs the overview window, the borehole search and the file rescue, and reports their effects to
 * the main window through FHost. The overview is created on first use and then kept;
 * FOverviewProject records the document it was built for. ProjectClosed() has to run before that
 * document goes, while ProjectReplaced() moves the existing window to another one.
 */
#include "app/commands/overview_commands.h"

#include "app/commands/command_host.h"
#include "app/commands/edit_commands.h"
#include "app/project_link.h"
#include "core/project/file_rescue.h"
#include "core/project/project.h"
#include "gui/project/overview_list.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/reason_text.h"
#include "platform/ui/message_service.h"

#include <QAction>
#include <QFileDialog>

namespace kv::app {

TOverviewCommands::~TOverviewCommands() {
    ProjectClosed();
}

gui::TOverviewList* TOverviewCommands::Overview() const {
    return FOverview.data();
}

TProject* TOverviewCommands::document() const {
    IOpenProject* p = FHost.Project();
    return p ? p->Document() : nullptr;
}

void TOverviewCommands::ShowOverview() {
    TProject* doc = document();
    if (!doc) return;
    // A window built for another document is discarded; one for the same document is reused and
    // only refilled below.
    if (FOverview && FOverviewProject != doc) ProjectClosed();
    if (!FOverview) {
        FOverview = new gui::TOverviewList(*doc, Parent);
        FOverview->setWindowModality(Qt::ApplicationModal);
        // An application-modal window blocks the main window, so the action must belong to the
        // overview too for its shortcut to work there.
        if (UndoAction) FOverview->addAction(UndoAction);
        FOverviewProject = doc;
        FOverview->OnChanged = [this] {
            FHost.ModifiedAndRepaint();
            FHost.ShowProperties();
            FHost.UpdateUI();
        };
        FOverview->OnDeleted = [this] { FEdit.BoreholeDeleted(); };
        FOverview->OnActiveChanged = [this] {
            FHost.ShowProperties();
            FHost.UpdateUI();
            FHost.RepaintSheet();
        };
    }
    FOverview->RefreshOverview();
    if (CurrentFilename) FOverview->SetFilename(CurrentFilename());
    FOverview->show();
    FOverview->raise();
    FOverview->activateWindow();
}

void TOverviewCommands::RefreshOverview() {
    if (FOverview && FOverviewProject == document()) FOverview->RefreshOverview();
}

// Can be called repeatedly, since deleting null does nothing. The QPointer is already null if the
// parent destroyed the window first.
void TOverviewCommands::ProjectClosed() {
    delete FOverview.data();
    FOverview = nullptr;
    FOverviewProject = nullptr;
}

void TOverviewCommands::ProjectReplaced() {
    TProject* doc = document();
    if (!FOverview || !doc) return;
    // Without this, RefreshOverview() would ignore the window and ShowOverview() would rebuild it.
    FOverviewProject = doc;
    FOverview->SetProject(*doc);
}

bool TOverviewCommands::FindBorehole() {
    TProject* doc = document();
    if (!doc || !doc->FindBorehole()) return false;
    FHost.ShowProperties();
    FHost.UpdateUI();
    FHost.RepaintSheet();
    RefreshOverview();
    return true;
}

void TOverviewCommands::Rescue() {
    QString file;
    if (ChooseRescueFile)
        file = ChooseRescueFile();
    else
        file = QFileDialog::getOpenFileName(Parent, QString(), QString(), QStringLiteral("Koral Vist Datei (*.KVD)"));
    if (file.isEmpty()) return;
    try {
        // Constructing the rescue is inside the try block as well, so a failure before its dialog
        // appears is also reported.
        TFileRescue rescue(file);
        rescue.Edit();
    } catch (const Exception& e) {
        ShowError(ReasonText(e));
    }
}

} // namespace kv::app
