// Drawing of a layer on paper, on the screen and into CAD drawings; its hit outline and fill colours.

#include "core/column/layer.h"

#include "core/foundation/cad_export.h"
#include "core/foundation/canvas_text.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/gdi_helpers.h"
#include "core/foundation/letter_shapes.h"
#include "core/foundation/stream_font.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/foundation/text_box.h"
#include "core/settings/settings_variables.h"
#include "platform/cad/cad_entities.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/canvas.h"
#include "platform/rtl/arith.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace kv {

namespace {

/// Width of the slanted part of a depth line (drawing units).
constexpr int32_t DepthLineSlant = 50;

/// How far the depth label of a layer H high must move below its bottom when the label above ended
/// TextTop below the layer's top and a label is TH high.
template <class T> T depthLabelShift(T H, T TH, T TextTop) {
    return H < TH + TextTop ? TH + TextTop - H : T(0);
}

/// The depth line from the column's boundary at (X1, Yb) back to X0, slanting down by Shift; with
/// Offset > 0 (and room for it) it first runs Offset straight along the boundary. A pushed-down line
/// slants only right of LabelRight (the end of the depth label standing on it), so that it never runs
/// through the label's last digits (steeper where the room is short).
std::vector<TD2DPoint2F> depthLinePoints(float X0, float X1, float Yb, float Shift, float Offset, float Slant,
                                         bool UseOffset, float LabelRight) {
    const float top = UseOffset ? X1 - Offset : X1;
    const float low = Shift != 0 ? std::min(std::max(top - Slant, LabelRight), top) : top - Slant;
    if (UseOffset) return {{X1, Yb}, {top, Yb}, {low, Yb + Shift}, {X0, Yb + Shift}};
    return {{X1, Yb}, {low, Yb + Shift}, {X0, Yb + Shift}};
}

/// Room between a depth label and the slant of its line (1/10 mm).
constexpr int32_t DepthLabelGap = 5;

/// How far a layer's description keeps above the line that ends it (the line below it), its descenders
/// and the line's own half width included (1/10 mm); the same on paper and on screen, so that both break
/// and place the descriptions alike.
double DescriptionClear() {
    return std::max(LineWidth, 0) / 2.0 + 3;
}

/// A depth label: one line standing on the foot of its box.
TTextBoxFormat depthLabelFormat() {
    TTextBoxFormat f;
    f.Centred = false;
    f.Bottom = true;
    return f;
}

std::vector<TPoint> toPoints(const std::vector<TD2DPoint2F>& P) {
    std::vector<TPoint> r;
    for (const TD2DPoint2F& p : P)
        r.push_back({Round32(p.x), Round32(p.y)});
    return r;
}

QStringList parts(const QString& Text) {
    return Text.split(QChar(','));
}

/// The closed outline through a layer's fourteen shape points.
TD2DGeometryPtr outlineGeometry(const std::array<TD2DPoint2F, 14>& Pts) {
    auto shape = D2DFactory().CreatePathGeometry();
    auto sink = shape->Open();
    sink->BeginFigure(Pts[0], TD2DFigureBegin::Filled);
    sink->AddLines(&Pts[1], 13);
    sink->EndFigure(TD2DFigureEnd::Closed);
    sink->Close();
    return shape;
}

/// Room between a right sign's box and the leader that runs past it (1/10 mm).
constexpr double LeaderGap = 3;

/// How far a description's leader runs straight along its layer's top (Top, below the column's zero line)
/// from the column's right edge (ColumnRight) before it slants down to its text at TextTop: past every
/// sign right of the column whose box lies between the two depths, so that the slant crosses none of
/// them; at most to the lane at the end of the signs' room (Room wide). 0 for a leader that does not
/// slant or has no sign in its way. Drawing units.
double leaderRun(const std::vector<TRect>& Boxes, double ColumnRight, double Room, double Top, double TextTop) {
    if (TextTop <= Top) return 0;
    double run = 0;
    for (const TRect& b : Boxes)
        if (b.Top < TextTop && b.Bottom > Top) run = std::max(run, double(b.Right) - ColumnRight + LeaderGap);
    return std::clamp(run, 0.0, std::max(0.0, Room - DescriptionLeaderLane + LeaderGap));
}

/// A description's leader in the layer's frame (drawing units): from the column's right edge (X0) along
/// the layer's top (Top) past the signs in its way (leaderRun), then slanting down to its text's top at
/// the end of the signs' room (X0 + Room, TextTop) and on to End; the part along the top broken behind
/// the signs' texts it would run through. One polyline a piece.
std::vector<std::vector<TD2DPoint2F>> leaderPieces(double X0, double Top, double TextTop, double Room, double End,
                                                   const std::vector<TRect>& Boxes, const std::vector<TRect>& Texts) {
    const double run = leaderRun(Boxes, X0, Room, Top, TextTop);
    const bool slants = TextTop > Top;
    const double straightEnd = slants ? X0 + run : X0 + Room;
    std::vector<TD2DPoint2F> rest;
    if (slants) rest.push_back({float(X0 + Room), float(TextTop)});
    rest.push_back({float(End), float(TextTop)});
    std::vector<std::pair<double, double>> gaps;
    for (const TRect& t : Texts)
        if (t.Top < Top && Top < t.Bottom && t.Right + LeaderGap > X0 && t.Left - LeaderGap < straightEnd)
            gaps.push_back({t.Left - LeaderGap, t.Right + LeaderGap});
    std::sort(gaps.begin(), gaps.end());
    std::vector<std::vector<TD2DPoint2F>> pieces;
    double x = X0;
    for (const auto& [from, to] : gaps) {
        if (from > x) pieces.push_back({{float(x), float(Top)}, {float(from), float(Top)}});
        x = std::max(x, to);
    }
    std::vector<TD2DPoint2F> last{{float(std::min(x, straightEnd)), float(Top)}};
    if (x < straightEnd) last.push_back({float(straightEnd), float(Top)});
    last.insert(last.end(), rest.begin(), rest.end());
    pieces.push_back(std::move(last));
    return pieces;
}

/// The soil group's ovals and the soil class's boxes on paper: their widths, the step from one to the
/// next and the first one's distance from its column's left edge (1/10 mm).
constexpr int32_t GroupOvalWidth = LetterOvalWidth;
constexpr int32_t ClassBoxWidth = LetterBoxWidth;
constexpr int32_t LetterShapeStep = 80;
constexpr int32_t LetterShapeInset = 2;

/// The letters of a layer's soil groups or classes (Text, split at its commas) that stand in their
/// column, one shape each at the shapes' step from the column's left: as many as end within Room (from
/// the column's left, 1/10 mm); when not all of them do, the last that does ends in "…" and Cut is set.
QStringList shapesInRoom(const QString& Text, double Room, int32_t ShapeWidth, bool& Cut) {
    QStringList p = Text.split(QChar(','));
    const double free = Room - LetterShapeInset - ShapeWidth;
    const double most = free < 0 ? 0 : std::floor(free / LetterShapeStep) + 1;
    if (double(p.size()) <= most) return p;
    Cut = true;
    p = p.mid(0, qsizetype(most));
    if (!p.isEmpty()) p.back() += QStringLiteral("\u2026");
    return p;
}

/// The ovals of a layer's soil groups and the boxes of its classes as they stand: the groups in their
/// column up to the classes' column when the layer shows classes, else up to Right; the classes up to
/// Right (the sheet's frame), each in the layer's frame from GroupLeft and ClassLeft (1/10 mm).
struct TLetterShapes {
    QStringList Groups, Classes;
    bool Cut = false;
};
TLetterShapes letterShapes(const QString& Groups, const QString& Classes, double GroupLeft, double ClassLeft,
                           double Right) {
    TLetterShapes s;
    if (!Groups.isEmpty())
        s.Groups = shapesInRoom(Groups, (Classes.isEmpty() ? Right : std::min(Right, ClassLeft)) - GroupLeft,
                                GroupOvalWidth, s.Cut);
    if (!Classes.isEmpty()) s.Classes = shapesInRoom(Classes, Right - ClassLeft, ClassBoxWidth, s.Cut);
    // letters that do not fit their shape even set smaller end in "…": said as well
    double dx = 0, dy = 0;
    for (const QString& g : s.Groups)
        s.Cut = s.Cut || LetterShapeText(g, true, dx, dy).Cut;
    for (const QString& c : s.Classes)
        s.Cut = s.Cut || LetterShapeText(c, false, dx, dy).Cut;
    return s;
}

/// Whether a layer's soil-group ovals and soil-class boxes, their foot at Bottom, are drawn: not when
/// its texts were left out at the sheet's foot (all of them would stand at the same place there) nor when
/// they would reach past that foot; then the cut is said as for the texts.
bool shapesFit(TTextFoot* Foot, double Bottom, bool ShowGroup, bool ShowClass) {
    if (!Foot || !(ShowGroup || ShowClass)) return true;
    if (!Foot->Skip && Bottom <= Foot->Y) return true;
    Foot->Cut = true;
    return false;
}

} // namespace

