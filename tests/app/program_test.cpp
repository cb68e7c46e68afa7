// The real program started on a virtual X server through the script behind `make run`: without a
// project its main window shows the welcome panel; with a project file (the example project when the
// build made one) the screenshot shows the sheet with the borehole's log. The program takes the
// screenshot itself once it has drawn its window, however long that takes on a loaded machine.
#include "core/borehole/borehole.h"
#include "core/column/layer.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/project/project.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

bool haveVirtualDisplay() {
    return !QStandardPaths::findExecutable("xvfb-run").isEmpty() &&
           !QStandardPaths::findExecutable("import").isEmpty();
}

/// Runs the program through the script of `make run` with Arguments; the screenshot's file, or empty
/// after a failure (reported).
QString runProgram(const QTemporaryDir& Dir, const QStringList& Arguments) {
    const QString program = QStringLiteral(KV_KORALVIST_PATH);
    const QString build = QFileInfo(program).dir().absolutePath() + "/..";
    const QString script = QStringLiteral(KV_DATA_SOURCE_DIR) + "/../../scripts/run-koralvist";
    const QString shot = Dir.filePath("hauptfenster.png");

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.insert("KV_SCREENSHOT", shot);
    env.insert("KV_DATA_FOLDER", Dir.filePath("data/"));
    env.insert("KV_REGISTRY_FILE", Dir.filePath("registry.reg"));
    QProcess run;
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start("bash", QStringList{script, build} + Arguments);
    if (!run.waitForFinished(180000)) {
        ADD_FAILURE() << "the program did not end";
        return {};
    }
    const QString output = QString::fromLocal8Bit(run.readAll());
    EXPECT_EQ(run.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("Bildschirmfoto des Hauptfensters: " + QFileInfo(shot).absoluteFilePath()))
        << output.toStdString();
    EXPECT_FALSE(output.contains("nicht gezeigt")) << "the program took no screenshot: " << output.toStdString();
    return run.exitCode() == 0 ? shot : QString();
}

} // namespace

TEST(Program, StartsOnAVirtualDisplayAndShowsItsMainWindow) {
    if (!haveVirtualDisplay()) GTEST_SKIP() << "xvfb-run or import missing";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // an argument of its own, so that the example project is not opened
    const QString shot = runProgram(dir, {"-DebugGDI"});
    ASSERT_FALSE(shot.isEmpty());

    // the shipped data reached the data folder
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("data/KV7Symbole.SYB")));

    QImage img(shot);
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.size(), QSize(1280, 800));
    kv::test::SavePicture(img, "app_program_screenshot");
    int dark = 0, white = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const int g = qGray(img.pixel(x, y));
            dark += g < 90;
            white += g > 245;
        }
    // the welcome panel: white, with its greeting, buttons and lists in dark text
    EXPECT_GT(white, img.width() * img.height() / 2);
    EXPECT_GT(dark, 800);
    // the greeting in large letters at the top left
    int greeting = 0;
    for (int y = 15; y < 60; ++y)
        for (int x = 15; x < 380; ++x)
            greeting += qGray(img.pixel(x, y)) < 90;
    EXPECT_GT(greeting, 400);
}

