/*
 * Gives marked list views an accessible interface whose children are the rows, each with an action
 * that flips the row's check state through the model. AccessibleCheckRows installs one factory for
 * the whole program and marks the list; the factory answers for marked lists and leaves other
 * objects to Qt. The list's interface creates row interfaces on demand, registers them with Qt and
 * keeps their ids, so a row keeps one interface for as long as it exists. Rows are held by
 * persistent index and so follow insertions and removals around them.
 */
#include "gui/common/accessible_check_rows.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleWidget>
#include <QItemSelectionModel>
#include <QListView>
#include <QPersistentModelIndex>
#include <QPointer>
#include <vector>

namespace kv::gui {

namespace {

/// Marks a list whose rows AccessibleCheckRows makes tickable.
constexpr char MarkProperty[] = "kvAccessibleCheckRows";

/// A row of the list for assistive tools: a list item whose "Toggle" ticks its check box.
class TCheckRowAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    TCheckRowAccessible(QListView* List, const QModelIndex& Index) : FList(List), FIndex(Index) {}

    // Turns false when the list is destroyed or the row leaves the model. A tool may still hold
    // the interface then, so text, rect, state and the actions test this first.
    bool isValid() const override { return FList && FIndex.isValid(); }
    // A row is not a QObject, so Qt cannot find its interface through one; child() registers it by
    // hand instead.
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(FList.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text T) const override {
        return T == QAccessible::Name && isValid() ? FIndex.data(Qt::DisplayRole).toString() : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid()) return {};
        // visualRect counts from the viewport, not from the list with its frame, so the viewport
        // does the mapping to the screen.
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
        const Qt::ItemFlags flags = FIndex.flags();
        s.disabled = !(flags & Qt::ItemIsEnabled);
        s.checkable = bool(flags & Qt::ItemIsUserCheckable);
        // A row without a check state yields an invalid variant, which reads as 0, the value of
        // Qt::Unchecked.
        s.checked = FIndex.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        s.selectable = bool(flags & Qt::ItemIsSelectable);
        s.selected = FList->selectionModel()->isSelected(FIndex);
        s.focusable = true;
        // The keyboard focus stays with the list widget; the current row stands for it while the
        // list has it.
        s.focused = FList->hasFocus() && FList->currentIndex() == FIndex;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType Type) override {
        // The cast moves the pointer to the action base before it becomes void*; a plain this
        // would point to the wrong base.
        return Type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override {
        return tickable() ? QStringList{toggleAction()} : QStringList{};
    }
    void doAction(const QString& Name) override {
        // Tested again here, because the row may have been disabled since a tool read the action
        // names.
        if (Name != toggleAction() || !tickable()) return;
        // A partly checked row does not equal Qt::Checked, so the action ticks it.
        const bool checked = FIndex.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        // Writing through the model sends its usual change signals and leaves the selection alone.
        FList->model()->setData(FIndex, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }
    QStringList keyBindingsForAction(const QString& Name) const override {
        return Name == toggleAction() && tickable() ? QStringList{QStringLiteral("Space")} : QStringList{};
    }

private:
    /// Whether a click would tick the row's box.
    bool tickable() const {
        return isValid() && FList->isEnabled() && (FIndex.flags() & Qt::ItemIsEnabled) &&
               (FIndex.flags() & Qt::ItemIsUserCheckable);
    }

    QPointer<QListView> FList;
    QPersistentModelIndex FIndex;
};

/// The list for assistive tools: its children are its rows.
class TCheckListAccessible : public QAccessibleWidget {
public:
    explicit TCheckListAccessible(QListView* List) : QAccessibleWidget(List, QAccessible::List) {}
    ~TCheckListAccessible() override {
        // The registered interfaces are held by Qt's cache, so they are deleted there by id and
        // not through a pointer.
        for (const auto& [index, id] : FRows)
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override {
        return list()->model() ? list()->model()->rowCount(list()->rootIndex()) : 0;
    }
    // Returns the row's existing interface, or makes and registers one at the first request.
    QAccessibleInterface* child(int Index) const override {
        if (Index < 0 || Index >= childCount()) return nullptr;
        // rows that are gone take their interfaces with them
        for (auto it = FRows.begin(); it != FRows.end();) {
            if (it->first.isValid()) {
                ++it;
                continue;
            }
            QAccessible::deleteAccessibleInterface(it->second);
            it = FRows.erase(it);
        }
        // Compared with the row's present position: the interface made for row 3 answers for row 2
        // once row 0 is removed.
        for (const auto& [index, id] : FRows)
            if (index.row() == Index) return QAccessible::accessibleInterface(id);
        const QModelIndex index = list()->model()->index(Index, 0, list()->rootIndex());
        auto* row = new TCheckRowAccessible(list(), index);
        FRows.push_back({QPersistentModelIndex(index), QAccessible::registerAccessibleInterface(row)});
        return row;
    }
    // Comparing pointers works because child() returns the same interface for a row each time. The
    // search creates interfaces for the rows it passes.
    int indexOfChild(const QAccessibleInterface* Child) const override {
        for (int i = 0; i < childCount(); ++i)
            if (child(i) == Child) return i;
        return -1;
    }
    QAccessibleInterface* childAt(int X, int Y) const override {
        const QModelIndex index = list()->indexAt(list()->viewport()->mapFromGlobal(QPoint(X, Y)));
        return index.isValid() ? child(index.row()) : nullptr;
    }

private:
    QListView* list() const { return static_cast<QListView*>(widget()); }
    // Mutable because child() is const but fills this list and clears out dead rows.
    mutable std::vector<std::pair<QPersistentModelIndex, QAccessible::Id>> FRows;
};

QAccessibleInterface* checkListFactory(const QString&, QObject* Object) {
    auto* list = qobject_cast<QListView*>(Object);
    // A null result lets Qt go on to its other factories. The mark is read only when the interface
    // is created, which is why it must be set before that.
    return list && list->property(MarkProperty).toBool() ? new TCheckListAccessible(list) : nullptr;
}

} // namespace

void AccessibleCheckRows(QListView* List) {
    // A static initialiser runs once, so the factory is installed a single time however many lists
    // are marked.
    static const bool installed = [] {
        QAccessible::installFactory(checkListFactory);
        return true;
    }();
    (void)installed;
    List->setProperty(MarkProperty, true);
}

} // namespace kv::gui
