// Only regular files are read as documents or saved over: a folder, a named pipe or a device is refused
// before an open could block on it or a save replace it, with the reason in words.

#include "platform/picture/picture_reader.h"
#include "platform/rtl/atomic_save.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/regular_file.h"
#include "platform/rtl/stream.h"
#include "platform/rtl/string_list.h"
#include "support/file_faults.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

// The German reasons are spelled out here a second time, so a changed wording in the program makes
// these tests fail. A type that is neither a folder nor a FIFO gets the device text.
QString reasonFor(mode_t Type) {
    switch (Type) {
    case S_IFDIR:
        return QStringLiteral("Das ist ein Ordner und keine Datei.");
    case S_IFIFO:
        return QStringLiteral("Das ist eine benannte Pipe (FIFO) und keine Datei.");
    default:
        return QStringLiteral("Das ist ein Gerät und keine Datei.");
    }
}

} // namespace

// Names that may be read or saved over pass, and the check then leaves the reason string alone;
// the special names are refused with the reason for their type. A link is judged by what it points
// to.
TEST(RegularFile, FilesAndNewNamesPassEverythingElseIsNamed) {
    QTemporaryDir dir;
    const QString file = dir.filePath("a.kvd");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    ASSERT_TRUE(QFile::link(file, dir.filePath("link.kvd")));
    // The target does not exist, so the dangling link counts as a new name and passes.
    ASSERT_TRUE(QFile::link(dir.filePath("gone.kvd"), dir.filePath("dangling.kvd")));
    for (const char* name : {"a.kvd", "link.kvd", "dangling.kvd", "new.kvd"}) {
        QString why = "unchanged";
        EXPECT_TRUE(IsRegularFileOrNew(dir.filePath(name), &why)) << name;
        EXPECT_EQ(why, "unchanged") << name;
    }
    const std::vector<TSpecialName> special = SpecialNames(dir.path());
    // With too few special names the loop below would check next to nothing and still pass.
    ASSERT_GE(special.size(), 2u);
    for (const TSpecialName& n : special) {
        QString why;
        EXPECT_FALSE(IsRegularFileOrNew(n.Path, &why)) << n.What.toStdString();
        EXPECT_EQ(why, reasonFor(n.Type)) << n.What.toStdString();
        EXPECT_FALSE(IsRegularFileOrNew(n.Path, nullptr));
    }
    // a link to a pipe is the pipe
    ASSERT_TRUE(QFile::link(dir.filePath("pipe.kvd"), dir.filePath("to-pipe.kvd")));
    // Were there no pipe.kvd, this link would dangle, count as a new name and be let through.
    EXPECT_FALSE(IsRegularFileOrNew(dir.filePath("to-pipe.kvd"), nullptr));
}

TEST(RegularFile, SavesRefuseAndLeaveTheNodeAsItWas) {
    QTemporaryDir dir;
    const QByteArray data("Koral Vist");
    for (const TSpecialName& n : SpecialNames(dir.path())) {
        const std::string what = n.What.toStdString();
        try {
            SaveFileAtomically(n.Path, data.constData(), data.size(), QStringLiteral("anlegen %1: %2"),
                               QStringLiteral("schreiben %1: %2"));
            ADD_FAILURE() << "saved over " << what;
        } catch (const EFCreateError& e) {
            // The refusal is reported as a failure to create, not to write, with the path in %1
            // and the reason in %2.
            EXPECT_EQ(e.Message(), QStringLiteral("anlegen %1: %2").arg(n.Path, reasonFor(n.Type))) << what;
        }
        // the writers that go through a scratch file are refused before they draw anything
        EXPECT_THROW(TScratchFile(n.Path, QStringLiteral("%1 %2")), EFCreateError) << what;
        EXPECT_THROW(TFileStream(n.Path, TFileStream::fmCreate), EFCreateError) << what;
        // Looked at after all three attempts: a save that had put a file in the node's place would
        // show as a changed type.
        EXPECT_EQ(FileTypeOf(n.Path), n.Type) << what;
    }
}

TEST(RegularFile, OpensRefuseBeforeTheyBlock) {
    QTemporaryDir dir;
    const std::vector<TSpecialName> names = SpecialNames(dir.path());
    // The guard is set up before the first open and asked after the last one, so it covers every
    // kind of reader in between.
    TPipeGuard guard(names);
    for (const TSpecialName& n : names) {
        const std::string what = n.What.toStdString();
        try {
            TFileStream s(n.Path, TFileStream::fmOpenRead);
            ADD_FAILURE() << "opened " << what;
        } catch (const EFOpenError& e) {
            // The stream wraps the reason in a longer message, hence the search; the picture
            // reader below hands back the bare reason.
            EXPECT_TRUE(e.Message().contains(reasonFor(n.Type))) << e.Message().toStdString();
        }
        EXPECT_THROW(TFileStream(n.Path, TFileStream::fmOpenReadWrite), EFOpenError) << what;
        TStringList lines;
        EXPECT_THROW(lines.LoadFromFile(n.Path), EFOpenError) << what;
        QImage img;
        QString error;
        EXPECT_FALSE(ReadPictureFile(n.Path, img, &error)) << what;
        EXPECT_EQ(error, reasonFor(n.Type)) << what;
    }
    // a TIFF name that is a pipe (another reader)
    const QString tif = dir.filePath("karte.tif");
    ASSERT_EQ(::mkfifo(QFile::encodeName(tif).constData(), 0600), 0);
    // The TIFF pipe was made after the first guard took its list, so it needs a guard of its own.
    TPipeGuard tifGuard({TSpecialName{tif, "Pipe", S_IFIFO}});
    QImage img;
    QString error;
    EXPECT_FALSE(ReadPictureFile(tif, img, &error));
    EXPECT_EQ(error, reasonFor(S_IFIFO));
    EXPECT_FALSE(tifGuard.Fired());
    EXPECT_FALSE(guard.Fired()) << "an open blocked on a pipe";
}
