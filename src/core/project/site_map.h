#pragma once
// The site map of a project: a rectangular box on the map sheet in which the boreholes appear at their
// coordinates at a chosen scale, over an optional georeferenced background picture. Paper lengths are
// 1/10 mm, world coordinates metres; at scale 1:n one metre of paper (UnitsPerMeter units) shows n
// metres of the world. The box's lower-left corner shows the world point (OriginX, OriginY).
//
// The project owns exactly one map and stores it inside the project body (not as an object record).
// The map reads the project's borehole and section lists, which the project hands to the constructor
// (not owned; either may be null).
//
// Map block (Store/Load):
//   scale                                         int32
//   autoscale, auto-origin                        2 x byte
//   top, left, width, height, point radius        5 x int32
//   origin X, origin Y                            2 x f64
//   show background, boreholes, sections, scale   4 x byte
//   name, enclosure                               2 x string
//   background picture                            its block
//   map font                                      its record
//   section-line pen                              its block
//   from 3.0: erase flag, XY flag (bytes), page setup
//
// Defaults of a new map come from the settings section "Map" (WriteSettings / ReadSettings).

#include "core/foundation/kvd_types.h"
#include "core/foundation/object.h"
#include "core/foundation/page_setup.h"
#include "core/foundation/stream_font.h"
#include "core/project/background_picture.h"
#include "core/project/section_line_pen.h"
#include "platform/d2d/d2d_types.h"
#include "platform/d2d/geometry.h"
#include "platform/rtl/arith.h"
#include "platform/rtl/stream.h"
#include "platform/rtl/types.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace kv {

class TObjectList;
class TProfil;
class TCustomIniFile;
class TCanvas;
class TDirect2DCanvas;
class TInspectorBar;
class TInspectorItem;
class TSchnitt;
class TProjectedCrossSection;

/// The settings section of the map's defaults.
inline constexpr const char* MapSectionName = "Map";

class TMap : public TObject {
    KV_CLASS(TMap)
public:
    /// Zoom 0.5, auto-origin on, origin (0, 0), the two project lists (not owned), an empty background
    /// picture, the map font of the font entry "MapFont", the section-line pen (width 3, black, solid,
    /// then "Map"/"Sliceline"), the defaults of section "Map" and the print settings of the map view.
    TMap(TObjectList* TheProfils, TObjectList* TheSlices);
    ~TMap() override;

    /// The scale and origin the map is drawn, hit and measured with.
    struct TFrame {
        int32_t Scale = 0;
        double OriginX = 0;
        double OriginY = 0;
    };
    /// While Autoscale is on: the scale and origin that show every placed borehole with a 1 cm margin,
    /// computed from the boreholes each time and not stored; otherwise (or without boreholes) the stored
    /// scale and origin.
    TFrame Frame() const;

