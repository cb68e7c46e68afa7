// The background picture: its record, its conversions, missing pictures and its drawing.
#include "core/foundation/file_format.h"
#include "core/foundation/object_dumper.h"
#include "core/project/background_picture.h"
#include "picture_files.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/painter_canvas.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/message_service.h"
#include "support/test_support.h"

#include <QDir>
#include <QImageReader>
#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

std::vector<uint8_t> bytesOf(TMemoryStream& S) {
    const uint8_t* p = static_cast<const uint8_t*>(S.Memory());
    return std::vector<uint8_t>(p, p + S.Size());
}

class BackgroundPicture : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Dir.isValid()); }
    QString path(const QString& Name) const { return Dir.filePath(Name); }

    QTemporaryDir Dir;
    TMessageCapture Capture;
    THeadlessMessages* Messages = Capture.Messages;
};

TEST_F(BackgroundPicture, NewPictureHasTheDefaultCornersAndAnEmptyBitmap) {
    TBackgroundPict b;
    EXPECT_EQ(b.X1(), 0);
    EXPECT_EQ(b.Y1(), 0);
    EXPECT_EQ(b.X2(), 5000);
    EXPECT_EQ(b.Y2(), 5000);
    EXPECT_FALSE(b.FromDatabase());
    EXPECT_EQ(b.ID(), 0);
    ASSERT_NE(b.Bitmap(), nullptr);
    EXPECT_TRUE(b.Bitmap()->isNull());
}

TEST_F(BackgroundPicture, RecordIsTheBackgroundBlockAndRoundTripsByteForByte) {
    TBackgroundPict b;
    b.SetFilename("C:\\Pläne\\lage.tif"); // no such file: the bitmap goes
    b.SetCorners(1000.5, 1950, 1100, 2000.25);
    b.SetFromDatabase(true);
    b.SetID(0x01020304);
    TMemoryStream s;
    b.Store(s);
    const auto expected = Hex("11 00 00 00" // 17 code units
                              "43 00 3a 00 5c 00 50 00 6c 00 e4 00 6e 00 65 00 5c 00 6c 00 61 00 67 00 65 00 "
                              "2e 00 74 00 69 00 66 00"
                              "00 00 00 00 00 44 8f 40" // X1 1000.5
                              "00 00 00 00 00 78 9e 40" // Y1 1950
                              "00 00 00 00 00 30 91 40" // X2 1100
                              "00 00 00 00 00 41 9f 40" // Y2 2000.25
                              "01 04 03 02 01");
    EXPECT_EQ(ToHex(bytesOf(s)), ToHex(expected));

    s.SetPosition(0);
    TBackgroundPict c;
    c.Load(s);
    EXPECT_EQ(s.Position(), s.Size());
    TMemoryStream again;
    c.Store(again);
    EXPECT_EQ(bytesOf(again), bytesOf(s));
    EXPECT_EQ(c.Filename(), b.Filename());
    EXPECT_EQ(c.Bitmap(), nullptr);

    TObjectDumper d;
    d.Object("Background", &c);
    EXPECT_TRUE(d.Text().contains("X1 = 1000.5")) << d.Text().toStdString();
}

