// The title sheet: the shipped template filled by its bookmarks from the project and its active
// borehole, the check boxes by borehole type, a field without a value left alone, the document
// protected for form filling; a damaged template, or a reader program that breaks down over it, ends in
// "cannot be read" with nothing written; the template looked for only in the program's folders; and
// the window's commands for the title sheet and the symbol editor.
#include "app/commands/export_commands.h"
#include "app/title_sheet.h"
#include "core/borehole/borehole.h"
#include "core/foundation/kvd_types.h"
#include "core/project/project.h"
#include "core/settings/settings_variables.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/foreign_reader.h"
#include "platform/ui/message_service.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kv;
using namespace kv::app;
using namespace kv::test;

namespace {

const QString ShippedTemplate = QStringLiteral(KV_DATA_DIR "/Kopfblatt ISO 22475.docx");

QString field(const QList<TTitleSheetField>& Fields, const QString& Name) {
    for (const TTitleSheetField& f : Fields)
        if (f.Name == Name) return f.Text;
    return QStringLiteral("<none>");
}

bool checked(const QList<TTitleSheetField>& Fields, const QString& Name) {
    for (const TTitleSheetField& f : Fields)
        if (f.Name == Name) return f.CheckBox;
    return false;
}

class TitleSheet : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        ResetSettingsVariables();
        Project.SetName(QStringLiteral("Erschließung Am Mühlbach"));
        Project.SetAZ(QStringLiteral("2026-044"));
        Project.Client = QStringLiteral("Gemeinde Lindenau");
        P = Project.CreateNewBoreHole();
        ASSERT_NE(P, nullptr);
        P->SetName(QStringLiteral("BK 1"));
        P->SetRechts(3571234.56);
        P->SetDateText(QStringLiteral("04.03.2024"));
    }
    QString fill(const QString& Name) {
        const QString out = Dir.filePath(Name);
        FillTitleSheet(ShippedTemplate, out, TitleSheetFields(Project));
        return out;
    }

    QTemporaryDir Dir;
    TMessageCapture Capture;
    TProject Project;
    TProfil* P = nullptr;
};

TEST_F(TitleSheet, BookmarksAreFilledFromTheProjectAndTheBorehole) {
    const test::TFormatPin point; // the texts below are written with a decimal point
    P->SetBoreholeType(btBorehole);
    const QList<TTitleSheetField> read = ReadTitleSheetBookmarks(fill("a.docx"));
    EXPECT_EQ(field(read, "Objekt"), QStringLiteral("Erschließung Am Mühlbach"));
    EXPECT_EQ(field(read, "Aktenzeichen"), "2026-044");
    EXPECT_EQ(field(read, "Auftraggeber"), "Gemeinde Lindenau");
    EXPECT_EQ(field(read, "BohrungNr"), "BK 1");
    // the easting keeps its centimetres
    EXPECT_EQ(field(read, "Rechts"), "3571234.56");
    EXPECT_TRUE(field(read, "FPHöhe").startsWith("FP = "));
    EXPECT_EQ(field(read, "Protokolle"), "Graphische Darstellung nach DIN 4023");
    EXPECT_TRUE(checked(read, "TypBohrung"));
    EXPECT_FALSE(checked(read, "TypSchurf"));
    EXPECT_TRUE(checked(read, "Schichtenverzeichnis"));
    // no water level: the field keeps what the template holds
    EXPECT_EQ(field(read, "Grundwasser"), "");
    // the package stays a package a word processor reads: the other parts are there, protected for forms
    QProcess unzip;
    unzip.start("/usr/bin/python3", {"-c", "import sys,zipfile; z=zipfile.ZipFile(sys.argv[1]); "
                                           "print(z.testzip()); print(z.read('word/settings.xml').decode())",
                                     Dir.filePath("a.docx")});
    ASSERT_TRUE(unzip.waitForFinished(60000));
    const QString out = QString::fromUtf8(unzip.readAllStandardOutput());
    EXPECT_TRUE(out.startsWith("None")) << out.toStdString();
    EXPECT_TRUE(out.contains("w:edit=\"forms\"")) << out.toStdString();
}

