#include "core/logsymbols/log_drawing.h"

#include "core/foundation/utilities.h"
#include "platform/rtl/arith.h"
#include "platform/rtl/format_float.h"

namespace kv {

namespace {

/// The lines of one direction: positions First + k x Step strictly before End; Line(pos, distance).
template <class F> void rasterLines(int32_t First, int32_t End, int32_t Step, F&& Line) {
    if (Step <= 0) return;
    for (int64_t d = Step; int64_t(First) + d < End; d += Step)
        Line(static_cast<int32_t>(First + d), d);
}

} // namespace

const QString& AltitudeFormat() {
    static const QString format = QStringLiteral("\"+\"###0.00;-###0.00");
    return format;
}

std::vector<TRasterLine> RasterLines(const TRect& Rect, int32_t XStep, int32_t XMajor, int32_t YStep,
                                     int32_t YMajor) {
    std::vector<TRasterLine> lines;
    auto major = [](int64_t Distance, int32_t Major) { return Major > 0 && Distance % Major == 0; };
    rasterLines(Rect.Left, Rect.Right, XStep < 1 ? XMajor : XStep, [&](int32_t X, int64_t D) {
        lines.push_back({{X, Rect.Top}, {X, Rect.Bottom}, major(D, XMajor)});
    });
    rasterLines(Rect.Top, Rect.Bottom, YStep < 1 ? YMajor : YStep, [&](int32_t Y, int64_t D) {
        lines.push_back({{Rect.Left, Y}, {Rect.Right, Y}, major(D, YMajor)});
    });
    return lines;
}

void DrawRaster(TCanvas& Canvas, const TRect& Rect, int32_t XStep, int32_t XMajor, int32_t YStep,
                int32_t YMajor) {
    Canvas.Pen().Width = 0;
    for (const TRasterLine& l : RasterLines(Rect, XStep, XMajor, YStep, YMajor)) {
        Canvas.Pen().Color = l.Major ? clBlack : RasterGrey;
        Canvas.Pen().Width = l.Major ? 2 : 0;
        Canvas.MoveTo(l.From.X, l.From.Y);
        Canvas.LineTo(l.To.X, l.To.Y);
    }
    Canvas.Pen().Style = psSolid;
    Canvas.Pen().Width = 2;
    Canvas.Pen().Color = clBlack;
    Canvas.Brush().Style = bsClear;
    Canvas.Rectangle(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom);
    Canvas.Brush().Style = bsSolid;
}

void DrawDepthRuler(TCanvas& Canvas, const TRect& Rect, int32_t TickLength, double StartValue,
                    double Increment, bool LabelsLeft, int32_t /*MinorStep*/, int32_t LabelStep,
                    bool SkipFirstLabel, double SeaLevel, double Benchmark, double TopDepth,
                    const QString& Template) {
    if (LabelStep <= 0) return;
    Canvas.Pen().Color = clBlack;
    Canvas.Pen().Width = 2;
    double v = StartValue;
    bool first = true;
    for (int64_t y = Rect.Top; y <= Rect.Bottom; y += LabelStep) {
        const auto yy = static_cast<int32_t>(y);
        if (LabelsLeft) {
            Canvas.MoveTo(Rect.Left, yy);
            Canvas.LineTo(Rect.Left - TickLength, yy);
        } else {
            Canvas.MoveTo(Rect.Right, yy);
            Canvas.LineTo(Rect.Right + TickLength, yy);
        }
        if (!(first && SkipFirstLabel)) {
            const QString text =
                ReplaceDepthPlaceholders(Template, v, SeaLevel - TopDepth, Benchmark - TopDepth);
            const TSize ext = Canvas.TextExtent(text);
            const int32_t x = LabelsLeft ? Rect.Left - TickLength - 5 - ext.cx : Rect.Right + TickLength + 5;
            Canvas.TextOut(x, yy - ext.cy / 2, text);
        }
        first = false;
        v += Increment;
    }
}

QString AltitudeMarkText(double Altitude, const QString& Caption) {
    return FormatFloat(AltitudeFormat(), Altitude) + QStringLiteral(" m ") + Caption;
}

void DrawAltitudeMark(TCanvas& Canvas, int32_t X, int32_t Y, double Altitude, const QString& Caption) {
    const int32_t h = Canvas.TextHeight(QStringLiteral("Xy"));
    const int32_t b = Round32(h * 2.0 / 3.0);
    Canvas.Brush().Style = bsSolid;
    Canvas.Brush().Color = clWhite;
    const TPoint tri[3] = {{X, Y - b}, {X + b, Y - b}, {X + b / 2, Y}};
    Canvas.Polygon(tri, 3);
    Canvas.Brush().Color = clWhite;
    Canvas.TextOut(X + b + 10, Y - h, AltitudeMarkText(Altitude, Caption));
}

} // namespace kv
