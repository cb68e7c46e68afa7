// The paper canvas on a QImage: edges, fills, arcs, pens, brushes, mapping, clipping and text.
#include "platform/gdi/glyph_bound.h"
#include "platform/gdi/painter_canvas.h"
#include "platform/gdi/system_colors.h"

#include "support/test_support.h"
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <cmath>

namespace kv {
namespace {

// As QImage::pixel returns them: opaque alpha on top, then red, green, blue. The cl constants
// given to the canvas hold red in the lowest byte instead, so the two kinds cannot be swapped.
constexpr QRgb White = 0xFFFFFFFF;
constexpr QRgb Black = 0xFF000000;
constexpr QRgb Red = 0xFFFF0000;
constexpr QRgb Blue = 0xFF0000FF;

QImage blank(int W, int H) {
    return test::BlankImage(W, H);
}
void save(const QImage& Img, const char* Name) {
    test::SavePicture(Img, Name);
}
int countColor(const QImage& Img, QRgb C, QRect Area) {
    return test::CountColor(Img, C, Area);
}

TEST(PaperCanvas, RectangleExcludesRightAndBottomEdge) {
    QImage img = blank(40, 20);
    {
        // The inner block ends the canvas before the picture is read. Tests that keep their canvas
        // to the end and save a picture call Painter()->end() first.
        TPainterCanvas c(&img);
        c.Brush().Color = clRed;
        c.Rectangle(5, 3, 15, 13); // outlined: pixels 5..14, 3..12
        c.Pen().Style = psClear;
        c.Rectangle(20, 3, 30, 13); // fill only: the same pixels
    }
    save(img, "rect_edges");
    EXPECT_EQ(img.pixel(5, 3), Black);
    EXPECT_EQ(img.pixel(14, 12), Black);
    EXPECT_EQ(img.pixel(15, 8), White);
    EXPECT_EQ(img.pixel(10, 13), White);
    EXPECT_EQ(img.pixel(4, 8), White);
    EXPECT_EQ(img.pixel(10, 8), Red);
    // The area starts at column 20 to leave out the first rectangle's red inside. 30 - 20 by 13 -
    // 3 gives 100 pixels.
    EXPECT_EQ(countColor(img, Red, QRect(20, 0, 20, 20)), 10 * 10);
    EXPECT_EQ(img.pixel(20, 3), Red);
    EXPECT_EQ(img.pixel(29, 12), Red);
    EXPECT_EQ(img.pixel(30, 12), White);
}

TEST(PaperCanvas, LineToLeavesEndPixelAndMovesPen) {
    QImage img = blank(20, 10);
    {
        TPainterCanvas c(&img);
        c.MoveTo(2, 4);
        c.LineTo(12, 4);
        // The pen moves to the end point although that pixel is not painted. A following LineTo
        // starts there and paints it, so joined lines neither leave a gap nor paint the joint
        // twice.
        EXPECT_EQ(c.PenPos(), (TPoint{12, 4}));
    }
    EXPECT_EQ(img.pixel(2, 4), Black);
    EXPECT_EQ(img.pixel(11, 4), Black);
    EXPECT_EQ(img.pixel(12, 4), White);
    EXPECT_EQ(countColor(img, Black, img.rect()), 10);
}

TEST(PaperCanvas, PolygonFillsByAlternateRule) {
    // a five-pointed star drawn in one stroke: its centre pentagon is crossed twice and stays empty
    QImage img = blank(100, 100);
    {
        TPainterCanvas c(&img);
        c.Pen().Style = psClear;
        c.Brush().Color = clBlue;
        // Each point is joined to one two corners further on, which makes the edges cross. Around
        // the centre the outline winds twice: an even number of crossings leaves it empty, while a
        // winding fill would colour it.
        std::vector<TPoint> star = {{50, 5}, {78, 90}, {5, 35}, {95, 35}, {22, 90}};
        c.Polygon(star);
    }
    save(img, "star");
    EXPECT_EQ(img.pixel(50, 50), White); // centre
    EXPECT_EQ(img.pixel(50, 20), Blue);  // top point
    EXPECT_EQ(img.pixel(15, 37), Blue);  // left point
    EXPECT_EQ(img.pixel(5, 90), White);
}

TEST(PaperCanvas, EllipseStaysInItsBox) {
    QImage img = blank(40, 30);
    {
        TPainterCanvas c(&img);
        c.Brush().Color = clRed;
        // The box is half open like a rectangle's: 5 to 25 means columns and rows 5 to 24, with
        // the outline inside it.
        c.Ellipse(5, 5, 25, 25);
    }
    EXPECT_EQ(img.pixel(15, 15), Red);
    EXPECT_EQ(img.pixel(5, 15), Black);  // left edge, middle row
    EXPECT_EQ(img.pixel(24, 15), Black); // last column inside the box
    EXPECT_EQ(img.pixel(25, 15), White);
    EXPECT_EQ(img.pixel(15, 25), White);
    EXPECT_EQ(img.pixel(6, 6), White); // corner of the box outside the ellipse
}

TEST(PaperCanvas, ArcsRunCounterClockwiseFromStartToEndRadial) {
    // The four flags say which quarters of the ellipse are filled. Each is tested at one pixel 25
    // to the side and 25 up or down from the centre, about 35 away and so well within the radius
    // of 50.
    struct Case {
        const char* Name;
        TPoint Start, End;
        bool TopRight, TopLeft, BottomLeft, BottomRight;
    };
    // box (0, 0)-(101, 101), centre (50, 50); east (100, 50), north (50, 0)
    const Case cases[] = {
        {"east to north", {100, 50}, {50, 0}, true, false, false, false},
        {"north to east", {50, 0}, {100, 50}, false, true, true, true},
        {"same ray", {100, 50}, {100, 50}, true, true, true, true},
        {"far points on the rays", {400, 50}, {50, -300}, true, false, false, false},
    };
    for (const Case& k : cases) {
        QImage img = blank(101, 101);
        {
            TPainterCanvas c(&img);
            c.Pen().Style = psClear;
            c.Brush().Color = clRed;
            // Only the direction from the centre to the start and end points counts, so (400, 50)
            // does the same as (100, 50). Equal directions give the full ellipse, not an empty
            // one.
            c.Pie(0, 0, 101, 101, k.Start.X, k.Start.Y, k.End.X, k.End.Y);
        }
        SCOPED_TRACE(k.Name);
        // Comparing with the flag checks both ways: a quarter that should stay empty fails as well
        // when it is filled.
        EXPECT_EQ(img.pixel(75, 25) == Red, k.TopRight);
        EXPECT_EQ(img.pixel(25, 25) == Red, k.TopLeft);
        EXPECT_EQ(img.pixel(25, 75) == Red, k.BottomLeft);
        EXPECT_EQ(img.pixel(75, 75) == Red, k.BottomRight);
    }

    // chord east to west: the upper half closed by the diameter; arc: only the curve
    QImage img = blank(101, 101);
    {
        TPainterCanvas c(&img);
        c.Brush().Color = clRed;
        // From east counter-clockwise to west leads over the top, so the upper half is filled.
        // With start and end exchanged it would be the lower half.
        c.Chord(0, 0, 101, 101, 100, 50, 0, 50);
        c.Brush().Style = bsClear;
        c.Arc(20, 20, 81, 81, 50, 100, 100, 50); // bottom-right quarter, from south to east
    }
    save(img, "chord_arc");
    EXPECT_EQ(img.pixel(50, 25), Red);
    EXPECT_EQ(img.pixel(30, 45), Red);
    // This pixel lies below the chord and within the circle of the arc, so it shows that neither
    // has filled it.
    EXPECT_EQ(img.pixel(50, 75), White);
    EXPECT_EQ(img.pixel(50, 80), Black); // south end of the arc
    EXPECT_EQ(img.pixel(80, 50), Black); // east end of the arc
    EXPECT_EQ(img.pixel(20, 50), White); // no arc on the west
}

TEST(PaperCanvas, RoundRectKeepsCornersFree) {
    QImage img = blank(60, 40);
    {
        TPainterCanvas c(&img);
        c.Brush().Color = clRed;
        // The last two numbers are the width and height of the corner ellipse, so the radius is
        // 10. Pixel (1, 1) is about 12.7 from the corner's centre at (10, 10) and stays outside.
        c.RoundRect(0, 0, 60, 40, 20, 20);
    }
    EXPECT_EQ(img.pixel(1, 1), White);
    EXPECT_EQ(img.pixel(30, 0), Black);
    EXPECT_EQ(img.pixel(59, 20), Black);
    EXPECT_EQ(img.pixel(30, 20), Red);
}

TEST(PaperCanvas, HatchBrushesDrawLinesOverTheBackground) {
    // FullRows and FullColumns say whether at least one row or column of the square is blue from
    // end to end. That tells the horizontal, vertical and crossed patterns apart; the diagonal
    // ones have neither.
    struct Case {
        TBrushStyle Style;
        bool FullRows, FullColumns;
    };
    const Case cases[] = {{bsHorizontal, true, false}, {bsVertical, false, true},
                          {bsFDiagonal, false, false}, {bsBDiagonal, false, false},
                          {bsCross, true, true},       {bsDiagCross, false, false}};
    for (const Case& k : cases) {
        QImage img = blank(40, 40);
        {
            TPainterCanvas c(&img);
            c.Pen().Style = psClear;
            c.Brush().Color = clBlue;
            c.Brush().Style = k.Style;
            c.Rectangle(0, 0, 32, 32);
        }
        SCOPED_TRACE(int(k.Style));
        int blue = countColor(img, Blue, QRect(0, 0, 32, 32));
        // More than a single line of 32 pixels but less than half of the 1024, so both an empty
        // and a solid fill fail.
        EXPECT_GT(blue, 32);
        EXPECT_LT(blue, 32 * 32 / 2);
        // The strips to the right of the square and below it; they overlap in the corner, which
        // does no harm as the sum must be 0.
        EXPECT_EQ(countColor(img, Blue, QRect(32, 0, 8, 40)) + countColor(img, Blue, QRect(0, 32, 40, 8)), 0);
        bool fullRow = false, fullColumn = false;
        for (int i = 0; i < 32; ++i) {
            // The flag stays set once a full row has been found, so the position of the hatch
            // lines within the square does not matter.
            fullRow |= countColor(img, Blue, QRect(0, i, 32, 1)) == 32;
            fullColumn |= countColor(img, Blue, QRect(i, 0, 1, 32)) == 32;
        }
        EXPECT_EQ(fullRow, k.FullRows);
        EXPECT_EQ(fullColumn, k.FullColumns);
    }
    QImage img = blank(20, 20);
    {
        TPainterCanvas c(&img);
        c.Brush().Style = bsClear;
        c.Rectangle(0, 0, 20, 20);
    }
    // The area leaves out the outline of one pixel, which the pen still draws with a clear brush.
    EXPECT_EQ(countColor(img, White, QRect(1, 1, 18, 18)), 18 * 18);
}

TEST(PaperCanvas, PenStylesAndWidths) {
    QImage img = blank(120, 60);
    {
        TPainterCanvas c(&img);
        // A clear pen still has a position that MoveTo and LineTo change, but row 2 must stay
        // white.
        c.Pen().Style = psClear;
        c.MoveTo(0, 2);
        c.LineTo(100, 2);
        c.Pen().Style = psDash;
        c.MoveTo(0, 5);
        c.LineTo(100, 5);
        c.Pen().Style = psSolid;
        c.Pen().Width = 5;
        c.MoveTo(10, 20);
        c.LineTo(100, 20);
        // The width of 5 set above still applies. A solid pen lies astride its line, two pixels to
        // either side of the middle one; this style moves the whole width inside, so the left side
        // covers columns 10 to 14.
        c.Pen().Style = psInsideFrame;
        c.Brush().Style = bsClear;
        c.Rectangle(10, 30, 60, 60);
    }
    save(img, "pens");
    EXPECT_EQ(countColor(img, Black, QRect(0, 2, 120, 1)), 0);
    // Bounds for the dash pattern: the line must have gaps, yet more dash than gap.
    int dash = countColor(img, Black, QRect(0, 5, 100, 1));
    EXPECT_GT(dash, 60);
    EXPECT_LT(dash, 90);
    EXPECT_EQ(countColor(img, Black, QRect(50, 15, 1, 11)), 5); // rows 18..22
    EXPECT_EQ(img.pixel(50, 18), Black);
    EXPECT_EQ(img.pixel(50, 22), Black);
    // inside frame: the five pixels of the pen lie within the box
    EXPECT_EQ(img.pixel(10, 45), Black);
    EXPECT_EQ(img.pixel(14, 45), Black);
    EXPECT_EQ(img.pixel(9, 45), White);
    EXPECT_EQ(img.pixel(15, 45), White);
    EXPECT_EQ(img.pixel(59, 45), Black);
    EXPECT_EQ(img.pixel(60, 45), White);
}

TEST(PaperCanvas, AnisotropicMappingInTenthsOfAMillimetre) {
    // a picture of 10 x 5 cm at 4 pixels per millimetre
    QImage img = blank(400, 200);
    TPainterCanvas c(&img);
    c.SetMapMode(MM_ANISOTROPIC);
    EXPECT_TRUE(c.SetWindowExtEx(1000, 500));
    EXPECT_TRUE(c.SetViewportExtEx(400, 200));
    // An extent of zero would mean a division by zero and is refused. The conversion below still
    // works with 1000 and 400, so a refused call leaves the earlier extents in force.
    EXPECT_FALSE(c.SetWindowExtEx(0, 500));
    EXPECT_EQ(c.LPtoDP(TPoint{250, 100}), (TPoint{100, 40}));
    EXPECT_EQ(c.LPtoDP(TPoint{-3, 3}), (TPoint{-1, 1})); // 1.2 rounds to 1, -1.2 to -1
    EXPECT_EQ(c.DPtoLP(TPoint{100, 40}), (TPoint{250, 100}));
    c.SetWindowOrgEx(100, 100);
    c.SetViewportOrgEx(10, 20);
    EXPECT_EQ(c.LPtoDP(TPoint{100, 100}), (TPoint{10, 20}));
    // Backwards through both origins: (50 - 10) / 0.4 + 100 = 200, and (60 - 20) / 0.4 + 100 =
    // 200.
    EXPECT_EQ(c.DPtoLP(TPoint{50, 60}), (TPoint{200, 200}));
    // Back to zero, or the origins would shift the drawing that follows.
    c.SetWindowOrgEx(0, 0);
    c.SetViewportOrgEx(0, 0);

    c.Brush().Color = clRed;
    // Width 0 gives a thin line whatever the mapping, so the outline does not cover the red inside
    // tested below.
    c.Pen().Width = 0;
    c.Rectangle(100, 100, 200, 150); // 1 x 0.5 cm: pixels 40..79, 40..59
    // a pen of 1 mm is 4 pixels wide
    c.Pen().Width = 10;
    c.MoveTo(500, 400);
    c.LineTo(900, 400);
    c.Painter()->end();
    save(img, "mapping");
    EXPECT_EQ(img.pixel(40, 40), Black);
    EXPECT_EQ(img.pixel(79, 59), Black);
    EXPECT_EQ(img.pixel(80, 50), White);
    EXPECT_EQ(img.pixel(60, 50), Red);
    // The line runs at 400 * 0.4 = row 160 from column 200 to 360; column 300 cuts it far from
    // both ends. One pixel more than the four is allowed for rounding.
    int thick = countColor(img, Black, QRect(300, 150, 1, 20));
    EXPECT_GE(thick, 4);
    EXPECT_LE(thick, 5);

    // text mapping ignores the extents
    QImage img2 = blank(10, 10);
    TPainterCanvas t(&img2);
    // The call succeeds in text mapping too, but the conversion stays one to one.
    EXPECT_TRUE(t.SetWindowExtEx(1000, 1000));
    EXPECT_EQ(t.LPtoDP(TPoint{7, 3}), (TPoint{7, 3}));
}

TEST(PaperCanvas, MappingOfOriginsAndPointsAtTheEndsOfTheRangeSaturates) {
    constexpr int32_t Max = INT32_MAX, Min = INT32_MIN;
    // Each case is the same sum, Point * Scale + Org, computed once in each direction. Both the
    // product and the sum are limited to the 32-bit range: for {-10, Max, 2} the product is held
    // at Max first and the origin then taken off, giving Max - 10. Limiting the final sum alone
    // would give Max.
    struct Case {
        int32_t Org, Point, Scale; // origin on the far side, point, device units per logical unit
        int32_t Expected;
    };
    // LPtoDP adds the viewport origin, DPtoLP the window origin, to the scaled difference
    const Case cases[] = {
        {Max, Max, 1, Max}, {Min, Min, 1, Min}, {Max, 1, 1, Max}, {Min, -1, 1, Min},
        {Max, -1, 1, Max - 1}, {Min, 1, 1, Min + 1}, {Max, Min, 1, -1}, {-10, Max, 2, Max - 10},
        {Max, Max / 2, 4, Max}, {Min, Min / 2, 4, Min},
    };
    QImage img = blank(4, 4);
    TPainterCanvas c(&img);
    c.SetMapMode(MM_ANISOTROPIC);
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.Org << " + " << k.Point << " x " << k.Scale);
        // One logical unit is Scale pixels and the window origin is 0, so LPtoDP is left with
        // Point * Scale plus the viewport origin.
        c.SetWindowExtEx(1, 1);
        c.SetViewportExtEx(k.Scale, k.Scale);
        c.SetWindowOrgEx(0, 0);
        c.SetViewportOrgEx(k.Org, k.Org);
        EXPECT_EQ(c.LPtoDP(TPoint{k.Point, k.Point}), (TPoint{k.Expected, k.Expected}));
        // The extents change places so that DPtoLP multiplies by Scale as well. The viewport
        // origin has to go back to 0, or the value from the first half would enter the difference.
        c.SetWindowExtEx(k.Scale, k.Scale);
        c.SetViewportExtEx(1, 1);
        c.SetViewportOrgEx(0, 0);
        c.SetWindowOrgEx(k.Org, k.Org);
        EXPECT_EQ(c.DPtoLP(TPoint{k.Point, k.Point}), (TPoint{k.Expected, k.Expected}));
        // The array form converts in place. Each point carries the value in one coordinate, so X
        // and Y are tested apart.
        TPoint pts[2] = {{k.Point, 0}, {0, k.Point}};
        c.DPtoLP(pts, 2);
        EXPECT_EQ(pts[0].X, k.Expected);
        EXPECT_EQ(pts[1].Y, k.Expected);
    }
}

