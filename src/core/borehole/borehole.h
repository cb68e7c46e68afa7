#pragma once
// One borehole: the log column with its layers and staff (the base), the items beside the column
// (special symbols, diagrams, embedded objects), the blow-count diagram, the well installation sketch,
// the column-size ruler, and the header data (date, enclosure label, technician, coordinates, type,
// stratigraphy column options).
//
// Record ("TProfil"), after the class name:
//   SignWidthLeft, SignWidthRight, GroupWidth     3 x int32
//   X, Y, Rechts, Hoch                            4 x float64
//   UseRechtsHoch                                 1 byte
//   IsDrilled                                     1 byte, only before 3.0
//   ShowAltitude, ShowScale                       2 x 1 byte
//   DateText, Anlage, Bearbeiter                  3 x string
//   Nr                                            int32
//   column                                        the column record (name, position, ... layers, staff)
//   special items                                 the sorted list's data with one object record each
//   well sketch                                   the sketch's own record (no class name)
//   ShowSchlagzahl, PenetrationDiagramType        2 x 1 byte
//   PenetrationDistance                           int32
//   blow-count diagram                            the diagram's own record (no class name)
//   ShowPileOnly                                  1 byte
//   BoreholeType, ClassWidth, BaselineWidth,      byte, 2 x int32,              } from 3.0
//   EnclosureForm, WLWithPD, FreeTextWithPD,      string, 3 x 1 byte            }
//   OLEItemWithPD
//   ShowStratigraphie, StratWidth, StratPos,      byte, 2 x int32, 3 bytes,     } from 6.0
//   StratZusammenfassen, StratFullname,           11 bytes                      }
//   StratShortname, DescOpt
//   Neigung, Verfahren, Durchmesser               3 x string                    from 6.4
//   StratigraphieDatei                            string                        from 6.5
//   WellDistance                                  int32 (100 before 6.8)
//   StratDepthWidth                               int32 (0 before 7.0)
// A version-1 record holds the three widths as int16, X, Y, IsDrilled, (minor 1 and 5) ShowAltitude,
// ShowScale and a short-string date, the column, items, sketch, the diagram switch, side and int16
// distance, the diagram, an old title-sheet list (skipped) and (minor 5) ShowPileOnly.

#include "core/borehole/borehole_parts.h"
#include "core/column/abstract_column.h"
#include "core/column/layer.h"
#include "core/column/layer_column.h"
#include "core/column/sort_list.h"
#include "core/foundation/kvd_types.h"
#include "platform/rtl/arith.h"

#include <QDate>
#include <functional>
#include <QString>
#include <limits>
#include <utility>
#include <memory>
#include <optional>
#include <vector>

#include <QStringList>

namespace kv {

class TSpecialSymbol;
class TLayer;
class TStrata;
class TKopf;
class TSymbolList;
class IFieldBookReader;
class TFieldBookConnection;

/// Registers the borehole's stored class.
void RegisterBoreholeClass();

/// The title block supplier the project hands to its boreholes.
using TNotifyKopf = std::function<TKopf*()>;

/// "TDrawItem"-like items beside the log, told apart by their class names (the classes live with the
/// log symbols; a borehole needs only to know which side they stand on).
bool LeftSign(const TObject* Item);
bool RightSign(const TObject* Item);
bool LeftText(const TObject* Item);
bool RightText(const TObject* Item);

/// A date text as the program writes it (day.month.year); an invalid date for anything else.
QDate ParseDateText(const QString& Text);
/// The program's date format: "dd.MM.yyyy".
QString FormatDateText(const QDate& Date);

class TProfil : public TAbstractProfil {
    KV_CLASS(TProfil)
public:
    /// A new borehole with the settings of new boreholes (see the constructor steps in the source).
    TProfil(TStreamFont* AMainFont, TStreamFont* AProfilFont, const QString& AAnlage = QString(),
            const QString& ABearbeiter = QString(), const QString& EncForm = QString(),
            const QString& WellAppendix = QString(), bool UseBoreholeAppendix = true);
    /// A blank instance for loading.
    explicit TProfil(TBlank);
    ~TProfil() override;

    // --- owned parts ---
    TMySortList* SpSymbols() const { return FSpSymbols.get(); }
    /// The well installation sketch (a TAusbau).
    TAbstractProfil* Ausbau() const { return FAusbau.get(); }
    /// The blow-count diagram (a TSchlagzahldiagramm).
    TSpecialSymbol* Schlagzahldiagramm() const { return FSchlagzahldiagramm.get(); }
    /// The column-size ruler (a TSizeItem); may be absent.
    TDrawItem* SizeItem() const { return FSizeItem.get(); }

    // --- callbacks set by the project ---
    TNotifyKopf OnGetKopf;
    TGetIndexNo OnGetSerialNumber;
    /// A layer of the borehole is about to be freed (the project's sections release its points).
    std::function<void(TDrawItem*)> OnDeletingLayer;

