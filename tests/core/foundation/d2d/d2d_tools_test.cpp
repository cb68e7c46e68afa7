// The screen drawing toolbox: conversions, shapes, arcs the paper way, text helpers, shared brushes.

#include "core/foundation/d2d_tools.h"
#include "core/foundation/stream_font.h"
#include "platform/rtl/arith.h"
#include "platform/rtl/format_settings.h"

#include <QDir>
#include <QImage>
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

// The ground of every picture test here: opaque white, so a pixel that no drawing touched equals
// qRgb(255, 255, 255) exactly and isWhite can compare for equality.
QImage whiteImage(int W, int H) {
    QImage img(W, H, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    return img;
}

void save(const QImage& Img, const char* Name) { test::SavePicture(Img, Name); }

// Saturated fills count as dark too: qGray weighs pure red to 87 and pure blue to 39. A dark pixel
// therefore proves an outline only where the fill doesn't cover it fully.
bool isDark(const QImage& Img, int X, int Y) {
    return qGray(Img.pixel(X, Y)) < 128;
}
bool isWhite(const QImage& Img, int X, int Y) {
    // An exact match, so even a faint anti-aliased trace makes it fail.
    return Img.pixel(X, Y) == qRgb(255, 255, 255);
}

// Bounding box of dark pixels inside Area.
QRect inkBox(const QImage& Img, QRect Area) {
    // Starts null, and uniting a null QRect with a pixel gives that pixel. Without ink the result
    // stays null, which callers can test with isNull.
    QRect r;
    // Callers pass areas that reach past the picture, such as 100 rows from below the first line
    // of a 120 high image. The clipping keeps pixel() within bounds.
    Area &= Img.rect();
    for (int y = Area.top(); y <= Area.bottom(); ++y)
        for (int x = Area.left(); x <= Area.right(); ++x)
            if (qGray(Img.pixel(x, y)) < 160) r |= QRect(x, y, 1, 1);
    return r;
}

// The inputs are tenths of a millimetre, 254 to the inch, and the results are 96 to the inch, so
// the factor is 96 / 254: 127 becomes 48.
TEST(D2DTools, UnitConversions) {
    EXPECT_FLOAT_EQ(MM10ToDIP(254), 96);
    EXPECT_NEAR(MM10ToDIP(10000), 3779.53, 0.01);
    // The bottom lies above the top on purpose: the conversion scales each edge by itself and must
    // not swap them into order.
    TD2DRectF r = RectMM10ToDIP(Rect(0, 254, 508, -254));
    EXPECT_EQ(r, D2DRect(0, 96, 192, -96));
    EXPECT_EQ(PointMM10ToDIP(Point(127, 2540)), D2DPoint(48, 960));
    EXPECT_NEAR(PointFMM10ToDIP(D2DPoint(25.4f, 0)).x, 9.6f, 1e-5);
    EXPECT_EQ(D2DPointToPoint(D2DPoint(2.5f, -3.5f)), Point(2, -4)); // halves to even
    TD2DRectF a = D2DRect(1, 2, 5, 9);
    EXPECT_FLOAT_EQ(D2DRectWidth(a), 4);
    EXPECT_FLOAT_EQ(D2DRectHeight(a), 7);
    EXPECT_EQ(D2DRectBottomLeft(a), D2DPoint(1, 9));
    EXPECT_EQ(D2DRectTopRight(a), D2DPoint(5, 2));
    // Here the top-left setter is given a whole rectangle and the bottom-right setter a point.
    // After both calls no edge of the old rectangle is left.
    D2DRectSetTopLeft(a, D2DRect(-1, -2, 100, 100));
    D2DRectSetBottomRight(a, D2DPoint(7, 8));
    EXPECT_EQ(a, D2DRect(-1, -2, 7, 8));
}

TEST(D2DTools, ArcAndArrowPoints) {
    TD2Pointslist pts;
    D2DAddArcPoints(pts, {0, 0}, 10, 40, 0);
    ASSERT_EQ(pts.size(), 4u);
    // Steps of 15 degrees from the start towards the end: after 10 the next step would be -5, past
    // the end, so the end angle itself closes the run with a shorter step.
    const float angles[] = {40, 25, 10, 0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(pts[i].x, 10 * std::cos(angles[i] * M_PI / 180), 1e-4);
        EXPECT_NEAR(pts[i].y, 10 * std::sin(angles[i] * M_PI / 180), 1e-4);
    }
    // Emptied before each call, so that the size checked afterwards counts the points of one arc
    // alone.
    pts.clear();
    D2DAddArcPoints(pts, {5, 5}, 10, 0, 40);
    EXPECT_EQ(pts.size(), 4u); // 0, 15, 30, 40
    EXPECT_NEAR(pts[3].y, 5 + 10 * std::sin(40 * M_PI / 180), 1e-4);
    pts.clear();
    D2DAddArcPoints(pts, {0, 0}, 1, 30, 30);
    // Equal start and end angles give a single point, neither an empty list nor the same point
    // twice.
    EXPECT_EQ(pts.size(), 1u);

    std::array<TD2DPoint2F, 7> arrow;
    D2DArrowPolygon(arrow, {100, 100}, 16.2f, 16.2f, 0);
    EXPECT_NEAR(arrow[4].x, 100, 1e-4); // the tip, centred, Length / 2 below the centre
    EXPECT_NEAR(arrow[4].y, 108.1, 1e-4);
    // The other end of the arrow: 100 - 16.2 / 2 = 91.9.
    EXPECT_NEAR(arrow[0].y, 91.9, 1e-4);
    EXPECT_NEAR(arrow[1].x - arrow[0].x, 10, 1e-3); // shaft width = Width / 1.62
    // Around the origin the tip starts at (0, 8.1); with A = 90 it lands at (8.1 sin 90, 8.1 cos
    // 90) = (8.1, 0). A growing angle thus turns the arrow counter-clockwise on the screen, from
    // down to right.
    D2DArrowPolygon(arrow, {0, 0}, 16.2f, 16.2f, 90);
    EXPECT_NEAR(arrow[4].x, 8.1, 1e-4); // turned: (x, y) -> (y sin A + x cos A, y cos A - x sin A)
    EXPECT_NEAR(arrow[4].y, 0, 1e-4);
}

TEST(D2DTools, StrokeStylesOfPenStyles) {
    // Solid and clear pens both give null, so a null style alone doesn't tell a caller whether a
    // line is to be drawn.
    EXPECT_EQ(D2DStrokeStyle(psSolid), nullptr);
    EXPECT_EQ(D2DStrokeStyle(psClear), nullptr);
    EXPECT_EQ(D2DStrokeStyle(psDash), DashStroke());
    EXPECT_EQ(D2DStrokeStyle(psDot), DotStroke());
    EXPECT_EQ(D2DStrokeStyle(psDashDot), DashDotStroke());
    EXPECT_EQ(D2DStrokeStyle(psDashDotDot), DashDotDotStroke());
    // Direct2D counts dash lengths in stroke widths: at a width of 2 this pattern is 14 on and 6
    // off.
    EXPECT_EQ(CustomDashStroke()->Dashes(), (std::vector<float>{7, 3}));
    EXPECT_EQ(CustomDashStroke()->DashCap(), TD2DCapStyle::Flat);
    EXPECT_EQ(DotStroke()->LineJoin(), TD2DLineJoin::Round);
    EXPECT_EQ(DotStroke()->DashCap(), TD2DCapStyle::Round);
    EXPECT_EQ(BevelStroke()->LineJoin(), TD2DLineJoin::Bevel);
    EXPECT_FLOAT_EQ(BevelStroke()->MiterLimit(), 0);
    EXPECT_FLOAT_EQ(DashStroke()->MiterLimit(), 10);
    // The order is solid, dash, dot, dash-dot, dash-dot-dot. There is no name for psClear, so a
    // list index must not be stretched to cover it.
    EXPECT_EQ(LineStyleNames(), (QStringList{"durchgezogen", "gestrichtelt", "gepunktet", "Strich-Punkt",
                                             "Strich-Punkt-Punkt"}));
}

TEST(D2DTools, SharedBrushesExistBeforeTheyAreMadeAndFollowTheSettings) {
    // No D2DCreateBrushes yet: drawing with them must work.
    ASSERT_NE(HoverBrush(), nullptr);
    // ASSERT rather than EXPECT, because the brushes are dereferenced below and a null would crash
    // the whole run.
    ASSERT_NE(MarkBrush(), nullptr);
    // The shared red is a shade of its own and differs from clRed.
    EXPECT_EQ(RedBrush()->GetColor(), D2DColor(0x002222B2));
    EXPECT_EQ(SilverBrush()->GetColor(), D2DColor(clSilver));
    EXPECT_EQ(BlackBrush()->GetColor(), D2DColor(clBlack));
    EXPECT_EQ(MarkBrush()->GetColor(), D2DColor(MarkColor));
    EXPECT_FLOAT_EQ(HoverBrush()->GetOpacity(), 0.5f);
    // HoverColor and HoverOpacity are shared by everything in this process, so their values are
    // kept here and put back below.
    const TColor savedColor = HoverColor;
    const float savedOpacity = HoverOpacity;
    HoverColor = clRed;
    HoverOpacity = 0.25f;
    D2DCreateBrushes(nullptr);
    EXPECT_EQ(HoverBrush()->GetColor(), D2DColor(clRed));
    EXPECT_FLOAT_EQ(HoverBrush()->GetOpacity(), 0.25f);
    // The checks above are EXPECTs, which go on after a failure, so these lines are still reached.
    // An ASSERT between the change and this point could leave the red hover colour to later tests.
    HoverColor = savedColor;
    HoverOpacity = savedOpacity;
    // Putting the settings back isn't enough: the shared brushes were made from the red values and
    // have to be made again.
    D2DCreateBrushes(nullptr);
    EXPECT_EQ(HoverBrush()->GetColor(), D2DColor(0x0060A4F4));
}

TEST(D2DTools, RectangleSidesAndFill) {
    QImage img = whiteImage(120, 60);
    TDirect2DCanvas canvas(&img);
    canvas.BeginDraw();
    canvas.Brush().Color = clRed;
    // The first and third flags stand for the horizontal sides, the second and fourth for the
    // vertical ones, and the last leaves out the fill. Edges at .5 put a line one wide exactly on
    // one row or column of pixels.
    D2DRectangle(canvas, D2DRect(10.5f, 10.5f, 50.5f, 50.5f), true, false, true, false, false);
    D2DRectangle(canvas, D2DRect(70.5f, 10.5f, 110.5f, 50.5f), true, true, true, true, true);
    canvas.EndDraw();
    save(img, "tools_rectangles");
    EXPECT_TRUE(isDark(img, 30, 10));  // top
    EXPECT_TRUE(isDark(img, 30, 50));  // bottom
    // The red fill starts at 10.5 and covers half of column 10. That blends to about (255, 128,
    // 128), grey 171, which isn't dark; a black line there would be.
    EXPECT_FALSE(isDark(img, 10, 30)); // no left side
    EXPECT_FALSE(isDark(img, 50, 30)); // nor a right one
    EXPECT_EQ(img.pixel(11, 30), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(30, 30), qRgb(255, 0, 0));
    EXPECT_TRUE(isDark(img, 70, 30)); // the whole frame
    EXPECT_TRUE(isDark(img, 110, 30));
    EXPECT_TRUE(isWhite(img, 90, 30)); // transparent: no fill
}

TEST(D2DTools, PolygonWithClearBrushIsOnlyOutlined) {
    QImage img = whiteImage(100, 50);
    TDirect2DCanvas canvas(&img);
    canvas.BeginDraw();
    canvas.Brush().Color = clRed;
    D2DPolygon(canvas, {{5, 5}, {45, 5}, {45, 45}, {5, 45}}, 2);
    canvas.Brush().Style = bsClear;
    D2DPolygon(canvas, {{55, 5}, {95, 5}, {95, 45}, {55, 45}}, 2);
    canvas.Pen().Style = psDash;
    canvas.Pen().Width = 3;
    D2DPolyline(canvas, {{55, 25}, {95, 25}}); // the canvas pen: dashed at 3
    canvas.EndDraw();
    save(img, "tools_polygons");
    EXPECT_EQ(img.pixel(25, 25), qRgb(255, 0, 0));
    EXPECT_TRUE(isDark(img, 25, 5));
    EXPECT_TRUE(isWhite(img, 75, 15));
    // With no fill in this polygon, the dark pixel can only come from the outline.
    EXPECT_TRUE(isDark(img, 75, 5));
    EXPECT_TRUE(isDark(img, 57, 25));  // first dash, 6 long with a round cap
    // The dash ends at 55 + 6 = 61 and its cap adds half the width, 1.5, reaching 62.5, so column
    // 64 stays clear.
    EXPECT_TRUE(isWhite(img, 64, 25)); // gap
}

TEST(D2DTools, GDIArcGeometry) {
    // Box 0..100 x 0..50; rays to the right and upwards: a quarter counter-clockwise, small.
    TD2DGDIArc a = GDIArcToD2D(0, 0, 100, 50, 200, 25, 50, -100);
    // The centre comes from the box alone. The two ray points give only directions, so (200, 25),
    // far outside the box, still yields a start on the ellipse at (100, 25).
    EXPECT_EQ(a.Center, D2DPoint(50, 25));
    EXPECT_NEAR(a.StartPoint.x, 100, 1e-4);
    EXPECT_NEAR(a.StartPoint.y, 25, 1e-4);
    EXPECT_NEAR(a.EndPoint.x, 50, 1e-4);
    EXPECT_NEAR(a.EndPoint.y, 0, 1e-4);
    EXPECT_EQ(a.Arc.sweepDirection, TD2DSweepDirection::CounterClockwise);
    EXPECT_EQ(a.Arc.arcSize, TD2DArcSize::Small);
    // The size holds the radii, half the box's width and height, not the full extent.
    EXPECT_EQ(a.Arc.size, D2DSize(50, 25));
    // End ray downwards: 270 degrees counter-clockwise, large.
    a = GDIArcToD2D(0, 0, 100, 50, 200, 25, 50, 100);
    EXPECT_EQ(a.Arc.arcSize, TD2DArcSize::Large);
    // A ray at 45 degrees meets the ellipse where (x/50)^2 + (y/25)^2 = 1 along the diagonal.
    a = GDIArcToD2D(0, 0, 100, 50, 60, 15, 0, 25);
    // t = 1 / sqrt(0.0004 + 0.0016) = 22.36, so the start is about (72.36, 2.64). Taking 45
    // degrees as the ellipse's parameter instead would give (85.4, 7.3), which isn't on the ray.
    const double t = 1 / std::sqrt(1.0 / 2500 + 1.0 / 625);
    EXPECT_NEAR(a.StartPoint.x, 50 + t, 1e-3);
    EXPECT_NEAR(a.StartPoint.y, 25 - t, 1e-3);
    // Slightly before the start counts as the same angle (no full turn); a ray through the centre or a
    // flat box gives finite points.
    a = GDIArcToD2D(0, 0, 100, 100, 100, 50, 100, 50.04f);
    // The end ray lies 0.04 below the start at a radius of 50, about 0.05 degrees. Counted
    // strictly counter-clockwise that would be nearly 360 degrees and a large arc.
    EXPECT_EQ(a.Arc.arcSize, TD2DArcSize::Small);
    // Both ray points equal the centre, so neither ray has a direction.
    a = GDIArcToD2D(0, 0, 100, 50, 50, 25, 50, 25);
    EXPECT_TRUE(std::isfinite(a.StartPoint.x) && std::isfinite(a.EndPoint.y));
    // The box has no height, so one radius is 0 and the ellipse equation can't be divided by it.
    a = GDIArcToD2D(0, 10, 100, 10, 0, 0, 100, 100);
    EXPECT_TRUE(std::isfinite(a.StartPoint.x) && std::isfinite(a.EndPoint.y));
}

TEST(D2DTools, PieChordAndSectors) {
    QImage img = whiteImage(320, 100);
    TDirect2DCanvas canvas(&img);
    canvas.BeginDraw();
    canvas.Brush().Color = clRed;
    // Upper right quarter of the circle in (10, 10)-(90, 90), counter-clockwise from east to north.
    D2DPie(canvas, 1, 10, 10, 90, 90, 100, 50, 50, 0);
    // The same quarter as the pie, moved right by 100: the arc runs from (190, 50) to (150, 10)
    // and a straight line closes it.
    D2DChord(canvas, 1, 110, 10, 190, 90, 200, 50, 150, 0);
    auto blue = canvas.CreateBrush(clBlue);
    // Sector clockwise from north (0) to east (90).
    D2DArc(canvas, {250, 50}, BlackBrush().get(), 40, 0, 90, 1, blue.get());
    canvas.EndDraw();
    save(img, "tools_arcs");
    EXPECT_EQ(img.pixel(65, 35), qRgb(255, 0, 0)); // inside the pie's quarter
    EXPECT_TRUE(isWhite(img, 35, 35));             // the other quarters
    EXPECT_TRUE(isWhite(img, 65, 65));
    EXPECT_TRUE(isDark(img, 70, 50));               // the radius along the centre line
    EXPECT_EQ(img.pixel(175, 25), qRgb(255, 0, 0)); // chord: between the arc and the chord
    // The chord follows x - y = 140. Here x - y is 120, on the centre's side, while the red pixel
    // checked before has 150 and lies between chord and arc.
    EXPECT_TRUE(isWhite(img, 160, 40));             // below the chord
    EXPECT_EQ(img.pixel(265, 35), qRgb(0, 0, 255)); // north-east sector
    EXPECT_TRUE(isWhite(img, 235, 35));
    EXPECT_TRUE(isWhite(img, 265, 65));
}

TEST(D2DTools, ArcSegmentAndMarkers) {
    QImage img = whiteImage(200, 100);
    TDirect2DCanvas canvas(&img);
    canvas.BeginDraw();
    auto blue = canvas.CreateBrush(clBlue);
    // Clockwise small arc from (10, 50) to (90, 50) of radius 40: the upper half disc.
    D2DArcSegment(canvas, {10, 50}, {90, 50}, 40, 2, BlackBrush().get(), blue.get());
    auto mark = D2DMarkPoint(canvas, {120, 50});
    auto tri = D2DTriangleMarker(canvas, {150, 50}, BlackBrush().get());
    canvas.EndDraw();
    save(img, "tools_markers");
    EXPECT_EQ(img.pixel(50, 30), qRgb(0, 0, 255));
    EXPECT_TRUE(isWhite(img, 50, 60));
    // The outline is 2 wide, so along y = 50 it covers rows 49 and 50 fully.
    EXPECT_TRUE(isDark(img, 50, 50)); // the chord
    EXPECT_EQ(img.pixel(120, 50), ToQColor(D2DColor(MarkColor)).rgb());
    EXPECT_TRUE(isWhite(img, 124, 50));
    EXPECT_TRUE(isDark(img, 154, 50));
    EXPECT_TRUE(isWhite(img, 151, 46));
    // Both geometries are dereferenced below, so the test must stop here if one is null.
    ASSERT_NE(mark, nullptr);
    ASSERT_NE(tri, nullptr);
    // The markers' geometries are hit shapes: tolerance 0.25, under a view transform.
    auto moved = TD2DMatrix3x2F::Translation(10, 0);
    EXPECT_TRUE(mark->FillContainsPoint({133.15f, 53.1f}, moved, 0.25f));
    // The view puts the mark's centre at (130, 50). It was hit 3.15 right and 3.1 down of that but
    // is missed 3.3 right, so the edge lies about 3 out and the corners belong to it, unlike those
    // of a disc.
    EXPECT_FALSE(mark->FillContainsPoint({133.3f, 50}, moved, 0.25f));
    EXPECT_TRUE(tri->FillContainsPoint({154, 51}, {}, 0.25f));
    // One unit left of the tip at (150, 50): the triangle widens to the right from there.
    EXPECT_FALSE(tri->FillContainsPoint({149, 50.5f}, {}, 0.25f));
    // Turned by 90 degrees about its tip the triangle points up: its base lies at y = 55.
    auto turned = TD2DMatrix3x2F::Rotation(90, {150, 50});
    EXPECT_TRUE(tri->FillContainsPoint({150, 54}, turned, 0.25f));
    EXPECT_FALSE(tri->FillContainsPoint({154, 51}, turned, 0.25f));
    // 0.2 beyond the base still falls within the tolerance of 0.25; 0.3 beyond it doesn't.
    EXPECT_TRUE(tri->FillContainsPoint({150, 55.2f}, turned, 0.25f));
    EXPECT_FALSE(tri->FillContainsPoint({150, 55.3f}, turned, 0.25f));
}

TEST(D2DTools, MarkFrameSetsTheCanvas) {
    QImage img = whiteImage(40, 40);
    TDirect2DCanvas canvas(&img);
    canvas.BeginDraw();
    canvas.Brush().Color = clRed;
    D2DMarkFrame(D2DRect(5.5f, 5.5f, 35.5f, 35.5f), canvas);
    canvas.EndDraw();
    // The clear brush and the marking pen stay set on the canvas after the call, so a caller that
    // goes on drawing must set its own again. The red brush set above is neither used nor
    // restored.
    EXPECT_EQ(canvas.Brush().Style, bsClear);
    EXPECT_EQ(canvas.Pen().Color, MarkColor);
    EXPECT_TRUE(isWhite(img, 20, 20));
    EXPECT_EQ(img.pixel(20, 5), ToQColor(D2DColor(MarkColor)).rgb());
}

TEST(D2DTools, SetFontFromAStoredFont) {
    QImage img = whiteImage(10, 10);
    TDirect2DCanvas canvas(&img);
    TStreamFont font; // Arial, 3.5 mm
    font.SetFontName("Times New Roman");
    font.SetBold(true);
    font.SetStrikeOut(true);
    font.SetColor(clRed);
    // Each of these two calls lacks one side and must return without touching anything.
    D2DSetFont(&font, nullptr);
    D2DSetFont(nullptr, &canvas);
    EXPECT_EQ(canvas.Font().Name, "Arial"); // nothing without both
    D2DSetFont(&font, &canvas);
    EXPECT_EQ(canvas.Font().Name, "Times New Roman");
    // 13.23 and positive. As in GDI, a positive height is that of the whole cell, while the
    // negative heights in the tests below give the em size directly.
    EXPECT_FLOAT_EQ(canvas.Font().Height, 35 * 96.0f / 254); // the paper's 3.5 mm at 96 DIP an inch
    EXPECT_TRUE(canvas.Font().Bold);
    EXPECT_FALSE(canvas.Font().Italic);
    EXPECT_FALSE(canvas.Font().Underline);
    EXPECT_TRUE(canvas.Font().StrikeOut);
    EXPECT_EQ(canvas.Font().Color, clRed);
    auto format = D2DCreateTextFormat(canvas);
    EXPECT_EQ(format->GetFontFamilyName(), "Times New Roman");
    // 700 is DirectWrite's bold weight. Strike-out isn't looked for in the format, since
    // DirectWrite sets it on ranges of a text layout.
    EXPECT_EQ(format->GetFontWeight(), 700);
    EXPECT_EQ(format->GetFontStyle(), TDWriteFontStyle::Normal);
    EXPECT_FLOAT_EQ(format->GetFontSize(), canvas.Font().EmSize());
    EXPECT_LT(format->GetFontSize(), canvas.Font().Height) << "a cell height, not an em";
    EXPECT_EQ(format->GetLocaleName(), "en-us");
}

TEST(D2DTools, TextOutAlignsAroundThePoint) {
    QImage img = whiteImage(300, 120);
    TDirect2DCanvas canvas(&img);
    canvas.Font().Height = -20;
    canvas.BeginDraw();
    // Empty text gives a rectangle of zeros, not an empty one at the point, and leaves no ink.
    EXPECT_EQ(D2DTextOut(canvas, {150, 60}, "", 2, 2), TD2DRectF{});
    EXPECT_TRUE(inkBox(img, img.rect()).isNull());
    // 0 puts the near edge on the point, 1 the far edge and 2 the middle, across and down alike.
    TD2DRectF trailingFar = D2DTextOut(canvas, {150, 60}, "Kies", 1, 1);
    TD2DRectF leadingNear = D2DTextOut(canvas, {150, 60}, "Sand", 0, 0);
    TD2DRectF centred = D2DTextOut(canvas, {150, 20}, "Ton", 2, 2);
    canvas.EndDraw();
    save(img, "tools_textout");
    EXPECT_FLOAT_EQ(trailingFar.right, 150);
    EXPECT_FLOAT_EQ(trailingFar.bottom, 60);
    // The em is 20 and the line box 1.149 times that, 22.98. The result is the box, not the ink.
    EXPECT_NEAR(trailingFar.bottom - trailingFar.top, 20 * 1.149, 0.6);
    EXPECT_FLOAT_EQ(leadingNear.left, 150);
    EXPECT_FLOAT_EQ(leadingNear.top, 60);
    EXPECT_NEAR((centred.left + centred.right) / 2, 150, 1e-3);
    EXPECT_NEAR((centred.top + centred.bottom) / 2, 20, 1e-3);
    // The area ends at column 149 because "Sand" starts at 150 and shares some of these rows.
    QRect kies = inkBox(img, QRect(0, 30, 150, 40));
    EXPECT_NEAR(kies.right(), 149, 2);
    EXPECT_LT(kies.bottom(), 60);
    QRect sand = inkBox(img, QRect(150, 60, 150, 60));
    EXPECT_NEAR(sand.left(), 151, 2);
}

TEST(D2DTools, TextRectWrapsInsideTheRectangle) {
    QImage img = whiteImage(200, 200);
    TDirect2DCanvas canvas(&img);
    canvas.Font().Height = -12;
    canvas.BeginDraw();
    TD2DRectF ext =
        D2DTextRect(canvas, D2DRect(20, 20, 120, 180), "Mittelsand, feinsandig, schwach schluffig", 1, 2);
    canvas.EndDraw();
    save(img, "tools_textrect");
    EXPECT_LE(ext.right, 120.01f);
    EXPECT_GE(ext.left, 20);
    EXPECT_NEAR((ext.top + ext.bottom) / 2, 100, 0.01);
    // A line is about 13.8 high at an em of 12, so two lines (27.6) would fail and at least three
    // are needed.
    EXPECT_GT(ext.bottom - ext.top, 3 * 12);
    QRect ink = inkBox(img, img.rect());
    EXPECT_LE(ink.right(), 121);
    EXPECT_NEAR(ink.right(), 119, 2); // trailing: lines end at the right edge
}

TEST(D2DTools, OverlineMarks) {
    std::vector<TDWriteTextRange> marks;
    EXPECT_EQ(D2DStripOverlineMarks("Sand#, kiesig#", marks), "Sand, kiesig");
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0].startPosition, 0u);
    EXPECT_EQ(marks[0].length, 4u);
    // Positions count in the stripped text: the mark after "Sand" is gone, so "kiesig" starts at
    // 6, not 7.
    EXPECT_EQ(marks[1].startPosition, 6u);
    EXPECT_EQ(marks[1].length, 6u);
    EXPECT_EQ(D2DStripOverlineMarks("#Ton,#", marks),
              "#Ton,"); // the first stays; the empty word marks nothing
    // The list still held two ranges from the call before. Each call replaces its content rather
    // than adding to it.
    EXPECT_TRUE(marks.empty());
    EXPECT_EQ(D2DStripOverlineMarks("#G#", marks), "#G");
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].startPosition, 0u); // from the start of the text, the kept "#" included
    EXPECT_EQ(marks[0].length, 2u);
}

