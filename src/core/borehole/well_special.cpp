/*
 * Turns two sorts of well element into drawable shapes, stores what the first adds to its base
 * record, and edits both in a two-page inspector. The first takes its look from its kind: a box, a
 * hatched box, a shaft with two walls or a patterned filling; the second is a cap of fixed height
 * with an optional dimension line. Shapes works from the element's draw rectangle, in sheet units
 * with y growing downwards. SetupPanel and ReadPanel are tied only by item positions, and the kind
 * tables by row positions, so each pair has to be changed together.
 */
#include "core/borehole/well_special.h"

#include "core/foundation/field_ranges.h"

#include "core/borehole/depth_range.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/file_format.h"
#include "core/foundation/object_dumper.h"
#include "core/settings/settings_variables.h"
#include "platform/rtl/arith.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/stream.h"
#include "platform/ui/inspector.h"

#include <cmath>
#include <limits>

namespace kv {

namespace {

// A row's position is the number GetSubTypeID returns and SetSubTypeID accepts, so moving a row
// gives existing numbers another meaning. The bounds 9 and 8 are written out in those methods and
// in SubTypeRange, and must follow the table's length.
struct SpecialKind {
    TAusbauSymbol Kind;
    // Holds UTF-8 text with umlauts, hence the QString::fromUtf8 wherever it is read.
    const char* ListName;
};
// in SubTypeID order
const SpecialKind specialKinds[] = {{asPumpe, "Pumpe"},
                                    {asKappe, "Kappe"},
                                    {asBeton, "Beton"},
                                    {asManhole, "Schacht"},
                                    {asFilterkies, "Schüttung Filterkies"},
                                    {asGegenfilter, "Schüttung Gegenfilter"},
                                    {asFiltersand, "Schüttung Filtersand"},
                                    {asTon, "Schüttung Ton"},
                                    {asBohrklein, "Unbekannt"}};
// in the order of the type list
const TAusbauSymbol listKinds[] = {asPumpe,      asKappe,      asBeton,       asManhole,
                                   asFilterkies, asFiltersand, asGegenfilter, asTon};

// Decides two things: these kinds are drawn as a pattern instead of a box, and they get no border
// lines when loaded from a record without side flags.
bool isPourKind(TAusbauSymbol K) {
    return K == asFilterkies || K == asBohrklein || K == asTon || K == asFiltersand || K == asGegenfilter;
}

} // namespace

// Builds the list on the first call and shares it afterwards. Entry i names listKinds[i], and both
// panel methods convert between name and kind by that index.
const QStringList& SpecialTypeNames() {
    static const QStringList names = [] {
        QStringList l;
        // A kind in listKinds needs exactly one row in specialKinds: without one it would be
        // skipped here, and the names after it would no longer match their kinds.
        for (TAusbauSymbol k : listKinds)
            for (const SpecialKind& s : specialKinds)
                if (s.Kind == k) l << QString::fromUtf8(s.ListName);
        return l;
    }();
    return names;
}

// --- special element ---

TAusbauSpecial::TAusbauSpecial() : FDrawRightLine(true), FDrawLeftLine(true) {
    FCasingType = asKappe;
    FSndDurchmesser = 50;
}

std::unique_ptr<TAusbauSpecial> TAusbauSpecial::CreateWithValues(double ADepth, int32_t AScale,
                                                                 int32_t AWidth, int32_t AXOffSet) {
    auto s = std::make_unique<TAusbauSpecial>();
    s->InitValues(ADepth, AScale, AWidth, AXOffSet);
    return s;
}

bool TAusbauSpecial::IsPour() const {
    return isPourKind(FCasingType);
}

// With the setting KappeOK on, a cap counts from its upper edge, the second depth; otherwise the
// lower edge counts, as for the other kinds. A cap from 1.0 to 1.2 m gives 1.0 with the setting
// and 1.2 without.
double TAusbauSpecial::GetBaseDepth() const {
    return KappeOK && FCasingType == asKappe ? GetSndDepth() : GetDepth();
}

// Joins the kind's name and the first diameter, as in "Kappe 50 mm". A kind outside the table is
// named like the last row instead of indexing with -1.
QString TAusbauSpecial::GetListName() const {
    const int32_t i = GetSubTypeID();
    const QString name = i < 0 ? QStringLiteral("Unbekannt") : QString::fromUtf8(specialKinds[i].ListName);
    return name + QStringLiteral(" %1 mm").arg(FDurchmesser);
}

int32_t TAusbauSpecial::GetSubTypeID() const {
    for (int i = 0; i < 9; ++i)
        if (specialKinds[i].Kind == FCasingType) return i;
    return -1;
}

// The range is static because the caller receives a pointer to it. Its limits are the numbers
// SetSubTypeID takes.
const TNumberRange* TAusbauSpecial::SubTypeRange() const {
    static constexpr TNumberRange Kinds = WholeRange("Ausbauart", 0, 8);
    return &Kinds;
}

// A number outside the table is ignored and the element keeps its kind, so the table is never read
// out of bounds.
void TAusbauSpecial::SetSubTypeID(int32_t Value) {
    if (Value >= 0 && Value <= 8) FCasingType = specialKinds[Value].Kind;
}

// The two side flags follow the base record, right before left; Load has to read them in the same
// order.
void TAusbauSpecial::Store(TStream& S) {
    TCasingSymbol::Store(S);
    S.WriteBool(FDrawRightLine);
    S.WriteBool(FDrawLeftLine);
}

void TAusbauSpecial::Load(TStream& S) {
    TCasingSymbol::Load(S);
    // Records before 6.8 hold no side flags, so they are derived from the kind, which the base
    // must have loaded by then. Fillings lose all four lines, including the top and bottom values
    // just loaded; other kinds get both sides and keep their top and bottom.
    if (FileAtLeast68) {
        FDrawRightLine = S.ReadBool();
        FDrawLeftLine = S.ReadBool();
    } else if (IsPour()) {
        FDrawTopLine = FDrawBottomLine = FDrawLeftLine = FDrawRightLine = false;
    } else {
        FDrawLeftLine = FDrawRightLine = true;
    }
}

// Appends the shapes in layers, areas before the lines or walls that go over them. A kind that is
// neither handled by name nor a filling gives an empty list.
TWellShapes TAusbauSpecial::Shapes(TWellOutput Output) const {
    TWellShapes S;
    const TRect r = GetDrawRect();
    const int32_t L = r.Left, T = r.Top, R = r.Right, B = r.Bottom;
    const TColor fill = fillColor();
    const bool cad = Output == woCAD;
    switch (FCasingType) {
    case asPumpe:
    case asKappe:
    case asBeton:
        // CAD gets one closed rectangle outlined in black whatever the four line flags say; on the
        // other outputs each side follows its own flag.
        if (cad)
            S.push_back(WellRect(L, T, R, B, fill, clBlack));
        else
            AddWellRectSides(S, L, T, R, B, fill, FDrawTopLine, FDrawRightLine, FDrawBottomLine,
                             FDrawLeftLine);
        if (FCasingType == asBeton) {
            // 45-degree hatch rising to the right, 30 units apart: from the left edge, then the bottom edge;
            // laid out in 64 bits and only where the canvas or the CAD drawing's sheet shows
            const TRect* v = fVisible ? &*fVisible : nullptr;
            // Widened before subtracting, since the difference of two 32-bit coordinates can
            // exceed 32 bits.
            const int64_t h = int64_t{B} - T, w = int64_t{R} - L;
            auto at = [](int64_t X, int64_t Y) { return TPoint{Clamp32(X), Clamp32(Y)}; };
            // a line from (L, y) passes (L + t, y - t): on the sheet only for y from its top plus the
            // sheet's distance from L to its bottom plus the sheet's right edge's distance from L
            int64_t y = int64_t{T} + 30;
            // Jumps over lines above the visible part in whole steps of 30, so the hatch keeps its
            // place when the view moves. With T = 0, a visible top of 1000 and the visible left
            // edge not right of L, yFirst is 970 and y goes from 30 to 960.
            const int64_t yFirst = v ? v->Top + std::max<int64_t>(0, int64_t{v->Left} - L) - 30 : y;
            if (yFirst > y) y += (yFirst - y) / 30 * 30;
            const int64_t yEnd =
                v ? std::min<int64_t>(B, v->Bottom + std::clamp<int64_t>(int64_t{v->Right} - L, 0, w) + 30)
                  : B;
            for (; y <= yEnd; y += 30) {
                // At 45 degrees the line climbs y - T by the time it has run as far to the right.
                // With L = T = 0 and R = 100, y = 60 ends on the top edge at (60, 0), while y =
                // 150 would pass the right edge and is cut at (100, 50).
                const int64_t xe = L + y - T;
                if (xe > R)
                    S.push_back(WellPolyline({at(L, y), at(R, y - w)}));
                else
                    S.push_back(WellPolyline({at(L, y), at(xe, T)}));
            }
            // where the left-edge lines ended: the first step below the bottom
            const int64_t yAfter = h >= 30 ? int64_t{T} + 30 * (h / 30 + 1) : int64_t{T} + 30;
            // a line from (x, B) passes (x + t, B - t): on the sheet only for x from its left edge less
            // the sheet top's distance from B, to its right edge less the sheet bottom's distance
            int64_t x = L + (yAfter - B);
            // The bottom lines carry on the spacing of the left ones: with L = T = 0 and B = 100
            // the left lines stop at 90, the next would start at 120, and that same line crosses
            // the bottom at x = 20. With B = 90 the start is x = 30, so the line from the corner
            // is not drawn twice. The skip again goes in whole steps of 30.
            const int64_t xFirst = v ? v->Left - (int64_t{B} - v->Top) - 30 : x;
            if (xFirst > x) x += (xFirst - x) / 30 * 30;
            // The end is exclusive: a line starting at the bottom right corner would have no
            // length.
            const int64_t xEnd =
                v ? std::min<int64_t>(R, v->Right - std::max<int64_t>(0, int64_t{B} - v->Bottom) + 30) : R;
            if (!v || B >= v->Top - 30)
                for (; x < xEnd; x += 30) {
                    // Cut at the right edge where the line would leave the box before reaching the
                    // top. With T = 0, B = R = 100 and x = 20, it ends at (100, 20).
                    if (x + h > R)
                        S.push_back(WellPolyline({at(x, B), at(R, B - (R - x))}));
                    else
                        S.push_back(WellPolyline({at(x, B), at(x + h, T)}));
                }
        }
        break;
    case asManhole: {
        // the walls' width is a stored value: their inner sides saturate
        const int32_t a = MMToPixel(FSndDurchmesser);
        const int32_t li = Clamp32(int64_t{L} + a), ri = Clamp32(int64_t{R} - a);
        // The white inside has no outline and comes before the walls, so their black edges stay on
        // top. A transparent shaft leaves it out and what lies behind shows through.
        if (!FTransparent) S.push_back(WellRect(li, T, ri, B, clWhite, clNone));
        S.push_back(WellRect(L, T, li, B, fill, clBlack));
        S.push_back(WellRect(ri, T, R, B, fill, clBlack));
        break;
    }
    // The pattern number is 500 plus the kind's numeric value, so renumbering the kinds would
    // select other patterns. The border follows without a fill, which would cover the pattern, and
    // here the line flags hold for CAD too.
    default:
        if (IsPour()) {
            TWellShape p;
            p.Kind = TWellShape::wsPattern;
            p.Pts = {{L, T}, {R, B}};
            p.SymbolID = 500 + FCasingType;
            S.push_back(p);
            AddWellRectSides(S, L, T, R, B, clNone, FDrawTopLine, FDrawRightLine, FDrawBottomLine,
                             FDrawLeftLine);
        }
        break;
    }
    return S;
}

// Does nothing without a bar holding both pages. ReadPanel finds the values again by the item
// numbers used here.
void TAusbauSpecial::SetupPanel(TInspectorBar* IB) {
    if (!IB || IB->PanelCount() < 2) return;
    IB->ShowPanels(2);
    TObject* self = this;
    TInspectorPanel* p = IB->Panel(0);
    p->Caption = QStringLiteral("Sonderzeichen");
    // The upper edge is the second depth and the lower edge the element's own depth, so the first
    // item does not show GetDepth.
    SetupInspectorItem(p->Item(0), ranges::SndDepth, QStringLiteral("Tiefe ab [m]"),
                       QStringLiteral("OK des Elements"), WellDepthText(GetSndDepth()), ptFloat, self, true,
                       0);
    SetupInspectorItem(p->Item(1), ranges::Depth, QStringLiteral("Tiefe bis [m]"),
                       QStringLiteral("UK des Elements"), WellDepthText(GetDepth()), ptFloat, self, true, 0);
    if (TInspectorItem* it = p->Item(2)) {
        QString value;
        for (int i = 0; i < 8; ++i)
            if (listKinds[i] == FCasingType) value = SpecialTypeNames().at(i);
        if (FCasingType == asBohrklein) value = QStringLiteral("Bohrklein");
        it->Setup(QStringLiteral("Typ"), QStringLiteral("Art des Elements"), value, ptValuesList, self, true,
                  0);
        // Emptied first, so that showing the panel again does not append the names a second time.
        it->Values.Clear();
        for (const QString& n : SpecialTypeNames())
            it->Values.Add(n);
    }
    SetupInspectorItem(p->Item(3), DiameterRange(), QStringLiteral("Durchmesser [mm]"),
                       QStringLiteral("beim Konus der obere Durchmesser"), QString::number(FDurchmesser),
                       ptInteger, self, true, 0);
    // the wall of a shaft is kept as the element's second diameter
    SetupInspectorItem(p->Item(4), ranges::PipeSndDiameter, QStringLiteral("Wandstärke [mm]"),
                       QStringLiteral("nur beim Schacht relevant"), QString::number(FSndDurchmesser),
                       ptInteger, self, true, 0);
    HideInspectorItemsFrom(p, 5);
    p = IB->Panel(1);
    p->Caption = QStringLiteral("Darstellung");
    setupLabelItems(p);
    setupLookItems(p);
    const struct {
        const char* Caption;
        const char* Hint;
        bool Value;
    } edges[] = {{"Obere Begrenzung", "obere Linie zeichnen", FDrawTopLine},
                 {"Untere Begrenzung", "untere Linie zeichnen", FDrawBottomLine},
                 {"Linke Begrenzung", "linke Linie zeichnen", FDrawLeftLine},
                 {"Rechte Begrenzung", "rechte Linie zeichnen", FDrawRightLine}};
    // Items 0 to 6 belong to the shared label and look settings, so the lines start at 7. Their
    // order top, bottom, left, right is the one ReadPanel expects at 7 to 10.
    for (int i = 0; i < 4; ++i) {
        SetupInspectorItem(p->Item(7 + i), QString::fromUtf8(edges[i].Caption),
                           QString::fromUtf8(edges[i].Hint), QString(), ptBoolean, self, true, 0);
        if (p->Item(7 + i)) p->Item(7 + i)->BoolValue = edges[i].Value;
    }
    HideInspectorItemsFrom(p, 11);
}

void TAusbauSpecial::ReadPanel(TInspectorBar* IB) {
    if (!IB || IB->PanelCount() < 2) return;
    TInspectorPanel* p = IB->Panel(0);
    // A depth that was not edited enters the check with its present value, so changing one edge is
    // still tested against the other.
    const double top = p->EditedItem(0) ? WellDepthValue(p->EditedItem(0)->TextValue) : F2ndDepth;
    const double bottom = p->EditedItem(1) ? WellDepthValue(p->EditedItem(1)->TextValue) : GetDepth();
    // Nothing has been assigned yet, so a refused pair of depths leaves the whole element as it
    // was, and edits to kind, diameters and look are dropped with it.
    if (!AcceptsDepths(*this, bottom, top)) return;
    F2ndDepth = top;
    SetDepth(bottom);
    if (p->EditedItem(2)) {
        const QString t = p->EditedItem(2)->TextValue;
        // The position in the name list is also the position in listKinds. A text that matches no
        // known name leaves the kind unchanged.
        const int32_t i = SpecialTypeNames().indexOf(t);
        if (i >= 0)
            FCasingType = listKinds[i];
        else if (t == QStringLiteral("Schüttung Bohrklein"))
            FCasingType = asBohrklein;
    }
    if (const TInspectorItem* edited = p->EditedItem(3)) FDurchmesser = edited->IntValue(FDurchmesser);
    if (const TInspectorItem* edited = p->EditedItem(4)) FSndDurchmesser = edited->IntValue(FSndDurchmesser);
    p = IB->Panel(1);
    readLabelItems(p);
    readLookItems(p);
    if (const TInspectorItem* edited = p->EditedItem(7)) FDrawTopLine = edited->BoolValue;
    if (const TInspectorItem* edited = p->EditedItem(8)) FDrawBottomLine = edited->BoolValue;
    if (const TInspectorItem* edited = p->EditedItem(9)) FDrawLeftLine = edited->BoolValue;
    if (const TInspectorItem* edited = p->EditedItem(10)) FDrawRightLine = edited->BoolValue;
}

void TAusbauSpecial::DumpFields(TObjectDumper& D) const {
    TCasingSymbol::DumpFields(D);
    D.Field(QStringLiteral("DrawRightLine"), FDrawRightLine);
    D.Field(QStringLiteral("DrawLeftLine"), FDrawLeftLine);
}

// --- well cap ---

TSEBAKappe::TSEBAKappe() {
    FCasingType = asSEBA;
    FSndDurchmesser = 50;
    // NaN stands for "no dimension": Shapes then leaves out the dimension line and SetupPanel
    // shows an empty field. It has to be tested with std::isnan, as NaN compares unequal even to
    // itself.
    F2ndDepth = std::numeric_limits<double>::quiet_NaN();
}

std::unique_ptr<TSEBAKappe> TSEBAKappe::CreateWithValues(double ADepth, int32_t AScale, int32_t AWidth,
                                                         int32_t AXOffSet) {
    auto s = std::make_unique<TSEBAKappe>();
    s->InitValues(ADepth, AScale, AWidth, AXOffSet);
    return s;
}

// The height is fixed at 60 units, 40 above the depth and 20 below, whatever the scale; the cap
// stands out 20 units on each side. A centred cap of width 100 at y = 500 gives -70, 460, 70, 520.
TRect TSEBAKappe::GetDrawRect() const {
    // formed in 64 bits: a damaged file may give a width or an offset at the end of the range
    const int64_t half = GetWidth() / 2;
    const int64_t yD = depthToY(GetDepth());
    const int64_t dx = FCentred ? 0 : offsetX();
    return Rect(Clamp32(-half - 20 + dx), Clamp32(yD - 40), Clamp32(half + 20 + dx), Clamp32(yD + 20));
}

// Moves the origin to the cap's depth and axis, which GetDIP_Rect is relative to. The stored
// offset is scaled and the user's offset is added in sheet units: 50 at a horizontal scale of 10
// gives 50 units before the user's share. A zero scale is treated as centred to avoid the
// division.
TD2DMatrix3x2F TSEBAKappe::GetTransformation() const {
    const float y = MM10ToDIP(static_cast<float>(GetDepth() * UnitsPerMeter / GetScale()));
    if (FCentred || FHorzScale == 0) return TD2DMatrix3x2F::Translation(0, y);
    return TD2DMatrix3x2F::Translation(
        MM10ToDIP(static_cast<float>(FXOffSet * 10.0 / FHorzScale + FXUserOffSet)), y);
}

// The same box as GetDrawRect, but relative to GetTransformation, so the margins 20, 40 and 20
// have to agree in both. Halving in floating point keeps the half unit of an odd width that the
// integer version drops.
TD2DRectF TSEBAKappe::GetDIP_Rect() const {
    const float half = MM10ToDIP(GetWidth() / 2.0f + 20);
    return TD2DRectF{-half, MM10ToDIP(-40), half, MM10ToDIP(20)};
}

TWellShapes TSEBAKappe::Shapes(TWellOutput) const {
    TWellShapes S;
    const TRect r = GetDrawRect();
    // laid out in 64 bits and saturated where placed: the rectangle may sit at the end of the range
    const int64_t L = r.Left, T = r.Top, Rt = r.Right, B = r.Bottom, yD = T + 40;
    auto at = [](int64_t X, int64_t Y) { return TPoint{Clamp32(X), Clamp32(Y)}; };
    // Runs clockwise from the top left: a raised lug 20 units wide slopes down to the lid, and
    // below the depth line both lower corners are cut off at 45 degrees.
    S.push_back(WellPolygon({at(L, T), at(L + 20, T), at(L + 30, T + 20), at(Rt, T + 20), at(Rt, yD),
                             at(Rt - 20, B), at(L + 20, B), at(L, yD)},
                            fillColor(), clBlack));
    S.push_back(WellPolyline({at(L, yD), at(Rt, yD)}));
    const double snd = GetSndDepth();
    if (!std::isnan(snd)) {
        // The dimension line stands 30 units inside the right edge and runs from the cap's depth
        // to the second depth.
        const int64_t xs = Rt - 30, ys = depthToY(snd);
        S.push_back(WellPolyline({at(xs, yD), at(xs, ys)}));
        // The sign turns both arrowheads so that their tips point outwards along the line. With yD
        // = 500 and ys = 300 it is 1: the lower head spans 485 to 500 and points down, the upper
        // spans 315 to 300 and points up. A second depth below the cap mirrors both.
        const int64_t s = B >= ys ? 1 : -1; // 1: the arrow at the reference line points down
        S.push_back(
            WellPolygon({at(xs - 15, yD - 15 * s), at(xs, yD), at(xs + 15, yD - 15 * s)}, clBlack, clBlack));
        S.push_back(
            WellPolygon({at(xs - 15, ys + 15 * s), at(xs, ys), at(xs + 15, ys + 15 * s)}, clBlack, clBlack));
        TWellShape t;
        t.Kind = TWellShape::wsText;
        t.Pts = {at(xs + 15, (ys + yD) / 2)};
        // Taken from the depths in metres, not from the drawn length, so scale and saturation do
        // not affect it: 0.2 m and 0.7 m give "500 mm" in either order.
        t.Text = QStringLiteral("%1 mm").arg(Round(std::fabs(GetDepth() - snd) * 1000));
        S.push_back(t);
    }
    return S;
}

void TSEBAKappe::SetupPanel(TInspectorBar* IB) {
    if (!IB || IB->PanelCount() < 2) return;
    IB->ShowPanels(2);
    TObject* self = this;
    TInspectorPanel* p = IB->Panel(0);
    p->Caption = QStringLiteral("SEBA-Kappe");
    SetupInspectorItem(p->Item(0), ranges::Depth, QStringLiteral("Tiefe [m]"),
                       QStringLiteral("Tiefe des Elements"), WellDepthText(GetDepth()), ptFloat, self, true,
                       0);
    const double snd = GetSndDepth();
    SetupInspectorItem(p->Item(1), ranges::SndDepth, QStringLiteral("Bemaßung zu [m]"),
                       QStringLiteral("zeichnet den Abstand zu dieser Tiefe ein"),
                       std::isnan(snd) ? QString() : WellDepthText(snd), ptFloat, self, true, 0);
    SetupInspectorItem(p->Item(2), DiameterRange(), QStringLiteral("Durchmesser [mm]"),
                       QStringLiteral("beim Konus der obere Durchmesser"), QString::number(FDurchmesser),
                       ptInteger, self, true, 0);
    HideInspectorItemsFrom(p, 3);
    p = IB->Panel(1);
    p->Caption = QStringLiteral("Darstellung");
    setupLabelItems(p);
    setupLookItems(p);
    // The cap's outline is fixed, so the line switches that the other element shows from item 7 on
    // are hidden.
    HideInspectorItemsFrom(p, 7);
}

void TSEBAKappe::ReadPanel(TInspectorBar* IB) {
    if (!IB || IB->PanelCount() < 2) return;
    TInspectorPanel* p = IB->Panel(0);
    if (const TInspectorItem* edited = p->EditedItem(0)) SetDepth(WellDepthValue(edited->TextValue));
    // Text that is not a number, an emptied field included, sets NaN and so removes the dimension
    // line; an unedited field keeps the present depth.
    if (p->EditedItem(1)) {
        double v = 0;
        F2ndDepth = TryStrToFloat(p->EditedItem(1)->TextValue, v) ? v : std::numeric_limits<double>::quiet_NaN();
    }
    if (const TInspectorItem* edited = p->EditedItem(2)) FDurchmesser = edited->IntValue(FDurchmesser);
    p = IB->Panel(1);
    readLabelItems(p);
    readLookItems(p);
}

} // namespace kv
