/*
 * Selects boreholes by dropping a perpendicular from each one onto a line and keeping those that
 * land between its ends. FillFromPoints and GetProfilX share ProjectPointOntoLine and coordOf, so
 * selection, order and column distance rest on the same geometry. The two end points must be set,
 * by the setters or ReadData, before FillFromPoints or NameFromDirection is called. Changing them
 * later alters the distances but does not select the boreholes again.
 */
#include "core/project/projected_cross_section.h"

#include "core/borehole/borehole.h"
#include "core/foundation/field_ranges.h"
#include "core/foundation/object_dumper.h"
#include "core/foundation/stored_numbers.h"
#include "core/foundation/utilities.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kv {

bool ProjectPointOntoLine(const TDoublePoint& Start, const TDoublePoint& End, const TDoublePoint& P,
                          TProjection& Result) {
    const double dx = End.x - Start.x, dy = End.y - Start.y;
    if (dx == 0 && dy == 0) return false;
    if (dy == 0) {
        Result.Point = TDoublePoint{P.x, Start.y};
        Result.Lambda = (P.x - Start.x) / dx;
    } else if (dx == 0) {
        Result.Point = TDoublePoint{Start.x, P.y};
        Result.Lambda = (P.y - Start.y) / dy;
    } else {
        // Solve t d + s (dy, -dx) = P - Start; the matrix of the columns d and its normal has the
        // determinant -(dx² + dy²), never zero here.
        const double px = P.x - Start.x, py = P.y - Start.y;
        // Dot product over squared length: Start (0, 0), End (4, 2) and P (1, 3) give t = (4 + 6)
        // / 20 = 0.5 and the point (2, 1). t is not clamped, so a point past an end gets a value
        // below 0 or above 1.
        const double t = (px * dx + py * dy) / (dx * dx + dy * dy);
        Result.Point = TDoublePoint{Start.x + t * dx, Start.y + t * dy};
        Result.Lambda = (Result.Point.x - Start.x) / dx;
    }
    return true;
}

void TProjectedCrossSection::ReadData(TStream& S) {
    TSchnitt::ReadData(S);
    // The order has to match WriteData, base record first; both methods change together.
    FStartPt.x = ReadHeldNumber(S, ranges::Coordinate);
    FStartPt.y = ReadHeldNumber(S, ranges::Coordinate);
    FEndPt.x = ReadHeldNumber(S, ranges::Coordinate);
    FEndPt.y = ReadHeldNumber(S, ranges::Coordinate);
}

void TProjectedCrossSection::WriteData(TStream& S) {
    TSchnitt::WriteData(S);
    S.WriteDouble(FStartPt.x);
    S.WriteDouble(FStartPt.y);
    S.WriteDouble(FEndPt.x);
    S.WriteDouble(FEndPt.y);
}

TDoublePoint TProjectedCrossSection::coordOf(const TObject* B) const {
    auto* p = dynamic_cast<const TAbstractProfil*>(B);
    return TDoublePoint{GetProfilCoordX(p), GetProfilCoordY(p)};
}

double TProjectedCrossSection::GetProfilX(const TObject* B) const {
    if (Count() == 0 || !B || B == Items(0) || IndexOf(B) < 0) return 0;
    TProjection first, b;
    if (!ProjectPointOntoLine(FStartPt, FEndPt, coordOf(Items(0)), first) ||
        !ProjectPointOntoLine(FStartPt, FEndPt, coordOf(B), b))
        return 0;
    return std::hypot(b.Point.x - first.Point.x, b.Point.y - first.Point.y);
}

void TProjectedCrossSection::FillFromPoints(TObjectList* ObjectList) {
    if (!ObjectList) return;
    std::vector<std::unique_ptr<TMyLambdaPos>> found;
    for (int32_t i = 0; i < ObjectList->Count(); ++i) {
        auto* b = dynamic_cast<TAbstractProfil*>(ObjectList->Items(i));
        if (!b) continue;
        TProjection p;
        if (!ProjectPointOntoLine(FStartPt, FEndPt, coordOf(b), p)) continue;
        if (p.Lambda >= 0 && p.Lambda <= 1) found.push_back(std::make_unique<TMyLambdaPos>(i, p.Lambda));
    }
    // The sort is stable, so boreholes with equal parameters keep their order in ObjectList.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a->Lambda < b->Lambda; });
    for (const auto& f : found)
        Add(ObjectList->Items(f->Position));
    UpdateProfilIndex(ObjectList);
}

void TProjectedCrossSection::NameFromDirection() {
    const double dx = FEndPt.x - FStartPt.x, dy = FEndPt.y - FStartPt.y;
    double a = 0;
    if (dx != 0) {
        double phi = std::atan2(dy, dx);
        if (phi < 0) phi += 2 * std::numbers::pi;
        // Turns the angle counted from the x axis into an azimuth: dx = 1, dy = 0 gives 90, so the
        // name runs from 270 to 90. The result may be negative, e.g. -90 for a line towards
        // smaller x, and goes to AzimuthToDirection as it is.
        a = (std::numbers::pi / 2 - phi) * 180 / std::numbers::pi;
    } else {
        a = dy > 0 ? 0 : 180;
    }
    FName = AzimuthToDirection(a + 180) + QStringLiteral("-") + AzimuthToDirection(a);
}

void TProjectedCrossSection::DumpFields(TObjectDumper& D) const {
    TSchnitt::DumpFields(D);
    D.Field("StartPt", QStringLiteral("%1, %2").arg(FStartPt.x).arg(FStartPt.y));
    D.Field("EndPt", QStringLiteral("%1, %2").arg(FEndPt.x).arg(FEndPt.y));
}

} // namespace kv
