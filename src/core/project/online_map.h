#pragma once
// Trust for the online map's HTTPS requests beyond the system's certificate authorities (a test's own
// authority, a company proxy's). Empty by default.

#include <QList>
#include <QSslCertificate>
#include <QString>

namespace kv {

/// Settings (Program/"OnlineMapURL", Program/"MarkerIconURL"): the address of the static online-map
/// service (https; empty: no map service, nothing is fetched) and of the marker icon of the online map
/// and of the KML style.
extern QString OnlineMapURL;
extern QString MarkerIconURL;

void SetOnlineMapExtraCertificates(const QList<QSslCertificate>& Certificates);

/// The limits of a map request: the response is dropped when it grows beyond MaxBytes or takes longer
/// than TimeoutMs.
constexpr qint64 OnlineMapMaxBytes = 4 * 1024 * 1024;
constexpr int OnlineMapTimeoutMs = 15000;

} // namespace kv
