/*
 * Draws, hit-tests, edits and stores open lines and closed polygons, from plain page lines to
 * section lines whose points can hang on a borehole's layer. Drawing and hit testing start from
 * PicturePoints, which the real-coordinate classes replace with a conversion of each point's X and
 * Z, so the shared code in TPolyLine works for them too. A hooked point computes its place through
 * callbacks that MakePoint and HookEvents copy from its line. After loading, HookEvents has to run
 * before ResetIndexInfo, which turns the stored indexes back into borehole and layer pointers.
 * Screen drawing leaves geometries behind in the line and its marked points, and the D2 hit tests
 * use these.
 */
#include "core/foundation/field_ranges.h"
#include "core/foundation/stored_numbers.h"
#include "core/project/polylines.h"
#include "platform/ui/editor_registry.h"

#include "core/column/abstract_column.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/file_format.h"
#include "core/foundation/gdi_helpers.h"
#include "core/foundation/leaving.h"
#include "core/foundation/object_dumper.h"
#include "core/foundation/stream_strings.h"
#include "core/foundation/symbols/symbol.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/foundation/text_box.h"
#include "core/foundation/utilities.h"
#include "core/settings/settings_variables.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/rtl/arith.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/safe_size.h"
#include "platform/ui/inspector.h"
#include "platform/ui/message_service.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kv {

namespace {

/// The distance of P from the straight line through A and B; from A when A = B.
double distanceToLine(TPoint A, TPoint B, TPoint P) {
    // The cross product of the two vectors divided by the length of AB. With A (0, 0), B (10, 0)
    // and P (5, 3) this is |5 * 0 - 3 * 10| / 10 = 3. The line has no ends here, so
    // PointNearSegment adds a box test. The differences are taken in double, as they could
    // overflow in 32 bits.
    const double dx = double(B.X) - A.X, dy = double(B.Y) - A.Y;
    const double px = double(P.X) - A.X, py = double(P.Y) - A.Y;
    const double len = std::hypot(dx, dy);
    if (len == 0) return std::hypot(px, py);
    return std::fabs(px * dy - py * dx) / len;
}

/// Reads an owning point list; a damaged record frees what was read. Every point must be of
/// class PointClass.
void readPointList(TObjectList& List, TStream& S, const char* PointClass) {
    List.FreeAll();
    List.DestroyObjects = true;
    try {
        // DestroyObjects is set again after reading, in the failing case too, so that the list
        // owns its points whatever ReadData left in the flag. Without it, FreeAll could leave the
        // points behind.
        List.ReadData(S);
    } catch (...) {
        List.DestroyObjects = true;
        List.FreeAll();
        throw;
    }
    List.DestroyObjects = true;
    const QString wanted = QString::fromLatin1(PointClass);
    for (TObject* o : List)
        if (o->ClassName() != wanted) {
            // The name is copied before FreeAll, which destroys o along with the rest of the list.
            // Class names are compared exactly, so a descendant of the wanted class is refused as
            // well.
            const QString found = o->ClassName();
            List.FreeAll();
            throw EReadError(QStringLiteral("Ungültiger Punkt in einer Linie: %1").arg(found));
        }
}

TPenStyle readPenStyle(TStream& S) {
    return static_cast<TPenStyle>(ReadCheckedWhole(S, ranges::PenStyle, TStored::Byte));
}

QString fixed2(double Value) {
    return FloatToStrFixed(Value, 8, 2);
}

/// Symbols of the water-level marks: wlRuhe 202, wlAngebohrt 200, wlEnde 201.
int32_t waterLevelSymbolID(TWaterlevelType T) {
    switch (T) {
    case wlRuhe:
        return 202;
    case wlAngebohrt:
        return 200;
    case wlEnde:
        return 201;
    default:
        return 0;
    }
}

} // namespace

// Tol is the full width of the catching strip, and e is half of it but at least 1: Tol 20 gives
// 10, Tol 1 gives 1. The box around the segment, widened by e, keeps points beyond its ends from
// counting. For a segment from (0, 0) to (100, 0) with Tol 20, P (105, 5) is a hit and (111, 0) is
// not. The right and bottom edges of the box are excluded.
bool PointNearSegment(TPoint A, TPoint B, TPoint P, int32_t Tol) {
    const int32_t e = Tol / 2.0 >= 1 ? Tol / 2 : 1;
    const int32_t left = std::min(A.X, B.X) - e, right = std::max(A.X, B.X) + e;
    const int32_t top = std::min(A.Y, B.Y) - e, bottom = std::max(A.Y, B.Y) + e;
    if (P.X < left || P.X >= right || P.Y < top || P.Y >= bottom) return false;
    return distanceToLine(A, B, P) <= e;
}

// --- TPLPoint ---

void TPLPoint::Store(TStream& S) {
    S.WriteInt32(P.X);
    S.WriteInt32(P.Y);
}

void TPLPoint::Load(TStream& S) {
    P.X = ReadHeldWhole(S, ranges::SheetDistance);
    P.Y = ReadHeldWhole(S, ranges::SheetDistance);
}

void TPLPoint::DumpFields(TObjectDumper& D) const {
    D.Field("X", P.X);
    D.Field("Y", P.Y);
}

// --- TRCPoint ---

void TRCPoint::Load(TStream& S) {
    FX = ReadHeldNumber(S, ranges::SectionDistance);
    FZ = ReadHeldNumber(S, ranges::Altitude);
    ReadStr(S, FileAtLeast70, Name);
}

void TRCPoint::Store(TStream& S) {
    S.WriteDouble(FX);
    S.WriteDouble(FZ);
    WriteStr(S, Name);
}

void TRCPoint::Assign(const TRCPoint& Source) {
    FX = Source.FX;
    FZ = Source.FZ;
    Name = Source.Name;
}

void TRCPoint::DumpFields(TObjectDumper& D) const {
    D.Field("X", FX);
    D.Field("Z", FZ);
    D.Field("Name", Name);
}

// --- THookPoint ---

THookPoint::THookPoint(double AX, double AZ)
    : TRCPoint(AX, AZ), fLayerIndex(-1), fProfilIndex(-1), FEditWL(true) {}

// The pointers are set before the hooked state, because GetX and GetZ go through them once the
// point counts as hooked. AHookTop and AHookLeft choose which corner of the layer's column box the
// point sits on.
void THookPoint::HookTo(TAbstractProfil* AProfil, TLayer* ALayer, bool AHookTop, bool AHookLeft) {
    FProfil = AProfil;
    FLayer = ALayer;
    FHookTop = AHookTop;
    FHookLeft = AHookLeft;
    SetHooked(true);
}

// The point falls back to its own FX and FZ, not to the place the borehole last gave it. The two
// indexes stay until refreshIndexes sets them to -1.
void THookPoint::Release() {
    FProfil = nullptr;
    FLayer = nullptr;
    fHooked = false;
}

// The value from OnGetProfilX is taken as the middle of the column, and the point moves half a
// width to its side: middle 50 and width 4 give 48 on the left and 52 on the right. A hooked point
// without the callback starts from 0, not from FX.
double THookPoint::GetX() const {
    if (!Hooked()) return FX;
    TObject* b = FProfil;
    double x = OnGetProfilX ? OnGetProfilX(b) : 0;
    if (OnGetColumnWidth) {
        const double half = OnGetColumnWidth(b) / 2;
        x += FHookLeft ? -half : half;
    }
    return x;
}

// Depths count downward and Z upward, so the depth is subtracted: a borehole top at 100 and a
// layer boundary at 3.5 give 96.5. The upper boundary comes from SndDepth and the lower one from
// Depth.
double THookPoint::GetZ() const {
    if (!Hooked()) return FZ;
    TObject* b = FProfil;
    const double top = OnGetProfilZ ? OnGetProfilZ(b) : 0;
    return top - (FHookTop ? FLayer->SndDepth() : FLayer->Depth());
}

QString THookPoint::Caption() const {
    double z = GetZ();
    // The offset goes into the displayed text only. GetZ, and with it the drawn line, does not
    // contain it.
    if (Hooked() && OnGetZOffset) z += OnGetZOffset(FProfil);
    return QStringLiteral("X:") + fixed2(GetX()) + QStringLiteral("  Z:") + fixed2(z) +
           QStringLiteral(" - ") + (Hooked() ? QStringLiteral("Eingehängt") : QStringLiteral("Freier Punkt"));
}

