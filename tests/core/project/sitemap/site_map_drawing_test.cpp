// The site map drawn on paper and on screen: boreholes with their labels, section lines with the
// projections of a projected section, the background picture, the scale text, the screen hit test and
// the rubber band of a projected section being drawn.
#include "core/borehole/borehole.h"
#include "core/documents/title_block.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/gdi/recording_canvas.h"
#include "core/foundation/object_list.h"
#include "core/foundation/page_setup.h"
#include "core/foundation/text_box.h"
#include "core/project/cross_section.h"
#include "core/project/project.h"
#include "core/project/projected_cross_section.h"
#include "core/project/site_map.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/painter_canvas.h"
#include "platform/registry/registry_store.h"
#include "support/test_support.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace kv;
using namespace kv::test;

namespace {

constexpr QRgb Picture = qRgb(180, 230, 180);
constexpr QRgb Red = qRgb(255, 0, 0);
constexpr QRgb Black = qRgb(0, 0, 0);
constexpr QRgb White = qRgb(255, 255, 255);
const QRgb Mark = qRgb(GetRValue(MarkColor), GetGValue(MarkColor), GetBValue(MarkColor));

/// Paper units (1/10 mm) on a picture of 96 pixels per inch.
int px(int32_t Units) {
    return Units * 96 / 254;
}
QPoint px(TPoint P) {
    return QPoint(px(P.X), px(P.Y));
}
QPoint dip(TD2DPoint2F P) {
    return QPoint(static_cast<int>(P.x), static_cast<int>(P.y));
}
/// Pixels in Area darker than Limit (antialiased black strokes).
int countDark(const QImage& Img, QRect Area, int Limit = 128) {
    int n = 0;
    for (int y = Area.top(); y <= Area.bottom(); ++y)
        for (int x = Area.left(); x <= Area.right(); ++x)
            if (Img.rect().contains(x, y) && qGray(Img.pixel(x, y)) < Limit) ++n;
    return n;
}

/// Records besides texts and lines the polylines, the filled rectangles and whether a clip was set
/// when a text was drawn.
class TMapRecorder : public TRecordingCanvas {
public:
    std::vector<std::vector<TPoint>> Polylines;
    std::vector<TRect> Fills;
    std::vector<bool> TextClipped;
    void Polyline(const TPoint* Points, size_t Count) override {
        Polylines.emplace_back(Points, Points + Count);
    }
    void FillRect(const TRect& R) override { Fills.push_back(R); }
    void TextOut(int32_t X, int32_t Y, const QString& Text) override {
        TRecordingCanvas::TextOut(X, Y, Text);
        TextClipped.push_back(HasClipRgn());
    }
    const TText* text(const QString& T) const {
        for (const TText& t : Texts)
            if (t.Text == T) return &t;
        return nullptr;
    }
    /// Lines drawn from P (the dashed lines to the feet of the projections start at the boreholes).
    int linesFrom(TPoint P) const {
        int n = 0;
        for (const TLine& l : Lines)
            if (l.From == P) ++n; // the symbol's cross starts beside the point
        return n;
    }
};

/// Five boreholes in a map box (400, 800) 1400 x 1400 at 1:1000 with the origin (0, 0), so that 1 m is
/// 10 units and the box shows 0..140 m both ways; a sixth lies beyond the box. Section "A-A" runs
/// through B1, B4 and B2; a projected section runs from (10, 80) to (90, 80) and takes B1, B4 and B2.
/// The background picture (140 x 140 pixels of one colour) covers the box; section lines are red.
class SiteMapDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        Previous = SetRegistryStore(TRegistryStore::CreateMemory());
        D2DCreateBrushes(nullptr);
        B1 = addBorehole("B1", 20, 30);
        B2 = addBorehole("B2", 60, 100);
        B3 = addBorehole("B3", 110, 50);
        B4 = addBorehole("B4", 40, 70);
        B5 = addBorehole("Bohrung 5", 130, 120); // its label runs beyond the box's right edge
        B6 = addBorehole("B6", 160, 60);         // outside the box
        Map = std::make_unique<TMap>(&Boreholes, &Sections);
        Map->SetAutoscale(false);
        Map->SetScale(1000);
        Map->SetOriginX(0);
        Map->SetOriginY(0);
        Map->SliceLine().Color = clRed;
        Map->SliceLine().Width = 6;

