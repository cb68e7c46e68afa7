/*
 * Edits a TSymbol in two ways at once. Names, ID, kind and colour stay in the widgets until the
 * callback given to RunModalEdit() passes Values() to the symbol. Elements, placement, size and
 * background removal are also written to the symbol while the dialog is open, so that the two
 * previews can draw it directly. The element list mirrors the symbol's actions by address, so each
 * change to one side must be made on the other, followed by RefreshPreviews(). The previews read
 * the dialog's selection, placement and colour whenever they paint.
 */
#include "gui/foundation/symbols/edit_symbol_dialog.h"

#include "core/foundation/field_ranges.h"

#include "core/foundation/gdi_helpers.h"
#include "gui/foundation/symbols/color_button.h"
#include "gui/foundation/symbols/modal_edit.h"
#include "platform/gdi/painter_canvas.h"
#include "platform/rtl/safe_size.h"
#include "platform/ui/editor_registry.h"
#include "platform/rtl/number_input.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kv::gui {

// The help hook is one for the whole program and is also used by the element dialog. It may be
// empty, so callers test it first.
std::function<void(int)> TEditSymbolDlg::ShowHelp;

namespace {
QGroupBox* group(const QString& Title, QLayout* Inner, QWidget* Parent) {
    auto* g = new QGroupBox(Title, Parent);
    // Setting the layout also moves the widgets inside it from the dialog to the group box as
    // their parent.
    g->setLayout(Inner);
    return g;
}
} // namespace

