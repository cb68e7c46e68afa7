#include "core/foundation/gdi/recording_canvas.h"
#include "core/foundation/symbols/symbol_fill.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/settings/settings_variables.h"
#include "platform/cad/cad_application.h"
#include "platform/gdi/metafile_canvas.h"
#include "platform/gdi/painter_canvas.h"
#include "platform/gdi/wmf_canvas.h"
#include "platform/rtl/random.h"
#include "support/dxf_check.h"

#include <QJsonArray>
#include <QPainter>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <functional>
#include <limits>

using namespace kv;

namespace {

const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBlack = qRgb(0, 0, 0);

/// A library of plain symbols: 1 = black square cell, 2 = grey square, 3 = small dot, each 100 x 100
/// unless said otherwise; a full cell rectangle makes coverage easy to see.
class FillTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedColorPrint = ColorPrint;
        add(1, clBlack, dmRegular);
        add(2, RGBColor(128, 128, 128), dmRegular);
        add(3, clBlack, dmDominant);
        add(4, RGBColor(0, 0, 255), dmRegular, 50, 50);
        RandSeed(1);
    }
    void TearDown() override { ColorPrint = savedColorPrint; }

    TSymbol* add(int32_t id, TColor c, TDrawMethod m, int32_t w = 100, int32_t h = 100) {
        auto* s = new TSymbol;
        s->ID = id;
        s->DrawMethod = m;
        s->SetRealwidth(w);
        s->SetRealheight(h);
        s->Color = c;
        auto* r = new TDrawRect;
        r->X1 = 0, r->Y1 = 0, r->X2 = w, r->Y2 = h;
        r->PenColor = c;
        r->BrushColor = c;
        s->Add(r);
        lib.Add(s);
        return s;
    }
    static TPatternStruc pattern(std::initializer_list<std::pair<int32_t, TPosition>> entries) {
        TPatternStruc p;
        for (TPaintInfo& i : p) i = TPaintInfo{poFull, -1};
        size_t k = 0;
        for (auto [id, pos] : entries) p[k++] = TPaintInfo{pos, id};
        return p;
    }
    QImage fill(const TPatternStruc& p, int w, int h, TColor left = clWhite, TColor right = clWhite, int pct = 100) {
        QImage img = test::BlankImage(w + 20, h + 20);
        TPainterCanvas c(&img);
        lib.DrawArea(0, 0, w, h, c, p, left, right, pct);
        EXPECT_FALSE(c.HasClipRgn()); // the fill leaves no clip behind
        return img;
    }

    TSymbolList lib;
    bool savedColorPrint = false;
};

} // namespace

TEST_F(FillTest, NothingWithoutSymbolsNotEvenColour) {
    ColorPrint = true;
    QImage img = fill(pattern({{-1, poFull}, {77, poFull}}), 100, 100, clRed, clRed);
    EXPECT_EQ(test::CountColor(img, kWhite, img.rect()), img.width() * img.height());
}

TEST_F(FillTest, FarCoordinatesDoNotWrapRound) {
    // an area at the far ends of the coordinate range, from a damaged file: split, middle and clip
    // are formed without wrapping round; nothing lands on the small sheet
    ColorPrint = true;
    const int32_t Min = std::numeric_limits<int32_t>::min();
    for (int32_t x1 : {Min, Min + 1000}) {
        for (auto p : {pattern({{1, poFull}}), pattern({{3, poLeft}, {2, poRight}})}) {
            QImage img = test::BlankImage(120, 120);
            TPainterCanvas c(&img);
            lib.DrawArea(x1, Min, x1 + 50, Min + 50, c, p, clRed, clGreen, 70);
            EXPECT_EQ(test::CountColor(img, kWhite, img.rect()), img.width() * img.height()) << x1;
        }
    }
}

