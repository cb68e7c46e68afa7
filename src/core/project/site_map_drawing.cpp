// The site map on paper and on screen. Both twins take their layout from the same place: the world
// points of the boreholes, the lines of the sections and the feet of the boreholes' projections onto
// projected sections; paper maps them with WorldToPaperX/Y (1/10 mm), the screen with WorldToDIP (DIP
// relative to the box corner).

#include "core/borehole/borehole.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/object_list.h"
#include "core/foundation/text_box.h"
#include "core/project/cross_section.h"
#include "core/project/projected_cross_section.h"
#include "core/project/site_map.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/canvas.h"

#include <algorithm>
#include <cmath>

namespace kv {

namespace {

/// The arms of the survey-point symbol reach this far beyond its circle (1/10 mm).
constexpr int32_t ArmLength = 10;
/// The name stands this far right of and below the symbol's circle (1/10 mm); the white box behind it
/// starts one unit further left and LabelOffset higher.
constexpr int32_t LabelOffset = 5;

/// A borehole projected onto a section line: its own world point and the foot of the perpendicular.
struct TFoot {
    TDoublePoint From;
    TDoublePoint Foot;
};

/// What the map shows of a section, in world coordinates: the line (start and end of a projected
/// section, else the polyline through its boreholes) and the feet of the projected boreholes.
struct TSectionShape {
    std::vector<TDoublePoint> Line;
    std::vector<TFoot> Feet;
};

TDoublePoint worldOf(const TMap& M, const TProfil* P) {
    return TDoublePoint{M.GetCoordX(P), M.GetCoordY(P)};
}

bool samePoint(const TDoublePoint& A, const TDoublePoint& B) {
    return A.x == B.x && A.y == B.y;
}

/// The boreholes whose foot on the line from Start to End lies between the two (both included); none
/// for a line of length zero.
std::vector<TFoot> feetOnLine(const TMap& M, const TDoublePoint& Start, const TDoublePoint& End,
                              const std::vector<TProfil*>& Boreholes) {
    std::vector<TFoot> feet;
    for (const TProfil* p : Boreholes) {
        const TDoublePoint w = worldOf(M, p);
        TProjection pr;
        if (!ProjectPointOntoLine(Start, End, w, pr)) break;
        if (pr.Lambda >= 0 && pr.Lambda <= 1) feet.push_back(TFoot{w, pr.Point});
    }
    return feet;
}

std::vector<TProfil*> boreholesOf(const TSchnitt& S) {
    std::vector<TProfil*> r;
    for (int32_t i = 0; i < S.Count(); ++i)
        if (auto* p = dynamic_cast<TProfil*>(S.Items(i))) r.push_back(p);
    return r;
}

/// False when the section shows nothing: a projected section without boreholes or whose line has no
/// length, any other section with fewer than two boreholes.
bool sectionShape(const TMap& M, const TSchnitt& S, TSectionShape& Shape) {
    const std::vector<TProfil*> members = boreholesOf(S);
    if (auto* projected = dynamic_cast<const TProjectedCrossSection*>(&S)) {
        if (members.empty() || samePoint(projected->StartPt(), projected->EndPt())) return false;
        Shape.Line = {projected->StartPt(), projected->EndPt()};
        Shape.Feet = feetOnLine(M, projected->StartPt(), projected->EndPt(), members);
        return true;
    }
    if (members.size() < 2) return false;
    for (const TProfil* p : members)
        Shape.Line.push_back(worldOf(M, p));
    return true;
}

/// The scale's caption: one line under the box, as wide as the box.
TRect scaleBox(const TMap& M) {
    const int64_t top = int64_t{M.Bottom()} + 50;
    return TRect{M.BoxRect().Left, Clamp32(top), M.Right(),
                 Clamp32(top + int64_t(std::ceil(TextBoxLineHeight(M.MapFont()))))};
}

TTextBoxFormat scaleFormat() {
    TTextBoxFormat f;
    f.Centred = false;
    return f;
}

/// Paper coordinates far beyond any sheet (100 m) are held there, so that the symbol drawn around such
/// a point cannot overflow; the clip of the box hides them anyway.
constexpr int32_t FarAway = 1000000;

TPoint paperPoint(const TMap& M, const TDoublePoint& W) {
    return TPoint{std::clamp(M.WorldToPaperX(W.x), -FarAway, FarAway),
                  std::clamp(M.WorldToPaperY(W.y), -FarAway, FarAway)};
}

// --- borehole names ---

/// A borehole's name on the map (paper, 1/10 mm): its box and fitted line; the leader from the symbol
/// when the name had to move away from it.
struct TMapLabel {
    TRect Box;
    TTextBoxLayout Fit;
    bool Leader = false;
    TPoint From, To;
};

/// A line of the map's corner note: its box and fitted text.
struct TCornerLine {
    TRect Box;
    TTextBoxLayout Fit;
};

struct TMapLabels {
    std::vector<TMapLabel> Labels;
    /// Names left out where no room was left.
    int32_t LeftOut = 0;
    /// The lines said in the map's lower right corner: the names left out, the boreholes without
    /// coordinates left off the map.
    std::vector<TCornerLine> Corner;
};

bool overlaps(const TRect& A, const TRect& B) {
    return A.Left < B.Right && B.Left < A.Right && A.Top < B.Bottom && B.Top < A.Bottom;
}

/// A straight line the map strokes (paper): a section's line, a projection's line to its foot, an arm of
/// a survey point's cross, a name's leader.
struct TMapLine {
    TPoint A, B;
};

/// Whether the line runs through R (its inside, a line along an edge does not).
bool crosses(const TRect& R, const TMapLine& L) {
    // the line clipped to the rectangle (Liang-Barsky): something of it left inside
    double t0 = 0, t1 = 1;
    const double dx = double(L.B.X) - L.A.X, dy = double(L.B.Y) - L.A.Y;
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {double(L.A.X) - R.Left, double(R.Right) - L.A.X, double(L.A.Y) - R.Top,
                        double(R.Bottom) - L.A.Y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] <= 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 >= t1) return false;
    }
    return true;
}

