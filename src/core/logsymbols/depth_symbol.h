#pragma once
// What the symbols drawn at a depth beside a log share: their defaults, the page and screen y of a
// depth, the text-column width rule (water level, sample, dip) and the narrow range column from Depth
// down to SndDepth (cored stretch, consistency, density, wet and fractured zones, weathering) with its
// pattern fill on paper and screen.

#include "core/column/label_spread.h"
#include "core/column/label_text.h"
#include "core/logsymbols/special_symbol.h"

#include <QStringList>
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace kv {

/// A kind byte as stored, or Max when it lies beyond the last kind (a damaged file, an unchecked
/// setter): captions and patterns are looked up by it, so it never points past them.
template <typename E> E SoundKind(int32_t Value, E Max) {
    if (Value < 0) return static_cast<E>(0);
    return Value > static_cast<int32_t>(Max) ? Max : static_cast<E>(Value);
}

class TStream;

/// Runs its action when it goes out of scope: puts back the values a legend sample takes for the
/// duration of its drawing, also when the drawing fails.
class TRestore {
public:
    explicit TRestore(std::function<void()> Action) : FAction(std::move(Action)) {}
    TRestore(TRestore&& Other) noexcept : FAction(std::exchange(Other.FAction, nullptr)) {}
    TRestore(const TRestore&) = delete;
    TRestore& operator=(const TRestore&) = delete;
    TRestore& operator=(TRestore&&) = delete;
    ~TRestore() {
        if (FAction) FAction();
    }

private:
    std::function<void()> FAction;
};

/// A text field of the symbol records: UTF-16 from 7.0 on, an 8-bit long string before, and before 2.0
/// a short string in a fixed field of MaxLength + 1 bytes (length byte, then the characters and
/// padding; a length byte beyond MaxLength reads MaxLength characters).
QString ReadSymbolText(TStream& S, int32_t MaxLength);

class TDepthSymbol : public TSpecialSymbol {
public:
    TDepthSymbol() = default;
    explicit TDepthSymbol(TBlank b) : TSpecialSymbol(b) {}

    /// The editor registered for the class, when there is one; otherwise 1 without a dialog.
    int32_t Edit() override;

    /// How far right of its place the symbol's glyph stands (drawing units, 0 or more), beside the glyph
    /// of a symbol at a near depth on the same side, at its own depth: a water level's glyph (and a
    /// rising level's arrows) moves along its line; a symbol that is all glyph (a range, an SPT) moves
    /// whole. Set by the owner's layout before drawing; not stored.
    int32_t GlyphLead() const { return FGlyphLead; }
    void SetGlyphLead(int32_t Value) { FGlyphLead = std::max(Value, 0); }
    /// The box of the symbol's glyph on the page (drawing units), with what moves with it (an SPT's counts,
    /// measured by Width): where it meets another symbol's, one of them is set beside the other.
    virtual TRect GlyphRect(const std::function<double(const QString&)>& Width) const {
        (void)Width;
        return GetDrawRect();
    }

protected:
    /// The defaults every depth symbol's Create sets, in this order: HelpID, Scale 100, Width through
    /// the class's setter, Height 100, glyph width, gap 20, text width 105, Depth 1.0 through the setter,
    /// legend entry height. Call it from the final class's constructor (the setters are virtual).
    void SetDefaults(int32_t AHelpID, int32_t AWidth, int32_t ASymbolWidth, int32_t ALegendHeight);

    /// Create, then CreateWithValues' four fields.
    template <class T>
    static std::unique_ptr<T> MakeWithValues(double ADepth, int32_t AScale, int32_t AWidth,
                                             int32_t AXOffSet) {
        auto s = std::make_unique<T>();
        s->InitValues(ADepth, AScale, AWidth, AXOffSet);
        return s;
    }

    /// Left edge on the page: XOffSet + XUserOffSet.
    int32_t LeftX() const { return Clamp32(int64_t{FXOffSet} + GetXUserOffSet()); }
    /// Left edge of a symbol that is all glyph: LeftX, and on by the glyph's lead.
    int32_t GlyphX() const { return Clamp32(int64_t{FXOffSet} + GetXUserOffSet() + FGlyphLead); }
    /// A depth on the page, rounded (halves to even).
    int32_t PageY(double D) const;
    /// A depth difference on the screen, in DIP, not rounded.
    float DIPLength(double DeltaDepth) const;

    /// A depth formatted as the captions show it: fixed point, 2 decimals.
    static QString DepthText(double D);

    /// The legend entry in a CAD drawing: the symbol with its origin DY above the entry's top (rounded),
    /// and Text as a multi-line text in "ProfilFont", FontHeight high, attached middle-left at
    /// (left + Width + 50, top + TY), as wide as the rest of the entry.
    void DrawLegendEntryDWG(const TRect& OutRect, IAcadApplication& ACADapp, double FontHeight, double DY,
                            int32_t TY, const QString& Text);

    int32_t FGlyphLead = 0;
};

/// A point of a line drawn beside a column, drawing units relative to a symbol's left edge at its depth.
struct TLeaderPoint {
    int64_t X = 0, Y = 0;
};

/// Water level, sample and dip: a glyph, a gap and a text column; the text column is at least
/// 150 - glyph - gap wide.
class TTextColumnSymbol : public TDepthSymbol {
public:
    TTextColumnSymbol() = default;
    explicit TTextColumnSymbol(TBlank b) : TDepthSymbol(b) {}

    /// Glyph + gap + text column.
    int32_t GetWidth() const override { return Clamp32(int64_t{FSymbolWidth} + FTextDist + FTextWidth); }
    /// The text column := max(Value, 150) - glyph - gap.
    void SetWidth(int32_t Value) override;
    /// How far right of the symbol's left edge its texts reach, measured by Width (drawing units): the
    /// glyph, the gap and the widest of its column texts, at most the text column.
    int32_t UsedWidth(const std::function<double(const QString&)>& Width);

    /// How far below its depth the symbol's texts stand (drawing units), so that they keep clear of
    /// the texts of a sign just above; the line at the depth then steps down to them after the glyph,
    /// as a leader. Set by the owner's layout before drawing; not stored.
    int32_t TextShift() const { return FTextShift; }
    void SetTextShift(int32_t Value) { FTextShift = Value; }
    /// How far right of their column the symbol's texts stand (drawing units, 0 or more), the line at
    /// the depth running on to them: a well sketch leads a water level's texts out of the well. Set by
    /// the owner's layout before drawing; not stored.
    int32_t TextLead() const { return FTextLead; }
    void SetTextLead(int32_t Value) { FTextLead = std::max(Value, 0); }
    /// How far right of the symbol's left edge the line at its depth may run (drawing units; 0: as far as
    /// the symbol's width and the lead take it): a sign moved towards the log ends its line at the edge of
    /// the signs' room instead of running on through the log's depths and descriptions. Set by the
    /// owner's layout before drawing; not stored.
    int32_t LineRoom() const { return FLineRoom; }
    void SetLineRoom(int32_t Value) { FLineRoom = std::max(Value, 0); }
    /// Whether the symbol's texts are drawn, cut to the mark "…" in place of its column texts (the texts
    /// of the signs below it do not fit beside the log and are left out) or left out, the glyph and the
    /// line at its depth drawn all the same. Set by the owner's layout before drawing; not stored.
    TLabelCut TextsCut() const { return FTextsCut; }
    void SetTextsCut(TLabelCut Value) { FTextsCut = Value; }
    /// The mark drawn in place of texts cut.
    static QString CutMark() { return QString(QChar(0x2026)); }
    /// A text of the symbol as drawn, by TextsCut: the text itself when shown, else the mark in place of
    /// the one text that carries it (Carrier: the text on the line at the depth) and nothing for the others.
    QString ShownText(const QString& Text, bool Carrier = false) const {
        if (FTextsCut == TLabelCut::Shown) return Text;
        return FTextsCut == TLabelCut::Mark && Carrier ? CutMark() : QString();
    }
    /// Where the symbol's column texts start, right of its left edge (drawing units): after the glyph and
    /// the gap, on by the glyph's and the texts' leads.
    virtual int64_t TextStart() const { return int64_t{FSymbolWidth} + FTextDist + FGlyphLead + FTextLead; }
    /// Where the leader to texts shifted down runs down, right of the symbol's left edge (drawing units; 0:
    /// half the gap before the texts): left of the texts of other signs it passes, so that it crosses none.
    /// Set by the owner's layout before drawing; not stored.
    int32_t LeaderLane() const { return FLeaderLane; }
    void SetLeaderLane(int32_t Value) { FLeaderLane = std::max(Value, 0); }
    /// The line at the depth as drawn on paper, on screen and in CAD, relative to the symbol's left edge at
    /// its depth: from Start along the depth to Right (on by the texts' lead, within the line's room); to
    /// texts shifted down it runs from Start to the leader's lane, down the lane and into the texts' line
    /// just before them, and on along it.
    std::vector<TLeaderPoint> depthLinePath(int64_t Start, int64_t Right) const;
    /// How far the symbol's texts reach above and below the line at its depth, for texts LineHeight
    /// high (drawing units); false when its texts are not moved by a shift (they stay at the depth).
    virtual bool TextSpan(double LineHeight, double& Above, double& Below) const {
        Above = LineHeight;
        Below = 0;
        return false;
    }

protected:
    /// The texts written into the text column.
    virtual QStringList ColumnTexts() { return {DepthString()}; }
    /// The place of a text of the text column: one line starting at its anchor, Start right of the
    /// symbol's left edge (the glyph and the gap when not given) and on by the glyph's lead, as wide as
    /// the room from there to the symbol's right edge, its top (VAlign 0) or its foot (VAlign 1) at the
    /// anchor.
    TLabelTextPlace columnText(int VAlign, int64_t Start = -1) const {
        TLabelTextPlace p;
        p.VAlign = VAlign;
        const int64_t start = Start < 0 ? int64_t{FSymbolWidth} + FTextDist : Start;
        p.Room = double(std::max<int64_t>(int64_t{GetWidth()} - start - FGlyphLead, 1));
        return p;
    }
    /// The line at the depth from (X, Y) (the symbol's left edge) to Right, from Start right of X.
    void DrawDepthLine(TCanvas& Canvas, int32_t X, int32_t Y, int32_t Right, int64_t Start = 0);
    /// The same on the screen, in the symbol's frame (the depth at y 0), Right right of the left edge
    /// (drawing units).
    void DrawDepthLine(TDirect2DCanvas& Canvas, int64_t Right, int64_t Start = 0);
    /// The same into CAD, page points.
    void DrawDepthLineDWG(IAcadApplication& ACADapp, int64_t X, int64_t Y, int64_t Right, int64_t Start = 0);
    /// The box of the texts a shift moved below the depth, on the screen in the symbol's frame (DIP, the
    /// depth at y 0): from Left to Right, as high as TextSpan for texts LineHeight (DIP) high.
    TD2DRectF movedTextsBox(float Left, float Right, float LineHeight) const;
    /// Where a line at a depth from the symbol's left edge X ends when its symbol ends at Right: on by the
    /// lead, within the line's room.
    int64_t depthLineEnd(int64_t X, int64_t Right) const {
        const int64_t end = Right + FTextLead;
        return FLineRoom > 0 ? std::min(end, X + FLineRoom) : end;
    }

private:
    int32_t FTextShift = 0;
    int32_t FTextLead = 0;
    int32_t FLineRoom = 0;
    int32_t FLeaderLane = 0;
    TLabelCut FTextsCut = TLabelCut::Shown;
};

/// A narrow column from Depth (top) down to SndDepth (bottom) of a fixed width.
class TRangeSymbol : public TDepthSymbol {
public:
    TRangeSymbol() = default;
    explicit TRangeSymbol(TBlank b) : TDepthSymbol(b) {}

    /// The fixed width (30), whatever the stored width.
    int32_t GetWidth() const override { return 30; }
    /// (Left, page y of Depth, Left + Width, page y of SndDepth), Left on by the glyph's lead; a range that
    /// runs upwards keeps its top below its bottom.
    TRect GetDrawRect() const override;
    /// Translation to the range's left edge (on by the glyph's lead) and its top depth, in DIP.
    TD2DMatrix3x2F GetTransformation() const override;
    /// (0, 0, Width, SndDepth - Depth) in the item's frame, in DIP.
    TD2DRectF GetDIP_Rect() const override;
    /// The common legend entry, its text from Width + 50 on.
    void DrawAsLegend(const TRect& OutRect, TCanvas& Canvas) override;
    using TSpecialSymbol::DrawAsLegend;
    /// Screen: the legend text from Width + 50 on to OutRect's right (wet and fractured zones).
    void DrawAsLegend(TDirect2DCanvas& Canvas, const TD2DRectF& OutRect) override;
    /// CAD: the range from the entry's top down, the text 5 mm below the top (wet and fractured zones).
    void DrawAsLegendDWG(const TRect& OutRect, IAcadApplication& ACADapp, double FontHeight) override;

protected:
    /// The legend text of DrawAsLegend.
    virtual QString LegendText() { return {}; }
    /// Paper: the library symbol tiled one tile wide from the rectangle's top to its bottom.
    void FillPatternColumn(TPoint OffSet, TCanvas& Canvas, int32_t SymbolID);
    /// Screen (inside the drawing frame): DIP_Rect filled with the symbol's pattern brush, when the
    /// library has the symbol.
    void FillPatternColumn(TDirect2DCanvas& Canvas, int32_t SymbolID);
};

/// A pattern-filled range without fields of its own (density, wet and fractured zones draw so).
class TPatternRangeSymbol : public TRangeSymbol {
public:
    TPatternRangeSymbol() = default;
    explicit TPatternRangeSymbol(TBlank b) : TRangeSymbol(b) {}

    void Draw(TPoint OffSet, TCanvas& Canvas) override;
    void Draw(TDirect2DCanvas& Canvas) override;

protected:
    /// The library pattern this symbol fills with.
    virtual int32_t PatternID() const = 0;
};

} // namespace kv
