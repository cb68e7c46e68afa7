#include "core/chart/chart_tools.h"
#include "core/chart/chart_font.h"

#include "core/foundation/canvas_text.h"
#include "core/foundation/stream_font.h"
#include "core/foundation/text_box.h"
#include "platform/rtl/arith.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace kv {

TStreamFont ChartTextFont(const streamft::TStreamFont& Font) {
    TStreamFont f;
    f.SetFontName(Font.FontName());
    f.SetBold(Font.Bold());
    f.SetItalic(Font.Italic());
    f.SetUnderLine(Font.UnderLine());
    f.SetStrikeOut(Font.StrikeOut());
    f.SetColor(Font.Color());
    f.SetFontHeight(Round32(Font.Size() * 254.0 / 72.0));
    return f;
}

double LowerDecade(double X) {
    if (X > 0 && std::isfinite(X)) {
        const double d = std::pow(10.0, std::floor(std::log10(X)));
        return d > 0 ? d : X; // below the smallest power of ten a double holds: X itself
    }
    return 0.00001;
}

double UpperDecade(double X) {
    if (X > 0 && std::isfinite(X)) {
        const double d = std::pow(10.0, std::ceil(std::log10(X)));
        return std::isfinite(d) ? d : X; // above the largest power of ten a double holds: X itself
    }
    return 1;
}

double NiceCeil(const std::vector<double>& Steps, double X) {
    if (X == 0) return 0;
    if (Steps.empty() || !std::isfinite(X)) return X;
    const double sign = X < 0 ? -1.0 : 1.0;
    const double lx = std::log10(std::fabs(X));
    double e = std::floor(lx);
    const double f = lx - e;
    // A log10 may land a hair above the exact mantissa (log10(50) - 1 > log10(5)).
    constexpr double eps = 1e-12;
    double mant = Steps.front();
    bool found = false;
    for (double m : Steps) {
        if (f <= std::log10(m) + eps) {
            mant = m;
            found = true;
            break;
        }
    }
    if (!found) {
        mant = Steps.front();
        e += 1;
    }
    // divide by a power of ten for negative exponents: 3 / 100 is nearer 0.03 than 3 x 0.01
    const double r = e >= 0 ? mant * std::pow(10.0, e) : mant / std::pow(10.0, -e);
    // near the top of the double range the next nice number is none: X itself is the bound
    return std::isfinite(r) ? sign * r : X;
}

double AxisStep(int Count, double Max, double Min) {
    if (Count < 1) return 0;
    return (Max - Min) / Count;
}

void TextOutAligned(TCanvas* ACanvas, const QString& Text, int X, uint8_t Align, int Y, int MaxWidth) {
    if (!ACanvas || Align > 2) return;
    TStreamFont font;
    font.Assign(ACanvas->Font());
    TLineTextBox b = LineTextBox(Text, font, X, Y, Align, 0);
    if (MaxWidth >= 0 && b.Right - b.Left > MaxWidth) {
        // narrowed about its anchor: the text is set smaller, then cut
        const double w = MaxWidth;
        b.Left = Align == 0 ? X : Align == 1 ? X - w : X - w / 2;
        b.Right = b.Left + w;
    }
    DrawTextBox(*ACanvas, Text,
                TRect{Clamp32(std::llround(b.Left)), Clamp32(std::llround(b.Top)), Clamp32(std::llround(std::ceil(b.Right))),
                      Clamp32(std::llround(std::ceil(b.Bottom)))},
                font, b.Format);
}

namespace {
/// Offset of V within Min..Max scaled to Extent, rounded; 0 for an empty or undefined range.
int32_t MapOffset(int32_t Extent, double Min, double Max, double V) {
    if (!std::isfinite(V) || !std::isfinite(Min) || !std::isfinite(Max) || Max == Min) return 0;
    double span = Max - Min, off = V - Min;
    if (!std::isfinite(span) || !std::isfinite(off)) { // a range across most of the doubles
        span = Max / 2 - Min / 2;
        off = V / 2 - Min / 2;
    }
    const double d = static_cast<double>(Extent) / span * off;
    if (std::isnan(d)) return 0;
    return Round32(d); // saturates far outside
}
} // namespace

TPoint RealToScreen(const TRect& Rect, double XMin, double YMin, double XMax, double YMax, double X,
                    double Y) {
    auto add = [](int32_t A, int32_t B) {
        return static_cast<int32_t>(std::clamp<int64_t>(int64_t{A} + B, INT32_MIN, INT32_MAX));
    };
    return {add(Rect.Left, MapOffset(Clamp32(int64_t{Rect.Right} - Rect.Left), XMin, XMax, X)),
            add(Rect.Top, MapOffset(Clamp32(int64_t{Rect.Bottom} - Rect.Top), YMin, YMax, Y))};
}

bool ScreenToReal(const TRect& Rect, TPoint P, double XMin, double YMin, double XMax, double YMax, double& X,
                  double& Y) {
    const int32_t w = Clamp32(int64_t{Rect.Right} - Rect.Left);
    const int32_t h = Clamp32(int64_t{Rect.Bottom} - Rect.Top);
    X = w != 0 ? XMin + (XMax - XMin) / w * (double(P.X) - Rect.Left) : XMin;
    Y = h != 0 ? YMin + (YMax - YMin) / h * (double(P.Y) - Rect.Top) : YMin;
    return P.X >= Rect.Left && P.X < Rect.Right && P.Y >= Rect.Top && P.Y < Rect.Bottom;
}

int MirrorInRange(int Low, int High, int V) {
    return Clamp32(int64_t{Low} + High - V);
}

void TextOutRotated(TCanvas* ACanvas, const TFont* AFont, int X, int Y, int Angle, const QString& Text,
                    int MaxWidth) {
    if (!ACanvas || Text.isEmpty()) return;
    const TFont saved = ACanvas->Font();
    TFont f = AFont ? *AFont : saved;
    if (MaxWidth >= 0) {
        // as the text fitting sets a text smaller: down to its least height at most
        ACanvas->Font() = f;
        const int32_t height = f.Height;
        ShrinkFontToWidth(*ACanvas, Text, MaxWidth);
        const int32_t least = LeastTextBoxHeight(height);
        f.Height = std::abs(ACanvas->Font().Height) < std::abs(least) ? least : ACanvas->Font().Height;
    }
    f.Escapement = Angle * 10;
    f.Orientation = Angle * 10;
    ACanvas->Font() = f;
    ACanvas->TextOut(X, Y, Text);
    ACanvas->Font() = saved;
}

} // namespace kv
