// The cross-section: geometry of the columns, strata lines hooked to layer boundaries, the borehole
// list, the record in every layout, line drawing, and a picture of a section of three boreholes.

#include "core/column/layer.h"
#include "core/column/levelling_staff.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/object_dumper.h"
#include "core/foundation/stream_strings.h"
#include "core/project/legacy_section_lines.h"
#include "core/project/placed_items.h"
#include "core/project/polylines.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/painter_canvas.h"
#include "platform/rtl/exceptions.h"
#include "section_fixture.h"

using namespace kv;

namespace {

class CrossSection : public test::SectionTest {
protected:
    /// A strata line of the section with free points at the given section coordinates.
    TRealPolyLine* line(TSchnitt& S, std::initializer_list<std::pair<double, double>> Points) {
        EXPECT_TRUE(S.StartLine(ltRealPolyline));
        auto* l = dynamic_cast<TRealPolyLine*>(S.CurItem);
        for (auto [x, z] : Points)
            l->LinePoints().Add(l->MakePoint(x, z));
        return l;
    }
    /// Hooks a point of L at section coordinates (x, z).
    bool hook(TSchnitt& S, TRealPolyLine* L, int32_t Index, double X, double Z) {
        return S.HookLayer(S.RealToLog(X, Z), true, L->Point(Index));
    }
    static std::vector<uint8_t> bytesOf(TSchnitt& S) {
        TMemoryStream m;
        WriteObjectToStream(&S, m);
        return m.Data();
    }
    static std::unique_ptr<TSchnitt> readBack(const std::vector<uint8_t>& Bytes) {
        TMemoryStream m(Bytes);
        auto o = ReadObjectFromStream(m);
        EXPECT_EQ(m.Position(), m.Size());
        return std::unique_ptr<TSchnitt>(dynamic_cast<TSchnitt*>(o.release()));
    }
    int32_t columnItems(TSchnitt& S) {
        int32_t n = 0;
        for (TObject* o : S.DrawItems())
            n += dynamic_cast<TProfilImSchnitt*>(o) != nullptr;
        return n;
    }
};

TEST_F(CrossSection, NewSection) {
    TSchnitt s;
    EXPECT_EQ(s.Name(), "Neuer Profilschnitt");
    EXPECT_EQ(s.HorzScale(), 1000);
    EXPECT_EQ(s.VertScale(), 100);
    EXPECT_TRUE(s.OneRod());
    EXPECT_TRUE(s.ShowDistance());
    EXPECT_TRUE(s.XYValues());
    EXPECT_EQ(s.NameHeight(), 100);
    EXPECT_EQ(s.ProfilWidth(), ProfilWidth);
    EXPECT_EQ(s.BaseLineWidth(), BaselineExtend);
    EXPECT_EQ(s.MessLatte()->Visible(), ShowStadiaRod);
    EXPECT_EQ(s.GetAxisOffset(), SignWidthLeft + TextWidthLeft + ProfilWidth / 2);
    // The staff asks the section.
    fill(s, {b1, b3});
    EXPECT_DOUBLE_EQ(s.MessLatte()->OnGetDepthValue(), 102.35 - (100.5 - 6.2));
    EXPECT_EQ(s.MessLatte()->OnGetScaleValue(), 100);
}

TEST_F(CrossSection, DistancesAltitudesAndConversions) {
    TSchnitt s;
    fill(s, {b1, b2, b3});
    EXPECT_DOUBLE_EQ(s.GetProfilX(b1), 0);
    EXPECT_DOUBLE_EQ(s.GetProfilX(b2), 50);
    EXPECT_DOUBLE_EQ(s.GetProfilX(b3), 110);
    EXPECT_DOUBLE_EQ(s.GetSectionLength(), 110);
    TProfil* outside = addBorehole("B 4", 500, 500, 90);
    EXPECT_DOUBLE_EQ(s.GetProfilX(outside), 0);
    EXPECT_DOUBLE_EQ(s.GetProfilZ(outside), 0);
    // Rechts/Hoch: (x, 2y) offsets, so B 1 - B 2 is sqrt(30² + 80²).
    s.SetXYValues(false);
    EXPECT_NEAR(s.GetProfilX(b2), std::sqrt(30.0 * 30 + 80 * 80), 1e-9);
    s.SetXYValues(true);

    double top = 0, bottom = 0;
    s.GetAltitudeRange(top, bottom);
    EXPECT_DOUBLE_EQ(top, 102.35);
    EXPECT_DOUBLE_EQ(bottom, 100.5 - 6.2);
    EXPECT_DOUBLE_EQ(s.TopAlt, 102.35);
    EXPECT_NEAR(s.GetProfilZ(b2), 101.0 - 102.35, 1e-9);
    b2->SetNNAltitude(55);
    s.SetAltsystem(taSealevel);
    EXPECT_DOUBLE_EQ(s.GetProfilAltitude(b2), 55);
    s.SetAltsystem(taSurface);
    EXPECT_DOUBLE_EQ(s.GetProfilAltitude(b2), 0);
    s.SetAltsystem(taBenchmark);

    EXPECT_DOUBLE_EQ(s.GetColumnWidth(), ProfilWidth / 10000.0 * 1000);
    // 50 m at 1:1000 are 500 units; 2 m at 1:100 are 200 units; the name band below YPos.
    const TPoint p = s.RealToLog(50, -2);
    EXPECT_EQ(p.X, s.XPos() + s.GetAxisOffset() + 500);
    EXPECT_EQ(p.Y, s.YPos() + 200 + s.NameHeight() + 100);
    double x = 0, z = 0;
    s.PictToWorld(p, x, z);
    EXPECT_DOUBLE_EQ(x, 50);
    EXPECT_DOUBLE_EQ(z, -2);
    SchnittSnap = true;
    const TD2DPoint2F w = s.D2PictToWorld(TD2DPoint2F{float(p.X + 3), float(p.Y + 1)});
    EXPECT_FLOAT_EQ(w.x, 50.3f);
    EXPECT_FLOAT_EQ(w.y, -2.0f);
    EXPECT_EQ(s.GetCoordinates(p), "X: 50.0     Z: 100.3   ");

    TSchnitt one;
    fill(one, {b2});
    EXPECT_DOUBLE_EQ(one.GetSectionLength(), 0);
    EXPECT_DOUBLE_EQ(one.GetProfilX(b2), 0);
    EXPECT_EQ(one.GetDrawWidth(), one.GetColumnTotalWidth());
}

TEST_F(CrossSection, HookLayerFindsBoundaryAndEdge) {
    TSchnitt s;
    fill(s, {b1, b2, b3});
    const double half = s.GetColumnWidth() / 2;
    TRealPolyLine* l = line(s, {{0, 0}, {0, 0}, {0, 0}, {7, -3}});
    // On B 2's axis, 1.2 m deep in the second layer (top 0.4, bottom 2.5, middle 1.45) of B 2: left
    // edge, top boundary.
    const double top2 = 101.0 - 102.35;
    ASSERT_TRUE(hook(s, l, 0, 50, top2 - 1.2));
    THookPoint* p = l->Point(0);
    EXPECT_TRUE(p->Hooked());
    EXPECT_EQ(p->Profil(), b2);
    EXPECT_EQ(p->Layer(), b2->Layer(1));
    EXPECT_TRUE(p->HookLeft());
    EXPECT_TRUE(p->HookTop());
    EXPECT_NEAR(p->X(), 50 - half, 1e-9);
    EXPECT_NEAR(p->Z(), top2 - 0.4, 1e-9);
    // Right of the axis, just below the middle: the right edge, the bottom boundary.
    ASSERT_TRUE(hook(s, l, 1, 50 + half / 2, top2 - 1.5));
    EXPECT_FALSE(l->Point(1)->HookLeft());
    EXPECT_FALSE(l->Point(1)->HookTop());
    EXPECT_NEAR(l->Point(1)->X(), 50 + half, 1e-9);
    EXPECT_NEAR(l->Point(1)->Z(), top2 - 2.5, 1e-9);
    // Above B 3's top, beside every column, below every layer: nothing; the point is freed and keeps
    // its coordinates.
    for (auto [x, z] : {std::pair{110.0, 101.0 - 102.35}, std::pair{80.0, -3.0}, std::pair{0.0, -6.3}}) {
        l->Point(3)->SetX(7);
        l->Point(3)->SetZ(-3);
        EXPECT_FALSE(hook(s, l, 3, x, z)) << x << " " << z;
        EXPECT_FALSE(l->Point(3)->Hooked());
        EXPECT_DOUBLE_EQ(l->Point(3)->X(), 7);
        EXPECT_DOUBLE_EQ(l->Point(3)->Z(), -3);
    }
    // Without DoHook the point is freed at the place.
    EXPECT_TRUE(s.HookLayer(s.RealToLog(20, -1), false, l->Point(0)));
    EXPECT_FALSE(l->Point(0)->Hooked());
    EXPECT_NEAR(l->Point(0)->X(), 20, 1e-9);
    EXPECT_NEAR(l->Point(0)->Z(), -1, 1e-9);
    EXPECT_FALSE(s.HookLayer(TPoint{0, 0}, true, nullptr));
}

// Three boreholes with strata lines hooked to layer boundaries: the lines follow a layer that moves;
// deleting a layer releases only the points on that layer; deleting a borehole releases its points
// and drops its column.
TEST_F(CrossSection, HooksFollowLayersAndAreReleasedPrecisely) {
    TSchnitt s;
    fill(s, {b1, b2, b3});
    const double w = s.GetColumnWidth() / 2;
    TRealPolyLine* sand = line(s, {{0, 0}, {0, 0}, {0, 0}, {0, 0}});
    TRealPolyLine* clay = line(s, {{0, 0}, {0, 0}, {0, 0}});
    auto z = [&](TProfil* b, double depth) { return b->FPAltitude() - s.TopAlt - depth; };
    // Sand base (2.5 m) right of B 1, both sides of B 2, left of B 3; clay top (4.0 m) at every column.
    ASSERT_TRUE(hook(s, sand, 0, w / 2, z(b1, 2.4)));
    ASSERT_TRUE(hook(s, sand, 1, 50 - w / 2, z(b2, 2.4)));
    ASSERT_TRUE(hook(s, sand, 2, 50 + w / 2, z(b2, 2.4)));
    ASSERT_TRUE(hook(s, sand, 3, 110 - w / 2, z(b3, 2.4)));
    ASSERT_TRUE(hook(s, clay, 0, 0, z(b1, 4.1)));
    ASSERT_TRUE(hook(s, clay, 1, 50, z(b2, 4.1)));
    ASSERT_TRUE(hook(s, clay, 2, 110, z(b3, 4.1)));
    TLayer* sandOfB2 = b2->Layer(1);
    EXPECT_EQ(sand->Point(1)->Layer(), sandOfB2);
    EXPECT_EQ(clay->Point(1)->Layer(), b2->Layer(3));
    EXPECT_NEAR(sand->Point(2)->Z(), z(b2, 2.5), 1e-9);

    // The sand of B 2 reaches down to 3.0 m: both of its points follow, the others stay.
    sandOfB2->SetDepth(3.0);
    b2->ChainLayerDepths();
    EXPECT_NEAR(sand->Point(1)->Z(), z(b2, 3.0), 1e-9);
    EXPECT_NEAR(sand->Point(2)->Z(), z(b2, 3.0), 1e-9);
    EXPECT_NEAR(sand->Point(0)->Z(), z(b1, 2.5), 1e-9);
    EXPECT_NEAR(sand->Point(2)->X(), 50 + w, 1e-9);
    EXPECT_NEAR(clay->Point(1)->Z(), z(b2, 4.0), 1e-9);

    // Deleting B 2's sand layer releases its two sand points (at their stored places) and nothing
    // else: the clay point of B 2 keeps its hold.
    s.DeleteLayer(sandOfB2);
    EXPECT_FALSE(sand->Point(1)->Hooked());
    EXPECT_FALSE(sand->Point(2)->Hooked());
    EXPECT_TRUE(sand->Point(0)->Hooked());
    EXPECT_TRUE(sand->Point(3)->Hooked());
    EXPECT_TRUE(clay->Point(1)->Hooked());
    EXPECT_EQ(clay->Point(1)->Profil(), b2);
    EXPECT_DOUBLE_EQ(sand->Point(1)->X(), sand->Point(1)->StoredX());
    EXPECT_DOUBLE_EQ(sand->Point(1)->Z(), sand->Point(1)->StoredZ());

    // The project deletes B 3: its points are released, its column goes, the indexes follow.
    ASSERT_EQ(columnItems(s), 3);
    boreholes.Remove(b3);
    std::unique_ptr<TProfil> gone(b3);
    s.RemoveProfilOrCS(b3, &boreholes);
    EXPECT_EQ(s.Count(), 2);
    EXPECT_EQ(columnItems(s), 2);
    EXPECT_FALSE(sand->Point(3)->Hooked());
    EXPECT_FALSE(clay->Point(2)->Hooked());
    EXPECT_TRUE(clay->Point(1)->Hooked());
    EXPECT_EQ(s.ProfilIndex(), (std::vector<int32_t>{0, 1}));
    // A line deleted for undo lets go of a borehole the project deletes meanwhile.
    s.CurItem = clay;
    clay->SetMarked(true);
    ASSERT_EQ(s.DeleteCurItem(), rsSymbol);
    boreholes.Remove(b2);
    std::unique_ptr<TProfil> gone2(b2);
    s.RemoveProfilOrCS(b2, &boreholes);
    s.RestoreItem();
    EXPECT_FALSE(clay->Point(1)->Hooked());
    EXPECT_TRUE(clay->Point(0)->Hooked());
    // Anything but a borehole is ignored.
    s.RemoveProfilOrCS(sand, &boreholes);
    EXPECT_EQ(s.Count(), 1);
}

TEST_F(CrossSection, BoreholeListAndColumnItems) {
    TSchnitt s;
    s.Add(b3);
    s.Add(b1);
    s.UpdateProfilIndex(&boreholes);
    EXPECT_EQ(s.ProfilIndex(), (std::vector<int32_t>{2, 0}));
    EXPECT_EQ(columnItems(s), 2);
    s.UpdateProfilIndex(&boreholes); // no second column for the same borehole
    EXPECT_EQ(columnItems(s), 2);
    // A borehole missing from the project keeps index -1.
    TObjectList other(false, 0);
    other.Add(b1);
    s.UpdateProfilIndex(&other);
    EXPECT_EQ(s.ProfilIndex(), (std::vector<int32_t>{-1, 0}));
    s.UpdateProfilIndex(&boreholes);

    // Reading back: the boreholes and the columns come from the stored indexes; an index beyond the
    // project's list is skipped.
    auto copy = readBack(bytesOf(s));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Count(), 0);
    copy->GetProfilsFromIndex(&boreholes);
    ASSERT_EQ(copy->Count(), 2);
    EXPECT_EQ(copy->Items(0), b3);
    EXPECT_EQ(copy->Items(1), b1);
    int32_t resolved = 0;
    for (TObject* o : copy->DrawItems())
        if (auto* item = dynamic_cast<TProfilImSchnitt*>(o)) resolved += item->ItemToDisplay() != nullptr;
    EXPECT_EQ(resolved, 2);
    TObjectList shorter(false, 0);
    shorter.Add(b1);
    copy->GetProfilsFromIndex(&shorter);
    ASSERT_EQ(copy->Count(), 1);
    EXPECT_EQ(copy->Items(0), b1);
}

