/*
 * Shows the available and the chosen legend entries of one list type in two boxes and carries each
 * move between them back into the legend. The box items hold captions and object addresses while
 * the objects stay in the legend's lists, so an address is looked up there before the object is
 * used. Buttons, drops and edits end in WriteBack, which rebuilds both lists from the boxes and
 * asks for a redraw. Bind must run before the boxes can show anything, and Unbind before the
 * legend is destroyed, because the callbacks hold its bare address.
 */
#include "gui/documents/legend_selection_dialog.h"

#include "core/documents/legend.h"
#include "core/logsymbols/special_symbol.h"
#include "platform/ui/editor_registry.h"

#include <QApplication>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace kv::gui {

namespace {

// The address can outlive its object: compare it, or go through liveObject before using what it
// points to. A null item gives null.
void* objectOf(const QListWidgetItem* Item) {
    return Item ? Item->data(Qt::UserRole).value<void*>() : nullptr;
}

/// A box entry; a sorted box orders its entries without regard to case.
class TEntryItem : public QListWidgetItem {
public:
    using QListWidgetItem::QListWidgetItem;
    bool operator<(const QListWidgetItem& Other) const override {
        return text().compare(Other.text(), Qt::CaseInsensitive) < 0;
    }
};

void addEntry(QListWidget* Box, const QString& Caption, void* Object) {
    auto* item = new TEntryItem(Caption);
    item->setData(Qt::UserRole, QVariant::fromValue(Object));
    Box->addItem(item);
}

void fillBox(QListWidget* Box, const TLegendList* List) {
    Box->clear();
    if (!List) return;
    for (int32_t i = 0; i < List->Count(); ++i)
        addEntry(Box, List->Caption(i), List->Object(i));
}

// Compares addresses without following Object, so it may be asked about an object that no longer
// exists.
bool holds(const TLegendList* List, const void* Object) {
    if (!List) return false;
    for (int32_t i = 0; i < List->Count(); ++i)
        if (List->Object(i) == Object) return true;
    return false;
}

} // namespace

// --- the destination box ---

TLegendDestBox::TLegendDestBox(QWidget* Parent) : QListWidget(Parent) {
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::InternalMove);
    setDefaultDropAction(Qt::MoveAction);
}

void TLegendDestBox::dropEvent(QDropEvent* Event) {
    // only entries of this box, dropped on an entry, move; the box itself is rearranged by the owner
    Event->setDropAction(Qt::IgnoreAction);
    // The drop is accepted but reported as IgnoreAction: after a drag that ends as a move, the
    // view would remove the dragged rows itself, and the owner's rearranged entries would be lost.
    Event->accept();
    if (Event->source() != this) return;
    QListWidgetItem* target = itemAt(Event->position().toPoint());
    if (!target || !currentItem()) return;
    // The current row alone is passed on, even when several rows are selected.
    if (OnMoveItem) OnMoveItem(row(currentItem()), row(target));
}

// --- the dialog ---