TEST(PaperCanvas, FlippedAxisDrawsUpwards) {
    QImage img = blank(100, 100);
    {
        TPainterCanvas c(&img);
        c.SetMapMode(MM_ANISOTROPIC);
        c.SetWindowExtEx(100, 100);
        // The negative extent gives device y = 100 - logical y. The rectangle from 0 to 20
        // therefore lands on rows 80 to 99.
        c.SetViewportExtEx(100, -100);
        c.SetViewportOrgEx(0, 100); // logical y grows upwards from the bottom edge
        c.Brush().Color = clRed;
        c.Pen().Style = psClear;
        c.Rectangle(0, 0, 20, 20);
        // counter-clockwise on the page: east to north is still the top-right quarter
        c.Pie(40, 40, 100, 100, 100, 70, 70, 100);
    }
    EXPECT_EQ(img.pixel(10, 90), Red);
    EXPECT_EQ(img.pixel(10, 10), White);
    EXPECT_EQ(img.pixel(85, 15), Red);   // top right of the pie's box on the page
    EXPECT_EQ(img.pixel(55, 45), White); // its bottom left
}

TEST(PaperCanvas, ClipRegionsWithSaveAndRestore) {
    QImage img = blank(100, 60);
    {
        TPainterCanvas c(&img);
        c.Pen().Style = psClear;
        c.Brush().Color = clRed;
        TRegion outer = TRegion::CreateRectRgn(0, 0, 50, 60);
        c.SelectClipRgn(&outer);
        // The number returned is the count of saved states, 1 for the first, and is what RestoreDC
        // takes.
        int level = c.SaveDC();
        EXPECT_EQ(level, 1);
        // Narrows the current clip instead of replacing it, so the fill of the whole picture below
        // leaves just 10 to 19 in both directions red.
        c.IntersectClipRect(10, 10, 20, 20);
        c.FillRect(TRect{0, 0, 100, 60});
        EXPECT_TRUE(c.RestoreDC(level));
        // The saved state has been used up by the call before; restoring it again reports failure.
        EXPECT_FALSE(c.RestoreDC(1));
        // the clip from before the save is back: the left half
        c.Brush().Color = clBlue;
        c.FillRect(TRect{0, 40, 100, 60});
        // a triangular clip
        std::vector<TPoint> tri = {{60, 0}, {100, 0}, {100, 40}};
        TRegion r = TRegion::CreatePolygonRgn(tri);
        c.SelectClipRgn(&r);
        // The slanted side of the clip is y = x - 60: (95, 5) lies above it and is filled, (65,
        // 35) below it stays white although the rectangle covers it.
        c.FillRect(TRect{50, 0, 100, 40});
        // A null region removes the clip altogether, in contrast to an empty region, which would
        // let nothing through.
        c.SelectClipRgn(nullptr);
        EXPECT_FALSE(c.HasClipRgn());
    }
    save(img, "clip");
    EXPECT_EQ(img.pixel(15, 15), Red);
    EXPECT_EQ(img.pixel(25, 15), White);
    EXPECT_EQ(img.pixel(5, 5), White);
    EXPECT_EQ(img.pixel(45, 50), Blue);
    EXPECT_EQ(img.pixel(55, 50), White);
    EXPECT_EQ(img.pixel(95, 5), Blue);
    EXPECT_EQ(img.pixel(65, 35), White);
}

