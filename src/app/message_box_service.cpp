/*
 * Turns a message request into a modal QMessageBox with German captions and waits for the answer.
 * The kind selects icon and title, and the button set becomes a small list that is used three
 * times: to create the buttons, to caption them, and to translate the button pressed into the
 * program's own answer.
 */
#include "app/message_box_service.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <vector>

namespace kv::app {

TMsgAnswer TMessageBoxService::Show(TMsgKind Kind, const QString& Text, TMsgButtons Buttons) {
    QMessageBox box(QApplication::activeWindow());
    // Both tables are indexed by the numeric value of Kind, so their order follows the
    // enumerators: value 1 gives the Warning icon and the title "Warnung".
    static const QMessageBox::Icon icons[] = {QMessageBox::Information, QMessageBox::Warning,
                                              QMessageBox::Critical, QMessageBox::Question};
    static const char* const titles[] = {"Information", "Warnung", "Fehler", "Bestätigung"};
    box.setIcon(icons[static_cast<int>(Kind)]);
    box.setWindowTitle(QString::fromUtf8(titles[static_cast<int>(Kind)]));
    box.setText(Text);
    struct TButton {
        QMessageBox::StandardButton B;
        const char* Caption;
        TMsgAnswer A;
    };
    std::vector<TButton> list;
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
    }
    QMessageBox::StandardButtons all;
    for (const TButton& b : list)
        all |= b.B;
    box.setStandardButtons(all);
    // The captions come after setStandardButtons because button() returns null for a button the
    // box does not hold yet.
    for (const TButton& b : list)
        box.button(b.B)->setText(QString::fromUtf8(b.Caption));
    const int r = box.exec();
    for (const TButton& b : list)
        if (r == b.B) return b.A;
    // closed with the window's close button: the answer that changes nothing
    return Buttons == TMsgButtons::Ok ? mrOk : (Buttons == TMsgButtons::YesNo ? mrNo : mrCancel);
}

} // namespace kv::app
