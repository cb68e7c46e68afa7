// Geometry of the well elements: label anchors and moves, widths and rectangles, slots and arrows of
// pipes, the cap's depth rule, the well head's outline in sound and degenerate cases, the sketch's
// depth, label spreading, inspector panels and the column-size ruler.

#include "core/borehole/well_bore.h"
#include "core/borehole/well_head.h"
#include "core/borehole/well_shapes.h"
#include "core/borehole/well_special.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/gdi/recording_canvas.h"
#include "core/foundation/stream_font.h"
#include "core/foundation/text_box.h"
#include "core/project/size_ruler.h"
#include "core/settings/settings_variables.h"
#include "platform/cad/cad_application.h"
#include "platform/cad/cad_document.h"
#include "platform/cad/cad_entities.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/inspector.h"
#include "support/inspector_edits.h"
#include "support/test_support.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>

using namespace kv;

namespace {

/// An element from Top to Bottom drawing units at scale 1:10000 (one unit per metre... of 1/10000).
void span(TAusbauItem& E, int32_t Top, int32_t Bottom) {
    E.SetScale(10000);
    E.SetSndDepth(Top);
    E.SetDepth(Bottom);
}

} // namespace

TEST(WellLabel, AnchorsOnTheElement) {
    struct Case {
        TBeschriftungsPos Pos;
        int32_t Top, Bottom, Shift;
        int32_t X, DotY, LineY;
    } cases[] = {
        {bpLeftTop, 100, 120, 0, -50, 100, 100}, // less than 30 high: the dot on the top edge
        {bpLeftBot, 100, 120, 0, -50, 120, 120}, // ... and on the bottom edge
        {bpRightTop, 100, 300, 0, 50, 130, 100},     {bpRightBot, 100, 300, 0, 50, 270, 300},
        {bpRightMid, 100, 301, 0, 50, 200, 200},     {bpLeft3Top, 100, 300, 0, -50, 150, 150},
        {bpRight3Bot, 100, 301, 0, 50, 250, 250},  // (201 div 4) x 3
        {bpUserRight, 100, 300, 150, 50, 110, 50}, // shifted above the top: dot 10 below it
        {bpUserLeft, 100, 300, -150, -50, 290, 350}, {bpUserLeft, 100, 300, 30, -50, 170, 170},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << int(c.Pos) << " " << c.Top << "-" << c.Bottom << " shift " << c.Shift);
        const TLabelAnchor<int32_t> a =
            LabelAnchorOf<int32_t>(c.Pos, -50, c.Top, 50, c.Bottom, c.Shift, 30, 10);
        EXPECT_EQ(a.X, c.X);
        EXPECT_EQ(a.DotY, c.DotY);
        EXPECT_EQ(a.LineY, c.LineY);
    }
}

TEST(WellLabel, RectangleAndHitTest) {
    TCasingSymbol p;
    span(p, 100, 300);
    p.SetBeschriftungsPos(bpLeftMid);
    EXPECT_EQ(p.GetBeschriftungsRect(), Rect(-500, 170, -200, 200));
    TRect r;
    EXPECT_EQ(p.IsHit({0, 150}, r), cpInSpecial);
    EXPECT_EQ(r, p.DrawRect());
    EXPECT_EQ(p.IsHit({-300, 180}, r), cpInSpecial);
    EXPECT_EQ(r, p.GetBeschriftungsRect());
    EXPECT_EQ(p.IsHit({300, 180}, r), cpNone);
}

TEST(WellLabel, CaptionKeepsToTheRoomAlongItsLeader) {
    // the caption stands between the leader's ends above it, whole, smaller down to the least height, or
    // cut with an ellipsis; a caption on the right ends at the leader's outer end
    const bool labels = WellLabels;
    WellLabels = true;
    const struct {
        const char* Caption;
        TBeschriftungsPos Pos;
        bool Cut;
    } cases[] = {{"Sumpfrohr", bpRightMid, false},
                 {"Filterrohr DN 125 PVC-U", bpLeftMid, false},
                 {"Vollrohr DN 125 aus PVC-U mit Trapezgewinde, verklebt und zusätzlich verschraubt",
                  bpRightMid, true}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.Caption);
        TCasingSymbol p;
        span(p, 100, 300);
        p.SetComment(QString::fromUtf8(k.Caption));
        p.SetBeschriftungsPos(k.Pos);
        test::TRecordingCanvas c;
        c.Font().Height = 35;
        TStreamFont font;
        font.Assign(c.Font());
        p.DrawBeschriftung(c, TPoint{1000, 0});
        ASSERT_FALSE(c.Texts.empty());
        const bool left = k.Pos == bpLeftMid;
        // leader from 20 to 50 mm beside the axis at 1000
        const int32_t from = left ? 1000 - 500 : 1000 + 200, to = left ? 1000 - 200 : 1000 + 500;
        const int32_t line = p.GetBeschriftungsRect().Bottom;
        for (const auto& t : c.Texts) {
            TStreamFont set;
            set.Assign(font);
            set.SetFontHeight(t.FontHeight);
            // not below the least height (a canvas whose advances run wider takes a little less)
            EXPECT_GE(std::abs(t.FontHeight), LeastTextBoxHeight(35) * 8 / 10);
            EXPECT_GE(t.X, from);
            EXPECT_LE(t.X + TextBoxWidth(t.Text, set), to + 1);
            EXPECT_LT(t.Y, line);
            if (!left && !k.Cut) {
                // set whole at the font's height, as laid out
                EXPECT_NEAR(t.X + TextBoxWidth(t.Text, font), to, 2);
            }
        }
        EXPECT_EQ(c.Texts.back().Text.endsWith(QStringLiteral("\u2026")), k.Cut);
    }
    WellLabels = labels;
}