TEST(PaperCanvas, PolygonClipAfterAClipWasRemoved) {
    // A rectangular clip, a drawing without clip, then a triangle: only the triangle is filled.
    QImage img = blank(100, 100);
    {
        TPainterCanvas c(&img);
        c.Pen().Style = psClear;
        c.Brush().Color = clRed;
        TRegion box = TRegion::CreateRectRgn(0, 0, 10, 10);
        c.SelectClipRgn(&box);
        c.FillRect(TRect{0, 0, 20, 20});
        c.SelectClipRgn(nullptr);
        c.FillRect(TRect{30, 0, 40, 10});
        // The slanted side runs along x + y = 150, so of the square drawn through it (55, 55) is
        // coloured and (95, 95) is not.
        std::vector<TPoint> tri = {{50, 50}, {100, 50}, {50, 100}};
        TRegion r = TRegion::CreatePolygonRgn(tri);
        c.SelectClipRgn(&r);
        c.Brush().Color = clBlue;
        c.Rectangle(50, 50, 100, 100);
    }
    EXPECT_EQ(img.pixel(55, 55), Blue);
    EXPECT_EQ(img.pixel(95, 95), White);
    EXPECT_EQ(img.pixel(15, 15), White);
    EXPECT_EQ(img.pixel(35, 5), Red);
}

