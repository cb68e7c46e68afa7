/*
 * Draws, stores and edits the chamber at the head of a well: a walled outline, straight or
 * narrowing towards the top, with an optional manhole and vent. Outline turns the stored sizes
 * into an outer and an inner ring of points, with the wall's thickness from DrawnWall and its
 * corners from mitre. Shapes paints from these rings and ScreenShape builds its geometry from the
 * outer one, so both follow the same sizes. SetupPanel and ReadPanel are tied together by item
 * numbers, Store and Load by the order of fields.
 */
#include "core/borehole/well_head.h"

#include "core/foundation/field_ranges.h"
#include "core/foundation/stored_numbers.h"

#include "core/foundation/d2d_tools.h"
#include "core/foundation/object_dumper.h"
#include "platform/rtl/arith.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/stream.h"
#include "platform/ui/inspector.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kv {

// the declared range of a stored kind ends at its enumeration's last
static_assert(ranges::ConeAlignment.Max == double(static_cast<int>(TAlignment::taCenter)));

namespace {

// The index is the numeric value of the alignment: SetupPanel looks the name up by value and
// ReadPanel goes back with indexOf, so the order has to follow the enumeration.
const QStringList& alignmentNames() {
    static const QStringList names = {QStringLiteral("links"), QStringLiteral("rechts"),
                                      QStringLiteral("zentriert")};
    return names;
}

/// The inward offset along the wall of the inner corner at P1 of a wall of thickness T along
/// P0-P1-P2. Where the two segments run on in one line there is no corner and no offset.
int32_t mitre(TPoint P0, TPoint P1, TPoint P2, int32_t T) {
    // The angle e is the turn of the wall at P1, and the result equals T x tan(e / 2). For T = 30
    // and a vertical wall turning into a 45 degree slope that is 12. Where that slope turns into
    // the flat top, e is negative and the result is -12, which is why callers subtract the second
    // offset to move inwards. A vertical segment gets its angle directly, as its slope would
    // divide by zero.
    const double pi2 = std::numbers::pi / 2;
    const double b = P0.X == P1.X ? 0.0 : pi2 - std::atan((double(P1.Y) - P0.Y) / (double(P1.X) - P0.X));
    const double c = P1.X == P2.X ? 0.0 : pi2 + std::atan((double(P2.Y) - P1.Y) / (double(P2.X) - P1.X));
    const double e = c - b;
    const double s = std::sin(e);
    if (std::fabs(s) < 1e-9) return 0;
    return Round32(T / s - std::cos(e) * T / s);
}

} // namespace

TWellHead::TWellHead()
    : FConeLength(0.5), FCementTickness(30), FDeleteInner(true), FDrawManhole(true), FManholeWidth(600),
      FDrawVent(true), FCapColor(0x800000), FConeAlignment(TAlignment::taCenter) {
    // Units differ between the fields: the diameters and the manhole's width are real millimetres,
    // the cone's length is in metres, and the wall's thickness is in drawing units. The 30 is
    // therefore 3 mm on paper at whatever horizontal scale.
    FCasingType = asWellHead;
    FDurchmesser = 1000;
    FSndDurchmesser = 800;
    F2ndDepth = 0;
    FColor = 0xC0C0C0;
}

// The depth passed in is ignored and 2.0 takes its place; the other arguments go through
// unchanged.
std::unique_ptr<TWellHead> TWellHead::CreateWithValues(double, int32_t AScale, int32_t AWidth,
                                                       int32_t AXOffSet) {
    auto s = std::make_unique<TWellHead>();
    s->InitValues(2.0, AScale, AWidth, AXOffSet);
    return s;
}

void TWellHead::Store(TStream& S) {
    TCasingSymbol::Store(S);
    S.WriteDouble(FConeLength);
    S.WriteByte(static_cast<uint8_t>(FConeAlignment));
    S.WriteInt32(FCementTickness);
    S.WriteBool(FDeleteInner);
    S.WriteBool(FDrawManhole);
    S.WriteInt32(FManholeWidth);
    S.WriteBool(FDrawVent);
    S.WriteInt32(FCapColor);
}

// Reads the fields in the order of Store, after the base record. The alignment must be a valid
// value before the cast, as it later indexes the list of names.
void TWellHead::Load(TStream& S) {
    TCasingSymbol::Load(S);
    FConeLength = ReadHeldNumber(S, ranges::ConeLength);
    FConeAlignment = static_cast<TAlignment>(ReadCheckedWhole(S, ranges::ConeAlignment, TStored::Byte));
    FCementTickness = ReadHeldWhole(S, ranges::Extent);
    FDeleteInner = S.ReadBool();
    FDrawManhole = S.ReadBool();
    FManholeWidth = ReadHeldWhole(S, ranges::WellDiameter);
    FDrawVent = S.ReadBool();
    FCapColor = ReadHeldWhole(S, ranges::Color);
}

