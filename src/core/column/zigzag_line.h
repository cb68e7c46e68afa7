#pragma once
// Periodic lines that pens cannot draw (waves, zigzags): a short point pattern, the line atom, is
// repeated along the straight line between two points and cut exactly at the end point. The points are
// integers in drawing units (1/10 mm) for paper canvases and CAD polylines.

#include "platform/rtl/types.h"

#include <initializer_list>
#include <vector>

namespace kv {

class TCanvas;

using TTVPointArray = std::vector<TPoint>;

class TTVZickZackLinie {
public:
    /// The line atom: a copy of the points. The pattern runs along the positive x axis from x = 0 with
    /// increasing x; the last point's x is the period.
    explicit TTVZickZackLinie(const TTVPointArray& Points);
    TTVZickZackLinie(std::initializer_list<TPoint> Points) : TTVZickZackLinie(TTVPointArray(Points)) {}
    virtual ~TTVZickZackLinie() = default;

    const TTVPointArray& LineAtom() const { return FLineAtom; }

    /// The pattern repeated from P1 towards P2 (turned into the direction of P2) and cut at P2's
    /// distance with an interpolated end point; empty when P1 = P2. An atom without a period (fewer
    /// than two points, or a last x of 0 or less) cannot repeat: the result is then the straight line
    /// P1, P2.
    virtual TTVPointArray LinePoints(TPoint P1, TPoint P2) const;
    /// The same, laid out only where the line runs From to To (distances from P1 along it); the
    /// repetitions beyond are left out, so that a line far longer than what shows stays small.
    TTVPointArray LinePoints(TPoint P1, TPoint P2, double From, double To) const;
    /// The polyline of LinePoints on the canvas with its pen; nothing when P1 = P2. Only the part that
    /// reaches into what the canvas shows is laid out.
    virtual void Draw(TCanvas& ACanvas, TPoint P1, TPoint P2) const;
    /// The y of the straight line through P1 and P2 at X (P1 and P2 must differ in x).
    virtual double GetYValue(TPoint P1, TPoint P2, double X) const;

private:
    TTVPointArray FLineAtom;
};

/// One sine-like wave of amplitude 10 and period 40 (the consistency marks).
extern const TTVZickZackLinie WaveLine;
/// One sharp zigzag of amplitude 5 and period 21 (the fractured zone in CAD drawings).
extern const TTVZickZackLinie ZigZagLine;

} // namespace kv
