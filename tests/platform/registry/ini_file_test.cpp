/*
 * Puts TIniFile through a full round trip, through text written by other programs, and through a
 * save that fails. Writes change the object in memory and set Modified(); UpdateFile puts them on
 * disk and clears the flag only when it succeeds. A second object on the same path then shows what
 * really reached the file. SetText feeds a text in directly, so the parsing rules are tested
 * without a file.
 */
#include "platform/registry/ini_file.h"
#include "platform/rtl/exceptions.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kv;

TEST(IniFile, ReadsWritesAndSavesAtomically) {
    QTemporaryDir dir;
    // Nothing has made the folder "sub" yet, so the save must create it.
    QString path = dir.filePath("sub/export.ini");
    {
        TIniFile ini(path);
        EXPECT_FALSE(ini.SectionExists("A"));
        ini.WriteString("Bohrung", "Name", "B 1 Höhe");
        ini.WriteInteger("Bohrung", "Count", -3);
        ini.WriteBool("Bohrung", "Flag", true);
        ini.WriteFloat("Bohrung", "Depth", 12.5);
        ini.WriteBinary("Bohrung", "Blob", QByteArray("\x00\xff", 2));
        // The saved value stands in quotes, which keep the outer blanks; reading takes the quotes
        // off again.
        ini.WriteString("Bohrung", "Spaced", "  padded ");
        // A line break inside a value would split the entry in two, so the pair CR LF is saved as
        // one blank.
        ini.WriteString("Bohrung", "Broken", "one\r\ntwo");
        ini.WriteString("Other", "x", "y");
        ini.UpdateFile();
        EXPECT_FALSE(ini.Modified());
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(f.readAll());
    EXPECT_EQ(text, "[Bohrung]\nName=B 1 Höhe\nCount=-3\nFlag=1\nDepth=12.5\nBlob=00FF\n"
                    "Spaced=\"  padded \"\nBroken=one two\n\n[Other]\nx=y\n");

    TIniFile ini(path);
    EXPECT_EQ(ini.ReadString("BOHRUNG", "name", ""), "B 1 Höhe");
    EXPECT_EQ(ini.ReadInteger("Bohrung", "Count", 0), -3);
    EXPECT_TRUE(ini.ReadBool("Bohrung", "Flag", false));
    EXPECT_DOUBLE_EQ(ini.ReadFloat("Bohrung", "Depth", 0), 12.5);
    EXPECT_EQ(ini.ReadBinary("Bohrung", "Blob", {}), QByteArray("\x00\xff", 2));
    EXPECT_EQ(ini.ReadString("Bohrung", "Spaced", ""), "  padded ");
    QStringList names;
    ini.ReadSection("Bohrung", names);
    // The seven keys written to [Bohrung]; x belongs to [Other] and is not among them.
    EXPECT_EQ(names.size(), 7);
    ini.DeleteKey("Bohrung", "Count");
    ini.EraseSection("Other");
    EXPECT_TRUE(ini.Modified());
    ini.ReadSections(names);
    // The list still held the seven key names, so this also shows that ReadSections replaces the
    // contents instead of adding to them.
    EXPECT_EQ(names, QStringList({"Bohrung"}));
    EXPECT_EQ(ini.ReadInteger("Bohrung", "Count", 9), 9);
}

TEST(IniFile, ReadsForeignText) {
    TIniFile ini(QStringLiteral("/nonexistent/never-written.ini"));
    ini.SetText("; comment\r\nloose=1\r\n[S]\r\nA = 0x1F \r\nB=$10\r\nC=True\r\nD=2,5\r\nE=zwei\r\nA=dup\r\n"
                "F=\"quoted\"\r\nG=0A0\r\n[s]\r\nH=merged\r\n");
    // numbers are read as a user writes them: hexadecimal forms are no numbers
    EXPECT_EQ(ini.ReadInteger("S", "A", 7), 7);
    EXPECT_EQ(ini.ReadInteger("S", "B", 7), 7);
    EXPECT_TRUE(ini.ReadBool("S", "C", false));
    // A decimal comma counts as a point: 2,5 is read as 2.5.
    EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "D", 0), 2.5);
    EXPECT_EQ(ini.ReadInteger("S", "E", 4), 4);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "E", 1.5), 1.5);
    EXPECT_EQ(ini.ReadString("S", "F", ""), "quoted");
    EXPECT_EQ(ini.ReadBinary("S", "G", QByteArray("d")), QByteArray("d")); // odd number of digits
    // [s] differs from [S] only in case, so H joins the first section and the list below has one
    // entry.
    EXPECT_EQ(ini.ReadString("S", "H", ""), "merged");
    // The entry stands before the first section header and must not slip into the section that
    // follows.
    EXPECT_FALSE(ini.ValueExists("S", "loose"));
    QStringList sections;
    ini.ReadSections(sections);
    EXPECT_EQ(sections, QStringList({"S"}));
}

TEST(IniFile, Windows1252FileAndSaveFailure) {
    QTemporaryDir dir;
    QString path = dir.filePath("old.ini");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // In Windows-1252 the bytes e4 and df are ä and ß, but here they form no valid UTF-8. The
        // literal is split because the compiler would otherwise take the "e" as a further digit of
        // \xdf.
        f.write("[Ger\xe4t]\nName=Stra\xdf"
                "e\n");
    }
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadString("Gerät", "Name", ""), "Straße");

    // A plain file where the path needs a folder makes the save fail for every user, whatever the
    // permissions.
    QFile blocker(dir.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TIniFile bad(dir.filePath("blocker/x.ini"));
    bad.WriteString("a", "b", "c");
    EXPECT_THROW(bad.UpdateFile(), EFCreateError);
    EXPECT_TRUE(bad.Modified()); // the destructor tries again and only warns
}
