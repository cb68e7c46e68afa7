// Lines and polygons of a page: the segment test, the records of every point and line class in the
// current and older layouts, hook points that follow their layer and let go of it, point insertion and
// neighbours, hit tests.

#include "core/column/abstract_column.h"
#include "core/column/layer.h"
#include "core/foundation/file_format.h"
#include "core/foundation/gdi/recording_canvas.h"
#include "core/foundation/stream_font.h"
#include "core/foundation/text_box.h"
#include "core/foundation/object_list.h"
#include "core/project/polylines.h"
#include "core/settings/settings_variables.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "platform/ui/inspector.h"
#include "platform/ui/message_service.h"
#include "support/inspector_edits.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

class TColumn : public TAbstractProfil {
public:
    using TAbstractProfil::TAbstractProfil;
    TLayer* AddLayer(double Top, double Bottom) {
        auto* l = new TLayer(100, Top, Bottom);
        Layers()->Add(l);
        return l;
    }
};

template <class T> std::unique_ptr<T> roundTrip(TObject* Obj) {
    TMemoryStream s;
    WriteObjectToStream(Obj, s);
    s.SetPosition(0);
    auto back = ReadObjectAs<T>(s);
    EXPECT_EQ(s.Position(), s.Size());
    return back;
}

TEST(PointNearSegment, Cases) {
    struct Case {
        TPoint a, b, p;
        int32_t tol;
        bool near;
    } cases[] = {
        {{0, 0}, {100, 0}, {50, 9}, 20, true},     // within the margin
        {{0, 0}, {100, 0}, {50, -10}, 20, true},   // top edge of the widened box is inside
        {{0, 0}, {100, 0}, {50, 10}, 20, false},   // bottom edge is outside
        {{0, 0}, {100, 0}, {-10, 0}, 20, true},    // left edge of the widened box is inside
        {{0, 0}, {100, 0}, {110, 0}, 20, false},   // right edge is outside
        {{0, 0}, {100, 100}, {50, 52}, 20, true},  // diagonal: distance 1.4
        {{0, 0}, {100, 100}, {30, 60}, 20, false}, // in the box, far from the line
        {{0, 0}, {100, 0}, {50, -1}, 1, true},     // Tol 1 still widens by 1
        {{0, 0}, {100, 0}, {50, 1}, 1, false},
        {{5, 5}, {5, 5}, {5, 5}, 20, true}, // a degenerate segment measures from A
        {{5, 5}, {5, 5}, {12, 5}, 20, true},
        {{5, 5}, {5, 5}, {14, 14}, 20, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PointNearSegment(c.a, c.b, c.p, c.tol), c.near)
            << c.p.X << "," << c.p.Y << " tol " << c.tol;
}

TEST(PolyLineRecords, EveryClassRoundTrips) {
    TPolyLine line;
    line.SetColor(0x00112233);
    line.SetLineWidth(7);
    line.SetStyle(psDashDot);
    line.AddPoint({10, 20});
    line.AddPoint({-30, 40});
    auto l2 = roundTrip<TPolyLine>(&line);
    EXPECT_EQ(l2->ClassName(), "TPolyLine");
    EXPECT_EQ(l2->Color(), 0x00112233);
    EXPECT_EQ(l2->LineWidth(), 7);
    EXPECT_EQ(l2->Style(), psDashDot);
    ASSERT_EQ(l2->PointCount(), 2);
    EXPECT_EQ(l2->LinePoints().ItemAs<TPLPoint>(1)->P, (TPoint{-30, 40}));

    TPolygon poly;
    poly.AddPoint({1, 2});
    EXPECT_EQ(roundTrip<TPolygon>(&poly)->ClassName(), "TPolygon");

    TRealPolyLine strata;
    strata.SetName(QStringLiteral("Grundwasser ü"));
    strata.AddPoint({3, -4});
    strata.Point(0)->Name = QStringLiteral("P1");
    strata.Point(0)->SetWaterLevelSymbol(wlEnde);
    auto s2 = roundTrip<TRealPolyLine>(&strata);
    EXPECT_EQ(s2->Name(), QStringLiteral("Grundwasser ü"));
    EXPECT_DOUBLE_EQ(s2->Point(0)->X(), 3);
    EXPECT_DOUBLE_EQ(s2->Point(0)->Z(), -4);
    EXPECT_EQ(s2->Point(0)->Name, "P1");
    EXPECT_EQ(s2->Point(0)->WaterLevelSymbol(), wlEnde);
    EXPECT_EQ(s2->Point(0)->LayerIndex(), -1);

    TRealPolygon real;
    real.AddPoint({1, 1});
    EXPECT_EQ(roundTrip<TRealPolygon>(&real)->ClassName(), "TRealPolygon");

    TSoilPolygon soil;
    soil.SetPattern(
        {TPaintInfo{poFull, 1}, TPaintInfo{poLeft, 2}, TPaintInfo{poFull, -1}, TPaintInfo{poRight, 4}});
    soil.AddPoint({0, 0});
    auto soil2 = roundTrip<TSoilPolygon>(&soil);
    EXPECT_EQ(TPosition{soil2->Pattern()[1].PosPattern}, poLeft);
    EXPECT_EQ(int32_t{soil2->Pattern()[1].Pattern}, 2);
    EXPECT_EQ(int32_t{soil2->Pattern()[2].Pattern}, -1);
    EXPECT_EQ(TPosition{soil2->Pattern()[3].PosPattern}, poRight);

    // the pattern block is 20 bytes in the current layout
    TMemoryStream a, b;
    soil.Store(a);
    static_cast<TRealPolygon&>(soil).TRealPolygon::Store(b);
    EXPECT_EQ(a.Size() - b.Size(), 20);

    TRCPoint rc(1.25, -7.5);
    rc.Name = "R";
    auto rc2 = roundTrip<TRCPoint>(&rc);
    EXPECT_DOUBLE_EQ(rc2->X(), 1.25);
    EXPECT_EQ(rc2->Name, "R");
}

// A soil body of file version 6.5: 8-bit strings, the pattern entries padded to 8 bytes.
TEST(PolyLineRecords, SoilPolygonOfVersion65) {
    TFileFormatGuard guard(6, 5);
    TMemoryStream s =
        test::HexStream("ff 00 00 00  03 00 00 00  01"                     // colour, width, dashed
                        "01  01 00 00 00"                                  // point list: owning, one record
                        "0a 54 48 6f 6f 6b 50 6f 69 6e 74"                 // "THookPoint"
                        "00 00 00 00 00 00 f8 3f  00 00 00 00 00 00 00 c0" // X 1.5, Z -2
                        "01 00 00 00 41"                                   // name "A"
                        "00 00 00  ff ff ff ff  ff ff ff ff  02"           // free, indexes -1, wlAngebohrt
                        "03 00 00 00 54 6f 6e"                             // name "Ton"
                        "00 cc cc cc 04 00 00 00  01 cc cc cc 03 00 00 00"
                        "00 00 00 00 ff ff ff ff  02 00 00 00 00 00 00 00");
    TSoilPolygon p{TBlank{}};
    p.Load(s);
    EXPECT_EQ(s.Position(), s.Size());
    EXPECT_EQ(p.Color(), 0xff);
    EXPECT_EQ(p.Style(), psDash);
    EXPECT_EQ(p.Name(), "Ton");
    ASSERT_EQ(p.PointCount(), 1);
    EXPECT_DOUBLE_EQ(p.Point(0)->X(), 1.5);
    EXPECT_DOUBLE_EQ(p.Point(0)->Z(), -2.0);
    EXPECT_EQ(p.Point(0)->Name, "A");
    EXPECT_EQ(p.Point(0)->WaterLevelSymbol(), wlAngebohrt);
    EXPECT_EQ(int32_t{p.Pattern()[0].Pattern}, 4);
    EXPECT_EQ(TPosition{p.Pattern()[1].PosPattern}, poLeft);
    EXPECT_EQ(int32_t{p.Pattern()[1].Pattern}, 3);
    EXPECT_EQ(TPosition{p.Pattern()[3].PosPattern}, poRight);
}

// Before 6.3 a hook point has no water-level byte.
TEST(PolyLineRecords, HookPointOfVersion62) {
    TFileFormatGuard guard(6, 2);
    TMemoryStream s = test::HexStream("00 00 00 00 00 00 f8 3f  00 00 00 00 00 00 00 c0"
                                      "00 00 00 00"
                                      "01 00 01  01 00 00 00  00 00 00 00");
    THookPoint p{TBlank{}};
    p.Load(s);
    EXPECT_EQ(s.Position(), s.Size());
    EXPECT_EQ(p.WaterLevelSymbol(), wlNone);
    EXPECT_EQ(p.LayerIndex(), 1);
    EXPECT_EQ(p.ProfilIndex(), 0);
    EXPECT_TRUE(p.HookTop());
    EXPECT_FALSE(p.Hooked()); // flag set, but nothing resolved yet
}

TEST(PolyLineRecords, DamagedRecordsFail) {
    // a polyline whose point list holds a hook point
    TRealPolyLine real;
    real.AddPoint({1, 2});
    TMemoryStream s;
    real.Store(s);
    s.SetPosition(0);
    TPolyLine plain{TBlank{}};
    EXPECT_THROW(plain.Load(s), EReadError);
    // a pen style beyond the last
    TMemoryStream bad = test::HexStream("00 00 00 00 01 00 00 00 09 01 00 00 00 00");
    EXPECT_THROW(plain.Load(bad), EReadError);
    // a point count beyond what the stream holds
    TMemoryStream big = test::HexStream("00 00 00 00 01 00 00 00 00 01 ff ff ff 7f");
    EXPECT_ANY_THROW(plain.Load(big));
    // a water-level byte beyond the last
    TMemoryStream wl = test::HexStream("00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 00 00 00 00 00"
                                       "00 00 00 ff ff ff ff ff ff ff ff 07");
    THookPoint hp{TBlank{}};
    EXPECT_THROW(hp.Load(wl), EReadError);
}

class HookTest : public ::testing::Test {
protected:
    HookTest() {
        ResetSettingsVariables();
        l0 = b0.AddLayer(0, 1.0);
        l1 = b0.AddLayer(1.0, 2.5);
        l2 = b0.AddLayer(2.5, 4.0);
        m0 = b1.AddLayer(0, 3.0);
        boreholes = {&b0, &b1};
        line.OnGetProfilX = [this](TObject* B) { return B == &b0 ? 10.0 : 30.0; };
        line.OnGetProfilZ = [this](TObject* B) { return B == &b0 ? 0.0 : -1.0; };
        line.OnGetColumnWidth = [](TObject*) { return 2.0; };
        line.OnGetZOffset = [](TObject*) { return 100.0; };
        line.OnGetProfilIndex = [this](void* B) {
            for (size_t i = 0; i < boreholes.size(); ++i)
                if (static_cast<TObject*>(boreholes[i]) == static_cast<TObject*>(B)) return int32_t(i);
            return -1;
        };
        line.OnGetProfilByIndex = [this](int32_t I) -> TObject* {
            return I >= 0 && size_t(I) < boreholes.size() ? boreholes[size_t(I)] : nullptr;
        };
        for (int i = 0; i < 3; ++i)
            line.AddPoint({i, -i});
        line.HookEvents();
        line.Point(0)->HookTo(&b0, l1, false, true); // bottom of l1, left edge
        line.Point(1)->HookTo(&b0, l2, true, false); // top of l2, right edge
        line.Point(2)->HookTo(&b1, m0, false, false);
    }
    TStreamFont f1, f2;
    TColumn b0{&f1, &f2}, b1{&f1, &f2};
    TLayer *l0, *l1, *l2, *m0;
    std::vector<TObject*> boreholes;
    TRealPolyLine line;
};

TEST_F(HookTest, PointsFollowTheirLayer) {
    THookPoint* p = line.Point(0);
    EXPECT_DOUBLE_EQ(p->X(), 9.0);
    EXPECT_DOUBLE_EQ(p->Z(), -2.5);
    EXPECT_DOUBLE_EQ(line.Point(1)->X(), 11.0);
    EXPECT_DOUBLE_EQ(line.Point(1)->Z(), -2.5);
    EXPECT_DOUBLE_EQ(line.Point(2)->Z(), -4.0);
    // the layer boundary moves, the point with it
    l1->SetDepth(3.0);
    EXPECT_DOUBLE_EQ(p->Z(), -3.0);
    EXPECT_EQ(p->Caption(),
              "X:" + FloatToStrFixed(9, 8, 2) + "  Z:" + FloatToStrFixed(97, 8, 2) + " - Eingehängt");
    // the drawing rectangle follows the hooked coordinates
    const TRect r = line.DrawRect();
    EXPECT_EQ(r.Left, 9 - 16);
    EXPECT_EQ(r.Right, 30 + 1 + 16);
}

TEST_F(HookTest, DeletingALayerReleasesOnlyItsPoints) {
    line.DeleteLayer(l2);
    EXPECT_TRUE(line.Point(0)->Hooked()); // same borehole, other layer: stays hooked
    EXPECT_FALSE(line.Point(1)->Hooked());
    EXPECT_TRUE(line.Point(2)->Hooked());
    // a released point reads back its stored coordinates
    EXPECT_DOUBLE_EQ(line.Point(1)->X(), 1);
    EXPECT_DOUBLE_EQ(line.Point(1)->Z(), -1);
    EXPECT_EQ(line.Point(1)->Caption(),
              "X:" + FloatToStrFixed(1, 8, 2) + "  Z:" + FloatToStrFixed(-1, 8, 2) + " - Freier Punkt");

    line.DeleteProfil(&b0);
    EXPECT_FALSE(line.Point(0)->Hooked());
    EXPECT_TRUE(line.Point(2)->Hooked());
}

TEST_F(HookTest, IndexesSurviveTheRecord) {
    auto back = roundTrip<TRealPolyLine>(&line);
    EXPECT_EQ(back->Point(0)->LayerIndex(), 1);
    EXPECT_EQ(back->Point(0)->ProfilIndex(), 0);
    EXPECT_EQ(back->Point(2)->ProfilIndex(), 1);
    back->OnGetProfilByIndex = line.OnGetProfilByIndex;
    back->OnGetProfilX = line.OnGetProfilX;
    back->OnGetProfilZ = line.OnGetProfilZ;
    back->OnGetColumnWidth = line.OnGetColumnWidth;
    back->HookEvents();
    // the first borehole lost its last layer meanwhile: that point lets go
    b0.Layers()->FreeAt(2);
    back->ResetIndexInfo();
    EXPECT_TRUE(back->Point(0)->Hooked());
    EXPECT_EQ(back->Point(0)->Layer(), l1);
    EXPECT_DOUBLE_EQ(back->Point(0)->Z(), -2.5);
    EXPECT_FALSE(back->Point(1)->Hooked());
    EXPECT_EQ(back->Point(2)->Profil(), &b1);
    // without the lookup nothing is resolved
    TRealPolyLine unbound;
    unbound.AddPoint({0, 0});
    unbound.Point(0)->HookTo(&b0, l0, true, true);
    unbound.ResetIndexInfo();
    EXPECT_TRUE(unbound.Point(0)->Hooked());
}

TEST(RealPolygon, InsertNeighboursAndHits) {
    TRealPolygon tri;
    tri.AddPoint({0, 0});
    tri.AddPoint({100, 0});
    tri.AddPoint({50, 100});
    EXPECT_TRUE(tri.Valid());
    // next to the closing edge (last to first): behind the last point
    TRCPoint* p = tri.InsertPoint({20, 55});
    EXPECT_EQ(tri.LinePoints().IndexOf(p), 3);
    // next to the first edge
    TRCPoint* q = tri.InsertPoint({50, -3});
    EXPECT_EQ(tri.LinePoints().IndexOf(q), 1);
    // wrapping neighbours of the polygon, none of the open line
    EXPECT_EQ(tri.GetNextPoint(p), tri.Point(0));
    EXPECT_EQ(tri.GetPrevPoint(tri.Point(0)), p);
    TRealPolyLine open;
    open.AddPoint({0, 0});
    EXPECT_FALSE(open.Valid());
    open.AddPoint({10, 0});
    EXPECT_TRUE(open.Valid());
    EXPECT_EQ(open.GetNextPoint(open.Point(1)), open.Point(1));
    EXPECT_EQ(open.GetPrevPoint(open.Point(0)), open.Point(0));
    EXPECT_EQ(open.GetNextPoint(p), nullptr);
    // two points are no real polygon
    TRealPolygon two;
    two.AddPoint({0, 0});
    two.AddPoint({0, 0}); // equal points: the insertion never divides by zero
    EXPECT_FALSE(two.Valid());
    two.AddPoint({0, 0});
    EXPECT_NE(two.InsertPoint({5, 5}), nullptr);

    TRect r;
    EXPECT_EQ(tri.IsHit({50, 30}, r), cpInSpecial);
    EXPECT_TRUE(tri.Marked());
    EXPECT_EQ(r, tri.DrawRect());
    EXPECT_EQ(tri.IsHit({500, 30}, r), cpNone);
    EXPECT_FALSE(tri.Marked());
    EXPECT_EQ(tri.PointHit({50, -3}), q);
    EXPECT_EQ(tri.PointHit({114, 0}), tri.Point(2));
    EXPECT_EQ(tri.PointHit({115, 0}), nullptr);

    EXPECT_EQ(open.IsHit({5, 9}, r), cpInSpecial);
    EXPECT_EQ(open.IsHit({5, 11}, r), cpNone);
}

TEST(RealPolygon, MovingTheRectangleMovesStoredValues) {
    TRealPolygon p;
    p.OnGetHorzScale = [] { return 200; };
    p.OnGetVertScale = [] { return 100; };
    p.OnConvertReal = [](double X, double Z) { return TPoint{int32_t(X * 50), int32_t(-Z * 100)}; };
    p.AddPoint({0, 0});
    p.Point(0)->SetX(1);
    p.Point(0)->SetZ(-2);
    p.AddPoint({0, 0});
    p.Point(1)->SetX(3);
    p.Point(1)->SetZ(-1);
    const TRect r = p.DrawRect();
    EXPECT_EQ(r, (TRect{50 - 16, 200 + 16, 150 + 16, 100 - 16}));
    p.SetDrawRect(TRect{r.Left + 100, r.Top - 50, 0, 0});
    EXPECT_DOUBLE_EQ(p.Point(0)->X(), 1 + 200 * 100 / 10000.0);
    EXPECT_DOUBLE_EQ(p.Point(0)->Z(), -2 + 100 * 50 / 10000.0);
}

TEST(SoilPolygon, DroppedSymbolsAndPanel) {
    TSoilPolygon s;
    s.SetBA(11, ssLeft);
    s.SetBA(12, ssShift | ssLeft);
    s.SetBA(13, ssCtrl | ssLeft);
    s.SetBA(14, ssShift | ssCtrl | ssLeft);
    s.SetBA(99, ssRight);
    EXPECT_EQ(int32_t{s.Pattern()[0].Pattern}, 11);
    EXPECT_EQ(int32_t{s.Pattern()[1].Pattern}, 12);
    EXPECT_EQ(int32_t{s.Pattern()[2].Pattern}, 13);
    EXPECT_EQ(int32_t{s.Pattern()[3].Pattern}, 14);
    EXPECT_EQ(s.ListName(), "Schicht");

    TInspectorBar bar(3, 12);
    s.SetName("Auelehm");
    s.SetupPanel(&bar);
    EXPECT_EQ(bar.Panel(0)->Caption, "Schicht (Schnitt)");
    EXPECT_EQ(bar.Panel(0)->VisibleItemCount(), 9);
    EXPECT_FALSE(bar.Panel(1)->Visible);
    EXPECT_EQ(bar.Panel(0)->Item(5)->Caption, "Linienart");
    bar.Panel(0)->Item(0)->TextValue = "Sand";
    bar.Panel(0)->Item(5)->TextValue = "gepunktet";
    bar.Panel(0)->Item(6)->TextValue = "5";
    test::MarkAllEdited(bar);
    s.ReadPanel(&bar);
    EXPECT_EQ(s.Name(), "Sand");
    EXPECT_EQ(s.Style(), psDot);
    EXPECT_EQ(s.LineWidth(), 5);

    // widths past what a drawing holds are refused with a message; the line keeps its width
    auto* msgs = new THeadlessMessages;
    auto old = SetMessageService(std::unique_ptr<IMessageService>(msgs));
    for (const char* text : {"300000000", "-1", "1001"}) {
        SCOPED_TRACE(text);
        msgs->Texts.clear();
        bar.Panel(0)->Item(6)->TextValue = text;
        test::MarkAllEdited(bar);
        s.ReadPanel(&bar);
        EXPECT_EQ(s.LineWidth(), 5);
        ASSERT_EQ(msgs->Texts.size(), 1);
        EXPECT_TRUE(msgs->Texts[0].contains("\"Linienbreite\"")) << msgs->Texts[0].toStdString();
    }
    SetMessageService(std::move(old));

    TRealPolyLine l;
    l.SetupPanel(&bar);
    EXPECT_EQ(bar.Panel(0)->Caption, "Linie");
    EXPECT_EQ(bar.Panel(0)->VisibleItemCount(), 5);
    EXPECT_EQ(bar.Panel(0)->Item(4)->Caption, "Punkte...");
}

} // namespace
TEST(LineLabels, NamesOfNearPointsStayApart) {
    // Points 1 cm apart with names longer than that: each name keeps to the room up to the next point
    // on its right (set smaller, wrapped above its point, or cut with an ellipsis), the last one is
    // set whole; nothing of a name reaches the next one.
    TRealPolyLine line;
    const char* names[] = {"Grundwassermessstelle GWM 12", "Bohrung B 13 (verfüllt)", "B 14"};
    for (int i = 0; i < 3; ++i) {
        line.LinePoints().Add(line.MakePoint(100.0 * i + 200, 500));
        line.Point(i)->Name = QString::fromUtf8(names[i]);
    }
    test::TRecordingCanvas c;
    c.Font().Height = 35;
    line.Draw(TPoint{0, 0}, c);
    TStreamFont f;
    f.SetFontName(c.Font().Name);
    int first = 0, last = 0;
    for (const auto& t : c.Texts) {
        f.SetFontHeight(t.FontHeight);
        const double right = t.X + TextBoxWidth(t.Text, f);
        EXPECT_LE(t.Y, 500) << "above its point";
        if (t.X < 300) {
            ++first;
            EXPECT_LE(right, 290 + 1) << t.Text.toStdString();
        } else if (t.X < 400) {
            EXPECT_LE(right, 390 + 1) << t.Text.toStdString();
        } else {
            ++last;
            EXPECT_EQ(t.Text, "B 14");
        }
    }
    EXPECT_GE(first, 1);
    EXPECT_EQ(last, 1);
}

} // namespace kv
