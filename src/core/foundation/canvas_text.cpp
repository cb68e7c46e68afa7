#include "core/foundation/canvas_text.h"

#include "core/foundation/stream_font.h"
#include "core/foundation/text_box.h"
#include "core/foundation/utilities.h"
#include "platform/rtl/arith.h"

#include <QHash>
#include <QStringList>
#include <algorithm>

namespace kv {

int32_t FittedFontHeight(int32_t Height, double Width, int32_t Least,
                         const std::function<double(int32_t Height)>& WidthAt) {
    if (!(Width > 0) || Height == 0) return Height;
    const double w = WidthAt(Height);
    if (!(w > Width)) return Height;
    const int32_t sign = Height < 0 ? -1 : 1;
    const int32_t least = std::max(1, Least);
    int32_t h = std::max(least, static_cast<int32_t>(std::abs(double(Height)) * Width / w));
    // a height read from a file may be huge: halve the span while it is wide (the text fits at lo,
    // or lo is the least height), so that the steps below stay few
    int32_t lo = least;
    while (h - lo > 32) {
        const int32_t mid = lo + (h - lo) / 2;
        if (WidthAt(sign * mid) > Width)
            h = mid;
        else
            lo = mid;
    }
    while (h > least && WidthAt(sign * h) > Width)
        --h;
    return sign * h;
}

namespace {

int32_t len(const QString& S) {
    return static_cast<int32_t>(S.size());
}

} // namespace

int32_t FitCharCount(TCanvas& Canvas, const QString& Text, int32_t Width) {
    const int32_t n = len(Text);
    if (n == 0 || Canvas.TextWidth(Text) <= Width) return n;
    // the widths of the leading pieces grow with their length: search the last one that fits
    int32_t lo = 1, hi = n - 1, best = 1;
    while (lo <= hi) {
        int32_t mid = lo + (hi - lo) / 2;
        if (Canvas.TextWidth(Text.left(mid)) <= Width) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return best;
}

int32_t DrawWrappedText(TCanvas& Canvas, const QString& Text, const TRect& Rect) {
    // positions in 64 bits: the rectangle and the font may come from a damaged file
    const int64_t lineHeight = Canvas.TextHeight("Xy");
    const double width = double(int64_t{Rect.Right} - Rect.Left);
    // wrapped as the text boxes wrap, in time linear in the text's length (each character measured
    // once, on this canvas); every wrapped piece takes at least one character
    TTextBoxFormat format;
    format.Marks = true;
    const int32_t fontHeight = Canvas.Font().Height;
    const int64_t unit = std::max<int64_t>(1, std::abs(int64_t{fontHeight}));
    // the characters are measured at a hundred times the height, so that their rounded widths add up
    const int32_t scale = fontHeight != 0 && unit * 100 <= INT32_MAX / 2 ? 100 : 1;
    QHash<uint, double> known;
    TTextBoxMeasure measure;
    measure.Advance = [&](const QString& S, qsizetype I) {
        const QChar c = S[I];
        if (c.isLowSurrogate() && I > 0 && S[I - 1].isHighSurrogate()) return 0.0;
        QString piece(c);
        uint key = c.unicode();
        if (c.isHighSurrogate() && I + 1 < S.size() && S[I + 1].isLowSurrogate()) {
            piece += S[I + 1];
            key = QChar::surrogateToUcs4(c, S[I + 1]);
        }
        auto it = known.constFind(key);
        if (it != known.constEnd()) return *it;
        const double a = double(Canvas.TextWidth(piece)) / double(unit * scale);
        known.insert(key, a);
        return a;
    };
    if (scale != 1) Canvas.Font().Height = static_cast<int32_t>(fontHeight < 0 ? -unit * scale : unit * scale);
    std::vector<QString> lines = WrapTextToWidth(Text, width, static_cast<int32_t>(unit), measure, format);
    Canvas.Font().Height = fontHeight;
    const int64_t count = static_cast<int64_t>(lines.size());
    const int64_t height = int64_t{Rect.Bottom} - Rect.Top;
    const int64_t overflow = std::max<int64_t>(0, count * lineHeight - height);
    int64_t y = overflow == 0 ? Rect.Top + (height - count * lineHeight) / 2 : Rect.Top;
    for (const QString& line : lines) {
        OverlinedTextOut(Canvas, Rect.Left, Clamp32(y), line);
        y += lineHeight;
    }
    return Clamp32(overflow);
}

void OverlinedTextOut(TCanvas& Canvas, int32_t X, int32_t Y, const QString& Text) {
    QString text = Text;
    qsizetype start = 0; // index of the first character not yet drawn
    for (qsizetype p = text.indexOf('#'); p >= 0; p = text.indexOf('#', start)) {
        Canvas.Pen().Color = Canvas.Font().Color;
        text.remove(p, 1);
        // the nearest blank or comma before the mark, in the whole text
        qsizetype q = p - 1;
        while (q >= 0 && text[q] != ' ' && text[q] != ',')
            --q;
        const QString piece = text.mid(start, p - start);
        Canvas.TextOut(X, Y, piece);
        const int32_t w = Canvas.TextWidth(piece);
        const int32_t barStart = q >= start ? Canvas.TextWidth(piece.left(q - start + 1)) : 0;
        Canvas.MoveTo(Clamp32(int64_t{X} + barStart), Clamp32(int64_t{Y} + 2));
        Canvas.LineTo(Clamp32(int64_t{X} + w), Clamp32(int64_t{Y} + 2));
        X = Clamp32(int64_t{X} + w);
        start = p;
    }
    Canvas.Pen().Color = clBlack;
    Canvas.TextOut(X, Y, text.mid(start));
}

void AlignedTextOut(TCanvas& Canvas, int32_t X, int32_t Y, const QString& Text, int32_t Mode) {
    switch (Mode) {
    case 0:
        Canvas.TextOut(X, Y, Text);
        break;
    case 1:
        Canvas.TextOut(X - Canvas.TextWidth(Text), Y, Text);
        break;
    case 2:
        Canvas.TextOut(X - Canvas.TextWidth(Text) / 2, Y, Text);
        break;
    case 3: {
        const qsizetype comma = Text.indexOf(',');
        if (comma < 0) {
            Canvas.TextOut(X, Y, Text);
            break;
        }
        const QString head = Text.left(comma + 1);
        Canvas.TextOut(X - Canvas.TextWidth(head), Y, head);
        Canvas.TextOut(X, Y, Text.mid(comma + 1));
        break;
    }
    default:
        break;
    }
}

int32_t TextOutWithIndex(TCanvas& Canvas, int32_t X, int32_t Y, const QString& Text, int32_t From,
                         int32_t Count, bool Lowered) {
    const qsizetype from = std::clamp<qsizetype>(From - 1, 0, Text.size());
    const qsizetype count = std::clamp<qsizetype>(Count, 0, Text.size() - from);
    const QString first = Text.left(from), middle = Text.mid(from, count), rest = Text.mid(from + count);

    Canvas.TextOut(X, Y, first);
    const int32_t w1 = Canvas.TextWidth(first);
    const int32_t height = Canvas.Font().Height;
    const int32_t textHeight = Canvas.TextHeight("X");
    Canvas.Font().Height = Round32(height / 1.8);
    Canvas.TextOut(X + w1, Lowered ? Y + textHeight / 2 : Y, middle);
    const int32_t w2 = Canvas.TextWidth(middle);
    Canvas.Font().Height = height;
    Canvas.TextOut(X + w1 + w2, Y, rest);
    return w1 + w2 + Canvas.TextWidth(rest);
}

void DrawCrossHair(TCanvas& Canvas, int32_t X, int32_t Y, int32_t R) {
    Canvas.Pen().Style = psDot;
    Canvas.Pen().Color = clBlack;
    Canvas.Pen().Width = 1;
    Canvas.MoveTo(X - R, Y);
    Canvas.LineTo(X + R, Y);
    Canvas.MoveTo(X, Y - R);
    Canvas.LineTo(X, Y + R);
}

} // namespace kv