/// The lines the map strokes besides the names: the arms of the survey points at Points, the sections'
/// lines and the projections' lines to their feet; the feet's survey points in Symbols.
std::vector<TMapLine> mapLines(const TMap& M, const std::vector<std::pair<TPoint, QString>>& Points,
                               std::vector<TRect>& Symbols) {
    std::vector<TMapLine> lines;
    const int64_t reach = int64_t{M.KvRadius()} + ArmLength;
    for (const auto& [pt, name] : Points) {
        lines.push_back({TPoint{Clamp32(pt.X - reach), pt.Y}, TPoint{Clamp32(pt.X + reach), pt.Y}});
        lines.push_back({TPoint{pt.X, Clamp32(pt.Y - reach)}, TPoint{pt.X, Clamp32(pt.Y + reach)}});
    }
    if (!M.ShowSlice() || !M.Slices()) return lines;
    for (TObject* o : *M.Slices()) {
        const auto* section = dynamic_cast<const TSchnitt*>(o);
        TSectionShape shape;
        if (!section || !sectionShape(M, *section, shape)) continue;
        for (size_t i = 1; i < shape.Line.size(); ++i)
            lines.push_back({paperPoint(M, shape.Line[i - 1]), paperPoint(M, shape.Line[i])});
        for (const TFoot& f : shape.Feet) {
            const TPoint foot = paperPoint(M, f.Foot);
            lines.push_back({paperPoint(M, f.From), foot});
            Symbols.push_back(TRect{Clamp32(foot.X - reach), Clamp32(foot.Y - reach), Clamp32(foot.X + reach),
                                    Clamp32(foot.Y + reach)});
        }
    }
    return lines;
}

/// The area of R, 0 when it is empty.
double area(const TRect& R) {
    return R.Right > R.Left && R.Bottom > R.Top ? (double(R.Right) - R.Left) * (double(R.Bottom) - R.Top) : 0;
}

TRect intersection(const TRect& A, const TRect& B) {
    return TRect{std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
                 std::min(A.Bottom, B.Bottom)};
}

/// The names keep this far from the lines of the sheet's frame and title block (1/10 mm): half the
/// frame's pen and a little.
constexpr int32_t SheetLineClearance = 4;

bool within(const TRect& A, const TRect& Box) {
    return A.Left >= Box.Left && A.Top >= Box.Top && A.Right <= Box.Right && A.Bottom <= Box.Bottom;
}

/// The point of R nearest to P.
TPoint nearestOn(const TRect& R, TPoint P) {
    return TPoint{std::clamp(P.X, R.Left, R.Right), std::clamp(P.Y, R.Top, R.Bottom)};
}

QString leftOutText(int32_t Count) {
    return Count == 1 ? QStringLiteral("1 Beschriftung ausgelassen")
                      : QStringLiteral("%1 Beschriftungen ausgelassen").arg(Count);
}

