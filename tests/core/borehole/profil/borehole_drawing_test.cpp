#include "borehole_fixture.h"

#include "core/borehole/well_sketch.h"
#include "core/foundation/d2d_tools.h"
#include "core/column/label_spread.h"
#include "core/foundation/page_setup.h"
#include "core/foundation/text_box.h"
#include "core/logsymbols/blow_count_diagram.h"
#include "core/logsymbols/consistency_symbol.h"
#include "core/logsymbols/diagram_symbol.h"
#include "core/logsymbols/dip_symbol.h"
#include "core/logsymbols/sample_symbol.h"
#include "core/logsymbols/water_level_symbol.h"
#include "core/settings/stratigraphy_files.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/bounds_canvas.h"
#include "platform/gdi/painter_canvas.h"
#include "platform/rtl/stream.h"
#include "support/shipped_data.h"
#include "support/text_boxes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <utility>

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
        auto cons = TConsistenceSymbol::CreateWithValues(4.0, 100, p->SignWidthLeft(), 0);
        cons->SetSndDepth(6.2);
        cons->SetConsistence(ctSteif);
        p->SpSymbols()->Add(cons.release());
        p->SpSymbols()->Resort();
        p->UpdateItems();
        return p;
    }
    /// The I-th of a row of signs at Depth, taken in turn: a water level with a date, a sample of Kind
    /// named Container and Number 25 mm right of the log's left edge, a dip; with its texts right of
    /// its glyph.
    std::pair<TTextColumnSymbol*, QStringList> addSignInTurn(TProfil& p, int I, double Depth, TSampleType Kind,
                                                            const QString& Container, const QString& Number) {
        std::unique_ptr<TTextColumnSymbol> sign;
        QStringList texts;
        switch (I % 3) {
        case 0: {
            auto w = TWaterlevelSymbol::CreateWithValues(Depth, 100, p.SignWidthLeft(), 0);
            w->SetDateText(QStringLiteral("%1.04.2024").arg(10 + I % 18));
            texts << w->DepthString() << w->DateText();
            sign = std::move(w);
            break;
        }
        case 1: {
            auto s = TSampleSymbol::CreateWithValues(Depth, 100, p.SignWidthLeft(), 250);
            s->SetSampleType(Kind);
            s->SetContainerName(Container);
            s->SetSampleNumber(Number);
            texts << s->DepthString();
            sign = std::move(s);
            break;
        }
        default: {
            auto d = TInklinSymbol::CreateWithValues(Depth, 100, p.SignWidthLeft(), 0);
            d->SetDirection(0.1 * I);
            d->SetInklination(0.3);
            texts << d->DepthString() << d->AngleText();
            sign = std::move(d);
            break;
        }
        }
        TTextColumnSymbol* added = sign.get();
        p.SpSymbols()->Add(sign.release());
        return {added, texts};
    }
    QImage paper(TProfil& p, int W = 560, int H = 420) {
        QImage img = test::BlankImage(W, H);
        TPainterCanvas c(&img);
        c.SetMapMode(MM_ANISOTROPIC);
        c.SetWindowExtEx(254, 254);
        c.SetViewportExtEx(96, 96);
        c.SetViewportOrgEx(20, 20);
        p.Draw(c);
        return img;
    }
    QImage screen(TProfil& p, int W = 560, int H = 420) {
        QImage img = test::BlankImage(W, H);
        TDirect2DCanvas c(&img);
        c.BeginDraw();
        D2DCreateBrushes(&c);
        c.RenderTarget().SetTransform(TD2DMatrix3x2F::Translation(20, 20));
        p.Draw(c);
        EXPECT_EQ(c.RenderTarget().GetTransform(), TD2DMatrix3x2F::Translation(20, 20));
        c.EndDraw();
        return img;
    }
    /// The picture a copy of the view carries (DrawToMeta), at 96 dpi.
    QImage picture(TProfil& p, int W, int H) {
        QImage img = test::BlankImage(W, H);
        {
            TPainterCanvas c(&img);
            c.SetMapMode(MM_ANISOTROPIC);
            c.SetWindowExtEx(254, 254);
            c.SetViewportExtEx(96, 96);
            p.DrawToMeta(c);
        }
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

TEST_F(BoreholeDrawing, StoredWidthsAndPositionAtTheEndsOfTheRangeDraw) {
    // the column widths and the position are kept as a damaged file gives them: the log, its layers with
    // their soil groups and classes, the pile-only column and a marked layer draw on paper and on the
    // screen with each of them at the ends of the range (the test build aborts on a wrapped sum), and a
    // log moved to the end of the range leaves the picture blank instead of wrapping back onto it
    const int32_t Max = std::numeric_limits<int32_t>::max(), Min = std::numeric_limits<int32_t>::min();
    auto p = loggedBorehole();
    p->Layer(1)->SetSoilGroup("SE,SU");
    p->Layer(1)->SetSoilClass("3");
    TSaveArray sound = p->Measure();
    sound[3] = 160; // soil groups
    sound[8] = 100; // soil classes
    p->SetMeasure(sound);
    p->Layer(2)->SetMarked(true);
    const TPoint at = p->Position();
    for (bool pileOnly : {false, true}) {
        p->SetShowPileOnly(pileOnly);
        for (int32_t v : {Max, Min}) {
            for (size_t i = 0; i < sound.size(); ++i) {
                SCOPED_TRACE("width " + std::to_string(i) + " = " + std::to_string(v) +
                             (pileOnly ? ", pile only" : ""));
                TSaveArray m = sound;
                m[i] = v;
                p->SetMeasure(m);
                paper(*p);
                screen(*p);
            }
            p->SetMeasure(sound);
            for (const TPoint moved : {TPoint{v, at.Y}, TPoint{at.X, v}}) {
                SCOPED_TRACE("position " + std::to_string(moved.X) + ", " + std::to_string(moved.Y));
                p->SetPosition(moved);
                for (const QImage& img : {paper(*p), screen(*p)})
                    EXPECT_EQ(test::CountColor(img, kBlack, img.rect()), 0);
            }
            p->SetPosition(at);
        }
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
        const QImage img = picture(*p, 600, 500);
        EXPECT_EQ(p->Marked(), marked);
        EXPECT_EQ(p->Position(), TPoint(100, 40));
        // the picture starts where the drawing does, the staff left of the column inside it
        const TRect b = p->PictureBounds();
        QImage page = test::BlankImage(1200, 1400);
        {
            TPainterCanvas c(&page);
            c.SetMapMode(MM_ANISOTROPIC);
            c.SetWindowExtEx(1, 1);
            c.SetViewportExtEx(1, 1);
            c.SetViewportOrgEx(400, 200);
            c.Pen() = TPen{clBlack, LineWidth, psSolid};
            p->SetMarked(false);
            p->Draw(c);
            p->SetMarked(marked);
        }
        int inkLeft = page.width();
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < inkLeft; ++x)
                if (page.pixel(x, y) != qRgb(255, 255, 255)) inkLeft = x;
        ASSERT_GT(inkLeft, 0) << "the page is too small for the test";
        EXPECT_LT(inkLeft - 400, p->Position().X - 20) << "the staff stands left of the column";
        EXPECT_LE(b.Left, inkLeft - 400);
        const int32_t x = p->Position().X - b.Left, z = p->DepthOrigin() - b.Top;
        EXPECT_TRUE(anyOf(img, QRect(QPoint((x + 40) * 96 / 254, z * 96 / 254 - 1), QSize(3, 3)), dark));
    }
}

