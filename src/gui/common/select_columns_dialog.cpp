/*
 * Offers a list of columns with check boxes and holds the user's choice until the caller reads it.
 * AddColumn appends the entries in the order of the calls, and that order gives the index Checked
 * expects. The check marks live only in the list items, which the user, "Alle" and "Keine" change
 * directly. Nothing is stored here: the box for saving as default is merely a state for the caller
 * to read.
 */
#include "gui/common/select_columns_dialog.h"

#include "gui/common/accessible_check_rows.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv::gui {

TDlgSelectColumns::TDlgSelectColumns(QWidget* Parent) : QDialog(Parent) {
    setObjectName(QStringLiteral("DlgSelectColumns"));
    setWindowTitle(QStringLiteral("Spalten in der Tabelle"));
    setSizeGripEnabled(false);
    auto* layout = new QVBoxLayout(this);
    GroupBox = new QGroupBox(QStringLiteral("Spalten in der Tabellenansicht auswählen"), this);
    auto* groupLayout = new QVBoxLayout(GroupBox);
    LBColumns = new QListWidget(GroupBox);
    LBColumns->setObjectName(QStringLiteral("LBColumns"));
    AccessibleCheckRows(LBColumns);
    // two columns: the entries run top to bottom and wrap into the second column
    LBColumns->setFlow(QListView::TopToBottom);
    LBColumns->setWrapping(true);
    // The entries are laid out again when the list is resized, so the point where they wrap
    // follows its height.
    LBColumns->setResizeMode(QListView::Adjust);
    LBColumns->setMinimumSize(460, 200);
    groupLayout->addWidget(LBColumns);
    auto* allNone = new QHBoxLayout;
    BtnAll = new QPushButton(QStringLiteral("Alle"), GroupBox);
    BtnNone = new QPushButton(QStringLiteral("Keine"), GroupBox);
    allNone->addWidget(BtnAll);
    allNone->addWidget(BtnNone);
    allNone->addStretch(1);
    groupLayout->addLayout(allNone);
    layout->addWidget(GroupBox, 1);
    auto* bottom = new QHBoxLayout;
    CBDefault = new QCheckBox(QStringLiteral("als Vorgabe speichern"), this);
    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    bottom->addWidget(CBDefault);
    bottom->addStretch(1);
    bottom->addWidget(Buttons);
    layout->addLayout(bottom);
    connect(BtnAll, &QPushButton::clicked, this, [this] { BtnAllClick(); });
    connect(BtnNone, &QPushButton::clicked, this, [this] { BtnNoneClick(); });
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void TDlgSelectColumns::AddColumn(const QString& Caption, bool Checked, bool Fixed) {
    // Passing the list to the constructor appends the item and makes the list its owner.
    auto* item = new QListWidgetItem(Caption, LBColumns);
    // Without ItemIsEnabled the user cannot toggle the entry. ItemIsSelectable is left out in both
    // cases, so a click never selects a row.
    item->setFlags(Fixed ? Qt::ItemIsUserCheckable : Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    item->setCheckState(Checked ? Qt::Checked : Qt::Unchecked);
}

bool TDlgSelectColumns::Checked(int Index) const {
    // item() returns null for an index outside the list, which then reads as not checked.
    const QListWidgetItem* item = LBColumns->item(Index);
    return item && item->checkState() == Qt::Checked;
}

void TDlgSelectColumns::checkFromSecond(bool Value) {
    // Starts at row 1, so the first entry keeps its mark; a list with one entry or none is left as
    // it is.
    for (int i = 1; i < LBColumns->count(); ++i)
        LBColumns->item(i)->setCheckState(Value ? Qt::Checked : Qt::Unchecked);
}

void TDlgSelectColumns::BtnAllClick() {
    checkFromSecond(true);
}

void TDlgSelectColumns::BtnNoneClick() {
    checkFromSecond(false);
}

void TDlgSelectColumns::showEvent(QShowEvent* Event) {
    Buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    Buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    // Takes the geometry of the parent's top-level window, which is in screen coordinates, whereas
    // a child widget's would be relative to its own parent. Without a parent the position is left
    // to Qt.
    if (parentWidget()) move(parentWidget()->window()->geometry().center() - rect().center());
    QDialog::showEvent(Event);
}

} // namespace kv::gui
