/*
 * Runs the symbol editor's main window: a tree of symbols in seven kind groups over one
 * TSymbolList, which the window owns. A command from a menu, a button, a key or a drop changes the
 * library first, then RefreshSymbolList builds the rows anew and the wanted symbol is selected
 * again. The rows hold bare symbol addresses, so after a symbol is freed or the library replaced,
 * the tree must be refilled before a row's symbol is used. FHasName and FName steer saving, and
 * FIsModified makes QueryUnsaved ask before the library is given up.
 */
#include "symboleditor/symbol_editor_window.h"

#include "platform/rtl/number_input.h"

#include "core/foundation/file_format.h"
#include "core/foundation/kvd_types.h"
#include "core/foundation/object_list.h"
#include "core/foundation/shipped_data.h"
#include "platform/clipboard/clipboard.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/editor_registry.h"
#include "platform/ui/message_service.h"
#include "symboleditor/about_box.h"
#include "symboleditor/language_menu.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

namespace kv::symed {

namespace {
constexpr int SymbolRole = Qt::UserRole;
const char* const FormCaption = "Koral Vist Symboleditor";

// Gives the symbol whose address RefreshSymbolList stored in the row. A group row has no such
// data, so its value converts to 0 and the result is null, by which callers tell groups from
// symbols.
TSymbol* symbolOf(const QTreeWidgetItem* Item) {
    if (!Item) return nullptr;
    return reinterpret_cast<TSymbol*>(Item->data(0, SymbolRole).value<quintptr>());
}

bool clipboardHasObject() {
    return GetClipboardData(ObjectClipboardFormat).has_value();
}
} // namespace

// --- the list view ---

TSymbolListView::TSymbolListView(TMainForm* Form) : QTreeWidget(Form), FForm(Form) {
    setColumnCount(2);
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::CopyAction);
    setDropIndicatorShown(true);
    setUniformRowHeights(true);
    setContextMenuPolicy(Qt::CustomContextMenu);
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::Stretch);
    header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
}

void TSymbolListView::dragEnterEvent(QDragEnterEvent* E) {
    // source() is null for a drag that comes from another program, so only drags begun in a tree
    // widget of this process are accepted. dragMoveEvent repeats the test, since acceptance is
    // decided anew as the pointer moves.
    if (qobject_cast<QTreeWidget*>(E->source())) {
        E->setDropAction(Qt::CopyAction);
        E->accept();
    } else {
        E->ignore();
    }
}

void TSymbolListView::dragMoveEvent(QDragMoveEvent* E) {
    if (qobject_cast<QTreeWidget*>(E->source())) {
        E->setDropAction(Qt::CopyAction);
        E->accept();
    } else {
        E->ignore();
    }
}

void TSymbolListView::dropEvent(QDropEvent* E) {
    // Copy, never move: the view must not remove the dragged row itself; the list is refilled after
    // the drag has ended.
    E->setDropAction(Qt::CopyAction);
    E->accept();
    DropAt(E->position().toPoint());
}

bool TSymbolListView::DropAt(QPoint Pos) {
    TSymbol* target = symbolOf(itemAt(Pos));
    // The data of the drag is not read: with single selection the dragged row is the selected one.
    // A drop on a group row or on the empty area has no target and changes nothing.
    TSymbol* dragged = FForm->SelectedSymbol();
    if (!target || !dragged) return false;
    // The zero timer fires only after this handler has returned to an event loop, so
    // RefreshSymbolList does not delete rows the view is still working with. Either symbol may
    // have gone by then, hence the look through ItemOf, which compares addresses and reads no
    // symbol. With FForm as context the call lapses when the window is destroyed.
    QTimer::singleShot(0, FForm, [form = FForm, dragged, target] {
        if (form->ItemOf(dragged) && form->ItemOf(target)) form->DropSymbol(dragged, target);
    });
    return true;
}

void TSymbolListView::keyPressEvent(QKeyEvent* E) {
    if (E->key() == Qt::Key_Delete) {
        FForm->DeleteSymbol();
        return;
    }
    QTreeWidget::keyPressEvent(E);
}

