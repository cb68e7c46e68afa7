/*
 * Holds a project in memory and moves it to and from its file. The object is itself the list of
 * boreholes; sections, drawings, map, legend and title block hang beside it and refer to boreholes
 * by raw pointer, so a borehole, section or drawing must be let go of before it leaves its list.
 * Open builds a fresh project, reads the file into memory, checks magic and version, reads the
 * fields in fixed order and then turns stored positions back into pointers. SaveToStream writes
 * the same order in the newest format. Single-step undo rests on FRestoreState, with a deleted
 * borehole parked in FOldProfil.
 */
#include "core/project/project.h"

#include "core/borehole/borehole.h"
#include "core/column/draw_item.h"
#include "core/documents/log_sheet.h"
#include "core/documents/title_block.h"
#include "core/foundation/damaged_file.h"
#include "core/foundation/field_ranges.h"
#include "core/foundation/file_format.h"
#include "core/foundation/foreign_paths.h"
#include "core/foundation/leaving.h"
#include "core/foundation/object_dumper.h"
#include "core/foundation/page_setup.h"
#include "core/foundation/stored_numbers.h"
#include "core/foundation/stream_strings.h"
#include "core/project/background_picture.h"
#include "core/project/cross_section.h"
#include "core/project/drawing_sheet.h"
#include "core/project/section_name.h"
#include "core/project/site_map.h"
#include "core/settings/init_info.h"
#include "core/settings/settings_variables.h"
#include "core/settings/stratigraphy_files.h"
#include "core/settings/text_file_decoding.h"
#include "platform/rtl/atomic_save.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/read_file.h"
#include "platform/rtl/reason_text.h"
#include "platform/rtl/regular_file.h"
#include "platform/rtl/stream.h"
#include "platform/ui/message_service.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>

namespace kv {

// One byte 0x0A followed by the ten characters of the name makes 11 bytes. The length is given
// explicitly because LoadFromStream reads and compares exactly 11 bytes, without a terminating
// zero.
const QByteArray ProjectFileMagic("\x0a"
                                  "Koral Vist",
                                  11);

namespace {

const char* const NewProjectName = "Neues Projekt";

void setupFont(TStreamFont& F, const QString& Name, int32_t Height, bool Bold, bool Italic) {
    F.SetFontName(Name);
    F.SetFontHeight(Height);
    F.SetBold(Bold);
    F.SetItalic(Italic);
}

} // namespace

// The new project gets one section and one drawing, but no borehole: CreateNewBoreHole or a load
// brings those. The section collection has to exist before newSection, the map and AddDrawing,
// which all use it.
TProject::TProject()
    : TObjectList(true, 0), FKopf(std::make_unique<TKopf>("Kopf")), FName(NewProjectName),
      FBearbeiter(DefaultUser), FDatum(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat)),
      FUseBoreholeAppendix(kv::UseBoreholeAppendix), FSchnittColl(std::make_unique<TObjectList>(true, 5)),
      FDrawingColl(std::make_unique<TObjectList>(true, 5)) {
    setupFont(BigFont, MainFontName, MainFontHeight, MainFontBold, MainFontItalic);
    setupFont(NormalFont, ProfilFontName, ProfilFontHeight, ProfilFontBold, ProfilFontItalic);
    FSchnitt = newSection("Neuer Profilschnitt");
    // The map keeps working with the collection passed here, as the drawings do, so FSchnittColl
    // is emptied and refilled on loading but not replaced by another object.
    Map = std::make_unique<TMap>(this, FSchnittColl.get());
    // the map's sheet draws its frame and the title block around and over the map
    Map->OnGetSheetAround = [this] {
        const TPageSetup& setup = Map->PageSetup();
        const TRect sheet = setup.Sheet(), frame = setup.Frame();
        // Left and top are taken over as they are, while right and bottom become distances from
        // the sheet's edge: a sheet ending at 2100 with a frame ending at 2000 gives a right
        // margin of 100. The subtraction runs in 64 bits so that extreme coordinates cannot
        // overflow before Clamp32 brings the result back.
        const TRect margin{frame.Left, frame.Top, Clamp32(int64_t{sheet.Right} - frame.Right),
                           Clamp32(int64_t{sheet.Bottom} - frame.Bottom)};
        return TMap::TSheetAround{frame, GetKopf()->BlockRect(TPoint{sheet.Right, sheet.Bottom}, margin)};
    };
    Verzeichnis = std::make_unique<TVerzeichnis>();
    Legend = std::make_unique<TLegend>(this);
    // These callbacks capture this, so they are valid only while the project lives at its present
    // address.
    Legend->OnGetBoxHeight = [this] { return GetBoxHeight(); };
    Legend->OnGetBoxAlign = [this] { return GetBoxAlign(); };
    fDrawing = AddDrawing();
}

TProject::~TProject() {
    // whatever outside the model holds a part of the project lets go first
    LetGo(TLeaveKind::Project, this);
    // the documents, sheets and sections refer to the boreholes: they go first
    Legend.reset();
    Verzeichnis.reset();
    Map.reset();
    FDrawingColl.reset();
    FSchnittColl.reset();
    // A borehole kept for undo is no longer in the list, so FreeAll would not reach it.
    FOldProfil.reset();
    // Done here rather than left to the base class: the boreholes point to BigFont and NormalFont,
    // which as members are already destroyed when the base destructor runs.
    FreeAll();
}

