#pragma once
// A cored stretch from Depth (top) to SndDepth (bottom): one vertical line beside the log.
//
// Record: exactly the special-symbol record.

#include "core/logsymbols/depth_symbol.h"

namespace kv {

class TCored : public TRangeSymbol {
    KV_CLASS(TCored)
public:
    TCored();
    explicit TCored(TBlank b) : TRangeSymbol(b) {}
    static std::unique_ptr<TCored> CreateWithValues(double ADepth, int32_t AScale, int32_t AWidth,
                                                    int32_t AXOffSet) {
        return MakeWithValues<TCored>(ADepth, AScale, AWidth, AXOffSet);
    }

    /// 20, centred on the left edge.
    int32_t GetWidth() const override { return 20; }
    TRect GetDrawRect() const override;
    QString GetListName() const override;
    int32_t GetClassID() const override { return ssCored; }
    /// The special-symbol record; the legend entry's height is the class's own (it is not stored).
    void Load(TStream& S) override;
    /// The symbol's values in the property inspector, and the edited values taken back.
    void SetupPanel(TInspectorBar* IB) override;
    void ReadPanel(TInspectorBar* IB) override;
    TD2DMatrix3x2F GetTransformation() const override;
    void Draw(TPoint OffSet, TCanvas& Canvas) override;
    void Draw(TDirect2DCanvas& Canvas) override;
    void DrawToDWG(TPoint OffSet, IAcadApplication& ACADapp, double FontHeight) override;
    /// Its own entries: three lines and "gekernte Strecke".
    /// The legend entry's lines, right of its left edge, and where its text starts (1/10 mm): the same
    /// on paper, on screen and in CAD.
    static constexpr int32_t LegendLines[] = {0, 10, 70};
    static constexpr int32_t LegendTextLeft = 170;
    /// The legend entry's height (1/10 mm), set by the constructor and by the loader.
    static constexpr int32_t LegendEntryHeight = 140;
    static QString LegendCaption() { return QStringLiteral("gekernte Strecke"); }
    void DrawAsLegendDWG(const TRect& OutRect, IAcadApplication& ACADapp, double FontHeight) override;
    void DrawAsLegend(const TRect& OutRect, TCanvas& Canvas) override;
    void DrawAsLegend(TDirect2DCanvas& Canvas, const TD2DRectF& OutRect) override;
};

} // namespace kv
