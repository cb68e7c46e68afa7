#pragma once
// The mouse and the keys on the sheet's paint box: hover, selection, panning, moving objects with the
// middle button, dragging a layer boundary or the column width, symbols dropped from the palettes,
// the context menu and the keys of the sheet.
//
// The paper rendering beside the sheet ("-DebugGDI") is worked by the same handlers: the window maps
// a mouse position on the paper to the sheet's point (TSheetMouse with Paper set). On paper there is
// no panning, Ctrl with the left button moves as the middle button does, a borehole column is dragged
// with the left button, the depth of a dragged boundary also stands in status panel 2, a point of a
// line in a section snaps to the section's grid (SchnittSnap), a double click on a layer edits it in
// the inspector, and palette symbols are dropped through the project's paper hit test.

#include "core/foundation/kvd_types.h"
#include "platform/d2d/d2d_types.h"

#include <QPoint>
#include <QString>

class QDragMoveEvent;
class QDropEvent;
class QKeyEvent;
class QMimeData;
class QMouseEvent;

namespace kv {
class THookPoint;
class TCanvas;
class TObject;
class TRCPoint;
class TRealPolygon;
class TProject;
struct TSymbolDrop;
} // namespace kv

namespace kv::app {

class ICommandHost;

/// The text of the depth label while a layer boundary is dragged: two decimals and " m".
QString DepthLabelText(double Depth);

/// The notice shown instead of moving a water level while the blow-count diagram stands alone.
inline const char* const WaterLevelFixedNotice =
    "<P><IMG src=\"idx:14\" align=\"middle\">  Wenn das Schlagzahldiagramm ohne Bohrprofil anzeigt wird kann "
    "der Wasserspiegel nicht verschoben werden.</P>";

/// The hint in the status bar while a line is drawn or a point is to be inserted.
inline const char* const DrawLineHint = "Klicken um einen Punkt Einzufügen, Doppelklicken zum Beenden";
inline const char* const DrawLineNotice =
    "<P><IMG src=\"idx:13\" align=\"middle\">  Drücken Sie ESC um die Linie zu beenden</P>";

/// A move on a drawing sheet with a grid of width Grid (1/10 mm, 0 for none): the delta applied for
/// the mouse's world delta, in whole grid steps with a grid.
TPoint GridMoveDelta(TD2DPoint2F Delta, int32_t Grid);

/// A mouse event on the sheet or on the paper rendering.
struct TSheetMouse {
    Qt::MouseButton Button = Qt::NoButton;
    Qt::MouseButtons Buttons;
    Qt::KeyboardModifiers Modifiers;
    /// The point of the sheet (DIP of the paint box, before the view's transform is undone).
    TD2DPoint2F DIP{0, 0};
    /// Where the mouse is on the widget the event came to, and on the screen.
    QPoint Local, Global;
    /// The event came to the paper rendering.
    bool Paper = false;
};

class TMouseCommands {
public:
    explicit TMouseCommands(ICommandHost& Host) : FHost(Host) {}

    void MouseDown(QMouseEvent* Event);
    void MouseMove(QMouseEvent* Event);
    void MouseUp(QMouseEvent* Event);
    void MouseDown(const TSheetMouse& Mouse);
    void MouseMove(const TSheetMouse& Mouse);
    void MouseUp(const TSheetMouse& Mouse);
    void MouseLeave();
    /// A palette symbol dragged over the sheet: the hover follows; accepted where the project takes it.
    void DragOver(QDragMoveEvent* Event);
    void DragDrop(QDropEvent* Event);
    /// Accepts and drops a palette symbol at a paint-box point (also what DragOver and DragDrop do).
    bool AcceptDrop(const TSymbolDrop& Source, TD2DPoint2F DevicePos);
    void Drop(const TSymbolDrop& Source, TD2DPoint2F DevicePos);
    /// The same on the paper rendering, at a point of the sheet (1/10 mm): the project's paper hit test
    /// decides and takes the symbol.
    void PaperDragOver(QDragMoveEvent* Event, TPoint World);
    void PaperDragDrop(QDropEvent* Event, TPoint World);
    bool PaperAcceptDrop(const TSymbolDrop& Source, TPoint World);
    void PaperDrop(const TSymbolDrop& Source, TPoint World);
    /// "Reihenfolge": the current item of the section, the sheet or the well sketch goes to the front
    /// (0), to the back (1), one up (2) or one down (3); true when the order changed.
    bool DrawOrder(int Tag);
    /// "Neue Linie" (Tag 6) and "Neue Schicht" (Tag 3) of a cross-section: starts drawing a line or a
    /// soil body of that kind, or ends the drawing in progress.
    void FreeLineClick(int Tag);
    /// A line is being drawn in the cross-section; the kind (Tag) of the line.
    bool DrawingLine() const { return FDrawLine; }
    int DrawLineTag() const { return FDrawLineTag; }
    /// Starts (after the project started a line) or ends line drawing; ending lets the project finish
    /// the line and marks the project changed.
    void SetDrawLine(bool Value);
    // --- sections made on the site map ---
    /// "Projizierter Schnitt": On starts the map's mode in which a projected section's line is drawn
    /// with the mouse (a section being collected by clicks is finished first); Off leaves it.
    void MapProjectedSection(bool On);
    /// The map is in the mode for drawing a projected section's line.
    bool DrawingProjectedSection() const;
    /// "Schnitt erstellen": while boreholes are collected for a section it acts as MapEndSection;
    /// otherwise the map starts collecting the boreholes that are clicked.
    void MapCreateSection();
    /// "Schnitt beenden": the map stops collecting; a section that holds boreholes joins the project.
    void MapEndSection();
    /// Boreholes are being collected for a section on the map.
    bool CollectingSection() const;