// Limits the wall for drawing and leaves FCementTickness alone, so a chamber made larger again
// gets its full thickness back. The upper bound must not be negative, since std::clamp needs its
// limits in order.
int32_t TWellHead::DrawnWall() const {
    const TRect r = GetDrawRect();
    const int64_t w = int64_t{r.Right} - r.Left, h = int64_t{r.Bottom} - r.Top;
    return static_cast<int32_t>(std::clamp<int64_t>(FCementTickness, 0, ranges::WellHeadWall(w, h).MaxWhole()));
}

TWellHead::TOutline TWellHead::Outline() const {
    // laid out in 64 bits and saturated where placed: the sizes and the wall's thickness are stored
    // values that a damaged file may give at the end of the range
    const TRect r = GetDrawRect();
    const int64_t L = r.Left, T = r.Top, R = r.Right, B = r.Bottom;
    // the wall as drawn is thinner than half the chamber, or the outline turns inside out
    const int64_t t = DrawnWall();
    const int64_t hc = Round32(UnitsPerMeter * FConeLength / GetScale());
    // Without a horizontal scale there is no narrowing, and the plain chamber is drawn. With
    // diameters of 1000 and 800 at 1:10 the narrowing is 20, so d is 200 units for a cone sloping
    // on one side and dc is 100 for each side of a centred one; both leave a top 800 units wide.
    const double narrowing = FHorzScale ? (double(FDurchmesser) - FSndDurchmesser) / FHorzScale : 0.0;
    const int64_t d = Round32(narrowing * 10), dc = Round32(narrowing * 5);
    auto P = [](int64_t X, int64_t Y) { return TPoint{Clamp32(X), Clamp32(Y)}; };
    // Both rings start at the bottom left, run over the top and end at the bottom right. Shapes
    // joins them at their first points, so a new outline has to keep this start and direction.
    TOutline o;
    // a cone of no height, or one that does not narrow, leaves the plain chamber
    const bool centre = FConeAlignment == TAlignment::taCenter;
    // Tests the offset that is really used, because rounding can make one of them vanish alone:
    // diameters 8 mm apart at 1:100 give d = 1 but dc = 0.
    if (FDurchmesser == FSndDurchmesser || hc == 0 || (centre ? dc : d) == 0) {
        o.Outer = {P(L, B), P(L, T), P(R, T), P(R, B)};
        o.Inner = {P(L + t, B - t), P(L + t, T + t), P(R - t, T + t), P(R - t, B - t)};
        o.InnerTopLeft = P(L + t, T + t);
        o.InnerTopRight = P(R - t, T + t);
        return o;
    }
    if (centre) {
        o.Outer = {P(L, B), P(L, T + hc), P(L + dc, T), P(R - dc, T), P(R, T + hc), P(R, B)};
        // Symmetry lets the left corners serve the right side too. With L = -500, T = 0, a cone
        // 500 high, dc = 100 and a wall of 30, m1 is 3 and m2 is -25, so the inner top runs from
        // -375 to 375 at y = 30.
        const int64_t m1 = mitre(o.Outer[0], o.Outer[1], o.Outer[2], Clamp32(t));
        const int64_t m2 = mitre(o.Outer[1], o.Outer[2], o.Outer[3], Clamp32(t));
        o.Inner = {P(L + t, B - t),       P(L + t, T + hc + m1), P(L + dc - m2, T + t),
                   P(R - dc + m2, T + t), P(R - t, T + hc + m1), P(R - t, B - t)};
        o.InnerTopLeft = P(L + dc - m2, T + t);
        o.InnerTopRight = P(R - dc + m2, T + t);
        return o;
    }
    // the values of the left-sloped outline; the right-sloped one mirrors them
    const TPoint O0 = P(L, B), O1 = P(L, T + hc), O2 = P(L + d, T), O3 = P(R, T);
    const int64_t m1 = mitre(O0, O1, O2, Clamp32(t)), m2 = mitre(O1, O2, O3, Clamp32(t));
    if (FConeAlignment == TAlignment::taLeftJustify) {
        o.Outer = {O0, O1, O2, O3, P(R, B)};
        o.Inner = {P(L + t, B - t), P(L + t, T + hc + m1), P(L + d - m2, T + t), P(R - t, T + t),
                   P(R - t, B - t)};
        o.InnerTopLeft = P(L + d - m2, T + t);
        o.InnerTopRight = P(R - t, T + t);
    } else {
        // Mirrored, the offsets keep their values and change sign in x: m2 is added where the
        // left-sloped outline subtracts it. Heights are the same on both sides, so m1 is still
        // added.
        o.Outer = {P(L, B), P(L, T), P(R - d, T), P(R, T + hc), P(R, B)};
        o.Inner = {P(L + t, B - t), P(L + t, T + t), P(R + m2 - d, T + t), P(R - t, T + hc + m1),
                   P(R - t, B - t)};
        o.InnerTopLeft = P(L + t, T + t);
        o.InnerTopRight = P(R + m2 - d, T + t);
    }
    return o;
}

