// Stratigraphy drawing: used-marking, draw styles, extents, the legend table and the column boxes on
// paper and on the screen.

#include "core/foundation/d2d_tools.h"
#include "core/foundation/gdi/recording_canvas.h"
#include "core/foundation/stream_font.h"
#include "core/foundation/text_box.h"
#include "core/settings/settings_variables.h"
#include "core/settings/stratigraphy.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/painter_canvas.h"

#include "support/test_support.h"

#include <QImage>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>

namespace kv {
namespace {

constexpr TColor Red = 0x0000FF, Green = 0x00FF00, Blue = 0xFF0000, Yellow = 0x00FFFF;

QRgb rgbOf(TColor C) {
    return qRgb(C & 0xFF, (C >> 8) & 0xFF, (C >> 16) & 0xFF);
}
bool isDark(const QImage& Img, int X, int Y) {
    return qGray(Img.pixel(X, Y)) < 100;
}
/// Ink of a thin antialiased line.
bool hasInk(const QImage& Img, int X, int Y) {
    return qGray(Img.pixel(X, Y)) < 200;
}
bool allWhite(const QImage& Img) {
    for (int y = 0; y < Img.height(); ++y)
        for (int x = 0; x < Img.width(); ++x)
            if (Img.pixel(x, y) != qRgb(255, 255, 255)) return false;
    return true;
}
/// First and last row with a pixel neither white nor of the fill colour in the columns X1..X2.
std::pair<int, int> inkRows(const QImage& Img, int X1, int X2, int Y1, int Y2, QRgb Fill) {
    int first = -1, last = -1;
    for (int y = Y1; y <= Y2; ++y)
        for (int x = X1; x <= X2; ++x) {
            const QRgb p = Img.pixel(x, y);
            if (p != Fill && p != qRgb(255, 255, 255) && qGray(p) < 128) {
                if (first < 0) first = y;
                last = y;
                break;
            }
        }
    return {first, last};
}

TStrata* addUnit(TStratalist& L, TStrata* Parent, const QString& Abk, const QString& Name, TColor Color) {
    TStrata* u = Parent ? Parent->AddChild() : L.AddStrata();
    u->SetShortname(Abk);
    u->SetFullname(Name);
    u->SetColor(Color);
    return u;
}

/// Kreide (no sub-units); Jura with five series j1..j5; Trias with three; Perm.
struct Sample {
    TStratalist L;
    TStrata *Kreide, *Jura, *Trias, *Perm;
    Sample() {
        Kreide = addUnit(L, nullptr, "kr", "Kreide", Green);
        Jura = addUnit(L, nullptr, "j", "Jura", Blue);
        for (int i = 1; i <= 5; ++i)
            addUnit(L, Jura, QString("j%1").arg(i), QString("Jura %1").arg(i), Yellow);
        Trias = addUnit(L, nullptr, "t", "Trias", Red);
        for (int i = 1; i <= 3; ++i)
            addUnit(L, Trias, QString("t%1").arg(i), QString("Trias %1").arg(i), Yellow);
        Perm = addUnit(L, nullptr, "p", "Perm", Green);
    }
    void Mark(bool UsedOnly, const QStringList& Names) {
        MarkUsedStrata(L, UsedOnly, Names);
        SetStrataDrawStyles(L);
    }
};

QString styles(const TObjectList& List) {
    const char* names = "NTBXo"; // normal, top, bottom, both, none
    QString s;
    for (int i = 0; i < List.Count(); ++i)
        s += QChar(names[static_cast<TStrata*>(List.Items(i))->DrawStyle()]);
    return s;
}

TEST(StrataMarking, UsedOnlyMarksUnitsNamedAndTheirParents) {
    Sample s;
    // a name deep in the tree and one of a unit with sub-units; every sub-unit is evaluated
    MarkUsedStrata(s.L, true, {"Jura 2", "Jura 4", "Perm"});
    EXPECT_FALSE(s.Kreide->Used());
    EXPECT_TRUE(s.Jura->Used());
    EXPECT_FALSE(s.Jura->Child(0)->Used());
    EXPECT_TRUE(s.Jura->Child(1)->Used());
    EXPECT_TRUE(s.Jura->Child(3)->Used());
    EXPECT_FALSE(s.Trias->Used());
    EXPECT_TRUE(s.Perm->Used());
    EXPECT_FALSE(s.Trias->IsUsed(true, {"Jura 2"}));
    EXPECT_TRUE(s.Trias->IsUsed(true, {"Trias"})); // named itself, sub-units not
    EXPECT_FALSE(s.Trias->Child(0)->Used());

    // all units are used without UsedOnly, whatever the names; a second marking clears the first
    MarkUsedStrata(s.L, false, {});
    for (TStrata* u : {s.Kreide, s.Jura, s.Jura->Child(4), s.Trias->Child(2), s.Perm})
        EXPECT_TRUE(u->Used());
    MarkUsedStrata(s.L, true, {});
    for (TStrata* u : {s.Kreide, s.Jura, s.Jura->Child(4), s.Trias->Child(2), s.Perm})
        EXPECT_FALSE(u->Used());
}

TEST(StrataMarking, DrawStylesOfUnusedNeighbours) {
    struct Case {
        QStringList Names;
        const char* Top;  // styles of the top-level units
        const char* Jura; // of Jura's series
    } cases[] = {
        {{"Jura 3"}, "TNBo", "oTNBo"},           // one used among five: torn neighbours, others gone
        {{"Jura 1", "Jura 3"}, "TNBo", "NBNBo"}, // an unused unit between two used ones ends as bottom
        {{"Jura 5", "Kreide"}, "NNBo", "oooTN"}, // at the ends of a list
        {{"Perm"}, "ooTN", "ooooo"},
        {{}, "oooo", "ooooo"},
    };
    for (const Case& c : cases) {
        Sample s;
        s.Mark(true, c.Names);
        EXPECT_EQ(styles(s.L), c.Top) << c.Names.join(',').toStdString();
        EXPECT_EQ(styles(s.Jura->Childs()), c.Jura) << c.Names.join(',').toStdString();
    }
    Sample all;
    all.Mark(false, {});
    EXPECT_EQ(styles(all.L), "NNNN");
    EXPECT_EQ(styles(all.Trias->Childs()), "NNN");
}

TEST(StrataExtent, TotalExtendByDrawStyle) {
    Sample s;
    s.Mark(false, {});
    EXPECT_EQ(s.Kreide->GetTotalExtend(80), 80); // no sub-units: one box
    EXPECT_EQ(s.Trias->GetTotalExtend(80), 240); // three sub-units
    EXPECT_EQ(s.Jura->GetTotalExtend(80), 400);
    EXPECT_FLOAT_EQ(s.Trias->GetTotalExtend(30.5f), 91.5f);
    s.Mark(true, {"Jura 3"});
    // the used series plus its two torn neighbours
    EXPECT_EQ(s.Jura->GetTotalExtend(80), 160);
    EXPECT_EQ(s.Jura->Child(1)->GetTotalExtend(81), 40); // integer halving on paper
    EXPECT_FLOAT_EQ(s.Jura->Child(1)->GetTotalExtend(81.0f), 40.5f);
    EXPECT_EQ(s.Jura->Child(0)->GetTotalExtend(80), 0);
    EXPECT_EQ(s.Kreide->GetTotalExtend(80), 40);
    s.Kreide->SetDrawStyle(sdsBoth);
    EXPECT_EQ(s.Kreide->GetTotalExtend(80), 80);
    // a parent is never lower than its own box
    s.Mark(true, {"Trias"});
    EXPECT_EQ(s.Trias->GetTotalExtend(80), 80);
}

// --- legend table on paper ---

class StrataTablePaper : public ::testing::Test {
protected:
    static constexpr int X0 = 20, Y0 = 10;
    QImage Draw(Sample& S, int32_t& Height) {
        QImage img = test::BlankImage(700, 760);
        TPainterCanvas c(&img);
        Height = S.L.Draw(TPoint{X0, Y0}, c);
        return img;
    }
};

TEST_F(StrataTablePaper, AllUnitsInColumnsOfBoxes) {
    Sample s;
    s.L.Font().SetFontHeight(24);
    s.Mark(false, {});
    int32_t h = 0;
    QImage img = Draw(s, h);
    test::SavePicture(img, "strat_table_all");
    EXPECT_EQ(h, 80 + 400 + 240 + 80);
    const int W = 280;
    // Kreide 10..90, Jura 90..490 with its series in the second column, Trias 490..730, Perm 730..810
    EXPECT_EQ(img.pixel(X0 + 6, Y0 + 6), rgbOf(Green));
    EXPECT_EQ(img.pixel(X0 + 6, Y0 + 86), rgbOf(Blue));
    EXPECT_EQ(img.pixel(X0 + 6, Y0 + 480 + 6), rgbOf(Red));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(img.pixel(X0 + W + 6, Y0 + 80 + 80 * i + 6), rgbOf(Yellow)) << i;
    EXPECT_EQ(img.pixel(X0 + W + 6, Y0 + 6), qRgb(255, 255, 255)); // nothing right of Kreide
    // black outlines, two units wide, between the series
    EXPECT_TRUE(isDark(img, X0 + W + 100, Y0 + 160));
    EXPECT_TRUE(isDark(img, X0 + W, Y0 + 200));
    EXPECT_TRUE(isDark(img, X0 + 2 * W, Y0 + 200));
    EXPECT_FALSE(isDark(img, X0 + 2 * W + 3, Y0 + 200));
    // abbreviation and full name on two lines, centred in the box
    const auto [first, last] = inkRows(img, X0 + 5, X0 + W - 5, Y0 + 4, Y0 + 76, rgbOf(Green));
    ASSERT_GE(first, 0);
    EXPECT_GT(last - first, 30); // two lines of a 24 units high font
    EXPECT_NEAR((first + last) / 2.0, Y0 + 40, 6);
}

TEST_F(StrataTablePaper, UsedOnlyCutsOffUnusedNeighbours) {
    Sample s;
    s.L.Font().SetFontHeight(24);
    s.Mark(true, {"Jura 3"});
    int32_t h = 0;
    QImage img = Draw(s, h);
    test::SavePicture(img, "strat_table_used");
    // torn Kreide 40, Jura 160 (torn j2, j3, torn j4), torn Trias 40; Perm not drawn
    EXPECT_EQ(h, 40 + 160 + 40);
    const int W = 280, jy = Y0 + 40;
    EXPECT_EQ(img.pixel(X0 + 6, jy + 6), rgbOf(Blue));
    EXPECT_EQ(img.pixel(X0 + 6, jy + 154), rgbOf(Blue));
    EXPECT_EQ(img.pixel(X0 + W + 6, jy + 40 + 6), rgbOf(Yellow)); // j3 in the middle
    // the torn boxes are outlines only: j2 above (its straight part meets j3), j4 below
    EXPECT_EQ(img.pixel(X0 + W + 6, jy + 36), qRgb(255, 255, 255));
    EXPECT_TRUE(isDark(img, X0 + W + 100, jy + 40));   // j2's lower edge
    EXPECT_TRUE(isDark(img, X0 + 2 * W, jy + 30));     // its right side, from the middle down
    EXPECT_FALSE(isDark(img, X0 + 2 * W, jy + 5));     // but not above the middle
    EXPECT_TRUE(isDark(img, X0 + W + 140, jy + 130));  // j4's upper edge
    EXPECT_FALSE(isDark(img, X0 + W + 140, jy + 155)); // nothing below its teeth
    // the table ends after the torn Trias; Perm is not drawn
    EXPECT_EQ(inkRows(img, 0, 699, Y0 + h + 2, 759, 0).first, -1);
}

TEST_F(StrataTablePaper, LongNamesWrapInsideTheBox) {
    TStratalist L;
    L.ShowShortname = false;
    L.Font().SetFontHeight(30);
    addUnit(L, nullptr, "q", "Quartär mit sehr langem Namen der Einheit", Yellow);
    QImage img = test::BlankImage(400, 120);
    int32_t h = 0;
    {
        TPainterCanvas c(&img);
        h = L.Draw(TPoint{10, 10}, c);
    }
    test::SavePicture(img, "strat_table_wrap");
    EXPECT_EQ(h, 80);
    const auto [first, last] = inkRows(img, 14, 286, 13, 86, rgbOf(Yellow));
    EXPECT_GT(last - first, 40); // more than one line
    // nothing outside the box
    for (int y = 0; y < img.height(); ++y)
        EXPECT_FALSE(isDark(img, 295, y));
}

TEST(StrataTable, InvisibleTableDrawsNothing) {
    Sample s;
    s.Mark(false, {});
    s.L.Visible = false;
    QImage img = test::BlankImage(200, 200);
    {
        TPainterCanvas c(&img);
        EXPECT_EQ(s.L.Draw(TPoint{0, 0}, c), 0);
    }
    EXPECT_TRUE(allWhite(img));
    TDirect2DCanvas d(&img);
    d.BeginDraw();
    EXPECT_EQ(s.L.Draw(d), 0.0f);
    d.EndDraw();
    EXPECT_TRUE(allWhite(img));
}

/// Records the points of polylines and polygons.
struct PointRecorder : test::TRecordingCanvas {
    std::vector<std::vector<TPoint>> Polylines, Polygons;
    void Polyline(const TPoint* P, size_t N) override { Polylines.emplace_back(P, P + N); }
    void Polygon(const TPoint* P, size_t N) override { Polygons.emplace_back(P, P + N); }
};

/// The same on a device that sets the font's own advances, rounded to whole units, as a printer does.
struct PrinterRecorder : PointRecorder {
    TSize TextExtent(const QString& Text) override {
        TStreamFont font;
        font.Assign(FFont);
        return TSize{static_cast<int32_t>(std::lround(TextBoxWidth(Text, font))), std::abs(FFont.Height)};
    }
};

TEST(StrataTable, TornOutlinePoints) {
    TStratalist L;
    TStrata* u = addUnit(L, nullptr, "a", "A", Red);
    PointRecorder c;
    u->SetDrawStyle(sdsBottom);
    EXPECT_EQ(u->Draw(TPoint{100, 200}, c, 280, 80, true, true), 40);
    u->SetDrawStyle(sdsTop);
    EXPECT_EQ(u->Draw(TPoint{100, 200}, c, 280, 81, true, true), 40);
    ASSERT_EQ(c.Polygons.size(), 2u);
    const std::vector<TPoint>& b = c.Polygons[0];
    ASSERT_EQ(b.size(), 17u);
    EXPECT_EQ(b[0], (TPoint{380, 220}));
    EXPECT_EQ(b[1], (TPoint{380, 200}));
    EXPECT_EQ(b[2], (TPoint{100, 200}));
    EXPECT_EQ(b[3], (TPoint{100, 220}));
    EXPECT_EQ(b[4], (TPoint{120, 210})); // W/14 = 20, R/4 = 10
    EXPECT_EQ(b[5], (TPoint{140, 220}));
    EXPECT_EQ(b[16], (TPoint{360, 210}));
    const std::vector<TPoint>& t = c.Polygons[1];
    ASSERT_EQ(t.size(), 17u);
    EXPECT_EQ(t[1], (TPoint{380, 240}));
    EXPECT_EQ(t[2], (TPoint{100, 240}));
    EXPECT_EQ(t[4], (TPoint{120, 230})); // 3R/4
    EXPECT_EQ(t[5], (TPoint{140, 220}));
    EXPECT_TRUE(c.Texts.empty());
    // sdsNone draws nothing; sdsBoth takes its room and draws nothing
    u->SetDrawStyle(sdsNone);
    EXPECT_EQ(u->Draw(TPoint{0, 0}, c, 280, 80, true, true), 0);
    u->SetDrawStyle(sdsBoth);
    EXPECT_EQ(u->Draw(TPoint{0, 0}, c, 280, 80, true, true), 80);
    EXPECT_EQ(c.Polygons.size(), 2u);
}

// --- legend table on the screen ---

TEST(StrataTableScreen, SameLayoutInDipWithNamesFittedIntoTheirBoxes) {
    Sample s;
    s.L.Font().SetFontHeight(35);
    s.Mark(true, {"Jura 3", "Trias 1", "Trias 2", "Trias 3"});
    addUnit(s.L, s.Jura->Child(2), "j3a", "ein langer Name, der nicht umbricht", Green)->SetUsed(true);
    SetStrataDrawStyles(s.L);
    QImage img = test::BlankImage(700, 400);
    float h = 0;
    {
        TDirect2DCanvas c(&img);
        c.BeginDraw();
        c.RenderTarget().SetTransform(TD2DMatrix3x2F::Translation(10, 10));
        h = s.L.Draw(c);
        c.EndDraw();
    }
    test::SavePicture(img, "strat_table_screen");
    // torn Kreide, Jura (torn j2, j3 with one sub-unit, torn j4), Trias with three, torn Perm
    EXPECT_NEAR(h, MM10ToDIP(40 + 160 + 240 + 40), 1e-3);
    const float w = MM10ToDIP(280), u = MM10ToDIP(80);
    const int jy = 10 + int(MM10ToDIP(40));
    EXPECT_EQ(img.pixel(14, jy + 4), rgbOf(Blue));
    EXPECT_EQ(img.pixel(int(10 + w + 4), int(jy + u / 2 + 4)), rgbOf(Yellow));    // j3
    EXPECT_EQ(img.pixel(int(10 + 2 * w + 4), int(jy + u / 2 + 4)), rgbOf(Green)); // j3a
    // the long name is fitted into its box as on paper: nothing of it beside the box, all of it within
    const int jy3 = int(jy + u / 2), boxLeft = int(10 + 2 * w), boxRight = int(10 + 3 * w);
    EXPECT_EQ(inkRows(img, boxRight + 2, boxRight + 20, jy3, int(jy3 + u), 0).first, -1);
    EXPECT_EQ(inkRows(img, boxLeft - 20, boxLeft - 2, jy3 + 2, int(jy3 + u) - 2, 0).first, -1);
    EXPECT_GE(inkRows(img, boxLeft + 4, boxRight - 4, jy3 + 4, int(jy3 + u) - 4, 0).first, 0);
}

// --- column boxes ---

/// Keeps the leader offset setting of a test.
struct LeaderOffset {
    explicit LeaderOffset(int32_t Value) : Saved(DepthLineOffset) { DepthLineOffset = Value; }
    ~LeaderOffset() { DepthLineOffset = Saved; }
    int32_t Saved;
};

TEST(StrataColumnBox, LeaderLinesAndPushDownOnPaper) {
    LeaderOffset offset(10);
    TStratalist L;
    TStrata* u = addUnit(L, nullptr, "j", "Jura", Blue);
    struct Case {
        TRect Box;
        int32_t DepthWidth;
        int32_t Result;
        std::vector<TPoint> Leader;
        TPoint Text; // top-left of the depth text; on the right its top-right
    } cases[] = {
        // high enough (50 >= clearance 10 + line 20): straight leader to the left
        {{100, 100, 200, 150}, 80, 0, {{100, 150}, {20, 150}}, {20, 130}},
        {{100, 100, 200, 130}, 80, 0, {{100, 130}, {20, 130}}, {20, 110}},
        // 20 high: pushed down by 10 with a kinked leader
        {{100, 100, 200, 120}, 80, 10, {{100, 120}, {90, 120}, {50, 130}, {20, 130}}, {20, 110}},
        // on the right: mirrored, the text ends at the leader's end
        {{100, 100, 200, 150}, -80, 0, {{200, 150}, {280, 150}}, {280, 130}},
        {{100, 100, 200, 105}, -80, 25, {{200, 105}, {210, 105}, {250, 130}, {280, 130}}, {280, 110}},
    };
    for (const Case& c : cases) {
        PrinterRecorder rec;
        rec.Font().Height = 20;
        EXPECT_EQ(u->DrawRect(rec, c.Box, false, false, "2.50", c.DepthWidth, false, 10), c.Result);
        ASSERT_EQ(rec.Polygons.size(), 1u);
        EXPECT_EQ(rec.Polygons[0], (std::vector<TPoint>{{c.Box.Left, c.Box.Top},
                                                        {c.Box.Right, c.Box.Top},
                                                        {c.Box.Right, c.Box.Bottom},
                                                        {c.Box.Left, c.Box.Bottom}}));
        ASSERT_EQ(rec.Polylines.size(), 1u);
        EXPECT_EQ(rec.Polylines[0], c.Leader);
        ASSERT_EQ(rec.Texts.size(), 1u);
        EXPECT_EQ(rec.Texts[0].Text, "2.50");
        TStreamFont f;
        f.Assign(rec.Font());
        const double w = c.DepthWidth < 0 ? TextBoxWidth(QStringLiteral("2.50"), f) : 0;
        EXPECT_NEAR(rec.Texts[0].X + w, c.Text.X, 1);
        EXPECT_EQ(rec.Texts[0].Y, c.Text.Y);
    }
}

TEST(StrataColumnBox, NamesAndMissingLabels) {
    TStratalist L;
    TStrata* u = addUnit(L, nullptr, "j", "Jura", Blue);
    struct Case {
        bool Full, Short;
        const char* Text;
    } cases[] = {{true, true, "j Jura"}, {true, false, "Jura"}, {false, true, "j"}, {false, false, nullptr}};
    for (const Case& c : cases) {
        PointRecorder rec;
        rec.Font().Height = 20;
        // no label without a depth width or a depth text
        EXPECT_EQ(u->DrawRect(rec, TRect{100, 100, 300, 140}, c.Full, c.Short, "2.50", 0, true, 10), 0);
        EXPECT_EQ(u->DrawRect(rec, TRect{100, 100, 300, 140}, c.Full, c.Short, "", 80, true, 10), 0);
        EXPECT_TRUE(rec.Polylines.empty());
        EXPECT_EQ(rec.Polygons.size(), 2u);
        if (!c.Text) {
            EXPECT_TRUE(rec.Texts.empty());
            continue;
        }
        ASSERT_EQ(rec.Texts.size(), 2u);
        // fitted into the box: one line, centred, within the box's width
        const int32_t w = rec.TextWidth(rec.Texts[0].Text);
        EXPECT_EQ(rec.Texts[0].Text, c.Text);
        EXPECT_NEAR(rec.Texts[0].X + w / 2.0, 200, 12);
        EXPECT_GE(rec.Texts[0].X, 100);
    }
}

TEST(StrataColumnBox, ANameItsBoxIsTooLowForIsLeftOutAndSaid) {
    // a box lower than a line of the name at the least height (and the inset above and below it) shows
    // no name, on paper and on screen alike, and says so; one that holds the line shows it inside
    TStratalist L;
    TStrata* u = addUnit(L, nullptr, "j", "Jura", Blue);
    TStreamFont font;
    font.SetFontName(QStringLiteral("Arial"));
    font.SetFontHeight(30);
    const double least = LeastTextBoxLineHeight(font) + 6;
    for (const double h : {least - 2, least + 1, 4 * least}) {
        SCOPED_TRACE(h);
        const bool holds = h > least;
        const TRect box{100, 100, 300, 100 + int32_t(std::ceil(h))};
        PointRecorder rec;
        font.GetFont(rec.Font());
        bool leftOut = !holds;
        u->DrawRect(rec, box, true, true, "2.50", 80, false, 0, &leftOut);
        EXPECT_EQ(leftOut, !holds);
        int names = 0;
        for (const auto& t : rec.Texts) {
            if (t.Text == QStringLiteral("2.50")) continue;
            ++names;
            EXPECT_GE(t.Y, box.Top) << t.Text.toStdString();
            EXPECT_LE(t.Y + std::abs(t.FontHeight), box.Bottom + 1) << t.Text.toStdString();
        }
        EXPECT_EQ(names > 0, holds);

        QImage img = test::BlankImage(100, 100);
        TDirect2DCanvas c(&img);
        c.BeginDraw();
        D2DSetFont(&font, &c);
        bool leftOutOnScreen = !holds;
        u->DrawRect(c, TD2DRectF{10, 10, 90, 10 + MM10ToDIP(float(box.Bottom - box.Top))}, true, true, "2.50",
                    0, false, 0, &leftOutOnScreen);
        c.EndDraw();
        EXPECT_EQ(leftOutOnScreen, !holds);
    }
}

TEST(StrataTable, NamesInRowsLowerThanALineAreLeftOutNotRunAcrossTheRowLines) {
    // rows lower than a line of a name at the least height (with the inset) show no name, and the table
    // says so; rows that hold the line show every name inside its row
    TStratalist L;
    for (const char* name : {"Quartär", "Tertiär", "Kreide", "Jura"})
        addUnit(L, nullptr, QString::fromUtf8(name).left(1).toLower(), QString::fromUtf8(name), Yellow);
    MarkUsedStrata(L, false, {});
    SetStrataDrawStyles(L);
    L.ShowShortname = false;
    L.Font().SetFontName(QStringLiteral("Arial"));
    L.Font().SetFontHeight(30);
    const double least = LeastTextBoxLineHeight(L.Font()) + 6;
    for (const int32_t row : {int32_t(least) - 3, int32_t(std::ceil(least)) + 1, 80}) {
        SCOPED_TRACE(row);
        L.UnitHeight = row;
        const bool holds = row >= least;
        EXPECT_EQ(L.NamesLeftOut(), !holds);
        PointRecorder rec;
        L.Draw(TPoint{0, 0}, rec);
        int names = 0;
        for (const auto& t : rec.Texts) {
            ++names;
            // every row starts at a multiple of the row height
            const int32_t top = (t.Y / row) * row;
            EXPECT_LE(t.Y + std::abs(t.FontHeight), top + row + 1) << t.Text.toStdString() << " at " << t.Y;
        }
        EXPECT_EQ(names, holds ? 4 : 0);
    }
}

TEST(StrataTable, ABandOfATallUnitRepeatsEveryNameWithinIt) {
    // Jura's five series drawn as the band from 120 to 280 into the table: Jura's name and those of the
    // series the band shows stand inside the band; the band's outlines stay within it
    Sample s;
    s.Mark(false, {});
    s.L.Font().SetFontHeight(24);
    s.L.ShowShortname = false;
    PointRecorder rec;
    EXPECT_EQ(s.L.Draw(TPoint{0, 1000}, rec, 1, 2, 120, 160), 400);
    QStringList shown;
    for (const auto& t : rec.Texts) {
        shown << t.Text;
        EXPECT_GE(t.Y, 1000) << t.Text.toStdString();
        EXPECT_LE(t.Y + std::abs(t.FontHeight), 1160) << t.Text.toStdString();
    }
    EXPECT_TRUE(shown.contains(QStringLiteral("Jura"))) << shown.join(", ").toStdString();
    // the series from 80 to 160 and from 240 to 320 half shown (40 units hold a line of 24), the one
    // from 160 to 240 whole; the last not at all
    EXPECT_TRUE(shown.contains(QStringLiteral("Jura 2"))) << shown.join(", ").toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Jura 3"))) << shown.join(", ").toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("Jura 5"))) << shown.join(", ").toStdString();
    const std::vector<int32_t> rows = s.Jura->RowBounds(80);
    EXPECT_EQ(rows, (std::vector<int32_t>{80, 160, 240, 320, 400}));
}

TEST(StrataColumnBox, ALongNameIsFittedIntoItsBox) {
    // the shipped "so Oberer Buntsandstein (Röt)" in a column 10 mm wide: set smaller, wrapped, a word
    // wider than the box broken; nothing beyond the box on paper or screen
    TStratalist L;
    TStrata* u = addUnit(L, nullptr, "so", "Oberer Buntsandstein (R\u00f6t)", Yellow);
    const TRect box{1000, 500, 1100, 1300};
    QImage img = test::BlankImage(1400, 1500);
    {
        TPainterCanvas c(&img);
        c.Font().Name = QStringLiteral("Arial");
        c.Font().Height = 35;
        u->DrawRect(c, box, true, true, QString(), 0, true, 0);
    }
    test::SavePicture(img, "strat_column_long_name");
    int inside = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const bool in = x >= box.Left - 2 && x <= box.Right + 2 && y >= box.Top - 2 && y <= box.Bottom + 2;
            if (!isDark(img, x, y)) continue;
            EXPECT_TRUE(in) << "ink at " << x << "," << y << " outside the box";
            if (!in) return;
            inside += x > box.Left + 3 && x < box.Right - 3 && y > box.Top + 3 && y < box.Bottom - 3;
        }
    EXPECT_GT(inside, 100) << "the name is drawn";
}

TEST(StrataColumnBox, ScreenPushDownAndRender) {
    LeaderOffset offset(10);
    TStratalist L;
    TStrata* jura = addUnit(L, nullptr, "j", "Jura", Blue);
    TStrata* trias = addUnit(L, nullptr, "t", "Trias", Red);
    QImage img = test::BlankImage(420, 260);
    float th = 0, d1 = 0, d2 = 0, d3 = 0;
    {
        TDirect2DCanvas c(&img);
        c.BeginDraw();
        c.Font().Height = -12;
        // the label's line as its text box sets it, as on paper
        th = MM10ToDIP(static_cast<float>(std::ceil(TextBoxLineHeight(StreamFontOfScreen(c)))));
        // a high box with its label on the left, a low one (pushed down), and one labelled on the right
        d1 = jura->DrawRect(c, TD2DRectF{150, 20, 250, 120}, true, true, "3.00 m", 120, false, 5);
        d2 = trias->DrawRect(c, TD2DRectF{150, 120, 250, 130}, true, false, "3.40 m", 120, false, 5);
        d3 = jura->DrawRect(c, TD2DRectF{150, 130, 250, 200}, false, true, "5.20 m", -120, true, 5);
        c.EndDraw();
    }
    test::SavePicture(img, "strat_column_screen");
    EXPECT_EQ(d1, 0);
    EXPECT_FLOAT_EQ(d2, th + 5 - 10);
    EXPECT_EQ(d3, 0);
    EXPECT_EQ(img.pixel(160, 30), rgbOf(Blue));
    EXPECT_EQ(img.pixel(160, 124), rgbOf(Red));
    // straight leader of the first box at y = 120 out to x = 30, kinked one of the second down to 130 + d2
    EXPECT_TRUE(hasInk(img, 100, 120) || hasInk(img, 100, 119));
    const int yd = int(130 + d2);
    EXPECT_TRUE(hasInk(img, 40, yd) || hasInk(img, 40, yd - 1));
    EXPECT_FALSE(hasInk(img, 40, 130) || hasInk(img, 40, 131));
    // the kink starts at the leader offset and runs 40 units down-left
    EXPECT_TRUE(hasInk(img, int(150 - MM10ToDIP(10)) - 1, 130) ||
                hasInk(img, int(150 - MM10ToDIP(10)) - 1, 129));
    // the right-side label of the third box
    EXPECT_TRUE(hasInk(img, 330, 200) || hasInk(img, 330, 199));
    EXPECT_GE(inkRows(img, 260, 369, 180, 198, 0).first, 0); // its text stands on the leader
}

TEST(StrataColumnBox, PaperColumnPicture) {
    LeaderOffset offset(10);
    TStratalist L;
    TStrata* units[] = {addUnit(L, nullptr, "q", "Quartär", Yellow), addUnit(L, nullptr, "j", "Jura", Blue),
                        addUnit(L, nullptr, "t", "Trias", Red)};
    QImage img = test::BlankImage(500, 420);
    {
        TPainterCanvas c(&img);
        c.Font().Height = -20;
        // boxes of a column 3 m, 3.1 m and 4 m deep at 1:100, 10 units per 0.1 m; the label clearance
        // grows by the push-down of the box above
        const int32_t bottoms[] = {20, 320, 330, 380};
        int32_t last = 0;
        const char* depths[] = {"3.00", "3.10", "3.60"};
        for (int i = 0; i < 3; ++i)
            last = units[i]->DrawRect(c, TRect{200, bottoms[i], 300, bottoms[i + 1]}, true, true, depths[i],
                                      120, i == 2, 10 + last);
        EXPECT_GT(last, 0);
    }
    test::SavePicture(img, "strat_column_paper");
    EXPECT_EQ(img.pixel(210, 30), rgbOf(Yellow));
    EXPECT_EQ(img.pixel(210, 325), rgbOf(Blue));
    EXPECT_TRUE(isDark(img, 120, 320)); // straight leader under Quartär
    EXPECT_TRUE(isDark(img, 200, 300)); // outline
}

} // namespace
} // namespace kv
