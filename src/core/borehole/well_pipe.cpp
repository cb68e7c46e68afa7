/*
 * Lays out and draws the pipes of a well, and stores and edits them. For paper, screen and CAD
 * alike, the drawing methods ask Shapes for a list of simple shapes, which addPipeShapes builds
 * from the drawn rectangle and the pipe type. While they do so, fVisible holds the part of the
 * pipe's frame that can show, so that filter slots outside it are never created. Shapes and
 * ScreenShape are virtual, so a derived symbol can replace the picture and keep the drawing
 * sequence. On screen GetTransformation places the pipe and GetDIP_Rect describes it relative to
 * that place.
 */
#include "core/borehole/well_pipe.h"

#include "core/foundation/field_ranges.h"
#include "core/foundation/stored_numbers.h"

#include "core/borehole/depth_range.h"
#include "core/foundation/cad_export.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/file_format.h"
#include "core/foundation/object_dumper.h"
#include "core/foundation/stream_strings.h"
#include "core/foundation/utilities.h"
#include "core/settings/settings_variables.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/canvas.h"
#include "platform/rtl/arith.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/stream.h"
#include "platform/ui/inspector.h"

#include <algorithm>

namespace kv {

// the declared range of a stored kind ends at its enumeration's last
static_assert(ranges::PipeArrow.Max == double(arRightDown));

namespace {

// The position in this table is the SubTypeID, and PipeTypeNames lists its texts in the same
// order. A change to one needs the same change to the other, and to the bounds 5 and 4 in the
// methods below.
const TAusbauSymbol pipeTypes[] = {asFullCasing, asFilterCasing, asKonus, asURohr, asHorzFilter};

// The position of a text is the numeric value of its TArrow: SetupPanel indexes the list with
// FArrow and ReadPanel casts the index back.
const QStringList& arrowNames() {
    static const QStringList names = {QStringLiteral("keine"), QStringLiteral("gegen den Uhrzeigersinn"),
                                      QStringLiteral("im Uhrzeigersinn")};
    return names;
}

} // namespace

const QStringList& PipeTypeNames() {
    static const QStringList names = {QStringLiteral("Vollrohr"), QStringLiteral("Filterrohr"),
                                      QStringLiteral("Konus"), QStringLiteral("U-Rohr"),
                                      QStringLiteral("Filterrohr (horz)")};
    return names;
}

TCasingSymbol::TCasingSymbol()
    : FCasingType(asFullCasing), FColor(clWhite), FDrawTopLine(true), FDrawBottomLine(true), FCentred(true) {}

std::unique_ptr<TCasingSymbol> TCasingSymbol::CreateWithValues(double ADepth, int32_t AScale, int32_t AWidth,
                                                               int32_t AXOffSet) {
    auto s = std::make_unique<TCasingSymbol>();
    s->InitValues(ADepth, AScale, AWidth, AXOffSet);
    return s;
}

// A U pipe is two legs and the gap between them: legs of 32 mm with a gap of 50 mm are drawn as 2
// x 32 + 50 = 114 mm of the well. For this type FDurchmesser is one leg and FSndDurchmesser the
// gap. The sum is made in 64 bits and saturates.
int32_t TCasingSymbol::GetWidth() const {
    const int32_t w = MMToPixel(FDurchmesser);
    if (FCasingType != asURohr) return w;
    return static_cast<int32_t>(
        std::clamp<int64_t>(2 * int64_t(w) + scaledMM(FSndDurchmesser), INT32_MIN, INT32_MAX));
}

// Both sides move by the same amount, so the width stays unless a side saturates. A centred pipe
// ignores its offset here, as it does in GetTransformation.
TRect TCasingSymbol::GetDrawRect() const {
    TRect r = TAusbauItem::GetDrawRect();
    if (!FCentred) {
        // a damaged file may give an offset at the end of the range: the sides saturate
        const int32_t dx = offsetX();
        r.Left = Clamp32(int64_t{r.Left} + dx);
        r.Right = Clamp32(int64_t{r.Right} + dx);
    }
    return r;
}

// Two saturated edges can lie further apart than 32 bits hold, hence the wider subtraction.
int32_t TCasingSymbol::GetHeight() const {
    const TRect r = GetDrawRect();
    return Clamp32(int64_t{r.Bottom} - r.Top);
}

QString TCasingSymbol::GetListName() const {
    return QStringLiteral("Rohr %1 mm").arg(FDurchmesser);
}

// The result is -1 for a kind that is no pipe type; SetupPanel has to check for that before it
// indexes the names.
int32_t TCasingSymbol::GetSubTypeID() const {
    for (int i = 0; i < 5; ++i)
        if (pipeTypes[i] == FCasingType) return i;
    return -1;
}

const TNumberRange& TCasingSymbol::DiameterRange() const {
    return ranges::HoleDiameter;
}

const TNumberRange* TCasingSymbol::SubTypeRange() const {
    static constexpr TNumberRange Kinds = WholeRange("Rohrart", 0, 4);
    return &Kinds;
}

// Any other number leaves the type unchanged. ReadPanel counts on this when indexOf finds no match
// and hands over -1.
void TCasingSymbol::SetSubTypeID(int32_t Value) {
    if (Value >= 0 && Value <= 4) FCasingType = pipeTypes[Value];
}

// Moves the origin to the pipe's axis at its upper end. The offset in mm of the well is scaled, so
// 50 mm at a horizontal scale of 10 become 50 units or 5 mm on paper, whereas FXUserOffSet is
// added as it is. A horizontal scale of 0 leaves out the sideways shift and so avoids the
// division.
TD2DMatrix3x2F TCasingSymbol::GetTransformation() const {
    const float y = MM10ToDIP(static_cast<float>(GetSndDepth() * UnitsPerMeter / GetScale()));
    if (FCentred || FHorzScale == 0) return TD2DMatrix3x2F::Translation(0, y);
    return TD2DMatrix3x2F::Translation(
        MM10ToDIP(static_cast<float>(FXOffSet * 10.0 / FHorzScale + FXUserOffSet)), y);
}

// Relative to the origin set by GetTransformation: the axis is x = 0 and the upper end y = 0. Used
// without that transformation the rectangle would sit at the zero line.
TD2DRectF TCasingSymbol::GetDIP_Rect() const {
    const float half = MM10ToDIP(GetWidth() * 0.5f);
    return TD2DRectF{
        -half, 0, half,
        MM10ToDIP(static_cast<float>((GetDepth() - GetSndDepth()) * UnitsPerMeter / GetScale()))};
}

// Converts drawing units into mm of the well: 50 units at a scale of 10 give 50 mm.
void TCasingSymbol::SetXUserOffSet(int32_t Value) {
    FXOffSet = Round32(Value / 10.0 * FHorzScale);
}

// The way back from SetXUserOffSet, but both round: at a scale of 3 a value of 1 is stored as 0 mm
// and comes back as 0.
int32_t TCasingSymbol::GetXUserOffSet() const {
    return FHorzScale == 0 ? 0 : Round32(static_cast<double>(FXOffSet) / FHorzScale * 10);
}

void TCasingSymbol::Store(TStream& S) {
    // a centred pipe draws on the axis whatever its offset says; the record keeps where it is drawn
    const int32_t offset = FXOffSet;
    // The base class writes the record from the member itself, so the member is cleared for the
    // length of that call. It has to be put back on both ways out, or a failed save would move the
    // pipe should it later be set off centre.
    if (FCentred) FXOffSet = 0;
    try {
        TAusbauItem::Store(S);
    } catch (...) {
        FXOffSet = offset;
        throw;
    }
    FXOffSet = offset;
    S.WriteByte(FCasingType);
    WriteStr(S, FComment);
    S.WriteInt32(FColor);
    S.WriteBool(FTransparent);
    S.WriteInt32(FSndDurchmesser);
    S.WriteByte(FArrow);
    S.WriteBool(FRedBlue);
    S.WriteBool(FDrawTopLine);
    S.WriteBool(FDrawBottomLine);
}

// The fields must be read in the order Store writes them, and fields that older files do not have
// are skipped by version. The version globals have to be set before the call.
void TCasingSymbol::Load(TStream& S) {
    TAusbauItem::Load(S);
    // the offset of a pipe is kept in mm of the well
    FXOffSet = HeldWhole(FXOffSet, ranges::WellOffset);
    FCasingType = static_cast<TAusbauSymbol>(ReadCheckedWhole(S, ranges::WellElementKind, TStored::Byte));
    FComment = FileAtLeast20 ? ReadStr(S, FileAtLeast70) : ReadShortStr(S);
    FColor = ReadHeldWhole(S, ranges::Color);
    FTransparent = S.ReadBool();
    FSndDurchmesser = ReadHeldWhole(S, ranges::PipeSndDiameter, TStored::Small);
    // Arrow and red-blue flag exist from 6.2 on. The second test is needed for 7.0, whose minor
    // number of 0 would fail the first one.
    if ((FileAtLeast60 && FileVersionMinor > 1) || FileAtLeast70) {
        FArrow = static_cast<TArrow>(ReadCheckedWhole(S, ranges::PipeArrow, TStored::Byte));
        FRedBlue = S.ReadBool();
    }
    // Records before 6.8 hold neither flag; both lines are then switched on, which is also the
    // constructor's default.
    if (FileAtLeast68) {
        FDrawTopLine = S.ReadBool();
        FDrawBottomLine = S.ReadBool();
    } else {
        FDrawTopLine = true;
        FDrawBottomLine = true;
    }
}

// Appends the pipe's shapes to S without clearing it. Visible is in the same frame as GetDrawRect;
// null means that nothing is cut away. It limits only the filter slots, because the other types
// need just a few shapes however long the pipe is.
void TCasingSymbol::addPipeShapes(TWellShapes& S, TWellOutput Output, const TRect* Visible) const {
    const TRect r = GetDrawRect();
    const int32_t L = r.Left, T = r.Top, R = r.Right, B = r.Bottom;
    // a damaged file may give a pipe reaching over the whole coordinate range: its slots are laid out in
    // 64 bits, only where they can show, and saturated where placed
    const int64_t W = int64_t{R} - L, H = int64_t{B} - T;
    const int32_t xc = Clamp32(L + W / 2);
    const TColor fill = fillColor();
    const bool cad = Output == woCAD;
    // A quarter of the 64-bit range stands for no limit, so that the differences and margins
    // computed from it below cannot overflow.
    const int64_t vl = Visible ? Visible->Left : INT64_MIN / 4, vr = Visible ? Visible->Right : INT64_MAX / 4;
    const int64_t vt = Visible ? Visible->Top : INT64_MIN / 4, vb = Visible ? Visible->Bottom : INT64_MAX / 4;
    auto at = [](int64_t X, int64_t Y) { return TPoint{Clamp32(X), Clamp32(Y)}; };

    // CAD gets a closed rectangle whatever the two line flags say; paper and screen leave out the
    // top or bottom line when its flag is off.
    auto rectWithEdges = [&] {
        if (cad)
            S.push_back(WellRect(L, T, R, B, fill, clBlack));
        else
            AddWellRectSides(S, L, T, R, B, fill, FDrawTopLine, true, FDrawBottomLine, true);
    };

    switch (FCasingType) {
    case asFullCasing:
        rectWithEdges();
        break;
    case asFilterCasing:
        rectWithEdges();
        // Slots keep 10 units clear of both ends, so a pipe of 20 units or less has no room for
        // one.
        if (H > 20) {
            // columns of slots 40 long every 60, at xc - c and xc + c for c = 10, 30, ...
            const int64_t near = std::max<int64_t>({0, vl - xc, xc - vr}), far = std::max(vr - xc, xc - vl);
            // near is the distance from the axis to the visible part, 0 if the axis lies within
            // it; far is the distance to its remoter edge. With near = 100 the first column is 10
            // + 60 / 20 * 20 = 70. Skipping whole steps of 20 keeps the columns in their places
            // when the visible part moves.
            const int64_t c0 = near > 40 ? 10 + (near - 40) / 20 * 20 : 10;
            // Counts the slots that can be left out above the visible part: if it begins 420 units
            // below the pipe's top, k0 = 300 / 60 = 5 and the first slot runs from 310 to 350.
            const int64_t k0 = vt - T > 120 ? (vt - T - 120) / 60 : 0;
            for (int64_t c = c0; c < W / 2 && c <= far + 20; c += 20)
                for (int64_t x : {xc - c, xc + c}) {
                    // The columns come in mirrored pairs, of which often only one can show.
                    if (x < vl - 20 || x > vr + 20) continue;
                    // With H = 100 the slots run from 10 to 50 and from 70 to 90, the second cut
                    // off by H - 10. The next would start at 110 and ends the loop.
                    int64_t y1 = 10 + 60 * k0, y2 = std::min<int64_t>(50 + 60 * k0, H - 10);
                    while (y1 < H - 10 && T + y1 <= vb + 60) {
                        S.push_back(WellPolyline({at(x, T + y1), at(x, T + y2)}));
                        y1 = y2 + 20;
                        y2 = std::min<int64_t>(y2 + 60, H - 10);
                    }
                }
        }
        break;
    case asHorzFilter:
        rectWithEdges();
        if (H > 20) {
            // rows every 20; in each, dashes 30 long every 80 from the axis out to both sides
            const int64_t near = std::max<int64_t>({0, vl - xc, xc - vr}), far = std::max(vr - xc, xc - vl);
            // Whole dashes before the visible part are skipped: near = 400 gives j0 = 3, and the
            // first dash is then 210 to 270.
            const int64_t j0 = near > 160 ? (near - 160) / 80 : 0;
            // Dashes end 10 units before the wall.
            const int64_t limit = W / 2 - 10;
            const int64_t row0 = vt - T > 40 ? 10 + (vt - T - 40) / 20 * 20 : 10;
            for (int64_t row = row0; row < H && T + row <= vb + 20; row += 20) {
                const int64_t y = T + row;
                // The first dash covers 0 to 30 on each side of the axis, the next ones 50 to 110,
                // 130 to 190 and so on. With W = 400 the limit is 190, so the third ends exactly
                // there and a = 210 stops the loop.
                int64_t a = j0 == 0 ? 0 : 50 + 80 * (j0 - 1), b = std::min<int64_t>(30 + 80 * j0, limit);
                while (a < W / 2 && a <= far + 80) {
                    // Near the wall the limit can fall before the dash's start: W = 104 gives a =
                    // 50 but b = 42, and nothing is drawn.
                    if (b > a) {
                        S.push_back(WellPolyline({at(xc + a, y), at(xc + b, y)}));
                        S.push_back(WellPolyline({at(xc - a, y), at(xc - b, y)}));
                    }
                    a = a == 0 ? 50 : a + 80;
                    b = std::min(b + 80, limit);
                }
            }
        }
        break;
    case asKonus: {
        const int64_t X = Output == woScreen ? xc : 0;
        // Half widths at the upper and the lower end. The lower one comes from FSndDurchmesser,
        // which for a U pipe means the gap instead.
        const int64_t ht = MMToPixel(FDurchmesser) / 2, hb = MMToPixel(FSndDurchmesser) / 2;
        const TPoint tl = at(X - ht, T), tr = at(X + ht, T), br = at(X + hb, B), bl = at(X - hb, B);
        const std::vector<TPoint> poly{tl, tr, br, bl};
        // With both end lines wanted, one outlined polygon does it all. Otherwise the filling
        // comes first without an outline, and an open line follows that leaves out the missing
        // edge.
        if (cad || (FDrawTopLine && FDrawBottomLine)) {
            S.push_back(WellPolygon(poly, fill, clBlack));
            break;
        }
        if (fill != clNone) S.push_back(WellPolygon(poly, fill, clNone));
        if (FDrawTopLine)
            S.push_back(WellPolyline({bl, tl, tr, br}));
        else if (FDrawBottomLine)
            S.push_back(WellPolyline({tl, bl, br, tr}));
        else {
            // Without either end line only the two slopes remain, as separate lines, so that
            // nothing joins them.
            S.push_back(WellPolyline({tl, bl}));
            S.push_back(WellPolyline({tr, br}));
        }
        break;
    }
    // v is the width of a leg, m half of it and g the gap, all in drawing units. The outer bends
    // have radius v and touch the bottom B; the inner side of the bend lies at B - v. In the arcs
    // 0 points right, 90 down and 180 left.
    case asURohr: {
        // the legs, bends and arrows are laid out in 64 bits and saturated where placed
        const int64_t v = scaledMM(FDurchmesser), m = v / 2, g = scaledMM(FSndDurchmesser);
        const int64_t xm = (int64_t{L} + R) / 2;
        int32_t pen = 2;
        auto arc = [](TPointList& P, int64_t cx, int64_t cy, int64_t rad, int32_t a0, int32_t a1) {
            AddArcPoints(P, TPoint{Clamp32(cx), Clamp32(cy)}, Clamp32(rad), a0, a1);
        };
        // Two coloured halves meet at the middle xm. Each is traced down its outer wall, around
        // the outer bend to the middle and back along the inner bend.
        if (FRedBlue) {
            TPointList left{{L, T}}, right;
            arc(left, L + v, B - v, v, 180, 90);
            // Without a gap the legs touch, so the middle line is the inner edge of both halves
            // and there is no inner bend.
            if (g < 1) {
                left.push_back(at(xm, T));
                arc(right, L + v, B - v, v, 90, 0);
                right.push_back({R, T});
                right.push_back(at(xm, T));
            } else {
                left.push_back(at(xm, B));
                left.push_back(at(xm, B - v));
                if (v < g)
                    arc(left, L + v + m, B - v - m, m, 90, 180);
                else
                    arc(left, xm, B - v - g / 2, g / 2, 90, 180);
                left.push_back(at(L + v, T));
                right.push_back(at(xm, B));
                arc(right, R - v, B - v, v, 90, 0);
                right.push_back({R, T});
                right.push_back(at(R - v, T));
                if (v < g)
                    arc(right, R - v - m, B - v - m, m, 0, 90);
                else
                    arc(right, xm, B - v - g / 2, g / 2, 0, 90);
                right.push_back(at(xm, B - v));
            }
            for (auto [pts, colour] :
                 {std::pair{left, TColor(0xFF0000)}, std::pair{right, TColor(0x0000FF)}}) {
                TWellShape s = WellPolygon(pts, colour, colour, 0);
                // The halves carry no screen outline of their own; the common outline below
                // follows them in the list.
                s.ScreenOutline = false;
                S.push_back(std::move(s));
            }
            pen = LineWidth;
        }
        // Outside CAD the outline over coloured halves stays unfilled, as it comes after them and
        // would hide them.
        const TColor outlineFill = FTransparent || (FRedBlue && !cad) ? clNone : FColor;
        TPointList outline{{L, T}};
        if (g < 1) {
            // With g = 0 the pipe is 2v wide, so one half circle of radius v closes it from wall
            // to wall. The line down the middle then separates the legs.
            arc(outline, L + v, B - v, v, 180, 0);
            outline.push_back({R, T});
            S.push_back(WellPolygon(outline, outlineFill, clBlack, pen));
            S.push_back(WellPolyline({at(xm, T), at(xm, B - v)}, clBlack, pen));
        } else {
            arc(outline, L + v, B - v, v, 180, 90);
            arc(outline, R - v, B - v, v, 90, 0);
            outline.push_back({R, T});
            outline.push_back(at(R - v, T));
            // A gap wider than a leg gets two inner corners of radius m and a straight piece
            // between: v = 40 and g = 100 give radius 20 and a straight piece of 60. A narrower
            // gap has no room for that and ends in a half circle of radius g / 2.
            if (v < g) {
                arc(outline, R - v - m, B - v - m, m, 0, 90);
                arc(outline, L + v + m, B - v - m, m, 90, 180);
            } else {
                arc(outline, xm, B - v - g / 2, g / 2, 0, 180);
            }
            outline.push_back(at(L + v, T));
            S.push_back(WellPolygon(outline, outlineFill, clBlack, pen));
        }
        if (FArrow != arNone) {
            // The arrow is 15 units narrower than the leg but stays between 10 and 100: a leg of
            // 60 gives 45, one of 20 gives 10.
            const int32_t width = static_cast<int32_t>(std::clamp<int64_t>(v - 15, 10, 100));
            const TPoint l = at(L + m, (int64_t{T} + B) / 2), r = at(R - m, (int64_t{T} + B) / 2);
            const bool leftDown = FArrow == arLeftDown;
            // One arrow stands in the middle of each leg, and they always point in opposite
            // directions, as what goes down one leg comes up the other.
            for (auto [p, down] : {std::pair{l, leftDown}, std::pair{r, !leftDown}}) {
                std::array<TPoint, 7> a;
                ArrowPolygon(a, p, 100, width, down ? 0 : 180);
                S.push_back(WellPolygon(std::vector<TPoint>(a.begin(), a.end()), clBlack, clBlack, 1));
            }
        }
        break;
    }
    default:
        break;
    }
}

// While a drawing method runs, fVisible cuts the slots down to what can show; at other times it is
// empty and the full pipe is laid out.
TWellShapes TCasingSymbol::Shapes(TWellOutput Output) const {
    TWellShapes s;
    addPipeShapes(s, Output, fVisible ? &*fVisible : nullptr);
    return s;
}

namespace {

/// Keeps the part of a pipe's frame that can show while the pipe is drawn, and forgets it afterwards.
struct TVisibleWhileDrawn {
    std::optional<TRect>& Visible;
    TVisibleWhileDrawn(std::optional<TRect>& V, std::optional<TRect> Value) : Visible(V) { V = Value; }
    // Clearing in the destructor also covers an exception during drawing. Copying is forbidden,
    // since the end of a copy would clear the area too early.
    ~TVisibleWhileDrawn() { Visible.reset(); }
    TVisibleWhileDrawn(const TVisibleWhileDrawn&) = delete;
    TVisibleWhileDrawn& operator=(const TVisibleWhileDrawn&) = delete;
};

} // namespace

TD2DGeometryPtr TCasingSymbol::ScreenShape() const {
    return D2DFactory().CreateRectangleGeometry(GetDIP_Rect());
}

// The inner block ends the visible area before the label and the marks are drawn. Since Shapes is
// virtual, a derived symbol's own picture goes through here as well.
void TCasingSymbol::Draw(TPoint OffSet, TCanvas& Canvas) {
    {
        const TVisibleWhileDrawn visible(fVisible, WellVisibleRect(Canvas, OffSet));
        DrawWellShapes(Shapes(woPaper), OffSet, Canvas);
    }
    DrawBeschriftung(Canvas, OffSet);
    DrawMarked(OffSet, Canvas);
}

void TCasingSymbol::Draw(TDirect2DCanvas& Canvas) {
    TD2DRenderTarget& rt = Canvas.RenderTarget();
    const TD2DMatrix3x2F saved = rt.GetTransform();
    const TD2DMatrix3x2F frame = GetTransformation();
    // The pipe's frame is applied first and the view's transformation after it; the order of the
    // factors matters. The saved matrix is put back at the end, or whatever is drawn next would be
    // shifted as well.
    rt.SetTransform(frame * saved);
    Canvas.Pen() = TD2DCanvasPen{clBlack, 1.0f, psSolid};
    // Built in the pipe's own frame, without the transformation, and renewed on every screen draw.
    ShapeGeometry = ScreenShape();
    {
        const TD2DPoint2F origin{frame._31, frame._32};
        const TVisibleWhileDrawn visible(fVisible, WellVisibleRect(rt, origin));
        DrawWellShapes(Shapes(woScreen), origin, Canvas);
    }
    DrawLabel(Canvas);
    DrawMarked(Canvas);
    DrawHovered(Canvas);
    rt.SetTransform(saved);
}

void TCasingSymbol::DrawToDWG(TPoint OffSet, IAcadApplication& ACADapp, double FontHeight) {
    // The sheet's limits are moved into the pipe's frame, because Shapes does not know the offset.
    // A drawing without limits leaves this empty, and then all slots are exported.
    std::optional<TRect> sheetPart;
    if (const std::optional<TRect>& sheet = ACADapp.ActiveDocument().Limits())
        sheetPart =
            TRect{Clamp32(int64_t{sheet->Left} - OffSet.X), Clamp32(int64_t{sheet->Top} - OffSet.Y),
                  Clamp32(int64_t{sheet->Right} - OffSet.X), Clamp32(int64_t{sheet->Bottom} - OffSet.Y)};
    {
        const TVisibleWhileDrawn visible(fVisible, sheetPart);
        DrawWellShapesDWG(Shapes(woCAD), OffSet, ACADapp, FontHeight);
    }
    DrawToDWGBeschriftung(OffSet, ACADapp, FontHeight);
}

// Fills items 2 to 6 of the appearance panel; the label items come before them and SetupPanel
// continues at 7. readLookItems uses the same positions.
void TCasingSymbol::setupLookItems(TInspectorPanel* P) {
    TObject* self = this;
    SetupInspectorItem(P->Item(2), QStringLiteral("Text"), QStringLiteral("Beschriftung"), FComment, ptText,
                       self, true, 0);
    SetupInspectorItem(P->Item(3), QStringLiteral("Zentriert"),
                       QStringLiteral("Rohr in der Mitte der Bohrung"), QString(), ptBoolean, self, true, 0);
    if (P->Item(3)) P->Item(3)->BoolValue = FCentred;
    SetupInspectorItem(P->Item(4), ranges::WellOffset, QStringLiteral("Horizontaler Versatz [mm]"),
                       QStringLiteral("Versatz von der Längssachse, positive Werte versetzen nach rechts"),
                       QString::number(FXOffSet), ptInteger, self, true, 0);
    SetupInspectorItem(P->Item(5), QStringLiteral("Transparent"), QStringLiteral("Füllung durchsichtig?"),
                       QString(), ptBoolean, self, true, 0);
    if (P->Item(5)) P->Item(5)->BoolValue = FTransparent;
    SetupInspectorItem(P->Item(6), QStringLiteral("Farbe"), QStringLiteral("Farbe der Füllung"), QString(),
                       ptColor, self, true, 0);
    if (P->Item(6)) P->Item(6)->ColorValue = FColor;
}

// An item that was not edited leaves its field alone.
void TCasingSymbol::readLookItems(TInspectorPanel* P) {
    if (const TInspectorItem* edited = P->EditedItem(2)) FComment = edited->TextValue;
    if (const TInspectorItem* edited = P->EditedItem(3)) FCentred = edited->BoolValue;
    if (const TInspectorItem* edited = P->EditedItem(4)) FXOffSet = edited->IntValue(FXOffSet);
    if (const TInspectorItem* edited = P->EditedItem(5)) FTransparent = edited->BoolValue;
    if (const TInspectorItem* edited = P->EditedItem(6)) FColor = edited->ColorValue;
}

// The same items serve all pipe types, which is why their hints explain what a field means for a
// cone or a U pipe.
void TCasingSymbol::SetupPanel(TInspectorBar* IB) {
    if (!IB || IB->PanelCount() < 2) return;
    TSpecialSymbol::SetupPanel(IB);
    TObject* self = this;
    TInspectorPanel* p = IB->Panel(0);
    p->Caption = QStringLiteral("Verrohrung");
    SetupInspectorItem(p->Item(0), ranges::SndDepth, QStringLiteral("Tiefe ab [m]"),
                       QStringLiteral("OK des Rohres"), WellDepthText(GetSndDepth()), ptFloat, self, true, 0);
    SetupInspectorItem(p->Item(1), ranges::Depth, QStringLiteral("Tiefe bis [m]"),
                       QStringLiteral("UK des Rohres"), WellDepthText(GetDepth()), ptFloat, self, true, 0);
    if (TInspectorItem* it = p->Item(2)) {
        // A kind that is no pipe type gives -1, and the item then shows an empty text instead of
        // indexing the list out of range.
        const int32_t i = GetSubTypeID();
        it->Setup(QStringLiteral("Rohrtyp"), QStringLiteral("Art der Verrohrung"),
                  i >= 0 ? PipeTypeNames().at(i) : QString(), ptValuesList, self, true, 0);
        it->Values.Clear();
        for (const QString& n : PipeTypeNames())
            it->Values.Add(n);
    }
    SetupInspectorItem(p->Item(3), DiameterRange(), QStringLiteral("Durchmesser [mm]"),
                       QStringLiteral("beim Konus der obere Durchmesser"), QString::number(FDurchmesser),
                       ptInteger, self, true, 0);
    SetupInspectorItem(p->Item(4), ranges::PipeSndDiameter, QStringLiteral("Durchmesser unten bzw. Abstand [mm]"),
                       QStringLiteral("Konus: unterer Durchmesser \r\nU-Rohr: Schenkelabstand"),
                       QString::number(FSndDurchmesser), ptInteger, self, true, 0);
    HideInspectorItemsFrom(p, 5);
    p = IB->Panel(1);
    p->Caption = QStringLiteral("Darstellung");
    setupLabelItems(p);
    setupLookItems(p);
    SetupInspectorItem(p->Item(7), QStringLiteral("Rot-Blau"),
                       QStringLiteral("Stellt ein U-Rohr rot-blau dar"), QString(), ptBoolean, self, true, 0);
    if (p->Item(7)) p->Item(7)->BoolValue = FRedBlue;
    // The list is indexed with FArrow directly, so FArrow must stay within the three names.
    if (TInspectorItem* it = p->Item(8)) {
        it->Setup(QStringLiteral("Richtungspfeile"), QStringLiteral("zeigt Richtungspfeile im U-Rohr an"),
                  arrowNames().at(FArrow), ptValuesList, self, true, 0);
        it->Values.Clear();
        for (const QString& n : arrowNames())
            it->Values.Add(n);
    }
    SetupInspectorItem(p->Item(9), QStringLiteral("Obere Begrenzung"), QStringLiteral("obere Linie zeichnen"),
                       QString(), ptBoolean, self, true, 0);
    if (p->Item(9)) p->Item(9)->BoolValue = FDrawTopLine;
    SetupInspectorItem(p->Item(10), QStringLiteral("Untere Begrenzung"),
                       QStringLiteral("untere Linie zeichnen"), QString(), ptBoolean, self, true, 0);
    if (p->Item(10)) p->Item(10)->BoolValue = FDrawBottomLine;
    HideInspectorItemsFrom(p, 11);
}

void TCasingSymbol::ReadPanel(TInspectorBar* IB) {
    if (!IB || IB->PanelCount() < 2) return;
    TInspectorPanel* p = IB->Panel(0);
    // Both ends are worked out before either is stored, with the present value where nothing was
    // edited. A pipe moved from 0 to 10 m down to 20 to 30 m is thus judged as a whole, not with
    // its new top against its old bottom.
    const double top = p->EditedItem(0) ? WellDepthValue(p->EditedItem(0)->TextValue) : F2ndDepth;
    const double bottom = p->EditedItem(1) ? WellDepthValue(p->EditedItem(1)->TextValue) : GetDepth();
    // Refused depths end the method here, and all other edits in the bar are dropped with them.
    if (!AcceptsDepths(*this, bottom, top)) return;
    F2ndDepth = top;
    SetDepth(bottom);
    if (const TInspectorItem* edited = p->EditedItem(2)) SetSubTypeID(PipeTypeNames().indexOf(edited->TextValue));
    if (const TInspectorItem* edited = p->EditedItem(3)) FDurchmesser = edited->IntValue(FDurchmesser);
    if (const TInspectorItem* edited = p->EditedItem(4)) FSndDurchmesser = edited->IntValue(FSndDurchmesser);
    p = IB->Panel(1);
    readLabelItems(p);
    readLookItems(p);
    if (const TInspectorItem* edited = p->EditedItem(7)) FRedBlue = edited->BoolValue;
    if (p->EditedItem(8)) {
        // An unknown text gives -1 and keeps the arrow; casting it would make a TArrow that
        // arrowNames has no text for.
        const int32_t i = arrowNames().indexOf(p->EditedItem(8)->TextValue);
        if (i >= 0) FArrow = static_cast<TArrow>(i);
    }
    if (const TInspectorItem* edited = p->EditedItem(9)) FDrawTopLine = edited->BoolValue;
    if (const TInspectorItem* edited = p->EditedItem(10)) FDrawBottomLine = edited->BoolValue;
}

// Enumerations are written as their numbers, after the base class's fields.
void TCasingSymbol::DumpFields(TObjectDumper& D) const {
    TAusbauItem::DumpFields(D);
    D.Field(QStringLiteral("CasingType"), static_cast<int>(FCasingType));
    D.Field(QStringLiteral("Comment"), FComment);
    D.Field(QStringLiteral("Color"), FColor);
    D.Field(QStringLiteral("Transparent"), FTransparent);
    D.Field(QStringLiteral("SndDurchmesser"), FSndDurchmesser);
    D.Field(QStringLiteral("Arrow"), static_cast<int>(FArrow));
    D.Field(QStringLiteral("RedBlue"), FRedBlue);
    D.Field(QStringLiteral("DrawTopLine"), FDrawTopLine);
    D.Field(QStringLiteral("DrawBottomLine"), FDrawBottomLine);
}

} // namespace kv
