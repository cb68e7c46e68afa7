/*
 * Paints project objects at an item's place on a page by lending them the item's settings for the
 * length of one paint call. Each drawShown saves what it is about to change in the shown object,
 * sets the item's position and sheet frame, runs the paint callback and puts the saved values
 * back, because the object itself belongs to the project and not to the item. After Load an item
 * knows only an index; the page has to set the parent collection and call InitalizeItem before
 * there is an object to show. On screen FinishD2D turns GetDrawRect into ShapeGeometry, which
 * D2IsHit tests later.
 */
#include "core/project/placed_items.h"

#include "core/borehole/borehole.h"
#include "core/borehole/well_sketch.h"
#include "core/column/abstract_column.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/field_ranges.h"
#include "core/foundation/object_dumper.h"
#include "core/foundation/stored_numbers.h"
#include "core/project/base_drawing.h"
#include "core/project/cross_section.h"
#include "core/project/sheet_notes.h"
#include "core/project/size_ruler.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/rtl/arith.h"
#include "platform/ui/message_service.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

namespace kv {

namespace {

/// Where a placed item draws its object. A position from a damaged file far past any sheet is held
/// at FarCoordinate: nothing placed there can be seen, and the object's own layout keeps room for
/// the steps it adds to the position.
TPoint drawnAt(TPoint P) {
    return TPoint{ClampFar(P.X), ClampFar(P.Y)};
}

/// R's size placed with its top-left at P; a corner that would lie far past any sheet is held at
/// FarCoordinate too, so that the marking and handles drawn around the rectangle stay in range.
TRect movedTo(TPoint P, const TRect& R) {
    P = drawnAt(P);
    // The size is computed in 64 bits because Right - Left of extreme corners does not fit in 32.
    // P (100, 50) with R (10, 20, 210, 120) gives (100, 50, 300, 150).
    return TRect{P.X, P.Y, ClampFar(int64_t{P.X} + (int64_t{R.Right} - R.Left)),
                 ClampFar(int64_t{P.Y} + (int64_t{R.Bottom} - R.Top))};
}

} // namespace

// --- TKVItem ---

TKVItem::TKVItem() : fIndexNo(-1) {}

double TKVItem::SheetFoot() const {
    return FSheetFrame ? double(FSheetFrame->Bottom) : std::numeric_limits<double>::infinity();
}

// A null pointer fails both casts just as an object of another class does, so both end at the
// fallback text.
QString TKVItem::GetListName() const {
    if (auto* b = dynamic_cast<TAbstractProfil*>(FItemToDisplay)) return b->Name();
    if (auto* s = dynamic_cast<TBaseDrawing*>(FItemToDisplay)) return s->Name();
    return QStringLiteral("Zuordnung zur Bohrung fehlt");
}

TRect TKVItem::GetDrawRect() const {
    return TRect{FPosition.X, FPosition.Y, FPosition.X, FPosition.Y};
}

void TKVItem::SetDrawRect(const TRect& R) {
    FPosition = TPoint{R.Left, R.Top};
}

TD2DMatrix3x2F TKVItem::GetTransformation() const {
    return TD2DMatrix3x2F::Identity();
}

void TKVItem::Store(TStream& S) {
    // The pointer decides, not the index read by Load: an item whose object was not resolved yet
    // is written with -1 and loses its link. InitalizeItem therefore has to run between Load and
    // Store.
    fIndexNo = fParentCollection && FItemToDisplay ? fParentCollection->IndexOf(FItemToDisplay) : -1;
    TDrawItem::Store(S);
    S.WriteBool(FNoScaleBar);
    S.WriteInt32(FPosition.X);
    S.WriteInt32(FPosition.Y);
    S.WriteInt32(fIndexNo);
}

// Reads the fields in the order Store writes them. The displayed object is not looked up here,
// since the collection it stands in may not be loaded yet.
void TKVItem::Load(TStream& S) {
    TDrawItem::Load(S);
    FNoScaleBar = S.ReadBool();
    FPosition.X = ReadHeldWhole(S, ranges::SheetDistance);
    FPosition.Y = ReadHeldWhole(S, ranges::SheetDistance);
    fIndexNo = ReadHeldWhole(S, ranges::ItemIndex);
}

void TKVItem::Draw(TPoint OffSet, TCanvas& Canvas) {
    DrawMarked(OffSet, Canvas);
}

void TKVItem::Draw(TDirect2DCanvas& Canvas) {
    DrawMarked(Canvas);
}

void TKVItem::FinishD2D(TDirect2DCanvas& Canvas) {
    // Built anew at each screen drawing, so after a move the item is hit at its new place only
    // once it has been redrawn.
    ShapeGeometry = D2DFactory().CreateRectangleGeometry(RectMM10ToDIP(GetDrawRect()));
    DrawMarked(Canvas);
}

int32_t TKVItem::Edit() {
    ShowInformation(QStringLiteral("Eine Bohrung kann im Schnitt nicht editiert werden."));
    return 2;
}

TCursorPos TKVItem::D2IsHit(TD2DPoint2F Coordinates, const TD2DMatrix3x2F& Transform, TDrawItem*& HitItem) {
    HitItem = nullptr;
    // No geometry exists before the first screen drawing, and the item cannot be hit until then.
    // The test covers the whole inside of the rectangle, not just its outline.
    if (ShapeGeometry &&
        ShapeGeometry->FillContainsPoint(Coordinates, GetTransformation() * Transform, 0.25f)) {
        HitItem = this;
        return cpInSpecial;
    }
    return cpNone;
}

void TKVItem::InitalizeItem() {
    // An index of -1 or one past the end of the collection leaves FItemToDisplay as it was, so a
    // record pointing nowhere ends up as an item without an object.
    if (fParentCollection && fIndexNo >= 0 && fIndexNo < fParentCollection->Count())
        FItemToDisplay = fParentCollection->Items(fIndexNo);
}

void TKVItem::UnmarkDisplayed() {
    if (auto* b = dynamic_cast<TAbstractProfil*>(FItemToDisplay))
        b->SetMarked(false);
    else if (auto* s = dynamic_cast<TBaseDrawing*>(FItemToDisplay))
        s->UnmarkItems();
}

void TKVItem::DumpFields(TObjectDumper& D) const {
    TDrawItem::DumpFields(D);
    D.Field("NoScaleBar", FNoScaleBar);
    D.Field("Position", QStringLiteral("%1, %2").arg(FPosition.X).arg(FPosition.Y));
    D.Field("IndexNo", fIndexNo);
}

// --- TProfilItem ---

TProfil* TProfilItem::Profil() const {
    return dynamic_cast<TProfil*>(FItemToDisplay);
}

// Without a borehole the rectangle lies at the origin, not at FPosition as it does for TKVItem and
// for a TCrossSectionItem without a section.
TRect TProfilItem::GetDrawRect() const {
    TProfil* p = Profil();
    if (!p) return TRect{0, 0, 0, 0};
    return movedTo(FPosition, p->DrawRect());
}

TAbstractProfil* TProfilItem::shown() const {
    return Profil();
}

// Uses the borehole without a null check, so a caller has to test shown() first, as both Draw
// methods do.
void TProfilItem::drawShown(const std::function<void(TAbstractProfil&)>& Paint) {
    TProfil* p = Profil();
    // the column-width ruler is no part of a placed log; the borehole view shows it again as it was
    auto* ruler = dynamic_cast<TSizeItem*>(p->SizeItem());
    const bool rulerShown = ruler && ruler->Visible();
    if (ruler) ruler->SetVisible(false);
    const TPoint position = p->Position();
    const bool rod = p->ShowRod();
    const double foot = p->PlacedFoot();
    const std::pair<int64_t, int64_t> sides = p->PlacedSides();
    const TViewMode view = p->ViewMode();
    // Called on both the normal and the failing way out. A setting added to the set-up below needs
    // its saved value put back here too, or the borehole's own view would keep the sheet's
    // setting.
    auto restore = [&] {
        if (ruler) ruler->SetVisible(rulerShown);
        p->SetPosition(position);
        p->SetPlacedFoot(foot);
        p->SetPlacedSides(sides);
        p->SetDrawnViewMode(view);
        if (FNoScaleBar) p->SetShowRod(rod);
    };
    if (FNoScaleBar) p->SetShowRod(false);
    // drawn as the sheet's own view shows it, whichever view the project shows: its texts above the
    // frame's foot, its samples' names and its diagrams between the frame's sides
    p->SetDrawnViewMode(vmDrawing);
    p->SetPosition(drawnAt(FPosition));
    p->SetPlacedFoot(SheetFoot());
    // Without a frame the sides are the full 64-bit range, which in effect sets no limit.
    p->SetPlacedSides(FSheetFrame ? std::pair<int64_t, int64_t>{FSheetFrame->Left, FSheetFrame->Right}
                                  : std::pair<int64_t, int64_t>{INT64_MIN, INT64_MAX});
    try {
        Paint(*p);
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

QStringList TProfilItem::TextsCutNotes() const {
    const TProfil* p = Profil();
    return p ? LogCutNotes(*p) : QStringList{};
}

// Serves TWellItem too: shown and drawShown are virtual, so Paint receives either the borehole or
// its well. The marking comes last and lies on top.
void TProfilItem::Draw(TPoint OffSet, TCanvas& Canvas) {
    if (shown()) drawShown([&](TAbstractProfil& p) { p.Draw(Canvas); });
    DrawMarked(OffSet, Canvas);
}

void TProfilItem::Draw(TDirect2DCanvas& Canvas) {
    if (!shown()) {
        DrawMarked(Canvas);
        return;
    }
    // The hover state is painted before the object and lies beneath it, while FinishD2D adds the
    // marking above it.
    DrawHovered(Canvas);
    drawShown([&](TAbstractProfil& p) { p.Draw(Canvas); });
    FinishD2D(Canvas);
}

// --- TWellItem ---

TAbstractProfil* TWellItem::Well() const {
    TProfil* p = Profil();
    return p ? p->Ausbau() : nullptr;
}

TRect TWellItem::GetDrawRect() const {
    TAbstractProfil* w = Well();
    if (!w) return TRect{0, 0, 0, 0};
    return movedTo(FPosition, w->DrawRect());
}

// Relies on a well being there, which the inherited Draw checks through shown(). A well that is no
// TAusbau has only its position changed and restored.
void TWellItem::drawShown(const std::function<void(TAbstractProfil&)>& Paint) {
    TAbstractProfil* w = Well();
    auto* sketch = dynamic_cast<TAusbau*>(w);
    const TPoint position = w->Position();
    const double foot = sketch ? sketch->PlacedFoot() : 0;
    const TPlacedSides sides = sketch ? sketch->PlacedSides() : TPlacedSides{};
    auto restore = [&] {
        w->SetPosition(position);
        if (sketch) {
            sketch->SetPlacedFoot(foot);
            sketch->SetPlacedSides(sides);
        }
    };
    w->SetPosition(drawnAt(FPosition));
    if (sketch) {
        sketch->SetPlacedFoot(SheetFoot());
        // Without a frame the sketch keeps the sides it already had. FBeside travels with the
        // sides and so takes effect only together with a frame.
        if (FSheetFrame)
            sketch->SetPlacedSides(TPlacedSides{double(FSheetFrame->Left), double(FSheetFrame->Right), FBeside});
    }
    try {
        Paint(*w);
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

QStringList TWellItem::TextsCutNotes() const {
    const auto* sketch = dynamic_cast<const TAusbau*>(Well());
    // A sketch is reached through Profil(), so when there is one the borehole exists and its name
    // can be read unchecked.
    return sketch ? WellSketchNotes(*sketch, Profil()->Name()) : QStringList{};
}

void TWellItem::UnmarkDisplayed() {
    if (TAbstractProfil* w = Well()) w->SetMarked(false);
}

// --- TProfilImSchnitt ---

void TProfilImSchnitt::Draw(TPoint OffSet, TCanvas& Canvas) {
    // Replaces the inherited Draw, which would paint the borehole itself in addition to the column
    // painted by the section.
    DrawMarked(OffSet, Canvas);
}

void TProfilImSchnitt::Draw(TDirect2DCanvas& Canvas) {
    DrawMarked(Canvas);
}

// --- TCrossSectionItem ---

TBaseDrawing* TCrossSectionItem::Section() const {
    return dynamic_cast<TBaseDrawing*>(FItemToDisplay);
}

TRect TCrossSectionItem::GetDrawRect() const {
    TBaseDrawing* s = Section();
    if (!s) return TKVItem::GetDrawRect();
    TRect r{0, 0, 0, 0};
    s->GetRectCurItem(r);
    return movedTo(FPosition, r);
}

// Needs a section, which the Draw methods check. Any TBaseDrawing is moved to the item's position,
// but only a TSchnitt also takes the sheet's frame.
void TCrossSectionItem::drawShown(const std::function<void(TBaseDrawing&)>& Paint) {
    TBaseDrawing* s = Section();
    auto* section = dynamic_cast<TSchnitt*>(s);
    const int32_t x = s->XPos(), y = s->YPos();
    const std::optional<TRect> frame = section ? section->PlacedFrame() : std::nullopt;
    auto restore = [&] {
        s->SetXPos(x);
        s->SetYPos(y);
        if (section) section->SetPlacedFrame(frame);
    };
    s->SetXPos(drawnAt(FPosition).X);
    s->SetYPos(drawnAt(FPosition).Y);
    // Set even when the sheet has no frame: the empty value then replaces a frame the section may
    // still hold, until restore brings that one back.
    if (section) section->SetPlacedFrame(FSheetFrame);
    try {
        Paint(*s);
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

void TCrossSectionItem::Draw(TPoint OffSet, TCanvas& Canvas) {
    if (Section()) drawShown([&](TBaseDrawing& s) { s.Draw(Canvas); });
    DrawMarked(OffSet, Canvas);
}

void TCrossSectionItem::Draw(TDirect2DCanvas& Canvas) {
    if (!Section()) {
        DrawMarked(Canvas);
        return;
    }
    DrawHovered(Canvas);
    drawShown([&](TBaseDrawing& s) { s.Draw(Canvas); });
    FinishD2D(Canvas);
}

// --- registration ---

void RegisterPlacedItemClasses() {
    // One pair of functions fits all five classes because Load and Store are virtual and no
    // descendant adds stored fields. A descendant that does needs only its own overrides, but it
    // then changes the file record.
    auto load = [](TObject* o, TStream& s) { static_cast<TKVItem*>(o)->Load(s); };
    auto store = [](TObject* o, TStream& s) { static_cast<TKVItem*>(o)->Store(s); };
    RegisterObjectClass(load, store, ClassRefOf<TKVItem>());
    RegisterObjectClass(load, store, ClassRefOf<TProfilItem>());
    RegisterObjectClass(load, store, ClassRefOf<TWellItem>());
    RegisterObjectClass(load, store, ClassRefOf<TProfilImSchnitt>());
    RegisterObjectClass(load, store, ClassRefOf<TCrossSectionItem>());
}

} // namespace kv