// The cast is unchecked. It holds because ReadData refuses a list with objects of another class
// and the other insertions here take a TProfil.
TProfil* TProject::Profil(int32_t Index) const {
    return static_cast<TProfil*>(Items(Index));
}

// Gives the zero-based position in the list, or -1 for something that is not in it. Addresses are
// compared; Item itself is not dereferenced.
int32_t TProject::SerialNumberOf(const void* Item) const {
    for (int32_t i = 0; i < Count(); ++i)
        if (Items(i) == Item) return i;
    return -1;
}

// Ties a borehole to the project's fonts, callbacks and view. It consists of assignments, so it
// may run again on a borehole already bound, as CopyBorehole does after its load. It has to run
// for each borehole that enters the list, since otherwise deleting one of its layers would not
// reach the sections.
void TProject::bindBorehole(TProfil* P) {
    P->SetMainFont(&BigFont);
    P->SetProfilFont(&NormalFont);
    // A borehole may have no Ausbau; where there is one, it needs the fonts and the update
    // callback for itself.
    if (TAbstractProfil* well = P->Ausbau()) {
        well->SetMainFont(&BigFont);
        well->SetProfilFont(&NormalFont);
        well->OnUpdateUI = FOnUpdateUI;
    }
    P->OnUpdateUI = FOnUpdateUI;
    P->OnGetKopf = [this] { return GetKopf(); };
    P->OnGetSerialNumber = [this](void* Item) { return SerialNumberOf(Item); };
    // The sections are walked at the time of the call, so those added after the binding are
    // included.
    P->OnDeletingLayer = [this](TDrawItem* Layer) {
        for (TObject* o : *FSchnittColl) static_cast<TSchnitt*>(o)->DeleteLayer(Layer);
    };
    // a borehole that joins the project answers for the view the project shows
    P->SetViewMode(FViewMode);
}

// Each borehole and its Ausbau hold their own copy of the callback, so a new one has to be handed
// to all of them, not just stored here.
void TProject::SetOnUpdateUI(const TNotifyEvent& Value) {
    FOnUpdateUI = Value;
    for (TObject* o : *this) {
        auto* p = static_cast<TProfil*>(o);
        p->OnUpdateUI = Value;
        if (p->Ausbau()) p->Ausbau()->OnUpdateUI = Value;
    }
}

// --- active borehole and view ---

void TProject::SetActiv(TProfil* Value) {
    // A borehole not yet in the list joins it here and from then on belongs to the project. Null
    // is allowed and leaves no borehole active.
    if (Value && IndexOf(Value) < 0) {
        Add(Value);
        bindBorehole(Value);
    }
    FProfil = Value;
    if (FOnUpdateUI) {
        // Called after FProfil is set, so a listener that asks the project for the active borehole
        // gets the new one.
        FOnUpdateUI(nullptr);
        if (Value) {
            Value->OnUpdateUI = FOnUpdateUI;
            if (Value->Ausbau()) Value->Ausbau()->OnUpdateUI = FOnUpdateUI;
        }
    }
    // Undo of a layer or symbol is carried out on FProfil and would hit the wrong borehole after a
    // switch, so it is dropped. Undo of a whole borehole does not depend on the active one and
    // stays.
    if (FRestoreState != rsProfil) FRestoreState = rsNone;
}

int32_t TProject::GetIndexOfActiv() const {
    return FProfil ? IndexOf(FProfil) : -1;
}

// The mode goes to all boreholes, not just the active one. Entering the legend recalculates it
// from the present boreholes; entering the drawing view starts with nothing marked.
void TProject::SetViewMode(TViewMode Value) {
    FViewMode = Value;
    for (TObject* o : *this)
        static_cast<TProfil*>(o)->SetViewMode(Value);
    if (Value == vmLegende) Legend->Refresh();
    if (Value == vmDrawing && fDrawing) fDrawing->UnmarkItems();
}

// The list in which the position counts depends on the view: drawings, sections or, in the other
// views, boreholes. SetSelection takes its index in the same way.
int32_t TProject::IndexOfSelected() const {
    if (FViewMode == vmDrawing) return FDrawingColl->IndexOf(fDrawing);
    if (FViewMode == vmSchnitt) return FSchnittColl->IndexOf(FSchnitt);
    return GetIndexOfActiv();
}

// Index counts in the list of the current view. In contrast to SetActiv, the assignment does not
// call FOnUpdateUI and leaves FRestoreState as it is.
void TProject::SetSelection(int32_t Index) {
    if (FViewMode == vmDrawing) {
        fDrawing = static_cast<TDrawing*>(FDrawingColl->Items(Index));
        return;
    }
    if (FViewMode == vmSchnitt) {
        FSchnitt = static_cast<TSchnitt*>(FSchnittColl->Items(Index));
        return;
    }
    FProfil = Profil(Index);
}

// --- boreholes ---

std::unique_ptr<TProfil> TProject::NewDetachedBorehole() {
    // The result belongs to the caller and is neither listed nor bound, yet it already points to
    // this project's fonts and so must not outlive the project. An Exception while building it
    // becomes null, which CreateNewBoreHole passes on.
    try {
        auto p = std::make_unique<TProfil>(&BigFont, &NormalFont, FAnlage, FBearbeiter, FEnclosureForm,
                                           FAnlageAusbau, FUseBoreholeAppendix);
        p->SetDateText(FDatum);
        p->SetName(TAbstractProfil::NewColumnName());
        return p;
    } catch (const Exception&) {
        return nullptr;
    }
}

