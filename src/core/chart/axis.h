#pragma once
// Chart axes: a value range with automatic-range flags, segments, linear or logarithmic (base 10)
// scale, labels and caption with their fonts, grid switches. An axis draws its own ticks, grid lines,
// labels and caption; the chart frames the plot and maps values (chart.h).
//
// Lengths are in the chart's logical units of 1/10 mm.
//
// Axis record (WriteToStream / LoadFromStream; inside the chart block, no tag, no length):
//   Visible 1, Min 8, Max 8, MinAuto 1, MaxAuto 1, SegmentCount 4, TickLen 4, ShowLabels 1, Log 1,
//   MinGrid 1, MainGrid 1, ShowCaption 1, Invert 1, LabelsMinMaxOnly 1, Font, CaptionFont (chart font
//   records), Caption, LabelFormat (int32 count + UTF-16), and for horizontal axes LabelPos 1.
// Old record (LoadLegacy): the fonts as old chart font records, Caption and LabelFormat as int32 byte
// count + Windows-1252.

#include "core/chart/chart_font.h"
#include "platform/gdi/canvas.h"
#include "platform/rtl/stream.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace kv {

struct TDblPoint {
    double x = 0;
    double y = 0;
    friend bool operator==(const TDblPoint&, const TDblPoint&) = default;
};

enum TLineSlope : uint8_t { lsDontCare, lsPositive, lsNegative };

enum THorzLabelPos : uint8_t { lpUp, lpdown };

/// A tick of an axis as laid out along it, before the canvas and the direction of the axis come in.
struct TAxisTick {
    double Pos = 0;        ///< distance from the start of the axis, in the units of the length given
    double Value = 0;      ///< the value at the tick
    bool Main = true;      ///< a main tick (false: a minor tick of a logarithmic axis)
    bool Labelled = false; ///< carries a label
    int Index = 0;         ///< segment index of a linear tick, decade exponent of a logarithmic one
};

/// Keeps the labels along an axis clear of each other: a label whose span along the axis (from Low to
/// High, in drawing order) would come nearer than Gap to a label already drawn is left out; its tick
/// stays.
class TAxisLabelSpacing {
public:
    explicit TAxisLabelSpacing(double Gap) : FGap(Gap) {}
    /// True when the label from Low to High keeps clear of those taken so far; it is then taken.
    bool Take(double Low, double High) {
        for (const auto& [l, h] : FTaken)
            if (Low < h + FGap && l < High + FGap) return false;
        FTaken.emplace_back(Low, High);
        return true;
    }

private:
    double FGap;
    std::vector<std::pair<double, double>> FTaken;
};

/// Where a vertical axis sets the label of a tick at Pos along an axis of Length, as a text Height
/// high: centred on the tick, but the label of a tick at either end lies within the axis (below the
/// top tick, above the bottom one), so that it stays within the plot's height.
double VertAxisLabelTop(double Pos, double Length, double Height);

class TTVAxis {
public:
    TTVAxis();
    virtual ~TTVAxis() = default;
    TTVAxis(const TTVAxis&) = delete;
    TTVAxis& operator=(const TTVAxis&) = delete;

    /// Ticks, grid lines, labels and caption from (X, Y), the left end of a horizontal axis or the top
    /// end of a vertical one; Width is the length of a grid line across the plot.
    virtual void Draw(TCanvas* ACanvas, int X, int Y, int Length, int Width, bool DrawLast) = 0;
    virtual void WriteToStream(TStream& S) const;
    virtual void LoadFromStream(TStream& S);
    virtual void LoadLegacy(TStream& S);
    /// The values at evenly spaced positions: Length div Accuracy + 1 of them from Min to Max (in
    /// equal steps of the logarithm on a logarithmic axis). Nothing without a vector, for Length <= 0
    /// or Accuracy <= 0.
    virtual void RangeValues(std::vector<double>* TheValues, int Length, int Accuracy) const;

    /// The ticks of an axis of the length. Linear: SegmentCount + 1 ticks (the last one only with
    /// DrawLast) at i x Length / SegmentCount (at most 10000 segments are laid out). Logarithmic, only when 0 < Min < Max: a main tick at each
    /// power of ten and minor ticks at 2..9 times it, those that lie on the axis.
    std::vector<TAxisTick> Ticks(double Length, bool DrawLast) const;
    /// The label of a value: FormatFloat(LabelFormat, Value) with the user's separators.
    QString LabelText(double Value) const;

    /// The range the chart maps with, in the units of the scale (log10 of the values on a logarithmic
    /// axis): always finite with Lo != Hi. An empty range (Min = Max) becomes Min..Min + 1, a
    /// logarithmic range with a bound at or below zero is repaired as switching Log on does.
    void ScaleRange(double& Lo, double& Hi) const;
    /// A value in the units of the scale; false when a logarithmic axis cannot show it (0 or less).
    bool ScaleValue(double V, double& Out) const;

