#include "core/foundation/text_box.h"

#include "core/foundation/canvas_text.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/geo_text_renderer.h"
#include "core/foundation/hyphenation.h"
#include "core/foundation/letter_shapes.h"
#include "core/foundation/stream_font.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/d2d/text_layout.h"
#include "platform/gdi/canvas.h"
#include "platform/rtl/arith.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace kv {

TTextBoxFormat TextBoxMode(int Mode) {
    TTextBoxFormat f;
    f.Centred = Mode == 0;
    f.CentreLines = Mode == 2;
    return f;
}

// --- measure ---

namespace {

constexpr double DesignSize = 1000; ///< em size (pixels) the advances are taken at
const QChar Ellipsis(0x2026);

/// The advances of one family and style at the design size.
class TFaceAdvances {
public:
    explicit TFaceAdvances(const QFont& Font) : FMetrics(Font) {
        FLatin.fill(-1);
        const double cell = FMetrics.ascent() + FMetrics.descent();
        FCellPerEm = cell > 0 ? cell / DesignSize : 1.0;
    }
    double CellPerEm() const { return FCellPerEm; }
    /// Advance at an em of 1 of the character at Index (a surrogate pair counts on its first half).
    double Advance(const QString& Text, qsizetype Index) {
        const QChar c = Text[Index];
        if (c.unicode() < FLatin.size()) {
            double& a = FLatin[c.unicode()];
            if (a < 0) a = FMetrics.horizontalAdvance(c) / DesignSize;
            return a;
        }
        if (c.isLowSurrogate() && Index > 0 && Text[Index - 1].isHighSurrogate()) return 0;
        uint key = c.unicode();
        QString piece(c);
        if (c.isHighSurrogate() && Index + 1 < Text.size() && Text[Index + 1].isLowSurrogate()) {
            key = QChar::surrogateToUcs4(c, Text[Index + 1]);
            piece += Text[Index + 1];
        }
        auto it = FOther.constFind(key);
        if (it != FOther.constEnd()) return *it;
        const double a = FMetrics.horizontalAdvance(piece) / DesignSize;
        if (FOther.size() < 100000) FOther.insert(key, a);
        return a;
    }

private:
    QFontMetricsF FMetrics;
    double FCellPerEm = 1;
    std::array<double, 0x250> FLatin{};
    QHash<uint, double> FOther;
};

std::shared_ptr<TFaceAdvances> faceAdvances(const QString& Family, bool Bold, bool Italic) {
    // the program draws from the one thread of its event loop; the lock keeps a stray other user safe
    static std::mutex lock;
    static QHash<QString, std::shared_ptr<TFaceAdvances>> faces;
    const QString key = Family + QLatin1Char('|') + QChar(Bold ? u'b' : u'-') + QChar(Italic ? u'i' : u'-');
    std::lock_guard<std::mutex> guard(lock);
    if (auto it = faces.constFind(key); it != faces.constEnd()) return *it;
    QFont f(Family);
    f.setPixelSize(static_cast<int>(DesignSize));
    f.setBold(Bold);
    f.setItalic(Italic);
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferNoHinting);
    auto face = std::make_shared<TFaceAdvances>(f);
    if (faces.size() > 64) faces.clear();
    faces.insert(key, face);
    return face;
}

bool isBlank(QChar C) {
    return C == u' ' || C == u'\t';
}

bool isBreak(QChar C) {
    return C == u'\r' || C == u'\n';
}

/// The advances of a text's characters at a height of 1 (marks take no room).
std::vector<double> advancesOf(const QString& Text, const TTextBoxMeasure& M, bool Marks) {
    std::vector<double> a(static_cast<size_t>(Text.size()), 0.0);
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const QChar c = Text[i];
        if (isBreak(c) || (Marks && c == u'#')) continue;
        static const QString blank(QLatin1Char(' '));
        a[size_t(i)] = c == u'\t' ? M.Advance(blank, 0) : M.Advance(Text, i);
    }
    return a;
}

struct TRange {
    qsizetype From = 0, To = 0;
    /// A piece of a word broken inside, between two letters: the line ends in a hyphen.
    bool Hyphen = false;
};

double rangeWidth(const std::vector<double>& A, qsizetype From, qsizetype To) {
    double w = 0;
    for (qsizetype i = From; i < To; ++i)
        w += A[size_t(i)];
    return w;
}

/// The hyphen that ends the piece of a word broken between two letters.
const QChar BreakHyphen(u'-');

