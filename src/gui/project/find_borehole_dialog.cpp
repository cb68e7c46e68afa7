/*
 * Shows the project's boreholes that match a search text and hands the selected one back to the
 * caller. Each change of the text rebuilds the list, whose items carry plain pointers to boreholes
 * the project owns. Chosen() checks such a pointer against the project before returning it. The
 * editor registry reaches the dialog through a request that holds the project and receives the
 * result.
 */
#include "gui/project/find_borehole_dialog.h"

#include "core/borehole/borehole.h"
#include "core/project/project.h"
#include "platform/ui/editor_registry.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv::gui {

TFormFindProfil::TFormFindProfil(TProject& Project, QWidget* Parent) : QDialog(Parent), fProject(Project) {
    setObjectName(QStringLiteral("FormFindProfil"));
    setWindowTitle(QStringLiteral("Bohrung suchen"));
    auto* layout = new QVBoxLayout(this);
    EdtSearch = new QLineEdit(this);
    EdtSearch->setObjectName(QStringLiteral("EdtSearch"));
    EdtSearch->setToolTip(QStringLiteral("Suchtext eingeben"));
    EdtSearch->setPlaceholderText(QStringLiteral("Suchtext eingeben"));
    // the clear button empties the text and keeps the focus in the edit
    EdtSearch->setClearButtonEnabled(true);
    ProfilListView = new QListWidget(this);
    ProfilListView->setObjectName(QStringLiteral("ProfilListView"));
    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    Buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    layout->addWidget(EdtSearch);
    layout->addWidget(ProfilListView);
    layout->addWidget(Buttons);
    connect(EdtSearch, &QLineEdit::textChanged, this, [this] { OnChangeSearchString(); });
    connect(ProfilListView, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(320, 360);
    OnChangeSearchString();
}

// Updates are off during the rebuild so that the list is repainted once and not for every item.
void TFormFindProfil::OnChangeSearchString() {
    ProfilListView->setUpdatesEnabled(false);
    ProfilListView->clear();
    for (TProfil* p : fProject.BoreholesMatching(EdtSearch->text())) {
        auto* item = new QListWidgetItem(p->Name(), ProfilListView);
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(p)));
    }
    // Selecting the first match lets OK take it without a click in the list. With no match there
    // is no current item and Chosen() returns null.
    if (ProfilListView->count() > 0) ProfilListView->setCurrentRow(0);
    ProfilListView->setUpdatesEnabled(true);
}

// An item can be current without being selected, for example after a Ctrl+click on it in some
// selection modes, so both are required.
TProfil* TFormFindProfil::Chosen() const {
    QListWidgetItem* item = ProfilListView->currentItem();
    if (!item || !item->isSelected()) return nullptr;
    auto* p = static_cast<TProfil*>(item->data(Qt::UserRole).value<void*>());
    // only a borehole the project still holds
    return fProject.IndexOf(p) >= 0 ? p : nullptr;
}

void TFormFindProfil::showEvent(QShowEvent* Event) {
    QDialog::showEvent(Event);
    EdtSearch->setFocus();
}

// Chosen is written only after OK, and is then null when no row was selected, so the caller must
// test it even on EditChanged. After a cancel it keeps its old value.
int TFormFindProfil::Execute(TProject& Project, TProfil*& Chosen, QWidget* Parent) {
    TFormFindProfil dlg(Project, Parent ? Parent : QApplication::activeWindow());
    dlg.EdtSearch->clear();
    dlg.OnChangeSearchString();
    if (dlg.exec() != QDialog::Accepted) return EditNothingDone;
    Chosen = dlg.Chosen();
    return EditChanged;
}

// The registry passes an untyped pointer, which must point to a TFindBoreholeRequest. A null
// request or one without a project ends as if cancelled, without opening the dialog.
void RegisterFindBoreholeEditor() {
    RegisterEditor(QStringLiteral("TFormFindProfil"), [](void* Item) {
        auto* request = static_cast<TFindBoreholeRequest*>(Item);
        if (!request || !request->Project) return EditNothingDone;
        return TFormFindProfil::Execute(*request->Project, request->Chosen);
    });
}

} // namespace kv::gui
