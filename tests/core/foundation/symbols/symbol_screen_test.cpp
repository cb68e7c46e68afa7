#include "core/foundation/d2d_tools.h"
#include "core/foundation/symbols/pattern_brush.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/settings/settings_variables.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/painter_canvas.h"
#include "platform/rtl/random.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <limits>

using namespace kv;

namespace {

const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBlue = qRgb(0, 0, 255);

/// Draws on a white picture through a screen canvas (one pixel per DIP unless said otherwise).
template <class Paint> QImage screen(int w, int h, Paint&& paint, float ppd = 1.0f) {
    QImage img = test::BlankImage(w, h);
    {
        TDirect2DCanvas c(&img, ppd);
        c.BeginDraw();
        paint(c);
        c.EndDraw();
    }
    return img;
}

std::unique_ptr<TDrawArc> arcOf(int kind) {
    auto a = NewDrawAction(kind);
    auto* arc = static_cast<TDrawArc*>(a.release());
    arc->X1 = 0, arc->Y1 = 0, arc->X2 = 264, arc->Y2 = 264;
    arc->X3 = 264, arc->Y3 = 132, arc->X4 = 0, arc->Y4 = 132; // the upper half
    arc->BrushColor = clBlue;
    arc->BrushStyle = bsClear;
    return std::unique_ptr<TDrawArc>(arc);
}

TSymbol* cellSymbol(TSymbolList& lib, int32_t id, TDrawMethod m, int32_t w = 100, int32_t h = 100) {
    auto* s = new TSymbol;
    s->ID = id;
    s->DrawMethod = m;
    s->SetRealwidth(w);
    s->SetRealheight(h);
    auto* r = new TDrawRect;
    r->X2 = 26, r->Y2 = 26; // a 10 x 10 DIP square in the corner
    r->BrushColor = clBlue;
    r->PenColor = clBlue;
    s->Add(r);
    lib.Add(s);
    return s;
}

TPatternStruc one(int32_t id, TPosition pos = poFull) {
    TPatternStruc p;
    for (TPaintInfo& i : p) ClearPaintInfo(i);
    p[0] = TPaintInfo{pos, id};
    return p;
}

} // namespace

TEST(SymbolScreen, EveryPrimitiveOnCanvasAndRenderTarget) {
    TSymbol s;
    auto* line = new TDrawLine;
    line->X1 = 0, line->Y1 = 0, line->X2 = 250, line->Y2 = 250;
    s.Add(line);
    auto* rect = new TDrawRect;
    rect->X1 = 300, rect->Y1 = 20, rect->X2 = 500, rect->Y2 = 200, rect->BrushColor = clBlue, rect->PenWidth = 10;
    s.Add(rect);
    auto* circle = new TDrawCircle;
    circle->X1 = 550, circle->Y1 = 20, circle->X2 = 800, circle->Y2 = 150, circle->BrushColor = clBlue;
    s.Add(circle);
    auto* poly = new TDrawPolygon;
    poly->Points[0] = {850, 250}, poly->Points[1] = {950, 0}, poly->Points[2] = {1050, 250};
    poly->NumPoints = 3, poly->BrushColor = clBlue;
    s.Add(poly);
    QImage canvas = screen(420, 110, [&](TDirect2DCanvas& c) { s.Draw(TD2DPoint2F{0, 0}, c); });
    QImage target = screen(420, 110, [&](TDirect2DCanvas& c) { s.Draw(TD2DPoint2F{0, 0}, c.RenderTarget()); });
    test::SavePicture(canvas, "screen_primitives_canvas");
    test::SavePicture(target, "screen_primitives_target");
    for (const QImage* img : {&canvas, &target}) {
        EXPECT_EQ(img->pixel(150, 45), kBlue);  // inside the rectangle (300..500 -> 113..189 DIP)
        EXPECT_EQ(img->pixel(255, 30), kBlue);  // the ellipse
        EXPECT_EQ(img->pixel(359, 80), kBlue);  // the polygon
        EXPECT_NE(img->pixel(47, 47), kWhite);  // the line
        EXPECT_EQ(img->pixel(47, 60), kWhite);
    }
}