        AA = new TSchnitt();
        AA->SetName("A-A");
        for (TProfil* p : {B1, B4, B2})
            AA->Add(p);
        AA->UpdateProfilIndex(&Boreholes);
        Sections.Add(AA);
        Projected = new TProjectedCrossSection();
        Projected->SetStartPt(TDoublePoint{10, 80});
        Projected->SetEndPt(TDoublePoint{90, 80});
        Projected->FillFromPoints(&Boreholes);
        Sections.Add(Projected);

        ASSERT_TRUE(Dir.isValid());
        QImage pict(140, 140, QImage::Format_RGB32);
        pict.fill(Picture);
        PictureFile = Dir.filePath("plan.png");
        ASSERT_TRUE(pict.save(PictureFile));
        Map->Background().SetFilename(PictureFile);
        Map->Background().LoadGraphic(PictureFile, false);
        Map->Background().SetCorners(0, 0, 140, 140);
        Map->SetShowBackground(true);
    }
    void TearDown() override {
        Map.reset();
        SetRegistryStore(Previous);
    }

    TProfil* addBorehole(const QString& Name, double X, double Y) {
        auto* p = new TProfil(&MainFont, &ProfilFont);
        p->SetName(Name);
        p->SetX(X);
        p->SetY(Y);
        Boreholes.Add(p);
        return p;
    }
    /// The map drawn on a picture of the sheet, 96 pixels per inch.
    QImage paper() {
        QImage img = BlankImage(px(2000), px(2400));
        TPainterCanvas c(&img);
        c.SetMapMode(MM_ANISOTROPIC);
        c.SetWindowExtEx(254, 254);
        c.SetViewportExtEx(96, 96);
        Map->Draw(c);
        EXPECT_FALSE(c.HasClipRgn());
        return img;
    }
    /// The map drawn on the screen under View, one pixel per DIP.
    QImage screen(const TD2DMatrix3x2F& View = {}) {
        QImage img(px(2000) * 2, px(2400) * 2, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::white);
        TDirect2DCanvas c(&img);
        c.BeginDraw();
        c.RenderTarget().SetTransform(View);
        Map->Draw(c);
        EXPECT_EQ(c.RenderTarget().GetTransform(), View);
        EXPECT_TRUE(c.EndDraw()); // the box clip was popped
        return img.convertToFormat(QImage::Format_RGB32);
    }
    /// A world point on the screen (DIP, view transform identity).
    TD2DPoint2F onScreen(double X, double Y) const {
        const TD2DPoint2F p = Map->WorldToDIP(X, Y);
        return TD2DPoint2F{p.x + MM10ToDIP(float(Map->Left())), p.y + MM10ToDIP(float(Map->Top()))};
    }
    TCursorPos hit(TD2DPoint2F P, TObject*& Item, const TD2DMatrix3x2F& View = {}) {
        Item = nullptr;
        return Map->D2IsHit(P, View, Item);
    }

    std::shared_ptr<TRegistryStore> Previous;
    TStreamFont MainFont, ProfilFont;
    TObjectList Boreholes{true, 0};
    TObjectList Sections{true, 0};
    std::unique_ptr<TMap> Map;
    TProfil *B1 = nullptr, *B2 = nullptr, *B3 = nullptr, *B4 = nullptr, *B5 = nullptr, *B6 = nullptr;
    TSchnitt* AA = nullptr;
    TProjectedCrossSection* Projected = nullptr;
    QTemporaryDir Dir;
    QString PictureFile;
};