QString unplacedText(int32_t Count) {
    return Count == 1 ? QStringLiteral("1 Bohrung ohne Koordinaten nicht dargestellt")
                      : QStringLiteral("%1 Bohrungen ohne Koordinaten nicht dargestellt").arg(Count);
}

/// The names of the boreholes at Points (paper) kept apart inside Room (TMap::NameRoom): each right
/// below its symbol as before; one that would cover a name placed before, another symbol or the room's
/// edge takes the first free place around its symbol (further out with a leader line); where none is
/// left it is left out and counted. Reserved: a box no name may take.
TMapLabels placeNames(const TMap& M, const std::vector<std::pair<TPoint, QString>>& Points, const TRect& Room,
                      const TRect& Reserved) {
    TMapLabels r;
    std::vector<TRect> feet;
    std::vector<TMapLine> lines = mapLines(M, Points, feet);
    const TStreamFont& font = M.MapFont();
    const TRect& box = Room;
    const int64_t rad = M.KvRadius(), reach = rad + ArmLength;
    const int32_t h = ClampFar(Trunc(std::ceil(TextBoxLineHeight(font))));
    TTextBoxFormat f;
    f.Centred = false;
    std::vector<TRect> taken;
    if (Reserved.Right > Reserved.Left) taken.push_back(Reserved);
    std::vector<TRect> symbols;
    for (const auto& [pt, name] : Points)
        symbols.push_back(TRect{Clamp32(pt.X - reach), Clamp32(pt.Y - reach), Clamp32(pt.X + reach),
                                Clamp32(pt.Y + reach)});
    for (size_t i = 0; i < Points.size(); ++i) {
        const auto& [pt, name] = Points[i];
        if (name.isEmpty()) continue;
        const double wide = std::min(std::ceil(TextBoxWidth(name, font)), double(box.Right - box.Left));
        TMapLabel l;
        l.Fit = FitTextBox(name, wide, h, font, f);
        const int64_t w = static_cast<int64_t>(std::ceil(l.Fit.Width));
        // the places next to the symbol, then rings further out with a leader line
        const int64_t gap = LabelOffset, step = h + 2 * gap;
        bool placed = false;
        for (int64_t ring = 0; ring <= 4 && !placed; ++ring) {
            const int64_t d = ring * step;
            const int64_t right = pt.X + rad + gap + d, left = pt.X - rad - gap - d - w;
            const int64_t below = pt.Y + rad + gap + d, above = pt.Y - rad - gap - d - h;
            const int64_t mid = pt.Y - h / 2, centre = pt.X - w / 2;
            // beside the symbol at its height: clear of its cross's arm
            const int64_t armRight = right + (ring ? 0 : reach - rad),
                          armLeft = left - (ring ? 0 : reach - rad);
            const std::pair<int64_t, int64_t> places[] = {{right, below},
                                                          {right, above},
                                                          {left, below},
                                                          {left, above},
                                                          {armRight, mid},
                                                          {armLeft, mid},
                                                          {centre, below + (ring ? 0 : reach - rad)},
                                                          {centre, above - (ring ? 0 : reach - rad)}};
            for (const auto& [x, y] : places) {
                const TRect b{Clamp32(x), Clamp32(y), Clamp32(x + w), Clamp32(y + h)};
                if (!within(b, box)) continue;
                bool free = true;
                for (const TRect& t : taken)
                    free = free && !overlaps(b, t);
                for (size_t j = 0; j < symbols.size() && free; ++j)
                    free = j == i || !overlaps(b, symbols[j]);
                for (size_t j = 0; j < feet.size() && free; ++j)
                    free = !overlaps(b, feet[j]);
                // no line the map strokes runs through the name
                for (size_t j = 0; j < lines.size() && free; ++j)
                    free = !crosses(b, lines[j]);
                if (!free) continue;
                TMapLabel at = l;
                at.Box = b;
                at.Leader = ring > 0;
                if (at.Leader) {
                    at.To = nearestOn(b, pt);
                    const double dx = at.To.X - pt.X, dy = at.To.Y - pt.Y, len = std::hypot(dx, dy);
                    at.From = len > 0 ? TPoint{Clamp32(pt.X + int64_t(std::lround(dx / len * rad))),
                                               Clamp32(pt.Y + int64_t(std::lround(dy / len * rad)))}
                                      : pt;
                    // and the leader runs through no name placed before
                    const TMapLine leader{at.From, at.To};
                    if (std::any_of(taken.begin(), taken.end(),
                                    [&](const TRect& t) { return crosses(t, leader); }))
                        continue;
                    lines.push_back(leader);
                }
                l = std::move(at);
                placed = true;
                break;
            }
        }
        if (!placed) {
            ++r.LeftOut;
            continue;
        }
        taken.push_back(l.Box);
        r.Labels.push_back(std::move(l));
    }
    return r;
}

