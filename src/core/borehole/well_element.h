#pragma once
// The base of every element of a well installation sketch: a diameter in millimetres drawn at its own
// horizontal scale, and a label beside the sketch at one of twelve positions, joined to the element by a
// dot and a leader line. Elements never draw at an absolute position: the sketch hands them its zero
// line (the point where the well axis meets depth 0); every rectangle here is relative to it.
//
// Record (after the special-symbol record):
//   Durchmesser        int32 (int16 before 2.0)
//   HorzScale          int32 (int16 before 2.0)
//   IsCentered         uint8
//   BeschriftungsPos   uint8
//   UseDefaultCaption  uint8   } from 3.0 (FileAtLeast30); before: the InstallationText setting
//   LabelShift         int32   } (files before 2.0: True) and 0

#include "core/logsymbols/special_symbol.h"

#include <QStringList>
#include <memory>

namespace kv {

class TInspectorPanel;
class TStreamFont;

enum TBeschriftungsPos : uint8_t {
    bpLeftTop,
    bpLeftMid,
    bpLeftBot,
    bpRightTop,
    bpRightMid,
    bpRightBot,
    bpLeft3Top,
    bpLeft3Bot,
    bpRight3Top,
    bpRight3Bot,
    bpUserLeft,
    bpUserRight
};
constexpr int BeschriftungsPosCount = 12;

/// True for the positions on the left of the well (0, 1, 2, 6, 7, 10).
bool IsLeftPosition(TBeschriftungsPos Pos);
/// The twelve display names of the label positions in value order.
const QStringList& LabelPositionNames();

/// Registers every stored class of the well elements.
void RegisterWellElementClasses();

/// Where a label's dot and line sit on an element's rectangle.
template <class N> struct TLabelAnchor {
    N X;     ///< the dot's x (the rectangle's left or right edge)
    N DotY;  ///< the dot's y
    N LineY; ///< the y of the label line
};

/// The dot and line of a label on the rectangle (Left, Top, Right, Bottom). C30 and C10 are 30 and 10
/// drawing units in the rectangle's units; Shift the user's vertical shift (positive moves up). With
/// integers the halves and quarters truncate, as on paper.
template <class N>
TLabelAnchor<N> LabelAnchorOf(TBeschriftungsPos Pos, N Left, N Top, N Right, N Bottom, N Shift, N C30,
                              N C10) {
    TLabelAnchor<N> a{IsLeftPosition(Pos) ? Left : Right, 0, 0};
    const N h = Bottom - Top;
    switch (Pos) {
    case bpLeftTop:
    case bpRightTop:
        a.DotY = Top + C30 > Bottom ? Top : Top + C30;
        a.LineY = Top;
        break;
    case bpLeftBot:
    case bpRightBot:
        a.DotY = Bottom - C30 < Top ? Bottom : Bottom - C30;
        a.LineY = Bottom;
        break;
    case bpLeft3Top:
    case bpRight3Top:
        a.DotY = a.LineY = Top + h / 4;
        break;
    case bpLeft3Bot:
    case bpRight3Bot:
        a.DotY = a.LineY = Top + (h / 4) * 3;
        break;
    case bpUserLeft:
    case bpUserRight: {
        const N v = Top + h / 2 - Shift;
        N d = v;
        if (d <= Top) d = Top + C10;
        if (d >= Bottom) d = Bottom - C10;
        a.DotY = d;
        a.LineY = v;
        break;
    }
    default: // the middle positions
        a.DotY = a.LineY = Top + h / 2;
        break;
    }
    return a;
}

class TAusbauItem : public TSpecialSymbol {
    KV_CLASS(TAusbauItem)
public:
    /// Special-symbol defaults; diameter 100 mm at 1:10, label right in the middle, line from 200 to
    /// 500 units off the axis, standard caption after the InstallationText setting.
    TAusbauItem();
    explicit TAusbauItem(TBlank);
    static std::unique_ptr<TAusbauItem> CreateWithValues(double ADepth, int32_t AScale, int32_t AWidth,
                                                         int32_t AXOffSet);

