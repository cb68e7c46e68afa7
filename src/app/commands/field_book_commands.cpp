#include "app/commands/field_book_commands.h"

#include "app/commands/command_host.h"
#include "core/borehole/borehole.h"
#include "core/borehole/field_book_database.h"
#include "core/foundation/kvd_types.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/project/project.h"
#include "core/settings/settings_variables.h"
#include "gui/project/briefcase_form.h"
#include "platform/ui/message_service.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QWidget>

namespace kv::app {

TFieldBookCommands::TFieldBookCommands(ICommandHost& Host) : FHost(Host) {}

TFieldBookCommands::~TFieldBookCommands() = default;

QString TFieldBookCommands::DatabaseName() {
    const QString name = BriefcaseDBFile;
    if (name.isEmpty() || QFileInfo(name).isAbsolute()) return name;
    return QDir(DataFolder()).filePath(name);
}

gui::TBriefcaseForm* TFieldBookCommands::Form() {
    if (!FForm) {
        FForm = new gui::TBriefcaseForm(FHost.Window());
        FForm->OnExportProfil = [this](QTreeWidget* Source) { TakeFromBriefcase(Source); };
        FForm->OnImportProfil = [this](gui::TBriefcaseForm*, int BoreholeIndex) { SendToBriefcase(BoreholeIndex); };
        FForm->OnDatabaseChanged = [](const QString& Name) { BriefcaseDBFile = Name; };
    }
    return FForm;
}

void TFieldBookCommands::Open() {
    gui::TBriefcaseForm* f = Form();
    f->SymbolLib = SymbolLibrary;
    f->DatabaseName = DatabaseName();
    f->DeleteAfterTransfer()->setChecked(BriefcaseDelete);
    try {
        f->ReadFromDatabase();
    } catch (const Exception& E) {
        ShowError(E.Message());
    }
    f->show();
    f->raise();
}

void TFieldBookCommands::TakeFromBriefcase(QTreeWidget* Source) {
    if (!Source || Source->objectName() != QStringLiteral("LVProfils") || !FForm) return;
    takeBoreholes(FForm->SelectedIDs());
}

bool TFieldBookCommands::NavDragOver(const QMimeData* Data, const QObject* Source) const {
    if (!HostDocument(FHost) || !FForm) return false;
    // within the program only the window's list drags these rows
    if (Source && Source != FForm->List() && !FForm->List()->isAncestorOf(qobject_cast<const QWidget*>(Source)))
        return false;
    const std::optional<gui::TBriefcaseDrag> drag = gui::BriefcaseDragData(Data);
    return drag && !drag->IDs.empty() && drag->DatabaseName == FForm->DatabaseName;
}

bool TFieldBookCommands::NavDragDrop(const QMimeData* Data, const QObject* Source) {
    if (!NavDragOver(Data, Source)) return false;
    takeBoreholes(gui::BriefcaseDragData(Data)->IDs);
    return true;
}

void TFieldBookCommands::takeBoreholes(const std::vector<int32_t>& IDs) {
    TProject* p = HostDocument(FHost);
    if (!p || !FForm) return;
    std::vector<int32_t> taken;
    QStringList messages;
    for (int32_t id : IDs) {
        TProfil* before = p->Activ();
        TProfil* b = p->CreateNewBoreHole();
        if (!b) continue;
        bool ok = false;
        try {
            ok = b->ReadFromBriefcase(FForm->DatabaseName, id, &messages);
        } catch (const Exception& E) {
            messages << E.Message();
        }
        if (ok) {
            taken.push_back(id);
            continue;
        }
        // nothing of a borehole that could not be read stays in the project
        p->Remove(b);
        delete b;
        p->SetActiv(before);
    }
    if (!taken.empty()) {
        FHost.ModifiedAndRepaint();
        FHost.ShowProperties();
        if (p->ViewMode() == vmTable) FHost.TableRefill();
        FHost.UpdateUI();
        // an Access field book keeps what was taken: nothing is written into it
        if (FForm->DeleteAfterTransfer()->isChecked() && !FForm->IsReadOnly()) FForm->DeleteBoreholes(taken);
    }
    if (!messages.isEmpty()) ShowWarning(messages.join('\n'));
}

void TFieldBookCommands::SendToBriefcase(int BoreholeIndex) {
    TProject* p = HostDocument(FHost);
    if (!p || !FForm) return;
    TProfil* borehole = BoreholeIndex < 0 ? p->Activ() : BoreholeIndex < p->Count() ? p->Profil(BoreholeIndex) : nullptr;
    if (!borehole) return;
    if (FForm->IsReadOnly() && !FForm->OfferOwnFieldBook()) return;
    const QString db = FForm->DatabaseName;
    if (p->bcProjectID() < 0) {
        QString why;
        if (!p->WriteToBriefcase(db, &why)) {
            ShowError(why);
            return;
        }
    }
    try {
        borehole->WriteToBriefcase(db, p->bcProjectID());
        FForm->ReadFromDatabase();
    } catch (const Exception& E) {
        ShowError(E.Message());
    }
}

} // namespace kv::app
