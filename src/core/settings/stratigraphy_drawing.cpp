// Drawing of a stratigraphy: the legend table (each unit's sub-units in the next column to its right,
// unused units left out or cut off with a torn edge) and the boxes of a borehole's stratigraphy column.
// The layout is computed once for both kinds of canvas; a small painter per canvas draws what it gives.

#include "core/foundation/canvas_text.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/gdi_helpers.h"
#include "core/foundation/stream_font.h"
#include "core/foundation/text_box.h"
#include "core/settings/settings_variables.h"
#include "core/settings/stratigraphy.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/canvas.h"
#include "platform/rtl/arith.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <vector>

namespace kv {

namespace {

/// Number of teeth of a torn edge spans 14 steps of the box width.
constexpr int TornSteps = 14;
/// Horizontal run of the kink of a pushed-down depth label's leader (drawing units).
constexpr int32_t LeaderKink = 40;

TStrata* unitAt(const TObjectList& List, int32_t Index) {
    return static_cast<TStrata*>(List.Items(Index));
}

QString tableText(const TStrata& U, bool ShowFullname, bool ShowShortname) {
    QString text = ShowShortname ? U.Shortname() : QString();
    if (ShowFullname) {
        if (!text.isEmpty()) text += QStringLiteral("\r\n");
        text += U.Fullname();
    }
    return text;
}

QString columnText(const TStrata& U, bool ShowFullname, bool ShowShortname) {
    QString text = ShowShortname ? U.Shortname() : QString();
    if (ShowFullname) {
        if (ShowShortname) text += u' ';
        text += U.Fullname();
    }
    return text;
}

// --- painters: what the layout asks of a canvas ---

/// Room between a unit's box and its name (1/10 mm).
constexpr int32_t TextInset = 3;

/// Whether a box Height high (1/10 mm) holds a line of text in Font at the least height, inside its
/// inset: a name that does not is left out, not drawn below the box where the next box paints over it.
bool holdsALine(double Height, const TStreamFont& Font) {
    return Height - 2 * TextInset + 1e-6 >= LeastTextBoxLineHeight(Font);
}

/// A unit's name in its box: fitted, each line centred, the lines centred in the box.
TTextBoxFormat centredText() {
    TTextBoxFormat f;
    f.Centred = true;
    f.CentreLines = true;
    return f;
}

/// The depth label: one line at the foot of its room, from the room's left edge (the label left of the
/// column) or ending at its right edge.
TTextBoxFormat depthFormat(bool LeftSide) {
    TTextBoxFormat f;
    f.Centred = false;
    f.Bottom = true;
    f.RightLines = !LeftSide;
    return f;
}

/// Paper: drawing units, black outlines of width 2, wrapped text.
class TPaperPainter {
public:
    using Num = int32_t;
    struct Pt {
        Num X, Y;
    };
    explicit TPaperPainter(TCanvas& C) : FC(C) {}

    static Num Half(Num V) { return V / 2; }
    static Num Coord(double V) { return static_cast<Num>(Round(V)); }
    static Num LeaderOffset() { return DepthLineOffset; }
    static Num Kink() { return LeaderKink; }