TEST(WellLabel, MovesStepByStep) {
    TAusbauItem e;
    e.SetBeschriftungsPos(bpRightTop);
    EXPECT_FALSE(e.MoveCaption(dUp));
    EXPECT_FALSE(e.MoveCaption(dRight));
    EXPECT_EQ(e.BeschriftungsPos(), bpRightTop);
    // down one side: top, upper quarter, middle, lower quarter, bottom
    const TBeschriftungsPos down[] = {bpRight3Top, bpRightMid, bpRight3Bot, bpRightBot};
    for (TBeschriftungsPos p : down) {
        EXPECT_TRUE(e.MoveCaption(dDown));
        EXPECT_EQ(e.BeschriftungsPos(), p);
    }
    EXPECT_FALSE(e.MoveCaption(dDown));
    EXPECT_TRUE(e.MoveCaption(dLeft));
    EXPECT_EQ(e.BeschriftungsPos(), bpLeftBot);
    e.SetBeschriftungsPos(bpUserLeft);
    EXPECT_TRUE(e.MoveCaption(dUp));
    EXPECT_TRUE(e.MoveCaption(dUp));
    EXPECT_EQ(e.LabelShift(), 100);
    EXPECT_TRUE(e.MoveCaption(dDown));
    EXPECT_EQ(e.LabelShift(), 50);
    EXPECT_TRUE(e.MoveCaption(dRight));
    EXPECT_EQ(e.BeschriftungsPos(), bpUserRight);
}

TEST(WellGeometry, WidthsAndRectangles) {
    TAusbauItem e;
    e.SetDurchmesser(125);
    EXPECT_EQ(e.Width(), 125);
    e.SetDepth(2.0);
    e.SetSndDepth(1.0);
    e.SetScale(100);
    EXPECT_EQ(e.DrawRect(), Rect(-62, 100, 62, 200));
    e.SetHorzScale(0); // a damaged file: no division by zero
    EXPECT_EQ(e.Width(), 0);

    TCasingSymbol u;
    u.SetCasingType(asURohr);
    u.SetDurchmesser(40);
    u.SetSndDurchmesser(30);
    EXPECT_EQ(u.Width(), 110);
    u.SetXUserOffSet(25); // whole millimetres of real size
    EXPECT_EQ(u.XOffSet(), 25);
    u.SetHorzScale(20);
    EXPECT_EQ(u.GetXUserOffSet(), 12); // 12.5 rounds to even

    TSEBAKappe cap;
    cap.SetScale(100);
    cap.SetDepth(2.0);
    EXPECT_EQ(cap.DrawRect(), Rect(-70, 160, 70, 220));
}

namespace {

std::vector<std::pair<int32_t, int32_t>> verticalDashes(const TWellShapes& S, int32_t X) {
    std::vector<std::pair<int32_t, int32_t>> v;
    for (const TWellShape& s : S)
        if (s.Kind == TWellShape::wsPolyline && s.Pts.size() == 2 && s.Pts[0].X == X && s.Pts[1].X == X)
            v.push_back({s.Pts[0].Y, s.Pts[1].Y});
    return v;
}

} // namespace

TEST(WellPipe, FilterSlots) {
    TCasingSymbol f;
    f.SetCasingType(asFilterCasing);
    span(f, 0, 100);
    const auto d = verticalDashes(f.Shapes(woPaper), 10);
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0], std::make_pair(10, 50));
    EXPECT_EQ(d[1], std::make_pair(70, 90));
    EXPECT_EQ(verticalDashes(f.Shapes(woPaper), -50).size(), 0u); // columns stay inside the pipe
    span(f, 0, 20);
    EXPECT_EQ(f.Shapes(woPaper).size(), 1u); // 20 units or less: no slots
    // the horizontal filter is written into CAD as on paper
    f.SetCasingType(asHorzFilter);
    span(f, 0, 100);
    EXPECT_EQ(f.Shapes(woCAD).size(), f.Shapes(woPaper).size());
    EXPECT_GT(f.Shapes(woCAD).size(), 1u);
}

