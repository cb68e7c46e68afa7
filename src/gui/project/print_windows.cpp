/*
 * Supplies the windows of a print job: the system print dialog, the project and tile dialogs, and
 * two progress windows. The dialogs run modally, and cancelling one leaves the caller's data as it
 * was. The progress windows are shown without a loop of their own, so between its steps the job
 * has to report progress, call ProcessMessages and then ask whether an abort was requested.
 * TPrintWindows notes the focused control before showing a progress window and gives activation
 * and focus back to the main window when it hides one.
 */
#include "gui/project/print_windows.h"

#include "gui/common/accessible_check_rows.h"
#include "platform/printing/printer.h"
#include "platform/rtl/format_settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

namespace kv::gui {

// --- "Drucken..." ---

TAbortPrintingWnd::TAbortPrintingWnd(QWidget* Parent) : QDialog(Parent) {
    setObjectName(QStringLiteral("AbortPrintingWnd"));
    setWindowTitle(QStringLiteral("Drucken..."));
    // while it prints the window takes the program's input: "Abbrechen" is the one way out
    setWindowModality(Qt::ApplicationModal);
    auto* l = new QVBoxLayout(this);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    CancelBtn = new QPushButton(QStringLiteral("Abbrechen"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    l->addWidget(ProgressBar1);
    l->addWidget(CancelBtn, 0, Qt::AlignCenter);
    // The click only sets the flag and hides the window. Printing ends when the job asks
    // AbortRequested and acts on the answer.
    connect(CancelBtn, &QPushButton::clicked, this, [this] {
        FAborted = true;
        hide();
    });
}

// The window is reused from job to job, so the flag and bar of the last one are cleared here.
// Until the next show the flag keeps its value, which lets AbortRequested be asked after the
// window is hidden.
void TAbortPrintingWnd::showEvent(QShowEvent* Event) {
    FAborted = false;
    ProgressBar1->setValue(0);
    QDialog::showEvent(Event);
}

// --- "Projekt drucken" ---

TPrintProjectDlg::TPrintProjectDlg(QWidget* Parent) : QDialog(Parent) {
    setObjectName(QStringLiteral("PrintProjectDlg"));
    setWindowTitle(QStringLiteral("Projekt drucken"));
    auto* l = new QVBoxLayout(this);
    auto* parts = new QGroupBox(this);
    auto* pl = new QVBoxLayout(parts);
    PrintProfilCB = new QCheckBox(QStringLiteral("Profilsäule"), parts);
    PrintProfilCB->setObjectName(QStringLiteral("PrintProfilCB"));
    PrintProfilCB->setChecked(true);
    PrintAusbauCB = new QCheckBox(QStringLiteral("Ausbauskizze"), parts);
    PrintAusbauCB->setObjectName(QStringLiteral("PrintAusbauCB"));
    PrintVerzeichnisCB = new QCheckBox(QStringLiteral("Schichtenverzeichnis"), parts);
    PrintVerzeichnisCB->setObjectName(QStringLiteral("PrintVerzeichnisCB"));
    pl->addWidget(PrintProfilCB);
    pl->addWidget(PrintAusbauCB);
    pl->addWidget(PrintVerzeichnisCB);
    l->addWidget(parts);
    ProfilsLB = new QListWidget(this);
    ProfilsLB->setObjectName(QStringLiteral("ProfilsLB"));
    AccessibleCheckRows(ProfilsLB);
    l->addWidget(ProfilsLB);
    BtnSelecttAll = new QPushButton(QStringLiteral("Alle auswählen"), this);
    BtnSelecttAll->setObjectName(QStringLiteral("BtnSelecttAll"));
    l->addWidget(BtnSelecttAll, 0, Qt::AlignLeft);
    connect(BtnSelecttAll, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < ProfilsLB->count(); ++i)
            ProfilsLB->item(i)->setCheckState(Qt::Checked);
    });
    auto* copies = new QHBoxLayout;
    SECopies = new QSpinBox(this);
    SECopies->setObjectName(QStringLiteral("SECopies"));
    SECopies->setRange(1, 100);
    SECopies->setValue(1);
    copies->addWidget(new QLabel(QStringLiteral("Kopien"), this));
    copies->addWidget(SECopies);
    copies->addStretch();
    l->addLayout(copies);
    CBoxPDF = new QCheckBox(QStringLiteral("PDF erstellen"), this);
    CBoxPDF->setObjectName(QStringLiteral("CBoxPDF"));
    CBoxPDF->setToolTip(QStringLiteral("sendet den Druckauftrag an einen PDF-Generator"));
    l->addWidget(CBoxPDF);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    OKBtn = buttons->button(QDialogButtonBox::Ok);
    OKBtn->setText(QStringLiteral("OK"));
    CancelBtn = buttons->button(QDialogButtonBox::Cancel);
    CancelBtn->setText(QStringLiteral("Abbrechen"));
    connect(buttons, &QDialogButtonBox::accepted, this, &TPrintProjectDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TPrintProjectDlg::reject);
    l->addWidget(buttons);
}

// Fills the list, the ticks and the PDF box; the part boxes and the number of copies keep the
// values set in the constructor.
void TPrintProjectDlg::SetData(const TPrintProjectData& D) {
    ProfilsLB->clear();
    for (int i = 0; i < D.Boreholes.size(); ++i) {
        auto* item = new QListWidgetItem(D.Boreholes.at(i), ProfilsLB);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Checked may be shorter than Boreholes; names beyond its end start unticked. Three names
        // with a Checked of one true give one ticked row and two blank ones.
        const bool on = size_t(i) < D.Checked.size() && D.Checked[size_t(i)];
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    CBoxPDF->setVisible(D.ShowPDF);
    CBoxPDF->setChecked(D.PDF);
}

// Reads the controls into a fresh record. Boreholes and Checked get one entry per row, so here
// they have equal length and the same order.
TPrintProjectData TPrintProjectDlg::Data() const {
    TPrintProjectData d;
    for (int i = 0; i < ProfilsLB->count(); ++i) {
        d.Boreholes << ProfilsLB->item(i)->text();
        d.Checked.push_back(ProfilsLB->item(i)->checkState() == Qt::Checked);
    }
    d.PrintProfil = PrintProfilCB->isChecked();
    d.PrintAusbau = PrintAusbauCB->isChecked();
    d.PrintVerzeichnis = PrintVerzeichnisCB->isChecked();
    d.Copies = SECopies->value();
    // isHidden tells whether the box itself was hidden by SetData. isVisible would also be false
    // whenever the dialog is not on screen, as after exec has returned.
    d.ShowPDF = !CBoxPDF->isHidden();
    d.PDF = CBoxPDF->isChecked();
    return d;
}

// Replaces the plain accept, so OK closes the dialog only if CheckPrintProject agrees. Otherwise
// its reason is shown and the dialog stays open with the entries intact.
void TPrintProjectDlg::accept() {
    QString why;
    if (!CheckPrintProject(Data(), why)) {
        QMessageBox::information(this, windowTitle(), why);
        return;
    }
    QDialog::accept();
}

// --- "Projekt drucken..." ---

TPrintProjectProgressForm::TPrintProjectProgressForm(QWidget* Parent) : QDialog(Parent) {
    setObjectName(QStringLiteral("PrintProjectProgressForm"));
    setWindowTitle(QStringLiteral("Projekt drucken..."));
    // while it prints the window takes the program's input: "Abbrechen" is the one way out
    setWindowModality(Qt::ApplicationModal);
    auto* l = new QVBoxLayout(this);
    // The object names matter beyond styling: SetProjectProgressLabel finds a label by this name,
    // so renaming one here cuts off the callers that use it.
    auto label = [this, l](const char* Name) {
        auto* lab = new QLabel(this);
        lab->setObjectName(QString::fromLatin1(Name));
        l->addWidget(lab);
        return lab;
    };
    PrinterLabel = label("PrinterLabel");
    NameLabel = label("NameLabel");
    CopyLabel = label("CopyLabel");
    ModeLabel = label("ModeLabel");
    AbortLabel = label("AbortLabel");
    CancelBtn = new QPushButton(QStringLiteral("Abbrechen"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    l->addWidget(CancelBtn, 0, Qt::AlignCenter);
    // Unlike the abort window this one stays open after the click and says that the job is being
    // cancelled. The repaint draws the text at once, since a busy job may not return to the event
    // loop soon.
    connect(CancelBtn, &QPushButton::clicked, this, [this] {
        fAborted = true;
        AbortLabel->setText(QStringLiteral("Druckvorgang wird abgebrochen..."));
        AbortLabel->repaint();
    });
}

// --- "Kacheldruck" ---

namespace {

/// A length in millimetres with one decimal.
QString mmText(double MM) {
    return FloatToStrFixed(MM, 0, 1, TFormatSettings::Invariant());
}

// Draws the sheet to scale with the printer pages laid over it. It keeps its own copy of the data,
// so a later change in the dialog's record would not reach the picture.
class TTileBox : public QWidget {
public:
    TTileBox(const TTilePreviewData& Data, QWidget* Parent) : QWidget(Parent), FData(Data) {
        setObjectName(QStringLiteral("PaintBox"));
        setToolTip(QStringLiteral("Vorschau Seitenaufteilung"));
        setMinimumSize(320, 320);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // Overlap and sheet size are kept in tenths of a millimetre, the paper size in whole ones;
        // the division brings them to one unit.
        const double ov = FData.PageOverlap / 10.0;
        // Neighbouring pages share the overlap, so each further page adds only the paper size less
        // the overlap. With paper 210 mm wide, an overlap of 100 (10 mm) and 3 columns, the step
        // is 200 and the total width 210 + 2 * 200 = 610 mm.
        const double sx = FData.PaperWidthMM - ov;
        const double sy = FData.PaperHeightMM - ov;
        const double tw = FData.PaperWidthMM + (FData.NumberPageCol - 1) * sx;
        const double th = FData.PaperHeightMM + (FData.NumberPageRows - 1) * sy;
        // Guards the divisions below against an empty area.
        if (tw <= 0 || th <= 0) return;
        // One factor for both directions keeps the proportions; the smaller one makes the whole
        // area fit. In a 320 by 320 widget, 610 by 584 mm gives min(0.525, 0.548), so the width
        // decides.
        const double f = std::min(width() / tw, height() / th);
        p.fillRect(QRectF(0, 0, tw * f, th * f), QColor(192, 192, 192));
        // The sheet starts at the same corner as the first page. Grey left visible beside it is
        // paper that the sheet does not cover.
        const QRectF sheet(0, 0, FData.PageWidth / 10.0 * f, FData.PageHeight / 10.0 * f);
        p.fillRect(sheet, Qt::white);
        if (!FData.Preview.isNull()) p.drawImage(sheet, FData.Preview);
        p.setPen(Qt::black);
        p.drawRect(sheet);
        QFont font = p.font();
        font.setPointSize(18);
        p.setFont(font);
        // Numbers run along each row before the next begins: with 2 rows of 3 columns the second
        // row starts at 4.
        int n = 1;
        for (int r = 0; r < FData.NumberPageRows; ++r)
            for (int c = 0; c < FData.NumberPageCol; ++c) {
                const QRectF tile(c * sx * f, r * sy * f, FData.PaperWidthMM * f, FData.PaperHeightMM * f);
                p.setPen(Qt::black);
                p.drawRect(tile);
                p.setPen(Qt::gray);
                p.drawText(tile, Qt::AlignCenter, QString::number(n++));
            }
    }

private:
    TTilePreviewData FData;
};

} // namespace

TTilePrintPreview::TTilePrintPreview(const TTilePreviewData& Data, QWidget* Parent)
    : QDialog(Parent), FData(Data) {
    setObjectName(QStringLiteral("TilePrintPreview"));
    setWindowTitle(QStringLiteral("Kacheldruck"));
    auto* l = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* page = new QGroupBox(QStringLiteral("Seite in Koral Vist"), this);
    auto* pl = new QVBoxLayout(page);
    // The reference to the pointer matters: the loop stores each new label in the member array
    // that UpdatePrinterInfo writes to.
    for (QLabel*& lab : FPage) {
        lab = new QLabel(page);
        pl->addWidget(lab);
    }
    auto* printer = new QGroupBox(QStringLiteral("Druckerinfo"), this);
    auto* prl = new QVBoxLayout(printer);
    for (QLabel*& lab : FPrinter) {
        lab = new QLabel(printer);
        prl->addWidget(lab);
    }
    PageCountLabel = new QLabel(this);
    PageCountLabel->setObjectName(QStringLiteral("PageCountLabel"));
    left->addWidget(page);
    left->addWidget(printer);
    left->addWidget(PageCountLabel);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    OKBtn = buttons->button(QDialogButtonBox::Ok);
    OKBtn->setText(QStringLiteral("Drucken"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    left->addStretch();
    left->addWidget(buttons);
    l->addLayout(left);
    PaintBox = new TTileBox(FData, this);
    l->addWidget(PaintBox, 1);
    // Has to come last, because it writes into labels that must already exist.
    UpdatePrinterInfo();
}

// Turns the record into text. Sheet sizes are divided by 10 to get millimetres, paper sizes are
// rounded to whole ones, and printable area and margins keep one decimal, where a rounded value
// would hide small differences.
void TTilePrintPreview::UpdatePrinterInfo() {
    const TTilePreviewData& d = FData;
    FPage[0]->setText(QStringLiteral("Breite: %1 mm").arg(d.PageWidth / 10));
    FPage[1]->setText(QStringLiteral("Höhe: %1 mm").arg(d.PageHeight / 10));
    FPage[2]->setText(QStringLiteral("Überlappung: %1 mm").arg(d.PageOverlap / 10));
    FPrinter[0]->setText(d.PrinterName);
    FPrinter[1]->setText(QStringLiteral("Breite: %1 mm").arg(qRound(d.PaperWidthMM)) + QStringLiteral("   ") +
                         QStringLiteral("Höhe: %1 mm").arg(qRound(d.PaperHeightMM)));
    FPrinter[2]->setText(QStringLiteral("davon bedruckbar"));
    FPrinter[3]->setText(QStringLiteral("Breite: %1 mm").arg(mmText(d.PrintableWidthMM)) + QStringLiteral("   ") +
                         QStringLiteral("Höhe: %1 mm").arg(mmText(d.PrintableHeightMM)));
    FPrinter[4]->setText(QStringLiteral("Ränder") + QStringLiteral("  ") +
                         QStringLiteral("links: %1 mm   rechts: %2 mm")
                             .arg(mmText(d.MarginLeftMM))
                             .arg(mmText(d.MarginRightMM)));
    FPrinter[5]->setText(QStringLiteral("oben: %1 mm   unten: %2 mm")
                             .arg(mmText(d.MarginTopMM))
                             .arg(mmText(d.MarginBottomMM)));
    PageCountLabel->setText(
        QStringLiteral("Die Druckausgabe erfolgt auf %1 Seiten").arg(d.NumberPageRows * d.NumberPageCol));
}

// --- the windows behind the project's print interface ---

TPrintWindows::TPrintWindows(QWidget* MainForm) : FMainForm(MainForm) {
    // Created once and left hidden until ShowAbort.
    FAbort = new TAbortPrintingWnd(MainForm);
}

TPrintWindows::~TPrintWindows() {
    delete FAbort.data();
    delete FProgress.data();
}

bool TPrintWindows::PrintDialog(TPrintDialogData& Data) {
    TPrinter& printer = Printer();
    const QStringList names = printer.Printers();
    // The index comes from the caller and may lie outside the list, for example -1 for no choice;
    // then the printer that QPrinter picks by default stays.
    const bool pdf = Data.PrinterIndex >= 0 && Data.PrinterIndex < names.size() &&
                     names.at(Data.PrinterIndex) == TPrinter::PdfPrinterName;
    QPrinter qp(QPrinter::HighResolution);
    if (Data.PrinterIndex >= 0 && Data.PrinterIndex < names.size() && !pdf)
        qp.setPrinterName(names.at(Data.PrinterIndex));
    // Without a system printer the job goes to PDF whatever the index says, so the dialog still
    // has something to offer.
    const bool toPdf = pdf || QPrinterInfo::availablePrinterNames().isEmpty();
    if (toPdf) qp.setOutputFormat(QPrinter::PdfFormat);
    // the dialog offers the PDF printer the sheet's own paper, a system printer the paper it is set up
    // with; the paper the user chooses goes back to the job
    if (toPdf && Data.Paper.width() >= 1 && Data.Paper.height() >= 1)
        qp.setPageSize(QPageSize(Data.Paper, QPageSize::Millimeter));
    qp.setPageOrientation(Data.Orientation == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPrintDialog dlg(&qp, FMainForm);
    QPrintDialog::PrintDialogOptions opts = QPrintDialog::PrintToFile | QPrintDialog::PrintShowPageSize;
    // The page range is offered only if the job has page numbers, with limits and preset taken
    // from the record.
    if (Data.PageNumbers) {
        opts |= QPrintDialog::PrintPageRange;
        dlg.setMinMax(Data.MinPage, Data.MaxPage);
        qp.setFromTo(Data.FromPage, Data.ToPage);
    }
    dlg.setOptions(opts);
    // Nothing has been written to Data up to here, so cancelling leaves it unchanged.
    if (dlg.exec() != QDialog::Accepted) return false;
    // Asks the printer object again instead of using toPdf, because the user may have changed the
    // output in the dialog. PdfFile is written only for PDF output.
    if (qp.outputFormat() == QPrinter::PdfFormat) {
        Data.PrinterIndex = printer.IndexOf(TPrinter::PdfPrinterName);
        Data.PdfFile = qp.outputFileName();
    } else {
        Data.PrinterIndex = printer.IndexOf(qp.printerName());
    }
    Data.Orientation = qp.pageLayout().orientation() == QPageLayout::Landscape ? poLandscape : poPortrait;
    // The page size is independent of the orientation: A4 in landscape comes back as 210 by 297
    // with poLandscape, not as 297 by 210.
    Data.Paper = qp.pageLayout().pageSize().size(QPageSize::Millimeter);
    Data.PageRange = Data.PageNumbers && qp.printRange() == QPrinter::PageRange;
    // From and to are taken over only for a chosen range; when all pages are printed, the caller's
    // numbers stay as they were.
    if (Data.PageRange) {
        Data.FromPage = qp.fromPage();
        Data.ToPage = qp.toPage();
    }
    return true;
}

bool TPrintWindows::PrintProjectDialog(TPrintProjectData& Data) {
    TPrintProjectDlg dlg(FMainForm);
    dlg.SetData(Data);
    if (dlg.exec() != QDialog::Accepted) return false;
    // Replaces the whole record with what the dialog reads back, so a field that
    // TPrintProjectDlg::Data does not fill falls back to its default.
    Data = dlg.Data();
    return true;
}

bool TPrintWindows::TilePreview(const TTilePreviewData& Data) {
    TTilePrintPreview dlg(Data, FMainForm);
    return dlg.exec() == QDialog::Accepted;
}

void TPrintWindows::ShowAbort() {
    if (!FAbort) FAbort = new TAbortPrintingWnd(FMainForm);
    // Must happen before show, which can take the focus away from the control to be remembered.
    keepInput();
    FAbort->show();
}

// Remembers the focused control only if it lies in the main window. If the focus is elsewhere, an
// earlier entry is kept.
void TPrintWindows::keepInput() {
    if (QWidget* f = QApplication::focusWidget(); f && FMainForm && f->window() == FMainForm->window())
        FFocus = f;
}

void TPrintWindows::restoreInput() {
    // the window that printed takes the keys again, where they were
    if (!FMainForm) return;
    QWidget* w = FMainForm->window();
    w->activateWindow();
    w->raise();
    // A control that has since gone out of sight cannot take the keys. The window itself then gets
    // the focus, but only if it has no focus control of its own.
    if (FFocus && FFocus->isVisible())
        FFocus->setFocus(Qt::OtherFocusReason);
    else if (!w->focusWidget())
        w->setFocus(Qt::OtherFocusReason);
    FFocus = nullptr;
}

void TPrintWindows::SetAbortProgress(int Percent) {
    // Clamped because QProgressBar ignores a value outside its range: 103 would leave the bar
    // where it was instead of filling it.
    if (FAbort) FAbort->ProgressBar1->setValue(std::clamp(Percent, 0, 100));
}

void TPrintWindows::HideAbort() {
    // A window that is already hidden is left alone, so a repeated call does not pull the main
    // window to the front again.
    if (!FAbort || !FAbort->isVisible()) return;
    FAbort->hide();
    restoreInput();
}

bool TPrintWindows::AbortRequested() {
    return FAbort && FAbort->FAborted;
}

void TPrintWindows::ShowProjectProgress() {
    // Each project job gets a new form with empty labels; one left from an earlier job is removed
    // first.
    delete FProgress.data();
    FProgress = new TPrintProjectProgressForm(FMainForm);
    keepInput();
    FProgress->show();
}

void TPrintWindows::SetProjectProgressLabel(const QString& Label, const QString& Text) {
    if (!FProgress) return;
    // Looks the label up by object name, such as "CopyLabel"; an unknown name is ignored. The
    // repaint shows the text even if the job does not process events right away.
    if (auto* l = FProgress->findChild<QLabel*>(Label)) {
        l->setText(Text);
        l->repaint();
    }
}

bool TPrintWindows::ProjectProgressAborted() {
    return FProgress && FProgress->fAborted;
}

void TPrintWindows::HideProjectProgress() {
    if (!FProgress) return;
    FProgress->hide();
    // Deletion waits for the event loop, so the form is not destroyed while one of its own events
    // may still be running. With the pointer cleared, ProjectProgressAborted answers false, so the
    // job has to ask before hiding the form.
    FProgress->deleteLater();
    FProgress = nullptr;
    restoreInput();
}

// Lets waiting clicks and repaints through while a job keeps the program busy. Without it a click
// on "Abbrechen" would not reach its handler and the abort flags would stay unset.
void TPrintWindows::ProcessMessages() {
    QApplication::processEvents();
}

} // namespace kv::gui
