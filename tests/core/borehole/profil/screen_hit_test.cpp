// The borehole's hit test on the screen: a point finds the part drawn there, in the order the parts
// are asked (the stratigraphy column before the layers, a layer's lower border before its inside).
#include "borehole_fixture.h"

#include "core/foundation/d2d_tools.h"
#include "platform/d2d/direct2d_canvas.h"

using namespace kv;

namespace {

class BoreholeHitTest : public test::BoreholeTest {
protected:
    const TD2DMatrix3x2F View = TD2DMatrix3x2F::Translation(20, 20);

    /// Draws the borehole once, as the paint box does before the mouse reaches it.
    void draw(TProfil& P) {
        QImage img = test::BlankImage(700, 600);
        TDirect2DCanvas c(&img);
        c.BeginDraw();
        D2DCreateBrushes(&c);
        c.RenderTarget().SetTransform(View);
        P.Draw(c);
        c.EndDraw();
    }
    /// The screen point of (X 1/10 mm from the column's left edge, Depth m).
    TD2DPoint2F at(const TProfil& P, int32_t X, double Depth) const {
        const TD2DMatrix3x2F zero = P.GetZerolineTransformation() * View;
        return zero.TransformPoint({MM10ToDIP(float(X)), MM10ToDIP(float(Depth * 10000 / P.Scale()))});
    }
};

} // namespace

TEST_F(BoreholeHitTest, APointFindsTheLayerItsBorderOrNothing) {
    auto p = sampleBorehole();
    p->SetPosition({100, 40});
    draw(*p);
    // the middle of the pattern column
    const int32_t soil = p->SignWidthLeft() + p->TextWidthLeft() + p->TextDistLeft() + p->ProfilWidth() / 2;
    struct Row {
        double Depth;
        TCursorPos Pos;
        int Layer;
    } rows[] = {{0.2, cpInLayer, 0},
                {1.5, cpInLayer, 1},
                {2.5, cpOnBorder, 1},
                {3.2, cpInLayer, 2},
                {5.0, cpInLayer, 3}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Depth);
        TObject* hit = nullptr;
        EXPECT_EQ(int(p->D2IsHit(at(*p, soil, r.Depth), View, hit)), int(r.Pos));
        EXPECT_EQ(hit, p->Layer(r.Layer));
    }
    // the name above the layers is the borehole's
    TObject* hit = nullptr;
    EXPECT_EQ(p->D2IsHit(at(*p, soil, -0.3), View, hit), cpInProfil);
    EXPECT_EQ(hit, p.get());
    // beside everything: nothing
    EXPECT_EQ(p->D2IsHit({690, 590}, View, hit), cpNone);
    EXPECT_EQ(hit, nullptr);
}

TEST_F(BoreholeHitTest, TheStratigraphyColumnIsFoundBeforeTheLayersAndLeavesNoItem) {
    auto p = sampleBorehole();
    p->SetShowStratigraphie(true);
    p->SetStratWidth(100);
    p->SetStratPos(50);
    draw(*p);
    const int32_t strat = p->SignWidthLeft() + p->TextWidthLeft() + p->ProfilWidth() + p->StratPos() + 30;
    TObject* hit = nullptr;
    EXPECT_EQ(p->D2IsHit(at(*p, strat, 1.0), View, hit), cpInStrat);
    EXPECT_EQ(hit, p.get());
    EXPECT_TRUE(p->StratMarked());
    // the next test elsewhere clears the mark
    EXPECT_EQ(p->D2IsHit(at(*p, p->SignWidthLeft() + 50, 1.0), View, hit), cpInLayer);
    EXPECT_FALSE(p->StratMarked());
    // without the stratigraphy shown the same point lies in the layer's row
    p->SetShowStratigraphie(false);
    EXPECT_EQ(int(p->D2IsHit(at(*p, strat, 1.0), View, hit)), int(cpInLayer));
    EXPECT_EQ(hit, p->Layer(1));
}
