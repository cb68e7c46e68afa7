/*
 * Edits a diagram's data and appearance in one dialog, with a grid of depths and values, a
 * property inspector and a preview chart. Execute() ties the dialog to one TKVChart: the chart
 * prepares the controls before the dialog runs and is called again on apply and on OK. Undo works
 * on snapshots of the grid's text, with FState as the last one recorded and FUndo and FRedo
 * holding those before and after it. Code that rewrites many cells turns FRecording off meanwhile
 * and then records once, so one paste or import is one undo step; loading through SetGridRows()
 * starts a new history instead.
 */
#include "gui/logsymbols/diagram_properties_dialog.h"

#include "core/logsymbols/diagram_symbol.h"
#include "gui/chart/chart_widget.h"
#include "gui/common/edit_grid.h"
#include "gui/inspector/inspector_widget.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/read_file.h"
#include "platform/rtl/reason_text.h"
#include "platform/ui/editor_registry.h"
#include "platform/ui/message_service.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStringDecoder>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kv::gui {

// Shared by all dialogs and empty until RegisterDiagramEditor() sets it; ImportFile() tests it
// before use.
TTableFileReader TDlgEditDiagram::WorkbookReader;

namespace {

// The rows of a new grid, and the fewest it has after an import.
constexpr int StartRows = 20;

/// A flat tool button with its text beside the desktop theme's icon (when the theme has one).
QToolButton* toolButton(QWidget* Parent, const char* ThemeIcon, const QString& Text, const QString& Hint) {
    auto* b = new QToolButton(Parent);
    b->setAutoRaise(true);
    b->setIcon(QIcon::fromTheme(QString::fromLatin1(ThemeIcon)));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setText(Text);
    b->setToolTip(Hint);
    return b;
}

// The table holds no item for a cell that was never filled, so a missing item reads as empty text.
QString cellText(const QTableWidget* G, int Row, int Col) {
    const QTableWidgetItem* it = G->item(Row, Col);
    return it ? it->text() : QString();
}

// An existing item is kept and only its text changes; a new item passes to the table, which
// deletes it.
void setCell(QTableWidget* G, int Row, int Col, const QString& Text) {
    if (QTableWidgetItem* it = G->item(Row, Col))
        it->setText(Text);
    else
        G->setItem(Row, Col, new QTableWidgetItem(Text));
}

} // namespace

// Blank lines between others stay as empty rows, so the rows below keep their places; those at the
// end are dropped. A line of separators alone is not blank and stays as a row of empty cells.
// Errors in reading the file are left to the caller.
QList<QStringList> ReadTextTable(const QString& FileName) {
    const QByteArray data = ReadFileBytes(FileName, ReadBound::Import);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(data);
    // Latin-1 gives every byte a character, so this second decoding can't fail.
    if (utf8.hasError()) text = QString::fromLatin1(data); // 8-bit text of an older program
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QList<QStringList> rows;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty()) {
            rows << QStringList();
            continue;
        }
        // Chosen anew for each line, tab before semicolon before comma. "1,5;20" is thus split at
        // the semicolon into "1,5" and "20", and the decimal comma survives.
        const QChar sep = line.contains(QLatin1Char('\t'))  ? QLatin1Char('\t')
                          : line.contains(QLatin1Char(';')) ? QLatin1Char(';')
                                                            : QLatin1Char(',');
        QStringList cells = line.split(sep);
        for (QString& c : cells) {
            c = c.trimmed();
            // The length test keeps a cell holding a single quote mark from counting it as both
            // the opening and the closing one.
            if (c.size() >= 2 && c.startsWith(QLatin1Char('"')) && c.endsWith(QLatin1Char('"')))
                c = c.mid(1, c.size() - 2);
        }
        rows << cells;
    }
    while (!rows.isEmpty() && rows.last().isEmpty())
        rows.removeLast();
    return rows;
}

