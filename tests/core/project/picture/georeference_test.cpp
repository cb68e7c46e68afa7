// World files of every kind and GeoTIFF georeference, checked against what the GDAL tools say.
#include "core/foundation/field_ranges.h"
#include "core/project/background_picture.h"
#include "core/project/world_file.h"
#include "picture_files.h"
#include "platform/ui/message_service.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

class Georeference : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Dir.isValid()); }

    QString path(const QString& Name) const { return Dir.filePath(Name); }
    /// The four-colour picture saved under Name (PNG, JPEG or BMP by its extension).
    QString savePicture(const QString& Name, int W = 200, int H = 100) {
        const QString p = path(Name);
        EXPECT_TRUE(QuadrantPicture(W, H).save(p)) << Name.toStdString();
        return p;
    }
    /// A TIFF made from a PNG by gdal_translate with the given extra arguments.
    QString makeTiff(const QString& Name, const QStringList& Extra, int W = 200, int H = 100) {
        const QString png = savePicture(Name + ".src.png", W, H);
        const QString tif = path(Name);
        QString error;
        const QByteArray out = RunTool(
            "gdal_translate", QStringList{"-q", "-of", "GTiff"} + Extra + QStringList{png, tif}, &error);
        EXPECT_FALSE(out.isNull()) << error.toStdString();
        return tif;
    }
    static QByteArray worldFile(double A, double D, double B, double E, double C, double F) {
        return QString("%1\n%2\n%3\n%4\n%5\n%6\n")
            .arg(A)
            .arg(D)
            .arg(B)
            .arg(E)
            .arg(C, 0, 'f', 3)
            .arg(F, 0, 'f', 3)
            .toLatin1();
    }

    QTemporaryDir Dir;
    TMessageCapture Capture;
    THeadlessMessages* Messages = Capture.Messages;
};

TEST_F(Georeference, WorldFileNameFollowsTheExtensionRuleAndPrefersTheLongForm) {
    const QString tif = savePicture("plan.png"); // the content does not matter for the name
    const QString pic = path("picture.tif");
    EXPECT_EQ(TGeoTIFF::WorldFileName(pic), QString());
    WriteBytes(path("picture.tfw"), "1\n0\n0\n-1\n0\n0\n");
    EXPECT_EQ(TGeoTIFF::WorldFileName(pic), path("picture.tfw"));
    WriteBytes(path("picture.tifw"), "1\n0\n0\n-1\n0\n0\n");
    EXPECT_EQ(TGeoTIFF::WorldFileName(pic), path("picture.tifw"));

    // short forms of the other extensions, and names that differ only in case
    WriteBytes(path("photo.jgw"), "x");
    EXPECT_EQ(TGeoTIFF::WorldFileName(path("photo.jpg")), path("photo.jgw"));
    WriteBytes(path("SCAN.PGW"), "x");
    EXPECT_EQ(TGeoTIFF::WorldFileName(path("SCAN.png")), path("SCAN.PGW"));
    WriteBytes(path("ortho.jpegw"), "x");
    EXPECT_EQ(TGeoTIFF::WorldFileName(path("ortho.jpeg")), path("ortho.jpegw"));
    // no extension, or one too short for the second form
    EXPECT_EQ(TGeoTIFF::WorldFileName(path("plain")), QString());
    EXPECT_EQ(TGeoTIFF::WorldFileName(path("odd.ab")), QString());
    // a folder with the name of a world file is no world file
    ASSERT_TRUE(QDir(Dir.path()).mkdir("dir.tfw"));
    EXPECT_EQ(TGeoTIFF::WorldFileName(path("dir.tif")), QString());
    (void)tif;
}

