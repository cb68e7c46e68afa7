#pragma once
// The objects that belong to an open project now, and a check that the project's own pointers to
// objects it does not own (the active borehole, the current section and sheet, current and active
// items, the boreholes a section or sheet shows, hook points' boreholes and layers, the map's
// selection) all refer to one of them.
//
// The set is found by following what the project owns (its stored tree), never what it only refers
// to, so that a pointer to a freed object is compared, not followed. Objects kept for undo (a deleted
// borehole or item) are alive but no longer the project's: a pointer to one of them counts as wrong.
// The window adds its own holders (app/consistency_check.h).

#include <QString>
#include <QStringList>
#include <unordered_set>
#include <vector>

namespace kv {

class TAbstractProfil;
class TBaseDrawing;
class THookPoint;
class TKVItem;
class TObject;
class TProject;

class TLiveObjects {
public:
    /// The objects of Project; none without one.
    explicit TLiveObjects(const TProject* Project);

    /// Object is one of the project's objects (the project itself included).
    bool Contains(const void* Object) const { return Object && FLive.count(Object) != 0; }
    /// Object is one of the program-wide objects added by AddProgramObjects (the symbol library's
    /// symbols, the loaded stratigraphies' units).
    bool ProgramObject(const void* Object) const { return Object && FProgram.count(Object) != 0; }
    /// Adds a program-wide tree (the symbol library, the stratigraphy cache) with what it owns.
    void AddProgramObjects(const TObject* Root);
    /// Object is kept for undo (a deleted borehole or item and what it owns).
    bool Kept(const void* Object) const { return Object && FKept.count(Object) != 0; }

    /// Every pointer of the project to an object that is not one of its own, as one line each
    /// ("<holder>: <what>"); empty when all are sound.
    QStringList Check() const;
    /// Adds a line to Problems when Object is set and not one of the project's objects.
    /// With ProgramToo, the program-wide objects count as well.
    void Expect(QStringList& Problems, const void* Object, const QString& Holder, bool ProgramToo = false) const;

private:
    enum TSet { sLive, sKept, sProgram };
    void walk(const TObject* Root, TSet Set);
    const TProject* FProject;
    std::unordered_set<const void*> FLive;
    std::unordered_set<const void*> FKept;
    std::unordered_set<const void*> FProgram;
    /// Items of lists that refer to objects owned elsewhere (a section's boreholes), with their list.
    std::vector<std::pair<const TObject*, const TObject*>> FReferences;
    std::vector<const THookPoint*> FHooks;
    std::vector<const TKVItem*> FPlaced;
    std::vector<const TAbstractProfil*> FColumns;
    std::vector<const TBaseDrawing*> FPages;
};

} // namespace kv