/// Greedy wrapping of Text (advances A, already at the height) to Width / Width - Indent; linear. A word
/// wider than its line is broken at its German hyphenation points, each piece but its last ending in a
/// hyphen (HyphenWidth wide); a piece between two points still wider than the line (a column narrower
/// than a syllable, a word with no point) is broken between two letters at the line's end.
std::vector<TRange> wrapRanges(const QString& Text, const std::vector<double>& A, double Width, double Indent,
                               double HyphenWidth, bool& Broken, bool* LetterBroken = nullptr) {
    constexpr double Slack = 1e-6;
    std::vector<TRange> lines;
    Broken = false;
    if (LetterBroken) *LetterBroken = false;
    auto room = [&] { return lines.empty() ? Width : Width - Indent; };
    const qsizetype n = Text.size();
    qsizetype p = 0;
    while (true) {
        // one paragraph: p .. e
        qsizetype e = p;
        while (e < n && !isBreak(Text[e]))
            ++e;
        bool open = false; // a line is being filled
        TRange cur;
        double curWidth = 0;
        qsizetype i = p;
        while (i < e) {
            qsizetype j = i;
            double blanks = 0;
            while (j < e && isBlank(Text[j]))
                blanks += A[size_t(j++)];
            if (j == e) break;
            qsizetype k = j;
            double word = 0;
            while (k < e && !isBlank(Text[k])) {
                word += A[size_t(k++)];
                // a line may end after the hyphen of a compound ("Weichsel-|Kaltzeit")
                if (k < e && Text[k - 1] == u'-' && k - 1 > j && Text[k - 2].isLetter() && Text[k].isLetter()) break;
            }
            if (open && curWidth + blanks + word <= room() + Slack) {
                cur.To = k;
                curWidth += blanks + word;
            } else {
                if (open) lines.push_back(cur);
                open = false;
                if (word <= room() + Slack) {
                    cur = TRange{j, k};
                    curWidth = word;
                    open = true;
                } else {
                    // a word wider than its line: broken at its hyphenation points, each piece as long as
                    // its line takes (a surrogate pair and a mark stay with the character before them)
                    Broken = true;
                    const std::vector<qsizetype> points = HyphenationPoints(Text, j, k);
                    qsizetype s = j;
                    // the pieces that end between two letters leave room for their hyphen
                    auto hyphenAt = [&](qsizetype Q) {
                        return Q > s && Q < k && Text[Q - 1].isLetter() && Text[Q].isLetter();
                    };
                    while (s < k) {
                        const double rest = rangeWidth(A, s, k);
                        if (rest <= room() + Slack) {
                            cur = TRange{s, k};
                            curWidth = rest;
                            open = true;
                            break;
                        }
                        // the farthest point that leaves a piece within the line
                        qsizetype q = s;
                        double w = 0;
                        for (const qsizetype point : points) {
                            if (point <= s) continue;
                            const double piece = rangeWidth(A, s, point);
                            if (piece + HyphenWidth > room() + Slack) break;
                            q = point;
                            w = piece;
                        }
                        if (q > s) {
                            lines.push_back(TRange{s, q, true});
                            s = q;
                            continue;
                        }
                        // between two letters, at the line's end
                        if (LetterBroken) *LetterBroken = true;
                        while (q < k) {
                            const double a = A[size_t(q)];
                            const bool joins = q > s && (a == 0);
                            if (!joins && q > s && w + a + (hyphenAt(q + 1) ? HyphenWidth : 0) > room() + Slack)
                                break;
                            w += a;
                            ++q;
                        }
                        if (q >= k) {
                            cur = TRange{s, k};
                            curWidth = w;
                            open = true;
                            break;
                        }
                        // a piece of one character wider than the line takes no hyphen
                        lines.push_back(TRange{s, q, hyphenAt(q) && w + HyphenWidth <= room() + Slack});
                        s = q;
                    }
                }
            }
            i = k;
        }
        lines.push_back(open ? cur : TRange{p, p});
        if (e >= n) break;
        p = e + (Text[e] == u'\r' && e + 1 < n && Text[e + 1] == u'\n' ? 2 : 1);
    }
    return lines;
}

QString lineText(const QString& Text, TRange R) {
    QString s = Text.mid(R.From, R.To - R.From);
    s.replace(u'\t', u' ');
    if (R.Hyphen) s += BreakHyphen;
    return s;
}

/// The width of a line as drawn (with its hyphen).
double lineWidth(const std::vector<double>& A, TRange R, double HyphenWidth) {
    return rangeWidth(A, R.From, R.To) + (R.Hyphen ? HyphenWidth : 0);
}

/// The hyphen's advance at a height of 1.
double hyphenAdvance(const TTextBoxMeasure& M) {
    static const QString hyphen(BreakHyphen);
    return M.Advance(hyphen, 0);
}

int32_t signedAs(int32_t Magnitude, int32_t Height) {
    return Height < 0 ? -Magnitude : Magnitude;
}

int32_t magnitude(int32_t Height) {
    return static_cast<int32_t>(std::min<int64_t>(std::abs(int64_t{Height}), INT32_MAX));
}

} // namespace

TTextBoxMeasure FontTextBoxMeasure(const TStreamFont& Font) {
    auto face = faceAdvances(Font.FontName(), Font.Bold(), Font.Italic());
    const double cellPerEm = face->CellPerEm();
    // a height of 1: a cell of 1 (em 1 / cellPerEm), or an em of 1 when the font's height is an em size
    const bool em = Font.FontHeight() < 0;
    TTextBoxMeasure m;
    const double scale = em ? 1.0 : 1.0 / cellPerEm;
    m.Advance = [face, scale](const QString& Text, qsizetype Index) { return face->Advance(Text, Index) * scale; };
    m.LinePerHeight = em ? cellPerEm : 1.0;
    m.EmPerHeight = scale;
    return m;
}

