// kvfile export and import: the example project through the XML exchange document and KML, and a SEP
// file with its print file into a new project file.
#include "core/borehole/borehole.h"
#include "core/column/layer.h"
#include "core/project/project.h"
#include "platform/rtl/codepage.h"
#include "support/test_support.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

int kvfile(const QStringList& Args, QString* Err = nullptr) {
    QProcess p;
    p.start(KVFILE_PATH, Args);
    p.waitForFinished(120000);
    if (Err) *Err = QString::fromUtf8(p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

const QString Example = QStringLiteral(KV_DATA_DIR "/examples/Beispielprojekt.KVD");

TEST(KvfileExchange, ExampleProjectThroughXmlAndKml) {
    QTemporaryDir dir;
    const QString xml = dir.filePath(QStringLiteral("b.xml")), back = dir.filePath(QStringLiteral("b.KVD"));
    QString err;
    ASSERT_EQ(kvfile({QStringLiteral("export"), Example, xml}, &err), 0) << err.toStdString();
    ASSERT_EQ(kvfile({QStringLiteral("import"), xml, back}, &err), 0) << err.toStdString();
    TProjectOpenResult a = TProject::Open(Example), b = TProject::Open(back);
    ASSERT_EQ(a.Status, lsOk);
    ASSERT_EQ(b.Status, lsOk);
    ASSERT_EQ(b.Project->Count(), a.Project->Count());
    for (int32_t i = 0; i < a.Project->Count(); ++i) {
        EXPECT_EQ(b.Project->Profil(i)->Name(), a.Project->Profil(i)->Name());
        EXPECT_EQ(b.Project->Profil(i)->NumLayers(), a.Project->Profil(i)->NumLayers());
    }
    ASSERT_EQ(kvfile({QStringLiteral("export"), Example, dir.filePath(QStringLiteral("b.kml"))}, &err), 0)
        << err.toStdString();
    QFile kml(dir.filePath(QStringLiteral("b.kml")));
    ASSERT_TRUE(kml.open(QIODevice::ReadOnly));
    EXPECT_EQ(kml.readAll().count("<Placemark>"), a.Project->Count());
    // unknown kinds are refused
    EXPECT_NE(kvfile({QStringLiteral("export"), Example, dir.filePath(QStringLiteral("b.txt"))}), 0);
    EXPECT_NE(kvfile({QStringLiteral("import"), Example, back}), 0);
}

TEST(KvfileExchange, SepWithPrintFileIntoAProject) {
    QTemporaryDir dir;
    QByteArray name(80, ' ');
    name.replace(10, 3, "  2");
    name.replace(14, 10, ToCP850(QStringLiteral("Bohrung Öd")));
    const QByteArray layer = "          100" + ToCP850(QStringLiteral("2.0//S/Sand/gelb//"));
    WriteBytes(dir.filePath(QStringLiteral("X.SEP")), "Kopf\r\n" + name + "\r\n" + layer + "\r\n");
    WriteBytes(dir.filePath(QStringLiteral("X.PRN")),
               ToCP850(QStringLiteral("2.0 Quartär/Sand, grobkörnig\r\n")));
    const QString out = dir.filePath(QStringLiteral("x.KVD"));
    QString err;
    ASSERT_EQ(kvfile({QStringLiteral("import"), dir.filePath(QStringLiteral("X.PRN")), out}, &err), 0)
        << err.toStdString();
    TProjectOpenResult r = TProject::Open(out);
    ASSERT_EQ(r.Status, lsOk);
    ASSERT_EQ(r.Project->Count(), 1);
    TProfil* b = r.Project->Profil(0);
    EXPECT_EQ(b->Name(), QStringLiteral("Bohrung Öd"));
    ASSERT_EQ(b->NumLayers(), 1);
    EXPECT_EQ(b->Layer(0)->GeoName(), QStringLiteral("Quartär"));
    EXPECT_EQ(b->Layer(0)->Name(), QStringLiteral("Sand,  grobkörnig"));
}

} // namespace
