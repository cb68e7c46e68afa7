#pragma once
// A small picture-to-world transform: a picture rectangle in drawing units (1/10 mm), the world point
// (m) at the picture's left/bottom edge and a scale denominator, with conversions both ways, zooming
// about a point and fitting to a set of points. The mini map of a borehole sheet is one; the project
// draws its markers and fits it to the boreholes.
//
// World points are doubles: a national grid runs into the millions of metres, where a float keeps
// only about half a metre. Picture points and the scale are floats.

#include "core/foundation/kvd_types.h"
#include "platform/d2d/d2d_types.h"
#include "platform/rtl/stream.h"
#include "platform/rtl/types.h"

#include <cstdint>
#include <vector>

namespace kv {

class TCanvas;
class TInspectorBar;

class TTVGenericMap {
public:
    /// Scale 1000, picture (0, 0, 1000, 500), world origin (0, 0).
    TTVGenericMap();
    virtual ~TTVGenericMap() = default;

    float Scale() const { return FScale; }
    void SetScale(float Value) { FScale = Value; }
    const TD2DRectF& Pict() const { return FPict; }
    void SetPict(const TD2DRectF& Value) { FPict = Value; }
    const TDoublePoint& WorldOrigin() const { return FWorldOrigin; }
    void SetWorldOrigin(const TDoublePoint& Value) { FWorldOrigin = Value; }
    /// The picture's width and height in metres of the world.
    double WorldWidth() const;
    double WorldHeight() const;

    /// (scale x P.x / 10000 + origin x, (picture bottom - P.y) x scale / 10000 + origin y).
    virtual TDoublePoint PictToWorld(TD2DPoint2F P) const;
    /// ((W.x - origin x) / scale x 10000, picture bottom - (W.y - origin y) / scale x 10000); a scale
    /// of 0 maps every point to (0, picture bottom).
    virtual TD2DPoint2F WorldToPict(TDoublePoint W) const;
    /// Zooms to NewScale keeping the world point W where it is.
    virtual void SetScaleWorldPoint(TDoublePoint W, float NewScale);
    /// Zooms to NewScale keeping the world point under the picture point P.
    virtual void SetScalePictPoint(TD2DPoint2F P, float NewScale);
    /// Zooms to NewScale about the centre of the world window.
    virtual void SetScaleCenter(float NewScale);
    /// Fits the transform to Points[0..High] with Margin drawing units on every side: one point (or
    /// points that all coincide) is centred at the current scale; several are fitted into the
    /// picture less the margins and centred across the other direction. Nothing when High < 0 or the
    /// margins leave no room.
    virtual void ScaleToPoints(const TDoublePoint* Points, int32_t High, float Margin);
    void ScaleToPoints(const std::vector<TDoublePoint>& Points, float Margin) {
        ScaleToPoints(Points.data(), static_cast<int32_t>(Points.size()) - 1, Margin);
    }

protected:
    float FScale = 0;
    TD2DRectF FPict;
    TDoublePoint FWorldOrigin;
};

enum TCoordinateSystem : uint8_t { csXY, csRechtsHoch };

/// The location map of a borehole sheet. It has no stored fields, no settings panel and no drawing of
/// its own in this version; the project places a marker per borehole with WorldToPict.
class TMiniMap : public TTVGenericMap {
public:
    /// Not visible, marker size 12, coordinates X/Y.
    TMiniMap();

    bool Visible() const { return FVisible; }
    void SetVisible(bool Value) { FVisible = Value; }
    int32_t MarkerSize() const { return FMarkerSize; }
    void SetMarkerSize(int32_t Value) { FMarkerSize = Value; }
    TCoordinateSystem CoordinateSystem() const { return FCoordinateSystem; }
    void SetCoordinateSystem(TCoordinateSystem Value) { FCoordinateSystem = Value; }

    /// Nothing is stored: the mini map is not part of the project file.
    virtual void Store(TStream& S) const;
    virtual void Load(TStream& S);
    /// When visible, only makes the canvas brush transparent.
    virtual void Draw(TPoint Offset, TCanvas& Canvas);
    virtual void SetupPanel(TInspectorBar& Bar, bool CreatePanels);
    virtual void ReadPanel(TInspectorBar& Bar);

private:
    bool FVisible = false;
    int32_t FMarkerSize = 0;
    TCoordinateSystem FCoordinateSystem = csXY;
};

} // namespace kv
