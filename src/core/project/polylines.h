#pragma once
// The free lines of a page: a polyline and a polygon in drawing units (TPolyLine, TPolygon), and three
// kinds in section coordinates (metres along the section, metres of height) whose points may hang on
// layer boundaries of boreholes: the plain real polygon (TRealPolygon), the open strata line
// (TRealPolyLine) and the hatched soil body (TSoilPolygon). A section-coordinate line knows nothing of
// its section: callbacks wired by the section give it scales, offsets, conversions and the borehole
// geometry; unbound callbacks give neutral values (scale 1, offset (0, 0), identity conversions).
//
// Records (after the class name the owning list writes):
//   TPLPoint        X, Y                        2 x int32
//   TRCPoint        X, Z                        2 x float64
//                   Name                        string (8-bit before 7.0)
//   THookPoint      the TRCPoint record, then
//                   Hooked, HookLeft, HookTop   3 x 1 byte
//                   LayerIndex, ProfilIndex     2 x int32 (-1 = none)
//                   WaterLevelSymbol            1 byte (from 6.3; wlNone before)
//   TPolyLine       Color, LineWidth            2 x int32
//   (and TPolygon)  Style                       1 byte (pen style)
//                   points                      object list of "TPLPoint" records
//   TRealPolygon    the TPolyLine record with "THookPoint" records as points, then
//   (TRealPolyLine) Name                        string
//   TSoilPolygon    the TRealPolygon record, then the pattern set: 4 x (position 1 byte, symbol int32);
//                   before 7.0 4 x (position 1 byte, 3 bytes padding, symbol int32)

#include "core/column/draw_item.h"
#include "core/column/layer.h"
#include "core/foundation/kvd_types.h"
#include "core/foundation/object_list.h"
#include "core/logsymbols/log_drawing.h"
#include "platform/d2d/brush.h"
#include "platform/gdi/canvas.h"

#include <QString>
#include <memory>
#include <utility>
#include <vector>

namespace kv {

class TAbstractProfil;

/// Registers "TPLPoint", "TPolyLine", "TPolygon", "TRCPoint", "THookPoint", "TRealPolygon",
/// "TRealPolyLine" and "TSoilPolygon".
void RegisterPolyLineClasses();

/// True when P lies within Tol / 2 (at least 1) of the segment A-B: inside the box of A and B widened by
/// that margin (left and top edges inside, right and bottom outside) and that close to the straight
/// line through A and B. A degenerate segment (A = B) measures the distance from A.
bool PointNearSegment(TPoint A, TPoint B, TPoint P, int32_t Tol);

// --- points ---

/// One point in drawing units.
class TPLPoint : public TObject {
    KV_CLASS(TPLPoint)
public:
    TPLPoint(int32_t X, int32_t Y) : P{X, Y} {}
    explicit TPLPoint(TBlank) {}

    TPoint P{0, 0};

    virtual void Store(TStream& S);
    virtual void Load(TStream& S);
    void DumpFields(TObjectDumper& D) const override;
};

/// A point in section coordinates with a label.
class TRCPoint : public TObject {
    KV_CLASS(TRCPoint)
public:
    TRCPoint(double AX, double AZ) : FX(AX), FZ(AZ) {}
    explicit TRCPoint(TBlank) {}

    double X() const { return GetX(); }
    double Z() const { return GetZ(); }
    /// The stored coordinates (what a hooked point falls back to).
    double StoredX() const { return FX; }
    double StoredZ() const { return FZ; }
    void SetX(double Value) { FX = Value; }
    void SetZ(double Value) { FZ = Value; }
    QString Name;
    /// The grip of the point while its line is drawn marked on the screen.
    TD2DGeometryPtr Geometry;

    virtual double GetX() const { return FX; }
    virtual double GetZ() const { return FZ; }
    virtual void Load(TStream& S);
    virtual void Store(TStream& S);
    /// The point's dialog (registered as the editor of THookPoint); 2 without one.
    virtual int32_t Edit();
    /// X, Z and Name.
    virtual void Assign(const TRCPoint& Source);
    void DumpFields(TObjectDumper& D) const override;

protected:
    double FX = 0;
    double FZ = 0;
};

/// A point that can hang on the top or bottom boundary of a borehole layer, at the left or right edge
/// of the borehole's column.
class THookPoint : public TRCPoint {
    KV_CLASS(THookPoint)
public:
    /// Both indexes -1, no water-level symbol, the symbol editable.
    THookPoint(double AX, double AZ);
    explicit THookPoint(TBlank b) : TRCPoint(b) {}

