/*
 * Shows the panels of an inspector bar as foldable headers, each over a grid with captions on the
 * left and editors on the right. rebuild() makes all widgets anew, while Refresh() first tries to
 * keep the rows whose shape is unchanged, so that an editor in use survives; both end in
 * loadValues(), which puts the items' values into the editors. Edits run the other way: an
 * editor's signal asks current() whether its row still stands, writes to the item and calls
 * finished(), which tells the bar and queues a Refresh. A row's serial number decides whether a
 * late signal still counts, so rows are cleared before their widgets are hidden and deleted.
 */
#include "gui/inspector/inspector_widget.h"

#include "gui/common/edit_text_dialog.h"
#include "gui/common/typed_field.h"
#include "gui/foundation/symbols/color_button.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDrag>
#include <QFontDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <limits>

namespace kv::gui {

namespace {

// Pixels of left margin per item level: a caption at level 2 starts 24 pixels in.
constexpr int IndentPerLevel = 12;

QString fontText(const TInspectorItem* Item) {
    const QFont& f = Item->FontValue;
    return QStringLiteral("%1, %2 pt").arg(f.family()).arg(f.pointSize());
}

// Signals are blocked because clear() and the first addItem() change the current index.
void fillCombo(QComboBox* Box, const TStringList& Values) {
    const QSignalBlocker block(Box);
    Box->clear();
    for (int i = 0; i < Values.Count(); ++i)
        Box->addItem(Values.Strings(i));
    // long choices neither widen the column nor are cut off in the drop-down
    Box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // With the size policy above, the width hint comes from six characters and not from the
    // longest entry.
    Box->setMinimumContentsLength(6);
    // Has to follow the loop: the hint measures the entries that are in the list by now.
    Box->view()->setMinimumWidth(Box->view()->sizeHintForColumn(0) + 8);
}

/// A line edit with a "..." button beside it.
QWidget* withButton(QLineEdit* Edit, QToolButton*& Button) {
    // Edit and the new button get their parent from the layout, so they are deleted together with
    // the returned box. Button is an out parameter for the caller to connect.
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    Button = new QToolButton;
    Button->setText(QStringLiteral("..."));
    Button->setObjectName(QStringLiteral("button"));
    Edit->setObjectName(QStringLiteral("edit"));
    row->addWidget(Edit, 1);
    row->addWidget(Button);
    // The box is what the row keeps as its editor; focus given to it, also through the caption's
    // buddy link, lands in the line edit.
    box->setFocusProxy(Edit);
    return box;
}

/// Marks Edit as holding a value that was not taken and shows Message in a tip below it; an empty
/// Message takes the mark away.
void markInvalid(QLineEdit* Edit, const QString& Message) {
    // Shown before the comparison below, so that a repeated refusal with the same message brings
    // the tip up again although the mark is already there.
    if (!Message.isEmpty()) QToolTip::showText(Edit->mapToGlobal(QPoint(0, Edit->height())), Message, Edit);
    const char* const mark = "invalidValue";
    // The message itself is the stored state. A field that was never marked has no such property,
    // which reads as an empty string, so clearing it costs no new style sheet.
    if (Edit->property(mark).toString() == Message) return;
    Edit->setProperty(mark, Message);
    Edit->setStyleSheet(Message.isEmpty() ? QString() : QStringLiteral("QLineEdit { background: #ffd0d0; }"));
}

} // namespace

/// An item's caption in the width the caption column gives it: cut off with "…" when it is longer,
/// and then the whole caption is its tool tip (above the item's hint).
class TInspectorWidget::TCaptionLabel : public QLabel {
public:
    TCaptionLabel(const QString& Caption, const QString& Hint) : QLabel(Caption), FHint(Hint) {
        // The caption's own width must not widen the column; fitCaptionColumn() hands out the
        // width.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        updateTip();
    }
    void SetHint(const QString& Hint) {
        FHint = Hint;
        updateTip();
    }
    /// The caption does not fit and is shown cut off.
    bool Elided() const { return sizeHint().width() > width(); }

protected:
    // Draws the shortened text without storing it: text() stays whole, so sizeHint() keeps
    // measuring the full caption, on which Elided() and fitCaptionColumn() rely. contentsRect()
    // leaves out the level indent set as a margin.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRect r = contentsRect();
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, r.width());
        style()->drawItemText(&painter, r, static_cast<int>(alignment()), palette(), isEnabled(), shown,
                              foregroundRole());
    }
    // Whether the caption fits depends on the width, so the tip is worked out again.
    void resizeEvent(QResizeEvent* Event) override {
        QLabel::resizeEvent(Event);
        updateTip();
    }
    void changeEvent(QEvent* Event) override {
        QLabel::changeEvent(Event);
        if (Event->type() == QEvent::FontChange) updateTip();
    }

