#pragma once
// The open document: the boreholes of one site investigation (the list items, owned) with the
// drawing sheets, the cross-sections, the title block, the layer log sheet, the legend, the two project
// fonts, the project texts and the page setups of the log sheet and the legend. The project is also the root
// of the project file.
//
// Project file (*.KVD), little-endian:
//   0x0A "Koral Vist"                      11 bytes
//   version                                uint32: major in the low word, minor in the high word
//   body, version 2.0 and later:
//     Name, Anlage, Datum, Bearbeiter, AZ, Bericht   6 strings
//     old page block                       before 3.0: orientation byte, paper byte, width, height,
//                                          top, left, right, bottom margins (6 x int32, mm)
//     BigFont, NormalFont                  2 font records
//     cross-sections                       object list
//     site map                             its block
//     Client, EnclosureForm, title block, log-sheet page setup, legend page setup   from 3.0
//     drawing sheets                       object list, from 5.0
//     UseBoreholeAppendix byte, AnlageAusbau string                               from 6.5
//     BezugsSystem                         int32, from 7.1
//     boreholes                            the project's own object list
//     legend                               its block, from 7.0
//   body, version 1.x: the six texts as short strings, the old page block with int16 sizes, the fonts
//   in their old form, the cross-sections and the boreholes as object lists with int16 counts.
//
// While a file is read the file-format flags describe its version; at every other time they are all
// on and every writer writes the 7.1 layout.

#include "core/column/draw_item.h"
#include "core/documents/legend.h"
#include "core/documents/log_sheet.h"
#include "core/foundation/kvd_types.h"
#include "core/foundation/object_list.h"
#include "core/foundation/page_setup.h"
#include "core/foundation/stream_font.h"
#include "core/project/cross_section.h"
#include "core/project/map_transform.h"
#include "core/project/project_import.h"
#include "core/project/site_map.h"
#include "core/project/symbol_drop.h"

#include <QString>
#include <QList>
#include <QStringList>
#include <memory>
#include <vector>

namespace kv {

class TProfil;
class TKopf;
class TDirect2DCanvas;
class TDrawing;
class TDrawItem;
class TCanvas;
class IAcadApplication;

/// What reading a project file came to.
enum TProjectLoadStatus {
    lsOk,           ///< the file was read
    lsNotAProject,  ///< the magic does not match: nothing read
    lsNewerVersion, ///< the file is newer than 7.1: nothing read
    lsDamaged,      ///< a record could not be read (cut or damaged file, unknown block)
    lsCannotOpen    ///< the file could not be opened
};

/// The outcome of TProject::Open: a project only on lsOk, and the text to show otherwise.
struct TProjectOpenResult {
    TProjectLoadStatus Status = lsCannotOpen;
    QString Message;
    std::unique_ptr<class TProject> Project;
};

/// The file magic: the length byte 10 and "Koral Vist".
extern const QByteArray ProjectFileMagic;

class TCanvas;

/// What the project-properties dialog (the editor registered as "TProject") shows and, after OK, gives
/// back. The two fonts carry their size in points (CaptionFontPoints, MainFontPoints); their heights are
/// not read back.
struct TProjectProperties {
    QString Name;
    QString Anlage;
    QString Datum;
    QString Bearbeiter;
    QString Az;
    QString Bericht;
    QString Client;
    QString EnclosureForm;
    bool UseBoreholeAppendix = false;
    QString AnlageAusbau;
    TStreamFont CaptionFont; ///< the heading font (the project's BigFont)
    int32_t CaptionFontPoints = 0;
    TStreamFont MainFont; ///< the font of the drawing elements (the project's NormalFont)
    int32_t MainFontPoints = 0;
};

/// What the borehole search dialog gets: the project to search and, after OK, the borehole chosen.
struct TFindBoreholeRequest {
    class TProject* Project = nullptr;
    TProfil* Chosen = nullptr;
};

/// One line of a check list: its text, its object and whether it is checked.
struct TCheckListItem {
    QString Caption;
    TProfil* Object = nullptr;
    bool Checked = false;
};
using TCheckListItems = std::vector<TCheckListItem>;

class TProject : public TObjectList, public TLegendProject {
    KV_CLASS(TProject)
public:
    /// An empty project (no borehole): "Neues Projekt", today's date, the default user, the project
    /// fonts and the appendix switch from the settings, one drawing sheet, view vmProfil.
    TProject();
    ~TProject() override;

