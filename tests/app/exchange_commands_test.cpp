// The exchange commands as a user reaches them: the KML button and the export menu, the XML exchange
// document exported and imported, the SEP import with its options dialog, and the online-map pane
// showing a picture from a local HTTPS server that only this test trusts.
#include "app/commands/exchange_commands.h"
#include "app/commands/navigator_commands.h"
#include "app/frame_form.h"
#include "app/project_link.h"
#include "core/borehole/borehole.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/project/files_changed_notifier.h"
#include "core/project/map_transform.h"
#include "core/project/online_map.h"
#include "core/project/project.h"
#include "core/settings/settings_variables.h"
#include "core/settings/user_fields.h"
#include "gui/project/sep_import_dialog.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/regular_file.h"
#include "platform/ui/message_service.h"
#include "support/file_faults.h"
#include "support/https_test_server.h"
#include "support/test_support.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <gtest/gtest.h>

using namespace kv;
using namespace kv::app;
using namespace kv::gui;
using namespace kv::test;

namespace {

// Queues Step before the action that opens the dialog is triggered: the trigger blocks in the
// dialog's own event loop, and the zero timer fires there. Step has to close the dialog, or the
// trigger does not return. D needs Q_OBJECT for the qobject_cast. The ASSERT leaves just the
// lambda; the test itself runs on after it.
template <class D> void whenOpen(std::function<void(D*)> Step) {
    QTimer::singleShot(0, [Step] {
        auto* dlg = qobject_cast<D*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr) << "no such dialog open";
        Step(dlg);
    });
}

// Drives a real window through its actions while the points where a user would answer are
// replaced: a test puts the file into Chosen, triggers an action, then reads Msgs->Texts for what
// was reported and Opened for what would have been shown.
class ExchangeCommands : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Work.Install(Dir, std::make_unique<THeadlessMessages>()));
        ResetFieldsList();
        // The unchecked cast holds because Install was handed a THeadlessMessages just above; it
        // has to come after that call.
        Msgs = static_cast<THeadlessMessages*>(&Messages());
        FOldLibrary = SymbolLibrary;
        SetProjectFactory({});
        TFrameFormOptions o;
        o.FilesChanged = std::make_unique<TLocalFilesChangedNotifier>();
        o.ChooseSymbolFile = [](const QString&) { return QString(); };
        Form = std::make_unique<TFrameForm>(std::move(o));
        // Replaces the file dialog. The lambda reads Chosen when the command runs, so a test sets
        // Chosen before each trigger and the form need not be told.
        Form->ExchangeCommands().ChooseFile = [this](bool, const QString&, const QString&, const QString&) {
            return Chosen;
        };
        // Records the document instead of starting a desktop program for it.
        Form->ExchangeCommands().OpenDocument = [this](const QString& F) { Opened << F; };
        QApplication::processEvents();
    }
    // The window goes first, while the workplace and the library it was built with are still in
    // place. The certificates, project factory and library are process-wide and would otherwise
    // reach the next test.
    void TearDown() override {
        Form.reset();
        SetOnlineMapExtraCertificates({});
        SetProjectFactory({});
        SymbolLibrary = FOldLibrary;
        Work.Restore();
        ResetFieldsList();
    }

    /// A project of two boreholes with Gauss-Krueger coordinates, opened in the window.
    void openProject() {
        // Built apart from the window and passed to it through a file, so the tests start from a
        // project that was opened, not one edited in place. The boreholes are BK 1 at
        // 3500000/5500000 and BK 2 at 3501000/5501000, with one layer each.
        TProject p;
        for (int i = 0; i < 2; ++i) {
            TProfil* b = p.CreateNewBoreHole();
            b->SetName(QStringLiteral("BK %1").arg(i + 1));
            b->SetRechts(3500000 + i * 1000);
            b->SetHoch(5500000 + i * 1000);
            b->AddLayer();
        }
        const QString file = Dir.filePath(QStringLiteral("Projekt.KVD"));
        p.SaveToStream(file);
        // A failed ASSERT returns from this helper alone, not from the test that called it.
        ASSERT_TRUE(Form->Open(file));
    }
    // Looks the document up on each call. Undo can bring back the project as another object, so
    // fetch it again afterwards rather than keeping a reference.
    TProject& project() { return *Form->Project()->Document(); }

    QTemporaryDir Dir;
    // The answer of the replaced file dialog, for exports and imports alike.
    QString Chosen;
    QStringList Opened;
    // Not owned: the object was given away to Work.Install in SetUp.
    THeadlessMessages* Msgs = nullptr;
    std::unique_ptr<TFrameForm> Form;

