#pragma once
// A groundwater observation beside a log: a triangle glyph from the symbol library above (seeping:
// below) a line at the water depth, the depth above the line and the date below it; a level that rose
// or fell after it was met also gets a line at the depth where it was met and arrows between the two.
//
// Record: the special-symbol record, then
//   DateText   string (8-bit before 7.0; before 2.0 a 21-byte short string of at most 20 characters)
//   kind       1 byte (TWasserspiegel)

#include "core/logsymbols/depth_symbol.h"

#include <algorithm>
#include <vector>

namespace kv {

/// The second depth of a water level that neither rose nor fell after it was met.
constexpr double NoWaterRise = -100;

/// Where the parts of a water level go, relative to the left edge and the water line, in 0.1 mm: the
/// screen and the paper take the same layout (the paper's with its integer steps).
struct TWaterLevelLayout {
    int32_t GlyphID = 200;
    double GlyphTop = 0;                          ///< top of the glyph
    double GlyphX = 0;                            ///< left of the glyph (its lead along the line)
    double TextX = 0;                             ///< left of the depth and date texts
    bool Rising = false;                          ///< schwankend: a second line and arrows
    double SecondLine = 0;                        ///< y of the line where the water was met
    std::vector<std::vector<TD2DPoint2F>> Arrows; ///< open polylines: head at the water line, shaft, head
};

class TWaterlevelSymbol : public TTextColumnSymbol {
    KV_CLASS(TWaterlevelSymbol)
public:
    /// The editor registry's name of the legend-text input box (EditLegend).
    static constexpr const char* LegendEditorName = "TWaterlevelSymbol.Legend";

    TWaterlevelSymbol();
    explicit TWaterlevelSymbol(TBlank b) : TTextColumnSymbol(b) {}
    static std::unique_ptr<TWaterlevelSymbol> CreateWithValues(double ADepth, int32_t AScale, int32_t AWidth,
                                                               int32_t AXOffSet) {
        return MakeWithValues<TWaterlevelSymbol>(ADepth, AScale, AWidth, AXOffSet);
    }

    QString DateText() const { return FDateText; }
    void SetDateText(const QString& Value) { FDateText = Value; }
    TWasserspiegel Wasserspiegel() const { return fWasserspiegel; }
    /// A value beyond the last kind is taken as angebohrt (whose glyph it would draw).
    void SetWasserspiegel(int32_t Value);

    /// The library glyph of each kind.
    static int32_t GlyphOf(TWasserspiegel Kind);
    /// The layout on paper (Screen false: integer steps) or on the screen.
    TWaterLevelLayout Layout(bool Screen) const;
    /// The height of the symbol's texts (drawing units), set by the owner's layout before drawing so that
    /// the two lines of a fluctuating level keep their texts apart; not stored. 0: not known.
    void SetTextLineHeight(double Value) { FTextLineHeight = std::max(Value, 0.0); }
    /// How far the depth of a fluctuating level's second line stands from that line (drawing units, down
    /// when positive): 0 where the two lines lie further apart than the texts of the first are high; else
    /// so far that the second depth keeps clear of the first line's depth (above it) and date (below it),
    /// beside its own line still. The texts at the first line move down by TextShift where the log's top
    /// leaves them no room above it (a second depth under them moves with them).
    int64_t SecondTextShift() const;
    /// Whether the second depth of a level that fell from where it was met stands under its line, right
    /// of the arrows: where the top (depth 0) leaves it no room over its line.
    bool SecondTextUnder() const;
    /// Where a fluctuating level's second depth starts, right of the symbol's left edge (drawing units):
    /// after the glyph and the gap, or in the first line's text column when it stands under its line.
    int64_t SecondTextStart() const;
    /// Whether a fluctuating level's second line would run through the first line's texts (its depth
    /// above it, its date below it, where they stand): it then ends before them.
    bool SecondLineStopsBeforeTexts() const;
    TRect GetDrawRect() const override;
    QString GetListName() const override;
    int32_t GetClassID() const override { return ssWaterlevel; }
    /// The symbol's values in the property inspector, and the edited values taken back.
    void SetupPanel(TInspectorBar* IB) override;
    void ReadPanel(TInspectorBar* IB) override;
    int32_t GetSubTypeID() const override { return fWasserspiegel; }
    void SetSubTypeID(int32_t Value) override { SetWasserspiegel(Value); }
    const TNumberRange* SubTypeRange() const override {
        static constexpr TNumberRange Kinds = WholeRange("Wasserstand", 0, versickernd);
        return &Kinds;
    }
    QString GetText() const override { return FDateText; }
    void SetText(const QString& Value) override { FDateText = Value; }
    void Store(TStream& S) override;
    void Load(TStream& S) override;
    /// Where the texts start: where the layout puts them (a level that rose leaves room for its arrows), on
    /// by the leads.
    int64_t TextStart() const override;
    /// The glyph where it stands (on by its lead along the line).
    TRect GlyphRect(const std::function<double(const QString&)>& Width) const override;
    void Draw(TPoint OffSet, TCanvas& Canvas) override;
    void Draw(TDirect2DCanvas& Canvas) override;
    void DrawToDWG(TPoint OffSet, IAcadApplication& ACADapp, double FontHeight) override;
    void DrawAsLegendDWG(const TRect& OutRect, IAcadApplication& ACADapp, double FontHeight) override;
    /// <WaterLevel Type="..." Depth="2.50" [FallorRise="3.00"] Date="..."/>
    void WriteXML(QStringList& szList) override;
    /// Reads a WaterLevel element by attribute names; a depth that is no number raises EConvertError
    /// and leaves the symbol as it was.
    void ImportXML(QXmlStreamReader& Node) override;
    void GetSymbolCaption(QString& Text) override;
    void DrawAsLegend(const TRect& OutRect, TCanvas& Canvas) override;
    void DrawAsLegend(TDirect2DCanvas& Canvas, const TD2DRectF& OutRect) override;
    /// The date text through the input box registered as LegendEditorName; nothing without one.
    void EditLegend() override;
    void DumpFields(TObjectDumper& D) const override;

private:
    double FTextLineHeight = 0;

protected:
    /// The depth, the date and the second depth.
    QStringList ColumnTexts() override { return {DepthString(), FDateText, SndDepthString()}; }
    /// The depth above the line, the date below it; a rising level's texts stay at its two lines.
    bool TextSpan(double LineHeight, double& Above, double& Below) const override {
        Above = LineHeight;
        Below = FDateText.isEmpty() ? 0 : LineHeight + 2;
        return fWasserspiegel != schwankend;
    }

private:
    QString FDateText;
    TWasserspiegel fWasserspiegel = angebohrt;
};

} // namespace kv
