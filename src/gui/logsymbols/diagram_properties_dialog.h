#pragma once
// "Eigenschaften des Diagramms": a diagram's depth/value table (typed, pasted, imported from a
// workbook or a text file; rows inserted with Insert, Ctrl++ or the context menu at the clicked row;
// Ctrl+Z undoes a change of the table, Ctrl+Y or Ctrl+Shift+Z redoes it, also while a cell's editor is
// open, once the editor has taken back its own typing; Enter moves one row on),
// line or histogram, its panels "Diagramm", "Teufenachse" and "Werteachse", and a live preview chart.
// "Übernehmen" and OK hand the contents to the diagram (OnApply), which draws its series into the
// preview.

#include "core/logsymbols/diagram_dialog_model.h"

#include <QDialog>
#include <QStringList>
#include <functional>
#include <vector>

class QAction;
class QDialogButtonBox;
class QKeyEvent;
class QMenu;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTabWidget;
class QToolButton;

namespace kv {
class TKVChart;
}

namespace kv::gui {

class TChartWidget;
class TEditGrid;
class TInspectorWidget;

/// Reads the first worksheet or the lines of a file into rows of cells; raises on a file it cannot read.
using TTableFileReader = std::function<QList<QStringList>(const QString& FileName)>;

class TDlgEditDiagram : public QDialog, public TDiagramDialogModel {
    Q_OBJECT
public:
    explicit TDlgEditDiagram(QWidget* Parent = nullptr);
    ~TDlgEditDiagram() override;

    QList<QStringList> GridRows() const override;
    void SetGridRows(const QList<QStringList>& Rows, int RowCount) override;
    bool LineSelected() const override;
    void SetLineSelected(bool Value) override;
    TTVChart* PreviewChart() override;
    void PreviewChanged() override;
    void ControlsChanged() override;

    void CopySelection();
    /// Pastes tab-separated text from the current cell on; rows are added, columns are not.
    bool PasteSelection();
    void ClearSelection();
    /// Inserts an empty row above the current row: the rows below move
    /// down and are numbered anew. Insert, Ctrl++ and "Zeile einfügen" of the table's context menu;
    /// undone as any other change of the table.
    void InsertRow();
    /// Reads FileName into the grid (from its first row and column on: the file's second column holds
    /// the depths, its third the values); false after a message when it cannot be read.
    bool ImportFile(const QString& FileName);
    /// The import button: the file chosen by ChooseFile, then ImportFile.
    void Import();
    /// Takes back the last change of the table (a typed cell, a paste, a clearing, an import);
    /// false when there is none.
    bool Undo();
    /// Makes the last change taken back again; false when there is none.
    bool Redo();

    /// Runs on "Übernehmen" and before OK closes the dialog.
    std::function<void()> OnApply;
    /// Asks for the file to import; replaceable for tests.
    std::function<QString(QWidget* Parent)> ChooseFile;
    /// Reads workbooks (.xls, .xlsx); without one only text files are imported.
    static TTableFileReader WorkbookReader;

    QDialogButtonBox* Buttons = nullptr;
    QPushButton* BtnApply = nullptr;
    QRadioButton* RBLine = nullptr;
    QRadioButton* RBHisto = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QTableWidget* GridData = nullptr;
    QToolButton* BtnImport = nullptr;
    QToolButton* BtnCopy = nullptr;
    QToolButton* BtnPaste = nullptr;
    /// The table's context menu and its entry "Zeile einfügen".
    QMenu* GridMenu = nullptr;
    QAction* ActionInsertRow = nullptr;
    TInspectorWidget* InspectorBar1 = nullptr;
    TChartWidget* TVChart1 = nullptr;

    /// Edits the diagram; 1 after OK, 2 after Cancel (what "Übernehmen" applied stays).
    static int Execute(TKVChart& Diagram, QWidget* Parent);

public slots:
    void accept() override;

protected:
    /// The grid's keys; Return in the panels ends an edit there and does not close the dialog.
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    /// The table's cells (up to the last row with text).
    struct TGridState {
        QList<QStringList> Cells;
        bool operator==(const TGridState&) const = default;
    };
    TGridState gridState() const;
    void showState(const TGridState& State);
    /// After a change of the table: the state before it can be undone.
    void recordChange();
    /// Starts the table's history with what it holds now.
    void resetHistory();
    std::vector<TGridState> FUndo, FRedo;
    TGridState FState;
    /// Changes made by the dialog itself are recorded once, as a whole.
    bool FRecording = true;

    void setHeaders();
    /// Delete, copy and paste in the table.
    bool gridKey(QKeyEvent* K);
    TEditGrid* Grid = nullptr;
};

/// The rows of a text file: cells separated by tabs, else by semicolons, else by commas.
QList<QStringList> ReadTextTable(const QString& FileName);

/// Registers the dialog as the diagram's editor; Reader reads workbooks for the import.
void RegisterDiagramEditor(TTableFileReader Reader);

} // namespace kv::gui