double TextBoxWidth(const QString& Text, const TStreamFont& Font) {
    const TTextBoxMeasure m = FontTextBoxMeasure(Font);
    double w = 0;
    for (double a : advancesOf(Text, m, false))
        w += a;
    return w * magnitude(Font.FontHeight());
}

double TextBoxLineHeight(const TStreamFont& Font) {
    return magnitude(Font.FontHeight()) * FontTextBoxMeasure(Font).LinePerHeight;
}

int32_t LeastTextBoxHeight(int32_t Height) {
    const int32_t h = magnitude(Height);
    const int32_t least = std::min(h, std::max<int32_t>(20, static_cast<int32_t>(std::lround(h * 0.7))));
    return signedAs(least, Height);
}

std::vector<QString> WrapTextToWidth(const QString& Text, double Width, int32_t Height,
                                     const TTextBoxMeasure& Measure, const TTextBoxFormat& Format, bool* Broken) {
    std::vector<double> a = advancesOf(Text, Measure, Format.Marks);
    const double h = magnitude(Height);
    for (double& v : a)
        v *= h;
    bool broken = false;
    std::vector<QString> lines;
    for (const TRange& r : wrapRanges(Text, a, Width, Format.Indent, hyphenAdvance(Measure) * h, broken))
        lines.push_back(lineText(Text, r));
    if (Broken) *Broken = broken;
    return lines;
}

TTextBoxLayout FitTextBox(const QString& Text, double Width, double Height, int32_t FontHeight,
                          const TTextBoxFormat& Format, const TTextBoxMeasure& Measure) {
    TTextBoxLayout l;
    l.FontHeight = FontHeight;
    l.Width = Width;
    if (Text.isEmpty() || FontHeight == 0) return l;
    const std::vector<double> unit = advancesOf(Text, Measure, Format.Marks);
    const double hyphen = hyphenAdvance(Measure);
    std::vector<double> a(unit.size());
    auto wrapAt = [&](int32_t H, bool& Broken, bool* LetterBroken = nullptr) {
        for (size_t i = 0; i < unit.size(); ++i)
            a[i] = unit[i] * H;
        return wrapRanges(Text, a, Width, Format.Indent, hyphen * H, Broken, LetterBroken);
    };
    auto lineHeight = [&](int32_t H) { return H * Measure.LinePerHeight; };
    // AllowBreak 0: words whole; 1: broken at their hyphenation points; 2: also between two letters
    auto fits = [&](int32_t H, int AllowBreak) {
        bool broken = false, letters = false;
        const size_t count = wrapAt(H, broken, &letters).size();
        return (AllowBreak >= 2 || (!letters && (AllowBreak >= 1 || !broken))) &&
               count * lineHeight(H) <= Height + 1e-6;
    };
    // the largest height from Least to Top at which the text fits (the fit grows as the height falls)
    const int32_t top = magnitude(FontHeight), least = magnitude(LeastTextBoxHeight(FontHeight));
    auto largestFitting = [&](int AllowBreak) -> int32_t {
        if (fits(top, AllowBreak)) return top;
        if (least >= top || !fits(least, AllowBreak)) return 0;
        int32_t lo = least, hi = top; // fits at lo, not at hi
        while (hi - lo > 1) {
            const int32_t mid = lo + (hi - lo) / 2;
            (fits(mid, AllowBreak) ? lo : hi) = mid;
        }
        return lo;
    };
    int32_t h = largestFitting(0);
    if (h == 0) h = largestFitting(1);
    if (h == 0) h = largestFitting(2);
    const bool whole = h != 0;
    if (!whole) h = least;

    bool broken = false;
    const std::vector<TRange> ranges = wrapAt(h, broken);
    l.FontHeight = signedAs(h, FontHeight);
    l.EmSize = h * Measure.EmPerHeight;
    l.LineHeight = lineHeight(h);
    l.Shrunk = h < top;
    l.Broken = broken;
    size_t shown = ranges.size();
    if (!whole) {
        const double room = l.LineHeight > 0 ? std::floor(Height / l.LineHeight + 1e-6) : double(shown);
        shown = std::clamp<size_t>(static_cast<size_t>(std::max(room, 1.0)), 1, ranges.size());
        l.Cut = shown < ranges.size();
    }
    l.TextHeight = l.LineHeight * double(shown);
    const double room = std::max(0.0, Height - l.TextHeight);
    const double y0 = Format.Centred ? room / 2 : Format.Bottom ? room : 0;
    for (size_t i = 0; i < shown; ++i) {
        TRange r = ranges[i];
        QString text;
        const double indent = i > 0 ? Format.Indent : 0;
        if (l.Cut && i + 1 == shown) r.Hyphen = false; // the ellipsis takes the hyphen's place
        double w = lineWidth(a, r, hyphen * h);
        if (l.Cut && i + 1 == shown) {
            // the cut shows: the ellipsis ends the last line, which gives up characters for it
            const double ellipsis = Measure.Advance(QString(Ellipsis), 0) * h;
            while (r.To > r.From && (w + ellipsis > Width - indent + 1e-6 || isBlank(Text[r.To - 1]))) {
                --r.To;
                if (r.To > r.From && Text[r.To].isLowSurrogate() && Text[r.To - 1].isHighSurrogate()) --r.To;
                w = rangeWidth(a, r.From, r.To);
            }
            text = lineText(Text, r) + Ellipsis;
            w += ellipsis;
        } else {
            text = lineText(Text, r);
        }
        TTextBoxLine line{std::move(text), indent, y0 + l.LineHeight * double(i)};
        if (Format.CentreLines)
            line.X = indent + std::max(0.0, (Width - indent - w) / 2);
        else if (Format.RightLines)
            line.X = indent + std::max(0.0, Width - indent - w);
        l.Lines.push_back(std::move(line));
    }
    return l;
}

