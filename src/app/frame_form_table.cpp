// The layer table of the main window (view vmTable): the layers of the active borehole as rows, edited
// cell by cell back into the layers, the abbreviation field, import and export, and the choice of the
// columns shown.

#include "app/commands/edit_commands.h"
#include "app/commands/file_commands.h"
#include "app/frame_form.h"
#include "app/layer_table_file.h"
#include "core/borehole/borehole.h"
#include "core/column/layer.h"
#include "core/project/project.h"
#include "core/settings/abbreviation_parser.h"
#include "core/settings/choice_lists.h"
#include "core/settings/init_info.h"
#include "core/settings/settings_variables.h"
#include "core/settings/user_fields.h"
#include "gui/common/select_columns_dialog.h"
#include "gui/common/typed_field.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/reason_text.h"
#include "platform/ui/message_service.h"

#include <QAction>
#include <QClipboard>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QMap>
#include <QLineEdit>
#include <QMenu>
#include <QProgressDialog>
#include <QListWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <memory>
#include <utility>

namespace kv::app {

namespace {

/// The captions of the columns 2 to 13 in the column selection.
const char* const SelectableColumns[] = {"Beschreibung",
                                         "Bemerkungen",
                                         "Beschaffenheit nach Bohrgut",
                                         "Beschaffenheit nach Bohrfortschritt",
                                         "Farbe",
                                         "Kalkgehalt",
                                         "Bodengruppe",
                                         "Übliche Bezeichnung",
                                         "Geologische Bezeichnung",
                                         "Weitere Bemerkungen",
                                         "Bodenklasse",
                                         "Stratigraphie"};
// Table column c from FirstUserFieldColumn on shows user field c - FirstUserFieldColumn; this
// count is the end of every loop over those fields.
constexpr int UserFieldCount = LayerTableColumns - FirstUserFieldColumn;

// K counts the user fields from 0. The field is used without a null check, so K has to name an
// existing field. A field without a caption goes by its name.
QString userFieldName(int K) {
    const TUserField* f = FieldsList().Field(K);
    return f->Caption().isEmpty() ? f->Name() : f->Caption();
}

// Only a list field has choices. For a field of another kind the cast gives null and the result is
// an empty list.
QStringList userFieldChoices(int K) {
    if (const auto* list = dynamic_cast<const TUserListField*>(FieldsList().Field(K))) return list->Strings();
    return {};
}

/// The headings of the table (row 0 of an export).
QStringList headings() {
    // The position in this list is the column number, for the table's header and for an exported
    // row alike, so the fixed columns have to come first and the user fields after them in field
    // order.
    QStringList h;
    for (int c = 0; c < FirstUserFieldColumn; ++c)
        h << LayerColumnHeading(c);
    for (int k = 0; k < UserFieldCount; ++k)
        h << userFieldName(k);
    return h;
}

} // namespace

// Needs a Work widget whose layout is a QVBoxLayout (the cast is unchecked), and the tool bar and
// the two check boxes CBParser and CBGenerateGrafik already made, as they are used here at once.
// The widgets go in from top to bottom: abbreviation field, search line, table.
void TFrameForm::createLayerTable(QWidget* Work) {
    auto* layout = static_cast<QVBoxLayout*>(Work->layout());
    auto tool = [this](const QString& Name, const QString& Text, const QString& Hint) {
        auto* a = ToolbarLayersGrid->addAction(Text);
        a->setObjectName(Name);
        a->setToolTip(Hint);
        a->setStatusTip(Hint);
        return a;
    };
    ToolbarLayersGrid->addSeparator();
    BtnColWidth = tool(QStringLiteral("BtnColWidth"), QStringLiteral("Spaltenbreite anpassen"),
                       QStringLiteral("Spaltenbreite anpassen"));
    BtnRowHeight = tool(QStringLiteral("BtnRowHeight"), QStringLiteral("Zellenhöhe anpassen"),
                        QStringLiteral("Zellenhöhe anpassen"));
    BtnFind = tool(QStringLiteral("BtnFind"), QStringLiteral("Suchen"),
                   QStringLiteral("Text in der Tabelle suchen"));
    // The button has to be checkable, because the search line hangs on its toggled signal, which a
    // plain action does not send.
    BtnFind->setCheckable(true);
    ToolbarLayersGrid->addSeparator();
    BtnImport = tool(QStringLiteral("BtnImport"), QStringLiteral("Importieren..."),
                     QStringLiteral("Datei in Tabelle importieren"));
    BtnExport = tool(QStringLiteral("BtnExport"), QStringLiteral("Exportieren..."),
                     QStringLiteral("Tabelle als Excel- oder Textdatei abspeichern"));
    ActionSelectColumns = tool(QStringLiteral("ActionSelectColumns"), QStringLiteral("Spalten..."),
                               QStringLiteral("Spalten für die Tabellenansicht auswählen"));

    // Starts hidden. CBParserClick shows it as soon as one of the two check boxes is on.
    LEditAbk = new QLineEdit(Work);
    LEditAbk->setObjectName(QStringLiteral("LEditAbk"));
    LEditAbk->setVisible(false);
    layout->addWidget(LEditAbk);
    GridSearchBar = new QLineEdit(Work);
    GridSearchBar->setObjectName(QStringLiteral("GridSearchBar"));
    GridSearchBar->setPlaceholderText(QStringLiteral("Text in der Tabelle suchen"));
    GridSearchBar->setClearButtonEnabled(true);
    GridSearchBar->setVisible(false);
    layout->addWidget(GridSearchBar);
    GridLayers = new TLayerGrid(Work);
    GridLayers->setObjectName(QStringLiteral("GridLayers"));
    // The stretch of 1 gives the table all the height that the two lines above it leave over.
    layout->addWidget(GridLayers, 1);
    GridLayers->setHorizontalHeaderLabels(headings());
    GridLayers->setColumnWidth(0, 40);
    ApplyLayerColumns();

    DlgSelectColumns = new gui::TDlgSelectColumns(this);

    // The table's question whether it can add a row is answered by adding the layer: on true the
    // new row is already there.
    GridLayers->OnCanAddRow = [this] { return GridLayersCanAddRow(); };
    GridLayers->Delegate()->OnGetEditorType = [this](int Column, QStringList& Items) {
        return GridLayersGetEditorType(Column, Items);
    };
    GridLayers->Delegate()->OnEditChange = [this](const QString& Text) { GridLayersEditChange(Text); };
    // Qt sends itemChanged for texts set by code as well. The counter keeps a refresh from being
    // written back into the layers as if the user had typed it, and column 0, the row number,
    // belongs to no layer.
    connect(GridLayers, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* Item) {
        if (FGridChangeSuspended == 0 && Item->column() > 0) GridLayersCellsChanged(Item->row(), Item->column());
    });
    connect(GridLayers, &QTableWidget::currentCellChanged, this, [this] { GridLayersClick(); });
    // a right click in the table opens the window's context menu ("Neue Schicht", copy, paste)
    GridLayers->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area Qt gives this position in the coordinates of the viewport, not of the
    // widget with its headers, so it is mapped from there. ProfilPopupMenuPopup has to run before
    // the menu opens.
    connect(GridLayers, &QWidget::customContextMenuRequested, this, [this](QPoint Pos) {
        if (!FProject || !ProfilPopupMenu) return;
        ProfilPopupMenuPopup();
        ProfilPopupMenu->popup(GridLayers->viewport()->mapToGlobal(Pos));
    });
    // The first callback gets the text of an edit, the second runs when the edit ends. Writing and
    // giving way to a refused value are split between them: LEditAbkChange writes, abkFinished
    // settles what was refused.
    FAbkField = gui::TTypedField::Attach(
        LEditAbk, [this](const QString& Text) { LEditAbkChange(Text); }, [this] { abkFinished(); });
    // a click, the space bar and the accessibility "Toggle" alike; the settings are read with them blocked
    connect(CBParser, &QCheckBox::toggled, this, [this] { CBParserClick(); });
    // Both boxes share one handler, since the abbreviation field is shown while either of them is
    // on.
    connect(CBGenerateGrafik, &QCheckBox::toggled, this, [this] { CBParserClick(); });
    connect(BtnColWidth, &QAction::triggered, this, [this] { BtnColWidthClick(); });
    connect(BtnRowHeight, &QAction::triggered, this, [this] { BtnRowHeightClick(); });
    // BtnFindClick sets the button itself with its signals blocked; otherwise this connection
    // would call it a second time.
    connect(BtnFind, &QAction::toggled, this, [this] { BtnFindClick(); });
    connect(GridSearchBar, &QLineEdit::returnPressed, this, [this] { FindInGrid(GridSearchBar->text()); });
    connect(BtnImport, &QAction::triggered, this, [this] { BtnImportClick(); });
    connect(BtnExport, &QAction::triggered, this, [this] { BtnExportClick(); });
    connect(ActionSelectColumns, &QAction::triggered, this, [this] { ActionSelectColumnsExecute(); });
}

