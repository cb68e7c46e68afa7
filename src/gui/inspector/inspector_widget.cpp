#include "gui/inspector/inspector_widget.h"

#include "gui/common/edit_text_dialog.h"
#include "gui/foundation/symbols/color_button.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <limits>

namespace kv::gui {

namespace {

constexpr int IndentPerLevel = 12;

QString fontText(const TInspectorItem* Item) {
    const QFont& f = Item->FontValue;
    return QStringLiteral("%1, %2 pt").arg(f.family()).arg(f.pointSize());
}

void fillCombo(QComboBox* Box, const TStringList& Values) {
    const QSignalBlocker block(Box);
    Box->clear();
    for (int i = 0; i < Values.Count(); ++i)
        Box->addItem(Values.Strings(i));
    // long choices neither widen the column nor are cut off in the drop-down
    Box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Box->setMinimumContentsLength(6);
    Box->view()->setMinimumWidth(Box->view()->sizeHintForColumn(0) + 8);
}

/// A line edit with a "..." button beside it.
QWidget* withButton(QLineEdit* Edit, QToolButton*& Button) {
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
    box->setFocusProxy(Edit);
    return box;
}

} // namespace

bool EditMultiLineText(QWidget* Parent, const QString& /*Caption*/, QString& Text) {
    TEditTextDlg dlg(Parent);
    dlg.SetText(Text);
    if (dlg.exec() != QDialog::Accepted) return false;
    Text = dlg.Text();
    return true;
}

TInspectorWidget::TInspectorWidget(QWidget* Parent) : QScrollArea(Parent), EditText(EditMultiLineText) {
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    rebuild();
}

TInspectorWidget::~TInspectorWidget() {
    if (FBar) FBar->OnChanged = nullptr;
    // Editors that lose the focus as they go report nothing: they are out of date from here on.
    ++FGeneration;
    FRows.clear();
    delete takeWidget();
}

void TInspectorWidget::SetBar(TInspectorBar* Bar) {
    if (FBar) FBar->OnChanged = nullptr;
    FBar = Bar;
    FCollapsed.clear();
    if (FBar) FBar->OnChanged = [this] { Refresh(); };
    FStructure.clear();
    rebuild();
}

void TInspectorWidget::Refresh() {
    const QStringList s = structure();
    if (s == FStructure && FContent)
        loadValues();
    else
        rebuild();
}

void TInspectorWidget::refreshLater() {
    if (FRefreshPending) return;
    FRefreshPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            FRefreshPending = false;
            Refresh();
        },
        Qt::QueuedConnection);
}

QStringList TInspectorWidget::structure() const {
    QStringList s;
    if (!FBar) return s;
    for (int32_t p = 0; p < FBar->PanelCount(); ++p) {
        const TInspectorPanel* panel = FBar->Panel(p);
        if (!panel->Visible) continue;
        s << QStringLiteral("P%1|%2").arg(p).arg(panel->Caption);
        for (int32_t i = 0; i < panel->ItemCount(); ++i) {
            const TInspectorItem* item = panel->Item(i);
            if (!item->Visible) continue;
            s << QStringLiteral("I%1|%2|%3|%4|%5|%6")
                     .arg(i)
                     .arg(static_cast<int>(item->PropertyType))
                     .arg(item->Level)
                     .arg(item->Caption, item->Hint, item->Values.ToStringList().join(QChar(0x1F)));
        }
    }
    return s;
}

