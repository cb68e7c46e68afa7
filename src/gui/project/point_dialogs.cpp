/*
 * Builds two modal dialogs for points and registers them as editors of their item types. The point
 * dialog writes to its point only after OK; LoadPoint has to run before ApplyTo, since it also
 * stores the borehole and height offset that ApplyTo relies on. The list dialog works on copies:
 * adding, deleting, editing and unhooking change copies and rows, and Apply hands the copies over
 * in row order. Each row carries a plain pointer to a copy owned by FCopies, so rows and copies
 * must be added and removed together.
 */
#include "gui/project/point_dialogs.h"

#include "core/column/abstract_column.h"
#include "core/column/layer.h"
#include "core/column/sort_list.h"
#include "core/project/polylines.h"
#include "gui/common/dialog_size.h"
#include "platform/rtl/format_settings.h"
#include "platform/ui/editor_registry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv::gui {

namespace {
// The range has to be set because a QDoubleSpinBox starts with 0 to 99.99 and clamps what lies
// outside. Values are rounded to two decimals: 12.346 set here reads back as 12.35.
QDoubleSpinBox* coordinateBox() {
    auto* b = new QDoubleSpinBox;
    b->setDecimals(2);
    b->setRange(-100000000, 100000000);
    return b;
}
QString hookedText(const QString& Name) {
    return QStringLiteral("Dieser Punkt ist in Bohrung <%1> eingehängt").arg(Name);
}
const QString FreeText = QStringLiteral("Dieser Punkt ist nicht eingehängt");
} // namespace

// --- one point ---

