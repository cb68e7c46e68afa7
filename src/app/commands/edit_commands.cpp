#include "app/commands/edit_commands.h"

#include "app/commands/clipboard_object.h"
#include "app/commands/command_host.h"
#include "app/project_link.h"
#include "core/borehole/borehole.h"
#include "core/borehole/well_sketch.h"
#include "core/column/levelling_staff.h"
#include "core/logsymbols/blow_count_diagram.h"
#include "core/logsymbols/ole_item.h"
#include "core/project/cross_section.h"
#include "core/project/drawing_sheet.h"
#include "core/project/placed_items.h"
#include "core/project/project.h"
#include "core/project/project_export.h"
#include "core/project/project_in_use.h"
#include "core/project/site_map.h"
#include "platform/clipboard/clipboard.h"
#include "platform/gdi/picture_file.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/editor_registry.h"
#include "platform/ui/message_service.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace kv::app {

TProject* HostDocument(const ICommandHost& Host) {
    return Host.Project() ? Host.Project()->Document() : nullptr;
}

namespace {

bool isBlowCount(const TDrawItem* Item) {
    return Item && dynamic_cast<const TSchlagzahldiagramm*>(Item) != nullptr;
}

bool isStaff(const TDrawItem* Item) {
    return Item && dynamic_cast<const TStadiaRod*>(Item) != nullptr;
}

} // namespace

QByteArray TEditCommands::projectBytes() const {
    TProject* p = HostDocument(FHost);
    if (!p) return {};
    try {
        return ProjectBytes(*p);
    } catch (const Exception&) {
        // a project that cannot be written cannot be brought back either
        return {};
    }
}

TEditCommands::TPlace TEditCommands::place() const {
    TPlace r;
    TProject* p = HostDocument(FHost);
    if (!p) return r;
    r.View = p->ViewMode();
    r.Borehole = p->IndexOfActiv();
    r.Section = p->CrossSections().IndexOf(p->Schnitt());
    r.Drawing = p->DrawingColl().IndexOf(p->Drawing());
    return r;
}

namespace {

/// The first place where After holds one more entry than Before: what came back; -1 for none.
int32_t cameBack(const QStringList& Before, const QStringList& After) {
    if (After.size() <= Before.size()) return -1;
    for (qsizetype i = 0; i < Before.size(); ++i)
        if (Before[i] != After[i]) return int32_t(i);
    return int32_t(Before.size());
}

} // namespace

TEditCommands::TNames TEditCommands::names(const TProject& P) {
    TNames n;
    for (int32_t i = 0; i < P.Count(); ++i)
        n.Boreholes << P.Profil(i)->Name();
    for (TObject* o : P.CrossSections())
        n.Sections << static_cast<TSchnitt*>(o)->Name();
    for (TObject* o : P.DrawingColl())
        n.Drawings << static_cast<TDrawing*>(o)->Name();
    return n;
}

void TEditCommands::Reset() {
    TOLEItem::ForgetContentChange();
    FAdded = nullptr;
    FPending = false;
    FBefore.clear();
    FBeforePlace = {};
    FPendingRestore = nullptr;
    FBeforeRestore = nullptr;
    FPendingField = FStepField = nullptr;
    FFieldPrior.clear();
    FFieldPriorRestore = nullptr;
    FNow = projectBytes();
    FNowPlace = place();
}

void TEditCommands::Changed() {
    if (FRestoring || FPending) return;
    FPending = true;
    QTimer::singleShot(0, &FContext, [this] {
        Settle();
        FHost.UpdateUI();
    });
}

void TEditCommands::AlsoRestores(std::function<void()> Restore) {
    Changed();
    if (FPending) FPendingRestore = std::move(Restore);
}

