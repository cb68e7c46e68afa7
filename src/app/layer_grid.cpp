/*
 * Shows a borehole's layers as an editable table and holds the column rules it goes by: heading,
 * visibility, editor kind and whether a cell may be empty. ShowLayers writes the given rows into
 * the cells. When a cell is opened, the delegate builds an editor for the column's kind, loads it
 * from the model and writes the text back on commit, which the table signals as itemChanged. The
 * grid makes no layers itself: for a new row it asks OnCanAddRow, whose owner must have shown the
 * row before returning true.
 */
#include "app/layer_grid.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace kv::app {

QString LayerColumnHeading(int Column) {
    static const char* const headings[] = {"",
                                           "Tiefe [m]",
                                           "Beschreibung",
                                           "Bemerkungen",
                                           "Beschaffenheit nach Bohrgut",
                                           "Beschaffenheit nach Bohrvorgang",
                                           "Farbe",
                                           "Kalkgehalt",
                                           "Bodengruppe",
                                           "Übliche Bezeichnung",
                                           "Geologische Bezeichnung",
                                           "Weitere Bemerkungen",
                                           "Bodenklasse",
                                           "Stratigraphie"};
    // The array has 14 entries, 0 to 13, and FirstUserFieldColumn is 14, so this bound also keeps
    // the index inside the array. A new standard column has to change both.
    if (Column < 0 || Column >= FirstUserFieldColumn) return {};
    return QString::fromUtf8(headings[Column]);
}

bool LayerColumnShown(int32_t Columns, int Column) {
    if (Column <= 1) return true;
    // Column 32 tests bit 31, the last one of the setting; a larger shift would be undefined.
    if (Column > 32) return false;
    // With Columns = 6 (binary 110), column 2 tests bit 1 and column 3 tests bit 2, so both show,
    // while column 4 tests bit 3 and stays hidden. The unsigned cast keeps a set top bit from
    // being read as a sign.
    return (static_cast<uint32_t>(Columns) >> (Column - 1)) & 1u;
}

bool LayerColumnMayBeEmpty(int Column) {
    const TLayerEditor kind = LayerColumnEditor(Column);
    // Column 1 is edited as plain text, so its kind alone would let it be empty; it has to be
    // excluded by number. The decimal column 19 may be empty.
    return Column != 1 && kind != TLayerEditor::None && kind != TLayerEditor::Integer;
}

TLayerEditor LayerColumnEditor(int Column) {
    switch (Column) {
    case 0:
        return TLayerEditor::None;
    case 4:
    case 5:
    case 6:
    case 13:
    case 15:
        return TLayerEditor::EditableList;
    case 7:
    case 16:
        return TLayerEditor::FixedList;
    case 17:
    case 18:
        return TLayerEditor::Integer;
    case 19:
        return TLayerEditor::Decimal;
    default:
        return TLayerEditor::Text;
    }
}

// --- editors ---

QWidget* TLayerGridDelegate::createEditor(QWidget* Parent, const QStyleOptionViewItem& Option,
                                          const QModelIndex& Index) const {
    QStringList items;
    const TLayerEditor kind =
        OnGetEditorType ? OnGetEditorType(Index.column(), items) : LayerColumnEditor(Index.column());
    switch (kind) {
    case TLayerEditor::None:
        return nullptr;
    case TLayerEditor::EditableList:
    case TLayerEditor::FixedList: {
        auto* box = new QComboBox(Parent);
        box->setEditable(kind == TLayerEditor::EditableList);
        box->addItems(items);
        // Connected after addItems, because filling an empty box selects its first entry and would
        // be reported as an edit.
        connect(box, &QComboBox::currentTextChanged, this, [this](const QString& Text) {
            if (OnEditChange) OnEditChange(Text);
        });
        return box;
    }
    default:
        break;
    }
    // The base class picks its widget by the type of the cell's data, so the result need not be a
    // line edit; the validators and the signal below need one.
    auto* edit = qobject_cast<QLineEdit*>(QStyledItemDelegate::createEditor(Parent, Option, Index));
    if (!edit) edit = new QLineEdit(Parent);
    // The patterns limit the characters, not the range, and also accept half-typed input such as
    // "-" or "2,5e-", so a number still has to be checked after the edit.
    if (kind == TLayerEditor::Integer)
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d*")), edit));
    else if (kind == TLayerEditor::Decimal)
        edit->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("-?\\d*([.,]\\d*)?([eE][-+]?\\d*)?")), edit));
    // textEdited is sent for the user's typing but not for setText, so loading the cell's value is
    // not reported as an edit.
    connect(edit, &QLineEdit::textEdited, this, [this](const QString& Text) {
        if (OnEditChange) OnEditChange(Text);
    });
    return edit;
}

void TLayerGridDelegate::setEditorData(QWidget* Editor, const QModelIndex& Index) const {
    if (auto* box = qobject_cast<QComboBox*>(Editor)) {
        // Loading the value changes the current text, which would otherwise reach OnEditChange as
        // if the user had chosen it.
        const QSignalBlocker block(box);
        const QString text = Index.data(Qt::EditRole).toString();
        if (box->isEditable()) {
            box->setCurrentText(text);
            // as in a text cell, what is typed replaces the value
            box->lineEdit()->selectAll();
        } else {
            // The match is exact and case-sensitive; a text missing from the list gives -1, which
            // leaves nothing selected.
            box->setCurrentIndex(box->findText(text));
        }
        return;
    }
    gui::TEditGrid::setEditorData(Editor, Index);
}

