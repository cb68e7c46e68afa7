#pragma once
// The measured-value diagram beside a borehole log: one value per depth (sounding results, the heat
// extraction per layer ...) drawn as a line, a spline curve or a histogram by the chart engine, next to
// the column or in its place. The chart's top axis carries the values (its caption is the diagram's
// name), the left axis the depths; the bottom axis is hidden.
//
// Record: the special-symbol record, then
//   data matrix   the matrix record (core/chart/matrix.h): n rows of depth and value
//   chart block   the chart's block (core/chart/chart.h); files before 6.9 hold the old block
//   SndDepth      float64, the end depth of the diagram
//   MarkerSize    int32 (0.1 mm; 0 = no markers)
//   MarkerColor   int32
//   Style         1 byte (dlNone, dlLine, dlSpline, dlHistogram)
//   Fill          1 byte
//   LineWidth     int32
//   FillColor     int32
//   LineColor     int32
//
// The data are never reordered or swapped for drawing: the chart is handed the column indexes.

#include "core/chart/chart_d2.h"
#include "core/chart/matrix.h"
#include "core/logsymbols/special_symbol.h"

#include <functional>
#include <memory>

class QImage;

namespace kv {

class TDiagramDialogModel;

/// Where a diagram stands in its log, as its borehole computes it from its own layout each time it is
/// asked: the log's scale, the depth the diagram runs to and its distance from the log's left edge.
struct TDiagramPlacement {
    int32_t Scale = 0;
    double EndDepth = 0;
    int32_t XOffSet = 0;
};

/// Registers the diagram's stored class "TKVChart".
void RegisterDiagramSymbolClass();

class TKVChart : public TSpecialSymbol {
    KV_CLASS(TKVChart)
public:
    /// No rows; line style, markers 5 red, line 3 blue, no fill (blue); the bottom axis hidden.
    TKVChart();
    explicit TKVChart(TBlank);
    ~TKVChart() override;

    /// The end depth stored with the diagram; not the draw item's second depth. What the drawing uses is
    /// the placement's (Placement).
    double SndDepth() const { return FSndDepth; }
    void SetSndDepth(double Value) { FSndDepth = Value; }
    TTVChartD2* Chart() const { return FChart.get(); }
    /// n rows x 2 columns: depth (m), value; rows by ascending depth.
    TMtx* Data() const { return FData.get(); }
    int32_t MarkerSize() const { return FMarkerSize; }
    void SetMarkerSize(int32_t Value) { FMarkerSize = Value; }
    TColor MarkerColor() const { return FMarkerColor; }
    void SetMarkerColor(TColor Value) { FMarkerColor = Value; }
    TDataLineStyle Style() const { return FStyle; }
    void SetStyle(TDataLineStyle Value) { FStyle = Value; }
    bool Fill() const { return FFill; }
    void SetFill(bool Value) { FFill = Value; }
    int32_t LineWidth() const { return FLineWidth; }
    void SetLineWidth(int32_t Value) { FLineWidth = Value; }
    TColor FillColor() const { return FFillColor; }
    void SetFillColor(TColor Value) { FFillColor = Value; }
    TColor LineColor() const { return FLineColor; }
    void SetLineColor(TColor Value) { FLineColor = Value; }
    /// The borehole draws the diagram in place of its column (TextDist = 1).
    bool ReplacesLog() const { return FTextDist == 1; }
    void SetReplacesLog(bool Value) { FTextDist = Value ? 1 : 0; }

    /// The borehole's reader of the diagram's place; the drawing and the hit tests ask it and store
    /// nothing of it. Without one the diagram's own scale, end depth and x offset.
    std::function<TDiagramPlacement()> OnGetPlacement;
    /// The borehole's depth labels of the depth axis (its depth string); the axis's own without one.
    std::function<QString(const QString&, double)> OnGetDepthString;
    TDiagramPlacement Placement() const;
    /// The chart as it is drawn: a copy of the stored chart whose depth axis takes the diagram's depth
    /// and the placement's end depth where it ranges automatically, whose page is as high as that range
    /// at the placement's scale (with the margins), and whose depth labels are the borehole's. Paper,
    /// screen and the pictures draw it; the stored chart is left as it is.
    std::unique_ptr<TTVChartD2> DrawnChart() const;
    /// The page height of the drawn chart (1/10 mm).
    int32_t DrawnChartHeight() const;