namespace {

/// The elements whose slots or hatch lines repeat along a pipe, for pipes reaching to the end of the
/// coordinate range (a damaged file), and the A4 sheet they are drawn on.
struct TFarPipes {
    static constexpr int32_t Far = 2000000000;
    const TRect Sheet{0, 0, 2100, 2970};
    TCasingSymbol filter, horizontal;
    TAusbauSpecial concrete;
    struct TCase {
        const char* what;
        TCasingSymbol* pipe;
    };
    const TCase cases[3] = {{"filter", &filter}, {"horizontal filter", &horizontal}, {"concrete", &concrete}};
    TFarPipes() {
        filter.SetCasingType(asFilterCasing);
        horizontal.SetCasingType(asHorzFilter);
        concrete.SetCasingType(asBeton);
    }
    TFarPipes(const TFarPipes&) = delete;
    TFarPipes& operator=(const TFarPipes&) = delete;
};

} // namespace

TEST(WellPipe, CadSlotsAndHatchOfAFarPipeStayOnTheSheet) {
    // a pipe reaching to the end of the coordinate range (a damaged file), drawn into a CAD drawing
    // with a sheet: its slots and hatch lines are placed only on the sheet, so the drawing stays small;
    // a pipe on the sheet is drawn as without one
    TFarPipes pipes;
    const TRect& sheet = pipes.Sheet;
    const int32_t Far = TFarPipes::Far;
    auto draw = [&](TCasingSymbol& Pipe, const std::optional<TRect>& Sheet) {
        IAcadApplication app;
        app.AddDocument();
        app.ActiveDocument().SetLimits(Sheet);
        Pipe.DrawToDWG(TPoint{1000, 100}, app, 28);
        std::vector<std::vector<double>> lines;
        const IAcadModelSpace& space = app.ActiveDocument().ModelSpace();
        for (int i = 0; i < space.Count(); ++i)
            if (auto* l = dynamic_cast<const IAcadLWPolyline*>(space.Item(i)))
                lines.push_back(l->Coordinates());
        return lines;
    };
    for (const auto& c : pipes.cases) {
        SCOPED_TRACE(c.what);
        for (int32_t diameter : {100, 2000, Far}) {
            c.pipe->SetDurchmesser(diameter);
            span(*c.pipe, -Far, Far);
            const auto far = draw(*c.pipe, sheet);
            EXPECT_GT(far.size(), 10u) << diameter;
            EXPECT_LT(far.size(), 20000u) << diameter;
            // every slot or hatch line that does not reach far out (as the outline does) meets the sheet
            for (const auto& l : far) {
                double x1 = l[0], x2 = l[0], y1 = l[1], y2 = l[1];
                bool reachesFar = false;
                for (size_t k = 0; k + 1 < l.size(); k += 2) {
                    reachesFar = reachesFar || std::abs(l[k]) >= Far / 2 || std::abs(l[k + 1]) >= Far / 2;
                    x1 = std::min(x1, l[k]), x2 = std::max(x2, l[k]);
                    y1 = std::min(y1, l[k + 1]), y2 = std::max(y2, l[k + 1]);
                }
                if (reachesFar) continue;
                EXPECT_GE(x2, sheet.Left - 300) << diameter;
                EXPECT_LE(x1, sheet.Right + 300) << diameter;
                EXPECT_LE(y1, -(sheet.Top - 300.0)) << diameter;
                EXPECT_GE(y2, -(sheet.Bottom + 300.0)) << diameter;
            }
        }
        c.pipe->SetDurchmesser(100);
        span(*c.pipe, 0, 1000);
        EXPECT_EQ(draw(*c.pipe, sheet), draw(*c.pipe, std::nullopt));
    }
}

