#pragma once
// The windows of printing: the print dialog (Qt's, with the program's PDF printer), "Projekt drucken"
// with its borehole list, the tile preview "Kacheldruck", the abort window "Drucken..." and the
// progress window "Projekt drucken...". TPrintWindows puts them behind the project's print interface.

#include "core/project/print_ui.h"

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QComboBox;

namespace kv::gui {

/// "Drucken...": the bar of one sheet's tiles and "Abbrechen".
class TAbortPrintingWnd : public QDialog {
    Q_OBJECT
public:
    explicit TAbortPrintingWnd(QWidget* Parent = nullptr);
    /// Clears the flag and sets the bar to 0.
    void showEvent(QShowEvent* Event) override;
    QProgressBar* ProgressBar1;
    QPushButton* CancelBtn;
    bool FAborted = false;
};

/// "Projekt drucken": which parts of which boreholes, copies and the PDF box.
class TPrintProjectDlg : public QDialog {
    Q_OBJECT
public:
    explicit TPrintProjectDlg(QWidget* Parent = nullptr);
    void SetData(const TPrintProjectData& Data);
    TPrintProjectData Data() const;
    /// The close check: refuses OK with its message while no part or no borehole is checked.
    void accept() override;

    QCheckBox* PrintProfilCB;
    QCheckBox* PrintAusbauCB;
    QCheckBox* PrintVerzeichnisCB;
    QListWidget* ProfilsLB;
    QPushButton* BtnSelecttAll;
    QSpinBox* SECopies;
    QCheckBox* CBoxPDF;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
};

/// "Projekt drucken...": printer, borehole, copy, part and the cancel state.
class TPrintProjectProgressForm : public QDialog {
    Q_OBJECT
public:
    explicit TPrintProjectProgressForm(QWidget* Parent = nullptr);
    QLabel* PrinterLabel;
    QLabel* NameLabel;
    QLabel* CopyLabel;
    QLabel* ModeLabel;
    QLabel* AbortLabel;
    QPushButton* CancelBtn;
    bool fAborted = false;
};

/// "Kacheldruck": the sheet, the printer's paper and the tiles over the sheet's picture.
class TTilePrintPreview : public QDialog {
    Q_OBJECT
public:
    explicit TTilePrintPreview(const TTilePreviewData& Data, QWidget* Parent = nullptr);
    /// Fills the labels from the data.
    void UpdatePrinterInfo();
    const TTilePreviewData& Data() const { return FData; }
    QLabel* PageCountLabel;
    QPushButton* OKBtn;
    QWidget* PaintBox;

private:
    TTilePreviewData FData;
    QLabel* FPage[3];
    QLabel* FPrinter[6];
};

/// The print interface of the project on these windows.
class TPrintWindows : public IPrintUI {
public:
    explicit TPrintWindows(QWidget* MainForm);
    ~TPrintWindows() override;
    bool PrintDialog(TPrintDialogData& Data) override;
    bool PrintProjectDialog(TPrintProjectData& Data) override;
    bool TilePreview(const TTilePreviewData& Data) override;
    void ShowAbort() override;
    void SetAbortProgress(int Percent) override;
    void HideAbort() override;
    bool AbortRequested() override;
    void ShowProjectProgress() override;
    void SetProjectProgressLabel(const QString& Label, const QString& Text) override;
    bool ProjectProgressAborted() override;
    void HideProjectProgress() override;
    void ProcessMessages() override;

    /// The abort window lives as long as the program; the progress window for one command.
    TAbortPrintingWnd* AbortPrintingWnd() const { return FAbort; }
    TPrintProjectProgressForm* ProgressForm() const { return FProgress; }

private:
    /// The main window's focus when a print window shows; given back when it hides.
    void keepInput();
    void restoreInput();

    QPointer<QWidget> FMainForm;
    QPointer<QWidget> FFocus;
    QPointer<TAbortPrintingWnd> FAbort;
    QPointer<TPrintProjectProgressForm> FProgress;
};

} // namespace kv::gui
