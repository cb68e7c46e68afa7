#pragma once
// The size of the program's dialogs. A dialog takes its size from its layout when it is shown, so
// after its texts are set; one whose size the user does not change (FixDialogSize) follows its texts
// later as well. No dialog opens larger than the screen's free area: one that would is laid out in a
// scroll area, its buttons kept visible below it, and it opens within that area.

class QDialog;
class QWidget;

namespace kv::gui {

/// Applies the rule above to every dialog of the program from now on. Runs once; later calls do
/// nothing.
void InstallDialogSizes();

/// The dialog's size is its layout's: it grows and shrinks with its texts, the user cannot size it.
void FixDialogSize(QDialog& Dialog);

/// Fits a window to the free area of its screen (what InstallDialogSizes does when a dialog is shown):
/// a window taller or wider than the area scrolls its content, with its buttons outside the scroll
/// area, and is moved into the area.
void FitToScreen(QWidget& Window);

} // namespace kv::gui