TEST_F(BoreholeDrawing, AProbingWithoutLayersEndsAtItsDepthWithItsHeight) {
    // a probing to 8 m without layers: the end line at 8 m on paper and screen, labelled once with the
    // height there (90.51 m for a top at 98.51 m), the top's height once at the top
    const test::TFormatPin point;
    const QString savedNN = NNText;
    NNText = "NN";
    auto p = newBorehole();
    p->SetName("DPH 1");
    p->SetPosition({100, 40});
    p->SetAltSystem(taSealevel);
    p->SetAltitude(98.51);
    auto* d = static_cast<TSchlagzahldiagramm*>(p->Schlagzahldiagramm());
    ASSERT_NE(d, nullptr);
    d->SetOwnDepth(true);
    d->SetUserDepth(8.0);
    for (int i = 0; i < 80; ++i)
        d->SetBlows(i, 3 + i % 12);
    p->SetShowSchlagzahl(true);
    p->SetPenetrationDiagramType(spRight);
    p->UpdateItems();
    EXPECT_DOUBLE_EQ(p->EndDepth(), 8.0);
    EXPECT_EQ(p->GetEndDepthText(), "NN + 90.51 m");
    test::TTextBoxes c;
    p->Draw(c);
    const int32_t z = p->DepthOrigin();
    int ends = 0, tops = 0;
    for (const auto& t : c.Texts) {
        if (t.Text == "NN + 90.51 m") {
            ++ends;
            EXPECT_GE(t.Box.Top, z + 800) << "below the end line at 8 m";
        }
        if (t.Text == "NN + 98.51 m") {
            ++tops;
            EXPECT_LT(t.Box.Bottom, z + 50);
        }
    }
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(tops, 1);
    // the end line at 8 m left of the column, on paper and screen alike
    const int32_t x = p->Position().X;
    for (const QImage& img : {paper(*p, 560, 560), screen(*p, 560, 560)})
        EXPECT_TRUE(anyOf(img, QRect(px(x + 20, z + 800) - QPoint(0, 2), QSize(3, 5)), dark));
    NNText = savedNN;
}

TEST_F(BoreholeDrawing, SamplesAtNearDepthsNeverPushTheLogOffItsSheet) {
    // ten samples 10 cm apart (as inserted, numbered like a field crew's) keep the sign area at its width:
    // the column, the soil groups and the descriptions stay where they were, on the sheet
    auto p = sampleBorehole();
    p->SetPosition({100, 40});
    p->PageSetup()->SetPaperSize(pdDINA4);
    p->PageSetup()->SetOrientation(poPortrait);
    const int32_t signs = p->SignWidthLeft(), width = p->Width();
    const int32_t sheetRight = p->PageSetup()->Sheet().Right - p->PageSetup()->MarginRight() * 10;
    const TRect before = p->PictureBounds();
    ASSERT_LE(before.Right, sheetRight);
    for (int i = 0; i < 10; ++i) {
        auto* s = dynamic_cast<TSampleSymbol*>(p->AddSymbol(ssSample));
        ASSERT_NE(s, nullptr);
        s->SetDepth(1.0 + 0.1 * i);
        s->SetSampleType(i % 2 ? stGlas : stEimer);
        s->SetContainerName(QStringLiteral("BK 1/"));
        s->SetSampleNumber(QStringLiteral("P%1 Rückstellprobe Labor").arg(i + 1));
    }
    p->UpdateItems();
    const TRect after = p->PictureBounds();
    EXPECT_EQ(p->SignWidthLeft(), signs);
    EXPECT_EQ(p->Width(), width);
    EXPECT_LE(after.Right, std::max(before.Right, sheetRight)) << "the log's parts pushed off the sheet";
    test::TTextBoxes c;
    p->Draw(c);
    for (const auto& t : c.Texts)
        EXPECT_LE(t.Box.Right, sheetRight) << t.Text.toStdString();
}

TEST_F(BoreholeDrawing, BlowCountDiagramAndWellSketchBesideTheLog) {
    auto p = loggedBorehole();
    auto* d = p->Schlagzahldiagramm();
    for (int i = 0; i < 62; ++i)
        static_cast<TSchlagzahldiagramm*>(d)->SetBlows(i, 5 + (i * 7) % 30);
    auto* sketch = static_cast<TAusbau*>(p->Ausbau());
    sketch->SetVisible(true);
    sketch->AddDrawItem(asHole, 6.2, false);
    sketch->AddDrawItem(asFullCasing, 3.0, false);
    sketch->AddDrawItem(asFilterkies, 6.2, false);
    // on A3 across, with room for the diagram on either side of the log
    ASSERT_NE(p->PageSetup(), nullptr);
    p->PageSetup()->SetPaperSize(pdDINA3);
    p->PageSetup()->SetOrientation(poLandscape);
    p->SetPosition({1300, 40});
    const int32_t x = p->Position().X, z = p->DepthOrigin();
    const int32_t dist = p->PenetrationDistance();
    // what the log draws without the diagram: left of the column the staff with its labels
    const QImage logPaper = paper(*p, 1700), logScreen = screen(*p, 1700);
    sketch->SetVisible(false);
    const TRect logOnly = p->PictureBounds();
    sketch->SetVisible(true);
    ASSERT_LT(logOnly.Left, x - 50) << "the fixture has a staff left of the column";
    p->SetShowSchlagzahl(true);
    for (TSchlagzahlPos side : {spRight, spLeft}) {
        p->SetPenetrationDiagramType(side);
        const QImage onPaper = paper(*p, 1700);
        const QImage onScreen = screen(*p, 1700);
        test::SavePicture(onPaper, side == spRight ? "blowcount_right_paper" : "blowcount_left_paper");
        test::SavePicture(onScreen, side == spRight ? "blowcount_right_screen" : "blowcount_left_screen");
        // the depth axis stands the distance away: right of the log, or left of the staff's labels
        const int32_t axis = side == spRight ? x + p->Width() + dist : logOnly.Left - dist;
        for (const QImage* img : {&onPaper, &onScreen}) {
            SCOPED_TRACE(img == &onPaper ? "paper" : "screen");
            // the bars at 1 m beside the axis, away from the log
            const QRect bars = side == spRight ? QRect(px(axis + 5, z + 95), px(axis + 60, z + 105))
                                               : QRect(px(axis - 60, z + 95), px(axis - 5, z + 105));
            EXPECT_TRUE(anyOf(*img, bars, [](QColor c) { return c != Qt::white; })) << side;
            EXPECT_TRUE(anyOf(*img, QRect(px(axis, z + 300) - QPoint(2, 0), px(axis, z + 310) + QPoint(2, 0)), dark))
                << side;
            // the diagram covers nothing of the log, its staff and its labels
            const QImage& log = img == &onPaper ? logPaper : logScreen;
            const QRect logArea(px(logOnly.Left, z - 40), px(x + p->Width(), z + 640));
            EXPECT_EQ(img->copy(logArea), log.copy(logArea)) << side;
        }
        if (side == spRight) {
            // the well sketch stands beside the diagram, not over it
            sketch->SetVisible(false);
            const QImage withoutWell = paper(*p, 1700);
            sketch->SetVisible(true);
            const QImage withWell = paper(*p, 1700);
            test::SavePicture(withWell, "blowcount_right_well_paper");
            const QRect area(px(axis - 10, z - 20), px(axis + d->Width() + 40, z + 640));
            EXPECT_EQ(withWell.copy(area), withoutWell.copy(area));
            EXPECT_TRUE(anyOf(withWell, QRect(px(axis + d->Width() + 50, z), px(axis + d->Width() + 1500, z + 620)),
                              dark)); // the well is drawn
        }
    }
    // the picture width makes room for the diagram from its left edge to the log's right; the picture
    // holds the diagram on the left, the staff, the log and the well sketch on the right, and starts at
    // the diagram's left edge
    const TRect bounds = p->PictureBounds();
    const int32_t diagramLeft = logOnly.Left - dist - d->Width();
    EXPECT_EQ(p->PictWidth(), p->Width() + (x - diagramLeft) + 100);
    EXPECT_LE(bounds.Left, diagramLeft + 20);
    EXPECT_GE(bounds.Left, diagramLeft - 50); // its count numbers stand out a little at most
    EXPECT_GT(bounds.Right, x + p->Width() + p->WellDistance());
    EXPECT_EQ(p->MetaWidth(), bounds.Width());
    EXPECT_EQ(p->MetaHeight(), bounds.Height());
    const QImage meta = picture(*p, 900, 500);
    test::SavePicture(meta, "blowcount_left_meta");
    EXPECT_EQ(p->Position(), TPoint(1300, 40));
    // bars at 1 m from the diagram's left edge on, near the first column of the metafile
    const int32_t zMeta = z - bounds.Top;
    const int32_t dl = (diagramLeft - bounds.Left) * 96 / 254, dw = d->Width() * 96 / 254;
    EXPECT_TRUE(anyOf(meta,
                      QRect(QPoint(dl, (zMeta + 95) * 96 / 254), QPoint(dl + dw / 2, (zMeta + 105) * 96 / 254)),
                      [](QColor c) { return c != Qt::white; })); // its raster and scale from the left edge
    EXPECT_TRUE(anyOf(meta, QRect(QPoint(0, 0), QPoint(2, 300)), [](QColor c) { return c != Qt::white; }));
    // the paper's hit test finds the diagram where it is drawn, on both sides
    for (TSchlagzahlPos side : {spRight, spLeft}) {
        p->SetPenetrationDiagramType(side);
        const int32_t axis = side == spRight ? x + p->Width() + dist : logOnly.Left - dist;
        TRect r;
        EXPECT_EQ(p->IsHit(nullptr, TPoint{side == spRight ? axis + 30 : axis - 30, z + 100}, r), cpInSpecial)
            << side;
        EXPECT_EQ(p->Current(), d) << side;
    }
}

