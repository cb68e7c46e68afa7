/*
 * Gives a well element its size on the page, from a diameter, two depths and the scales, and draws
 * its label on paper, on screen or into CAD. Coordinates are relative to the zero line, with x
 * measured from the well's axis; the caller's offset is added while drawing. The three outputs
 * take the text from shownCaption, the dot and line from the anchor on a rectangle, and the
 * leader's ends from LabelNear and LabelFar, so that they agree. The label's drop, clearance,
 * reach and cut flags have to be set before any of this runs.
 */
#include "core/borehole/well_element.h"

#include "core/borehole/well_shapes.h"
#include "core/column/label_text.h"
#include "core/foundation/cad_export.h"
#include "core/foundation/canvas_text.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/field_ranges.h"
#include "core/foundation/file_format.h"
#include "core/foundation/gdi_helpers.h"
#include "core/foundation/object_dumper.h"
#include "core/foundation/object_list.h"
#include "core/foundation/stored_numbers.h"
#include "core/foundation/stream_font.h"
#include "core/foundation/stream_strings.h"
#include "core/foundation/text_box.h"
#include "core/settings/settings_variables.h"
#include "platform/cad/cad_entities.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/canvas.h"
#include "platform/rtl/arith.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/stream.h"
#include "platform/ui/inspector.h"

#include <algorithm>
#include <limits>

