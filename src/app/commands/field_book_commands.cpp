/*
 * Moves boreholes between the open project and a field-book database shown in a TBriefcaseForm.
 * Button and drag-and-drop take-overs both end in takeBoreholes, which reads all requested rows
 * into a TProjectImport first and changes the project in one step afterwards. The other direction,
 * SendToBriefcase, writes one borehole and reads the list again. The form is created on first use
 * and its current DatabaseName, not the setting, decides which file is read or written.
 */
#include "app/commands/field_book_commands.h"

#include "app/commands/command_host.h"
#include "core/borehole/borehole.h"
#include "core/borehole/field_book_database.h"
#include "core/foundation/kvd_types.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/project/project.h"
#include "core/settings/settings_variables.h"
#include "gui/project/briefcase_form.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/reason_text.h"
#include "platform/ui/message_service.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>
#include <QWidget>
#include <algorithm>

namespace kv::app {

TFieldBookCommands::TFieldBookCommands(ICommandHost& Host) : FHost(Host) {}

TFieldBookCommands::~TFieldBookCommands() = default;

// An empty setting stays empty instead of turning into the data folder itself; an absolute path is
// returned as it is.
QString TFieldBookCommands::DatabaseName() {
    const QString name = BriefcaseDBFile;
    if (name.isEmpty() || QFileInfo(name).isAbsolute()) return name;
    return QDir(DataFolder()).filePath(name);
}

// The callbacks set here hold this, so the form must not call them after this object is gone.
// Later calls return the same form with its state kept.
gui::TBriefcaseForm* TFieldBookCommands::Form() {
    if (!FForm) {
        FForm = new gui::TBriefcaseForm(FHost.Window());
        FForm->OnExportProfil = [this](QTreeWidget* Source) { TakeFromBriefcase(Source); };
        FForm->OnImportProfil = [this](gui::TBriefcaseForm*, int BoreholeIndex) { SendToBriefcase(BoreholeIndex); };
        // A database changed in the window goes into the setting, so the next Open starts with it.
        FForm->OnDatabaseChanged = [](const QString& Name) { BriefcaseDBFile = Name; };
    }
    return FForm;
}

// The name must be set before ReadFromDatabase, which has no other way to be told the file here. A
// failed read is reported, yet the window is still shown.
void TFieldBookCommands::Open() {
    gui::TBriefcaseForm* f = Form();
    f->SymbolLib = SymbolLibrary;
    f->DatabaseName = DatabaseName();
    f->DeleteAfterTransfer()->setChecked(BriefcaseDelete);
    try {
        f->ReadFromDatabase();
    } catch (const Exception& E) {
        ShowError(ReasonText(E));
    }
    f->show();
    f->raise();
}

void TFieldBookCommands::TakeFromBriefcase(QTreeWidget* Source) {
    // Only the list with this object name holds rows to take; other trees that arrive here are
    // ignored.
    if (!Source || Source->objectName() != QStringLiteral("LVProfils") || !FForm) return;
    takeBoreholes(FForm->SelectedIDs());
}

// Used while hovering and again at the drop, so both apply the same conditions and a list that
// changed in between is noticed.
std::optional<std::vector<int32_t>> TFieldBookCommands::draggedRows(const QMimeData* Data,
                                                                    const QObject* Source) const {
    if (!HostDocument(FHost) || !FForm) return std::nullopt;
    // only the window's own list drags these rows: a drag of this program that names another source is
    // refused, and one from outside (no source) cannot carry the program's drag key
    if (Source) {
        // The source may be the list or a widget inside it, such as its viewport, so descendants
        // are accepted too.
        const auto* widget = qobject_cast<const QWidget*>(Source);
        if (!widget || (widget != FForm->List() && !FForm->List()->isAncestorOf(widget))) return std::nullopt;
    }
    const std::vector<int32_t> listed = FForm->ListedIDs();
    const std::optional<gui::TBriefcaseDrag> drag = gui::BriefcaseDragData(Data, listed.size());
    // Keys mean something only within their own database: key 5 of another file would be a
    // different borehole.
    if (!drag || drag->DatabaseName != FForm->DatabaseName) return std::nullopt;
    // rows the list shows, each once
    std::vector<int32_t> ids;
    // With rows 3, 5 and 8 listed, a drag of 5 and 9 gives just 5. Repeated keys are dropped later
    // by takeBoreholes.
    for (int32_t id : drag->IDs)
        if (std::find(listed.begin(), listed.end(), id) != listed.end()) ids.push_back(id);
    if (ids.empty()) return std::nullopt;
    return ids;
}

bool TFieldBookCommands::NavDragOver(const QMimeData* Data, const QObject* Source) const {
    return draggedRows(Data, Source).has_value();
}

bool TFieldBookCommands::NavDragDrop(const QMimeData* Data, const QObject* Source) {
    const std::optional<std::vector<int32_t>> ids = draggedRows(Data, Source);
    // False means that the drag was refused. Once accepted the answer is true, even if the
    // take-over is then cancelled or fails.
    if (!ids) return false;
    takeBoreholes(*ids);
    return true;
}

// Works in three phases: read everything into import, apply it to the project, then delete the
// taken rows from the field book if wanted. A failure in the first phase needs no undoing, because
// nothing has been changed yet.
void TFieldBookCommands::takeBoreholes(const std::vector<int32_t>& IDs) {
    TProject* p = HostDocument(FHost);
    if (!p || !FForm) return;
    // each key once, in the order given
    std::vector<int32_t> ids;
    // A search instead of sorting keeps the order: 7, 3, 7 becomes 7, 3.
    for (int32_t id : IDs)
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    if (ids.empty()) return;
    // the field book is opened (an Access file read) once for all of them
    std::unique_ptr<IFieldBookReader> book;
    bool readOnly = false;
    try {
        // Asked before reading and remembered, since it decides at the end whether rows may be
        // deleted.
        readOnly = FForm->IsReadOnly();
        book = OpenFieldBookReader(FForm->DatabaseName);
    } catch (const Exception& E) {
        ShowError(ReasonText(E));
        return;
    }
    std::unique_ptr<QProgressDialog> progress;
    if (ids.size() >= LargeTakeOver) {
        progress = std::make_unique<QProgressDialog>(
            QStringLiteral("Bohrungen werden aus dem Feldbuch übernommen …"), QStringLiteral("Abbrechen"), 0,
            int(ids.size()), FHost.Window());
        progress->setWindowTitle(QStringLiteral("Feldbuch"));
        progress->setWindowModality(Qt::WindowModal);
        // Zero shows the dialog at once instead of after Qt's usual delay.
        progress->setMinimumDuration(0);
        progress->setValue(0);
    }
    // every borehole read before the project changes: one that cannot be read, or a cancel, takes none
    TProjectImport import;
    std::vector<int32_t> taken, kept;
    QStringList messages;
    bool refused = false;
    for (size_t i = 0; i < ids.size() && !refused; ++i) {
        if (progress) {
            // For a modal progress dialog setValue also handles waiting events; without it a click
            // on "Abbrechen" would not be seen by the next line.
            progress->setValue(int(i));
            if (progress->wasCanceled()) refused = true;
            if (refused) break;
        }
        const int32_t id = ids[i];
        std::unique_ptr<TProfil> b = p->NewDetachedBorehole();
        if (!b) {
            messages << QStringLiteral("Die Bohrung kann nicht angelegt werden.");
            refused = true;
            break;
        }
        // Messages of all boreholes share one list; comparing its length with this mark tells
        // whether the current one added any.
        const qsizetype said = messages.size();
        bool ok = false;
        try {
            ok = b->ReadFromBriefcase(*book, id, &messages);
        } catch (const Exception& E) {
            messages << ReasonText(E);
        }
        // Three outcomes: read, perhaps with remarks; not read with a message, which stops the
        // whole take-over; not read without one, which means the row is gone and the loop goes on.
        if (ok) {
            taken.push_back(id);
            // a borehole of which something was not taken keeps its row in the field book
            if (messages.size() > said) kept.push_back(id);
            import.Boreholes.push_back(std::move(b));
        } else if (messages.size() > said) {
            refused = true;
        }
        // a row gone from the field book meanwhile is passed over
    }
    progress.reset();
    // The reader is released before the deletion below works on the same database.
    book.reset();
    if (refused) {
        messages << QStringLiteral("Es wurde keine Bohrung übernommen.");
        ShowWarning(messages.join('\n'));
        return;
    }
    // Empty when all the rows had vanished; the project is then not marked as modified.
    if (taken.empty()) return;
    p->ApplyImport(std::move(import));
    FHost.ModifiedAndRepaint();
    FHost.ShowProperties();
    if (p->ViewMode() == vmTable) FHost.TableRefill();
    FHost.UpdateUI();
    // an Access field book keeps what was taken: nothing is written into it
    const bool deleting = FForm->DeleteAfterTransfer()->isChecked() && !readOnly;
    if (!messages.isEmpty())
        ShowWarning(QStringLiteral("Nicht alle Werte des Feldbuchs wurden übernommen:\n") + messages.join('\n') +
                    (deleting ? QStringLiteral("\nDiese Bohrungen bleiben im Feldbuch.") : QString()));
    if (!deleting) return;
    // If rows 4 and 6 were taken and 4 left a remark, kept holds 4 and only 6 is deleted.
    std::vector<int32_t> gone;
    for (const int32_t id : taken)
        if (std::find(kept.begin(), kept.end(), id) == kept.end()) gone.push_back(id);
    if (!gone.empty()) FForm->DeleteBoreholes(gone);
}

void TFieldBookCommands::SendToBriefcase(int BoreholeIndex) {
    TProject* p = HostDocument(FHost);
    if (!p || !FForm) return;
    // A negative index means the active borehole, which may be missing; an index from Count() on
    // gives null and ends the command.
    TProfil* borehole = BoreholeIndex < 0 ? p->Activ() : BoreholeIndex < p->Count() ? p->Profil(BoreholeIndex) : nullptr;
    if (!borehole) return;
    if (FForm->IsReadOnly() && !FForm->OfferOwnFieldBook()) return;
    // Read after the offer, because accepting it may have switched the form to another file.
    const QString db = FForm->DatabaseName;
    // the project row (when this file holds none of the project) and the borehole in one step
    QString why;
    if (!p->SendToBriefcase(db, *borehole, &why)) {
        ShowError(why);
        return;
    }
    try {
        // The borehole is already written here, so an error in this read concerns only the
        // displayed list.
        FForm->ReadFromDatabase();
    } catch (const Exception& E) {
        ShowError(ReasonText(E));
    }
}

} // namespace kv::app