void TInspectorWidget::rebuild() {
    ++FGeneration;
    FDragItem = nullptr;
    FDragging = false;
    FRows.clear();
    FPanels.clear();
    FStructure = structure();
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
            auto* grid = new QGridLayout(view.Body);
            grid->setContentsMargins(4, 0, 2, 4);
            grid->setHorizontalSpacing(6);
            grid->setVerticalSpacing(2);
            grid->setColumnStretch(1, 1);
            int row = 0;
            for (int32_t i = 0; i < panel->ItemCount(); ++i) {
                TInspectorItem* item = panel->Item(i);
                if (!item->Visible) continue;
                auto* label = new QLabel(item->Caption);
                label->setContentsMargins(IndentPerLevel * std::max(item->Level, 0), 0, 0, 0);
                label->setToolTip(item->Hint);
                TRow r;
                r.Item = item;
                r.Editor = makeEditor(item, r.Load);
                r.Editor->setToolTip(item->Hint);
                label->setBuddy(r.Editor);
                grid->addWidget(label, row, 0);
                grid->addWidget(r.Editor, row, 1);
                ++row;
                FRows.push_back(std::move(r));
            }
            const bool expanded = !FCollapsed[p];
            view.Header->setChecked(expanded);
            view.Header->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
            view.Body->setVisible(expanded);
            connect(view.Header, &QToolButton::toggled, this,
                    [this, p](bool on) { SetPanelExpanded(p, on); });
            column->addWidget(view.Header);
            column->addWidget(view.Body);
            FPanels.push_back(view);
        }
    }
    // One caption column for all panels.
    int captionWidth = 0;
    for (const TPanelView& v : FPanels)
        for (const QLabel* l : v.Body->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            if (l->buddy()) captionWidth = std::max(captionWidth, l->sizeHint().width());
    for (const TPanelView& v : FPanels)
        static_cast<QGridLayout*>(v.Body->layout())->setColumnMinimumWidth(0, captionWidth);
    column->addStretch(1);
    setWidget(FContent);
    loadValues();
}

void TInspectorWidget::loadValues() {
    for (TRow& r : FRows)
        if (r.Load) r.Load();
}