TEST(PaperCanvas, ClipIsGivenInDevicePixelsAndIntersectClipRectInLogicalUnits) {
    QImage img = blank(100, 100);
    {
        TPainterCanvas c(&img);
        c.SetMapMode(MM_ANISOTROPIC);
        c.SetWindowExtEx(10, 10);
        c.SetViewportExtEx(100, 100);
        c.IntersectClipRect(0, 0, 5, 5); // device 0..49
        // The region is kept in device pixels: 5 logical units times 10 pixels give 50. A region
        // made with CreateRectRgn is thus not scaled, while the rectangle for IntersectClipRect
        // is.
        EXPECT_EQ(c.ClipRgn().BoundingBox(), (TRect{0, 0, 50, 50}));
        c.Pen().Style = psClear;
        c.Brush().Color = clRed;
        // Covers the whole picture, 10 units times 10 pixels, so the edge at column 50 can come
        // from the clip alone.
        c.FillRect(TRect{0, 0, 10, 10});
    }
    EXPECT_EQ(img.pixel(49, 49), Red);
    EXPECT_EQ(img.pixel(50, 49), White);
}

TEST(PaperCanvas, SystemColoursResolveThroughTheTable) {
    // Blue is in the highest of the three bytes: 0xFF, 0x99, 0x33 are blue 255, green 153, red 51,
    // the same colour as the qRgb(51, 153, 255) read back from the picture below.
    EXPECT_EQ(ColorToRGB(clMenuHighlight), 0xFF9933);
    EXPECT_EQ(ColorToRGB(clWindow), clWhite);
    // An ordinary colour passes through unchanged.
    EXPECT_EQ(ColorToRGB(clRed), clRed);
    EXPECT_EQ(ColorToRGB(static_cast<TColor>(0xFF0000FFu)), clBlack); // no such entry
    QImage img = blank(10, 10);
    {
        TPainterCanvas c(&img);
        c.Brush().Color = clMenuHighlight;
        c.Pen().Style = psClear;
        c.FillRect(TRect{0, 0, 10, 10});
    }
    EXPECT_EQ(img.pixel(5, 5), qRgb(51, 153, 255));
}

