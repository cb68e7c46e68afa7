/*
 * Keeps a cross-section through boreholes: reads and writes its record, places the boreholes along
 * the section, converts between page positions and section metres, and manages the lines and
 * column items drawn on it. The boreholes are listed but not owned, and the file holds only their
 * indexes in a project list, so ReadData must be followed by GetProfilsFromIndex before the
 * section has columns. Horizontal places come from the distances between neighbouring boreholes,
 * heights from TopAlt, which UpdateTopAlt sets to the highest altitude. Lines and the levelling
 * rod hold no copy of scales or positions but ask the section through callbacks. StartLine,
 * AddLinePoint and StopLine are called in that order and work on CurItem.
 */
#include "core/project/cross_section.h"

#include "core/foundation/field_ranges.h"
#include "core/foundation/stored_numbers.h"

#include "core/borehole/borehole.h"
#include "core/column/layer.h"
#include "core/column/levelling_staff.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/file_format.h"
#include "core/foundation/gdi_helpers.h"
#include "core/foundation/object_dumper.h"
#include "core/foundation/stream_strings.h"
#include "core/project/legacy_section_lines.h"
#include "core/project/placed_items.h"
#include "core/project/polylines.h"
#include "core/project/projected_cross_section.h"
#include "core/settings/init_info.h"
#include "core/settings/settings_variables.h"
#include "platform/rtl/arith.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "platform/ui/message_service.h"

#include <algorithm>
#include <cmath>

