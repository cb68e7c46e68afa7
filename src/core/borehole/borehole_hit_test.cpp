// The borehole's hit tests on the screen and on paper: the parts are asked in a fixed order and the
// first that answers wins; each is tested in the frame it is drawn in (borehole_drawing.cpp). The signs
// beside the log are asked where they stand before the texts a layout moved away from their depths. Also
// the page rectangles of the current and the active item.
#include "core/borehole/borehole.h"

#include "core/borehole/borehole_parts.h"
#include "core/column/layer.h"
#include "core/column/levelling_staff.h"
#include "core/column/sort_list.h"
#include "core/foundation/d2d_tools.h"
#include "core/logsymbols/special_symbol.h"
#include "platform/d2d/geometry.h"

#include <algorithm>
#include <limits>

namespace kv {

// The steps run from the narrowest target to the widest: staff, ruler, stratigraphy, diagram,
// signs, layers, and the base class last. Every call clears FStratMarked in the log view, and only
// a hit in the stratigraphy column sets it again, so GetRectCurItem depends on the last test made.
TCursorPos TProfil::D2IsHit(TD2DPoint2F Coordinates, const TD2DMatrix3x2F& Transform, TObject*& HitItem) {
    HitItem = nullptr;
    if (FViewMode == vmAusbau) return FAusbau ? FAusbau->D2IsHit(Coordinates, Transform, HitItem) : cpNone;
    FStratMarked = false;
    const TD2DMatrix3x2F zero = GetZerolineTransformation() * Transform;
    // HitItem is written only when the part answers, so a miss leaves it null for the next part in
    // the order. A part that does not exist counts as a miss.
    auto item = [&](TDrawItem* Item, const TD2DMatrix3x2F& M) {
        if (!Item) return cpNone;
        TDrawItem* hit = nullptr;
        const TCursorPos r = Item->D2IsHit(Coordinates, M, hit);
        if (r != cpNone) HitItem = hit;
        return r;
    };
    // The shift is multiplied in front of the zero-line matrix, so it is measured in the log's own
    // frame and scales with the view.
    auto shiftedZero = [&](int64_t X) {
        return TD2DMatrix3x2F::Translation(MM10ToDIP(static_cast<float>(X)), 0) * zero;
    };
    // the signs beside the log that Drawn takes: where a sign stands it takes the click before the texts a
    // layout moved away from another sign's depth, which take it only where no sign stands
    auto signs = [&](const auto& Drawn) {
        if (!FSpSymbols) return cpNone;
        for (const TSpecialSymbol::TShapePart part : {TSpecialSymbol::TShapePart::Own,
                                                      TSpecialSymbol::TShapePart::MovedTexts})
            for (int32_t i = 0; i < FSpSymbols->Count(); ++i) {
                TDrawItem* s = FSpSymbols->DrawItem(i);
                if (!s || !Drawn(s)) continue;
                TDrawItem* hit = nullptr;
                TCursorPos r = cpNone;
                if (auto* sign = dynamic_cast<TSpecialSymbol*>(s))
                    r = sign->D2IsHitPart(part, Coordinates, zero, hit);
                else if (part == TSpecialSymbol::TShapePart::Own)
                    r = s->D2IsHit(Coordinates, zero, hit);
                if (r != cpNone) {
                    HitItem = hit;
                    return r;
                }
            }
        return cpNone;
    };

    if (FMessLatte && ShowRod()) {
        if (const TCursorPos r = item(FMessLatte.get(), zero); r != cpNone) return r;
    }
    // The ruler hangs from the log's position and not from its zero line, hence
    // GetTransformation() here instead of the zero matrix.
    if (FViewMode == vmProfil && FSizeItem && RulerVisible(FSizeItem.get())) {
        if (const TCursorPos r = item(FSizeItem.get(), GetTransformation() * Transform); r != cpNone)
            return r;
    }
    // With the diagram standing alone, the layers and the stratigraphy column are left out of the
    // test. The signs go before the diagram here, the reverse of the order used when it stands
    // beside the log.
    if (FViewMode == vmProfil && FShowSchlagzahl && FPenetrationDiagramType == spAlone &&
        FSchlagzahldiagramm) {
        if (const TCursorPos r = signs([this](const TDrawItem* S) { return drawnByAlone(S); }); r != cpNone)
            return r;
        if (const TCursorPos r = item(FSchlagzahldiagramm.get(), shiftedZero(placeBlowCount())); r != cpNone)
            return r;
        return TAbstractProfil::D2IsHit(Coordinates, Transform, HitItem);
    }
    if (FViewMode == vmProfil && FShowStratigraphie && NumLayers() > 0) {
        const TD2DGeometryPtr g = D2DFactory().CreateRectangleGeometry(GetStratDIP_Rect());
        const TD2DMatrix3x2F m =
            shiftedZero(int64_t(FSignWidthLeft) + FTextWidthLeft + FProfilWidth + FStratPos);
        // The rectangle is in the column's own DIP frame and the matrix carries it to the screen.
        // HitItem becomes the log itself, as the column has no item of its own; FStratMarked tells
        // the two apart.
        if (g->FillContainsPoint(Coordinates, m, 0.25f)) {
            HitItem = this;
            FStratMarked = true;
            return cpInStrat;
        }
    }
    if (FShowSchlagzahl && FSchlagzahldiagramm) {
        // placeBlowCount() also sets the diagram's side and its fitted scale, so it has to run
        // before the diagram is tested, or the test would use an outdated shape.
        const int64_t s = placeBlowCount();
        if (const TCursorPos r = item(FSchlagzahldiagramm.get(), shiftedZero(s)); r != cpNone) return r;
    }
    if (const TCursorPos r = signs([](const TDrawItem*) { return true; }); r != cpNone) return r;
    if (!DiagramOnly()) {
        const TD2DMatrix3x2F layers = shiftedZero(FSignWidthLeft);
        for (int32_t i = 0; i < NumLayers(); ++i)
            if (const TCursorPos r = item(Layer(i), layers); r != cpNone) return r;
    }
    return TAbstractProfil::D2IsHit(Coordinates, Transform, HitItem);
}

// --- paper ---

namespace {

// Callers add in 64 bits and narrow here, so a sum past the 32-bit range stops at the limit
// instead of wrapping: 2147483647 + 10 gives 2147483647.
int32_t clamp32(int64_t V) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(V, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Takes a rectangle from a part's frame to the page. With DX 1050 a left edge of 20 becomes 1070;
// each edge is clamped by itself, so a rectangle at the limit can lose width.
TRect moved(const TRect& R, int64_t DX, int64_t DY) {
    return Rect(clamp32(R.Left + DX), clamp32(R.Top + DY), clamp32(R.Right + DX), clamp32(R.Bottom + DY));
}

bool isOneOf(const TObject* Item, std::initializer_list<const char*> Names) {
    for (const char* n : Names)
        if (Item && Item->ClassName() == QLatin1String(n)) return true;
    return false;
}

} // namespace

// Local is measured from the log's left edge and its zero line. CurrentItem and R change only on a
// hit, so after a miss the caller can go on to the next part.
TCursorPos TProfil::hitBlowCount(TPoint Local, TRect& R) {
    if (!FShowSchlagzahl || !FSchlagzahldiagramm) return cpNone;
    // Must come before IsHit, because working out the place also sets the scale the diagram is
    // tested with.
    const int64_t shift = placeBlowCount();
    TRect r;
    if (FSchlagzahldiagramm->IsHit(TPoint{clamp32(Local.X - shift), Local.Y}, r) != cpInSpecial) return cpNone;
    CurrentItem = FSchlagzahldiagramm.get();
    R = moved(r, int64_t(FPosition.X) + shift, GetDepthOrigin());
    return cpInSpecial;
}

// Inside the draw rectangle the answer is at least cpInProfil; outside it is cpNone. Both clear
// CurrentItem and leave Index at -1, and R is written only when a layer is hit.
TCursorPos TProfil::hitLayers(TPoint Pos, TPoint Local, int32_t& Index, TRect& R) {
    Index = -1;
    if (!PtInRect(GetDrawRect(), Pos)) {
        CurrentItem = nullptr;
        return cpNone;
    }
    if (!DiagramOnly()) {
        const TPoint soil{clamp32(int64_t(Local.X) - FSignWidthLeft), Local.Y};
        // Runs from the last layer upwards, so where two layers both claim a point, the one with
        // the higher index gets it.
        for (int32_t i = NumLayers() - 1; i >= 0; --i) {
            TRect r;
            const TCursorPos p = Layer(i)->IsHit(soil, r);
            if (p == cpInLayer || p == cpOnBorder) {
                CurrentItem = Layer(i);
                Index = i;
                R = moved(r, int64_t(FPosition.X) + FSignWidthLeft, GetDepthOrigin());
                return p;
            }
        }
    }
    CurrentItem = nullptr;
    return cpInProfil;
}

TCursorPos TProfil::hitItemsAlone(TPoint Local) {
    if (!FSpSymbols) return cpNone;
    for (int32_t i = 0; i < FSpSymbols->Count(); ++i) {
        TDrawItem* item = FSpSymbols->DrawItem(i);
        if (!drawnByAlone(item)) continue;
        TRect r;
        TCursorPos p = cpNone;
        auto* s = dynamic_cast<TSpecialSymbol*>(item);
        if (s && isOneOf(item, {"TWaterlevelSymbol"})) {
            // drawn at the left edge of the diagram
            const int32_t user = s->XUserOffSet();
            // The user offset is borrowed for this one test: an XOffSet of 40 sets it to -40. It
            // is put back before the result is looked at, so a hit and a miss both leave the sign
            // as it was.
            s->SetXUserOffSet(-s->XOffSet());
            p = s->IsHit(Local, r);
            s->SetXUserOffSet(user);
        } else {
            p = item->IsHit(Local, r);
        }
        if (p == cpInSpecial) {
            CurrentItem = item;
            return cpInSpecial;
        }
    }
    return cpNone;
}

TCursorPos TProfil::IsHit(TCanvas* Canvas, TPoint Pos, TRect& R) {
    if (FViewMode == vmAusbau) return FAusbau ? FAusbau->IsHit(Canvas, Pos, R) : cpNone;
    if (FViewMode != vmProfil && FViewMode != vmSchnitt) return cpNone;
    // Has to run before the tests below, which change CurrentItem and FStratMarked. R therefore
    // holds the rectangle of the item that was current until now; of the later tests only a ruler
    // hit replaces it.
    GetRectCurItem(R);
    if (FSizeItem) {
        TRect r;
        // The ruler's y counts from the log's position, while the other parts below count from the
        // depth origin.
        const TPoint atRuler{clamp32(int64_t(Pos.X) - FPosition.X), clamp32(int64_t(Pos.Y) - FPosition.Y)};
        if (FSizeItem->IsHit(atRuler, r) == cpSizeProfil) {
            R = moved(r, FPosition.X, FPosition.Y);
            return cpSizeProfil;
        }
    }
    const TPoint local{clamp32(int64_t(Pos.X) - FPosition.X), clamp32(int64_t(Pos.Y) - GetDepthOrigin())};
    if (FViewMode == vmProfil && FShowStratigraphie && PtInRect(GetStratRect(), Pos)) {
        FStratMarked = true;
        // The marks are taken off before the pointers are dropped; afterwards nothing here could
        // reach the items to unmark them.
        if (FActivItem) FActivItem->SetMarked(false);
        if (CurrentItem) CurrentItem->SetMarked(false);
        FActivItem = nullptr;
        CurrentItem = nullptr;
        FMarked = false;
        return cpInStrat;
    }
    FStratMarked = false;
    if (FMessLatte && ShowRod()) {
        TRect r;
        if (FMessLatte->IsHit(local, r) == cpInSpecial) {
            CurrentItem = FMessLatte.get();
            return cpInSpecial;
        }
    }
    if (FShowSchlagzahl && FPenetrationDiagramType == spAlone && FSchlagzahldiagramm) {
        if (hitItemsAlone(local) == cpInSpecial) return cpInSpecial;
        TRect r;
        if (hitBlowCount(local, r) == cpInSpecial) return cpInSpecial;
        CurrentItem = nullptr;
        return PtInRect(GetDrawRect(), Pos) ? cpInProfil : cpNone;
    }
    const bool diagramOnly = DiagramOnly();
    if (FSpSymbols)
        for (int32_t i = 0; i < FSpSymbols->Count(); ++i) {
            TDrawItem* item = FSpSymbols->DrawItem(i);
            // When a diagram replaces the log, only free texts, OLE items and charts can still be
            // hit, plus water level, sample and inclination signs as long as the left sign column
            // is at least 1 wide.
            if (diagramOnly && !isOneOf(item, {"TFreeText", "TOLEItem", "TKVChart"}) &&
                !(FSignWidthLeft >= 1 && isOneOf(item, {"TWaterlevelSymbol", "TSampleSymbol", "TInklinSymbol"})))
                continue;
            TRect r;
            if (item->IsHit(local, r) == cpInSpecial) {
                CurrentItem = item;
                return cpInSpecial;
            }
        }
    // This r is dropped on purpose: the caller's R keeps the rectangle fetched at the start.
    // IsHitLayer is the variant that returns the rectangle of what was hit.
    TRect r;
    if (hitBlowCount(local, r) == cpInSpecial) return cpInSpecial;
    int32_t index = -1;
    return hitLayers(Pos, local, index, r);
}

// Asks only the diagram and the layers, not the staff, the ruler or the signs. Index stays -1
// unless a layer is hit, and a hit sets CurrentItem just as in IsHit.
TCursorPos TProfil::IsHitLayer(TCanvas*, TPoint Pos, int32_t& Index, TRect& R) {
    Index = -1;
    const TPoint local{clamp32(int64_t(Pos.X) - FPosition.X), clamp32(int64_t(Pos.Y) - GetDepthOrigin())};
    if (hitBlowCount(local, R) == cpInSpecial) return cpInSpecial;
    if (FShowSchlagzahl && FPenetrationDiagramType == spAlone && FSchlagzahldiagramm) {
        CurrentItem = nullptr;
        return PtInRect(GetDrawRect(), Pos) ? cpInProfil : cpNone;
    }
    return hitLayers(Pos, local, Index, R);
}

// Leaves CurrentItem and the marks alone. Any answer of the ruler counts here, while IsHit accepts
// only cpSizeProfil from it.
TCursorPos TProfil::MarkedIsHit(TPoint Pos) {
    TRect r;
    if (FSizeItem) {
        const TPoint atRuler{clamp32(int64_t(Pos.X) - FPosition.X), clamp32(int64_t(Pos.Y) - FPosition.Y)};
        if (const TCursorPos p = FSizeItem->IsHit(atRuler, r); p != cpNone) return p;
    }
    if (FActivItem && isLayer(FActivItem)) {
        // Layers are drawn right of the left sign column, so its width comes off too: Pos.X 1200,
        // position 1000 and sign width 50 give 150.
        const TPoint soil{clamp32(int64_t(Pos.X) - FPosition.X - FSignWidthLeft),
                          clamp32(int64_t(Pos.Y) - GetDepthOrigin())};
        return FActivItem->IsHit(soil, r);
    }
    return cpNone;
}

// A marked stratigraphy column goes before a marked log, and that before the current item. Without
// a current item R becomes empty; in view modes not handled here it keeps the caller's value.
void TProfil::GetRectCurItem(TRect& R) {
    if (FViewMode == vmAusbau) {
        if (FAusbau) FAusbau->GetRectCurItem(R);
        return;
    }
    if (FViewMode != vmProfil && FViewMode != vmSchnitt) return;
    if (FStratMarked && FViewMode == vmProfil) {
        R = GetStratRect();
        return;
    }
    if (FMarked) {
        R = GetDrawRect();
        return;
    }
    TDrawItem* current = CurrentItem;
    if (!current) {
        R = TRect{};
        return;
    }
    int64_t dx = FPosition.X;
    if (isLayer(current)) dx += FSignWidthLeft;
    // The place is worked out before DrawRect() is read below, since fitting the diagram to the
    // sheet changes its rectangle.
    if (current == FSchlagzahldiagramm.get()) dx += placeBlowCount();
    R = moved(current->DrawRect(), dx, GetDepthOrigin());
}

// Reckons the active item in the layers' frame, shifted by the left sign width, whatever its
// class. Without an active item the rectangle is empty.
TRect TProfil::GetLayerRect() const {
    if (!FActivItem) return TRect{};
    return moved(FActivItem->DrawRect(), int64_t(FPosition.X) + FSignWidthLeft, GetDepthOrigin());
}

bool TProfil::SetLayerDepth(TPoint Pos) {
    if (!FActivItem) return false;
    FActivItem->SetDepth(GetDepthFromPoint(Pos));
    return true;
}

} // namespace kv