// ASymbol may be null: the handlers that change the symbol test for it, and the list then stays
// empty. The constructor fills just the element list; the fields get their contents from
// SetValues().
TEditSymbolDlg::TEditSymbolDlg(TSymbol* ASymbol, QWidget* Parent) : QDialog(Parent), Symbol(ASymbol) {
    setWindowTitle(tr("Symbol bearbeiten"));

    ID = new QLineEdit(this);
    auto* idLayout = new QVBoxLayout;
    idLayout->addWidget(ID);

    Kind = new QComboBox(this);
    // Values() casts the chosen index to TSymbolKind, so the entries must keep the order of that
    // enum.
    Kind->addItems({tr("Schicht, ohne Icon"), tr("Schicht, auf Lockergesteinen"),
                    tr("Schicht, auf Festgesteinen"), tr("Sonstige Symbole"), tr("Benutzerdefiniert 1"),
                    tr("Benutzerdefiniert 2"), tr("Ausbausymbole")});
    auto* kindLayout = new QVBoxLayout;
    kindLayout->addWidget(Kind);

    SymWidth = new QLineEdit(this);
    SymHeight = new QLineEdit(this);
    auto* sizeLayout = new QFormLayout;
    sizeLayout->addRow(tr("Breite"), SymWidth);
    sizeLayout->addRow(tr("Höhe"), SymHeight);

    Color = new TColorButton(this);
    Color->SetAllowNone(true);
    auto* colorLayout = new QVBoxLayout;
    colorLayout->addWidget(Color);

    NameHBA = new QLineEdit(this);
    // The limit holds for setText() too, so a longer name loaded by SetValues() is cut to 40
    // characters.
    NameHBA->setMaxLength(40);
    ShortNameHBA = new QLineEdit(this);
    ShortNameHBA->setMaxLength(7);
    NameNBA = new QLineEdit(this);
    NameNBA->setMaxLength(40);
    ShortNameNBA = new QLineEdit(this);
    ShortNameNBA->setMaxLength(7);
    SepShortCut = new QLineEdit(this);
    DescField = new QComboBox(this);
    // The index is cast to TSymbolFieldType, so the order matters here as well.
    DescField->addItems({tr("Schichtbeschreibung"), tr("Übliche Benennung"), tr("Geologische Benennung")});
    auto* names = new QGridLayout;
    names->addWidget(new QLabel(tr("Hauptbodenart"), this), 0, 0);
    names->addWidget(NameHBA, 0, 1);
    names->addWidget(new QLabel(tr("Kürzel"), this), 0, 2);
    names->addWidget(ShortNameHBA, 0, 3);
    names->addWidget(new QLabel(tr("Nebenbodenart"), this), 1, 0);
    names->addWidget(NameNBA, 1, 1);
    names->addWidget(new QLabel(tr("Kürzel"), this), 1, 2);
    names->addWidget(ShortNameNBA, 1, 3);
    names->addWidget(new QLabel(tr("SEP-Kürzel"), this), 2, 0);
    names->addWidget(SepShortCut, 2, 1);
    names->addWidget(new QLabel(tr("Feld"), this), 3, 0);
    names->addWidget(DescField, 3, 1);
    names->setColumnStretch(1, 3);
    names->setColumnStretch(3, 1);

    // the drawing elements
    PreviewBox = new TSymbolPreview(this, false, this);
    PreviewBox->setFixedSize(120, 120);
    Actions = new QListWidget(this);
    Actions->setMinimumWidth(160);
    ElementMenu = new QMenu(this);
    // The position of a name is the number given to Symbol->AddItem(), so "Linie" adds kind 0 and
    // "abgerundetes Rechteck" kind 9. A new name must go where its kind number is, and the loop's
    // limit of 10 must grow with the array. QT_TR_NOOP marks the texts for translation; tr() in
    // the loop looks them up.
    const char* kinds[] = {QT_TR_NOOP("Linie"),        QT_TR_NOOP("Rechteck"),
                           QT_TR_NOOP("Kreis"),        QT_TR_NOOP("Ellipse"),
                           QT_TR_NOOP("Polylinie"),    QT_TR_NOOP("Polygon"),
                           QT_TR_NOOP("Kreisbogen"),   QT_TR_NOOP("Kreisabschnitt"),
                           QT_TR_NOOP("Kreissegment"), QT_TR_NOOP("abgerundetes Rechteck")};
    for (int k = 0; k < 10; ++k) {
        QAction* a = ElementMenu->addAction(tr(kinds[k]));
        a->setData(k);
        connect(a, &QAction::triggered, this, [this, k] { AddElement(k); });
    }
    auto tool = [this](const QString& Text, const QString& Hint) {
        auto* b = new QToolButton(this);
        b->setText(Text);
        b->setToolTip(Hint);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        return b;
    };
    BtnAdd = tool(tr("Hinzufügen"), tr("Hinzufügen"));
    BtnAdd->setMenu(ElementMenu);
    BtnAdd->setPopupMode(QToolButton::MenuButtonPopup);
    // In this popup mode just the arrow part opens the menu by itself; the connection makes the
    // main part open it too.
    connect(BtnAdd, &QToolButton::clicked, BtnAdd, &QToolButton::showMenu);
    BtnEdit = tool(tr("Bearbeiten"), tr("Bearbeiten"));
    BtnDeleteAll = tool(tr("Alle Löschen"), tr("Alle Löschen"));
    BtnUp = tool(QString::fromUtf8("\u25B2"), tr("Nach oben"));
    BtnDown = tool(QString::fromUtf8("\u25BC"), tr("Nach unten"));
    BtnDelete = tool(QString::fromUtf8("\u2715"), tr("Löschen"));
    connect(BtnEdit, &QToolButton::clicked, this, &TEditSymbolDlg::EditSelected);
    connect(BtnDeleteAll, &QToolButton::clicked, this, &TEditSymbolDlg::DeleteAllElements);
    connect(BtnUp, &QToolButton::clicked, this, [this] { MoveSelected(-1); });
    connect(BtnDown, &QToolButton::clicked, this, [this] { MoveSelected(1); });
    connect(BtnDelete, &QToolButton::clicked, this, &TEditSymbolDlg::DeleteSelected);
    connect(Actions, &QListWidget::itemDoubleClicked, this, &TEditSymbolDlg::EditSelected);
    connect(Actions, &QListWidget::currentRowChanged, this, &TEditSymbolDlg::RefreshPreviews);
    // A click can change the selection while the current row stays the same, and SelectedAction()
    // depends on both, so the row signal alone would miss it.
    connect(Actions, &QListWidget::itemClicked, this, &TEditSymbolDlg::RefreshPreviews);
    auto* buttonRow = new QHBoxLayout;
    for (QToolButton* b : {BtnAdd, BtnEdit, BtnDeleteAll, BtnUp, BtnDown, BtnDelete})
        buttonRow->addWidget(b);
    buttonRow->addStretch();
    auto* elements = new QGridLayout;
    elements->addWidget(PreviewBox, 0, 0, Qt::AlignTop);
    elements->addWidget(Actions, 0, 1);
    elements->addLayout(buttonRow, 1, 0, 1, 2);

    // placement
    auto* methodLayout = new QVBoxLayout;
    DrawMethod = new QButtonGroup(this);
    int i = 0;
    for (QString t : {tr("Dominierend"), tr("Regelmäßig"), tr("Zufällig")}) {
        auto* rb = new QRadioButton(t, this);
        // The buttons get the ids 0, 1 and 2 in list order, and these ids are cast to TDrawMethod.
        DrawMethod->addButton(rb, i++);
        methodLayout->addWidget(rb);
    }
    // the placement chosen by a click, the arrow keys or the accessibility "Toggle"; SetValues shows
    // one with the group's signals blocked
    connect(DrawMethod, &QButtonGroup::idToggled, this, [this](int Id, bool Checked) {
        // A switch from id 0 to id 2 reports twice, once for 0 turned off and once for 2 turned
        // on; the first must not be stored.
        if (!Checked) return;
        if (Symbol && Id >= 0) Symbol->DrawMethod = static_cast<TDrawMethod>(Id);
        PaintBoxArea->update();
    });
    PaintBoxArea = new TSymbolPreview(this, true, this);
    PaintBoxArea->setMinimumSize(240, 110);
    DeleteBackground = new QCheckBox(tr("Hintergrund löschen"), this);

    connect(SymWidth, &QLineEdit::textChanged, this, [this](const QString& T) {
        int32_t v = 0;
        // the preview follows a size a drawing can hold; OK refuses any other with a message
        if (Symbol && TryWholeNumberFromText(T, ranges::SymbolWidth, v)) Symbol->SetRealwidth(v);
        RefreshPreviews();
    });
    // Text that does not convert, or lies outside the range, leaves the symbol at its last valid
    // height. SetValues() also comes through here, because setText() sends textChanged.
    connect(SymHeight, &QLineEdit::textChanged, this, [this](const QString& T) {
        int32_t v = 0;
        if (Symbol && TryWholeNumberFromText(T, ranges::SymbolHeight, v)) Symbol->SetRealheight(v);
        RefreshPreviews();
    });
    connect(DeleteBackground, &QCheckBox::toggled, this, [this](bool On) {
        if (Symbol) Symbol->DeleteBackground = On;
        RefreshPreviews();
    });
    // The colour is not written to the symbol here; the area preview takes it from the button when
    // it paints.
    connect(Color, &TColorButton::ColorChosen, this, &TEditSymbolDlg::RefreshPreviews);

    auto* left = new QVBoxLayout;
    auto* topRow = new QHBoxLayout;
    topRow->addWidget(group(tr("ID"), idLayout, this));
    topRow->addWidget(group(tr("Art u. Toolbox"), kindLayout, this), 1);
    left->addLayout(topRow);
    auto* midRow = new QHBoxLayout;
    midRow->addWidget(group(tr("Größe (1/10 mm)"), sizeLayout, this));
    midRow->addWidget(group(tr("Farbe"), colorLayout, this));
    left->addLayout(midRow);
    left->addWidget(group(tr("Bezeichnungen"), names, this));

    auto* top = new QHBoxLayout;
    top->addLayout(left, 3);
    top->addWidget(group(tr("Grafische Elemente"), elements, this), 2);

    auto* bottom = new QHBoxLayout;
    auto* bottomBox = new QGroupBox(this);
    bottomBox->setLayout(bottom);
    bottom->addWidget(group(tr("Darstellen"), methodLayout, this));
    bottom->addWidget(PaintBoxArea, 1);
    bottom->addWidget(DeleteBackground, 0, Qt::AlignTop);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(bottomBox);
    Buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    Buttons->button(QDialogButtonBox::Ok)->setText(tr("OK"));
    Buttons->button(QDialogButtonBox::Cancel)->setText(tr("Abbrechen"));
    Buttons->button(QDialogButtonBox::Help)->setText(tr("&Hilfe"));
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(Buttons, &QDialogButtonBox::helpRequested, this, [] {
        if (ShowHelp) ShowHelp(HelpContext);
    });
    layout->addWidget(Buttons);
    FillActionList();
}

