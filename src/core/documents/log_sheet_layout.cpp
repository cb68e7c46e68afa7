#include "core/documents/log_sheet_layout.h"

#include "core/borehole/borehole.h"
#include "core/foundation/canvas_text.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/gdi_helpers.h"
#include "core/foundation/text_box.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/canvas.h"
#include "platform/rtl/arith.h"

#include <cmath>

namespace kv {

namespace {

constexpr double DIPToMM10 = 254.0 / 96.0;

int32_t r32(double V) {
    return Round32(V);
}

TRect paperRect(const TLogSheetShape& S) {
    return TRect{r32(S.X1), r32(S.Y1), r32(S.X2), r32(S.Y2)};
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

/// The wrapped entries: "#" marks, centred when they fit.
TTextBoxFormat wrappedFormat() {
    TTextBoxFormat f;
    f.Marks = true;
    return f;
}

} // namespace

TLogSheetLayout::TLogSheetLayout(TCanvas& Canvas) : FPaper(&Canvas), FPaperFontHeight(Canvas.Font().Height) {}

TLogSheetLayout::TLogSheetLayout(TDirect2DCanvas& Canvas) : FScreen(&Canvas) {}

double TLogSheetLayout::Width(const TStreamFont& Font, const QString& Text) const {
    if (FScreen) {
        D2DSetFont(&Font, FScreen);
        return FScreen->TextWidth(Text) * DIPToMM10;
    }
    Font.GetFont(FPaper->Font());
    return FPaper->TextWidth(Text);
}

double TLogSheetLayout::Height(const TStreamFont& Font, const QString& Text) const {
    if (FScreen) {
        D2DSetFont(&Font, FScreen);
        return FScreen->TextHeight(Text) * DIPToMM10;
    }
    Font.GetFont(FPaper->Font());
    return FPaper->TextHeight(Text);
}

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
    FShapes.back().Step = TLogSheetStep::Frame;
}

void TLogSheetLayout::Polyline(std::vector<TPoint> Points, TLogSheetPen Pen) {
    TLogSheetShape& s = add(TLogSheetStep::Polyline);
    s.Points = std::move(Points);
    s.Pen = Pen;
}

void TLogSheetLayout::Text(double X, double Y, const QString& Text, const TStreamFont& Font, int HAlign,
                           int VAlign) {
    if (Text.isEmpty()) return;
    TLogSheetShape& s = add(TLogSheetStep::Text);
    s.X1 = X, s.Y1 = Y;
    s.Text = Text;
    s.Font = Font;
    s.HAlign = HAlign;
    s.VAlign = VAlign;
}

void TLogSheetLayout::FittedText(double X, double Y, double Width, const QString& Text,
                                 const TStreamFont& Font) {
    TStreamFont f;
    f.Assign(Font);
    f.SetFontHeight(FittedFontHeight(f.FontHeight(), Width, std::abs(f.FontHeight()) / 2, [&](int32_t H) {
        f.SetFontHeight(H);
        return this->Width(f, Text);
    }));
    // still too wide at half its height: the line is cut at the cell's edge
    if (Width > 0 && this->Width(f, Text) > Width) {
        const double h = Height(f, QStringLiteral("Xy"));
        Box(TRect{r32(X), r32(Y), r32(X + Width), r32(Y + h)}, Text, f, 1);
        return;
    }
    this->Text(X, Y, Text, f);
}

void TLogSheetLayout::CentredText(int32_t A, int32_t B, double Y, const QString& Text,
                                  const TStreamFont& Font) {
    this->Text(static_cast<double>(A + (int64_t{B} - A) / 2), Y, Text, Font, 2);
}

void TLogSheetLayout::Wrapped(const TRect& Box, const QString& Text, const TStreamFont& Font) {
    if (Text.isEmpty()) return;
    TLogSheetShape& s = add(TLogSheetStep::Wrapped);
    s.X1 = Box.Left, s.Y1 = Box.Top, s.X2 = Box.Right, s.Y2 = Box.Bottom;
    s.Text = Text;
    s.Font = Font;
}

void TLogSheetLayout::Box(const TRect& Box, const QString& Text, const TStreamFont& Font, int32_t Mode) {
    if (Text.isEmpty()) return;
    Wrapped(Box, Text, Font);
    FShapes.back().Step = TLogSheetStep::Box;
    FShapes.back().Mode = Mode;
}

void TLogSheetLayout::Samples(double Base, double Top, double XKind, double XNr, double XDepth, double XRight,
                              double Y, const TStreamFont& Font) {
    TLogSheetShape& s = add(TLogSheetStep::Samples);
    s.Base = Base, s.Top = Top;
    s.XKind = XKind, s.XNr = XNr, s.XDepth = XDepth, s.XRight = XRight;
    s.Y1 = Y;
    s.Font = Font;
}

void TLogSheetLayout::Hover(const TRect& Box) {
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

void TLogSheetLayout::Draw(TCanvas& Canvas, TProfil* Profil) const {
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
        case TLogSheetStep::Text: {
            s.Font.GetFont(Canvas.Font());
            const TSize ext = Canvas.TextExtent(s.Text);
            int32_t x = r32(s.X1), y = r32(s.Y1);
            if (s.HAlign == 2) x -= ext.cx / 2;
            if (s.VAlign == 1) y -= ext.cy;
            Canvas.TextOut(x, y, s.Text);
            break;
        }
        case TLogSheetStep::Wrapped:
            s.Font.GetFont(Canvas.Font());
            DrawTextBox(Canvas, s.Text, paperRect(s), wrappedFormat());
            break;
        case TLogSheetStep::Box:
            s.Font.GetFont(Canvas.Font());
            DrawTextBox(Canvas, s.Text, paperRect(s), TextBoxMode(s.Mode));
            break;
        case TLogSheetStep::Samples: {
            if (!Profil) break;
            s.Font.GetFont(Canvas.Font());
            int32_t y = r32(s.Y1);
            Profil->WriteSamples(Canvas, r32(s.XKind), s.Base, s.Top, y, r32(s.XKind), r32(s.XNr),
                                 r32(s.XDepth), r32(s.XRight));
            break;
        }
        case TLogSheetStep::Hover:
        case TLogSheetStep::Mark:
            break;
        }
        Canvas.Brush() = TBrush{clWhite, bsClear};
    }
    Canvas.Font().Height = FPaperFontHeight;
}

