/*
 * Serves one canned HTTPS answer to a test client on the loopback address. The constructor has
 * openssl write a key and a certificate into a temporary directory, loads both into the server's
 * TLS configuration and starts listening. Each connection then collects its request until the
 * header ends, records the request line and is answered from Body and ContentType as they stand at
 * that moment, so a test may set them after construction. The work is driven by Qt signals, so an
 * event loop must run while a client talks to it.
 */
#pragma once
// A one-page HTTPS server on 127.0.0.1 for tests: a self-signed certificate made with openssl for the
// test alone, one fixed answer to every GET, and the request lines it was sent.

#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace kv::test {

class THttpsTestServer {
public:
    /// Makes the certificate and listens; Ok() tells whether that worked (openssl is needed).
    THttpsTestServer() {
        const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
        // Each early return leaves FOk false, so a test can ask Ok() and skip when the tool is
        // missing.
        if (openssl.isEmpty() || !FDir.isValid()) return;
        QProcess p;
        p.start(openssl, {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                          QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"),
                          FDir.filePath(QStringLiteral("key.pem")), QStringLiteral("-out"),
                          FDir.filePath(QStringLiteral("cert.pem")), QStringLiteral("-days"),
                          QStringLiteral("1"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                          QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1")});
        if (!p.waitForFinished(60000) || p.exitCode() != 0) return;
        QFile certFile(FDir.filePath(QStringLiteral("cert.pem"))),
            keyFile(FDir.filePath(QStringLiteral("key.pem")));
        if (!certFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly)) return;
        Certificate = QSslCertificate(certFile.readAll(), QSsl::Pem);
        const QSslKey key(keyFile.readAll(), QSsl::Rsa, QSsl::Pem);
        QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
        conf.setLocalCertificate(Certificate);
        conf.setPrivateKey(key);
        FServer.setSslConfiguration(conf);
        QObject::connect(&FServer, &QTcpServer::pendingConnectionAvailable, [this] {
            while (QTcpSocket* s = FServer.nextPendingConnection()) {
                // The request may arrive in several pieces, so the buffer lives on the heap as
                // long as the socket does; the disconnected handler below frees it.
                auto* buffer = new QByteArray;
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, buffer] {
                    *buffer += s->readAll();
                    if (!buffer->contains("\r\n\r\n")) return;
                    Requests << QString::fromLatin1(buffer->left(buffer->indexOf("\r\n")));
                    s->write("HTTP/1.1 200 OK\r\nContent-Type: " + ContentType + "\r\nContent-Length: " +
                             QByteArray::number(Body.size()) + "\r\nConnection: close\r\n\r\n" + Body);
                    // Closes only after the pending bytes of the answer are written.
                    s->disconnectFromHost();
                });
                QObject::connect(s, &QTcpSocket::disconnected, s, [s, buffer] {
                    delete buffer;
                    s->deleteLater();
                });
            }
        });
        // Port 0 lets the system pick a free port, which Url() reads back from the server.
        FOk = FServer.listen(QHostAddress::LocalHost, 0);
    }

    bool Ok() const { return FOk; }
    QString Url(const QString& Path = QStringLiteral("/maps/api/staticmap")) const {
        return QStringLiteral("https://127.0.0.1:%1%2").arg(FServer.serverPort()).arg(Path);
    }

    // Self-signed, so a client has to be given it as trusted before the handshake succeeds.
    QSslCertificate Certificate;
    QByteArray Body;
    QByteArray ContentType = "image/png";
    QStringList Requests;

private:
    QTemporaryDir FDir;
    QSslServer FServer;
    bool FOk = false;
};

} // namespace kv::test