TEST_F(SiteMapDrawing, OnPaperLabelsStandBesideTheSymbolsAndTheScaleTextBelowTheBox) {
    ASSERT_EQ(Map->ProfilPoint(B2), (TPoint{1000, 1200}));
    TMapRecorder c;
    Map->Draw(c);
    EXPECT_EQ(c.Font().Height, Map->MapFont().FontHeight());
    // the scale text 5 mm below the box, drawn before the box is clipped; the names with the clip
    ASSERT_FALSE(c.Texts.empty());
    EXPECT_EQ(c.Texts[0].Text, QStringLiteral("Maßstab 1:1000"));
    EXPECT_EQ(c.Texts[0].X, 400);
    EXPECT_EQ(c.Texts[0].Y, 2200 + 50);
    EXPECT_FALSE(c.TextClipped[0]);
    for (TProfil* p : {B1, B2, B3, B4}) {
        SCOPED_TRACE(p->GetName().toStdString());
        const TRecordingCanvas::TText* t = c.text(p->GetName());
        ASSERT_TRUE(t);
        const TPoint pt = Map->ProfilPoint(p);
        EXPECT_EQ(t->X, pt.X + 10 + 5); // point radius 10
        EXPECT_EQ(t->Y, pt.Y + 10 + 5);
    }
    // a name that would run past the box's right edge stands left of its symbol, inside the box
    const TRecordingCanvas::TText* t5 = c.text(B5->GetName());
    ASSERT_TRUE(t5);
    EXPECT_LT(t5->X, Map->ProfilPoint(B5).X);
    EXPECT_LE(t5->X + TextBoxWidth(B5->GetName(), Map->MapFont()), Map->Right());
    for (bool clipped : std::vector<bool>(c.TextClipped.begin() + 1, c.TextClipped.end()))
        EXPECT_TRUE(clipped);
    EXPECT_FALSE(c.text("B6")); // beyond the box
    EXPECT_FALSE(c.HasClipRgn());
    EXPECT_EQ(c.Pen(), (TPen{clBlack, 2, psSolid}));

    // without the scale text and with the boreholes hidden only the sections remain
    Map->SetShowScale(false);
    Map->SetShowProfils(false);
    TMapRecorder bare;
    Map->Draw(bare);
    EXPECT_TRUE(bare.Texts.empty());
    EXPECT_EQ(bare.Polylines.size(), 2u);
}

TEST_F(SiteMapDrawing, OnPaperABoreholeOnTheTopEdgeIsLeftOutAndOneOnTheBottomEdgeIsDrawn) {
    Map->SetShowBackground(false);
    const struct {
        double X, Y;
        bool Drawn;
    } cases[] = {{50, 140, false}, {50, 0, true}, {0, 50, true}, {140, 50, true}, {-0.1, 50, false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.X << " " << k.Y);
        B3->SetX(k.X);
        B3->SetY(k.Y);
        TMapRecorder c;
        Map->Draw(c);
        EXPECT_EQ(c.text("B3") != nullptr, k.Drawn);
    }
}

TEST_F(SiteMapDrawing, OnPaperNamesOfDenseBoreholesStayApartInsideTheBoxOrAreCounted) {
    // boreholes 20 m apart at 1:1000 and 1:20000: no two names overprint or leave the box; at the small
    // scale the names that find no room are left out and counted in the box's corner
    Map->SetShowBackground(false);
    Map->SetShowSlice(false);
    for (int32_t i = 0; i < 36; ++i)
        addBorehole(QStringLiteral("KB %1/24").arg(101 + i), 15 + (i % 6) * 20.0, 15 + (i / 6) * 20.0);
    for (const int32_t scale : {1000, 20000}) {
        SCOPED_TRACE(scale);
        Map->SetScale(scale);
        TMapRecorder c;
        Map->Draw(c);
        const TStreamFont& font = Map->MapFont();
        const double h = TextBoxLineHeight(font);
        const TRect box = Map->BoxRect();
        std::vector<QRectF> boxes;
        int32_t names = 0, counted = 0;
        for (const TRecordingCanvas::TText& t : c.Texts) {
            if (t.Text.startsWith(QStringLiteral("Maßstab"))) continue;
            const QRectF r(t.X, t.Y, TextBoxWidth(t.Text, font), h);
            EXPECT_TRUE(QRectF(box.Left, box.Top, box.Right - box.Left, box.Bottom - box.Top).contains(r))
                << t.Text.toStdString();
            for (const QRectF& o : boxes)
                EXPECT_FALSE(o.adjusted(0.5, 0.5, -0.5, -0.5).intersects(r)) << t.Text.toStdString();
            boxes.push_back(r);
            if (t.Text.endsWith(QStringLiteral("ausgelassen")))
                counted = t.Text.section(' ', 0, 0).toInt();
            else
                ++names;
        }
        // B6 lies beyond the box at 1:1000 only
        EXPECT_EQ(names + counted, scale == 1000 ? 36 + 5 : 36 + 6);
        if (scale == 1000) EXPECT_EQ(counted, 0);
        if (scale == 20000) EXPECT_GT(counted, 0);
    }
}