    /// Reads FileName into a new project and hands it over only when the whole file was read; on
    /// every other outcome no project is made and Message says why. The first borehole is active.
    static TProjectOpenResult Open(const QString& FileName);

    // --- file ---
    /// Writes the project as version 7.1 into a temporary file beside FileName and renames it over the
    /// old file; with the setting CreateBackup the old file is kept as "<name>.BAK" first. A failed
    /// save leaves the old file as it was and raises the write error.
    void SaveToStream(const QString& FileName);
    /// Reads the header and, for a version this program knows, the body. Wrong magic or a newer
    /// version: nothing is read and the status says so. A damaged body raises the read error. The
    /// file-format flags are reset on every path. After a successful read the stratigraphy files of the
    /// boreholes are relinked and loaded.
    TProjectLoadStatus LoadFromStream(const QString& FileName);
    /// The same on an open stream positioned at the header; ProjectFolder is where stratigraphy files
    /// are looked for beside the project.
    TProjectLoadStatus LoadFromStream(TStream& S, const QString& ProjectFolder = QString());
    /// For every borehole naming a stratigraphy file: the stored path when the file exists, else the
    /// same file name beside the project, else in the data folder (the borehole then keeps the path
    /// found; without any it keeps its own). The file found is loaded into the stratigraphy cache.
    void RelinkStratigraphy(const QString& ProjectFolder);
    void ReadData(TStream& S) override;
    void WriteData(TStream& S) override;
    /// The message for a refused file (wrong magic, newer version) of the given version.
    static QString StatusMessage(TProjectLoadStatus Status, uint16_t Major = 0, uint16_t Minor = 0);

    // --- texts ---
    QString Name() const { return FName; }
    void SetName(const QString& Value) { FName = Value; }
    QString Anlage() const { return FAnlage; }
    void SetAnlage(const QString& Value) { FAnlage = Value; }
    QString Bericht() const { return FBericht; }
    void SetBericht(const QString& Value) { FBericht = Value; }
    QString AZ() const { return FAz; }
    void SetAZ(const QString& Value) { FAz = Value; }
    QString Bearbeiter() const { return FBearbeiter; }
    void SetBearbeiter(const QString& Value) { FBearbeiter = Value; }
    QString DateText() const { return FDatum; }
    void SetDateText(const QString& Value) { FDatum = Value; }
    QString EnclosureForm() const { return FEnclosureForm; }
    void SetEnclosureForm(const QString& Value) { FEnclosureForm = Value; }
    QString AnlageAusbau() const { return FAnlageAusbau; }
    void SetAnlageAusbau(const QString& Value) { FAnlageAusbau = Value; }
    bool UseBoreholeAppendix() const { return FUseBoreholeAppendix; }
    void SetUseBoreholeAppendix(bool Value) { FUseBoreholeAppendix = Value; }
    int32_t BezugsSystem() const { return FBezugsSystem; }
    void SetBezugsSystem(int32_t Value) { FBezugsSystem = Value; }
    /// The key of the project's row in the field book it was last sent to (-1: none); it belongs to that
    /// file (bcDatabase) only.
    int32_t bcProjectID() const { return FbcProjectID; }
    void SetbcProjectID(int32_t Value) {
        FbcProjectID = Value;
        if (Value < 0) FbcDatabase.clear();
    }
    /// The field-book file bcProjectID belongs to, as an absolute name.
    QString bcDatabase() const { return FbcDatabase; }
    /// The project's key in the field book ADatabase: bcProjectID when it came from that file, else -1.
    int32_t bcProjectIDIn(const QString& ADatabase) const;
    /// Appends the project row (name, number, client) to the field book ADatabase and keeps its new
    /// key as bcProjectID of that file; false (the key unchanged, the reason in Error) when that fails.
    virtual bool WriteToBriefcase(const QString& ADatabase, QString* Error = nullptr);
    /// Sends Borehole to the field book ADatabase in one transaction: the project row first when the
    /// file holds none of this project (its key came from another file, or its row was deleted there),
    /// then the borehole with its layers and items under that key. All of it or nothing is written; the
    /// key is kept only when it was. False with the reason in Error when the send failed.
    bool SendToBriefcase(const QString& ADatabase, TProfil& Borehole, QString* Error = nullptr);
    QString Client;

