/*
 * Shows a message over the active window and turns the button pressed into the caller's answer.
 * Show first gathers icon, title and a list of buttons, then measures the text: one that fits goes
 * into a message box, a longer one into a dialog built here. Both ways use the same button list
 * and the same fallback answer, so a change to either must suit both.
 */
#include "gui/common/message_box_service.h"

#include "gui/common/dialog_size.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <vector>

namespace kv::gui {

namespace {

/// Whether a message box with Text would be taller than the free area of the screen it opens on.
bool tallerThanScreen(const QString& Text) {
    const QWidget* parent = QApplication::activeWindow();
    const QScreen* screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    // Without a screen there is nothing to measure against, and the ordinary message box is used.
    if (!screen) return false;
    QLabel probe(Text);
    probe.setTextFormat(Qt::PlainText);
    probe.setWordWrap(true);
    // the text beside the icon, above the buttons and below the title bar
    const int room = screen->availableGeometry().height() - 160;
    // The text is wrapped at 600 pixels, or at the screen's width if that is smaller. With 1040
    // pixels of free height the room is 880, so a text 900 high counts as too tall.
    return probe.heightForWidth(std::min(600, screen->availableGeometry().width())) > room;
}

} // namespace

void TMessageBoxService::Beep() { QApplication::beep(); }

TMsgAnswer TMessageBoxService::Show(TMsgKind Kind, const QString& Text, TMsgButtons Buttons) {
    QMessageBox box(QApplication::activeWindow());
    // Indexed by the numeric value of TMsgKind: the order here and in titles must follow that
    // enumeration, and a further kind needs an entry in both.
    static const QMessageBox::Icon icons[] = {QMessageBox::Information, QMessageBox::Warning,
                                              QMessageBox::Critical, QMessageBox::Question};
    box.setIcon(icons[static_cast<int>(Kind)]);
    // QT_TRANSLATE_NOOP only marks the strings for translation; the lookup happens at each call,
    // so the static table does not fix the language.
    static const char* const titles[] = {QT_TRANSLATE_NOOP("kv::gui::TMessageBoxService", "Information"),
                                         QT_TRANSLATE_NOOP("kv::gui::TMessageBoxService", "Warnung"),
                                         QT_TRANSLATE_NOOP("kv::gui::TMessageBoxService", "Fehler"),
                                         QT_TRANSLATE_NOOP("kv::gui::TMessageBoxService", "Bestätigung")};
    box.setWindowTitle(
        QApplication::translate("kv::gui::TMessageBoxService", titles[static_cast<int>(Kind)]));
    box.setText(Text);
    // One row per button: the standard button, its untranslated caption and the answer it stands
    // for.
    struct Btn {
        QMessageBox::StandardButton B;
        const char* Text;
        TMsgAnswer A;
    };
    std::vector<Btn> list;
    switch (Buttons) {
    case TMsgButtons::Ok:
        list = {{QMessageBox::Ok, "OK", mrOk}};
        break;
    case TMsgButtons::OkCancel:
        list = {{QMessageBox::Ok, "OK", mrOk}, {QMessageBox::Cancel, "Abbrechen", mrCancel}};
        break;
    case TMsgButtons::YesNo:
        list = {{QMessageBox::Yes, "&Ja", mrYes}, {QMessageBox::No, "&Nein", mrNo}};
        break;
    case TMsgButtons::YesNoCancel:
        list = {{QMessageBox::Yes, "&Ja", mrYes},
                {QMessageBox::No, "&Nein", mrNo},
                {QMessageBox::Cancel, "Abbrechen", mrCancel}};
        break;
    case TMsgButtons::RetryCancel:
        list = {{QMessageBox::Retry, "&Wiederholen", mrRetry}, {QMessageBox::Cancel, "Abbrechen", mrCancel}};
        break;
    }
    // a text taller than the screen (a settings file with many notes) is shown in a dialog whose text
    // scrolls, its buttons kept on the screen below it
    if (tallerThanScreen(Text)) {
        QDialog d(QApplication::activeWindow());
        d.setObjectName(QStringLiteral("LongMessage"));
        // The box is never shown on this path, but it still supplies the title and the icon.
        d.setWindowTitle(box.windowTitle());
        auto* layout = new QVBoxLayout(&d);
        auto* row = new QHBoxLayout;
        auto* icon = new QLabel(&d);
        icon->setPixmap(QMessageBox::standardIcon(box.icon()));
        icon->setAlignment(Qt::AlignTop);
        auto* text = new QLabel(Text, &d);
        text->setObjectName(QStringLiteral("LongMessageText"));
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        row->addWidget(icon);
        row->addWidget(text, 1);
        layout->addLayout(row);
        auto* buttons = new QDialogButtonBox(&d);
        for (const Btn& b : list) {
            // The cast works because Qt gives the standard buttons the same values in both
            // classes.
            QPushButton* button = buttons->addButton(static_cast<QDialogButtonBox::StandardButton>(b.B));
            button->setText(QApplication::translate("kv::gui::TMessageBoxService", b.Text));
            const TMsgAnswer answer = b.A;
            // The answer itself becomes the dialog's result code, captured by value because the
            // lambda outlives this pass of the loop.
            QObject::connect(button, &QPushButton::clicked, &d, [&d, answer] { d.done(answer); });
        }
        layout->addWidget(buttons);
        FitToScreen(d);
        const int r = d.exec();
        for (const Btn& b : list)
            if (r == b.A) return b.A;
        // Reached when the result matches no listed answer, for instance after closing by the
        // title bar: a lone OK counts as OK, Yes/No as No, and the sets with a Cancel button as
        // Cancel.
        return Buttons == TMsgButtons::Ok ? mrOk : (Buttons == TMsgButtons::YesNo ? mrNo : mrCancel);
    }
    QMessageBox::StandardButtons all;
    for (const Btn& b : list)
        all |= b.B;
    // The buttons must exist before their captions are set, since button() returns null for one
    // that was not added.
    box.setStandardButtons(all);
    for (const Btn& b : list)
        box.button(b.B)->setText(QApplication::translate("kv::gui::TMessageBoxService", b.Text));
    int r = box.exec();
    // Here exec returns the standard button's value, not an answer, so the comparison is with B
    // and the result is A.
    for (const Btn& b : list)
        if (r == b.B) return b.A;
    return Buttons == TMsgButtons::Ok ? mrOk : (Buttons == TMsgButtons::YesNo ? mrNo : mrCancel);
}

} // namespace kv::gui