// The well sketch drawn beside the log (paper, screen, its bounds) and the well's picture are drawings
// of the sketch as it stands: its place, its name band and the element the user selected stay.
TEST_F(BoreholeDrawing, DrawingTheWellBesideTheLogOrAsAPictureLeavesTheSketchAsItIs) {
    auto p = loggedBorehole();
    auto* sketch = static_cast<TAusbau*>(p->Ausbau());
    sketch->SetVisible(true);
    sketch->AddDrawItem(asHole, 6.2, false);
    sketch->AddDrawItem(asFullCasing, 3.0, false);
    ASSERT_GT(sketch->Casings()->Count(), 0);
    auto* element = static_cast<TDrawItem*>(sketch->Casings()->Items(0));
    sketch->SetCurrent(element);
    sketch->MarkCurrentItem();
    ASSERT_EQ(sketch->ActivItem(), element);
    ASSERT_TRUE(element->Marked());
    sketch->SetNameHeight(sketch->NameHeight() + 37);
    const TPoint place = sketch->Position();
    const int32_t band = sketch->NameHeight();
    auto unchanged = [&](const char* What) {
        SCOPED_TRACE(What);
        EXPECT_EQ(sketch->Position(), place);
        EXPECT_EQ(sketch->NameHeight(), band);
        EXPECT_EQ(sketch->ActivItem(), element);
        EXPECT_TRUE(element->Marked());
    };
    const QImage onPaper = paper(*p, 1200);
    unchanged("paper");
    EXPECT_TRUE(anyOf(onPaper, QRect(px(p->Position().X + p->Width() + 50, p->DepthOrigin()),
                                     px(p->Position().X + p->Width() + 1000, p->DepthOrigin() + 300)),
                      dark))
        << "the well is drawn beside the log";
    screen(*p, 1200);
    unchanged("screen");
    p->PictureBounds();
    unchanged("bounds");
    p->SetViewMode(vmAusbau);
    sketch->SetCurrent(element);
    sketch->MarkCurrentItem();
    const QImage meta = picture(*p, 600, 500);
    unchanged("picture of the well");
    EXPECT_TRUE(anyOf(meta, meta.rect(), dark));
}

TEST_F(BoreholeDrawing, ABlowCountDiagramBesideTheLogStaysOnItsSheetOrIsSaid) {
    // a sheet's printable area from (sheetLeft) to (sheetRight); a diagram that would pass its edge is
    // drawn narrower, one that does not fit even so stands on the other side of the log where it fits
    // there, and is said; one that fits on neither side is said
    auto p = loggedBorehole();
    auto* d = static_cast<TSchlagzahldiagramm*>(p->Schlagzahldiagramm());
    for (int i = 0; i < 62; ++i)
        d->SetBlows(i, 5 + (i * 7) % 60);
    d->SetShowNumbers(true);
    d->SetRasterStyle(rstRasterZahl);
    d->SetMaxPunches(60);
    d->SetPunchesPerCM(10);
    p->SetShowSchlagzahl(true);
    TPageSetup* ps = p->PageSetup();
    ASSERT_NE(ps, nullptr);
    ps->SetOrientation(poLandscape);
    const int32_t sheetLeft = ps->Sheet().Left + ps->MarginLeft() * 10;
    const int32_t sheetRight = ps->Sheet().Right - ps->MarginRight() * 10;
    const int32_t own = d->Width();
    struct Case {
        TSchlagzahlPos Side;
        int32_t X; // the log's position
        int32_t Distance; // from the log
        TSchlagzahlPos Stands; // the side it is drawn on
        int Narrower;          // 1 drawn narrower, 0 not, -1 either
        bool Fits;
    };
    const int32_t w = p->Width();
    const int32_t dist = p->PenetrationDistance();
    const Case cases[] = {
        {spRight, sheetLeft + 200, dist, spRight, 0, true},                                    // room enough
        {spRight, sheetRight - w - dist - own / 2, dist, spRight, 1, true},                    // half the room
        {spRight, sheetRight - w - 50, dist, spLeft, -1, true},                                // no room: left
        {spLeft, sheetRight - w - 50, dist, spLeft, 0, true},
        {spLeft, sheetLeft + own + 100, dist, spLeft, 1, true},
        {spLeft, sheetLeft + 300, dist, spRight, -1, true},                                    // no room: right
        {spLeft, sheetLeft + 300, sheetRight - sheetLeft, spLeft, 0, false},                   // room on neither
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Side) + " at " + std::to_string(c.X));
        p->SetPenetrationDiagramType(c.Side);
        p->SetPenetrationDistance(c.Distance);
        p->SetPosition({c.X, 40});
        const QString note = p->BlowCountSheetNote();
        const TRect b = p->PictureBounds();
        EXPECT_EQ(d->LeftHand(), c.Stands == spLeft);
        const bool moved = c.Stands != c.Side;
        EXPECT_EQ(note.contains(QStringLiteral("steht %1 neben dem Profil")
                                    .arg(c.Stands == spLeft ? QStringLiteral("links") : QStringLiteral("rechts"))),
                  moved)
            << note.toStdString();
        if (c.Fits) {
            EXPECT_GE(b.Left, sheetLeft);
            EXPECT_LE(b.Right, sheetRight + 10); // the well sketch is not shown; the pen's half width
            if (c.Narrower >= 0) {
                EXPECT_EQ(d->Width() < own, c.Narrower == 1);
                EXPECT_EQ(note.contains(QStringLiteral("statt 10 Schlägen je cm")), c.Narrower == 1) << note.toStdString();
            }
            EXPECT_EQ(note.isEmpty(), c.Narrower == 0 && !moved);
        } else {
            EXPECT_TRUE(note.contains(QStringLiteral("passt nicht neben das Profil"))) << note.toStdString();
            EXPECT_TRUE(note.contains(p->GetName()));
            EXPECT_EQ(d->Width(), own);
        }
    }
    p->SetPenetrationDistance(dist);
    d->SetFittedPunchesPerCM(0);
    EXPECT_EQ(d->PunchesPerCM(), 10); // the stored scale stays
}