TProfil* TProject::CreateNewBoreHole() {
    std::unique_ptr<TProfil> p = NewDetachedBorehole();
    if (!p) return nullptr;
    // Ownership moves from the unique_ptr to the list. Since Add comes first, SetActiv finds the
    // borehole in the list and does not add it a second time.
    TProfil* raw = p.release();
    Add(raw);
    bindBorehole(raw);
    SetActiv(raw);
    return raw;
}

// Copies by storing Source into memory and loading that into a new borehole, which also becomes
// the active one. With a null Source the result is simply a new borehole.
TProfil* TProject::CopyBorehole(TProfil* Source) {
    TProfil* p = CreateNewBoreHole();
    if (p && Source) {
        TMemoryStream ms;
        Source->Store(ms);
        // Storing leaves the position at the end; without going back to 0 the load would find
        // nothing to read.
        ms.SetPosition(0);
        p->Load(ms);
        // Bound once more because the load comes after the binding in CreateNewBoreHole, and the
        // Ausbau present now needs the fonts and callbacks too.
        bindBorehole(p);
    }
    return p;
}

QStringList TProject::PagesShowing(const TProfil* P) const {
    QStringList pages;
    // a section lists its boreholes among its objects
    for (TObject* o : *FSchnittColl)
        if (auto* sec = dynamic_cast<TSchnitt*>(o); sec && sec->IndexOf(P) >= 0)
            pages << QStringLiteral("Profilschnitt <%1>").arg(sec->Name());
    for (TObject* o : *FDrawingColl) {
        auto* d = static_cast<TDrawing*>(o);
        // The const_cast serves FindItem's parameter type. A drawing is listed once, even if both
        // searches find the borehole.
        auto* q = const_cast<TProfil*>(P);
        if (d->FindItem(q, false) >= 0 || d->FindItem(q, true) >= 0)
            pages << QStringLiteral("Zeichnung <%1>").arg(d->Name());
    }
    return pages;
}

// Answers true without asking when AProfil is null or no section or drawing shows it. DeleteProfil
// does not ask by itself, so a caller that wants the question has to put it first.
bool TProject::ConfirmDeleteProfil(const TProfil* AProfil) const {
    const QStringList pages = AProfil ? PagesShowing(AProfil) : QStringList();
    if (pages.isEmpty()) return true;
    // Both values go into one arg call, which replaces the placeholders in a single pass: a
    // borehole name that itself contains "%2" stays as typed.
    const QString text =
        QStringLiteral("Die Bohrung <%1> wird gezeigt in:\n%2\n\nSie wird dort entfernt; \"Rückgängig\" bringt "
                       "sie nur in die Liste der Bohrungen zurück. Bohrung <%1> wirklich löschen?")
            .arg(AProfil->Name(), pages.join(QLatin1Char('\n')));
    return AskQuestion(text, TMsgButtons::YesNo) == mrYes;
}

// Takes the borehole out of the list and out of whatever here points to it, without freeing it;
// the caller becomes the owner. Returns its former position, or -1 if it is null or not listed.
int32_t TProject::takeOutBorehole(TProfil* AProfil) {
    const int32_t index = AProfil ? IndexOf(AProfil) : -1;
    if (index < 0) return -1;
    // the window and the automation let go of it and of what it owns
    LetGo(TLeaveKind::Borehole, AProfil);
    // From here on the list is shorter, so the sections below, which are handed the project, see
    // the positions of the remaining boreholes.
    Delete(index);
    if (Map->SelectedProfil == AProfil) Map->SelectedProfil = nullptr;
    if (Verzeichnis->Profil() == AProfil) Verzeichnis->SetProfil(nullptr);
    std::erase(FSelectedProfils, AProfil);
    for (TObject* o : *FDrawingColl)
        static_cast<TDrawing*>(o)->RemoveProfilOrCS(AProfil, nullptr);
    for (TObject* o : *FSchnittColl)
        static_cast<TSchnitt*>(o)->RemoveProfilOrCS(AProfil, this);
    // If the active borehole went, its predecessor takes over: removing position 2 activates
    // position 1, removing position 0 activates the new first one, and an emptied list leaves
    // null. Another active borehole stays active.
    if (FProfil == AProfil) FProfil = Count() > 0 ? Profil(index > 0 ? index - 1 : 0) : nullptr;
    return index;
}

void TProject::DeleteProfil(TProfil* AProfil) {
    // Checked before anything is touched, so a call with a foreign or null pointer does not cost
    // the borehole kept for undo.
    if (!AProfil || IndexOf(AProfil) < 0) return;
    // it is kept for undo, in place of one kept before
    FOldProfil.reset();
    FOldProfilIndex = -1;
    const int32_t index = takeOutBorehole(AProfil);
    // An emptied project gets a fresh borehole at once, so views have one to show. If creating it
    // fails, the list stays empty and FProfil null.
    if (Count() == 0) {
        TProfil* p = CreateNewBoreHole();
        if (p) p->SetDateText(FDatum);
    }
    // kept for undo, which brings it back into the list (not onto the sections and sheets it left)
    FOldProfil.reset(AProfil);
    FOldProfilIndex = index;
    // Set last, because SetActiv inside CreateNewBoreHole resets the other restore states to
    // rsNone.
    FRestoreState = rsProfil;
}

