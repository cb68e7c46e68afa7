/*
 * Lists the boreholes of a field book database in a tool window and lets the user drag, transfer,
 * delete and sort them. Rows are read from DatabaseName, and each one whose entry has a key
 * carries it in BoreholeIDRole, which links the list to the database for dragging and deleting.
 * Two drag formats meet here: boreholes from the navigator are dropped on the list, and rows of
 * the list are dragged out with a key valid for this process only. Transfer and import are left to
 * callbacks of the owner. An Access field book is treated as read-only, so the window's delete and
 * library commands first offer to switch to an own field book.
 */
#include "gui/project/briefcase_form.h"

#include "core/borehole/access_field_book.h"
#include "core/borehole/borehole.h"
#include "core/borehole/field_book_database.h"
#include "core/foundation/kvd_types.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/reason_text.h"
#include "platform/ui/message_service.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSet>
#include <QUuid>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace kv::gui {

namespace {

/// A row whose order is total: empty texts (and texts that are no date) come before the others.
class TBriefcaseRow : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // Compares by the column the tree is being sorted by, or by the first one when the row is in
    // no tree. Projects are compared case-sensitively, the default columns without regard to case.
    bool operator<(const QTreeWidgetItem& Other) const override {
        const int c = treeWidget() ? treeWidget()->sortColumn() : 0;
        const QString a = text(c);
        const QString b = Other.text(c);
        switch (c) {
        case TBriefcaseForm::colProject:
            return a < b;
        case TBriefcaseForm::colDate: {
            const QDate da = ParseDateText(a);
            const QDate db = ParseDateText(b);
            // Exactly one of the two is a date here, and the one that is not comes first. Two
            // texts that are no dates count as equal below, which keeps the order consistent for
            // sorting.
            if (da.isValid() != db.isValid()) return !da.isValid();
            return da.isValid() && da < db;
        }
        default:
            if (a.isEmpty() != b.isEmpty()) return a.isEmpty();
            return a.compare(b, Qt::CaseInsensitive) < 0;
        }
    }
};

} // namespace

// A scroll area receives its drag events on the viewport, so that has to accept drops too. No drop
// indicator is shown, as the position of a drop has no meaning: only the borehole's index is
// passed on.
TBriefcaseList::TBriefcaseList(QWidget* Parent) : QTreeWidget(Parent) {
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragEnabled(true);
    setDropIndicatorShown(false);
}

// Made at random on the first call and then constant until the program ends. Rows dragged from
// another running instance carry a different key, and BriefcaseDragData refuses them.
QByteArray BriefcaseDragKey() {
    static const QByteArray key = QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
    return key;
}

// Expects the key on the first line, the database name on the second and one borehole key on each
// further line. A line that is no number rejects the whole drag rather than just that row; blank
// lines are skipped. A drag without any row is still a valid result, with empty IDs.
std::optional<TBriefcaseDrag> BriefcaseDragData(const QMimeData* Data, size_t MaxRows) {
    const QString format = QString::fromLatin1(BriefcaseRowsMime);
    if (!Data || !Data->hasFormat(format)) return std::nullopt;
    const QByteArray bytes = Data->data(format);
    // a file name, then at most 12 bytes a row (a key and its line end); a little slack for repeats
    constexpr qsizetype slack = 64 * 1024;
    // The longest key, -2147483648, has 11 characters, which makes 12 with the line end. For
    // MaxRows = 1000 the limit is 65536 + 12000 = 77536 bytes. Capping MaxRows at 2^24 keeps the
    // product from overflowing when a caller passes a huge value.
    if (bytes.size() > slack + 12 * qsizetype(std::min<size_t>(MaxRows, 1u << 24))) return std::nullopt;
    const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    if (lines.value(0).toLatin1() != BriefcaseDragKey()) return std::nullopt;
    TBriefcaseDrag drag;
    drag.DatabaseName = lines.value(1);
    if (drag.DatabaseName.isEmpty()) return std::nullopt;
    QSet<int32_t> seen;
    for (int i = 2; i < lines.size(); ++i) {
        if (lines[i].isEmpty()) continue;
        bool ok = false;
        const int id = lines[i].toInt(&ok);
        if (!ok) return std::nullopt;
        // Repeats are dropped before the count is checked, so MaxRows limits the distinct keys:
        // with MaxRows = 2 the third distinct key rejects the drag.
        if (seen.contains(id)) continue;
        seen.insert(id);
        drag.IDs.push_back(id);
        if (drag.IDs.size() > MaxRows) return std::nullopt;
    }
    return drag;
}

