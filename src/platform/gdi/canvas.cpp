/*
 * Keeps the drawing state shared by the canvases (mapping, clip, pen position and a stack of saved
 * states) and builds text layout and frames on the drawing methods of the derived class. Callers
 * draw in logical units, and LPtoDP turns these into device pixels, the unit in which the clip is
 * held. DrawText splits and measures the text, then passes each line to TextOut. The map mode must
 * be set before the extents, because MM_TEXT ignores them.
 */
#include "platform/gdi/canvas.h"

#include "platform/rtl/arith.h"

#include <QFontMetricsF>
#include <cmath>

#include <algorithm>
#include <cstdlib>

namespace kv {

namespace {

/// a * b / c rounded to nearest, halves away from zero; c must not be 0.
int32_t mulDivRound(int64_t a, int64_t b, int64_t c) {
    // The product of a 33-bit offset and a 32-bit extent still fits 64 bits. Rounding works on
    // magnitudes and the sign is put back afterwards: 7 / 2 gives (7 + 1) / 2 = 4, and -7 / 2
    // gives -4.
    int64_t n = a * b;
    bool negative = (n < 0) != (c < 0);
    int64_t an = std::llabs(n), ac = std::llabs(c);
    int64_t q = (an + ac / 2) / ac;
    int64_t r = negative ? -q : q;
    return static_cast<int32_t>(std::clamp<int64_t>(r, INT32_MIN, INT32_MAX));
}

/// The scaled offset of P from one origin, placed at the other origin; saturates at the ends of the range.
int32_t mapCoordinate(int32_t P, int32_t FromOrg, int32_t FromExt, int32_t ToOrg, int32_t ToExt) {
    // With P 150, origin 100, extents 200 to 100 and target origin 10, the offset 50 becomes 25
    // and the result is 35.
    return Clamp32(int64_t{mulDivRound(int64_t{P} - FromOrg, ToExt, FromExt)} + ToOrg);
}

/// Pieces of a line: each word with the blanks before it.
struct TWord {
    QString Space;
    QString Word;
};

// Blanks at the end form a last piece with an empty word, and an empty line gives no pieces at
// all, which DrawText has to handle. Only the space character separates words.
std::vector<TWord> splitWords(const QString& Line) {
    std::vector<TWord> words;
    qsizetype i = 0, n = Line.size();
    while (i < n) {
        TWord w;
        while (i < n && Line[i] == ' ')
            w.Space += Line[i++];
        while (i < n && Line[i] != ' ')
            w.Word += Line[i++];
        words.push_back(w);
    }
    return words;
}

} // namespace

// The result has at least one line: an empty text gives one empty line, and "a\n" gives "a" and an
// empty one.
std::vector<QString> SplitTextLines(const QString& Text) {
    std::vector<QString> lines;
    QString cur;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        QChar c = Text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(cur);
            cur.clear();
            // CR LF is one break; without the skip the LF would add an empty line.
            if (c == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n') ++i;
        } else {
            cur += c;
        }
    }
    lines.push_back(cur);
    return lines;
}

void TCanvas::MoveTo(int32_t X, int32_t Y) {
    FPenPos = TPoint{X, Y};
}

// Four fills one logical unit thick, all inside R, so the frame does not grow the rectangle. The
// side strips repeat the corners.
void TCanvas::FrameRect(const TRect& R) {
    if (R.Right <= R.Left || R.Bottom <= R.Top) return;
    FillRect(TRect{R.Left, R.Top, R.Right, R.Top + 1});
    FillRect(TRect{R.Left, R.Bottom - 1, R.Right, R.Bottom});
    FillRect(TRect{R.Left, R.Top, R.Left + 1, R.Bottom});
    FillRect(TRect{R.Right - 1, R.Top, R.Right, R.Bottom});
}

void TCanvas::StretchDraw(const TRect&, const QImage&, const TRect&) {}

