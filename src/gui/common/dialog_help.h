#pragma once
// The help of the dialogs: the "&Hilfe" button of a dialog and F1 anywhere in it open the dialog's
// help topic through the program's help (what its help menu does, including the message when the
// help is not installed). The program says where topics go; without that the help does nothing.

#include <QString>
#include <functional>

class QDialog;
class QDialogButtonBox;
class QPushButton;
class QWidget;

namespace kv::gui {

/// Where the dialogs' help topics go (empty: nowhere).
void SetDialogHelp(std::function<void(const QString& Topic)> Show);
/// Opens the help topic as the program's help does.
void ShowDialogHelp(const QString& Topic);
/// F1 anywhere in Dialog opens the topic Topic gives at that moment (the help context of the page or
/// control the user is in).
void BindHelpKey(QWidget* Dialog, std::function<QString()> Topic);
/// Binds Topic to the dialog: the help button of Buttons (a "&Hilfe" button is added when the bar
/// has no visible one) and F1 anywhere in the dialog. Returns the button.
QPushButton* BindDialogHelp(QDialog* Dialog, QDialogButtonBox* Buttons, const QString& Topic);

} // namespace kv::gui
