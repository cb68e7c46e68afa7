/*
 * Places boreholes by their world coordinates in a box on the sheet, and turns clicks and drags on
 * that box back into world metres. Nearly all conversions go through Frame(), which gives either
 * the stored scale and origin or, while fAutoscale is on, a fit computed afresh from the
 * boreholes. Sections are collected in FNewSlice in one of two modes, by picking boreholes or by
 * drawing a line, and join the section list when the mode is switched off. The inspector panels,
 * the registry settings and the file record each carry the same fields, so a new field has to be
 * added to each place that should keep it.
 */
#include "core/project/site_map.h"

#include "core/foundation/field_ranges.h"
#include "core/foundation/stored_numbers.h"

#include "core/borehole/borehole.h"
#include "core/column/draw_item.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/file_format.h"
#include "core/foundation/object_dumper.h"
#include "core/foundation/object_list.h"
#include "core/foundation/stream_strings.h"
#include "core/project/cross_section.h"
#include "core/project/projected_cross_section.h"
#include "core/project/section_name.h"
#include "core/project/world_file.h"
#include "core/settings/init_info.h"
#include "core/settings/settings_variables.h"
#include "platform/rtl/number_input.h"
#include "platform/gdi/canvas.h"
#include "platform/registry/registry_ini_file.h"
#include "platform/registry/registry_store.h"
#include "platform/rtl/arith.h"
#include "platform/rtl/format_settings.h"
#include "platform/ui/editor_registry.h"
#include "platform/ui/inspector.h"
#include "platform/ui/message_service.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace kv {

