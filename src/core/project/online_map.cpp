// The static online map image: a picture of the boreholes' places from a static-map service over
// HTTPS. The service's address is the setting OnlineMapURL (empty: no service, nothing is fetched);
// the query asks for the size, PNG, the terrain map and one marker per borehole. The markers use the
// project's coordinate settings (the pair, system and reference system of the KML export). The
// response is bounded in size and time, is never followed to another address, and is decoded as a
// PNG picture only.

#include "core/project/online_map.h"

#include "core/borehole/borehole.h"
#include "core/project/project.h"
#include "core/project/project_exchange.h"
#include "core/project/project_in_use.h"
#include "core/settings/settings_variables.h"
#include "platform/geodesy/geodesy.h"
#include "platform/rtl/format_settings.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QTimer>
#include <QUrl>

namespace kv {

namespace {

QList<QSslCertificate>& extraCertificates() {
    // Created on the first call and shared from then on; the reference lets the setter replace the
    // contents.
    static QList<QSslCertificate> list;
    return list;
}

QString coordinate(double V) {
    // The invariant format gives a decimal point in every locale, as in 48.500000; a decimal comma
    // would clash with the comma between latitude and longitude.
    return FloatToStrFixed(V, 0, 6, TFormatSettings::Invariant());
}

} // namespace

void SetOnlineMapExtraCertificates(const QList<QSslCertificate>& Certificates) {
    // Replaces the earlier list instead of adding to it, and takes effect with the next request.
    extraCertificates() = Certificates;
}

QString OnlineMapRequest(const TProject& P, QSize ImageSize, QString* Reason) {
    // An empty string is the failure result; callers that want no text may pass a null Reason.
    auto fail = [&](const QString& Text) {
        if (Reason) *Reason = Text;
        return QString();
    };
    if (ImageSize.width() <= 0 || ImageSize.height() <= 0 || ImageSize.width() > 640 ||
        ImageSize.height() > 640)
        return fail(QStringLiteral("Die Karte kann höchstens 640 x 640 Punkte groß sein."));
    const QUrl service(OnlineMapURL.trimmed());
    if (OnlineMapURL.trimmed().isEmpty())
        return fail(QStringLiteral("Es ist kein Kartendienst eingestellt."));
    if (!service.isValid() || service.scheme() != u"https" || service.host().isEmpty())
        return fail(QStringLiteral("Die Adresse des Kartendienstes ist keine gültige https-Adresse."));
    // A query or fragment in the setting is dropped, so the result continues as "?&size=640x480".
    QString request = service.toString(QUrl::RemoveQuery | QUrl::RemoveFragment) + QChar('?');
    request += QStringLiteral("&size=%1x%2").arg(ImageSize.width()).arg(ImageSize.height());
    request += QStringLiteral("&format=%1").arg(QStringLiteral("PNG"));
    request += QStringLiteral("&maptype=%1").arg(QStringLiteral("terrain"));
    TGeoConverter converter(KMLSystem, KMLDatum);
    int markers = 0;
    QString lastError;
    for (int32_t i = 0; i < P.Count(); ++i) {
        const TProfil* p = P.Profil(i);
        const double east = KMLField == 0 ? p->X() : p->Rechts(), north = KMLField == 0 ? p->Y() : p->Hoch();
        // A zero in either coordinate counts as not set, so such a borehole gets no marker.
        if (east == 0 || north == 0) continue;
        double lon = 0, lat = 0;
        if (!converter.Convert(east, north, lon, lat)) {
            // One borehole that cannot be converted does not spoil the map; its text is reported
            // only if no marker is left at all.
            lastError = converter.ErrorText();
            continue;
        }
        // The icon is written once, before the first marker; each borehole then appends its own
        // "|shadow:false|lat,lon" to the same parameter. Latitude comes first, although Convert
        // returns longitude first.
        if (markers++ == 0)
            request += QStringLiteral("&markers=icon:") +
                       QString::fromLatin1(QUrl::toPercentEncoding(MarkerIconURL.trimmed(), ":/"));
        request += QStringLiteral("|shadow:false|%1,%2").arg(coordinate(lat), coordinate(lon));
    }
    if (markers == 0)
        return fail(lastError.isEmpty() ? QStringLiteral("Keine Bohrung hat Koordinaten.") : lastError);
    request += QStringLiteral("&sensor=false");
    return request;
}

bool GetGoogleMap(TProject& P, QImage& Dest, QSize ImageSize, QString* Reason) {
    const QString request = OnlineMapRequest(P, ImageSize, Reason);
    // OnlineMapRequest has already filled Reason.
    if (request.isEmpty()) return false;
    auto fail = [&](const QString& Text) {
        if (Reason) *Reason = Text;
        return false;
    };
    QNetworkAccessManager manager;
    QNetworkRequest r{QUrl(request)};
    r.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Mozilla/3.0"));
    // A redirect therefore arrives as an ordinary reply and fails the test for status 200 below.
    r.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // This limit concerns a transfer that stalls; the single-shot timer below bounds the whole
    // request, even if data keeps trickling in.
    r.setTransferTimeout(OnlineMapTimeoutMs);
    if (!extraCertificates().isEmpty()) {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        // Added to the default authorities, which stay valid.
        ssl.addCaCertificates(extraCertificates());
        r.setSslConfiguration(ssl);
    }
    QNetworkReply* reply = manager.get(r);
    QByteArray data;
    bool tooLarge = false;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, reply, &QNetworkReply::abort);
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        data += reply->readAll();
        if (data.size() > OnlineMapMaxBytes) {
            // Set before abort, which ends the reply with an error of its own; the flag lets the
            // size be reported as the cause.
            tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(OnlineMapTimeoutMs);
    // If the reply had already finished, the quit signal would be gone and the loop would not end.
    if (!reply->isFinished()) {
        // the window's events run while the map loads: nothing may close the project meanwhile
        TProjectInUse inUse;
        loop.exec();
    }
    // Fetches what arrived after the last readyRead; an aborted oversized reply is not read
    // further.
    if (!tooLarge) data += reply->readAll();
    const QNetworkReply::NetworkError error = reply->error();
    const QString errorText = reply->errorString();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    reply->deleteLater();
    // The size is tested again because the last read did not pass through the handler.
    if (tooLarge || data.size() > OnlineMapMaxBytes)
        return fail(QStringLiteral("Die Antwort des Kartendienstes ist zu groß."));
    if (error != QNetworkReply::NoError)
        return fail(QStringLiteral("Die Karte konnte nicht geladen werden: %1").arg(errorText));
    if (status != 200)
        return fail(QStringLiteral("Der Kartendienst antwortet mit dem Status %1.").arg(status));
    // Decoded into a local image, so Dest keeps its old picture on failure.
    QImage image;
    if (!image.loadFromData(data, "PNG"))
        return fail(QStringLiteral("Die Antwort des Kartendienstes ist kein PNG-Bild."));
    Dest = image;
    return true;
}

} // namespace kv
