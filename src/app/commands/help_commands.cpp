#include "app/commands/help_commands.h"

#include "app/about_box.h"
#include "platform/ui/message_service.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace kv::app {

THelpCommands::THelpCommands(TApplicationInfo& Info, QString HelpFile)
    : FInfo(Info), FHelpFile(std::move(HelpFile)) {}

void THelpCommands::About() {
    FInfo.AboutDlg();
}

QString THelpCommands::HelpPage(int Context) const {
    return QFileInfo(FHelpFile).absolutePath() + QStringLiteral("/help/koralvist/%1.html").arg(Context);
}

bool THelpCommands::ShowHelp(int Context) {
    const QString page = HelpPage(Context);
    if (!QFileInfo(page).isFile()) {
        ShowInformation(QString::fromUtf8(HelpNotInstalled));
        return false;
    }
    const QUrl url = QUrl::fromLocalFile(page);
    return OpenUrl ? OpenUrl(url) : QDesktopServices::openUrl(url);
}

} // namespace kv::app
