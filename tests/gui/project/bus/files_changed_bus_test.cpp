/*
 * Checks that a broadcast reaches the other connections on a session bus but not its sender, and
 * that broadcasting without a bus does no harm. The first test starts its own dbus-daemon, gives
 * three notifiers a connection each and processes events until their handlers have counted. The
 * second uses an address nobody listens on and then the local notifier, which only counts its
 * calls.
 */
#include "gui/project/files_changed_bus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace kv;
using namespace kv::gui;

namespace {

/// A private session bus for the test, ended with it.
class PrivateBus {
public:
    // The daemon prints its address as one line on standard output, and that line is what
    // connect() uses later. If the program is not found or does not start, address stays empty and
    // the test skips itself.
    PrivateBus() {
        QString exe = QStandardPaths::findExecutable("dbus-daemon");
        if (exe.isEmpty()) return;
        daemon.start(exe, {"--session", "--nofork", "--print-address=1"});
        if (!daemon.waitForStarted(60000)) return;
        QDeadlineTimer deadline(60000);
        // Waits for a whole line, since a single read could deliver only part of the address.
        while (!daemon.canReadLine() && !deadline.hasExpired())
            daemon.waitForReadyRead(100);
        address = QString::fromUtf8(daemon.readLine()).trimmed();
    }
    ~PrivateBus() {
        // Qt keeps named connections in a global list, so each is dropped by name before the
        // daemon is killed.
        for (const QString& n : names)
            QDBusConnection::disconnectFromBus(n);
        daemon.kill();
        daemon.waitForFinished(5000);
    }
    /// A connection of its own, as another program would have.
    QDBusConnection connect(const QString& name) {
        names << name;
        return QDBusConnection::connectToBus(address, name);
    }
    QProcess daemon;
    QString address;
    QStringList names;
};

/// Processes events until Done or a generous deadline (the bus delivers asynchronously).
void waitFor(const std::function<bool()>& Done) {
    QDeadlineTimer deadline(60000);
    while (!Done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

} // namespace

TEST(FilesChangedBus, OtherInstancesHearItTheSenderDoesNot) {
    PrivateBus bus;
    if (bus.address.isEmpty()) GTEST_SKIP() << "no dbus-daemon to run a private session bus";
    int heardA = 0, heardB = 0, heardC = 0;
    {
        TFilesChangedBus a(bus.connect("a")), b(bus.connect("b")), c(bus.connect("c"));
        ASSERT_TRUE(a.IsConnected());
        ASSERT_TRUE(b.IsConnected());
        a.OnFilesChanged = [&] { ++heardA; };
        b.OnFilesChanged = [&] { ++heardB; };
        c.OnFilesChanged = [&] { ++heardC; };
        a.Broadcast();
        waitFor([&] { return heardB == 1 && heardC == 1; });
        EXPECT_EQ(heardB, 1);
        EXPECT_EQ(heardC, 1);
        b.Broadcast();
        // C has heard both senders by now and stands at 2, while A has heard only B's broadcast.
        waitFor([&] { return heardA == 1 && heardC == 2; });
        EXPECT_EQ(heardA, 1);
        EXPECT_EQ(heardC, 2);
        EXPECT_EQ(heardB, 1); // its own broadcast does not come back
    }
}

TEST(FilesChangedBus, WithoutABusNothingHappens) {
    QDBusConnection none = QDBusConnection::connectToBus(QString("unix:path=/nonexistent/kv-bus"), "none");
    TFilesChangedBus n(none);
    EXPECT_FALSE(n.IsConnected());
    n.Broadcast(); // goes nowhere, raises nothing
    QDBusConnection::disconnectFromBus("none");

    TLocalFilesChangedNotifier local;
    IFilesChangedNotifier& i = local;
    i.Broadcast();
    EXPECT_EQ(local.Broadcasts, 1);
}