private:
    kv::test::TTestWorkplace Work;
    TSymbolList* FOldLibrary = nullptr;
};

TEST_F(ExchangeCommands, KmlButtonAndExportMenu) {
    openProject();
    ASSERT_NE(Form->ActionFileExport->menu(), nullptr);
    EXPECT_TRUE(Form->ActionFileExport->menu()->actions().contains(Form->ActionExportKML));
    EXPECT_TRUE(Form->ActionFileExport->menu()->actions().contains(Form->ActionExportXML));
    EXPECT_TRUE(Form->ActionFileImport->menu()->actions().contains(Form->ActionImportSEP));

    // Given without a suffix on purpose: the export has to add ".KML" itself, which the path
    // checked below shows.
    Chosen = Dir.filePath(QStringLiteral("Bohrungen"));
    Form->ActionFileKML->trigger();
    const QString kml = Dir.filePath(QStringLiteral("Bohrungen.KML"));
    EXPECT_TRUE(QFileInfo::exists(kml));
    EXPECT_EQ(Opened, QStringList{kml});

    // a source the program cannot convert: reported, no file
    KMLSystem = 2;
    // Together with system 2 this makes a source without a conversion, so the whole export is
    // refused, not single boreholes.
    KMLDatum = 10;
    Chosen = Dir.filePath(QStringLiteral("falsch.kml"));
    // Emptied so that the count below covers this export alone.
    Msgs->Texts.clear();
    Form->ActionExportKML->trigger();
    EXPECT_FALSE(QFileInfo::exists(Chosen));
    ASSERT_EQ(Msgs->Texts.size(), 1);
    EXPECT_TRUE(Msgs->Texts[0].contains(QStringLiteral("keine Umrechnung")));
    // Still the one entry from the first export: a refused export opens nothing.
    EXPECT_EQ(Opened.size(), 1);

    // one borehole in local coordinates: the others are written, and it is named as left out
    KMLSystem = 2;
    // A convertible source again, so what goes wrong next can come from the one borehole's
    // coordinates alone.
    KMLDatum = 1;
    // Index 1 is BK 2. Moving it from 3501000/5501000 to 120.5/340.25 puts it outside the range of
    // the coordinates chosen above, while BK 1 stays convertible.
    project().Profil(1)->SetRechts(120.5);
    project().Profil(1)->SetHoch(340.25);
    Chosen = Dir.filePath(QStringLiteral("lokal.kml"));
    Msgs->Texts.clear();
    Form->ActionExportKML->trigger();
    QFile written(Chosen);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray text = written.readAll();
    // Two boreholes less the one left out; the file is written even though a message is reported.
    EXPECT_EQ(text.count("<Placemark>"), 1);
    EXPECT_TRUE(text.contains("<name>BK 1</name>"));
    ASSERT_EQ(Msgs->Texts.size(), 1);
    EXPECT_TRUE(Msgs->Texts[0].contains(QStringLiteral("Bohrung BK 2: "))) << Msgs->Texts[0].toStdString();
}

TEST_F(ExchangeCommands, XmlExportedAndImportedThroughTheMenus) {
    openProject();
    Chosen = Dir.filePath(QStringLiteral("austausch.xml"));
    Form->ActionExportXML->trigger();
    ASSERT_TRUE(QFileInfo::exists(Chosen));
    // Chosen still names the file just exported, so the project imports its own two boreholes.
    Form->ActionImportXML->trigger();
    // The import appends and does not replace: 2 + 2 = 4. Index 3 is therefore the second imported
    // borehole, which also becomes the active one.
    ASSERT_EQ(project().Count(), 4);
    EXPECT_EQ(project().Profil(3)->Name(), QStringLiteral("BK 2"));
    EXPECT_EQ(Form->Project()->ActiveBoreholeName(), QStringLiteral("BK 2"));
}

