// Building cross-sections on the site map: collecting boreholes by clicks and drawing a straight line
// onto which the boreholes are projected.
#include "core/borehole/borehole.h"
#include "core/foundation/object_list.h"
#include "core/project/cross_section.h"
#include "core/project/projected_cross_section.h"
#include "core/project/site_map.h"
#include "platform/gdi/painter_canvas.h"
#include "platform/registry/registry_store.h"
#include "support/test_support.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

/// Three boreholes on a map at 1:1000 (10 m = 100 units) whose box is (400, 800) 1400 x 1400.
/// X/Y: a (10, 10), c (50, 10), b (100, 100); Rechts/Hoch are X + 1000 and Y + 2000.
class SiteMapSections : public ::testing::Test {
protected:
    void SetUp() override {
        Previous = SetRegistryStore(TRegistryStore::CreateMemory());
        A = addBorehole("B1", 10, 10);
        B = addBorehole("B2", 100, 100);
        C = addBorehole("B3", 50, 10);
        Map = std::make_unique<TMap>(&Boreholes, &Sections);
        Map->SetScale(1000);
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
        p->SetRechts(X + 1000);
        p->SetHoch(Y + 2000);
        Boreholes.Add(p);
        return p;
    }
    std::vector<TObject*> membersOf(const TSchnitt& S) const {
        std::vector<TObject*> r;
        for (int32_t i = 0; i < S.Count(); ++i)
            r.push_back(S.Items(i));
        return r;
    }
    /// Draws a projected section from sheet point P1 to P2 and finishes it.
    void drawLine(TD2DPoint2F P1, TD2DPoint2F P2) {
        Map->SetDrawCrossSection(true);
        Map->HasCSFirstPoint = true;
        Map->CrossSectionStart = P1;
        Map->CrossSectionEnd = P2;
        Map->SetDrawCrossSection(false);
    }

    std::shared_ptr<TRegistryStore> Previous;
    TStreamFont MainFont, ProfilFont;
    TObjectList Boreholes{true, 0};
    TObjectList Sections{true, 0};
    std::unique_ptr<TMap> Map;
    TProfil* A = nullptr;
    TProfil* B = nullptr;
    TProfil* C = nullptr;
};

TEST_F(SiteMapSections, OnlyTheMapLineStartsCollectingASection) {
    const struct {
        TLineType Type;
        bool Accepted;
    } cases[] = {{ltPolyLine, false},
                 {ltSliceLine, false},
                 {ltMapLine, true},
                 {ltCrossLayer, false},
                 {ltPolygon, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.Type));
        TMap m(&Boreholes, &Sections);
        m.SetAutoscale(false);
        m.SetScale(2500);
        EXPECT_EQ(m.StartLine(c.Type), c.Accepted);
        EXPECT_EQ(m.AddSlices(), c.Accepted);
        ASSERT_EQ(m.NewSlice() != nullptr, c.Accepted);
        if (c.Accepted) {
            EXPECT_EQ(m.NewSlice()->HorzScale(), 2500);
            EXPECT_EQ(m.NewSlice()->Count(), 0);
            EXPECT_EQ(dynamic_cast<TProjectedCrossSection*>(m.NewSlice()), nullptr);
        }
    }
}

TEST_F(SiteMapSections, ClickedBoreholesJoinTheSectionOnceAndInClickOrder) {
    QImage img = BlankImage(100, 100);
    TPainterCanvas canvas(&img);
    const TPoint pa = Map->ProfilPoint(A), pb = Map->ProfilPoint(B);
    ASSERT_EQ(pa, (TPoint{500, 2100}));

    TPoint pos{pa.X + 5, pa.Y - 5};
    EXPECT_FALSE(Map->AddLinePoint(canvas, pos)); // not collecting
    EXPECT_FALSE(Map->AddProfilToCrossSection(A));
    ASSERT_TRUE(Map->StartLine(ltMapLine));

    Map->SetShowProfils(false);
    EXPECT_FALSE(Map->AddLinePoint(canvas, pos)); // hidden boreholes are never hit
    Map->SetShowProfils(true);

    struct Click {
        TPoint At;
        bool Joins;
        TPoint After;
    };
    const Click clicks[] = {
        {{pb.X + 5, pb.Y - 5}, true, pb},    // B2 first; the point snaps to the borehole
        {{0, 0}, false, {0, 0}},             // beside every borehole
        {{pa.X - 10, pa.Y + 3}, true, pa},   // B1
        {{pb.X, pb.Y}, false, {pb.X, pb.Y}}, // B2 again: already in the section
    };
    for (const Click& c : clicks) {
        SCOPED_TRACE(testing::Message() << c.At.X << "," << c.At.Y);
        TPoint p = c.At;
        EXPECT_EQ(Map->AddLinePoint(canvas, p), c.Joins);
        EXPECT_EQ(p, c.After);
    }
    EXPECT_FALSE(Map->AddProfilToCrossSection(nullptr));
    EXPECT_FALSE(Map->AddProfilToCrossSection(A));
    EXPECT_TRUE(Map->AddProfilToCrossSection(C));

    TSchnitt* s = Map->NewSlice();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(membersOf(*s), (std::vector<TObject*>{B, A, C}));
    EXPECT_EQ(s->ProfilIndex(), (std::vector<int32_t>{1, 0, 2})); // indexes in the project's list
    EXPECT_EQ(s->DrawItems().Count(), 3);                         // a column for every borehole

    Map->SetAddSlices(false);
    EXPECT_FALSE(Map->AddSlices());
    EXPECT_EQ(Map->NewSlice(), nullptr);
    ASSERT_EQ(Sections.Count(), 1);
    EXPECT_EQ(Sections.Items(0), s);
    EXPECT_FALSE(Map->AddProfilToCrossSection(A)); // no longer collecting
    EXPECT_EQ(Boreholes.Count(), 3);               // the section holds the project's boreholes
}