TEST_F(BoreholeDrawing, ALogLongerThanItsSheetStopsAtItsFoot) {
    // a log that runs past its sheet's foot is cut above the end depth and the scale caption: its column,
    // staff, signs and layer lines all stop there, on paper and on screen, and nothing runs on below
    auto p = loggedBorehole();
    p->SetShowScale(true);
    const TPageSetup* ps = p->PageSetup();
    ASSERT_NE(ps, nullptr);
    const int32_t foot = ps->Sheet().Bottom - ps->MarginBottom() * 10;
    p->SetPosition({100, foot - 500});
    ASSERT_GT(p->DepthOrigin() + Round32(p->MaxDepth() * UnitsPerMeter / p->Scale()), foot + 100);
    TBoundsCanvas c;
    p->Draw(c);
    ASSERT_TRUE(c.Bounds());
    EXPECT_LE(c.Bounds()->Bottom, foot + LineWidth);
    const int h = px(0, foot).y() + 80;
    for (bool onScreen : {false, true}) {
        SCOPED_TRACE(onScreen ? "screen" : "paper");
        const QImage img = onScreen ? screen(*p, 560, h) : paper(*p, 560, h);
        test::SavePicture(img, onScreen ? "log_cut_screen" : "log_cut_paper");
        EXPECT_TRUE(anyOf(img, QRect(QPoint(0, px(0, foot - 200).y()), QPoint(559, px(0, foot).y())), dark));
        EXPECT_FALSE(anyOf(img, QRect(QPoint(0, px(0, foot).y() + 2), QPoint(559, h - 1)), dark));
    }
}

TEST_F(BoreholeDrawing, SampleLabelsEndShortOfTheStaff) {
    auto p = loggedBorehole();
    TSampleSymbol* sample = nullptr;
    for (TObject* o : *p->SpSymbols())
        if (auto* s = dynamic_cast<TSampleSymbol*>(o)) sample = s;
    ASSERT_NE(sample, nullptr);
    sample->SetSampleNumber(QStringLiteral("12"));
    const int32_t x = p->Position().X, z = p->DepthOrigin();
    const int32_t staffRight = x + p->MessLatte()->XOffSet() + p->MessLatte()->DrawRect().Width();
    // the label's rows above the sample's line at 3 m, from the staff's right edge leftwards
    const QRect left(QPoint(0, px(0, z + 240).y()), QPoint(px(staffRight + 5, 0).x(), px(0, z + 300).y()));
    for (bool onScreen : {false, true}) {
        SCOPED_TRACE(onScreen ? "screen" : "paper");
        auto draw = [&](const QString& Container) {
            sample->SetContainerName(Container);
            return onScreen ? screen(*p) : paper(*p);
        };
        const QImage shortLabel = draw(QString()), longLabel = draw(QStringLiteral("GP"));
        test::SavePicture(longLabel, onScreen ? "sample_label_screen" : "sample_label_paper");
        EXPECT_EQ(longLabel.copy(left), shortLabel.copy(left)); // set smaller, it keeps off the staff
        EXPECT_FALSE(longLabel == shortLabel);                  // and it is drawn
    }
}

TEST_F(BoreholeDrawing, DiagramAloneReplacesTheLog) {
    auto p = loggedBorehole();
    auto* d = static_cast<TSchlagzahldiagramm*>(p->Schlagzahldiagramm());
    for (int i = 0; i < 62; ++i)
        d->SetBlows(i, 3 + i % 20);
    p->SetShowSchlagzahl(true);
    p->SetPenetrationDiagramType(spAlone);
    const QImage onPaper = paper(*p, 560, 520);
    const QImage onScreen = screen(*p, 560, 520);
    test::SavePicture(onPaper, "blowcount_alone_paper");
    test::SavePicture(onScreen, "blowcount_alone_screen");
    const int32_t x = p->Position().X, z = p->DepthOrigin();
    const int32_t colLeft = x + p->SignWidthLeft() + p->TextWidthLeft();
    for (const QImage* img : {&onPaper, &onScreen}) {
        // the scale text under the diagram's end, not over its bars
        const int32_t yScale = p->Position().Y + p->Height();
        EXPECT_EQ(yScale, z + 620 + p->BaseHeight());
        EXPECT_TRUE(anyOf(
            *img, QRect(px(x + p->Middle() - 100, yScale), px(x + p->Middle() + 100, yScale + 60)), dark));
        // no soil column, bars from the distance on
        EXPECT_FALSE(anyOf(*img, QRect(px(colLeft + 5, z + 100), px(colLeft + 95, z + 240)),
                           [](QColor c) { return c == QColor(255, 220, 0) || c.hue() == 50; }));
        EXPECT_TRUE(anyOf(
            *img,
            QRect(px(x + p->PenetrationDistance(), z + 150), px(x + p->PenetrationDistance() + 300, z + 160)),
            [](QColor c) { return c != Qt::white; }));
    }
}

// The diagram shown alone stands right of the column's origin under the altitude caption: the caption,
// written out or beside the altitude mark, rises above the diagram's top labels (its caption and the row
// of counts of the raster), whichever of them it shows, on paper and on screen alike.
TEST_F(BoreholeDrawing, TheAltitudeCaptionRisesAboveTheTopLabelsOfADiagramShownAlone) {
    auto p = sampleBorehole();
    p->SetPosition({100, 40});
    auto* d = static_cast<TSchlagzahldiagramm*>(p->Schlagzahldiagramm());
    for (int i = 0; i < 62; ++i)
        d->SetBlows(i, 3 + i % 20);
    p->SetShowSchlagzahl(true);
    p->SetPenetrationDiagramType(spAlone);
    p->SetShowAltitude(true);
    p->MessLatte()->SetVisible(false); // its labels are the staff's own
    const bool savedSymbol = UseAltSymbol;
    for (const bool symbol : {false, true})
        for (const TRasterStyle raster : {rstRasterZahl, rstRaster})
            for (const TXBeschriftung caption : {xbStandard, xbUser, xbAltitude}) {
                SCOPED_TRACE(std::to_string(symbol) + " " + std::to_string(raster) + " " + std::to_string(caption));
                UseAltSymbol = symbol;
                d->SetRasterStyle(raster);
                d->SetXLabeling(caption);
                d->SetXAxisText(QStringLiteral("Schlagzahl je 10 cm"));
                test::TTextBoxes c;
                c.Pen() = TPen{clBlack, 2, psSolid};
                p->Draw(c);
                const test::TTextBoxes::TText* altitude = nullptr;
                for (const auto& t : c.Texts)
                    if (t.Text.contains(QStringLiteral("102.35"))) altitude = &t;
                ASSERT_NE(altitude, nullptr);
                const int32_t z = p->DepthOrigin();
                EXPECT_LE(altitude->Box.Bottom, z);
                for (const auto& t : c.Texts)
                    if (&t != altitude && t.Box.Bottom <= z + 5)
                        EXPECT_FALSE(test::overlap(altitude->Box, t.Box))
                            << altitude->Text.toStdString() << " over " << t.Text.toStdString();
                // on screen the caption adds no ink over the diagram's labels above its top line
                const int32_t room = int32_t(std::ceil(d->TopLabelsHeight(profilFont)));
                const QRect labels(px(p->Position().X + p->PenetrationDistance(), z - room + 3),
                                   px(p->Position().X + p->PenetrationDistance() + d->Width() + 50, z - 3));
                const QImage with = screen(*p);
                p->SetShowAltitude(false);
                const QImage without = screen(*p);
                p->SetShowAltitude(true);
                EXPECT_EQ(with.copy(labels), without.copy(labels));
            }
    UseAltSymbol = savedSymbol;
}

