// The census checks of scripts/ each fail on the variants of their kind that a plain search for the
// usual spelling misses: a tree with one planted variant fails the check, naming the file; the same
// tree without it passes.

#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kv::test;

namespace {

const QString Scripts = QStringLiteral(KV_DATA_SOURCE_DIR "/../../scripts/");

struct TRun {
    int Exit = -1;
    QString Err;
};

TRun runCheck(const QString& Check, const QString& Root) {
    QProcess p;
    p.start(QStringLiteral("bash"), {Scripts + Check, Root});
    TRun r;
    r.Exit = ExitCodeOf(p, 120000);
    r.Err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

void write(const QString& Root, const QString& Name, const QByteArray& Text) {
    ASSERT_TRUE(QDir(Root).mkpath(QFileInfo(Root + u'/' + Name).path()));
    QFile f(Root + u'/' + Name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Text);
}

TEST(CensusChecks, EachFailsOnAPlantedVariantOfItsKind) {
    const struct {
        const char* Check;
        const char* File; // the planted file, relative to the tree
        const char* Text; // split where this file would show the check what it plants
    } cases[] = {
        {"check-test-waits", "tests/a/sleep_test.cpp", "TEST(A, B) {\n    QThread::" "msleep(200);\n}\n"},
        {"check-test-waits", "tests/a/sleep_test.cpp", "TEST(A, B) {\n    std::this_thread::" "sleep_for(1s);\n}\n"},
        {"check-test-waits", "tests/a/sleep_test.cpp", "TEST(A, B) {\n    QTest::q" "Wait(500);\n}\n"},
        {"check-test-waits", "tests/a/sleep_test.cpp", "TEST(A, B) {\n    us" "leep(1000);\n}\n"},
        {"check-test-waits", "tests/a/unread_test.cpp",
         "TEST(A, B) {\n    const bool shown = QTest::qWait" "For([] { return true; }, 100);\n}\n"},
        {"check-test-waits", "fuzz/unread.cpp", "void f(QProcess& p) {\n    bool done = p.waitFor" "Finished(100);\n}\n"},
        {"check-drawing-writes", "src/core/a/planted.cpp",
         "void draw(TLayer* l) {\n    const double orig = l->Depth();\n    l->SetDepth(0);\n    l->SetDepth(orig);\n}\n"},
        {"check-stored-numbers", "src/core/a/planted.cpp",
         "void TX::Load(TStream& S) {\n    S.ReadBuffer(&FValue, sizeof FValue);\n}\n"},
        {"check-stored-numbers", "src/core/a/granted.cpp", "void TX::Load(TStream& S) {\n    FOther = S.ReadInt32();\n}\n"},
        {"check-reason-texts", "src/core/a/planted.cpp",
         "void f(std::exception* e) {\n    ShowError(QString::fromUtf8(e->what()));\n}\n"},
        {"check-reason-texts", "src/app/planted.cpp", "void f(Exception* e) {\n    ShowError(e->Message());\n}\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Check) + " " + c.Text);
        QTemporaryDir dir;
        const QString root = dir.path();
        // the folders each check looks into, and a grant of a read whose line is "FValue = S.ReadInt32();"
        for (const char* folder : {"src/core", "src/app", "src/gui", "src/symboleditor", "tests", "fuzz", "tools"})
            ASSERT_TRUE(QDir(root).mkpath(QString::fromLatin1(folder)));
        write(root, QStringLiteral("scripts/stored-numbers-allowed"),
              "src/core/a/granted.cpp | FValue = S.ReadInt32(); | a planted grant\n");
        write(root, QStringLiteral("src/core/a/granted.cpp"), "void TX::Load(TStream& S) {\n    FValue = S.ReadInt32();\n}\n");
        const TRun clean = runCheck(QString::fromLatin1(c.Check), root);
        EXPECT_EQ(clean.Exit, 0) << clean.Err.toStdString();
        write(root, QString::fromLatin1(c.File), c.Text);
        const TRun planted = runCheck(QString::fromLatin1(c.Check), root);
        EXPECT_EQ(planted.Exit, 1) << planted.Err.toStdString();
        EXPECT_TRUE(planted.Err.contains(QString::fromLatin1(c.File))) << planted.Err.toStdString();
    }
}

} // namespace