    // --- fields ---
    TBoreholeType BoreholeType() const { return FBoreholeType; }
    void SetBoreholeType(TBoreholeType Value) { FBoreholeType = Value; }
    bool IsDrilled() const { return FBoreholeType != btTrailPit; }
    /// The stored enclosure template with "<NAME>" and "<NR>" filled in.
    QString EnclosureForm() const;
    const QString& EnclosureFormTemplate() const { return FEnclosureForm; }
    void SetEnclosureForm(const QString& Value) { FEnclosureForm = Value; }
    /// The enclosure label of the drawing ("<NAME>", "<NR>" filled in); in the well view, unless the
    /// sketch uses the borehole's label, the sketch's own appendix with "<NR>" filled in.
    QString Anlage() const;
    const QString& AnlageTemplate() const { return FAnlage; }
    void SetAnlage(const QString& Value) { FAnlage = Value; }
    const QString& Bearbeiter() const { return FBearbeiter; }
    void SetBearbeiter(const QString& Value) { FBearbeiter = Value; }
    int32_t Nr() const { return FNr; }
    const QString& DateText() const { return FDateText; }
    void SetDateText(const QString& Value) { FDateText = Value; }
    /// DateText as a date; invalid (no date) when the text is none.
    QDate Date() const;
    void SetDate(const QDate& Value);
    double X() const { return FX; }
    void SetX(double Value) { FX = Value; }
    double Y() const { return FY; }
    void SetY(double Value) { FY = Value; }
    double Rechts() const { return FRechts; }
    void SetRechts(double Value) { FRechts = Value; }
    double Hoch() const { return FHoch; }
    void SetHoch(double Value) { FHoch = Value; }
    bool UseRechtsHoch() const { return FUseRechtsHoch; }
    void SetUseRechtsHoch(bool Value) { FUseRechtsHoch = Value; }
    bool WLWithPD() const { return FWLWithPD; }
    void SetWLWithPD(bool Value) { FWLWithPD = Value; }
    bool FreeTextWithPD() const { return FFreeTextWithPD; }
    void SetFreeTextWithPD(bool Value) { FFreeTextWithPD = Value; }
    bool OLEItemWithPD() const { return FOLEItemWithPD; }
    void SetOLEItemWithPD(bool Value) { FOLEItemWithPD = Value; }
    int32_t SignWidthLeft() const { return FSignWidthLeft; }
    void SetSignWidthLeft(int32_t Value) { FSignWidthLeft = Value; }
    int32_t SignWidthRight() const { return FSignWidthRight; }
    /// The room of the signs right of the column as the last drawing laid it out: SignWidthRight, and where
    /// an SPT's counts need more, up to a third of the descriptions' column besides (1/10 mm).
    int32_t RightSignRoom() const { return Clamp32(int64_t{FSignWidthRight} + FSignRoomGrowth); }
    void SetSignWidthRight(int32_t Value) { FSignWidthRight = Value; }
    int32_t GroupWidth() const { return FGroupWidth; }
    void SetGroupWidth(int32_t Value) { FGroupWidth = Value; }
    int32_t ClassWidth() const { return FClassWidth; }
    void SetClassWidth(int32_t Value) { FClassWidth = Value; }
    int32_t BaselineWidth() const { return FBaselineWidth; }
    void SetBaselineWidth(int32_t Value) { FBaselineWidth = Value; }
    void SetProfilWidth(int32_t Value) { FProfilWidth = Value; }
    bool ShowPileOnly() const { return FShowPileOnly; }
    void SetShowPileOnly(bool Value) { FShowPileOnly = Value; }
    bool ShowSchlagzahl() const { return FShowSchlagzahl; }
    void SetShowSchlagzahl(bool Value) { FShowSchlagzahl = Value; }
    bool ShowAltitude() const { return FShowAltitude; }
    void SetShowAltitude(bool Value) { FShowAltitude = Value; }
    bool ShowScale() const { return FShowScale; }
    void SetShowScale(bool Value) { FShowScale = Value; }
    TSchlagzahlPos PenetrationDiagramType() const { return FPenetrationDiagramType; }
    /// Also the diagram's own side.
    void SetPenetrationDiagramType(TSchlagzahlPos Value);
    int32_t PenetrationDistance() const { return FPenetrationDistance; }
    void SetPenetrationDistance(int32_t Value) { FPenetrationDistance = Value; }
    const TDescOpt& DescOpt() const { return FDescOpt; }
    void SetDescOpt(const TDescOpt& Value) { FDescOpt = Value; }
    /// Bound as every layer's description options.
    TDescOpt GetDescOpt() const { return FDescOpt; }
    bool StratZusammenfassen() const { return FStratZusammenfassen; }
    void SetStratZusammenfassen(bool Value) { FStratZusammenfassen = Value; }
    bool ShowStratigraphie() const { return FShowStratigraphie; }
    /// The right edge of the stratigraphy column with its depth labels from Position.X when it is drawn,
    /// else 0.
    int64_t StratColumnRight() const;
    /// The right edge of the log's columns from Position.X: its width, or the stratigraphy column where
    /// that is set further right. What stands beside the log (the diagrams, the well sketch) stands right
    /// of it.
    int64_t ColumnsRight() const;
    void SetShowStratigraphie(bool Value) { FShowStratigraphie = Value; }
    int32_t StratPos() const { return FStratPos; }
    void SetStratPos(int32_t Value) { FStratPos = Value; }
    int32_t StratWidth() const { return FStratWidth; }
    void SetStratWidth(int32_t Value) { FStratWidth = Value; }
    bool StratFullname() const { return FStratFullname; }
    void SetStratFullname(bool Value) { FStratFullname = Value; }
    bool StratShortname() const { return FStratShortname; }
    void SetStratShortname(bool Value) { FStratShortname = Value; }
    bool StratMarked() const { return FStratMarked; }
    void SetStratMarked(bool Value) { FStratMarked = Value; }
    const QString& Neigung() const { return FNeigung; }
    void SetNeigung(const QString& Value) { FNeigung = Value; }
    const QString& Durchmesser() const { return FDurchmesser; }
    void SetDurchmesser(const QString& Value) { FDurchmesser = Value; }
    const QString& Verfahren() const { return FVerfahren; }
    void SetVerfahren(const QString& Value) { FVerfahren = Value; }
    const QString& StratigraphieDatei() const { return FStratigraphieDatei; }
    void SetStratigraphieDatei(const QString& Value) { FStratigraphieDatei = Value; }
    int32_t StratDepthWidth() const { return FStratDepthWidth; }
    void SetStratDepthWidth(int32_t Value) { FStratDepthWidth = Value; }
    int32_t WellDistance() const { return FWellDistance; }
    void SetWellDistance(int32_t Value) { FWellDistance = Value; }
    TViewMode ViewMode() const { return FViewMode; }
    /// Whether the last drawing of the log on its sheet left texts cut or out: at the sheet's foot, or the
    /// texts of signs that found no room beside the log above its foot.
    bool TextsCut() const { return FTextsCut || FSignTextsCut; }
    /// The page y of the foot of the frame the log is placed in on another sheet (a drawing sheet, a
    /// section), which its texts keep above as on its own sheet; infinite (no bound) when it is not
    /// placed. The sheet that places the log sets it for its drawing and puts it back.
    double PlacedFoot() const { return FPlacedFoot; }
    void SetPlacedFoot(double Value) { FPlacedFoot = Value; }
    /// The page x of the left and right sides the log's signs' labels and its diagrams keep within when
    /// it is placed in a section: the frame's left edge, the room of the altitude scale and the texts of
    /// the column on its left (no right side); on a drawing sheet the sides of the sheet's frame;
    /// INT64_MIN and INT64_MAX (no bound) elsewhere. The sheet that places the log sets them for its
    /// drawing and puts them back.
    std::pair<int64_t, int64_t> PlacedSides() const { return FPlacedSides; }
    void SetPlacedSides(std::pair<int64_t, int64_t> Value) { FPlacedSides = Value; }
    /// The message that says so: which borehole did not fit, and what would hold it.
    QString TextsCutMessage() const;
    /// Whether the last drawing of the log cut a sample's name with "…" in the room its sides leave it,
    /// or left out a name that found no room there (narrower than a letter: the mark "…" stands in the
    /// sample's texts' place).
    bool LabelsCut() const { return FLabelsCut; }
    /// The texts of the log's signs (samples' names, water levels' dates, free texts) the last drawing
    /// showed cut with "…" or left out, each once and as the model holds it: what the sheet's notes name.
    const QStringList& CutTexts() const { return FCutTexts; }
    /// Sets the view the log draws itself for without the change of marking SetViewMode makes: a sheet
    /// that places the log draws it as its own view shows it, whichever view the project shows, and puts
    /// the view back after.
    void SetDrawnViewMode(TViewMode Value) { FViewMode = Value; }
    int32_t NumLayers() const { return FLayers ? FLayers->Count() : 0; }
    int32_t SymbolCount() const { return FSpSymbols ? FSpSymbols->Count() : 0; }
    int32_t TopTextHeight() const { return Clamp32(int64_t{FNameHeight} + FAltitudeHeight); }
    /// True when a diagram in the item list replaces the log.
    bool DiagramOnly() const;