// The order of the list is the order of painting: fills first, then the two outlines, then manhole
// and vent on top. The kind of output is not looked at, so the shapes are the same for all of
// them.
TWellShapes TWellHead::Shapes(TWellOutput) const {
    TWellShapes S;
    const TOutline o = Outline();
    const TColor fill = fillColor();
    const int64_t T = GetDrawRect().Top;
    auto P = [](int64_t X, int64_t Y) { return TPoint{Clamp32(X), Clamp32(Y)}; };
    if (FDeleteInner) S.push_back(WellPolygon(o.Inner, clWhite, clNone));
    if (!FTransparent) {
        // the wall band: the outer ring, a seam to the inner ring and the inner ring backwards
        std::vector<TPoint> band = o.Outer;
        // The outer ring is closed, then the path crosses to the inner ring, runs round it
        // backwards and ends at its first point, so the closing edge returns along the same seam.
        // Four corners each give ten points. Without a pen the seam stays invisible.
        band.push_back(o.Outer.front());
        band.push_back(o.Inner.front());
        band.insert(band.end(), o.Inner.rbegin(), o.Inner.rend());
        S.push_back(WellPolygon(band, FColor, clNone));
    }
    // Drawn without a fill, so the outlines hide neither the band nor the interior beneath.
    S.push_back(WellPolygon(o.Outer, clNone, clBlack));
    S.push_back(WellPolygon(o.Inner, clNone, clBlack));
    if (FDrawManhole && FManholeWidth >= 1) {
        // The manhole hangs 15 units in from the inner top left corner and reaches from 10 units
        // above the chamber to 10 below the inner top. With that corner at x = -375, a manhole of
        // 600 mm at 1:10 spans -360 to 240.
        const int64_t w = scaledMM(FManholeWidth);
        const int64_t x1 = int64_t{o.InnerTopLeft.X} + 15, y0 = T - 10;
        const TPoint a = P(x1, y0), b = P(x1 + w, int64_t{o.InnerTopLeft.Y} + 10);
        S.push_back(WellRect(a.X, a.Y, b.X, b.Y, fill, clBlack, 3));
        // the lid: the cap of a circle of radius 2000 over the chord; a lid too wide for that circle
        // becomes the half disc over its own width
        const double half = w / 2.0;
        // For a chord of 600, half is 300 and c is about 1977, so the centre lies that far below
        // the chord and the lid rises about 23 units above it. Beyond a chord of 4000 the radius
        // equals half, c is 0 and the arc covers 180 degrees.
        const double radius = std::max(2000.0, half);
        const double c = std::sqrt(std::max(0.0, radius * radius - half * half));
        const double cx = (2 * x1 + w) / 2, cy = double(y0) + Round32(c);
        // from the chord's right end up over the top to its left end (y downwards)
        const double a0 = std::atan2(-c, half), a1 = -std::numbers::pi - a0;
        // Steps of at most 2 degrees, and no fewer than 8 of them: the lid over a chord of 600
        // spans about 17 degrees and gets 9, a half disc gets 90.
        const int steps = std::max(8, static_cast<int>(std::ceil((a0 - a1) / (std::numbers::pi / 90))));
        // The two ends are set from the chord itself and not from the arc, whose centre is
        // rounded, so the lid meets the manhole's top corners exactly.
        std::vector<TPoint> lid{P(x1 + w, y0)};
        for (int i = 1; i < steps; ++i) {
            const double a = a0 + (a1 - a0) * i / steps;
            lid.push_back({Round32(cx + radius * std::cos(a)), Round32(cy + radius * std::sin(a))});
        }
        lid.push_back(P(x1, y0));
        S.push_back(WellPolygon(lid, FCapColor, clBlack, 2));
    }
    if (FDrawVent) {
        // The pipe is 30 units wide and hangs from the inner top right corner, opposite the
        // manhole. Its hat is a triangle 50 wide and 30 high that stands on the pipe's top edge.
        const int64_t x1 = int64_t{o.InnerTopRight.X} - 45, x2 = int64_t{o.InnerTopRight.X} - 15;
        const TPoint a = P(x1, T - 20), b = P(x2, int64_t{o.InnerTopRight.Y} + 20);
        // Remembers where the pipe's sides begin, so that the loop widens their pens and not those
        // of the shapes added before.
        const size_t first = S.size();
        AddWellRectSides(S, a.X, a.Y, b.X, b.Y, fill, true, true, false, true);
        for (size_t i = first; i < S.size(); ++i)
            S[i].PenWidth = 3;
        S.push_back(WellPolygon({P(x1 - 10, T - 20), P(x2 + 10, T - 20), P((x1 + x2) / 2, T - 50)}, FCapColor,
                                clBlack, 3));
    }
    return S;
}

