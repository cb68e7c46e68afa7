#include "gui/logsymbols/ole_item_desktop.h"

#include "core/logsymbols/ole_item.h"
#include "platform/ui/editor_registry.h"
#include "platform/ui/message_service.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QUrl>

namespace kv {

int InsertOleObjectFromFile(TOLEItem& Item, QWidget* Parent) {
    const QString file = QFileDialog::getOpenFileName(Parent ? Parent : QApplication::activeWindow(),
                                                      QStringLiteral("Objekt einfügen"));
    if (file.isEmpty()) return EditNothingDone;
    if (Item.InsertFromFile(file) != EditChanged) {
        ShowWarning(QStringLiteral("Die Datei %1 kann nicht gelesen werden.").arg(file));
        return EditNothingDone;
    }
    return EditChanged;
}

void RegisterOleItemDesktop() {
    SetOleOpenHook(
        [](const QString& FileName) { return QDesktopServices::openUrl(QUrl::fromLocalFile(FileName)); });
    RegisterEditor(QStringLiteral("TOLEItem.InsertNew"),
                   [](void* Item) { return InsertOleObjectFromFile(*static_cast<TOLEItem*>(Item)); });
}

} // namespace kv
