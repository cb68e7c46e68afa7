// The files the program names itself beside a file it was given (the project's backup "NAME.BAK", the
// settings file's backup and lock, a field book's journal) are never written through a symbolic link: a
// link to another file of the user, a dangling link, a link to a folder and a named pipe at such a name
// are each left as they are, with their targets, and the save says what it could not do.

#include "core/borehole/field_book_database.h"
#include "core/project/project.h"
#include "core/settings/settings_variables.h"
#include "platform/registry/registry.h"
#include "platform/registry/registry_store.h"
#include "platform/rtl/atomic_save.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/regular_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <sys/stat.h>

using namespace kv;

namespace {

QByteArray bytesOf(const QString& Path) {
    QFile f(Path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& Path, const QByteArray& Bytes) {
    QFile f(Path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Bytes);
}

/// What stands at a name, a link not followed: its type and, for a link, where it points.
struct TNode {
    mode_t Type = 0;
    QString Target;
    friend bool operator==(const TNode&, const TNode&) = default;
};
TNode nodeAt(const QString& Path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(Path).constData(), &st) != 0) return {};
    return {static_cast<mode_t>(st.st_mode & S_IFMT), QFileInfo(Path).symLinkTarget()};
}

/// What a case puts at the side file's name, in Folder: a link to a letter of the user, a link that
/// names a file in another folder that is not there, a link to a folder, a named pipe.
struct TSideCase {
    const char* What;
    std::function<void(const QString& Side, const QString& Folder)> Make;
};

const QByteArray Letter = "Sehr geehrte Frau Krüger,\nanbei die Rechnung.\n";

const std::vector<TSideCase>& sideCases() {
    static const std::vector<TSideCase> cases = {
        {"Verknüpfung auf einen Brief",
         [](const QString& Side, const QString& Folder) {
             writeFile(Folder + "/brief.txt", Letter);
             ASSERT_TRUE(QFile::link(Folder + "/brief.txt", Side));
         }},
        {"Verknüpfung ins Leere",
         [](const QString& Side, const QString& Folder) {
             ASSERT_TRUE(QDir().mkpath(Folder + "/anderswo"));
             ASSERT_TRUE(QFile::link(Folder + "/anderswo/neu.txt", Side));
         }},
        {"Verknüpfung auf einen Ordner",
         [](const QString& Side, const QString& Folder) {
             ASSERT_TRUE(QDir().mkpath(Folder + "/ordner"));
             ASSERT_TRUE(QFile::link(Folder + "/ordner", Side));
         }},
        {"benannte Pipe",
         [](const QString& Side, const QString&) {
             ASSERT_EQ(::mkfifo(QFile::encodeName(Side).constData(), 0600), 0);
         }},
    };
    return cases;
}

/// What each case must leave: the node at the side name as it was, the letter as it was, nothing made
/// where the dangling link points, the folder empty.
void expectUntouched(const QString& Side, const TNode& Before, const QString& Folder) {
    EXPECT_EQ(nodeAt(Side), Before);
    if (QFile::exists(Folder + "/brief.txt")) EXPECT_EQ(bytesOf(Folder + "/brief.txt"), Letter);
    EXPECT_FALSE(QFileInfo::exists(Folder + "/anderswo/neu.txt"));
    if (QFileInfo::exists(Folder + "/ordner")) EXPECT_TRUE(QDir(Folder + "/ordner").isEmpty());
}

/// A side file of the program: where it lies beside the user's file, and the save (or open) that would
/// write it; the save's message (empty: it went ahead without the side file, which is safe) is given back.
struct TSideFile {
    const char* What;
    /// Sets up the user's file in Folder; gives back the side file's name.
    std::function<QString(const QString& Folder)> Prepare;
    /// Runs the save; the message of its refusal, or nothing when it went ahead.
    std::function<std::optional<QString>(const QString& Folder)> Save;
    bool MustRefuse; ///< the save cannot go ahead without the side file
};

std::unique_ptr<TProject> smallProject() {
    auto p = std::make_unique<TProject>();
    p->SetName("Wohngebiet Am Hang");
    p->CreateNewBoreHole();
    return p;
}

std::optional<QString> saveProject(const QString& File) {
    CreateBackup = true;
    auto p = smallProject();
    p->SetName("geändert");
    try {
        p->SaveToStream(File);
    } catch (const Exception& e) {
        return e.Message();
    }
    return std::nullopt;
}

const char* const Settings = "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\A]\n"
                             "\"Good\"=dword:00000001\n"
                             "eine Zeile, die niemand lesen kann\n";

std::optional<QString> saveSettings(const QString& File) {
    auto store = TRegistryStore::CreateFile(File);
    TRegistry reg(KEY_ALL_ACCESS, store);
    try {
        if (!reg.OpenKey("\\Software\\A", true)) return QString("OpenKey");
        reg.WriteInteger("Good", 2);
    } catch (const Exception& e) {
        return e.Message();
    }
    return std::nullopt;
}