TEST_F(FillTest, ColourSplitAndClip) {
    ColorPrint = true;
    TSymbol* dot = add(5, clBlack, dmRegular); // a 10 x 10 square in a 100 x 100 cell
    static_cast<TDrawRect*>(dot->Action(0))->X2 = 10;
    static_cast<TDrawRect*>(dot->Action(0))->Y2 = 10;
    auto p = pattern({{5, poFull}});
    QImage img = fill(p, 101, 50, clRed, clGreen, 70);
    test::SavePicture(img, "fill_colour_split");
    EXPECT_EQ(img.pixel(5, 5), kBlack);            // the tile over the colour
    EXPECT_EQ(img.pixel(60, 30), qRgb(255, 0, 0)); // left colour up to 70
    EXPECT_EQ(img.pixel(75, 30), qRgb(0, 128, 0)); // right colour from 70 on
    EXPECT_EQ(img.pixel(101, 30), qRgb(0, 128, 0));
    EXPECT_EQ(img.pixel(104, 10), kWhite);         // nothing past X2 + 1: clipped
    ColorPrint = false;
    QImage plain = fill(p, 101, 50, clRed, clGreen, 70);
    EXPECT_EQ(plain.pixel(75, 10), kWhite);
}

TEST_F(FillTest, ColourOnlyWhenTheFirstEntryNamesASymbol) {
    ColorPrint = true;
    QImage img = fill(pattern({{-1, poFull}, {4, poRight}}), 200, 50, clRed, clRed);
    EXPECT_EQ(img.pixel(20, 20), kWhite);
}

TEST_F(FillTest, DominantHalfWhitensTheRightHalf) {
    QImage img = fill(pattern({{3, poLeft}}), 200, 100);
    EXPECT_EQ(img.pixel(50, 50), kBlack);
    EXPECT_EQ(img.pixel(150, 50), kWhite);
    QImage withSecondary = fill(pattern({{3, poLeft}, {-1, poFull}, {4, poFull}}), 200, 100);
    EXPECT_EQ(withSecondary.pixel(150, 50), qRgb(0, 0, 255));
}

TEST_F(FillTest, MixedFillsByPlacement) {
    QImage right = fill(pattern({{1, poRight}}), 300, 100);
    EXPECT_EQ(right.pixel(100, 50), kWhite); // rows start at the middle
    EXPECT_EQ(right.pixel(200, 50), kBlack);
    QImage left = fill(pattern({{2, poLeft}}), 300, 100);
    EXPECT_EQ(left.pixel(50, 50), qRgb(128, 128, 128));
    EXPECT_EQ(left.pixel(250, 50), qRgb(128, 128, 128)); // right half: the first found symbol
}

TEST_F(FillTest, RegionsAndSingleTiles) {
    QImage img = test::BlankImage(300, 300);
    {
        TPainterCanvas c(&img);
        lib.DrawRegion({{0, 0}, {200, 0}}, pattern({{1, poFull}}), c);
        EXPECT_EQ(test::CountColor(img, kBlack, img.rect()), 0); // two points: nothing
        lib.DrawRegion({{0, 0}, {200, 0}, {0, 200}}, pattern({{1, poFull}}), c);
        EXPECT_FALSE(c.HasClipRgn());
    }
    EXPECT_EQ(img.pixel(20, 20), kBlack);
    EXPECT_EQ(img.pixel(150, 150), kWhite); // outside the triangle

    QImage tiles = test::BlankImage(400, 300);
    tiles.fill(Qt::green);
    {
        TPainterCanvas c(&tiles);
        lib.FillSymbol(0, 0, 250, 100, 2, c);
        lib.FillSymbol(0, 200, 0, 200, 4, c); // an empty extent: one cell
        // two whole columns, the rows cut: the overhang below is whitened, nothing beside the box
        lib.FillSymbol(100, 200, 200, 230, 4, c);
    }
    test::SavePicture(tiles, "fill_symbol");
    EXPECT_EQ(tiles.pixel(240, 50), qRgb(128, 128, 128));
    EXPECT_EQ(tiles.pixel(280, 50), kWhite); // the overhang of the third column is whitened
    EXPECT_EQ(tiles.pixel(320, 50), qRgb(0, 255, 0));
    EXPECT_EQ(tiles.pixel(25, 225), qRgb(0, 0, 255));
    EXPECT_EQ(tiles.pixel(75, 225), qRgb(0, 255, 0));
    EXPECT_EQ(tiles.pixel(150, 215), qRgb(0, 0, 255));
    EXPECT_EQ(tiles.pixel(150, 240), kWhite);
    EXPECT_EQ(tiles.pixel(225, 240), qRgb(0, 255, 0));
    EXPECT_EQ(tiles.pixel(225, 215), qRgb(0, 255, 0));
}

