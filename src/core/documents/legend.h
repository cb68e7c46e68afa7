#pragma once
// The project's legend sheet ("Legende und Zeichenerklärung"): the soil and rock patterns, the
// environmental-geology patterns, one sample of each kind of special symbol, the grain-size table and
// the stratigraphic units, laid out over as many pages as needed.
//
// Content: each of the three groups (soils, environmental geology, special-symbol samples) has a
// source list (not shown) and a destination list (shown, in legend order). The pattern entries come
// from the symbol library; the samples are made by the legend. In automatic mode the shown lists are
// rebuilt from what the project's boreholes use.
//
// The project reaches the legend through TLegendProject (its boreholes, their use of patterns and
// symbol classes, the heading font); a plain list of boreholes (TBoreholeList) serves where there is
// no project.
//
// Record (written in place by the project from 7.0 on; strings always UTF-16 stream strings):
//   page setup                  the paged document's 32-byte record
//   Automatic, OwnPage, ShowSizeAndShare   3 bytes
//   VertSymDist                 int32 (mm)
//   shown soil patterns         int32 count, count x int32 symbol ID
//   shown environmental ones    int32 count, count x int32 symbol ID
//   shown samples               object-list data: byte owns flag, int32 count, object records
//   Title                       string
//   ShowFullname, ShowShortname, UsedOnly, Visible, StratOwnPage   5 bytes
//   UnitHeight, UnitWidth       2 x int32 (1/10 mm)
//   Font                        font record
//   Anlage                      string (read from 7.1 on; always written)
//
// Pages: Layout places every heading, entry, table and sample on its page (1/10 mm, y down); the
// page count is the last page that holds something, so a drawing that follows the layout needs
// exactly that many pages.

#include "core/column/draw_item.h"
#include "core/documents/paged_document.h"
#include "core/foundation/stream_font.h"
#include "platform/rtl/types.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace kv {

class TProfil;
class TStratalist;
class TCanvas;
class TDirect2DCanvas;
class IAcadApplication;
class TSpecialSymbol;

/// The program's stratigraphy, whose units the legend prints; null without a stratigraphy cache.
TStratalist* LegendStratalist();

/// What the legend asks of the project that owns it.
class TLegendProject {
public:
    virtual ~TLegendProject() = default;
    virtual int32_t BoreholeCount() const = 0;
    virtual TProfil* Borehole(int32_t Index) const = 0;
    /// True as soon as one borehole has a layer with the pattern ID as one of its four patterns.
    virtual bool SymbolUsed(int32_t ID) const;
    /// True as soon as one borehole has the item: "TSchlagzahldiagramm" a shown blow-count diagram;
    /// "TSoilClassTable" a soil-class column (ClassWidth > 0) and a layer with a soil class;
    /// "TSoilGroupTable" a soil-group column (GroupWidth >= 1) and a layer with a soil group; any other
    /// name a special item of exactly that class.
    virtual bool HasSymbol(const QString& SymbolName) const;
    /// The stratigraphic units the boreholes' layers name.
    virtual QStringList UsedStrataNames() const;
    /// The heading font of the sheets; null for the default font.
    virtual const TStreamFont* HeadingFont() const { return nullptr; }
    /// The font of the drawing elements (entry texts, legend headings); null for the default font.
    virtual const TStreamFont* ElementFont() const { return nullptr; }
};

/// A plain list of boreholes, not owned.
class TBoreholeList : public TLegendProject {
public:
    TBoreholeList() = default;
    explicit TBoreholeList(std::vector<TProfil*> Items) : FItems(std::move(Items)) {}
    int32_t BoreholeCount() const override { return static_cast<int32_t>(FItems.size()); }
    TProfil* Borehole(int32_t Index) const override { return FItems.at(static_cast<size_t>(Index)); }
    void Add(TProfil* Item) { FItems.push_back(Item); }

private:
    std::vector<TProfil*> FItems;
};