void THookPoint::Load(TStream& S) {
    TRCPoint::Load(S);
    fHooked = S.ReadBool();
    FHookLeft = S.ReadBool();
    FHookTop = S.ReadBool();
    // Pointers cannot be stored, so only the indexes are read here. FProfil and FLayer are not set
    // before ResetIndexInfo runs.
    fLayerIndex = ReadHeldWhole(S, ranges::ItemIndex);
    fProfilIndex = ReadHeldWhole(S, ranges::BoreholeIndex);
    // Files before this version have no byte for the water level. Reading one anyway would shift
    // everything that follows in the stream.
    if (FileAtLeast63) {
        FWaterLevelSymbol = static_cast<TWaterlevelType>(ReadCheckedWhole(S, ranges::WaterLevelKind, TStored::Byte));
    } else {
        FWaterLevelSymbol = wlNone;
    }
}

// Without OnGetProfilIndex a hooked point keeps the borehole index it had. A layer that is no
// longer in its borehole's list should come out as -1, and ResetIndexInfo releases such a point
// after the next load.
void THookPoint::refreshIndexes() {
    if (Hooked()) {
        fLayerIndex = FProfil->Layers() ? FProfil->Layers()->IndexOf(FLayer) : -1;
        if (OnGetProfilIndex) fProfilIndex = OnGetProfilIndex(static_cast<TObject*>(FProfil));
    } else {
        fLayerIndex = -1;
        fProfilIndex = -1;
    }
}

void THookPoint::Store(TStream& S) {
    // Boreholes and layers may have been added, removed or reordered since loading, so the indexes
    // are taken from the pointers just before they are written.
    refreshIndexes();
    TRCPoint::Store(S);
    S.WriteBool(fHooked);
    S.WriteBool(FHookLeft);
    S.WriteBool(FHookTop);
    S.WriteInt32(fLayerIndex);
    S.WriteInt32(fProfilIndex);
    S.WriteByte(FWaterLevelSymbol);
}

// Copies the hook by pointer, so source and copy hang on the same borehole and layer. The
// callbacks are not copied; the target needs them from MakePoint or HookEvents. A source that is a
// plain TRCPoint changes only the coordinates and the name.
void THookPoint::Assign(const TRCPoint& Source) {
    TRCPoint::Assign(Source);
    if (const auto* h = dynamic_cast<const THookPoint*>(&Source)) {
        FLayer = h->FLayer;
        FProfil = h->FProfil;
        fHooked = h->fHooked;
        FHookLeft = h->FHookLeft;
        FHookTop = h->FHookTop;
        fLayerIndex = h->fLayerIndex;
        fProfilIndex = h->fProfilIndex;
        FWaterLevelSymbol = h->FWaterLevelSymbol;
        FEditWL = h->FEditWL;
    }
}

void THookPoint::ResetIndexInfo() {
    // Without the callback nothing can be resolved, so the point is left untouched instead of
    // being released, and a later call can still succeed.
    if (!OnGetProfilByIndex) return;
    if (fProfilIndex < 0 || fLayerIndex < 0) {
        Release();
        return;
    }
    auto* profil = dynamic_cast<TAbstractProfil*>(OnGetProfilByIndex(fProfilIndex));
    TLayer* layer = nullptr;
    if (profil && profil->Layers() && fLayerIndex < profil->Layers()->Count())
        layer = profil->Layers()->ItemAs<TLayer>(fLayerIndex);
    // An index that leads to no borehole or no layer, for example layer 7 in a borehole with 5
    // layers, frees the point instead of leaving it half hooked.
    if (!profil || !layer) {
        Release();
        return;
    }
    // Only the pointers are filled in. Whether the point is hooked remains as it was loaded, so a
    // free point does not become hooked here.
    FProfil = profil;
    FLayer = layer;
}

void THookPoint::DumpFields(TObjectDumper& D) const {
    TRCPoint::DumpFields(D);
    D.Field("Hooked", fHooked);
    D.Field("HookLeft", FHookLeft);
    D.Field("HookTop", FHookTop);
    D.Field("LayerIndex", fLayerIndex);
    D.Field("ProfilIndex", fProfilIndex);
    D.Field("WaterLevelSymbol", int(FWaterLevelSymbol));
}

// --- TPolyLine ---

TPolyLine::TPolyLine()
    : fStyle(psSolid), fColor(0), fLineWidth(kv::LineWidth),
      FLinePoints(std::make_unique<TObjectList>(true, 0)) {}

// Makes no point list, unlike the default constructor. LoadLine, StoreLine and AddPoint create one
// on demand, and code that reads FLinePoints has to allow for null.
TPolyLine::TPolyLine(TBlank b) : TDrawItem(b) {}

TPolyLine::~TPolyLine() = default;

std::vector<TPoint> TPolyLine::PicturePoints() const {
    std::vector<TPoint> pts;
    if (!FLinePoints) return pts;
    pts.reserve(size_t(FLinePoints->Count()));
    for (TObject* o : *FLinePoints)
        if (auto* p = dynamic_cast<TPLPoint*>(o)) pts.push_back(p->P);
    return pts;
}

std::vector<TD2DPoint2F> TPolyLine::DIPPoints() const {
    std::vector<TD2DPoint2F> out;
    for (TPoint p : PicturePoints())
        out.push_back(PointMM10ToDIP(p));
    return out;
}

// The bounding box of the points, widened by GripSize on each side to leave room for the mark
// squares. The widening is done in 64 bits, so points at the end of the 32-bit range do not wrap
// round. Fewer than two points give an empty rectangle at the origin.
TRect TPolyLine::GetDrawRect() const {
    const std::vector<TPoint> pts = PicturePoints();
    if (pts.size() < 2) return TRect{0, 0, 0, 0};
    TRect r{pts[0].X, pts[0].Y, pts[0].X, pts[0].Y};
    for (TPoint p : pts) {
        r.Left = std::min(r.Left, p.X);
        r.Right = std::max(r.Right, p.X);
        r.Top = std::min(r.Top, p.Y);
        r.Bottom = std::max(r.Bottom, p.Y);
    }
    return TRect{Clamp32(int64_t{r.Left} - GripSize), Clamp32(int64_t{r.Top} - GripSize),
                 Clamp32(int64_t{r.Right} + GripSize), Clamp32(int64_t{r.Bottom} + GripSize)};
}

// Moves the points by the distance between the two top-left corners and ignores R's size. The
// margin of GetDrawRect is part of both rectangles and cancels out, so R has to come from a moved
// GetDrawRect: a Left going from 90 to 120 shifts each point by 30.
void TPolyLine::SetDrawRect(const TRect& R) {
    const TRect cur = GetDrawRect();
    const int32_t dx = R.Left - cur.Left, dy = R.Top - cur.Top;
    if (!FLinePoints) return;
    for (TObject* o : *FLinePoints)
        if (auto* p = dynamic_cast<TPLPoint*>(o)) {
            p->P.X += dx;
            p->P.Y += dy;
        }
}

void TPolyLine::DrawMarked(TPoint OffSet, TCanvas& Canvas) {
    if (!FMarked) return;
    for (TPoint p : PicturePoints())
        DrawMarkSquare(TPoint{p.X + OffSet.X, p.Y + OffSet.Y}, Canvas, MarkColor);
}

bool TPolyLine::GetValid() const {
    return PointCount() >= 2;
}

TD2DMatrix3x2F TPolyLine::GetTransformation() const {
    return TD2DMatrix3x2F::Identity();
}

void TPolyLine::StoreLine(TStream& S) {
    S.WriteInt32(fColor);
    S.WriteInt32(fLineWidth);
    S.WriteByte(fStyle);
    // A line without a list is written with an empty one, so LoadLine finds a list record at this
    // place.
    if (!FLinePoints) FLinePoints = std::make_unique<TObjectList>(true, 0);
    FLinePoints->DestroyObjects = true;
    FLinePoints->WriteData(S);
}

// The order of the fields matches StoreLine. PointClass names the one class allowed in the list:
// TPLPoint for page lines, THookPoint for the lines in real coordinates.
void TPolyLine::LoadLine(TStream& S, const char* PointClass) {
    fColor = ReadHeldWhole(S, ranges::Color);
    fLineWidth = ReadHeldWhole(S, ranges::LineWidth);
    fStyle = readPenStyle(S);
    if (!FLinePoints) FLinePoints = std::make_unique<TObjectList>(true, 0);
    readPointList(*FLinePoints, S, PointClass);
}