TEST(D2DTools, WrappedTextCentresOrReportsTheOverflow) {
    QImage img = whiteImage(300, 200);
    TDirect2DCanvas canvas(&img);
    canvas.Font().Height = -16;
    canvas.BeginDraw();
    const float lineH = canvas.TextHeight("X");
    // Short text: centred, no overflow.
    EXPECT_FLOAT_EQ(D2DDrawWrappedText(canvas, "Schluff#, tonig", D2DRect(10, 10, 290, 70)), 0);
    // Tall text in a low rectangle: starts at the top, reports the excess.
    const QString longText = "Feinsand, mittelsandig, schwach schluffig, kalkhaltig, braun, erdfeucht";
    float over = D2DDrawWrappedText(canvas, longText, D2DRect(10, 100, 110, 120));
    canvas.EndDraw();
    save(img, "tools_wrapped");
    // The same text, font and box size laid out again, to give the expected height independently
    // of the drawing.
    TDWriteTextLayout probe(longText, *D2DCreateTextFormat(canvas), 100, 20);
    EXPECT_NEAR(over, probe.GetMetrics().height - 20, 0.01);
    // At about 18.4 a line, three lines would exceed the box by only 35.2, less than two lines, so
    // the text must wrap to at least four.
    EXPECT_GT(over, 2 * lineH);
    QRect top = inkBox(img, QRect(0, 0, 300, 90));
    EXPECT_NEAR((top.top() + top.bottom()) / 2.0, 40, 4);
    QRect low = inkBox(img, QRect(0, 95, 300, 105));
    EXPECT_NEAR(low.top(), 101, 3);
    EXPECT_GT(low.bottom(), 120 + lineH);
    // The bar over "Schluff": ink above the letters' tops over the word, none over "tonig".
    TDWriteTextLayout word("Schluff", *D2DCreateTextFormat(canvas), 0, 0);
    // Laid out without the mark, since marks take no room, and in the size of the first rectangle:
    // 290 - 10 by 70 - 10. Its left metric is then the shift that centring causes.
    TDWriteTextLayout line("Schluff, tonig", *D2DCreateTextFormat(canvas), 280, 60);
    const float left = 10 + line.GetMetrics().left;
    const int barRow = top.top();
    // Despite the name this is the top of the line box: 10 + (60 - 18.4) / 2 = 30.8. The factors
    // below are fractions of the em and lead down from there to the tops of the capitals, about 3
    // lower.
    const float baselineTop = 10 + (60 - line.GetMetrics().height) / 2;
    EXPECT_LT(barRow, baselineTop + 16 * (0.905 - 0.716)); // above the capitals
    EXPECT_TRUE(isDark(img, int(left + word.GetMetrics().width / 2), barRow));
    EXPECT_FALSE(isDark(img, int(left + word.GetMetrics().width + 30), barRow));
}

