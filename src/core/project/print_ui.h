#pragma once
// What printing shows the user: the print dialog, the print-project dialog, the tile preview, the
// abort window of a sheet and the progress window of a project. The program installs windows for them;
// the headless default (tests, automation) answers every dialog with Cancel, shows nothing and is never
// aborted.

#include "core/foundation/kvd_types.h"

#include <QImage>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace kv {

/// The print dialog: the printer (index in the printer list, -1 the default), and for views of several
/// pages the page range.
struct TPrintDialogData {
    int PrinterIndex = -1;
    TPrinterOrientation Orientation = poPortrait;
    bool PageNumbers = false; ///< the dialog offers page numbers
    int MinPage = 1;
    int MaxPage = 1;
    int FromPage = 1;
    int ToPage = 1;
    bool PageRange = false; ///< out: the user chose a page range (else all pages)
    QString PdfFile;        ///< out: the PDF printer's file when the dialog chose it
    /// The paper in millimetres, portrait: in the sheet's own (offered for the PDF printer), out the
    /// paper the user chose (the job prints on it, in tiles when the sheet is larger); empty out: the
    /// printer's own.
    QSizeF Paper;
};

/// The print-project dialog.
struct TPrintProjectData {
    QStringList Boreholes;      ///< names in project order
    std::vector<bool> Checked;  ///< out: which boreholes are printed
    bool PrintProfil = true;    ///< "Profilsäule"
    bool PrintAusbau = false;   ///< "Ausbauskizze"
    bool PrintVerzeichnis = false; ///< "Schichtenverzeichnis"
    int Copies = 1;             ///< 1..100
    bool ShowPDF = false;       ///< "PDF erstellen" visible
    bool PDF = false;           ///< "PDF erstellen" checked
};

/// The tile preview: the sheet, the tiles and the printer's paper.
struct TTilePreviewData {
    int32_t PageWidth = 0; ///< the sheet, 1/10 mm
    int32_t PageHeight = 0;
    int32_t PageOverlap = 0;
    int32_t NumberPageRows = 1;
    int32_t NumberPageCol = 1;
    QImage Preview; ///< the sheet, one pixel a millimetre
    QString PrinterName;
    double PaperWidthMM = 0, PaperHeightMM = 0;         ///< physical paper
    double PrintableWidthMM = 0, PrintableHeightMM = 0; ///< "davon bedruckbar"
    double MarginLeftMM = 0, MarginRightMM = 0, MarginTopMM = 0, MarginBottomMM = 0;
};

class IPrintUI {
public:
    virtual ~IPrintUI() = default;
    /// False when cancelled.
    virtual bool PrintDialog(TPrintDialogData& Data) = 0;
    virtual bool PrintProjectDialog(TPrintProjectData& Data) = 0;
    /// False when cancelled.
    virtual bool TilePreview(const TTilePreviewData& Data) = 0;
    /// The abort window of one sheet ("Drucken..."): shown with its bar at 0, the bar 0..100.
    virtual void ShowAbort() = 0;
    virtual void SetAbortProgress(int Percent) = 0;
    virtual void HideAbort() = 0;
    /// The abort window's flag.
    virtual bool AbortRequested() = 0;
    /// The progress window of a project ("Projekt drucken...").
    virtual void ShowProjectProgress() = 0;
    /// Sets a label: "PrinterLabel", "NameLabel", "CopyLabel" or "ModeLabel".
    virtual void SetProjectProgressLabel(const QString& Label, const QString& Text) = 0;
    virtual bool ProjectProgressAborted() = 0;
    virtual void HideProjectProgress() = 0;
    /// Lets pending window messages run (cancel buttons).
    virtual void ProcessMessages() = 0;
};

/// Headless: every dialog cancelled unless a preset is given; nothing aborted.
class THeadlessPrintUI : public IPrintUI {
public:
    bool PrintDialog(TPrintDialogData& Data) override;
    bool PrintProjectDialog(TPrintProjectData& Data) override;
    bool TilePreview(const TTilePreviewData& Data) override;
    void ShowAbort() override { AbortShown = true; }
    void SetAbortProgress(int Percent) override { Progress.push_back(Percent); }
    void HideAbort() override { AbortShown = false; }
    bool AbortRequested() override { return AbortAfterTiles >= 0 && int(Progress.size()) > AbortAfterTiles + 1; }
    void ShowProjectProgress() override {}
    void SetProjectProgressLabel(const QString& Label, const QString& Text) override {
        Labels << Label + QLatin1Char('=') + Text;
    }
    bool ProjectProgressAborted() override { return false; }
    void HideProjectProgress() override {}
    void ProcessMessages() override {}

    /// Presets: the answers of the dialogs (a dialog without a preset is cancelled).
    std::unique_ptr<TPrintDialogData> DialogAnswer;
    std::unique_ptr<TPrintProjectData> ProjectAnswer;
    bool TilePreviewAnswer = false;
    /// The abort window's flag goes up once this many tiles were drawn; -1 never.
    int AbortAfterTiles = -1;
    // what was shown
    int TilePreviews = 0;
    TTilePreviewData LastTilePreview;
    bool AbortShown = false;
    std::vector<int> Progress;
    QStringList Labels;
};

IPrintUI& PrintUI();
/// Installs the print windows (null: the headless default); returns the previous ones.
std::unique_ptr<IPrintUI> SetPrintUI(std::unique_ptr<IPrintUI> UI);

/// The close check of the print-project dialog: false with the message to show when no part or no
/// borehole is checked.
bool CheckPrintProject(const TPrintProjectData& Data, QString& Message);

/// The tiles of a sheet on a printer's paper (all lengths 1/10 mm).
struct TTileLayout {
    int32_t Rows = 1;
    int32_t Cols = 1;
    int32_t StepX = 0;
    int32_t StepY = 0;
};
/// Rows and columns for the needed area (W, H) on paper PW x PH with the unprintable right and bottom
/// margins RX, BY and the overlap of the tiles.
TTileLayout ComputeTiles(int32_t W, int32_t H, int32_t PW, int32_t PH, int32_t RX, int32_t BY, int32_t Overlap);

} // namespace kv