// Works in three steps: cut the text into lines, measure them, then either store the size in R
// (DT_CALCRECT, nothing is drawn) or draw them. The return value is the height used, measured from
// R.Top.
int32_t TCanvas::DrawText(const QString& Text, TRect& R, uint32_t Format) {
    if (Text.isEmpty()) {
        if (Format & DT_CALCRECT) R.Bottom = R.Top;
        return 0;
    }
    // a rectangle at a damaged file's far coordinates: sums are formed in 64 bits and saturate
    const int64_t width = int64_t{R.Right} - R.Left;
    std::vector<QString> lines;
    if (Format & DT_SINGLELINE) {
        // Line breaks are removed without a blank in their place, so "a\r\nb" becomes "ab".
        QString s = Text;
        s.remove('\r');
        s.remove('\n');
        lines.push_back(s);
    } else {
        for (const QString& para : SplitTextLines(Text)) {
            if (!(Format & DT_WORDBREAK)) {
                lines.push_back(para);
                continue;
            }
            std::vector<TWord> words = splitWords(para);
            if (words.empty()) {
                // An empty paragraph still takes up the height of one line.
                lines.push_back(QString());
                continue;
            }
            // a line's width is the sum of its pieces' widths, so that wrapping takes time linear in
            // the text's length
            QString cur = words[0].Space + words[0].Word;
            int64_t curWidth = TextWidth(cur);
            for (size_t i = 1; i < words.size(); ++i) {
                const int64_t add = int64_t{TextWidth(words[i].Space)} + TextWidth(words[i].Word);
                // In a width of 50, a word of 20 plus a blank of 5 and another 20 makes 45 and
                // stays; a further 25 would make 70 and starts a new line. That line drops the
                // blanks before its word. A word wider than the rectangle is not broken.
                if (curWidth + add <= width) {
                    cur += words[i].Space;
                    cur += words[i].Word;
                    curWidth += add;
                } else {
                    lines.push_back(cur);
                    cur = words[i].Word;
                    curWidth = TextWidth(cur);
                }
            }
            lines.push_back(cur);
        }
    }

    // One height serves all lines, so spacing does not depend on the letters in them.
    const int64_t lineHeight = TextHeight("Xy");
    const int64_t total = lineHeight * static_cast<int64_t>(lines.size());
    std::vector<int32_t> widths;
    int32_t maxWidth = 0;
    for (const QString& l : lines) {
        // trailing blanks of a line take no room
        QString t = l;
        while (!t.isEmpty() && t.back() == ' ')
            t.chop(1);
        widths.push_back(TextWidth(t));
        maxWidth = std::max(maxWidth, widths.back());
    }

    int64_t top = R.Top;
    if (Format & DT_SINGLELINE) {
        if (Format & DT_VCENTER)
            top = R.Top + (int64_t{R.Bottom} - R.Top - total) / 2;
        else if (Format & DT_BOTTOM)
            top = R.Bottom - total;
    }
    // A vertically aligned single line reports its bottom edge, not its height: with Top 10,
    // Bottom 50 and a height of 20, top becomes 20 and the result is 30.
    const int32_t result = Clamp32(
        ((Format & DT_SINGLELINE) && (Format & (DT_VCENTER | DT_BOTTOM))) ? top + total - R.Top : total);

    if (Format & DT_CALCRECT) {
        // Wrapped text only ever widens R, to make room for a word that is too long; otherwise
        // Right is set to the text and may also shrink.
        if (Format & DT_WORDBREAK)
            R.Right = std::max(R.Right, Clamp32(int64_t{R.Left} + maxWidth));
        else
            R.Right = Clamp32(int64_t{R.Left} + maxWidth);
        R.Bottom = Clamp32(R.Top + total);
        return result;
    }

    const bool clip = !(Format & DT_NOCLIP);
    int32_t saved = 0;
    if (clip) {
        // The state must be saved before the clip is narrowed, so that RestoreDC brings back the
        // caller's clip. The pen position comes back with it.
        saved = SaveDC();
        IntersectClipRect(R.Left, R.Top, R.Right, R.Bottom);
    }
    int64_t y = top;
    for (size_t i = 0; i < lines.size(); ++i) {
        int64_t x = R.Left;
        if (Format & DT_CENTER)
            x = R.Left + (width - widths[i]) / 2;
        else if (Format & DT_RIGHT)
            x = int64_t{R.Right} - widths[i];
        // Empty lines are not drawn but still move y on.
        if (!lines[i].isEmpty()) TextOut(Clamp32(x), Clamp32(y), lines[i]);
        y += lineHeight;
    }
    if (clip) RestoreDC(saved);
    return result;
}

// Replaces the clip instead of narrowing it; null removes it. FHasClip keeps an empty region
// distinct from no clip.
void TCanvas::SelectClipRgn(const TRegion* Region) {
    if (Region) {
        FHasClip = true;
        FClip = *Region;
    } else {
        FHasClip = false;
        FClip = TRegion();
    }
}

void TCanvas::IntersectClipRect(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
    // The corners are mapped now, so a later change of mapping does not move the clip.
    TPoint a = LPtoDP(TPoint{X1, Y1}), b = LPtoDP(TPoint{X2, Y2});
    TRegion r = TRegion::CreateRectRgn(a.X, a.Y, b.X, b.Y);
    FClip = FHasClip ? FClip.Intersected(r) : r;
    FHasClip = true;
}

// Returns the depth of the stack, counted from 1, as the level for RestoreDC. Pen, brush and font
// are not part of the saved state.
int32_t TCanvas::SaveDC() {
    FSaved.push_back(TSavedState{FMapping, FHasClip, FClip, FPenPos});
    return static_cast<int32_t>(FSaved.size());
}

