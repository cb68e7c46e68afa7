#pragma once
// Elements of a well sketch that are not pipes: the special element (a pump, a cap, a concrete block,
// a manhole or a local pour of filter material, each edge switchable) and the lockable well cap, a
// fixed outline at one depth with an optional dimension to a second depth.
//
// Records: a special element writes the pipe record, then DrawRightLine and DrawLeftLine (uint8 each,
// from 6.8; before: a pour has no edges, every other kind both side edges). The well cap writes the
// pipe record; its SndDepth is NaN when it shows no dimension.

#include "core/borehole/well_pipe.h"

namespace kv {

class TAusbauSpecial : public TCasingSymbol {
    KV_CLASS(TAusbauSpecial)
public:
    /// A cap with a wall of 50 mm and both side edges.
    TAusbauSpecial();
    explicit TAusbauSpecial(TBlank b) : TCasingSymbol(b) {}
    static std::unique_ptr<TAusbauSpecial> CreateWithValues(double ADepth, int32_t AScale, int32_t AWidth,
                                                            int32_t AXOffSet);

    bool DrawLeftLine() const { return FDrawLeftLine; }
    void SetDrawLeftLine(bool Value) { FDrawLeftLine = Value; }
    bool DrawRightLine() const { return FDrawRightLine; }
    void SetDrawRightLine(bool Value) { FDrawRightLine = Value; }
    /// A pour of filter material (kinds 1, 2, 3, 9, 10).
    bool IsPour() const;

    /// A cap while KappeOK is on: its top; everything else: Depth.
    double GetBaseDepth() const override;
    double GetAusbauDepth() const override { return GetBaseDepth(); }
    /// "Pumpe 100 mm".
    QString GetListName() const override;
    int32_t GetClassID() const override { return 13; }
    int32_t GetSubTypeID() const override;
    void SetSubTypeID(int32_t Value) override;
    const TNumberRange* SubTypeRange() const override;
    void Store(TStream& S) override;
    void Load(TStream& S) override;
    void SetupPanel(TInspectorBar* IB) override;
    void ReadPanel(TInspectorBar* IB) override;
    TWellShapes Shapes(TWellOutput Output) const override;

    void DumpFields(TObjectDumper& D) const override;

private:
    bool FDrawRightLine = false;
    bool FDrawLeftLine = false;
};

class TSEBAKappe : public TCasingSymbol {
    KV_CLASS(TSEBAKappe)
public:
    /// No dimension (SndDepth NaN).
    TSEBAKappe();
    explicit TSEBAKappe(TBlank b) : TCasingSymbol(b) {}
    static std::unique_ptr<TSEBAKappe> CreateWithValues(double ADepth, int32_t AScale, int32_t AWidth,
                                                        int32_t AXOffSet);

    /// 40 units above to 20 below the reference line at Depth, 20 wider than the pipe on each side.
    TRect GetDrawRect() const override;
    QString GetListName() const override { return QStringLiteral("SEBA-Kappe"); }
    int32_t GetClassID() const override { return 14; }
    /// To the reference line on the cap's axis.
    TD2DMatrix3x2F GetTransformation() const override;
    TD2DRectF GetDIP_Rect() const override;
    void SetupPanel(TInspectorBar* IB) override;
    void ReadPanel(TInspectorBar* IB) override;
    TWellShapes Shapes(TWellOutput Output) const override;
};

/// The eight entries of the special element's type list.
const QStringList& SpecialTypeNames();

} // namespace kv
