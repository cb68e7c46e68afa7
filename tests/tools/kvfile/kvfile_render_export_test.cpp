// kvfile render of a project view into EMF, WMF and DXF through the program's own export: every view
// gives a metafile, the views with a CAD drawing a DXF that an independent reader takes without audit
// errors, the others the program's refusal.
#include "core/foundation/symbols/symbol_library.h"
#include "support/dxf_check.h"
#include "support/test_support.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

int render(const QStringList& Args, QString* Err = nullptr, const QString& Data = KV_DATA_DIR) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KV_SHIPPED_DATA", Data);
    p.setProcessEnvironment(env);
    p.start(KVFILE_PATH, QStringList{"render"} + Args);
    const int exit = kv::test::ExitCodeOf(p, 120000);
    if (Err) *Err = QString::fromUtf8(p.readAllStandardError());
    return exit;
}

TEST(KvFileRenderExport, EveryViewAsMetafilesAndTheCadViewsAsDrawings) {
    QTemporaryDir dir;
    const QString example = QStringLiteral(KV_DATA_DIR "/examples/Beispielprojekt.KVD");
    ASSERT_TRUE(QFileInfo::exists(example));
    const char* const views[] = {"profil", "verzeichnis", "ausbau", "schnitt", "legende", "karte", "drawing"};
    for (const char* v : views) {
        SCOPED_TRACE(v);
        for (const char* ext : {"emf", "wmf"}) {
            const QString out = dir.filePath(QString("%1.%2").arg(v, ext));
            QString err;
            ASSERT_EQ(render({example, out, "--view", v}, &err), 0) << err.toStdString();
            EXPECT_GT(QFileInfo(out).size(), 200);
        }
        const QString dxf = dir.filePath(QString("%1.dxf").arg(v));
        QString err;
        // the layer log sheet has no drawing in CAD: refused as the section and the map are
        const bool cad = QByteArray(v) == "profil" || QByteArray(v) == "ausbau" || QByteArray(v) == "legende";
        EXPECT_EQ(render({example, dxf, "--view", v}, &err), cad ? 0 : 1) << err.toStdString();
        if (!cad) {
            EXPECT_TRUE(err.contains("DXF/DWG-Export")) << err.toStdString();
            EXPECT_FALSE(QFileInfo::exists(dxf));
            continue;
        }
        // the name given
        ASSERT_TRUE(QFileInfo::exists(dxf));
        const QJsonObject read = kv::test::ReadDxfWithEzdxf(dxf);
        EXPECT_TRUE(read["audit_errors"].toArray().isEmpty());
        EXPECT_FALSE(read["entities"].toArray().isEmpty());
    }
}

// A library damaged to pens 300000000 wide (ten times that is past 32 bits): the views that draw its
// symbols into the CAD drawing are written, every line weight one the format knows.
TEST(KvFileRenderExport, ADamagedLibrarysPenWidthsAreHeldInTheDrawing) {
    QTemporaryDir dir;
    const QString data = dir.filePath("data");
    QDirIterator it(KV_DATA_DIR, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        const QString to = data + "/" + QDir(KV_DATA_DIR).relativeFilePath(from);
        QDir().mkpath(QFileInfo(to).path());
        ASSERT_TRUE(QFile::copy(from, to)) << to.toStdString();
    }
    const QString library = data + "/KV7Symbole.SYB";
    {
        auto lib = kv::TSymbolList::CreateFromStream(library);
        ASSERT_GT(lib->Count(), 0);
        for (int32_t i = 0; i < lib->Count(); ++i)
            for (int32_t j = 0; j < lib->Symbol(i)->Count(); ++j)
                lib->Symbol(i)->Action(j)->PenWidth = 300000000;
        lib->SaveToStream(library);
    }
    const QSet<int> weights = {-3, -2, -1, 0,  5,  9,  13,  15,  18,  20,  25,  30,  35, 40,
                               50, 53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
    for (const char* v : {"profil", "legende"}) {
        SCOPED_TRACE(v);
        const QString dxf = dir.filePath(QString("%1.dxf").arg(v));
        QString err;
        ASSERT_EQ(render({QStringLiteral(KV_DATA_DIR "/examples/Beispielprojekt.KVD"), dxf, "--view", v},
                         &err, data),
                  0)
            << err.toStdString();
        const QJsonObject read = kv::test::ReadDxfWithEzdxf(dxf);
        EXPECT_TRUE(read["audit_errors"].toArray().isEmpty());
        const QJsonArray entities = read["entities"].toArray();
        ASSERT_FALSE(entities.isEmpty());
        int widest = 0;
        for (const QJsonValue& e : entities) {
            const int w = e.toObject()["lineweight"].toInt();
            EXPECT_TRUE(weights.contains(w)) << w;
            widest = std::max(widest, w);
        }
        EXPECT_EQ(widest, 211); // the symbols' pens, held to the widest a drawing takes
    }
}

// Pictures and PDF documents go through the atomic save: under a file-size limit (a disk that fills up)
// the previous file stays, nothing is left beside it and the message names the cause. The tool starts
// with the signal's default action at the limit and ignores it itself.
TEST(KvFileRenderExport, APictureOrDocumentThatCannotBeWrittenKeepsThePreviousFile) {
    QTemporaryDir dir;
    const QString example = QStringLiteral(KV_DATA_DIR "/examples/Beispielprojekt.KVD");
    for (const char* ext : {"png", "pdf"}) {
        SCOPED_TRACE(ext);
        const QString out = dir.filePath(QString("profil.%1").arg(ext));
        QString err;
        ASSERT_EQ(render({example, out, "--view", "profil"}, &err), 0) << err.toStdString();
        QFile f(out);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray old = f.readAll();
        f.close();
        ASSERT_GT(old.size(), 4096);
        const QStringList before = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);

        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit l = saved;
        l.rlim_cur = 2048;
        if (setrlimit(RLIMIT_FSIZE, &l) != 0) GTEST_SKIP() << "no file-size limit";
        const int code = render({example, out, "--view", "verzeichnis"}, &err);
        setrlimit(RLIMIT_FSIZE, &saved);

        EXPECT_EQ(code, 1);
        EXPECT_TRUE(err.contains(QStringLiteral("Die Datei ist zu groß"))) << err.toStdString();
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), old);
        f.close();
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), before);
    }
}

} // namespace