const std::vector<TSideFile>& sideFiles() {
    static const std::vector<TSideFile> files = {
        {"Sicherungskopie des Projekts",
         [](const QString& Folder) {
             smallProject()->SaveToStream(Folder + "/projekt.kvd");
             return Folder + "/projekt.BAK";
         },
         [](const QString& Folder) { return saveProject(Folder + "/projekt.kvd"); }, true},
        {"Sicherungskopie eines Projekts, das selbst eine Verknüpfung ist",
         [](const QString& Folder) {
             QDir().mkpath(Folder + "/echt");
             smallProject()->SaveToStream(Folder + "/echt/projekt.kvd");
             QFile::link(Folder + "/echt/projekt.kvd", Folder + "/verknuepft.kvd");
             // beside the project's real place, where the save puts the new file
             return Folder + "/echt/projekt.BAK";
         },
         [](const QString& Folder) { return saveProject(Folder + "/verknuepft.kvd"); }, true},
        {"Sicherungskopie der Einstellungen",
         [](const QString& Folder) {
             writeFile(Folder + "/registry.reg", Settings);
             return Folder + "/registry.reg.bak";
         },
         [](const QString& Folder) { return saveSettings(Folder + "/registry.reg"); }, true},
        {"Sperre der Einstellungen",
         [](const QString& Folder) {
             writeFile(Folder + "/registry.reg", "Windows Registry Editor Version 5.00\n");
             return Folder + "/registry.reg.lock";
         },
         // the settings are saved without the lock, as where another program holds it
         [](const QString& Folder) { return saveSettings(Folder + "/registry.reg"); }, false},
        {"Journal eines Feldbuchs",
         [](const QString& Folder) { return Folder + "/feldbuch.db-journal"; },
         [](const QString& Folder) -> std::optional<QString> {
             try {
                 TFieldBookConnection c(Folder + "/feldbuch.db");
             } catch (const Exception& e) {
                 return e.Message();
             }
             return std::nullopt;
         },
         true},
    };
    return files;
}

} // namespace

TEST(SideFiles, NoSideFileIsWrittenThroughALinkAndTheSaveSaysSo) {
    const bool backup = CreateBackup;
    for (const TSideFile& file : sideFiles()) {
        for (const TSideCase& c : sideCases()) {
            SCOPED_TRACE(std::string(file.What) + ", " + c.What);
            QTemporaryDir dir;
            ASSERT_TRUE(dir.isValid());
            const QString folder = dir.path();
            const QString side = file.Prepare(folder);
            c.Make(side, folder);
            const TNode before = nodeAt(side);
            ASSERT_NE(before.Type, 0u);
            const std::optional<QString> said = file.Save(folder);
            expectUntouched(side, before, folder);
            if (file.MustRefuse) {
                // refused with the side file's name and why, not a silent success (and the next cases
                // tried all the same)
                if (!said) {
                    ADD_FAILURE() << "the save went ahead without a word";
                    continue;
                }
                EXPECT_TRUE(said->contains(side)) << said->toStdString();
                EXPECT_TRUE(said->contains(S_ISLNK(before.Type) ? QStringLiteral("symbolische Verknüpfung")
                                                                 : QStringLiteral("Pipe")))
                    << said->toStdString();
            } else {
                EXPECT_FALSE(said.has_value()) << said.value_or(QString()).toStdString();
            }
        }
    }
    CreateBackup = backup;
}

TEST(SideFiles, AFreeNameIsOnlyNothingOrARegularFileAndTheBackupReplacesItsName) {
    QTemporaryDir dir;
    const QString folder = dir.path();
    EXPECT_TRUE(IsSideFileFree(folder + "/neu.BAK"));
    writeFile(folder + "/alt.BAK", "alt");
    EXPECT_TRUE(IsSideFileFree(folder + "/alt.BAK"));
    for (const TSideCase& c : sideCases()) {
        SCOPED_TRACE(c.What);
        const QString side = folder + "/" + QString::fromUtf8(c.What) + ".BAK";
        c.Make(side, folder);
        QString why;
        EXPECT_FALSE(IsSideFileFree(side, &why));
        EXPECT_FALSE(why.isEmpty());
    }
    // the name of the backup: the extension replaced, at the real place of a linked file
    EXPECT_EQ(SideFileNameWithExtension(folder + "/a.b/projekt.kvd", ".BAK"), folder + "/a.b/projekt.BAK");
    EXPECT_EQ(SideFileNameWithExtension(folder + "/a.b/projekt", ".BAK"), folder + "/a.b/projekt.BAK");
    // a backup saved over an earlier one of its own
    const QByteArray data = "neu";
    SaveSideFileAtomically(folder + "/alt.BAK", data.constData(), data.size(), "%1 %2", "%1 %2");
    EXPECT_EQ(bytesOf(folder + "/alt.BAK"), data);
    EXPECT_EQ(QDir(folder).entryList(QStringList{".alt*"}, QDir::Files | QDir::Hidden), QStringList());
}
