#pragma once
// The common base of the two column-shaped documents of a borehole (the log and the well sketch): the
// name, the column's place on the page, the altitude of its top in three systems, the horizontal
// division (left texts, gap, log column, gap, right texts), the heights of the name, altitude and foot
// areas, the scale and the depth snap raster, the depth-sorted layers, the levelling staff, a page
// setup, and the selection (the column marked, the current item of the last hit test, the active item).
//
// Page coordinates are drawing units (1/10 mm), y down. Column coordinates (those of the layers and
// the staff) have their origin at (Position.X, DepthOrigin), where depth 0 lies.
//
// Record ("TAbstractProfil", inside the derived class's record):
//   Name                    string (a short string in version 1)
//   Position                2 x int32 (2 x int16 in version 1)
//   NNAltitude, FPAltitude  2 x float64
//   SiteAltitude            float64  } from 3.0; before: a sea-level flag byte (1 = sea level, else
//   AltSystem               int32    } the benchmark), the site altitude 0
//   Scale                   int32
//   TextWidthLeft, TextDistLeft, ProfilWidth, TextWidthRight, TextDistRight, NameHeight,
//   AltitudeHeight, BaseHeight          8 x int32 (int16 in version 1)
//   RasterWidth             float64
//   Layers                  the sorted list's data with one "TLayer" record per layer
//   staff                   the levelling staff's record, without a class name
//   page setup              its record (from 3.0)

#include "core/column/draw_item.h"
#include "core/column/levelling_staff.h"
#include "core/column/sort_list.h"
#include "core/foundation/leaving.h"
#include "core/foundation/page_setup.h"
#include "core/foundation/stream_font.h"

#include <QImage>
#include <memory>

namespace kv {

class TLayer;

/// Registers the column's stored class.
void RegisterAbstractColumnClass();

class TAbstractProfil : public TObject {
    KV_CLASS(TAbstractProfil)
public:
    /// A new column with the layout settings of new boreholes, "Neue Bohrung", sea level, a staff 10 mm
    /// left of the column and the page setup of the log view. The fonts stay the owner's.
    TAbstractProfil(TStreamFont* AMainFont, TStreamFont* AProfilFont);
    /// A blank instance for loading.
    explicit TAbstractProfil(TBlank);
    ~TAbstractProfil() override;

    // --- owned parts ---
    TStadiaRod* MessLatte() const { return FMessLatte.get(); }
    TMySortList* Layers() const { return FLayers.get(); }
    TLayer* Layer(int32_t Index) const;
    TPageSetup* PageSetup() const { return FPageSetup.get(); }
    /// Copies Value into the owned page setup (nothing when none is owned).
    void SetPageSetup(const TPageSetup& Value);

