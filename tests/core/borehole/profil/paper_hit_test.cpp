// The borehole's hit test on paper: the same parts in the same order as on the screen, the item found
// made current, and the page rectangles of the current and the active item.
#include "borehole_fixture.h"

#include "core/foundation/d2d_tools.h"
#include "core/logsymbols/diagram_symbol.h"
#include "core/project/project.h"
#include "platform/d2d/direct2d_canvas.h"

#include <QFileInfo>

using namespace kv;

namespace {

class PaperHitTest : public test::BoreholeTest {
protected:
    const TD2DMatrix3x2F View = TD2DMatrix3x2F::Translation(20, 20);

    /// Draws the borehole once on the screen, as the paint box does before the mouse reaches it.
    void draw(TProfil& P) {
        QImage img = test::BlankImage(1400, 1400);
        TDirect2DCanvas c(&img);
        c.BeginDraw();
        D2DCreateBrushes(&c);
        c.RenderTarget().SetTransform(View);
        P.Draw(c);
        c.EndDraw();
    }
    /// The page point (X 1/10 mm from the column's left edge, Depth m).
    TPoint page(const TProfil& P, int32_t X, double Depth) const {
        return TPoint{P.Position().X + X, P.DepthOrigin() + int32_t(std::lround(Depth * 10000 / P.Scale()))};
    }
    /// The same point on the screen.
    TD2DPoint2F screen(const TProfil& P, int32_t X, double Depth) const {
        const TD2DMatrix3x2F zero = P.GetZerolineTransformation() * View;
        return zero.TransformPoint({MM10ToDIP(float(X)), MM10ToDIP(float(Depth * 10000 / P.Scale()))});
    }
};

} // namespace

TEST_F(PaperHitTest, PaperAndScreenAgreeOverTheExampleBorehole) {
    const QString example = QStringLiteral(KV_DATA_DIR "/examples/Beispielprojekt.KVD");
    ASSERT_TRUE(QFileInfo::exists(example));
    TProject project;
    ASSERT_EQ(project.LoadFromStream(example), lsOk);
    TProfil* p = nullptr;
    for (int32_t i = 0; i < project.Count(); ++i)
        if (project.Profil(i)->Name() == "BK 1") p = project.Profil(i);
    ASSERT_NE(p, nullptr);
    p->SetViewMode(vmProfil);
    draw(*p);

    const int32_t left = p->SignWidthLeft();
    const int32_t soil = left + p->TextWidthLeft() + p->TextDistLeft() + p->ProfilWidth() / 2;
    const int32_t text = left + p->TextWidthLeft() + p->ProfilWidth() + p->TextWidthRight() / 2;
    struct Row {
        const char* What;
        int32_t X;
        double Depth;
        TCursorPos Pos;
    } rows[] = {
        {"top soil", soil, 0.15, cpInLayer},     {"silt", soil, 1.0, cpInLayer},
        {"gravel", soil, 3.2, cpInLayer},        {"claystone", soil, 8.0, cpInLayer},
        {"sandstone", soil, 11.0, cpInLayer},    {"description", text, 5.0, cpInLayer},
        {"depth texts", left + 20, 4.5, cpInLayer}, {"name", soil, -0.4, cpInProfil},
        {"water level", left / 2, 1.95, cpInSpecial}, {"sample", left / 2, 7.0, cpInSpecial},
        {"beside", p->Width() + 3000, 3.0, cpNone},  {"below", soil, 40.0, cpNone},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.What);
        TObject* screenHit = nullptr;
        const TCursorPos onScreen = p->D2IsHit(screen(*p, r.X, r.Depth), View, screenHit);
        TRect rect;
        const TCursorPos onPaper = p->IsHit(nullptr, page(*p, r.X, r.Depth), rect);
        EXPECT_EQ(int(onPaper), int(r.Pos));
        EXPECT_EQ(int(onScreen), int(onPaper));
        if (onPaper == cpInLayer || onPaper == cpInSpecial) {
            EXPECT_EQ(screenHit, p->Current());
            // the current item's rectangle holds the point
            p->GetRectCurItem(rect);
            EXPECT_TRUE(PtInRect(rect, page(*p, r.X, r.Depth)));
        } else {
            EXPECT_EQ(p->Current(), nullptr);
        }
    }
}

