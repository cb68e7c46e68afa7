// Appending layers to a borehole and its rows of the layer table.
#include "borehole_fixture.h"

#include "platform/rtl/format_settings.h"

using namespace kv;

using BoreholeLayers = test::BoreholeTest;

TEST_F(BoreholeLayers, AddLayerAppendsAMetreBelowTheLastLayerAndMakesItActive) {
    auto p = newBorehole();
    int layersAtLastUpdate = -1;
    p->OnUpdateUI = [&](TObject*) { layersAtLastUpdate = p->NumLayers(); };
    p->AddLayer();
    ASSERT_EQ(p->NumLayers(), 1);
    EXPECT_EQ(p->Layer(0)->Name(), "Schicht 0");
    EXPECT_DOUBLE_EQ(p->Layer(0)->SndDepth(), 0.0);
    EXPECT_DOUBLE_EQ(p->Layer(0)->Depth(), 1.0);
    EXPECT_EQ(layersAtLastUpdate, 1); // the window hears of the new layer

    auto s = sampleBorehole(); // last layer ends at 6.2 m
    s->Layer(1)->SetMarked(true);
    s->AddLayer();
    ASSERT_EQ(s->NumLayers(), 5);
    const TLayer* added = s->Layer(4);
    EXPECT_EQ(added->Name(), "Schicht 4");
    EXPECT_DOUBLE_EQ(added->SndDepth(), 6.2);
    EXPECT_DOUBLE_EQ(added->Depth(), 7.2);
    EXPECT_EQ(s->ActivItem(), added);
    EXPECT_EQ(s->Current(), added);
    // only the new layer is marked; it takes the borehole's scale and widths
    EXPECT_FALSE(s->Layer(1)->Marked());
    EXPECT_TRUE(added->Marked());
    EXPECT_EQ(added->Scale(), s->Scale());
    EXPECT_EQ(added->ProfilWidth(), s->ProfilWidth());
    EXPECT_EQ(added->DescWidth(), s->TextWidthRight());
    // the layer is connected: it reads the borehole's description options
    ASSERT_TRUE(added->DescFunc);
}

TEST_F(BoreholeLayers, ToGridGivesAHeadingRowAndOneRowPerLayer) {
    auto p = sampleBorehole();
    p->ToGrid(nullptr); // nothing without a grid
    QList<QStringList> grid{{"alt"}, {"alt"}, {"alt"}, {"alt"}, {"alt"}, {"alt"}, {"alt"}};
    p->ToGrid(&grid);
    ASSERT_EQ(grid.size(), 5);
    EXPECT_TRUE(grid[0].isEmpty());
    EXPECT_EQ(grid[1][1], FloatToStr(0.4));
    EXPECT_EQ(grid[1][2], "Auffüllung");
    EXPECT_EQ(grid[4][1], FloatToStr(6.2));
    EXPECT_EQ(grid[4][2], "Ton, steif");

    auto empty = newBorehole();
    empty->ToGrid(&grid);
    EXPECT_EQ(grid.size(), 1);
}
