#include "gui/common/edit_grid.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>

namespace kv::gui {

namespace {

bool isEnter(const QKeyEvent* K) {
    return K->key() == Qt::Key_Return || K->key() == Qt::Key_Enter;
}

/// The line an editor types into: itself, or the line of an editable list.
QLineEdit* editorLine(QWidget* Editor) {
    if (auto* line = qobject_cast<QLineEdit*>(Editor)) return line;
    if (auto* box = qobject_cast<QComboBox*>(Editor)) return box->isEditable() ? box->lineEdit() : nullptr;
    return nullptr;
}

} // namespace

TEditGrid::TEditGrid(QTableView* View, TEnterMove Move, bool FocusOnOpen)
    : QStyledItemDelegate(View), FView(View), FMove(Move), FFocusOnOpen(FocusOnOpen) {
    FView->setItemDelegate(this);
    // a key typed into a cell opens its editor; moving to a cell does not
    FView->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    FView->installEventFilter(this);
}

bool TEditGrid::Editable(const QModelIndex& Index) const {
    return Index.isValid() && (Index.flags() & Qt::ItemIsEditable);
}

int TEditGrid::shownColumn(int Column, int Step) const {
    const QAbstractItemModel* m = FView->model();
    if (!m) return -1;
    const int row = std::max(0, FView->currentIndex().row());
    for (int c = Column; c >= 0 && c < m->columnCount(); c += Step) {
        if (FView->isColumnHidden(c)) continue;
        // a read-only column (row numbers, labels) is passed over when the row has rows at all
        if (m->rowCount() > 0 && !Editable(m->index(std::min(row, m->rowCount() - 1), c))) continue;
        return c;
    }
    return -1;
}

void TEditGrid::Advance() {
    const QAbstractItemModel* m = FView->model();
    const QModelIndex at = FView->currentIndex();
    if (!m || !at.isValid()) return;
    int row = at.row(), col = at.column();
    if (FMove == Right) {
        const int next = shownColumn(col + 1, 1);
        if (next >= 0) {
            FView->setCurrentIndex(m->index(row, next));
            return;
        }
        col = shownColumn(0, 1);
        if (col < 0) return;
    }
    if (row + 1 >= m->rowCount() && !(OnAppendRow && OnAppendRow())) return;
    if (row + 1 >= m->rowCount()) return;
    FView->setCurrentIndex(m->index(row + 1, col));
}

void TEditGrid::Retreat() {
    const QAbstractItemModel* m = FView->model();
    const QModelIndex at = FView->currentIndex();
    if (!m || !at.isValid()) return;
    if (FMove == Right) {
        const int before = shownColumn(at.column() - 1, -1);
        if (before >= 0) {
            FView->setCurrentIndex(m->index(at.row(), before));
            return;
        }
        if (at.row() == 0) return;
        const int last = shownColumn(m->columnCount() - 1, -1);
        if (last >= 0) FView->setCurrentIndex(m->index(at.row() - 1, last));
        return;
    }
    if (at.row() > 0) FView->setCurrentIndex(m->index(at.row() - 1, at.column()));
}

QWidget* TEditGrid::OpenEditor() const {
    // the grid holds no widgets of its own: a widget at the current cell is its editor
    return FView->indexWidget(FView->currentIndex());
}

void TEditGrid::CommitEdit() {
    if (QWidget* editor = OpenEditor()) {
        emit commitData(editor);
        emit closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void TEditGrid::CloseEditorUnchanged() {
    if (QWidget* editor = OpenEditor()) emit closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void TEditGrid::setEditorData(QWidget* Editor, const QModelIndex& Index) const {
    QStyledItemDelegate::setEditorData(Editor, Index);
    // what is typed replaces the value
    if (QLineEdit* line = editorLine(Editor)) line->selectAll();
}

bool TEditGrid::gridKey(QKeyEvent* K, QWidget* Editor) {
    const Qt::KeyboardModifiers mods = K->modifiers() & ~Qt::KeypadModifier;
    // Insert, and Ctrl++ (with Shift where + is a shifted key, or on the keypad)
    if (OnInsertRow && ((K->key() == Qt::Key_Insert && mods == Qt::NoModifier) ||
                        (K->key() == Qt::Key_Plus && (mods & ~Qt::ShiftModifier) == Qt::ControlModifier))) {
        CommitEdit();
        OnInsertRow();
        return true;
    }
    const bool undo = K->matches(QKeySequence::Undo);
    const bool redo =
        K->matches(QKeySequence::Redo) || (K->key() == Qt::Key_Y && K->modifiers() == Qt::ControlModifier);
    if ((undo && OnUndo) || (redo && OnRedo)) {
        // an editor with typing in it takes back its own typing first
        if (QLineEdit* line = Editor ? editorLine(Editor) : nullptr)
            if (undo ? line->isUndoAvailable() : line->isRedoAvailable()) return false;
        CloseEditorUnchanged();
        undo ? OnUndo() : OnRedo();
        return true;
    }
    if (isEnter(K) && !(K->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
        // the edit is taken here and now, and the grid moves once
        CommitEdit();
        Advance();
        return true;
    }
    if (!Editor && OnKey) return OnKey(K);
    return false;
}

bool TEditGrid::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == FView) {
        if (Event->type() == QEvent::Show && !FOpened) {
            FOpened = true;
            if (FFocusOnOpen) {
                FView->setFocus();
                const QAbstractItemModel* m = FView->model();
                if (m && m->rowCount() > 0 && !FView->currentIndex().isValid()) {
                    const int col = shownColumn(0, 1);
                    if (col >= 0) FView->setCurrentIndex(m->index(0, col));
                }
            }
        }
        // the view's keys while no cell is edited (a key an editor passes on is the editor's)
        if (Event->type() == QEvent::KeyPress && !OpenEditor())
            return gridKey(static_cast<QKeyEvent*>(Event), nullptr);
        return false;
    }
    // the keys of a cell's editor
    if (auto* editor = qobject_cast<QWidget*>(Watched); editor && Event->type() == QEvent::KeyPress)
        if (gridKey(static_cast<QKeyEvent*>(Event), editor)) return true;
    return QStyledItemDelegate::eventFilter(Watched, Event);
}

} // namespace kv::gui
