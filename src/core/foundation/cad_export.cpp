/*
 * Writes lines, shapes, hatches, texts and grids as entities into the model space of the active
 * drawing. Each shape writer first asks for the clip that holds for that drawing; without one, the
 * shape is added as it is. Under a clip, shapes are cut as paths of points and written as
 * polylines and solid hatches, while texts ignore the clip. The clips lie in one shared list that
 * TCadClip objects extend and shorten, so a clip holds only during the life of its object. Where a
 * shape has both fill and outline, the fill is added first.
 */
#include "core/foundation/cad_export.h"

#include "core/foundation/cad_clip.h"
#include "core/foundation/page_setup.h"
#include "core/foundation/stream_font.h"
#include "core/foundation/text_box.h"
#include "platform/gdi/system_colors.h"
#include "platform/rtl/arith.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

namespace kv {

namespace {

constexpr TColor kGridGrey = 0x808080;

// The active document is looked up on each call, so entities go to whichever drawing is active at
// that moment.
IAcadModelSpace& ModelSpace(IAcadApplication& App) {
    return App.ActiveDocument().Database().ModelSpace();
}

// A LineWeight of 0 or less leaves the entity's own weight alone; a width of 3 becomes a weight of
// 30.
void Colorize(IAcadEntity& E, IAcadApplication& App, TColor Color, int32_t LineWeight = 0) {
    E.SetTrueColor(*AcadColor(App, Color));
    // Pen widths are tenths of a millimetre, line weights hundredths; a width from a damaged file may
    // lie at the end of the range, so the product is formed in 64 bits
    if (LineWeight > 0) E.SetLineWeight(Clamp32(int64_t{LineWeight} * 10));
}

// Gives x, y, z triples with z = 0, and repeats the first point at the end if Close is set: three
// points closed make 12 numbers. The y values are not negated, so the points must already be in
// drawing coordinates.
std::vector<double> Flat(const std::vector<TPoint>& Points, bool Close) {
    std::vector<double> result;
    result.reserve((Points.size() + 1) * 3);
    for (const TPoint& p : Points)
        result.insert(result.end(), {double(p.X), double(p.Y), 0.0});
    if (Close && !Points.empty())
        result.insert(result.end(), {double(Points[0].X), double(Points[0].Y), 0.0});
    return result;
}

// A "SOLID" hatch in FillColor bounded by a temporary boundary entity, which is removed again.
void SolidFill(IAcadApplication& App, IAcadEntity* Boundary, TColor FillColor) {
    IAcadModelSpace& ms = ModelSpace(App);
    IAcadHatch* hatch = ms.AddHatch(acHatchPatternTypePreDefined, QStringLiteral("SOLID"), true);
    hatch->AppendOuterLoop({Boundary});
    Colorize(*hatch, App, FillColor);
    // The boundary may go only after the hatch has taken it as its loop. It must be an entity made
    // just for this call, which is why callers add the same shape a second time for the visible
    // outline.
    Boundary->Delete();
}

// Centre, major axis vector and ratio of the ellipse inscribed in a box; false for an empty box.
bool InscribedEllipse(double X1, double Y1, double X2, double Y2, TCadPoint& Center, TCadPoint& Major,
                      double& Ratio) {
    // Absolute values let the two corners come in either order.
    const double w = std::abs(X2 - X1), h = std::abs(Y2 - Y1);
    // A box without width or height would give a ratio of 0, or 0/0 for a single point.
    if (w == 0 || h == 0) return false;
    Center = AcadPoint((X1 + X2) / 2, (Y1 + Y2) / 2);
    // The longer half becomes the major axis, which keeps the ratio above 0 and at most 1. A box
    // of 40 by 20 gives the vector (20, 0) and 0.5; one of 20 by 40 gives (0, 20) and 0.5.
    if (w >= h) {
        Major = AcadPoint(w / 2, 0);
        Ratio = h / w;
    } else {
        Major = AcadPoint(0, h / 2);
        Ratio = w / h;
    }
    return true;
}


// --- the clip of the entity writers ---

using TCadPath = std::vector<TCadPoint>;

/// The clips in force, innermost last, each with its drawing.
std::vector<std::pair<const IAcadDocument*, TCadBox>>& Clips() {
    // One list serves all drawings, and the document's address tells their entries apart. It is
    // created at the first call.
    static std::vector<std::pair<const IAcadDocument*, TCadBox>> clips;
    return clips;
}

std::optional<TCadBox> ClipOf(IAcadApplication& App) {
    return TCadClip::Of(App.ActiveDocument());
}

TCadPath PathOf(const std::vector<TPoint>& Points, bool Close) {
    TCadPath result;
    for (const TPoint& p : Points)
        result.push_back(AcadPoint(p.X, p.Y));
    if (Close && !Points.empty()) result.push_back(result.front());
    return result;
}

std::vector<double> FlatPath(const TCadPath& Path) {
    std::vector<double> result;
    for (const TCadPoint& p : Path)
        result.insert(result.end(), {p.X, p.Y, 0.0});
    return result;
}

/// Where a box of half sizes (W, H) about (X, Y) lies against the clip.
enum class TBoxPlace { Inside, Outside, Across };
// W and H must not be negative, so callers pass absolute values. Edges count as inside: in a clip
// from 0 to 100, a circle about x = 95 is Inside with radius 5 and Across with radius 6. Only the
// surrounding box is compared, so a circle near a corner can be Across although no part of it is
// visible.
TBoxPlace PlaceOf(const TCadBox& B, double X, double Y, double W, double H) {
    if (X - W >= B.Left && X + W <= B.Right && Y - H >= B.Bottom && Y + H <= B.Top) return TBoxPlace::Inside;
    if (X + W < B.Left || X - W > B.Right || Y + H < B.Bottom || Y - H > B.Top) return TBoxPlace::Outside;
    return TBoxPlace::Across;
}

/// Cuts the segment A-C to the box (Liang-Barsky); false when nothing of it lies inside. An end inside
/// the box is kept exactly.
bool ClipSegment(const TCadBox& B, TCadPoint& A, TCadPoint& C) {
    const double dx = C.X - A.X, dy = C.Y - A.Y;
    // Each index stands for one edge: left, right, bottom, top. q is the distance of A from that
    // edge, negative when A lies beyond it, and q / p is the fraction of the way from A to C where
    // the edge is crossed. With a box from x = 0 to 100 and a segment from x = -50 to 150, left
    // gives -50 / -200 = 0.25 and right gives 150 / 200 = 0.75, so the part from 0 to 100 remains.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {A.X - B.Left, B.Right - A.X, A.Y - B.Bottom, B.Top - A.Y};
    double t0 = 0, t1 = 1;
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this edge, so it lies wholly on one side and there is
        // nothing to divide by. A segment of length 0 takes this way for all four edges and stays
        // if its point is inside.
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        // A negative p means the segment enters across this edge and can only raise t0; otherwise
        // it leaves and can only lower t1. Once the entry would lie behind the exit, nothing is
        // inside.
        if (p[i] < 0) {
            if (t > t1) return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0) return false;
            t1 = std::min(t1, t);
        }
    }
    // Both new ends are computed from the original start, which the next line may overwrite. An
    // end is touched only if it was cut, and ClipRuns relies on that.
    const TCadPoint a = A;
    if (t0 > 0) A = AcadPoint(a.X + t0 * dx, a.Y + t0 * dy);
    if (t1 < 1) C = AcadPoint(a.X + t1 * dx, a.Y + t1 * dy);
    return true;
}