void InstallUserData() {
    InstallShippedData(ShippedDataFolder(), DataFolder());
}

// --- the main window ---

TMainForm::TMainForm(QWidget* Parent) : QMainWindow(Parent) {
    FSymbollist = std::make_unique<TSymbolList>();
    FIsModified = false;
    FName = NewLibraryName;
    pathToCHM = QCoreApplication::applicationDirPath() + "/symboleditor.chm";
    // The order counts: retranslateUi writes to the controls, and RefreshSymbolList needs both
    // FSymbollist and the group rows that createControls makes.
    createControls();
    retranslateUi();
    RefreshSymbolList();
    UpdateMenuState();
    resize(560, 640);
}

TMainForm::~TMainForm() = default;

void TMainForm::createControls() {
    auto* bar = addToolBar(QString());
    bar->setObjectName("ToolBar");
    bar->setMovable(false);
    BitBtn1 = new QToolButton(this);
    BtnProp = new QToolButton(this);
    for (QToolButton* b : {BitBtn1, BtnProp}) {
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        bar->addWidget(b);
    }
    connect(BitBtn1, &QToolButton::clicked, this, &TMainForm::NewSymbol);
    connect(BtnProp, &QToolButton::clicked, this, &TMainForm::EditProperties);

    SymbolListView = new TSymbolListView(this);
    setCentralWidget(SymbolListView);
    // The index of a group is the Kind of its symbols. ItemIsEnabled alone keeps a group row from
    // being selected, dragged or dropped on. Spanning works only for an item already in a tree,
    // which the parent passed to the constructor ensures.
    for (int k = 0; k < 7; ++k) {
        auto* g = new QTreeWidgetItem(SymbolListView);
        g->setFlags(Qt::ItemIsEnabled);
        g->setFirstColumnSpanned(true);
        QFont f = g->font(0);
        f.setBold(true);
        g->setFont(0, f);
        g->setForeground(0, QColor(0, 51, 153));
        FGroups[k] = g;
    }
    { // the image of the environmental group: a green leaf
        QPixmap leaf(16, 16);
        leaf.fill(Qt::transparent);
        QPainter p(&leaf);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0, 100, 0), 1));
        p.setBrush(QColor(60, 170, 60));
        p.drawEllipse(QRectF(2.5, 4.5, 11, 7));
        p.drawLine(QPointF(1, 15), QPointF(8, 8));
        FGroups[skUser1]->setIcon(0, QIcon(leaf));
    }
    connect(SymbolListView, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* Item) {
        if (symbolOf(Item)) EditProperties();
    });
    connect(SymbolListView, &QTreeWidget::itemClicked, this, &TMainForm::UpdateMenuState);
    connect(SymbolListView, &QTreeWidget::itemSelectionChanged, this, &TMainForm::UpdateMenuState);

    // Adds an action with empty text; retranslateUi supplies the wording, so an action added here
    // needs its line there too.
    auto act = [this](QMenu* M, auto Slot, QKeySequence Key = {}) {
        QAction* a = M->addAction(QString());
        if (!Key.isEmpty()) a->setShortcut(Key);
        connect(a, &QAction::triggered, this, Slot);
        return a;
    };
    FileMenu = menuBar()->addMenu(QString());
    ActNew = act(FileMenu, &TMainForm::NewLibraryClick);
    ActOpen = act(FileMenu, &TMainForm::OpenClick);
    ActSave = act(FileMenu, [this] { Save(); });
    ActSaveAs = act(FileMenu, [this] { SaveAs(); });
    FileMenu->addSeparator();
    ActSEP = act(FileMenu, &TMainForm::CreateSEPTable);
    LanguageSubMenu = FileMenu->addMenu(QString());
    // The object is a QObject child of LanguageSubMenu and is held by this pointer as well.
    // Members are destroyed before the QMainWindow base deletes its children, so the pointer
    // deletes it first and it drops out of the menu's child list instead of being deleted twice.
    FLanguages = std::make_unique<TLanguageMenu>(LanguageSubMenu);
    FileMenu->addSeparator();
    ActExit = act(FileMenu, [this] { close(); });

    EditMenu = menuBar()->addMenu(QString());
    ActCopy = act(EditMenu, &TMainForm::CopySymbol, QKeySequence(Qt::CTRL | Qt::Key_C));
    ActPaste = act(EditMenu, &TMainForm::PasteSymbol, QKeySequence(Qt::CTRL | Qt::Key_V));
    EditMenu->addSeparator();
    ActCopyTable = act(EditMenu, &TMainForm::CopyTable);
    connect(EditMenu, &QMenu::aboutToShow, this, &TMainForm::UpdateMenuState);

    SymbolMenu = menuBar()->addMenu(QString());
    ActSymbolNew = act(SymbolMenu, &TMainForm::NewSymbol);
    ActSymbolDelete = act(SymbolMenu, &TMainForm::DeleteSymbol);
    ActSymbolProps = act(SymbolMenu, &TMainForm::EditProperties);
    connect(SymbolMenu, &QMenu::aboutToShow, this, &TMainForm::UpdateMenuState);

    HelpMenu = menuBar()->addMenu(QString());
    ActHelpContents = act(HelpMenu, [this] { ShowHelp(1000); });
    ActInfo = act(HelpMenu, &TMainForm::ShowAbout);

    PopupMenu = new QMenu(this);
    PopupCopy = act(PopupMenu, &TMainForm::CopySymbol);
    PopupPaste = act(PopupMenu, &TMainForm::PasteSymbol);
    connect(SymbolListView, &QWidget::customContextMenuRequested, this, [this](const QPoint& P) {
        UpdateMenuState();
        PopupMenu->popup(SymbolListView->viewport()->mapToGlobal(P));
    });
    if (QClipboard* cb = QGuiApplication::clipboard())
        connect(cb, &QClipboard::dataChanged, this, &TMainForm::UpdateMenuState);
}