TLegendeDlg::TLegendeDlg(QWidget* Parent)
    : QDialog(Parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("Symbole in der Legende"));
    setFixedWidth(415);
    setMinimumHeight(300);
    setModal(false);

    auto* layout = new QVBoxLayout(this);
    TabControlType = new QTabBar(this);
    TabControlType->addTab(QStringLiteral("Boden-/Felsarten"));
    TabControlType->addTab(QStringLiteral("Umweltgeologie"));
    TabControlType->addTab(QStringLiteral("Symbole"));
    layout->addWidget(TabControlType);
    auto* hint = new QLabel(
        QStringLiteral("Klicken Sie mit der rechten Maustaste auf einen Eintrag um ihn zu bearbeiten"), this);
    hint->setWordWrap(true);
    layout->addWidget(hint);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Verfügbare Symbole"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Ausgewählte Symbole"), this), 0, 2);
    SoilSrcList = new QListWidget(this);
    SoilSrcList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Sorting applies to this box alone. An entry moved here lands at its alphabetical place,
    // while the destination box appends it and so keeps the legend's order.
    SoilSrcList->setSortingEnabled(true);
    SoilDstList = new TLegendDestBox(this);
    SoilDstList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid->addWidget(SoilSrcList, 1, 0);
    grid->addWidget(SoilDstList, 1, 2);
    auto* buttons = new QVBoxLayout;
    IncludeBtn = new QPushButton(QStringLiteral(">"), this);
    IncAllBtn = new QPushButton(QStringLiteral(">>"), this);
    ExcludeBtn = new QPushButton(QStringLiteral("<"), this);
    ExAllBtn = new QPushButton(QStringLiteral("<<"), this);
    buttons->addStretch();
    for (QPushButton* b : {IncludeBtn, IncAllBtn, ExcludeBtn, ExAllBtn}) {
        b->setFixedWidth(40);
        // Push buttons in a QDialog are auto-default; without this, Return could press one of them
        // and move entries.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    grid->addLayout(buttons, 1, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);
    layout->addLayout(grid, 1);
    UsedBtn = new QPushButton(QStringLiteral("Verwendete Symbole"), this);
    UsedBtn->setAutoDefault(false);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(UsedBtn);
    bottom->addStretch();
    layout->addLayout(bottom);

    // Connected after the tabs and boxes exist: adding the first tab already changes the current
    // index, and the handler needs both boxes and all buttons.
    connect(TabControlType, &QTabBar::currentChanged, this, [this] {
        FillBoxes();
        UpdateButtons();
    });
    connect(IncludeBtn, &QPushButton::clicked, this, &TLegendeDlg::Include);
    connect(IncAllBtn, &QPushButton::clicked, this, &TLegendeDlg::IncludeAll);
    connect(ExcludeBtn, &QPushButton::clicked, this, &TLegendeDlg::Exclude);
    connect(ExAllBtn, &QPushButton::clicked, this, &TLegendeDlg::ExcludeAll);
    connect(UsedBtn, &QPushButton::clicked, this, &TLegendeDlg::SelectUsed);
    SoilDstList->OnMoveItem = [this](int From, int To) { MoveDestItem(From, To); };
    for (QListWidget* box :
         {static_cast<QListWidget*>(SoilSrcList), static_cast<QListWidget*>(SoilDstList)}) {
        box->setContextMenuPolicy(Qt::CustomContextMenu);
        // A click beside the entries gives a null item, which EditItem ignores.
        connect(box, &QWidget::customContextMenuRequested, this,
                [this, box](const QPoint& Pos) { EditItem(box->itemAt(Pos)); });
    }
    UpdateButtons();
}

void TLegendeDlg::Bind(TLegend* Legend) {
    FLegend = Legend;
    if (!Legend) {
        Unbind();
        return;
    }
    // The callbacks capture the legend's address and do not keep it alive. OnRedraw is looked up
    // at each call, so a handler set after binding is used too.
    SrcList = [Legend](int ListType) { return Legend->GetSrcList(ListType); };
    DestList = [Legend](int ListType) { return Legend->GetDestList(ListType); };
    RedrawMainForm = [Legend] {
        if (Legend->OnRedraw) Legend->OnRedraw(Legend);
    };
    FillBoxes();
    UpdateButtons();
}

void TLegendeDlg::Unbind() {
    FLegend = nullptr;
    SrcList = nullptr;
    DestList = nullptr;
    RedrawMainForm = nullptr;
    SoilSrcList->clear();
    SoilDstList->clear();
    UpdateButtons();
}

// The tab order is the list type: the first tab is 0, the third 2. Without a current tab the index
// is -1, which becomes 0.
int TLegendeDlg::ListType() const {
    return std::max(0, TabControlType->currentIndex());
}

void TLegendeDlg::FillBoxes() {
    fillBox(SoilSrcList, SrcList ? SrcList(ListType()) : nullptr);
    fillBox(SoilDstList, DestList ? DestList(ListType()) : nullptr);
}

// The lists may have changed while the dialog was hidden, so the boxes are read anew at each
// showing; unbound, they stay empty.
void TLegendeDlg::showEvent(QShowEvent* Event) {
    QDialog::showEvent(Event);
    FillBoxes();
    UpdateButtons();
}

void TLegendeDlg::hideEvent(QHideEvent* Event) {
    // a dialog not placed by the program is centred on its parent each time it is shown
    setAttribute(Qt::WA_Moved);
    QDialog::hideEvent(Event);
}

void TLegendeDlg::UpdateButtons() {
    const bool src = SoilSrcList->count() > 0;
    const bool dst = SoilDstList->count() > 0;
    IncludeBtn->setEnabled(src);
    IncAllBtn->setEnabled(src);
    ExcludeBtn->setEnabled(dst);
    ExAllBtn->setEnabled(dst);
}

