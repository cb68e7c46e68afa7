// The site map on paper and on screen.

#include "core/project/site_map.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/canvas.h"

namespace kv {

void TMap::Draw(TCanvas&) {}

void TMap::Draw(TDirect2DCanvas&) {}

void TMap::DrawToMeta(TCanvas& Canvas) {
    Canvas.SetWindowOrgEx(fLeft, fTop);
    Draw(Canvas);
}

} // namespace kv