void TMainForm::retranslateUi() {
    if (!FCaptionIsFile) setWindowTitle(tr(FormCaption));
    BitBtn1->setText(tr("Neues Symbol"));
    BtnProp->setText(tr("Eigenschaften"));
    SymbolListView->setHeaderLabels({tr("Bezeichnung"), tr("ID")});
    // The order is that of Kind, 0 to 6, as RefreshSymbolList indexes FGroups. QT_TR_NOOP only
    // marks the texts for the translation tools; the lookup happens in tr below, anew at each
    // language change.
    const char* groups[] = {QT_TR_NOOP("Schicht, ohne Icon"),
                            QT_TR_NOOP("Lockergesteine"),
                            QT_TR_NOOP("Festgesteine"),
                            QT_TR_NOOP("Sonstige Symbole"),
                            QT_TR_NOOP("Umweltgeologie"),
                            QT_TR_NOOP("Benutzerdefiniert"),
                            QT_TR_NOOP("Ausbau")};
    for (int k = 0; k < 7; ++k)
        FGroups[k]->setText(0, tr(groups[k]));
    FileMenu->setTitle(tr("&Datei"));
    ActNew->setText(tr("&Neu"));
    ActOpen->setText(tr("Ö&ffnen..."));
    ActSave->setText(tr("&Speichern"));
    ActSaveAs->setText(tr("Speichern &unter..."));
    ActSEP->setText(tr("SEP-&Tabelle erzeugen"));
    LanguageSubMenu->setTitle(tr("Sprache"));
    ActExit->setText(tr("&Beenden"));
    EditMenu->setTitle(tr("&Bearbeiten"));
    ActCopy->setText(tr("&Kopieren"));
    ActPaste->setText(tr("&Einfügen"));
    ActCopyTable->setText(tr("&Tabelle kopieren"));
    SymbolMenu->setTitle(tr("Symbol"));
    ActSymbolNew->setText(tr("Neu..."));
    ActSymbolDelete->setText(tr("Löschen..."));
    ActSymbolProps->setText(tr("Eigenschaften"));
    HelpMenu->setTitle(tr("Hilfe"));
    ActHelpContents->setText(tr("&Inhalt"));
    ActInfo->setText(tr("In&fo"));
    PopupCopy->setText(tr("Kopieren"));
    PopupPaste->setText(tr("Einfügen"));
}

