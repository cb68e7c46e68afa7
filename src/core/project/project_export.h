#pragma once
// The picture and CAD export of the project's current view, as the main window and kvfile run it:
// the view as a raster picture (one pixel a tenth of a millimetre), as a Windows or enhanced metafile,
// or as a CAD drawing. Files are replaced only by complete pictures.

#include <QString>

namespace kv {

class TProject;
class TCanvas;

/// The extension of a filter of the picture dialog (1 ".JPG", 2 ".BMP", 3 ".EMF", 4 ".WMF", 5 ".DXF",
/// 6 ".DWG", 7 ".PNG"); empty for another index.
QString PictureFilterExtension(int FilterIndex);
/// FileName with its extension replaced by Ext (".JPG" ...).
QString ReplaceExtension(const QString& FileName, const QString& Ext);

/// Writes the current view to FileName; the extension (any case) chooses the format: JPG, BMP, PNG,
/// EMF, WMF, or DXF and DWG through ExportProjectDWG. The borehole, well, section and map views export
/// their drawing alone; the other views their whole sheet as printed. A raster that would be too large
/// is refused with a message. False when nothing was written.
bool ExportProjectPicture(TProject& Project, const QString& FileName);

/// The CAD drawing of the current view: only the log, log-sheet, well, legend and table views; in the
/// others a message says so and nothing is written (false). A name ending in .DWG is refused with the
/// CAD layer's message (an ECadError); any other name is written as DXF with the extension ".DXF".
/// Canvas (may be null) gives text metrics.
bool ExportProjectDWG(TProject& Project, const QString& FileName, TCanvas* Canvas);

/// The message of the views without CAD export.
QString CadExportViewMessage();

} // namespace kv