namespace {

/// What a fitted layout depends on: the text, its room, the font's face and height and the format.
struct TFitKey {
    QString Text;
    QString Family;
    double Width = 0, Height = 0, Room = 0, Clear = 0, Indent = 0;
    int32_t FontHeight = 0;
    /// bold, italic, the format's flags, running text, texts below
    uint16_t Flags = 0;
    bool operator==(const TFitKey&) const = default;
};

struct TFitKeyHash {
    size_t operator()(const TFitKey& K) const {
        size_t h = qHash(K.Text);
        for (size_t v : {size_t(qHash(K.Family)), size_t(qHash(K.Width)), size_t(qHash(K.Height)),
                         size_t(qHash(K.Room)), size_t(qHash(K.Clear)), size_t(qHash(K.Indent)),
                         size_t(qHash(K.FontHeight)), size_t(K.Flags)})
            h = h * 31 + v;
        return h;
    }
};

struct TFitted {
    TTextBoxLayout Layout;
    double Overflow = 0;
};

/// The fitted layouts of this thread, kept until their text, room, font or format changes (a changed
/// one is another key): the texts of a view are fitted once, not on every frame. Two generations bound
/// it: when the newer is full, the older goes, and what is used again moves to the newer.
class TFitCache {
public:
    static constexpr size_t Generation = 4096;
    static constexpr qsizetype LongestText = 4096;

    const TFitted* Find(const TFitKey& Key) {
        if (auto it = FNew.find(Key); it != FNew.end()) return &it->second;
        auto it = FOld.find(Key);
        if (it == FOld.end()) return nullptr;
        TFitted kept = std::move(it->second);
        FOld.erase(it);
        return Add(Key, std::move(kept));
    }
    const TFitted* Add(const TFitKey& Key, TFitted Fitted) {
        if (Key.Text.size() > LongestText) return nullptr;
        if (FNew.size() >= Generation) {
            FOld = std::move(FNew);
            FNew.clear();
        }
        return &FNew.insert_or_assign(Key, std::move(Fitted)).first->second;
    }

private:
    std::unordered_map<TFitKey, TFitted, TFitKeyHash> FNew, FOld;
};

TFitCache& fitCache() {
    thread_local TFitCache cache;
    return cache;
}

TFitKey fitKey(const QString& Text, double Width, double Height, const TStreamFont& Font, uint16_t Flags) {
    TFitKey k;
    k.Text = Text;
    k.Family = Font.FontName();
    k.Width = Width;
    k.Height = Height;
    k.FontHeight = Font.FontHeight();
    k.Flags = uint16_t(Flags | (Font.Bold() ? 1u : 0u) | (Font.Italic() ? 2u : 0u));
    return k;
}

/// The layout kept for Key, or the one Fit makes (and keeps).
template <class TFit>
const TFitted& fitted(const TFitKey& Key, TFit Fit, TFitted& Scratch) {
    TFitCache& cache = fitCache();
    if (const TFitted* f = cache.Find(Key)) return *f;
    Scratch = Fit();
    if (const TFitted* f = cache.Add(Key, Scratch)) return *f;
    return Scratch;
}

} // namespace

TTextBoxLayout FitTextBox(const QString& Text, double Width, double Height, const TStreamFont& Font,
                          const TTextBoxFormat& Format) {
    if (Text.isEmpty()) {
        TTextBoxLayout l;
        l.FontHeight = Font.FontHeight();
        l.Width = Width;
        return l;
    }
    const uint16_t flags = uint16_t((Format.Centred ? 4u : 0u) | (Format.Bottom ? 8u : 0u) |
                                    (Format.CentreLines ? 16u : 0u) | (Format.RightLines ? 32u : 0u) |
                                    (Format.Marks ? 64u : 0u));
    TFitKey key = fitKey(Text, Width, Height, Font, flags);
    key.Indent = Format.Indent;
    TFitted scratch;
    return fitted(
               key,
               [&] {
                   return TFitted{FitTextBox(Text, Width, Height, Font.FontHeight(), Format, FontTextBoxMeasure(Font)),
                                  0};
               },
               scratch)
        .Layout;
}