TEST_F(FillTest, SymbolsWithoutSizeAreSkipped) {
    add(9, clBlack, dmRegular, 0, 100);
    QImage img = fill(pattern({{9, poFull}}), 100, 100);
    EXPECT_EQ(test::CountColor(img, kBlack, img.rect()), 0);
}

TEST_F(FillTest, CadTilesAreCutAtTheAreasEdges) {
    // areas lower or narrower than one cell get their pattern as well as larger ones: partial tiles at the
    // edges, every entity (read back by an independent reader) within the area, the cells covering it whole
    ColorPrint = false;
    TSymbol* shapes = add(5, clBlack, dmRegular); // a cell of every kind of primitive, each crossing the cell
    auto* line = new TDrawLine;
    line->X1 = 0, line->Y1 = 0, line->X2 = 100, line->Y2 = 100;
    shapes->Add(line);
    auto* circle = new TDrawCircle;
    circle->X1 = 10, circle->Y1 = 10, circle->X2 = 90, circle->Y2 = 70;
    circle->BrushStyle = bsSolid, circle->BrushColor = clRed;
    shapes->Add(circle);
    auto* poly = new TDrawPolygon;
    poly->Points[0] = {0, 0}, poly->Points[1] = {100, 20}, poly->Points[2] = {50, 100};
    poly->NumPoints = 3, poly->BrushStyle = bsSolid, poly->BrushColor = clGreen;
    shapes->Add(poly);
    auto* arc = new TDrawArc;
    arc->X1 = 0, arc->Y1 = 0, arc->X2 = 100, arc->Y2 = 100, arc->X3 = 100, arc->Y3 = 50, arc->X4 = 0, arc->Y4 = 50;
    shapes->Add(arc);
    struct {
        const char* what;
        std::function<void(IAcadApplication&, const TRect&)> fill;
    } kinds[] = {
        {"mixed", [&](IAcadApplication& a, const TRect& r) {
             lib.DrawAreaDWG(r.Left, r.Top, r.Right, r.Bottom, a, pattern({{1, poFull}}), false, clWhite, clWhite, 100);
         }},
        {"dominant", [&](IAcadApplication& a, const TRect& r) {
             lib.DrawAreaDWG(r.Left, r.Top, r.Right, r.Bottom, a, pattern({{3, poFull}}), false, clWhite, clWhite, 100);
         }},
        {"dominant half", [&](IAcadApplication& a, const TRect& r) {
             lib.DrawAreaDWG(r.Left, r.Top, r.Right, r.Bottom, a, pattern({{3, poLeft}, {-1, poFull}, {1, poFull}}),
                             false, clWhite, clWhite, 100);
         }},
        {"single symbol", [&](IAcadApplication& a, const TRect& r) {
             lib.FillSymbolDWG(r.Left, r.Top, r.Right, r.Bottom, 1, a);
         }},
        {"every primitive", [&](IAcadApplication& a, const TRect& r) {
             lib.DrawAreaDWG(r.Left, r.Top, r.Right, r.Bottom, a, pattern({{5, poFull}}), false, clWhite, clWhite, 100);
         }},
    };
    const TRect areas[] = {{0, 0, 250, 250}, {100, 300, 350, 340}, {10, 0, 40, 230}, {0, 0, 7, 5}};
    for (const auto& k : kinds) {
        for (const TRect& r : areas) {
            SCOPED_TRACE(std::string(k.what) + " " + std::to_string(r.Left) + "," + std::to_string(r.Top) + "-" +
                         std::to_string(r.Right) + "," + std::to_string(r.Bottom));
            IAcadApplication app;
            app.AddDocument();
            k.fill(app, r);
            QTemporaryDir dir;
            app.ActiveDocument().SaveAs(dir.filePath("fill.dxf"), acSaveTypeDXF);
            const QJsonObject dxf = test::ReadDxfWithEzdxf(dir.filePath("fill.dxf"));
            const QJsonArray entities = dxf["entities"].toArray();
            ASSERT_FALSE(entities.isEmpty());
            const double eps = 1e-6;
            for (const QJsonValue& v : entities) {
                const QJsonArray e = v.toObject()["extent"].toArray();
                ASSERT_EQ(e.size(), 4) << v.toObject()["type"].toString().toStdString();
                EXPECT_GE(e[0].toDouble(), r.Left - eps) << v.toObject()["type"].toString().toStdString();
                EXPECT_GE(e[1].toDouble(), -r.Bottom - eps) << v.toObject()["type"].toString().toStdString();
                EXPECT_LE(e[2].toDouble(), r.Right + eps) << v.toObject()["type"].toString().toStdString();
                EXPECT_LE(e[3].toDouble(), -r.Top + eps) << v.toObject()["type"].toString().toStdString();
            }
            if (std::string(k.what) == "every primitive") {
                const std::string written = test::EntityKinds(dxf);
                for (const char* t : {"LINE", "HATCH", "LWPOLYLINE"}) EXPECT_NE(written.find(t), std::string::npos) << t;
                continue;
            }
            // the cells' solids cover the area whole, with no gap and no overlap
            double covered = 0;
            for (const QJsonObject& solid : test::EntitiesOfType(dxf, "SOLID")) {
                const QJsonArray e = solid["extent"].toArray();
                covered += (e[2].toDouble() - e[0].toDouble()) * (e[3].toDouble() - e[1].toDouble());
            }
            EXPECT_NEAR(covered, double(r.Right - r.Left) * (r.Bottom - r.Top), 1e-3);
        }
    }
}

