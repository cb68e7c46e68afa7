/*
 * Draws the elements a symbol is made of and lets them be stored, loaded, edited and dumped. An
 * element keeps its coordinates relative to the symbol; a position is added only when it is drawn
 * on paper, to CAD or through Direct2D, and each of these targets has its own conversion helpers.
 * The base class handles pen and brush, and derived Store, Load and paper Draw methods run the
 * base part before their own coordinates. Edited values travel as text rows from EditRows to
 * ApplyEditRows, so the row order of the two must agree. Marked drawing swaps the element's
 * PenColor for a moment, so drawing is not a read-only operation on the object.
 */
#include "core/foundation/symbols/draw_actions.h"

#include "core/foundation/cad_export.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/field_ranges.h"
#include "core/foundation/file_format.h"
#include "core/foundation/gdi_helpers.h"
#include "core/foundation/object_dumper.h"
#include "core/foundation/object_list.h"
#include "core/foundation/stored_numbers.h"
#include "core/foundation/stream_strings.h"
#include "platform/rtl/arith.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/safe_size.h"
#include "platform/ui/editor_registry.h"

namespace kv {

// --- TDrawAction ---

TDrawAction::TDrawAction() : PenColor(clBlack), BrushColor(clWhite), PenWidth(1), PenStyle(psSolid), BrushStyle(bsSolid) {}

QString TDrawAction::Description() const { return "Unkown"; }

// a damaged library's coordinate is held to what a symbol can hold, so that the sums the drawing and the
// element dialog form from two of them stay inside 32 bits
int32_t TDrawAction::readCoord(TStream& S) { return ReadHeldWhole(S, ranges::ElementCoordinate, TStored::Small); }

// Writes the common head of each element: 4 + 1 + 4 + 1 + 4 = 14 bytes. Derived classes append
// their coordinates after it, so a change of order or size here shifts the data of all of them.
void TDrawAction::Store(TStream& S) {
    S.WriteInt32(BrushColor);
    S.WriteByte(BrushStyle);
    S.WriteInt32(PenColor);
    S.WriteByte(PenStyle);
    S.WriteInt32(PenWidth);
}

// Reads in exactly the order Store writes. The two styles are stored as single bytes and are held
// to their ranges before the cast, because the cast to the enum checks nothing itself.
void TDrawAction::Load(TStream& S) {
    BrushColor = ReadHeldWhole(S, ranges::Color);
    BrushStyle = static_cast<TBrushStyle>(ReadHeldWhole(S, ranges::ElementBrushStyle, TStored::Byte));
    PenColor = ReadHeldWhole(S, ranges::Color);
    PenStyle = static_cast<TPenStyle>(ReadHeldWhole(S, ranges::ElementPenStyle, TStored::Byte));
    // a damaged library's width is held to what a drawing can hold
    PenWidth = ReadHeldWhole(S, ranges::ElementPenWidth, TStored::Small);
}

// Colours are printed as eight hex digits. The cast to unsigned keeps a colour with its top bit
// set from being formatted as a negative number; a value of 255 appears as $000000FF.
void TDrawAction::DumpFields(TObjectDumper& D) const {
    D.Field("PenColor", QString("$%1").arg(static_cast<uint32_t>(PenColor), 8, 16, QChar('0')).toUpper());
    D.Field("BrushColor", QString("$%1").arg(static_cast<uint32_t>(BrushColor), 8, 16, QChar('0')).toUpper());
    D.Field("PenWidth", PenWidth);
    D.Field("PenStyle", static_cast<int>(PenStyle));
    D.Field("BrushStyle", static_cast<int>(BrushStyle));
}

// --- lines, rectangles, circles ---

QString TDrawLine::Description() const { return "Linie"; }
QString TDrawRect::Description() const { return "Rechteck"; }
QString TDrawRoundRect::Description() const { return "abgerundetes Rechteck"; }
QString TDrawCircle::Description() const { return "Kreis"; }
QString TDrawEllipse::Description() const { return "Ellipse"; }
QString TDrawPolyLine::Description() const { return "Polylinie"; }
QString TDrawPolygon::Description() const { return "Polygon"; }
QString TDrawArc::Description() const { return "Kreisbogen"; }
QString TDrawChord::Description() const { return "Kreisabschnitt"; }
QString TDrawPie::Description() const { return "Kreissegment"; }

// The two points follow the common head, 16 bytes more, which makes a record of 30 bytes.
void TDrawLine::Store(TStream& S) {
    TDrawAction::Store(S);
    for (int32_t v : {X1, Y1, X2, Y2}) S.WriteInt32(v);
}

void TDrawLine::Load(TStream& S) {
    TDrawAction::Load(S);
    X1 = readCoord(S);
    Y1 = readCoord(S);
    X2 = readCoord(S);
    Y2 = readCoord(S);
}

void TDrawLine::DumpFields(TObjectDumper& D) const {
    TDrawAction::DumpFields(D);
    D.Field("P1", QString("%1, %2").arg(X1).arg(Y1));
    D.Field("P2", QString("%1, %2").arg(X2).arg(Y2));
}

// The line's record with X3 and Y3 appended, 38 bytes in all. Load must go through TDrawLine::Load
// first for the same reason.
void TDrawRoundRect::Store(TStream& S) {
    TDrawLine::Store(S);
    S.WriteInt32(X3);
    S.WriteInt32(Y3);
}

void TDrawRoundRect::Load(TStream& S) {
    TDrawLine::Load(S);
    X3 = readCoord(S);
    Y3 = readCoord(S);
}

void TDrawRoundRect::DumpFields(TObjectDumper& D) const {
    TDrawLine::DumpFields(D);
    D.Field("Radius", QString("%1, %2").arg(X3).arg(Y3));
}

// --- polylines ---

int32_t TDrawPolyLine::UsedPoints() const { return NumPoints < 0 ? 0 : (NumPoints > MaxPoints ? MaxPoints : NumPoints); }

// All slots of Points are written, whatever NumPoints says, and the count comes last. The record
// therefore has a fixed size: with ten points, 14 + 80 + 4 = 98 bytes.
void TDrawPolyLine::Store(TStream& S) {
    TDrawAction::Store(S);
    for (const TPoint& p : Points) {
        S.WriteInt32(p.X);
        S.WriteInt32(p.Y);
    }
    S.WriteInt32(NumPoints);
}

void TDrawPolyLine::Load(TStream& S) {
    TDrawAction::Load(S);
    // The count follows the points in the stream, so the loop cannot depend on it and reads each
    // slot, used or not.
    for (TPoint& p : Points) {
        p.X = readCoord(S);
        p.Y = readCoord(S);
    }
    NumPoints = ReadHeldWhole(S, ranges::ElementPointCount, TStored::Small); // a damaged file: only ten points are held
}

// NumPoints is shown as it is held, while the list is cut to UsedPoints. A count of 12 with ten
// slots would print 12 followed by ten points, which makes the mismatch visible.
void TDrawPolyLine::DumpFields(TObjectDumper& D) const {
    TDrawAction::DumpFields(D);
    D.Field("NumPoints", NumPoints);
    QStringList pts;
    for (int i = 0; i < UsedPoints(); ++i) pts << QString("(%1, %2)").arg(Points[i].X).arg(Points[i].Y);
    D.Field("Points", pts.join(' '));
}

// --- arcs ---

void TDrawArc::Store(TStream& S) {
    TDrawAction::Store(S);
    for (int32_t v : {X1, Y1, X2, Y2, X3, Y3, X4, Y4}) S.WriteInt32(v);
}

void TDrawArc::Load(TStream& S) {
    TDrawAction::Load(S);
    // The pointer list must keep the order of the value list in Store; swapping two entries would
    // exchange coordinates without any error.
    for (int32_t* v : {&X1, &Y1, &X2, &Y2, &X3, &Y3, &X4, &Y4}) *v = readCoord(S);
}

void TDrawArc::DumpFields(TObjectDumper& D) const {
    TDrawAction::DumpFields(D);
    D.Field("Box", QString("%1, %2, %3, %4").arg(X1).arg(Y1).arg(X2).arg(Y2));
    D.Field("Start", QString("%1, %2").arg(X3).arg(Y3));
    D.Field("End", QString("%1, %2").arg(X4).arg(Y4));
}

// --- editing ---

TDrawActionEditValues TDrawAction::GetEditValues() const {
    // The width is handed out as text because the dialog edits it as text; SetEditValues converts
    // it back and checks it. The styles and colours travel as values.
    TDrawActionEditValues v;
    v.Caption = Description();
    v.Rows = EditRows();
    v.BrushStyle = BrushStyle;
    v.BrushColor = BrushColor;
    v.PenColor = PenColor;
    v.PenWidth = QString::number(PenWidth);
    v.PenStyle = PenStyle;
    return v;
}

void TDrawAction::SetEditValues(const TDrawActionEditValues& V) {
    // the pen's width is bounded to what a drawing can hold: the CAD line weight is ten times it
    int32_t width = WholeNumberFromText(V.PenWidth, ranges::ElementPenWidth);
    // Both styles are range-checked as plain integers and kept in locals. Nothing in the element
    // changes until all conversions are through, so an exception from any of them leaves it as it
    // was.
    const int32_t brushStyle = WholeNumber(V.BrushStyle, ranges::ElementBrushStyle);
    const int32_t penStyle = WholeNumber(V.PenStyle, ranges::ElementPenStyle);
    // Must stay ahead of the assignments below: it is the last step that can fail on bad input,
    // and what follows are plain assignments.
    ApplyEditRows(V.Rows); // converts every cell it needs before it assigns any
    BrushStyle = static_cast<TBrushStyle>(brushStyle);
    BrushColor = V.BrushColor;
    PenColor = V.PenColor;
    PenWidth = width;
    PenStyle = static_cast<TPenStyle>(penStyle);
}

// The class name selects the editor, so an editor has to be registered under the name of the
// element's class. The result is passed on as RunEditor returns it.
int TDrawAction::Edit() { return RunEditor(ClassName(), this); }

const TNumberRange& TDrawAction::CoordinateRange() {
    return ranges::ElementCoordinate;
}

// Converts one grid cell. Column 1 is X and any other column is Y. A row that is missing is
// reported like an empty cell, as an invalid integer, instead of being read past the end of the
// vector.
int32_t TDrawAction::cell(const std::vector<TEditGridRow>& Rows, size_t Row, int Column, const TNumberRange& Range) {
    if (Row >= Rows.size()) throw EConvertError(QString(msg::InvalidInteger).arg(QString()));
    return WholeNumberFromText(Column == 1 ? Rows[Row].X : Rows[Row].Y, Range);
}

namespace {
// Builds a grid row in the shape that cell() reads back: X is column 1 and Y is column 2.
TEditGridRow row(const QString& label, int32_t x, int32_t y) { return {label, QString::number(x), QString::number(y)}; }
} // namespace

std::vector<TEditGridRow> TDrawLine::EditRows() const { return {row("1", X1, Y1), row("2", X2, Y2)}; }

// All four cells are converted before the first assignment, so a bad second point cannot leave the
// first one already changed.
void TDrawLine::ApplyEditRows(const std::vector<TEditGridRow>& R) {
    int32_t x1 = cell(R, 0, 1), y1 = cell(R, 0, 2), x2 = cell(R, 1, 1), y2 = cell(R, 1, 2);
    X1 = x1, Y1 = y1, X2 = x2, Y2 = y2;
}

std::vector<TEditGridRow> TDrawRoundRect::EditRows() const {
    return {row("1", X1, Y1), row("2", X2, Y2), row("Radius", X3, Y3)};
}

// The radius row is converted before the base class assigns the corners. In the opposite order a
// bad radius would throw after the corners had changed.
void TDrawRoundRect::ApplyEditRows(const std::vector<TEditGridRow>& R) {
    int32_t x3 = cell(R, 2, 1), y3 = cell(R, 2, 2);
    TDrawLine::ApplyEditRows(R);
    X3 = x3, Y3 = y3;
}

// Shows the stored bounding box as centre and radius. A box from (10, 20) to (30, 40) gives half =
// 10, centre (20, 30) and radius 10. The radius comes from the width alone, and integer division
// drops an odd unit: 0 to 101 gives 50.
std::vector<TEditGridRow> TDrawCircle::EditRows() const {
    // the centre's y from the box's own height; formed in 64 bits, as the corners may lie far apart
    const int64_t half = (int64_t{X2} - X1) / 2;
    const auto text = [](int64_t V) { return QString::number(V); };
    // The Y cell of the radius row stays empty, and ApplyEditRows reads only column 1 of that row.
    return {{"1", text(X1 + half), text(Y1 + (int64_t{Y2} - Y1) / 2)}, {"Radius", text(half), QString()}};
}

// Turns centre and radius back into the box. Centre (100, 50) with radius 30 gives (70, 20) to
// (130, 80). The values are widened to 64 bits so that the sums cannot overflow before they are
// checked, and all four edges are checked before any is assigned.
void TDrawCircle::ApplyEditRows(const std::vector<TEditGridRow>& R) {
    const int64_t cx = cell(R, 0, 1), cy = cell(R, 0, 2), r = cell(R, 1, 1, ranges::ElementRadius);
    // the box the centre and radius give must lie within the coordinates a symbol holds
    for (int64_t v : {cx - r, cy - r, cx + r, cy + r})
        if (!ranges::ElementCoordinate.Contains(static_cast<double>(v)))
            throw EConvertError(NumberRangeMessage(ranges::ElementCoordinate));
    X1 = int32_t(cx - r), Y1 = int32_t(cy - r), X2 = int32_t(cx + r), Y2 = int32_t(cy + r);
}

// Row 0 holds the count and point i stands in row i + 1. All slots are offered, including those
// beyond NumPoints, so the count can be raised in the same edit that fills in the new points.
std::vector<TEditGridRow> TDrawPolyLine::EditRows() const {
    std::vector<TEditGridRow> rows{{"Anzahl Punkte", QString::number(NumPoints), QString()}};
    for (int i = 0; i < MaxPoints; ++i) rows.push_back(row(QString::number(i + 1), Points[i].X, Points[i].Y));
    return rows;
}

// Needs MaxPoints + 1 rows; cell() throws if one is missing. Slots beyond the count are converted
// too, so they have to hold valid numbers. Points are collected in a local array and replace the
// old ones only at the end.
void TDrawPolyLine::ApplyEditRows(const std::vector<TEditGridRow>& R) {
    int32_t n = cell(R, 0, 1, ranges::ElementPointCount);
    std::array<TPoint, MaxPoints> pts{};
    for (size_t i = 0; i < MaxPoints; ++i) pts[i] = TPoint{cell(R, i + 1, 1), cell(R, i + 1, 2)};
    NumPoints = n;
    Points = pts;
}

std::vector<TEditGridRow> TDrawArc::EditRows() const {
    return {row("1", X1, Y1), row("2", X2, Y2), row("3", X3, Y3), row("4", X4, Y4)};
}

// Row i fills v[2i] and v[2i + 1]; row 2, for example, fills v[4] and v[5], which become X3 and
// Y3. The members are assigned after all eight conversions have succeeded.
void TDrawArc::ApplyEditRows(const std::vector<TEditGridRow>& R) {
    std::array<int32_t, 8> v{};
    for (size_t i = 0; i < 4; ++i) {
        v[2 * i] = cell(R, i, 1);
        v[2 * i + 1] = cell(R, i, 2);
    }
    X1 = v[0], Y1 = v[1], X2 = v[2], Y2 = v[3], X3 = v[4], Y3 = v[5], X4 = v[6], Y4 = v[7];
}

// --- creation and registration ---

std::unique_ptr<TDrawAction> NewDrawAction(int DrawingItem) {
    // A number that matches no case yields a null pointer, so callers must test the result. The
    // plain TDrawAction cannot be created this way.
    switch (DrawingItem) {
    case diLine: return std::make_unique<TDrawLine>();
    case diRectangle: return std::make_unique<TDrawRect>();
    case diCircle: return std::make_unique<TDrawCircle>();
    case diEllipse: return std::make_unique<TDrawEllipse>();
    case diPolyline: return std::make_unique<TDrawPolyLine>();
    case diPolygon: return std::make_unique<TDrawPolygon>();
    case diArc: return std::make_unique<TDrawArc>();
    case diChord: return std::make_unique<TDrawChord>();
    case diPie: return std::make_unique<TDrawPie>();
    case diRoundRect: return std::make_unique<TDrawRoundRect>();
    default: return nullptr;
    }
}

namespace {
// One pair of lambdas serves each class. The object is cast to TDrawAction, so T must derive from
// it, and reaching the class's own Load and Store relies on these being virtual.
template <class T> void registerAction() {
    RegisterObjectClass([](TObject* o, TStream& s) { static_cast<TDrawAction*>(o)->Load(s); },
                        [](TObject* o, TStream& s) { static_cast<TDrawAction*>(o)->Store(s); }, ClassRefOf<T>());
}
} // namespace

// An element class added to NewDrawAction also needs a line here, or the registry has no Load and
// Store for it.
void RegisterDrawActionClasses() {
    registerAction<TDrawAction>();
    registerAction<TDrawLine>();
    registerAction<TDrawRect>();
    registerAction<TDrawRoundRect>();
    registerAction<TDrawCircle>();
    registerAction<TDrawEllipse>();
    registerAction<TDrawPolyLine>();
    registerAction<TDrawPolygon>();
    registerAction<TDrawArc>();
    registerAction<TDrawChord>();
    registerAction<TDrawPie>();
}

} // namespace kv

