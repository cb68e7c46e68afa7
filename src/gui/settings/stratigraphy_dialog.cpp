/*
 * Edits a stratigraphy list as a tree, with abbreviation, name and colour fields for the selected
 * unit. Each tree line carries the address of its unit, so the list itself stays the model and
 * edits go straight into it. Name, abbreviation and colour change the unit in place, while adding,
 * deleting and moving go through the list and then rebuild the whole tree with fillTree, which
 * selects a unit again. Each selection change runs EditorTreeChange, which loads the fields from
 * the unit.
 */
#include "gui/settings/stratigraphy_dialog.h"

#include "core/settings/stratigraphy.h"
#include "gui/foundation/symbols/color_button.h"
#include "platform/ui/editor_registry.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kv::gui {

namespace {

// Data role in column 0 of a tree line that holds the unit's address as a quintptr.
constexpr int UnitRole = Qt::UserRole;
// Marks the "Mehr Farben..." entry under Qt::UserRole + 1. The colour entries have nothing in that
// role and read as 0, so the mark must not be 0.
constexpr int MoreColorsTag = 10;

// The order is also the order of the combo box: entry i of the table is row i. showColor relies on
// this and on the count of 40, so a change in size must be made there too.
const TColor Colors[40] = {0x000000, 0x003399, 0x003333, 0x003300, 0x663300, 0x800000, 0x353333, 0x333333,
                           0x000080, 0x0066FF, 0x008080, 0x008000, 0x808000, 0xFF0000, 0x996666, 0x808080,
                           0x0000FF, 0x0099FF, 0x00CC99, 0x669933, 0xCCCC33, 0xFF6633, 0x800080, 0x999999,
                           0xFF00FF, 0x00CCFF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFFCC00, 0x663399, 0xC0C0C0,
                           0xCC99FF, 0x99CCFF, 0x99FFFF, 0xCCFFCC, 0xFFFFCC, 0xFFCC99, 0xFF99CC, 0xFFFFFF};

// Null for a null line, so callers can pass currentItem() or itemAbove() unchecked. The address is
// valid only as long as the list keeps the unit, hence the rebuild after each structural change.
TStrata* unitOf(const QTreeWidgetItem* Item) {
    return Item ? reinterpret_cast<TStrata*>(Item->data(0, UnitRole).value<quintptr>()) : nullptr;
}

QIcon swatch(TColor C) {
    QPixmap pm(16, 16);
    pm.fill(ToQColor(C));
    return QIcon(pm);
}

QToolButton* toolButton(const char* Name, const char* Text, const char* Hint, QWidget* Parent) {
    auto* b = new QToolButton(Parent);
    b->setObjectName(QString::fromLatin1(Name));
    b->setText(QString::fromUtf8(Text));
    b->setToolTip(QString::fromUtf8(Hint));
    return b;
}

} // namespace

// The registry hands over an untyped pointer, which must point to a TStratalist because the entry
// is keyed with that class name. OK reports EditChanged even if nothing was edited.
void RegisterStratigraphyEditor() {
    RegisterEditor(QString::fromLatin1(TStratalist::StaticClassName), [](void* Item) {
        TDialogStrata dlg(*static_cast<TStratalist*>(Item), QApplication::activeWindow());
        return dlg.exec() == QDialog::Accepted ? EditChanged : EditNothingDone;
    });
}

