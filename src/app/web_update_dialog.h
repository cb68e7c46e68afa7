#pragma once
// The update dialog ("Terravon Software Update"): on request it fetches the update information of
// the update server, tells whether a newer release of the running program exists, shows the
// server's news and offers the release's package for download into a folder of the user's choice.
// Nothing is installed and nothing downloaded is ever started.
//
// The server is a setting (Update/Server, empty by default: then nothing is fetched). Every fetch
// goes over HTTPS with the certificate checked; an address of another scheme is refused. Texts of
// the information file are shown as plain text, its addresses as plain links the user may open.
//
// The information file ("/webinfo/webinfo.xml" below the server address):
//   <webinfo><group><product><Name>Koral Vist</Name>
//       <Release><Mainversion>7</Mainversion><Minversion>0</Minversion><Build>6</Build>
//         <DownloadURL>host/path</DownloadURL><Instructions/><Description/></Release>
//   </product></group>
//   <News><Message>..</Message><FurtherInfoURL>host/path</FurtherInfoURL></News></webinfo>

#include <QDialog>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>
#include <QVector>
#include <cstdint>
#include <functional>
#include <memory>

class QLabel;
class QNetworkAccessManager;
class QNetworkReply;

namespace kv::app {

/// The registry section and value of the update server's address.
inline const char* const UpdateServerSection = "Update";
inline const char* const UpdateServerValue = "Server";

/// One element of the information file: its name, its text (all text within it) and its child
/// elements.
struct TWebInfoNode {
    QString Name;
    QString Text;
    QVector<TWebInfoNode> Children;
    /// The first child of that name; nullptr when there is none.
    const TWebInfoNode* Child(const QString& ChildName) const;
    /// The text of the first child of that name; empty when there is none.
    QString ChildText(const QString& ChildName) const;
    /// ChildText as a number; 0 when missing or no number.
    int32_t ChildInt(const QString& ChildName) const;
};

/// Reads the information file. No entities are fetched from outside; a document that is not
/// well-formed gives false and Error.
bool ParseWebInfo(const QByteArray& Bytes, TWebInfoNode& Root, QString* Error = nullptr);

/// The release of the server matching the running program.
class TUpdateProgramm {
public:
    int32_t fMainVersion = 0, fMinVersion = 0, fBuild = 0;
    QString fDownloadURL, fInstructions, fDescripton;
    /// The first release of the product with that main version; false when there is none.
    bool FindProgram(const QString& ProductName, int32_t MainVersion, const TWebInfoNode* Document);
};

struct TNews {
    QString FText;
    QString FURL;
};

/// "https://" and an address of the information file that has no scheme; an empty URL for an
/// address that is empty or that names another host form (a scheme, user information).
QUrl SecureUrl(const QString& HostAndPath);

class TUpdateDialog : public QDialog {
    Q_OBJECT
public:
    /// Server: the update server's address ("https://host[/folder]"); Version: the running
    /// program's file version, four 16-bit parts; Dir: where the information file is kept.
    TUpdateDialog(const QString& Server, uint64_t Version, const QString& ProductName, const QString& Dir,
                  QWidget* Parent = nullptr);
    ~TUpdateDialog() override;

    QString Dir;
    int FMainV = 0, FMinV = 0, FRel = 0, FBuild = 0;
    QString fProductName;
    QString CurVersion;
    TUpdateProgramm UpdateProgram;
    QVector<TNews> NewsList;

    QLabel* AdvPanel1 = nullptr;
    QLabel* PanelInfo = nullptr;
    QLabel* PanelNews = nullptr;

    /// The TLS settings of every fetch (peer verification stays on); the system's by default.
    QSslConfiguration SslConfiguration;

    /// "Auf Updates prüfen": fetches the information file; CheckFinished follows (at once when
    /// nothing is fetched).
    void CheckForUpdates();
    /// A link of the panels: "updateinfo", "downloadupdate" or the number of a news item.
    void LinkClicked(const QString& Link);
    /// Reads fetched information, as after a successful fetch.
    void ShowWebInfo(const QByteArray& Bytes);
    /// The address of the information file; empty when no (secure) server is set.
    QUrl InfoUrl() const;

    /// Opens a link with the desktop; unset: QDesktopServices.
    std::function<bool(const QUrl& Url)> OpenUrl;
    /// Asks for the download folder; unset: a folder dialog in the documents folder.
    std::function<QString()> ChooseFolder;
    /// Shows an error; unset: a message box.
    std::function<void(const QString& Text)> ShowError;

signals:
    void CheckFinished();
    /// A package download ended; File is empty when it failed.
    void DownloadFinished(const QString& File);

private:
    QString infoHead() const;
    void setInfo(const QString& Body);
    void fetchFinished(QNetworkReply* Reply);
    void downloadUpdate();
    void error(const QString& Text);
    QNetworkReply* get(const QUrl& Url);

    QString FServer;
    QNetworkAccessManager* FNet = nullptr;
};

} // namespace kv::app