void TEditCommands::Settle() {
    if (!FPending) return;
    FPending = false;
    const QObject* field = std::exchange(FPendingField, nullptr);
    std::function<void()> restore = std::move(FPendingRestore);
    FPendingRestore = nullptr;
    QByteArray now = projectBytes();
    // marked as changed with nothing changed (a dialog closed by OK as it was): no step of its own
    if (now.isEmpty() || now == FNow) return;
    if (field && field == FStepField && FStepFieldAt == FSteps && !FBefore.isEmpty()) {
        // one more write of the field edit that made the last step: the step takes it in
        if (now == FBefore) {
            // typed back to what it was: the edit leaves no step, undo takes back the one before
            FNow = std::exchange(FBefore, std::move(FFieldPrior));
            FNowPlace = std::exchange(FBeforePlace, FFieldPriorPlace);
            FBeforeRestore = std::move(FFieldPriorRestore);
            FFieldPriorRestore = nullptr;
            FStepField = nullptr;
            --FSteps;
            return;
        }
        FNow = std::move(now);
        FNowPlace = place();
        return;
    }
    if (field) {
        FFieldPrior = FBefore;
        FFieldPriorPlace = FBeforePlace;
        FFieldPriorRestore = FBeforeRestore;
    }
    FBefore = std::move(FNow);
    FBeforePlace = FNowPlace;
    FBeforeRestore = std::move(restore);
    FNow = std::move(now);
    FNowPlace = place();
    ++FSteps;
    FStepField = field;
    FStepFieldAt = FSteps;
}

void TEditCommands::FieldWrote(const QObject* Field) {
    if (FPending && !FRestoring) FPendingField = Field;
}

void TEditCommands::FieldEnded(const QObject* Field) {
    Settle();
    if (FStepField == Field) FStepField = nullptr;
}

void TEditCommands::Follow() {
    if (!FPending && !FRestoring) FNowPlace = place();
}

void TEditCommands::ObjectAdded(TObject* Object) {
    // the adding is a step of its own, which a refused first value takes back
    Settle();
    FAdded = Object;
    FAddedAt = FSteps;
}

TObject* TEditCommands::selectedObject() const {
    TProject* p = HostDocument(FHost);
    if (!p) return nullptr;
    switch (p->ViewMode()) {
    case vmProfil:
        return p->Activ() ? p->Activ()->ActivItem() : nullptr;
    case vmAusbau:
        return p->Activ() && p->Activ()->Ausbau() ? p->Activ()->Ausbau()->ActivItem() : nullptr;
    case vmSchnitt:
        return p->Schnitt() ? p->Schnitt()->CurItem : nullptr;
    case vmDrawing:
        return p->Drawing() ? p->Drawing()->CurItem : nullptr;
    default:
        return nullptr;
    }
}

bool TEditCommands::ValueRefused(const QString& Why) {
    Settle();
    if (!FAdded || FSteps != FAddedAt || FBefore.isEmpty() || selectedObject() != FAdded) return false;
    // the object never had a value the user gave it: it is not made
    FAdded = nullptr;
    Undo();
    ShowWarning(Why + QStringLiteral("\nDas neue Objekt wurde nicht angelegt."));
    return true;
}

bool TEditCommands::CanUndo() const {
    return HostDocument(FHost) && !TProjectInUse::Any() && (!FBefore.isEmpty() || (FPending && !FNow.isEmpty()));
}

void TEditCommands::Undo() {
    if (!HostDocument(FHost) || TProjectInUse::Any()) return;
    Settle();
    if (FBefore.isEmpty()) return;
    std::unique_ptr<IOpenProject> before = ReadProjectBytes(FBefore, QFileInfo(FHost.Filename()).absolutePath());
    if (!before) return;
    TPlace at = FBeforePlace;
    const TViewMode view = FHost.ViewMode();
    const TNames now = names(*HostDocument(FHost));
    FAdded = nullptr;
    FRestoring = true;
    // the settings the step changed with the project are back before the project shows again
    if (const std::function<void()> restore = std::move(FBeforeRestore)) restore();
    FBeforeRestore = nullptr;
    FHost.ReplaceProject(std::move(before));
    TProject* p = HostDocument(FHost);
    // a borehole, section or sheet that comes back is the one shown
    const TNames then = names(*p);
    if (const int32_t i = cameBack(now.Boreholes, then.Boreholes); i >= 0) at.Borehole = i;
    if (const int32_t i = cameBack(now.Sections, then.Sections); i >= 0) at.Section = i;
    if (const int32_t i = cameBack(now.Drawings, then.Drawings); i >= 0) at.Drawing = i;
    // otherwise the borehole, section and sheet the user was at; the view stays the one the user is in
    if (at.Borehole >= 0 && at.Borehole < p->Count()) p->SetActiv(p->Profil(at.Borehole));
    if (at.Section >= 0 && at.Section < p->CrossSections().Count())
        p->SetSchnitt(static_cast<TSchnitt*>(p->CrossSections().Items(at.Section)));
    if (at.Drawing >= 0 && at.Drawing < p->DrawingColl().Count())
        p->SetDrawing(static_cast<TDrawing*>(p->DrawingColl().Items(at.Drawing)));
    FHost.SetViewMode(view);
    FHost.ModifiedAndRepaint();
    FHost.ShowProperties();
    FRestoring = false;
    FNow = std::move(FBefore);
    FBefore.clear();
    FNowPlace = at;
    FBeforePlace = {};
    FPending = false;
    FPendingField = FStepField = nullptr;
    FFieldPrior.clear();
    FFieldPriorRestore = nullptr;
    FHost.UpdateUI();
}

