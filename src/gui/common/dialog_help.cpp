/*
 * Passes help topics from dialogs to a single handler set by the program. The help button and the
 * help key both end in ShowDialogHelp, which looks the handler up at that moment, so it can be set
 * after a dialog was bound.
 */
#include "gui/common/dialog_help.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QShortcut>

namespace kv::gui {

namespace {

std::function<void(const QString&)>& helpTarget() {
    static std::function<void(const QString&)> target;
    return target;
}

} // namespace

void SetDialogHelp(std::function<void(const QString& Topic)> Show) {
    helpTarget() = std::move(Show);
}

void ShowDialogHelp(const QString& Topic) {
    if (helpTarget()) helpTarget()(Topic);
}

QPushButton* BindDialogHelp(QDialog* Dialog, QDialogButtonBox* Buttons, const QString& Topic) {
    QPushButton* help = nullptr;
    for (QAbstractButton* b : Buttons->buttons())
        if (Buttons->buttonRole(b) == QDialogButtonBox::HelpRole) help = qobject_cast<QPushButton*>(b);
    if (!help) help = Buttons->addButton(QStringLiteral("&Hilfe"), QDialogButtonBox::HelpRole);
    help->setVisible(true);
    // Connected to the box and not to the button, so a button found and a button added are served
    // alike.
    QObject::connect(Buttons, &QDialogButtonBox::helpRequested, Dialog, [Topic] { ShowDialogHelp(Topic); });
    BindHelpKey(Dialog, [Topic] { return Topic; });
    return help;
}

void BindHelpKey(QWidget* Dialog, std::function<QString()> Topic) {
    auto* f1 = new QShortcut(QKeySequence::HelpContents, Dialog);
    f1->setContext(Qt::WidgetWithChildrenShortcut);
    // The topic is asked for at each key press.
    QObject::connect(f1, &QShortcut::activated, Dialog, [Topic = std::move(Topic)] { ShowDialogHelp(Topic()); });
}

} // namespace kv::gui