double LeastTextBoxLineHeight(const TStreamFont& Font) {
    const int32_t h = Font.FontHeight();
    if (h == 0) return 0;
    return TextBoxLineHeight(Font) * std::abs(double(LeastTextBoxHeight(h))) / std::abs(double(h));
}

namespace {

/// The lines of a running text at the font's height: wrapped to Width, a word wider than a line broken at
/// its end, from the box's top.
TTextBoxLayout wrappedRunningText(const QString& Text, double Width, const TStreamFont& Font, bool Marks) {
    TTextBoxLayout l;
    l.FontHeight = Font.FontHeight();
    l.Width = Width;
    const int32_t h = magnitude(Font.FontHeight());
    if (Text.isEmpty() || h == 0) return l;
    const TTextBoxMeasure m = FontTextBoxMeasure(Font);
    std::vector<double> a = advancesOf(Text, m, Marks);
    for (double& v : a)
        v *= h;
    bool broken = false;
    const std::vector<TRange> ranges = wrapRanges(Text, a, Width, 0, hyphenAdvance(m) * h, broken);
    l.EmSize = h * m.EmPerHeight;
    l.LineHeight = h * m.LinePerHeight;
    l.Broken = broken;
    l.TextHeight = l.LineHeight * double(ranges.size());
    for (size_t i = 0; i < ranges.size(); ++i)
        l.Lines.push_back(TTextBoxLine{lineText(Text, ranges[i]), 0, l.LineHeight * double(i)});
    return l;
}

} // namespace

namespace {
TTextBoxLayout fitRunningText(const QString& Text, double Width, double Height, double Room,
                              const TStreamFont& Font, bool Marks, bool Below, double Clear,
                              double* Overflow);
} // namespace

TTextBoxLayout FitRunningText(const QString& Text, double Width, double Height, double Room,
                              const TStreamFont& Font, bool Marks, bool Below, double Clear,
                              double* Overflow) {
    TFitKey key = fitKey(Text, Width, Height, Font, uint16_t(128u | (Marks ? 64u : 0u) | (Below ? 256u : 0u)));
    key.Room = Room;
    key.Clear = Clear;
    TFitted scratch;
    const TFitted& f = fitted(
        key,
        [&] {
            TFitted r;
            r.Layout = fitRunningText(Text, Width, Height, Room, Font, Marks, Below, Clear, &r.Overflow);
            return r;
        },
        scratch);
    if (Overflow) *Overflow = f.Overflow;
    return f.Layout;
}

namespace {

TTextBoxLayout fitRunningText(const QString& Text, double Width, double Height, double Room,
                              const TStreamFont& Font, bool Marks, bool Below, double Clear,
                              double* Overflow) {
    TTextBoxFormat top;
    top.Centred = false;
    top.Marks = Marks;
    const double least = LeastTextBoxLineHeight(Font);
    Clear = std::max(0.0, Clear);
    double y0 = 0;
    auto place = [&](const QString& T) {
        TTextBoxLayout l = wrappedRunningText(T, Width, Font, Marks);
        // centred in its box when it fits there clear of the line at the box's foot, else from the top down;
        // within what is left of the sheet
        const double box = std::min(Height, Room);
        y0 = 0;
        if (l.TextHeight <= box - Clear)
            y0 = std::min((box - l.TextHeight) / 2, box - Clear - l.TextHeight);
        else if (l.TextHeight > Room)
            l = FitTextBox(T, Width, std::max(0.0, Room), Font, top); // set smaller, then cut
        return l;
    };
    TTextBoxLayout l = place(Text);
    // the texts below find no room before the sheet's foot: this one, the last placed, says so
    const bool last = Below && std::max(Height, y0 + l.TextHeight + Clear) + least > Room;
    if (last) {
        l = place(Text + Ellipsis);
        l.Cut = true;
    }
    for (TTextBoxLine& line : l.Lines)
        line.Y += y0;
    if (Overflow) *Overflow = std::max(0.0, y0 + l.TextHeight + Clear - Height);
    return l;
}

} // namespace

// --- painters ---