QImage TEditCommands::ViewPicture() {
    TProject* p = HostDocument(FHost);
    if (!p) return {};
    // everything the view draws, at 96 dots per inch, within a size a picture viewer opens
    const TRect b = p->PictureBounds();
    const int64_t w = int64_t{b.Width()} * 96 / 254, h = int64_t{b.Height()} * 96 / 254;
    if (!RasterSizeAllowed(w, h)) return {};
    return ProjectPictureImage(*p, b, 96);
}

QMimeData* TEditCommands::CopyData() {
    TProject* p = HostDocument(FHost);
    if (!p) return nullptr;
    const TViewMode view = p->ViewMode();
    TProfil* borehole = p->Activ();
    TDrawItem* marked = borehole ? borehole->MarkedItem() : nullptr;
    bool picture = false;
    switch (view) {
    case vmProfil:
    case vmAusbau:
        picture = borehole && (borehole->GetMarked() || (marked && !isBlowCount(marked)));
        break;
    case vmSchnitt:
        picture = p->Schnitt() && !p->Schnitt()->CurItem;
        break;
    case vmKarte:
        picture = true;
        break;
    default:
        break;
    }
    TObject* object = nullptr;
    std::vector<std::pair<QString, QByteArray>> own;
    // The item puts its own formats first (a diagram its picture as EMF and PNG, an embedded object
    // its content); they go into the new content with the object, and a picture of the item stands
    // for the view's.
    auto ownFormats = [&own, &picture](TDrawItem* Item) {
        IClipboardBackend& cb = Clipboard();
        cb.Clear();
        Item->CopyToClipboard();
        for (const QString& mime : cb.Formats())
            if (std::optional<QByteArray> data = cb.GetData(mime)) own.emplace_back(mime, *data);
        if (!own.empty()) picture = false;
    };
    if (view == vmSchnitt)
        object = p->Schnitt() ? p->Schnitt()->CurItem : nullptr;
    else if (view == vmDrawing)
        object = p->Drawing() ? p->Drawing()->CurItem : nullptr;
    else if (borehole && borehole->GetMarked())
        object = borehole;
    else if (marked && !isBlowCount(marked) && !isStaff(marked)) {
        ownFormats(marked);
        object = marked;
    }
    if (auto* ole = dynamic_cast<TOLEItem*>(object); ole && (view == vmSchnitt || view == vmDrawing))
        ownFormats(ole);
    QString text;
    if (borehole && isBlowCount(marked))
        static_cast<const TSchlagzahldiagramm*>(marked)->InsertNumbers(text);
    if (!picture && !object && text.isEmpty()) return nullptr;
    auto* md = new QMimeData;
    for (const auto& [mime, data] : own)
        md->setData(mime, data);
    if (picture)
        if (const QImage img = ViewPicture(); !img.isNull()) md->setImageData(img);
    if (object) md->setData(QString::fromLatin1(KoralVistObjectMime), EncodeClipboardObject(object));
    if (!text.isEmpty()) md->setText(text);
    return md;
}

void TEditCommands::Copy() {
    if (FHost.TableHasFocus()) {
        FHost.TableCopy();
        return;
    }
    if (!HostDocument(FHost)) return;
    // one clipboard content with every format
    if (QMimeData* md = CopyData()) QGuiApplication::clipboard()->setMimeData(md);
    FHost.UpdateUI();
}