TEST(WellPipe, SlotsAndHatchOfAFarPipeStayWhereTheCanvasShows) {
    // as in CAD: a pipe reaching to the end of the coordinate range (a damaged file), drawn on paper or
    // on the screen, lays out its slots and hatch lines only where the canvas can show, so the drawing
    // finishes without gigabytes of lines; a pipe on the sheet is drawn as on a canvas without bound
    struct TBoundCanvas : test::TRecordingCanvas {
        std::optional<TRect> Bounds;
        std::vector<std::vector<TPoint>> Polylines;
        void Polyline(const TPoint* P, size_t N) override { Polylines.emplace_back(P, P + N); }
        std::optional<TRect> DeviceBounds() const override { return Bounds; }
    };
    TFarPipes pipes;
    const TRect& sheet = pipes.Sheet;
    const TPoint offset{1000, 100};
    const int32_t Far = TFarPipes::Far;
    auto paper = [&](TCasingSymbol& Pipe, const std::optional<TRect>& Bounds) {
        TBoundCanvas c;
        c.Bounds = Bounds;
        Pipe.Draw(offset, c);
        return c.Polylines;
    };
    for (const auto& c : pipes.cases) {
        SCOPED_TRACE(c.what);
        for (int32_t diameter : {100, 2000, Far}) {
            c.pipe->SetDurchmesser(diameter);
            span(*c.pipe, -Far, Far);
            const auto far = paper(*c.pipe, sheet);
            EXPECT_GT(far.size(), 10u) << diameter;
            EXPECT_LT(far.size(), 20000u) << diameter;
            for (const auto& l : far) {
                int64_t x1 = l[0].X, x2 = l[0].X, y1 = l[0].Y, y2 = l[0].Y;
                bool reachesFar = false;
                for (const TPoint& p : l) {
                    reachesFar =
                        reachesFar || std::abs(int64_t{p.X}) >= Far / 2 || std::abs(int64_t{p.Y}) >= Far / 2;
                    x1 = std::min<int64_t>(x1, p.X), x2 = std::max<int64_t>(x2, p.X);
                    y1 = std::min<int64_t>(y1, p.Y), y2 = std::max<int64_t>(y2, p.Y);
                }
                if (reachesFar) continue;
                EXPECT_GE(x2, sheet.Left - 300) << diameter;
                EXPECT_LE(x1, sheet.Right + 300) << diameter;
                EXPECT_GE(y2, sheet.Top - 300) << diameter;
                EXPECT_LE(y1, sheet.Bottom + 300) << diameter;
            }
            // the screen: a small picture of the far pipe is drawn in a moment
            QImage img = test::BlankImage(200, 280);
            TDirect2DCanvas screen(&img, 0.25f);
            screen.BeginDraw();
            D2DCreateBrushes(&screen);
            c.pipe->Draw(screen);
            screen.EndDraw();
        }
        c.pipe->SetDurchmesser(100);
        span(*c.pipe, 0, 1000);
        EXPECT_EQ(paper(*c.pipe, sheet), paper(*c.pipe, std::nullopt));
    }
}

TEST(WellShapes, VisibleRectOnPaperAndOnTheScreen) {
    // paper: the device within the clip, mapped back and taken from the zero line's place
    struct TBoundCanvas : test::TRecordingCanvas {
        std::optional<TRect> DeviceBounds() const override { return TRect{0, 0, 200, 100}; }
    } paper;
    paper.SetMapMode(MM_ANISOTROPIC);
    paper.SetWindowExtEx(10, 10);
    paper.SetViewportExtEx(1, 1);
    EXPECT_EQ(WellVisibleRect(paper, TPoint{500, -300}), (TRect{-500, 300, 1500, 1300}));
    paper.IntersectClipRect(0, 0, 100, 100);
    EXPECT_EQ(WellVisibleRect(paper, TPoint{0, 0}), (TRect{0, 0, 100, 100}));
    test::TRecordingCanvas unbound;
    EXPECT_EQ(WellVisibleRect(unbound, TPoint{0, 0}), std::nullopt);
    // screen: the target (100 x 50 DIP) under its transform, in drawing units of shapes drawn at Origin
    QImage img = test::BlankImage(200, 100);
    TDirect2DCanvas screen(&img, 2.0f);
    screen.BeginDraw();
    screen.RenderTarget().SetTransform(TD2DMatrix3x2F::Translation(10, 20));
    const double u = 254.0 / 96.0;
    EXPECT_EQ(WellVisibleRect(screen.RenderTarget(), TD2DPoint2F{5, 7}),
              (TRect{int32_t(std::floor(-5 * u)), int32_t(std::floor(-13 * u)), int32_t(std::ceil(95 * u)),
                     int32_t(std::ceil(37 * u))}));
    // an origin that is no number (a damaged depth) shows nothing, rather than leaving the slots unbounded
    for (TD2DPoint2F origin : {TD2DPoint2F{0, std::nanf("")}, TD2DPoint2F{std::nanf(""), 0}})
        EXPECT_EQ(WellVisibleRect(screen.RenderTarget(), origin), (TRect{0, 0, 0, 0}));
    screen.EndDraw();
}

TEST(WellPipe, EdgesOnPaperAndInCad) {
    TCasingSymbol c;
    c.SetCasingType(asKonus);
    c.SetSndDurchmesser(60);
    span(c, 0, 100);
    c.SetDrawTopLine(false);
    const TWellShapes paper = c.Shapes(woPaper);
    ASSERT_EQ(paper.size(), 2u); // the fill, then bottom and sides
    EXPECT_EQ(paper[0].Line, clNone);
    EXPECT_EQ(paper[1].Pts, (std::vector<TPoint>{{-50, 0}, {-30, 100}, {30, 100}, {50, 0}}));
    const TWellShapes cad = c.Shapes(woCAD);
    ASSERT_EQ(cad.size(), 1u); // a closed outline
    EXPECT_EQ(cad[0].Line, clBlack);
    // a cone off the axis: on the axis on paper, on its own axis on the screen
    c.SetCentred(false);
    c.SetXOffSet(100);
    EXPECT_EQ(c.Shapes(woPaper)[1].Pts[0].X, -50);
    EXPECT_EQ(c.Shapes(woScreen)[1].Pts[0].X, 50);
}