    TAbstractProfil* Profil() const { return FProfil; }
    void SetProfil(TAbstractProfil* Value) { FProfil = Value; }
    TLayer* Layer() const { return FLayer; }
    void SetLayer(TLayer* Value) { FLayer = Value; }
    /// True only when hooked with both borehole and layer assigned.
    bool Hooked() const { return fHooked && FProfil && FLayer; }
    /// The flag becomes true only when borehole and layer are assigned.
    void SetHooked(bool Value) { fHooked = Value && FProfil && FLayer; }
    /// Hangs the point on the top (HookTop) or bottom boundary of ALayer of AProfil.
    void HookTo(TAbstractProfil* AProfil, TLayer* ALayer, bool AHookTop, bool AHookLeft);
    /// Borehole and layer none, not hooked.
    void Release();
    bool HookTop() const { return FHookTop; }
    void SetHookTop(bool Value) { FHookTop = Value; }
    bool HookLeft() const { return FHookLeft; }
    void SetHookLeft(bool Value) { FHookLeft = Value; }
    int32_t LayerIndex() const { return fLayerIndex; }
    int32_t ProfilIndex() const { return fProfilIndex; }
    TWaterlevelType WaterLevelSymbol() const { return FWaterLevelSymbol; }
    void SetWaterLevelSymbol(TWaterlevelType Value) { FWaterLevelSymbol = Value; }
    bool EditWL() const { return FEditWL; }
    void SetEditWL(bool Value) { FEditWL = Value; }
    /// "X: 12.50  Z: -3.20 - Eingehängt" or "... - Freier Punkt"; a hooked point shows Z plus the
    /// section's height offset when that callback is bound.
    QString Caption() const;

    // --- callbacks (the borehole is passed as the Sender / Item) ---
    TDblFunc OnGetProfilX;        ///< x of the borehole's axis in the section
    TDblFunc OnGetProfilZ;        ///< z of the borehole's top in the section
    TDblFunc OnGetColumnWidth;    ///< width of the borehole's column in section metres
    TGetIndexNo OnGetProfilIndex; ///< index of the borehole (given as TObject*) in the section
    TObjFunc OnGetProfilByIndex;  ///< borehole at an index of the section
    TDblFunc OnGetZOffset;        ///< height of the section's z = 0

    /// Hooked: x at the column's edge, z at the layer's boundary; else the stored values.
    double GetX() const override;
    double GetZ() const override;
    void Load(TStream& S) override;
    /// Refreshes both indexes first.
    void Store(TStream& S) override;
    /// From a THookPoint also layer, borehole, flags, both indexes and the water-level symbol.
    void Assign(const TRCPoint& Source) override;
    /// After loading: borehole and layer again from the stored indexes (only with OnGetProfilByIndex
    /// bound); a negative or out-of-range index releases the point.
    virtual void ResetIndexInfo();
    void DumpFields(TObjectDumper& D) const override;

private:
    void refreshIndexes();

    TLayer* FLayer = nullptr;
    TAbstractProfil* FProfil = nullptr;
    bool fHooked = false;
    bool FHookLeft = false;
    bool FHookTop = false;
    int32_t fLayerIndex = 0;
    int32_t fProfilIndex = 0;
    TWaterlevelType FWaterLevelSymbol = wlNone;
    bool FEditWL = false;
};

// --- lines in drawing units ---

/// An open line through points in drawing units.
class TPolyLine : public TDrawItem {
    KV_CLASS(TPolyLine)
public:
    /// Solid, width of the setting LineWidth, black, no points.
    TPolyLine();
    explicit TPolyLine(TBlank b);
    ~TPolyLine() override;

    TPenStyle Style() const { return fStyle; }
    void SetStyle(TPenStyle Value) { fStyle = Value; }
    TColor Color() const { return fColor; }
    void SetColor(TColor Value) { fColor = Value; }
    int32_t LineWidth() const { return fLineWidth; }
    void SetLineWidth(int32_t Value) { fLineWidth = Value; }
    /// The owned points.
    TObjectList& LinePoints() const { return *FLinePoints; }
    int32_t PointCount() const { return FLinePoints ? FLinePoints->Count() : 0; }