TEST_F(CrossSection, RoundTripKeepsEverythingAndTheHooks) {
    TSchnitt s;
    fill(s, {b1, b2, b3});
    s.SetName("A-A'");
    s.SetAnlage("Anlage 3");
    s.SetBearbeiter("Weber");
    s.SetDateText("12.03.2024");
    s.SetHorzScale(500);
    s.SetVertScale(50);
    s.SetAltsystem(taSite);
    s.SetMirrorAxis(true);
    s.SetXYValues(false);
    s.SetShowPileOnly(true);
    s.SetOneRod(false);
    s.SetClassWidth(123);
    s.SetBaseLineWidth(77);
    s.SetAltsystem(taBenchmark);
    TRealPolyLine* l = line(s, {{0, 0}, {3, -2}});
    l->SetName("Schluff");
    ASSERT_TRUE(hook(s, l, 0, s.GetProfilX(b2), b2->FPAltitude() - s.TopAlt - 3.0));
    l->Point(1)->Name = "frei";
    ASSERT_TRUE(s.StartLine(ltCrossLayer));
    s.StopLine();

    const std::vector<uint8_t> bytes = bytesOf(s);
    auto copy = readBack(bytes);
    ASSERT_TRUE(copy);
    copy->GetProfilsFromIndex(&boreholes);
    copy->RefreshLayerPoints();
    EXPECT_EQ(test::ToHex(bytesOf(*copy)), test::ToHex(bytes));
    EXPECT_EQ(copy->Name(), "A-A'");
    EXPECT_EQ(copy->Bearbeiter(), "Weber");
    EXPECT_EQ(copy->DateText(), "12.03.2024");
    EXPECT_EQ(copy->HorzScale(), 500);
    EXPECT_FALSE(copy->XYValues());
    EXPECT_TRUE(copy->MirrorAxis());
    EXPECT_EQ(copy->ClassWidth(), 123);
    auto* l2 = copy->DrawItems().ItemAs<TRealPolyLine>(3);
    ASSERT_TRUE(l2);
    EXPECT_EQ(l2->Name(), "Schluff");
    EXPECT_TRUE(l2->Point(0)->Hooked());
    EXPECT_EQ(l2->Point(0)->Profil(), b2);
    EXPECT_EQ(l2->Point(0)->Layer(), b2->Layer(2));
    // Connected on reading: the hooked point stands at B 2's column in the copy as well.
    copy->UpdateTopAlt();
    EXPECT_NEAR(l2->Point(0)->X(), l->Point(0)->X(), 1e-9);
    EXPECT_NEAR(l2->Point(0)->Z(), l->Point(0)->Z(), 1e-9);
    EXPECT_EQ(l2->Point(1)->Name, "frei");

    // kvfile dump names the fields.
    TObjectDumper d;
    d.Object("Schnitt", copy.get());
    const QString text = d.Text();
    for (const char* field : {"HorzScale", "ProfilIndex", "XYValues", "ClassWidth", "MessLatte"})
        EXPECT_TRUE(text.contains(QLatin1String(field))) << field;
}

