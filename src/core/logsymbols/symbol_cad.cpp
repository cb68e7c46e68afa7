// The symbols beside a log in a CAD drawing (the weathering symbol draws itself with its class).
//
// Every point below is a page point (0.1 mm, y down) and is written into the drawing as (x, -y). The
// export frame has loaded the line types "DASHED" and "DOT" and made the text styles "ProfilFont" and
// "FreeTextFont"; texts are in "ProfilFont", FontHeight high; lines and polylines are black with the
// LineWidth setting as their weight.

#include "core/column/label_text.h"
#include "core/column/zigzag_line.h"
#include "core/foundation/cad_export.h"
#include "core/foundation/stream_font.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/logsymbols/consistency_symbol.h"
#include "core/logsymbols/cored_symbol.h"
#include "core/logsymbols/density_symbol.h"
#include "core/logsymbols/dip_symbol.h"
#include "core/logsymbols/fractured_zone_symbol.h"
#include "core/logsymbols/free_text.h"
#include "core/logsymbols/sample_symbol.h"
#include "core/logsymbols/spt_symbol.h"
#include "core/logsymbols/water_level_symbol.h"
#include "core/logsymbols/wet_zone_symbol.h"
#include "core/settings/settings_variables.h"
#include "platform/cad/cad_entities.h"
#include "platform/rtl/arith.h"

#include <algorithm>
#include <cmath>