void TProject::DeleteProfilByIndex(int32_t Index) {
    DeleteProfil(Profil(Index));
}

// Deletes what is marked in the current view. Drawings and sections manage their own undo, so
// FRestoreState is touched only for the borehole views.
void TProject::DeleteItem() {
    if (FViewMode == vmDrawing) {
        if (fDrawing) fDrawing->DeleteCurItem();
        return;
    }
    if (FViewMode == vmSchnitt) {
        if (FSchnitt) FSchnitt->DeleteCurItem();
        return;
    }
    if (!FProfil) return;
    // A marked borehole takes precedence over a marked item inside it.
    if (FProfil->GetMarked()) {
        DeleteProfil(FProfil);
        return;
    }
    TDrawItem* item = FProfil->MarkedItem();
    if (!item) {
        // With nothing marked there is nothing to undo afterwards, and an older undo step is given
        // up as well.
        FRestoreState = rsNone;
        return;
    }
    // This diagram is not removed but switched off, so no undo step is recorded and an earlier one
    // remains.
    if (item->ClassName() == "TSchlagzahldiagramm") {
        FProfil->SetShowSchlagzahl(false);
        return;
    }
    // a layer's hooked points are released on its way out (the borehole's OnDeletingLayer)
    FRestoreState = FProfil->DeleteMarkedItem();
}

void TProject::DeleteLayers(const QList<int32_t>& Indexes) {
    if (FProfil) FRestoreState = FProfil->DeleteLayers(Indexes);
}

// True means that a borehole, layer or symbol came back. In the drawing and section views the page
// restores its own item and the answer is false in either case.
bool TProject::RestoreItem() {
    if (FViewMode == vmDrawing) {
        if (fDrawing) fDrawing->RestoreItem();
        return false;
    }
    if (FViewMode == vmSchnitt) {
        if (FSchnitt) FSchnitt->RestoreItem();
        return false;
    }
    bool result = false;
    if (FRestoreState == rsProfil && FOldProfil) {
        result = RestoreProfil();
    } else if ((FRestoreState == rsLayer || FRestoreState == rsSymbol) && FProfil) {
        FProfil->RestoreItem();
        result = true;
    }
    // Cleared whether or not something was restored: a second call without a new deletion does
    // nothing.
    FRestoreState = rsNone;
    return result;
}

bool TProject::RestoreProfil() {
    if (FRestoreState != rsProfil || !FOldProfil) return false;
    // back at its old place, so the serial numbers of the others are as before
    TProfil* p = FOldProfil.release();
    // The list may have shrunk since the deletion, so the old position is held to 0..Count: a
    // borehole from position 4 that meets a list of 2 is inserted at 2, the end.
    Insert(std::clamp(FOldProfilIndex, 0, Count()), p);
    // While out of the list it missed changes of the callback and of the view mode, which are
    // passed on to listed boreholes only.
    bindBorehole(p);
    // The insertion moves the boreholes behind it by one, so the positions held by the sections
    // have to be worked out again.
    RebuildCSIndex();
    FOldProfilIndex = -1;
    FRestoreState = rsNone;
    SetActiv(p);
    return true;
}

// --- sections ---

TSchnitt* TProject::newSection(const QString& Name) {
    // The section belongs to FSchnittColl once it is added. FSchnitt is not changed here; the
    // callers decide whether the new section becomes the current one.
    auto* sec = new TSchnitt();
    sec->SetName(Name);
    sec->SetOnGetStandardFont([this] { return GetStandardFont(); });
    FSchnittColl->Add(sec);
    return sec;
}

int32_t TProject::AddSchnitt() {
    // The name is chosen before the new section is in the collection, so it is not compared with
    // itself.
    FSchnitt = newSection(UnusedSectionName(*FSchnittColl, QStringLiteral("Neuer Profilschnitt")));
    return 1;
}

void TProject::DeleteSchnitt() {
    if (FSchnitt) {
        // The order matters: outside holders let go, then the drawings drop their references, and
        // only then is the section freed. No undo is kept on this path.
        LetGo(TLeaveKind::Section, FSchnitt);
        for (TObject* o : *FDrawingColl)
            static_cast<TDrawing*>(o)->RemoveProfilOrCS(FSchnitt, nullptr);
        FSchnittColl->FreeObject(FSchnitt);
    }
    // Also replaces the pointer just freed. There is always a current section afterwards, if need
    // be a new one with an empty name.
    FSchnitt =
        FSchnittColl->Count() > 0 ? static_cast<TSchnitt*>(FSchnittColl->First()) : newSection(QString());
}

// Sections work with pointers but store positions, so this has to run after a change of the
// borehole order and before the sections are written.
void TProject::RebuildCSIndex() {
    for (TObject* o : *FSchnittColl)
        static_cast<TSchnitt*>(o)->UpdateProfilIndex(this);
}

// --- drawings ---

TDrawing* TProject::AddDrawing() {
    // As with newSection, the collection takes ownership and the caller sets fDrawing. The drawing
    // gets both collections because it can show boreholes and sections.
    auto* d = new TDrawing();
    d->SetBoreholeCollection(this);
    d->SetCrossSectionCollection(FSchnittColl.get());
    FDrawingColl->Add(d);
    return d;
}

