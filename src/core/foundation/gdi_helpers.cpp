/*
 * Draws wrapped text, letter shapes, markers and rectangles with chosen sides on a canvas, beside
 * a few value helpers. Text is handled in two passes: a measuring call yields the height, which
 * then fixes the rectangle for the drawing call. FitTextToWidth and FittedTextHeight both split a
 * wide text through breakFirstLine, so that the measured height belongs to the same break as the
 * drawn text. The marker routines leave pen and brush settings changed on the canvas, whereas the
 * letter shapes put the font back.
 */
#include "core/foundation/gdi_helpers.h"

#include "core/foundation/canvas_text.h"
#include "core/foundation/letter_shapes.h"
#include "core/foundation/text_box.h"
#include "core/foundation/text_heights.h"
#include "core/foundation/utilities.h"
#include "platform/gdi/system_colors.h"
#include "platform/rtl/arith.h"
#include "platform/rtl/codepage.h"

#include <cmath>

namespace kv {

namespace {

QString trimLeftBlanks(const QString& S) {
    qsizetype i = 0;
    // Every character up to the space counts as blank, so tabs and line ends go as well.
    while (i < S.size() && S[i] <= QChar(' '))
        ++i;
    return S.mid(i);
}

QString trimRightBlanks(const QString& S) {
    QString t = S;
    while (!t.isEmpty() && t.back() <= QChar(' '))
        t.chop(1);
    return t;
}

/// Draws the first line of a broken text at the top of Rect, centred when asked.
void drawFirstLine(TCanvas& Canvas, const QString& Line, const TRect& Rect, int32_t Top, bool Centred) {
    int64_t x = Rect.Left;
    // A line wider than the rectangle gives a negative offset and sticks out on both sides: width
    // 100 with a line of 60 starts 20 in, with a line of 140 it starts 20 before the left edge.
    if (Centred) x = Rect.Left + (int64_t{Rect.Right} - Rect.Left - Canvas.TextWidth(Line)) / 2;
    Canvas.TextOut(Clamp32(x), Top, Line);
}

/// A text wider than Width broken after its first line: what fits, up to the first line end, broken at
/// the last blank before that; the rest starts after the line end (and after a break at a blank, after
/// that blank), so that no character is drawn twice.
struct TBrokenText {
    QString First, Rest;
};

TBrokenText breakFirstLine(TCanvas& Canvas, const QString& Text, int32_t Width) {
    const int32_t fit = FitCharCount(Canvas, Text, Width);
    const int32_t n = ClipAtLineBreak(Text, fit);
    // The second case is a line end lying just behind the last character that fits: there n equals
    // fit, yet the text must break at that line end and not at an earlier blank.
    const bool atLineEnd = n < fit || (n == fit && Text.mid(n, 2) == "\r\n");
    const int32_t p = atLineEnd ? n : LastBlankPos(Text, n);
    // The blanks before the break are dropped from the first line, so they do not shift it when it
    // is centred.
    TBrokenText b{trimRightBlanks(Text.left(p)), Text.mid(p)};
    if (atLineEnd && b.Rest.startsWith("\r\n")) b.Rest.remove(0, 2);
    b.Rest = trimLeftBlanks(b.Rest);
    return b;
}

/// The height of the rest of a broken text, word-wrapped in Rect narrowed by Indent.
int64_t restHeight(TCanvas& Canvas, const QString& Rest, const TRect& Rect, int32_t Indent) {
    if (Rest.isEmpty()) return 0;
    TRect measure{Clamp32(int64_t{Rect.Left} + Indent), Rect.Top, Rect.Right, Rect.Bottom};
    // DT_CALCRECT draws nothing and writes the measured size into the rectangle passed, hence the
    // local one.
    return Canvas.DrawText(Rest, measure, DT_WORDBREAK | DT_NOCLIP | DT_CALCRECT);
}

void drawLetterShape(TCanvas& Canvas, int32_t X, int32_t Y, const QString& Text, bool Ellipse) {
    // a position far out is bounded, so that the small steps of the shape below cannot wrap
    X = ClampFar(X);
    Y = ClampFar(Y);
    // A copy, since drawing the layout takes another font; the caller's font is put back at the
    // end.
    const TFont saved = Canvas.Font();
    if (Ellipse)
        Canvas.Ellipse(X, Y, X + LetterOvalWidth, Y + LetterShapeHeight);
    else
        PolygonRect(Canvas, X, Y, X + LetterBoxWidth, Y + LetterShapeHeight);
    double dx = 0, dy = 0;
    const TTextBoxLayout l = LetterShapeText(Text, Ellipse, dx, dy);
    DrawTextBoxLayout(Canvas, l, LetterShapeFont(), Clamp32(int64_t{X} + std::lround(dx)),
                      Clamp32(int64_t{Y} + std::lround(dy)), false);
    Canvas.Font() = saved;
}

} // namespace

int32_t DrawTextInRect(TCanvas& Canvas, const QString& Text, const TRect& Rect, int32_t Mode) {
    // Both calls below use the same flags, so the lines wrap alike when measured and when drawn.
    const uint32_t format = DT_WORDBREAK | DT_NOCLIP | (Mode == 2 ? DT_CENTER : 0u);
    TRect measure = Rect;
    const int32_t h = Canvas.DrawText(Text, measure, format | DT_CALCRECT);
    TRect r = Rect;
    // in 64 bits: the rectangle may come from a damaged file
    if (Mode == 0) r.Top = Clamp32(Rect.Top + (int64_t{Rect.Bottom} - Rect.Top - h) / 2);
    r.Bottom = Clamp32(int64_t{r.Top} + h);
    Canvas.DrawText(Text, r, format);
    return h;
}

int32_t FitTextToWidth(TCanvas& Canvas, const QString& Text, const TRect& Rect, int32_t Indent,
                       int32_t Mode) {
    // in 64 bits: the rectangle and the indent may come from a damaged file
    const int32_t width = Clamp32(int64_t{Rect.Right} - Rect.Left);
    // Without an indent there is nothing to narrow, so plain word wrapping does, even for a wide
    // text.
    if (Indent == 0 || Canvas.TextWidth(Text) <= width) return DrawTextInRect(Canvas, Text, Rect, Mode);

    const TBrokenText b = breakFirstLine(Canvas, Text, width);
    const int32_t h1 = Canvas.TextHeight(b.First);
    TRect narrowed{Clamp32(int64_t{Rect.Left} + Indent), Rect.Top, Rect.Right, Rect.Bottom};
    if (Mode == 0) {
        // The rest is measured before anything is drawn, because the top of the first line depends
        // on both heights. From 0 to 200 with heights 40 and 80, the first line starts at 40 and
        // the rest fills 80 to 160.
        const int64_t h2 = restHeight(Canvas, b.Rest, Rect, Indent);
        const int32_t top = Clamp32(Rect.Top + (int64_t{Rect.Bottom} - Rect.Top - h2 - h1) / 2);
        drawFirstLine(Canvas, b.First, Rect, top, false);
        TRect r{narrowed.Left, Clamp32(int64_t{top} + h1), narrowed.Right, Clamp32(top + h1 + h2)};
        if (!b.Rest.isEmpty()) Canvas.DrawText(b.Rest, r, DT_WORDBREAK | DT_NOCLIP);
        return Clamp32(h1 + h2);
    }
    drawFirstLine(Canvas, b.First, Rect, Rect.Top, Mode == 2);
    narrowed.Top = Clamp32(int64_t{Rect.Top} + h1);
    // The rest hangs directly below the first line, so it is drawn from the top. In mode 2 it is
    // centred in the narrowed rectangle, which puts its middle half the indent to the right of the
    // first line's.
    const int64_t h2 = b.Rest.isEmpty() ? 0 : DrawTextInRect(Canvas, b.Rest, narrowed, Mode == 2 ? 2 : 1);
    return Clamp32(h1 + h2);
}

// Takes the same decisions as FitTextToWidth without drawing; a change to the breaking or
// indenting there has to be made here too, or the reserved height no longer matches.
int32_t FittedTextHeight(TCanvas& Canvas, const QString& Text, const TRect& Rect, int32_t Indent) {
    const int32_t width = Clamp32(int64_t{Rect.Right} - Rect.Left);
    if (Indent == 0 || Canvas.TextWidth(Text) <= width) {
        TRect measure = Rect;
        return Canvas.DrawText(Text, measure, DT_WORDBREAK | DT_NOCLIP | DT_CALCRECT);
    }
    const TBrokenText b = breakFirstLine(Canvas, Text, width);
    return Clamp32(Canvas.TextHeight(b.First) + restHeight(Canvas, b.Rest, Rect, Indent));
}

void DrawSelectionHandles(const TRect& Rect, TCanvas& Canvas) {
    constexpr int32_t d = 2 * GripSize;
    Canvas.Pen().Width = 0;
    Canvas.Pen().Style = psSolid;
    Canvas.Pen().Color = clMenuHighlight;
    Canvas.Brush().Color = clMenuHighlight;
    Canvas.Brush().Style = bsSolid;
    // the corners bounded far out, so that the handles' small steps cannot wrap
    const int32_t l = ClampFar(Rect.Left), t = ClampFar(Rect.Top), r = ClampFar(Rect.Right), b = ClampFar(Rect.Bottom);
    Canvas.Ellipse(l, t, l + d, t + d);
    Canvas.Ellipse(r - d, t, r, t + d);
    Canvas.Ellipse(r - d, b - d, r, b);
    Canvas.Ellipse(l, b - d, l + d, b);
    Canvas.Brush().Style = bsClear;
    Canvas.Pen().Color = clBlack;
}

void DrawMarkSquare(TPoint Point, TCanvas& Canvas, TColor Color) {
    Canvas.Pen().Width = 1;
    Canvas.Pen().Style = psSolid;
    Canvas.Pen().Color = Color;
    Canvas.Brush().Color = Color;
    Canvas.Brush().Style = bsSolid;
    Canvas.Rectangle(Point.X - 10, Point.Y - 10, Point.X + 10, Point.Y + 10);
    Canvas.Brush().Style = bsClear;
}

void DrawTriangleMarker(TPoint Point, TCanvas& Canvas, TColor Color) {
    Canvas.Pen().Width = 1;
    Canvas.Pen().Style = psSolid;
    Canvas.Pen().Color = Color;
    Canvas.Brush().Color = Color;
    Canvas.Brush().Style = bsSolid;
    const TPoint pts[3] = {
        Point, {Point.X + GripSize, Point.Y - GripSize}, {Point.X + GripSize, Point.Y + GripSize}};
    Canvas.Polygon(pts, 3);
    Canvas.Brush().Style = bsClear;
}

void DrawLetterBox(TCanvas& Canvas, int32_t X, int32_t Y, const QString& Text) {
    drawLetterShape(Canvas, X, Y, Text, false);
}

void DrawLetterEllipse(TCanvas& Canvas, int32_t X, int32_t Y, const QString& Text) {
    drawLetterShape(Canvas, X, Y, Text, true);
}

void PolygonRect(TCanvas& Canvas, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
    const TPoint pts[4] = {{X1, Y1}, {X2, Y1}, {X2, Y2}, {X1, Y2}};
    Canvas.Polygon(pts, 4);
}

void DrawRectSides(TCanvas& Canvas, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, bool Top, bool Right,
                   bool Bottom, bool Left, bool Transparent) {
    if (Top && Right && Bottom && Left) {
        // Polyline does not close its figure, so the first point is repeated; the polygon closes
        // itself and is filled as well.
        if (Transparent) {
            const TPoint pts[5] = {{X1, Y1}, {X2, Y1}, {X2, Y2}, {X1, Y2}, {X1, Y1}};
            Canvas.Polyline(pts, 5);
        } else {
            PolygonRect(Canvas, X1, Y1, X2, Y2);
        }
        return;
    }
    if (!Transparent) {
        // The area is filled first with the pen hidden, since an outline would also show the sides
        // that were not asked for. The style must be back before the sides are drawn.
        const TPenStyle style = Canvas.Pen().Style;
        Canvas.Pen().Style = psClear;
        PolygonRect(Canvas, X1, Y1, X2, Y2);
        Canvas.Pen().Style = style;
    }
    // Each side is given by its end point, going round from (X1, Y1). A side left out still moves
    // the pen, so the next one starts at the right corner: with only Bottom set, the pen moves to
    // (X2, Y1) and (X2, Y2), then draws to (X1, Y2).
    const struct {
        bool Draw;
        TPoint To;
    } sides[4] = {{Top, {X2, Y1}}, {Right, {X2, Y2}}, {Bottom, {X1, Y2}}, {Left, {X1, Y1}}};
    Canvas.MoveTo(X1, Y1);
    for (const auto& s : sides) {
        if (s.Draw)
            Canvas.LineTo(s.To.X, s.To.Y);
        else
            Canvas.MoveTo(s.To.X, s.To.Y);
    }
}

bool SamePatternStruc(const TPatternStruc& A, const TPatternStruc& B) {
    for (size_t i = 0; i < A.size(); ++i)
        if (!SamePaintInfo(A[i], B[i])) return false;
    return true;
}

double RoundToStep(double Value, double Step) {
    // Value 7 with step 2 gives 3.5, rounded to 4, so 8; value 5 gives 2.5, rounded to 2, so 4.
    // Step must not be zero.
    return Step * static_cast<double>(Round(Value / Step));
}

int32_t MidCoord(int32_t A, int32_t B) {
    // The sum of two large coordinates can exceed 32 bits, but its half always fits again. For -3
    // and 0 the result is -1.
    return static_cast<int32_t>((int64_t(A) + B) / 2);
}

void DeleteEmptyStrings(QStringList& List) {
    // Runs backwards, so that a removal shifts only entries already checked.
    for (qsizetype i = List.size() - 1; i >= 0; --i)
        if (List[i].isEmpty()) List.removeAt(i);
}

QString OemToAnsiString(const QByteArray& Text) {
    return FromCP850(Text);
}

} // namespace kv
