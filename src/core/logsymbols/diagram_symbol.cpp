/*
 * Draws a table of depths and values as a chart on a depth scale and handles its text form,
 * storage, dialog and export as pictures. The symbol owns the table (FData) and a chart (FChart)
 * that holds layout and axes. Symbol drawing and pictures use a fresh copy from DrawnChart, in
 * which automatic depth limits and the height are filled in from the placement, so FChart itself
 * is not changed by drawing. New data from text or the dialog is sorted by depth and then fitted
 * to the value axis by SetAxisMinMax, in that order. Store and Load must keep the same field
 * order.
 */
#include "core/logsymbols/diagram_symbol.h"

#include "core/foundation/field_ranges.h"
#include "core/foundation/stored_numbers.h"

#include "core/logsymbols/diagram_dialog_model.h"
#include "platform/clipboard/clipboard.h"
#include "platform/gdi/metafile_canvas.h"
#include "platform/gdi/painter_canvas.h"
#include "platform/rtl/format_float.h"

#include "core/chart/chart_tools.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/file_format.h"
#include "core/foundation/object_dumper.h"
#include "core/foundation/object_list.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/canvas.h"
#include "platform/rtl/arith.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/read_file.h"
#include "platform/rtl/stream.h"
#include "platform/ui/editor_registry.h"
#include "platform/ui/inspector.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <limits>