    bool UseDefaultCaption() const { return FUseDefaultCaption; }
    void SetUseDefaultCaption(bool Value) { FUseDefaultCaption = Value; }
    int32_t Durchmesser() const { return FDurchmesser; }
    void SetDurchmesser(int32_t Value) { FDurchmesser = Value; }
    /// The declared range of the diameter: a hole section's and a pipe's is at least 1 mm.
    virtual const TNumberRange& DiameterRange() const;
    int32_t HorzScale() const { return FHorzScale; }
    void SetHorzScale(int32_t Value) { FHorzScale = Value; }
    bool IsCentered() const { return FIsCentered; }
    void SetIsCentered(bool Value) { FIsCentered = Value; }
    TBeschriftungsPos BeschriftungsPos() const { return FBeschriftungsPos; }
    void SetBeschriftungsPos(TBeschriftungsPos Value) { FBeschriftungsPos = Value; }
    int32_t LabelShift() const { return FLabelShift; }
    void SetLabelShift(int32_t Value) { FLabelShift = Value; }
    QString Caption() const { return GetCaption(); }
    /// How far below its own place the label stands, so that it keeps clear of the labels above it, the
    /// least distance of its text from the well's axis, so that it stands outside the well, and where its
    /// leader ends (the room the sheet gives it; 0: the sketch's label width sets it), drawing units. Set
    /// by the sketch's layout before drawing; not stored.
    int32_t LabelDrop() const { return FLabelDrop; }
    int32_t LabelClear() const { return FLabelClear; }
    int32_t LabelReach() const { return FLabelReach; }
    void SetLabelPlace(int32_t Drop, int32_t Clear, int32_t Reach = 0) {
        FLabelDrop = Drop;
        FLabelClear = Clear;
        FLabelReach = Reach;
    }
    /// Whether the label is left out, as it would stand past the foot of the sheet the sketch is drawn
    /// on, and whether it ends with "…", as the last one above that foot when others were left out. Set
    /// by the sketch's layout before drawing; not stored.
    bool LabelLeftOut() const { return FLabelLeftOut; }
    bool LabelEndsCut() const { return FLabelEndsCut; }
    void SetLabelCut(bool LeftOut, bool EndsCut) {
        FLabelLeftOut = LeftOut;
        FLabelEndsCut = EndsCut;
    }
    /// Whether the caption as the label shows it does not fit the room along its leader in Font (the
    /// font the sketch sets its labels in) even at the least height, and ends in "…".
    bool CaptionCut(const TStreamFont& Font) const;
    /// The label's room across: from the axis to the text's near end and to its far end (the leader's
    /// outer end), drawing units, both on the label's side.
    int32_t LabelNear() const;
    int32_t LabelFar() const;
    /// Where the leader ends by the sketch's label width alone (LabelFar without a reach set).
    int32_t LabelWidthFar() const;

    /// (-(Width div 2), top, Width div 2, bottom): top and bottom are SndDepth and Depth on the page.
    TRect GetDrawRect() const override;
    /// The diameter at the horizontal scale.
    int32_t GetWidth() const override;
    void SetWidth(int32_t) override {}
    /// The draw item's marks, and when marked handles around the label.
    void DrawMarked(TPoint OffSet, TCanvas& Canvas) override;
    using TDrawItem::DrawMarked;
    TD2DRectF GetDIP_Rect() const override;
    void Store(TStream& S) override;
    void Load(TStream& S) override;
    /// The rectangle first, then the label's rectangle (Pos relative to the zero line).
    TCursorPos IsHit(TPoint Pos, TRect& R) override;

    /// A real length in mm at the horizontal scale, in drawing units (0 without a scale).
    virtual int32_t MMToPixel(int32_t mm) const;
    /// The label's text rectangle, 30 units high, standing on the label line (where it is drawn).
    virtual TRect GetBeschriftungsRect() const;
    /// Moves the label one step; true when something changed.
    virtual bool MoveCaption(TDirection Direction);
    /// The label on paper, OffSet = the zero line; nothing without a caption or with WellLabels off.
    virtual void DrawBeschriftung(TCanvas& Canvas, TPoint OffSet);
    /// The label on the screen, in the element's own frame; the label text joins the hit shape.
    virtual void DrawLabel(TDirect2DCanvas& Canvas);
    /// The label's text; empty in the base.
    virtual QString GetCaption() const { return {}; }
    /// The label into a CAD drawing (also with WellLabels off); nothing for an empty caption.
    virtual void DrawToDWGBeschriftung(TPoint OffSet, IAcadApplication& ACADapp, double FontHeight);

    void DumpFields(TObjectDumper& D) const override;

protected:
    /// The label of the rectangle R (drawing units, relative to the zero line) with the dot moved
    /// Inset units into the element; the three outputs share this.
    void drawLabelPaper(TCanvas& Canvas, TPoint OffSet, const TRect& R, int32_t Inset);
    /// R and Inset in DIP in the frame the canvas is in; XFrame is that frame's x on the zero line.
    void drawLabelScreen(TDirect2DCanvas& Canvas, const TD2DRectF& R, float Inset, float XFrame);
    void drawLabelDWG(TPoint OffSet, IAcadApplication& ACADapp, double FontHeight, const TRect& R,
                      int32_t Inset);
    /// The label's dot and line on R (paper units).
    TLabelAnchor<int32_t> anchorOn(const TRect& R) const;
    /// The caption as the label shows it: none when left out, ending with "…" when cut.
    QString shownCaption() const;
    /// Value x 10 / HorzScale truncated (a real length in mm at the horizontal scale); 0 without a scale.
    int32_t scaledMM(int64_t mm) const;
    /// Round(Depth x UnitsPerMeter / Scale): a depth on the page.
    int32_t depthToY(double Depth) const;

    /// Items 1 and 2 of the "Darstellung" panel: label position and vertical shift.
    void setupLabelItems(TInspectorPanel* Panel);
    void readLabelItems(TInspectorPanel* Panel);

    bool FUseDefaultCaption = false;
    int32_t FDurchmesser = 0;
    int32_t FHorzScale = 0;
    bool FIsCentered = false;
    TBeschriftungsPos FBeschriftungsPos = bpLeftTop;
    int32_t FLabelShift = 0;
    int32_t FLabelDrop = 0;
    int32_t FLabelClear = 0;
    int32_t FLabelReach = 0;
    bool FLabelLeftOut = false;
    bool FLabelEndsCut = false;
};

/// A depth as the well panels show it ("###0.0#").
QString WellDepthText(double Depth);
/// A depth typed into a well panel; raises the conversion error for an invalid text.
double WellDepthValue(const QString& Text);

} // namespace kv