TEST(PaperCanvas, TextExtentsFollowTheFontHeight) {
    QImage img = blank(400, 200);
    TPainterCanvas c(&img);
    c.Font().Name = "Arial";
    // A negative height is the em, a positive one the whole cell. At 100 the cell is 100 * 2288 /
    // 2048 = 111.7 and an "X" 66.7 wide.
    c.Font().Height = -100; // em of 100 pixels
    TSize xy = c.TextExtent("Xy");
    // Arial's cell is 2288/2048 of the em; "X" advances 1366/2048
    EXPECT_NEAR(xy.cy, 112, 1);
    EXPECT_NEAR(c.TextWidth("X"), 67, 1);
    EXPECT_EQ(c.TextWidth(""), 0);
    // The way back: a cell of 112 has an em of 112 * 2048 / 2288 = 100.3, so the width of "X"
    // stays at 67.
    c.Font().Height = 112; // the cell height
    EXPECT_NEAR(c.TextHeight("Xy"), 112, 1);
    EXPECT_NEAR(c.TextWidth("X"), 67, 1);

    // the same text in tenths of a millimetre at 4 pixels per millimetre: a quarter of the pixels
    c.SetMapMode(MM_ANISOTROPIC);
    c.SetWindowExtEx(100, 100);
    c.SetViewportExtEx(40, 40);
    // One unit is 40 / 100 = 0.4 pixels, so the em is 100 pixels as before. The results come back
    // in logical units: 111.7 / 0.4 = 279 and 66.7 / 0.4 = 167. The tolerance of 3 is little more
    // than the 2.5 units of one pixel.
    c.Font().Height = -250;
    EXPECT_NEAR(c.TextHeight("Xy"), 279, 3);
    EXPECT_NEAR(c.TextWidth("X"), 167, 3);
}

