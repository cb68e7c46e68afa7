// kvfile render of whole project files: every view on paper and screen, the sheet's size, the choice
// of borehole, page, section and drawing sheet, and the refusals of the command line.

#include "core/borehole/borehole.h"
#include "core/borehole/well_sketch.h"
#include "core/column/layer.h"
#include "core/project/cross_section.h"
#include "core/project/drawing_sheet.h"
#include "core/project/project.h"
#include "core/settings/settings_variables.h"
#include "support/file_faults.h"
#include "support/test_support.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kv;

namespace {

struct RenderRun {
    int exitCode;
    QString err;
};

RenderRun kvfileRender(const QStringList& Args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KV_SHIPPED_DATA", KV_DATA_DIR);
    p.setProcessEnvironment(env);
    p.start(KVFILE_PATH, QStringList{"render"} + Args);
    const bool ended = p.waitForFinished(120000); // a kvfile that never finishes is ended here
    return {ended && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardError())};
}

/// Share of pixels in Area that are not white.
double inked(const QImage& Img, QRect Area) {
    int n = 0;
    for (int y = Area.top(); y <= Area.bottom(); ++y)
        for (int x = Area.left(); x <= Area.right(); ++x)
            n += (Img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    return double(n) / (Area.width() * Area.height());
}

/// Three boreholes with layers of the DIN library, a well in the first, a section through all three
/// and a drawing sheet with the second borehole.
void writeProject(const QString& File) {
    ResetSettingsVariables();
    TProject p;
    p.SetName("Gewerbegebiet West");
    p.SetAZ("2026-044");
    p.Client = "Gemeinde Westfeld";
    const int patterns[][3] = {{61, 5, 10}, {5, 10, 61}, {10, 5, 5}};
    for (int b = 0; b < 3; ++b) {
        TProfil* pr = p.CreateNewBoreHole();
        pr->SetName(QString("BK %1").arg(b + 1));
        pr->SetAltitude(101.5 - b);
        pr->SetX(100 + 40 * b);
        pr->SetY(200 + 25 * b);
        double top = 0;
        int i = 0;
        for (double bottom : {0.6, 2.4, 5.0 + b}) {
            auto* l = new TLayer(pr->Scale(), top, bottom);
            CreateDescription = false; // no description from the (absent) library
            l->SetHBA1(patterns[b][i++]);
            l->SetName(QString("Schicht bis %1 m").arg(bottom));
            pr->Layers()->Add(l);
            top = bottom;
        }
        pr->ResortLayers();
        pr->UpdateItems();
        p.Schnitt()->Add(pr);
    }
    p.Schnitt()->SetName("Schnitt A-A");
    auto* well = dynamic_cast<TAusbau*>(p.Profil(0)->Ausbau());
    ASSERT_NE(well, nullptr);
    well->AddDrawItem(asHole, 5.0, false);
    well->AddDrawItem(asFullCasing, 4.0, false);
    well->AddDrawItem(asFilterkies, 5.0, false);
    p.Drawing()->AddItem(p.Profil(1), false);
    p.AddDrawing()->SetName("Zweites Blatt");
    p.SetActiv(p.Profil(0));
    p.SaveToStream(File);
}

class KvFileProjectRender : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        project = dir.filePath("projekt.kvd");
        writeProject(project);
    }
    QImage render(const QStringList& Options, const QString& Name) {
        const QString out = dir.filePath(Name + ".png");
        const RenderRun r = kvfileRender(QStringList{project, out} + Options);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        QImage img(out);
        test::SavePicture(img, "kvfile_project_" + Name);
        return img;
    }
    QTemporaryDir dir;
    QString project;
};

TEST_F(KvFileProjectRender, EveryViewOnPaperAndScreen) {
    const char* const views[] = {"profil",  "verzeichnis", "ausbau",  "schnitt",
                                 "legende", "karte",       "drawing", "table"};
    for (const char* view : views) {
        for (bool screen : {false, true}) {
            QStringList options{"--view", view};
            if (screen) options << "--screen";
            const QImage img = render(options, QString("%1_%2").arg(view, screen ? "screen" : "paper"));
            ASSERT_FALSE(img.isNull()) << view;
            // a whole sheet of DIN A4 at 192 pixels an inch, portrait or landscape
            const QSize portrait(2100 * 192 / 254 + 1, 2970 * 192 / 254 + 1);
            EXPECT_TRUE(img.size() == portrait || img.size() == portrait.transposed())
                << view << " " << img.width() << " x " << img.height();
            // something is drawn, and the sheet stays mostly white paper
            const double ink = inked(img, img.rect());
            EXPECT_GT(ink, 0.001) << view << (screen ? " screen" : " paper");
            EXPECT_LT(ink, 0.6) << view << (screen ? " screen" : " paper");
        }
    }
}

