// The real program started on a virtual X server through the script behind `make run`: it starts
// without a project, shows its main window, and the screenshot shows the welcome panel.
#include "support/test_support.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Program, StartsOnAVirtualDisplayAndShowsItsMainWindow) {
    if (QStandardPaths::findExecutable("xvfb-run").isEmpty() ||
        QStandardPaths::findExecutable("import").isEmpty())
        GTEST_SKIP() << "xvfb-run or import missing";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString program = QStringLiteral(KV_KORALVIST_PATH);
    const QString build = QFileInfo(program).dir().absolutePath() + "/..";
    const QString script = QStringLiteral(KV_DATA_SOURCE_DIR) + "/../../scripts/run-koralvist";
    const QString shot = dir.filePath("hauptfenster.png");

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.insert("KV_SCREENSHOT", shot);
    env.insert("KV_SCREENSHOT_DELAY", "8");
    env.insert("KV_DATA_FOLDER", dir.filePath("data/"));
    env.insert("KV_REGISTRY_FILE", dir.filePath("registry.reg"));
    QProcess run;
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start("bash", {script, build});
    ASSERT_TRUE(run.waitForFinished(180000));
    const QString output = QString::fromLocal8Bit(run.readAll());
    ASSERT_EQ(run.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("Bildschirmfoto des Hauptfensters: " + QFileInfo(shot).absoluteFilePath()))
        << output.toStdString();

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
