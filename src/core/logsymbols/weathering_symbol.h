#pragma once
// A depth range of rock beside the column with one of five weathering grades: a narrow frame from
// Depth down to SndDepth filled with the grade's library pattern (421 to 423; none for fresh rock). It
// takes no part in the XML exchange.
//
// Record: the special-symbol record, then the grade (1 byte, TWeatheringType).

#include "core/logsymbols/depth_symbol.h"

#include <QStringList>

namespace kv {

enum TWeatheringType : uint8_t { wtFrisch, wtSchwach, wtMaessig, wtStark, wtVollstaendig };

/// "0 - frisch" ... "4 - vollständig verwittert": the panel's list (index = TWeatheringType).
const QStringList& WeatheringPanelTexts();

class TWeatheringSymbol : public TRangeSymbol {
    KV_CLASS(TWeatheringSymbol)
public:
    TWeatheringSymbol();
    explicit TWeatheringSymbol(TBlank b) : TRangeSymbol(b) {}
    static std::unique_ptr<TWeatheringSymbol> CreateWithValues(double ADepth, int32_t AScale, int32_t AWidth,
                                                               int32_t AXOffSet) {
        return MakeWithValues<TWeatheringSymbol>(ADepth, AScale, AWidth, AXOffSet);
    }

    TWeatheringType Weathering() const { return FWeathering; }
    /// A value beyond the last grade is taken as wtVollstaendig.
    void SetWeathering(int32_t Value) { FWeathering = SoundKind(Value, wtVollstaendig); }
    /// The library pattern of the grade; 0 (none) for fresh rock.
    int32_t PatternID() const;
    /// The CAD hatch scale of the grade (grades 1 to 4).
    double HatchScale() const;

    QString GetListName() const override { return QStringLiteral("Verwitterung"); }
    int32_t GetClassID() const override { return ssWeathering; }
    int32_t GetSubTypeID() const override { return FWeathering; }
    void SetSubTypeID(int32_t Value) override { SetWeathering(Value); }
    const TNumberRange* SubTypeRange() const override {
        static constexpr TNumberRange Kinds = WholeRange("Verwitterungsgrad", 0, wtVollstaendig);
        return &Kinds;
    }
    void Store(TStream& S) override;
    void Load(TStream& S) override;
    void Draw(TPoint OffSet, TCanvas& Canvas) override;
    void Draw(TDirect2DCanvas& Canvas) override;
    void DrawToDWG(TPoint OffSet, IAcadApplication& ACADapp, double FontHeight) override;
    void DrawAsLegendDWG(const TRect& OutRect, IAcadApplication& ACADapp, double FontHeight) override;
    void WriteXML(QStringList&) override {}
    void ImportXML(QXmlStreamReader&) override {}
    void SetupPanel(TInspectorBar* IB) override;
    void ReadPanel(TInspectorBar* IB) override;
    void GetSymbolCaption(QString& Text) override;
    /// The gap between the glyph and its legend text (1/10 mm).
    static constexpr int32_t LegendTextGap = 20;
    void DrawAsLegend(const TRect& OutRect, TCanvas& Canvas) override;
    void DrawAsLegend(TDirect2DCanvas& Canvas, const TD2DRectF& OutRect) override;
    void DumpFields(TObjectDumper& D) const override;

private:
    TWeatheringType FWeathering = wtFrisch;
};

} // namespace kv
