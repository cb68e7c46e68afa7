/*
 * Shows the boreholes of a project as a table in a window of its own and passes the user's actions
 * on to the project. Each row carries a raw pointer to its TProfil, and SelectedProfil turns the
 * selection back into a borehole for copying, deleting, editing and activating. The callbacks tell
 * the owner afterwards what has happened. The flag fFilling is shared by the code that fills rows
 * and by itemRenamed, so that text set by the program is not taken for a rename. Rows must be
 * rebuilt whenever the project or its set of boreholes is replaced.
 */
#include "gui/project/overview_list.h"

#include "core/borehole/borehole.h"
#include "core/foundation/object_list.h"
#include "core/project/project.h"
#include "platform/clipboard/clipboard.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/reason_text.h"
#include "platform/ui/message_service.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>

namespace kv::gui {

namespace {

// These indexes must agree with the order in OverviewColumnCaptions and with the cells
// profilToListEntry fills; columns 1 to 8 in between hold numbers.
constexpr int ColName = 0;
constexpr int ColDate = 9;
constexpr int ColAnlage = 10;
constexpr int ProfilRole = Qt::UserRole;

TProfil* profilOf(const QTreeWidgetItem* Item) {
    return Item ? static_cast<TProfil*>(Item->data(ColName, ProfilRole).value<void*>()) : nullptr;
}

/// A key of a number or date column: the rows without a value first.
struct TKey {
    bool Valid = false;
    double Value = 0;
};

// Works on the shown text, so numbers compare as rounded in the list. A date becomes its Julian
// day number, for example 2451545 for 1 January 2000, so that both kinds of column share one
// comparison.
TKey keyOf(const QString& Text, int Column) {
    TKey k;
    if (Column == ColDate) {
        const QDate d = ParseDateText(Text.trimmed());
        if (d.isValid()) k = {true, static_cast<double>(d.toJulianDay())};
        return k;
    }
    double v = 0;
    // NaN compares false with everything and would upset the sort order, so non-finite values
    // count as no value.
    if (TryStrToFloat(Text.trimmed(), v) && std::isfinite(v)) k = {true, v};
    return k;
}

/// A row that sorts by the rules of its column.
class TOverviewItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // Called by the tree while it sorts. An item outside a tree has no sort column and compares by
    // name.
    bool operator<(const QTreeWidgetItem& Other) const override {
        const int c = treeWidget() ? treeWidget()->sortColumn() : 0;
        const QString a = text(c), b = Other.text(c);
        if (c == ColName) {
            // The locale comparison can call different strings equal; the plain comparison then
            // decides, so the result does not depend on the earlier row order.
            const int r = QString::localeAwareCompare(a, b);
            return r != 0 ? r < 0 : a < b;
        }
        if (c == ColAnlage) {
            // Compared as text, so "10" comes before "2". "Anlage 2" and "anlage 2" tie without
            // case, and the plain comparison puts the capital first.
            const int r = a.compare(b, Qt::CaseInsensitive);
            return r != 0 ? r < 0 : a < b;
        }
        const TKey ka = keyOf(a, c), kb = keyOf(b, c);
        // If exactly one side has a value, the other comes first: an empty cell against 3.50 gives
        // true, the reverse false.
        if (ka.Valid != kb.Valid) return !ka.Valid;
        if (!ka.Valid) return a < b;
        return ka.Value < kb.Value;
    }
};

// The bar is the parent and frees the button; the caller keeps the pointer for connecting and
// enabling it.
QToolButton* flatButton(QToolBar* Bar, const char* Name, const QString& Text, const QString& Hint) {
    auto* b = new QToolButton(Bar);
    b->setObjectName(QString::fromLatin1(Name));
    b->setText(Text);
    b->setToolTip(Hint);
    b->setStatusTip(Hint);
    b->setAutoRaise(true);
    Bar->addWidget(b);
    return b;
}

} // namespace

// The number of captions also sets the tree's column count, which limits SortByColumn and the
// cells in TableText.
QStringList OverviewColumnCaptions() {
    return {QStringLiteral("Bohrung"),    QStringLiteral("X"),          QStringLiteral("Y"),
            QStringLiteral("Rechts"),     QStringLiteral("Hoch"),       QStringLiteral("Höhe zu FP"),
            QStringLiteral("Höhe zu NN"), QStringLiteral("Höhe zu BK"), QStringLiteral("Endteufe"),
            QStringLiteral("Datum"),      QStringLiteral("Anlage")};
}

