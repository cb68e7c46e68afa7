#pragma once
// The layer log sheet ("Schichtenverzeichnis") of one borehole: a paged document that lists the
// borehole's layers, one row (band) per layer, in the form the setting LayerListStyle chooses for the
// whole program:
//   0 (and any value not listed)  DIN 4022: six columns, five layers a page, portrait
//   1                             BDG with its own title block: five columns, five layers a page
//   2                             BDG whose head the project's title block draws
//   3                             ISO 22475: landscape, five bands; three layers on page 1, four on
//                                 each later page
//
// The sheet owns no borehole data: the project assigns it the active borehole and its title block
// before every drawing and hit test. It stores only its page setup (the paged document's record,
// written in place by the project); its fonts are fixed and rebuilt on construction.
//
// Which layer stands in which row of which page is computed by PageRows, which the forms' painters
// and both hit tests share. Lengths are 1/10 mm on the page.

#include "core/column/draw_item.h"
#include "core/documents/log_sheet_layout.h"
#include "core/documents/paged_document.h"
#include "core/foundation/kvd_types.h"
#include "core/foundation/stream_font.h"
#include "platform/rtl/printer_orientation.h"
#include "platform/rtl/types.h"

#include <QString>
#include <vector>
#include <cstdint>

namespace kv {

class TProfil;
class TLayer;
class TKopf;
class TCanvas;
class TDirect2DCanvas;

/// The form of the log sheet.
enum TLayerListForm : uint8_t { lfDIN4022, lfBDG1, lfBDG2, lfISO22475 };

/// The form LayerListStyle chooses: 1, 2, 3 their forms; every other value DIN 4022.
TLayerListForm LayerListForm(int32_t Style);

/// The orientation the form of LayerListStyle Style is made for: the ISO form landscape, the others
/// portrait. The log sheet's page keeps it, whatever else asks for another (a stored setting, the page
/// buttons, the page setup): a form on the other orientation would lose rows or columns.
TPrinterOrientation LogFormOrientation(int32_t Style);

/// The texts of a page that the project supplies: the borehole's appendix label, the project name,
/// date, report number and file reference, the second title line (the title block's log-sheet title
/// for the borehole's type) and the client.
struct TLogSheetTexts {
    QString Anlage, Projekt, Datum, Bericht, Az, TitleLine2, Auftraggeber;
};

/// The layer rows of one page: the 0-based index of the layer in the first row, the number of rows,
/// the top of the first row and the height of a row (rows follow each other without gaps).
struct TLogSheetRows {
    int32_t FirstLayer = 0;
    int32_t RowCount = 0;
    int32_t Top = 0;
    int32_t RowHeight = 0;
    /// The bottom of the last row.
    int32_t Bottom() const { return Top + RowCount * RowHeight; }
};

class TVerzeichnis : public TDocument {
    KV_CLASS(TVerzeichnis)
public:
    /// The paged document, the fonts, and margins left 25, top 20, right 18, bottom 17 mm.
    TVerzeichnis();
    /// No page setup (the loader makes it); the fonts as a new sheet has them.
    explicit TVerzeichnis(TBlank b);
    ~TVerzeichnis() override;

    /// Not owned; the project assigns them before every drawing and hit test.
    TProfil* Profil() const { return FProfil; }
    void SetProfil(TProfil* Value) { FProfil = Value; }
    TKopf* Header() const { return FHeader; }
    void SetHeader(TKopf* Value) { FHeader = Value; }
    /// The project's change notification; stored only (the sheet raises no event itself).
    const TNotifyEvent& OnFileChange() const { return FOnFileChange; }
    void SetOnFileChange(const TNotifyEvent& Value) { FOnFileChange = Value; }