/// The names of the boreholes shown in the map's box, kept apart; in the room's lower right corner
/// (else the first place along its foot or its head that no line or symbol of the map runs through)
/// the count of those left out and of the Unplaced boreholes without coordinates.
TMapLabels mapNames(const TMap& M, const std::vector<std::pair<TPoint, QString>>& Points, int32_t Unplaced) {
    const TRect box = M.NameRoom();
    TMapLabels r = placeNames(M, Points, box, TRect{});
    // without room the sheet's note on the map past its frame says why
    if ((r.LeftOut == 0 && Unplaced == 0) || area(box) == 0) return r;
    // the corner is kept for the note, which may leave out more names
    const TStreamFont& font = M.MapFont();
    const int32_t h = ClampFar(Trunc(std::ceil(TextBoxLineHeight(font))));
    const double wide = std::max(TextBoxWidth(leftOutText(int32_t(Points.size())), font),
                                 Unplaced > 0 ? TextBoxWidth(unplacedText(Unplaced), font) : 0.0);
    const int64_t w = std::min<int64_t>(int64_t(std::ceil(wide)), int64_t{box.Right} - box.Left - 20);
    std::vector<TRect> feet;
    const std::vector<TMapLine> mapLinesDrawn = mapLines(M, Points, feet);
    const int64_t reach = int64_t{M.KvRadius()} + ArmLength;
    auto clear = [&](const TRect& Note) {
        if (std::any_of(mapLinesDrawn.begin(), mapLinesDrawn.end(),
                        [&](const TMapLine& L) { return crosses(Note, L); }))
            return false;
        if (std::any_of(feet.begin(), feet.end(), [&](const TRect& F) { return overlaps(Note, F); }))
            return false;
        return std::none_of(Points.begin(), Points.end(), [&](const auto& P) {
            const TPoint pt = P.first;
            return overlaps(Note, TRect{Clamp32(pt.X - reach), Clamp32(pt.Y - reach), Clamp32(pt.X + reach),
                                        Clamp32(pt.Y + reach)});
        });
    };
    auto corner = [&](int64_t Lines) {
        const int64_t height = Lines * h, step = 50;
        auto at = [&](int64_t X, int64_t Y) {
            return TRect{Clamp32(X), Clamp32(Y), Clamp32(X + w), Clamp32(Y + height)};
        };
        const TRect first = at(int64_t{box.Right} - 10 - w, int64_t{box.Bottom} - 10 - height);
        for (const int64_t y : {int64_t{box.Bottom} - 10 - height, int64_t{box.Top} + 10})
            for (int64_t x = int64_t{box.Right} - 10 - w; x >= int64_t{box.Left} + 10; x -= step)
                if (const TRect b = at(x, y); clear(b)) return b;
        return first;
    };
    bool leftOutSaid = r.LeftOut > 0;
    TRect note = corner((Unplaced > 0) + leftOutSaid);
    r = placeNames(M, Points, box, note);
    if (r.LeftOut > 0 && !leftOutSaid) {
        // the note's corner left out a name: a line more for its count
        leftOutSaid = true;
        note = corner(2);
        r = placeNames(M, Points, box, note);
    }
    QStringList lines;
    if (r.LeftOut > 0) lines << leftOutText(r.LeftOut);
    if (Unplaced > 0) lines << unplacedText(Unplaced);
    TTextBoxFormat f;
    f.Centred = false;
    // the lines at the foot of the place kept for them
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int64_t top = int64_t{note.Bottom} - (lines.size() - i) * int64_t{h};
        const TRect b{note.Left, Clamp32(top), note.Right, Clamp32(top + h)};
        r.Corner.push_back({b, FitTextBox(lines[i], double(b.Right - b.Left), h, font, f)});
    }
    return r;
}

// --- paper ---