    // --- owned parts ---
    TKopf* Kopf() const { return GetKopf(); }
    TStreamFont BigFont;
    TStreamFont NormalFont;
    /// The site map over the project's boreholes and sections.
    std::unique_ptr<TMap> Map;
    /// The layer log sheet (shows the active borehole) and the legend.
    std::unique_ptr<TVerzeichnis> Verzeichnis;
    std::unique_ptr<TLegend> Legend;
    TPageSetup* LogPageSetUp() const { return Verzeichnis->PageSetup(); }
    TPageSetup* LegendPageSetUp() const { return Legend->PageSetup(); }
    /// The current cross-section; never null.
    TSchnitt* Schnitt() const { return FSchnitt; }
    void SetSchnitt(TSchnitt* Value) { FSchnitt = Value; }
    /// A new section "Neuer Profilschnitt", appended and made current; 1.
    virtual int32_t AddSchnitt();
    /// Every sheet drops the current section; it is freed; the first remaining one (or a new one)
    /// becomes current.
    virtual void DeleteSchnitt();
    /// Every section takes the boreholes' present positions as its stored indexes.
    virtual void RebuildCSIndex();
    /// The cross-sections (owned).
    TObjectList& CrossSections() const { return *FSchnittColl; }
    /// The drawing sheets (owned); never empty.
    TObjectList& DrawingColl() const { return *FDrawingColl; }
    TDrawing* Drawing() const { return fDrawing; }
    void SetDrawing(TDrawing* Value) { fDrawing = Value; }
    /// Names of the stratigraphic units the layers name.
    QStringList UsedStratList;
    bool PrintToPDF = false;

    // --- callbacks ---
    TNotifyEvent OnUpdateUI() const { return FOnUpdateUI; }
    /// Also copied into every borehole and its well installation.
    void SetOnUpdateUI(const TNotifyEvent& Value);
    TNotifyEvent OnFileChange;
    TNotifyEvent OnRedraw;

    // --- active borehole and view ---
    TProfil* Profil(int32_t Index) const;
    TProfil* Activ() const { return GetActiv(); }
    virtual TProfil* GetActiv() const { return FProfil; }
    /// A borehole not yet in the project joins it (fonts, callbacks); it becomes active and gets the
    /// update handler. Every pending undo but a borehole's is dropped.
    virtual void SetActiv(TProfil* Value);
    virtual int32_t GetIndexOfActiv() const;
    TViewMode ViewMode() const { return FViewMode; }
    virtual void SetViewMode(TViewMode Value);
    /// Current section, drawing or borehole by the view; SetSelection makes the item at Index current.
    virtual int32_t IndexOfSelected() const;

    // --- views (project_views.cpp) ---
    /// The page setup of the current view; null without an active borehole.
    TPageSetup* PageSetup() const;
    /// Paper size of the current page setup in 1/10 mm (landscape swaps it); (100, 100) without one.
    TPoint Sheet() const;
    /// Margins of the current page setup in 1/10 mm; zero without one.
    TRect Margin() const;
    /// The status-bar text of the sheet size with the page-setup, portrait and landscape links; empty
    /// without a page setup.
    QString PageSetupText() const;
    /// Orientation of the current page setup; false without one.
    virtual bool SetPagePortrait();
    virtual bool SetPageLandscape();
    /// The page-setup dialog for the current page setup; false without one or when cancelled.
    virtual bool PageSetupExecute();
    /// Copy Value into the log sheet's or the legend's own page setup.
    void SetLogPageSetUp(const TPageSetup& Value);
    void SetLegendPageSetUp(const TPageSetup& Value);
    /// The head information of the title block for the current view.
    THeadInfo GetHeadInfo() const;
    THeadInfo HeadInfo() const { return GetHeadInfo(); }
    /// The logo area of the log sheet.
    TRect GetVerzeichnisRect() const;
    TRect VerzeichnisRect() const { return GetVerzeichnisRect(); }

