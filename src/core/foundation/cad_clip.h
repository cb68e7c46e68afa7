#pragma once
// The clip of the CAD entity writers (cad_export.h): an area fill's tiles are cut at the area's edges.

#include <cstdint>
#include <optional>

namespace kv {

class IAcadApplication;
class IAcadDocument;

/// A box in drawing coordinates (y upwards): Left <= Right, Bottom <= Top.
struct TCadBox {
    double Left = 0, Bottom = 0, Right = 0, Top = 0;
};

/// Cuts what the entity writers of cad_export.h add to the active drawing to the page rectangle
/// (X1, Y1)-(X2, Y2) (1/10 mm, y downwards) for the life of the object, within a clip already set; the
/// previous clip holds again afterwards. Lines and outlines are cut at the box's edges, fills and hatches
/// to their part inside it; a circle, ellipse or arc that crosses an edge is written as the polygon or
/// polyline of its part inside; texts are not cut.
class TCadClip {
public:
    TCadClip(IAcadApplication& App, int64_t X1, int64_t Y1, int64_t X2, int64_t Y2);
    ~TCadClip();
    TCadClip(const TCadClip&) = delete;
    TCadClip& operator=(const TCadClip&) = delete;

    /// The clip of the writers on a drawing; none when no TCadClip holds for it.
    static std::optional<TCadBox> Of(const IAcadDocument& Document);

private:
    const IAcadDocument* FDocument;
};

} // namespace kv
