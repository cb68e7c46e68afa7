/*
 * Turns mouse events of a list's viewport into moves of its entries. A press remembers the row and
 * point, moves beyond the drag distance start the drag, and the release works out the target row,
 * moves the item and reports it. FRow below zero means that no entry is held.
 */
#include "gui/common/list_row_drag.h"

#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>

namespace kv::gui {

TListRowDrag::TListRowDrag(QListWidget* List) : QObject(List), FList(List), FViewport(List->viewport()) {
    FViewport->installEventFilter(this);
}

int TListRowDrag::dropRow(QPoint Pos) const {
    const int n = FList->count();
    if (n == 0) return -1;
    const int row = FList->indexAt(Pos).row();
    if (row >= 0) return row;
    // beside the entries: under the last one to the end, else to the top
    const QRect last = FList->visualItemRect(FList->item(n - 1));
    return Pos.y() > last.bottom() ? n - 1 : 0;
}

bool TListRowDrag::eventFilter(QObject* Watched, QEvent* Event) {
    // only mouse events are looked at (others also come while the list is being destroyed)
    const QEvent::Type type = Event->type();
    if ((type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease) ||
        Watched != FViewport)
        return QObject::eventFilter(Watched, Event);
    auto* mouse = static_cast<QMouseEvent*>(Event);
    const QPoint pos = mouse->position().toPoint();
    if (type == QEvent::MouseButtonPress) {
        FDragging = false;
        FRow = -1;
        if (mouse->button() == Qt::LeftButton && (!Enabled || Enabled())) {
            FRow = FList->indexAt(pos).row();
            FStart = pos;
        }
        // The press still reaches the list, which handles it as an ordinary click until a drag
        // begins.
        return false;
    }
    if (FRow < 0) return false;
    if (type == QEvent::MouseMove) {
        if (!(mouse->buttons() & Qt::LeftButton)) return false;
        if (!FDragging) {
            if ((pos - FStart).manhattanLength() < QApplication::startDragDistance()) return false;
            FDragging = true;
            FViewport->setCursor(Qt::DragMoveCursor);
        }
        return true;
    }
    // the release
    const int from = FRow;
    const bool dragging = FDragging;
    // The state is cleared before Moved runs, so the handler already sees Dragging() as false.
    FRow = -1;
    FDragging = false;
    if (!dragging) return false;
    FViewport->unsetCursor();
    const int to = dropRow(pos);
    // The count is checked again because the list may have become shorter since the press.
    if (to >= 0 && to != from && from < FList->count()) {
        // Taking the item out shifts the later rows up, so the same index suits both directions:
        // in A B C D, 0 to 2 gives B C A D, and 3 to 1 gives A D B C.
        QListWidgetItem* item = FList->takeItem(from);
        FList->insertItem(to, item);
        FList->setCurrentItem(item);
        if (Moved) Moved(from, to);
    }
    return true;
}

} // namespace kv::gui