    // --- fields ---
    TAltSystem AltSystem() const { return FAltSystem; }
    void SetAltSystem(TAltSystem Value) { FAltSystem = Value; }
    double SiteAltitude() const { return FSiteAltitude; }
    void SetSiteAltitude(double Value) { FSiteAltitude = Value; }
    double NNAltitude() const { return FNNAltitude; }
    void SetNNAltitude(double Value) { FNNAltitude = Value; }
    double FPAltitude() const { return FUserAltitude; }
    void SetFPAltitude(double Value) { FUserAltitude = Value; }
    int32_t HelpID() const { return FHelpID; }
    void SetHelpID(int32_t Value) { FHelpID = Value; }
    bool Hovered() const { return FHovered; }
    void SetHovered(bool Value) { FHovered = Value; }
    QString Name() const { return GetName(); }
    /// A borehole takes its well sketch's name along (see TProfil).
    virtual void SetName(const QString& Value) { FName = Value; }
    /// The stored name is still the one a new column gets.
    bool HasNewColumnName() const { return FName == NewColumnName(); }
    /// The name as stored (GetName may fill placeholders into it).
    const QString& StoredName() const { return FName; }
    /// "Neue Bohrung".
    static QString NewColumnName();
    int32_t Scale() const { return FScale; }
    void SetScale(int32_t Value) { FScale = Value; }
    int32_t TextWidthLeft() const { return FTextWidthLeft; }
    void SetTextWidthLeft(int32_t Value) { FTextWidthLeft = Value; }
    int32_t TextDistLeft() const { return FTextDistLeft; }
    void SetTextDistLeft(int32_t Value) { FTextDistLeft = Value; }
    int32_t TextWidthRight() const { return FTextWidthRight; }
    void SetTextWidthRight(int32_t Value) { FTextWidthRight = Value; }
    int32_t TextDistRight() const { return FTextDistRight; }
    void SetTextDistRight(int32_t Value) { FTextDistRight = Value; }
    int32_t ProfilWidth() const { return FProfilWidth; }
    int32_t NameHeight() const { return FNameHeight; }
    void SetNameHeight(int32_t Value) { FNameHeight = Value; }
    int32_t AltitudeHeight() const { return FAltitudeHeight; }
    int32_t BaseHeight() const { return FBaseHeight; }
    void SetBaseHeight(int32_t Value) { FBaseHeight = Value; }
    TPoint Position() const { return FPosition; }
    void SetPosition(TPoint Value) { FPosition = Value; }
    bool Marked() const { return FMarked; }
    double RasterWidth() const { return FRasterWidth; }
    TDrawItem* ActivItem() const { return FActivItem; }
    void SetActivItem(TDrawItem* Value) { FActivItem = Value; }
    TDrawItem* Current() const { return GetCurrent(); }
    /// The column's own current item (Current may answer with another column's, the borehole's with
    /// its well sketch's).
    TDrawItem* OwnCurrent() const { return CurrentItem; }
    /// The item deleted last, kept for undo; null when none.
    TDrawItem* KeptItem() const { return OldItem.get(); }
    TStreamFont* MainFont() const { return fMainFont; }
    TStreamFont* ProfilFont() const { return fProfilFont; }
    TNotifyEvent OnApplySettings() const { return FOnApplySettings; }

    /// Fired (with no sender) whenever the marking changes.
    TNotifyEvent OnUpdateUI;
    /// For the derived classes' hit geometry; the base does not use it.
    TD2DGeometryPtr ShapeGeometry;

    // --- properties read through virtual readers ---
    int32_t Width() const { return GetWidth(); }
    int32_t Height() const { return GetHeight(); }
    TRect DrawRect() const { return GetDrawRect(); }
    double MaxDepth() const { return GetMaxDepth(); }
    double Altitude() const { return GetAltitude(); }
    int32_t Middle() const { return GetMiddle(); }
    int32_t MaxPages() const { return GetMaxPages(); }
    bool ShowRod() const { return GetShowRod(); }
    QString CurClassName() const { return GetCurClassName(); }
    TRect CurItemPos() const { return GetCurItemPos(); }
    int32_t PictWidth() const { return GetPictWidth(); }
    int32_t MetaHeight() const { return GetMetaHeight(); }
    int32_t MetaWidth() const { return GetMetaWidth(); }
    TD2DMatrix3x2F Transformation() const { return GetTransformation(); }
    TD2DMatrix3x2F ZerolineTransformation() const { return GetZerolineTransformation(); }
    TD2DRectF DIP_Rect() const { return GetDIP_Rect(); }
    int32_t DepthOrigin() const { return GetDepthOrigin(); }