QWidget* TInspectorWidget::makeEditor(TInspectorItem* Item, std::function<void()>& Load) {
    const int gen = FGeneration;
    // Writes a text value back when it changed and reports the finished edit.
    auto commitText = [this, Item, gen](const QString& Text) {
        if (gen != FGeneration || Text == Item->TextValue) return;
        Item->TextValue = Text;
        finished(Item, gen);
    };

    switch (Item->PropertyType) {
    case ptIntSpin: {
        auto* spin = new QSpinBox;
        spin->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        Load = [spin, Item] {
            const QSignalBlocker block(spin);
            spin->setValue(Item->IntValue());
        };
        connect(spin, &QSpinBox::editingFinished, this,
                [spin, commitText] { commitText(QString::number(spin->value())); });
        return spin;
    }
    case ptBoolean: {
        auto* box = new QCheckBox;
        Load = [box, Item] {
            const QSignalBlocker block(box);
            box->setChecked(Item->BoolValue);
        };
        connect(box, &QCheckBox::toggled, this, [this, Item, gen](bool on) {
            if (gen != FGeneration || on == Item->BoolValue) return;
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
            if (gen != FGeneration || button->Color() == Item->ColorValue) return;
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
            if (!ok || gen != FGeneration || f == Item->FontValue) return;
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
            // Unchanged text is left alone, so that a selection or the cursor in it stays.
            if (box->currentText() == Item->TextValue) return;
            const QSignalBlocker block(box);
            const int i = Item->ValueIndex();
            box->setCurrentIndex(i >= 0 && box->itemText(i) == Item->TextValue ? i : -1);
            box->setEditText(Item->TextValue);
        };
        connect(box, &QComboBox::activated, this, [box, commitText](int i) { commitText(box->itemText(i)); });
        connect(box->lineEdit(), &QLineEdit::editingFinished, this,
                [box, commitText] { commitText(box->currentText()); });
        return box;
    }
    case ptValuesList: {
        auto* box = new QComboBox;
        fillCombo(box, Item->Values);
        Load = [box, Item] {
            const QSignalBlocker block(box);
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
            if (edit->text() != Item->TextValue) {
                edit->setText(Item->TextValue);
                edit->setCursorPosition(0);
            }
        };
        if (Item->PropertyType == ptPropButton) {
            edit->setReadOnly(true);
            connect(button, &QToolButton::clicked, this, [this, Item, gen] {
                if (gen == FGeneration && FBar) FBar->ButtonClick(Item);
            });
        } else {
            connect(edit, &QLineEdit::editingFinished, this,
                    [edit, commitText] { commitText(edit->text()); });
            connect(button, &QToolButton::clicked, this, [this, edit, Item, commitText] {
                QString text = Item->TextValue;
                if (!EditText || !EditText(this, Item->Caption, text)) return;
                edit->setText(text);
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
            QFont f = button->font();
            f.setBold(Item->Caption.isEmpty() && Item->BoolValue);
            button->setFont(f);
        };
        connect(button, &QPushButton::clicked, this, [this, Item, gen] {
            if (gen == FGeneration && FBar) FBar->ButtonClick(Item);
        });
        button->installEventFilter(this);
        return button;
    }
    case ptCustom:
    case ptPicture: {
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
            if (edit->text() != Item->TextValue) {
                edit->setText(Item->TextValue);
                edit->setCursorPosition(0);
            }
        };
        connect(edit, &QLineEdit::editingFinished, this, [edit, commitText] { commitText(edit->text()); });
        return edit;
    }
    }
}

TInspectorItem* TInspectorWidget::itemAt(const QPointF& GlobalPos) const {
    if (!FContent) return nullptr;
    QWidget* w = FContent->childAt(FContent->mapFromGlobal(GlobalPos.toPoint()));
    for (; w && w != FContent; w = w->parentWidget())
        for (const TRow& r : FRows)
            if (r.Editor == w) return r.Item;
    return nullptr;
}

bool TInspectorWidget::dropTarget(const TInspectorItem* Item) const {
    return Item && Item != FDragItem && Item->PropertyType == ptButton && FBar && FBar->CanDragItem &&
           FBar->CanDragItem(Item);
}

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
        for (const TRow& r : FRows)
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
            if ((global - FDragStart).manhattanLength() < QApplication::startDragDistance()) return false;
            // from here on the press is a drag: the button no longer clicks
            FDragging = true;
            button->setDown(false);
        }
        button->setCursor(dropTarget(itemAt(global)) ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
        return true;
    }
    // the release
    TInspectorItem* source = FDragItem;
    const bool dragging = FDragging;
    FDragItem = nullptr;
    FDragging = false;
    if (!dragging || mouse->button() != Qt::LeftButton) return false;
    button->unsetCursor();
    button->setDown(false);
    TInspectorItem* target = itemAt(global);
    // the bar may be filled anew by the drop: the button goes once this event has returned
    if (dropTarget(target) && FBar) FBar->ItemDrop(source, target);
    return true;
}

void TInspectorWidget::finished(TInspectorItem* Item, int Generation) {
    if (Generation != FGeneration || !FBar) return;
    FBar->EditDone(Item);
    // The owner may have changed the bar (read back, filled anew): show it once the signal returned.
    refreshLater();
}

QWidget* TInspectorWidget::Editor(const TInspectorItem* Item) const {
    for (const TRow& r : FRows)
        if (r.Item == Item) return r.Editor;
    return nullptr;
}

QToolButton* TInspectorWidget::PanelHeader(int32_t PanelIndex) const {
    for (const TPanelView& v : FPanels)
        if (v.Index == PanelIndex) return v.Header;
    return nullptr;
}

bool TInspectorWidget::PanelExpanded(int32_t PanelIndex) const {
    const auto it = FCollapsed.find(PanelIndex);
    return it == FCollapsed.end() || !it->second;
}

void TInspectorWidget::SetPanelExpanded(int32_t PanelIndex, bool Expanded) {
    FCollapsed[PanelIndex] = !Expanded;
    for (const TPanelView& v : FPanels) {
        if (v.Index != PanelIndex) continue;
        const QSignalBlocker block(v.Header);
        v.Header->setChecked(Expanded);
        v.Header->setArrowType(Expanded ? Qt::DownArrow : Qt::RightArrow);
        v.Body->setVisible(Expanded);
    }
}

} // namespace kv::gui
