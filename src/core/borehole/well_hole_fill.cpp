/*
 * Draws, labels, stores and edits the drilled sections of a bore hole and the fillings around its
 * pipes. A section contributes its two walls; a filling contributes a pattern over its whole
 * rectangle, which DeleteOutFilling then paints white beside narrower sections. Filling labels
 * have their own methods, because they depend on the hole diameter at the label's depth, which the
 * caller has to pass in. Two tables translate the kinds of filling between the enumeration, the
 * SubTypeID and the inspector's list. In both classes ReadPanel relies on the item positions that
 * SetupPanel used.
 */
#include "core/borehole/well_hole_fill.h"

#include "core/foundation/field_ranges.h"
#include "core/foundation/stored_numbers.h"

#include "core/borehole/well_shapes.h"
#include "core/foundation/cad_export.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/file_format.h"
#include "core/foundation/gdi_helpers.h"
#include "core/foundation/object_dumper.h"
#include "core/foundation/stream_strings.h"
#include "core/settings/settings_variables.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/canvas.h"
#include "platform/rtl/arith.h"
#include "platform/rtl/stream.h"
#include "platform/ui/inspector.h"

namespace kv {

// --- hole sections ---

std::unique_ptr<THoleSymbol> THoleSymbol::CreateWithValues(double ADepth, int32_t AScale, int32_t AWidth,
                                                           int32_t AXOffSet) {
    auto s = std::make_unique<THoleSymbol>();
    s->InitValues(ADepth, AScale, AWidth, AXOffSet);
    return s;
}

QString THoleSymbol::GetListName() const {
    return QStringLiteral("Bohrung %1 mm").arg(FDurchmesser);
}

QString THoleSymbol::GetCaption() const {
    return (FUseDefaultCaption ? QStringLiteral("Bohrung Ø %1 mm") : QStringLiteral("Ø %1 mm"))
        .arg(FDurchmesser);
}

// No line closes the interval at its top or bottom, so stacked sections of equal diameter join
// into one continuous wall.
void THoleSymbol::Draw(TPoint OffSet, TCanvas& Canvas) {
    const TRect r = ShiftedRect(OffSet, GetDrawRect());
    Canvas.Pen() = TPen{clBlack, 2, psSolid};
    Canvas.Brush().Style = bsClear;
    Canvas.MoveTo(r.Left, r.Top);
    Canvas.LineTo(r.Left, r.Bottom);
    Canvas.MoveTo(r.Right, r.Top);
    Canvas.LineTo(r.Right, r.Bottom);
    DrawBeschriftung(Canvas, OffSet);
    DrawMarked(OffSet, Canvas);
}

// No wall is stroked here. The geometry is what D2IsHit tests against, and rebuilding it on every
// screen draw keeps the hit area in step with changes of depth and diameter.
void THoleSymbol::Draw(TDirect2DCanvas& Canvas) {
    ShapeGeometry = D2DFactory().CreateRectangleGeometry(GetDIP_Rect());
    DrawLabel(Canvas);
    DrawHovered(Canvas);
}

void THoleSymbol::DrawToDWG(TPoint OffSet, IAcadApplication& ACADapp, double FontHeight) {
    const TRect r = GetDrawRect();
    // The sums are made in 64 bits, since offset and wall together may leave the 32-bit range.
    for (int32_t x : {r.Left, r.Right})
        AcadAddLine(AcadPoint(CadX(int64_t{OffSet.X} + x), CadY(int64_t{OffSet.Y} + r.Top)),
                    AcadPoint(CadX(int64_t{OffSet.X} + x), CadY(int64_t{OffSet.Y} + r.Bottom)), clBlack,
                    ACADapp, LineWidth);
    DrawToDWGBeschriftung(OffSet, ACADapp, FontHeight);
}

// Tests the outline only, 3 DIP to each side of it, so a point in the middle of a wide section
// does not hit it. Before the first screen draw has set ShapeGeometry nothing can be hit. HitItem
// is null whenever cpNone comes back.
TCursorPos THoleSymbol::D2IsHit(TD2DPoint2F Coordinates, const TD2DMatrix3x2F& Transform,
                                TDrawItem*& HitItem) {
    HitItem = nullptr;
    if (!ShapeGeometry) return cpNone;
    if (!ShapeGeometry->StrokeContainsPoint(Coordinates, 6.0f, nullptr, GetTransformation() * Transform,
                                            0.25f))
        return cpNone;
    HitItem = this;
    return cpInSpecial;
}

// Covers whatever is already on the canvas, so the fillings have to be drawn before this call and
// anything that should stay visible beside the walls after it. The widest section returns at once,
// as the filling ends at its walls.
void THoleSymbol::DeleteOutFilling(TPoint OffSet, TCanvas& Canvas, int32_t MaxDurchmesser) {
    if (FDurchmesser >= MaxDurchmesser) return;
    const TRect r = GetDrawRect();
    // Half the largest diameter in drawing units of 1/10 mm: 400 mm at a horizontal scale of 10
    // gives 400 x 5 / 10 = 200. A narrower section with walls at -150 and 150 is then cleared from
    // 150 to 201 and from -200 to -150. A scale of 0 gives 0 instead of a division by zero.
    const int32_t m = FHorzScale ? Round32(static_cast<double>(int64_t(MaxDurchmesser) * 5 / FHorzScale)) : 0;
    Canvas.Brush() = TBrush{clWhite, bsSolid};
    Canvas.Pen() = TPen{clWhite, 0, psSolid};
    // in 64 bits: the sketch's position and the diameters are kept as a damaged file gives them
    const int32_t top = Clamp32(int64_t{OffSet.Y} + r.Top + 1);
    // The strip reaches past the section's lower end by the line width and one unit more, while
    // its top starts one unit below the section's upper end.
    const int32_t bottom = Clamp32(int64_t{OffSet.Y} + r.Bottom + LineWidth + 1);
    PolygonRect(Canvas, Clamp32(int64_t{OffSet.X} + r.Right), top, Clamp32(int64_t{OffSet.X} + m + 1), bottom);
    PolygonRect(Canvas, Clamp32(int64_t{OffSet.X} - m), top, Clamp32(int64_t{OffSet.X} + r.Left), bottom);
}

const TNumberRange& THoleSymbol::DiameterRange() const {
    return ranges::HoleDiameter;
}

// Needs two panels: the first takes the dimensions, the second the appearance. Items behind the
// last one used are hidden, since the bar is shared and may still show those of another element.
void THoleSymbol::SetupPanel(TInspectorBar* IB) {
    if (!IB || IB->PanelCount() < 2) return;
    TSpecialSymbol::SetupPanel(IB);
    TInspectorPanel* p = IB->Panel(0);
    TObject* self = this;
    p->Caption = QStringLiteral("Bohrabschnitt");
    SetupInspectorItem(p->Item(0), ranges::Depth, QStringLiteral("Tiefe bis [m]"),
                       QStringLiteral("Tiefe unter Bezugspunkt"), WellDepthText(GetDepth()), ptFloat, self,
                       true, 0);
    SetupInspectorItem(p->Item(1), DiameterRange(), QStringLiteral("Durchmesser [mm]"), QString(),
                       QString::number(FDurchmesser), ptInteger, self, true, 0);
    HideInspectorItemsFrom(p, 2);
    p = IB->Panel(1);
    p->Caption = QStringLiteral("Darstellung");
    setupLabelItems(p);
    SetupInspectorItem(p->Item(2), QStringLiteral("Standardtext"), QString(), QString(), ptBoolean, self,
                       true, 0);
    // The setup call carries only a text value, so the check mark is set separately.
    if (p->Item(2)) p->Item(2)->BoolValue = FUseDefaultCaption;
    HideInspectorItemsFrom(p, 3);
}

// Takes over edited items only; all others keep their present value. The indices must match those
// in SetupPanel.
void THoleSymbol::ReadPanel(TInspectorBar* IB) {
    if (!IB || IB->PanelCount() < 2) return;
    TInspectorPanel* p = IB->Panel(0);
    if (const TInspectorItem* edited = p->EditedItem(0)) SetDepth(WellDepthValue(edited->TextValue));
    if (const TInspectorItem* edited = p->EditedItem(1)) FDurchmesser = edited->IntValue(FDurchmesser);
    p = IB->Panel(1);
    readLabelItems(p);
    if (const TInspectorItem* edited = p->EditedItem(2)) SetUseDefaultCaption(edited->BoolValue);
}

// --- fillings ---

namespace {

// A row's position in fillKinds is the SubTypeID. A new kind needs a row there and one in
// materialKinds, and the bounds 7 and 6 in fillSubType, SubTypeRange and SetSubTypeID have to grow
// with them.
struct FillKind {
    TAusbauSymbol Kind;
    const char* Caption;
};
// in SubTypeID order
const FillKind fillKinds[] = {{asFilterkies, "Filterkies"},   {asBohrklein, "Bohrklein"},
                              {asTon, "Tonsperre"},           {asFiltersand, "Filtersand"},
                              {asGegenfilter, "Gegenfilter"}, {asNoFilling, "ohne Füllung"},
                              {asZement, "Zementation"}};
// in the order of the material list
const TAusbauSymbol materialKinds[] = {asFiltersand,  asFilterkies, asBohrklein, asTon,
                                       asGegenfilter, asZement,     asNoFilling};

// Gives -1 for a kind that is no filling; FillingCaption turns that into "undefiniert", while
// GetSubTypeID passes it on.
int fillSubType(TAusbauSymbol Kind) {
    for (int i = 0; i < 7; ++i)
        if (fillKinds[i].Kind == Kind) return i;
    return -1;
}

} // namespace

QString FillingCaption(TAusbauSymbol Kind) {
    const int i = fillSubType(Kind);
    return i < 0 ? QStringLiteral("undefiniert") : QString::fromUtf8(fillKinds[i].Caption);
}

// Built once from materialKinds, so that an index into this list is also an index into that table.
// ReadPanel depends on it.
const QStringList& FillingMaterialNames() {
    static const QStringList names = [] {
        QStringList l;
        for (TAusbauSymbol k : materialKinds)
            l << FillingCaption(k);
        return l;
    }();
    return names;
}

// The blank constructor does not pass here: such an object holds asHole from the member's
// initialiser until Load or a setter gives it a kind.
TFillSymbol::TFillSymbol() : FFillType(asFilterkies) {}

std::unique_ptr<TFillSymbol> TFillSymbol::CreateWithValues(double ADepth, int32_t AScale, int32_t AWidth,
                                                           int32_t AXOffSet) {
    auto s = std::make_unique<TFillSymbol>();
    // AWidth is in drawing units while the diameter is kept in mm, so InitValues gets 0 and
    // SetWidth converts. SetWidth reads FHorzScale and therefore comes last.
    s->InitValues(ADepth, AScale, 0, AXOffSet);
    s->SetWidth(AWidth);
    return s;
}

void TFillSymbol::SetWidth(int32_t Value) {
    // 200 units are 20 mm on paper, which at a horizontal scale of 10 make a diameter of 200 mm.
    FDurchmesser = Round32(Value / 10.0 * FHorzScale);
}

int32_t TFillSymbol::GetSubTypeID() const {
    return fillSubType(FFillType);
}

const TNumberRange* TFillSymbol::SubTypeRange() const {
    static constexpr TNumberRange Kinds = WholeRange("Verfüllung", 0, 6);
    return &Kinds;
}

// A number outside 0 to 6 turns the filling into asNoFilling; it does not keep the former kind.
void TFillSymbol::SetSubTypeID(int32_t Value) {
    FFillType = Value >= 0 && Value <= 6 ? fillKinds[Value].Kind : asNoFilling;
}

QString TFillSymbol::GetCaption() const {
    QString s = FUseDefaultCaption ? FillingCaption(FFillType) : QString();
    if (!FComment.isEmpty()) s += QLatin1Char(' ') + FComment;
    return s;
}

void TFillSymbol::Store(TStream& S) {
    TAusbauItem::Store(S);
    // The enumeration value is written, not the SubTypeID. The rows of fillKinds may therefore
    // change places without harm to files, but the enumeration may not be renumbered.
    S.WriteByte(FFillType);
    WriteStr(S, FComment);
}

// Reads in the order Store writes. The file version decides how the comment is read, so the
// version flags must be set before.
void TFillSymbol::Load(TStream& S) {
    TAusbauItem::Load(S);
    FFillType = static_cast<TAusbauSymbol>(ReadCheckedWhole(S, ranges::WellElementKind, TStored::Byte));
    FComment = FileAtLeast20 ? ReadStr(S, FileAtLeast70) : ReadShortStr(S);
}

// The pattern shape takes just two opposite corners. The label is left out because this method
// does not know the hole diameter it would need.
void TFillSymbol::Draw(TPoint OffSet, TCanvas& Canvas) {
    const TRect r = GetDrawRect();
    TWellShape s;
    s.Kind = TWellShape::wsPattern;
    s.Pts = {{r.Left, r.Top}, {r.Right, r.Bottom}};
    s.SymbolID = FillSymbolID();
    DrawWellShapes({s}, OffSet, Canvas);
    DrawMarked(OffSet, Canvas);
}

void TFillSymbol::DrawToDWG(TPoint OffSet, IAcadApplication& ACADapp, double FontHeight) {
    const TRect r = GetDrawRect();
    TWellShape s;
    s.Kind = TWellShape::wsPattern;
    s.Pts = {{r.Left, r.Top}, {r.Right, r.Bottom}};
    s.SymbolID = FillSymbolID();
    DrawWellShapesDWG({s}, OffSet, ACADapp, FontHeight);
}

// The filling's rectangle is as wide as its own diameter, so the label's anchor moves inwards by
// half the difference to the hole. A hole as wide as the filling or wider gives no inset.
void TFillSymbol::DrawSpecialBeschriftung(TCanvas& Canvas, TPoint OffSet, int32_t HoleDiameter) {
    if (FFillType == asNoFilling) return;
    const int32_t inset =
        HoleDiameter < FDurchmesser ? scaledMM((int64_t(FDurchmesser) - HoleDiameter) / 2) : 0;
    drawLabelPaper(Canvas, OffSet, GetDrawRect(), inset);
}

void TFillSymbol::DrawSpecialLabel(TDirect2DCanvas& Canvas, int32_t HoleDiameter) {
    if (FFillType == asNoFilling) return;
    // The same inset in DIP: a filling of 400 mm in a hole of 300 mm at scale 10 gives 100 x 5 /
    // 10 = 50 units, which is 5 mm on paper. The subtraction is done in double, so extreme
    // diameters cannot overflow it.
    const float inset =
        HoleDiameter < FDurchmesser && FHorzScale != 0
            ? MM10ToDIP(static_cast<float>((double(FDurchmesser) - HoleDiameter) * 5 / FHorzScale))
            : 0.0f;
    drawLabelScreen(Canvas, GetDIP_Rect(), inset, 0);
}

void TFillSymbol::DrawToDWGSpecialBeschriftung(IAcadApplication& ACADapp, TPoint OffSet, double FontHeight,
                                               int32_t HoleDiameter) {
    if (FFillType == asNoFilling) return;
    const int32_t inset =
        HoleDiameter < FDurchmesser ? scaledMM((int64_t(FDurchmesser) - HoleDiameter) / 2) : 0;
    drawLabelDWG(OffSet, ACADapp, FontHeight, GetDrawRect(), inset);
}

void TFillSymbol::SetupPanel(TInspectorBar* IB) {
    if (!IB || IB->PanelCount() < 2) return;
    TSpecialSymbol::SetupPanel(IB);
    TInspectorPanel* p = IB->Panel(0);
    TObject* self = this;
    p->Caption = QStringLiteral("Bohrlochfüllung");
    SetupInspectorItem(p->Item(0), ranges::Depth, QStringLiteral("Tiefe bis [m]"),
                       QStringLiteral("Tiefe unter Bezugspunkt"), WellDepthText(GetDepth()), ptFloat, self,
                       true, 0);
    if (TInspectorItem* it = p->Item(1)) {
        it->Setup(QStringLiteral("Material"), QString(), FillingCaption(FFillType), ptValuesList, self, true,
                  0);
        // The item is reused between elements, so the former choices are removed before the
        // materials are added.
        it->Values.Clear();
        for (const QString& n : FillingMaterialNames())
            it->Values.Add(n);
    }
    SetupInspectorItem(p->Item(2), QStringLiteral("Kommentar"), QString(), FComment, ptText, self, true, 0);
    HideInspectorItemsFrom(p, 3);
    p = IB->Panel(1);
    p->Caption = QStringLiteral("Darstellung");
    setupLabelItems(p);
    SetupInspectorItem(p->Item(2), QStringLiteral("Standardtext"),
                       QStringLiteral("Beschriftet mit der Materialbeschreibung"), QString(), ptBoolean, self,
                       true, 0);
    if (p->Item(2)) p->Item(2)->BoolValue = FUseDefaultCaption;
    HideInspectorItemsFrom(p, 3);
}

void TFillSymbol::ReadPanel(TInspectorBar* IB) {
    if (!IB || IB->PanelCount() < 2) return;
    TInspectorPanel* p = IB->Panel(0);
    if (const TInspectorItem* edited = p->EditedItem(0)) SetDepth(WellDepthValue(edited->TextValue));
    if (p->EditedItem(1)) {
        // The list's order differs from the SubTypeID, hence the lookup in materialKinds. A text
        // that is not in the list gives -1 and leaves the material as it was.
        const int32_t i = FillingMaterialNames().indexOf(p->EditedItem(1)->TextValue);
        if (i >= 0) FFillType = materialKinds[i];
    }
    if (const TInspectorItem* edited = p->EditedItem(2)) FComment = edited->TextValue;
    p = IB->Panel(1);
    readLabelItems(p);
    if (const TInspectorItem* edited = p->EditedItem(2)) SetUseDefaultCaption(edited->BoolValue);
}

void TFillSymbol::DumpFields(TObjectDumper& D) const {
    TAusbauItem::DumpFields(D);
    D.Field(QStringLiteral("FillType"), static_cast<int>(FFillType));
    D.Field(QStringLiteral("Comment"), FComment);
}

} // namespace kv
