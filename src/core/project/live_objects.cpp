/*
 * Takes a snapshot of object addresses and compares the project's pointers with it. The
 * constructor walks the owned tree with a TObjectDumper whose callbacks sort each object into a
 * set and note the holders to test later; AddProgramObjects adds further trees. Check then passes
 * the noted pointers to Expect, which looks them up without following them. Objects created or
 * freed after the walk are not reflected, so a snapshot should be used at once.
 */
#include "core/project/live_objects.h"

#include "core/borehole/borehole.h"
#include "core/column/abstract_column.h"
#include "core/foundation/object_dumper.h"
#include "core/project/base_drawing.h"
#include "core/project/placed_items.h"
#include "core/project/polylines.h"
#include "core/project/project.h"
#include "core/project/site_map.h"

namespace kv {

namespace {

// Formats the pointer's value only, so it also works for an object that no longer exists.
QString address(const void* P) {
    return QStringLiteral("0x%1").arg(reinterpret_cast<quintptr>(P), 0, 16);
}

} // namespace

TLiveObjects::TLiveObjects(const TProject* Doc) : FProject(Doc) {
    if (!Doc) return;
    const TProject& Project = *Doc;
    // The live tree comes first: take refuses whatever is already in FLive, so an object both
    // listed and kept for undo counts as live.
    walk(&Project, sLive);
    // owned, but not part of the stored tree
    for (const TAbstractProfil* c : std::vector<const TAbstractProfil*>(FColumns))
        if (auto* b = dynamic_cast<const TProfil*>(c))
            if (b->SizeItem()) walk(b->SizeItem(), sLive);
    if (Project.Map && Project.Map->NewSlice()) walk(Project.Map->NewSlice(), sLive);
    // kept for undo: alive, but no longer the project's
    if (Project.OldProfil()) walk(Project.OldProfil(), sKept);
    // Loops over a copy because walk can append to FColumns, which would invalidate the iterators.
    // The list by now also holds columns found under OldProfil, so their kept items are walked
    // too.
    for (const TAbstractProfil* c : std::vector<const TAbstractProfil*>(FColumns))
        if (c->KeptItem()) walk(c->KeptItem(), sKept);
    for (const TBaseDrawing* p : std::vector<const TBaseDrawing*>(FPages))
        if (p->OldItem()) walk(p->OldItem(), sKept);
}

void TLiveObjects::AddProgramObjects(const TObject* Root) {
    if (Root) walk(Root, sProgram);
}

void TLiveObjects::walk(const TObject* Root, TSet Set) {
    // True for program objects as well as for those kept for undo: references are gathered from
    // the live tree only.
    const bool Kept = Set != sLive;
    auto take = [this, Set](const TObject* Obj) {
        if (FLive.count(Obj)) return false; // met before (a listed item also kept for undo)
        // A second meeting returns false, which stops the descent there and ends cycles.
        if (!(Set == sLive ? FLive : Set == sKept ? FKept : FProgram).insert(Obj).second) return false;
        if (Set == sProgram) return true;
        // Separate tests rather than a chain, as one object may belong in several lists.
        if (auto* h = dynamic_cast<const THookPoint*>(Obj)) FHooks.push_back(h);
        if (auto* k = dynamic_cast<const TKVItem*>(Obj)) FPlaced.push_back(k);
        if (auto* c = dynamic_cast<const TAbstractProfil*>(Obj)) FColumns.push_back(c);
        if (auto* p = dynamic_cast<const TBaseDrawing*>(Obj)) FPages.push_back(p);
        return true;
    };
    // The stack of objects being dumped; its top is the holder of a reference met now.
    std::vector<const TObject*> owners{Root};
    TObjectDumper d;
    d.WriteLines = false;
    d.OnObject = [&](const TObject* Obj, bool Owned) {
        // A reference is noted but not entered, since its target may already be freed.
        if (!Owned) {
            if (!Kept) FReferences.emplace_back(owners.back(), Obj);
            return false;
        }
        if (!take(Obj)) return false;
        // Pushed only when the descent goes on, to pair with the pop in OnLeave.
        owners.push_back(Obj);
        return true;
    };
    d.OnLeave = [&](const TObject*) { owners.pop_back(); };
    // Root is entered by hand, because the callbacks report only what its fields hold.
    if (!take(Root)) return;
    Root->DumpFields(d);
}

void TLiveObjects::Expect(QStringList& Problems, const void* Object, const QString& Holder, bool ProgramToo) const {
    // A null pointer is no problem: nothing is selected or current.
    if (!Object || Contains(Object) || (ProgramToo && ProgramObject(Object))) return;
    Problems << Holder + QStringLiteral(": ") + address(Object) +
                    (Kept(Object) ? QStringLiteral(" (gelöscht, für Rückgängig aufbewahrt)")
                                  : QStringLiteral(" (kein Objekt des Projekts)"));
}

QStringList TLiveObjects::Check() const {
    QStringList out;
    if (!FProject) return out;
    const TProject& p = *FProject;
    Expect(out, p.Activ(), QStringLiteral("aktive Bohrung"));
    Expect(out, p.Schnitt(), QStringLiteral("aktueller Profilschnitt"));
    Expect(out, p.Drawing(), QStringLiteral("aktuelle Zeichnung"));
    for (const TProfil* b : p.SelectedProfils())
        Expect(out, b, QStringLiteral("ausgewählte Bohrungen"));
    if (p.Map) Expect(out, p.Map->SelectedProfil, QStringLiteral("im Lageplan gewählte Bohrung"));
    // The list was reached through the live tree, so its class name may be asked; item is only
    // compared.
    for (const auto& [list, item] : FReferences)
        Expect(out, item, QStringLiteral("Liste %1 (%2)").arg(address(list), list ? list->ClassName() : QString()));
    for (const TAbstractProfil* c : FColumns) {
        // Kept objects were collected too, but their own pointers are not checked.
        if (Kept(c)) continue;
        const QString name = QStringLiteral("%1 %2").arg(c->ClassName(), address(c));
        Expect(out, c->OwnCurrent(), name + QStringLiteral(", aktuelles Element"));
        Expect(out, c->ActivItem(), name + QStringLiteral(", aktives Element"));
    }
    for (const TBaseDrawing* g : FPages) {
        if (Kept(g)) continue;
        Expect(out, g->CurItem, QStringLiteral("%1 %2, aktuelles Element").arg(g->ClassName(), address(g)));
    }
    for (const TKVItem* k : FPlaced) {
        if (Kept(k)) continue;
        Expect(out, k->ItemToDisplay(), QStringLiteral("%1 %2, gezeigtes Objekt").arg(k->ClassName(), address(k)));
    }
    for (const THookPoint* h : FHooks) {
        if (Kept(h)) continue;
        Expect(out, h->Profil(), QStringLiteral("Einhängepunkt %1, Bohrung").arg(address(h)));
        Expect(out, h->Layer(), QStringLiteral("Einhängepunkt %1, Schicht").arg(address(h)));
    }
    return out;
}

} // namespace kv
