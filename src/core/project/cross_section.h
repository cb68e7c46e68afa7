#pragma once
// The geological cross-section: a row of boreholes of the project drawn side by side as columns whose
// horizontal places follow the distances between the boreholes and whose vertical places follow their
// top altitudes, at a horizontal and a vertical scale of its own. Between the columns the user draws
// strata lines and soil bodies whose points can hang on a layer boundary of a borehole.
//
// Section coordinates: x in metres along the section from the axis of the first column, z in metres
// relative to the highest borehole top (TopAlt). A point lies x / HorzScale x 10000 and
// -z / VertScale x 10000 drawing units from the section's origin.
//
// Record ("TSchnitt"), newest layout; older layouts noted below each row:
//   HorzScale, VertScale                 2 x int32
//   XPos, YPos                           2 x int32
//                                          1.x: 2 x int16
//   Altsystem                            int32
//                                          before 3.0: 1 byte (non-zero = sea level)
//   OneRod, ShowDistance                 2 x 1 byte
//   Name, Anlage                         2 x string
//                                          1.x: only Name, short string
//   Bearbeiter, DateText                 2 x string, from 6.0
//   n, then n + 1 borehole indexes       int32, (n + 1) x int32
//                                          2.0 - 5.x: 21 x int32, no count; 1.x: 21 x int16
//   SignWidthLeft, ProfilWidth,          8 x int32
//   SignWidthRight, GroupWidth,            1.x: 8 x int16
//   NameHeight, BaseHeight,
//   TextWidthLeft, TextWidthRight
//   levelling staff                      its record
//   old section lines                    object list of "TUserLine", only before 6.0
//   ShowPileOnly, ShowScale              2 x 1 byte
//                                          1.x: only in 1.5
//   free items                           object list, from 2.0
//   page setup, MirrorAxis, XYValues     its record, 2 x 1 byte, from 3.0
//   ClassWidth, BaseLineWidth            2 x int32, from 7.0, or 5.x/6.x with minor >= 1

#include "core/column/layer.h"
#include "core/foundation/kvd_types.h"
#include "core/logsymbols/log_drawing.h"
#include "core/project/base_drawing.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kv {

class TAbstractProfil;
class TLayer;
class TPolyLine;
class TProfil;
class TProfilImSchnitt;
class TRealPolygon;
class TRealPolyLine;
class TSoilPolygon;
class TStadiaRod;
class TUserLine;
class THookPoint;

/// Registers the sections' stored classes ("TSchnitt", "TProjectedCrossSection"); the old section
/// lines they read are registered with their own unit.
void RegisterCrossSectionClasses();

class TSchnitt : public TBaseDrawing {
    KV_CLASS(TSchnitt)
public:
    /// "Neuer Profilschnitt" with the column widths of the settings, scales 1:1000 / 1:100, one staff
    /// (shown by the setting ShowStadiaRod), distances shown, X/Y coordinates, the print settings of
    /// the section view.
    TSchnitt();
    /// A blank instance for loading.
    explicit TSchnitt(TBlank b);
    ~TSchnitt() override;

