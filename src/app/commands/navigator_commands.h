#pragma once
// The navigator of the main window: three panels listing the project's boreholes ("Einzelprofile"),
// cross-sections ("Profilschnitte") and drawing sheets ("Pinwand"). An entry refers to its object
// without owning it and is captioned with the object's name; a click on an entry switches to the
// object's view; boreholes are reordered by moving an entry onto another. The entries are shown as
// the button items of an inspector bar, the selected one marked.

#include "core/foundation/kvd_types.h"

#include <QString>
#include <functional>

class QMimeData;
#include <vector>

namespace kv {
class TInspectorBar;
class TInspectorItem;
class TObject;
class TProject;
} // namespace kv

namespace kv::app {

class ICommandHost;

class TNavigatorCommands {
public:
    /// The panels of the navigator, in the order of the bar.
    enum TNavPanel { npBoreholes = 0, npSections = 1, npDrawings = 2 };

    /// Binds the bar's drag of borehole entries: one dropped onto another moves there (MoveBorehole).
    TNavigatorCommands(ICommandHost& Host, TInspectorBar& Bar);
    ~TNavigatorCommands();
    TNavigatorCommands(const TNavigatorCommands&) = delete;
    TNavigatorCommands& operator=(const TNavigatorCommands&) = delete;

    /// Refills the layer table (set by the window).
    std::function<void()> UpdateLayerGrid;
    /// Repaints the mini-map pane (set by the window).
    std::function<void()> RepaintMiniMap;
    /// Whether "Spaltenbreite einstellen" is down (set by the window).
    std::function<bool()> ResizeDown;

    /// Empties the three panels.
    void ClearNavigator();
    /// An entry for every borehole, section and drawing sheet of the project, in list order.
    void RebuildNavigator();
    /// An entry for a borehole, section or drawing sheet at the end of its panel; other objects are
    /// ignored.
    void AddIBNavItem(TObject* AObject);
    /// Removes the first entry that refers to the object.
    void DeleteIBNavItem(TObject* AObject);
    /// Renews the caption of the object's entry.
    void SetNameIBNavItem(TObject* AObject);
    /// Selects the entry of the current object of the view.
    void SyncNavigatorSelection();
    /// Keeps the navigator in step with the project: entries of objects that went are removed, those of
    /// new objects added at their places, renamed objects' captions renewed, the rest left as they are;
    /// then it selects by the view.
    void Refresh();
    /// A click on entry Index of Panel.
    void ItemClick(int Panel, int Index);
    /// The borehole entry From is dropped onto the borehole entry To: the project moves the borehole
    /// there and renews the sections' borehole indexes; false (nothing changed) for invalid indexes.
    bool MoveBorehole(int From, int To);
    /// What a borehole entry carries when it is dragged out of the navigator (onto the field book's
    /// list); null for any other entry.
    QMimeData* DragData(const TInspectorItem* Item) const;

    // --- what the navigator shows ---
    int EntryCount(int Panel) const;
    QString EntryCaption(int Panel, int Index) const;
    TObject* EntryObject(int Panel, int Index) const;
    /// The selected entry of a panel; -1 for none.
    int Selected(int Panel) const { return Panel >= 0 && Panel < 3 ? FSelected[Panel] : -1; }

private:
    struct TEntry {
        TObject* Object = nullptr;
        QString Caption;
        bool operator==(const TEntry&) const = default;
    };
    TProject* doc() const;
    /// The entries the project asks for.
    void projectEntries(std::vector<TEntry> (&Out)[3]) const;
    /// Changes the shown entries in place into the wanted ones.
    static void follow(std::vector<TEntry>& Shown, const std::vector<TEntry>& Wanted);
    static int panelOf(TObject* AObject);
    static QString nameOf(TObject* AObject);
    void select(int Panel, int Index);
    /// Writes the entries and selections into the bar; the widget is told only when they changed.
    void publish();

    ICommandHost& FHost;
    TInspectorBar& FBar;
    std::vector<TEntry> FEntries[3];
    int FSelected[3] = {-1, -1, -1};
};

} // namespace kv::app
