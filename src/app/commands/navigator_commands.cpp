/*
 * Mirrors the project's boreholes, sections and drawing sheets into three panels of an inspector
 * bar, and turns clicks and drops there back into project actions. FEntries and FSelected hold
 * what should be shown; the public methods that change them also reach publish(), which writes
 * only the differences into the bar. RebuildNavigator() fills the lists anew, while Refresh()
 * edits them in place through follow(). One number serves as TNavPanel value, FEntries index and
 * bar panel index. A row number is also used as the index in the matching project list, so the
 * lists have to keep the project's order.
 */
#include "app/commands/navigator_commands.h"

#include "app/commands/command_host.h"
#include "app/project_link.h"
#include "core/borehole/borehole.h"
#include "core/project/cross_section.h"
#include "core/project/drawing_sheet.h"
#include "core/project/project.h"
#include "core/project/size_ruler.h"
#include "gui/project/briefcase_form.h"
#include "platform/ui/inspector.h"

#include <algorithm>
#include <unordered_set>

namespace kv::app {

TNavigatorCommands::TNavigatorCommands(ICommandHost& Host, TInspectorBar& Bar) : FHost(Host), FBar(Bar) {
    // only borehole entries are dragged, and only onto borehole entries
    FBar.CanDragItem = [this](const TInspectorItem* Item) {
        return Item && Item->Object && FBar.PanelOf(Item) == FBar.Panel(npBoreholes);
    };
    // Turns the two item pointers into row numbers. An item that is not in the borehole panel
    // leaves its number at -1, which MoveBorehole() refuses.
    FBar.OnItemDrop = [this](TInspectorItem* Source, TInspectorItem* Target) {
        TInspectorPanel* panel = FBar.Panel(npBoreholes);
        int from = -1, to = -1;
        for (int32_t i = 0; panel && i < panel->ItemCount(); ++i) {
            if (panel->Item(i) == Source) from = i;
            if (panel->Item(i) == Target) to = i;
        }
        MoveBorehole(from, to);
    };
}

// Both handlers capture this, and the bar is only referenced here. Left in place, they would let a
// later drag call into a destroyed object.
TNavigatorCommands::~TNavigatorCommands() {
    FBar.CanDragItem = nullptr;
    FBar.OnItemDrop = nullptr;
}

TProject* TNavigatorCommands::doc() const {
    IOpenProject* p = FHost.Project();
    return p ? p->Document() : nullptr;
}

// The result is used directly as an index into FEntries, so callers must test for -1 first. Null
// gives -1 as well, because every cast of it fails.
int TNavigatorCommands::panelOf(TObject* AObject) {
    if (dynamic_cast<TProfil*>(AObject)) return npBoreholes;
    if (dynamic_cast<TSchnitt*>(AObject)) return npSections;
    if (dynamic_cast<TDrawing*>(AObject)) return npDrawings;
    return -1;
}

QString TNavigatorCommands::nameOf(TObject* AObject) {
    if (auto* p = dynamic_cast<TProfil*>(AObject)) return p->Name();
    if (auto* d = dynamic_cast<TBaseDrawing*>(AObject)) return d->Name();
    return {};
}

// The lists are cleared before the document is looked up, so without a project the result is three
// empty lists. Captions are copies: a renamed object keeps its old caption here until
// SetNameIBNavItem() or a refill.
void TNavigatorCommands::projectEntries(std::vector<TEntry> (&Out)[3]) const {
    for (auto& v : Out) v.clear();
    TProject* d = doc();
    if (!d) return;
    Out[npBoreholes].reserve(static_cast<size_t>(d->Count()));
    for (int32_t i = 0; i < d->Count(); ++i) {
        TProfil* p = d->Profil(i);
        Out[npBoreholes].push_back({p, p->Name()});
    }
    for (TObject* o : d->CrossSections())
        Out[npSections].push_back({o, static_cast<TSchnitt*>(o)->Name()});
    for (TObject* o : d->DrawingColl())
        Out[npDrawings].push_back({o, static_cast<TDrawing*>(o)->Name()});
}

void TNavigatorCommands::ClearNavigator() {
    for (int p = 0; p < 3; ++p) {
        FEntries[p].clear();
        FSelected[p] = -1;
    }
    publish();
}

// No entry is selected afterwards. A caller that wants the current object marked runs
// SyncNavigatorSelection() next, as MoveBorehole() does.
void TNavigatorCommands::RebuildNavigator() {
    projectEntries(FEntries);
    for (int& s : FSelected) s = -1;
    publish();
}

// Appending shifts no row, so the selected index stays right without correction.
void TNavigatorCommands::AddIBNavItem(TObject* AObject) {
    const int p = panelOf(AObject);
    if (p < 0) return;
    FEntries[p].push_back({AObject, nameOf(AObject)});
    publish();
}

// The object must still exist when this is called, since panelOf() asks for its type.
void TNavigatorCommands::DeleteIBNavItem(TObject* AObject) {
    const int p = panelOf(AObject);
    if (p < 0) return;
    auto& v = FEntries[p];
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i].Object == AObject) {
            v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
            const int idx = static_cast<int>(i);
            // The selection follows its entry. With row 4 selected, removing row 2 makes it 3,
            // removing row 4 clears it, and removing row 5 leaves it at 4.
            if (FSelected[p] == idx)
                FSelected[p] = -1;
            else if (FSelected[p] > idx)
                --FSelected[p];
            break;
        }
    publish();
}