    /// Draws the current view on paper (screen preview, printer, picture): the view's object, then the
    /// title block on every sheet but the log sheet; the mini map in the borehole and well views.
    virtual void Draw(TCanvas& Canvas);
    /// The same on the screen; the well view draws the well installation itself, the table nothing.
    virtual void Draw(TDirect2DCanvas& Canvas);
    /// One page of a view of several pages (log sheet, legend) for printing; other views draw nothing.
    virtual void DrawPage(TCanvas& Canvas, int32_t Page);
    /// The borehole, well, section or map alone into a metafile; no title block.
    void DrawToMeta(TCanvas& Canvas);
    /// The size of what DrawToMeta draws (1/10 mm); 0 in the other views.
    int32_t MetaWidth() const;
    int32_t MetaHeight() const;
    /// The view's picture (picture exports, the copied picture): the borehole, well, section or map
    /// alone (DrawToMeta), the other views their whole sheet as printed (Draw).
    void DrawPicture(TCanvas& Canvas);
    /// The box of the view's picture (the one picture box, core/foundation/picture_bounds.h, of
    /// DrawPicture): everything it draws with the picture margin round it; the sheet views hold at least
    /// their sheet. A picture shifted by the negated top-left corner (PlacePicture) and of this size
    /// holds all of it.
    TRect PictureBounds();

    /// The hit test of the current view on paper coordinates.
    virtual TCursorPos IsHit(TCanvas* Canvas, TPoint Pos, TRect& R);
    /// Only the log sheet answers (the window hit-tests the other views' objects itself).
    virtual TCursorPos D2IsHit(TD2DPoint2F Coordinates, const TD2DMatrix3x2F& Transform, TObject*& HitItem);
    /// Whether the current view takes the dragged symbol at Pos (paper coordinates); false without one.
    virtual bool AcceptDrop(TCanvas* Canvas, const TSymbolDrop* Source, TPoint Pos);
    /// Gives the dragged symbol to the object under Pos; R receives the rectangle to repaint.
    virtual void DropObject(const TSymbolDrop* Source, TPoint Pos, TRect& R);
    /// Whether the screen object Target takes the dragged symbol.
    virtual bool D2AcceptDrop(const TSymbolDrop* Source, TObject* Target);
    /// Gives the dragged symbol to Target (layer, soil body) or, in the well view, adds the well element
    /// at the depth WorldCoordinates.y.
    virtual void D2DropObject(const TSymbolDrop* Source, TObject* Target, TD2DPoint2F WorldCoordinates);
    /// The status text of a sheet position in the section and map views; empty elsewhere.
    virtual QString GetCoordinates(TPoint APos) const;
    virtual QString GetCoordinates(TD2DPoint2F APos) const;
    /// The CAD export of the current view, after the four text styles of the document.
    virtual void DrawToDWG(TCanvas* Canvas, IAcadApplication& ACADapp);