/// The bytes of a section record in an older layout, written field by field as that version did.
struct OldRecord {
    uint16_t Major, Minor;
    std::vector<int32_t> Indexes; ///< 21 for versions before 6.0
    bool WithUserLine = false;
    bool WithPolyLines = false;

    std::vector<uint8_t> Bytes() const {
        TFileFormatGuard guard(Major, Minor);
        TMemoryStream m;
        auto name = [&](const char* n) {
            m.WriteByte(uint8_t(std::strlen(n)));
            m.WriteBuffer(n, int32_t(std::strlen(n)));
        };
        auto str = [&](const char* t) {
            // 8-bit strings before 7.0 (int32 byte count), short strings before 2.0
            if (FileAtLeast70) {
                WriteStr(m, QString::fromLatin1(t));
            } else if (FileAtLeast20) {
                m.WriteInt32(int32_t(std::strlen(t)));
                m.WriteBuffer(t, int32_t(std::strlen(t)));
            } else {
                name(t);
            }
        };
        auto num = [&](int32_t v) {
            if (FileAtLeast20)
                m.WriteInt32(v);
            else
                m.WriteInt16(int16_t(v));
        };
        name("TSchnitt");
        m.WriteInt32(1000);
        m.WriteInt32(100);
        num(600);
        num(700);
        if (FileAtLeast30)
            m.WriteInt32(taSealevel);
        else
            m.WriteByte(1);
        m.WriteBool(true);
        m.WriteBool(false);
        str("Schnitt alt");
        if (FileAtLeast20) str("Anl. 2");
        if (FileAtLeast60) {
            str("Meier");
            str("01.02.2003");
            m.WriteInt32(int32_t(Indexes.size()) - 1);
            for (int32_t i : Indexes)
                m.WriteInt32(i);
        } else {
            for (int32_t i : Indexes)
                num(i);
        }
        for (int32_t v : {20, 110, 30, 40, 150, 160, 50, 60})
            num(v);
        TStadiaRod rod;
        if (FileAtLeast20) {
            rod.Store(m);
        } else { // the staff of 1.x: 16-bit placements, the system as a flag
            m.WriteDouble(1);
            m.WriteDouble(2);
            for (int k = 0; k < 5; ++k)
                m.WriteInt16(0);
            m.WriteByte(0);
            m.WriteDouble(1);
            m.WriteBool(true);
            m.WriteBool(true);
            m.WriteByte(0);
        }
        if (!FileAtLeast60) {
            m.WriteBool(true);
            if (WithUserLine) {
                num(1);
                name("TUserLine");
                str("Grenze");
                m.WriteByte(psDash);
                num(3);
                m.WriteBool(true);
                num(2);
                for (auto [x, z, t] : {std::tuple{1.5, -2.0, "a"}, std::tuple{4.0, -2.5, ""}}) {
                    name("TLinePoint");
                    m.WriteDouble(x);
                    m.WriteDouble(z);
                    str(t);
                }
            } else {
                num(0);
            }
        }
        if (FileAtLeast20 || (Major == 1 && Minor == 5)) {
            m.WriteBool(true);
            m.WriteBool(false);
        }
        if (FileAtLeast20) {
            m.WriteBool(true);
            if (WithPolyLines) {
                m.WriteInt32(2);
                for (int32_t n : {1, 2}) {
                    name("TPolyLine");
                    m.WriteInt32(clRed);
                    m.WriteInt32(4);
                    m.WriteByte(psDot);
                    m.WriteBool(true);
                    m.WriteInt32(n);
                    for (int32_t k = 0; k < n; ++k) {
                        name("TPLPoint");
                        m.WriteInt32(600 + 125 +
                                     100 * k); // x: the axis (20 + 50 + 110 / 2), then 100 units right
                        m.WriteInt32(900);
                    }
                }
            } else {
                m.WriteInt32(0);
            }
        }
        if (FileAtLeast30) {
            TPageSetup ps;
            ps.SetMarginTop(25);
            ps.Store(m);
            m.WriteBool(true);
            m.WriteBool(false);
        }
        if (FileAtLeast70 || (FileAtLeast50 && Minor >= 1)) {
            m.WriteInt32(11);
            m.WriteInt32(22);
        }
        return m.Data();
    }
};

