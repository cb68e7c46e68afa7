/*
 * Checks that the program's data folder is found and that its files are copied into a user's
 * folder without replacing what is already there. Two small helpers write and read whole files as
 * bytes, and the install tests run on pairs of temporary folders, so that no real user folder is
 * touched. The number returned by the install counts the files copied in that call, which is how
 * the tests tell a copied file from a kept one.
 */
#include "core/foundation/shipped_data.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kv;

namespace {

// A file that cannot be opened gives empty bytes, so a missing copy fails the comparison with its
// expected content.
QByteArray readAll(const QString& Name) {
    QFile f(Name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns void because ASSERT_TRUE leaves the function with a plain return; a failure here ends
// this helper, not the calling test.
void writeAll(const QString& Name, const QByteArray& Bytes) {
    QFile f(Name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(Bytes);
}

} // namespace

TEST(ShippedData, TheBuildsDataFolderIsShipped) {
    EXPECT_EQ(QDir(ShippedDataFolder()).absolutePath(), QDir(KV_DATA_DIR).absolutePath());
    EXPECT_TRUE(QFile::exists(ShippedDataFolder() + "/KV7Symbole.SYB"));
}

TEST(ShippedData, InstallCopiesMissingFilesAndKeepsTheUsersOwn) {
    QTemporaryDir shipped, home;
    writeAll(shipped.filePath("Farben.txt"), "rot\r\n");
    writeAll(shipped.filePath("words.txt"), "G\tKies\r\n");
    const QString target = home.filePath("Terravon/Koral Vist");

    EXPECT_EQ(InstallShippedData(shipped.path(), target), 2); // the folder is created
    EXPECT_EQ(readAll(target + "/words.txt"), "G\tKies\r\n");

    writeAll(target + "/Farben.txt", "blau\r\n"); // the user's own list
    QFile::remove(target + "/words.txt");
    // Only words.txt is missing now, so the count is 1 and not 2.
    EXPECT_EQ(InstallShippedData(shipped.path(), target), 1);
    EXPECT_EQ(readAll(target + "/Farben.txt"), "blau\r\n");
    EXPECT_EQ(readAll(target + "/words.txt"), "G\tKies\r\n");

    // A source folder that does not exist copies nothing and gives 0.
    EXPECT_EQ(InstallShippedData(home.filePath("fehlt"), target), 0);
}

TEST(ShippedData, TheExampleProjectsAreInstalledInTheirFolder) {
    QTemporaryDir shipped, home;
    ASSERT_TRUE(QDir(shipped.path()).mkpath("examples"));
    writeAll(shipped.filePath("examples/Beispielprojekt.KVD"), "neu");
    writeAll(shipped.filePath("examples/Zweites.KVD"), "zwei");
    const QString target = home.filePath("daten");
    // The subfolder exists beforehand with one of the two examples in it, so only Zweites.KVD is
    // left to copy.
    ASSERT_TRUE(QDir().mkpath(target + "/examples"));
    writeAll(target + "/examples/Beispielprojekt.KVD", "vom Benutzer geändert");

    EXPECT_EQ(InstallShippedData(shipped.path(), target), 1);
    EXPECT_EQ(readAll(target + "/examples/Beispielprojekt.KVD"), "vom Benutzer geändert");
    EXPECT_EQ(readAll(target + "/examples/Zweites.KVD"), "zwei");
    // the build's data folder ships the example project
    EXPECT_TRUE(QFile::exists(ShippedDataFolder() + "/examples/Beispielprojekt.KVD"));
}
