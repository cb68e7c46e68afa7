/*
 * Runs the kvfile tool as a separate process and judges it by its exit code, its two output
 * channels and the files it leaves behind. Apart from the sheet test, which draws a shipped
 * library, the tests first write their input into a temporary folder, either from hex bytes or by
 * building objects in memory and saving them. They then pass its path to dump, which shows how the
 * tool read it, or to resave, whose output is compared with bytes already known. The objects go
 * out of scope before the tool starts, so the file is the one link between both processes.
 */
#include "core/column/layer.h"
#include "core/column/sort_list.h"
#include "core/foundation/object_list.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/logsymbols/free_text.h"
#include "core/logsymbols/sample_symbol.h"
#include "core/logsymbols/water_level_symbol.h"
#include "core/logsymbols/weathering_symbol.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace kv;

namespace {

// The two channels stay apart, so that a test can compare the dump exactly and still print the
// tool's message when the exit code is wrong.
struct ToolRun {
    int exitCode;
    QString out, err;
};

// Starts the tool and takes its exit code before it reads the channels, so that the texts are
// those of a finished run. Both are decoded as UTF-8, which the umlauts in messages depend on.
ToolRun kvfile(const QStringList& args) {
    QProcess p;
    p.start(KVFILE_PATH, args);
    const int exit = kv::test::ExitCodeOf(p, 60000);
    return {exit,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// Replaces a file of the same name and returns its full path for the argument list. The QFile is
// closed when it goes out of scope on return, so the bytes are on disk before the caller starts
// the tool.
QString writeFile(QTemporaryDir& dir, const QString& name, const std::vector<uint8_t>& bytes) {
    QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    return path;
}

// A list that does not own its items, holding an owning list with one empty list in it.
const char* const kNested = "00 01 00 00 00 0b 54 4f 62 6a 65 63 74 4c 69 73 74"
                            "  01 01 00 00 00 0b 54 4f 62 6a 65 63 74 4c 69 73 74  01 00 00 00 00";

} // namespace

// Compares the whole text, so indentation, member order and line ends are fixed too: each level of
// nesting indents by two more spaces, and the heading names the file without its folder.
TEST(KvFile, DumpsAnObjectListTree) {
    QTemporaryDir dir;
    ToolRun r = kvfile({"dump", writeFile(dir, "nested.lst", test::Hex(kNested))});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "Objektliste: nested.lst\n"
                     "  TObjectList\n"
                     "    DestroyObjects = false\n"
                     "    Count = 1\n"
                     "    [0]: TObjectList\n"
                     "      DestroyObjects = true\n"
                     "      Count = 1\n"
                     "      [0]: TObjectList\n"
                     "        DestroyObjects = true\n"
                     "        Count = 0\n");
}

TEST(KvFile, ResaveWritesTheNewestLayout) {
    QTemporaryDir dir;
    QString out = dir.filePath("out.lst");
    ToolRun r = kvfile({"resave", writeFile(dir, "in.lst", test::Hex(kNested)), out});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray b = f.readAll();
    // kNested has single and double spaces between its bytes. Taking the spaces out, converting to
    // bytes and back to hex gives both sides the same spacing, and a failure shows readable hex
    // instead of raw bytes.
    EXPECT_EQ(QString::fromLatin1(b.toHex(' ')),
              QString::fromLatin1(QByteArray::fromHex(QByteArray(kNested).replace(' ', "")).toHex(' ')));
}

// Input that can't be read must end in a message and exit code 1, not in a crash or an endless
// read.
TEST(KvFile, DamagedFilesEndWithAMessage) {
    QTemporaryDir dir;
    struct {
        const char* name;
        const char* hex;
        // Text that the error channel must contain. Where it is just the prefix, the wording of
        // the message is left open; the unregistered class must be named.
        const char* says;
    } cases[] = {
        {"cut.lst", "01 05 00 00 00 0b 54 4f 62 6a", "kvfile: "},
        {"huge.lst", "01 ff ff ff 7f 0b", "kvfile: "},
        {"unknown.lst", "01 01 00 00 00 05 54 4e 6f 6e 65", "Class <TNone> not registered"},
        {"name.lst", "01 01 00 00 00 ff 41 41 41", "kvfile: "},
    };
    for (auto& c : cases) {
        ToolRun r = kvfile({"dump", writeFile(dir, c.name, test::Hex(c.hex))});
        EXPECT_EQ(r.exitCode, 1) << c.name;
        EXPECT_TRUE(r.err.contains(c.says)) << c.name << ": " << r.err.toStdString();
    }
    // A file that doesn't exist counts as a failed run, 1, while a call without arguments is a
    // usage error and has its own code, 2.
    ToolRun missing = kvfile({"dump", dir.filePath("none")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(kvfile({}).exitCode, 2);
}

TEST(KvFile, SymbolLibraryDumpAndResave) {
    QTemporaryDir dir;
    QString in = dir.filePath("lib.syb"), out = dir.filePath("out.syb");
    {
        // The block ends the library's life before the tool runs. The symbol holds a line, so the
        // file has a list within a list and the dump has to restart its index: both the symbol and
        // its line appear as [0].
        TSymbolList lib;
        auto* s = new TSymbol;
        s->ID = 12;
        s->NameHBA = "Ton";
        s->ShortNameHBA = "T";
        auto* l = new TDrawLine;
        l->X2 = 100;
        s->Add(l);
        lib.Add(s);
        lib.SaveToStream(in);
    }
    ToolRun dump = kvfile({"dump", in});
    ASSERT_EQ(dump.exitCode, 0) << dump.err.toStdString();
    EXPECT_TRUE(dump.out.startsWith("Symbolbibliothek: lib.syb\n  TSymbolList\n")) << dump.out.toStdString();
    EXPECT_TRUE(dump.out.contains("[0]: TSymbol")) << dump.out.toStdString();
    EXPECT_TRUE(dump.out.contains("NameHBA = \"Ton\""));
    EXPECT_TRUE(dump.out.contains("[0]: TDrawLine"));
    ToolRun resave = kvfile({"resave", in, out});
    ASSERT_EQ(resave.exitCode, 0) << resave.err.toStdString();
    QFile a(in), b(out);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    // Equal bytes mean that resave lost or changed nothing it had read, including members that the
    // dump checks above don't look at.
    EXPECT_EQ(a.readAll(), b.readAll());
}

// Draws the library once plain and once in colour. Each pass has its own file name, so the second
// can't pass on the picture left by the first.
TEST(KvFile, SheetDrawsEverySymbolOfTheShippedLibrary) {
    QTemporaryDir dir;
    const QString lib = QStringLiteral(KV_DATA_DIR "/KV7Symbole.SYB");
    for (bool colour : {false, true}) {
        SCOPED_TRACE(colour);
        QString png = dir.filePath(colour ? "farbig.png" : "sheet.png");
        QStringList args{"sheet", lib, png};
        if (colour) args << "farbig";
        ToolRun r = kvfile(args);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        QImage img(png);
        ASSERT_FALSE(img.isNull());
        // 40 + 6 * 340 = 2080 pixels: a gap of 40 at the left, then six times a tile of 300 with
        // the gap after it. The first tile therefore starts at 40, and the copy from 41 with a
        // side of 298 leaves out one pixel along each edge.
        EXPECT_EQ(img.width(), 40 + 6 * 340); // six tiles of 300 and their gaps a row
        // the first tile is Kies: black circles, on its colour when drawn in colour
        QImage tile = img.copy(41, 41, 298, 298);
        int black = 0, gold = 0;
        for (int y = 0; y < tile.height(); ++y)
            for (int x = 0; x < tile.width(); ++x) {
                QRgb p = tile.pixel(x, y);
                if (qGray(p) < 60) ++black;
                // Compares the exact colour, so blended pixels at the edges of the circles don't
                // count. The tile has 298 * 298 = 88804 pixels, so the bound of 50000 asks for
                // more than half of it.
                if (p == qRgb(0xF4, 0xB4, 0x00)) ++gold;
            }
        EXPECT_GT(black, 1000);
        if (colour) {
            EXPECT_GT(gold, 50000);
        } else {
            EXPECT_EQ(gold, 0);
        }
    }
    EXPECT_EQ(kvfile({"sheet", dir.filePath("fehlt.SYB"), dir.filePath("x.png")}).exitCode, 1);
}

TEST(KvFile, DumpsAndResavesLayerLists) {
    QTemporaryDir dir;
    const QString in = dir.filePath("layers.lst");
    {
        TObjectList file(true, 0);
        auto* layers = new TMySortList(true, 0);
        layers->fDuplicates = dupAccept;
        // The dump shows 0.5 as SndDepth and 1.75 as Depth, the layer's top and bottom. HBA1 and
        // UserDouble1 are not set here, so the dump has to show their initial values, -1 and nan.
        auto* l = new TLayer(100, 0.5, 1.75);
        l->SetName(QStringLiteral("Sand, schluffig"));
        l->SetStratAb("qh");
        layers->Add(l);
        file.Add(layers);
        file.SaveToStream(in);
    }
    ToolRun r = kvfile({"dump", in});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Looks for parts of the text, in no fixed order. "Depth = 1.75" would also be found within
    // "SndDepth = 1.75"; the separate entry for SndDepth = 0.5 is what catches swapped depths.
    for (const char* line :
         {"[0]: TMySortList", "Duplicates = 1", "[0]: TLayer", "Depth = 1.75", "SndDepth = 0.5",
          "Name = \"Sand, schluffig\"", "HBA1 = -1", "UserDouble1 = nan", "StratAb = \"qh\""})
        EXPECT_TRUE(r.out.contains(QString::fromLatin1(line))) << line << "\n" << r.out.toStdString();
    const QString out = dir.filePath("out.lst");
    ToolRun s = kvfile({"resave", in, out});
    ASSERT_EQ(s.exitCode, 0) << s.err.toStdString();
    QFile a(in), b(out);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());
}

TEST(KvFile, DumpsAndResavesLogSymbols) {
    QTemporaryDir dir;
    const QString in = dir.filePath("symbols.lst");
    {
        TObjectList file(true, 0);
        auto w = TWaterlevelSymbol::CreateWithValues(2.5, 100, 150, 40);
        w->SetDateText(QStringLiteral("3.5.24"));
        w->SetWasserspiegel(ruhe);
        // release() gives up the unique_ptr's hold, so that it doesn't delete the symbol while the
        // list still refers to it.
        file.Add(w.release());
        auto s = TSampleSymbol::CreateWithValues(3.0, 100, 150, 40);
        s->SetSampleNumber(QStringLiteral("12a"));
        file.Add(s.release());
        auto v = TWeatheringSymbol::CreateWithValues(1.0, 100, 30, 0);
        v->SetWeathering(wtStark);
        file.Add(v.release());
        file.Add(TFreeText::CreateWithValues(0, 0, 500, 0).release());
        file.SaveToStream(in);
    }
    ToolRun r = kvfile({"dump", in});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Enumerations are dumped as numbers, ruhe and wtStark both as 3. The free text got no text of
    // its own, so "Textfeld" is what CreateWithValues gives it.
    for (const char* line : {"[0]: TWaterlevelSymbol", "DateText = \"3.5.24\"", "Wasserspiegel = 3",
                             "[1]: TSampleSymbol", "SampleNumber = \"12a\"", "[2]: TWeatheringSymbol",
                             "Weathering = 3", "[3]: TFreeText", "Text = \"Textfeld\""})
        EXPECT_TRUE(r.out.contains(QString::fromLatin1(line))) << line << "\n" << r.out.toStdString();
    const QString out = dir.filePath("out.lst");
    ToolRun s = kvfile({"resave", in, out});
    ASSERT_EQ(s.exitCode, 0) << s.err.toStdString();
    QFile a(in), b(out);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());
}

TEST(KvFile, AFailedResaveOfAnObjectRecordKeepsTheOldFile) {
    QTemporaryDir dir;
    // Writes one object as a bare record, without a list around it. The bytes are copied out of
    // the stream's memory before the stream goes away.
    auto record = [&](const QString& Name, const QString& Text) {
        auto t = TFreeText::CreateWithValues(0, 0, 500, 0);
        t->SetText(Text);
        TMemoryStream m;
        WriteObjectToStream(t.get(), m);
        return writeFile(dir, Name, std::vector<uint8_t>(m.Memory(), m.Memory() + m.Size()));
    };
    const QString small = record("klein.obj", "kurz"), big = record("gross.obj", QString(4000, 'x'));
    const QString out = dir.filePath("out.obj");
    ToolRun first = kvfile({"resave", small, out});
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    QFile o(out);
    ASSERT_TRUE(o.open(QIODevice::ReadOnly));
    const QByteArray old = o.readAll();
    // The same QFile reads the result again after the failed run, and an open QFile can't be
    // opened a second time.
    o.close();
    // The limit set below must lie above the old record and below the new one, whose text alone
    // has 4000 characters.
    ASSERT_LT(old.size(), 1024);

    // the tool inherits a file-size limit beyond the old record, as a disk that fills up while it writes
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit l = saved;
    // Lowers just the soft limit. The hard limit stays as it was, so the process may raise the
    // soft one again afterwards.
    l.rlim_cur = 1024;
    // the tool starts with the signal's default action, which would end it at the limit: it ignores
    // the signal itself and says why the write failed
    if (setrlimit(RLIMIT_FSIZE, &l) != 0) GTEST_SKIP() << "no file-size limit";
    ToolRun r = kvfile({"resave", big, out});
    // Comes before the checks: a failed ASSERT leaves the test at once, and the limit would then
    // stay in force for the tests that follow in this process.
    setrlimit(RLIMIT_FSIZE, &saved);

    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Datenträger"))) << r.err.toStdString();
    ASSERT_TRUE(o.open(QIODevice::ReadOnly));
    EXPECT_EQ(o.readAll(), old);
    // The listing includes hidden files, so a temporary file left by the broken write would show
    // up here. The names come sorted, which the expected order relies on.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"gross.obj", "klein.obj", "out.obj"}));
}