namespace kv {

// the declared range of a stored kind ends at its enumeration's last
static_assert(ranges::DataLineStyle.Max == double(dlHistogram));

namespace {

// Stands in for a scale of 0 or less, which would otherwise be a divisor in GetDrawRect and
// GetTransformation.
constexpr int32_t FallbackScale = 100;
// The two columns of FData. The order is part of the stored table and of the "depth;value" text,
// so changing it would swap the meaning of existing data.
constexpr int ValueCol = 1;
constexpr int DepthCol = 0;

/// Whether an item of a comma text must be quoted: it holds a blank or control character, a comma or
/// a quote (an empty item is quoted too).
bool NeedsQuotes(const QString& S) {
    // A semicolon does not call for quotes. "1.5;20" therefore stays bare, while the same pair
    // with a decimal comma, "1,5;20", is quoted so that its comma does not split it.
    if (S.isEmpty()) return true;
    for (QChar c : S)
        if (c.unicode() <= ' ' || c == ',' || c == '"') return true;
    return false;
}

// Inner quotes are doubled before the outer ones are added; the other way round the outer pair
// would be doubled as well. SplitCommaText undoes both steps.
QString QuotedItem(const QString& S) {
    if (!NeedsQuotes(S)) return S;
    QString q = S;
    q.replace('"', QStringLiteral("\"\""));
    return '"' + q + '"';
}

/// The items of a comma text: commas, and blanks or control characters outside double quotes, separate
/// the items; a quoted item is unquoted (two quotes inside stand for one); a comma at the very end
/// leaves one more, empty item.
QStringList SplitCommaText(const QString& Text) {
    // Example: the text "1,5;2" 3;4, with the first pair in quotes gives three items: 1,5;2
    // without its quotes, then 3;4 after the blank, then an empty one for the final comma. Empty
    // text gives an empty list.
    QStringList items;
    const int n = static_cast<int>(Text.size());
    auto blank = [&](int i) { return i < n && Text[i].unicode() >= 1 && Text[i].unicode() <= ' '; };
    int p = 0;
    while (blank(p))
        ++p;
    while (p < n) {
        QString s;
        if (Text[p] == '"') {
            ++p;
            while (p < n) {
                if (Text[p] == '"') {
                    // A doubled quote has to be recognised before a single one is taken as the end
                    // of the item. A quoted item that is never closed runs to the end of the text.
                    if (p + 1 < n && Text[p + 1] == '"') {
                        s += '"';
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                s += Text[p++];
            }
        } else {
            // The item may be empty: in a,,b the second comma is met at once, which yields a, an
            // empty item and b.
            const int start = p;
            while (p < n && Text[p].unicode() > ' ' && Text[p] != ',')
                ++p;
            s = Text.mid(start, p - start);
        }
        items << s;
        while (blank(p))
            ++p;
        if (p < n && Text[p] == ',') {
            // The loop ends when p reaches n, so the empty item after a final comma has to be
            // added here.
            if (p + 1 == n) items << QString();
            do
                ++p;
            while (blank(p));
        }
    }
    return items;
}

/// A number of the user's format; 0 when the text is none (or not finite).
double FloatOrZero(const QString& Text) {
    double v = 0;
    if (!TryStrToFloat(Text, v) || !std::isfinite(v)) return 0;
    return v;
}

// Clamps before rounding, so that Round32 is handed a number within the int32 range; depths far
// off the page end at the limit instead of wrapping round.
int32_t ClampToInt(double V) {
    return Round32(std::clamp(V, static_cast<double>(std::numeric_limits<int32_t>::min()),
                              static_cast<double>(std::numeric_limits<int32_t>::max())));
}

} // namespace

void RegisterDiagramSymbolClass() {
    RegisterObjectClass<TKVChart>(&TKVChart::Load, &TKVChart::Store);
}

TKVChart::TKVChart() {
    SetWidth(400);
    FChart = std::make_unique<TTVChartD2>();
    // Values are read on the top axis and depths on the left one, so the bottom axis has nothing
    // to show.
    FChart->BottomAxis()->SetVisible(false);
    FChart->TopAxis()->SetShowCaption(true);
    FChart->LeftAxis()->SetShowCaption(true);
    // No rows yet, but both columns, as the Cols() >= 2 tests before reading expect.
    FData = std::make_unique<TMtx>(0, 2);
    FStyle = dlLine;
    FMarkerSize = 5;
    FMarkerColor = clRed;
    FLineWidth = 3;
    FLineColor = clBlue;
    FFill = false;
    FFillColor = clBlue;
    FTextDist = 0;
}

// Sets up neither chart nor table, unlike the default constructor; Load creates them. This is one
// reason why many methods test FChart and FData before use.
TKVChart::TKVChart(TBlank b) : TSpecialSymbol(b) {}

TKVChart::~TKVChart() = default;

// A handler supplied from outside takes precedence over the symbol's own scale, end depth and
// offset. Everything that depends on position asks here, so the parts of a drawing agree.
TDiagramPlacement TKVChart::Placement() const {
    if (OnGetPlacement) return OnGetPlacement();
    return TDiagramPlacement{GetScale(), FSndDepth, FXOffSet};
}

int32_t TKVChart::SafeScale() const {
    const int32_t s = Placement().Scale;
    return s > 0 ? s : FallbackScale;
}

// Added in 64 bits because two large 32-bit offsets could overflow; GetDrawRect clamps the sum
// afterwards.
int64_t TKVChart::Left() const {
    return int64_t{Placement().XOffSet} + GetXUserOffSet();
}

// Each end is settled on its own: a fixed limit comes from the axis, an automatic one from the
// symbol's depth or the placement's end depth. With a fixed minimum of 2, an automatic maximum and
// an end depth of 30, the range is 2 to 30.
void TKVChart::DepthRange(double& D1, double& D2) const {
    const TTVVertAxis* a = FChart ? FChart->LeftAxis() : nullptr;
    D1 = a && !a->MinAuto() ? a->Min() : GetDepth();
    D2 = a && !a->MaxAuto() ? a->Max() : Placement().EndDepth;
}

// Writes the same ends that DepthRange reports into another chart, leaving fixed limits alone. It
// is applied to the drawn copy and to the preview, not to FChart.
void TKVChart::ApplyDepthRange(TTVChart& AChart) const {
    TTVVertAxis* a = AChart.LeftAxis();
    if (a->MinAuto()) a->SetMin(GetDepth());
    if (a->MaxAuto()) a->SetMax(Placement().EndDepth);
}

// The height follows from the depth range and scale, not from the chart's stored height. A plot
// from 0 to 2000 with margins of 100 and 150 gives 2250. A range that runs backwards counts as 0,
// leaving the margins.
int32_t TKVChart::DrawnChartHeight() const {
    if (!FChart) return 0;
    const TRect r = GetDrawRect();
    const int64_t h = int64_t(FChart->MarginBottom()) + std::max<int64_t>(0, int64_t(r.Bottom) - r.Top) +
                      FChart->MarginTop();
    return ClampToInt(double(h));
}

// Copies the chart by writing it to memory and reading it back, so that limits and height can be
// set for one drawing without touching the settings that are stored. FChart must exist.
std::unique_ptr<TTVChartD2> TKVChart::DrawnChart() const {
    auto drawn = std::make_unique<TTVChartD2>();
    TMemoryStream copy;
    FChart->WriteToStream(copy);
    // After writing, the position stands at the end; without this step the copy would have nothing
    // to read.
    copy.SetPosition(0);
    drawn->LoadFromStream(copy);
    ApplyDepthRange(*drawn);
    drawn->SetChartHeight(DrawnChartHeight());
    // The handler for depth texts is set by hand after the copy; the symbol's own goes before the
    // one on the chart's axis.
    drawn->LeftAxis()->SetOnGetDepthString(OnGetDepthString ? OnGetDepthString
                                                            : FChart->LeftAxis()->OnGetDepthString());
    return drawn;
}

// The rectangle covers the depth range vertically, without the top and bottom margins, but the
// full chart width horizontally. Heights shrink with the scale: twice the scale number gives half
// the height.
TRect TKVChart::GetDrawRect() const {
    double d1, d2;
    DepthRange(d1, d2);
    const double scale = SafeScale();
    const int32_t left = Clamp32(Left());
    // The right edge is added in 64 bits, since left may already stand at the int32 limit.
    return TRect{left, ClampToInt(UnitsPerMeter * d1 / scale), ClampToInt(int64_t(left) + GetWidth()),
                 ClampToInt(UnitsPerMeter * d2 / scale)};
}

int32_t TKVChart::GetWidth() const {
    return FChart ? FChart->ChartWidth() : 0;
}

QString TKVChart::GetListName() const {
    return QStringLiteral("Diagramm, ") + GetSndText();
}

// Writes one "depth;value" item for each row in the user's number format; SetText reads the same
// form back.
QString TKVChart::GetText() const {
    QStringList items;
    if (FData && FData->Cols() >= 2)
        for (int r = 0; r < FData->Rows(); ++r)
            items << QuotedItem(FloatToStr((*FData)(r, DepthCol)) + ';' + FloatToStr((*FData)(r, ValueCol)));
    return items.join(',');
}

// Replaces the whole table. "3;7" becomes depth 3 and value 7; an item without a semicolon is
// taken as a value. Parts that are no number become 0 instead of dropping the row, unlike the
// dialog, which leaves such rows out.
void TKVChart::SetText(const QString& Value) {
    const QStringList items = SplitCommaText(Value);
    if (!FData) FData = std::make_unique<TMtx>();
    FData->Size(static_cast<int>(items.size()), 2);
    for (int r = 0; r < items.size(); ++r) {
        const QString& it = items[r];
        const qsizetype p = it.indexOf(';');
        if (p < 0) {
            (*FData)(r, ValueCol) = FloatOrZero(it);
        } else {
            (*FData)(r, DepthCol) = FloatOrZero(it.left(p));
            (*FData)(r, ValueCol) = FloatOrZero(it.mid(p + 1));
        }
    }
    // The numbers are held to their ranges before the axis is fitted, so the limits follow from
    // what the table really keeps.
    holdValues();
    FData->SortRows(DepthCol);
    if (FChart) SetAxisMinMax(*FChart);
}

// The diagram has no name field of its own: the caption of the value axis serves as one, so
// renaming the diagram changes the axis label and the other way round.
QString TKVChart::GetSndText() const {
    return FChart ? FChart->TopAxis()->Caption() : QString();
}

void TKVChart::SetSndText(const QString& Value) {
    if (FChart) FChart->TopAxis()->SetCaption(Value);
}

TD2DMatrix3x2F TKVChart::GetTransformation() const {
    // The page's top lies MarginTop above the start of the depth axis, as on paper.
    double d1, d2;
    DepthRange(d1, d2);
    // The result is the top of the chart including its margin: with the axis starting at 1000 and
    // a margin of 100, the chart begins at 900.
    const double y = d1 * UnitsPerMeter / SafeScale() - (FChart ? FChart->MarginTop() : 0);
    return TD2DMatrix3x2F::Translation(MM10ToDIP(static_cast<float>(Left())), MM10ToDIP(static_cast<float>(y)));
}

// Starts at 0,0 because GetTransformation already carries the position on the page.
TD2DRectF TKVChart::GetDIP_Rect() const {
    const int32_t h = DrawnChartHeight();
    return TD2DRectF{0, 0, MM10ToDIP(static_cast<float>(GetWidth())), MM10ToDIP(static_cast<float>(h))};
}

// The stream carries no field names, so this order is the format: a field added, moved or given
// another width here needs the same change in Load, along with a way to read files already
// written. Table and chart must both exist.
void TKVChart::Store(TStream& S) {
    TSpecialSymbol::Store(S);
    FData->WriteToStream(S);
    FChart->WriteToStream(S);
    S.WriteDouble(FSndDepth);
    S.WriteInt32(FMarkerSize);
    S.WriteInt32(FMarkerColor);
    S.WriteByte(FStyle);
    S.WriteBool(FFill);
    S.WriteInt32(FLineWidth);
    S.WriteInt32(FFillColor);
    S.WriteInt32(FLineColor);
}

// Used for text and for loaded files. The dialog needs no such step, because ValidRows has already
// left out rows beyond these ranges.
void TKVChart::holdValues() {
    // a gap (NaN) stays a gap; what lies beyond the declared ranges is held to them and noted
    for (int r = 0; r < FData->Rows(); ++r)
        for (int c = 0; c < FData->Cols(); ++c)
            if (double& v = (*FData)(r, c); !std::isnan(v))
                v = HeldNumber(v, c == DepthCol ? ranges::Depth : ranges::DiagramValue);
}

// Reads in the order in which Store writes. Rows and axis limits are taken as stored: neither
// sorting nor SetAxisMinMax runs here.
void TKVChart::Load(TStream& S) {
    TSpecialSymbol::Load(S);
    if (!FData) FData = std::make_unique<TMtx>();
    FData->LoadFromStream(S);
    holdValues();
    FChart = std::make_unique<TTVChartD2>();
    // Files before version 6.9 hold the chart in an older layout: 5.12 and 6.8 go to LoadLegacy,
    // 6.9 and 7.0 to LoadFromStream. The wrong branch would also misplace every field read after
    // the chart.
    if (FileVersionMajor < 6 || (FileVersionMajor == 6 && FileVersionMinor < 9))
        FChart->LoadLegacy(S);
    else
        FChart->LoadFromStream(S);
    FSndDepth = ReadHeldNumberOrMissing(S, ranges::SndDepth);
    FMarkerSize = ReadHeldWhole(S, ranges::MarkerSize);
    FMarkerColor = ReadHeldWhole(S, ranges::Color);
    // Stored as one byte. The cast to the enumeration relies on the range checked here, whose
    // upper end the static_assert above ties to dlHistogram.
    FStyle = static_cast<TDataLineStyle>(ReadCheckedWhole(S, ranges::DataLineStyle, TStored::Byte));
    FFill = S.ReadBool();
    FLineWidth = ReadHeldWhole(S, ranges::LineWidth);
    FFillColor = ReadHeldWhole(S, ranges::Color);
    FLineColor = ReadHeldWhole(S, ranges::Color);
}

// Draws this symbol's rows and style within the axes of whichever chart is passed, which lets the
// page, the pictures and the preview share it. The chart itself has to be drawn first by the
// caller.
void TKVChart::DrawSeries(TCanvas* Canvas, TTVChart& AChart) {
    if (!Canvas) return;
    // With no rows the last index, Rows() - 1, would be -1. The grid below is still drawn in that
    // case.
    if (FData && FData->Rows() > 0 && FData->Cols() >= 2) {
        AChart.DrawDataVert(Canvas, FData.get(), ValueCol, DepthCol, 0, FData->Rows() - 1, AChart.TopAxis(),
                            AChart.LeftAxis(), FMarkerSize > 0, FStyle, FLineWidth, msCircle, FMarkerSize,
                            FMarkerColor, FLineColor, FFill, FFillColor);
    }
    // the grid goes over the series in black, whatever pen the series left behind
    Canvas->Pen() = TPen{clBlack, 1, psSolid};
    // Clears the brush as well, so the fill of the series does not carry over into the grid.
    Canvas->Brush().Style = bsClear;
    const TRect plot = AChart.PlotRect();
    // The difference is taken in 64 bits before it is clamped, as the corners may lie at opposite
    // ends of the int32 range.
    const int pw = Clamp32(int64_t{plot.Right} - plot.Left);
    const int ph = Clamp32(int64_t{plot.Bottom} - plot.Top);
    if (AChart.TopAxis()->MainGrid())
        AChart.TopAxis()->Draw(Canvas, AChart.MarginLeft(), AChart.MarginTop(), pw, ph, true);
    if (AChart.LeftAxis()->MainGrid())
        AChart.LeftAxis()->Draw(Canvas, AChart.MarginLeft(), AChart.MarginTop(), ph, pw, true);
}

// Fits the automatic ends of the value axis to the table; an end typed by the user stays. An empty
// table, or one without a usable range, leaves the axis as it was. Must run again after any change
// to rows, automatic flags or scaling.
void TKVChart::SetAxisMinMax(TTVChart& AChart) {
    if (!FData || FData->Rows() == 0) return;
    double lo, hi;
    if (!FData->ColumnRange(ValueCol, lo, hi)) return;
    TTVHorzAxis& a = *AChart.TopAxis();
    if (a.Log()) {
        // the decades around the values a logarithmic axis can show (values of 0 or less are left out
        // of the drawing)
        double posLo = 0, posHi = 0;
        // Set by the first positive value, which becomes both ends; later ones widen the range.
        // For 0, 0.5 and 30 the zero is skipped, leaving 0.5 and 30.
        bool any = false;
        for (int r = 0; r < FData->Rows(); ++r) {
            const double v = (*FData)(r, ValueCol);
            if (!(v > 0) || !std::isfinite(v)) continue;
            posLo = any ? std::min(posLo, v) : v;
            posHi = any ? std::max(posHi, v) : v;
            any = true;
        }
        // Without any positive value the plain column range has to serve.
        if (a.MaxAuto()) a.SetMax(UpperDecade(any ? posHi : hi));
        if (a.MinAuto()) a.SetMin(LowerDecade(any ? posLo : lo));
        // all values in one power of ten: one decade up
        if (a.MaxAuto() && a.Min() > 0 && a.Max() <= a.Min()) a.SetMax(a.Min() * 10);
    } else {
        // hi is the largest value of the column; the list gives the leading steps offered for
        // rounding it up.
        if (a.MaxAuto()) a.SetMax(NiceCeil({1, 2, 3, 5, 7}, hi));
        // A linear axis with an automatic minimum starts at 0, not at the smallest value, so lo is
        // not used in this branch.
        if (a.MinAuto()) a.SetMin(0);
        // all values 0: a range of one unit
        if (a.MaxAuto() && a.Max() == a.Min()) a.SetMax(a.Min() + 1);
    }
}

// Moves the window origin so that the chart can draw from its own 0,0. With origin and OffSet at
// 0, Left at 300, a top margin of 100 and a plot top of 1000, the new origin is -300, -900: the
// chart's left edge falls on 300 and its plot on 1000.
void TKVChart::Draw(TPoint OffSet, TCanvas& Canvas) {
    const TFont font = Canvas.Font();
    const TRect r = GetDrawRect();
    const std::unique_ptr<TTVChartD2> chart = DrawnChart();
    const TPoint org = Canvas.Mapping().WindowOrg;
    const int64_t ox = int64_t(org.X) - OffSet.X - Left();
    const int64_t oy = int64_t(chart->MarginTop()) + org.Y - OffSet.Y - r.Top;
    Canvas.SetWindowOrgEx(ClampToInt(double(ox)), ClampToInt(double(oy)));
    try {
        chart->Draw(&Canvas);
        DrawSeries(&Canvas, *chart);
    } catch (...) {
        // The canvas belongs to the caller, so origin and font are put back before the exception
        // goes on.
        Canvas.SetWindowOrgEx(org.X, org.Y);
        Canvas.Font() = font;
        throw;
    }
    Canvas.SetWindowOrgEx(org.X, org.Y);
    // DrawMarked gets OffSet itself, so it must run after the page's origin is restored; otherwise
    // the shift would count twice.
    DrawMarked(OffSet, Canvas);
    Canvas.Font() = font;
}

// The transformation does the shifting that the other Draw does through the window origin, so the
// chart again draws from 0,0.
void TKVChart::Draw(TDirect2DCanvas& Canvas) {
    const std::unique_ptr<TTVChartD2> chart = DrawnChart();
    const TD2DMatrix3x2F saved = BeginD2DFrame(Canvas, GetTransformation());
    try {
        chart->DrawD2(Canvas);
        if (FData && FData->Rows() > 0 && FData->Cols() >= 2)
            chart->DrawD2DataVert(Canvas, FData.get(), ValueCol, DepthCol, 0, FData->Rows() - 1,
                                  chart->TopAxis(), chart->LeftAxis(), FMarkerSize > 0, FStyle, FLineWidth,
                                  msCircle, MM10ToDIP(static_cast<float>(FMarkerSize)), FMarkerColor,
                                  FLineColor, FFill, FFillColor);
    } catch (...) {
        // An exception skips EndD2DFrame below, so the former transformation has to be set back
        // here.
        Canvas.RenderTarget().SetTransform(saved);
        throw;
    }
    EndD2DFrame(Canvas, GetDIP_Rect(), saved);
}

// --- the properties dialog ---

void TKVChart::PrepareDialog(TDiagramDialogModel& D) {
    // The initialisers follow the field order of TDiagramValues. Three of them are colours of the
    // same type, so the compiler would not notice if two were swapped.
    TDiagramValues v{FLineWidth, FFill, FFillColor, FMarkerColor, FLineColor, GetXUserOffSet(), FMarkerSize};
    D.DiagramToControls(*FChart, v);
    // The dialog knows two choices, so each style other than the histogram appears as a line.
    D.SetLineSelected(FStyle != dlHistogram);
    if (TTVChart* preview = D.PreviewChart()) {
        // Reads back the items just filled, which brings the preview to the same settings by the
        // path ApplyDialog uses later.
        D.ControlsToDiagram(preview, v);
        FLineWidth = v.LineWidth;
        FFill = v.Fill;
        FFillColor = v.FillColor;
        FMarkerColor = v.MarkerColor;
        FLineColor = v.LineColor;
        FMarkerSize = v.MarkerSize;
        // Limits that depend on data and placement are worked out on the preview; FChart keeps its
        // own.
        SetAxisMinMax(*preview);
        ApplyDepthRange(*preview);
    }
    QList<QStringList> rows;
    const int n = FData && FData->Cols() >= 2 ? FData->Rows() : 0;
    // The cells show at most four decimals, 1.23456 as 1.2346; FData keeps its full digits here.
    for (int r = 0; r < n; ++r)
        rows << QStringList{FormatFloat(QStringLiteral("0.####"), (*FData)(r, DepthCol)),
                            FormatFloat(QStringLiteral("0.####"), (*FData)(r, ValueCol))};
    // Header, data and spare rows together: three rows of data give 3 + 1 + 50 = 54.
    D.SetGridRows(rows, n + 1 + TDiagramDialogModel::SpareRows);
    D.PreviewChanged();
}

// Takes the dialog over in a fixed order: rows, style, settings, axis limits, and the preview at
// the end. Without a dialog nothing changes.
void TKVChart::ApplyDialog() {
    if (!Dialog) return;
    const std::vector<TDblPoint> rows = TDiagramDialogModel::ValidRows(Dialog->GridRows());
    if (!FData) FData = std::make_unique<TMtx>();
    // The grid replaces the table as a whole, so rows the user deleted vanish, and a grid without
    // any valid row empties it.
    FData->Size(static_cast<int>(rows.size()), 2);
    for (size_t r = 0; r < rows.size(); ++r) {
        (*FData)(static_cast<int>(r), DepthCol) = rows[r].x;
        (*FData)(static_cast<int>(r), ValueCol) = rows[r].y;
    }
    // The user may enter rows in any order; sorting brings the table into the order that SetText
    // also leaves.
    FData->SortRows(DepthCol);
    // the two choices stand for the histogram and the line kinds: a spline or a style without line
    // stays what it is while the line kind is chosen
    if (!Dialog->LineSelected())
        FStyle = dlHistogram;
    else if (FStyle == dlHistogram)
        FStyle = dlLine;
    // The present settings go in as fallbacks, so an entry that is no whole number keeps the old
    // size or width.
    TDiagramValues v{FLineWidth, FFill, FFillColor, FMarkerColor, FLineColor, GetXUserOffSet(), FMarkerSize};
    Dialog->ControlsToDiagram(FChart.get(), v);
    FLineWidth = v.LineWidth;
    FFill = v.Fill;
    FFillColor = v.FillColor;
    FMarkerColor = v.MarkerColor;
    FLineColor = v.LineColor;
    FMarkerSize = v.MarkerSize;
    // Needs the new rows as well as the limits and scaling just read, so it cannot move further
    // up.
    SetAxisMinMax(*FChart);
    if (TTVChart* preview = Dialog->PreviewChart()) {
        // A copy, so that this second reading cannot alter the symbol's values. ApplyDepthRange
        // follows for the preview because it is shown directly, whereas FChart goes through
        // DrawnChart, which does the same.
        TDiagramValues pv = v;
        Dialog->ControlsToDiagram(preview, pv);
        SetAxisMinMax(*preview);
        ApplyDepthRange(*preview);
        Dialog->PreviewChanged();
    }
}

// The handler is called even when no dialog is set.
void TKVChart::ApplyDialogAndNotify() {
    if (Dialog) ApplyDialog();
    if (OnApplySettings) OnApplySettings(this);
}

void TKVChart::DrawPreview(TTVChart* Sender, TCanvas* Canvas) {
    // The preview's own axes are used, so the series fits the limits set on the preview instead of
    // those in FChart.
    if (Sender && Canvas) DrawSeries(Canvas, *Sender);
}

// --- pictures ---

QByteArray TKVChart::MetafileData() {
    // The metafile is written to a temporary file and read back as bytes. QTemporaryDir deletes
    // folder and file when the method ends, so the bytes must be in memory by then.
    const std::unique_ptr<TTVChartD2> chart = DrawnChart();
    QTemporaryDir dir;
    if (!dir.isValid()) throw EFCreateError(QStringLiteral("Kein Ordner für die Zwischenablage"));
    const QString file = dir.filePath(QStringLiteral("diagramm.emf"));
    {
        TMetafileCanvas c(file, TSize{std::max(1, chart->ChartWidth()), std::max(1, chart->ChartHeight())});
        // Makes one logical unit 1/10 mm, the unit of the chart: on a device 300 mm and 1200
        // pixels wide, 3000 units span 1200 pixels, or 4 pixels to the millimetre.
        c.SetMapMode(MM_ANISOTROPIC);
        c.SetWindowExtEx(c.GetDeviceCaps(HORZSIZE) * 10, c.GetDeviceCaps(VERTSIZE) * 10);
        c.SetViewportExtEx(c.GetDeviceCaps(HORZRES), c.GetDeviceCaps(VERTRES));
        chart->Draw(&c);
        DrawSeries(&c, *chart);
        // The file must be finished before it is read; the enclosing block also ends the canvas
        // first.
        c.Close();
    }
    QByteArray bytes;
    if (!TryReadFileBytes(file, ReadBound::Picture, bytes))
        throw EFOpenError(QStringLiteral("Die Grafik kann nicht gelesen werden"));
    return bytes;
}

// Draws the chart on white at the wanted resolution, lowered where needed so that the longer side
// fits MaxSide. A chart of 100 x 400 mm at 10 dots per mm with MaxSide 2000 drops to 5 dots per mm
// and becomes 500 x 2000 pixels. A MaxSide of 0 or less sets no limit.
QImage TKVChart::Picture(double DotsPerMm, int MaxSide) {
    const std::unique_ptr<TTVChartD2> chart = DrawnChart();
    const double wmm = std::max(1, chart->ChartWidth()) / 10.0;
    const double hmm = std::max(1, chart->ChartHeight()) / 10.0;
    double dpm = DotsPerMm > 0 ? DotsPerMm : 10;
    if (MaxSide > 0) dpm = std::min(dpm, MaxSide / std::max(wmm, hmm));
    const int w = std::max(1, static_cast<int>(std::lround(wmm * dpm)));
    const int h = std::max(1, static_cast<int>(std::lround(hmm * dpm)));
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.setDotsPerMeterX(static_cast<int>(std::lround(dpm * 1000)));
    img.setDotsPerMeterY(static_cast<int>(std::lround(dpm * 1000)));
    // A new QImage holds undefined pixels, so it has to be filled before drawing.
    img.fill(Qt::white);
    TPainterCanvas c(&img);
    c.SetMapMode(MM_ANISOTROPIC);
    // Maps the chart's full size onto the rounded pixel size, so the picture is filled to its
    // edges even when w or h was rounded.
    c.SetWindowExtEx(std::max(1, chart->ChartWidth()), std::max(1, chart->ChartHeight()));
    c.SetViewportExtEx(w, h);
    chart->Draw(&c);
    DrawSeries(&c, *chart);
    return img;
}

void TKVChart::CopyToClipboard() {
    // Both pictures are made before the clipboard is cleared, so an exception while making them
    // leaves its former content in place.
    const QByteArray emf = MetafileData();
    QByteArray png;
    {
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        // 300 / 25.4 is about 11.8 dots per mm, that is 300 dots per inch; the longer side is held
        // to 8000 pixels.
        Picture(300 / 25.4, 8000).save(&b, "PNG");
    }
    IClipboardBackend& cb = Clipboard();
    cb.Clear();
    cb.SetData(QStringLiteral("image/x-emf"), emf);
    cb.SetData(QStringLiteral("image/png"), png);
}

int32_t TKVChart::Edit() {
    return RunEditor(StaticClassName, this);
}

// Reuses the first three items of panel 0 and hides the rest. The positions matter: ReadPanel
// reads the distance from item 1 and the replacement switch from item 2.
void TKVChart::SetupPanel(TInspectorBar* IB) {
    TSpecialSymbol::SetupPanel(IB);
    if (!IB) return;
    TInspectorPanel* p = IB->Panel(0);
    if (p) {
        p->Caption = QStringLiteral("Diagramm");
        TObject* self = this;
        SetupInspectorItem(p->Item(0), QStringLiteral("Diagramm bearbeiten..."), QString(), QString(),
                           ptButton, self, true, 0);
        // The offset is kept in 1/10 mm and shown in whole millimetres, 125 as 12; ReadPanel
        // multiplies by 10 again.
        SetupInspectorItem(p->Item(1), ranges::SymbolOffsetMM, QStringLiteral("Abstand [mm]"),
                           QStringLiteral("Horizontaler Abstand des Diagramms vom Profil"),
                           QString::number(GetXUserOffSet() / 10), ptInteger, self, true, 0);
        SetupInspectorItem(p->Item(2), QStringLiteral("Bohrsäule ersetzen"),
                           QStringLiteral("Ersetzt die Bohrsäule mit diesem Diagramm"), QString(), ptBoolean,
                           self, true, 0);
        if (p->Item(2)) p->Item(2)->BoolValue = ReplacesLog();
        HideInspectorItemsFrom(p, 3);
    }
    if (TInspectorPanel* p1 = IB->Panel(1)) p1->Visible = false;
}

// Takes over the items EditedItem returns; item 0 is a button and has nothing to read. The
// distance is multiplied as a double and then clamped, so an entry of 300000000 mm ends at the
// int32 limit instead of overflowing.
void TKVChart::ReadPanel(TInspectorBar* IB) {
    if (!IB || !IB->HasPanels()) return;
    TInspectorPanel* p = IB->Panel(0);
    if (!p) return;
    int32_t mm = 0;
    // text that is no whole number leaves the distance as it is
    if (p->EditedItem(1) && p->EditedItem(1)->TryIntValue(mm)) SetXUserOffSet(ClampToInt(double(mm) * 10));
    if (const TInspectorItem* edited = p->EditedItem(2)) SetReplacesLog(edited->BoolValue);
}

// Numbers of axes and data are written in the invariant format, so the dump does not change with
// the user's decimal separator.
void TKVChart::DumpFields(TObjectDumper& D) const {
    TSpecialSymbol::DumpFields(D);
    D.Field(QStringLiteral("Name"), GetSndText());
    D.Field(QStringLiteral("SndDepth (diagram)"), FSndDepth);
    D.Field(QStringLiteral("MarkerSize"), FMarkerSize);
    D.Field(QStringLiteral("MarkerColor"), FMarkerColor);
    D.Field(QStringLiteral("Style"), static_cast<int>(FStyle));
    D.Field(QStringLiteral("Fill"), FFill);
    D.Field(QStringLiteral("LineWidth"), FLineWidth);
    D.Field(QStringLiteral("FillColor"), FFillColor);
    D.Field(QStringLiteral("LineColor"), FLineColor);
    D.Field(QStringLiteral("ReplacesLog"), ReplacesLog());
    if (FChart) {
        D.BeginGroup(QStringLiteral("Chart"));
        D.Field(QStringLiteral("ChartWidth"), FChart->ChartWidth());
        D.Field(QStringLiteral("ChartHeight"), FChart->ChartHeight());
        D.Field(QStringLiteral("Margins"), QStringLiteral("%1 %2 %3 %4")
                                               .arg(FChart->MarginLeft())
                                               .arg(FChart->MarginTop())
                                               .arg(FChart->MarginRight())
                                               .arg(FChart->MarginBottom()));
        // Sums up an axis in one line: a hidden axis with fixed limits 0 and 10 reads "0 .. 10
        // hidden". The word auto appears as soon as one of the two ends is automatic and does not
        // tell which.
        auto axis = [&](const QString& Name, const TTVAxis& A) {
            D.Field(Name, QStringLiteral("%1 .. %2%3%4%5")
                              .arg(FloatToStr(A.Min(), TFormatSettings::Invariant()),
                                   FloatToStr(A.Max(), TFormatSettings::Invariant()),
                                   A.MinAuto() || A.MaxAuto() ? QStringLiteral(" auto") : QString(),
                                   A.Log() ? QStringLiteral(" log") : QString(),
                                   A.Visible() ? QString() : QStringLiteral(" hidden")));
        };
        axis(QStringLiteral("TopAxis"), *FChart->TopAxis());
        axis(QStringLiteral("LeftAxis"), *FChart->LeftAxis());
        axis(QStringLiteral("BottomAxis"), *FChart->BottomAxis());
        D.EndGroup();
    }
    if (FData) {
        D.BeginGroup(QStringLiteral("Data (%1 x %2)").arg(FData->Rows()).arg(FData->Cols()));
        // Dumps all columns the table has, not just depth and value, with the row index as field
        // name.
        for (int r = 0; r < FData->Rows(); ++r) {
            QStringList row;
            for (int c = 0; c < FData->Cols(); ++c)
                row << FloatToStr((*FData)(r, c), TFormatSettings::Invariant());
            D.Field(QString::number(r), row.join(QStringLiteral("; ")));
        }
        D.EndGroup();
    }
}

} // namespace kv