/// One pattern of the legend: the list caption (the symbol's main soil name), the text printed beside
/// the pattern, the symbol ID and whether a borehole of the project uses it.
class TSoilListEntry : public TObject {
    KV_CLASS(TSoilListEntry)
public:
    TSoilListEntry() = default;
    explicit TSoilListEntry(TBlank) {}
    QString fName;
    QString fEntry;
    int32_t fiD = 0;
    bool fInProject = false;

    /// The entry text through the input box registered as EditorName ("Legendeneintrag bearbeiten",
    /// prompt "Eintrag für " + fName); Cancel keeps it. 1.
    virtual int32_t Edit();
    static constexpr const char* EditorName = "TSoilListEntry";
};

/// Whether a legend entry is used in the project: a pattern entry's fInProject, a sample's in-project flag.
bool LegendEntryInProject(const TObject* Entry);

/// A list of captions with their owned objects (pattern entries or samples), in order.
class TLegendList {
public:
    int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
    bool IsEmpty() const { return FItems.empty(); }
    const QString& Caption(int32_t Index) const { return FItems.at(static_cast<size_t>(Index)).Caption; }
    TObject* Object(int32_t Index) const { return FItems.at(static_cast<size_t>(Index)).Object.get(); }
    template <class T> T* ObjectAs(int32_t Index) const { return dynamic_cast<T*>(Object(Index)); }
    void Add(const QString& Caption, std::unique_ptr<TObject> Object);
    /// Removes the entry and hands its object over.
    std::unique_ptr<TObject> Take(int32_t Index);
    /// Moves entry Index to the end of Dest.
    void MoveTo(int32_t Index, TLegendList& Dest);
    void Clear() { FItems.clear(); }

private:
    struct TItem {
        QString Caption;
        std::unique_ptr<TObject> Object;
    };
    std::vector<TItem> FItems;
};

/// What a layout run places.
enum TLegendPieceKind : uint8_t {
    lpHeading,      ///< a heading text at (Box.Left, Box.Top), in the element font, underlined
    lpSoil,         ///< a soil pattern box (Index into the shown soils), its text at Box.Left + 150
    lpEnvironment,  ///< an environmental pattern box (Index into the shown environmental entries)
    lpSizeAndShare, ///< the grain-size table, its top-left corner at the box's
    lpStratigraphy, ///< the top-level units Index up to Variant (excluded) of the stratigraphy table at the
                    ///< box's top-left corner, Box height their height: a table longer than a page
                    ///< continues on the next
    lpSample        ///< a sample (Index into the shown samples) in Box; Variant its kind or state
};

struct TLegendPiece {
    TLegendPieceKind Kind = lpHeading;
    int32_t Page = 1;
    TRect Box{};
    int32_t Index = -1;
    /// The variant a sample draws: water-level kind, sample kind, grade or state; for SPT samples
    /// 1 with N30 only, 0 without.
    int32_t Variant = 0;
    QString Text;
    /// The room of the piece's own text (a heading, the name beside a soil's box): the text is fitted
    /// into it (text_box.h), so that it never runs into the next column or past the page's edge.
    TRect TextBox{};
    /// A stratigraphy piece that is part of a unit taller than a page: how far into its units the piece
    /// starts (the band Box is high from there); -1 for whole units.
    int32_t Skip = -1;
};

struct TLegendLayout {
    std::vector<TLegendPiece> Pieces;
    /// The last page that holds a piece; 1 for an empty legend.
    int32_t PageCount = 1;
};

/// The measures a layout needs from the output it is made for.
struct TLegendMetrics {
    /// The height of "Xy" in the heading font.
    int32_t HeadingHeight = 0;
    /// The height the top-level unit Index of the stratigraphy table takes when drawn, its sub-units
    /// with it (called only when the table is shown).
    std::function<int32_t(const TStratalist&, int32_t Index)> StrataHeight;
};