// The row keeps the address of the action as an integer and does not own it, so a row must not
// outlive its action. Giving Actions as parent appends the row at the end.
QListWidgetItem* TEditSymbolDlg::addListItem(TDrawAction* A) {
    // the element names are those of the element menu
    auto* item = new QListWidgetItem(tr(A->Description().toUtf8().constData()), Actions);
    item->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(A)));
    return item;
}

// The rows follow the drawing order of the symbol's index. A null action gets no row, so a row
// number and an index can differ.
void TEditSymbolDlg::FillActionList() {
    Actions->clear();
    if (!Symbol) return;
    for (int32_t i = 0; i < Symbol->Count(); ++i)
        if (TDrawAction* a = Symbol->Action(i)) addListItem(a);
}

// A list can have a current item that is not selected; that counts as no selection, and null is
// returned.
TDrawAction* TEditSymbolDlg::SelectedAction() const {
    QListWidgetItem* item = Actions->currentItem();
    if (!item || !item->isSelected()) return nullptr;
    return reinterpret_cast<TDrawAction*>(item->data(Qt::UserRole).value<quintptr>());
}

TDrawAction* TEditSymbolDlg::AddElement(int K) {
    if (!Symbol) return nullptr;
    TDrawAction* a = Symbol->AddItem(K);
    // Making the new row current also selects it, so it can be edited, moved or deleted straight
    // away. When AddItem() gives null, no row is added.
    if (a) Actions->setCurrentItem(addListItem(a));
    RefreshPreviews();
    return a;
}

