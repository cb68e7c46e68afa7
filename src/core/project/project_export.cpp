#include "core/project/project_export.h"

#include "core/column/column_picture_export.h"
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

/// What the export draws: the view's drawing alone (DrawToMeta) or, for views without one, the sheet.
struct TExportArea {
    TSize Size;
    bool Sheet = false;
};

TExportArea exportArea(TProject& Project) {
    const int32_t w = Project.MetaWidth();
    const int32_t h = Project.MetaHeight();
    if (w > 0 && h > 0) return {TSize{w, h}, false};
    const TPoint s = Project.Sheet();
    return {TSize{std::max(s.X, 1), std::max(s.Y, 1)}, true};
}

void drawArea(TProject& Project, TCanvas& Canvas, const TExportArea& Area) {
    if (Area.Sheet)
        Project.Draw(Canvas);
    else
        Project.DrawToMeta(Canvas);
}

} // namespace

QString PictureFilterExtension(int FilterIndex) {
    static const char* const ext[] = {".jpg", ".bmp", ".emf", ".wmf", ".dxf", ".dwg", ".png"};
    if (FilterIndex < 1 || FilterIndex > 7) return QString();
    return QString::fromLatin1(ext[FilterIndex - 1]);
}

QString ExportFileName(const QString& Typed, const QString& FilterExt, const QStringList& Offered) {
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
    switch (Project.ViewMode()) {
    case vmProfil:
    case vmVerzeichnis:
    case vmAusbau:
    case vmLegende:
    case vmTable:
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

bool ExportProjectPicture(TProject& Project, const QString& FileName) {
    const QString ext = QFileInfo(FileName).suffix().toUpper();
    if (ext == QLatin1String("DXF") || ext == QLatin1String("DWG")) return ExportProjectDWG(Project, FileName, nullptr);
    const bool raster = ext == QLatin1String("JPG") || ext == QLatin1String("BMP") || ext == QLatin1String("PNG");
    if (!raster && ext != QLatin1String("EMF") && ext != QLatin1String("WMF")) return false;
    const TExportArea area = exportArea(Project);

    if (ext == QLatin1String("EMF")) {
        TPictureFile file(FileName);
        {
            TMetafileCanvas c(file.TempName(), area.Size);
            c.SetMapMode(MM_ANISOTROPIC);
            c.SetWindowExtEx(1, 1);
            c.SetViewportExtEx(1, 1);
            try {
                drawArea(Project, c, area);
            } catch (...) {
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
            TWmfCanvas c(file.TempName(), area.Size);
            try {
                drawArea(Project, c, area);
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
    if (!RasterSizeAllowed(area.Size.cx, area.Size.cy)) {
        ShowError(RasterTooLargeMessage(area.Size.cx, area.Size.cy));
        return false;
    }
    QImage img(area.Size.cx, area.Size.cy, QImage::Format_RGB32);
    if (img.isNull()) throw EOutOfMemory(RasterTooLargeMessage(area.Size.cx, area.Size.cy));
    img.fill(Qt::white);
    {
        TPainterCanvas c(&img);
        c.SetMapMode(MM_ANISOTROPIC);
        c.SetWindowExtEx(1, 1);
        c.SetViewportExtEx(1, 1);
        drawArea(Project, c, area);
    }
    WriteRasterPicture(img, FileName, ext == QLatin1String("JPG") ? "JPG" : ext == QLatin1String("BMP") ? "BMP" : "PNG");
    return true;
}

} // namespace kv
