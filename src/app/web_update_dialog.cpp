/*
 * Fetches an XML file from the update server, compares its release with the running program and
 * lets the user download the package. A click in a panel goes to LinkClicked, which starts either
 * the check (CheckForUpdates, fetchFinished, ShowWebInfo) or downloadUpdate. ShowWebInfo fills
 * UpdateProgram and NewsList, and the links it writes refer back to these two, so a later click
 * acts on what the last check stored. Both transfers run asynchronously through get and end in a
 * finished handler that emits the matching signal. Text from the server is escaped before it
 * enters a rich-text panel, and its addresses pass through SecureUrl before use.
 */
#include "app/web_update_dialog.h"

#include "core/foundation/kvd_types.h"
#include "core/foundation/xml_reader_check.h"

#include "platform/rtl/atomic_save.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/reason_text.h"
#include "platform/rtl/regular_file.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProgressDialog>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>
#include <QXmlStreamReader>
#include <memory>

namespace kv::app {

namespace {

/// The information file is small; anything larger is no information file.
constexpr qint64 MaxInfoSize = 1 << 20;

// Opens the font span that FontClose must end; each panel text is put together between the two.
const QString FontOpen = QStringLiteral("<span style=\"font-family:Tahoma; font-size:9pt\">");
const QString FontClose = QStringLiteral("</span>");

// Escapes first and adds the line breaks afterwards; the other way round the <BR> would be escaped
// too. The text "a<b", a newline and "c" becomes "a&lt;b<BR>c".
QString plain(const QString& Text) {
    return Text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<BR>"));
}

QLabel* panel(QWidget* Parent, const char* Name) {
    auto* l = new QLabel(Parent);
    l->setObjectName(QString::fromLatin1(Name));
    l->setTextFormat(Qt::RichText);
    l->setWordWrap(true);
    // With this off the label emits linkActivated instead of opening the address, so every click
    // reaches LinkClicked and is checked there.
    l->setOpenExternalLinks(false);
    l->setTextInteractionFlags(Qt::TextBrowserInteraction);
    l->setFrameShape(QFrame::StyledPanel);
    l->setMargin(6);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

} // namespace

// The result points into Children, so it holds only as long as this node lives and its Children
// stay unchanged.
const TWebInfoNode* TWebInfoNode::Child(const QString& ChildName) const {
    for (const TWebInfoNode& c : Children)
        if (c.Name == ChildName) return &c;
    return nullptr;
}

QString TWebInfoNode::ChildText(const QString& ChildName) const {
    const TWebInfoNode* c = Child(ChildName);
    return c ? c->Text : QString();
}

// Spaces and line breaks around the number are dropped. A number too large for 32 bits also gives
// 0, so a caller cannot tell a missing number from a real 0.
int32_t TWebInfoNode::ChildInt(const QString& ChildName) const {
    bool ok = false;
    const int32_t v = ChildText(ChildName).trimmed().toInt(&ok);
    return ok ? v : 0;
}

// Builds the tree with a stack of the elements still open: a start tag pushes a node, its end tag
// pops it and hangs it into the node below. Root is emptied first and again on failure, so a
// caller never sees half a tree.
bool ParseWebInfo(const QByteArray& Bytes, TWebInfoNode& Root, QString* Error) {
    Root = TWebInfoNode();
    // a document nested without end or declaring entities is refused before it is read; outside
    // entities are never fetched
    try {
        CheckXmlDocument(Bytes);
    } catch (const EReadError& e) {
        if (Error) *Error = ReasonText(e);
        return false;
    }
    QXmlStreamReader xml(Bytes);
    std::vector<TWebInfoNode> stack;
    bool haveRoot = false;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            // The name is copied into a QString because the reader's view of it ends with the next
            // readNext.
            stack.push_back(TWebInfoNode{xml.name().toString(), {}, {}});
            break;
        case QXmlStreamReader::Characters:
            // an element's text is all the text within it, that of its children included
            for (TWebInfoNode& open : stack)
                open.Text += xml.text();
            break;
        case QXmlStreamReader::EndElement: {
            // The node is moved out before pop_back destroys its place on the stack. The reader
            // reports an end tag only for an element that is open, so the stack is not empty here.
            TWebInfoNode node = std::move(stack.back());
            stack.pop_back();
            if (stack.empty()) {
                // An empty stack means the document element itself has closed.
                Root = std::move(node);
                haveRoot = true;
            } else {
                // A node joins its parent only once it is complete; siblings close in document
                // order, so Children keeps that order.
                stack.back().Children.push_back(std::move(node));
            }
            break;
        }
        default:
            break;
        }
    }
    // atEnd is also true after an error, so the loop ends the same way for a complete and for a
    // broken document, and only this test tells them apart. A document cut off in the middle
    // counts as an error.
    if (xml.hasError() || !haveRoot) {
        if (Error) *Error = xml.hasError() ? ReasonText(xml.errorString()) : QStringLiteral("Kein Dokumentelement");
        Root = TWebInfoNode();
        return false;
    }
    return true;
}

