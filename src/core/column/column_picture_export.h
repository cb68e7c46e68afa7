#pragma once
// The frame of every CAD export (a column's picture export, the project's and the main window's):
// the drawing's line types, its four text styles and its saving as DXF or DWG; and the box of a column's
// picture.

#include "platform/rtl/types.h"

#include <QString>

namespace kv {

class IAcadApplication;
class IAcadDocument;
class TStreamFont;
class TAbstractProfil;

/// The box of a column's picture (SaveGraphic; the one picture box, core/foundation/picture_bounds.h, of
/// its DrawToMeta): everything the picture draws, with the picture margin round it.
TRect ColumnPictureBounds(TAbstractProfil& Column);

/// "DASHED", "DOT" and "DOT2" into the document; the first that fails ends the loading silently.
void LoadExportLinetypes(IAcadDocument& Document);
/// The text styles "MainFont", "ProfilFont" (font height / 1.8), "FreeTextFont" (the free-text font
/// settings) and "SoilGroupFont" (Arial, bold, 10) of the active document; the free-text style counter
/// starts again at 1.
void AddExportTextStyles(IAcadApplication& App, const TStreamFont* MainFont, const TStreamFont* ProfilFont);
/// A name ending in .DWG (any case) as DWG, which this system refuses with its message; any other name
/// with its extension changed to ".DXF" as DXF.
void SaveExportDrawing(IAcadDocument& Document, const QString& FileName);

} // namespace kv
