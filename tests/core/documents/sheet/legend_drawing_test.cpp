// The legend of a small project drawn on paper and on screen, page by page, and written into a CAD
// drawing. With KV_SAVE_PICTURES naming a folder the pictures are saved there for looking at them.

#include "core/borehole/borehole.h"
#include "core/column/layer.h"
#include "core/documents/legend.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/logsymbols/consistency_symbol.h"
#include "core/logsymbols/cored_symbol.h"
#include "core/logsymbols/legend_tables.h"
#include "core/logsymbols/sample_symbol.h"
#include "core/logsymbols/spt_symbol.h"
#include "core/logsymbols/water_level_symbol.h"
#include "core/settings/settings_variables.h"
#include "core/settings/stratigraphy.h"
#include "core/settings/stratigraphy_files.h"
#include "core/foundation/gdi/recording_canvas.h"
#include "platform/cad/cad_application.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/painter_canvas.h"
#include "platform/rtl/random.h"
#include "support/dxf_check.h"

#include <QTemporaryDir>
#include <functional>
#include <limits>
#include <gtest/gtest.h>

namespace kv {
namespace {

/// A project whose sheets use a big heading font and a smaller element font.
class TFontProject : public TBoreholeList {
public:
    TFontProject() {
        Big.SetFontHeight(50);
        Big.SetBold(true);
        Normal.SetFontHeight(36);
    }
    const TStreamFont* HeadingFont() const override { return &Big; }
    const TStreamFont* ElementFont() const override { return &Normal; }
    TStreamFont Big, Normal;
};

/// One picture of a page: paper at 0.4 pixel per 1/10 mm, screen at one pixel per DIP.
struct TPage {
    QImage Img;
    double Scale; // pixels per 1/10 mm
    int px(double MM10) const { return static_cast<int>(MM10 * Scale + 0.5); }
    QRect Area(const TRect& R) const {
        return QRect(QPoint(px(R.Left), px(R.Top)), QPoint(px(R.Right), px(R.Bottom)));
    }
};

int dark(const QImage& Img, QRect Area) {
    int n = 0;
    Area = Area.intersected(Img.rect());
    for (int y = Area.top(); y <= Area.bottom(); ++y)
        for (int x = Area.left(); x <= Area.right(); ++x)
            n += qGray(Img.pixel(x, y)) < 160;
    return n;
}

/// The kind of each shown sample, and the SPT sample's form.
std::vector<int32_t> ownVariants(TLegend& L) {
    std::vector<int32_t> v;
    for (int32_t i = 0; i < L.SymDstList().Count(); ++i) {
        auto* s = L.SymDstList().ObjectAs<TSpecialSymbol>(i);
        auto* spt = dynamic_cast<TSPTSymbol*>(s);
        v.push_back(spt ? 100 + spt->N30Only() : s->SubTypeID());
    }
    return v;
}

class LegendDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSettingsVariables();
        RandSeed(5);
        savedLibrary = SymbolLibrary;
        lib = TSymbolList::CreateFromStream(QStringLiteral(KV_DATA_DIR "/KV7Symbole.SYB"));
        SymbolLibrary = lib.get();
        // the program's stratigraphy: three units
        savedStratName = StratFileName;
        StratFileName = dir.filePath(QStringLiteral("keine.KVS"));
        savedStrat = std::move(StratFiles);
        StratFiles = std::make_unique<TStratFiles>();
        TStratalist* units = StratFiles->GetStratalist(QString());
        const char* names[][2] = {{"Quartär", "q"}, {"Tertiär", "t"}, {"Kreide", "kr"}};
        const TColor colours[] = {0x0080FFFF, 0x0000C0FF, 0x0040C080};
        for (int i = 0; i < 3; ++i) {
            TStrata* s = units->AddStrata();
            s->SetFullname(QString::fromUtf8(names[i][0]));
            s->SetShortname(QString::fromUtf8(names[i][1]));
            s->SetColor(colours[i]);
        }
        // three soil patterns and one environmental pattern of the library
        for (int32_t i = 0; i < lib->Count(); ++i) {
            const TSymbol* s = lib->Symbol(i);
            if (!s || s->ID <= 0 || !lib->GetFillSymbol(s->ID)) continue;
            const bool soil = s->Kind == skSoftrock || s->Kind == skHardrock || s->Kind == skLayer;
            if (soil && soils.size() < 3) soils.push_back(s->ID);
            if (s->Kind == skUser1 && environment == 0) environment = s->ID;
        }
        ASSERT_EQ(soils.size(), 3u);
        ASSERT_GT(environment, 0);
    }
    void TearDown() override {
        SymbolLibrary = savedLibrary;
        StratFiles = std::move(savedStrat);
        StratFileName = savedStratName;
    }