TEST(PaperCanvas, LettersTooLargeForTheGlyphCacheAreFilledAsOutlines) {
    QImage img = blank(300, 200);
    QPainter p(&img);
    // The limit applies to the size in device pixels, scale included: on this picture 4 * 150 =
    // 600 still passes and 4 * 151 = 604 does not. A size of -601 and one that is not a number
    // count as too large.
    struct Case {
        double Scale, PixelSize;
        bool TooLarge;
    };
    for (const Case& c : {Case{1, 600, false}, Case{1, 601, true}, Case{4, 150, false}, Case{4, 151, true},
                          Case{1, -601, true}, Case{1, std::nan(""), true}}) {
        // scale() multiplies into the transform already set, so without the reset the factors of
        // earlier cases would add up.
        p.resetTransform();
        p.scale(c.Scale, c.Scale);
        EXPECT_EQ(GlyphsTooLargeToCache(p, c.PixelSize), c.TooLarge) << c.Scale << " " << c.PixelSize;
    }
    p.end();
    QImage wide = blank(5000, 10);
    QPainter q(&wide);
    // The limit depends on the picture: this much wider one allows 4096, where the one above ended
    // at 600.
    EXPECT_FALSE(GlyphsTooLargeToCache(q, 4096));
    EXPECT_TRUE(GlyphsTooLargeToCache(q, 4097));
    q.end();

    // on paper: the letter filled as an outline covers what the raster engine covers
    const auto draw = [](const QString& Text) {
        QImage pic = blank(300, 200);
        TPainterCanvas c(&pic);
        c.Font().Name = "Arial";
        c.Font().Height = -1000;
        // The letter is taller than the picture. Shifted up by 600, its baseline is near row 305
        // and its top near -411, so the stem crosses the picture from top to bottom.
        c.TextOut(0, -600, Text);
        return pic;
    };
    QImage reference = blank(300, 200);
    {
        QPainter r(&reference);
        QFont f("Arial");
        f.setPixelSize(1000);
        r.setFont(f);
        r.setPen(Qt::black);
        // TextOut places the top of the cell, QPainter the baseline; the ascent makes up for the
        // difference.
        r.drawText(QPointF(0, QFontMetricsF(f).ascent() - 600), QStringLiteral("I"));
    }
    const int expected = test::CountColor(reference, qRgb(0, 0, 0), reference.rect());
    // Makes sure that there is something to compare: two empty pictures would agree as well.
    ASSERT_GT(expected, 1000);
    EXPECT_NEAR(test::CountColor(draw(QStringLiteral("I")), qRgb(0, 0, 0), reference.rect()), expected,
                expected / 20);

    // a long text of such letters: the letters outside the picture are left out, and those that reach
    // into it, straight or turned, wherever they stand in the text, are all there
    QFont arial("Arial");
    arial.setPixelSize(1000);
    const double four = QFontMetricsF(arial).horizontalAdvance(QStringLiteral("IIII"));
    struct Far {
        int X, Y, Escapement;
    };
    // Both texts start four letters outside the picture, to the left or, turned by 90 degrees,
    // below it, so the fifth letter is the first to reach in. Leaving out letters by their place
    // in the text and not by their place on the page would lose it.
    for (const Far& f : {Far{int(-four), -600, 0}, Far{-700, int(200 + four), 900}}) {
        const QString text = QStringLiteral("IIIIIIIIIIII");
        QImage drawn = blank(300, 200);
        {
            TPainterCanvas c(&drawn);
            c.Font().Name = "Arial";
            c.Font().Height = -1000;
            c.Font().Escapement = f.Escapement;
            c.TextOut(f.X, f.Y, text);
        }
        QImage ref = blank(300, 200);
        {
            QPainter r(&ref);
            r.setFont(arial);
            r.setPen(Qt::black);
            r.translate(f.X, f.Y);
            // Escapement counts tenths of a degree counter-clockwise, QPainter::rotate degrees
            // clockwise: 900 becomes -90.
            r.rotate(-f.Escapement / 10.0);
            r.drawText(QPointF(0, QFontMetricsF(arial).ascent()), text);
        }
        const int inRef = test::CountColor(ref, qRgb(0, 0, 0), ref.rect());
        ASSERT_GT(inRef, 1000) << f.Escapement;
        EXPECT_NEAR(test::CountColor(drawn, qRgb(0, 0, 0), drawn.rect()), inRef, inRef / 20) << f.Escapement;
    }
}

