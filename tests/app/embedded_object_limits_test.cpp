// An embedded object holds no more than its record can: a file too large for it, copied as a file
// list and pasted in the window, is refused with a message naming it and the limit, before it is read;
// the files beside it are embedded, and the project saved afterwards opens again, in the program and
// in kvfile.
#include "app/commands/file_commands.h"
#include "app/frame_form.h"
#include "app/project_link.h"
#include "core/borehole/borehole.h"
#include "core/column/sort_list.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/logsymbols/ole_item.h"
#include "core/project/files_changed_notifier.h"
#include "core/project/project.h"
#include "platform/ui/message_service.h"
#include "support/test_support.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

using namespace kv;
using namespace kv::app;

namespace {

QList<TOLEItem*> embeddedBeside(const TProfil* B) {
    QList<TOLEItem*> out;
    for (int32_t i = 0; B && i < B->SpSymbols()->Count(); ++i)
        if (auto* o = dynamic_cast<TOLEItem*>(B->SpSymbols()->DrawItem(i))) out << o;
    return out;
}

TEST(EmbeddedObjectLimits, AFileTooLargeIsRefusedWhenPastedAndTheSavedProjectOpensAgain) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    test::TTestWorkplace work;
    ASSERT_TRUE(work.Install(dir, std::make_unique<THeadlessMessages>()));
    auto* shown = static_cast<THeadlessMessages*>(&Messages());
    std::unique_ptr<TSymbolList> lib =
        TSymbolList::CreateFromStream(QStringLiteral(KV_DATA_DIR "/KV7Symbole.SYB"));
    TSymbolList* const oldLib = SymbolLibrary;
    SymbolLibrary = lib.get();
    SetProjectFactory({});

    // 2 GiB and a little: the size that came back negative from the record; sparse, no disk used
    const QString huge = dir.filePath(QStringLiteral("Messreihe 2 GB.bin")),
                  note = dir.filePath(QStringLiteral("notiz.txt"));
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize((qint64(1) << 31) + 512));
    }
    test::WriteBytes(note, "Bohrgut in Kisten\n");

    TFrameFormOptions o;
    o.FilesChanged = std::make_unique<TLocalFilesChangedNotifier>();
    o.ChooseSymbolFile = [](const QString&) { return QString(); };
    auto form = std::make_unique<TFrameForm>(std::move(o));
    TFrameForm& f = *form;
    f.NewProject();
    TProfil* b = f.Project()->Document()->Activ();
    ASSERT_NE(b, nullptr);
    f.SetIsModified(false);

    auto* md = new QMimeData;
    md->setUrls({QUrl::fromLocalFile(huge), QUrl::fromLocalFile(note)});
    QApplication::clipboard()->setMimeData(md);
    f.UpdateUI();
    ASSERT_TRUE(f.ActionEditPaste->isEnabled());
    f.ActionEditPaste->trigger();
    const QString said = shown->Texts.join(QLatin1Char('\n'));
    EXPECT_TRUE(said.contains(QStringLiteral("\"") + huge + QStringLiteral("\" ist zu groß")))
        << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("höchstens 2.000.000.000 Bytes"))) << said.toStdString();
    const QList<TOLEItem*> objects = embeddedBeside(b);
    ASSERT_EQ(objects.size(), 1);
    EXPECT_EQ(objects[0]->Content(), QByteArray("Bohrgut in Kisten\n"));
    EXPECT_TRUE(f.IsModified());

    const QString saved = dir.filePath(QStringLiteral("objekte.kvd"));
    f.FileCommands().ChooseSaveFile = [&saved](const QString&) { return saved; };
    f.ActionFileSaveAs->trigger();
    EXPECT_FALSE(f.IsModified());
    form.reset();
    QApplication::clipboard()->clear();
    SymbolLibrary = oldLib;
    work.Restore();

    TProjectOpenResult r = TProject::Open(saved);
    ASSERT_EQ(r.Status, lsOk) << r.Message.toStdString();
    ASSERT_EQ(embeddedBeside(r.Project->Activ()).size(), 1);
    EXPECT_EQ(embeddedBeside(r.Project->Activ())[0]->Content(), QByteArray("Bohrgut in Kisten\n"));
    QProcess kvfile;
    kvfile.start(QStringLiteral(KVFILE_PATH), {QStringLiteral("dump"), saved});
    ASSERT_TRUE(kvfile.waitForFinished(120000));
    EXPECT_EQ(kvfile.exitCode(), 0) << kvfile.readAllStandardError().toStdString();
}

} // namespace
