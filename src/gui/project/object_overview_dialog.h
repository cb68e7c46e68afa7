#pragma once
// The overview dialog "Übersicht": a report list of draw items with their name, depth and state
// ("OK" or "ungültig"). Delete removes the marked item after a question, the link "ungültige Objekte
// löschen" every invalid one; a double click edits an item; a click on the first or second heading
// sorts by name or by depth.

#include <QDialog>
#include <functional>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace kv {
class TObject;
class TObjectList;
} // namespace kv

namespace kv::gui {

class TOverviewForm : public QDialog {
    Q_OBJECT
public:
    explicit TOverviewForm(QWidget* Parent = nullptr);

    /// Rebuilds the rows, one per object of List in list order.
    void SetObjectList(TObjectList* List);
    /// How an object is deleted (removed from the list and freed); unset: the dialog does both.
    std::function<void(TObject*)> DeleteItem;

    /// "ungültige Objekte löschen": every row of an invalid object goes, from the last to the first.
    void Label1Click();
    /// Column 0 sorts by name, column 1 by depth (rows without a readable depth last); column 2 not.
    void ListView1ColumnClick(int Column);
    /// The selected row's object is edited; after a change its row shows it anew.
    void ListView1DblClick();
    /// Delete with a selected row asks, then deletes the object and its row.
    void DeleteSelected();

    /// Whether an object was deleted or edited.
    bool Changed() const { return FChanged; }

    QTreeWidget* ListView1 = nullptr;
    QLabel* Label1 = nullptr;

protected:
    void keyPressEvent(QKeyEvent* Event) override;

private:
    void fillRow(QTreeWidgetItem* Row, TObject* Object);
    void deleteObject(TObject* Object);
    TObjectList* fObjectList = nullptr;
    bool FChanged = false;
};

/// Registers the dialog as the editor of overview requests.
void RegisterOverviewEditor();

} // namespace kv::gui