private:
    // For the caption "Line width" with the hint "in mm", the tip is "in mm" while the caption
    // fits, and "Line width", a blank line and "in mm" once it is cut off. Without a hint, a
    // caption that fits has no tip.
    void updateTip() {
        QString tip = FHint;
        if (Elided()) tip = FHint.isEmpty() ? text() : text() + QStringLiteral("\n\n") + FHint;
        if (toolTip() != tip) setToolTip(tip);
    }
    QString FHint;
};

// The editor that EditText starts out with. Text is written only after OK; on Cancel it keeps its
// value and the result is false.
bool EditMultiLineText(QWidget* Parent, const QString& /*Caption*/, QString& Text) {
    TEditTextDlg dlg(Parent);
    dlg.SetText(Text);
    if (dlg.exec() != QDialog::Accepted) return false;
    Text = dlg.Text();
    return true;
}

// Without a bar, rebuild() makes an empty content widget, so the area is usable before SetBar().
TInspectorWidget::TInspectorWidget(QWidget* Parent) : QScrollArea(Parent), EditText(EditMultiLineText) {
    setWidgetResizable(true);
    // the captions give way to the values; an editor that cannot be narrower still is reached by scrolling
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFrameShape(QFrame::NoFrame);
    rebuild();
}

// The bar's callback captures this widget, so it is taken off first. A bar that is still set must
// therefore be alive here; one that goes earlier has to be released with SetBar(nullptr).
TInspectorWidget::~TInspectorWidget() {
    if (FBar) FBar->OnChanged = nullptr;
    // Editors that lose the focus as they go report nothing: no row shows them from here on.
    FPanels.clear();
    // Deleted here and not left to the base class: signals sent by editors as they go still reach
    // current(), which needs this object's members.
    delete takeWidget();
}

// The folding state is kept by panel index and means nothing for another bar, so it is cleared;
// setting the same bar again unfolds its panels too. Null is allowed and leaves the widget empty.
void TInspectorWidget::SetBar(TInspectorBar* Bar) {
    if (FBar) FBar->OnChanged = nullptr;
    FBar = Bar;
    FCollapsed.clear();
    if (FBar) FBar->OnChanged = [this] { Refresh(); };
    rebuild();
}

// The order matters: renew() looks panels up by the stored indices and relies on samePanels()
// having confirmed them. Without a bar and without panels, samePanels() is true, renew() finds no
// row to keep, and rebuild() runs.
void TInspectorWidget::Refresh() {
    if (!FContent || !samePanels() || !renew()) rebuild();
}

// Several requests before the event loop comes round end in one Refresh. The queued call is bound
// to this object and is dropped if the widget goes first.
void TInspectorWidget::refreshLater() {
    if (FRefreshPending) return;
    FRefreshPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the call, so that a request made during Refresh() queues another one.
            FRefreshPending = false;
            Refresh();
        },
        Qt::QueuedConnection);
}

