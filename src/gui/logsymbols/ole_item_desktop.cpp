/*
 * Connects embedded objects to the desktop through Qt's file dialogs and its service for opening
 * files. RegisterOleItemDesktop installs two hooks and two editors, and has to run before an
 * object can use them. The editors receive an untyped pointer, either the item itself or a paste
 * request, and answer with EditChanged or EditNothingDone; a paste request also carries the user's
 * choice back to its caller.
 */
#include "gui/logsymbols/ole_item_desktop.h"

#include "core/logsymbols/ole_item.h"
#include "platform/ui/editor_registry.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace kv {

// Any result of InsertFromFile other than EditChanged is reported as EditNothingDone, the same as
// a cancelled file dialog, so the caller cannot tell the two apart.
int InsertOleObjectFromFile(TOLEItem& Item, QWidget* Parent) {
    const QString file = QFileDialog::getOpenFileName(Parent ? Parent : QApplication::activeWindow(),
                                                      QStringLiteral("Objekt einfügen"));
    if (file.isEmpty()) return EditNothingDone;
    // a file that cannot be embedded is refused with its reason
    return Item.InsertFromFile(file) == EditChanged ? EditChanged : EditNothingDone;
}

TOlePasteSpecialDialog::TOlePasteSpecialDialog(const TOlePasteSpecialRequest& Request, QWidget* Parent)
    : QDialog(Parent ? Parent : QApplication::activeWindow()) {
    setObjectName(QStringLiteral("OlePasteSpecialDialog"));
    setWindowTitle(QStringLiteral("Inhalte einfügen"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Einfügen als:"), this));
    FList = new QListWidget(this);
    for (const TOleClipboardOffer& o : Request.Offers)
        FList->addItem(o.Caption);
    // With the first row current, OK without a click yields index 0. An empty list has no current
    // row, so Chosen returns -1.
    if (FList->count() > 0) FList->setCurrentRow(0);
    layout->addWidget(FList);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(FList, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

// The rows were added in the order of Request.Offers, so the row number is also the index into
// that list.
int TOlePasteSpecialDialog::Chosen() const {
    return FList->currentRow();
}

void RegisterOleItemDesktop() {
    SetOleOpenHook(
        [](const QString& FileName) { return QDesktopServices::openUrl(QUrl::fromLocalFile(FileName)); });
    SetOleSaveAsHook([](const QString& Name) {
        return QFileDialog::getSaveFileName(QApplication::activeWindow(), QStringLiteral("Speichern unter"), Name);
    });
    RegisterEditor(QStringLiteral("TOLEItem.InsertNew"),
                   [](void* Item) { return InsertOleObjectFromFile(*static_cast<TOLEItem*>(Item)); });
    RegisterEditor(QStringLiteral("TOLEItem.PasteSpecial"), [](void* Request) {
        // The request serves as input and output: Chosen is written only after OK with a row
        // selected and otherwise keeps the caller's value.
        auto& r = *static_cast<TOlePasteSpecialRequest*>(Request);
        TOlePasteSpecialDialog d(r);
        if (d.exec() != QDialog::Accepted || d.Chosen() < 0) return EditNothingDone;
        r.Chosen = d.Chosen();
        return EditChanged;
    });
}

} // namespace kv