/// The parts of an open path inside the box, each a path of its own.
std::vector<TCadPath> ClipRuns(const TCadBox& B, const TCadPath& Path) {
    std::vector<TCadPath> runs;
    bool open = false;
    // Written as i + 1 < size so that an empty path does not wrap below zero.
    for (size_t i = 0; i + 1 < Path.size(); ++i) {
        TCadPoint a = Path[i], c = Path[i + 1];
        if (!ClipSegment(B, a, c)) {
            open = false;
            continue;
        }
        // The segment continues the current run only if the one before it ended inside; otherwise
        // its cut start opens a new run.
        if (!open) runs.push_back({a});
        runs.back().push_back(c);
        // Exact comparison works here because ClipSegment leaves an uncut end unchanged. If the
        // end was cut, the path left the box, and a later return begins another run.
        open = c.X == Path[i + 1].X && c.Y == Path[i + 1].Y;
    }
    return runs;
}

/// The part of a polygon (closed or not) inside the box (Sutherland-Hodgman), not closed.
TCadPath ClipPolygon(const TCadBox& B, TCadPath P) {
    // The loop below joins the last point to the first by itself, so a repeated closing point
    // would only add a side of length 0.
    if (P.size() > 1 && P.front().X == P.back().X && P.front().Y == P.back().Y) P.pop_back();
    // The polygon is cut at one edge after the other, each pass working on the result of the last.
    // A concave shape that falls into two parts comes back as one ring, joined along the clip's
    // edge.
    for (int edge = 0; edge < 4 && !P.empty(); ++edge) {
        // Room is the signed distance to the current edge, zero or more on the inner side.
        auto room = [&](const TCadPoint& q) {
            switch (edge) {
            case 0: return q.X - B.Left;
            case 1: return B.Right - q.X;
            case 2: return q.Y - B.Bottom;
            default: return B.Top - q.Y;
            }
        };
        TCadPath out;
        for (size_t i = 0; i < P.size(); ++i) {
            const TCadPoint& prev = P[(i + P.size() - 1) % P.size()];
            const TCadPoint& cur = P[i];
            const double rp = room(prev), rc = room(cur);
            // The side from prev to cur crosses the edge. The two rooms lie on different sides of
            // the test, so their difference cannot be 0. With Left = 0, prev at x = -20 and cur at
            // x = 60, t is -20 / -80 = 0.25 and the new point lies at x = 0.
            if ((rp >= 0) != (rc >= 0)) {
                const double t = rp / (rp - rc);
                out.push_back(AcadPoint(prev.X + t * (cur.X - prev.X), prev.Y + t * (cur.Y - prev.Y)));
            }
            // The crossing point goes in before cur, which keeps the corners in order round the
            // polygon.
            if (rc >= 0) out.push_back(cur);
        }
        P = std::move(out);
    }
    return P;
}

