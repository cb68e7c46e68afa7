#pragma once
// The commands of the views' tool bars and of the drawing-sheet panels: the borehole view's column
// width, heat-extraction chart and description texts; the well view's label fitting; the log sheet's
// form and font; the drawing sheet's name, enclosure, grid, staffs, the objects placed on it, and new
// and deleted sheets. Each changes the project or a setting and ends with a repaint.

#include "core/foundation/kvd_types.h"
#include "platform/rtl/printer_orientation.h"
#include "platform/rtl/types.h"

#include <QString>
#include <functional>

namespace kv {
class TDrawing;
class TObject;
class TProject;
} // namespace kv

namespace kv::gui {
class TDrawingSheetPanels;
} // namespace kv::gui

namespace kv::app {

class ICommandHost;

/// The log sheet's font height (1/10 mm) as points and back.
int LayerListPoints(int32_t Height);
int32_t LayerListHeight(int Points);

class TToolbarCommands {
public:
    TToolbarCommands(ICommandHost& Host, gui::TDrawingSheetPanels& Panels);

    // --- borehole view ---
    /// "Spaltenbreite einstellen": the active borehole's column-width grip shows while Down.
    void ResizeProfil(bool Down);
    /// "Entzugsleistung": the active borehole adds its heat-extraction chart; true when it did.
    bool AddHeatChart();
    /// "Abkürzungen" (0) / "Klartext" (1): the layer descriptions become abbreviations or full text.
    void Descriptions(int Tag);
    /// "Schlagzahldiagramm": the active borehole shows its blow-count diagram and selects it, and the
    /// inspector shows it. False without an active borehole.
    bool BlowCountDiagram();
    /// A position of the button's drop-down ("links vom Profil" 0, "rechts vom Profil" 1, "ohne
    /// Profil" 2): the diagram stands there; then as the click.
    bool BlowCountPosition(int Tag);
    /// "ausblenden": the borehole hides its blow-count diagram and is shown in the inspector.
    bool HideBlowCountDiagram();
    /// "Schlagzahldiagramm" of the borehole's and the map's menus: the blow-count dialog of the active
    /// borehole; true when it changed the counts.
    bool EditBlowCounts();
    // --- well view ---
    /// "Beschriftung anpassen": the well labels are fitted.
    void BestFit();
    // --- log sheet ---
    /// A form button: the log sheet's form by the Tag, landscape for ISO 22475 (3), else portrait. The
    /// form is a setting of the program; the open project's log page turns with it, and when it turns
    /// the command is one step that undo takes back together with the form.
    void LayerListForm(int Tag);
    void LayerListFontName(const QString& Name);
    /// A size chosen in points.
    void LayerListFontSize(int Points);
    /// Leaving the size field: a whole number changes the height (when it differs); false for other text.
    bool LayerListFontSizeText(const QString& Text);
    void LayerListFontColor(TColor Color);
    void LayerListBold(bool On);
    void LayerListItalic(bool On);
    /// Refreshes the views after a log-sheet setting (set by the window).
    std::function<void()> RefreshLogSheet;
    /// The window's controls show the log sheet's settings anew (set by the window).
    std::function<void()> ShowLogSheetSettings;
    /// The command being done changed a setting beside the project: the function given puts it back
    /// when undo takes back the command's step (set by the window).
    std::function<void(std::function<void()>)> AlsoRestores;

    // --- site map ---
    /// "Karte laden...": the picture file becomes the map's background; false when it was not taken.
    bool MapLoadImage(const QString& FileName);
    /// "Karte löschen".
    void MapDeleteImage();
    /// "automatisch auf Bohrungen skalieren" / "auf Karte skalieren".
    void MapScaleToProfils();
    void MapScaleToImage();

    // --- the section's borehole list ---
    /// A borehole of the list was checked: it joins the current section at Position (the number of
    /// checked entries above it); or unchecked: it leaves the section. False when nothing changed.
    bool SectionListCheck(TObject* Borehole, int Position, bool Checked);
    /// A borehole of the list was dragged to a place with Position checked entries above it: a
    /// borehole of the section moves there among the section's boreholes. Not in a projected section.
    /// False when nothing changed.
    bool SectionListMove(TObject* Borehole, int Position);

    // --- overviews ---
    /// "Symbolübersicht...": in the section view the section's drawing objects, else the active
    /// borehole's symbols.
    void SymbolOverview();
    /// The well's overviews: "Bohrabschnitte", "Bohrlochfüllungen", "Sonstige Ausbauelemente".
    void WellOverview(TOverviewType Kind);
    /// The overview of the active borehole's layers; the table shows them anew afterwards.
    void LayerOverview();

    // --- drawing sheets ---
    /// The panels show the current sheet: its values and the three lists, checked where placed.
    void ShowDrawing();
    /// "Neue Zeichnung": a new current sheet; false without a project.
    bool NewDrawing();
    /// "Löschen": after the question the current sheet goes; false when nothing was deleted.
    bool DeleteDrawing();

private:
    TProject* doc() const;
    TDrawing* sheet() const;
    /// Places or removes the object of Row in list Index.
    void place(int Index, int Row, bool On);
    void writeLogSheetSettings();
    /// The log sheet's form and the orientation its view prints at, written to the settings.
    void setLogForm(int32_t Style, TPrinterOrientation Orientation);
    ICommandHost& FHost;
    gui::TDrawingSheetPanels& FPanels;
};

} // namespace kv::app