    /// A borehole with a layer of each pattern and the given special items.
    std::unique_ptr<TProfil> borehole(const std::vector<int32_t>& Patterns,
                                      std::vector<std::unique_ptr<TSpecialSymbol>> Items = {}) {
        auto p = std::make_unique<TProfil>(&project.Normal, &project.Big);
        double d = 0;
        for (int32_t id : Patterns) {
            auto* l = new TLayer(p->Scale(), d, d + 1);
            l->SetHBA1(id);
            p->Layers()->Add(l);
            d += 1;
        }
        p->ResortLayers();
        for (auto& item : Items)
            p->SpSymbols()->Add(item.release());
        return p;
    }

    /// The small project: three soils, one environmental pattern, a water level, a sample, a
    /// consistency, a cored stretch and SPT tests in both forms.
    std::unique_ptr<TProfil> smallProject() {
        std::vector<std::unique_ptr<TSpecialSymbol>> items;
        items.push_back(TWaterlevelSymbol::CreateWithValues(2, 100, 300, 0));
        items.push_back(TSampleSymbol::CreateWithValues(1, 100, 300, 0));
        items.push_back(TConsistenceSymbol::CreateWithValues(1, 100, 300, 0));
        items.push_back(TCored::CreateWithValues(1, 100, 300, 0));
        for (bool n30 : {true, false}) {
            auto spt = TSPTSymbol::CreateWithValues(2, 100, 300, 0);
            spt->SetN30Only(n30);
            items.push_back(std::move(spt));
        }
        std::vector<int32_t> patterns = soils;
        patterns.push_back(environment);
        auto p = borehole(patterns, std::move(items));
        project.Add(p.get());
        return p;
    }

    static void setPaper(TLegend& L, TPaperDimension Paper) {
        L.PageSetup()->SetPaperSize(Paper);
        L.PageSetup()->SetOrientation(poPortrait);
        L.PageSetup()->SetMargin(TRect{20, 20, 20, 20});
    }

    static TPage paper(TLegend& L, const QString& Name = QString()) {
        const int32_t w = L.GetRightEdge() + L.PageSetup()->MarginRight() * 10;
        const int32_t h = L.GetBottomEdge() + L.PageSetup()->MarginBottom() * 10;
        TPage s{test::BlankImage(w * 2 / 5, h * 2 / 5), 0.4};
        {
            TPainterCanvas c(&s.Img);
            c.SetMapMode(MM_ANISOTROPIC);
            c.SetWindowExtEx(w, h);
            c.SetViewportExtEx(s.Img.width(), s.Img.height());
            L.Draw(c);
        }
        if (!Name.isEmpty()) test::SavePicture(s.Img, Name);
        return s;
    }

    static TPage screen(TLegend& L, const QString& Name = QString()) {
        const int32_t w = L.GetRightEdge() + L.PageSetup()->MarginRight() * 10;
        const int32_t h = L.GetBottomEdge() + L.PageSetup()->MarginBottom() * 10;
        TPage s{QImage(static_cast<int>(MM10ToDIP(w)), static_cast<int>(MM10ToDIP(h)),
                       QImage::Format_ARGB32_Premultiplied),
                96.0 / 254.0};
        s.Img.fill(Qt::white);
        TDirect2DCanvas c(&s.Img, 1.0f);
        c.BeginDraw();
        L.Draw(c);
        EXPECT_TRUE(c.EndDraw());
        if (!Name.isEmpty()) test::SavePicture(s.Img, Name);
        return s;
    }