    /// Captions 3.3 mm, sheet title 5.5 mm, "Bohrung"/"Schurf"/"Nr" 4.4 mm, footnote digit 2.3 mm,
    /// and the entry font (taken from the layer-list font settings before each page).
    TStreamFont& NormalFont() { return fNormalFont; }
    TStreamFont& BigFont() { return fBigFont; }
    TStreamFont& BoldFont() { return fBoldFont; }
    TStreamFont& SmallFont() { return fSmallFont; }
    TStreamFont& WriteFont() { return fWriteFont; }
    /// The entry font takes the layer-list font settings: name, height, italic, bold, colour.
    void ApplyEntryFont();

    /// The borehole's page count of the log form; 1 without a borehole.
    int32_t GetPageCount() override;
    /// The page's edges, held within +-FarCoordinate: a damaged file's paper size or margins far past
    /// any sheet leave the form's layout room for the steps it takes from them.
    int32_t GetRightEdge() override;
    int32_t GetLeftEdge() override;
    int32_t GetTopEdge() override;
    int32_t GetBottomEdge() override;
    /// ISO 22475: a square of side ((B - T) div 5) div 2 in the top-right corner; other forms: the
    /// logo cell of the DIN and BDG heads, (L, T, L + 250, T + 200).
    virtual TRect GetLogoArea();
    TRect LogoArea() { return GetLogoArea(); }

    /// The rows of page PageNr in the current form. DIN and BDG: five rows of 36 mm from T + 750 with
    /// the layers 5(p - 1) .. 5p - 1. ISO: bands of (B - T) div 5, T the form's top; page 1 three rows
    /// from T + 2 band with the layers 0 .. 2; any other page number (page 0 is the page drawn without a
    /// borehole) four rows from T + band with the layers 4p - 5 .. 4p - 2; on a later page of a borehole
    /// T lies below the running line, inside the page's edges. A row whose index is not a layer of
    /// the borehole stays empty.
    TLogSheetRows PageRows(int32_t PageNr);

    /// The 0-based index of the layer whose row on the current page holds Pos; -1 outside the rows,
    /// left of or at L, right of R, below B, and without a borehole. A row without a layer (beyond the
    /// layer count) also gives -1.
    int32_t LayerIndexAt(TPoint Pos);

    /// A click in the log-sheet view: the layer of the row becomes current and marked (cpInLayer);
    /// cpNone elsewhere, changing nothing.
    virtual TCursorPos IsHit(TPoint Pos);
    /// The pointer over the screen view: the layer of the row becomes the borehole's current item
    /// (cpInLayer); on a miss the current item is cleared (with a borehole) and the result is cpNone.
    virtual TCursorPos D2IsHit(TPoint Pos);

    /// The current page (clamped by GetPage) with a borehole, else page 0.
    virtual void Draw(TCanvas& Canvas, const QString& Anlage, const QString& Projekt, const QString& Datum,
                      const QString& Bericht, const QString& Az, const QString& TitleLine2,
                      const QString& Auftraggeber);
    virtual void Draw(TDirect2DCanvas& Canvas, const QString& Anlage, const QString& Projekt,
                      const QString& Datum, const QString& Bericht, const QString& Az,
                      const QString& TitleLine2, const QString& Auftraggeber);
    /// Page PageNr in the form the layer-list style chooses.
    virtual void DrawPage(TCanvas& Canvas, int32_t PageNr, const QString& Anlage, const QString& Projekt,
                          const QString& Datum, const QString& Bericht, const QString& Az,
                          const QString& TitleLine2, const QString& Auftraggeber);
    virtual void DrawPage(TDirect2DCanvas& Canvas, int32_t PageNr, const QString& Anlage,
                          const QString& Projekt, const QString& Datum, const QString& Bericht,
                          const QString& Az, const QString& TitleLine2, const QString& Auftraggeber);

