// Printing the example project through the PDF printer: the current view, page ranges, tiles of an
// oversize sheet with the preview and the cut marks, cancelling, the whole project in as few jobs as
// printer and orientation allow; the tile arithmetic; and the view's picture and CAD export, every picture
// path taking one box.
#include "core/borehole/borehole.h"
#include "core/borehole/well_hole_fill.h"
#include "core/borehole/well_pipe.h"
#include "core/borehole/well_sketch.h"
#include "core/column/column_picture_export.h"
#include "core/foundation/picture_bounds.h"
#include "core/foundation/kvd_types.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/project/cross_section.h"
#include "core/project/drawing_sheet.h"
#include "core/project/print_ui.h"
#include "core/project/project.h"
#include "core/project/project_export.h"
#include "core/project/sheet_notes.h"
#include "core/settings/settings_variables.h"
#include "platform/cad/cad_entities.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/bounds_canvas.h"
#include "platform/printing/printer.h"
#include "platform/ui/message_service.h"
#include "support/dxf_check.h"
#include "support/pdf_pages.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

/// Pages of a PDF file.
int pdfPages(const QString& File) {
    QFile f(File);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray data = f.readAll();
    return int(QString::fromLatin1(data).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

/// Pixels of the picture's outer band of Width that are not white.
int inkOnEdges(const QImage& Img, int Width) {
    int ink = 0;
    for (int y = 0; y < Img.height(); ++y)
        for (int x = 0; x < Img.width(); ++x) {
            const bool edge = x < Width || y < Width || x >= Img.width() - Width || y >= Img.height() - Width;
            if (edge && (Img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) ++ink;
        }
    return ink;
}

/// The lowest row with ink; -1 for a white picture.
int lowestInk(const QImage& Img) {
    for (int y = Img.height() - 1; y >= 0; --y)
        for (int x = 0; x < Img.width(); ++x)
            if ((Img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) return y;
    return -1;
}

class Printing : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        ResetSettingsVariables();
        SetDataFolder(QStringLiteral(KV_DATA_DIR "/"));
        FOldLibrary = SymbolLibrary;
        Lib = TSymbolList::CreateFromStream(QStringLiteral(KV_DATA_DIR "/KV7Symbole.SYB"));
        SymbolLibrary = Lib.get();
        TProjectOpenResult r = TProject::Open(QStringLiteral(KV_DATA_DIR "/examples/Beispielprojekt.KVD"));
        ASSERT_EQ(r.Status, lsOk) << r.Message.toStdString();
        Project = std::move(r.Project);
        auto ui = std::make_unique<THeadlessPrintUI>();
        UI = ui.get();
        SetPrintUI(std::move(ui));
        Printer().OnAskPdfFileName = [this](const QString& Title) {
            Asked << Title;
            return AnswerPdf.isEmpty() ? QString() : Dir.filePath(AnswerPdf + QString::number(Asked.size()) + ".pdf");
        };
        Printer().PdfPaperFixed = false;
        Jobs0 = Printer().JobsEnded();
    }
    void TearDown() override {
        Project.reset();
        SetPrintUI(nullptr);
        Printer().OnAskPdfFileName = {};
        Printer().PdfPaperFixed = false;
        Printer().SetPaperSize(QSizeF(210, 297));
        SymbolLibrary = FOldLibrary;
    }
    QString pdf(int N) const { return Dir.filePath(AnswerPdf + QString::number(N) + ".pdf"); }
    int jobs() const { return Printer().JobsEnded() - Jobs0; }

    QTemporaryDir Dir;
    TMessageCapture Capture;
    std::unique_ptr<TSymbolList> Lib;
    TSymbolList* FOldLibrary = nullptr;
    std::unique_ptr<TProject> Project;
    THeadlessPrintUI* UI = nullptr;
    QStringList Asked;
    QString AnswerPdf = QStringLiteral("out");
    int Jobs0 = 0;
};

TEST(TileLayout, RowsAndColumnsFollowThePaperTheMarginsAndTheOverlap) {
    struct Case {
        int32_t W, H, PW, PH, RX, BY, Overlap;
        int32_t Rows, Cols, StepX, StepY;
    } cases[] = {
        // an A4 sheet on A4 paper: one tile
        {1940, 2800, 2100, 2970, 50, 50, 200, 1, 1, 1900, 2770},
        // an A3 portrait sheet on A4 paper, overlap 20 mm: two columns, two rows
        {2900, 4100, 2100, 2970, 50, 50, 200, 2, 2, 1900, 2770},
        // A3 landscape on A4 portrait: three columns, one row
        {4100, 2900, 2100, 2970, 50, 50, 200, 1, 3, 1900, 2770},
        // an overlap as large as the paper does not stall: the tiles just do not overlap
        {4100, 2800, 2100, 2970, 0, 0, 2100, 1, 2, 2100, 870},
    };
    for (const Case& c : cases) {
        const TTileLayout t = ComputeTiles(c.W, c.H, c.PW, c.PH, c.RX, c.BY, c.Overlap);
        EXPECT_EQ(t.Rows, c.Rows) << c.W << "x" << c.H;
        EXPECT_EQ(t.Cols, c.Cols) << c.W << "x" << c.H;
        EXPECT_EQ(t.StepX, c.StepX);
        EXPECT_EQ(t.StepY, c.StepY);
    }
}

TEST_F(Printing, EveryViewPrintsToOnePdfWithoutTheDialog) {
    for (TViewMode v : {vmProfil, vmAusbau, vmSchnitt, vmKarte, vmDrawing, vmLegende, vmVerzeichnis}) {
        Project->SetViewMode(v);
        const int before = Asked.size();
        Project->PrintPDF();
        ASSERT_EQ(Asked.size(), before + 1) << int(v);
        EXPECT_FALSE(Project->PrintToPDF);
        const QString file = pdf(Asked.size());
        EXPECT_TRUE(QFileInfo(file).size() > 1000) << int(v);
        const int expected = v == vmVerzeichnis || v == vmLegende ? Project->GetNumPages() : 1;
        EXPECT_EQ(pdfPages(file), expected) << int(v);
        if (qEnvironmentVariableIsSet("KV_SAVE_PICTURES")) // for looking at the pages
            QFile::copy(file, QDir(qEnvironmentVariable("KV_SAVE_PICTURES")).filePath(QStringLiteral("print-%1.pdf").arg(int(v))));
    }
    EXPECT_EQ(jobs(), 7);
    EXPECT_FALSE(Printer().Printing());
    EXPECT_TRUE(Capture.Messages->Texts.isEmpty()) << Capture.Messages->Texts.join('|').toStdString();
}

TEST_F(Printing, PdfRequestNeverEndsOnAnotherPrinter) {
    // a PDF printer name that is not installed: the program's own PDF printer, not the default one
    PDFDriver = QStringLiteral("Nicht installierter PDF-Drucker");
    Project->PrintToPDF = true;
    EXPECT_EQ(Project->GetPrinterIndex(), Printer().IndexOf(TPrinter::PdfPrinterName));
    Project->PrintToPDF = false;
    Project->PrintPDF();
    EXPECT_EQ(Printer().LastPdfFile(), pdf(1));
    EXPECT_TRUE(QFileInfo::exists(pdf(1)));
    // no file name given: nothing is printed anywhere and nobody is told off
    AnswerPdf.clear();
    Project->PrintPDF();
    EXPECT_EQ(jobs(), 1);
    EXPECT_FALSE(Printer().Printing());
    EXPECT_TRUE(Capture.Messages->Texts.isEmpty());
}

TEST_F(Printing, DialogChoosesPageRangesAndCancelPrintsNothing) {
    Project->SetViewMode(vmVerzeichnis);
    const int pages = Project->GetNumPages();
    ASSERT_GE(pages, 1);
    // cancelled dialog
    Project->Print(true);
    EXPECT_EQ(jobs(), 0);
    EXPECT_TRUE(Asked.isEmpty());
    // pages 3 to 2 start no job at all
    UI->DialogAnswer = std::make_unique<TPrintDialogData>();
    UI->DialogAnswer->PrinterIndex = Printer().IndexOf(TPrinter::PdfPrinterName);
    UI->DialogAnswer->PageRange = true;
    UI->DialogAnswer->FromPage = 3;
    UI->DialogAnswer->ToPage = 2;
    Project->Print(true);
    EXPECT_EQ(jobs(), 0);
    EXPECT_TRUE(Asked.isEmpty());
    // page 1 alone
    UI->DialogAnswer->FromPage = 1;
    UI->DialogAnswer->ToPage = 1;
    Project->Print(true);
    EXPECT_EQ(jobs(), 1);
    EXPECT_EQ(pdfPages(pdf(1)), 1);
    // the file named in the dialog
    UI->DialogAnswer->PageRange = false;
    UI->DialogAnswer->PdfFile = Dir.filePath("dialog.pdf");
    Project->Print(true);
    EXPECT_EQ(pdfPages(Dir.filePath("dialog.pdf")), pages);
    EXPECT_EQ(Asked.size(), 1);
}

TEST_F(Printing, OversizeSheetIsTiledAfterThePreviewWithCutMarksOnInnerCorners) {
    Project->SetViewMode(vmProfil);
    TPageSetup* ps = Project->PageSetup();
    ASSERT_NE(ps, nullptr);
    ps->SetOrientation(poPortrait);
    ps->SetSizeX(297); // A3 portrait
    ps->SetSizeY(420);
    Printer().PdfPaperFixed = true;
    Printer().SetPaperSize(QSizeF(210, 297)); // on A4
    PrintOverlap = 200;
    TilePreview = true;
    PrintPageLine = true;

    // the preview cancelled: the job is dropped and no file is written
    Project->PrintPDF();
    ASSERT_EQ(UI->TilePreviews, 1);
    const TTilePreviewData& d = UI->LastTilePreview;
    EXPECT_EQ(d.PageWidth, 2970);
    EXPECT_EQ(d.PageHeight, 4200);
    EXPECT_EQ(d.NumberPageRows, 2);
    EXPECT_EQ(d.NumberPageCol, 2);
    EXPECT_NEAR(d.PaperWidthMM, 210, 0.5);
    EXPECT_EQ(d.Preview.size(), QSize(297, 420));
    EXPECT_LT(CountColor(d.Preview, qRgb(255, 255, 255), d.Preview.rect()), 297 * 420); // the sheet is drawn
    EXPECT_FALSE(QFileInfo::exists(pdf(1)));
    EXPECT_EQ(jobs(), 0);

    // accepted: four pages, the bar from 10 to 100
    UI->TilePreviewAnswer = true;
    UI->Progress.clear();
    Project->PrintPDF();
    EXPECT_EQ(pdfPages(pdf(2)), 4);
    ASSERT_FALSE(UI->Progress.empty());
    EXPECT_EQ(UI->Progress.front(), 10);
    EXPECT_EQ(UI->Progress.back(), 100);
    EXPECT_FALSE(UI->AbortShown);

    // cancelled in the abort window after the first tile: the job is dropped, the earlier file stays
    QFile::copy(pdf(2), pdf(3));
    const qint64 size = QFileInfo(pdf(3)).size();
    UI->AbortAfterTiles = 1;
    UI->Progress.clear();
    Project->PrintPDF();
    EXPECT_EQ(QFileInfo(pdf(3)).size(), size);
    EXPECT_TRUE(Printer().Aborted());
    EXPECT_FALSE(Printer().Printing());
    EXPECT_EQ(jobs(), 1);
}

TEST_F(Printing, ProjectPrintSharesOneJobWhilePrinterAndOrientationStay) {
    ASSERT_GE(Project->Count(), 2);
    PrintPDF = true;
    UI->ProjectAnswer = std::make_unique<TPrintProjectData>();
    UI->ProjectAnswer->PrintProfil = true;
    UI->ProjectAnswer->PrintAusbau = true;
    UI->ProjectAnswer->PDF = true;
    UI->ProjectAnswer->Checked = {true, true};
    TProfil* active = Project->Activ();
    const TViewMode view = Project->ViewMode();
    for (int i = 0; i < 2; ++i) {
        Project->Profil(i)->PageSetup()->SetOrientation(poPortrait);
        Project->Profil(i)->Ausbau()->PageSetup()->SetOrientation(poPortrait);
    }
    Project->PrintProject();
    EXPECT_EQ(jobs(), 1);
    EXPECT_EQ(pdfPages(pdf(1)), 4);
    EXPECT_EQ(Project->Activ(), active);
    EXPECT_EQ(Project->ViewMode(), view);
    EXPECT_FALSE(Project->PrintToPDF);
    EXPECT_TRUE(UI->Labels.contains(QStringLiteral("CopyLabel=Kopie 1 von 1")));
    EXPECT_TRUE(UI->Labels.contains(QStringLiteral("ModeLabel=Drucke Brunnenausbau")));

    // the well sketches in landscape: the PDF printer keeps one job, one file asked for once, each
    // page in its own orientation
    for (int i = 0; i < 2; ++i)
        Project->Profil(i)->Ausbau()->PageSetup()->SetOrientation(poLandscape);
    Project->PrintProject();
    EXPECT_EQ(jobs(), 2);
    EXPECT_EQ(Asked.size(), 2);
    EXPECT_EQ(PdfOrientations(pdf(2)), "PLPL");

    // the close check: no part, no borehole
    TPrintProjectData none;
    none.PrintProfil = false;
    none.Checked = {true};
    QString why;
    EXPECT_FALSE(CheckPrintProject(none, why));
    EXPECT_TRUE(why.startsWith("Kein Druckbereich angegeben!"));
    none.PrintProfil = true;
    none.Checked = {false, false};
    EXPECT_FALSE(CheckPrintProject(none, why));
    EXPECT_EQ(why, QStringLiteral("Keine Profile ausgewählt!"));
}

TEST_F(Printing, ViewExportWritesPicturesMetafilesAndDrawingsSafely) {
    Project->SetViewMode(vmProfil);
    const TRect box = Project->PictureBounds();
    const int32_t w = box.Width(), h = box.Height();
    ASSERT_GT(Project->MetaWidth(), 0);
    // one pixel a tenth of a millimetre
    ASSERT_TRUE(ExportProjectPicture(*Project, Dir.filePath("log.png")));
    const QImage img(Dir.filePath("log.png"));
    EXPECT_EQ(img.size(), QSize(w, h));
    EXPECT_LT(CountColor(img, qRgb(255, 255, 255), img.rect()), w * h);
    for (const char* name : {"log.emf", "log.wmf", "log.bmp", "log.jpg"}) {
        ASSERT_TRUE(ExportProjectPicture(*Project, Dir.filePath(name))) << name;
        EXPECT_GT(QFileInfo(Dir.filePath(name)).size(), 500) << name;
    }
    QFile emf(Dir.filePath("log.emf"));
    ASSERT_TRUE(emf.open(QIODevice::ReadOnly));
    EXPECT_EQ(emf.read(4), QByteArray("\x01\x00\x00\x00", 4)); // EMR_HEADER
    // the drawing under exactly the name given
    ASSERT_TRUE(ExportProjectPicture(*Project, Dir.filePath("log.dxf")));
    EXPECT_FALSE(QFileInfo::exists(Dir.filePath("log.DXF")));
    const QJsonObject dxf = ReadDxfWithEzdxf(Dir.filePath("log.dxf"));
    EXPECT_TRUE(dxf["audit_errors"].toArray().isEmpty());
    EXPECT_FALSE(EntitiesOfType(dxf, "TEXT").isEmpty());

    // DWG: refused with the CAD layer's message, an existing file stays
    WriteBytes(Dir.filePath("alt.dwg"), "alt");
    EXPECT_THROW(ExportProjectDWG(*Project, Dir.filePath("alt.dwg"), nullptr), ECadError);
    EXPECT_EQ(QFileInfo(Dir.filePath("alt.dwg")).size(), 3);

    // the views without a CAD drawing: their message, nothing written (not an empty drawing)
    for (const TViewMode view : {vmSchnitt, vmKarte, vmVerzeichnis, vmTable, vmDrawing}) {
        SCOPED_TRACE(int(view));
        Project->SetViewMode(view);
        Capture.Messages->Texts.clear();
        const QString file = Dir.filePath(QStringLiteral("ohne%1.dxf").arg(int(view)));
        EXPECT_FALSE(ExportProjectDWG(*Project, file, nullptr));
        EXPECT_FALSE(QFileInfo::exists(file));
        ASSERT_EQ(Capture.Messages->Texts.size(), 1);
        EXPECT_TRUE(Capture.Messages->Texts[0].startsWith(
            "Diese Programmversion unterstützt nur DXF/DWG-Export für Einzelprofile"));
    }
    // views without a drawing of their own export their sheet
    Project->SetViewMode(vmDrawing);
    ASSERT_TRUE(ExportProjectPicture(*Project, Dir.filePath("sheet.png")));
    const QPoint sheet(Project->Sheet().X, Project->Sheet().Y);
    EXPECT_EQ(QImage(Dir.filePath("sheet.png")).size(), QSize(sheet.x(), sheet.y()));
}

// Every view's picture holds all it draws: its ink measured on a drawing at a quarter of the picture's
// resolution with room on every side is as wide and as high as the ink of the exported picture.
TEST_F(Printing, EveryViewsPictureHoldsAllTheInkOfItsDrawing) {
    ASSERT_NE(Project->Activ(), nullptr);
    for (const TViewMode view : {vmProfil, vmAusbau, vmSchnitt, vmKarte, vmLegende, vmDrawing}) {
        SCOPED_TRACE(int(view));
        Project->SetViewMode(view);
        // the drawing: one pixel 0.4 mm, with a sheet's room on every side
        const TPoint sheet = Project->Sheet();
        const QImage all = test::DrawWithRoom(sheet, [&](TCanvas& c) { Project->DrawPicture(c); }).Img;
        const QRect drawn = test::InkBox(all);
        ASSERT_FALSE(drawn.isNull());
        ASSERT_TRUE(drawn.adjusted(-1, -1, 1, 1).intersected(all.rect()) == drawn.adjusted(-1, -1, 1, 1))
            << "the drawing runs past the room left for it";
        const QString file = Dir.filePath(QStringLiteral("view%1.png").arg(int(view)));
        ASSERT_TRUE(ExportProjectPicture(*Project, file));
        const QImage picture(file);
        const QRect inked = test::InkBox(picture);
        ASSERT_FALSE(inked.isNull());
        EXPECT_GE(inked.width(), drawn.width() * 4 - 8) << "the picture cuts the drawing left or right";
        EXPECT_GE(inked.height(), drawn.height() * 4 - 8) << "the picture cuts the drawing at top or foot";
        // and it is no larger than what is drawn with the picture's margin (the sheet views: their sheet)
        EXPECT_LE(picture.width(), std::max(drawn.width() * 4 + 8 + 2 * PictureMargin,
                                            view == vmLegende || view == vmDrawing ? sheet.X : 0));
    }
}

// What a sheet does not hold is said once when it is printed: the well sketch beside the log on A4,
// columns of a section over each other at a small scale, an item of a drawing sheet past its frame.
TEST_F(Printing, WhatTheSheetDoesNotHoldIsSaidOnce) {
    for (const TViewMode view : {vmProfil, vmSchnitt, vmDrawing, vmKarte, vmLegende}) {
        Project->SetViewMode(view);
        EXPECT_EQ(SheetNotes(*Project), QStringList()) << int(view);
    }

    // the log and its well sketch shown beside it at the shipped widths on A4 portrait: the sketch runs
    // past the sheet, its captions cut where the sheet ends
    Project->SetViewMode(vmProfil);
    TProfil* p = Project->Activ();
    ASSERT_NE(p, nullptr);
    p->PageSetup()->SetPaperSize(pdDINA4);
    p->PageSetup()->SetOrientation(poPortrait);
    ASSERT_NE(p->Ausbau(), nullptr);
    auto* sketch = dynamic_cast<TAusbau*>(p->Ausbau());
    ASSERT_NE(sketch, nullptr);
    sketch->SetVisible(true);
    QStringList notes = SheetNotes(*Project);
    ASSERT_EQ(notes.size(), 2);
    EXPECT_TRUE(notes[0].startsWith(QStringLiteral("Der Ausbau der Bohrung"))) << notes[0].toStdString();
    EXPECT_EQ(notes[1], CutTextsNote(QStringLiteral("des Ausbaus der Bohrung \u201E") + p->Name() +
                                     QStringLiteral("\u201C")));
    AnswerPdf = QStringLiteral("notes");
    Capture.Messages->Texts.clear();
    Project->PrintPDF();
    ASSERT_EQ(Capture.Messages->Texts.size(), 1);
    EXPECT_EQ(Capture.Messages->Texts[0], notes.join(QChar('\n')));
    // the project's print of that borehole says it as well, once for the job (two copies)
    PrintPDF = true;
    UI->ProjectAnswer = std::make_unique<TPrintProjectData>();
    UI->ProjectAnswer->PrintProfil = true;
    UI->ProjectAnswer->PDF = true;
    UI->ProjectAnswer->Copies = 2;
    UI->ProjectAnswer->Checked.assign(size_t(Project->Count()), false);
    for (int32_t i = 0; i < Project->Count(); ++i)
        UI->ProjectAnswer->Checked[size_t(i)] = Project->Profil(i) == p;
    Capture.Messages->Texts.clear();
    Project->PrintProject();
    ASSERT_EQ(Capture.Messages->Texts.size(), 1);
    EXPECT_EQ(Capture.Messages->Texts[0], notes.join(QChar('\n')));

    // a section at a scale that puts its columns on each other
    Project->SetViewMode(vmSchnitt);
    TSchnitt* s = Project->Schnitt();
    ASSERT_NE(s, nullptr);
    s->SetHorzScale(s->HorzScale() * 50);
    // (the columns squeezed so leave their scale captions no room: those are cut and said by name)
    notes = SheetNotes(*Project);
    ASSERT_FALSE(notes.isEmpty());
    EXPECT_TRUE(notes.back().contains(QStringLiteral("überdecken sich"))) << notes.back().toStdString();
    for (qsizetype i = 0; i + 1 < notes.size(); ++i)
        EXPECT_TRUE(notes[i].startsWith(QStringLiteral("Die Texte der Bohrung"))) << notes[i].toStdString();
    EXPECT_EQ(notes.removeDuplicates(), 0);
    // and one that puts them past the sheet
    s->SetHorzScale(s->HorzScale() / 500);
    notes = SheetNotes(*Project);
    EXPECT_TRUE(std::any_of(notes.begin(), notes.end(), [](const QString& N) {
        return N.contains(QStringLiteral("nicht ganz auf dem Blatt"));
    })) << notes.join(QChar('\n')).toStdString();

    // the site map's box, placed on A4 upright, when the sheet is turned across: it reaches past the
    // sheet's foot, and the print says so
    Project->SetViewMode(vmKarte);
    Project->PageSetup()->SetPaperSize(pdDINA4);
    ASSERT_TRUE(Project->SetPagePortrait());
    EXPECT_EQ(SheetNotes(*Project), QStringList());
    ASSERT_TRUE(Project->SetPageLandscape());
    notes = SheetNotes(*Project);
    ASSERT_EQ(notes.size(), 1);
    EXPECT_TRUE(notes[0].startsWith(QStringLiteral("Der Lageplan reicht über den Rahmen"))) << notes[0].toStdString();
}

// A well longer than its own view's sheet (45 m at 1:100 on A4) is cut at the sheet's foot: no ink below
// it on paper, the labels of the elements below it left out with the last shown ending in "…", and the
// sheet says so.
TEST_F(Printing, AWellLongerThanItsSheetIsCutAtTheFootAndSaidSo) {
    TProfil* p = Project->Activ();
    ASSERT_NE(p, nullptr);
    auto* sketch = dynamic_cast<TAusbau*>(p->Ausbau());
    ASSERT_NE(sketch, nullptr);
    Project->SetViewMode(vmAusbau);
    sketch->PageSetup()->SetPaperSize(pdDINA4);
    sketch->PageSetup()->SetOrientation(poPortrait);
    EXPECT_EQ(SheetNotes(*Project), QStringList());
    auto hole = THoleSymbol::CreateWithValues(45.0, sketch->Scale(), 0, 0);
    hole->SetDurchmesser(324);
    sketch->Layers()->Add(hole.release());
    auto sump = TCasingSymbol::CreateWithValues(45.0, sketch->Scale(), 0, 0);
    sump->SetCasingType(asFullCasing);
    sump->SetSndDepth(40.0);
    sump->SetDurchmesser(125);
    sump->SetComment(QStringLiteral("Sumpfrohr DN 125 mit Bodenkappe"));
    sketch->Casings()->Add(sump.release());
    sketch->ResortItems();
    sketch->UpdateItems();
    const double foot = double(Project->Sheet().Y) - double(Project->Margin().Bottom);
    for (bool screenFirst : {false, true}) {
        SCOPED_TRACE(screenFirst);
        if (screenFirst) {
            QImage img(400, 400, QImage::Format_ARGB32_Premultiplied);
            TDirect2DCanvas c(&img);
            c.BeginDraw();
            Project->Draw(c);
            c.EndDraw();
        }
        TBoundsCanvas c;
        Project->Draw(c);
        ASSERT_TRUE(c.Bounds());
        // the frame's line of 0.5 mm stands centred on the foot
        EXPECT_LE(c.Bounds()->Bottom, foot + 3) << "ink below the sheet's foot";
        const QStringList notes = SheetNotes(*Project);
        ASSERT_EQ(notes.size(), 1);
        EXPECT_TRUE(notes[0].contains(QStringLiteral("abgeschnitten"))) << notes[0].toStdString();
    }
    EXPECT_TRUE(std::isinf(sketch->PlacedFoot())) << "drawing puts the sketch's foot back";
}

TEST_F(Printing, AWellSketchWithLongLabelsGetsOneBoxWithWhiteRoundItsInkOnEveryPicturePath) {
    // every picture path (the window's picture file, which kvfile's metafiles take too, the clipboard's
    // picture, a client's picture export) takes one box
    WellLabels = true;
    auto* Well = dynamic_cast<TAusbau*>(Project->Activ()->Ausbau());
    ASSERT_NE(Well, nullptr);
    // short pipes one under the other just above the well's foot, each with a long caption: the last
    // captions are pushed down below the foot
    const double foot = Well->MaxDepth();
    double top = foot - 1.0;
    for (int i = 0; i < 8; ++i) {
        const double bottom = top + 0.12;
        auto p = TCasingSymbol::CreateWithValues(bottom, Well->Scale(), 0, 0);
        p->SetCasingType(i % 2 ? asFilterCasing : asFullCasing);
        p->SetSndDepth(top);
        p->SetDurchmesser(125);
        p->SetComment(QStringLiteral("Rohr %1: Vollrohr DN 125 PVC-U mit Gewinde nach DIN 4925, Schlitzweite 1 mm, "
                                     "Mittenzentrierung, Sumpfrohr mit Bodenkappe")
                          .arg(i + 1));
        Well->Casings()->Add(p.release());
        top = bottom;
    }
    Well->ResortItems();
    Well->UpdateItems();
    Project->SetViewMode(vmAusbau);

    const TRect box = Project->PictureBounds();
    // the captions run below the sketch's own height
    ASSERT_GT(box.Height(), Well->MetaHeight() + 2 * PictureMargin);
    EXPECT_EQ(ColumnPictureBounds(*Well), box);

    // the window's picture file: one pixel a tenth of a millimetre
    ASSERT_TRUE(ExportProjectPicture(*Project, Dir.filePath("fenster.png")));
    const QImage window(Dir.filePath("fenster.png"));
    // the clipboard's picture, at 96 dots per inch
    const QImage copied = ProjectPictureImage(*Project, box, 96);
    // a client's picture export of the sketch at 100 pixels a centimetre: one a tenth of a millimetre
    Well->SaveGraphic(Dir.filePath("client.png"), 100);
    const QImage client(Dir.filePath("client.png"));

    const QSize full(box.Width(), box.Height());
    struct {
        const char* path;
        const QImage& picture;
        QSize size;
        int white; // pixels of white round the ink at the least
    } cases[] = {
        {"window", window, full, PictureMargin - 10},
        {"clipboard", copied, QSize(box.Width() * 96 / 254, box.Height() * 96 / 254), (PictureMargin - 10) * 96 / 254},
        {"client", client, full, PictureMargin - 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        ASSERT_FALSE(c.picture.isNull());
        EXPECT_EQ(c.picture.size(), c.size);
        EXPECT_EQ(inkOnEdges(c.picture, c.white), 0);
        EXPECT_GT(lowestInk(c.picture), c.size.height() * 9 / 10);
    }
    // the client's picture is the window's, its last captions and leaders included
    EXPECT_EQ(lowestInk(client), lowestInk(window));
    EXPECT_EQ(client.convertToFormat(QImage::Format_RGB32), window.convertToFormat(QImage::Format_RGB32));
}

} // namespace
