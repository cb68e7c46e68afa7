#pragma once
// kvfile render: draws the borehole log held in a file into a picture or a PDF, through the paper
// canvas or (Screen) through the screen canvas, so that a log can be looked at without the main window.

#include <QString>

namespace kv {

class TProfil;

/// Draws Borehole into OutFile; the output kind comes from the extension (png, pdf, emf, wmf; a metafile
/// only on paper). Raises an
/// Exception for an unknown kind or a file that cannot be written.
void RenderBorehole(TProfil& Borehole, const QString& OutFile, bool Screen);

/// Reads the borehole of File (one object record "TProfil") with the fonts and library of the program's
/// defaults and draws it.
void RenderBoreholeFile(const QString& File, const QString& OutFile, bool Screen);

} // namespace kv