void TPolyLine::Store(TStream& S) {
    StoreLine(S);
}

void TPolyLine::Load(TStream& S) {
    LoadLine(S, TPLPoint::StaticClassName);
}

void TPolyLine::ApplyPen(TCanvas& Canvas) const {
    Canvas.Pen().Style = fStyle;
    Canvas.Pen().Width = fLineWidth;
    Canvas.Pen().Color = fColor;
}

void TPolyLine::Draw(TPoint OffSet, TCanvas& Canvas) {
    std::vector<TPoint> pts = PicturePoints();
    // A line that meets no box is drawn in one go. Only one that crosses a box is cut into pieces,
    // edge by edge.
    if (pts.size() >= 2 && brokenByKeepClear(pagePoints(OffSet), false)) {
        ApplyPen(Canvas);
        strokeOutsideKeepClear(Canvas, pagePoints(OffSet), false);
    } else if (pts.size() >= 2) {
        ApplyPen(Canvas);
        Canvas.MoveTo(pts[0].X + OffSet.X, pts[0].Y + OffSet.Y);
        for (size_t i = 1; i < pts.size(); ++i)
            Canvas.LineTo(pts[i].X + OffSet.X, pts[i].Y + OffSet.Y);
    }
    DrawMarked(OffSet, Canvas);
}

std::vector<TPoint> TPolyLine::pagePoints(TPoint OffSet) const {
    std::vector<TPoint> pts = PicturePoints();
    for (TPoint& p : pts)
        p = TPoint{p.X + OffSet.X, p.Y + OffSet.Y};
    return pts;
}

namespace {

/// The edges of the line through Points, each from a point to the next (closed: back to the first).
template <class P, class X, class Y>
std::vector<TLineSegment> edgesThrough(const std::vector<P>& Points, bool Closed, X PointX, Y PointY) {
    // The accessors let the same code serve page points with X and Y and screen points with x and
    // y. The closing edge is added only from three points on, as with two it would run back over
    // the first edge: four points give three edges when open and four when closed.
    std::vector<TLineSegment> edges;
    auto edge = [&](const P& A, const P& B) {
        edges.push_back({double(PointX(A)), double(PointY(A)), double(PointX(B)), double(PointY(B))});
    };
    // Written as i + 1 < size because size() - 1 would wrap to a huge number for an empty list.
    for (size_t i = 0; i + 1 < Points.size(); ++i)
        edge(Points[i], Points[i + 1]);
    if (Closed && Points.size() > 2) edge(Points.back(), Points.front());
    return edges;
}

std::vector<TLineSegment> pageEdges(const std::vector<TPoint>& Points, bool Closed) {
    return edgesThrough(Points, Closed, [](TPoint A) { return A.X; }, [](TPoint A) { return A.Y; });
}

} // namespace

// Testing for an empty box list first spares the usual line the building of its edges.
bool TPolyLine::brokenByKeepClear(const std::vector<TPoint>& Points, bool Closed) const {
    return !FKeepClear.empty() && AnyBroken(pageEdges(Points, Closed), FKeepClear);
}

void TPolyLine::strokeOutsideKeepClear(TCanvas& Canvas, const std::vector<TPoint>& Points, bool Closed) const {
    for (const TLineSegment& edge : pageEdges(Points, Closed))
        for (const TLineSegment& s : SegmentsOutside(edge, FKeepClear)) {
            Canvas.MoveTo(Round32(s.X1), Round32(s.Y1));
            Canvas.LineTo(Round32(s.X2), Round32(s.Y2));
        }
}

// Strokes the line in DIPs and leaves its geometry in ShapeGeometry for hit testing. Fill is
// handed over for the whole polygon in either case, so the boxes to keep clear interrupt the
// outline but not the filling.
void TPolyLine::strokeOnScreen(TDirect2DCanvas& Canvas, const std::vector<TD2DPoint2F>& Points, bool Closed,
                               const TD2DBrush* Fill) {
    TD2DRenderTarget& rt = Canvas.RenderTarget();
    auto brush = Canvas.CreateBrush(fColor);
    const TD2DStrokeStylePtr stroke = D2DStrokeStyle(fStyle);
    // The stored width is halved for the screen but does not fall below 1: a width of 6 becomes 3,
    // a width of 1 stays 1 instead of 0.5.
    const float width = std::max(1.0f, fLineWidth / 2.0f);
    // the boxes to keep clear where the screen draws them
    std::vector<TClearBox> clear;
    for (const TClearBox& b : FKeepClear)
        clear.push_back({MM10ToDIP(float(b.Left)), MM10ToDIP(float(b.Top)), MM10ToDIP(float(b.Right)),
                         MM10ToDIP(float(b.Bottom))});
    // The edges are in DIPs here, which is why the boxes were converted first. Comparing them with
    // FKeepClear directly would mix two units.
    const std::vector<TLineSegment> edges = edgesThrough(
        Points, Closed, [](TD2DPoint2F A) { return A.x; }, [](TD2DPoint2F A) { return A.y; });
    if (clear.empty() || !AnyBroken(edges, clear)) {
        ShapeGeometry = Closed ? D2DPolygonRT(rt, Points, width, brush.get(), Fill, stroke.get())
                               : D2DPolylineRT(rt, Points, width, brush.get(), stroke.get());
        return;
    }
    // the whole line stays the hit geometry; only its pieces outside the boxes are stroked
    ShapeGeometry = Closed ? D2DPolygonRT(rt, Points, width, nullptr, Fill, stroke.get())
                           : D2DPolylineRT(rt, Points, width, nullptr, stroke.get());
    for (const TLineSegment& edge : edges)
        for (const TLineSegment& s : SegmentsOutside(edge, clear))
            rt.DrawLine({float(s.X1), float(s.Y1)}, {float(s.X2), float(s.Y2)}, brush.get(), width, stroke.get());
}

void TPolyLine::Draw(TDirect2DCanvas& Canvas) {
    const std::vector<TD2DPoint2F> pts = DIPPoints();
    if (pts.size() < 2) return;
    // TPolygon::Draw forwards to this method, and the cast is what closes its outline.
    strokeOnScreen(Canvas, pts, dynamic_cast<TPolygon*>(this) != nullptr);
    DrawHovered(Canvas);
    if (FMarked)
        for (TD2DPoint2F p : pts)
            D2DMarkPoint(Canvas, p);
}

// A hit marks the line, but a miss does not remove a mark, so the caller has to clear old marks
// itself. The tolerance of 20 means 10 units, or 1 mm, on either side of the line. R is empty in
// both cases.
TCursorPos TPolyLine::IsHit(TPoint Pos, TRect& R) {
    R = TRect{0, 0, 0, 0};
    const std::vector<TPoint> pts = PicturePoints();
    for (size_t i = 0; i + 1 < pts.size(); ++i)
        if (PointNearSegment(pts[i], pts[i + 1], Pos, 20)) {
            FMarked = true;
            return cpInSpecial;
        }
    return cpNone;
}

TCursorPos TPolyLine::D2IsHit(TD2DPoint2F Coordinates, const TD2DMatrix3x2F& Transform, TDrawItem*& HitItem) {
    HitItem = nullptr;
    if (!ShapeGeometry) return cpNone;
    // Tests a stroke 3 units wide, independent of the line's own width, so a thin line can still
    // be caught. The inside of a TPolygon is no hit for this reason.
    if (ShapeGeometry->StrokeContainsPoint(Coordinates, 3.0f, nullptr, GetTransformation() * Transform,
                                           0.25f)) {
        HitItem = this;
        return cpInSpecial;
    }
    return cpNone;
}

// Points have to be page positions already, as no offset is added here. The line is drawn open;
// TSoilPolygon gets its closed outline by repeating the first point at the end.
void TPolyLine::DrawGdiPlusLine(TCanvas& Canvas, const std::vector<TPoint>& Points) {
    if (Points.size() < 2) return;
    ApplyPen(Canvas);
    Canvas.Brush().Style = bsClear;
    if (brokenByKeepClear(Points, false))
        strokeOutsideKeepClear(Canvas, Points, false);
    else
        Canvas.Polyline(Points);
}

