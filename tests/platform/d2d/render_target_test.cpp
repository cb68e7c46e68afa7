// Render tests of the screen drawing layer: shapes, transforms, strokes, dashes, brushes, clips,
// off-screen targets, drawn onto images whose pixels are checked.

#include "platform/d2d/direct2d_canvas.h"
#include "platform/d2d/render_target.h"

#include <QDir>
#include <QImage>
#include <cmath>
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <limits>

namespace kv {
namespace {

QImage whiteImage(int W, int H) {
    QImage img(W, H, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels. Filled with white, whatever the tests do not draw on
    // stays exactly white.
    img.fill(Qt::white);
    return img;
}

void save(const QImage& Img, const char* Name) { test::SavePicture(Img, Name); }

bool isDark(const QImage& Img, int X, int Y) {
    // The grey value weighs the channels: pure red gives 255 x 11 / 32 = 87 and counts as dark
    // too. Red areas are therefore compared by their exact colour.
    return qGray(Img.pixel(X, Y)) < 100;
}
bool isWhite(const QImage& Img, int X, int Y) {
    // The comparison is exact, so even a faint antialiased edge on the pixel makes it fail. The
    // sampled points have to keep clear of edges.
    return Img.pixel(X, Y) == qRgb(255, 255, 255);
}

TEST(D2DMatrix, ComposesInvertsAndRotatesClockwise) {
    auto r = TD2DMatrix3x2F::Rotation(90);
    TD2DPoint2F p = r.TransformPoint({10, 0});
    EXPECT_NEAR(p.x, 0, 1e-5);
    EXPECT_NEAR(p.y, 10, 1e-5); // clockwise on screen: +x turns to +y (down)

    // A * B applies A first: scale then translate.
    auto m = TD2DMatrix3x2F::Scale(2, 3) * TD2DMatrix3x2F::Translation(5, 7);
    p = m.TransformPoint({1, 1});
    EXPECT_FLOAT_EQ(p.x, 7);
    EXPECT_FLOAT_EQ(p.y, 10);

    auto c = TD2DMatrix3x2F::Rotation(30, {50, 20}) * TD2DMatrix3x2F::Scale(2, 2, {1, 1});
    // Invert changes the matrix in place, so it works on a copy and c stays available for the
    // round trip.
    auto inv = c;
    ASSERT_TRUE(inv.Invert());
    p = inv.TransformPoint(c.TransformPoint({13, -4}));
    EXPECT_NEAR(p.x, 13, 1e-4);
    EXPECT_NEAR(p.y, -4, 1e-4);
    // Float rounding can leave the product a little off the identity, hence the second condition
    // with its tolerance.
    EXPECT_TRUE((c * inv).IsIdentity() || std::abs((c * inv)._11 - 1) < 1e-5);

    // Rotation about a centre keeps the centre.
    p = TD2DMatrix3x2F::Rotation(77, {50, 20}).TransformPoint({50, 20});
    EXPECT_NEAR(p.x, 50, 1e-4);
    EXPECT_NEAR(p.y, 20, 1e-4);

    // A scale of 0 in x maps all points onto one line, so no inverse exists. The failed call must
    // leave the matrix as it was.
    auto singular = TD2DMatrix3x2F::Scale(0, 1);
    EXPECT_FALSE(singular.IsInvertible());
    EXPECT_FALSE(singular.Invert());
    EXPECT_EQ(singular, TD2DMatrix3x2F::Scale(0, 1));
}

TEST(D2DRenderTarget, FillsAndStrokesShapesUnderTransform) {
    QImage img = whiteImage(200, 120);
    TD2DRenderTarget rt(&img);
    auto black = rt.CreateSolidColorBrush(D2DColor(clBlack));
    auto red = rt.CreateSolidColorBrush(D2DColor(clRed));
    rt.BeginDraw();
    rt.FillRectangle(D2DRect(10, 10, 50, 40), black.get());
    // The two numbers after the centre are radii, so the ellipse covers x 80 to 120 and y 20 to
    // 40.
    rt.FillEllipse(TD2DEllipse{{100, 30}, 20, 10}, red.get());
    // Strokes are centred on the outline. With width 2 the top edge covers y 9 to 11, which is why
    // row 10 is dark.
    rt.DrawRoundedRectangle(TD2DRoundedRect{D2DRect(140, 10, 190, 50), 10, 10}, black.get(), 2);
    // Translated and scaled: a 10 x 10 rectangle at (0, 0) becomes (20, 70)-(40, 90).
    rt.SetTransform(TD2DMatrix3x2F::Scale(2, 2) * TD2DMatrix3x2F::Translation(20, 70));
    rt.FillRectangle(D2DRect(0, 0, 10, 10), black.get());
    // Setting a transform replaces the previous one instead of adding to it; the empty value is
    // the identity.
    rt.SetTransform({});
    // Width 4 around y = 100 covers 98 to 102, so rows 99 and 101 are dark and 103 is white.
    rt.DrawLine({60, 100}, {190, 100}, black.get(), 4);
    EXPECT_TRUE(rt.EndDraw());
    save(img, "shapes");

    EXPECT_TRUE(isDark(img, 30, 25));
    EXPECT_TRUE(isWhite(img, 55, 25));
    EXPECT_EQ(img.pixel(100, 30), qRgb(255, 0, 0));
    EXPECT_TRUE(isWhite(img, 100, 45)); // outside the ellipse's 10 DIP radius
    EXPECT_TRUE(isWhite(img, 122, 30));
    EXPECT_TRUE(isDark(img, 165, 10));  // top edge of the rounded rectangle
    EXPECT_TRUE(isWhite(img, 141, 11)); // its rounded corner
    EXPECT_TRUE(isWhite(img, 165, 30)); // hollow inside
    EXPECT_TRUE(isDark(img, 21, 71));
    EXPECT_TRUE(isDark(img, 39, 89));
    EXPECT_TRUE(isWhite(img, 41, 80));
    EXPECT_TRUE(isDark(img, 100, 99));
    EXPECT_TRUE(isDark(img, 100, 101));
    EXPECT_TRUE(isWhite(img, 100, 103));
}

TEST(D2DRenderTarget, DrawsOnlyBetweenBeginAndEnd) {
    QImage img = whiteImage(20, 20);
    TD2DRenderTarget rt(&img);
    auto black = rt.CreateSolidColorBrush(D2DColor(clBlack));
    // The fill draws nothing, and its error is kept until the next EndDraw reports it.
    rt.FillRectangle(D2DRect(0, 0, 20, 20), black.get());
    EXPECT_TRUE(isWhite(img, 10, 10));
    rt.BeginDraw();
    EXPECT_FALSE(rt.EndDraw()) << "a call outside BeginDraw/EndDraw is reported";
    rt.BeginDraw();
    // Each push needs its pop before EndDraw; the unbalanced clip alone makes the drawing fail.
    rt.PushAxisAlignedClip(D2DRect(0, 0, 5, 5));
    EXPECT_FALSE(rt.EndDraw()) << "a clip left pushed is reported";
}

TEST(D2DRenderTarget, ScalesToDevicePixels) {
    QImage img = whiteImage(80, 80);
    // 80 pixels at four per DIP make a target of 20 DIP, and the resolution becomes 96 x 4 = 384.
    TD2DRenderTarget rt(&img, 4.0f); // four pixels per DIP
    EXPECT_EQ(rt.GetSize(), D2DSize(20, 20));
    float dx, dy;
    rt.GetDpi(dx, dy);
    EXPECT_FLOAT_EQ(dx, 384);
    auto black = rt.CreateSolidColorBrush(D2DColor(clBlack));
    rt.BeginDraw();
    // The DIP range 5 to 10 becomes pixels 20 to 40, so 21 and 39 lie just inside and 19 and 41
    // just outside.
    rt.FillRectangle(D2DRect(5, 5, 10, 10), black.get());
    rt.EndDraw();
    EXPECT_TRUE(isDark(img, 21, 21));
    EXPECT_TRUE(isDark(img, 39, 39));
    EXPECT_TRUE(isWhite(img, 41, 30));
    EXPECT_TRUE(isWhite(img, 19, 30));
}

// The run lengths of dark and light pixels along row Y from X0 to X1.
std::vector<int> runs(const QImage& Img, int Y, int X0, int X1) {
    std::vector<int> result;
    // The first run takes the shade found at X0, so whether the even indexes are dark or light
    // depends on where the scan starts.
    bool dark = isDark(Img, X0, Y);
    int n = 0;
    for (int x = X0; x < X1; ++x) {
        if (isDark(Img, x, Y) == dark) {
            ++n;
        } else {
            result.push_back(n);
            dark = !dark;
            // The pixel that ends one run is already the first of the next.
            n = 1;
        }
    }
    // The last run is cut off at X1 and may be shorter than the real one, so the tests compare
    // only earlier entries.
    result.push_back(n);
    return result;
}

TEST(D2DRenderTarget, DashPatternsAreInPenWidths) {
    QImage img = whiteImage(240, 100);
    TD2DRenderTarget rt(&img);
    // Without antialiasing the dash ends fall on whole pixels and the run lengths can be compared
    // exactly.
    rt.SetAntialiasMode(TD2DAntialiasMode::Aliased);
    auto black = rt.CreateSolidColorBrush(D2DColor(clBlack));
    TD2DStrokeStyleProperties custom;
    custom.dashStyle = TD2DDashStyle::Custom;
    auto longDash = D2DFactory().CreateStrokeStyle(custom, {7, 3});
    TD2DStrokeStyleProperties dash;
    dash.dashStyle = TD2DDashStyle::Dash;
    auto dashFlat = D2DFactory().CreateStrokeStyle(dash);
    // The properties are reused for a second style. The first one is not affected by the change,
    // as its flat 8 and 8 pattern in row 30 shows.
    dash.dashCap = TD2DCapStyle::Round;
    auto dashRound = D2DFactory().CreateStrokeStyle(dash);
    TD2DStrokeStyleProperties dot;
    // A dot is a dash of length zero, made visible only by its caps. With pen width 4 the round
    // caps give a dot of 4, and the gap of two pen widths shrinks from 8 to 4.
    dot.dashStyle = TD2DDashStyle::Dot;
    dot.dashCap = TD2DCapStyle::Round;
    auto dotRound = D2DFactory().CreateStrokeStyle(dot);
    TD2DStrokeStyleProperties dashDot;
    // In pen widths the pattern is 2 on, 2 off, 0 on, 2 off. At width 4 this is 8, 8, 0, 8, and
    // the square caps take 2 from both ends of each gap: 12, 4, 4, 4.
    dashDot.dashStyle = TD2DDashStyle::DashDot;
    dashDot.dashCap = TD2DCapStyle::Square;
    auto dashDotSquare = D2DFactory().CreateStrokeStyle(dashDot);

    rt.BeginDraw();
    rt.DrawLine({0, 10}, {240, 10}, black.get(), 2, longDash.get());  // 14 on, 6 off
    rt.DrawLine({0, 30}, {240, 30}, black.get(), 4, dashFlat.get());  // 8 on, 8 off
    rt.DrawLine({0, 50}, {240, 50}, black.get(), 4, dashRound.get()); // 12 on, 4 off (caps of 2 each side)
    // Starting at x = 2 lets the first cap begin at x = 0, so the first run is whole and not cut
    // off by the image edge.
    rt.DrawLine({2, 70}, {240, 70}, black.get(), 4, dotRound.get());  // dots of 4 every 8
    rt.DrawLine({2, 90}, {240, 90}, black.get(), 4, dashDotSquare.get()); // dash 12, gap 4, dot 4, gap 12
    rt.EndDraw();
    save(img, "dashes");

    auto r = runs(img, 10, 0, 100);
    ASSERT_GE(r.size(), 4u);
    EXPECT_EQ(r[0], 14);
    EXPECT_EQ(r[1], 6);
    EXPECT_EQ(r[2], 14);
    r = runs(img, 30, 0, 100);
    EXPECT_EQ(r[0], 8);
    EXPECT_EQ(r[1], 8);
    r = runs(img, 50, 10, 100); // the first dash with its caps covers -2 to 10
    // The scan starts at x = 10, inside the first gap, so this run is light. The next dash with
    // its caps covers 14 to 26.
    EXPECT_EQ(r[0], 4);
    EXPECT_EQ(r[1], 12);
    EXPECT_EQ(r[2], 4);
    r = runs(img, 70, 0, 100);
    EXPECT_EQ(r[1], 4); // the dots
    EXPECT_EQ(r[2], 4);
    EXPECT_EQ(r[3], 4);
    r = runs(img, 90, 0, 120);
    EXPECT_EQ(r[0], 12); // dash 8 + 2 x 2
    EXPECT_EQ(r[1], 4);
    EXPECT_EQ(r[2], 4); // dot 0 + 2 x 2
    EXPECT_EQ(r[3], 4);
    EXPECT_EQ(r[4], 12);
}

TEST(D2DRenderTarget, ThinPensKeepTheirDashLengthsInWidths) {
    QImage img = whiteImage(200, 10);
    TD2DRenderTarget rt(&img, 10.0f); // 0.5 DIP wide = 5 pixels
    rt.SetAntialiasMode(TD2DAntialiasMode::Aliased);
    auto black = rt.CreateSolidColorBrush(D2DColor(clBlack));
    TD2DStrokeStyleProperties custom;
    custom.dashStyle = TD2DDashStyle::Custom;
    auto longDash = D2DFactory().CreateStrokeStyle(custom, {7, 3});
    rt.BeginDraw();
    // The pen is thinner than one DIP, and the dashes still have to follow its true width. Counted
    // as 1 DIP wide, the first dash would be 70 pixels long. Row 5 lies in the middle of the
    // stroke.
    rt.DrawLine({0, 0.5f}, {20, 0.5f}, black.get(), 0.5f, longDash.get());
    rt.EndDraw();
    auto r = runs(img, 5, 0, 100);
    EXPECT_EQ(r[0], 35); // 7 x 0.5 DIP x 10 pixels
    EXPECT_EQ(r[1], 15);
}

TEST(D2DRenderTarget, JoinsAndMiterLimit) {
    QImage img = whiteImage(120, 60);
    TD2DRenderTarget rt(&img);
    auto black = rt.CreateSolidColorBrush(D2DColor(clBlack));
    // Each call builds an open, upturned V with its feet at y = 50 and its vertex at (X + 20, 10).
    // The sink is closed before the geometry is used.
    auto path = [](float X) {
        auto g = D2DFactory().CreatePathGeometry();
        auto s = g->Open();
        s->BeginFigure({X, 50}, TD2DFigureBegin::Hollow);
        s->AddLine({X + 20, 10});
        s->AddLine({X + 40, 50});
        s->EndFigure(TD2DFigureEnd::Open);
        s->Close();
        return g;
    };
    TD2DStrokeStyleProperties bevel;
    bevel.lineJoin = TD2DLineJoin::Bevel;
    bevel.miterLimit = 0;
    auto bevelStyle = D2DFactory().CreateStrokeStyle(bevel);
    rt.BeginDraw();
    // The temporary geometry lives until the end of this statement, which is long enough for the
    // call.
    rt.DrawGeometry(path(5).get(), black.get(), 8);                    // miter: sharp tip above y = 10
    rt.DrawGeometry(path(65).get(), black.get(), 8, bevelStyle.get()); // bevel: cut off
    rt.EndDraw();
    save(img, "joins");
    // The legs go 20 across for 40 up, so the sine of half the angle is 0.447. Half the pen width
    // over that is 4 / 0.447 = 8.9, which puts the tip near y = 1.
    EXPECT_TRUE(isDark(img, 25, 3));  // the miter reaches about 8.9 above the vertex
    EXPECT_TRUE(isWhite(img, 85, 3)); // the bevel stops at about 4 above it... below y = 7
    // The edge of the bevel joins the outer corners of the two strokes, 4 x 0.447 = 1.8 above the
    // vertex, so y = 9 lies inside.
    EXPECT_TRUE(isDark(img, 85, 9));
}

TEST(D2DRenderTarget, PathGeometriesWithArcsAndBeziers) {
    QImage img = whiteImage(200, 100);
    TD2DRenderTarget rt(&img);
    auto black = rt.CreateSolidColorBrush(D2DColor(clBlack));
    // A half disc: from (10, 50) clockwise over the top to (90, 50), closed by the diameter.
    auto half = D2DFactory().CreatePathGeometry();
    auto s = half->Open();
    s->BeginFigure({10, 50}, TD2DFigureBegin::Filled);
    // The end points are 80 apart, exactly twice the radius of 40, so the arc is half a circle.
    // The sweep direction then decides that it passes over the top and not below.
    s->AddArc(TD2DArcSegment{{90, 50}, {40, 40}, 0, TD2DSweepDirection::Clockwise, TD2DArcSize::Small});
    s->EndFigure(TD2DFigureEnd::Closed);
    s->Close();
    // A hollow open bezier.
    auto curve = D2DFactory().CreatePathGeometry();
    s = curve->Open();
    s->BeginFigure({110, 90}, TD2DFigureBegin::Hollow);
    // At t = 0.5 the y value is (90 + 3 x 10 + 3 x 10 + 90) / 8 = 30, which is where the stroke is
    // looked for.
    s->AddBezier(TD2DBezierSegment{{110, 10}, {190, 10}, {190, 90}});
    s->EndFigure(TD2DFigureEnd::Open);
    s->Close();
    rt.BeginDraw();
    rt.FillGeometry(half.get(), black.get());
    rt.FillGeometry(curve.get(), black.get()); // hollow: not filled
    rt.DrawGeometry(curve.get(), black.get(), 2);
    rt.EndDraw();
    save(img, "paths");
    EXPECT_TRUE(isDark(img, 50, 15));  // top of the half disc
    EXPECT_TRUE(isWhite(img, 50, 55)); // below the diameter
    // The point is about 46 from the centre (50, 50), more than the radius of 40.
    EXPECT_TRUE(isWhite(img, 15, 20)); // outside the circle
    // This point lies between the curve and its chord, so it would be dark if the hollow figure
    // were filled.
    EXPECT_TRUE(isWhite(img, 150, 60));
    EXPECT_TRUE(isDark(img, 150, 30));  // the curve's top at t = 0.5 is at y = 30
    EXPECT_TRUE(isWhite(img, 150, 90)); // no closing line
    EXPECT_EQ(half->GetFigureCount(), 1u);
    TD2DRectF b = half->GetBounds();
    // The bounds of the arc are allowed a small deviation, while the lower edge is the straight
    // diameter and is held more tightly.
    EXPECT_NEAR(b.top, 10, 0.3);
    EXPECT_NEAR(b.left, 10, 0.3);
    EXPECT_NEAR(b.bottom, 50, 0.01);
}

TEST(D2DRenderTarget, ClipsStackAndSurviveTransformChanges) {
    QImage img = whiteImage(100, 100);
    TD2DRenderTarget rt(&img);
    auto black = rt.CreateSolidColorBrush(D2DColor(clBlack));
    rt.BeginDraw();
    rt.SetTransform(TD2DMatrix3x2F::Translation(10, 10));
    rt.PushAxisAlignedClip(D2DRect(0, 0, 50, 50), TD2DAntialiasMode::Aliased); // device 10..60
    // A clip is fixed in device pixels when it is pushed. Resetting the transform must not move it
    // back to 0 to 50.
    rt.SetTransform({});
    rt.PushAxisAlignedClip(D2DRect(30, 30, 90, 90), TD2DAntialiasMode::Aliased); // now 30..60
    rt.FillRectangle(D2DRect(0, 0, 100, 100), black.get());
    rt.PopAxisAlignedClip();
    rt.FillRectangle(D2DRect(0, 0, 20, 20), black.get()); // only 10..20 remains
    rt.PopAxisAlignedClip();
    rt.FillRectangle(D2DRect(90, 0, 100, 10), black.get()); // no clip any more
    EXPECT_TRUE(rt.EndDraw());
    save(img, "clips");
    EXPECT_TRUE(isDark(img, 45, 45));
    EXPECT_TRUE(isWhite(img, 65, 45));
    // Inside the first clip but outside the second: the point shows that the inner clip narrows
    // the outer one and does not replace it.
    EXPECT_TRUE(isWhite(img, 25, 45));
    EXPECT_TRUE(isDark(img, 15, 15));
    EXPECT_TRUE(isWhite(img, 5, 5));
    EXPECT_TRUE(isDark(img, 95, 5));
}

TEST(D2DRenderTarget, RotatedClipIsTheBoundingBox) {
    QImage img = whiteImage(100, 100);
    TD2DRenderTarget rt(&img);
    auto black = rt.CreateSolidColorBrush(D2DColor(clBlack));
    rt.BeginDraw();
    rt.SetTransform(TD2DMatrix3x2F::Rotation(45, {50, 50}));
    // The clip cannot follow the rotation and becomes the upright box around the turned square.
    // Half its diagonal is 20 x 1.414 = 28.28, so the box runs from 21.7 to 78.3.
    rt.PushAxisAlignedClip(D2DRect(30, 30, 70, 70), TD2DAntialiasMode::Aliased);
    rt.SetTransform({});
    rt.FillRectangle(D2DRect(0, 0, 100, 100), black.get());
    rt.PopAxisAlignedClip();
    rt.EndDraw();
    // The diamond's box reaches 50 +- 28.28.
    EXPECT_TRUE(isDark(img, 24, 24));
    // The corner point (24, 24) above is far outside the diamond but inside its box; x = 20 is
    // outside both.
    EXPECT_TRUE(isWhite(img, 20, 50));
}

TEST(D2DRenderTarget, CompatibleTargetGivesARepeatingBitmapBrush) {
    QImage parent = whiteImage(120, 60);
    TD2DRenderTarget rt(&parent);
    // A 10 x 10 DIP tile drawn at four pixels per DIP: black square in the top-left quarter, rest clear.
    auto tile = rt.CreateCompatibleRenderTarget(D2DSize(10, 10), TD2DSizeU{40, 40});
    EXPECT_EQ(tile->Image().size(), QSize(40, 40));
    auto black = rt.CreateSolidColorBrush(D2DColor(clBlack));
    tile->BeginDraw();
    // An alpha of 0 makes the tile transparent, so its white is not seen when the brush is used.
    tile->Clear(TD2DColorF{1, 1, 1, 0});
    tile->FillRectangle(D2DRect(0, 0, 5, 5), black.get());
    ASSERT_TRUE(tile->EndDraw());
    auto bitmap = tile->GetBitmap();
    EXPECT_EQ(bitmap->GetSize(), D2DSize(10, 10));
    EXPECT_EQ(bitmap->GetPixelSize(), (TD2DSizeU{40, 40}));
    // Pixel 30 is DIP 7.5, beyond the square that ends at DIP 5.
    EXPECT_EQ(qAlpha(bitmap->Image().pixel(30, 30)), 0);

    auto brush = rt.CreateBitmapBrush(bitmap);
    auto red = rt.CreateSolidColorBrush(D2DColor(clRed));
    rt.BeginDraw();
    // Red goes down first, so that the clear parts of the tile have something to show through.
    rt.FillRectangle(D2DRect(0, 0, 120, 60), red.get());
    rt.FillRectangle(D2DRect(0, 0, 120, 60), brush.get());
    // Moved by a transform, the tiles stay anchored to the transformed origin.
    rt.EndDraw();
    save(parent, "tiles");
    for (int tx = 0; tx < 12; ++tx) {
        for (int ty = 0; ty < 6; ++ty) {
            // Offset 2 falls into the black square of a tile and offset 7 into its clear part. The
            // tile repeats every 10 DIP, its logical size, and not every 40 pixels.
            EXPECT_TRUE(isDark(parent, tx * 10 + 2, ty * 10 + 2)) << tx << "," << ty;
            EXPECT_EQ(parent.pixel(tx * 10 + 7, ty * 10 + 7), qRgb(255, 0, 0))
                << "transparent part shows red";
        }
    }

    QImage moved = whiteImage(40, 40);
    TD2DRenderTarget rt2(&moved);
    rt2.BeginDraw();
    rt2.SetTransform(TD2DMatrix3x2F::Translation(3, 3));
    // The brush was created by another target and has to work here too. The black squares now
    // cover 3 to 8 and 13 to 18, with the white ground between them.
    rt2.FillRectangle(D2DRect(0, 0, 30, 30), brush.get());
    rt2.EndDraw();
    EXPECT_TRUE(isDark(moved, 4, 4));
    EXPECT_TRUE(isWhite(moved, 9, 9));
    EXPECT_TRUE(isDark(moved, 14, 14));
}

TEST(D2DRenderTarget, OpacityOfBrushes) {
    QImage img = whiteImage(20, 10);
    TD2DRenderTarget rt(&img);
    auto half = rt.CreateSolidColorBrush(D2DColor(clBlack), 0.5f);
    rt.BeginDraw();
    rt.FillRectangle(D2DRect(0, 0, 10, 10), half.get());
    rt.EndDraw();
    // Black at half opacity over white leaves about half of 255; the tolerance of 2 allows for
    // rounding.
    EXPECT_NEAR(qRed(img.pixel(5, 5)), 128, 2);
    EXPECT_TRUE(isWhite(img, 15, 5));
}

TEST(Direct2DCanvas, PenBrushAndClearStyles) {
    QImage img = whiteImage(100, 40);
    TDirect2DCanvas canvas(&img);
    canvas.BeginDraw();
    canvas.Brush().Color = clRed;
    canvas.Pen().Color = clBlack;
    canvas.Pen().Width = 2;
    canvas.Rectangle(D2DRect(5, 5, 35, 35));
    // Shapes use the pen and brush as they are at the moment of the call, so changing the style
    // here leaves the finished rectangle red.
    canvas.Brush().Style = bsClear;
    canvas.Ellipse(D2DRect(45, 5, 75, 35));
    canvas.Pen().Style = psClear;
    canvas.Brush().Style = bsSolid;
    canvas.Polygon({{80, 5}, {95, 5}, {95, 35}});
    EXPECT_TRUE(canvas.EndDraw());
    save(img, "canvas");
    EXPECT_EQ(img.pixel(20, 20), qRgb(255, 0, 0));
    EXPECT_TRUE(isDark(img, 20, 5));
    EXPECT_TRUE(isWhite(img, 60, 20)); // clear brush: only outlined
    EXPECT_TRUE(isDark(img, 60, 5));
    EXPECT_EQ(img.pixel(92, 10), qRgb(255, 0, 0));
    // The point lies so close to the corner at (95, 5) that an outline of width 2 would cover it.
    EXPECT_EQ(img.pixel(94, 6), qRgb(255, 0, 0)); // no outline with a clear pen
}

TEST(Direct2DCanvas, FontSizeAndHeight) {
    TD2DCanvasFont f;
    f.SetSize(8);
    // 8 points are 8 x 96 / 72 = 10.67 pixels, rounded to 11. A negative height means the em size,
    // a positive one the height of the cell.
    EXPECT_EQ(f.Height, -11);
    EXPECT_FLOAT_EQ(f.EmSize(), 11);
    f.Height = -10;
    EXPECT_EQ(f.Size(), 8); // 7.5 rounded away from zero
    f.Height = 1117;        // a cell height: Arial's cell is 1.117 em
    EXPECT_NEAR(f.EmSize(), 1000, 5);
    // heights at the ends of the range (a damaged file): the em size is formed without wrapping round
    f.Height = std::numeric_limits<int32_t>::max();
    EXPECT_NEAR(f.EmSize(), 2147483647.0f / 1.117f, 2e7f);
    // The smallest value has no positive counterpart in 32 bits, so the sign must be changed after
    // the conversion to a wider or floating type.
    f.Height = std::numeric_limits<int32_t>::min();
    EXPECT_FLOAT_EQ(f.EmSize(), 2147483648.0f);
    // A solid pen has no stroke style, so callers must expect null here.
    EXPECT_EQ(TD2DCanvasPen{}.StrokeStyle(), nullptr);
    TD2DCanvasPen dot;
    dot.Style = psDot;
    ASSERT_NE(dot.StrokeStyle(), nullptr);
    EXPECT_EQ(dot.StrokeStyle()->DashStyle(), TD2DDashStyle::Dot);
}

} // namespace
} // namespace kv
