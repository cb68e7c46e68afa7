// The project: its boreholes, the active borehole, the one-step undo of a deletion, the drawing
// sheets; the project file: header, files of versions 1.0 to 7.0 built here byte by byte, refused and
// damaged files that leave nothing half read, the file-format flags after every path, and saving that
// never destroys the old file.

#include "core/borehole/borehole.h"
#include "core/column/layer.h"
#include "core/documents/title_block.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/file_format.h"
#include "core/foundation/stream_strings.h"
#include "core/logsymbols/sample_symbol.h"
#include "core/logsymbols/water_level_symbol.h"
#include "core/project/cross_section.h"
#include "core/project/drawing_sheet.h"
#include "core/project/project.h"
#include "core/settings/settings_variables.h"
#include "core/settings/stratigraphy.h"
#include "core/settings/stratigraphy_files.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/painter_canvas.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/stream.h"
#include "support/old_borehole_record.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kv {
namespace {

bool allFlagsAtRest() {
    return FileAtLeast20 && FileAtLeast30 && FileAtLeast50 && FileAtLeast60 && FileAtLeast63 &&
           FileAtLeast64 && FileAtLeast65 && FileAtLeast68 && FileAtLeast70 && FileAtLeast71 &&
           FileVersionMajor == 7 && FileVersionMinor == 1;
}

/// A project file written field by field, as older versions of the program wrote them.
struct FileBuilder {
    TMemoryStream S;
    FileBuilder(uint16_t Major, uint16_t Minor) {
        S.WriteBuffer(ProjectFileMagic.constData(), 11);
        S.WriteUInt32(PackVersion(Major, Minor));
    }
    void shortStr(const char* T) {
        const QByteArray b(T);
        S.WriteByte(static_cast<uint8_t>(b.size()));
        S.WriteBuffer(b.constData(), b.size());
    }
    void ansiStr(const char* T) {
        const QByteArray b(T);
        S.WriteInt32(static_cast<int32_t>(b.size()));
        S.WriteBuffer(b.constData(), b.size());
    }
    void i16(int16_t V) { S.WriteBuffer(&V, 2); }
    /// The font record before 2.0: short name, int16 height, bold, italic.
    void oldFont(const char* Name, int16_t Height, bool Bold) {
        shortStr(Name);
        i16(Height);
        S.WriteBool(Bold);
        S.WriteBool(false);
    }
    /// An object list with an int16 count.
    void emptyOldList() {
        S.WriteBool(true);
        i16(0);
    }
    void writeTo(const QString& FileName) {
        QFile f(FileName);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(S.Memory()), S.Size());
    }
};

/// A version-1 project: texts, page block (landscape, user paper 300 x 200, margins 11/12/13/14), fonts,
/// no sections, no boreholes.
FileBuilder versionOne(uint16_t Minor) {
    FileBuilder b(1, Minor);
    b.shortStr("Baugebiet Nord");
    b.shortStr("Anlage 2");
    b.shortStr("01.06.95");
    b.shortStr("Meier");
    b.shortStr("AZ 17");
    b.shortStr("Bericht 3");
    b.S.WriteByte(1);
    b.S.WriteByte(pdUser);
    for (int16_t v : {300, 200, 11, 12, 13, 14})
        b.i16(v);
    b.oldFont("Times", 50, true);
    b.oldFont("Courier", 30, false);
    b.emptyOldList(); // sections
    b.emptyOldList(); // boreholes
    return b;
}

class ProjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSettingsVariables();
        ASSERT_TRUE(dir.isValid());
    }
    QString path(const char* Name) const { return dir.filePath(Name); }
    QTemporaryDir dir;
};

// --- the document ---

TEST_F(ProjectTest, NewProjectAndItsBoreholes) {
    DefaultUser = "Schulze";
    TProject p;
    EXPECT_EQ(p.Name(), "Neues Projekt");
    EXPECT_EQ(p.Bearbeiter(), "Schulze");
    EXPECT_EQ(p.Count(), 0);
    EXPECT_EQ(p.DrawingColl().Count(), 1);
    EXPECT_EQ(p.Drawing(), p.DrawingColl().First());
    EXPECT_EQ(p.BigFont.FontHeight(), MainFontHeight);
    EXPECT_EQ(p.NormalFont.FontHeight(), ProfilFontHeight);

    int updates = 0;
    p.SetOnUpdateUI([&](TObject*) { ++updates; });
    p.SetDateText("05.05.2025");
    TProfil* a = p.CreateNewBoreHole();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Name(), "Neue Bohrung");
    EXPECT_EQ(a->DateText(), "05.05.2025");
    EXPECT_EQ(p.Activ(), a);
    EXPECT_GT(updates, 0);
    EXPECT_TRUE(a->OnUpdateUI);
    TProfil* b = p.CreateNewBoreHole();
    TProfil* c = p.CreateNewBoreHole();
    EXPECT_EQ(c->OnGetSerialNumber(c), 2);
    EXPECT_EQ(a->OnGetKopf(), p.Kopf());
    p.DeleteProfil(b);
    EXPECT_EQ(c->OnGetSerialNumber(c), 1); // the serial number follows the position
    EXPECT_EQ(p.Activ(), c);               // a non-active borehole: the active one stays

    TProfil* copy = p.CopyBorehole(a);
    EXPECT_EQ(p.Activ(), copy);
    EXPECT_EQ(copy->NumLayers(), a->NumLayers());
}

