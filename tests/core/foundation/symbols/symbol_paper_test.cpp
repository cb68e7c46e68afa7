#include "core/foundation/symbols/symbol.h"
#include "platform/gdi/painter_canvas.h"
#include "platform/rtl/random.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <limits>
#include <tuple>

using namespace kv;

namespace {

const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlue = qRgb(0, 0, 255);

/// One cell of every primitive, 100 x 100 each, side by side.
std::vector<std::unique_ptr<TDrawAction>> everyPrimitive() {
    std::vector<std::unique_ptr<TDrawAction>> v;
    auto line = std::make_unique<TDrawLine>();
    line->X1 = 10, line->Y1 = 10, line->X2 = 90, line->Y2 = 90;
    v.push_back(std::move(line));
    for (int kind : {diRectangle, diCircle, diEllipse, diRoundRect}) {
        auto r = NewDrawAction(kind);
        auto* l = static_cast<TDrawLine*>(r.get());
        l->X1 = 10, l->Y1 = 20, l->X2 = 90, l->Y2 = 80;
        l->BrushColor = clBlue;
        if (auto* rr = dynamic_cast<TDrawRoundRect*>(r.get())) rr->X3 = rr->Y3 = 30;
        v.push_back(std::move(r));
    }
    for (int kind : {diPolyline, diPolygon}) {
        auto p = NewDrawAction(kind);
        auto* pl = static_cast<TDrawPolyLine*>(p.get());
        pl->Points[0] = {10, 90}, pl->Points[1] = {50, 10}, pl->Points[2] = {90, 90};
        pl->NumPoints = 3;
        pl->BrushColor = clBlue;
        v.push_back(std::move(p));
    }
    for (int kind : {diArc, diChord, diPie}) {
        auto a = NewDrawAction(kind);
        auto* arc = static_cast<TDrawArc*>(a.get());
        arc->X1 = 10, arc->Y1 = 10, arc->X2 = 90, arc->Y2 = 90;
        arc->X3 = 90, arc->Y3 = 50, arc->X4 = 10, arc->Y4 = 50; // the upper half, counter-clockwise
        arc->BrushColor = clBlue;
        v.push_back(std::move(a));
    }
    return v;
}

} // namespace

TEST(SymbolPaper, EveryPrimitiveDraws) {
    auto actions = everyPrimitive();
    QImage img = test::BlankImage(100 * static_cast<int>(actions.size()), 100);
    {
        TPainterCanvas c(&img);
        for (size_t i = 0; i < actions.size(); ++i) actions[i]->Draw(static_cast<int32_t>(i) * 100, 0, c);
    }
    test::SavePicture(img, "symbol_primitives");
    EXPECT_EQ(img.pixel(50, 50), kBlack);          // line through the middle
    EXPECT_EQ(img.pixel(150, 50), kBlue);          // filled rectangle
    EXPECT_EQ(img.pixel(110, 20), kBlack);         // its outline
    EXPECT_EQ(img.pixel(250, 50), kBlue);          // circle box 80 x 60: an ellipse
    EXPECT_EQ(img.pixel(212, 22), qRgb(255, 255, 255)); // the box corner stays white
    EXPECT_EQ(img.pixel(650, 70), kBlue);          // polygon filled
    EXPECT_EQ(img.pixel(550, 70), qRgb(255, 255, 255)); // polyline not filled
    EXPECT_EQ(img.pixel(850, 30), kBlue);          // chord: upper half filled
    EXPECT_EQ(img.pixel(850, 70), qRgb(255, 255, 255)); // lower half empty
    EXPECT_EQ(img.pixel(950, 40), kBlue);               // pie
}

TEST(SymbolPaper, PrimitivesPlacedAtTheEndsOfTheRangeSaturate) {
    // a symbol from a damaged file drawn near the ends of the coordinate range: the placed corners
    // saturate instead of wrapping round onto the sheet (the test build aborts on a wrapped sum)
    const int32_t Max = std::numeric_limits<int32_t>::max(), Min = std::numeric_limits<int32_t>::min();
    for (auto [x, y, sign] : {std::tuple{Max - 50, Max - 50, 1}, std::tuple{Min + 50, Min + 50, -1}}) {
        auto actions = everyPrimitive();
        for (auto& a : actions)
            if (sign < 0) { // mirrored, so that the cell reaches below the position
                auto* l = dynamic_cast<TDrawLine*>(a.get());
                if (l) l->X1 = -l->X1, l->Y1 = -l->Y1, l->X2 = -l->X2, l->Y2 = -l->Y2;
                if (auto* c = dynamic_cast<TDrawArc*>(a.get()))
                    for (int32_t* v : {&c->X1, &c->Y1, &c->X2, &c->Y2, &c->X3, &c->Y3, &c->X4, &c->Y4})
                        *v = -*v;
                if (auto* p = dynamic_cast<TDrawPolyLine*>(a.get()))
                    for (int i = 0; i < p->NumPoints; ++i)
                        p->Points[i] = {-p->Points[i].X, -p->Points[i].Y};
            }
        QImage img = test::BlankImage(100, 100);
        {
            TPainterCanvas c(&img);
            for (auto& a : actions)
                a->Draw(x, y, c);
        }
        EXPECT_EQ(test::CountColor(img, qRgb(255, 255, 255), img.rect()), 100 * 100) << x;
    }
}