void TPolyLine::AddPoint(TPoint Pos) {
    if (!FLinePoints) FLinePoints = std::make_unique<TObjectList>(true, 0);
    FLinePoints->Add(new TPLPoint(Pos.X, Pos.Y));
}

void TPolyLine::DumpFields(TObjectDumper& D) const {
    // Eight hexadecimal digits padded with zeros, so 255 is written as $000000FF. The cast to
    // unsigned keeps a negative colour value from being written with a minus sign.
    D.Field("Color", QStringLiteral("$%1").arg(uint32_t(fColor), 8, 16, QLatin1Char('0')).toUpper());
    D.Field("LineWidth", fLineWidth);
    D.Field("Style", int(fStyle));
    D.Object("LinePoints", FLinePoints.get());
}

// --- TPolygon ---

void TPolygon::Draw(TPoint OffSet, TCanvas& Canvas) {
    const std::vector<TPoint> pts = pagePoints(OffSet);
    if (pts.size() >= 2) {
        ApplyPen(Canvas);
        // The canvas fills a polygon with its current brush, so the brush is cleared to let what
        // lies beneath show through.
        Canvas.Brush().Style = bsClear;
        if (brokenByKeepClear(pts, true))
            strokeOutsideKeepClear(Canvas, pts, true);
        else
            Canvas.Polygon(pts);
    }
    DrawMarked(OffSet, Canvas);
}

void TPolygon::Draw(TDirect2DCanvas& Canvas) {
    TPolyLine::Draw(Canvas);
}

// --- TRealPolygon ---

int32_t TRealPolygon::HorzScale() const {
    return OnGetHorzScale ? OnGetHorzScale() : 1;
}

int32_t TRealPolygon::VertScale() const {
    return OnGetVertScale ? OnGetVertScale() : 1;
}

// Without a converter, page units are used as real ones unchanged. RealToScreen does the same in
// the other direction, so a line without callbacks still works on plain page coordinates.
void TRealPolygon::ScreenToReal(TPoint P, double& X, double& Z) const {
    if (OnConvertPoint) {
        OnConvertPoint(P, X, Z);
        return;
    }
    X = P.X;
    Z = P.Y;
}

TPoint TRealPolygon::RealToScreen(double X, double Z) const {
    if (OnConvertReal) return OnConvertReal(X, Z);
    return TPoint{Round32(X), Round32(Z)};
}

// The result has to stay a THookPoint: PointCopies and TakePoints cast it to that class without a
// check, and Load accepts no other class in the list. The caller owns the point until a list takes
// it.
TRCPoint* TRealPolygon::MakePoint(double X, double Z) {
    // A new point knows the line's borehole geometry at once (HookEvents reaches only the points that
    // are there when it runs), so a point added later follows its column once it is hooked.
    auto* p = new THookPoint(X, Z);
    p->OnGetProfilX = OnGetProfilX;
    p->OnGetProfilZ = OnGetProfilZ;
    p->OnGetColumnWidth = OnGetColumnWidth;
    p->OnGetProfilIndex = OnGetProfilIndex;
    p->OnGetProfilByIndex = OnGetProfilByIndex;
    p->OnGetZOffset = OnGetZOffset;
    return p;
}

std::vector<TPoint> TRealPolygon::PicturePoints() const {
    std::vector<TPoint> pts;
    if (!FLinePoints) return pts;
    // X() and Z() are asked anew at each call, so a hooked point follows its borehole whenever
    // that moves, without any update of the line.
    for (TObject* o : *FLinePoints)
        if (auto* p = dynamic_cast<TRCPoint*>(o)) pts.push_back(RealToScreen(p->X(), p->Z()));
    return pts;
}

int32_t TRealPolygon::IndexOfPoint(const TRCPoint* P) const {
    return FLinePoints && P ? FLinePoints->IndexOf(P) : -1;
}

TRect TRealPolygon::GetDrawRect() const {
    if (PointCount() < 2) return TRect{0, 0, 0, 0};
    // The limits start inverted, with the minimum at the largest double and the maximum at its
    // negative, so the first point replaces all four.
    double minX = std::numeric_limits<double>::max(), maxX = -minX, minZ = minX, maxZ = -minX;
    for (TObject* o : *FLinePoints)
        if (auto* p = dynamic_cast<TRCPoint*>(o)) {
            minX = std::min(minX, p->X());
            maxX = std::max(maxX, p->X());
            minZ = std::min(minZ, p->Z());
            maxZ = std::max(maxZ, p->Z());
        }
    // Z grows upward and page Y downward, so Top, taken from the smallest Z, holds the larger Y.
    // That is why 16 is added to Top and subtracted from Bottom to widen the rectangle, and why
    // Top <= Bottom must not be assumed for it.
    const TPoint a = RealToScreen(minX, minZ), b = RealToScreen(maxX, maxZ);
    // widened in 64 bits: points far out stand at the saturated ends of the range
    return TRect{Clamp32(int64_t{a.X} - 16), Clamp32(int64_t{a.Y} + 16), Clamp32(int64_t{b.X} + 16),
                 Clamp32(int64_t{b.Y} - 16)};
}

void TRealPolygon::SetDrawRect(const TRect& R) {
    const TRect cur = GetDrawRect();
    // Turns a shift in 1/10 mm on the page into metres: at a scale of 1:500 a move by 20 gives 500
    // * 20 / 10000 = 1 m. For dz the difference is reversed, as moving up the page lowers Y but
    // raises Z.
    const double dx = double(HorzScale()) * (R.Left - cur.Left) / 10000.0;
    const double dz = double(VertScale()) * (cur.Top - R.Top) / 10000.0;
    if (!FLinePoints) return;
    for (TObject* o : *FLinePoints)
        if (auto* p = dynamic_cast<TRCPoint*>(o)) {
            // Starts from the stored coordinates, not from X() and Z(), which for a hooked point
            // would mix the borehole's place into them.
            p->SetX(p->StoredX() + dx);
            p->SetZ(p->StoredZ() + dz);
        }
}

void TRealPolygon::DrawMarked(TPoint OffSet, TCanvas& Canvas) {
    TPolyLine::DrawMarked(OffSet, Canvas);
}

void TRealPolygon::DrawMarked(TDirect2DCanvas& Canvas) {
    TDrawItem::DrawMarked(Canvas);
    if (!FMarked || !FLinePoints) return;
    for (TObject* o : *FLinePoints) {
        auto* p = dynamic_cast<TRCPoint*>(o);
        if (!p) continue;
        const auto* h = dynamic_cast<THookPoint*>(p);
        // Hooked points get the red brush and free ones the usual mark brush. The geometry kept in
        // the point is what D2PointHit tests, and it is made only while the line is marked.
        const TD2DBrush* brush = h && h->Hooked() ? RedBrush().get() : MarkBrush().get();
        p->Geometry = D2DMarkPoint(Canvas, PointMM10ToDIP(RealToScreen(p->X(), p->Z())), brush);
    }
}

// A closed area needs at least three points. TRealPolyLine lowers this to two.
bool TRealPolygon::GetValid() const {
    return PointCount() > 2;
}

void TRealPolygon::Store(TStream& S) {
    StoreLine(S);
    WriteStr(S, FName);
}

void TRealPolygon::Load(TStream& S) {
    LoadLine(S, THookPoint::StaticClassName);
    ReadStr(S, FileAtLeast70, FName);
}

