// TIFF pictures are read in the reader program: good ones give the pixels and GeoTIFF corners they
// gave when they were read in the program itself; damaged ones, a picture beyond the bound and a reader
// that breaks down or answers out of form end in the picture's "cannot be read", never in a fault here.
#include "core/project/background_picture.h"
#include "core/project/world_file.h"
#include "platform/picture/geotiff_file.h"
#include "platform/picture/picture_reader.h"
#include "platform/rtl/foreign_reader.h"
#include "platform/ui/message_service.h"
#include "support/grey_tiff.h"
#include "support/test_support.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdint>

using namespace kv;
using namespace kv::test;

namespace {

QString fixture(const char* Name) {
    return QStringLiteral(KV_FIXTURES_DIR "/pictures/") + QString::fromUtf8(Name);
}

QByteArray fixtureBytes(const char* Name) {
    QFile f(fixture(Name));
    // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value. If
    // the file cannot be opened, the failure is recorded and the caller goes on with an empty
    // array.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << Name;
    return f.readAll();
}

/// The pixels as RGBA bytes, row by row without padding, hashed.
QByteArray pixelHash(const QImage& Image) {
    // One common format makes the hashes of grey, 16-bit and colour files comparable. The size
    // does not enter the hash, so callers have to check it separately.
    const QImage rgba = Image.convertToFormat(QImage::Format_RGBA8888);
    QCryptographicHash h(QCryptographicHash::Md5);
    for (int y = 0; y < rgba.height(); ++y)
        h.addData(QByteArrayView(reinterpret_cast<const char*>(rgba.constScanLine(y)), rgba.width() * 4));
    return h.result().toHex();
}

/// The reader program replaced by a shell script for the object's life.
struct TScriptReader {
    // With sh -c the word after the script becomes $0, so the last "sh" fills that place and
    // arguments after it would arrive from $1 on. The replacement is global: two of these objects
    // must not overlap.
    explicit TScriptReader(const char* Script) {
        SetForeignReaderProgram(QStringLiteral("/bin/sh"),
                                {QStringLiteral("-c"), QString::fromUtf8(Script), QStringLiteral("sh")});
    }
    // Withdrawing the script in the destructor also covers a test that leaves early through an
    // ASSERT.
    ~TScriptReader() { SetForeignReaderProgram(QString()); }
};

class TiffReading : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running without a folder to write to.
    void SetUp() override { ASSERT_TRUE(Dir.isValid()); }
    QString write(const QString& Name, const QByteArray& Bytes) {
        const QString p = Dir.filePath(Name);
        WriteBytes(p, Bytes);
        return p;
    }
    /// LoadGraphic of a picture that cannot be read: false, no bitmap, and the one message the
    /// picture's "cannot be read" with the reason in German after it.
    void expectUnreadable(const QString& Path, const QString& Reason) {
        // The capture collects over the whole test, so earlier cases are dropped before the
        // messages are counted.
        Messages->Texts.clear();
        TBackgroundPict b;
        b.SetFilename(Path);
        EXPECT_FALSE(b.LoadGraphic(Path, true));
        EXPECT_EQ(b.Bitmap(), nullptr);
        // Guards the access to Texts[0]. ASSERT returns from this helper only; the calling test
        // continues with its next case.
        ASSERT_EQ(Messages->Texts.size(), 1);
        const QString& text = Messages->Texts[0];
        EXPECT_TRUE(text.startsWith(TBackgroundPict::UnreadableFileMessage(Path) + u'\n')) << text.toStdString();
        EXPECT_TRUE(text.contains(Reason)) << text.toStdString();
    }

    QTemporaryDir Dir;
    TMessageCapture Capture;
    // Initialised from Capture, so it must stay declared after it. The pointer is not owned here.
    THeadlessMessages* Messages = Capture.Messages;
};

} // namespace

