#pragma once
// The text renderer of soil descriptions on screen: draws glyph runs in the canvas font's colour and
// turns the strike-through decoration into the bar over strong ("#"-marked) words.

#include "platform/d2d/direct2d_canvas.h"
#include "platform/d2d/text_layout.h"

namespace kv {

class TGeoTextRenderer : public TDWriteTextRenderer {
public:
    /// The canvas drawn on; set immediately before each use. Without one nothing is drawn.
    TDirect2DCanvas* Canvas = nullptr;

    void DrawGlyphRun(TD2DPoint2F BaselineOrigin, const QGlyphRun& GlyphRun) override;
    /// Nothing: the renderer draws no underlines.
    void DrawUnderline(TD2DPoint2F BaselineOrigin, const TDWriteDecoration& Underline) override;
    /// The overline bar: from x = 0 to the run's width and from y = 3.5 x the decoration's offset to that
    /// plus its thickness, at the baseline origin, outlined at width 0.2 and filled in the font colour.
    void DrawStrikethrough(TD2DPoint2F BaselineOrigin, const TDWriteDecoration& Strikethrough) override;
};

/// The one renderer of the program.
TGeoTextRenderer& GeoTextRenderer();

} // namespace kv