// --- colours ---

bool TLayer::secondaryColors(int32_t& PercentageLeft, TColor& ColorRight) const {
    const TSymbolList& lib = *SymbolLibrary;
    if (FNBA1 > 0) {
        ColorRight = lib.GetSymbolColor(FNBA1);
        PercentageLeft = 70;
        if (TSymbol* s = lib.GetSymbol(FNBA1)) {
            if (FName.contains(s->ShortNameNBA + QChar('\'')) ||
                FName.contains(QStringLiteral("schwach ") + s->NameNBA))
                PercentageLeft = 80;
            else if (FName.contains(s->ShortNameNBA + QChar('#')) ||
                     FName.contains(QStringLiteral("stark ") + s->NameNBA))
                PercentageLeft = 60;
        }
        return true;
    }
    if (FNBA2 > 0) {
        ColorRight = lib.GetSymbolColor(FNBA2);
        PercentageLeft = 80;
        return true;
    }
    return false;
}

void TLayer::DetermineColors(int32_t& PercentageLeft, TColor& ColorLeft, TColor& ColorRight) const {
    ColorLeft = ColorRight = clNone;
    PercentageLeft = 100;
    if (!ColorPrint || !SymbolLibrary) return;
    const TSymbolList& lib = *SymbolLibrary;
    auto plainHBA1 = [this] { return (FHBA1 >= 303 && FHBA1 <= 320) || (FHBA1 >= 700 && FHBA1 <= 799); };
    ColorLeft = lib.GetSymbolColor(FHBA1);
    if (FHBA1 == 61 && (FHBA2 > 0 || FNBA1 > 0 || FNBA2 > 0)) {
        PercentageLeft = 50;
        ColorRight = lib.GetSymbolColor(SoilPattern()[2].Pattern);
        return;
    }
    if (FHBA2 > 0) {
        if (plainHBA1()) {
            PercentageLeft = 100;
            return;
        }
        ColorRight = lib.GetSymbolColor(FHBA2);
        if (ColorRight != ColorLeft)
            PercentageLeft = 50;
        else if (secondaryColors(PercentageLeft, ColorRight) && PercentageLeft < 70)
            PercentageLeft = 70;
        return;
    }
    secondaryColors(PercentageLeft, ColorRight);
    if (PercentageLeft < 100 && plainHBA1()) PercentageLeft = 50;
}