void TNavigatorCommands::SetNameIBNavItem(TObject* AObject) {
    const int p = panelOf(AObject);
    if (p < 0) return;
    for (TEntry& e : FEntries[p])
        if (e.Object == AObject) {
            e.Caption = nameOf(AObject);
            break;
        }
    publish();
}

// At most one entry is selected over all three panels. An index out of range, such as the -1 of a
// failed lookup, simply leaves nothing selected. The bar shows the change only after publish().
void TNavigatorCommands::select(int Panel, int Index) {
    for (int p = 0; p < 3; ++p) FSelected[p] = -1;
    if (Panel >= 0 && Panel < 3 && Index >= 0 && Index < static_cast<int>(FEntries[Panel].size()))
        FSelected[Panel] = Index;
}

void TNavigatorCommands::SyncNavigatorSelection() {
    TProject* d = doc();
    if (!d) {
        select(-1, -1);
        publish();
        return;
    }
    // Project indexes serve as row numbers here, which holds while the lists are in project order.
    // The legend and the map belong to no entry; views not named fall back to the active borehole.
    switch (FHost.ViewMode()) {
    case vmSchnitt:
        select(npSections, d->IndexOfSelected());
        break;
    case vmLegende:
    case vmKarte:
        select(-1, -1);
        break;
    case vmDrawing:
        select(npDrawings, d->DrawingColl().IndexOf(d->Drawing()));
        break;
    default:
        select(npBoreholes, d->GetIndexOfActiv());
        break;
    }
    publish();
}

// Works on object pointers without dereferencing them, so entries of objects already freed can be
// dropped. Example: shown A, B, C and wanted C, A, D. B is erased, C is moved before A, A is kept,
// and D is inserted at the end.
void TNavigatorCommands::follow(std::vector<TEntry>& Shown, const std::vector<TEntry>& Wanted) {
    if (Shown == Wanted) return;
    // the entries of objects that went
    std::unordered_set<const TObject*> wanted;
    wanted.reserve(Wanted.size());
    for (const TEntry& e : Wanted)
        wanted.insert(e.Object);
    std::erase_if(Shown, [&wanted](const TEntry& E) { return !wanted.contains(E.Object); });
    // then in the project's order: an entry kept (renamed when its name changed), moved up from
    // further down, or new
    for (size_t i = 0; i < Wanted.size(); ++i) {
        if (i < Shown.size() && Shown[i].Object == Wanted[i].Object) {
            if (Shown[i].Caption != Wanted[i].Caption) Shown[i].Caption = Wanted[i].Caption;
            continue;
        }
        // Rows before i already match, so the search starts at i. A match further down is erased
        // before the insertion, otherwise the object would be listed twice.
        const auto from = Shown.begin() + static_cast<std::ptrdiff_t>(std::min(i, Shown.size()));
        const auto later =
            std::find_if(from, Shown.end(), [&](const TEntry& E) { return E.Object == Wanted[i].Object; });
        if (later != Shown.end()) Shown.erase(later);
        Shown.insert(Shown.begin() + static_cast<std::ptrdiff_t>(i), Wanted[i]);
    }
    // Cuts off what is left behind the wanted rows, for example the second of two entries for the
    // same object.
    Shown.resize(Wanted.size());
}

// Rows may have shifted under the old selection numbers, so the selection is set only after all
// three lists are final. That call also does the publishing.
void TNavigatorCommands::Refresh() {
    std::vector<TEntry> wanted[3];
    projectEntries(wanted);
    for (int p = 0; p < 3; ++p)
        follow(FEntries[p], wanted[p]);
    SyncNavigatorSelection();
}