namespace {

/// A point's name on a line: its left end and foot (1/10 mm, the line's own coordinates).
struct TLineLabel {
    TPoint At;
    QString Text;
};

/// The boxes of a line's point names: each ends at its point's foot and reaches right up to the next
/// name on its right (the rightmost one as wide as its text), two lines high at most, so that names of
/// near points do not run into each other.
std::vector<TRect> lineLabelBoxes(const std::vector<TLineLabel>& Labels, const TStreamFont& Font) {
    const int64_t line = int64_t(std::ceil(TextBoxLineHeight(Font)));
    std::vector<TRect> boxes;
    boxes.reserve(Labels.size());
    for (const TLineLabel& l : Labels) {
        // Each name starts with its full text width plus 1 and is cut off 10 units before the
        // nearest name to its right, but not left of its own start. A name at X 100 with a width
        // of 80 would end at 181; with another name at 150 it ends at 140, and with one at 105 it
        // shrinks to zero width. Names at the same X do not limit each other.
        int64_t right = int64_t{l.At.X} + int64_t(std::ceil(TextBoxWidth(l.Text, Font))) + 1;
        for (const TLineLabel& n : Labels)
            if (n.At.X > l.At.X) right = std::min<int64_t>(right, std::max<int64_t>(l.At.X, int64_t{n.At.X} - 10));
        boxes.push_back(TRect{l.At.X, Clamp32(int64_t{l.At.Y} - 2 * line), Clamp32(right), l.At.Y});
    }
    return boxes;
}

TTextBoxFormat lineLabelFormat() {
    TTextBoxFormat f;
    f.Centred = false;
    f.Bottom = true;
    return f;
}

/// The water-level signs of a line's points (at their points) and the names of its points.
std::vector<std::pair<TPoint, TSymbol*>> labelPoints(const TRealPolygon& Line, std::vector<TLineLabel>* Labels) {
    std::vector<std::pair<TPoint, TSymbol*>> signs;
    if (Line.PointCount() == 0) return signs;
    for (TObject* o : Line.LinePoints()) {
        auto* p = dynamic_cast<TRCPoint*>(o);
        if (!p) continue;
        const TPoint pt = Line.RealToScreen(p->X(), p->Z());
        const auto* h = dynamic_cast<THookPoint*>(p);
        TSymbol* sym = nullptr;
        // Signs are collected only while SymbolLibrary exists. A point without a water level, or
        // whose symbol is not found, still gets its name, placed directly at the point.
        if (h && h->WaterLevelSymbol() != wlNone && SymbolLibrary)
            sym = SymbolLibrary->GetSymbol(waterLevelSymbolID(h->WaterLevelSymbol()));
        if (sym) signs.emplace_back(pt, sym);
        // the name beside the water-level sign, else at the point
        if (!p->Name.isEmpty())
            Labels->push_back(
                TLineLabel{TPoint{sym ? Clamp32(int64_t{pt.X} + sym->Width() / 2 + 10) : pt.X, pt.Y}, p->Name});
    }
    return signs;
}

} // namespace

void TRealPolygon::DrawLabels(TPoint OffSet, TCanvas& Canvas) {
    std::vector<TLineLabel> labels;
    const std::vector<std::pair<TPoint, TSymbol*>> signs = labelPoints(*this, &labels);
    // The loop runs only when labelPoints found symbols, so SymbolLibrary needs no test here. A
    // sign is centred on its point and stands on it: a width of 40 and a height of 30 at (200,
    // 100) put its top-left corner at (180, 70).
    for (const auto& [pt, sym] : signs)
        SymbolLibrary->DrawSymbol(pt.X + OffSet.X - sym->Width() / 2, pt.Y + OffSet.Y - sym->Height(), sym->ID,
                                  Canvas);
    Canvas.Brush().Style = bsClear;
    TStreamFont font;
    font.Assign(Canvas.Font());
    // The boxes are laid out in the line's own coordinates and OffSet is added afterwards, so the
    // same layout serves printing and screen.
    const std::vector<TRect> boxes = lineLabelBoxes(labels, font);
    for (size_t i = 0; i < labels.size(); ++i) {
        const TRect& b = boxes[i];
        DrawTextBox(Canvas, labels[i].Text,
                    TRect{Clamp32(int64_t{b.Left} + OffSet.X), Clamp32(int64_t{b.Top} + OffSet.Y),
                          Clamp32(int64_t{b.Right} + OffSet.X), Clamp32(int64_t{b.Bottom} + OffSet.Y)},
                    font, lineLabelFormat());
    }
}

void TRealPolygon::DrawLabels(TDirect2DCanvas& Canvas) {
    std::vector<TLineLabel> labels;
    const std::vector<std::pair<TPoint, TSymbol*>> signs = labelPoints(*this, &labels);
    for (const auto& [pt, sym] : signs) {
        const TD2DPoint2F at = PointMM10ToDIP(pt);
        const float w = MM10ToDIP(float(sym->Width())), hgt = MM10ToDIP(float(sym->Height()));
        SymbolLibrary->DrawSymbol(sym->ID, TD2DPoint2F{at.x - w / 2, at.y - hgt}, Canvas);
    }
    const TStreamFont font = StreamFontOfScreen(Canvas);
    // The names are laid out in 1/10 mm and only the finished boxes are converted to DIPs, which
    // keeps the rule for neighbouring names the same as on paper.
    const std::vector<TRect> boxes = lineLabelBoxes(labels, font);
    for (size_t i = 0; i < labels.size(); ++i)
        D2DDrawTextBox(Canvas, labels[i].Text, RectMM10ToDIP(boxes[i]), font, lineLabelFormat());
}

void TRealPolygon::Draw(TPoint OffSet, TCanvas& Canvas) {
    const std::vector<TPoint> pts = pagePoints(OffSet);
    if (pts.size() >= 2) {
        ApplyPen(Canvas);
        Canvas.Brush().Style = bsClear;
        if (brokenByKeepClear(pts, true))
            strokeOutsideKeepClear(Canvas, pts, true);
        else
            Canvas.Polygon(pts);
        DrawLabels(OffSet, Canvas);
    }
    DrawMarked(OffSet, Canvas);
}

// The last steps of each screen drawing in real coordinates, shared with TRealPolyLine and
// TSoilPolygon. It has to follow strokeOnScreen, or the line and its filling would cover the names
// and marks.
void TRealPolygon::finishOnScreen(TDirect2DCanvas& Canvas) {
    DrawLabels(Canvas);
    DrawHovered(Canvas);
    DrawMarked(Canvas);
}

void TRealPolygon::Draw(TDirect2DCanvas& Canvas) {
    const std::vector<TD2DPoint2F> pts = DIPPoints();
    if (pts.size() < 2) return;
    strokeOnScreen(Canvas, pts, true);
    finishOnScreen(Canvas);
}

TCursorPos TRealPolygon::IsHit(TPoint Pos, TRect& R) {
    const std::vector<TPoint> pts = PicturePoints();
    // Sets the mark on a hit and also clears it on a miss, while TPolyLine::IsHit only sets it.
    // With fewer than three points there is no area, and the test fails.
    FMarked = pts.size() >= 3 && PointInPolygon(pts, Pos);
    if (FMarked) {
        R = GetDrawRect();
        return cpInSpecial;
    }
    R = TRect{0, 0, 0, 0};
    return cpNone;
}

TCursorPos TRealPolygon::D2IsHitObject(TD2DPoint2F Coordinates, const TD2DMatrix3x2F& Transform,
                                       TObject*& HitItem) {
    HitItem = nullptr;
    // Points are tried before the area, because a point's mark partly lies inside the polygon and
    // the area would otherwise win. HitItem is then the point itself, whereas D2IsHit returns the
    // line with the same cursor.
    if (FMarked)
        if (TRCPoint* p = D2PointHit(Coordinates, Transform)) {
            HitItem = p;
            return cpInCrossLayerPoint;
        }
    TDrawItem* item = nullptr;
    const TCursorPos r = D2IsHit(Coordinates, Transform, item);
    HitItem = item;
    return r;
}

TCursorPos TRealPolygon::D2IsHit(TD2DPoint2F Coordinates, const TD2DMatrix3x2F& Transform,
                                 TDrawItem*& HitItem) {
    HitItem = nullptr;
    if (FMarked && D2PointHit(Coordinates, Transform)) {
        HitItem = this;
        return cpInCrossLayerPoint;
    }
    // Any place inside the outline counts as a hit, unlike TPolyLine, where only the stroke does.
    if (ShapeGeometry &&
        ShapeGeometry->FillContainsPoint(Coordinates, GetTransformation() * Transform, 0.25f)) {
        HitItem = this;
        return cpInSpecial;
    }
    return cpNone;
}

void TRealPolygon::AddPoint(TPoint Pos) {
    double x = 0, z = 0;
    ScreenToReal(Pos, x, z);
    if (!FLinePoints) FLinePoints = std::make_unique<TObjectList>(true, 0);
    FLinePoints->Add(MakePoint(x, z));
}

// Without this, points hooked to B would keep a pointer to a borehole that is going away. They
// stay in the line and fall back to their own stored coordinates.
void TRealPolygon::DeleteProfil(TObject* B) {
    if (!FLinePoints || !B) return;
    for (TObject* o : *FLinePoints)
        if (auto* h = dynamic_cast<THookPoint*>(o))
            if (h->Profil() && static_cast<TObject*>(h->Profil()) == B) h->Release();
}