// --- pattern column ---

void TLayer::DrawSoil(TPoint OffSet, TCanvas& Canvas) {
    const TRect r = GetDrawRect();
    const int32_t x1 = Clamp32(int64_t{OffSet.X} + FDepthWidth), x2 = Clamp32(int64_t{x1} + FProfilWidth);
    const int32_t y1 = Clamp32(int64_t{OffSet.Y} + r.Top), y2 = Clamp32(int64_t{OffSet.Y} + r.Bottom);
    int32_t pct = 100;
    TColor left = clNone, right = clNone;
    DetermineColors(pct, left, right);
    if (SymbolLibrary) SymbolLibrary->DrawArea(x1, y1, x2, y2, Canvas, SoilPattern(), left, right, pct);
    Canvas.Brush().Style = bsClear;
    Canvas.Pen().Style = psSolid;
    Canvas.Pen().Color = clBlack;
    Canvas.Pen().Width = LineWidth;
    PolygonRect(Canvas, x1, y1, x2, y2);
}

void TLayer::DrawSoilRectangle(TDirect2DCanvas& Canvas, const TD2DRectF& R) {
    int32_t pct = 100;
    TColor left = clNone, right = clNone;
    DetermineColors(pct, left, right);
    if (SymbolLibrary)
        SymbolLibrary->DrawArea(R, Canvas, SoilPattern(), left, right, static_cast<float>(pct));
    Canvas.RenderTarget().DrawRectangle(R, BlackBrush().get(), 1.0f);
}