void TProject::DeleteDrawing() {
    if (fDrawing) {
        LetGo(TLeaveKind::Drawing, fDrawing);
        FDrawingColl->FreeObject(fDrawing);
    }
    // Keeps at least one drawing in the project and replaces the pointer that was just freed.
    fDrawing = FDrawingColl->Count() > 0 ? static_cast<TDrawing*>(FDrawingColl->First()) : AddDrawing();
}

// --- queries ---

void TProject::RefreshUsedStratList() {
    // All boreholes report into the same list; without clearing it first, entries no longer used
    // by any of them would remain.
    UsedStratList.clear();
    for (TObject* o : *this)
        static_cast<TProfil*>(o)->RefreshUsedStratList(&UsedStratList);
}

// --- file ---

QString TProject::StatusMessage(TProjectLoadStatus Status, uint16_t Major, uint16_t Minor) {
    switch (Status) {
    case lsNotAProject:
        return "Diese Datei ist keine Koral Vist Datei";
    case lsNewerVersion:
        return QString(
                   "Verkehrte Versionsnummer von Koral Vist\r\nProgrammversion: %1.%2\r\nDateiversion: %3.%4")
            .arg(ProgramFileVersionMajor)
            .arg(ProgramFileVersionMinor)
            .arg(Major)
            .arg(Minor);
    // Other failures get no text here, since Open takes their message from the exception.
    default:
        return QString();
    }
}

// Either Project is set and Status is lsOk, or Project is null and Message gives the reason. A
// project read only halfway is destroyed with the local pointer and does not reach the caller.
TProjectOpenResult TProject::Open(const QString& FileName) {
    TProjectOpenResult r;
    auto p = std::make_unique<TProject>();
    try {
        r.Status = p->LoadFromStream(FileName);
    } catch (const EFOpenError& e) {
        r.Status = lsCannotOpen;
        r.Message = ReasonText(e);
        return r;
    } catch (const Exception& e) {
        r.Status = lsDamaged;
        r.Message = ReasonText(e);
        return r;
    }
    if (r.Status != lsOk) {
        r.Message = StatusMessage(r.Status, p->fReadMajor, p->fReadMinor);
        return r;
    }
    // Set directly instead of through SetActiv: the borehole is already bound and this new project
    // has no update callback yet.
    if (p->Count() > 0) p->FProfil = p->Profil(0);
    r.Project = std::move(p);
    return r;
}

TProjectLoadStatus TProject::LoadFromStream(const QString& FileName) {
    // The readers take their many small fields from memory: the file is read whole, in large pieces up
    // to its end, instead of one file call for every field.
    std::vector<uint8_t> bytes;
    {
        // no more than a project may hold: a file under /proc that yields without end is refused at
        // the bound instead of filling the memory
        TReadableFile f(FileName, ReadBound::Project);
        // as many bytes as the file has now, then on to its end should it have grown meanwhile
        bytes.resize(static_cast<size_t>(f.SizeKnown() ? f.Size() : 0));
        // Cut down to what Read delivered, so a file that became shorter leaves no tail of zeros
        // to be read as data.
        bytes.resize(static_cast<size_t>(f.Read(bytes.data(), static_cast<int64_t>(bytes.size()))));
        // Pieces of 65536 bytes. If the size is not known, the buffer above is empty and this loop
        // reads the whole file.
        std::vector<uint8_t> piece(1 << 16);
        for (int64_t n; (n = f.Read(piece.data(), static_cast<int64_t>(piece.size()))) > 0;)
            bytes.insert(bytes.end(), piece.begin(), piece.begin() + n);
    }
    // Declared outside the try so that the handler can still name the position at which reading
    // stopped.
    TMemoryStream m(std::move(bytes));
    ObjectReadFailure() = {};
    TakeHeldNotes(); // of a reading before
    // Begins only after the file has been read: a failure to open it reaches Open unchanged and
    // becomes lsCannotOpen, while a failure below is rethrown as EReadError and becomes lsDamaged.
    try {
        const TProjectLoadStatus status = LoadFromStream(m, QFileInfo(FileName).absolutePath());
        // a project opened prints its log sheet on the orientation its form is made for; the bytes of
        // an earlier step (undo) keep the page they held
        if (status == lsOk && InitInfo) LogPageSetUp()->SetOrientation(LogFormOrientation(LayerListStyle));
        // values beyond their fields' bounds were held to them: said once, the project opens
        const QStringList held = TakeHeldNotes();
        if (status == lsOk && !held.isEmpty()) ShowInformation(HeldNotesMessage(FileName, held));
        // bytes after the project's end are not taken silently
        if (status == lsOk && m.Position() < m.Size()) ShowWarning(TrailingBytesText(FileName, m.Position(), m.Size()));
        return status;
    } catch (const Exception& e) {
        throw EReadError(DamagedFileMessage(QStringLiteral("Die Projektdatei"), FileName, e.Message(),
                                            m.Position(), m.Size()));
    }
}

