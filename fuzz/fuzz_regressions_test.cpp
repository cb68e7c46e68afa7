// Every input a fuzz target once failed on (tests/fixtures/fuzz-regressions/TARGET/*) is fed again to
// that target's entry point, under the test build's sanitizers: a crash, an overflow or a memory
// error fails the test program. Every target also takes a few plain inputs, so that each entry point
// keeps working between fuzz runs.
#include "fuzz_support.h"

#include "core/borehole/borehole.h"
#include "core/project/project.h"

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

// A sanitizer report of the reader program is a finding when the fault lies in our own code, and stays
// contained when it lies in a library of others that our code called.
TEST(ReaderReports, AFaultOfOurOwnCodeIsTold) {
    const QString root = QStringLiteral("/src/kv");
    // the compiler cache names sources relative to the folder the compiler ran in
    const QString build = QStringLiteral("/src/kv/build/fuzz");
    const struct {
        const char* Report;
        bool Own;
    } cases[] = {
        // a heap overflow in our parser, through memcpy's interceptor
        {"==12==ERROR: AddressSanitizer: heap-buffer-overflow on address 0x6020\n"
         "    #0 0x4a1b2c in __asan_memcpy (/b/src/kvreader+0x4a1b2c)\n"
         "    #1 0x55e1 in kv::reader::ParseXlsWorkbook(QByteArray const&, QString const&) /src/kv/src/reader/workbook_reader.cpp:88:9\n"
         "    #2 0x55f0 in main /src/kv/src/reader/main.cpp:22:5\n",
         true},
        // the same inside the library that parses old workbooks, called from our code
        {"==12==ERROR: AddressSanitizer: heap-buffer-overflow on address 0x6020\n"
         "    #0 0x4a1b2c in __interceptor_memcpy (/b/src/kvreader+0x4a1b2c)\n"
         "    #1 0x7f01 in freexl_get_cell_value (/lib/x86_64-linux-gnu/libfreexl.so.1+0x5e01)\n"
         "    #2 0x55e1 in kv::reader::ParseXlsWorkbook(QByteArray const&, QString const&) /src/kv/src/reader/workbook_reader.cpp:88:9\n",
         false},
        // a library's frame without a symbol
        {"==9==ERROR: AddressSanitizer: SEGV on unknown address 0x000000000010\n"
         "    #0 0x7f3c (/lib/x86_64-linux-gnu/libmdb.so.3+0x1a3c)\n"
         "    #1 0x55e1 in kv::AccessFieldBookRecords(QByteArray const&, QString const&) /src/kv/src/core/borehole/access_field_book.cpp:310:12\n",
         false},
        // undefined behaviour: the place is on the first line
        {"/src/kv/src/reader/workbook_reader.cpp:120:31: runtime error: signed integer overflow\n", true},
        {"/usr/include/x86_64-linux-gnu/qt6/QtCore/qlist.h:456:9: runtime error: load of misaligned address\n", false},
        // a source of the same name outside our folder is not ours
        {"    #0 0x55e1 in parse /src/kvother/src/reader/workbook_reader.cpp:88:9\n", false},
        // nothing to tell by: counted as ours, so that it is looked at
        {"==7==ERROR: AddressSanitizer: stack-overflow\n", true},
        // sources named relative to the build folder, as the compiler cache names them
        {"../../src/reader/workbook_reader.cpp:120:31: runtime error: signed integer overflow\n", true},
        {"    #0 0x55e1 in kv::reader::ParseXlsWorkbook(QByteArray const&, QString const&) "
         "../../src/reader/workbook_reader.cpp:88:9\n",
         true},
        {"../../../elsewhere/src/reader/workbook_reader.cpp:120:31: runtime error: signed integer overflow\n", false},
        {"    #0 0x55e1 in parse ../../../kvother/src/reader/workbook_reader.cpp:88:9\n", false},
        // an index out of range caught by Qt's check in our code: the abort's frames in libc and Qt, the
        // list's code from Qt's header, then ours
        {"==31==ERROR: AddressSanitizer: ABRT on unknown address 0x03e80000001f (pc 0x7f2b bp 0x7ffd sp 0x7ffd T0)\n"
         "    #0 0x7f2b in __pthread_kill_implementation nptl/pthread_kill.c:44:76\n"
         "    #1 0x7f2c in raise signal/../sysdeps/posix/raise.c:26:13\n"
         "    #2 0x7f2d in abort stdlib/abort.c:79:7\n"
         "    #3 0x7e01 in qAbort() (/lib/x86_64-linux-gnu/libQt6Core.so.6+0x8a6a1)\n"
         "    #4 0x7e02 (/lib/x86_64-linux-gnu/libc.so.6+0x2a1a1)\n"
         "    #5 0x7e03 in QMessageLogger::fatal(char const*, ...) const (/lib/x86_64-linux-gnu/libQt6Core.so.6+0x8b0a1)\n"
         "    #6 0x7e04 in qt_assert_x(char const*, char const*, char const*, int) (/lib/x86_64-linux-gnu/libQt6Core.so.6+0x89f01)\n"
         "    #7 0x55e0 in QList<QString>::at(long long) const /usr/include/x86_64-linux-gnu/qt6/QtCore/qlist.h:456:9\n"
         "    #8 0x55e1 in kv::reader::ParseXlsxWorkbook(QByteArray const&, QString const&) ../../src/reader/workbook_reader.cpp:197:21\n",
         true},
        // the same abort called for inside a library of others
        {"==31==ERROR: AddressSanitizer: ABRT on unknown address 0x03e80000001f\n"
         "    #0 0x7f2b (/lib/x86_64-linux-gnu/libc.so.6+0x8aebc)\n"
         "    #1 0x7f2c in raise (/lib/x86_64-linux-gnu/libc.so.6+0x3cfb1)\n"
         "    #2 0x7f2d in abort (/lib/x86_64-linux-gnu/libc.so.6+0x2a472)\n"
         "    #3 0x7f01 in mdb_read_table (/lib/x86_64-linux-gnu/libmdb.so.3+0x1a3c)\n"
         "    #4 0x55e1 in kv::AccessFieldBookRecords(QByteArray const&, QString const&) ../../src/core/borehole/access_field_book.cpp:310:12\n",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Report);
        EXPECT_EQ(fuzz::IsOwnFault(QString::fromLatin1(c.Report), root, build), c.Own);
    }
}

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