    // --- fields ---
    int32_t Scale() const { return fScale; }
    void SetScale(int32_t Value) { fScale = Value; }
    bool Autoscale() const { return fAutoscale; }
    void SetAutoscale(bool Value) { fAutoscale = Value; }
    bool AutoOrigin() const { return fAutoOrigin; }
    void SetAutoOrigin(bool Value) { fAutoOrigin = Value; }
    int32_t Top() const { return fTop; }
    void SetTop(int32_t Value) { fTop = Value; }
    int32_t Left() const { return fLeft; }
    void SetLeft(int32_t Value) { fLeft = Value; }
    int32_t Width() const { return fWidth; }
    void SetWidth(int32_t Value) { fWidth = Value; }
    int32_t Height() const { return fHeight; }
    void SetHeight(int32_t Value) { fHeight = Value; }
    /// Left + width; setting it changes the width.
    int32_t Right() const { return Clamp32(int64_t{fLeft} + fWidth); }
    void SetRight(int32_t Value) { fWidth = Clamp32(int64_t{Value} - fLeft); }
    /// Top + height; setting it changes the height.
    int32_t Bottom() const { return Clamp32(int64_t{fTop} + fHeight); }
    void SetBottom(int32_t Value) { fHeight = Clamp32(int64_t{Value} - fTop); }
    /// The box on the sheet.
    TRect BoxRect() const { return TRect{fLeft, fTop, Right(), Bottom()}; }
    int32_t MetaWidth() const { return fWidth; }
    int32_t MetaHeight() const { return fHeight; }
    /// The box's width and height at the display zoom.
    int32_t DisplayWidth() const;
    int32_t DisplayHeight() const;
    int32_t KvRadius() const { return fKvRadius; }
    void SetKvRadius(int32_t Value) { fKvRadius = Value; }
    double OriginX() const { return fOriginX; }
    void SetOriginX(double Value) { fOriginX = Value; }
    double OriginY() const { return fOriginY; }
    void SetOriginY(double Value) { fOriginY = Value; }
    bool ShowBackground() const { return fShowBackground; }
    void SetShowBackground(bool Value) { fShowBackground = Value; }
    bool ShowProfils() const { return fShowProfils; }
    void SetShowProfils(bool Value) { fShowProfils = Value; }
    bool ShowSlice() const { return fShowSlice; }
    void SetShowSlice(bool Value) { fShowSlice = Value; }
    bool ShowScale() const { return fShowScale; }
    void SetShowScale(bool Value) { fShowScale = Value; }
    const QString& Name() const { return fName; }
    void SetName(const QString& Value) { fName = Value; }
    const QString& Anlage() const { return fAnlage; }
    void SetAnlage(const QString& Value) { fAnlage = Value; }
    TBackgroundPict& Background() const { return *FBackground; }
    TMyPen& SliceLine() const { return *obj_SliceLine; }
    bool bErase() const { return FbErase; }
    void SetbErase(bool Value) { FbErase = Value; }
    bool IsPictureLoaded = false;
    TPageSetup& PageSetup() const { return *FPageSetup; }
    /// Copies the given page setup.
    void SetPageSetup(const TPageSetup& Value) { *FPageSetup = Value; }
    double ZoomRatio() const { return fZoomratio; }
    void SetZoomRatio(double Value) { fZoomratio = Value; }
    /// Raised by the main window after the inspector settings were applied.
    std::function<void(TObject* Sender)> OnApplySettings;
    /// True: boreholes are placed by X/Y; false: by Rechts/Hoch.
    bool XYValues() const { return FXYValues; }
    void SetXYValues(bool Value) { FXYValues = Value; }
    /// What the map says when it shows no borehole because none has coordinates in its coordinate
    /// system (naming that system); empty when one has, or when the map has no borehole.
    QString CoordinateHint() const;
    TStreamFont& MapFont() const { return *FMapFont; }
    TObjectList* Profils() const { return FProfils; }
    TObjectList* Slices() const { return FSlices; }
    TProfil* SelectedProfil = nullptr;
    bool HasCSFirstPoint = false;
    TD2DPoint2F CrossSectionStart;
    TD2DPoint2F CrossSectionEnd;

    // --- settings ---
    /// The defaults into section "Map" of the program key (values of the table in the header).
    virtual void WriteSettings();
    /// Reads them, defaults 10000, autoscale, box (400, 800) 1400 x 1400, radius 10, boreholes,
    /// sections and scale shown, no background, no erase box, X/Y coordinates.
    virtual void ReadSettings();
    /// The section-line pen, the settings and the map font as the new defaults.
    virtual void SaveToReg();
    void WriteSettings(TCustomIniFile& Ini) const;
    void ReadSettings(TCustomIniFile& Ini);

