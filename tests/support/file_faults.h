#pragma once
// Faults a test puts in the way of writing files: a file-size limit (as a disk that fills up) and a
// folder nothing can be written to.

#include <QFile>
#include <QProcess>
#include <QString>
#include <sys/resource.h>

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

} // namespace kv::test