    bool Visible() const { return FVisible; }
    void SetVisible(bool V) { FVisible = V; }
    double Min() const { return FMin; }
    void SetMin(double V) { FMin = V; }
    double Max() const { return FMax; }
    void SetMax(double V) { FMax = V; }
    bool MinAuto() const { return FMinAuto; }
    void SetMinAuto(bool V) { FMinAuto = V; }
    bool MaxAuto() const { return FMaxAuto; }
    void SetMaxAuto(bool V) { FMaxAuto = V; }
    int SegmentCount() const { return FSegmentCount; }
    /// Values below 1 are ignored.
    void SetSegmentCount(int V) {
        if (V >= 1) FSegmentCount = V;
    }
    int TickLen() const { return FTickLen; }
    void SetTickLen(int V) { FTickLen = V; }
    bool ShowLabels() const { return FShowLabels; }
    void SetShowLabels(bool V) { FShowLabels = V; }
    bool LabelsMinMaxOnly() const { return FLabelsMinMaxOnly; }
    void SetLabelsMinMaxOnly(bool V) { FLabelsMinMaxOnly = V; }
    const QString& LabelFormat() const { return FLabelFormat; }
    void SetLabelFormat(const QString& V) { FLabelFormat = V; }
    TChartFont* Font() const { return FFont.get(); }
    void SetFont(std::unique_ptr<TChartFont> V) { FFont = std::move(V); }
    bool Log() const { return FLog; }
    /// Switching on keeps a range a logarithmic axis can show: with a bound at or below zero Min
    /// becomes 0.01 (Max / 100 when only Min is), and Max becomes Min x 10 when it is not above Min.
    void SetLog(bool V);
    bool MainGrid() const { return FMainGrid; }
    void SetMainGrid(bool V) { FMainGrid = V; }
    bool MinGrid() const { return FMinGrid; }
    void SetMinGrid(bool V) { FMinGrid = V; }
    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& V) { FCaption = V; }
    bool ShowCaption() const { return FShowCaption; }
    void SetShowCaption(bool V) { FShowCaption = V; }
    TChartFont* CaptionFont() const { return FCaptionFont.get(); }
    void SetCaptionFont(std::unique_ptr<TChartFont> V) { FCaptionFont = std::move(V); }
    bool Invert() const { return FInvert; }
    void SetInvert(bool V) { FInvert = V; }

protected:
    bool FVisible = false;
    double FMin = 0;
    double FMax = 10;
    int32_t FSegmentCount = 5;
    int32_t FTickLen = 15;
    bool FShowLabels = false;
    std::unique_ptr<TChartFont> FFont;
    bool FLog = false;
    bool FMinGrid = false;
    bool FMainGrid = false;
    QString FCaption;
    bool FShowCaption = true;
    std::unique_ptr<TChartFont> FCaptionFont;
    bool FInvert = false;
    bool FLabelsMinMaxOnly = false;
    QString FLabelFormat = QStringLiteral("0.#");
    bool FMinAuto = true;
    bool FMaxAuto = true;

private:
    void readFields(TStream& S, bool Legacy);
};

class TTVHorzAxis : public TTVAxis {
public:
    TTVHorzAxis() = default;
    void Draw(TCanvas* ACanvas, int X, int Y, int Length, int Width, bool DrawLast) override;
    void WriteToStream(TStream& S) const override;
    void LoadFromStream(TStream& S) override;
    void LoadLegacy(TStream& S) override;

    THorzLabelPos LabelPos() const { return FLabelPos; }
    void SetLabelPos(THorzLabelPos V) { FLabelPos = V; }

private:
    THorzLabelPos FLabelPos = lpUp;
};

/// The label text of a depth, asked by a linear vertical axis: (Mask = LabelFormat, Depth).
using TOnGetDepthString = std::function<QString(const QString& Mask, double Depth)>;

class TTVVertAxis : public TTVAxis {
public:
    TTVVertAxis() = default;
    void Draw(TCanvas* ACanvas, int X, int Y, int Length, int Width, bool DrawLast) override;

    bool Leftside() const { return FLeftside; }
    void SetLeftside(bool V) { FLeftside = V; }
    const TOnGetDepthString& OnGetDepthString() const { return FOnGetDepthString; }
    void SetOnGetDepthString(TOnGetDepthString V) { FOnGetDepthString = std::move(V); }
    /// The label of a tick: the event's text on a linear axis when it is assigned, else LabelText.
    QString TickLabel(const TAxisTick& Tick) const;

private:
    bool FLeftside = true;
    TOnGetDepthString FOnGetDepthString;
};

} // namespace kv