TEST_F(SiteMapSections, StoppingWithoutAClickAddsNoSection) {
    Map->StartLine(ltMapLine);
    Map->SetAddSlices(false);
    EXPECT_EQ(Sections.Count(), 0);
    EXPECT_EQ(Map->NewSlice(), nullptr);
    Map->SetAddSlices(false); // already off: nothing happens
    EXPECT_EQ(Sections.Count(), 0);
}

TEST_F(SiteMapSections, ADrawnLineMakesAProjectedSectionOfTheBoreholesAlongIt) {
    Map->SetXYValues(false); // Rechts/Hoch: the world of the map starts at (1000, 2000)
    Map->SetOriginX(1000);
    Map->SetOriginY(2000);
    Map->SetScale(1000);
    Map->SetDrawCrossSection(true);
    auto* p = dynamic_cast<TProjectedCrossSection*>(Map->NewSlice());
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(Map->DrawCrossSection());
    EXPECT_EQ(p->HorzScale(), 1000);
    EXPECT_FALSE(p->XYValues());

    // westwards along Hoch 2010, from Rechts 1120 to 1000: every borehole projects onto the line
    Map->HasCSFirstPoint = true;
    Map->CrossSectionStart = TD2DPoint2F{1600, 2100};
    Map->CrossSectionEnd = TD2DPoint2F{400, 2100};
    Map->SetDrawCrossSection(false);
    EXPECT_FALSE(Map->DrawCrossSection());
    EXPECT_EQ(Map->NewSlice(), nullptr);
    ASSERT_EQ(Sections.Count(), 1);
    auto* s = dynamic_cast<TProjectedCrossSection*>(Sections.Items(0));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->StartPt().x, 1120);
    EXPECT_EQ(s->StartPt().y, 2010);
    EXPECT_EQ(s->EndPt().x, 1000);
    EXPECT_EQ(s->EndPt().y, 2010);
    EXPECT_EQ(membersOf(*s), (std::vector<TObject*>{B, C, A})); // in the order along the line
    EXPECT_EQ(s->ProfilIndex(), (std::vector<int32_t>{1, 2, 0}));
    EXPECT_EQ(s->Name(), "E-W");
}

TEST_F(SiteMapSections, ALineThatMeetsNoBoreholeAddsNoSection) {
    const struct {
        const char* Case;
        TD2DPoint2F From, To;
        bool FirstPointSet;
    } cases[] = {
        {"beyond the east of every borehole", {1500, 1000}, {1700, 1000}, true},
        {"a single point", {500, 2100}, {500, 2100}, true},
        {"the first point was never set", {400, 2100}, {1600, 2100}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        Map->SetDrawCrossSection(true);
        Map->HasCSFirstPoint = c.FirstPointSet;
        Map->CrossSectionStart = c.From;
        Map->CrossSectionEnd = c.To;
        Map->SetDrawCrossSection(false);
        EXPECT_EQ(Sections.Count(), 0);
        EXPECT_EQ(Map->NewSlice(), nullptr);
    }
}

TEST_F(SiteMapSections, OnlyOneSectionIsBuiltAtATime) {
    // drawing a line while collecting drops the collected section, and the other way round
    Map->StartLine(ltMapLine);
    EXPECT_TRUE(Map->AddProfilToCrossSection(A));
    Map->SetDrawCrossSection(true);
    EXPECT_FALSE(Map->AddSlices());
    EXPECT_FALSE(Map->AddProfilToCrossSection(B));
    Map->SetAddSlices(true);
    EXPECT_FALSE(Map->DrawCrossSection());
    ASSERT_NE(Map->NewSlice(), nullptr);
    EXPECT_EQ(dynamic_cast<TProjectedCrossSection*>(Map->NewSlice()), nullptr);
    EXPECT_EQ(Map->NewSlice()->Count(), 0);

    // a line finished after its section was dropped adds nothing
    Map->SetDrawCrossSection(false);
    EXPECT_EQ(Sections.Count(), 0);
    drawLine(TD2DPoint2F{400, 2100}, TD2DPoint2F{1600, 2100});
    ASSERT_EQ(Sections.Count(), 1);
    EXPECT_EQ(Sections.Items(0)->ClassName(), "TProjectedCrossSection");
    EXPECT_EQ(static_cast<TSchnitt*>(Sections.Items(0))->Name(), "W-E");
}

} // namespace