TEST_F(ExchangeCommands, SepImportWithItsOptions) {
    openProject();
    // A record line is 80 bytes of fixed columns: the record number right-aligned in bytes 10 to
    // 12, the text from byte 14.
    QByteArray name(80, ' ');
    name.replace(10, 3, "  2");
    // In code page 850 the name takes 11 bytes, one per character, so it replaces exactly 11
    // blanks and the line stays 80 bytes long. In UTF-8 the "ü" would take two.
    name.replace(14, 11, ToCP850(QStringLiteral("Brunnen Süd")));
    // Ten blanks put the number 100 into the same bytes 10 to 12; the layer's data follow at once,
    // separated by slashes. The fifth part, "grün", is the colour checked at the end.
    const QByteArray layer = "          100" + ToCP850(QStringLiteral("3.0//T/Ton/grün//"));
    WriteBytes(Dir.filePath(QStringLiteral("B.SEP")), "Kopf\r\n" + name + "\r\n" + layer + "\r\n");
    Chosen = Dir.filePath(QStringLiteral("B.SEP"));

    // Cancel first: the file is already chosen by then, yet the project has to keep its two
    // boreholes.
    whenOpen<TSepImportDlg>([](TSepImportDlg* D) {
        EXPECT_EQ(D->windowTitle(), QStringLiteral("SEP Importoptionen"));
        D->Buttons->button(QDialogButtonBox::Cancel)->click();
    });
    Form->ActionImportSEP->trigger();
    EXPECT_EQ(project().Count(), 2);

    whenOpen<TSepImportDlg>([](TSepImportDlg* D) {
        // These two are the dialog's defaults, looked at before anything is changed.
        EXPECT_TRUE(D->ProjectCB->isChecked());
        EXPECT_FALSE(D->AusbauCB->isChecked());
        D->LoadPRNCB->setChecked(false);
        D->Buttons->button(QDialogButtonBox::Ok)->click();
    });
    Form->ActionImportSEP->trigger();
    ASSERT_EQ(project().Count(), 3);
    EXPECT_EQ(Form->Project()->ActiveBoreholeName(), QStringLiteral("Brunnen Süd"));
    EXPECT_EQ(project().Profil(2)->Layer(0)->Color(), QStringLiteral("grün"));
    // Covers both runs, the cancelled one included, as the texts are not cleared in between.
    EXPECT_TRUE(Msgs->Texts.isEmpty()) << Msgs->Texts.join(QLatin1Char('\n')).toStdString();
}