void TLayer::DrawSoilDWG(TPoint OffSet, IAcadApplication& ACADapp, bool OutSideDrawing) {
    const TRect r = GetDrawRect();
    const int32_t x1 = Clamp32(int64_t{OffSet.X} + FDepthWidth), x2 = Clamp32(int64_t{x1} + FProfilWidth);
    const int32_t y1 = Clamp32(int64_t{OffSet.Y} + r.Top), y2 = Clamp32(int64_t{OffSet.Y} + r.Bottom);
    int32_t pct = 100;
    TColor left = clNone, right = clNone;
    DetermineColors(pct, left, right);
    if (SymbolLibrary)
        SymbolLibrary->DrawAreaDWG(x1, y1, x2, y2, ACADapp, SoilPattern(), OutSideDrawing, left, right, pct);
    AcadAddRectangle(AcadPoint(x1, -y1), AcadPoint(x2, -y2), clBlack, ACADapp, true, clWhite, LineWidth);
}

// --- paper ---

int32_t TLayer::DrawLayer(TPoint OffSet, TCanvas& Canvas, int32_t TextTop, bool, bool ShowGroup,
                          bool ShowClass, TTextFoot* Foot) {
    const TRect R = GetDrawRect();
    const int32_t X = OffSet.X, Y = OffSet.Y;
    Canvas.Pen().Style = psSolid;
    Canvas.Pen().Width = LineWidth;
    Canvas.Pen().Color = clBlack;
    Canvas.Brush().Color = clWhite;
    Canvas.Brush().Style = bsClear;

    // positions from stored widths and depths are formed in 64 bits and saturate
    const int64_t top = int64_t{R.Top} + Y, bottom = int64_t{R.Bottom} + Y, textTop = top + TextTop;
    int32_t overflow = 0;
    const int64_t left = int64_t{X} + FDepthWidth + FProfilWidth + signRoom();
    if (descRoom() > 0) {
        TStreamFont font;
        font.Assign(Canvas.Font());
        if (Foot && Foot->Skip) {
            // left out: the texts below still start below the last one placed
            Foot->Cut = Foot->Cut || !Description().trimmed().isEmpty();
            overflow = Clamp32(std::max<int64_t>(0, textTop - bottom));
        } else {
            const double room = Foot ? Foot->Y - double(textTop) : std::numeric_limits<double>::infinity();
            double over = 0;
            const TTextBoxLayout l =
                FitRunningText(Description(), descRoom(), double(bottom - textTop), room, font, true,
                               Foot && Foot->Below, DescriptionClear(), &over);
            DrawTextBoxLayout(Canvas, l, font, Clamp32(left), Clamp32(textTop), true);
            font.GetFont(Canvas.Font());
            overflow = Clamp32(static_cast<int64_t>(std::ceil(over)));
            if (Foot) Foot->Cut = Foot->Cut || l.Cut;
        }
    }

    const double column = double(int64_t{R.Left} + FDepthWidth + FProfilWidth);
    for (const auto& piece : leaderPieces(column, R.Top, double(R.Top) + TextTop, signRoom(),
                                          column + signRoom() + descRoom(), RightSignBoxes, RightSignTexts)) {
        std::vector<TPoint> line;
        for (const TD2DPoint2F& p : piece)
            line.push_back({ClampFar(int64_t{X} + std::llround(p.x)), ClampFar(int64_t{Y} + std::llround(p.y))});
        Canvas.Polyline(line);
    }

    const int32_t y = ClampFar((bottom + overflow - textTop) / 2 + textTop - 25);
    const int64_t right = int64_t{R.Right} + X;
    if (!shapesFit(Foot, double(y) + LetterShapeHeight, ShowGroup && !FSoilGroup.isEmpty(),
                   ShowClass && !fSoilClass.isEmpty())) {
        TDrawItem::DrawMarked(OffSet, Canvas);
        return overflow;
    }
    // the shapes stay in their columns and within the sheet's frame
    const int64_t groupLeft = int64_t{R.Right} - FGroupWidth - fClassWidth, classLeft = int64_t{R.Right} - fClassWidth;
    const TLetterShapes shapes =
        letterShapes(ShowGroup ? FSoilGroup : QString(), ShowClass ? fSoilClass : QString(), double(groupLeft),
                     double(classLeft), ShapesRight);
    if (Foot && shapes.Cut) Foot->Cut = true;
    for (int i = 0; i < shapes.Groups.size(); ++i) {
        Canvas.Pen().Width = LineWidth;
        DrawLetterEllipse(Canvas, ClampFar(right - FGroupWidth - fClassWidth + LetterShapeInset + LetterShapeStep * i),
                          y, shapes.Groups[i]);
    }
    for (int i = 0; i < shapes.Classes.size(); ++i) {
        Canvas.Pen().Width = LineWidth;
        DrawLetterBox(Canvas, ClampFar(right - fClassWidth + LetterShapeInset + LetterShapeStep * i), y,
                      shapes.Classes[i]);
    }
    TDrawItem::DrawMarked(OffSet, Canvas);
    return overflow;
}