TEST_F(Georeference, EachKindOfWorldFileGivesTheCornersOfThePicture) {
    // 200 x 100 pixels of 0.5 m from (1000, 2000): X1 1000, X2 1100, Y1 1950, Y2 2000
    struct Case {
        const char* Picture;
        const char* World;
    };
    const Case cases[] = {{"a.tif", "a.tfw"}, {"b.tif", "b.tifw"}, {"c.tiff", "c.tfw"},
                          {"d.jpg", "d.jgw"}, {"e.png", "e.pgw"},  {"f.jpeg", "f.jpegw"},
                          {"g.bmp", "g.bpw"}, {"h.png", "h.pngw"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Picture);
        const QString name = c.Picture;
        const QString pic =
            name.endsWith(".tif") || name.endsWith(".tiff") ? makeTiff(name, {}) : savePicture(name);
        WriteBytes(path(c.World), worldFile(0.5, 0, 0, -0.5, 1000, 2000));
        TBackgroundPict b;
        b.SetFilename(pic);
        EXPECT_TRUE(b.LoadGraphic(pic, true));
        ASSERT_NE(b.Bitmap(), nullptr);
        EXPECT_EQ(b.Bitmap()->size(), QSize(200, 100));
        EXPECT_DOUBLE_EQ(b.X1(), 1000);
        EXPECT_DOUBLE_EQ(b.X2(), 1100);
        EXPECT_DOUBLE_EQ(b.Y1(), 1950);
        EXPECT_DOUBLE_EQ(b.Y2(), 2000);
    }
    EXPECT_TRUE(Messages->Texts.isEmpty());
}

TEST_F(Georeference, PicturesWithoutUsableWorldFileAskForAGeoreference) {
    // a JPEG without world file starts at (0, 0) and (width, height) and asks
    const QString jpg = savePicture("photo.jpg", 120, 80);
    TBackgroundPict b;
    b.SetFilename(jpg);
    EXPECT_FALSE(b.LoadGraphic(jpg, true));
    EXPECT_EQ(b.X1(), 0);
    EXPECT_EQ(b.Y1(), 0);
    EXPECT_EQ(b.X2(), 120);
    EXPECT_EQ(b.Y2(), 80);

    // five lines, a word, or an infinite number: no world file; a TIFF keeps its corners
    const QString tif = makeTiff("plan.tif", {});
    for (const QByteArray& text :
         {QByteArray("0.5\n0\n0\n-0.5\n1000\n"), QByteArray("0.5\n0\n0\n-0.5\nabc\n2000\n"),
          QByteArray("0.5\n0\n0\n-0.5\ninf\n2000\n")}) {
        WriteBytes(path("plan.tfw"), text);
        TBackgroundPict t;
        t.SetCorners(1, 2, 3, 4);
        t.SetFilename(tif);
        EXPECT_FALSE(t.LoadGraphic(tif, true)) << text.constData();
        ASSERT_NE(t.Bitmap(), nullptr);
        EXPECT_EQ(t.Bitmap()->width(), 200);
        EXPECT_EQ(t.X1(), 1);
        EXPECT_EQ(t.Y2(), 4);
    }
    EXPECT_TRUE(Messages->Texts.isEmpty());
}

TEST_F(Georeference, AWorldFileWhoseCornersLieBeyondEveryCoordinateIsNotUsed) {
    // each number finite, but the corners they give are not (1e308 x 200 pixels) or lie far beyond any
    // coordinate: the picture keeps its plain corners, and the user is told which file and why
    const QString png = savePicture("far.png");
    for (const QByteArray& text : {QByteArray("1e308\n0\n0\n-1e308\n1000\n2000\n"),
                                   QByteArray("0.5\n0\n0\n-0.5\n1e300\n2000\n"),
                                   QByteArray("0.5\n0\n0\n-0.5\n1000\n-1e300\n")}) {
        SCOPED_TRACE(text.constData());
        Messages->Texts.clear();
        WriteBytes(path("far.pgw"), text);
        TBackgroundPict b;
        b.SetFilename(png);
        EXPECT_FALSE(b.LoadGraphic(png, true));
        for (double v : {b.X1(), b.Y1(), b.X2(), b.Y2()})
            EXPECT_TRUE(std::isfinite(v) && std::fabs(v) <= MaxCoordinateValue) << v;
        EXPECT_EQ(b.X2(), 200);
        ASSERT_EQ(Messages->Texts.size(), 1);
        EXPECT_TRUE(Messages->Texts[0].contains("far.pgw")) << Messages->Texts[0].toStdString();
        EXPECT_TRUE(Messages->Texts[0].contains(NumberRangeMessage(ranges::PictureCorner)));
    }
}