// An import through the menus is one step: a SEP file damaged after its project records, or an XML
// file of another root, is refused with one message naming the file and changes nothing (the project's
// name, date and editor included); a good import is taken back whole by "Rückgängig".
TEST_F(ExchangeCommands, AnImportChangesAllOrNothingAndRueckgaengigTakesItBackWhole) {
    openProject();
    project().SetName(QStringLiteral("Alt"));
    project().SetDateText(QStringLiteral("01.01.2000"));
    project().SetBearbeiter(QStringLiteral("Anna"));
    project().Client = QStringLiteral("Kunde");
    // as the project's dialog changes them: one step
    Form->SetIsModified(true);
    QApplication::processEvents();
    const QString active = project().Activ()->Name();
    // Asks project() anew at each call, so it also holds after an undo. It is used after refused
    // imports and after undone ones.
    auto expectAsBefore = [&] {
        EXPECT_EQ(project().Name(), QStringLiteral("Alt"));
        EXPECT_EQ(project().DateText(), QStringLiteral("01.01.2000"));
        EXPECT_EQ(project().Bearbeiter(), QStringLiteral("Anna"));
        EXPECT_EQ(project().Client, QStringLiteral("Kunde"));
        EXPECT_EQ(project().Count(), 2);
        EXPECT_EQ(project().Activ()->Name(), active);
    };
    // Builds an 80-byte record. Column counts from 1, so column 15 writes from byte 14:
    // sepRecord(2, 15, "Brunnen") puts "  2" into bytes 10 to 12 and the name into bytes 14 to 20.
    // The text must end within column 80, or the line grows longer.
    auto sepRecord = [](int Code, int Column, const QString& Text) {
        QByteArray r(80, ' ');
        r.replace(10, 3, QByteArray::number(Code).rightJustified(3, ' '));
        // Converted before its size is taken, because the columns count code page bytes, not
        // characters.
        const QByteArray t = ToCP850(Text);
        r.replace(Column - 1, t.size(), t);
        return r;
    };
    // One record carries two values: the date in bytes 14 to 21 and the editor from byte 41.
    QByteArray date = sepRecord(8, 15, QStringLiteral("01021998"));
    const QByteArray editor = ToCP850(QStringLiteral("Jörg"));
    date.replace(41, editor.size(), editor);
    // The intact part shared by both files: borehole name, project name, date with editor, and one
    // layer.
    const QByteArray head = "Kopf\r\n" + sepRecord(2, 15, QStringLiteral("Brunnen")) + "\r\n" +
                            sepRecord(6, 15, QStringLiteral("Neues Baugebiet")) + "\r\n" + date + "\r\n" +
                            "          100" + ToCP850(QStringLiteral("3.0//T/Ton/grün//")) + "\r\n";
    const QString bad = Dir.filePath(QStringLiteral("kaputt.SEP"));
    // The faulty line comes last, after the project's name, date and editor have been read. An
    // import that applied records as it read them would leave those changes behind.
    WriteBytes(bad, head + "          102" + "5.0/offen/$\r\n");
    const QString good = Dir.filePath(QStringLiteral("gut.SEP"));
    WriteBytes(good, head);
    // Takes over the project data too, so that the name, date and editor are at stake and not just
    // the boreholes.
    auto importSep = [&](const QString& File) {
        Chosen = File;
        whenOpen<TSepImportDlg>([](TSepImportDlg* D) {
            D->ProjectCB->setChecked(true);
            D->LoadPRNCB->setChecked(false);
            D->Buttons->button(QDialogButtonBox::Ok)->click();
        });
        Form->ActionImportSEP->trigger();
    };

    // The project as saved bytes, to catch a change in something expectAsBefore does not look at.
    const QByteArray saved = ProjectBytes(project());
    importSep(bad);
    ASSERT_EQ(Msgs->Texts.size(), 1) << Msgs->Texts.join('|').toStdString();
    EXPECT_TRUE(Msgs->Texts[0].startsWith(QStringLiteral("Die Datei ") + bad)) << Msgs->Texts[0].toStdString();
    expectAsBefore();
    EXPECT_EQ(ProjectBytes(project()), saved);

    // an exchange document of another kind: refused by its root
    Msgs->Texts.clear();
    Chosen = Dir.filePath(QStringLiteral("fremd.xml"));
    // Below the root it has the shape of a project with a borehole, so the root's name is what
    // must lead to the refusal.
    WriteBytes(Chosen, "<?xml version=\"1.0\"?>\n<kml><Project Name=\"X\"><Boreholes><Borehole Name=\"B\"/>"
                       "</Boreholes></Project></kml>\n");
    Form->ActionImportXML->trigger();
    ASSERT_EQ(Msgs->Texts.size(), 1) << Msgs->Texts.join('|').toStdString();
    EXPECT_TRUE(Msgs->Texts[0].contains(Chosen)) << Msgs->Texts[0].toStdString();
    EXPECT_TRUE(Msgs->Texts[0].contains(QStringLiteral("kein dazORI-Dokument"))) << Msgs->Texts[0].toStdString();
    expectAsBefore();

    Msgs->Texts.clear();
    importSep(good);
    EXPECT_TRUE(Msgs->Texts.isEmpty()) << Msgs->Texts.join('|').toStdString();
    ASSERT_EQ(project().Count(), 3);
    // Trimmed because the record is filled up with blanks to 80 bytes.
    EXPECT_EQ(project().Name().trimmed(), QStringLiteral("Neues Baugebiet"));
    EXPECT_EQ(project().Bearbeiter().trimmed(), QStringLiteral("Jörg"));
    ASSERT_TRUE(Form->ActionEditUndo->isEnabled());
    Form->ActionEditUndo->trigger();
    expectAsBefore();
    // The import was a single step: one undo takes back the borehole and the project data
    // together, and nothing is left to undo.
    EXPECT_FALSE(Form->ActionEditUndo->isEnabled());

    // an exchange document's boreholes and project data, taken back in one step as well
    Chosen = Dir.filePath(QStringLiteral("austausch.xml"));
    // Exported under another name and then set back, so that the import visibly changes the
    // project's name as well as adding boreholes.
    project().SetName(QStringLiteral("Exportiert"));
    Form->ActionExportXML->trigger();
    project().SetName(QStringLiteral("Alt"));
    Form->ActionImportXML->trigger();
    ASSERT_EQ(project().Count(), 4);
    EXPECT_EQ(project().Name(), QStringLiteral("Exportiert"));
    ASSERT_TRUE(Form->ActionEditUndo->isEnabled());
    Form->ActionEditUndo->trigger();
    expectAsBefore();
}