TEST_F(SiteMapDrawing, ABoreholeWithoutCoordinatesIsLeftOffTheMapAndSaidInItsCorner) {
    // Gauss-Krüger coordinates for all but B3, whose were never typed in (0/0): the autoscaled map
    // shows the others as it would without B3, and its corner says what it left off; with no borehole
    // having coordinates they all stand at the origin, as before
    Map->SetShowBackground(false);
    Map->SetShowSlice(false);
    Map->SetXYValues(false);
    Map->SetAutoscale(true);
    for (TProfil* p : {B1, B2, B4, B5, B6}) {
        p->SetRechts(3512400 + p->X());
        p->SetHoch(5684300 + p->Y());
    }
    const QString said = QStringLiteral("1 Bohrung ohne Koordinaten nicht dargestellt");
    TMapRecorder with;
    Map->Draw(with);
    const int32_t scale = Map->Scale();
    for (const TProfil* p : {B1, B2, B4, B5, B6})
        EXPECT_NE(with.text(p->Name()), nullptr) << p->Name().toStdString();
    EXPECT_EQ(with.text(B3->Name()), nullptr);
    ASSERT_NE(with.text(said), nullptr);
    const TRect box = Map->BoxRect();
    EXPECT_GT(with.text(said)->X, (box.Left + box.Right) / 2);
    EXPECT_GT(with.text(said)->Y, (box.Top + box.Bottom) / 2);
    B3->SetRechts(3512400 + B3->X());
    B3->SetHoch(5684300 + B3->Y());
    TMapRecorder placed;
    Map->Draw(placed);
    EXPECT_EQ(Map->Scale(), scale);
    EXPECT_NE(placed.text(B3->Name()), nullptr);
    EXPECT_EQ(placed.text(said), nullptr);
    for (TProfil* p : {B1, B2, B3, B4, B5, B6}) {
        p->SetRechts(0);
        p->SetHoch(0);
    }
    TMapRecorder none;
    Map->Draw(none);
    EXPECT_NE(none.text(B1->Name()), nullptr);
    for (const TRecordingCanvas::TText& t : none.Texts)
        EXPECT_FALSE(t.Text.contains(QStringLiteral("ohne Koordinaten"))) << t.Text.toStdString();
}

TEST_F(SiteMapDrawing, OnPaperALabelGetsAWhiteBoxOnlyWhenErasingOverALoadedPicture) {
    const struct {
        bool Erase, Background, PictureThere;
        bool Box;
    } cases[] = {{false, true, true, false},
                 {true, true, true, true},
                 {true, false, true, false},
                 {true, true, false, false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.Erase << k.Background << k.PictureThere);
        TMap m(&Boreholes, &Sections);
        m.SetAutoscale(false);
        m.SetScale(1000);
        m.SetbErase(k.Erase);
        m.SetShowBackground(k.Background);
        const QString file = k.PictureThere ? PictureFile : Dir.filePath("gone.png");
        m.Background().SetFilename(file);
        {
            TMessageCapture quiet;
            m.Background().LoadGraphic(file, false);
        }
        m.Background().SetCorners(0, 0, 140, 140);
        TMapRecorder c;
        m.Draw(c);
        EXPECT_EQ(m.IsPictureLoaded, k.Background && k.PictureThere);
        if (!k.Box) {
            EXPECT_TRUE(c.Fills.empty());
            continue;
        }
        ASSERT_EQ(c.Fills.size(), 5u); // one per borehole in the box
        const TPoint p = m.ProfilPoint(B1);
        // the box of the name, right below the symbol
        const int32_t w = int32_t(std::ceil(TextBoxWidth("B1", m.MapFont())));
        const int32_t h = int32_t(std::ceil(TextBoxLineHeight(m.MapFont())));
        EXPECT_EQ(c.Fills[0], (TRect{p.X + 15, p.Y + 15, p.X + 15 + w, p.Y + 15 + h}));
    }
}

