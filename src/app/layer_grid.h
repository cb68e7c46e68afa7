#pragma once
// The layer table of the main window: one row per layer of the active borehole, the columns of a
// layer's table row (TLayer::ToStrings) with their editors. Grid row r is layer r; grid column c is
// cell c of the layer's row (column 0 the running row number, read-only). The headings stand in the
// horizontal header.
//
// Enter ends an edit and moves to the next shown cell, from the last one of a row to the first of
// the next row; Enter in the last cell of the table and the down arrow in the last row append a row
// (when OnCanAddRow allows it; OnAutoAddRow fills it).

#include <QStringList>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <functional>

namespace kv::app {

/// Columns of the table: the row number, 13 standard columns and the six user fields.
constexpr int LayerTableColumns = 20;
/// The first user-field column.
constexpr int FirstUserFieldColumn = 14;

/// The editor of a column.
enum class TLayerEditor { None, Text, EditableList, FixedList, Integer, Decimal };

/// The heading of a standard column (1 to 13); empty for column 0 and the user fields.
QString LayerColumnHeading(int Column);
/// Whether the setting LayerColumns shows the column: columns 0 and 1 always, column c when bit c - 1
/// is set.
bool LayerColumnShown(int32_t Columns, int Column);
/// The editor of a column (by the table of the layer view; no editor for column 0).
TLayerEditor LayerColumnEditor(int Column);
/// Whether a layer can hold the column's value empty: not the depth, nor the whole numbers.
bool LayerColumnMayBeEmpty(int Column);

class TLayerGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TLayerGridDelegate(QObject* Parent = nullptr) : QStyledItemDelegate(Parent) {}
    /// The editor kind of a column and the entries of its list.
    std::function<TLayerEditor(int Column, QStringList& Items)> OnGetEditorType;
    /// The text being edited changed.
    std::function<void(const QString& Text)> OnEditChange;

    QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem& Option,
                          const QModelIndex& Index) const override;
    void setEditorData(QWidget* Editor, const QModelIndex& Index) const override;
    void setModelData(QWidget* Editor, QAbstractItemModel* Model, const QModelIndex& Index) const override;
};

class TLayerGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit TLayerGrid(QWidget* Parent = nullptr);

    TLayerGridDelegate* Delegate() const { return FDelegate; }
    /// Whether a row may be appended (the owner makes its layer); appending happens only when true.
    std::function<bool()> OnCanAddRow;
    /// A row was appended at ARow.
    std::function<void(int ARow)> OnAutoAddRow;

    /// Moves the current cell to the next shown cell (see above); appends a row at the end.
    void AdvanceCell();
    /// Moves the current cell to the previous shown cell, from the first shown data column to the last
    /// shown column of the row above; stays in the first cell of the table.
    void RetreatCell();
    /// Appends a row when OnCanAddRow allows it; true when it did.
    bool AppendRow();
    /// Every row's cells 0 .. columnCount() - 1 (hidden ones included).
    QStringList RowStrings(int Row) const;
    void SetRowStrings(int Row, const QStringList& Cells);
    /// Numbers column 0 from 1 on.
    void NumberRows();
    /// Sets the text of a cell, making its item when needed.
    void SetCellText(int Row, int Column, const QString& Text);
    QString CellText(int Row, int Column) const;

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void closeEditor(QWidget* Editor, QAbstractItemDelegate::EndEditHint Hint) override;

private:
    TLayerGridDelegate* FDelegate = nullptr;
};

} // namespace kv::app
