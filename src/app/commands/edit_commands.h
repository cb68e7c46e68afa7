#pragma once
// The edit commands of the main window: undo, copy, paste, delete and inserting an embedded object,
// on the selection of the current view.

#include <QImage>

class QMimeData;

namespace kv {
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

    /// "Rückgängig": the project's last import is taken back whole (TProject::UndoImport: its
    /// boreholes, the layers it replaced, the header fields), an embedded object's content change
    /// brought back last is taken back, otherwise the project restores what was deleted last; then
    /// undo is off until the next import, delete of an item or borehole or content change.
    void Undo();
    bool CanUndo() const;
    /// A new project or file: nothing to undo.
    void Reset();
    /// An import was applied to the project (TProject::ApplyImport): undo takes it back in one step.
    void Imported();
    /// The same after the layer table's import.
    void LayersReplaced();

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
    /// After a delete: what undo can bring back. Borehole: the delete took a borehole, which undo then
    /// restores whatever the view is.
    void deleted(TProject& P, bool Borehole);

    ICommandHost& FHost;
    bool FCanUndo = false;
    /// The last delete was a borehole's.
    bool FUndoBorehole = false;
};

} // namespace kv::app