class TLegend : public TDocument {
    KV_CLASS(TLegend)
public:
    /// The print settings of the legend view, every pattern of the library in its source list, every
    /// sample in the sample source list; automatic, with the grain-size table, 5 mm between symbol
    /// groups, the stratigraphy settings of the program's stratigraphy.
    explicit TLegend(TLegendProject* AProject = nullptr);
    /// Empty; the loader builds the content before it reads.
    explicit TLegend(TBlank b);
    ~TLegend() override;

    TLegendProject* Project() const { return fProject; }
    void SetProject(TLegendProject* Value) { fProject = Value; }

    TLegendList& SoilSrcList() { return fSoilSrcList; }
    TLegendList& SoilDstList() { return fSoilDstList; }
    TLegendList& SymSrcList() { return fSymSrcList; }
    TLegendList& SymDstList() { return fSymDstList; }
    TLegendList& BDGSrcList() { return fBDGSrcList; }
    TLegendList& BDGDstList() { return fBDGDstList; }
    /// List type 0 soils, 1 environmental geology, 2 symbols; null for any other value.
    virtual TLegendList* GetSrcList(int32_t ListType);
    virtual TLegendList* GetDestList(int32_t ListType);

    bool Automatic() const { return fAutomatic; }
    /// Switching it on rebuilds the shown lists.
    virtual void SetAutomatic(bool Value);
    bool OwnPage() const { return fOwnPage; }
    void SetOwnPage(bool Value) { fOwnPage = Value; }
    bool ShowSizeAndShare() const { return fShowSizeAndShare; }
    void SetShowSizeAndShare(bool Value) { fShowSizeAndShare = Value; }
    int32_t VertSymDist() const { return fVertSymDist; }
    void SetVertSymDist(int32_t Value) { fVertSymDist = Value; }
    const QString& Anlage() const { return FAnlage; }
    void SetAnlage(const QString& Value) { FAnlage = Value; }
    bool SPTIsN30Used() const { return fSPTIsN30used; }
    bool SPTIsStandardUsed() const { return fSPTISStandardUsed; }

    // Stratigraphy settings.
    TStreamFont& Font() { return FFont; }
    bool ShowFullname = false;
    bool ShowShortname = false;
    int32_t UnitHeight = 0;
    int32_t UnitWidth = 0;
    bool UsedOnly = false;
    bool Visible = false;
    bool StratOwnPage = false;
    QString Title;
    /// The stratigraphy table's height at the last layout (1/10 mm).
    int32_t StratHeight = 0;

    /// The title block's height (1/10 mm) and place (1 top, 2 bottom), bound by the project.
    std::function<int32_t()> OnGetBoxHeight;
    std::function<int32_t()> OnGetBoxAlign;
    /// Redraw of the main window.
    TNotifyEvent OnRedraw;

    /// 100 below the document's top edge, and below the title block when it stands at the top.
    int32_t GetTopEdge() override;
    /// Above the title block when it stands at the bottom.
    int32_t GetBottomEdge() override;
    /// The pages the layout for paper fills.
    int32_t GetPageCount() override;
    void Store(TStream& S) override;
    /// Reads the record into the content: the stored IDs and samples move to the shown lists (an ID the
    /// symbol library lacks is skipped; read without any library, every ID is kept as a bare entry). A
    /// blank legend builds its content first.
    void Load(TStream& S) override;

