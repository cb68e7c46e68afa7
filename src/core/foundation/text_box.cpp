#include "core/foundation/text_box.h"

#include "core/foundation/canvas_text.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/geo_text_renderer.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/d2d/text_layout.h"
#include "platform/gdi/canvas.h"
#include "platform/rtl/arith.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace kv {

namespace {

QString unmarked(const QString& S, bool Marks) {
    if (!Marks || !S.contains(u'#')) return S;
    QString t = S;
    t.remove(u'#');
    return t;
}

/// The longest leading piece of Word that is no wider than Width, at least one character (a mark
/// following the piece goes with it, it takes no room).
qsizetype fittingPrefix(const QString& Word, double Width, const TTextMeasure& Measure, bool Marks) {
    qsizetype lo = 1, hi = Word.size() - 1, best = 1;
    while (lo <= hi) {
        const qsizetype mid = lo + (hi - lo) / 2;
        if (Measure(unmarked(Word.left(mid), Marks)) <= Width) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return best;
}

} // namespace

std::vector<QString> WrapTextToWidth(const QString& Text, double Width, const TTextMeasure& Measure,
                                     bool Marks, double Indent) {
    std::vector<QString> lines;
    auto width = [&] { return lines.empty() ? Width : Width - Indent; };
    auto fits = [&](const QString& S) { return Measure(unmarked(S, Marks)) <= width(); };
    for (const QString& para : SplitTextLines(Text)) {
        const QStringList words = para.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QString cur;
        for (QString word : words) {
            if (!cur.isEmpty()) {
                const QString candidate = cur + QLatin1Char(' ') + word;
                if (fits(candidate)) {
                    cur = candidate;
                    continue;
                }
                lines.push_back(cur);
                cur.clear();
            }
            // a word wider than its line is broken at the line's end
            while (word.size() > 1 && !fits(word)) {
                const qsizetype n = fittingPrefix(word, width(), Measure, Marks);
                lines.push_back(word.left(n));
                word = word.mid(n);
            }
            cur = word;
        }
        lines.push_back(cur);
    }
    return lines;
}

TTextBoxLayout LayoutTextBox(const QString& Text, double Width, double Height, double LineHeight,
                             const TTextBoxFormat& Format, const TTextMeasure& Measure) {
    TTextBoxLayout l;
    if (Text.isEmpty()) return l;
    const std::vector<QString> lines = WrapTextToWidth(Text, Width, Measure, Format.Marks, Format.Indent);
    l.LineCount = static_cast<int>(lines.size());
    l.TextHeight = LineHeight * l.LineCount;
    // the lines that fit whole; one at least
    int shown = l.LineCount;
    double top = 0;
    if (l.TextHeight > Height) {
        shown = LineHeight > 0 ? static_cast<int>(std::floor(Height / LineHeight)) : l.LineCount;
        shown = std::clamp(shown, 1, l.LineCount);
        l.Cut = shown < l.LineCount;
    } else if (Format.Centred) {
        top = (Height - l.TextHeight) / 2;
    }
    for (int i = 0; i < shown; ++i) {
        TTextBoxLine line{lines[size_t(i)], i > 0 ? Format.Indent : 0.0, top + LineHeight * i};
        if (Format.CentreLines) {
            const double w = Measure(unmarked(line.Text, Format.Marks));
            line.X = std::max(0.0, (Width - line.X - w) / 2) + line.X;
        }
        l.Lines.push_back(std::move(line));
    }
    return l;
}

TTextBoxFormat TextBoxMode(int Mode) {
    TTextBoxFormat f;
    f.Centred = Mode == 0;
    f.CentreLines = Mode == 2;
    return f;
}

// --- paper ---

int32_t DrawTextBox(TCanvas& Canvas, const QString& Text, const TRect& Rect, const TTextBoxFormat& Format) {
    if (Text.isEmpty()) return 0;
    // in 64 bits: the rectangle may come from a damaged file
    const double width = double(int64_t{Rect.Right} - Rect.Left);
    const double height = double(int64_t{Rect.Bottom} - Rect.Top);
    const int32_t lineHeight = Canvas.TextHeight(QStringLiteral("Xy"));
    const TTextBoxLayout l = LayoutTextBox(Text, width, height, lineHeight, Format,
                                           [&](const QString& S) { return double(Canvas.TextWidth(S)); });
    const int32_t saved = Canvas.SaveDC();
    Canvas.IntersectClipRect(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom);
    for (const TTextBoxLine& line : l.Lines) {
        const int32_t x = Clamp32(int64_t{Rect.Left} + static_cast<int64_t>(line.X));
        const int32_t y = Clamp32(int64_t{Rect.Top} + static_cast<int64_t>(line.Y));
        if (Format.Marks && line.Text.contains(u'#'))
            OverlinedTextOut(Canvas, x, y, line.Text);
        else
            Canvas.TextOut(x, y, line.Text);
    }
    Canvas.RestoreDC(saved);
    return Clamp32(static_cast<int64_t>(l.TextHeight));
}

// --- screen ---

namespace {

/// One line with its marked words overlined, as the wrapped screen text draws them.
void d2dOverlinedTextOut(TDirect2DCanvas& Canvas, TD2DPoint2F Point, const QString& Text) {
    std::vector<TDWriteTextRange> marked;
    const QString text = D2DStripOverlineMarks(Text, marked);
    auto format = D2DCreateTextFormat(Canvas);
    constexpr float Unbounded = 1e6f;
    TDWriteTextLayout layout(text, *format, Unbounded, Unbounded);
    layout.SetWordWrapping(TDWriteWordWrapping::NoWrap);
    for (const TDWriteTextRange& r : marked)
        layout.SetStrikethrough(true, r);
    TGeoTextRenderer& renderer = GeoTextRenderer();
    renderer.Canvas = &Canvas;
    layout.Draw(renderer, Point);
    renderer.Canvas = nullptr;
}

} // namespace

float D2DDrawTextBox(TDirect2DCanvas& Canvas, const QString& Text, const TD2DRectF& Rect,
                     const TTextBoxFormat& Format) {
    if (Text.isEmpty()) return 0;
    const float width = std::max(Rect.right - Rect.left, 0.0f);
    const float height = std::max(Rect.bottom - Rect.top, 0.0f);
    const float lineHeight = Canvas.TextHeight(QStringLiteral("Xy"));
    const TTextBoxLayout l = LayoutTextBox(Text, width, height, lineHeight, Format,
                                           [&](const QString& S) { return double(Canvas.TextWidth(S)); });
    TD2DRenderTarget& rt = Canvas.RenderTarget();
    rt.PushAxisAlignedClip(Rect);
    for (const TTextBoxLine& line : l.Lines) {
        const TD2DPoint2F at{Rect.left + static_cast<float>(line.X), Rect.top + static_cast<float>(line.Y)};
        if (Format.Marks && line.Text.contains(u'#'))
            d2dOverlinedTextOut(Canvas, at, line.Text);
        else
            D2DTextOut(Canvas, at, line.Text, 0, 0);
    }
    rt.PopAxisAlignedClip();
    return static_cast<float>(l.TextHeight);
}

} // namespace kv