    /// Empty with fewer than two points, else the points' box widened by GripSize on every side.
    TRect GetDrawRect() const override;
    /// Moves every point by the change of the left/top corner.
    void SetDrawRect(const TRect& R) override;
    /// Paper: a mark square at every point when marked.
    void DrawMarked(TPoint OffSet, TCanvas& Canvas) override;
    using TDrawItem::DrawMarked;
    /// At least two points.
    bool GetValid() const override;
    /// Identity: the points are page coordinates.
    TD2DMatrix3x2F GetTransformation() const override;
    void Store(TStream& S) override;
    void Load(TStream& S) override;
    void Draw(TPoint OffSet, TCanvas& Canvas) override;
    /// Screen: the same line in DIP; its stroke becomes the hit geometry.
    void Draw(TDirect2DCanvas& Canvas) override;
    /// No dialog: 2.
    int32_t Edit() override { return 2; }
    /// cpInSpecial and marked when Pos lies within 10 units of a segment; R is emptied.
    TCursorPos IsHit(TPoint Pos, TRect& R) override;
    /// The stroke of the last screen drawing, 3 DIP wide, contains the point.
    TCursorPos D2IsHit(TD2DPoint2F Coordinates, const TD2DMatrix3x2F& Transform,
                       TDrawItem*& HitItem) override;

    /// The line through Points with the item's pen (style, width, colour) on a clear brush, broken
    /// behind the boxes to keep clear.
    virtual void DrawGdiPlusLine(TCanvas& Canvas, const std::vector<TPoint>& Points);
    /// The boxes the line's strokes leave out (the texts of the page it is drawn over), drawing units:
    /// a stroke that runs through one breaks there (SegmentsOutside). The page that draws the line sets
    /// them before and clears them after.
    void SetKeepClear(std::vector<TClearBox> Boxes) { FKeepClear = std::move(Boxes); }
    const std::vector<TClearBox>& KeepClear() const { return FKeepClear; }
    /// Appends a point.
    virtual void AddPoint(TPoint Pos);

    void DumpFields(TObjectDumper& D) const override;

protected:
    /// The points where they are drawn on paper (drawing units, without offset).
    virtual std::vector<TPoint> PicturePoints() const;
    /// The pen of the item on a paper canvas.
    void ApplyPen(TCanvas& Canvas) const;
    /// Writes Color, LineWidth, Style and the point list.
    void StoreLine(TStream& S);
    /// Reads them; every point must be of class PointClass.
    void LoadLine(TStream& S, const char* PointClass);
    /// The screen points in DIP.
    std::vector<TD2DPoint2F> DIPPoints() const;
    /// The paper points moved by OffSet.
    std::vector<TPoint> pagePoints(TPoint OffSet) const;
    /// Whether a box to keep clear breaks the line through Points (closed: back to the first point).
    bool brokenByKeepClear(const std::vector<TPoint>& Points, bool Closed) const;
    /// The pieces of that line outside the boxes, with the canvas's pen.
    void strokeOutsideKeepClear(TCanvas& Canvas, const std::vector<TPoint>& Points, bool Closed) const;
    /// Screen: the line through Points, closed or open, in the item's colour and stroke style, half
    /// its paper width (at least 1 DIP), broken behind the boxes to keep clear, and filled with Fill
    /// when given; the whole line becomes the hit geometry.
    void strokeOnScreen(TDirect2DCanvas& Canvas, const std::vector<TD2DPoint2F>& Points, bool Closed,
                        const TD2DBrush* Fill = nullptr);

    TPenStyle fStyle = psSolid;
    TColor fColor = 0;
    int32_t fLineWidth = 0;
    std::unique_ptr<TObjectList> FLinePoints;
    std::vector<TClearBox> FKeepClear;
};

/// A closed polygon in drawing units, not filled.
class TPolygon : public TPolyLine {
    KV_CLASS(TPolygon)
public:
    TPolygon() = default;
    explicit TPolygon(TBlank b) : TPolyLine(b) {}
    void Draw(TPoint OffSet, TCanvas& Canvas) override;
    void Draw(TDirect2DCanvas& Canvas) override;
};

// --- lines in section coordinates ---

/// A closed polygon whose points are THookPoints in section coordinates.
class TRealPolygon : public TPolyLine {
    KV_CLASS(TRealPolygon)
public:
    TRealPolygon() = default;
    explicit TRealPolygon(TBlank b) : TPolyLine(b) {}