TEST_F(FillTest, CadLastRowReachesBelowOnlyWhenAsked) {
    for (bool outside : {false, true}) {
        IAcadApplication app;
        app.AddDocument();
        lib.DrawAreaDWG(0, 0, 250, 250, app, pattern({{1, poFull}}), outside, clWhite, clWhite, 100);
        double lowest = 0;
        const IAcadModelSpace& space = app.ActiveDocument().ModelSpace();
        for (int i = 0; i < space.Count(); ++i)
            if (auto* e = dynamic_cast<const IAcadSolid*>(space.Item(i)))
                for (int c = 0; c < 4; ++c) lowest = std::min(lowest, e->Coordinate(c).Y);
        EXPECT_EQ(lowest, outside ? -300 : -250) << outside;
    }
}

TEST_F(FillTest, CadSymbolPrimitives) {
    TSymbol* s = add(20, clBlack, dmRegular);
    auto* line = new TDrawLine;
    line->X1 = 0, line->Y1 = 10, line->X2 = 100, line->Y2 = 10;
    line->PenColor = clRed;
    s->Add(line);
    auto* arc = new TDrawArc;
    arc->X1 = 0, arc->Y1 = 0, arc->X2 = 100, arc->Y2 = 100, arc->X3 = 100, arc->Y3 = 50, arc->X4 = 0, arc->Y4 = 50;
    s->Add(arc);
    auto* pie = new TDrawPie;
    s->Add(pie);
    IAcadApplication app;
    app.AddDocument();
    lib.DrawSymbolDWG(1000, 2000, 20, app);
    QTemporaryDir dir;
    app.ActiveDocument().SaveAs(dir.filePath("sym.dxf"), acSaveTypeDXF);
    QJsonObject dxf = test::ReadDxfWithEzdxf(dir.filePath("sym.dxf"));
    EXPECT_EQ(test::EntityKinds(dxf), "SOLID LWPOLYLINE LINE ELLIPSE"); // the pie writes nothing
    QJsonObject l = test::FirstOfType(dxf, "LINE");
    EXPECT_EQ(test::XY(l["start"]), (std::pair<double, double>{1000, -2010}));
    EXPECT_EQ(l["true_color"].toInt(), 0xFF0000);
}