TDialogHookPoint::TDialogHookPoint(QWidget* Parent) : QDialog(Parent) {
    setObjectName(QStringLiteral("DialogHookPoint"));
    setWindowTitle(QStringLiteral("Eigenschaften des Punktes"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    Label1 = new QLabel(QStringLiteral("X-Koordinate (Meter)"));
    RzSEX = coordinateBox();
    form->addRow(Label1, RzSEX);
    Label2 = new QLabel(QStringLiteral("Z-Koordinate (Meter)"));
    RzSEZ = coordinateBox();
    form->addRow(Label2, RzSEZ);
    EditCaption = new QLineEdit;
    form->addRow(new QLabel(QStringLiteral("Beschriftung")), EditCaption);
    LabelWL = new QLabel(QStringLiteral("Wasserspiegelsymbol"));
    ComboWaterlevel = new QComboBox;
    // The row number is the stored value: LoadPoint and ApplyTo cast between the index and
    // TWaterlevelType, so these texts must stay in the order of that enum.
    ComboWaterlevel->addItems({QStringLiteral("ohne"), QStringLiteral("Ruhewasserstand"),
                               QStringLiteral("Angebohrt"), QStringLiteral("nach Ende der Bohrung")});
    form->addRow(LabelWL, ComboWaterlevel);
    layout->addLayout(form);
    GBHooked = new QGroupBox(QStringLiteral("Punkt einhängen"));
    auto* hook = new QFormLayout(GBHooked);
    LabelBorehole = new QLabel;
    hook->addRow(LabelBorehole);
    LabelLayer = new QLabel(QStringLiteral("Schicht"));
    CmbBoxLayer = new QComboBox;
    hook->addRow(LabelLayer, CmbBoxLayer);
    CBHookTop = new QCheckBox(QStringLiteral("Obere Schichtgrenze"));
    CBHookLeft = new QCheckBox(QStringLiteral("Linke Säulenhälfte"));
    hook->addRow(CBHookTop);
    hook->addRow(CBHookLeft);
    BtnHook = new QPushButton(QStringLiteral("Lösen"));
    connect(BtnHook, &QPushButton::clicked, this, [this] { BtnHookClick(); });
    hook->addRow(BtnHook);
    layout->addWidget(GBHooked);
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // sized by its texts once they are set, the hook state's among them
    FixDialogSize(*this);
}

void TDialogHookPoint::LoadPoint(const THookPoint& P) {
    FWasHooked = P.Hooked();
    // The offset is asked for only when the point hangs on a borehole and a handler is set;
    // otherwise it is 0. It is kept because ApplyTo subtracts it again: a stored height of 12.50
    // with an offset of 3.00 shows as 15.50, and releasing the point stores 12.50.
    FZOffsetShown = FWasHooked && P.OnGetZOffset ? P.OnGetZOffset(P.Profil()) : 0;
    RzSEX->setValue(P.X());
    RzSEZ->setValue(P.Z() + FZOffsetShown);
    EditCaption->setText(P.Name);
    // Borrowed from the point, not owned. It stays null for a free point, which leaves the layer
    // list empty and sends ApplyTo down its release branch.
    FProfil = FWasHooked ? P.Profil() : nullptr;
    FBoreholename = FProfil ? FProfil->Name() : QString();
    CmbBoxLayer->clear();
    if (FProfil && FProfil->Layers()) {
        TMySortList* layers = FProfil->Layers();
        // One row per layer in list order, without gaps, because ApplyTo uses the row number
        // directly as the index into Layers(). Only the text counts from 1.
        for (int32_t i = 0; i < layers->Count(); ++i) {
            auto* l = static_cast<TLayer*>(layers->Items(i));
            CmbBoxLayer->addItem(QStringLiteral("Schicht %1 - %2 [m]").arg(i + 1).arg(FloatToStrFixed(l->Depth(), 0, 2, TFormatSettings::Invariant())));
        }
        // A layer that is not in the list gives -1, so no row is selected; ApplyTo then keeps the
        // point's own layer.
        CmbBoxLayer->setCurrentIndex(layers->IndexOf(P.Layer()));
        CBHookTop->setChecked(P.HookTop());
        CBHookLeft->setChecked(P.HookLeft());
    }
    FLayerHooked = FWasHooked;
    ComboWaterlevel->setCurrentIndex(static_cast<int>(P.WaterLevelSymbol()));
    ComboWaterlevel->setEnabled(P.EditWL());
    LabelWL->setEnabled(P.EditWL());
    // hooking a free point happens on the sheet
    BtnHook->setEnabled(FWasHooked);
    showHookState();
}

// Derives the state of the controls from the two flags. Coordinates and hook settings are enabled
// in opposition: a hooked point gets its place from the layer, a released one from the typed
// numbers. FWasHooked is fixed by LoadPoint, while FLayerHooked follows the button.
void TDialogHookPoint::showHookState() {
    for (QWidget* w : {static_cast<QWidget*>(RzSEX), static_cast<QWidget*>(RzSEZ), static_cast<QWidget*>(Label1),
                       static_cast<QWidget*>(Label2)})
        w->setEnabled(!FLayerHooked);
    for (QWidget* w : {static_cast<QWidget*>(LabelLayer), static_cast<QWidget*>(CmbBoxLayer),
                       static_cast<QWidget*>(CBHookTop), static_cast<QWidget*>(CBHookLeft)})
        w->setEnabled(FLayerHooked);
    GBHooked->setEnabled(FWasHooked);
    BtnHook->setText(FLayerHooked ? QStringLiteral("Lösen") : QStringLiteral("Einhängen"));
    LabelBorehole->setText(FLayerHooked ? hookedText(FBoreholename) : FreeText);
}

// Switches only the dialog's state; the point is hooked or released in ApplyTo. The disabled layer
// controls keep their values, so pressing the button twice brings back the same choice.
void TDialogHookPoint::BtnHookClick() {
    if (!FWasHooked) return;
    FLayerHooked = !FLayerHooked;
    showHookState();
}

void TDialogHookPoint::ApplyTo(THookPoint& P) const {
    P.Name = EditCaption->text();
    if (FLayerHooked && FProfil) {
        const int i = CmbBoxLayer->currentIndex();
        // The index is checked against the list as it is now. With no list, no selection or a row
        // past the end, the layer the point already has is passed on.
        TLayer* layer = FProfil->Layers() && i >= 0 && i < FProfil->Layers()->Count()
                            ? static_cast<TLayer*>(FProfil->Layers()->Items(i))
                            : P.Layer();
        P.HookTo(FProfil, layer, CBHookTop->isChecked(), CBHookLeft->isChecked());
    } else {
        P.Release();
        // the shown height carries the section's offset of a hooked point: stored without it, the
        // released point stays where it was
        P.SetX(RzSEX->value());
        P.SetZ(RzSEZ->value() - FZOffsetShown);
    }
    // No selection gives -1, which must not be cast to the enum; the point's symbol is then left
    // alone.
    if (ComboWaterlevel->currentIndex() >= 0)
        P.SetWaterLevelSymbol(static_cast<TWaterlevelType>(ComboWaterlevel->currentIndex()));
}

// The point is written only after OK, so a cancelled dialog leaves it as it was. Without a parent
// the active window is used, which keeps the dialog in front of it.
int TDialogHookPoint::Execute(THookPoint& P, QWidget* Parent) {
    TDialogHookPoint dlg(Parent ? Parent : QApplication::activeWindow());
    dlg.LoadPoint(P);
    if (dlg.exec() != QDialog::Accepted) return EditNothingDone;
    dlg.ApplyTo(P);
    return EditChanged;
}

// --- the points of a line ---

TDialogRealPolyline::TDialogRealPolyline(TRealPolygon& Line, QWidget* Parent) : QDialog(Parent), FLine(Line) {
    setObjectName(QStringLiteral("DialogRealPolyline"));
    setWindowTitle(QStringLiteral("Punkte"));
    EditPoint = [this](THookPoint& P) { return TDialogHookPoint::Execute(P, this); };
    auto* layout = new QHBoxLayout(this);
    LBPoints = new QListWidget;
    LBPoints->setToolTip(QStringLiteral("Verwenden Sie Drag&Drop um die Reihenfolge der Punkte zu ändern"));
    LBPoints->setDragDropMode(QAbstractItemView::InternalMove);
    layout->addWidget(LBPoints, 1);
    auto* side = new QVBoxLayout;
    // Creates a side button and ties it to a member function. The click handler takes Slot by
    // value, because this lambda and its parameters are gone once the constructor returns.
    auto button = [&](const QString& Text, const QString& Hint, void (TDialogRealPolyline::*Slot)()) {
        auto* b = new QPushButton(Text);
        b->setToolTip(Hint);
        connect(b, &QPushButton::clicked, this, [this, Slot] { (this->*Slot)(); });
        side->addWidget(b);
        return b;
    };
    BtnAdd = button(QStringLiteral("Hin&zufügen"), QStringLiteral("Neuen Punkt einfügen"), &TDialogRealPolyline::BtnAddClick);
    BtnDelete = button(QStringLiteral("&Löschen"), QStringLiteral("Markierten Punkt löschen"),
                       &TDialogRealPolyline::BtnDeleteClick);
    BtnEdit = button(QStringLiteral("&Eigenschaften"), QStringLiteral("Markierten Punkt bearbeiten"),
                     &TDialogRealPolyline::BtnEditClick);
    BtnUnhook = button(QStringLiteral("&Alle lösen"), QStringLiteral("Alle Punkte lösen"), &TDialogRealPolyline::BtnUnhookClick);
    side->addStretch();
    auto* buttons = new QDialogButtonBox(Qt::Vertical);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    BtnApply = buttons->addButton(QStringLiteral("Übernehmen"), QDialogButtonBox::ApplyRole);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        Apply();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(BtnApply, &QPushButton::clicked, this, [this] { Apply(); });
    side->addWidget(buttons);
    layout->addLayout(side);
    // The copies exist before the rows, since each row stores the address of one. FCopies is not
    // reordered when rows move; the order is read from the list.
    FCopies = FLine.PointCopies();
    for (auto& c : FCopies) addEntry(c.get());
}

// Defined here because the header only forward-declares THookPoint, and destroying the unique_ptr
// elements needs the complete type.
TDialogRealPolyline::~TDialogRealPolyline() = default;

void TDialogRealPolyline::addEntry(THookPoint* Copy) {
    auto* e = new QListWidgetItem(Copy->Caption(), LBPoints);
    e->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(Copy)));
}