/// The survey-point symbol at P: a circle of radius R with a cross through it and its lower-left and
/// upper-right quarters filled black.
void drawSurveyPoint(TCanvas& Canvas, TPoint P, int32_t R) {
    // in 64 bits: the radius is kept as a damaged file gives it
    auto X = [&](int64_t D) { return Clamp32(P.X + D); };
    auto Y = [&](int64_t D) { return Clamp32(P.Y + D); };
    const int64_t r = R, reach = r + ArmLength;
    Canvas.Pen() = TPen{clBlack, 2, psSolid};
    Canvas.Brush().Style = bsClear;
    Canvas.Ellipse(X(-r), Y(-r), X(r), Y(r));
    Canvas.MoveTo(X(-reach), P.Y);
    Canvas.LineTo(X(reach), P.Y);
    Canvas.MoveTo(P.X, Y(-reach));
    Canvas.LineTo(P.X, Y(reach));
    Canvas.Brush() = TBrush{clBlack, bsSolid};
    // counter-clockwise from east to north, and from west to south
    Canvas.Pie(X(-r), Y(-r), X(r), Y(r), X(r), P.Y, P.X, Y(-r));
    Canvas.Pie(X(-r), Y(-r), X(r), Y(r), X(-r), P.Y, P.X, Y(r));
}

/// Restores the canvas state saved on construction (the clip of the box goes) and leaves a solid black
/// pen of width 2, also when drawing fails.
class TPaperStateGuard {
public:
    explicit TPaperStateGuard(TCanvas& Canvas) : FCanvas(Canvas), FLevel(Canvas.SaveDC()) {}
    ~TPaperStateGuard() {
        FCanvas.RestoreDC(FLevel);
        FCanvas.Pen() = TPen{clBlack, 2, psSolid};
    }
    TPaperStateGuard(const TPaperStateGuard&) = delete;
    TPaperStateGuard& operator=(const TPaperStateGuard&) = delete;

private:
    TCanvas& FCanvas;
    int32_t FLevel;
};

// --- screen ---

/// The survey-point symbol at P (DIP): circle of radius R, the cross reaching Reach from P, the
/// upper-right and lower-left quarters filled.
void drawSurveyPoint(TDirect2DCanvas& Canvas, TD2DPoint2F P, float R, float Reach) {
    TD2DRenderTarget& rt = Canvas.RenderTarget();
    const TD2DBrush* black = BlackBrush().get();
    rt.DrawEllipse(TD2DEllipse{P, R, R}, black, 1.0f);
    rt.DrawLine(TD2DPoint2F{P.x - Reach, P.y}, TD2DPoint2F{P.x + Reach, P.y}, black, 0.5f);
    rt.DrawLine(TD2DPoint2F{P.x, P.y - Reach}, TD2DPoint2F{P.x, P.y + Reach}, black, 0.5f);
    D2DArc(Canvas, P, nullptr, R, 0, 90, 0, black);
    D2DArc(Canvas, P, nullptr, R, 180, 270, 0, black);
}

/// Thin dashed lines from the boreholes to their feet and a symbol at each foot.
void drawFeet(const TMap& M, TDirect2DCanvas& Canvas, const std::vector<TFoot>& Feet) {
    const float r = MM10ToDIP(static_cast<float>(M.KvRadius()));
    const float reach = MM10ToDIP(static_cast<float>(int64_t{M.KvRadius()} + ArmLength));
    for (const TFoot& f : Feet) {
        const TD2DPoint2F foot = M.WorldToDIP(f.Foot);
        Canvas.RenderTarget().DrawLine(M.WorldToDIP(f.From), foot, BlackBrush().get(), 0.5f,
                                       DashStroke().get());
        drawSurveyPoint(Canvas, foot, r, reach);
    }
}

/// Pops the box clip and puts the transform back, also when drawing fails.
class TScreenStateGuard {
public:
    TScreenStateGuard(TD2DRenderTarget& RT, const TD2DMatrix3x2F& Transform)
        : FRT(RT), FTransform(Transform) {}
    ~TScreenStateGuard() {
        FRT.PopAxisAlignedClip();
        FRT.SetTransform(FTransform);
    }
    TScreenStateGuard(const TScreenStateGuard&) = delete;
    TScreenStateGuard& operator=(const TScreenStateGuard&) = delete;

private:
    TD2DRenderTarget& FRT;
    TD2DMatrix3x2F FTransform;
};

} // namespace

QString TMap::ScaleText() const {
    return QStringLiteral("Maßstab 1:") + QString::number(Frame().Scale);
}