void TLayerGridDelegate::setModelData(QWidget* Editor, QAbstractItemModel* Model,
                                      const QModelIndex& Index) const {
    if (auto* box = qobject_cast<QComboBox*>(Editor)) {
        Model->setData(Index, box->currentText(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(Editor, Model, Index);
}

// --- grid ---

TLayerGrid::TLayerGrid(QWidget* Parent) : QTableWidget(0, LayerTableColumns, Parent) {
    FDelegate = new TLayerGridDelegate(this);
    // The lambda looks up OnCanAddRow when a row is wanted, so the owner may set it after
    // construction; while it is unset no row is appended.
    FDelegate->OnAppendRow = [this] { return OnCanAddRow && OnCanAddRow(); };
    verticalHeader()->setVisible(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
}

void TLayerGrid::ShowLayers(const QList<QStringList>& Rows) {
    if (rowCount() != Rows.size()) setRowCount(static_cast<int>(Rows.size()));
    for (int r = 0; r < Rows.size(); ++r)
        for (int c = 0; c < columnCount(); ++c) {
            // The number comes from the row's position, whatever the row's own cell 0 holds. A row
            // with too few cells shows the rest as empty.
            const QString text = c == 0 ? QString::number(r + 1) : Rows[r].value(c);
            QTableWidgetItem* it = item(r, c);
            if (!it) {
                it = new QTableWidgetItem(text);
                if (c == 0) it->setFlags(it->flags() & ~Qt::ItemIsEditable);
                setItem(r, c, it);
            } else if (it->text() != text) {
                it->setText(text);
            }
        }
}

void TLayerGrid::SetCellText(int Row, int Column, const QString& Text) {
    if (QTableWidgetItem* it = item(Row, Column))
        it->setText(Text);
    else
        setItem(Row, Column, new QTableWidgetItem(Text));
}

QString TLayerGrid::CellText(int Row, int Column) const {
    const QTableWidgetItem* it = item(Row, Column);
    return it ? it->text() : QString();
}

QStringList TLayerGrid::RowStrings(int Row) const {
    QStringList cells;
    for (int c = 0; c < columnCount(); ++c)
        cells << CellText(Row, c);
    return cells;
}

QList<int> TLayerGrid::WholeSelectedRows() const {
    QList<int> rows;
    const QItemSelectionModel* sel = selectionModel();
    for (int r = 0; r < rowCount(); ++r) {
        bool whole = false;
        // The first unselected shown cell ends the loop with false, and a row with no shown data
        // column also stays false.
        for (int c = 1; c < columnCount(); ++c) {
            if (isColumnHidden(c)) continue;
            whole = sel->isSelected(model()->index(r, c));
            if (!whole) break;
        }
        if (whole) rows << r;
    }
    return rows;
}

void TLayerGrid::AdvanceCell() {
    FDelegate->Advance();
}

void TLayerGrid::RetreatCell() {
    FDelegate->Retreat();
}

void TLayerGrid::mousePressEvent(QMouseEvent* Event) {
    const QModelIndex at = indexAt(Event->position().toPoint());
    // The base class must run first: it applies its own selection for the clicked cell, which
    // would otherwise undo the row selection made below.
    QTableWidget::mousePressEvent(Event);
    if (!at.isValid() || at.column() != 0 || Event->button() != Qt::LeftButton) return;
    // the row number stands for its row: a click selects the whole row, Ctrl adds it, Shift extends to it
    const bool shift = Event->modifiers() & Qt::ShiftModifier;
    const bool ctrl = Event->modifiers() & Qt::ControlModifier;
    // A click on row 2 and a Shift click on row 5 select 2 to 5; the anchor stays at 2, so a
    // following Shift click on row 0 extends from 2 up to 0. Without an anchor the range is the
    // clicked row.
    const int from = shift && FRowAnchor >= 0 ? FRowAnchor : at.row();
    if (!shift) FRowAnchor = at.row();
    const QItemSelection rows(model()->index(std::min(from, at.row()), 0),
                              model()->index(std::max(from, at.row()), columnCount() - 1));
    // The range spans hidden columns too. Select adds and does not toggle, so a second Ctrl click
    // leaves the row selected.
    selectionModel()->select(rows, shift || ctrl ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect);
}

void TLayerGrid::keyPressEvent(QKeyEvent* Event) {
    // In an empty table currentRow() and rowCount() - 1 are both -1, so the down arrow also
    // appends the first row.
    if (state() != QAbstractItemView::EditingState && Event->key() == Qt::Key_Down &&
        currentRow() == rowCount() - 1 && Event->modifiers() == Qt::NoModifier) {
        const int col = currentColumn();
        // rowCount() is read after the callback and so names the new row. Column 0 is read-only
        // and -1 means no current cell; both become column 1.
        if (OnCanAddRow && OnCanAddRow()) setCurrentCell(rowCount() - 1, col < 1 ? 1 : col);
        return;
    }
    QTableWidget::keyPressEvent(Event);
}

} // namespace kv::app
