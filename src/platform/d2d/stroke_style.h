#pragma once
// Stroke styles: caps, joins, miter limit and dash pattern of outlines drawn on a render target.

#include <QBrush>
#include <QPen>
#include <memory>
#include <vector>

namespace kv {

enum class TD2DCapStyle { Flat, Square, Round, Triangle };
enum class TD2DLineJoin { Miter, Bevel, Round, MiterOrBevel };
/// The dash styles; dash lengths are in stroke widths (dash 2 on 2 off, dot 0 on 2 off,
/// dash-dot 2 2 0 2, dash-dot-dot 2 2 0 2 0 2); Custom takes the dashes given.
enum class TD2DDashStyle { Solid, Dash, Dot, DashDot, DashDotDot, Custom };

struct TD2DStrokeStyleProperties {
    TD2DCapStyle startCap = TD2DCapStyle::Flat;
    TD2DCapStyle endCap = TD2DCapStyle::Flat;
    TD2DCapStyle dashCap = TD2DCapStyle::Flat;
    TD2DLineJoin lineJoin = TD2DLineJoin::Miter;
    float miterLimit = 10.0f;
    TD2DDashStyle dashStyle = TD2DDashStyle::Solid;
    float dashOffset = 0.0f; ///< in stroke widths
};

class TD2DStrokeStyle {
public:
    /// Dashes (on, off, ... in stroke widths) are used with TD2DDashStyle::Custom only.
    explicit TD2DStrokeStyle(const TD2DStrokeStyleProperties& Properties, std::vector<float> Dashes = {});

    const TD2DStrokeStyleProperties& Properties() const { return FProperties; }
    TD2DCapStyle StartCap() const { return FProperties.startCap; }
    TD2DCapStyle EndCap() const { return FProperties.endCap; }
    TD2DCapStyle DashCap() const { return FProperties.dashCap; }
    TD2DLineJoin LineJoin() const { return FProperties.lineJoin; }
    float MiterLimit() const { return FProperties.miterLimit; }
    TD2DDashStyle DashStyle() const { return FProperties.dashStyle; }
    float DashOffset() const { return FProperties.dashOffset; }
    /// The dash pattern in stroke widths: the custom dashes or those of the dash style; empty when solid.
    std::vector<float> Dashes() const;

    /// A pen for Qt: Brush at Width (DIP) with this style; Style may be null (solid, flat caps,
    /// miter joins, limit 10).
    static QPen MakePen(const QBrush& Brush, float Width, const TD2DStrokeStyle* Style);

private:
    TD2DStrokeStyleProperties FProperties;
    std::vector<float> FDashes;
};

using TD2DStrokeStylePtr = std::shared_ptr<TD2DStrokeStyle>;

} // namespace kv
