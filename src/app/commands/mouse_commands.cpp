/*
 * Turns mouse, key and drop events on the sheet into edits of the open project. A press hit-tests
 * through hover, which leaves its result in FHovered and FCursorPos; leftDown or middleDown then
 * sets a drag flag, MouseMove carries out that drag without hit-testing again, and MouseUp or
 * MouseLeave ends it through endDrags. Line drawing and section collecting are modes that outlast
 * the release of the button. FHovered and the point members only borrow objects of the project, so
 * Reset and ProjectChanged must run while the hovered object still exists.
 */
#include "app/commands/mouse_commands.h"

#include "app/commands/command_host.h"
#include "app/paint_box_d2d.h"
#include "app/project_link.h"
#include "app/view_rules.h"
#include "core/borehole/borehole.h"
#include "core/borehole/well_sketch.h"
#include "core/column/layer.h"
#include "core/foundation/d2d_tools.h"
#include "core/logsymbols/free_text.h"
#include "core/logsymbols/ole_item.h"
#include "core/logsymbols/special_symbol.h"
#include "core/logsymbols/water_level_symbol.h"
#include "core/project/cross_section.h"
#include "core/project/drawing_sheet.h"
#include "core/project/placed_items.h"
#include "core/project/polylines.h"
#include "core/project/project.h"
#include "core/project/site_map.h"
#include "core/project/symbol_drop.h"
#include "core/settings/settings_variables.h"
#include "gui/column/drag_image.h"
#include "platform/rtl/format_settings.h"
#include "platform/ui/editor_registry.h"
#include "platform/gdi/canvas.h"
#include "platform/rtl/arith.h"

#include <QApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <cmath>