// The full update: besides the rows it renews the headings, the hidden columns and the state of
// the window's commands. After a change of cell contents RefreshLayerGrid is enough.
void TFrameForm::UpdateLayerGrid() {
    // showing the table changes nothing: a borehole without layers (a probing) keeps none until the
    // user adds one ("Schicht", the Down key in the empty table)
    GridLayers->setUpdatesEnabled(false);
    RefreshLayerGrid();
    GridLayers->setHorizontalHeaderLabels(headings());
    ApplyLayerColumns();
    GridLayers->setUpdatesEnabled(true);
    if (CBParser->isChecked() || CBGenerateGrafik->isChecked())
        gui::ShowInField(LEditAbk, GridLayers->CellText(GridLayers->currentRow(), GridLayers->currentColumn()));
    UpdateUI();
}

// Rebuilds the rows from the project, so that the table shows what the layers hold and not what
// was typed. It may be called before the table exists, and it does not mark the project as
// modified.
void TFrameForm::RefreshLayerGrid() {
    if (!GridLayers) return;
    // Without a project, or in another view, the list is empty and the table is cleared.
    QList<QStringList> rows = FProject && ViewMode() == vmTable ? FProject->LayerRows() : QList<QStringList>();
    if (!rows.isEmpty()) rows.removeFirst(); // the headings' row
    // A counter and not a flag, so that a refresh inside a longer suspension does not end it:
    // ImportLayerTable holds the count at 1 or more until it is through.
    ++FGridChangeSuspended;
    GridLayers->ShowLayers(rows);
    --FGridChangeSuspended;
    // the abbreviation field shows the current cell as it is now (after a paste, an undo, a change
    // made elsewhere), except while it writes what is typed into it and while the user types in it:
    // the cell holds the expanded text, the field what was typed
    if (LEditAbk && !FAbkTyping && (CBParser->isChecked() || CBGenerateGrafik->isChecked()))
        gui::ShowInField(LEditAbk, GridLayers->CellText(GridLayers->currentRow(), GridLayers->currentColumn()));
}

