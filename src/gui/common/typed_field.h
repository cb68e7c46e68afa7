#pragma once
// The one way a field writes the model as the user types, and the one way the program shows a value in
// a field:
// - TTypedField::Attach(Field, Write, End): every change the user makes to the field (a key, a paste,
//   an arrow of a spin box) is handed to Write at once. One field edit runs from the first change until
//   the field loses the focus, its editing is finished (Return) or EndEdit() is called; End runs then,
//   before the edit is over. TypedFieldSteps() tells the window's undo after each write and when the
//   edit ends, so that the writes of one field edit are one step, not one step per key.
// - ShowInField(Field, Value): what the program shows in a field (a refresh after a change made
//   elsewhere, a new current cell, the object shown anew). Nothing is written while the user is typing
//   in the field: it has the focus and holds typing not yet taken over (see UserTyping). So a refresh
//   never writes into what the user is typing, and the next key never lands on a text the program put
//   there. Shown with the field's signals blocked: showing writes nothing back.
//
// scripts/check-typed-fields fails on a signal of a field's every change connected anywhere else.
//
//   FName = gui::TTypedField::Attach(EdtName, [this](const QString& T) { sheet->SetName(T); });
//   gui::ShowInField(EdtName, sheet->Name());

#include <QObject>
#include <QString>
#include <functional>

class QLineEdit;
class QSpinBox;
class QWidget;

namespace kv::gui {

/// Told of the writes of every typed field of the program and of the end of each field edit.
class TTypedFieldSteps : public QObject {
    Q_OBJECT
signals:
    /// Field's edit wrote what the user typed (after Write, and after End when an edit ends).
    void Wrote(QWidget* Field);
    /// Field's edit is over: its next change begins a new edit.
    void Ended(QWidget* Field);
};
TTypedFieldSteps& TypedFieldSteps();

/// The user is typing in Field: it has the keyboard focus and holds typing that was not taken over yet
/// (a line edit, the text of a spin box or of an editable combo box modified since it was last shown,
/// or a typed field whose edit has not ended).
bool UserTyping(const QWidget* Field);
/// What the user typed into Field (a field that writes when its edit is finished) was taken over:
/// the field shows what the program gives it again, also while it keeps the focus.
void TakenOver(QWidget* Field);
/// Shows Text in Field unless the user is typing in it; an unchanged text is left alone, so that the
/// cursor and a selection stay. True when the text was written.
bool ShowInField(QLineEdit* Field, const QString& Text);
/// The same for a spin box.
bool ShowInField(QSpinBox* Field, int Value);

class TTypedField : public QObject {
    Q_OBJECT
public:
    /// Field hands each change the user makes to Write; End runs when an edit ends. The field owns
    /// the typed field.
    static TTypedField* Attach(QLineEdit* Field, std::function<void(const QString& Text)> Write,
                               std::function<void()> End = {});
    static TTypedField* Attach(QSpinBox* Field, std::function<void(int Value)> Write, std::function<void()> End = {});
    /// The typed field of Field; null when it has none.
    static TTypedField* Of(const QWidget* Field);
    ~TTypedField() override;
    /// Ends every field edit in progress (before a command that acts on the model as a whole, undo).
    static void EndAll();

    QWidget* Field() const { return FField; }
    /// An edit is in progress: the field was changed by the user since its last edit ended.
    bool Editing() const { return FEditing; }
    /// Ends the edit in progress, if any (End runs); the field keeps the focus and shows what it shows.
    void EndEdit();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    TTypedField(QWidget* Field, std::function<void()> End);
    /// Runs Write for a change of the user.
    void userChanged(const std::function<void()>& Write);

    QWidget* FField;
    std::function<void()> FEnd;
    bool FEditing = false;
};

} // namespace kv::gui