TEST(D2DTools, WrappedTextKeepsALeadingHash) {
    QImage plain = whiteImage(200, 40), hashed = whiteImage(200, 40);
    TDirect2DCanvas a(&plain), b(&hashed);
    for (TDirect2DCanvas* c : {&a, &b})
        c->Font().Height = -16;
    a.BeginDraw();
    D2DDrawWrappedText(a, "Ton", D2DRect(0, 0, 200, 40));
    a.EndDraw();
    b.BeginDraw();
    D2DDrawWrappedText(b, "#Ton", D2DRect(0, 0, 200, 40));
    b.EndDraw();
    // Widths are compared, not positions, because the text is centred. The "#" adds about 9 at
    // this size; if it were swallowed, both widths would be equal.
    EXPECT_GT(inkBox(hashed, hashed.rect()).width(), inkBox(plain, plain.rect()).width() + 5);
}

TEST(D2DTools, IndentedTextHangsTheFollowingLines) {
    QImage img = whiteImage(200, 120);
    TDirect2DCanvas canvas(&img);
    canvas.Font().Height = -12;
    canvas.BeginDraw();
    D2DIndentedText(canvas, {10, 10}, "Auffüllung aus Sand, kiesig, mit Ziegelresten und Schlacke", 40, 150);
    canvas.EndDraw();
    save(img, "tools_indented");
    const int lineH = int(canvas.TextHeight("X"));
    QRect first = inkBox(img, QRect(0, 10, 200, lineH - 2));
    // Both areas keep 2 rows away from the boundary between the first and second line, so ink of
    // one isn't taken for the other.
    QRect rest = inkBox(img, QRect(0, 10 + lineH + 2, 200, 100));
    EXPECT_NEAR(first.left(), 11, 2);
    // The following lines start at 10 + 40 = 50, while the width of 150 counts from the point
    // itself and ends every line by 160.
    EXPECT_NEAR(rest.left(), 51, 2);
    EXPECT_LE(rest.right(), 161);
    EXPECT_GT(rest.height(), lineH); // wraps to more lines
}

