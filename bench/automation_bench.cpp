// Boreholes made and deleted over D-Bus, as a client program drives Koral Vist: the program runs in
// automation mode on a private session bus; 1,000 pairs of CreateBorehole and DeleteBorehole are timed
// at first and again after 20,000 more pairs. Every pair leaves a dead object id behind: a call that
// grows slower with them shows as a ratio above 1 (the counters first_s, after_s and ratio).

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <memory>

namespace {

// Times blocking D-Bus calls against a program started just for this run. Served brings up the
// bus, reads its address and starts the program with it; Client connects to the same address,
// polls until the program's name is there and then sends the calls. BM_CreateDeletePairs has a
// document made first and directs the pairs to the object path in the reply. Served has to outlive
// Client, and its Error must be checked before a Client is made.
const QString Service = QStringLiteral("de.terravon.KoralVist");
const QString Prefix = QStringLiteral("de.terravon.KoralVist.");

constexpr int kPairs = 1000;
constexpr int kBetween = 20000;

/// A private session bus and the program serving on it; Error says what failed.
struct Served {
    QTemporaryDir Dir;
    QProcess Bus;
    QProcess Program;
    QString Address;
    QString Error;

    Served() {
        const QString conf = Dir.filePath(QStringLiteral("bus.conf"));
        QFile f(conf);
        f.open(QIODevice::WriteOnly);
        f.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                "<busconfig><type>session</type><listen>unix:tmpdir=/tmp</listen><auth>EXTERNAL</auth>\n"
                "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");
        // Closed before the daemon starts, so that the buffered text is in the file when it is
        // read.
        f.close();
        // --nofork keeps the daemon a direct child, so that killing Bus ends it. The socket name
        // under /tmp is chosen at run time, so the address is known only from what --print-address
        // writes.
        Bus.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--config-file=") + conf, QStringLiteral("--nofork"),
                   QStringLiteral("--print-address")});
        if (!Bus.waitForStarted(10000)) {
            Error = QStringLiteral("dbus-daemon startet nicht");
            return;
        }
        // Ends with a whole line, or when 10 s pass without output or the daemon exits; with
        // nothing to read, Address stays empty and is reported below.
        while (!Bus.canReadLine() && Bus.waitForReadyRead(10000)) {
        }
        Address = QString::fromLocal8Bit(Bus.readLine()).trimmed();
        if (Address.isEmpty()) {
            Error = QStringLiteral("dbus-daemon nennt keine Adresse");
            return;
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), Address);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("KV_SHIPPED_DATA"), QStringLiteral(KV_DATA_DIR));
        // Both paths lie in Dir and vanish with it.
        env.insert(QStringLiteral("KV_DATA_FOLDER"), Dir.filePath(QStringLiteral("data/")));
        env.insert(QStringLiteral("KV_REGISTRY_FILE"), Dir.filePath(QStringLiteral("registry.reg")));
        Program.setProcessEnvironment(env);
        Program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        Program.start(QStringLiteral(KV_KORALVIST_PATH), {QStringLiteral("-Automation")});
        // A started process has not necessarily taken its bus name yet; WaitForProgram waits for
        // that.
        if (!Program.waitForStarted(10000)) Error = QStringLiteral("Koral Vist startet nicht");
    }
    // The program goes before the bus it is connected to. After an early return from the
    // constructor Program never ran, and both of its calls return at once.
    ~Served() {
        Program.kill();
        Program.waitForFinished(10000);
        Bus.kill();
        Bus.waitForFinished(10000);
    }
};

class Client {
public:
    // The connection name is fixed, so a second Client at the same time would share this
    // connection.
    explicit Client(const QString& Address)
        : Bus(QDBusConnection::connectToBus(Address, QStringLiteral("automation_bench"))) {}
    ~Client() { QDBusConnection::disconnectFromBus(QStringLiteral("automation_bench")); }

    /// Waits until the program has taken its name on the bus.
    bool WaitForProgram() {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 120000) {
            // interface() needs a live connection, hence the isConnected() test before this method
            // is called.
            if (Bus.interface()->isServiceRegistered(Service)) return true;
            QThread::msleep(20);
        }
        return false;
    }
    QDBusMessage Call(const QString& Path, const QString& Iface, const QString& Method,
                      const QVariantList& Args = {}) {
        QDBusMessage m = QDBusMessage::createMethodCall(Service, Path, Prefix + Iface, Method);
        m.setArguments(Args);
        // Errors and the 60 s timeout come back as a message of another type than ReplyMessage, so
        // callers have to check type().
        return Bus.call(m, QDBus::Block, 60000);
    }
    QDBusConnection Bus;
};

/// The first 1,000 pairs, 20,000 more untimed, then 1,000 again.
void BM_CreateDeletePairs(benchmark::State& State) {
    using Clock = std::chrono::steady_clock;
    // Declared before the client, so destroyed after it: the client disconnects while the bus
    // still runs.
    Served served;
    if (!served.Error.isEmpty()) {
        std::fprintf(stderr, "automation_bench: %s\n", served.Error.toLocal8Bit().constData());
        State.SkipWithError("Bus oder Programm starten nicht");
        return;
    }
    Client c(served.Address);
    if (!c.Bus.isConnected() || !c.WaitForProgram()) {
        State.SkipWithError("Koral Vist meldet sich nicht auf dem Bus");
        return;
    }
    const QDBusMessage created = c.Call(QStringLiteral("/de/terravon/KoralVist/App"),
                                        QStringLiteral("IKVApp"), QStringLiteral("CreateDoc"));
    // An empty reply is refused too, because first() needs an element.
    if (created.type() != QDBusMessage::ReplyMessage || created.arguments().isEmpty()) {
        State.SkipWithError("CreateDoc fehlgeschlagen");
        return;
    }
    const QString doc = created.arguments().first().value<QDBusObjectPath>().path();
    bool failed = false;
    // Returns the seconds for Count pairs. The first refused call sets failed, which also makes
    // the later rounds end at once, so their times mean nothing and the run is reported as an
    // error.
    auto pairs = [&](int Count) {
        const auto t0 = Clock::now();
        for (int i = 0; i < Count && !failed; ++i) {
            const QDBusMessage made = c.Call(doc, QStringLiteral("IKVDoc"), QStringLiteral("CreateBorehole"));
            const QDBusMessage gone =
                c.Call(doc, QStringLiteral("IKVDoc"), QStringLiteral("DeleteBorehole"), {1});
            failed = made.type() != QDBusMessage::ReplyMessage || gone.type() != QDBusMessage::ReplyMessage;
        }
        return std::chrono::duration<double>(Clock::now() - t0).count();
    };
    double first = 0, after = 0;
    // Runs once, see Iterations(1) below: 22,000 pairs or 44,000 calls. A second pass would
    // measure first on a document that already has dead ids behind it.
    for (auto _ : State) {
        first = pairs(kPairs);
        pairs(kBetween);
        after = pairs(kPairs);
    }
    if (failed) State.SkipWithError("ein Aufruf wurde abgelehnt");
    c.Call(QStringLiteral("/de/terravon/KoralVist/App"), QStringLiteral("IKVApp"), QStringLiteral("Release"));
    // The program gets up to 60 s to end by itself after Release; if it still runs, the destructor
    // of Served kills it.
    served.Program.waitForFinished(60000);
    State.counters["first_s"] = first;
    State.counters["after_s"] = after;
    // With 2 s at first and 3 s afterwards the ratio is 1.5; it stays 0 when nothing was timed.
    State.counters["ratio"] = first > 0 ? after / first : 0;
}

BENCHMARK(BM_CreateDeletePairs)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
