/*
 * Breaks text into lines with Qt, measures them and hands them to a renderer as glyph runs,
 * underlines and strikethroughs. Measuring and drawing first call ensureLayout, which takes the
 * shaped text from the thread's cache or has shape() build it, then works out the vertical
 * position. Shaped text knows nothing of alignment, box height or decorations, so layouts that
 * differ only in these share one TShaped; lineX, FTop and the flag vectors add them afterwards.
 * Positions count UTF-16 units of the original text throughout, which is why shaping replaces
 * characters but neither adds nor removes them.
 */
#include "platform/d2d/text_layout.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QTextOption>
#include <QThread>
#include <algorithm>
#include <limits>
#include <list>
#include <unordered_map>

namespace kv {

namespace {

// Layouts are made for a device of 72 dots per inch, so that a font size in points is the em size in
// DIP; glyph runs then carry fonts of that pixel size and draw on any device.
const QPaintDevice& layoutDevice() {
    // Built once at first use. Pixels are points * dpi / 72, so at 72 dpi a 12 point font measures
    // 12 pixels.
    static const QImage device = [] {
        QImage img(1, 1, QImage::Format_ARGB32_Premultiplied);
        img.setDotsPerMeterX(2835); // 72.009 dpi, which the device reports as 72
        img.setDotsPerMeterY(2835);
        return img;
    }();
    return device;
}

// Maps the steps 1 to 9 to Qt's percentages: 5 gives table[4], 100. Values outside are clamped, so
// 0 gives 50 and 12 gives 200.
int qtStretch(int Stretch) {
    static const int table[] = {50, 62, 75, 87, 100, 112, 125, 150, 200};
    return table[std::clamp(Stretch, 1, 9) - 1];
}

bool isBreak(QChar c) {
    return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

} // namespace

// --- format ---

TDWriteTextFormat::TDWriteTextFormat(QString FamilyName, int Weight, TDWriteFontStyle Style, int Stretch,
                                     float FontSize, QString LocaleName)
    : FFamily(std::move(FamilyName)), FWeight(Weight), FStyle(Style), FStretch(Stretch), FSize(FontSize),
      FLocale(std::move(LocaleName)) {}

QFont TDWriteTextFormat::MakeFont() const {
    QFont font(FFamily);
    // Qt accepts only point sizes above zero, so a size of zero or less becomes a tiny one.
    font.setPointSizeF(std::max(FSize, 0.01f));
    font.setWeight(static_cast<QFont::Weight>(std::clamp(FWeight, 1, 1000)));
    font.setStyle(FStyle == TDWriteFontStyle::Italic    ? QFont::StyleItalic
                  : FStyle == TDWriteFontStyle::Oblique ? QFont::StyleOblique
                                                        : QFont::StyleNormal);
    font.setStretch(qtStretch(FStretch));
    // as the paper canvas and the text boxes set text: the advances of the glyphs alone, so that a line
    // on screen is as wide as on paper
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

float TDWriteTextFormat::CellHeight() const {
    // Asked for on every text of a frame (the em size of a canvas font): kept per font.
    struct TKey {
        QString Family;
        int Weight, Stretch;
        TDWriteFontStyle Style;
        float Size;
        bool operator==(const TKey&) const = default;
    };
    // One list per thread, so no lock is needed. The locale is left out of the key because
    // MakeFont doesn't use it.
    thread_local std::vector<std::pair<TKey, float>> known;
    const TKey key{FFamily, FWeight, FStretch, FStyle, FSize};
    for (const auto& [k, cell] : known)
        if (k == key) return cell;
    QFontMetricsF fm(MakeFont(), &layoutDevice());
    const float cell = static_cast<float>(fm.ascent() + fm.descent());
    // The entry added first goes when a 65th font arrives; a hit doesn't move an entry, so this is
    // order of arrival, not of use.
    if (known.size() >= 64) known.erase(known.begin());
    known.emplace_back(key, cell);
    return cell;
}

// --- shaped text and its cache ---

struct TDWriteTextLayout::TShaped {
    // start and length cover the whole line, trailing blanks and line break included. For "ab "
    // followed by CR LF, length is 5, trailingBlanks 1 and newline 2; width measures "ab" and
    // widthWithBlanks "ab ".
    struct TLine {
        int start = 0;
        int length = 0;
        float y = 0; ///< top
        float width = 0;
        float widthWithBlanks = 0;
        float height = 0;
        float ascent = 0;
        int trailingBlanks = 0;
        int newline = 0;
        /// The line's text (without its line break) laid out on its own, unbounded, for positions.
        std::shared_ptr<QTextLayout> text;
    };
    /// A drawn stretch of a line with one set of decorations: its glyph runs relative to the stretch's
    /// baseline origin.
    struct TStretch {
        // line indexes lines, while from and to are positions in the whole text, to being
        // exclusive. x0 is the left edge measured from the left end of the line.
        size_t line;
        int from, to;
        float x0, width;
        QList<QGlyphRun> runs;
    };
    // Bounds what one cached text can gather when its decorations keep changing; further stretches
    // are built anew at each draw.
    static constexpr size_t MaxStretches = 32;

    std::vector<TLine> lines;
    float totalHeight = 0;
    // Offsets from the baseline, positive downwards, so strikeOffset is negative where the bar
    // lies above it.
    float underlineOffset = 0, strikeOffset = 0, thickness = 0;
    std::vector<TStretch> stretches;

    // Returns an entry of stretches or Scratch itself. A later call may grow the vector or
    // overwrite Scratch, so use the reference before calling again.
    const TStretch& Stretch(size_t Line, int From, int To, TStretch& Scratch);
};

namespace {

// Holds what shaping depends on. A new property that changes glyphs or line breaks must be added
// here and to the hash, or layouts would get each other's text.
struct TShapeKey {
    QString Text;
    QString Family;
    int Weight;
    TDWriteFontStyle Style;
    int Stretch;
    float Size;
    TDWriteWordWrapping Wrapping;
    float WrapWidth; ///< 0 without wrapping
    bool operator==(const TShapeKey&) const = default;
};

struct TShapeKeyHash {
    size_t operator()(const TShapeKey& K) const {
        size_t h = qHash(K.Text);
        h = h * 31 + qHash(K.Family);
        h = h * 31 + static_cast<size_t>(K.Weight);
        h = h * 31 + static_cast<size_t>(K.Style);
        h = h * 31 + static_cast<size_t>(K.Stretch);
        h = h * 31 + qHash(K.Size);
        h = h * 31 + static_cast<size_t>(K.Wrapping);
        h = h * 31 + qHash(K.WrapWidth);
        return h;
    }
};

using TShapedPtr = std::shared_ptr<TDWriteTextLayout::TShaped>;

/// Least recently used first in the list; the map finds an entry's place in it.
class TShapeCache {
public:
    // Longer texts are shaped for their layout alone and go away with it, so one huge text can't
    // push out many short ones.
    static constexpr size_t LongestText = 4096;

    TShapedPtr Find(const TShapeKey& Key) {
        auto it = FIndex.find(Key);
        if (it == FIndex.end()) return nullptr;
        // Moves the entry to the recently used end. splice relinks the node without copying it, so
        // the iterators kept in FIndex stay valid.
        FOrder.splice(FOrder.end(), FOrder, it->second);
        return it->second->second;
    }
    void Add(const TShapeKey& Key, TShapedPtr Shaped) {
        if (static_cast<size_t>(Key.Text.size()) > LongestText) return;
        // The key must not be in the cache yet: emplace would keep the old index entry and leave
        // this one in the list unindexed. ensureLayout adds only after Find has failed.
        FOrder.emplace_back(Key, std::move(Shaped));
        FIndex.emplace(Key, std::prev(FOrder.end()));
        FCharacters += static_cast<size_t>(Key.Text.size());
        trim();
    }
    void SetLimits(size_t Capacity, size_t Budget) {
        // At least one entry is allowed, but the budget may be 0, and then no text with characters
        // stays cached.
        FCapacity = std::max<size_t>(Capacity, 1);
        FBudget = Budget;
        trim();
    }
    void Clear() {
        // Layouts that hold a shaped text share its ownership and keep it after the cache lets go.
        FIndex.clear();
        FOrder.clear();
        FCharacters = 0;
    }
    size_t Count() const { return FOrder.size(); }
    size_t Characters() const { return FCharacters; }
    size_t Capacity() const { return FCapacity; }
    size_t Budget() const { return FBudget; }

private:
    void trim() {
        while (!FOrder.empty() && (FOrder.size() > FCapacity || FCharacters > FBudget)) {
            // The count and the index both read the key inside the front entry, so the entry is
            // removed last. With the default budget of 200000, fifty texts of 4000 characters fit
            // and the fifty-first pushes out the oldest.
            FCharacters -= static_cast<size_t>(FOrder.front().first.Text.size());
            FIndex.erase(FOrder.front().first);
            FOrder.pop_front();
        }
    }
    using TEntry = std::pair<TShapeKey, TShapedPtr>;
    std::list<TEntry> FOrder;
    std::unordered_map<TShapeKey, std::list<TEntry>::iterator, TShapeKeyHash> FIndex;
    size_t FCharacters = 0;
    size_t FCapacity = 2000;
    size_t FBudget = 200000;
};

// Qt's fonts and text layouts belong to the thread that made them: one cache per thread.
// The main thread's cache is emptied when the application ends, before Qt's font caches go.
TShapeCache& shapeCache() {
    thread_local TShapeCache cache;
    thread_local bool registered = false;
    // Decided once per thread at its first use of the cache, so the application object must exist
    // by then for the emptying to be registered. The flag also keeps the routine, which calls this
    // function again, from registering twice.
    if (!registered) {
        registered = true;
        const QCoreApplication* app = QCoreApplication::instance();
        if (app && app->thread() == QThread::currentThread()) qAddPostRoutine([] { shapeCache().Clear(); });
    }
    return cache;
}

TShapedPtr shape(const QString& Text, const QFont& Font, TDWriteWordWrapping Wrapping, float MaxWidth) {
    using TLine = TDWriteTextLayout::TShaped::TLine;
    auto result = std::make_shared<TDWriteTextLayout::TShaped>();
    // Line breaks: a lone CR or LF, or CR LF, end a line; Qt breaks at the line separator only. The CR
    // of a CR LF becomes an invisible zero-width space so that positions stay those of the text.
    QString shaped = Text;
    // Each replacement is one character for one, so an index means the same in shaped and Text. A
    // text of a, CR, LF, b becomes a, zero-width space, line separator, b; the extra step skips
    // the LF already handled.
    for (qsizetype i = 0; i < shaped.size(); ++i) {
        if (shaped[i] == u'\r' && i + 1 < shaped.size() && shaped[i + 1] == u'\n') {
            shaped[i] = QChar(0x200B);
            shaped[i + 1] = QChar::LineSeparator;
            ++i;
        } else if (shaped[i] == u'\r' || shaped[i] == u'\n' || shaped[i] == QChar::ParagraphSeparator) {
            shaped[i] = QChar::LineSeparator;
        }
    }
    QTextLayout layout(shaped, Font, &layoutDevice());
    QTextOption option;
    // as the screen's text engine wraps: at word boundaries, and a word wider than the line at the
    // line's end rather than running on past it; a layout of no width (a measure) keeps each word whole
    option.setWrapMode(Wrapping != TDWriteWordWrapping::Wrap ? QTextOption::NoWrap
                       : MaxWidth > 0                       ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                                            : QTextOption::WordWrap);
    option.setUseDesignMetrics(true);
    option.setAlignment(Qt::AlignLeft);
    layout.setTextOption(option);

    // Qt breaks the lines; each line is then laid out again on its own without a width limit, because
    // a line's positions are clamped to its width where a word overflows it.
    const float lineWidth = Wrapping == TDWriteWordWrapping::Wrap ? MaxWidth : 1e7f;
    QTextOption single;
    single.setWrapMode(QTextOption::NoWrap);
    single.setUseDesignMetrics(true);
    float y = 0;
    std::vector<TLine>& lines = result->lines;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        // Comes before the height is read, so that the font's leading counts in the distance from
        // line to line.
        line.setLeadingIncluded(true);
        line.setLineWidth(lineWidth);
        TLine l;
        l.start = line.textStart();
        l.length = line.textLength();
        l.height = static_cast<float>(line.height());
        l.ascent = static_cast<float>(line.ascent());
        int end = l.start + l.length;
        // Peels the line break off the end. For "ab " with CR LF from position 0, end goes from 5
        // to 3 and newline becomes 2.
        while (end > l.start && (isBreak(Text[end - 1]) || shaped[end - 1] == QChar(0x200B))) {
            --end;
            ++l.newline;
        }
        int contentEnd = end;
        // Goes on over the blanks before the break: in the same example contentEnd stops at 2.
        // Alignment uses the width up to there, so trailing blanks don't shift a centred or
        // right-aligned line.
        while (contentEnd > l.start && Text[contentEnd - 1].isSpace()) {
            --contentEnd;
            ++l.trailingBlanks;
        }
        // Holds the line without its break, so positions in it count from l.start, and callers
        // subtract that.
        l.text = std::make_shared<QTextLayout>(shaped.mid(l.start, end - l.start), Font, &layoutDevice());
        l.text->setTextOption(single);
        l.text->beginLayout();
        QTextLine whole = l.text->createLine();
        if (whole.isValid()) {
            whole.setLineWidth(1e7);
            whole.setPosition(QPointF(0, 0));
        }
        l.text->endLayout();
        if (whole.isValid()) {
            l.width = static_cast<float>(whole.cursorToX(contentEnd - l.start));
            l.widthWithBlanks = static_cast<float>(whole.cursorToX(end - l.start));
            // Draw adds this ascent and Stretch subtracts that of the same single line, so both
            // must come from it for the glyphs to sit on the baseline.
            l.ascent = static_cast<float>(whole.ascent());
        }
        l.y = y;
        y += l.height;
        lines.push_back(l);
    }
    layout.endLayout();
    QFontMetricsF fm(Font, &layoutDevice());
    // Guarantees at least one line, with the height of the font, so an empty text still has a
    // height and GetMetrics has something to measure. This line has no text object, which Draw
    // checks for.
    if (lines.empty()) {
        TLine l;
        l.height = static_cast<float>(fm.ascent() + fm.descent() + fm.leading());
        l.ascent = static_cast<float>(fm.ascent());
        lines.push_back(l);
        y = l.height;
    }
    result->totalHeight = y;
    result->underlineOffset = static_cast<float>(fm.underlinePos());
    // Qt gives the strikeout position as a distance above the baseline, so the sign turns: 4
    // becomes -4. The underline position already counts downwards.
    result->strikeOffset = -static_cast<float>(fm.strikeOutPos());
    result->thickness = static_cast<float>(fm.lineWidth());
    return result;
}

} // namespace

const TDWriteTextLayout::TShaped::TStretch& TDWriteTextLayout::TShaped::Stretch(size_t Line, int From, int To,
                                                                                TStretch& Scratch) {
    // Redrawing with unchanged decorations finds its glyph runs ready here; the list is short
    // enough for a plain search.
    for (const TStretch& s : stretches)
        if (s.line == Line && s.from == From && s.to == To) return s;
    const TLine& l = lines[Line];
    QTextLine line = l.text->lineAt(0);
    const float xa = static_cast<float>(line.cursorToX(From - l.start));
    const float xb = static_cast<float>(line.cursorToX(To - l.start));
    // In right-to-left text the end can lie left of the start: xa 30 and xb 10 give x0 10 and
    // width 20.
    Scratch = TStretch{Line, From, To, std::min(xa, xb), std::abs(xb - xa), {}};
    for (QGlyphRun run : line.glyphRuns(From - l.start, To - From)) {
        QList<QPointF> positions = run.positions();
        // Qt's positions count from the top left of the line. With x0 20 and ascent 12, a glyph at
        // (25, 12) moves to (5, 0), so the run can be drawn at any origin.
        const QPointF shift(Scratch.x0, line.ascent());
        for (QPointF& p : positions)
            p -= shift;
        run.setPositions(positions);
        Scratch.runs.push_back(run);
    }
    // When the list is full the result stays in the caller's Scratch and is not remembered.
    if (stretches.size() >= MaxStretches) return Scratch;
    stretches.push_back(std::move(Scratch));
    return stretches.back();
}

// This and the functions below act on the calling thread's cache; those of other threads are
// neither counted nor changed.
size_t TTextLayoutCache::Count() {
    return shapeCache().Count();
}
size_t TTextLayoutCache::Characters() {
    return shapeCache().Characters();
}
size_t TTextLayoutCache::Capacity() {
    return shapeCache().Capacity();
}
size_t TTextLayoutCache::CharacterBudget() {
    return shapeCache().Budget();
}
void TTextLayoutCache::SetLimits(size_t Capacity, size_t CharacterBudget) {
    shapeCache().SetLimits(Capacity, CharacterBudget);
}
void TTextLayoutCache::Clear() {
    shapeCache().Clear();
}

// --- layout ---

TDWriteTextLayout::TDWriteTextLayout(QString Text, const TDWriteTextFormat& Format, float MaxWidth,
                                     float MaxHeight)
    : FText(std::move(Text)), FFamily(Format.GetFontFamilyName()), FWeight(Format.GetFontWeight()),
      FStyle(Format.GetFontStyle()), FStretch(Format.GetFontStretch()), FSize(Format.GetFontSize()),
      FMaxWidth(std::max(MaxWidth, 0.0f)), FMaxHeight(std::max(MaxHeight, 0.0f)),
      FTextAlignment(Format.GetTextAlignment()), FParagraphAlignment(Format.GetParagraphAlignment()),
      FWordWrapping(Format.GetWordWrapping()) {}

void TDWriteTextLayout::SetMaxWidth(float Value) {
    FMaxWidth = std::max(Value, 0.0f);
    invalidate();
}

void TDWriteTextLayout::SetMaxHeight(float Value) {
    // The height takes no part in shaping; it only moves the text up or down in ensureLayout.
    FMaxHeight = std::max(Value, 0.0f);
    invalidate();
}

void TDWriteTextLayout::SetTextAlignment(TDWriteTextAlignment Value) {
    FTextAlignment = Value;
    invalidate();
}

void TDWriteTextLayout::SetParagraphAlignment(TDWriteParagraphAlignment Value) {
    FParagraphAlignment = Value;
    invalidate();
}

void TDWriteTextLayout::SetWordWrapping(TDWriteWordWrapping Value) {
    FWordWrapping = Value;
    invalidate();
}

void TDWriteTextLayout::setFlag(std::vector<uint8_t>& Flags, bool Value, TDWriteTextRange Range) {
    // An empty vector means no flags at all, which the getters read as false, so undecorated texts
    // store nothing. Clearing flags that were never set needs no storage either.
    if (Flags.empty()) {
        if (!Value) return;
        Flags.assign(FText.size(), 0);
    }
    // Added in 64 bits so that a length meaning "to the end" can't wrap: start 3 with length
    // 4294967295 would come to 2 in 32 bits. The result is then cut to the text's size.
    const uint64_t end = std::min<uint64_t>(uint64_t(Range.startPosition) + Range.length, Flags.size());
    for (uint64_t i = Range.startPosition; i < end; ++i)
        Flags[i] = Value ? 1 : 0;
}

void TDWriteTextLayout::SetUnderline(bool Value, TDWriteTextRange Range) {
    // No invalidation is needed, as Draw reads the flags afresh and shaping doesn't depend on
    // them.
    setFlag(FUnderline, Value, Range);
}

void TDWriteTextLayout::SetStrikethrough(bool Value, TDWriteTextRange Range) {
    setFlag(FStrikethrough, Value, Range);
}

bool TDWriteTextLayout::GetUnderline(uint32_t Position) const {
    return Position < FUnderline.size() && FUnderline[Position];
}

bool TDWriteTextLayout::GetStrikethrough(uint32_t Position) const {
    return Position < FStrikethrough.size() && FStrikethrough[Position];
}

void TDWriteTextLayout::ensureLayout() const {
    // FTop is worked out together with FShaped, so whatever changes the box or the alignment must
    // drop FShaped to have it computed again.
    if (FShaped) return;
    const bool wrap = FWordWrapping == TDWriteWordWrapping::Wrap;
    // The width enters the key only when wrapping, so unwrapped layouts of one text share an entry
    // whatever their box.
    const TShapeKey key{FText,    FFamily, FWeight,       FStyle,
                        FStretch, FSize,   FWordWrapping, wrap ? FMaxWidth : 0};
    TShapeCache& cache = shapeCache();
    FShaped = cache.Find(key);
    if (!FShaped) {
        const TDWriteTextFormat format(FFamily, FWeight, FStyle, FStretch, FSize);
        FShaped = shape(FText, format.MakeFont(), FWordWrapping, FMaxWidth);
        cache.Add(key, FShaped);
    }
    switch (FParagraphAlignment) {
    case TDWriteParagraphAlignment::Near:
        FTop = 0;
        break;
    case TDWriteParagraphAlignment::Far:
        // In a box of 100, text 30 high starts at 70, or at 35 when centred. Text taller than the
        // box gets a negative top and sticks out above it: in a box of 20 it starts at -10.
        FTop = FMaxHeight - FShaped->totalHeight;
        break;
    case TDWriteParagraphAlignment::Center:
        FTop = (FMaxHeight - FShaped->totalHeight) / 2;
        break;
    }
}

// Left edge of a line in the box: a line of 120 in a width of 200 starts at 80 when trailing and
// 40 when centred. A line wider than the box starts at a negative x.
float TDWriteTextLayout::lineX(float LineWidth) const {
    switch (FTextAlignment) {
    case TDWriteTextAlignment::Trailing:
        return FMaxWidth - LineWidth;
    case TDWriteTextAlignment::Center:
        return (FMaxWidth - LineWidth) / 2;
    default:
        return 0;
    }
}

TDWriteTextMetrics TDWriteTextLayout::GetMetrics() const {
    ensureLayout();
    TDWriteTextMetrics m;
    // Starts from the opposite extremes so that the first line sets them. Centred lines of 120 and
    // 60 in a width of 200 start at 40 and 70, giving left 40, right 160 and width 120.
    float left = std::numeric_limits<float>::max(), right = std::numeric_limits<float>::lowest();
    float rightBlanks = std::numeric_limits<float>::lowest();
    for (const TShaped::TLine& l : FShaped->lines) {
        const float x = lineX(l.width);
        left = std::min(left, x);
        right = std::max(right, x + l.width);
        rightBlanks = std::max(rightBlanks, x + l.widthWithBlanks);
    }
    m.left = left;
    m.top = FTop;
    m.width = right - left;
    m.widthIncludingTrailingWhitespace = rightBlanks - left;
    m.height = FShaped->totalHeight;
    m.layoutWidth = FMaxWidth;
    m.layoutHeight = FMaxHeight;
    m.lineCount = static_cast<uint32_t>(FShaped->lines.size());
    return m;
}

std::vector<TDWriteLineMetrics> TDWriteTextLayout::GetLineMetrics() const {
    ensureLayout();
    std::vector<TDWriteLineMetrics> result;
    for (const TShaped::TLine& l : FShaped->lines) {
        TDWriteLineMetrics m;
        m.length = static_cast<uint32_t>(l.length);
        // The line break counts as trailing whitespace too: "ab " with CR LF reports 3, of which
        // newlineLength is 2.
        m.trailingWhitespaceLength = static_cast<uint32_t>(l.trailingBlanks + l.newline);
        m.newlineLength = static_cast<uint32_t>(l.newline);
        m.height = l.height;
        m.baseline = l.ascent;
        result.push_back(m);
    }
    return result;
}

void TDWriteTextLayout::Draw(TDWriteTextRenderer& Renderer, TD2DPoint2F Origin) const {
    ensureLayout();
    // The shaped text stays alive while drawing even if a renderer lays out texts of its own.
    const std::shared_ptr<TShaped> shaped = FShaped;
    TShaped::TStretch scratch;
    for (size_t i = 0; i < shaped->lines.size(); ++i) {
        const TShaped::TLine& l = shaped->lines[i];
        if (!l.text || l.text->lineCount() == 0) continue;
        // Leaves out the line break but keeps trailing blanks, so an underline set on them is
        // drawn.
        const int end = l.start + l.length - l.newline;
        const float baselineY = Origin.y + FTop + l.y + l.ascent;
        const float x = lineX(l.width);
        int a = l.start;
        while (a < end) {
            const bool u = GetUnderline(a), s = GetStrikethrough(a);
            int b = a + 1;
            // Extends the stretch while both flags stay the same. Six characters with 2 and 3
            // underlined are drawn as 0 to 2, 2 to 4 and 4 to 6.
            while (b < end && GetUnderline(b) == u && GetStrikethrough(b) == s)
                ++b;
            const TShaped::TStretch& stretch = shaped->Stretch(i, a, b, scratch);
            // The runs are relative to their stretch, so x0 is added here; the decorations start
            // at the same point and are drawn after the glyphs, on top of them.
            const TD2DPoint2F baseline{Origin.x + x + stretch.x0, baselineY};
            for (const QGlyphRun& run : stretch.runs)
                Renderer.DrawGlyphRun(baseline, run);
            if (u)
                Renderer.DrawUnderline(
                    baseline, TDWriteDecoration{stretch.width, shaped->thickness, shaped->underlineOffset});
            if (s)
                Renderer.DrawStrikethrough(
                    baseline, TDWriteDecoration{stretch.width, shaped->thickness, shaped->strikeOffset});
            a = b;
        }
    }
}

// --- factory ---

TDWriteTextFormatPtr TDWriteFactory::CreateTextFormat(const QString& FamilyName, int Weight,
                                                      TDWriteFontStyle Style, int Stretch, float FontSize,
                                                      const QString& LocaleName) const {
    return std::make_shared<TDWriteTextFormat>(FamilyName, Weight, Style, Stretch, FontSize, LocaleName);
}

TDWriteTextLayoutPtr TDWriteFactory::CreateTextLayout(const QString& Text, const TDWriteTextFormat& Format,
                                                      float MaxWidth, float MaxHeight) const {
    return std::make_shared<TDWriteTextLayout>(Text, Format, MaxWidth, MaxHeight);
}

TDWriteFactory& DWriteFactory() {
    static TDWriteFactory factory;
    return factory;
}

} // namespace kv
