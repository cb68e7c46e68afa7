#pragma once
// Labels that compete for the same place beside a column (the texts of the log's signs, the labels of a
// well sketch) are kept apart by one rule: taken from the top down, each label that would meet one
// already placed moves down below it (its leader line then runs from its own depth to where it stands).
// Labels that cannot move (a rising water level's texts stay at its two lines) keep their place and
// still keep the others away. Nothing stored is changed: the owner applies the shifts for its drawing.

#include <cstdint>
#include <vector>

namespace kv {

/// A label's box where it would stand unmoved, drawing units (y down).
struct TLabelBlock {
    int64_t Left = 0, Right = 0, Top = 0, Bottom = 0;
    bool Movable = true;
    /// A stretch of the box left free (HoleLeft < HoleRight): a sample's name stands left of its glyph and
    /// its depths right of it, the glyphs of other signs between them meet neither.
    int64_t HoleLeft = 0, HoleRight = 0;
    /// Blocks of the same owner (0 or more: a sign's glyph and its texts) never meet; -1: none.
    int64_t Owner = -1;
    /// How much farther than a spread's bound the block may move down (0: none; the labels of a column's
    /// last signs take the room down to its foot).
    int64_t Reach = 0;
};

/// Whether two blocks, each where it stands, meet (their filled parts overlap, the gap not counted).
bool LabelBlocksMeet(const TLabelBlock& A, const TLabelBlock& B);

/// The gap kept between two labels, drawing units.
constexpr int64_t LabelGap = 5;

/// How many lines of text a label may move from where it stands to make room (joined to it by its
/// leader); a label that would move farther is cut.
constexpr int64_t LabelBoundLines = 4;

/// How far each block moves down (0 or more), in the order given: each block, taken in that order (top
/// down), moves below every block placed before it that it would meet, until it meets none.
std::vector<int64_t> SpreadLabelBlocks(const std::vector<TLabelBlock>& Blocks, int64_t Gap = LabelGap);

/// What becomes of a label within a foot: shown where the spreading puts it, cut to its mark ("…") that
/// says the labels below it are left out, or left out.
enum class TLabelCut { Shown, Mark, LeftOut };

/// Labels spread within a head and a foot: how far each block moves (down or up) and what becomes of it.
struct TLabelSpread {
    std::vector<int64_t> Shifts;
    std::vector<TLabelCut> Cuts;
    /// Whether a label is cut or left out.
    bool Cut() const;
};

/// The same within a foot: blocks that stand past Foot, unmoved or spread there, are pushed back up,
/// bottom up, each above what it would meet below it, so that the labels crowded at a column's foot
/// stand above it; a block is not pushed above Head (nor above where it stands, when that is above Head).
/// Where the movable blocks do not all fit between them, the first ones (in the order given) that do
/// fit are kept, the next is cut to its mark (Marks: the box of each block's mark where the block would
/// stand unmoved; the block alone when not given) and the others are left out; when not even the mark
/// fits above Foot, the first movable block is cut to its mark above MarkFoot (below Foot: the room a
/// mark may take past the labels' foot), and when it does not fit there either it is left out as well.
/// Left-out blocks stay unmoved (shift 0) and keep nothing away. No block moves farther than Bound from
/// where it stands (down: Bound and the block's Reach): one that would move down farther stands above
/// what it meets instead where the room above it holds it within Bound; one moved down farther all the
/// same is cut to its mark (and a mark moved farther is left out, the
/// label before it cut to its mark in its stead); one pushed up farther by those below it has the lowest
/// of them cut. A mark stands for its own label and those left out after it.
TLabelSpread SpreadLabelBlocks(const std::vector<TLabelBlock>& Blocks, int64_t Head, int64_t Foot, int64_t Gap,
                               const std::vector<TLabelBlock>& Marks = {}, int64_t MarkFoot = INT64_MIN,
                               int64_t Bound = INT64_MAX / 4);

/// The same rule across: the glyphs of signs (boxes where they would stand unmoved) stay at their depths
/// and stand side by side. How far each moves right (0 or more), in the order given: each glyph, taken in
/// that order (top down), moves right beside every glyph placed before it that it would meet.
std::vector<int64_t> SpreadGlyphsAcross(const std::vector<TLabelBlock>& Glyphs, int64_t Gap = LabelGap);

} // namespace kv
