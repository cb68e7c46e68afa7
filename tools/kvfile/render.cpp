/*
 * Draws a borehole log or a view of a project into a file whose extension picks the output kind.
 * The two functions that take a file name set up ProgramData, read the file and pass the object to
 * RenderBorehole or RenderProject. For PNG and PDF these wrap the drawing in a callback, which
 * writePng or writePdfPages runs on the device it has made, so the same drawing serves both.
 * Metafiles and DXF go round these callbacks. Lengths are in 1/10 mm, 254 to the inch, and
 * failures are raised as exceptions.
 */
#include "render.h"

#include <cstdio>

#include "program_data.h"

#include "core/borehole/borehole.h"
#include "core/column/column_picture_export.h"
#include "core/documents/legend.h"
#include "core/documents/log_sheet.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/object_list.h"
#include "core/foundation/picture_bounds.h"
#include "core/foundation/shipped_data.h"
#include "core/foundation/stream_font.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/project/cross_section.h"
#include "core/project/drawing_sheet.h"
#include "core/project/project.h"
#include "core/project/project_export.h"
#include "core/project/sheet_notes.h"
#include "core/settings/settings_variables.h"
#include "core/settings/stratigraphy_files.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/metafile_canvas.h"
#include "platform/gdi/painter_canvas.h"
#include "platform/gdi/picture_file.h"
#include "platform/gdi/wmf_canvas.h"
#include "platform/rtl/atomic_save.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/stream.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextStream>
#include <algorithm>
#include <functional>
#include <memory>

