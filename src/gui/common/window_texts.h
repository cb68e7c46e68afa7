#pragma once
// The texts of the windows' frames and headings. A title says what the window is and names the
// program only where it says so itself (the main window, "Koral Vist - Optionen"): the platform adds
// nothing to it. A window opens at least as wide as its title needs in the title bar, so the desktop
// does not cut it; a title wider than the screen is cut by the desktop at its end. Headings of lists
// and tables too narrow for their text end in "…".

#include <QString>

namespace kv::gui {

/// Applies the rules above to every window and heading of the program from now on. Runs once; later
/// calls do nothing.
void InstallWindowTexts();

/// The width a window needs to show Title in its title bar, its buttons included.
int TitleBarWidth(const QString& Title);

} // namespace kv::gui