int32_t TLayer::DrawDepthLayer(TPoint OffSet, TCanvas& Canvas, int32_t TextTop, bool IsLast, double Foot) {
    const TRect R = GetDrawRect();
    Canvas.Pen().Style = psSolid;
    Canvas.Pen().Width = LineWidth;
    Canvas.Pen().Color = clBlack;
    Canvas.Brush().Color = clWhite;
    Canvas.Brush().Style = bsClear;
    const int32_t x0 = Clamp32(int64_t{R.Left} + OffSet.X), x1 = Clamp32(int64_t{x0} + FDepthWidth);
    const int32_t yb = Clamp32(int64_t{R.Bottom} + OffSet.Y);
    // the labels measured as the text boxes set them, alike on paper and on screen
    TStreamFont font;
    font.Assign(Canvas.Font());
    const int32_t th = Round32(std::ceil(TextBoxLineHeight(font)));
    const int32_t shift = Clamp32(depthLabelShift<int64_t>(int64_t{R.Bottom} - R.Top, th, TextTop));
    if (!IsLast && double(yb) + shift <= Foot) {
        const bool useOffset = DepthLineOffset > 0 && int64_t{DepthLineOffset} + DepthLineSlant < FDepthWidth;
        Canvas.Polyline(toPoints(depthLinePoints(x0, x1, yb, shift, DepthLineOffset, DepthLineSlant, useOffset,
                                                 float(x0 + TextBoxWidth(DepthString(), font)) + DepthLabelGap)));
        // on its line, in the depth column
        const int64_t bottom = int64_t{yb} + shift;
        const int64_t h = th;
        DrawTextBox(Canvas, DepthString(), TRect{x0, Clamp32(bottom - h), x1, Clamp32(bottom)}, font,
                    depthLabelFormat());
    }
    return shift;
}

// --- screen ---