QStringList TBriefcaseList::mimeTypes() const {
    return {QString::fromLatin1(BriefcaseRowsMime)};
}

// Writes the lines that BriefcaseDragData reads, so the two must change together. Without a
// DatabaseName callback the second line is empty, and the reader refuses such a drag.
QMimeData* TBriefcaseList::mimeData(const QList<QTreeWidgetItem*>& Items) const {
    QStringList lines{QString::fromLatin1(BriefcaseDragKey()), DatabaseName ? DatabaseName() : QString()};
    for (int i = 0; i < topLevelItemCount(); ++i) {
        // in list order, rows without a key left out
        QTreeWidgetItem* item = topLevelItem(i);
        const QVariant id = item->data(TBriefcaseForm::colProject, TBriefcaseForm::BoreholeIDRole);
        if (Items.contains(item) && id.isValid()) lines << QString::number(id.toInt());
    }
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(BriefcaseRowsMime), lines.join(QLatin1Char('\n')).toUtf8());
    return data;
}

// Climbs the parents because a drag may start from a child of the navigator, such as its viewport.
// The navigator is known by its object name alone, so renaming that object would stop drops from
// it.
bool TBriefcaseList::AcceptsSource(const QObject* Source) {
    for (const QObject* o = Source; o; o = o->parent())
        if (o->objectName() == QStringLiteral("IBNav")) return true;
    return false;
}

namespace {

const char* const BoreholeMimeType = "application/x-koralvist-navigator-borehole";

/// A drag that may be dropped on the list: a borehole of this program's navigator.
bool acceptable(const QDropEvent* E) {
    // a drag of this program names its source; one from outside has none and is told by its data
    return (!E->source() || TBriefcaseList::AcceptsSource(E->source())) &&
           TBriefcaseList::DraggedBorehole(E->mimeData()) >= 0;
}

} // namespace

// The content is the process number and the index separated by a blank, for example "4711 3". The
// new object has no parent and belongs to the caller.
QMimeData* TBriefcaseList::BoreholeDragData(int BoreholeIndex) {
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(BoreholeMimeType),
                  QByteArray::number(QCoreApplication::applicationPid()) + ' ' + QByteArray::number(BoreholeIndex));
    return data;
}

// Gives -1 for null, for data of another format, for a malformed text and for a negative index.
// The process number must be this program's own, since an index into another instance's boreholes
// would mean a different borehole here.
int TBriefcaseList::DraggedBorehole(const QMimeData* Data) {
    if (!Data) return -1;
    const QList<QByteArray> parts = Data->data(QString::fromLatin1(BoreholeMimeType)).split(' ');
    bool pidOk = false, indexOk = false;
    if (parts.size() != 2 || parts[0].toLongLong(&pidOk) != QCoreApplication::applicationPid() || !pidOk)
        return -1;
    const int index = parts[1].toInt(&indexOk);
    return indexOk && index >= 0 ? index : -1;
}

void TBriefcaseList::dragEnterEvent(QDragEnterEvent* E) {
    if (acceptable(E)) E->acceptProposedAction();
    else E->ignore();
}

void TBriefcaseList::dragMoveEvent(QDragMoveEvent* E) {
    if (acceptable(E)) E->acceptProposedAction();
    else E->ignore();
}

// The base class is not called, so the tree inserts nothing itself; a new row appears only when
// the list is read again. The index passed on is at least 0, because acceptable has already
// checked it.
void TBriefcaseList::dropEvent(QDropEvent* E) {
    if (!acceptable(E)) {
        E->ignore();
        return;
    }
    E->acceptProposedAction();
    if (OnDropped) OnDropped(DraggedBorehole(E->mimeData()));
}