TEST(SymbolScreen, OutlineWidthAndPolylinePoints) {
    // a rectangle outline of pen width 10 (1 mm) is about 3.78 DIP: 38 pixels at ten pixels per DIP
    TDrawRect r;
    r.X1 = 100, r.Y1 = 100, r.X2 = 200, r.Y2 = 200, r.PenWidth = 10, r.BrushStyle = bsClear;
    QImage img = screen(1000, 1000, [&](TDirect2DCanvas& c) { r.Draw(TD2DPoint2F{0, 0}, c); }, 10.0f);
    int dark = 0;
    for (int x = 320; x < 420; ++x) dark += qGray(img.pixel(x, 570)) < 128;
    EXPECT_NEAR(dark, 38, 2);

    TDrawPolyLine p;
    p.Points[0] = {0, 50}, p.Points[1] = {260, 50};
    for (int n : {0, 1, 2}) {
        p.NumPoints = n;
        QImage line = screen(100, 40, [&](TDirect2DCanvas& c) { p.Draw(TD2DPoint2F{0, 0}, c); });
        EXPECT_EQ(test::CountColor(line, kWhite, line.rect()) < line.width() * line.height(), n == 2) << n;
    }
}

TEST(SymbolScreen, ChordWithClearBrushFillsOnlyOnABareTarget) {
    auto chord = arcOf(diChord);
    QImage paper = test::BlankImage(300, 300);
    {
        TPainterCanvas c(&paper);
        chord->Draw(0, 0, c);
    }
    QImage bare = screen(120, 120, [&](TDirect2DCanvas& c) { chord->Draw(TD2DPoint2F{0, 0}, c.RenderTarget()); });
    EXPECT_EQ(paper.pixel(132, 80), kWhite);
    EXPECT_EQ(bare.pixel(50, 30), kBlue);
}

TEST(SymbolScreen, BrushCacheKeysEvictionAndSizes) {
    TSymbolList lib;
    for (int32_t id = 1; id <= 201; ++id) cellSymbol(lib, id, dmRegular);
    QImage img = test::BlankImage(10, 10);
    TD2DRenderTarget rt(&img);
    rt.BeginDraw();
    TD2DBitmapBrushPtr first = lib.GetPatternBrush(one(1), rt, 120.0f);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(lib.GetPatternBrush(one(1), rt, 120.0f), first); // a hit
    EXPECT_NE(lib.GetPatternBrush(one(1), rt, 120.5f), first); // another width, another entry
    EXPECT_EQ(lib.fBrushList.Count(), 2);
    for (int32_t id = 2; id <= 200; ++id) lib.GetPatternBrush(one(id), rt, 0);
    EXPECT_EQ(lib.fBrushList.Count(), 200);
    lib.GetPatternBrush(one(201), rt, 0); // the 201st evicts the oldest
    EXPECT_EQ(lib.fBrushList.Count(), 200);
    EXPECT_NE(lib.GetPatternBrush(one(1), rt, 120.0f), first);
    EXPECT_EQ(lib.GetPatternBrush(one(999), rt, 0), nullptr); // natural size of no symbol: no entry

    // cross-section tiles: one regular main symbol of 100 x 100 makes a 400 x 400 tile
    TD2DBitmapBrushPtr cs = lib.GetCSPatternBrush(one(5), rt);
    ASSERT_NE(cs, nullptr);
    EXPECT_NEAR(cs->GetBitmap()->GetSize().width, 151.18f, 0.01f);
    TPatternStruc onlySecondary = one(-1);
    onlySecondary[2] = TPaintInfo{poFull, 7};
    EXPECT_EQ(lib.GetCSPatternBrush(onlySecondary, rt), nullptr); // a 0 x 0 tile
    rt.EndDraw();
}