    test::TMessageCapture messages; // the legend tables report missing data files
    QTemporaryDir dir;
    std::unique_ptr<TSymbolList> lib;
    TSymbolList* savedLibrary = nullptr;
    std::unique_ptr<TStratFiles> savedStrat;
    QString savedStratName;
    TFontProject project;
    std::vector<int32_t> soils;
    int32_t environment = 0;
};

TEST_F(LegendDrawing, SmallProjectOnPaperAndScreen) {
    const auto p = smallProject();
    TLegend l(&project);
    l.Rebuild();
    setPaper(l, pdDINA3); // one page: the sample kinds take three lines each
    l.Title = QStringLiteral("Stratigraphie");
    l.Visible = true;
    l.UsedOnly = false;
    l.UnitWidth = 300;
    l.UnitHeight = 80;
    ASSERT_EQ(l.SoilDstList().Count(), 3);
    ASSERT_EQ(l.BDGDstList().Count(), 1);
    ASSERT_EQ(l.PageCount(), 1);
    const TLegendLayout layout = l.Layout(l.PaperMetrics());
    const std::vector<int32_t> before = ownVariants(l);

    for (bool onScreen : {false, true}) {
        SCOPED_TRACE(onScreen ? "screen" : "paper");
        const TPage s =
            onScreen ? screen(l, QStringLiteral("legend_screen")) : paper(l, QStringLiteral("legend_paper"));
        int32_t lowest = 0;
        int samples = 0;
        for (const TLegendPiece& piece : layout.Pieces) {
            const TRect& b = piece.Box;
            switch (piece.Kind) {
            case lpHeading:
                EXPECT_GT(dark(s.Img, s.Area(TRect{b.Left, b.Top, b.Left + 250, b.Top + 40})), 15)
                    << piece.Text.toStdString();
                break;
            case lpSoil:
            case lpEnvironment: {
                // the pattern and its frame in the box, the text beside it, nothing between them
                const int inBox =
                    dark(s.Img, s.Area(TRect{b.Left + 10, b.Top + 8, b.Right - 10, b.Bottom - 8}));
                EXPECT_GT(inBox, 5);
                EXPECT_GT(dark(s.Img, s.Area(TRect{b.Left, b.Top - 2, b.Right, b.Top + 2})), s.px(100) * 0.8)
                    << "the top of the frame";
                EXPECT_EQ(dark(s.Img, s.Area(TRect{b.Right + 15, b.Top, b.Left + 140, b.Bottom})), 0);
                EXPECT_GT(dark(s.Img, s.Area(TRect{b.Left + 150, b.Top - 5, b.Left + 450, b.Bottom + 5})),
                          20);
                break;
            }
            case lpSizeAndShare:
            case lpStratigraphy:
                EXPECT_GT(dark(s.Img, s.Area(TRect{b.Left, b.Top, b.Left + 300, b.Bottom})), 100);
                break;
            case lpSample:
                ++samples;
                // the sample lies at its depth below the box's top
                EXPECT_GT(dark(s.Img, s.Area(TRect{b.Left, b.Top, b.Right, b.Bottom + 120})), 10);
                break;
            }
            lowest = std::max(lowest, b.Bottom);
        }
        // 5 water levels, 4 sample kinds, 5 consistencies, the cored stretch and both SPT forms
        EXPECT_EQ(samples, 5 + 4 + 5 + 1 + 2);
        // nothing below the last piece and its text
        EXPECT_EQ(
            dark(s.Img, s.Area(TRect{0, lowest + 250, l.GetRightEdge() + 200, l.GetBottomEdge() + 200})), 0);
        // nothing left of the left margin
        EXPECT_EQ(dark(s.Img, s.Area(TRect{0, 0, l.GetLeftEdge() - 20, l.GetBottomEdge()})), 0);
    }
    // the samples keep their own kinds and forms
    EXPECT_EQ(ownVariants(l), before);
}