float TLayer::DrawLayer(TDirect2DCanvas& Canvas, float TextTop, bool, bool ShowGroup, bool ShowClass,
                        TTextFoot* Foot) {
    TD2DRenderTarget& rt = Canvas.RenderTarget();
    const TD2DMatrix3x2F t0 = rt.GetTransform();
    rt.SetTransform(GetTransformation() * t0);
    const TD2DRectF DR = GetDIP_Rect();
    // The outline is finished by DrawDepthLayer after this drawing; the hover fill and the selection
    // frame drawn here use the last one, its lower points moved to the layer's bottom as it is now.
    if (ShapeGeometry && ShapePts[9].y != DR.bottom) {
        const float d = DR.bottom - ShapePts[9].y;
        for (size_t i = 7; i <= 13; ++i)
            ShapePts[i].y += d;
        ShapeGeometry = outlineGeometry(ShapePts);
    }
    DrawHovered(Canvas);
    Canvas.Pen().Style = psSolid;
    Canvas.Pen().Width = 1;
    Canvas.Pen().Color = clBlack;
    Canvas.Brush().Color = clWhite;
    Canvas.Brush().Style = bsClear;

    // sums of stored widths in 64 bits: a damaged file may hold widths at the ends of the range
    const int64_t column = int64_t{FDepthWidth} + FProfilWidth;
    const float xL = MM10ToDIP(static_cast<float>(column + signRoom()));
    const float xR = MM10ToDIP(static_cast<float>(column + signRoom() + descRoom()));
    float overflow = 0;
    if (descRoom() > 0) {
        const TStreamFont font = StreamFontOfScreen(Canvas);
        // laid out in 1/10 mm from the layer's own depths, as on paper, so that the lines, the room down to
        // the foot and the overflow handed on are the paper's
        constexpr double ToPage = 254.0 / 96.0;
        const double textTop = std::round(double(TextTop) * ToPage);
        const double height = double(int64_t{GetDrawRect().Bottom} - GetDrawRect().Top) - textTop;
        if (Foot && Foot->Skip) {
            Foot->Cut = Foot->Cut || !Description().trimmed().isEmpty();
            overflow = static_cast<float>(std::max(0.0, -height) / ToPage);
        } else {
            const double room =
                Foot ? Foot->Y - double(GetDrawRect().Top) - textTop : std::numeric_limits<double>::infinity();
            double over = 0;
            // the width as on paper, so that the lines break at the same words
            const TTextBoxLayout l = FitRunningText(Description(), double(descRoom()), height, room, font,
                                                    true, Foot && Foot->Below, DescriptionClear(), &over);
            D2DDrawTextBoxLayout(Canvas, l, font, TD2DPoint2F{xL, TextTop}, true);
            D2DSetFont(&font, &Canvas);
            overflow = static_cast<float>(std::ceil(over) / ToPage);
            if (Foot) Foot->Cut = Foot->Cut || l.Cut;
        }
    }

    const float y = (DR.bottom - TextTop + overflow) / 2 + TextTop;
    // the shapes' foot in 1/10 mm below the layers' origin, as the paper measures it
    const bool shapes =
        shapesFit(Foot, (double(y) + 11.0) * 254.0 / 96.0 + double(GetDrawRect().Top),
                  ShowGroup && !FSoilGroup.isEmpty(), ShowClass && !fSoilClass.isEmpty());
    if (shapes) {
        // as on paper: in their columns and within the sheet's frame, at the paper's places
        const double groupLeft = double(column) + signRoom() + descRoom();
        const TLetterShapes placed =
            letterShapes(ShowGroup ? FSoilGroup : QString(), ShowClass ? fSoilClass : QString(), groupLeft,
                         groupLeft + FGroupWidth, ShapesRight);
        if (Foot && placed.Cut) Foot->Cut = true;
        for (int i = 0; i < placed.Groups.size(); ++i)
            D2DLabelBox(Canvas, {xR + MM10ToDIP(float(LetterShapeInset + LetterShapeStep * i)), y}, placed.Groups[i],
                        true);
        for (int i = 0; i < placed.Classes.size(); ++i)
            D2DLabelBox(Canvas,
                        {xR + MM10ToDIP(float(int64_t{FGroupWidth} + LetterShapeInset + LetterShapeStep * i)), y},
                        placed.Classes[i], false);
    }

    const TD2DPoint2F p4{MM10ToDIP(static_cast<float>(column)), 0};
    const TD2DPoint2F p5{p4.x + MM10ToDIP(static_cast<float>(signRoom())), TextTop};
    const TD2DPoint2F q{p5.x + MM10ToDIP(static_cast<float>(descRoom())), TextTop};
    if (F2ndDepth > 0) {
        // laid out in 1/10 mm as on paper, drawn in the layer's frame
        const double top = GetDrawRect().Top;
        for (const auto& piece :
             leaderPieces(double(column), top, top + std::round(double(TextTop) * 254.0 / 96.0), signRoom(),
                          double(column) + signRoom() + descRoom(), RightSignBoxes, RightSignTexts)) {
            std::vector<TD2DPoint2F> line;
            for (const TD2DPoint2F& p : piece)
                line.push_back({MM10ToDIP(p.x), p.y > top ? TextTop : MM10ToDIP(float(p.y - top))});
            D2DPolyline(Canvas, line);
        }
    }

    const float xEnd = q.x + MM10ToDIP(static_cast<float>(int64_t{FGroupWidth} + fClassWidth));
    ShapePts[4] = p4;
    ShapePts[5] = p5;
    ShapePts[6] = {xEnd, TextTop};
    ShapePts[7] = {xEnd, DR.bottom + overflow};
    ShapePts[8] = {p5.x, DR.bottom + overflow};
    ShapePts[9] = {p4.x, DR.bottom};

    DrawSoilRectangle(Canvas,
                      TD2DRectF{MM10ToDIP(static_cast<float>(FDepthWidth)), 0,
                                MM10ToDIP(static_cast<float>(column)), DR.bottom});
    TDrawItem::DrawMarked(Canvas);
    rt.SetTransform(t0);
    return overflow;
}

