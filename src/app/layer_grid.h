#pragma once
// The layer table of the main window: a view of the active borehole's layers, one row per layer, the
// columns of a layer's table row (TLayer::ToStrings) with their editors. Grid row r is layer r; grid
// column c is cell c of the layer's row (column 0 the running row number, read-only). The headings
// stand in the horizontal header. The cells show what ShowLayers was given, the layers' own rows; a
// cell the user edits is handed on (itemChanged) and shown again as the layer took it.
//
// Enter ends an edit and moves to the next shown cell, from the last one of a row to the first of
// the next row (the grid's keys are those of every grid, TEditGrid); Enter in the last cell of the
// table and the down arrow in the last row append a row (when OnCanAddRow allows it: the owner makes
// its layer and shows it).

#include "gui/common/edit_grid.h"

#include <QStringList>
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

class TLayerGridDelegate : public gui::TEditGrid {
    Q_OBJECT
public:
    explicit TLayerGridDelegate(QTableView* View) : gui::TEditGrid(View, gui::TEditGrid::Right, false) {}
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
    /// Whether a row may be appended: the owner adds a layer and shows it; true when it did.
    std::function<bool()> OnCanAddRow;

    /// Shows the layers' rows (row i: layer i's cells 0 .. 19); only the cells that differ change,
    /// column 0 numbers the rows from 1.
    void ShowLayers(const QList<QStringList>& Rows);
    /// Moves the current cell to the next shown cell (see above); appends a row at the end.
    void AdvanceCell();
    /// Moves the current cell to the previous shown cell, from the first shown data column to the last
    /// shown column of the row above; stays in the first cell of the table.
    void RetreatCell();
    /// Every row's cells 0 .. columnCount() - 1 (hidden ones included), as shown.
    QStringList RowStrings(int Row) const;
    /// Enters Text into a cell as the user does (handed on through itemChanged).
    void SetCellText(int Row, int Column, const QString& Text);
    QString CellText(int Row, int Column) const;
    /// The rows of which every shown cell is selected (the row number not counted), ascending.
    QList<int> WholeSelectedRows() const;

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;

private:
    TLayerGridDelegate* FDelegate = nullptr;
    /// The row a click on the row numbers selected last, where Shift extends from.
    int FRowAnchor = -1;
};

} // namespace kv::app
