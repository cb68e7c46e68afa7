/*
 * Sends a parameterless signal over D-Bus when Broadcast is called and passes the same signal from
 * other senders on to OnFilesChanged. Both directions depend on the subscription made in the
 * constructor.
 */
#include "gui/project/files_changed_bus.h"

#include <QDBusMessage>

namespace kv::gui {

TFilesChangedBus::TFilesChangedBus(QDBusConnection Connection, QObject* Parent)
    : QObject(Parent), FConnection(std::move(Connection)) {
    if (!FConnection.isConnected()) return;
    // The empty service name accepts the signal from any sender. The slot takes the whole message
    // because it needs the sender's name.
    FConnected = FConnection.connect(
        QString(), QString::fromLatin1(FilesChangedPath), QString::fromLatin1(FilesChangedInterface),
        QString::fromLatin1(FilesChangedSignal), this, SLOT(received(QDBusMessage)));
}

// The arguments must equal those of the subscription, or it would not be found.
TFilesChangedBus::~TFilesChangedBus() {
    if (FConnected)
        FConnection.disconnect(QString(), QString::fromLatin1(FilesChangedPath),
                               QString::fromLatin1(FilesChangedInterface),
                               QString::fromLatin1(FilesChangedSignal), this, SLOT(received(QDBusMessage)));
}

void TFilesChangedBus::Broadcast() {
    if (!FConnected) return;
    FConnection.send(QDBusMessage::createSignal(QString::fromLatin1(FilesChangedPath),
                                                QString::fromLatin1(FilesChangedInterface),
                                                QString::fromLatin1(FilesChangedSignal)));
}

// The comparison is by connection, so objects sharing one connection do not hear each other
// either.
void TFilesChangedBus::received(const QDBusMessage& Message) {
    // Not to its own task: the sender's own signal comes back to it from the bus.
    if (Message.service() == FConnection.baseService()) return;
    if (OnFilesChanged) OnFilesChanged();
}

} // namespace kv::gui