// Leaves both lists untouched unless both are there. Example: source A, B and destination C, with
// B moved to the right. The entries taken out are A, B, C; the destination gets C, B back and the
// source gets A.
void TLegendeDlg::WriteBack() {
    TLegendList* src = SrcList ? SrcList(ListType()) : nullptr;
    TLegendList* dst = DestList ? DestList(ListType()) : nullptr;
    if (!src || !dst) return;
    // take every entry out of both lists, then put them back in the order of the boxes; an entry the
    // boxes do not show (the legend changed meanwhile) goes back to the source list
    struct TEntry {
        QString Caption;
        std::unique_ptr<TObject> Object;
    };
    std::vector<TEntry> entries;
    for (TLegendList* list : {src, dst})
        while (!list->IsEmpty()) {
            // The caption is read first, since Take removes the entry from the list.
            const QString caption = list->Caption(0);
            entries.push_back({caption, list->Take(0)});
        }
    auto put = [&](QListWidget* Box, TLegendList* List) {
        for (int r = 0; r < Box->count(); ++r) {
            const void* o = objectOf(Box->item(r));
            // A moved entry leaves a null pointer behind, so the same object cannot be put back
            // twice. The box's address is only compared here, which makes a stale one harmless: it
            // matches nothing and is skipped.
            auto it = std::find_if(entries.begin(), entries.end(),
                                   [o](const TEntry& E) { return E.Object && E.Object.get() == o; });
            if (it == entries.end()) continue;
            List->Add(Box->item(r)->text(), std::move(it->Object));
        }
    };
    put(SoilDstList, dst);
    put(SoilSrcList, src);
    for (TEntry& e : entries)
        if (e.Object) src->Add(e.Caption, std::move(e.Object));
    if (RedrawMainForm) RedrawMainForm();
}

void TLegendeDlg::moveItems(QListWidget* From, QListWidget* To, bool All) {
    int first = -1;
    // Running upwards leaves the topmost moved row in first, or -1 when nothing is to be moved.
    for (int r = From->count() - 1; r >= 0; --r) {
        if (!All && !From->item(r)->isSelected()) continue;
        first = r;
    }
    if (All) {
        while (From->count() > 0) {
            QListWidgetItem* item = From->takeItem(0);
            addEntry(To, item->text(), objectOf(item));
            delete item;
        }
    } else {
        // From the bottom up, so that taking a row does not shift those still to be checked.
        // Selected rows 1 and 3 are therefore appended as 3, then 1, in the unsorted box.
        for (int r = From->count() - 1; r >= 0; --r) {
            if (!From->item(r)->isSelected()) continue;
            // takeItem hands the item over to the caller, which must delete it. The new item
            // carries the same object address, by which WriteBack finds the object.
            QListWidgetItem* item = From->takeItem(r);
            addEntry(To, item->text(), objectOf(item));
            delete item;
        }
    }
    From->setFocus();
    From->clearSelection();
    if (From->count() > 0) {
        // Selects the entry that moved up into the gap, so repeated clicks work down the box. With
        // rows 1 and 3 of five moved, row 1 of the remaining three is selected; with row 4 moved,
        // 4 is clamped to 3.
        const int r = std::clamp(first < 0 ? 0 : first, 0, From->count() - 1);
        From->setCurrentRow(r);
        From->item(r)->setSelected(true);
    }
    UpdateButtons();
    WriteBack();
}

void TLegendeDlg::Include() {
    moveItems(SoilSrcList, SoilDstList, false);
}

void TLegendeDlg::IncludeAll() {
    moveItems(SoilSrcList, SoilDstList, true);
}

void TLegendeDlg::Exclude() {
    moveItems(SoilDstList, SoilSrcList, false);
}

void TLegendeDlg::ExcludeAll() {
    moveItems(SoilDstList, SoilSrcList, true);
}

void TLegendeDlg::SelectUsed() {
    // Starts from an empty destination box, so earlier choices not used in the project drop out.
    // This writes back once already; Include below does so a second time.
    ExcludeAll();
    // moveItems leaves one row selected, which is no choice of the user's.
    SoilSrcList->clearSelection();
    for (int r = 0; r < SoilSrcList->count(); ++r) {
        const TObject* o = liveObject(SoilSrcList->item(r));
        SoilSrcList->item(r)->setSelected(o && LegendEntryInProject(o));
    }
    // With nothing selected the destination stays empty, as ExcludeAll has already written it.
    if (!SoilSrcList->selectedItems().isEmpty()) Include();
}