/// The points of an ellipse (centre, major axis vector, ratio) from parameter From to To.
TCadPath EllipsePath(const TCadPoint& Center, const TCadPoint& Major, double Ratio, double From, double To) {
    constexpr int kSteps = 96;
    // An arc that passes parameter 0 gets an end beyond a full turn: 5.5 to 1 runs on to about
    // 7.28. Equal parameters give the whole ellipse.
    if (To <= From) To += 2 * std::numbers::pi;
    // The step count grows with the length of the arc, about 96 for a full turn: an arc of 1
    // radian gets 16 steps, and a very short one still gets 2.
    const int steps = std::max(2, static_cast<int>(std::ceil(kSteps * (To - From) / (2 * std::numbers::pi))));
    // The minor axis is the major one turned left by 90 degrees and shortened by the ratio: (0,
    // 20) with 0.5 gives (-10, 0).
    const double minorX = -Major.Y * Ratio, minorY = Major.X * Ratio;
    TCadPath result;
    for (int i = 0; i <= steps; ++i) {
        const double t = From + (To - From) * i / steps;
        result.push_back(AcadPoint(Center.X + std::cos(t) * Major.X + std::sin(t) * minorX,
                                   Center.Y + std::cos(t) * Major.Y + std::sin(t) * minorY));
    }
    return result;
}

/// The cut outline of a path: each part inside the box as a polyline in LineColor.
void AddClippedOutline(IAcadApplication& App, const TCadBox& B, const TCadPath& Path, TColor LineColor,
                       int32_t LineWeight);