// Column c is asked of LayerColumnShown against the mask LayerColumns. ActionSelectColumnsExecute
// builds that mask, with bit i standing for column i + 1.
void TFrameForm::ApplyLayerColumns() {
    for (int c = 0; c < GridLayers->columnCount(); ++c)
        GridLayers->setColumnHidden(c, !LayerColumnShown(LayerColumns, c));
}

// Not a mere question: it adds a layer to the project. An empty result of AddLayer means that none
// was added. The refresh comes before the return, so callers may count on the new row in rowCount.
bool TFrameForm::GridLayersCanAddRow() {
    if (!FProject || FProject->AddLayer().isEmpty()) return false;
    SetIsModified(true);
    RefreshLayerGrid();
    return true;
}

// Adds a layer and moves to its first editable cell. With one of the check boxes on, typing goes
// on in the abbreviation field instead of the table, hence the focus there and the selected text,
// which the next key replaces.
void TFrameForm::AddTableLayer() {
    // an edit of the abbreviation field ends with the cell it wrote
    if (FAbkField) FAbkField->EndEdit();
    if (!GridLayersCanAddRow()) return;
    // GridLayersCanAddRow has refreshed the table, so rowCount includes the new layer, which is
    // taken to be the last row.
    const int row = GridLayers->rowCount() - 1;
    GridLayers->setCurrentCell(row, 1);
    if (CBParser->isChecked() || CBGenerateGrafik->isChecked()) {
        LEditAbk->setText(GridLayers->CellText(row, 1));
        LEditAbk->selectAll();
        LEditAbk->setFocus();
    }
}

// The way by which typing, pasting and clearing reach a layer. Cells maps column numbers to texts.
// Each cell is checked on its own: a refused one keeps its old value and yields a message, while
// the others are still written. The table is not refreshed here; that is left to the caller.
QStringList TFrameForm::SetLayerCells(int Row, const QMap<int, QString>& Cells, bool GenerateGraphic) {
    QStringList refused;
    const QList<QStringList> rows = FProject ? FProject->LayerRows() : QList<QStringList>();
    // LayerRows begins with the headings, so layer Row is found at Row + 1. With three layers the
    // list has four rows: Row 2 passes, Row 3 is past the end and returns without a message.
    if (Row < 0 || Row + 1 >= rows.size()) return refused;
    QStringList cells = rows[Row + 1];
    // A short row is filled up, so that every column number let through below is a valid index.
    while (cells.size() < LayerTableColumns)
        cells << QString();
    bool changed = false;
    for (auto it = Cells.begin(); it != Cells.end(); ++it) {
        if (it.key() < 1 || it.key() >= LayerTableColumns) continue;
        const QString why = TLayer::CellRefusal(it.key(), it.value());
        if (!why.isEmpty()) {
            const QString heading = it.key() < FirstUserFieldColumn ? LayerColumnHeading(it.key())
                                                                    : userFieldName(it.key() - FirstUserFieldColumn);
            // Rows are counted from 1 for the user, so Row 0 is reported as "Zeile 1". Heading and
            // reason go into one arg call, which fills both places at once; a "%3" inside a
            // heading therefore stays plain text.
            refused << QStringLiteral("Zeile %1, Spalte „%2“: %3").arg(Row + 1).arg(heading, why);
            continue;
        }
        // Compared with the value before the assignment. Writing the same text again counts as no
        // change and does not mark the project as modified.
        changed = changed || cells[it.key()] != it.value();
        cells[it.key()] = it.value();
    }
    // The layer takes the whole row, the untouched cells with their present values. With
    // GenerateGraphic the row is written even if no text changed, because the graphic may still
    // have to be made.
    if ((changed || GenerateGraphic) && FProject->LayerFromRow(Row, cells, GenerateGraphic)) SetIsModified(true);
    return refused;
}