namespace kv {

namespace {

/// Pictures: 192 pixels per inch; PDF: 254 device units per inch (one unit 1/10 mm).
constexpr int PictureDpi = 192;
// At this resolution a device unit equals a logical unit, so the paper scale Dpi / 254 is 1 in a
// PDF.
constexpr int PdfDpi = 254;

/// Draws on a device at Dpi pixels per inch.
using TDrawOn = std::function<void(QPaintDevice* Device, int Dpi)>;
/// Draws pages on a device at Dpi pixels per inch, calling NextPage between two pages.
using TDrawPagesOn = std::function<void(QPaintDevice* Device, int Dpi, const std::function<void()>& NextPage)>;

/// A white picture of Size (1/10 mm) at Dpi, drawn on and saved as PNG.
void writePng(const QString& OutFile, TSize Size, int Dpi, const TDrawOn& Draw) {
    // Integer division cuts the fraction off and the added pixel makes up for it: 2100 units at
    // 192 dpi are 1587.4 pixels, which gives 1588.
    QImage img(Size.cx * Dpi / 254 + 1, Size.cy * Dpi / 254 + 1, QImage::Format_RGB32);
    img.fill(Qt::white);
    Draw(&img, Dpi);
    WriteRasterPicture(img, OutFile, "PNG");
}

/// A PDF page of Size (1/10 mm) without margins, drawn on.
/// The document is made in memory and written through the atomic save, so that a failed write leaves
/// the previous file and names the cause.
void writePdfPages(const QString& OutFile, TSize Size, const TDrawPagesOn& Draw) {
    QByteArray bytes;
    {
        // The inner block ends the writer before the buffer, and both before bytes is read: the
        // writer completes the document when it is destroyed, so reading earlier would give a
        // truncated PDF.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        pdf.setResolution(PdfDpi);
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        // The page layout is set before Draw, because the first page takes the layout in force
        // when painting starts. QPageSize gets millimetres: 2100 units become 210.0.
        pdf.setPageSize(QPageSize(QSizeF(Size.cx / 10.0, Size.cy / 10.0), QPageSize::Millimeter));
        Draw(&pdf, PdfDpi, [&pdf] { pdf.newPage(); });
    }
    // No bytes means that the writer never began a document; without this test an empty file would
    // replace the previous one.
    if (bytes.isEmpty())
        throw EWriteError(QStringLiteral("PDF \"%1\" kann nicht geschrieben werden").arg(OutFile));
    SaveFileAtomically(OutFile, bytes.constData(), bytes.size(),
                       QStringLiteral("Die PDF-Datei \"%1\" kann nicht angelegt werden. %2"),
                       QStringLiteral("Die PDF-Datei \"%1\" kann nicht geschrieben werden. %2"));
}

// The single-page case: the page callback is dropped, so no second page can be started.
void writePdf(const QString& OutFile, TSize Size, const TDrawOn& Draw) {
    writePdfPages(OutFile, Size, [&](QPaintDevice* Device, int Dpi, const std::function<void()>&) { Draw(Device, Dpi); });
}

// Window and viewport extents make one logical unit 1/10 mm on a device of any resolution: at 192
// dpi, 2540 units cover 1920 pixels. PlacePicture gets the same ratio for moving the picture to
// the corner of the device.
void drawPaper(TProfil& P, const TRect& Bounds, QPaintDevice* Device, int Dpi) {
    TPainterCanvas c(Device);
    if (!c.IsActive()) throw EWriteError(QStringLiteral("Die Ausgabe kann nicht begonnen werden"));
    c.SetMapMode(MM_ANISOTROPIC);
    c.SetWindowExtEx(254, 254);
    c.SetViewportExtEx(Dpi, Dpi);
    PlacePicture(c, Bounds, Dpi / 254.0);
    P.DrawToMeta(c);
}

// The screen canvas counts in units of 1/96 inch, so it gets the device resolution as a factor of
// 96: 192 dpi gives 2.0.
void drawScreen(TProfil& P, const TRect& Bounds, QPaintDevice* Device, int Dpi) {
    TDirect2DCanvas c(Device, static_cast<float>(Dpi) / 96.0f);
    c.BeginDraw();
    D2DCreateBrushes(&c);
    // the screen draws the page where the paper picture starts the log at its ink's corner
    const TRect ink = P.PictureBounds();
    // The page point that has to land in the device corner; the translation below moves by its
    // negative. With the ink at 100 and Bounds.Left at -20, the drawing moves 80 units to the left
    // and a margin of 20 stays.
    const TPoint o{ink.Left + Bounds.Left, ink.Top + Bounds.Top};
    c.RenderTarget().SetTransform(TD2DMatrix3x2F::Translation(MM10ToDIP(float(-o.X)), MM10ToDIP(float(-o.Y))));
    P.Draw(c);
    c.EndDraw();
}

} // namespace

// Leaves P in the log view, as the mode is not put back afterwards.
void RenderBorehole(TProfil& P, const QString& OutFile, bool Screen) {
    // Comes before the bounds are measured, so that the measured and the drawn view are the same.
    P.SetViewMode(vmProfil);
    // everything the log draws, with the picture margin round it
    const TRect bounds = ColumnPictureBounds(P);
    const TSize size{bounds.Width(), bounds.Height()};
    // The text after the last dot, in lower case: "Log.2.PDF" gives "pdf". A name without an
    // extension gives an empty kind and ends in the exception at the bottom.
    const QString kind = QFileInfo(OutFile).suffix().toLower();
    // Captures by reference, which holds because the writers below run it before this function
    // returns.
    const TDrawOn drawOn = [&](QPaintDevice* Device, int Dpi) {
        if (Screen)
            drawScreen(P, bounds, Device, Dpi);
        else
            drawPaper(P, bounds, Device, Dpi);
    };
    if (kind == QLatin1String("png")) {
        writePng(OutFile, size, PictureDpi, drawOn);
        return;
    }
    if (kind == QLatin1String("pdf")) {
        writePdf(OutFile, size, drawOn);
        return;
    }
    if (kind == QLatin1String("emf")) {
        // Tested before the canvas is made, since that is where OutFile is first handed over.
        if (Screen)
            throw Exception(QStringLiteral("Eine Metadatei wird nur über die Papierausgabe gezeichnet"));
        TMetafileCanvas c(OutFile, size);
        // Equal extents keep logical and device units the same, so PlacePicture is called without
        // a scale here.
        c.SetMapMode(MM_ANISOTROPIC);
        c.SetWindowExtEx(1, 1);
        c.SetViewportExtEx(1, 1);
        PlacePicture(c, bounds);
        P.DrawToMeta(c);
        c.Close();
        return;
    }
    if (kind == QLatin1String("wmf")) {
        if (Screen)
            throw Exception(QStringLiteral("Eine Metadatei wird nur über die Papierausgabe gezeichnet"));
        TWmfCanvas c(OutFile, size);
        PlacePicture(c, bounds);
        P.DrawToMeta(c);
        c.Close();
        return;
    }
    throw Exception(QStringLiteral("Unbekannte Ausgabeart \"%1\" (png, pdf, emf oder wmf)").arg(kind));
}

namespace {

// The table is read in both directions: from name to mode for the command line, and from mode to
// name in an error message of RenderProject.
struct ViewName {
    const char* Name;
    TViewMode Mode;
};
constexpr ViewName ViewNames[] = {{"profil", vmProfil},   {"verzeichnis", vmVerzeichnis},
                                  {"ausbau", vmAusbau},   {"schnitt", vmSchnitt},
                                  {"legende", vmLegende}, {"karte", vmKarte},
                                  {"drawing", vmDrawing}, {"table", vmTable}};

/// Longest side of a sheet picture in pixels: large papers are drawn at a lower resolution.
constexpr int MaxSheetPixels = 4000;

} // namespace

// Follows the order of the table, so a view added there also appears in this list.
QString ProjectViewNames() {
    QStringList names;
    for (const ViewName& v : ViewNames)
        names << QString::fromLatin1(v.Name);
    return names.join('|');
}

// The position in the table is the style number, so the order must not change: "iso22475" gives 3,
// the form that RenderProject sets in landscape.
int32_t LogSheetFormFromName(const QString& Name) {
    static const char* const forms[] = {"DIN4022", "BDG1", "BDG2", "ISO22475"};
    for (int32_t i = 0; i < 4; ++i)
        if (Name.compare(QLatin1String(forms[i]), Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// Compares case-sensitively, unlike LogSheetFormFromName. Mode keeps its value when the name is
// unknown.
bool ProjectViewFromName(const QString& Name, TViewMode& Mode) {
    for (const ViewName& v : ViewNames)
        if (Name == QLatin1String(v.Name)) {
            Mode = v.Mode;
            return true;
        }
    return false;
}

// Works by changing the project: the active borehole, section, drawing sheet, view and page are
// set first, then drawn, and none is put back.
void RenderProject(TProject& Project, const QString& OutFile, const TProjectRenderOptions& Options) {
    // Numbers from outside start at 1 and the lists at 0, so borehole 3 is Profil(2). The upper
    // bound is tested here because the index is used directly.
    if (Options.Borehole > 0) {
        if (Options.Borehole > Project.Count())
            throw Exception(QStringLiteral("Das Projekt hat keine Bohrung %1 (es hat %2)")
                                .arg(Options.Borehole)
                                .arg(Project.Count()));
        Project.SetActiv(Project.Profil(Options.Borehole - 1));
    }
    // For sections and drawing sheets Page is the number of the item and not a page within it;
    // such a view is drawn as one page.
    if (Options.View == vmSchnitt && Options.Page > 0) {
        if (Options.Page > Project.CrossSections().Count())
            throw Exception(QStringLiteral("Das Projekt hat keinen Profilschnitt %1").arg(Options.Page));
        Project.SetSchnitt(static_cast<TSchnitt*>(Project.CrossSections().Items(Options.Page - 1)));
    }
    if (Options.View == vmDrawing && Options.Page > 0) {
        if (Options.Page > Project.DrawingColl().Count())
            throw Exception(QStringLiteral("Das Projekt hat kein Zeichenblatt %1").arg(Options.Page));
        Project.SetDrawing(static_cast<TDrawing*>(Project.DrawingColl().Items(Options.Page - 1)));
    }
    // A negative form leaves both the style and the orientation alone. LayerListStyle is a global
    // setting and keeps the new value after the call.
    if (Options.Form >= 0) {
        // the log-sheet form, with the orientation the main window gives it
        LayerListStyle = Options.Form;
        if (TPageSetup* s = Project.LogPageSetUp()) s->SetOrientation(Options.Form == 3 ? poLandscape : poPortrait);
    }
    // Set after the selections above and before the page count and the sheet size are asked for,
    // so that both answer for this view.
    Project.SetViewMode(Options.View);
    // the paged views: the page asked for, or in a PDF every page
    TDocument* paged = Options.View == vmVerzeichnis ? static_cast<TDocument*>(Project.Verzeichnis.get())
                       : Options.View == vmLegende   ? static_cast<TDocument*>(Project.Legend.get())
                                                     : nullptr;
    // Page 0 skips this block and leaves the document on its current page, or lets a PDF run
    // through the pages.
    if (paged && Options.Page > 0) {
        // a page past the last is refused, not drawn as the last or the first
        const int32_t pages = std::max(1, Project.GetNumPages());
        if (Options.Page > pages)
            throw Exception(QStringLiteral("%1 hat keine Seite %2 (es hat %3)")
                                .arg(Options.View == vmLegende ? QStringLiteral("Die Legende")
                                                               : QStringLiteral("Das Schichtenverzeichnis"))
                                .arg(Options.Page)
                                .arg(pages));
        paged->SetPage(Options.Page);
    }
    // the other views are one page each (a section and a drawing sheet are chosen above)
    if (!paged && Options.View != vmSchnitt && Options.View != vmDrawing && Options.Page > 1) {
        // The mode is turned back into its command-line name for the message.
        QString name;
        for (const ViewName& v : ViewNames)
            if (v.Mode == Options.View) name = QLatin1String(v.Name);
        throw Exception(QStringLiteral("Die Ansicht %1 hat nur eine Seite, keine Seite %2").arg(name).arg(Options.Page));
    }

    const QString kind = QFileInfo(OutFile).suffix().toLower();
    // A first of 0 means one pass without SetPage, drawing the page already set. A three-page
    // legend going to PDF without a page number gives 1 to 3; with page 2 asked for, both stay 0.
    const int32_t first = paged && Options.Page == 0 && kind == QLatin1String("pdf") ? 1 : 0;
    const int32_t last = first ? std::max(1, Project.GetNumPages()) : 0;
    // Read once, so the pages of a PDF share this size.
    const TPoint sheet = Project.Sheet();
    const TDrawPagesOn drawPages = [&](QPaintDevice* Device, int Dpi, const std::function<void()>& NextPage) {
        // NextPage runs between pages and not after the last, which would leave a blank page: for
        // 1 to 3 it is called before 2 and before 3.
        auto eachPage = [&](const std::function<void()>& DrawPage) {
            for (int32_t page = first; page <= last; ++page) {
                if (page > first) NextPage();
                if (page > 0) paged->SetPage(page);
                DrawPage();
            }
        };
        // One canvas spans the whole run of pages, because QPdfWriter starts a new page under the
        // painter that is active on it.
        if (Options.Screen) {
            TDirect2DCanvas c(Device, static_cast<float>(Dpi) / 96.0f);
            c.BeginDraw();
            D2DCreateBrushes(&c);
            eachPage([&] { Project.Draw(c); });
            c.EndDraw();
        } else {
            TPainterCanvas c(Device);
            if (!c.IsActive()) throw EWriteError(QStringLiteral("Die Ausgabe kann nicht begonnen werden"));
            c.SetMapMode(MM_ANISOTROPIC);
            c.SetWindowExtEx(254, 254);
            c.SetViewportExtEx(Dpi, Dpi);
            eachPage([&] { Project.Draw(c); });
        }
    };
    // The empty callback is never called: PNG output keeps first at 0, which is a single pass.
    const TDrawOn drawOn = [&](QPaintDevice* Device, int Dpi) { drawPages(Device, Dpi, [] {}); };
    if (kind == QLatin1String("png")) {
        const int longest = std::max(sheet.X, sheet.Y);
        // Lowers the resolution for large sheets: a longest side of 11890 gives 1016000 / 11890 =
        // 85 dpi and about 3979 pixels, while 2970 would allow 342 and is held at 192. The two
        // lower limits of 1 prevent a division by zero and a resolution of 0.
        const int dpi = std::min(PictureDpi, std::max(1, MaxSheetPixels * 254 / std::max(longest, 1)));
        writePng(OutFile, TSize{sheet.X, sheet.Y}, dpi, drawOn);
        return;
    }
    if (kind == QLatin1String("pdf")) {
        writePdfPages(OutFile, TSize{sheet.X, sheet.Y}, drawPages);
        return;
    }
    // These exports draw the project by themselves, so drawPages and the Screen option play no
    // part, but the selections made above still count.
    if (kind == QLatin1String("emf") || kind == QLatin1String("wmf")) {
        // the main window's picture export of the view
        if (!ExportProjectPicture(Project, OutFile))
            throw EWriteError(QStringLiteral("Bild \"%1\" kann nicht geschrieben werden").arg(OutFile));
        return;
    }
    if (kind == QLatin1String("dxf")) {
        // the main window's CAD export
        if (!ExportProjectDWG(Project, OutFile, nullptr)) throw Exception(CadExportViewMessage());
        return;
    }
    throw Exception(
        QStringLiteral("Unbekannte Ausgabeart \"%1\" für ein Projekt (png, pdf, emf, wmf oder dxf)").arg(kind));
}

// ProgramData is declared first and therefore destroyed last, so the symbol library stays in place
// until the project is gone.
void RenderProjectFile(const QString& File, const QString& OutFile, const TProjectRenderOptions& Options) {
    ProgramData data;
    TProjectOpenResult r = TProject::Open(File);
    if (r.Status != lsOk) throw Exception(r.Message);
    // The notes are read after drawing, since they tell what drawing left out.
    RenderProject(*r.Project, OutFile, Options);
    // what the sheet did not hold, once
    for (const QString& note : SheetNotes(*r.Project))
        QTextStream(stderr) << "kvfile: " << note << Qt::endl;
}

// ProgramData comes before the read, so that the library and the default settings are in place
// when the record is loaded.
void RenderBoreholeFile(const QString& File, const QString& OutFile, bool Screen) {
    ProgramData data;
    TFileStream S(File, TFileStream::fmOpenRead);
    std::unique_ptr<TProfil> borehole = ReadObjectAs<TProfil>(S);
    TStreamFont mainFont, profilFont;
    // The font settings are read after ProgramData has reset them; read earlier, they would be
    // whatever was set before.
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
    RenderBorehole(*borehole, OutFile, Screen);
}

} // namespace kv
