#pragma once
// "Schlagzahlen eingeben": the blow counts of a borehole's probing in a table of 300 rows, one per
// 0.1 m (the depth range stands in the row header), typed, pasted (tab-separated text from the
// current cell down, cut at the table's end), copied, deleted (Del clears the selected cells) and
// printed with three title lines (project, borehole, page). OK takes the counts only when every cell
// is empty or a whole number of 0 or more; otherwise it names the first bad cell and stays open.

#include "core/logsymbols/blow_count_entry.h"

#include <QDialog>
#include <functional>

class QDialogButtonBox;
class QKeyEvent;
class QPagedPaintDevice;
class QPrinter;
class QTableWidget;
class QToolButton;

namespace kv {
class TSchlagzahldiagramm;
}

namespace kv::gui {

class TEditGrid;

class TDlgSchlagzahlen : public QDialog {
    Q_OBJECT
public:
    explicit TDlgSchlagzahlen(QWidget* Parent = nullptr);

    /// The 300 count cells (row 0 = 0.0 - 0.1 m).
    QStringList Cells() const;
    void SetCells(const QStringList& Cells);
    /// The counts read on OK.
    const std::array<int32_t, BlowCountRows>& Counts() const { return FCounts; }

    void CopySelection();
    /// Pastes the clipboard's text from the current cell on; true when something was pasted.
    bool PasteSelection();
    void ClearSelection();
    /// The printout (titles from ProjectName and BoreholeName) on Device, page by page; the number of
    /// pages printed.
    int PrintTo(QPagedPaintDevice& Device);
    /// The print button: the printer chosen by ChoosePrinter, then PrintTo.
    void Print();

    QString ProjectName;
    QString BoreholeName;
    /// Lets the user choose the printer (or a PDF file); replaceable for tests.
    std::function<bool(QPrinter& Printer, QWidget* Parent)> ChoosePrinter;

    QToolButton* BtnCopy = nullptr;
    QToolButton* BtnPaste = nullptr;
    QToolButton* BtnPrint = nullptr;
    QTableWidget* GridData = nullptr;
    QDialogButtonBox* Buttons = nullptr;

    /// Edits the diagram's counts; 1 after OK, 2 after Cancel.
    static int Execute(TSchlagzahldiagramm& Diagram, const QString& ProjectName, const QString& BoreholeName,
                       QWidget* Parent);

public slots:
    void accept() override;

private:
    /// Delete, copy and paste in the table.
    bool gridKey(QKeyEvent* K);
    TEditGrid* Grid = nullptr;
    std::array<int32_t, BlowCountRows> FCounts{};
};

/// Registers the dialog as the blow-count diagram's editor; Names gives the project's name and the
/// active borehole's name for the printout.
void RegisterBlowCountEditor(std::function<QStringList()> Names);

} // namespace kv::gui