TEST_F(KvFileProjectRender, BoreholeAndSheetChoices) {
    // the third borehole is the deepest: its log reaches further down the page than the first one's
    auto lowestInk = [](const QImage& Img) {
        for (int y = Img.height() * 3 / 4; y > 0; --y)
            for (int x = Img.width() / 10; x < Img.width() / 2; ++x)
                if ((Img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) return y;
        return 0;
    };
    const QImage first = render({"--borehole", "1"}, "bk1");
    const QImage third = render({"--borehole", "3"}, "bk3");
    EXPECT_GT(lowestInk(third), lowestInk(first));
    // the second drawing sheet is empty but for its title block
    const QImage sheet1 = render({"--view", "drawing", "--page", "1"}, "blatt1");
    const QImage sheet2 = render({"--view", "drawing", "--page", "2"}, "blatt2");
    EXPECT_GT(inked(sheet1, sheet1.rect()), inked(sheet2, sheet2.rect()));

    const QString out = dir.filePath("x.png");
    EXPECT_EQ(kvfileRender({project, out, "--borehole", "4"}).exitCode, 1);
    EXPECT_EQ(kvfileRender({project, out, "--view", "schnitt", "--page", "2"}).exitCode, 1);
    // a page past the last is refused in every view, naming it, and no picture written
    struct PastLast {
        const char* View;
        const char* Said;
    } pastLast[] = {{"verzeichnis", "hat keine Seite 99"}, {"legende", "hat keine Seite 99"},
                    {"profil", "keine Seite 99"},      {"ausbau", "keine Seite 99"},
                    {"karte", "keine Seite 99"},       {"table", "keine Seite 99"},
                    {"schnitt", "keinen Profilschnitt 99"}, {"drawing", "kein Zeichenblatt 99"}};
    for (const PastLast& c : pastLast) {
        SCOPED_TRACE(c.View);
        QFile::remove(out);
        const RenderRun past = kvfileRender({project, out, "--view", c.View, "--page", "99"});
        EXPECT_EQ(past.exitCode, 1);
        EXPECT_TRUE(past.err.contains(QString::fromUtf8(c.Said))) << past.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(out));
        EXPECT_EQ(kvfileRender({project, out, "--view", c.View, "--page", "1"}).exitCode, 0);
    }
    EXPECT_EQ(kvfileRender({project, out, "--view", "grundriss"}).exitCode, 2);
    EXPECT_EQ(kvfileRender({project, out, "--page", "0"}).exitCode, 2);
    EXPECT_EQ(kvfileRender({project, dir.filePath("x.svg")}).exitCode, 1);
    // a PDF of the sheet
    const QString pdf = dir.filePath("profil.pdf");
    EXPECT_EQ(kvfileRender({project, "--out", pdf, "--view", "profil"}).exitCode, 0);
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
}

TEST_F(KvFileProjectRender, NoFolderPipeOrDeviceIsReadOrSavedOver) {
    // every one refused with the reason, without waiting on a pipe, and left as it was
    auto run = [](const QStringList& Args) {
        QProcess p;
        p.start(KVFILE_PATH, Args);
        const bool ended = p.waitForFinished(120000); // a kvfile blocked on a pipe is ended here
        return RenderRun{ended && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                         QString::fromUtf8(p.readAllStandardError())};
    };
    const QString folder = dir.filePath("nodes");
    for (const QString& suffix : {QStringLiteral(".kvd"), QStringLiteral(".png"), QStringLiteral(".pdf"),
                                  QStringLiteral(".xml"), QStringLiteral(".sep")}) {
        QDir().mkpath(folder + suffix);
        for (const test::TSpecialName& n : test::SpecialNames(folder + suffix, suffix)) {
            SCOPED_TRACE(n.Path.toStdString());
            const QString reason = n.Type == S_IFDIR   ? QStringLiteral("ein Ordner")
                                   : n.Type == S_IFIFO ? QStringLiteral("eine benannte Pipe")
                                                       : QStringLiteral("ein Gerät");
            std::vector<QStringList> calls;
            if (suffix == ".kvd") {
                // read as a project, or saved over
                calls = {
                    {"dump", n.Path}, {"render", n.Path, dir.filePath("x.png")}, {"resave", project, n.Path}};
            } else if (suffix == ".xml" || suffix == ".sep") {
                // read as an exchange file (a pipe would block the import, a device fill the memory)
                calls = {{"import", n.Path, dir.filePath("eingelesen.kvd")}};
            } else {
                // a picture or document written over it
                calls = {{"render", project, n.Path}};
            }
            for (const QStringList& call : calls) {
                const RenderRun r = run(call);
                EXPECT_EQ(r.exitCode, 1) << call.join(' ').toStdString() << ": " << r.err.toStdString();
                EXPECT_TRUE(r.err.contains(reason))
                    << call.join(' ').toStdString() << ": " << r.err.toStdString();
                EXPECT_EQ(test::FileTypeOf(n.Path), n.Type);
            }
        }
    }
}

