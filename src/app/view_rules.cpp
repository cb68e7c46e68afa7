/*
 * Holds the decisions behind the window's display: which view a tag means, which areas and
 * commands go with a view, and how zoom, sheet size and status text are worked out. The functions
 * take the state as arguments and return plain values without touching a widget. TWheelZoom is the
 * exception in that it carries a running total from one call to the next.
 */
#include "app/view_rules.h"

#include "platform/rtl/arith.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace kv::app {

// --- views ---

std::optional<TViewMode> ViewOfActionTag(int Tag) {
    // The tag is the enum value itself, so this check relies on vmProfil being the lowest value,
    // vmTable the highest, and no gaps between them.
    if (Tag < vmProfil || Tag > vmTable) return std::nullopt;
    return static_cast<TViewMode>(Tag);
}

namespace {
// The position is the button's tag, so tag 2 means vmTable. The table is read in both directions
// below, and the bounds 7 and 8 there must follow its length.
constexpr TViewMode ButtonViews[] = {vmProfil,  vmVerzeichnis, vmTable,   vmAusbau,
                                     vmSchnitt, vmDrawing,     vmLegende, vmKarte};
}

std::optional<TViewMode> ViewOfButtonTag(int Tag) {
    if (Tag < 0 || Tag > 7) return std::nullopt;
    return ButtonViews[Tag];
}

int ButtonTagOfView(TViewMode View) {
    for (int i = 0; i < 8; ++i)
        if (ButtonViews[i] == View) return i;
    // A view that is not in the table gives 0, the same answer as for vmProfil.
    return 0;
}

TViewAreas ViewAreas(TViewMode View) {
    TViewAreas a;
    a.GridLayers = View == vmTable;
    a.GraphicArea = View != vmTable;
    a.ToolbarProfil = View == vmProfil;
    a.ToolbarWell = View == vmAusbau;
    a.ToolbarCrossSection = View == vmSchnitt;
    a.ToolbarLayerlist = View == vmVerzeichnis;
    a.ToolbarMap = View == vmKarte;
    a.PropertyColumn =
        View == vmProfil || View == vmAusbau || View == vmSchnitt || View == vmLegende || View == vmKarte;
    a.DrawingPanels = View == vmDrawing;
    a.AcceptsDroppedFiles = View == vmKarte;
    a.LegendDialogStays = View == vmLegende;
    return a;
}

// --- UpdateUI ---

TUIRules ComputeUIRules(const TUIState& S) {
    TUIRules r;
    const bool p = S.Project;
    // Without a project S.View is disregarded, so a rule that does not test p, such as ZoomInOut,
    // cannot depend on a leftover view.
    const TViewMode v = p ? S.View : vmProfil;
    r.MainAreas = p;
    r.ProjectCommands = p;
    r.Save = p && S.Modified;
    r.ProjectMenuItems = p;
    r.SymbolSummary = p && (v == vmProfil || v == vmSchnitt);
    r.WellOverview = p && v == vmAusbau;
    // Without a project and an active borehole, both rules in this block keep their defaults from
    // TUIRules.
    if (p && S.ActiveBorehole) {
        r.CopyDelete = S.MarkedLayer || S.MarkedItem || v == vmSchnitt ||
                       (v == vmDrawing && S.DrawingTextOrOLE) || v == vmTable;
        r.CrossSectionList = v == vmSchnitt;
    }
    r.PasteSpecial =
        p && S.OLECanPaste && (v == vmProfil || v == vmAusbau || v == vmSchnitt || v == vmDrawing);
    // Needs PasteSpecial to be set already. Text on the clipboard counts just in the table view,
    // while ClipboardObject enables pasting in any view.
    r.Paste = p && (r.PasteSpecial || S.ClipboardObject || (v == vmTable && S.ClipboardText));
    r.ShowWellLabelsChecked = S.WellLabels;
    if (p) r.CheckedView = v;
    r.InsertObject = p && (v == vmProfil || v == vmAusbau || v == vmSchnitt || v == vmDrawing);
    r.InsertBoreholeMenu = p && (v == vmProfil || v == vmVerzeichnis || v == vmTable);
    r.InsertWellMenu = p && v == vmAusbau;
    r.InsertDrawingMenu = p && v == vmDrawing;
    r.InsertSectionMenu = p && v == vmSchnitt;
    r.ToolbarProfil = p && v == vmProfil;
    r.Welcome = !p;
    r.ZoomInOut = v != vmTable;
    r.View100 = p && v != vmTable && S.PaintBoxVisible;
    return r;
}

// --- zoom ---

TD2DMatrix3x2F ZoomAbout(const TD2DMatrix3x2F& Transform, float Factor, TD2DPoint2F Center) {
    // Direct2D multiplies row vectors, so the scaling acts after Transform. Center is therefore
    // given in the coordinates Transform produces, and the point shown there stays put.
    return Transform * TD2DMatrix3x2F::Scale(Factor, Factor, Center);
}

