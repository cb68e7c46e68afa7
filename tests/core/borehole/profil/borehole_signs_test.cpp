// Signs beside the log at near depths: a glyph that would overprint another of its side stands beside it
// at its own depth (right of the column SPTs with their counts, consistency, density, wet and fractured
// zones, weathering; left of it water levels, samples and dips, their texts after the glyph), on paper,
// on screen and in CAD alike, and nothing stored moves.
#include "borehole_fixture.h"

#include "core/foundation/d2d_tools.h"
#include "core/logsymbols/consistency_symbol.h"
#include "core/logsymbols/density_symbol.h"
#include "core/logsymbols/fractured_zone_symbol.h"
#include "core/logsymbols/sample_symbol.h"
#include "core/logsymbols/spt_symbol.h"
#include "core/logsymbols/water_level_symbol.h"
#include "core/project/project.h"
#include "platform/cad/cad_application.h"
#include "platform/cad/cad_document.h"
#include "platform/cad/cad_entities.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/painter_canvas.h"
#include "support/text_boxes.h"

#include <QImage>

using namespace kv;

namespace {

using test::TTextBoxes;

class BoreholeSigns : public test::BoreholeTest {
protected:
    /// Two SPTs 20 cm apart with their counts written (the second's bars shorter than the first's
    /// longest), a consistency from 3.0 to 5.0 m and a density from 4.0 to 6.0 m over it, a fractured zone
    /// from 5.5 to 6.1 m beside the consistency's end; Room is the width of the signs' column right of the
    /// log (room for all of them side by side unless given).
    std::unique_ptr<TProfil> nearSigns(int32_t Room = 700) {
        auto p = sampleBorehole();
        p->SetPosition({100, 40});
        p->SetSignWidthRight(Room);
        auto spt = [&](double Depth, std::array<int32_t, 3> Counts) {
            auto s = TSPTSymbol::CreateWithValues(Depth, 100, p->SignWidthRight(), 0);
            s->SetN30Only(false);
            s->SetShowNumbers(true);
            for (int32_t i = 0; i < 3; ++i)
                s->SetBlows(i, Counts[size_t(i)]);
            p->SpSymbols()->Add(s.release());
        };
        spt(1.0, {12, 47, 25});
        spt(1.2, {18, 33, 21});
        auto cons = TConsistenceSymbol::CreateWithValues(3.0, 100, p->SignWidthRight(), 0);
        cons->SetSndDepth(5.0);
        cons->SetConsistence(ctSteif);
        p->SpSymbols()->Add(cons.release());
        auto dens = TDensitySymbol::CreateWithValues(4.0, 100, p->SignWidthRight(), 0);
        dens->SetSndDepth(6.0);
        dens->SetDensity(2);
        p->SpSymbols()->Add(dens.release());
        auto frac = TFracSymbol::CreateWithValues(5.5, 100, p->SignWidthRight(), 0);
        frac->SetSndDepth(6.1);
        p->SpSymbols()->Add(frac.release());
        p->SpSymbols()->Resort();
        p->UpdateItems();
        return p;
    }
};

/// The signs right of the column, or left of it.
std::vector<TDepthSymbol*> rightSigns(TProfil& p, bool Left = false) {
    std::vector<TDepthSymbol*> v;
    for (TObject* o : *p.SpSymbols())
        if (auto* s = dynamic_cast<TDepthSymbol*>(o); s && (Left ? LeftSign(s) : RightSign(s)))
            v.push_back(s);
    return v;
}

/// The log drawn on the screen canvas, on a white picture.
QImage drawnOnScreen(TProfil& P) {
    QImage img = test::BlankImage(560, 900);
    {
        TDirect2DCanvas s(&img);
        s.BeginDraw();
        D2DCreateBrushes(&s);
        P.Draw(s);
        s.EndDraw();
    }
    return img;
}

std::vector<int32_t> leadsOf(TProfil& p, bool Reset, bool Left = false) {
    std::vector<int32_t> v;
    for (TDepthSymbol* s : rightSigns(p, Left)) {
        v.push_back(s->GlyphLead());
        if (Reset) s->SetGlyphLead(0);
    }
    return v;
}

/// The log drawn into a new CAD drawing.
std::unique_ptr<IAcadApplication> drawnToCad(TProfil& p) {
    auto app = std::make_unique<IAcadApplication>();
    IAcadDocument* doc = app->AddDocument();
    doc->TextStyles().Add("ProfilFont");
    doc->TextStyles().Add("MainFont");
    p.DrawToDWG(nullptr, *app);
    return app;
}

/// Fails for every two of the signs of a side whose glyphs (and counts) overprint.
void expectGlyphsApart(TProfil& p, TCanvas& c, bool Left = false) {
    const auto width = [&](const QString& t) { return double(c.TextWidth(t)); };
    const std::vector<TDepthSymbol*> signs = rightSigns(p, Left);
    for (size_t i = 0; i < signs.size(); ++i)
        for (size_t k = i + 1; k < signs.size(); ++k)
            EXPECT_FALSE(test::overlap(signs[i]->GlyphRect(width), signs[k]->GlyphRect(width)))
                << signs[i]->ClassName().toStdString() << " at " << signs[i]->Depth() << " over "
                << signs[k]->ClassName().toStdString() << " at " << signs[k]->Depth();
}

TEST_F(BoreholeSigns, SignsRightOfTheColumnStandBesideEachOtherAtTheirDepths) {
    auto p = nearSigns();
    std::vector<TRect> unmoved;
    for (TDepthSymbol* s : rightSigns(*p))
        unmoved.push_back(s->DrawRect());

    TTextBoxes c;
    p->Draw(c);
    expectGlyphsApart(*p, c);
    const std::vector<TDepthSymbol*> signs = rightSigns(*p);
    ASSERT_EQ(signs.size(), 5u);
    for (size_t i = 0; i < signs.size(); ++i) {
        // each at its own depth, as far right as its lead, its stored place as it was
        EXPECT_EQ(signs[i]->DrawRect().Top, unmoved[i].Top) << i;
        EXPECT_EQ(signs[i]->DrawRect().Left, unmoved[i].Left + signs[i]->GlyphLead()) << i;
        EXPECT_EQ(signs[i]->XUserOffSet(), 0) << i;
    }
    // the upper of each pair keeps its place, the lower stands beside it; the fractured zone meets only
    // the density, which stands beside the consistency, so it keeps its place
    const std::vector<int32_t> paper = leadsOf(*p, false);
    EXPECT_EQ(paper, (std::vector<int32_t>{0, paper[1], 0, paper[3], 0}));
    EXPECT_GT(paper[1], 0);
    EXPECT_GT(paper[3], 0);

    // every count written, whole and apart from the others
    std::vector<const TTextBoxes::TText*> counts;
    for (const char* t : {"12", "47", "25", "18", "33", "21"}) {
        const TTextBoxes::TText* found = c.find(QString::fromLatin1(t));
        ASSERT_NE(found, nullptr) << t;
        counts.push_back(found);
    }
    test::ExpectApart(counts);

    // the screen takes the same places
    leadsOf(*p, true);
    test::SavePicture(drawnOnScreen(*p), "right_signs_screen");
    EXPECT_EQ(leadsOf(*p, false), paper) << "screen";
    for (TDepthSymbol* s : signs)
        EXPECT_FLOAT_EQ(s->GetTransformation()._31, MM10ToDIP(float(s->DrawRect().Left)))
            << s->ClassName().toStdString();

    // and CAD: the lower SPT's counts stand right of every count of the upper one
    leadsOf(*p, true);
    const auto app = drawnToCad(*p);
    IAcadDocument* doc = &app->ActiveDocument();
    EXPECT_EQ(leadsOf(*p, false), paper) << "CAD";
    double upperRight = -1e9, lowerLeft = 1e9;
    int written = 0;
    for (int i = 0; i < doc->ModelSpace().Count(); ++i)
        if (auto* t = dynamic_cast<IAcadText*>(doc->ModelSpace().Item(i))) {
            const QString s = t->TextString();
            const double x = std::min(t->InsertionPoint().X, t->TextAlignmentPoint().X);
            if (s == "12" || s == "47" || s == "25") upperRight = std::max(upperRight, x), ++written;
            if (s == "18" || s == "33" || s == "21") lowerLeft = std::min(lowerLeft, x), ++written;
        }
    EXPECT_EQ(written, 6);
    EXPECT_GT(lowerLeft, upperRight);
}

TEST_F(BoreholeSigns, SignsRightOfTheColumnStayWithinTheirRoom) {
    // the signs' column right of the log 5 mm wide: the SPTs' counts take up to a third of the
    // descriptions' column besides; the SPTs' bars are drawn to a smaller scale and the glyphs set beside others stop at
    // the room's edge, so nothing reaches into the descriptions, on paper, on screen and in CAD alike; the
    // SPTs' own scale stays as stored
    auto p = nearSigns(50);
    TTextBoxes measured;
    p->Draw(measured);
    EXPECT_GT(p->RightSignRoom(), p->SignWidthRight());
    EXPECT_LE(p->RightSignRoom(), p->SignWidthRight() + p->TextWidthRight() / 3);
    const int64_t roomEnd = int64_t(p->Position().X) + p->SignWidthLeft() + p->TextWidthLeft() +
                            p->ProfilWidth() + p->RightSignRoom();
    auto fitted = [&] {
        std::vector<int32_t> v;
        for (TDepthSymbol* s : rightSigns(*p))
            if (auto* spt = dynamic_cast<TSPTSymbol*>(s)) v.push_back(spt->FittedPunchesPerCM());
        return v;
    };
    TTextBoxes c;
    p->Draw(c);
    const auto width = [&](const QString& t) { return double(c.TextWidth(t)); };
    for (TDepthSymbol* s : rightSigns(*p))
        EXPECT_LE(int64_t(p->Position().X) + s->GlyphRect(width).Right, roomEnd)
            << s->ClassName().toStdString() << " at " << s->Depth();
    const std::vector<int32_t> paper = fitted();
    ASSERT_EQ(paper.size(), 2u);
    for (size_t i = 0; i < paper.size(); ++i)
        EXPECT_GT(paper[i], 20) << "SPT " << i;
    EXPECT_EQ(paper[0], paper[1]) << "the SPTs of one log keep one scale, so that their bars compare";
    for (const char* t : {"12", "47", "25", "18", "33", "21"}) {
        const TTextBoxes::TText* found = c.find(QString::fromLatin1(t));
        ASSERT_NE(found, nullptr) << t;
        EXPECT_LE(found->Box.Right, roomEnd) << t;
    }
    const std::vector<int32_t> leads = leadsOf(*p, true);
    for (TDepthSymbol* s : rightSigns(*p))
        if (auto* spt = dynamic_cast<TSPTSymbol*>(s)) {
            EXPECT_EQ(spt->PunchesPerCM(), 20);
            spt->SetFittedPunchesPerCM(0);
        }
    drawnOnScreen(*p);
    EXPECT_EQ(fitted(), paper) << "screen";
    EXPECT_EQ(leadsOf(*p, true), leads) << "screen";
    drawnToCad(*p);
    EXPECT_EQ(fitted(), paper) << "CAD";
    EXPECT_EQ(leadsOf(*p, false), leads) << "CAD";
}

TEST_F(BoreholeSigns, EverySignKindBesideTheLogHasItsSideAndStandsBesideItsNeighbour) {
    // every kind of sign at a depth belongs to one side of the column, and two of a kind 3 cm apart
    // right of it stand side by side; a kind added without a side fails here
    for (int32_t kind = ssWaterlevel; kind <= ssWeathering; ++kind) {
        SCOPED_TRACE(kind);
        auto p = sampleBorehole();
        p->SetSignWidthLeft(300);
        p->SetSignWidthRight(300);
        std::vector<TDepthSymbol*> pair;
        for (const double depth : {1.00, 1.03}) {
            auto* s = dynamic_cast<TDepthSymbol*>(p->AddSymbol(kind));
            if (!s || s->ClassName() == QLatin1String("TCored")) break;
            s->SetDepth(depth);
            s->SetSndDepth(depth + 1.0);
            if (auto* spt = dynamic_cast<TSPTSymbol*>(s)) {
                spt->SetShowNumbers(true);
                for (int32_t i = 0; i < 3; ++i)
                    spt->SetBlows(i, 20 + i);
            }
            pair.push_back(s);
        }
        if (pair.size() < 2) continue; // free texts, diagrams and cored runs are no signs at a depth
        EXPECT_NE(LeftSign(pair[0]), RightSign(pair[0])) << pair[0]->ClassName().toStdString();
        p->SpSymbols()->Resort();
        p->UpdateItems();
        TTextBoxes c;
        p->Draw(c);
        EXPECT_EQ(pair[0]->GlyphLead(), 0);
        if (LeftSign(pair[0])) {
            // on the left the glyphs keep their places (their texts are spread)
            EXPECT_EQ(pair[1]->GlyphLead(), 0) << pair[1]->ClassName().toStdString();
            continue;
        }
        expectGlyphsApart(*p, c, false);
        EXPECT_GT(pair[1]->GlyphLead(), 0) << pair[1]->ClassName().toStdString();
    }
}

TEST_F(BoreholeSigns, TheLeaderToShiftedTextsRunsDownItsLaneAndMeetsTheTextsFromTheLeft) {
    // the water level's texts start after its glyph and the gap (25 + 20); its line runs to 200
    TWaterlevelSymbol level;
    level.SetWidth(200);
    ASSERT_EQ(level.TextStart(), 45);
    const struct {
        const char* Case;
        int32_t Shift, Lane;
        std::vector<TLeaderPoint> Path;
    } cases[] = {
        {"at its depth", 0, 0, {{0, 0}, {200, 0}}},
        {"a little down, half the gap before the texts", 6, 0, {{0, 0}, {35, 0}, {45, 6}, {200, 6}}},
        {"far down, lane at half the gap", 300, 0, {{0, 0}, {35, 0}, {35, 290}, {45, 300}, {200, 300}}},
        {"far down, lane left of others, then under their texts",
         300,
         20,
         {{0, 0}, {20, 0}, {20, 300}, {200, 300}}},
        {"a lane past the texts is taken at them", 300, 60, {{0, 0}, {45, 0}, {45, 300}, {200, 300}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        level.SetTextShift(c.Shift);
        level.SetLeaderLane(c.Lane);
        const std::vector<TLeaderPoint> path = level.depthLinePath(0, 200);
        ASSERT_EQ(path.size(), c.Path.size());
        for (size_t i = 0; i < path.size(); ++i) {
            EXPECT_EQ(path[i].X, c.Path[i].X) << i;
            EXPECT_EQ(path[i].Y, c.Path[i].Y) << i;
        }
    }
    // a sample's line to its name keeps right of the names above it, which end at the gap
    TSampleSymbol sample;
    sample.SetTextShift(300);
    for (const TLeaderPoint& p : sample.labelLeaderPath())
        EXPECT_GE(p.X, -int64_t{sample.TextDist()});
    EXPECT_EQ(sample.labelLeaderPath().back().Y, 300);
    sample.SetTextShift(0);
    EXPECT_TRUE(sample.labelLeaderPath().empty());
}

TEST_F(BoreholeSigns, TheExampleProjectKeepsItsSignsWhereNoneMeet) {
    // a sign whose glyph meets no other of its side keeps its place: the shipped example draws as it did
    TProjectOpenResult r = TProject::Open(QStringLiteral(KV_DATA_DIR "/examples/Beispielprojekt.KVD"));
    ASSERT_EQ(r.Status, lsOk) << r.Message.toStdString();
    int kept = 0;
    for (int32_t b = 0; b < r.Project->Count(); ++b) {
        TProfil& p = *r.Project->Profil(b);
        TTextBoxes c;
        p.Draw(c);
        const auto width = [&](const QString& t) { return double(c.TextWidth(t)); };
        for (const bool left : {true, false}) {
            const std::vector<TDepthSymbol*> side = rightSigns(p, left);
            const std::vector<int32_t> leads = leadsOf(p, true, left);
            for (size_t i = 0; i < side.size(); ++i) {
                bool meets = false;
                for (size_t k = 0; k < side.size(); ++k)
                    meets = meets ||
                            (k != i && test::overlap(side[i]->GlyphRect(width), side[k]->GlyphRect(width)));
                if (!meets) EXPECT_EQ(leads[i], 0) << p.GetName().toStdString() << " " << side[i]->Depth();
                kept += !meets;
            }
        }
    }
    EXPECT_GT(kept, 20) << "the example's signs";
}

} // namespace