TEST_F(BoreholeDrawing, TheRulerSetsTheColumnWidths) {
    auto p = sampleBorehole();
    TDrawItem* ruler = p->SizeItem();
    ASSERT_NE(ruler, nullptr);
    p->UpdateSizeItem();
    // the border after the soil column (columns 0 to 3: 200 + 300 + 0 + 100)
    TRect r;
    EXPECT_EQ(ruler->IsHit(TPoint{605, 0}, r), cpNone); // hidden
    SetRulerVisible(ruler, true);
    EXPECT_EQ(ruler->IsHit(TPoint{605, 0}, r), cpSizeProfil);
    p->SetcolWidth(p->Position().X + 650);
    EXPECT_EQ(p->ProfilWidth(), 150);
    EXPECT_EQ(p->Layer(2)->ProfilWidth(), 150);
    EXPECT_EQ(p->GetSizePosition(), TPoint(p->Position().X + 650, p->Position().Y + p->Height()));
}

TEST_F(BoreholeDrawing, TheRulerIsNeitherPrintedNorDrawnInASection) {
    // the column-width ruler is a handle of the log's own view on screen: paper never shows it, nor does
    // the screen where the log stands as a section's column
    auto p = sampleBorehole();
    p->SetPosition({100, 40});
    const QImage paperHidden = paper(*p), screenHidden = screen(*p);
    SetRulerVisible(p->SizeItem(), true);
    EXPECT_EQ(paper(*p), paperHidden);
    EXPECT_NE(screen(*p), screenHidden) << "the log's own view shows it";
    p->SetViewMode(vmSchnitt);
    const QImage inSection = screen(*p);
    SetRulerVisible(p->SizeItem(), false);
    EXPECT_EQ(inSection, screen(*p));
}

TEST_F(BoreholeDrawing, StratigraphyColumn) {
    const test::TShippedStratigraphy stratigraphy;
    auto p = sampleBorehole();
    p->SetPosition({100, 40});
    p->SetShowStratigraphie(true);
    p->SetStratPos(550);
    p->SetStratWidth(150);
    for (int i : {0, 1})
        p->Layer(i)->SetStratigraphie(QString::fromUtf8("Holozän"));
    for (int i : {2, 3})
        p->Layer(i)->SetStratigraphie(QString::fromUtf8("Pleistozän"));
    const int32_t left = p->Position().X + p->SignWidthLeft() + p->TextWidthLeft() + p->ProfilWidth() + 550;
    const int32_t z = p->DepthOrigin();
    const QColor holozaen(254, 242, 224), pleistozaen(255, 242, 174);
    auto colourAt = [&](const QImage& img, int32_t depthUnits) {
        return QColor(img.pixel(px(left + 120, z + depthUnits)));
    };
    for (bool merged : {true, false}) {
        p->SetStratZusammenfassen(merged);
        const QImage onPaper = paper(*p, 800);
        const QImage onScreen = screen(*p, 800);
        test::SavePicture(onPaper, merged ? "strat_merged_paper" : "strat_paper");
        test::SavePicture(onScreen, merged ? "strat_merged_screen" : "strat_screen");
        for (const QImage* img : {&onPaper, &onScreen}) {
            EXPECT_EQ(colourAt(*img, 20), holozaen);
            EXPECT_EQ(colourAt(*img, 300), pleistozaen);
            EXPECT_EQ(colourAt(*img, 550), pleistozaen);
            // the boundary between the first two layers: inside one box when merged, a line otherwise
            const QRect across(px(left + 120, z + 35), px(left + 121, z + 45));
            EXPECT_EQ(anyOf(*img, across, dark), !merged) << merged;
        }
    }
}

// A stratigraphy column set beyond the log's right-hand columns is part of the log: the diagrams beside
// the log (a measured-value diagram, the blow-count diagram on the right) stand right of it, their depth
// labels clear of its boxes, and the well sketch beside them.
TEST_F(BoreholeDrawing, DiagramsBesideTheLogStandRightOfItsStratigraphyColumn) {
    const test::TShippedStratigraphy stratigraphy;
    auto p = sampleBorehole();
    p->SetPosition({100, 40});
    for (int i = 0; i < 4; ++i)
        p->Layer(i)->SetStratigraphie(QString::fromUtf8(i < 2 ? "Holozän" : "Pleistozän"));
    auto* d = static_cast<TSchlagzahldiagramm*>(p->Schlagzahldiagramm());
    for (int i = 0; i < 62; ++i)
        d->SetBlows(i, 3 + i % 20);
    p->SetPenetrationDiagramType(spRight);
    p->SetShowSchlagzahl(true);
    auto owned = std::make_unique<TKVChart>();
    TKVChart* chart = owned.get();
    chart->SetText(QStringLiteral("0.5;18,1.5;24,2.5;21,3.5;12,4.5;9,5.5;27"));
    p->SpSymbols()->Add(owned.release());
    p->UpdateItems();
    auto* sketch = static_cast<TAusbau*>(p->Ausbau());
    sketch->SetVisible(true);
    sketch->AddDrawItem(asHole, 6.2, false);
    const int32_t columnLeft = p->SignWidthLeft() + p->TextWidthLeft() + p->ProfilWidth();
    // the column's boxes reach from the log's last column to past its right edge, its depth labels right
    // of them or none
    p->SetShowStratigraphie(true);
    p->SetStratPos(p->Width() - columnLeft - 50);
    p->SetStratWidth(200);
    p->SetStratShortname(false);
    p->SetStratFullname(true);
    const int32_t x = p->Position().X;
    QStringList depths;
    for (int32_t i = 0; i < p->NumLayers(); ++i)
        depths << p->Layer(i)->DepthString();
    for (const int32_t labels : {0, -150}) {
        SCOPED_TRACE(labels);
        p->SetStratDepthWidth(labels);
        test::TTextBoxes c;
        c.Pen() = TPen{clBlack, 2, psSolid};
        p->Draw(c);
        TRect column = p->GetStratRect();
        column.Right -= labels;
        // the blow-count diagram's counts, raster numbers and depth labels
        int boxes = 0, beside = 0;
        for (const auto& t : c.Texts) {
            if (t.Text == QStringLiteral("Holozän") || t.Text == QStringLiteral("Pleistozän")) {
                ++boxes;
                continue;
            }
            if (depths.contains(t.Text)) continue; // the column's own depth labels, the layers'
            if (t.Box.Left >= x + p->Width()) ++beside;
            EXPECT_FALSE(test::overlap(t.Box, column)) << t.Text.toStdString() << " under the column";
        }
        EXPECT_EQ(boxes, 2);
        EXPECT_GT(beside, 10) << "the diagram's labels are drawn";
        // the measured-value diagram with the labels in its frame beside the column, the well sketch
        // beside the diagrams
        EXPECT_GE(x + chart->DrawRect().Left, column.Right);
        const std::optional<TRect> well = p->WellBesideBounds();
        ASSERT_TRUE(well.has_value());
        EXPECT_GE(well->Left, column.Right);
    }
}

