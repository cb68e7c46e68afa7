// The KML export: which boreholes get a placemark, the document's text, and the coordinates compared
// with what PROJ's own command-line tool and a KML reader make of the same points.

#include "core/project/project_exchange.h"
#include "exchange_fixture.h"
#include "platform/geodesy/geodesy.h"
#include "platform/rtl/exceptions.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QXmlStreamReader>

using namespace kv;
using namespace kv::test;

namespace {

class KmlExport : public ExchangeTest {
protected:
    QString read(const QString& Name) {
        QFile f(path(Name));
        // A file that cannot be opened is recorded as a failure but does not stop the test; the
        // caller then gets an empty string.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QString::fromUtf8(f.readAll());
    }
};

/// Runs a program with its input; its output.
QString run(const QString& Program, const QStringList& Args, const QByteArray& Input = QByteArray()) {
    QProcess p;
    p.start(Program, Args);
    p.write(Input);
    // Ends the program's standard input once the bytes are written; a filter such as cs2cs reads
    // until end of input and would otherwise keep waiting until the timeout.
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(60000)) << Program.toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST_F(KmlExport, PlacemarksOfBoreholesWithCoordinates) {
    TProject p;
    p.SetName(QStringLiteral("Projekt <A&B>"));
    addBorehole(p, QStringLiteral("B <1> & Co"), 3500000, 5500000);
    // Hoch is set and only Rechts is 0, so one zero coordinate is enough to lose the placemark:
    // two of the three boreholes are counted.
    addBorehole(p, QStringLiteral("ohne Rechtswert"), 0, 5500000);
    addBorehole(p, QStringLiteral("B 3"), 4500000, 5800000);
    EXPECT_EQ(WriteKML(p, path("a.kml")), 2);
    const QString text = read("a.kml");
    EXPECT_TRUE(text.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<kml xmlns=")));
    EXPECT_TRUE(text.contains(QStringLiteral("<name>B &lt;1&gt; &amp; Co</name>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<description>Projekt &lt;A&amp;B&gt;</description>")));
    EXPECT_FALSE(text.contains(QStringLiteral("ohne Rechtswert")));
    EXPECT_FALSE(text.contains(QStringLiteral("Style")));
    // "lon,lat,alt" without blanks, numbers in the fixed exponent form
    static const QRegularExpression tuple(
        QStringLiteral("<coordinates>-?\\d\\.\\d{14}E[+-]\\d{4},-?\\d\\.\\d{14}E[+-]\\d{4},0</coordinates>"));
    // The pattern wants one digit, 14 decimals and a signed four-digit exponent, so 8.5 has to
    // appear as 8.50000000000000E+0000. Counting two matches checks both placemarks, not just the
    // first.
    EXPECT_EQ(text.count(tuple), 2) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("<description>Endteufe: ")));

    // with style and altitude
    KMLStyle = 1;
    // With the altitude switched on, the third value is no longer the plain 0 matched above but
    // the 101.25 that addBorehole sets, written as 1.01250000000000E+0002.
    KMLExportAlt = true;
    EXPECT_EQ(WriteKML(p, path("b.kml")), 2);
    const QString styled = read("b.kml");
    EXPECT_TRUE(styled.contains(QStringLiteral("<Style id=\"KVStyle001\">")));
    EXPECT_EQ(styled.count(QStringLiteral("<styleUrl>#KVStyle001</styleUrl>")), 2);
    EXPECT_TRUE(styled.contains(QStringLiteral(",1.01250000000000E+0002</coordinates>")));
}

