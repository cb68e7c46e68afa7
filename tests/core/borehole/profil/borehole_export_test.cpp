// The borehole as a picture file and as a CAD drawing: the format by the extension in any case, the
// raster's size and aspect, a refused raster and a refused DWG leaving an earlier file, the drawing
// moved to the column's axis, and what a log sheet view and a pile-only log export.
#include "borehole_fixture.h"
#include "core/column/column_picture_export.h"
#include "core/foundation/picture_bounds.h"
#include "core/project/project.h"
#include "platform/gdi/painter_canvas.h"
#include "support/log_fixture.h"
#include "core/borehole/well_sketch.h"
#include "platform/cad/cad_entities.h"
#include "platform/gdi/picture_file.h"
#include "platform/ui/message_service.h"
#include "support/dxf_check.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QTemporaryDir>
#include <cmath>

using namespace kv;
using namespace kv::test;

namespace {

class BoreholeExport : public BoreholeTest {
protected:
    void SetUp() override {
        BoreholeTest::SetUp();
        ASSERT_TRUE(Dir.isValid());
        P = sampleBorehole();
        P->SetScale(100);
        P->SetShowScale(true);
    }
    QString path(const QString& Name) const { return Dir.filePath(Name); }

    QTemporaryDir Dir;
    TMessageCapture Capture;
    std::unique_ptr<TProfil> P;
};

TEST_F(BoreholeExport, ExtensionChoosesTheFormatInAnyCaseAndOthersTouchNothing) {
    WriteBytes(path("alt.tif"), "alt");
    P->SaveGraphic(path("alt.tif"), 100);
    EXPECT_EQ(QFileInfo(path("alt.tif")).size(), 3);

    struct Case {
        const char* Name;
        QByteArray Magic;
    } cases[] = {{"log.png", "\x89PNG"}, {"log.PnG", "\x89PNG"}, {"log.bmp", "BM"},
                 {"log.jpg", "\xff\xd8\xff"}, {"log.emf", QByteArray("\x01\x00\x00\x00", 4)},
                 {"log.WMF", QByteArray("\xd7\xcd\xc6\x9a", 4)}};
    for (const Case& c : cases) {
        P->SaveGraphic(path(c.Name), 20);
        QFile f(path(c.Name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << c.Name;
        EXPECT_EQ(f.read(c.Magic.size()), c.Magic) << c.Name;
    }
    // nothing left over beside the pictures
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden).filter(".part").size(), 0);
    // the export shows no selection
    EXPECT_FALSE(P->Marked());
    EXPECT_EQ(P->ActivItem(), nullptr);
}

TEST_F(BoreholeExport, ALogTooLongForTheOldMetafileIsRecordedInCoarserUnits) {
    // 35 m at 1:10 is 3.5 m of paper, 35,000 tenths of a millimetre: beyond the format's 32,767
    auto log = newBorehole();
    log->SetName("B 35");
    addLayer(*log, 0.0, 35.0, 5, -1, "Sand");
    log->SetScale(10);
    log->ResortLayers();
    log->UpdateItems();
    // on a paper long enough for it (a log is cut at its sheet's foot)
    log->PageSetup()->SetSizeX(210);
    log->PageSetup()->SetSizeY(4000);
    const int32_t h = ColumnPictureBounds(*log).Height();
    ASSERT_GT(h, 35000);
    log->SaveGraphic(path("lang.wmf"), 100);
    QFile f(path("lang.wmf"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray wmf = f.readAll();
    ASSERT_GE(wmf.size(), 22 + 18);
    auto i16 = [&](qsizetype At) { return int16_t(uint8_t(wmf[At]) | uint8_t(wmf[At + 1]) << 8); };
    // the placeable header: its key, the picture's box and its units an inch
    EXPECT_EQ(wmf.left(4), QByteArray("\xd7\xcd\xc6\x9a", 4));
    const int bottom = i16(12), inch = uint16_t(i16(14));
    EXPECT_GT(bottom, 30000);
    EXPECT_LT(inch, 254);
    // the same size on paper: the picture's height in inches as the log's
    EXPECT_NEAR(double(bottom) / inch, h / 254.0, 0.02);
    // the last record is the end of the file
    EXPECT_EQ(wmf.right(6), QByteArray("\x03\x00\x00\x00\x00\x00", 6));
    EXPECT_TRUE(Capture.Messages->Texts.isEmpty()) << Capture.Messages->Texts.join('|').toStdString();
}

TEST_F(BoreholeExport, RasterKeepsTheAspectAndIsBoundedBeforeItIsMade) {
    const TRect box = ColumnPictureBounds(*P);
    const int32_t w = box.Width(), h = box.Height();
    ASSERT_GT(w, 100);
    // below 1 pixel a centimetre: 100, one pixel a tenth of a millimetre
    P->SaveGraphic(path("a.png"), 0);
    EXPECT_EQ(QImage(path("a.png")).size(), QSize(w, h));
    P->SaveGraphic(path("b.png"), 37);
    const QImage b(path("b.png"));
    EXPECT_EQ(b.width(), qRound(37.0 * w / 100));
    EXPECT_EQ(b.height(), qRound(37.0 * h / 100));
    EXPECT_LT(CountColor(b, qRgb(255, 255, 255), b.rect()), b.width() * b.height());
    // too large: refused with a message, the earlier picture stays
    P->SaveGraphic(path("b.png"), 200000);
    ASSERT_EQ(Capture.Messages->Texts.size(), 1);
    EXPECT_TRUE(Capture.Messages->Texts[0].startsWith("Das Bild wäre"));
    EXPECT_EQ(QImage(path("b.png")).size(), b.size());
    // a column shorter than a centimetre still gives a picture
    auto empty = newBorehole();
    empty->SaveGraphic(path("e.png"), 1);
    EXPECT_FALSE(QImage(path("e.png")).isNull());
}

TEST_F(BoreholeExport, DrawingLiesOnTheColumnAxisWithTheLayersAtTheirDepths) {
    P->SaveGraphic(path("log.dxf"), 100);
    // under exactly the name given
    EXPECT_FALSE(QFileInfo::exists(path("log.DXF")));
    const QJsonObject dxf = ReadDxfWithEzdxf(path("log.dxf"));
    EXPECT_TRUE(dxf["audit_errors"].toArray().isEmpty());
    // the zero line: from the left edge of the log to its right edge at y 0, the axis at x 0
    const double axis = P->SignWidthLeft() + P->TextWidthLeft() + P->TextDistLeft() + P->ProfilWidth() / 2;
    bool zeroLine = false, bottomAt400 = false;
    for (const QJsonObject& l : EntitiesOfType(dxf, "LINE")) {
        const QJsonArray s = l["start"].toArray(), e = l["end"].toArray();
        if (std::abs(s[1].toDouble()) < 0.01 && std::abs(e[1].toDouble()) < 0.01 &&
            std::abs(s[0].toDouble() + axis) < 0.01 && std::abs(e[0].toDouble() - (P->Width() - axis)) < 0.01)
            zeroLine = true;
    }
    for (const QJsonObject& l : EntitiesOfType(dxf, "LWPOLYLINE"))
        for (const QJsonValue& pt : l["points"].toArray())
            if (std::abs(pt.toArray()[1].toDouble() + 400) < 0.01) bottomAt400 = true; // 4 m at 1:100
    EXPECT_TRUE(zeroLine);
    EXPECT_TRUE(bottomAt400);
    QStringList texts;
    for (const QJsonObject& t : EntitiesOfType(dxf, "TEXT"))
        texts << t["plain"].toString();
    EXPECT_TRUE(texts.contains("B 1"));
    EXPECT_TRUE(texts.contains(P->ScaleText()));
    for (const QJsonObject& t : EntitiesOfType(dxf, "TEXT"))
        if (t["plain"].toString() == P->ScaleText()) EXPECT_EQ(t["style"].toString(), "MainFont");
}

TEST_F(BoreholeExport, LogSheetViewExportsNothingAndPileOnlyNoTexts) {
    P->SetViewMode(vmVerzeichnis);
    P->SaveGraphic(path("leer.dxf"), 100);
    EXPECT_TRUE(ReadDxfWithEzdxf(path("leer.dxf"))["entities"].toArray().isEmpty());
    P->SetViewMode(vmProfil);
    P->SetShowPileOnly(true);
    P->SaveGraphic(path("saeule.dxf"), 100);
    const QJsonObject dxf = ReadDxfWithEzdxf(path("saeule.dxf"));
    EXPECT_FALSE(EntitiesOfType(dxf, "HATCH").isEmpty());
    for (const QJsonObject& t : EntitiesOfType(dxf, "TEXT"))
        EXPECT_NE(t["plain"].toString(), "B 1");
}

TEST_F(BoreholeExport, DwgIsRefusedAndTheEarlierFileStays) {
    WriteBytes(path("alt.dwg"), "alt");
    EXPECT_THROW(P->SaveGraphic(path("alt.dwg"), 100), ECadError);
    EXPECT_EQ(QFileInfo(path("alt.dwg")).size(), 3);
}

TEST_F(BoreholeExport, ThePictureHoldsEverythingTheLogDrawsOnPaper) {
    // a real job: descriptions running on below the log, its end depth under them, a diagram beside
    // it and a photo on the sheet below it
    std::unique_ptr<TProject> project = MakeLogFixture();
    TProfil* p = project->Profil(0);
    ASSERT_NE(p, nullptr);
    p->SetViewMode(vmProfil);
    // nothing selected (the diagram just inserted is), as the picture shows it
    p->SetMarked(true);
    p->SetMarked(false);
    // the paper drawing on its sheet, one pixel a drawing unit
    QImage sheet = BlankImage(4200, 3400);
    {
        TPainterCanvas c(&sheet);
        c.SetMapMode(MM_ANISOTROPIC);
        c.SetWindowExtEx(1, 1);
        c.SetViewportExtEx(1, 1);
        c.Pen() = TPen{clBlack, LineWidth, psSolid};
        p->Draw(c);
    }
    QRect ink;
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = 0; x < sheet.width(); ++x)
            if (sheet.pixel(x, y) != qRgb(255, 255, 255)) ink |= QRect(x, y, 1, 1);
    ASSERT_FALSE(ink.isEmpty());
    ASSERT_LT(ink.right(), sheet.width() - 1) << "the sheet is too small for the test";
    ASSERT_LT(ink.bottom(), sheet.height() - 1) << "the sheet is too small for the test";
    const TRect b = p->PictureBounds();
    EXPECT_LE(b.Left, ink.left());
    EXPECT_LE(b.Top, ink.top());
    EXPECT_GE(b.Right, ink.right() + 1);
    EXPECT_GE(b.Bottom, ink.bottom() + 1);

    // the picture at 100 pixels a centimetre: the same drawing, nothing cut off
    p->SaveGraphic(path("log.png"), 100);
    const QImage png(path("log.png"));
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(png.size(), QSize(b.Width() + 2 * PictureMargin, b.Height() + 2 * PictureMargin));
    SavePicture(png, "log_picture_export");
    const QRgb brown = qRgb(120, 80, 40);
    const int photo = CountColor(sheet, brown, ink);
    EXPECT_GT(photo, 400 * 300 / 3) << "the photo is on the sheet";
    EXPECT_NEAR(CountColor(png, brown, png.rect()), photo, photo / 20) << "and whole in the picture";
    auto blue = [](const QImage& Img) {
        int n = 0;
        for (int y = 0; y < Img.height(); ++y)
            for (int x = 0; x < Img.width(); ++x)
                n += qBlue(Img.pixel(x, y)) > 200 && qRed(Img.pixel(x, y)) < 80 && qGreen(Img.pixel(x, y)) < 80;
        return n;
    };
    const int curve = blue(sheet);
    EXPECT_GT(curve, 100) << "the diagram's curve is drawn beside the log";
    EXPECT_NEAR(blue(png), curve, curve / 10) << "and in the picture";
    // the lowest rows of the drawing are in it as on the sheet
    auto dark = [](const QImage& Img, QRect Area) {
        int n = 0;
        for (int y = Area.top(); y <= Area.bottom(); ++y)
            for (int x = Area.left(); x <= Area.right(); ++x)
                n += qGray(Img.pixel(x, y)) < 128;
        return n;
    };
    const int onSheet = dark(sheet, QRect(b.Left, ink.bottom() - 60, b.Width(), 61));
    EXPECT_GT(onSheet, 0);
    // (the picture has its margin round the drawing)
    EXPECT_NEAR(dark(png, QRect(0, ink.bottom() - 60 - b.Top + PictureMargin, png.width(), 61)), onSheet,
                onSheet / 10 + 5);
}

} // namespace