void TEditSymbolDlg::EditSelected() {
    TDrawAction* a = SelectedAction();
    if (a && a->Edit() == EditChanged) {
        // The name is read again after a change, since the row holds a copy of the text.
        // SelectedAction() was not null, so there is a current item.
        Actions->currentItem()->setText(tr(a->Description().toUtf8().constData()));
        RefreshPreviews();
    }
}

void TEditSymbolDlg::DeleteSelected() {
    TDrawAction* a = SelectedAction();
    if (!a || !Symbol) return;
    // The address was read before the row is destroyed, and the row goes before the action, so no
    // row is left pointing to a freed one. takeItem() hands the item to the caller, hence the
    // delete.
    delete Actions->takeItem(Actions->currentRow());
    Symbol->FreeObject(a);
    RefreshPreviews();
}

void TEditSymbolDlg::DeleteAllElements() {
    if (!Symbol) return;
    // The rows still hold the old addresses until clear() has run, so nothing that asks
    // SelectedAction() may come between these two calls.
    Symbol->FreeAll();
    Actions->clear();
    RefreshPreviews();
}

// Delta is -1 for up and 1 for down. In a list of 3, row 1 moved down gives to = 2 and swaps the
// action with its successor; row 2 moved down gives to = 3 and is refused.
void TEditSymbolDlg::MoveSelected(int Delta) {
    TDrawAction* a = SelectedAction();
    if (!a || !Symbol) return;
    int row = Actions->currentRow();
    int to = row + Delta;
    // The index is looked up from the action rather than taken from the row, and both are checked
    // against their own limits, because skipped null actions can make them differ.
    int32_t index = Symbol->IndexOf(a);
    if (to < 0 || to >= Actions->count() || index < 0 || index + Delta < 0 ||
        index + Delta >= Symbol->Count())
        return;
    Symbol->Exchange(index, index + Delta);
    QListWidgetItem* item = Actions->takeItem(row);
    // The row has already been taken out, so with 3 rows and to = 2 the insertion goes to the end
    // of the remaining 2. Taking it out also moved the current row, which is why it is made
    // current again.
    Actions->insertItem(to, item);
    Actions->setCurrentItem(item);
    Actions->scrollToItem(item);
    RefreshPreviews();
}

// update() just queues a repaint, so several calls in a row are cheap and painting sees the final
// state. The null tests cover calls before the constructor has made both previews.
void TEditSymbolDlg::RefreshPreviews() {
    if (PreviewBox) PreviewBox->update();
    if (PaintBoxArea) PaintBoxArea->update();
}