TEST(PaperCanvas, TextOutBackgroundAndColour) {
    QImage img = blank(300, 120);
    {
        TPainterCanvas c(&img);
        c.Font().Height = -40;
        c.Font().Color = clBlue;
        c.Brush().Color = clRed;
        c.TextOut(10, 10, "ii"); // solid brush: red cell behind the text
        TSize e = c.TextExtent("ii");
        // TextOut moves the pen by the width of the text and leaves its height alone.
        EXPECT_EQ(c.PenPos(), (TPoint{10 + e.cx, 10}));
        c.Brush().Style = bsClear;
        c.TextOut(10, 70, "ii");
    }
    save(img, "textout");
    // Next to the corner of the cell, above and beside the letters, so the background shows here.
    EXPECT_EQ(img.pixel(11, 11), Red);
    EXPECT_GT(countColor(img, Blue, QRect(10, 10, 40, 45)), 20);
    // The clear brush paints no cell, so the second text stands directly on the white picture.
    EXPECT_EQ(countColor(img, Red, QRect(0, 60, 300, 60)), 0);
    EXPECT_GT(countColor(img, Blue, QRect(10, 70, 40, 45)), 20);
    EXPECT_EQ(countColor(img, Blue, QRect(0, 0, 9, 120)), 0);
}

TEST(PaperCanvas, EscapementTurnsTheBaseLine) {
    QImage img = blank(200, 200);
    {
        TPainterCanvas c(&img);
        c.Font().Height = -30;
        c.Brush().Style = bsClear;
        c.Font().Escapement = 900; // reads upwards
        // Five letters of 0.722 em at 30 are about 108 pixels long. Turned upwards they reach from
        // row 150 to about row 42, which the area counted below just encloses.
        c.TextOut(100, 150, "HHHHH");
    }
    save(img, "escapement");
    // the text stands above the reference point, to its right lies the cell's top (now its left)
    EXPECT_GT(countColor(img, Black, QRect(100, 40, 40, 110)), 100);
    EXPECT_EQ(countColor(img, Black, QRect(0, 151, 200, 49)), 0);
    EXPECT_EQ(countColor(img, Black, QRect(140, 0, 60, 200)), 0);
    EXPECT_EQ(countColor(img, Black, QRect(0, 0, 99, 200)), 0);
}