    /// From XOffSet + XUserOffSet, Width wide, from the depth axis's start to its end on the page (the
    /// diagram's depth and end depth while the axis ranges automatically).
    TRect GetDrawRect() const override;
    /// The chart's page width.
    int32_t GetWidth() const override;
    /// "Diagramm, " and the diagram's name.
    QString GetListName() const override;
    int32_t GetClassID() const override { return ssDiagram; }
    /// The rows as "depth;value" items of a comma text, numbers in the general format.
    QString GetText() const override;
    /// Reads a comma text of "depth;value" items (unreadable numbers are 0, an item without ";" is a
    /// value at depth 0), orders the rows by depth and sets the automatic value range.
    void SetText(const QString& Value) override;
    /// The name: the caption of the value axis.
    QString GetSndText() const override;
    void SetSndText(const QString& Value) override;
    /// Translation to the left edge and to the top of the chart page (the plot starts at the depth
    /// axis's start).
    TD2DMatrix3x2F GetTransformation() const override;
    /// (0, 0) to the chart page's width and height, in DIP.
    TD2DRectF GetDIP_Rect() const override;
    void Store(TStream& S) override;
    void Load(TStream& S) override;
    /// Paper: the chart with its plot from the depth axis's start on, the series, the selection marks.
    void Draw(TPoint OffSet, TCanvas& Canvas) override;
    /// Screen, in the item's frame.
    void Draw(TDirect2DCanvas& Canvas) override;
    /// The properties dialog, through the editor registered for "TKVChart"; 2 without one.
    int32_t Edit() override;
    /// Panel 0 "Diagramm": the dialog button, the distance from the column, the column replacement.
    void SetupPanel(TInspectorBar* IB) override;
    void ReadPanel(TInspectorBar* IB) override;

    /// The series on a paper canvas mapped for AChart (value axis = top axis, depth axis = left axis),
    /// then the axes with a main grid again over it.
    void DrawSeries(TCanvas* Canvas, TTVChart& AChart);
    /// The automatic range of AChart's value axis from the data: up to NiceCeil (mantissas 1, 2, 3, 5,
    /// 7) of the largest value from 0, or the decades around the values on a logarithmic axis. Nothing
    /// without rows.
    void SetAxisMinMax(TTVChart& AChart);

    // --- the properties dialog ---
    /// The dialog while it is open; ApplyDialog reads it. Set and cleared by the dialog's editor.
    TDiagramDialogModel* Dialog = nullptr;
    /// Fills the opened dialog: its panels from the chart and the line values, "Linie" unless the
    /// style is the histogram, the preview chart from the panels with the value and depth ranges, the
    /// grid with the rows (at most four decimals) and 50 empty rows below them.
    void PrepareDialog(TDiagramDialogModel& D);
    /// Takes the dialog's contents while it is open: the rows holding two numbers, sorted by depth;
    /// the histogram when chosen, else the line style (a spline or no-line style stays); the panels
    /// into the chart and the values, and again into the preview chart.
    void ApplyDialog();
    /// ApplyDialog, then OnApplySettings (the owner redraws).
    void ApplyDialogAndNotify();
    /// The series into the preview chart (its after-draw event, on the mapped paint-box canvas).
    void DrawPreview(TTVChart* Sender, TCanvas* Canvas);
    /// The depth axis of AChart takes the diagram's depth and the placement's end depth where it ranges
    /// automatically.
    void ApplyDepthRange(TTVChart& AChart) const;

    /// The chart with its series as an enhanced metafile (1/10 mm per unit) and, beside it, as a PNG
    /// picture, on the clipboard.
    void CopyToClipboard() override;
    /// The enhanced metafile of the chart page with its series.
    QByteArray MetafileData();
    /// The chart page with its series as a picture of DotsPerMm pixels per mm, the longest side at
    /// most MaxSide pixels.
    QImage Picture(double DotsPerMm, int MaxSide);

    void DumpFields(TObjectDumper& D) const override;

private:
    /// Holds the values a file or a text brought to the declared ranges of depths and measured values.
    void holdValues();
    /// The depth axis's start and end (the diagram's depth and the placement's end depth where the axis
    /// is automatic).
    void DepthRange(double& D1, double& D2) const;
    /// The placement's scale (1:100 while none is set).
    int32_t SafeScale() const;
    /// The placement's x offset and the user's offset.
    int64_t Left() const;

    double FSndDepth = 0;
    std::unique_ptr<TTVChartD2> FChart;
    std::unique_ptr<TMtx> FData;
    int32_t FMarkerSize = 0;
    TColor FMarkerColor = 0;
    TDataLineStyle FStyle = dlNone;
    bool FFill = false;
    int32_t FLineWidth = 0;
    TColor FFillColor = 0;
    TColor FLineColor = 0;
};

} // namespace kv