TDlgEditDiagram::TDlgEditDiagram(QWidget* Parent) : QDialog(Parent) {
    setWindowTitle(QStringLiteral("Eigenschaften des Diagramms"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setMinimumSize(500, 300);
    resize(680, 460);

    auto* layout = new QVBoxLayout(this);
    auto* split = new QSplitter(Qt::Horizontal, this);

    TVChart1 = new TChartWidget(split);
    TTVChart& c = *TVChart1->Chart();
    c.SetChartWidthAuto(true);
    c.SetChartHeightAuto(true);
    c.SetChartColor(clWhite);
    c.SetLegendVisible(false);
    c.BottomAxis()->SetVisible(false);
    split->addWidget(TVChart1);

    auto* side = new QWidget(split);
    side->setMinimumWidth(280);
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    auto* styleRow = new QHBoxLayout;
    RBLine = new QRadioButton(QStringLiteral("Linie"), side);
    RBHisto = new QRadioButton(QStringLiteral("Histogramm"), side);
    RBLine->setChecked(true);
    styleRow->addWidget(RBLine);
    styleRow->addWidget(RBHisto);
    sideLayout->addLayout(styleRow);

    PageControl1 = new QTabWidget(side);
    auto* data = new QWidget(PageControl1);
    auto* dataLayout = new QVBoxLayout(data);
    dataLayout->setContentsMargins(2, 2, 2, 2);
    auto* bar = new QHBoxLayout;
    BtnImport =
        toolButton(data, "document-open", QStringLiteral("Importieren"), QStringLiteral("Importieren"));
    BtnCopy = toolButton(data, "edit-copy", QStringLiteral("Kopieren"), QStringLiteral("Kopieren"));
    BtnPaste = toolButton(data, "edit-paste", QStringLiteral("Einfügen"), QStringLiteral("Einfügen"));
    for (QToolButton* b : {BtnImport, BtnCopy, BtnPaste})
        bar->addWidget(b);
    bar->addStretch();
    dataLayout->addLayout(bar);
    GridData = new QTableWidget(StartRows, 2, data);
    GridData->verticalHeader()->setDefaultSectionSize(21);
    GridData->setSelectionMode(QAbstractItemView::ContiguousSelection);
    // Enter moves one row on, below the last one a row is added; rows go in and changes are undone
    // with the table's keys
    Grid = new TEditGrid(GridData, TEditGrid::Down);
    // The added row is no undo step of its own, because gridState() leaves out empty rows at the
    // end.
    Grid->OnAppendRow = [this] {
        GridData->setRowCount(GridData->rowCount() + 1);
        return true;
    };
    Grid->OnInsertRow = [this] { InsertRow(); };
    Grid->OnUndo = [this] { return Undo(); };
    Grid->OnRedo = [this] { return Redo(); };
    Grid->OnKey = [this](QKeyEvent* K) { return gridKey(K); };
    setHeaders();
    // Fires for every single cell, so without the flag a paste of 50 cells would be recorded cell
    // by cell.
    connect(GridData, &QTableWidget::itemChanged, this, [this] {
        if (FRecording) recordChange();
    });
    // the context menu of a spreadsheet: a right click makes the cell under the mouse current
    GridMenu = new QMenu(GridData);
    ActionInsertRow = GridMenu->addAction(QStringLiteral("Zeile einfügen"));
    // shown in the menu; the keys themselves are taken by the table (eventFilter)
    ActionInsertRow->setShortcuts({QKeySequence(Qt::Key_Insert), QKeySequence(Qt::CTRL | Qt::Key_Plus)});
    // Limited to the menu itself, the shortcuts don't take these keys away from the grid.
    ActionInsertRow->setShortcutContext(Qt::WidgetShortcut);
    connect(ActionInsertRow, &QAction::triggered, this, &TDlgEditDiagram::InsertRow);
    GridData->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(GridData, &QWidget::customContextMenuRequested, this, [this](const QPoint& Pos) {
        const QModelIndex at = GridData->indexAt(Pos);
        // inside a selection the selection stays, but the clicked cell is where a row goes in
        if (at.isValid() && !GridData->selectionModel()->isSelected(at))
            GridData->setCurrentCell(at.row(), at.column());
        else if (at.isValid())
            GridData->selectionModel()->setCurrentIndex(at, QItemSelectionModel::NoUpdate);
        // For a scroll area Pos counts from the viewport, not from the outer widget; mapping it
        // from the table would shift the menu by the size of the headers.
        GridMenu->popup(GridData->viewport()->mapToGlobal(Pos));
    });
    dataLayout->addWidget(GridData);
    PageControl1->addTab(data, QStringLiteral("Daten"));

    InspectorBar1 = new TInspectorWidget(PageControl1);
    InspectorBar1->SetBar(&Bar());
    InspectorBar1->installEventFilter(this);
    PageControl1->addTab(InspectorBar1, QStringLiteral("Darstellung"));
    PageControl1->setCurrentIndex(1);
    InspectorBar1->SetPanelExpanded(piDepthAxis, false);
    InspectorBar1->SetPanelExpanded(piValueAxis, false);
    sideLayout->addWidget(PageControl1);
    split->addWidget(side);
    split->setStretchFactor(0, 1);
    split->setSizes({330, 300});
    layout->addWidget(split, 1);

    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    Buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    Buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    // The apply role triggers neither accepted nor rejected, so the button has its own connection
    // and the dialog stays open.
    BtnApply = Buttons->addButton(QStringLiteral("Übernehmen"), QDialogButtonBox::ApplyRole);
    layout->addWidget(Buttons);
    connect(Buttons, &QDialogButtonBox::accepted, this, &TDlgEditDiagram::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(BtnApply, &QPushButton::clicked, this, [this] {
        if (OnApply) OnApply();
    });
    connect(BtnImport, &QToolButton::clicked, this, &TDlgEditDiagram::Import);
    connect(BtnCopy, &QToolButton::clicked, this, &TDlgEditDiagram::CopySelection);
    connect(BtnPaste, &QToolButton::clicked, this, [this] { PasteSelection(); });
    ChooseFile = [](QWidget* Parent) {
        return QFileDialog::getOpenFileName(
            Parent, QStringLiteral("Importieren"), QString(),
            QStringLiteral(
                "Alle unterstützte Formate (*.TXT *.txt *.CSV *.csv *.XLS *.xls *.XLSX *.xlsx);;"
                "MS Excel-Dateien (*.XLS *.xls *.XLSX *.xlsx);;Textdateien (*.TXT *.txt *.CSV *.csv)"));
    };
}

// The inspector is a child widget and is deleted only in the base class's destructor, after this
// class's own part is gone. Giving up the bar here meets SetBar()'s rule that a bar outlives the
// widget or is replaced first.
TDlgEditDiagram::~TDlgEditDiagram() {
    InspectorBar1->SetBar(nullptr);
}

// Fits the depth column to its contents, so callers that fill the grid run it after the cells are
// set.
void TDlgEditDiagram::setHeaders() {
    GridData->setHorizontalHeaderLabels({QStringLiteral("Tiefe [m]"), QStringLiteral("Wert")});
    GridData->resizeColumnToContents(0);
}

// Gives every row, empty ones included, so an index in the list is the row in the table;
// gridState() cuts the empty end off.
QList<QStringList> TDlgEditDiagram::GridRows() const {
    QList<QStringList> rows;
    for (int r = 0; r < GridData->rowCount(); ++r)
        rows << QStringList{cellText(GridData, r, 0), cellText(GridData, r, 1)};
    return rows;
}

// Shows Rows as a fresh start: Undo() can't go back beyond it. RowCount is one more than the least
// number of rows shown: 21 with 3 rows of data gives 20 table rows, while 25 rows of data give 25.
// Cells missing from a row become empty.
void TDlgEditDiagram::SetGridRows(const QList<QStringList>& Rows, int RowCount) {
    FRecording = false;
    GridData->clearContents();
    GridData->setRowCount(std::max<int>(RowCount - 1, static_cast<int>(Rows.size())));
    for (int r = 0; r < Rows.size(); ++r) {
        setCell(GridData, r, 0, Rows[r].value(0));
        setCell(GridData, r, 1, Rows[r].value(1));
    }
    setHeaders();
    FRecording = true;
    resetHistory();
}

// Empty rows at the end are left out, so two grids that differ only in their length count as the
// same state.
TDlgEditDiagram::TGridState TDlgEditDiagram::gridState() const {
    TGridState state;
    int last = GridData->rowCount() - 1;
    while (last >= 0 && cellText(GridData, last, 0).isEmpty() && cellText(GridData, last, 1).isEmpty())
        --last;
    for (int r = 0; r <= last; ++r)
        state.Cells << QStringList{cellText(GridData, r, 0), cellText(GridData, r, 1)};
    return state;
}

void TDlgEditDiagram::showState(const TGridState& State) {
    FRecording = false;
    const int current = GridData->currentRow(), col = GridData->currentColumn();
    GridData->clearContents();
    // The table may grow but doesn't shrink; rows beyond the state stay as empty ones.
    GridData->setRowCount(std::max(GridData->rowCount(), static_cast<int>(State.Cells.size())));
    for (int r = 0; r < State.Cells.size(); ++r) {
        setCell(GridData, r, 0, State.Cells[r].value(0));
        setCell(GridData, r, 1, State.Cells[r].value(1));
    }
    // Puts the cursor back where it was, so undoing doesn't move the user's place in the grid.
    if (current >= 0) GridData->setCurrentCell(current, std::max(0, col));
    FRecording = true;
    // FState has to match what the grid shows; otherwise the next recordChange() would take the
    // undo itself for a new edit.
    FState = State;
}

// Pushes the former state and makes the grid's present one current; without a difference nothing
// happens, so extra calls do no harm. A new change ends the redo chain: after typing A and B,
// undoing B and typing C, B can't be brought back.
void TDlgEditDiagram::recordChange() {
    TGridState now = gridState();
    if (now == FState) return;
    FUndo.push_back(std::move(FState));
    FRedo.clear();
    FState = std::move(now);
}

void TDlgEditDiagram::resetHistory() {
    FUndo.clear();
    FRedo.clear();
    FState = gridState();
}

// Moves the current state to FRedo and shows the newest one from FUndo. False means there was
// nothing to undo.
bool TDlgEditDiagram::Undo() {
    recordChange(); // a change not yet seen (an edit being committed) counts first
    if (FUndo.empty()) return false;
    FRedo.push_back(FState);
    TGridState before = std::move(FUndo.back());
    FUndo.pop_back();
    showState(before);
    return true;
}

// The reverse of Undo(). The state is pushed to FUndo directly, since recordChange() would empty
// the remaining redo steps.
bool TDlgEditDiagram::Redo() {
    if (FRedo.empty()) return false;
    FUndo.push_back(FState);
    TGridState after = std::move(FRedo.back());
    FRedo.pop_back();
    showState(after);
    return true;
}

bool TDlgEditDiagram::LineSelected() const {
    return RBLine->isChecked();
}

// The buttons share a parent and exclude each other, so checking one clears the other. Unchecking
// RBLine would not select RBHisto.
void TDlgEditDiagram::SetLineSelected(bool Value) {
    (Value ? RBLine : RBHisto)->setChecked(true);
}

TTVChart* TDlgEditDiagram::PreviewChart() {
    return TVChart1->Chart();
}

void TDlgEditDiagram::PreviewChanged() {
    TVChart1->update();
}

// The inspector listens to the bar's OnChanged, so this makes it show the bar's present values.
void TDlgEditDiagram::ControlsChanged() {
    Bar().Changed();
}

// Writes the block with tabs between columns and a newline after each row, the form
// PasteSelection() reads back: two rows become "0.1\t5\n0.2\t7\n". With nothing selected the
// clipboard keeps its content.
void TDlgEditDiagram::CopySelection() {
    const QList<QTableWidgetSelectionRange> ranges = GridData->selectedRanges();
    if (ranges.isEmpty()) return;
    const QTableWidgetSelectionRange& s = ranges.first();
    QStringList lines;
    for (int r = s.topRow(); r <= s.bottomRow(); ++r) {
        QStringList cells;
        for (int c = s.leftColumn(); c <= s.rightColumn(); ++c)
            cells << cellText(GridData, r, c);
        lines << cells.join(QLatin1Char('\t'));
    }
    QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

// Fills the grid from the top left of the selection, or else from the current cell. Rows are added
// as needed: three lines pasted at row 19 of 20 leave 22 rows. Fields beyond the last column are
// dropped, so "1\t2" pasted into the value column sets only 1.
bool TDlgEditDiagram::PasteSelection() {
    QString text = QApplication::clipboard()->text();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
    if (text.isEmpty()) return false;
    // Turned off only after the early return above, which would otherwise leave recording off for
    // good.
    FRecording = false;
    int row = std::max(0, GridData->currentRow());
    int col = std::max(0, GridData->currentColumn());
    const QList<QTableWidgetSelectionRange> ranges = GridData->selectedRanges();
    if (!ranges.isEmpty()) {
        row = ranges.first().topRow();
        col = ranges.first().leftColumn();
    }
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (row >= GridData->rowCount()) GridData->setRowCount(row + 1);
        const QStringList cells = line.split(QLatin1Char('\t'));
        for (int c = 0; c < cells.size() && col + c < GridData->columnCount(); ++c)
            setCell(GridData, row, col + c, cells[c].trimmed());
        ++row;
    }
    FRecording = true;
    recordChange();
    return true;
}

// Empties the texts and keeps the rows; all cleared cells come back with one Undo().
void TDlgEditDiagram::ClearSelection() {
    FRecording = false;
    for (QTableWidgetItem* it : GridData->selectedItems())
        it->setText(QString());
    FRecording = true;
    recordChange();
}

void TDlgEditDiagram::InsertRow() {
    // An open edit is committed and recorded before the rows move, so its text lands in the row
    // where it was typed and is an undo step apart from the insertion.
    Grid->CommitEdit();
    recordChange();
    const int row = std::max(0, GridData->currentRow());
    const int col = std::max(0, GridData->currentColumn());
    // the row header numbers the rows: the new row and those below it are numbered anew
    GridData->insertRow(row);
    // The cursor moved down together with its old row; this sets it into the new empty one.
    GridData->setCurrentCell(row, col);
    // Inserting above filled rows shifts them and is recorded. Below the last filled row
    // gridState() stays the same, so no step is added.
    recordChange();
}

// Reads the whole file before touching the grid, so a failure shows its message and leaves the
// grid as it was. The file name's ending alone decides between workbook and text, in upper or
// lower case.
bool TDlgEditDiagram::ImportFile(const QString& FileName) {
    QList<QStringList> rows;
    try {
        const QString ext = QFileInfo(FileName).suffix().toLower();
        if (ext == QLatin1String("xls") || ext == QLatin1String("xlsx")) {
            if (!WorkbookReader) {
                ShowError(QStringLiteral("Arbeitsmappen können hier nicht gelesen werden."));
                return false;
            }
            rows = WorkbookReader(FileName);
        } else {
            rows = ReadTextTable(FileName);
        }
    } catch (const Exception& e) {
        ShowError(ReasonText(e));
        return false;
    }
    // the sheet stands in the grid as it is: its first column under the row numbers, its second
    // column the depths, its third the values
    FRecording = false;
    GridData->clearContents();
    // At least 20 rows, more when the file has more.
    GridData->setRowCount(std::max<int>(StartRows, static_cast<int>(rows.size())));
    for (int r = 0; r < rows.size(); ++r) {
        // A line "1;0.5;12" gives depth 0.5 and value 12; cells missing from a short row become
        // empty.
        setCell(GridData, r, 0, rows[r].value(1));
        setCell(GridData, r, 1, rows[r].value(2));
    }
    setHeaders();
    FRecording = true;
    // Recorded instead of resetting the history, so Undo() brings back the data from before the
    // import.
    recordChange();
    return true;
}

// An empty name, from a cancelled choice or an unset ChooseFile, means nothing to do.
void TDlgEditDiagram::Import() {
    const QString file = ChooseFile ? ChooseFile(this) : QString();
    if (!file.isEmpty()) ImportFile(file);
}

// Return pressed in an inspector editor travels up through its parents when the editor doesn't use
// it up. Stopped here, it can't reach the dialog, where it would press the default button and
// close the window.
bool TDlgEditDiagram::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == InspectorBar1 && Event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(Event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;
    }
    return QDialog::eventFilter(Watched, Event);
}

// Handles Delete, copy and paste for the grid; false leaves the key to others.
bool TDlgEditDiagram::gridKey(QKeyEvent* K) {
    if (K->key() == Qt::Key_Delete) {
        ClearSelection();
        return true;
    }
    if (K->matches(QKeySequence::Copy)) {
        CopySelection();
        return true;
    }
    if (K->matches(QKeySequence::Paste)) {
        PasteSelection();
        return true;
    }
    return false;
}

// OK applies first and closes afterwards, so the chart reads the controls while the dialog is
// still open.
void TDlgEditDiagram::accept() {
    if (OnApply) OnApply();
    QDialog::accept();
}

int TDlgEditDiagram::Execute(TKVChart& Diagram, QWidget* Parent) {
    TDlgEditDiagram dlg(Parent);
    // Clears the diagram's pointer to the dialog on every way out, an exception included. It is
    // declared after dlg and so destroyed before it, which means the pointer is gone before the
    // dialog is.
    struct TOpen {
        TKVChart& D;
        ~TOpen() { D.Dialog = nullptr; }
    } open{Diagram};
    Diagram.Dialog = &dlg;
    // The callbacks and the Dialog pointer are in place before PrepareDialog() runs, so whatever
    // it sets off finds them.
    dlg.OnApply = [&Diagram] { Diagram.ApplyDialogAndNotify(); };
    dlg.PreviewChart()->AfterDrawChart = [&Diagram](TTVChart* Sender, TCanvas* Canvas) {
        Diagram.DrawPreview(Sender, Canvas);
    };
    Diagram.PrepareDialog(dlg);
    const int r = dlg.exec();
    // The callback refers to Diagram and is of use only while the dialog runs, so it is removed as
    // soon as exec() returns.
    dlg.PreviewChart()->AfterDrawChart = nullptr;
    return r == QDialog::Accepted ? EditChanged : EditNothingDone;
}

// An empty Reader is allowed: importing a workbook then ends with a message. Item must really be a
// TKVChart, as the cast from void* checks nothing.
void RegisterDiagramEditor(TTableFileReader Reader) {
    TDlgEditDiagram::WorkbookReader = std::move(Reader);
    RegisterEditor(QString::fromLatin1(TKVChart::StaticClassName), [](void* Item) {
        return TDlgEditDiagram::Execute(*static_cast<TKVChart*>(Item), QApplication::activeWindow());
    });
}

} // namespace kv::gui