TBriefcaseForm::TBriefcaseForm(QWidget* Parent) : QWidget(Parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("BriefcaseForm"));
    setWindowTitle(QStringLiteral("Feldbuch"));
    auto* layout = new QVBoxLayout(this);

    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    BtnExportProfil = bar->addAction(QStringLiteral("Übertragen"));
    BtnExportProfil->setObjectName(QStringLiteral("BtnExportProfil"));
    BtnDeleteProfils = bar->addAction(QStringLiteral("Löschen"));
    BtnDeleteProfils->setObjectName(QStringLiteral("BtnDeleteProfils"));
    BtnRefresh = new QToolButton(bar);
    BtnRefresh->setObjectName(QStringLiteral("BtnRefresh"));
    BtnRefresh->setText(QStringLiteral("Aktualisieren"));
    BtnRefresh->setPopupMode(QToolButton::MenuButtonPopup);
    auto* menu = new QMenu(BtnRefresh);
    ActionRefreshView = menu->addAction(QStringLiteral("Ansicht aktualisieren"));
    ActionRefreshLibrary = menu->addAction(QStringLiteral("Bibliothek aktualisieren"));
    BtnRefresh->setMenu(menu);
    bar->addWidget(BtnRefresh);
    layout->addWidget(bar);

    auto* hint = new QLabel(QStringLiteral("Um eine Bohrung aus Koral Vist in das Feldbuch zu übernehmen, ziehen Sie "
                                           "es mit der Maus aus dem Navigator in das Feldbuch"),
                            this);
    hint->setWordWrap(true);
    layout->addWidget(hint);

    LVProfils = new TBriefcaseList(this);
    LVProfils->setObjectName(QStringLiteral("LVProfils"));
    // Asked at the time of each drag, so after a change of the field book the drag names the
    // current file.
    LVProfils->DatabaseName = [this] { return DatabaseName; };
    LVProfils->setRootIsDecorated(false);
    LVProfils->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LVProfils->setSelectionBehavior(QAbstractItemView::SelectRows);
    LVProfils->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LVProfils->setHeaderLabels({QStringLiteral("Projekt"), QStringLiteral("Bohrung"), QStringLiteral("Art"),
                                QStringLiteral("Datum"), QStringLiteral("Bearbeiter"), QStringLiteral("Gerät")});
    const int widths[] = {120, 100, 70, 70, 70, 80};
    for (int i = 0; i < 6; ++i) LVProfils->setColumnWidth(i, widths[i]);
    // Clicks on the header are handled by SortByColumn, and the tree's automatic sorting stays
    // off: rows keep the order in which they were read until a column is clicked.
    LVProfils->header()->setSectionsClickable(true);
    LVProfils->header()->setSortIndicatorShown(false);
    layout->addWidget(LVProfils, 1);

    auto* bottom = new QHBoxLayout;
    CBDelete = new QCheckBox(QStringLiteral("Nach der Übertragung löschen"), this);
    CBDelete->setObjectName(QStringLiteral("CBDelete"));
    CBDelete->setToolTip(QStringLiteral("Löscht die Bohrung nach dem Export aus dem Feldbuch"));
    bottom->addWidget(CBDelete);
    bottom->addStretch();
    BtnClose = new QPushButton(QStringLiteral("Schließen"), this);
    BtnClose->setObjectName(QStringLiteral("BtnClose"));
    bottom->addWidget(BtnClose);
    layout->addLayout(bottom);
    resize(540, 360);

    connect(BtnExportProfil, &QAction::triggered, this, [this] {
        if (OnExportProfil) OnExportProfil(LVProfils);
    });
    connect(BtnDeleteProfils, &QAction::triggered, this, [this] { askAndDelete(); });
    connect(BtnRefresh, &QToolButton::clicked, this, [this] { refreshView(); });
    connect(ActionRefreshView, &QAction::triggered, this, [this] { refreshView(); });
    connect(ActionRefreshLibrary, &QAction::triggered, this, [this] {
        // When the offer is accepted, DatabaseName already names the own field book, so the
        // refresh below writes to that one. When it is declined, nothing is changed.
        if (IsReadOnly() && !OfferOwnFieldBook()) return;
        try {
            RefreshSymbolLib();
        } catch (const Exception& E) {
            ShowError(ReasonText(E));
        }
    });
    // Closing with this button only hides the window; the list and its selection are kept.
    connect(BtnClose, &QPushButton::clicked, this, &QWidget::hide);
    connect(LVProfils, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    connect(LVProfils->header(), &QHeaderView::sectionClicked, this, [this](int Column) { SortByColumn(Column); });
    LVProfils->OnDropped = [this](int BoreholeIndex) {
        if (OnImportProfil) OnImportProfil(this, BoreholeIndex);
    };
    UpdateButtons();
}