TEST(Program, AStartThatShowsNoWindowFailsTheScript) {
    if (!haveVirtualDisplay()) GTEST_SKIP() << "xvfb-run or import missing";
    // a program that ends at once (the script is not given the time to wait for it), and one that never
    // shows its window (the wait is a second)
    const struct {
        const char* Program;
        const char* Said;
        const char* Wait;
    } cases[] = {{"exit 3", "hat sich beendet (Code 3)", "100"}, {"exec sleep 60", "nicht gezeigt", "1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Program);
        QTemporaryDir dir;
        ASSERT_TRUE(QDir(dir.path()).mkpath("src"));
        QFile program(dir.filePath("src/KoralVist"));
        ASSERT_TRUE(program.open(QIODevice::WriteOnly));
        program.write(QByteArray("#!/bin/sh\n") + c.Program + "\n");
        program.close();
        program.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("DISPLAY");
        env.insert("KV_SCREENSHOT_DELAY", c.Wait);
        QProcess run;
        run.setProcessEnvironment(env);
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start("bash", {QStringLiteral(KV_DATA_SOURCE_DIR) + "/../../scripts/run-koralvist", dir.path(), "-DebugGDI"});
        EXPECT_NE(kv::test::ExitCodeOf(run, 120000), 0);
        const QString output = QString::fromLocal8Bit(run.readAll());
        EXPECT_TRUE(output.contains(QString::fromUtf8(c.Said))) << output.toStdString();
        EXPECT_FALSE(output.contains("Bildschirmfoto des Hauptfensters")) << output.toStdString();
    }
}

namespace {

/// A project "Baugrund Nord" with the borehole "B 1" of three coloured layers down to 6 m.
QString saveSampleProject(const QString& File) {
    const auto lib = kv::TSymbolList::CreateFromStream(QStringLiteral(KV_DATA_DIR "/KV7Symbole.SYB"));
    kv::TSymbolList* old = kv::SymbolLibrary;
    kv::SymbolLibrary = lib.get();
    kv::TProject p;
    p.SetName(QStringLiteral("Baugrund Nord"));
    kv::TProfil* b = p.CreateNewBoreHole();
    b->SetName(QStringLiteral("B 1"));
    const struct {
        double top, bottom;
        const char* sign;
    } layers[] = {{0, 0.4, "A"}, {0.4, 2.5, "S"}, {2.5, 6.0, "T"}};
    for (const auto& l : layers) {
        int32_t id = 0;
        bool hba = true;
        lib->GetSymbolByShortcut(l.sign, id, hba);
        auto* layer = new kv::TLayer(b->Scale(), l.top, l.bottom);
        layer->SetHBA1(id);
        b->Layers()->Add(layer);
    }
    b->ResortLayers();
    b->UpdateItems();
    p.SaveToStream(File);
    kv::SymbolLibrary = old;
    return File;
}

bool isColoured(QRgb C) {
    return qAbs(qRed(C) - qGreen(C)) > 12 || qAbs(qGreen(C) - qBlue(C)) > 12 || qAbs(qRed(C) - qBlue(C)) > 12;
}

} // namespace

TEST(Program, WithAProjectTheWindowShowsTheBoreholeLog) {
    if (!haveVirtualDisplay()) GTEST_SKIP() << "xvfb-run or import missing";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString example = QStringLiteral(KV_DATA_DIR "/examples/Beispielprojekt.KVD");
    const QString project =
        QFileInfo::exists(example) ? example : saveSampleProject(dir.filePath("Nord.KVD"));
    const QString shot = runProgram(dir, {project});
    ASSERT_FALSE(shot.isEmpty());
    QImage img = QImage(shot).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(img.isNull());
    kv::test::SavePicture(img, "app_program_project");

    // the page: the first long black line from the top is its upper edge
    int x0 = -1, y0 = -1;
    for (int y = 0; y < img.height() && y0 < 0; ++y) {
        int run = 0;
        for (int x = 0; x < img.width(); ++x) {
            run = qGray(img.pixel(x, y)) < 80 ? run + 1 : 0;
            if (run >= 400) {
                x0 = x - run + 1;
                y0 = y;
                break;
            }
        }
    }
    ASSERT_GE(y0, 0) << "no page in the window";
    EXPECT_GT(x0, 100) << "the page stands right of the navigator";
    // below the title block the log: its layers are filled with the colours of their soils
    int coloured = 0;
    const QRect log(x0, y0 + 200, 700, std::min(500, img.height() - y0 - 240));
    for (int y = log.top(); y <= log.bottom(); ++y)
        for (int x = log.left(); x <= log.right(); ++x)
            coloured += isColoured(img.pixel(x, y));
    EXPECT_GT(coloured, 2000) << "the log is not drawn";
}
