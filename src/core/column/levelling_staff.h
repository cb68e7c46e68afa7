#pragma once
#include <cstdint>
// The levelling staff beside a borehole column or a cross-section: a narrow scale of alternating black
// and white boxes (or a ruler line with ticks), one per graduation interval, labelled with altitudes in
// the owner's altitude system or with depths below the surface, from the column top to its bottom. It
// asks its owner through four callbacks for the altitude system, the altitude of the top, the depth
// and the scale, so that it always spans the whole column. Drawn on the normal side (labels to the
// left) or mirrored to the other side of the column origin (labels to the right).
//
// Record: the special-symbol record, then
//   RodType      1 byte (0 boxes, 1 ruler)
//   ScaleUnit    float64, the manual interval in metres
//   Display      1 byte
//   AutoScale    1 byte
//   AltSystem    1 byte           } from 3.0 (FileAtLeast30); before: one sea-level flag byte
//   reserved     2 x 8 bytes      } (1 = sea level, else the surface), and the staff is not hooked
//   Hooked       1 byte           }

#include "core/logsymbols/special_symbol.h"

namespace kv {

enum TRodType : uint8_t { rtNormal, rtLineal };

/// Registers the staff's stored class.
void RegisterLevellingStaffClass();

/// The graduation of a staff: what every drawing of it shares.
struct TRodGraduation {
    double Step = 0;   ///< drawing units per interval
    double Unit = 0;   ///< metres per interval
    double Alt = 0;    ///< altitude of the column top
    double First = 0;  ///< the first graduation value at or above Alt
    int32_t Shift = 0; ///< drawing units by which the first mark lies above the column top
    int32_t Scale = 0; ///< the scale the graduation is computed for
    int32_t Count = 0; ///< segments down to the column's depth; the closing mark is mark Count
    bool Surface = false;

    /// Label of mark I: the altitude, or on the surface system the depth below it; DecimalsOf rules.
    QString Label(int32_t I, int32_t Decimals) const;
    /// 0 when the interval has no fractional part, else 2 (the screen allows 0.001).
    int32_t Decimals(bool Screen) const;
};

class TStadiaRod : public TSpecialSymbol {
    KV_CLASS(TStadiaRod)
public:
    /// Scale 100, depth 1 (second 2), boxes, shown, auto-scaled, hooked, surface system, 1 m interval.
    TStadiaRod();
    explicit TStadiaRod(TBlank);
    static std::unique_ptr<TStadiaRod> CreateWithValues(double ADepth, int32_t AScale, int32_t AWidth,
                                                        int32_t AXOffSet);

    TRodType RodType() const { return FRodType; }
    void SetRodType(TRodType Value) { FRodType = Value; }
    double ScaleUnit() const { return FScaleUnit; }
    void SetScaleUnit(double Value) { FScaleUnit = Value; }
    /// How far left the labels may reach, from the x the staff is drawn at (the log's left; the sheet's
    /// edge in the log view): a label that would reach further is set smaller, then cut. INT64_MIN: no
    /// bound. Set by the log before each drawing; not stored.
    void SetLabelLeft(int64_t Value) { FLabelLeft = Value; }
    /// How far down the labels may reach, from the y the staff is drawn at (the log's zero line; the
    /// sheet's printable foot in the log view): a label that would reach further is left out, as the
    /// staff's marks run on past the sheet. INT64_MAX: no bound. Set by the log before each drawing; not
    /// stored.
    void SetLabelFoot(int64_t Value) { FLabelFoot = Value; }
    bool Visible() const { return FDisplay; }
    void SetVisible(bool Value) { FDisplay = Value; }
    bool AutoScale() const { return FAutoScale; }
    void SetAutoScale(bool Value) { FAutoScale = Value; }
    bool Hooked() const { return FHooked; }
    void SetHooked(bool Value) { FHooked = Value; }
    /// The owner's system while hooked (and the owner answers), else the staff's own.
    virtual TAltSystem AltSystem() const;
    void SetAltSystem(TAltSystem Value) { FAltSystem = Value; }

    // The owner's answers; an unset callback leaves the stored value (altitude 0).
    TAltSystemFunc OnGetAltSystem;
    TAltValueFunc OnGetAltValue;
    TDblValueFunc OnGetDepthValue;
    TIntFunc OnGetScaleValue;

    /// The graduation as the drawings use it. An interval of 0 or less (or none at all) draws with
    /// the default interval of 1 m, a scale of 0 or less at the default 1:100.
    TRodGraduation Graduation() const;
    /// Drawing units by which the first mark lies above the column top.
    int32_t YShift() const { return Graduation().Shift; }
    int32_t GetYShift() const { return YShift(); }

    /// The staff's dialog (the editor registered for the class): 1 when it changed one of the seven
    /// values, 2 when it was cancelled, changed nothing or there is no dialog.
    int32_t Edit() override;
    /// The panel "Messlatte": shown, style, distance from the column in mm, altitude system (hooked to
    /// the column's or one of the four), automatic scaling and the manual interval.
    void SetupPanel(TInspectorBar* IB) override;
    /// Reads it back when the bar shows this staff; a choice not in its list, a distance that is no
    /// number and a manual interval of 0 or less (or none) keep the values they would change.
    void ReadPanel(TInspectorBar* IB) override;

    int32_t GetScale() const override;
    double GetDepth() const override;
    /// Always 15.
    int32_t GetWidth() const override { return 15; }
    QString GetListName() const override;
    /// (XOffSet, 0) to (XOffSet + 15, the depth on the page + 50); the user's shift is XOffSet itself.
    TRect GetDrawRect() const override;
    /// Translation to XOffSet; the staff's own origin is the column top.
    TD2DMatrix3x2F GetTransformation() const override;
    void Store(TStream& S) override;
    void Load(TStream& S) override;
    /// Paper: the staff with its labels on the left; then the selection handles.
    void Draw(TPoint OffSet, TCanvas& Canvas) override;
    /// Screen, in the staff's frame; the hit shape takes in the labels.
    void Draw(TDirect2DCanvas& Canvas) override;
    /// CAD: the segments with their ticks and labels (no closing mark); CAD y is the negated page y.
    void DrawToDWG(TPoint OffSet, IAcadApplication& ACADapp, double FontHeight) override;
    TCursorPos D2IsHit(TD2DPoint2F Coordinates, const TD2DMatrix3x2F& Transform,
                       TDrawItem*& HitItem) override;
    void SetXUserOffSet(int32_t Value) override { FXOffSet = Value; }
    int32_t GetXUserOffSet() const override { return FXOffSet; }

    /// Mirrored to the other side of the column origin (left edge at -XOffSet), labels on the right.
    void DrawMirror(TPoint OffSet, TCanvas& Canvas);
    void DrawMirror(TDirect2DCanvas& Canvas);

    void DumpFields(TObjectDumper& D) const override;

private:
    void drawPaper(TPoint OffSet, TCanvas& Canvas, bool Mirror);
    void drawScreen(TDirect2DCanvas& Canvas, bool Mirror);

    TRodType FRodType = rtNormal;
    double FScaleUnit = 0;
    int64_t FLabelLeft = INT64_MIN;
    int64_t FLabelFoot = INT64_MAX;
    bool FDisplay = false;
    bool FAutoScale = false;
    TAltSystem FAltSystem = taBenchmark;
    bool FHooked = false;
};

} // namespace kv