TEST(WellPipe, UPipeArrowsAndBend) {
    TCasingSymbol u;
    u.SetCasingType(asURohr);
    u.SetDurchmesser(20);
    span(u, 0, 400);
    u.SetArrow(arLeftDown);
    TWellShapes s = u.Shapes(woPaper);
    // one tube with a dividing line, and two arrows of width 10 (leg width 20 - 15, held to 10)
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[1].Kind, TWellShape::wsPolyline);
    for (int i : {2, 3}) {
        int32_t lo = INT32_MAX, hi = INT32_MIN;
        for (const TPoint& p : s[i].Pts) {
            lo = std::min(lo, p.X);
            hi = std::max(hi, p.X);
        }
        EXPECT_EQ(hi - lo, 10);
    }
    // the left arrow points down: its tip is its lowest point
    int32_t tipY = INT32_MIN;
    for (const TPoint& p : s[2].Pts)
        tipY = std::max(tipY, p.Y);
    EXPECT_EQ(s[2].Pts[4].Y, tipY);
    // a gap: the red and blue legs without screen outline, then the outline
    u.SetSndDurchmesser(30);
    u.SetRedBlue(true);
    u.SetArrow(arNone);
    s = u.Shapes(woScreen);
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].Fill, TColor(0xFF0000));
    EXPECT_FALSE(s[0].ScreenOutline);
    EXPECT_EQ(s[1].Fill, TColor(0x0000FF));
    EXPECT_EQ(s[2].Fill, clNone);
}

TEST(WellSpecial, CapDepthRuleAndKinds) {
    const bool keep = KappeOK;
    TAusbauSpecial cap;
    cap.SetSndDepth(1.0);
    cap.SetDepth(1.5);
    KappeOK = true;
    EXPECT_EQ(cap.AusbauDepth(), 1.0);
    KappeOK = false;
    EXPECT_EQ(cap.AusbauDepth(), 1.5);
    KappeOK = true;
    cap.SetCasingType(asPumpe);
    EXPECT_EQ(cap.AusbauDepth(), 1.5);
    KappeOK = keep;
    EXPECT_EQ(cap.ListName(), "Pumpe 100 mm");
    cap.SetSubTypeID(8);
    EXPECT_EQ(cap.ListName(), "Unbekannt 100 mm");
    EXPECT_TRUE(cap.IsPour());
}

TEST(WellSpecial, ConcreteHatch) {
    TAusbauSpecial b;
    b.SetCasingType(asBeton);
    b.SetDurchmesser(100);
    span(b, 0, 60);
    std::vector<std::vector<TPoint>> lines;
    for (const TWellShape& s : b.Shapes(woPaper))
        if (s.Kind == TWellShape::wsPolyline) lines.push_back(s.Pts);
    const std::vector<std::vector<TPoint>> expected = {{{-50, 30}, {-20, 0}},
                                                       {{-50, 60}, {10, 0}},
                                                       {{-20, 60}, {40, 0}},
                                                       {{10, 60}, {50, 20}},
                                                       {{40, 60}, {50, 50}}};
    EXPECT_EQ(lines, expected);
}

TEST(WellSpecial, ManholeWalls) {
    TAusbauSpecial m;
    m.SetCasingType(asManhole);
    m.SetDurchmesser(600);
    m.SetSndDurchmesser(100);
    span(m, 0, 100);
    TWellShapes s = m.Shapes(woPaper);
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].Fill, clWhite);
    EXPECT_EQ(s[1].Pts[1].X - s[1].Pts[0].X, 100);
    m.SetTransparent(true);
    s = m.Shapes(woPaper);
    ASSERT_EQ(s.size(), 2u); // the inside stays unpainted
    EXPECT_EQ(s[0].Fill, clNone);
}

TEST(WellCap, Dimension) {
    TSEBAKappe cap;
    cap.SetScale(100);
    cap.SetDepth(2.0);
    EXPECT_EQ(cap.Shapes(woPaper).size(), 2u); // new: no dimension
    cap.SetSndDepth(2.5);
    TWellShapes s = cap.Shapes(woPaper);
    ASSERT_EQ(s.size(), 6u);
    EXPECT_EQ(s[5].Text, "500 mm");
    // below the bottom: the arrow at the reference line points up
    EXPECT_EQ(s[3].Pts[0].Y, s[3].Pts[1].Y + 15);
    // less than 20 units below the reference line: both as when above
    cap.SetSndDepth(2.1);
    s = cap.Shapes(woPaper);
    EXPECT_EQ(s[3].Pts[0].Y, s[3].Pts[1].Y - 15);
    EXPECT_EQ(s[4].Pts[0].Y, s[4].Pts[1].Y + 15);
}