    // --- properties ---
    TStadiaRod* MessLatte() const { return FMessLatte.get(); }
    int32_t HorzScale() const { return FHorzScale; }
    void SetHorzScale(int32_t Value) { FHorzScale = Value; }
    int32_t VertScale() const { return FVertScale; }
    void SetVertScale(int32_t Value) { FVertScale = Value; }
    TAltSystem Altsystem() const { return GetAltsystem(); }
    void SetAltsystem(TAltSystem Value) { FAltsystem = Value; }
    bool MirrorAxis() const { return FMirrorAxis; }
    void SetMirrorAxis(bool Value) { FMirrorAxis = Value; }
    /// The frame of the sheet the section is placed on (1/10 mm on that page), set by the placing item
    /// while it draws the section there, not stored: the columns' texts keep within it. None: the frame
    /// of the section's own sheet.
    const std::optional<TRect>& PlacedFrame() const { return FPlacedFrame; }
    void SetPlacedFrame(const std::optional<TRect>& Value) { FPlacedFrame = Value; }
    bool XYValues() const { return FXYValues; }
    void SetXYValues(bool Value) { FXYValues = Value; }
    bool OneRod() const { return FOneRod; }
    void SetOneRod(bool Value) { FOneRod = Value; }
    bool ShowDistance() const { return FShowDistance; }
    void SetShowDistance(bool Value) { FShowDistance = Value; }
    bool ShowPileOnly() const { return FShowPileOnly; }
    void SetShowPileOnly(bool Value) { FShowPileOnly = Value; }
    bool ShowScale() const { return FShowScale; }
    void SetShowScale(bool Value) { FShowScale = Value; }
    int32_t SignWidthLeft() const { return FSignWidthLeft; }
    int32_t TextWidthLeft() const { return FTextWidthLeft; }
    int32_t ProfilWidth() const { return FProfilWidth; }
    int32_t NameHeight() const { return FNameHeight; }
    int32_t BaseHeight() const { return FBaseHeight; }
    int32_t ClassWidth() const { return FClassWidth; }
    void SetClassWidth(int32_t Value) { FClassWidth = Value; }
    int32_t BaseLineWidth() const { return FBaseLineWidth; }
    void SetBaseLineWidth(int32_t Value) { FBaseLineWidth = Value; }
    const QString& DateText() const { return fDateText; }
    void SetDateText(const QString& Value) { fDateText = Value; }
    const QString& Bearbeiter() const { return fBearbeiter; }
    void SetBearbeiter(const QString& Value) { fBearbeiter = Value; }
    bool Marked() const { return FMarked; }
    void SetMarked(bool Value) { FMarked = Value; }
    bool AddingLine() const { return fAddingLine; }
    void SetAddingLine(bool Value) { fAddingLine = Value; }
    TNotifyEvent AfterApplySetting() const { return FAfterApplySetting; }
    void SetAfterApplySetting(const TNotifyEvent& Value) { FAfterApplySetting = Value; }
    /// The section's own restore state (only StopLine writes it).
    TRestoreState SectionRestoreState() const { return fSectionRestoreState; }
    /// The stored index in the project's borehole list of every borehole of the section.
    const std::vector<int32_t>& ProfilIndex() const { return FProfilIndex; }
    TLineType CurLineType() const { return fCurLineType; }
    /// The highest borehole top of the section (its z = 0), as of the last drawing or UpdateTopAlt.
    double TopAlt = 0;
    int32_t TopTextHeight() const { return fTopTextHeight; }
    TProfil* Profil(int32_t Index) const;

    // --- record ---
    void ReadData(TStream& S) override;
    void WriteData(TStream& S) override;