TRect TMap::NameRoom() const {
    TRect room = BoxRect();
    if (!OnGetSheetAround) return room;
    const TSheetAround sheet = OnGetSheetAround();
    const int32_t c = SheetLineClearance;
    room = intersection(
        room, TRect{Clamp32(int64_t{sheet.Frame.Left} + c), Clamp32(int64_t{sheet.Frame.Top} + c),
                    Clamp32(int64_t{sheet.Frame.Right} - c), Clamp32(int64_t{sheet.Frame.Bottom} - c)});
    const TRect& b = sheet.TitleBlock;
    if (area(b) > 0 && area(room) > 0) {
        const TRect block{Clamp32(int64_t{b.Left} - c), Clamp32(int64_t{b.Top} - c),
                          Clamp32(int64_t{b.Right} + c), Clamp32(int64_t{b.Bottom} + c)};
        if (overlaps(room, block)) {
            // the largest part of the room above, below, left or right of the block
            const TRect parts[] = {{room.Left, room.Top, room.Right, std::min(room.Bottom, block.Top)},
                                   {room.Left, std::max(room.Top, block.Bottom), room.Right, room.Bottom},
                                   {room.Left, room.Top, std::min(room.Right, block.Left), room.Bottom},
                                   {std::max(room.Left, block.Right), room.Top, room.Right, room.Bottom}};
            room = *std::max_element(std::begin(parts), std::end(parts),
                                     [](const TRect& A, const TRect& B) { return area(A) < area(B); });
        }
    }
    return area(room) > 0 ? room : TRect{};
}

// --- paper ---

void TMap::Draw(TCanvas& Canvas) {
    FMapFont->GetFont(Canvas.Font());
    if (fShowScale) {
        Canvas.Brush().Style = bsClear;
        DrawTextBox(Canvas, ScaleText(), scaleBox(*this), *FMapFont, scaleFormat());
    }
    TPaperStateGuard guard(Canvas);
    Canvas.IntersectClipRect(fLeft, fTop, Right(), Bottom());
    if (fShowBackground) IsPictureLoaded = FBackground->Draw(BoxRect(), WorldWindow(), Canvas);
    Canvas.Brush().Style = bsClear;
    Canvas.Rectangle(fLeft, fTop, Right(), Bottom());
    if (fShowProfils) {
        const int32_t r = fKvRadius;
        const bool erase = FbErase && fShowBackground && IsPictureLoaded;
        std::vector<std::pair<TPoint, QString>> shown;
        const std::vector<TProfil*> placed = placedProfils();
        for (const TProfil* p : placed) {
            const TPoint pt = ProfilPoint(p);
            if (pt.X < fLeft || pt.X > Right() || pt.Y <= fTop || pt.Y > Bottom()) continue;
            drawSurveyPoint(Canvas, pt, r);
            shown.emplace_back(pt, p->GetName());
        }
        const TMapLabels names = mapNames(*this, shown, int32_t(profils().size() - placed.size()));
        const TStreamFont& font = *FMapFont;
        auto draw = [&](const TRect& Box, const TTextBoxLayout& Fit) {
            if (erase) {
                Canvas.Brush() = TBrush{clWhite, bsSolid};
                Canvas.FillRect(Box);
            }
            Canvas.Brush().Style = bsClear;
            DrawTextBoxLayout(Canvas, Fit, font, Box.Left, Box.Top, false);
        };
        for (const TMapLabel& l : names.Labels) {
            if (l.Leader) {
                Canvas.Pen() = TPen{clBlack, 0, psSolid};
                Canvas.MoveTo(l.From.X, l.From.Y);
                Canvas.LineTo(l.To.X, l.To.Y);
            }
            draw(l.Box, l.Fit);
        }
        for (const TCornerLine& l : names.Corner)
            draw(l.Box, l.Fit);
    }
    if (fShowSlice && FSlices) drawSections(Canvas);
}

void TMap::drawSections(TCanvas& Canvas) {
    for (TObject* o : *FSlices) {
        const auto* section = dynamic_cast<const TSchnitt*>(o);
        TSectionShape shape;
        if (!section || !sectionShape(*this, *section, shape)) continue;
        Canvas.Pen() = static_cast<const TPen&>(*obj_SliceLine);
        std::vector<TPoint> line;
        for (const TDoublePoint& w : shape.Line)
            line.push_back(paperPoint(*this, w));
        Canvas.Polyline(line);
        for (const TFoot& f : shape.Feet) {
            const TPoint foot = paperPoint(*this, f.Foot), from = paperPoint(*this, f.From);
            Canvas.Pen() = TPen{clBlack, 0, psDash};
            Canvas.MoveTo(from.X, from.Y);
            Canvas.LineTo(foot.X, foot.Y);
            drawSurveyPoint(Canvas, foot, fKvRadius);
        }
    }
}

