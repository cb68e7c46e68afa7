/*
 * Draws a well's hole to three targets and works out the label depths, total depth and label
 * spacing that go with it. The paper, screen and CAD routines share one source, the section and
 * filling lists of TWellBore, and differ in how they keep fillings inside the hole: painting over,
 * clipping, or cutting each filling section by section. All three place a filling's label by
 * passing FillingLabelDepth to HoleDiameterAt, so the label follows the hole width at its own
 * depth. Both lists must be in depth order, since consecutive sections are joined and the last one
 * closes the hole.
 */
#include "core/borehole/well_bore.h"

#include "core/borehole/well_shapes.h"
#include "core/foundation/cad_export.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/settings/settings_variables.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/canvas.h"

#include <algorithm>
#include <cmath>

namespace kv {

int32_t MaxHoleDiameter(const TWellBore& Bore) {
    int32_t m = 0;
    for (const THoleSymbol* s : Bore.Sections)
        m = std::max(m, s->Durchmesser());
    return m;
}

// The interval is open at the top and closed at the bottom, so with sections 0-5 and 5-10 the
// depth 5 belongs to the upper one, and depth 0 to neither. A depth that is not a number fails
// both comparisons and gives 0.
int32_t HoleDiameterAt(const TWellBore& Bore, double Depth) {
    for (const THoleSymbol* s : Bore.Sections)
        if (s->SndDepth() < Depth && Depth <= s->Depth()) return s->Durchmesser();
    return 0;
}

double FillingLabelDepth(const TFillSymbol& F) {
    const double top = F.SndDepth(), bottom = F.Depth();
    // Converts 30 drawing units to a depth at the filling's scale, so the distance from the end
    // stays the same on the sheet whatever the scale.
    const double h = 30.0 * F.Scale() / UnitsPerMeter;
    switch (F.BeschriftungsPos()) {
    case bpLeftTop:
    case bpRightTop:
        return top + h;
    case bpLeftBot:
    case bpRightBot:
        return bottom - h;
    case bpLeft3Top:
    case bpRight3Top:
        // A quarter of the way in: a filling from 2 to 10 gives 4 here and 8 for the lower
        // counterpart.
        return top + (bottom - top) / 4;
    case bpLeft3Bot:
    case bpRight3Bot:
        return bottom - (bottom - top) / 4;
    case bpUserLeft:
    case bpUserRight: {
        // The shift counts against the depth: a negative LabelShift, as spread() sets it, moves
        // the label deeper.
        const double y = top + (bottom - top) / 2 - double(F.Scale()) * F.LabelShift() / UnitsPerMeter;
        // Holds the label h inside both ends. In a filling shorter than 2h both limits can apply;
        // the upper one is tested first and wins.
        if (top + h > y) return top + h;
        if (bottom - h < y) return bottom - h;
        return y;
    }
    default:
        return top + (bottom - top) / 2;
    }
}

void DrawWellBore(const TWellBore& Bore, TPoint Z, TCanvas& Canvas) {
    const int32_t maxD = MaxHoleDiameter(Bore);
    for (TFillSymbol* f : Bore.Fillings)
        f->Draw(Z, Canvas);
    // Must follow all fillings, as it clears what they painted beside sections narrower than maxD,
    // and precede the labels, which would otherwise be cleared with it.
    for (THoleSymbol* s : Bore.Sections)
        s->DeleteOutFilling(Z, Canvas, maxD);
    for (TFillSymbol* f : Bore.Fillings)
        f->DrawSpecialBeschriftung(Canvas, Z, HoleDiameterAt(Bore, FillingLabelDepth(*f)));
    const THoleSymbol* prev = nullptr;
    for (THoleSymbol* s : Bore.Sections) {
        s->Draw(Z, Canvas);
        if (prev) {
            const TRect a = ShiftedRect(Z, prev->DrawRect()), b = ShiftedRect(Z, s->DrawRect());
            // Set after s->Draw, so the joining lines do not depend on the pen left there. Where
            // two diameters differ, these lines form the step between them.
            Canvas.Pen() = TPen{clBlack, LineWidth, psSolid};
            Canvas.MoveTo(a.Left, a.Bottom);
            Canvas.LineTo(b.Left, b.Top);
            Canvas.MoveTo(a.Right, a.Bottom);
            Canvas.LineTo(b.Right, b.Top);
        }
        prev = s;
    }
    if (prev) {
        const TRect r = ShiftedRect(Z, prev->DrawRect());
        Canvas.Pen() = TPen{clBlack, LineWidth, psSolid};
        Canvas.MoveTo(r.Left, r.Bottom);
        Canvas.LineTo(r.Right, r.Bottom);
    }
}

void DrawWellBore(const TWellBore& Bore, TDirect2DCanvas& Canvas) {
    TD2DRenderTarget& rt = Canvas.RenderTarget();
    TD2DGeometryPtr outline;
    if (!Bore.Sections.empty()) {
        TGeoShape shape;
        // The outline runs down the left edges and back up the right edges in reverse order, four
        // points a section. Two sections of different width thus give eight points, with the steps
        // between them as part of the figure.
        std::vector<QPointF> pts;
        for (const THoleSymbol* s : Bore.Sections) {
            const TD2DRectF r = s->DIP_Rect();
            pts.push_back({r.left, r.top});
            pts.push_back({r.left, r.bottom});
        }
        for (auto it = Bore.Sections.rbegin(); it != Bore.Sections.rend(); ++it) {
            const TD2DRectF r = (*it)->DIP_Rect();
            pts.push_back({r.right, r.bottom});
            pts.push_back({r.right, r.top});
        }
        shape.BeginFigure(pts.front(), true);
        for (size_t i = 1; i < pts.size(); ++i)
            shape.LineTo(pts[i]);
        shape.EndFigure(true);
        outline = std::make_shared<TWellGeometry>(std::move(shape));
    }
    for (TFillSymbol* f : Bore.Fillings) {
        // Assigned before any skip, so a filling without a pattern still gets its hit shape, and
        // one without a hole loses that of an earlier drawing.
        f->ShapeGeometry = outline ? WellGeometryIntersection(f->DIP_Rect(), *outline) : nullptr;
        if (!f->ShapeGeometry || f->FillType() == asNoFilling || !SymbolLibrary) continue;
        const int32_t id = f->FillSymbolID();
        const TColor c = SymbolLibrary->GetSymbolColor(id);
        // The colour goes down first; the pattern is then laid over it in the same clipped area.
        if (ColorPrint && c != clNone) rt.FillGeometry(f->ShapeGeometry.get(), Canvas.CreateBrush(c).get());
        const TD2DRectF r = f->DIP_Rect();
        if (TD2DBitmapBrushPtr brush =
                SymbolLibrary->GetPatternBrush(WellFillPattern(id), rt, r.right - r.left))
            rt.FillGeometry(f->ShapeGeometry.get(), brush.get());
    }
    if (outline) rt.DrawGeometry(outline.get(), BlackBrush().get(), 1.0f);
    for (THoleSymbol* s : Bore.Sections)
        s->Draw(Canvas);
    for (TFillSymbol* f : Bore.Fillings) {
        f->DrawSpecialLabel(Canvas, HoleDiameterAt(Bore, FillingLabelDepth(*f)));
        f->DrawHovered(Canvas);
    }
}

namespace {
// a section's coordinate placed at the zero line: formed in 64 bits and saturated, y negated for CAD
int32_t cadX(int32_t Zero, int32_t V) {
    return CadX(int64_t{Zero} + V);
}
// Keeps the sign of y, for DrawAreaDWG; points built with AcadPoint take cadY instead.
int32_t pageY(int32_t Zero, int32_t V) {
    return Clamp32(int64_t{Zero} + V);
}
int32_t cadY(int32_t Zero, int32_t V) {
    return CadY(int64_t{Zero} + V);
}
} // namespace

void DrawWellBoreDWG(const TWellBore& Bore, TPoint Z, IAcadApplication& App, double FontHeight) {
    const THoleSymbol* prev = nullptr;
    for (THoleSymbol* s : Bore.Sections) {
        const TRect sr = s->DrawRect();
        for (const TFillSymbol* f : Bore.Fillings) {
            // Strict comparisons leave out ranges that merely touch: a filling from 5 to 8 is not
            // drawn in a section ending at 5.
            if (!(f->SndDepth() < s->Depth() && s->SndDepth() < f->Depth()) || !SymbolLibrary) continue;
            const TRect fr = f->DrawRect();
            const int32_t id = f->FillSymbolID();
            const TColor c = ColorPrint ? SymbolLibrary->GetSymbolColor(id) : clNone;
            // The area takes its width from the section and its height from the overlap of both,
            // so nothing has to be cleared or clipped afterwards.
            SymbolLibrary->DrawAreaDWG(cadX(Z.X, sr.Left), pageY(Z.Y, std::max(sr.Top, fr.Top)),
                                       cadX(Z.X, sr.Right), pageY(Z.Y, std::min(sr.Bottom, fr.Bottom)), App,
                                       WellFillPattern(id), false, c, c, 100);
        }
        s->DrawToDWG(Z, App, FontHeight);
        if (prev) {
            const TRect a = prev->DrawRect();
            AcadAddLine(AcadPoint(cadX(Z.X, a.Left), cadY(Z.Y, a.Bottom)),
                        AcadPoint(cadX(Z.X, sr.Left), cadY(Z.Y, sr.Top)), clBlack, App, LineWidth);
            AcadAddLine(AcadPoint(cadX(Z.X, a.Right), cadY(Z.Y, a.Bottom)),
                        AcadPoint(cadX(Z.X, sr.Right), cadY(Z.Y, sr.Top)), clBlack, App, LineWidth);
        }
        prev = s;
    }
    for (TFillSymbol* f : Bore.Fillings)
        f->DrawToDWGSpecialBeschriftung(App, Z, FontHeight, HoleDiameterAt(Bore, FillingLabelDepth(*f)));
    if (prev) {
        const TRect r = prev->DrawRect();
        AcadAddLine(AcadPoint(cadX(Z.X, r.Left), cadY(Z.Y, r.Bottom)),
                    AcadPoint(cadX(Z.X, r.Right), cadY(Z.Y, r.Bottom)), clBlack, App, LineWidth);
    }
}

double WellMaxDepth(const TWellBore& Bore, const std::vector<TDrawItem*>& Others) {
    double d = 0;
    // Only the last section is looked at, which relies on the depth order. With 0.0 as first
    // argument, std::max also turns a depth that is not a number into 0.
    if (!Bore.Sections.empty()) d = std::max(0.0, Bore.Sections.back()->Depth());
    for (const TDrawItem* i : Others) {
        if (!dynamic_cast<const TAusbauItem*>(i)) continue;
        for (double v : {i->Depth(), i->SndDepth()})
            if (!std::isnan(v)) d = std::max(d, v);
    }
    return d;
}

namespace {

/// The mid-depth by which labels are ordered; an element without a second depth sorts at its depth.
double midDepth(const TAusbauItem* I) {
    const double snd = std::isnan(I->SndDepth()) ? I->Depth() : I->SndDepth();
    const double m = (I->Depth() + snd) / 2;
    return std::isnan(m) ? 0.0 : m;
}

// Expects labels sorted downwards with their shifts at 0. With the previous bottom at 200,
// LabelHeight 50 and a bottom of 230, the top 180 lies above 210, so the shift becomes -30. The
// rectangle is read again because the next label must clear the shifted position.
void spread(std::vector<TAusbauItem*>& L, int32_t LabelHeight) {
    if (L.size() < 2) return;
    int32_t b = L.front()->GetBeschriftungsRect().Bottom;
    for (size_t i = 1; i < L.size(); ++i) {
        TRect r = L[i]->GetBeschriftungsRect();
        if (r.Bottom - LabelHeight < b + 10) {
            L[i]->SetLabelShift((r.Bottom - LabelHeight) - (b + 10));
            r = L[i]->GetBeschriftungsRect();
        }
        b = r.Bottom;
    }
}

} // namespace

// Items is a copy, so sorting leaves the caller's order alone, while the elements themselves are
// changed.
void SpreadWellLabels(std::vector<TAusbauItem*> Items, bool ShowDepth, int32_t LabelHeight) {
    auto depthKey = [](const TAusbauItem* I) {
        const double d = I->AusbauDepth();
        return std::isnan(d) ? 0.0 : d;
    };
    // Decides ties: the later sorts by mid-depth are stable, so elements with equal mid-depth stay
    // in AusbauDepth order.
    std::stable_sort(Items.begin(), Items.end(),
                     [&](const TAusbauItem* a, const TAusbauItem* b) { return depthKey(a) < depthKey(b); });
    std::vector<TAusbauItem*> left, right;
    for (TAusbauItem* i : Items) {
        const TBeschriftungsPos p = i->BeschriftungsPos();
        if (ShowDepth)
            i->SetBeschriftungsPos(bpUserRight);
        else if (p == bpRightTop || p == bpRightMid || p == bpRightBot || p == bpRight3Top ||
                 p == bpRight3Bot)
            i->SetBeschriftungsPos(bpUserRight);
        else if (p != bpUserLeft && p != bpUserRight)
            i->SetBeschriftungsPos(bpUserLeft);
        i->SetLabelShift(0);
        i->SetLabelPlace(0, i->LabelClear()); // the stored places are spread, not the last drawing's
        // An element without a caption has its position and shift reset like the others but takes
        // up no room in the spreading.
        if (i->Caption().isEmpty()) continue;
        (i->BeschriftungsPos() == bpUserLeft ? left : right).push_back(i);
    }
    auto byMid = [](const TAusbauItem* a, const TAusbauItem* b) { return midDepth(a) < midDepth(b); };
    std::stable_sort(left.begin(), left.end(), byMid);
    std::stable_sort(right.begin(), right.end(), byMid);
    spread(right, LabelHeight);
    if (!ShowDepth) spread(left, LabelHeight);
}

} // namespace kv