void TNavigatorCommands::ItemClick(int Panel, int Index) {
    TProject* d = doc();
    TObject* o = EntryObject(Panel, Index);
    if (!d || !o) return;
    select(Panel, Index);
    publish();
    if (auto* p = dynamic_cast<TProfil*>(o)) {
        // An entry whose borehole the project no longer lists changes neither the active borehole
        // nor the view.
        if (d->IndexOf(p) < 0) return;
        d->SetActiv(p);
        const TViewMode v = FHost.ViewMode();
        // These four views do not show a single borehole, so the click leads to the borehole view.
        // In the others the user stays where he is, and the mode is read again below because it
        // may just have changed.
        if (v == vmSchnitt || v == vmLegende || v == vmKarte || v == vmDrawing) FHost.SetViewMode(vmProfil);
        switch (FHost.ViewMode()) {
        case vmProfil:
        case vmVerzeichnis:
            // The ruler of the newly active borehole takes the state of the button; without a
            // ResizeDown callback it is hidden.
            if (auto* ruler = dynamic_cast<TSizeItem*>(p->SizeItem()))
                ruler->SetVisible(ResizeDown && ResizeDown());
            FHost.ShowProperties();
            FHost.RepaintSheet();
            break;
        case vmAusbau:
            FHost.ShowProperties();
            FHost.RepaintSheet();
            break;
        case vmTable:
            if (UpdateLayerGrid) UpdateLayerGrid();
            break;
        default:
            break;
        }
        if (RepaintMiniMap) RepaintMiniMap();
    } else if (auto* s = dynamic_cast<TSchnitt*>(o)) {
        if (d->CrossSections().IndexOf(s) < 0) return;
        d->SetSchnitt(s);
        FHost.SetViewMode(vmSchnitt);
    } else if (auto* dr = dynamic_cast<TDrawing*>(o)) {
        if (d->DrawingColl().IndexOf(dr) < 0) return;
        d->SetDrawing(dr);
        if (FHost.ViewMode() == vmDrawing)
            FHost.RepaintSheet();
        else
            FHost.SetViewMode(vmDrawing);
        FHost.ShowProperties();
    }
    FHost.UpdateUI();
}

// The cast of Item->Object is unchecked, so the panel comparison has to come before it. The data
// is made from the borehole's index in the project, not from its address.
QMimeData* TNavigatorCommands::DragData(const TInspectorItem* Item) const {
    TProject* d = doc();
    if (!d || !Item || FBar.PanelOf(Item) != FBar.Panel(npBoreholes)) return nullptr;
    const int32_t index = d->IndexOf(static_cast<TObject*>(Item->Object));
    return index >= 0 ? gui::TBriefcaseList::BoreholeDragData(index) : nullptr;
}

bool TNavigatorCommands::MoveBorehole(int From, int To) {
    TProject* d = doc();
    const int n = static_cast<int>(FEntries[npBoreholes].size());
    // If the navigator and the project differ in length, row numbers could name other boreholes,
    // so the move is refused.
    if (!d || From < 0 || To < 0 || From >= n || To >= n || n != d->Count()) return false;
    if (From == To) return false;
    d->Move(From, To);
    // The sections' borehole indexes are renewed after the move, when the new order stands.
    // RebuildNavigator() clears the selection, hence the synchronisation at the end.
    d->RebuildCSIndex();
    RebuildNavigator();
    FHost.ModifiedAndRepaint();
    SyncNavigatorSelection();
    return true;
}

// A panel out of range counts as empty. The two getters below rely on this: their index test then
// fails before FEntries is accessed.
int TNavigatorCommands::EntryCount(int Panel) const {
    return Panel >= 0 && Panel < 3 ? static_cast<int>(FEntries[Panel].size()) : 0;
}

QString TNavigatorCommands::EntryCaption(int Panel, int Index) const {
    return Index >= 0 && Index < EntryCount(Panel) ? FEntries[Panel][static_cast<size_t>(Index)].Caption : QString();
}

TObject* TNavigatorCommands::EntryObject(int Panel, int Index) const {
    return Index >= 0 && Index < EntryCount(Panel) ? FEntries[Panel][static_cast<size_t>(Index)].Object : nullptr;
}

// Items are added when too few exist but never removed; surplus ones are hidden and filled again
// later. With 5 items and 3 entries, items 3 and 4 are hidden.
void TNavigatorCommands::publish() {
    bool changed = false;
    for (int p = 0; p < 3 && p < FBar.PanelCount(); ++p) {
        TInspectorPanel* panel = FBar.Panel(p);
        const auto& v = FEntries[p];
        const int n = static_cast<int>(v.size());
        while (panel->ItemCount() < n) panel->AddItem();
        for (int i = 0; i < n; ++i) {
            TInspectorItem* item = panel->Item(i);
            const bool sel = FSelected[p] == i;
            // An item that already shows the right state is skipped, so a call without differences
            // does not notify the bar.
            if (item->Visible && item->PropertyType == ptButton && item->TextValue == v[size_t(i)].Caption &&
                item->Object == v[size_t(i)].Object && item->BoolValue == sel)
                continue;
            item->Setup(QString(), v[size_t(i)].Caption, v[size_t(i)].Caption, ptButton, v[size_t(i)].Object,
                        true, 0);
            item->BoolValue = sel;
            changed = true;
        }
        for (int i = n; i < panel->ItemCount(); ++i)
            if (panel->Item(i)->Visible) {
                panel->Item(i)->Visible = false;
                changed = true;
            }
    }
    if (changed) FBar.Changed();
}

} // namespace kv::app
