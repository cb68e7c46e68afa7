#include "core/column/label_spread.h"

#include <algorithm>
#include <cstdint>
#include <cstddef>
#include <cstdlib>
#include <optional>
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

namespace {

/// The blocks spread down as SpreadLabelBlocks does, but a block that would move down farther than
/// Bound (and its Reach) takes the room above it instead where that room is within Bound and below
/// Head: a label over a text that stays where it is (a rising water level's) stands just above it
/// rather than below it.
std::vector<int64_t> spreadNear(const std::vector<TLabelBlock>& Blocks, int64_t Gap, int64_t Head,
                                int64_t Bound) {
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
        if (b.Movable && shift > Bound + b.Reach) {
            // up above every block it would meet, as long as it stays within the bound and below the head
            // (each pass moves it further up, so the passes end)
            int64_t up = 0;
            bool fits = true;
            for (bool moved = true; moved && fits;) {
                moved = false;
                for (const TLabelBlock& p : placed) {
                    if (LabelBlocksMeet(p, shifted(b, up))) {
                        up = p.Top - Gap - b.Bottom;
                        moved = true;
                    }
                }
                fits = -up <= Bound && b.Top + up >= std::min(Head, b.Top);
            }
            if (fits) shift = up;
        }
        shifts[i] = shift;
        placed.push_back(shifted(b, shift));
    }
    return shifts;
}

} // namespace

std::vector<int64_t> SpreadLabelBlocks(const std::vector<TLabelBlock>& Blocks, int64_t Gap) {
    return spreadNear(Blocks, Gap, INT64_MIN / 4, INT64_MAX / 4);
}

namespace {

/// The blocks spread within the head and the foot (down, or up where down is farther than Bound, then
/// those past the foot back up, bottom up) into Shifts; false when there is no room between them for
/// all (Shifts then undefined).
bool spreadWithin(const std::vector<TLabelBlock>& Blocks, int64_t Head, int64_t Foot, int64_t Gap,
                  int64_t Bound, std::vector<int64_t>& Shifts) {
    Shifts = spreadNear(Blocks, Gap, Head, Bound);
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
                               const std::vector<TLabelBlock>& Marks, int64_t MarkFoot, int64_t Bound) {
    TLabelSpread spread;
    spread.Cuts.assign(Blocks.size(), TLabelCut::Shown);
    // the movable blocks in the order given
    std::vector<size_t> movable;
    for (size_t i = 0; i < Blocks.size(); ++i)
        if (Blocks[i].Movable) movable.push_back(i);
    std::vector<TLabelCut>& cuts = spread.Cuts;
    // a label cut to its mark stands for itself and the labels left out after it: one that is left out
    // makes the one before it a mark, unless it is one already; a label cut just below a mark is left out
    const auto demote = [&](size_t K) {
        const size_t i = movable[K];
        if (cuts[i] == TLabelCut::Shown) {
            cuts[i] = TLabelCut::Mark;
            for (size_t k = K; k-- > 0;) {
                const size_t before = movable[k];
                if (cuts[before] == TLabelCut::LeftOut) continue;
                const TLabelBlock& mark = before < Marks.size() ? Marks[before] : Blocks[before];
                if (cuts[before] == TLabelCut::Mark && Blocks[i].Top - mark.Bottom <= Bound)
                    cuts[i] = TLabelCut::LeftOut;
                break;
            }
            return;
        }
        cuts[i] = TLabelCut::LeftOut;
        for (size_t k = K; k-- > 0;)
            if (cuts[movable[k]] != TLabelCut::LeftOut) {
                if (cuts[movable[k]] == TLabelCut::Shown) cuts[movable[k]] = TLabelCut::Mark;
                break;
            }
    };
    // the lowest movable label not left out (its place in movable), or none
    const auto lowest = [&]() -> std::optional<size_t> {
        for (size_t k = movable.size(); k-- > 0;)
            if (cuts[movable[k]] != TLabelCut::LeftOut) return k;
        return std::nullopt;
    };
    int64_t within = Foot;
    // each pass cuts one label more (a label to its mark, a mark out), so the passes end
    for (;;) {
        std::vector<TLabelBlock> sub;
        std::vector<size_t> from;
        for (size_t i = 0; i < Blocks.size(); ++i) {
            if (cuts[i] == TLabelCut::LeftOut) continue;
            sub.push_back(cuts[i] == TLabelCut::Mark && i < Marks.size() ? Marks[i] : Blocks[i]);
            from.push_back(i);
        }
        std::vector<int64_t> subShifts;
        std::optional<size_t> victim;
        if (spreadWithin(sub, Head, within, Gap, Bound, subShifts)) {
            // a label moved farther than the bound from where it stands: moved down, the labels above
            // it leave it no room and it is cut itself; moved up, those below it push it and the lowest
            // of them is cut
            for (size_t k = 0; k < sub.size() && !victim; ++k) {
                const int64_t moved = subShifts[k] >= 0 ? subShifts[k] - sub[k].Reach : -subShifts[k];
                if (!sub[k].Movable || moved <= Bound) continue;
                const size_t at = size_t(std::find(movable.begin(), movable.end(), from[k]) - movable.begin());
                if (subShifts[k] > 0) {
                    victim = at;
                } else {
                    for (size_t j = sub.size(); j-- > k && !victim;)
                        if (sub[j].Movable && subShifts[j] < 0)
                            victim = size_t(std::find(movable.begin(), movable.end(), from[j]) - movable.begin());
                }
            }
            if (!victim) {
                spread.Shifts.assign(Blocks.size(), 0);
                for (size_t k = 0; k < sub.size(); ++k)
                    spread.Shifts[from[k]] = subShifts[k];
                return spread;
            }
        } else {
            // no room between the head and the foot: the lowest is cut
            victim = lowest();
        }
        if (!victim) break;
        // the first label's mark alone, with no room above the foot, stands in the room below it
        const bool alone = cuts[movable[*victim]] == TLabelCut::Mark &&
                           std::none_of(movable.begin(), movable.begin() + std::ptrdiff_t(*victim),
                                        [&](size_t i) { return cuts[i] != TLabelCut::LeftOut; });
        if (alone && within == Foot && MarkFoot > Foot) {
            within = MarkFoot;
            continue;
        }
        demote(*victim);
    }
    spread.Shifts.assign(Blocks.size(), 0);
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
