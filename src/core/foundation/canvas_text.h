#pragma once
// Text routines on the paper canvas: word-wrapped text with overlined ("#"-marked) words, fitting,
// aligned text, index text and the cross-hair. Coordinates are the canvas's logical units; the
// routines draw with the canvas's current font, pen and brush.

#include "platform/gdi/canvas.h"

#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>

namespace kv {

/// The font height (signed as given: negative an em height, positive a cell height) at which a text
/// is no wider than Width: Height itself when the text fits or Width is not positive, else smaller,
/// but not below Least (a magnitude). WidthAt measures the text at a height.
int32_t FittedFontHeight(int32_t Height, double Width, int32_t Least,
                         const std::function<double(int32_t Height)>& WidthAt);

/// Makes the canvas font smaller, down to half its height, until Text is no wider than Width; for
/// the paper and the screen canvas (their fonts have a signed Height and they measure TextWidth).
template <class TAnyCanvas> void ShrinkFontToWidth(TAnyCanvas& Canvas, const QString& Text, double Width) {
    auto& font = Canvas.Font();
    const auto least = static_cast<int32_t>(std::abs(static_cast<int64_t>(font.Height)) / 2);
    font.Height = FittedFontHeight(font.Height, Width, least, [&](int32_t H) {
        font.Height = H;
        return static_cast<double>(Canvas.TextWidth(Text));
    });
}

/// Word-wrapped, left-aligned text in Rect, vertically centred when it fits, "#"-marked words
/// overlined. Returns how much taller than Rect the text is (0 when it fits); nothing is clipped.
int32_t DrawWrappedText(TCanvas& Canvas, const QString& Text, const TRect& Rect);

/// The largest number of leading characters whose width does not exceed Width, at least 1; the
/// whole length when the whole text fits (0 for an empty text).
int32_t FitCharCount(TCanvas& Canvas, const QString& Text, int32_t Width);

/// Text with a bar over the word before each "#" (the "#" itself is not drawn).
void OverlinedTextOut(TCanvas& Canvas, int32_t X, int32_t Y, const QString& Text);

/// Mode 0: the text starts at X; 1: it ends at X; 2: centred on X; 3: the part up to and including
/// the first comma ends at X and the rest starts at X (no comma: as 0). Other modes draw nothing.
void AlignedTextOut(TCanvas& Canvas, int32_t X, int32_t Y, const QString& Text, int32_t Mode);

/// Text whose Count characters from position From (from 1) are drawn in a smaller font, lowered by
/// half a text height when Lowered (an index), else standing high (an exponent). Returns the width.
int32_t TextOutWithIndex(TCanvas& Canvas, int32_t X, int32_t Y, const QString& Text, int32_t From,
                         int32_t Count, bool Lowered);

/// A dotted black cross of half-length R at (X, Y).
void DrawCrossHair(TCanvas& Canvas, int32_t X, int32_t Y, int32_t R);

} // namespace kv