    // --- overridden operations of the column ---
    void SetOnApplySettings(const TNotifyEvent& Value) override;
    int32_t GetWidth() const override;
    int32_t GetHeight() const override;
    double GetMaxDepth() const override;
    /// The stored name with "<TYPE>" replaced by the type's abbreviation.
    QString GetName() const override;
    /// The new name; the well sketch follows when its name is still the borehole's or a new column's.
    void SetName(const QString& Value) override;
    int32_t GetMiddle() const override;
    void SetMarked(bool Value) override;
    int32_t GetMaxPages() const override;
    void UpdateItems() override;
    void SetMainFont(TStreamFont* Value) override;
    void SetProfilFont(TStreamFont* Value) override;
    int32_t GetPictWidth() const override;
    int32_t GetMetaHeight() const override;
    int32_t GetMetaWidth() const override;
    void Store(TStream& S) override;
    void Load(TStream& S) override;
    /// The borehole is edited in the inspector, not in a dialog: 2, nothing changed.
    int32_t Edit() override { return 2; }
    void Draw(TCanvas& Canvas) override;
    void Draw(TDirect2DCanvas& Canvas) override;
    /// The picture of the view: in the log view everything the log draws on paper, its top-left
    /// corner at the picture's (PictureBounds), or the blow-count diagram alone when it is marked;
    /// in the well view the sketch's picture.
    void DrawToMeta(TCanvas& Canvas) override;
    /// The page rectangle of everything the log view's picture shows: the log with its texts
    /// wherever they run, the items beside it (diagrams, pictures, signs), the staff, the well sketch
    /// and the blow-count diagram beside it. The picture's size and origin; measured by drawing.
    TRect PictureBounds();
    /// The page rectangle of the well sketch drawn beside the log, measured by drawing it; none when
    /// the log shows no sketch beside it. CaptionsCut (when given) tells whether that drawing cut a
    /// caption of the sketch with "…".
    std::optional<TRect> WellBesideBounds(bool* CaptionsCut = nullptr);
    /// What the print says about the blow-count diagram beside the log in the log view: that it did
    /// not fit the sheet there, or that it is drawn narrower than its own horizontal scale so that it
    /// does; empty when it stands on the sheet as it is (or is not shown beside the log).
    QString BlowCountSheetNote();
    /// The log into the active document of the CAD application (borehole_cad.cpp); only in the log,
    /// section and drawing views.
    void DrawToDWG(TCanvas* Canvas, IAcadApplication& ACADapp) override;
    /// The scale text under the column into the CAD drawing, when it is shown.
    virtual void DrawScaleDWG(IAcadApplication& ACADapp);
    /// The visible well sketch re-sorts its items, then the column's picture export.
    void SaveGraphic(const QString& AFilename, int32_t PixelPerCm) override;
    void DoException() override;
    /// What lies under a screen point (Coordinates; Transform maps the sheet to the screen): in the
    /// well view the sketch's answer; otherwise the first of the staff, the size ruler, the stratigraphy
    /// column (cpInStrat, StratMarked set), the blow-count diagram, the special items and the layers
    /// (each as drawn), and last the column itself (see the source for the order with a diagram alone).
    TCursorPos D2IsHit(TD2DPoint2F Coordinates, const TD2DMatrix3x2F& Transform, TObject*& HitItem) override;

