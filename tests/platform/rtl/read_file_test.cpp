// The reading door: a file is opened without waiting, looked at through its descriptor, refused by what
// it is when it is no regular file, and read no further than the bound of its kind, also when the
// system does not tell its size (files under /proc).

#include "platform/rtl/exceptions.h"
#include "platform/rtl/read_file.h"
#include "platform/rtl/regular_file.h"
#include "platform/rtl/stream.h"
#include "support/file_faults.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

void writeReadDoorFile(const QString& Path, const QByteArray& Bytes) {
    QFile f(Path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(Bytes), Bytes.size());
}

} // namespace

TEST(ReadDoor, ReadsAFileUpToItsBoundAndRefusesALargerOneBeforeReading) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("daten.txt");
    writeReadDoorFile(file, QByteArray(1000, 'x'));
    EXPECT_EQ(ReadFileBytes(file, 1000), QByteArray(1000, 'x'));

    QString why;
    QByteArray bytes = "alt";
    EXPECT_FALSE(TryReadFileBytes(file, 999, bytes, &why));
    EXPECT_TRUE(bytes.isEmpty());
    EXPECT_EQ(why, FileTooLargeText(999));
    EXPECT_THROW(ReadFileBytes(file, 999), EFOpenError);

    // missing: the reason in German
    EXPECT_FALSE(TryReadFileBytes(dir.filePath("fehlt.txt"), 1000, bytes, &why));
    EXPECT_EQ(why, "Die Datei gibt es nicht.");
}

TEST(ReadDoor, FoldersPipesAndDevicesAreRefusedByWhatTheyAreWithoutWaiting) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::vector<TSpecialName> special = SpecialNames(dir.path(), ".txt");
    ASSERT_GE(special.size(), 2u);
    const TPipeGuard guard(special);
    for (const TSpecialName& n : special) {
        SCOPED_TRACE(n.What.toStdString());
        QString why;
        TReadableFile f(n.Path, ReadBound::Import, &why);
        EXPECT_FALSE(f.IsOpen());
        EXPECT_EQ(why, FileKindText(n.Type));
        EXPECT_THROW(ReadFileBytes(n.Path, ReadBound::Import), EFOpenError);
        // the stream readers come through the same door
        EXPECT_THROW(TFileStream(n.Path, TFileStream::fmOpenRead), EFOpenError);
        // a link to it is it
        const QString link = dir.filePath("zu-" + QFileInfo(n.Path).fileName());
        ASSERT_TRUE(QFile::link(n.Path, link));
        EXPECT_FALSE(TReadableFile(link, ReadBound::Import, &why).IsOpen());
        EXPECT_EQ(why, FileKindText(n.Type));
    }
    EXPECT_FALSE(guard.Fired()) << "an open waited on a pipe";
}

TEST(ReadDoor, AFileWhoseSizeTheSystemDoesNotTellIsReadUpToTheBound) {
    // /proc files report no size: a small one is read whole, one without end is refused at the bound
    const QByteArray status = ReadFileBytes("/proc/self/status", ReadBound::Settings);
    EXPECT_TRUE(status.contains("VmRSS")) << status.left(200).toStdString();

    QString why;
    QByteArray bytes;
    EXPECT_FALSE(TryReadFileBytes("/proc/self/pagemap", ReadBound::Project, bytes, &why));
    EXPECT_EQ(why, FileTooLargeText(ReadBound::UnknownSize));
    EXPECT_TRUE(bytes.isEmpty());

    // the file stream the same, at its own bound
    TFileStream s("/proc/self/pagemap", TFileStream::fmOpenRead, 1 << 20);
    std::vector<char> piece(1 << 16);
    EXPECT_THROW(
        {
            while (s.Read(piece.data(), static_cast<int64_t>(piece.size())) > 0) {
            }
        },
        EReadError);
}

TEST(ReadDoor, AReaderThatInsistsOnANameGetsTheOpenedFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("a.txt");
    writeReadDoorFile(file, "erste");
    TReadableFile f(file, 100);
    // the name is swapped for another file after the open: the descriptor's name still reads the first
    ASSERT_TRUE(QFile::remove(file));
    writeReadDoorFile(file, "zweite");
    EXPECT_EQ(ReadFileBytes(f.DescriptorName(), 100), "erste");
    char head[3] = {};
    EXPECT_EQ(f.ReadAt(1, head, 3), 3);
    EXPECT_EQ(QByteArray(head, 3), "rst");
    EXPECT_EQ(f.ReadAll(), "erste");
}