QString OverviewNumber(double Value) {
    return MetresToStr(Value);
}

// Qt::Window gives the widget its own window even with a parent, which still deletes it. The
// project is referenced, not owned.
TOverviewList::TOverviewList(TProject& Project, QWidget* Parent) : QWidget(Parent, Qt::Window), fProject(&Project) {
    setObjectName(QStringLiteral("OverviewList"));
    setWindowTitle(QStringLiteral("Projektverwaltung"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QToolBar(this);
    CopyBtn = flatButton(bar, "CopyBtn", QStringLiteral("Kopieren"),
                         QStringLiteral("Kopiert das markierte Profil in die Zwischenablage"));
    PasteBtn = flatButton(bar, "PasteBtn", QStringLiteral("Einfügen"),
                          QStringLiteral("Fügt ein Profil aus der Zwischenablage ein"));
    BtnCopyTable = flatButton(bar, "BtnCopyTable", QStringLiteral("Tabelle kopieren"),
                              QStringLiteral("Kopiert die Tabelle als Text in die Zwischenablage"));
    BtnDelete = flatButton(bar, "BtnDelete", QStringLiteral("Löschen"), QStringLiteral("Löscht das markierte Profil"));
    BtnClose = flatButton(bar, "BtnClose", QStringLiteral("Schließen"), QStringLiteral("Schließt dieses Fenster"));
    layout->addWidget(bar);

    HoleList = new QTreeWidget(this);
    HoleList->setObjectName(QStringLiteral("HoleList"));
    HoleList->setHeaderLabels(OverviewColumnCaptions());
    HoleList->setRootIsDecorated(false);
    HoleList->setSelectionMode(QAbstractItemView::SingleSelection);
    HoleList->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    HoleList->setContextMenuPolicy(Qt::CustomContextMenu);
    HoleList->header()->setSectionsClickable(true);
    HoleList->installEventFilter(this);
    layout->addWidget(HoleList);

    auto* status = new QHBoxLayout;
    status->setContentsMargins(4, 2, 4, 2);
    StatusText = new QLabel(this);
    StatusText->setObjectName(QStringLiteral("StatusText"));
    StatusCount = new QLabel(this);
    StatusCount->setObjectName(QStringLiteral("StatusCount"));
    status->addWidget(StatusText, 1);
    status->addWidget(StatusCount);
    layout->addLayout(status);

    ListPopup = new QMenu(this);
    ListPopup->setObjectName(QStringLiteral("ListPopup"));
    QAction* copy = ListPopup->addAction(QStringLiteral("Kopieren"), this, [this] { CopyClick(); });
    QAction* paste = ListPopup->addAction(QStringLiteral("Einfügen"), this, [this] { PasteClick(); });
    ListPopup->addAction(QStringLiteral("Löschen"), this, [this] { DeleteClick(); });
    // The clipboard may have changed in another program, so the entries are updated each time the
    // menu opens. Löschen stays enabled, as DeleteClick returns by itself when nothing is
    // selected.
    connect(ListPopup, &QMenu::aboutToShow, this, [this, copy, paste] {
        copy->setEnabled(SelectedProfil() != nullptr);
        paste->setEnabled(clipboardHasObject());
    });
    // The position arrives in viewport coordinates, because the tree is a scroll area, and is
    // mapped from there to the screen.
    connect(HoleList, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& Pos) { ListPopup->popup(HoleList->viewport()->mapToGlobal(Pos)); });

    connect(CopyBtn, &QToolButton::clicked, this, [this] { CopyClick(); });
    connect(PasteBtn, &QToolButton::clicked, this, [this] { PasteClick(); });
    connect(BtnCopyTable, &QToolButton::clicked, this, [this] { CopyTableClick(); });
    connect(BtnDelete, &QToolButton::clicked, this, [this] { DeleteClick(); });
    // Closing with this button hides the window; the object and its rows live on.
    connect(BtnClose, &QToolButton::clicked, this, &QWidget::hide);
    connect(HoleList->header(), &QHeaderView::sectionClicked, this, [this](int Column) { SortByColumn(Column); });
    connect(HoleList, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    // a double click opens the properties; F2 or a click on the selected row renames in place
    connect(HoleList, &QTreeWidget::itemDoubleClicked, this, [this] { editSelected(); });
    // The signal also fires for changes made by the program, which itemRenamed sorts out.
    connect(HoleList, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* Item, int Column) {
        itemRenamed(Item, Column);
    });
    resize(760, 360);
    // Must follow the creation of the controls, as it ends in UpdateButtons, which uses the
    // buttons and the count label.
    RefreshOverview();
}

void TOverviewList::profilToListEntry(QTreeWidgetItem* Entry, TProfil* P) {
    // The old value is restored instead of false, because RefreshOverview calls this with the flag
    // already set and needs it to last through its whole loop.
    const bool filling = fFilling;
    fFilling = true;
    Entry->setText(0, P->Name());
    const double numbers[] = {P->X(),           P->Y(),           P->Rechts(),         P->Hoch(),
                              P->FPAltitude(),  P->NNAltitude(),  P->SiteAltitude(),   P->MaxDepth()};
    // The array order follows the captions: index 0, X, goes to column 1 and index 7, MaxDepth, to
    // column 8 (Endteufe).
    for (int i = 0; i < 8; ++i)
        Entry->setText(i + 1, OverviewNumber(numbers[i]));
    Entry->setText(ColDate, P->DateText());
    Entry->setText(ColAnlage, P->Anlage());
    Entry->setData(ColName, ProfilRole, QVariant::fromValue(static_cast<void*>(P)));
    // Tree items are not editable by default; without this flag the rename editor would not open.
    Entry->setFlags(Entry->flags() | Qt::ItemIsEditable);
    fFilling = filling;
}

QTreeWidgetItem* TOverviewList::addRow(TProfil* P) {
    // Passing the tree as parent appends the row at the end and makes the tree its owner. A pasted
    // borehole stays there until the next sort.
    auto* item = new TOverviewItem(HoleList);
    profilToListEntry(item, P);
    return item;
}

void TOverviewList::SetProject(TProject& Value) {
    // The old rows point to boreholes of the previous project, so the refill has to follow at
    // once.
    fProject = &Value;
    RefreshOverview();
}

void TOverviewList::RefreshOverview() {
    fFilling = true;
    // Clearing drops the selection and any sorting; the rows come back in project order.
    HoleList->clear();
    for (int32_t i = 0; i < fProject->Count(); ++i)
        if (TProfil* p = fProject->Profil(i)) addRow(p);
    fFilling = false;
    UpdateButtons();
}

void TOverviewList::SetFilename(const QString& Value) {
    StatusText->setText(Value);
}

void TOverviewList::SortByColumn(int Column) {
    if (Column < 0 || Column >= HoleList->columnCount()) return;
    // Sets the sort column that TOverviewItem reads in its comparison. A second click on the same
    // heading does not reverse the order.
    HoleList->sortItems(Column, Qt::AscendingOrder);
}

TProfil* TOverviewList::SelectedProfil() const {
    const QList<QTreeWidgetItem*> sel = HoleList->selectedItems();
    if (sel.isEmpty()) return nullptr;
    TProfil* p = profilOf(sel.first());
    // only a borehole the project still holds
    return fProject->IndexOf(p) >= 0 ? p : nullptr;
}

void TOverviewList::SelectProfil(TProfil* P) {
    for (int i = 0; i < HoleList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = HoleList->topLevelItem(i);
        // Compares addresses and does not touch P. If no row matches, the selection stays as it
        // was.
        if (profilOf(item) == P) {
            HoleList->setCurrentItem(item);
            item->setSelected(true);
            return;
        }
    }
}

bool TOverviewList::clipboardHasObject() const {
    return GetClipboardData(ObjectClipboardFormat).has_value();
}

// Runs on selection changes, when the window is activated and after the actions here, since no
// signal reports a change of the clipboard.
void TOverviewList::UpdateButtons() {
    const bool selected = SelectedProfil() != nullptr;
    CopyBtn->setEnabled(selected);
    BtnDelete->setEnabled(selected);
    PasteBtn->setEnabled(clipboardHasObject());
    StatusCount->setText(QStringLiteral("%1 Bohrungen").arg(HoleList->topLevelItemCount()));
}

void TOverviewList::changed() {
    if (OnChanged) OnChanged();
}

void TOverviewList::CopyClick() {
    if (TProfil* p = SelectedProfil()) {
        // Qt does not support exceptions leaving a slot, so a failure is shown here and goes no
        // further.
        try {
            CopyObjectToClipboard(ObjectClipboardFormat, p);
        } catch (const Exception& e) {
            ShowError(ReasonText(e));
        }
    }
    UpdateButtons();
}

void TOverviewList::PasteClick() {
    // The button state can be out of date, so the clipboard is asked again.
    if (!clipboardHasObject()) return;
    std::unique_ptr<TObject> o;
    try {
        o = PasteObjectFromClipboard(ObjectClipboardFormat);
    } catch (const Exception& e) {
        ShowError(ReasonText(e));
        return;
    }
    // anything but a borehole is freed
    auto* p = dynamic_cast<TProfil*>(o.get());
    if (!p) return;
    // From here the unique_ptr no longer frees the borehole, whose pointer goes on to the project
    // and to the new row.
    o.release();
    fProject->SetActiv(p);
    QTreeWidgetItem* item = addRow(p);
    HoleList->setCurrentItem(item);
    UpdateButtons();
    changed();
    if (OnActiveChanged) OnActiveChanged();
}

void TOverviewList::DeleteClick() {
    TProfil* p = SelectedProfil();
    if (!p || !fProject->ConfirmDeleteProfil(p)) return;
    // p must not be used after this call, and the old row still holds it until the refill.
    fProject->DeleteProfil(p);
    // the list shows what the project holds, also the borehole made for a project left empty
    RefreshOverview();
    if (OnDeleted)
        OnDeleted();
    else
        changed();
}

// Follows the current row order. Each line ends in CR LF, the last one too, so two boreholes give
// three lines with the captions; without boreholes the caption line remains.
QString TOverviewList::TableText() const {
    QStringList lines;
    lines << OverviewColumnCaptions().join(QLatin1Char('\t'));
    for (int i = 0; i < HoleList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = HoleList->topLevelItem(i);
        QStringList cells;
        for (int c = 0; c < HoleList->columnCount(); ++c)
            cells << item->text(c);
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

void TOverviewList::CopyTableClick() {
    Clipboard().SetData(QStringLiteral("text/plain"), TableText().toUtf8());
}

void TOverviewList::editSelected() {
    TProfil* p = SelectedProfil();
    if (!p) return;
    // Any result other than 1 leaves the row and the project's state alone.
    if (p->Edit() != 1) return;
    // The row is refilled in place and does not move, even if the edit changed the sorted column.
    if (QTreeWidgetItem* item = HoleList->currentItem()) profilToListEntry(item, p);
    changed();
}

void TOverviewList::itemRenamed(QTreeWidgetItem* Item, int Column) {
    // The flag is tested first, so that filling a row never writes back to a borehole.
    if (fFilling || Column != ColName) return;
    TProfil* p = profilOf(Item);
    if (!p || fProject->IndexOf(p) < 0) return;
    // Ending the editor with the same name is no change and must not notify the owner.
    if (p->Name() == Item->text(ColName)) return;
    p->SetName(Item->text(ColName));
    changed();
}

void TOverviewList::changeEvent(QEvent* Event) {
    QWidget::changeEvent(Event);
    // This event arrives both when the window gains and when it loses activation; isActiveWindow
    // tells which. On gaining it the buttons catch up with the clipboard.
    if (Event->type() != QEvent::ActivationChange) return;
    if (isActiveWindow()) {
        UpdateButtons();
        return;
    }
    // leaving the window: the selected borehole becomes the active one
    TProfil* p = SelectedProfil();
    // Leaving without a new choice would otherwise report a change of the active borehole each
    // time.
    if (p && fProject->Activ() != p) {
        fProject->SetActiv(p);
        if (OnActiveChanged) OnActiveChanged();
    }
}

bool TOverviewList::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == HoleList && Event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Delete) {
        // Returning true keeps the key from the tree. While a name is being edited, the editor
        // gets the key itself, so Delete removes a character there and not the borehole.
        DeleteClick();
        return true;
    }
    return QWidget::eventFilter(Watched, Event);
}

} // namespace kv::gui
