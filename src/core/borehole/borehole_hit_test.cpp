// The borehole's hit test on the screen: the parts are asked in a fixed order and the first that
// answers wins; each is tested in the frame it is drawn in (borehole_drawing.cpp).
#include "core/borehole/borehole.h"

#include "core/borehole/borehole_parts.h"
#include "core/column/layer.h"
#include "core/column/levelling_staff.h"
#include "core/column/sort_list.h"
#include "core/foundation/d2d_tools.h"
#include "platform/d2d/geometry.h"

namespace kv {

TCursorPos TProfil::D2IsHit(TD2DPoint2F Coordinates, const TD2DMatrix3x2F& Transform, TObject*& HitItem) {
    HitItem = nullptr;
    if (FViewMode == vmAusbau) return FAusbau ? FAusbau->D2IsHit(Coordinates, Transform, HitItem) : cpNone;
    FStratMarked = false;
    const TD2DMatrix3x2F zero = GetZerolineTransformation() * Transform;
    auto item = [&](TDrawItem* Item, const TD2DMatrix3x2F& M) {
        if (!Item) return cpNone;
        TDrawItem* hit = nullptr;
        const TCursorPos r = Item->D2IsHit(Coordinates, M, hit);
        if (r != cpNone) HitItem = hit;
        return r;
    };
    auto shiftedZero = [&](int64_t X) {
        return TD2DMatrix3x2F::Translation(MM10ToDIP(static_cast<float>(X)), 0) * zero;
    };

    if (FMessLatte && ShowRod()) {
        if (const TCursorPos r = item(FMessLatte.get(), zero); r != cpNone) return r;
    }
    if (FViewMode == vmProfil && FSizeItem && RulerVisible(FSizeItem.get())) {
        if (const TCursorPos r = item(FSizeItem.get(), GetTransformation() * Transform); r != cpNone)
            return r;
    }
    if (FViewMode == vmProfil && FShowSchlagzahl && FPenetrationDiagramType == spAlone &&
        FSchlagzahldiagramm) {
        if (FSpSymbols)
            for (int32_t i = 0; i < FSpSymbols->Count(); ++i) {
                TDrawItem* s = FSpSymbols->DrawItem(i);
                if (!drawnByAlone(s)) continue;
                if (const TCursorPos r = item(s, zero); r != cpNone) return r;
            }
        const int64_t shift =
            FWLWithPD ? int64_t(FSignWidthLeft) + FPenetrationDistance : FPenetrationDistance;
        if (const TCursorPos r = item(FSchlagzahldiagramm.get(), shiftedZero(shift)); r != cpNone) return r;
        return TAbstractProfil::D2IsHit(Coordinates, Transform, HitItem);
    }
    if (FViewMode == vmProfil && FShowStratigraphie && NumLayers() > 0) {
        const TD2DGeometryPtr g = D2DFactory().CreateRectangleGeometry(GetStratDIP_Rect());
        const TD2DMatrix3x2F m =
            shiftedZero(int64_t(FSignWidthLeft) + FTextWidthLeft + FProfilWidth + FStratPos);
        if (g->FillContainsPoint(Coordinates, m, 0.25f)) {
            HitItem = this;
            FStratMarked = true;
            return cpInStrat;
        }
    }
    if (FShowSchlagzahl && FSchlagzahldiagramm) {
        int64_t s = 0;
        if (FPenetrationDiagramType == spLeft) s = -int64_t(diagramWidth()) - FPenetrationDistance;
        if (FPenetrationDiagramType == spRight) s = int64_t(GetWidth()) + FPenetrationDistance;
        if (const TCursorPos r = item(FSchlagzahldiagramm.get(), shiftedZero(s)); r != cpNone) return r;
    }
    if (FSpSymbols)
        for (int32_t i = 0; i < FSpSymbols->Count(); ++i)
            if (const TCursorPos r = item(FSpSymbols->DrawItem(i), zero); r != cpNone) return r;
    if (!DiagramOnly()) {
        const TD2DMatrix3x2F layers = shiftedZero(FSignWidthLeft);
        for (int32_t i = 0; i < NumLayers(); ++i)
            if (const TCursorPos r = item(Layer(i), layers); r != cpNone) return r;
    }
    return TAbstractProfil::D2IsHit(Coordinates, Transform, HitItem);
}

} // namespace kv
