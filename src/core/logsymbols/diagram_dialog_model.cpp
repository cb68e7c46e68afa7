/*
 * Builds the inspector panels of the diagram's properties dialog and moves settings between them
 * and a chart. Constant tables describe the items; the constructor turns them into panels, and
 * from then on an item is found by panel index and tag alone, so the tables, DiagramToControls and
 * ControlsToDiagram have to agree on every tag number. Settings travel from chart to items and
 * back, changing unit on the way. Text that cannot be read as a number leaves a whole-number
 * setting as it was but turns an axis limit automatic. ValidRows stands apart from the panels and
 * filters the text of the data grid.
 */
#include "core/logsymbols/diagram_dialog_model.h"

#include "core/foundation/field_ranges.h"

#include "platform/rtl/format_settings.h"

#include <algorithm>
#include <cmath>

namespace kv {

namespace {

// One row of a panel table. Tag is the key by which ItemByTag finds the item later and has to be
// unique within its panel, since the search stops at the first match; the position in the table
// does not matter for it.
struct TItemDef {
    const char* Caption;
    TPropertyType Kind;
    int32_t Tag;
    const char* Choice; ///< the choice of a text-with-choices item
};

// "Diagramm"
constexpr TItemDef DiagramItems[] = {
    {"Breite [mm]", ptInteger, 1, nullptr},      {"linker Rand [mm]", ptInteger, 3, nullptr},
    {"oberer Rand [mm]", ptInteger, 4, nullptr}, {"rechter Rand [mm]", ptInteger, 5, nullptr},
    {"unterer Rand [mm]", ptInteger, 6, nullptr}, {"Symbolgröße", ptIntSpin, 7, nullptr},
    {"Symbolfarbe", ptColor, 8, nullptr},        {"Linienbreite", ptIntSpin, 9, nullptr},
    {"Linienfarbe", ptColor, 10, nullptr},       {"Ausfüllen", ptBoolean, 11, nullptr},
    {"Füllfarbe", ptColor, 12, nullptr},
};
// "Teufenachse" (the left axis)
constexpr TItemDef DepthAxisItems[] = {
    {"Beschriftung", ptText, 1, nullptr},
    {"Schrift", ptFont, 2, nullptr},
    {"von [m]", ptValues, 3, TDiagramDialogModel::AutoMinDepth},
    {"bis [m]", ptValues, 4, TDiagramDialogModel::AutoMaxDepth},
    {"Zahlen anzeigen", ptBoolean, 5, nullptr},
    {"Schrift Zahlen", ptFont, 6, nullptr},
    {"Zahlenformat", ptText, 7, nullptr},
    {"Intervallanzahl", ptInteger, 8, nullptr},
    {"Gitterlinien", ptBoolean, 9, nullptr},
};
// "Werteachse" (the top axis)
constexpr TItemDef ValueAxisItems[] = {
    {"Beschriftung", ptText, 1, nullptr},
    {"Schrift", ptFont, 2, nullptr},
    {"Skalierung", ptValuesList, 3, nullptr},
    {"Minimum", ptValues, 4, TDiagramDialogModel::AutoValue},
    {"Maximum", ptValues, 5, TDiagramDialogModel::AutoValue},
    {"Zahlen anzeigen", ptBoolean, 6, nullptr},
    {"Schrift Zahlen", ptFont, 7, nullptr},
    {"Zahlenformat", ptText, 8, nullptr},
    {"Intervallanzahl", ptInteger, 9, nullptr},
    {"Gitterlinien", ptBoolean, 10, nullptr},
};

// N is deduced from the array, so a row added to a table needs no count changed elsewhere.
// Captions and choices go through fromUtf8 because they hold umlauts.
template <size_t N> void fillPanel(TInspectorPanel& P, const char* Caption, const TItemDef (&Defs)[N]) {
    P.Caption = QString::fromUtf8(Caption);
    for (const TItemDef& d : Defs) {
        TInspectorItem* it = P.AddItem();
        it->Setup(QString::fromUtf8(d.Caption), QString(), QString(), d.Kind, nullptr, true, 0);
        it->Tag = d.Tag;
        if (d.Choice) it->Values.Add(QString::fromUtf8(d.Choice));
    }
}

/// A finite number of the user's format.
bool readNumber(const QString& Text, double& Value) {
    // Value is written on success alone, so a caller's earlier number survives unreadable text.
    // The isfinite test keeps infinity and NaN out of axis limits and data rows.
    double v = 0;
    if (!TryStrToFloat(Text.trimmed(), v) || !std::isfinite(v)) return false;
    Value = v;
    return true;
}

// The colour travels beside the font because a QFont carries none; itemToFont puts the two
// together again. A missing font or item is passed over.
void fontToItem(const TChartFont* F, TInspectorItem* It) {
    if (!F || !It) return;
    QFont q;
    F->SetFont(&q);
    It->FontValue = q;
    It->FontColor = F->Color();
}

// The way back from fontToItem: font and colour are assigned in one call, so neither keeps an old
// value.
void itemToFont(const TInspectorItem* It, TChartFont* F) {
    if (!F || !It) return;
    F->Assign(It->FontValue, It->FontColor);
}

/// A limit: the number (full precision, so that it reads back unchanged), or the choice when automatic.
QString limitText(bool Auto, double Value, const char* Choice) {
    // The choice text is no number, so readLimit turns it back into an automatic limit: "Auto"
    // goes out and comes back as Auto = true, while 12.5 goes out as text and comes back as 12.5
    // with Auto = false.
    return Auto ? QString::fromUtf8(Choice) : FloatToStr(Value);
}

// Decides by the text alone whether a limit is fixed or automatic; it does not compare with the
// choice texts, so a mistyped number also means automatic. Without an item both outputs stay as
// the caller set them.
void readLimit(const TInspectorItem* It, double& Value, bool& Auto) {
    if (!It) return;
    double v;
    if (readNumber(It->TextValue, v)) {
        Value = v;
        Auto = false;
    } else {
        // Value is left alone, so the axis keeps its last number while the limit is automatic.
        Auto = true;
    }
}

} // namespace

TDiagramDialogModel::TDiagramDialogModel() {
    // The panels must be added in the order of TPanelIndex (0, 1, 2), as ItemByTag uses that
    // number as the position in the bar.
    fillPanel(*FBar.AddPanel(), "Diagramm", DiagramItems);
    fillPanel(*FBar.AddPanel(), "Teufenachse", DepthAxisItems);
    fillPanel(*FBar.AddPanel(), "Werteachse", ValueAxisItems);
    // A table row has room for one choice, so the two scalings are added here. ControlsToDiagram
    // compares the item's text with ScaleLog, so both places must use the same constant.
    if (TInspectorItem* s = ItemByTag(piValueAxis, 3)) {
        s->Values.Add(QString::fromUtf8(ScaleLinear));
        s->Values.Add(QString::fromUtf8(ScaleLog));
    }
}

// A linear search, short enough for panels of about ten items. The item returned is not const
// although the method is, which lets DiagramToControls write through it.
TInspectorItem* TDiagramDialogModel::ItemByTag(int32_t Panel, int32_t Tag) const {
    const TInspectorPanel* p = FBar.Panel(Panel);
    if (!p) return nullptr;
    for (int32_t i = 0; i < p->ItemCount(); ++i)
        if (p->Item(i)->Tag == Tag) return p->Item(i);
    return nullptr;
}

// The small setters below pass over a tag that has no item, so a panel lacking an item still gets
// its other values. XOffset has no item in the tables and is not shown.
void TDiagramDialogModel::DiagramToControls(const TTVChart& C, const TDiagramValues& V) {
    auto setInt = [&](int32_t Panel, int32_t Tag, int32_t Value) {
        if (TInspectorItem* it = ItemByTag(Panel, Tag)) it->SetIntValue(Value);
    };
    auto setBool = [&](int32_t Panel, int32_t Tag, bool Value) {
        if (TInspectorItem* it = ItemByTag(Panel, Tag)) it->BoolValue = Value;
    };
    auto setColor = [&](int32_t Panel, int32_t Tag, TColor Value) {
        if (TInspectorItem* it = ItemByTag(Panel, Tag)) it->ColorValue = Value;
    };
    auto setText = [&](int32_t Panel, int32_t Tag, const QString& Value) {
        if (TInspectorItem* it = ItemByTag(Panel, Tag)) it->TextValue = Value;
    };
    // The items hold whole millimetres, so integer division drops the tenths: 1234 is shown as 123
    // and would be read back as 1230.
    setInt(piDiagram, 1, C.ChartWidth() / 10);
    setInt(piDiagram, 3, C.MarginLeft() / 10);
    setInt(piDiagram, 4, C.MarginTop() / 10);
    setInt(piDiagram, 5, C.MarginRight() / 10);
    setInt(piDiagram, 6, C.MarginBottom() / 10);
    setInt(piDiagram, 7, V.MarkerSize);
    setColor(piDiagram, 8, V.MarkerColor);
    setInt(piDiagram, 9, V.LineWidth);
    setColor(piDiagram, 10, V.LineColor);
    setBool(piDiagram, 11, V.Fill);
    setColor(piDiagram, 12, V.FillColor);

    const TTVVertAxis& d = *C.LeftAxis();
    setText(piDepthAxis, 1, d.Caption());
    fontToItem(d.CaptionFont(), ItemByTag(piDepthAxis, 2));
    // A limit goes in as text in either case; an automatic one shows its choice instead of the
    // number the axis currently holds.
    setText(piDepthAxis, 3, limitText(d.MinAuto(), d.Min(), AutoMinDepth));
    setText(piDepthAxis, 4, limitText(d.MaxAuto(), d.Max(), AutoMaxDepth));
    setBool(piDepthAxis, 5, d.ShowLabels());
    fontToItem(d.Font(), ItemByTag(piDepthAxis, 6));
    setText(piDepthAxis, 7, d.LabelFormat());
    setInt(piDepthAxis, 8, d.SegmentCount());
    setBool(piDepthAxis, 9, d.MainGrid());

    const TTVHorzAxis& v = *C.TopAxis();
    setText(piValueAxis, 1, v.Caption());
    fontToItem(v.CaptionFont(), ItemByTag(piValueAxis, 2));
    setText(piValueAxis, 3, QString::fromUtf8(v.Log() ? ScaleLog : ScaleLinear));
    setText(piValueAxis, 4, limitText(v.MinAuto(), v.Min(), AutoValue));
    setText(piValueAxis, 5, limitText(v.MaxAuto(), v.Max(), AutoValue));
    setBool(piValueAxis, 6, v.ShowLabels());
    fontToItem(v.Font(), ItemByTag(piValueAxis, 7));
    setText(piValueAxis, 8, v.LabelFormat());
    setInt(piValueAxis, 9, v.SegmentCount());
    setBool(piValueAxis, 10, v.MainGrid());
    // Comes last, so that the dialog shows the panels with all items filled.
    ControlsChanged();
}

// Each item is read with the present setting as fallback, so a missing item changes nothing.
// ApplyDialog calls this twice, once for the symbol's chart and once for the preview. A null chart
// leaves V untouched too.
void TDiagramDialogModel::ControlsToDiagram(TTVChart* C, TDiagramValues& V) {
    if (!C) return;
    // a whole number; text that is none keeps Current
    auto intOf = [&](int32_t Panel, int32_t Tag, int32_t Current) {
        const TInspectorItem* it = ItemByTag(Panel, Tag);
        int32_t v = Current;
        if (it) it->TryIntValue(v);
        return v;
    };
    // mm into 1/10 mm, never below 0 (a negative size or margin has no picture)
    auto mm = [&](int32_t Tag, int32_t Current) {
        // Clamping comes before the multiplication, so the largest result is 1000000 and cannot
        // overflow. An entry of 120 gives 1200, and -5 gives 0.
        const int32_t v = intOf(piDiagram, Tag, Current / 10);
        return std::clamp(v, 0, 100000) * 10;
    };
    auto boolOf = [&](int32_t Panel, int32_t Tag, bool Current) {
        const TInspectorItem* it = ItemByTag(Panel, Tag);
        return it ? it->BoolValue : Current;
    };
    auto colorOf = [&](int32_t Panel, int32_t Tag, TColor Current) {
        const TInspectorItem* it = ItemByTag(Panel, Tag);
        return it ? it->ColorValue : Current;
    };
    auto textOf = [&](int32_t Panel, int32_t Tag, const QString& Current) {
        const TInspectorItem* it = ItemByTag(Panel, Tag);
        return it ? it->TextValue : Current;
    };
    C->SetChartWidth(mm(1, C->ChartWidth()));
    C->SetMarginLeft(mm(3, C->MarginLeft()));
    C->SetMarginTop(mm(4, C->MarginTop()));
    C->SetMarginRight(mm(5, C->MarginRight()));
    C->SetMarginBottom(mm(6, C->MarginBottom()));
    // A marker size of 0 is allowed and means no markers, because the drawing code asks for
    // FMarkerSize > 0.
    V.MarkerSize = std::clamp(intOf(piDiagram, 7, V.MarkerSize), 0, 20);
    V.MarkerColor = colorOf(piDiagram, 8, V.MarkerColor);
    V.LineWidth = std::clamp(intOf(piDiagram, 9, V.LineWidth), 0, 20);
    V.LineColor = colorOf(piDiagram, 10, V.LineColor);
    V.Fill = boolOf(piDiagram, 11, V.Fill);
    V.FillColor = colorOf(piDiagram, 12, V.FillColor);

    TTVVertAxis& d = *C->LeftAxis();
    d.SetCaption(textOf(piDepthAxis, 1, d.Caption()));
    itemToFont(ItemByTag(piDepthAxis, 2), d.CaptionFont());
    // Starting from the axis's own numbers matters for automatic limits: readLimit then leaves lo
    // or hi alone and the old number is written back unchanged. Each end is decided separately, so
    // one may be fixed while the other is automatic.
    double lo = d.Min(), hi = d.Max();
    bool loAuto = d.MinAuto(), hiAuto = d.MaxAuto();
    readLimit(ItemByTag(piDepthAxis, 3), lo, loAuto);
    readLimit(ItemByTag(piDepthAxis, 4), hi, hiAuto);
    d.SetMin(lo);
    d.SetMinAuto(loAuto);
    d.SetMax(hi);
    d.SetMaxAuto(hiAuto);
    d.SetShowLabels(boolOf(piDepthAxis, 5, d.ShowLabels()));
    itemToFont(ItemByTag(piDepthAxis, 6), d.Font());
    d.SetLabelFormat(textOf(piDepthAxis, 7, d.LabelFormat()));
    d.SetSegmentCount(intOf(piDepthAxis, 8, d.SegmentCount()));
    d.SetMainGrid(boolOf(piDepthAxis, 9, d.MainGrid()));

    TTVHorzAxis& v = *C->TopAxis();
    v.SetCaption(textOf(piValueAxis, 1, v.Caption()));
    itemToFont(ItemByTag(piValueAxis, 2), v.CaptionFont());
    // Same scheme as for the depth axis. The scaling item (tag 3) is skipped here and read after
    // the four setters.
    double vlo = v.Min(), vhi = v.Max();
    bool vloAuto = v.MinAuto(), vhiAuto = v.MaxAuto();
    readLimit(ItemByTag(piValueAxis, 4), vlo, vloAuto);
    readLimit(ItemByTag(piValueAxis, 5), vhi, vhiAuto);
    v.SetMin(vlo);
    v.SetMinAuto(vloAuto);
    v.SetMax(vhi);
    v.SetMaxAuto(vhiAuto);
    // after the limits, so that switching to logarithmic repairs a range it cannot show
    v.SetLog(textOf(piValueAxis, 3, QString()) == QString::fromUtf8(ScaleLog));
    v.SetShowLabels(boolOf(piValueAxis, 6, v.ShowLabels()));
    itemToFont(ItemByTag(piValueAxis, 7), v.Font());
    v.SetLabelFormat(textOf(piValueAxis, 8, v.LabelFormat()));
    v.SetSegmentCount(intOf(piValueAxis, 9, v.SegmentCount()));
    v.SetMainGrid(boolOf(piValueAxis, 10, v.MainGrid()));
    PreviewChanged();
}

// Picks the usable rows without sorting them or removing equal depths; ApplyDialog sorts
// afterwards. Cells beyond the second are ignored.
std::vector<TDblPoint> TDiagramDialogModel::ValidRows(const QList<QStringList>& Rows) {
    std::vector<TDblPoint> out;
    for (const QStringList& r : Rows) {
        double depth, value;
        // The size test must stand first, as it guards r[0] and r[1]. Past this line both numbers
        // are set, since a failure of either skips the row.
        if (r.size() < 2 || !readNumber(r[0], depth) || !readNumber(r[1], value)) continue;
        // a row outside the declared ranges is not taken, as one that is no number
        if (!CheckNumber(depth, ranges::Depth) || !CheckNumber(value, ranges::DiagramValue)) continue;
        // x carries the depth and y the value; ApplyDialog relies on this when it fills the table.
        out.push_back({depth, value});
    }
    return out;
}

} // namespace kv