    // --- new virtual operations ---
    virtual void DrawDepthTexts(TCanvas& Canvas);
    virtual QString GetEndDepthText() const;
    /// The depth of the log's end line (m): the base of the last layer; without layers the deepest the log
    /// shows (a probing's end). Paper, screen, CAD and the end-depth text take it from here.
    double EndDepth() const;
    virtual QString GetTopAltitudeText() const;
    /// The scale caption centred under the soil column: at the foot of the log, or lower, under the
    /// lowest of the layer texts when they run on below it (as DrawDepthTexts last left them).
    virtual void DrawScaleText(TCanvas& Canvas);
    /// The stratigraphy column in its own frame (DIP), see the source.
    virtual TD2DRectF GetStratDIP_Rect() const;
    virtual void UpdateSizeItem();
    virtual void SetScale(int32_t Value);
    virtual bool GetMarked() const;
    /// In the log and table views the active item, in the well view the sketch's; else none.
    virtual TDrawItem* MarkedItem() const;
    virtual TSaveArray Measure() const;
    virtual void SetMeasure(const TSaveArray& Value);
    virtual void SetViewMode(TViewMode Value);
    virtual void ConnectLayer(TLayer* Layer);
    virtual void ConnectSchlagzahldiagramm();
    virtual TRect GetStratRect() const;
    virtual void ConnectMessLatte();
    /// DepthMask with "<DEPTH>", "<MSL>" and "<BENCHMARK>" filled in for the depth, each formatted by the
    /// number picture Format (an empty one: two decimals). The depth labels of every diagram's depth axis.
    virtual QString GetDepthString(const QString& Format, double Depth) const;
    /// The stratigraphic unit of a layer in the borehole's stratigraphy: by the layer's unit name, else by
    /// its abbreviation; none when neither names one. Only looks: the layer keeps what the user entered.
    virtual TStrata* GetStrata(const TLayer* Layer) const;
    /// The name of a layer's unit as the log and the legend show it: the unit's full name when the layer
    /// names one (also by abbreviation), else the layer's own text.
    QString StratName(const TLayer* Layer) const;
    virtual void DrawAusbau(TCanvas& Canvas);
    /// Each sample with Top < Depth <= Base writes its log-sheet line at Y; Y moves down.
    virtual void WriteSamples(TCanvas& Canvas, int32_t X, double Base, double Top, int32_t& Y, int32_t XKind,
                              int32_t XNr, int32_t XDepth, int32_t XRight);
    virtual void WriteSamples(TDirect2DCanvas& Canvas, double Base, double Top, float& Y, float XKind,
                              float XNr, float XDepth, float XRight);
    virtual double GetTopAltitude(TAltSystem AltSys) const;
    virtual TPoint GetSizePosition() const;
    virtual void SetcolWidth(int32_t X);
    virtual int32_t GetLogFormMaxPages() const;
    /// The smallest depth of a water level; NaN without one.
    virtual double GetTopWaterlevel() const;
    /// A soil symbol dropped on the current layer (the layer's SetBA); R := the layer's rectangle on the
    /// page. Nothing (R unchanged) when the current item is no layer.
    virtual void SetBA(int32_t AnID, TShiftState Shift, TRect& R);
    /// A well symbol dropped at the page point: the well element of that symbol at the depth of the point;
    /// R := the well sketch's rectangle. The result is the sketch's (1 when an element was filed).
    virtual int32_t DropAusbauSymbol(int32_t AnID, TPoint Pos, TRect& R);

    // --- layout helpers ---
    void ReSetSymbolColWidth();
    /// The next item of the side (1 left, 0 right) from Index on; Index moves past it. Null at the end.
    TSpecialSymbol* GetNextLRSpSymbol(int32_t Side, int32_t& Index) const;
    void SetSymbolPositions(int32_t Side);
    void SetSymbolPositionsByLayer();
    /// The scale text under the column: "Höhenmaßstab 1:" and the scale.
    QString ScaleText() const;

    /// Nothing: descriptions are made by the layers themselves.
    virtual void CreateDescription(bool FromGraph, bool SwitchToFree);
    /// Puts the blow counts in front of Text, one line a row (the diagram's InsertNumbers).
    virtual void Schlagzahlen(QString& Text);
    /// The blow-count entry; its result (2 without an editor).
    virtual int32_t EditSchlagzahl();
    /// Every layer's name in the library's short / long form.
    virtual void MakeShortDesc();
    virtual void MakeLongDesc();

