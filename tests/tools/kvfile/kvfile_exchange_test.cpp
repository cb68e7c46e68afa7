// kvfile export and import: the example project through the XML exchange document and KML, names
// no XML reader would take raw, and a SEP file with its print file into a new project file.
#include "core/borehole/borehole.h"
#include "core/column/layer.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/project/project.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/read_file.h"
#include "platform/ui/message_service.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

using namespace kv;
using namespace kv::test;

namespace {

// Runs the tool to its end and returns what ExitCodeOf makes of it, with a limit of 120000 ms. Err
// is optional and is overwritten rather than appended to, so a test that shares one string across
// several runs sees the error output of the last run only.
int kvfile(const QStringList& Args, QString* Err = nullptr) {
    QProcess p;
    p.start(KVFILE_PATH, Args);
    const int exit = ExitCodeOf(p, 120000);
    if (Err) *Err = QString::fromUtf8(p.readAllStandardError());
    return exit;
}

const QString Example = QStringLiteral(KV_DATA_DIR "/examples/Beispielprojekt.KVD");

TEST(KvfileExchange, ExampleProjectThroughXmlAndKml) {
    QTemporaryDir dir;
    const QString xml = dir.filePath(QStringLiteral("b.xml")), back = dir.filePath(QStringLiteral("b.KVD"));
    QString err;
    ASSERT_EQ(kvfile({QStringLiteral("export"), Example, xml}, &err), 0) << err.toStdString();
    ASSERT_EQ(kvfile({QStringLiteral("import"), xml, back}, &err), 0) << err.toStdString();
    // The original and the round-tripped project are opened side by side and compared by index, so
    // the import has to keep the order of the boreholes as well as their number. Status and Count
    // are asserted first because the loop below uses the original's range to index both projects.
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
    // Counts the bare opening tag, one for each borehole. A Placemark written with an attribute
    // would not match this text.
    EXPECT_EQ(kml.readAll().count("<Placemark>"), a.Project->Count());
    // unknown kinds are refused
    EXPECT_NE(kvfile({QStringLiteral("export"), Example, dir.filePath(QStringLiteral("b.txt"))}), 0);
    EXPECT_NE(kvfile({QStringLiteral("import"), Example, back}), 0);
}

// Names with markup, the end of a character-data section, quotes and control characters: both
// documents pass xmllint, and the exchange document brings the names back as they were (without the
// characters XML cannot hold).
TEST(KvfileExchange, HostileNamesGiveDocumentsXmllintAccepts) {
    // findExecutable gives an empty string when the program is not on the search path. The test
    // then fails instead of skipping, so a machine without xmllint cannot pass it.
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    ASSERT_FALSE(xmllint.isEmpty()) << "xmllint (libxml2-utils) is needed";
    QTemporaryDir dir;
    const QString project = dir.filePath(QStringLiteral("feind.KVD"));
    // The first name is nothing but the terminator of a character-data section; the second adds an
    // opening one, markup, both quotes and control characters. A hex escape in C++ swallows every
    // hex digit that follows it, so a digit or a letter from a to f placed right after \x7f would
    // change the character.
    const QStringList names = {QStringLiteral("]]>"),
                               QStringLiteral("<B 1> & \"2\" 'x' ]]>\x01\x1f\t\x7f<![CDATA[")};
    // Used as the project's name and as the name, remark, colour and geological name of each
    // layer, so one string tests several fields of the documents. The \x02 is expected to vanish,
    // the CR LF pair to survive.
    const QString text = QStringLiteral("Sand ]]> <b>fett</b> & \"Kies\" \x02\r\n'");
    {
        // The project is built inside its own block, so the workplace and the library are gone
        // before kvfile runs and the tool depends only on the saved file.
        QTemporaryDir home;
        test::TTestWorkplace work;
        ASSERT_TRUE(work.Install(home, std::make_unique<THeadlessMessages>()));
        std::unique_ptr<TSymbolList> lib =
            TSymbolList::CreateFromStream(QStringLiteral(KV_DATA_DIR "/KV7Symbole.SYB"));
        // SymbolLibrary is a global that borrows the pointer while lib owns the list. It must be
        // set back before lib goes out of scope, or it would dangle for later tests. An ASSERT
        // added between the two assignments would return early and skip that.
        TSymbolList* const oldLib = SymbolLibrary;
        SymbolLibrary = lib.get();
        TProject p;
        p.SetName(text);
        for (const QString& name : names) {
            TProfil* b = p.CreateNewBoreHole();
            b->SetName(name);
            b->SetRechts(3500000);
            b->SetHoch(5500000);
            b->InsertLayer(text, 2.5, 0);
            TLayer* l = b->Layer(0);
            l->SetRemark(text);
            l->SetColor(text);
            l->SetGeoName(text);
        }
        p.SaveToStream(project);
        SymbolLibrary = oldLib;
        work.Restore();
    }
    QString err;
    for (const char* kind : {"xml", "kml"}) {
        const QString out = dir.filePath(QStringLiteral("feind.") + QLatin1String(kind));
        ASSERT_EQ(kvfile({QStringLiteral("export"), project, out}, &err), 0) << err.toStdString();
        QProcess lint;
        // With --noout xmllint parses the document without printing it and exits with a non-zero
        // code if it is not well-formed. No schema is applied.
        lint.start(xmllint, {QStringLiteral("--noout"), out});
        ASSERT_TRUE(lint.waitForFinished(60000));
        EXPECT_EQ(lint.exitCode(), 0) << kind << ": " << lint.readAllStandardError().toStdString();
    }
    const QString back = dir.filePath(QStringLiteral("zurueck.KVD"));
    ASSERT_EQ(kvfile({QStringLiteral("import"), dir.filePath(QStringLiteral("feind.xml")), back}, &err), 0)
        << err.toStdString();
    TProjectOpenResult r = TProject::Open(back);
    ASSERT_EQ(r.Status, lsOk) << r.Message.toStdString();
    ASSERT_EQ(r.Project->Count(), 2);
    EXPECT_EQ(r.Project->Profil(0)->Name(), names[0]);
    // Only \x01 and \x1f are missing compared with the name that was set; XML 1.0 allows the tab
    // and \x7f.
    EXPECT_EQ(r.Project->Profil(1)->Name(), QStringLiteral("<B 1> & \"2\" 'x' ]]>\t\x7f<![CDATA["));
    ASSERT_EQ(r.Project->Profil(0)->NumLayers(), 1);
    // XML line-end handling turns a raw CR LF into a single LF, so getting the \r back shows that
    // the pair was not simply written as it is.
    EXPECT_EQ(r.Project->Profil(0)->Layer(0)->Remark(),
              QStringLiteral("Sand ]]> <b>fett</b> & \"Kies\" \r\n'"));
}

TEST(KvfileExchange, SepWithPrintFileIntoAProject) {
    QTemporaryDir dir;
    // The record has fixed columns: three characters at offset 10 and the name from offset 14.
    // Each replace puts in as many bytes as it takes out, keeping the length at 80. "Bohrung Öd"
    // is 10 bytes in code page 850 but would be 11 in UTF-8.
    QByteArray name(80, ' ');
    name.replace(10, 3, "  2");
    name.replace(14, 10, ToCP850(QStringLiteral("Bohrung Öd")));
    const QByteArray layer = "          100" + ToCP850(QStringLiteral("2.0//S/Sand/gelb//"));
    WriteBytes(dir.filePath(QStringLiteral("X.SEP")), "Kopf\r\n" + name + "\r\n" + layer + "\r\n");
    WriteBytes(dir.filePath(QStringLiteral("X.PRN")),
               ToCP850(QStringLiteral("2.0 Quartär/Sand, grobkörnig\r\n")));
    const QString out = dir.filePath(QStringLiteral("x.KVD"));
    QString err;
    // The print file is the one named here, yet the borehole's name stands only in X.SEP, so the
    // import has to find the partner by the shared base name.
    ASSERT_EQ(kvfile({QStringLiteral("import"), dir.filePath(QStringLiteral("X.PRN")), out}, &err), 0)
        << err.toStdString();
    TProjectOpenResult r = TProject::Open(out);
    ASSERT_EQ(r.Status, lsOk);
    ASSERT_EQ(r.Project->Count(), 1);
    TProfil* b = r.Project->Profil(0);
    EXPECT_EQ(b->Name(), QStringLiteral("Bohrung Öd"));
    ASSERT_EQ(b->NumLayers(), 1);
    // The print file's text wins over the "Sand" of the SEP record: the part before the slash
    // becomes the geological name, the rest the layer's name. The single space after the comma
    // comes back as two.
    EXPECT_EQ(b->Layer(0)->GeoName(), QStringLiteral("Quartär"));
    EXPECT_EQ(b->Layer(0)->Name(), QStringLiteral("Sand,  grobkörnig"));
}

// A print file that is no file, or none at all: the import reports it and fails (no project, exit 1).
TEST(KvfileExchange, APrintFileThatIsNoFileOrMissingFailsTheImport) {
    // Make prepares the path of the print file and returns false if that failed, which stops the
    // test before the import. Nobody opens the pipe for writing, so an import that simply opened
    // it for reading would block.
    struct Case {
        const char* What;
        std::function<bool(const QString& Path)> Make; // the print file beside X.SEP
        int Exit;
        const char* Said;
    } cases[] = {
        {"a pipe", [](const QString& P) { return ::mkfifo(QFile::encodeName(P).constData(), 0600) == 0; }, 1,
         "SEP-Druckdatei"},
        {"a folder", [](const QString& P) { return QDir().mkdir(P); }, 1, "SEP-Druckdatei"},
        {"none", [](const QString&) { return true; }, 1, "nicht gefunden"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        QTemporaryDir dir;
        QByteArray name(80, ' ');
        name.replace(10, 3, "  2");
        name.replace(14, 7, "Bohrung");
        WriteBytes(dir.filePath(QStringLiteral("X.SEP")), "Kopf\r\n" + name + "\r\n          100" + "2.0//S/Sand/gelb//\r\n");
        ASSERT_TRUE(c.Make(dir.filePath(QStringLiteral("X.PRN"))));
        const QString out = dir.filePath(QStringLiteral("x.KVD"));
        QString err;
        EXPECT_EQ(kvfile({QStringLiteral("import"), dir.filePath(QStringLiteral("X.SEP")), out}, &err), c.Exit)
            << err.toStdString();
        EXPECT_TRUE(err.contains(QString::fromUtf8(c.Said))) << err.toStdString();
        // The output may exist only after a successful run, so a failed import must not leave a
        // project behind.
        EXPECT_EQ(QFileInfo::exists(out), c.Exit == 0);
    }
}

TEST(KvfileExchange, TheNotesTheWindowShowsArePrinted) {
    QTemporaryDir dir;
    QString err;
    // bytes after the project's end: read, and said
    QFile example(Example);
    ASSERT_TRUE(example.open(QIODevice::ReadOnly));
    const QByteArray bytes = example.readAll();
    const QString longer = dir.filePath(QStringLiteral("laenger.KVD"));
    // "Rest" is 4 bytes long, which is the 4 added to the size in the expected message. The export
    // still succeeds, since extra bytes are a note and not an error.
    WriteBytes(longer, bytes + "Rest");
    const QString xml = dir.filePath(QStringLiteral("b.xml"));
    ASSERT_EQ(kvfile({QStringLiteral("export"), longer, xml}, &err), 0) << err.toStdString();
    EXPECT_TRUE(err.contains(TrailingBytesText(longer, bytes.size(), bytes.size() + 4))) << err.toStdString();
    // a sample of the exchange document whose depth is no number: passed over, and said
    QFile doc(xml);
    ASSERT_TRUE(doc.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(doc.readAll());
    doc.close();
    // The space after the tag name keeps a longer name such as "<Samples" from matching.
    const qsizetype sample = text.indexOf(QStringLiteral("<Sample "));
    ASSERT_GE(sample, 0) << "the example has no sample";
    // The 7 is the length of Depth=" and moves to the first character of the value. For
    // Depth="1.5" the replacement then covers the 3 characters up to the closing quote.
    const qsizetype depth = text.indexOf(QStringLiteral("Depth=\""), sample) + 7;
    text.replace(depth, text.indexOf(QLatin1Char('"'), depth) - depth, QStringLiteral("tief"));
    const QString damaged = dir.filePath(QStringLiteral("probe.xml"));
    WriteBytes(damaged, text.toUtf8());
    ASSERT_EQ(kvfile({QStringLiteral("import"), damaged, dir.filePath(QStringLiteral("p.KVD"))}, &err), 0)
        << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("wurde übersprungen"))) << err.toStdString();
}

// Blow counts the diagram cannot hold where they were measured: the project is written with the others,
// and what was left out is printed by depth.
TEST(KvfileExchange, BlowCountsLeftOutArePrintedByDepth) {
    QTemporaryDir dir;
    const QString xml = dir.filePath(QStringLiteral("dph.xml")), out = dir.filePath(QStringLiteral("dph.KVD"));
    // The messages name the row of each blow, so every newline here counts: the first blow stands
    // in row 7, the last in row 12. The values all differ, so each message can be tied to one
    // blow.
    WriteBytes(xml, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<dazORI>\n<Project Name=\"P\">\n<Boreholes>\n"
                    "<Borehole Name=\"DPH 1\">\n<Penetration>\n"
                    "<Blow Depth=\"-0.10\" Value=\"7\"/>\n<Blow Depth=\"0.10\" Value=\"3\"/>\n"
                    "<Blow Depth=\"0.10\" Value=\"4\"/>\n<Blow Depth=\"0.15\" Value=\"6\"/>\n"
                    "<Blow Depth=\"29.95\" Value=\"9\"/>\n<Blow Depth=\"30.00\" Value=\"8\"/>\n"
                    "</Penetration>\n</Borehole>\n</Boreholes>\n</Project>\n</dazORI>\n");
    QString err;
    ASSERT_EQ(kvfile({QStringLiteral("import"), xml, out}, &err), 0) << err.toStdString();
    // Of two blows at 0.10 m the first is kept and the second reported along with it; the one kept
    // has no message of its own. The fallback swaps a comma between two digits for a point,
    // turning "-0,10 m" into "-0.10 m", so either locale passes.
    for (const char* said : {"7 bei -0,10 m (Zeile 7)", "4 bei 0,10 m (Zeile 9; übernommen: 3 aus Zeile 8)",
                             "6 bei 0,15 m (Zeile 10)", "9 bei 29,95 m (Zeile 11)", "8 bei 30,00 m (Zeile 12)"})
        // with the decimal separator of kvfile's locale
        EXPECT_TRUE(err.contains(QString::fromUtf8(said)) ||
                    err.contains(QString::fromUtf8(said).replace(QRegularExpression(QStringLiteral("([0-9]),([0-9])")),
                                                                 QStringLiteral("\\1.\\2"))))
            << said << "\n" << err.toStdString();
    TProjectOpenResult r = TProject::Open(out);
    ASSERT_EQ(r.Status, lsOk) << r.Message.toStdString();
    // Five of the six blows are left out, yet the borehole itself must still arrive.
    ASSERT_EQ(r.Project->Count(), 1);
}

} // namespace