std::vector<int32_t> oldIndexes() {
    std::vector<int32_t> v(21, -1);
    v[0] = 2;
    v[1] = 0;
    return v;
}

TEST_F(CrossSection, OlderLayouts) {
    struct Case {
        uint16_t Major, Minor;
        bool HasClassWidth, HasPile, HasAnlage;
    };
    for (Case c :
         {Case{1, 0, false, false, false}, Case{1, 5, false, true, false}, Case{2, 0, false, true, true},
          Case{3, 0, false, true, true}, Case{5, 0, false, true, true}, Case{5, 1, true, true, true},
          Case{6, 0, false, true, true}, Case{6, 3, true, true, true}, Case{7, 0, true, true, true}}) {
        SCOPED_TRACE(QStringLiteral("%1.%2").arg(c.Major).arg(c.Minor).toStdString());
        OldRecord r{c.Major, c.Minor, c.Major >= 6 ? std::vector<int32_t>{2, 0} : oldIndexes()};
        const std::vector<uint8_t> bytes = r.Bytes();
        std::unique_ptr<TSchnitt> s;
        {
            TFileFormatGuard guard(c.Major, c.Minor);
            ASSERT_NO_THROW(s = readBack(bytes));
        }
        ASSERT_TRUE(s);
        EXPECT_EQ(s->Name(), "Schnitt alt");
        EXPECT_EQ(s->Anlage(), c.HasAnlage ? "Anl. 2" : "");
        EXPECT_EQ(s->Bearbeiter(), c.Major >= 6 ? "Meier" : "");
        EXPECT_EQ(s->XPos(), 600);
        EXPECT_EQ(s->YPos(), 700);
        EXPECT_EQ(s->Altsystem(), taSealevel);
        EXPECT_EQ(s->ProfilWidth(), 110);
        EXPECT_EQ(s->NameHeight(), 150);
        EXPECT_EQ(s->ShowPileOnly(), c.HasPile);
        EXPECT_EQ(s->XYValues(), c.Major < 3 ? true : false);
        EXPECT_EQ(s->MirrorAxis(), c.Major >= 3);
        EXPECT_EQ(s->ClassWidth(), c.HasClassWidth ? 11 : 0);
        EXPECT_EQ(s->BaseLineWidth(), c.HasClassWidth ? 22 : 0);
        EXPECT_EQ(s->ProfilIndex().size(), c.Major >= 6 ? 2u : 21u);
        s->GetProfilsFromIndex(&boreholes);
        ASSERT_EQ(s->Count(), 2);
        EXPECT_EQ(s->Items(0), b3);
        EXPECT_EQ(s->Items(1), b1);
    }
    // No boreholes: a count of -1 and no indexes.
    const std::vector<uint8_t> none = OldRecord{6, 3, {}}.Bytes();
    TFileFormatGuard guard(6, 3);
    auto s = readBack(none);
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->ProfilIndex().empty());
}

