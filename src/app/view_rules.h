#pragma once
// What the main window shows and enables, as plain functions over plain state, so the rules can be
// read (and tested) apart from the widgets:
//   - ViewAreas: which areas and tool bars a view shows;
//   - ComputeUIRules: the enable and visibility rules of UpdateUI and of the action list's idle update;
//   - the view actions' and view buttons' Tags;
//   - the zoom of the screen view (a scale about a point; wheel steps in proportion to the angle);
//   - the texts of status panel 2 and the links in them.

#include "core/foundation/kvd_types.h"
#include "platform/d2d/d2d_types.h"
#include "platform/rtl/types.h"

#include <QSize>
#include <QString>
#include <optional>

namespace kv::app {

// --- views ---

/// The view of a view action's Tag (the Tag is the view's number), none outside 0..7.
std::optional<TViewMode> ViewOfActionTag(int Tag);
/// The view of a button of the view tool bar; their order differs from the views':
/// 0 single borehole, 1 layer log sheet, 2 layer table, 3 well sketch, 4 cross-section,
/// 5 drawing sheet, 6 legend, 7 site map. None outside 0..7.
std::optional<TViewMode> ViewOfButtonTag(int Tag);
/// The Tag of the view tool bar's button of View.
int ButtonTagOfView(TViewMode View);

/// Areas of the main window a view shows.
struct TViewAreas {
    bool GridLayers = false;  ///< the layer table and its tool bar
    bool GraphicArea = false; ///< the sheet (and, with "-DebugGDI", the paper rendering)
    bool ToolbarProfil = false;
    bool ToolbarWell = false;
    bool ToolbarCrossSection = false;
    bool ToolbarLayerlist = false;
    bool ToolbarMap = false;
    bool PropertyColumn = false; ///< the property inspector's column
    bool DrawingPanels = false;  ///< the drawing-sheet panels below the inspector
    bool AcceptsDroppedFiles = false;
    bool LegendDialogStays = false; ///< the legend's properties dialog may stay open
};
TViewAreas ViewAreas(TViewMode View);

// --- UpdateUI ---

/// What the rules look at.
struct TUIState {
    bool Project = false;      ///< a project is open
    TViewMode View = vmProfil; ///< the current view (vmProfil without a project)
    bool Modified = false;
    bool ActiveBorehole = false;
    bool MarkedLayer = false;      ///< the active borehole has a marked layer
    bool MarkedItem = false;       ///< ... or a marked item other than the levelling staff
    bool DrawingTextOrOLE = false; ///< the drawing sheet's current item is a free text or an OLE item
    bool OLECanPaste = false;      ///< the clipboard holds something an OLE item can be made of
    bool ClipboardObject = false;  ///< the clipboard holds the program's object format
    bool ClipboardText = false;
    bool WellLabels = false; ///< the setting WellLabels
    bool PaintBoxVisible = true;
};

/// What UpdateUI and the idle update of the actions set.
struct TUIRules {
    /// The main splitter, the status bar, the main tool bar and the main menu.
    bool MainAreas = false;
    /// Print, KML, PDF, the palette buttons, the well tool bar, the zoom list, adding layers and
    /// boreholes, column sizing.
    bool ProjectCommands = false;
    bool Save = false;
    /// The file menu's items from "Schließen" on and the project menu's title-block and legend items.
    bool ProjectMenuItems = false;
    bool SymbolSummary = false;
    bool WellOverview = false;
    bool CopyDelete = false;
    bool CrossSectionList = false;
    bool PasteSpecial = false;
    bool Paste = false;
    bool ShowWellLabelsChecked = false;
    /// The view whose menu item carries the check mark; none without a project.
    std::optional<TViewMode> CheckedView;
    bool InsertObject = false;
    bool InsertBoreholeMenu = false;
    bool InsertWellMenu = false;
    bool InsertDrawingMenu = false;
    bool InsertSectionMenu = false;
    bool ToolbarProfil = false;
    /// The welcome panel shows (posted after the handler).
    bool Welcome = true;
    bool ZoomInOut = false;
    bool View100 = false;
};
TUIRules ComputeUIRules(const TUIState& S);

// --- zoom ---

/// The zoom per wheel notch.
constexpr float WheelZoomStep = 1.1f;
/// The angle of one wheel notch in eighths of a degree.
constexpr int WheelNotch = 120;

/// Transform followed by a scale by Factor about Center (screen DIP): the point under Center stays.
TD2DMatrix3x2F ZoomAbout(const TD2DMatrix3x2F& Transform, float Factor, TD2DPoint2F Center);

/// The zoom factor of wheel movements: a notch (120 eighths of a degree) zooms by WheelZoomStep, a
/// smaller movement of a fine wheel or a touchpad by the same fraction of a notch, so that many small
/// movements add up to the notches they make.
class TWheelZoom {
public:
    /// The factor to apply for a movement of AngleDelta eighths of a degree (positive: in).
    float Factor(int AngleDelta);
    /// The angle moved so far, in eighths of a degree.
    long long Total() const { return FTotal; }

private:
    long long FTotal = 0;
    /// The angle already applied; what a factor hands out is the difference of the powers, so no
    /// rounding of small steps is lost.
    double FApplied = 0;
};

/// The world point (1/10 mm) under a screen point (DIP) of the view.
TD2DPoint2F DeviceToWorld(const TD2DMatrix3x2F& Transform, TD2DPoint2F ScreenDIP);

// --- the paper rendering ("-DebugGDI") ---

/// The zoom (percent) at which a sheet of Sheet (1/10 mm, plus 2.2 mm of shadow) fills the width of
/// Box (pixels, less 20), or with FullPage the smaller of the width's and the height's zoom; DpmmX and
/// DpmmY are the screen's pixels per millimetre.
int WorkSheetFitRatio(bool FullPage, QSize Box, TSize Sheet, double DpmmX, double DpmmY);
/// The pen width of the paper rendering's page frame at a zoom: 1 below 500 %, 2 below 1000 %, else 3.
int WorkSheetPenWidth(int Ratio);

// --- status panel 2 ---

/// The page text of the paged views: links "Previous" and "Next" around "Seite n von m".
QString PageNumberText(int PageNo, int NumPages);
/// Status text in the link form (A href, IMG src="idx:N") as the label shows it: the links keep their
/// targets, the images become symbols.
QString StatusLinkHtml(const QString& Text);
/// Whether status panel 2 shows the page numbers (legend, log sheet) or the page-setup text.
bool ShowsPageNumbers(TViewMode View);

} // namespace kv::app
