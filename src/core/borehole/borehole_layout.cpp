// Where the parts of a borehole log go: the column widths, the sizes reported to pages and exports, the
// texts beside the column, the stratigraphy column, the size ruler and the positions of the items
// beside the log.

#include "core/borehole/borehole.h"
#include "core/borehole/borehole_parts.h"
#include "core/column/layer.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/utilities.h"
#include "core/logsymbols/blow_count_diagram.h"
#include "core/logsymbols/special_symbol.h"
#include "core/settings/settings_variables.h"
#include "core/settings/stratigraphy.h"
#include "core/settings/stratigraphy_files.h"
#include "platform/gdi/bounds_canvas.h"
#include "platform/gdi/painter_canvas.h"
#include "platform/rtl/arith.h"
#include "platform/rtl/saturating.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/format_settings.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <limits>

namespace kv {

namespace {

int32_t clamp32(int64_t V) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(V, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

/// A depth on the page (drawing units below the zero line); a scale of 0 counts as 1:1.
int32_t depthUnits(double Depth, int32_t Scale) {
    const double v = Depth * UnitsPerMeter / (Scale != 0 ? Scale : 1);
    // Comes before the clamp because std::clamp would hand a NaN straight through to the rounding.
    // An infinite depth also ends as 0 and not at the limit.
    if (!std::isfinite(v)) return 0;
    // The bounds of 2e9 lie inside the 32-bit range, which ends at 2147483647, so the rounded
    // value fits.
    return Round32(std::clamp(v, -2e9, 2e9));
}

QString fixed2(double V) {
    return FloatToStrFixed(V, 8, 2);
}

bool isClass(const TObject* Item, const char* Name) {
    return Item && Item->ClassName() == QLatin1String(Name);
}

/// Items that stand right of the soil column at its right edge.
bool rightOfColumn(const TObject* Item) {
    return RightSign(Item) && !isClass(Item, "TSoilGroupTable");
}

} // namespace

// --- sizes ---

int32_t TProfil::GetWidth() const {
    // Leaves out the stratigraphy column and the blow-count diagram: ColumnsRight() takes in the
    // first, GetPictWidth() the second.
    return clamp32(int64_t(TAbstractProfil::GetWidth()) + FSignWidthLeft + FSignWidthRight + FGroupWidth +
                   FClassWidth + FBaselineWidth);
}

// Only the depth is divided by the scale; the heights for name, altitude and base are added as
// they are. What is drawn may reach further, so GetMetaHeight() measures instead.
int32_t TProfil::GetHeight() const {
    return clamp32(int64_t(depthUnits(GetMaxDepth(), FScale)) + FNameHeight + FAltitudeHeight + FBaseHeight);
}

// The centre of the soil column, counted from the log's left edge: sign width 50, text width 200
// and column width 300 give 50 + 200 + 150 = 400.
int32_t TProfil::GetMiddle() const {
    return clamp32(int64_t(FSignWidthLeft) + FTextWidthLeft + FProfilWidth / 2);
}

// --- the blow-count diagram beside the log ---

namespace {

/// The most columns of signs set beside the first at near depths.
constexpr int32_t MostSignColumns = 3;

/// The narrowest bar area a blow-count diagram is drawn with to stay on its sheet (1/10 mm).
constexpr int32_t LeastBlowCountBars = 150;

} // namespace

int64_t TProfil::sheetRight() const {
    const TPageSetup* ps = PageSetup();
    // INT64_MAX stands for no bound and is passed on unreduced, because SetSymbolPositions
    // compares with exactly that value.
    if (FViewMode != vmProfil || !ps)
        return FPlacedSides.second == INT64_MAX ? INT64_MAX : SatSub64(FPlacedSides.second, FPosition.X);
    // The margin is brought to the sheet's units by the factor 10, and the result counts from the
    // log's left edge: sheet right 2100, margin 10 and position 300 give 2100 - 100 - 300 = 1700.
    return int64_t(ps->Sheet().Right) - int64_t(ps->MarginRight()) * 10 - FPosition.X;
}

int64_t TProfil::StratColumnRight() const {
    // 0 means no column; ColumnsRight() takes the larger value, so it then falls back on the log's
    // width.
    if (!FShowStratigraphie || NumLayers() == 0) return 0;
    // depth labels right of the boxes when their width is negative
    return int64_t{FSignWidthLeft} + FTextWidthLeft + FProfilWidth + FStratPos + FStratWidth +
           std::max<int64_t>(0, -int64_t{FStratDepthWidth});
}

int64_t TProfil::ColumnsRight() const {
    return std::max<int64_t>(GetWidth(), StratColumnRight());
}

// Finds the leftmost ink by drawing the staff and the signs into a canvas that only records
// bounds. The result is never above 0: ink from 940 with the log at 1000 gives -60, ink from 1010
// gives 0.
int64_t TProfil::leftOfLogInk() {
    TBoundsCanvas c;
    // Pen and font are set as for a real drawing, since line width and text size are part of the
    // measured bounds.
    c.Pen() = TPen{clBlack, LineWidth, psSolid};
    if (fProfilFont) fProfilFont->GetFont(c.Font());
    if (FMessLatte) {
        prepareStaff();
        FMessLatte->Draw(TPoint{FPosition.X, GetDepthOrigin()}, c);
    }
    if (!FShowPileOnly && !DiagramOnly()) drawSpecialItems(c, false);
    const std::optional<TRect> b = c.Bounds();
    return b ? std::min<int64_t>(0, int64_t(b->Left) - FPosition.X) : 0;
}

// Working out the place is not a mere query: it leaves the diagram with the side and scale of the
// last side tried. Code that reads the diagram's rectangle has to call this first.
TProfil::TBlowCountPlace TProfil::blowCountPlace() {
    const TBlowCountPlace place = blowCountPlaceOn(FPenetrationDiagramType);
    if (place.Fits || FPenetrationDiagramType == spAlone) return place;
    // one that does not fit on its side of the log stands on the other where it fits there
    const TBlowCountPlace there = blowCountPlaceOn(FPenetrationDiagramType == spLeft ? spRight : spLeft);
    // When neither side fits, the wanted side is worked out a second time, because the attempt on
    // the other side has left the diagram set up for that one.
    return there.Fits ? there : blowCountPlaceOn(FPenetrationDiagramType);
}

TProfil::TBlowCountPlace TProfil::blowCountPlaceOn(TSchlagzahlPos Side) {
    TBlowCountPlace place;
    place.Side = Side;
    auto* d = dynamic_cast<TSchlagzahldiagramm*>(FSchlagzahldiagramm.get());
    if (!d) return place;
    d->SetSchlagzahlPos(Side);
    // Drops the scale of an earlier fit, so that the measuring starts from the diagram's own scale
    // and a diagram that has room again gets its full width back.
    d->SetFittedPunchesPerCM(0);
    const bool left = Side == spLeft;
    const int64_t leftInk = left ? leftOfLogInk() : 0;
    // the frame's x: right of the log, right of the water levels with the diagram alone, or so far left
    // that the diagram's right edge keeps its distance from what stands left of the log
    auto origin = [&] {
        // Asked again after every change of scale, as DrawRect() changes with it. Ink at -60, a
        // distance of 20 and a right edge of 400 give -480, which puts the diagram's right edge at
        // -80, just 20 left of the ink.
        switch (Side) {
        case spLeft:
            return leftInk - FPenetrationDistance - d->DrawRect().Right;
        case spRight:
            return ColumnsRight();
        case spAlone:
            break;
        }
        return int64_t(FWLWithPD ? FSignWidthLeft : 0);
    };
    place.Origin = origin();
    const int64_t sheetL = sheetLeft(), sheetR = sheetRight();
    // Without a sheet edge on the left, or with a scale that is not positive, the place is taken
    // without measuring.
    if (sheetL == INT64_MIN || d->GetScale() <= 0) return place;
    // how far the diagram with its labels and arrows reaches past the sheet's edge on its side
    auto overshoot = [&] {
        // Measures the drawn ink and not DrawRect(), because labels and arrows may reach past the
        // rectangle.
        TBoundsCanvas c;
        c.Pen() = TPen{clBlack, LineWidth, psSolid};
        if (fProfilFont) fProfilFont->GetFont(c.Font());
        d->Draw(TPoint{Clamp32(int64_t(FPosition.X) + place.Origin), GetDepthOrigin()}, c);
        const std::optional<TRect> b = c.Bounds();
        if (!b) return int64_t(0);
        // the side's bound may be far (a neighbour bound of INT64_MAX: none): the distance saturates
        return left ? SatSub64(sheetL, int64_t(b->Left) - FPosition.X)
                    : SatSub64(int64_t(b->Right) - FPosition.X, sheetR);
    };
    int64_t past = overshoot();
    if (past <= 0) return place;
    // narrower: the bars and the raster take the room, the labels keep their size
    const int32_t own = d->EffectivePunchesPerCM();
    const int64_t bars = int64_t(d->MaxW()) - past;
    // Bars narrower than the least width are not tried; the diagram keeps its own scale and is
    // reported as not fitting.
    if (bars < LeastBlowCountBars) {
        place.Fits = false;
        return place;
    }
    // Punches per centimetre that bring the longest bar into the room left, rounded up so that it
    // does not come out too long. With 61 punches and 250 units (100 to the centimetre), 24.4
    // becomes (6100 + 249) / 250 = 25.
    int32_t perCM = Clamp32((int64_t(d->DrawnMaxPunches()) * 100 + bars - 1) / bars);
    // The first value may fall just short, since labels do not shrink with the bars, so up to
    // eight rising values are tried: from 25 these are 25 to 32. Values not above the diagram's
    // own are passed over, as they would not make it narrower, but they use up a try.
    for (int tries = 0; tries < 8; ++tries, ++perCM) {
        if (perCM <= own) continue;
        d->SetFittedPunchesPerCM(perCM);
        place.Origin = origin();
        past = overshoot();
        if (past <= 0) {
            place.PerCM = perCM;
            return place;
        }
    }
    // No value was enough, so the diagram goes back to its own scale, and the origin is worked out
    // again for the width that brings back.
    d->SetFittedPunchesPerCM(0);
    place.Origin = origin();
    place.Fits = false;
    return place;
}

// Returns only the x from the log's left edge, yet it also leaves the diagram ready to be drawn or
// tested there.
int64_t TProfil::placeBlowCount() {
    return blowCountPlace().Origin;
}

TRect TProfil::blowCountRect() {
    if (!FSchlagzahldiagramm) return TRect{};
    // Has to stand before DrawRect(), which depends on the side and scale set here. Only x is
    // shifted; y stays measured from the zero line.
    const int64_t x = placeBlowCount();
    const TRect r = FSchlagzahldiagramm->DrawRect();
    return Rect(Clamp32(x + r.Left), r.Top, Clamp32(x + r.Right), r.Bottom);
}

// Gives an empty text when the diagram stands where and as it was asked for. It works the place
// out anew, so the note matches what the current sheet allows.
QString TProfil::BlowCountSheetNote() {
    if (FViewMode != vmProfil || !FShowSchlagzahl || !FSchlagzahldiagramm || FShowPileOnly) return QString();
    auto* d = dynamic_cast<TSchlagzahldiagramm*>(FSchlagzahldiagramm.get());
    if (!d) return QString();
    const TBlowCountPlace place = blowCountPlace();
    const QString name = QStringLiteral("\u201E") + GetName() + QStringLiteral("\u201C");
    QString moved;
    // A change of side is reported only if the diagram fits there; otherwise the note below about
    // not fitting is the whole text.
    if (place.Fits && place.Side != FPenetrationDiagramType)
        moved = QStringLiteral(
                    "Das Schlagzahldiagramm der Bohrung %1 steht %2 neben dem Profil, weil es %3 nicht auf "
                    "das Blatt passt.")
                    .arg(name, place.Side == spRight ? QStringLiteral("rechts") : QStringLiteral("links"),
                         place.Side == spRight ? QStringLiteral("links") : QStringLiteral("rechts"));
    if (!place.Fits)
        return QStringLiteral(
                   "Das Schlagzahldiagramm der Bohrung %1 passt nicht neben das Profil auf das Blatt; "
                   "ein breiteres Papier, ein größerer Abstand des Profils vom Blattrand oder ein "
                   "größerer Maßstab (Schläge/cm) würde es aufnehmen.")
            .arg(name);
    // A diagram can have changed sides and been narrowed as well; then both sentences are
    // returned, the one about the side first.
    if (place.PerCM > 0)
        return (moved.isEmpty() ? QString() : moved + QChar(' ')) +
               QStringLiteral(
                   "Das Schlagzahldiagramm der Bohrung %1 ist mit %2 statt %3 Schlägen je cm gezeichnet, "
                   "damit es neben dem Profil auf das Blatt passt.")
                   .arg(name)
                   .arg(place.PerCM)
                   .arg(d->PunchesPerCM() > 0 ? d->PunchesPerCM() : TSchlagzahldiagramm::DefaultPunchesPerCM);
    return moved;
}

int32_t TProfil::wellSketchOffset(int32_t Gap) const {
    int64_t x = ColumnsRight();
    // Asks for the side the diagram really got, not the one set, since it may have moved across
    // for lack of room. The const_cast is needed because placing it changes the diagram.
    if (FShowSchlagzahl && FSchlagzahldiagramm &&
        const_cast<TProfil*>(this)->blowCountPlace().Side == spRight)
        x = std::max<int64_t>(x, const_cast<TProfil*>(this)->blowCountRect().Right);
    return clamp32(x + Gap);
}

bool TProfil::diagramMarked() const {
    return FSchlagzahldiagramm && FSchlagzahldiagramm->Marked();
}

int32_t TProfil::GetPictWidth() const {
    int64_t w = GetWidth();
    if (FShowSchlagzahl && FSchlagzahldiagramm && !FShowPileOnly && FPenetrationDiagramType != spAlone) {
        const TRect r = const_cast<TProfil*>(this)->blowCountRect();
        // A diagram on the left has a negative left edge, which adds to the width: a log 700 wide
        // with a diagram from -480 to -80 gives 700 + 480 + 100 = 1280.
        w = std::max<int64_t>(w, r.Right) - std::min<int64_t>(0, r.Left) + 100;
    }
    return clamp32(w);
}

int32_t TProfil::GetMetaWidth() const {
    switch (FViewMode) {
    case vmProfil: {
        // A marked diagram is sized by itself, with 200 units added to its width; GetMetaHeight()
        // does the same for the height, so the two must change together.
        if (diagramMarked()) return clamp32(int64_t(FSchlagzahldiagramm->DrawRect().Width()) + 200);
        // measured: the picture holds everything the log draws
        return const_cast<TProfil*>(this)->PictureBounds().Width();
    }
    case vmAusbau:
        return FAusbau ? FAusbau->MetaWidth() : 0;
    default:
        return 0;
    }
}

int32_t TProfil::GetMetaHeight() const {
    switch (FViewMode) {
    case vmProfil: {
        if (diagramMarked()) return clamp32(int64_t(FSchlagzahldiagramm->DrawRect().Height()) + 200);
        // measured: the descriptions may run on below the last layer, a picture further still
        return const_cast<TProfil*>(this)->PictureBounds().Height();
    }
    case vmAusbau:
        return FAusbau ? FAusbau->MetaHeight() : 0;
    default:
        return 0;
    }
}

// --- texts ---

QString TProfil::GetTopAltitudeText() const {
    const double a = Altitude();
    switch (FAltSystem) {
    case taSealevel:
        // The sign is written with blanks around it, so the number follows without its own: -3.5
        // ends in " - 3.50 m".
        return a >= 0 ? NNText + QStringLiteral(" + ") + fixed2(a) + QStringLiteral(" m")
                      : NNText + QStringLiteral(" - ") + fixed2(std::fabs(a)) + QStringLiteral(" m");
    case taSite:
    case taBenchmark: {
        const QString& name = FAltSystem == taSite ? SiteText : BenchmarkText;
        // Here only the plus is added by hand; a negative value brings its own minus, so -1.2
        // gives "0 = -1.20 m " and the name.
        return (a >= 0 ? QStringLiteral("0 = +") : QStringLiteral("0 = ")) + fixed2(a) +
               QStringLiteral(" m ") + name;
    }
    case taSurface:
        break;
    }
    return QString();
}

double TProfil::EndDepth() const {
    // The last layer decides, even if GetMaxDepth() differs. Only a log without layers uses the
    // maximum depth, and then never less than 0.
    return NumLayers() > 0 ? Layer(NumLayers() - 1)->Depth() : std::max(0.0, GetMaxDepth());
}

QString TProfil::GetEndDepthText() const {
    const double d = EndDepth();
    switch (FAltSystem) {
    case taBenchmark:
    case taSite:
        return fixed2(std::fabs(d)) + QStringLiteral(" m");
    case taSealevel: {
        // For sea level the end is given as a height and not as a depth: altitude 12.30 less depth
        // 15.00 is -2.70, written as " - 2.70 m".
        const double e = Altitude() - d;
        return e >= 0 ? NNText + QStringLiteral(" + ") + fixed2(e) + QStringLiteral(" m")
                      : NNText + QStringLiteral(" - ") + fixed2(std::fabs(e)) + QStringLiteral(" m");
    }
    case taSurface:
        break;
    }
    return QString();
}

QString TProfil::ScaleText() const {
    return QStringLiteral("Höhenmaßstab") + QStringLiteral(" 1:") + QString::number(FScale);
}

// Fills the placeholders in a copy of the mask. Altitudes are counted downwards from the top:
// depth 5 below an FNNAltitude of 100 puts 95.00 in place of <MSL>. An empty format means two
// decimals.
QString TProfil::GetDepthString(const QString& Format, double Depth) const {
    auto f = [&Format](double V) {
        return Format.isEmpty() ? FloatToStrFixed(V, 15, 2) : FormatFloat(Format, V);
    };
    QString s = DepthMask;
    s.replace(QLatin1String("<DEPTH>"), f(Depth));
    s.replace(QLatin1String("<MSL>"), f(FNNAltitude - Depth));
    s.replace(QLatin1String("<BENCHMARK>"), f(FUserAltitude - Depth));
    return s;
}

// --- stratigraphy column ---

TStrata* TProfil::GetStrata(const TLayer* L) const {
    // Null is a normal answer here, for no layer, no loaded files or an unknown list; StratName()
    // then shows the layer's own text.
    if (!L || !StratFiles) return nullptr;
    TStratalist* list = StratFiles->GetStratalist(FStratigraphieDatei);
    if (!list) return nullptr;
    QString name = L->Stratigraphie();
    return list->GetStrata(name, L->StratAb());
}

QString TProfil::StratName(const TLayer* L) const {
    if (!L) return QString();
    const TStrata* unit = GetStrata(L);
    return unit ? unit->Fullname() : L->Stratigraphie();
}

// Page coordinates, down to GetMaxDepth(). GetStratDIP_Rect() is in the column's own frame and
// ends at the last layer, so the two can differ in height.
TRect TProfil::GetStratRect() const {
    const int32_t left =
        clamp32(int64_t(FPosition.X) + FSignWidthLeft + FTextWidthLeft + FProfilWidth + FStratPos);
    const int32_t top = GetDepthOrigin();
    return Rect(left, top, clamp32(int64_t(left) + FStratWidth),
                clamp32(int64_t(top) + depthUnits(GetMaxDepth(), FScale)));
}

TD2DRectF TProfil::GetStratDIP_Rect() const {
    if (NumLayers() == 0) return TD2DRectF{0, 0, MM10ToDIP(float(FStratWidth)), 0};
    const float bottom = MM10ToDIP(float(depthUnits(Layer(NumLayers() - 1)->Depth(), FScale)));
    // The sign of the label width picks the side of the depth labels. With a column of 150, a
    // width of -80 gives 0 to 230, labels on the right; +80 gives -80 to 150, labels on the left.
    if (FStratDepthWidth < 1)
        return TD2DRectF{0, 0, MM10ToDIP(float(int64_t(FStratWidth) - FStratDepthWidth)), bottom};
    return TD2DRectF{MM10ToDIP(float(-FStratDepthWidth)), 0, MM10ToDIP(float(FStratWidth)), bottom};
}

// --- size ruler ---

void TProfil::UpdateSizeItem() {
    // The order of these widths is the ruler's column numbering, and SetcolWidth() relies on the
    // same order to write a width back.
    SetRulerColumns(FSizeItem.get(),
                    {FSignWidthLeft, FTextWidthLeft, FTextDistLeft, FProfilWidth, FTextDistRight,
                     FSignWidthRight, FTextWidthRight, FGroupWidth, FClassWidth, FBaselineWidth});
}

TPoint TProfil::GetSizePosition() const {
    return TPoint{clamp32(int64_t(FPosition.X) + RulerColPos(FSizeItem.get())),
                  clamp32(int64_t(FPosition.Y) + GetHeight())};
}

void TProfil::SetcolWidth(int32_t X) {
    TDrawItem* ruler = FSizeItem.get();
    // The ruler works out the new width of the column being dragged from this x, counted from the
    // log's left edge; the width is read back below.
    SetRulerColPos(ruler, clamp32(int64_t(X) - FPosition.X));
    const int32_t col = RulerHitCol(ruler);
    // If no column was caught, no width changes, though the items are still updated. The check
    // also keeps the index inside the array.
    if (col >= 0 && col < RulerColumnCount) {
        // Must list the fields in the same order as UpdateSizeItem(), or dragging one column would
        // change the width of another.
        int32_t* fields[RulerColumnCount] = {
            &FSignWidthLeft,  &FTextWidthLeft,  &FTextDistLeft, &FProfilWidth, &FTextDistRight,
            &FSignWidthRight, &FTextWidthRight, &FGroupWidth,   &FClassWidth,  &FBaselineWidth};
        *fields[col] = RulerColumn(ruler, col);
    }
    UpdateItems();
}

// --- handing the layout to the parts ---

void TProfil::UpdateItems() {
    if (FLayers) UpdateLayerItems(*FLayers, layerColumnSetup());
    if (FSpSymbols) {
        // Taken once for the loop, which changes none of the widths it is made from.
        const int32_t beside = clamp32(ColumnsRight());
        for (int32_t i = 0; i < FSpSymbols->Count(); ++i) {
            TDrawItem* item = FSpSymbols->DrawItem(i);
            if (LeftText(item)) continue;
            item->SetScale(FScale);
            item->SetWidth(FSignWidthLeft);
            auto* s = dynamic_cast<TSpecialSymbol*>(item);
            // Five units left of the soil column's left edge: with sign width 50 and text width
            // 200 this is 245.
            if (s && isClass(item, "TCored"))
                s->SetXOffSet(clamp32(int64_t(FSignWidthLeft) + FTextWidthLeft - 5));
            // Five units past the soil column's right edge: 50 + 200 + 300 + 5 = 555. The soil
            // group table is left out by rightOfColumn().
            if (s && rightOfColumn(item))
                s->SetXOffSet(clamp32(int64_t(FSignWidthLeft) + FTextWidthLeft + FProfilWidth + 5));
            // The altitudes are read when the item asks, so a later change needs no new update.
            // The callbacks hold this log's address, so they must not be called once the log is
            // gone.
            item->OnGetMSLProfil = [this](TObject*) { return GetNNAltitude(); };
            item->OnGetBenchmarkProfil = [this](TObject*) { return FUserAltitude; };
            if (s && isClass(item, "TKVChart")) {
                s->SetXOffSet(DiagramReplacesLog(item) ? FSignWidthLeft : beside);
                // where it is drawn is asked each time: the log's scale and end depth, beside the log or
                // in its place
                BindDiagram(
                    item,
                    [this] {
                        return TDiagramPlace{FScale, GetMaxDepth(),
                                             DiagramOnly() ? FSignWidthLeft : clamp32(ColumnsRight())};
                    },
                    [this](const QString& f, double d) { return GetDepthString(f, d); });
            }
        }
    }
    if (FMessLatte) FMessLatte->SetScale(FScale);
    SetWellSketchScale(FAusbau.get(), FScale);
    if (FSchlagzahldiagramm) {
        FSchlagzahldiagramm->SetScale(FScale);
        // Sets the side that was asked for; blowCountPlaceOn() may put the diagram on the other
        // one when the sheet has no room.
        SetBlowCountSide(*FSchlagzahldiagramm, FPenetrationDiagramType);
    }
}

// --- positions of the items beside the log ---

void TProfil::ReSetSymbolColWidth() {
    // Only a side without any sign shrinks to the least width of 5; a side with signs keeps the
    // width it has.
    bool left = false, right = false;
    if (FSpSymbols)
        for (TObject* o : *FSpSymbols) {
            left = left || LeftSign(o);
            right = right || RightSign(o);
        }
    if (!left) FSignWidthLeft = 5;
    if (!right) FSignWidthRight = 5;
}

// Index is moved past the symbol returned, so the caller can go on with the same variable. Side 1
// means left and any other value right; null means that no further symbol follows.
TSpecialSymbol* TProfil::GetNextLRSpSymbol(int32_t Side, int32_t& Index) const {
    if (!FSpSymbols) return nullptr;
    while (Index >= 0 && Index < FSpSymbols->Count()) {
        TObject* o = FSpSymbols->Items(Index);
        ++Index;
        if ((Side == 1 ? LeftSign(o) : RightSign(o)))
            if (auto* s = dynamic_cast<TSpecialSymbol*>(o)) return s;
    }
    return nullptr;
}

void TProfil::SetSymbolPositions(int32_t Side) {
    if (!FSpSymbols) return;
    int32_t index = 0;
    TSpecialSymbol* base = GetNextLRSpSymbol(Side, index);
    if (!base) return;
    // the sign area has a bound: the columns set beside the first stay within the room the sheet leaves
    // right of the log (a few without a sheet); signs beyond them are stacked in those columns again,
    // their texts set below each other, and never push the log off its sheet
    int32_t w = 0;
    // The widest sign of the side sets the width of every extra column. The condition itself moves
    // i on, which is why the loop has no step.
    for (int32_t i = 0; TSpecialSymbol* s = GetNextLRSpSymbol(Side, i);)
        w = std::max(w, s->Width());
    const int64_t right = sheetRight();
    // With the sheet's bound at 1700 and a log 1400 wide, 300 units are left, which is room for
    // two columns of 120. A log already past the bound gets 0.
    const int64_t room =
        right == INT64_MAX ? int64_t{MostSignColumns} * w : std::max<int64_t>(0, SatSub64(right, GetWidth()));
    // The test for w avoids a division by zero when the signs have no width.
    const int64_t most = w > 0 ? std::min<int64_t>(room / w, MostSignColumns) : 0;
    int64_t m = 0;
    const int32_t count = FSpSymbols->Count();
    while (base && index < count) {
        int64_t n = 0;
        TSpecialSymbol* s = GetNextLRSpSymbol(Side, index);
        while (s && index <= count) {
            // A sign that starts at or below the base sign's bottom ends the group. This relies on
            // the list being ordered by depth.
            if (s->DrawRect().Top >= base->DrawRect().Bottom) break;
            if (RectsOverlap(s->DrawRect(), base->DrawRect())) {
                ++n;
                // Counts through the columns and starts over at the first: with two columns, the
                // overlapping signs 1, 2 and 3 go to columns 1, 2 and 1. Without room the column
                // is 0 and the sign stays put.
                const int64_t column = most > 0 ? (n - 1) % most + 1 : 0;
                s->SetXUserOffSet(clamp32(int64_t(s->XUserOffSet()) + column * s->Width()));
            }
            s = GetNextLRSpSymbol(Side, index);
        }
        // The side is widened by the largest number of columns a group used, not by the number of
        // signs, since stacked signs share a column.
        m = std::max(m, std::min(n, most));
        base = GetNextLRSpSymbol(Side, index);
    }
    if (m > 0) {
        int32_t& width = Side == 1 ? FSignWidthLeft : FSignWidthRight;
        // Two extra columns of 120 turn a sign width of 50 into 290.
        width = clamp32(int64_t(width) + m * w);
    }
}

void TProfil::SetSymbolPositionsByLayer() {
    if (!FSpSymbols) return;
    // Spreads the items of one side standing in one layer; returns the width they need.
    auto spread = [](std::vector<TSpecialSymbol*>& L, bool ToLeft) {
        int32_t needed = 0;
        // Offsets from an earlier run are cleared first, so that overlaps are judged from the
        // signs' basic places and do not add up from run to run.
        for (TSpecialSymbol* s : L)
            s->SetXUserOffSet(0);
        for (size_t q = 0; q < L.size(); ++q) {
            // b is the offset for the next overlapping sign. For widths 40, 30 and 20 that all
            // overlap, the first pass sets offsets 40 and 70 and the width needed is 90. A lone
            // sign never enters the inner loop and needs 0.
            int32_t b = L[q]->Width();
            for (size_t k = q + 1; k < L.size(); ++k) {
                if (RectsOverlap(L[k]->DrawRect(), L[q]->DrawRect())) {
                    L[k]->SetXUserOffSet(ToLeft ? -b : b);
                    b = clamp32(int64_t(b) + L[k]->Width());
                }
                needed = std::max(needed, b);
            }
        }
        return needed;
    };
    for (int32_t i = 0; i < NumLayers(); ++i) {
        TLayer* l = Layer(i);
        const TRect r = l->DrawRect();
        std::vector<TSpecialSymbol*> left, right;
        for (TObject* o : *FSpSymbols) {
            auto* s = dynamic_cast<TSpecialSymbol*>(o);
            if (!s) continue;
            const int32_t top = s->DrawRect().Top;
            // The layer's bottom is excluded, so a sign standing exactly on a border belongs to
            // the lower layer and is not spread twice.
            if (top < r.Top || top >= r.Bottom) continue;
            if (LeftSign(s)) left.push_back(s);
            if (RightSign(s)) right.push_back(s);
        }
        const int32_t needLeft = spread(left, true);
        // On the left the sign width stays and the staff gives way instead: with 50 available and
        // 90 needed it moves by -40, on top of the offset it already has.
        if (FSignWidthLeft < needLeft && FMessLatte)
            FMessLatte->SetXUserOffSet(
                clamp32(int64_t(FMessLatte->XUserOffSet()) + FSignWidthLeft - needLeft));
        const int32_t needRight = spread(right, false);
        // On the right the column itself grows to what the fullest layer needs. It never shrinks
        // here; ReSetSymbolColWidth() does that for a side without signs.
        if (FSignWidthRight < needRight) FSignWidthRight = needRight;
        // The group and class columns likewise grow to the longest entry of any layer and are not
        // made narrower here.
        FGroupWidth = std::max(FGroupWidth, l->GetSoilGroupLength());
        FClassWidth = std::max(FClassWidth, l->GetSoilClassLength());
    }
}

} // namespace kv
