#pragma once
// The project overview window "Projektverwaltung", the borehole search "Bohrung suchen..." and the
// rescue of boreholes from a damaged project file ("Retten...").
//
// The overview window belongs to the project it shows: it is made when first asked for and freed
// when that project is closed (ProjectClosed); it is modal while shown. A borehole deleted there is
// brought back by the window's "Rückgängig" (Ctrl+Z, also in the overview), as one deleted on the sheet.

#include <QPointer>
#include <QString>
#include <functional>

class QAction;
class QWidget;

namespace kv {
class TProject;
}

namespace kv::gui {
class TOverviewList;
}

namespace kv::app {

class ICommandHost;
class TEditCommands;

class TOverviewCommands {
public:
    /// Edit: the window's edit commands, which make a delete in the overview undoable as their own.
    TOverviewCommands(ICommandHost& Host, TEditCommands& Edit) : FHost(Host), FEdit(Edit) {}
    ~TOverviewCommands();

    /// Shows the overview of the open project (filled anew); nothing without a project.
    void ShowOverview();
    /// The overview window while it exists; null otherwise.
    gui::TOverviewList* Overview() const;
    /// The overview's rows again from the project, when it exists.
    void RefreshOverview();
    /// Frees the overview; run before the project is closed.
    void ProjectClosed();
    /// The window's project was replaced by the same project at an earlier step (undo): an open
    /// overview lists the project now shown.
    void ProjectReplaced();

    /// "Bohrung suchen...": the search dialog; after OK the chosen borehole is active, the inspector
    /// shows it and the sheet repaints. True after OK.
    bool FindBorehole();

    /// "Retten...": asks for a damaged file, scans it and shows the rescue window. A file that cannot
    /// be read is reported.
    void Rescue();

    /// The file dialog of the rescue (filter "Koral Vist Datei|*.KVD"); unset: the file dialog.
    std::function<QString()> ChooseRescueFile;
    /// The project's file name, for the overview's status bar.
    std::function<QString()> CurrentFilename;
    /// The parent of the windows.
    QWidget* Parent = nullptr;
    /// The window's "Rückgängig": its shortcut works in the overview too, where it takes back the
    /// overview's last deletion.
    QAction* UndoAction = nullptr;

private:
    TProject* document() const;
    ICommandHost& FHost;
    TEditCommands& FEdit;
    QPointer<gui::TOverviewList> FOverview;
    TProject* FOverviewProject = nullptr;
};

} // namespace kv::app