// Looks at the grandchildren of the document element whatever they and their parents are called; a
// product is known by its Name text alone. The fields are written only on a match, so a false
// result leaves them as they were.
bool TUpdateProgramm::FindProgram(const QString& ProductName, int32_t MainVersion,
                                  const TWebInfoNode* Document) {
    if (!Document) return false;
    for (const TWebInfoNode& group : Document->Children)
        for (const TWebInfoNode& product : group.Children) {
            // The comparison is exact, in case and in surrounding spaces.
            if (product.ChildText(QStringLiteral("Name")) != ProductName) continue;
            for (const TWebInfoNode& release : product.Children) {
                if (release.Name != QLatin1String("Release")) continue;
                // A product without this main version does not end the search: a later product of
                // the same name may still have it.
                if (release.ChildInt(QStringLiteral("Mainversion")) != MainVersion) continue;
                fMainVersion = MainVersion;
                fMinVersion = release.ChildInt(QStringLiteral("Minversion"));
                fBuild = release.ChildInt(QStringLiteral("Build"));
                // Stored as the server wrote it; each use has to pass it through SecureUrl.
                fDownloadURL = release.ChildText(QStringLiteral("DownloadURL"));
                fInstructions = release.ChildText(QStringLiteral("Instructions"));
                fDescripton = release.ChildText(QStringLiteral("Description"));
                return true;
            }
        }
    return false;
}

QUrl SecureUrl(const QString& HostAndPath) {
    QString text = HostAndPath.trimmed();
    if (text.isEmpty()) return {};
    if (text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        text = text.mid(8);
    else if (text.contains(QLatin1String("://")))
        return {};
    const QUrl url(QStringLiteral("https://") + text, QUrl::TolerantMode);
    // User information is refused because in "name@host" the real host is the part after the sign,
    // which a reader of the address can easily miss.
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty()) return {};
    return url;
}

