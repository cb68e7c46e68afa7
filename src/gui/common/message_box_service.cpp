#include "gui/common/message_box_service.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <vector>

namespace kv::gui {

void TMessageBoxService::Beep() { QApplication::beep(); }

TMsgAnswer TMessageBoxService::Show(TMsgKind Kind, const QString& Text, TMsgButtons Buttons) {
    QMessageBox box(QApplication::activeWindow());
    static const QMessageBox::Icon icons[] = {QMessageBox::Information, QMessageBox::Warning,
                                              QMessageBox::Critical, QMessageBox::Question};
    box.setIcon(icons[static_cast<int>(Kind)]);
    static const char* const titles[] = {QT_TRANSLATE_NOOP("kv::gui::TMessageBoxService", "Information"),
                                         QT_TRANSLATE_NOOP("kv::gui::TMessageBoxService", "Warnung"),
                                         QT_TRANSLATE_NOOP("kv::gui::TMessageBoxService", "Fehler"),
                                         QT_TRANSLATE_NOOP("kv::gui::TMessageBoxService", "Bestätigung")};
    box.setWindowTitle(
        QApplication::translate("kv::gui::TMessageBoxService", titles[static_cast<int>(Kind)]));
    box.setText(Text);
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
    QMessageBox::StandardButtons all;
    for (const Btn& b : list)
        all |= b.B;
    box.setStandardButtons(all);
    for (const Btn& b : list)
        box.button(b.B)->setText(QApplication::translate("kv::gui::TMessageBoxService", b.Text));
    int r = box.exec();
    for (const Btn& b : list)
        if (r == b.B) return b.A;
    return Buttons == TMsgButtons::Ok ? mrOk : (Buttons == TMsgButtons::YesNo ? mrNo : mrCancel);
}

} // namespace kv::gui
