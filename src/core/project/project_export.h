#pragma once
// The picture and CAD export of the project's current view, as the main window and kvfile run it:
// the view as a raster picture (one pixel a tenth of a millimetre), as a Windows or enhanced metafile,
// or as a CAD drawing. Files are replaced only by complete pictures.

#include "platform/rtl/types.h"

#include <QImage>
#include <QString>
#include <QStringList>

namespace kv {

class TProject;
class TCanvas;

/// The extension of a filter of the picture dialog (1 ".jpg", 2 ".bmp", 3 ".emf", 4 ".wmf", 5 ".dxf",
/// 6 ".dwg", 7 ".png"); empty for another index.
QString PictureFilterExtension(int FilterIndex);
/// The file an export dialog writes: the name the user typed, exactly, when its extension (any case)
/// names one of the formats the dialog Offers (".jpg" ...); otherwise that name with the chosen
/// filter's extension FilterExt appended.
QString ExportFileName(const QString& Typed, const QString& FilterExt, const QStringList& Offered);

/// Writes the current view to FileName; the extension (any case) chooses the format: JPG, BMP, PNG,
/// EMF, WMF, or DXF and DWG through ExportProjectDWG. The borehole, well, section and map views export
/// their drawing alone; the other views their whole sheet as printed. A raster that would be too large
/// is refused with a message. False when nothing was written.
bool ExportProjectPicture(TProject& Project, const QString& FileName);

/// The current view's picture (the drawing ExportProjectPicture writes) as a white raster at
/// DotsPerInch, Bounds being Project.PictureBounds(); the picture the clipboard gets and the raster
/// files. The caller bounds the size (RasterSizeAllowed).
QImage ProjectPictureImage(TProject& Project, const TRect& Bounds, int DotsPerInch);

/// The CAD drawing of the current view: only the log, well and legend views; in the others (the layer
/// log sheet and the layer table too) a message says so and nothing is written (false). A name ending in .DWG is refused with the
/// CAD layer's message (an ECadError); a name ending in .DXF (any case) is written as it stands, any
/// other with ".dxf" appended.
/// Canvas (may be null) gives text metrics.
bool ExportProjectDWG(TProject& Project, const QString& FileName, TCanvas* Canvas);

/// The message of the views without CAD export.
QString CadExportViewMessage();

} // namespace kv