    /// The shown lists anew from the project's use: the used entries, in reverse source order.
    virtual void Rebuild();
    /// Rebuild when automatic, else only the marking.
    void Refresh();
    /// Refresh, then the symbol selection dialog (the editor registered as "TLegendeDlg") shows beside
    /// the main window, bound to this legend; the legend is no longer automatic. 1; 2 without a dialog
    /// (nothing changed but the refresh).
    virtual int32_t ExecPropertiesDlg();
    /// Hides that dialog (the editor "TLegendeDlg.Hide") when it shows this legend; the legend calls it
    /// as it goes away, so the dialog never writes into a freed legend.
    virtual void HidePropertiesDlg();
    virtual bool IsBlowDiagramColorCoded() const;
    virtual bool IsSPTN30Used() const;
    virtual bool IsSPTStandardUsed() const;
    virtual void MarkUsedSoils();
    virtual void MarkUsedBDG();
    virtual void MarkUsedSymbols();
    /// Appends one sample of each kind, captioned; nothing for a null list.
    virtual void AddSampleSymbols(TLegendList* List);
    /// Copies the stratigraphy settings into the program's stratigraphy / back from it.
    virtual void PutStratigraphySettings();
    virtual void GetStratigraphySettings();
    /// Puts the settings, then saves the stratigraphy's defaults in the registry.
    virtual void SaveStratigraphyDefaults();

    /// Places the legend's content on pages for the output the metrics describe.
    TLegendLayout Layout(const TLegendMetrics& Metrics);
    /// The metrics of paper: the heading font's height and the stratigraphy drawn on a paper canvas.
    /// The screen draws the same layout, so both show the same pages.
    TLegendMetrics PaperMetrics() const;
    /// The places of the CAD drawing: the whole legend on one page, in page units (y down), entry
    /// texts TextHeight high. The grain-size table, the stratigraphy and the legend tables are left out.
    TLegendLayout LayoutDWG(int32_t TextHeight) const;

    /// The current page on paper (page coordinates in 1/10 mm): every piece the layout puts on it. A
    /// current page beyond the pages the layout fills (the count shrank) paints nothing.
    virtual void Draw(TCanvas& Canvas);
    /// Page Page on paper (held to the pages there are, as SetPage holds it), as Draw draws the current
    /// one; the current page stays.
    virtual void DrawPage(TCanvas& Canvas, int32_t Page);
    /// The current page on screen, the same layout in DIP.
    virtual void Draw(TDirect2DCanvas& Canvas);
    /// The whole legend as one drawing into the CAD export (text styles "MainFont" and "ProfilFont",
    /// which the caller adds). Canvas is not used.
    virtual void DrawToDWG(TCanvas* Canvas, IAcadApplication& ACADapp);

    // --- inspector (legend_panel.cpp) ---
    /// Fills panel "Legende" (6 items) and panel "Stratigraphie" (10 items) and hides the other panels;
    /// nothing without a bar or panels. The button "Symbole auswählen" carries Tag 3.
    virtual void SetupPanel(TInspectorBar* IB);
    /// Takes the values back in table order, SetAutomatic first; a number that does not parse keeps the
    /// old value.
    virtual void ReadPanel(TInspectorBar* IB);
    /// Tag of the button that opens the symbol selection dialog.
    static constexpr int32_t SelectSymbolsTag = 3;
    /// Tag of the button that saves the stratigraphy settings as defaults.
    static constexpr int32_t SaveStratigraphyTag = 9;

    void DumpFields(TObjectDumper& D) const override;

private:
    void buildContent();
    bool symbolUsed(int32_t ID) const { return fProject && fProject->SymbolUsed(ID); }
    bool hasSymbol(const QString& Name) const { return fProject && fProject->HasSymbol(Name); }
    void readIDs(TStream& S, TLegendList& Src, TLegendList& Dst);
    /// The pieces of page Page on paper.
    void drawPieces(TCanvas& Canvas, int32_t Page);

    TLegendProject* fProject = nullptr;
    TLegendList fSoilSrcList, fSoilDstList;
    TLegendList fSymSrcList, fSymDstList;
    TLegendList fBDGSrcList, fBDGDstList;
    bool fBuilt = false;
    bool fAutomatic = false;
    bool fShowSizeAndShare = false;
    bool fOwnPage = false;
    int32_t fVertSymDist = 0;
    bool fSPTIsN30used = false;
    bool fSPTISStandardUsed = false;
    TStreamFont FFont;
    QString FAnlage;
};

} // namespace kv
