#pragma once
// What the diagram's properties dialog holds, without widgets: the three panels of its inspector
// ("Diagramm", "Teufenachse", "Werteachse"; each item marked by its tag), the choice between line and
// histogram, the rows of its data grid and its preview chart. The dialog on the screen derives from
// it and shows the bar; the diagram (TKVChart) fills it when the dialog opens and reads it on
// "Übernehmen" and OK. Tests derive a plain model.
//
// Sizes stand in the panels in mm (the chart holds 1/10 mm). An axis limit stands as a number or as
// the item's choice text ("Ansatzpunkt", "Endteufe", "Auto"): a text that is no number switches the
// limit to automatic.

#include "core/chart/chart.h"
#include "platform/ui/inspector.h"

#include <QList>
#include <QStringList>

namespace kv {

/// The line and marker values the dialog edits beside the chart.
struct TDiagramValues {
    int32_t LineWidth = 0;
    bool Fill = false;
    TColor FillColor = 0;
    TColor MarkerColor = 0;
    TColor LineColor = 0;
    int32_t XOffset = 0;
    int32_t MarkerSize = 0;
};

class TDiagramDialogModel {
public:
    enum TPanelIndex { piDiagram = 0, piDepthAxis = 1, piValueAxis = 2 };
    static constexpr const char* AutoMinDepth = "Ansatzpunkt";
    static constexpr const char* AutoMaxDepth = "Endteufe";
    static constexpr const char* AutoValue = "Auto";
    static constexpr const char* ScaleLinear = "Linear";
    static constexpr const char* ScaleLog = "Logarithmisch";
    /// The grid offers this many empty rows below the data.
    static constexpr int SpareRows = 50;

    /// The three panels, filled with their items (captions, kinds, tags).
    TDiagramDialogModel();
    virtual ~TDiagramDialogModel() = default;
    TDiagramDialogModel(const TDiagramDialogModel&) = delete;
    TDiagramDialogModel& operator=(const TDiagramDialogModel&) = delete;

    TInspectorBar& Bar() { return FBar; }
    /// The item of a panel with a tag; null when there is none.
    TInspectorItem* ItemByTag(int32_t Panel, int32_t Tag) const;

    /// Fills every item from the chart and the values.
    virtual void DiagramToControls(const TTVChart& ADiagram, const TDiagramValues& Values);
    /// The reverse: sizes x 10 into the chart, limits as numbers or automatic, scaling, fonts; nothing
    /// for a null chart.
    virtual void ControlsToDiagram(TTVChart* ADiagram, TDiagramValues& Values);

    // --- what the dialog supplies ---
    /// The cells of the data rows (grid rows 1 ..): each row's depth and value text.
    virtual QList<QStringList> GridRows() const = 0;
    /// Shows Rows (depth, value texts) from grid row 1 on in a grid of RowCount rows (header included).
    virtual void SetGridRows(const QList<QStringList>& Rows, int RowCount) = 0;
    /// "Linie" is chosen (else "Histogramm").
    virtual bool LineSelected() const = 0;
    virtual void SetLineSelected(bool Value) = 0;
    /// The preview chart; null when the dialog has none.
    virtual TTVChart* PreviewChart() = 0;
    /// The preview is to be drawn anew.
    virtual void PreviewChanged() {}
    /// The panels are to be shown anew.
    virtual void ControlsChanged() {}

    /// The rows of the grid that hold a number in both cells (the user's decimal separator; not finite
    /// numbers do not count), in grid order.
    static std::vector<TDblPoint> ValidRows(const QList<QStringList>& Rows);

private:
    TInspectorBar FBar;
};

} // namespace kv