TEST(D2DTools, TextWithIndex) {
    QImage img = whiteImage(200, 60);
    TDirect2DCanvas canvas(&img);
    canvas.Font().Height = -30;
    canvas.BeginDraw();
    // The index position counts from 1: position 2 with length 1 picks the "2".
    const float w = D2DTextOutWithIndex(canvas, {10, 10}, "H2O", 2, 1, true);
    canvas.EndDraw();
    save(img, "tools_index");
    // Measured after the drawing, so the sum below matches only if the call has put the canvas
    // font back.
    const float wH = canvas.TextWidth("H"), wO = canvas.TextWidth("O");
    canvas.Font().Height = Round32(-30 / 1.8);
    EXPECT_EQ(canvas.Font().Height, -17);
    const float w2 = canvas.TextWidth("2");
    EXPECT_NEAR(w, wH + w2 + wO, 0.01);
    QRect h = inkBox(img, QRect(0, 0, int(10 + wH), 60));
    // One column is left out on each side to keep the ink of "H" and "O" away.
    QRect two = inkBox(img, QRect(int(10 + wH) + 1, 0, int(w2) - 1, 60));
    EXPECT_GT(two.bottom(), h.bottom() + 5); // lowered
    EXPECT_LT(two.height(), h.height());
}

TEST(D2DTools, LabelBoxCentresTheText) {
    QImage img = whiteImage(120, 40);
    TDirect2DCanvas canvas(&img);
    canvas.Font().Height = -30;
    canvas.BeginDraw();
    D2DLabelBox(canvas, {10, 20}, "B1", false);
    D2DLabelBox(canvas, {60, 20}, "S", true);
    canvas.EndDraw();
    save(img, "tools_labels");
    EXPECT_EQ(canvas.Font().Height, -30); // font restored
    // the paper's shapes: a box of 5 mm, an oval of 7.5 x 5 mm, their letters in bold Arial 3 mm
    EXPECT_TRUE(isDark(img, 10, 20)); // the square's left side
    // The side at 28.9 is spread over columns 28 and 29, so neither need be fully black: the
    // darker one counts, against a milder limit.
    EXPECT_LT(std::min(qGray(img.pixel(28, 20)), qGray(img.pixel(29, 20))),
              200); // its right side at x + 18.9
    QRect text = inkBox(img, QRect(12, 12, 15, 16));
    // The middle of the box: 10 + 18.9 / 2 = 19.45. The point passed in is the middle of the left
    // side, not the centre.
    EXPECT_NEAR((text.left() + text.right()) / 2.0, 19.5, 1.5);
    EXPECT_NEAR((text.top() + text.bottom()) / 2.0, 20, 2);
    EXPECT_LT(text.height(), 11); // not the canvas font
    EXPECT_LT(std::min(qGray(img.pixel(87, 20)), qGray(img.pixel(88, 20))),
              200); // the oval ends at x + 28.3
    EXPECT_TRUE(isWhite(img, 91, 20));
    QRect s = inkBox(img, QRect(64, 13, 20, 14));
    EXPECT_NEAR((s.left() + s.right()) / 2.0, 74.2, 1.5);
}