// Compares the bar's visible panels, in order, with those on display. If panels 0 and 2 are shown
// and panel 1 becomes visible, the second visible index is 1 where 2 is stored, and the result is
// false.
bool TInspectorWidget::samePanels() const {
    size_t shown = 0;
    for (int32_t p = 0; FBar && p < FBar->PanelCount(); ++p) {
        const TInspectorPanel* panel = FBar->Panel(p);
        if (!panel->Visible) continue;
        if (shown >= FPanels.size() || FPanels[shown].Index != p || FPanels[shown].Caption != panel->Caption)
            return false;
        ++shown;
    }
    // Catches the case where fewer panels are visible now than are on display.
    return shown == FPanels.size();
}

// Compares what a row is built from. Hint and value are left out because renew() and Load update
// them in place. Row.Item is compared as a pointer and not read, and a row without an editor never
// matches.
bool TInspectorWidget::sameShape(const TRow& Row, const TInspectorItem* Item) {
    return Row.Editor && Row.Item == Item && Row.Type == Item->PropertyType && Row.Level == Item->Level &&
           Row.Caption == Item->Caption && Row.Values == Item->Values.ToStringList();
}

void TInspectorWidget::rebuild() {
    FDragItem = nullptr;
    FDragging = false;
    // Emptied before the old widgets are hidden: a line edit that loses the focus sends
    // editingFinished, and current() must no longer find its row.
    FPanels.clear();
    // The old editors may be inside one of their own signals: they go once it has returned.
    if (QWidget* old = takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    FContent = new QWidget;
    auto* column = new QVBoxLayout(FContent);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(2);
    if (FBar) {
        for (int32_t p = 0; p < FBar->PanelCount(); ++p) {
            TInspectorPanel* panel = FBar->Panel(p);
            if (!panel->Visible) continue;
            TPanelView view;
            view.Index = p;
            view.Caption = panel->Caption;
            view.Header = new QToolButton;
            view.Header->setText(panel->Caption);
            view.Header->setCheckable(true);
            view.Header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            view.Header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            view.Header->setAutoRaise(true);
            QFont bold = view.Header->font();
            bold.setBold(true);
            view.Header->setFont(bold);
            view.Body = new QWidget;
            view.Grid = new QGridLayout(view.Body);
            view.Grid->setContentsMargins(4, 0, 2, 4);
            view.Grid->setHorizontalSpacing(6);
            view.Grid->setVerticalSpacing(2);
            view.Grid->setColumnStretch(1, 1);
            // One row per item, hidden ones included, so that the row index equals the item index
            // and the grid row. An item that becomes visible later gets its place without moving
            // the others.
            view.Rows.resize(static_cast<size_t>(panel->ItemCount()));
            for (int32_t i = 0; i < panel->ItemCount(); ++i)
                if (panel->Item(i)->Visible) makeRow(view, i, false);
            // A panel without an entry gets false here and so starts expanded.
            const bool expanded = !FCollapsed[p];
            view.Header->setChecked(expanded);
            view.Header->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
            view.Body->setVisible(expanded);
            // Connected after setChecked() above, so that building the header does not call
            // SetPanelExpanded().
            connect(view.Header, &QToolButton::toggled, this,
                    [this, p](bool on) { SetPanelExpanded(p, on); });
            column->addWidget(view.Header);
            column->addWidget(view.Body);
            FPanels.push_back(std::move(view));
        }
    }
    // Takes up the spare height, which keeps the panels at the top.
    column->addStretch(1);
    setWidget(FContent);
    // measured once the captions have the widget's font
    fitCaptionColumn();
    loadValues();
}

// Updates the rows in place. The first pass changes nothing and looks for at least one row that
// can stay; if there is none, the result is false and the caller rebuilds everything.
bool TInspectorWidget::renew() {
    bool keeps = false;
    for (const TPanelView& v : FPanels) {
        const TInspectorPanel* panel = FBar->Panel(v.Index);
        // The item count may have changed since the rows were made, so the search stays within
        // both.
        const int32_t n = std::min(panel->ItemCount(), static_cast<int32_t>(v.Rows.size()));
        for (int32_t i = 0; i < n && !keeps; ++i)
            keeps = panel->Item(i)->Visible && sameShape(v.Rows[static_cast<size_t>(i)], panel->Item(i));
        if (keeps) break;
    }
    if (!keeps) return false;
    bool changed = false;
    for (TPanelView& v : FPanels) {
        TInspectorPanel* panel = FBar->Panel(v.Index);
        if (static_cast<int32_t>(v.Rows.size()) < panel->ItemCount())
            v.Rows.resize(static_cast<size_t>(panel->ItemCount()));
        for (int32_t i = 0; i < panel->ItemCount(); ++i) {
            TInspectorItem* item = panel->Item(i);
            TRow& r = v.Rows[static_cast<size_t>(i)];
            if (item->Visible && sameShape(r, item)) {
                // A changed hint alone does not replace the editor, which keeps its focus, cursor
                // and selection.
                if (r.Hint != item->Hint) {
                    r.Hint = item->Hint;
                    r.Label->SetHint(r.Hint);
                    r.Editor->setToolTip(r.Hint);
                }
                continue;
            }
            // An editor still here belongs to a row that no longer matches or whose item is now
            // hidden; it has to go before makeRow() fills the same slot.
            if (r.Editor) dropRow(v, r);
            if (item->Visible) makeRow(v, i, true);
            changed = true;
        }
    }
    if (changed) fitCaptionColumn();
    loadValues();
    return true;
}

// Fills the row's slot with a copy of the item's shape, for sameShape() to compare later, and
// builds label and editor. The value is not loaded here; callers run loadValues() afterwards.
void TInspectorWidget::makeRow(TPanelView& View, int32_t Index, bool Show) {
    TInspectorItem* item = FBar->Panel(View.Index)->Item(Index);
    TRow& r = View.Rows[static_cast<size_t>(Index)];
    r.Item = item;
    // A new number for each row made, even for the same item: signals from an earlier editor carry
    // the old number, and current() turns them down.
    r.Serial = ++FSerial;
    r.Type = item->PropertyType;
    r.Caption = item->Caption;
    r.Level = item->Level;
    r.Values = item->Values.ToStringList();
    r.Hint = item->Hint;
    r.Label = new TCaptionLabel(item->Caption, item->Hint);
    r.Label->setContentsMargins(IndentPerLevel * std::max(item->Level, 0), 0, 0, 0);
    r.Editor = makeEditor(item, r.Serial, r.Load);
    r.Editor->setToolTip(item->Hint);
    r.Label->setBuddy(r.Editor);
    View.Grid->addWidget(r.Label, Index, 0);
    View.Grid->addWidget(r.Editor, Index, 1);
    // into a body that is shown already: shown at once, not once the event loop comes round
    if (Show) {
        r.Label->show();
        r.Editor->show();
    }
}

// The widgets are noted first because resetting the row clears its pointers. deleteLater() is used
// since the refresh may have been set off from within one of the editor's own signals.
void TInspectorWidget::dropRow(TPanelView& View, TRow& Row) {
    QLabel* label = Row.Label;
    QWidget* editor = Row.Editor;
    // The item may be leaving the bar, so a drag that started on it ends here.
    if (FDragItem == Row.Item) {
        FDragItem = nullptr;
        FDragging = false;
    }
    // out of date first: an editor that loses the focus as it is hidden reports nothing
    Row = TRow();
    for (QWidget* w : {static_cast<QWidget*>(label), editor}) {
        View.Grid->removeWidget(w);
        w->hide();
        w->deleteLater();
    }
}

// Gives the caption column of all panels one width: the widest full caption, but at most half of
// the inside, or four letters M if that is more. With a width of 300, no frame and a scroll bar of
// 17, the inside is 271, so a widest caption of 180 is held to 135 and cut off.
void TInspectorWidget::fitCaptionColumn() {
    int captionWidth = 0;
    for (const TPanelView& v : FPanels)
        for (const TRow& r : v.Rows)
            if (r.Label) captionWidth = std::max(captionWidth, r.Label->sizeHint().width());
    // at most half of the width inside the frame and the vertical scroll bar: the values stay in view
    const int inside = width() - 2 * frameWidth() - verticalScrollBar()->sizeHint().width() - 12;
    const int least = fontMetrics().horizontalAdvance(QStringLiteral("MMMM"));
    captionWidth = std::min(captionWidth, std::max(least, inside / 2));
    for (const TPanelView& v : FPanels) {
        v.Grid->setColumnMinimumWidth(0, captionWidth);
        for (const TRow& r : v.Rows)
            if (r.Label) r.Label->setFixedWidth(captionWidth);
    }
}

// Slots of hidden items have no Load function and are passed over.
void TInspectorWidget::loadValues() {
    for (TPanelView& v : FPanels)
        for (TRow& r : v.Rows)
            if (r.Load) r.Load();
}

void TInspectorWidget::changeEvent(QEvent* Event) {
    QScrollArea::changeEvent(Event);
    // the captions have taken the new font
    if (Event->type() == QEvent::FontChange) fitCaptionColumn();
}

void TInspectorWidget::resizeEvent(QResizeEvent* Event) {
    QScrollArea::resizeEvent(Event);
    // the caption column's share of the new width
    if (Event->size().width() != Event->oldSize().width()) fitCaptionColumn();
}

// Finds the row by its serial number and then compares the item. Item is not read, so a signal may
// ask about an item that no longer exists.
bool TInspectorWidget::current(const TInspectorItem* Item, int Serial) const {
    for (const TPanelView& v : FPanels)
        for (const TRow& r : v.Rows)
            if (r.Serial == Serial) return r.Item == Item;
    return false;
}

// Returns the editor without a parent and sets Load, which copies the item's value into it. Load
// goes with its row and reads Item directly; the signal handlers can outlive the row and ask
// current() before they write.
QWidget* TInspectorWidget::makeEditor(TInspectorItem* Item, int Serial, std::function<void()>& Load) {
    const int gen = Serial;
    // Writes a text value back when it changed and reports the finished edit.
    auto commitText = [this, Item, gen](const QString& Text) {
        // current() comes first because Item may be gone. The comparison matters since
        // editingFinished also comes without a change, and again on losing the focus after Enter.
        if (!current(Item, gen) || Text == Item->TextValue) return;
        Item->TextValue = Text;
        finished(Item, gen);
    };

    switch (Item->PropertyType) {
    case ptIntSpin: {
        auto* spin = new QSpinBox;
        Load = [spin, Item] {
            const QSignalBlocker block(spin);
            // the field's own bounds: a spin box cannot hold what the item refuses
            spin->setRange(Item->MinWhole(), Item->MaxWhole());
            ShowInField(spin, Item->IntValue());
        };
        connect(spin, &QSpinBox::editingFinished, this, [spin, commitText] {
            TakenOver(spin);
            commitText(QString::number(spin->value()));
        });
        return spin;
    }
    case ptBoolean: {
        auto* box = new QCheckBox;
        Load = [box, Item] {
            const QSignalBlocker block(box);
            box->setChecked(Item->BoolValue);
        };
        connect(box, &QCheckBox::toggled, this, [this, Item, gen](bool on) {
            // Skips a toggle that brings no change to the item.
            if (!current(Item, gen) || on == Item->BoolValue) return;
            Item->BoolValue = on;
            finished(Item, gen);
        });
        return box;
    }
    case ptColor:
    case ptFixedColor: {
        auto* button = new TColorButton;
        Load = [button, Item] { button->SetColor(Item->ColorValue); };
        // Connected after the button's own handler: the colour is chosen when this runs.
        connect(button, &QPushButton::clicked, this, [this, button, Item, gen] {
            // The colour is unchanged when the chooser was cancelled or the same colour was
            // picked.
            if (!current(Item, gen) || button->Color() == Item->ColorValue) return;
            Item->ColorValue = button->Color();
            finished(Item, gen);
        });
        return button;
    }
    case ptFont: {
        auto* button = new QPushButton;
        Load = [button, Item] {
            button->setText(fontText(Item));
            QPalette pal = button->palette();
            pal.setColor(QPalette::ButtonText, ToQColor(Item->FontColor));
            button->setPalette(pal);
        };
        connect(button, &QPushButton::clicked, this, [this, button, Item, gen] {
            bool ok = false;
            const QFont f = QFontDialog::getFont(&ok, Item->FontValue, this, Item->Caption);
            // The dialog runs an event loop of its own, in which the bar may be filled anew, so
            // current() is asked after it returns.
            if (!ok || !current(Item, gen) || f == Item->FontValue) return;
            Item->FontValue = f;
            button->setText(fontText(Item));
            finished(Item, gen);
        });
        return button;
    }
    case ptValues: {
        auto* box = new QComboBox;
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        fillCombo(box, Item->Values);
        Load = [box, Item] {
            // Unchanged text is left alone, so that a selection or the cursor in it stays; what the
            // user is typing too.
            if (box->currentText() == Item->TextValue || UserTyping(box)) return;
            const QSignalBlocker block(box);
            const int i = Item->ValueIndex();
            // The entry is selected only if its text equals the value exactly. With the entries
            // "0.5" and "1.0", a value of "0.7" gives index -1, and the next line puts "0.7" into
            // the field. That line comes second because changing the index overwrites the text.
            box->setCurrentIndex(i >= 0 && box->itemText(i) == Item->TextValue ? i : -1);
            box->setEditText(Item->TextValue);
        };
        // activated comes from a choice by the user, not from setCurrentIndex(). The
        // editingFinished that follows on losing the focus finds the same text and commits
        // nothing.
        connect(box, &QComboBox::activated, this, [box, commitText](int i) { commitText(box->itemText(i)); });
        connect(box->lineEdit(), &QLineEdit::editingFinished, this, [box, commitText] {
            TakenOver(box);
            commitText(box->currentText());
        });
        return box;
    }
    case ptValuesList: {
        auto* box = new QComboBox;
        fillCombo(box, Item->Values);
        Load = [box, Item] {
            const QSignalBlocker block(box);
            // An index of -1 leaves the box without a choice.
            box->setCurrentIndex(Item->ValueIndex());
        };
        connect(box, &QComboBox::activated, this, [box, commitText](int i) { commitText(box->itemText(i)); });
        return box;
    }
    case ptTextButton:
    case ptPropButton: {
        auto* edit = new QLineEdit;
        QToolButton* button = nullptr;
        QWidget* box = withButton(edit, button);
        Load = [edit, Item] {
            // Back to the start, so that a long text shows its beginning.
            if (ShowInField(edit, Item->TextValue)) edit->setCursorPosition(0);
        };
        if (Item->PropertyType == ptPropButton) {
            // The text can be changed only by way of the bar: the button passes the click on, and
            // nothing is written to the item here.
            edit->setReadOnly(true);
            connect(button, &QToolButton::clicked, this, [this, Item, gen] {
                if (current(Item, gen) && FBar) FBar->ButtonClick(Item);
            });
        } else {
            connect(edit, &QLineEdit::editingFinished, this, [edit, commitText] {
                TakenOver(edit);
                commitText(edit->text());
            });
            connect(button, &QToolButton::clicked, this, [this, edit, Item, commitText] {
                QString text = Item->TextValue;
                if (!EditText || !EditText(this, Item->Caption, text)) return;
                edit->setText(text);
                // setText() sends no editingFinished, so the new text is committed by hand.
                commitText(text);
            });
        }
        return box;
    }
    case ptButton: {
        auto* button = new QPushButton;
        Load = [button, Item] {
            button->setText(Item->TextValue.isEmpty() ? QStringLiteral("...") : Item->TextValue);
            // an uncaptioned button stands for an entry of a list (the navigator): the chosen one is bold
            const bool bold = Item->Caption.isEmpty() && Item->BoolValue;
            // Leaves the font alone when the weight is already right, as Load runs on every
            // refresh.
            if (button->font().bold() == bold) return;
            QFont f = button->font();
            f.setBold(bold);
            button->setFont(f);
        };
        connect(button, &QPushButton::clicked, this, [this, Item, gen] {
            if (current(Item, gen) && FBar) FBar->ButtonClick(Item);
        });
        // Lets eventFilter() see the mouse events before the button does, so that a press can turn
        // into a drag.
        button->installEventFilter(this);
        return button;
    }
    case ptCustom:
    case ptPicture: {
        // Display only: no signal is connected, so nothing is written back.
        auto* label = new QLabel;
        Load = [label, Item] { label->setText(Item->TextValue); };
        return label;
    }
    case ptInteger:
    case ptFloat:
    case ptText:
    case ptDate:
    case ptTime:
    case ptPassword:
    default: {
        auto* edit = new QLineEdit;
        if (Item->PropertyType == ptPassword) edit->setEchoMode(QLineEdit::Password);
        if (Item->PropertyType == ptInteger || Item->PropertyType == ptFloat)
            edit->setAlignment(Qt::AlignRight);
        Load = [edit, Item] {
            // what the user is typing stays, with its mark
            if (UserTyping(edit)) return;
            markInvalid(edit, QString());
            if (ShowInField(edit, Item->TextValue)) edit->setCursorPosition(0);
        };
        const bool number = Item->PropertyType == ptFloat || Item->PropertyType == ptInteger;
        // Three ways out: an unchanged text or a vanished row writes nothing, a refused number is
        // marked and reported while the item keeps its old value, and anything else is committed.
        connect(edit, &QLineEdit::editingFinished, this, [this, edit, Item, gen, number, commitText] {
            const QString text = edit->text();
            if (!current(Item, gen) || text == Item->TextValue) {
                TakenOver(edit);
                return;
            }
            // a number that does not convert or lies outside its field's bounds changes nothing: the
            // field says so where it was typed, naming itself
            QString why;
            // An empty number field is not checked and is stored as empty text. Dates and times
            // are stored as typed.
            if (number && !text.trimmed().isEmpty() && !Item->CheckText(text, &why)) {
                markInvalid(edit, why);
                if (OnRefused) OnRefused(Item, why);
                return;
            }
            markInvalid(edit, QString());
            TakenOver(edit);
            commitText(text);
        });
        return edit;
    }
    }
}

// childAt() gives the innermost widget, for instance the line edit inside a box, so the walk goes
// up through the parents until one is a row's editor. A point on a caption or a header gives null.
TInspectorItem* TInspectorWidget::itemAt(const QPointF& GlobalPos) const {
    if (!FContent) return nullptr;
    QWidget* w = FContent->childAt(FContent->mapFromGlobal(GlobalPos.toPoint()));
    for (; w && w != FContent; w = w->parentWidget())
        for (const TPanelView& v : FPanels)
            for (const TRow& r : v.Rows)
                if (r.Editor == w) return r.Item;
    return nullptr;
}

// Source and target have to pass the same CanDragItem test, and the target must be a button row.
bool TInspectorWidget::dropTarget(const TInspectorItem* Item) const {
    return Item && Item != FDragItem && Item->PropertyType == ptButton && FBar && FBar->CanDragItem &&
           FBar->CanDragItem(Item);
}

// Follows a button from press to release: the press notes the item, a move far enough starts the
// drag, and the release drops it. Returning false leaves the event to the button, so a press
// without a drag stays an ordinary click; true keeps the event from it.
bool TInspectorWidget::eventFilter(QObject* Watched, QEvent* Event) {
    auto* button = qobject_cast<QPushButton*>(Watched);
    const QEvent::Type type = Event->type();
    if (!button || (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
                    type != QEvent::MouseButtonRelease))
        return QScrollArea::eventFilter(Watched, Event);
    auto* mouse = static_cast<QMouseEvent*>(Event);
    const QPointF global = mouse->globalPosition();
    if (type == QEvent::MouseButtonPress) {
        FDragItem = nullptr;
        FDragging = false;
        if (mouse->button() != Qt::LeftButton || !FBar || !FBar->CanDragItem) return false;
        for (const TPanelView& v : FPanels)
            for (const TRow& r : v.Rows)
                if (r.Editor == button && FBar->CanDragItem(r.Item)) {
                    FDragItem = r.Item;
                    FDragStart = global;
                }
        return false;
    }
    if (!FDragItem) return false;
    if (type == QEvent::MouseMove) {
        if (!(mouse->buttons() & Qt::LeftButton)) return false;
        if (!FDragging) {
            // With a start distance of 10, a move by 6 and 3 pixels still counts as a click, while
            // one by 6 and 4 starts the drag.
            if ((global - FDragStart).manhattanLength() < QApplication::startDragDistance()) return false;
            // from here on the press is a drag: the button no longer clicks
            FDragging = true;
            button->setDown(false);
        }
        // Without data from DragOutData the drag goes on inside the bar, and a later move outside
        // asks again.
        if (!rect().contains(mapFromGlobal(global.toPoint())) && DragOutData) {
            // out of the bar: on as a desktop drag, when the item carries something outside
            if (QMimeData* data = DragOutData(FDragItem)) {
                // Reset before exec(), which blocks in an event loop of its own until the desktop
                // drag ends; by then the bar may have changed.
                FDragItem = nullptr;
                FDragging = false;
                button->unsetCursor();
                auto* drag = new QDrag(this);
                drag->setMimeData(data);
                drag->exec(Qt::CopyAction);
                return true;
            }
        }
        button->setCursor(dropTarget(itemAt(global)) ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
        // Kept from the button, which would otherwise press itself down again whenever the pointer
        // is over it.
        return true;
    }
    // the release
    TInspectorItem* source = FDragItem;
    // State is copied and cleared before the drop, because ItemDrop() may rebuild the rows.
    const bool dragging = FDragging;
    FDragItem = nullptr;
    FDragging = false;
    // No drag took place: the button gets its release and clicks.
    if (!dragging || mouse->button() != Qt::LeftButton) return false;
    button->unsetCursor();
    button->setDown(false);
    TInspectorItem* target = itemAt(global);
    // the bar may be filled anew by the drop: the button goes once this event has returned
    if (dropTarget(target) && FBar) FBar->ItemDrop(source, target);
    return true;
}

// Called after the item has its new value. Item is not touched after EditDone(), since the owner
// may have removed it there.
void TInspectorWidget::finished(TInspectorItem* Item, int Serial) {
    if (!current(Item, Serial) || !FBar) return;
    FBar->EditDone(Item);
    // The owner may have changed the bar (read back, filled anew): show it once the signal returned.
    refreshLater();
}

QWidget* TInspectorWidget::Editor(const TInspectorItem* Item) const {
    for (const TPanelView& v : FPanels)
        for (const TRow& r : v.Rows)
            if (r.Item && r.Item == Item) return r.Editor;
    return nullptr;
}

// Looks up by the bar's panel index, not by position on screen: with panel 0 hidden, index 1 gives
// the first header and index 0 gives null.
QToolButton* TInspectorWidget::PanelHeader(int32_t PanelIndex) const {
    for (const TPanelView& v : FPanels)
        if (v.Index == PanelIndex) return v.Header;
    return nullptr;
}

// A panel without an entry counts as expanded; find() is used because operator[] would add one.
bool TInspectorWidget::PanelExpanded(int32_t PanelIndex) const {
    const auto it = FCollapsed.find(PanelIndex);
    return it == FCollapsed.end() || !it->second;
}

// The state is stored even if the panel is not on display, and the next rebuild() applies it.
void TInspectorWidget::SetPanelExpanded(int32_t PanelIndex, bool Expanded) {
    FCollapsed[PanelIndex] = !Expanded;
    for (const TPanelView& v : FPanels) {
        if (v.Index != PanelIndex) continue;
        // Headers report toggled back to this method, so their signals are blocked while the check
        // state is set.
        const QSignalBlocker block(v.Header);
        v.Header->setChecked(Expanded);
        v.Header->setArrowType(Expanded ? Qt::DownArrow : Qt::RightArrow);
        v.Body->setVisible(Expanded);
    }
}

} // namespace kv::gui
