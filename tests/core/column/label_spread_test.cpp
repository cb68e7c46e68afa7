// Labels beside a column kept apart: what stays where it is (glyphs, a rising water level's texts) keeps
// the movable labels away, a sign's own glyph never does, and a sample's name and depths on both sides of
// the glyphs leave the glyphs between them free.
#include "core/column/label_spread.h"

#include <gtest/gtest.h>

using namespace kv;

namespace {

TEST(LabelSpread, FixedPartsKeepLabelsAwayExceptTheirOwnerAndTheHoleBetweenANameAndItsDepths) {
    // a sample's texts: its name from 0 to 40, its depths from 70 to 120, the glyphs between free
    const TLabelBlock sample{0, 120, 100, 130, true, 40, 70, 1};
    const struct {
        const char* Case;
        TLabelBlock Fixed;
        int64_t Shift;
    } cases[] = {
        {"another sign's glyph between the name and the depths", {45, 65, 90, 140, false, 0, 0, 2}, 0},
        {"another sign's glyph over the depths", {60, 75, 90, 140, false, 0, 0, 2}, 140 + LabelGap - 100},
        {"another sign's glyph over the name", {30, 45, 90, 140, false, 0, 0, 2}, 140 + LabelGap - 100},
        {"its own glyph over its depths", {60, 75, 90, 140, false, 0, 0, 1}, 0},
        {"a glyph of no sign over the depths", {60, 75, 90, 140, false, 0, 0, -1}, 140 + LabelGap - 100},
        {"a glyph above it", {60, 75, 50, 99, false, 0, 0, 2}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        EXPECT_EQ(SpreadLabelBlocks({c.Fixed, sample}), (std::vector<int64_t>{0, c.Shift}));
    }
}

TEST(LabelSpread, TwoBlocksWithHolesMeetOnlyWhereTheirFilledPartsDo) {
    const TLabelBlock a{0, 120, 0, 30, true, 40, 70, 1};
    TLabelBlock b = a;
    b.Owner = 2;
    EXPECT_TRUE(LabelBlocksMeet(a, b));
    // b's name in a's hole, its depths right of a's
    b = {42, 200, 10, 40, true, 68, 130, 2};
    EXPECT_FALSE(LabelBlocksMeet(a, b));
    b.HoleRight = 110;
    EXPECT_TRUE(LabelBlocksMeet(a, b));
    // side by side in height only
    EXPECT_FALSE(LabelBlocksMeet(a, TLabelBlock{0, 120, 30, 60, true}));
}

TEST(LabelSpread, LabelsCrowdedAtTheFootArePushedBackUpAboveItWhereThereIsRoom) {
    // three labels 30 high at 100, 105 and 110, a glyph fixed at 60..70 beside them
    const std::vector<TLabelBlock> blocks{{0, 10, 60, 70, false},
                                          {20, 80, 70, 100, true},
                                          {20, 80, 75, 105, true},
                                          {20, 80, 80, 110, true}};
    // spread down, the last ends at 170
    EXPECT_EQ(SpreadLabelBlocks(blocks), (std::vector<int64_t>{0, 0, 30, 60}));
    // within a foot at 150: bottom up, each above the one below, none past the foot
    const std::vector<int64_t> up = SpreadLabelBlocks(blocks, 0, 150, LabelGap);
    EXPECT_EQ(up, (std::vector<int64_t>{0, -20, 10, 40}));
    for (size_t i = 1; i < blocks.size(); ++i)
        EXPECT_LE(blocks[i].Bottom + up[i], 150);
    // a foot they do not reach changes nothing
    EXPECT_EQ(SpreadLabelBlocks(blocks, 0, 500, LabelGap), SpreadLabelBlocks(blocks));
    // no room between the head and the foot: they stay where the spreading down put them
    EXPECT_EQ(SpreadLabelBlocks(blocks, 60, 150, LabelGap), SpreadLabelBlocks(blocks));
}

} // namespace
