/*
 * Small stateless helpers for splitting and filling text, naming compass directions, and computing
 * integer geometry for drawing. The text routines build on one another: placeholder filling goes
 * through replacement, which splits at the old text and joins with the new. The geometry works in
 * whole device units, computing in double and rounding each result, and the point lists are
 * changed in place for the caller.
 */
#include "core/foundation/utilities.h"

#include "platform/rtl/arith.h"
#include "platform/rtl/format_settings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace kv {

// Appends to List without clearing it, and keeps empty pieces: "a,,b" split at "," adds "a", ""
// and "b". An empty delimiter has to leave early, since it would match at start again and again
// without moving on.
QStringList& SplitString(const QString& Text, const QString& Delimiter, QStringList& List) {
    if (Delimiter.isEmpty()) {
        List.append(Text);
        return List;
    }
    qsizetype start = 0;
    for (;;) {
        qsizetype p = Text.indexOf(Delimiter, start);
        if (p < 0) {
            List.append(Text.mid(start));
            return List;
        }
        List.append(Text.mid(start, p - start));
        start = p + Delimiter.size();
    }
}

// Each delimiter in turn splits the pieces left by the ones before it, so their order matters when
// one contains another. Unlike SplitString, this replaces what Result held.
QStringList& SplitStringMulti(const QString& Text, const QStringList& Delimiters, QStringList& Result) {
    QStringList pieces{Text};
    for (const QString& d : Delimiters) {
        QStringList next;
        for (const QString& p : pieces) SplitString(p, d, next);
        pieces = next;
    }
    Result = pieces;
    return Result;
}

// Inserted text is not searched again, so New may contain Old. An empty Old gives a single piece
// and leaves Text unchanged.
QString ReplaceAll(const QString& Text, const QString& Old, const QString& New) {
    QStringList pieces;
    SplitString(Text, Old, pieces);
    if (pieces.size() < 2) return Text;
    return pieces.join(New);
}

QString ReplaceDepthPlaceholders(const QString& Template, double Depth, double SeaLevel, double Benchmark) {
    auto fmt = [](double v) { return FloatToStrFixed(v, 8, 2); };
    QString s = ReplaceAll(Template, "<DEPTH>", fmt(Depth));
    s = ReplaceAll(s, "<MSL>", fmt(SeaLevel - Depth));
    return ReplaceAll(s, "<BENCHMARK>", fmt(Benchmark - Depth));
}

// The half-sector shift of 22.5 centres each 45 degree sector on its direction: 350 gives 372.5,
// wraps to 12.5 and yields N. Negative angles wrap too: -90 gives index 6, W.
QString AzimuthToDirection(double Angle) {
    static const char* const names[8] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
    double x = (Angle + 22.5) / 360.0;
    double t = x - std::trunc(x);
    if (t < 0) t += 1;
    int index = static_cast<int>(std::floor(t * 360.0 / 45.0));
    // A tiny negative t plus 1 can round to exactly 1, which would give index 8, past the table.
    index = std::clamp(index, 0, 7);
    return names[index];
}

// The sum is taken in 64 bits so that it cannot overflow; halves round toward zero.
int32_t MidValue(int32_t A, int32_t B) { return static_cast<int32_t>((static_cast<int64_t>(A) + B) / 2); }

QVariant VarIfNull(const QVariant& Value, const QVariant& Default) { return Value.isNull() ? Default : Value; }

// Positions count from 1: "ab cd" with N = 4 gives 3. Without a blank, N comes back as given, even
// beyond the text's end.
int32_t LastBlankPos(const QString& Text, int32_t N) {
    int32_t n = std::min<int32_t>(N, static_cast<int32_t>(Text.size()));
    for (int32_t i = n; i >= 1; --i)
        if (Text[i - 1] == ' ') return i;
    return N;
}

int32_t ClipAtLineBreak(const QString& Text, int32_t N) {
    qsizetype p = Text.indexOf("\r\n");
    if (p >= 0 && N >= p) return static_cast<int32_t>(p); // position from 1 is p + 1; p - 1 from 1 is p
    return N;
}

namespace {
TPoint arcPoint(TPoint c, int32_t r, int32_t angle) {
    double a = angle * std::numbers::pi / 180.0;
    return TPoint{Round32(c.X + r * std::cos(a)), Round32(c.Y + r * std::sin(a))};
}
} // namespace