namespace kv {

// the declared range of a stored kind ends at its enumeration's last
static_assert(ranges::CaptionPosition.Max == double(BeschriftungsPosCount - 1));

// Decides which edge the dot sits on and the sign of the leader's x. A position not listed here
// counts as right, so a new left-hand position has to be added or its label lands on the wrong
// side.
bool IsLeftPosition(TBeschriftungsPos Pos) {
    switch (Pos) {
    case bpLeftTop:
    case bpLeftMid:
    case bpLeftBot:
    case bpLeft3Top:
    case bpLeft3Bot:
    case bpUserLeft:
        return true;
    default:
        return false;
    }
}

// The index in this list is the stored value of the position: setupLabelItems looks the name up by
// value, and readLabelItems turns the chosen text back with indexOf. The order must follow the
// enumeration and no two names may be equal, or the first would be taken for both.
const QStringList& LabelPositionNames() {
    static const QStringList names = {QStringLiteral("links oben"),
                                      QStringLiteral("links mittig"),
                                      QStringLiteral("links unten"),
                                      QStringLiteral("rechts oben"),
                                      QStringLiteral("rechts mittig"),
                                      QStringLiteral("rechts unten"),
                                      QStringLiteral("linkes ob. Viertel"),
                                      QStringLiteral("linkes unt. Viertel"),
                                      QStringLiteral("rechtes ob. Viertel"),
                                      QStringLiteral("rechtes unt. Viertel"),
                                      QStringLiteral("links benutzerdefiniert"),
                                      QStringLiteral("rechts benutzerdefiniert")};
    return names;
}

// Shows at least one and at most two decimals, so 12.346 is rounded to two places. A depth read
// back from this text has lost whatever was finer than a centimetre.
QString WellDepthText(double Depth) {
    return FormatFloat(QStringLiteral("###0.0#"), Depth);
}

// The exception leaves the caller before it assigns, so a mistyped depth does not reach the field.
double WellDepthValue(const QString& Text) {
    return StrToFloat(Text);
}

TAusbauItem::TAusbauItem()
    : FUseDefaultCaption(InstallationText), FDurchmesser(100), FHorzScale(10), FIsCentered(true),
      FBeschriftungsPos(bpRightMid), FLabelShift(0) {
    // Both are inherited members and so cannot stand in the initialiser list.
    FTextDist = 200;
    FTextWidth = 300;
}

// Leaves this class's members at their declared defaults until Load fills them. FHorzScale is 0
// until then, a case MMToPixel and scaledMM test before they divide.
TAusbauItem::TAusbauItem(TBlank b) : TSpecialSymbol(b) {}

std::unique_ptr<TAusbauItem> TAusbauItem::CreateWithValues(double ADepth, int32_t AScale, int32_t AWidth,
                                                           int32_t AXOffSet) {
    auto s = std::make_unique<TAusbauItem>();
    s->InitValues(ADepth, AScale, AWidth, AXOffSet);
    return s;
}

// Drawing units are tenths of a millimetre on paper, hence the factor 10: 100 mm at 1:10 gives 100
// units, or 10 mm on the sheet. This one rounds where scaledMM truncates: 128 mm at 1:100 gives 13
// here and 12 there.
int32_t TAusbauItem::MMToPixel(int32_t mm) const {
    if (FHorzScale == 0) return 0;
    return Round32(mm * 10.0 / FHorzScale);
}

int32_t TAusbauItem::scaledMM(int64_t mm) const {
    if (FHorzScale == 0) return 0;
    // The quotient stays in 64 bits until it is clamped, so a huge length ends at the limit of the
    // 32-bit range instead of wrapping round in the cast.
    const int64_t v = mm * 10 / FHorzScale;
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Uses the vertical scale, which is separate from FHorzScale, so an element can be stretched
// differently across and down.
int32_t TAusbauItem::depthToY(double Depth) const {
    return Round32(Depth * UnitsPerMeter / GetScale());
}

int32_t TAusbauItem::GetWidth() const {
    return MMToPixel(FDurchmesser);
}

// The half is an integer division, so the rectangle stays symmetric about the axis but an odd
// width loses a unit: 101 units give -50 to 50.
TRect TAusbauItem::GetDrawRect() const {
    const int32_t half = GetWidth() / 2;
    return Rect(-half, depthToY(GetSndDepth()), half, depthToY(GetDepth()));
}

// Halves the width and places the depths in floating point, so neither the odd unit nor the
// fraction of a depth is lost as in GetDrawRect. The width itself is still the rounded one.
TD2DRectF TAusbauItem::GetDIP_Rect() const {
    const float half = MM10ToDIP(GetWidth() * 0.5f);
    return TD2DRectF{-half, MM10ToDIP(static_cast<float>(GetSndDepth() * UnitsPerMeter / GetScale())), half,
                     MM10ToDIP(static_cast<float>(GetDepth() * UnitsPerMeter / GetScale()))};
}

// Load reads these fields back in this order. A field put in between would shift all that follow,
// including those a derived class appends.
void TAusbauItem::Store(TStream& S) {
    TSpecialSymbol::Store(S);
    S.WriteInt32(FDurchmesser);
    S.WriteInt32(FHorzScale);
    S.WriteBool(FIsCentered);
    S.WriteByte(FBeschriftungsPos);
    S.WriteBool(FUseDefaultCaption);
    S.WriteInt32(FLabelShift);
}

// Load asks for this range through the virtual call, so a derived class that narrows it also
// narrows what is accepted from a file.
const TNumberRange& TAusbauItem::DiameterRange() const {
    return ranges::WellDiameter;
}

void TAusbauItem::Load(TStream& S) {
    TSpecialSymbol::Load(S);
    FDurchmesser = ReadHeldWhole(S, DiameterRange(), TStored::Small);
    FHorzScale = ReadHeldWhole(S, ranges::ElementHorzScale, TStored::Small);
    FIsCentered = S.ReadBool();
    // The value indexes the name list and the table in MoveCaption, so it has to lie within 0 to
    // 11 before the cast.
    FBeschriftungsPos =
        static_cast<TBeschriftungsPos>(ReadCheckedWhole(S, ranges::CaptionPosition, TStored::Byte));
    // Older files end this record here, so nothing more may be read for them: the next bytes
    // belong to what follows. FLabelShift then keeps the value it had.
    if (!FileAtLeast20) {
        FUseDefaultCaption = true;
    } else if (FileAtLeast30) {
        FUseDefaultCaption = S.ReadBool();
        FLabelShift = ReadHeldWhole(S, ranges::SheetDistance);
    } else {
        FUseDefaultCaption = InstallationText;
    }
}

// Example for a rectangle from y 1000 to 3000 at bpUserRight: a shift of 200 puts dot and line at
// 1800. A shift of 1500 puts the line at 500, above the element, while the dot is held inside at
// 1010.
TLabelAnchor<int32_t> TAusbauItem::anchorOn(const TRect& R) const {
    // formed in 64 bits: a rectangle or shift from a damaged file saturates instead of wrapping round
    const TLabelAnchor<int64_t> a =
        LabelAnchorOf<int64_t>(FBeschriftungsPos, R.Left, R.Top, R.Right, R.Bottom, FLabelShift, 30, 10);
    // the label line stands lower by the drop the sketch's layout gave it; the dot stays on the element
    return TLabelAnchor<int32_t>{Clamp32(a.X), Clamp32(a.DotY), Clamp32(a.LineY + FLabelDrop)};
}

// A reach set by the layout goes before the label width but does not end before the text starts,
// so the room between the two ends is not negative: a reach of 250 with a near end of 350 gives
// 350.
int32_t TAusbauItem::LabelFar() const {
    if (FLabelReach > 0) return std::max(FLabelReach, LabelNear());
    return LabelWidthFar();
}

int32_t TAusbauItem::LabelWidthFar() const {
    // With a distance of 200 and a width of 300 the leader ends at 500. A clearance of 350 keeps
    // that end and leaves 150 units for the text; a clearance of 600 moves the end to 900, so the
    // full 300 remain.
    const int64_t far = int64_t{FTextDist} + FTextWidth;
    // a well wider than the leader is long (a well-head chamber of its default size) takes the label's
    // room out beyond its edge, never under the element drawn over it
    if (FLabelClear > FTextDist && FLabelClear >= far) return Clamp32(int64_t{FLabelClear} + FTextWidth);
    return Clamp32(far);
}

int32_t TAusbauItem::LabelNear() const {
    // the text moves out of the well: it starts where the well's widest element ends
    return FLabelClear > FTextDist ? FLabelClear : FTextDist;
}

// On the left the two ends change sign and swap, so that Left stays below Right, as PtInRect in
// IsHit needs: 200 and 500 become -500 to -200.
TRect TAusbauItem::GetBeschriftungsRect() const {
    const int32_t y = anchorOn(GetDrawRect()).LineY;
    const int32_t top = Clamp32(int64_t{y} - 30), near = LabelNear(), far = LabelFar();
    if (IsLeftPosition(FBeschriftungsPos))
        return Rect(Clamp32(-int64_t{far}), top, Clamp32(-int64_t{near}), y);
    return Rect(near, top, far, y);
}

// Going down the left side passes top, upper quarter, middle, lower quarter and bottom, then
// stops. The two user positions lead just to each other, so no move from the other ten reaches
// them; they are chosen in the panel or through the setter.
bool TAusbauItem::MoveCaption(TDirection Direction) {
    // the next position of each position for left, right, up and down; -1 = no move, -2 = shift
    static const int8_t next[BeschriftungsPosCount][4] = {
        {-1, bpRightTop, -1, bpLeft3Top},          // bpLeftTop
        {-1, bpRightMid, bpLeft3Top, bpLeft3Bot},  // bpLeftMid
        {-1, bpRightBot, bpLeft3Bot, -1},          // bpLeftBot
        {bpLeftTop, -1, -1, bpRight3Top},          // bpRightTop
        {bpLeftMid, -1, bpRight3Top, bpRight3Bot}, // bpRightMid
        {bpLeftBot, -1, bpRight3Bot, -1},          // bpRightBot
        {-1, bpRight3Top, bpLeftTop, bpLeftMid},   // bpLeft3Top
        {-1, bpRight3Bot, bpLeftMid, bpLeftBot},   // bpLeft3Bot
        {bpLeft3Top, -1, bpRightTop, bpRightMid},  // bpRight3Top
        {bpLeft3Bot, -1, bpRightMid, bpRightBot},  // bpRight3Bot
        {-1, bpUserRight, -2, -2},                 // bpUserLeft
        {bpUserLeft, -1, -2, -2}};                 // bpUserRight
    const int8_t n = next[FBeschriftungsPos][Direction];
    if (n == -1) return false;
    if (n == -2) {
        // One step is 50 units, 5 mm on paper. Positive is up because LabelAnchorOf subtracts the
        // shift from a y that grows downwards.
        FLabelShift += Direction == dUp ? 50 : -50;
        return true;
    }
    FBeschriftungsPos = static_cast<TBeschriftungsPos>(n);
    return true;
}

namespace {

/// A label fitted into the room along its leader: Width wide and one line of Font high, whole, else
/// smaller down to the least height, else cut with an ellipsis. A label on the right ends at the leader's
/// outer end, as one on the left starts there.
TTextBoxLayout fitLabel(const QString& Caption, double Width, const TStreamFont& Font, bool Left) {
    TTextBoxFormat f;
    f.Centred = false;
    f.Bottom = true;
    TTextBoxLayout l = FitTextBox(Caption, std::max(0.0, Width), std::ceil(TextBoxLineHeight(Font)), Font, f);
    if (!Left) {
        TStreamFont set;
        set.Assign(Font);
        set.SetFontHeight(l.FontHeight);
        for (TTextBoxLine& line : l.Lines)
            line.X = std::max(0.0, l.Width - TextBoxWidth(line.Text, set));
    }
    return l;
}

} // namespace

// Drawing and CaptionCut both ask here, so a label left out is treated like one without text. An
// empty caption gets no ellipsis, which would otherwise become a label by itself.
QString TAusbauItem::shownCaption() const {
    if (FLabelLeftOut) return {};
    const QString caption = GetCaption();
    return FLabelEndsCut && !caption.isEmpty() ? caption + QChar(0x2026) : caption;
}

// Repeats the fit of the drawing with the same room, so the answer matches what paper and screen
// show.
bool TAusbauItem::CaptionCut(const TStreamFont& Font) const {
    const QString caption = shownCaption();
    if (caption.isEmpty() || !WellLabels) return false;
    return fitLabel(caption, double(LabelFar()) - LabelNear(), Font, IsLeftPosition(FBeschriftungsPos)).Cut;
}

void TAusbauItem::drawLabelPaper(TCanvas& Canvas, TPoint OffSet, const TRect& R, int32_t Inset) {
    const QString caption = shownCaption();
    if (caption.isEmpty() || !WellLabels) return;
    const bool left = IsLeftPosition(FBeschriftungsPos);
    const TLabelAnchor<int32_t> a = anchorOn(R);
    // positions from stored widths and offsets saturate instead of wrapping round
    const int64_t sign = left ? -1 : 1;
    // The inset moves the dot from the edge towards the axis: to the right for a left-hand label,
    // to the left for a right-hand one.
    const int32_t ax = Clamp32(int64_t{OffSet.X} + a.X + (left ? Inset : -Inset));
    const int32_t dy = Clamp32(int64_t{OffSet.Y} + a.DotY);
    const int32_t ly = Clamp32(int64_t{OffSet.Y} + a.LineY);
    // The leader's ends are measured from the axis, not from the element's edge. With OffSet.X at
    // 1000 and ends of 200 and 500, a left label runs from 800 to 500 and a right one from 1200 to
    // 1500.
    const int32_t leaderStart = Clamp32(OffSet.X + sign * LabelNear());
    const int32_t leaderEnd = Clamp32(OffSet.X + sign * int64_t{LabelFar()});
    Canvas.Pen() = TPen{clBlack, 1, psSolid};
    Canvas.Brush() = TBrush{clBlack, bsSolid};
    Canvas.Ellipse(Clamp32(int64_t{ax} - 5), Clamp32(int64_t{dy} - 5), Clamp32(int64_t{ax} + 5),
                   Clamp32(int64_t{dy} + 5));
    Canvas.Brush().Style = bsClear;
    Canvas.Polyline(std::vector<TPoint>{{ax, dy}, {leaderStart, ly}, {leaderEnd, ly}});
    // the caption keeps to the room along its leader
    const TFont saved = Canvas.Font();
    TStreamFont font;
    font.Assign(saved);
    const TTextBoxLayout l = fitLabel(caption, double(LabelFar()) - LabelNear(), font, left);
    // The text box starts at the smaller x on both sides, since fitLabel has already moved
    // right-hand text outwards. Its top lies one rounded-up line height plus 2 units above the
    // leader.
    const int32_t x = std::min(leaderStart, leaderEnd);
    DrawTextBoxLayout(Canvas, l, font, x,
                      Clamp32(int64_t{ly} - 2 - Round32(std::ceil(TextBoxLineHeight(font)))), false);
    // The font is put back for the caller; pen and brush stay as set above.
    Canvas.Font() = saved;
}

void TAusbauItem::drawLabelScreen(TDirect2DCanvas& Canvas, const TD2DRectF& R, float Inset, float XFrame) {
    const QString caption = shownCaption();
    if (caption.isEmpty() || !WellLabels) return;
    const bool left = IsLeftPosition(FBeschriftungsPos);
    TLabelAnchor<float> a =
        LabelAnchorOf<float>(FBeschriftungsPos, R.left, R.top, R.right, R.bottom,
                             MM10ToDIP(static_cast<float>(FLabelShift)), MM10ToDIP(30), MM10ToDIP(10));
    // Added once the anchor is formed, as in anchorOn, so that a lowered label leaves its dot on
    // the element.
    a.LineY += MM10ToDIP(static_cast<float>(FLabelDrop));
    const TD2DPoint2F dot{a.X + (left ? Inset : -Inset), a.DotY};
    const float sign = left ? -1.0f : 1.0f;
    // R and the dot are in the canvas frame while the ends are distances from the axis, so the
    // frame's own x is taken off both.
    const float xa = sign * MM10ToDIP(static_cast<float>(LabelNear())) - XFrame;
    const float xb = sign * MM10ToDIP(static_cast<float>(LabelFar())) - XFrame;
    TD2DRenderTarget& rt = Canvas.RenderTarget();
    const TD2DEllipse circle{dot, MM10ToDIP(5), MM10ToDIP(5)};
    rt.FillEllipse(circle, BlackBrush().get());
    rt.DrawEllipse(circle, BlackBrush().get(), 1.0f);
    D2DPolylineRT(rt, {dot, {xa, a.LineY}, {xb, a.LineY}}, 1.0f, BlackBrush().get());
    // the caption keeps to the room along its leader, laid out as on paper
    const TStreamFont font = StreamFontOfScreen(Canvas);
    const TTextBoxLayout l = fitLabel(caption, double(LabelFar()) - LabelNear(), font, left);
    const float top = a.LineY - MM10ToDIP(2.0f + std::ceil(static_cast<float>(TextBoxLineHeight(font))));
    const TD2DRectF text{std::min(xa, xb), top, std::max(xa, xb), a.LineY};
    D2DDrawTextBoxLayout(Canvas, l, font, TD2DPoint2F{text.left, top}, false);
    if (ShapeGeometry) ShapeGeometry = WellGeometryUnion(*ShapeGeometry, text);
}

void TAusbauItem::drawLabelDWG(TPoint OffSet, IAcadApplication& ACADapp, double FontHeight, const TRect& R,
                               int32_t Inset) {
    const QString caption = shownCaption();
    if (caption.isEmpty()) return; // a dot and a leader pointing at no text are no label
    const bool left = IsLeftPosition(FBeschriftungsPos);
    const TLabelAnchor<int32_t> a = anchorOn(R);
    // formed in 64 bits and saturated, y negated for CAD
    const int32_t ax = CadX(int64_t{OffSet.X} + a.X + (left ? Inset : -int64_t{Inset}));
    const int32_t dy = CadY(int64_t{OffSet.Y} + a.DotY);
    const int32_t ly = CadY(int64_t{OffSet.Y} + a.LineY);
    const int64_t sign = left ? -1 : 1;
    const int32_t xb = CadX(OffSet.X + sign * int64_t{LabelFar()});
    AcadAddCircle(AcadPoint(ax, dy), 5, clBlack, ACADapp, false, clBlack);
    AcadAddPolyline({{ax, dy}, {CadX(OffSet.X + sign * int64_t{LabelNear()}), ly}, {xb, ly}}, clBlack,
                    ACADapp, LineWidth);
    // the caption keeps to the room along its leader, as on paper
    TLabelTextPlace place;
    // The text is tied to the leader's outer end: it starts there on the left and ends there on
    // the right.
    place.HAlign = left ? 0 : 1;
    place.VAlign = 1;
    place.Room = std::max(1.0, double(LabelFar()) - LabelNear());
    // The y in ly is already negated for CAD, so the sign is turned back before the 2 units above
    // the line are taken off.
    AcadAddLabelText(ACADapp, caption, xb, -double(ly) - 2.0, FontHeight, place);
}

void TAusbauItem::DrawBeschriftung(TCanvas& Canvas, TPoint OffSet) {
    drawLabelPaper(Canvas, OffSet, GetDrawRect(), 0);
}

void TAusbauItem::DrawLabel(TDirect2DCanvas& Canvas) {
    drawLabelScreen(Canvas, GetDIP_Rect(), 0, GetTransformation()._31);
}

void TAusbauItem::DrawToDWGBeschriftung(TPoint OffSet, IAcadApplication& ACADapp, double FontHeight) {
    drawLabelDWG(OffSet, ACADapp, FontHeight, GetDrawRect(), 0);
}

// The element is tested first and wins where the label overlaps it. After a miss on both, R still
// holds the label's rectangle.
TCursorPos TAusbauItem::IsHit(TPoint Pos, TRect& R) {
    const TCursorPos p = TDrawItem::IsHit(Pos, R);
    if (p != cpNone) return p;
    R = GetBeschriftungsRect();
    return PtInRect(R, Pos) ? cpInSpecial : cpNone;
}

void TAusbauItem::DrawMarked(TPoint OffSet, TCanvas& Canvas) {
    TDrawItem::DrawMarked(OffSet, Canvas);
    if (!FMarked) return;
    const TRect r = GetBeschriftungsRect();
    DrawSelectionHandles(Rect(r.Left + OffSet.X, r.Top + OffSet.Y, r.Right + OffSet.X, r.Bottom + OffSet.Y),
                         Canvas);
}

void TAusbauItem::setupLabelItems(TInspectorPanel* Panel) {
    if (!Panel) return;
    if (TInspectorItem* it = Panel->Item(0)) {
        it->Setup(QStringLiteral("Beschriftungsposition"), QStringLiteral("Beschriftungsposition"),
                  LabelPositionNames().at(FBeschriftungsPos), ptValuesList, static_cast<TObject*>(this), true,
                  0);
        it->Values.Clear();
        for (const QString& n : LabelPositionNames())
            it->Values.Add(n);
    }
    // Stored in tenths of a millimetre and shown in whole ones, truncated: 55 shows as 5.
    SetupInspectorItem(Panel->Item(1), ranges::SheetDistanceMM, QStringLiteral("vertikaler Versatz [mm]"),
                       QString(), QString::number(FLabelShift / 10), ptInteger, static_cast<TObject*>(this),
                       true, 0);
}

// Takes over edited items and leaves the rest alone, so a shift of 55 shown as 5 does not become
// 50 merely because the panel is read.
void TAusbauItem::readLabelItems(TInspectorPanel* Panel) {
    if (!Panel) return;
    if (TInspectorItem* it = Panel->EditedItem(0)) {
        // A text that is not in the list gives -1, and the position stays as it was.
        const int32_t i = LabelPositionNames().indexOf(it->TextValue);
        if (i >= 0) FBeschriftungsPos = static_cast<TBeschriftungsPos>(i);
    }
    if (TInspectorItem* it = Panel->EditedItem(1)) {
        int32_t v = 0;
        if (it->TryIntValue(v))
            SetLabelShift(static_cast<int32_t>(std::clamp<int64_t>(
                int64_t(v) * 10, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max())));
    }
}

void TAusbauItem::DumpFields(TObjectDumper& D) const {
    TSpecialSymbol::DumpFields(D);
    D.Field(QStringLiteral("Durchmesser"), FDurchmesser);
    D.Field(QStringLiteral("HorzScale"), FHorzScale);
    D.Field(QStringLiteral("IsCentered"), FIsCentered);
    D.Field(QStringLiteral("BeschriftungsPos"), static_cast<int>(FBeschriftungsPos));
    D.Field(QStringLiteral("UseDefaultCaption"), FUseDefaultCaption);
    D.Field(QStringLiteral("LabelShift"), FLabelShift);
}

} // namespace kv