    // --- virtual operations ---
    /// Origin for connected polygons: (XPos + GetAxisOffset, YPos + the text band above the columns).
    virtual TPoint GetPolygonOffset() const;
    /// TopAlt.
    virtual double GetZOffset(TObject* Sender = nullptr) const;
    virtual void GetAltitudeRange(double& Top, double& Bottom) const;
    /// The highest borehole top and the lowest borehole bottom in system A; both 0 without boreholes.
    virtual void GetAltitudeRangeOf(double& Top, double& Bottom, TAltSystem A) const;
    /// Metres from the first to the last borehole.
    virtual double GetSectionLength() const;
    virtual TSaveArray Measure() const;
    virtual void SetMeasure(const TSaveArray& Value);
    /// Every column with its texts plus the unrolled length on paper (and a penetration diagram on the
    /// right of the last borehole).
    virtual int32_t GetDrawWidth() const;
    /// Wires the section's geometry into a line in section coordinates; null is ignored.
    virtual void ConnectPolygon(TRealPolygon* P);
    virtual double GetProfilCoordX(const TAbstractProfil* B) const;
    virtual double GetProfilCoordY(const TAbstractProfil* B) const;
    /// The borehole's top altitude in the section's system; 0 for the surface system and for none.
    virtual double GetProfilAltitude(const TAbstractProfil* B) const;
    /// Distance of B along the section: 0 for the first borehole and one not in the section, else the
    /// unrolled length of the polyline through the boreholes up to B.
    virtual double GetProfilX(const TObject* B) const;
    /// The I-th borehole; null outside the list.
    virtual TProfil* GetProfilByIndex(int32_t I) const;
    /// GetProfilAltitude(B) - TopAlt; 0 when B is not in the section.
    virtual double GetProfilZ(const TObject* B) const;
    /// The unrolled distance of the plain section.
    double GetProfilDistance(const TObject* B) const;
    /// Column width in section metres.
    virtual double GetColumnWidth(TObject* Sender = nullptr) const;
    /// A strata line from an old section line (name, style, width, points with their texts).
    virtual std::unique_ptr<TRealPolyLine> ConvertUserLine(const TUserLine& L);
    /// A strata line from a plain polyline of an old section; null unless L is exactly a TPolyLine
    /// with at least two points.
    virtual std::unique_ptr<TRealPolyLine> ConvertPolyLine(const TPolyLine& L);
    virtual TAltSystem GetAltsystem() const { return FAltsystem; }
    virtual double GetAltitudeSpan() const;
    virtual double GetTopAltitudeOf(TAltSystem A) const;
    virtual int32_t GetColumnTotalWidth() const;
    /// SignWidthLeft + TextWidthLeft + half the column width.
    virtual int32_t GetAxisOffset() const;
    /// A layer of a borehole is deleted: the lines release the points hooked to that layer.
    virtual void DeleteLayer(TObject* ALayer);
    /// Status text of a page point: "X: ... Z: ..." (Z absolute when TopAlt is known).
    virtual QString GetCoordinates(TPoint APos) const;
    virtual QString GetCoordinates(TD2DPoint2F APos) const;
    /// Page point to section coordinates (exact).
    virtual void PictToWorld(TPoint APos, double& X, double& Z) const;
    /// The same in single precision, snapped to the grid when the setting SchnittSnap is on.
    virtual TD2DPoint2F D2PictToWorld(TD2DPoint2F APos) const;
    /// Section coordinates to the page point.
    virtual TPoint RealToLog(double X, double Z) const;
    /// Every line in section coordinates resolves its stored hook indexes.
    virtual void RefreshLayerPoints();
    /// Starts a line of the kind; false (with a message for the old section line) for the kinds that
    /// cannot be drawn.
    virtual bool StartLine(TLineType AType);
    /// Appends a point to the line in progress.
    virtual bool AddLinePoint(TPoint Pos);
    /// Ends the line in progress: drops the point that followed the mouse, removes a line left with at
    /// most one point.
    virtual void StopLine();
    /// Hangs APoint on the nearest layer boundary of the column under APos (DoHook), or frees it at
    /// APos; false when nothing was found to hook to.
    virtual bool HookLayer(TPoint APos, bool DoHook, THookPoint* APoint);
    /// Binds the staff to the section's system, span, top altitude and vertical scale.
    virtual void HookMesslatte();

    // --- borehole list ---
    /// Drops null entries, stores the boreholes' indexes in ObjectList, gives every borehole a column
    /// item and frees the column items of boreholes that left the section.
    void UpdateProfilIndex(TObjectList* ObjectList);
    /// After loading: the boreholes from the stored indexes (those outside ObjectList are skipped),
    /// and every placed item resolves its index in the section.
    void GetProfilsFromIndex(TObjectList* ObjectList);
    /// Grid-snapped page point.
    TPoint SnapToGrid(TPoint Pos) const;
    /// Computes TopAlt from the boreholes (what a drawing does first); kept when there are none.
    void UpdateTopAlt();