TEST(KvFileHugeWell, AFillingAcrossTheWholeRangeDrawsOnPaperAndInEveryFile) {
    // a well whose filling reaches from -1e308 to 1e308 m, shown by itself and on a drawing sheet
    QTemporaryDir dir;
    const QString project = dir.filePath("brunnen.kvd");
    {
        ResetSettingsVariables();
        TProject p;
        TProfil* b = p.CreateNewBoreHole();
        b->SetName("GWM 1");
        auto* well = dynamic_cast<TAusbau*>(b->Ausbau());
        ASSERT_NE(well, nullptr);
        well->AddDrawItem(asHole, 5.0, false);
        well->AddDrawItem(asFullCasing, 4.0, false);
        ASSERT_EQ(well->AddDrawItem(asFilterkies, 1e308, false), 1);
        ASSERT_EQ(well->Fillings()->Count(), 1);
        auto* filling = dynamic_cast<TDrawItem*>(well->Fillings()->Items(0));
        filling->SetDepth(1e308);
        filling->SetSndDepth(-1e308);
        p.Drawing()->AddItem(b, true);
        p.SetActiv(b);
        p.SaveToStream(project);
    }
    // the fill's tiles are recorded only where the picture shows: a metafile stays small
    struct Output {
        const char* Kind;
        bool Screen;
    };
    for (const char* view : {"ausbau", "drawing"}) {
        for (const Output o : {Output{"png", false}, Output{"pdf", false}, Output{"emf", false},
                               Output{"wmf", false}, Output{"dxf", false}, Output{"png", true}}) {
            if (QString(o.Kind) == "dxf" && QString(view) == "drawing") continue; // no CAD export of sheets
            const QString out = dir.filePath(QString("%1%2.%3").arg(view, o.Screen ? "_screen" : "", o.Kind));
            QStringList args{project, out, "--view", view};
            if (o.Screen) args << "--screen";
            const RenderRun r = kvfileRender(args);
            const std::string what = args.join(' ').toStdString();
            EXPECT_EQ(r.exitCode, 0) << what << ": " << r.err.toStdString();
            EXPECT_GT(QFileInfo(out).size(), 100) << what;
            EXPECT_LT(QFileInfo(out).size(), 20 << 20) << what;
        }
    }
}

TEST(KvFileExampleRender, TheExampleProjectDrawsInEveryView) {
    QTemporaryDir dir;
    const QString example = QStringLiteral(KV_DATA_DIR "/examples/Beispielprojekt.KVD");
    ASSERT_TRUE(QFileInfo::exists(example));
    for (const char* view : {"profil", "verzeichnis", "ausbau", "schnitt", "legende", "karte", "drawing"}) {
        const QString out = dir.filePath(QString("%1.png").arg(view));
        const RenderRun r = kvfileRender({example, out, "--view", view, "--borehole", "2"});
        ASSERT_EQ(r.exitCode, 0) << view << " " << r.err.toStdString();
        const QImage img(out);
        test::SavePicture(img, QString("kvfile_example_%1").arg(view));
        // the title block or the log sheet's head, and the view's own drawing below it
        const QRect below(0, img.height() / 5, img.width(), img.height() / 2);
        EXPECT_GT(inked(img, below), 0.005) << view;
    }
}

} // namespace