/// A closed shape cut to the box: unless Fill is false, a "SOLID" hatch of its part inside in FillColor,
/// then the parts of its outline inside.
void AddClippedShape(IAcadApplication& App, const TCadBox& B, const TCadPath& Closed, bool Fill, TColor FillColor,
                     TColor LineColor, int32_t LineWeight);

} // namespace

// Limits the drawing already has are left alone, so of several nested objects only the outermost
// sets them. FSet records which object that was.
TCadSheetLimits::TCadSheetLimits(IAcadApplication& App, const TPageSetup* Sheet)
    : FDocument(App.ActiveDocument()) {
    if (!Sheet || FDocument.Limits()) return;
    FDocument.SetLimits(Sheet->Sheet());
    FSet = true;
}

// Only the object that set the limits clears them; an inner one must not end those of an outer
// one.
TCadSheetLimits::~TCadSheetLimits() {
    if (FSet) FDocument.SetLimits(std::nullopt);
}

namespace {

void AddClippedOutline(IAcadApplication& App, const TCadBox& B, const TCadPath& Path, TColor LineColor,
                       int32_t LineWeight) {
    for (const TCadPath& run : ClipRuns(B, Path))
        Colorize(*ModelSpace(App).AddPolyline(FlatPath(run)), App, LineColor, LineWeight);
}

void AddClippedShape(IAcadApplication& App, const TCadBox& B, const TCadPath& Closed, bool Fill, TColor FillColor,
                     TColor LineColor, int32_t LineWeight) {
    if (Fill) {
        TCadPath inside = ClipPolygon(B, Closed);
        // Fewer than three points bound no area. ClipPolygon returns an open ring, so the first
        // point is repeated before the boundary is written.
        if (inside.size() >= 3) {
            inside.push_back(inside.front());
            SolidFill(App, ModelSpace(App).AddPolyline(FlatPath(inside)), FillColor);
        }
    }
    // The outline is cut from the whole shape and not from the clipped polygon, so no line appears
    // along the clip's edges. For this, Closed must end with its first point, or the last side
    // would be missing.
    AddClippedOutline(App, B, Closed, LineColor, LineWeight);
}

} // namespace

TCadClip::TCadClip(IAcadApplication& App, int64_t X1, int64_t Y1, int64_t X2, int64_t Y2)
    : FDocument(&App.ActiveDocument()) {
    // page y downwards becomes the drawing's y upwards
    TCadBox box{double(CadX(std::min(X1, X2))), double(CadY(std::max(Y1, Y2))), double(CadX(std::max(X1, X2))),
                double(CadY(std::min(Y1, Y2)))};
    // Within an outer clip only the common part remains. Right and Top are never allowed below
    // Left and Bottom: an outer range of 0 to 100 and a new one of 150 to 200 give 150 to 150, not
    // a reversed box.
    if (const std::optional<TCadBox> outer = Of(*FDocument)) {
        box.Left = std::max(box.Left, outer->Left);
        box.Bottom = std::max(box.Bottom, outer->Bottom);
        box.Right = std::max(box.Left, std::min(box.Right, outer->Right));
        box.Top = std::max(box.Bottom, std::min(box.Top, outer->Top));
    }
    // The clip belongs to the drawing that is active now, even if another one becomes active
    // during the object's life.
    Clips().emplace_back(FDocument, box);
}

// Removes the innermost entry of its own drawing, which need not be the last in the list. Clips on
// different drawings may therefore end in any order, but those on the same drawing must end in the
// reverse order of their creation.
TCadClip::~TCadClip() {
    auto& clips = Clips();
    for (auto it = clips.rbegin(); it != clips.rend(); ++it)
        if (it->first == FDocument) {
            // The base of a reverse iterator points one place behind its element, so the iterator
            // is advanced by one to hit the entry itself.
            clips.erase(std::next(it).base());
            return;
        }
}

// The search runs from the end, so the innermost clip wins; it already contains the limits of the
// outer ones. The box is returned as a copy and stays valid when the list changes.
std::optional<TCadBox> TCadClip::Of(const IAcadDocument& Document) {
    const auto& clips = Clips();
    for (auto it = clips.rbegin(); it != clips.rend(); ++it)
        if (it->first == &Document) return it->second;
    return std::nullopt;
}