TEST_F(TiffReading, PixelsAndCornersAreThoseTheProgramReadItselfBefore) {
    // read in the program itself (libtiff, libgeotiff) before they moved to the reader program
    struct Case {
        const char* Name;
        const char* Pixels; // md5 of the RGBA bytes of 40 x 30 pixels
        bool Georeferenced;
        // Left, top, right, bottom, in the order in which Import hands them out. In
        // utm_lzw_tiled.tif they span 500000 to 500040 and 5400000 to 5400030, one unit for each
        // of the 40 x 30 pixels.
        double X1, Y2, X2, Y1;
        // A rotated grid still counts as georeferenced and gives corners, but the user gets a
        // warning with it.
        bool Turned;
    } cases[] = {
        {"plain.tif", "18367b30310a39ee6872ef22abe5064c", false, 0, 0, 0, 0, false},
        {"utm_lzw_tiled.tif", "18367b30310a39ee6872ef22abe5064c", true, 500000, 5400030, 500040, 5400000, false},
        {"geo_deflate.tif", "18367b30310a39ee6872ef22abe5064c", true, 7.25, 51.5, 7.75, 51.25, false},
        {"point_grey.tif", "30207964397f1d4c364ea7c55b1d36d2", true, 1000, 2000, 1040, 1970, false},
        {"jpeg.tif", "9f49f34db52b308d8232c81d2e2046be", false, 0, 0, 0, 0, false},
        {"rgb16.tif", "18367b30310a39ee6872ef22abe5064c", false, 0, 0, 0, 0, false},
        {"miniswhite.tif", "94b5cdfeec4207f2fd5ca96d799f11dd", false, 0, 0, 0, 0, false},
        {"rotated.tif", "30207964397f1d4c364ea7c55b1d36d2", true, 500000, 5400000, 500023, 5399987, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Messages->Texts.clear();
        QImage picture;
        QString why;
        ASSERT_TRUE(ReadPictureFile(fixture(c.Name), picture, &why)) << why.toStdString();
        EXPECT_EQ(picture.size(), QSize(40, 30));
        EXPECT_EQ(pixelHash(picture), c.Pixels);

        // Marker values: a picture without georeference has to leave all four untouched, which the
        // checks below read back as -1.
        double x1 = -1, y2 = -1, x2 = -1, y1 = -1;
        QImage decoded;
        // The result tells only whether corners were found. The pixels are delivered even when it
        // is false, as for plain.tif.
        EXPECT_EQ(TGeoTIFF::Import(fixture(c.Name), x1, &decoded, y2, x2, y1), c.Georeferenced);
        EXPECT_EQ(pixelHash(decoded), c.Pixels);
        // the very numbers, not near ones: the corners cross as their shortest exact text
        EXPECT_EQ(x1, c.Georeferenced ? c.X1 : -1);
        EXPECT_EQ(y2, c.Georeferenced ? c.Y2 : -1);
        EXPECT_EQ(x2, c.Georeferenced ? c.X2 : -1);
        EXPECT_EQ(y1, c.Georeferenced ? c.Y1 : -1);
        // The list covers both reads since the clearing above, so a turned picture warns once in
        // total and the others not at all.
        EXPECT_EQ(Messages->Texts, c.Turned ? QStringList{NotPerpendicularWarning} : QStringList());

        // the corners alone, without the pixels
        double cx1 = -1, cy2 = -1, cx2 = -1, cy1 = -1;
        // A null image pointer asks for the corners alone; the answer has to be the same as with
        // pixels.
        EXPECT_EQ(TGeoTIFF::Import(fixture(c.Name), cx1, nullptr, cy2, cx2, cy1), c.Georeferenced);
        EXPECT_EQ(cx1, x1);
        EXPECT_EQ(cy1, y1);
    }
}

TEST_F(TiffReading, ADamagedTiffCannotBeReadAndIsNotShownInPart) {
    // Good files serve as the source of the damaged ones, so a refusal comes from the cut and not
    // from the format.
    const QByteArray utm = fixtureBytes("utm_lzw_tiled.tif");
    const QByteArray rgb16 = fixtureBytes("rgb16.tif");
    struct Case {
        const char* What;
        // Text with a zero byte inside needs its length given: "II*", the zero and "garbage" make
        // 11 bytes. The strip cut short declares 8 bytes for 4 x 2 grey pixels and holds 3.
        QByteArray Bytes;
        // Two different endings: "keine lesbare TIFF-Datei" when no usable picture can be opened
        // at all, "nicht lesbar" when the picture opens but its data fail.
        const char* Reason;
    } cases[] = {
        {"no TIFF behind its signature", QByteArray("II*\0garbage", 11), "keine lesbare TIFF-Datei"},
        {"the header alone", utm.left(8), "keine lesbare TIFF-Datei"},
        {"a GeoTIFF cut after its directory", utm.left(utm.size() / 2), "nicht lesbar"},
        {"sixteen-bit pixels cut short", rgb16.left(rgb16.size() - 4000), "nicht lesbar"},
        {"a strip cut short", GreyTiff(4, 2, 8, QByteArray(3, '\x40')), "nicht lesbar"},
        {"a picture of no width", GreyTiff(0, 2, 8, QByteArray(8, '\x40')), "keine lesbare TIFF-Datei"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        expectUnreadable(write(QStringLiteral("kaputt.tif"), c.Bytes), QString::fromUtf8(c.Reason));
    }
    // the same file whole is read
    QImage picture;
    // The counterpart to the strip cut short: with all 8 bytes present the same generated file is
    // read, so the refusal above was due to the missing bytes.
    EXPECT_TRUE(ReadPictureFile(write(QStringLiteral("heil.tif"), GreyTiff(4, 2, 8, QByteArray(8, '\x40'))), picture));
    // The last pixel of the last row, so the whole strip was decoded.
    EXPECT_EQ(picture.pixel(3, 1), qRgb(0x40, 0x40, 0x40));
}

// One grey byte a pixel makes 20000 x 10000 = 200000000 declared bytes, while 8 are present.
// Decoding would fail like a strip cut short, so the dimensions in the message show that the size
// was checked first.
TEST_F(TiffReading, APictureBeyondTheBoundIsRefusedBySizeBeforeItIsDecoded) {
    // 20,000 x 10,000 pixels claimed by a file of a few bytes: not called damaged
    expectUnreadable(write(QStringLiteral("riesig.tif"), GreyTiff(20000, 10000, 200000000, QByteArray(8, '\0'))),
                     QStringLiteral("20000 × 10000 Pixeln"));
    // Looks at the message that expectUnreadable has left in the capture, so nothing may clear it
    // in between.
    EXPECT_FALSE(Messages->Texts[0].contains(QStringLiteral("beschädigt")));
}

TEST_F(TiffReading, AReaderThatBreaksDownOrAnswersOutOfFormEndsInCannotBeRead) {
    // A good file on purpose: the scripts ignore its contents, so each failure stems from the
    // answer alone.
    const QString tif = fixture("utm_lzw_tiled.tif");
    // a row of 40 pixels is 160 bytes, 216 characters of base64
    const QByteArray row = QByteArray(160, 'x').toBase64();
    struct Case {
        const char* What;
        // Each script first drains its input, so the sending side can finish before the answer or
        // the crash comes. The doubled backslashes leave \t and \n for printf to turn into tabs
        // and line ends: one record a line, fields parted by tabs, "end" as the last. kill -SEGV
        // $$ makes the shell die by a signal as a crashing library would.
        QByteArray Script;
        const char* Reason;
    } cases[] = {
        {"a crash inside the library", "cat >/dev/null; kill -SEGV $$", "abgebrochen"},
        {"a crash after half the rows", "cat >/dev/null; printf 'size\\t40\\t30\\nrow\\t" + row + "\\n'; kill -SEGV $$",
         "abgebrochen"},
        {"a row too short", "cat >/dev/null; printf 'size\\t40\\t30\\nrow\\tAAAA\\nend\\n'", "keine lesbaren Daten"},
        {"rows missing", "cat >/dev/null; printf 'size\\t40\\t30\\nrow\\t" + row + "\\nend\\n'", "keine lesbaren Daten"},
        {"a size beyond the bound", "cat >/dev/null; printf 'size\\t100000\\t100000\\nend\\n'", "100000 × 100000 Pixeln"},
        {"corners that are no numbers", "cat >/dev/null; printf 'size\\t40\\t30\\ncorners\\tnan\\t1\\t2\\t3\\t0\\nend\\n'",
         "keine lesbaren Daten"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // Declared inside the loop so that each script is withdrawn before the next one is set.
        const TScriptReader reader(c.Script.constData());
        expectUnreadable(tif, QString::fromUtf8(c.Reason));
    }
}

TEST(GeoTiffRecords, RecordsOutOfOrderOrFormAreRefusedOneByOne) {
    // Eight bytes are two RGBA pixels, one full row of a picture 2 wide. The length is given
    // explicitly because these are raw bytes and not text.
    const QString row = QString::fromLatin1(QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08", 8).toBase64());
    using R = QStringList;
    struct Case {
        const char* What;
        // The bad cases differ from a good sequence in one point where possible. A width of 3
        // needs 12 bytes and the row brings 8; the 12 asterisks have just the length that 8 bytes
        // take in base64, so only their alphabet is wrong.
        QList<QStringList> Records;
        // Whether rows are expected: with false a row is refused, and Finish accepts a picture
        // without any.
        bool Pixels;
        bool Ok;
    } cases[] = {
        {"two rows of two pixels", {R{"size", "2", "2"}, R{"row", row}, R{"row", row}}, true, true},
        {"the corners alone", {R{"size", "2", "2"}, R{"corners", "1", "2", "3.5", "-4e+20", "1"}}, false, true},
        {"no size first", {R{"row", row}}, true, false},
        {"a size of none", {R{"size", "0", "2"}}, false, false},
        {"a size of a sign", {R{"size", "-2", "2"}}, false, false},
        {"a size of words", {R{"size", "zwei", "2"}}, false, false},
        {"rows unasked", {R{"size", "2", "2"}, R{"row", row}}, false, false},
        {"a row too many", {R{"size", "2", "1"}, R{"row", row}, R{"row", row}}, true, false},
        {"a row of other bytes", {R{"size", "3", "1"}, R{"row", row}}, true, false},
        {"a row that is no base64", {R{"size", "2", "1"}, R{"row", QString(12, u'*')}}, true, false},
        {"corners twice", {R{"size", "2", "1"}, R{"corners", "1", "2", "3", "4", "0"}, R{"corners", "1", "2", "3", "4", "0"}},
         false, false},
        {"a corner infinite", {R{"size", "2", "1"}, R{"corners", "1", "2", "3", "inf", "0"}}, false, false},
        {"a turn neither 0 nor 1", {R{"size", "2", "1"}, R{"corners", "1", "2", "3", "4", "2"}}, false, false},
        {"a record of no kind", {R{"size", "2", "1"}, R{"bild"}}, false, false},
        {"rows missing at the end", {R{"size", "2", "2"}, R{"row", row}}, true, false},
        {"nothing", {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TGeoTiffRecords records(c.Pixels);
        QString why;
        // Starts as true so that an empty list goes on to Finish, which has to refuse it for want
        // of a size.
        bool ok = true;
        // Stops at the first refusal, so no record is offered after a bad one.
        for (const QStringList& r : c.Records)
            if (!(ok = records.Take(r, why))) break;
        // Completeness shows only here: one row of a picture 2 high is taken without complaint,
        // and Finish finds the second missing.
        if (ok) ok = records.Finish(why);
        EXPECT_EQ(ok, c.Ok) << why.toStdString();
        // A refusal has to bring its reason, since the reason is what the user's message is made
        // of.
        if (!ok) EXPECT_FALSE(why.isEmpty());
    }
    TGeoTiffRecords corners(false);
    QString why;
    ASSERT_TRUE(corners.Take({"size", "2", "2"}, why));
    // The four numbers are left, top, right and bottom, then the turn as 0 or 1. The comparisons
    // below are exact, so the text must be parsed to the nearest double, exponent included.
    ASSERT_TRUE(corners.Take({"corners", "0.1", "2", "3.5", "-4e+20", "1"}, why));
    EXPECT_EQ(corners.Picture.Corners.Left, 0.1);
    EXPECT_EQ(corners.Picture.Corners.Bottom, -4e20);
    EXPECT_TRUE(corners.Picture.Corners.Rotated);
    TGeoTiffRecords pixels(true);
    ASSERT_TRUE(pixels.Take({"size", "2", "1"}, why));
    ASSERT_TRUE(pixels.Take({"row", row}, why));
    ASSERT_TRUE(pixels.Finish(why));
    // The second pixel is made of bytes 5 to 8, which fixes the order within a row as red, green,
    // blue, alpha.
    EXPECT_EQ(pixels.Picture.Image.pixel(1, 0), qRgba(5, 6, 7, 8));
}
