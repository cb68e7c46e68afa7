/*
 * Base of a borehole column on the sheet: a depth-sorted list of layers, a levelling staff, the
 * text and strip sizes around them, and altitudes in several reference systems. Width, height and
 * depth origin are computed from these fields on demand, and hit tests and item positions convert
 * between sheet coordinates and coordinates local to the column. Selection lives in FMarked,
 * FActivItem and CurrentItem, which have to be cleared before an item they point to is freed.
 * After a layer is changed or removed, the list is sorted again and the layers' upper depths are
 * chained anew. Store and Load share one field order, and operations left to derived classes throw
 * here.
 */
#include "core/column/abstract_column.h"

#include "core/foundation/field_ranges.h"
#include "core/foundation/stored_numbers.h"

#include "core/column/layer.h"
#include "core/foundation/cad_export.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/file_format.h"
#include "core/foundation/gdi_helpers.h"
#include "core/foundation/leaving.h"
#include "core/foundation/object_dumper.h"
#include "core/foundation/object_list.h"
#include "core/foundation/stream_strings.h"
#include "core/foundation/text_box.h"
#include "core/settings/init_info.h"
#include "core/settings/settings_variables.h"
#include "platform/cad/cad_entities.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/canvas.h"
#include "platform/rtl/arith.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/stream.h"
#include "platform/ui/inspector.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kv {