namespace {

/// The width of each line of a layout as the layout measured it.
std::vector<double> lineWidths(const TTextBoxLayout& Layout, const TStreamFont& Font, bool Marks) {
    TStreamFont laid = Font;
    laid.SetFontHeight(Layout.FontHeight);
    std::vector<double> widths;
    widths.reserve(Layout.Lines.size());
    for (const TTextBoxLine& line : Layout.Lines)
        widths.push_back(TextBoxWidth(Marks ? QString(line.Text).remove(u'#') : line.Text, laid));
    return widths;
}

/// The room of each line of a layout on a device: the box's width after the line's start, or, where the
/// layout could not keep a line within it (a single character wider than the box), the line's width in
/// the layout.
std::vector<double> lineRooms(const TTextBoxLayout& Layout, const std::vector<double>& Widths) {
    std::vector<double> rooms;
    rooms.reserve(Layout.Lines.size());
    for (size_t i = 0; i < Layout.Lines.size(); ++i)
        rooms.push_back(std::max(Layout.Width - Layout.Lines[i].X, Widths[i]));
    return rooms;
}

/// The height a device may set a layout's lines smaller to when it sets them wider than the layout: the
/// least height of the font, and a device's rounding (a step, at most 5 %) below the layout's own height,
/// so that a layout already at the least height is not cut for a pixel's rounding.
int32_t leastDeviceHeight(const TTextBoxLayout& Layout, const TStreamFont& Font) {
    const int32_t laid = magnitude(Layout.FontHeight);
    return std::max(
        0, std::min(magnitude(LeastTextBoxHeight(Font.FontHeight())), laid - std::max(1, laid / 20)));
}

/// Text cut at its end so that Width measures it within Room, the cut shown by an ellipsis (an ellipsis
/// the text ended in stays the last character); a line of one character stays whole, the first
/// character of a longer one always stays.
QString cutToRoom(const QString& Text, double Room, const std::function<double(const QString&)>& Width) {
    QString t = Text;
    if (t.endsWith(Ellipsis)) t.chop(1);
    if (t.size() < 2 || (t.size() == 2 && t[0].isHighSurrogate())) return Text;
    auto cut = [&](qsizetype N) {
        if (N > 1 && t[N - 1].isHighSurrogate()) --N;
        return t.left(N).trimmed() + Ellipsis;
    };
    qsizetype lo = 1, hi = t.size(); // the longest start that fits is shorter than hi
    if (Width(cut(lo)) > Room) return cut(lo);
    while (hi - lo > 1) {
        const qsizetype mid = lo + (hi - lo) / 2;
        (Width(cut(mid)) <= Room ? lo : hi) = mid;
    }
    return cut(lo);
}

} // namespace

void DrawTextBoxLayout(TCanvas& Canvas, const TTextBoxLayout& Layout, const TStreamFont& Font, int32_t Left,
                       int32_t Top, bool Marks) {
    Font.GetFont(Canvas.Font());
    if (Layout.Lines.empty()) return;
    Canvas.Font().Height = Layout.FontHeight;
    // the device's own widths: a line the device sets wider than the layout measured it (its whole-pixel
    // sizes and hinted advances differ from the layout by a pixel's rounding) makes the font a step
    // smaller, so that the words stand where the layout (and the screen) puts them, down to the font's
    // least height; a line still wider than its room there is cut, and its ellipsis shows the cut
    const std::vector<double> widths = lineWidths(Layout, Font, Marks);
    const std::vector<double> rooms = lineRooms(Layout, widths);
    auto deviceWidth = [&](const QString& Text) {
        return double(Canvas.TextWidth(Marks ? QString(Text).remove(u'#') : Text));
    };
    auto tooWide = [&](size_t I, const QString& Text) { return deviceWidth(Text) > rooms[I] + 0.5; };
    auto anyTooWide = [&] {
        for (size_t i = 0; i < Layout.Lines.size(); ++i) {
            const double w = deviceWidth(Layout.Lines[i].Text);
            if (w > rooms[i] + 0.5 || w > widths[i] + std::max(2.0, widths[i] * 0.015)) return true;
        }
        return false;
    };
    const int32_t least = leastDeviceHeight(Layout, Font);
    const int32_t sign = Layout.FontHeight < 0 ? -1 : 1;
    while (Layout.Width > 0 && magnitude(Canvas.Font().Height) > least && anyTooWide()) {
        const int32_t h = magnitude(Canvas.Font().Height);
        Canvas.Font().Height = sign * std::max(least, h - std::max(1, h / 64));
    }
    for (size_t i = 0; i < Layout.Lines.size(); ++i) {
        const TTextBoxLine& line = Layout.Lines[i];
        const QString text = Layout.Width > 0 && tooWide(i, line.Text)
                                 ? cutToRoom(line.Text, rooms[i] + 0.5, deviceWidth)
                                 : line.Text;
        const int32_t x = Clamp32(int64_t{Left} + static_cast<int64_t>(std::lround(line.X)));
        const int32_t y = Clamp32(int64_t{Top} + static_cast<int64_t>(std::lround(line.Y)));
        if (Marks && text.contains(u'#'))
            OverlinedTextOut(Canvas, x, y, text);
        else
            Canvas.TextOut(x, y, text);
    }
    Canvas.Font().Height = Font.FontHeight();
}

TTextBoxLayout DrawTextBox(TCanvas& Canvas, const QString& Text, const TRect& Rect, const TStreamFont& Font,
                           const TTextBoxFormat& Format) {
    // in 64 bits: the rectangle may come from a damaged file
    const double width = std::max(0.0, double(int64_t{Rect.Right} - Rect.Left));
    const double height = std::max(0.0, double(int64_t{Rect.Bottom} - Rect.Top));
    const TTextBoxLayout l = FitTextBox(Text, width, height, Font, Format);
    DrawTextBoxLayout(Canvas, l, Font, Rect.Left, Rect.Top, Format.Marks);
    return l;
}