TEST_F(LegendDrawing, LongEntriesKeepToTheirColumn) {
    // Entries whose texts are far longer than a column: each stays in its room beside its box, up to
    // the next column or the page's edge, on paper and on screen alike; the text is set, not dropped.
    const auto p = smallProject();
    TLegend l(&project);
    l.Rebuild();
    setPaper(l, pdDINA4);
    l.SetShowSizeAndShare(false);
    l.Visible = false;
    const QString longText = QStringLiteral("Feinsand, schwach mittelsandig, schwach schluffig, mit "
                                            "Kies- und Steinanteilen und vereinzelten Holzresten");
    for (int32_t i = 0; i < l.SoilDstList().Count(); ++i)
        l.SoilDstList().ObjectAs<TSoilListEntry>(i)->fEntry = longText;
    const TLegendLayout layout = l.Layout(l.PaperMetrics());
    for (bool onScreen : {false, true}) {
        SCOPED_TRACE(onScreen ? "screen" : "paper");
        const TPage s = onScreen ? screen(l, QStringLiteral("legend_long_screen"))
                                 : paper(l, QStringLiteral("legend_long_paper"));
        int rooms = 0;
        for (const TLegendPiece& piece : layout.Pieces) {
            if (piece.Kind != lpSoil) continue;
            const TRect& t = piece.TextBox;
            ASSERT_LT(t.Left, t.Right);
            EXPECT_LE(t.Right, l.GetRightEdge());
            EXPECT_GT(dark(s.Img, s.Area(t)), 50) << "the text is set in its room";
            // nothing between the room's end and the next column's box, nor past the page's edge
            const TRect after{t.Right + 4, piece.Box.Top, t.Right + 16, piece.Box.Bottom};
            EXPECT_EQ(dark(s.Img, s.Area(after)), 0) << t.Right;
            ++rooms;
        }
        EXPECT_EQ(rooms, 3);
    }
}

TEST_F(LegendDrawing, EachPageShowsOnlyItsOwnPieces) {
    // A5: 18 rows of soils fill page 1, the water levels go to page 2
    TLegend l;
    setPaper(l, pdDINA5);
    l.SetShowSizeAndShare(false);
    l.Visible = false;
    for (int32_t i = 0; i < 36; ++i)
        l.SoilSrcList().MoveTo(0, l.SoilDstList());
    TLegend withoutWater;
    setPaper(withoutWater, pdDINA5);
    withoutWater.SetShowSizeAndShare(false);
    withoutWater.Visible = false;
    for (int32_t i = 0; i < 36; ++i)
        withoutWater.SoilSrcList().MoveTo(0, withoutWater.SoilDstList());
    l.SymSrcList().MoveTo(0, l.SymDstList()); // Grundwasser
    ASSERT_EQ(l.PageCount(), 2);
    ASSERT_EQ(withoutWater.PageCount(), 1);

    TRect water{INT32_MAX, INT32_MAX, 0, 0};
    for (const TLegendPiece& piece : l.Layout(l.PaperMetrics()).Pieces)
        if (piece.Kind == lpSample) {
            ASSERT_EQ(piece.Page, 2);
            water = TRect{std::min(water.Left, piece.Box.Left), std::min(water.Top, piece.Box.Top),
                          std::max(water.Right, piece.Box.Right), std::max(water.Bottom, piece.Box.Bottom)};
        }

    for (bool onScreen : {false, true}) {
        SCOPED_TRACE(onScreen ? "screen" : "paper");
        auto draw = [&](TLegend& L, int32_t Page) {
            L.SetPage(Page);
            return onScreen ? screen(L, QStringLiteral("legend_page%1_screen").arg(Page))
                            : paper(L, QStringLiteral("legend_page%1_paper").arg(Page));
        };
        // page 1 is the same with or without the water levels that follow on page 2
        const TPage one = draw(l, 1), reference = draw(withoutWater, 1);
        EXPECT_GT(dark(one.Img, one.Img.rect()), 1000);
        EXPECT_TRUE(one.Img == reference.Img);
        // page 2 holds the water levels at its top and nothing else
        const TPage two = draw(l, 2);
        EXPECT_GT(dark(two.Img, two.Area(TRect{water.Left, water.Top, water.Right, water.Bottom + 150})),
                  200);
        EXPECT_EQ(dark(two.Img, two.Area(TRect{0, water.Bottom + 300, 2000, 2100})), 0);
    }

    // the page count shrinks below the page shown: that page paints nothing
    l.SetPage(2);
    l.SymDstList().MoveTo(0, l.SymSrcList());
    for (bool onScreen : {false, true}) {
        const TPage s = onScreen ? screen(l) : paper(l);
        EXPECT_EQ(dark(s.Img, s.Img.rect()), 0) << onScreen;
    }
    EXPECT_EQ(l.Page(), 1);
}

