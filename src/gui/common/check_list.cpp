/*
 * Turns a change of a row's check box into one Ticked signal, after giving the new state to the
 * whole selection if the row belongs to it. QListWidget reports changes of text, data and check
 * state alike, so each row stores the check state last dealt with, and itemTicked acts only when
 * the box differs from it.
 */
#include "gui/common/check_list.h"

#include "gui/common/accessible_check_rows.h"

#include <QItemSelectionModel>
#include <algorithm>

namespace kv::gui {

namespace {

/// The check state a row showed last, so that a change of its text is not taken for a tick.
constexpr int ShownCheckRole = Qt::UserRole + 1;

} // namespace

TCheckList::TCheckList(QWidget* Parent) : QListWidget(Parent) {
    AccessibleCheckRows(this);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(this, &QListWidget::itemChanged, this, &TCheckList::itemTicked);
}

QList<TCheckList::TRow> TCheckList::Rows() const {
    QList<TRow> rows;
    for (int i = 0; i < count(); ++i) {
        const QListWidgetItem* it = item(i);
        rows.append({it->text(), it->checkState() == Qt::Checked, it->data(KeyRole)});
    }
    return rows;
}

void TCheckList::Refill(const QList<TRow>& Rows) {
    if (this->Rows() == Rows) return;
    // The keys are copied before clear() destroys the items that hold them.
    const QVariant current = currentItem() ? currentItem()->data(KeyRole) : QVariant();
    QVariantList selected;
    for (const QListWidgetItem* it : selectedItems())
        selected << it->data(KeyRole);
    // Keeps the new items from reaching itemTicked; the model is a separate object and still
    // informs the view.
    const QSignalBlocker block(this);
    clear();
    for (const TRow& r : Rows) {
        auto* it = new QListWidgetItem(r.Text, this);
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        it->setCheckState(r.Checked ? Qt::Checked : Qt::Unchecked);
        it->setData(ShownCheckRole, r.Checked);
        it->setData(KeyRole, r.Key);
    }
    QItemSelection selection;
    for (int i = 0; i < count(); ++i) {
        const QModelIndex index = model()->index(i, 0);
        // NoUpdate moves the current row without touching the selection, which is set in one step
        // below.
        if (current.isValid() && item(i)->data(KeyRole) == current)
            selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        if (selected.contains(item(i)->data(KeyRole))) selection.select(index, index);
    }
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void TCheckList::itemTicked(QListWidgetItem* Item) {
    const bool checked = Item->checkState() == Qt::Checked;
    if (FApplying || Item->data(ShownCheckRole).toBool() == checked) return;
    // This sends itemChanged again; the nested call finds both states equal and returns.
    Item->setData(ShownCheckRole, checked);
    QList<int> rows{row(Item)};
    // a tick on one of the selected rows is a tick on all of them
    if (Item->isSelected()) {
        // Without the flag, each setCheckState below would re-enter before the stored state is
        // updated and send a Ticked of its own.
        FApplying = true;
        for (QListWidgetItem* other : selectedItems()) {
            if (other == Item || (other->checkState() == Qt::Checked) == checked) continue;
            other->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
            other->setData(ShownCheckRole, checked);
            rows << row(other);
        }
        FApplying = false;
    }
    // The ticked row comes first in the list: 5 with 2 and 7 selected becomes 2, 5, 7.
    std::sort(rows.begin(), rows.end());
    emit Ticked(rows, checked);
}

} // namespace kv::gui