TEST(SymbolPaper, CellsOfSizesAtTheEndsOfTheRange) {
    // a symbol of a damaged library: a randomly placed cell as wide as the range, with its background
    // cleared; its cell size saturates, and it draws from any place without wrapping round (the test
    // build aborts on a wrapped sum); a cell placed more than FarCoordinate out draws nothing
    const int32_t Max = std::numeric_limits<int32_t>::max();
    TSymbol s;
    s.DrawMethod = dmRandom;
    s.DeleteBackground = true;
    s.SetRealwidth(Max);
    s.SetRealheight(Max - 1);
    EXPECT_EQ(s.Width(), Max);
    EXPECT_EQ(s.Height(), Max);
    auto line = std::make_unique<TDrawLine>();
    line->X1 = 0, line->Y1 = 0, line->X2 = 10, line->Y2 = 10;
    s.Add(line.release());
    RandSeed(3);
    for (int32_t at : {-FarCoordinate, 0, FarCoordinate, Max - 50}) {
        QImage img = test::BlankImage(100, 100);
        {
            TPainterCanvas c(&img);
            s.Draw(at, at, c);
            s.DrawArea(at, at, Max, Max, c);
        }
        // only the cell at the origin lands on the picture
        if (at != 0) {
            EXPECT_EQ(test::CountColor(img, qRgb(255, 255, 255), img.rect()), 100 * 100) << at;
        }
    }
    // a cell beyond FarCoordinate is not drawn at all, not even its background
    s.SetRealwidth(100);
    s.SetRealheight(100);
    s.DrawMethod = dmRegular;
    QImage img = test::BlankImage(100, 100);
    img.fill(Qt::black);
    {
        TPainterCanvas c(&img);
        c.SetWindowOrgEx(FarCoordinate + 10, 0); // the sheet itself lies far out
        s.Draw(FarCoordinate + 10, 0, c);
    }
    EXPECT_EQ(test::CountColor(img, kBlack, img.rect()), 100 * 100);
}

TEST(SymbolPaper, PolylinesNeedThreePointsOnPaper) {
    TDrawPolyLine p;
    p.Points[0] = {0, 50}, p.Points[1] = {100, 50};
    p.NumPoints = 2;
    QImage img = test::BlankImage(100, 100);
    {
        TPainterCanvas c(&img);
        p.Draw(0, 0, c);
    }
    EXPECT_EQ(test::CountColor(img, kBlack, img.rect()), 0);
}

TEST(SymbolPaper, MarkedActionIsRedAndBackgroundIsCleared) {
    TSymbol s;
    auto* a = new TDrawLine;
    a->X1 = 0, a->Y1 = 50, a->X2 = 100, a->Y2 = 50;
    auto* b = new TDrawLine;
    b->X1 = 50, b->Y1 = 0, b->X2 = 50, b->Y2 = 100;
    s.Add(a);
    s.Add(b);
    s.DeleteBackground = true;
    QImage img(100, 100, QImage::Format_RGB32);
    img.fill(Qt::green);
    {
        TPainterCanvas c(&img);
        s.Draw(0, 0, c, b);
    }
    EXPECT_EQ(img.pixel(20, 50), kBlack);
    EXPECT_EQ(img.pixel(50, 20), kRed);
    EXPECT_EQ(a->PenColor, clBlack);
    EXPECT_EQ(b->PenColor, clBlack); // restored after the marked draw
    EXPECT_EQ(img.pixel(10, 10), qRgb(255, 255, 255));
}

TEST(SymbolPaper, RandomSymbolsMoveWithinTheirCell) {
    TSymbol s;
    s.DrawMethod = dmRandom;
    s.SetRealwidth(100);
    s.SetRealheight(100);
    auto* dot = new TDrawRect;
    dot->X2 = 3, dot->Y2 = 3;
    dot->BrushColor = clBlack;
    s.Add(dot);
    RandSeed(7);
    QSet<QPair<int, int>> places;
    for (int i = 0; i < 6; ++i) {
        QImage img = test::BlankImage(200, 200);
        {
            TPainterCanvas c(&img);
            s.Draw(0, 0, c);
        }
        QRect r;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
                if (img.pixel(x, y) == kBlack) r |= QRect(x, y, 1, 1);
        ASSERT_FALSE(r.isNull());
        EXPECT_LT(r.left(), 100);
        EXPECT_LT(r.top(), 100);
        places.insert({r.left(), r.top()});
    }
    EXPECT_GT(places.size(), 1);
}

TEST(SymbolPaper, AreaTilingAndEmptyCells) {
    TSymbol s;
    s.SetRealwidth(50);
    s.SetRealheight(40);
    auto* r = new TDrawRect;
    r->X2 = 10, r->Y2 = 10;
    r->BrushColor = clBlack;
    s.Add(r);
    QImage img = test::BlankImage(200, 200);
    {
        TPainterCanvas c(&img);
        s.DrawArea(0, 0, 120, 100, c); // 3 columns, 3 rows, no clipping
    }
    test::SavePicture(img, "symbol_area");
    EXPECT_EQ(img.pixel(105, 85), kBlack);
    EXPECT_EQ(img.pixel(155, 5), qRgb(255, 255, 255));

    s.SetRealwidth(0); // a damaged file: the cell has no size, nothing is tiled
    QImage none = test::BlankImage(50, 50);
    {
        TPainterCanvas c(&none);
        s.DrawArea(0, 0, 40, 40, c);
    }
    EXPECT_EQ(test::CountColor(none, kBlack, none.rect()), 0);
}