void TBriefcaseForm::UpdateButtons() {
    const bool any = !LVProfils->selectedItems().isEmpty();
    BtnExportProfil->setEnabled(any);
    BtnDeleteProfils->setEnabled(any);
}

// The list is emptied before reading, so it stays empty when reading throws; the exception goes to
// the caller. The selection is lost in any case.
void TBriefcaseForm::ReadFromDatabase() {
    LVProfils->clear();
    const std::vector<TFieldBookEntry> rows = ReadFieldBookEntries(DatabaseName);
    for (const TFieldBookEntry& e : rows) {
        auto* item = new TBriefcaseRow(LVProfils);
        item->setText(colProject, e.Project);
        item->setText(colBorehole, e.Name);
        // The number comes from the database, so its range is checked before the cast; outside it
        // the type column stays empty.
        if (e.DrillType >= btBorehole && e.DrillType <= btDPH)
            item->setText(colType, BoreholeTypeAbbrev(static_cast<TBoreholeType>(e.DrillType)));
        item->setText(colDate, e.DrillDate);
        item->setText(colEditor, e.Technican);
        item->setText(colDevice, e.UserName);
        // A row without a key is still shown, but it is left out of SelectedIDs, ListedIDs and
        // drags.
        if (e.HasKey) item->setData(colProject, BoreholeIDRole, e.BoreholeID);
    }
    UpdateButtons();
}

void TBriefcaseForm::refreshView() {
    try {
        ReadFromDatabase();
    } catch (const Exception& E) {
        // The exception has skipped the update at the end of ReadFromDatabase, and the list is now
        // empty, so the buttons have to be disabled here.
        UpdateButtons();
        ShowError(ReasonText(E));
    }
}

// Walks the list instead of selectedItems, so the keys come in the order shown and not in the
// order of selection.
std::vector<int32_t> TBriefcaseForm::SelectedIDs() const {
    std::vector<int32_t> ids;
    for (int i = 0; i < LVProfils->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = LVProfils->topLevelItem(i);
        const QVariant id = item->data(colProject, BoreholeIDRole);
        if (item->isSelected() && id.isValid()) ids.push_back(id.toInt());
    }
    return ids;
}

std::vector<int32_t> TBriefcaseForm::ListedIDs() const {
    std::vector<int32_t> ids;
    for (int i = 0; i < LVProfils->topLevelItemCount(); ++i) {
        const QVariant id = LVProfils->topLevelItem(i)->data(colProject, BoreholeIDRole);
        if (id.isValid()) ids.push_back(id.toInt());
    }
    return ids;
}

// An empty name counts as writable, and its format is not asked for. The answer follows
// DatabaseName, so it can change after OfferOwnFieldBook.
bool TBriefcaseForm::IsReadOnly() const {
    return !DatabaseName.isEmpty() && FieldBookFormat(DatabaseName) == TFieldBookFormat::Access;
}

// DatabaseName is set before the callback and the refresh, so both already work with the own field
// book. True means that the switch was made, even if reading the new list failed; refreshView has
// then shown the error itself.
bool TBriefcaseForm::OfferOwnFieldBook() {
    const QString own = OwnFieldBookName(DatabaseName);
    const QString text = AccessReadOnlyText(DatabaseName) +
                         QStringLiteral("\n\nMöchten Sie stattdessen das eigene Feldbuch \"%1\" verwenden? Es wird "
                                        "angelegt, wenn es noch fehlt.")
                             .arg(own);
    if (AskQuestion(text) != mrYes) return false;
    DatabaseName = own;
    if (OnDatabaseChanged) OnDatabaseChanged(own);
    refreshView();
    return true;
}