// Takes the outer ring alone; manhole, lid and vent are not part of this shape. The points are
// relative to the zero line, so the frame's offset is taken off in x and y.
TD2DGeometryPtr TWellHead::ScreenShape() const {
    const TOutline o = Outline();
    const TD2DMatrix3x2F frame = GetTransformation();
    TGeoShape s;
    bool first = true;
    for (const TPoint& p : o.Outer) {
        const QPointF q(MM10ToDIP(static_cast<float>(p.X)) - frame._31,
                        MM10ToDIP(static_cast<float>(p.Y)) - frame._32);
        if (first)
            s.BeginFigure(q, true);
        else
            s.LineTo(q);
        first = false;
    }
    s.EndFigure(true);
    return std::make_shared<TWellGeometry>(std::move(s));
}

// The base fills the panels first, then the items here replace its own, so this order has to stay.
// The item numbers must match those in ReadPanel.
void TWellHead::SetupPanel(TInspectorBar* IB) {
    if (!IB || IB->PanelCount() < 2) return;
    TCasingSymbol::SetupPanel(IB);
    TObject* self = this;
    TInspectorPanel* p = IB->Panel(0);
    p->Caption = QStringLiteral("Brunnenstube");
    SetupInspectorItem(p->Item(0), ranges::SndDepth, QStringLiteral("Tiefe ab [m]"),
                       QStringLiteral("OK des Rohres"), WellDepthText(GetSndDepth()), ptFloat, self, true, 0);
    SetupInspectorItem(p->Item(1), ranges::Depth, QStringLiteral("Tiefe bis [m]"),
                       QStringLiteral("UK des Rohres"), WellDepthText(GetDepth()), ptFloat, self, true, 0);
    SetupInspectorItem(p->Item(2), ranges::PipeSndDiameter, QStringLiteral("Durchmesser oben [mm]"),
                       QString(), QString::number(FSndDurchmesser), ptInteger, self, true, 0);
    SetupInspectorItem(p->Item(3), DiameterRange(), QStringLiteral("Durchmesser unten [mm]"), QString(),
                       QString::number(FDurchmesser), ptInteger, self, true, 0);
    SetupInspectorItem(p->Item(4), ranges::ConeLength, QStringLiteral("Länge Konus [m]"), QString(),
                       WellDepthText(FConeLength), ptFloat, self, true, 0);
    if (TInspectorItem* it = p->Item(5)) {
        it->Setup(QStringLiteral("Ausrichtung Konus"), QString(),
                  alignmentNames().at(static_cast<int>(FConeAlignment)), ptValuesList, self, true, 0);
        it->Values.Clear();
        for (const QString& n : alignmentNames())
            it->Values.Add(n);
    }
    SetupInspectorItem(p->Item(6), QStringLiteral("Einstieg"), QStringLiteral("Schachtdeckel darstellen"),
                       QString(), ptBoolean, self, true, 0);
    // Setup carries text, so a yes/no value is set separately afterwards.
    if (p->Item(6)) p->Item(6)->BoolValue = FDrawManhole;
    SetupInspectorItem(p->Item(7), ranges::WellDiameter, QStringLiteral("Durchmesser Einstieg [mm]"),
                       QStringLiteral("Durchmesser des Deckels"), QString::number(FManholeWidth), ptInteger,
                       self, true, 0);
    SetupInspectorItem(p->Item(8), QStringLiteral("Entlüftung"),
                       QStringLiteral("Entlüftungsrohr einzeichnen"), QString(), ptBoolean, self, true, 0);
    if (p->Item(8)) p->Item(8)->BoolValue = FDrawVent;
    HideInspectorItemsFrom(p, 9);
    p = IB->Panel(1);
    // Tenths of a millimetre are shown as whole ones, truncated: the default 30 shows as 3. This
    // is the stored thickness, which may be more than the wall drawn.
    SetupInspectorItem(p->Item(7), ranges::ExtentMM, QStringLiteral("Wandstärke [mm]"), QString(),
                       QString::number(FCementTickness / 10), ptInteger, self, true, 0);
    SetupInspectorItem(p->Item(8), QStringLiteral("Innenraum Transparent"), QString(), QString(), ptBoolean,
                       self, true, 0);
    // The item asks for the opposite of the field: a transparent interior means that it is not
    // painted white. ReadPanel inverts it back.
    if (p->Item(8)) p->Item(8)->BoolValue = !FDeleteInner;
    SetupInspectorItem(p->Item(9), QStringLiteral("Deckelfarbe"), QStringLiteral("Farbe für Schachtdeckel"),
                       QString(), ptColor, self, true, 0);
    if (p->Item(9)) p->Item(9)->ColorValue = FCapColor;
    HideInspectorItemsFrom(p, 10);
}

