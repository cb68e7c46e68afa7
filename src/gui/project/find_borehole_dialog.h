#pragma once
// The search dialog "Bohrung suchen": the boreholes whose name contains the search text (any case,
// any position), in project order; OK makes the chosen one active.

#include <QDialog>

class QDialogButtonBox;
class QLineEdit;
class QListWidget;

namespace kv {
class TProfil;
class TProject;
} // namespace kv

namespace kv::gui {

class TFormFindProfil : public QDialog {
    Q_OBJECT
public:
    explicit TFormFindProfil(TProject& Project, QWidget* Parent = nullptr);

    /// Rebuilds the list for the edit's text and selects its first item.
    void OnChangeSearchString();
    /// The borehole of the selected item; null without one.
    TProfil* Chosen() const;

    /// Runs the dialog on the project; 1 after OK (Chosen set), 2 otherwise.
    static int Execute(TProject& Project, TProfil*& Chosen, QWidget* Parent = nullptr);

    QLineEdit* EdtSearch = nullptr;
    QListWidget* ProfilListView = nullptr;
    QDialogButtonBox* Buttons = nullptr;

protected:
    void showEvent(QShowEvent* Event) override;

private:
    TProject& fProject;
};

/// Registers the dialog as the editor "TFormFindProfil" (TProject::FindBorehole).
void RegisterFindBoreholeEditor();

} // namespace kv::gui