TEST_F(SiteMapDrawing, OnPaperSectionsAreLinesAndProjectionsReachOnlyFeetOnTheLine) {
    Projected->Add(B3); // its foot lies beyond the end of the line
    TSchnitt* single = new TSchnitt();
    single->Add(B5);
    Sections.Add(single);
    auto* point = new TProjectedCrossSection();
    point->SetStartPt(TDoublePoint{10, 10});
    point->SetEndPt(TDoublePoint{10, 10});
    point->Add(B1);
    Sections.Add(point);

    TMapRecorder c;
    Map->Draw(c);
    // one polyline through A-A's boreholes and the projected line; the one-borehole section and the
    // line of no length draw nothing
    ASSERT_EQ(c.Polylines.size(), 2u);
    EXPECT_EQ(c.Polylines[0],
              (std::vector<TPoint>{Map->ProfilPoint(B1), Map->ProfilPoint(B4), Map->ProfilPoint(B2)}));
    EXPECT_EQ(c.Polylines[1], (std::vector<TPoint>{{500, 1400}, {1300, 1400}}));
    // dashed lines from B1, B4 and B2 to their feet on y = 80 m, none from B3
    for (TProfil* p : {B1, B4, B2}) {
        SCOPED_TRACE(p->GetName().toStdString());
        EXPECT_EQ(c.linesFrom(Map->ProfilPoint(p)), 1);
        bool reached = false;
        for (const TRecordingCanvas::TLine& l : c.Lines)
            reached |= l.From == Map->ProfilPoint(p) && l.To == TPoint{Map->ProfilPoint(p).X, 1400};
        EXPECT_TRUE(reached);
    }
    EXPECT_EQ(c.linesFrom(Map->ProfilPoint(B3)), 0);

    Map->SetShowSlice(false);
    TMapRecorder hidden;
    Map->Draw(hidden);
    EXPECT_TRUE(hidden.Polylines.empty());
}

TEST_F(SiteMapDrawing, PaperPicture) {
    Map->SetbErase(true);
    const QImage img = paper();
    SavePicture(img, "site_map_paper");
    // the picture fills the box, none of it outside
    EXPECT_EQ(img.pixel(px(TPoint{1700, 2100})), Picture);
    EXPECT_EQ(img.pixel(px(TPoint{300, 1500})), White);
    EXPECT_EQ(img.pixel(px(TPoint{1900, 1500})), White);
    // the symbols: black around each borehole's point
    for (TProfil* p : {B1, B2, B3, B4, B5}) {
        const QPoint c = px(Map->ProfilPoint(p));
        EXPECT_GT(CountColor(img, Black, QRect(c - QPoint(3, 3), QSize(7, 7))), 5)
            << p->GetName().toStdString();
    }
    // the red line of A-A half way between B1 and B4, and the projected line at y = 80 m
    const QPoint m = (px(Map->ProfilPoint(B1)) + px(Map->ProfilPoint(B4))) / 2;
    EXPECT_GT(CountColor(img, Red, QRect(m - QPoint(2, 2), QSize(5, 5))), 0);
    EXPECT_GT(CountColor(img, Red, QRect(px(TPoint{1150, 1400}) - QPoint(2, 2), QSize(5, 5))), 0);
    // the label of "Bohrung 5" is cut at the box's right edge; the scale text stands below the box
    const TPoint l5 = Map->ProfilPoint(B5);
    EXPECT_GT(CountColor(img, Black, QRect(px(TPoint{l5.X + 15, l5.Y + 15}), px(TPoint{1799, l5.Y + 50}))),
              0);
    EXPECT_EQ(CountColor(img, Black, QRect(px(TPoint{1805, l5.Y + 15}), px(TPoint{1950, l5.Y + 50}))), 0);
    EXPECT_GT(CountColor(img, Black, QRect(px(TPoint{400, 2250}), px(TPoint{900, 2300}))), 0);
    // white behind the labels
    const TPoint l1 = Map->ProfilPoint(B1);
    EXPECT_GT(
        CountColor(img, White, QRect(px(TPoint{l1.X + 15, l1.Y + 12}), px(TPoint{l1.X + 40, l1.Y + 40}))), 0);
}