void TEditCommands::Paste() {
    TProject* p = HostDocument(FHost);
    if (!p) return;
    const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
    const QString objectMime = QString::fromLatin1(KoralVistObjectMime);
    if (p->ViewMode() == vmTable && clip && clip->hasText()) {
        FHost.TablePaste(clip->text());
        FHost.SetModified();
        return;
    }
    if (clip && clip->hasFormat(objectMime)) {
        TDecodedObject d = DecodeClipboardObject(clip->data(objectMime));
        if (!d.Object) {
            ShowError(QString::fromUtf8(PasteFailedText) + QStringLiteral(": ") + d.Error);
            return;
        }
        if (auto* borehole = dynamic_cast<TProfil*>(d.Object.get())) {
            // the borehole joins the project as a new one, with the copy's content
            if (!p->CopyBorehole(borehole)) {
                ShowInformation(QString::fromUtf8(PasteFailedText));
                return;
            }
        } else if (auto* item = dynamic_cast<TDrawItem*>(d.Object.get())) {
            d.Object.release();
            // a refused item is freed with a message, and the project stays as it was
            if (!p->PasteItem(std::unique_ptr<TDrawItem>(item))) return;
        } else {
            ShowInformation(QString::fromUtf8(PasteFailedText));
            return;
        }
        added();
        return;
    }
    if (OleClipboardMayOffer() && p->PasteOLEItem(false) == 1) {
        added();
        return;
    }
    ShowInformation(QString::fromUtf8(PasteFailedText));
}

void TEditCommands::added() {
    // the pasted or inserted object is the selected one: the inspector shows it at once, as after a click
    FHost.ShowProperties();
    FHost.ModifiedAndRepaint();
    FHost.UpdateUI();
}

void TEditCommands::PasteSpecial() {
    TProject* p = HostDocument(FHost);
    if (!p || !OleClipboardMayOffer()) return;
    if (p->PasteOLEItem(true) == 1) {
        {
            // the window repaints where the dialog was; nothing may close the project meanwhile
            TProjectInUse inUse;
            QCoreApplication::processEvents();
        }
        added();
    }
}

void TEditCommands::RefreshObjects() {
    if (!FHost.Project()) return;
    const uint64_t before = TOLEItem::ContentChanges();
    FHost.Project()->RefreshOLEItems();
    if (TOLEItem::ContentChanges() == before) return;
    FHost.ModifiedAndRepaint();
    FHost.ShowProperties();
    FHost.UpdateUI();
}

void TEditCommands::Delete() {
    TProject* p = HostDocument(FHost);
    if (!p) return;
    const TViewMode view = p->ViewMode();
    if (view == vmTable) {
        FHost.SetModified();
        // rows deleted or cells cleared: one step, which undo takes back
        if (FHost.TableDelete()) FHost.UpdateUI();
        return;
    }
    if (view == vmSchnitt && p->Schnitt()) {
        TSchnitt* section = p->Schnitt();
        if (!section->CurItem || dynamic_cast<TProfilImSchnitt*>(section->CurItem)) {
            if (AskQuestion(QStringLiteral("Profilschnitt <%1> wirklich löschen?").arg(section->Name()),
                            TMsgButtons::YesNo) != mrYes)
                return;
            p->DeleteSchnitt();
            if (p->ViewMode() == vmSchnitt) FHost.SetViewMode(vmSchnitt);
            FHost.ClearProperties();
            FHost.UpdateUI();
            FHost.ModifiedAndRepaint();
            return;
        }
    }
    // a marked borehole that sections or sheets show goes only after the question naming them
    if (view != vmSchnitt && view != vmDrawing && p->Activ() && p->Activ()->GetMarked() &&
        !p->ConfirmDeleteProfil(p->Activ()))
        return;
    p->DeleteItem();
    FHost.ClearProperties();
    FHost.UpdateUI();
    FHost.ModifiedAndRepaint();
}

void TEditCommands::BoreholeDeleted() {
    TProject* p = HostDocument(FHost);
    if (!p) return;
    FHost.ModifiedAndRepaint();
    // the inspector may have shown the borehole that went
    FHost.ShowProperties();
    FHost.UpdateUI();
}

void TEditCommands::InsertObject() {
    TProject* p = HostDocument(FHost);
    if (!p) return;
    if (p->AddOleItem() == 1) added();
}

// --- properties ---

