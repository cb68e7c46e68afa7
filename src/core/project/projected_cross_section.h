#pragma once
// A cross-section along a straight line drawn on the site map: every borehole whose orthogonal
// projection falls between the line's start and end point belongs to it, in the order of its
// projection along the line; the columns stand at the distances between the projected points.
//
// Record ("TProjectedCrossSection"): the "TSchnitt" record, then StartPt (x, y) and EndPt (x, y),
// 4 x float64, in the coordinates the section measures with (X/Y or Rechts/Hoch).

#include "core/project/cross_section.h"

#include <vector>

namespace kv {

/// One projected point: its place on the line and the line parameter (0 at the start, 1 at the end).
struct TProjection {
    TDoublePoint Point;
    double Lambda = 0;
};

/// Projects P orthogonally onto the line from Start to End. A line of length zero has no direction:
/// the result is false and nothing is projected.
bool ProjectPointOntoLine(const TDoublePoint& Start, const TDoublePoint& End, const TDoublePoint& P,
                          TProjection& Result);

/// Sort record of the boreholes along the line: index into the borehole list and line parameter.
class TMyLambdaPos : public TObject {
    KV_CLASS(TMyLambdaPos)
public:
    TMyLambdaPos(int32_t APosition, double ALambda) : Position(APosition), Lambda(ALambda) {}
    int32_t Position = 0;
    double Lambda = 0;
};

class TProjectedCrossSection : public TSchnitt {
    KV_CLASS(TProjectedCrossSection)
public:
    TProjectedCrossSection() = default;
    explicit TProjectedCrossSection(TBlank b) : TSchnitt(b) {}

    TDoublePoint StartPt() const { return FStartPt; }
    void SetStartPt(const TDoublePoint& Value) { FStartPt = Value; }
    TDoublePoint EndPt() const { return FEndPt; }
    void SetEndPt(const TDoublePoint& Value) { FEndPt = Value; }

    void ReadData(TStream& S) override;
    void WriteData(TStream& S) override;
    /// 0 for the first borehole, one not in the section and a line of length zero; else the distance
    /// between the projections of the first borehole and B.
    double GetProfilX(const TObject* B) const override;

    /// Appends, in the order of their projections, the boreholes of ObjectList whose projection lies
    /// on the line (both ends included), then stores their indexes and gives them column items. A line
    /// of length zero takes no borehole.
    virtual void FillFromPoints(TObjectList* ObjectList);
    /// Names the section by its compass direction, e.g. "S-N" for a line drawn northwards.
    virtual void NameFromDirection();

    void DumpFields(TObjectDumper& D) const override;

private:
    TDoublePoint coordOf(const TObject* B) const;

    TDoublePoint FStartPt{0, 0};
    TDoublePoint FEndPt{0, 0};
};

} // namespace kv