TEST_F(PaperHitTest, TheRulerComesFirstTheStratigraphyLeavesNoItemAndTheDiagramIsFoundWhereDrawn) {
    auto p = sampleBorehole();
    p->SetPosition({100, 40});
    const int32_t soil = p->SignWidthLeft() + p->TextWidthLeft() + p->ProfilWidth() / 2;
    TRect r;
    ASSERT_EQ(p->IsHit(nullptr, page(*p, soil, 1.0), r), cpInLayer);
    EXPECT_EQ(p->Current(), p->Layer(1));
    p->MarkCurrentItem();
    // the rectangle handed out is that of the item current before the test
    const TRect layerRect = p->LayerRect();
    EXPECT_EQ(p->IsHit(nullptr, page(*p, -500, 1.0), r), cpNone);
    EXPECT_EQ(r.Top, layerRect.Top);
    EXPECT_EQ(r.Bottom, layerRect.Bottom);
    EXPECT_EQ(p->Current(), nullptr);

    // the stratigraphy column: selected, no current item
    p->SetShowStratigraphie(true);
    p->SetStratWidth(100);
    p->SetStratPos(50);
    const int32_t strat = p->SignWidthLeft() + p->TextWidthLeft() + p->ProfilWidth() + 50 + 30;
    p->SelectLayer(1);
    EXPECT_EQ(p->IsHit(nullptr, page(*p, strat, 1.0), r), cpInStrat);
    EXPECT_TRUE(p->StratMarked());
    EXPECT_EQ(p->Current(), nullptr);
    EXPECT_EQ(p->ActivItem(), nullptr);
    EXPECT_FALSE(p->Layer(1)->Marked());
    p->GetRectCurItem(r);
    EXPECT_EQ(r.Left, p->GetStratRect().Left);
    EXPECT_EQ(p->IsHit(nullptr, page(*p, soil, 1.0), r), cpInLayer);
    EXPECT_FALSE(p->StratMarked());
    p->SetShowStratigraphie(false);

    // the size ruler answers before any item, at its grip on the page
    SetRulerVisible(p->SizeItem(), true);
    p->UpdateSizeItem();
    const int32_t grip = p->SignWidthLeft(); // the right end of the first column
    EXPECT_EQ(p->IsHit(nullptr, TPoint{p->Position().X + grip, p->Position().Y}, r), cpSizeProfil);
    EXPECT_EQ(p->MarkedIsHit(TPoint{p->Position().X + grip, p->Position().Y}), cpSizeProfil);
    SetRulerVisible(p->SizeItem(), false);

    // the blow-count diagram alone (its first metre) with the water levels in it: found where it is
    // drawn on paper, right of the water-level column, on both canvases
    p->SetShowSchlagzahl(true);
    p->SetPenetrationDiagramType(spAlone);
    p->SetWLWithPD(true);
    draw(*p);
    const int32_t inDiagram = p->SignWidthLeft() + 2 * p->PenetrationDistance() + 50;
    TObject* hit = nullptr;

    EXPECT_EQ(p->D2IsHit(screen(*p, inDiagram, 0.5), View, hit), cpInSpecial);
    EXPECT_EQ(hit, p->Schlagzahldiagramm());
    EXPECT_EQ(p->IsHit(nullptr, page(*p, inDiagram, 0.5), r), cpInSpecial);
    EXPECT_EQ(p->Current(), p->Schlagzahldiagramm());
    p->GetRectCurItem(r);
    EXPECT_TRUE(PtInRect(r, page(*p, inDiagram, 0.5)));
    int32_t index = 7;
    EXPECT_EQ(p->IsHitLayer(nullptr, page(*p, soil, 0.5), index, r), cpInSpecial);
    EXPECT_EQ(index, -1);
}

TEST_F(PaperHitTest, ADiagramInPlaceOfTheLogHidesTheLayers) {
    auto p = sampleBorehole();
    auto* chart = static_cast<TKVChart*>(p->AddSymbol(ssDiagram));
    chart->SetReplacesLog(true);
    chart->SetXOffSet(5000); // out of the way of the column
    const int32_t soil = p->SignWidthLeft() + p->TextWidthLeft() + p->ProfilWidth() / 2;
    TRect r;
    EXPECT_EQ(p->IsHit(nullptr, page(*p, soil, 1.0), r), cpInProfil);
    EXPECT_EQ(p->Current(), nullptr);
    int32_t index = 7;
    EXPECT_EQ(p->IsHitLayer(nullptr, page(*p, soil, 1.0), index, r), cpInProfil);
    EXPECT_EQ(index, -1);
    chart->SetReplacesLog(false);
    EXPECT_EQ(p->IsHitLayer(nullptr, page(*p, soil, 3.0), index, r), cpInLayer);
    EXPECT_EQ(index, 2);
    // other views hit nothing
    p->SetViewMode(vmLegende);
    EXPECT_EQ(p->IsHit(nullptr, page(*p, soil, 1.0), r), cpNone);
}

TEST_F(PaperHitTest, TheActiveLayerMovesItsBottomToThePointAndGivesItsRectangle) {
    auto p = sampleBorehole();
    p->SetPosition({100, 40});
    EXPECT_EQ(p->LayerRect(), TRect{});
    EXPECT_FALSE(p->SetLayerDepth(page(*p, 0, 2.0)));
    p->SelectLayer(1);
    const TRect lr = p->LayerRect();
    EXPECT_EQ(lr.Left, p->Position().X + p->SignWidthLeft());
    EXPECT_EQ(lr.Top, page(*p, 0, 0.4).Y);
    EXPECT_EQ(lr.Bottom, page(*p, 0, 2.5).Y);
    // the marked layer answers at its lower border
    EXPECT_EQ(p->MarkedIsHit(TPoint{lr.Left + 10, lr.Bottom - 1}), cpOnBorder);
    EXPECT_EQ(p->MarkedIsHit(TPoint{lr.Left + 10, lr.Top + 50}), cpInLayer);
    ASSERT_TRUE(p->SetLayerDepth(page(*p, 0, 2.83)));
    EXPECT_NEAR(p->Layer(1)->Depth(), 2.8, 1e-9); // snapped to the 10 cm raster
    p->SetMarked(true);
    EXPECT_EQ(p->MarkedIsHit(TPoint{lr.Left + 10, lr.Top + 50}), cpNone);
}