TUpdateDialog::TUpdateDialog(const QString& Server, uint64_t Version, const QString& ProductName,
                             const QString& Dir_, QWidget* Parent)
    : QDialog(Parent), Dir(Dir_), fProductName(ProductName), FServer(Server.trimmed()) {
    setObjectName(QStringLiteral("UpdateDialog"));
    setWindowTitle(QStringLiteral("Terravon Software Update"));
    SslConfiguration = QSslConfiguration::defaultConfiguration();
    FMainV = int((Version >> 48) & 0xFFFF);
    FMinV = int((Version >> 32) & 0xFFFF);
    FRel = int((Version >> 16) & 0xFFFF);
    FBuild = int(Version & 0xFFFF);
    const QString versionText = QStringLiteral("%1.%2.%3.%4").arg(FMainV).arg(FMinV).arg(FRel).arg(FBuild);
    CurVersion = QStringLiteral("%1 V. %2").arg(fProductName, versionText);

    auto* layout = new QVBoxLayout(this);
    AdvPanel1 = panel(this, "AdvPanel1");
    AdvPanel1->setText(FontOpen +
                       QStringLiteral("Stellen Sie sicher das der Computer mit dem Intenet verbunden ist und "
                                      "klicken Sie auf nachstehenden Link:<BR><BR><A href=\"updateinfo\">Auf "
                                      "Updates prüfen</A>") +
                       FontClose);
    PanelInfo = panel(this, "PanelInfo");
    PanelInfo->setText(
        FontOpen +
        QStringLiteral("Ihre Programmversion:<BR><B>%1 %2</B>").arg(plain(fProductName), plain(versionText)) +
        FontClose);
    PanelNews = panel(this, "PanelNews");
    PanelNews->setVisible(false);
    for (QLabel* l : {AdvPanel1, PanelInfo, PanelNews}) {
        // All three panels share one handler, so the link targets must differ between panels: two
        // fixed words and the plain numbers of the news.
        connect(l, &QLabel::linkActivated, this, &TUpdateDialog::LinkClicked);
        layout->addWidget(l);
    }
    layout->addStretch(1);
    auto* close = new QPushButton(QStringLiteral("Schließen"), this);
    close->setObjectName(QStringLiteral("BtnClose"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(close, 0, Qt::AlignRight);
    resize(440, 460);
    FNet = new QNetworkAccessManager(this);
    FNet->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

TUpdateDialog::~TUpdateDialog() = default;

// Leaves the font span open; setInfo adds the body and closes it.
QString TUpdateDialog::infoHead() const {
    return FontOpen + QStringLiteral("Ihre Programmversion:<BR><B>") + plain(CurVersion) +
           QStringLiteral("</B>");
}

// Body is taken as markup, so callers must pass foreign text through plain first.
void TUpdateDialog::setInfo(const QString& Body) {
    PanelInfo->setText(infoHead() + Body + FontClose);
}

QUrl TUpdateDialog::InfoUrl() const {
    const QUrl server(FServer, QUrl::StrictMode);
    if (!server.isValid() || server.scheme() != QLatin1String("https") || server.host().isEmpty()) return {};
    QUrl url = server;
    QString path = url.path();
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    url.setPath(path + QStringLiteral("/webinfo/webinfo.xml"));
    // A query or fragment in the setting would otherwise be carried over to the file's address.
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

// The one place where requests are made, so the information file and the package get the same TLS,
// redirect and timeout rules.
QNetworkReply* TUpdateDialog::get(const QUrl& Url) {
    QNetworkRequest request(Url);
    QSslConfiguration ssl = SslConfiguration;
    // Set on a copy just before use, so verification is on even if SslConfiguration was changed to
    // something else.
    ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
    request.setSslConfiguration(ssl);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // In milliseconds: a transfer with no progress for 30 seconds is aborted and ends in the
    // finished handler with an error.
    request.setTransferTimeout(30000);
    return FNet->get(request);
}

// Every way out leads to one CheckFinished: at once when there is no usable address, otherwise
// from fetchFinished.
void TUpdateDialog::CheckForUpdates() {
    if (FServer.isEmpty()) {
        setInfo(QStringLiteral("<BR><BR>Es ist kein Update-Server eingestellt."));
        emit CheckFinished();
        return;
    }
    const QUrl url = InfoUrl();
    if (url.isEmpty()) {
        setInfo(QStringLiteral("<BR><BR>Der Update-Server muss mit https:// angegeben sein: ") +
                plain(FServer));
        emit CheckFinished();
        return;
    }
    QNetworkReply* reply = get(url);
    // Stops an oversized answer while it is still arriving. The abort makes the reply finish with
    // an error, so fetchFinished reports it like any failed download.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 Received, qint64) {
        if (Received > MaxInfoSize) reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { fetchFinished(reply); });
}

void TUpdateDialog::fetchFinished(QNetworkReply* Reply) {
    // Deleted later, not here, because this runs inside a signal of the reply itself.
    Reply->deleteLater();
    // The reply's address is the one after redirects, so the scheme is tested again here. A
    // network error, a wrong scheme and an empty answer all become empty bytes and share one
    // message.
    const QByteArray bytes =
        Reply->error() == QNetworkReply::NoError && Reply->url().scheme() == QLatin1String("https")
            ? Reply->readAll()
            : QByteArray();
    if (bytes.isEmpty() || bytes.size() > MaxInfoSize) {
        setInfo(QStringLiteral("<BR><BR>Download der Updateinformationen fehlgeschlagen."));
        emit CheckFinished();
        return;
    }
    // kept for the user to look at, never run
    // (a file of the program's own: never written through a link at its name)
    if (!Dir.isEmpty() && QDir().mkpath(Dir)) {
        try {
            // Written before the content is parsed, so a faulty file is kept as well.
            SaveSideFileAtomically(QDir(Dir).filePath(QStringLiteral("webinfo.xml")), bytes.constData(),
                                   bytes.size(), QStringLiteral("%1 %2"), QStringLiteral("%1 %2"));
        } catch (const EStreamError&) {
            // only a copy to look at: the news are shown all the same
        }
    }
    // The signal comes after the panels, NewsList and UpdateProgram are up to date, so a listener
    // can read them.
    ShowWebInfo(bytes);
    emit CheckFinished();
}

// News and release are independent: the news are shown even if the server has no release for this
// program.
void TUpdateDialog::ShowWebInfo(const QByteArray& Bytes) {
    TWebInfoNode doc;
    if (!ParseWebInfo(Bytes, doc)) {
        // The old news go together with their panel, so no number of an earlier check stays valid.
        NewsList.clear();
        PanelNews->setVisible(false);
        setInfo(QStringLiteral("<BR><BR>Die Updateinformationen sind fehlerhaft."));
        return;
    }
    // the news
    NewsList.clear();
    for (const TWebInfoNode& c : doc.Children)
        if (c.Name == QLatin1String("News"))
            NewsList.push_back(
                {c.ChildText(QStringLiteral("Message")), c.ChildText(QStringLiteral("FurtherInfoURL"))});
    if (!NewsList.isEmpty()) {
        QString text = FontOpen + QStringLiteral("<b>Allgemeine Informationen</b>");
        // The link carries only the item's index in NewsList. The number is filled into the link
        // part alone, so a percent sign in the news text is left as it is.
        for (int i = 0; i < NewsList.size(); ++i)
            text += QStringLiteral("<BR>") + plain(NewsList[i].FText) +
                    QStringLiteral(" <A href=\"%1\">Mehr...</A>").arg(i);
        PanelNews->setText(text + FontClose);
    }
    PanelNews->setVisible(!NewsList.isEmpty());

    // the release
    if (!UpdateProgram.FindProgram(fProductName, FMainV, &doc)) {
        setInfo(QStringLiteral(
            "<BR><BR>Kein Updateinformationen zu dieser Programmversion auf dem Server vorhanden."));
        return;
    }
    const TUpdateProgramm& p = UpdateProgram;
    const QString head =
        FontOpen + QStringLiteral("Ihre Programmversion:<BR><B>%1 %2.%3.%4</B><BR><BR>Version auf "
                                  "dem Server:<BR><B>%1 %5.%6.%7</B><BR>")
                       .arg(plain(fProductName))
                       .arg(FMainV)
                       .arg(FMinV)
                       .arg(FRel)
                       .arg(p.fMainVersion)
                       .arg(p.fMinVersion)
                       .arg(p.fBuild);
    // The main versions are equal here, as FindProgram asked for FMainV. The server's build is
    // compared with the third part of the running version; the fourth plays no role. Running 7.0.5
    // against 7.0.6 is older, while 7.1.0 against 7.0.6 is not.
    const bool newer = FMinV < p.fMinVersion || (FMinV == p.fMinVersion && FRel < p.fBuild);
    if (newer) {
        // An unusable address gives a sentence instead of a link. The address is only displayed;
        // the link is a fixed word, and downloadUpdate reads the address from UpdateProgram again.
        const QUrl download = SecureUrl(p.fDownloadURL);
        QString link = download.isEmpty()
                           ? QStringLiteral("Keine gültige Download-Adresse angegeben.")
                           : QStringLiteral("<A href=\"downloadupdate\">Jetzt herunterladen</A><BR>") +
                                 plain(download.toString());
        PanelInfo->setText(head + plain(p.fDescripton) + QStringLiteral("<BR>") + link +
                           QStringLiteral("<BR><BR>Installationsanweisung:<BR>") + plain(p.fInstructions) +
                           FontClose);
    } else {
        PanelInfo->setText(head + QStringLiteral("<BR>Kein Update notwendig!") + FontClose);
    }
}

void TUpdateDialog::LinkClicked(const QString& Link) {
    if (Link == QLatin1String("updateinfo")) {
        CheckForUpdates();
        return;
    }
    if (Link == QLatin1String("downloadupdate")) {
        downloadUpdate();
        return;
    }
    bool ok = false;
    const int i = Link.toInt(&ok);
    // Anything that is not an index into the current NewsList is ignored.
    if (!ok || i < 0 || i >= NewsList.size()) return;
    const QUrl url = SecureUrl(NewsList[i].FURL);
    if (url.isEmpty()) return;
    if (OpenUrl)
        OpenUrl(url);
    else
        QDesktopServices::openUrl(url);
}

void TUpdateDialog::error(const QString& Text) {
    if (ShowError)
        ShowError(Text);
    else
        QMessageBox::critical(this, windowTitle(), Text);
}

// Without a usable address or a chosen folder it returns silently. From the creation of the file
// on, each outcome emits DownloadFinished.
void TUpdateDialog::downloadUpdate() {
    const QUrl url = SecureUrl(UpdateProgram.fDownloadURL);
    if (url.isEmpty()) return;
    const QString folder =
        ChooseFolder ? ChooseFolder()
                     : QFileDialog::getExistingDirectory(this, QStringLiteral("Ordner für das Update"),
                                                         GetSpecialFolder(CSIDL_PERSONAL));
    if (folder.isEmpty()) return;
    // Takes what follows the last slash: "/a/setup.zip" gives "setup.zip". A path ending in a
    // slash gives nothing, and a name with a leading dot, ".." included, is not used either.
    QString name = QFileInfo(url.path()).fileName();
    if (name.isEmpty() || name.startsWith(QLatin1Char('.'))) name = QStringLiteral("update.bin");
    const QString target = QDir(folder).filePath(name);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // download leaves an existing file untouched. It is shared because the handlers below outlive
    // this function.
    auto file = std::make_shared<QSaveFile>(target);
    // Tested before the request is sent, so nothing is fetched that could not be stored.
    if (!IsRegularFileOrNew(target, nullptr) || !file->open(QIODevice::WriteOnly)) {
        error(QStringLiteral("Die Datei %1 kann nicht angelegt werden.").arg(target));
        emit DownloadFinished(QString());
        return;
    }
    QNetworkReply* reply = get(url);
    // The range 0 to 0 shows a busy bar until the total size is known.
    auto* progress = new QProgressDialog(QStringLiteral("Update wird heruntergeladen..."),
                                         QStringLiteral("Abbrechen"), 0, 0, this);
    progress->setWindowModality(Qt::WindowModal);
    progress->setMinimumDuration(0);
    // Cancelling needs no clean-up of its own: the abort ends in the finished handler as an error.
    connect(progress, &QProgressDialog::canceled, reply, &QNetworkReply::abort);
    connect(reply, &QNetworkReply::downloadProgress, progress, [progress](qint64 Received, qint64 Total) {
        // Counted in units of 1024 bytes so that large packages fit an int: 3221225472 bytes
        // become 3145728. An unknown total arrives as -1 and keeps the busy bar.
        progress->setMaximum(Total > 0 ? int(Total / 1024) : 0);
        progress->setValue(int(Received / 1024));
    });
    // Written piece by piece, so the whole package need not be held in memory.
    connect(reply, &QNetworkReply::readyRead, this, [reply, file] { file->write(reply->readAll()); });
    connect(reply, &QNetworkReply::finished, this, [this, reply, file, progress, target] {
        reply->deleteLater();
        progress->deleteLater();
        // Bytes may have arrived since the last readyRead; they must be in the file before commit.
        file->write(reply->readAll());
        // commit stands last so that it runs only for a complete https transfer. It also returns
        // false if one of the earlier writes failed.
        const bool ok = reply->error() == QNetworkReply::NoError &&
                        reply->url().scheme() == QLatin1String("https") && file->commit();
        if (!ok) {
            file->cancelWriting();
            error(QStringLiteral("Download fehlgeschlagen: %1").arg(reply->errorString()));
        }
        emit DownloadFinished(ok ? target : QString());
    });
}

} // namespace kv::app