namespace {

// Sheet lengths are in tenths of a millimetre, so dividing by U gives metres of paper, and
// multiplying that by the scale gives metres of ground: 1400 units are 0.14 m of paper, or 1400 m
// at 1:10000.
constexpr double U = UnitsPerMeter;

/// Base + offset as a 32-bit integer, saturating at the ends of the range.
int32_t addSaturated(int32_t Base, int64_t Offset) {
    // Both operands are widened first, because two 32-bit numbers can overflow before the clamp
    // gets to see the sum.
    const int64_t v = static_cast<int64_t>(Base) + Offset;
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

/// A world coordinate in the status line: one decimal, left-aligned in eight characters.
QString coordText(double V) {
    return FloatToStrFixed(V, 0, 1).leftJustified(8);
}

QString coordPair(const char* XName, const char* YName, double X, double Y) {
    return QStringLiteral("%1: %2 %3: %4")
        .arg(QLatin1String(XName), coordText(X), QLatin1String(YName), coordText(Y));
}

/// The background holds a decoded picture.
bool hasPicture(const TBackgroundPict& B) {
    return B.Bitmap() && !B.Bitmap()->isNull();
}

} // namespace

// The two lists are kept as plain pointers and must outlive the map. The pen and the font have to
// exist before the registry is read into them.
TMap::TMap(TObjectList* TheProfils, TObjectList* TheSlices)
    : fAutoOrigin(true), FBackground(std::make_unique<TBackgroundPict>()),
      obj_SliceLine(std::make_unique<TMyPen>()), FPageSetup(std::make_unique<TPageSetup>()), fZoomratio(0.5),
      FProfils(TheProfils), FSlices(TheSlices), FMapFont(std::make_unique<TStreamFont>()) {
    FMapFont->ReadFromIniFile(RegistryKey, QStringLiteral("MapFont"));
    // These are the starting values of the section line; they are set before the registry is read,
    // so that stored values replace them and not the other way round.
    obj_SliceLine->Width = 3;
    obj_SliceLine->Color = clBlack;
    obj_SliceLine->Style = psSolid;
    {
        TRegistryIniFile ini(RegistryKey, KEY_READ);
        obj_SliceLine->ReadFromIniFile(ini, QString::fromLatin1(MapSectionName), QStringLiteral("Sliceline"));
        ReadSettings(ini);
    }
    // InitInfo may be null, and it may hold no print entry for the map view; the page setup then
    // keeps its own defaults.
    if (InitInfo)
        if (const TViewPrint* vp = InitInfo->GetViewPrint(vmKarte)) {
            FPageSetup->SetMargin(vp->Margin10());
            FPageSetup->SetOrientation(vp->Orientation);
            FPageSetup->SetPaperSize(vp->PaperSize);
        }
}

// Defaulted in this file because the types held by the unique_ptr members are complete here, which
// their deletion needs.
TMap::~TMap() = default;

// Size of the box on screen: with the initial zoom of 0.5 a width of 1400 gives 700.
int32_t TMap::DisplayWidth() const {
    return Round32(fWidth * fZoomratio);
}

int32_t TMap::DisplayHeight() const {
    return Round32(fHeight * fZoomratio);
}

// --- settings ---

void TMap::WriteSettings(TCustomIniFile& Ini) const {
    // The keys must be spelled exactly as in ReadSettings, "CoordianteSystem" included, or a
    // stored value is no longer found. The origin, the name and the Anlage text are not among the
    // settings.
    const QString s = QString::fromLatin1(MapSectionName);
    Ini.WriteInteger(s, QStringLiteral("Scale"), fScale);
    Ini.WriteBool(s, QStringLiteral("Autoscale"), fAutoscale);
    Ini.WriteInteger(s, QStringLiteral("Top"), fTop);
    Ini.WriteInteger(s, QStringLiteral("Left"), fLeft);
    Ini.WriteInteger(s, QStringLiteral("Width"), fWidth);
    Ini.WriteInteger(s, QStringLiteral("Height"), fHeight);
    Ini.WriteInteger(s, QStringLiteral("KvRadius"), fKvRadius);
    Ini.WriteBool(s, QStringLiteral("ShowBackground"), fShowBackground);
    Ini.WriteBool(s, QStringLiteral("ShowProfils"), fShowProfils);
    Ini.WriteBool(s, QStringLiteral("ShowSlice"), fShowSlice);
    Ini.WriteBool(s, QStringLiteral("ShowScale"), fShowScale);
    Ini.WriteBool(s, QStringLiteral("Erase"), FbErase);
    Ini.WriteBool(s, QStringLiteral("CoordianteSystem"), FXYValues);
}

void TMap::ReadSettings(TCustomIniFile& Ini) {
    // Whole numbers are read with a default and a permitted range. The defaults give a box of 140
    // by 140 mm, 40 mm from the left and 80 mm from the top, that scales itself to the boreholes.
    const QString s = QString::fromLatin1(MapSectionName);
    fScale = Ini.ReadWhole(s, QStringLiteral("Scale"), 10000, ranges::Scale);
    fAutoscale = Ini.ReadBool(s, QStringLiteral("Autoscale"), true);
    fTop = Ini.ReadWhole(s, QStringLiteral("Top"), 800, ranges::SheetDistance);
    fLeft = Ini.ReadWhole(s, QStringLiteral("Left"), 400, ranges::SheetDistance);
    fWidth = Ini.ReadWhole(s, QStringLiteral("Width"), 1400, ranges::Extent);
    fHeight = Ini.ReadWhole(s, QStringLiteral("Height"), 1400, ranges::Extent);
    fKvRadius = Ini.ReadWhole(s, QStringLiteral("KvRadius"), 10, ranges::MapMarkRadius);
    fShowBackground = Ini.ReadBool(s, QStringLiteral("ShowBackground"), false);
    fShowProfils = Ini.ReadBool(s, QStringLiteral("ShowProfils"), true);
    fShowSlice = Ini.ReadBool(s, QStringLiteral("ShowSlice"), true);
    fShowScale = Ini.ReadBool(s, QStringLiteral("ShowScale"), true);
    FbErase = Ini.ReadBool(s, QStringLiteral("Erase"), false);
    FXYValues = Ini.ReadBool(s, QStringLiteral("CoordianteSystem"), true);
}

void TMap::WriteSettings() {
    TRegistryIniFile ini(RegistryKey);
    // The batch is opened before the first write and committed after the last one; a further
    // setting belongs between the two.
    TRegistryUpdate batch(ini.RegIniFile().StorePtr());
    WriteSettings(ini);
    batch.Commit();
}

void TMap::ReadSettings() {
    TRegistryIniFile ini(RegistryKey, KEY_READ);
    ReadSettings(ini);
}

void TMap::SaveToReg() {
    // Saves the section line and the font along with the settings. The line goes into the map's
    // own section under "Sliceline" and the font into "MapFont", the names under which the
    // constructor looks for them.
    TRegistryIniFile ini(RegistryKey);
    TRegistryUpdate batch(ini.RegIniFile().StorePtr());
    obj_SliceLine->WriteToIniFile(ini, QString::fromLatin1(MapSectionName), QStringLiteral("Sliceline"));
    WriteSettings(ini);
    FMapFont->WriteToIniFile(ini, QStringLiteral("MapFont"));
    batch.Commit();
}

// --- coordinates ---

std::vector<TProfil*> TMap::profils() const {
    std::vector<TProfil*> result;
    // Without a list the result is empty, so callers can loop over it without checking FProfils.
    // Objects that are not boreholes are skipped.
    if (!FProfils) return result;
    result.reserve(FProfils->Count());
    for (TObject* o : *FProfils)
        if (auto* p = dynamic_cast<TProfil*>(o)) result.push_back(p);
    return result;
}

bool TMap::hasCoordinates(const TProfil* Profil) const {
    // Zero in both coordinates counts as not surveyed; one value other than zero is enough. The
    // answer depends on the coordinate system chosen, as a borehole may have X,Y values but no
    // Rechts-Hoch ones.
    return GetCoordX(Profil) != 0 || GetCoordY(Profil) != 0;
}

std::vector<TProfil*> TMap::placedProfils() const {
    // Boreholes without coordinates are left out, since a single one at 0/0 would stretch the
    // fitted frame from the survey area back to zero. If none has coordinates, all are returned,
    // so that they still show up at one spot.
    std::vector<TProfil*> all = profils();
    std::vector<TProfil*> placed;
    std::copy_if(all.begin(), all.end(), std::back_inserter(placed),
                 [&](const TProfil* p) { return hasCoordinates(p); });
    return placed.empty() ? all : placed;
}

double TMap::GetCoordX(const TProfil* Profil) const {
    if (!Profil) return 0;
    // FXYValues picks the pair of coordinates the map works with. setProfilWorld writes to the
    // same pair and must stay in step with this and with GetCoordY.
    return FXYValues ? Profil->X() : Profil->Rechts();
}

double TMap::GetCoordY(const TProfil* Profil) const {
    if (!Profil) return 0;
    return FXYValues ? Profil->Y() : Profil->Hoch();
}

QString TMap::CoordinateHint() const {
    const std::vector<TProfil*> all = profils();
    // The hint is empty when there are no boreholes or when at least one has coordinates in the
    // chosen system. Otherwise it names that system, as the coordinates may have been entered in
    // the other one.
    if (all.empty()) return {};
    for (const TProfil* p : all)
        if (hasCoordinates(p)) return {};
    return QStringLiteral("Keine Bohrung hat Koordinaten im Koordinatensystem „%1“ der Karte.")
        .arg(FXYValues ? QStringLiteral("X,Y-Werte") : QStringLiteral("Rechts-Hoch"));
}

void TMap::setProfilWorld(TProfil* Profil, double X, double Y) const {
    if (FXYValues) {
        Profil->SetX(X);
        Profil->SetY(Y);
    } else {
        Profil->SetRechts(X);
        Profil->SetHoch(Y);
    }
}

TMap::TFrame TMap::Frame() const {
    // Starts from the stored values and replaces them with the fit only where there are boreholes
    // to fit. The fit is not written back, so while fAutoscale is on the fields may differ from
    // what is drawn; code that needs the drawn scale or origin must ask here.
    TFrame f{fScale, fOriginX, fOriginY};
    if (fAutoscale) fittedToProfils(f);
    return f;
}

int32_t TMap::WorldToPaperX(double x) const {
    const TFrame f = Frame();
    // With scale 10000 and origin 1000, a borehole at x = 1700 lies 700 m, so 700 units, right of
    // fLeft; with fLeft at 400 that is 1100.
    return addSaturated(fLeft, Round32((x - f.OriginX) / f.Scale * U));
}

int32_t TMap::WorldToPaperY(double y) const {
    const TFrame f = Frame();
    // World Y grows upward and paper Y downward, so the offset is taken off the lower edge. It is
    // widened before the minus sign, because the smallest 32-bit number has no positive
    // counterpart in 32 bits.
    return addSaturated(Bottom(), -int64_t{Round32((y - f.OriginY) / f.Scale * U)});
}

TPoint TMap::ProfilPoint(const TProfil* Profil) const {
    return TPoint{WorldToPaperX(GetCoordX(Profil)), WorldToPaperY(GetCoordY(Profil))};
}

TDoublePoint TMap::paperToWorld(double X, double Y) const {
    // Inverse of WorldToPaperX and WorldToPaperY without their rounding. At 1:10000 one paper unit
    // is one metre of ground, so a borehole's position read back from whole paper units can be off
    // by half a metre.
    const TFrame f = Frame();
    return TDoublePoint{(X - fLeft) / U * f.Scale + f.OriginX, -(Y - Bottom()) / U * f.Scale + f.OriginY};
}

TDoublePoint TMap::PaperToWorld(TPoint P) const {
    return paperToWorld(P.X, P.Y);
}

TDoublePoint TMap::PaperToWorld(TD2DPoint2F P) const {
    // The point is in paper units on the sheet, although its type is a Direct2D one; it is not the
    // inverse of WorldToDIP.
    return paperToWorld(P.x, P.y);
}

TD2DPoint2F TMap::WorldToDIP(double X, double Y) const {
    // The result is relative to the upper left corner of the map box and not of the sheet, so
    // fLeft and fTop do not enter. Y is turned over by subtracting from fHeight.
    const TFrame f = Frame();
    return TD2DPoint2F{MM10ToDIP(static_cast<float>((X - f.OriginX) / f.Scale * U)),
                       MM10ToDIP(static_cast<float>(fHeight - (Y - f.OriginY) / f.Scale * U))};
}

TD2DPoint2F TMap::WorldToDIP(TDoublePoint W) const {
    return WorldToDIP(W.x, W.y);
}

TWorldRect TMap::WorldWindow() const {
    // The origin is the lower left corner of the box. A width of 1400 units at 1:10000 reaches
    // 1400 m to the east of it.
    const TFrame f = Frame();
    return TWorldRect{f.OriginX, f.OriginY, f.OriginX + fWidth / U * f.Scale, f.OriginY + fHeight / U * f.Scale};
}

void TMap::holdFrame() {
    // The frame must be taken before fAutoscale is cleared; afterwards Frame() would return the
    // old stored values and the map would jump.
    const TFrame f = Frame();
    fAutoscale = false;
    fScale = f.Scale;
    fOriginX = f.OriginX;
    fOriginY = f.OriginY;
}

void TMap::ShiftOrigin(TPoint Delta) {
    // the map moves from where it was shown
    holdFrame();
    // The ground follows the drag: moving it 100 units to the right at 1:10000 lowers the X origin
    // by 100 m. Paper Y points down, hence the opposite sign in the next line. fScale is the drawn
    // scale here, because holdFrame has just stored it.
    fOriginX -= Delta.X / U * fScale;
    fOriginY += Delta.Y / U * fScale;
}

void TMap::ShiftItem(TObject* Item, TPoint Delta) {
    // A borehole gets new world coordinates; anything else, null included, moves the whole map.
    // Moving a borehole leaves automatic scaling on, so the frame may be fitted anew the next time
    // it is asked for.
    if (auto* p = dynamic_cast<TProfil*>(Item)) {
        const double scale = Frame().Scale;
        setProfilWorld(p, GetCoordX(p) + Delta.X / U * scale, GetCoordY(p) - Delta.Y / U * scale);
        return;
    }
    ShiftOrigin(Delta);
}

void TMap::CenterProfil(TProfil* Profil) {
    if (!Profil) return;
    const TFrame f = Frame();
    // Dividing by 20000 gives half the box in metres of paper: a width of 1400 at 1:10000 puts the
    // borehole 700 m east of the origin, in the middle of the 1400 m shown.
    setProfilWorld(Profil, fWidth / 20000.0 * f.Scale + f.OriginX, fHeight / 20000.0 * f.Scale + f.OriginY);
}

// --- fitting ---

double TMap::GetFittedScale(TDoublePoint PictDimensions, TDoublePoint WorldDimensions, bool MakeNiceNumber) {
    // Returns the scale at which the world extent fits the picture in both directions, both given
    // in metres. A picture without a positive size gives 10, which is also the smallest result.
    if (!(PictDimensions.x > 0) || !(PictDimensions.y > 0)) return 10;
    double r = std::max(WorldDimensions.x / PictDimensions.x, WorldDimensions.y / PictDimensions.y);
    if (!(r >= 10)) r = 10; // also a ratio that is no number
    if (!MakeNiceNumber || !std::isfinite(r)) return r;
    // Splits the ratio into a power of ten and a rest, then rounds up to 1, 2, 2.5, 5, 7.5 or 10
    // times that power. For 14000 the rest is 0.146, below log10(2), which gives 20000; 30000 has
    // the rest 0.477 and becomes 50000. Rounding down would push the outermost points out of the
    // box.
    const double L = std::log10(r);
    const double e = std::trunc(L);
    const double f = L - e;
    double g;
    if (f == 0)
        g = 1;
    else if (f < std::log10(2.0))
        g = 2;
    else if (f < std::log10(2.5))
        g = 2.5;
    else if (f < std::log10(5.0))
        g = 5;
    else if (f < std::log10(7.5))
        g = 7.5;
    else
        g = 10;
    const double v = g * std::pow(10.0, e);
    // pow can miss a whole number by a tiny fraction, so the result is rounded. As r is at least
    // 10, even 2.5 times the power is whole. From 9.0e15, close to the limit up to which a double
    // holds each whole number, the value is passed on unrounded.
    return v < 9.0e15 ? static_cast<double>(Round(v)) : v;
}

void TMap::AutoScaleToProfils() {
    // Writes the fit into the stored fields but leaves fAutoscale as it is. Without boreholes
    // nothing changes.
    TFrame f;
    if (!fittedToProfils(f)) return;
    fScale = f.Scale;
    fOriginX = f.OriginX;
    fOriginY = f.OriginY;
}

bool TMap::fittedToProfils(TFrame& Frame) const {
    const std::vector<TProfil*> ps = placedProfils();
    // The frame passed in stays untouched here, which lets Frame() fall back on the stored values.
    if (ps.empty()) return false;
    double minX = GetCoordX(ps[0]), maxX = minX, minY = GetCoordY(ps[0]), maxY = minY;
    for (const TProfil* p : ps) {
        const double x = GetCoordX(p), y = GetCoordY(p);
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    // Leaves 1 cm of paper free on each side. A box 1400 units wide offers 0.12 m, so boreholes
    // 1300 m apart need 10833, rounded up to 20000. A single borehole has no extent and gets the
    // smallest scale allowed.
    const TDoublePoint pict{fWidth / U - 0.02, fHeight / U - 0.02};
    const TDoublePoint world{maxX - minX, maxY - minY};
    Frame.Scale = HeldWhole(GetFittedScale(pict, world, true), ranges::Scale);
    // Moves the origin out by the 1 cm margin, which is 200 m at 1:20000. Room gained by rounding
    // the scale up ends up at the right and the top.
    Frame.OriginX = HeldNumber(minX - Frame.Scale * 0.01, ranges::MapOriginX);
    Frame.OriginY = HeldNumber(minY - Frame.Scale * 0.01, ranges::MapOriginY);
    return true;
}

bool TMap::AutoScaleToImage() {
    if (!hasPicture(*FBackground)) return false;
    fOriginX = FBackground->X1();
    fOriginY = FBackground->Y1();
    // Without this, Frame() would go on returning the fit to the boreholes, and the values set
    // here would have no effect.
    fAutoscale = false;
    const TDoublePoint pict{fWidth / U, fHeight / U};
    const TDoublePoint world{FBackground->X2() - FBackground->X1(), FBackground->Y2() - FBackground->Y1()};
    // the scale and origin a picture asks for are held like typed ones (a huge picture: the largest scale)
    fScale = HeldWhole(GetFittedScale(pict, world, true), ranges::Scale);
    // Spare ground is shared between both sides, so the picture is centred. A picture 1000 m wide
    // in a box of 0.14 m needs 7143, rounded to 7500; the box then shows 1050 m, and the origin
    // moves 25 m to the west. If the scale was held at its largest value, dx can be negative and
    // the origin stays at the picture's corner.
    const double dx = fScale * pict.x - world.x;
    if (dx > 0) fOriginX -= dx / 2;
    const double dy = fScale * pict.y - world.y;
    if (dy > 0) fOriginY -= dy / 2;
    fOriginX = HeldNumber(fOriginX, ranges::MapOriginX);
    fOriginY = HeldNumber(fOriginY, ranges::MapOriginY);
    return true;
}

int32_t TMap::GetNeededScale() const {
    if (!FProfils) return 100;
    // Measures from the stored origin, not from Frame(). A borehole below the origin does not
    // count for the width, and one that is not to the right of it does not count for the height.
    double maxX = fOriginX, maxY = fOriginY;
    for (const TProfil* p : placedProfils()) {
        const double x = GetCoordX(p), y = GetCoordY(p);
        if (y >= fOriginY) maxX = std::max(maxX, x);
        if (x > fOriginX) maxY = std::max(maxY, y);
    }
    const double v = std::max(U * (maxX - fOriginX) / fWidth, U * (maxY - fOriginY) / fHeight);
    // The bound also protects the addition below: a value under the largest 32-bit number, cut to
    // a whole one, still has room for one more.
    if (!std::isfinite(v) || v >= std::numeric_limits<int32_t>::max()) return 100;
    return static_cast<int32_t>(Trunc(v)) + 1;
}

bool TMap::SetOriginToMinimum() {
    if (!FProfils) return false;
    double minX = 1E39, minY = 1E39;
    for (const TProfil* p : placedProfils()) {
        // The smallest X and the smallest Y may come from different boreholes. Unlike the fit,
        // this leaves no margin, so the outermost boreholes lie on the edge of the box.
        minX = std::min(minX, GetCoordX(p));
        minY = std::min(minY, GetCoordY(p));
    }
    fOriginX = minX;
    fOriginY = minY;
    return true;
}

// --- background picture ---

bool TMap::OpenMapImage(const QString& AFilename) {
    try {
        if (ExistingRegularFile(AFilename).isEmpty()) return false;
        FBackground->SetFromDatabase(false);
        FBackground->SetFilename(AFilename);
        fShowBackground = true;
        // The result tells whether the picture brought its position along, not whether it could be
        // read; that is why hasPicture is asked before the result is used. A picture without a
        // position goes to the editor, and its outcome does not change the return value.
        const bool georeferenced = FBackground->LoadGraphic(AFilename, true);
        if (!hasPicture(*FBackground)) return false; // unreadable: the picture said why
        if (georeferenced)
            AutoScaleToImage();
        else
            EditGeoreference();
        // True means that a picture is loaded. The handler below turns any exception from loading,
        // fitting or editing into false, so callers need not catch.
        return true;
    } catch (...) {
        return false;
    }
}

void TMap::DeleteImage() {
    FBackground->SetFilename(QString());
}

bool TMap::EditGeoreference() {
    if (!hasPicture(*FBackground)) return false;
    // The editor is looked up by its registered name and works directly on the map's own picture
    // object, which stays owned by the map. The result is true only when the editor reports a
    // change.
    return RunEditor(QStringLiteral("TGeoRefDlg"), FBackground.get()) == EditChanged;
}

// --- hit tests and selection ---

TRect TMap::GetProfilRect(TCanvas& Canvas, const TProfil* Profil) const {
    const TPoint p = ProfilPoint(Profil);
    const int32_t r = fKvRadius;
    // The box covers the mark and the name beside it, so a click on the label counts too. The
    // canvas must already have the font and the units the map is drawn with, because the text size
    // is added directly to paper coordinates.
    const TSize text = Canvas.TextExtent(Profil->GetName());
    return TRect{p.X - r - 10, p.Y - r - 15, p.X + r + 10 + text.cx, p.Y + r + 15 + text.cy};
}

TCursorPos TMap::IsHit(TCanvas& Canvas, TPoint Pos, TRect& R) {
    if (!fShowProfils) return cpNone;
    if (SelectedProfil) {
        const TRect h = GetProfilRect(Canvas, SelectedProfil);
        // R keeps the upper left corner of the earlier selection and gets three times its width
        // and height: from 100 to 160 it becomes 100 to 280. It is filled even if the click then
        // hits nothing, and left alone when nothing was selected before.
        R = TRect{h.Left, h.Top, 3 * h.Right - 2 * h.Left, 3 * h.Bottom - 2 * h.Top};
        SelectedProfil->SetMarked(false);
    }
    // Where boxes overlap, the first borehole in list order wins. Selection and mark are set
    // before the callback, so the handler already sees the new state.
    for (TProfil* p : placedProfils()) {
        const TRect h = GetProfilRect(Canvas, p);
        if (PtInRect(h, Pos)) {
            SelectedProfil = p;
            p->SetMarked(true);
            if (OnActivateProfil) OnActivateProfil(p);
            return cpMapInProfil;
        }
    }
    return cpNone;
}

TRect TMap::GetRectCurProfil(TCanvas& Canvas) const {
    return SelectedProfil ? GetProfilRect(Canvas, SelectedProfil) : TRect{0, 0, 0, 0};
}

TPoint TMap::GetPointCurProfil() const {
    return SelectedProfil ? ProfilPoint(SelectedProfil) : TPoint{0, 0};
}

int32_t TMap::EditProfil() {
    const std::vector<TProfil*> list = profils();
    // The selected borehole may have left the project since it was clicked. Looking for its
    // address in the current list avoids touching the object until it is known to be there.
    if (!SelectedProfil || std::find(list.begin(), list.end(), SelectedProfil) == list.end()) {
        ShowInformation(QStringLiteral("Kein Profil ausgewählt!"));
        return 2;
    }
    return SelectedProfil->Edit();
}

// --- building sections on the map ---

bool TMap::StartLine(TLineType AType) {
    if (AType != ltMapLine) return false;
    SetAddSlices(true);
    return true;
}

void TMap::SetAddSlices(bool Value) {
    // Switching on twice must not replace the section being collected, and switching off twice
    // must not add anything.
    if (Value == fAddSlices) return;
    if (Value) {
        // The flag is cleared directly, because SetDrawCrossSection(false) would finish the other
        // section and add it to the list. The object itself goes when FNewSlice is replaced in the
        // next line.
        FDrawCrossSection = false; // one section at a time: a projected one being drawn is dropped
        FNewSlice = std::make_unique<TSchnitt>();
        FNewSlice->SetAfterApplySetting({});
        // The section starts with the scale the map is drawn with, which under automatic scaling
        // is not fScale.
        FNewSlice->SetHorzScale(Frame().Scale);
        fAddSlices = true;
        return;
    }
    fAddSlices = false;
    std::unique_ptr<TSchnitt> slice = std::move(FNewSlice);
    // A section without boreholes is dropped here and destroyed with the local pointer. Otherwise
    // it is named first, while it is not yet in the list, and then released into the list.
    if (!slice || slice->Count() == 0 || !FSlices) return;
    slice->SetName(UnusedSectionName(*FSlices, slice->Name()));
    FSlices->Add(slice.release());
}

bool TMap::AddProfilToCrossSection(TProfil* Profil) {
    // A borehole can be in the section only once. While a line is being drawn, fAddSlices is off,
    // so the projected section in FNewSlice is refused as well.
    if (!Profil || !fAddSlices || !FNewSlice || FNewSlice->IndexOf(Profil) >= 0) return false;
    FNewSlice->Add(Profil);
    FNewSlice->UpdateProfilIndex(FProfils);
    return true;
}

bool TMap::AddLinePoint(TCanvas& Canvas, TPoint& Pos) {
    if (!fShowProfils) return false;
    for (TProfil* p : profils()) {
        if (!PtInRect(GetProfilRect(Canvas, p), Pos)) continue;
        // The first borehole under the point decides: if it is already in the section the call
        // fails, even if another box lies underneath. On success Pos is moved onto the borehole's
        // exact point.
        if (!AddProfilToCrossSection(p)) return false;
        Pos = ProfilPoint(p);
        return true;
    }
    return false;
}

void TMap::SetDrawCrossSection(bool Value) {
    if (Value == FDrawCrossSection) return;
    if (Value) {
        fAddSlices = false; // one section at a time: a section being collected is dropped
        auto slice = std::make_unique<TProjectedCrossSection>();
        slice->SetHorzScale(Frame().Scale);
        // The section has to use the same pair of coordinates as the map, since its end points
        // come from PaperToWorld and are compared with the boreholes.
        slice->SetXYValues(FXYValues);
        FNewSlice = std::move(slice);
        FDrawCrossSection = true;
        return;
    }
    // Has to run first: ApplyCrossSectionLine does nothing once the flag is off or FNewSlice has
    // been moved away, and FillFromPoints needs the final ends of the line.
    ApplyCrossSectionLine();
    FDrawCrossSection = false;
    std::unique_ptr<TSchnitt> slice = std::move(FNewSlice);
    auto* projected = dynamic_cast<TProjectedCrossSection*>(slice.get());
    if (!projected) return;
    projected->FillFromPoints(FProfils);
    if (projected->Count() == 0 || !FSlices) return;
    // The name comes from the direction of the line and is then made unique, as several sections
    // can run the same way.
    projected->NameFromDirection();
    projected->SetName(UnusedSectionName(*FSlices, projected->Name()));
    FSlices->Add(slice.release());
}

void TMap::ApplyCrossSectionLine() {
    auto* projected = dynamic_cast<TProjectedCrossSection*>(FNewSlice.get());
    if (!FDrawCrossSection || !projected || !HasCSFirstPoint) return;
    // A line without length has no direction, so the ends set earlier are kept.
    if (CrossSectionStart.x == CrossSectionEnd.x && CrossSectionStart.y == CrossSectionEnd.y) return;
    projected->SetStartPt(PaperToWorld(CrossSectionStart));
    projected->SetEndPt(PaperToWorld(CrossSectionEnd));
}

// --- inspector panel ---

namespace {

// Items in each of the three panels. These counts, the item numbers in SetupPanel, ReadPanel and
// PanelButtonTag, and the arguments of HideInspectorItemsFrom have to change together.
constexpr int32_t PanelItems[3] = {7, 12, 2};

} // namespace

void TMap::SetupPanel(TInspectorBar& IB, bool CreatePanels) {
    if (CreatePanels) {
        // Creates only what is missing, so panels left by another object are reused. This is also
        // why surplus items are hidden further down and value lists are cleared before they are
        // filled.
        while (IB.PanelCount() < 3)
            IB.AddPanel();
        for (int32_t k = 0; k < 3; ++k)
            while (IB.Panel(k)->ItemCount() < PanelItems[k])
                IB.Panel(k)->AddItem();
    }
    IB.ShowPanels(3);
    // Cast to TObject first, so that whoever turns the void pointer back into a TObject gets the
    // right address even if the base does not lie at the start of the map.
    void* self = static_cast<TObject*>(this);
    // the scale and origin the map is drawn and labelled with, also while they follow the boreholes
    const TFrame drawn = Frame();
    if (TInspectorPanel* p = IB.Panel(0)) {
        p->Caption = QStringLiteral("Bohrpunktkarte");
        SetupInspectorItem(p->Item(0), QStringLiteral("Bezeichnung"), {}, fName, ptText, self, true, 0);
        SetupInspectorItem(p->Item(1), QStringLiteral("Anlage"), QStringLiteral("Anlagenbezeichnung"),
                           fAnlage, ptText, self, true, 0);
        SetupInspectorItem(p->Item(2), ranges::Scale, QStringLiteral("Maßstab"), {}, QString::number(drawn.Scale),
                           ptInteger, self, true, 0);
        SetupInspectorItem(p->Item(3), QStringLiteral("automatisch skalieren"),
                           QStringLiteral("skaliert auf alle Bohrungen"), {}, ptBoolean, self, true, 0);
        if (TInspectorItem* it = p->Item(3)) it->BoolValue = fAutoscale;
        const QString xy = QStringLiteral("X,Y-Werte"), rh = QStringLiteral("Rechts-Hoch");
        SetupInspectorItem(p->Item(4), QStringLiteral("Koordinatensystem"), {}, FXYValues ? xy : rh,
                           ptValuesList, self, true, 0);
        if (TInspectorItem* it = p->Item(4)) {
            it->Values.Clear();
            // The order matters: ReadPanel takes index 0 as X,Y values.
            it->Values.Add(xy);
            it->Values.Add(rh);
        }
        SetupInspectorItem(p->Item(5), ranges::MapOriginX, QStringLiteral("Ursprung X [m]"), {}, SurveyedToStr(drawn.OriginX),
                           ptFloat, self, true, 0);
        SetupInspectorItem(p->Item(6), ranges::MapOriginY, QStringLiteral("Ursprung Y [m]"), {}, SurveyedToStr(drawn.OriginY),
                           ptFloat, self, true, 0);
        HideInspectorItemsFrom(p, 7);
    }
    if (TInspectorPanel* p = IB.Panel(1)) {
        p->Caption = QStringLiteral("Darstellung");
        auto mm = [&](int32_t i, const TNumberRange& Range, const char* Caption, const char* Hint,
                      int32_t V) {
            // Shown in whole millimetres, with tenths cut off: 1405 appears as 140.
            SetupInspectorItem(p->Item(i), Range, QString::fromUtf8(Caption), QString::fromUtf8(Hint),
                               QString::number(V / 10), ptInteger, self, true, 0);
        };
        auto check = [&](int32_t i, const char* Caption, const char* Hint, bool V) {
            SetupInspectorItem(p->Item(i), QString::fromUtf8(Caption), QString::fromUtf8(Hint), {}, ptBoolean,
                               self, true, 0);
            if (TInspectorItem* it = p->Item(i)) it->BoolValue = V;
        };
        mm(0, ranges::SheetDistanceMM, "links [mm]", "Abstand vom linken Blattrand", fLeft);
        mm(1, ranges::SheetDistanceMM, "oben [mm]", "Abstand vom oberen Blattrand", fTop);
        mm(2, ranges::ExtentMM, "Breite [mm]", "", fWidth);
        mm(3, ranges::ExtentMM, "Höhe [mm]", "", fHeight);
        check(4, "Bohrungen", "Bohransatzpunkte anzeigen", fShowProfils);
        check(5, "Profilschnitte", "Schnitte anzeigen", fShowSlice);
        SetupInspectorItem(p->Item(6), ranges::LineWidth, QStringLiteral("Linienstärke"), {},
                           QString::number(obj_SliceLine->Width), ptInteger, self, true, 0);
        SetupInspectorItem(p->Item(7), QStringLiteral("Linienfarbe"), {}, {}, ptColor, self, true, 0);
        if (TInspectorItem* it = p->Item(7)) it->ColorValue = obj_SliceLine->Color;
        check(8, "Maßstab", "", fShowScale);
        SetupInspectorItem(p->Item(9), QStringLiteral("Schrift"), {}, FMapFont->FontName(), ptFont, self,
                           true, 0);
        if (TInspectorItem* it = p->Item(9)) {
            QFont f(FMapFont->FontName());
            // Turns the font height, in tenths of a millimetre, into whole points: 30 gives 12. At
            // least 1 is passed, as QFont does not accept a size of zero or less.
            f.setPointSize(std::max(1, Round32(FMapFont->FontHeight() / 2.54)));
            f.setBold(FMapFont->Bold());
            f.setItalic(FMapFont->Italic());
            f.setUnderline(FMapFont->UnderLine());
            f.setStrikeOut(FMapFont->StrikeOut());
            it->FontValue = f;
            it->FontColor = FMapFont->Color();
        }
        check(10, "Hintergrund löschen", "", FbErase);
        SetupInspectorItem(p->Item(11), QStringLiteral("Als Vorgabe speichern"), {}, {}, ptButton, self, true,
                           0);
        HideInspectorItemsFrom(p, 12);
    }
    if (TInspectorPanel* p = IB.Panel(2)) {
        p->Caption = QStringLiteral("Hintergrundbild");
        SetupInspectorItem(p->Item(0), QStringLiteral("anzeigen"), {}, {}, ptBoolean, self, true, 0);
        if (TInspectorItem* it = p->Item(0)) it->BoolValue = fShowBackground;
        SetupInspectorItem(p->Item(1), QStringLiteral("Georeferenzierung..."), {}, {}, ptButton, self, true,
                           0);
        HideInspectorItemsFrom(p, 2);
    }
}

void TMap::ReadPanel(const TInspectorBar& IB) {
    if (const TInspectorPanel* p = IB.Panel(0)) {
        if (const TInspectorItem* it = p->EditedItem(0)) fName = it->TextValue;
        if (const TInspectorItem* it = p->EditedItem(1)) fAnlage = it->TextValue;
        // a scale or an origin typed while the map follows the boreholes holds the map where it is
        // drawn and takes the typed value there: the automatic scaling ends
        const bool typed = p->EditedItem(2) || p->EditedItem(5) || p->EditedItem(6);
        // Must come before the typed values are taken over, as it overwrites scale and origin. If
        // the automatic scaling was itself edited, that choice decides and the frame is not held.
        if (typed && fAutoscale && !p->EditedItem(3)) holdFrame();
        if (const TInspectorItem* it = p->EditedItem(2)) {
            int32_t v = 0;
            // The scale is a divisor in the conversions to paper, so zero must not get in.
            if (it->TryIntValue(v) && v >= 1) fScale = v;
        }
        if (const TInspectorItem* it = p->EditedItem(3)) fAutoscale = it->BoolValue;
        if (const TInspectorItem* it = p->EditedItem(4)) FXYValues = it->ValueIndex() == 0;
        double v = 0;
        if (const TInspectorItem* it = p->EditedItem(5))
            if (it->TryFloatValue(v)) fOriginX = v;
        if (const TInspectorItem* it = p->EditedItem(6))
            if (it->TryFloatValue(v)) fOriginY = v;
    }
    if (const TInspectorPanel* p = IB.Panel(1)) {
        auto mm = [&](int32_t i, int32_t& Field) {
            if (const TInspectorItem* it = p->EditedItem(i)) {
                int32_t v = 0;
                // The limits keep the multiplication by ten within 32 bits: the largest value
                // allowed is 214748364, which gives 2147483640. A field that was not edited keeps
                // its tenths, although the panel does not show them.
                if (it->TryIntValue(v) && v >= INT32_MIN / 10 && v <= INT32_MAX / 10) Field = v * 10;
            }
        };
        mm(0, fLeft);
        mm(1, fTop);
        mm(2, fWidth);
        mm(3, fHeight);
        if (const TInspectorItem* it = p->EditedItem(4)) fShowProfils = it->BoolValue;
        if (const TInspectorItem* it = p->EditedItem(5)) fShowSlice = it->BoolValue;
        if (const TInspectorItem* it = p->EditedItem(6)) it->TryIntValue(obj_SliceLine->Width);
        if (const TInspectorItem* it = p->EditedItem(7)) obj_SliceLine->Color = it->ColorValue;
        if (const TInspectorItem* it = p->EditedItem(8)) fShowScale = it->BoolValue;
        if (const TInspectorItem* it = p->EditedItem(9)) {
            const QFont& f = it->FontValue;
            TStreamFont chosen;
            chosen.Assign(*FMapFont);
            if (!f.family().isEmpty()) chosen.SetFontName(f.family());
            chosen.SetBold(f.bold());
            chosen.SetItalic(f.italic());
            chosen.SetUnderLine(f.underline());
            chosen.SetStrikeOut(f.strikeOut());
            // Uses the same formula as SetupPanel, so it yields the size the user saw. QFont
            // returns -1 for a size given in pixels; the shown size then stands in for it. On the
            // way back 12 points become a height of 30.
            const int32_t shown = std::max(1, Round32(FMapFont->FontHeight() / 2.54));
            FMapFont->TakeChosen(chosen, shown, f.pointSize() > 0 ? f.pointSize() : shown,
                                 [](int32_t Points) { return Round32(Points * 2.54); });
            // Taken separately, because a QFont carries no colour.
            FMapFont->SetColor(it->FontColor);
        }
        if (const TInspectorItem* it = p->EditedItem(10)) FbErase = it->BoolValue;
    }
    if (const TInspectorPanel* p = IB.Panel(2))
        if (const TInspectorItem* it = p->EditedItem(0)) fShowBackground = it->BoolValue;
}

int32_t TMap::PanelButtonTag(const TInspectorBar& IB, const TInspectorItem* Item) {
    if (!Item) return 0;
    // Buttons are recognised by the address of their item; the numbers 11 and 1 must match the
    // places SetupPanel gives them.
    if (IB.Panel(1) && Item == IB.Panel(1)->Item(11)) return ButtonSaveDefaults;
    if (IB.Panel(2) && Item == IB.Panel(2)->Item(1)) return ButtonGeoreference;
    return 0;
}

// --- status text ---

QString TMap::GetCoordinates(TD2DPoint2F APos) const {
    const TDoublePoint w = PaperToWorld(APos);
    const TWorldRect win = WorldWindow();
    // Outside the ground shown in the box the text is empty; points on the edge still count as
    // inside. The overload for whole points makes no such check.
    if (w.x >= win.x1 && w.x <= win.x2 && w.y >= win.y1 && w.y <= win.y2)
        return FXYValues ? coordPair("X", "Y", w.x, w.y) : coordPair("R", "H", w.x, w.y);
    return QString();
}

QString TMap::GetCoordinates(TPoint APos) const {
    const TDoublePoint w = PaperToWorld(APos);
    return coordPair("X", "Y", w.x, w.y);
}

// --- record ---

void TMap::Store(TStream& S) const {
    // The order and width of these writes are the file format, and Load reads them back in the
    // same order. Scale and origin are written as stored, not as fitted, because the fit can be
    // computed again from the boreholes.
    S.WriteInt32(fScale);
    S.WriteBool(fAutoscale);
    S.WriteBool(fAutoOrigin);
    S.WriteInt32(fTop);
    S.WriteInt32(fLeft);
    S.WriteInt32(fWidth);
    S.WriteInt32(fHeight);
    S.WriteInt32(fKvRadius);
    S.WriteDouble(fOriginX);
    S.WriteDouble(fOriginY);
    S.WriteBool(fShowBackground);
    S.WriteBool(fShowProfils);
    S.WriteBool(fShowSlice);
    S.WriteBool(fShowScale);
    WriteStr(S, fName);
    WriteStr(S, fAnlage);
    FBackground->Store(S);
    FMapFont->Store(S);
    obj_SliceLine->Save(S);
    S.WriteBool(FbErase);
    S.WriteBool(FXYValues);
    FPageSetup->Store(S);
}

void TMap::Load(TStream& S) {
    // Numbers are held within the ranges used elsewhere, so a damaged file cannot bring in a scale
    // or a size outside them.
    fScale = ReadHeldWhole(S, ranges::Scale, TStored::Int32, 10000);
    fAutoscale = S.ReadBool();
    fAutoOrigin = S.ReadBool();
    fTop = ReadHeldWhole(S, ranges::SheetDistance);
    fLeft = ReadHeldWhole(S, ranges::SheetDistance);
    fWidth = ReadHeldWhole(S, ranges::Extent);
    fHeight = ReadHeldWhole(S, ranges::Extent);
    fKvRadius = ReadHeldWhole(S, ranges::MapMarkRadius);
    fOriginX = ReadHeldNumber(S, ranges::MapOriginX);
    fOriginY = ReadHeldNumber(S, ranges::MapOriginY);
    fShowBackground = S.ReadBool();
    fShowProfils = S.ReadBool();
    fShowSlice = S.ReadBool();
    fShowScale = S.ReadBool();
    ReadStr(S, FileAtLeast70, fName);
    ReadStr(S, FileAtLeast70, fAnlage);
    FBackground->Load(S);
    FMapFont->Load(S);
    obj_SliceLine->Load(S);
    // Older files end before these three entries. The map then keeps the values it had, which for
    // a new map come from the registry and the print settings.
    if (FileAtLeast30) {
        FbErase = S.ReadBool();
        FXYValues = S.ReadBool();
        FPageSetup->Load(S);
    }
    IsPictureLoaded = false;
    // The picture is fetched only after the whole record has been read, so a missing or unreadable
    // picture cannot upset the reading of the stream. Problems are reported once the attempt is
    // over.
    FBackground->LoadStoredGraphic(PictureSearchFolder());
    FBackground->ReportPictureProblem();
}

void TMap::DumpFields(TObjectDumper& D) const {
    // Lists the stored fields, so under automatic scaling the scale and origin can differ from
    // those drawn.
    D.Field(QStringLiteral("Scale"), fScale);
    D.Field(QStringLiteral("Autoscale"), fAutoscale);
    D.Field(QStringLiteral("AutoOrigin"), fAutoOrigin);
    D.Field(QStringLiteral("Top"), fTop);
    D.Field(QStringLiteral("Left"), fLeft);
    D.Field(QStringLiteral("Width"), fWidth);
    D.Field(QStringLiteral("Height"), fHeight);
    D.Field(QStringLiteral("KvRadius"), fKvRadius);
    D.Field(QStringLiteral("OriginX"), fOriginX);
    D.Field(QStringLiteral("OriginY"), fOriginY);
    D.Field(QStringLiteral("ShowBackground"), fShowBackground);
    D.Field(QStringLiteral("ShowProfils"), fShowProfils);
    D.Field(QStringLiteral("ShowSlice"), fShowSlice);
    D.Field(QStringLiteral("ShowScale"), fShowScale);
    D.Field(QStringLiteral("Name"), fName);
    D.Field(QStringLiteral("Anlage"), fAnlage);
    D.Object(QStringLiteral("Background"), FBackground.get());
    D.BeginGroup(QStringLiteral("MapFont"));
    D.Field(QStringLiteral("Name"), FMapFont->FontName());
    D.Field(QStringLiteral("Height"), FMapFont->FontHeight());
    D.Field(QStringLiteral("Style"), FMapFont->FontStyle());
    D.Field(QStringLiteral("Color"), FMapFont->Color());
    D.EndGroup();
    D.BeginGroup(QStringLiteral("SliceLine"));
    obj_SliceLine->DumpFields(D);
    D.EndGroup();
    D.Field(QStringLiteral("Erase"), FbErase);
    D.Field(QStringLiteral("XYValues"), FXYValues);
    D.BeginGroup(QStringLiteral("PageSetup"));
    // The margins appear in the order left, top, right, bottom.
    D.Field(QStringLiteral("Margins"), QStringLiteral("%1 %2 %3 %4")
                                           .arg(FPageSetup->MarginLeft())
                                           .arg(FPageSetup->MarginTop())
                                           .arg(FPageSetup->MarginRight())
                                           .arg(FPageSetup->MarginBottom()));
    D.Field(QStringLiteral("Size"),
            QStringLiteral("%1 x %2").arg(FPageSetup->SizeX()).arg(FPageSetup->SizeY()));
    D.Field(QStringLiteral("Orientation"), static_cast<int>(FPageSetup->Orientation()));
    D.Field(QStringLiteral("PaperSize"), static_cast<int>(FPageSetup->PaperSize()));
    D.EndGroup();
}

} // namespace kv