namespace kv {

namespace {

/// Number of borehole indexes in files before 6.0.
constexpr int32_t kOldIndexCount = 21;

double straightDistance(double x1, double y1, double x2, double y2) {
    return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
}

/// The grid step of section points in metres.
double gridStep() {
    // DefaultRaster counts centimetres, so 50 gives a step of 0.5 m. It is read at each call, so a
    // changed setting applies to the next snap.
    return DefaultRaster / 100.0;
}

} // namespace

// Widths start from the program-wide settings, the scales at 1:1000 across and 1:100 in height.
// The rod is made in the body because it takes FVertScale, which must be set by then.
TSchnitt::TSchnitt()
    : FSignWidthLeft(kv::SignWidthLeft), FProfilWidth(kv::ProfilWidth), FSignWidthRight(kv::SignWidthRight),
      FGroupWidth(kv::GroupWidth), FNameHeight(100), FBaseHeight(100), FTextWidthLeft(kv::TextWidthLeft),
      FTextWidthRight(kv::TextWidthRight), FBaseLineWidth(BaselineExtend), FClassWidth(kv::ClassWidth),
      FAltsystem(taBenchmark), FMirrorAxis(false), FXYValues(true), FHorzScale(1000), FVertScale(100),
      FOneRod(true), FShowDistance(true), FShowPileOnly(false), FShowScale(true) {
    // Without InitInfo or without a stored view for sections, the page setup keeps the values the
    // base constructor gave it.
    if (InitInfo)
        if (const TViewPrint* vp = InitInfo->GetViewPrint(vmSchnitt)) {
            FPageSetup->SetMargin(vp->Margin10());
            FPageSetup->SetOrientation(vp->Orientation);
            FPageSetup->SetPaperSize(vp->PaperSize);
        }
    FName = QStringLiteral("Neuer Profilschnitt");
    FMessLatte = TStadiaRod::CreateWithValues(1.0, FVertScale, 100, -100);
    FMessLatte->SetVisible(ShowStadiaRod);
    HookMesslatte();
}

TSchnitt::TSchnitt(TBlank b) : TBaseDrawing(b) {}

TSchnitt::~TSchnitt() {
    CurItem = nullptr;
}

// Gives null both for an index out of range and for an entry that is no TProfil, so callers test
// the result instead of checking the index first.
TProfil* TSchnitt::Profil(int32_t Index) const {
    return Index >= 0 && Index < Count() ? dynamic_cast<TProfil*>(Items(Index)) : nullptr;
}

// --- record ---

void TSchnitt::ReadData(TStream& S) {
    // A blank instance has neither page setup nor free-item list yet, and both are filled further
    // down. The order of the reads is the file layout: a field moved or left out shifts every
    // field after it.
    CreateOwnedParts();
    FreeAll(); // the listed boreholes are not owned: this only empties the list
    FHorzScale = ReadHeldWhole(S, ranges::Scale);
    FVertScale = ReadHeldWhole(S, ranges::Scale);
    FXPos = ReadHeldWhole(S, ranges::SheetDistance, TStored::Small);
    FYPos = ReadHeldWhole(S, ranges::SheetDistance, TStored::Small);
    if (FileAtLeast30) {
        FAltsystem = static_cast<TAltSystem>(ReadCheckedWhole(S, ranges::AltSystem));
    } else {
        // Before 3.0 the altitude system was a single flag that could tell only sea level from
        // benchmark.
        FAltsystem = S.ReadBool() ? taSealevel : taBenchmark;
    }
    FOneRod = S.ReadBool();
    FShowDistance = S.ReadBool();
    if (FileAtLeast20) {
        ReadStr(S, FileAtLeast70, FName);
        ReadStr(S, FileAtLeast70, FAnlage);
    } else {
        FName = ReadShortStr(S);
    }
    if (FileAtLeast60) {
        ReadStr(S, FileAtLeast70, fBearbeiter);
        ReadStr(S, FileAtLeast70, fDateText);
    }
    FProfilIndex.clear();
    if (FileAtLeast60) {
        // The file holds the highest position, not the count: three boreholes are stored as 2, an
        // empty section as -1, which leaves the vector empty.
        const int32_t n = ReadCheckedWhole(S, ranges::SectionIndexCount);
        if (n >= 0) {
            // The count from the file passes this check before memory is taken for it. It is
            // widened to 64 bits so that adding 1 cannot overflow, and 4 is the size in bytes of
            // one stored index.
            S.CheckCount(int64_t(n) + 1, 4);
            FProfilIndex.resize(size_t(n) + 1);
            for (int32_t& i : FProfilIndex)
                i = ReadHeldWhole(S, ranges::BoreholeIndex);
        }
    } else {
        // Old records have a fixed block of 21 indexes and no count. All of them must be read to
        // reach the next field; entries that fit no borehole are skipped later by
        // GetProfilsFromIndex.
        FProfilIndex.resize(kOldIndexCount);
        for (int32_t& i : FProfilIndex)
            i = ReadHeldWhole(S, ranges::BoreholeIndex, TStored::Small);
    }
    for (int32_t* v : {&FSignWidthLeft, &FProfilWidth, &FSignWidthRight, &FGroupWidth})
        *v = ReadHeldWhole(S, ranges::Extent, TStored::Small);
    for (int32_t* v : {&FNameHeight, &FBaseHeight})
        *v = ReadHeldWhole(S, ranges::SheetDistance, TStored::Small);
    for (int32_t* v : {&FTextWidthLeft, &FTextWidthRight})
        *v = ReadHeldWhole(S, ranges::Extent, TStored::Small);
    // The rod is loaded into a local object first, so a failing read leaves the former rod in
    // place. The new object has no callbacks, hence the hooking right after the move.
    auto rod = std::make_unique<TStadiaRod>(TBlank{});
    rod->Load(S);
    FMessLatte = std::move(rod);
    HookMesslatte();

    TObjectList userLines(true, 0);
    if (!FileAtLeast60) {
        userLines.ReadData(S);
        // Set after the read so that the local list frees its lines at the end of the method, also
        // when the class check below throws. The converted lines are new objects and do not depend
        // on them.
        userLines.DestroyObjects = true;
        for (TObject* o : userLines)
            if (!dynamic_cast<TUserLine*>(o))
                throw EReadError(QStringLiteral("Ungültige Schnittlinie: %1").arg(o->ClassName()));
    }
    if (FileAtLeast20 || (FileVersionMajor == 1 && FileVersionMinor == 5)) {
        FShowPileOnly = S.ReadBool();
        FShowScale = S.ReadBool();
    }
    if (FileAtLeast20) ReadDrawItems(S);
    if (FileAtLeast30) {
        FPageSetup->Load(S);
        FMirrorAxis = S.ReadBool();
        FXYValues = S.ReadBool();
    } else {
        FXYValues = true;
    }
    // The minor number is tested by itself, so 5.1 and 6.1 carry these two widths while 5.0 and
    // 6.0 do not. In the latter case the members keep what they held.
    if (FileAtLeast70 || (FileAtLeast50 && FileVersionMinor >= 1)) {
        FClassWidth = ReadHeldWhole(S, ranges::Extent);
        FBaseLineWidth = ReadHeldWhole(S, ranges::Extent);
    }

    // Old section lines and plain polylines become strata lines.
    for (TObject* o : userLines)
        fDrawItems->Add(ConvertUserLine(*static_cast<TUserLine*>(o)).release());
    // Conversion waits until scales, widths and page setup are read, as ConvertPolyLine computes
    // with them. The borehole list is still empty here, so PictToWorld subtracts no name band.
    // Going backwards keeps the indexes still to be visited valid when a line with fewer than two
    // points is dropped, and inserting at the same index keeps the draw order.
    for (int32_t i = fDrawItems->Count() - 1; i >= 0; --i) {
        TObject* o = fDrawItems->Items(i);
        if (o->ClassName() != QLatin1String("TPolyLine")) continue;
        std::unique_ptr<TRealPolyLine> line = ConvertPolyLine(*static_cast<TPolyLine*>(o));
        fDrawItems->FreeAt(i);
        if (line) fDrawItems->Insert(i, line.release());
    }
    // Callbacks are not part of the file. This runs over the final list, so the items put in by
    // the conversions above are looked at too.
    for (TObject* o : *fDrawItems)
        if (auto* p = dynamic_cast<TRealPolygon*>(o)) ConnectPolygon(p);
}

void TSchnitt::WriteData(TStream& S) {
    // Only the newest layout is written, field for field in the order in which ReadData takes its
    // newest branches. The call lets a blank instance be stored as well.
    CreateOwnedParts();
    S.WriteInt32(FHorzScale);
    S.WriteInt32(FVertScale);
    S.WriteInt32(FXPos);
    S.WriteInt32(FYPos);
    S.WriteInt32(static_cast<int32_t>(FAltsystem));
    S.WriteBool(FOneRod);
    S.WriteBool(FShowDistance);
    WriteStr(S, FName);
    WriteStr(S, FAnlage);
    WriteStr(S, fBearbeiter);
    WriteStr(S, fDateText);
    // Stored as the highest position to match the reader, which adds 1 again; an empty vector
    // gives -1.
    S.WriteInt32(int32_t(FProfilIndex.size()) - 1);
    for (int32_t i : FProfilIndex)
        S.WriteInt32(i);
    for (int32_t v : {FSignWidthLeft, FProfilWidth, FSignWidthRight, FGroupWidth, FNameHeight, FBaseHeight,
                      FTextWidthLeft, FTextWidthRight})
        S.WriteInt32(v);
    // ReadData reads a rod from every file without a flag for its absence, so one must be written
    // even when the section has none.
    if (!FMessLatte) FMessLatte = TStadiaRod::CreateWithValues(1.0, FVertScale, 100, -100);
    FMessLatte->Store(S);
    S.WriteBool(FShowPileOnly);
    S.WriteBool(FShowScale);
    WriteDrawItems(S);
    FPageSetup->Store(S);
    S.WriteBool(FMirrorAxis);
    S.WriteBool(FXYValues);
    S.WriteInt32(FClassWidth);
    S.WriteInt32(FBaseLineWidth);
}

// --- geometry ---

TPoint TSchnitt::GetPolygonOffset() const {
    // Added in 64 bits and clamped, so extreme positions from a file end at the 32-bit limit
    // instead of overflowing.
    return TPoint{Clamp32(int64_t{FXPos} + GetAxisOffset()), Clamp32(int64_t{FYPos} + fTopTextHeight)};
}

double TSchnitt::GetZOffset(TObject*) const {
    return TopAlt;
}

void TSchnitt::GetAltitudeRange(double& Top, double& Bottom) const {
    GetAltitudeRangeOf(Top, Bottom, Altsystem());
}

// The first borehole sets both limits. Starting from 0 instead would pull the bottom to 0 in a
// section lying wholly above it. Example: tops 50 and 47 with depths 10 and 12 give Top 50 and
// Bottom 35. Without boreholes both stay 0.
void TSchnitt::GetAltitudeRangeOf(double& Top, double& Bottom, TAltSystem A) const {
    Top = 0;
    Bottom = 0;
    bool first = true;
    for (int32_t i = 0; i < Count(); ++i) {
        TProfil* b = Profil(i);
        if (!b) continue;
        const double top = b->GetTopAltitude(A);
        const double bottom = top - b->MaxDepth();
        if (first) {
            Top = top;
            Bottom = bottom;
            first = false;
        }
        // Top and bottom enter both comparisons, so Top is never below Bottom even if a depth is
        // negative.
        Top = std::max({Top, top, bottom});
        Bottom = std::min({Bottom, top, bottom});
    }
}

double TSchnitt::GetSectionLength() const {
    return Count() >= 2 ? GetProfilX(Items(Count() - 1)) : 0;
}

// The slot order is shared with SetMeasure, which takes the values back by index, so the two must
// change together. The last value here is a plain 0 that SetMeasure does not read.
TSaveArray TSchnitt::Measure() const {
    return TSaveArray{FSignWidthLeft,
                      FProfilWidth,
                      FSignWidthRight,
                      FGroupWidth,
                      FNameHeight,
                      FBaseHeight,
                      FTextWidthLeft,
                      FTextWidthRight,
                      FClassWidth,
                      FBaseLineWidth,
                      0};
}

void TSchnitt::SetMeasure(const TSaveArray& V) {
    FSignWidthLeft = V[0];
    FProfilWidth = V[1];
    FSignWidthRight = V[2];
    FGroupWidth = V[3];
    FNameHeight = V[4];
    FBaseHeight = V[5];
    FTextWidthLeft = V[6];
    FTextWidthRight = V[7];
    FClassWidth = V[8];
    FBaseLineWidth = V[9];
}

// Width of one full column plus the distance from first to last borehole on paper. At 1:1000 a
// section of 50 m adds 50 / 1000 * 10000 = 500 units. A penetration diagram to the right of the
// last borehole sticks out beyond its column and is added with a margin of 100.
int32_t TSchnitt::GetDrawWidth() const {
    const double scale = FHorzScale != 0 ? FHorzScale : 1;
    int64_t w = int64_t(GetColumnTotalWidth()) + Round32(GetSectionLength() / scale * 10000);
    if (Count() > 0)
        if (TProfil* last = Profil(Count() - 1); last && last->ShowSchlagzahl() &&
                                                 last->PenetrationDiagramType() == spRight &&
                                                 last->Schlagzahldiagramm())
            w += int64_t(last->Schlagzahldiagramm()->Width()) + last->PenetrationDistance() + 100;
    return int32_t(std::clamp<int64_t>(w, INT32_MIN, INT32_MAX));
}

// The callbacks capture this section and read its members when called, so a new scale or position
// reaches the line without connecting again. It follows that a connected line must not be used
// after the section is gone. HookEvents comes last, when all callbacks are in place.
void TSchnitt::ConnectPolygon(TRealPolygon* P) {
    if (!P) return;
    P->OnGetHorzScale = [this] { return FHorzScale; };
    P->OnGetVertScale = [this] { return FVertScale; };
    P->OnGetOffset = [this] { return GetPolygonOffset(); };
    P->OnConvertPoint = [this](TPoint A, double& X, double& Z) { PictToWorld(A, X, Z); };
    P->OnConvertReal = [this](double X, double Z) { return RealToLog(X, Z); };
    // Hooked points follow the columns: the same distance rule places both (also in a projected
    // section, whose columns stand at their projections).
    P->OnGetProfilX = [this](TObject* B) { return GetProfilX(B); };
    P->OnGetProfilZ = [this](TObject* B) { return GetProfilZ(B); };
    P->OnGetColumnWidth = [this](TObject* B) { return GetColumnWidth(B); };
    // The cast is unchecked: the pointer handed in must have started as a TObject pointer. It is
    // only compared with the list entries, and an unknown one gives an index below 0.
    P->OnGetProfilIndex = [this](void* B) { return IndexOf(static_cast<TObject*>(B)); };
    P->OnGetProfilByIndex = [this](int32_t I) -> TObject* { return GetProfilByIndex(I); };
    // FAfterApplySetting is tested at the time of the call, so it may be set or cleared after the
    // line was connected.
    P->AfterApplySetting = [this](TObject* Sender) {
        if (FAfterApplySetting) FAfterApplySetting(Sender);
    };
    P->OnGetZOffset = [this](TObject* B) { return GetZOffset(B); };
    P->HookEvents();
}

// FXYValues selects the coordinate pair. GetProfilCoordY has to follow the same flag, or distances
// would mix values of two systems.
double TSchnitt::GetProfilCoordX(const TAbstractProfil* B) const {
    auto* p = dynamic_cast<const TProfil*>(B);
    if (!p) return 0;
    return FXYValues ? p->X() : p->Rechts();
}

double TSchnitt::GetProfilCoordY(const TAbstractProfil* B) const {
    auto* p = dynamic_cast<const TProfil*>(B);
    if (!p) return 0;
    return FXYValues ? p->Y() : p->Hoch();
}

double TSchnitt::GetProfilAltitude(const TAbstractProfil* B) const {
    if (!B) return 0;
    switch (Altsystem()) {
    case taBenchmark:
        return B->FPAltitude();
    case taSealevel:
        return B->NNAltitude();
    case taSite:
        return B->SiteAltitude();
    default:
        return 0;
    }
}

// Sums the straight distances from borehole to borehole in list order, as if the bent section were
// pulled flat. Boreholes at (0, 0), (3, 4) and (3, 10) stand at 0, 5 and 11. The first one and any
// object not in the list give 0, so the order of the list decides the drawing.
double TSchnitt::unrolledDistance(const TObject* B) const {
    const int32_t index = IndexOf(B);
    if (index <= 0) return 0;
    double d = 0;
    for (int32_t i = 1; i <= index; ++i) {
        auto* a = dynamic_cast<const TAbstractProfil*>(Items(i - 1));
        auto* b = dynamic_cast<const TAbstractProfil*>(Items(i));
        d += straightDistance(GetProfilCoordX(a), GetProfilCoordY(a), GetProfilCoordX(b), GetProfilCoordY(b));
    }
    return d;
}

double TSchnitt::GetProfilX(const TObject* B) const {
    return unrolledDistance(B);
}

TProfil* TSchnitt::GetProfilByIndex(int32_t I) const {
    return Profil(I);
}

// Height relative to TopAlt, so once UpdateTopAlt has run the highest borehole is at 0 and lower
// ones are negative: altitude 47 with TopAlt 50 gives -3. An object outside the section gives 0.
double TSchnitt::GetProfilZ(const TObject* B) const {
    if (!B || IndexOf(B) < 0) return 0;
    return GetProfilAltitude(dynamic_cast<const TAbstractProfil*>(B)) - TopAlt;
}

double TSchnitt::GetProfilDistance(const TObject* B) const {
    return unrolledDistance(B);
}

// The column width on paper turned into metres of the section: 100 units at 1:1000 are 100 / 10000
// * 1000 = 10 m.
double TSchnitt::GetColumnWidth(TObject*) const {
    return FProfilWidth / 10000.0 * FHorzScale;
}

// The old points already hold section coordinates, so X and Z are taken over unchanged, unlike in
// ConvertPolyLine, whose points are page positions.
std::unique_ptr<TRealPolyLine> TSchnitt::ConvertUserLine(const TUserLine& L) {
    auto line = std::make_unique<TRealPolyLine>();
    line->SetName(L.Name);
    line->SetStyle(L.LineStyle);
    line->SetLineWidth(L.LineWidth);
    for (int32_t i = 0; i < L.Count(); ++i) {
        TLinePoint* p = L.Point(i);
        if (!p) continue;
        TRCPoint* point = line->MakePoint(p->X, p->Z);
        point->Name = p->Text;
        line->LinePoints().Add(point);
    }
    return line;
}

std::unique_ptr<TRealPolyLine> TSchnitt::ConvertPolyLine(const TPolyLine& L) {
    // The class name is compared exactly because derived line classes must stay as they are. Null
    // tells the caller that there is nothing to put in the line's place.
    if (L.ClassName() != QLatin1String("TPolyLine") || L.PointCount() < 2) return nullptr;
    auto line = std::make_unique<TRealPolyLine>();
    line->SetColor(L.Color());
    line->SetStyle(L.Style());
    line->SetLineWidth(L.LineWidth());
    const int64_t top = FPageSetup ? Clamp32(int64_t{FPageSetup->MarginTop()} * 10) : 0;
    for (int32_t i = 0; i < L.PointCount(); ++i) {
        auto* p = L.LinePoints().ItemAs<TPLPoint>(i);
        if (!p) continue;
        double x = 0, z = 0;
        PictToWorld(TPoint{p->P.X, Clamp32(int64_t(p->P.Y) + top - FYPos)}, x, z);
        line->LinePoints().Add(line->MakePoint(x, z));
    }
    return line;
}

double TSchnitt::GetAltitudeSpan() const {
    double top = 0, bottom = 0;
    GetAltitudeRange(top, bottom);
    return std::fabs(top - bottom);
}

double TSchnitt::GetTopAltitudeOf(TAltSystem A) const {
    double top = 0, bottom = 0;
    GetAltitudeRangeOf(top, bottom, A);
    return top;
}

int32_t TSchnitt::GetColumnTotalWidth() const {
    if (FShowPileOnly) return FProfilWidth;
    // in 64 bits: the widths are kept as a damaged file gives them
    return Clamp32(int64_t{FSignWidthLeft} + FProfilWidth + FSignWidthRight + FGroupWidth + FTextWidthLeft +
                   FTextWidthRight + FClassWidth + FBaseLineWidth);
}

// Distance from the left edge of the content to the middle of the first borehole's column, the
// place where X is 0. Widths of 50, 200 and 100 give 50 + 200 + 50 = 300.
int32_t TSchnitt::GetAxisOffset() const {
    return Clamp32(int64_t{FSignWidthLeft} + FTextWidthLeft + FProfilWidth / 2);
}

void TSchnitt::DeleteLayer(TObject* ALayer) {
    // The cast inspects the object, so the layer must still exist when this is called.
    auto* layer = dynamic_cast<TLayer*>(ALayer);
    if (!layer || !fDrawItems) return;
    // Only the points hooked to this layer lose their hold; the borehole's other layers keep theirs.
    for (TObject* o : *fDrawItems)
        if (auto* p = dynamic_cast<TRealPolygon*>(o)) p->DeleteLayer(layer);
}

QString TSchnitt::GetCoordinates(TPoint APos) const {
    if (SchnittSnap) APos = SnapToGrid(APos);
    double x = 0, z = 0;
    PictToWorld(APos, x, z);
    // PictToWorld measures Z from the top of the section; adding TopAlt turns it into an altitude
    // for display.
    if (TopAlt != 0) z += TopAlt;
    return QStringLiteral("X: %1 Z: %2")
        .arg(FloatToStrFixed(x, 15, 1), -8)
        .arg(FloatToStrFixed(z, 15, 1), -8);
}

QString TSchnitt::GetCoordinates(TD2DPoint2F APos) const {
    return GetCoordinates(TPoint{Round32(APos.x), Round32(APos.y)});
}

// 10000 page units are one metre of paper. With FXPos 0 and an axis offset of 300, X 400 lies 100
// units right of the axis, which is 10 m at 1:1000. Z grows upwards while the page grows
// downwards, hence the minus sign. With boreholes listed, the name band and 100 units of space
// come off first; RealToLog must add the same amount.
void TSchnitt::PictToWorld(TPoint APos, double& X, double& Z) const {
    double y = APos.Y;
    if (Count() > 0) y -= double(FNameHeight) + 100;
    X = (double(APos.X) - FXPos - GetAxisOffset()) / 10000.0 * FHorzScale;
    Z = -((y - FYPos) / 10000.0 * FVertScale);
}

TD2DPoint2F TSchnitt::D2PictToWorld(TD2DPoint2F APos) const {
    float y = APos.y;
    if (Count() > 0) y -= float(int64_t(FNameHeight) + 100);
    float x = (APos.x - float(FXPos) - float(GetAxisOffset())) / 10000.0f * float(FHorzScale);
    float z = -((y - float(FYPos)) / 10000.0f * float(FVertScale));
    // Snapping is done here on metres, whereas the integer PictToWorld never snaps and leaves that
    // to its callers.
    if (SchnittSnap) {
        x = float(RoundToStep(x, gridStep()));
        z = float(RoundToStep(z, gridStep()));
    }
    return TD2DPoint2F{x, z};
}

// Reverses PictToWorld: 10 m at 1:1000 is 100 units right of the axis. A scale of 0 counts as 1 to
// avoid the division by zero, and the sums are clamped to 32 bits.
TPoint TSchnitt::RealToLog(double X, double Z) const {
    const double h = FHorzScale != 0 ? FHorzScale : 1;
    const double v = FVertScale != 0 ? FVertScale : 1;
    int64_t y = int64_t(FYPos) + Round32(-Z / v * 10000);
    if (Count() > 0) y += int64_t(FNameHeight) + 100;
    const int64_t x = int64_t(FXPos) + GetAxisOffset() + Round32(X / h * 10000);
    return TPoint{int32_t(std::clamp<int64_t>(x, INT32_MIN, INT32_MAX)),
                  int32_t(std::clamp<int64_t>(y, INT32_MIN, INT32_MAX))};
}

// Rounds in metres and converts back, so the grid points lie on whole steps of the section at
// whatever scale, not on steps of the paper.
TPoint TSchnitt::SnapToGrid(TPoint Pos) const {
    double x = 0, z = 0;
    PictToWorld(Pos, x, z);
    return RealToLog(RoundToStep(x, gridStep()), RoundToStep(z, gridStep()));
}

void TSchnitt::RefreshLayerPoints() {
    if (!fDrawItems) return;
    for (TObject* o : *fDrawItems)
        if (auto* p = dynamic_cast<TRealPolygon*>(o)) p->ResetIndexInfo();
}

void TSchnitt::UpdateTopAlt() {
    // An empty section leaves TopAlt as it is instead of setting it to 0.
    if (Count() == 0) return;
    double top = 0, bottom = 0;
    GetAltitudeRange(top, bottom);
    TopAlt = top;
}

// --- strata lines ---

bool TSchnitt::StartLine(TLineType AType) {
    if (CurItem) CurItem->SetMarked(false);
    std::unique_ptr<TPolyLine> line;
    switch (AType) {
    case ltPolyLine:
        line = std::make_unique<TPolyLine>();
        break;
    case ltPolygon:
        line = std::make_unique<TPolygon>();
        break;
    case ltCrossLayer:
        line = std::make_unique<TSoilPolygon>();
        break;
    case ltRealPolygon:
        line = std::make_unique<TRealPolygon>();
        break;
    case ltRealPolyline:
        line = std::make_unique<TRealPolyLine>();
        break;
    case ltSliceLine:
        ShowInformation(QStringLiteral("Der Linientyp wird nicht mehr unterstützt seit V. 6.0"));
        return false;
    default:
        return false;
    }
    // The callbacks are set before the line enters the list and before any point is added.
    if (auto* real = dynamic_cast<TRealPolygon*>(line.get())) ConnectPolygon(real);
    CreateOwnedParts();
    TPolyLine* item = line.release();
    fDrawItems->Add(item);
    CurItem = item;
    item->SetMarked(true);
    // The same value for every kind of line: AddLinePoint and StopLine test for it and then reach
    // the real class through CurItem as a TPolyLine.
    fCurLineType = ltPolyLine;
    return true;
}

bool TSchnitt::AddLinePoint(TPoint Pos) {
    if (fCurLineType == ltSliceLine)
        ShowInformation(QStringLiteral("Der Linientyp wird nicht mehr unterstützt seit V. 6.0"));
    if (fCurLineType != ltPolyLine) return false;
    auto* line = dynamic_cast<TPolyLine*>(CurItem);
    if (!line) return false;
    line->AddPoint(Pos);
    return true;
}

void TSchnitt::StopLine() {
    // Ending a real polygon takes off its last point. With three points, two remain and the line
    // is kept; with two, one remains and the check below removes the line.
    if (auto* real = dynamic_cast<TRealPolygon*>(CurItem); real && real->PointCount() > 1)
        real->DeletePoint(real->Point(real->PointCount() - 1));
    if (fCurLineType == ltPolyLine)
        if (auto* line = dynamic_cast<TPolyLine*>(CurItem); line && line->PointCount() <= 1) {
            DeleteCurItem();
            fSectionRestoreState = rsNone;
        }
}

// Without DoHook the point is simply set free at the position. With it, the columns are searched
// in list order and the first layer found takes the point; when none fits, the point is released,
// its X and Z are not set here and the result is false.
bool TSchnitt::HookLayer(TPoint APos, bool DoHook, THookPoint* APoint) {
    if (!APoint) return false;
    double x = 0, z = 0;
    PictToWorld(APos, x, z);
    if (!DoHook) {
        APoint->Release();
        APoint->SetX(x);
        APoint->SetZ(z);
        return true;
    }
    // Half the column width in metres, since a column is centred on its borehole's X.
    const double h = FProfilWidth / 10000.0 * FHorzScale / 2;
    for (int32_t i = 0; i < Count(); ++i) {
        TProfil* b = Profil(i);
        if (!b) continue;
        // The same distance rule that places the column.
        const double d = GetProfilX(b);
        if (x < d - h || x > d + h) continue;
        const bool left = x <= d;
        // Depth of the position below the borehole's own top. With altitude 50, TopAlt 52 and z -5
        // the position is at 47, so e is 3. A negative value lies above the borehole, and the
        // search goes on with the next one.
        const double e = GetProfilAltitude(b) - (TopAlt + z);
        if (e < 0) continue;
        for (int32_t k = 0; k < b->NumLayers(); ++k) {
            TLayer* layer = b->Layer(k);
            // The first layer reaching down to e is taken, which relies on the layers being in
            // order of increasing depth.
            if (!layer || e > layer->Depth()) continue;
            const bool top = e <= (layer->Depth() + layer->SndDepth()) / 2;
            APoint->HookTo(b, layer, top, left);
            return true;
        }
    }
    APoint->Release();
    return false;
}

// The rod asks for its values through these callbacks, so it follows later changes of scale,
// altitude system and boreholes. It may ask for the top altitude in a system other than the
// current one, which is why that callback takes the system as an argument.
void TSchnitt::HookMesslatte() {
    if (!FMessLatte) return;
    FMessLatte->OnGetAltSystem = [this] { return Altsystem(); };
    FMessLatte->OnGetDepthValue = [this] { return GetAltitudeSpan(); };
    FMessLatte->OnGetAltValue = [this](TAltSystem A) { return GetTopAltitudeOf(A); };
    FMessLatte->OnGetScaleValue = [this] { return FVertScale; };
}

// --- borehole list ---

void TSchnitt::UpdateProfilIndex(TObjectList* ObjectList) {
    // Empty entries go first, backwards, so that FProfilIndex matches the list position by
    // position. A section of the fourth and second project borehole stores 3 and 1; one missing
    // from ObjectList stores -1. The numbers hold only for ObjectList as it is now, so they must
    // be rebuilt after its order changes.
    for (int32_t i = Count() - 1; i >= 0; --i)
        if (!Items(i)) Delete(i);
    FProfilIndex.assign(size_t(Count()), -1);
    for (int32_t i = 0; i < Count(); ++i)
        FProfilIndex[size_t(i)] = ObjectList ? ObjectList->IndexOf(Items(i)) : -1;
    updateColumnItems();
}

// Brings the column items in line with the borehole list: a borehole without an item gets one at
// the end of the draw order, then items whose borehole is no longer listed are removed. Existing
// items keep their place.
void TSchnitt::updateColumnItems() {
    CreateOwnedParts();
    for (int32_t i = 0; i < Count(); ++i) {
        TObject* b = Items(i);
        if (!b) continue;
        bool found = false;
        for (TObject* o : *fDrawItems)
            if (auto* item = dynamic_cast<TProfilImSchnitt*>(o); item && item->ItemToDisplay() == b) {
                found = true;
                break;
            }
        if (found) continue;
        auto item = std::make_unique<TProfilImSchnitt>();
        item->SetItemToDisplay(b);
        item->SetParentCollection(this);
        fDrawItems->Add(item.release());
    }
    for (int32_t i = fDrawItems->Count() - 1; i >= 0; --i)
        if (auto* item = dynamic_cast<TProfilImSchnitt*>(fDrawItems->Items(i));
            item && IndexOf(item->ItemToDisplay()) < 0) {
            // Must precede the freeing, as CurItem or a listener could otherwise still point to
            // the item.
            LetGoOf(item);
            fDrawItems->FreeAt(i);
        }
}

// Turns the stored indexes back into boreholes, so ObjectList must be complete and in the order it
// had when they were taken. Invalid entries are skipped: 3, -1, 1 with four objects gives two
// boreholes. The free items are initialised last, when the list they refer to is filled.
void TSchnitt::GetProfilsFromIndex(TObjectList* ObjectList) {
    Clear();
    if (ObjectList)
        for (int32_t i : FProfilIndex)
            if (i >= 0 && i < ObjectList->Count()) Add(ObjectList->Items(i));
    if (!fDrawItems) return;
    for (TObject* o : *fDrawItems)
        if (auto* item = dynamic_cast<TKVItem*>(o)) {
            item->SetParentCollection(this);
            item->InitalizeItem();
        }
}

void TSchnitt::RemoveProfilOrCS(TObject* AItem, TObjectList* ObjectList) {
    if (!dynamic_cast<TProfil*>(AItem)) return;
    // Taken out of the list before the update, so that the new indexes no longer count it and
    // updateColumnItems finds its column item without a borehole.
    if (const int32_t i = IndexOf(AItem); i >= 0) Delete(i);
    UpdateProfilIndex(ObjectList);
    // A deleted item kept for undo must not come back holding the borehole.
    if (auto* kept = dynamic_cast<TProfilImSchnitt*>(FOldItem.get());
        kept && kept->ItemToDisplay() == AItem) {
        FOldItem.reset();
        fOldItemListed = false;
        fRestoreState = rsNone;
    } else if (auto* line = dynamic_cast<TRealPolygon*>(FOldItem.get())) {
        // A kept line can still be restored, so it has to drop the borehole just as the lines on
        // the page do below.
        line->DeleteProfil(AItem);
    }
    if (!fDrawItems) return;
    for (int32_t i = fDrawItems->Count() - 1; i >= 0; --i) {
        TObject* o = fDrawItems->Items(i);
        if (auto* p = dynamic_cast<TRealPolygon*>(o))
            p->DeleteProfil(AItem);
        else if (auto* item = dynamic_cast<TProfilImSchnitt*>(o); item && item->ItemToDisplay() == AItem) {
            LetGoOf(item);
            fDrawItems->FreeAt(i);
        }
    }
}

void TSchnitt::DumpFields(TObjectDumper& D) const {
    D.Field("HorzScale", FHorzScale);
    D.Field("VertScale", FVertScale);
    D.Field("Altsystem", static_cast<int>(FAltsystem));
    D.Field("OneRod", FOneRod);
    D.Field("ShowDistance", FShowDistance);
    D.Field("Bearbeiter", fBearbeiter);
    D.Field("DateText", fDateText);
    QStringList indexes;
    for (int32_t i : FProfilIndex)
        indexes << QString::number(i);
    D.Field("ProfilIndex", indexes.join(QStringLiteral(", ")));
    D.Field("SignWidthLeft", FSignWidthLeft);
    D.Field("ProfilWidth", FProfilWidth);
    D.Field("SignWidthRight", FSignWidthRight);
    D.Field("GroupWidth", FGroupWidth);
    D.Field("NameHeight", FNameHeight);
    D.Field("BaseHeight", FBaseHeight);
    D.Field("TextWidthLeft", FTextWidthLeft);
    D.Field("TextWidthRight", FTextWidthRight);
    D.Field("ShowPileOnly", FShowPileOnly);
    D.Field("ShowScale", FShowScale);
    D.Field("MirrorAxis", FMirrorAxis);
    D.Field("XYValues", FXYValues);
    D.Field("ClassWidth", FClassWidth);
    D.Field("BaseLineWidth", FBaseLineWidth);
    if (FMessLatte) D.Object("MessLatte", FMessLatte.get());
    TBaseDrawing::DumpFields(D);
}

void RegisterCrossSectionClasses() {
    // Reader and writer are registered as a pair. A field added to one needs its counterpart at
    // the same place in the other, or all later fields are misread.
    RegisterObjectClass<TSchnitt>(&TSchnitt::ReadData, &TSchnitt::WriteData);
    RegisterObjectClass<TProjectedCrossSection>(&TProjectedCrossSection::ReadData,
                                                &TProjectedCrossSection::WriteData);
}

} // namespace kv
