/*
 * Tests free helper functions for text and plane geometry, each with literal input and expected
 * output. Most cases sit on a boundary: empty pieces, sector limits, polygon edges, equal angles.
 * Expected coordinates are whole numbers, so they include the rounding of the functions. The depth
 * text test changes the program-wide number format and restores it from a copy.
 */
#include "core/foundation/utilities.h"
#include "platform/rtl/format_settings.h"

#include <gtest/gtest.h>

using namespace kv;

TEST(Text, SplitString) {
    struct { const char* text; QStringList pieces; } cases[] = {
        {"a;;b", {"a", "", "b"}}, {"", {""}}, {"a;", {"a", ""}}, {"abc", {"abc"}}};
    for (auto& c : cases) {
        // The list is filled beforehand to show the difference: SplitString appends to it, while
        // SplitStringMulti below replaces its content.
        QStringList l{"keep"};
        SplitString(c.text, ";", l);
        EXPECT_EQ(l, QStringList{"keep"} + c.pieces) << c.text;
    }
    QStringList r{"old"};
    SplitStringMulti("a,b;c", {";", ","}, r);
    EXPECT_EQ(r, (QStringList{"a", "b", "c"}));
}

TEST(Text, ReplaceAndEscape) {
    // The search runs from the end: the last two letters are replaced first, giving "ba". A search
    // from the start would give "ab".
    EXPECT_EQ(ReplaceAll("aaa", "aa", "b"), "ba");
    EXPECT_EQ(ReplaceAll("xyz", "q", "b"), "xyz");
    // An entity already in the text is escaped again, so reading the XML returns the original
    // characters.
    EXPECT_EQ(XMLEscape("&lt;"), "&amp;lt;");
    EXPECT_EQ(XMLEscape("<a href=\"x\">'"), "&lt;a href=&quot;x&quot;&gt;'");
    EXPECT_EQ(XMLEscape("]]>"), "]]&gt;");
    // characters XML cannot hold are dropped (a surrogate pair stays); white space a reader would
    // normalise in an attribute becomes a reference
    const QString pair = QString::fromUtf16(u"\U0001F600");
    // The literal is split after \x01 because the following b is a hex digit and would become part
    // of the escape.
    EXPECT_EQ(XMLEscape(QStringLiteral("a\x01"
                                       "b\x1f\tc\r\nd") +
                        QChar(0xFFFE) + QChar(0xDC00) + pair),
              QStringLiteral("ab&#9;c&#13;&#10;d") + pair);
    EXPECT_EQ(XMLSafe(QStringLiteral("a\x00\x7f\tb") + QChar(0xD800) + QChar(0xFFFF)),
              QStringLiteral("a\x7f\tb"));
}

TEST(Text, DepthPlaceholdersUseTheUserDecimalSeparator) {
    TFormatSettings saved = DefaultFormatSettings();
    DefaultFormatSettings().DecimalSeparator = ',';
    // The heights are the reference minus the depth: 100 - 2.5 = 97.5 and 12 - 2.5 = 9.5.
    EXPECT_EQ(ReplaceDepthPlaceholders("<DEPTH> m / <MSL> / <BENCHMARK> <DEPTH>", 2.5, 100, 12),
              "2,50 m / 97,50 / 9,50 2,50");
    DefaultFormatSettings() = saved;
}

TEST(Text, CompassAndSmallHelpers) {
    // Each direction covers 45 degrees around its axis, and the lower limit belongs to it: 22.4 is
    // still N, 22.5 is NE. Angles outside one turn are wrapped, so 945 counts as 225.
    struct { double a; const char* d; } cases[] = {{350, "N"}, {-10, "N"}, {90, "E"}, {300, "NW"}, {22.5, "NE"},
                                                    {22.4, "N"}, {180, "S"}, {720 + 225, "SW"}};
    for (auto c : cases) EXPECT_EQ(AzimuthToDirection(c.a), c.d) << c.a;
    // The middle, -1.5, is cut towards zero.
    EXPECT_EQ(MidValue(-3, 0), -1);
    // Positions count from 1, so the second blank is at 6. Without a blank the limit itself is
    // returned.
    EXPECT_EQ(LastBlankPos("ab cd ef", 7), 6);
    EXPECT_EQ(LastBlankPos("abcdef", 4), 4);
    EXPECT_EQ(ClipAtLineBreak("ab\r\ncd", 5), 2);
    EXPECT_EQ(ClipAtLineBreak("ab\r\ncd", 1), 1);
    EXPECT_EQ(VarIfNull(QVariant(), 5).toInt(), 5);
}

TEST(Geometry, ArcPointsEndExactlyAtTheEndAngle) {
    TPointList up, down, one;
    AddArcPoints(up, {0, 0}, 100, 0, 40);
    AddArcPoints(down, {0, 0}, 100, 40, 0);
    AddArcPoints(one, {0, 0}, 100, 30, 30);
    // Points follow every 15 degrees from the start angle, here 0, 15 and 30, and the last step is
    // shortened to end at 40. Downwards they are 40, 25, 10 and 0.
    EXPECT_EQ(up, (TPointList{{100, 0}, {97, 26}, {87, 50}, {77, 64}}));
    EXPECT_EQ(down, (TPointList{{77, 64}, {91, 42}, {98, 17}, {100, 0}}));
    EXPECT_EQ(one.size(), 1u);
}

TEST(Geometry, ArrowPolygonTipAndRotation) {
    std::array<TPoint, 7> p;
    ArrowPolygon(p, {100, 100}, 162, 81, 0);
    EXPECT_EQ(p[4], (TPoint{100, 100 + 162 - 81}));  // tip at Length from the shaft's start
    EXPECT_EQ(p[0].Y, 100 - 81);
    ArrowPolygon(p, {0, 0}, 100, 40, 90);
    // The given point is the middle of the length: the tip lies 100 / 2 = 50 away, whatever the
    // other measure is.
    EXPECT_EQ(p[4], (TPoint{50, 0})); // rotated by 90 degrees: the tip points to +x
}

TEST(Geometry, PointInPolygonEdges) {
    TPointList square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // Two points enclose no area, so even a point on their line is outside.
    EXPECT_FALSE(PointInPolygon(TPointList{{0, 0}, {10, 10}}, {5, 5}));
    EXPECT_TRUE(PointInPolygon(square, {5, 5}));
    EXPECT_FALSE(PointInPolygon(square, {5, 0}));  // on the edge of the smallest Y
    EXPECT_TRUE(PointInPolygon(square, {5, 10}));  // on the edge of the largest Y
    EXPECT_FALSE(PointInPolygon(square, {11, 5}));
}

TEST(Geometry, RectsAndScaling) {
    EXPECT_TRUE(RectsOverlap({0, 0, 10, 10}, {5, 5, 20, 20}));
    EXPECT_TRUE(RectsOverlap({5, 5, 20, 20}, {0, 0, 10, 10}));
    EXPECT_FALSE(RectsOverlap({0, 5, 20, 10}, {5, 0, 10, 20})); // a cross: no top-left corner inside
    TRect r{0, 0, 100, 200};
    TWorldBounds w{0, 0, 10, 20};
    EXPECT_EQ(ScaleToRectX(r, w, 2.5), 25);
    // Y runs upwards in the world and downwards in the rectangle: 5 of 20 is 50 of 200, measured
    // from the bottom, hence 150.
    EXPECT_EQ(ScaleToRectY(r, w, 5), 150);
    TPointList pts{{1, 2}, {3, -4}};
    EXPECT_EQ(MirrorY(pts), 2);
    EXPECT_EQ(pts[1].Y, 4);
}