TEST_F(FillTest, CadFarCoordinatesSaturate) {
    // a symbol placed at the far ends of the coordinate range (a damaged file): every primitive's sum
    // and its negation for the drawing's upward y saturate instead of wrapping round
    const int32_t Min = std::numeric_limits<int32_t>::min(), Max = std::numeric_limits<int32_t>::max();
    TSymbol* s = add(20, clBlack, dmRandom);
    s->DeleteBackground = true;
    auto* line = new TDrawLine;
    line->X1 = -10, line->Y1 = -10, line->X2 = 100, line->Y2 = 10;
    s->Add(line);
    auto* poly = new TDrawPolygon;
    poly->Points[0] = {-10, -10}, poly->Points[1] = {100, 0}, poly->Points[2] = {0, 100};
    poly->NumPoints = 3;
    s->Add(poly);
    auto* arc = new TDrawArc;
    arc->X1 = -10, arc->Y1 = -10, arc->X2 = 100, arc->Y2 = 100, arc->X3 = 100, arc->Y3 = 50, arc->X4 = 0,
    arc->Y4 = 50;
    s->Add(arc);
    s->DrawMethod = dmRegular; // placed exactly, so that the line's ends can be told
    struct {
        int32_t x, y;
        TCadPoint start, end;
    } cases[] = {
        {0, 0, {-10, 10}, {100, -10}},
        {Min, Min, {Min, Max}, {Min + 100.0, -(Min + 10.0)}},
        {Max, Max, {Max - 10.0, -(Max - 10.0)}, {Max, -Max}},
        {Min, Max, {Min, -(Max - 10.0)}, {Min + 100.0, -Max}},
    };
    for (auto c : cases) {
        IAcadApplication app;
        app.AddDocument();
        lib.DrawSymbolDWG(c.x, c.y, 20, app);
        const IAcadModelSpace& space = app.ActiveDocument().ModelSpace();
        const IAcadLine* l = nullptr;
        for (int i = 0; i < space.Count(); ++i)
            if (auto* e = dynamic_cast<const IAcadLine*>(space.Item(i))) l = e;
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->StartPoint().X, c.start.X) << c.x << " " << c.y;
        EXPECT_EQ(l->StartPoint().Y, c.start.Y) << c.x << " " << c.y;
        EXPECT_EQ(l->EndPoint().X, c.end.X) << c.x << " " << c.y;
        EXPECT_EQ(l->EndPoint().Y, c.end.Y) << c.x << " " << c.y;
    }
    s->DrawMethod = dmRandom; // the random shift saturates too
    IAcadApplication app;
    app.AddDocument();
    lib.DrawSymbolDWG(Max, Max, 20, app);
    EXPECT_GT(app.ActiveDocument().ModelSpace().Count(), 3);
}

