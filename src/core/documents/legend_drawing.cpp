// The legend drawn page by page on paper and screen, and as one drawing into the CAD export.

#include "core/documents/legend.h"
#include "platform/cad/cad_application.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/canvas.h"

namespace kv {

void TLegend::Draw(TCanvas&) {}

void TLegend::Draw(TDirect2DCanvas&) {}

void TLegend::DrawToDWG(TCanvas*, IAcadApplication&) {}

} // namespace kv