namespace {

// In 1/10 mm like the other sheet lengths, so 10 mm. Only a new column starts with it; Load
// replaces it with the stored height.
constexpr int32_t NewAltitudeHeight = 100;

/// A sum of stored lengths held to the integer range (damaged values or a scale of 0 give an
/// undefined but harmless geometry).
int32_t clamp32(int64_t V) {
    // Callers widen the first operand to int64_t, so the sum arrives here without overflow:
    // 2000000000 + 2000000000 becomes 2147483647 instead of wrapping round.
    return static_cast<int32_t>(
        std::clamp<int64_t>(V, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}


} // namespace

void RegisterAbstractColumnClass() {
    RegisterObjectClass<TAbstractProfil>(&TAbstractProfil::Load, &TAbstractProfil::Store);
}

// --- construction ---

QString TAbstractProfil::NewColumnName() {
    return QStringLiteral("Neue Bohrung");
}

TAbstractProfil::TAbstractProfil(TStreamFont* AMainFont, TStreamFont* AProfilFont) {
    FHovered = false;
    FHelpID = 0;
    FLayers = std::make_unique<TMySortList>(true, 0);
    FName = NewColumnName();
    FAltSystem = taSealevel;
    FTextWidthLeft = kv::TextWidthLeft;
    FTextDistLeft = kv::TextDistLeft;
    FTextWidthRight = kv::TextWidthRight;
    FTextDistRight = kv::TextDistRight;
    FNameHeight = kv::NameHeight;
    FAltitudeHeight = NewAltitudeHeight;
    FBaseHeight = kv::BaseHeight;
    FScale = DefaultScale;
    FRasterWidth = DefaultRaster / 100.0;
    FPosition = TPoint{LeftPos, TopPos};
    // The staff takes over the scale, so FScale has to be set by now; the two calls below in turn
    // need the staff.
    FMessLatte = TStadiaRod::CreateWithValues(1.0, FScale, 100, -100);
    HookRodEvents();
    SetShowRod(ShowStadiaRod);
    fMainFont = AMainFont;
    fProfilFont = AProfilFont;
    FPageSetup = std::make_unique<TPageSetup>();
    // Without settings, or without an entry for this view, the page setup keeps its own defaults.
    if (InitInfo) {
        if (const TViewPrint* vp = InitInfo->GetViewPrint(vmProfil)) {
            FPageSetup->SetMargin(vp->Margin10());
            FPageSetup->SetOrientation(vp->Orientation);
            FPageSetup->SetPaperSize(vp->PaperSize & 0xFF);
        }
    }
    // Comes last because the rectangle depends on the position, the sizes, the scale and the layer
    // list set above.
    rebuildRectGeometry();
}

// Creates no layers, staff or page setup; Load brings them. Until then Store must not be called,
// since it uses them unchecked.
TAbstractProfil::TAbstractProfil(TBlank) {}

TAbstractProfil::~TAbstractProfil() = default;

// The cast is unchecked: Index must be valid and the item a TLayer, which is what acceptsLayer
// tests when Load reads the list.
TLayer* TAbstractProfil::Layer(int32_t Index) const {
    return static_cast<TLayer*>(FLayers->Items(Index));
}

void TAbstractProfil::SetPageSetup(const TPageSetup& Value) {
    if (FPageSetup) FPageSetup->Assign(Value);
}

// Throws in every case, so the stubs below that have a result type need no return statement. The
// message names the actual class through ClassName().
void TAbstractProfil::AbstractError(const char* Operation) const {
    throw Exception(QStringLiteral("Abstrakter Fehler: %1.%2").arg(ClassName(), QLatin1String(Operation)));
}

// Asks whether this very object is in the list, whereas acceptsLayer asks only whether its type
// would be allowed there.
bool TAbstractProfil::isLayer(const TObject* Item) const {
    return Item && FLayers && FLayers->IndexOf(Item) >= 0;
}

bool TAbstractProfil::acceptsLayer(const TObject* Item) const {
    return dynamic_cast<const TLayer*>(Item) != nullptr;
}

void TAbstractProfil::rebuildRectGeometry() {
    rectgeo = D2DFactory().CreateRectangleGeometry(RectMM10ToDIP(GetDrawRect()));
}

void TAbstractProfil::fireUpdateUI() {
    if (OnUpdateUI) OnUpdateUI(nullptr);
}

// --- geometry ---

int32_t TAbstractProfil::GetWidth() const {
    return clamp32(int64_t(FTextWidthLeft) + FTextDistLeft + FTextWidthRight + FTextDistRight + FProfilWidth);
}

int32_t TAbstractProfil::GetHeight() const {
    // The depth is a double, so the division by the scale keeps its fraction until Round32. At
    // scale 100, a depth of 10 takes a tenth of UnitsPerMeter on the sheet; the three strips are
    // added unscaled.
    return clamp32(int64_t(Round32(GetMaxDepth() * UnitsPerMeter / FScale)) + FNameHeight + FAltitudeHeight +
                   FBaseHeight);
}

TRect TAbstractProfil::GetDrawRect() const {
    return Rect(FPosition.X, FPosition.Y, clamp32(int64_t(FPosition.X) + GetWidth()),
                clamp32(int64_t(FPosition.Y) + GetHeight()));
}

double TAbstractProfil::GetMaxDepth() const {
    // The last layer is the deepest only while the list is sorted, so a changed depth needs
    // ResortLayers before the height is right.
    if (!FLayers || FLayers->Count() == 0) return 0;
    return FLayers->DrawItem(FLayers->Count() - 1)->Depth();
}

int32_t TAbstractProfil::GetMiddle() const {
    // Measured from the column's left edge, without FPosition. Integer division drops a half:
    // widths 300 and 20 with a profile of 101 give 300 + 20 + 50 = 370.
    return clamp32(int64_t(FTextWidthLeft) + FTextDistLeft + FProfilWidth / 2);
}

int32_t TAbstractProfil::GetDepthOrigin() const {
    // The sheet Y of depth 0, just below the name and altitude strips. Unlike GetMiddle it
    // includes the position.
    return clamp32(int64_t(FPosition.Y) + FNameHeight + FAltitudeHeight);
}

int32_t TAbstractProfil::GetMetaWidth() const {
    int32_t w = GetWidth();
    if (FMessLatte && FMessLatte->Visible()) {
        // Only the part of a visible staff that sticks out widens the picture: width 5 with offset
        // -100 adds 150, while offset 100 gives -50 and adds nothing.
        const int64_t s = int64_t(FMessLatte->Width()) * 10 - FMessLatte->XOffSet();
        if (s > 0) w = clamp32(w + s);
    }
    return w;
}

TD2DMatrix3x2F TAbstractProfil::GetTransformation() const {
    return TD2DMatrix3x2F::Translation(MM10ToDIP(static_cast<float>(FPosition.X)),
                                       MM10ToDIP(static_cast<float>(FPosition.Y)));
}

TD2DMatrix3x2F TAbstractProfil::GetZerolineTransformation() const {
    // Like GetTransformation, but moved down by the name and altitude strips, so that y = 0 falls
    // on depth 0. The sum is formed in 64 bits before it becomes a float.
    return TD2DMatrix3x2F::Translation(
        MM10ToDIP(static_cast<float>(FPosition.X)),
        MM10ToDIP(static_cast<float>(int64_t(FPosition.Y) + FNameHeight + FAltitudeHeight)));
}

TD2DRectF TAbstractProfil::GetDIP_Rect() const {
    // Starts at 0, 0 and leaves out the position; a caller has to add GetTransformation to place
    // it on the sheet.
    return TD2DRectF{0, 0, MM10ToDIP(static_cast<float>(GetWidth())),
                     MM10ToDIP(static_cast<float>(GetHeight()))};
}

// --- altitudes ---

double TAbstractProfil::GetAltitudeOf(TAltSystem AAltSystem) const {
    switch (AAltSystem) {
    case taBenchmark:
        return FUserAltitude;
    case taSealevel:
        return FNNAltitude;
    case taSite:
        return FSiteAltitude;
    case taSurface:
        break;
    }
    // taSurface has no stored altitude: it reads as 0, and SetAltitude ignores a value given for
    // it.
    return 0;
}

void TAbstractProfil::SetAltitude(double Value) {
    // Only the altitude of the current system changes; the others are not converted along with it.
    switch (FAltSystem) {
    case taBenchmark:
        FUserAltitude = Value;
        break;
    case taSealevel:
        FNNAltitude = Value;
        // The staff keeps its own copy of the sea-level altitude, which would go stale without
        // this call.
        if (FMessLatte) FMessLatte->SetSndDepth(Value);
        break;
    case taSite:
        FSiteAltitude = Value;
        break;
    case taSurface:
        break;
    }
}

double TAbstractProfil::GetDepthFromPoint(TPoint Pos) const {
    // Reverses the scaling of GetHeight, starting from the depth origin; a point above that origin
    // gives a negative depth.
    const long double d =
        static_cast<long double>(int64_t(Pos.Y) - FPosition.Y - FNameHeight - FAltitudeHeight) /
        UnitsPerMeter * FScale;
    // no snapping without a usable raster (0 or not a number) or beyond the steps a double counts exactly
    const double steps = static_cast<double>(d / FRasterWidth);
    // The comparison is negated on purpose: a NaN fails every comparison, so it also ends here and
    // returns the unsnapped depth.
    if (FRasterWidth == 0 || !std::isfinite(FRasterWidth) || !(std::fabs(steps) < 9007199254740992.0))
        return static_cast<double>(d);
    // Snaps to the nearest raster step: a depth of 1.23 with raster 0.05 is 24.6 steps, rounded to
    // 25, which gives 1.25.
    return Round(steps) * FRasterWidth;
}

// --- staff ---

bool TAbstractProfil::GetShowRod() const {
    return FMessLatte && FMessLatte->Visible();
}

void TAbstractProfil::SetShowRod(bool Value) {
    if (FMessLatte) FMessLatte->SetVisible(Value);
}

void TAbstractProfil::HookRodEvents() {
    // The callbacks let the staff ask for current values instead of holding copies. They belong to
    // one staff object and capture this column, so a replaced staff has to be hooked again, as
    // Load does.
    if (!FMessLatte) return;
    FMessLatte->OnGetAltSystem = [this] { return FAltSystem; };
    FMessLatte->OnGetDepthValue = [this] { return GetMaxDepth(); };
    FMessLatte->OnGetAltValue = [this](TAltSystem A) { return GetAltitudeOf(A); };
    FMessLatte->OnGetScaleValue = [this] { return FScale; };
}

// --- layers ---

void TAbstractProfil::ChainLayerDepths() {
    if (!FLayers || FLayers->Count() == 0) return;
    // Each layer's upper depth is the lower depth of the layer before it: depths 1.0, 2.5 and 4.0
    // get the upper depths 0, 1.0 and 2.5. The list must already be sorted.
    FLayers->DrawItem(0)->SetSndDepth(0);
    for (int32_t i = 1; i < FLayers->Count(); ++i)
        FLayers->DrawItem(i)->SetSndDepth(FLayers->DrawItem(i - 1)->Depth());
}

void TAbstractProfil::ResortLayers() {
    // Sorting has to come first, because the chaining takes its upper depths from list neighbours.
    FLayers->Resort();
    ChainLayerDepths();
}

void TAbstractProfil::DeleteLayer(int32_t Index) {
    if (Index < 0 || Index >= FLayers->Count()) return;
    // Must run before FreeAt, while the item still exists: LetGoOf inspects its type and passes it
    // on.
    LetGoOf(FLayers->DrawItem(Index));
    FActivItem = nullptr;
    CurrentItem = nullptr;
    FLayers->FreeAt(Index);
    ResortLayers();
}

void TAbstractProfil::LetGoOf(TDrawItem* Item) {
    letGoOf(Item, dynamic_cast<const TLayer*>(Item) ? TLeaveKind::Layer : TLeaveKind::Symbol);
}

void TAbstractProfil::letGoOf(TDrawItem* Item, TLeaveKind Kind) {
    if (!Item) return;
    // Compared by identity, so letting go of one item does not disturb a selection that points to
    // another.
    if (FActivItem == Item) FActivItem = nullptr;
    if (CurrentItem == Item) CurrentItem = nullptr;
    LetGo(Kind, Item);
}

void TAbstractProfil::MarkAll(bool NewState) {
    for (int32_t i = 0; i < FLayers->Count(); ++i)
        FLayers->DrawItem(i)->SetMarked(NewState);
}

// --- hit tests and selection ---

TCursorPos TAbstractProfil::IsHit(TCanvas*, TPoint Pos, TRect& R) {
    const TRect rect = GetDrawRect();
    // A point outside the column returns here with R and CurrentItem unchanged; a point inside
    // that meets no layer clears CurrentItem further down.
    if (!PtInRect(rect, Pos)) return cpNone;
    // Layers count x from the column's left edge and y from the depth origin. With the position at
    // (100, 200) and strips of 300 together, the sheet point (500, 900) becomes (400, 400).
    const TPoint local{clamp32(int64_t(Pos.X) - FPosition.X), clamp32(int64_t(Pos.Y) - GetDepthOrigin())};
    // Runs backwards, so where two layers both report a hit, for instance on a shared border, the
    // one later in the list wins.
    for (int32_t i = FLayers->Count() - 1; i >= 0; --i) {
        TDrawItem* layer = FLayers->DrawItem(i);
        TRect r;
        const TCursorPos p = layer->IsHit(local, r);
        if (p == cpInLayer || p == cpOnBorder) {
            CurrentItem = layer;
            // The layer answered in local coordinates; the caller gets its rectangle back in sheet
            // coordinates.
            R = Rect(clamp32(int64_t(r.Left) + FPosition.X), clamp32(int64_t(r.Top) + GetDepthOrigin()),
                     clamp32(int64_t(r.Right) + FPosition.X), clamp32(int64_t(r.Bottom) + GetDepthOrigin()));
            return p;
        }
    }
    CurrentItem = nullptr;
    R = rect;
    return cpInProfil;
}

TCursorPos TAbstractProfil::D2IsHit(TD2DPoint2F Coordinates, const TD2DMatrix3x2F& Transform,
                                    TObject*& HitItem) {
    HitItem = nullptr;
    const TD2DGeometryPtr geometry = D2DFactory().CreateRectangleGeometry(GetDIP_Rect());
    // The rectangle is moved to the column's position first and then by the caller's transform, so
    // the order of the product matters. Layers are not looked at here: a hit always reports the
    // column itself.
    if (!geometry->FillContainsPoint(Coordinates, GetTransformation() * Transform, 0.25f)) return cpNone;
    HitItem = this;
    return cpInProfil;
}

void TAbstractProfil::SetMarked(bool Value) {
    FMarked = Value;
    // A marked column excludes marked parts, so layers, staff and both item pointers are reset.
    // With false only the flag changes, and existing layer marks remain.
    if (Value) {
        MarkAll(false);
        FActivItem = nullptr;
        CurrentItem = nullptr;
        if (FMessLatte) FMessLatte->SetMarked(false);
    }
    fireUpdateUI();
}

void TAbstractProfil::MarkCurrentItem() {
    SetMarked(false);
    // Needed in addition, because SetMarked(false) leaves the marks of the layers alone.
    MarkAll(false);
    TDrawItem* current = GetCurrent();
    if (!current) {
        FActivItem = nullptr;
        return;
    }
    current->SetMarked(true);
    FActivItem = current;
    fireUpdateUI();
}

bool TAbstractProfil::ActivateObject(TObject* AObject) {
    if (!AObject) return false;
    if (AObject == this) {
        // Returns true only when the selection really changes; an object that is already selected,
        // or is neither the column, its staff nor one of its layers, gives false.
        if (FMarked) return false;
        SetMarked(true);
        return true;
    }
    TDrawItem* item = nullptr;
    if (AObject == FMessLatte.get())
        item = FMessLatte.get();
    else if (isLayer(AObject))
        item = static_cast<TDrawItem*>(AObject);
    if (!item || item == GetCurrent()) return false;
    // MarkCurrentItem works on the current item, so it has to be set first.
    SetCurrent(item);
    MarkCurrentItem();
    return true;
}

QString TAbstractProfil::GetCurClassName() const {
    const TDrawItem* current = GetCurrent();
    return current ? current->ClassName() : QString();
}

void TAbstractProfil::SetCurItemPos(const TRect& R) {
    // A marked column only moves: the size of R is ignored, since width and height follow from the
    // column's own fields.
    if (FMarked) {
        FPosition = TPoint{R.Left, R.Top};
        return;
    }
    if (TDrawItem* current = GetCurrent()) {
        const int32_t dy = GetDepthOrigin();
        // The reverse of GetCurItemPos: sheet coordinates become local ones, with y counted from
        // the depth origin.
        current->SetDrawRect(Rect(clamp32(int64_t(R.Left) - FPosition.X), clamp32(int64_t(R.Top) - dy),
                                  clamp32(int64_t(R.Right) - FPosition.X), clamp32(int64_t(R.Bottom) - dy)));
    }
}

TRect TAbstractProfil::GetCurItemPos() const {
    const TDrawItem* current = GetCurrent();
    if (!current) return TRect{};
    const TRect r = current->DrawRect();
    const int32_t dy = GetDepthOrigin();
    return Rect(clamp32(int64_t(r.Left) + FPosition.X), clamp32(int64_t(r.Top) + dy),
                clamp32(int64_t(r.Right) + FPosition.X), clamp32(int64_t(r.Bottom) + dy));
}

void TAbstractProfil::DoException() {
    // Only drops the pointers; it does not touch the items, so it works whatever state they are
    // in.
    CurrentItem = nullptr;
    FActivItem = nullptr;
}

// --- editing ---

int32_t TAbstractProfil::EditItem() {
    if (!FActivItem) return 2;
    // Handed over before Edit, so that the item can already use the handler while it is being
    // edited.
    FActivItem->OnApplySettings = FOnApplySettings;
    const int32_t result = FActivItem->Edit();
    // Editing may have changed the layer's depth, on which both the list order and the upper depth
    // of the next layer rest. Other items, such as the staff, have no place in the list.
    if (result == 1 && isLayer(FActivItem)) ResortLayers();
    return result;
}

TRestoreState TAbstractProfil::DeleteMarkedItem() {
    if (FActivItem && isLayer(FActivItem)) {
        // Kept in a local because LetGoOf clears FActivItem, and the item is still needed to find
        // its index. Only layers are deleted here; with any other active item nothing happens.
        TDrawItem* item = FActivItem;
        LetGoOf(item);
        FLayers->FreeAt(FLayers->IndexOf(item));
        ResortLayers();
        FActivItem = nullptr;
        CurrentItem = nullptr;
    }
    return rsNone;
}

// --- drawing ---

void TAbstractProfil::Draw(TCanvas& Canvas) {
    if (FMarked) DrawSelectionHandles(GetDrawRect(), Canvas);
}

void TAbstractProfil::Draw(TDirect2DCanvas& Canvas) {
    if (FMarked) D2DMarkFrame(GetDIP_Rect(), Canvas);
}

void TAbstractProfil::DrawHoverRect(TDirect2DCanvas& Canvas) {
    // The rectangle lacks the column's position, so the canvas transform has to supply it.
    if (FHovered) Canvas.RenderTarget().FillRectangle(GetDIP_Rect(), HoverBrush().get());
}

QImage TAbstractProfil::CreateBMP() {
    return QImage();
}

TRect TAbstractProfil::NameBox() const {
    // Without a main font the name is set in a default one. DrawName and DrawNameDWG make the same
    // choice, so the box height fits the font they use.
    const TStreamFont fallback;
    const TStreamFont& font = fMainFont ? *fMainFont : fallback;
    // Relative to the column's position. The line height is rounded up, for instance 42.3 to 43,
    // so the box is never lower than the line; a negative total width counts as 0.
    return TRect{0, 0, std::max(GetWidth(), 0), Round32(std::ceil(TextBoxLineHeight(font)))};
}

void TAbstractProfil::DrawName(TCanvas& Canvas) {
    Canvas.Brush().Color = clWhite;
    Canvas.Brush().Style = bsClear;
    const TStreamFont fallback;
    const TStreamFont& font = fMainFont ? *fMainFont : fallback;
    const TRect box = NameBox();
    // Same box, font and format as in DrawNameDWG; change both together, or the name will sit
    // differently in the two outputs.
    TTextBoxFormat centred;
    centred.Centred = false;
    centred.CentreLines = true;
    DrawTextBox(Canvas, GetName(),
                TRect{clamp32(int64_t(FPosition.X) + box.Left), clamp32(int64_t(FPosition.Y) + box.Top),
                      clamp32(int64_t(FPosition.X) + box.Right), clamp32(int64_t(FPosition.Y) + box.Bottom)},
                font, centred);
}

void TAbstractProfil::DrawNameDWG(IAcadApplication& ACADapp) {
    const TStreamFont fallback;
    const TStreamFont& font = fMainFont ? *fMainFont : fallback;
    const TRect box = NameBox();
    TTextBoxFormat centred;
    centred.Centred = false;
    centred.CentreLines = true;
    const TTextBoxLayout l = FitTextBox(GetName(), box.Right - box.Left, box.Bottom - box.Top, font, centred);
    // The coordinates are added as doubles, so no clamping to the integer range is needed here.
    AcadAddTextBox(l, double(FPosition.X) + box.Left, double(FPosition.Y) + box.Top, ACADapp,
                   QStringLiteral("MainFont"));
}

void TAbstractProfil::SetupPanel(TInspectorBar* IB, bool) {
    if (IB) IB->HelpContext = FHelpID;
}

// --- operations the derived classes fill ---

void TAbstractProfil::UpdateItems() {
    // This stub and those down to ReadPanel throw; a derived class has to override each operation
    // its callers use.
    AbstractError("UpdateItems");
}
bool TAbstractProfil::BestFit() {
    AbstractError("BestFit");
}
int32_t TAbstractProfil::Edit() {
    AbstractError("Edit");
}
void TAbstractProfil::RestoreItem() {
    AbstractError("RestoreItem");
}
void TAbstractProfil::DrawToMeta(TCanvas&) {
    AbstractError("DrawToMeta");
}
void TAbstractProfil::DrawToDWG(TCanvas*, IAcadApplication&) {
    AbstractError("DrawToDWG");
}
bool TAbstractProfil::SymbolUsed(int32_t) {
    AbstractError("SymbolUsed");
}
int32_t TAbstractProfil::ExecuteOverview(TOverviewType) {
    AbstractError("ExecuteOverview");
}
TDrawItem* TAbstractProfil::AddSymbol(int32_t) {
    AbstractError("AddSymbol");
}
void TAbstractProfil::RefreshOLEItems() {
    AbstractError("RefreshOLEItems");
}
void TAbstractProfil::WriteXML(QStringList&) {
    AbstractError("WriteXML");
}
void TAbstractProfil::ImportXML(QXmlStreamReader&) {
    AbstractError("ImportXML");
}
void TAbstractProfil::WriteKML(QStringList&, int32_t, int32_t, int32_t, int32_t, bool) {
    AbstractError("WriteKML");
}
void TAbstractProfil::ReadPanel(TInspectorBar*) {
    AbstractError("ReadPanel");
}

// --- record ---

void TAbstractProfil::Store(TStream& S) {
    // Load reads the fields in exactly this order, and the records carry no names, so a change
    // here needs its counterpart there.
    WriteStr(S, FName);
    S.WriteInt32(FPosition.X);
    S.WriteInt32(FPosition.Y);
    S.WriteDouble(FNNAltitude);
    S.WriteDouble(FUserAltitude);
    if (FileAtLeast30) {
        S.WriteDouble(FSiteAltitude);
        S.WriteInt32(FAltSystem);
    } else {
        // The older format knows only sea level or not: a column set to taSite or taSurface reads
        // back as taBenchmark.
        S.WriteByte(FAltSystem == taSealevel ? 1 : 0);
        // The older record has no room for the site altitude, so storing also clears it in the
        // object.
        FSiteAltitude = 0;
    }
    S.WriteInt32(FScale);
    for (int32_t v : {FTextWidthLeft, FTextDistLeft, FProfilWidth, FTextWidthRight, FTextDistRight,
                      FNameHeight, FAltitudeHeight, FBaseHeight})
        S.WriteInt32(v);
    S.WriteDouble(FRasterWidth);
    FLayers->WriteData(S);
    FMessLatte->Store(S);
    if (FileAtLeast30) FPageSetup->Store(S);
}

void TAbstractProfil::Load(TStream& S) {
    FName = FileAtLeast20 ? ReadStr(S, FileAtLeast70) : ReadShortStr(S);
    FPosition.X = ReadHeldWhole(S, ranges::SheetDistance, TStored::Small);
    FPosition.Y = ReadHeldWhole(S, ranges::SheetDistance, TStored::Small);
    FNNAltitude = ReadHeldNumber(S, ranges::AltitudeMSL);
    FUserAltitude = ReadHeldNumber(S, ranges::Altitude);
    if (FileAtLeast30) {
        FSiteAltitude = ReadHeldNumber(S, ranges::SiteAltitude);
        // older writers left the upper bytes of the word undefined: its low byte is the system
        const uint8_t system = static_cast<uint8_t>(S.ReadInt32() & 0xFF);
        // Checked before the cast, so FAltSystem never takes on a number beyond the last system.
        if (system > taSurface)
            throw EReadError(QStringLiteral("Ungültiges Höhensystem %1 einer Bohrung").arg(system));
        FAltSystem = static_cast<TAltSystem>(system);
    } else {
        FAltSystem = S.ReadBool() ? taSealevel : taBenchmark;
        FSiteAltitude = 0;
    }
    // Has to be known before the layers and the staff are read, since both are given this scale
    // below.
    FScale = ReadHeldWhole(S, ranges::Scale);
    FTextWidthLeft = ReadHeldWhole(S, ranges::Extent, TStored::Small);
    FTextDistLeft = ReadHeldWhole(S, ranges::SheetDistance, TStored::Small);
    FProfilWidth = ReadHeldWhole(S, ranges::Extent, TStored::Small);
    FTextWidthRight = ReadHeldWhole(S, ranges::Extent, TStored::Small);
    FTextDistRight = ReadHeldWhole(S, ranges::SheetDistance, TStored::Small);
    for (int32_t* height : {&FNameHeight, &FAltitudeHeight, &FBaseHeight})
        *height = ReadHeldWhole(S, ranges::SheetDistance, TStored::Small);
    FRasterWidth = ReadHeldNumber(S, ranges::SnapGrid);

    // Layers, staff and page setup are read into locals. If one of them fails, the previous
    // objects stay in place, although the plain fields above have already been overwritten.
    auto layers = std::make_unique<TMySortList>(true, 0);
    layers->ReadData(S);
    layers->DestroyObjects = true; // the column always owns its layers
    for (int32_t i = 0; i < layers->Count(); ++i) {
        auto* layer = dynamic_cast<TDrawItem*>(layers->Items(i));
        if (!layer || !acceptsLayer(layer))
            throw EReadError(
                QStringLiteral("Die Schichtliste enthält ein Objekt %1").arg(layers->Items(i)->ClassName()));
        layer->SetScale(FScale);
    }
    auto staff = std::make_unique<TStadiaRod>(TBlank{});
    staff->Load(S);
    staff->SetScale(FScale);
    auto pageSetup = std::make_unique<TPageSetup>();
    // Files of an older format carry no page setup; the defaults of the new object then apply.
    if (FileAtLeast30) pageSetup->Load(S);

    // Cleared before the old list and staff are replaced, because both pointers may refer to items
    // that are destroyed with them.
    FActivItem = nullptr;
    CurrentItem = nullptr;
    FLayers = std::move(layers);
    FMessLatte = std::move(staff);
    FPageSetup = std::move(pageSetup);
    // The callbacks were lost with the old staff, so the new one has to be connected.
    HookRodEvents();
    rebuildRectGeometry();
}

// Writes the fields under fixed names, FUserAltitude under FPAltitude. The page setup is left out,
// and layers and staff are skipped while they are null.
void TAbstractProfil::DumpFields(TObjectDumper& D) const {
    D.Field(QStringLiteral("Name"), FName);
    D.Field(QStringLiteral("Position"), QStringLiteral("%1, %2").arg(FPosition.X).arg(FPosition.Y));
    D.Field(QStringLiteral("NNAltitude"), FNNAltitude);
    D.Field(QStringLiteral("FPAltitude"), FUserAltitude);
    D.Field(QStringLiteral("SiteAltitude"), FSiteAltitude);
    D.Field(QStringLiteral("AltSystem"), static_cast<int>(FAltSystem));
    D.Field(QStringLiteral("Scale"), FScale);
    D.Field(QStringLiteral("TextWidthLeft"), FTextWidthLeft);
    D.Field(QStringLiteral("TextDistLeft"), FTextDistLeft);
    D.Field(QStringLiteral("ProfilWidth"), FProfilWidth);
    D.Field(QStringLiteral("TextWidthRight"), FTextWidthRight);
    D.Field(QStringLiteral("TextDistRight"), FTextDistRight);
    D.Field(QStringLiteral("NameHeight"), FNameHeight);
    D.Field(QStringLiteral("AltitudeHeight"), FAltitudeHeight);
    D.Field(QStringLiteral("BaseHeight"), FBaseHeight);
    D.Field(QStringLiteral("RasterWidth"), FRasterWidth);
    if (FLayers) D.Object(QStringLiteral("Layers"), FLayers.get());
    if (FMessLatte) D.Object(QStringLiteral("MessLatte"), FMessLatte.get());
}

} // namespace kv