TEST_F(ExchangeCommands, ImportsOfAPipeDeviceFolderOrOversizedFileAreRefusedByWhatTheyAre) {
    openProject();
    const QString nodes = Dir.filePath(QStringLiteral("knoten"));
    ASSERT_TRUE(QDir().mkpath(nodes));
    const QString large = Dir.filePath(QStringLiteral("gross.xml"));
    {
        // The block closes the file before the import reads it.
        QFile out(large);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("<?xml version=\"1.0\"?><dazORI>");
        // 17 MB against the limit of 16 MB. The file starts with the proper root, so its size has
        // to be the reason given, not its kind.
        ASSERT_TRUE(out.resize(17 * 1024 * 1024));
    }
    for (const char* suffix : {".xml", ".sep"}) {
        const bool xml = QByteArray(suffix) == ".xml";
        const std::vector<kv::test::TSpecialName> names =
            kv::test::SpecialNames(nodes, QString::fromLatin1(suffix));
        // Watches the pipes for the whole round; Fired() tells afterwards whether an import got
        // stuck waiting on one.
        const kv::test::TPipeGuard guard(names);
        std::vector<std::pair<QString, QString>> cases;
        // The expected reason is the program's own wording for that kind of file, so a general
        // "cannot be read" would not pass.
        for (const kv::test::TSpecialName& n : names)
            cases.push_back({n.Path, FileKindText(n.Type)});
        // The size limit is tried with the XML import alone.
        if (xml) cases.push_back({large, QStringLiteral("zu groß (mehr als 16 MB)")});
        for (const auto& [file, reason] : cases) {
            SCOPED_TRACE(file.toStdString());
            Chosen = file;
            Msgs->Texts.clear();
            if (xml) {
                Form->ActionImportXML->trigger();
            } else {
                // The SEP import asks for its options before it reads the file, so its dialog has
                // to be answered even for a name that will be refused.
                whenOpen<TSepImportDlg>(
                    [](TSepImportDlg* D) { D->Buttons->button(QDialogButtonBox::Ok)->click(); });
                Form->ActionImportSEP->trigger();
            }
            ASSERT_EQ(Msgs->Texts.size(), 1) << Msgs->Texts.join('|').toStdString();
            EXPECT_TRUE(Msgs->Texts[0].contains(reason)) << Msgs->Texts[0].toStdString();
            EXPECT_EQ(project().Count(), 2);
        }
        EXPECT_FALSE(guard.Fired()) << suffix << ": an import waited on a pipe";
        // Clears the folder for the next suffix. Names outside it are not the test's to remove.
        for (const kv::test::TSpecialName& n : names)
            if (n.Path.startsWith(nodes)) QFile::remove(n.Path);
    }
}

TEST_F(ExchangeCommands, MapPaneShowsThePictureOfTheService) {
    openProject();
    Form->resize(1200, 900);
    Form->show();
    QApplication::processEvents();
    // without a service the pane says so and nothing is fetched
    Form->BtnRefreshGoogleMap->click();
    EXPECT_TRUE(Form->GoogleMap.isNull());
    EXPECT_EQ(Form->GoogleMapText, QStringLiteral("Es ist kein Kartendienst eingestellt."));

    THttpsTestServer server;
    ASSERT_TRUE(server.Ok()) << "openssl and TLS are needed";
    QImage img(64, 64, QImage::Format_RGB32);
    img.fill(QColor(200, 20, 40));
    // The buffer writes straight into the body the server sends, so the picture must be saved
    // before the button is clicked.
    QBuffer b(&server.Body);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    OnlineMapURL = server.Url();
    // Trusts the server's certificate in this process until TearDown empties the list again.
    SetOnlineMapExtraCertificates({server.Certificate});
    Form->BtnRefreshGoogleMap->click();
    // Checked without waiting: the click returns when the fetch is over. On failure the pane's
    // text tells why.
    ASSERT_FALSE(Form->GoogleMap.isNull()) << Form->GoogleMapText.toStdString();
    ASSERT_EQ(server.Requests.size(), 1);
    // The request arrives percent-encoded and is decoded before counting. Two matches fit the two
    // boreholes of the project.
    EXPECT_EQ(QUrl::fromPercentEncoding(server.Requests[0].toLatin1()).count(QStringLiteral("|shadow:false|")), 2);
    const QImage shown = Form->PaintBoxMiniMap->grab().toImage();
    ASSERT_FALSE(shown.isNull());
    // The picture is one plain colour and PNG keeps it exactly, so the middle pixel can be
    // compared without a tolerance.
    EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(200, 20, 40));
}

