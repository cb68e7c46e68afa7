#include "platform/d2d/stroke_style.h"

#include <algorithm>

namespace kv {

namespace {

Qt::PenCapStyle qtCap(TD2DCapStyle Cap) {
    switch (Cap) {
    case TD2DCapStyle::Flat:
        return Qt::FlatCap;
    case TD2DCapStyle::Square:
        return Qt::SquareCap;
    case TD2DCapStyle::Round:
    case TD2DCapStyle::Triangle:
        return Qt::RoundCap;
    }
    return Qt::FlatCap;
}

Qt::PenJoinStyle qtJoin(TD2DLineJoin Join) {
    switch (Join) {
    case TD2DLineJoin::Miter:
        return Qt::MiterJoin;
    case TD2DLineJoin::Bevel:
        return Qt::BevelJoin;
    case TD2DLineJoin::Round:
        return Qt::RoundJoin;
    case TD2DLineJoin::MiterOrBevel:
        return Qt::SvgMiterJoin;
    }
    return Qt::MiterJoin;
}

// Qt draws nothing for a dash of length zero; a dot needs a tiny length to carry its caps.
constexpr float MinDash = 1.0f / 1024;

} // namespace

TD2DStrokeStyle::TD2DStrokeStyle(const TD2DStrokeStyleProperties& Properties, std::vector<float> Dashes)
    : FProperties(Properties), FDashes(std::move(Dashes)) {}

std::vector<float> TD2DStrokeStyle::Dashes() const {
    switch (FProperties.dashStyle) {
    case TD2DDashStyle::Solid:
        return {};
    case TD2DDashStyle::Dash:
        return {2, 2};
    case TD2DDashStyle::Dot:
        return {0, 2};
    case TD2DDashStyle::DashDot:
        return {2, 2, 0, 2};
    case TD2DDashStyle::DashDotDot:
        return {2, 2, 0, 2, 0, 2};
    case TD2DDashStyle::Custom:
        return FDashes;
    }
    return {};
}

QPen TD2DStrokeStyle::MakePen(const QBrush& Brush, float Width, const TD2DStrokeStyle* Style) {
    QPen pen(Brush, Width);
    pen.setCosmetic(false);
    if (!Style) {
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        pen.setMiterLimit(10);
        return pen;
    }
    std::vector<float> dashes = Style->Dashes();
    // An odd count repeats once more, as the pattern alternates on and off.
    if (dashes.size() % 2 == 1) dashes.insert(dashes.end(), dashes.begin(), dashes.end());
    float total = 0;
    for (float d : dashes)
        total += std::max(d, 0.0f);
    const bool dashed = !dashes.empty() && total > 0;
    // Qt has one cap for line ends and dash ends: dashed lines take the dash cap.
    pen.setCapStyle(qtCap(dashed ? Style->DashCap() : Style->StartCap()));
    pen.setJoinStyle(qtJoin(Style->LineJoin()));
    pen.setMiterLimit(Style->MiterLimit());
    if (dashed) {
        QList<qreal> pattern;
        for (size_t i = 0; i < dashes.size(); ++i) {
            float d = std::max(dashes[i], 0.0f);
            if (i % 2 == 0) d = std::max(d, MinDash);
            pattern << d;
        }
        pen.setDashPattern(pattern);
        pen.setDashOffset(Style->DashOffset());
    }
    return pen;
}

} // namespace kv
