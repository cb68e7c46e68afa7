// Saving through a temporary file: the old file survives every failure, nothing is left behind, and
// the cause is named in words.

#include "platform/rtl/atomic_save.h"
#include "platform/rtl/exceptions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

using namespace kv;

namespace {

QByteArray bytesOf(const QString& Path) {
    QFile f(Path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void save(const QString& Path, const QByteArray& Data, const std::function<void()>& Before = {}) {
    SaveFileAtomically(Path, Data.constData(), Data.size(), QStringLiteral("anlegen %1: %2"),
                       QStringLiteral("schreiben %1: %2"), Before);
}

} // namespace

TEST(AtomicSave, CausesInWords) {
    QFile f;
    struct {
        int Err;
        const char* Says;
    } cases[] = {
        {ENOSPC, "Der Datenträger ist voll."},
        {EDQUOT, "Der Datenträger ist voll."},
        {EFBIG, "Die Datei ist zu groß für den Datenträger."},
        {EROFS, "Der Datenträger ist schreibgeschützt."},
        {EACCES, "Zugriff verweigert."},
    };
    for (auto c : cases)
        EXPECT_EQ(SaveFailureText(f, c.Err), QString::fromUtf8(c.Says)) << c.Err;
    // a device without a text of its own gives the system's text, never "Unknown error"
    EXPECT_NE(SaveFailureText(f, EIO), QStringLiteral("Unknown error"));
    EXPECT_FALSE(SaveFailureText(f, EIO).isEmpty());
}

TEST(AtomicSave, AFailureKeepsTheOldFileAndLeavesNothingBehind) {
    QTemporaryDir dir;
    const QString path = dir.filePath("a.dat");
    save(path, "alt");
    ASSERT_EQ(bytesOf(path), "alt");

    // the disk fills while writing: the short write is caught, not committed as a cut file
    {
        auto* oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit l = saved;
        l.rlim_cur = 100;
        if (setrlimit(RLIMIT_FSIZE, &l) == 0) {
            try {
                save(path, QByteArray(100000, 'x'));
                ADD_FAILURE() << "a write beyond the limit went through";
            } catch (const EWriteError& e) {
                EXPECT_TRUE(e.Message().startsWith("schreiben " + path + ": ")) << e.Message().toStdString();
                EXPECT_TRUE(e.Message().contains("Datenträger")) << e.Message().toStdString();
            }
            setrlimit(RLIMIT_FSIZE, &saved);
        }
        std::signal(SIGXFSZ, oldSignal);
    }
    EXPECT_EQ(bytesOf(path), "alt");

    // a step before the rename fails: the new contents are dropped
    EXPECT_THROW(save(path, "neu", [] { throw EWriteError("Sicherung"); }), EWriteError);
    EXPECT_EQ(bytesOf(path), "alt");

    // a folder that does not exist: the temporary file cannot be made
    EXPECT_THROW(save(dir.filePath("fehlt/b.dat"), "neu"), EFCreateError);

    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"a.dat"}));
    save(path, "neu");
    EXPECT_EQ(bytesOf(path), "neu");
}