TEST_F(BoreholeDrawing, StratigraphyDepthLabelsStackAlikeOnPaperAndScreen) {
    // boxes 2 mm high at 1:100, each with its depth label on the left: a label pushed below the one before
    // it pushes the next further down, on screen as on paper (the screen set them at their depths, over
    // each other)
    const test::TShippedStratigraphy stratigraphy;
    auto p = newBorehole();
    p->SetPosition({100, 40});
    const char* units[] = {"Holozän", "Pleistozän", "Holozän", "Pleistozän", "Holozän"};
    double top = 0;
    for (int i = 0; i < 5; ++i) {
        const double bottom = i < 4 ? top + 0.2 : 3.0;
        addLayer(*p, top, bottom, 5, -1, "Sand")->SetStratigraphie(QString::fromUtf8(units[i]));
        top = bottom;
    }
    p->ResortLayers();
    p->UpdateItems();
    p->SetShowStratigraphie(true);
    p->SetStratPos(550);
    p->SetStratWidth(150);
    p->SetStratDepthWidth(200);
    const int32_t left = p->Position().X + p->SignWidthLeft() + p->TextWidthLeft() + p->ProfilWidth() + 550;
    const int32_t z = p->DepthOrigin();
    // the lowest ink of the labels left of the column, down to 2.5 m
    auto lowest = [&](const QImage& img) {
        const QRect strip = QRect(px(left - 190, z), px(left - 5, z + 250)).intersected(img.rect());
        int y = -1;
        for (int r = strip.top(); r <= strip.bottom(); ++r)
            for (int c = strip.left(); c <= strip.right(); ++c)
                if (dark(QColor(img.pixel(c, r)))) y = r;
        return y;
    };
    const int onPaper = lowest(paper(*p, 800, 600)), onScreen = lowest(screen(*p, 800, 600));
    EXPECT_GT(onPaper, px(0, z + 80).y()) << "the labels stack below their depths on paper";
    EXPECT_NEAR(onScreen, onPaper, 4);
}

// Layers that name their unit only by its abbreviation: the paper drawn first shows each unit's box,
// the legend's list of used units holds their names, and drawing leaves the layers as entered.
TEST_F(BoreholeDrawing, StratigraphyByAbbreviationIsLookedUpNotWritten) {
    const test::TShippedStratigraphy stratigraphy;
    auto p = sampleBorehole();
    p->SetPosition({100, 40});
    p->SetShowStratigraphie(true);
    p->SetStratPos(550);
    p->SetStratWidth(150);
    p->SetStratZusammenfassen(true);
    for (int i : {0, 1})
        p->Layer(i)->SetStratAb(QStringLiteral("qh"));
    for (int i : {2, 3})
        p->Layer(i)->SetStratAb(QStringLiteral("qp"));
    QStringList used;
    p->RefreshUsedStratList(&used);
    EXPECT_TRUE(used.contains(QString::fromUtf8("Holozän"))) << used.join('|').toStdString();
    EXPECT_TRUE(used.contains(QString::fromUtf8("Pleistozän"))) << used.join('|').toStdString();
    const int32_t left = p->Position().X + p->SignWidthLeft() + p->TextWidthLeft() + p->ProfilWidth() + 550;
    const int32_t z = p->DepthOrigin();
    const QColor holozaen(254, 242, 224), pleistozaen(255, 242, 174);
    auto colourAt = [&](const QImage& img, int32_t depthUnits) {
        return QColor(img.pixel(px(left + 120, z + depthUnits)));
    };
    const QImage onPaper = paper(*p, 800);
    const QImage onScreen = screen(*p, 800);
    for (const QImage* img : {&onPaper, &onScreen}) {
        EXPECT_EQ(colourAt(*img, 20), holozaen);
        EXPECT_EQ(colourAt(*img, 550), pleistozaen);
    }
    for (int i = 0; i < p->NumLayers(); ++i)
        EXPECT_TRUE(p->Layer(i)->Stratigraphie().isEmpty()) << i;
}

// A diagram beside the log asks its borehole where it stands each time: it is drawn and found from
// the log's side down to the log's end depth, also after the log grew without a drawing, and drawing
// leaves its record as stored.
TEST_F(BoreholeDrawing, ADiagramIsPlacedByItsBoreholeAndKeepsItsRecord) {
    auto p = sampleBorehole();
    p->SetPosition({100, 40});
    auto owned = std::make_unique<TKVChart>();
    TKVChart* chart = owned.get();
    chart->SetText(QStringLiteral("0;2,3;8,6;5"));
    p->SpSymbols()->Add(owned.release());
    p->UpdateItems();
    auto record = [chart] {
        TMemoryStream m;
        chart->Store(m);
        return QByteArray(reinterpret_cast<const char*>(m.Memory()), static_cast<qsizetype>(m.Size()));
    };
    const QByteArray stored = record();
    auto bottomOf = [&](double Depth) { return int32_t(std::lround(Depth * 10000 / p->Scale())); };
    EXPECT_EQ(chart->DrawRect().Left, p->Width());
    EXPECT_EQ(chart->DrawRect().Bottom, bottomOf(6.2));
    paper(*p);
    screen(*p);
    EXPECT_EQ(record(), stored);
    addLayer(*p, 6.2, 8.0, 5, -1, "Sand");
    p->ResortLayers();
    EXPECT_EQ(chart->DrawRect().Bottom, bottomOf(8.0));
    const QImage drawn = paper(*p, 560, 700);
    // the curve's frame reaches the new end depth
    EXPECT_TRUE(anyOf(drawn, QRect(px(100 + chart->DrawRect().Left, p->DepthOrigin() + bottomOf(7.5)),
                                  px(100 + chart->DrawRect().Right, p->DepthOrigin() + bottomOf(7.9))),
                      dark));
    EXPECT_EQ(record(), stored);
}

// A layer's top line runs from the soil column across the sign and description columns and ends
// where the description ends; the soil group and class labels stand in their own columns right of it,
// on paper as on the screen.
TEST_F(BoreholeDrawing, LayerLinesEndAtTheDescription) {
    auto p = loggedBorehole();
    for (int32_t i : {1, 2}) {
        p->Layer(i)->SetSoilGroup(QStringLiteral("SU"));
        p->Layer(i)->SetSoilClass(QStringLiteral("3"));
    }
    ASSERT_GT(p->GroupWidth(), 80);
    ASSERT_GT(p->ClassWidth(), 50);
    const int32_t x = p->Position().X, z = p->DepthOrigin();
    const int32_t descLeft =
        x + p->SignWidthLeft() + p->TextWidthLeft() + p->ProfilWidth() + p->SignWidthRight();
    const int32_t descEnd = descLeft + p->TextWidthRight();
    const int32_t classLeft = descEnd + p->GroupWidth();
    const int W = px(x + p->Width() + 200, 0).x(), H = px(0, z + 800).y();
    const QImage onPaper = paper(*p, W, H), onScreen = screen(*p, W, H);
    test::SavePicture(onPaper, "borehole_labels_paper");
    test::SavePicture(onScreen, "borehole_labels_screen");
    for (const QImage* img : {&onPaper, &onScreen}) {
        const char* what = img == &onPaper ? "paper" : "screen";
        for (int32_t top : {z + 250, z + 400}) { // the tops of the third and fourth layers
            const int yl = px(0, top).y();
            // the line crosses the description column up to its end ...
            for (int32_t at : {descLeft + 20, descEnd - 15})
                EXPECT_TRUE(anyOf(*img, QRect(px(at, 0).x(), yl - 1, 2, 3), dark)) << what << " " << top;
            // ... and stops there
            EXPECT_FALSE(anyOf(*img,
                               QRect(QPoint(px(descEnd + 8, 0).x(), yl - 1),
                                     QPoint(px(x + p->Width() + 150, 0).x(), yl + 1)),
                               dark))
                << what << " " << top;
        }
        // the labels of the second layer (0.4 to 2.5 m): the group ellipse's left edge just right of
        // the description, the class box's at the start of the class column
        const int ym = px(0, z + (40 + 250) / 2).y();
        EXPECT_TRUE(anyOf(
            *img, QRect(px(descEnd + 1, 0).x(), ym - 1, px(descEnd + 10, 0).x() - px(descEnd + 1, 0).x(), 3),
            dark))
            << what;
        EXPECT_TRUE(anyOf(
            *img,
            QRect(px(classLeft + 1, 0).x(), ym - 1, px(classLeft + 10, 0).x() - px(classLeft + 1, 0).x(), 3),
            dark))
            << what;
    }
}