    // --- coordinates ---
    /// X of the borehole when XYValues, else its Rechts.
    virtual double GetCoordX(const TProfil* Profil) const;
    /// Y of the borehole when XYValues, else its Hoch.
    virtual double GetCoordY(const TProfil* Profil) const;
    /// left + round((x - origin X) / scale x U) (halves to even).
    int32_t WorldToPaperX(double x) const;
    /// bottom - round((y - origin Y) / scale x U).
    int32_t WorldToPaperY(double y) const;
    /// The map point of a borehole (its coordinates by the XY flag).
    TPoint ProfilPoint(const TProfil* Profil) const;
    /// The world point of a paper point. World coordinates are kept in double precision: in a
    /// national grid they run into the millions, where a float keeps only about half a metre.
    virtual TDoublePoint PaperToWorld(TPoint P) const;
    virtual TDoublePoint PaperToWorld(TD2DPoint2F P) const;
    /// A world point in device-independent pixels relative to the box's top-left corner.
    virtual TD2DPoint2F WorldToDIP(TDoublePoint W) const;
    virtual TD2DPoint2F WorldToDIP(double X, double Y) const;
    /// The world window of the box: origin to origin + size / U x scale.
    TWorldRect WorldWindow() const;

    /// Dragging the map by Delta (1/10 mm of paper): autoscale off, the origin moves against it.
    virtual void ShiftOrigin(TPoint Delta);
    /// A borehole moves in the world by the paper delta (X/Y or Rechts/Hoch by the XY flag); any other
    /// item (or none) shifts the origin instead.
    virtual void ShiftItem(TObject* Item, TPoint Delta);
    /// Puts the borehole at the box centre.
    virtual void CenterProfil(TProfil* Profil);

    // --- fitting ---
    /// The scale that fits a world extent into a picture extent (both in metres): the larger ratio,
    /// at least 10; with MakeNiceNumber raised to the next value of 1, 2, 2.5, 5, 7.5, 10 x 10^k.
    /// 10 when a picture dimension is not positive.
    static double GetFittedScale(TDoublePoint PictDimensions, TDoublePoint WorldDimensions,
                                 bool MakeNiceNumber);
    /// Scale and origin that show every placed borehole with a 1 cm margin; nothing without boreholes.
    virtual void AutoScaleToProfils();
    /// Scale and origin that show the whole background picture, centred; false without a picture.
    virtual bool AutoScaleToImage();
    /// The smallest scale that shows the boreholes right of and above the origin; 100 without a
    /// borehole list or when it cannot be computed.
    virtual int32_t GetNeededScale() const;
    /// Origin := the smallest x and y over the placed boreholes; false without a borehole list.
    virtual bool SetOriginToMinimum();

    // --- background picture ---
    /// Sets the picture to the file, shows the background and georeferences it: from its world file
    /// or GeoTIFF tags (then AutoScaleToImage), else in the georeference dialog. False when the file
    /// does not exist or anything fails.
    virtual bool OpenMapImage(const QString& AFilename);
    /// Drops the picture (its file name becomes empty).
    void DeleteImage();
    /// The georeference dialog ("TGeoRefDlg") on the picture; true after OK. False without a picture
    /// or without the dialog (headless).
    bool EditGeoreference();

    // --- drawing ---
    /// Paper, metafile and printer: scale text, picture, frame, boreholes with labels, section lines.
    virtual void Draw(TCanvas& Canvas);
    /// Screen: the same, building the hit geometries and showing selection and sections being built.
    /// While a projected section is being drawn its line follows CrossSectionStart/CrossSectionEnd
    /// (ApplyCrossSectionLine) and the boreholes' projections onto it are shown.
    virtual void Draw(TDirect2DCanvas& Canvas);
    /// The window origin becomes the box corner, then Draw.
    virtual void DrawToMeta(TCanvas& Canvas);
    /// What the sheet the map is drawn on draws around and over it (1/10 mm): its frame (the sheet
    /// less its margins) and its title block (empty when it has none).
    struct TSheetAround {
        TRect Frame;
        TRect TitleBlock;
    };
    /// Given by the project that draws the map on its sheet; without it the map stands alone.
    std::function<TSheetAround()> OnGetSheetAround;
    /// Where the names of the boreholes and the note in the corner go (1/10 mm): the box, within the
    /// sheet's frame and clear of its title block (the largest part of the box beside the block), so
    /// that no line the sheet draws around and over the map runs through a name; empty when nothing
    /// of the box is left.
    TRect NameRoom() const;
    /// "Maßstab 1:" and the scale.
    QString ScaleText() const;