// --- screen ---

namespace {

/// Draws a line laid out at one size where a line of another size stands: the glyphs as they are, their
/// places and the decorations stretched from the line's top-left by X across and Y down.
class TStretchedLineRenderer : public TDWriteTextRenderer {
public:
    TStretchedLineRenderer(TDirect2DCanvas& Canvas, const TD2DBrush* Brush, TD2DPoint2F At, float X, float Y,
                           bool Marks)
        : FCanvas(Canvas), FAt(At), FX(X), FY(Y), FMarks(Marks), FBrush(Brush) {}
    void DrawGlyphRun(TD2DPoint2F BaselineOrigin, const QGlyphRun& GlyphRun) override {
        QGlyphRun run = GlyphRun;
        if (FX != 1.0f) {
            QList<QPointF> positions = run.positions();
            for (QPointF& p : positions)
                p.rx() *= FX;
            run.setPositions(positions);
        }
        FCanvas.RenderTarget().DrawGlyphRun(place(BaselineOrigin), run, FBrush);
    }
    void DrawUnderline(TD2DPoint2F BaselineOrigin, const TDWriteDecoration& Underline) override {
        if (!FMarks) bar(BaselineOrigin, Underline);
    }
    void DrawStrikethrough(TD2DPoint2F BaselineOrigin, const TDWriteDecoration& Strikethrough) override {
        // a marked word is overlined
        if (!FMarks) {
            bar(BaselineOrigin, Strikethrough);
            return;
        }
        TGeoTextRenderer& renderer = GeoTextRenderer();
        renderer.Canvas = &FCanvas;
        renderer.DrawStrikethrough(place(BaselineOrigin), stretched(Strikethrough));
        renderer.Canvas = nullptr;
    }

private:
    TD2DPoint2F place(TD2DPoint2F P) const { return {FAt.x + (P.x - FAt.x) * FX, FAt.y + (P.y - FAt.y) * FY}; }
    TDWriteDecoration stretched(const TDWriteDecoration& D) const {
        return {D.width * FX, D.thickness * FY, D.offset * FY};
    }
    void bar(TD2DPoint2F BaselineOrigin, const TDWriteDecoration& D) {
        const TD2DPoint2F o = place(BaselineOrigin);
        const TDWriteDecoration d = stretched(D);
        FCanvas.RenderTarget().FillRectangle(
            TD2DRectF{o.x, o.y + d.offset, o.x + d.width, o.y + d.offset + d.thickness}, FBrush);
    }
    TDirect2DCanvas& FCanvas;
    TD2DPoint2F FAt;
    float FX, FY;
    bool FMarks;
    const TD2DBrush* FBrush;
};

} // namespace

void D2DDrawTextBoxLayout(TDirect2DCanvas& Canvas, const TTextBoxLayout& Layout, const TStreamFont& Font,
                          TD2DPoint2F Origin, bool Marks) {
    D2DSetFont(&Font, &Canvas);
    if (Layout.Lines.empty()) return;
    // the size the lines were laid out in, as on paper
    auto format = DWriteFactory().CreateTextFormat(
        Font.FontName(), Font.Bold() ? DWriteFontWeightBold : DWriteFontWeightNormal,
        Font.Italic() ? TDWriteFontStyle::Italic : TDWriteFontStyle::Normal, DWriteFontStretchNormal,
        MM10ToDIP(static_cast<float>(Layout.EmSize)));
    format->SetWordWrapping(TDWriteWordWrapping::NoWrap);
    constexpr float Unbounded = 1e6f;
    const auto brush = Canvas.Font().Brush();
    // a line the screen sets wider or narrower than the layout measured it is drawn stretched to the layout's
    // width, so that its words stand where the paper puts them; one wider than its room is set smaller to the
    // room, down to the font's least height; a line still wider there is cut, and its ellipsis shows the cut
    const std::vector<double> widths = lineWidths(Layout, Font, Marks);
    const std::vector<double> rooms = lineRooms(Layout, widths);
    const float least = Layout.FontHeight != 0
                            ? float(leastDeviceHeight(Layout, Font)) / float(magnitude(Layout.FontHeight))
                            : 1.0f;
    auto screenWidth = [&](const QString& Text) {
        std::vector<TDWriteTextRange> marks;
        const QString t = Marks ? D2DStripOverlineMarks(Text, marks) : Text;
        return double(TDWriteTextLayout(t, *format, Unbounded, Unbounded).GetMetrics().width);
    };
    for (size_t i = 0; i < Layout.Lines.size(); ++i) {
        const TTextBoxLine& line = Layout.Lines[i];
        const TD2DPoint2F at{Origin.x + MM10ToDIP(static_cast<float>(line.X)),
                             Origin.y + MM10ToDIP(static_cast<float>(line.Y))};
        const float room = MM10ToDIP(static_cast<float>(rooms[i]));
        QString lineText = line.Text;
        // the line's width at the layout's size, and the scale that brings it to the laid width
        float width = float(screenWidth(lineText));
        if (Layout.Width > 0 && room > 0 && width * least > room + 0.01f) {
            lineText = cutToRoom(lineText, (room + 0.01f) / least, screenWidth);
            width = float(screenWidth(lineText));
        }
        std::vector<TDWriteTextRange> marked;
        const QString text = Marks ? D2DStripOverlineMarks(lineText, marked) : lineText;
        const float laid = MM10ToDIP(static_cast<float>(widths[i]));
        float scale = 1.0f;
        bool squeezed = false;
        if (width > 0 && laid > 0) {
            scale = laid / width;
            if (Layout.Width > 0 && room > 0 && width * scale > room + 0.01f) {
                scale = std::max(room / width, std::min(least, scale));
                squeezed = true;
            }
        }
        TDWriteTextLayout layout(text, *format, Unbounded, Unbounded);
        const TDWriteTextRange all{0, static_cast<uint32_t>(text.size())};
        if (Font.UnderLine()) layout.SetUnderline(true, all);
        if (marked.empty()) {
            if (Font.StrikeOut()) layout.SetStrikethrough(true, all);
        } else {
            for (const TDWriteTextRange& r : marked)
                layout.SetStrikethrough(true, r);
        }
        // a line keeps the layout's size and the view's transform, its glyphs placed along the laid width: the
        // sizes of a view's fitted texts are few (their heights are whole tenths of a millimetre), so that
        // their glyphs come from the rasteriser's cache; only a line set narrower to its room is drawn scaled
        TD2DRenderTarget& rt = Canvas.RenderTarget();
        const TD2DMatrix3x2F saved = rt.GetTransform();
        if (squeezed) rt.SetTransform(TD2DMatrix3x2F::Scale(scale, scale, at) * saved);
        TStretchedLineRenderer renderer(Canvas, brush.get(), at, squeezed ? 1.0f : scale, squeezed ? 1.0f : scale,
                                        !marked.empty());
        layout.Draw(renderer, at);
        if (squeezed) rt.SetTransform(saved);
    }
}

