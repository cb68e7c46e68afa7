#pragma once
// The edit commands of the main window: undo, copy, paste, delete and inserting an embedded object,
// on the selection of the current view.

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QStringList>
#include <cstdint>
#include <functional>

class QMimeData;

namespace kv {
class TObject;
class TOLEItem;
class TProject;
} // namespace kv

namespace kv::app {

class ICommandHost;

/// The message of a paste that found nothing it could use.
inline const char* const PasteFailedText = "Einfügen nicht erfolgreich";

class TEditCommands {
public:
    explicit TEditCommands(ICommandHost& Host) : FHost(Host) {}

    /// "Rückgängig": the project as it was before the last command that changed it (its saved bytes),
    /// in the view and at the borehole, section and sheet the user was at then; undo is then off until
    /// the next change. One step only: a second undo has nothing to take back.
    void Undo();
    bool CanUndo() const;
    /// A project was installed (new, opened): it is where undo starts, with nothing to take back.
    void Reset();
    /// The project changed (the modified flag was set): the command doing it is one step, which ends
    /// when the window's event loop turns again (or at the next undo), so that what the command does
    /// after setting the flag belongs to it.
    void Changed();
    /// The command being done changes, beside the project, a setting of the program that the project
    /// follows (the log sheet's form and page): Restore puts the setting back as it was before the
    /// command, when undo takes back the command's step. Dropped when the command leaves the project's
    /// bytes as they were, and when a later step ends.
    void AlsoRestores(std::function<void()> Restore);
    /// A pending change ends its step now.
    void Settle();
    /// A field that writes the project as the user types (gui::TTypedField) wrote it: the writes of
    /// one field edit, from its first key until the field is left, are one step. An edit that brings
    /// the project back to what it was before the edit leaves no step.
    void FieldWrote(const QObject* Field);
    /// The field's edit ended: its next write begins a step of its own.
    void FieldEnded(const QObject* Field);
    /// The window shows its state anew: with no change pending, where the user is now (view,
    /// borehole, section, sheet) is where undo of the next step puts the user back.
    void Follow();
    /// A command added Object (a sign, a well item), which the inspector shows for its values.
    void ObjectAdded(TObject* Object);
    /// The inspector refused a value typed for what it shows (Why: the reason). When that is the
    /// object added last and nothing changed since, the object is not made: its adding is taken back
    /// and the message says why. True then.
    bool ValueRefused(const QString& Why);

    /// "&Kopieren": the table's selection as text when the table has the focus; otherwise a picture of
    /// the view (when the selection asks for one), the selected object and, for the blow-count
    /// diagram, its counts as text, all in one clipboard content.
    void Copy();
    /// What Copy puts on the clipboard now; null when there is nothing to copy.
    QMimeData* CopyData();
    /// "E&infügen": table text into the layer table, an object into the borehole, section or sheet,
    /// a copied borehole as a new borehole.
    void Paste();
    /// "I&nhalte einfügen...": an embedded object of what the user chooses among the clipboard's
    /// offers.
    void PasteSpecial();
    /// "&Löschen".
    void Delete();
    /// A borehole was deleted outside the sheet (in the project overview): as after the window's own
    /// delete, undo brings it back (in every view), and the window shows the project as it is now.
    void BoreholeDeleted();
    /// The window became active again: the embedded objects of the view take back changes made to
    /// their opened content; a change marks the project modified and can be undone.
    void RefreshObjects();
    /// "&Objekt...": a new embedded object through its dialog.
    void InsertObject();

    /// The picture of the current view that a copy carries (1/10 mm at 96 dpi).
    QImage ViewPicture();

    /// "&Eigenschaften": in the legend view the legend's dialog; in the borehole and well views the
    /// active borehole's own dialog, after which the borehole (its well sketch in the well view) is
    /// selected as a whole and shown in the inspector, where it is edited; in the section view the
    /// section itself is shown in the inspector; in the site map the borehole selected on the map
    /// (TMap::EditProfil; without one the map's message), shown in the inspector as in the borehole
    /// view.
    void Properties();
    /// Properties has something to act on in the current view.
    bool CanProperties() const;
    /// "Eigenschaften" of the context menu: the selected item of the borehole or of the well sketch
    /// runs its own dialog (a well element is then filed anew by its depth) and is shown in the
    /// inspector; without a selected item, as Properties.
    void ItemProperties();
    bool CanItemProperties() const;

    /// The embedded object the context menu's "Objekt" acts on: the current item of the section or
    /// the drawing sheet, the selected item of the borehole or the well sketch; null when that is no
    /// embedded object.
    TOLEItem* ContextObject() const;
    /// A verb of the "Objekt" menu: the object performs it; true when it did.
    bool ObjectVerb(int Verb);

private:
    /// After a paste or an inserted object: the inspector shows the new object, the sheet repaints.
    void added();
    /// The project's saved bytes now; empty without a project document.
    QByteArray projectBytes() const;

    ICommandHost& FHost;
    /// The project as the last step left it, and as it was before that step (empty: nothing to undo).
    QByteArray FNow, FBefore;
    /// Where the user was (view, borehole, section, sheet) when those were taken.
    struct TPlace {
        int View = -1;
        int32_t Borehole = -1, Section = -1, Drawing = -1;
    };
    TPlace FNowPlace, FBeforePlace;
    /// What puts back the settings the pending step changed, and those of the step undo takes back.
    std::function<void()> FPendingRestore, FBeforeRestore;
    TPlace place() const;
    /// The names of the boreholes, sections and sheets in list order.
    struct TNames {
        QStringList Boreholes, Sections, Drawings;
    };
    static TNames names(const TProject& P);
    /// The object added by the last step (null when the last step added none), and the count of the
    /// steps ended so far.
    TObject* FAdded = nullptr;
    uint64_t FAddedAt = 0, FSteps = 0;
    /// What the current view has selected: the borehole's or the well's item, the section's or the
    /// sheet's current item.
    TObject* selectedObject() const;
    /// A change was signalled and its step has not ended yet.
    bool FPending = false;
    /// Undo is putting the project back: what it marks as changed is no new step.
    bool FRestoring = false;
    /// Ends a pending step when the event loop turns; lives as long as the commands.
    QObject FContext;
    /// The field whose edit made the pending change; the field whose edit made the last step, and the
    /// count of steps when it did (a later step ends the merging).
    const QObject* FPendingField = nullptr;
    const QObject* FStepField = nullptr;
    uint64_t FStepFieldAt = 0;
    /// What undo took back before the field's step began: undo comes back to it when the edit ends
    /// where it began.
    QByteArray FFieldPrior;
    TPlace FFieldPriorPlace;
    std::function<void()> FFieldPriorRestore;
};

} // namespace kv::app