// --- screen ---

void TLogSheetLayout::Draw(TDirect2DCanvas& Canvas, TProfil* Profil) const {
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
        case TLogSheetStep::Text:
            D2DSetFont(&s.Font, &Canvas);
            D2DTextOut(Canvas, dipPoint(s.X1, s.Y1), s.Text, s.HAlign, s.VAlign);
            break;
        case TLogSheetStep::Wrapped:
            D2DSetFont(&s.Font, &Canvas);
            D2DDrawTextBox(Canvas, s.Text, dipRect(s), wrappedFormat());
            break;
        case TLogSheetStep::Box:
            D2DSetFont(&s.Font, &Canvas);
            D2DDrawTextBox(Canvas, s.Text, dipRect(s), TextBoxMode(s.Mode));
            break;
        case TLogSheetStep::Samples: {
            if (!Profil) break;
            D2DSetFont(&s.Font, &Canvas);
            float y = dip(s.Y1);
            Profil->WriteSamples(Canvas, s.Base, s.Top, y, dip(s.XKind), dip(s.XNr), dip(s.XDepth),
                                 dip(s.XRight));
            break;
        }
        case TLogSheetStep::Hover:
            rt.FillRectangle(dipRect(s), HoverBrush().get());
            break;
        case TLogSheetStep::Mark:
            rt.DrawRectangle(dipRect(s), MarkBrush().get(), 2.0f);
            break;
        }
    }
}

} // namespace kv
