// The web update's information document as the server sends it: read, and its news and the release of
// the running program shown in the update dialog.
#include "fuzz_support.h"

#include "app/web_update_dialog.h"

#include <QDir>

using namespace kv;

KV_FUZZ_TARGET(web_info) {
    // one dialog for every input: the program's version 7.0.5.0, no server, so nothing is fetched
    // (kept to the end of the process: it must not outlive the application object)
    static app::TUpdateDialog* const dialog = new app::TUpdateDialog(
        QString(), (uint64_t(7) << 48) | (uint64_t(0) << 32) | (uint64_t(5) << 16),
        QStringLiteral("Koral Vist"), QDir(fuzz::TempFolder()).filePath(QStringLiteral("update")));
    dialog->ShowWebInfo(QByteArray(reinterpret_cast<const char*>(Data), qsizetype(Size)));
}
