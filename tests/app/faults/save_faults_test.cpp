// Every save of a user file under faults: a write that fails after N bytes for every N up to the
// file's size, a full small file system, a size limit, a read-only folder. Each time the previous file
// stays byte for byte, nothing is left beside it, and the message names the cause in words.
#include "app/layer_table_file.h"
#include "app/title_sheet.h"
#include "core/borehole/borehole.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/project/project.h"
#include "core/project/project_exchange.h"
#include "core/settings/settings_variables.h"
#include "core/settings/stratigraphy.h"
#include "core/settings/stratigraphy_files.h"
#include "core/settings/user_fields.h"
#include "platform/cad/cad_application.h"
#include "platform/cad/cad_document.h"
#include "platform/gdi/metafile_canvas.h"
#include "platform/gdi/picture_file.h"
#include "platform/printing/printer.h"
#include "platform/registry/ini_file.h"
#include "platform/registry/registry.h"
#include "platform/registry/registry_store.h"
#include "platform/rtl/atomic_save.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/file_size_signal.h"
#include "platform/rtl/string_list.h"
#include "platform/ui/message_service.h"
#include "support/dxf_check.h"
#include "support/file_faults.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kv;
using namespace kv::test;

namespace {

const QString DiskFull = QStringLiteral("Der Datenträger ist voll.");
const QString TooLarge = QStringLiteral("Die Datei ist zu groß für den Datenträger.");
const QString Refused = QStringLiteral("Zugriff verweigert.");
const QString WriteProtected = QStringLiteral("Der Datenträger ist schreibgeschützt.");

QByteArray bytesOf(const QString& Path) {
    QFile f(Path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList entriesOf(const QString& Dir) {
    return QDir(Dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                               QDir::Name);
}

/// One writer of a user file: Save writes version 0 (the old file) or 1 (the new one) to Path and
/// raises with the text its caller shows when it fails.
struct TWriter {
    const char* Name;
    QString File;
    std::function<void(const QString& Path, int Version)> Save;
    bool SameBytesEachTime = true; // false where the file carries the time it was written
    /// The exports whose library writes a scratch file first: a save costs tens of milliseconds
    /// here, and what reaches the target does not depend on the library, so their loop takes every
    /// N near both ends of the file and every 16th between.
    bool Library = false;
};

/// The next number of bytes after N to fail a write of a file of Size bytes at.
int64_t step(const TWriter& W, int64_t N, int64_t Size) {
    if (!W.Library || N < 128 || N >= Size - 128) return 1;
    return std::clamp<int64_t>(Size - 128 - N, 1, 16);
}

/// The message of a failed save; empty when the save went through.
QString failureOf(const TWriter& W, const QString& Path, int Version) {
    try {
        W.Save(Path, Version);
    } catch (const Exception& e) {
        return e.Message().isEmpty() ? QStringLiteral("(kein Text)") : e.Message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

/// The injected fault, taken away again on every way out.
class TInjectedFault {
public:
    TInjectedFault(int64_t AfterBytes, int Err) { InjectSaveFault(AfterBytes, Err); }
    ~TInjectedFault() { InjectSaveFault(-1, 0); }
};

/// Drops Qt's warnings while the object lives.
class TQuietWarnings {
public:
    TQuietWarnings()
        : FOld(qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {})) {}
    ~TQuietWarnings() { qInstallMessageHandler(FOld); }

private:
    QtMessageHandler FOld;
};

class SaveFaults : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // the test program starts with the signal's default action, which ends a process that writes
        // beyond its size limit; the programs' start-up ignores it, so that the write fails and is told
        struct sigaction current {};
        sigaction(SIGXFSZ, nullptr, &current);
        EXPECT_EQ(current.sa_handler, SIG_DFL);
        IgnoreFileSizeSignal();
    }
    void SetUp() override {
        ASSERT_TRUE(Work.Install(Dir, std::make_unique<THeadlessMessages>()));
        CreateBackup = false;
    }
    void TearDown() override {
        Work.Restore();
    }

    /// A new empty folder for one writer.
    QString folder(const QString& Name) {
        const QString d = Dir.filePath(Name);
        QDir().mkpath(d);
        return d;
    }

    static std::vector<TWriter> writers();

    QTemporaryDir Dir;

private:
    kv::test::TTestWorkplace Work;
};

std::vector<TWriter> SaveFaults::writers() {
    std::vector<TWriter> w;
    w.push_back({"project", "Projekt.KVD", [](const QString& Path, int V) {
                     TProject p;
                     p.SetName(V ? QStringLiteral("Baugrund Nord") : QStringLiteral("Baugrund Süd"));
                     p.CreateNewBoreHole()->SetName(QStringLiteral("BK 1"));
                     if (V) p.CreateNewBoreHole()->SetName(QStringLiteral("BK 2"));
                     p.SaveToStream(Path);
                 }});
    w.push_back({"symbol library", "Symbole.SYB", [](const QString& Path, int V) {
                     TSymbolList lib;
                     for (int id = 1; id <= 2 + V; ++id) {
                         auto* s = new TSymbol;
                         s->ID = id;
                         s->SetRealwidth(100);
                         s->SetRealheight(100);
                         auto* r = new TDrawRect;
                         r->X2 = 50 + id, r->Y2 = 60;
                         s->Add(r);
                         lib.Add(s);
                     }
                     lib.SaveToStream(Path);
                 }});
    auto strata = [](int V) {
        auto list = std::make_unique<TStratalist>();
        list->LoadFromStream(DataFolder() + QStringLiteral("/KV7STRATIGRAPHIE.KVS"));
        while (list->Count() > 6 - V) // a few units keep the file small
            list->FreeAt(list->Count() - 1);
        return list;
    };
    w.push_back({"stratigraphy", "Strat.KVS",
                 [strata](const QString& Path, int V) { strata(V)->SaveToStream(Path); }});
    w.push_back({"stratigraphy twin", "Strat.xml",
                 [strata](const QString& Path, int V) { strata(V)->SaveToXML(Path); }});
    w.push_back({"choice list", "Bohrgut.txt", [](const QString& Path, int V) {
                     TStringList l;
                     for (const char* s : {"Kernbohrung", "Rammkernbohrung", "Schürfe"})
                         l.Add(QString::fromUtf8(s));
                     if (V) l.Add(QStringLiteral("Sondierung"));
                     l.SaveToFile(Path);
                 }});
    w.push_back({"user field entries", "listbox.txt", [](const QString& Path, int V) {
                     TUserListField f(QStringLiteral("Auswahlliste"), QStringLiteral("List"), Path);
                     f.SetStrings(V ? QStringList{"Sand", "Kies", "Ton"} : QStringList{"Sand", "Kies"});
                     f.SaveItems();
                 }});
    w.push_back({"settings file", "registry.reg", [](const QString& Path, int V) {
                     auto store = TRegistryStore::CreateFile(Path);
                     const QStringList key{"HKEY_CURRENT_USER", "Software", "Terravon", "Koral Vist"};
                     store->CreateKey(key);
                     store->SetValue(
                         key, QStringLiteral("Sprache"),
                         TRegValue::String(V ? QStringLiteral("Englisch") : QStringLiteral("Deutsch")));
                     // a name that is no regular file: the store keeps the settings in memory and
                     // tells why (the program warns with it)
                     if (!store->NotAFileReason().isEmpty())
                         throw ERegistryException(store->NotAFileReason());
                 }});
    w.push_back({"ini file", "Felder.ini", [](const QString& Path, int V) {
                     TIniFile ini(Path);
                     ini.WriteString(QStringLiteral("Felder"), QStringLiteral("Feld1"),
                                     V ? QStringLiteral("Bemerkung") : QStringLiteral("Auftraggeber"));
                     ini.UpdateFile();
                 }});
    auto boreholes = [](TProject& P, int V) {
        for (int i = 0; i <= V; ++i) {
            TProfil* b = P.CreateNewBoreHole();
            b->SetName(QStringLiteral("BK %1").arg(i + 1));
            b->SetRechts(3500000 + 100 * i);
            b->SetHoch(5500000);
        }
    };
    w.push_back({"xml exchange", "Austausch.xml", [boreholes](const QString& Path, int V) {
                     TProject p;
                     boreholes(p, V);
                     SaveToXML(p, Path);
                 }});
    w.push_back({"kml", "Bohrungen.kml", [boreholes](const QString& Path, int V) {
                     TProject p;
                     boreholes(p, V);
                     if (WriteKML(p, Path) != V + 1) throw Exception(QStringLiteral("nicht alle Bohrungen"));
                 }});
    w.push_back({"layer table", "Schichten.txt", [](const QString& Path, int V) {
                     QList<QStringList> rows{{"Bohrung", "bis", "Boden"}, {"BK 1", "1,20", "Sand"}};
                     if (V) rows.append({"BK 1", "3,50", "Ton"});
                     app::WriteTableFile(Path, rows, {1});
                 }});
    w.push_back({"layer workbook", "Schichten.xlsx",
                 [](const QString& Path, int V) {
                     QList<QStringList> rows{{"Bohrung", "bis"}, {"BK 1", V ? "3,50" : "1,20"}};
                     app::WriteTableFile(Path, rows, {1});
                 },
                 false, true});
    w.push_back({"raster picture", "Bild.png", [](const QString& Path, int V) {
                     QImage img(16, 12, QImage::Format_RGB32);
                     img.fill(V ? Qt::red : Qt::blue);
                     WriteRasterPicture(img, Path, "PNG");
                 }});
    w.push_back({"metafile", "Bild.emf", [](const QString& Path, int V) {
                     TPictureFile f(Path);
                     {
                         TMetafileCanvas c(f.TempName(), TSize{100, 100});
                         c.Rectangle(10, 10, 50 + 10 * V, 50);
                         c.Close();
                     }
                     f.Commit();
                 }});
    w.push_back(
        {"drawing", "Zeichnung.dxf",
         [](const QString& Path, int V) {
             IAcadApplication app;
             app.AddDocument();
             app.ActiveDocument().ModelSpace().AddLine(TCadPoint{0, 0, 0}, TCadPoint{100.0 + V, 50, 0});
             app.ActiveDocument().SaveAs(Path, acSaveTypeDXF);
         },
         true, true});
    w.push_back({"pdf", "Plan.pdf",
                 [](const QString& Path, int V) {
                     TPrinter p;
                     p.SetPrinterIndex(p.IndexOf(TPrinter::PdfPrinterName));
                     p.OutputFileName = Path;
                     if (!p.BeginDoc()) throw Exception(p.LastError());
                     p.Canvas().Rectangle(100, 100, 500 + 100 * V, 400);
                     p.EndDoc();
                 },
                 false, true});
    w.push_back({"title sheet", "Kopfblatt.docx",
                 [](const QString& Path, int V) {
                     TProject p;
                     p.SetName(V ? QStringLiteral("Am Mühlbach") : QStringLiteral("Lindenau"));
                     p.CreateNewBoreHole()->SetName(QStringLiteral("BK 1"));
                     app::FillTitleSheet(QStringLiteral(KV_DATA_DIR "/Kopfblatt ISO 22475.docx"), Path,
                                         app::TitleSheetFields(p));
                 },
                 false, true});
    return w;
}

} // namespace

// The writers are shared out over the parts of the test (InTestPart), which run side by side.
TEST_F(SaveFaults, AWriteFailingAfterAnyNumberOfBytesKeepsThePreviousFile) {
    const std::vector<TWriter> all = writers();
    for (size_t k = 0; k < all.size(); ++k) {
        if (!InTestPart(k)) continue;
        const TWriter& w = all[k];
        SCOPED_TRACE(w.Name);
        const QString dir = folder(QString::fromUtf8(w.Name)), path = dir + u'/' + w.File;
        const QString refDir = folder(QString::fromUtf8(w.Name) + QStringLiteral(" neu"));
        ASSERT_EQ(failureOf(w, path, 0), QString());
        ASSERT_EQ(failureOf(w, refDir + u'/' + w.File, 1), QString());
        const QByteArray old = bytesOf(path), fresh = bytesOf(refDir + u'/' + w.File);
        ASSERT_FALSE(old.isEmpty());
        ASSERT_NE(old, fresh);
        const QStringList before = entriesOf(dir);
        for (int64_t n = 0; n < fresh.size(); n += step(w, n, fresh.size())) {
            QString message;
            {
                TInjectedFault fault(n, ENOSPC);
                TQuietWarnings quiet; // the ini file's destructor retries, and warns
                message = failureOf(w, path, 1);
            }
            if (message.isEmpty() && !w.SameBytesEachTime && bytesOf(path).size() <= n) {
                // this time the file came out shorter (it carries the time): it fitted, whole
                QFile f(path);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(old) == old.size());
                continue;
            }
            EXPECT_TRUE(message.contains(DiskFull)) << "after " << n << " bytes: " << message.toStdString();
            EXPECT_EQ(bytesOf(path), old) << "after " << n << " bytes";
            EXPECT_EQ(entriesOf(dir), before) << "after " << n << " bytes";
            if (HasFailure()) break;
        }
        // with room enough the new file replaces the old one whole
        EXPECT_EQ(failureOf(w, path, 1), QString());
        if (path.endsWith(QLatin1String(".dxf"))) ExpectValidDxf(path);
        if (w.SameBytesEachTime)
            EXPECT_EQ(bytesOf(path), fresh);
        else
            EXPECT_NEAR(bytesOf(path).size(), fresh.size(), 16);
        EXPECT_EQ(entriesOf(dir), before);
        if (HasFailure()) return;
    }
}