    // --- printing (project_printing.cpp) ---
    /// While PrintToPDF: the PDF printer named by the setting PDFDriver, or the program's own PDF
    /// printer; otherwise the printer of the current view's print settings (-1: the default printer).
    int32_t GetPrinterIndex() const;
    /// Prints the current view (with the print dialog when ShowDialog): the log sheet and the legend
    /// by pages, the other views as one sheet, tiled when larger than the paper.
    virtual void Print(bool ShowDialog);
    /// The current view on the PDF printer, without the dialog.
    virtual void PrintPDF();
    /// Pages FromPage..ToPage of the log sheet or legend; an empty range prints nothing. With
    /// NewDocument the job is begun and ended here; otherwise a pending first page is used.
    virtual void PrintPageRange(int32_t FromPage, int32_t ToPage, bool& PagePending, bool NewDocument);
    /// The current view's sheet as tiles of printer pages.
    virtual void PrintSinglePage(bool ShowProgress, bool NewDocument, bool& PagePending);
    /// The print-project dialog and the chosen parts of the chosen boreholes in as few jobs as the
    /// printer and orientation allow.
    virtual void PrintProject();

    /// The location map of a borehole sheet (owned; not stored in the file).
    TMiniMap* Minimap() const { return FMinimap.get(); }
    /// A marker per borehole at its place in the mini map, shifted by Offset: red for the active
    /// borehole, blue for the others.
    virtual void DrawMinimap(TPoint Offset, TCanvas& Canvas);
    /// Fits the mini map to the boreholes' points.
    virtual void AutoscaleMinimap();
    virtual void SetSelection(int32_t Index);

    // --- boreholes ---
    /// A new active borehole "Neue Bohrung" with the project's settings and date; null on failure
    /// (the project stays unchanged).
    virtual TProfil* CreateNewBoreHole();
    /// A new active borehole holding a copy of Source's record.
    virtual TProfil* CopyBorehole(TProfil* Source);
    /// A new borehole made as CreateNewBoreHole makes it, but not yet part of the project: an import
    /// reads into it before the project changes (TProjectImport). Null on failure.
    std::unique_ptr<TProfil> NewDetachedBorehole();

    // --- imports (project_import.cpp) ---
    /// Applies an import read whole and checked: the header fields it sets, the layers it replaces and
    /// the boreholes it adds (the last one active), as one step that UndoImport takes back whole. The
    /// import taken back before is forgotten. False when the import's Progress stopped it: then it
    /// changed nothing (and there is nothing to undo).
    bool ApplyImport(TProjectImport Import);
    /// The last import can be taken back.
    bool CanUndoImport() const { return FImportUndo != nullptr; }
    /// Takes the last import back: its boreholes leave the project (and every section and sheet they
    /// were put on since), the header fields and the replaced layers are as before, and the borehole
    /// active before it is active again. False when there is none.
    bool UndoImport();
    /// Another step now stands to be undone: the last import stays as it is.
    void ForgetImport();
    /// Keeps AProfil for undo (freeing one kept before) and removes it from the project and from every
    /// section and sheet. Undo brings it back into the list of boreholes, not onto the sections and
    /// sheets.
    virtual void DeleteProfil(TProfil* AProfil);
    /// The sections and drawing sheets that show P ("Profilschnitt <name>", "Zeichnung <name>"), in
    /// list order.
    QStringList PagesShowing(const TProfil* P) const;
    /// Before a user deletes AProfil: true when no section or sheet shows it, else the question that
    /// names them (true for Yes).
    bool ConfirmDeleteProfil(const TProfil* AProfil) const;
    virtual void DeleteProfilByIndex(int32_t Index);
    /// The boreholes whose name contains Text, ignoring case (all for an empty text), in project order.
    QList<TProfil*> BoreholesMatching(const QString& Text) const;
    /// The search dialog (the editor registered as "TFormFindProfil", given a TFindBoreholeRequest);
    /// after OK with a chosen borehole that borehole becomes active. True after OK.
    virtual bool FindBorehole();
    TProfil* OldProfil() const { return FOldProfil.get(); }
    virtual bool GetCanRestoreProfil() const { return FOldProfil != nullptr; }
    TRestoreState RestoreState() const { return FRestoreState; }
    /// Deletes the marked item of the current view (see the source).
    virtual void DeleteItem();
    /// The layer table deletes the active borehole's layers at Indexes, undone by RestoreItem in one step.
    void DeleteLayers(const QList<int32_t>& Indexes);
    /// Restores the last delete of the current view; true when a borehole or a borehole's item came
    /// back.
    virtual bool RestoreItem();
    /// Brings the kept borehole back at its old place and makes it active, whatever the view (a
    /// borehole deleted in the overview window); false when no borehole delete is pending.
    bool RestoreProfil();

