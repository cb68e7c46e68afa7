#pragma once
// The printer of the program: the system's printers (CUPS, through Qt's print support) followed by the
// program's own PDF printer, which writes a PDF file through Qt's PDF writer. One job at a time: begin,
// new page, end or abort; the canvas of the job draws on the printer's page in device pixels; the device
// capabilities give the paper, the printable area and its offsets in pixels.
//
//   TPrinter& p = Printer();
//   p.SetPrinterIndex(p.IndexOf(TPrinter::PdfPrinterName));
//   p.SetTitle("Koral Vist B1");
//   if (p.BeginDoc()) { draw on p.Canvas(); p.NewPage(); ...; p.EndDoc(); }

#include "platform/rtl/printer_orientation.h"

#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QPaintDevice;
class QPrinter;

namespace kv {

class TCanvas;

class TPrinter {
public:
    /// The name of the program's own PDF printer, always the last of the printer list.
    static const QString PdfPrinterName;

    TPrinter();
    ~TPrinter();
    TPrinter(const TPrinter&) = delete;
    TPrinter& operator=(const TPrinter&) = delete;

    /// The installed printers followed by the PDF printer.
    QStringList Printers() const;
    /// Position of Name in Printers(); -1 when it is not there.
    int IndexOf(const QString& Name) const;
    /// -1 is the default printer (the system's default, or the PDF printer when none is installed); an
    /// index outside the list is taken as -1.
    int PrinterIndex() const { return FIndex; }
    void SetPrinterIndex(int Index);
    /// Name of the printer PrinterIndex chooses.
    QString PrinterName() const;
    bool IsPdfPrinter() const { return PrinterName() == PdfPrinterName; }

    TPrinterOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TPrinterOrientation Value) { FOrientation = Value; }
    /// Paper size of the PDF printer in millimetres (portrait); A4 at start. The system's printers print
    /// on the paper they are set up with.
    QSizeF PaperSize() const { return FPaper; }
    void SetPaperSize(QSizeF Millimetres);
    /// When set, callers leave the PDF printer's paper as it is (else they give it the sheet's paper).
    bool PdfPaperFixed = false;
    /// The user chose the paper (in the print dialog): every printer, the system's as well as the PDF
    /// printer, prints on PaperSize(), and callers leave it as it is. Cleared when the job ends.
    bool PaperChosen = false;
    /// Why the last BeginDoc failed; empty when the user gave no PDF file name (cancelled).
    QString LastError() const { return FError; }
    /// The job's title.
    QString Title() const { return FTitle; }
    void SetTitle(const QString& Value) { FTitle = Value; }

    /// The PDF file of the next job of the PDF printer; when empty, OnAskPdfFileName is asked (with the
    /// job's title) when the job begins. It is cleared when the job ends.
    QString OutputFileName;
    std::function<QString(const QString& Title)> OnAskPdfFileName;
    /// The file the last PDF job wrote (empty when none was written).
    QString LastPdfFile() const { return FLastPdf; }
    /// The file the open job of the PDF printer writes when it ends; empty without such a job.
    QString JobPdfFile() const;

    /// Begins a job on the chosen printer, with its first page; false (nothing begun) when the printer
    /// cannot be opened or the PDF printer gets no file name.
    bool BeginDoc();
    /// A new page of the open job. On the PDF printer the page takes the paper size and orientation
    /// set now, so one PDF holds pages of several sizes and orientations; a system printer keeps the
    /// job's.
    void NewPage();
    /// The open job's pages may change paper and orientation (the PDF printer's job).
    bool PagesTakeOwnLayout() const;
    /// Ends the job: the printer gets it, the PDF printer writes its file (an existing file of the name
    /// is replaced only now).
    void EndDoc();
    /// Drops the open job: nothing is printed, no PDF file is written.
    void Abort();
    /// True while a job is open.
    bool Printing() const { return FJob != nullptr; }
    bool Aborted() const { return FAborted; }
    /// Pages of the open (or the last) job.
    int PageNumber() const { return FPages; }
    /// Jobs ended since the program started (for the window's status and for tests).
    int JobsEnded() const { return FJobsEnded; }

    /// The canvas of the open job (device pixels, no mapping); raises EPrinter without a job.
    TCanvas& Canvas();

    /// Device capabilities of the chosen printer with the paper and orientation set, in pixels.
    struct TCaps {
        int PhysicalWidth = 0;  ///< the paper
        int PhysicalHeight = 0;
        int OffsetX = 0; ///< the printable area's offset on the paper
        int OffsetY = 0;
        int PageWidth = 0; ///< the printable area
        int PageHeight = 0;
        int DpiX = 0;
        int DpiY = 0;
    };
    TCaps Caps() const;

private:
    /// A system printer's paper and orientation for the job.
    void systemPaper(QPrinter& P) const;

    struct TJob;
    std::unique_ptr<TJob> FJob;
    int FIndex = -1;
    TPrinterOrientation FOrientation = poPortrait;
    QSizeF FPaper{210, 297};
    QString FTitle;
    QString FLastPdf;
    QString FError;
    bool FAborted = false;
    int FPages = 0;
    int FJobsEnded = 0;
};

/// The program's one printer.
TPrinter& Printer();

} // namespace kv
