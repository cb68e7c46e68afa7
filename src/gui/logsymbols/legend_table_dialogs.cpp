/*
 * Shows a legend table's texts in editable grids and line edits and writes them back only when OK
 * is pressed. A dialog holds a reference to its table, so the table must outlive it; the grids are
 * filled in the constructor and read again in accept. The device and soil dialogs hand their texts
 * to ApplyEdit inside tryApply, where an exception keeps the dialog open, while the grain size
 * dialog assigns the table's fields directly. Execute runs a dialog modally and turns its result
 * into EditChanged or EditNothingDone, and the registration at the end makes these calls reachable
 * by a class name and an untyped pointer.
 */
#include "gui/logsymbols/legend_table_dialogs.h"

#include "core/logsymbols/legend_tables.h"
#include "gui/common/dialog_help.h"
#include "gui/common/edit_grid.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/reason_text.h"
#include "platform/ui/editor_registry.h"
#include "platform/ui/message_service.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kv::gui {

namespace {

/// A table of fixed rows; Enter moves down, the grid takes the focus on opening when FocusOnOpen.
QTableWidget* makeGrid(int Rows, int Cols, QWidget* Parent, bool FocusOnOpen = true) {
    auto* g = new QTableWidget(Rows, Cols, Parent);
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    // The hidden header still carries the column widths. Interactive mode lets the setColumnWidth
    // calls in the showEvent methods take effect; a stretching or content-sized mode would
    // override them.
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    new TEditGrid(g, TEditGrid::Down, FocusOnOpen);
    return g;
}

// The grid takes ownership of the new item and deletes the one that was in the cell before.
void setCell(QTableWidget* Grid, int Row, int Col, const QString& Text) {
    Grid->setItem(Row, Col, new QTableWidgetItem(Text));
}

// A cell that was never filled or edited has no item at all, so the null check is needed; such a
// cell reads as an empty text. The spare rows of the soil grid depend on this.
QString cell(const QTableWidget* Grid, int Row, int Col) {
    const QTableWidgetItem* item = Grid->item(Row, Col);
    return item ? item->text() : QString();
}

// QDialog::accept is virtual, so the accepted signal reaches the accept override of the dialog
// passed in, and the texts are taken over there.
QDialogButtonBox* makeButtons(QDialog* Dlg) {
    auto* b = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Dlg);
    b->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    b->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    QObject::connect(b, &QDialogButtonBox::accepted, Dlg, &QDialog::accept);
    QObject::connect(b, &QDialogButtonBox::rejected, Dlg, &QDialog::reject);
    return b;
}

/// Runs Apply; a failure is shown and leaves the dialog open.
bool tryApply(const std::function<void()>& Apply) {
    // Only Exception and types derived from it are caught; anything else passes through to the
    // caller. The false result tells accept not to close the dialog.
    try {
        Apply();
        return true;
    } catch (const Exception& e) {
        ShowError(ReasonText(e));
    }
    return false;
}

// Gives whichever window of the program is active, which may itself be a dialog, and null when
// none is active; the dialog then opens without a parent.
QWidget* mainWindow() {
    return QApplication::activeWindow();
}

} // namespace

// --- TRamTableDlg ---

