#pragma once
// The heights the wrapping text routines give a text, measured on the canvas it is meant for without
// drawing it: on paper FitTextToWidth and DrawTextInRect (gdi_helpers.h), on screen D2DIndentedText
// (d2d_tools.h). A text is fitted into its cell by them.

#include "platform/rtl/types.h"

#include <QString>
#include <cstdint>

namespace kv {

class TCanvas;
class TDirect2DCanvas;

/// The height FitTextToWidth (without an indent, DrawTextInRect) gives the text in Rect.
int32_t FittedTextHeight(TCanvas& Canvas, const QString& Text, const TRect& Rect, int32_t Indent);
/// The height D2DIndentedText gives Text (Indent 0: the text wrapped to Width).
float D2DIndentedTextHeight(const TDirect2DCanvas& Canvas, const QString& Text, float Indent, float Width);

} // namespace kv