TEST_F(CrossSection, OldLinesBecomeStrataLines) {
    // Before 6.0 the section lines come as their own list and turn into strata lines.
    const std::vector<uint8_t> bytes = OldRecord{5, 0, oldIndexes(), true, true}.Bytes();
    std::unique_ptr<TSchnitt> s;
    {
        TFileFormatGuard guard(5, 0);
        s = readBack(bytes);
    }
    ASSERT_TRUE(s);
    // The plain polyline with one point is dropped; the one with two points and the user line become
    // strata lines (the user line after the free items).
    ASSERT_EQ(s->DrawItems().Count(), 2);
    auto* fromPoly = s->DrawItems().ItemAs<TRealPolyLine>(0);
    auto* fromUser = s->DrawItems().ItemAs<TRealPolyLine>(1);
    ASSERT_TRUE(fromPoly);
    ASSERT_TRUE(fromUser);
    EXPECT_EQ(fromUser->Name(), "Grenze");
    EXPECT_EQ(fromUser->Style(), psDash);
    EXPECT_EQ(fromUser->LineWidth(), 3);
    ASSERT_EQ(fromUser->PointCount(), 2);
    EXPECT_DOUBLE_EQ(fromUser->Point(0)->X(), 1.5);
    EXPECT_DOUBLE_EQ(fromUser->Point(0)->Z(), -2.0);
    EXPECT_EQ(fromUser->Point(0)->Name, "a");
    EXPECT_EQ(fromPoly->Color(), clRed);
    EXPECT_EQ(fromPoly->Style(), psDot);
    EXPECT_EQ(fromPoly->LineWidth(), 4);
    ASSERT_EQ(fromPoly->PointCount(), 2);
    // x: on the axis, then 100 units = 10 m at 1:1000; y: 900 + 250 (top margin) - 2 x 700 = -250
    // units below nothing, so z = +2.5 m at 1:100.
    EXPECT_DOUBLE_EQ(fromPoly->Point(0)->X(), 0);
    EXPECT_DOUBLE_EQ(fromPoly->Point(1)->X(), 10);
    EXPECT_DOUBLE_EQ(fromPoly->Point(0)->Z(), 2.5);
    // Connected: the converted lines draw through the section.
    EXPECT_EQ(fromPoly->RealToScreen(0, 0), s->RealToLog(0, 0));
}

