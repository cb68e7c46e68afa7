#include "gui/common/check_list.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleWidget>
#include <QItemSelectionModel>
#include <QPersistentModelIndex>
#include <QPointer>
#include <algorithm>

namespace kv::gui {

namespace {

/// The check state a row showed last, so that a change of its text is not taken for a tick.
constexpr int ShownCheckRole = Qt::UserRole + 1;

/// A row of the list for assistive tools: a list item with a check box whose "Toggle" ticks it.
class TCheckRowAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    TCheckRowAccessible(TCheckList* List, const QModelIndex& Index) : FList(List), FIndex(Index) {}

    bool isValid() const override { return FList && FIndex.isValid(); }
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(FList.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text T) const override {
        return T == QAccessible::Name && isValid() ? FIndex.data(Qt::DisplayRole).toString() : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid()) return {};
        const QRect r = FList->visualRect(FIndex);
        return {FList->viewport()->mapToGlobal(r.topLeft()), r.size()};
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.checkable = true;
        s.checked = FIndex.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        s.selectable = s.focusable = true;
        s.selected = FList->selectionModel()->isSelected(FIndex);
        s.focused = FList->hasFocus() && FList->currentIndex() == FIndex;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType Type) override {
        return Type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override { return {toggleAction()}; }
    void doAction(const QString& Name) override {
        if (Name != toggleAction() || !isValid()) return;
        QListWidgetItem* item = FList->item(FIndex.row());
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
    QStringList keyBindingsForAction(const QString& Name) const override {
        return Name == toggleAction() ? QStringList{QStringLiteral("Space")} : QStringList{};
    }

private:
    QPointer<TCheckList> FList;
    QPersistentModelIndex FIndex;
};

/// The list for assistive tools: its children are its rows.
class TCheckListAccessible : public QAccessibleWidget {
public:
    explicit TCheckListAccessible(TCheckList* List) : QAccessibleWidget(List, QAccessible::List) {}
    ~TCheckListAccessible() override {
        for (const auto& [index, id] : FRows)
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return list()->count(); }
    QAccessibleInterface* child(int Index) const override {
        if (Index < 0 || Index >= list()->count()) return nullptr;
        // rows that are gone take their interfaces with them
        for (auto it = FRows.begin(); it != FRows.end();) {
            if (it->first.isValid()) {
                ++it;
                continue;
            }
            QAccessible::deleteAccessibleInterface(it->second);
            it = FRows.erase(it);
        }
        for (const auto& [index, id] : FRows)
            if (index.row() == Index) return QAccessible::accessibleInterface(id);
        auto* row = new TCheckRowAccessible(list(), list()->model()->index(Index, 0));
        FRows.push_back({QPersistentModelIndex(list()->model()->index(Index, 0)), QAccessible::registerAccessibleInterface(row)});
        return row;
    }
    int indexOfChild(const QAccessibleInterface* Child) const override {
        for (int i = 0; i < childCount(); ++i)
            if (child(i) == Child) return i;
        return -1;
    }
    QAccessibleInterface* childAt(int X, int Y) const override {
        const QPoint at = list()->viewport()->mapFromGlobal(QPoint(X, Y));
        const QModelIndex index = list()->indexAt(at);
        return index.isValid() ? child(index.row()) : nullptr;
    }

private:
    TCheckList* list() const { return static_cast<TCheckList*>(widget()); }
    mutable std::vector<std::pair<QPersistentModelIndex, QAccessible::Id>> FRows;
};

QAccessibleInterface* checkListFactory(const QString& ClassName, QObject* Object) {
    if (ClassName != QLatin1String(TCheckList::staticMetaObject.className())) return nullptr;
    auto* list = qobject_cast<TCheckList*>(Object);
    return list ? new TCheckListAccessible(list) : nullptr;
}

} // namespace

TCheckList::TCheckList(QWidget* Parent) : QListWidget(Parent) {
    static const bool installed = [] {
        QAccessible::installFactory(checkListFactory);
        return true;
    }();
    (void)installed;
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
    const QVariant current = currentItem() ? currentItem()->data(KeyRole) : QVariant();
    QVariantList selected;
    for (const QListWidgetItem* it : selectedItems())
        selected << it->data(KeyRole);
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
        if (current.isValid() && item(i)->data(KeyRole) == current)
            selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        if (selected.contains(item(i)->data(KeyRole))) selection.select(index, index);
    }
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void TCheckList::itemTicked(QListWidgetItem* Item) {
    const bool checked = Item->checkState() == Qt::Checked;
    if (FApplying || Item->data(ShownCheckRole).toBool() == checked) return;
    Item->setData(ShownCheckRole, checked);
    QList<int> rows{row(Item)};
    // a tick on one of the selected rows is a tick on all of them
    if (Item->isSelected()) {
        FApplying = true;
        for (QListWidgetItem* other : selectedItems()) {
            if (other == Item || (other->checkState() == Qt::Checked) == checked) continue;
            other->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
            other->setData(ShownCheckRole, checked);
            rows << row(other);
        }
        FApplying = false;
    }
    std::sort(rows.begin(), rows.end());
    emit Ticked(rows, checked);
}

} // namespace kv::gui
