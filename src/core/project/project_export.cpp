/*
 * Turns the current view into a file whose format follows from the extension of its name.
 * ExportProjectPicture hands CAD names to ExportProjectDWG; for the other formats it measures the
 * picture once and gives the same rectangle to the size, the placement and the drawing. Metafiles
 * are drawn under a temporary name and committed after their canvas is closed, while rasters are
 * drawn in memory by ProjectPictureImage and then written. The two functions on file names need no
 * project.
 */
#include "core/project/project_export.h"

#include "core/column/column_picture_export.h"
#include "core/foundation/picture_bounds.h"
#include "core/project/project.h"
#include "platform/cad/cad_application.h"
#include "platform/gdi/metafile_canvas.h"
#include "platform/gdi/painter_canvas.h"
#include "platform/gdi/picture_file.h"
#include "platform/gdi/wmf_canvas.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/message_service.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace kv {

namespace {

/// Draws the view's picture with the top-left corner of its measured Bounds at the canvas's origin.
void drawPicture(TProject& Project, TCanvas& Canvas, const TRect& Bounds) {
    PlacePicture(Canvas, Bounds);
    Project.DrawPicture(Canvas);
}

} // namespace

QString PictureFilterExtension(int FilterIndex) {
    static const char* const ext[] = {".jpg", ".bmp", ".emf", ".wmf", ".dxf", ".dwg", ".png"};
    // The index counts from 1: 3 reads ext[2], ".emf". The upper limit must follow the length of
    // the table.
    if (FilterIndex < 1 || FilterIndex > 7) return QString();
    return QString::fromLatin1(ext[FilterIndex - 1]);
}

QString ExportFileName(const QString& Typed, const QString& FilterExt, const QStringList& Offered) {
    // The suffix is what follows the last dot. "Site 1.5" has the suffix "5", which is no offered
    // format, so with the filter ".png" it becomes "Site 1.5.png".
    const QString suffix = QFileInfo(Typed).suffix();
    if (!suffix.isEmpty() && Offered.contains(QLatin1Char('.') + suffix, Qt::CaseInsensitive)) return Typed;
    return Typed + FilterExt;
}

QString CadExportViewMessage() {
    return QStringLiteral("Diese Programmversion unterstützt nur DXF/DWG-Export für Einzelprofile, "
                          "Ausbauzeichnungen und Legende.\nBitte verwenden Sie ein anderes Format "
                          "(BMP/JPEG/PNG/WMF/EMF) oder\ninformieren Sie sich auf unserer Webseite über eine "
                          "neuere Programmversion.");
}

bool ExportProjectDWG(TProject& Project, const QString& FileName, TCanvas* Canvas) {
    // the views with a CAD drawing of their own: the log, the well sketch and the legend (the layer log
    // sheet and the layer table have none, and an empty drawing would pass for an export)
    switch (Project.ViewMode()) {
    case vmProfil:
    case vmAusbau:
    case vmLegende:
        break;
    default:
        ShowInformation(CadExportViewMessage());
        return false;
    }
    IAcadApplication app;
    app.SetSupportPath(QCoreApplication::applicationDirPath());
    app.AddDocument();
    IAcadDocument& doc = app.ActiveDocument();
    doc.SetSummaryTitle(QStringLiteral("Koral Vist Export"));
    LoadExportLinetypes(doc);
    Project.DrawToDWG(Canvas, app);
    SaveExportDrawing(doc, FileName);
    return true;
}

QImage ProjectPictureImage(TProject& Project, const TRect& Bounds, int DotsPerInch) {
    const int32_t dpi = std::max(1, DotsPerInch);
    // Bounds are tenths of a millimetre, 254 to the inch: a width of 2100 at 300 dpi gives 630000
    // / 254 = 2480 pixels, rounded down. The product is taken in 64 bits, and an empty rectangle
    // still gives one pixel.
    const int64_t w = std::max<int64_t>(1, int64_t{Bounds.Width()} * dpi / 254);
    const int64_t h = std::max<int64_t>(1, int64_t{Bounds.Height()} * dpi / 254);
    QImage img(int(w), int(h), QImage::Format_RGB32);
    if (img.isNull()) throw EOutOfMemory(RasterTooLargeMessage(w, h));
    // A new QImage holds undefined pixels, so the background has to be filled before drawing.
    img.fill(Qt::white);
    TPainterCanvas c(&img);
    c.SetMapMode(MM_ANISOTROPIC);
    // 254 logical units cover dpi pixels, the same scale as the one passed to PlacePicture.
    c.SetWindowExtEx(254, 254);
    c.SetViewportExtEx(dpi, dpi);
    PlacePicture(c, Bounds, dpi / 254.0);
    Project.DrawPicture(c);
    return img;
}

bool ExportProjectPicture(TProject& Project, const QString& FileName) {
    const QString ext = QFileInfo(FileName).suffix().toUpper();
    if (ext == QLatin1String("DXF") || ext == QLatin1String("DWG")) return ExportProjectDWG(Project, FileName, nullptr);
    const bool raster = ext == QLatin1String("JPG") || ext == QLatin1String("BMP") || ext == QLatin1String("PNG");
    // An unknown or absent extension ends here, before anything is measured or a file is begun.
    if (!raster && ext != QLatin1String("EMF") && ext != QLatin1String("WMF")) return false;
    // everything the view draws, wherever its texts and lines run
    const TRect bounds = Project.PictureBounds();
    const TSize size{bounds.Width(), bounds.Height()};

    if (ext == QLatin1String("EMF")) {
        TPictureFile file(FileName);
        {
            // The inner block destroys the canvas before Commit runs.
            TMetafileCanvas c(file.TempName(), size);
            c.SetMapMode(MM_ANISOTROPIC);
            c.SetWindowExtEx(1, 1);
            c.SetViewportExtEx(1, 1);
            try {
                drawPicture(Project, c, bounds);
            } catch (...) {
                // The exception goes on after the close, so Commit is not reached.
                c.Close();
                throw;
            }
            c.Close();
        }
        file.Commit();
        return true;
    }
    if (ext == QLatin1String("WMF")) {
        TPictureFile file(FileName);
        {
            TWmfCanvas c(file.TempName(), size);
            try {
                drawPicture(Project, c, bounds);
            } catch (...) {
                c.Close();
                throw;
            }
            c.Close();
        }
        file.Commit();
        return true;
    }
    // one pixel a tenth of a millimetre
    if (!RasterSizeAllowed(size.cx, size.cy)) {
        ShowError(RasterTooLargeMessage(size.cx, size.cy));
        return false;
    }
    // At 254 dpi the factor is 254 / 254, so the size checked above is the image's size in pixels.
    const QImage img = ProjectPictureImage(Project, bounds, 254);
    WriteRasterPicture(img, FileName, ext == QLatin1String("JPG") ? "JPG" : ext == QLatin1String("BMP") ? "BMP" : "PNG");
    return true;
}

} // namespace kv