void TRealPolygon::DeleteLayer(TLayer* L) {
    if (!FLinePoints || !L) return;
    // Frees only the points on this one layer; points hooked to other layers of the same borehole
    // keep their hook.
    for (TObject* o : *FLinePoints)
        if (auto* h = dynamic_cast<THookPoint*>(o))
            if (h->Layer() == L) h->Release();
}

TRCPoint* TRealPolygon::InsertPoint(TPoint Pos) {
    // With up to two points there is no choice of edge yet, so the new point simply goes to the
    // end.
    if (PointCount() <= 2) {
        AddPoint(Pos);
        return dynamic_cast<TRCPoint*>(FLinePoints->Last());
    }
    const std::vector<TPoint> pts = PicturePoints();
    const size_t n = pts.size();
    size_t best = 0;
    double bestDist = std::numeric_limits<double>::max();
    for (size_t i = 0; i < n; ++i) {
        // The modulo brings in the closing edge from the last point back to the first. If that one
        // is nearest in a line of four points, best is 3 and the new point is inserted at 4, which
        // is the end of the list. Among equal distances the first edge wins.
        const double d = distanceToLine(pts[i], pts[(i + 1) % n], Pos);
        if (d < bestDist) {
            bestDist = d;
            best = i;
        }
    }
    double x = 0, z = 0;
    ScreenToReal(Pos, x, z);
    TRCPoint* p = MakePoint(x, z);
    FLinePoints->Insert(int32_t(best) + 1, p);
    return p;
}

void TRealPolygon::DeletePoint(TRCPoint* P) {
    const int32_t i = IndexOfPoint(P);
    if (i < 0) return;
    // LetGo has to run while the point still exists, since FreeAt destroys it. P must not be used
    // after this method returns; a point that is not in this line is left alone.
    LetGo(TLeaveKind::SectionLine, P);
    FLinePoints->FreeAt(i);
}

TRCPoint* TRealPolygon::D2PointHit(TD2DPoint2F Coordinates, const TD2DMatrix3x2F& Transform) {
    if (!FLinePoints) return nullptr;
    const TD2DMatrix3x2F m = GetTransformation() * Transform;
    for (TObject* o : *FLinePoints) {
        auto* p = dynamic_cast<TRCPoint*>(o);
        // A point has no geometry until its line has been drawn marked. Where marks overlap, the
        // point earlier in the list is returned.
        if (p && p->Geometry && p->Geometry->FillContainsPoint(Coordinates, m, 0.25f)) return p;
    }
    return nullptr;
}

int32_t TRCPoint::Edit() {
    return dynamic_cast<THookPoint*>(this) ? RunEditor(QStringLiteral("THookPoint"), this) : EditNothingDone;
}

int32_t TRealPolygon::Edit() {
    return RunEditor(QStringLiteral("TRealPolygon"), this);
}

std::vector<std::unique_ptr<THookPoint>> TRealPolygon::PointCopies() const {
    std::vector<std::unique_ptr<THookPoint>> copies;
    if (!FLinePoints) return copies;
    for (TObject* o : *FLinePoints) {
        auto* p = dynamic_cast<THookPoint*>(o);
        if (!p) continue;
        // The const_cast is needed only because MakePoint is not declared const; it creates a new
        // point and leaves the line unchanged.
        std::unique_ptr<THookPoint> c(static_cast<THookPoint*>(const_cast<TRealPolygon*>(this)->MakePoint(0, 0)));
        c->Assign(*p);
        // the position on the real line, computed while the original knows its borehole
        c->SetX(p->X());
        c->SetZ(p->Z());
        c->SetEditWL(true);
        copies.push_back(std::move(c));
    }
    return copies;
}

// Copies the given points, so the caller keeps ownership of them. They must not be the line's own
// points, as those are deleted before the copying starts.
void TRealPolygon::TakePoints(const std::vector<THookPoint*>& Points) {
    if (!FLinePoints) return;
    const std::vector<TObject*> old(FLinePoints->begin(), FLinePoints->end());
    for (TObject* o : old)
        LetGo(TLeaveKind::SectionLine, o);
    // The list is emptied before the old points are deleted, so that it holds no pointer to a
    // deleted one. LetGo has been called for each of them before that, while they all still
    // existed.
    FLinePoints->Clear();
    for (TObject* o : old) delete o;
    for (THookPoint* c : Points) {
        auto* p = static_cast<THookPoint*>(MakePoint(0, 0));
        p->Assign(*c);
        FLinePoints->Add(p);
    }
    HookEvents();
    // Comes last, so the handler sees the line with its new points already in place.
    if (AfterApplySetting) AfterApplySetting(this);
}

// Points read from a file are not made by MakePoint and have no callbacks yet. The same holds when
// the line's own callbacks are set or changed after points were added; this has to run again then.
void TRealPolygon::HookEvents() {
    if (!FLinePoints) return;
    for (TObject* o : *FLinePoints)
        if (auto* h = dynamic_cast<THookPoint*>(o)) {
            h->OnGetProfilX = OnGetProfilX;
            h->OnGetProfilZ = OnGetProfilZ;
            h->OnGetColumnWidth = OnGetColumnWidth;
            h->OnGetProfilIndex = OnGetProfilIndex;
            h->OnGetProfilByIndex = OnGetProfilByIndex;
            h->OnGetZOffset = OnGetZOffset;
        }
}

// Each point needs OnGetProfilByIndex for this, so without HookEvents before it the call leaves
// loaded points unresolved.
void TRealPolygon::ResetIndexInfo() {
    if (!FLinePoints) return;
    for (TObject* o : *FLinePoints)
        if (auto* h = dynamic_cast<THookPoint*>(o)) h->ResetIndexInfo();
}

TRCPoint* TRealPolygon::PointHit(TPoint Pos) {
    if (!FLinePoints) return nullptr;
    for (TObject* o : *FLinePoints) {
        auto* p = dynamic_cast<TRCPoint*>(o);
        if (!p) continue;
        const TPoint q = RealToScreen(p->X(), p->Z());
        // A square of 30 units around the point, with its right and bottom edges excluded: a point
        // at (100, 100) is hit from 85 up to 114. This works without any screen geometry and
        // whether or not the line is marked.
        if (Pos.X >= q.X - 15 && Pos.X < q.X + 15 && Pos.Y >= q.Y - 15 && Pos.Y < q.Y + 15) return p;
    }
    return nullptr;
}

// The line is closed, so the last point is followed by the first: with four points, index 3 gives
// (3 + 1) % 4 = 0. Null comes back for a point of another line or when there is no second point.
TRCPoint* TRealPolygon::GetNextPoint(TRCPoint* P) {
    const int32_t n = PointCount(), i = IndexOfPoint(P);
    if (n < 2 || i < 0) return nullptr;
    return dynamic_cast<TRCPoint*>(FLinePoints->Items((i + 1) % n));
}

TRCPoint* TRealPolygon::GetPrevPoint(TRCPoint* P) {
    const int32_t n = PointCount(), i = IndexOfPoint(P);
    if (n < 2 || i < 0) return nullptr;
    // Adding n first keeps the value from going negative: index 0 of four points gives (0 + 4 - 1)
    // % 4 = 3.
    return dynamic_cast<TRCPoint*>(FLinePoints->Items((i + n - 1) % n));
}

TPoint TRealPolygon::GetLogicalCoord(TRCPoint* P) const {
    return P ? RealToScreen(P->X(), P->Z()) : TPoint{0, 0};
}

void TRealPolygon::SetPointCoord(TRCPoint* P, TPoint Pos) {
    if (!P) return;
    double x = 0, z = 0;
    ScreenToReal(Pos, x, z);
    P->SetX(x);
    P->SetZ(z);
}

void TRealPolygon::DumpFields(TObjectDumper& D) const {
    TPolyLine::DumpFields(D);
    D.Field("Name", FName);
}

// --- TRealPolyLine ---

QString TRealPolyLine::GetListName() const {
    return QStringLiteral("Linie");
}

bool TRealPolyLine::GetValid() const {
    return PointCount() >= 2;
}

