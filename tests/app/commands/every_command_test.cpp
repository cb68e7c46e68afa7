// Every command the window offers, in every view of the example project, chosen as a user chooses it
// from a menu or a tool bar: each dialog it opens is closed again at once, each question is answered
// with Cancel, nothing leaves the program (web pages, documents, other programs). Whatever the command
// does then, the window must come through it and still draw its project.
#include "app/frame_form.h"
#include "app/paint_box_d2d.h"
#include "app/program_start.h"
#include "app/project_link.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/project/files_changed_notifier.h"
#include "core/project/project.h"
#include "core/settings/settings_variables.h"
#include "platform/ui/message_service.h"
#include "support/offered_commands.h"
#include "support/test_support.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <vector>

using namespace kv;
using namespace kv::app;
using namespace kv::test;

namespace {

/// Closes whatever pops up: menus at once, dialogs by Cancel.
class TDialogCloser {
public:
    TDialogCloser() {
        FTimer.setInterval(10);
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            if (QWidget* p = QApplication::activePopupWidget()) p->close();
            if (QWidget* m = QApplication::activeModalWidget()) {
                Titles << (m->windowTitle().isEmpty() ? QString::fromLatin1(m->metaObject()->className())
                                                      : m->windowTitle());
                if (auto* d = qobject_cast<QDialog*>(m))
                    d->reject();
                else
                    m->close();
            }
        });
        FTimer.start();
    }
    QStringList Titles;

private:
    QTimer FTimer;
};

class EveryCommand : public ::testing::Test {
protected:
    void SetUp() override {
        auto m = std::make_unique<THeadlessMessages>();
        m->Answer = mrCancel;
        Msgs = m.get();
        ASSERT_TRUE(Work.Install(Dir, std::move(m)));
        FOldLibrary = SymbolLibrary;
        Lib = TSymbolList::CreateFromStream(QStringLiteral(KV_DATA_DIR "/KV7Symbole.SYB"));
        SymbolLibrary = Lib.get();
        SetProjectFactory({});
        // the program's dialogs, as at its start (this program runs no other tests)
        RegisterProgramServices(true);
        // what the commands write for the desktop to open goes into the test's folder
        FOldTemp = qgetenv("TMPDIR");
        qputenv("TMPDIR", Dir.path().toUtf8());
        Urls = std::make_unique<TUrlCatcher>();
    }
    void TearDown() override {
        Urls.reset();
        if (Form) Form->SetIsModified(false);
        Form.reset();
        SetProjectFactory({});
        SymbolLibrary = FOldLibrary;
        Work.Restore();
        if (FOldTemp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", FOldTemp);
    }

    /// The window with a fresh copy of the example project in view V.
    void openExample(TViewMode V) {
        if (Form) Form->SetIsModified(false);
        Form.reset();
        TFrameFormOptions o;
        o.FilesChanged = std::make_unique<TLocalFilesChangedNotifier>();
        o.ChooseSymbolFile = [](const QString&) { return QString(); };
        Form = std::make_unique<TFrameForm>(std::move(o));
        Form->resize(1400, 1000);
        Form->show();
        const QString copy = Dir.filePath(QStringLiteral("Beispielprojekt.KVD"));
        QFile::remove(copy);
        ASSERT_TRUE(QFile::copy(QStringLiteral(KV_DATA_DIR "/examples/Beispielprojekt.KVD"), copy));
        ASSERT_TRUE(Form->Open(copy));
        Form->SetViewMode(V);
        QApplication::processEvents();
    }

    void paint() {
        Form->PaintBoxD2->resize(900, 1300);
        Form->PaintBoxD2->grab();
    }

    QTemporaryDir Dir;
    std::unique_ptr<TFrameForm> Form;
    THeadlessMessages* Msgs = nullptr;
    std::unique_ptr<TUrlCatcher> Urls;
    std::unique_ptr<TSymbolList> Lib;

private:
    kv::test::TTestWorkplace Work;
    TSymbolList* FOldLibrary = nullptr;
    QByteArray FOldTemp;
};

TEST_F(EveryCommand, EveryOfferedCommandInEveryViewLeavesAWorkingWindow) {
    TDialogCloser closer;
    // ending the program is left to the tests of the start and the end of a session
    const std::set<QString> notHere = {QStringLiteral("ActionFileExit")};
    for (TViewMode v : {vmProfil, vmVerzeichnis, vmTable, vmAusbau, vmSchnitt, vmDrawing, vmLegende, vmKarte}) {
        openExample(v);
        paint();
        std::vector<QString> names;
        for (const auto& [key, a] : OfferedCommands(*Form))
            if (!notHere.count(a->objectName())) names.push_back(key);
        ASSERT_FALSE(names.empty()) << int(v);
        for (const QString& name : names) {
            // a command before may have changed or closed the project: each starts from the example
            if (!Form->Project() || Form->IsModified() || Form->ViewMode() != v) openExample(v);
            QAction* a = OfferedCommand(*Form, name);
            if (!a) continue; // offered no longer, after what the commands before it did
            SCOPED_TRACE(QStringLiteral("view %1, %2").arg(int(v)).arg(name).toStdString());
            ChooseCommand(a);
            QApplication::processEvents();
            // the windows that stay open beside the main window (field book, overview, palettes)
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w != Form.get() && w->isVisible()) w->close();
            ASSERT_TRUE(Form->isVisible());
            paint();
        }
    }
    // the program's own dialogs were reached, not only the file dialogs
    for (const char* title : {"Seite einrichten", "Koral Vist - Optionen", "Eigenschaften des Projekts"})
        EXPECT_TRUE(closer.Titles.contains(QString::fromUtf8(title))) << title;
}

} // namespace