TEST_F(CrossSection, DamagedRecordsFail) {
    TSchnitt s;
    fill(s, {b1, b2});
    std::vector<uint8_t> bytes = bytesOf(s);
    // Altsystem (after the name, two scales and the position): 9 is no height system.
    const size_t alt = 1 + 8 + 4 * 4;
    std::vector<uint8_t> bad = bytes;
    bad[alt] = 9;
    EXPECT_THROW(readBack(bad), EReadError);
    // An index count far beyond the record, and one below -1.
    const size_t count = alt + 4 + 2 + 4 * 4 + 2 * QStringLiteral("Neuer Profilschnitt").size() +
                         2 * 0; // Name, empty Anlage, Bearbeiter, DateText
    bad = bytes;
    ASSERT_EQ(bad[count], 1); // two boreholes: n = 1
    bad[count + 3] = 0x10;
    EXPECT_THROW(readBack(bad), EStreamError);
    bad = bytes;
    for (int k = 0; k < 4; ++k)
        bad[count + k] = 0xFE;
    EXPECT_THROW(readBack(bad), EReadError);
    // Cut anywhere: an error, never a crash.
    for (size_t cut : {size_t(10), bytes.size() / 2, bytes.size() - 1}) {
        std::vector<uint8_t> part(bytes.begin(), bytes.begin() + long(cut));
        EXPECT_THROW(readBack(part), EStreamError) << cut;
    }
}

