// The layer log sheet's pages in the form the layer-list style chooses.

#include "core/documents/log_sheet.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/canvas.h"

namespace kv {

void TVerzeichnis::Draw(TCanvas&, const QString&, const QString&, const QString&, const QString&,
                        const QString&, const QString&, const QString&) {}

void TVerzeichnis::Draw(TDirect2DCanvas&, const QString&, const QString&, const QString&, const QString&,
                        const QString&, const QString&, const QString&) {}

void TVerzeichnis::DrawPage(TCanvas&, int32_t, const QString&, const QString&, const QString&,
                            const QString&, const QString&, const QString&, const QString&) {}

void TVerzeichnis::DrawPage(TDirect2DCanvas&, int32_t, const QString&, const QString&, const QString&,
                            const QString&, const QString&, const QString&, const QString&) {}

} // namespace kv
