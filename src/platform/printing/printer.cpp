/*
 * Runs print jobs on a system printer or into a PDF file and gives the page measures for both.
 * BeginDoc builds the output device and a canvas on it, NewPage moves on, and EndDoc or Abort
 * closes the job, whose state lives in one TJob. A PDF is drawn into memory and reaches the disk
 * in EndDoc. Paper, orientation, title and printer have to be set before BeginDoc; a PDF job also
 * takes paper and orientation anew at each NewPage.
 */
#include "platform/printing/printer.h"

#include "platform/gdi/painter_canvas.h"
#include "platform/rtl/atomic_save.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/regular_file.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <cerrno>
#include <cmath>

namespace kv {

const QString TPrinter::PdfPrinterName = QStringLiteral("Koral Vist PDF");

namespace {

/// The resolution of the PDF printer's pages.
constexpr int PdfDpi = 600;

QStringList installedPrinters() {
    return QPrinterInfo::availablePrinterNames();
}

// Paper is given upright and the orientation turns it: 210 x 297 mm in landscape gives a page 297
// mm wide. The margins are zero, so the PDF page can be drawn on up to its edges.
QPageLayout pageLayout(QSizeF Paper, TPrinterOrientation Orientation) {
    return QPageLayout(QPageSize(Paper, QPageSize::Millimeter),
                       Orientation == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

} // namespace

// Holds either File and Pdf or Paper, never both. The order of the fields matters: they are
// destroyed from last to first, so the canvas goes before the device it paints on, and the PDF
// writer before the buffer it writes to.
struct TPrinter::TJob {
    std::unique_ptr<QBuffer> File; // the PDF printer's document, saved to PdfName at the end
    QString PdfName;
    std::unique_ptr<QPdfWriter> Pdf;
    std::unique_ptr<QPrinter> Paper;
    std::unique_ptr<TPainterCanvas> Canvas;
    QPaintDevice* Device() const {
        if (Pdf) return Pdf.get();
        return Paper.get();
    }
};

TPrinter::TPrinter() = default;

TPrinter::~TPrinter() {
    // A job still open is dropped, not printed: only EndDoc completes one.
    if (FJob) Abort();
}

QStringList TPrinter::Printers() const {
    QStringList list = installedPrinters();
    list << PdfPrinterName;
    return list;
}

int TPrinter::IndexOf(const QString& Name) const {
    if (Name.isEmpty()) return -1;
    return static_cast<int>(Printers().indexOf(Name));
}

void TPrinter::SetPrinterIndex(int Index) {
    // The list is asked anew on each call, so an index is checked against the printers installed
    // now. PrinterName checks it again, since the list may have become shorter in between.
    FIndex = Index >= 0 && Index < Printers().size() ? Index : -1;
}

QString TPrinter::PrinterName() const {
    const QStringList list = Printers();
    if (FIndex >= 0 && FIndex < list.size()) return list.at(FIndex);
    const QString def = QPrinterInfo::defaultPrinterName();
    return def.isEmpty() ? PdfPrinterName : def;
}

void TPrinter::SetPaperSize(QSizeF Millimetres) {
    // A side under 1 mm leaves the former paper in place, without an error.
    if (Millimetres.width() >= 1 && Millimetres.height() >= 1) FPaper = Millimetres;
}

// BeginDoc and Caps both set up their printer here, so the measures told before a job match those
// of the job.
void TPrinter::systemPaper(QPrinter& P) const {
    // the paper the user chose, else the one the printer is set up with
    if (PaperChosen) P.setPageSize(QPageSize(FPaper, QPageSize::Millimeter));
    P.setPageOrientation(FOrientation == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    P.setFullPage(false);
}

// Everything is built in a local job that becomes FJob only as the last step, so each early return
// leaves no job open and Printing() false.
bool TPrinter::BeginDoc() {
    FError.clear();
    if (FJob) {
        FError = QStringLiteral("Es wird gegenwärtig gedruckt.");
        return false;
    }
    FAborted = false;
    FPages = 0;
    auto job = std::make_unique<TJob>();
    const QPageLayout layout = pageLayout(FPaper, FOrientation);
    if (IsPdfPrinter()) {
        QString file = OutputFileName;
        if (file.isEmpty() && OnAskPdfFileName) file = OnAskPdfFileName(FTitle);
        // Returns with FError empty, which is how a caller tells a cancelled file dialog from a
        // failure.
        if (file.isEmpty()) return false;
        {
            // a folder that takes no file is told at once, not after every page is drawn
            QString why;
            if (!IsRegularFileOrNew(file, &why)) {
                FError = QStringLiteral("Die PDF-Datei \"%1\" kann nicht angelegt werden. %2").arg(file, why);
                return false;
            }
            QSaveFile probe(file);
            // Cleared so that the failure text cannot pick up an error number left by an earlier
            // call.
            errno = 0;
            if (!probe.open(QIODevice::WriteOnly)) {
                FError = QStringLiteral("Die PDF-Datei \"%1\" kann nicht angelegt werden. %2")
                             .arg(file, SaveFailureText(probe, errno));
                return false;
            }
            // The probe wrote to a temporary file beside the target; cancelling drops it and
            // leaves an existing PDF untouched.
            probe.cancelWriting();
        }
        job->PdfName = file;
        job->File = std::make_unique<QBuffer>();
        job->File->open(QIODevice::WriteOnly);
        job->Pdf = std::make_unique<QPdfWriter>(job->File.get());
        job->Pdf->setResolution(PdfDpi);
        job->Pdf->setPageLayout(layout);
        job->Pdf->setTitle(FTitle);
        job->Pdf->setCreator(QStringLiteral("Koral Vist"));
    } else {
        job->Paper = std::make_unique<QPrinter>(QPrinterInfo::printerInfo(PrinterName()),
                                                QPrinter::HighResolution);
        job->Paper->setDocName(FTitle);
        systemPaper(*job->Paper);
    }
    // The canvas starts painting on the device, so resolution, layout and title are set before
    // this.
    job->Canvas = std::make_unique<TPainterCanvas>(job->Device());
    if (!job->Canvas->IsActive()) {
        job->Canvas.reset();
        FError = QStringLiteral("Der Drucker \"%1\" kann nicht geöffnet werden.").arg(PrinterName());
        return false;
    }
    FJob = std::move(job);
    FPages = 1;
    return true;
}

// Does nothing without a job. A PDF page needs its layout set before newPage(), because the page
// takes the layout in force when it begins.
void TPrinter::NewPage() {
    if (!FJob) return;
    if (FJob->Pdf) {
        // the PDF printer's pages each take the paper and orientation set when they begin
        FJob->Pdf->setPageLayout(pageLayout(FPaper, FOrientation));
        FJob->Pdf->newPage();
    } else
        FJob->Paper->newPage();
    ++FPages;
}

void TPrinter::EndDoc() {
    if (!FJob) return;
    // FJob is emptied first, so no job stays open when saving the PDF raises an exception.
    std::unique_ptr<TJob> job = std::move(FJob);
    job->Canvas.reset(); // ends the painter: the printer gets the job, the PDF is complete
    if (job->File) {
        job->Pdf.reset();
        const QString& name = job->PdfName;
        const QByteArray& bytes = job->File->data();
        SaveFileAtomically(name, bytes.constData(), bytes.size(),
                           QStringLiteral("Die PDF-Datei \"%1\" kann nicht angelegt werden. %2"),
                           QStringLiteral("Die PDF-Datei \"%1\" kann nicht geschrieben werden. %2"));
        FLastPdf = name;
    }
    OutputFileName.clear();
    PaperChosen = false;
    ++FJobsEnded;
}

void TPrinter::Abort() {
    if (!FJob) return;
    std::unique_ptr<TJob> job = std::move(FJob);
    // Has to come before the canvas is dropped: ending the painter would otherwise hand the pages
    // to the printer. A PDF needs no such call, as its buffer simply goes with the job.
    if (job->Paper) job->Paper->abort();
    job->Canvas.reset();
    if (job->File) {
        job->Pdf.reset();
    }
    OutputFileName.clear();
    PaperChosen = false;
    FAborted = true;
}

bool TPrinter::PagesTakeOwnLayout() const {
    return FJob && FJob->Pdf;
}

QString TPrinter::JobPdfFile() const {
    return FJob ? FJob->PdfName : QString();
}

TCanvas& TPrinter::Canvas() {
    if (!FJob) throw Exception(QStringLiteral("Es ist kein Druckauftrag offen."));
    // The reference holds until EndDoc or Abort, which destroy the canvas.
    return *FJob->Canvas;
}

TPrinter::TCaps TPrinter::Caps() const {
    TCaps c;
    const QPageLayout layout = pageLayout(FPaper, FOrientation);
    if (FJob && FJob->Paper) {
        const QPrinter& p = *FJob->Paper;
        const QRect paper = p.paperRect(QPrinter::DevicePixel).toRect();
        const QRect page = p.pageRect(QPrinter::DevicePixel).toRect();
        c.DpiX = p.logicalDpiX();
        c.DpiY = p.logicalDpiY();
        c.PhysicalWidth = paper.width();
        c.PhysicalHeight = paper.height();
        c.OffsetX = page.left() - paper.left();
        c.OffsetY = page.top() - paper.top();
        c.PageWidth = page.width();
        c.PageHeight = page.height();
        return c;
    }
    if (!IsPdfPrinter()) {
        // Without an open job on paper a temporary printer is set up as BeginDoc would do it, just
        // to be measured.
        QPrinter p(QPrinterInfo::printerInfo(PrinterName()), QPrinter::HighResolution);
        systemPaper(p);
        const QRect paper = p.paperRect(QPrinter::DevicePixel).toRect();
        const QRect page = p.pageRect(QPrinter::DevicePixel).toRect();
        c.DpiX = p.logicalDpiX();
        c.DpiY = p.logicalDpiY();
        c.PhysicalWidth = paper.width();
        c.PhysicalHeight = paper.height();
        c.OffsetX = page.left() - paper.left();
        c.OffsetY = page.top() - paper.top();
        c.PageWidth = page.width();
        c.PageHeight = page.height();
        return c;
    }
    // the PDF printer prints on the whole paper
    const QSizeF mm = layout.fullRect(QPageLayout::Millimeter).size();
    c.DpiX = c.DpiY = PdfDpi;
    // Millimetres become pixels at 600 dpi: 210 mm * 600 / 25.4 = 4960.6, rounded to 4961, and 297
    // mm gives 7016. Paper and printable area are equal, so the offsets stay 0.
    c.PhysicalWidth = c.PageWidth = static_cast<int>(std::lround(mm.width() * PdfDpi / 25.4));
    c.PhysicalHeight = c.PageHeight = static_cast<int>(std::lround(mm.height() * PdfDpi / 25.4));
    return c;
}

TPrinter& Printer() {
    // Made at the first call and kept until the program ends.
    static TPrinter printer;
    return printer;
}

} // namespace kv
