#pragma once
// The well head chamber at the top of a well: a concrete chamber with walls of a given thickness,
// optionally narrowing upwards in a cone to a smaller opening, a manhole frame with a domed lid and a
// vent pipe with a hat. Durchmesser is the chamber's, SndDurchmesser the opening's diameter (mm).
//
// Record: the pipe record, then ConeLength (float64), ConeAlignment (uint8), CementTickness (int32),
// DeleteInner, DrawManhole (uint8 each), ManholeWidth (int32), DrawVent (uint8), CapColor (int32).

#include "core/borehole/well_pipe.h"
#include "platform/rtl/number_input.h"

namespace kv {

/// Which wall of the chamber carries the cone's slope (scoped: the text alignment owns taCenter).
enum class TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };

class TWellHead : public TCasingSymbol {
    KV_CLASS(TWellHead)
public:
    /// 1000 mm narrowing to 800 mm over a centred cone of 0.5 m; silver walls of 3 mm, white inside,
    /// a manhole of 600 mm and a vent with navy lid and hat.
    TWellHead();
    explicit TWellHead(TBlank b) : TCasingSymbol(b) {}
    /// A new head always spans 0 to 2 m (ADepth is not used).
    static std::unique_ptr<TWellHead> CreateWithValues(double ADepth, int32_t AScale, int32_t AWidth,
                                                       int32_t AXOffSet);

    double ConeLength() const { return FConeLength; }
    void SetConeLength(double Value) { FConeLength = Value; }
    TAlignment ConeAlignment() const { return FConeAlignment; }
    void SetConeAlignment(TAlignment Value) { FConeAlignment = Value; }
    int32_t CementTickness() const { return FCementTickness; }
    void SetCementTickness(int32_t Value) { FCementTickness = Value; }
    bool DeleteInner() const { return FDeleteInner; }
    void SetDeleteInner(bool Value) { FDeleteInner = Value; }
    bool DrawManhole() const { return FDrawManhole; }
    void SetDrawManhole(bool Value) { FDrawManhole = Value; }
    int32_t ManholeWidth() const { return FManholeWidth; }
    void SetManholeWidth(int32_t Value) { FManholeWidth = Value; }
    bool DrawVent() const { return FDrawVent; }
    void SetDrawVent(bool Value) { FDrawVent = Value; }
    TColor CapColor() const { return FCapColor; }
    void SetCapColor(TColor Value) { FCapColor = Value; }

    QString GetListName() const override { return QStringLiteral("Brunnenstube"); }
    int32_t GetClassID() const override { return 15; }
    void Store(TStream& S) override;
    void Load(TStream& S) override;
    void SetupPanel(TInspectorBar* IB) override;
    void ReadPanel(TInspectorBar* IB) override;
    TWellShapes Shapes(TWellOutput Output) const override;
    /// The outer outline.
    TD2DGeometryPtr ScreenShape() const override;

    /// The chamber's outer and inner outline (drawing units, relative to the zero line) and the inner
    /// top corners that the manhole and the vent stand on. A cone of height 0 is no cone.
    struct TOutline {
        std::vector<TPoint> Outer, Inner;
        TPoint InnerTopLeft, InnerTopRight;
    };
    TOutline Outline() const;
    /// The wall's thickness as drawn (1/10 mm): the stored one, held below half the chamber as drawn
    /// now (else the inner outline turns inside out); the stored value is never changed by it.
    int32_t DrawnWall() const;

    void DumpFields(TObjectDumper& D) const override;

private:
    double FConeLength = 0;
    int32_t FCementTickness = 0;
    /// The inspector's range of the wall, as the panel was last filled (the item keeps its address).
    bool FDeleteInner = false;
    bool FDrawManhole = false;
    int32_t FManholeWidth = 0;
    bool FDrawVent = false;
    TColor FCapColor = 0;
    TAlignment FConeAlignment = TAlignment::taLeftJustify;
};

} // namespace kv