    /// Adds the stratigraphy names of every layer that has one.
    void RefreshUsedStratList(QStringList* List) const;

    // --- editing (borehole_editing.cpp) ---
    /// A new layer from TopDepth to Depth with the borehole's scale and widths, connected, marked,
    /// appended to the layers and made the active and current item; its index.
    virtual int32_t InsertLayer(const QString& AName, double ADepth, double ATopDepth);
    /// Clears every mark and appends a layer named "Schicht " and the number of layers before it: from
    /// 0 to 1 m on an empty borehole, otherwise 1 m below the last layer's bottom. Then OnUpdateUI.
    virtual void AddLayer();
    /// Appends rows of a layer table, one layer each, as AddLayer would one after the other, but in time
    /// linear in the layers: every mark is cleared once, each new layer is made as AddLayer makes it and
    /// reads its row (Fill), and the last one stays marked, active and current; OnUpdateUI once at the
    /// end. Fill returns false to stop after its row; the layers appended so far stay.
    void AppendLayers(int32_t Count, const std::function<bool(int32_t Row, TLayer& Layer)>& Fill);
    /// The layer table: Grid gets layers + 1 rows, row i + 1 is layer i's ToStrings (row 0, the
    /// headings, stays empty). Nothing without a grid.
    virtual void ToGrid(QList<QStringList>* Grid) const;
    /// True when a layer has the pattern ID as one of its four patterns.
    bool SymbolUsed(int32_t ID) override;
    /// "TSchlagzahldiagramm": the blow-count diagram is shown; "TSoilClassTable": a soil-class column
    /// (ClassWidth > 0) and a layer with a soil class; "TSoilGroupTable": a soil-group column
    /// (GroupWidth >= 1) and a layer with a soil group; any other name: a special item of exactly
    /// that class.
    virtual bool HasSymbol(const QString& SymbolName) const;
    /// A new embedded object through its insert dialog: in the log view it joins the special items and
    /// becomes the active and current item, in the well view it joins the sketch; both are opened.
    /// Another result of the dialog than 1 is returned and nothing is kept; in the other views 2.
    virtual int32_t AddOleItem();
    /// The same with an object from the clipboard (with the paste-special dialog when DoDialog); the
    /// object is not opened.
    virtual int32_t PasteOleItem(bool DoDialog);
    /// Every embedded object among the special items refreshes its picture.
    void RefreshOLEItems() override;
    /// In the well view the sketch spreads its labels; false in the other views.
    bool BestFit() override;

    // --- exchange (borehole_xml.cpp, borehole_kml.cpp) ---
    /// Appends the borehole's element of the XML exchange document.
    void WriteXML(QStringList& szList) override;
    /// Fills the borehole from a Borehole element of the XML exchange document.
    void ImportXML(QXmlStreamReader& Node) override;
    /// Appends the borehole's KML placemark; raises EConvertError naming the borehole when the chosen
    /// coordinate pair cannot be converted (nothing is appended then).
    void WriteKML(QStringList& szList, int32_t Feld, int32_t KoordSystem, int32_t Bezugssystem,
                  int32_t AStyle, bool ExportAlt) override;

    // --- items beside the log, paste, delete and undo (borehole_editing.cpp) ---
    /// A new item of the kind (a TSpecialSymbolItems value) at the marked layer's depths (1 and 2 m
    /// without one): in the log view appended to the items, laid out, current and marked; in the well
    /// view handed to the sketch; in the other views, and for an unknown kind, none (nothing kept).
    TDrawItem* AddSymbol(int32_t AType) override;
    /// Clears the active and current item and frees the item at Index (nothing for a bad index).
    virtual void DeleteSymbol(int32_t Index);
    /// A layer first lets its hooks go (OnDeletingLayer), then as every item of a column.
    void LetGoOf(TDrawItem* Item) override;
    /// LetGoOf for an item known to be one of the layers (without looking it up among them).
    void LetGoOfLayer(TDrawItem* Layer);
    /// Takes a layer (anything else is freed and ignored): the borehole's scale and widths, marked,
    /// active, appended, connected and sorted in.
    virtual void AddDrawItem(TDrawItem* Item);
    /// Takes a pasted item (true; owned from here on): a layer joins the layers, a well element the
    /// sketch, in the well view a water level or free text the sketch too; anything else but a line
    /// joins the items beside the log. Every mark is cleared and a pasted layer or item becomes the
    /// active item, marked. A line, or a well element without a sketch, is refused (false): it stays
    /// with the caller, who frees it.
    virtual bool PasteItem(TDrawItem* Item);
    /// The layer at Index becomes current and marked (nothing for a bad index).
    virtual void SelectLayer(int32_t Index);
    /// Shows the blow-count diagram and makes it current and marked.
    virtual void SelectSchlagzahldiagramm();
    /// The heat-extraction diagram of the layers (and, with the setting, a free text with the total),
    /// replacing an old one when the user agrees. Only in the log view; none without layers.
    virtual TDrawItem* AddHeatDiagram();
    // --- field-book exchange (borehole_field_book.cpp) ---
    /// Appends this borehole, its layers and its items beside the log to the field book under the
    /// project key, all in one transaction: on an error nothing is kept and EFieldBookError is raised.
    virtual void WriteToBriefcase(const QString& Databasename, int32_t ProjectID);
    /// Appends the borehole's rows through Conn, inside the caller's transaction.
    void WriteToBriefcase(TFieldBookConnection& Conn, int32_t ProjectID);
    /// Fills this new, empty borehole from the field-book rows of BoreholeID; false when there is no
    /// such row, or its borehole type is unknown (then nothing is read). Symbol rows of an unknown class
    /// are skipped. Every skipped row adds a line to Messages. Raises EFieldBookError.
    virtual bool ReadFromBriefcase(const QString& Databasename, int32_t BoreholeID,
                                   QStringList* Messages = nullptr);
    /// The same from a field book already open, so that a take-over of many boreholes reads the file once.
    bool ReadFromBriefcase(IFieldBookReader& Book, int32_t BoreholeID, QStringList* Messages = nullptr);
    /// The pattern ids of a description: its first line before the first ";", split at "," and "-",
    /// each piece without strength marks looked up by its short form; two main and two secondary ones.
    static void ParseStrToGraphSymbol(const QString& Source, int32_t& df1, int32_t& df2, int32_t& mf1,
                                      int32_t& mf2, const TSymbolList* SymbolLibary);