void TRealPolyLine::Draw(TPoint OffSet, TCanvas& Canvas) {
    Canvas.Brush().Style = bsClear;
    // Names and marks are drawn even when there are too few points for a line, unlike in
    // TRealPolygon, where the names need at least two points.
    DrawGdiPlusLine(Canvas, pagePoints(OffSet));
    DrawLabels(OffSet, Canvas);
    DrawMarked(OffSet, Canvas);
}

void TRealPolyLine::Draw(TDirect2DCanvas& Canvas) {
    const std::vector<TD2DPoint2F> pts = DIPPoints();
    if (pts.size() < 2) return;
    strokeOnScreen(Canvas, pts, false);
    finishOnScreen(Canvas);
}

// An open line has no inside, so the area test of TRealPolygon is replaced by a test against each
// segment. No closing segment is tested, as none is drawn.
TCursorPos TRealPolyLine::IsHit(TPoint Pos, TRect& R) {
    R = TRect{0, 0, 0, 0};
    const std::vector<TPoint> pts = PicturePoints();
    for (size_t i = 0; i + 1 < pts.size(); ++i)
        if (PointNearSegment(pts[i], pts[i + 1], Pos, 20)) {
            FMarked = true;
            return cpInSpecial;
        }
    return cpNone;
}

TCursorPos TRealPolyLine::D2IsHit(TD2DPoint2F Coordinates, const TD2DMatrix3x2F& Transform,
                                  TDrawItem*& HitItem) {
    HitItem = nullptr;
    if (FMarked && D2PointHit(Coordinates, Transform)) {
        HitItem = this;
        return cpInCrossLayerPoint;
    }
    // Reached only when no marked point was hit, so near a corner the point takes precedence over
    // the line running through it.
    if (ShapeGeometry && ShapeGeometry->StrokeContainsPoint(Coordinates, 3.0f, nullptr,
                                                            GetTransformation() * Transform, 0.25f)) {
        HitItem = this;
        return cpInSpecial;
    }
    return cpNone;
}

void TRealPolyLine::DrawHovered(TDirect2DCanvas& Canvas) {
    if (FHovered && ShapeGeometry)
        Canvas.RenderTarget().DrawGeometry(ShapeGeometry.get(), HoverBrush().get(), 3.0f);
}

namespace {

// Fills four items in a row from First on: style, width, colour and the button for the points.
// Callers hide the rest from First + 4, and readLineItems reads the same positions, so a change
// here has to be made in all of them.
void setupLineItems(TInspectorPanel* P, int32_t First, void* Self, TPenStyle Style, int32_t Width,
                    TColor Color) {
    if (!P) return;
    SetupInspectorItem(P->Item(First), QStringLiteral("Linienart"), QStringLiteral("Linienstil"),
                       LineStyleNames().value(Style), ptValuesList, Self, true, 0);
    if (TInspectorItem* it = P->Item(First)) {
        // The names are added in the order of the pen styles, because readLineItems turns the
        // chosen index straight into a TPenStyle.
        it->Values.Clear();
        for (const QString& s : LineStyleNames())
            it->Values.Add(s);
    }
    SetupInspectorItem(P->Item(First + 1), ranges::LineWidth, QStringLiteral("Linienbreite"),
                       QStringLiteral("Dicke der Linien"), QString::number(Width), ptInteger, Self, true, 0);
    SetupInspectorItem(P->Item(First + 2), QStringLiteral("Linienfarbe"),
                       QStringLiteral("Farbe der Umrandung"), {}, ptColor, Self, true, 0);
    if (TInspectorItem* it = P->Item(First + 2)) it->ColorValue = Color;
    SetupInspectorItem(P->Item(First + 3), QStringLiteral("Punkte..."), QStringLiteral("Punkte bearbeiten"),
                       {}, ptButton, Self, true, 0);
}

void readLineItems(const TInspectorPanel* P, int32_t First, TPenStyle& Style, int32_t& Width, TColor& Color) {
    if (const TInspectorItem* it = P->EditedItem(First)) {
        const int32_t i = it->ValueIndex();
        // An index outside the known styles leaves the line's style unchanged instead of producing
        // an invalid enum value.
        if (i >= 0 && i <= psDashDotDot) Style = static_cast<TPenStyle>(i);
    }
    if (const TInspectorItem* it = P->EditedItem(First + 1)) {
        // a width past what a drawing can hold is refused with a message and the line keeps its width
        QString why;
        if (!it->CheckText(it->TextValue, &why))
            ShowError(why);
        else
            it->TryIntValue(Width);
    }
    if (const TInspectorItem* it = P->EditedItem(First + 2)) Color = it->ColorValue;
}

} // namespace

void TRealPolyLine::SetupPanel(TInspectorBar* IB) {
    if (!IB) return;
    IB->HelpContext = FHelpID;
    IB->ShowPanels(1);
    TInspectorPanel* p = IB->Panel(0);
    if (!p) return;
    void* self = static_cast<TObject*>(this);
    p->Caption = QStringLiteral("Linie");
    // Item 0 is the name, items 1 to 4 belong to the line and the rest is hidden from 5 on.
    // ReadPanel relies on these same numbers.
    SetupInspectorItem(p->Item(0), QStringLiteral("Bezeichnung"), {}, FName, ptText, self, true, 0);
    setupLineItems(p, 1, self, fStyle, fLineWidth, fColor);
    HideInspectorItemsFrom(p, 5);
}

void TRealPolyLine::ReadPanel(TInspectorBar* IB) {
    const TInspectorPanel* p = IB ? IB->Panel(0) : nullptr;
    if (!p) return;
    if (const TInspectorItem* it = p->EditedItem(0)) FName = it->TextValue;
    readLineItems(p, 1, fStyle, fLineWidth, fColor);
}

TRCPoint* TRealPolyLine::GetNextPoint(TRCPoint* P) {
    const int32_t n = PointCount(), i = IndexOfPoint(P);
    if (n < 2 || i < 0) return nullptr;
    // An open line does not wrap round: the last point's next point is that point itself, not
    // null. A caller walking along the line has to stop when it gets the same point back.
    return dynamic_cast<TRCPoint*>(FLinePoints->Items(std::min(i + 1, n - 1)));
}

TRCPoint* TRealPolyLine::GetPrevPoint(TRCPoint* P) {
    const int32_t n = PointCount(), i = IndexOfPoint(P);
    if (n < 2 || i < 0) return nullptr;
    // Held at the start in the same way, so the first point is its own predecessor.
    return dynamic_cast<TRCPoint*>(FLinePoints->Items(std::max(i - 1, 0)));
}

// --- TSoilPolygon ---

TSoilPolygon::TSoilPolygon() {
    for (TPaintInfo& p : FPattern)
        ClearPaintInfo(p);
}

TSoilPolygon::TSoilPolygon(TBlank b) : TRealPolygon(b) {
    for (TPaintInfo& p : FPattern)
        p = TPaintInfo{poFull, 0};
}

QString TSoilPolygon::GetListName() const {
    return QStringLiteral("Schicht");
}

namespace {

// A symbol number of 0 stands for an empty slot, so one slot above 0 is enough for the layer to
// have a filling.
bool hasPattern(const TPatternStruc& P) {
    return std::any_of(P.begin(), P.end(), [](const TPaintInfo& i) { return i.Pattern > 0; });
}

} // namespace

void TSoilPolygon::Draw(TPoint OffSet, TCanvas& Canvas) {
    std::vector<TPoint> pts = pagePoints(OffSet);
    if (pts.size() >= 2) {
        ApplyPen(Canvas);
        Canvas.Brush().Style = bsClear;
        // Repeating the first point closes the outline, because DrawGdiPlusLine draws an open
        // line. The filling is painted before it, so the outline stays visible on top.
        pts.push_back(pts.front());
        if (hasPattern(FPattern) && SymbolLibrary) {
            // with colour printing the region fills itself in the first main soil's colour, as on screen
            if (ColorPrint && FPattern[0].Pattern > 0 &&
                SymbolLibrary->GetSymbolColor(FPattern[0].Pattern) != clNone)
                Canvas.Brush().Style = bsSolid;
            SymbolLibrary->DrawRegion(pts, FPattern, Canvas);
        }
        DrawGdiPlusLine(Canvas, pts);
        Canvas.Brush().Style = bsClear;
        DrawLabels(OffSet, Canvas);
    }
    DrawMarked(OffSet, Canvas);
}

