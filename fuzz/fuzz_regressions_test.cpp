// Every input a fuzz target once failed on (tests/fixtures/fuzz-regressions/TARGET/*) is fed again to
// that target's entry point, under the test build's sanitizers: a crash, an overflow or a memory
// error fails the test program. Every target also takes a few plain inputs, so that each entry point
// keeps working between fuzz runs.
#include "fuzz_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <random>

using namespace kv;

namespace {

class FuzzRegressions : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        fuzz::Initialize();
        // a kept input goes through every view and export, not only the one its length picks
        fuzz::SetDrawEverything(true);
    }
};

void runBytes(fuzz::TFuzzEntry Entry, const QByteArray& Bytes) {
    fuzz::Run(Entry, reinterpret_cast<const uint8_t*>(Bytes.constData()), static_cast<size_t>(Bytes.size()));
}

} // namespace

// KV_FUZZ_REGRESSIONS_DIR in the environment points the test at another folder of the same layout
// (TARGET/inputs), to try new inputs under the test build's sanitizers before keeping them.
TEST_F(FuzzRegressions, KeptInputsAreReadWithoutFault) {
    const QByteArray other = qgetenv("KV_FUZZ_REGRESSIONS_DIR");
    const QDir root(other.isEmpty() ? QStringLiteral(KV_FUZZ_REGRESSIONS_DIR) : QString::fromLocal8Bit(other));
    ASSERT_TRUE(root.exists()) << root.path().toStdString();
    for (const QFileInfo& dir : root.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const fuzz::TFuzzEntry entry = fuzz::FindTarget(dir.fileName());
        // a folder names a target; a misspelt one would keep its inputs from ever being run
        ASSERT_NE(entry, nullptr) << "no fuzz target " << dir.fileName().toStdString();
        for (const QFileInfo& file : QDir(dir.filePath()).entryInfoList(QDir::Files)) {
            SCOPED_TRACE(file.filePath().toStdString());
            QFile f(file.filePath());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            runBytes(entry, f.readAll());
        }
    }
}

TEST_F(FuzzRegressions, EveryTargetTakesPlainInputs) {
    ASSERT_FALSE(fuzz::Targets().empty());
    std::mt19937 random(7);
    QByteArray noise(512, '\0');
    for (char& c : noise)
        c = static_cast<char>(random() & 0xFF);
    for (const fuzz::TFuzzTarget& t : fuzz::Targets()) {
        SCOPED_TRACE(t.Name);
        runBytes(t.Entry, QByteArray());
        runBytes(t.Entry, noise);
        runBytes(t.Entry, QByteArray(300, '\xFF'));
    }
}