    // --- hit tests and selection ---
    /// Makes a borehole the project's active borehole when the map selects it.
    std::function<void(TProfil* Profil)> OnActivateProfil;
    /// The hit rectangle of a borehole (also its label area): its map point grown by the point radius
    /// plus 10 sideways and 15 up and down, and to the right and down by its name in the canvas font.
    TRect GetProfilRect(TCanvas& Canvas, const TProfil* Profil) const;
    /// cpNone when boreholes are hidden. A selected borehole is unmarked and R becomes its hit
    /// rectangle grown to three times its size to the right and down (the area to repaint); then the
    /// first borehole whose hit rectangle contains Pos is selected, marked and made active
    /// (cpMapInProfil).
    TCursorPos IsHit(TCanvas& Canvas, TPoint Pos, TRect& R);
    /// Screen hit test on the geometries of the last screen drawing, at a point inside the box: with
    /// boreholes shown the first borehole whose symbol square holds the point, else with section lines
    /// shown the first section whose line passes within the pen width + 3; cpMapInProfil with HitItem
    /// the borehole or section, else cpNone (HitItem unchanged). Transform is the view transform; the
    /// translation to the box corner is added here.
    virtual TCursorPos D2IsHit(TD2DPoint2F Coordinates, const TD2DMatrix3x2F& Transform, TObject*& HitItem);
    /// The selected borehole's hit rectangle; all zero without selection.
    TRect GetRectCurProfil(TCanvas& Canvas) const;
    /// The selected borehole's map point; (0, 0) without selection.
    TPoint GetPointCurProfil() const;
    /// The selected borehole's properties (its Edit: 1 changed, 2 nothing done); without a selected
    /// borehole of the project the message "Kein Profil ausgewählt!" and 2.
    int32_t EditProfil();

    // --- building sections on the map ---
    /// Only the map line is accepted: collecting a section by clicks starts (AddSlices on).
    virtual bool StartLine(TLineType AType);
    /// A section is being collected by clicks.
    bool AddSlices() const { return fAddSlices; }
    /// On: a new section at the map's scale collects the clicked boreholes (a projected section being
    /// drawn is dropped). Off: the section joins the project's sections when it holds a borehole, else
    /// it is dropped.
    virtual void SetAddSlices(bool Value);
    /// While collecting: the first borehole whose hit rectangle contains Pos joins the section unless
    /// it is already in it; Pos becomes its map point. False when boreholes are hidden or nothing joined.
    bool AddLinePoint(TCanvas& Canvas, TPoint& Pos);
    /// The borehole joins the section being collected; false for none, when not collecting or when it
    /// is already in the section.
    virtual bool AddProfilToCrossSection(TProfil* Profil);
    /// A projected section is being drawn.
    bool DrawCrossSection() const { return FDrawCrossSection; }
    /// On: a new projected section at the map's scale and coordinate system (a section being collected
    /// by clicks is dropped). Off: the section takes the boreholes whose projection falls on its line;
    /// with none it is dropped, else it is named by its direction and joins the project's sections.
    void SetDrawCrossSection(bool Value);
    /// The drawn line (CrossSectionStart to CrossSectionEnd, sheet points) becomes the world line of
    /// the projected section being drawn; nothing when none is drawn or the two points are equal.
    void ApplyCrossSectionLine();
    /// The section being collected or drawn; null when neither.
    TSchnitt* NewSlice() const { return FNewSlice.get(); }