TCadPoint AcadPoint(double X, double Y) {
    return TCadPoint{X, Y, 0};
}

// The angle is in radians, from -pi to pi.
void CartesianToPolar(double X, double Y, double& Radius, double& Angle) {
    Radius = std::sqrt(X * X + Y * Y);
    Angle = std::atan2(Y, X);
}

// ColorToRGB comes first because a TColor may name a system colour, whose bytes are not red, green
// and blue.
std::unique_ptr<IAcadAcCmColor> AcadColor(IAcadApplication& App, TColor Color) {
    const TColor rgb = ColorToRGB(Color);
    auto color = App.CreateColor();
    color->SetRGB(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
    return color;
}

// An empty StyleName keeps the style the new text already has.
IAcadText* AcadAddText(const TCadPoint& Point, const QString& Text, IAcadApplication& App, double Height,
                       const QString& StyleName) {
    IAcadText* text = ModelSpace(App).AddText(Text, Point, Height);
    if (!StyleName.isEmpty()) text->SetStyleName(StyleName);
    Colorize(*text, App, clBlack);
    return text;
}

void AcadAddTextBox(const TTextBoxLayout& Layout, double Left, double Top, IAcadApplication& App,
                    const QString& StyleName) {
    // The sign of the font height is dropped: both 36 and -36 give a text height of 20.
    const double height = std::abs(double(Layout.FontHeight)) / 1.8;
    for (const TTextBoxLine& line : Layout.Lines) {
        // The layout counts y downwards and the drawing upwards: with Top = 100 and a line at Y =
        // 30, the text stands at -130.
        const TCadPoint at = AcadPoint(Left + line.X, -(Top + line.Y));
        IAcadText* t = AcadAddText(at, line.Text, App, height, StyleName);
        t->SetAlignment(acAlignmentTopLeft);
        // Under a top-left alignment AutoCAD places a text by its alignment point, not its
        // insertion point, so the same point is set again once the alignment is chosen.
        t->SetTextAlignmentPoint(at);
    }
}

IAcadMText* AcadAddMText(const TCadPoint& Point, double Width, const QString& Text, const TStreamFont* Font,
                         IAcadApplication& App, const QString& StyleName, double Height) {
    IAcadMText* mtext = ModelSpace(App).AddMText(Point, Width, Text);
    if (!StyleName.isEmpty()) mtext->SetStyleName(StyleName);
    mtext->SetAttachmentPoint(acAttachmentPointTopLeft);
    if (Font) mtext->SetHeight(Font->FontHeight() / 1.8);
    // An explicit Height overrides the one from Font because it is set later; -1 means none was
    // given. With neither, the entity keeps its own height.
    if (Height != -1) mtext->SetHeight(Height);
    Colorize(*mtext, App, clBlack);
    return mtext;
}

// Returns null when the clip leaves nothing of the line, so callers must check before using the
// result.
IAcadLine* AcadAddLine(const TCadPoint& P1, const TCadPoint& P2, TColor Color, IAcadApplication& App,
                       int32_t LineWeight) {
    TCadPoint a = P1, b = P2;
    // ClipSegment shortens its arguments in place, hence the copies of P1 and P2.
    if (const std::optional<TCadBox> clip = ClipOf(App); clip && !ClipSegment(*clip, a, b)) return nullptr;
    IAcadLine* line = ModelSpace(App).AddLine(a, b);
    Colorize(*line, App, Color, LineWeight);
    return line;
}

void AcadAddRectangle(const TCadPoint& P1, const TCadPoint& P2, TColor LineColor, IAcadApplication& App,
                      bool Transparent, TColor FillColor, int32_t LineWeight) {
    IAcadModelSpace& ms = ModelSpace(App);
    if (const std::optional<TCadBox> clip = ClipOf(App);
        clip && PlaceOf(*clip, (P1.X + P2.X) / 2, (P1.Y + P2.Y) / 2, std::abs(P2.X - P1.X) / 2,
                        std::abs(P2.Y - P1.Y) / 2) != TBoxPlace::Inside) {
        const TCadBox b = *clip;
        // The common part of rectangle and clip. If they do not meet, left exceeds right or bottom
        // exceeds top, and the test below skips the fill.
        const double left = std::max(std::min(P1.X, P2.X), b.Left), right = std::min(std::max(P1.X, P2.X), b.Right);
        const double bottom = std::max(std::min(P1.Y, P2.Y), b.Bottom), top = std::min(std::max(P1.Y, P2.Y), b.Top);
        if (!Transparent && FillColor != clWhite && left < right && bottom < top)
            Colorize(*ms.AddSolid(AcadPoint(left, top), AcadPoint(right, top), AcadPoint(left, bottom),
                                  AcadPoint(right, bottom)),
                     App, FillColor);
        // The four sides are cut as a path, so sides beyond the clip vanish and are not redrawn
        // along its edge.
        AddClippedOutline(App, b, {P1, AcadPoint(P2.X, P1.Y), P2, AcadPoint(P1.X, P2.Y), P1}, LineColor,
                          LineWeight);
        return;
    }
    if (!Transparent && FillColor != clWhite) {
        // A solid takes its corners crosswise, top pair and then bottom pair, both from P1.X to
        // P2.X. Listing them round the rectangle, as the outline below does, would give a bow tie.
        IAcadSolid* solid = ms.AddSolid(AcadPoint(P1.X, P1.Y), AcadPoint(P2.X, P1.Y), AcadPoint(P1.X, P2.Y),
                                        AcadPoint(P2.X, P2.Y));
        Colorize(*solid, App, FillColor);
    }
    IAcadLWPolyline* outline =
        ms.AddPolyline({P1.X, P1.Y, 0, P2.X, P1.Y, 0, P2.X, P2.Y, 0, P1.X, P2.Y, 0, P1.X, P1.Y, 0});
    Colorize(*outline, App, LineColor, LineWeight);
}

void AcadAddCircle(const TCadPoint& Center, double Radius, TColor LineColor, IAcadApplication& App,
                   bool Transparent, TColor FillColor, int32_t LineWeight) {
    IAcadModelSpace& ms = ModelSpace(App);
    if (const std::optional<TCadBox> clip = ClipOf(App)) {
        // Absolute values, because PlaceOf needs half sizes that are not negative.
        const TBoxPlace place = PlaceOf(*clip, Center.X, Center.Y, std::abs(Radius), std::abs(Radius));
        if (place == TBoxPlace::Outside) return;
        if (place == TBoxPlace::Across) {
            // A circle is an ellipse of ratio 1, so the same path function serves it.
            AddClippedShape(App, *clip, EllipsePath(Center, AcadPoint(std::abs(Radius), 0), 1, 0, 2 * std::numbers::pi),
                            !Transparent, FillColor, LineColor, LineWeight);
            return;
        }
    }
    // SolidFill deletes the circle it is given, so the outline needs one of its own. Unlike
    // rectangles and polygons, a circle is filled with white too.
    if (!Transparent) SolidFill(App, ms.AddCircle(Center, Radius), FillColor);
    Colorize(*ms.AddCircle(Center, Radius), App, LineColor, LineWeight);
}

void AcadAddEllipse(const TCadPoint& P1, const TCadPoint& P2, TColor LineColor, IAcadApplication& App,
                    bool Transparent, TColor FillColor, int32_t LineWeight) {
    TCadPoint center, major;
    double ratio = 1;
    // A box without width or height holds no ellipse, so nothing is written.
    if (!InscribedEllipse(P1.X, P1.Y, P2.X, P2.Y, center, major, ratio)) return;
    IAcadModelSpace& ms = ModelSpace(App);
    if (const std::optional<TCadBox> clip = ClipOf(App)) {
        const TBoxPlace place = PlaceOf(*clip, center.X, center.Y, std::abs(P2.X - P1.X) / 2, std::abs(P2.Y - P1.Y) / 2);
        if (place == TBoxPlace::Outside) return;
        if (place == TBoxPlace::Across) {
            AddClippedShape(App, *clip, EllipsePath(center, major, ratio, 0, 2 * std::numbers::pi), !Transparent,
                            FillColor, LineColor, LineWeight);
            return;
        }
    }
    if (!Transparent) SolidFill(App, ms.AddEllipse(center, major, ratio), FillColor);
    Colorize(*ms.AddEllipse(center, major, ratio), App, LineColor, LineWeight);
}

void AcadAddPolyline(const std::vector<TPoint>& Points, TColor LineColor, IAcadApplication& App,
                     int32_t LineWeight) {
    if (Points.size() < 2) return;
    // Needs no PlaceOf test: a path wholly inside leaves ClipRuns as a single run with its points
    // unchanged.
    if (const std::optional<TCadBox> clip = ClipOf(App)) return AddClippedOutline(App, *clip, PathOf(Points, false), LineColor, LineWeight);
    Colorize(*ModelSpace(App).AddPolyline(Flat(Points, false)), App, LineColor, LineWeight);
}

void AcadAddPolygon(const std::vector<TPoint>& Points, TColor LineColor, IAcadApplication& App,
                    bool Transparent, TColor FillColor, int32_t LineWeight) {
    if (Points.empty()) return;
    // The conditions for a fill match those of the unclipped way below, so a clip changes only the
    // extent and not whether there is a fill.
    if (const std::optional<TCadBox> clip = ClipOf(App))
        return AddClippedShape(App, *clip, PathOf(Points, true), !Transparent && FillColor != clWhite && Points.size() >= 3,
                               FillColor, LineColor, LineWeight);
    IAcadModelSpace& ms = ModelSpace(App);
    const std::vector<double> closed = Flat(Points, true);
    // A fill needs an area: fewer than three points bound none.
    if (!Transparent && FillColor != clWhite && Points.size() >= 3)
        SolidFill(App, ms.AddPolyline(closed), FillColor);
    Colorize(*ms.AddPolyline(closed), App, LineColor, LineWeight);
}

void AcadAddPatternHatch(const std::vector<TPoint>& Points, const QString& PatternName, double Scale,
                         IAcadApplication& App) {
    if (Points.empty()) return;
    IAcadModelSpace& ms = ModelSpace(App);
    std::vector<double> outline = Flat(Points, true);
    if (const std::optional<TCadBox> clip = ClipOf(App)) {
        TCadPath inside = ClipPolygon(*clip, PathOf(Points, true));
        // The clip left no area, so neither boundary nor hatch is created.
        if (inside.size() < 3) return;
        inside.push_back(inside.front());
        outline = FlatPath(inside);
    }
    IAcadLWPolyline* boundary = ms.AddPolyline(outline);
    // Stays null until AddHatch has returned, so the handler knows whether there is a hatch to
    // delete.
    IAcadHatch* hatch = nullptr;
    // If one of these calls throws, hatch and boundary are both removed before the error is passed
    // on, so the drawing keeps no half-made hatch.
    try {
        hatch = ms.AddHatch(acHatchPatternTypePreDefined, PatternName, true);
        hatch->AppendOuterLoop({boundary});
        hatch->SetPatternScale(Scale);
    } catch (...) {
        if (hatch) hatch->Delete();
        boundary->Delete();
        throw;
    }
    Colorize(*hatch, App, clBlack);
    boundary->Delete();
}

void AcadAddEllipseArc(double X1, double Y1, double X2, double Y2, double X3, double Y3, double X4, double Y4,
                       TColor Color, IAcadApplication& App, int32_t LineWeight) {
    TCadPoint center, major;
    double ratio = 1;
    if (!InscribedEllipse(X1, Y1, X2, Y2, center, major, ratio)) return;
    // The major axis points along x or along y, the latter in a box taller than wide. Start and
    // end angles are measured from it.
    const double axis = major.X != 0 ? 0 : std::numbers::pi / 2;
    auto fromAxis = [&](double X, double Y) {
        double a = std::atan2(Y - center.Y, X - center.X) - axis;
        // Brings the angle into one positive turn. In a tall box, a point straight above the
        // centre gives pi/2 - pi/2 = 0, and one to the right gives -pi/2, which becomes 3 pi/2.
        if (a < 0) a += 2 * std::numbers::pi;
        return a;
    };
    // The arc is added before the clip is looked at, because its parameters are read back from the
    // entity. On an ellipse with unequal axes they differ from the angles, and EllipsePath needs
    // parameters.
    IAcadEllipse* arc = ModelSpace(App).AddEllipse(center, major, ratio);
    arc->SetStartAngle(fromAxis(X3, Y3));
    arc->SetEndAngle(fromAxis(X4, Y4));
    if (const std::optional<TCadBox> clip = ClipOf(App)) {
        const TBoxPlace place = PlaceOf(*clip, center.X, center.Y, std::abs(X2 - X1) / 2, std::abs(Y2 - Y1) / 2);
        // The test covers the whole ellipse and not just the arc, so an arc that lies inside still
        // becomes a polyline if its ellipse crosses the clip.
        if (place != TBoxPlace::Inside) {
            const TCadPath path = EllipsePath(center, major, ratio, arc->StartParameter(), arc->EndParameter());
            arc->Delete();
            if (place == TBoxPlace::Across) AddClippedOutline(App, *clip, path, Color, LineWeight);
            return;
        }
    }
    Colorize(*arc, App, Color, LineWeight);
}

void AcadDrawGrid(IAcadApplication& App, const TRect& Rect, int32_t MinorX, int32_t MajorX, int32_t MinorY,
                  int32_t MajorY) {
    // Without a minor step, only the major lines of that axis are drawn.
    if (MinorX <= 0) MinorX = MajorX;
    if (MinorY <= 0) MinorY = MajorY;
    // Distances count from the rectangle's edge. With steps of 10 and 50, the lines at 10 to 40
    // are grey and the one at 50 is black; with 20 and 50, the first black line is at 100.
    auto colorOf = [](int64_t Distance, int32_t Major) {
        return Major > 0 && Distance % Major == 0 ? clBlack : kGridGrey;
    };
    // Both steps of an axis 0 or less: that axis gets no lines (stepping by 0 would never end).
    if (MinorX > 0) {
        // The 64-bit counter cannot wrap when the last step passes the end of the 32-bit range.
        // Lines on the border itself are left to the frame.
        for (int64_t x = int64_t(Rect.Left) + MinorX; x < Rect.Right; x += MinorX)
            AcadAddLine(AcadPoint(double(x), Rect.Top), AcadPoint(double(x), Rect.Bottom),
                        colorOf(x - Rect.Left, MajorX), App);
    }
    if (MinorY > 0) {
        // A negative Top means y falls towards Bottom: from -100 to -200 in steps of 25, lines lie
        // at -125, -150 and -175. Otherwise y rises.
        if (Rect.Top < 0) {
            for (int64_t y = int64_t(Rect.Top) - MinorY; y > Rect.Bottom; y -= MinorY)
                AcadAddLine(AcadPoint(Rect.Left, double(y)), AcadPoint(Rect.Right, double(y)),
                            colorOf(Rect.Top - y, MajorY), App);
        } else {
            for (int64_t y = int64_t(Rect.Top) + MinorY; y < Rect.Bottom; y += MinorY)
                AcadAddLine(AcadPoint(Rect.Left, double(y)), AcadPoint(Rect.Right, double(y)),
                            colorOf(y - Rect.Top, MajorY), App);
        }
    }
    // The frame comes last, over the ends of the grid lines, and is transparent so that it does
    // not cover them. Like the lines, it is cut by a clip in force.
    AcadAddRectangle(AcadPoint(Rect.Left, Rect.Top), AcadPoint(Rect.Right, Rect.Bottom), clBlack, App, true,
                     clWhite);
}

} // namespace kv