    // --- callbacks wired by the section ---
    TIntFunc OnGetHorzScale;
    TIntFunc OnGetVertScale;
    TPointFunc OnGetOffset;
    TConvertProc OnConvertPoint; ///< picture point to X, Z
    TConvertFunc OnConvertReal;  ///< X, Z to picture point
    TDblFunc OnGetProfilX;
    TDblFunc OnGetProfilZ;
    TDblFunc OnGetColumnWidth;
    TGetIndexNo OnGetProfilIndex;
    TObjFunc OnGetProfilByIndex;
    TNotifyEvent AfterApplySetting;
    TDblFunc OnGetZOffset;

    QString Name() const { return FName; }
    void SetName(const QString& Value) { FName = Value; }
    /// The section's scales (1 without callback).
    int32_t HorzScale() const;
    int32_t VertScale() const;
    TPoint Offset() const { return OnGetOffset ? OnGetOffset() : TPoint{0, 0}; }
    THookPoint* Point(int32_t Index) const { return LinePoints().ItemAs<THookPoint>(Index); }

    /// Empty with fewer than two points; else the picture extremes widened by 16 (Top holds the
    /// picture y of the lowest Z plus 16, Bottom that of the highest Z minus 16).
    TRect GetDrawRect() const override;
    /// Moves every point's stored values by the change of the left/top corner, in section metres.
    void SetDrawRect(const TRect& R) override;
    void DrawMarked(TPoint OffSet, TCanvas& Canvas) override;
    /// Screen: the base marking, then a dot at every point (hooked points in the hooked-point brush)
    /// whose shape becomes the point's grip.
    void DrawMarked(TDirect2DCanvas& Canvas) override;
    /// More than two points.
    bool GetValid() const override;
    void Store(TStream& S) override;
    void Load(TStream& S) override;
    void Draw(TPoint OffSet, TCanvas& Canvas) override;
    void Draw(TDirect2DCanvas& Canvas) override;
    /// Inside the picture polygon: cpInSpecial, marked, R the draw rectangle; else cpNone, R empty.
    TCursorPos IsHit(TPoint Pos, TRect& R) override;
    /// HitItem is the line; a point hit of a marked line answers cpInCrossLayerPoint.
    TCursorPos D2IsHit(TD2DPoint2F Coordinates, const TD2DMatrix3x2F& Transform,
                       TDrawItem*& HitItem) override;
    /// The same with the point itself as HitItem for cpInCrossLayerPoint.
    TCursorPos D2IsHitObject(TD2DPoint2F Coordinates, const TD2DMatrix3x2F& Transform, TObject*& HitItem);
    /// MakePoint of ScreenToReal(Pos), appended.
    void AddPoint(TPoint Pos) override;

    /// A new THookPoint.
    virtual TRCPoint* MakePoint(double X, double Z);
    virtual void ScreenToReal(TPoint P, double& X, double& Z) const;
    virtual TPoint RealToScreen(double X, double Z) const;
    /// Releases every point hooked on B.
    virtual void DeleteProfil(TObject* B);
    /// Releases every point hooked on L.
    virtual void DeleteLayer(TLayer* L);
    /// A new point at Pos behind the nearest edge (appended with two points or fewer).
    virtual TRCPoint* InsertPoint(TPoint Pos);
    virtual void DeletePoint(TRCPoint* P);
    /// The first point whose grip (from the last marked screen drawing) contains the point.
    virtual TRCPoint* D2PointHit(TD2DPoint2F Coordinates, const TD2DMatrix3x2F& Transform);
    /// Passes the borehole callbacks to every point.
    virtual void HookEvents();
    /// The points dialog (registered as the editor of TRealPolygon); 2 without one.
    int32_t Edit() override;
    /// Copies of the points for the points dialog, each with the line's borehole callbacks; a hooked
    /// copy's stored X and Z are the point's present position, so that it stays there when released.
    std::vector<std::unique_ptr<THookPoint>> PointCopies() const;
    /// The points dialog's OK and "Übernehmen": the line's points are freed and copies of Points take
    /// their place in that order; then the callbacks and AfterApplySetting.
    void TakePoints(const std::vector<THookPoint*>& Points);
    virtual void ResetIndexInfo();
    /// The first point within +-15 units of Pos on paper.
    virtual TRCPoint* PointHit(TPoint Pos);
    /// The neighbour, wrapping at both ends; null with fewer than two points or for a foreign point.
    virtual TRCPoint* GetNextPoint(TRCPoint* P);
    virtual TRCPoint* GetPrevPoint(TRCPoint* P);
    /// The picture point of P; (0, 0) for none.
    virtual TPoint GetLogicalCoord(TRCPoint* P) const;
    /// P's stored X and Z := ScreenToReal(Pos).
    virtual void SetPointCoord(TRCPoint* P, TPoint Pos);