void TMainForm::changeEvent(QEvent* E) {
    // Qt sends LanguageChange when a translator is installed or removed, which is how a choice in
    // TLanguageMenu reaches the texts here.
    if (E->type() == QEvent::LanguageChange) retranslateUi();
    // The clipboard may have changed while another window was active, so the paste actions are
    // brought up to date on return.
    if (E->type() == QEvent::ActivationChange && isActiveWindow()) UpdateMenuState();
    QMainWindow::changeEvent(E);
}

void TMainForm::setCaption(const QString& Caption) {
    FCaptionIsFile = true;
    setWindowTitle(Caption);
}

// --- the library ---

bool TMainForm::Open(const QString& AFilename, bool isV97) {
    std::unique_ptr<TSymbolList> lib;
    QString error;
    {
        // in every case afterwards: the flags and the library version words at rest
        struct TRestore {
            ~TRestore() {
                ResetFileFormat();
                SymbolFileVersionMajor = SymbolFileVersionMajorCurrent;
                SymbolFileVersionMinor = SymbolFileVersionMinorCurrent;
            }
        } restore;
        TakeHeldNotes(); // of a reading before
        try {
            if (isV97) {
                lib = TSymbolList::CreateFromStream(AFilename);
            } else {
                TFileFormatGuard oldLayout(1, 0); // 16-bit counts and coordinates
                lib = TSymbolList::CreateFromStream(AFilename);
            }
        } catch (const Exception& e) {
            error = e.Message();
        } catch (const std::bad_alloc&) {
            // std::bad_alloc derives from std::exception, so it must be caught first, or the user
            // would see only the bare what() text.
            error = tr("Nicht genügend Speicher, um \"%1\" zu lesen.").arg(AFilename);
        } catch (const std::exception& e) {
            error = QString::fromLocal8Bit(e.what());
        }
    }
    const QStringList held = TakeHeldNotes();
    if (!lib) {
        ShowError(error); // the library shown before stays
        return false;
    }
    // values beyond what a symbol holds were held to the bounds: said once, the library opens
    if (!held.isEmpty()) ShowInformation(HeldNotesMessage(AFilename, held));
    // Frees the library shown until now. Until RefreshSymbolList runs, the rows still hold the
    // addresses of its symbols, so no step in between may read a symbol through SelectedSymbol.
    FSymbollist = std::move(lib);
    FName = AFilename;
    FHasName = true;
    FIsModified = false; // the flag belongs to the library shown
    setCaption(QFileInfo(AFilename).fileName());
    RefreshSymbolList();
    UpdateMenuState();
    return true;
}

bool TMainForm::QueryUnsaved() {
    // True means that the caller may give up the library. On "yes" the result is that of Save, so
    // a cancelled file dialog or a reported write error holds the caller back too.
    if (!FIsModified) return true;
    switch (
        AskQuestion(tr("Änderungen von \"%1\" speichern?").arg(windowTitle()), TMsgButtons::YesNoCancel)) {
    case mrYes:
        return Save();
    case mrNo:
        return true;
    default:
        return false;
    }
}

void TMainForm::OpenClick() {
    if (!QueryUnsaved()) return;
    bool isV97 = true;
    QString file = ChooseOpenFile ? ChooseOpenFile(isV97) : chooseOpenFile(isV97);
    if (!file.isEmpty()) Open(file, isV97);
}

void TMainForm::NewLibraryClick() {
    if (!QueryUnsaved()) return;
    FSymbollist = std::make_unique<TSymbolList>();
    FName = NewLibraryName;
    // Without a name the next Save goes through SaveAs and asks for a file, although FName holds
    // the default name.
    FHasName = false;
    FIsModified = false;
    FCaptionIsFile = false;
    setWindowTitle(tr(FormCaption));
    RefreshSymbolList();
    UpdateMenuState();
}