TEST_F(SaveFaults, NoFolderPipeOrDeviceIsSavedOver) {
    // each refused with the reason before anything is written or replaced; the node stays what it was
    const auto reason = [](mode_t Type) {
        return Type == S_IFDIR   ? QStringLiteral("Das ist ein Ordner und keine Datei.")
               : Type == S_IFIFO ? QStringLiteral("Das ist eine benannte Pipe (FIFO) und keine Datei.")
                                 : QStringLiteral("Das ist ein Gerät und keine Datei.");
    };
    for (const TWriter& w : writers()) {
        SCOPED_TRACE(w.Name);
        const QString dir = folder(QString::fromUtf8(w.Name));
        const std::vector<TSpecialName> names = SpecialNames(dir, u'.' + QFileInfo(w.File).suffix());
        ASSERT_GE(names.size(), 2u);
        const QStringList before = entriesOf(dir);
        for (const TSpecialName& n : names) {
            const QString message = failureOf(w, n.Path, 1);
            EXPECT_TRUE(message.contains(reason(n.Type)))
                << n.What.toStdString() << ": " << message.toStdString();
            EXPECT_EQ(FileTypeOf(n.Path), n.Type) << n.What.toStdString();
        }
        EXPECT_EQ(entriesOf(dir), before);
    }
}

