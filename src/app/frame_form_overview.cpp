// The main window's actions of the project overview, the borehole search and the file rescue.
#include "app/commands/overview_commands.h"
#include "app/frame_form.h"

#include <QAction>
#include <QMenu>

namespace kv::app {

void TFrameForm::createOverviewActions() {
    ActionProjectOverview = new QAction(QStringLiteral("Projektverwaltung..."), this);
    ActionProjectOverview->setObjectName(QStringLiteral("ActionProjectOverview"));
    ActionFindBorehole = new QAction(QStringLiteral("Bohrung suchen..."), this);
    ActionFindBorehole->setObjectName(QStringLiteral("ActionFindBorehole"));
    ActionFindBorehole->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    EditMenu->addSeparator();
    EditMenu->addAction(ActionFindBorehole);
    ProjectMenu->addAction(ActionProjectOverview);
    // the shortcut works wherever the window has the focus
    addAction(ActionFindBorehole);

    FOverviewCommands->Parent = this;
    FOverviewCommands->CurrentFilename = [this] { return Filename(); };
    connect(ActionProjectOverview, &QAction::triggered, this, [this] { FOverviewCommands->ShowOverview(); });
    connect(ActionFindBorehole, &QAction::triggered, this, [this] { FOverviewCommands->FindBorehole(); });
    connect(Rescue1, &QAction::triggered, this, [this] { FOverviewCommands->Rescue(); });
}

} // namespace kv::app