    void Box(Num X1, Num Y1, Num X2, Num Y2, TColor Color) {
        setOutline();
        FC.Brush().Color = Color;
        FC.Brush().Style = bsSolid;
        PolygonRect(FC, X1, Y1, X2, Y2);
    }
    void Outline(const std::vector<Pt>& Points) {
        setOutline();
        FC.Brush().Style = bsClear;
        std::vector<TPoint> pts;
        for (const Pt& p : Points)
            pts.push_back({p.X, p.Y});
        FC.Polygon(pts);
    }
    void Line(const std::vector<Pt>& Points) {
        std::vector<TPoint> pts;
        for (const Pt& p : Points)
            pts.push_back({p.X, p.Y});
        FC.Polyline(pts);
    }
    /// Fitted into the box less 3 units on every side, each line centred, centred both ways.
    void TableText(Num X1, Num Y1, Num X2, Num Y2, const QString& Text) {
        FC.Brush().Style = bsClear;
        TStreamFont font;
        font.Assign(FC.Font());
        DrawTextBox(FC, Text, TRect{X1 + TextInset, Y1 + TextInset, X2 - TextInset, Y2 - TextInset}, font,
                    centredText());
    }
    void ColumnText(Num X1, Num Y1, Num X2, Num Y2, const QString& Text) { TableText(X1, Y1, X2, Y2, Text); }
    /// Whether a box from Y1 to Y2 holds a line of its name at the least height.
    bool HoldsALine(Num Y1, Num Y2) {
        TStreamFont font;
        font.Assign(FC.Font());
        return holdsALine(double(Y2) - double(Y1), font);
    }
    /// Clips what follows to the band from Top to Bottom (PopClip ends it).
    void PushClip(Num Top, Num Bottom) {
        FSaved = FC.SaveDC();
        FC.IntersectClipRect(-(1 << 26), Top, 1 << 26, Bottom);
    }
    void PopClip() { FC.RestoreDC(FSaved); }
    /// The height of a depth label as its box sets it (the text box's line), on paper and screen alike.
    Num LineHeight() {
        TStreamFont font;
        font.Assign(FC.Font());
        return Coord(std::ceil(TextBoxLineHeight(font)));
    }
    /// The depth label on its leader between X1 and X2, its bottom at Y, starting at X1 (LeftSide) or
    /// ending at X2.
    void DepthText(Num X1, Num X2, Num Y, const QString& Text, bool LeftSide) {
        FC.Brush().Style = bsClear;
        TStreamFont font;
        font.Assign(FC.Font());
        const Num h = Coord(std::ceil(TextBoxLineHeight(font)));
        DrawTextBox(FC, Text, TRect{X1, Y - h, X2, Y}, font, depthFormat(LeftSide));
        font.GetFont(FC.Font());
    }

private:
    void setOutline() {
        FC.Pen().Color = clBlack;
        FC.Pen().Width = 2;
        FC.Pen().Style = psSolid;
    }
    TCanvas& FC;
    int32_t FSaved = 0;
};

/// Screen: DIP, black outlines of width 1, unwrapped text.
class TScreenPainter {
public:
    using Num = float;
    struct Pt {
        Num X, Y;
    };
    explicit TScreenPainter(TDirect2DCanvas& C) : FC(C) {}

    static Num Half(Num V) { return V / 2; }
    static Num Coord(double V) { return static_cast<Num>(V); }
    static Num LeaderOffset() { return MM10ToDIP(static_cast<float>(DepthLineOffset)); }
    static Num Kink() { return MM10ToDIP(LeaderKink); }