    // --- the polygon menu of a cross-section (prepared by a right click on the current polygon) ---
    /// The section's current item when it is a polygon (in the section view); null otherwise.
    TRealPolygon* CurrentPolygon() const;
    /// The vertex under the right click; null for none. The hook point when that vertex is one.
    TRCPoint* MenuPoint() const { return FCsCurPoint; }
    THookPoint* MenuHookPoint() const;
    /// The vertex being dragged; null when none.
    TRCPoint* DraggedPoint() const { return FCsPoint; }
    /// "Punkt einfügen": the next left click inserts a vertex.
    void InsertPointMode();
    bool InsertingPoint() const { return FCsAddPoint; }
    /// "Punkt löschen": the vertex under the right click goes.
    void DeletePoint();
    /// "In Bohrprofil einhängen" / "Vom Bohrprofil lösen": the hook point under the right click hangs
    /// on the layer boundary there or is released; a soil body takes the soil of the layer it hangs on.
    void HookPoint();
    /// The water-level symbol of the hook point under the right click (0 none ... 3 after drilling).
    void SetWaterLevelSymbol(int Tag);
    /// "Punkte...": the polygon's points dialog; true when it changed the polygon.
    bool EditPolygonPoints();
    /// A double click: ends line drawing; on paper, over a layer of the borehole view, the layer is
    /// edited in the inspector.
    void DoubleClick(QMouseEvent* Event);
    void DoubleClick(const TSheetMouse& Mouse);
    /// The window's keys; true when the key was used.
    bool KeyDown(QKeyEvent* Event);

    /// The point in the active borehole's column: x in column DIP, y the depth in metres (rounded to
    /// the borehole's raster with Snap). Without an active borehole the DIP point.
    TD2DPoint2F DeviceToProfil(TD2DPoint2F DIP, bool Snap) const;

    /// What the mouse is over now and where.
    TObject* Hovered() const { return FHovered; }
    TCursorPos CursorPos() const { return FCursorPos; }
    bool Panning() const { return FPanning; }
    bool SizingLayer() const { return FSizeLayer; }
    bool Moving() const { return FSymbolMove; }
    /// Forgets the hover and clears its highlight (a command on the selection, another view, a new
    /// project); call it while the hovered object still lives.
    void Reset();
    /// Another project: line drawing ends without the old project's finishing.
    void ProjectChanged();

private:
    TSheetMouse onSheet(QMouseEvent* Event) const;
    /// The widget the mouse works on now (the paint box, or the paper rendering).
    QWidget* sheet() const;
    /// Repaints the sheet and the paper rendering.
    void repaint();
    /// The cross cursor of line drawing on the sheet and the paper rendering.
    void crossCursor(bool On);
    TD2DPoint2F world(TD2DPoint2F DIP) const;
    /// The hit test of the current view at a DIP point: sets the cursor position and the hover.
    void hover(TD2DPoint2F DIP);
    void setHovered(TObject* Object);
    void panStep(TD2DPoint2F DIP);
    /// The hovered object moves by a world delta (1/10 mm); true when something moved.
    bool moveHovered(TPoint Delta);
    void leftDown(TProject& P, TD2DPoint2F DIP, TD2DPoint2F W);
    void middleDown(TProject& P, TD2DPoint2F W);
    void sizeLayer(TProject& P, const TSheetMouse& Mouse);
    void endDrags();

    ICommandHost& FHost;
    TCursorPos FCursorPos = cpNone;
    TObject* FHovered = nullptr;
    /// The world point a move started from, advanced as the object follows.
    TD2DPoint2F FDragOrigin{0, 0};
    /// The DIP point of the last pan step.
    TD2DPoint2F FOrigin{0, 0};
    bool FPanning = false;
    bool FSymbolMove = false;
    bool FResizing = false;
    bool FSizeLayer = false;
    bool FDrawLine = false;
    bool FCsAddPoint = false;
    /// The last mouse event came to the paper rendering.
    bool FPaper = false;
    /// The vertex being dragged; the vertex and the world point of the last right click.
    TRCPoint* FCsPoint = nullptr;
    TRCPoint* FCsCurPoint = nullptr;
    TPoint FCsHookPoint{0, 0};
    int FDrawLineTag = 0;
};

} // namespace kv::app