    // --- drawings ---
    /// A new sheet over the project's boreholes and sections, appended (not made current).
    virtual TDrawing* AddDrawing();
    /// Frees the current sheet; the first remaining one (or a new one) becomes current.
    virtual void DeleteDrawing();

    // --- queries ---
    virtual TKopf* GetKopf() const { return FKopf.get(); }
    const TStreamFont* GetStandardFont() const { return &NormalFont; }
    // the legend's view of the project (SymbolUsed, HasSymbol, UsedStrataNames scan the boreholes)
    int32_t BoreholeCount() const override { return Count(); }
    TProfil* Borehole(int32_t Index) const override { return Profil(Index); }
    const TStreamFont* HeadingFont() const override { return &BigFont; }
    const TStreamFont* ElementFont() const override { return &NormalFont; }
    virtual void RefreshUsedStratList();
    int32_t SerialNumberOf(const void* Item) const;

    // --- commands of the document (project_commands.cpp) ---
    /// A new project whose borehole list frees its boreholes only when ADestroyObjects, with room for
    /// InitialCapacity of them.
    static std::unique_ptr<TProject> CreateWithOptions(bool ADestroyObjects, int32_t InitialCapacity);
    int32_t IndexOfActiv() const { return GetIndexOfActiv(); }
    bool CanRestoreProfil() const { return GetCanRestoreProfil(); }
    /// Pages of the current view: the legend's in the legend view, else the active borehole's (its log
    /// sheet's in the log-sheet view, 1 in the others); 1 without a borehole.
    virtual int32_t GetNumPages();
    /// The page shown: the log sheet's in its view, the legend's in its view, else 1.
    int32_t GetPageNo();
    /// One page on or back in the log-sheet and legend views (the documents keep it within their
    /// pages); nothing in the others.
    void NextPage();
    void PrevPage();
    /// In the well view the active borehole spreads the labels of its well sketch; false elsewhere.
    bool BestFit();
    /// The current section unmarks all its items.
    void SchnittUnMarkProfils();
    /// Drawing a line: in the section view the current section's, in the map view the map's (collecting
    /// a section by clicks); false or nothing in the other views.
    bool StartLine(TLineType AType);
    bool AddLinePoint(TCanvas& Canvas, TPoint& Pos);
    void StopLine();
    /// A special symbol of the kind Id (a TSpecialSymbolItems value) in the current section or drawing;
    /// null without one, for a kind the page does not take and for an Id outside the kinds.
    virtual TDrawItem* AddSliceSymbol(int32_t Id);
    virtual TDrawItem* AddDrawingSymbol(int32_t Id);
    /// Does nothing: 0.
    virtual int32_t AddDrawingItem();
    /// The current drawing edits its current free text or embedded object; 2 for anything else.
    virtual int32_t EditDrawing();
    /// Embedded objects go to the active borehole in the log and well views, to the current section or
    /// drawing in their views; the dialog's result (1 = accepted), 2 in the other views.
    /// A pasted draw item goes where the view shows: into the current section in vmSchnitt, onto the
    /// current drawing sheet in vmDrawing, into the active borehole in the other views. True when it
    /// was taken; a refused item is freed here after a message saying why, and nothing changed.
    bool PasteItem(std::unique_ptr<TDrawItem> Item);
    virtual int32_t PasteOLEItem(bool DoDialog);
    virtual int32_t AddOleItem();
    /// The embedded objects of the active borehole (log view), its well (well view), the current section
    /// or the current sheet take back changes made to their opened content (TOLEItem::RefreshItem).
    virtual void RefreshOLEItems();
    /// With a list: the boreholes of the current section checked, then every other borehole of the
    /// project unchecked.
    virtual void FillSchnittListe(TCheckListItems* AListe);
    /// Takes a group of the active borehole's settings over to every borehole or as the defaults of new
    /// boreholes (see the source).
    virtual void TransferSettings(TProfilActionPanel Action);
    /// The project-properties dialog: 1 after OK (the values taken back), 2 when cancelled or without a
    /// dialog (nothing changed).
    virtual int32_t Edit();
    /// Refreshes the legend, then its selection dialog; the dialog's result.
    virtual int32_t EditLegend();
    /// After an exception in the mouse handling: tells the user, then brings the active borehole (or
    /// the first one) back to a plain state.
    virtual void DoException();
    /// The title block's height (1/10 mm) and its vertical place (1 top, 2 bottom), for the legend.
    int32_t GetBoxHeight() const;
    int32_t GetBoxAlign() const;
    int32_t BoxHeight() const { return GetBoxHeight(); }
    int32_t BoxAlign() const { return GetBoxAlign(); }
    /// The current section's own restore state.
    TRestoreState SliceRestoreState() const;
    /// Boreholes the main window hands in (not owned); a deleted borehole leaves the list.
    const std::vector<TProfil*>& SelectedProfils() const { return FSelectedProfils; }
    void SetSelectedProfils(std::vector<TProfil*> Value) { FSelectedProfils = std::move(Value); }

