/*
 * Tests the list of recently opened projects: how adding orders and limits it, how it is stored in
 * the registry and read back, how two processes share it, and how the example list is gathered.
 * The tests add or write entries, have a list write or read the registry, and compare file names
 * in list order, oldest first. Lists made on the same store see each other's written entries, so a
 * second list shows what was really stored. Reading drops entries whose file does not exist, so
 * tests that read back first create real files in the temporary folder.
 */
#include "core/foundation/kvd_types.h"
#include "core/project/recent_files.h"
#include "platform/registry/registry.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kv;

namespace {

// Given without a leading backslash; the entries lie below it as subkeys File00, File01 and so on.
const QString MRU = QStringLiteral("Software\\Terravon\\Koral Vist\\7.0\\MRU");

// GoogleTest builds a new fixture for each test, so every test starts with an empty store and
// folder.
class RecentFilesTest : public ::testing::Test {
protected:
    /// Makes an empty file in the temporary folder and returns its path.
    QString file(const QString& name) {
        QString path = dir.filePath(name);
        QFile f(path);
        // EXPECT and not ASSERT, because ASSERT returns without a value and would not compile in a
        // function that returns a QString.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return path;
    }
    // Without an argument the list works on the fixture's store; TwoProgramsKeepEachOthersEntries
    // passes its own stores to stand for separate processes.
    std::unique_ptr<TFileInfolist> list(std::shared_ptr<TRegistryStore> s = nullptr) {
        auto l = std::make_unique<TFileInfolist>(s ? s : store);
        l->RegPath = MRU;
        return l;
    }
    static QStringList names(const TFileInfolist& l) {
        QStringList r;
        for (int32_t i = 0; i < l.Count(); ++i)
            r << QFileInfo(l.Item(i)->Filename).fileName();
        return r;
    }
    // Writes one entry past the list, so that a test can set up gaps, odd orders and missing
    // values. A null project leaves the value out altogether, which is not the same as storing an
    // empty name.
    void writeEntry(const QString& key, const QString& path, const QString* project) {
        TRegistry reg(KEY_ALL_ACCESS, store);
        ASSERT_TRUE(reg.OpenKey(MRU + "\\" + key, true));
        reg.WriteString("Filename", path);
        if (project) reg.WriteString("Projectname", *project);
    }

    QTemporaryDir dir;
    std::shared_ptr<TRegistryStore> store = TRegistryStore::CreateMemory();
};

} // namespace

TEST_F(RecentFilesTest, AddFileRules) {
    struct Step {
        const char* Add;
        QStringList After; // oldest first
    };
    const std::vector<Step> steps = {
        {"a", {"a"}},
        {"b", {"a", "b"}},
        {"c", {"a", "b", "c"}},
        {"a", {"b", "c", "a"}},      // the same file again: one entry, now the last
        {"A", {"b", "c", "a", "A"}}, // names compare exactly
        {"d", {"c", "a", "A", "d"}}, // beyond the maximum the oldest goes
    };
    auto l = list();
    l->MaxFilesInList = 4;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.Add);
        TFileListInfo* e = l->AddFile(s.Add, QString("P ") + s.Add);
        // The returned entry is the last one even when the file was already listed, as in the
        // fourth step.
        EXPECT_EQ(l->Item(l->Count() - 1), e);
        EXPECT_EQ(e->ProjectName, QString("P ") + s.Add);
        QStringList got;
        for (int32_t i = 0; i < l->Count(); ++i)
            got << l->Item(i)->Filename;
        EXPECT_EQ(got, s.After);
    }
}

TEST_F(RecentFilesTest, TwentyFirstFileDropsTheOldest) {
    auto l = list();
    EXPECT_EQ(TFileInfolist().MaxFilesInList, 20);
    EXPECT_EQ(TFileInfolist().RegPath, QStringLiteral("Software\\Terravon"));
    // Adds f0 to f20, 21 names for 20 places: f0 goes, f1 moves to index 0 and f20 stands at 19.
    for (int i = 0; i < 21; ++i)
        l->AddFile(QString("f%1").arg(i), "");
    ASSERT_EQ(l->Count(), 20);
    EXPECT_EQ(l->Item(0)->Filename, "f1");
    EXPECT_EQ(l->Item(19)->Filename, "f20");
}