    // --- inspector panel ---
    /// Tags of the panel's buttons: the main window runs EditGeoreference (2) or SaveToReg (3).
    static constexpr int32_t ButtonGeoreference = 2;
    static constexpr int32_t ButtonSaveDefaults = 3;
    /// Fills the panels "Bohrpunktkarte", "Darstellung" and "Hintergrundbild" and hides the others;
    /// with CreatePanels missing panels and items are added first.
    virtual void SetupPanel(TInspectorBar& IB, bool CreatePanels);
    /// Reads the panels back; a scale below 1 and origins that are no numbers keep the stored values.
    virtual void ReadPanel(const TInspectorBar& IB);
    /// The tag of a button item of the map's panels (ButtonGeoreference, ButtonSaveDefaults), else 0.
    static int32_t PanelButtonTag(const TInspectorBar& IB, const TInspectorItem* Item);

    // --- status text ---
    /// Inside the box's world window "X: ... Y: ..." (or "R: ... H: ..." by the XY flag), else empty.
    virtual QString GetCoordinates(TD2DPoint2F APos) const;
    /// Always "X: ... Y: ..." of the world point.
    virtual QString GetCoordinates(TPoint APos) const;

    // --- record ---
    virtual void Store(TStream& S) const;
    /// Reads the map block, then decodes the picture without georeference; a picture that cannot be
    /// found or read is reported once, after the block has been read.
    virtual void Load(TStream& S);

    void DumpFields(TObjectDumper& D) const override;

private:
    /// Autoscale off, the scale and origin held where the map is drawn.
    void holdFrame();
    /// The project's boreholes (entries of other classes are skipped).
    std::vector<TProfil*> profils() const;
    /// The boreholes the map places: those with coordinates in the map's coordinate system, or all of
    /// them when none has any (they all stand at the origin, and CoordinateHint says why). A borehole
    /// at 0/0 beside boreholes with coordinates has none and is left off the map (counted in its
    /// corner), so that it neither drags the scale nor hides the others.
    std::vector<TProfil*> placedProfils() const;
    /// The scale and origin that show every placed borehole with a 1 cm margin; false without one.
    bool fittedToProfils(TFrame& Frame) const;
    /// Whether the borehole has coordinates in the map's coordinate system (not both 0).
    bool hasCoordinates(const TProfil* Profil) const;
    TDoublePoint paperToWorld(double X, double Y) const;
    void setProfilWorld(TProfil* Profil, double X, double Y) const;
    void drawSections(TCanvas& Canvas);
    void drawSections(TDirect2DCanvas& Canvas);
    void drawRubberBand(TDirect2DCanvas& Canvas);

    /// A hit geometry of the last screen drawing (box coordinates, DIP) and the item it belongs to.
    struct TMapHitShape {
        const TObject* Item = nullptr;
        TD2DGeometryPtr Geometry;
    };
    /// The geometry kept for Item; null when there is none.
    static const TD2DGeometry* hitShapeOf(const std::vector<TMapHitShape>& Shapes, const TObject* Item);

    int32_t fScale = 0;
    bool fAutoscale = false;
    bool fAutoOrigin = false;
    int32_t fTop = 0;
    int32_t fLeft = 0;
    int32_t fWidth = 0;
    int32_t fHeight = 0;
    int32_t fKvRadius = 0;
    double fOriginX = 0;
    double fOriginY = 0;
    bool fShowBackground = false;
    bool fShowProfils = false;
    bool fShowSlice = false;
    bool fShowScale = false;
    QString fName;
    QString fAnlage;
    std::unique_ptr<TBackgroundPict> FBackground;
    std::unique_ptr<TMyPen> obj_SliceLine;
    bool FbErase = false;
    std::unique_ptr<TPageSetup> FPageSetup;
    double fZoomratio = 0;
    bool FXYValues = false;
    TObjectList* FProfils = nullptr;
    TObjectList* FSlices = nullptr;
    std::unique_ptr<TStreamFont> FMapFont;
    bool fAddSlices = false;
    bool FDrawCrossSection = false;
    std::unique_ptr<TSchnitt> FNewSlice;
    /// The symbol squares of the boreholes and the lines of the sections, by the last screen drawing.
    std::vector<TMapHitShape> FProfilShapes;
    std::vector<TMapHitShape> FSliceShapes;
};

} // namespace kv
