/*
 * Lets the user edit a column of blow counts as text and turns it into numbers only when OK is
 * pressed. Typing, pasting and clearing touch nothing but the table; accept() checks the texts and
 * fills FCounts, and Execute() then copies those numbers into the diagram, so Cancel leaves the
 * diagram as it was. The toolbar and the grid's keys lead to the same copy and paste methods.
 * Printing takes the texts as they stand in the table, without the check made on OK.
 * RegisterBlowCountEditor() makes the dialog the editor for items of the diagram's class.
 */
#include "gui/logsymbols/blow_count_dialog.h"

#include "core/logsymbols/blow_count_diagram.h"
#include "gui/common/edit_grid.h"
#include "platform/ui/editor_registry.h"
#include "platform/ui/message_service.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QIcon>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace kv::gui {

namespace {

// Heads the column on the screen and the table on each printed page, so both read alike.
const char* const HeaderText = "Schlagzahl pro 0,1 m";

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

} // namespace

TDlgSchlagzahlen::TDlgSchlagzahlen(QWidget* Parent) : QDialog(Parent) {
    setWindowTitle(QStringLiteral("Schlagzahlen eingeben"));
    resize(322, 465);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    BtnCopy = toolButton(this, "edit-copy", QStringLiteral("Kopieren"),
                         QStringLiteral("Kopieren"));
    BtnPaste = toolButton(this, "edit-paste", QStringLiteral("Einfügen"),
                          QStringLiteral("Einfügen"));
    BtnPrint = toolButton(this, "document-print", QStringLiteral("Drucken"),
                          QStringLiteral("Druckt die Schlagzahlen auf dem Standarddrucker aus"));
    for (QToolButton* b : {BtnCopy, BtnPaste, BtnPrint})
        bar->addWidget(b);
    bar->addStretch();
    layout->addLayout(bar);

    GridData = new QTableWidget(BlowCountRows, 1, this);
    QFont cellFont(QStringLiteral("Tahoma"));
    cellFont.setPointSize(8);
    GridData->setFont(cellFont);
    GridData->setHorizontalHeaderLabels({QString::fromUtf8(HeaderText)});
    QStringList ranges;
    // Ranges are counted from 1 but table rows from 0: the text for range 1 heads row 0.
    for (int r = 1; r <= BlowCountRows; ++r)
        ranges << BlowCountRangeText(r);
    GridData->setVerticalHeaderLabels(ranges);
    GridData->verticalHeader()->setFixedWidth(128);
    GridData->verticalHeader()->setDefaultSectionSize(21);
    GridData->horizontalHeader()->setStretchLastSection(true);
    GridData->setSelectionMode(QAbstractItemView::ContiguousSelection);
    // Every row gets an item here, because SetCells(), CopySelection() and PasteSelection() use
    // item(r, 0) without testing for null. Code that empties cells must therefore clear their text
    // and leave the items in place.
    for (int r = 0; r < BlowCountRows; ++r) {
        auto* it = new QTableWidgetItem(QStringLiteral("0"));
        it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        GridData->setItem(r, 0, it);
    }
    // Enter moves to the next row; the table keeps its 300 rows
    Grid = new TEditGrid(GridData, TEditGrid::Down);
    Grid->OnKey = [this](QKeyEvent* K) { return gridKey(K); };
    layout->addWidget(GridData);

    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    Buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    Buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    layout->addWidget(Buttons);
    connect(Buttons, &QDialogButtonBox::accepted, this, &TDlgSchlagzahlen::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(BtnCopy, &QToolButton::clicked, this, &TDlgSchlagzahlen::CopySelection);
    connect(BtnPaste, &QToolButton::clicked, this, [this] { PasteSelection(); });
    connect(BtnPrint, &QToolButton::clicked, this, &TDlgSchlagzahlen::Print);
    // the current cell's text is bold
    connect(GridData, &QTableWidget::currentItemChanged, this, [](QTableWidgetItem* Now, QTableWidgetItem* Before) {
        // Either item can be null, for instance Before when the first cell becomes current.
        if (Before) {
            QFont f = Before->font();
            f.setBold(false);
            Before->setFont(f);
        }
        if (Now) {
            QFont f = Now->font();
            f.setBold(true);
            Now->setFont(f);
        }
    });
    // The printer is passed by reference, so the dialog's settings stay in it for PrintTo(). False
    // (cancelled) ends Print() without a message.
    ChoosePrinter = [](QPrinter& Printer, QWidget* Parent) {
        QPrintDialog dlg(&Printer, Parent);
        dlg.setWindowTitle(QStringLiteral("Schlagzahlen drucken"));
        return dlg.exec() == QDialog::Accepted;
    };
}

QStringList TDlgSchlagzahlen::Cells() const {
    QStringList cells;
    for (int r = 0; r < BlowCountRows; ++r) {
        const QTableWidgetItem* it = GridData->item(r, 0);
        cells << (it ? it->text() : QString());
    }
    return cells;
}

// A shorter list empties the remaining rows and surplus entries are ignored: with 2 entries, rows
// 0 and 1 are filled and all others become empty.
void TDlgSchlagzahlen::SetCells(const QStringList& Cells) {
    for (int r = 0; r < BlowCountRows; ++r)
        GridData->item(r, 0)->setText(r < Cells.size() ? Cells[r] : QString());
}

// Copies one cell a line; without a selection the current cell is taken. The selection mode allows
// one contiguous block, so the first range is the whole selection. PasteSelection() takes the
// closing newline off again, so 3 copied cells fill 3 rows.
void TDlgSchlagzahlen::CopySelection() {
    const QList<QTableWidgetSelectionRange> ranges = GridData->selectedRanges();
    QStringList lines;
    if (ranges.isEmpty()) {
        if (const QTableWidgetItem* it = GridData->currentItem()) lines << it->text();
    } else {
        const QTableWidgetSelectionRange& s = ranges.first();
        for (int r = s.topRow(); r <= s.bottomRow(); ++r)
            lines << GridData->item(r, 0)->text();
    }
    QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

bool TDlgSchlagzahlen::PasteSelection() {
    QString text = QApplication::clipboard()->text();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Just one closing newline goes; further empty lines count as rows and empty their cells.
    // "12\t5\r\n7\r\n" pasted at row 4 puts 12 into row 4 and 7 into row 5.
    if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
    if (text.isEmpty()) return false;
    int row = GridData->currentRow();
    const QList<QTableWidgetSelectionRange> ranges = GridData->selectedRanges();
    // A selection is filled from its top, since the current cell may lie lower in it. With neither
    // a selection nor a current cell, pasting starts at row 0.
    if (!ranges.isEmpty()) row = ranges.first().topRow();
    if (row < 0) row = 0;
    // one line a row, the first field of a line the count; what reaches beyond the last row is cut
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (row >= BlowCountRows) break;
        GridData->item(row++, 0)->setText(line.section(QLatin1Char('\t'), 0, 0).trimmed());
    }
    return true;
}

void TDlgSchlagzahlen::ClearSelection() {
    for (QTableWidgetItem* it : GridData->selectedItems())
        it->setText(QString());
}

// True means the key was used up here. matches() follows the platform's bindings for copy and
// paste, which can be more than Ctrl+C and Ctrl+V.
bool TDlgSchlagzahlen::gridKey(QKeyEvent* K) {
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

void TDlgSchlagzahlen::accept() {
    // a cell still being edited counts with what it shows
    Grid->CommitEdit();
    int bad = 0;
    QString message;
    // Read into a local array first, so a refused input leaves FCounts as it was.
    std::array<int32_t, BlowCountRows> counts{};
    if (!ReadBlowCountCells(Cells(), counts, bad, message)) {
        ShowError(message);
        // bad counts rows from 1: for bad = 5 the cursor goes to row 4. Returning without
        // QDialog::accept() keeps the dialog open.
        GridData->setCurrentCell(bad - 1, 0);
        return;
    }
    FCounts = counts;
    QDialog::accept();
}

// Lays the table out in millimetres, so the result doesn't depend on the device's resolution.
// Returns 0 when the painter can't start on the device.
int TDlgSchlagzahlen::PrintTo(QPagedPaintDevice& Device) {
    const QStringList cells = Cells();
    const int last = LastBlowCountPrintRow(cells);
    QPainter p;
    if (!p.begin(&Device)) return 0;
    const double mm = Device.logicalDpiY() / 25.4;
    const double pageW = Device.width(), pageH = Device.height();
    const double headerSize = 20 * mm, footerSize = 20 * mm, titleSpacing = 5 * mm;
    const double fixedW = 30 * mm, countW = 30 * mm, rowH = 6 * mm;
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(9);
    p.setFont(font);
    // Centres the two columns; on a page narrower than the table it starts at the left edge.
    const double left = std::max(0.0, (pageW - fixedW - countW) / 2);
    const double tableTop = headerSize + 3 * titleSpacing;
    // One row is taken off for the table's head. With a height of 297 mm the table starts at 35
    // mm, 242 mm remain above the footer, 40 rows of 6 mm fit, and 39 are left for counts. The
    // minimum of 1 keeps the page loop moving on a very low page.
    const int rowsPerPage = std::max(1, static_cast<int>((pageH - tableTop - footerSize) / rowH) - 1);
    int page = 0;
    for (int first = 1; first <= last; first += rowsPerPage) {
        // The device starts with a page of its own, so a new one is asked for only from the second
        // on.
        if (page > 0) Device.newPage();
        ++page;
        const QStringList titles = BlowCountPrintTitles(ProjectName, BoreholeName, page);
        // The titles start at 10 mm and take 5 mm each, so three of them end at 25 mm, above the
        // table at 35 mm.
        for (int t = 0; t < titles.size(); ++t)
            p.drawText(QRectF(0, headerSize / 2 + t * titleSpacing, pageW, titleSpacing), Qt::AlignCenter, titles[t]);
        double y = tableTop;
        // Width 0 is Qt's cosmetic pen: a line one device pixel wide at any resolution.
        p.setPen(QPen(Qt::black, 0));
        const QRectF head(left, y, fixedW + countW, rowH);
        p.drawRect(head);
        p.drawText(head, Qt::AlignCenter, QString::fromUtf8(HeaderText));
        y += rowH;
        // r is the row number counted from 1, as BlowCountRangeText() takes it; its text is at
        // cells[r - 1].
        for (int r = first; r <= last && r < first + rowsPerPage; ++r, y += rowH) {
            const QRectF range(left, y, fixedW, rowH), count(left + fixedW, y, countW, rowH);
            p.drawRect(range);
            p.drawRect(count);
            p.drawText(range.adjusted(mm, 0, -mm, 0), Qt::AlignLeft | Qt::AlignVCenter, BlowCountRangeText(r));
            p.drawText(count.adjusted(mm, 0, -mm, 0), Qt::AlignRight | Qt::AlignVCenter, cells[r - 1].trimmed());
        }
    }
    p.end();
    return page;
}

void TDlgSchlagzahlen::Print() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Schlagzahlen ") + BoreholeName);
    if (!ChoosePrinter || !ChoosePrinter(printer, this)) return;
    if (PrintTo(printer) == 0) ShowError(QStringLiteral("Die Schlagzahlen konnten nicht gedruckt werden."));
}

int TDlgSchlagzahlen::Execute(TSchlagzahldiagramm& Diagram, const QString& ProjectName,
                              const QString& BoreholeName, QWidget* Parent) {
    TDlgSchlagzahlen dlg(Parent);
    dlg.ProjectName = ProjectName;
    dlg.BoreholeName = BoreholeName;
    dlg.SetCells(BlowCountCells(Diagram));
    if (dlg.exec() != QDialog::Accepted) return EditNothingDone;
    // Reached only after OK, when accept() has filled all counts; index i is the table row in both
    // places.
    for (int i = 0; i < BlowCountRows; ++i)
        Diagram.SetBlows(i, dlg.Counts()[i]);
    return EditChanged;
}

// Names is asked at each opening, so the titles follow the project and borehole of that moment;
// missing entries give empty titles. Item must really point to a TSchlagzahldiagramm, since the
// cast from void* checks nothing.
void RegisterBlowCountEditor(std::function<QStringList()> Names) {
    RegisterEditor(QString::fromLatin1(TSchlagzahldiagramm::StaticClassName), [Names](void* Item) {
        const QStringList n = Names ? Names() : QStringList();
        return TDlgSchlagzahlen::Execute(*static_cast<TSchlagzahldiagramm*>(Item), n.value(0), n.value(1),
                                         QApplication::activeWindow());
    });
}

} // namespace kv::gui
