#include "core/foundation/cad_export.h"

#include "core/foundation/page_setup.h"
#include "core/foundation/stream_font.h"
#include "core/foundation/text_box.h"
#include "platform/gdi/system_colors.h"
#include "platform/rtl/arith.h"

#include <cmath>
#include <numbers>

namespace kv {

namespace {

constexpr TColor kGridGrey = 0x808080;

IAcadModelSpace& ModelSpace(IAcadApplication& App) {
    return App.ActiveDocument().Database().ModelSpace();
}

void Colorize(IAcadEntity& E, IAcadApplication& App, TColor Color, int32_t LineWeight = 0) {
    E.SetTrueColor(*AcadColor(App, Color));
    // Pen widths are tenths of a millimetre, line weights hundredths; a width from a damaged file may
    // lie at the end of the range, so the product is formed in 64 bits
    if (LineWeight > 0) E.SetLineWeight(Clamp32(int64_t{LineWeight} * 10));
}

std::vector<double> Flat(const std::vector<TPoint>& Points, bool Close) {
    std::vector<double> result;
    result.reserve((Points.size() + 1) * 3);
    for (const TPoint& p : Points)
        result.insert(result.end(), {double(p.X), double(p.Y), 0.0});
    if (Close && !Points.empty())
        result.insert(result.end(), {double(Points[0].X), double(Points[0].Y), 0.0});
    return result;
}

// A "SOLID" hatch in FillColor bounded by a temporary boundary entity, which is removed again.
void SolidFill(IAcadApplication& App, IAcadEntity* Boundary, TColor FillColor) {
    IAcadModelSpace& ms = ModelSpace(App);
    IAcadHatch* hatch = ms.AddHatch(acHatchPatternTypePreDefined, QStringLiteral("SOLID"), true);
    hatch->AppendOuterLoop({Boundary});
    Colorize(*hatch, App, FillColor);
    Boundary->Delete();
}

// Centre, major axis vector and ratio of the ellipse inscribed in a box; false for an empty box.
bool InscribedEllipse(double X1, double Y1, double X2, double Y2, TCadPoint& Center, TCadPoint& Major,
                      double& Ratio) {
    const double w = std::abs(X2 - X1), h = std::abs(Y2 - Y1);
    if (w == 0 || h == 0) return false;
    Center = AcadPoint((X1 + X2) / 2, (Y1 + Y2) / 2);
    if (w >= h) {
        Major = AcadPoint(w / 2, 0);
        Ratio = h / w;
    } else {
        Major = AcadPoint(0, h / 2);
        Ratio = w / h;
    }
    return true;
}

} // namespace

TCadSheetLimits::TCadSheetLimits(IAcadApplication& App, const TPageSetup* Sheet)
    : FDocument(App.ActiveDocument()) {
    if (!Sheet || FDocument.Limits()) return;
    FDocument.SetLimits(Sheet->Sheet());
    FSet = true;
}

TCadSheetLimits::~TCadSheetLimits() {
    if (FSet) FDocument.SetLimits(std::nullopt);
}

TCadPoint AcadPoint(double X, double Y) {
    return TCadPoint{X, Y, 0};
}

void CartesianToPolar(double X, double Y, double& Radius, double& Angle) {
    Radius = std::sqrt(X * X + Y * Y);
    Angle = std::atan2(Y, X);
}

std::unique_ptr<IAcadAcCmColor> AcadColor(IAcadApplication& App, TColor Color) {
    const TColor rgb = ColorToRGB(Color);
    auto color = App.CreateColor();
    color->SetRGB(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
    return color;
}

IAcadText* AcadAddText(const TCadPoint& Point, const QString& Text, IAcadApplication& App, double Height,
                       const QString& StyleName) {
    IAcadText* text = ModelSpace(App).AddText(Text, Point, Height);
    if (!StyleName.isEmpty()) text->SetStyleName(StyleName);
    Colorize(*text, App, clBlack);
    return text;
}

void AcadAddTextBox(const TTextBoxLayout& Layout, double Left, double Top, IAcadApplication& App,
                    const QString& StyleName) {
    const double height = std::abs(double(Layout.FontHeight)) / 1.8;
    for (const TTextBoxLine& line : Layout.Lines) {
        const TCadPoint at = AcadPoint(Left + line.X, -(Top + line.Y));
        IAcadText* t = AcadAddText(at, line.Text, App, height, StyleName);
        t->SetAlignment(acAlignmentTopLeft);
        t->SetTextAlignmentPoint(at);
    }
}

IAcadMText* AcadAddMText(const TCadPoint& Point, double Width, const QString& Text, const TStreamFont* Font,
                         IAcadApplication& App, const QString& StyleName, double Height) {
    IAcadMText* mtext = ModelSpace(App).AddMText(Point, Width, Text);
    if (!StyleName.isEmpty()) mtext->SetStyleName(StyleName);
    mtext->SetAttachmentPoint(acAttachmentPointTopLeft);
    if (Font) mtext->SetHeight(Font->FontHeight() / 1.8);
    if (Height != -1) mtext->SetHeight(Height);
    Colorize(*mtext, App, clBlack);
    return mtext;
}

IAcadLine* AcadAddLine(const TCadPoint& P1, const TCadPoint& P2, TColor Color, IAcadApplication& App,
                       int32_t LineWeight) {
    IAcadLine* line = ModelSpace(App).AddLine(P1, P2);
    Colorize(*line, App, Color, LineWeight);
    return line;
}

void AcadAddRectangle(const TCadPoint& P1, const TCadPoint& P2, TColor LineColor, IAcadApplication& App,
                      bool Transparent, TColor FillColor, int32_t LineWeight) {
    IAcadModelSpace& ms = ModelSpace(App);
    if (!Transparent && FillColor != clWhite) {
        IAcadSolid* solid = ms.AddSolid(AcadPoint(P1.X, P1.Y), AcadPoint(P2.X, P1.Y), AcadPoint(P1.X, P2.Y),
                                        AcadPoint(P2.X, P2.Y));
        Colorize(*solid, App, FillColor);
    }
    IAcadLWPolyline* outline =
        ms.AddPolyline({P1.X, P1.Y, 0, P2.X, P1.Y, 0, P2.X, P2.Y, 0, P1.X, P2.Y, 0, P1.X, P1.Y, 0});
    Colorize(*outline, App, LineColor, LineWeight);
}

void AcadAddCircle(const TCadPoint& Center, double Radius, TColor LineColor, IAcadApplication& App,
                   bool Transparent, TColor FillColor, int32_t LineWeight) {
    IAcadModelSpace& ms = ModelSpace(App);
    if (!Transparent) SolidFill(App, ms.AddCircle(Center, Radius), FillColor);
    Colorize(*ms.AddCircle(Center, Radius), App, LineColor, LineWeight);
}

void AcadAddEllipse(const TCadPoint& P1, const TCadPoint& P2, TColor LineColor, IAcadApplication& App,
                    bool Transparent, TColor FillColor, int32_t LineWeight) {
    TCadPoint center, major;
    double ratio = 1;
    if (!InscribedEllipse(P1.X, P1.Y, P2.X, P2.Y, center, major, ratio)) return;
    IAcadModelSpace& ms = ModelSpace(App);
    if (!Transparent) SolidFill(App, ms.AddEllipse(center, major, ratio), FillColor);
    Colorize(*ms.AddEllipse(center, major, ratio), App, LineColor, LineWeight);
}

void AcadAddPolyline(const std::vector<TPoint>& Points, TColor LineColor, IAcadApplication& App,
                     int32_t LineWeight) {
    if (Points.size() < 2) return;
    Colorize(*ModelSpace(App).AddPolyline(Flat(Points, false)), App, LineColor, LineWeight);
}

void AcadAddPolygon(const std::vector<TPoint>& Points, TColor LineColor, IAcadApplication& App,
                    bool Transparent, TColor FillColor, int32_t LineWeight) {
    if (Points.empty()) return;
    IAcadModelSpace& ms = ModelSpace(App);
    const std::vector<double> closed = Flat(Points, true);
    // A fill needs an area: fewer than three points bound none.
    if (!Transparent && FillColor != clWhite && Points.size() >= 3)
        SolidFill(App, ms.AddPolyline(closed), FillColor);
    Colorize(*ms.AddPolyline(closed), App, LineColor, LineWeight);
}

void AcadAddPatternHatch(const std::vector<TPoint>& Points, const QString& PatternName, double Scale,
                         IAcadApplication& App) {
    if (Points.empty()) return;
    IAcadModelSpace& ms = ModelSpace(App);
    IAcadLWPolyline* boundary = ms.AddPolyline(Flat(Points, true));
    IAcadHatch* hatch = nullptr;
    try {
        hatch = ms.AddHatch(acHatchPatternTypePreDefined, PatternName, true);
        hatch->AppendOuterLoop({boundary});
        hatch->SetPatternScale(Scale);
    } catch (...) {
        if (hatch) hatch->Delete();
        boundary->Delete();
        throw;
    }
    Colorize(*hatch, App, clBlack);
    boundary->Delete();
}

void AcadAddEllipseArc(double X1, double Y1, double X2, double Y2, double X3, double Y3, double X4, double Y4,
                       TColor Color, IAcadApplication& App, int32_t LineWeight) {
    TCadPoint center, major;
    double ratio = 1;
    if (!InscribedEllipse(X1, Y1, X2, Y2, center, major, ratio)) return;
    const double axis = major.X != 0 ? 0 : std::numbers::pi / 2;
    auto fromAxis = [&](double X, double Y) {
        double a = std::atan2(Y - center.Y, X - center.X) - axis;
        if (a < 0) a += 2 * std::numbers::pi;
        return a;
    };
    IAcadEllipse* arc = ModelSpace(App).AddEllipse(center, major, ratio);
    arc->SetStartAngle(fromAxis(X3, Y3));
    arc->SetEndAngle(fromAxis(X4, Y4));
    Colorize(*arc, App, Color, LineWeight);
}

void AcadDrawGrid(IAcadApplication& App, const TRect& Rect, int32_t MinorX, int32_t MajorX, int32_t MinorY,
                  int32_t MajorY) {
    if (MinorX <= 0) MinorX = MajorX;
    if (MinorY <= 0) MinorY = MajorY;
    auto colorOf = [](int64_t Distance, int32_t Major) {
        return Major > 0 && Distance % Major == 0 ? clBlack : kGridGrey;
    };
    // Both steps of an axis 0 or less: that axis gets no lines (stepping by 0 would never end).
    if (MinorX > 0) {
        for (int64_t x = int64_t(Rect.Left) + MinorX; x < Rect.Right; x += MinorX)
            AcadAddLine(AcadPoint(double(x), Rect.Top), AcadPoint(double(x), Rect.Bottom),
                        colorOf(x - Rect.Left, MajorX), App);
    }
    if (MinorY > 0) {
        if (Rect.Top < 0) {
            for (int64_t y = int64_t(Rect.Top) - MinorY; y > Rect.Bottom; y -= MinorY)
                AcadAddLine(AcadPoint(Rect.Left, double(y)), AcadPoint(Rect.Right, double(y)),
                            colorOf(Rect.Top - y, MajorY), App);
        } else {
            for (int64_t y = int64_t(Rect.Top) + MinorY; y < Rect.Bottom; y += MinorY)
                AcadAddLine(AcadPoint(Rect.Left, double(y)), AcadPoint(Rect.Right, double(y)),
                            colorOf(y - Rect.Top, MajorY), App);
        }
    }
    AcadAddRectangle(AcadPoint(Rect.Left, Rect.Top), AcadPoint(Rect.Right, Rect.Bottom), clBlack, App, true,
                     clWhite);
}

} // namespace kv