TEST_F(SaveFaults, AFileBeyondTheSizeLimitKeepsThePreviousFile) {
    // the limit binds every file the process writes, the scratch files of the exports' libraries too:
    // those writers then fail in their library, which need not know why
    const QStringList namesTheCause{"project",       "symbol library",
                                    "stratigraphy",  "stratigraphy twin",
                                    "choice list",   "user field entries",
                                    "settings file", "ini file",
                                    "layer table",   "raster picture",
                                    "metafile",      "pdf",
                                    "xml exchange",  "kml"};
    for (const TWriter& w : writers()) {
        SCOPED_TRACE(w.Name);
        const QString dir = folder(QString::fromUtf8(w.Name)), path = dir + u'/' + w.File;
        ASSERT_EQ(failureOf(w, path, 0), QString());
        const QByteArray old = bytesOf(path);
        const QStringList before = entriesOf(dir);
        QString message;
        {
            TFileSizeLimit limit(std::max<rlim_t>(1, static_cast<rlim_t>(old.size() / 2)));
            if (!limit.Active()) {
                GTEST_SKIP() << "no file-size limit here";
            }
            message = failureOf(w, path, 1);
        }
        EXPECT_FALSE(message.isEmpty());
        if (namesTheCause.contains(QString::fromUtf8(w.Name))) {
            EXPECT_TRUE(message.contains(TooLarge)) << message.toStdString();
        }
        EXPECT_EQ(bytesOf(path), old);
        EXPECT_EQ(entriesOf(dir), before);
    }
}