namespace {

/// The column the borehole and well views select in: the borehole, or its well sketch.
TAbstractProfil* viewColumn(TProject& P) {
    TProfil* b = P.Activ();
    if (!b) return nullptr;
    if (P.ViewMode() == vmProfil) return b;
    if (P.ViewMode() == vmAusbau) return b->Ausbau();
    return nullptr;
}

} // namespace

bool TEditCommands::CanProperties() const {
    TProject* p = HostDocument(FHost);
    if (!p) return false;
    switch (p->ViewMode()) {
    case vmLegende:
        return p->Legend != nullptr;
    case vmProfil:
    case vmAusbau:
        return viewColumn(*p) != nullptr;
    case vmSchnitt:
        return p->Schnitt() != nullptr;
    case vmKarte:
        // the borehole selected on the map; without one the map says so
        return p->Map != nullptr;
    default:
        // the log sheet and the table show no inspector; the sheet's stays shown
        return false;
    }
}

void TEditCommands::Properties() {
    TProject* p = HostDocument(FHost);
    if (!p || !CanProperties()) return;
    switch (p->ViewMode()) {
    case vmLegende:
        if (p->EditLegend() == EditChanged) FHost.ModifiedAndRepaint();
        return;
    case vmSchnitt:
        if (p->Schnitt()->ActivateObject(p->Schnitt())) FHost.RepaintSheet();
        FHost.ShowProperties();
        return;
    case vmKarte: {
        // the borehole clicked on the map is the active one; its properties are edited in the
        // inspector, which shows it instead of the map until the map is clicked again
        TMap& map = *p->Map;
        if (map.EditProfil() == EditChanged) FHost.SetModified();
        TProfil* selected = map.SelectedProfil;
        if (!selected || p->IndexOf(selected) < 0) return;
        selected->SetOnApplySettings([this](TObject*) { FHost.RepaintSheet(); });
        p->SetActiv(selected);
        FHost.Project()->SetMapShowsProfil(true);
        FHost.RepaintSheet();
        FHost.ShowProperties();
        FHost.UpdateUI();
        return;
    }
    default:
        break;
    }
    TProfil* b = p->Activ();
    b->SetOnApplySettings([this](TObject*) { FHost.RepaintSheet(); });
    if (b->Edit() == EditChanged) FHost.SetModified();
    // the borehole's settings are edited in the inspector: it is selected as a whole and shown there
    viewColumn(*p)->SetMarked(true);
    FHost.RepaintSheet();
    FHost.ShowProperties();
    FHost.UpdateUI();
}

bool TEditCommands::CanItemProperties() const {
    TProject* p = HostDocument(FHost);
    if (!p) return false;
    TAbstractProfil* column = viewColumn(*p);
    return (column && column->ActivItem()) || CanProperties();
}

void TEditCommands::ItemProperties() {
    TProject* p = HostDocument(FHost);
    if (!p) return;
    TAbstractProfil* column = viewColumn(*p);
    if (!column || !column->ActivItem()) {
        Properties();
        return;
    }
    TProfil* b = p->Activ();
    b->SetOnApplySettings([this](TObject*) { FHost.RepaintSheet(); });
    // in the well view the borehole hands the edit to its sketch, which files the element anew
    if (b->EditItem() == EditChanged) FHost.SetModified();
    FHost.RepaintSheet();
    FHost.ShowProperties();
}

TOLEItem* TEditCommands::ContextObject() const {
    TProject* p = HostDocument(FHost);
    if (!p) return nullptr;
    TDrawItem* item = nullptr;
    switch (p->ViewMode()) {
    case vmSchnitt:
        item = p->Schnitt() ? p->Schnitt()->CurItem : nullptr;
        break;
    case vmDrawing:
        item = p->Drawing() ? p->Drawing()->CurItem : nullptr;
        break;
    default:
        item = p->Activ() ? p->Activ()->MarkedItem() : nullptr;
        break;
    }
    return dynamic_cast<TOLEItem*>(item);
}

bool TEditCommands::ObjectVerb(int Verb) {
    TOLEItem* object = ContextObject();
    if (!object || Verb < 0 || Verb >= object->VerbList().size() || !object->DoVerb(Verb)) return false;
    FHost.ModifiedAndRepaint();
    return true;
}

} // namespace kv::app