void TLegendeDlg::MoveDestItem(int From, int To) {
    const int n = SoilDstList->count();
    if (From < 0 || From >= n || To < 0 || To >= n || From == To) return;
    // To is applied after the removal, so the entry ends up at exactly that row in both
    // directions. In A B C D, 1 to 3 gives A C D B, and 3 to 1 gives A D B C.
    QListWidgetItem* item = SoilDstList->takeItem(From);
    SoilDstList->insertItem(To, item);
    SoilDstList->clearSelection();
    SoilDstList->setCurrentItem(item);
    item->setSelected(true);
    WriteBack();
}

// Searches the current tab's two lists only, which are the ones the boxes were filled from. The
// cast comes after the address was found.
TObject* TLegendeDlg::liveObject(const QListWidgetItem* Item) const {
    void* o = objectOf(Item);
    if (!o) return nullptr;
    const int t = ListType();
    if (holds(SrcList ? SrcList(t) : nullptr, o) || holds(DestList ? DestList(t) : nullptr, o))
        return static_cast<TObject*>(o);
    return nullptr;
}

// Objects of other kinds are left alone without a write-back; for these two it follows whatever
// the edit did.
void TLegendeDlg::EditItem(QListWidgetItem* Item) {
    TObject* o = liveObject(Item);
    if (!o) return;
    if (auto* e = dynamic_cast<TSoilListEntry*>(o))
        e->Edit();
    else if (auto* s = dynamic_cast<TSpecialSymbol*>(o))
        s->EditLegend();
    else
        return;
    WriteBack();
}

// --- the program's instance and its editors ---

namespace {
// Becomes null by itself when the dialog is deleted, for instance with its parent window;
// LegendeDlg then makes a new one.
QPointer<TLegendeDlg> dialog;
/// The dialog was open when a view other than the legend's came.
bool hiddenByView = false;
} // namespace

void ShowLegendeDlgInView(bool LegendView) {
    TLegendeDlg* dlg = dialog.data();
    if (!dlg) return;
    if (!LegendView) {
        // The flag is set only for a visible dialog: one the user had closed stays closed, and a
        // change between two other views keeps the flag already set.
        if (dlg->isVisible()) {
            hiddenByView = true;
            dlg->hide();
        }
        return;
    }
    // back as it was: only when it still shows a legend
    if (hiddenByView && dlg->BoundLegend()) {
        dlg->show();
        dlg->raise();
    }
    hiddenByView = false;
}

TLegendeDlg* LegendeDlg() {
    if (!dialog) {
        dialog = new TLegendeDlg(QApplication::activeWindow());
        // Without a parent window nothing would delete the dialog, so it goes while the
        // application object still exists.
        if (!dialog->parent())
            QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { delete dialog.data(); });
    }
    return dialog;
}

void RegisterLegendSelectionEditors() {
    RegisterEditor(QStringLiteral("TLegendeDlg"), [](void* Item) {
        TLegendeDlg* dlg = LegendeDlg();
        dlg->Bind(static_cast<TLegend*>(Item));
        // An explicit showing replaces any pending return from another view.
        hiddenByView = false;
        dlg->show();
        dlg->raise();
        return EditChanged;
    });
    RegisterEditor(QStringLiteral("TLegendeDlg.Hide"), [](void* Item) {
        // never made for a legend going away
        TLegendeDlg* dlg = dialog.data();
        // Another legend going away leaves the dialog as it is.
        if (!dlg || dlg->BoundLegend() != Item) return EditNothingDone;
        hiddenByView = false;
        dlg->hide();
        dlg->Unbind();
        return EditChanged;
    });
    RegisterEditor(QString::fromLatin1(TSoilListEntry::EditorName), [](void* Item) {
        auto* e = static_cast<TSoilListEntry*>(Item);
        bool ok = false;
        const QString text = QInputDialog::getText(
            QApplication::activeWindow(), QStringLiteral("Legendeneintrag bearbeiten"),
            QStringLiteral("Eintrag für ") + e->fName, QLineEdit::Normal, e->fEntry, &ok);
        // Cancel keeps the old text; an empty text confirmed with OK is stored.
        if (!ok) return EditNothingDone;
        e->fEntry = text;
        return EditChanged;
    });
}

} // namespace kv::gui