TEST_F(SiteMapDrawing, OnScreenTheHitTestFindsWhatTheLastDrawingShowed) {
    TObject* item = nullptr;
    EXPECT_EQ(hit(onScreen(60, 100), item), cpNone); // nothing drawn yet
    B2->SetMarked(true);
    AA->SetMarked(true);
    const QImage img = screen();
    SavePicture(img, "site_map_screen");

    EXPECT_EQ(hit(onScreen(60, 100), item), cpMapInProfil);
    EXPECT_EQ(item, B2);
    EXPECT_EQ(hit(onScreen(61.5, 101.5), item), cpMapInProfil); // within the symbol's square
    EXPECT_EQ(item, B2);
    EXPECT_EQ(hit(onScreen(30, 50), item), cpMapInProfil); // on A-A between B1 and B4
    EXPECT_EQ(item, AA);
    EXPECT_EQ(hit(onScreen(70, 80), item), cpMapInProfil); // on the projected line
    EXPECT_EQ(item, Projected);
    EXPECT_EQ(hit(onScreen(100, 20), item), cpNone);
    EXPECT_EQ(item, nullptr);
    EXPECT_EQ(hit(onScreen(160, 60), item), cpNone); // B6 lies outside the box

    // the marks: a square under B2's symbol, A-A stroked again
    const QPoint b2 = dip(onScreen(60, 100));
    EXPECT_GT(CountColor(img, Mark, QRect(b2 - QPoint(7, 7), QSize(15, 15))), 20);
    EXPECT_GT(countDark(img, QRect(b2 - QPoint(3, 3), QSize(7, 7))), 5);
    EXPECT_GT(CountColor(img, Mark, QRect(dip(onScreen(30, 50)) - QPoint(3, 3), QSize(7, 7))), 0);
    // the picture and the red projected line
    EXPECT_EQ(img.pixel(dip(onScreen(120, 10))), Picture);
    EXPECT_GT(CountColor(img, Red, QRect(dip(onScreen(70, 80)) - QPoint(2, 2), QSize(5, 5))), 0);

    // hidden boreholes are not hit, the line under them is
    Map->SetShowProfils(false);
    EXPECT_EQ(hit(onScreen(40, 80), item), cpMapInProfil);
    EXPECT_EQ(item, Projected);
    Map->SetShowSlice(false);
    EXPECT_EQ(hit(onScreen(40, 80), item), cpNone);
}

TEST_F(SiteMapDrawing, OnScreenTheHitTestFollowsTheViewTransform) {
    const TD2DMatrix3x2F view = TD2DMatrix3x2F::Scale(1.5f, 1.5f) * TD2DMatrix3x2F::Translation(2, 2);
    const QImage img = screen(view);
    const TD2DPoint2F p = onScreen(110, 50);
    const TD2DPoint2F device{p.x * 1.5f + 2, p.y * 1.5f + 2};
    TObject* item = nullptr;
    EXPECT_EQ(hit(device, item, view), cpMapInProfil);
    EXPECT_EQ(item, B3);
    EXPECT_GT(countDark(img, QRect(dip(device) - QPoint(4, 4), QSize(9, 9))), 5);
    EXPECT_EQ(hit(p, item, view), cpNone);
}

TEST_F(SiteMapDrawing, OnScreenTheRubberBandSetsTheLineOfTheProjectedSection) {
    Map->SetShowSlice(false);
    Map->SetDrawCrossSection(true);
    Map->HasCSFirstPoint = true;
    // sheet points of the world points (10, 30) and (130, 30)
    Map->CrossSectionStart = TD2DPoint2F{500, 1900};
    Map->CrossSectionEnd = TD2DPoint2F{1700, 1900};
    const QImage img = screen();
    SavePicture(img, "site_map_rubber_band");
    auto* drawn = dynamic_cast<TProjectedCrossSection*>(Map->NewSlice());
    ASSERT_TRUE(drawn);
    EXPECT_NEAR(drawn->StartPt().x, 10, 1e-4);
    EXPECT_NEAR(drawn->StartPt().y, 30, 1e-4);
    EXPECT_NEAR(drawn->EndPt().x, 130, 1e-4);
    EXPECT_NEAR(drawn->EndPt().y, 30, 1e-4);
    // the band in the mark colour; the picture faded to 30 %
    EXPECT_GT(CountColor(img, Mark, QRect(dip(onScreen(70, 30)) - QPoint(2, 2), QSize(5, 5))), 0);
    const QColor faded(img.pixel(dip(onScreen(120, 10))));
    EXPECT_NEAR(faded.red(), 232, 2);
    EXPECT_NEAR(faded.green(), 247, 2);
    // a dashed line from B2 down to its foot on the band, a symbol at the foot
    EXPECT_GT(countDark(img, QRect(dip(onScreen(60, 30)) - QPoint(3, 3), QSize(7, 7))), 5);
    int dashed = 0;
    for (double y = 40; y < 95; y += 1)
        dashed += countDark(img, QRect(dip(onScreen(60, y)) - QPoint(1, 0), QSize(3, 1)), 220) > 0;
    EXPECT_GT(dashed, 10);
    EXPECT_LT(dashed, 55);

    // finishing takes the boreholes whose feet lie on the line
    Map->SetDrawCrossSection(false);
    ASSERT_EQ(Sections.Count(), 3);
    auto* made = dynamic_cast<TProjectedCrossSection*>(Sections.Items(2));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->Count(), 5); // all but B6
    EXPECT_EQ(made->Name(), "W-E");

    // a band of no length sets nothing
    Map->SetDrawCrossSection(true);
    Map->HasCSFirstPoint = true;
    Map->CrossSectionStart = Map->CrossSectionEnd = TD2DPoint2F{500, 1900};
    screen();
    auto* empty = dynamic_cast<TProjectedCrossSection*>(Map->NewSlice());
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->StartPt().x, empty->EndPt().x);
    EXPECT_EQ(empty->StartPt().y, empty->EndPt().y);
}