    /// A well element of the kind at the depth, through the sketch (its result; 0 without a sketch).
    virtual int32_t AddAusbauItem(TAusbauSymbol Kind, double Depth);
    /// Log and table views: the active layer or item is taken out and kept for RestoreItem (an item
    /// kept before is freed): rsLayer (the next layer becomes active) or rsSymbol; an embedded object
    /// is freed at once and cannot be restored (rsNone, the earlier kept item stays). Nothing active or
    /// not a layer or item of this borehole: rsNone and nothing changes. Well view: the sketch's.
    TRestoreState DeleteMarkedItem() override;
    /// Puts the kept item back (log view) and makes it active; the sketch's in the well view.
    void RestoreItem() override;
    /// The layers at Indexes are taken out and kept together for RestoreItem, which brings them all
    /// back in one step (an item kept before is freed); rsLayer, or rsNone when no index names a layer.
    TRestoreState DeleteLayers(QList<int32_t> Indexes);
    /// An import that replaces the layers: every layer is taken out and kept (layers kept before are
    /// freed), so that RestoreSetAsideLayers can bring them back in one step; no layer stays active.
    void SetAsideLayers();
    /// Puts the layers kept by SetAsideLayers back in place of the present ones, which are freed (a
    /// borehole that had none has none again); false, changing nothing, when nothing was set aside.
    bool RestoreSetAsideLayers();
    /// Frees the layers kept by SetAsideLayers.
    void ForgetSetAsideLayers() {
        FSetAsideLayers.clear();
        FLayersSetAside = false;
    }
    bool HasSetAsideLayers() const { return FLayersSetAside; }
    /// The column's layers, every item, the blow-count diagram, the staff and the stratigraphy mark.
    void MarkAll(bool NewState) override;
    void MarkCurrentItem() override;
    /// Log view: the active item's editor; a changed item other than a layer re-sorts the items, and
    /// a hooked staff takes the borehole's altitude system. Well view: the sketch's. Else 2.
    int32_t EditItem() override;
    /// Well view: the sketch's. Otherwise the blow-count diagram, the column, its staff or layers, or
    /// an item beside the log becomes current and marked; false when it already was or is not ours.
    bool ActivateObject(TObject* AObject) override;
    QString GetCurClassName() const override;
    void SetCurItemPos(const TRect& R) override;
    TRect GetCurItemPos() const override;
    TDrawItem* GetCurrent() const override;
    void SetCurrent(TDrawItem* Value) override;
    double GetDepthFromPoint(TPoint Pos) const override;
    bool MoveCaption(TDirection Direction) override;
    /// The overview list of the layers or of the items beside the log (the sketch's for its kinds).
    int32_t ExecuteOverview(TOverviewType Kind) override;

    // --- hit tests on paper and item rectangles (borehole_hit_test.cpp) ---
    /// What lies under a page point (in the log and section views; the sketch's in the well view; else
    /// cpNone): the size ruler, the stratigraphy column, the staff, the items beside the log, the
    /// blow-count diagram and the layers, in that order; the item found becomes current. R receives
    /// the rectangle of the item current before the test (the ruler's grip for the ruler).
    TCursorPos IsHit(TCanvas* Canvas, TPoint Pos, TRect& R) override;
    /// Only the blow-count diagram and the layers: also the index of the hit layer (-1 for none).
    TCursorPos IsHitLayer(TCanvas* Canvas, TPoint Pos, int32_t& Index, TRect& R);
    /// The size ruler's answer at the page point, or the active layer's when the active item is a layer.
    virtual TCursorPos MarkedIsHit(TPoint Pos);
    /// The page rectangle of the current item (of the stratigraphy column or the borehole when they are
    /// marked); an empty rectangle without one. The sketch's in the well view.
    void GetRectCurItem(TRect& R) override;
    /// The page rectangle of the active item as a layer; empty without an active item.
    virtual TRect GetLayerRect() const;
    TRect LayerRect() const { return GetLayerRect(); }
    /// The active item's depth := the depth of the page point (snapped to the raster); false without one.
    virtual bool SetLayerDepth(TPoint Pos);

    // --- inspector (borehole_panel.cpp) ---
    /// Fills panels 0-3 ("Bohrprofil", "Darstellung", "Anzeigeoptionen", "Säulenbeschriftung") of a
    /// bar that holds at least four; the help context in any case. Lengths show in whole mm; the
    /// buttons carry their TProfilActionPanel as Tag.
    void SetupPanel(TInspectorBar* IB, bool CreatePanels) override;
    /// Reads the four panels back (a bar of more than three panels). Numbers that do not parse, a scale
    /// below 1 and a choice that is not in its list keep the old value. Then the well sketch takes the
    /// scale and the heights, the items are laid out and OnApplySettings runs.
    void ReadPanel(TInspectorBar* IB) override;

