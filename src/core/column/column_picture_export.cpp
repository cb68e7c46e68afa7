// The picture export of one column (a borehole log or a well sketch): raster pictures at a chosen
// resolution, Windows and enhanced metafiles, and CAD drawings. The picture replaces an existing file of
// the name only when it is complete.

#include "core/column/column_picture_export.h"

#include "core/column/abstract_column.h"
#include "core/foundation/picture_bounds.h"
#include "core/foundation/stream_font.h"
#include "core/logsymbols/free_text.h"
#include "core/settings/settings_variables.h"
#include "platform/cad/cad_application.h"
#include "platform/gdi/metafile_canvas.h"
#include "platform/gdi/painter_canvas.h"
#include "platform/gdi/picture_file.h"
#include "platform/gdi/wmf_canvas.h"
#include "platform/rtl/arith.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/message_service.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace kv {

namespace {

enum class TPictureKind { None, Bmp, Jpg, Png, Wmf, Emf, Dxf, Dwg };

TPictureKind kindOf(const QString& FileName) {
    const QString ext = QFileInfo(FileName).suffix().toUpper();
    if (ext == QLatin1String("BMP")) return TPictureKind::Bmp;
    if (ext == QLatin1String("JPG")) return TPictureKind::Jpg;
    if (ext == QLatin1String("PNG")) return TPictureKind::Png;
    if (ext == QLatin1String("WMF")) return TPictureKind::Wmf;
    if (ext == QLatin1String("EMF")) return TPictureKind::Emf;
    if (ext == QLatin1String("DXF")) return TPictureKind::Dxf;
    if (ext == QLatin1String("DWG")) return TPictureKind::Dwg;
    return TPictureKind::None;
}

/// One logical unit 1/10 mm on a metafile canvas, from its own device capabilities (its resolution
/// rather than its whole millimetres, which would stretch the picture by the part cut off).
void mapTenthMillimetre(TCanvas& Canvas) {
    const int32_t rx = Canvas.GetDeviceCaps(HORZRES), ry = Canvas.GetDeviceCaps(VERTRES);
    const int32_t dx = std::max(1, Canvas.GetDeviceCaps(LOGPIXELSX));
    const int32_t dy = std::max(1, Canvas.GetDeviceCaps(LOGPIXELSY));
    Canvas.SetMapMode(MM_ANISOTROPIC);
    Canvas.SetWindowExtEx(std::max(1, Round32(rx * 254.0 / dx)), std::max(1, Round32(ry * 254.0 / dy)));
    Canvas.SetViewportExtEx(std::max(1, rx), std::max(1, ry));
}

/// Device units per tenth of a millimetre of a metafile canvas mapped by mapTenthMillimetre.
double metafileScale(TCanvas& Canvas) {
    const int32_t dx = std::max(1, Canvas.GetDeviceCaps(LOGPIXELSX));
    return dx / 254.0;
}

void blackPen(TCanvas& Canvas) {
    Canvas.Pen() = TPen{clBlack, LineWidth, psSolid};
}

} // namespace

void AddExportTextStyles(IAcadApplication& App, const TStreamFont* MainFont, const TStreamFont* ProfilFont) {
    IAcadTextStyles& styles = App.ActiveDocument().TextStyles();
    auto add = [&](const char* Name, const QString& Face, bool Bold, bool Italic, double Height) {
        IAcadTextStyle* s = styles.Add(QString::fromLatin1(Name));
        s->SetFont(Face, Bold, Italic, 0, 1);
        s->SetHeight(Height);
    };
    const TStreamFont fallback;
    const TStreamFont& m = MainFont ? *MainFont : fallback;
    const TStreamFont& p = ProfilFont ? *ProfilFont : fallback;
    add("MainFont", m.FontName(), m.Bold(), m.Italic(), m.FontHeight() / 1.8);
    add("ProfilFont", p.FontName(), p.Bold(), p.Italic(), p.FontHeight() / 1.8);
    add("FreeTextFont", FreeTextFontName, FreeTextFontBold, FreeTextFontItalic, FreeTextFontHeight / 1.8);
    add("SoilGroupFont", QStringLiteral("Arial"), true, false, 10);
    // the free texts of this drawing number their own styles from 1
    FreeTextStyleCounter = 1;
}