// Names with control characters (pasted from elsewhere) give a document every XML reader takes: the
// characters XML cannot hold are dropped, tabs and line breaks kept as references.
TEST_F(KmlExport, ControlCharactersInNamesKeepTheDocumentReadable) {
    TProject p;
    p.SetName(QStringLiteral("Projekt\x01\x1b A"));
    // Adds a noncharacter and an unpaired surrogate to the control character; all three must
    // vanish while the tab stays, which leaves "B 1", a tab and "2".
    addBorehole(p, QStringLiteral("B\x01 1\t2") + QChar(0xFFFF) + QChar(0xD800), 3500000, 5500000);
    ASSERT_EQ(WriteKML(p, path("c.kml")), 1);
    QFile f(path("c.kml"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QXmlStreamReader r(&f);
    QStringList names;
    while (!r.atEnd())
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == u"name")
            names << r.readElementText();
    // The loop also ends when the parser stops at an error, so only this check tells a complete
    // document from a broken one.
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("B 1\t2"))) << names.join('|').toStdString();
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    // xmllint is a second opinion: without it on the machine the test still passes on the Qt
    // reader's verdict.
    if (!xmllint.isEmpty()) {
        QProcess lint;
        lint.start(xmllint, {QStringLiteral("--noout"), path("c.kml")});
        ASSERT_TRUE(lint.waitForFinished(60000));
        EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();
    }
}

TEST_F(KmlExport, FilterFollowsTheChosenPairAndNoFileWithoutPlacemarks) {
    TProject p;
    TProfil* b = addBorehole(p, QStringLiteral("B 1"), 3500000, 5500000);
    KMLField = 0; // X/Y: this borehole has none
    EXPECT_EQ(WriteKML(p, path("none.kml")), 0);
    EXPECT_FALSE(QFileInfo::exists(path("none.kml")));
    b->SetX(3500000);
    b->SetY(5500000);
    // With Rechts back at 0 the Rechts/Hoch pair would be filtered out, as in the first test, so
    // the one placemark can only come from X/Y.
    b->SetRechts(0);
    EXPECT_EQ(WriteKML(p, path("xy.kml")), 1);
}

TEST_F(KmlExport, MissingConversionIsReportedAndWritesNoFile) {
    TProject p;
    addBorehole(p, QStringLiteral("B 1"), 3500000, 5500000);
    struct Case {
        int System, Datum;
        double Rechts;
    };
    // System 2 with datum 1 converts 3500000 in the other tests. The first two cases change the
    // datum or the system, the third keeps both and moves Rechts to 9500000.
    for (const Case c : {Case{2, 2, 3500000}, Case{7, 1, 3500000}, Case{2, 1, 9500000}}) {
        KMLSystem = c.System;
        KMLDatum = c.Datum;
        p.Profil(0)->SetRechts(c.Rechts);
        // The project's sole borehole fails to convert and no list for left-out boreholes is
        // passed, so the error reaches the caller, and it must do so before a file exists.
        EXPECT_THROW(WriteKML(p, path("x.kml")), EConvertError) << c.System << "/" << c.Datum;
        EXPECT_FALSE(QFileInfo::exists(path("x.kml")));
    }
    // geographic coordinates on WGS84 pass unchanged
    KMLSystem = 1;
    KMLDatum = 10;
    // Rechts carries the longitude and Hoch the latitude, which is the order KML writes them in,
    // so 8.5 comes before 50.25.
    p.Profil(0)->SetRechts(8.5);
    p.Profil(0)->SetHoch(50.25);
    EXPECT_EQ(WriteKML(p, path("geo.kml")), 1);
    EXPECT_TRUE(read("geo.kml").contains(
        QStringLiteral("<coordinates>8.50000000000000E+0000,5.02500000000000E+0001,0")));
}

TEST_F(KmlExport, ABoreholeInLocalCoordinatesIsLeftOutAndNamedWhileTheOthersAreWritten) {
    TProject p;
    addBorehole(p, QStringLiteral("B 1"), 3500000, 5500000);
    // Neither value is 0, so the filter for missing coordinates lets this borehole through; it
    // drops out only at the conversion.
    addBorehole(p, QStringLiteral("Lokal"), 120.5, 340.25);
    addBorehole(p, QStringLiteral("B 3"), 4500000, 5800000);
    QStringList leftOut;
    // Unlike the failing export above, a list is passed here: the unconvertible borehole ends up
    // in it with a text, the export goes on, and the returned count covers written placemarks
    // only.
    EXPECT_EQ(WriteKML(p, path("l.kml"), &leftOut), 2);
    const QString text = read("l.kml");
    EXPECT_TRUE(text.contains(QStringLiteral("<name>B 1</name>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<name>B 3</name>")));
    EXPECT_FALSE(text.contains(QStringLiteral("Lokal")));
    ASSERT_EQ(leftOut.size(), 1);
    EXPECT_TRUE(leftOut[0].startsWith(QStringLiteral("Bohrung Lokal: "))) << leftOut[0].toStdString();
    EXPECT_TRUE(KmlLeftOutText(leftOut).contains(leftOut[0]));
}