    void DumpFields(TObjectDumper& D) const override;

private:
    /// The layers an import replaced, kept for RestoreSetAsideLayers.
    std::vector<std::unique_ptr<TLayer>> FSetAsideLayers;
    /// SetAsideLayers ran (also for a borehole without layers) and nothing has taken it back since.
    bool FLayersSetAside = false;
    /// The layers DeleteLayers took out, kept for RestoreItem.
    std::vector<std::unique_ptr<TLayer>> FDeletedLayers;
    /// The log as its picture shows it: unmarked, without the size ruler, in page coordinates.
    void drawPicture(TCanvas& Canvas);
    /// The log on paper; a Picture leaves out the borehole's marking and its width ruler.
    void drawLog(TCanvas& Canvas, bool Picture);
    /// The borehole's own marking (not the sketch's): marking clears every item's mark.
    void markOwn(bool Value);
    QString fillLabel(const QString& Template, bool WithName) const;
    void readRecordV1(TStream& S);
    /// The record of a file of version 2 and later.
    void readRecord(TStream& S);
    void loadParts(TStream& S);
    void drawAltitudeTexts(TCanvas& Canvas, int32_t Lift, bool Alone);
    /// How far the altitude caption rises over the top line with the blow-count diagram shown alone:
    /// above the diagram's labels there (1/10 mm).
    int32_t aloneAltitudeLift() const;
    void drawSpecialItems(TCanvas& Canvas, bool Alone);
    void drawBlowCountBeside(TCanvas& Canvas);
    void drawWellBeside(TCanvas& Canvas, bool* CaptionsCut = nullptr);
    void drawStratigraphy(TCanvas& Canvas);
    /// Before the special items draw: the diagrams get scale, depth range and x offset; the samples
    /// the room for their labels left of them, short of the staff; the signs on the left whose texts
    /// would overlap the texts of a sign above them a shift that moves their texts down below those
    /// (texts LineHeight high; widths measured by TextWidth, drawing units).
    /// The staff's depth and the sheet's edge its labels may reach, before it is drawn.
    void prepareStaff();
    /// The sheet's printable left edge from the log's left in the log view; elsewhere the left edge of
    /// the sides it is placed within (PlacedSides), INT64_MIN without one.
    int64_t sheetLeft() const;
    void prepareDiagrams(const std::function<double(const QString&)>& TextWidth, double LineHeight);
    /// prepareDiagrams with the texts measured as the text boxes set them in the log's font: the same
    /// places on paper, on screen and in CAD.
    void prepareDiagrams();
    /// The shifts of prepareDiagrams for the texts of the signs on the left.
    void spreadSignTexts(const std::function<double(const QString&)>& TextWidth, double LineHeight);
    /// The leads of prepareDiagrams for the glyphs of signs right of the column that would overprint.
    void spreadSignGlyphs();
    bool drawnByAlone(const TObject* Item) const;
    /// The name at the top; with Scale also the scale caption, its top at CaptionTop (DIP, the
    /// column's own frame).
    void drawTitleD2D(TDirect2DCanvas& Canvas, bool Scale, float CaptionTop);
    /// The scale caption, its top at Top (DIP, the column's own frame) or higher at the sheet's foot.
    void drawScaleTextD2D(TDirect2DCanvas& Canvas, float Top);
    void drawAltitudeTextsD2D(TDirect2DCanvas& Canvas, bool Alone, int32_t Lift = 0);
    /// The layers, their texts, the end line and the end-depth text; returns the bottom of the lowest
    /// of these texts below the zero line (DIP).
    float drawLayersD2D(TDirect2DCanvas& Canvas, const TD2DMatrix3x2F& T0);
    void drawBlowCountD2D(TDirect2DCanvas& Canvas, const TD2DMatrix3x2F& T0);
    void drawStratigraphyD2D(TDirect2DCanvas& Canvas, const TD2DMatrix3x2F& T0);
    TBlowCountBinding blowCountBinding();
    /// The blow-count diagram's place for the drawing that follows (paper, screen, CAD, hit tests,
    /// picture sizes all take it from here): its frame's x from Position.X, the horizontal scale it is
    /// drawn at (0: its own) and whether it stands on the sheet. Right of the log it keeps its distance
    /// from the log's right edge, left of the log from the leftmost thing drawn there (the staff and its
    /// labels, sample labels), so that it covers none of them; with the diagram alone it stands right of
    /// the water levels. In the log view a diagram that would pass the sheet's edge is drawn narrower
    /// (more blows per cm) down to a least width; one that does not fit so on its side stands on the
    /// other side of the log where it fits there; one that fits on neither keeps its side and its own
    /// scale. The print says each (BlowCountSheetNote).
    struct TBlowCountPlace {
        int64_t Origin = 0;
        int32_t PerCM = 0;
        bool Fits = true;
        /// The side it is drawn on (the diagram's side is set to it).
        TSchlagzahlPos Side = spRight;
    };
    TBlowCountPlace blowCountPlace();
    /// Its place on Side.
    TBlowCountPlace blowCountPlaceOn(TSchlagzahlPos Side);
    /// Sets the diagram's side and drawn scale from blowCountPlace and returns its frame's x from
    /// Position.X: every drawing and hit test of the diagram beside the log goes through here.
    int64_t placeBlowCount();
    /// The diagram's rectangle relative to (Position.X, zero line) as placed by placeBlowCount.
    TRect blowCountRect();
    /// The left edge of what the log draws left of its column (the staff with its labels, the signs'
    /// texts), relative to Position.X, at most 0.
    int64_t leftOfLogInk();
    /// The sheet's printable right edge from the log's left in the log view; elsewhere the right edge
    /// of the sides it is placed within (PlacedSides), INT64_MAX without one.
    int64_t sheetRight() const;
    /// The paper tests of the blow-count diagram, the layers and the items drawn with the diagram
    /// alone, at a point relative to (Position.X, zero line); the hit becomes current.
    TCursorPos hitBlowCount(TPoint Local, TRect& R);
    TCursorPos hitLayers(TPoint Pos, TPoint Local, int32_t& Index, TRect& R);
    TCursorPos hitItemsAlone(TPoint Local);
    bool diagramMarked() const;
    /// The column widths, scale and readers the borehole hands to its layers.
    TLayerColumnSetup layerColumnSetup();
    /// The well sketch beside the log: Gap right of the log, or of a right-hand blow-count diagram.
    int32_t wellSketchOffset(int32_t Gap) const;
    /// The well sketch as the log draws it beside itself: a copy (WellSketchCopy) at At under a name
    /// band NameHeight high, with the borehole's fonts.
    std::unique_ptr<TAbstractProfil> wellBeside(TPoint At, int32_t NameHeight);

