#include "platform/d2d/text_layout.h"

#include <QFontMetricsF>
#include <QImage>
#include <QTextOption>
#include <algorithm>
#include <limits>

namespace kv {

namespace {

// Layouts are made for a device of 72 dots per inch, so that a font size in points is the em size in
// DIP; glyph runs then carry fonts of that pixel size and draw on any device.
const QPaintDevice& layoutDevice() {
    static const QImage device = [] {
        QImage img(1, 1, QImage::Format_ARGB32_Premultiplied);
        img.setDotsPerMeterX(2835); // 72.009 dpi, which the device reports as 72
        img.setDotsPerMeterY(2835);
        return img;
    }();
    return device;
}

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
    font.setPointSizeF(std::max(FSize, 0.01f));
    font.setWeight(static_cast<QFont::Weight>(std::clamp(FWeight, 1, 1000)));
    font.setStyle(FStyle == TDWriteFontStyle::Italic    ? QFont::StyleItalic
                  : FStyle == TDWriteFontStyle::Oblique ? QFont::StyleOblique
                                                        : QFont::StyleNormal);
    font.setStretch(qtStretch(FStretch));
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

float TDWriteTextFormat::CellHeight() const {
    QFontMetricsF fm(MakeFont(), &layoutDevice());
    return static_cast<float>(fm.ascent() + fm.descent());
}

// --- layout ---

TDWriteTextLayout::TDWriteTextLayout(QString Text, const TDWriteTextFormat& Format, float MaxWidth,
                                     float MaxHeight)
    : FText(std::move(Text)), FFont(Format.MakeFont()), FMaxWidth(std::max(MaxWidth, 0.0f)),
      FMaxHeight(std::max(MaxHeight, 0.0f)), FTextAlignment(Format.GetTextAlignment()),
      FParagraphAlignment(Format.GetParagraphAlignment()), FWordWrapping(Format.GetWordWrapping()),
      FUnderline(FText.size(), 0), FStrikethrough(FText.size(), 0) {}

void TDWriteTextLayout::SetMaxWidth(float Value) {
    FMaxWidth = std::max(Value, 0.0f);
    invalidate();
}

void TDWriteTextLayout::SetMaxHeight(float Value) {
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
    const uint64_t end = std::min<uint64_t>(uint64_t(Range.startPosition) + Range.length, Flags.size());
    for (uint64_t i = Range.startPosition; i < end; ++i)
        Flags[i] = Value ? 1 : 0;
}

void TDWriteTextLayout::SetUnderline(bool Value, TDWriteTextRange Range) {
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
    if (FValid) return;
    // Line breaks: a lone CR or LF, or CR LF, end a line; Qt breaks at the line separator only. The CR
    // of a CR LF becomes an invisible zero-width space so that positions stay those of the text.
    QString shaped = FText;
    for (qsizetype i = 0; i < shaped.size(); ++i) {
        if (shaped[i] == u'\r' && i + 1 < shaped.size() && shaped[i + 1] == u'\n') {
            shaped[i] = QChar(0x200B);
            shaped[i + 1] = QChar::LineSeparator;
            ++i;
        } else if (shaped[i] == u'\r' || shaped[i] == u'\n' || shaped[i] == QChar::ParagraphSeparator) {
            shaped[i] = QChar::LineSeparator;
        }
    }
    FLayout = std::make_unique<QTextLayout>(shaped, FFont, &layoutDevice());
    QTextOption option;
    option.setWrapMode(FWordWrapping == TDWriteWordWrapping::Wrap ? QTextOption::WordWrap
                                                                  : QTextOption::NoWrap);
    option.setUseDesignMetrics(true);
    option.setAlignment(Qt::AlignLeft);
    FLayout->setTextOption(option);
    FLines.clear();

    // Qt breaks the lines; each line is then laid out again on its own without a width limit, because
    // a line's positions are clamped to its width where a word overflows it.
    const float lineWidth = FWordWrapping == TDWriteWordWrapping::Wrap ? FMaxWidth : 1e7f;
    QTextOption single;
    single.setWrapMode(QTextOption::NoWrap);
    single.setUseDesignMetrics(true);
    float y = 0;
    FLayout->beginLayout();
    for (;;) {
        QTextLine line = FLayout->createLine();
        if (!line.isValid()) break;
        line.setLeadingIncluded(true);
        line.setLineWidth(lineWidth);
        TLine l;
        l.start = line.textStart();
        l.length = line.textLength();
        l.height = static_cast<float>(line.height());
        l.ascent = static_cast<float>(line.ascent());
        int end = l.start + l.length;
        while (end > l.start && (isBreak(FText[end - 1]) || shaped[end - 1] == QChar(0x200B))) {
            --end;
            ++l.newline;
        }
        int contentEnd = end;
        while (contentEnd > l.start && FText[contentEnd - 1].isSpace()) {
            --contentEnd;
            ++l.trailingBlanks;
        }
        l.text = std::make_shared<QTextLayout>(shaped.mid(l.start, end - l.start), FFont, &layoutDevice());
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
            l.ascent = static_cast<float>(whole.ascent());
        }
        l.y = y;
        y += l.height;
        FLines.push_back(l);
    }
    FLayout->endLayout();
    if (FLines.empty()) {
        QFontMetricsF fm(FFont, &layoutDevice());
        TLine l;
        l.height = static_cast<float>(fm.ascent() + fm.descent() + fm.leading());
        l.ascent = static_cast<float>(fm.ascent());
        FLines.push_back(l);
        y = l.height;
    }
    FTotalHeight = y;
    switch (FParagraphAlignment) {
    case TDWriteParagraphAlignment::Near:
        FTop = 0;
        break;
    case TDWriteParagraphAlignment::Far:
        FTop = FMaxHeight - FTotalHeight;
        break;
    case TDWriteParagraphAlignment::Center:
        FTop = (FMaxHeight - FTotalHeight) / 2;
        break;
    }
    for (size_t i = 0; i < FLines.size(); ++i) {
        TLine& l = FLines[i];
        switch (FTextAlignment) {
        case TDWriteTextAlignment::Leading:
        case TDWriteTextAlignment::Justified:
            l.x = 0;
            break;
        case TDWriteTextAlignment::Trailing:
            l.x = FMaxWidth - l.width;
            break;
        case TDWriteTextAlignment::Center:
            l.x = (FMaxWidth - l.width) / 2;
            break;
        }
    }
    FValid = true;
}

TDWriteTextMetrics TDWriteTextLayout::GetMetrics() const {
    ensureLayout();
    TDWriteTextMetrics m;
    float left = std::numeric_limits<float>::max(), right = std::numeric_limits<float>::lowest();
    float rightBlanks = std::numeric_limits<float>::lowest();
    for (const TLine& l : FLines) {
        left = std::min(left, l.x);
        right = std::max(right, l.x + l.width);
        rightBlanks = std::max(rightBlanks, l.x + l.widthWithBlanks);
    }
    m.left = left;
    m.top = FTop;
    m.width = right - left;
    m.widthIncludingTrailingWhitespace = rightBlanks - left;
    m.height = FTotalHeight;
    m.layoutWidth = FMaxWidth;
    m.layoutHeight = FMaxHeight;
    m.lineCount = static_cast<uint32_t>(FLines.size());
    return m;
}

std::vector<TDWriteLineMetrics> TDWriteTextLayout::GetLineMetrics() const {
    ensureLayout();
    std::vector<TDWriteLineMetrics> result;
    for (const TLine& l : FLines) {
        TDWriteLineMetrics m;
        m.length = static_cast<uint32_t>(l.length);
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
    QFontMetricsF fm(FFont, &layoutDevice());
    const float underlineOffset = static_cast<float>(fm.underlinePos());
    const float strikeOffset = -static_cast<float>(fm.strikeOutPos());
    const float thickness = static_cast<float>(fm.lineWidth());
    for (const TLine& l : FLines) {
        if (!l.text || l.text->lineCount() == 0) continue;
        QTextLine line = l.text->lineAt(0);
        const int end = l.start + l.length - l.newline;
        const float baselineY = Origin.y + FTop + l.y + l.ascent;
        int a = l.start;
        while (a < end) {
            const bool u = FUnderline[a], s = FStrikethrough[a];
            int b = a + 1;
            while (b < end && bool(FUnderline[b]) == u && bool(FStrikethrough[b]) == s)
                ++b;
            const float xa = static_cast<float>(line.cursorToX(a - l.start));
            const float xb = static_cast<float>(line.cursorToX(b - l.start));
            const float x0 = std::min(xa, xb);
            const TD2DPoint2F baseline{Origin.x + l.x + x0, baselineY};
            for (QGlyphRun run : line.glyphRuns(a - l.start, b - a)) {
                QList<QPointF> positions = run.positions();
                const QPointF shift(x0, line.ascent());
                for (QPointF& p : positions)
                    p -= shift;
                run.setPositions(positions);
                Renderer.DrawGlyphRun(baseline, run);
            }
            const float width = std::abs(xb - xa);
            if (u) Renderer.DrawUnderline(baseline, TDWriteDecoration{width, thickness, underlineOffset});
            if (s) Renderer.DrawStrikethrough(baseline, TDWriteDecoration{width, thickness, strikeOffset});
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
