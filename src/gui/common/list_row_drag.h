#pragma once
// Reordering the entries of a list widget with the mouse: an entry pressed with the left button and
// moved farther than the drag distance is dragged; released over another entry it moves to that place
// (above the entry it is dropped on when dragged up, below it when dragged down; below the last entry
// when released under the list's end), keeping its check state and flags, and Moved runs. A drag
// neither toggles a check box nor changes the selection on the way. While Enabled says no, the list
// behaves as usual.
//
//   auto* drag = new TListRowDrag(List);
//   drag->Enabled = [] { return !Projected; };
//   drag->Moved = [](int From, int To) { ... };

#include <QObject>
#include <QPoint>
#include <functional>

class QListWidget;
class QWidget;

namespace kv::gui {

class TListRowDrag : public QObject {
public:
    /// Watches List's viewport; the list owns the object.
    explicit TListRowDrag(QListWidget* List);

    /// Whether entries can be dragged now; without it they always can.
    std::function<bool()> Enabled;
    /// The entry at row From was moved to row To (already done in the list).
    std::function<void(int From, int To)> Moved;

    /// A drag is in progress.
    bool Dragging() const { return FDragging; }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    /// The row an entry dragged from FRow lands on when released at a viewport point.
    int dropRow(QPoint Pos) const;

    QListWidget* FList;
    QWidget* FViewport;
    int FRow = -1;
    QPoint FStart;
    bool FDragging = false;
};

} // namespace kv::gui