// The order matters at the end: fillTree needs the tree, the fields and the colour entries, so it
// runs last.
TDialogStrata::TDialogStrata(TStratalist& List, QWidget* Parent) : QDialog(Parent), FList(List) {
    setObjectName(QStringLiteral("DialogStrata"));
    setWindowTitle(QStringLiteral("Stratigraphie"));
    setMinimumSize(586, 375);
    auto* l = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    BtnExpand = toolButton("BtnExpand", "+", "Expandieren", this);
    BtnCollapse = toolButton("BtnCollapse", "-", "Einklappen", this);
    BtnAdd = toolButton("BtnAdd", "Neu", "Eintrag hinzufügen", this);
    BtnAddSub = toolButton("BtnAddSub", "Unter", "Untereintrag hinzufügen", this);
    BtnDelete = toolButton("BtnDelete", "Löschen", "Eintrag löschen", this);
    for (QToolButton* b : {BtnExpand, BtnCollapse, BtnAdd, BtnAddSub, BtnDelete})
        top->addWidget(b);
    top->addStretch();
    l->addLayout(top);
    auto* middle = new QHBoxLayout;
    auto* treeColumn = new QVBoxLayout;
    TVStrata = new QTreeWidget(this);
    TVStrata->setObjectName(QStringLiteral("TVStrata"));
    TVStrata->setHeaderHidden(true);
    TVStrata->setContextMenuPolicy(Qt::CustomContextMenu);
    treeColumn->addWidget(TVStrata);
    auto* bottom = new QHBoxLayout;
    BtnLeft = toolButton("BtnLeft", "←", "eine Ebene höher", this);
    BtnUp = toolButton("BtnUp", "↑", "nach oben", this);
    BtnDown = toolButton("BtnDown", "↓", "nach unten", this);
    BtnRight = toolButton("BtnRight", "→", "eine Ebene tiefer", this);
    for (QToolButton* b : {BtnLeft, BtnUp, BtnDown, BtnRight})
        bottom->addWidget(b);
    bottom->addStretch();
    treeColumn->addLayout(bottom);
    middle->addLayout(treeColumn, 2);
    auto* form = new QFormLayout;
    LEditAbk = new QLineEdit(this);
    LEditAbk->setObjectName(QStringLiteral("LEditAbk"));
    LEditName = new QLineEdit(this);
    LEditName->setObjectName(QStringLiteral("LEditName"));
    AdvColorSelector1 = new QComboBox(this);
    AdvColorSelector1->setObjectName(QStringLiteral("AdvColorSelector1"));
    for (TColor c : Colors)
        AdvColorSelector1->addItem(swatch(c), QString(), QVariant::fromValue<uint>(c));
    AdvColorSelector1->addItem(QStringLiteral("Mehr Farben..."), QVariant());
    // The entry has an invalid colour value and is recognised by its tag, not its row, because
    // showColor may insert colours before it and move it down.
    AdvColorSelector1->setItemData(AdvColorSelector1->count() - 1, MoreColorsTag, Qt::UserRole + 1);
    form->addRow(QStringLiteral("Abk."), LEditAbk);
    form->addRow(QStringLiteral("Name"), LEditName);
    form->addRow(QStringLiteral("Farbe"), AdvColorSelector1);
    middle->addLayout(form, 1);
    l->addLayout(middle);
    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    Buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    Buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    l->addWidget(Buttons);

    PopupMenu1 = new QMenu(this);
    QAction* create = PopupMenu1->addAction(QStringLiteral("Einfügen"));
    QAction* remove = PopupMenu1->addAction(QStringLiteral("Löschen"));
    PopupMenu1->addSeparator();
    QAction* sub = PopupMenu1->addAction(QStringLiteral("Untereinheit einfügen"));
    connect(create, &QAction::triggered, this, [this] { EditorAddUnit(); });
    connect(remove, &QAction::triggered, this, [this] { EditorDeleteUnit(); });
    connect(sub, &QAction::triggered, this, [this] { EditorAddSubUnit(); });
    // The menu acts on the selected unit, so its actions are enabled anew at each opening. The
    // position arrives in viewport coordinates and must be mapped from the viewport, not from the
    // tree widget.
    connect(TVStrata, &QTreeWidget::customContextMenuRequested, this, [this, create, remove, sub](QPoint P) {
        const bool selected = SelectedUnit() != nullptr;
        for (QAction* a : {create, remove, sub})
            a->setEnabled(selected);
        PopupMenu1->popup(TVStrata->viewport()->mapToGlobal(P));
    });

    connect(BtnExpand, &QToolButton::clicked, TVStrata, &QTreeWidget::expandAll);
    connect(BtnCollapse, &QToolButton::clicked, TVStrata, &QTreeWidget::collapseAll);
    connect(BtnAdd, &QToolButton::clicked, this, [this] { EditorAddUnit(); });
    connect(BtnAddSub, &QToolButton::clicked, this, [this] { EditorAddSubUnit(); });
    connect(BtnDelete, &QToolButton::clicked, this, [this] { EditorDeleteUnit(); });
    connect(BtnUp, &QToolButton::clicked, this, [this] { EditorMoveUp(); });
    connect(BtnDown, &QToolButton::clicked, this, [this] { EditorMoveDown(); });
    connect(BtnRight, &QToolButton::clicked, this, [this] { EditorLevelDown(); });
    connect(BtnLeft, &QToolButton::clicked, this, [this] { EditorLevelUp(); });
    connect(TVStrata, &QTreeWidget::currentItemChanged, this, [this] { EditorTreeChange(); });
    // textEdited fires on typing only, so the setText calls in EditorTreeChange do not write back
    // into the unit.
    connect(LEditName, &QLineEdit::textEdited, this, [this] { EditorNameChange(); });
    connect(LEditAbk, &QLineEdit::textEdited, this, [this] { EditorAbkChange(); });
    // activated fires on a user's choice only, even if the same row is picked again; the
    // setCurrentIndex in showColor therefore does not lead back here.
    connect(AdvColorSelector1, &QComboBox::activated, this, [this](int I) { EditorColorSelect(I); });

    fillTree(nullptr);
}