TEST_F(Georeference, ALineTooLongOrAPixelOfNoSizeOrRunningLeftGivesNoCorners) {
    // a line of 257 characters is refused whole (its end would be read as the next value); a pixel
    // size of 0 or a negative pixel width is refused with a warning naming the file
    const QString png = savePicture("karte.png");
    const struct {
        QByteArray Text;
        const char* Said; // empty: nothing said
    } rows[] = {
        {QByteArray("0.5") + QByteArray(253, ' ') + "0\n0\n-0.5\n1000\n2000\n", ""},
        {QByteArray("0\n0\n0\n-0.5\n1000\n2000\n"), "Die Pixelgröße ist 0."},
        {QByteArray("0.5\n0\n0\n0\n1000\n2000\n"), "Die Pixelgröße ist 0."},
        {QByteArray("-0.5\n0\n0\n-0.5\n1000\n2000\n"), "Die Pixelbreite ist negativ."},
        // a picture whose first row would be its bottom: its corners reversed, never shown on the map
        {QByteArray("0.5\n0\n0\n0.5\n1000\n2000\n"), "Die Pixelhöhe ist positiv"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Said);
        Messages->Texts.clear();
        WriteBytes(path("karte.pgw"), row.Text);
        TBackgroundPict b;
        b.SetFilename(png);
        EXPECT_FALSE(b.LoadGraphic(png, true));
        EXPECT_EQ(b.X1(), 0);
        EXPECT_EQ(b.X2(), 200);
        if (*row.Said == 0) {
            EXPECT_TRUE(Messages->Texts.isEmpty()) << Messages->Texts.join('|').toStdString();
            continue;
        }
        ASSERT_EQ(Messages->Texts.size(), 1);
        EXPECT_TRUE(Messages->Texts[0].contains("karte.pgw")) << Messages->Texts[0].toStdString();
        EXPECT_TRUE(Messages->Texts[0].contains(QString::fromUtf8(row.Said))) << Messages->Texts[0].toStdString();
    }
}

TEST_F(Georeference, ATurnedWorldFileWarnsAndIsUsedAsItStands) {
    const QString png = savePicture("turned.png");
    WriteBytes(path("turned.pgw"), worldFile(0.5, 0.01, 0, -0.5, 1000, 2000));
    TBackgroundPict b;
    b.SetFilename(png);
    EXPECT_TRUE(b.LoadGraphic(png, true));
    EXPECT_EQ(b.X2(), 1100);
    ASSERT_EQ(Messages->Texts.size(), 1);
    EXPECT_EQ(Messages->Texts[0], "Warning: The map image is not perpendicular!");
    EXPECT_EQ(Messages->Kinds[0], TMsgKind::Warning);
}

/// Corners of a picture as gdalinfo reports them: upper left and lower right.
struct TGdalCorners {
    double Left = 0, Top = 0, Right = 0, Bottom = 0;
};

TGdalCorners gdalCorners(const QString& File) {
    QString error;
    const QByteArray json = RunTool("gdalinfo", {"-json", File}, &error);
    EXPECT_FALSE(json.isNull()) << error.toStdString();
    const QJsonObject cc = QJsonDocument::fromJson(json).object().value("cornerCoordinates").toObject();
    const QJsonArray ul = cc.value("upperLeft").toArray(), lr = cc.value("lowerRight").toArray();
    EXPECT_EQ(ul.size(), 2);
    EXPECT_EQ(lr.size(), 2);
    return {ul.at(0).toDouble(), ul.at(1).toDouble(), lr.at(0).toDouble(), lr.at(1).toDouble()};
}

