// A user's session end to end, on a virtual X server so that the clipboard is the desktop's: a new
// project, a borehole added, three layers given their soil by symbols dragged from the palette, a
// water level and a sample from the insert menu, the water level moved with the middle button, a
// layer boundary dragged, an item deleted and brought back, the borehole copied and pasted into a
// second running program, both projects saved. The files read back hold exactly that.
//
// The test starts the virtual server and runs this program twice more on it: "UserSession" is the
// first program's window, which starts "SecondProgram" while its copy is on the clipboard.
#include "app/commands/edit_commands.h"
#include "app/commands/file_commands.h"
#include "app/commands/mouse_commands.h"
#include "app/frame_form.h"
#include "app/paint_box_d2d.h"
#include "app/project_link.h"
#include "core/borehole/borehole.h"
#include "core/column/last_used_patterns.h"
#include "core/column/layer.h"
#include "core/column/sort_list.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/shipped_data.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/logsymbols/sample_symbol.h"
#include "core/logsymbols/water_level_symbol.h"
#include "core/project/files_changed_notifier.h"
#include "core/project/project.h"
#include "core/settings/settings_variables.h"
#include "gui/column/drag_image.h"
#include "gui/column/symbol_palette.h"
#include "platform/registry/registry.h"
#include "platform/ui/message_service.h"
#include "support/test_support.h"
#include "support/window_steps.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QEventLoop>
#include <QMimeData>
#include <QMouseEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace kv;
using namespace kv::app;
using kv::test::DragWith;
using kv::test::SendMouse;