TTextBoxLayout D2DDrawTextBox(TDirect2DCanvas& Canvas, const QString& Text, const TD2DRectF& Rect,
                              const TStreamFont& Font, const TTextBoxFormat& Format) {
    constexpr double ToPage = 254.0 / 96.0;
    const double width = std::max(0.0, double(Rect.right) - Rect.left) * ToPage;
    const double height = std::max(0.0, double(Rect.bottom) - Rect.top) * ToPage;
    TTextBoxFormat f = Format;
    f.Indent = Format.Indent * ToPage;
    const TTextBoxLayout l = FitTextBox(Text, width, height, Font, f);
    D2DDrawTextBoxLayout(Canvas, l, Font, TD2DPoint2F{Rect.left, Rect.top}, Format.Marks);
    return l;
}

TLineTextBox LineTextBox(const QString& Text, const TStreamFont& Font, double X, double Y, int Align, int VAlign) {
    const double w = std::ceil(TextBoxWidth(Text, Font)) + 1, h = std::ceil(TextBoxLineHeight(Font));
    TLineTextBox b;
    b.Left = Align == 0 ? X : Align == 1 ? X - w : X - w / 2;
    b.Top = VAlign == 0 ? Y : VAlign == 1 ? Y - h : Y - h / 2;
    b.Right = b.Left + w;
    b.Bottom = b.Top + h;
    b.Format.Centred = false;
    b.Format.CentreLines = Align == 2;
    b.Format.RightLines = Align == 1;
    return b;
}

TStreamFont StreamFontOfScreen(const TDirect2DCanvas& Canvas) {
    const TD2DCanvasFont& c = Canvas.Font();
    TStreamFont f;
    f.SetFontName(c.Name);
    f.SetBold(c.Bold);
    f.SetItalic(c.Italic);
    f.SetUnderLine(c.Underline);
    f.SetStrikeOut(c.StrikeOut);
    f.SetColor(c.Color);
    // the height D2DSetFont made this font's size from
    f.SetFontHeight(Round32(c.Height * 254.0 / 96.0));
    return f;
}

TStreamFont LetterShapeFont() {
    TStreamFont f;
    f.SetFontName(QStringLiteral("Arial"));
    f.SetBold(true);
    f.SetFontHeight(30);
    return f;
}

TTextBoxLayout LetterShapeText(const QString& Text, bool Ellipse, double& DX, double& DY) {
    // inside the outline and its pen: a box's sides; an oval's, narrower than its width, at the height of
    // a line's top and foot
    const double width = Ellipse ? LetterOvalWidth : LetterBoxWidth;
    const double room = Ellipse ? width - 18 : width - 6, height = LetterShapeHeight - 6;
    TTextBoxFormat f;
    f.Centred = true;
    f.CentreLines = true;
    const TTextBoxLayout l = FitTextBox(Text, room, height, LetterShapeFont(), f);
    DX = (width - room) / 2;
    DY = (LetterShapeHeight - height) / 2;
    return l;
}

} // namespace kv