// All refusals of one action come in a single message, one per line. An empty list shows nothing,
// so callers need not check.
void TFrameForm::showRefused(const QStringList& Refused) {
    if (!Refused.isEmpty())
        ShowWarning(Refused.join(QLatin1Char('\n')) + QStringLiteral("\nDer bisherige Wert bleibt erhalten."));
}

// Reached from itemChanged when an edit in the table itself changes a cell. These edits neither go
// through the parser nor make a graphic; that is done by the abbreviation field.
void TFrameForm::GridLayersCellsChanged(int Row, int Column) {
    if (!FProject || Row < 0 || Column < 1) return;
    const QStringList refused = SetLayerCells(Row, {{Column, GridLayers->CellText(Row, Column)}}, false);
    // the cell shows what the layer holds now, a refused value the layer's own
    RefreshLayerGrid();
    // Only after the refresh, so that the cell already shows the kept value when the message says
    // so.
    showRefused(refused);
}

// Items is filled only for the columns listed here and otherwise left as the caller passed it. The
// lists are read at each call, so an editor gets the entries as they are at that moment.
TLayerEditor TFrameForm::GridLayersGetEditorType(int Column, QStringList& Items) const {
    const TLayerEditor kind = LayerColumnEditor(Column);
    switch (Column) {
    case 4:
        Items = CondMaterialList.ToStringList();
        break;
    case 5:
        Items = CondProgressList.ToStringList();
        break;
    case 6:
        Items = ColorList.ToStringList();
        break;
    case 7:
        Items = fKalkList.ToStringList();
        break;
    case 13:
        Items = fStrat.ToStringList();
        break;
    // Columns 15 and 16 are the user fields 1 and 2, counted from 0.
    case 15:
        Items = userFieldChoices(1);
        break;
    case 16:
        // an empty entry clears the choice
        Items = QStringList{QString()} + userFieldChoices(2);
        break;
    default:
        break;
    }
    return kind;
}

// Runs at each change of the current cell, also one made by code. Here the current cell is already
// the new one, which is why abkFinished goes by the row and column kept in FAbkStart.
void TFrameForm::GridLayersClick() {
    // another cell: an edit of the abbreviation field ends with the cell it wrote
    if (FAbkField) FAbkField->EndEdit();
    if (!CBParser->isChecked() && !CBGenerateGrafik->isChecked()) return;
    LEditAbk->setText(GridLayers->CellText(GridLayers->currentRow(), GridLayers->currentColumn()));
}

// Typing in a cell's own editor is mirrored in the abbreviation field, before the cell itself has
// taken the text.
void TFrameForm::GridLayersEditChange(const QString& Text) {
    if (CBParser->isChecked() || CBGenerateGrafik->isChecked()) LEditAbk->setText(Text);
}

void TFrameForm::CBParserClick() {
    const bool shown = CBParser->isChecked() || CBGenerateGrafik->isChecked();
    // isVisibleTo asks whether the tool bar would be seen if the window were shown. isVisible
    // would be false as long as the window itself is hidden, and the field would then stay away.
    LEditAbk->setVisible(shown && ToolbarLayersGrid->isVisibleTo(this));
    LEditAbk->setText(GridLayers->CellText(GridLayers->currentRow(), GridLayers->currentColumn()));
}

// Writes into the current cell at every change of the text: expanded by the parser where that
// applies, checked and stored by SetLayerCells, then shown in the table. Without a current cell,
// or in the row-number column, the typing goes nowhere.
void TFrameForm::LEditAbkChange(const QString& Text) {
    const int row = GridLayers->currentRow(), col = GridLayers->currentColumn();
    if (row < 0 || col < 1) return;
    QString text = Text;
    // the depth and the lime content are no descriptions; the numbers of the user fields neither
    if (CBParser->isChecked() && col != 1 && col != 7 && col < 16 && fParser) text = fParser->Parse(Text);
    // the first write of an edit: what the cell's layer held before, which a refused value gives way to
    if (FAbkStart.Row != row || FAbkStart.Column != col) {
        // Has to be read before SetLayerCells below changes the layer. Further typing in the same
        // cell finds FAbkStart set and leaves it alone. value() gives an empty text where a row or
        // column is missing.
        const QList<QStringList> rows = FProject ? FProject->LayerRows() : QList<QStringList>();
        FAbkStart = {row, col, rows.value(row + 1).value(col)};
    }
    // Keeps RefreshLayerGrid from putting the expanded text of the cell into the field while the
    // user is still typing the abbreviation.
    FAbkTyping = true;
    // Replaced at each change, so only the last state counts: a text that is refused halfway and
    // accepted once complete leaves nothing to report. The graphic is made only from the
    // description in column 2.
    FAbkRefused = SetLayerCells(row, {{col, text}}, CBGenerateGrafik->isChecked() && col == 2);
    if (FAbkRefused.isEmpty()) {
        RefreshLayerGrid();
    } else {
        // a number being typed is shown as typed until it reads or the field is left; the layer keeps
        // its value
        ++FGridChangeSuspended;
        // With the counter raised, this text does not pass through GridLayersCellsChanged, which
        // would refuse it again, put the old value back and open a message in the middle of the
        // typing.
        GridLayers->SetCellText(row, col, text);
        --FGridChangeSuspended;
    }
    FAbkTyping = false;
}