namespace {

const char* const SessionDirVar = "KV_SESSION_DIR";

class TQuietMessages : public IMessageService {
public:
    TMsgAnswer Show(TMsgKind, const QString& Text, TMsgButtons) override {
        Texts << Text;
        return mrNo;
    }
    QStringList Texts;
};

void click(QWidget* W, QPointF At) {
    SendMouse(W, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, At);
    SendMouse(W, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, At);
}

int32_t symbolId(const TSymbolList& Lib, const char* Sign) {
    int32_t id = 0;
    bool hba = true;
    Lib.GetSymbolByShortcut(Sign, id, hba);
    return id;
}

template <class T> int countOf(const TProfil* B) {
    int n = 0;
    for (int32_t i = 0; i < B->SpSymbols()->Count(); ++i)
        n += dynamic_cast<T*>(B->SpSymbols()->DrawItem(i)) != nullptr;
    return n;
}

template <class T> T* firstOf(const TProfil* B) {
    for (int32_t i = 0; i < B->SpSymbols()->Count(); ++i)
        if (auto* t = dynamic_cast<T*>(B->SpSymbols()->DrawItem(i))) return t;
    return nullptr;
}

/// One program's window on the session's display.
class TProgram {
public:
    TProgram() {
        ResetSettingsVariables();
        FOldStore = SetRegistryStore(TRegistryStore::CreateMemory());
        QDir().mkpath(DataFolder());
        InstallShippedData(QStringLiteral(KV_DATA_DIR), DataFolder());
        FOldMessages = SetMessageService(std::make_unique<TQuietMessages>());
        Lib = TSymbolList::CreateFromStream(QStringLiteral(KV_DATA_DIR "/KV7Symbole.SYB"));
        SymbolLibrary = Lib.get();
        SetProjectFactory({});
        TFrameFormOptions o;
        o.FilesChanged = std::make_unique<TLocalFilesChangedNotifier>();
        o.ChooseSymbolFile = [](const QString&) { return QString(); };
        Form = std::make_unique<TFrameForm>(std::move(o));
        Form->resize(1400, 1000);
        Form->show();
        QApplication::processEvents();
    }
    ~TProgram() {
        gui::TDragImage::DragStarter() = nullptr;
        Form->SetIsModified(false);
        Form.reset();
        SymbolLibrary = nullptr;
        SetMessageService(std::move(FOldMessages));
        SetRegistryStore(FOldStore);
    }
    TProject* Doc() const { return Form->Project() ? Form->Project()->Document() : nullptr; }
    void Paint() { Form->PaintBoxD2->grab(); }
    bool SaveAs(const QString& File) {
        Form->FileCommands().ChooseSaveFile = [File](const QString&) { return File; };
        Form->ActionFileSaveAs->trigger();
        return !Form->IsModified() && QFileInfo::exists(File);
    }
    /// A point of layer Index at Fraction of its height (1: its lower boundary).
    QPointF LayerPoint(TProfil* B, int Index, double Fraction = 0.5) const {
        return test::LayerPointOnScreen(*B, Form->Transform, Index, Fraction);
    }
    QPointF ItemPoint(TProfil* B, TDrawItem* Item) const {
        return test::ItemPointOnScreen(*B, *Item, Form->Transform);
    }
    /// A point of the column that hits the borehole itself (not a layer or an item).
    std::optional<QPointF> ColumnPoint(TProfil* B) const {
        const TD2DRectF r = B->GetDIP_Rect();
        const TD2DMatrix3x2F m = B->GetTransformation() * Form->Transform;
        for (float fy = 0.02f; fy < 1.0f; fy += 0.04f)
            for (float fx = 0.02f; fx < 1.0f; fx += 0.04f) {
                const TD2DPoint2F p = m.TransformPoint({r.left + (r.right - r.left) * fx, r.top + (r.bottom - r.top) * fy});
                TObject* hit = nullptr;
                if (B->D2IsHit(p, Form->Transform, hit) == cpInProfil && hit == B) return QPointF(p.x, p.y);
            }
        return std::nullopt;
    }
    /// Drags the soft-rock palette's picture of Sign onto the paint box at At.
    bool DropFromPalette(const char* Sign, QPointF At) {
        const int32_t id = symbolId(*Lib, Sign);
        gui::TDragImage* pic = nullptr;
        for (gui::TDragImage* p : Form->Palettes()->Window(gui::TSymbolPalettes::Softrock)->Pictures())
            if (p->Tag == id) pic = p;
        if (!pic) return false;
        bool dropped = false;
        gui::TDragImage::DragStarter() = [&](gui::TDragImage&, std::unique_ptr<QMimeData> Mime) {
            QDragEnterEvent enter(At.toPoint(), Qt::CopyAction, Mime.get(), Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(Form->PaintBoxD2, &enter);
            QDragMoveEvent move(At.toPoint(), Qt::CopyAction, Mime.get(), Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(Form->PaintBoxD2, &move);
            if (!move.isAccepted()) return;
            QDropEvent drop(At, Qt::CopyAction, Mime.get(), Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(Form->PaintBoxD2, &drop);
            dropped = true;
        };
        SendMouse(pic, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {10, 10});
        SendMouse(pic, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, {40, 40});
        SendMouse(pic, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, {40, 40});
        gui::TDragImage::DragStarter() = nullptr;
        return dropped;
    }

    std::unique_ptr<TSymbolList> Lib;
    std::unique_ptr<TFrameForm> Form;

private:
    std::shared_ptr<TRegistryStore> FOldStore;
    std::unique_ptr<IMessageService> FOldMessages;
};

QProcessEnvironment sessionEnvironment(const QString& Display, const QString& Dir) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), Display);
    env.insert(QString::fromLatin1(SessionDirVar), Dir);
    return env;
}

/// Runs one test of this program on the session's display, the event loop running meanwhile (the
/// clipboard's owner answers while the other program reads); its output when it failed.
QString runTest(const QString& Filter, const QProcessEnvironment& Env, int TimeoutMs) {
    QProcess p;
    p.setProcessEnvironment(Env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    QEventLoop loop;
    QObject::connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(TimeoutMs, &loop, &QEventLoop::quit);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + Filter});
    if (!p.waitForStarted()) return QStringLiteral("not started");
    loop.exec();
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished();
        return QStringLiteral("timed out: ") + QString::fromLocal8Bit(p.readAll());
    }
    const QString out = QString::fromLocal8Bit(p.readAll());
    if (p.exitCode() != 0 || !out.contains(QStringLiteral("[  PASSED  ] 1 test"))) return out;
    return {};
}

} // namespace

