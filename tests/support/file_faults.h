#pragma once
// Faults a test puts in the way of writing files: a file-size limit (as a disk that fills up), a
// folder nothing can be written to, and names that are no regular files (folders, pipes, devices).

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace kv::test {

/// Writes of more than Limit bytes fail while the object lives: with EFBIG where the process ignores
/// SIGXFSZ, as the programs do from their start (IgnoreFileSizeSignal); else the signal ends it.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t Limit) {
        getrlimit(RLIMIT_FSIZE, &FOld);
        rlimit l = FOld;
        l.rlim_cur = Limit;
        FActive = setrlimit(RLIMIT_FSIZE, &l) == 0;
    }
    ~TFileSizeLimit() { setrlimit(RLIMIT_FSIZE, &FOld); }
    bool Active() const { return FActive; }

private:
    rlimit FOld{};
    bool FActive = false;
};

/// A folder nothing can be written to while the object lives: without write permission, and
/// immutable where permissions do not bind (the super-user).
class TReadOnlyFolder {
public:
    explicit TReadOnlyFolder(QString Path) : FPath(std::move(Path)) {
        QFile::setPermissions(FPath, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        if (writable()) FImmutable = QProcess::execute("chattr", {"+i", FPath}) == 0;
        FActive = !writable();
    }
    ~TReadOnlyFolder() {
        if (FImmutable) QProcess::execute("chattr", {"-i", FPath});
        QFile::setPermissions(FPath,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    bool Active() const { return FActive; }

private:
    bool writable() const {
        QFile probe(FPath + QStringLiteral("/.probe"));
        const bool ok = probe.open(QIODevice::WriteOnly);
        if (ok) probe.remove();
        return ok;
    }
    QString FPath;
    bool FImmutable = false;
    bool FActive = false;
};

/// A name in the file system that is no regular file.
struct TSpecialName {
    QString Path;
    QString What; ///< for the test's messages
    mode_t Type;  ///< S_IFDIR, S_IFIFO or S_IFCHR
};

/// In Folder: a folder "ordner", a named pipe "pipe" and the devices "null" and "full" (nodes of
/// /dev/null and /dev/full made there), each name ending in Suffix. Where the process may not make
/// device nodes it gets /dev/null and /dev/full themselves, unless it is the super-user, whom a fault
/// under test could let replace them: then no devices.
inline std::vector<TSpecialName> SpecialNames(const QString& Folder,
                                              const QString& Suffix = QStringLiteral(".kvd")) {
    std::vector<TSpecialName> names;
    const QString dir = Folder + QStringLiteral("/ordner") + Suffix;
    if (QDir().mkpath(dir)) names.push_back({dir, QStringLiteral("Ordner"), S_IFDIR});
    const QString pipe = Folder + QStringLiteral("/pipe") + Suffix;
    if (::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0)
        names.push_back({pipe, QStringLiteral("Pipe"), S_IFIFO});
    for (auto [name, minor] : {std::pair{"null", 3u}, std::pair{"full", 7u}}) {
        const QString node = Folder + QStringLiteral("/%1").arg(QLatin1String(name)) + Suffix;
        if (::mknod(QFile::encodeName(node).constData(), S_IFCHR | 0666, makedev(1, minor)) == 0)
            names.push_back({node, QStringLiteral("Gerät %1").arg(QLatin1String(name)), S_IFCHR});
        else if (::geteuid() != 0)
            names.push_back({QStringLiteral("/dev/%1").arg(QLatin1String(name)),
                             QStringLiteral("/dev/%1").arg(QLatin1String(name)), S_IFCHR});
    }
    return names;
}

/// The type of what Path names (S_IFREG, S_IFDIR, ...), the link followed; 0 when nothing is there.
inline mode_t FileTypeOf(const QString& Path) {
    struct stat st {};
    return ::stat(QFile::encodeName(Path).constData(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

/// While it lives, a reader blocked opening one of the named pipes is let go after a minute: a writer
/// opens the pipe and closes it at once. A test of an open that should have been refused before it
/// touched the pipe then fails (Fired) instead of hanging.
class TPipeGuard {
public:
    explicit TPipeGuard(const std::vector<TSpecialName>& Names) {
        for (const TSpecialName& n : Names)
            if (n.Type == S_IFIFO) FPipes.push_back(QFile::encodeName(n.Path));
        FThread = std::thread([this] {
            std::unique_lock<std::mutex> lock(FMutex);
            while (!FDone) {
                if (FWake.wait_for(lock, std::chrono::seconds(60), [this] { return FDone; })) break;
                for (const QByteArray& p : FPipes) {
                    const int fd = ::open(p.constData(), O_WRONLY | O_NONBLOCK);
                    if (fd >= 0) {
                        ::close(fd);
                        FFired = true;
                    }
                }
            }
        });
    }
    ~TPipeGuard() {
        {
            std::lock_guard<std::mutex> lock(FMutex);
            FDone = true;
        }
        FWake.notify_all();
        FThread.join();
    }
    bool Fired() const { return FFired; }

private:
    std::vector<QByteArray> FPipes;
    std::mutex FMutex;
    std::condition_variable FWake;
    bool FDone = false;
    std::atomic<bool> FFired{false};
    std::thread FThread;
};

} // namespace kv::test
