#include "core/logsymbols/sample_symbol.h"

#include "core/foundation/canvas_text.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/file_format.h"
#include "core/foundation/gdi_helpers.h"
#include "core/foundation/object_dumper.h"
#include "core/foundation/stream_strings.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/settings/settings_variables.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/canvas.h"
#include "platform/rtl/arith.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/stream.h"

#include <algorithm>
#include <functional>

namespace kv {

namespace {

const char* const SampleNames[] = {"Sonderprobe", "Bohrkern",      "Wasserprobe",    "Glas",
                                   "Head-Space",  "Stechzylinder", "Kunststoffeimer"};
const char* const SampleLetters[] = {"A", "B", "W", "C", "HS", "SZ", "KE"};

bool knownKind(int32_t Kind) {
    return Kind >= stSonderprobe && Kind <= stEimer;
}

/// What a log-sheet line needs of a canvas: a text's width and height, a text at a point (top edge
/// there) and a text wrapped from the top of a rectangle, each returning the height used.
struct TLineWriter {
    bool Screen = false; ///< heights from the drawn texts' extents (screen) or the line height (paper)
    std::function<double(const QString&)> Width;
    std::function<double(const QString&)> Height;
    std::function<double(double X, double Y, const QString&)> Out;
    std::function<double(double X1, double Y1, double X2, double Y2, const QString&)> Wrapped;
};

} // namespace

TSampleSymbol::TSampleSymbol() {
    SetDefaults(1720, 100, 25, 210);
    FSampleType = stSonderprobe;
    F2ndDepth = NoSampleTop;
    FStretch = StretchContainer;
    FSampleNumber.clear();
    FShowCategory = kv::ShowCategory;
}

bool TSampleSymbol::StretchedGlyph() const {
    const int32_t n = GlyphNumber();
    return FStretch && HasTop() && (n == 300 || n == 301 || n == 253);
}

void TSampleSymbol::SampleTypeLetter(TSampleType AType, QString& Text) const {
    if (knownKind(AType)) Text = QString::fromLatin1(SampleLetters[AType]);
}

int32_t TSampleSymbol::GlyphNumber() const {
    const int32_t n = FSampleType + 300;
    return n > 302 ? n - 50 : n;
}

TRect TSampleSymbol::GetDrawRect() const {
    const int64_t x0 = LeftX();
    const int64_t yD = PageY(GetDepth());
    if (HasTop() && FStretch) return ClampedRect(x0, PageY(GetSndDepth()), x0 + GetWidth(), yD + 50);
    if (HasTop()) return ClampedRect(x0, yD - 50, x0 + GetWidth(), yD + 50);
    return ClampedRect(x0, yD - 50, x0 + GetWidth(), yD);
}

QString TSampleSymbol::GetListName() const {
    return knownKind(FSampleType) ? QString::fromUtf8(SampleNames[FSampleType]) : QString();
}

void TSampleSymbol::Store(TStream& S) {
    TSpecialSymbol::Store(S);
    WriteStr(S, FContainerName);
    if (FileAtLeast30) {
        WriteStr(S, GetSampleNumber());
    } else {
        S.WriteInt32(StrToIntDef(GetSampleNumber(), -10000));
    }
    S.WriteByte(FSampleType);
    S.WriteBool(FStretch);
    S.WriteBool(FShowCategory);
}

void TSampleSymbol::Load(TStream& S) {
    fLegendHeight = 210;
    TSpecialSymbol::Load(S);
    FContainerName = ReadSymbolText(S, 10);
    if (FileAtLeast30) {
        SetSampleNumber(ReadStr(S, FileAtLeast70));
    } else {
        const int32_t n = FileAtLeast20 ? S.ReadInt32() : ReadSmallInt(S);
        SetSampleNumber(n < -9999 ? QString() : QString::number(n));
    }
    FSampleType = static_cast<TSampleType>(S.ReadByte());
    FStretch = S.ReadBool();
    FShowCategory = FileAtLeast64 ? S.ReadBool() : kv::ShowCategory;
}

void TSampleSymbol::Draw(TPoint OffSet, TCanvas& Canvas) {
    const int32_t n = GlyphNumber();
    const TRect R = ShiftedRect(OffSet, GetDrawRect());
    const int32_t y = Clamp32(int64_t{PageY(GetDepth())} + OffSet.Y);
    const int32_t x = R.Left;
    const int32_t t = StretchedGlyph() ? Clamp32(int64_t{PageY(GetSndDepth())} + OffSet.Y) : Clamp32(int64_t{y} - 40);
    // the glyph's corners, saturated like its position
    auto X = [x](int32_t D) { return Clamp32(int64_t{x} + D); };
    const int32_t y40 = Clamp32(int64_t{y} - 40);
    Canvas.Pen() = TPen{clBlack, LineWidth, psSolid};
    const TRect bar = Rect(x, std::min(y, t), X(25), std::max(y, t));
    switch (FSampleType) {
    case stSonderprobe:
        Canvas.Brush() = TBrush{clBlack, bsSolid};
        Canvas.Rectangle(bar.Left, bar.Top, bar.Right, bar.Bottom);
        break;
    case stBohrkern:
        Canvas.Brush() = TBrush{clWhite, bsSolid};
        Canvas.Rectangle(bar.Left, bar.Top, bar.Right, bar.Bottom);
        Canvas.MoveTo(x, y);
        Canvas.LineTo(X(24), t);
        Canvas.MoveTo(X(24), y);
        Canvas.LineTo(x, t);
        break;
    case stWasserprobe:
        Canvas.Brush() = TBrush{clWhite, bsSolid};
        Canvas.Polyline(std::vector<TPoint>{{x, y}, {X(25), y}, {X(12), y40}, {x, y}});
        break;
    case stGlas:
        Canvas.Brush() = TBrush{clWhite, bsSolid};
        Canvas.Rectangle(bar.Left, bar.Top, bar.Right, bar.Bottom);
        break;
    case stHeadSpace:
    case stStechzylinder:
    case stEimer:
        if (SymbolLibrary) SymbolLibrary->DrawSymbol(x, y40, n, Canvas);
        break;
    }
    Canvas.Brush().Style = bsClear;
    Canvas.MoveTo(x, y);
    Canvas.LineTo(R.Right, y);
    const QString label = FContainerName + GetSampleNumber();
    const TFont font = Canvas.Font();
    if (FLabelRoom > 0) ShrinkFontToWidth(Canvas, label, FLabelRoom);
    Canvas.TextOut(Clamp32(int64_t{x} - Canvas.TextWidth(label) - FTextDist),
                   Clamp32(int64_t{y} - Canvas.TextHeight(QStringLiteral("Xy"))), label);
    Canvas.Font() = font;
    const int32_t xt = Clamp32(int64_t{x} + FSymbolWidth + FTextDist);
    const int32_t ha = Canvas.TextHeight(QStringLiteral("A"));
    if (HasTop()) {
        Canvas.TextOut(xt, Clamp32(int64_t{y} - ha), SndDepthString());
        Canvas.TextOut(xt, y, DepthString());
    } else {
        Canvas.TextOut(xt, Clamp32(int64_t{y} - ha), DepthString());
    }
    DrawMarked(OffSet, Canvas);
}

void TSampleSymbol::Draw(TDirect2DCanvas& Canvas) {
    const TD2DMatrix3x2F saved = BeginD2DFrame(Canvas, GetTransformation());
    TD2DRenderTarget& rt = Canvas.RenderTarget();
    const float t = StretchedGlyph() ? DIPLength(GetSndDepth() - GetDepth()) : MM10ToDIP(-40);
    const float w = MM10ToDIP(25);
    const TD2DRectF bar{0, std::min(0.0f, t), w, std::max(0.0f, t)};
    const TD2DSolidColorBrushPtr pen = Canvas.Pen().Brush();
    switch (FSampleType) {
    case stSonderprobe:
        rt.FillRectangle(bar, BlackBrush().get());
        rt.DrawRectangle(bar, pen.get(), 1.0f);
        break;
    case stBohrkern:
        rt.DrawRectangle(bar, pen.get(), 1.0f);
        Canvas.DrawLine({0, 0}, {w, t});
        Canvas.DrawLine({w, 0}, {0, t});
        break;
    case stWasserprobe:
        D2DPolyline(Canvas, {{0, 0}, {w, 0}, {MM10ToDIP(12.5f), MM10ToDIP(-40)}, {0, 0}});
        break;
    case stGlas:
        rt.DrawRectangle(bar, pen.get(), 1.0f);
        break;
    case stHeadSpace:
    case stStechzylinder:
    case stEimer:
        if (SymbolLibrary) SymbolLibrary->DrawSymbol(GlyphNumber(), TD2DPoint2F{0, MM10ToDIP(-40)}, Canvas);
        break;
    }
    const float right = GetDIP_Rect().right;
    Canvas.DrawLine({0, 0}, {right, 0});
    const QString label = FContainerName + GetSampleNumber();
    const float td = MM10ToDIP(static_cast<float>(FTextDist));
    const TD2DCanvasFont font = Canvas.Font();
    if (FLabelRoom > 0) ShrinkFontToWidth(Canvas, label, MM10ToDIP(static_cast<float>(FLabelRoom)));
    D2DTextOut(Canvas, {-td, 0}, label, 1, 1);
    const float labelWidth = Canvas.TextWidth(label);
    Canvas.Font() = font;
    const float xt = MM10ToDIP(static_cast<float>(int64_t{FSymbolWidth} + FTextDist));
    if (HasTop()) {
        D2DTextOut(Canvas, {xt, 0}, SndDepthString(), 0, 1);
        D2DTextOut(Canvas, {xt, 0}, DepthString(), 0, 0);
    } else {
        D2DTextOut(Canvas, {xt, 0}, DepthString(), 0, 1);
    }
    const TD2DRectF shape{-(labelWidth + td), MM10ToDIP(-50), right,
                          HasTop() ? Canvas.TextHeight(QStringLiteral("Xy")) : 0.0f};
    EndD2DFrame(Canvas, shape, saved);
}

TRestore TSampleSymbol::LegendValues() {
    TRestore restore([this, container = FContainerName, number = FSampleNumber, stretch = FStretch,
                      textWidth = FTextWidth] {
        FContainerName = container;
        SetSampleNumber(number);
        FStretch = stretch;
        FTextWidth = textWidth;
    });
    FTextWidth = 60;
    QString letter;
    SampleTypeLetter(FSampleType, letter);
    FContainerName = letter;
    SetSampleNumber(QStringLiteral("1"));
    FStretch = false;
    return restore;
}

QString TSampleSymbol::LegendCaption() const {
    const QString depth = DepthText(GetDepth());
    switch (FSampleType) {
    case stWasserprobe:
        return QStringLiteral("Wasserprobe Nr %1 aus %2 m Tiefe").arg(GetSampleNumber(), depth);
    case stHeadSpace:
        return QStringLiteral("Head-Space Nr %1 aus %2 Tiefe").arg(GetSampleNumber(), depth);
    case stStechzylinder:
        return QStringLiteral("Stechzylinder Nr %1 aus %2 Tiefe").arg(GetSampleNumber(), depth);
    case stEimer:
        return QStringLiteral("Kunststoffeimer Nr %1 aus %2 Tiefe").arg(GetSampleNumber(), depth);
    default: {
        QString letter;
        SampleTypeLetter(FSampleType, letter);
        return QStringLiteral(
                   "Probe Nr %1, entnommen mit einem Verfahren der Entnahmekategorie %2 aus %3 m Tiefe")
            .arg(GetSampleNumber(), letter, depth);
    }
    }
}

void TSampleSymbol::DrawAsLegend(const TRect& OutRect, TCanvas& Canvas) {
    const TRestore restore = LegendValues();
    const int32_t left =
        Clamp32(int64_t{OutRect.Left} + Canvas.TextWidth(FContainerName + GetSampleNumber()) - FTextDist);
    Draw(TPoint{left, OutRect.Top}, Canvas);
    const TRect R = GetDrawRect();
    DrawTextInRect(Canvas, LegendCaption(),
                   ClampedRect(int64_t{left} + GetWidth() + 25, int64_t{OutRect.Top} + R.Top, OutRect.Right,
                               int64_t{OutRect.Bottom} + R.Top),
                   0);
}

namespace {

/// The texts of a log-sheet line, by the sheet's layout style; returns the height used.
double writeSampleLine(const TLineWriter& W, const TSampleSymbol& S, double x1, double x2, double x3,
                       double x4, double y, double Unit) {
    const QString D = FloatToStrFixed(S.Depth(), 8, 2);
    const QString Snd = FloatToStrFixed(S.SndDepth(), 8, 2);
    const double TH = W.Height(QStringLiteral("Xy"));
    const int32_t kind = S.SampleType();
    if (LayerListStyle == 1 || LayerListStyle == 2) {
        W.Out(x1, y, S.ContainerName() + QStringLiteral(" ") + S.GetSampleNumber());
        if (S.HasTop()) {
            const QString s = Snd + QStringLiteral("-") + D;
            if (W.Width(s) > x4 - x3) {
                const double first = W.Out(x3, y, Snd + QStringLiteral(" -"));
                const double second = W.Out(x3, y + (W.Screen ? first : TH), D);
                return W.Screen ? 2 * second : 2 * TH;
            }
            const double h = W.Out(x3, y, s);
            return W.Screen ? h : TH;
        }
        const double h = W.Out(x3, y, D + QStringLiteral(" (UK)"));
        return W.Screen ? h : TH;
    }
    if (LayerListStyle == 3) {
        QString text = S.GetSampleNumber();
        if (S.HasTop())
            text += QStringLiteral("  ") + Snd + QStringLiteral("-") + D;
        else if (kind == stWasserprobe)
            text += QStringLiteral("  ") + D;
        else
            text += QStringLiteral("  ") + D + QStringLiteral(" (UK)");
        if (S.ShowCategory()) {
            static const char* const cats[] = {" (Kat. A)", " (Kat. B)", " (Wasserprobe)", " (Kat. C)"};
            if (kind >= stSonderprobe && kind <= stGlas) text += QString::fromLatin1(cats[kind]);
        }
        return W.Wrapped(x1, y, x3, y + 250 * Unit, text);
    }
    QString text = S.ContainerName();
    if (S.ShowCategory() && kind >= stSonderprobe && kind <= stGlas) {
        static const char* const cats[] = {"A", "B", "WP", "C"};
        if (!text.isEmpty()) text += QStringLiteral(" ");
        text += QString::fromLatin1(cats[kind]);
    }
    const double a = W.Out(x1, y, text);
    const double h = W.Wrapped(x2, y, x3 - 20 * Unit, y + 200 * Unit, S.GetSampleNumber());
    const double c = W.Out(x3, y, D);
    return W.Screen ? std::max({a, h, c}) : std::max(TH, h);
}

} // namespace

void TSampleSymbol::WriteLine(TCanvas& Canvas, int32_t x1, int32_t x2, int32_t x3, int32_t x4, int32_t y,
                              int32_t& th) {
    TLineWriter W;
    W.Width = [&](const QString& t) { return Canvas.TextWidth(t); };
    W.Height = [&](const QString& t) { return Canvas.TextHeight(t); };
    W.Out = [&](double x, double yy, const QString& t) {
        Canvas.TextOut(Round32(x), Round32(yy), t);
        return static_cast<double>(Canvas.TextHeight(t));
    };
    W.Wrapped = [&](double a, double b, double c, double d, const QString& t) {
        return static_cast<double>(
            DrawTextInRect(Canvas, t, TRect{Round32(a), Round32(b), Round32(c), Round32(d)}, 1));
    };
    th = Round32(writeSampleLine(W, *this, x1, x2, x3, x4, y, 1));
}

void TSampleSymbol::WriteLine(TDirect2DCanvas& Canvas, float x1, float x2, float x3, float x4, float y,
                              float& th) {
    TLineWriter W;
    W.Screen = true;
    W.Width = [&](const QString& t) { return Canvas.TextWidth(t); };
    W.Height = [&](const QString& t) { return Canvas.TextHeight(t); };
    W.Out = [&](double x, double yy, const QString& t) {
        const TD2DRectF r = D2DTextOut(Canvas, {static_cast<float>(x), static_cast<float>(yy)}, t, 0, 0);
        return static_cast<double>(D2DRectHeight(r));
    };
    W.Wrapped = [&](double a, double b, double c, double d, const QString& t) {
        const TD2DRectF r = D2DTextRect(Canvas,
                                        TD2DRectF{static_cast<float>(a), static_cast<float>(b),
                                                  static_cast<float>(c), static_cast<float>(d)},
                                        t, 0, 0);
        return static_cast<double>(D2DRectHeight(r));
    };
    th = static_cast<float>(writeSampleLine(W, *this, x1, x2, x3, x4, y, MM10ToDIP(1)));
}

void TSampleSymbol::DumpFields(TObjectDumper& D) const {
    TSpecialSymbol::DumpFields(D);
    D.Field(QStringLiteral("ShowCategory"), FShowCategory);
    D.Field(QStringLiteral("SampleType"), static_cast<int>(FSampleType));
    D.Field(QStringLiteral("ContainerName"), FContainerName);
    D.Field(QStringLiteral("SampleNumber"), FSampleNumber);
    D.Field(QStringLiteral("Stretch"), FStretch);
}

} // namespace kv