bool TMainForm::writeLibrary() {
    try {
        FSymbollist->SaveToStream(FName);
    } catch (const Exception& e) {
        ShowError(e.Message());
        return false;
    }
    FIsModified = false;
    return true;
}

bool TMainForm::Save() {
    if (!FHasName) return SaveAs();
    return writeLibrary();
}

bool TMainForm::SaveAs() {
    QString file = ChooseSaveFile ? ChooseSaveFile(FName) : chooseSaveFile(FName);
    if (file.isEmpty()) return false;
    FName = file;
    FHasName = true;
    setCaption(QFileInfo(file).fileName());
    return writeLibrary();
}

QString TMainForm::chooseOpenFile(bool& isV97) {
    QFileDialog dlg(this, tr("Öffnen"));
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setDefaultSuffix("SYB");
    QStringList filters{tr("Koral Vist 97 o. 2000 Symboldatei") + " (*.syb *.SYB)",
                        tr("Koral Vist 1.x Symboldatei") + " (*.syb *.SYB)"};
    dlg.setNameFilters(filters);
    if (FHasName) dlg.setDirectory(QFileInfo(FName).absolutePath());
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
    // Both filters match the same *.syb files, so the extension cannot tell the layouts apart and
    // the chosen filter decides. Only the second one gives false, and Open then reads the older
    // layout.
    isV97 = dlg.selectedNameFilter() != filters[1];
    return dlg.selectedFiles().first();
}

QString TMainForm::chooseSaveFile(const QString& Current) {
    QFileDialog dlg(this, tr("Speichern unter"));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setDefaultSuffix("SYB");
    dlg.setNameFilter(tr("Koral Vist 2000 Symboldatei") + " (*.syb *.SYB)");
    if (FHasName)
        dlg.selectFile(Current);
    else
        dlg.selectFile(QFileInfo(Current).fileName());
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
    return dlg.selectedFiles().first();
}

// --- the list ---

void TMainForm::RefreshSymbolList() {
    // After DeleteSymbol or Open this may be the address of a symbol already freed. It is only
    // looked up in the list at the end and must not be read here.
    const TSymbol* keep = SelectedSymbol();
    SymbolListView->setUpdatesEnabled(false);
    for (QTreeWidgetItem* g : FGroups)
        qDeleteAll(g->takeChildren());
    for (int32_t i = 0; i < FSymbollist->Count(); ++i) {
        TSymbol* s = FSymbollist->Symbol(i);
        if (!s) continue;
        // A Kind of 7 or more, say 9, is listed in group 0, since FGroups ends at index 6; the
        // symbol's own Kind is left as it is.
        int k = s->Kind < 7 ? s->Kind : 0;
        auto* item = new QTreeWidgetItem(FGroups[k]);
        item->setText(0, s->NameHBA);
        item->setText(1, QString::number(s->ID));
        item->setData(0, SymbolRole, QVariant::fromValue(reinterpret_cast<quintptr>(s)));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled |
                       Qt::ItemIsDropEnabled);
    }
    for (QTreeWidgetItem* g : FGroups) {
        g->setHidden(g->childCount() == 0);
        g->setExpanded(true);
    }
    SymbolListView->setUpdatesEnabled(true);
    if (keep && FSymbollist->IndexOf(keep) >= 0) SelectSymbol(keep);
}

QTreeWidgetItem* TMainForm::ItemOf(const TSymbol* S) const {
    if (!S) return nullptr;
    for (QTreeWidgetItem* g : FGroups)
        for (int i = 0; i < g->childCount(); ++i)
            if (symbolOf(g->child(i)) == S) return g->child(i);
    return nullptr;
}

TSymbol* TMainForm::SelectedSymbol() const {
    const QList<QTreeWidgetItem*> sel = SymbolListView->selectedItems();
    return sel.isEmpty() ? nullptr : symbolOf(sel.first());
}