TEST_F(RecentFilesTest, RegistryRoundTripAndLayout) {
    QString a = file("a.kvd"), b = file("b.kvd");
    auto l = list();
    l->AddFile(a, "Projekt A");
    l->AddFile(b, "");
    l->WriteToRegistry();

    TRegistry reg(KEY_READ, store);
    ASSERT_TRUE(reg.OpenKeyReadOnly(MRU + "\\File00"));
    EXPECT_EQ(reg.ReadString("Filename"), a);
    EXPECT_EQ(reg.ReadString("Projectname"), "Projekt A");
    // File00 is the open key by now, so this path starts from the root with a backslash instead of
    // relative to it.
    ASSERT_TRUE(reg.OpenKeyReadOnly("\\" + MRU + "\\File01"));
    EXPECT_EQ(reg.ReadString("Filename"), b);

    auto r = list();
    r->CreateFromRegistry();
    EXPECT_EQ(names(*r), (QStringList{"a.kvd", "b.kvd"}));
    EXPECT_EQ(r->Item(0)->ProjectName, "Projekt A");
    EXPECT_EQ(r->Item(1)->ProjectName, "");
    EXPECT_EQ(r->Item(0)->DateModified, QFileInfo(a).lastModified());
}

TEST_F(RecentFilesTest, ReadingDropsMissingFilesAndFillsTheProjectName) {
    // Of the four entries two survive: File01 names a file that was never created and File03 has
    // an empty path. The others keep their order.
    QString a = file("a.kvd"), c = file("c.kvd");
    QString named = "C";
    writeEntry("File00", a, nullptr); // no project name
    writeEntry("File01", dir.filePath("gone.kvd"), &named);
    writeEntry("File02", c, &named);
    writeEntry("File03", "", &named);
    auto l = list();
    l->CreateFromRegistry();
    EXPECT_EQ(names(*l), (QStringList{"a.kvd", "c.kvd"}));
    // A missing name value reads as NoProjectName, while the empty name in
    // RegistryRoundTripAndLayout comes back empty.
    EXPECT_EQ(l->Item(0)->ProjectName, QString::fromUtf8(NoProjectName));

    auto none = list();
    none->RegPath = "Software\\Nirgends";
    // One entry is put in first, so the count of 0 shows that reading replaces the old content and
    // does not add to it.
    none->AddFile(a, "");
    none->CreateFromRegistry(); // a missing key gives an empty list
    EXPECT_EQ(none->Count(), 0);
}

TEST_F(RecentFilesTest, EntriesAreReadInNumberOrder) {
    QString path[12];
    for (int i = 0; i < 12; ++i)
        path[i] = file(QString("p%1.kvd").arg(i));
    // written in an order that differs from the numbers; File100 would sort before File11 by name
    writeEntry("File100", path[11], nullptr);
    // Counts down so that the keys are created in reverse; the number is padded to two digits, 7
    // giving File07 and 10 giving File10.
    for (int i = 10; i >= 0; --i)
        writeEntry(QString("File%1").arg(i, 2, 10, QChar('0')), path[i], nullptr);
    auto l = list();
    l->MaxFilesInList = 30;
    l->CreateFromRegistry();
    ASSERT_EQ(l->Count(), 12);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(l->Item(i)->Filename, path[i]);
}

TEST_F(RecentFilesTest, ShorterListLeavesNoStaleEntries) {
    QStringList paths;
    for (int i = 0; i < 5; ++i)
        paths << file(QString("f%1.kvd").arg(i));
    auto l = list();
    for (const QString& p : paths)
        l->AddFile(p, "");
    l->WriteToRegistry();
    // now only three, and the newest is f0
    auto shorter = list();
    // Added oldest first, so f2 becomes File00, f1 File01 and f0 File02. File03 and File04 of the
    // longer list must go, or f3 and f4 would come back on reading.
    shorter->AddFile(paths[2], "");
    shorter->AddFile(paths[1], "");
    shorter->AddFile(paths[0], "");
    shorter->WriteToRegistry();

    TRegistry reg(KEY_READ, store);
    ASSERT_TRUE(reg.OpenKeyReadOnly(MRU));
    QStringList keys;
    reg.GetKeyNames(keys);
    EXPECT_EQ(keys, (QStringList{"File00", "File01", "File02"}));
    auto r = list();
    r->CreateFromRegistry();
    EXPECT_EQ(names(*r), (QStringList{"f2.kvd", "f1.kvd", "f0.kvd"}));
}

