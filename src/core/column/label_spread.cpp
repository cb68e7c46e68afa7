#include "core/column/label_spread.h"

#include <algorithm>
#include <cstdint>
#include <cstddef>
#include <utility>

namespace kv {

namespace {

/// Whether the filled parts of two blocks overlap across (x), the holes left free.
bool acrossX(const TLabelBlock& A, const TLabelBlock& B) {
    const auto parts = [](const TLabelBlock& b) {
        std::vector<std::pair<int64_t, int64_t>> p;
        if (b.HoleLeft < b.HoleRight && b.Left < b.HoleRight && b.HoleLeft < b.Right) {
            if (b.Left < b.HoleLeft) p.push_back({b.Left, b.HoleLeft});
            if (b.HoleRight < b.Right) p.push_back({b.HoleRight, b.Right});
        } else {
            p.push_back({b.Left, b.Right});
        }
        return p;
    };
    for (const auto& [al, ar] : parts(A))
        for (const auto& [bl, br] : parts(B))
            if (al < br && bl < ar) return true;
    return false;
}

/// The block moved down by Shift (up where it is negative).
TLabelBlock shifted(TLabelBlock B, int64_t Shift) {
    B.Top += Shift;
    B.Bottom += Shift;
    return B;
}

} // namespace

bool LabelBlocksMeet(const TLabelBlock& A, const TLabelBlock& B) {
    if (A.Owner >= 0 && A.Owner == B.Owner) return false;
    return A.Top < B.Bottom && B.Top < A.Bottom && acrossX(A, B);
}

std::vector<int64_t> SpreadLabelBlocks(const std::vector<TLabelBlock>& Blocks, int64_t Gap) {
    std::vector<int64_t> shifts(Blocks.size(), 0);
    std::vector<TLabelBlock> placed;
    placed.reserve(Blocks.size());
    for (size_t i = 0; i < Blocks.size(); ++i) {
        const TLabelBlock& b = Blocks[i];
        int64_t shift = 0;
        // down below every block it would meet, until it meets none (each pass moves it further down,
        // so the passes end)
        for (bool moved = b.Movable; moved;) {
            moved = false;
            for (const TLabelBlock& p : placed) {
                if (LabelBlocksMeet(p, shifted(b, shift))) {
                    shift = p.Bottom + Gap - b.Top;
                    moved = true;
                }
            }
        }
        shifts[i] = shift;
        placed.push_back(shifted(b, shift));
    }
    return shifts;
}

namespace {

/// The blocks spread within the head and the foot (down, then those past the foot back up, bottom up) into
/// Shifts; false when there is no room between them for all (Shifts then undefined).
bool spreadWithin(const std::vector<TLabelBlock>& Blocks, int64_t Head, int64_t Foot, int64_t Gap,
                  std::vector<int64_t>& Shifts) {
    Shifts = SpreadLabelBlocks(Blocks, Gap);
    bool past = false;
    for (size_t i = 0; i < Blocks.size(); ++i)
        past = past || (Blocks[i].Movable && Blocks[i].Bottom + Shifts[i] > Foot);
    if (!past) return true;
    // bottom up: what stays where it is first, then each block, in the reverse order, moved up above the
    // foot and above every block placed below it that it would meet (each pass moves it further up, so
    // the passes end)
    std::vector<TLabelBlock> placed;
    for (const TLabelBlock& b : Blocks)
        if (!b.Movable) placed.push_back(b);
    for (size_t i = Blocks.size(); i-- > 0;) {
        const TLabelBlock& b = Blocks[i];
        if (!b.Movable) continue;
        int64_t shift = std::min(Shifts[i], Foot - b.Bottom);
        for (bool moved = true; moved;) {
            moved = false;
            for (const TLabelBlock& p : placed) {
                if (LabelBlocksMeet(p, shifted(b, shift))) {
                    shift = p.Top - Gap - b.Bottom;
                    moved = true;
                }
            }
        }
        if (b.Top + shift < std::min(Head, b.Top)) return false;
        Shifts[i] = shift;
        placed.push_back(shifted(b, shift));
    }
    return true;
}

} // namespace

bool TLabelSpread::Cut() const {
    return std::any_of(Cuts.begin(), Cuts.end(), [](TLabelCut c) { return c != TLabelCut::Shown; });
}

TLabelSpread SpreadLabelBlocks(const std::vector<TLabelBlock>& Blocks, int64_t Head, int64_t Foot, int64_t Gap,
                               const std::vector<TLabelBlock>& Marks, int64_t MarkFoot) {
    TLabelSpread spread;
    spread.Cuts.assign(Blocks.size(), TLabelCut::Shown);
    if (spreadWithin(Blocks, Head, Foot, Gap, spread.Shifts)) return spread;
    // the movable blocks in the order given
    std::vector<size_t> movable;
    for (size_t i = 0; i < Blocks.size(); ++i)
        if (Blocks[i].Movable) movable.push_back(i);
    // the first Kept movable blocks and the mark of the next (when there is one and Mark), the others
    // left out: spread within the head and the foot, or false
    const auto tryKeeping = [&](size_t Kept, bool Mark, std::vector<int64_t>& Shifts, std::vector<TLabelCut>& Cuts,
                                int64_t Within) {
        std::vector<TLabelBlock> sub;
        std::vector<size_t> from;
        Cuts.assign(Blocks.size(), TLabelCut::Shown);
        for (size_t k = Kept; k < movable.size(); ++k)
            Cuts[movable[k]] = TLabelCut::LeftOut;
        if (Mark && Kept < movable.size()) Cuts[movable[Kept]] = TLabelCut::Mark;
        for (size_t i = 0; i < Blocks.size(); ++i) {
            if (Cuts[i] == TLabelCut::LeftOut) continue;
            sub.push_back(Cuts[i] == TLabelCut::Mark && i < Marks.size() ? Marks[i] : Blocks[i]);
            from.push_back(i);
        }
        std::vector<int64_t> subShifts;
        if (!spreadWithin(sub, Head, Within, Gap, subShifts)) return false;
        Shifts.assign(Blocks.size(), 0);
        for (size_t k = 0; k < sub.size(); ++k)
            Shifts[from[k]] = subShifts[k];
        return true;
    };
    // the most blocks kept before a mark that fit: fewer blocks leave more room, so the count is searched
    // by halves
    if (!tryKeeping(0, true, spread.Shifts, spread.Cuts, Foot)) {
        // no room above the foot for even the mark: the mark alone, in the room below it
        if (MarkFoot <= Foot || !tryKeeping(0, true, spread.Shifts, spread.Cuts, MarkFoot))
            tryKeeping(0, false, spread.Shifts, spread.Cuts, Foot);
        return spread;
    }
    size_t fits = 0, fails = movable.size();
    while (fails - fits > 1) {
        const size_t mid = fits + (fails - fits) / 2;
        std::vector<int64_t> shifts;
        std::vector<TLabelCut> cuts;
        if (tryKeeping(mid, true, shifts, cuts, Foot))
            fits = mid;
        else
            fails = mid;
    }
    tryKeeping(fits, true, spread.Shifts, spread.Cuts, Foot);
    return spread;
}

std::vector<int64_t> SpreadGlyphsAcross(const std::vector<TLabelBlock>& Glyphs, int64_t Gap) {
    // the boxes turned (x for y): moving down is then moving right
    std::vector<TLabelBlock> turned;
    turned.reserve(Glyphs.size());
    for (const TLabelBlock& g : Glyphs)
        turned.push_back({g.Top, g.Bottom, g.Left, g.Right, g.Movable, 0, 0, g.Owner});
    return SpreadLabelBlocks(turned, Gap);
}

} // namespace kv