TEST_F(KmlExport, BoreholeOwnPlacemarkThroughItsColumnInterface) {
    TProject p;
    // Held as the base type so that the call goes through the abstract interface and takes its
    // settings as arguments instead of from the KML globals.
    TAbstractProfil* b = addBorehole(p, QStringLiteral("B 1"), 3500000, 5500000);
    QStringList list;
    b->WriteKML(list, 1, 2, 1, 0, false);
    EXPECT_TRUE(list.contains(QStringLiteral("<name>B 1</name>"))) << list.join('\n').toStdString();
    QStringList none;
    EXPECT_THROW(b->WriteKML(none, 1, 7, 1, 0, false), EConvertError);
    // The caller's list must be untouched after the exception, otherwise part of a placemark could
    // end up in a document.
    EXPECT_TRUE(none.isEmpty());
}

TEST_F(KmlExport, KmlReaderSeesTheSamePointsAsProj) {
    const QString ogrinfo = QStandardPaths::findExecutable(QStringLiteral("ogrinfo"));
    const QString cs2cs = QStandardPaths::findExecutable(QStringLiteral("cs2cs"));
    // Both tools are required: a missing one fails the test, while the xmllint check above is
    // simply passed over.
    ASSERT_FALSE(ogrinfo.isEmpty()) << "ogrinfo (gdal-bin) is needed";
    ASSERT_FALSE(cs2cs.isEmpty()) << "cs2cs (proj-bin) is needed";
    TProject p;
    // The leading digit of Rechts is the zone, so the points cover zones 3, 4 and 2.
    const double points[][2] = {{3500000, 5500000}, {4512345.67, 5801234.5}, {2600000, 5300000}};
    for (const auto& pt : points)
        addBorehole(p, QStringLiteral("B"), pt[0], pt[1]);
    ASSERT_EQ(WriteKML(p, path("p.kml")), 3);

    const QString info = run(ogrinfo, {QStringLiteral("-al"), QStringLiteral("-q"), path("p.kml")});
    static const QRegularExpression pointRe(QStringLiteral("POINT (?:Z )?\\(([-0-9.e+]+) ([-0-9.e+]+)"));
    std::vector<std::pair<double, double>> read;
    for (auto it = pointRe.globalMatch(info); it.hasNext();) {
        const auto m = it.next();
        read.emplace_back(m.captured(1).toDouble(), m.captured(2).toDouble());
    }
    // Stops here if a point was not recognised, since the loop below indexes all three and relies
    // on them being in the order they were added.
    ASSERT_EQ(read.size(), 3u) << info.toStdString();
    for (size_t i = 0; i < 3; ++i) {
        // For 4512345.67 the division gives 4.51, cut to zone 4, and 31464 + 4 selects EPSG:31468;
        // zones 2 and 3 give 31466 and 31467.
        const int zone = int(points[i][0] / 1e6);
        // the grid's axes are northing, easting; the geographic ones latitude, longitude
        const QString out = run(
            cs2cs,
            {QStringLiteral("-f"), QStringLiteral("%.12f"), QStringLiteral("EPSG:%1").arg(31464 + zone),
             QStringLiteral("EPSG:4326")},
            QStringLiteral("%1 %2\n").arg(points[i][1], 0, 'f', 3).arg(points[i][0], 0, 'f', 3).toLatin1());
        const QStringList f = out.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        ASSERT_GE(f.size(), 2) << out.toStdString();
        // The indices cross because ogrinfo prints longitude first and cs2cs latitude first. A
        // tolerance of 1e-9 degrees is about a tenth of a millimetre on the ground.
        EXPECT_NEAR(read[i].first, f[1].toDouble(), 1e-9) << i;
        EXPECT_NEAR(read[i].second, f[0].toDouble(), 1e-9) << i;
    }
}

} // namespace