float TLayer::DrawDepthLayer(TDirect2DCanvas& Canvas, float TextTop, bool IsLast, double Foot) {
    TD2DRenderTarget& rt = Canvas.RenderTarget();
    const TD2DMatrix3x2F t0 = rt.GetTransform();
    rt.SetTransform(GetTransformation() * t0);
    Canvas.Pen().Style = psSolid;
    Canvas.Pen().Width = 1;
    Canvas.Pen().Color = clBlack;
    const TD2DRectF DR = GetDIP_Rect();
    const float dw = MM10ToDIP(static_cast<float>(FDepthWidth));
    const float yb = DR.bottom;
    const float o = MM10ToDIP(static_cast<float>(DepthLineOffset));
    const float f = MM10ToDIP(static_cast<float>(DepthLineSlant));
    // as on paper
    const TStreamFont font = StreamFontOfScreen(Canvas);
    const float th = MM10ToDIP(static_cast<float>(std::ceil(TextBoxLineHeight(font))));
    const float shift = FDepthWidth != 0 ? depthLabelShift<float>(yb, th, TextTop) : 0.0f;
    const bool useOffset = DepthLineOffset > 0 && int64_t{DepthLineOffset} + DepthLineSlant < FDepthWidth;
    // the foot in 1/10 mm below the column's origin, as on paper
    const bool above = double(GetDrawRect().Bottom) + std::round(double(shift) * 254.0 / 96.0) <= Foot;
    if (!IsLast && FDepthWidth != 0 && above) {
        D2DPolyline(Canvas,
                    depthLinePoints(0, dw, yb, shift, o, f, useOffset,
                                    MM10ToDIP(static_cast<float>(TextBoxWidth(DepthString(), font) + DepthLabelGap))));
        // on its line, in the depth column
        const float h = th;
        D2DDrawTextBox(Canvas, DepthString(), TD2DRectF{0, yb + shift - h, dw, yb + shift}, font,
                       depthLabelFormat());
    }
    rt.SetTransform(t0);

    if (FDepthWidth != 0) {
        // The notches follow the depth lines as drawn with the offset; without it the offset is 0.
        const float oo = useOffset ? o : 0.0f;
        ShapePts[0] = {0, TextTop};
        ShapePts[1] = {dw - f - oo, TextTop};
        ShapePts[2] = {dw - oo, 0};
        ShapePts[3] = {dw, 0};
        ShapePts[10] = {dw, yb};
        ShapePts[11] = {dw - oo, yb};
        ShapePts[12] = {dw - f - oo, yb + shift};
        ShapePts[13] = {0, yb + shift};
    } else {
        for (int i : {0, 1, 2, 3})
            ShapePts[static_cast<size_t>(i)] = {0, 0};
        for (int i : {10, 11, 12, 13})
            ShapePts[static_cast<size_t>(i)] = {0, yb};
    }
    ShapeGeometry = outlineGeometry(ShapePts);
    auto border = D2DFactory().CreatePathGeometry();
    {
        auto sink = border->Open();
        sink->BeginFigure(ShapePts[10], TD2DFigureBegin::Filled);
        sink->AddLine(ShapePts[9]);
        sink->EndFigure(TD2DFigureEnd::Open);
        sink->Close();
    }
    LowerBorder = border;
    return shift;
}

TD2DMatrix3x2F TLayer::GetTransformation() const {
    return TD2DMatrix3x2F::Translation(0, MM10ToDIP(static_cast<float>(F2ndDepth * UnitsPerMeter / FScale)));
}

TD2DRectF TLayer::GetDIP_Rect() const {
    return TD2DRectF{0, 0, MM10ToDIP(static_cast<float>(TotalWidth())),
                     MM10ToDIP(static_cast<float>((FDepth - F2ndDepth) * UnitsPerMeter / FScale))};
}

TCursorPos TLayer::D2IsHit(TD2DPoint2F Coordinates, const TD2DMatrix3x2F& Transform, TDrawItem*& HitItem) {
    HitItem = nullptr;
    const TD2DMatrix3x2F m = GetTransformation() * Transform;
    if (LowerBorder && LowerBorder->FillContainsPoint(Coordinates, m, 2.5f)) {
        HitItem = this;
        return cpOnBorder;
    }
    if (ShapeGeometry && ShapeGeometry->FillContainsPoint(Coordinates, m, 0.25f)) {
        HitItem = this;
        return cpInLayer;
    }
    return cpNone;
}

// --- CAD ---