void AddArcPoints(TPointList& Points, TPoint Center, int32_t Radius, int32_t StartAngle, int32_t EndAngle) {
    int32_t last = StartAngle;
    if (StartAngle < EndAngle) {
        for (int32_t a = StartAngle; a <= EndAngle; a += 15) {
            Points.push_back(arcPoint(Center, Radius, a));
            last = a;
        }
    } else {
        for (int32_t a = StartAngle; a >= EndAngle; a -= 15) {
            Points.push_back(arcPoint(Center, Radius, a));
            last = a;
        }
    }
    // Steps of 15 degrees may miss the end: 0 to 40 gives 0, 15, 30, and this adds 40. Equal
    // angles give one point.
    if (last != EndAngle) Points.push_back(arcPoint(Center, Radius, EndAngle));
}

void ArrowPolygon(std::array<TPoint, 7>& Points, TPoint Center, int32_t Length, int32_t Width, int32_t Angle) {
    double g = Width / 1.62;
    double h = (Width - g) / 2;
    int32_t l = Round32(h);
    int32_t m = Round32(g + h);
    int32_t o = Round32(Length / 1.62);
    Points = {TPoint{l, 0}, TPoint{m, 0}, TPoint{m, o}, TPoint{Width, o}, TPoint{Width / 2, Length}, TPoint{0, o},
              TPoint{l, o}};
    double A = Angle * std::numbers::pi / 180.0;
    for (TPoint& p : Points) {
        // Moves the middle of the arrow's box to the origin, so that the rotation turns it about
        // Center. At angle 0 the tip points to positive Y, at 90 to positive X.
        p.X -= Width / 2;
        p.Y -= Length / 2;
        if (Angle != 0) {
            double x = p.X, y = p.Y;
            p = TPoint{Round32(y * std::sin(A) + x * std::cos(A)), Round32(y * std::cos(A) - x * std::sin(A))};
        }
        // an arrow placed at the end of the range saturates there
        p.X = Clamp32(int64_t{p.X} + Center.X);
        p.Y = Clamp32(int64_t{p.Y} + Center.Y);
    }
}

int32_t MirrorY(TPointList& Points) {
    for (TPoint& p : Points) p.Y = -p.Y;
    return static_cast<int32_t>(Points.size());
}

int32_t ScaleToRectX(const TRect& R, const TWorldBounds& W, double X) {
    return Round32(static_cast<double>(R.Right - R.Left) / (W.X2 - W.X1) * (X - W.X1) + R.Left);
}

// Y is flipped: W.Y1 lands on Bottom and W.Y2 on Top. W.Y1 and W.Y2 must differ.
int32_t ScaleToRectY(const TRect& R, const TWorldBounds& W, double Y) {
    return R.Bottom - Round32(static_cast<double>(R.Bottom - R.Top) / (W.Y2 - W.Y1) * (Y - W.Y1));
}

bool RectsOverlap(const TRect& A, const TRect& B) {
    auto topLeftIn = [](const TRect& a, const TRect& b) {
        return a.Left <= b.Left && b.Left < a.Right && a.Top <= b.Top && b.Top < a.Bottom;
    };
    return topLeftIn(A, B) || topLeftIn(B, A);
}

bool PointInPolygon(const TPoint* Points, size_t Count, TPoint P) {
    if (Count < 3) return false;
    int count = 0;
    for (size_t i = 0; i < Count; ++i) {
        TPoint p1 = Points[i];
        TPoint p2 = Points[(i + 1) % Count];
        // Counts edges crossed by a ray running from P toward greater X; an odd count means
        // inside. The lower Y is excluded and the upper included, so a vertex where two edges
        // continue in the same direction counts once.
        if (std::min(p1.Y, p2.Y) < P.Y && P.Y <= std::max(p1.Y, p2.Y) && P.X <= std::max(p1.X, p2.X) &&
            p1.Y != p2.Y) {
            if (p1.X == p2.X) {
                ++count;
            } else {
                double xc = static_cast<double>(P.Y - p1.Y) * (p2.X - p1.X) / (p2.Y - p1.Y) + p1.X;
                if (P.X <= xc) ++count;
            }
        }
    }
    return count % 2 == 1;
}

} // namespace kv
