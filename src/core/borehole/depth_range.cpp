#include "core/borehole/depth_range.h"

#include "core/borehole/well_pipe.h"
#include "core/borehole/well_special.h"
#include "core/logsymbols/depth_symbol.h"
#include "core/logsymbols/sample_symbol.h"
#include "platform/rtl/format_float.h"
#include "platform/ui/message_service.h"

#include <cmath>

namespace kv {

bool DepthRangeOf(const TDrawItem& Item, double ADepth, double ASndDepth, double& Top, double& Bottom) {
    if (dynamic_cast<const TRangeSymbol*>(&Item)) {
        // from Depth down to SndDepth
        Top = ADepth;
        Bottom = ASndDepth;
    } else if (dynamic_cast<const TSampleSymbol*>(&Item)) {
        // from SndDepth, when it names a top, down to Depth
        if (!(ASndDepth > NoSampleTop)) return false;
        Top = ASndDepth;
        Bottom = ADepth;
    } else if (dynamic_cast<const TCasingSymbol*>(&Item) && !dynamic_cast<const TSEBAKappe*>(&Item)) {
        // a pipe or special element from SndDepth down to Depth; a cap's SndDepth is where its
        // dimension points to
        Top = ASndDepth;
        Bottom = ADepth;
    } else {
        return false;
    }
    return std::isfinite(Top) && std::isfinite(Bottom);
}

QString DepthRangeFault(const TDrawItem& Item, double ADepth, double ASndDepth) {
    double top = 0, bottom = 0;
    if (!DepthRangeOf(Item, ADepth, ASndDepth, top, bottom) || top <= bottom) return {};
    return QStringLiteral("Die Oberkante (%1 m) liegt tiefer als die Unterkante (%2 m).")
        .arg(FormatFloat(QStringLiteral("0.00"), top), FormatFloat(QStringLiteral("0.00"), bottom));
}

bool AcceptsDepths(const TDrawItem& Item, double ADepth, double ASndDepth) {
    const QString fault = DepthRangeFault(Item, ADepth, ASndDepth);
    if (fault.isEmpty()) return true;
    ShowError(fault + QStringLiteral(" Die Tiefen bleiben unverändert."));
    return false;
}

} // namespace kv