// --- drawing on paper ---

namespace kv {

// Only sets up pen and brush and draws nothing, which is why the position is unnamed. Derived
// methods call it first; without it a shape would take the colours left by whatever was drawn
// before.
void TDrawAction::Draw(int32_t, int32_t, TCanvas& Canvas) {
    Canvas.Pen().Color = PenColor;
    Canvas.Pen().Width = PenWidth;
    Canvas.Pen().Style = PenStyle;
    Canvas.Brush().Color = BrushColor;
    Canvas.Brush().Style = BrushStyle;
}

// Draw takes its colour from the member, so the mark is made by setting PenColor to red for one
// call and putting it back. A filled shape keeps its own brush colour.
void TDrawAction::DrawMarked(int32_t X, int32_t Y, TCanvas& Canvas) {
    TColor saved = PenColor;
    PenColor = clRed;
    Draw(X, Y, Canvas);
    PenColor = saved;
}

namespace {
// a stored coordinate placed at a drawing position: formed in 64 bits, saturated to the canvas range
inline int32_t off(int32_t Pos, int32_t Coord) { return Clamp32(int64_t{Pos} + Coord); }
} // namespace

void TDrawLine::Draw(int32_t X, int32_t Y, TCanvas& Canvas) {
    TDrawAction::Draw(X, Y, Canvas);
    Canvas.MoveTo(off(X, X1), off(Y, Y1));
    Canvas.LineTo(off(X, X2), off(Y, Y2));
}

void TDrawRect::Draw(int32_t X, int32_t Y, TCanvas& Canvas) {
    TDrawAction::Draw(X, Y, Canvas);
    PolygonRect(Canvas, off(X, X1), off(Y, Y1), off(X, X2), off(Y, Y2));
}

void TDrawRoundRect::Draw(int32_t X, int32_t Y, TCanvas& Canvas) {
    TDrawAction::Draw(X, Y, Canvas);
    // The corners are moved by the position, but X3 and Y3 go in as they are, because they are
    // sizes of the rounding and not points.
    Canvas.RoundRect(off(X, X1), off(Y, Y1), off(X, X2), off(Y, Y2), X3, Y3);
}

// The two points are corners of the bounding box, not centre and radius, so a box with unequal
// sides is drawn as an ellipse.
void TDrawCircle::Draw(int32_t X, int32_t Y, TCanvas& Canvas) {
    TDrawAction::Draw(X, Y, Canvas);
    Canvas.Ellipse(off(X, X1), off(Y, Y1), off(X, X2), off(Y, Y2));
}

namespace {
// Stops at UsedPoints, so neither unused slots nor slots outside the array reach the canvas.
std::vector<TPoint> offsetPoints(const TDrawPolyLine& p, int32_t X, int32_t Y) {
    std::vector<TPoint> pts;
    for (int i = 0; i < p.UsedPoints(); ++i) pts.push_back(TPoint{off(X, p.Points[i].X), off(Y, p.Points[i].Y)});
    return pts;
}
} // namespace

void TDrawPolyLine::Draw(int32_t X, int32_t Y, TCanvas& Canvas) {
    TDrawAction::Draw(X, Y, Canvas);
    // On paper a polyline is drawn from three points on, while the screen methods start at two.
    // Pen and brush are set in either case.
    if (UsedPoints() < 3) return;
    Canvas.Polyline(offsetPoints(*this, X, Y));
}

void TDrawPolygon::Draw(int32_t X, int32_t Y, TCanvas& Canvas) {
    TDrawPolyLine::Draw(X, Y, Canvas); // the open outline first, as the symbols were always drawn
    // The base call has already set pen and brush, but its early return ends only the base method,
    // so the count is tested again here.
    if (UsedPoints() < 3) return;
    Canvas.Polygon(offsetPoints(*this, X, Y));
}

// Points 1 and 2 span the box of the full ellipse; points 3 and 4 give the start and end of the
// arc. Chord and pie use the four points in the same way.
void TDrawArc::Draw(int32_t X, int32_t Y, TCanvas& Canvas) {
    TDrawAction::Draw(X, Y, Canvas);
    Canvas.Arc(off(X, X1), off(Y, Y1), off(X, X2), off(Y, Y2), off(X, X3), off(Y, Y3), off(X, X4), off(Y, Y4));
}

void TDrawChord::Draw(int32_t X, int32_t Y, TCanvas& Canvas) {
    // Sets pen and brush as well as drawing the arc, so no separate call of the base method is
    // needed before Chord.
    TDrawArc::Draw(X, Y, Canvas);
    Canvas.Chord(off(X, X1), off(Y, Y1), off(X, X2), off(Y, Y2), off(X, X3), off(Y, Y3), off(X, X4), off(Y, Y4));
}

void TDrawPie::Draw(int32_t X, int32_t Y, TCanvas& Canvas) {
    TDrawArc::Draw(X, Y, Canvas);
    Canvas.Pie(off(X, X1), off(Y, Y1), off(X, X2), off(Y, Y2), off(X, X3), off(Y, Y3), off(X, X4), off(Y, Y4));
}

} // namespace kv

