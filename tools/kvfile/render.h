#pragma once
// kvfile render: draws the borehole log held in a file into a picture or a PDF, through the paper
// canvas or (Screen) through the screen canvas, so that a log can be looked at without the main window.

#include "core/foundation/kvd_types.h"

#include <QString>

namespace kv {

class TProfil;
class TProject;

/// Draws Borehole into OutFile; the output kind comes from the extension (png, pdf, emf, wmf; a metafile
/// only on paper). Raises an
/// Exception for an unknown kind or a file that cannot be written.
void RenderBorehole(TProfil& Borehole, const QString& OutFile, bool Screen);

/// Reads the borehole of File (one object record "TProfil") with the fonts and library of the program's
/// defaults and draws it.
void RenderBoreholeFile(const QString& File, const QString& OutFile, bool Screen);

/// How a project sheet is drawn: the view, the borehole (1-based; 0 keeps the active one), the page of
/// the log sheet or the legend, or the number of the cross-section or drawing sheet (0 keeps the
/// current one), and paper or screen.
/// Without a page, a PDF of the log sheet or the legend holds every page. Form chooses the log sheet's
/// form (the layer-list style 0 to 3; -1 keeps the setting).
struct TProjectRenderOptions {
    TViewMode View = vmProfil;
    int32_t Borehole = 0;
    int32_t Page = 0;
    bool Screen = false;
    int32_t Form = -1;
};

/// The log-sheet form of a command-line name ("DIN4022", "BDG1", "BDG2", "ISO22475", any case): the
/// layer-list style, or -1 for an unknown name.
int32_t LogSheetFormFromName(const QString& Name);

/// The view names of the command line ("profil|verzeichnis|...").
QString ProjectViewNames();
/// The view of a command-line name; false for an unknown name.
bool ProjectViewFromName(const QString& Name, TViewMode& Mode);

/// Draws the whole sheet of the view (page size of the view's page setup, white paper, the project's
/// drawing of the view with its title block) into a picture (png) or a PDF; emf, wmf and dxf are
/// written by the program's own picture and CAD export of the view.
void RenderProject(TProject& Project, const QString& OutFile, const TProjectRenderOptions& Options);
/// Opens the project file with the program's default data and draws it.
void RenderProjectFile(const QString& File, const QString& OutFile, const TProjectRenderOptions& Options);

} // namespace kv