TEST_F(ProjectTest, DeletingAndRestoringBoreholes) {
    TProject p;
    TProfil* only = p.CreateNewBoreHole();
    only->SetName("B 1");
    p.SetDateText("01.02.2025");
    p.DeleteProfil(only);
    ASSERT_EQ(p.Count(), 1);
    EXPECT_EQ(p.Profil(0)->Name(), "Neue Bohrung");
    EXPECT_EQ(p.Profil(0)->DateText(), "01.02.2025");
    EXPECT_TRUE(p.GetCanRestoreProfil());
    EXPECT_EQ(p.RestoreState(), rsProfil);
    // activating another borehole keeps a borehole's undo
    p.SetActiv(p.Profil(0));
    EXPECT_EQ(p.RestoreState(), rsProfil);
    EXPECT_TRUE(p.RestoreItem());
    ASSERT_EQ(p.Count(), 2);
    EXPECT_EQ(p.Profil(0), only); // back at its own place
    EXPECT_EQ(p.Activ(), only);
    EXPECT_EQ(only->OnGetSerialNumber(only), 0);
    EXPECT_FALSE(p.GetCanRestoreProfil());
    EXPECT_FALSE(p.RestoreItem());

    // the first borehole, active: the new first one becomes active
    p.SetActiv(p.Profil(0));
    TProfil* second = p.Profil(1);
    p.DeleteProfil(p.Profil(0));
    EXPECT_EQ(p.Activ(), second);

    // two deletes in a row: only the second comes back
    TProfil* x = p.CreateNewBoreHole();
    x->SetName("X");
    TProfil* y = p.CreateNewBoreHole();
    y->SetName("Y");
    p.DeleteProfil(x);
    p.DeleteProfil(y);
    EXPECT_EQ(p.OldProfil(), y);
    EXPECT_TRUE(p.RestoreItem());
    EXPECT_EQ(p.IndexOf(y), 1);
    EXPECT_FALSE(p.RestoreItem());
}

/// An object of a class the file cannot name.
class TUnregistered : public TObject {
    KV_CLASS(TUnregistered)
};

TEST_F(ProjectTest, ABoreholeOnASectionOrSheetIsNamedAndComesBackIntoTheListOnly) {
    TProject p;
    TProfil* a = p.CreateNewBoreHole();
    a->SetName("B 1");
    TProfil* b = p.CreateNewBoreHole();
    TSchnitt* section = p.Schnitt();
    section->SetName("A-A");
    section->Add(a);
    section->UpdateProfilIndex(&p);
    TDrawing* sheet = p.Drawing();
    sheet->SetName("Blatt 1");
    sheet->AddItem(a, false);
    EXPECT_EQ(p.PagesShowing(a), QStringList({"Profilschnitt <A-A>", "Zeichnung <Blatt 1>"}));
    EXPECT_TRUE(p.PagesShowing(b).isEmpty());

    // the question names them; No keeps everything
    auto msgs = std::make_unique<THeadlessMessages>();
    THeadlessMessages* m = msgs.get();
    auto old = SetMessageService(std::move(msgs));
    m->Answer = mrNo;
    EXPECT_FALSE(p.ConfirmDeleteProfil(a));
    ASSERT_EQ(m->Texts.size(), 1);
    EXPECT_TRUE(m->Texts[0].contains("Profilschnitt <A-A>\nZeichnung <Blatt 1>")) << m->Texts[0].toStdString();
    EXPECT_TRUE(p.ConfirmDeleteProfil(b)); // shown nowhere: no question
    EXPECT_EQ(m->Texts.size(), 1);
    SetMessageService(std::move(old));

    p.DeleteProfil(a);
    EXPECT_EQ(section->Count(), 0);
    EXPECT_LT(sheet->FindItem(a, false), 0);
    // undo brings it back into the list, with its data, but not onto the section or the sheet
    ASSERT_TRUE(p.GetCanRestoreProfil());
    EXPECT_TRUE(p.RestoreItem());
    ASSERT_EQ(p.Count(), 2);
    EXPECT_EQ(p.Profil(0), a);
    EXPECT_EQ(a->Name(), "B 1");
    EXPECT_EQ(section->Count(), 0);
    EXPECT_LT(sheet->FindItem(a, false), 0);
    EXPECT_TRUE(p.PagesShowing(a).isEmpty());
}

TEST_F(ProjectTest, DeleteItemInTheBoreholeViews) {
    TProject p;
    TProfil* a = p.CreateNewBoreHole();
    a->Layers()->Add(new TLayer(a->Scale(), 0, 1));
    a->Layers()->Add(new TLayer(a->Scale(), 1, 2));
    a->UpdateItems();
    // a marked blow-count diagram is only hidden
    a->SetShowSchlagzahl(true);
    a->SetActivItem(a->Schlagzahldiagramm());
    p.DeleteItem();
    EXPECT_FALSE(a->ShowSchlagzahl());
    EXPECT_EQ(a->NumLayers(), 2);
    EXPECT_EQ(p.Count(), 1);
    // a marked layer is deleted
    a->SetActivItem(a->Layer(1));
    p.DeleteItem();
    EXPECT_EQ(a->NumLayers(), 1);
    // the borehole itself marked: the borehole goes, with its undo
    a->SetActivItem(nullptr);
    a->SetMarked(true);
    p.DeleteItem();
    EXPECT_EQ(p.OldProfil(), a);
    EXPECT_EQ(p.RestoreState(), rsProfil);
    // nothing marked: no undo left
    p.Activ()->SetMarked(false);
    p.DeleteItem();
    EXPECT_EQ(p.RestoreState(), rsNone);
}

// --- the file ---

