#pragma once
// The bore hole itself and what fills the space around the pipes: a hole section (a depth interval
// drilled with one diameter; its top follows from the section above) and an annular filling (a depth
// interval filled with one material, drawn with the library's well fill 500 + kind over the largest
// hole diameter; the sketch clears it outside narrower sections and places its label on the hole wall).
//
// Records: a section writes the element record only; a filling then its kind (uint8) and its comment
// (string; a short string before 2.0).

#include "core/borehole/well_element.h"

namespace kv {

class THoleSymbol : public TAusbauItem {
public:
    const TNumberRange& DiameterRange() const override;

    KV_CLASS(THoleSymbol)
public:
    THoleSymbol() = default;
    explicit THoleSymbol(TBlank b) : TAusbauItem(b) {}
    static std::unique_ptr<THoleSymbol> CreateWithValues(double ADepth, int32_t AScale, int32_t AWidth,
                                                         int32_t AXOffSet);

    /// "Bohrung 150 mm".
    QString GetListName() const override;
    /// Identity: sections draw in the zero line's frame.
    TD2DMatrix3x2F GetTransformation() const override { return {}; }
    /// The two walls, then the label and the marks.
    void Draw(TPoint OffSet, TCanvas& Canvas) override;
    /// The screen part of a section beside the sketch's outline: its hit shape (the walls), label and
    /// hover highlight.
    void Draw(TDirect2DCanvas& Canvas) override;
    void DrawToDWG(TPoint OffSet, IAcadApplication& ACADapp, double FontHeight) override;
    int32_t Edit() override { return 1; }
    /// Hit within a stroke of 6 DIP along the walls' outline.
    TCursorPos D2IsHit(TD2DPoint2F Coordinates, const TD2DMatrix3x2F& Transform,
                       TDrawItem*& HitItem) override;
    void SetupPanel(TInspectorBar* IB) override;
    void ReadPanel(TInspectorBar* IB) override;
    /// "Bohrung Ø 150 mm", without the standard text "Ø 150 mm".
    QString GetCaption() const override;

    /// Paints white over the filling outside this section's walls (MaxDurchmesser: the largest section
    /// diameter in mm).
    virtual void DeleteOutFilling(TPoint OffSet, TCanvas& Canvas, int32_t MaxDurchmesser);
};

class TFillSymbol : public TAusbauItem {
    KV_CLASS(TFillSymbol)
public:
    /// Filter gravel, no comment.
    TFillSymbol();
    explicit TFillSymbol(TBlank b) : TAusbauItem(b) {}
    static std::unique_ptr<TFillSymbol> CreateWithValues(double ADepth, int32_t AScale, int32_t AWidth,
                                                         int32_t AXOffSet);

    TAusbauSymbol FillType() const { return FFillType; }
    void SetFillType(TAusbauSymbol Value) { FFillType = Value; }
    const QString& Comment() const { return FComment; }
    void SetComment(const QString& Value) { FComment = Value; }
    /// The library symbol of the material.
    int32_t FillSymbolID() const { return 500 + FFillType; }

    /// Value in drawing units: Durchmesser := Round(Value / 10 x HorzScale).
    void SetWidth(int32_t Value) override;
    QString GetListName() const override { return GetCaption(); }
    int32_t GetSubTypeID() const override;
    void SetSubTypeID(int32_t Value) override;
    const TNumberRange* SubTypeRange() const override;
    TD2DMatrix3x2F GetTransformation() const override { return {}; }
    void Store(TStream& S) override;
    void Load(TStream& S) override;
    /// The material's fill over DrawRect, then the marks (the label is drawn by the sketch).
    void Draw(TPoint OffSet, TCanvas& Canvas) override;
    void DrawToDWG(TPoint OffSet, IAcadApplication& ACADapp, double FontHeight) override;
    int32_t Edit() override { return 1; }
    void SetupPanel(TInspectorBar* IB) override;
    void ReadPanel(TInspectorBar* IB) override;
    /// The standard text of the material (when used), then a blank and the comment.
    QString GetCaption() const override;

    /// The label with its dot on the wall of the section at the label's depth (HoleDiameter in mm);
    /// nothing for "ohne Füllung".
    virtual void DrawSpecialBeschriftung(TCanvas& Canvas, TPoint OffSet, int32_t HoleDiameter);
    virtual void DrawSpecialLabel(TDirect2DCanvas& Canvas, int32_t HoleDiameter);
    virtual void DrawToDWGSpecialBeschriftung(IAcadApplication& ACADapp, TPoint OffSet, double FontHeight,
                                              int32_t HoleDiameter);

    void DumpFields(TObjectDumper& D) const override;

private:
    TAusbauSymbol FFillType = asHole;
    QString FComment;
};

/// The standard caption of a filling kind ("undefiniert" for kinds that are none).
QString FillingCaption(TAusbauSymbol Kind);
/// The seven entries of the material list, in list order.
const QStringList& FillingMaterialNames();

} // namespace kv