// Gives null for a row that does not exist, such as the -1 of an empty selection; the button
// handlers rely on this as their check.
THookPoint* TDialogRealPolyline::copyOf(int Row) const {
    QListWidgetItem* e = LBPoints->item(Row);
    return e ? static_cast<THookPoint*>(e->data(Qt::UserRole).value<void*>()) : nullptr;
}

std::vector<THookPoint*> TDialogRealPolyline::Points() const {
    std::vector<THookPoint*> v;
    for (int i = 0; i < LBPoints->count(); ++i) v.push_back(copyOf(i));
    return v;
}

void TDialogRealPolyline::BtnAddClick() {
    // The new point belongs to this pointer until it is accepted, so a cancelled edit destroys it
    // and neither list nor FCopies has seen it. An accepted one goes to the end of the list.
    std::unique_ptr<THookPoint> p(static_cast<THookPoint*>(FLine.MakePoint(0, 0)));
    p->SetEditWL(true);
    if (!EditPoint || EditPoint(*p) != EditChanged) return;
    // The row must be made before the move, which empties p. The address stored in the row stays
    // valid, as moving a unique_ptr does not move the point.
    addEntry(p.get());
    FCopies.push_back(std::move(p));
}

void TDialogRealPolyline::BtnDeleteClick() {
    const int row = LBPoints->currentRow();
    THookPoint* c = copyOf(row);
    if (!c) return;
    // takeItem hands the row to the caller, hence the delete. The row goes first, so no row is
    // left pointing at a destroyed copy.
    delete LBPoints->takeItem(row);
    std::erase_if(FCopies, [c](const std::unique_ptr<THookPoint>& p) { return p.get() == c; });
}