float TWheelZoom::Factor(int AngleDelta) {
    FTotal += AngleDelta;
    // the zoom so far is Step^(Total / Notch); this movement adds what the last factor did not reach
    const double target = static_cast<double>(FTotal) / WheelNotch;
    // Two movements of half a notch each return the square root of WheelZoomStep, together one
    // full step; turning back returns the inverse. The caller has to apply every factor, because
    // FApplied counts it as done.
    const double f = std::pow(static_cast<double>(WheelZoomStep), target - FApplied);
    FApplied = target;
    return static_cast<float>(f);
}

TD2DPoint2F DeviceToWorld(const TD2DMatrix3x2F& Transform, TD2DPoint2F ScreenDIP) {
    TD2DMatrix3x2F inverse = Transform;
    // A transform without an inverse, such as a zoom of 0, gives the origin.
    if (!inverse.Invert()) return {0, 0};
    const TD2DPoint2F w = inverse.TransformPoint(ScreenDIP);
    // An inch is 96 DIP and 254 tenths of a millimetre, so 96 DIP become 254 world units.
    return {w.x * 254.0f / 96.0f, w.y * 254.0f / 96.0f};
}

// --- the paper rendering ---

int WorkSheetFitRatio(bool FullPage, QSize Box, TSize Sheet, double DpmmX, double DpmmY) {
    // The sheet is in tenths of a millimetre and gets 2.2 mm added: 2100 gives 212 mm. With a box
    // 820 wide and 4 dots per mm, the ratio is 800 * 100 / 212 / 4, about 94. The lower limits of
    // 1 and 20 keep the divisor and the result above zero for tiny sizes.
    const int wmm = std::max((Sheet.cx + 22) / 10, 1);
    const int hmm = std::max((Sheet.cy + 22) / 10, 1);
    const int rw = Round32(std::max(Box.width() - 20, 20) * 100.0 / wmm / DpmmX);
    if (!FullPage) return rw;
    const int rh = Round32(std::max(Box.height() - 20, 20) * 100.0 / hmm / DpmmY);
    // The smaller ratio wins, so that the page fits in both directions.
    return std::min(rw, rh);
}

int WorkSheetPenWidth(int Ratio) {
    if (Ratio >= 10 && Ratio < 500) return 1;
    if (Ratio >= 500 && Ratio < 1000) return 2;
    return 3;
}

// --- status panel 2 ---

QString PageNumberText(int PageNo, int NumPages) {
    // The image tags are in the form StatusLinkHtml looks for; it swaps them for arrows and leaves
    // the links around them in place.
    return QStringLiteral("<A href=\"Previous\"><IMG src=\"idx:0\" align=\"top\"></A>   Seite %1 von %2   "
                          "<A href=\"Next\"><IMG src=\"idx:1\" align=\"top\"></A>")
        .arg(PageNo)
        .arg(NumPages);
}

QString StatusLinkHtml(const QString& Text) {
    // the symbols of the images: 0 previous page, 1 next page, 4 landscape, 5 portrait
    static const QRegularExpression image(QStringLiteral("<IMG\\s+src=\"idx:(\\d+)\"[^>]*>"),
                                          QRegularExpression::CaseInsensitiveOption);
    QString html;
    // End of the last image tag handled. Text between tags is copied from here, and so is the rest
    // after the loop, so a text without images keeps its markup.
    qsizetype last = 0;
    QRegularExpressionMatchIterator it = image.globalMatch(Text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        html += Text.mid(last, m.capturedStart() - last);
        switch (m.captured(1).toInt()) {
        case 0:
            html += QStringLiteral("&#9664;"); // ◀
            break;
        case 1:
            html += QStringLiteral("&#9654;"); // ▶
            break;
        case 4:
            html += QStringLiteral("&#9645;"); // ▭ landscape
            break;
        case 5:
            html += QStringLiteral("&#9647;"); // ▯ portrait
            break;
        default:
            html += QStringLiteral("&#9633;");
            break;
        }
        last = m.capturedEnd();
    }
    html += Text.mid(last);
    // blanks of the text stay as they are
    html.replace(QStringLiteral("   "), QStringLiteral("&nbsp;&nbsp;&nbsp;"));
    // Runs of three are already gone, so this takes the pairs left over: five blanks become three
    // and two. Single blanks stay ordinary, which keeps those inside the link tags working as
    // separators.
    html.replace(QStringLiteral("  "), QStringLiteral("&nbsp;&nbsp;"));
    return html;
}

bool ShowsPageNumbers(TViewMode View) {
    return View == vmLegende || View == vmVerzeichnis;
}

} // namespace kv::app
