#pragma once
// The consistency of a fine-grained soil over a depth range: one of five line patterns (wavy, long
// dashed, solid; one or two lines) in a narrow column from Depth down to SndDepth.
//
// Record: the special-symbol record, then the consistency (1 byte, TConsistenceType).

#include "core/logsymbols/depth_symbol.h"

#include <QStringList>

namespace kv {

/// "breiig", "weich", "steif", "halbfest", "fest" (index = TConsistenceType).
const QStringList& ConsistenceNames();

/// A wavy line from P1 to P2 on the screen: cubic arcs of Amplitude alternating sides every Step,
/// clipped to the segment's length; nothing when P1 = P2. Drawn with the canvas pen.
void DrawZigZagLine(TDirect2DCanvas& Canvas, TD2DPoint2F P1, TD2DPoint2F P2, float Amplitude, float Step);

class TConsistenceSymbol : public TRangeSymbol {
    KV_CLASS(TConsistenceSymbol)
public:
    TConsistenceSymbol();
    explicit TConsistenceSymbol(TBlank b) : TRangeSymbol(b) {}
    static std::unique_ptr<TConsistenceSymbol> CreateWithValues(double ADepth, int32_t AScale, int32_t AWidth,
                                                                int32_t AXOffSet) {
        return MakeWithValues<TConsistenceSymbol>(ADepth, AScale, AWidth, AXOffSet);
    }

    TConsistenceType Consistence() const { return FConsistence; }
    /// A value beyond the last grade is taken as ctFest.
    void SetConsistence(int32_t Value) { FConsistence = SoundKind(Value, ctFest); }

    QString GetListName() const override;
    int32_t GetClassID() const override { return ssConsistence; }
    /// The symbol's values in the property inspector, and the edited values taken back.
    void SetupPanel(TInspectorBar* IB) override;
    void ReadPanel(TInspectorBar* IB) override;
    int32_t GetSubTypeID() const override { return FConsistence; }
    void SetSubTypeID(int32_t Value) override { SetConsistence(Value); }
    const TNumberRange* SubTypeRange() const override {
        static constexpr TNumberRange Kinds = WholeRange("Konsistenz", 0, ctFest);
        return &Kinds;
    }
    void Store(TStream& S) override;
    void Load(TStream& S) override;
    void Draw(TPoint OffSet, TCanvas& Canvas) override;
    void Draw(TDirect2DCanvas& Canvas) override;
    void DrawToDWG(TPoint OffSet, IAcadApplication& ACADapp, double FontHeight) override;
    void DrawAsLegendDWG(const TRect& OutRect, IAcadApplication& ACADapp, double FontHeight) override;
    /// <Consistency Type="..." DepthFrom="1.00" DepthTo="2.00"/>
    void WriteXML(QStringList& szList) override;
    /// Reads a Consistency element by attribute names; a depth that is no number raises EConvertError
    /// and leaves the symbol as it was.
    void ImportXML(QXmlStreamReader& Node) override;
    void DrawAsLegend(TDirect2DCanvas& Canvas, const TD2DRectF& OutRect) override;
    using TRangeSymbol::DrawAsLegend;
    void GetSymbolCaption(QString& Text) override;
    void DumpFields(TObjectDumper& D) const override;

protected:
    QString LegendText() override;

private:
    TConsistenceType FConsistence = ctBreiig;
};

} // namespace kv
