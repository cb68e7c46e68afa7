/*
 * Draws the glyph runs and strikethroughs of a text on the current canvas in its font's brush;
 * without a canvas nothing is drawn, and underlines are left out.
 */
#include "core/foundation/geo_text_renderer.h"

namespace kv {

void TGeoTextRenderer::DrawGlyphRun(TD2DPoint2F BaselineOrigin, const QGlyphRun& GlyphRun) {
    if (!Canvas) return;
    Canvas->RenderTarget().DrawGlyphRun(BaselineOrigin, GlyphRun, Canvas->Font().Brush().get());
}

void TGeoTextRenderer::DrawUnderline(TD2DPoint2F, const TDWriteDecoration&) {}

void TGeoTextRenderer::DrawStrikethrough(TD2DPoint2F BaselineOrigin, const TDWriteDecoration& Strikethrough) {
    if (!Canvas) return;
    // The offset is stretched 3.5 times: -2 at a baseline of 100 puts the bar's top at 93.
    const float top = BaselineOrigin.y + 3.5f * Strikethrough.offset;
    const TD2DRectF bar{BaselineOrigin.x, top, BaselineOrigin.x + Strikethrough.width,
                        top + Strikethrough.thickness};
    auto brush = Canvas->Font().Brush();
    TD2DRenderTarget& rt = Canvas->RenderTarget();
    rt.DrawRectangle(bar, brush.get(), 0.2f);
    rt.FillRectangle(bar, brush.get());
}

TGeoTextRenderer& GeoTextRenderer() {
    // Created on the first call and shared by all callers.
    static TGeoTextRenderer renderer;
    return renderer;
}

} // namespace kv