// --- the two programs (run by the session test on its display) ---

TEST(SessionProgram, UserSession) {
    const QString dir = qEnvironmentVariable(SessionDirVar);
    if (dir.isEmpty()) GTEST_SKIP() << "run by the session test";
    TProgram app;
    TFrameForm& f = *app.Form;

    // a new project; a borehole added
    f.ActionFileNew->trigger();
    ASSERT_NE(app.Doc(), nullptr);
    f.BtnAddBorehole->trigger();
    ASSERT_EQ(app.Doc()->Count(), 2);
    TProfil* b = app.Doc()->Activ();
    b->SetName(QStringLiteral("BK 2"));
    // three layers, their soil dropped from the palette
    for (int i = 0; i < 3; ++i)
        f.BtnAddLayer->trigger();
    ASSERT_EQ(b->NumLayers(), 3);
    app.Paint();
    const char* signs[] = {"S", "T", "G"};
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(app.DropFromPalette(signs[i], app.LayerPoint(b, i))) << signs[i];
    ASSERT_EQ(f.LastUsed()->Count(), 3);

    // a water level and a sample from the insert menu
    click(f.PaintBoxD2, app.LayerPoint(b, 1));
    f.findChild<QAction*>(QStringLiteral("mnuProfilSymbolWaterLevel"))->trigger();
    click(f.PaintBoxD2, app.LayerPoint(b, 2));
    f.findChild<QAction*>(QStringLiteral("mnuProfilSymbolSamplingPoints"))->trigger();
    ASSERT_EQ(countOf<TWaterlevelSymbol>(b), 1);
    ASSERT_EQ(countOf<TSampleSymbol>(b), 1);
    app.Paint();

    // the water level moved sideways with the middle button
    TWaterlevelSymbol* level = firstOf<TWaterlevelSymbol>(b);
    const int32_t offsetBefore = level->XUserOffSet();
    const QPointF from = app.ItemPoint(b, level);
    DragWith(f.PaintBoxD2, Qt::MiddleButton, from, from + QPointF(40, 0));
    EXPECT_EQ(level->XUserOffSet(), offsetBefore + qRound(40 * 254.0 / 96.0));
    app.Paint();

    // the first layer's boundary dragged half a metre down
    click(f.PaintBoxD2, app.LayerPoint(b, 0));
    app.Paint();
    DragWith(f.PaintBoxD2, Qt::LeftButton, app.LayerPoint(b, 0, 1.0), app.LayerPoint(b, 1, 0.5));
    ASSERT_DOUBLE_EQ(b->Layer(0)->Depth(), 1.5);
    app.Paint();

    // the sample deleted and brought back
    click(f.PaintBoxD2, app.ItemPoint(b, firstOf<TSampleSymbol>(b)));
    ASSERT_NE(dynamic_cast<TSampleSymbol*>(b->MarkedItem()), nullptr);
    f.UpdateUI();
    f.ActionEditDelete->trigger();
    ASSERT_EQ(countOf<TSampleSymbol>(b), 0);
    ASSERT_TRUE(f.ActionEditUndo->isEnabled());
    f.ActionEditUndo->trigger();
    // the project as it was before the delete, brought back whole, at the same borehole
    b = app.Doc()->Activ();
    ASSERT_EQ(b->Name(), QStringLiteral("BK 2"));
    ASSERT_EQ(countOf<TSampleSymbol>(b), 1);
    EXPECT_FALSE(f.ActionEditUndo->isEnabled());
    app.Paint();

    // the borehole selected, copied, and pasted in a second program
    const std::optional<QPointF> column = app.ColumnPoint(b);
    ASSERT_TRUE(column);
    click(f.PaintBoxD2, *column);
    ASSERT_TRUE(b->GetMarked());
    f.UpdateUI();
    ASSERT_TRUE(f.ActionEditCopy->isEnabled());
    f.ActionEditCopy->trigger();
    const QString second = runTest(QStringLiteral("SessionProgram.SecondProgram"),
                                   QProcessEnvironment::systemEnvironment(), 240000);
    EXPECT_TRUE(second.isEmpty()) << second.toStdString();

    ASSERT_TRUE(app.SaveAs(QDir(dir).filePath(QStringLiteral("first.kvd"))));
}