// --- CAD ---

namespace kv {

namespace {
// a stored coordinate placed at a drawing position with CAD's upward y: the sum formed in 64 bits and
// saturated as on paper, then negated
inline int32_t cadX(int32_t Pos, int32_t Coord) {
    return CadX(int64_t{Pos} + Coord);
}
// Position 100 and coordinate 20 add up to 120, which becomes -120 in CAD.
inline int32_t cadY(int32_t Pos, int32_t Coord) {
    return CadY(int64_t{Pos} + Coord);
}
// The capital X and Y are the drawing position, the small x and y the element's own coordinate.
TCadPoint cadPoint(int32_t X, int32_t Y, int32_t x, int32_t y) {
    return AcadPoint(cadX(X, x), cadY(Y, y));
}
} // namespace

void TDrawLine::DrawToDWG(int32_t X, int32_t Y, IAcadApplication& App) {
    AcadAddLine(cadPoint(X, Y, X1, Y1), cadPoint(X, Y, X2, Y2), PenColor, App, PenWidth);
}

void TDrawRect::DrawToDWG(int32_t X, int32_t Y, IAcadApplication& App) {
    // The brush style reaches CAD only as clear or not clear, and the pen style is not passed on
    // at all.
    AcadAddRectangle(cadPoint(X, Y, X1, Y1), cadPoint(X, Y, X2, Y2), PenColor, App, BrushStyle == bsClear,
                     BrushColor, PenWidth);
}

void TDrawCircle::DrawToDWG(int32_t X, int32_t Y, IAcadApplication& App) {
    AcadAddEllipse(cadPoint(X, Y, X1, Y1), cadPoint(X, Y, X2, Y2), PenColor, App, BrushStyle == bsClear, BrushColor,
                   PenWidth);
}

namespace {
// The CAD counterpart of offsetPoints. The y axis is turned here, so the results must not go
// through cadY a second time.
std::vector<TPoint> cadPoints(const TDrawPolyLine& p, int32_t X, int32_t Y) {
    std::vector<TPoint> pts;
    for (int i = 0; i < p.UsedPoints(); ++i)
        pts.push_back(TPoint{cadX(X, p.Points[i].X), cadY(Y, p.Points[i].Y)});
    return pts;
}
} // namespace

void TDrawPolyLine::DrawToDWG(int32_t X, int32_t Y, IAcadApplication& App) {
    AcadAddPolyline(cadPoints(*this, X, Y), PenColor, App, PenWidth);
}

void TDrawPolygon::DrawToDWG(int32_t X, int32_t Y, IAcadApplication& App) {
    AcadAddPolygon(cadPoints(*this, X, Y), PenColor, App, BrushStyle == bsClear, BrushColor, PenWidth);
}

// Takes eight separate numbers in place of TCadPoint values, in the order box, start, end.
void TDrawArc::DrawToDWG(int32_t X, int32_t Y, IAcadApplication& App) {
    AcadAddEllipseArc(cadX(X, X1), cadY(Y, Y1), cadX(X, X2), cadY(Y, Y2), cadX(X, X3), cadY(Y, Y3),
                      cadX(X, X4), cadY(Y, Y4), PenColor, App, PenWidth);
}

} // namespace kv