    void DumpFields(TObjectDumper& D) const override;

protected:
    std::vector<TPoint> PicturePoints() const override;
    /// The point labels on paper (name above the point, or the water-level symbol with the name).
    void DrawLabels(TPoint OffSet, TCanvas& Canvas);
    void DrawLabels(TDirect2DCanvas& Canvas);
    /// Screen, after the line: the labels, the hover state and the marking.
    void finishOnScreen(TDirect2DCanvas& Canvas);
    int32_t IndexOfPoint(const TRCPoint* P) const;

    QString FName;
};

/// The open strata line.
class TRealPolyLine : public TRealPolygon {
    KV_CLASS(TRealPolyLine)
public:
    TRealPolyLine() = default;
    explicit TRealPolyLine(TBlank b) : TRealPolygon(b) {}

    /// "Linie".
    QString GetListName() const override;
    /// At least two points.
    bool GetValid() const override;
    void Draw(TPoint OffSet, TCanvas& Canvas) override;
    void Draw(TDirect2DCanvas& Canvas) override;
    /// The first segment within 10 units of Pos marks the line (cpInSpecial); R is emptied.
    TCursorPos IsHit(TPoint Pos, TRect& R) override;
    TCursorPos D2IsHit(TD2DPoint2F Coordinates, const TD2DMatrix3x2F& Transform,
                       TDrawItem*& HitItem) override;
    /// The line's stroke in the hover brush, 3 DIP wide.
    void DrawHovered(TDirect2DCanvas& Canvas) override;
    /// Panel "Linie": name, line style, width, colour, points button.
    void SetupPanel(TInspectorBar* IB) override;
    void ReadPanel(TInspectorBar* IB) override;
    /// No wrapping: the last point's next and the first point's previous are the point itself.
    TRCPoint* GetNextPoint(TRCPoint* P) override;
    TRCPoint* GetPrevPoint(TRCPoint* P) override;
};

/// A soil body: a real polygon filled with the hatch patterns of up to four soils.
class TSoilPolygon : public TRealPolygon {
    KV_CLASS(TSoilPolygon)
public:
    TSoilPolygon();
    explicit TSoilPolygon(TBlank b);

    const TPatternStruc& Pattern() const { return FPattern; }
    void SetPattern(const TPatternStruc& Value) { FPattern = Value; }

    /// "Schicht".
    QString GetListName() const override;
    void Draw(TPoint OffSet, TCanvas& Canvas) override;
    void Draw(TDirect2DCanvas& Canvas) override;
    /// Panel "Schicht (Schnitt)": name, the four soils, line style, width, colour, points button.
    void SetupPanel(TInspectorBar* IB) override;
    void ReadPanel(TInspectorBar* IB) override;
    void Store(TStream& S) override;
    void Load(TStream& S) override;
    /// A soil symbol dropped on the body: left button the 1st main soil, with Shift the 2nd, with Ctrl
    /// the 1st secondary soil, with Shift and Ctrl the 2nd; other states change nothing.
    virtual void SetBA(int32_t AnID, TShiftState Shift);
    void DumpFields(TObjectDumper& D) const override;

private:
    TPatternStruc FPattern{};
};

} // namespace kv