TEST(WellHead, OutlineOfTheCone) {
    TWellHead h;
    h.SetScale(100);
    h.SetDepth(2.0);
    const TWellHead::TOutline o = h.Outline();
    // 1000 narrowing to 800 mm, centred: 100 units on each side over the cone's 50 units
    ASSERT_EQ(o.Outer.size(), 6u);
    EXPECT_EQ(o.Outer[1], (TPoint{-500, 50}));
    EXPECT_EQ(o.Outer[2], (TPoint{-400, 0}));
    EXPECT_EQ(o.Outer[3], (TPoint{400, 0}));
    EXPECT_EQ(h.DrawRect(), Rect(-500, 0, 500, 200));
    // the inner outline keeps the wall thickness: its top 30 below, its slope parallel
    EXPECT_EQ(o.Inner[2].Y, 30);
    EXPECT_GT(o.Inner[2].X, -400);
    h.SetSndDurchmesser(1000);
    EXPECT_EQ(h.Outline().Outer.size(), 4u);
    h.SetSndDurchmesser(800);
    h.SetConeAlignment(TAlignment::taLeftJustify);
    EXPECT_EQ(h.Outline().Outer[2], (TPoint{-300, 0}));
}

TEST(WellHead, AWallThickerThanHalfTheChamberKeepsTheInnerOutlineInside) {
    // the chamber of the sketch is 1000 by 200 units: a wall of 60 mm (600) would turn the inner
    // outline inside out, its band reaching above the chamber; it is held below half the chamber
    for (int32_t wall : {30, 600, 1000000})
        for (TAlignment a : {TAlignment::taCenter, TAlignment::taLeftJustify, TAlignment::taRightJustify}) {
            SCOPED_TRACE(wall);
            TWellHead h;
            h.SetScale(100);
            h.SetDepth(2.0);
            h.SetCementTickness(wall);
            h.SetConeAlignment(a);
            const TRect r = h.DrawRect();
            const TWellHead::TOutline o = h.Outline();
            for (const TPoint& p : o.Inner) {
                EXPECT_TRUE(p.X > r.Left && p.X < r.Right) << p.X;
                EXPECT_TRUE(p.Y > r.Top && p.Y < r.Bottom) << p.Y;
            }
            EXPECT_LE(o.InnerTopLeft.X, o.InnerTopRight.X);
            EXPECT_EQ(h.CementTickness(), wall); // the model keeps what was stored
        }
}

TEST(WellShapes, PointsFarOutSaturateOnPaper) {
    // a shape from a damaged element placed at a far offset: the points saturate, nothing wraps round
    const int32_t Max = std::numeric_limits<int32_t>::max(), Min = std::numeric_limits<int32_t>::min();
    TWellShape text;
    text.Kind = TWellShape::wsText;
    text.Pts = {{Min + 5, Max - 5}};
    text.Text = QStringLiteral("Rohr");
    const TWellShapes shapes{WellPolygon({{Max, Max}, {Min, Min}, {0, Max}}, clRed, clBlack),
                             WellPolyline({{Max, Min}, {Min, Max}}), text};
    test::TRecordingCanvas c;
    DrawWellShapes(shapes, TPoint{-100, 100}, c);
    ASSERT_EQ(c.Texts.size(), 1u);
    EXPECT_EQ(c.Texts[0].X, Min);
    EXPECT_LE(c.Texts[0].Y, Max);
    EXPECT_GT(c.Texts[0].Y, Max - 1000);
    // in range, the offset is added as it stands
    DrawWellShapes({text}, TPoint{-5, -5}, c);
    ASSERT_EQ(c.Texts.size(), 2u);
    EXPECT_EQ(c.Texts[1].X, Min);
    EXPECT_EQ(c.Texts[1].Y, c.Texts[0].Y - 10);
}

TEST(WellHead, DegenerateShapesDrawSoundly) {
    TWellHead h;
    h.SetScale(100);
    h.SetDepth(2.0);
    // a cone of no height is the plain chamber (no division by the sine of 0)
    h.SetConeLength(0);
    for (TAlignment a : {TAlignment::taLeftJustify, TAlignment::taRightJustify, TAlignment::taCenter}) {
        h.SetConeAlignment(a);
        const TWellHead::TOutline o = h.Outline();
        EXPECT_EQ(o.Outer.size(), 4u);
        for (const TPoint& p : o.Inner)
            EXPECT_LT(std::abs(p.X), 500);
    }
    // a lid wider than the circle: a half disc over its width, its points all finite and above the frame
    h.SetManholeWidth(6000);
    h.SetDurchmesser(8000);
    h.SetSndDurchmesser(8000);
    const TWellShapes s = h.Shapes(woPaper);
    const TWellShape* lid = nullptr;
    for (const TWellShape& x : s)
        if (x.Fill == h.CapColor() && x.Pts.size() > 3) lid = &x;
    ASSERT_NE(lid, nullptr);
    int32_t top = INT32_MAX;
    for (const TPoint& p : lid->Pts)
        top = std::min(top, p.Y);
    EXPECT_EQ(top, -10 - 3000);
    // no lid without a width, also with "Einstieg" ticked
    h.SetManholeWidth(0);
    for (const TWellShape& x : h.Shapes(woPaper))
        EXPECT_FALSE(x.Fill == h.CapColor() && x.Pts.size() > 3);
}