    // --- virtual operations ---
    virtual void SetOnApplySettings(const TNotifyEvent& Value) { FOnApplySettings = Value; }
    /// TextWidthLeft + TextDistLeft + TextWidthRight + TextDistRight + ProfilWidth.
    virtual int32_t GetWidth() const;
    /// The depth of the last layer on the page + NameHeight + AltitudeHeight + BaseHeight.
    virtual int32_t GetHeight() const;
    /// Position, Width and Height.
    virtual TRect GetDrawRect() const;
    /// The bottom of the last layer in list order; 0 without layers.
    virtual double GetMaxDepth() const;
    virtual double GetAltitude() const { return GetAltitudeOf(FAltSystem); }
    /// Benchmark: FPAltitude; sea level: NNAltitude; site: SiteAltitude; surface: 0.
    virtual double GetAltitudeOf(TAltSystem AAltSystem) const;
    /// Writes the altitude of the shown system (sea level also moves the staff's second depth);
    /// nothing on the surface system.
    virtual void SetAltitude(double Value);
    virtual QString GetName() const { return FName; }
    /// The x of the log column's middle relative to Position.X.
    virtual int32_t GetMiddle() const;
    /// Marking the column clears the item selection; OnUpdateUI fires either way.
    virtual void SetMarked(bool Value);
    virtual int32_t GetMaxPages() const { return 1; }
    virtual bool GetShowRod() const;
    virtual void SetShowRod(bool Value);
    virtual void UpdateItems();
    virtual void SetMainFont(TStreamFont* Value) { fMainFont = Value; }
    virtual void SetProfilFont(TStreamFont* Value) { fProfilFont = Value; }
    virtual QString GetCurClassName() const;
    /// The marked column moves to R's top-left; else the current item gets R in column coordinates.
    virtual void SetCurItemPos(const TRect& R);
    /// The current item's rectangle on the page; an empty rectangle without one.
    virtual TRect GetCurItemPos() const;
    virtual int32_t GetPictWidth() const { return GetWidth(); }
    virtual int32_t GetMetaHeight() const { return GetHeight(); }
    /// Width, plus the staff's share left of the column when it is shown.
    virtual int32_t GetMetaWidth() const;
    virtual bool BestFit();
    virtual double GetNNAltitude() const { return FNNAltitude; }
    virtual double GetSiteAltitude() const { return FSiteAltitude; }
    virtual TDrawItem* GetCurrent() const { return CurrentItem; }
    virtual void SetCurrent(TDrawItem* Value) { CurrentItem = Value; }
    /// The staff asks this column for its altitude system, depth, altitude of the top and scale.
    virtual void HookRodEvents();
    /// The first layer starts at 0, every further one at the bottom of the one before.
    virtual void ChainLayerDepths();
    virtual TD2DMatrix3x2F GetTransformation() const;
    virtual TD2DMatrix3x2F GetZerolineTransformation() const;
    virtual TD2DRectF GetDIP_Rect() const;
    virtual void Store(TStream& S);
    virtual void Load(TStream& S);
    virtual int32_t Edit();
    /// A page point: cpNone outside the column; the layer hit (last first), made current; else
    /// cpInProfil with no current item. R receives the rectangle found on the page.
    virtual TCursorPos IsHit(TCanvas* Canvas, TPoint Pos, TRect& R);
    /// cpInProfil (HitItem the column) when the column's rectangle contains the point.
    virtual TCursorPos D2IsHit(TD2DPoint2F Coordinates, const TD2DMatrix3x2F& Transform, TObject*& HitItem);
    /// Unmarks everything, then marks the current item and makes it active.
    virtual void MarkCurrentItem();
    virtual void MarkAll(bool NewState);
    /// Deletes the active item when it is a layer.
    virtual TRestoreState DeleteMarkedItem();
    virtual void RestoreItem();
    /// Edits the active item; 2 without one. A layer edited with OK resorts the layers.
    virtual int32_t EditItem();
    /// The depth of a page point, snapped to RasterWidth (no snapping with a raster of 0).
    virtual double GetDepthFromPoint(TPoint Pos) const;
    /// Sorts the layers by depth, then chains them.
    virtual void ResortLayers();
    /// Paper: selection handles around DrawRect when marked.
    virtual void Draw(TCanvas& Canvas);
    /// Screen: the selection frame of DIP_Rect when marked.
    virtual void Draw(TDirect2DCanvas& Canvas);
    virtual void DrawHoverRect(TDirect2DCanvas& Canvas);
    virtual void DrawToMeta(TCanvas& Canvas);
    /// A new empty picture.
    virtual QImage CreateBMP();
    virtual void DrawToDWG(TCanvas* Canvas, IAcadApplication& ACADapp);
    /// The name centred over the log column at the top, into a CAD drawing.
    virtual void DrawNameDWG(IAcadApplication& ACADapp);
    virtual int32_t GetDepthOrigin() const;
    /// Writes the whole column to a picture file chosen by the extension (column_picture_export.cpp):
    /// BMP, JPG or PNG at PixelPerCm (below 1: 100), WMF, EMF, or DXF/DWG through the CAD export. Any
    /// other extension does nothing. The file is replaced only by a complete picture.
    virtual void SaveGraphic(const QString& AFilename, int32_t PixelPerCm);
    virtual bool SymbolUsed(int32_t ID);
    virtual void GetRectCurItem(TRect& R) { R = GetDrawRect(); }
    virtual int32_t ExecuteOverview(TOverviewType Kind);
    virtual void DoException();
    virtual void ReadSepFile(const std::vector<int32_t>&) {}
    virtual TDrawItem* AddSymbol(int32_t AType);
    virtual bool MoveCaption(TDirection) { return false; }
    virtual void RefreshOLEItems();
    virtual void WriteXML(QStringList& szList);
    virtual void ImportXML(QXmlStreamReader& Node);
    virtual void WriteKML(QStringList& szList, int32_t Feld, int32_t KoordSystem, int32_t Bezugssystem,
                          int32_t AStyle, bool ExportAlt);
    /// Help context := HelpID.
    virtual void SetupPanel(TInspectorBar* IB, bool CreatePanels);
    virtual void ReadPanel(TInspectorBar* IB);
    /// The column itself, its staff or one of its layers becomes current (and marked); true when the
    /// selection changed.
    virtual bool ActivateObject(TObject* AObject);