void LoadExportLinetypes(IAcadDocument& Document) {
    // the three line types form one block: the first failure ends it
    try {
        Document.LoadLinetype(QStringLiteral("DASHED"));
        Document.LoadLinetype(QStringLiteral("DOT"));
        Document.LoadLinetype(QStringLiteral("DOT2"));
    } catch (const Exception&) {
    }
}

void SaveExportDrawing(IAcadDocument& Document, const QString& FileName) {
    const QString suffix = QFileInfo(FileName).suffix().toUpper();
    if (suffix == QLatin1String("DWG"))
        Document.SaveAs(FileName, acSaveTypeDWG);
    else
        Document.SaveAs(suffix == QLatin1String("DXF") ? FileName : FileName + QStringLiteral(".dxf"), acSaveTypeDXF);
}

TRect ColumnPictureBounds(TAbstractProfil& Column) {
    const auto draw = [&Column](TCanvas& c) { Column.DrawToMeta(c); };
    return PictureBounds(draw, TRect{0, 0, Column.MetaWidth(), Column.MetaHeight()});
}

void TAbstractProfil::SaveGraphic(const QString& AFilename, int32_t PixelPerCm) {
    const TPictureKind kind = kindOf(AFilename);
    if (kind == TPictureKind::None) return;
    SetMarked(true);
    SetMarked(false);

    if (kind == TPictureKind::Dxf || kind == TPictureKind::Dwg) {
        IAcadApplication app;
        app.SetSupportPath(QCoreApplication::applicationDirPath());
        app.AddDocument();
        IAcadDocument& doc = app.ActiveDocument();
        doc.SetSummaryTitle(QStringLiteral("Koral Vist Export"));
        LoadExportLinetypes(doc);
        AddExportTextStyles(app, fMainFont, fProfilFont);
        DrawToDWG(nullptr, app);
        SaveExportDrawing(doc, AFilename);
        return;
    }

    // everything the column draws, with the picture margin round it
    const TRect bounds = ColumnPictureBounds(*this);
    const TSize size{bounds.Width(), bounds.Height()};

    if (kind == TPictureKind::Emf || kind == TPictureKind::Wmf) {
        TPictureFile file(AFilename);
        auto draw = [&](auto& c) {
            blackPen(c);
            try {
                PlacePicture(c, bounds, kind == TPictureKind::Emf ? metafileScale(c) : 1.0);
                DrawToMeta(c);
            } catch (...) {
                c.Close();
                throw;
            }
            c.Close();
        };
        if (kind == TPictureKind::Emf) {
            TMetafileCanvas c(file.TempName(), size);
            mapTenthMillimetre(c);
            draw(c);
        } else {
            TWmfCanvas c(file.TempName(), size);
            draw(c);
        }
        file.Commit();
        return;
    }

    // raster: the whole picture at PixelPerCm, its aspect kept, never empty, bounded before allocating
    const int32_t ppc = PixelPerCm < 1 ? 100 : PixelPerCm;
    const int64_t w = std::max<int64_t>(1, std::llround(double(ppc) * size.cx / 100.0));
    const int64_t h = std::max<int64_t>(1, std::llround(double(ppc) * size.cy / 100.0));
    if (!RasterSizeAllowed(w, h)) {
        ShowError(RasterTooLargeMessage(w, h));
        return;
    }
    QImage img(int(w), int(h), QImage::Format_RGB32);
    if (img.isNull()) throw EOutOfMemory(RasterTooLargeMessage(w, h));
    img.fill(Qt::white);
    {
        TPainterCanvas c(&img);
        c.SetMapMode(MM_ANISOTROPIC);
        c.SetWindowExtEx(size.cx, size.cy);
        c.SetViewportExtEx(int32_t(w), int32_t(h));
        blackPen(c);
        PlacePicture(c, bounds, double(w) / size.cx);
        DrawToMeta(c);
    }
    const char* format = kind == TPictureKind::Bmp ? "BMP" : kind == TPictureKind::Jpg ? "JPG" : "PNG";
    WriteRasterPicture(img, AFilename, format);
}

} // namespace kv