void TMainForm::SelectSymbol(const TSymbol* S) {
    SymbolListView->clearSelection();
    if (QTreeWidgetItem* item = ItemOf(S)) {
        SymbolListView->setCurrentItem(item);
        item->setSelected(true);
        SymbolListView->scrollToItem(item);
    }
}

int32_t TMainForm::NextFreeID() const {
    // The result is the highest number in the library plus one: 3, 7 and 12 give 13, gaps are not
    // filled, and an empty library gives 1. The test against INT32_MAX keeps the sum from
    // overflowing.
    int32_t highest = 0;
    for (TObject* o : *FSymbollist)
        if (auto* s = dynamic_cast<TSymbol*>(o)) highest = std::max(highest, s->ID);
    return highest < INT32_MAX ? highest + 1 : highest;
}

void TMainForm::ensureUniqueID(TSymbol* S) {
    for (TObject* o : *FSymbollist) {
        auto* other = dynamic_cast<TSymbol*>(o);
        // S is skipped because it may be in the list already, as in EditProperties, or not yet, as
        // in NewSymbol and PasteSymbol. With 5 and 9 in the list, a new symbol numbered 5 becomes
        // 10.
        if (!other || other == S || other->ID != S->ID) continue;
        int32_t old = S->ID;
        S->ID = NextFreeID();
        ShowInformation(
            tr("Die Nummer %1 hat bereits das Symbol \"%2\". Das Symbol \"%3\" erhält die nächste "
               "freie Nummer %4.")
                .arg(old)
                .arg(other->NameHBA, S->NameHBA)
                .arg(S->ID));
        return;
    }
}

// --- symbol commands ---

void TMainForm::NewSymbol() {
    auto s = std::make_unique<TSymbol>();
    // The number is a proposal that Edit may change, hence ensureUniqueID after it. If Edit ends
    // without a change, the unique_ptr deletes the symbol.
    s->ID = NextFreeID();
    if (s->Edit() != EditChanged) return;
    ensureUniqueID(s.get());
    TSymbol* added = s.get();
    FSymbollist->Insert(0, s.release());
    FSymbollist->RebuildNameLists();
    RefreshSymbolList();
    SelectSymbol(added);
    FIsModified = true;
}

void TMainForm::EditProperties() {
    TSymbol* sel = SelectedSymbol();
    if (!sel) return;
    // A copy with every field (the SEP code is not part of the stored record): Cancel discards it.
    auto copy = std::make_unique<TSymbol>();
    copy->Assign(sel);
    if (copy->Edit() != EditChanged) return;
    // The changes are copied back into the same object, so its place in the list and the address
    // held by its row stay valid.
    sel->Assign(copy.get());
    ensureUniqueID(sel); // a number typed that another symbol has: the next free one, as for new ones
    FSymbollist->RebuildNameLists();
    FIsModified = true;
    RefreshSymbolList();
    SelectSymbol(sel);
}

void TMainForm::DeleteSymbol() {
    TSymbol* sel = SelectedSymbol();
    if (!sel) return;
    if (AskQuestion(tr("Markiertes Symbol wirklich löschen?"), TMsgButtons::YesNo) != mrYes) return;
    FIsModified = true;
    FSymbollist->FreeObject(sel);
    FSymbollist->RebuildNameLists();
    RefreshSymbolList();
    UpdateMenuState();
}

void TMainForm::DropSymbol(TSymbol* Dragged, TSymbol* Target) {
    if (!Dragged || !Target || Dragged == Target) return;
    // Taking over the target's Kind is what brings the symbol into the target's group; the move
    // below sets its order in the library. Both indexes are taken beforehand, because the move
    // shifts them.
    Dragged->Kind = Target->Kind;
    int32_t from = FSymbollist->IndexOf(Dragged), to = FSymbollist->IndexOf(Target);
    if (from >= 0 && to >= 0) {
        FSymbollist->Move(from, to);
        FIsModified = true;
    }
    RefreshSymbolList();
    SelectSymbol(Dragged);
}