TEST_F(SiteMapDrawing, OnScreenASectionBeingCollectedIsDrawnButNotHit) {
    Sections.FreeAll();
    ASSERT_TRUE(Map->StartLine(ltMapLine));
    ASSERT_TRUE(Map->AddProfilToCrossSection(B3));
    ASSERT_TRUE(Map->AddProfilToCrossSection(B5));
    const QImage img = screen();
    EXPECT_GT(CountColor(img, Red, QRect(dip(onScreen(120, 85)) - QPoint(2, 2), QSize(5, 5))), 0);
    TObject* item = nullptr;
    EXPECT_EQ(hit(onScreen(120, 85), item), cpNone);
}

TEST_F(SiteMapDrawing, OnPaperTheCornerNoteKeepsClearOfTheMapsLines) {
    // B3 has no coordinates, which the box's lower right corner says; section "B-B" runs along the
    // box's foot through that corner: the note takes a place no line of the map runs through
    Map->SetShowBackground(false);
    B3->SetX(0);
    B3->SetY(0);
    auto* bb = new TSchnitt();
    bb->SetName("B-B");
    for (TProfil* p : {addBorehole("F1", 5, 2), addBorehole("F2", 135, 2)})
        bb->Add(p);
    bb->UpdateProfilIndex(&Boreholes);
    Sections.Add(bb);
    TMapRecorder c;
    Map->Draw(c);
    const TRecordingCanvas::TText* t = c.text(QStringLiteral("1 Bohrung ohne Koordinaten nicht dargestellt"));
    ASSERT_TRUE(t);
    const QRectF note(t->X, t->Y, TextBoxWidth(t->Text, Map->MapFont()), TextBoxLineHeight(Map->MapFont()));
    std::vector<std::pair<TPoint, TPoint>> segments;
    for (const TRecordingCanvas::TLine& l : c.Lines)
        segments.emplace_back(l.From, l.To);
    for (const std::vector<TPoint>& line : c.Polylines)
        for (size_t i = 1; i < line.size(); ++i)
            segments.emplace_back(line[i - 1], line[i]);
    ASSERT_FALSE(segments.empty());
    for (const auto& [a, b] : segments) {
        bool through = false;
        for (int k = 0; k <= 100; ++k)
            through = through ||
                      note.adjusted(0.5, 0.5, -0.5, -0.5)
                          .contains(QPointF(a.X + (b.X - a.X) * k / 100.0, a.Y + (b.Y - a.Y) * k / 100.0));
        EXPECT_FALSE(through) << "(" << a.X << ", " << a.Y << ")-(" << b.X << ", " << b.Y << ")";
    }
    const QRectF box(Map->Left(), Map->Top(), Map->Width(), Map->Height());
    EXPECT_TRUE(box.contains(note));
}