TStrata* TDialogStrata::SelectedUnit() const {
    return unitOf(TVStrata->currentItem());
}

// Walks all lines, nested ones included, and compares addresses without reading the unit; null if
// no line carries it.
QTreeWidgetItem* TDialogStrata::ItemOf(const TStrata* Unit) const {
    for (QTreeWidgetItemIterator it(TVStrata); *it; ++it)
        if (unitOf(*it) == Unit) return *it;
    return nullptr;
}

void TDialogStrata::Select(const TStrata* Unit) {
    if (QTreeWidgetItem* item = ItemOf(Unit)) TVStrata->setCurrentItem(item);
}

// Recurses depth first, so the lines under Parent keep the order of the list's children. A unit
// without children ends the recursion.
void TDialogStrata::addNodes(QTreeWidgetItem* Parent, const TStrata* Unit) {
    for (int32_t i = 0; i < Unit->ChildCount(); ++i) {
        TStrata* child = Unit->Child(i);
        auto* item = new QTreeWidgetItem(Parent, {child->Fullname()});
        item->setData(0, UnitRole, QVariant::fromValue(reinterpret_cast<quintptr>(child)));
        addNodes(item, child);
    }
}

// Rebuilds all lines from the list and selects Unit, or the first top-level line when Unit is
// null. The rebuild leaves everything expanded, whatever was collapsed before.
void TDialogStrata::fillTree(const TStrata* Unit) {
    // Clearing can change the current line, and its old address may belong to a unit just deleted.
    // The flag keeps EditorTreeChange from reading it until the new lines stand.
    FFilling = true;
    TVStrata->clear();
    for (int32_t i = 0; i < FList.StrataCount(); ++i) {
        TStrata* u = FList.Strata(i);
        auto* item = new QTreeWidgetItem(TVStrata, {u->Fullname()});
        QFont bold = item->font(0);
        bold.setBold(true);
        item->setFont(0, bold);
        item->setData(0, UnitRole, QVariant::fromValue(reinterpret_cast<quintptr>(u)));
        addNodes(item, u);
    }
    TVStrata->expandAll();
    FFilling = false;
    if (Unit)
        Select(Unit);
    else if (TVStrata->topLevelItemCount() > 0)
        TVStrata->setCurrentItem(TVStrata->topLevelItem(0));
    // Needed when no line became current, for example with an empty list: no signal comes then,
    // and this call empties the text fields.
    EditorTreeChange();
}

// Selects the row of Color, adding a row if the colour is neither in the table nor added earlier.
void TDialogStrata::showColor(uint32_t Color) {
    int index = -1;
    for (int i = 0; i < 40; ++i)
        if (Colors[i] == Color) index = i;
    if (index < 0) {
        // a colour of its own stands before "Mehr Farben..."
        const int custom = AdvColorSelector1->findData(QVariant::fromValue<uint>(Color));
        if (custom >= 0) {
            index = custom;
        } else {
            // With 41 rows the new colour goes in at row 40 and "Mehr Farben..." moves to 41; the
            // count is then 42, and 42 - 2 gives row 40 again.
            AdvColorSelector1->insertItem(AdvColorSelector1->count() - 1, swatch(Color), QString(),
                                          QVariant::fromValue<uint>(Color));
            index = AdvColorSelector1->count() - 2;
        }
    }
    AdvColorSelector1->setCurrentIndex(index);
}