TEST_F(TitleSheet, CheckBoxesFollowTheBoreholeType) {
    struct Case {
        TBoreholeType Type;
        bool Bohrung, Schurf, Andere;
    } cases[] = {{btTrailPit, false, true, false}, {btBK, true, false, false}, {btDPH, false, false, true}};
    int n = 0;
    for (const Case& c : cases) {
        P->SetBoreholeType(c.Type);
        const QList<TTitleSheetField> read = ReadTitleSheetBookmarks(fill(QString("t%1.docx").arg(n++)));
        EXPECT_EQ(checked(read, "TypBohrung"), c.Bohrung) << int(c.Type);
        EXPECT_EQ(checked(read, "TypSchurf"), c.Schurf) << int(c.Type);
        EXPECT_EQ(checked(read, "TypAndere"), c.Andere) << int(c.Type);
        EXPECT_EQ(field(read, "Aufschluss"), c.Andere ? BoreholeTypeAbbrev(c.Type) : QString()) << int(c.Type);
    }
}

TEST_F(TitleSheet, ADamagedTemplateCannotBeReadAndNothingIsWritten) {
    QFile shipped(ShippedTemplate);
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const QByteArray good = shipped.readAll();
    // packages made by Python's zip module: one whose document is no XML, one without a document
    auto package = [this](const char* Name, const char* Parts) {
        const QString path = Dir.filePath(QString::fromUtf8(Name));
        QProcess zip;
        zip.start("/usr/bin/python3", {"-c", QStringLiteral("import sys,zipfile\n"
                                                           "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                                                           "    for p in sys.argv[2].split(';'):\n"
                                                           "        n, t = p.split('=')\n"
                                                           "        z.writestr(n, t)\n"),
                                       path, QString::fromUtf8(Parts)});
        EXPECT_TRUE(zip.waitForFinished(60000)) << Name;
        EXPECT_EQ(zip.exitCode(), 0) << zip.readAllStandardError().toStdString();
        return path;
    };
    const QString badXml = package("kaputt.docx", "word/document.xml=<w:document><w:body>");
    const QString noDocument = package("leer.docx", "word/settings.xml=<w:settings/>");
    auto bytes = [this](const char* Name, const QByteArray& B) {
        WriteBytes(Dir.filePath(QString::fromUtf8(Name)), B);
        return Dir.filePath(QString::fromUtf8(Name));
    };
    struct Case {
        const char* What;
        QString File;
    } cases[] = {
        {"no package at all", bytes("text.docx", "Kopfblatt")},
        {"a package cut in half", bytes("halb.docx", good.left(good.size() / 2))},
        {"a package whose central directory is gone", bytes("ohne.docx", good.left(good.lastIndexOf("PK\x01\x02")))},
        {"a document that is no XML", badXml},
        {"a package without a document", noDocument},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const QString said = QStringLiteral("Die Vorlage \"%1\" kann nicht gelesen werden.").arg(c.File);
        try {
            ReadTitleSheetBookmarks(c.File);
            ADD_FAILURE() << "bookmarks read";
        } catch (const EReadError& e) {
            EXPECT_TRUE(e.Message().startsWith(said)) << e.Message().toStdString();
        }
        const QString out = Dir.filePath("ausgabe.docx");
        try {
            FillTitleSheet(c.File, out, TitleSheetFields(Project));
            ADD_FAILURE() << "filled";
        } catch (const EReadError& e) {
            EXPECT_TRUE(e.Message().startsWith(said)) << e.Message().toStdString();
        }
        EXPECT_FALSE(QFile::exists(out));
    }

    // a crash of the reader program over the template: the same message with the reason
    SetForeignReaderProgram("/bin/sh", {"-c", "cat >/dev/null; kill -SEGV $$", "sh"});
    QString crashed;
    try {
        FillTitleSheet(ShippedTemplate, Dir.filePath("ausgabe.docx"), TitleSheetFields(Project));
    } catch (const EReadError& e) {
        crashed = e.Message();
    }
    SetForeignReaderProgram(QString());
    EXPECT_TRUE(crashed.startsWith(QStringLiteral("Die Vorlage \"%1\" kann nicht gelesen werden. Das Leseprogramm ist beim "
                                                  "Lesen abgebrochen")
                                       .arg(ShippedTemplate)))
        << crashed.toStdString();
    EXPECT_FALSE(QFile::exists(Dir.filePath("ausgabe.docx")));
}