namespace {

using kv::test::TTextBoxes;

} // namespace

TEST_F(BoreholeDrawing, SignTextsKeepApartFromEachOtherAndFromTheAltitude) {
    // a water level just below the top, under the altitude caption; a dip 5 cm below the water level
    // at 1.8 m, its angles below its line where the level's date stands
    for (const bool mark : {false, true}) {
        SCOPED_TRACE(mark ? "altitude mark" : "altitude text");
        const bool savedMark = UseAltSymbol;
        UseAltSymbol = mark;
        auto p = loggedBorehole();
        p->SetShowAltitude(true);
        auto top = TWaterlevelSymbol::CreateWithValues(0.02, 100, p->SignWidthLeft(), 0);
        top->SetDateText("02.04.2024");
        const QString topDepth = top->DepthString();
        p->SpSymbols()->Add(top.release());
        auto dip = TInklinSymbol::CreateWithValues(1.85, 100, p->SignWidthLeft(), 0);
        dip->SetDirection(0.5);
        dip->SetInklination(0.3);
        const QString angles = dip->AngleText(), dipDepth = dip->DepthString();
        p->SpSymbols()->Add(dip.release());
        QString levelDepth;
        for (TObject* o : *p->SpSymbols())
            if (auto* w = dynamic_cast<TWaterlevelSymbol*>(o); w && w->Depth() == 1.8) {
                w->SetDateText("01.04.2024");
                levelDepth = w->DepthString();
            }
        p->SpSymbols()->Resort();
        p->UpdateItems();
        TTextBoxes c;
        p->Draw(c);
        test::SavePicture(paper(*p), mark ? "sign_texts_apart_mark" : "sign_texts_apart");
        UseAltSymbol = savedMark;
        const QString altitude = mark ? QString() : p->GetTopAltitudeText();
        std::vector<const TTextBoxes::TText*> texts;
        for (const QString& t : {topDepth, QStringLiteral("02.04.2024"), levelDepth,
                                 QStringLiteral("01.04.2024"), dipDepth, angles}) {
            const TTextBoxes::TText* found = c.find(t);
            ASSERT_NE(found, nullptr) << t.toStdString();
            texts.push_back(found);
        }
        for (const TTextBoxes::TText& t : c.Texts)
            if (t.Text.contains(QStringLiteral("102")) && t.Box.Bottom <= p->DepthOrigin() + 5)
                texts.push_back(&t);
        ASSERT_EQ(texts.size(), 7u) << "the altitude caption";
        kv::test::ExpectApart(texts);
    }
}

TEST_F(BoreholeDrawing, TwentySignsWithinOneMetreKeepTheirTextsWholeAndApart) {
    // water levels with dates, samples with long names and dips, 5 cm apart between 2 m and 3 m: every
    // text is drawn, each set in its room (whole, or with its cut shown), none over another, as far as
    // the log's length holds them; those it does not are left out and said; the samples stand 25 mm
    // right of the log's left edge, leaving their names some room before the staff
    auto p = loggedBorehole();
    std::vector<std::pair<TTextColumnSymbol*, QStringList>> signs;
    QStringList wanted;
    for (int i = 0; i < 20; ++i)
        signs.push_back(addSignInTurn(*p, i, 2.0 + 0.05 * i, stStechzylinder, QStringLiteral("Stechzylinder "),
                                      QString::number(100 + i)));
    p->SpSymbols()->Resort();
    p->UpdateItems();
    test::SavePicture(paper(*p, 560, 900), "twenty_signs_paper");
    test::SavePicture(screen(*p, 560, 900), "twenty_signs_screen");
    TTextBoxes c;
    p->Draw(c);
    // the texts of those that find room within a few lines of their depths (one below the other: the
    // samples' names reach left to the others' texts), the last signs' texts in the room below them down
    // to the log's foot; those of the others are cut
    int shown = 0, samples = 0;
    const double bound = double(LabelBoundLines) * std::ceil(TextBoxLineHeight(*p->ProfilFont()));
    double deepest = 0;
    for (TObject* o : *p->SpSymbols())
        if (auto* t = dynamic_cast<TTextColumnSymbol*>(o); t && LeftSign(t))
            deepest = std::max(deepest, t->Depth() * UnitsPerMeter / t->Scale());
    for (const auto& [sign, its] : signs) {
        if (sign->TextsCut() != TLabelCut::Shown) continue;
        if (sign->Depth() * UnitsPerMeter / sign->Scale() + bound < deepest)
            EXPECT_LE(std::abs(sign->TextShift()), bound) << sign->Depth();
        else
            EXPECT_GE(sign->TextShift(), -bound) << sign->Depth();
        ++shown;
        samples += dynamic_cast<TSampleSymbol*>(sign) != nullptr;
        wanted << its;
    }
    EXPECT_GE(shown, 1);
    if (shown < int(signs.size())) {
        EXPECT_TRUE(p->TextsCut());
        EXPECT_NE(c.find(TTextColumnSymbol::CutMark()), nullptr);
    }
    std::vector<const TTextBoxes::TText*> texts;
    for (const QString& w : wanted) {
        const TTextBoxes::TText* found = nullptr;
        for (const TTextBoxes::TText& t : c.Texts)
            if (t.Text == w && std::find(texts.begin(), texts.end(), &t) == texts.end()) {
                found = &t;
                break;
            }
        ASSERT_NE(found, nullptr) << w.toStdString();
        texts.push_back(found);
    }
    // the samples' names, whole, wrapped after the container, or with their cut shown
    int names = 0;
    for (const TTextBoxes::TText& t : c.Texts)
        if ((t.Text.startsWith(QStringLiteral("Stech")) || t.Text.startsWith(QStringLiteral("1"))) &&
            std::find(texts.begin(), texts.end(), &t) == texts.end()) {
            names += t.Text.startsWith(QStringLiteral("Stech"));
            texts.push_back(&t);
        }
    EXPECT_GE(names, samples);
    kv::test::ExpectApart(texts);
}

