// The user-defined fields: the fresh list, entries files, the registry section "Fields" and the
// field-information files (KVF).

#include "core/foundation/kvd_types.h"
#include "core/settings/user_fields.h"
#include "platform/registry/ini_file.h"
#include "platform/registry/registry_ini_file.h"
#include "platform/rtl/exceptions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kv;
using namespace Qt::StringLiterals;

namespace {

// Returns void because the ASSERT macros need it; a failed open leaves this helper, not the
// calling test. The bytes go out in binary mode, so line breaks and encoding stay as the test
// gives them.
void writeFile(const QString& Name, const QByteArray& Bytes) {
    QFile f(Name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Bytes);
}

QByteArray readFile(const QString& Name) {
    QFile f(Name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The cast is unchecked and holds for fields 1 and 2, the two that carry an entries file; the test
// of a fresh list proves which ones they are.
TUserListField* listField(TFieldsList& L, int I) {
    return static_cast<TUserListField*>(L.Field(I));
}

class UserFields : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        SavedDataFolder = DataFolder();
        SetDataFolder(Dir.filePath("data"));
        // The folder has to exist before the tests run, because writeFile puts entries files there
        // and does not create folders.
        QDir().mkpath(Dir.filePath("data"));
    }
    void TearDown() override { SetDataFolder(SavedDataFolder); }
    QTemporaryDir Dir;
    QString SavedDataFolder;
};

} // namespace

TEST_F(UserFields, AFreshListHasSixFieldsSwitchedOff) {
    TFieldsList l;
    EXPECT_EQ(l.Caption(), "Benutzerdefinierte Felder");
    ASSERT_EQ(l.Count(), 6);
    const char* regNames[] = {"Str1", "Str2", "List", "Int1", "Int2", "Dbl1"};
    const char* names[] = {"Text",         "Text mit Auswahlliste", "Auswahlliste",
                           "Ganze Zahl 1", "Ganze Zahl 2",          "Dezimalzahl"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(l.Field(i)->RegName(), QString::fromLatin1(regNames[i]));
        EXPECT_EQ(l.Field(i)->Name(), QString::fromUtf8(names[i]));
        EXPECT_FALSE(l.Field(i)->Enabled());
        EXPECT_TRUE(l.Field(i)->Caption().isEmpty());
        EXPECT_EQ(dynamic_cast<TUserListField*>(l.Field(i)) != nullptr, i == 1 || i == 2);
    }
    EXPECT_FALSE(l.IsUsed());
    EXPECT_EQ(listField(l, 1)->StringsFilename(), DataFolder() + "userlist.txt");
    EXPECT_EQ(listField(l, 2)->StringsFilename(), DataFolder() + "listbox.txt");
    EXPECT_TRUE(listField(l, 1)->Strings().isEmpty());
    l.Field(4)->SetEnabled(true);
    EXPECT_TRUE(l.IsUsed());
}

TEST_F(UserFields, EntriesFilesAreReadAtCreationAndWrittenLineByLine) {
    writeFile(DataFolder() + "userlist.txt", "M\xe4rz\r\n\r\nKies\r\n"); // Windows-1252, an empty entry
    writeFile(DataFolder() + "listbox.txt", "eins\ntwo\xc3\xa4");        // UTF-8, no final line break
    // The constructor reads both files, so they are written before it. The single byte E4 is not
    // valid UTF-8 and is taken as Windows-1252, while C3 A4 is valid and gives one ä. An empty
    // line between others is an entry; the final line break adds none.
    TFieldsList l;
    EXPECT_EQ(listField(l, 1)->Strings(), (QStringList{u"März"_s, u""_s, u"Kies"_s}));
    EXPECT_EQ(listField(l, 2)->Strings(), (QStringList{u"eins"_s, u"twoä"_s}));

    listField(l, 1)->SetStrings({u"Lehm"_s, u"Löss"_s});
    listField(l, 1)->SaveItems();
    // Text that fits is saved as Windows-1252, with ö as the byte F6, and the last line ends with
    // CR LF too.
    EXPECT_EQ(readFile(DataFolder() + "userlist.txt"), QByteArray("Lehm\r\nL\xf6ss\r\n"));
    listField(l, 2)->SetStrings({u"Ω"_s}); // no Windows-1252 code: kept as UTF-8
    listField(l, 2)->SaveItems();
    listField(l, 2)->LoadItems();
    EXPECT_EQ(listField(l, 2)->Strings(), QStringList{u"Ω"_s});

    listField(l, 1)->SetStringsFilename(Dir.filePath("fehlt.txt"));
    // A missing file empties the list without an error, so the entries held before the call are
    // lost.
    listField(l, 1)->LoadItems();
    EXPECT_TRUE(listField(l, 1)->Strings().isEmpty());
}

TEST_F(UserFields, EntriesThatCannotBeSavedRaiseTheWriteError) {
    writeFile(Dir.filePath("block"), "x");
    // "block" is a file, so no folder can be made for listbox.txt and SaveItems must throw. The
    // entries in memory survive the failure.
    TUserListField f(u"Auswahlliste"_s, u"List"_s, Dir.filePath("block/listbox.txt"));
    f.SetStrings({u"a"_s});
    try {
        f.SaveItems();
        FAIL() << "no error";
    } catch (const EWriteError& e) {
        // the cause follows the file name: here a file stands where the folder should be
        const QString head =
            u"Die Einträge konnten nicht in %1 gespeichert werden: "_s.arg(Dir.filePath("block/listbox.txt"));
        EXPECT_TRUE(e.Message().startsWith(head)) << e.Message().toStdString();
        EXPECT_GT(e.Message().size(), head.size()) << e.Message().toStdString();
    }
    EXPECT_EQ(f.Strings(), QStringList{u"a"_s});
}