namespace kv::app {

// Two decimals with the invariant settings, so the decimal separator does not follow the desktop's
// language: 2.5 gives "2.50 m".
QString DepthLabelText(double Depth) {
    return FloatToStrFixed(Depth, 0, 2, TFormatSettings::Invariant()) + QStringLiteral(" m");
}

// Rounds a movement to whole units, or to whole grid steps when Grid is above 0. With a grid of 50
// a movement of 20 gives 0 (0.4 steps) and one of 30 gives 50 (0.6 steps). The caller has to keep
// the difference, as MouseMove does with FDragOrigin.
TPoint GridMoveDelta(TD2DPoint2F Delta, int32_t Grid) {
    TPoint d{Round32(Delta.x), Round32(Delta.y)};
    if (Grid > 0) {
        d.X = Round32(static_cast<double>(Delta.x) / Grid) * Grid;
        d.Y = Round32(static_cast<double>(Delta.y) / Grid) * Grid;
    }
    return d;
}

namespace {

// Drawn items and borehole columns can be highlighted; null and objects of other classes, such as
// a polygon's point, pass through without effect.
void markHover(TObject* Object, bool Value) {
    if (auto* item = dynamic_cast<TDrawItem*>(Object))
        item->SetHovered(Value);
    else if (auto* column = dynamic_cast<TAbstractProfil*>(Object))
        column->SetHovered(Value);
}

bool isBoreholeView(TViewMode V) {
    return V == vmProfil || V == vmAusbau || V == vmTable;
}

} // namespace

// Gathers an event of the drawing box for the handlers that take a TSheetMouse. DIP is what hit
// tests and transforms work with, Local places the depth label and Global the popup menus. Paper
// is not set here and keeps its default.
TSheetMouse TMouseCommands::onSheet(QMouseEvent* Event) const {
    TSheetMouse m;
    m.Button = Event->button();
    m.Buttons = Event->buttons();
    m.Modifiers = Event->modifiers();
    m.DIP = FHost.SheetBox()->DeviceToDIP(Event->position());
    m.Local = Event->position().toPoint();
    m.Global = Event->globalPosition().toPoint();
    return m;
}

// The widget that gets the cursor and the depth label. It follows FPaper, which the handlers take
// from the event, so they set FPaper before they call hover or endDrags.
QWidget* TMouseCommands::sheet() const {
    QWidget* paper = FHost.PaperSheet();
    return FPaper && paper ? paper : FHost.SheetBox();
}

// Sets or clears the cursor on both renderings, so that it is right on whichever one the mouse
// enters next; the paper sheet may be missing.
void TMouseCommands::crossCursor(bool On) {
    for (QWidget* w : {static_cast<QWidget*>(FHost.SheetBox()), FHost.PaperSheet()}) {
        if (!w) continue;
        if (On)
            w->setCursor(Qt::CrossCursor);
        else
            w->unsetCursor();
    }
}

void TMouseCommands::repaint() {
    FHost.SheetBox()->update();
    if (QWidget* paper = FHost.PaperSheet()) paper->update();
}

TD2DPoint2F TMouseCommands::world(TD2DPoint2F DIP) const {
    return DeviceToWorld(FHost.ViewTransform(), DIP);
}

// Turns a position into the active borehole's coordinates: x stays a length in the column, y
// becomes a depth in metres. Without an active borehole, or when the matrix cannot be inverted,
// the position comes back unchanged, so y is then no depth.
TD2DPoint2F TMouseCommands::DeviceToProfil(TD2DPoint2F DIP, bool Snap) const {
    TProject* p = HostDocument(FHost);
    TProfil* b = p ? p->Activ() : nullptr;
    if (!b) return DIP;
    // The column's own transformation applies first and the view's second; the inverse of the
    // product leads from the screen back to the column's zero line.
    TD2DMatrix3x2F m = b->GetZerolineTransformation() * FHost.ViewTransform();
    if (!m.Invert()) return DIP;
    const TD2DPoint2F c = m.TransformPoint(DIP);
    // 96 DIP are one inch or 254 tenths of a millimetre, so c.y = 48 gives 127, which is 12.7 mm
    // on the sheet. The borehole's scale then turns the sheet length into a depth.
    const double mm10 = c.y * 254.0 / 96.0;
    double depth = b->Scale() * mm10 / UnitsPerMeter;
    // Snaps to the borehole's raster: with a width of 0.25 a depth of 1.30 is 5.2 steps, rounded
    // to 5, and becomes 1.25. The test for a width above 0 also prevents a division by zero.
    if (Snap && b->RasterWidth() > 0) depth = std::round(depth / b->RasterWidth()) * b->RasterWidth();
    return {c.x, static_cast<float>(depth)};
}

void TMouseCommands::Reset() {
    // the object forgotten loses its highlight, or it stays lit until the mouse passes over it again
    if (FHovered) {
        markHover(FHovered, false);
        FHovered = nullptr;
        repaint();
    }
    // Line drawing is left alone here: FDrawLine belongs to a line the project still holds.
    // ProjectChanged ends it as well.
    FCsPoint = FCsCurPoint = nullptr;
    FCsAddPoint = false;
    FCursorPos = cpNone;
    FPanning = FSymbolMove = FResizing = FSizeLayer = false;
    FHost.ShowDepthLabel(sheet(), {}, {});
}

void TMouseCommands::ProjectChanged() {
    Reset();
    if (FDrawLine) {
        // The flag is cleared directly and not through SetDrawLine(false), which would call
        // StopLine on the host's project and mark it modified.
        FDrawLine = false;
        FHost.SetStatusText(2, QString());
        crossCursor(false);
    }
}

// The early return keeps mouse moves within one object from repainting both renderings. The old
// object is still accessed here, so it must not have been deleted before; DeletePoint clears
// FHovered itself for that reason.
void TMouseCommands::setHovered(TObject* Object) {
    if (Object == FHovered) return;
    markHover(FHovered, false);
    markHover(Object, true);
    FHovered = Object;
    repaint();
}

// Hit-tests the position by the rules of the current view and stores the outcome in FCursorPos and
// FHovered, on which the mouse, double-click and drop handlers build. It also sets the cursor
// shape and, in the section and on the map, shows the coordinates in the status bar. A view
// without a case here finds nothing and so clears the highlight.
void TMouseCommands::hover(TD2DPoint2F DIP) {
    TProject* p = HostDocument(FHost);
    if (!p) return;
    const TD2DMatrix3x2F& t = FHost.ViewTransform();
    TObject* hit = nullptr;
    TCursorPos pos = cpNone;
    switch (p->ViewMode()) {
    case vmProfil:
    case vmAusbau:
    case vmTable:
        if (p->Activ()) pos = p->Activ()->D2IsHit(DIP, t, hit);
        break;
    case vmVerzeichnis:
        // This hit test gets a world position and the others a DIP position. For a layer the
        // object found is replaced by the active borehole's current item.
        pos = p->D2IsHit(world(DIP), t, hit);
        if (pos == cpInLayer && p->Activ()) hit = p->Activ()->GetCurrent();
        break;
    case vmSchnitt:
        FHost.SetStatusText(1, p->GetCoordinates(world(DIP)));
        if (p->Schnitt()) pos = p->Schnitt()->D2IsHit(DIP, t, hit);
        break;
    case vmDrawing:
        if (p->Drawing()) pos = p->Drawing()->D2IsHit(DIP, t, hit);
        break;
    case vmKarte:
        FHost.SetStatusText(1, p->GetCoordinates(world(DIP)));
        if (p->Map) pos = p->Map->D2IsHit(DIP, t, hit);
        break;
    default:
        break;
    }
    FCursorPos = pos;
    switch (pos) {
    case cpOnBorder:
        sheet()->setCursor(Qt::SizeVerCursor);
        break;
    case cpSizeProfil:
        sheet()->setCursor(Qt::SizeHorCursor);
        break;
    case cpInCrossLayerPoint:
        sheet()->setCursor(Qt::SizeAllCursor);
        break;
    default:
        sheet()->unsetCursor();
        break;
    }
    // With cpNone the object is dropped even if the hit test filled it in, so a highlight implies
    // a cursor position other than cpNone.
    setHovered(pos == cpNone ? nullptr : hit);
}

// Appends the movement since the last step to the view transform. FOrigin is kept in DIP, since a
// world position would shift with the very transform that is changed here. FDragOrigin, used for
// moving objects, is in world units instead.
void TMouseCommands::panStep(TD2DPoint2F DIP) {
    FHost.ViewTransform() = FHost.ViewTransform() * TD2DMatrix3x2F::Translation(DIP.x - FOrigin.x, DIP.y - FOrigin.y);
    FOrigin = DIP;
    repaint();
}

// --- mouse down ---

void TMouseCommands::MouseDown(QMouseEvent* Event) {
    MouseDown(onSheet(Event));
}

// Runs the hit test anew for the press instead of relying on the last move, as the view may have
// changed since. The position w is worked out once, before any handler can change the view
// transform.
void TMouseCommands::MouseDown(const TSheetMouse& Mouse) {
    TProject* p = HostDocument(FHost);
    if (!p) return;
    FPaper = Mouse.Paper;
    const TD2DPoint2F d = Mouse.DIP;
    const TD2DPoint2F w = world(d);
    Qt::MouseButton button = Mouse.Button;
    // on paper Ctrl with the left button moves as the middle button does
    if (FPaper && button == Qt::LeftButton && (Mouse.Modifiers & Qt::ControlModifier)) button = Qt::MiddleButton;
    switch (button) {
    case Qt::MiddleButton:
        hover(d);
        middleDown(*p, w);
        break;
    case Qt::RightButton:
        // The point and the position under the mouse are stored before the menu opens, because
        // DeletePoint, HookPoint and SetWaterLevelSymbol work on them and not on the mouse
        // position at the time of the menu click. A click beside a vertex stores null, and these
        // commands then do nothing.
        if (p->ViewMode() == vmSchnitt && CurrentPolygon()) {
            hover(d);
            FCsCurPoint = FCursorPos == cpInCrossLayerPoint ? dynamic_cast<TRCPoint*>(FHovered) : nullptr;
            FCsHookPoint = {Round32(w.x), Round32(w.y)};
            FHost.PopupPolygonMenu(Mouse.Global);
        } else {
            FHost.PopupContextMenu(Mouse.Global);
        }
        break;
    case Qt::LeftButton:
        hover(d);
        leftDown(*p, d, w);
        FHost.UpdateUI();
        if (FPaper) repaint();
        break;
    default:
        break;
    }
}

// Decides whether the hovered object may be moved. On the map, the sheet and in the section any
// hovered object may; in the other views only a special symbol, or a column hit in its body or its
// stratigraphy. The move itself happens in MouseMove.
void TMouseCommands::middleDown(TProject& P, TD2DPoint2F W) {
    const TViewMode view = P.ViewMode();
    bool move = false;
    if (view == vmKarte)
        move = FHovered != nullptr;
    else if (view == vmDrawing || view == vmSchnitt)
        move = FHovered != nullptr;
    else if (FCursorPos == cpInSpecial)
        move = dynamic_cast<TSpecialSymbol*>(FHovered) != nullptr;
    else if (FCursorPos == cpInProfil || FCursorPos == cpInStrat)
        move = dynamic_cast<TAbstractProfil*>(FHovered) != nullptr;
    if (!move) return;
    TProfil* b = P.Activ();
    // In this combination the water level keeps its place: the user gets a notice and no move
    // begins.
    if (view == vmProfil && b && dynamic_cast<TWaterlevelSymbol*>(FHovered) && b->ShowSchlagzahl() &&
        b->PenetrationDiagramType() == spAlone) {
        FHost.ShowNotice(QString::fromUtf8(WaterLevelFixedNotice));
        return;
    }
    FSymbolMove = true;
    FDragOrigin = W;
}

// Handles a left click in order of precedence, and the first case that applies ends it: the
// column's width, the title block, the modes of the view, a click on empty sheet, and last the
// activation of the hovered object. A case moved further down would lose its clicks to those
// before it.
void TMouseCommands::leftDown(TProject& P, TD2DPoint2F DIP, TD2DPoint2F W) {
    if (FCursorPos == cpSizeProfil) {
        FResizing = true;
        return;
    }
    // the title block (or the company field of the ISO log sheet) opens its dialog
    if (const int dialog = FHost.Project()->TitleBlockClick(W); dialog >= 0) {
        if (dialog == EditChanged) FHost.ModifiedAndRepaint();
        return;
    }
    const TViewMode view = P.ViewMode();
    TProfil* b = P.Activ();
    // a click on the map shows the map's panels again instead of a borehole's properties
    if (view == vmKarte) FHost.Project()->SetMapShowsProfil(false);
    if (view == vmVerzeichnis) {
        if (FCursorPos == cpInLayer && b) {
            b->MarkCurrentItem();
            FHost.ShowProperties();
            repaint();
            return;
        }
    }
    if (view == vmKarte && P.Map && P.Map->DrawCrossSection()) {
        // the projected section's line starts here
        P.Map->CrossSectionStart = P.Map->CrossSectionEnd = W;
        P.Map->HasCSFirstPoint = true;
        return;
    }
    if (view == vmKarte && FHovered && P.Map) {
        if (auto* borehole = dynamic_cast<TProfil*>(FHovered)) {
            // while a section is collected by clicks, the borehole joins it
            if (P.Map->AddSlices() && P.Map->AddProfilToCrossSection(borehole)) FHost.ModifiedAndRepaint();
            // it becomes the active one and the inspector shows it, until the map itself is clicked
            P.SetActiv(borehole);
            P.Map->SelectedProfil = borehole;
            FHost.Project()->SetMapShowsProfil(true);
            FHost.ShowProperties();
            repaint();
            return;
        }
    }
    if (view == vmSchnitt && FDrawLine) {
        // the rubber-band vertex becomes a fixed one and a new one follows the mouse
        if (auto* line = P.Schnitt() ? dynamic_cast<TRealPolygon*>(P.Schnitt()->CurItem) : nullptr) {
            TPoint w{Round32(W.x), Round32(W.y)};
            // on paper a point snaps to the section's grid
            if (FPaper && SchnittSnap) w = P.Schnitt()->SnapToGrid(w);
            // The last vertex is the one that follows the mouse. A first click at A on an empty
            // line stores A, A; the move turns that into A, M; a click at B removes M and stores
            // A, B, B. With a single vertex nothing is removed, so a lone start point survives.
            if (line->PointCount() > 1) line->DeletePoint(line->Point(line->PointCount() - 1));
            line->AddPoint(w);
            line->AddPoint(w);
            FHost.ModifiedAndRepaint();
        }
        return;
    }
    if (view == vmSchnitt && FCsAddPoint) {
        // The polygon is looked up again, because it may have changed since the menu command. The
        // mode ends after this one click, whether or not a vertex was inserted.
        if (TRealPolygon* line = CurrentPolygon()) line->InsertPoint({Round32(W.x), Round32(W.y)});
        FCsAddPoint = false;
        crossCursor(false);
        FHost.SetStatusText(2, QString());
        FHost.ModifiedAndRepaint();
        return;
    }
    if (!FHovered) {
        // a drag on empty paper pans the view (the paper rendering does not pan)
        FPanning = !FPaper;
        FOrigin = DIP;
        if (view == vmSchnitt && P.Schnitt()) {
            // A click on empty space activates the section itself, so the inspector goes from a
            // line or column back to the section.
            if (P.Schnitt()->ActivateObject(P.Schnitt())) repaint();
            FHost.ShowProperties();
        } else if (view == vmDrawing && P.Drawing()) {
            // the sheet's item is let go: the sheet's own panels are shown again
            if (P.Drawing()->ActivateObject(nullptr)) repaint();
            FHost.ShowProperties();
        } else if (view == vmKarte) {
            FHost.ShowProperties();
        }
        return;
    }
    switch (view) {
    case vmProfil:
    case vmAusbau: {
        // In the well view the click goes to the well sketch, which is a column of its own, and
        // not to the borehole.
        TAbstractProfil* column = view == vmAusbau && b ? b->Ausbau() : b;
        if (column && column->ActivateObject(FHovered)) {
            repaint();
            FHost.ShowProperties();
        }
        // The current item is read after the activation above, and sizeLayer reads it again for
        // each move. The drag therefore acts on the current layer, not on FHovered.
        if (b && FCursorPos == cpOnBorder && dynamic_cast<TLayer*>(b->GetCurrent())) FSizeLayer = true;
        break;
    }
    case vmSchnitt:
        // A vertex is dragged without activating anything: the polygon has to stay the section's
        // current item, or MouseMove would find no line to change.
        if (FCursorPos == cpInCrossLayerPoint && CurrentPolygon()) {
            FCsPoint = dynamic_cast<TRCPoint*>(FHovered);
            break;
        }
        if (P.Schnitt() && P.Schnitt()->ActivateObject(FHovered)) {
            repaint();
            FHost.ShowProperties();
        }
        break;
    case vmDrawing:
        if (P.Drawing() && P.Drawing()->ActivateObject(FHovered)) repaint();
        FHost.ShowProperties();
        break;
    default:
        break;
    }
    // on paper a borehole column is dragged with the left button
    if (FPaper && FCursorPos == cpInProfil && dynamic_cast<TAbstractProfil*>(FHovered)) {
        FSymbolMove = true;
        FDragOrigin = W;
    }
}

// --- mouse move ---

void TMouseCommands::sizeLayer(TProject& P, const TSheetMouse& Mouse) {
    TProfil* b = P.Activ();
    auto* layer = b ? dynamic_cast<TLayer*>(b->GetCurrent()) : nullptr;
    if (!layer) return;
    // The depth is already snapped to the raster, so the boundary moves in raster steps.
    const double depth = DeviceToProfil(Mouse.DIP, true).y;
    // a boundary stays below the layer's top
    if (depth <= layer->SndDepth()) return;
    // Moves within one raster step change nothing and are skipped. The project is only marked
    // here; MouseUp makes the full ModifiedAndRepaint once at the end of the drag.
    if (depth != layer->Depth()) {
        layer->SetDepth(depth);
        b->ResortLayers();
        FHost.ShowProperties();
        FHost.SetModified();
        repaint();
    }
    const QString label = DepthLabelText(layer->Depth());
    FHost.ShowDepthLabel(sheet(), Mouse.Local - QPoint(20, 30), label);
    // the paper rendering repeats the depth in the status bar
    if (FPaper) FHost.SetStatusText(2, label);
}

// Shifts the hovered object by Delta world units in the way its class needs. False means that
// nothing moved (no object, no distance or an unknown class), and the caller then leaves the
// project unmodified.
bool TMouseCommands::moveHovered(TPoint Delta) {
    if (!FHovered || (Delta.X == 0 && Delta.Y == 0)) return false;
    TProject* p = HostDocument(FHost);
    const TViewMode view = p->ViewMode();
    if (auto* column = dynamic_cast<TAbstractProfil*>(FHovered)) {
        auto* borehole = dynamic_cast<TProfil*>(column);
        // With the stratigraphy marked, only its column is shifted, and only sideways; the
        // borehole stays where it is.
        if (borehole && borehole->StratMarked())
            borehole->SetStratPos(borehole->StratPos() + Delta.X);
        else
            column->SetPosition({column->Position().X + Delta.X, column->Position().Y + Delta.Y});
    } else if (auto* section = dynamic_cast<TSchnitt*>(FHovered)) {
        section->SetXPos(section->XPos() + Delta.X);
        section->SetYPos(section->YPos() + Delta.Y);
    } else if (auto* placed = dynamic_cast<TKVItem*>(FHovered)) {
        TPoint pos{placed->Position().X + Delta.X, placed->Position().Y + Delta.Y};
        const int32_t g = view == vmDrawing ? p->Drawing() && p->Drawing()->UseGrid() ? p->Drawing()->GridWidth() : 0 : 0;
        // The resulting position is rounded too, not just the step, so an item that lay off the
        // grid comes onto it. With a grid of 50, an item at 130 moved by 50 goes to 180 and from
        // there to 200.
        if (g > 0) pos = {Round32(static_cast<double>(pos.X) / g) * g, Round32(static_cast<double>(pos.Y) / g) * g};
        placed->SetPosition(pos);
    } else if (auto* item = dynamic_cast<TDrawItem*>(FHovered)) {
        // a symbol beside a log moves sideways only; texts and embedded objects move freely
        TRect r = item->GetDrawRect();
        r.Left += Delta.X;
        r.Right += Delta.X;
        r.Top += Delta.Y;
        r.Bottom += Delta.Y;
        item->SetDrawRect(r);
    } else {
        return false;
    }
    return true;
}

void TMouseCommands::MouseMove(QMouseEvent* Event) {
    MouseMove(onSheet(Event));
}

// Carries on whatever the press began. The branches are tried in turn and each returns, so hover
// is reached only when none of them took the move; a hit test during a drag could replace FHovered
// and the drag would go on with another object.
void TMouseCommands::MouseMove(const TSheetMouse& Mouse) {
    TProject* p = HostDocument(FHost);
    if (!p) return;
    FPaper = Mouse.Paper;
    const TD2DPoint2F d = Mouse.DIP;
    const TD2DPoint2F w = world(d);
    const TViewMode view = p->ViewMode();
    if (FPanning) {
        panStep(d);
        return;
    }
    if (FResizing && view == vmProfil && p->Activ()) {
        // The world x under the mouse is taken directly as the new column width.
        p->Activ()->SetcolWidth(Round32(w.x));
        FHost.ShowProperties();
        FHost.ModifiedAndRepaint();
        return;
    }
    if (FSizeLayer && isBoreholeView(view)) {
        sizeLayer(*p, Mouse);
        return;
    }
    if (view == vmKarte && p->Map && p->Map->DrawCrossSection() && p->Map->HasCSFirstPoint) {
        FHost.SetStatusText(1, p->GetCoordinates(w));
        p->Map->CrossSectionEnd = w;
        repaint();
        return;
    }
    if (FSymbolMove) {
        if (view == vmKarte) {
            const TPoint delta{Round32(w.x - FDragOrigin.x), Round32(w.y - FDragOrigin.y)};
            // The origin moves only when a whole unit was applied, so slow movements add up: steps
            // of 0.3 give nothing at first and 1 unit once 0.6 is reached.
            if (p->Map && FHovered && (delta.X != 0 || delta.Y != 0)) {
                p->Map->ShiftItem(FHovered, delta);
                FDragOrigin = w;
                FHost.ModifiedAndRepaint();
                FHost.ShowProperties();
            }
            return;
        }
        const int32_t g = view == vmDrawing && p->Drawing() && p->Drawing()->UseGrid() ? p->Drawing()->GridWidth() : 0;
        // With a grid of 50 and the mouse 30 from the start, the object moves 50 and the origin
        // runs 20 ahead of the mouse. The next step comes only when the mouse is more than half a
        // grid step away from that new origin.
        const TPoint delta = GridMoveDelta({w.x - FDragOrigin.x, w.y - FDragOrigin.y}, g);
        // the origin advances by what was applied, so that the parts a step rounds away (or the
        // part of a grid step not yet reached) add up and the object keeps up with the mouse
        FDragOrigin.x += static_cast<float>(delta.X);
        FDragOrigin.y += static_cast<float>(delta.Y);
        if (moveHovered(delta)) {
            if (TProfil* b = p->Activ()) b->UpdateItems();
            if (!dynamic_cast<TKVItem*>(FHovered)) FHost.ShowProperties();
            FHost.ModifiedAndRepaint();
        }
        return;
    }
    // The legend view has no hit test, so a plain move there leaves cursor and highlight as they
    // are.
    if (view == vmLegende) return;
    if (view == vmSchnitt && FCsPoint) {
        if (TRealPolygon* line = CurrentPolygon()) {
            line->SetPointCoord(FCsPoint, {Round32(w.x), Round32(w.y)});
            FHost.ModifiedAndRepaint();
        }
        return;
    }
    if (view == vmSchnitt && FDrawLine) {
        FHost.SetStatusText(1, p->GetCoordinates(w));
        auto* line = p->Schnitt() ? dynamic_cast<TRealPolygon*>(p->Schnitt()->CurItem) : nullptr;
        if (line && line->PointCount() > 0) {
            // Only the vertex that follows the mouse is changed. It is not fixed yet, so the view
            // is repainted without marking the project modified.
            line->SetPointCoord(line->Point(line->PointCount() - 1), {Round32(w.x), Round32(w.y)});
            repaint();
        }
        return;
    }
    hover(d);
}

// --- line drawing in a cross-section ---

void TMouseCommands::FreeLineClick(int Tag) {
    // Works as a switch: while a line is being drawn, a click on any of the line commands ends it,
    // whatever its Tag. Otherwise the mode starts only in the section view and only if the project
    // could start the line.
    TProject* p = HostDocument(FHost);
    if (!p) return;
    if (FDrawLine) {
        SetDrawLine(false);
        return;
    }
    if (p->ViewMode() != vmSchnitt || !p->StartLine(static_cast<TLineType>(Tag))) return;
    // Stored first, so that the new tag is in place when SetDrawLine updates the window's
    // commands.
    FDrawLineTag = Tag;
    SetDrawLine(true);
    // the section holds the new line from now on: its start is a step of its own
    FHost.ModifiedAndRepaint();
}

// The one way in and out of line drawing while a project stays open. A call without a change
// returns at once, so Escape can pass false at any time without stopping a line or marking the
// project modified.
void TMouseCommands::SetDrawLine(bool Value) {
    if (Value == FDrawLine) return;
    FDrawLine = Value;
    if (Value) {
        FHost.SetStatusText(2, QString::fromUtf8(DrawLineHint));
        crossCursor(true);
        FHost.ShowNotice(QString::fromUtf8(DrawLineNotice));
    } else {
        FHost.SetStatusText(2, QString());
        crossCursor(false);
        // the line loses the vertex that followed the mouse (a line of no segment goes whole): that
        // changes the project as a step of its own
        if (TProject* p = HostDocument(FHost)) {
            p->StopLine();
            FHost.ModifiedAndRepaint();
        }
    }
    FHost.UpdateUI();
}

// --- sections made on the site map ---

namespace {

// Null outside the site-map view, even if the project has a map; the section commands below do
// nothing there.
TMap* mapOf(TProject* P) {
    return P && P->ViewMode() == vmKarte ? P->Map.get() : nullptr;
}

} // namespace

bool TMouseCommands::DrawingProjectedSection() const {
    TMap* m = mapOf(HostDocument(FHost));
    return m && m->DrawCrossSection();
}

bool TMouseCommands::CollectingSection() const {
    TMap* m = mapOf(HostDocument(FHost));
    return m && m->AddSlices();
}

// Starting the projected section first ends a collection by clicks, as a click on a borehole could
// not serve both. The first-point flag is cleared so that a mouse move does not go on stretching
// an earlier line.
void TMouseCommands::MapProjectedSection(bool On) {
    TMap* m = mapOf(HostDocument(FHost));
    if (!m || On == m->DrawCrossSection()) return;
    if (On && m->AddSlices()) MapEndSection();
    m->HasCSFirstPoint = false;
    m->SetDrawCrossSection(On);
    FHost.RepaintSheet();
    FHost.UpdateUI();
}

// A second call ends the collection. Line drawing is switched on along with it, so that ending it
// makes the project stop the line and finish the section.
void TMouseCommands::MapCreateSection() {
    TMap* m = mapOf(HostDocument(FHost));
    if (!m) return;
    if (m->AddSlices()) {
        MapEndSection();
        return;
    }
    m->HasCSFirstPoint = false;
    m->SetAddSlices(true);
    SetDrawLine(true);
    FHost.ModifiedAndRepaint();
    FHost.UpdateUI();
}

// FDrawLine may already be off here, for example after a double click, and SetDrawLine(false)
// would then return without effect. The direct StopLine covers that case.
void TMouseCommands::MapEndSection() {
    TProject* p = HostDocument(FHost);
    TMap* m = mapOf(p);
    if (!m) return;
    m->SetAddSlices(false);
    // the project binds the new section to its fonts as it stops the line
    if (FDrawLine)
        SetDrawLine(false);
    else
        p->StopLine();
    m->HasCSFirstPoint = false;
    FHost.ModifiedAndRepaint();
    FHost.UpdateUI();
}

void TMouseCommands::DoubleClick(QMouseEvent* Event) {
    DoubleClick(onSheet(Event));
}

// Has three uses: it ends a line being drawn, opens a text or embedded object on the sheet, or
// edits a layer on paper. Qt delivers the first press of a double click before this event, so the
// last vertex of a line is already fixed when drawing ends.
void TMouseCommands::DoubleClick(const TSheetMouse& Mouse) {
    FPaper = Mouse.Paper;
    if (FDrawLine) {
        SetDrawLine(false);
        return;
    }
    TProject* p = HostDocument(FHost);
    if (p && p->ViewMode() == vmDrawing && p->Drawing()) {
        // a free text opens its text in the inspector; an embedded object its content (the sheet's edit)
        hover(Mouse.DIP);
        auto* item = dynamic_cast<TDrawItem*>(FHovered);
        const bool text = dynamic_cast<TFreeText*>(item) != nullptr;
        // The two casts also reject an empty spot: item is null there, and both casts give null.
        if (!text && !dynamic_cast<TOLEItem*>(item)) return;
        if (p->Drawing()->ActivateObject(item)) repaint();
        FHost.ShowProperties();
        if (text) {
            FHost.EditProperty(0, 0);
        } else if (p->EditDrawing() == EditChanged) {
            FHost.ModifiedAndRepaint();
            FHost.ShowProperties();
        }
        FHost.UpdateUI();
        return;
    }
    // on paper a double click on a layer edits it in the inspector
    if (!FPaper || !p || p->ViewMode() != vmProfil || !p->Activ()) return;
    hover(Mouse.DIP);
    if (FCursorPos != cpInLayer || !dynamic_cast<TLayer*>(FHovered)) return;
    p->Activ()->ActivateObject(FHovered);
    FHost.ShowProperties();
    FHost.EditFirstProperty();
    repaint();
}

// Ends the drags that hang on a held button. The modes (FDrawLine, FCsAddPoint) and the hovered
// object stay, since these have to survive the release.
void TMouseCommands::endDrags() {
    const bool sized = FSizeLayer;
    FPanning = FSymbolMove = FResizing = FSizeLayer = false;
    FCsPoint = nullptr;
    FHost.ShowDepthLabel(sheet(), {}, {});
    // the status bar shows the page setup again instead of the depth
    if (sized && FPaper) FHost.RepaintSheet();
}

void TMouseCommands::MouseUp(QMouseEvent* Event) {
    MouseUp(onSheet(Event));
}

void TMouseCommands::MouseUp(const TSheetMouse& Mouse) {
    FPaper = Mouse.Paper;
    // Remembered before endDrags clears the flag; the resized layer would otherwise not be
    // reported as modified below.
    const bool sized = FSizeLayer;
    endDrags();
    TProject* p = HostDocument(FHost);
    if (p && p->ViewMode() == vmKarte && p->Map && p->Map->DrawCrossSection() && p->Map->HasCSFirstPoint) {
        // the drawn line becomes the projected section's; drawing ends
        p->Map->ApplyCrossSectionLine();
        p->Map->SetDrawCrossSection(false);
        p->Map->HasCSFirstPoint = false;
        FHost.ModifiedAndRepaint();
        FHost.UpdateUI();
        return;
    }
    if (sized) FHost.ModifiedAndRepaint();
}

// A drag ends together with the highlight: without FHovered the moves that follow would have no
// object to work on.
void TMouseCommands::MouseLeave() {
    setHovered(nullptr);
    endDrags();
}

// --- palette drops ---

bool TMouseCommands::AcceptDrop(const TSymbolDrop& Source, TD2DPoint2F DevicePos) {
    TProject* p = HostDocument(FHost);
    if (!p) return false;
    // The hit test sets FHovered to the object under the dragged symbol, so the highlight shows
    // the target and Drop can use the same object.
    hover(FHost.SheetBox()->DeviceToDIP(QPointF(DevicePos.x, DevicePos.y)));
    return p->D2AcceptDrop(&Source, FHovered);
}

void TMouseCommands::Drop(const TSymbolDrop& Source, TD2DPoint2F DevicePos) {
    TProject* p = HostDocument(FHost);
    // The acceptance is repeated for the final position: it renews FHovered, which the last drag
    // move may have left on another object.
    if (!p || !AcceptDrop(Source, DevicePos)) return;
    const TD2DPoint2F dip = FHost.SheetBox()->DeviceToDIP(QPointF(DevicePos.x, DevicePos.y));
    // The project gets the target together with the position in the active borehole, its depth
    // snapped to the raster.
    p->D2DropObject(&Source, FHovered, DeviceToProfil(dip, true));
    if (p->ViewMode() == vmProfil)
        if (auto* layer = dynamic_cast<TLayer*>(FHovered)) FHost.PatternUsed(*layer);
    FHost.ModifiedAndRepaint();
    FHost.ShowProperties();
}

void TMouseCommands::DragOver(QDragMoveEvent* Event) {
    const std::optional<gui::TSymbolDragData> data = gui::SymbolDragData(Event->mimeData());
    // The event's position is in the widget's own coordinates; AcceptDrop turns it into DIP.
    // Dragged data that holds no symbol gives an empty optional and is refused.
    const QPointF pos = Event->position();
    if (data && AcceptDrop(data->ToDrop(), {static_cast<float>(pos.x()), static_cast<float>(pos.y())}))
        Event->acceptProposedAction();
    else
        Event->ignore();
}

void TMouseCommands::DragDrop(QDropEvent* Event) {
    const std::optional<gui::TSymbolDragData> data = gui::SymbolDragData(Event->mimeData());
    if (!data) {
        Event->ignore();
        return;
    }
    const QPointF pos = Event->position();
    Drop(data->ToDrop(), {static_cast<float>(pos.x()), static_cast<float>(pos.y())});
    Event->acceptProposedAction();
}

// The paper rendering has a hit test of its own, which needs a canvas and takes a world position.
// FHovered is neither used nor changed here; without a canvas the drop is refused.
bool TMouseCommands::PaperAcceptDrop(const TSymbolDrop& Source, TPoint World) {
    TProject* p = HostDocument(FHost);
    std::unique_ptr<TCanvas> canvas = FHost.PaperCanvas();
    return p && canvas && p->AcceptDrop(canvas.get(), &Source, World);
}

void TMouseCommands::PaperDrop(const TSymbolDrop& Source, TPoint World) {
    TProject* p = HostDocument(FHost);
    // the paper hit test of the acceptance marks the object that takes the symbol
    if (!p || !PaperAcceptDrop(Source, World)) return;
    TRect changed;
    p->DropObject(&Source, World, changed);
    // FHovered says nothing about a drop on paper, so the layer whose pattern is reported comes
    // from the borehole's current item.
    if (p->ViewMode() == vmProfil && p->Activ())
        if (auto* layer = dynamic_cast<TLayer*>(p->Activ()->GetCurrent())) FHost.PatternUsed(*layer);
    FHost.ModifiedAndRepaint();
    FHost.ShowProperties();
}

void TMouseCommands::PaperDragOver(QDragMoveEvent* Event, TPoint World) {
    const std::optional<gui::TSymbolDragData> data = gui::SymbolDragData(Event->mimeData());
    if (data && PaperAcceptDrop(data->ToDrop(), World))
        Event->acceptProposedAction();
    else
        Event->ignore();
}

void TMouseCommands::PaperDragDrop(QDropEvent* Event, TPoint World) {
    const std::optional<gui::TSymbolDragData> data = gui::SymbolDragData(Event->mimeData());
    if (!data) {
        Event->ignore();
        return;
    }
    PaperDrop(data->ToDrop(), World);
    Event->acceptProposedAction();
}

// --- the polygon menu ---

TRealPolygon* TMouseCommands::CurrentPolygon() const {
    // The gate of the polygon commands: it gives a line only in the section view and only when the
    // section's current item is a polygon. The result is borrowed and should be fetched again for
    // each command.
    TProject* p = HostDocument(FHost);
    if (!p || p->ViewMode() != vmSchnitt || !p->Schnitt()) return nullptr;
    return dynamic_cast<TRealPolygon*>(p->Schnitt()->CurItem);
}

// Null when no point was under the mouse or the point is of another kind; the hook and water-level
// commands then do nothing.
THookPoint* TMouseCommands::MenuHookPoint() const {
    return dynamic_cast<THookPoint*>(FCsCurPoint);
}

void TMouseCommands::InsertPointMode() {
    if (!CurrentPolygon()) return;
    // nothing changes before the click that inserts the vertex
    FCsAddPoint = true;
    crossCursor(true);
    FHost.SetStatusText(2, QString::fromUtf8(DrawLineHint));
}

void TMouseCommands::DeletePoint() {
    TRealPolygon* line = CurrentPolygon();
    if (!line || !FCsCurPoint) return;
    line->DeletePoint(FCsCurPoint);
    FCsCurPoint = nullptr;
    // The deleted vertex may be the hovered one. The pointer is dropped without taking back the
    // highlight, as that would access the deleted point.
    FHovered = nullptr;
    FHost.SetStatusText(2, QString());
    FHost.ModifiedAndRepaint();
}

void TMouseCommands::HookPoint() {
    TRealPolygon* line = CurrentPolygon();
    THookPoint* point = MenuHookPoint();
    TProject* p = HostDocument(FHost);
    if (!line || !point || !p) return;
    // Works as a switch: a hooked point is released, a free one is hooked at the position stored
    // when the menu was opened.
    p->Schnitt()->HookLayer(FCsHookPoint, !point->Hooked(), point);
    // The state is asked again, because hooking need not have found a layer. Only a point that now
    // has one passes its soil pattern on, and only to a soil polygon.
    if (point->Hooked() && point->Layer())
        if (auto* body = dynamic_cast<TSoilPolygon*>(line)) body->SetPattern(point->Layer()->SoilPattern());
    FHost.SetStatusText(2, QString());
    FHost.ModifiedAndRepaint();
}

void TMouseCommands::SetWaterLevelSymbol(int Tag) {
    THookPoint* point = MenuHookPoint();
    // The range is tested before the cast, so that a foreign tag does not become an invalid
    // water-level type.
    if (!CurrentPolygon() || !point || Tag < wlNone || Tag > wlEnde) return;
    point->SetWaterLevelSymbol(static_cast<TWaterlevelType>(Tag));
    FHost.ModifiedAndRepaint();
}

bool TMouseCommands::EditPolygonPoints() {
    TRealPolygon* line = CurrentPolygon();
    if (!line) return false;
    // "Übernehmen" shows the points at once (the section passes its lines' applying on)
    TSchnitt* section = HostDocument(FHost)->Schnitt();
    const TNotifyEvent before = section->AfterApplySetting();
    section->SetAfterApplySetting([this](TObject*) { FHost.ModifiedAndRepaint(); });
    const int32_t result = line->Edit();
    // The old handler goes back before the result is looked at, so both outcomes restore it. The
    // temporary one holds this object and must not stay behind in the section.
    section->SetAfterApplySetting(before);
    if (result != EditChanged) return false;
    FHost.ModifiedAndRepaint();
    return true;
}

// --- draw order ---

bool TMouseCommands::DrawOrder(int Tag) {
    // Tag is tested against 0 to 3 before it becomes a TDrawOrder. The host is not told of a
    // change here; the caller gets the result and has to act on it.
    TProject* p = HostDocument(FHost);
    if (!p || Tag < 0 || Tag > 3) return false;
    const auto order = static_cast<TDrawOrder>(Tag);
    switch (p->ViewMode()) {
    case vmSchnitt:
        return p->Schnitt() && p->Schnitt()->SetDrawOrder(order);
    case vmDrawing:
        return p->Drawing() && p->Drawing()->SetDrawOrder(order);
    case vmAusbau:
        if (auto* well = p->Activ() ? dynamic_cast<TAusbau*>(p->Activ()->Ausbau()) : nullptr)
            return well->SetDrawOrder(order);
        return false;
    default:
        return false;
    }
}

// --- keys ---

bool TMouseCommands::KeyDown(QKeyEvent* Event) {
    // Returns true for a key that was used up; with false the caller can pass it on. The order
    // counts: Escape for a line in the section comes before the test for an active borehole, so a
    // line can be ended without one.
    TProject* p = HostDocument(FHost);
    if (!p) return false;
    const TViewMode view = p->ViewMode();
    TProfil* b = p->Activ();
    // The modifiers must be Control alone; with Shift added the arrows are not taken here. An
    // arrow whose caption cannot move beeps but still counts as used.
    if (view == vmAusbau && b && Event->modifiers() == Qt::ControlModifier) {
        int dir = -1;
        switch (Event->key()) {
        case Qt::Key_Left: dir = 0; break;
        case Qt::Key_Up: dir = 2; break;
        case Qt::Key_Right: dir = 1; break;
        case Qt::Key_Down: dir = 3; break;
        default: break;
        }
        if (dir >= 0) {
            if (b->MoveCaption(static_cast<TDirection>(dir))) {
                FHost.ModifiedAndRepaint();
                FHost.ShowProperties();
            } else {
                QApplication::beep();
            }
            return true;
        }
    }
    if (view == vmSchnitt && FDrawLine && Event->key() == Qt::Key_Escape) {
        SetDrawLine(false);
        return true;
    }
    if (!b) return false;
    switch (Event->key()) {
    case Qt::Key_PageDown:
        p->NextPage();
        FHost.RepaintSheet();
        return true;
    case Qt::Key_PageUp:
        p->PrevPage();
        FHost.RepaintSheet();
        return true;
    case Qt::Key_Escape:
        // Escape first drops a drag under way and then the mode. Collecting has to end through
        // MapEndSection, because SetDrawLine(false) alone would leave the map collecting
        // boreholes.
        endDrags();
        if (CollectingSection())
            MapEndSection();
        else
            SetDrawLine(false);
        FHost.RepaintSheet();
        return true;
    // Only the commands' state is refreshed; false leaves the key to its normal handling.
    case Qt::Key_Alt:
        FHost.UpdateUI();
        return false;
    default:
        return false;
    }
}

} // namespace kv::app