TEST_F(SiteMapDrawing, OnItsSheetNamesKeepClearOfTheTitleBlockAndTheFrame) {
    // the map's box (40, 80) mm 140 x 140 mm reaches past the frame of an A4 sheet across (20 mm
    // margins, its foot at 190 mm); a name right below its symbol would lie on the title block's top
    // edge at 160 mm, or without the block on the frame's foot: it takes a place clear of both, inside
    // the frame
    const struct {
        const char* Name;
        bool Block;
        double Y; // the borehole's northing (m): its symbol 2 mm above the edge
    } cases[] = {{"on the title block's top edge", true, 62}, {"on the frame's foot", false, 32}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.Name);
        TProject project;
        TProfil* active = project.CreateNewBoreHole();
        TProfil* edge = project.CreateNewBoreHole();
        ASSERT_TRUE(active && edge);
        active->SetName(QStringLiteral("BK 9"));
        active->SetX(100);
        active->SetY(130);
        edge->SetName(QStringLiteral("KRB 1"));
        edge->SetX(50);
        edge->SetY(k.Y);
        project.SetActiv(active);
        TMap& map = *project.Map;
        map.SetAutoscale(false);
        map.SetXYValues(true);
        map.SetScale(1000);
        map.SetOriginX(0);
        map.SetOriginY(0);
        map.SetLeft(400);
        map.SetTop(800);
        map.SetWidth(1400);
        map.SetHeight(1400);
        map.SetShowBackground(false);
        map.PageSetup().SetPaperSize(pdDINA4);
        map.PageSetup().SetOrientation(poLandscape);
        map.PageSetup().SetMargin(TRect{20, 20, 20, 20});
        TKopf& block = *project.Kopf();
        block.SetVisible(k.Block);
        block.SetStyle(hsNewStyle);
        block.SetTopAlign(alBottom);
        block.SetAutoScale(true);
        project.SetViewMode(vmKarte);
        const TRect frame{200, 200, 2770, 1900};
        const TRect top = k.Block ? TRect{200, 1600, 2770, 1900} : TRect{};
        ASSERT_EQ(map.ProfilPoint(edge).Y, (k.Block ? top.Top : frame.Bottom) - 20);

        TMapRecorder c;
        project.Draw(c);
        const TRecordingCanvas::TText* t = c.text(edge->Name());
        ASSERT_TRUE(t) << "the name is left out";
        const TRect name{t->X, t->Y, t->X + int32_t(std::ceil(TextBoxWidth(t->Text, map.MapFont()))),
                         t->Y + int32_t(std::ceil(TextBoxLineHeight(map.MapFont())))};
        EXPECT_TRUE(name.Left >= frame.Left && name.Top >= frame.Top && name.Right <= frame.Right &&
                    name.Bottom <= frame.Bottom)
            << name.Top << " " << name.Bottom;
        EXPECT_TRUE(name.Bottom <= top.Top || name.Top >= top.Bottom || name.Right <= top.Left ||
                    name.Left >= top.Right)
            << name.Top << " " << name.Bottom;
    }
}

TEST_F(SiteMapDrawing, BoxAndRadiusAtTheEndsOfTheRangeDraw) {
    // the box and the survey-point radius are kept as a damaged file gives them: the map draws with each
    // of them at either end of the range, on paper and on the screen, without wrapping a coordinate
    // round (the test build aborts on a wrapped sum)
    struct Field {
        const char* Name;
        void (TMap::*Set)(int32_t);
    };
    const Field fields[] = {{"Left", &TMap::SetLeft},   {"Top", &TMap::SetTop},
                            {"Width", &TMap::SetWidth}, {"Height", &TMap::SetHeight},
                            {"KvRadius", &TMap::SetKvRadius}};
    Map->SetShowScale(true);
    Map->SetbErase(true);
    for (const Field& f : fields)
        for (int32_t v : {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()}) {
            SCOPED_TRACE(std::string(f.Name) + " = " + std::to_string(v));
            const int32_t l = Map->Left(), t = Map->Top(), w = Map->Width(), h = Map->Height(),
                          r = Map->KvRadius();
            (Map.get()->*f.Set)(v);
            paper();
            screen();
            Map->SetLeft(l), Map->SetTop(t), Map->SetWidth(w), Map->SetHeight(h), Map->SetKvRadius(r);
        }
}

TEST_F(SiteMapDrawing, ADamagedScaleOrAFarBoreholeDrawsWithinTheSheetsRange) {
    B3->SetX(1e300);
    for (int32_t scale : {0, -5, 1000}) {
        SCOPED_TRACE(scale);
        Map->SetScale(scale);
        TMapRecorder c;
        Map->Draw(c);
        for (const TRecordingCanvas::TLine& l : c.Lines)
            for (TPoint p : {l.From, l.To}) {
                EXPECT_LE(std::abs(p.X), 1000100);
                EXPECT_LE(std::abs(p.Y), 1000100);
            }
        paper();
        screen();
        TObject* item = nullptr;
        hit(onScreen(60, 100), item);
    }
}

} // namespace
