#include "app/layer_grid.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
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
    if (Column < 0 || Column >= FirstUserFieldColumn) return {};
    return QString::fromUtf8(headings[Column]);
}

bool LayerColumnShown(int32_t Columns, int Column) {
    if (Column <= 1) return true;
    if (Column > 32) return false;
    return (static_cast<uint32_t>(Columns) >> (Column - 1)) & 1u;
}

bool LayerColumnMayBeEmpty(int Column) {
    const TLayerEditor kind = LayerColumnEditor(Column);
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
        connect(box, &QComboBox::currentTextChanged, this, [this](const QString& Text) {
            if (OnEditChange) OnEditChange(Text);
        });
        return box;
    }
    default:
        break;
    }
    auto* edit = qobject_cast<QLineEdit*>(QStyledItemDelegate::createEditor(Parent, Option, Index));
    if (!edit) edit = new QLineEdit(Parent);
    if (kind == TLayerEditor::Integer)
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d*")), edit));
    else if (kind == TLayerEditor::Decimal)
        edit->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("-?\\d*([.,]\\d*)?([eE][-+]?\\d*)?")), edit));
    connect(edit, &QLineEdit::textEdited, this, [this](const QString& Text) {
        if (OnEditChange) OnEditChange(Text);
    });
    return edit;
}

void TLayerGridDelegate::setEditorData(QWidget* Editor, const QModelIndex& Index) const {
    if (auto* box = qobject_cast<QComboBox*>(Editor)) {
        const QSignalBlocker block(box);
        const QString text = Index.data(Qt::EditRole).toString();
        if (box->isEditable()) {
            box->setCurrentText(text);
            // as in a text cell, what is typed replaces the value
            box->lineEdit()->selectAll();
        } else {
            box->setCurrentIndex(box->findText(text));
        }
        return;
    }
    QStyledItemDelegate::setEditorData(Editor, Index);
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
    setItemDelegate(FDelegate);
    verticalHeader()->setVisible(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
}

void TLayerGrid::SetCellText(int Row, int Column, const QString& Text) {
    QTableWidgetItem* it = item(Row, Column);
    if (!it) {
        it = new QTableWidgetItem(Text);
        if (Column == 0) it->setFlags(it->flags() & ~Qt::ItemIsEditable);
        setItem(Row, Column, it);
    } else if (it->text() != Text) {
        it->setText(Text);
    }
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

void TLayerGrid::SetRowStrings(int Row, const QStringList& Cells) {
    for (int c = 1; c < columnCount(); ++c)
        SetCellText(Row, c, Cells.value(c));
}

void TLayerGrid::NumberRows() {
    for (int r = 0; r < rowCount(); ++r)
        SetCellText(r, 0, QString::number(r + 1));
}

bool TLayerGrid::AppendRow() {
    if (!OnCanAddRow || !OnCanAddRow()) return false;
    const int row = rowCount();
    setRowCount(row + 1);
    if (OnAutoAddRow) OnAutoAddRow(row);
    return true;
}

void TLayerGrid::AdvanceCell() {
    int row = currentRow(), col = currentColumn();
    if (row < 0) return;
    for (int c = col + 1; c < columnCount(); ++c)
        if (!isColumnHidden(c)) {
            setCurrentCell(row, c);
            return;
        }
    if (row + 1 >= rowCount() && !AppendRow()) return;
    for (int c = 1; c < columnCount(); ++c)
        if (!isColumnHidden(c)) {
            setCurrentCell(row + 1, c);
            return;
        }
}

void TLayerGrid::RetreatCell() {
    const int row = currentRow(), col = currentColumn();
    if (row < 0) return;
    for (int c = col - 1; c >= 1; --c)
        if (!isColumnHidden(c)) {
            setCurrentCell(row, c);
            return;
        }
    if (row == 0) return;
    for (int c = columnCount() - 1; c >= 1; --c)
        if (!isColumnHidden(c)) {
            setCurrentCell(row - 1, c);
            return;
        }
}

void TLayerGrid::keyPressEvent(QKeyEvent* Event) {
    if (state() != QAbstractItemView::EditingState) {
        if (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) {
            AdvanceCell();
            return;
        }
        if (Event->key() == Qt::Key_Down && currentRow() == rowCount() - 1 &&
            Event->modifiers() == Qt::NoModifier) {
            const int col = currentColumn();
            if (AppendRow()) setCurrentCell(rowCount() - 1, col < 1 ? 1 : col);
            return;
        }
    }
    QTableWidget::keyPressEvent(Event);
}

void TLayerGrid::closeEditor(QWidget* Editor, QAbstractItemDelegate::EndEditHint Hint) {
    QTableWidget::closeEditor(Editor, Hint);
    // Enter ends the edit (the delegate submits) and moves on
    if (Hint == QAbstractItemDelegate::SubmitModelCache) AdvanceCell();
}

} // namespace kv::app
