/*
 * Draws a chart on a Direct2D canvas and, separately, copies a block of matrix values into the
 * cells of a grid. DrawD2 and DrawD2Grid move the origin to the plot's top left corner and hand
 * over to the two axis routines, which draw relative to that corner and need it set first.
 * DrawD2DataVert instead works in untranslated plot coordinates: it clips to the plot, paints
 * area, line and points in that order, and ends with DrawD2Grid. Chart lengths arrive in 1/10 mm
 * and become DIP just before drawing, while text is measured in 1/10 mm and converted back.
 */
#include "core/chart/chart_d2.h"

#include "core/chart/chart_tools.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/stream_font.h"
#include "core/foundation/text_box.h"
#include "platform/rtl/format_float.h"

#include <algorithm>

namespace kv {

namespace {

constexpr float Stroke = 0.5f;
constexpr TColor GreyColor = 0x808080;

/// Keeps the canvas font and the render target's transform, and puts them back on the way out.
class TD2DStateGuard {
public:
    // The font is copied by value, so later changes to the canvas font do not reach the kept one.
    // The destructor also runs when drawing throws.
    explicit TD2DStateGuard(TDirect2DCanvas& C)
        : FCanvas(C), FFont(C.Font()), FTransform(C.RenderTarget().GetTransform()) {}
    ~TD2DStateGuard() {
        FCanvas.Font() = FFont;
        FCanvas.RenderTarget().SetTransform(FTransform);
    }
    // A second copy would put the same state back twice, the later time over newer changes.
    TD2DStateGuard(const TD2DStateGuard&) = delete;
    TD2DStateGuard& operator=(const TD2DStateGuard&) = delete;

private:
    TDirect2DCanvas& FCanvas;
    TD2DCanvasFont FFont;
    TD2DMatrix3x2F FTransform;
};

TD2DPoint2F ToDIP(const TDblPoint& P) {
    return {MM10ToDIP(static_cast<float>(P.x)), MM10ToDIP(static_cast<float>(P.y))};
}

TD2Pointslist ToDIP(const std::vector<TDblPoint>& P) {
    TD2Pointslist out;
    out.reserve(P.size());
    for (const TDblPoint& p : P)
        out.push_back(ToDIP(p));
    return out;
}

// Units of 1/10 mm per DIP: an inch is 254 of the one and 96 of the other. Multiplying leads to
// page units and dividing leads back, so 96 DIP give 254.
constexpr double ToPage = 254.0 / 96.0;

/// Width and line pitch of a text in a chart font as paper measures them (axis.cpp), in DIP.
float widthOf(const QString& Text, const TStreamFont& Font) {
    return static_cast<float>(TextBoxWidth(Text, Font) / ToPage);
}
float pitchOf(const TStreamFont& Font) {
    return static_cast<float>(TextBoxLineHeight(Font) / ToPage);
}

/// One line at a point through the text fitting in Font, as the paper's TextOutAligned: Align 0 starts
/// at P.x, 1 ends there, 2 centred; VAlign 0 top at P.y, 1 foot, 2 centred. A text wider than MaxWidth
/// (DIP, when not negative) is set smaller, then cut.
void lineAt(TDirect2DCanvas& Canvas, TD2DPoint2F P, const QString& Text, const TStreamFont& font, int Align,
            int VAlign, float MaxWidth = -1) {
    const TD2DCanvasFont kept = Canvas.Font();
    // The box is laid out in page units, so the point is scaled up here and the four edges are
    // scaled down again when drawn.
    TLineTextBox b = LineTextBox(Text, font, P.x * ToPage, P.y * ToPage, Align, VAlign);
    // The box shrinks around its anchor, so the alignment still holds. With x = 500 and w = 200 it
    // becomes 500..700 for Align 0, 300..500 for Align 1 and 400..600 for Align 2. A negative
    // MaxWidth leaves the measured box alone.
    if (MaxWidth >= 0 && b.Right - b.Left > MaxWidth * ToPage) {
        const double w = MaxWidth * ToPage, x = P.x * ToPage;
        b.Left = Align == 0 ? x : Align == 1 ? x - w : x - w / 2;
        b.Right = b.Left + w;
    }
    D2DDrawTextBox(Canvas, Text,
                   TD2DRectF{MM10ToDIP(float(b.Left)), MM10ToDIP(float(b.Top)), MM10ToDIP(float(b.Right)),
                             MM10ToDIP(float(b.Bottom))},
                   font, b.Format);
    Canvas.Font() = kept;
}

} // namespace

void SetD2ChartFont(const TChartFont* Font, TDirect2DCanvas* Canvas) {
    if (!Font || !Canvas) return;
    TD2DCanvasFont& f = Canvas->Font();
    f.Name = Font->FontName();
    f.SetSize(Font->Size());
    f.Bold = Font->Bold();
    f.Italic = Font->Italic();
    f.Underline = Font->UnderLine();
    // Cleared because the canvas font is changed in place, and a strike-out set earlier would
    // otherwise stay.
    f.StrikeOut = false;
    f.Color = Font->Color();
}

// Draws the axis along y = 0 from x = 0 to L, with W as the length of its grid lines. Without Full
// the axis's Visible flag is not consulted and only ticks and grid lines appear, which is what
// DrawD2Grid relies on.
void TTVChartD2::drawHorzAxis(TDirect2DCanvas& Canvas, const TTVHorzAxis& A, float L, float W, bool Full) {
    if (Full && !A.Visible()) return;
    // Written as a negation so that a NaN length is turned away along with zero and negative ones.
    if (!(L > 0)) return;
    if (A.Log() && !(A.Min() > 0 && A.Min() < A.Max())) return;
    TD2DRenderTarget& rt = Canvas.RenderTarget();
    const auto black = Canvas.CreateBrush(clBlack);
    const auto grey = Canvas.CreateBrush(GreyColor);
    const bool labels = Full && A.ShowLabels();
    const TStreamFont labelFont = ChartTextFont(*A.Font());
    const bool down = A.LabelPos() == lpdown;
    // The side on which ticks and text stand: 1 is below the axis, -1 above it. Grid lines take
    // the opposite sign.
    const float out = down ? 1.0f : -1.0f;
    const float t = MM10ToDIP(static_cast<float>(A.TickLen()));
    // Labels start 5 units (0.5 mm) beyond the tick ends. A TickLen of 20 puts them 2.5 mm from
    // the axis, about 9.4 DIP.
    const float lab = MM10ToDIP(static_cast<float>(A.TickLen() + 5));
    TAxisLabelSpacing spacing(MM10ToDIP(10.0f));
    for (const TAxisTick& tk : A.Ticks(L, true)) {
        const float x = static_cast<float>(tk.Pos);
        if (tk.Main) {
            // One stroke covers both tick and grid line. With out = -1, t = 8 and W = 300 it runs
            // from y = -8 to 300, or stops at 0 without the main grid.
            rt.DrawLine({x, out * t}, {x, A.MainGrid() ? -out * W : 0.0f}, black.get(), Stroke);
            if (labels && tk.Labelled) {
                const QString s = A.LabelText(tk.Value);
                const float w = widthOf(s, labelFont);
                // The tested extent is centred on x because the label is drawn centred; the two
                // must change together. The vertical alignment makes the text grow away from the
                // axis.
                if (spacing.Take(x - w / 2, x + w / 2)) lineAt(Canvas, {x, out * lab}, s, labelFont, 2, down ? 0 : 1);
            }
        } else {
            // Minor ticks are half as long as main ones, and their grid line is a separate stroke
            // from the axis inwards.
            rt.DrawLine({x, out * t / 2}, {x, 0.0f}, grey.get(), Stroke);
            if (A.MinGrid()) rt.DrawLine({x, 0.0f}, {x, -out * W}, grey.get(), Stroke);
        }
    }
    if (Full && A.ShowCaption() && !A.Caption().isEmpty()) {
        const TStreamFont captionFont = ChartTextFont(*A.CaptionFont());
        // One caption line is left free for the labels. Above the axis, with lab = 10 and h = 15,
        // the caption's top lies at -40 and its foot near -25, so the labels have the 15 DIP from
        // -10 outwards. Without labels its foot sits at -10.
        const float h = pitchOf(captionFont);
        // as on paper: no wider than the axis
        if (down)
            lineAt(Canvas, {L / 2, lab + (A.ShowLabels() ? h : 0)}, A.Caption(), captionFont, 2, 0, L);
        else if (A.ShowLabels())
            lineAt(Canvas, {L / 2, -lab - 2 * h}, A.Caption(), captionFont, 2, 0, L);
        else
            lineAt(Canvas, {L / 2, -lab}, A.Caption(), captionFont, 2, 1, L);
    }
}

// The counterpart of drawHorzAxis along x = 0, with y running down from 0 to L and W as the grid
// line length. Callers therefore pass the plot's height as L and its width as W.
void TTVChartD2::drawVertAxis(TDirect2DCanvas& Canvas, const TTVVertAxis& A, float L, float W, bool Full) {
    if (Full && !A.Visible()) return;
    if (!(L > 0)) return;
    TD2DRenderTarget& rt = Canvas.RenderTarget();
    const auto black = Canvas.CreateBrush(clBlack);
    const auto grey = Canvas.CreateBrush(GreyColor);
    const bool labels = Full && A.ShowLabels();
    const TStreamFont labelFont = ChartTextFont(*A.Font());
    const float out = A.Leftside() ? -1.0f : 1.0f;
    const float t = MM10ToDIP(static_cast<float>(A.TickLen()));
    const float lab = MM10ToDIP(static_cast<float>(A.TickLen() + 5));
    // Widest label actually drawn; the caption is moved out by this much.
    float wmax = 0;
    TAxisLabelSpacing spacing(0);
    // A logarithmic axis gets its ticks here as on paper (empty unless 0 < Min < Max).
    for (const TAxisTick& tk : A.Ticks(L, true)) {
        // An inverted axis counts from the other end: with L = 400 a tick at 100 is drawn at y =
        // 300.
        const float y = A.Invert() ? L - static_cast<float>(tk.Pos) : static_cast<float>(tk.Pos);
        if (tk.Main) {
            rt.DrawLine({out * t, y}, {A.MainGrid() ? -out * W : 0.0f, y}, black.get(), Stroke);
            if (labels && tk.Labelled) {
                const QString s = A.TickLabel(tk);
                const float h = pitchOf(labelFont);
                const float top = static_cast<float>(VertAxisLabelTop(y, L, h));
                // Labels compete for height here, not width, so the extent is the line from top to
                // top + h. A label that is refused does not count towards wmax either.
                if (spacing.Take(top, top + h)) {
                    lineAt(Canvas, {out * lab, top}, s, labelFont, A.Leftside() ? 1 : 0, 0);
                    wmax = std::max(wmax, widthOf(s, labelFont));
                }
            }
        } else {
            rt.DrawLine({out * t / 2, y}, {0.0f, y}, grey.get(), Stroke);
            if (A.MinGrid()) rt.DrawLine({0.0f, y}, {-out * W, y}, grey.get(), Stroke);
        }
    }
    if (Full && A.Leftside() && A.ShowCaption() && !A.Caption().isEmpty()) {
        const TStreamFont captionFont = ChartTextFont(*A.CaptionFont());
        // The caption's foot is 30 units (3 mm) beyond the ticks plus the widest label. Labels
        // begin at 5 units, which leaves 2.5 mm between the two. TickLen 20 and a 40 DIP label
        // give x of about -58.9.
        const TD2DPoint2F p{-MM10ToDIP(static_cast<float>(A.TickLen() + 30)) - wmax, L / 2};
        const TD2DMatrix3x2F saved = rt.GetTransform();
        // The rotation comes first in the product, so the text turns about p in axis coordinates
        // before the saved transform places it. It then reads upwards, and its width limit L is
        // the axis height.
        rt.SetTransform(TD2DMatrix3x2F::Rotation(270, p) * saved);
        lineAt(Canvas, p, A.Caption(), captionFont, 2, 1, L);
        rt.SetTransform(saved);
    }
}

void TTVChartD2::DrawD2(TDirect2DCanvas& Canvas) {
    // Declared before anything changes, so the translation below is undone on each way out.
    TD2DStateGuard keep(Canvas);
    TD2DRenderTarget& rt = Canvas.RenderTarget();
    const TD2DRectF plot = RectMM10ToDIP(PlotRect());
    rt.FillRectangle(plot, Canvas.CreateBrush(ChartColor()).get());
    rt.DrawRectangle(plot, Canvas.CreateBrush(clBlack).get(), Stroke);
    const TD2DMatrix3x2F t = rt.GetTransform();
    // Background and frame use canvas coordinates and must be drawn before this shift. Multiplying
    // by t keeps a transform the caller had already set.
    rt.SetTransform(TD2DMatrix3x2F::Translation(plot.left, plot.top) * t);
    drawHorzAxis(Canvas, *TopAxis(), D2DRectWidth(plot), D2DRectHeight(plot), true);
    drawVertAxis(Canvas, *LeftAxis(), D2DRectHeight(plot), D2DRectWidth(plot), true);
}

void TTVChartD2::DrawD2Grid(TDirect2DCanvas& Canvas) {
    TD2DStateGuard keep(Canvas);
    TD2DRenderTarget& rt = Canvas.RenderTarget();
    const TD2DRectF plot = RectMM10ToDIP(PlotRect());
    const TD2DMatrix3x2F t = rt.GetTransform();
    rt.SetTransform(TD2DMatrix3x2F::Translation(plot.left, plot.top) * t);
    drawHorzAxis(Canvas, *TopAxis(), D2DRectWidth(plot), D2DRectHeight(plot), false);
    drawVertAxis(Canvas, *LeftAxis(), D2DRectHeight(plot), D2DRectWidth(plot), false);
}

void TTVChartD2::DrawD2DataVert(TDirect2DCanvas& Canvas, const TMtx* MTX, int XCol, int YCol, int StartRow,
                                int EndRow, const TTVAxis* XAxis, const TTVAxis* YAxis, bool DrawPoints,
                                TDataLineStyle LineStyle, int LineWidth, TMarkerShape Shape, float MarkerSize,
                                TColor MarkerColor, TColor LineColor, bool Fill, TColor FillColor) {
    // Returns before the grid is redrawn as well, so an absent or empty matrix leaves the canvas
    // untouched.
    if (!MTX || MTX->Rows() == 0) return;
    TD2DRenderTarget& rt = Canvas.RenderTarget();
    // Worked out before the clip is pushed: if it throws, there is nothing to undo.
    const TVertSeriesLayout L =
        LayoutDataVert(*MTX, XCol, YCol, StartRow, EndRow, XAxis, YAxis, LineStyle, Fill);
    const TD2DCanvasPen pen = Canvas.Pen();
    const TD2DCanvasBrush brush = Canvas.Brush();
    rt.PushAxisAlignedClip(RectMM10ToDIP(PlotRect()), TD2DAntialiasMode::PerPrimitive);
    // Each pushed clip needs its pop, so a failure while drawing pops it, restores pen and brush
    // and then passes the exception on.
    try {
        const float width = MM10ToDIP(static_cast<float>(LineWidth));
        Canvas.Pen().Color = LineColor;
        Canvas.Pen().Style = psSolid;
        Canvas.Pen().Width = width;
        // The area goes first so that line and markers stay visible on top of it.
        if (!L.Area.empty()) {
            Canvas.Brush().Color = FillColor;
            Canvas.Brush().Style = L.AreaFilled ? bsSolid : bsClear;
            D2DPolygon(Canvas, ToDIP(L.Area), width);
        }
        if (L.Path.size() >= 2) D2DPolyline(Canvas, ToDIP(L.Path), width);
        // A single point makes no line, so it is shown as a dot unless markers are drawn anyway.
        // Its radius is the line width, but at least 0.2 mm (about 0.76 DIP).
        if (L.Points.size() == 1 && LineStyle != dlNone && !DrawPoints) {
            const TD2DPoint2F p = PointMM10ToDIP(L.Points[0]);
            const float r = std::max(MM10ToDIP(2), width);
            rt.FillEllipse(TD2DEllipse{p, r, r}, Canvas.CreateBrush(LineColor).get());
        }
        if (DrawPoints) {
            Canvas.Brush().Color = MarkerColor;
            Canvas.Brush().Style = bsSolid;
            // DrawD2Marker takes its outline colour from the pen and its fill from the brush, so
            // both are set before the loop.
            Canvas.Pen().Color = clBlack;
            for (const TPoint& p : L.Points)
                DrawD2Marker(Canvas, PointMM10ToDIP(p), MarkerSize, Shape);
        }
    } catch (...) {
        rt.PopAxisAlignedClip();
        Canvas.Pen() = pen;
        Canvas.Brush() = brush;
        throw;
    }
    rt.PopAxisAlignedClip();
    Canvas.Pen() = pen;
    Canvas.Brush() = brush;
    // Called after the pop because the ticks lie outside the plot and the clip would cut them off.
    DrawD2Grid(Canvas);
}

// MarkerSize is half the marker's extent: 3 gives a circle 6 DIP across. Only the colours of pen
// and brush are used, not their styles or width, and the shapes made of bare lines take the brush
// colour.
void TTVChartD2::DrawD2Marker(TDirect2DCanvas& Canvas, TD2DPoint2F Pos, float MarkerSize,
                              TMarkerShape MarkerShape) {
    if (!(MarkerSize > 0)) return;
    TD2DRenderTarget& rt = Canvas.RenderTarget();
    const float s = MarkerSize, x = Pos.x, y = Pos.y;
    const auto fill = Canvas.CreateBrush(Canvas.Brush().Color);
    const auto outline = Canvas.CreateBrush(Canvas.Pen().Color);
    auto line = [&](float x1, float y1, float x2, float y2, float w) {
        rt.DrawLine({x1, y1}, {x2, y2}, fill.get(), w);
    };
    switch (MarkerShape) {
    case msCircle:
        rt.FillEllipse(TD2DEllipse{Pos, s, s}, fill.get());
        rt.DrawEllipse(TD2DEllipse{Pos, s, s}, outline.get(), Stroke);
        break;
    case msRectangle:
        rt.FillRectangle(TD2DRectF{x - s, y - s, x + s, y + s}, fill.get());
        rt.DrawRectangle(TD2DRectF{x - s, y - s, x + s, y + s}, outline.get(), Stroke);
        break;
    case msTriangle:
        D2DPolygonRT(rt, {{x, y - s}, {x + s, y + s}, {x - s, y + s}}, Stroke, outline.get(), fill.get());
        break;
    case msInvertTriangle:
        D2DPolygonRT(rt, {{x, y + s}, {x + s, y - s}, {x - s, y - s}}, Stroke, outline.get(), fill.get());
        break;
    case msCross:
        line(x - s, y, x + s, y, 1.5f);
        line(x, y - s, x, y + s, 1.5f);
        break;
    case msDiagCross:
        line(x - s, y - s, x + s, y + s, 1.5f);
        line(x + s, y - s, x - s, y + s, 1.5f);
        break;
    case msStar:
        line(x - s, y, x + s, y, 1.0f);
        line(x, y - s, x, y + s, 1.0f);
        line(x - s, y - s, x + s, y + s, 1.0f);
        line(x + s, y - s, x - s, y + s, 1.0f);
        break;
    case msLineOnly: {
        // This length is fixed: 2 mm to each side, whatever the MarkerSize, as long as that is
        // above 0.
        const float d = MM10ToDIP(20);
        line(x - d, y, x + d, y, 1.0f);
        break;
    }
    }
}

void MtxToAdvGrid(const TMtx& Src, TStringGridCells& Dst, int DstRow, int DstCol, int SrcRow, int SrcCol,
                  int RowCount, int ColCount, const QString& Format, bool Headers) {
    // Shift of the values to make room for the header row and column.
    const int h = Headers ? 1 : 0;
    // The block with its headers must lie inside the grid, and the source block inside the matrix.
    if (DstCol < 0 || ColCount < 0 || static_cast<int64_t>(DstCol) + ColCount + h > Dst.ColCount())
        throw EMtxError(QStringLiteral("(Dst.ColCount+1) < (ColCount*(1+Integer(Src.Complex))+DstCol)"));
    if (DstRow < 0 || RowCount < 0 || static_cast<int64_t>(DstRow) + RowCount + h > Dst.RowCount())
        throw EMtxError(QStringLiteral("(Dst.RowCount+1) < (RowCount+DstRow)"));
    if (SrcRow < 0 || static_cast<int64_t>(SrcRow) + RowCount > Src.Rows())
        throw EMtxError(QStringLiteral("(SrcRow + RowCount) > Src.Rows"));
    if (SrcCol < 0 || static_cast<int64_t>(SrcCol) + ColCount > Src.Cols())
        throw EMtxError(QStringLiteral("(SrcCol + ColCount) > Src.Cols"));
    // Headers show zero-based source indices: SrcCol 4 with two columns writes "4" and "5". The
    // corner cell at (DstCol, DstRow) is not written.
    if (Headers) {
        for (int c = 0; c < ColCount; ++c)
            Dst.SetCell(DstCol + 1 + c, DstRow, FormatFloat(QStringLiteral("0"), SrcCol + c));
        for (int r = 0; r < RowCount; ++r)
            Dst.SetCell(DstCol, DstRow + 1 + r, FormatFloat(QStringLiteral("0"), SrcRow + r));
    }
    for (int r = 0; r < RowCount; ++r)
        for (int c = 0; c < ColCount; ++c)
            Dst.SetCell(DstCol + h + c, DstRow + h + r, FormatFloat(Format, Src(SrcRow + r, SrcCol + c)));
}

} // namespace kv
