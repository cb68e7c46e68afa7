#pragma once
// Text formats and text layouts of the screen drawing layer: a family, weight, style and size in DIP
// with alignments and word wrapping; a layout of a text in a box with underline and strike-through
// ranges, its metrics, and drawing through a text renderer (glyph runs and decorations).

#include "platform/d2d/d2d_types.h"

#include <QFont>
#include <QGlyphRun>
#include <QString>
#include <QTextLayout>
#include <memory>
#include <vector>

namespace kv {

enum class TDWriteFontStyle { Normal, Oblique, Italic };
/// Justified lines are set as leading ones.
enum class TDWriteTextAlignment { Leading, Trailing, Center, Justified };
enum class TDWriteParagraphAlignment { Near, Far, Center };
enum class TDWriteWordWrapping { Wrap, NoWrap };

constexpr int DWriteFontWeightNormal = 400;
constexpr int DWriteFontWeightBold = 700;
constexpr int DWriteFontStretchNormal = 5;

struct TDWriteTextRange {
    uint32_t startPosition = 0;
    uint32_t length = 0;
};

/// Measured box of a layout, relative to the layout's origin.
struct TDWriteTextMetrics {
    float left = 0;
    float top = 0;
    float width = 0; ///< widest line without trailing blanks
    float widthIncludingTrailingWhitespace = 0;
    float height = 0;
    float layoutWidth = 0;
    float layoutHeight = 0;
    uint32_t lineCount = 0;
};

struct TDWriteLineMetrics {
    uint32_t length = 0; ///< characters of the line, its trailing blanks and line break included
    uint32_t trailingWhitespaceLength = 0;
    uint32_t newlineLength = 0;
    float height = 0;
    float baseline = 0; ///< from the line's top
};

/// A decoration line: from the run's baseline origin, width along the baseline, offset downwards
/// (negative above the baseline), thickness.
struct TDWriteDecoration {
    float width = 0;
    float thickness = 0;
    float offset = 0;
};

class TDWriteTextFormat {
public:
    TDWriteTextFormat(QString FamilyName, int Weight, TDWriteFontStyle Style, int Stretch, float FontSize,
                      QString LocaleName = QStringLiteral("en-us"));

    const QString& GetFontFamilyName() const { return FFamily; }
    int GetFontWeight() const { return FWeight; }
    TDWriteFontStyle GetFontStyle() const { return FStyle; }
    int GetFontStretch() const { return FStretch; }
    float GetFontSize() const { return FSize; }
    const QString& GetLocaleName() const { return FLocale; }

    TDWriteTextAlignment GetTextAlignment() const { return FTextAlignment; }
    void SetTextAlignment(TDWriteTextAlignment Value) { FTextAlignment = Value; }
    TDWriteParagraphAlignment GetParagraphAlignment() const { return FParagraphAlignment; }
    void SetParagraphAlignment(TDWriteParagraphAlignment Value) { FParagraphAlignment = Value; }
    TDWriteWordWrapping GetWordWrapping() const { return FWordWrapping; }
    void SetWordWrapping(TDWriteWordWrapping Value) { FWordWrapping = Value; }

    /// The Qt font for layouts: em size in DIP, no hinting.
    QFont MakeFont() const;
    /// Ascent plus descent of the font in DIP.
    float CellHeight() const;

private:
    QString FFamily;
    int FWeight;
    TDWriteFontStyle FStyle;
    int FStretch;
    float FSize;
    QString FLocale;
    TDWriteTextAlignment FTextAlignment = TDWriteTextAlignment::Leading;
    TDWriteParagraphAlignment FParagraphAlignment = TDWriteParagraphAlignment::Near;
    TDWriteWordWrapping FWordWrapping = TDWriteWordWrapping::Wrap;
};

using TDWriteTextFormatPtr = std::shared_ptr<TDWriteTextFormat>;

/// Receives what a layout draws. Glyph positions are relative to the baseline origin.
class TDWriteTextRenderer {
public:
    virtual ~TDWriteTextRenderer() = default;
    virtual void DrawGlyphRun(TD2DPoint2F BaselineOrigin, const QGlyphRun& GlyphRun) = 0;
    virtual void DrawUnderline(TD2DPoint2F BaselineOrigin, const TDWriteDecoration& Underline) = 0;
    virtual void DrawStrikethrough(TD2DPoint2F BaselineOrigin, const TDWriteDecoration& Strikethrough) = 0;
    virtual void DrawInlineObject(TD2DPoint2F /*Origin*/) {}
    virtual bool IsPixelSnappingDisabled() const { return false; }
    virtual TD2DMatrix3x2F GetCurrentTransform() const { return {}; }
    virtual float GetPixelsPerDip() const { return 1.0f; }
};

class TDWriteTextLayout {
public:
    /// Text in a box of MaxWidth x MaxHeight (DIP) with the format's font and alignments.
    TDWriteTextLayout(QString Text, const TDWriteTextFormat& Format, float MaxWidth, float MaxHeight);

