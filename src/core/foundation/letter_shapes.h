#pragma once
// The soil groups' ovals and the soil classes' boxes beside the log and in the legend, with their letters
// fitted into them: one layout for paper and screen.

#include "core/foundation/stream_font.h"
#include "core/foundation/text_box.h"

#include <QString>
#include <cstdint>

namespace kv {

/// Their sizes (1/10 mm): an oval LetterOvalWidth wide, a box LetterBoxWidth, both LetterShapeHeight high.
constexpr int32_t LetterOvalWidth = 75;
constexpr int32_t LetterBoxWidth = 50;
constexpr int32_t LetterShapeHeight = 50;
/// The letters of an oval or a box: bold Arial 3 mm.
TStreamFont LetterShapeFont();
/// The letters of an oval or a box fitted within its outline (smaller, then cut with "…"), the same on
/// paper and on screen; DX and DY: the offset of the layout's box from the shape's top-left (1/10 mm).
TTextBoxLayout LetterShapeText(const QString& Text, bool Ellipse, double& DX, double& DY);

} // namespace kv