/// The centre of the pixels of a colour (each channel within 40); (-1, -1) for none.
QPoint centreOf(const QImage& Img, const QColor& C) {
    // Sums over all matching pixels need 64 bits: a fully matching image of 2000 x 2000 already
    // adds up to about 4.0 billion in x.
    qint64 x = 0, y = 0, n = 0;
    for (int j = 0; j < Img.height(); ++j)
        for (int i = 0; i < Img.width(); ++i) {
            const QColor p = Img.pixelColor(i, j);
            // The tolerance takes in smoothed edges. For red (255, 0, 0) a pixel (220, 30, 30)
            // counts, as it is off by 35, 30 and 30; (215, 0, 0) is off by 40 and does not.
            if (std::abs(p.red() - C.red()) < 40 && std::abs(p.green() - C.green()) < 40 &&
                std::abs(p.blue() - C.blue()) < 40) {
                x += i;
                y += j;
                ++n;
            }
        }
    // No match gives a point outside the image and avoids dividing by zero.
    return n ? QPoint(int(x / n), int(y / n)) : QPoint(-1, -1);
}

TEST_F(ExchangeCommands, MiniaturkarteShowsTheBoreholesInTheMapPane) {
    openProject();
    // the first borehole west and south of the second
    project().Profil(0)->SetX(100);
    project().Profil(0)->SetY(200);
    project().Profil(1)->SetX(400);
    project().Profil(1)->SetY(300);
    // With the online map off too, the pane starts hidden, and what shows it below is the
    // miniature map alone.
    Form->ActionViewGoogleMap->setChecked(false);
    Form->resize(1200, 900);
    Form->show();
    QApplication::processEvents();
    EXPECT_FALSE(Form->MapPane->isVisible());
    EXPECT_FALSE(Form->ActionViewMinimap->isChecked());

    Form->ActionViewMinimap->trigger();
    EXPECT_TRUE(project().Minimap()->Visible());
    EXPECT_TRUE(Form->ActionViewMinimap->isChecked());
    ASSERT_TRUE(Form->MapPane->isVisible());
    EXPECT_FALSE(Form->BtnRefreshGoogleMap->isVisible());
    // Lets the layout give the newly shown pane its size before it is drawn and grabbed.
    QApplication::processEvents();

    // a red marker for the active borehole, a blue one for the other, where they lie
    project().SetActiv(project().Profil(0));
    Form->PaintBoxMiniMap->repaint();
    QImage shown = Form->PaintBoxMiniMap->grab().toImage();
    test::SavePicture(shown, QStringLiteral("miniaturkarte"));
    ASSERT_FALSE(shown.isNull()) << Form->PaintBoxMiniMap->width() << "x" << Form->PaintBoxMiniMap->height();
    const QPoint first = centreOf(shown, Qt::red), second = centreOf(shown, Qt::blue);
    ASSERT_NE(first, QPoint(-1, -1));
    ASSERT_NE(second, QPoint(-1, -1));
    EXPECT_LT(first.x(), second.x());
    // Image rows count downwards, so the southern borehole, at 200 against 300, has the larger y.
    EXPECT_GT(first.y(), second.y()); // north is up
    // a click on the other borehole in the navigator makes its marker red
    Form->NavigatorCommands().ItemClick(TNavigatorCommands::npBoreholes, 1);
    shown = Form->PaintBoxMiniMap->grab().toImage();
    // The markers have to swap colours but stay in place; up to 2 pixels of difference are allowed
    // for how they are drawn.
    EXPECT_LT((centreOf(shown, Qt::red) - second).manhattanLength(), 3);
    EXPECT_LT((centreOf(shown, Qt::blue) - first).manhattanLength(), 3);

    Form->ActionViewMinimap->trigger();
    EXPECT_FALSE(project().Minimap()->Visible());
    EXPECT_FALSE(Form->ActionViewMinimap->isChecked());
    EXPECT_FALSE(Form->MapPane->isVisible());
}