// Ends an edit of the abbreviation field. If the last text was accepted, only the start value is
// forgotten. If it was refused, the layer goes back to that start value and the user is told.
void TFrameForm::abkFinished() {
    // Both members are emptied while they are read, so a second call for the same edit, as
    // LEditAbkKeyEnter may make, finds nothing and shows no second message.
    const TAbkStart start = std::exchange(FAbkStart, {});
    if (FAbkRefused.isEmpty()) return;
    const QStringList refused = std::exchange(FAbkRefused, {});
    // the layer keeps what it held before the edit, not the last part of the typing that could be read
    if (start.Row >= 0) SetLayerCells(start.Row, {{start.Column, start.Text}}, false);
    RefreshLayerGrid();
    showRefused(refused);
}

// The Enter key in the abbreviation field: finishes the edit, then moves on one cell, or back with
// Back set, and offers that cell's text for the next edit. The edit has to end first, while its
// cell is still the current one.
void TFrameForm::LEditAbkKeyEnter(bool Back) {
    if (FAbkField) FAbkField->EndEdit();
    abkFinished();
    if (GridLayers->rowCount() == 0) return;
    // Without a current cell the move starts from the first cell that belongs to a layer, since
    // column 0 holds the row number.
    if (GridLayers->currentRow() < 0) GridLayers->setCurrentCell(0, 1);
    if (Back)
        GridLayers->RetreatCell();
    else
        GridLayers->AdvanceCell();
    LEditAbk->setText(GridLayers->CellText(GridLayers->currentRow(), GridLayers->currentColumn()));
    LEditAbk->selectAll();
}

// Column 0 keeps its fixed width. The 5 pixels of air do not add up over several clicks, because
// each click first fits the column to its contents anew.
void TFrameForm::BtnColWidthClick() {
    for (int c = 1; c < GridLayers->columnCount(); ++c) {
        GridLayers->resizeColumnToContents(c);
        GridLayers->setColumnWidth(c, GridLayers->columnWidth(c) + 5);
    }
}

// As with the widths, the extra pixel is added to a freshly fitted height and does not grow from
// click to click.
void TFrameForm::BtnRowHeightClick() {
    GridLayers->resizeRowsToContents();
    for (int r = 0; r < GridLayers->rowCount(); ++r)
        GridLayers->setRowHeight(r, GridLayers->rowHeight(r) + 1);
}

void TFrameForm::BtnFindClick() {
    // The property remembers whether the search line is wanted. Its visibility cannot tell that,
    // because the line is also hidden while the table is not on view.
    const bool show = !GridSearchBar->property("shown").toBool();
    GridSearchBar->setProperty("shown", show);
    GridSearchBar->setVisible(show && GridLayers->isVisibleTo(this));
    {
        // Without the blocker setChecked could send toggled, which calls this method again and
        // would turn the search line straight back.
        const QSignalBlocker block(BtnFind);
        BtnFind->setChecked(show);
    }
    if (show) GridSearchBar->setFocus();
}

// Searches from the cell after the current one, row by row, and begins again at the top when it
// reaches the end. Case does not matter. On a hit the cell becomes the current one, so the same
// call again finds the next hit.
bool TFrameForm::FindInGrid(const QString& Text) {
    const int rows = GridLayers->rowCount(), cols = GridLayers->columnCount();
    if (Text.isEmpty() || rows == 0) return false;
    // The cells are numbered through. In a table of 5 rows and 10 columns the cell in row 2,
    // column 4 is 24; the search begins at 25 (row 2, column 5), and after 49 comes 0. Without a
    // current cell it counts from 0.
    const int start = std::max(0, GridLayers->currentRow()) * cols + std::max(0, GridLayers->currentColumn());
    // The last step comes back to the starting cell, so a text found only there is still found.
    for (int step = 1; step <= rows * cols; ++step) {
        const int pos = (start + step) % (rows * cols);
        const int r = pos / cols, c = pos % cols;
        // Row numbers are no content, and a hit in a hidden column could not be seen.
        if (c == 0 || GridLayers->isColumnHidden(c)) continue;
        if (GridLayers->CellText(r, c).contains(Text, Qt::CaseInsensitive)) {
            GridLayers->setCurrentCell(r, c);
            return true;
        }
    }
    return false;
}

