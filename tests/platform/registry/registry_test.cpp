/*
 * Tests the settings store and the two ways into it: TRegistry, which works on one opened key, and
 * TRegistryIniFile, which addresses values by section and name below a base key. Both act on a
 * TRegistryStore, so two objects given the same store see each other's writes at once. Memory
 * stores serve for the rules of keys and value kinds. File stores in temporary folders serve for
 * the saved text, damaged input, merging and failures; a changed value is saved at once unless a
 * TRegistryUpdate batch is open.
 */
#include "platform/registry/registry.h"
#include "platform/registry/registry_ini_file.h"
#include "support/file_faults.h"

#include <QFile>
#include <QFileInfo>
#include <QDateTime>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kv;

namespace {

// A path without its root; the files below show that it lies under HKEY_CURRENT_USER. The
// backslashes are doubled for C++, and a single one separates two levels.
const QString Key = QStringLiteral("Software\\Terravon\\Koral Vist\\7.0");

// EXPECT and not ASSERT, because ASSERT returns without a value and fits only void functions. If
// the file cannot be opened the test is marked as failed and goes on with an empty text.
QString ReadAll(const QString& Path) {
    QFile f(Path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QString::fromUtf8(f.readAll());
}

// Replaces the whole content of the file, which is flushed and closed when f goes out of scope, so
// a store opened afterwards sees all of it. A failed ASSERT leaves only this helper, not the
// calling test.
void WriteAll(const QString& Path, const QByteArray& Bytes) {
    QFile f(Path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Bytes);
}

} // namespace

TEST(Registry, KeysValuesAndEnumeration) {
    auto store = TRegistryStore::CreateMemory();
    TRegistry reg(KEY_ALL_ACCESS, store);
    EXPECT_FALSE(reg.OpenKey(Key, false));
    // With true the missing levels are created from Software down to Printer; the same call with
    // false has just failed.
    ASSERT_TRUE(reg.OpenKey(Key + "\\Printer", true));
    EXPECT_EQ(reg.CurrentPath(), Key + "\\Printer");
    reg.WriteString("PDF-Driver", "PDF 1");
    reg.WriteInteger("XMargin", -70);
    reg.WriteFloat("Alpha", 0.5);
    reg.WriteBinaryData("Blob", QByteArray("\x01\x02", 2));
    EXPECT_EQ(reg.ReadString("pdf-driver"), "PDF 1"); // names ignore case
    EXPECT_EQ(reg.ReadInteger("XMargin"), -70);
    EXPECT_DOUBLE_EQ(reg.ReadFloat("Alpha"), 0.5);
    EXPECT_EQ(reg.ReadBinaryData("Blob"), QByteArray("\x01\x02", 2));
    EXPECT_EQ(reg.GetDataType("XMargin"), rdInteger);
    // A double has no value kind of its own and is kept as binary data.
    EXPECT_EQ(reg.GetDataType("Alpha"), rdBinary);
    EXPECT_EQ(reg.GetDataType("missing"), rdUnknown);
    // "PDF 1" has 5 characters and the closing zero makes 6, at 2 bytes each 12.
    EXPECT_EQ(reg.GetDataSize("PDF-Driver"), 12); // UTF-16 with the zero
    // A missing string reads as empty, while a missing integer throws, as does a value of the
    // wrong kind in either direction.
    EXPECT_EQ(reg.ReadString("missing"), "");
    EXPECT_THROW(reg.ReadInteger("missing"), ERegistryException);
    EXPECT_THROW(reg.ReadInteger("PDF-Driver"), ERegistryException);
    EXPECT_THROW(reg.ReadString("XMargin"), ERegistryException);

    QStringList names;
    reg.GetValueNames(names);
    EXPECT_EQ(names, QStringList({"PDF-Driver", "XMargin", "Alpha", "Blob"})); // creation order
    EXPECT_TRUE(reg.DeleteValue("xmargin"));
    EXPECT_FALSE(reg.DeleteValue("xmargin"));
    EXPECT_FALSE(reg.ValueExists("XMargin"));

    // The leading backslash starts the path at the root, although the Printer key is still open.
    ASSERT_TRUE(reg.OpenKey("\\" + Key, false));
    EXPECT_TRUE(reg.CreateKey("Schriften"));
    EXPECT_TRUE(reg.CreateKey("Program\\Sub"));
    reg.GetKeyNames(names);
    // Schriften was created before Program, so this order cannot be the creation order that value
    // names keep.
    EXPECT_EQ(names, QStringList({"Printer", "Program", "Schriften"})); // sorted
    EXPECT_TRUE(reg.HasSubKeys());
    EXPECT_TRUE(reg.KeyExists("PROGRAM\\sub"));
    EXPECT_TRUE(reg.DeleteKey("Program")); // with its subkeys
    EXPECT_FALSE(reg.KeyExists("Program\\Sub"));
    EXPECT_FALSE(reg.DeleteKey("Program"));
    // A key stands in the file as a header on one line, which a line break in its name would tear
    // apart.
    EXPECT_THROW(reg.CreateKey("bad\nname"), ERegistryException);
}

TEST(Registry, ReadOnlyAccessNeitherCreatesNorWrites) {
    auto store = TRegistryStore::CreateMemory();
    TRegistry ro(KEY_READ, store);
    EXPECT_TRUE(ro.ReadOnly());
    // Read access outweighs the wish to create: the call fails, and not even the first level,
    // Software, is left behind.
    EXPECT_FALSE(ro.OpenKey(Key, true));
    EXPECT_FALSE(store->KeyExists({"HKEY_CURRENT_USER", "Software"}));

    TRegistry rw(KEY_ALL_ACCESS, store);
    ASSERT_TRUE(rw.OpenKey(Key, true));
    rw.WriteInteger("A", 1);
    TRegistry reader(KEY_ALL_ACCESS, store);
    // The object has full access, but a key opened this way is read-only all the same. Writing
    // then throws, while deleting just returns false.
    ASSERT_TRUE(reader.OpenKeyReadOnly(Key));
    EXPECT_EQ(reader.ReadInteger("A"), 1);
    EXPECT_THROW(reader.WriteInteger("A", 2), ERegistryException);
    EXPECT_FALSE(reader.DeleteValue("A"));
    EXPECT_EQ(rw.ReadInteger("A"), 1);
}

TEST(Registry, FileKeepsEveryKindAndReadsBack) {
    QTemporaryDir dir;
    QString path = dir.filePath("cfg/Terravon/registry.reg");
    {
        // The block ends the life of this store before the text is read, so what follows rests on
        // the file alone.
        auto store = TRegistryStore::CreateFile(path);
        TRegistry reg(KEY_ALL_ACCESS, store);
        ASSERT_TRUE(reg.OpenKey(Key + "\\Program", true));
        reg.WriteString("SEPDir", "c:\\");
        reg.WriteString("Quote", "say \"Höhe\" ×");
        reg.WriteString("Lines", "a\r\nb");
        reg.WriteExpandString("Expand", "%HOME%\\x");
        reg.WriteInteger("Neg", -2);
        reg.WriteBinaryData("Long", QByteArray(40, '\x7f'));
        reg.WriteString("", "default value");
        // PutValue stores raw bytes under a given kind. The four bytes are "a" in UTF-16 and one
        // closing zero.
        reg.PutValue("Multi", TRegValue::Binary(QByteArray("a\0\0\0", 4), REG_MULTI_SZ));
        // A key without values must get a header of its own, or it would be lost on saving.
        ASSERT_TRUE(reg.OpenKey("\\" + Key + "\\Empty", true));
    }
    QString text = ReadAll(path);
    EXPECT_TRUE(text.startsWith("Windows Registry Editor Version 5.00\n\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("[HKEY_CURRENT_USER\\Software\\Terravon\\Koral Vist\\7.0\\Program]\n"));
    EXPECT_TRUE(text.contains("\"SEPDir\"=\"c:\\\\\"\n"));
    EXPECT_TRUE(text.contains("\"Quote\"=\"say \\\"Höhe\\\" ×\"\n"));
    // A quoted string has to stay on one line, so text with a line break is written as its UTF-16
    // bytes, low byte first: 61,00 is a, 0d,00,0a,00 the break, 62,00 b and 00,00 the closing
    // zero.
    EXPECT_TRUE(text.contains("\"Lines\"=hex(1):61,00,0d,00,0a,00,62,00,00,00\n"));
    // A dword is unsigned, so -2 is written as 2^32 - 2, that is fffffffe.
    EXPECT_TRUE(text.contains("\"Neg\"=dword:fffffffe\n"));
    // The value with the empty name is the key's default value, for which the format has the sign
    // @.
    EXPECT_TRUE(text.contains("@=\"default value\"\n"));
    EXPECT_TRUE(text.contains("\"Long\"=hex:7f,7f,")); // long data is continued on further lines
    // A continued line ends in a comma and a backslash, and the next begins with two blanks. Forty
    // bytes at three characters each need about 120 characters, so they cannot fit within the 80
    // checked below.
    EXPECT_TRUE(text.contains("7f,\\\n  7f,"));
    EXPECT_TRUE(text.contains("[HKEY_CURRENT_USER\\Software\\Terravon\\Koral Vist\\7.0\\Empty]\n"));
    for (const QString& line : text.split('\n'))
        EXPECT_LE(line.size(), 80) << line.toStdString();

    auto again = TRegistryStore::CreateFile(path);
    TRegistry reg(KEY_READ, again);
    ASSERT_TRUE(reg.OpenKey(Key + "\\Program", false));
    EXPECT_EQ(reg.ReadString("SEPDir"), "c:\\");
    EXPECT_EQ(reg.ReadString("Quote"), "say \"Höhe\" ×");
    EXPECT_EQ(reg.ReadString("Lines"), "a\r\nb");
    EXPECT_EQ(reg.GetDataType("Expand"), rdExpandString);
    EXPECT_EQ(reg.ReadString("Expand"), "%HOME%\\x");
    EXPECT_EQ(reg.ReadInteger("Neg"), -2);
    EXPECT_EQ(reg.ReadBinaryData("Long"), QByteArray(40, '\x7f'));
    EXPECT_EQ(reg.ReadString(""), "default value");
    EXPECT_EQ(reg.GetValue("Multi")->Kind, uint32_t(REG_MULTI_SZ));
    EXPECT_EQ(reg.ReadBinaryData("Multi"), QByteArray("a\0\0\0", 4));
    EXPECT_TRUE(reg.KeyExists("\\" + Key + "\\Empty"));
    // Reading and writing again must give the same text to the character, so the order of keys and
    // values and the choice of notation have to be stable.
    EXPECT_EQ(again->ToText(), text);
}

TEST(Registry, ReadsForeignAndDamagedFiles) {
    QTemporaryDir dir;
    QString path = dir.filePath("registry.reg");
    // Good lines are mixed with bad ones, to show that a bad line costs only itself. The header
    // REGEDIT4 marks the older format, whose hex strings hold one byte a character instead of
    // UTF-16.
    WriteAll(path, "REGEDIT4\r\n\r\n"
                   "[HKEY_CURRENT_USER\\Software\\A]\r\n"
                   "\"Ansi\"=hex(2):48,f6,68,65,00\r\n"
                   "\"Gone\"=\"x\"\r\n"
                   "\"Gone\"=-\r\n"
                   "\"Bad\"=dword:123456789\r\n"
                   "\"AlsoBad\"=hex:zz\r\n"
                   "garbage line\r\n"
                   "\"Good\"=dword:0000002a\r\n"
                   "[HKEY_CURRENT_USER\\Software\\B]\r\n"
                   "\"x\"=\"1\"\r\n"
                   "[-HKEY_CURRENT_USER\\Software\\B]\r\n"
                   "[HKEY_CURRENT_USER\\Software\\C\r\n"
                   "\"orphan\"=\"no key\"\r\n");
    auto store = TRegistryStore::CreateFile(path);
    TRegistry reg(KEY_READ, store);
    ASSERT_TRUE(reg.OpenKey("Software\\A", false));
    // 48,f6,68,65,00 are H, ö, h, e and the closing zero; read as UTF-16 they would give other
    // characters.
    EXPECT_EQ(reg.ReadString("Ansi"), "Höhe");
    EXPECT_EQ(reg.ReadInteger("Good"), 42);
    QStringList names;
    reg.GetValueNames(names);
    // "Gone" is removed again by its own "=-" line, "Bad" has nine digits where a dword has room
    // for eight, and zz is not hexadecimal. "Good" comes after all of them and is still read.
    EXPECT_EQ(names, QStringList({"Ansi", "Good"}));
    // A header that begins with a minus deletes the key together with the values read before it.
    EXPECT_FALSE(reg.KeyExists("\\Software\\B"));
    // The header of C lacks its closing bracket, so no key is made, and "orphan" must not fall to
    // A either, as the names above show.
    EXPECT_FALSE(reg.KeyExists("\\Software\\C"));

    // the first save keeps the old file, with what could not be read, beside the new one
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    // Taken before the first write, because that write already replaces the file.
    QByteArray before = old.readAll();
    old.close();
    TRegistry rw(KEY_ALL_ACCESS, store);
    ASSERT_TRUE(rw.OpenKey("Software\\A", false));
    rw.WriteInteger("Good", 43);
    QFile bak(path + ".bak");
    ASSERT_TRUE(bak.open(QIODevice::ReadOnly));
    EXPECT_EQ(bak.readAll(), before);
    // The new file holds only what was understood, so the backup is the one place where the
    // unreadable lines survive.
    EXPECT_FALSE(ReadAll(path).contains("AlsoBad"));
    EXPECT_EQ(rw.ReadInteger("Good"), 43);
}

TEST(Registry, AFileThatCannotBeReadIsLeftAsItIsAndTheSettingsLiveInMemory) {
    // Unreadable by its size (a sparse file beyond the 64 MB of a settings file: the same refusal of
    // the reading door as a missing permission) and by its permissions, which bind only where the tests
    // do not run as the super-user; either way nothing is written over it, nor a backup made.
    QTemporaryDir dir;
    struct Case {
        const char* What;
        qint64 Size;
        bool Unreadable;
    } cases[] = {{"larger than 64 MB", (qint64{64} << 20) + 1, false}, {"no permission", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // The first two letters give each case a file of its own, la.reg and no.reg.
        const QString path = dir.filePath(QStringLiteral("%1.reg").arg(QLatin1String(c.What).left(2)));
        WriteAll(path, "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\A]\r\n\"x\"=\"1\"\r\n");
        if (c.Size) ASSERT_TRUE(QFile::resize(path, c.Size));
        if (c.Unreadable) {
            // The owner may still write, so a store that went ahead and saved would succeed and be
            // noticed by the checks below.
            QFile::setPermissions(path, QFileDevice::WriteOwner);
            if (QFile f(path); f.open(QIODevice::ReadOnly)) continue; // the super-user reads it all the same
        }
        const QFileInfo before(path);
        auto store = TRegistryStore::CreateFile(path);
        EXPECT_TRUE(store->NotAFileReason().startsWith(QStringLiteral("Sie kann nicht gelesen werden. ")))
            << store->NotAFileReason().toStdString();
        TRegistry reg(KEY_ALL_ACCESS, store);
        // Creating the key would normally save at once. Here it must work without an error, with
        // the changes kept in memory only.
        ASSERT_NO_THROW(ASSERT_TRUE(reg.OpenKey(Key, true)));
        ASSERT_NO_THROW(reg.WriteInteger("Good", 43));
        EXPECT_EQ(reg.ReadInteger("Good"), 43);
        // A new object is needed, since a QFileInfo keeps the size and time it has once read.
        const QFileInfo after(path);
        EXPECT_EQ(after.size(), before.size());
        EXPECT_EQ(after.lastModified(), before.lastModified());
        EXPECT_FALSE(QFile::exists(path + ".bak"));
        EXPECT_FALSE(QFile::exists(path + ".lock"));
    }
}

TEST(Registry, ChangesOfTwoProcessesAreMerged) {
    QTemporaryDir dir;
    QString path = dir.filePath("registry.reg");
    // Two stores on one path stand for two processes: each has its own copy in memory and they
    // meet only in the file.
    auto a = TRegistryStore::CreateFile(path);
    auto b = TRegistryStore::CreateFile(path);
    TRegistryIniFile ia(Key, KEY_ALL_ACCESS, a);
    TRegistryIniFile ib(Key, KEY_ALL_ACCESS, b);
    ia.WriteInteger("Program", "A", 1);
    ib.WriteInteger("Program", "B", 2); // b re-reads a's file before it saves
    EXPECT_EQ(ib.ReadInteger("Program", "A", 0), 1);
    {
        // While the batch is open, changes made through a are collected and reach the file with
        // Commit, though ia itself reads them at once.
        TRegistryUpdate batch(a);
        ia.WriteInteger("Program", "C", 3);
        ia.WriteInteger("Program", "A", 10);
        ib.WriteInteger("Program", "D", 4); // saved while a's batch is open
        EXPECT_EQ(ia.ReadInteger("Program", "C", 0), 3);
        // The file now holds A=1, B=2 and D=4. Commit must lay only a's own changes, A=10 and C=3,
        // over it; writing out a's whole copy would lose D.
        batch.Commit();
    }
    // A third store that starts from the file shows the merged result, free of what a and b hold
    // in memory.
    auto c = TRegistryStore::CreateFile(path);
    TRegistryIniFile ic(Key, KEY_READ, c);
    EXPECT_EQ(ic.ReadInteger("Program", "A", 0), 10);
    EXPECT_EQ(ic.ReadInteger("Program", "B", 0), 2);
    EXPECT_EQ(ic.ReadInteger("Program", "C", 0), 3);
    EXPECT_EQ(ic.ReadInteger("Program", "D", 0), 4);
    EXPECT_FALSE(QFile::exists(path + ".lock"));
}

TEST(Registry, NoLockIsOpenedWhereAFolderPipeOrDeviceStandsBesideTheSettings) {
    // the settings are saved all the same, without the lock, and what stands there stays as it is
    QTemporaryDir dir;
    const std::vector<kv::test::TSpecialName> names = kv::test::SpecialNames(dir.path(), QStringLiteral(".reg.lock"));
    const kv::test::TPipeGuard guard(names);
    int tried = 0;
    for (const kv::test::TSpecialName& n : names) {
        if (!n.Path.startsWith(dir.path())) continue; // the system's own devices stand beside no settings
        SCOPED_TRACE(n.What.toStdString());
        ++tried;
        // ".lock" has five characters, so a name ending in .reg.lock becomes the .reg file beside
        // it.
        const QString path = n.Path.chopped(5); // the settings file the lock belongs to
        {
            auto store = TRegistryStore::CreateFile(path);
            TRegistryIniFile ini(Key, KEY_ALL_ACCESS, store);
            ASSERT_NO_THROW(ini.WriteInteger("Program", "Saved", 7));
        }
        // Read through a new store, so the value must have reached the disk and not just the
        // memory of the first one.
        auto again = TRegistryStore::CreateFile(path);
        TRegistryIniFile ini(Key, KEY_READ, again);
        EXPECT_EQ(ini.ReadInteger("Program", "Saved", 0), 7);
        EXPECT_EQ(kv::test::FileTypeOf(n.Path), n.Type);
    }
    // Without this count the test would also pass if the loop had skipped every name.
    EXPECT_GE(tried, 2);
    EXPECT_FALSE(guard.Fired()) << "the lock beside the settings was opened as a pipe";
}

TEST(Registry, SaveFailureIsReported) {
    QTemporaryDir dir;
    WriteAll(dir.filePath("file"), "x");
    auto store = TRegistryStore::CreateFile(dir.filePath("file/registry.reg")); // folder is a file
    TRegistry reg(KEY_ALL_ACCESS, store);
    // Making the store does not fail yet. Opening with true creates keys, which are saved at once,
    // so the error already comes here and not at a first value.
    EXPECT_THROW(reg.OpenKey(Key, true), ERegistryException);
}

TEST(Registry, ProgramStoreFollowsTheEnvironment) {
    const QByteArray savedEnv = qgetenv("KV_REGISTRY_FILE");
    QTemporaryDir dir;
    QString path = dir.filePath("own.reg");
    qputenv("KV_REGISTRY_FILE", path.toUtf8());
    EXPECT_EQ(DefaultRegistryFileName(), path);
    // Without a store set, the next use makes one from the environment, so the variable has to be
    // set before. The former store is kept to be put back at the end.
    auto previous = SetRegistryStore(nullptr);
    {
        // No store is passed, so this object works on the program's own one, which is what the
        // test is about.
        TRegistryIniFile ini(Key);
        ini.WriteString("Program", "LastProject", "x.KVD");
    }
    EXPECT_TRUE(ReadAll(path).contains("\"LastProject\"=\"x.KVD\""));
    SetRegistryStore(previous);
    qunsetenv("KV_REGISTRY_FILE");
    EXPECT_TRUE(DefaultRegistryFileName().endsWith("/Terravon/Koral Vist/registry.reg"));
    qputenv("KV_REGISTRY_FILE", savedEnv);
}

TEST(RegistryIniFile, ValueKindsAsSettingsExpectThem) {
    auto store = TRegistryStore::CreateMemory();
    TRegistryIniFile ini(Key, KEY_ALL_ACCESS, store);
    // A second view of the same store: reg sets and checks the raw value kinds, while ini reads
    // and writes them as settings.
    TRegistry reg(KEY_ALL_ACCESS, store);
    ASSERT_TRUE(reg.OpenKey(Key + "\\Layout", true));
    reg.WriteString("LineWidth", "3"); // typed by hand as text
    reg.WriteInteger("ColorPrint", 1); // a DWORD Boolean typed by hand
    reg.WriteString("Junk", "drei");

    EXPECT_EQ(ini.ReadInteger("Layout", "LineWidth", 2), 3);
    // An existing value keeps its kind when it is overwritten; only a new value takes the kind
    // that belongs to the method.
    ini.WriteInteger("Layout", "LineWidth", 4);
    EXPECT_EQ(reg.GetDataType("LineWidth"), rdString); // stays text
    EXPECT_EQ(reg.ReadString("LineWidth"), "4");
    // "drei" is no number, so the default comes back and nothing is thrown, unlike
    // TRegistry::ReadInteger on a text.
    EXPECT_EQ(ini.ReadInteger("Layout", "Junk", 7), 7);

    EXPECT_TRUE(ini.ReadBool("Layout", "ColorPrint", false));
    ini.WriteBool("Layout", "ColorPrint", false);
    EXPECT_EQ(reg.GetDataType("ColorPrint"), rdInteger); // stays a DWORD
    EXPECT_FALSE(ini.ReadBool("Layout", "ColorPrint", true));

    ini.WriteBool("Layout", "OuterFrame", true); // new Booleans are text
    EXPECT_EQ(reg.ReadString("OuterFrame"), "1");
    EXPECT_TRUE(ini.ReadBool("Layout", "OuterFrame", false));
    ini.WriteInteger("Layout", "New", 5); // new integers are DWORDs
    EXPECT_EQ(reg.GetDataType("New"), rdInteger);
    // Here a DWORD is turned into text, where TRegistry::ReadString throws.
    EXPECT_EQ(ini.ReadString("Layout", "New", ""), "5");

    ini.WriteFloat("D2D", "HoverAlpha", 0.25);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("D2D", "HoverAlpha", 1), 0.25);
    // Asks the store directly, past both views; its path begins with the root. A double takes 8
    // bytes.
    EXPECT_EQ(
        store->Value({"HKEY_CURRENT_USER", "Software", "Terravon", "Koral Vist", "7.0", "D2D"}, "HoverAlpha")
            ->Data.size(),
        8);
    ini.WriteBinary("D2D", "Short", QByteArray("ab"));
    // Two bytes cannot hold a double of eight, so the default 1.5 is returned.
    EXPECT_DOUBLE_EQ(ini.ReadFloat("D2D", "Short", 1.5), 1.5); // not a double

    EXPECT_EQ(ini.ReadString("Nope", "x", "def"), "def");
    EXPECT_FALSE(ini.ReadBool("Nope", "x", false));
    EXPECT_TRUE(ini.SectionExists("layout"));
    QStringList sections;
    ini.ReadSections(sections);
    EXPECT_EQ(sections, QStringList({"D2D", "Layout"}));
    QStringList values;
    ini.ReadSectionValues("Layout", values);
    // LineWidth was created first and keeps its place although it was overwritten since.
    EXPECT_EQ(values.first(), "LineWidth=4");
    ini.DeleteKey("Layout", "Junk");
    EXPECT_FALSE(ini.ValueExists("Layout", "Junk"));
    ini.EraseSection("Layout");
    EXPECT_FALSE(ini.SectionExists("Layout"));
}

TEST(RegistryIniFile, ReadOnlyOnMissingKeyGivesDefaults) {
    auto store = TRegistryStore::CreateMemory();
    // Opening for reading must not create the missing base key; reads then give the default and
    // writing throws.
    TRegistryIniFile ini(Key, KEY_READ, store);
    EXPECT_EQ(ini.ReadInteger("Schriften", "FreeTextHeight", 35), 35);
    EXPECT_FALSE(ini.SectionExists("Schriften"));
    EXPECT_THROW(ini.WriteInteger("Schriften", "FreeTextHeight", 1), ERegistryException);
    // The empty path asks for the names at the very top, so not even a root key may have come into
    // being.
    EXPECT_TRUE(store->KeyNames({}).isEmpty());
}
