#include "gui/common/typed_field.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QSpinBox>
#include <algorithm>
#include <utility>
#include <vector>

namespace kv::gui {

namespace {

/// The typed fields alive, for EndAll.
std::vector<TTypedField*>& typedFields() {
    static std::vector<TTypedField*> fields;
    return fields;
}

/// The line edit that holds a field's text: the field itself, or the one inside a spin or combo box.
const QLineEdit* textOf(const QWidget* Field) {
    if (const auto* e = qobject_cast<const QLineEdit*>(Field)) return e;
    return Field ? Field->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

} // namespace

TTypedFieldSteps& TypedFieldSteps() {
    static TTypedFieldSteps steps;
    return steps;
}

bool UserTyping(const QWidget* Field) {
    if (!Field) return false;
    // a typed field's edit lasts until the field is left or Return is pressed
    if (const TTypedField* t = TTypedField::Of(Field); t && t->Editing()) return true;
    const QLineEdit* text = textOf(Field);
    return text && (Field->hasFocus() || text->hasFocus()) && text->isModified();
}

void TakenOver(QWidget* Field) {
    if (auto* text = const_cast<QLineEdit*>(textOf(Field))) text->setModified(false);
}

bool ShowInField(QLineEdit* Field, const QString& Text) {
    if (!Field || UserTyping(Field) || Field->text() == Text) return false;
    const QSignalBlocker block(Field);
    Field->setText(Text);
    return true;
}

bool ShowInField(QSpinBox* Field, int Value) {
    if (!Field || UserTyping(Field) || Field->value() == Value) return false;
    const QSignalBlocker block(Field);
    Field->setValue(Value);
    return true;
}

TTypedField::TTypedField(QWidget* Field, std::function<void()> End)
    : QObject(Field), FField(Field), FEnd(std::move(End)) {
    Field->installEventFilter(this);
    typedFields().push_back(this);
}

TTypedField::~TTypedField() {
    auto& all = typedFields();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

TTypedField* TTypedField::Attach(QLineEdit* Field, std::function<void(const QString& Text)> Write,
                                 std::function<void()> End) {
    auto* t = new TTypedField(Field, std::move(End));
    // what the user changes (keys, paste, the field's own undo), never what the program shows
    connect(Field, &QLineEdit::textEdited, t, [t, Write = std::move(Write)](const QString& Text) {
        t->userChanged([&] { Write(Text); });
    });
    // Return; leaving the field is seen by the focus
    connect(Field, &QLineEdit::editingFinished, t, [t] { t->EndEdit(); });
    return t;
}

TTypedField* TTypedField::Attach(QSpinBox* Field, std::function<void(int Value)> Write, std::function<void()> End) {
    auto* t = new TTypedField(Field, std::move(End));
    // the program shows its values with the signals blocked (ShowInField): a change seen is the user's
    connect(Field, &QSpinBox::valueChanged, t, [t, Write = std::move(Write)](int Value) {
        t->userChanged([&] { Write(Value); });
    });
    connect(Field, &QSpinBox::editingFinished, t, [t] { t->EndEdit(); });
    return t;
}

TTypedField* TTypedField::Of(const QWidget* Field) {
    return Field ? Field->findChild<TTypedField*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void TTypedField::EndAll() {
    const std::vector<TTypedField*> all = typedFields();
    for (TTypedField* t : all)
        if (std::find(typedFields().begin(), typedFields().end(), t) != typedFields().end()) t->EndEdit();
}

void TTypedField::userChanged(const std::function<void()>& Write) {
    const QLineEdit* text = textOf(FField);
    // a change the field gets without the focus (set by a program, not typed) is an edit of its own
    const bool typed = FField->hasFocus() || (text && text->hasFocus());
    FEditing = true;
    const QPointer<QWidget> field = FField;
    Write();
    if (!field) return;
    emit TypedFieldSteps().Wrote(field);
    if (!typed) EndEdit();
}

void TTypedField::EndEdit() {
    if (!FEditing) return;
    FEditing = false;
    // what was typed is taken over: from now on the field shows what the program gives it
    TakenOver(FField);
    const QPointer<QWidget> field = FField;
    if (FEnd) FEnd();
    if (!field) return;
    emit TypedFieldSteps().Wrote(field);
    emit TypedFieldSteps().Ended(field);
}

bool TTypedField::eventFilter(QObject* Watched, QEvent* Event) {
    // the field left (not for a popup of its own, a context menu or a menu of the window)
    if (Watched == FField && Event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(Event)->reason() != Qt::PopupFocusReason)
        EndEdit();
    return QObject::eventFilter(Watched, Event);
}

} // namespace kv::gui