    TBoreholeType FBoreholeType = btBorehole;
    QString FEnclosureForm;
    bool FWLWithPD = false;
    bool FFreeTextWithPD = false;
    bool FOLEItemWithPD = false;
    int32_t FSignWidthLeft = 0;
    int32_t FSignWidthRight = 0;
    int32_t FGroupWidth = 0;
    int32_t FClassWidth = 0;
    bool FShowPileOnly = false;
    bool FShowSchlagzahl = false;
    bool FShowAltitude = false;
    bool FShowScale = false;
    /// Page y of the bottom of the lowest layer text the paper or CAD drawing drew last (the end-depth
    /// text or a description running on), or INT32_MIN when it drew none; where the scale caption goes.
    int32_t FLowestText = INT32_MIN;
    /// The last drawing of the log on its sheet cut or left out texts at the sheet's foot.
    bool FTextsCut = false;
    /// The texts of signs beside the log left out where they found no room (spreadSignTexts).
    bool FSignTextsCut = false;
    /// Samples' names cut or left out in the room beside the log (spreadSignTexts).
    bool FLabelsCut = false;
    /// The signs' texts cut or left out (spreadSignTexts).
    QStringList FCutTexts;
    double FPlacedFoot = std::numeric_limits<double>::infinity();
    std::pair<int64_t, int64_t> FPlacedSides{INT64_MIN, INT64_MAX};
    /// How far the altitude caption rises above the log's top line over the signs that reach up there
    /// (1/10 mm), set with the signs' texts (spreadSignTexts); not stored.
    int32_t FAltitudeLift = 0;
    /// How much of the descriptions' column the signs right of the column take where their own room is
    /// too narrow for an SPT's counts (1/10 mm), set with their glyphs (spreadSignGlyphs); not stored.
    int32_t FSignRoomGrowth = 0;
    /// The page y of the foot of the log's sheet's printable area in the log view; elsewhere the foot of
    /// the frame it is placed in (PlacedFoot), no bound in a picture.
    double sheetFoot() const;
    /// The page y the descriptions beside the log may reach: the sheet's foot less the room the end depth
    /// and the scale caption take below them.
    double textFoot() const;
    /// The room the scale caption takes at the sheet's foot (its gap and its line), 1/10 mm; 0 when not
    /// shown.
    double captionRoom() const;
    /// Whether the end depth is shown below the end line.
    bool endDepthShown() const;
    /// The page y where the log is cut when it runs past the foot its texts may reach (textFoot): every
    /// line it draws stops there and the end line closes it, the end depth and the scale caption below;
    /// nullopt when the log ends above that foot.
    std::optional<int64_t> cutFoot() const;
    TSchlagzahlPos FPenetrationDiagramType = spLeft;
    int32_t FPenetrationDistance = 0;
    TDescOpt FDescOpt{};
    int32_t FBaselineWidth = 0;
    bool FStratZusammenfassen = false;
    bool FShowStratigraphie = false;
    int32_t FStratPos = 0;
    int32_t FStratWidth = 0;
    bool FStratFullname = false;
    bool FStratShortname = false;
    bool FStratMarked = false;
    QString FNeigung;
    QString FDurchmesser;
    QString FVerfahren;
    QString FStratigraphieDatei;
    int32_t FStratDepthWidth = 0;
    int32_t FWellDistance = 0;
    double FX = 0;
    double FY = 0;
    double FRechts = 0;
    double FHoch = 0;
    bool FUseRechtsHoch = false;
    QString FDateText;
    QString FAnlage;
    QString FBearbeiter;
    int32_t FNr = 0;
    TViewMode FViewMode = vmProfil;
    // destroyed in reverse order: the items, the sketch, the diagram, the ruler
    std::unique_ptr<TDrawItem> FSizeItem;
    std::unique_ptr<TSpecialSymbol> FSchlagzahldiagramm;
    std::unique_ptr<TAbstractProfil> FAusbau;
    std::unique_ptr<TMySortList> FSpSymbols;
};

} // namespace kv