    /// The form painters: BDG (styles 1 and 2), ISO 22475 and, on the screen, DIN 4022 (on paper
    /// DrawPage draws that form itself).
    virtual void DrawBDGPage(TCanvas& Canvas, int32_t PageNr, const TLogSheetTexts& Texts);
    virtual void D2DrawBDGPage(TDirect2DCanvas& Canvas, int32_t PageNr, const TLogSheetTexts& Texts);
    virtual void DrawISOPage(TCanvas& Canvas, int32_t PageNr, const TLogSheetTexts& Texts);
    virtual void D2DrawISOPage(TDirect2DCanvas& Canvas, int32_t PageNr, const TLogSheetTexts& Texts);
    virtual void D2DrawDINPage(TDirect2DCanvas& Canvas, int32_t PageNr, const TLogSheetTexts& Texts);

    /// Whether the page last drawn (on paper or on the screen) showed a text cut in its field, ending in
    /// "…". Not stored: drawing sets it.
    bool TextsCut() const { return FTextsCut; }

    void DumpFields(TObjectDumper& D) const override;

private:
    /// The top of the ISO form's frame on page PageNr: the page's top edge, on a later page of a
    /// borehole below the running line that heads it.
    int32_t isoFormTop(int32_t PageNr);
    /// Plays a page's steps on the canvas and keeps whether it cut a text.
    template <class C> void play(const TLogSheetLayout& L, C& Canvas) {
        FTextsCut = L.Cut();
        L.Draw(Canvas);
    }
    void initFonts();
    /// The steps of a page in each form, shared by paper and screen.
    void layoutDINPage(TLogSheetLayout& L, int32_t PageNr, const TLogSheetTexts& Texts);
    /// The head of the DIN 4022 form, which "BDG 1" shares: everything from the logo cell's lines to
    /// the borehole's kind, name and sheet number (the frame is not part of it).
    void layoutDINHead(TLogSheetLayout& L, int32_t PageNr, const TLogSheetTexts& Texts, TLogSheetPen Pen);
    void layoutBDGPage(TLogSheetLayout& L, int32_t PageNr, const TLogSheetTexts& Texts, bool OwnHead);
    void layoutISOPage(TLogSheetLayout& L, int32_t PageNr, const TLogSheetTexts& Texts);
    /// On screen: the hover fill and the selection outline of the row of layer Index.
    void layoutRowState(TLogSheetLayout& L, const TRect& Row, int32_t Index);
    /// The samples of the layer at Index in its row, from Y down, fitted above Bottom (the texts that find
    /// no room there end the last in an ellipsis): those from the layer's top (excluded) to its base. The
    /// first layer's row also lists the samples at or above its top, the last layer's those below its base,
    /// so that every sample stands on a sheet.
    void layoutSamples(TLogSheetLayout& L, int32_t Index, int32_t XKind, int32_t XNr, int32_t XDepth,
                       int32_t XRight, int32_t Y, const TStreamFont& Font, int32_t Bottom);

    /// The cells of a layer row of the DIN and BDG forms, relative to the row's left edge and top.
    struct TRowLabel {
        int32_t X, Y;
        const char* Text;
    };
    struct TRowLine {
        int32_t X1, Y1, X2, Y2;
    };
    struct TRowField {
        TRect Box;
        const QString& (TLayer::*Text)() const;
        bool Wrapped; ///< word-wrapped with "#" marks, else one box text
    };
    struct TRowForm {
        std::vector<TRowLabel> Labels;
        std::vector<TRowLine> Lines;
        std::vector<TRowField> Fields;
    };
    /// The rows of page PageNr in one of the two forms: letters, rule lines, and for the layers the
    /// fields, the depth, the remarks column and the samples.
    void layoutLayerRows(TLogSheetLayout& L, int32_t PageNr, const TRowForm& Form);

    TStreamFont fNormalFont;
    TStreamFont fBigFont;
    TStreamFont fBoldFont;
    TStreamFont fSmallFont;
    TStreamFont fWriteFont;
    TNotifyEvent FOnFileChange;
    TKopf* FHeader = nullptr;
    TProfil* FProfil = nullptr;
    bool FTextsCut = false;
};

} // namespace kv