void TFrameForm::BtnImportClick() {
    if (!FProject || !FProject->HasActiveBorehole()) return;
    const QString caption = QStringLiteral("Importieren");
    const QString filter =
        QStringLiteral("Alle unterstützte Formate (*.TXT *.CSV *.XLS *.XLSX *.txt *.csv *.xls *.xlsx);;"
                       "MS Excel-Dateien (*.XLS *.XLSX *.xls *.xlsx);;Textdateien (*.TXT *.CSV *.txt *.csv)");
    // ChooseTableFile, where set, stands in for the dialog; its first argument is false for
    // opening and true for saving. An empty name means that no file was chosen.
    const QString file = ChooseTableFile ? ChooseTableFile(false, caption, filter)
                                         : QFileDialog::getOpenFileName(this, caption, QString(), filter);
    if (!file.isEmpty()) ImportLayerTable(file);
}

// Asks, reads, then replaces the layers. Until SetAsideLayers nothing in the project has changed,
// so every return before it needs no clean-up; after it, a stop or an Exception has to bring the
// old layers back.
void TFrameForm::ImportLayerTable(const QString& FileName) {
    if (!FProject || !FProject->HasActiveBorehole()) return;
    if (AskQuestion(QStringLiteral("Achtung, bestehende Schichten werden gelöscht. Fortfahren?")) != mrYes)
        return;
    // the whole file is read and checked before a layer changes: a file that cannot be read (too
    // large, no file, damaged) leaves the borehole as it was, and the message says why
    QList<QStringList> rows;
    // Repeats the reading for as long as the user chooses to retry, for instance after closing the
    // file in another program. Any other answer ends the import.
    for (;;) {
        try {
            rows = ReadTableFile(FileName);
            break;
        } catch (const Exception& e) {
            const QString text = QStringLiteral("Die Datei %1 kann nicht importiert werden.\n%2\n"
                                                "Die Schichten bleiben, wie sie sind.")
                                     .arg(FileName, ReasonText(e));
            if (Messages().Show(TMsgKind::Error, text, TMsgButtons::RetryCancel) != mrRetry) return;
        }
    }
    // then the layers are replaced as one step, which "Rückgängig" takes back; a long import shows its
    // progress, and "Abbrechen" leaves the layers as they were
    std::unique_ptr<QProgressDialog> dialog;
    // The progress function returns false to stop the import. If ImportProgress is set it is used
    // instead of a dialog.
    TTableImportProgress progress = ImportProgress;
    if (!progress) {
        dialog = std::make_unique<QProgressDialog>(QStringLiteral("Die Schichten werden importiert …"),
                                                   QStringLiteral("Abbrechen"), 0, 100, this);
        dialog->setWindowTitle(QStringLiteral("Importieren"));
        dialog->setWindowModality(Qt::WindowModal);
        // An import expected to finish within half a second opens no progress window.
        dialog->setMinimumDuration(500);
        // Reaching 100 percent neither hides nor resets the dialog; dialog.reset() below ends it
        // at a known point.
        dialog->setAutoClose(false);
        dialog->setAutoReset(false);
        // The function holds a plain pointer, so it may be called only while dialog still owns the
        // window. Its one use, in ImportLayerRows, is over before either dialog.reset().
        QProgressDialog* d = dialog.get();
        progress = [d](int Percent) {
            // For a modal dialog setValue also handles waiting events. That is how a click on
            // "Abbrechen" gets through while the import is running.
            d->setValue(Percent);
            return !d->wasCanceled();
        };
    }
    ++FGridChangeSuspended;
    FProject->SetAsideLayers();
    bool applied = false;
    try {
        // row 0 holds the headings, column 0 the row numbers
        applied = ImportLayerRows(*FProject, rows, CBGenerateGrafik->isChecked(), progress);
    } catch (const Exception& e) {
        // The progress window goes first, so that it does not stand over the error message. Then
        // the layers return and the counter is lowered before the table is rebuilt.
        dialog.reset();
        FProject->RestoreSetAsideLayers();
        --FGridChangeSuspended;
        UpdateLayerGrid();
        ShowError(QStringLiteral("Die Datei %1 kann nicht importiert werden.\n%2\nDie Schichten bleiben, wie "
                                 "sie sind.")
                      .arg(FileName, ReasonText(e)));
        return;
    }
    dialog.reset();
    --FGridChangeSuspended;
    if (!applied) {
        // stopped: the borehole has its layers as before
        FProject->RestoreSetAsideLayers();
        UpdateLayerGrid();
        return;
    }
    SetIsModified(true);
    ClearProperties();
    UpdateLayerGrid();
}