// The SEP import's file dialog as a user meets it on a fresh account: where the documents folder is
// missing (never made, or the desktop's settings name one that is gone) it opens on the home folder;
// an existing documents folder is kept. The default is taken when the program starts, so each case
// runs this program again with its own home folder.
const char* const HomeCaseVar = "KV_DEFAULT_FOLDER_CASE";

// The inner program of the test below, which passes the expected folder in the environment. In an
// ordinary run the variable is missing and the test is skipped.
TEST(DefaultFolderProgram, SepImportDialog) {
    const QString expected = qEnvironmentVariable(HomeCaseVar);
    if (expected.isEmpty()) GTEST_SKIP() << "run by the default-folder test";
    QTemporaryDir work;
    TTestWorkplace place;
    ASSERT_TRUE(place.Install(work, std::make_unique<THeadlessMessages>()));
    SetProjectFactory({});
    TFrameFormOptions o;
    o.FilesChanged = std::make_unique<TLocalFilesChangedNotifier>();
    o.ChooseSymbolFile = [](const QString&) { return QString(); };
    // Unlike in the fixture, ChooseFile is left as it is, so that the real file dialog opens.
    auto form = std::make_unique<TFrameForm>(std::move(o));
    form->ActionFileNew->trigger();
    ASSERT_TRUE(form->ActionImportSEP->isEnabled());
    QString shown;
    QStringList named; // what the dialog offers in its file-name box
    whenOpen<QFileDialog>([&](QFileDialog* D) {
        shown = D->directory().absolutePath();
        named = D->selectedFiles();
        // Closed without a choice: just the folder and the offered name matter, nothing is
        // imported.
        D->reject();
    });
    form->ActionImportSEP->trigger();
    EXPECT_EQ(shown, expected);
    // a missing folder would be offered as a name to open in its parent
    for (const QString& n : named)
        EXPECT_TRUE(QFileInfo::exists(n)) << n.toStdString();
    form.reset();
    place.Restore();
}

TEST(DefaultFolder, AMissingDocumentsFolderFallsBackToHome) {
    // One home folder to set up and the folder the dialog has to open in.
    struct TCase {
        const char* Name;
        const char* UserDirs; // the desktop's folder settings; null for none
        bool MakeDocuments;
        const char* Expected; // below the home folder; empty for the home folder itself
    };
    const TCase cases[] = {
        {"no documents folder", nullptr, false, ""},
        {"the desktop names a folder that is gone", "XDG_DOCUMENTS_DIR=\"$HOME/Weg\"\n", false, ""},
        {"an existing documents folder", "XDG_DOCUMENTS_DIR=\"$HOME/Akten\"\n", true, "/Akten"},
    };
    for (const TCase& c : cases) {
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        const QString config = home.filePath(QStringLiteral(".config"));
        ASSERT_TRUE(QDir().mkpath(config));
        // On Linux, Qt reads the documents folder from this file in the configuration folder.
        // "$HOME" in it stands for the temporary home set below.
        if (c.UserDirs) WriteBytes(config + QStringLiteral("/user-dirs.dirs"), c.UserDirs);
        if (c.MakeDocuments) ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("Akten")));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        // A value inherited from the surrounding session must not get in beside the file written
        // above.
        env.remove(QStringLiteral("XDG_DOCUMENTS_DIR"));
        // Passed as a full path, for example the temporary home plus "/Akten" in the third case;
        // an empty Expected leaves the home folder itself.
        env.insert(QString::fromLatin1(HomeCaseVar), home.path() + QLatin1String(c.Expected));
        QProcess p;
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=DefaultFolderProgram.SepImportDialog")});
        ASSERT_TRUE(p.waitForFinished(300000)) << c.Name;
        const QString out = QString::fromLocal8Bit(p.readAll());
        // The exit code alone is not enough: a skipped test also ends with 0, but then no passed
        // test is counted.
        EXPECT_TRUE(p.exitCode() == 0 && out.contains(QStringLiteral("[  PASSED  ] 1 test")))
            << c.Name << "\n"
            << out.toStdString();
    }
}

} // namespace