TEST_F(RecentFilesTest, TwoProgramsKeepEachOthersEntries) {
    // Two processes on one settings file: each has its own store and list.
    QString regFile = dir.filePath("registry.reg");
    auto storeA = TRegistryStore::CreateFile(regFile);
    auto storeB = TRegistryStore::CreateFile(regFile);
    QString x = file("x.kvd"), y = file("y.kvd"), z = file("z.kvd");
    auto a = list(storeA), b = list(storeB);
    // RecordFile reaches the settings file by itself; no WriteToRegistry follows.
    a->RecordFile(x, "X");
    b->CreateFromRegistry(); // B starts and shows x
    a->RecordFile(y, "Y");   // meanwhile A opens y
    // B's list holds only x at this point. Writing just that plus z would lose y, so recording has
    // to take in what the file holds now.
    b->RecordFile(z, "Z");   // B opens z: y must survive
    EXPECT_EQ(names(*b), (QStringList{"x.kvd", "y.kvd", "z.kvd"}));
    a->CreateFromRegistry(); // what A reloads on the broadcast
    EXPECT_EQ(names(*a), (QStringList{"x.kvd", "y.kvd", "z.kvd"}));
    a->RecordFile(x, "X neu");
    // A third store on the same file shows what was written there, not what storeA or storeB hold
    // in memory.
    auto fresh = TRegistryStore::CreateFile(regFile);
    auto c = list(fresh);
    c->CreateFromRegistry();
    EXPECT_EQ(names(*c), (QStringList{"y.kvd", "z.kvd", "x.kvd"}));
    EXPECT_EQ(c->Item(2)->ProjectName, "X neu");
    EXPECT_EQ(c->Item(2)->DateModified, QFileInfo(x).lastModified());
}

// The registered example comes first, then the folder's projects by name, although B is created
// before A. The ending matches in either case, and the text file is left out.
TEST_F(RecentFilesTest, ExampleListReadsMachineKeyAndExampleFolder) {
    QDir(dir.path()).mkdir("examples");
    QString folder = dir.filePath("examples");
    QFile(folder + "/Beispiel B.kvd").open(QIODevice::WriteOnly);
    QFile(folder + "/Beispiel A.KVD").open(QIODevice::WriteOnly);
    QFile(folder + "/liesmich.txt").open(QIODevice::WriteOnly);
    QString registered = file("Registriert.kvd");
    {
        TRegistry reg(KEY_ALL_ACCESS, store);
        // Chosen before OpenKey, so that the key is created in the machine's branch and not the
        // user's.
        reg.SetRootKey("HKEY_LOCAL_MACHINE");
        ASSERT_TRUE(reg.OpenKey("Software\\Terravon\\Koral Vist\\7.0\\Examples\\File00", true));
        reg.WriteString("Filename", registered);
        reg.WriteString("Projectname", "Aus der Installation");
    }
    TExampleFilelist l(store);
    EXPECT_EQ(l.ExampleFolder, DataFolder() + "examples");
    l.RegPath = "Software\\Terravon\\Koral Vist\\7.0\\Examples";
    l.ExampleFolder = folder;
    l.CreateFromRegistry();
    EXPECT_EQ(names(l), (QStringList{"Registriert.kvd", "Beispiel A.KVD", "Beispiel B.kvd"}));
    EXPECT_EQ(l.Item(0)->ProjectName, "Aus der Installation");
    // With no ProjectNameOf set, a file from the folder is named after itself without its ending.
    EXPECT_EQ(l.Item(1)->ProjectName, "Beispiel A");

    // Once set, the function decides: its empty answer for A gives NoProjectName, not the file
    // name as before.
    l.ProjectNameOf = [](const QString& f) { return f.endsWith("B.kvd") ? QString("Deponie") : QString(); };
    l.CreateFromRegistry();
    EXPECT_EQ(l.Item(1)->ProjectName, QString::fromUtf8(NoProjectName));
    EXPECT_EQ(l.Item(2)->ProjectName, "Deponie");

    // never written; an empty or missing folder gives no examples
    l.WriteToRegistry();
    // No root key is set here, so this looks in another branch than the machine key written above,
    // which still exists.
    EXPECT_FALSE(TRegistry(KEY_READ, store).KeyExists("\\Software\\Terravon\\Koral Vist\\7.0\\Examples"));
    l.ExampleFolder = dir.filePath("fehlt");
    l.CreateFromRegistry();
    EXPECT_EQ(names(l), QStringList{"Registriert.kvd"});
}