TEST_F(BackgroundPicture, OlderRecordsHoldNarrowerStringsAndNoDatabaseFields) {
    // 2.x: an 8-bit long string and no database fields
    {
        TFileFormatGuard guard(2, 0);
        TMemoryStream s = HexStream("05 00 00 00 6b 61 72 74 65"
                                    "00 00 00 00 00 00 f0 3f 00 00 00 00 00 00 00 40"
                                    "00 00 00 00 00 00 08 40 00 00 00 00 00 00 10 40");
        TBackgroundPict b;
        b.SetFromDatabase(true);
        b.Load(s);
        EXPECT_EQ(s.Position(), s.Size());
        EXPECT_EQ(b.Filename(), "karte");
        EXPECT_EQ(b.X1(), 1);
        EXPECT_EQ(b.Y1(), 2);
        EXPECT_EQ(b.X2(), 3);
        EXPECT_EQ(b.Y2(), 4);
        EXPECT_TRUE(b.FromDatabase()); // untouched
    }
    // 1.x: a short string
    {
        TFileFormatGuard guard(1, 0);
        TMemoryStream s = HexStream("02 c4 42" // "ÄB" in Windows-1252
                                    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
                                    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
        TBackgroundPict b;
        b.Load(s);
        EXPECT_EQ(b.Filename(), QString::fromUtf8("ÄB"));
        EXPECT_EQ(s.Position(), s.Size());
    }
    // a cut record fails with a read error
    TMemoryStream cut = HexStream("00 00 00 00 00 00 00 00 00 00 f0 3f");
    TBackgroundPict b;
    EXPECT_THROW(b.Load(cut), EReadError);
}

TEST_F(BackgroundPicture, ConversionsMapTheCornersOntoThePixelsAndSurviveEqualCorners) {
    const QString png = path("map.png");
    ASSERT_TRUE(QuadrantPicture(200, 100).save(png));
    TBackgroundPict b;
    b.SetFilename(png);
    b.LoadGraphic(png, false);
    b.SetCorners(1000, 1950, 1100, 2000);
    EXPECT_EQ(b.WorldToPictX(1000), 0);
    EXPECT_EQ(b.WorldToPictX(1100), 200);
    EXPECT_EQ(b.WorldToPictX(1050.25), 100); // 100.5 rounds to even
    EXPECT_EQ(b.WorldToPictY(2000), 0);
    EXPECT_EQ(b.WorldToPictY(1950), 100);
    EXPECT_EQ(b.WorldToPictY(2100), 0); // above the picture: at least 0

    // equal corners: no division by zero, and nothing drawn
    b.SetCorners(1000, 1950, 1000, 1950);
    EXPECT_EQ(b.WorldToPictX(1234), 0);
    EXPECT_EQ(b.WorldToPictY(1234), 0);
    QImage img = BlankImage(100, 100);
    {
        TPainterCanvas canvas(&img);
        EXPECT_TRUE(b.Draw(TRect{0, 0, 100, 100}, TWorldRect{900, 1900, 1100, 2100}, canvas));
    }
    EXPECT_EQ(CountColor(img, qRgb(255, 255, 255), img.rect()), 100 * 100);

    // no picture: 0 and false
    TBackgroundPict none;
    none.SetFilename(path("gone.png"));
    EXPECT_EQ(none.Bitmap(), nullptr);
    EXPECT_EQ(none.WorldToPictX(3000), 0);
    EXPECT_EQ(none.WorldToPictY(3000), 0);
    EXPECT_FALSE(none.Draw(TRect{0, 0, 100, 100}, TWorldRect{0, 0, 5000, 5000},
                           *std::make_unique<TPainterCanvas>(&img)));
}

TEST_F(BackgroundPicture, AMissingPictureOfAProjectIsReportedOnceAfterTheLoad) {
    TBackgroundPict stored;
    stored.SetFilename(path("vanished.png"));
    TMemoryStream s;
    stored.Store(s);

    // the map block is read, then the picture is decoded: no box meanwhile
    s.SetPosition(0);
    TBackgroundPict b;
    b.Load(s);
    EXPECT_FALSE(b.LoadGraphic(b.Filename(), false));
    EXPECT_EQ(b.Bitmap(), nullptr);
    EXPECT_TRUE(Messages->Texts.isEmpty());
    EXPECT_EQ(b.Filename(), path("vanished.png")); // name and corners stay
    // the project reports it when it is read, once
    EXPECT_TRUE(b.ReportPictureProblem());
    EXPECT_FALSE(b.ReportPictureProblem());
    ASSERT_EQ(Messages->Texts.size(), 1);
    EXPECT_EQ(Messages->Texts[0],
              QString("Datei \"%1\" für das Hintergrundbild nicht gefunden!").arg(path("vanished.png")));
    EXPECT_EQ(Messages->Kinds[0], TMsgKind::Error);

    // a user who opens a missing picture hears of it at once
    EXPECT_FALSE(b.LoadGraphic(path("other.png"), true));
    EXPECT_EQ(Messages->Texts.size(), 2);
}

TEST_F(BackgroundPicture, OnlyRegularFilesAreOpened) {
    // a folder, a pipe or a device named as the picture is treated as missing
    ASSERT_TRUE(QDir(Dir.path()).mkdir("folder.png"));
    for (const QString& name : {path("folder.png"), QString("/dev/zero")}) {
        TBackgroundPict stored;
        stored.SetFilename(name);
        TMemoryStream s;
        stored.Store(s);
        s.SetPosition(0);
        TBackgroundPict b;
        b.Load(s);
        EXPECT_FALSE(b.LoadGraphic(name, false));
        EXPECT_EQ(b.Bitmap(), nullptr);
        EXPECT_EQ(b.PictureProblem(), TBackgroundPict::MissingFileMessage(name));
    }
    EXPECT_TRUE(Messages->Texts.isEmpty());
}

TEST_F(BackgroundPicture, APictureBeyondTheImageLibrarysOwnLimitIsReadAndOneBeyondTheBoundIsRefusedBySize) {
    // the image library's own limit set below the picture, as an orthophoto of 12,000 x 9,600 pixels
    // exceeds its default one
    QImage photo(1200, 960, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    ASSERT_TRUE(photo.save(path("luftbild.png")));
    const int libraryLimit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(1);
    TBackgroundPict b;
    b.LoadGraphic(path("luftbild.png"), false);
    QImageReader::setAllocationLimit(libraryLimit);
    EXPECT_TRUE(Messages->Texts.isEmpty()) << Messages->Texts.join('|').toStdString();
    ASSERT_NE(b.Bitmap(), nullptr);
    EXPECT_EQ(b.Bitmap()->size(), QSize(1200, 960));

    // beyond the bound: refused by its size before it is decoded, not called damaged (a bitmap whose
    // header claims 16,000 x 12,000 pixels)
    QByteArray bmp("BM");
    auto le32 = [&bmp](uint32_t V) {
        for (int i = 0; i < 4; ++i) bmp += char((V >> (8 * i)) & 0xFF);
    };
    auto le16 = [&bmp](uint16_t V) {
        bmp += char(V & 0xFF);
        bmp += char(V >> 8);
    };
    le32(54 + 64);
    le32(0);
    le32(54);
    le32(40);
    le32(16000);
    le32(12000);
    le16(1);
    le16(24);
    for (int i = 0; i < 6; ++i) le32(0);
    bmp += QByteArray(64, '\0');
    WriteBytes(path("riesig.bmp"), bmp);
    TBackgroundPict huge;
    EXPECT_FALSE(huge.LoadGraphic(path("riesig.bmp"), false));
    EXPECT_EQ(huge.Bitmap(), nullptr);
    ASSERT_EQ(Messages->Texts.size(), 1);
    EXPECT_TRUE(Messages->Texts[0].contains(QStringLiteral("16000 × 12000 Pixeln"))) << Messages->Texts[0].toStdString();
    EXPECT_FALSE(Messages->Texts[0].contains(QStringLiteral("beschädigt")));
}

TEST_F(BackgroundPicture, APictureFromADatabaseLoadsNothing) {
    TBackgroundPict b;
    b.SetFromDatabase(true);
    b.SetID(7);
    b.SelectFromDatabase("x");
    EXPECT_FALSE(b.LoadGraphic(path("any.png"), true));
    EXPECT_TRUE(Messages->Texts.isEmpty());
    EXPECT_EQ(b.ID(), 7);
}

/// A paper canvas that keeps the rectangles of the pictures drawn on it.
class TPictureRecorder : public TPainterCanvas {
public:
    using TPainterCanvas::TPainterCanvas;
    void StretchDraw(const TRect& Dest, const QImage& Picture, const TRect& Source) override {
        Dests.push_back(Dest);
        Sources.push_back(Source);
        TPainterCanvas::StretchDraw(Dest, Picture, Source);
    }
    std::vector<TRect> Dests, Sources;
};

class PictureDrawing : public BackgroundPicture {
protected:
    void SetUp() override {
        BackgroundPicture::SetUp();
        const QString png = path("quad.png");
        ASSERT_TRUE(QuadrantPicture(200, 100).save(png));
        Pict.SetFilename(png);
        Pict.LoadGraphic(png, false);
        Pict.SetCorners(1000, 1950, 1100, 2000); // 0.5 m pixels
    }
    TBackgroundPict Pict;
};

TEST_F(PictureDrawing, OnPaperTheVisiblePartIsStretchedIntoTheBox) {
    // The whole picture in a box of 400 x 200 units whose window is the picture plus 25 m on each side
    // across and 12.5 m up and down: the picture fills the middle half.
    QImage img = BlankImage(400, 200);
    {
        TPictureRecorder canvas(&img);
        EXPECT_TRUE(Pict.Draw(TRect{0, 0, 400, 200}, TWorldRect{975, 1937.5, 1125, 2012.5}, canvas));
        ASSERT_EQ(canvas.Dests.size(), 1u);
        EXPECT_EQ(canvas.Sources[0], (TRect{0, 0, 200, 100}));
        EXPECT_EQ(canvas.Dests[0], (TRect{67, 33, 333, 167}));
    }
    SavePicture(img, "background_paper");
    EXPECT_EQ(img.pixel(20, 20), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(100, 60), QuadTopLeft);
    EXPECT_EQ(img.pixel(300, 60), QuadTopRight);
    EXPECT_EQ(img.pixel(100, 140), QuadBottomLeft);
    EXPECT_EQ(img.pixel(300, 140), QuadBottomRight);
    EXPECT_EQ(img.pixel(380, 180), qRgb(255, 255, 255));

    // a window over the right half copies only the right half of the pixels
    QImage half = BlankImage(200, 200);
    {
        TPictureRecorder canvas(&half);
        EXPECT_TRUE(Pict.Draw(TRect{0, 0, 200, 200}, TWorldRect{1050, 1950, 1100, 2000}, canvas));
        ASSERT_EQ(canvas.Sources.size(), 1u);
        EXPECT_EQ(canvas.Sources[0], (TRect{100, 0, 200, 100}));
        EXPECT_EQ(canvas.Dests[0], (TRect{0, 0, 200, 200}));
    }
    EXPECT_EQ(half.pixel(50, 50), QuadTopRight);
    EXPECT_EQ(half.pixel(150, 150), QuadBottomRight);
    EXPECT_EQ(CountColor(half, QuadTopLeft, half.rect()), 0);

    // a window beside the picture draws nothing but still has a picture
    QImage beside = BlankImage(50, 50);
    {
        TPictureRecorder canvas(&beside);
        EXPECT_TRUE(Pict.Draw(TRect{0, 0, 50, 50}, TWorldRect{2000, 3000, 2100, 3100}, canvas));
        EXPECT_TRUE(canvas.Dests.empty());
    }
}

TEST_F(PictureDrawing, OnPaperTheCanvasMappingAndClipApply) {
    // 1/10 mm on a picture of 2 pixels per unit... here 0.1 pixel per unit, the clip leaves the left half
    QImage img = BlankImage(200, 100);
    {
        TPainterCanvas canvas(&img);
        canvas.SetMapMode(MM_ANISOTROPIC);
        canvas.SetWindowExtEx(2000, 1000);
        canvas.SetViewportExtEx(200, 100);
        canvas.IntersectClipRect(0, 0, 1000, 1000);
        EXPECT_TRUE(Pict.Draw(TRect{0, 0, 2000, 1000}, TWorldRect{1000, 1950, 1100, 2000}, canvas));
    }
    EXPECT_EQ(img.pixel(50, 25), QuadTopLeft);
    EXPECT_EQ(img.pixel(50, 75), QuadBottomLeft);
    EXPECT_EQ(img.pixel(150, 25), qRgb(255, 255, 255));

    // a mapping with y upwards turns the picture upside down on the device, as it does every shape
    QImage flipped = BlankImage(200, 100);
    {
        TPainterCanvas canvas(&flipped);
        canvas.SetMapMode(MM_ANISOTROPIC);
        canvas.SetWindowExtEx(2000, 1000);
        canvas.SetViewportExtEx(200, -100);
        canvas.SetViewportOrgEx(0, 100);
        EXPECT_TRUE(Pict.Draw(TRect{0, 0, 2000, 1000}, TWorldRect{1000, 1950, 1100, 2000}, canvas));
    }
    EXPECT_EQ(flipped.pixel(50, 75), QuadTopLeft);
    EXPECT_EQ(flipped.pixel(150, 25), QuadBottomRight);
}

TEST_F(PictureDrawing, OnScreenThePictureFillsItsRectangleWithItsOpacity) {
    QImage img(400, 200, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    {
        TDirect2DCanvas canvas(&img);
        canvas.BeginDraw();
        EXPECT_TRUE(Pict.Draw(canvas, TD2DRectF{0, 0, 200, 100}, 1.0f));
        EXPECT_TRUE(Pict.Draw(canvas, TD2DRectF{200, 100, 400, 200}, 0.3f));
        EXPECT_TRUE(canvas.EndDraw());
    }
    SavePicture(img, "background_screen");
    EXPECT_EQ(img.pixel(50, 25), QuadTopLeft);
    EXPECT_EQ(img.pixel(150, 75), QuadBottomRight);
    // 30 % red over white
    const QColor faint = QColor(img.pixel(250, 125));
    EXPECT_EQ(faint.red(), 255);
    EXPECT_NEAR(faint.green(), 178, 2);
    EXPECT_NEAR(faint.blue(), 178, 2);
    EXPECT_EQ(img.pixel(300, 50), qRgb(255, 255, 255));

    // a picture that vanished draws nothing and says so
    TBackgroundPict gone;
    gone.SetFilename(path("none.png"));
    TDirect2DCanvas canvas(&img);
    canvas.BeginDraw();
    EXPECT_FALSE(gone.Draw(canvas, TD2DRectF{0, 0, 10, 10}, 1.0f));
    canvas.EndDraw();
}

} // namespace
