#pragma once
// The pipes of a well installation: a full casing, a slotted filter pipe, a filter with horizontal
// slots, a cone between two diameters and a U-pipe (two legs joined by a bend). A pipe sits on the well
// axis or, when not centred, XOffSet millimetres (real size) beside it. The class is also the base of
// the special elements, the well cap and the well head, which reuse its record, colour, transparency,
// offsets and edge flags.
//
// Record (after the element record):
//   CasingType      uint8
//   Comment         string (short string before 2.0)
//   Color           int32
//   Transparent     uint8
//   SndDurchmesser  int32 (int16 before 2.0)
//   Arrow, RedBlue  uint8 each, from 6.2
//   DrawTopLine, DrawBottomLine  uint8 each, from 6.8 (before: both True)
// Centred is not stored: a centred pipe writes the offset at which it draws (0), so it stays on the axis.

#include "core/borehole/well_element.h"
#include "core/borehole/well_shapes.h"

#include <optional>

namespace kv {

enum TArrow : uint8_t { arNone, arLeftDown, arRightDown };

/// Which output a layout is for: the CAD export and the screen differ from paper in a few details.
enum TWellOutput : uint8_t { woPaper, woScreen, woCAD };

class TCasingSymbol : public TAusbauItem {
public:
    const TNumberRange& DiameterRange() const override;

    KV_CLASS(TCasingSymbol)
public:
    /// A white, centred full casing of 100 mm with both edges.
    TCasingSymbol();
    explicit TCasingSymbol(TBlank b) : TAusbauItem(b) {}
    static std::unique_ptr<TCasingSymbol> CreateWithValues(double ADepth, int32_t AScale, int32_t AWidth,
                                                           int32_t AXOffSet);

    int32_t SndDurchmesser() const { return FSndDurchmesser; }
    void SetSndDurchmesser(int32_t Value) { FSndDurchmesser = Value; }
    const QString& Comment() const { return FComment; }
    void SetComment(const QString& Value) { FComment = Value; }
    TAusbauSymbol CasingType() const { return FCasingType; }
    void SetCasingType(TAusbauSymbol Value) { FCasingType = Value; }
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value) { FTransparent = Value; }
    TColor Color() const { return FColor; }
    void SetColor(TColor Value) { FColor = Value; }
    TArrow Arrow() const { return FArrow; }
    void SetArrow(TArrow Value) { FArrow = Value; }
    bool RedBlue() const { return FRedBlue; }
    void SetRedBlue(bool Value) { FRedBlue = Value; }
    bool DrawTopLine() const { return FDrawTopLine; }
    void SetDrawTopLine(bool Value) { FDrawTopLine = Value; }
    bool DrawBottomLine() const { return FDrawBottomLine; }
    void SetDrawBottomLine(bool Value) { FDrawBottomLine = Value; }
    bool Centred() const { return FCentred; }
    void SetCentred(bool Value) { FCentred = Value; }
    int32_t Height() const { return GetHeight(); }

    /// The diameter at the horizontal scale; a U-pipe: two legs and the gap.
    int32_t GetWidth() const override;
    /// On the axis when centred, else moved by the offset.
    TRect GetDrawRect() const override;
    /// "Rohr 100 mm".
    QString GetListName() const override;
    int32_t GetClassID() const override { return 12; }
    int32_t GetSubTypeID() const override;
    void SetSubTypeID(int32_t Value) override;
    const TNumberRange* SubTypeRange() const override;
    /// To the pipe's top on its axis (DIP).
    TD2DMatrix3x2F GetTransformation() const override;
    /// In the pipe's own frame: from its top, centred on its axis.
    TD2DRectF GetDIP_Rect() const override;
    void Store(TStream& S) override;
    void Load(TStream& S) override;
    void Draw(TPoint OffSet, TCanvas& Canvas) override;
    void Draw(TDirect2DCanvas& Canvas) override;
    void DrawToDWG(TPoint OffSet, IAcadApplication& ACADapp, double FontHeight) override;
    int32_t Edit() override { return 1; }
    void SetupPanel(TInspectorBar* IB) override;
    void ReadPanel(TInspectorBar* IB) override;
    /// Whole millimetres of real size: the offset redirected.
    void SetXUserOffSet(int32_t Value) override;
    int32_t GetXUserOffSet() const override;
    QString GetCaption() const override { return FComment; }

    /// Bottom minus top of DrawRect.
    virtual int32_t GetHeight() const;
    /// The body as shapes relative to the zero line (the label is not part of it).
    virtual TWellShapes Shapes(TWellOutput Output) const;
    /// The hit shape on the screen, in the pipe's own frame.
    virtual TD2DGeometryPtr ScreenShape() const;

    void DumpFields(TObjectDumper& D) const override;

protected:
    /// The horizontal offset on paper: XOffSet x 10 div HorzScale.
    int32_t offsetX() const { return scaledMM(FXOffSet); }
    TColor fillColor() const { return FTransparent ? clNone : FColor; }
    /// The inspector's items 3 to 7 of "Darstellung": text, centred, offset, transparent, colour.
    void setupLookItems(TInspectorPanel* Panel);
    void readLookItems(TInspectorPanel* Panel);
    /// Visible: the part of the pipe's frame that can show (what the canvas shows, a CAD drawing's sheet,
    /// less the offset); the slots of filter pipes are placed only there. Null: everywhere.
    void addPipeShapes(TWellShapes& S, TWellOutput Output, const TRect* Visible = nullptr) const;

    /// While the pipe is drawn on a canvas with a bound or into a CAD drawing with a sheet: that bound in
    /// the pipe's frame, the part where Shapes places slots and hatch lines.
    mutable std::optional<TRect> fVisible;
    int32_t FSndDurchmesser = 0;
    QString FComment;
    TAusbauSymbol FCasingType = asHole;
    bool FTransparent = false;
    TColor FColor = 0;
    TArrow FArrow = arNone;
    bool FRedBlue = false;
    bool FDrawTopLine = false;
    bool FDrawBottomLine = false;
    bool FCentred = false;
};

/// The five entries of the pipe type list, in SubTypeID order.
const QStringList& PipeTypeNames();

} // namespace kv
