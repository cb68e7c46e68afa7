// Labels beside a column kept apart: what stays where it is (glyphs, a rising water level's texts) keeps
// the movable labels away, a sign's own glyph never does, and a sample's name and depths on both sides of
// the glyphs leave the glyphs between them free.
#include "core/column/label_spread.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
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
    const TLabelSpread up = SpreadLabelBlocks(blocks, 0, 150, LabelGap);
    EXPECT_EQ(up.Shifts, (std::vector<int64_t>{0, -20, 10, 40}));
    EXPECT_FALSE(up.Cut());
    for (size_t i = 1; i < blocks.size(); ++i)
        EXPECT_LE(blocks[i].Bottom + up.Shifts[i], 150);
    // a foot they do not reach changes nothing
    EXPECT_EQ(SpreadLabelBlocks(blocks, 0, 500, LabelGap).Shifts, SpreadLabelBlocks(blocks));
}

TEST(LabelSpread, LabelsWithNoRoomBetweenTheHeadAndTheFootAreCutFromTheLowestUpWithAMark) {
    // the same three labels 30 high below a head at 60: 90 of room for 100 of labels and gaps
    const std::vector<TLabelBlock> blocks{{0, 10, 60, 70, false},
                                          {20, 80, 70, 100, true},
                                          {20, 80, 75, 105, true},
                                          {20, 80, 80, 110, true}};
    // marks one line (10) high at the foot of each label
    std::vector<TLabelBlock> marks = blocks;
    for (TLabelBlock& m : marks)
        m.Top = m.Bottom - 10;
    using C = TLabelCut;
    struct TCase {
        const char* What;
        int64_t Head, Foot;
        std::vector<TLabelBlock> Marks;
        std::vector<TLabelCut> Cuts;
        int64_t MarkFoot = INT64_MIN;
    } const cases[] = {
        {"marks as high as their labels", 60, 150, {}, {C::Shown, C::Shown, C::Mark, C::LeftOut}},
        {"marks a line high", 60, 150, marks, {C::Shown, C::Shown, C::Shown, C::Mark}},
        {"room for one label and a mark", 60, 115, marks, {C::Shown, C::Shown, C::Mark, C::LeftOut}},
        {"room for a mark only", 60, 82, marks, {C::Shown, C::Mark, C::LeftOut, C::LeftOut}},
        {"no room for a mark", 60, 68, marks, {C::Shown, C::LeftOut, C::LeftOut, C::LeftOut}},
        {"room for a mark below the foot", 60, 68, marks, {C::Shown, C::Mark, C::LeftOut, C::LeftOut}, 100},
        {"no room below the foot either", 60, 68, marks, {C::Shown, C::LeftOut, C::LeftOut, C::LeftOut}, 69},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        const TLabelSpread s = SpreadLabelBlocks(blocks, c.Head, c.Foot, LabelGap, c.Marks, c.MarkFoot);
        EXPECT_EQ(s.Cuts, c.Cuts);
        EXPECT_TRUE(s.Cut());
        // what stays keeps within the head and the foot and off each other; what is left out stays put
        std::vector<TLabelBlock> placed;
        for (size_t i = 0; i < blocks.size(); ++i) {
            if (s.Cuts[i] == C::LeftOut) {
                EXPECT_EQ(s.Shifts[i], 0) << i;
                continue;
            }
            TLabelBlock b = s.Cuts[i] == C::Mark && !c.Marks.empty() ? c.Marks[i] : blocks[i];
            b.Top += s.Shifts[i];
            b.Bottom += s.Shifts[i];
            if (b.Movable) {
                EXPECT_GE(b.Top, c.Head) << i;
                EXPECT_LE(b.Bottom, std::max(c.Foot, s.Cuts[i] == C::Mark ? c.MarkFoot : c.Foot)) << i;
            }
            for (const TLabelBlock& p : placed)
                EXPECT_FALSE(LabelBlocksMeet(p, b)) << i;
            placed.push_back(b);
        }
    }
}

TEST(LabelSpread, ALabelThatWouldMovePastItsBoundBelowAFixedTextTakesTheRoomAboveIt) {
    // a rising water level's texts fixed at 100..160; a sample's label 30 high at 90 that meets them,
    // 75 below its place if it goes down; its mark a line (10) high at its foot
    const TLabelBlock fixedTexts{0, 80, 100, 160, false};
    const TLabelBlock label{0, 80, 90, 120, true};
    const TLabelBlock mark{0, 80, 110, 120, true};
    using C = TLabelCut;
    const struct {
        const char* What;
        int64_t Head, Bound;
        /// what stands above (none: a block out of the way)
        TLabelBlock Above;
        TLabelCut Cut;
        int64_t Shift;
    } cases[] = {
        {"room above within the bound", 0, 50, {0, 80, 0, 10, false}, C::Shown, 100 - LabelGap - 120},
        {"down within the bound", 0, 100, {0, 80, 0, 10, false}, C::Shown, 160 + LabelGap - 90},
        {"a text above leaves no room for the label, its mark stands there", 0, 50, {0, 80, 50, 70, false},
         C::Mark, 100 - LabelGap - 120},
        {"the head leaves no room above", 70, 50, {0, 80, 0, 10, false}, C::Mark, 100 - LabelGap - 120},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const TLabelSpread s = SpreadLabelBlocks({c.Above, fixedTexts, label}, c.Head, 1000, LabelGap,
                                                 {c.Above, fixedTexts, mark}, INT64_MIN, c.Bound);
        EXPECT_EQ(s.Cuts[2], c.Cut);
        EXPECT_EQ(s.Shifts[2], c.Shift);
        const TLabelBlock& placed = c.Cut == C::Mark ? mark : label;
        EXPECT_LE(std::abs(s.Shifts[2]), c.Bound);
        for (const TLabelBlock& b : {c.Above, fixedTexts})
            EXPECT_FALSE(LabelBlocksMeet(b, TLabelBlock{placed.Left, placed.Right, placed.Top + s.Shifts[2],
                                                        placed.Bottom + s.Shifts[2], true}));
    }
}

} // namespace