void TWellHead::ReadPanel(TInspectorBar* IB) {
    if (!IB || IB->PanelCount() < 2) return;
    TInspectorPanel* p = IB->Panel(0);
    // An invalid text raises here and ends the method, so the items after it are not read and
    // their fields keep their values.
    if (const TInspectorItem* edited = p->EditedItem(0)) F2ndDepth = WellDepthValue(edited->TextValue);
    if (const TInspectorItem* edited = p->EditedItem(1)) SetDepth(WellDepthValue(edited->TextValue));
    if (const TInspectorItem* edited = p->EditedItem(2)) FSndDurchmesser = edited->IntValue(FSndDurchmesser);
    if (const TInspectorItem* edited = p->EditedItem(3)) FDurchmesser = edited->IntValue(FDurchmesser);
    if (const TInspectorItem* edited = p->EditedItem(4)) edited->TryFloatValue(FConeLength);
    if (p->EditedItem(5)) {
        const int32_t i = alignmentNames().indexOf(p->EditedItem(5)->TextValue);
        // A text outside the list leaves the alignment unchanged.
        if (i >= 0) FConeAlignment = static_cast<TAlignment>(i);
    }
    if (const TInspectorItem* edited = p->EditedItem(6)) FDrawManhole = edited->BoolValue;
    if (const TInspectorItem* edited = p->EditedItem(7)) FManholeWidth = edited->IntValue(FManholeWidth);
    if (const TInspectorItem* edited = p->EditedItem(8)) FDrawVent = edited->BoolValue;
    p = IB->Panel(1);
    // The first items of this panel belong to shared helpers; items 7 to 9 are the well head's
    // own.
    readLabelItems(p);
    readLookItems(p);
    if (p->EditedItem(7)) {
        // refused beyond its range by the item (the panel shows it again); the drawing holds it to
        // the chamber
        int32_t v = 0;
        if (p->EditedItem(7)->TryIntValue(v))
            FCementTickness = static_cast<int32_t>(std::clamp<int64_t>(int64_t(v) * 10, 0, ranges::Extent.MaxWhole()));
    }
    // Inverted, as in SetupPanel.
    if (const TInspectorItem* edited = p->EditedItem(8)) FDeleteInner = !edited->BoolValue;
    if (const TInspectorItem* edited = p->EditedItem(9)) FCapColor = edited->ColorValue;
}

// Dumps the stored wall thickness, not the limited one from DrawnWall.
void TWellHead::DumpFields(TObjectDumper& D) const {
    TCasingSymbol::DumpFields(D);
    D.Field(QStringLiteral("ConeLength"), FConeLength);
    D.Field(QStringLiteral("ConeAlignment"), static_cast<int>(FConeAlignment));
    D.Field(QStringLiteral("CementTickness"), FCementTickness);
    D.Field(QStringLiteral("DeleteInner"), FDeleteInner);
    D.Field(QStringLiteral("DrawManhole"), FDrawManhole);
    D.Field(QStringLiteral("ManholeWidth"), FManholeWidth);
    D.Field(QStringLiteral("DrawVent"), FDrawVent);
    D.Field(QStringLiteral("CapColor"), FCapColor);
}

} // namespace kv
