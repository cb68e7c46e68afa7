// The title sheet: the shipped template filled by its bookmarks from the project and its active
// borehole, the check boxes by borehole type, a field without a value left alone, the document
// protected for form filling; the template looked for only in the program's folders; and the window's
// commands for the title sheet and the symbol editor.
#include "app/commands/export_commands.h"
#include "app/title_sheet.h"
#include "core/borehole/borehole.h"
#include "core/foundation/kvd_types.h"
#include "core/project/project.h"
#include "core/settings/settings_variables.h"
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
    // not there: its message, nothing started
    c.SymbolEditor();
    EXPECT_TRUE(program.isEmpty());
    ASSERT_EQ(Capture.Messages->Texts.size(), 1);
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