TEST_F(CrossSection, DrawingLines) {
    TSchnitt s;
    fill(s, {b1, b2});
    test::TMessageCapture capture;
    EXPECT_FALSE(s.StartLine(ltSliceLine));
    EXPECT_EQ(capture.Messages->Texts.size(), 1);
    EXPECT_FALSE(s.StartLine(ltMapLine));
    const int32_t before = s.DrawItems().Count();

    // A strata line of two points (the second followed the mouse) is removed when it stops, and can
    // be restored once; one of three keeps two.
    ASSERT_TRUE(s.StartLine(ltRealPolyline));
    EXPECT_TRUE(s.AddLinePoint(s.RealToLog(0, -1)));
    EXPECT_TRUE(s.AddLinePoint(s.RealToLog(5, -1)));
    auto* l = dynamic_cast<TRealPolyLine*>(s.CurItem);
    ASSERT_TRUE(l);
    EXPECT_NEAR(l->Point(1)->X(), 5, 1e-9);
    s.StopLine();
    EXPECT_EQ(s.DrawItems().Count(), before);
    EXPECT_EQ(s.RestoreState(), rsSymbol);
    EXPECT_EQ(s.SectionRestoreState(), rsNone);
    ASSERT_TRUE(s.StartLine(ltRealPolyline));
    for (double x : {0.0, 5.0, 9.0})
        s.AddLinePoint(s.RealToLog(x, -1));
    s.StopLine();
    EXPECT_EQ(s.DrawItems().Count(), before + 1);
    EXPECT_EQ(dynamic_cast<TPolyLine*>(s.CurItem)->PointCount(), 2);
    // A drawing-unit line is removed only with at most one point.
    ASSERT_TRUE(s.StartLine(ltPolyLine));
    s.AddLinePoint({10, 10});
    s.AddLinePoint({20, 10});
    s.StopLine();
    EXPECT_EQ(s.DrawItems().Count(), before + 2);
    ASSERT_TRUE(s.StartLine(ltPolygon));
    s.AddLinePoint({10, 10});
    s.StopLine();
    EXPECT_EQ(s.DrawItems().Count(), before + 2);
    // Without a line in progress nothing is added.
    s.CurItem = nullptr;
    EXPECT_FALSE(s.AddLinePoint({1, 1}));
}