// Hostile inputs made by hand that the fuzzers could not reach, too large to keep as files: made here
// and fed to their targets under the sanitizers (the readers' own tests check what is said).
TEST_F(FuzzRegressions, LargeHostileInputsAreReadWithoutFault) {
    const auto nested = [](const QByteArray& Head, const QByteArray& Tag, int Depth, const QByteArray& Tail) {
        return Head + QByteArray("<" + Tag + ">").repeated(Depth) + "x" +
               QByteArray("</" + Tag + ">").repeated(Depth) + Tail;
    };
    const QByteArray bomb = "<!DOCTYPE d [<!ENTITY e \"" + QByteArray(4000, 'e') + "\">]>";
    const struct {
        const char* Target;
        QByteArray Bytes;
    } cases[] = {
        {"exchange_xml",
         nested("<dazORI><Project Name=\"x\"><Boreholes><Borehole Name=\"A\"><Layers><Layer "
                "TopDepth=\"0\" BottomDepth=\"1\"><Description>",
                "x", 100000, "</Description></Layer></Layers></Borehole></Boreholes></Project></dazORI>")},
        {"exchange_xml",
         bomb + "<dazORI><Project Name=\"" + QByteArray("&e;").repeated(100000) + "\"/></dazORI>"},
        {"stratigraphy_xml",
         nested("<Stratigraphy><Strata><Name>", "b", 100000, "</Name></Strata></Stratigraphy>")},
        {"stratigraphy_xml", nested("<Stratigraphy>", "Strata", 100000, "</Stratigraphy>")},
        {"web_info", nested("<webinfo>", "a", 100000, "</webinfo>")},
        {"web_info", bomb + "<webinfo><News><Message>" + QByteArray("&e;").repeated(100000) +
                         "</Message></News></webinfo>"},
        {"sep", QByteArray(1 << 20, 'S')},
        {"prn", QByteArray("1.0 ").repeated(1 << 18)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Target);
        const fuzz::TFuzzEntry entry = fuzz::FindTarget(QString::fromLatin1(c.Target));
        ASSERT_NE(entry, nullptr);
        runBytes(entry, c.Bytes);
    }

    // a borehole far out (its place at the end of the coordinate range) exported as EMF and WMF in every
    // view: the text boxes beside it were added past the range
    TProject p;
    TProfil* b = p.CreateNewBoreHole();
    ASSERT_NE(b, nullptr);
    b->SetName(QStringLiteral("weit draußen"));
    b->SetPosition(TPoint{INT32_MAX - 5, INT32_MAX - 5});
    b->SetRechts(9.9e9);
    b->SetHoch(-9.9e9);
    const QString file = QDir(fuzz::TempFolder()).filePath(QStringLiteral("weit.KVD"));
    p.SaveToStream(file);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const fuzz::TFuzzEntry metafile = fuzz::FindTarget(QStringLiteral("project_metafile"));
    ASSERT_NE(metafile, nullptr);
    runBytes(metafile, f.readAll());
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