TEST_F(Georeference, GeoTiffCornersLieWhereGdalPutsThem) {
    struct Case {
        const char* Name;
        QStringList Args;
    };
    const Case cases[] = {
        // metric grid, pixels of 0.5 m x 0.4 m
        {"utm.tif", {"-a_ullr", "500000", "5400040", "500100", "5400000", "-a_srs", "EPSG:25832"}},
        // geographic degrees
        {"geo.tif", {"-a_ullr", "7.25", "51.5", "7.75", "51.25", "-a_srs", "EPSG:4326"}},
        // the grid's points are the pixel centres: the picture reaches half a pixel further out
        {"point.tif",
         {"-a_ullr", "1000", "2000", "1100", "1950", "-a_srs", "EPSG:31467", "-mo", "AREA_OR_POINT=Point"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString tif = makeTiff(c.Name, c.Args);
        ASSERT_FALSE(QFile::exists(TGeoTIFF::WorldFileName(tif))) << "gdal wrote a world file";
        const TGdalCorners g = gdalCorners(tif);
        TBackgroundPict b;
        b.SetFilename(tif);
        EXPECT_TRUE(b.LoadGraphic(tif, true));
        const double tol = 1e-9 * std::max(1.0, std::abs(g.Left));
        EXPECT_NEAR(b.X1(), g.Left, tol);
        EXPECT_NEAR(b.Y2(), g.Top, tol);
        EXPECT_NEAR(b.X2(), g.Right, tol);
        EXPECT_NEAR(b.Y1(), g.Bottom, tol);
        ASSERT_NE(b.Bitmap(), nullptr);
        EXPECT_EQ(b.Bitmap()->pixel(10, 10), QuadTopLeft);
        EXPECT_EQ(b.Bitmap()->pixel(190, 90), QuadBottomRight);
    }
    EXPECT_TRUE(Messages->Texts.isEmpty());
}

// The GeoTIFF tags' pixel size is refused as a world file's is, by the same check: a pixel of no size
// (a picture of no extent) or one running leftwards or upwards (its corners reversed).
TEST_F(Georeference, AGeoTiffWhosePixelHasNoSizeOrRunsBackwardsGivesNoCornersAsAWorldFile) {
    const struct {
        const char* Name;
        QStringList Ullr;
        const char* Said;
    } cases[] = {
        {"breite0.tif", {"1000", "2000", "1000", "1950"}, "Die Pixelgröße ist 0."},
        {"hoehe0.tif", {"1000", "2000", "1100", "2000"}, "Die Pixelgröße ist 0."},
        {"links.tif", {"1100", "2000", "1000", "1950"}, "Die Pixelbreite ist negativ."},
        {"kopf.tif", {"1000", "1950", "1100", "2000"}, "Die Pixelhöhe ist positiv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Messages->Texts.clear();
        const QString tif = makeTiff(c.Name, QStringList{"-a_ullr"} + c.Ullr);
        double x1 = 7, y2 = 7, x2 = 7, y1 = 7;
        QImage img;
        EXPECT_FALSE(TGeoTIFF::Import(tif, x1, &img, y2, x2, y1));
        EXPECT_EQ(img.size(), QSize(200, 100)); // decoded all the same
        EXPECT_EQ(x1, 7);
        EXPECT_EQ(y1, 7);
        ASSERT_EQ(Messages->Texts.size(), 1) << Messages->Texts.join('|').toStdString();
        EXPECT_TRUE(Messages->Texts[0].contains(tif)) << Messages->Texts[0].toStdString();
        EXPECT_TRUE(Messages->Texts[0].contains(QString::fromUtf8(c.Said))) << Messages->Texts[0].toStdString();
    }
}

TEST_F(Georeference, AWorldFileBesideAGeoTiffWins) {
    const QString tif = makeTiff("both.tif", {"-a_ullr", "0", "100", "200", "0"});
    WriteBytes(path("both.tfw"), worldFile(0.5, 0, 0, -0.5, 1000, 2000));
    double x1 = 0, y2 = 0, x2 = 0, y1 = 0;
    QImage img;
    ASSERT_TRUE(TGeoTIFF::Import(tif, x1, &img, y2, x2, y1));
    EXPECT_EQ(x1, 1000);
    EXPECT_EQ(x2, 1100);
    EXPECT_EQ(y1, 1950);
    EXPECT_EQ(y2, 2000);
    EXPECT_EQ(img.size(), QSize(200, 100));
}

TEST_F(Georeference, ATiffWithoutGeoreferenceOrThatIsNoTiffGivesFalse) {
    const QString tif = makeTiff("bare.tif", {});
    double x1 = 7, y2 = 7, x2 = 7, y1 = 7;
    QImage img;
    EXPECT_FALSE(TGeoTIFF::Import(tif, x1, &img, y2, x2, y1));
    EXPECT_EQ(img.size(), QSize(200, 100)); // decoded all the same
    EXPECT_EQ(x1, 7);

    const QString fake = path("fake.tif");
    WriteBytes(fake, "II*\0garbage");
    EXPECT_FALSE(TGeoTIFF::Import(fake, x1, &img, y2, x2, y1));
    TBackgroundPict b;
    b.SetFilename(fake);
    EXPECT_FALSE(b.LoadGraphic(fake, true));
    EXPECT_EQ(b.Bitmap(), nullptr);
    ASSERT_EQ(Messages->Texts.size(), 1);
    EXPECT_EQ(Messages->Texts[0],
              TBackgroundPict::UnreadableFileMessage(fake) + QStringLiteral("\nDie Datei ist keine lesbare TIFF-Datei."));
}

} // namespace
