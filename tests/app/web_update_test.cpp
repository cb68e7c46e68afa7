// The update dialog against a local HTTPS server whose certificate only the test trusts.
#include "app/web_update_dialog.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QSignalSpy>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kv::app;

namespace {

// The version is packed in fields of 16 bits: 7 in the highest, then 0, then 5, with the lowest
// left at zero. This is 7.0.5, the installed version that the dialogs compare with.
constexpr uint64_t Version7050 = (uint64_t(7) << 48) | (uint64_t(0) << 32) | (uint64_t(5) << 16);

/// Answers every request with Body; counts the requests it read.
class HttpsServer {
public:
    QByteArray Body;
    int Requests = 0;
    QSslCertificate Certificate;

    // Needs the openssl command on the machine. It returns false if the command, a file or the
    // listening fails, so the suite stops there instead of failing later in each dialog.
    bool Start(const QString& Folder) {
        const QString key = QDir(Folder).filePath(QStringLiteral("key.pem"));
        const QString cert = QDir(Folder).filePath(QStringLiteral("cert.pem"));
        QProcess openssl;
        // Makes a self-signed certificate. The key stays without a pass phrase so that it can be
        // read below, and the address stands in subjectAltName because a client compares the host
        // it connects to with that entry.
        openssl.start(QStringLiteral("openssl"),
                      {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert, "-days",
                       "2", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"});
        // A command that cannot be started also ends here, as the wait then returns false.
        if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0) return false;
        QFile k(key), c(cert);
        if (!k.open(QIODevice::ReadOnly) || !c.open(QIODevice::ReadOnly)) return false;
        // Kept for the dialogs, which have to add it to the authorities they accept.
        Certificate = QSslCertificate(c.readAll(), QSsl::Pem);
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setLocalCertificate(Certificate);
        config.setPrivateKey(QSslKey(k.readAll(), QSsl::Rsa, QSsl::Pem));
        // The clients have no certificate of their own, so the server does not ask for one.
        config.setPeerVerifyMode(QSslSocket::VerifyNone);
        FServer.setSslConfiguration(config);
        QObject::connect(&FServer, &QTcpServer::pendingConnectionAvailable, [this] {
            // One signal may stand for several waiting connections, so the loop takes them until
            // none is left.
            while (QTcpSocket* s = FServer.nextPendingConnection())
                serve(s);
        });
        // Port 0 lets the system choose a free one, and Address asks for the real number
        // afterwards. It is therefore valid only once the server listens.
        return FServer.listen(QHostAddress::LocalHost, 0);
    }
    QString Address() const { return QStringLiteral("https://127.0.0.1:%1").arg(FServer.serverPort()); }

private:
    void serve(QTcpSocket* S) {
        // A request may arrive in several pieces. The buffer is shared with the handler and lives
        // as long as the connection to it.
        auto request = std::make_shared<QByteArray>();
        QObject::connect(S, &QTcpSocket::readyRead, S, [this, S, request] {
            *request += S->readAll();
            // The empty line ends the header. Until it has come the handler just collects, so a
            // request in pieces is counted and answered once.
            if (!request->contains("\r\n\r\n")) return;
            ++Requests;
            // Body is read at the moment of the answer, so a test can change it between two
            // requests to the same server.
            S->write("HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nConnection: close\r\nContent-Length: " +
                     QByteArray::number(Body.size()) + "\r\n\r\n" + Body);
            // Closes after the pending bytes have been written, so the answer is not cut short.
            S->disconnectFromHost();
        });
        // Nobody else owns the socket, so it removes itself once the connection has ended.
        QObject::connect(S, &QTcpSocket::disconnected, S, &QObject::deleteLater);
    }
    QSslServer FServer;
};

// Holds two decoys ahead of the right entry: another product with 7.9.9, and the right product
// with 6.9.9. A search that ignores the name or the main version would report one of those instead
// of 7.0 with the given build. Host goes in without a scheme.
QByteArray webinfo(int Build, const QByteArray& News = {}, const QByteArray& Host = "127.0.0.1") {
    return "<?xml version=\"1.0\"?>\n<webinfo><Software>"
           "<Product><Name>Andere</Name><Release><Mainversion>7</Mainversion><Minversion>9</Minversion>"
           "<Build>9</Build></Release></Product>"
           "<Product><Name>Koral Vist</Name>"
           "<Release><Mainversion>6</Mainversion><Minversion>9</Minversion><Build>9</Build></Release>"
           "<Release><Mainversion>7</Mainversion><Minversion>0</Minversion><Build>" +
           QByteArray::number(Build) + "</Build><DownloadURL>" + Host +
           "/pakete/kv706.zip</DownloadURL>"
           "<Instructions>Setup starten</Instructions><Description>Fehlerbehebungen</Description></Release>"
           "</Product></Software>" +
           News + "</webinfo>";
}

class WebUpdate : public ::testing::Test {
protected:
    // One server serves the whole suite, because making the key pair for each test would be slow.
    // Body and Requests are shared as well, so tests set the first and compare the second with its
    // earlier value.
    static void SetUpTestSuite() {
        Folder = new QTemporaryDir;
        Server = new HttpsServer;
        ASSERT_TRUE(Server->Start(Folder->path()));
    }
    static void TearDownTestSuite() {
        delete Server;
        delete Folder;
    }
    std::unique_ptr<TUpdateDialog> dialog(const QString& Address, bool Trusting = true) {
        auto d = std::make_unique<TUpdateDialog>(Address, Version7050, QStringLiteral("Koral Vist"),
                                                 QDir(Folder->path()).filePath(QStringLiteral("Terravon")));
        // The certificate is added to this dialog alone. One created with Trusting set to false
        // meets the same server and has to reject it.
        if (Trusting) d->SslConfiguration.addCaCertificate(Server->Certificate);
        return d;
    }
    /// Clicks "Auf Updates prüfen" and waits for the answer.
    static void check(TUpdateDialog& D) {
        // The spy exists before the click, because the signal may come during the click itself
        // when nothing is fetched. Waiting without looking first would then run into the timeout.
        QSignalSpy done(&D, &TUpdateDialog::CheckFinished);
        emit D.AdvPanel1->linkActivated(QStringLiteral("updateinfo"));
        if (done.isEmpty()) ASSERT_TRUE(done.wait(20000));
    }
    static inline QTemporaryDir* Folder = nullptr;
    static inline HttpsServer* Server = nullptr;
};

TEST_F(WebUpdate, ANewerBuildOffersTheDownloadAndTheNewsAsText) {
    // The first message is escaped twice: &amp;amp; is read from the XML as &amp; and escaped
    // again for the panel, so it looks the same there. The second mixes a CDATA section, whose tag
    // has to appear as text, with a real element, of which only the words remain.
    Server->Body = webinfo(6, "<News><Message>Neu: &lt;b&gt;fett&lt;/b&gt; &amp;amp; mehr</Message>"
                              "<FurtherInfoURL>example.org/news</FurtherInfoURL></News>"
                              "<News><Message><![CDATA[<a href=\"x\">Zweite</a>]]> <i>kursiv</i></Message>"
                              "<FurtherInfoURL>http://example.org/x</FurtherInfoURL></News>");
    auto d = dialog(Server->Address());
    QList<QUrl> opened;
    // Collects the addresses in place of a browser.
    d->OpenUrl = [&](const QUrl& U) {
        opened << U;
        return true;
    };
    check(*d);
    const QString info = d->PanelInfo->text();
    EXPECT_TRUE(info.contains("Version auf dem Server:<BR><B>Koral Vist 7.0.6</B>")) << info.toStdString();
    EXPECT_TRUE(info.contains("<A href=\"downloadupdate\">Jetzt herunterladen</A>"));
    EXPECT_TRUE(info.contains("https://127.0.0.1/pakete/kv706.zip"));
    EXPECT_TRUE(info.contains("Fehlerbehebungen"));
    EXPECT_TRUE(QFile::exists(QDir(d->Dir).filePath("webinfo.xml")));
    // the news: markup of the server shown as text
    EXPECT_FALSE(d->PanelNews->isHidden());
    const QString news = d->PanelNews->text();
    EXPECT_TRUE(news.contains("Neu: &lt;b&gt;fett&lt;/b&gt; &amp;amp; mehr <A href=\"0\">Mehr...</A>"))
        << news.toStdString();
    EXPECT_TRUE(
        news.contains("&lt;a href=&quot;x&quot;&gt;Zweite&lt;/a&gt; kursiv <A href=\"1\">Mehr...</A>"));
    // links open over HTTPS only; a link with another scheme and a number past the list do nothing
    d->LinkClicked("0");
    d->LinkClicked("1");
    d->LinkClicked("3");
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl("https://example.org/news"));
}

// The server offers 5 and 5 is installed. An equal build must not count as newer, and without news
// entries that panel stays hidden.
TEST_F(WebUpdate, TheSameBuildNeedsNoUpdate) {
    Server->Body = webinfo(5);
    auto d = dialog(Server->Address());
    check(*d);
    EXPECT_TRUE(
        d->PanelInfo->text().contains("<B>Koral Vist 7.0.5</B><BR><BR>Version auf dem Server:<BR><B>Koral "
                                      "Vist 7.0.5</B><BR><BR>Kein Update notwendig!"));
    EXPECT_FALSE(d->PanelInfo->text().contains("downloadupdate"));
    EXPECT_TRUE(d->PanelNews->isHidden());
}

TEST_F(WebUpdate, OtherAnswersOfTheServer) {
    // Trusting tells whether the dialog accepts the certificate, and Shown is the text expected in
    // the info panel.
    const struct {
        const char* Name;
        QByteArray Body;
        bool Trusting;
        const char* Shown;
    } cases[] = {
        {"no release for main version 7",
         "<webinfo><g><Product><Name>Koral "
         "Vist</Name><Release><Mainversion>6</Mainversion></Release></Product></g>"
         "</webinfo>",
         true, "Kein Updateinformationen zu dieser Programmversion auf dem Server vorhanden."},
        {"malformed", "<webinfo><g><Product><Name>Koral Vist</Name></g>", true,
         "Die Updateinformationen sind fehlerhaft."},
        {"outside entity",
         "<?xml version=\"1.0\"?><!DOCTYPE w [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
         "<webinfo><News><Message>&x;</Message></News></webinfo>",
         true, "Die Updateinformationen sind fehlerhaft."},
        {"certificate not trusted", webinfo(6), false, "Download der Updateinformationen fehlgeschlagen."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Server->Body = c.Body;
        // The case without trust gets a body that would offer build 6. If the download link is
        // missing, it is the refused connection and not the content that kept it away.
        auto d = dialog(Server->Address(), c.Trusting);
        check(*d);
        EXPECT_TRUE(d->PanelInfo->text().contains(QString::fromUtf8(c.Shown)))
            << d->PanelInfo->text().toStdString();
        EXPECT_FALSE(d->PanelInfo->text().contains("downloadupdate"));
        // Entries of the file named by the entity usually start with root:, so the word would give
        // away that the entity had been resolved.
        EXPECT_FALSE(d->PanelNews->text().contains("root:"));
    }
}

// An information file nested without end, or one whose entities would expand a small file, is refused
// before it is read (the tree of a deep one would be freed by one call per level).
TEST(WebInfo, DeepOrExpandingDocumentsAreRefused) {
    const int depth = 100000;
    QByteArray deep = "<webinfo>";
    for (int i = 0; i < depth; ++i)
        deep += "<a>";
    deep += "x";
    for (int i = 0; i < depth; ++i)
        deep += "</a>";
    deep += "</webinfo>";
    // 1000 references to an entity of 4000 characters make 4 million characters out of a document
    // of about 7 KB.
    QByteArray bomb = "<!DOCTYPE w [<!ENTITY e \"" + QByteArray(4000, 'e') + "\">]><webinfo><News><Message>";
    for (int i = 0; i < 1000; ++i)
        bomb += "&e;";
    bomb += "</Message></News></webinfo>";
    for (const QByteArray& doc : {deep, bomb}) {
        // A new root for each document, so the check for no children shows that the refused one
        // left no partial tree behind.
        TWebInfoNode root;
        QString error;
        EXPECT_FALSE(ParseWebInfo(doc, root, &error));
        EXPECT_TRUE(error.contains(QStringLiteral("Zeile"))) << error.toStdString();
        EXPECT_TRUE(root.Children.isEmpty());
    }
    TWebInfoNode root;
    // An ordinary document must still pass, so the limits do not simply refuse everything.
    EXPECT_TRUE(ParseWebInfo(webinfo(6), root));
}

TEST_F(WebUpdate, WithoutASecureServerNothingIsFetched) {
    Server->Body = webinfo(6);
    // The counter runs through the whole suite, so the test compares it with this value and not
    // with zero.
    const int before = Server->Requests;
    // The same port with the scheme changed: the server is there and would count a request that it
    // could read.
    const QString plainHttp = QString(Server->Address()).replace("https://", "http://");
    // An address without any scheme is refused as well. Here nothing is added to it, unlike with
    // the links inside the information file.
    for (const QString& address : {QString(), plainHttp, QStringLiteral("127.0.0.1:1")}) {
        auto d = dialog(address);
        EXPECT_TRUE(d->InfoUrl().isEmpty());
        // The check still reports that it has finished, although there was nothing to fetch.
        check(*d);
        EXPECT_TRUE(d->PanelInfo->text().contains(address.isEmpty() ? "Es ist kein Update-Server eingestellt."
                                                                    : "muss mit https:// angegeben sein"));
    }
    EXPECT_EQ(Server->Requests, before);
}

TEST_F(WebUpdate, ThePackageIsSavedIntoTheChosenFolderAndNotStarted) {
    Server->Body = webinfo(6, {}, Server->Address().mid(8).toUtf8());
    auto d = dialog(Server->Address());
    check(*d);
    QTemporaryDir target;
    d->ChooseFolder = [&] { return target.path(); };
    QStringList errors;
    d->ShowError = [&](const QString& T) { errors << T; };
    QSignalSpy done(d.get(), &TUpdateDialog::DownloadFinished);
    d->LinkClicked("downloadupdate");
    ASSERT_TRUE(done.wait(20000));
    const QString file = done.at(0).at(0).toString();
    // The name is the last part of the download address, placed in the folder the user chose.
    EXPECT_EQ(file, QDir(target.path()).filePath("kv706.zip"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), Server->Body);
    // No right to execute may be set on the saved file.
    EXPECT_FALSE(f.permissions() & (QFile::ExeOwner | QFile::ExeUser));
    EXPECT_TRUE(errors.isEmpty());

    // a failed download leaves no file behind and is reported
    auto untrusting = dialog(Server->Address(), false);
    // This dialog could not fetch the information itself, so it is handed over directly. That
    // gives it the download link, and the failure is then down to the download alone.
    untrusting->ShowWebInfo(Server->Body);
    QTemporaryDir other;
    untrusting->ChooseFolder = [&] { return other.path(); };
    // Both dialogs write to the same list. It was empty after the first download, so the one entry
    // checked below belongs to this one.
    untrusting->ShowError = d->ShowError;
    QSignalSpy failed(untrusting.get(), &TUpdateDialog::DownloadFinished);
    untrusting->LinkClicked("downloadupdate");
    ASSERT_TRUE(failed.wait(20000));
    // An empty name in the signal is the sign of a failure.
    EXPECT_EQ(failed.at(0).at(0).toString(), QString());
    EXPECT_EQ(QDir(other.path()).entryList(QDir::Files), QStringList());
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith("Download fehlgeschlagen"));
}

TEST(WebInfo, ReleaseSearchAndAddresses) {
    TWebInfoNode doc;
    ASSERT_TRUE(ParseWebInfo(webinfo(6), doc));
    TUpdateProgramm p;
    // The main version, the name and the document must all fit. A null document is a search
    // without a result and not an error.
    EXPECT_FALSE(p.FindProgram("Koral Vist", 8, &doc));
    EXPECT_FALSE(p.FindProgram("Fremd", 7, &doc));
    EXPECT_FALSE(p.FindProgram("Koral Vist", 7, nullptr));
    ASSERT_TRUE(p.FindProgram("Koral Vist", 7, &doc));
    EXPECT_EQ(p.fBuild, 6);
    // The address is kept as it stands in the document, without a scheme; adding one is left to
    // SecureUrl.
    EXPECT_EQ(p.fDownloadURL, "127.0.0.1/pakete/kv706.zip");

    // A missing scheme becomes https and the blank is encoded as %20.
    EXPECT_EQ(SecureUrl("host.de/a b"), QUrl("https://host.de/a%20b"));
    EXPECT_EQ(SecureUrl("https://host.de/x"), QUrl("https://host.de/x"));
    // Refused with an empty address: no text at all, another scheme, a user name with password,
    // and a path without a host.
    for (const char* bad : {"", "http://host.de/x", "ftp://host.de", "user:pw@host.de/x", "/nur/pfad"})
        EXPECT_TRUE(SecureUrl(bad).isEmpty()) << bad;
}

} // namespace
