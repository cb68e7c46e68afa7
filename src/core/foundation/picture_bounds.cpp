/*
 * Measures a drawing by running it on a bounds canvas, then limits and widens the resulting box;
 * PlacePicture shifts a real canvas so that this box starts at its origin.
 */
#include "core/foundation/picture_bounds.h"

#include "core/settings/settings_variables.h"
#include "platform/gdi/bounds_canvas.h"
#include "platform/rtl/arith.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace kv {

TRect PictureBounds(const std::function<void(TCanvas&)>& Draw, const TRect& Own) {
    TBoundsCanvas c;
    c.Pen() = TPen{clBlack, LineWidth, psSolid};
    Draw(c);
    // Puts swapped edges in order and makes each side at least 1 long, so (5, 5, 5, 5) becomes (5,
    // 5, 6, 6).
    const TRect own{std::min(Own.Left, Own.Right), std::min(Own.Top, Own.Bottom),
                    std::max({Own.Left, Own.Right, Clamp32(int64_t{std::min(Own.Left, Own.Right)} + 1)}),
                    std::max({Own.Top, Own.Bottom, Clamp32(int64_t{std::min(Own.Top, Own.Bottom)} + 1)})};
    const TRect ink = c.Bounds().value_or(own);
    // Ink may pass the own box by its longer side at most: for (0, 0, 2100, 2970), a right edge of
    // 100000 is held at 5070, and the margin makes it 5120.
    const int64_t far = std::max<int64_t>(own.Width(), own.Height());
    auto hold = [far](int32_t V, int32_t Low, int32_t High) {
        return std::clamp<int64_t>(V, int64_t{Low} - far, int64_t{High} + far);
    };
    const int64_t left = hold(ink.Left, own.Left, own.Right), top = hold(ink.Top, own.Top, own.Bottom);
    const int64_t right = std::max(hold(ink.Right, own.Left, own.Right), left + 1);
    const int64_t bottom = std::max(hold(ink.Bottom, own.Top, own.Bottom), top + 1);
    return TRect{Clamp32(left - PictureMargin), Clamp32(top - PictureMargin), Clamp32(right + PictureMargin),
                 Clamp32(bottom + PictureMargin)};
}

void PlacePicture(TCanvas& Canvas, const TRect& Bounds, double Scale) {
    // Negated to cancel the box's offset: Left -50 at Scale 2 gives an origin of 100.
    Canvas.SetViewportOrgEx(Clamp32(std::llround(-double(Bounds.Left) * Scale)),
                            Clamp32(std::llround(-double(Bounds.Top) * Scale)));
}

} // namespace kv