TEST(WellHead, NewHeadSpansTwoMetres) {
    auto h = TWellHead::CreateWithValues(7.5, 100, 0, 0);
    EXPECT_EQ(h->Depth(), 2.0);
    EXPECT_EQ(h->SndDepth(), 0.0);
    EXPECT_EQ(h->ListName(), "Brunnenstube");
}

TEST(WellSketch, DepthSkipsACapWithoutDimension) {
    THoleSymbol s1, s2;
    s1.SetDepth(3.0);
    s2.SetSndDepth(3.0);
    s2.SetDepth(5.0);
    TWellBore bore{{&s1, &s2}, {}};
    TSEBAKappe cap;
    cap.SetDepth(0.3);
    TCasingSymbol pipe;
    pipe.SetDepth(6.0);
    EXPECT_EQ(WellMaxDepth(bore, {&cap}), 5.0);
    EXPECT_EQ(WellMaxDepth(bore, {&cap, &pipe}), 6.0);
    cap.SetDepth(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(WellMaxDepth(bore, {&cap}), 5.0);
    s2.SetDepth(-1);
    EXPECT_EQ(WellMaxDepth(TWellBore{{&s2}, {}}, {}), 0.0);
}

TEST(WellSketch, HoleDiameterAndFillingLabelDepth) {
    THoleSymbol a, b;
    a.SetDepth(2.0);
    a.SetDurchmesser(300);
    b.SetSndDepth(2.0);
    b.SetDepth(6.0);
    b.SetDurchmesser(200);
    TWellBore bore{{&a, &b}, {}};
    EXPECT_EQ(MaxHoleDiameter(bore), 300);
    EXPECT_EQ(HoleDiameterAt(bore, 2.0), 300);
    EXPECT_EQ(HoleDiameterAt(bore, 2.01), 200);
    EXPECT_EQ(HoleDiameterAt(bore, 0.0), 0);
    TFillSymbol f;
    f.SetScale(100);
    f.SetSndDepth(1.0);
    f.SetDepth(3.0);
    f.SetBeschriftungsPos(bpUserLeft);
    f.SetLabelShift(5000); // far up: held 30 units (0.3 m at 1:100) below the top
    EXPECT_DOUBLE_EQ(FillingLabelDepth(f), 1.3);
    f.SetBeschriftungsPos(bpRight3Bot);
    EXPECT_DOUBLE_EQ(FillingLabelDepth(f), 2.5);
}

TEST(WellSketch, SpreadingLabels) {
    std::vector<std::unique_ptr<TCasingSymbol>> owned;
    std::vector<TAusbauItem*> items;
    for (double d : {1.0, 1.1, 1.2, 4.0}) {
        auto p = std::make_unique<TCasingSymbol>();
        p->SetScale(100);
        p->SetSndDepth(d - 0.1);
        p->SetDepth(d);
        p->SetComment("Rohr");
        p->SetBeschriftungsPos(bpRightMid);
        items.push_back(p.get());
        owned.push_back(std::move(p));
    }
    owned[3]->SetBeschriftungsPos(bpLeftTop);
    SpreadWellLabels(items, false, 40);
    EXPECT_EQ(owned[0]->BeschriftungsPos(), bpUserRight);
    EXPECT_EQ(owned[3]->BeschriftungsPos(), bpUserLeft);
    EXPECT_EQ(owned[0]->LabelShift(), 0);
    EXPECT_EQ(owned[3]->LabelShift(), 0); // alone on its side
    // each following label sits 10 below the one above
    for (int i = 1; i < 3; ++i)
        EXPECT_EQ(owned[i]->GetBeschriftungsRect().Bottom - 40,
                  owned[i - 1]->GetBeschriftungsRect().Bottom + 10)
            << i;
    SpreadWellLabels(items, true, 40);
    EXPECT_EQ(owned[3]->BeschriftungsPos(), bpUserRight);
}

TEST(WellPanels, PipeShowsAndTakesBack) {
    const test::TFormatPin point;
    TInspectorBar bar(3, 12);
    TCasingSymbol p;
    p.SetScale(100);
    p.SetSndDepth(1.0);
    p.SetDepth(2.5);
    p.SetLabelShift(30);
    p.SetupPanel(&bar);
    EXPECT_EQ(bar.Panel(0)->Caption, "Verrohrung");
    EXPECT_FALSE(bar.Panel(2)->Visible);
    EXPECT_EQ(bar.Panel(0)->Item(1)->TextValue, "2.5");
    EXPECT_EQ(bar.Panel(0)->Item(2)->TextValue, "Vollrohr");
    EXPECT_EQ(bar.Panel(1)->Item(0)->TextValue, "rechts mittig");
    EXPECT_EQ(bar.Panel(1)->Item(1)->TextValue, "3");
    EXPECT_EQ(bar.Panel(1)->Item(4)->Hint,
              "Versatz von der Längssachse, positive Werte versetzen nach rechts");
    EXPECT_FALSE(bar.Panel(1)->Item(11)->Visible);
    bar.Panel(0)->Item(1)->TextValue = "3.75";
    bar.Panel(0)->Item(2)->TextValue = "U-Rohr";
    bar.Panel(1)->Item(0)->TextValue = "links benutzerdefiniert";
    bar.Panel(1)->Item(1)->TextValue = "-4";
    bar.Panel(1)->Item(8)->TextValue = "im Uhrzeigersinn";
    test::MarkAllEdited(bar);
    p.ReadPanel(&bar);
    EXPECT_EQ(p.Depth(), 3.75);
    EXPECT_EQ(p.CasingType(), asURohr);
    EXPECT_EQ(p.BeschriftungsPos(), bpUserLeft);
    EXPECT_EQ(p.LabelShift(), -40);
    EXPECT_EQ(p.Arrow(), arRightDown);
    bar.Panel(0)->Item(1)->TextValue = "abc";
    test::MarkAllEdited(bar);
    EXPECT_THROW(p.ReadPanel(&bar), EConvertError);
}

TEST(WellPanels, FillingCapAndHead) {
    TInspectorBar bar(3, 12);
    TFillSymbol f;
    f.SetupPanel(&bar);
    EXPECT_EQ(bar.Panel(0)->Caption, "Bohrlochfüllung");
    EXPECT_EQ(bar.Panel(0)->Item(1)->Values.Count(), 7);
    bar.Panel(0)->Item(1)->TextValue = "Zementation";
    test::MarkAllEdited(bar);
    f.ReadPanel(&bar);
    EXPECT_EQ(f.FillType(), asZement);
    f.SetSubTypeID(5);
    EXPECT_EQ(f.FillType(), asNoFilling);
    EXPECT_EQ(f.SubTypeID(), 5);
    f.SetUseDefaultCaption(false);
    f.SetComment("x");
    EXPECT_EQ(f.Caption(), " x");

    TSEBAKappe cap;
    cap.SetDepth(2.0);
    cap.SetSndDepth(2.5);
    cap.SetupPanel(&bar);
    EXPECT_EQ(bar.Panel(0)->Caption, "SEBA-Kappe");
    bar.Panel(0)->Item(1)->TextValue = "";
    test::MarkAllEdited(bar);
    cap.ReadPanel(&bar);
    EXPECT_TRUE(std::isnan(cap.SndDepth()));

    TWellHead h;
    h.SetupPanel(&bar);
    EXPECT_EQ(bar.Panel(0)->Caption, "Brunnenstube");
    EXPECT_EQ(bar.Panel(0)->Item(5)->TextValue, "zentriert");
    EXPECT_EQ(bar.Panel(1)->Item(7)->TextValue, "3");
    EXPECT_FALSE(bar.Panel(1)->Item(8)->BoolValue);
    bar.Panel(1)->Item(8)->BoolValue = true;
    bar.Panel(1)->Item(7)->TextValue = "5";
    test::MarkAllEdited(bar);
    h.ReadPanel(&bar);
    EXPECT_FALSE(h.DeleteInner());
    EXPECT_EQ(h.CementTickness(), 50);
}

TEST(SizeRuler, HandlesAndDragging) {
    TSizeItem s;
    s.SetVisible(true);
    s.SetCols(0, 100);
    s.SetCols(1, 200);
    s.SetCols(3, 50);
    TRect r;
    EXPECT_EQ(s.IsHit({305, 0}, r), cpSizeProfil);
    EXPECT_EQ(s.HitCol(), 1);
    EXPECT_EQ(s.ColPos(), 300);
    s.SetColPos(80); // dragged left past the previous border
    EXPECT_EQ(s.GetCols(1), 0);
    EXPECT_EQ(s.IsHit({305, 0}, r), cpNone); // its handle is gone
    EXPECT_EQ(s.IsHit({155, 5}, r), cpSizeProfil);
    EXPECT_EQ(s.HitCol(), 3);
    s.SetVisible(false);
    EXPECT_EQ(s.IsHit({155, 5}, r), cpNone);
}

TEST(WellSpecial, CapLabelsItsTopWhileKappeOK) {
    const test::TFormatPin point;
    const bool keep = KappeOK;
    TAusbauSpecial cap;
    cap.SetScale(100);
    cap.SetSndDepth(1.0);
    cap.SetDepth(1.5);
    for (bool ok : {true, false}) {
        KappeOK = ok;
        IAcadApplication app;
        IAcadDocument* doc = app.AddDocument();
        const int32_t last = cap.DrawToDWGDepth({0, 0}, app, 28, -100);
        QString text;
        for (int i = 0; i < doc->ModelSpace().Count(); ++i)
            if (auto* t = dynamic_cast<IAcadText*>(doc->ModelSpace().Item(i))) text = t->TextString();
        EXPECT_EQ(text, ok ? "1.00" : "1.50");
        EXPECT_LE(last, ok ? 130 : 180); // the label sits at the depth it shows
        EXPECT_GE(last, ok ? 100 : 150);
    }
    KappeOK = keep;
}
