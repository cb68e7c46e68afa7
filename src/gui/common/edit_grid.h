#pragma once
// The one way an editable grid of the program takes its keys. Attached to a table view, it is the
// view's item delegate and key filter at once, so that a key acts exactly once whether a cell is
// being edited or not:
// - Enter (Return or the keypad's Enter) takes the edit and moves one cell: down the column, or to the
//   next shown cell of the row and from the row's last to the first of the next row. Below the last
//   row a row is added when OnAppendRow allows it; otherwise the cell stays.
// - Typing into a cell that is not being edited replaces its value: the editor opens with its text
//   selected, and the key typed replaces it. Moving to another cell opens no editor.
// - When the grid's dialog opens the grid has the keyboard focus, on its first editable cell.
// - Insert and Ctrl++ run OnInsertRow; Ctrl+Z runs OnUndo, Ctrl+Y and Ctrl+Shift+Z OnRedo, also while
//   a cell is being edited, once its editor has taken back its own typing. Without a handler the key
//   does what the view does with it.
// - OnKey sees the grid's other keys while no cell is edited (Delete, copy, paste); true takes the key.
//
//   auto* grid = new TEditGrid(Table, TEditGrid::Down);
//   grid->OnAppendRow = [Table] { Table->insertRow(Table->rowCount()); return true; };

#include <QStyledItemDelegate>
#include <functional>

class QKeyEvent;
class QTableView;

namespace kv::gui {

class TEditGrid : public QStyledItemDelegate {
    Q_OBJECT
public:
    enum TEnterMove { Down, Right };
    /// Becomes View's item delegate and watches its keys; the view owns it. FocusOnOpen: the grid
    /// takes the focus when it is first shown.
    explicit TEditGrid(QTableView* View, TEnterMove Move = Down, bool FocusOnOpen = true);

    std::function<bool()> OnAppendRow;
    std::function<void()> OnInsertRow;
    std::function<bool()> OnUndo;
    std::function<bool()> OnRedo;
    std::function<bool(QKeyEvent* Key)> OnKey;

    QTableView* View() const { return FView; }
    /// Enter: the next cell (see above).
    void Advance();
    /// The cell before the current one (Right: the last shown cell of the row above after the first).
    void Retreat();
    /// The editor open in the grid, or null.
    QWidget* OpenEditor() const;
    /// An open editor hands its text to the cell and closes.
    void CommitEdit();
    /// An open editor closes without handing on its text.
    void CloseEditorUnchanged();
    /// Whether Index can be edited.
    bool Editable(const QModelIndex& Index) const;

    void setEditorData(QWidget* Editor, const QModelIndex& Index) const override;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    /// The grid's own keys, in the view or in an editor; true when taken.
    bool gridKey(QKeyEvent* Key, QWidget* Editor);
    /// The first shown column from Column on in Step's direction; -1 when there is none.
    int shownColumn(int Column, int Step) const;

    QTableView* FView;
    TEnterMove FMove;
    bool FFocusOnOpen;
    bool FOpened = false;
};

} // namespace kv::gui
