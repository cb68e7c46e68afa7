// The projected cross-section: which boreholes a line takes and in which order, distances between the
// projections, hooked points at the projected columns, its name, its record, and a line of length zero.

#include "core/project/placed_items.h"
#include "core/project/polylines.h"
#include "core/project/projected_cross_section.h"
#include "section_fixture.h"

using namespace kv;

namespace {

class ProjectedSection : public test::SectionTest {
protected:
    std::unique_ptr<TProjectedCrossSection> along(TDoublePoint Start, TDoublePoint End) {
        auto s = std::make_unique<TProjectedCrossSection>();
        s->SetStartPt(Start);
        s->SetEndPt(End);
        s->FillFromPoints(&boreholes);
        s->UpdateTopAlt();
        return s;
    }
    static std::vector<QString> names(const TSchnitt& S) {
        std::vector<QString> v;
        for (TObject* o : S)
            v.push_back(static_cast<TProfil*>(o)->Name());
        return v;
    }
};

TEST_F(ProjectedSection, ProjectionOntoLines) {
    TProjection p;
    // Horizontal, vertical and tilted lines.
    ASSERT_TRUE(ProjectPointOntoLine({0, 5}, {10, 5}, {4, 9}, p));
    EXPECT_DOUBLE_EQ(p.Point.x, 4);
    EXPECT_DOUBLE_EQ(p.Point.y, 5);
    EXPECT_DOUBLE_EQ(p.Lambda, 0.4);
    ASSERT_TRUE(ProjectPointOntoLine({2, 0}, {2, -10}, {7, -5}, p));
    EXPECT_DOUBLE_EQ(p.Point.x, 2);
    EXPECT_DOUBLE_EQ(p.Lambda, 0.5);
    ASSERT_TRUE(ProjectPointOntoLine({0, 0}, {4, 4}, {0, 4}, p));
    EXPECT_DOUBLE_EQ(p.Point.x, 2);
    EXPECT_DOUBLE_EQ(p.Point.y, 2);
    EXPECT_DOUBLE_EQ(p.Lambda, 0.5);
    // A line of length zero has no direction.
    EXPECT_FALSE(ProjectPointOntoLine({3, 3}, {3, 3}, {4, 4}, p));
}

TEST_F(ProjectedSection, TakesTheBoreholesBetweenTheEndsInOrder) {
    // Along y from 100 down to 0: B 3 (y 100, on the start), B 2 (y 40), B 1 (y 0, on the end).
    auto s = along({15, 100}, {15, 0});
    EXPECT_EQ(names(*s), (std::vector<QString>{"B 3", "B 2", "B 1"}));
    EXPECT_EQ(s->ProfilIndex(), (std::vector<int32_t>{2, 1, 0}));
    // The columns stand at the distances of the projections, not of the boreholes.
    EXPECT_DOUBLE_EQ(s->GetProfilX(b3), 0);
    EXPECT_DOUBLE_EQ(s->GetProfilX(b2), 60);
    EXPECT_DOUBLE_EQ(s->GetProfilX(b1), 100);
    EXPECT_DOUBLE_EQ(s->GetSectionLength(), 100);
    EXPECT_DOUBLE_EQ(s->GetProfilDistance(b1), 60 + std::hypot(30, 40));
    // A slightly tilted line gives the same boreholes in the same order as a vertical one.
    auto vertical = along({15, 110}, {15, -10});
    auto tilted = along({15.001, 110}, {14.999, -10});
    EXPECT_EQ(names(*vertical), names(*s));
    EXPECT_EQ(names(*tilted), names(*s));
    // Boreholes beyond either end are left out.
    auto shorter = along({15, 99}, {15, 20});
    EXPECT_EQ(names(*shorter), (std::vector<QString>{"B 2"}));
    // Horizontal: by x; B 2 and B 3 share x = 30, both kept.
    auto across = along({-5, 50}, {40, 50});
    ASSERT_EQ(across->Count(), 3);
    EXPECT_EQ(across->Items(0), b1);
    EXPECT_DOUBLE_EQ(across->GetProfilX(across->Items(2)), 30);
}

TEST_F(ProjectedSection, ZeroLengthLineTakesNothing) {
    auto s = along({30, 40}, {30, 40});
    EXPECT_EQ(s->Count(), 0);
    EXPECT_DOUBLE_EQ(s->GetSectionLength(), 0);
    // A section whose line shrank to a point after it was filled measures nothing, never NaN.
    auto t = along({15, 100}, {15, 0});
    t->SetEndPt({15, 100});
    EXPECT_DOUBLE_EQ(t->GetProfilX(b1), 0);
    EXPECT_FALSE(std::isnan(t->GetSectionLength()));
}

TEST_F(ProjectedSection, HookedPointsStandAtTheProjectedColumns) {
    // A bent arrangement: B 1 - B 2 - B 3 is 50 m + 60 m unrolled, but 100 m along the line.
    auto s = along({15, 0}, {15, 100});
    ASSERT_EQ(names(*s), (std::vector<QString>{"B 1", "B 2", "B 3"}));
    ASSERT_TRUE(s->StartLine(ltRealPolyline));
    auto* l = dynamic_cast<TRealPolyLine*>(s->CurItem);
    l->AddPoint(s->RealToLog(0, 0));
    const double x3 = s->GetProfilX(b3);
    EXPECT_DOUBLE_EQ(x3, 100);
    // Hooking looks for the column where it is drawn, and the hooked point stays there.
    ASSERT_TRUE(s->HookLayer(s->RealToLog(x3 + 1, b3->FPAltitude() - s->TopAlt - 3.0), true, l->Point(0)));
    EXPECT_EQ(l->Point(0)->Profil(), b3);
    EXPECT_NEAR(l->Point(0)->X(), x3 + s->GetColumnWidth() / 2, 1e-9);
    EXPECT_NEAR(l->Point(0)->Z(), b3->FPAltitude() - s->TopAlt - 2.5, 1e-9); // 3.0 m: upper half of 2.5 - 4.0
}

TEST_F(ProjectedSection, NameFromDirection) {
    struct Case {
        TDoublePoint Start, End;
        const char* Name;
    };
    for (Case c :
         {Case{{0, 0}, {0, 10}, "S-N"}, Case{{0, 10}, {0, 0}, "N-S"}, Case{{10, 0}, {0, 0}, "E-W"},
          Case{{0, 0}, {10, 0}, "W-E"}, Case{{0, 0}, {10, 10}, "SW-NE"}, Case{{0, 0}, {-10, -10}, "NE-SW"}}) {
        TProjectedCrossSection s;
        s.SetStartPt(c.Start);
        s.SetEndPt(c.End);
        s.NameFromDirection();
        EXPECT_EQ(s.Name(), c.Name) << c.Start.x << "," << c.Start.y << " " << c.End.x << "," << c.End.y;
    }
}

TEST_F(ProjectedSection, RoundTrip) {
    auto s = along({15, 100}, {15, 0});
    s->NameFromDirection();
    TMemoryStream m;
    WriteObjectToStream(s.get(), m);
    // The line's ends follow the section's own record.
    const std::vector<uint8_t>& bytes = m.Data();
    ASSERT_GE(bytes.size(), 32u);
    double tail[4];
    std::memcpy(tail, bytes.data() + bytes.size() - 32, 32);
    EXPECT_EQ(tail[0], 15);
    EXPECT_EQ(tail[1], 100);
    EXPECT_EQ(tail[2], 15);
    EXPECT_EQ(tail[3], 0);
    m.SetPosition(0);
    auto o = ReadObjectFromStream(m);
    auto* copy = dynamic_cast<TProjectedCrossSection*>(o.get());
    ASSERT_TRUE(copy);
    EXPECT_EQ(m.Position(), m.Size());
    EXPECT_EQ(copy->Name(), "N-S");
    copy->GetProfilsFromIndex(&boreholes);
    EXPECT_EQ(names(*copy), names(*s));
    EXPECT_DOUBLE_EQ(copy->GetProfilX(b1), 100);
    // Cut inside the line's ends: an error.
    std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 4);
    TMemoryStream c(cut);
    EXPECT_THROW(ReadObjectFromStream(c), EStreamError);
}

} // namespace
