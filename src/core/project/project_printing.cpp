// Printing the project: the current view with or without the print dialog, page ranges of the log sheet
// and the legend, single sheets tiled over several printer pages when they are larger than the paper
// (with the tile preview and cut marks), PDF output through the PDF printer, and chosen boreholes of
// the whole project in one job.

#include "core/borehole/borehole.h"
#include "core/foundation/canvas_text.h"
#include "core/project/cross_section.h"
#include "core/project/drawing_sheet.h"
#include "core/project/print_ui.h"
#include "core/project/project_in_use.h"
#include "core/project/project.h"
#include "core/project/sheet_notes.h"
#include "core/settings/init_info.h"
#include "core/settings/settings_variables.h"
#include "platform/gdi/canvas.h"
#include "platform/gdi/painter_canvas.h"
#include "platform/printing/printer.h"
#include "platform/rtl/arith.h"
#include "platform/ui/message_service.h"

#include <QDir>
#include <QImage>
#include <algorithm>
#include <cmath>

namespace kv {

namespace {

std::unique_ptr<IPrintUI>& printUISlot() {
    static std::unique_ptr<IPrintUI> ui = std::make_unique<THeadlessPrintUI>();
    return ui;
}

/// Pixels to 1/10 mm at Dpi pixels an inch.
int32_t toMM10(int Pixels, int Dpi) {
    return Dpi > 0 ? Round32(double(Pixels) * 254.0 / Dpi) : 0;
}

/// The canvas maps 1/10 mm onto the printable area of the page.
void mapPrintable(TCanvas& Canvas, const TPrinter::TCaps& C) {
    Canvas.SetMapMode(MM_ANISOTROPIC);
    Canvas.SetWindowExtEx(std::max(1, toMM10(C.PageWidth, C.DpiX)), std::max(1, toMM10(C.PageHeight, C.DpiY)));
    Canvas.SetViewportExtEx(std::max(1, C.PageWidth), std::max(1, C.PageHeight));
}

/// Makes the PDF printer's paper the paper of the page setup (unless it is fixed).
void pdfPaperFrom(const TPageSetup* Setup) {
    TPrinter& p = Printer();
    if (!p.IsPdfPrinter() || p.PdfPaperFixed || p.PaperChosen || !Setup) return;
    p.SetPaperSize(QSizeF(Setup->SizeX(), Setup->SizeY()));
}

/// Begins the job; reports a printer that cannot be opened (not a PDF file name the user declined).
bool beginJob() {
    TPrinter& p = Printer();
    if (p.BeginDoc()) return true;
    if (!p.LastError().isEmpty()) ShowError(p.LastError());
    return false;
}

} // namespace

bool THeadlessPrintUI::PrintDialog(TPrintDialogData& Data) {
    if (!DialogAnswer) return false;
    const TPrintDialogData in = Data;
    Data = *DialogAnswer;
    Data.PageNumbers = in.PageNumbers;
    Data.MinPage = in.MinPage;
    Data.MaxPage = in.MaxPage;
    if (DialogAnswer->PrinterIndex == -2) Data.PrinterIndex = in.PrinterIndex; // keep the preset printer
    return true;
}

bool THeadlessPrintUI::PrintProjectDialog(TPrintProjectData& Data) {
    if (!ProjectAnswer) return false;
    const bool showPdf = Data.ShowPDF;
    const QStringList names = Data.Boreholes;
    Data = *ProjectAnswer;
    Data.ShowPDF = showPdf;
    Data.Boreholes = names;
    Data.Checked.resize(static_cast<size_t>(names.size()), false);
    return true;
}

bool THeadlessPrintUI::TilePreview(const TTilePreviewData& Data) {
    ++TilePreviews;
    LastTilePreview = Data;
    return TilePreviewAnswer;
}

IPrintUI& PrintUI() {
    return *printUISlot();
}

std::unique_ptr<IPrintUI> SetPrintUI(std::unique_ptr<IPrintUI> UI) {
    std::unique_ptr<IPrintUI> old = std::move(printUISlot());
    printUISlot() = UI ? std::move(UI) : std::make_unique<THeadlessPrintUI>();
    return old;
}

TTileLayout ComputeTiles(int32_t W, int32_t H, int32_t PW, int32_t PH, int32_t RX, int32_t BY, int32_t Overlap) {
    // an overlap as large as the paper would never advance: the tiles then do not overlap
    auto one = [Overlap](int32_t Need, int32_t Paper, int32_t Unprintable, int32_t& Step) {
        Step = Paper - Overlap;
        if (Step < 1) Step = std::max(Paper, 1);
        if (Paper - Unprintable >= Need) return 1;
        int64_t n = int64_t(Need - Paper) / Step + 2;
        if (int64_t(Paper) + (n - 1) * Step - Unprintable < Need) ++n;
        return static_cast<int32_t>(std::clamp<int64_t>(n, 1, 10000));
    };
    TTileLayout t;
    t.Rows = one(H, PH, BY, t.StepY);
    t.Cols = one(W, PW, RX, t.StepX);
    return t;
}

bool CheckPrintProject(const TPrintProjectData& Data, QString& Message) {
    if (!Data.PrintProfil && !Data.PrintAusbau && !Data.PrintVerzeichnis) {
        Message = QStringLiteral("Kein Druckbereich angegeben! Wählen Sie, ob Profilsäule, Ausbau oder "
                                 "Schichtenverzeichnis gedruckt werden soll.");
        return false;
    }
    if (std::none_of(Data.Checked.begin(), Data.Checked.end(), [](bool b) { return b; })) {
        Message = QStringLiteral("Keine Profile ausgewählt!");
        return false;
    }
    return true;
}

// --- the printer of the view ---

int32_t TProject::GetPrinterIndex() const {
    if (PrintToPDF) {
        // the PDF printer named in the settings; without it the program's own PDF printer, never the
        // default printer: a PDF request must not end on paper
        const int i = Printer().IndexOf(PDFDriver);
        return i >= 0 ? i : Printer().IndexOf(TPrinter::PdfPrinterName);
    }
    if (!InitInfo) return -1;
    const TViewPrint* vp = InitInfo->GetViewPrint(FViewMode);
    return vp ? vp->PrintIndex : -1;
}

QString TProject::printTitle() const {
    const QString name = Activ() ? Activ()->Name() : QString();
    switch (FViewMode) {
    case vmLegende:
        return QStringLiteral("Koral Vist Legend");
    case vmSchnitt:
        return QStringLiteral("Koral Vist ") + (FSchnitt ? FSchnitt->Name() : QString());
    case vmKarte:
        return QStringLiteral("Koral Vist Map");
    case vmDrawing:
        return QStringLiteral("Koral Vist ") + (fDrawing ? fDrawing->Name() : QString());
    default:
        return QStringLiteral("Koral Vist ") + name;
    }
}

// --- commands ---

void TProject::Print(bool ShowDialog) {
    // the abort window lets window events run: nothing may close or delete what is printed meanwhile
    TProjectInUse inUse;
    TPrinter& printer = Printer();
    IPrintUI& ui = PrintUI();
    while (printer.Printing()) {
        if (AskQuestion(QStringLiteral("Es wird gegenwärtig gedruckt."), TMsgButtons::RetryCancel) != mrRetry)
            return;
        ui.ProcessMessages();
    }
    const TPageSetup* setup = PageSetup();
    if (!setup) return;
    TPrintDialogData d;
    d.PrinterIndex = GetPrinterIndex();
    d.Orientation = setup->Orientation();
    d.Paper = QSizeF(setup->SizeX(), setup->SizeY());
    const bool paged = FViewMode == vmVerzeichnis || FViewMode == vmLegende;
    if (paged) {
        d.PageNumbers = true;
        d.FromPage = 1;
        d.ToPage = d.MaxPage = std::max(1, GetNumPages());
    }
    if (ShowDialog && !ui.PrintDialog(d)) return;
    printer.SetPrinterIndex(d.PrinterIndex);
    printer.SetOrientation(d.Orientation);
    if (!d.PdfFile.isEmpty()) printer.OutputFileName = d.PdfFile;
    // the paper chosen in the dialog holds for this job on every printer; a larger sheet is tiled on it
    struct TChosenPaper {
        TPrinter& P;
        ~TChosenPaper() { P.PaperChosen = false; }
    } chosen{printer};
    if (ShowDialog && d.Paper.width() >= 1 && d.Paper.height() >= 1) {
        printer.SetPaperSize(d.Paper);
        printer.PaperChosen = true;
    }
    pdfPaperFrom(setup);
    bool pending = false;
    if (paged) {
        int32_t from = 1, to = d.MaxPage;
        if (ShowDialog && d.PageRange) {
            from = d.FromPage;
            to = d.ToPage;
        }
        PrintPageRange(from, to, pending, true);
    } else {
        PrintSinglePage(true, true, pending);
    }
    // what the sheet did not hold, said once for the whole print
    ShowSheetNotes(*this);
}

void TProject::PrintPDF() {
    PrintToPDF = true;
    try {
        Print(false);
    } catch (...) {
        PrintToPDF = false;
        throw;
    }
    PrintToPDF = false;
}

void TProject::PrintPageRange(int32_t FromPage, int32_t ToPage, bool& PagePending, bool NewDocument) {
    // an empty range starts no job and spends no page
    if (ToPage < FromPage) return;
    TPrinter& printer = Printer();
    if (NewDocument) {
        // a job begun by the caller keeps the caller's title
        printer.SetTitle(FViewMode == vmLegende
                             ? QStringLiteral("Koral Vist Legend")
                             : QStringLiteral("Koral Vist ") + (Activ() ? Activ()->Name() : QString()));
        if (!beginJob()) return;
    } else if (PagePending) {
        PagePending = false;
    } else {
        printer.NewPage();
    }
    try {
        const TPoint sheet = Sheet();
        for (int32_t p = FromPage; p <= ToPage; ++p) {
            if (p > FromPage) printer.NewPage();
            TCanvas& c = printer.Canvas();
            const TPrinter::TCaps caps = printer.Caps();
            mapPrintable(c, caps);
            const int32_t pw = toMM10(caps.PageWidth, caps.DpiX);
            const int32_t ph = toMM10(caps.PageHeight, caps.DpiY);
            c.SetWindowOrgEx((sheet.X - pw) / 2, (sheet.Y - ph) / 2);
            DrawPage(c, p);
        }
    } catch (...) {
        if (NewDocument) printer.EndDoc();
        throw;
    }
    if (NewDocument) printer.EndDoc();
}

void TProject::PrintSinglePage(bool ShowProgress, bool NewDocument, bool& PagePending) {
    const TPageSetup* setup = PageSetup();
    if (!setup) return;
    TPrinter& printer = Printer();
    IPrintUI& ui = PrintUI();
    if (TProfil* p = Activ()) {
        p->SetMarked(true);
        p->SetMarked(false);
    }
    if (FSchnitt) FSchnitt->UnmarkItems();
    if (ShowProgress) {
        ui.ShowAbort();
        ui.SetAbortProgress(10);
        ui.ProcessMessages();
    }
    struct THideAbort {
        IPrintUI& UI;
        ~THideAbort() { UI.HideAbort(); }
    } hide{ui};

    if (NewDocument) {
        printer.SetTitle(printTitle());
        if (!beginJob()) return;
    } else if (PagePending) {
        PagePending = false;
    } else {
        printer.NewPage();
    }

    // the area to print and the printer's paper, 1/10 mm
    const bool landscape = setup->Orientation() == poLandscape;
    const int32_t paperW = landscape ? setup->SizeY() : setup->SizeX();
    const int32_t paperH = landscape ? setup->SizeX() : setup->SizeY();
    // in 64 bits: the sheet and its margins come from the file, the print margins from the settings
    const int32_t W = Clamp32((int64_t{paperW} - setup->MarginRight()) * 10 - PrintXMargin);
    const int32_t H = Clamp32((int64_t{paperH} - setup->MarginBottom()) * 10 - PrintYMargin);
    const TPrinter::TCaps caps = printer.Caps();
    const int32_t PW = toMM10(caps.PhysicalWidth, caps.DpiX);
    const int32_t PH = toMM10(caps.PhysicalHeight, caps.DpiY);
    const int32_t OX = toMM10(caps.OffsetX, caps.DpiX);
    const int32_t OY = toMM10(caps.OffsetY, caps.DpiY);
    const int32_t RX = PW - OX - toMM10(caps.PageWidth, caps.DpiX);
    const int32_t BY = PH - OY - toMM10(caps.PageHeight, caps.DpiY);
    const TTileLayout t = ComputeTiles(W, H, PW, PH, RX, BY, PrintOverlap);
    const int32_t tiles = t.Rows * t.Cols;

    if (TilePreview && tiles > 1 && NewDocument && ShowProgress) {
        TTilePreviewData d;
        const TPoint sheet = Sheet();
        d.PageWidth = sheet.X;
        d.PageHeight = sheet.Y;
        d.PageOverlap = PrintOverlap;
        d.NumberPageRows = t.Rows;
        d.NumberPageCol = t.Cols;
        d.PrinterName = printer.PrinterName();
        d.PaperWidthMM = caps.DpiX > 0 ? caps.PhysicalWidth * 25.4 / caps.DpiX : 0;
        d.PaperHeightMM = caps.DpiY > 0 ? caps.PhysicalHeight * 25.4 / caps.DpiY : 0;
        d.PrintableWidthMM = caps.DpiX > 0 ? caps.PageWidth * 25.4 / caps.DpiX : 0;
        d.PrintableHeightMM = caps.DpiY > 0 ? caps.PageHeight * 25.4 / caps.DpiY : 0;
        d.MarginLeftMM = caps.DpiX > 0 ? caps.OffsetX * 25.4 / caps.DpiX : 0;
        d.MarginTopMM = caps.DpiY > 0 ? caps.OffsetY * 25.4 / caps.DpiY : 0;
        d.MarginRightMM = d.PaperWidthMM - d.MarginLeftMM - d.PrintableWidthMM;
        d.MarginBottomMM = d.PaperHeightMM - d.MarginTopMM - d.PrintableHeightMM;
        d.Preview = QImage(std::max(1, sheet.X / 10), std::max(1, sheet.Y / 10), QImage::Format_RGB32);
        d.Preview.fill(Qt::white);
        {
            TPainterCanvas pc(&d.Preview);
            pc.SetMapMode(MM_ANISOTROPIC);
            pc.SetWindowExtEx(std::max(1, sheet.X), std::max(1, sheet.Y));
            pc.SetViewportExtEx(d.Preview.width(), d.Preview.height());
            Draw(pc);
        }
        if (!ui.TilePreview(d)) {
            printer.Abort();
            return;
        }
    }

    const int step = tiles > 0 ? (100 - 20) / tiles : 0;
    int progress = 20;
    if (ShowProgress) ui.SetAbortProgress(progress);
    bool aborted = false;
    const int32_t h = PrintOverlap / 2;
    for (int32_t i = 1; i <= t.Rows; ++i) {
        for (int32_t j = 1; j <= t.Cols; ++j) {
            const bool first = i == 1 && j == 1;
            if (!first && !aborted) printer.NewPage();
            if (!aborted && ui.AbortRequested()) {
                printer.Abort();
                aborted = true;
            }
            if (!aborted) {
                TCanvas& c = printer.Canvas();
                mapPrintable(c, caps);
                const int32_t X0 = OX + (j - 1) * t.StepX;
                const int32_t Y0 = OY + (i - 1) * t.StepY;
                c.SetWindowOrgEx(X0, Y0);
                Draw(c);
                if (PrintPageLine) {
                    if (!(i == 1 && j == 1)) DrawCrossHair(c, X0 + h - OX, Y0 + h, 25);
                    if (!(i == 1 && j == t.Cols)) DrawCrossHair(c, X0 + t.StepX + h - OX, Y0 + h, 25);
                    if (!(i == t.Rows && j == 1)) DrawCrossHair(c, X0 + h - OX, Y0 + t.StepY + h, 25);
                    if (!(i == t.Rows && j == t.Cols))
                        DrawCrossHair(c, X0 + t.StepX + h - OX, Y0 + t.StepY + h, 25);
                }
            }
            if (ShowProgress) {
                progress += step;
                ui.SetAbortProgress(progress);
                ui.ProcessMessages();
            }
        }
    }
    if (ShowProgress) ui.SetAbortProgress(100);
    if (!aborted && NewDocument) printer.EndDoc();
}

void TProject::PrintProject() {
    // the progress window lets window events run between boreholes, copies and tiles: nothing may close
    // the project or delete a borehole meanwhile
    TProjectInUse inUse;
    IPrintUI& ui = PrintUI();
    TPrinter& printer = Printer();
    TPrintProjectData d;
    for (int32_t i = 0; i < Count(); ++i)
        d.Boreholes << Profil(i)->Name();
    d.Checked.assign(static_cast<size_t>(Count()), false);
    d.ShowPDF = kv::PrintPDF;
    if (!ui.PrintProjectDialog(d)) return;
    QString why;
    if (!CheckPrintProject(d, why)) return;
    PrintToPDF = d.ShowPDF && d.PDF;
    while (printer.Printing()) {
        if (AskQuestion(QStringLiteral("Der Drucker wird bereits verwendet. Wiederholen?"),
                        TMsgButtons::RetryCancel) != mrRetry) {
            PrintToPDF = false;
            return;
        }
        ui.ProcessMessages();
    }
    const TViewMode savedMode = FViewMode;
    TProfil* savedActiv = Activ();
    std::vector<TProfil*> boreholes;
    for (int32_t i = 0; i < Count() && size_t(i) < d.Checked.size(); ++i)
        if (d.Checked[size_t(i)]) boreholes.push_back(Profil(i));

    // what the sheets did not hold, gathered over the parts and said once when the job is done
    QStringList notes;
    auto finish = [&] {
        if (printer.Printing()) printer.EndDoc();
        ui.HideProjectProgress();
        SetViewMode(savedMode);
        if (savedActiv) SetActiv(savedActiv);
        PrintToPDF = false;
    };
    // one part of a borehole: continue the open job when printer and orientation are the same; the PDF
    // printer's job goes on with pages of the part's own paper and orientation
    auto part = [&](TViewMode Mode, TProfil* P) {
        SetViewMode(Mode);
        SetActiv(P);
        const TPageSetup* setup = PageSetup();
        if (!setup) return;
        bool pending = false;
        int wanted = GetPrinterIndex();
        if (wanted < 0 || wanted >= printer.Printers().size()) wanted = -1;
        const bool samePrinter = printer.Printing() && printer.PrinterIndex() == wanted;
        const bool same = samePrinter && printer.Orientation() == setup->Orientation() &&
                          !(printer.IsPdfPrinter() && !printer.PdfPaperFixed &&
                            printer.PaperSize() != QSizeF(setup->SizeX(), setup->SizeY()));
        if (!same && samePrinter && printer.PagesTakeOwnLayout()) {
            // one PDF for the whole project: the part's first page takes its own paper and orientation
            printer.SetOrientation(setup->Orientation());
            pdfPaperFrom(setup);
        } else if (!same) {
            if (printer.Printing()) printer.EndDoc();
            printer.SetPrinterIndex(GetPrinterIndex());
            // a PDF file is named once the job has one
            if (!printer.IsPdfPrinter())
                ui.SetProjectProgressLabel(QStringLiteral("PrinterLabel"),
                                           QStringLiteral("Ausdruck an Standarddrucker"));
            printer.SetOrientation(setup->Orientation());
            pdfPaperFrom(setup);
            // the job prints the project: its PDF is offered and titled after the project
            printer.SetTitle(QStringLiteral("Koral Vist ") + FName);
            if (!beginJob()) return;
            if (printer.IsPdfPrinter())
                ui.SetProjectProgressLabel(QStringLiteral("PrinterLabel"),
                                           QStringLiteral("Ausgabe in die PDF-Datei \"%1\"")
                                               .arg(QDir::toNativeSeparators(printer.JobPdfFile())));
            pending = true;
        }
        if (Mode == vmVerzeichnis)
            PrintPageRange(1, GetNumPages(), pending, false);
        else
            PrintSinglePage(false, false, pending);
        notes << SheetNotes(*this);
    };

    ui.ShowProjectProgress();
    try {
        const int copies = std::clamp(d.Copies, 1, 100);
        for (int k = 1; k <= copies; ++k) {
            ui.SetProjectProgressLabel(QStringLiteral("CopyLabel"),
                                       QStringLiteral("Kopie %1 von %2").arg(k).arg(copies));
            for (TProfil* p : boreholes) {
                ui.SetProjectProgressLabel(QStringLiteral("NameLabel"), QStringLiteral("Drucke %1").arg(p->Name()));
                ui.ProcessMessages();
                if (d.PrintProfil && !ui.ProjectProgressAborted()) {
                    ui.SetProjectProgressLabel(QStringLiteral("ModeLabel"), QStringLiteral("Drucke Profil"));
                    part(vmProfil, p);
                }
                if (d.PrintAusbau && !ui.ProjectProgressAborted()) {
                    ui.SetProjectProgressLabel(QStringLiteral("ModeLabel"), QStringLiteral("Drucke Brunnenausbau"));
                    part(vmAusbau, p);
                }
                if (d.PrintVerzeichnis && !ui.ProjectProgressAborted()) {
                    ui.SetProjectProgressLabel(QStringLiteral("ModeLabel"),
                                               QStringLiteral("Drucke Schichtenverzeichnis"));
                    part(vmVerzeichnis, p);
                }
                ui.ProcessMessages();
                if (ui.ProjectProgressAborted()) break;
            }
            if (ui.ProjectProgressAborted()) break;
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
    ShowSheetNotes(notes);
}

} // namespace kv
