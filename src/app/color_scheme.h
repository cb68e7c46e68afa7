#pragma once
// The colour schemes of the main window (the setting ColorSchema): 0 "Blau", 1 "Silber", 2 "Oliv",
// 3 "Klassisch", 4 "Luna", 5 "Obsidian", 6 "Hellgrau", 7 "Grau", 9 "Grausilber" (8 acts as 9). The
// scheme is applied when the window is made; "Grausilber" is the desktop's own palette.

#include <QPalette>

namespace kv::app {

/// The palette of a scheme made from the desktop's palette Base; Base itself for "Grausilber" and for
/// numbers that name no scheme.
QPalette ColorSchemePalette(int Schema, const QPalette& Base);

} // namespace kv::app