TEST_F(ProjectTest, VersionOneFilesOpen) {
    for (uint16_t minor : {0, 5}) {
        SCOPED_TRACE(minor);
        versionOne(minor).writeTo(path("alt.kvd"));
        TProjectOpenResult r = TProject::Open(path("alt.kvd"));
        ASSERT_EQ(r.Status, lsOk) << r.Message.toStdString();
        EXPECT_TRUE(allFlagsAtRest());
        TProject& p = *r.Project;
        EXPECT_EQ(p.Name(), "Baugebiet Nord");
        EXPECT_EQ(p.Anlage(), "Anlage 2");
        EXPECT_EQ(p.DateText(), "01.06.95");
        EXPECT_EQ(p.Bearbeiter(), "Meier");
        EXPECT_EQ(p.AZ(), "AZ 17");
        EXPECT_EQ(p.Bericht(), "Bericht 3");
        EXPECT_EQ(p.BigFont.FontName(), "Times");
        EXPECT_EQ(p.BigFont.FontHeight(), 50);
        EXPECT_TRUE(p.BigFont.Bold());
        EXPECT_EQ(p.NormalFont.FontName(), "Courier");
        EXPECT_EQ(p.Legend->Anlage(), "Anlage 2"); // files before 7.1 give the legend the project's
        // the old page block goes to every page but the log sheet's, which becomes A4 portrait
        TPageSetup* lg = p.LegendPageSetUp();
        EXPECT_EQ(lg->Orientation(), poLandscape);
        EXPECT_EQ(lg->PaperSize(), pdUser);
        EXPECT_EQ(lg->SizeX(), 300);
        EXPECT_EQ(lg->MarginTop(), 11);
        EXPECT_EQ(lg->MarginLeft(), 12);
        EXPECT_EQ(lg->MarginRight(), 13);
        EXPECT_EQ(lg->MarginBottom(), 14);
        TPageSetup* log = p.LogPageSetUp();
        EXPECT_EQ(log->Orientation(), poPortrait);
        EXPECT_EQ(log->PaperSize(), pdDINA4);
        EXPECT_EQ(log->MarginLeft(), 25);
        EXPECT_EQ(log->MarginTop(), 28);
        EXPECT_EQ(log->MarginRight(), 10);
        EXPECT_EQ(log->MarginBottom(), 10);
        EXPECT_EQ(p.DrawingColl().Count(), 1);
        EXPECT_EQ(p.Drawing(), p.DrawingColl().First());
        // the file held no section: one new unnamed section, current
        ASSERT_EQ(p.CrossSections().Count(), 1);
        EXPECT_EQ(p.Schnitt(), p.CrossSections().First());
        EXPECT_EQ(p.Schnitt()->Name(), "");
        EXPECT_EQ(p.Map->Anlage(), "Anlage 2"); // version 1: the map takes the project's enclosure
    }
}

