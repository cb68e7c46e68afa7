#pragma once
// A list of entries with check boxes that is worked by mouse, keyboard and assistive tools alike:
// the arrows move the current row, Space ticks it (or unticks it), Shift and Ctrl select several
// rows, and a tick given to one of the selected rows is given to all of them. The rows' "Toggle"
// action of the accessibility interface ticks as Space does.
//
//   auto* list = new TCheckList(Parent);
//   connect(list, &TCheckList::Ticked, [](const QList<int>& Rows, bool Checked) { ... });
//
// The rows' check states have changed when Ticked is sent; a list refilled with the same entries keeps
// its current row and selection through Refill.

#include <QListWidget>
#include <QVariant>

namespace kv::gui {

class TCheckList : public QListWidget {
    Q_OBJECT
public:
    /// One row as Refill shows it; Key tells the rows apart across a refill.
    struct TRow {
        QString Text;
        bool Checked = false;
        QVariant Key;
        bool operator==(const TRow&) const = default;
    };

    explicit TCheckList(QWidget* Parent = nullptr);

    /// The role of a row's key.
    static constexpr int KeyRole = Qt::UserRole;

    /// The rows as the list shows them.
    QList<TRow> Rows() const;
    /// Shows Rows unless the list shows them already; the current row and the selection stay on the
    /// rows of the same keys. Ticked is not sent.
    void Refill(const QList<TRow>& Rows);

signals:
    /// The user ticked (Checked) or unticked the rows, in ascending order.
    void Ticked(const QList<int>& Rows, bool Checked);

private:
    void itemTicked(QListWidgetItem* Item);
    bool FApplying = false;
};

} // namespace kv::gui