TEST(SessionProgram, SecondProgram) {
    const QString dir = qEnvironmentVariable(SessionDirVar);
    if (dir.isEmpty()) GTEST_SKIP() << "run by the session test";
    TProgram app;
    TFrameForm& f = *app.Form;
    f.ActionFileNew->trigger();
    ASSERT_NE(app.Doc(), nullptr);
    f.UpdateUI();
    ASSERT_TRUE(f.ActionEditPaste->isEnabled());
    f.ActionEditPaste->trigger();
    ASSERT_EQ(app.Doc()->Count(), 2);
    ASSERT_TRUE(app.SaveAs(QDir(dir).filePath(QStringLiteral("second.kvd"))));
}

// --- the session ---

TEST(UserSession, TheWorkOnTheSheetReachesTheFileAndASecondProgram) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcess xvfb;
    xvfb.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                        QStringLiteral("0"), QStringLiteral("1600x1200x24"), QStringLiteral("-nolisten"),
                                        QStringLiteral("tcp")});
    ASSERT_TRUE(xvfb.waitForStarted()) << "Xvfb is needed";
    QByteArray number;
    while (!number.contains('\n') && xvfb.waitForReadyRead(60000))
        number += xvfb.readAllStandardOutput();
    ASSERT_TRUE(number.trimmed().toInt() >= 0 && !number.trimmed().isEmpty());
    const QString display = QStringLiteral(":") + QString::fromLatin1(number.trimmed());

    const QString out = runTest(QStringLiteral("SessionProgram.UserSession"),
                                sessionEnvironment(display, dir.path()), 400000);
    xvfb.terminate();
    xvfb.waitForFinished();
    ASSERT_TRUE(out.isEmpty()) << out.toStdString();

    std::unique_ptr<TSymbolList> lib = TSymbolList::CreateFromStream(QStringLiteral(KV_DATA_DIR "/KV7Symbole.SYB"));
    TSymbolList* oldLib = SymbolLibrary;
    SymbolLibrary = lib.get();
    auto expectSessionBorehole = [&lib](const TProfil* B) {
        ASSERT_NE(B, nullptr);
        EXPECT_EQ(B->Name(), "BK 2");
        ASSERT_EQ(B->NumLayers(), 3);
        const char* signs[] = {"S", "T", "G"};
        const double depths[] = {1.5, 2.0, 3.0};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(B->Layer(i)->HBA1(), symbolId(*lib, signs[i])) << i;
            EXPECT_DOUBLE_EQ(B->Layer(i)->Depth(), depths[i]) << i;
        }
        EXPECT_EQ(countOf<TWaterlevelSymbol>(B), 1);
        EXPECT_EQ(countOf<TSampleSymbol>(B), 1);
        if (const TWaterlevelSymbol* w = firstOf<TWaterlevelSymbol>(B)) EXPECT_EQ(w->XUserOffSet(), qRound(40 * 254.0 / 96.0));
    };
    TProjectOpenResult first = TProject::Open(dir.filePath(QStringLiteral("first.kvd")));
    ASSERT_EQ(first.Status, lsOk) << first.Message.toStdString();
    ASSERT_EQ(first.Project->Count(), 2);
    EXPECT_EQ(first.Project->Profil(0)->NumLayers(), 0); // the new project's own borehole, untouched
    expectSessionBorehole(first.Project->Profil(1));
    TProjectOpenResult second = TProject::Open(dir.filePath(QStringLiteral("second.kvd")));
    ASSERT_EQ(second.Status, lsOk) << second.Message.toStdString();
    ASSERT_EQ(second.Project->Count(), 2);
    expectSessionBorehole(second.Project->Profil(1));
    SymbolLibrary = oldLib;
}