// --- screen ---

namespace kv {

namespace {
// Used for coordinates and pen widths alike, so that line thickness scales with the shape.
inline float dip(int32_t v) { return MM10ToDIP(static_cast<float>(v)); }
// P is already in screen units and only the element's coordinate is converted. Converting P as
// well would scale the position twice.
inline TD2DPoint2F at(TD2DPoint2F P, int32_t x, int32_t y) { return TD2DPoint2F{P.x + dip(x), P.y + dip(y)}; }
// The corners are not sorted: with X1 greater than X2, left ends up greater than right.
TD2DRectF box(TD2DPoint2F P, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
    TD2DPoint2F a = at(P, X1, Y1), b = at(P, X2, Y2);
    return TD2DRectF{a.x, a.y, b.x, b.y};
}
// Direct2D wants centre and radii. A box of left 10, top 20, right 50, bottom 40 gives centre (30,
// 30) and radii 20 and 10.
TD2DEllipse ellipseIn(const TD2DRectF& r) {
    return TD2DEllipse{{(r.left + r.right) / 2, (r.top + r.bottom) / 2}, (r.right - r.left) / 2,
                       (r.bottom - r.top) / 2};
}
TD2Pointslist dipPoints(const TDrawPolyLine& p, TD2DPoint2F P) {
    TD2Pointslist pts;
    for (int i = 0; i < p.UsedPoints(); ++i) pts.push_back(at(P, p.Points[i].X, p.Points[i].Y));
    return pts;
}
} // namespace

// Must run before a canvas pen or brush is used in the screen methods. The pen receives PenWidth
// unconverted; the Draw methods pass dip(PenWidth) as the stroke width themselves.
void TDrawAction::ApplyToCanvas(TDirect2DCanvas& Canvas) const {
    Canvas.Pen().Color = PenColor;
    Canvas.Pen().Width = static_cast<float>(PenWidth);
    Canvas.Pen().Style = PenStyle;
    Canvas.Brush().Color = BrushColor;
    Canvas.Brush().Style = BrushStyle;
}

// Creates a new opaque brush on each call for the given render target. The caller owns it; where
// it is passed on as a temporary, it lives until the end of that drawing call.
TD2DSolidColorBrushPtr TDrawAction::CreatePenBrush(TD2DRenderTarget& RT) const {
    return RT.CreateSolidColorBrush(D2DColor(PenColor), 1.0f);
}

TD2DSolidColorBrushPtr TDrawAction::CreateFillBrush(TD2DRenderTarget& RT) const {
    return RT.CreateSolidColorBrush(D2DColor(BrushColor), 1.0f);
}

// The same colour swap as on paper, here for the canvas overload of Draw. That overload copies
// PenColor to the canvas through ApplyToCanvas, so the swap has to come before the call.
void TDrawAction::DrawMarked(TD2DPoint2F Position, TDirect2DCanvas& Canvas) {
    TColor saved = PenColor;
    PenColor = clRed;
    Draw(Position, Canvas);
    PenColor = saved;
}

void TDrawLine::Draw(TD2DPoint2F P, TDirect2DCanvas& Canvas) {
    ApplyToCanvas(Canvas);
    Canvas.RenderTarget().DrawLine(at(P, X1, Y1), at(P, X2, Y2), Canvas.Pen().Brush().get(), dip(PenWidth),
                                   Canvas.Pen().StrokeStyle().get());
}

// No stroke style is passed, so the line comes out solid whatever PenStyle holds. The canvas
// overload takes the style from the pen.
void TDrawLine::Draw(TD2DPoint2F P, TD2DRenderTarget& RT) {
    RT.DrawLine(at(P, X1, Y1), at(P, X2, Y2), CreatePenBrush(RT).get(), dip(PenWidth));
}

void TDrawRect::Draw(TD2DPoint2F P, TDirect2DCanvas& Canvas) {
    ApplyToCanvas(Canvas);
    TD2DRectF r = box(P, X1, Y1, X2, Y2);
    Canvas.RenderTarget().DrawRectangle(r, Canvas.Pen().Brush().get(), dip(PenWidth), Canvas.Pen().StrokeStyle().get());
    // The fill comes after the outline here. Direct2D centres a stroke on the edge, so the fill
    // covers the inner half of the outline.
    if (BrushStyle != bsClear) Canvas.RenderTarget().FillRectangle(r, Canvas.Brush().Brush().get());
}

void TDrawRect::Draw(TD2DPoint2F P, TD2DRenderTarget& RT) {
    TD2DRectF r = box(P, X1, Y1, X2, Y2);
    // Here the fill goes first and the outline on top, so the outline keeps its full width. A
    // clear brush skips the fill and creates no brush.
    if (BrushStyle != bsClear) RT.FillRectangle(r, CreateFillBrush(RT).get());
    RT.DrawRectangle(r, CreatePenBrush(RT).get(), dip(PenWidth));
}

void TDrawRoundRect::Draw(TD2DPoint2F P, TDirect2DCanvas& Canvas) {
    ApplyToCanvas(Canvas);
    // X3 and Y3 are scaled but not moved by P, since they are the corner radii.
    TD2DRoundedRect rr{box(P, X1, Y1, X2, Y2), dip(X3), dip(Y3)};
    Canvas.RenderTarget().DrawRoundedRectangle(rr, Canvas.Pen().Brush().get(), dip(PenWidth),
                                               Canvas.Pen().StrokeStyle().get());
    if (BrushStyle != bsClear) Canvas.RenderTarget().FillRoundedRectangle(rr, Canvas.Brush().Brush().get());
}

void TDrawRoundRect::Draw(TD2DPoint2F P, TD2DRenderTarget& RT) {
    TD2DRoundedRect rr{box(P, X1, Y1, X2, Y2), dip(X3), dip(Y3)};
    if (BrushStyle != bsClear) RT.FillRoundedRectangle(rr, CreateFillBrush(RT).get());
    RT.DrawRoundedRectangle(rr, CreatePenBrush(RT).get(), dip(PenWidth));
}

void TDrawCircle::Draw(TD2DPoint2F P, TDirect2DCanvas& Canvas) {
    ApplyToCanvas(Canvas);
    TD2DEllipse e = ellipseIn(box(P, X1, Y1, X2, Y2));
    Canvas.RenderTarget().DrawEllipse(e, Canvas.Pen().Brush().get(), dip(PenWidth), Canvas.Pen().StrokeStyle().get());
    if (BrushStyle != bsClear) Canvas.RenderTarget().FillEllipse(e, Canvas.Brush().Brush().get());
}

void TDrawCircle::Draw(TD2DPoint2F P, TD2DRenderTarget& RT) {
    TD2DEllipse e = ellipseIn(box(P, X1, Y1, X2, Y2));
    if (BrushStyle != bsClear) RT.FillEllipse(e, CreateFillBrush(RT).get());
    RT.DrawEllipse(e, CreatePenBrush(RT).get(), dip(PenWidth));
}

void TDrawPolyLine::Draw(TD2DPoint2F P, TDirect2DCanvas& Canvas) {
    ApplyToCanvas(Canvas);
    // With fewer than two points nothing is drawn, though the canvas has already taken over the
    // element's pen and brush.
    if (UsedPoints() > 1) D2DPolyline(Canvas, dipPoints(*this, P), dip(PenWidth));
}

void TDrawPolyLine::Draw(TD2DPoint2F P, TD2DRenderTarget& RT) {
    if (UsedPoints() > 1) D2DPolylineRT(RT, dipPoints(*this, P), dip(PenWidth), CreatePenBrush(RT).get());
}

void TDrawPolygon::Draw(TD2DPoint2F P, TDirect2DCanvas& Canvas) {
    ApplyToCanvas(Canvas);
    if (UsedPoints() > 1) D2DPolygon(Canvas, dipPoints(*this, P), dip(PenWidth));
}

void TDrawPolygon::Draw(TD2DPoint2F P, TD2DRenderTarget& RT) {
    if (UsedPoints() < 2) return;
    auto pen = CreatePenBrush(RT);
    // A clear brush is passed on as a null fill. Both brushes are kept in locals so that the raw
    // pointers stay valid during the call.
    auto fill = BrushStyle == bsClear ? nullptr : CreateFillBrush(RT);
    D2DPolygonRT(RT, dipPoints(*this, P), dip(PenWidth), pen.get(), fill.get());
}

// The four points are placed separately because D2DArcGDI takes loose coordinates: a and b are the
// box, c and d the start and end.
void TDrawArc::Draw(TD2DPoint2F P, TDirect2DCanvas& Canvas) {
    ApplyToCanvas(Canvas);
    TD2DPoint2F a = at(P, X1, Y1), b = at(P, X2, Y2), c = at(P, X3, Y3), d = at(P, X4, Y4);
    D2DArcGDI(Canvas, dip(PenWidth), a.x, a.y, b.x, b.y, c.x, c.y, d.x, d.y);
}

void TDrawArc::Draw(TD2DPoint2F P, TD2DRenderTarget& RT) {
    TD2DPoint2F a = at(P, X1, Y1), b = at(P, X2, Y2), c = at(P, X3, Y3), d = at(P, X4, Y4);
    D2DArcGDIRT(RT, CreatePenBrush(RT).get(), dip(PenWidth), a.x, a.y, b.x, b.y, c.x, c.y, d.x, d.y);
}

// Unlike on paper, the arc is not drawn beforehand; D2DChord gets the whole figure in one call.
void TDrawChord::Draw(TD2DPoint2F P, TDirect2DCanvas& Canvas) {
    ApplyToCanvas(Canvas);
    TD2DPoint2F a = at(P, X1, Y1), b = at(P, X2, Y2), c = at(P, X3, Y3), d = at(P, X4, Y4);
    D2DChord(Canvas, dip(PenWidth), a.x, a.y, b.x, b.y, c.x, c.y, d.x, d.y);
}

void TDrawChord::Draw(TD2DPoint2F P, TD2DRenderTarget& RT) {
    TD2DPoint2F a = at(P, X1, Y1), b = at(P, X2, Y2), c = at(P, X3, Y3), d = at(P, X4, Y4);
    D2DChordRT(RT, CreatePenBrush(RT).get(), CreateFillBrush(RT).get(), dip(PenWidth), a.x, a.y, b.x, b.y, c.x, c.y,
               d.x, d.y);
}

void TDrawPie::Draw(TD2DPoint2F P, TDirect2DCanvas& Canvas) {
    ApplyToCanvas(Canvas);
    TD2DPoint2F a = at(P, X1, Y1), b = at(P, X2, Y2), c = at(P, X3, Y3), d = at(P, X4, Y4);
    D2DPie(Canvas, dip(PenWidth), a.x, a.y, b.x, b.y, c.x, c.y, d.x, d.y);
}

// The pen brush goes before the fill brush in the argument list. Both have the same type, so
// exchanging them would compile and swap the outline and fill colours.
void TDrawPie::Draw(TD2DPoint2F P, TD2DRenderTarget& RT) {
    TD2DPoint2F a = at(P, X1, Y1), b = at(P, X2, Y2), c = at(P, X3, Y3), d = at(P, X4, Y4);
    D2DPieRT(RT, CreatePenBrush(RT).get(), CreateFillBrush(RT).get(), dip(PenWidth), a.x, a.y, b.x, b.y, c.x, c.y,
             d.x, d.y);
}

} // namespace kv