    // --- page operations ---
    /// A borehole leaves the section with its column item; the lines release the points hooked to it.
    void RemoveProfilOrCS(TObject* AItem, TObjectList* ObjectList) override;
    /// Paper, only with at least one borehole: the free items in list order (a column item as its
    /// borehole, lent the section's layout, with its distance label), the staff with the scale text,
    /// the mirrored staff when asked.
    void Draw(TCanvas& Canvas) override;
    /// Screen: the same; the section's frame (DIP_Rect) becomes its hit shape and is outlined while the
    /// section is marked.
    void Draw(TDirect2DCanvas& Canvas) override;
    /// Paper with the window origin at the section's top-left, the staff's overhang included.
    void DrawToMeta(TCanvas& Canvas) override;
    /// GetDrawWidth plus the staff's overhang on the left.
    int32_t MetaWidth() const;
    /// The altitude span on paper plus the name band, the base band and 200.
    int32_t MetaHeight() const;
    /// The current free item's rectangle, else the section's own.
    void GetRectCurItem(TRect& R) override;
    /// "Festpunkt", the sea-level text or the site text of the settings; empty for the surface.
    QString AltitudeText() const;
    /// The section's frame on the screen in its own coordinates: (0, 0) to the section's length and
    /// altitude span on paper, in DIP.
    TD2DRectF DIP_Rect() const;
    /// The translation to the section's origin, (XPos, YPos + NameHeight + 100), in DIP.
    virtual TD2DMatrix3x2F Transformation() const;

    // --- hit tests and selection ---
    /// The section itself is selected (its free item loses the mark), or the base rule runs for any
    /// other object and the section loses its own mark; true when the selection changed.
    bool ActivateObject(TObject* AObject) override;
    /// The staff first, then the free items from the topmost (a marked line answers with its point),
    /// then the section's frame (cpInSpecial with HitItem = the section).
    TCursorPos D2IsHit(TD2DPoint2F Coordinates, const TD2DMatrix3x2F& Transform, TObject*& HitItem) override;
    /// The boreholes, the staff and the free items lose their marks.
    void UnmarkItems() override;
    /// The topmost soil body that contains the page point P; null when none does. Marks stay as
    /// they were.
    virtual TSoilPolygon* SoilPolygonAt(TPoint P);
    /// A soil symbol dropped at Pos: the soil body there takes the pattern (which one by Shift, see
    /// TSoilPolygon::SetBA); the body's draw rectangle, empty without one.
    TRect SetBA(TPoint Pos, int32_t AnID, TShiftState Shift);
    /// True when a soil body lies at Pos.
    bool AcceptDrop(TPoint Pos);
    /// The object overview of the free items, "Übersicht: Zeichenobjekte"; the dialog's result (2
    /// without a dialog). A current item the dialog deleted is no longer current.
    virtual int32_t ExecOverview();

    // --- inspector bar ---
    /// Panels "Profilschnitt" and "Darstellung" (millimetre items show the field / 10); the panels
    /// from the third on are hidden. Nothing on a bar with fewer than two panels.
    void SetupPanel(TInspectorBar* IB) override;
    /// Takes every field back (millimetres x 10); entries that are no valid value leave the field.
    void ReadPanel(TInspectorBar* IB) override;

    /// The dimension line between a column and the one before it, in drawing units: from (X2, Y - 15)
    /// down to (X2, Y), across to (X1, Y), up to (X1, Y - 15); the text centred above it.
    struct TDistanceLabel {
        int32_t X1 = 0;
        int32_t X2 = 0;
        int32_t Y = 0;
        QString Text;
    };
    /// The distance label of B: false when distances are hidden or B stands at distance 0.
    bool GetDistanceLabel(const TProfil* B, TDistanceLabel& L) const;