void TMainForm::CopySymbol() {
    TSymbol* sel = SelectedSymbol();
    if (!sel) return;
    try {
        Clipboard().Clear();
        if (!CopyObjectToClipboard(ObjectClipboardFormat, sel))
            ShowInformation(tr("Kopieren in die Zwischenablage nicht möglich!"));
    } catch (const Exception&) {
        ShowError(tr("Fehler beim Kopieren in die Zwischenablage"));
    }
    UpdateMenuState();
}

void TMainForm::PasteSymbol() {
    std::unique_ptr<TObject> obj;
    if (clipboardHasObject()) {
        try {
            obj = PasteObjectFromClipboard(ObjectClipboardFormat);
        } catch (const Exception&) {
            obj.reset();
        } catch (const std::bad_alloc&) {
            obj.reset();
        }
    }
    // The cast gives null for a clipboard without an object, for an object that could not be read
    // and for one that is no symbol. All three end in the same message, and obj still deletes what
    // it holds.
    auto* s = dynamic_cast<TSymbol*>(obj.get());
    if (!s) {
        ShowInformation(tr("Einfügen leider erfolglos"));
        return;
    }
    // s points at the same object, so obj has to let go of it; otherwise it would delete a symbol
    // that is in the list.
    obj.release();
    // A symbol copied and pasted within one library carries the number of its model, so it gets a
    // new one here, with a message.
    ensureUniqueID(s);
    FSymbollist->Insert(0, s);
    FSymbollist->RebuildNameLists();
    RefreshSymbolList();
    SelectSymbol(s);
    FIsModified = true;
}

void TMainForm::CopyTable() {
    // The head is not passed through tr, so it reads the same in every language. The rows come
    // from DescStr, whose fields have to keep to this order.
    QStringList head{
        "ID", "Hauptbodenart", "Abk. Hauptbodenart", "Nebenbodenart", "Abk. Nebenbodenart", "SEP-Kürzel"};
    QString text = head.join('\t') + '\n';
    for (TObject* o : *FSymbollist)
        if (auto* s = dynamic_cast<TSymbol*>(o)) text += s->DescStr() + '\n';
    Clipboard().Clear();
    // plain text (UTF-8): what spreadsheets, editors and terminals take
    Clipboard().SetData("text/plain", text.toUtf8());
}

void TMainForm::CreateSEPTable() {
    try {
        QDir().mkpath(DataFolder());
        FSymbollist->CreateSEPTable();
    } catch (const Exception& e) {
        ShowError(e.Message());
    }
}

void TMainForm::UpdateMenuState() {
    if (!ActCopy) return;
    bool selected = SelectedSymbol() != nullptr;
    for (QAction* a : {ActCopy, PopupCopy, ActSymbolDelete, ActSymbolProps})
        a->setEnabled(selected);
    BtnProp->setEnabled(selected);
    bool paste = clipboardHasObject();
    ActPaste->setEnabled(paste);
    PopupPaste->setEnabled(paste);
}

void TMainForm::ShowHelp(int Context) {
    // Only the folder of pathToCHM is used: with the program in /opt/markwerk, context 1000 gives
    // /opt/markwerk/help/symboleditor/1000.html.
    QString page = QFileInfo(pathToCHM).absolutePath() + QString("/help/symboleditor/%1.html").arg(Context);
    if (QFileInfo::exists(page))
        QDesktopServices::openUrl(QUrl::fromLocalFile(page));
    else
        ShowInformation(tr("Die Hilfe ist nicht installiert."));
}

void TMainForm::ShowAbout() {
    TAboutBox box(this);
    box.exec();
}

void TMainForm::closeEvent(QCloseEvent* E) {
    // The exit command calls close(), so it comes through here like the window's own close button;
    // ignore() keeps the window open when the question is cancelled or the saving does not
    // succeed.
    if (!QueryUnsaved()) {
        E->ignore();
        return;
    }
    E->accept();
}

} // namespace kv::symed