void TDialogStrata::EditorTreeChange() {
    if (FFilling) return;
    TStrata* u = SelectedUnit();
    // The blockers hold to the end of the method, so they also cover the row change made by
    // showColor.
    const QSignalBlocker a(LEditAbk), n(LEditName), c(AdvColorSelector1);
    LEditAbk->setText(u ? u->Shortname() : QString());
    LEditName->setText(u ? u->Fullname() : QString());
    if (u) showColor(u->Color());
}

void TDialogStrata::EditorNameChange() {
    TStrata* u = SelectedUnit();
    if (!u) return;
    u->SetFullname(LEditName->text());
    // The label is read back from the unit, so the tree shows what was stored. No rebuild is
    // needed, and the selection stays while typing.
    TVStrata->currentItem()->setText(0, u->Fullname());
}

// The tree shows full names only, so no label has to follow.
void TDialogStrata::EditorAbkChange() {
    if (TStrata* u = SelectedUnit()) u->SetShortname(LEditAbk->text());
}

// For "Mehr Farben..." the picker runs first and showColor makes the result the current row; the
// common end then takes the colour from that row, just as for a table colour.
void TDialogStrata::EditorColorSelect(int Index) {
    if (AdvColorSelector1->itemData(Index, Qt::UserRole + 1).toInt() == MoreColorsTag) {
        TStrata* u = SelectedUnit();
        const QColor current = u ? ToQColor(u->Color()) : QColor(Qt::white);
        // ChooseColor, if set, replaces the modal colour dialog; an invalid colour from either
        // counts as cancelled.
        const QColor chosen = ChooseColor ? ChooseColor(current) : QColorDialog::getColor(current, this);
        if (chosen.isValid()) {
            showColor(FromQColor(chosen));
        } else {
            // The combo box already stands on "Mehr Farben..." here, so the row of the unit's
            // colour is put back.
            if (u) showColor(u->Color());
            return;
        }
    }
    TStrata* u = SelectedUnit();
    const QVariant v = AdvColorSelector1->currentData();
    // The "Mehr Farben..." row has no valid value and must not be stored as a colour.
    if (u && v.isValid()) u->SetColor(static_cast<TColor>(v.toUInt()));
}

// Rebuilds in any case; if the list returns null, the first top-level line gets selected.
void TDialogStrata::EditorAddUnit() {
    fillTree(FList.EditorAddUnit(SelectedUnit()));
}

void TDialogStrata::EditorAddSubUnit() {
    if (TStrata* u = FList.EditorAddSubUnit(SelectedUnit())) fillTree(u);
}

void TDialogStrata::EditorDeleteUnit() {
    TStrata* u = SelectedUnit();
    if (!u) return;
    // the line above (or the next one) stays selected
    QTreeWidgetItem* item = TVStrata->currentItem();
    // Must be read before the deletion, while the line still exists. The line above is never
    // inside the deleted unit's own subtree, as children stand below their parent. For the first
    // line it is null, and fillTree then selects the new first line.
    TStrata* keep = unitOf(TVStrata->itemAbove(item));
    if (FList.EditorDeleteUnit(u)) fillTree(keep);
}

// Like the three moves below, rebuilds only if the list reports a change, and finds the moved unit
// again by its address. The selection may be null here, and the list gets it unchecked.
void TDialogStrata::EditorMoveUp() {
    TStrata* u = SelectedUnit();
    if (FList.EditorMoveUp(u)) fillTree(u);
}

void TDialogStrata::EditorMoveDown() {
    TStrata* u = SelectedUnit();
    if (FList.EditorMoveDown(u)) fillTree(u);
}

void TDialogStrata::EditorLevelDown() {
    TStrata* u = SelectedUnit();
    if (FList.EditorLevelDown(u)) fillTree(u);
}

void TDialogStrata::EditorLevelUp() {
    TStrata* u = SelectedUnit();
    if (FList.EditorLevelUp(u)) fillTree(u);
}

} // namespace kv::gui