    void DumpFields(TObjectDumper& D) const override;

private:
    QString printTitle() const;
    std::vector<TProfil*> FSelectedProfils;
    void bindBorehole(TProfil* P);
    void relinkAfterRead(uint16_t Major, uint16_t Minor, bool HadOldPage, const TPageSetup& OldPage);
    void readOldPageBlock(TStream& S, bool Small, TPageSetup& Page);
    void readMapBlock(TStream& S);
    void checkSections();
    void writeMapBlock(TStream& S);

    uint16_t fReadMajor = 0; ///< version of the file last read (also a refused one)
    uint16_t fReadMinor = 0;

    std::unique_ptr<TKopf> FKopf;
    QString FName;
    QString FAnlage;
    QString FBericht;
    QString FAz;
    QString FBearbeiter;
    QString FDatum;
    std::unique_ptr<TProfil> FOldProfil;
    int32_t FOldProfilIndex = -1;
    /// What UndoImport needs of the last import.
    std::unique_ptr<TImportUndo> FImportUndo;
    /// Takes AProfil out of the project and of every section, sheet and selection that shows it (the
    /// holders let go of it first); the caller owns it then. Its index, -1 when it was not in the list.
    int32_t takeOutBorehole(TProfil* AProfil);
    TRestoreState FRestoreState = rsNone;
    QString FEnclosureForm;
    int32_t FbcProjectID = -1;
    QString FbcDatabase;
    TNotifyEvent FOnUpdateUI;
    QString FAnlageAusbau;
    bool FUseBoreholeAppendix = false;
    int32_t FBezugsSystem = 0;
    TProfil* FProfil = nullptr;
    TViewMode FViewMode = vmProfil;
    std::unique_ptr<TObjectList> FSchnittColl;
    std::unique_ptr<TObjectList> FDrawingColl;
    TDrawing* fDrawing = nullptr;
    TSchnitt* FSchnitt = nullptr;
    TSchnitt* newSection(const QString& Name);

    // views (project_views.cpp)
    std::unique_ptr<TMiniMap> FMinimap = std::make_unique<TMiniMap>();
    /// The log sheet shows the active borehole under the title block.
    void prepareVerzeichnis() const;
    template <class C> void drawVerzeichnis(C& Canvas, int32_t Page);
    /// The object of the current view draws itself (paper or screen), then the title block; the
    /// layer log draws its own head.
    template <class C> void drawView(C& Canvas);
    /// Measure of the object the picture export records (borehole or well, section, map); 0 else.
    template <class F> int32_t metaOf(F Measure) const;
    /// The coordinates under a point of the section or the map; empty in the other views.
    template <class P> QString coordinatesAt(P APos) const;
    TDoublePoint minimapPoint(const TProfil* P) const;
};

} // namespace kv