    const QString& Text() const { return FText; }
    float GetMaxWidth() const { return FMaxWidth; }
    float GetMaxHeight() const { return FMaxHeight; }
    void SetMaxWidth(float Value);
    void SetMaxHeight(float Value);
    void SetTextAlignment(TDWriteTextAlignment Value);
    void SetParagraphAlignment(TDWriteParagraphAlignment Value);
    void SetWordWrapping(TDWriteWordWrapping Value);
    /// Ranges outside the text are cut to it.
    void SetUnderline(bool Value, TDWriteTextRange Range);
    void SetStrikethrough(bool Value, TDWriteTextRange Range);
    bool GetUnderline(uint32_t Position) const;
    bool GetStrikethrough(uint32_t Position) const;

    TDWriteTextMetrics GetMetrics() const;
    std::vector<TDWriteLineMetrics> GetLineMetrics() const;
    /// Draws every line at Origin (the top-left of the layout box) through Renderer.
    void Draw(TDWriteTextRenderer& Renderer, TD2DPoint2F Origin) const;

    /// The shaped lines of a text, shared by the layouts of the same text, font and wrapping width.
    struct TShaped;

private:
    void invalidate() { FShaped.reset(); }
    void ensureLayout() const;
    float lineX(float LineWidth) const;
    void setFlag(std::vector<uint8_t>& Flags, bool Value, TDWriteTextRange Range);

    QString FText;
    QString FFamily;
    int FWeight;
    TDWriteFontStyle FStyle;
    int FStretch;
    float FSize;
    float FMaxWidth;
    float FMaxHeight;
    TDWriteTextAlignment FTextAlignment;
    TDWriteParagraphAlignment FParagraphAlignment;
    TDWriteWordWrapping FWordWrapping;
    /// Per character; empty while no character carries the decoration.
    std::vector<uint8_t> FUnderline;
    std::vector<uint8_t> FStrikethrough;

    mutable std::shared_ptr<TShaped> FShaped;
    mutable float FTop = 0;
};

/// The laid-out texts of this thread, kept for the next frame: least recently used ones go first once
/// more than Capacity() texts or CharacterBudget() characters are kept; longer texts are not kept.
class TTextLayoutCache {
public:
    static size_t Count();
    static size_t Characters();
    static size_t Capacity();
    static size_t CharacterBudget();
    /// Sets the limits (at least one text); drops what is beyond them.
    static void SetLimits(size_t Capacity, size_t CharacterBudget);
    static void Clear();
};

using TDWriteTextLayoutPtr = std::shared_ptr<TDWriteTextLayout>;

/// The shared factory of text formats and layouts.
class TDWriteFactory {
public:
    TDWriteTextFormatPtr CreateTextFormat(const QString& FamilyName, int Weight, TDWriteFontStyle Style,
                                          int Stretch, float FontSize,
                                          const QString& LocaleName = QStringLiteral("en-us")) const;
    TDWriteTextLayoutPtr CreateTextLayout(const QString& Text, const TDWriteTextFormat& Format,
                                          float MaxWidth, float MaxHeight) const;
};

TDWriteFactory& DWriteFactory();

} // namespace kv