TEST(PaperCanvas, DrawTextWrapsCentresMeasuresAndClips) {
    QImage img = blank(300, 200);
    TPainterCanvas c(&img);
    c.Font().Height = -20;
    c.Brush().Style = bsClear;
    const int32_t line = c.TextHeight("Xy");
    const QString text = "eins zwei eins zwei eins zwei";
    const int32_t w = c.TextWidth("eins zwei");

    // Two pixels more than one pair of words, so each line takes one pair and the text needs
    // three. The rectangle starts with no height; DT_CALCRECT sets its bottom from the lines.
    TRect r{10, 10, 10 + w + 2, 10};
    int32_t h = c.DrawText(text, r, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_EQ(h, 3 * line);
    EXPECT_EQ(r.Bottom, 10 + h);
    EXPECT_EQ(countColor(img, Black, img.rect()), 0); // measuring draws nothing

    // line breaks count, and a word wider than the rectangle stays whole on its own line
    TRect r2{0, 0, 30, 0};
    // CR LF counts as one break like a single LF, otherwise this would be four lines.
    EXPECT_EQ(c.DrawText("a\r\nb\nc", r2, DT_WORDBREAK | DT_CALCRECT), 3 * line);
    TRect r3{0, 0, 30, 0};
    EXPECT_EQ(c.DrawText("Donaudampfschiff x", r3, DT_WORDBREAK | DT_CALCRECT), 2 * line);
    // The rectangle is widened to the long word, as it cannot be broken.
    EXPECT_GT(r3.Right, 30);

    // centred: equal margins left and right of the ink
    TRect box{0, 100, 300, 130};
    c.DrawText("MMM", box, DT_CENTER | DT_NOCLIP);
    // Start values beyond the possible results, so the first inked column sets both.
    int left = 300, right = 0;
    for (int x = 0; x < 300; ++x)
        if (countColor(img, Black, QRect(x, 100, 1, 30)) > 0)
            left = std::min(left, x), right = std::max(right, x);
    EXPECT_NEAR(left, 299 - right, 3);

    // clipped to the rectangle unless DT_NOCLIP
    TRect small{0, 150, 300, 160};
    // The rectangle has 10 rows for letters of a font of 20, so their lower part must be cut off.
    c.DrawText("MMM", small, 0);
    EXPECT_GT(countColor(img, Black, QRect(0, 150, 300, 10)), 0);
    EXPECT_EQ(countColor(img, Black, QRect(0, 160, 300, 40)), 0);
    // The clip for the rectangle was a passing one and does not stay on the canvas.
    EXPECT_FALSE(c.HasClipRgn());
    c.Painter()->end();
    save(img, "drawtext");
}

TEST(PaperCanvas, DrawsIntoPdf) {
    QTemporaryDir dir;
    QString file = dir.filePath("page.pdf");
    {
        QPdfWriter pdf(file);
        pdf.setResolution(600);
        // Without margins the drawable area is the whole page, so HORZSIZE gives the full 210 mm
        // of A4.
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        TPainterCanvas c(&pdf);
        ASSERT_TRUE(c.IsActive());
        EXPECT_NEAR(c.GetDeviceCaps(HORZSIZE), 210, 2);
        EXPECT_EQ(c.GetDeviceCaps(LOGPIXELSX), 600);
        c.SetMapMode(MM_ANISOTROPIC);
        // Window in tenths of a millimetre, viewport in pixels of the same page: at 600 dots per
        // inch one unit is about 2.36 pixels, and the rectangle below runs from 10 to 100 mm
        // across.
        c.SetWindowExtEx(c.GetDeviceCaps(HORZSIZE) * 10, c.GetDeviceCaps(VERTSIZE) * 10);
        c.SetViewportExtEx(c.GetDeviceCaps(HORZRES), c.GetDeviceCaps(VERTRES));
        c.Rectangle(100, 100, 1000, 500);
        c.Font().Height = 35;
        c.TextOut(100, 600, "Schicht 1");
    }
    // Opened after the block because the document is not complete until the canvas and the writer
    // are gone.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5).startsWith("%PDF"));
    EXPECT_GT(f.size(), 500);
}

TEST(PaperCanvas, DrawsOnAPrinter) {
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    // Printing goes to a file, so the test needs no printer installed.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("printed.pdf"));
    {
        TPainterCanvas c(&printer);
        ASSERT_TRUE(c.IsActive());
        EXPECT_GT(c.GetDeviceCaps(HORZRES), 2000);
        EXPECT_GT(c.GetDeviceCaps(HORZSIZE), 150);
        c.Ellipse(100, 100, 1000, 600);
        c.TextOut(100, 700, "Legende");
    }
    // Here the printer still exists; the end of the canvas alone has finished the document.
    EXPECT_GT(QFileInfo(dir.filePath("printed.pdf")).size(), 500);
}

TEST(PaperCanvas, BorrowedPainterKeepsItsTransformAndClip) {
    // a widget's paint event: the painter is already active, moved and clipped
    QImage img = blank(100, 100);
    QPainter p(&img);
    p.translate(50, 0);
    p.setClipRect(0, 0, 30, 100); // device 50..79
    {
        TPainterCanvas c(&p);
        c.Pen().Style = psClear;
        c.Brush().Color = clRed;
        // The canvas works on top of the painter's own shift: its column 0 is device column 50.
        // The fill would reach device column 99 but stops at 79, where the painter's clip ends.
        c.FillRect(TRect{0, 0, 50, 50});
        TRegion r = TRegion::CreateRectRgn(0, 0, 10, 100);
        // The region is shifted along with the painter and covers device columns 50 to 59. It
        // narrows the painter's clip and does not replace it.
        c.SelectClipRgn(&r);
        c.Brush().Color = clBlue;
        c.FillRect(TRect{0, 50, 50, 100});
    }
    // The painter belongs to the caller: the canvas is gone but has to leave it to be ended here.
    p.end();
    EXPECT_EQ(img.pixel(55, 10), Red);
    EXPECT_EQ(img.pixel(79, 10), Red);
    EXPECT_EQ(img.pixel(80, 10), White); // the painter's own clip stays
    EXPECT_EQ(img.pixel(45, 10), White);
    EXPECT_EQ(img.pixel(55, 60), Blue);
    EXPECT_EQ(img.pixel(65, 60), White); // both clips apply
}

} // namespace
} // namespace kv