TEST(SymbolScreen, TilesOfCellsAtTheEndOfTheRangeAreBounded) {
    // a damaged library with cells as large as the range: the cross-section tile's size and places
    // saturate (the test build aborts on a wrapped sum), and pattern tiles of any width are cut to a
    // bounded bitmap
    const int32_t Max = std::numeric_limits<int32_t>::max();
    TSymbolList lib;
    cellSymbol(lib, 1, dmRegular, Max, Max);
    cellSymbol(lib, 2, dmRandom, Max - 7, 100);
    cellSymbol(lib, 3, dmRegular, 100, Max);
    QImage img = test::BlankImage(10, 10);
    TD2DRenderTarget rt(&img);
    rt.BeginDraw();
    TPatternStruc p = one(1);
    p[1] = TPaintInfo{poFull, 2};
    p[2] = TPaintInfo{poFull, 3};
    for (const TPatternStruc& q : {one(1), one(2), p}) {
        TD2DBitmapBrushPtr cs = lib.GetCSPatternBrush(q, rt);
        ASSERT_NE(cs, nullptr);
        EXPECT_LE(cs->GetBitmap()->GetSize().width, 1024.0f);
        TD2DBitmapBrushPtr wide = lib.GetPatternBrush(q, rt, 1e9f);
        ASSERT_NE(wide, nullptr);
        EXPECT_LE(wide->GetBitmap()->GetSize().height, 1024.0f);
    }
    rt.EndDraw();
}

TEST(SymbolScreen, BrushCacheKeepsBoundedBytes) {
    // a tile of 500 DIP keeps four pixels per DIP, larger ones get at most 2048 x 2048; areas wider
    // than the largest tile share its brush; the cache drops the oldest tiles to stay within its
    // bytes, keeping the newest
    TSymbolList lib;
    cellSymbol(lib, 1, dmRegular);
    QImage img = test::BlankImage(10, 10);
    TD2DRenderTarget rt(&img);
    rt.BeginDraw();
    EXPECT_EQ(lib.GetPatternBrush(one(1), rt, 500.0f)->GetBitmap()->GetPixelSize(), (TD2DSizeU{2000, 2000}));
    TD2DBitmapBrushPtr widest = lib.GetPatternBrush(one(1), rt, 2000.0f);
    EXPECT_EQ(widest->GetBitmap()->GetPixelSize(), (TD2DSizeU{2048, 2048}));
    EXPECT_EQ(widest->GetBitmap()->GetSize().width, 1024.0f);
    EXPECT_EQ(lib.GetPatternBrush(one(1), rt, 1e9f), widest);
    EXPECT_EQ(lib.fBrushList.Count(), 2);
    int64_t bytes = 0;
    TD2DBitmapBrushPtr last;
    for (int k = 0; k < 9; ++k) last = lib.GetPatternBrush(one(1), rt, 1000.0f + k);
    for (TObject* o : lib.fBrushList) {
        const TD2DSizeU size = static_cast<TPatternBrush*>(o)->Brush->GetBitmap()->GetPixelSize();
        bytes += int64_t{size.width} * size.height * 4;
    }
    EXPECT_EQ(lib.fBrushList.Count(), 8);
    EXPECT_LE(bytes, int64_t{128} << 20);
    EXPECT_EQ(lib.GetPatternBrush(one(1), rt, 1008.0f), last);
    rt.EndDraw();
}

TEST(SymbolScreen, AreaFillRepeatsASquareTileDownwards) {
    bool saved = ColorPrint;
    TSymbolList lib;
    cellSymbol(lib, 1, dmRegular);
    // 40 x 300 DIP: the tile is 40 x 40 and repeats seven and a half times; the blue square sits in
    // the top-left corner of each tile
    ColorPrint = false;
    QImage img = screen(60, 320, [&](TDirect2DCanvas& c) {
        lib.DrawArea(TD2DRectF{10, 10, 50, 310}, c, one(1), clRed, clRed, 100);
    });
    test::SavePicture(img, "screen_area");
    for (int k = 0; k < 7; ++k) EXPECT_EQ(img.pixel(14, 14 + 40 * k), kBlue) << k;
    EXPECT_EQ(img.pixel(14, 14 + 40 * 7), kBlue);
    EXPECT_EQ(img.pixel(30, 40), kWhite);

    ColorPrint = true;
    QImage split = screen(60, 320, [&](TDirect2DCanvas& c) {
        lib.DrawArea(TD2DRectF{10, 10, 50, 310}, c, one(1), clRed, RGBColor(0, 128, 0), 50.0f);
    });
    EXPECT_EQ(split.pixel(25, 40), qRgb(255, 0, 0));
    EXPECT_EQ(split.pixel(35, 40), qRgb(0, 128, 0));
    ColorPrint = saved;
}
