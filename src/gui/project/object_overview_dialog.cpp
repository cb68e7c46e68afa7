/*
 * Lists the objects of a TObjectList in a table where they can be edited, deleted and sorted. Each
 * row carries a raw pointer to its object, which fillRow stores and objectOf reads back, so rows
 * can be reordered freely without losing their object. Deletions from the keyboard and from the
 * link both end in deleteObject, after the row has gone. Changes take effect at once, and FChanged
 * collects them for the result that the registered editor returns when the dialog closes.
 */
#include "gui/project/object_overview_dialog.h"

#include "core/column/draw_item.h"
#include "core/foundation/object_list.h"
#include "core/project/object_overview.h"
#include "platform/rtl/format_settings.h"
#include "platform/ui/editor_registry.h"
#include "platform/ui/message_service.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

namespace kv::gui {

namespace {
// The data role in column 0 that holds the object pointer; the row does not own the object.
constexpr int ObjectRole = Qt::UserRole + 1;

// fillRow stores a TObject* as void*, so it must be cast back to exactly that type; a narrower
// type is then reached with dynamic_cast.
TObject* objectOf(const QTreeWidgetItem* Row) {
    return Row ? static_cast<TObject*>(Row->data(0, ObjectRole).value<void*>()) : nullptr;
}

// Reads the cell's text and not the object, so sorting compares depths as rounded for display.
// Rows that are not draw items have no second cell and yield no depth.
std::optional<double> depthOf(const QTreeWidgetItem* Row) {
    double v = 0;
    if (Row->columnCount() < 2 || !TryStrToFloat(Row->text(1), v)) return std::nullopt;
    return v;
}
} // namespace

TOverviewForm::TOverviewForm(QWidget* Parent) : QDialog(Parent) {
    setObjectName(QStringLiteral("OverviewForm"));
    setWindowTitle(QStringLiteral("Übersicht"));
    setMinimumSize(100, 100);
    auto* layout = new QVBoxLayout(this);
    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setRootIsDecorated(false);
    // Cells are not edited in place; a double click opens the object's own editor instead.
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setToolTip(QStringLiteral("Um ein Objekt zu löschen markieren Sie es und drücken ENTF"));
    ListView1->setHeaderLabels({QStringLiteral("Bezeichnung"), QStringLiteral("Tiefe [m]"), QStringLiteral("Status")});
    ListView1->setColumnWidth(0, 150);
    ListView1->setColumnWidth(1, 100);
    ListView1->setColumnWidth(2, 100);
    ListView1->header()->setSectionsClickable(true);
    connect(ListView1->header(), &QHeaderView::sectionClicked, this, [this](int c) { ListView1ColumnClick(c); });
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, [this] { ListView1DblClick(); });
    layout->addWidget(ListView1);
    // The text needs an anchor, because linkActivated is emitted for links and not for plain label
    // text.
    Label1 = new QLabel(QStringLiteral("<a href=\"#\">ungültige Objekte löschen</a>"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setToolTip(QStringLiteral("entfernt alle ungültigen Zeichenobjekte"));
    connect(Label1, &QLabel::linkActivated, this, [this] { Label1Click(); });
    layout->addWidget(Label1);
    resize(380, 300);
}

void TOverviewForm::fillRow(QTreeWidgetItem* Row, TObject* Object) {
    auto* item = dynamic_cast<TDrawItem*>(Object);
    // Stored before the type test, so that an object that is no draw item can still be deleted
    // through its row. Such a row shows just the class name.
    Row->setData(0, ObjectRole, QVariant::fromValue(static_cast<void*>(Object)));
    if (!item) {
        Row->setText(0, Object ? QString(Object->ClassName()) : QString());
        return;
    }
    Row->setText(0, item->ListName());
    Row->setText(1, FloatToStrFixed(item->Depth(), 8, 2));
    Row->setText(2, item->Valid() ? QStringLiteral("OK") : QStringLiteral("ungültig"));
}

void TOverviewForm::SetObjectList(TObjectList* List) {
    // The list is neither copied nor freed here and must stay alive while the dialog uses it. With
    // null the table stays empty and DeleteSelected does nothing.
    fObjectList = List;
    ListView1->clear();
    if (!List) return;
    QList<QTreeWidgetItem*> rows;
    for (TObject* o : *List) {
        auto* row = new QTreeWidgetItem;
        fillRow(row, o);
        rows << row;
    }
    // Until this call the rows have no owner; the tree takes them over in one step.
    ListView1->addTopLevelItems(rows);
}

void TOverviewForm::deleteObject(TObject* Object) {
    FChanged = true;
    // A set callback takes over both the removal from the list and the freeing. Otherwise the
    // object leaves the list before it is freed, so that the list keeps no dangling pointer. After
    // either path the caller must not use Object again.
    if (DeleteItem) {
        DeleteItem(Object);
        return;
    }
    if (fObjectList) fObjectList->Remove(Object);
    delete Object;
}

void TOverviewForm::Label1Click() {
    ListView1->setUpdatesEnabled(false);
    // Going backwards keeps the open indexes valid: with rows 2 and 3 invalid, taking out 3 leaves
    // 2 in place, whereas going forwards would skip the row that moves up.
    for (int i = ListView1->topLevelItemCount() - 1; i >= 0; --i) {
        auto* item = dynamic_cast<TDrawItem*>(objectOf(ListView1->topLevelItem(i)));
        if (!item || item->Valid()) continue;
        delete ListView1->takeTopLevelItem(i);
        deleteObject(item);
    }
    ListView1->setUpdatesEnabled(true);
}

void TOverviewForm::ListView1ColumnClick(int Column) {
    if (Column != 0 && Column != 1) return;
    // The rows are moved out, sorted and put back, not rebuilt, so they keep their object
    // pointers. The order is ascending on each click.
    QList<QTreeWidgetItem*> rows;
    while (ListView1->topLevelItemCount() > 0) rows << ListView1->takeTopLevelItem(0);
    if (Column == 0) {
        // A stable sort keeps the previous order among equal names, so clicking depth and then
        // name lists equal names by depth.
        std::stable_sort(rows.begin(), rows.end(), [](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
            return QString::localeAwareCompare(a->text(0), b->text(0)) < 0;
        });
    } else {
        // a total order: rows with a depth by their depth, rows without one after them in their order
        std::stable_sort(rows.begin(), rows.end(), [](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
            // Depths 2.50, none, 1.00 become 1.00, 2.50, none. Two rows without a depth compare
            // false both ways and so count as equal, which stable_sort needs for a consistent
            // order.
            const auto da = depthOf(a), db = depthOf(b);
            if (da && db) return *da < *db;
            return da.has_value() && !db.has_value();
        });
    }
    ListView1->addTopLevelItems(rows);
}

void TOverviewForm::ListView1DblClick() {
    QTreeWidgetItem* row = ListView1->currentItem();
    // With no current row both casts pass null through, and nothing happens.
    auto* item = dynamic_cast<TDrawItem*>(objectOf(row));
    if (item && item->Edit() == EditChanged) {
        FChanged = true;
        fillRow(row, item);
    }
}

void TOverviewForm::DeleteSelected() {
    QTreeWidgetItem* row = ListView1->currentItem();
    // The current row can be unselected, for instance after its selection was removed; then
    // nothing is deleted.
    if (!row || !row->isSelected() || !fObjectList) return;
    if (AskQuestion(QStringLiteral("Möchten Sie das markierte Objekt wirklich löschen?")) != mrYes) return;
    // Fetched before the row is deleted, because the row holds the pointer.
    TObject* o = objectOf(row);
    delete ListView1->takeTopLevelItem(ListView1->indexOfTopLevelItem(row));
    deleteObject(o);
}

void TOverviewForm::keyPressEvent(QKeyEvent* Event) {
    if (Event->key() == Qt::Key_Delete) {
        DeleteSelected();
        return;
    }
    QDialog::keyPressEvent(Event);
}

void RegisterOverviewEditor() {
    RegisterEditor(QString::fromLatin1(OverviewEditorName), [](void* Item) {
        auto* request = static_cast<TOverviewRequest*>(Item);
        TOverviewForm form(QApplication::activeWindow());
        form.setWindowTitle(request->Caption);
        // Lets the requester delete objects its own way; an empty function leaves that to the
        // dialog.
        form.DeleteItem = request->DeleteItem;
        form.SetObjectList(request->ObjectList);
        form.exec();
        // The result does not depend on how the dialog was closed, since deletions and edits have
        // already happened.
        return form.Changed() ? EditChanged : EditNothingDone;
    });
}

} // namespace kv::gui