TEST_F(SaveFaults, AReadOnlyFolderKeepsThePreviousFile) {
    for (const TWriter& w : writers()) {
        SCOPED_TRACE(w.Name);
        const QString dir = folder(QString::fromUtf8(w.Name)), path = dir + u'/' + w.File;
        ASSERT_EQ(failureOf(w, path, 0), QString());
        const QByteArray old = bytesOf(path);
        const QStringList before = entriesOf(dir);
        QString message;
        {
            TReadOnlyFolder ro(dir);
            if (!ro.Active()) {
                GTEST_SKIP() << "no way to protect a folder here";
            }
            message = failureOf(w, path, 1);
        }
        EXPECT_TRUE(message.contains(Refused)) << message.toStdString();
        EXPECT_EQ(bytesOf(path), old);
        EXPECT_EQ(entriesOf(dir), before);
    }
}

TEST_F(SaveFaults, AFullSmallFileSystemKeepsThePreviousFile) {
    // A small file system of its own, filled up, in a child process with a mount namespace of its
    // own (the super-user's, or a user namespace's where unprivileged ones are allowed). The child
    // reports what went wrong through a pipe; it exits 77 when no such file system can be had.
    const QString mountPoint = folder(QStringLiteral("klein"));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const std::vector<TWriter> all = writers();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        auto report = [&](const QString& Text) {
            const QByteArray b = Text.toUtf8() + '\n';
            (void)!write(fds[1], b.constData(), b.size());
        };
        const uid_t uid = geteuid();
        if (unshare(uid == 0 ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS) != 0) _exit(77);
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) _exit(77);
        const QByteArray mp = QFile::encodeName(mountPoint);
        if (mount("kvtest", mp.constData(), "tmpfs", 0, "size=256k") != 0) _exit(77);
        for (const TWriter& w : all) {
            const QString dir = mountPoint + u'/' + QString::fromUtf8(w.Name), path = dir + u'/' + w.File;
            QDir().mkpath(dir);
            if (!failureOf(w, path, 0).isEmpty()) {
                report(QStringLiteral("%1: the old file cannot be written").arg(w.Name));
                continue;
            }
            const QByteArray old = bytesOf(path);
            const QStringList before = entriesOf(dir);
            // fill what room is left
            {
                QFile fill(mountPoint + QStringLiteral("/fill"));
                fill.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
                const QByteArray block(4096, 'x');
                while (fill.write(block) > 0) {
                }
            }
            const QString message = failureOf(w, path, 1);
            if (!message.contains(DiskFull))
                report(
                    QStringLiteral("%1: the message does not name the full disk: %2").arg(w.Name, message));
            if (bytesOf(path) != old) report(QStringLiteral("%1: the old file changed").arg(w.Name));
            if (entriesOf(dir) != before)
                report(QStringLiteral("%1: left behind: %2").arg(w.Name, entriesOf(dir).join(u' ')));
            QFile::remove(mountPoint + QStringLiteral("/fill"));
            QDir(dir).removeRecursively();
        }
        _exit(0);
    }
    close(fds[1]);
    QByteArray reported;
    char buf[4096];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;)
        reported.append(buf, n);
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended abnormally";
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no small file system can be mounted here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(QString::fromUtf8(reported), QString());
}

TEST_F(SaveFaults, TheStratigraphyCommandTellsTheFullDisk) {
    // the caller's own report: the message box names the file and the cause
    auto messages = std::make_unique<THeadlessMessages>();
    THeadlessMessages* shown = messages.get();
    auto old = SetMessageService(std::move(messages));
    TStratalist list;
    list.LoadFromStream(DataFolder() + QStringLiteral("/KV7STRATIGRAPHIE.KVS"));
    const QString path = folder(QStringLiteral("strat")) + QStringLiteral("/Eigene.KVS");
    {
        TInjectedFault fault(10, ENOSPC);
        EXPECT_FALSE(SaveStratigraphy(list, path));
    }
    auto mine = SetMessageService(std::move(old)); // keeps the recorded texts alive
    ASSERT_FALSE(shown->Texts.isEmpty());
    EXPECT_TRUE(shown->Texts.last().contains(path));
    EXPECT_TRUE(shown->Texts.last().contains(DiskFull)) << shown->Texts.last().toStdString();
    EXPECT_FALSE(QFile::exists(path));
}