TEST_F(ProjectTest, RefusedAndDamagedFilesGiveTheirStatusAndNoProject) {
    struct Case {
        const char* name;
        QByteArray bytes;
        TProjectLoadStatus status;
        const char* message;
    };
    auto fileOf = [](FileBuilder b) {
        return QByteArray(reinterpret_cast<const char*>(b.S.Memory()), b.S.Size());
    };
    const QByteArray good = fileOf(versionOne(5));
    QByteArray badMagic = good;
    badMagic[5] = 'x';
    QByteArray v72 = fileOf(FileBuilder(7, 2));
    QByteArray v80 = fileOf(FileBuilder(8, 0));
    // a version-2 file cut after the sections, where the site map should follow
    FileBuilder v2(2, 0);
    for (int i = 0; i < 6; ++i)
        v2.ansiStr("t");
    v2.S.WriteByte(0);
    v2.S.WriteByte(pdDINA4);
    for (int i = 0; i < 6; ++i)
        v2.S.WriteInt32(10);
    TStreamFont().Store(v2.S);
    TStreamFont().Store(v2.S);
    v2.S.WriteBool(true);
    v2.S.WriteInt32(0);
    // a version-1 file whose borehole list claims 32767 records in a few bytes
    FileBuilder huge = versionOne(5);
    QByteArray hugeBytes = fileOf(std::move(huge));
    hugeBytes[hugeBytes.size() - 2] = '\xff';
    hugeBytes[hugeBytes.size() - 1] = '\x7f';
    const std::vector<Case> cases = {
        {"falsche Kennung", badMagic, lsNotAProject, "Diese Datei ist keine Koral Vist Datei"},
        {"7.2", v72, lsNewerVersion,
         "Verkehrte Versionsnummer von Koral Vist\r\nProgrammversion: 7.1\r\nDateiversion: 7.2"},
        {"8.0", v80, lsNewerVersion,
         "Verkehrte Versionsnummer von Koral Vist\r\nProgrammversion: 7.1\r\nDateiversion: 8.0"},
        {"abgeschnitten", good.left(good.size() - 3), lsDamaged, nullptr},
        {"Kopf abgeschnitten", good.left(7), lsNotAProject, nullptr},
        {"riesige Anzahl", hugeBytes, lsDamaged, nullptr},
        {"Lageplan", fileOf(std::move(v2)), lsDamaged, nullptr},
        {"leer", QByteArray(), lsNotAProject, nullptr},
        {"riesige Textlänge", ProjectFileMagic + QByteArray("\x07\x00\x01\x00\xff\xff\xff\x7f", 8), lsDamaged,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            QFile f(path("x.kvd"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.bytes);
        }
        TProjectOpenResult r = TProject::Open(path("x.kvd"));
        EXPECT_EQ(r.Status, c.status);
        EXPECT_EQ(r.Project, nullptr);
        EXPECT_FALSE(r.Message.isEmpty());
        if (c.message) {
            EXPECT_EQ(r.Message, c.message);
        }
        if (c.status == lsDamaged) {
            // the refusal names the file, what was expected and the byte where the reading stopped
            EXPECT_TRUE(r.Message.contains(path("x.kvd"))) << r.Message.toStdString();
            EXPECT_TRUE(r.Message.contains(QStringLiteral(" Byte "))) << r.Message.toStdString();
        }
        EXPECT_TRUE(allFlagsAtRest());
    }
    QDir(dir.path()).mkpath("ordner.kvd"); // a folder is no project file: refused before it is read
    TProjectOpenResult folder = TProject::Open(path("ordner.kvd"));
    EXPECT_EQ(folder.Status, lsCannotOpen);
    EXPECT_TRUE(folder.Message.contains("Ordner")) << folder.Message.toStdString();
    EXPECT_EQ(folder.Project, nullptr);
    EXPECT_TRUE(allFlagsAtRest());
    TProjectOpenResult missing = TProject::Open(path("fehlt.kvd"));
    EXPECT_EQ(missing.Status, lsCannotOpen);
    EXPECT_EQ(missing.Project, nullptr);
    EXPECT_TRUE(allFlagsAtRest());
}

QByteArray bytesOf(const QString& FileName) {
    QFile f(FileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

/// A project file of version 2.0 up to 6.x, written row by row as that version wrote it: 8-bit strings,
/// the page block before 3.0, the client, the title block and two page setups from 3.0, the drawing
/// list from 5.0, the appendix fields from 6.5; the fonts, the map block and the title block in the
/// layout of the version; no section, no drawing and one borehole.
struct OldProjectFile : FileBuilder {
    uint16_t Major, Minor;
    OldProjectFile(uint16_t AMajor, uint16_t AMinor)
        : FileBuilder(AMajor, AMinor), Major(AMajor), Minor(AMinor) {}
    bool at(uint16_t M, uint16_t m) const { return Major > M || (Major == M && Minor >= m); }
    void str(const QString& T) {
        const QByteArray b = ToWin1252(T);
        S.WriteInt32(static_cast<int32_t>(b.size()));
        S.WriteBuffer(b.constData(), b.size());
    }
    void font(const char* Name, int32_t Height, bool Bold) {
        shortStr(Name);
        S.WriteInt32(Height);
        S.WriteBool(Bold);
        S.WriteBool(false);
        if (at(3, 0)) {
            S.WriteBool(true); // underlined
            S.WriteBool(false);
            S.WriteInt32(clBlue);
        }
    }
    void emptyList() {
        S.WriteBool(true);
        S.WriteInt32(0);
    }
    void pageSetup(int32_t Margin, int32_t Orientation, int32_t Paper) {
        for (int32_t v : {Margin, Margin, Margin, Margin, 297, 420, Orientation, Paper})
            S.WriteInt32(v);
    }
    void mapBlock() {
        S.WriteInt32(2500); // scale
        S.WriteBool(false);
        S.WriteBool(true);
        for (int32_t v : {700, 300, 1500, 1200, 15})
            S.WriteInt32(v);
        S.WriteDouble(3500000);
        S.WriteDouble(5600000);
        for (bool b : {false, true, true, true})
            S.WriteBool(b);
        str("Lageplan Süd");
        str("Anlage 1");
        str(""); // background picture: no file, its corners
        for (int i = 0; i < 4; ++i)
            S.WriteDouble(0);
        if (at(3, 0)) {
            S.WriteBool(false);
            S.WriteInt32(0);
        }
        font("Arial", 30, false);
        S.WriteInt32(2); // section-line pen
        S.WriteByte(psDash);
        S.WriteInt32(clRed);
        if (at(3, 0)) {
            S.WriteBool(true);  // erase
            S.WriteBool(false); // Rechts/Hoch
            pageSetup(15, poLandscape, pdDINA3);
        }
    }
    void titleBlock() {
        for (int b : {1, int(alTop), int(alLeft), 1, 0, 1})
            S.WriteByte(static_cast<uint8_t>(b));
        if (at(6, 0)) {
            S.WriteBool(false); // no log-sheet logo, no logo pictures
            S.WriteBool(false);
            S.WriteBool(false);
        } else {
            str("");
            str("");
        }
        S.WriteByte(0); // style
        S.WriteInt32(1600);
        for (const char* line : {"Büro Nord", "", "", ""})
            str(line);
        for (int i = 0; i < (at(5, 0) ? 7 : 6); ++i)
            str(QString("Titel %1").arg(i));
        str("nach DIN 4022");
        font("Arial", 40, true);
        font("Arial", 33, false);
        S.WriteBool(false);
        for (int i = 0; i < 4; ++i)
            font("Arial", 35, false);
        if (at(6, 4)) {
            str("Büro Nord GmbH");
            S.WriteBool(true);
            S.WriteBool(true);
            font("Arial", 35, false);
        }
    }
    void body() {
        for (const char* t : {"Baugrube Süd", "Anlage 4.<NR>", "03.04.2001", "Weiß", "AZ 9", "Gutachten"})
            str(QString::fromUtf8(t));
        if (!at(3, 0)) { // landscape, user paper 300 x 200, margins 11/12/13/14
            S.WriteByte(1);
            S.WriteByte(pdUser);
            for (int32_t v : {300, 200, 11, 12, 13, 14})
                S.WriteInt32(v);
        }
        font("Times", 50, true);
        font("Courier", 30, false);
        emptyList(); // sections
        mapBlock();
        if (at(3, 0)) {
            str("Stadtwerke");
            str("Bohrung <NAME>");
            titleBlock();
            pageSetup(22, poPortrait, pdDINA4);  // log sheet
            pageSetup(18, poLandscape, pdDINA3); // legend
        }
        if (at(5, 0)) emptyList(); // drawing sheets
        if (at(6, 5)) {
            S.WriteBool(true);
            str("Ausbau <NR>");
        }
        // the boreholes: one record "TProfil"
        S.WriteBool(true);
        S.WriteInt32(1);
        const QByteArray name("TProfil");
        S.WriteByte(static_cast<uint8_t>(name.size()));
        S.WriteBuffer(name.constData(), name.size());
        test::OldRecord b(Major, Minor);
        b.record(0, btBK);
        S.WriteBuffer(b.s.Memory(), b.s.Size());
    }
};

// The example project cut short or with one byte changed, all along its length: each copy is read or
// refused in German naming the file, the expected data and the place (byte and object record), never
// with the class library's bare "Stream read error".
TEST_F(ProjectTest, ADamagedProjectIsRefusedNamingFileAndPlace) {
    QFile example(QStringLiteral(KV_DATA_DIR "/examples/Beispielprojekt.KVD"));
    ASSERT_TRUE(example.open(QIODevice::ReadOnly));
    const QByteArray good = example.readAll();
    ASSERT_GT(good.size(), 1000);
    const QString file = path("kaputt.kvd");
    int refused = 0, inRecord = 0;
    for (int k = 1; k < 48; ++k) {
        const qsizetype at = 16 + (good.size() - 17) * k / 48;
        for (bool cut : {true, false}) {
            SCOPED_TRACE(testing::Message() << (cut ? "cut at " : "changed at ") << at);
            QByteArray bytes = cut ? good.left(at) : good;
            if (!cut) bytes[at] = char(bytes[at] ^ 0xA5);
            {
                QFile f(file);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(bytes);
            }
            const TProjectOpenResult r = TProject::Open(file);
            if (r.Status == lsOk) continue;
            ++refused;
            EXPECT_EQ(r.Status, lsDamaged);
            EXPECT_TRUE(
                r.Message.startsWith(QStringLiteral("Die Projektdatei \"%1\" ist beschädigt").arg(file)))
                << r.Message.toStdString();
            EXPECT_TRUE(r.Message.contains(QStringLiteral("Das Lesen endete bei Byte ")))
                << r.Message.toStdString();
            EXPECT_FALSE(r.Message.contains(QLatin1String("Stream read error\r"))) << r.Message.toStdString();
            if (r.Message.contains(QStringLiteral("im Objekt der Klasse T"))) ++inRecord;
            EXPECT_TRUE(allFlagsAtRest());
        }
    }
    // most copies are refused, many of them within an object record, which is named
    EXPECT_GT(refused, 40);
    EXPECT_GT(inRecord, 0);
}

TEST_F(ProjectTest, FilesOfVersionsTwoToSixOpen) {
    const std::pair<uint16_t, uint16_t> versions[] = {{2, 0}, {2, 5}, {3, 0}, {5, 0}, {6, 0},
                                                      {6, 3}, {6, 4}, {6, 5}, {6, 8}};
    for (auto [major, minor] : versions) {
        SCOPED_TRACE(testing::Message() << major << "." << minor);
        OldProjectFile f(major, minor);
        f.body();
        f.writeTo(path("alt.kvd"));
        TProjectOpenResult r = TProject::Open(path("alt.kvd"));
        ASSERT_EQ(r.Status, lsOk) << r.Message.toStdString();
        EXPECT_TRUE(allFlagsAtRest());
        TProject& p = *r.Project;
        EXPECT_EQ(p.Name(), "Baugrube Süd"); // 8-bit strings
        EXPECT_EQ(p.Bearbeiter(), "Weiß");
        EXPECT_EQ(p.Bericht(), "Gutachten");
        EXPECT_EQ(p.BigFont.FontName(), "Times");
        EXPECT_EQ(p.BigFont.FontHeight(), 50);
        EXPECT_EQ(p.NormalFont.FontName(), "Courier");
        EXPECT_EQ(p.NormalFont.UnderLine(), f.at(3, 0));
        EXPECT_EQ(p.Map->Scale(), 2500);
        EXPECT_EQ(p.Map->Name(), "Lageplan Süd");
        EXPECT_EQ(p.Map->XYValues(), !f.at(3, 0));      // the flag only from 3.0
        EXPECT_EQ(p.Legend->Anlage(), "Anlage 4.<NR>"); // before 7.1 the legend takes the project's
        EXPECT_EQ(p.CrossSections().Count(), 1);        // none in the file: a new one
        EXPECT_EQ(p.DrawingColl().Count(), 1);
        EXPECT_EQ(p.BezugsSystem(), 0);
        TPageSetup* log = p.LogPageSetUp();
        TPageSetup* legend = p.LegendPageSetUp();
        if (f.at(3, 0)) {
            EXPECT_EQ(p.Client, "Stadtwerke");
            EXPECT_EQ(p.EnclosureForm(), "Bohrung <NAME>");
            EXPECT_EQ(p.Kopf()->CompanyLine(0), "Büro Nord");
            EXPECT_EQ(p.Kopf()->Text(6), f.at(5, 0) ? "Titel 6" : "Zeichnung");
            EXPECT_EQ(p.Kopf()->CompanyNameISOForm(),
                      f.at(6, 4) ? "Büro Nord GmbH" : "Hier klicken um den Firmenamen anzugeben");
            EXPECT_EQ(log->MarginLeft(), 22);
            EXPECT_EQ(legend->MarginLeft(), 18);
            EXPECT_EQ(legend->Orientation(), poLandscape);
            EXPECT_EQ(legend->PaperSize(), pdDINA3);
            EXPECT_EQ(p.Map->PageSetup().PaperSize(), pdDINA3);
        } else {
            EXPECT_EQ(p.Client, "");
            // the old page block on every page but the log sheet's, which becomes A4 portrait
            EXPECT_EQ(legend->Orientation(), poLandscape);
            EXPECT_EQ(legend->PaperSize(), pdUser);
            EXPECT_EQ(legend->SizeX(), 300);
            EXPECT_EQ(legend->MarginBottom(), 14);
            EXPECT_EQ(p.Map->PageSetup().MarginTop(), 11);
            EXPECT_EQ(log->Orientation(), poPortrait);
            EXPECT_EQ(log->PaperSize(), pdDINA4);
            EXPECT_EQ(log->MarginLeft(), 25);
            EXPECT_EQ(log->MarginTop(), 28);
        }
        EXPECT_EQ(p.UseBoreholeAppendix(), f.at(6, 5) ? true : UseBoreholeAppendix);
        EXPECT_EQ(p.AnlageAusbau(), f.at(6, 5) ? "Ausbau <NR>" : "");
        // the borehole after all the gated rows: read whole and bound to the project
        ASSERT_EQ(p.Count(), 1);
        TProfil* b = p.Profil(0);
        EXPECT_EQ(p.Activ(), b);
        EXPECT_DOUBLE_EQ(b->Hoch(), 5800000);
        EXPECT_EQ(b->Bearbeiter(), "Meier"); // only version-1 boreholes take the project's
        EXPECT_EQ(b->DateText(), "12.03.1999");
        EXPECT_EQ(b->BoreholeType(), f.at(3, 0) ? btBK : btTrailPit);
        EXPECT_EQ(b->MainFont(), &p.BigFont);
        EXPECT_EQ(b->ProfilFont(), &p.NormalFont);
        EXPECT_EQ(b->OnGetKopf(), p.Kopf());
        EXPECT_EQ(b->OnGetSerialNumber(b), 0);
        if (!f.at(3, 0)) EXPECT_EQ(b->PageSetup()->SizeX(), 300); // the old page block reaches it

        // saved again, the file is a 7.1 file that reads back the same
        p.SaveToStream(path("neu.kvd"));
        TProjectOpenResult again = TProject::Open(path("neu.kvd"));
        ASSERT_EQ(again.Status, lsOk);
        again.Project->SaveToStream(path("neu2.kvd"));
        EXPECT_EQ(bytesOf(path("neu2.kvd")), bytesOf(path("neu.kvd")));
    }
}

/// A site with three boreholes: layers, a water level, a sample, the staff; one placed on the sheet
/// is not needed for the file, the texts and the enclosure settings are.
std::unique_ptr<TProject> sampleProject() {
    auto p = std::make_unique<TProject>();
    p->SetName("Wohngebiet Am Hang");
    p->SetAnlage("Anlage 1.<NR>");
    p->SetDateText("14.03.2025");
    p->SetBearbeiter("Dr. Krüger");
    p->SetAZ("2025-017");
    p->SetBericht("Baugrundgutachten");
    p->Client = "Stadt Hangen";
    p->SetEnclosureForm("Bohrung <NAME>");
    p->SetAnlageAusbau("Ausbau <NR>");
    p->SetBezugsSystem(25832);
    p->Legend->SetAnlage("Anlage 9");
    for (int b = 0; b < 3; ++b) {
        TProfil* pr = p->CreateNewBoreHole();
        pr->SetName(QString("BK %1").arg(b + 1));
        pr->SetAltitude(101.5 + b);
        pr->SetRechts(32512345.5 + 20 * b);
        pr->SetHoch(5712345.25 - 15 * b);
        pr->SetShowRod(b != 1);
        double top = 0;
        for (double bottom : {0.3, 1.8, 4.2 + b}) {
            auto* l = new TLayer(pr->Scale(), top, bottom);
            l->SetName(QString("Schicht %1").arg(bottom));
            pr->Layers()->Add(l);
            top = bottom;
        }
        pr->ResortLayers();
        pr->SpSymbols()->Add(
            TWaterlevelSymbol::CreateWithValues(1.2 + b, 100, pr->SignWidthLeft(), 0).release());
        auto sample = TSampleSymbol::CreateWithValues(2.0, 100, pr->SignWidthLeft(), 0);
        sample->SetSndDepth(1.8);
        pr->SpSymbols()->Add(sample.release());
        pr->UpdateItems();
    }
    p->AddDrawing()->SetName("Lageskizze");
    p->Schnitt()->SetName("Schnitt A-A");
    p->Schnitt()->Add(p->Profil(0));
    p->Schnitt()->Add(p->Profil(2));
    p->AddSchnitt();
    p->Schnitt()->SetName("Schnitt B-B");
    p->Schnitt()->Add(p->Profil(1));
    p->RebuildCSIndex();
    return p;
}

/// Pixels that are not white.
int inkOf(const QImage& Img) {
    int n = 0;
    for (int y = 0; y < Img.height(); ++y)
        for (int x = 0; x < Img.width(); ++x)
            n += Img.pixel(x, y) != qRgb(255, 255, 255);
    return n;
}

/// The sheet of the current section at 96 dots an inch, on paper or on screen.
QImage sectionSheet(TProject& P, bool Screen) {
    P.SetViewMode(vmSchnitt);
    const TPoint sheet = P.Sheet();
    QImage img(sheet.X * 96 / 254 + 1, sheet.Y * 96 / 254 + 1, QImage::Format_RGB32);
    img.fill(Qt::white);
    if (Screen) {
        TDirect2DCanvas c(&img, 1.0f);
        c.BeginDraw();
        D2DCreateBrushes(&c);
        P.Draw(c);
        c.EndDraw();
    } else {
        TPainterCanvas c(&img);
        c.SetMapMode(MM_ANISOTROPIC);
        c.SetWindowExtEx(254, 254);
        c.SetViewportExtEx(96, 96);
        P.Draw(c);
    }
    return img;
}

TEST_F(ProjectTest, ASectionBuiltInMemoryDrawsAsAfterReopening) {
    // Boreholes put into the section's list as they are made, with no index update before drawing.
    TProject p;
    for (int b = 0; b < 3; ++b) {
        TProfil* pr = p.CreateNewBoreHole();
        pr->SetName(QString("BK %1").arg(b + 1));
        pr->SetAltitude(101.5 - b);
        pr->SetX(100 + 40 * b);
        pr->SetY(200 + 25 * b);
        double top = 0;
        for (double bottom : {0.6, 2.4, 5.0 + b}) {
            auto* l = new TLayer(pr->Scale(), top, bottom);
            l->SetName(QString("Schicht bis %1 m").arg(bottom));
            pr->Layers()->Add(l);
            top = bottom;
        }
        pr->ResortLayers();
        pr->UpdateItems();
        p.Schnitt()->Add(pr);
    }
    p.Schnitt()->SetName("Schnitt A-A");
    const QImage empty = [] {
        TProject none;
        return sectionSheet(none, false);
    }();
    const QImage paper = sectionSheet(p, false);
    const QImage screen = sectionSheet(p, true);
    test::SavePicture(paper, "section_in_memory_paper");
    // the columns are there before the project was ever saved: far more ink than the bare sheet
    EXPECT_GT(inkOf(paper), inkOf(empty) * 2);

    const QString file = path("schnitt.kvd");
    p.SaveToStream(file);
    TProjectOpenResult r = TProject::Open(file);
    ASSERT_EQ(r.Status, lsOk) << r.Message.toStdString();
    EXPECT_TRUE(sectionSheet(*r.Project, false) == paper);
    EXPECT_TRUE(sectionSheet(*r.Project, true) == screen);
}

TEST_F(ProjectTest, ANewestFileIsReadAndWrittenByteForByte) {
    auto p = sampleProject();
    const QString first = path("projekt.kvd");
    p->SaveToStream(first);
    EXPECT_TRUE(allFlagsAtRest());
    const QByteArray bytes = bytesOf(first);
    ASSERT_TRUE(bytes.startsWith(ProjectFileMagic + QByteArray("\x07\x00\x01\x00", 4)));

    TProjectOpenResult r = TProject::Open(first);
    ASSERT_EQ(r.Status, lsOk) << r.Message.toStdString();
    TProject& q = *r.Project;
    EXPECT_EQ(q.Count(), 3);
    EXPECT_EQ(q.Activ(), q.Profil(0));
    EXPECT_EQ(q.Name(), "Wohngebiet Am Hang");
    EXPECT_EQ(q.Bearbeiter(), "Dr. Krüger");
    EXPECT_EQ(q.Client, "Stadt Hangen");
    EXPECT_EQ(q.AnlageAusbau(), "Ausbau <NR>");
    EXPECT_EQ(q.BezugsSystem(), 25832);
    EXPECT_EQ(q.Legend->Anlage(), "Anlage 9"); // a 7.1 file keeps the legend's own
    EXPECT_EQ(q.DrawingColl().Count(), 2);
    ASSERT_EQ(q.CrossSections().Count(), 2);
    EXPECT_EQ(q.Schnitt(), q.CrossSections().First());
    EXPECT_EQ(q.Schnitt()->Name(), "Schnitt A-A");
    ASSERT_EQ(q.Schnitt()->Count(), 2);
    EXPECT_EQ(q.Schnitt()->Items(0), q.Profil(0));
    EXPECT_EQ(q.Schnitt()->Items(1), q.Profil(2));
    EXPECT_EQ(q.Profil(2)->Name(), "BK 3");
    EXPECT_EQ(q.Profil(2)->NumLayers(), 3);
    EXPECT_EQ(q.Profil(2)->SymbolCount(), 2);
    EXPECT_FALSE(q.Profil(1)->ShowRod());
    // the boreholes are bound to the project that read them
    EXPECT_EQ(q.Profil(2)->OnGetSerialNumber(q.Profil(2)), 2);
    EXPECT_EQ(q.Profil(0)->OnGetKopf(), q.Kopf());

    q.SaveToStream(path("wieder.kvd"));
    EXPECT_EQ(bytesOf(path("wieder.kvd")).toHex().toStdString(), bytes.toHex().toStdString());
}

TEST_F(ProjectTest, AVersionSevenZeroFileGivesTheLegendTheProjectsEnclosure) {
    // a 7.0 file is the 7.1 file without the reference system and without the legend's own enclosure
    auto p = sampleProject();
    TMemoryStream body;
    p->WriteData(body);
    TMemoryStream boreholes, legend;
    p->TObjectList::WriteData(boreholes);
    p->Legend->Store(legend);
    const QByteArray all(reinterpret_cast<const char*>(body.Memory()), body.Size());
    const int legendAt = static_cast<int>(all.size() - legend.Size());
    const int boreholesAt = static_cast<int>(legendAt - boreholes.Size());
    const int anlageBytes = 4 + 2 * static_cast<int>(p->Legend->Anlage().size());
    QByteArray old = ProjectFileMagic + QByteArray("\x07\x00\x00\x00", 4);
    old += all.left(boreholesAt - 4);                                    // up to the reference system
    old += all.mid(boreholesAt, all.size() - boreholesAt - anlageBytes); // boreholes, legend without Anlage
    {
        QFile f(path("v70.kvd"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    TProjectOpenResult r = TProject::Open(path("v70.kvd"));
    ASSERT_EQ(r.Status, lsOk) << r.Message.toStdString();
    EXPECT_TRUE(allFlagsAtRest());
    EXPECT_EQ(r.Project->BezugsSystem(), 0);
    EXPECT_EQ(r.Project->Legend->Anlage(), "Anlage 1.<NR>");
    EXPECT_EQ(r.Project->Count(), 3);
    EXPECT_EQ(r.Project->Profil(1)->NumLayers(), 3);
}

TEST_F(ProjectTest, SavingKeepsABackupAndAFailedSaveKeepsTheOldFile) {
    const QString file = path("projekt.kvd");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("alter Inhalt");
    }
    auto p = sampleProject();
    CreateBackup = false;
    p->SaveToStream(file);
    EXPECT_FALSE(QFile::exists(path("projekt.BAK")));
    const QByteArray saved = bytesOf(file);
    EXPECT_TRUE(saved.startsWith(ProjectFileMagic));
    CreateBackup = true;
    p->SetName("geändert");
    p->SaveToStream(file);
    EXPECT_EQ(bytesOf(path("projekt.BAK")), saved);
    EXPECT_NE(bytesOf(file), saved);

    // a record that cannot be written: the save fails before the file is touched
    const QByteArray before = bytesOf(file);
    p->Drawing()->Add(new TUnregistered());
    EXPECT_ANY_THROW(p->SaveToStream(file));
    EXPECT_EQ(bytesOf(file), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"projekt.BAK", "projekt.kvd"}));
    EXPECT_TRUE(allFlagsAtRest());
}

TEST_F(ProjectTest, SectionsNeverRunOut) {
    TProject p;
    ASSERT_EQ(p.CrossSections().Count(), 1);
    EXPECT_EQ(p.Schnitt()->Name(), "Neuer Profilschnitt");
    p.AddSchnitt();
    EXPECT_EQ(p.CrossSections().Count(), 2);
    EXPECT_EQ(p.Schnitt(), p.CrossSections().Last());
    p.DeleteSchnitt();
    p.DeleteSchnitt();
    ASSERT_EQ(p.CrossSections().Count(), 1);
    EXPECT_EQ(p.Schnitt()->Name(), "");
    p.DeleteDrawing();
    EXPECT_EQ(p.DrawingColl().Count(), 1);
    EXPECT_EQ(p.Drawing(), p.DrawingColl().First());
}

TEST_F(ProjectTest, TheMapForgetsADeletedBorehole) {
    auto p = sampleProject();
    TProfil* b = p->Profil(1);
    p->Map->SelectedProfil = b;
    p->DeleteProfil(b);
    EXPECT_EQ(p->Map->SelectedProfil, nullptr);
}

TEST_F(ProjectTest, StratigraphyFilesAreFoundBesideTheProjectOrInTheDataFolder) {
    QDir(dir.path()).mkpath("projekt");
    QDir(dir.path()).mkpath("daten");
    TStratalist().SaveToStream(path("projekt/Eigene.KVS"));
    TStratalist().SaveToStream(path("daten/Daten.KVS"));
    TStratalist().SaveToStream(path("Vorhanden.KVS"));
    const QString savedData = DataFolder();
    SetDataFolder(path("daten/"));
    const QString oldDefault = StratFileName;
    StratFileName = path("keine.KVS");
    std::unique_ptr<TStratFiles> savedCache = std::move(StratFiles);
    StratFiles = std::make_unique<TStratFiles>();
    const int32_t cached = StratFiles->Count();

    TProject p;
    const QStringList stored = {path("Vorhanden.KVS"), "C:\\Projekte\\alt\\Eigene.KVS", "/weg/Daten.KVS",
                                "/weg/Fehlt.KVS", ""};
    for (const QString& s : stored)
        p.CreateNewBoreHole()->SetStratigraphieDatei(s);
    p.RelinkStratigraphy(path("projekt"));
    EXPECT_EQ(p.Profil(0)->StratigraphieDatei(), path("Vorhanden.KVS"));
    EXPECT_EQ(p.Profil(1)->StratigraphieDatei(), QDir(path("projekt")).filePath("Eigene.KVS"));
    EXPECT_EQ(p.Profil(2)->StratigraphieDatei(), path("daten/Daten.KVS"));
    EXPECT_EQ(p.Profil(3)->StratigraphieDatei(), "/weg/Fehlt.KVS"); // nothing found: kept as it was
    EXPECT_EQ(p.Profil(4)->StratigraphieDatei(), "");
    EXPECT_EQ(StratFiles->Count(), cached + 3);

    StratFiles = std::move(savedCache);
    StratFileName = oldDefault;
    SetDataFolder(savedData);
}

TEST_F(ProjectTest, KvfileDumpsAndResavesAProjectFile) {
    versionOne(5).writeTo(path("alt.kvd"));
    auto run = [](const QStringList& args, int expectedExit) {
        QProcess proc;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("KV_SHIPPED_DATA", KV_DATA_DIR);
        proc.setProcessEnvironment(env);
        proc.start(KVFILE_PATH, args);
        EXPECT_EQ(kv::test::ExitCodeOf(proc, 60000), expectedExit) << proc.readAllStandardError().toStdString();
        return QString::fromUtf8(proc.readAllStandardOutput() + proc.readAllStandardError());
    };
    const QString dump = run({"dump", path("alt.kvd")}, 0);
    EXPECT_TRUE(dump.contains("Projektdatei")) << dump.toStdString();
    EXPECT_TRUE(dump.contains("Name = \"Baugebiet Nord\"")) << dump.toStdString();
    {
        QFile f(path("fremd.kvd"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keine Projektdatei");
    }
    sampleProject()->SaveToStream(path("neu.kvd"));
    run({"resave", path("neu.kvd"), path("neu2.kvd")}, 0);
    EXPECT_EQ(bytesOf(path("neu2.kvd")), bytesOf(path("neu.kvd")));
    run({"resave", path("alt.kvd"), path("alt2.kvd")}, 0);
    TProjectOpenResult r = TProject::Open(path("alt2.kvd"));
    ASSERT_EQ(r.Status, lsOk);
    EXPECT_EQ(r.Project->Name(), "Baugebiet Nord");
    const QString refused = run({"dump", path("fremd.kvd")}, 1);
    EXPECT_TRUE(refused.contains("Diese Datei ist keine Koral Vist Datei")) << refused.toStdString();
}

} // namespace
} // namespace kv