TEST_F(LegendDrawing, MarginsAtTheEndsOfTheRangeDraw) {
    // a damaged file's margins (one at a time and all at once) or gap between the samples put the
    // pieces far past any sheet: every page draws on paper and on the screen without wrapping a
    // coordinate round (the test build aborts on that)
    const auto p = smallProject();
    const int32_t Max = std::numeric_limits<int32_t>::max(), Min = std::numeric_limits<int32_t>::min();
    for (int field = 0; field < 6; ++field)
        for (int32_t v : {Max, Min}) {
            SCOPED_TRACE(testing::Message() << "field " << field << " = " << v);
            TLegend l(&project);
            l.Rebuild();
            setPaper(l, pdDINA4);
            TRect m = l.PageSetup()->Margin();
            int32_t* fields[] = {&m.Left, &m.Top, &m.Right, &m.Bottom};
            if (field < 4)
                *fields[field] = v;
            else if (field == 4)
                m = TRect{v, v, v, v};
            else
                l.SetVertSymDist(v);
            l.PageSetup()->SetMargin(m);
            for (int32_t page = 1; page <= l.PageCount(); ++page) {
                l.SetPage(page);
                test::TRecordingCanvas paper;
                l.Draw(paper);
                QImage img = test::BlankImage(60, 80);
                TDirect2DCanvas screen(&img, 1.0f);
                screen.BeginDraw();
                l.Draw(screen);
                EXPECT_TRUE(screen.EndDraw());
            }
        }
}