    void DumpFields(TObjectDumper& D) const override;

protected:
    /// The cumulative distance through the boreholes up to B (the plain section's rule).
    double unrolledDistance(const TObject* B) const;
    /// The free items in list order: a column item's borehole is lent the section's layout, placed,
    /// handed to Column and restored (also when Column fails); every other draw item goes to Other.
    void drawItems(const std::function<void(TProfil& B, TProfilImSchnitt& Item)>& Column,
                   const std::function<void(TDrawItem& Item)>& Other);
    /// Gives every borehole of the section a column item and frees the column items of boreholes that
    /// left it, keeping the order of the items that stay.
    void updateColumnItems();
    /// The height of the distance lines: 250 below the lowest point, 200 more with the altitude scale.
    int32_t distanceLineY() const;
    /// How far the visible staff reaches left of XPos; 0 when it is hidden.
    int32_t rodOverhang() const;
    /// Where the scale text above the staff is centred (X) and where its top lies (Y).
    TPoint scaleTextPos() const;
    /// The scale text above the staff: the setting ScaleText, else AltitudeText.
    QString scaleText() const;
    /// The width of the layer texts of the column whose left edge is at Left, its room ending at
    /// RoomRight (INT64_MAX: none) and Beside what it draws right of its texts: the section's text width,
    /// narrowed so that the column with what stands beside it ends at RoomRight (not below
    /// LeastColumnText); the texts are fitted into it.
    int32_t columnTextWidth(int64_t Left, int64_t RoomRight, int64_t Beside) const;
    static constexpr int32_t ColumnGap = 20;
    static constexpr int32_t LeastColumnText = 100;

    /// The frame the columns keep within: PlacedFrame, else the own sheet's; none without a sheet.
    std::optional<TRect> sheetFrame() const;
    /// The paper drawing (Draw): the lines of the section (TPolyLine and its kinds) break behind the
    /// boxes of LinesKeepClear; without it they are left out.
    void drawOnPaper(TCanvas& Canvas, const std::vector<TClearBox>* LinesKeepClear);
    /// The boxes of every text the section draws but its lines' own (the columns', the distance
    /// labels', the staff's, the free texts') where its lines and the distance labels' dimension lines
    /// run within Visible (without it: the sheet and its surroundings), drawing units; none when the
    /// section has no such line.
    std::vector<TClearBox> linesKeepClear(std::optional<TRect> Visible);
    /// Other's drawing of a section item: a line with the boxes to keep clear, none kept afterwards.
    static void drawKeepingClear(TDrawItem& Item, const std::vector<TClearBox>& KeepClear,
                                 const std::function<void()>& Draw);
    /// The page x where the room of the visible staff ends on its right (the staff and StaffGap; its
    /// labels stand left of it); none while the staff is hidden.
    std::optional<int64_t> staffRoomRight() const;
    /// The page x the texts and signs of the column whose left edge is at ColumnX keep right of: the
    /// frame's left edge and, for a column right of the staff, the staff's room.
    double columnLeftBound(int32_t ColumnX, const std::optional<TRect>& Frame) const;
    static constexpr int32_t StaffGap = 10;

    std::vector<int32_t> FProfilIndex;
    std::optional<TRect> FPlacedFrame;
    std::unique_ptr<TStadiaRod> FMessLatte;
    int32_t FSignWidthLeft = 0;
    int32_t FProfilWidth = 0;
    int32_t FSignWidthRight = 0;
    int32_t FGroupWidth = 0;
    int32_t FNameHeight = 0;
    int32_t FBaseHeight = 0;
    int32_t FTextWidthLeft = 0;
    int32_t FTextWidthRight = 0;
    bool fAddingLine = false;
    int32_t FBaseLineWidth = 0;
    int32_t FClassWidth = 0;
    TAltSystem FAltsystem = taBenchmark;
    TNotifyEvent FAfterApplySetting;
    bool FMirrorAxis = false;
    int32_t fTopTextHeight = 0;
    bool FXYValues = false;
    TRestoreState fSectionRestoreState = rsNone;
    QString fDateText;
    QString fBearbeiter;
    bool FMarked = false;
    int32_t FHorzScale = 0;
    int32_t FVertScale = 0;
    bool FOneRod = false;
    bool FShowDistance = false;
    bool FShowPileOnly = false;
    bool FShowScale = false;
    TLineType fCurLineType = ltPolyLine;

public:
    /// The section's frame on the screen, from the last screen drawing.
    TD2DGeometryPtr ShapeGeometry;
};

} // namespace kv
