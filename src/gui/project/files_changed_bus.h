#pragma once
// "KVFilesChanged" on the D-Bus session bus: every instance listens for the signal
// de.terravon.KoralVist.KVFilesChanged on the object path /de/terravon/KoralVist and ignores the
// signals it sent itself.

#include "core/project/files_changed_notifier.h"

#include <QDBusConnection>
#include <QObject>

namespace kv::gui {

inline const char* const FilesChangedPath = "/de/terravon/KoralVist";
inline const char* const FilesChangedInterface = "de.terravon.KoralVist";
inline const char* const FilesChangedSignal = "KVFilesChanged";

class TFilesChangedBus : public QObject, public IFilesChangedNotifier {
    Q_OBJECT
public:
    /// Listens on the connection (the session bus unless given another).
    explicit TFilesChangedBus(QDBusConnection Connection = QDBusConnection::sessionBus(),
                              QObject* Parent = nullptr);
    ~TFilesChangedBus() override;

    /// False when there is no bus: broadcasts then go nowhere and nothing is heard.
    bool IsConnected() const { return FConnected; }
    void Broadcast() override;

private slots:
    void received(const QDBusMessage& Message);

private:
    QDBusConnection FConnection;
    bool FConnected = false;
};

} // namespace kv::gui