void TMap::DrawToMeta(TCanvas& Canvas) {
    Canvas.SetWindowOrgEx(fLeft, fTop);
    Draw(Canvas);
}

// --- screen ---

void TMap::Draw(TDirect2DCanvas& Canvas) {
    D2DSetFont(FMapFont.get(), &Canvas);
    if (fShowScale) {
        const TRect b = scaleBox(*this);
        const TD2DPoint2F a = PointMM10ToDIP(TPoint{b.Left, b.Top}),
                          z = PointMM10ToDIP(TPoint{b.Right, b.Bottom});
        D2DDrawTextBox(Canvas, ScaleText(), TD2DRectF{a.x, a.y, z.x, z.y}, *FMapFont, scaleFormat());
    }
    FProfilShapes.clear();
    FSliceShapes.clear();

    TD2DRenderTarget& rt = Canvas.RenderTarget();
    const TD2DMatrix3x2F t0 = rt.GetTransform();
    rt.SetTransform(TD2DMatrix3x2F::Translation(MM10ToDIP(static_cast<float>(fLeft)),
                                                MM10ToDIP(static_cast<float>(fTop))) *
                    t0);
    const TD2DRectF box{0, 0, MM10ToDIP(static_cast<float>(fWidth)), MM10ToDIP(static_cast<float>(fHeight))};
    rt.DrawRectangle(box, BlackBrush().get(), 1.0f);
    rt.PushAxisAlignedClip(box);
    TScreenStateGuard guard(rt, t0);

    if (fShowBackground) {
        const TD2DPoint2F a = WorldToDIP(FBackground->X1(), FBackground->Y2());
        const TD2DPoint2F b = WorldToDIP(FBackground->X2(), FBackground->Y1());
        const float opacity = FDrawCrossSection && HasCSFirstPoint ? 0.3f : 1.0f;
        IsPictureLoaded = FBackground->Draw(Canvas, TD2DRectF{a.x, a.y, b.x, b.y}, opacity);
    }
    if (fShowProfils) {
        const float r = MM10ToDIP(static_cast<float>(fKvRadius));
        const float reach = MM10ToDIP(static_cast<float>(int64_t{fKvRadius} + ArmLength));
        const bool erase = FbErase && fShowBackground && IsPictureLoaded;
        std::vector<std::pair<TPoint, QString>> shown;
        const std::vector<TProfil*> placed = placedProfils();
        for (TProfil* p : placed) {
            const TD2DPoint2F pt = WorldToDIP(GetCoordX(p), GetCoordY(p));
            TD2DGeometryPtr square = D2DFactory().CreateRectangleGeometry(
                TD2DRectF{pt.x - reach, pt.y - reach, pt.x + reach, pt.y + reach});
            // The mark lies under the symbol, which stays readable on it.
            if (p->GetMarked()) rt.FillGeometry(square.get(), MarkBrush().get());
            FProfilShapes.push_back(TMapHitShape{p, std::move(square)});
            drawSurveyPoint(Canvas, pt, r, reach);
            // the names are laid out as on paper
            const TPoint paper = ProfilPoint(p);
            if (paper.X < fLeft || paper.X > Right() || paper.Y <= fTop || paper.Y > Bottom()) continue;
            shown.emplace_back(paper, p->GetName());
        }
        const TMapLabels names = mapNames(*this, shown, int32_t(profils().size() - placed.size()));
        const TStreamFont& font = *FMapFont;
        auto local = [&](TPoint P) {
            return PointMM10ToDIP(TPoint{Clamp32(int64_t{P.X} - fLeft), Clamp32(int64_t{P.Y} - fTop)});
        };
        auto draw = [&](const TRect& Box, const TTextBoxLayout& Fit) {
            const TD2DPoint2F a = local(TPoint{Box.Left, Box.Top}), b = local(TPoint{Box.Right, Box.Bottom});
            if (erase) rt.FillRectangle(TD2DRectF{a.x, a.y, b.x, b.y}, Canvas.CreateBrush(clWhite).get());
            D2DDrawTextBoxLayout(Canvas, Fit, font, a, false);
        };
        for (const TMapLabel& l : names.Labels) {
            if (l.Leader) rt.DrawLine(local(l.From), local(l.To), BlackBrush().get(), 0.5f);
            draw(l.Box, l.Fit);
        }
        for (const TCornerLine& l : names.Corner)
            draw(l.Box, l.Fit);
    }
    if (fShowSlice) drawSections(Canvas);
    if (FDrawCrossSection && HasCSFirstPoint) drawRubberBand(Canvas);
}

