#include "render.h"

#include "core/borehole/borehole.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/object_list.h"
#include "core/foundation/shipped_data.h"
#include "core/foundation/stream_font.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/settings/settings_variables.h"
#include "core/settings/stratigraphy_files.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/metafile_canvas.h"
#include "platform/gdi/painter_canvas.h"
#include "platform/gdi/wmf_canvas.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/stream.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPageSize>
#include <QPdfWriter>
#include <algorithm>
#include <memory>

namespace kv {

namespace {

/// Pictures: 192 pixels per inch; PDF: 254 device units per inch (one unit 1/10 mm).
constexpr int PictureDpi = 192;
constexpr int PdfDpi = 254;
/// White margin round the log, drawing units.
constexpr int32_t Margin = 50;

/// The page point that comes to the picture's top-left corner (as the metafile output places it).
TPoint pictureOrigin(TProfil& P) {
    TPoint o = P.Position();
    if (P.ShowSchlagzahl() && P.PenetrationDiagramType() == spLeft && !P.ShowPileOnly() &&
        P.Schlagzahldiagramm()) {
        o.X += P.Schlagzahldiagramm()->DrawRect().Left - P.Schlagzahldiagramm()->Width() -
               P.PenetrationDistance();
    } else if (P.ShowRod()) {
        const int32_t part = P.MessLatte()->Width() * 10 - P.MessLatte()->XOffSet();
        if (part >= 1) o.X -= part;
    }
    return o;
}

TSize pictureSize(TProfil& P) {
    const int32_t w = std::max(P.MetaWidth(), P.PictWidth()) + 2 * Margin;
    const int32_t h = P.MetaHeight() + 2 * Margin + 100;
    return TSize{w, h};
}

void drawPaper(TProfil& P, QPaintDevice* Device, int Dpi) {
    TPainterCanvas c(Device);
    if (!c.IsActive()) throw EWriteError(QStringLiteral("Die Ausgabe kann nicht begonnen werden"));
    c.SetMapMode(MM_ANISOTROPIC);
    c.SetWindowExtEx(254, 254);
    c.SetViewportExtEx(Dpi, Dpi);
    c.SetViewportOrgEx(Margin * Dpi / 254, Margin * Dpi / 254);
    P.DrawToMeta(c);
}

void drawScreen(TProfil& P, QPaintDevice* Device, int Dpi) {
    TDirect2DCanvas c(Device, static_cast<float>(Dpi) / 96.0f);
    c.BeginDraw();
    D2DCreateBrushes(&c);
    const TPoint o = pictureOrigin(P);
    c.RenderTarget().SetTransform(
        TD2DMatrix3x2F::Translation(MM10ToDIP(float(Margin - o.X)), MM10ToDIP(float(Margin - o.Y))));
    P.Draw(c);
    c.EndDraw();
}

} // namespace

void RenderBorehole(TProfil& P, const QString& OutFile, bool Screen) {
    P.SetViewMode(vmProfil);
    const TSize size = pictureSize(P);
    const QString kind = QFileInfo(OutFile).suffix().toLower();
    if (kind == QLatin1String("png")) {
        QImage img(size.cx * PictureDpi / 254 + 1, size.cy * PictureDpi / 254 + 1, QImage::Format_RGB32);
        img.fill(Qt::white);
        if (Screen)
            drawScreen(P, &img, PictureDpi);
        else
            drawPaper(P, &img, PictureDpi);
        if (!img.save(OutFile, "PNG"))
            throw EWriteError(QStringLiteral("Bild \"%1\" kann nicht geschrieben werden").arg(OutFile));
        return;
    }
    if (kind == QLatin1String("pdf")) {
        {
            QPdfWriter pdf(OutFile);
            pdf.setResolution(PdfDpi);
            pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
            pdf.setPageSize(QPageSize(QSizeF(size.cx / 10.0, size.cy / 10.0), QPageSize::Millimeter));
            if (Screen)
                drawScreen(P, &pdf, PdfDpi);
            else
                drawPaper(P, &pdf, PdfDpi);
        }
        if (!QFileInfo(OutFile).exists() || QFileInfo(OutFile).size() == 0)
            throw EWriteError(QStringLiteral("PDF \"%1\" kann nicht geschrieben werden").arg(OutFile));
        return;
    }
    if (kind == QLatin1String("emf")) {
        if (Screen)
            throw Exception(QStringLiteral("Eine Metadatei wird nur über die Papierausgabe gezeichnet"));
        TMetafileCanvas c(OutFile, size);
        c.SetMapMode(MM_ANISOTROPIC);
        c.SetWindowExtEx(1, 1);
        c.SetViewportExtEx(1, 1);
        c.SetViewportOrgEx(Margin, Margin);
        P.DrawToMeta(c);
        c.Close();
        return;
    }
    if (kind == QLatin1String("wmf")) {
        if (Screen)
            throw Exception(QStringLiteral("Eine Metadatei wird nur über die Papierausgabe gezeichnet"));
        TWmfCanvas c(OutFile, size);
        c.SetViewportOrgEx(Margin, Margin);
        P.DrawToMeta(c);
        c.Close();
        return;
    }
    throw Exception(QStringLiteral("Unbekannte Ausgabeart \"%1\" (png, pdf, emf oder wmf)").arg(kind));
}

void RenderBoreholeFile(const QString& File, const QString& OutFile, bool Screen) {
    // the program's data: symbol library and stratigraphy from the shipped folder
    ResetSettingsVariables();
    const QString data = ShippedDataFolder();
    std::unique_ptr<TSymbolList> lib;
    try {
        lib = TSymbolList::CreateFromStream(QDir(data).filePath(QFileInfo(SymbolLibraryFile).fileName()));
    } catch (const Exception&) {
        lib = std::make_unique<TSymbolList>();
    }
    TSymbolList* savedLib = SymbolLibrary;
    SymbolLibrary = lib.get();
    if (!StratFiles) {
        try {
            StratFiles = std::make_unique<TStratFiles>();
        } catch (const Exception&) {
        }
    }

    TFileStream S(File, TFileStream::fmOpenRead);
    std::unique_ptr<TProfil> borehole = ReadObjectAs<TProfil>(S);
    TStreamFont mainFont, profilFont;
    mainFont.SetFontName(MainFontName);
    mainFont.SetFontHeight(MainFontHeight);
    mainFont.SetBold(MainFontBold);
    mainFont.SetItalic(MainFontItalic);
    profilFont.SetFontName(ProfilFontName);
    profilFont.SetFontHeight(ProfilFontHeight);
    profilFont.SetBold(ProfilFontBold);
    profilFont.SetItalic(ProfilFontItalic);
    borehole->SetMainFont(&mainFont);
    borehole->SetProfilFont(&profilFont);
    try {
        RenderBorehole(*borehole, OutFile, Screen);
    } catch (...) {
        SymbolLibrary = savedLib;
        throw;
    }
    SymbolLibrary = savedLib;
}

} // namespace kv
