#include "core/column/label_spread.h"

#include <cstddef>

namespace kv {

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
                const bool acrossX = p.Left < b.Right && b.Left < p.Right;
                if (acrossX && p.Top < b.Bottom + shift && b.Top + shift < p.Bottom) {
                    shift = p.Bottom + Gap - b.Top;
                    moved = true;
                }
            }
        }
        shifts[i] = shift;
        placed.push_back({b.Left, b.Right, b.Top + shift, b.Bottom + shift, b.Movable});
    }
    return shifts;
}

std::vector<int64_t> SpreadGlyphsAcross(const std::vector<TLabelBlock>& Glyphs, int64_t Gap) {
    // the boxes turned (x for y): moving down is then moving right
    std::vector<TLabelBlock> turned;
    turned.reserve(Glyphs.size());
    for (const TLabelBlock& g : Glyphs)
        turned.push_back({g.Top, g.Bottom, g.Left, g.Right, g.Movable});
    return SpreadLabelBlocks(turned, Gap);
}

} // namespace kv