// Finds the file name and leaves the writing to ExportLayerTable. The file type used last is kept
// in FTableExportFilter and offered again.
void TFrameForm::BtnExportClick() {
    if (!FProject) return;
    const QString caption = QStringLiteral("Exportieren");
    const QString excel = QStringLiteral("MS Excel-Datei (*.xlsx)");
    const QString filter = excel + QStringLiteral(";;Text (Tabs-getrennt) (*.TXT *.txt)");
    // in the project's folder, named after the borehole, as the type used last
    QString chosen = FTableExportFilter.isEmpty() ? excel : FTableExportFilter;
    const TProfil* borehole = FProject->Document() ? FProject->Document()->Activ() : nullptr;
    const QString start =
        ProposedFile(Filename(), SafeFileName(borehole ? borehole->Name() : QString(), QStringLiteral("Bohrung")) +
                                     (chosen == excel ? QStringLiteral(".xlsx") : QStringLiteral(".TXT")));
    // The Qt dialog takes the preset type from chosen and puts the user's choice back into it.
    // With ChooseTableFile it stays at the preset.
    QString file = ChooseTableFile ? ChooseTableFile(true, caption, filter)
                                   : QFileDialog::getSaveFileName(this, caption, start, filter, &chosen);
    if (file.isEmpty()) return;
    if (!chosen.isEmpty()) FTableExportFilter = chosen;
    // Only a name without any suffix gets one: "B1" becomes "B1.xlsx" with the Excel type and
    // "B1.TXT" with the text type.
    if (QFileInfo(file).suffix().isEmpty())
        file += chosen == excel ? QStringLiteral(".xlsx") : QStringLiteral(".TXT");
    ExportLayerTable(file);
}

bool TFrameForm::ExportLayerTable(const QString& FileName) {
    // the layers as they are, whatever the table shows
    QList<QStringList> rows = FProject ? FProject->LayerRows() : QList<QStringList>();
    // Without rows the export still has its headings, and rows[0] below needs a row to stand on.
    if (rows.isEmpty()) rows << QStringList();
    rows[0] = headings();
    for (int r = 1; r < rows.size(); ++r) {
        while (rows[r].size() < LayerTableColumns)
            rows[r] << QString();
        // Row 0 holds the headings, so the layers are numbered from 1.
        rows[r][0] = QString::number(r);
    }
    try {
        // the depth and the user numbers go into a workbook as numbers
        WriteTableFile(FileName, rows, {1, 17, 18, 19});
        return true;
    } catch (const Exception& e) {
        ShowError(ReasonText(e));
        return false;
    }
}

// Fills the dialog, runs it and turns its ticks back into the mask LayerColumns. Entry 0 is column
// 1 and has no bit; entry i from 1 to 12 is column i + 1 and bit i. The enabled user fields follow
// from entry 13.
void TFrameForm::ActionSelectColumnsExecute() {
    gui::TDlgSelectColumns& dlg = *DlgSelectColumns;
    dlg.LBColumns->clear();
    dlg.CBDefault->setChecked(false);
    dlg.AddColumn(LayerColumnHeading(1), true, true);
    for (int i = 1; i <= 12; ++i)
        dlg.AddColumn(QString::fromUtf8(SelectableColumns[i - 1]), LayerColumnShown(LayerColumns, i + 1));
    // Disabled fields are left out of the dialog, so its entries no longer match the field
    // numbers. With the fields 0 and 2 enabled, entry 14 is field 2, and its tick sets bit 15.
    QList<int> userFields;
    for (int k = 0; k < UserFieldCount; ++k)
        if (FieldsList().Field(k)->Enabled()) {
            userFields << k;
            dlg.AddColumn(userFieldName(k), LayerColumnShown(LayerColumns, FirstUserFieldColumn + k));
        }
    const int result = ExecSelectColumns ? ExecSelectColumns(dlg) : dlg.exec();
    if (result != QDialog::Accepted) return;
    // Built from zero: whatever is not ticked, a disabled user field included, ends up without its
    // bit.
    uint32_t columns = 0;
    for (int i = 1; i <= 12; ++i)
        if (dlg.Checked(i)) columns |= 1u << i;
    for (int j = 0; j < userFields.size(); ++j)
        if (dlg.Checked(13 + j)) columns |= 1u << (13 + userFields[j]);
    LayerColumns = static_cast<int32_t>(columns);
    // WriteLayerColumns takes no argument, so LayerColumns has to hold the new choice before this
    // call.
    if (dlg.CBDefault->isChecked() && InitInfo) InitInfo->WriteLayerColumns();
    ApplyLayerColumns();
}

} // namespace kv::app

// --- the edit commands in the table ---