    /// Lets go of the layer at Index (LetGoOf), frees it and resorts.
    void DeleteLayer(int32_t Index);
    /// The one way out of an item of the column (a layer, a symbol, a well element), taken before it
    /// is freed or kept aside for undo: the owners' hooks let go of it (the project's sections release
    /// the points hooked to a layer), the active and current item no longer point to it, and the
    /// program-wide notice (core/foundation/leaving.h) tells the window and the automation.
    virtual void LetGoOf(TDrawItem* Item);
    /// The name centred over the log column at the top of the name area, in the main font, fitted into
    /// the column's width (NameBox).
    void DrawName(TCanvas& Canvas);
    /// The box the name is fitted into, from the column's top-left: the column's width, one line of the
    /// main font high (1/10 mm).
    TRect NameBox() const;

    void DumpFields(TObjectDumper& D) const override;

protected:
    [[noreturn]] void AbstractError(const char* Operation) const;
    bool isLayer(const TObject* Item) const;
    /// LetGoOf with the kind the notice names.
    void letGoOf(TDrawItem* Item, TLeaveKind Kind);
    /// Whether an item read into the layer list belongs there: a layer (the well sketch keeps its hole
    /// sections there).
    virtual bool acceptsLayer(const TObject* Item) const;
    void rebuildRectGeometry();
    void fireUpdateUI();

    std::unique_ptr<TStadiaRod> FMessLatte;
    std::unique_ptr<TPageSetup> FPageSetup;
    TAltSystem FAltSystem = taBenchmark;
    double FSiteAltitude = 0;
    TNotifyEvent FOnApplySettings;
    int32_t FHelpID = 0;
    bool FHovered = false;
    QString FName;
    double FNNAltitude = 0;
    double FUserAltitude = 0;
    int32_t FScale = 0;
    int32_t FTextWidthLeft = 0;
    int32_t FTextDistLeft = 0;
    int32_t FTextWidthRight = 0;
    int32_t FTextDistRight = 0;
    int32_t FProfilWidth = 0;
    int32_t FNameHeight = 0;
    int32_t FAltitudeHeight = 0;
    int32_t FBaseHeight = 0;
    TPoint FPosition{};
    bool FMarked = false;
    /// An item the derived classes keep for RestoreItem; owned.
    std::unique_ptr<TDrawItem> OldItem;
    TDrawItem* FActivItem = nullptr;
    TDrawItem* CurrentItem = nullptr;
    double FRasterWidth = 0;
    TStreamFont* fMainFont = nullptr;
    TStreamFont* fProfilFont = nullptr;
    TD2DGeometryPtr rectgeo;
    std::unique_ptr<TMySortList> FLayers;
};

} // namespace kv