int32_t TLayer::DrawLayerToDWG(IAcadApplication& ACADapp, TPoint OffSet, int32_t TextTop, bool,
                               bool ShowGroup, bool ShowClass, double FontHeight) {
    // positions are formed in 64 bits (or doubles) and saturated: a damaged file may place a layer at
    // the end of the coordinate range
    const TRect R = GetDrawRect();
    const int64_t X = OffSet.X, Y = OffSet.Y;
    int32_t overflow = 0;
    if (descRoom() > 0) {
        const double top = double(R.Top) + Y + TextTop + 3;
        const double bottom = double(R.Bottom) + Y - 3;
        const double x = double(X) + FDepthWidth + FProfilWidth + signRoom();
        QString text = Description();
        text.replace(QChar('#'), QChar('*'));
        // as on paper: wrapped to the column's width, centred in the layer when it fits there, else running
        // on below it (a CAD text's height is its font's / 1.8)
        TStreamFont font;
        font.SetFontHeight(Round32(FontHeight * 1.8));
        double over = 0;
        const TTextBoxLayout l =
            FitRunningText(text, descRoom(), bottom - top, std::numeric_limits<double>::infinity(), font,
                           false, false, 0, &over);
        AcadAddTextBox(l, x, top, ACADapp, QStringLiteral("ProfilFont"));
        overflow = Clamp32(static_cast<int64_t>(std::ceil(over)));
    }
    const int32_t textY = CadY(R.Top + Y + TextTop);
    const double column = double(int64_t{R.Left} + FDepthWidth + FProfilWidth);
    for (const auto& piece : leaderPieces(column, R.Top, double(R.Top) + TextTop, signRoom(),
                                          column + signRoom() + descRoom(), RightSignBoxes, RightSignTexts)) {
        std::vector<TPoint> line;
        for (const TD2DPoint2F& p : piece)
            line.push_back({Clamp32(X + std::llround(p.x)), p.y > R.Top ? textY : CadY(R.Top + Y)});
        AcadAddPolyline(line, clBlack, ACADapp, LineWidth);
    }

    const int32_t y =
        Clamp32(Y + TextTop + R.Top + ((int64_t{R.Bottom} + overflow) - (int64_t{R.Top} + TextTop)) / 2);
    const double cy = CadY(y);
    auto label = [&](int32_t x, const QString& text) {
        IAcadText* t = AcadAddText(AcadPoint(x, cy), text, ACADapp, 16, QStringLiteral("SoilGroupFont"));
        t->SetAlignment(acAlignmentMiddle);
        t->SetTextAlignmentPoint(AcadPoint(x, cy));
    };
    if (ShowGroup && !FSoilGroup.isEmpty()) {
        const QStringList p = parts(FSoilGroup);
        const int32_t step = FGroupWidth / static_cast<int32_t>(p.size());
        for (int i = 0; i < p.size(); ++i) {
            const int32_t x = Clamp32(R.Right + X - FGroupWidth - fClassWidth + step / 2 + int64_t{i} * step);
            label(x, p[i]);
            AcadAddCircle(AcadPoint(x, cy), 21, clBlack, ACADapp, true, clWhite);
        }
    }
    if (ShowClass && !fSoilClass.isEmpty()) {
        const QStringList p = parts(fSoilClass);
        const int32_t step = fClassWidth / static_cast<int32_t>(p.size());
        for (int i = 0; i < p.size(); ++i) {
            const int32_t x = Clamp32(R.Right + X - fClassWidth + step / 2 + int64_t{i} * step);
            label(x, p[i]);
            AcadAddRectangle(AcadPoint(x - 20.0, cy + 20), AcadPoint(x + 20.0, cy - 20), clBlack, ACADapp,
                             true, clWhite);
        }
    }
    return overflow;
}

double TLayer::DrawDepthLayerDWG(TPoint OffSet, IAcadApplication& ACADapp, double TextTop, bool IsLast,
                                 double FontHeight) {
    const TRect R = GetDrawRect();
    const int32_t x0 = Clamp32(int64_t{R.Left} + OffSet.X), x1 = Clamp32(int64_t{x0} + FDepthWidth);
    const int32_t yb = Clamp32(int64_t{R.Bottom} + OffSet.Y);
    const double shift = depthLabelShift<double>(double(R.Bottom) - R.Top, FontHeight + 10, TextTop);
    if (!IsLast) {
        const int32_t y = Round32(yb + shift);
        AcadAddPolyline({{x1, CadY(yb)}, {Clamp32(int64_t{x1} - DepthLineSlant), CadY(y)}, {x0, CadY(y)}},
                        clBlack, ACADapp, LineWidth);
        // as on paper: on its line, in the depth column (a CAD text's height is its font's / 1.8)
        TStreamFont font;
        font.SetFontHeight(Round32(FontHeight * 1.8));
        const double h = std::ceil(TextBoxLineHeight(font));
        AcadAddTextBox(FitTextBox(DepthString(), FDepthWidth, h, font, depthLabelFormat()), x0, double(y) - h,
                       ACADapp, QStringLiteral("ProfilFont"));
    }
    return shift;
}

} // namespace kv