namespace kv::app {

// Copies the first selected block, cells parted by tabs and rows by line ends. Hidden columns
// inside the block are copied too, and GridPasteText fills them likewise, so a block keeps its
// columns when pasted.
void TFrameForm::GridCopySelection() {
    const QList<QTableWidgetSelectionRange> ranges = GridLayers->selectedRanges();
    if (ranges.isEmpty()) return;
    const QTableWidgetSelectionRange& r = ranges.first();
    QStringList lines;
    for (int row = r.topRow(); row <= r.bottomRow(); ++row) {
        QStringList cells;
        for (int col = r.leftColumn(); col <= r.rightColumn(); ++col)
            cells << GridLayers->CellText(row, col);
        lines << cells.join(QLatin1Char('\t'));
    }
    QApplication::clipboard()->setText(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

// Lays the text out from the current cell to the right and downwards, adding layers where it
// reaches past the last row. Refusals are gathered, so that a large paste brings one message and
// not one per row.
void TFrameForm::GridPasteText(const QString& Text) {
    if (!FProject) return;
    // Lines may end in either style. The empty lines at the end, such as the one GridCopySelection
    // leaves, are dropped or they would add layers; an empty line in the middle stays and counts
    // as a row with one empty cell.
    QStringList lines = QString(Text).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.isEmpty()) return;
    const int top = std::max(0, GridLayers->currentRow());
    // A paste never starts in the row-number column.
    const int left = std::max(1, GridLayers->currentColumn());
    QStringList refused;
    for (int i = 0; i < lines.size(); ++i) {
        const int row = top + i;
        // every row the paste adds gets a layer of the active borehole
        if (row >= GridLayers->rowCount() && !GridLayersCanAddRow()) break;
        const QStringList cells = lines[i].split(QLatin1Char('\t'));
        // Cells that would fall to the right of the last column are dropped.
        QMap<int, QString> values;
        for (int c = 0; c < cells.size() && left + c < LayerTableColumns; ++c)
            values[left + c] = cells[c];
        refused << SetLayerCells(row, values, CBGenerateGrafik->isChecked());
    }
    SetIsModified(true);
    RefreshLayerGrid();
    showRefused(refused);
}

// Either deletes whole layers and returns true, or empties single cells and returns false. False
// also comes back when there is nothing to delete.
bool TFrameForm::GridDeleteSelection() {
    if (!FProject) return false;
    const QModelIndexList selected = GridLayers->selectionModel()->selectedIndexes();
    if (selected.isEmpty()) return false;
    // rows of which every shown cell is selected go, as one step that undo takes back whole
    QList<int> touched;
    for (const QModelIndex& i : selected)
        if (!touched.contains(i.row())) touched << i.row();
    const QList<int> whole = GridLayers->WholeSelectedRows();
    // Layers go only if every row touched is selected whole. With cells selected in rows 1, 2 and
    // 4 and only 1 and 2 complete, the counts are 2 and 3: no layer is deleted and the selected
    // cells are emptied instead.
    if (whole.size() == touched.size()) {
        // Without a document the layers go one by one, from the last to the first, so that the
        // numbers of those still to be deleted stay right. This relies on WholeSelectedRows giving
        // the rows in rising order.
        if (TProject* p = FProject->Document())
            p->DeleteLayers(whole);
        else
            for (auto it = whole.rbegin(); it != whole.rend(); ++it)
                FProject->DeleteLayer(*it);
        SetIsModified(true);
        RefreshLayerGrid();
        GridLayers->clearSelection();
        // The row that moved up becomes the current one, or the last row if there is none below.
        // Deleting rows 3 and 4 of five leaves three, so row 2 is chosen.
        if (GridLayers->rowCount() > 0)
            GridLayers->setCurrentCell(std::min(whole.first(), GridLayers->rowCount() - 1), 1);
        return true;
    }
    // cells a layer cannot hold empty keep their values, and the user is told once
    QMap<int, QMap<int, QString>> cleared;
    QStringList kept;
    for (const QModelIndex& i : selected) {
        const int col = i.column();
        // A selection may run across hidden columns; their values stay, since the user does not
        // see them there.
        if (col < 1 || GridLayers->isColumnHidden(col)) continue;
        if (!LayerColumnMayBeEmpty(col)) {
            const QString heading = GridLayers->horizontalHeaderItem(col) ? GridLayers->horizontalHeaderItem(col)->text()
                                                                          : LayerColumnHeading(col);
            if (!kept.contains(heading)) kept << heading;
            continue;
        }
        // Gathered by row, so that each layer is written once with all its emptied cells.
        cleared[i.row()][col] = QString();
    }
    for (auto it = cleared.begin(); it != cleared.end(); ++it)
        SetLayerCells(it.key(), it.value(), false);
    RefreshLayerGrid();
    if (!kept.isEmpty())
        ShowInformation(QStringLiteral("Die Spalten „%1“ können nicht geleert werden; ihre Werte bleiben erhalten.")
                            .arg(kept.join(QStringLiteral("“, „"))));
    return false;
}

void TFrameForm::GridCommitEdit() {
    // an open cell editor hands its text to the cell (and so to its layer) first
    GridLayers->Delegate()->CommitEdit();
}

} // namespace kv::app
