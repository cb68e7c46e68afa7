// The legend: its content from the symbol library and the project's use, its record in 7.0 and 7.1,
// its page edges and the pages its layout fills.

#include "core/borehole/borehole.h"
#include "core/column/layer.h"
#include "core/documents/legend.h"
#include "core/foundation/file_format.h"
#include "core/foundation/gdi/recording_canvas.h"
#include "core/foundation/object_dumper.h"
#include "core/foundation/object_list.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/logsymbols/cored_symbol.h"
#include "core/logsymbols/spt_symbol.h"
#include "core/logsymbols/water_level_symbol.h"
#include "core/settings/settings_variables.h"
#include "core/settings/stratigraphy_files.h"
#include "platform/rtl/exceptions.h"
#include "support/test_support.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace kv {
namespace {

std::vector<uint8_t> fixtureBytes(const QString& Name) {
    QFile f(test::Fixture(QStringLiteral("documents/sheet/") + Name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << Name.toStdString();
    return test::Hex(f.readAll().constData());
}

std::vector<uint8_t> stored(TLegend& L) {
    TMemoryStream s;
    L.Store(s);
    return s.Data();
}

QList<int32_t> ids(const TLegendList& List) {
    QList<int32_t> result;
    for (int32_t i = 0; i < List.Count(); ++i)
        result << List.ObjectAs<TSoilListEntry>(i)->fiD;
    return result;
}

QStringList captions(const TLegendList& List) {
    QStringList result;
    for (int32_t i = 0; i < List.Count(); ++i)
        result << List.Caption(i);
    return result;
}

/// The program's stratigraphy, for as long as this lives, an empty one of its own whose default file
/// lies in a folder of its own; the one before is put back afterwards.
class TOwnStratigraphy {
public:
    TOwnStratigraphy() : FOldDefault(StratFileName) {
        StratFileName = FDir.filePath(QStringLiteral("keine.KVS"));
        FSaved = std::move(StratFiles);
        StratFiles = std::make_unique<TStratFiles>();
    }
    ~TOwnStratigraphy() {
        StratFiles = std::move(FSaved);
        StratFileName = FOldDefault;
    }
    TOwnStratigraphy(const TOwnStratigraphy&) = delete;
    TOwnStratigraphy& operator=(const TOwnStratigraphy&) = delete;
    /// Its list of units.
    TStratalist* Units() const { return StratFiles->GetStratalist(QString()); }

private:
    QTemporaryDir FDir;
    QString FOldDefault;
    std::unique_ptr<TStratFiles> FSaved;
};

class LegendTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSettingsVariables();
        savedLibrary = SymbolLibrary;
        lib = TSymbolList::CreateFromStream(QStringLiteral(KV_DATA_DIR "/KV7Symbole.SYB"));
        SymbolLibrary = lib.get();
        font.SetFontHeight(35);
    }
    void TearDown() override { SymbolLibrary = savedLibrary; }

    /// A borehole whose layers use the patterns.
    std::unique_ptr<TProfil> borehole(std::initializer_list<int32_t> Patterns) {
        auto p = std::make_unique<TProfil>(&font, &font);
        double d = 0;
        for (int32_t id : Patterns) {
            auto* l = new TLayer(p->Scale(), d, d + 1);
            l->SetHBA1(id);
            p->Layers()->Add(l);
            d += 1;
        }
        p->ResortLayers();
        return p;
    }

    /// A4 portrait with margins of 20 mm: top edge 300, bottom edge 2770, left 200.
    static void setPaper(TLegend& L) {
        L.PageSetup()->SetPaperSize(pdDINA4);
        L.PageSetup()->SetOrientation(poPortrait);
        L.PageSetup()->SetMargin(TRect{20, 20, 20, 20});
    }
    /// A5 portrait with margins of 20 mm: top edge 300, bottom edge 1900, left 200.
    static void setSmallPaper(TLegend& L) {
        L.PageSetup()->SetPaperSize(pdDINA5);
        L.PageSetup()->SetOrientation(poPortrait);
        L.PageSetup()->SetMargin(TRect{20, 20, 20, 20});
    }

    test::TMessageCapture messages; // the legend tables report missing data files
    std::unique_ptr<TSymbolList> lib;
    TSymbolList* savedLibrary = nullptr;
    TStreamFont font;
};

TEST_F(LegendTest, NewLegendOfAProjectWithoutBoreholes) {
    TBoreholeList none;
    TLegend l(&none);
    EXPECT_TRUE(l.Automatic());
    EXPECT_TRUE(l.ShowSizeAndShare());
    EXPECT_FALSE(l.OwnPage());
    EXPECT_EQ(l.VertSymDist(), 5);
    EXPECT_GT(l.SoilSrcList().Count(), 0);
    EXPECT_EQ(
        captions(l.SymSrcList()),
        (QStringList{"Grundwasser", "Proben", "Konsistenz", "Lagerungsdichte", "Einfallen",
                     "gekernte Strecke", "Vernässungzone", "Klüftig", "SPT-Test", "Verwitterungsstufen",
                     "Sondiergeräte", "Bodengruppen", "Bodenklasse", "Rammdiagramm", "Art der Bohrung"}));
    l.Rebuild();
    EXPECT_TRUE(l.SoilDstList().IsEmpty());
    EXPECT_TRUE(l.BDGDstList().IsEmpty());
    EXPECT_TRUE(l.SymDstList().IsEmpty());
    setPaper(l);
    const TLegendLayout layout = l.Layout(l.PaperMetrics());
    ASSERT_EQ(layout.Pieces.size(), 2u) << "the heading and the grain-size table";
    EXPECT_EQ(layout.Pieces[1].Kind, lpSizeAndShare);
    EXPECT_EQ(l.PageCount(), 1);
}

TEST_F(LegendTest, EntriesComeFromTheLibrary) {
    TLegend l;
    int32_t soils = 0, environment = 0;
    for (int32_t i = 0; i < lib->Count(); ++i) {
        const TSymbol* s = lib->Symbol(i);
        if (s->ID <= 0) continue;
        if (s->Kind == skLayer || s->Kind == skSoftrock || s->Kind == skHardrock) ++soils;
        if (s->Kind == skUser1) ++environment;
    }
    EXPECT_EQ(l.SoilSrcList().Count(), soils);
    EXPECT_EQ(l.BDGSrcList().Count(), environment);
    // the printed text: main name and sign, then secondary name and sign when there is one
    bool sawSecondary = false;
    for (int32_t i = 0; i < l.SoilSrcList().Count(); ++i) {
        const auto* e = l.SoilSrcList().ObjectAs<TSoilListEntry>(i);
        const TSymbol* s = lib->GetSymbol(e->fiD);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(l.SoilSrcList().Caption(i), s->NameHBA);
        QString text = s->NameHBA + ", " + s->ShortNameHBA;
        if (s->HasNBA()) {
            text += ", " + s->NameNBA + ", " + s->ShortNameNBA;
            sawSecondary = true;
        }
        EXPECT_EQ(e->fEntry, text);
    }
    EXPECT_TRUE(sawSecondary);
}

TEST_F(LegendTest, RebuildShowsWhatTheBoreholesUse) {
    auto p = borehole({61, 5, 61});
    p->SpSymbols()->Add(TWaterlevelSymbol::CreateWithValues(1, 100, 300, 0).release());
    auto spt = TSPTSymbol::CreateWithValues(2, 100, 300, 0);
    spt->SetN30Only(true);
    p->SpSymbols()->Add(spt.release());
    TBoreholeList project({p.get()});
    TLegend l(&project);
    l.SetAutomatic(true);

    // the used entries in the reverse of their source order
    QList<int32_t> expected;
    TLegend all(nullptr);
    for (int32_t i = all.SoilSrcList().Count() - 1; i >= 0; --i) {
        const int32_t id = all.SoilSrcList().ObjectAs<TSoilListEntry>(i)->fiD;
        if (id == 61 || id == 5) expected << id;
    }
    ASSERT_EQ(expected.size(), 2);
    EXPECT_EQ(ids(l.SoilDstList()), expected);
    EXPECT_EQ(captions(l.SymDstList()), (QStringList{"SPT-Test", "Grundwasser"}));
    EXPECT_TRUE(l.SPTIsN30Used());
    EXPECT_FALSE(l.SPTIsStandardUsed());
    EXPECT_EQ(l.SoilSrcList().Count() + 2, all.SoilSrcList().Count());

    // a second rebuild gives the same lists
    l.Rebuild();
    EXPECT_EQ(ids(l.SoilDstList()), expected);
    EXPECT_EQ(captions(l.SymDstList()), (QStringList{"SPT-Test", "Grundwasser"}));

    // soil groups count only with a soil-group column
    p->Layer(0)->SetSoilGroup(QStringLiteral("SE"));
    p->SetGroupWidth(0);
    EXPECT_FALSE(project.HasSymbol(QStringLiteral("TSoilGroupTable")));
    p->SetGroupWidth(100);
    EXPECT_TRUE(project.HasSymbol(QStringLiteral("TSoilGroupTable")));
}

TEST_F(LegendTest, SPTSamplesFollowTheFormsInUse) {
    const struct {
        bool N30, Standard;
        std::vector<int32_t> Variants;
    } cases[] = {{true, false, {1}}, {false, true, {0}}, {true, true, {1, 0}}, {false, false, {1, 0}}};
    for (const auto& c : cases) {
        auto p = borehole({});
        for (bool n30 : {true, false}) {
            if (n30 ? !c.N30 : !c.Standard) continue;
            auto spt = TSPTSymbol::CreateWithValues(2, 100, 300, 0);
            spt->SetN30Only(n30);
            p->SpSymbols()->Add(spt.release());
        }
        TBoreholeList project({p.get()});
        TLegend l(&project);
        setPaper(l);
        l.Rebuild();
        // show the SPT sample even where no borehole has one
        if (l.SymDstList().IsEmpty()) l.SymSrcList().MoveTo(8, l.SymDstList());
        ASSERT_EQ(captions(l.SymDstList()), QStringList{"SPT-Test"});
        std::vector<int32_t> variants;
        const TLegendLayout layout = l.Layout(TLegendMetrics{40, {}});
        for (const TLegendPiece& piece : layout.Pieces)
            if (piece.Kind == lpSample) variants.push_back(piece.Variant);
        EXPECT_EQ(variants, c.Variants) << c.N30 << c.Standard;
    }
}

TEST_F(LegendTest, PageEdgesMakeRoomForTheTitleBlock) {
    TLegend l;
    setPaper(l);
    EXPECT_EQ(l.GetTopEdge(), 300);
    EXPECT_EQ(l.GetBottomEdge(), 2770);
    int32_t align = 1;
    l.OnGetBoxHeight = [] { return 400; };
    l.OnGetBoxAlign = [&] { return align; };
    EXPECT_EQ(l.GetTopEdge(), 700);
    EXPECT_EQ(l.GetBottomEdge(), 2770);
    align = 2;
    EXPECT_EQ(l.GetTopEdge(), 300);
    EXPECT_EQ(l.GetBottomEdge(), 2370);
    l.OnGetBoxHeight = nullptr;
    EXPECT_EQ(l.GetBottomEdge(), 2770);
}

TEST_F(LegendTest, PageCounts) {
    // A5 portrait, margins 20 mm, headings 4 mm high: the soil rows start at y 380, 80 apart; 20 rows
    // (40 entries) fill page 1. A count of 0 is not checked.
    const struct {
        int32_t Soils, Environment;
        bool SizeTable, OwnPage;
        int32_t Samples; // the first N samples (Grundwasser, Proben, ...)
        int32_t Pages;
        const char* What;
    } cases[] = {
        {0, 0, true, false, 0, 1, "heading and grain-size table"},
        {38, 0, false, false, 0, 1, "a full page: the break after it opens no blank page"},
        {38, 0, true, false, 0, 2, "the grain-size table goes to page 2"},
        {39, 0, false, false, 0, 2, "the 39th entry starts page 2: its row would reach past the foot"},
        {4, 2, true, false, 0, 1, "soils and environmental entries"},
        {4, 0, true, true, 2, 2, "samples on a page of their own"},
        {4, 0, true, false, 15, 0, "every sample"},
        {46, 10, true, true, 15, 0, "everything"},
    };
    for (const auto& c : cases) {
        TLegend l;
        setSmallPaper(l);
        l.SetShowSizeAndShare(c.SizeTable);
        l.SetOwnPage(c.OwnPage);
        l.Visible = false;
        for (int32_t i = 0; i < c.Soils; ++i)
            l.SoilSrcList().MoveTo(0, l.SoilDstList());
        for (int32_t i = 0; i < c.Environment; ++i)
            l.BDGSrcList().MoveTo(0, l.BDGDstList());
        for (int32_t i = 0; i < c.Samples; ++i)
            l.SymSrcList().MoveTo(0, l.SymDstList());
        const TLegendLayout layout = l.Layout(TLegendMetrics{40, {}});
        if (c.Pages > 0) EXPECT_EQ(layout.PageCount, c.Pages) << c.What;

        // every piece on its page, in reading order, and the last page holds something
        int32_t page = 1;
        for (const TLegendPiece& p : layout.Pieces) {
            EXPECT_GE(p.Page, page) << c.What;
            page = p.Page;
        }
        EXPECT_EQ(page, layout.PageCount) << c.What;
        int32_t soils = 0, samples = 0;
        for (const TLegendPiece& p : layout.Pieces) {
            if (p.Kind == lpSoil || p.Kind == lpEnvironment) {
                ++soils;
                // a row starts on its page (its pattern box may reach 5 mm into the bottom margin)
                EXPECT_LE(p.Box.Top, l.GetBottomEdge()) << c.What;
                EXPECT_GE(p.Box.Top, l.GetTopEdge()) << c.What;
            }
            if (p.Kind == lpSample &&
                (samples == 0 || p.Index != layout.Pieces[&p - &layout.Pieces[0] - 1].Index))
                ++samples;
        }
        EXPECT_EQ(soils, c.Soils + c.Environment) << c.What;
        // every sample is placed (the cored stretch, a range, draws as one of the other signs)
        EXPECT_EQ(samples, c.Samples) << c.What;
    }
}

TEST_F(LegendTest, PageCountIsThePaperLayoutsCount) {
    TLegend l;
    setSmallPaper(l);
    while (!l.SoilSrcList().IsEmpty())
        l.SoilSrcList().MoveTo(0, l.SoilDstList());
    while (!l.SymSrcList().IsEmpty())
        l.SymSrcList().MoveTo(0, l.SymDstList());
    const TLegendLayout layout = l.Layout(l.PaperMetrics());
    EXPECT_EQ(l.PageCount(), layout.PageCount);
    EXPECT_GE(l.PageCount(), 2);
    l.SetPage(99);
    EXPECT_EQ(l.Page(), layout.PageCount);
}

TEST_F(LegendTest, SampleKindsHaveRoomForThreeLinesInsideTheFrame) {
    // the sample kinds, then the water levels; on A4 with margins of 20 mm the right edge is 1900
    TLegend l;
    setPaper(l);
    l.SetShowSizeAndShare(false);
    l.Visible = false;
    l.SymSrcList().MoveTo(1, l.SymDstList()); // Proben
    l.SymSrcList().MoveTo(0, l.SymDstList()); // Grundwasser
    const TLegendLayout layout = l.Layout(TLegendMetrics{40, {}});
    std::vector<TRect> samples;
    int32_t waterTop = INT32_MAX;
    for (const TLegendPiece& p : layout.Pieces) {
        if (p.Kind != lpSample) continue;
        if (p.Index == 0)
            samples.push_back(p.Box);
        else
            waterTop = std::min(waterTop, p.Box.Top);
    }
    ASSERT_EQ(samples.size(), 4u);
    for (const TRect& b : samples) {
        EXPECT_EQ(b.Bottom - b.Top, 130); // three lines of text
        EXPECT_LE(b.Right, l.GetRightEdge() - 20);
    }
    EXPECT_EQ(samples[2].Top - samples[0].Top, 140); // the rows do not overlap
    EXPECT_GE(waterTop, samples[3].Bottom);         // nor does the next group
}

TEST_F(LegendTest, SampleGroupsThatDoNotFitStartANewPage) {
    // 18 rows of soils end at y 1740; 150 below it the water levels do not fit above 1900
    TLegend l;
    setSmallPaper(l);
    l.SetShowSizeAndShare(false);
    l.Visible = false;
    for (int32_t i = 0; i < 36; ++i)
        l.SoilSrcList().MoveTo(0, l.SoilDstList());
    l.SymSrcList().MoveTo(0, l.SymDstList()); // Grundwasser
    const TLegendLayout layout = l.Layout(TLegendMetrics{40, {}});
    ASSERT_EQ(layout.PageCount, 2);
    int32_t onPage2 = 0;
    for (const TLegendPiece& p : layout.Pieces)
        if (p.Kind == lpSample || (p.Kind == lpHeading && p.Text == "Grundwasser")) {
            EXPECT_EQ(p.Page, 2);
            EXPECT_GE(p.Box.Top, l.GetTopEdge());
            ++onPage2;
        }
    EXPECT_EQ(onPage2, 6) << "the heading and the five kinds";
}

TEST_F(LegendTest, StratigraphyTakesItsPlace) {
    // the program's stratigraphy: two units, none of them in a borehole
    TOwnStratigraphy own;
    TStratalist* units = own.Units();
    units->AddStrata()->SetFullname(QStringLiteral("Quartär"));
    units->AddStrata()->SetFullname(QStringLiteral("Tertiär"));

    const struct {
        bool UsedOnly, OwnPage;
        int32_t Samples;
        int32_t StratPage; // 0: not shown
        int32_t Pages;
    } cases[] = {
        {false, false, 0, 1, 1}, {false, true, 0, 2, 2}, {false, true, 1, 2, 3}, {true, false, 1, 0, 1}};
    for (const auto& c : cases) {
        TLegend l;
        setSmallPaper(l);
        EXPECT_TRUE(l.Visible) << "the stratigraphy's settings";
        l.UsedOnly = c.UsedOnly;
        l.StratOwnPage = c.OwnPage;
        l.Title = QStringLiteral("Stratigraphie");
        for (int32_t i = 0; i < 4; ++i)
            l.SoilSrcList().MoveTo(0, l.SoilDstList());
        for (int32_t i = 0; i < c.Samples; ++i)
            l.SymSrcList().MoveTo(0, l.SymDstList());
        const TLegendLayout layout =
            l.Layout(TLegendMetrics{40, [](const TStratalist&, int32_t) { return 250; }});
        EXPECT_EQ(layout.PageCount, c.Pages);
        const TLegendPiece* strat = nullptr;
        for (size_t i = 0; i < layout.Pieces.size(); ++i)
            if (layout.Pieces[i].Kind == lpStratigraphy) {
                strat = &layout.Pieces[i];
                ASSERT_GT(i, 0u);
                EXPECT_EQ(layout.Pieces[i - 1].Text, QStringLiteral("Stratigraphie"));
                EXPECT_EQ(layout.Pieces[i - 1].Page, strat->Page);
            }
        if (c.StratPage == 0) {
            EXPECT_EQ(strat, nullptr);
            continue;
        }
        ASSERT_NE(strat, nullptr);
        EXPECT_EQ(strat->Page, c.StratPage);
        EXPECT_EQ(strat->Box.Bottom - strat->Box.Top, 500);
        EXPECT_EQ(l.StratHeight, 500);
        EXPECT_TRUE(units->Visible) << "the legend's settings were put into the stratigraphy";
        // on paper the table is measured by drawing it
        l.StratHeight = 0;
        EXPECT_EQ(l.PageCount(), c.Pages);
        EXPECT_EQ(l.StratHeight, 2 * l.UnitHeight);
    }
}

TEST_F(LegendTest, AStratigraphyLongerThanAPageContinuesOnTheNext) {
    // forty units of 100 on A5 (1680 from the top edge to the foot): the table is cut between units and
    // continues at the next page's top, every unit once, in order, none past the foot; also on its own page
    TOwnStratigraphy own;
    TStratalist* units = own.Units();
    for (int32_t i = 0; i < 40; ++i)
        units->AddStrata()->SetFullname(QStringLiteral("Einheit %1").arg(i));
    for (bool ownPage : {false, true}) {
        SCOPED_TRACE(ownPage);
        TLegend l;
        setSmallPaper(l);
        l.UsedOnly = false;
        l.StratOwnPage = ownPage;
        l.Title = QStringLiteral("Stratigraphie");
        for (int32_t i = 0; i < 4; ++i)
            l.SoilSrcList().MoveTo(0, l.SoilDstList());
        const TLegendLayout layout =
            l.Layout(TLegendMetrics{40, [](const TStratalist&, int32_t) { return 100; }});
        int32_t next = 0, lastPage = 0;
        for (const TLegendPiece& p : layout.Pieces) {
            if (p.Kind != lpStratigraphy) continue;
            EXPECT_EQ(p.Index, next) << "the units in order, each once";
            EXPECT_GT(p.Variant, p.Index);
            EXPECT_EQ(p.Box.Bottom - p.Box.Top, 100 * (p.Variant - p.Index));
            EXPECT_LE(p.Box.Bottom, l.GetBottomEdge()) << "page " << p.Page;
            EXPECT_GE(p.Box.Top, l.GetTopEdge());
            EXPECT_GT(p.Page, lastPage);
            if (lastPage > 0) EXPECT_EQ(p.Box.Top, l.GetTopEdge()) << "the rest at the next page's top";
            lastPage = p.Page;
            next = p.Variant;
        }
        EXPECT_EQ(next, 40);
        EXPECT_GE(lastPage, 3);
        EXPECT_EQ(l.StratHeight, 4000);
    }
}

TEST_F(LegendTest, AUnitTallerThanAPageContinuesOnTheNextWithItsNameRepeated) {
    // one top-level unit with forty sub-units of 100 on A5 (1600 from the top edge to the foot): the
    // unit is cut where a sub-unit ends and continues at the next page's top; each page shows the
    // unit's name, none reaches past the foot
    TOwnStratigraphy own;
    TStratalist* units = own.Units();
    TStrata* jura = units->AddStrata();
    jura->SetFullname(QStringLiteral("Jura"));
    for (int32_t i = 0; i < 40; ++i)
        jura->AddChild()->SetFullname(QStringLiteral("Serie %1").arg(i));
    TLegend l;
    setSmallPaper(l);
    l.UsedOnly = false;
    l.ShowShortname = false;
    l.UnitHeight = 100;
    l.SetShowSizeAndShare(false);
    l.Title = QStringLiteral("Stratigraphie");
    const TLegendLayout layout = l.Layout(l.PaperMetrics());
    int64_t shown = 0;
    int32_t lastPage = 0;
    std::vector<int32_t> pages;
    for (const TLegendPiece& p : layout.Pieces) {
        if (p.Kind != lpStratigraphy) continue;
        pages.push_back(p.Page);
        EXPECT_EQ(p.Index, 0);
        EXPECT_EQ(p.Variant, 1);
        EXPECT_EQ(std::max(0, p.Skip), shown) << "each part starts where the last ended";
        EXPECT_EQ(std::max(0, p.Skip) % 100, 0) << "cut where a sub-unit ends";
        EXPECT_LE(p.Box.Bottom, l.GetBottomEdge()) << "page " << p.Page;
        EXPECT_GT(p.Page, lastPage);
        if (lastPage > 0) EXPECT_EQ(p.Box.Top, l.GetTopEdge()) << "the rest at the next page's top";
        shown += p.Box.Bottom - p.Box.Top;
        lastPage = p.Page;
    }
    EXPECT_EQ(shown, 4000);
    EXPECT_GE(lastPage, 3);
    for (const int32_t page : pages) {
        SCOPED_TRACE(page);
        test::TRecordingCanvas c;
        l.DrawPage(c, page);
        int32_t names = 0;
        for (const auto& t : c.Texts) {
            if (t.Text == QStringLiteral("Jura")) ++names;
            if (t.Text.startsWith(QStringLiteral("Serie")) || t.Text == QStringLiteral("Jura"))
                EXPECT_LE(t.Y + std::abs(t.FontHeight), l.GetBottomEdge()) << t.Text.toStdString();
        }
        EXPECT_EQ(names, 1);
    }
}

TEST_F(LegendTest, NothingReachesIntoTheTitleBlock) {
    // 36 soils on A5 with the title block at the sheet's foot: every row of the soils and the signs after
    // them, with the text beside it, ends above the block on every page
    TLegend l;
    setSmallPaper(l);
    l.OnGetBoxHeight = [] { return 400; };
    l.OnGetBoxAlign = [] { return 2; };
    l.SetShowSizeAndShare(false);
    l.Visible = false;
    for (int32_t i = 0; i < 36; ++i)
        l.SoilSrcList().MoveTo(0, l.SoilDstList());
    l.SymSrcList().MoveTo(0, l.SymDstList());
    const int32_t blockTop = 2100 - 200 - 400;
    ASSERT_EQ(l.GetBottomEdge(), blockTop);
    const TLegendLayout layout = l.Layout(TLegendMetrics{40, {}});
    EXPECT_GE(layout.PageCount, 2);
    for (const TLegendPiece& p : layout.Pieces)
        for (const TRect& r : {p.Box, p.TextBox})
            if (r.Bottom > r.Top)
                EXPECT_LE(r.Bottom, blockTop) << "piece " << int(p.Kind) << " " << p.Index << " on page " << p.Page;
}

TEST_F(LegendTest, RecordRoundTripsByteExactly) {
    const std::vector<uint8_t> fixture = fixtureBytes(QStringLiteral("legend_v71.hex"));
    TMemoryStream in(fixture);
    TLegend l{TBlank{}};
    l.Load(in);
    EXPECT_EQ(in.Position(), in.Size());
    EXPECT_FALSE(l.Automatic());
    EXPECT_TRUE(l.OwnPage());
    EXPECT_FALSE(l.ShowSizeAndShare());
    EXPECT_EQ(l.VertSymDist(), 7);
    EXPECT_EQ(ids(l.SoilDstList()), (QList<int32_t>{61, 5}));
    EXPECT_EQ(captions(l.SymDstList()), QStringList{"gekernte Strecke"});
    EXPECT_EQ(l.SymDstList().ObjectAs<TCored>(0)->Scale(), 100);
    EXPECT_EQ(l.SymSrcList().Count(), 14);
    EXPECT_EQ(l.Title, QStringLiteral("Strat"));
    EXPECT_TRUE(l.ShowFullname);
    EXPECT_FALSE(l.ShowShortname);
    EXPECT_TRUE(l.UsedOnly);
    EXPECT_TRUE(l.Visible);
    EXPECT_FALSE(l.StratOwnPage);
    EXPECT_EQ(l.UnitHeight, 80);
    EXPECT_EQ(l.UnitWidth, 280);
    EXPECT_EQ(l.Anlage(), QStringLiteral("A.7"));
    EXPECT_EQ(test::ToHex(stored(l)), test::ToHex(fixture));

    // as an object record, through the registry
    TMemoryStream rec;
    WriteObjectToStream(&l, rec);
    rec.SetPosition(0);
    std::unique_ptr<TObject> back = ReadObjectFromStream(rec);
    auto* lb = dynamic_cast<TLegend*>(back.get());
    ASSERT_NE(lb, nullptr);
    EXPECT_EQ(test::ToHex(stored(*lb)), test::ToHex(fixture));

    TObjectDumper d;
    d.Object(QString(), lb);
    EXPECT_TRUE(d.Text().contains(QStringLiteral("61, 5"))) << d.Text().toStdString();
}

TEST_F(LegendTest, EverySampleKeepsItsLegendHeightThroughSaveAndLoad) {
    // every sample the legend offers, shown, saved with the legend and read back through the class
    // registry: each entry keeps its height (it is not stored; a class whose loader forgets it gets 0
    // and its entry runs over the next one or past the page's foot)
    TBoreholeList none;
    TLegend l(&none);
    const int32_t offered = l.SymSrcList().Count();
    ASSERT_GT(offered, 10);
    while (!l.SymSrcList().IsEmpty())
        l.SymSrcList().MoveTo(0, l.SymDstList());
    TMemoryStream s;
    l.Store(s);
    s.SetPosition(0);
    TLegend back(&none);
    back.Load(s);
    ASSERT_EQ(captions(back.SymDstList()), captions(l.SymDstList()));
    for (int32_t i = 0; i < offered; ++i) {
        const auto* made = l.SymDstList().ObjectAs<TSpecialSymbol>(i);
        const auto* read = back.SymDstList().ObjectAs<TSpecialSymbol>(i);
        ASSERT_NE(made, nullptr) << l.SymDstList().Caption(i).toStdString();
        ASSERT_NE(read, nullptr) << l.SymDstList().Caption(i).toStdString();
        EXPECT_GT(made->LegendHeight(), 0) << made->ClassName().toStdString();
        EXPECT_EQ(read->LegendHeight(), made->LegendHeight()) << made->ClassName().toStdString();
        // a copy through the object record, as the clipboard and undo make one
        std::unique_ptr<TObject> copy = CloneObject(const_cast<TSpecialSymbol*>(made));
        EXPECT_EQ(dynamic_cast<TSpecialSymbol&>(*copy).LegendHeight(), made->LegendHeight())
            << made->ClassName().toStdString();
    }

    // a cored stretch and a dip read back after 0 to 40 soils on A5: wherever the page's foot falls,
    // each entry, as high as it draws, stays above it
    for (int32_t soils = 0; soils <= 40; soils += 2) {
        SCOPED_TRACE(soils);
        TLegend paged(&none);
        paged.SetShowSizeAndShare(false);
        paged.Visible = false;
        for (int32_t i = 0; i < soils; ++i)
            paged.SoilSrcList().MoveTo(0, paged.SoilDstList());
        for (const QString& name : {QStringLiteral("gekernte Strecke"), QStringLiteral("Einfallen")})
            for (int32_t i = 0; i < paged.SymSrcList().Count(); ++i)
                if (paged.SymSrcList().Caption(i) == name) paged.SymSrcList().MoveTo(i, paged.SymDstList());
        TMemoryStream ps;
        paged.Store(ps);
        ps.SetPosition(0);
        TLegend read(&none);
        read.Load(ps);
        setSmallPaper(read);
        read.SetShowSizeAndShare(false);
        read.Visible = false;
        const TLegendLayout layout = read.Layout(TLegendMetrics{40, {}});
        int32_t samples = 0;
        for (const TLegendPiece& p : layout.Pieces)
            if (p.Kind == lpSample) {
                ++samples;
                const auto* sample = read.SymDstList().ObjectAs<TSpecialSymbol>(p.Index);
                EXPECT_LE(p.Box.Top + sample->LegendHeight(), read.GetBottomEdge())
                    << sample->ClassName().toStdString() << " on page " << p.Page;
            }
        EXPECT_EQ(samples, 2);
    }
}

TEST_F(LegendTest, WithoutALibraryTheStoredIDsAreKept) {
    SymbolLibrary = nullptr;
    const std::vector<uint8_t> fixture = fixtureBytes(QStringLiteral("legend_v71.hex"));
    TMemoryStream in(fixture);
    TLegend l{TBlank{}};
    l.Load(in);
    EXPECT_EQ(ids(l.SoilDstList()), (QList<int32_t>{61, 5}));
    EXPECT_EQ(test::ToHex(stored(l)), test::ToHex(fixture));
}

TEST_F(LegendTest, BuiltLegendRoundTrips) {
    auto p = borehole({61, 5, 10});
    p->SpSymbols()->Add(TWaterlevelSymbol::CreateWithValues(1, 100, 300, 0).release());
    TBoreholeList project({p.get()});
    TLegend l(&project);
    l.Rebuild();
    l.SymSrcList().MoveTo(l.SymSrcList().Count() - 2, l.SymDstList()); // the blow-count diagram
    l.SetAnlage(QStringLiteral("Anlage 3"));
    const std::vector<uint8_t> bytes = stored(l);
    TMemoryStream in(bytes);
    TLegend back(&project);
    back.Load(in);
    EXPECT_EQ(in.Position(), in.Size());
    EXPECT_EQ(ids(back.SoilDstList()), ids(l.SoilDstList()));
    EXPECT_EQ(captions(back.SymDstList()), (QStringList{"Grundwasser", "Rammdiagramm"}));
    EXPECT_EQ(back.SymDstList().ObjectAs<TSpecialSymbol>(1)->Scale(), 50);
    EXPECT_EQ(test::ToHex(stored(back)), test::ToHex(bytes));
}

TEST_F(LegendTest, OlderLayoutReads) {
    // 7.0: no enclosure label; an ID the library lacks is skipped; a second sample of a class is dropped
    TFileFormatGuard guard(7, 0);
    TMemoryStream in(fixtureBytes(QStringLiteral("legend_v70.hex")));
    TLegend l{TBlank{}};
    l.SetAnlage(QStringLiteral("alt"));
    l.Load(in);
    EXPECT_EQ(in.Position(), in.Size());
    EXPECT_TRUE(l.Automatic());
    EXPECT_FALSE(l.OwnPage());
    EXPECT_TRUE(l.ShowSizeAndShare());
    EXPECT_EQ(l.VertSymDist(), 5);
    EXPECT_EQ(l.PageSetup()->Orientation(), poLandscape);
    EXPECT_EQ(ids(l.SoilDstList()), (QList<int32_t>{61, 5}));
    ASSERT_EQ(captions(l.SymDstList()), QStringList{"gekernte Strecke"});
    EXPECT_EQ(l.SymDstList().ObjectAs<TCored>(0)->Depth(), 1.0) << "the first of the two";
    EXPECT_EQ(l.Anlage(), QStringLiteral("alt"));
}

TEST_F(LegendTest, DamagedRecordsFailCleanly) {
    std::vector<uint8_t> bytes = fixtureBytes(QStringLiteral("legend_v71.hex"));
    // the soil count (after the 32-byte page setup and 7 bytes) made huge
    std::vector<uint8_t> huge = bytes;
    huge[39] = 0xff;
    huge[40] = 0xff;
    huge[41] = 0xff;
    huge[42] = 0x7f;
    std::vector<uint8_t> negative = bytes;
    negative[42] = 0x80;
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + 60);
    for (const auto& b : {huge, negative, cut}) {
        TMemoryStream in(b);
        TLegend l{TBlank{}};
        EXPECT_THROW(l.Load(in), Exception);
    }
}

} // namespace
} // namespace kv