    void Box(Num X1, Num Y1, Num X2, Num Y2, TColor Color) {
        setOutline();
        FC.Brush().Color = Color;
        FC.Brush().Style = bsSolid;
        FC.Rectangle(TD2DRectF{X1, Y1, X2, Y2});
    }
    void Outline(const std::vector<Pt>& Points) {
        setOutline();
        FC.Brush().Style = bsClear;
        FC.Polygon(toD2D(Points));
    }
    void Line(const std::vector<Pt>& Points) { FC.Polyline(toD2D(Points)); }
    void TableText(Num X1, Num Y1, Num X2, Num Y2, const QString& Text) { centred(X1, Y1, X2, Y2, Text); }
    void ColumnText(Num X1, Num Y1, Num X2, Num Y2, const QString& Text) { centred(X1, Y1, X2, Y2, Text); }
    /// As on paper, the box measured in 1/10 mm.
    bool HoldsALine(Num Y1, Num Y2) { return holdsALine(double(Y2 - Y1) * 254.0 / 96.0, StreamFontOfScreen(FC)); }
    Num LineHeight() { return MM10ToDIP(static_cast<float>(std::ceil(TextBoxLineHeight(StreamFontOfScreen(FC))))); }
    void PushClip(Num Top, Num Bottom) {
        const float far = MM10ToDIP(float(1 << 26));
        FC.RenderTarget().PushAxisAlignedClip(TD2DRectF{-far, Top, far, Bottom});
    }
    void PopClip() { FC.RenderTarget().PopAxisAlignedClip(); }
    void DepthText(Num X1, Num X2, Num Y, const QString& Text, bool LeftSide) {
        const TStreamFont font = StreamFontOfScreen(FC);
        const Num h = MM10ToDIP(static_cast<float>(std::ceil(TextBoxLineHeight(font))));
        D2DDrawTextBox(FC, Text, TD2DRectF{X1, Y - h, X2, Y}, font, depthFormat(LeftSide));
        D2DSetFont(&font, &FC);
    }

private:
    void setOutline() {
        FC.Pen().Color = clBlack;
        FC.Pen().Width = 1;
        FC.Pen().Style = psSolid;
    }
    /// As on paper: fitted into the box less 3 units on every side.
    void centred(Num X1, Num Y1, Num X2, Num Y2, const QString& Text) {
        const TStreamFont font = StreamFontOfScreen(FC);
        const Num inset = MM10ToDIP(static_cast<float>(TextInset));
        D2DDrawTextBox(FC, Text, TD2DRectF{X1 + inset, Y1 + inset, X2 - inset, Y2 - inset}, font, centredText());
        D2DSetFont(&font, &FC);
    }
    static std::vector<TD2DPoint2F> toD2D(const std::vector<Pt>& Points) {
        std::vector<TD2DPoint2F> pts;
        for (const Pt& p : Points)
            pts.push_back({p.X, p.Y});
        return pts;
    }
    TDirect2DCanvas& FC;
};

// --- layout ---

template <class N> N totalExtend(const TStrata& U, N BaseExtend, N (*Half)(N)) {
    switch (U.DrawStyle()) {
    case sdsTop:
    case sdsBottom:
        return Half(BaseExtend);
    case sdsBoth:
        return BaseExtend;
    case sdsNone:
        return 0;
    case sdsNormal:
        break;
    }
    if (U.ChildCount() == 0) return BaseExtend;
    N sum = 0;
    for (int32_t i = 0; i < U.ChildCount(); ++i)
        sum += totalExtend(*U.Child(i), BaseExtend, Half);
    return std::max(BaseExtend, sum);
}

/// The outline of a torn half box R high: the straight part towards the used neighbour, the zigzag
/// (six teeth) towards the side that is cut off.
template <class P>
std::vector<typename P::Pt> tornOutline(typename P::Num X, typename P::Num Y, typename P::Num W,
                                        typename P::Num R, bool TornAbove) {
    using Num = typename P::Num;
    const double r = R;
    auto at = [&](int k) { return P::Coord(X + double(W) * k / TornSteps); };
    std::vector<typename P::Pt> pts;
    const Num mid = P::Coord(Y + r / 2);
    if (TornAbove) { // sdsTop: the used unit lies below
        pts = {{Num(X + W), mid}, {Num(X + W), Num(Y + R)}, {X, Num(Y + R)}, {X, mid}};
    } else { // sdsBottom: the used unit lies above
        pts = {{Num(X + W), mid}, {Num(X + W), Y}, {X, Y}, {X, mid}};
    }
    const Num tooth = TornAbove ? P::Coord(Y + 3 * r / 4) : P::Coord(Y + r / 4);
    for (int k = 1; k < TornSteps; ++k)
        pts.push_back({at(k), (k % 2) ? tooth : mid});
    return pts;
}

/// The band of the table a page shows (its part of a table that continues on the next page): boxes are
/// drawn within it, and each name in the part of its box that lies within it.
template <class N> struct TBand {
    N Top, Bottom;
};

template <class P>
typename P::Num drawUnit(const TStrata& U, P& Painter, typename P::Num X, typename P::Num Y,
                         typename P::Num W, typename P::Num H, bool ShowFullname, bool ShowShortname,
                         TBand<typename P::Num> Band) {
    using Num = typename P::Num;
    switch (U.DrawStyle()) {
    case sdsNone:
        return 0;
    case sdsBoth: // never set by the program: takes its room, draws nothing
        return H;
    case sdsTop:
    case sdsBottom: {
        const Num r = P::Half(H);
        Painter.Outline(tornOutline<P>(X, Y, W, r, U.DrawStyle() == sdsTop));
        return r;
    }
    case sdsNormal:
        break;
    }
    const Num g = totalExtend<Num>(U, H, &P::Half);
    Painter.Box(X, Y, X + W, Y + g, U.Color());
    // the name in the part of its box the band shows, when that part holds a line of it (a row lower
    // than a line leaves it out rather than run it across the row's lines)
    const QString text = tableText(U, ShowFullname, ShowShortname);
    const Num top = std::max(Y, Band.Top), bottom = std::min(Num(Y + g), Band.Bottom);
    if (!text.isEmpty() && top < bottom && Painter.HoldsALine(top, bottom))
        Painter.TableText(X, top, X + W, bottom, text);
    Num y = Y;
    for (int32_t i = 0; i < U.ChildCount(); ++i)
        y += drawUnit(*U.Child(i), Painter, X + W, y, W, H, ShowFullname, ShowShortname, Band);
    return g;
}

template <class P>
typename P::Num drawColumnBox(const TStrata& U, P& Painter, typename P::Num Left, typename P::Num Top,
                              typename P::Num Right, typename P::Num Bottom, bool ShowFullname,
                              bool ShowShortname, const QString& DepthString, typename P::Num DepthWidth,
                              typename P::Num TextTop, bool* NameLeftOut) {
    using Num = typename P::Num;
    Painter.Box(Left, Top, Right, Bottom, U.Color());
    if (NameLeftOut) *NameLeftOut = false;
    if (ShowShortname || ShowFullname) {
        const QString text = columnText(U, ShowFullname, ShowShortname);
        const bool holds = Painter.HoldsALine(Top, Bottom);
        if (!text.isEmpty() && holds) Painter.ColumnText(Left, Top, Right, Bottom, text);
        if (!text.isEmpty() && !holds && NameLeftOut) *NameLeftOut = true;
    }
    if (DepthWidth == 0 || DepthString.isEmpty()) return 0;

    const Num th = Painter.LineHeight();
    const Num d = std::max(Num(0), Num(th + TextTop - (Bottom - Top)));
    const bool leftSide = DepthWidth > 0;
    const Num x0 = leftSide ? Left : Right;
    const Num sign = leftSide ? Num(-1) : Num(1);
    const Num xe = leftSide ? Num(Left - DepthWidth) : Num(Right - DepthWidth);
    using Pt = typename P::Pt;
    if (d == 0) {
        Painter.Line({Pt{x0, Bottom}, Pt{xe, Bottom}});
    } else {
        const Num o = P::LeaderOffset();
        Painter.Line({Pt{x0, Bottom}, Pt{Num(x0 + sign * o), Bottom},
                      Pt{Num(x0 + sign * (o + P::Kink())), Num(Bottom + d)}, Pt{xe, Num(Bottom + d)}});
    }
    // the label on its leader, between the box and the leader's end
    Painter.DepthText(std::min(x0, xe), std::max(x0, xe), Bottom + d, DepthString, leftSide);
    return d;
}

} // namespace

// --- used-marking and draw styles ---

bool TStrata::IsUsed(bool UsedOnly, const QStringList& Unitnames) {
    if (!UsedOnly) {
        FUsed = true;
        for (int32_t i = 0; i < ChildCount(); ++i)
            Child(i)->IsUsed(UsedOnly, Unitnames);
        return true;
    }
    bool used = false;
    for (int32_t i = 0; i < ChildCount(); ++i)
        used = Child(i)->IsUsed(UsedOnly, Unitnames) || used;
    FUsed = used || Unitnames.contains(FFullname);
    return FUsed;
}

void MarkUsedStrata(TStratalist& Stratalist, bool UsedOnly, const QStringList& Unitnames) {
    for (int32_t i = 0; i < Stratalist.StrataCount(); ++i)
        Stratalist.Strata(i)->IsUsed(UsedOnly, Unitnames);
}

void SetStrataDrawStyles(TObjectList& List) {
    const int32_t n = List.Count();
    for (int32_t i = 0; i < n; ++i)
        unitAt(List, i)->SetDrawStyle(unitAt(List, i)->Used() ? sdsNormal : sdsNone);
    for (int32_t i = 0; i < n; ++i) {
        if (unitAt(List, i)->DrawStyle() != sdsNormal) continue;
        if (i > 0 && unitAt(List, i - 1)->DrawStyle() == sdsNone) unitAt(List, i - 1)->SetDrawStyle(sdsTop);
        if (i + 1 < n && unitAt(List, i + 1)->DrawStyle() == sdsNone)
            unitAt(List, i + 1)->SetDrawStyle(sdsBottom);
    }
    for (int32_t i = 0; i < n; ++i)
        SetStrataDrawStyles(unitAt(List, i)->Childs());
}

// --- extents ---

int32_t TStrata::GetTotalExtend(int32_t BaseExtend) const {
    return totalExtend<int32_t>(*this, BaseExtend, &TPaperPainter::Half);
}

float TStrata::GetTotalExtend(float BaseExtend) const {
    return totalExtend<float>(*this, BaseExtend, &TScreenPainter::Half);
}

// --- legend table ---

int32_t TStrata::Draw(TPoint OffSet, TCanvas& ACanvas, int32_t AWidth, int32_t AHeight, bool ShowFullname,
                      bool ShowShortname) const {
    TPaperPainter painter(ACanvas);
    return drawUnit(*this, painter, OffSet.X, OffSet.Y, AWidth, AHeight, ShowFullname, ShowShortname,
                    TBand<int32_t>{INT32_MIN, INT32_MAX});
}

float TStrata::Draw(TDirect2DCanvas& Canvas, TD2DPoint2F OffSet, float AWidth, float AHeight,
                    bool ShowFullname, bool ShowShortname) const {
    TScreenPainter painter(Canvas);
    return drawUnit(*this, painter, OffSet.x, OffSet.y, AWidth, AHeight, ShowFullname, ShowShortname,
                    TBand<float>{-std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()});
}

namespace {

void addRowBounds(const TStrata& U, int32_t Y, int32_t H, std::vector<int32_t>& Bounds) {
    const int32_t g = totalExtend<int32_t>(U, H, &TPaperPainter::Half);
    if (g > 0) Bounds.push_back(Y + g);
    if (U.DrawStyle() != sdsNormal) return;
    int32_t y = Y;
    for (int32_t i = 0; i < U.ChildCount(); ++i) {
        addRowBounds(*U.Child(i), y, H, Bounds);
        y += totalExtend<int32_t>(*U.Child(i), H, &TPaperPainter::Half);
    }
}

/// Units From to To (excluded) of List one below the other from Y, the first Skip units into them at Y,
/// drawn within the band the page shows (Part) or whole.
template <class P>
typename P::Num drawUnits(const TStratalist& List, P& Painter, typename P::Num X, typename P::Num Y,
                          typename P::Num W, typename P::Num H, int32_t From, int32_t To,
                          typename P::Num Skip, typename P::Num Part) {
    using Num = typename P::Num;
    const bool part = Part >= 0;
    const TBand<Num> band = part ? TBand<Num>{Y, Num(Y + Part)}
                                 : TBand<Num>{std::numeric_limits<Num>::lowest(), std::numeric_limits<Num>::max()};
    // the outlines at the band's edges stay whole: the clip reaches a line's width past them
    const Num pen = P::Coord(2);
    if (part) Painter.PushClip(Num(Y - pen), Num(Y + Part + pen));
    Num total = 0;
    for (int32_t i = std::max(0, From); i < (To < 0 ? List.StrataCount() : std::min(To, List.StrataCount())); ++i)
        total += drawUnit(*List.Strata(i), Painter, X, Num(Y - Skip + total), W, H, List.ShowFullname,
                          List.ShowShortname, band);
    if (part) Painter.PopClip();
    return total;
}

} // namespace

std::vector<int32_t> TStrata::RowBounds(int32_t AHeight) const {
    std::vector<int32_t> bounds;
    addRowBounds(*this, 0, AHeight, bounds);
    std::sort(bounds.begin(), bounds.end());
    bounds.erase(std::unique(bounds.begin(), bounds.end()), bounds.end());
    return bounds;
}

int32_t TStratalist::Draw(TPoint OffSet, TCanvas& ACanvas, int32_t From, int32_t To, int32_t Skip,
                          int32_t Part) const {
    if (!Visible) return 0;
    FFont.GetFont(ACanvas.Font());
    TPaperPainter painter(ACanvas);
    return drawUnits(*this, painter, OffSet.X, OffSet.Y, UnitWidth, UnitHeight, From, To, Skip, Part);
}

float TStratalist::Draw(TDirect2DCanvas& Canvas, int32_t From, int32_t To, float Skip, float Part) const {
    if (!Visible) return 0;
    D2DSetFont(&FFont, &Canvas);
    const float w = MM10ToDIP(static_cast<float>(UnitWidth)), h = MM10ToDIP(static_cast<float>(UnitHeight));
    TScreenPainter painter(Canvas);
    return drawUnits(*this, painter, 0.0f, 0.0f, w, h, From, To, Skip, Part);
}

bool TStratalist::NamesLeftOut() const {
    if (!Visible || (!ShowFullname && !ShowShortname)) return false;
    const double least = LeastTextBoxLineHeight(FFont);
    std::function<bool(const TStrata&)> leftOut = [&](const TStrata& U) {
        if (U.DrawStyle() != sdsNormal) return false;
        const int32_t g = totalExtend<int32_t>(U, UnitHeight, &TPaperPainter::Half);
        if (!tableText(U, ShowFullname, ShowShortname).isEmpty() && double(g) - 2 * TextInset + 1e-6 < least)
            return true;
        for (int32_t i = 0; i < U.ChildCount(); ++i)
            if (leftOut(*U.Child(i))) return true;
        return false;
    };
    for (int32_t i = 0; i < StrataCount(); ++i)
        if (leftOut(*Strata(i))) return true;
    return false;
}

// --- borehole column boxes ---

int32_t TStrata::DrawRect(TCanvas& ACanvas, const TRect& ARect, bool ShowFullname, bool ShowShortname,
                          const QString& DepthString, int32_t DepthWidth, bool /*IsLast*/, int32_t TextTop,
                          bool* NameLeftOut) const {
    TPaperPainter painter(ACanvas);
    return drawColumnBox(*this, painter, ARect.Left, ARect.Top, ARect.Right, ARect.Bottom, ShowFullname,
                         ShowShortname, DepthString, DepthWidth, TextTop, NameLeftOut);
}

float TStrata::DrawRect(TDirect2DCanvas& Canvas, const TD2DRectF& ARect, bool ShowFullname,
                        bool ShowShortname, const QString& DepthString, float DepthWidth, bool /*IsLast*/,
                        float TextTop, bool* NameLeftOut) const {
    TScreenPainter painter(Canvas);
    return drawColumnBox(*this, painter, ARect.left, ARect.top, ARect.right, ARect.bottom, ShowFullname,
                         ShowShortname, DepthString, DepthWidth, TextTop, NameLeftOut);
}

} // namespace kv