TEST_F(FillTest, CadFillsOfFarAreasStayOnTheSheet) {
    // areas running far past the sheet (a layer whose bottom saturates, from a damaged file) are tiled
    // only on the drawing's sheet, so the fill finishes; an area on the sheet is tiled as without one
    ColorPrint = true;
    const int32_t Min = std::numeric_limits<int32_t>::min(), Max = std::numeric_limits<int32_t>::max();
    const TRect sheet{0, 0, 2100, 2970};
    struct {
        const char* what;
        std::function<void(IAcadApplication&, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2)> fill;
    } kinds[] = {
        {"dominant",
         [&](IAcadApplication& a, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
             lib.DrawAreaDWG(x1, y1, x2, y2, a, pattern({{3, poFull}}), false, clRed, clRed, 100);
         }},
        {"dominant half",
         [&](IAcadApplication& a, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
             lib.DrawAreaDWG(x1, y1, x2, y2, a, pattern({{3, poLeft}, {-1, poFull}, {4, poFull}}), true,
                             clRed, clGreen, 70);
         }},
        {"left and right",
         [&](IAcadApplication& a, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
             lib.DrawAreaDWG(x1, y1, x2, y2, a, pattern({{1, poLeft}, {4, poRight}}), false, clRed, clGreen,
                             50);
         }},
        {"single symbol", [&](IAcadApplication& a, int32_t x1, int32_t y1, int32_t x2,
                              int32_t y2) { lib.FillSymbolDWG(x1, y1, x2, y2, 1, a); }},
    };
    struct {
        int32_t x1, y1, x2, y2;
    } far[] = {{0, 100, 400, Max},
               {0, Min, 400, Max},
               {Min, 0, Max, 400},
               {Min, Min, Max, Max},
               {Max - 7, 0, Max, Max}};
    for (const auto& k : kinds) {
        for (auto a : far) {
            IAcadApplication app;
            app.AddDocument();
            app.ActiveDocument().SetLimits(sheet);
            k.fill(app, a.x1, a.y1, a.x2, a.y2);
            const IAcadModelSpace& space = app.ActiveDocument().ModelSpace();
            int solids = 0;
            for (int i = 0; i < space.Count(); ++i)
                if (auto* e = dynamic_cast<const IAcadSolid*>(space.Item(i))) {
                    if (e->TrueColor() == 0xFF0000 || e->TrueColor() == 0x008000) continue; // the colours
                    ++solids;
                    // every tile starts within a few tiles of the sheet
                    EXPECT_GE(e->Coordinate(0).X, sheet.Left - 300) << k.what;
                    EXPECT_LE(e->Coordinate(0).X, sheet.Right + 100) << k.what;
                    EXPECT_LE(e->Coordinate(0).Y, -(sheet.Top - 300.0)) << k.what;
                    EXPECT_GE(e->Coordinate(0).Y, -(sheet.Bottom + 100.0)) << k.what;
                }
            EXPECT_LT(solids, 5000) << k.what << " " << a.y1 << " " << a.y2;
        }
        // on the sheet: the same drawing as without limits
        auto entities = [&](bool limited) {
            IAcadApplication app;
            app.AddDocument();
            if (limited) app.ActiveDocument().SetLimits(sheet);
            RandSeed(5);
            k.fill(app, 100, 100, 450, 750);
            std::vector<std::pair<double, double>> at;
            const IAcadModelSpace& space = app.ActiveDocument().ModelSpace();
            for (int i = 0; i < space.Count(); ++i)
                if (auto* e = dynamic_cast<const IAcadSolid*>(space.Item(i)))
                    at.emplace_back(e->Coordinate(0).X, e->Coordinate(0).Y);
            return at;
        };
        const auto free = entities(false);
        EXPECT_GT(free.size(), 4u) << k.what;
        EXPECT_EQ(entities(true), free) << k.what;
    }
}

TEST_F(FillTest, AClipSurvivesAFill) {
    QImage img = test::BlankImage(300, 300);
    TPainterCanvas c(&img);
    c.IntersectClipRect(0, 0, 150, 300); // a printed tile's own clip
    TRegion before = c.ClipRgn();
    lib.DrawArea(0, 0, 300, 100, c, pattern({{1, poFull}}), clWhite, clWhite, 100);
    lib.DrawRegion({{0, 150}, {300, 150}, {300, 300}, {0, 300}}, pattern({{1, poFull}}), c);
    EXPECT_TRUE(c.HasClipRgn());
    EXPECT_EQ(c.ClipRgn(), before);
    c.Pen() = TPen{clBlack, 1, psSolid};
    EXPECT_EQ(img.pixel(100, 50), kBlack);
    EXPECT_EQ(img.pixel(200, 50), kWhite); // the fill kept inside the tile's clip too
    EXPECT_EQ(img.pixel(200, 200), kWhite);
}

