/*
 * Opens the help pages in the browser and starts the web update and the remote support from the
 * help menu. ShowHelpTopic gets a page's path from HelpPage and opens it only when the file
 * exists. WebUpdate and DesktopSharing read their settings from the registry through readSetting
 * and hand them to a dialog or a session. The function members (OpenUrl, ExecModal, StartDetached)
 * are read at the moment of a call, so they have to be set before the command runs.
 */
#include "app/commands/help_commands.h"

#include "app/about_box.h"
#include "app/remote_support.h"
#include "app/version_info.h"
#include "app/web_update_dialog.h"
#include "core/foundation/field_ranges.h"
#include "core/settings/settings_variables.h"
#include "platform/registry/registry.h"
#include "platform/ui/message_service.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

namespace kv::app {

THelpCommands::THelpCommands(TApplicationInfo& Info, QString HelpFile)
    : FInfo(Info), FHelpFile(std::move(HelpFile)) {}

void THelpCommands::About() {
    FInfo.AboutDlg();
}

// Only the folder of FHelpFile is used; the help file itself need not exist. "1000" gives
// "help/koralvist/1000.html" in that folder, while "../x" fails the pattern and gives an empty
// path, so a topic cannot name a page in another folder.
QString THelpCommands::HelpPage(const QString& Topic) const {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]+$"));
    if (!plain.match(Topic).hasMatch()) return {};
    return QFileInfo(FHelpFile).absolutePath() + QStringLiteral("/help/koralvist/%1.html").arg(Topic);
}

bool THelpCommands::ShowHelpTopic(const QString& Topic) {
    const QString page = HelpPage(Topic);
    if (page.isEmpty() || !QFileInfo(page).isFile()) {
        ShowInformation(QString::fromUtf8(HelpNotInstalled));
        return false;
    }
    const QUrl url = QUrl::fromLocalFile(page);
    return OpenUrl ? OpenUrl(url) : QDesktopServices::openUrl(url);
}

namespace {

/// A text value of a section below the program's key; Default when it is not set or longer than a
/// setting's text may be.
QString readSetting(const QString& Section, const QString& Name, const QString& Default = {}) {
    TRegistry reg(KEY_READ);
    if (!reg.OpenKeyReadOnly(RegistryKey + QLatin1Char('\\') + Section) || !reg.ValueExists(Name))
        return Default;
    const QString value = reg.ReadString(Name); // its length checked here
    // A text that is too long is replaced as a whole by Default, not cut: half a path or address
    // would be of no use.
    return value.size() <= ranges::SettingText.MaxWhole() ? value : Default;
}

} // namespace

void THelpCommands::WebUpdate(QWidget* Parent) {
    const TVersionInfo& info = ApplicationVersion();
    QString product = info.DoGetString(QStringLiteral("ProductName"));
    if (product.isEmpty()) product = QStringLiteral("Koral Vist");
    const QString dir = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                            .filePath(QStringLiteral("Terravon"));
    TUpdateDialog dialog(
        readSetting(QString::fromLatin1(UpdateServerSection), QString::fromLatin1(UpdateServerValue)),
        info.GetFileVersion(), product, dir, Parent);
    // Handed on only when set; an empty function would overwrite what the dialog has of its own.
    if (OpenUrl) dialog.OpenUrl = OpenUrl;
    if (ExecModal)
        ExecModal(dialog);
    else
        dialog.exec();
}

void THelpCommands::DesktopSharing(QWidget* Parent) {
    const QString setting = readSetting(QStringLiteral("Support"), QStringLiteral("AppPath"),
                                        QString::fromLatin1(DefaultSupportProgram));
    const QString folder = ProgramFolder.isEmpty() ? QCoreApplication::applicationDirPath() : ProgramFolder;
    const QString program = FindSupportProgram(setting, folder);
    if (program.isEmpty()) {
        // The message names the setting as it was read, since program is empty here.
        ShowError(QString::fromUtf8(SupportFileNotFound).arg(setting));
        return;
    }
    TDesktopSharingSession session;
    session.PhoneNumber = readSetting(QStringLiteral("Support"), QStringLiteral("Phone"));
    session.AppPath = program;
    session.ExecModal = ExecModal;
    session.StartDetached = StartDetached;
    session.ShowError = [](const QString& Text) { ShowError(Text); };
    session.Execute(Parent);
}

} // namespace kv::app