TEST_F(TitleSheet, TemplateIsLookedForOnlyInTheProgramsFolders) {
    // a template of that name in the working folder is never taken
    const QString cwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(Dir.path()));
    WriteBytes(Dir.filePath("Kopfblatt ISO 22475.docx"), "fremd");
    QDir().mkpath(Dir.filePath("data"));
    EXPECT_EQ(FindTitleSheetTemplate("Kopfblatt ISO 22475.DOT", Dir.filePath("data"), Dir.filePath("bin")), QString());
    // the data folder holds the shipped .docx for the .DOT of the settings
    QFile::copy(ShippedTemplate, Dir.filePath("data/Kopfblatt ISO 22475.docx"));
    EXPECT_EQ(FindTitleSheetTemplate("Kopfblatt ISO 22475.DOT", Dir.filePath("data"), Dir.filePath("bin")),
              Dir.filePath("data/Kopfblatt ISO 22475.docx"));
    // an absolute path of the settings as it stands
    EXPECT_EQ(FindTitleSheetTemplate(ShippedTemplate, QString(), QString()), ShippedTemplate);
    QDir::setCurrent(cwd);
}

TEST_F(TitleSheet, CommandFillsTheSheetAndHandsItToTheDesktop) {
    TExportHost host;
    host.Project = [this] { return &Project; };
    TExportCommands c(host);
    c.TitleSheetFolder = Dir.filePath("out");
    c.ProgramFolder = Dir.filePath("bin");
    SetDataFolder(QStringLiteral(KV_DATA_DIR "/"));
    QStringList opened;
    c.OpenDocument = [&opened](const QString& File) {
        opened << File;
        return true;
    };
    c.TitleSheet();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(field(ReadTitleSheetBookmarks(opened[0]), "BohrungNr"), "BK 1");
    c.TitleSheet(); // a second sheet does not overwrite the first
    ASSERT_EQ(opened.size(), 2);
    EXPECT_NE(opened[0], opened[1]);

    // no template: asked until cancelled
    TitleSheetTemplate = QStringLiteral("Fehlt.DOT");
    int asked = 0;
    c.AskForTemplate = [&asked] { return ++asked < 2; };
    c.AskTemplate = [] { return QString(); };
    c.TitleSheet();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(opened.size(), 2);
}

TEST_F(TitleSheet, SymbolEditorStartsFromTheProgramsFolderWithTheLibraryAsOneArgument) {
    TExportCommands c(TExportHost{});
    QString program;
    QStringList args;
    c.StartDetached = [&](const QString& Program, const QStringList& Arguments) {
        program = Program;
        args = Arguments;
        return true;
    };
    c.ProgramFolder = Dir.filePath("bin");
    SymbolLibraryFile = Dir.filePath("Meine Symbole/KV7 Symbole.SYB");
    // not there: its message, nothing started (what the commands said of the data folder when they were
    // made, run alone without the shipped lists, is not the editor's)
    Capture.Messages->Texts.clear();
    c.SymbolEditor();
    EXPECT_TRUE(program.isEmpty());
    ASSERT_EQ(Capture.Messages->Texts.size(), 1) << Capture.Messages->Texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(Capture.Messages->Texts[0].startsWith("Die Datei "));
    QDir().mkpath(Dir.filePath("bin"));
    QFile f(Dir.filePath("bin/Markwerk"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    c.SymbolEditor();
    EXPECT_EQ(program, Dir.filePath("bin/Markwerk"));
    EXPECT_EQ(args, QStringList{Dir.filePath("Meine Symbole/KV7 Symbole.SYB")});
}

} // namespace