TEST_F(FillTest, ASeededGeneratorGivesTheSameFillTwice) {
    TSymbol* s = add(30, clBlack, dmRandom, 40, 40);
    static_cast<TDrawRect*>(s->Action(0))->X2 = 5;
    static_cast<TDrawRect*>(s->Action(0))->Y2 = 5;
    auto p = pattern({{30, poFull}, {2, poRight}});
    RandSeed(42);
    QImage a = fill(p, 300, 200);
    RandSeed(42);
    QImage b = fill(p, 300, 200);
    RandSeed(43);
    QImage c = fill(p, 300, 200);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST_F(FillTest, NoColourIsNeverPainted) {
    ColorPrint = true;
    TSymbol* dot = add(5, clBlack, dmRegular);
    static_cast<TDrawRect*>(dot->Action(0))->X2 = 10;
    static_cast<TDrawRect*>(dot->Action(0))->Y2 = 10;
    QImage img = test::BlankImage(200, 100);
    img.fill(Qt::green);
    {
        TPainterCanvas c(&img);
        lib.DrawArea(0, 0, 100, 50, c, pattern({{5, poFull}}), clNone, clRed, 50);
        lib.Symbol(0)->Color = clNone;
        lib.FillSymbolColor(100, 0, 200, 100, 1, c);
    }
    EXPECT_EQ(img.pixel(30, 30), qRgb(0, 255, 0)); // the left colour is none: the background shows
    EXPECT_EQ(img.pixel(70, 30), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(150, 50), qRgb(0, 255, 0));
}

TEST_F(FillTest, AnAreaWhollyOffTheDeviceTilesNothing) {
    // an area far to the right of a reduced sheet (a damaged file): its clip misses the device, so
    // not one tile is placed; an area on the sheet is tiled as ever
    struct TCountingCanvas : test::TRecordingCanvas {
        int Cells = 0;
        void Rectangle(int32_t, int32_t, int32_t, int32_t) override { ++Cells; }
        void Polygon(const TPoint*, size_t) override { ++Cells; }
        std::optional<TRect> DeviceBounds() const override { return TRect{0, 0, 240, 240}; }
    };
    ColorPrint = false;
    for (auto [x, cells] : {std::pair{500 * 1000 * 1000, 0}, std::pair{0, 9}}) {
        TCountingCanvas c;
        c.SetMapMode(MM_ANISOTROPIC);
        c.SetWindowExtEx(254, 254);
        c.SetViewportExtEx(24, 24);
        lib.DrawArea(x, 0, x + 299, 299, c, pattern({{1, poFull}}), clWhite, clWhite, 100);
        EXPECT_EQ(c.Cells, cells) << x;
    }
    // the canvas's visible part: nothing when the clip misses the device
    TCountingCanvas c;
    EXPECT_EQ(CanvasVisibleRect(c), (TRect{0, 0, 240, 240}));
    c.IntersectClipRect(300, 0, 400, 100);
    const std::optional<TRect> none = CanvasVisibleRect(c);
    ASSERT_TRUE(none.has_value());
    EXPECT_LT(none->Right, none->Left);
}

TEST_F(FillTest, AMetafileRecordsOnlyTheTilesInsideItsPicture) {
    // a fill from one end of the coordinate range to the other on a picture of 300 x 300 units
    // records no more than a fill of the picture alone: the picture's frame bounds the tiling
    const int32_t Min = std::numeric_limits<int32_t>::min() + 1, Max = std::numeric_limits<int32_t>::max() - 1;
    ColorPrint = false;
    QTemporaryDir dir;
    auto records = [&](bool Wmf, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
        const QString file = dir.filePath(Wmf ? "fill.wmf" : "fill.emf");
        auto draw = [&](auto& c) {
            lib.DrawArea(X1, Y1, X2, Y2, c, pattern({{1, poFull}}), clWhite, clWhite, 100);
            const int32_t n = c.RecordCount();
            c.Close();
            return n;
        };
        if (Wmf) {
            TWmfCanvas c(file, TSize{300, 300});
            return draw(c);
        }
        TMetafileCanvas c(file, TSize{300, 300});
        c.SetMapMode(MM_ANISOTROPIC);
        c.SetWindowExtEx(1, 1);
        c.SetViewportExtEx(1, 1);
        return draw(c);
    };
    for (const bool wmf : {false, true}) {
        const int32_t picture = records(wmf, 0, 0, 299, 299);
        EXPECT_GT(picture, 9) << wmf; // the nine cells of the picture are there
        EXPECT_LE(records(wmf, 0, 0, 299, 100000), 4 * picture) << wmf; // a thousand rows past the foot
        EXPECT_LE(records(wmf, 0, Min, 299, Max), 4 * picture) << wmf;
        EXPECT_LE(records(wmf, Min, Min, Max, Max), 4 * picture) << wmf;
    }
}

TEST_F(FillTest, AnAreaFarPastTheSheetIsTiledOnlyWhereItShows) {
    // a layer reaching from far above the sheet to the end of the coordinate range (a damaged file,
    // or a long layer on a later page): only the rows on the sheet are tiled, so the fill finishes,
    // and what shows is the same grid of tiles as a fill of the visible part
    const int32_t Max = std::numeric_limits<int32_t>::max();
    const int32_t FarUp = -100 * 1000 * 1000; // on the 100-unit grid of the tiles
    struct Case {
        const char* what;
        double scale;   // a widget painter's own scale: the sheet is then 1 / scale canvas pixels high
        bool oneSymbol; // no random picks: the same picture as the visible part alone
        std::function<void(TCanvas&, int32_t Y1, int32_t Y2)> draw;
    };
    const Case cases[] = {
        {"dominant", 1, true,
         [&](TCanvas& c, int32_t y1, int32_t y2) {
             lib.DrawArea(0, y1, 99, y2, c, pattern({{1, poFull}}), clWhite, clWhite, 100);
         }},
        {"dominant, scaled painter", 0.5, true,
         [&](TCanvas& c, int32_t y1, int32_t y2) {
             lib.DrawArea(0, y1, 99, y2, c, pattern({{1, poFull}}), clWhite, clWhite, 100);
         }},
        {"left and right", 1, false,
         [&](TCanvas& c, int32_t y1, int32_t y2) {
             lib.DrawArea(0, y1, 199, y2, c, pattern({{1, poLeft}, {2, poRight}}), clWhite, clWhite, 100);
         }},
        {"region", 1, false,
         [&](TCanvas& c, int32_t y1, int32_t y2) {
             lib.DrawRegion({{0, y1}, {199, y1}, {199, y2}, {0, y2}}, pattern({{1, poFull}, {2, poFull}}), c);
         }},
        {"single symbol", 1, true,
         [&](TCanvas& c, int32_t y1, int32_t y2) { lib.FillSymbol(0, y1, 200, y2, 1, c); }},
    };
    for (const Case& k : cases) {
        auto render = [&](int32_t y1, int32_t y2) {
            QImage img = test::BlankImage(220, 120);
            QPainter painter(&img);
            painter.scale(k.scale, k.scale);
            TPainterCanvas c(&painter);
            k.draw(c, y1, y2);
            return img;
        };
        QImage far = render(FarUp, Max - 7);
        QImage near = render(0, 1000);
        EXPECT_GT(test::CountColor(far, kBlack, far.rect()), 1000) << k.what;
        EXPECT_EQ(test::CountColor(far, kWhite, QRect(0, 0, int(99 * k.scale), 120)), 0) << k.what;
        if (k.oneSymbol) EXPECT_EQ(far, near) << k.what;
    }
}