TRamTableDlg::TRamTableDlg(TRamTable& Table, QWidget* Parent) : QDialog(Parent), FTable(Table) {
    setWindowTitle(QStringLiteral("Eigenschaften Sondiergerätetabelle"));
    auto* tabs = new QTabWidget(this);
    auto* page = new QWidget(tabs);
    auto* label = new QLabel(QStringLiteral("Titel"), page);
    TitelEdit = new QLineEdit(Table.Titel(), page);
    label->setBuddy(TitelEdit);
    // the title has the focus on opening
    TableGrid = makeGrid(TRamTable::RowCount, TRamTable::CellCount, page, false);
    // The grid gets copies of the texts, so typing does not touch the table until accept.
    for (int r = 0; r < TRamTable::RowCount; ++r) {
        TableGrid->setRowHeight(r, 24);
        for (int c = 0; c < TRamTable::CellCount; ++c)
            setCell(TableGrid, r, c, Table.Cell(r, c));
    }
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(label);
    pageLayout->addWidget(TitelEdit);
    pageLayout->addWidget(TableGrid);
    tabs->addTab(page, QStringLiteral("Allgemein"));
    Buttons = makeButtons(this);
    BindDialogHelp(this, Buttons, QStringLiteral("Dlg_Sondiergeraete"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(Buttons);
    resize(720, 320);
}

// Runs on each show, so a first column resized by the user is set back when the dialog is shown
// again. Its width is that of the top left text plus one pixel; longer texts further down are not
// measured.
void TRamTableDlg::showEvent(QShowEvent* Event) {
    QDialog::showEvent(Event);
    TitelEdit->setFocus();
    TableGrid->setColumnWidth(0, QFontMetrics(font()).horizontalAdvance(cell(TableGrid, 0, 0)) + 1);
}

// Collects the grid row by row, each row with CellCount texts in column order and empty cells as
// empty texts. The base accept, which ends exec, is reached only when ApplyEdit has not thrown;
// otherwise the typed texts stay in the open dialog.
void TRamTableDlg::accept() {
    TRamTable::TRows rows;
    for (int r = 0; r < TRamTable::RowCount; ++r)
        for (int c = 0; c < TRamTable::CellCount; ++c)
            rows[size_t(r)] << cell(TableGrid, r, c);
    if (tryApply([&] { FTable.ApplyEdit(TitelEdit->text(), rows); })) QDialog::accept();
}

int TRamTableDlg::Execute(TRamTable& Table, QWidget* Parent) {
    TRamTableDlg dlg(Table, Parent);
    return dlg.exec() == QDialog::Accepted ? EditChanged : EditNothingDone;
}

// --- TSoilGrpDlg ---

TSoilGrpDlg::TSoilGrpDlg(TSoilGroupTable& Table, QWidget* Parent) : QDialog(Parent), FTable(Table) {
    // The same dialog serves both tables, since a soil class table is also a TSoilGroupTable; only
    // the caption depends on the actual type.
    setWindowTitle(dynamic_cast<TSoilClassTable*>(&Table)
                       ? QStringLiteral("Eigenschaften der Bodenklasse-Tabelle")
                       : QStringLiteral("Eigenschaften der Bodengruppentabelle"));
    // 50 rows, more when the table holds more entries
    const int n = static_cast<int>(Table.Codes().size());
    // Leaves at least ten free rows for new entries: 12 entries give max(50, 22) = 50 rows, 45
    // entries give 55.
    TableGrid = makeGrid(std::max(50, n + 10), 2, this);
    TableGrid->setTabKeyNavigation(true);
    for (int i = 0; i < n; ++i) {
        setCell(TableGrid, i, 0, Table.Codes().at(i));
        setCell(TableGrid, i, 1, Table.Description(i));
    }
    Buttons = makeButtons(this);
    BindDialogHelp(this, Buttons, QStringLiteral("Dlg_Bodengruppentabelle"))->setText(QStringLiteral("Hilfe"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TableGrid);
    layout->addWidget(Buttons);
    resize(520, 480);
}

// The viewport's width is read here and not in the constructor, because the layout has not sized
// the grid before it is shown. A viewport 500 pixels wide gives the second column 500 - 50 - 20 =
// 430 pixels; it never gets less than 50.
void TSoilGrpDlg::showEvent(QShowEvent* Event) {
    QDialog::showEvent(Event);
    TableGrid->setColumnWidth(0, 50);
    TableGrid->setColumnWidth(1, std::max(50, TableGrid->viewport()->width() - 50 - 20));
}

// Passes all rows on, blank ones included, so both lists are rowCount long and a code and its
// description share one index.
void TSoilGrpDlg::accept() {
    QStringList codes, texts;
    for (int r = 0; r < TableGrid->rowCount(); ++r) {
        codes << cell(TableGrid, r, 0);
        texts << cell(TableGrid, r, 1);
    }
    if (tryApply([&] { FTable.ApplyEdit(codes, texts); })) QDialog::accept();
}

int TSoilGrpDlg::Execute(TSoilGroupTable& Table, QWidget* Parent) {
    TSoilGrpDlg dlg(Table, Parent);
    return dlg.exec() == QDialog::Accepted ? EditChanged : EditNothingDone;
}

// --- TSizeAndShareDlg ---

TSizeAndShareDlg::TSizeAndShareDlg(TSizeAndShare& Table, QWidget* Parent) : QDialog(Parent), FTable(Table) {
    setWindowTitle(QStringLiteral("Korngrößenbereich und Nebenanteile"));
    auto* tabs = new QTabWidget(this);
    // Builds one tab and stores its widgets through the references Edit and Grid, which are the
    // dialog's members. Rows must point to at least Count rows; value(c) yields an empty text
    // where a row has fewer than two cells.
    auto page = [&](const QString& Caption, const QString& Titel, const QStringList* Rows, int Count,
                    QLineEdit*& Edit, QTableWidget*& Grid) {
        auto* w = new QWidget(tabs);
        auto* label = new QLabel(QStringLiteral("Titel"), w);
        Edit = new QLineEdit(Titel, w);
        label->setBuddy(Edit);
        Grid = makeGrid(Count, 2, w);
        for (int r = 0; r < Count; ++r)
            for (int c = 0; c < 2; ++c)
                setCell(Grid, r, c, Rows[r].value(c));
        auto* l = new QVBoxLayout(w);
        l->addWidget(label);
        l->addWidget(Edit);
        l->addWidget(Grid);
        tabs->addTab(w, Caption);
    };
    page(QStringLiteral("Korngrößenbereich"), Table.SizeTitel, Table.SizeTable.data(),
         int(Table.SizeTable.size()), SizeTitelEdit, SizeGrid);
    page(QStringLiteral("Nebenanteile"), Table.ShareTitel, Table.ShareTable.data(),
         int(Table.ShareTable.size()), ShareTitelEdit, ShareGrid);
    Buttons = makeButtons(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(Buttons);
}

// The loops run over the table's own sizes, from which the grids were built, so the arrays must
// keep their size while the dialog is open. Each row is replaced by a list of exactly two texts,
// whatever its length was before.
void TSizeAndShareDlg::accept() {
    for (size_t r = 0; r < FTable.SizeTable.size(); ++r)
        FTable.SizeTable[r] = QStringList{cell(SizeGrid, int(r), 0), cell(SizeGrid, int(r), 1)};
    for (size_t r = 0; r < FTable.ShareTable.size(); ++r)
        FTable.ShareTable[r] = QStringList{cell(ShareGrid, int(r), 0), cell(ShareGrid, int(r), 1)};
    FTable.SizeTitel = SizeTitelEdit->text();
    FTable.ShareTitel = ShareTitelEdit->text();
    QDialog::accept();
}

int TSizeAndShareDlg::Execute(TSizeAndShare& Table, QWidget* Parent) {
    TSizeAndShareDlg dlg(Table, Parent);
    return dlg.exec() == QDialog::Accepted ? EditChanged : EditNothingDone;
}

// The registry hands the item over as void*, so each cast relies on the caller passing the type
// that belongs to the name. Both soil names share one lambda: a soil class table must therefore
// arrive as a pointer to its TSoilGroupTable base.
void RegisterLegendTableEditors() {
    RegisterEditor(QStringLiteral("TRamTable"), [](void* Item) {
        return TRamTableDlg::Execute(*static_cast<TRamTable*>(Item), mainWindow());
    });
    auto soil = [](void* Item) {
        return TSoilGrpDlg::Execute(*static_cast<TSoilGroupTable*>(Item), mainWindow());
    };
    RegisterEditor(QStringLiteral("TSoilGroupTable"), soil);
    RegisterEditor(QStringLiteral("TSoilClassTable"), soil);
    RegisterEditor(QStringLiteral("TSizeAndShare"), [](void* Item) {
        return TSizeAndShareDlg::Execute(*static_cast<TSizeAndShare*>(Item), mainWindow());
    });
}

} // namespace kv::gui