// Filling the size fields and the background box runs their handlers, so this writes to the symbol
// as well. A stored number beyond the end of a combo box shows its first entry.
void TEditSymbolDlg::SetValues(const TSymbolEditValues& V) {
    DescField->setCurrentIndex(V.DescField < DescField->count() ? V.DescField : 0);
    NameHBA->setText(V.NameHBA);
    ShortNameHBA->setText(V.ShortNameHBA);
    NameNBA->setText(V.NameNBA);
    ShortNameNBA->setText(V.ShortNameNBA);
    SepShortCut->setText(V.SepShortCut);
    DeleteBackground->setChecked(V.DeleteBackground);
    SymWidth->setText(V.Width);
    SymHeight->setText(V.Height);
    ID->setText(V.ID);
    // An unknown placement has no button, and the choice is then left as it was.
    if (QAbstractButton* b = DrawMethod->button(V.DrawMethod)) {
        const QSignalBlocker block(DrawMethod);
        b->setChecked(true);
    }
    Kind->setCurrentIndex(V.Kind < Kind->count() ? V.Kind : 0);
    Color->SetColor(V.Color);
}

// Width and height are returned as typed, without conversion. An index or id of -1, meaning
// nothing chosen, becomes 0, the first entry.
TSymbolEditValues TEditSymbolDlg::Values() const {
    TSymbolEditValues v;
    v.DescField = static_cast<TSymbolFieldType>(std::max(0, DescField->currentIndex()));
    v.NameHBA = NameHBA->text();
    v.ShortNameHBA = ShortNameHBA->text();
    v.NameNBA = NameNBA->text();
    v.ShortNameNBA = ShortNameNBA->text();
    v.SepShortCut = SepShortCut->text();
    v.DeleteBackground = DeleteBackground->isChecked();
    v.Width = SymWidth->text();
    v.Height = SymHeight->text();
    v.ID = ID->text();
    v.DrawMethod = static_cast<TDrawMethod>(std::max(0, DrawMethod->checkedId()));
    v.Kind = static_cast<TSymbolKind>(std::max(0, Kind->currentIndex()));
    v.Color = Color->Color();
    return v;
}

int TEditSymbolDlg::EditSymbol(TSymbol& S, QWidget* Parent) {
    // The dialog works on S itself, not on a copy, so S must stay alive until the dialog has
    // closed.
    TEditSymbolDlg dlg(&S, Parent);
    dlg.SetValues(S.GetEditValues());
    return RunModalEdit(dlg, [&] { S.SetEditValues(dlg.Values()); });
}

// --- previews ---

TSymbolPreview::TSymbolPreview(TEditSymbolDlg* Dlg, bool AsArea, QWidget* Parent)
    : QWidget(Parent), FDlg(Dlg), FAsArea(AsArea) {}

// Draws one of two views: the symbol alone with the selected action passed along, or an area
// covered with the symbol in the chosen placement.
void TSymbolPreview::paintEvent(QPaintEvent*) {
    TSymbol* s = FDlg->Symbol;
    QPainter p(this);
    p.setClipRect(rect());
    TPainterCanvas c(&p);
    if (!FAsArea) {
        if (s) s->Draw(0, 0, c, FDlg->SelectedAction());
        return;
    }
    int32_t w = width(), h = height();
    if (s) {
        int method = FDlg->DrawMethod->checkedId();
        // The checked button is copied to the symbol before DrawArea() needs it. This also covers
        // a placement set by SetValues(), whose blocked signals skip the handler that would store
        // it.
        if (method >= 0) s->DrawMethod = static_cast<TDrawMethod>(method);
    }
    // The colour comes from the button, so a new choice is visible before OK. Without a colour the
    // widget's own background shows through.
    TColor back = FDlg->Color->Color();
    if (back != clNone) {
        c.Brush() = TBrush{back, bsSolid};
        c.FillRect(TRect{0, 0, w, h});
    }
    if (s && s->HasArea()) s->DrawArea(0, 0, w, h, c);
    // The frame is drawn last so the pattern cannot cover it, and with a clear brush so that it
    // does not fill over the pattern.
    c.Pen() = TPen{clBlack, 1, psSolid};
    c.Brush() = TBrush{clWhite, bsClear};
    c.Rectangle(0, 0, w, h);
}

// The editor casts the void pointer straight to TSymbol, so callers must pass the address of a
// TSymbol under this name.
void RegisterSymbolEditor() {
    RegisterEditor("TSymbol",
                   [](void* item) { return TEditSymbolDlg::EditSymbol(*static_cast<TSymbol*>(item)); });
}

} // namespace kv::gui