TEST_F(BoreholeDrawing, SignTextsWithNoRoomAboveTheFootAreLeftOutWithAMarkAndSaid) {
    // 45 water levels, samples and dips 1 cm apart just above the end at 6.2 m: their texts, pushed back
    // up from the foot, do not all fit within a few lines of their depths. Those that find no room there
    // are cut, "…" in place of the first of each run left out, none passes the foot or overprints
    // another, and the cut is said (the staff hidden: its labels are not the signs')
    auto p = sampleBorehole();
    p->SetPosition({100, 40});
    p->SetShowRod(false);
    QStringList texts;
    for (int i = 0; i < 45; ++i) {
        const auto [sign, its] = addSignInTurn(*p, i, 5.75 + 0.01 * i, stSonderprobe, QStringLiteral("P"),
                                               QString::number(i));
        texts << its;
        if (auto* s = dynamic_cast<TSampleSymbol*>(sign)) texts << s->LogLabel();
    }
    texts << TTextColumnSymbol::CutMark();
    p->SpSymbols()->Resort();
    p->UpdateItems();
    test::SavePicture(paper(*p, 560, 900), "sign_texts_cut_paper");
    test::SavePicture(screen(*p, 560, 900), "sign_texts_cut_screen");
    TTextBoxes c;
    p->Draw(c);
    EXPECT_TRUE(p->TextsCut());
    const int32_t end = p->DepthOrigin() + Round32(6.2 * UnitsPerMeter / p->Scale());
    std::vector<const TTextBoxes::TText*> drawn;
    int marks = 0, kept = 0;
    for (const TTextBoxes::TText& t : c.Texts) {
        if (!texts.contains(t.Text)) continue;
        drawn.push_back(&t);
        marks += t.Text == TTextColumnSymbol::CutMark();
        EXPECT_LE(t.Box.Bottom, end) << t.Text.toStdString() << " past the foot";
    }
    for (TObject* o : *p->SpSymbols())
        if (auto* t = dynamic_cast<TTextColumnSymbol*>(o)) kept += t->TextsCut() == TLabelCut::Shown;
    EXPECT_GE(marks, 1);
    EXPECT_LT(marks, 45 - kept);
    EXPECT_GE(kept, 1);
    EXPECT_LT(kept, 45);
    kv::test::ExpectApart(drawn);
    // on paper and on screen nothing of the signs stands below the end line left of the column (but the
    // glyphs at their depths just above it)
    const int32_t x = p->Position().X;
    for (const bool onScreen : {false, true}) {
        SCOPED_TRACE(onScreen ? "screen" : "paper");
        const QImage img = onScreen ? screen(*p, 560, 900) : paper(*p, 560, 900);
        EXPECT_FALSE(anyOf(img, QRect(px(x, end + 80), px(x + p->SignWidthLeft() - 10, end + 400)), dark));
    }
}

TEST_F(BoreholeDrawing, ALogTooShortForAnySignTextShowsTheMarkBelowItsEnd) {
    // one metre at 1:500 (2 mm) with three samples: no text of theirs fits above the end line, so the
    // mark that says they are left out stands below it, in the signs' room on the sheet (the staff,
    // whose labels are not the signs', hidden)
    auto p = newBorehole();
    p->SetName("B 2");
    p->SetPosition({100, 40});
    p->SetShowRod(false);
    p->SetScale(500);
    addLayer(*p, 0.0, 1.0, 5, -1, "Sand");
    p->ResortLayers();
    for (const double depth : {0.2, 0.5, 0.8}) {
        auto s = TSampleSymbol::CreateWithValues(depth, 500, p->SignWidthLeft(), 0);
        s->SetContainerName(QStringLiteral("P"));
        s->SetSampleNumber(QString::number(depth * 10));
        p->SpSymbols()->Add(s.release());
    }
    p->SpSymbols()->Resort();
    p->UpdateItems();
    TTextBoxes c;
    p->Draw(c);
    EXPECT_TRUE(p->TextsCut());
    const int32_t end = p->DepthOrigin() + Round32(1.0 * UnitsPerMeter / p->Scale());
    int marks = 0;
    for (const TTextBoxes::TText& t : c.Texts) {
        EXPECT_FALSE(t.Text.startsWith(QStringLiteral("P"))) << t.Text.toStdString();
        if (t.Text != TTextColumnSymbol::CutMark()) continue;
        ++marks;
        EXPECT_GT(t.Box.Bottom, end);
        EXPECT_LT(t.Box.Right, p->Position().X + p->SignWidthLeft());
    }
    EXPECT_EQ(marks, 1);
}

namespace {

/// Records the straight lines drawn, besides the texts' boxes.
class TLineBoxes : public kv::test::TTextBoxes {
public:
    std::vector<std::pair<TPoint, TPoint>> Lines;
    void LineTo(int32_t X, int32_t Y) override {
        Lines.push_back({PenPos(), TPoint{X, Y}});
        TTextBoxes::LineTo(X, Y);
    }
    void Polyline(const TPoint* Points, size_t Count) override {
        for (size_t i = 1; i < Count; ++i)
            Lines.push_back({Points[i - 1], Points[i]});
        TTextBoxes::Polyline(Points, Count);
    }
    using TTextBoxes::Polyline;
};

} // namespace

TEST_F(BoreholeDrawing, ASignMovedTowardsTheLogEndsItsLineAtTheSignsRoom) {
    // a sample moved 5 mm towards the log: the line at its depth ends where the signs' room ends instead
    // of running on through the log's depths and descriptions
    auto p = loggedBorehole();
    auto s = TSampleSymbol::CreateWithValues(2.3, 100, p->SignWidthLeft(), 0);
    s->SetSampleType(stGlas);
    s->SetXUserOffSet(50);
    p->SpSymbols()->Add(s.release());
    p->SpSymbols()->Resort();
    p->UpdateItems();
    TLineBoxes c;
    p->Draw(c);
    const int32_t y = p->DepthOrigin() + Round32(2.3 * UnitsPerMeter / p->Scale());
    const int32_t edge = p->Position().X + p->SignWidthLeft();
    int found = 0;
    for (const auto& [from, to] : c.Lines) {
        if (std::abs(from.Y - y) > 1 || std::abs(to.Y - y) > 1 || std::min(from.X, to.X) >= edge) continue;
        ++found;
        EXPECT_LE(std::max(from.X, to.X), edge) << "a line at the sample's depth from x " << from.X;
    }
    EXPECT_GT(found, 0) << "the sample's line";
}

namespace {

/// Records the ellipses drawn (the soil groups' ovals).
struct EllipseRecorder : TBoundsCanvas {
    std::vector<TRect> Ellipses;
    void Ellipse(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) override {
        Ellipses.push_back(TRect{X1, Y1, X2, Y2});
        TBoundsCanvas::Ellipse(X1, Y1, X2, Y2);
    }
};

} // namespace

TEST_F(BoreholeDrawing, SoilGroupOvalsOfLayersCutAtTheFootAreLeftOutNotPiledUp) {
    // the descriptions run on to the sheet's foot and those below are left out: their layers' ovals are
    // left out too (they would all stand at the foot, over each other), and the cut is said
    auto p = sampleBorehole();
    const char* groups[] = {"A", "SE", "SU*", "TL"};
    for (int32_t i = 0; i < p->NumLayers(); ++i) {
        p->Layer(i)->SetSoilGroup(QString::fromLatin1(groups[i]));
        p->Layer(i)->SetName(QStringLiteral("Sand, schwach schluffig, kiesig, braun, erdfeucht, locker gelagert, "
                                            "mit Wurzelresten und einzelnen Steinen bis 6 cm"));
    }
    p->UpdateItems();
    ASSERT_GT(p->GroupWidth(), 0);
    const TPageSetup* ps = p->PageSetup();
    ASSERT_NE(ps, nullptr);
    const int32_t foot = ps->Sheet().Bottom - ps->MarginBottom() * 10;
    p->SetPosition({100, foot - 700});
    EllipseRecorder c;
    c.Pen() = TPen{clBlack, LineWidth, psSolid};
    p->Draw(c);
    EXPECT_TRUE(p->TextsCut());
    EXPECT_FALSE(c.Ellipses.empty());
    for (size_t i = 0; i < c.Ellipses.size(); ++i) {
        EXPECT_LE(c.Ellipses[i].Bottom, foot) << i;
        for (size_t j = i + 1; j < c.Ellipses.size(); ++j) {
            const TRect& a = c.Ellipses[i];
            const TRect& b = c.Ellipses[j];
            EXPECT_FALSE(a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom)
                << i << " and " << j << " over each other";
        }
    }
}