// Both the button and the Delete key lead here, so the read-only check and the question are asked
// once for both. After a switch to the own field book nothing is deleted either, as the selection
// belonged to the old list.
void TBriefcaseForm::askAndDelete() {
    if (LVProfils->selectedItems().isEmpty()) return;
    if (IsReadOnly()) {
        OfferOwnFieldBook(); // the rows listed are the Access file's: nothing of them is deleted
        return;
    }
    if (AskQuestion(QStringLiteral("Möchten Sie die markierten Profile wirklich aus dem Feldbuch löschen?")) != mrYes)
        return;
    DeleteBoreholes();
}

// Takes the selected rows, including those without a key, and asks no question; that is done in
// askAndDelete.
void TBriefcaseForm::DeleteBoreholes() {
    std::vector<QTreeWidgetItem*> rows;
    for (int i = 0; i < LVProfils->topLevelItemCount(); ++i)
        if (LVProfils->topLevelItem(i)->isSelected()) rows.push_back(LVProfils->topLevelItem(i));
    deleteRows(rows);
}

// Keys that are not listed are ignored, and rows without a key never match. If a key is listed
// more than once, all its rows are taken.
void TBriefcaseForm::DeleteBoreholes(const std::vector<int32_t>& IDs) {
    std::vector<QTreeWidgetItem*> rows;
    for (int i = 0; i < LVProfils->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = LVProfils->topLevelItem(i);
        const QVariant id = item->data(colProject, BoreholeIDRole);
        if (id.isValid() && std::find(IDs.begin(), IDs.end(), id.toInt()) != IDs.end()) rows.push_back(item);
    }
    deleteRows(rows);
}

// Works through the rows from the bottom up over a single connection and collects the failures for
// one message at the end. One failed borehole does not stop the others; when the connection itself
// cannot be opened, no row is removed.
void TBriefcaseForm::deleteRows(const std::vector<QTreeWidgetItem*>& Rows) {
    if (Rows.empty()) return;
    QStringList errors;
    try {
        TFieldBookConnection conn(DatabaseName);
        for (auto it = Rows.rbegin(); it != Rows.rend(); ++it) {
            QTreeWidgetItem* item = *it;
            const QVariant id = item->data(colProject, BoreholeIDRole);
            // A row without a key has nothing to delete in the database and only leaves the list.
            if (id.isValid()) {
                try {
                    DeleteFieldBookBorehole(conn, id.toInt());
                } catch (const Exception& E) {
                    errors << ReasonText(E); // the row stays: its borehole is still in the field book
                    continue;
                }
            }
            // Deleting the item also takes it out of the tree, so its pointer in Rows must not be
            // used after this.
            delete item;
        }
        // Has its own try block, so a failure here is not reported as if the deletion of the
        // boreholes had failed.
        try {
            DeleteEmptyFieldBookProjects(conn);
        } catch (const Exception&) {
            // projects left without boreholes do no harm; the next delete tries again
        }
    } catch (const Exception& E) {
        errors << ReasonText(E);
    }
    UpdateButtons();
    if (!errors.isEmpty()) ShowError(errors.join('\n'));
}

// Does nothing without a symbol library. Errors pass to the caller; the menu entry shows them.
void TBriefcaseForm::RefreshSymbolLib() {
    if (!SymbolLib) return;
    RefreshFieldBookSymbols(DatabaseName, *SymbolLib);
}

// Sorts upwards each time, so a second click on the same column does not reverse the order. The
// comparison is TBriefcaseRow's, which reads the column set here.
void TBriefcaseForm::SortByColumn(int Column) {
    LVProfils->sortItems(Column, Qt::AscendingOrder);
}

// Delete without a selection goes to the base class like any other key.
void TBriefcaseForm::keyPressEvent(QKeyEvent* E) {
    if (E->key() == Qt::Key_Delete && !LVProfils->selectedItems().isEmpty()) {
        askAndDelete();
        return;
    }
    QWidget::keyPressEvent(E);
}

} // namespace kv::gui