namespace kv {

namespace {

/// The line between two page points.
void line(IAcadApplication& App, double X1, double Y1, double X2, double Y2) {
    AcadAddLine(AcadPoint(X1, -Y1), AcadPoint(X2, -Y2), clBlack, App, LineWidth);
}

/// A page point whose coordinates are sums formed in 64 bits; it is saturated when written.
struct TPagePoint {
    int64_t X, Y;
};

/// The open polyline through page points.
void polyline(IAcadApplication& App, const std::vector<TPagePoint>& Points) {
    std::vector<TPoint> cad;
    cad.reserve(Points.size());
    for (const TPagePoint& p : Points)
        cad.push_back(TPoint{CadX(p.X), CadY(p.Y)});
    AcadAddPolyline(cad, clBlack, App, LineWidth);
}

void polylineOf(IAcadApplication& App, const std::vector<TPoint>& Points) {
    std::vector<TPagePoint> page;
    page.reserve(Points.size());
    for (const TPoint& p : Points)
        page.push_back(TPagePoint{p.X, p.Y});
    polyline(App, page);
}

/// A rectangle between two page corners, filled with Fill unless that is clNone.
void rectangle(IAcadApplication& App, int64_t X1, int64_t Y1, int64_t X2, int64_t Y2, TColor Fill) {
    AcadAddRectangle(AcadPoint(CadX(X1), CadY(Y1)), AcadPoint(CadX(X2), CadY(Y2)), clBlack, App,
                     Fill == clNone, Fill, LineWidth);
}

/// A text Height high whose box is anchored at the page point (X, Y) as Place says, fitted as on paper.
void text(IAcadApplication& App, double X, double Y, const QString& Text, double Height,
          const TLabelTextPlace& Place) {
    AcadAddLabelText(App, Text, X, Y, Height, Place);
}

/// One line of a sign's number, as long as it is, its left edge at X and its middle at Y.
TLabelTextPlace middleLeft() {
    TLabelTextPlace p;
    p.VAlign = 2;
    return p;
}

/// Makes Name the drawing's line type for the entities drawn until the result goes out of scope (then
/// "Continuous"); loads it when the frame has not.
TRestore useLinetype(IAcadApplication& App, const QString& Name) {
    IAcadDocument& doc = App.ActiveDocument();
    if (!doc.HasLinetype(Name)) doc.LoadLinetype(Name);
    doc.SetActiveLinetype(Name);
    return TRestore([&doc] { doc.SetActiveLinetype(QStringLiteral("Continuous")); });
}

/// The length along a pattern line over which a drawing gets the pattern (about 105 m of paper, far
/// beyond any log): a drawing has no canvas that bounds what shows, and a line of a damaged placement
/// may span the whole coordinate range.
constexpr double CadPatternLength = 1 << 20;

/// The page points of a pattern line, from P1 to P2. Beyond CadPatternLength the line goes on
/// straight to P2.
void patternLine(IAcadApplication& App, const TTVZickZackLinie& Pattern, TPagePoint P1, TPagePoint P2) {
    const TPoint a{CadX(P1.X), Clamp32(P1.Y)}, b{CadX(P2.X), Clamp32(P2.Y)};
    const double dx = double(b.X) - a.X, dy = double(b.Y) - a.Y, L = std::sqrt(dx * dx + dy * dy);
    if (L <= CadPatternLength) {
        polylineOf(App, Pattern.LinePoints(a, b));
        return;
    }
    const double f = CadPatternLength / L;
    const TPoint m{Clamp32(int64_t{a.X} + Round(dx * f)), Clamp32(int64_t{a.Y} + Round(dy * f))};
    std::vector<TPoint> pts = Pattern.LinePoints(a, m);
    pts.push_back(b);
    polylineOf(App, pts);
}

} // namespace

// --- the line at a sign's depth ---

void TTextColumnSymbol::DrawDepthLineDWG(IAcadApplication& ACADapp, int64_t X, int64_t Y, int64_t Right,
                                         int64_t Start) {
    std::vector<TPagePoint> points;
    for (const TLeaderPoint& p : depthLinePath(Start, Right - X))
        points.push_back({X + p.X, Y + p.Y});
    if (points.size() == 2)
        line(ACADapp, points[0].X, points[0].Y, points[1].X, points[1].Y);
    else
        polyline(ACADapp, points);
}

// --- water level ---

void TWaterlevelSymbol::DrawToDWG(TPoint OffSet, IAcadApplication& ACADapp, double FontHeight) {
    const TWaterLevelLayout L = Layout(false);
    const TRect DR = GetDrawRect();
    const int64_t X0 = int64_t{OffSet.X} + DR.Left, XR = int64_t{OffSet.X} + DR.Right;
    const int64_t y0 = int64_t{PageY(GetDepth())} + OffSet.Y;
    if (SymbolLibrary)
        SymbolLibrary->DrawSymbolDWG(Clamp32(X0 + Round32(L.GlyphX)), Clamp32(y0 + Round32(L.GlyphTop)), L.GlyphID,
                                     ACADapp);
    // the texts stand at ys, below the depth when a sign just above keeps them down, as on paper
    const int64_t ys = y0 + TextShift();
    DrawDepthLineDWG(ACADapp, X0, y0, XR);
    const int64_t XT = X0 + Round32(L.TextX) + GlyphLead() + TextLead();
    text(ACADapp, XT, ys, ShownText(DepthString(), true), FontHeight, columnText(1, Round32(L.TextX)));
    text(ACADapp, XT, ys + 2, ShownText(FDateText), FontHeight, columnText(0, Round32(L.TextX)));
    if (!L.Rising) return;
    const int64_t y1 = y0 + Round32(L.SecondLine);
    const int64_t end = depthLineEnd(X0, XR);
    line(ACADapp, X0, y1, SecondLineStopsBeforeTexts() ? std::min<int64_t>(end, XT - FTextDist / 2) : end, y1);
    const int64_t x2 = X0 + SecondTextStart();
    text(ACADapp, x2, y1 + SecondTextShift(), ShownText(SndDepthString()), FontHeight, columnText(1));
    for (const auto& arrow : L.Arrows) {
        std::vector<TPagePoint> pts;
        for (const TD2DPoint2F& p : arrow)
            pts.push_back(TPagePoint{X0 + Round32(p.x), y0 + Round32(p.y)});
        polyline(ACADapp, pts);
    }
}

// --- sample ---

void TSampleSymbol::DrawToDWG(TPoint OffSet, IAcadApplication& ACADapp, double FontHeight) {
    const TRect DR = GetDrawRect();
    const int64_t X0 = int64_t{OffSet.X} + DR.Left, XR = int64_t{OffSet.X} + DR.Right;
    const int64_t yD = int64_t{PageY(GetDepth())} + OffSet.Y;
    const int64_t XG = X0 + GlyphLead();
    if (StretchedGlyph()) {
        // the bar up to the stretch's top; a sample without a top keeps its glyph, as on paper
        const int64_t yS = int64_t{PageY(GetSndDepth())} + OffSet.Y;
        switch (FSampleType) {
        case stSonderprobe:
            rectangle(ACADapp, XG, yD, XG + 25, yS, clBlack);
            break;
        case stBohrkern:
            rectangle(ACADapp, XG, yD, XG + 25, yS, clNone);
            line(ACADapp, XG, yD, XG + 25, yS);
            line(ACADapp, XG + 25, yD, XG, yS);
            break;
        default:
            rectangle(ACADapp, XG, yD, XG + 25, yS, clNone);
            break;
        }
    } else if (SymbolLibrary) {
        SymbolLibrary->DrawSymbolDWG(Clamp32(XG), Clamp32(yD - 40), GlyphNumber(), ACADapp);
    }
    // the texts stand at ys, below the depth when a sign just above keeps them down, as on paper
    const int64_t ys = yD + TextShift();
    DrawDepthLineDWG(ACADapp, X0, yD, XR);
    if (const std::vector<TLeaderPoint> leader = labelLeaderPath(); !leader.empty()) {
        std::vector<TPagePoint> points;
        for (const TLeaderPoint& p : leader)
            points.push_back({X0 + p.X, yD + p.Y});
        polyline(ACADapp, points);
    }
    text(ACADapp, X0 - FTextDist, ys, ShownText(LogLabel()), FontHeight, LogLabelPlace());
    const int64_t XT = X0 + FSymbolWidth + FTextDist + GlyphLead();
    if (HasTop()) {
        text(ACADapp, XT, ys, ShownText(SndDepthString(), true), FontHeight, columnText(1));
        text(ACADapp, XT, ys, ShownText(DepthString()), FontHeight, columnText(0));
    } else {
        text(ACADapp, XT, ys, ShownText(DepthString(), true), FontHeight, columnText(1));
    }
}

// --- dip: the glyph turned as on paper ---

void TInklinSymbol::DrawToDWG(TPoint OffSet, IAcadApplication& ACADapp, double FontHeight) {
    const std::array<TPoint, 6> p = RotatedGlyph();
    const TRect DR = GetDrawRect();
    const int64_t X0 = int64_t{OffSet.X} + DR.Left + GlyphLead(), XR = int64_t{OffSet.X} + DR.Right;
    const int64_t y0 = int64_t{PageY(GetDepth())} + OffSet.Y;
    const int64_t XT = X0 + FSymbolWidth / 2 + FTextDist;
    // the texts stand at ys, below the depth when a sign just above keeps them down, as on paper
    const int64_t ys = y0 + TextShift();
    DrawDepthLineDWG(ACADapp, X0 - GlyphLead(), y0, XR, leaderStart());
    auto glyphLine = [&](int A, int B) { line(ACADapp, X0 + p[A].X, y0 + p[A].Y, X0 + p[B].X, y0 + p[B].Y); };
    glyphLine(1, 2);
    glyphLine(0, 3);
    glyphLine(4, 3);
    glyphLine(3, 5);
    text(ACADapp, XT, ys, ShownText(DepthString(), true), FontHeight, columnText(1, textStart()));
    text(ACADapp, XT, ys, ShownText(AngleText()), FontHeight, columnText(0, textStart()));
}

// --- range symbols ---

void TCored::DrawToDWG(TPoint OffSet, IAcadApplication& ACADapp, double) {
    const TRect DR = GetDrawRect();
    const int64_t x = int64_t{OffSet.X} + DR.Left + 10;
    line(ACADapp, x, int64_t{OffSet.Y} + DR.Top, x, int64_t{OffSet.Y} + DR.Bottom);
}

void TConsistenceSymbol::DrawToDWG(TPoint OffSet, IAcadApplication& ACADapp, double) {
    const TRect DR = GetDrawRect();
    const int64_t X0 = int64_t{OffSet.X} + DR.Left, YT = int64_t{OffSet.Y} + DR.Top,
                  YB = int64_t{OffSet.Y} + DR.Bottom;
    const int64_t x1 = X0 + 10, x2 = X0 + 25;
    switch (FConsistence) {
    case ctBreiig:
        patternLine(ACADapp, WaveLine, {x1, YT}, {x1, YB});
        patternLine(ACADapp, WaveLine, {x2, YT}, {x2, YB});
        break;
    case ctWeich:
        patternLine(ACADapp, WaveLine, {x1, YT}, {x1, YB});
        break;
    case ctSteif: {
        const TRestore continuous = useLinetype(ACADapp, QStringLiteral("DASHED"));
        line(ACADapp, x1, YT, x1, YB);
        break;
    }
    case ctHalbfest:
        line(ACADapp, x1, YT, x1, YB);
        break;
    case ctFest:
        line(ACADapp, x1, YT, x1, YB);
        line(ACADapp, x2, YT, x2, YB);
        break;
    }
}

void TDensitySymbol::DrawToDWG(TPoint OffSet, IAcadApplication& ACADapp, double) {
    const TRect DR = GetDrawRect();
    const int64_t X0 = int64_t{OffSet.X} + DR.Left, YT = int64_t{OffSet.Y} + DR.Top,
                  YB = int64_t{OffSet.Y} + DR.Bottom;
    // the dotted lines of each grade, then its solid line (0: none)
    struct TLines {
        std::vector<int32_t> Dotted;
        int32_t Solid;
    };
    static const TLines grades[] = {{{15}, 0}, {{10, 20}, 0}, {{20}, 10}, {{10, 20}, 15}};
    const TLines& g = grades[FDensity];
    {
        const TRestore continuous = useLinetype(ACADapp, QStringLiteral("DOT"));
        for (int32_t dx : g.Dotted)
            line(ACADapp, X0 + dx, YT, X0 + dx, YB);
    }
    if (g.Solid) line(ACADapp, X0 + g.Solid, YT, X0 + g.Solid, YB);
}

void TWetSymbol::DrawToDWG(TPoint OffSet, IAcadApplication& ACADapp, double) {
    if (!SymbolLibrary) return;
    const TRect DR = GetDrawRect();
    const int32_t X0 = Clamp32(int64_t{OffSet.X} + DR.Left);
    SymbolLibrary->FillSymbolDWG(X0, Clamp32(int64_t{OffSet.Y} + DR.Top), X0,
                                 Clamp32(int64_t{OffSet.Y} + DR.Bottom), PatternID(), ACADapp);
}

void TFracSymbol::DrawToDWG(TPoint OffSet, IAcadApplication& ACADapp, double) {
    const TRect DR = GetDrawRect();
    const int64_t x = int64_t{OffSet.X} + DR.Left + 10;
    patternLine(ACADapp, ZigZagLine, {x, int64_t{OffSet.Y} + DR.Bottom}, {x, int64_t{OffSet.Y} + DR.Top});
}

// --- SPT ---

void TSPTSymbol::DrawToDWG(TPoint OffSet, IAcadApplication& ACADapp, double FontHeight) {
    const TRect DR = GetDrawRect();
    const int64_t X0 = int64_t{OffSet.X} + DR.Left, XR = int64_t{OffSet.X} + DR.Right,
                  YT = int64_t{OffSet.Y} + DR.Top, YB = int64_t{OffSet.Y} + DR.Bottom;
    const int32_t P = EffectivePunchesPerCM();
    auto L = [P](int32_t n) { return static_cast<int32_t>(int64_t(n) * 100 / P); };
    auto band = [this](double Metres) { return Metres * UnitsPerMeter / GetScale(); };
    // numbers no higher than their band
    auto numberHeight = [&](double Band) {
        const int32_t hB = Round32(Band);
        return FontHeight > hB ? std::abs(double(hB) - 4) : FontHeight;
    };
    if (FN30Only) {
        const int32_t n = Clamp32(int64_t{fschlag[1]} + fschlag[2]);
        rectangle(ACADapp, X0, YT, X0 + L(n), YT + Round32(band(0.3)), FColor);
        text(ACADapp, X0 + L(n) + 10, YT + Round32(band(0.15)), QString::number(n), numberHeight(band(0.3)),
             middleLeft());
        return;
    }
    polyline(ACADapp, {{X0, YB + 10}, {X0, YT}, {XR - 15, YT}});
    polyline(ACADapp, {{X0, YB + 25}, {X0 - 8, YB + 10}, {X0 + 8, YB + 10}, {X0, YB + 25}});
    polyline(ACADapp, {{XR, YT}, {XR - 15, YT - 8}, {XR - 15, YT + 8}, {XR, YT}});
    const double bounds[] = {0, 0.1524, 0.3048, 0.4572};
    for (int i = 0; i < 3; ++i)
        rectangle(ACADapp, X0, YT + Round32(band(bounds[i])), X0 + L(fschlag[i]),
                  YT + Round32(band(bounds[i + 1])), FColor);
    if (!FShowNumbers) return;
    const double height = numberHeight(band(0.1524));
    const double middles[] = {0.0762, 0.2286, 0.381};
    for (int i = 0; i < 3; ++i) {
        text(ACADapp, X0 + L(fschlag[i]) + 5, double(YT) + band(middles[i]), QString::number(fschlag[i]), height,
             middleLeft());
    }
}

// --- free text ---

void TFreeText::DrawToDWG(TPoint OffSet, IAcadApplication& ACADapp, double) {
    const TStreamFont font = *FFont;
    QString style = QStringLiteral("FreeTextFont");
    if (font.FontName() != FreeTextFontName || font.Bold() != FreeTextFontBold ||
        font.Italic() != FreeTextFontItalic) {
        style = QStringLiteral("FreeText%1").arg(FreeTextStyleCounter++);
        IAcadTextStyle* s = ACADapp.ActiveDocument().TextStyles().Add(style);
        s->SetFont(font.FontName(), font.Bold(), font.Italic(), 0, 1);
        s->SetHeight(font.FontHeight() / 1.8);
    }
    // wrapped to the item's width as on paper, running on below it
    const TTextBoxLayout l = FitTextBox(ShownText(), std::max(1, FWidth), 1e9, font, TextBoxMode(1));
    AcadAddTextBox(l, double(int64_t{OffSet.X} + FPosition.X),
                   double(int64_t{OffSet.Y} + FPosition.Y + TextShift()), ACADapp, style);
}

} // namespace kv