TEST_F(CrossSection, PictureOfThreeBoreholes) {
    TSchnitt s;
    s.SetXPos(100);
    s.SetYPos(100);
    s.SetHorzScale(1000);
    s.SetVertScale(100);
    fill(s, {b1, b2, b3});
    auto z = [&](TProfil* b, double depth) { return b->FPAltitude() - s.TopAlt - depth; };
    const double w = s.GetColumnWidth() / 2;
    TRealPolyLine* sand = line(s, {{0, 0}, {0, 0}, {0, 0}, {0, 0}});
    sand->SetColor(clRed);
    sand->SetLineWidth(6);
    ASSERT_TRUE(hook(s, sand, 0, w / 2, z(b1, 2.4)));
    ASSERT_TRUE(hook(s, sand, 1, 50 - w / 2, z(b2, 2.4)));
    ASSERT_TRUE(hook(s, sand, 2, 50 + w / 2, z(b2, 2.4)));
    ASSERT_TRUE(hook(s, sand, 3, 110 - w / 2, z(b3, 2.4)));
    s.CurItem->SetMarked(false);
    s.CurItem = nullptr;

    QImage img = test::BlankImage(700, 420);
    TPainterCanvas c(&img);
    c.SetMapMode(MM_ANISOTROPIC);
    c.SetWindowExtEx(254, 254);
    c.SetViewportExtEx(96, 96);
    const TPoint p1 = b1->Position();
    s.Draw(c);
    test::SavePicture(img, "cross_section_paper");
    // The boreholes are back where they were.
    EXPECT_EQ(b1->Position(), p1);
    // The red strata line runs between the columns: a pixel in the middle of the first span.
    const TPoint mid = s.RealToLog(25, (sand->Point(0)->Z() + sand->Point(1)->Z()) / 2);
    const QPoint px(mid.X * 96 / 254, mid.Y * 96 / 254);
    EXPECT_GT(test::CountColor(img, qRgb(255, 0, 0), QRect(px - QPoint(3, 3), QSize(7, 7))), 0);
    // B 3's column starts 110 m = 1100 units right of B 1's.
    auto* c3 = s.DrawItems().ItemAs<TProfilImSchnitt>(2);
    auto* c1 = s.DrawItems().ItemAs<TProfilImSchnitt>(0);
    ASSERT_TRUE(c1 && c3);
    EXPECT_EQ(c3->DrawRect().Left - c1->DrawRect().Left, 1100);
    EXPECT_EQ(c1->DrawRect().Left, 100);
    // B 2's top lies 1.35 m = 135 units lower than B 1's.
    auto* c2 = s.DrawItems().ItemAs<TProfilImSchnitt>(1);
    EXPECT_EQ(c2->DrawRect().Top - c1->DrawRect().Top, 135);

    QImage screen = test::BlankImage(700, 420);
    TDirect2DCanvas d(&screen);
    d.BeginDraw();
    D2DCreateBrushes(&d);
    s.SetMarked(true);
    s.Draw(d);
    EXPECT_EQ(d.RenderTarget().GetTransform(), TD2DMatrix3x2F::Identity());
    d.EndDraw();
    test::SavePicture(screen, "cross_section_screen");
    EXPECT_GT(test::CountColor(screen, qRgb(255, 0, 0), QRect(px - QPoint(3, 3), QSize(7, 7))), 0);
    ASSERT_TRUE(s.ShapeGeometry);
}

} // namespace