TProjectLoadStatus TProject::LoadFromStream(TStream& S, const QString& ProjectFolder) {
    ResetFileFormat();
    fReadMajor = fReadMinor = 0;
    QByteArray magic(11, '\0');
    // A short or foreign header is reported by status, not by exception, and leaves the project's
    // contents untouched.
    if (S.Read(magic.data(), 11) != 11 || magic != ProjectFileMagic) return lsNotAProject;
    // The low half is the major and the high half the minor number: 0x00010007 gives major 7 and
    // minor 1.
    const uint32_t version = S.ReadUInt32(); // the version word: two halves, compared below
    const uint16_t major = static_cast<uint16_t>(version & 0xFFFF);
    const uint16_t minor = static_cast<uint16_t>(version >> 16);
    fReadMajor = major;
    fReadMinor = minor;
    // A higher minor number counts only within the same major one: a program at 7.1 would refuse
    // 7.2 and 8.0 but read 7.0 and 6.5. The numbers are kept beforehand so that Open can show
    // them.
    if (major > ProgramFileVersionMajor ||
        (major == ProgramFileVersionMajor && minor > ProgramFileVersionMinor)) {
        return lsNewerVersion;
    }
    {
        // The guard puts the file's version where ReadData and its FileAtLeast tests look for it,
        // for the length of this block.
        TFileFormatGuard guard(major, minor);
        // where a picture the file names is looked for when its stored path names nothing
        PictureSearchFolder() = ProjectFolder;
        // The search folder is shared state; the destructor empties it even when ReadData throws,
        // so it does not leak into a later reading.
        struct TForget {
            ~TForget() { PictureSearchFolder().clear(); }
        } forget;
        ReadData(S);
    }
    RelinkStratigraphy(ProjectFolder);
    return lsOk;
}

// Elsewhere the sections are cast without a check. Refusing foreign objects right after reading is
// what makes those casts valid.
void TProject::checkSections() {
    for (TObject* o : *FSchnittColl)
        if (!dynamic_cast<TSchnitt*>(o))
            throw EReadError(
                QString("Die Projektdatei enthält statt eines Profilschnitts ein Objekt der Klasse %1")
                    .arg(o->ClassName()));
}

// Reads the page format of files before 3.0: two single bytes, then width, height and the margins
// top, left, right, bottom. These six numbers have 2 bytes each if Small, otherwise 4, so the
// block takes 14 or 26 bytes.
void TProject::readOldPageBlock(TStream& S, bool Small, TPageSetup& Page) {
    const int32_t orientation = ReadHeldWhole(S, ranges::PageOrientation, TStored::Byte);
    const int32_t paper = ReadHeldWhole(S, ranges::PaperIndex, TStored::Byte);
    const TStored width = Small ? TStored::Int16 : TStored::Int32;
    int32_t v[6];
    for (int i = 0; i < 6; ++i)
        v[i] = ReadHeldWhole(S, i < 2 ? ranges::PaperSize : ranges::PageMargin, width);
    // Any stored value other than poLandscape counts as portrait.
    Page.SetOrientation(orientation == poLandscape ? poLandscape : poPortrait);
    Page.SetPaperSize(paper);
    // The sizes are read in any case, to keep the stream in step, but they apply only to a
    // user-defined paper.
    if (Page.PaperSize() == pdUser) {
        Page.SetSizeX(v[0]);
        Page.SetSizeY(v[1]);
    }
    Page.SetMarginTop(v[2]);
    Page.SetMarginLeft(v[3]);
    Page.SetMarginRight(v[4]);
    Page.SetMarginBottom(v[5]);
}

// The order of the reads is the file format; for the newest version it has to match WriteData
// field by field. Each version test adds what came with that version: a 6.0 file has drawings and
// page setups, but no appendix settings, reference system or legend.
void TProject::ReadData(TStream& S) {
    const uint16_t major = FileVersionMajor, minor = FileVersionMinor;
    TPageSetup oldPage;
    const bool hadOldPage = !FileAtLeast30;
    FSchnittColl->FreeAll();
    // Pointed to a section just freed; relinkAfterRead sets it again.
    FSchnitt = nullptr;
    if (FileAtLeast20) {
        FName = ReadStr(S, FileAtLeast70);
        FAnlage = ReadStr(S, FileAtLeast70);
        FDatum = ReadStr(S, FileAtLeast70);
        FBearbeiter = ReadStr(S, FileAtLeast70);
        FAz = ReadStr(S, FileAtLeast70);
        FBericht = ReadStr(S, FileAtLeast70);
        if (!FileAtLeast30) readOldPageBlock(S, false, oldPage);
        BigFont.Load(S);
        NormalFont.Load(S);
        // Sections, and the drawings further down, come before the boreholes in the file, so their
        // references can only be resolved in relinkAfterRead.
        FSchnittColl->ReadData(S);
        // Set after the reading, so that it holds whatever value ReadData left in the flag.
        FSchnittColl->DestroyObjects = true;
        checkSections();
        readMapBlock(S);
        if (FileAtLeast30) {
            Client = ReadStr(S, FileAtLeast70);
            FEnclosureForm = ReadStr(S, FileAtLeast70);
            FKopf->Load(S);
            LogPageSetUp()->Load(S);
            LegendPageSetUp()->Load(S);
        }
        if (FileAtLeast50) {
            FDrawingColl->FreeAll();
            fDrawing = nullptr;
            FDrawingColl->ReadData(S);
            FDrawingColl->DestroyObjects = true;
            for (TObject* o : *FDrawingColl)
                if (!dynamic_cast<TDrawing*>(o))
                    throw EReadError(
                        QString("Die Projektdatei enthält statt einer Zeichnung ein Objekt der Klasse %1")
                            .arg(o->ClassName()));
        }
        if (FileAtLeast65) {
            FUseBoreholeAppendix = S.ReadBool();
            FAnlageAusbau = ReadStr(S, FileAtLeast70);
        }
        if (FileAtLeast71) FBezugsSystem = ReadHeldWhole(S, ranges::ReferenceSystem);
    } else {
        // Files before 2.0 have short strings and the 2-byte page block, and they contain neither
        // a map nor any of the later fields.
        FName = ReadShortStr(S);
        FAnlage = ReadShortStr(S);
        FDatum = ReadShortStr(S);
        FBearbeiter = ReadShortStr(S);
        FAz = ReadShortStr(S);
        FBericht = ReadShortStr(S);
        readOldPageBlock(S, true, oldPage);
        BigFont.Load(S);
        NormalFont.Load(S);
        FSchnittColl->ReadData(S);
        FSchnittColl->DestroyObjects = true;
        checkSections();
    }
    // boreholes: the project's own list
    TObjectList::ReadData(S);
    DestroyObjects = true;
    for (TObject* o : *this)
        if (!dynamic_cast<TProfil*>(o))
            throw EReadError(QString("Die Projektdatei enthält statt einer Bohrung ein Objekt der Klasse %1")
                                 .arg(o->ClassName()));
    if (FileAtLeast70) Legend->Load(S);
    // Before 7.1 the legend takes the project's value, even in a 7.0 file whose legend has just
    // been loaded.
    if (!FileAtLeast71) Legend->SetAnlage(FAnlage);
    if (major == 1) Map->SetAnlage(FAnlage);
    relinkAfterRead(major, minor, hadOldPage, oldPage);
}

