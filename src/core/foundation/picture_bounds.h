#pragma once
// The box of a drawing's picture. Every picture of a view or a column (a picture file of the window, the
// clipboard's picture, a client's picture export, the command-line render) takes its size and its origin
// from here: the ink of the drawing, measured on the canvas that draws nothing, with a white margin round
// it. A picture path that measures its drawing itself would cut what this box holds.

#include "platform/rtl/types.h"

#include <cstdint>
#include <functional>

namespace kv {

class TCanvas;

/// White room round a picture's ink on every side, 1/10 mm.
constexpr int32_t PictureMargin = 50;

/// The picture box of what Draw draws: the box of its ink in device units of a canvas without mapping
/// (one a tenth of a millimetre, the origin where Draw's own window origin puts it), widened by
/// PictureMargin on every side. Own is the drawing's own box (its size or its sheet): a drawing with no
/// ink gets it, and ink placed further from it than its longer side (a damaged file) is not held, so the
/// picture stays the size of what a reader can open. Draw starts with a black pen of the line width.
TRect PictureBounds(const std::function<void(TCanvas&)>& Draw, const TRect& Own);

/// Places a picture's box on a canvas drawn at Scale device units per tenth of a millimetre: the box's
/// top-left corner at the device's origin (through the viewport origin, which the drawings leave alone).
void PlacePicture(TCanvas& Canvas, const TRect& Bounds, double Scale = 1.0);

} // namespace kv
