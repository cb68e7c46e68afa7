#include "borehole_fixture.h"

#include "core/foundation/d2d_tools.h"
#include "core/logsymbols/consistency_symbol.h"
#include "core/logsymbols/sample_symbol.h"
#include "core/logsymbols/water_level_symbol.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/painter_canvas.h"

using namespace kv;

namespace {

const QRgb kBlack = qRgb(0, 0, 0);

/// Paper and screen at the same scale: 96 pixels per inch, the page origin at (20, 20) pixels less the
/// column's position.
class BoreholeDrawing : public test::BoreholeTest {
protected:
    std::unique_ptr<TProfil> loggedBorehole() {
        auto p = sampleBorehole();
        p->SetPosition({100, 40});
        p->SpSymbols()->Add(TWaterlevelSymbol::CreateWithValues(1.8, 100, p->SignWidthLeft(), 0).release());
        auto sample = TSampleSymbol::CreateWithValues(3.0, 100, p->SignWidthLeft(), 0);
        sample->SetSndDepth(2.8);
        p->SpSymbols()->Add(sample.release());
        auto cons = TConsistenceSymbol::CreateWithValues(6.2, 100, p->SignWidthLeft(), 0);
        cons->SetSndDepth(4.0);
        cons->SetConsistence(ctSteif);
        p->SpSymbols()->Add(cons.release());
        p->SpSymbols()->Resort();
        p->UpdateItems();
        return p;
    }
    QImage paper(TProfil& p) {
        QImage img = test::BlankImage(560, 420);
        TPainterCanvas c(&img);
        c.SetMapMode(MM_ANISOTROPIC);
        c.SetWindowExtEx(254, 254);
        c.SetViewportExtEx(96, 96);
        c.SetViewportOrgEx(20, 20);
        p.Draw(c);
        return img;
    }
    QImage screen(TProfil& p) {
        QImage img = test::BlankImage(560, 420);
        TDirect2DCanvas c(&img);
        c.BeginDraw();
        D2DCreateBrushes(&c);
        c.RenderTarget().SetTransform(TD2DMatrix3x2F::Translation(20, 20));
        p.Draw(c);
        EXPECT_EQ(c.RenderTarget().GetTransform(), TD2DMatrix3x2F::Translation(20, 20));
        c.EndDraw();
        return img;
    }
    /// Pixel of a page point (drawing units).
    static QPoint px(int32_t x, int32_t y) { return QPoint(20 + x * 96 / 254, 20 + y * 96 / 254); }
};

bool anyOf(const QImage& img, QRect area, const std::function<bool(QColor)>& pred) {
    area = area.intersected(img.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (pred(QColor(img.pixel(x, y)))) return true;
    return false;
}

/// Black, or the grey of a thin line that falls between two pixel rows on the screen.
bool dark(QColor c) {
    return c.lightness() < 200 && c.saturation() < 40;
}

} // namespace

TEST_F(BoreholeDrawing, LogOnPaperAndScreen) {
    auto p = loggedBorehole();
    const QImage onPaper = paper(*p);
    const QImage onScreen = screen(*p);
    test::SavePicture(onPaper, "borehole_paper");
    test::SavePicture(onScreen, "borehole_screen");
    const int32_t x = p->Position().X, z = p->DepthOrigin();
    const int32_t colLeft = x + p->SignWidthLeft() + p->TextWidthLeft();
    for (const QImage* img : {&onPaper, &onScreen}) {
        // the base line at the zero line, across the whole width
        EXPECT_TRUE(anyOf(*img, QRect(px(x + p->Width() - 60, z) - QPoint(0, 1), QSize(3, 3)), dark));
        // the sand pattern in the column at 1.5 m, the clay's at 5 m
        EXPECT_TRUE(anyOf(*img, QRect(px(colLeft + 5, z + 100), px(colLeft + 95, z + 240)),
                          [](QColor c) { return c != Qt::white; }));
        // the end line at 6.20 m under the depth texts
        EXPECT_TRUE(anyOf(*img, QRect(px(x + 20, z + 620) - QPoint(0, 2), QSize(3, 5)),
                          [](QColor c) { return c.lightness() < 200; }));
        // the name above the column
        EXPECT_TRUE(anyOf(
            *img,
            QRect(px(x + p->Middle() - 60, p->Position().Y), px(x + p->Middle() + 60, p->Position().Y + 60)),
            dark));
        // the water level's triangle left of the column near 1.8 m
        EXPECT_TRUE(anyOf(*img, QRect(px(x, z + 150), px(x + p->SignWidthLeft(), z + 190)), dark));
        // nothing below the scale text
        EXPECT_FALSE(
            anyOf(*img, QRect(px(x, p->Position().Y + p->Height() + 150), px(x + p->Width(), 1000)), dark));
    }
}

TEST_F(BoreholeDrawing, OnlyTheLogViewsDraw) {
    auto p = loggedBorehole();
    for (TViewMode v : {vmVerzeichnis, vmKarte, vmLegende}) {
        p->SetViewMode(v);
        const QImage img = paper(*p);
        EXPECT_EQ(test::CountColor(img, kBlack, img.rect()), 0) << v;
    }
    p->SetViewMode(vmSchnitt);
    const QImage img = paper(*p);
    EXPECT_GT(test::CountColor(img, kBlack, img.rect()), 0);
}

TEST_F(BoreholeDrawing, PileOnlyDrawsNoTexts) {
    auto p = loggedBorehole();
    p->SetShowPileOnly(true);
    for (const QImage& img : {paper(*p), screen(*p)}) {
        const int32_t x = p->Position().X, z = p->DepthOrigin();
        // no name, no depth texts, no signs: only the column
        EXPECT_FALSE(anyOf(
            img, QRect(px(x, p->Position().Y), px(x + p->SignWidthLeft() + p->TextWidthLeft() - 10, z + 700)),
            dark));
        const int32_t colLeft = x + p->SignWidthLeft() + p->TextWidthLeft();
        EXPECT_TRUE(anyOf(img, QRect(px(colLeft + 5, z + 100), px(colLeft + 95, z + 240)),
                          [](QColor c) { return c != Qt::white; }));
    }
}

TEST_F(BoreholeDrawing, MetafileKeepsTheMarking) {
    auto p = loggedBorehole();
    for (bool marked : {false, true}) {
        p->SetMarked(marked);
        QImage img = test::BlankImage(600, 500);
        {
            TPainterCanvas c(&img);
            c.SetMapMode(MM_ANISOTROPIC);
            c.SetWindowExtEx(254, 254);
            c.SetViewportExtEx(96, 96);
            p->DrawToMeta(c);
        }
        EXPECT_EQ(p->Marked(), marked);
        EXPECT_EQ(p->Position(), TPoint(100, 40));
        // the picture starts at the column's left edge less the staff's part
        const int32_t staffPart = p->MessLatte()->Width() * 10 - p->MessLatte()->XOffSet();
        const int32_t z = p->DepthOrigin() - p->Position().Y;
        EXPECT_TRUE(
            anyOf(img, QRect(QPoint((staffPart + 40) * 96 / 254, z * 96 / 254 - 1), QSize(3, 3)), dark));
    }
}