void TSoilPolygon::Draw(TDirect2DCanvas& Canvas) {
    const std::vector<TD2DPoint2F> pts = DIPPoints();
    if (pts.size() < 2) return;
    TD2DRenderTarget& rt = Canvas.RenderTarget();
    TD2DBitmapBrushPtr pattern;
    if (SymbolLibrary && hasPattern(FPattern)) {
        if (ColorPrint && FPattern[0].Pattern > 0) {
            const TColor c = SymbolLibrary->GetSymbolColor(FPattern[0].Pattern);
            if (c != clNone) {
                auto fill = Canvas.CreateBrush(c);
                // Only the filling is painted here, with no stroke brush. It has to come before
                // strokeOnScreen, which lays the pattern brush and the outline over the colour.
                D2DPolygonRT(rt, pts, 0, nullptr, fill.get());
            }
        }
        pattern = SymbolLibrary->GetCSPatternBrush(FPattern, rt);
    }
    strokeOnScreen(Canvas, pts, true, pattern.get());
    finishOnScreen(Canvas);
}

namespace {

// Finds the list text for a symbol number. A number without an entry gives an empty text, which
// matches the empty first entry that SetupPanel adds.
QString patternEntry(const TStringList& List, int32_t ID) {
    for (int i = 0; i < List.Count(); ++i) {
        const auto* symbol = List.ObjectAs<TSymbol>(i);
        if (symbol && symbol->ID == ID) return List.Strings(i);
    }
    return {};
}

} // namespace

void TSoilPolygon::SetupPanel(TInspectorBar* IB) {
    if (!IB) return;
    IB->HelpContext = FHelpID;
    IB->ShowPanels(1);
    TInspectorPanel* p = IB->Panel(0);
    if (!p) return;
    void* self = static_cast<TObject*>(this);
    p->Caption = QStringLiteral("Schicht (Schnitt)");
    SetupInspectorItem(p->Item(0), QStringLiteral("Bezeichnung"), {}, FName, ptText, self, true, 0);
    static const char* captions[4] = {"1. Hauptbodenart", "2. Hauptbodenart", "1. Nebenbodenart",
                                      "2. Nebenbodenart"};
    // The four items stand for FPattern[0] to FPattern[3]. The first two slots have a list each,
    // while the last two share NBAStringList.
    for (int k = 0; k < 4; ++k) {
        const TStringList* list = nullptr;
        if (SymbolLibrary)
            list = k == 0 ? &SymbolLibrary->HBA1Stringlist
                          : (k == 1 ? &SymbolLibrary->HBA2StringList : &SymbolLibrary->NBAStringList);
        SetupInspectorItem(p->Item(1 + k), QString::fromUtf8(captions[k]), {},
                           list ? patternEntry(*list, FPattern[size_t(k)].Pattern) : QString(), ptValuesList,
                           self, true, 0);
        if (TInspectorItem* it = p->Item(1 + k)) {
            it->Values.Clear();
            // The empty entry lets the user clear a slot: it carries no symbol, and ReadPanel then
            // stores 0.
            it->Values.Add(QString());
            if (list)
                for (int i = 0; i < list->Count(); ++i)
                    it->Values.AddObject(list->Strings(i), list->Objects(i));
        }
    }
    // The name and the four soils take items 0 to 4, so the line items follow at 5 to 8 and hiding
    // starts at 9.
    setupLineItems(p, 5, self, fStyle, fLineWidth, fColor);
    HideInspectorItemsFrom(p, 9);
}

void TSoilPolygon::ReadPanel(TInspectorBar* IB) {
    const TInspectorPanel* p = IB ? IB->Panel(0) : nullptr;
    if (!p) return;
    if (const TInspectorItem* it = p->EditedItem(0)) FName = it->TextValue;
    for (int k = 0; k < 4; ++k)
        if (const TInspectorItem* it = p->EditedItem(1 + k)) {
            // The cast relies on SetupPanel having filled the list with the library's own symbol
            // objects. Choosing an entry also sets the slot's position back to poFull.
            const auto* symbol = static_cast<const TSymbol*>(it->ValueObject());
            FPattern[size_t(k)] = TPaintInfo{poFull, symbol ? symbol->ID : 0};
        }
    readLineItems(p, 5, fStyle, fLineWidth, fColor);
}

void TSoilPolygon::Store(TStream& S) {
    TRealPolygon::Store(S);
    // The patterns follow the whole TRealPolygon record with five bytes per slot, one for the
    // position and four for the symbol. Load depends on this order.
    for (const TPaintInfo& p : FPattern) {
        S.WriteByte(p.PosPattern);
        S.WriteInt32(p.Pattern);
    }
}

void TSoilPolygon::Load(TStream& S) {
    TRealPolygon::Load(S);
    for (TPaintInfo& p : FPattern) {
        p.PosPattern = static_cast<TPosition>(ReadCheckedWhole(S, ranges::PatternPosition, TStored::Byte));
        // Older files hold three filler bytes between the position and the symbol number, 1 + 3 +
        // 4 = 8 bytes per slot instead of 5. They have to be skipped, or the number would be read
        // from the wrong place.
        if (!FileAtLeast70) {
            uint8_t pad[3];
            S.ReadBuffer(pad, 3);
        }
        p.Pattern = ReadHeldWhole(S, ranges::SoilSymbol);
    }
}

void TSoilPolygon::SetBA(int32_t AnID, TShiftState Shift) {
    // Other state bits are masked out first, since the comparisons below are exact. Left alone
    // sets slot 0, with Shift slot 1, with Ctrl slot 2 and with both slot 3; Alt or another mouse
    // button changes nothing.
    const TShiftState s = Shift & (ssShift | ssCtrl | ssLeft | ssAlt | ssRight | ssMiddle);
    int k = -1;
    if (s == ssLeft)
        k = 0;
    else if (s == (ssShift | ssLeft))
        k = 1;
    else if (s == (ssCtrl | ssLeft))
        k = 2;
    else if (s == (ssShift | ssCtrl | ssLeft))
        k = 3;
    // Only the symbol is replaced and the slot keeps its position setting. An AnID of 0 empties
    // the slot.
    if (k >= 0) FPattern[size_t(k)].Pattern = AnID;
}

void TSoilPolygon::DumpFields(TObjectDumper& D) const {
    TRealPolygon::DumpFields(D);
    static const char* names[4] = {"HBA1", "HBA2", "NBA1", "NBA2"};
    for (int k = 0; k < 4; ++k)
        D.Field(QString::fromLatin1(names[k]), QStringLiteral("%1 / %2")
                                                   .arg(int(FPattern[size_t(k)].PosPattern))
                                                   .arg(FPattern[size_t(k)].Pattern));
}

// --- registration ---

void RegisterPolyLineClasses() {
    // The point classes need their own entries because they are stored as objects inside a line's
    // list. Classes that add no fields share the functions of their base, while TSoilPolygon has
    // its own pair for the patterns it appends.
    RegisterObjectClass<TPLPoint>(&TPLPoint::Load, &TPLPoint::Store);
    RegisterObjectClass([](TObject* o, TStream& s) { static_cast<TPolyLine*>(o)->Load(s); },
                        [](TObject* o, TStream& s) { static_cast<TPolyLine*>(o)->Store(s); },
                        ClassRefOf<TPolyLine>());
    RegisterObjectClass([](TObject* o, TStream& s) { static_cast<TPolyLine*>(o)->Load(s); },
                        [](TObject* o, TStream& s) { static_cast<TPolyLine*>(o)->Store(s); },
                        ClassRefOf<TPolygon>());
    RegisterObjectClass<TRCPoint>(&TRCPoint::Load, &TRCPoint::Store);
    RegisterObjectClass<THookPoint>(&THookPoint::Load, &THookPoint::Store);
    RegisterObjectClass([](TObject* o, TStream& s) { static_cast<TRealPolygon*>(o)->Load(s); },
                        [](TObject* o, TStream& s) { static_cast<TRealPolygon*>(o)->Store(s); },
                        ClassRefOf<TRealPolygon>());
    RegisterObjectClass([](TObject* o, TStream& s) { static_cast<TRealPolygon*>(o)->Load(s); },
                        [](TObject* o, TStream& s) { static_cast<TRealPolygon*>(o)->Store(s); },
                        ClassRefOf<TRealPolyLine>());
    RegisterObjectClass<TSoilPolygon>(&TSoilPolygon::Load, &TSoilPolygon::Store);
}

} // namespace kv