TEST(D2DTools, AltitudeMarker) {
    // The format settings are shared by the whole process. They are fixed here so that the texts
    // don't depend on the machine's decimal separator, and put back after the drawing.
    TFormatSettings saved = DefaultFormatSettings();
    DefaultFormatSettings() = TFormatSettings::Invariant();
    EXPECT_EQ(D2DAltitudeText(12.5), "+12.50");
    EXPECT_EQ(D2DAltitudeText(-3), "-3.00");
    EXPECT_EQ(D2DAltitudeText(0), "+0.00");
    // Rounded to two decimals, with no thousands separator.
    EXPECT_EQ(D2DAltitudeText(1234.567), "+1234.57");

    QImage img = whiteImage(200, 40);
    TDirect2DCanvas canvas(&img);
    canvas.Font().Height = -12;
    canvas.Brush().Color = clRed;
    canvas.BeginDraw();
    D2DAltitudeMarker(canvas, "NN", 12.5, 10, 30);
    canvas.EndDraw();
    DefaultFormatSettings() = saved;
    save(img, "tools_altitude");
    // The marker's size follows the canvas font: with a line of about 13.8, h is 9.2. The triangle
    // then spans x from 10 to 19.2 and y from 20.8 to 30.
    const float h = 2.0f / 3.0f * canvas.TextHeight("Xy");
    // The marker leaves the canvas brush white; the red set before the call isn't restored.
    EXPECT_EQ(canvas.Brush().Color, clWhite);
    EXPECT_TRUE(isDark(img, int(10 + h / 2), 29));               // the tip
    EXPECT_TRUE(isWhite(img, int(10 + h / 2), int(30 - h / 2))); // white inside
    EXPECT_TRUE(isDark(img, int(10 + h / 2), int(30 - h)));
    // Starts half of h beyond the triangle's right end at 10 + h, so only the text is measured.
    QRect text = inkBox(img, QRect(int(10 + 1.5 * h), 0, 200, 40));
    EXPECT_NEAR(text.left(), 10 + 2 * h, 2);
    EXPECT_LE(text.bottom(), 30);
}

} // namespace
} // namespace kv