void TDialogRealPolyline::BtnEditClick() {
    const int row = LBPoints->currentRow();
    THookPoint* c = copyOf(row);
    if (!c || !EditPoint || EditPoint(*c) != EditChanged) return;
    LBPoints->item(row)->setText(c->Caption());
}

// Releases the copies only; the line learns of it through Apply. Z is taken without the section's
// offset, matching what ApplyTo stores for a released point.
void TDialogRealPolyline::BtnUnhookClick() {
    for (int i = 0; i < LBPoints->count(); ++i) {
        THookPoint* c = copyOf(i);
        // the copy's stored position is where it hangs now: it stays there
        const double x = c->X(), z = c->Z();
        c->Release();
        c->SetX(x);
        c->SetZ(z);
        LBPoints->item(i)->setText(c->Caption());
    }
}

// To is the final row, counted after the entry has been taken out: with A B C D, moving 0 to 2
// gives B C A D. Rows outside the list and equal rows change nothing.
void TDialogRealPolyline::MovePoint(int From, int To) {
    if (From < 0 || To < 0 || From >= LBPoints->count() || To >= LBPoints->count() || From == To) return;
    QListWidgetItem* e = LBPoints->takeItem(From);
    LBPoints->insertItem(To, e);
    LBPoints->setCurrentRow(To);
}

// Passes plain pointers in row order. FCopies still holds the copies afterwards, so the dialog can
// stay open and apply again.
void TDialogRealPolyline::Apply() {
    FLine.TakePoints(Points());
}

void TDialogRealPolyline::keyPressEvent(QKeyEvent* Event) {
    // Delete removes a point only while the list has the focus; otherwise the key goes on to the
    // dialog.
    if (Event->key() == Qt::Key_Delete && LBPoints->hasFocus()) {
        BtnDeleteClick();
        return;
    }
    QDialog::keyPressEvent(Event);
}

// The registry hands items over as void*, so each name must be registered with the editor that
// casts to exactly that class; the casts cannot check it.
void RegisterPointDialogs() {
    RegisterEditor(QStringLiteral("THookPoint"),
                   [](void* Item) { return TDialogHookPoint::Execute(*static_cast<THookPoint*>(Item)); });
    RegisterEditor(QStringLiteral("TRealPolygon"), [](void* Item) {
        TDialogRealPolyline dlg(*static_cast<TRealPolygon*>(Item), QApplication::activeWindow());
        return dlg.exec() == QDialog::Accepted ? EditChanged : EditNothingDone;
    });
}

} // namespace kv::gui