void TMap::drawSections(TDirect2DCanvas& Canvas) {
    TD2DRenderTarget& rt = Canvas.RenderTarget();
    const TD2DSolidColorBrushPtr brush = Canvas.CreateBrush(obj_SliceLine->Color);
    const TD2DStrokeStylePtr style = D2DStrokeStyle(obj_SliceLine->Style);
    const bool visible = obj_SliceLine->Style != psClear;
    const float width = obj_SliceLine->Width / 2.0f;
    auto draw = [&](const TSchnitt& S) -> TD2DGeometryPtr {
        TSectionShape shape;
        if (!sectionShape(*this, S, shape)) return nullptr;
        TD2Pointslist line;
        for (const TDoublePoint& w : shape.Line)
            line.push_back(WorldToDIP(w));
        TD2DGeometryPtr g = D2DPolylineRT(rt, line, width, visible ? brush.get() : nullptr, style.get());
        drawFeet(*this, Canvas, shape.Feet);
        if (S.Marked()) rt.DrawGeometry(g.get(), MarkBrush().get(), obj_SliceLine->Width + 3.0f);
        return g;
    };
    if (FSlices)
        for (TObject* o : *FSlices)
            if (const auto* section = dynamic_cast<const TSchnitt*>(o))
                if (TD2DGeometryPtr g = draw(*section))
                    FSliceShapes.push_back(TMapHitShape{section, std::move(g)});
    if (fAddSlices && FNewSlice) draw(*FNewSlice);
}

void TMap::drawRubberBand(TDirect2DCanvas& Canvas) {
    auto local = [&](TD2DPoint2F P) {
        return PointFMM10ToDIP(TD2DPoint2F{P.x - static_cast<float>(fLeft), P.y - static_cast<float>(fTop)});
    };
    Canvas.RenderTarget().DrawLine(local(CrossSectionStart), local(CrossSectionEnd), MarkBrush().get(), 2.0f);
    const std::vector<TProfil*> boreholes = profils();
    if (boreholes.empty() || CrossSectionStart == CrossSectionEnd) return;
    ApplyCrossSectionLine();
    const auto* projected = dynamic_cast<const TProjectedCrossSection*>(FNewSlice.get());
    if (!projected) return;
    drawFeet(*this, Canvas, feetOnLine(*this, projected->StartPt(), projected->EndPt(), boreholes));
}

// --- screen hit test ---

const TD2DGeometry* TMap::hitShapeOf(const std::vector<TMapHitShape>& Shapes, const TObject* Item) {
    for (const TMapHitShape& s : Shapes)
        if (s.Item == Item) return s.Geometry.get();
    return nullptr;
}

TCursorPos TMap::D2IsHit(TD2DPoint2F Coordinates, const TD2DMatrix3x2F& Transform, TObject*& HitItem) {
    const TD2DMatrix3x2F m = TD2DMatrix3x2F::Translation(MM10ToDIP(static_cast<float>(fLeft)),
                                                         MM10ToDIP(static_cast<float>(fTop))) *
                             Transform;
    // What lies outside the box is clipped away on screen and cannot be hit.
    const auto box = D2DFactory().CreateRectangleGeometry(
        TD2DRectF{0, 0, MM10ToDIP(static_cast<float>(fWidth)), MM10ToDIP(static_cast<float>(fHeight))});
    if (!box->FillContainsPoint(Coordinates, m, 0)) return cpNone;
    if (fShowProfils)
        for (TProfil* p : profils())
            if (const TD2DGeometry* g = hitShapeOf(FProfilShapes, p);
                g && g->FillContainsPoint(Coordinates, m, 0.25f)) {
                HitItem = p;
                return cpMapInProfil;
            }
    if (fShowSlice && FSlices)
        for (TObject* o : *FSlices)
            if (const TD2DGeometry* g = hitShapeOf(FSliceShapes, o);
                g && g->StrokeContainsPoint(Coordinates, obj_SliceLine->Width + 3.0f, nullptr, m)) {
                HitItem = o;
                return cpMapInProfil;
            }
    return cpNone;
}

} // namespace kv