TEST_F(LegendDrawing, CadDrawingOfTheWholeLegend) {
    const auto p = smallProject();
    TLegend l(&project);
    l.Rebuild();
    setPaper(l, pdDINA5);
    // shown in reverse source order: SPT, cored stretch, consistency, sample, water level; a table that
    // the CAD drawing leaves out goes between the SPT and the cored stretch, which continues the run of
    // other signs beside it all the same
    ASSERT_EQ(l.SymDstList().Count(), 5);
    ASSERT_NE(l.SymDstList().ObjectAs<TSPTSymbol>(0), nullptr);
    TLegendList reordered;
    l.SymDstList().MoveTo(0, reordered);
    for (int32_t i = 0; i < l.SymSrcList().Count(); ++i)
        if (l.SymSrcList().ObjectAs<TRamTable>(i)) {
            l.SymSrcList().MoveTo(i, reordered);
            break;
        }
    while (!l.SymDstList().IsEmpty())
        l.SymDstList().MoveTo(0, reordered);
    while (!reordered.IsEmpty())
        reordered.MoveTo(0, l.SymDstList());
    ColorPrint = false; // the pattern's colour fill would bring an outline of its own
    IAcadApplication app;
    IAcadDocument* doc = app.AddDocument();
    doc->TextStyles().Add(QStringLiteral("MainFont"))->SetFont(QStringLiteral("Arial"), true, false, 0, 1);
    doc->TextStyles().Add(QStringLiteral("ProfilFont"))->SetFont(QStringLiteral("Arial"), false, false, 0, 1);
    const std::vector<int32_t> before = ownVariants(l);
    l.DrawToDWG(nullptr, app);
    EXPECT_EQ(ownVariants(l), before) << "the samples keep their own kinds and forms";
    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("legend.dxf"));
    doc->SaveAs(file, acSaveTypeDXF);
    const QJsonObject dxf = test::ReadDxfWithEzdxf(file);

    // headings: "MainFont" at 50 / 1.8, their top-left corners in the left column
    const double H = 50 / 1.8, E = 36 / 1.8; // T = 20
    QMap<QString, QJsonObject> texts;
    for (const QJsonObject& t : test::EntitiesOfType(dxf, QStringLiteral("TEXT")))
        texts.insert(t[QStringLiteral("plain")].toString(), t);
    auto at = [&](const QString& Text) { return test::XY(texts.value(Text)[QStringLiteral("align_point")]); };
    const QJsonObject soilsHeading = texts.value(QStringLiteral("Boden- und Felsarten"));
    EXPECT_EQ(soilsHeading[QStringLiteral("style")].toString(), "MainFont");
    EXPECT_DOUBLE_EQ(soilsHeading[QStringLiteral("height")].toDouble(), H);
    EXPECT_EQ(soilsHeading[QStringLiteral("valign")].toInt(), 3) << "top";
    EXPECT_EQ(at(QStringLiteral("Boden- und Felsarten")), std::make_pair(100.0, -100.0));
    // soil rows from y 2T + 100 + 80, the second entry in the right column; the environmental block 150
    // below the last row; each name's line (36 high) centred on its box's middle (row + 25), from its top
    auto entryText = [&](const TLegendList& List, int32_t I) {
        return List.ObjectAs<TSoilListEntry>(I)->fEntry;
    };
    EXPECT_EQ(at(entryText(l.SoilDstList(), 0)), std::make_pair(250.0, -227.0));
    EXPECT_EQ(at(entryText(l.SoilDstList(), 1)), std::make_pair(1400.0, -227.0));
    EXPECT_EQ(at(entryText(l.SoilDstList(), 2)), std::make_pair(250.0, -307.0));
    EXPECT_EQ(texts.value(entryText(l.SoilDstList(), 0))[QStringLiteral("style")].toString(), "ProfilFont");
    EXPECT_DOUBLE_EQ(texts.value(entryText(l.SoilDstList(), 0))[QStringLiteral("height")].toDouble(), E);
    EXPECT_EQ(at(QStringLiteral("Signaturen der Umweltgeologie (nicht DIN-gemäß)")),
              std::make_pair(100.0, -450.0));
    EXPECT_EQ(at(entryText(l.BDGDstList(), 0)), std::make_pair(250.0, -577.0));
    // each pattern box framed
    int frames = 0;
    for (const QJsonObject& pl : test::EntitiesOfType(dxf, QStringLiteral("LWPOLYLINE"))) {
        const QJsonArray pts = pl[QStringLiteral("points")].toArray();
        if (pts.size() == 5 && test::XY(pts[0]) == std::make_pair(100.0, -220.0) &&
            test::XY(pts[2]) == std::make_pair(200.0, -270.0))
            ++frames;
    }
    EXPECT_EQ(frames, 1) << "the first soil's frame (no colour fill: ColorPrint is off)";
    // the sample groups follow, the first heading 150 below the last entry's row
    EXPECT_EQ(at(QStringLiteral("Sonstige Zeichen")), std::make_pair(100.0, -(570.0 + 150)));
    int otherHeadings = 0;
    for (const QJsonObject& t : test::EntitiesOfType(dxf, QStringLiteral("TEXT")))
        otherHeadings += t[QStringLiteral("plain")].toString() == QStringLiteral("Sonstige Zeichen");
    EXPECT_EQ(otherHeadings, 1);
    // the SPT forms side by side, the cored stretch 150 lower in the left column, the consistency
    // heading 150 below it
    std::vector<TRect> boxes;
    for (const TLegendPiece& piece : l.LayoutDWG(20).Pieces)
        if (piece.Kind == lpSample) boxes.push_back(piece.Box);
    ASSERT_GE(boxes.size(), 3u);
    EXPECT_EQ(boxes[0], (TRect{100, 810, 1000, 910}));
    EXPECT_EQ(boxes[1], (TRect{1250, 810, 2150, 910}));
    EXPECT_EQ(boxes[2], (TRect{100, 960, 1000, 1060}));
    EXPECT_EQ(at(QStringLiteral("Konsistenz")), std::make_pair(100.0, -1110.0));
    for (const char* heading : {"Proben", "Grundwasser"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(heading))) << heading;
    EXPECT_FALSE(texts.contains(QStringLiteral("DPL"))) << "the probe-type table is not exported";
    // one legend text per sample drawn: 5 water levels, 4 sample kinds, 5 consistencies, the cored
    // stretch and both SPT forms
    int drawn = 0;
    for (const TLegendPiece& piece : l.LayoutDWG(20).Pieces)
        drawn += piece.Kind == lpSample;
    EXPECT_EQ(drawn, 17);
    EXPECT_EQ(test::EntitiesOfType(dxf, QStringLiteral("MTEXT")).size(), drawn);
}

} // namespace
} // namespace kv