// Completes what the file cannot hold: callbacks, pointers, and values that older versions kept
// once for the whole project. Boreholes come first, then the sections that refer to them, then the
// drawings that refer to both.
void TProject::relinkAfterRead(uint16_t Major, uint16_t Minor, bool HadOldPage, const TPageSetup& OldPage) {
    for (TObject* o : *this) {
        auto* p = static_cast<TProfil*>(o);
        bindBorehole(p);
        if (Major == 1 && Minor == 0) p->SetDateText(FDatum);
        if (Major == 1) {
            p->SetBearbeiter(FBearbeiter);
            p->SetAnlage(FAnlage);
        }
    }
    for (TObject* o : *FSchnittColl) {
        auto* sec = static_cast<TSchnitt*>(o);
        // Turns the stored positions into pointers, so it needs the complete borehole list in file
        // order.
        sec->GetProfilsFromIndex(this);
        sec->RefreshLayerPoints();
        if (Major == 1) sec->SetAnlage(FAnlage);
        sec->UpdateProfilIndex(this);
        // Sections created by the reader did not pass through newSection and lack this callback.
        sec->SetOnGetStandardFont([this] { return GetStandardFont(); });
    }
    FSchnitt =
        FSchnittColl->Count() > 0 ? static_cast<TSchnitt*>(FSchnittColl->First()) : newSection(QString());
    // Makes sure that First below finds a drawing. The new one is then initialised in the same
    // loop as those from the file.
    if (FDrawingColl->Count() == 0) fDrawing = AddDrawing();
    for (TObject* o : *FDrawingColl)
        static_cast<TDrawing*>(o)->InitalizeItems(this, FSchnittColl.get());
    fDrawing = static_cast<TDrawing*>(FDrawingColl->First());
    // Old files had one page format for everything; it is copied to each borehole, section, the
    // legend and the map.
    if (HadOldPage) {
        auto apply = [&OldPage](TPageSetup* P) {
            if (!P) return;
            P->SetOrientation(OldPage.Orientation());
            P->SetPaperSize(OldPage.PaperSize());
            if (OldPage.PaperSize() == pdUser) {
                P->SetSizeX(OldPage.SizeX());
                P->SetSizeY(OldPage.SizeY());
            }
            P->SetMargin(OldPage.Margin());
        };
        for (TObject* o : *this)
            apply(static_cast<TProfil*>(o)->PageSetup());
        apply(LegendPageSetUp());
        for (TObject* o : *FSchnittColl)
            apply(static_cast<TSchnitt*>(o)->PageSetup());
        apply(&Map->PageSetup());
        // The log sheet does not take the old format but gets fixed values: A4 portrait with
        // margins of 25 left, 28 top and 10 right and bottom.
        TPageSetup* log = LogPageSetUp();
        log->SetOrientation(poPortrait);
        log->SetPaperSize(pdDINA4);
        log->SetMarginLeft(25);
        log->SetMarginTop(28);
        log->SetMarginRight(10);
        log->SetMarginBottom(10);
    }
}