TEST_F(UserFields, RegistrySectionRoundTripReloadsTheNamedEntriesFile) {
    writeFile(Dir.filePath("mine.txt"), "Sand\r\nTon\r\n");
    auto store = TRegistryStore::CreateMemory();
    TRegistryIniFile reg(u"Software\\Terravon\\Koral Vist\\7.0"_s, KEY_ALL_ACCESS, store);
    TFieldsList l;
    l.Field(0)->SetEnabled(true);
    l.Field(0)->SetCaption(u"Probennehmer"_s);
    listField(l, 2)->SetStringsFilename(Dir.filePath("mine.txt"));
    // The registry gets the name of the entries file under ListFile; Str1 has no such file and so
    // no Str1File. LoadItems is not called in this test, yet the second list holds Sand and Ton,
    // so LoadFromReg reads the named file itself.
    l.SaveToReg(reg);
    EXPECT_EQ(reg.ReadString(u"Fields"_s, u"Str1Visible"_s, {}), "1");
    EXPECT_EQ(reg.ReadString(u"Fields"_s, u"Str1Caption"_s, {}), "Probennehmer");
    EXPECT_EQ(reg.ReadString(u"Fields"_s, u"ListFile"_s, {}), Dir.filePath("mine.txt"));
    EXPECT_FALSE(reg.ValueExists(u"Fields"_s, u"Str1File"_s));

    TFieldsList other;
    other.LoadFromReg(reg);
    EXPECT_TRUE(other.Field(0)->Enabled());
    EXPECT_EQ(other.Field(0)->Caption(), "Probennehmer");
    EXPECT_EQ(listField(other, 2)->Strings(), (QStringList{u"Sand"_s, u"Ton"_s}));
}

TEST_F(UserFields, KvfExportAndImportCarryDefinitionsButNotTheFileNames) {
    TFieldsList here;
    here.Field(1)->SetEnabled(true);
    here.Field(1)->SetCaption(u"Farbe = Ton"_s);
    // The blanks around "rot" and the equals sign in the caption show that the file format keeps
    // both.
    listField(here, 1)->SetStrings({u"braun"_s, u"grau"_s, u" rot "_s});
    here.Field(5)->SetEnabled(true);
    here.Field(5)->SetCaption(u"Wassergehalt"_s);
    const QString kvf = Dir.filePath("felder.KVF");
    here.SaveToIniFile(kvf);
    {
        TIniFile ini(kvf);
        // The name is written to the file but not taken over when reading: the other list keeps
        // its own path although its entries are replaced.
        EXPECT_EQ(ini.ReadString(u"Str2"_s, u"Filename"_s, {}), DataFolder() + "userlist.txt");
        EXPECT_EQ(ini.ReadString(u"Str2Items"_s, u"Item3"_s, {}), " rot ");
        EXPECT_EQ(ini.ReadString(u"Dbl1"_s, u"Visible"_s, {}), "1");
    }

    // The other computer keeps its own entries files.
    TFieldsList there;
    listField(there, 1)->SetStringsFilename(Dir.filePath("dort/userlist.txt"));
    there.LoadFromIniFile(kvf);
    EXPECT_TRUE(there.Field(1)->Enabled());
    EXPECT_EQ(there.Field(1)->Caption(), "Farbe = Ton");
    EXPECT_EQ(listField(there, 1)->Strings(), (QStringList{u"braun"_s, u"grau"_s, u" rot "_s}));
    EXPECT_EQ(listField(there, 1)->StringsFilename(), Dir.filePath("dort/userlist.txt"));
    EXPECT_EQ(there.Field(5)->Caption(), "Wassergehalt");
    EXPECT_FALSE(there.Field(0)->Enabled());

    // A shorter list exported over the file leaves none of the earlier entries behind.
    listField(here, 1)->SetStrings({u"schwarz"_s});
    // Had the export merged into the old file, Item2 and Item3 of the first export would still be
    // read.
    here.SaveToIniFile(kvf);
    there.LoadFromIniFile(kvf);
    EXPECT_EQ(listField(there, 1)->Strings(), QStringList{u"schwarz"_s});
}

TEST_F(UserFields, KvfEntriesComeInFileOrderAndMissingSectionsKeepTheValues) {
    const QString kvf = Dir.filePath("hand.kvf");
    writeFile(kvf, "[List]\nVisible=1\n[ListItems]\nItem2=zwei\nItem1=eins\nItem3=\n");
    TFieldsList l;
    l.Field(0)->SetCaption(u"bleibt"_s);
    listField(l, 1)->SetStrings({u"bleibt"_s});
    l.LoadFromIniFile(kvf);
    EXPECT_TRUE(l.Field(2)->Enabled());
    // Item2 stands first in the file and so comes first; the numbers in the names do not sort.
    // Item3 has nothing after the equals sign and is an empty entry.
    EXPECT_EQ(listField(l, 2)->Strings(), (QStringList{u"zwei"_s, u"eins"_s, u""_s}));
    EXPECT_EQ(l.Field(0)->Caption(), "bleibt");
    EXPECT_EQ(listField(l, 1)->Strings(), QStringList{u"bleibt"_s});

    // A field section without entries means a field without entries.
    writeFile(kvf, "[List]\nVisible=0\n");
    l.LoadFromIniFile(kvf);
    // The section [List] is there and [ListItems] is not, so the entries are cleared. For field 1
    // above both sections were missing, and its entries stayed.
    EXPECT_TRUE(listField(l, 2)->Strings().isEmpty());
    EXPECT_THROW(l.LoadFromIniFile(Dir.path()), EFOpenError); // a folder is no file
}
