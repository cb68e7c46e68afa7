// The online map image: the request made from the project's boreholes, and the picture fetched from
// a local HTTPS server that only this test trusts.

#include "core/project/online_map.h"
#include "core/project/project_exchange.h"
#include "exchange_fixture.h"
#include "support/https_test_server.h"

#include <QBuffer>
#include <QImage>
#include <QRegularExpression>
#include <QUrl>

using namespace kv;
using namespace kv::test;

namespace {

// Checks how the address of a map picture is built and how the picture is fetched. The tests drive
// two free functions: OnlineMapRequest turns a project and a size into an address or an empty
// string, and GetGoogleMap delivers the picture as an image; both can give a reason when they
// refuse. Their settings, such as OnlineMapURL, MarkerIconURL and KMLField, lie outside the
// project and have to be set before the call. The fetch test therefore starts its server first and
// takes the address from it.
class OnlineMap : public ExchangeTest {
protected:
    void TearDown() override {
        // The extra certificates are set through a free function and do not belong to the project,
        // so they are emptied here; a later test that expects an untrusted server to be refused
        // would otherwise depend on the order of the tests.
        SetOnlineMapExtraCertificates({});
        ExchangeTest::TearDown();
    }
    static QByteArray png(QSize Size, QColor Color) {
        QImage img(Size, QImage::Format_RGB32);
        img.fill(Color);
        QByteArray data;
        QBuffer b(&data);
        b.open(QIODevice::WriteOnly);
        img.save(&b, "PNG");
        return data;
    }
};

TEST_F(OnlineMap, NothingIsAskedWithoutServiceSizeOrPlaces) {
    TProject p;
    addBorehole(p, QStringLiteral("B 1"), 3500000, 5500000);
    QString reason;
    QImage img;
    EXPECT_FALSE(GetGoogleMap(p, img, QSize(200, 100), &reason));
    EXPECT_EQ(reason, QStringLiteral("Es ist kein Kartendienst eingestellt."));
    OnlineMapURL = QStringLiteral("http://127.0.0.1:1/karte");
    EXPECT_TRUE(OnlineMapRequest(p, QSize(200, 100), &reason).isEmpty());
    EXPECT_TRUE(reason.contains(QStringLiteral("https")));
    OnlineMapURL = QStringLiteral("https://127.0.0.1:1/karte");
    // The bound is 640 for each side: a width of 641 is refused although the height is small,
    // while 640 by 640 still gives a request.
    EXPECT_TRUE(OnlineMapRequest(p, QSize(641, 100)).isEmpty());
    EXPECT_FALSE(OnlineMapRequest(p, QSize(640, 640)).isEmpty());
    // An easting of 0 counts as no place. This was the sole borehole with coordinates, so nothing
    // is left to mark and the request is empty.
    p.Profil(0)->SetRechts(0);
    EXPECT_TRUE(OnlineMapRequest(p, QSize(200, 100), &reason).isEmpty());
    EXPECT_FALSE(GetGoogleMap(p, img, QSize(200, 100)));
    EXPECT_TRUE(img.isNull());
}

TEST_F(OnlineMap, RequestHasOneIconAndAMarkerPerBoreholeInOrder) {
    TProject p;
    addBorehole(p, QStringLiteral("B 1"), 3500000, 5500000);
    addBorehole(p, QStringLiteral("B 2"), 0, 5500000);
    addBorehole(p, QStringLiteral("B 3"), 3600000, 5600000);
    OnlineMapURL = QStringLiteral("https://karten.example/maps/api/staticmap");
    MarkerIconURL = QStringLiteral("https://karten.example/pin.png");
    const QString r = OnlineMapRequest(p, QSize(300, 200));
    EXPECT_TRUE(r.startsWith(QStringLiteral("https://karten.example/maps/api/"
                                            "staticmap?&size=300x200&format=PNG&maptype=terrain&markers=icon:"
                                            "https://karten.example/pin.png|shadow:false|")))
        << r.toStdString();
    EXPECT_TRUE(r.endsWith(QStringLiteral("&sensor=false")));
    EXPECT_EQ(r.count(QStringLiteral("icon:")), 1);
    EXPECT_EQ(r.count(QStringLiteral("|shadow:false|")), 2);
    // latitude first, 6 decimals; the first borehole lies south of the second
    const QRegularExpression marker(QStringLiteral("\\|shadow:false\\|(\\d+\\.\\d{6}),(\\d+\\.\\d{6})"));
    auto it = marker.globalMatch(r);
    const auto m1 = it.next(), m2 = it.next();
    EXPECT_NEAR(m1.captured(1).toDouble(), 49.6, 0.1);
    // 3500000 is a Gauss-Krüger easting: the leading 3 is the zone of the 9° meridian and 500000
    // the offset of that meridian, so B 1 lies at 9.0° east.
    EXPECT_NEAR(m1.captured(2).toDouble(), 9.0, 0.01);
    EXPECT_LT(m1.captured(1).toDouble(), m2.captured(1).toDouble());
    // the project's coordinate settings decide the pair
    KMLField = 0;
    EXPECT_TRUE(OnlineMapRequest(p, QSize(300, 200)).isEmpty());
}

TEST_F(OnlineMap, PictureFromALocalHttpsServer) {
    THttpsTestServer server;
    ASSERT_TRUE(server.Ok()) << "openssl and TLS are needed";
    server.Body = png(QSize(120, 80), QColor(10, 200, 30));
    TProject p;
    addBorehole(p, QStringLiteral("B 1"), 3500000, 5500000);
    OnlineMapURL = server.Url();
    QString reason;
    QImage img;
    // not trusted without the test's certificate
    EXPECT_FALSE(GetGoogleMap(p, img, QSize(120, 80), &reason));
    EXPECT_TRUE(img.isNull());
    SetOnlineMapExtraCertificates({server.Certificate});
    ASSERT_TRUE(GetGoogleMap(p, img, QSize(120, 80), &reason)) << reason.toStdString();
    EXPECT_EQ(img.size(), QSize(120, 80));
    EXPECT_EQ(img.pixelColor(60, 40), QColor(10, 200, 30));
    // Guards the call of last() below, which needs a list that is not empty.
    ASSERT_FALSE(server.Requests.isEmpty());
    EXPECT_TRUE(server.Requests.last().startsWith(QStringLiteral("GET /maps/api/staticmap?&size=120x80")));

    // an answer that is no picture is not shown
    server.Body = "<html><script>alert(1)</script></html>";
    server.ContentType = "text/html";
    EXPECT_FALSE(GetGoogleMap(p, img, QSize(120, 80), &reason));
    EXPECT_TRUE(reason.contains(QStringLiteral("kein PNG")));
    // nor one beyond the size bound
    server.Body = QByteArray(OnlineMapMaxBytes + 1000, 'x');
    // The body of x characters is no PNG either, yet the reason has to name the size, so the size
    // bound must decide before the content does.
    EXPECT_FALSE(GetGoogleMap(p, img, QSize(120, 80), &reason));
    EXPECT_TRUE(reason.contains(QStringLiteral("zu groß")));
}

} // namespace