bool TCanvas::RestoreDC(int32_t Level) {
    const int32_t count = static_cast<int32_t>(FSaved.size());
    // Negative levels count back from the newest: with three states saved, -1 means level 3 and -3
    // means level 1. Zero and levels beyond the stack change nothing and return false.
    int32_t level = Level < 0 ? count + 1 + Level : Level;
    if (level < 1 || level > count) return false;
    // Copied because the resize destroys this entry along with all newer ones.
    const TSavedState s = FSaved[static_cast<size_t>(level - 1)];
    FSaved.resize(static_cast<size_t>(level - 1));
    FMapping = s.Mapping;
    FHasClip = s.HasClip;
    FClip = s.Clip;
    FPenPos = s.PenPos;
    return true;
}

void TCanvas::SetMapMode(TMapMode Mode) {
    FMapping.Mode = Mode;
    // Resetting the extents here gives a scale of 1; the origins stay as they were.
    if (Mode == MM_TEXT) {
        FMapping.WindowExt = TSize{1, 1};
        FMapping.ViewportExt = TSize{1, 1};
    }
}

bool TCanvas::SetWindowExtEx(int32_t X, int32_t Y) {
    if (FMapping.Mode == MM_TEXT) return true;
    // A zero window extent would be a divisor in LPtoDP and in the scales, so the old one is kept.
    if (X == 0 || Y == 0) return false;
    FMapping.WindowExt = TSize{X, Y};
    return true;
}

bool TCanvas::SetViewportExtEx(int32_t X, int32_t Y) {
    if (FMapping.Mode == MM_TEXT) return true;
    // The viewport extent is the divisor in DPtoLP, so zero is refused here too.
    if (X == 0 || Y == 0) return false;
    FMapping.ViewportExt = TSize{X, Y};
    return true;
}

void TCanvas::SetWindowOrgEx(int32_t X, int32_t Y) {
    FMapping.WindowOrg = TPoint{X, Y};
}

void TCanvas::SetViewportOrgEx(int32_t X, int32_t Y) {
    FMapping.ViewportOrg = TPoint{X, Y};
}

TPoint TCanvas::LPtoDP(TPoint P) const {
    const TMapping& m = FMapping;
    return TPoint{mapCoordinate(P.X, m.WindowOrg.X, m.WindowExt.cx, m.ViewportOrg.X, m.ViewportExt.cx),
                  mapCoordinate(P.Y, m.WindowOrg.Y, m.WindowExt.cy, m.ViewportOrg.Y, m.ViewportExt.cy)};
}

// The inverse mapping, with window and viewport swapped. Rounding can lose detail: at ten logical
// units to a pixel, 14 maps to pixel 1 and comes back as 10.
TPoint TCanvas::DPtoLP(TPoint P) const {
    const TMapping& m = FMapping;
    return TPoint{mapCoordinate(P.X, m.ViewportOrg.X, m.ViewportExt.cx, m.WindowOrg.X, m.WindowExt.cx),
                  mapCoordinate(P.Y, m.ViewportOrg.Y, m.ViewportExt.cy, m.WindowOrg.Y, m.WindowExt.cy)};
}

void TCanvas::LPtoDP(TPoint* Points, size_t Count) const {
    for (size_t i = 0; i < Count; ++i)
        Points[i] = LPtoDP(Points[i]);
}

void TCanvas::DPtoLP(TPoint* Points, size_t Count) const {
    for (size_t i = 0; i < Count; ++i)
        Points[i] = DPtoLP(Points[i]);
}

// Negative when the axis is mirrored; callers that need a size take the absolute value.
double TCanvas::ScaleX() const {
    return double(FMapping.ViewportExt.cx) / FMapping.WindowExt.cx;
}

double TCanvas::ScaleY() const {
    return double(FMapping.ViewportExt.cy) / FMapping.WindowExt.cy;
}

QFont LogicalQFont(const TFont& Font) {
    QFont f(Font.Name);
    // A negative height is the em size itself, a positive one the height of the cell, and 0 stands
    // for an em size of 12.
    const int32_t h = Font.Height == 0 ? 12 : std::abs(Font.Height);
    f.setPixelSize(std::max(1, h));
    f.setBold(Font.Bold);
    f.setItalic(Font.Italic);
    f.setUnderline(Font.Underline);
    f.setStrikeOut(Font.StrikeOut);
    if (Font.Height > 0) {
        // a cell height: the em size whose ascent and descent make it
        const QFontMetricsF m(f);
        const double cell = m.ascent() + m.descent();
        // The first try at size h shows the ratio of cell to em: if 20 gives a cell of 25, the em
        // size becomes 20 * 20 / 25 = 16.
        if (cell > 0) f.setPixelSize(std::max(1, int(std::lround(double(h) * h / cell))));
    }
    return f;
}

// Measures in logical units without the mapping. The width is the advance of the text, not the
// extent of its ink, and the height depends on the font alone.
TSize LogicalTextExtent(const TFont& Font, const QString& Text) {
    const QFontMetricsF m(LogicalQFont(Font));
    return TSize{int32_t(std::lround(m.horizontalAdvance(Text))), int32_t(std::lround(m.ascent() + m.descent()))};
}

} // namespace kv
