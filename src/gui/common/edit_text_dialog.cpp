/*
 * Wraps a plain-text memo in an OK/Cancel dialog and converts its line breaks on the way out. Text
 * enters through SetText and leaves through Text, both working directly on the memo, so Text also
 * returns edits that were cancelled; the dialog's result tells the two apart.
 */
#include "gui/common/edit_text_dialog.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace kv::gui {

TEditTextDlg::TEditTextDlg(QWidget* Parent) : QDialog(Parent) {
    setObjectName(QStringLiteral("EditTextDlg"));
    setWindowTitle(QStringLiteral("Text eingeben"));
    setMinimumSize(200, 150);
    resize(420, 240);
    auto* layout = new QVBoxLayout(this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    layout->addWidget(Memo1, 1);
    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(Buttons);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void TEditTextDlg::SetText(const QString& Text) {
    Memo1->setPlainText(Text);
    Memo1->selectAll();
}

QString TEditTextDlg::Text() const {
    // the line breaks the documents keep and the paper drawing breaks at
    QString text = Memo1->toPlainText();
    // toPlainText separates lines with a bare "\n", so no "\r" gets doubled: "a\nb" becomes
    // "a\r\nb".
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

void TEditTextDlg::showEvent(QShowEvent* Event) {
    Buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    Buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    // A 420 x 240 dialog on a free area of 1920 x 1040 at the origin moves to (959 - 209, 519 -
    // 119) = (750, 400).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    QDialog::showEvent(Event);
    // Focusing keeps the selection made by SetText, so the first key typed replaces the whole
    // text.
    Memo1->setFocus();
}

} // namespace kv::gui