// Looks for each borehole's file at the stored path, then beside the project, then in the data
// folder; the first hit wins. If none exists, the stored path stays unchanged and nothing is
// loaded.
void TProject::RelinkStratigraphy(const QString& ProjectFolder) {
    for (TObject* o : *this) {
        auto* p = static_cast<TProfil*>(o);
        const QString stored = p->StratigraphieDatei();
        if (stored.isEmpty()) continue;
        QString candidate;
        if (QFileInfo::exists(stored)) {
            candidate = stored;
        } else {
            // the stored path may be one of another machine: the bare name, with either separator
            const QString name = BareFileName(stored);
            const QString beside = ProjectFolder.isEmpty() ? QString() : QDir(ProjectFolder).filePath(name);
            // Joined without a separator, so DataFolder() has to end with one.
            const QString inData = DataFolder() + name;
            if (!beside.isEmpty() && QFileInfo::exists(beside))
                candidate = beside;
            else if (QFileInfo::exists(inData))
                candidate = inData;
            // The found path replaces the stored one in the borehole and is written with the next
            // save.
            if (!candidate.isEmpty()) p->SetStratigraphieDatei(candidate);
        }
        if (!candidate.isEmpty() && StratFiles) StratFiles->GetStratalist(candidate);
    }
}

// Writes the newest format only, without version tests. A field added here needs its counterpart
// at the same place in ReadData, behind a test for the version that introduces it.
void TProject::WriteData(TStream& S) {
    WriteStr(S, FName);
    WriteStr(S, FAnlage);
    WriteStr(S, FDatum);
    WriteStr(S, FBearbeiter);
    WriteStr(S, FAz);
    WriteStr(S, FBericht);
    BigFont.Store(S);
    NormalFont.Store(S);
    RebuildCSIndex(); // the sections store their boreholes' present positions
    FSchnittColl->WriteData(S);
    writeMapBlock(S);
    WriteStr(S, Client);
    WriteStr(S, FEnclosureForm);
    FKopf->Store(S);
    LogPageSetUp()->Store(S);
    LegendPageSetUp()->Store(S);
    FDrawingColl->WriteData(S);
    S.WriteBool(FUseBoreholeAppendix);
    WriteStr(S, FAnlageAusbau);
    S.WriteInt32(FBezugsSystem);
    TObjectList::WriteData(S);
    // the legend stores what the project uses now, whether it was shown since the last change or not
    Legend->Refresh();
    Legend->Store(S);
}

void TProject::readMapBlock(TStream& S) {
    Map->Load(S);
}
void TProject::writeMapBlock(TStream& S) {
    Map->Store(S);
}

namespace {
/// Keeps a copy of FileName as its backup "NAME.BAK" beside its real place: the copy is written beside
/// it and renamed over the earlier backup, so a copy that fails leaves the earlier backup as it was. A
/// link, folder, pipe or device at the backup's name is refused (and the save with it), never written
/// through.
void writeBackup(const QString& FileName) {
    const QString backup = SideFileNameWithExtension(FileName, QStringLiteral(".BAK"));
    const QString text =
        QStringLiteral("Sicherungskopie \"%1\" kann nicht angelegt werden: %2 Das Projekt wurde nicht gespeichert.");
    QByteArray data;
    // The earlier contents are read completely before the backup is touched; if that fails, the
    // exception ends the save.
    if (QString why; !TryReadFileBytes(FileName, ReadBound::Project, data, &why))
        throw EWriteError(text.arg(backup, why));
    SaveSideFileAtomically(backup, data.constData(), data.size(), text, text);
}
} // namespace

// The shared version numbers are set to the current format first, since a project read before may
// have been older. The project is then written to memory, so an exception from WriteData comes
// before any file is touched.
void TProject::SaveToStream(const QString& FileName) {
    FileVersionMajor = static_cast<uint16_t>(CurrentFileVersion() & 0xFFFF);
    FileVersionMinor = static_cast<uint16_t>(CurrentFileVersion() >> 16);
    TMemoryStream ms;
    ms.WriteBuffer(ProjectFileMagic.constData(), ProjectFileMagic.size());
    ms.WriteUInt32(CurrentFileVersion());
    WriteData(ms);
    // the new contents go to a temporary file beside the old one, which is renamed over it only once
    // they are all on disk; the backup is made in between, so every failure leaves both as they were
    SaveFileAtomically(FileName, ms.Memory(), ms.Size(), QStringLiteral("Datei \"%1\" kann nicht angelegt werden: %2"),
                       QStringLiteral("Datei \"%1\" kann nicht geschrieben werden: %2"), [&] {
                           // beside the project's real place, where the save puts the new file
                           if (CreateBackup && QFileInfo::exists(FileName)) writeBackup(FileName);
                       });
}

// Lists the state for comparison by eye or tool, with the boreholes last through the base class.
// Verzeichnis appears here although WriteData does not store it.
void TProject::DumpFields(TObjectDumper& D) const {
    D.Field("Name", FName);
    D.Field("Anlage", FAnlage);
    D.Field("Datum", FDatum);
    D.Field("Bearbeiter", FBearbeiter);
    D.Field("AZ", FAz);
    D.Field("Bericht", FBericht);
    D.Field("Client", Client);
    D.Field("EnclosureForm", FEnclosureForm);
    D.Field("UseBoreholeAppendix", FUseBoreholeAppendix);
    D.Field("AnlageAusbau", FAnlageAusbau);
    D.Field("BezugsSystem", FBezugsSystem);
    D.Object("Kopf", FKopf.get());
    D.Object("Profilschnitte", FSchnittColl.get());
    D.Object("Zeichnungen", FDrawingColl.get());
    D.Object("Lageplan", Map.get());
    D.Object("Schichtenverzeichnis", Verzeichnis.get());
    D.Object("Legende", Legend.get());
    TObjectList::DumpFields(D);
}

} // namespace kv
