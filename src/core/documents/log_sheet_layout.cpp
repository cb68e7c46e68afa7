/*
 * Records a log sheet page as a list of shapes in 1/10 mm and then plays the list to a GDI canvas
 * or a Direct2D canvas. Texts are measured and fitted while they are recorded, so drawing only
 * places finished lines. The shapes are played in the order recorded, and later ones lie over
 * earlier ones. The canvas given to the constructor decides whether the layout is for paper or
 * screen, and the hover and mark shapes are recorded for the screen alone.
 */
#include "core/documents/log_sheet_layout.h"

#include "core/borehole/borehole.h"
#include "core/foundation/canvas_text.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/gdi_helpers.h"
#include "core/foundation/text_box.h"
#include "core/logsymbols/sample_symbol.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/canvas.h"
#include "platform/rtl/arith.h"

#include <algorithm>
#include <cmath>

namespace kv {

namespace {


int32_t r32(double V) {
    return Round32(V);
}

float dip(double V) {
    return MM10ToDIP(static_cast<float>(V));
}

TD2DPoint2F dipPoint(double X, double Y) {
    return {dip(X), dip(Y)};
}

TD2DRectF dipRect(const TLogSheetShape& S) {
    return {dip(S.X1), dip(S.Y1), dip(S.X2), dip(S.Y2)};
}

} // namespace

// The canvas's font height is noted here, before anything is drawn, so that the paper drawing can
// put it back at its end.
TLogSheetLayout::TLogSheetLayout(TCanvas& Canvas) : FPaper(&Canvas), FPaperFontHeight(Canvas.Font().Height) {}

TLogSheetLayout::TLogSheetLayout(TDirect2DCanvas& Canvas) : FScreen(&Canvas) {}

double TLogSheetLayout::Width(const TStreamFont& Font, const QString& Text) const {
    return TextBoxWidth(Text, Font);
}

// The text plays no part: the result is the font's line height, the same for "X" as for "Xy".
double TLogSheetLayout::Height(const TStreamFont& Font, const QString&) const {
    return TextBoxLineHeight(Font);
}

// The reference points into the vector and holds only until the next add, which may move the
// shapes. Fill the shape before recording another.
TLogSheetShape& TLogSheetLayout::add(TLogSheetStep Step) {
    FShapes.emplace_back();
    FShapes.back().Step = Step;
    return FShapes.back();
}

void TLogSheetLayout::Line(double X1, double Y1, double X2, double Y2, TLogSheetPen Pen) {
    TLogSheetShape& s = add(TLogSheetStep::Line);
    s.X1 = X1, s.Y1 = Y1, s.X2 = X2, s.Y2 = Y2;
    s.Pen = Pen;
}

void TLogSheetLayout::Frame(double X1, double Y1, double X2, double Y2, TLogSheetPen Pen) {
    Line(X1, Y1, X2, Y2, Pen);
    // A frame uses the same fields as a line, so the line just recorded is only relabelled. This
    // relies on Line adding exactly one shape.
    FShapes.back().Step = TLogSheetStep::Frame;
}

void TLogSheetLayout::Polyline(std::vector<TPoint> Points, TLogSheetPen Pen) {
    TLogSheetShape& s = add(TLogSheetStep::Polyline);
    s.Points = std::move(Points);
    s.Pen = Pen;
}

void TLogSheetLayout::Text(double X, double Y, const QString& Text, const TStreamFont& Font, int HAlign,
                           int VAlign) {
    // the form's caption in the box of its own line: set whole, as one line, on paper and screen alike
    const double w = std::ceil(Width(Font, Text)) + 1, h = std::ceil(LineHeight(Font));
    // X is the text's middle when HAlign is 2, else its left edge; Y is the line's foot when
    // VAlign is 1, else its top. The width has a little slack so that rounding the edges cannot
    // make the box narrower than the text: a width of 99.3 becomes 101, and centred on 500 the box
    // starts at 449.5.
    const double x = HAlign == 2 ? X - w / 2 : X, y = VAlign == 1 ? Y - h : Y;
    TTextBoxFormat f = TextBoxMode(HAlign == 2 ? 2 : 1);
    Box(TRect{r32(x), r32(y), r32(x + w), r32(y + h)}, Text, Font, f);
}

void TLogSheetLayout::FittedText(double X, double Y, double Width, const QString& Text,
                                 const TStreamFont& Font, double Height, bool Bottom) {
    // The box is at least one line high, whatever Height says. A negative Width, as when a caption
    // already fills its cell, becomes a box of no width rather than an inverted one.
    const double h = std::max(Height, std::ceil(LineHeight(Font)));
    TTextBoxFormat f = TextBoxMode(1);
    f.Bottom = Bottom;
    Box(TRect{r32(X), r32(Y), r32(X + std::max(0.0, Width)), r32(Y + h)}, Text, Font, f);
}

double TLogSheetLayout::LineHeight(const TStreamFont& Font) {
    return TextBoxLineHeight(Font);
}

void TLogSheetLayout::CentredText(int32_t A, int32_t B, double Y, const QString& Text,
                                  const TStreamFont& Font) {
    // centred in its column, and never wider than it
    const double h = std::ceil(LineHeight(Font));
    // Should B lie left of A, the box has no width instead of a negative one.
    Box(TRect{A, r32(Y), std::max(A, B), r32(Y + h)}, Text, Font, TextBoxMode(2));
}

void TLogSheetLayout::Wrapped(const TRect& Box, const QString& Text, const TStreamFont& Font) {
    TTextBoxFormat f;
    f.Marks = true;
    // The parameter Box hides the method of that name, hence this->.
    this->Box(Box, Text, Font, f);
}

void TLogSheetLayout::Box(const TRect& Box, const QString& Text, const TStreamFont& Font, int32_t Mode) {
    this->Box(Box, Text, Font, TextBoxMode(Mode));
}

void TLogSheetLayout::Box(const TRect& Box, const QString& Text, const TStreamFont& Font,
                          const TTextBoxFormat& Format) {
    // An empty text records nothing, so callers may pass empty fields unchecked. After a call the
    // last shape is therefore not necessarily this box.
    if (Text.isEmpty()) return;
    TLogSheetShape& s = add(TLogSheetStep::Box);
    s.X1 = Box.Left, s.Y1 = Box.Top, s.X2 = Box.Right, s.Y2 = Box.Bottom;
    s.Text = Text;
    s.Font = Font;
    s.Marks = Format.Marks;
    // in 64 bits: the box may come from a damaged page
    s.Fit = FitTextBox(Text, std::max(0.0, double(int64_t{Box.Right} - Box.Left)),
                       std::max(0.0, double(int64_t{Box.Bottom} - Box.Top)), Font, Format);
}

// Stacks the texts of the samples deeper than Top and down to Base, from Y downwards. Samples that
// find no room above Bottom are not dropped: their texts are appended to the last text placed,
// which is then fitted again.
void TLogSheetLayout::Samples(const TProfil& Profil, double Base, double Top, int32_t XKind, int32_t XNr,
                              int32_t XDepth, int32_t XRight, int32_t Y, const TStreamFont& Font,
                              int32_t Bottom) {
    const auto* symbols = Profil.SpSymbols();
    if (!symbols) return;
    // a text fitted again into its box cut at Bottom
    auto refit = [&](TLogSheetShape& S, const QString& Text) {
        // The box's foot is only ever raised to Bottom, never lowered, so a refitted text gains no
        // room.
        S.Y2 = std::min(S.Y2, double(Bottom));
        S.Text = Text;
        S.Fit =
            FitTextBox(Text, std::max(0.0, S.X2 - S.X1), std::max(0.0, S.Y2 - S.Y1), Font, TextBoxMode(1));
    };
    // the height of a line at the least size the fitting sets
    const int32_t fh = Font.FontHeight();
    // Scales the line height by the ratio of least to actual font height: a line of 40 at font
    // height 30 with a least height of 15 gives 20. A font height of 0 would divide by zero, so
    // the line height is then taken as it is.
    const double least = fh != 0 ? LineHeight(Font) * LeastTextBoxHeight(fh) / fh : LineHeight(Font);
    // Kept in 64 bits because the heights add up; it is clamped only when handed to the sample.
    int64_t y = Y;
    qsizetype last = -1; // the last sample text placed
    QString rest;        // the texts of the samples that found no room
    for (TObject* o : *symbols) {
        const auto* sample = dynamic_cast<const TSampleSymbol*>(o);
        // The list may hold other objects than samples; the cast gives null for them and they are
        // skipped.
        if (!sample || !(sample->Depth() > Top && sample->Depth() <= Base)) continue;
        int32_t h = 0;
        std::vector<TSampleLineText> texts =
            sample->LogSheetTexts(Font, XKind, XNr, XDepth, XRight, Clamp32(y), h);
        // Until a text has been placed there is nothing to append to, so room is not checked
        // before that. With Bottom 500 and a least height of 20, a sample at 480 is still placed
        // and one at 485 goes to the rest. As y then stays put, all later samples follow it and
        // their order is kept.
        if (last >= 0 && y + least > Bottom) {
            for (const TSampleLineText& t : texts)
                rest += QStringLiteral(" ") + t.Text;
            continue;
        }
        for (TSampleLineText& t : texts) {
            // Added directly and not through Box, because the sample has already fitted its text
            // and the result can be moved in.
            TLogSheetShape& s = add(TLogSheetStep::Box);
            s.X1 = t.Box.Left, s.Y1 = t.Box.Top, s.X2 = t.Box.Right, s.Y2 = t.Box.Bottom;
            s.Font = Font;
            s.Text = t.Text;
            s.Fit = std::move(t.Fit);
            if (s.Y1 + s.Fit.TextHeight > Bottom) refit(s, s.Text);
            // An index and not a reference, since adding further shapes may move the vector's
            // contents.
            last = qsizetype(FShapes.size()) - 1;
        }
        y += h;
    }
    // the last text placed takes the rest: whole when its room holds it, else cut with an ellipsis
    if (!rest.isEmpty()) refit(FShapes[size_t(last)], FShapes[size_t(last)].Text + rest);
}

// Tells whether a recorded text had to be cut to fit its box. It can be asked before drawing,
// because the fitting is done by then.
bool TLogSheetLayout::Cut() const {
    return std::any_of(FShapes.begin(), FShapes.end(),
                       [](const TLogSheetShape& S) { return S.Step == TLogSheetStep::Box && S.Fit.Cut; });
}

void TLogSheetLayout::Hover(const TRect& Box) {
    // Recorded for a screen layout only, so a caller need not ask first and paper gets no
    // highlight.
    if (!FScreen) return;
    TLogSheetShape& s = add(TLogSheetStep::Hover);
    s.X1 = Box.Left, s.Y1 = Box.Top, s.X2 = Box.Right, s.Y2 = Box.Bottom;
}

void TLogSheetLayout::Mark(const TRect& Box) {
    if (!FScreen) return;
    TLogSheetShape& s = add(TLogSheetStep::Mark);
    s.X1 = Box.Left, s.Y1 = Box.Top, s.X2 = Box.Right, s.Y2 = Box.Bottom;
}

// --- paper ---

void TLogSheetLayout::Draw(TCanvas& Canvas) const {
    // A clear brush keeps Rectangle from filling the frame's inside. It is set again after each
    // shape, so that a brush changed by one step does not reach the next.
    Canvas.Brush() = TBrush{clWhite, bsClear};
    for (const TLogSheetShape& s : FShapes) {
        switch (s.Step) {
        case TLogSheetStep::Line:
            Canvas.Pen() = TPen{clBlack, s.Pen.Paper, psSolid};
            Canvas.MoveTo(r32(s.X1), r32(s.Y1));
            Canvas.LineTo(r32(s.X2), r32(s.Y2));
            break;
        case TLogSheetStep::Frame:
            Canvas.Pen() = TPen{clBlack, s.Pen.Paper, psSolid};
            Canvas.Rectangle(r32(s.X1), r32(s.Y1), r32(s.X2), r32(s.Y2));
            break;
        case TLogSheetStep::Polyline:
            Canvas.Pen() = TPen{clBlack, s.Pen.Paper, psSolid};
            Canvas.Polyline(s.Points);
            break;
        case TLogSheetStep::Box:
            DrawTextBoxLayout(Canvas, s.Fit, s.Font, r32(s.X1), r32(s.Y1), s.Marks);
            break;
        // Skipped here too, so a layout recorded for the screen would print without its
        // highlights.
        case TLogSheetStep::Hover:
        case TLogSheetStep::Mark:
            break;
        }
        Canvas.Brush() = TBrush{clWhite, bsClear};
    }
    // Puts back the height noted by the constructor, so the canvas should be the one the layout
    // was built on.
    Canvas.Font().Height = FPaperFontHeight;
}

// --- screen ---

void TLogSheetLayout::Draw(TDirect2DCanvas& Canvas) const {
    // Shapes stay in 1/10 mm until this point and are converted to DIPs as each is drawn. The pen
    // carries its own width for the screen, apart from the paper's.
    TD2DRenderTarget& rt = Canvas.RenderTarget();
    for (const TLogSheetShape& s : FShapes) {
        switch (s.Step) {
        case TLogSheetStep::Line:
            rt.DrawLine(dipPoint(s.X1, s.Y1), dipPoint(s.X2, s.Y2), BlackBrush().get(), s.Pen.Screen);
            break;
        case TLogSheetStep::Frame:
            rt.DrawRectangle(dipRect(s), BlackBrush().get(), s.Pen.Screen);
            break;
        case TLogSheetStep::Polyline: {
            TD2Pointslist points;
            points.reserve(s.Points.size());
            for (const TPoint& p : s.Points)
                points.push_back(PointMM10ToDIP(p));
            D2DPolylineRT(rt, points, s.Pen.Screen, BlackBrush().get());
            break;
        }
        case TLogSheetStep::Box:
            // Only the top left corner is needed: the box's width and height already went into the
            // fit.
            D2DDrawTextBoxLayout(Canvas, s.Fit, s.Font, dipPoint(s.X1, s.Y1), s.Marks);
            break;
        case TLogSheetStep::Hover:
            // A filled area, which covers whatever was recorded before it.
            rt.FillRectangle(dipRect(s), HoverBrush().get());
            break;
        case TLogSheetStep::Mark:
            rt.DrawRectangle(dipRect(s), MarkBrush().get(), 2.0f);
            break;
        }
    }
}

} // namespace kv
