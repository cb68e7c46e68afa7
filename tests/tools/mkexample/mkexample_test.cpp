// The example project that mkexample builds from data/examples/Beispielprojekt.txt: it opens with the
// content of a real site investigation, reads and saves byte for byte, its logs render through kvfile;
// and the tool refuses a bad source line naming the file and the line.

#include "core/borehole/borehole.h"
#include "core/borehole/well_hole_fill.h"
#include "core/borehole/well_pipe.h"
#include "core/borehole/well_sketch.h"
#include "core/borehole/well_special.h"
#include "core/column/layer.h"
#include "core/column/sort_list.h"
#include "core/foundation/object_list.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/logsymbols/blow_count_diagram.h"
#include "core/logsymbols/sample_symbol.h"
#include "core/logsymbols/water_level_symbol.h"
#include "core/project/cross_section.h"
#include "core/project/drawing_sheet.h"
#include "core/project/placed_items.h"
#include "core/project/polylines.h"
#include "core/project/project.h"
#include "core/project/site_map.h"
#include "core/settings/settings_variables.h"
#include "platform/rtl/stream.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kv;

namespace {

const QString Example = QStringLiteral(KV_DATA_DIR "/examples/Beispielprojekt.KVD");

// Gives an empty array when the file can't be opened, so a comparison of two results says
// something only if one of them is known to have content.
QByteArray bytesOf(const QString& FileName) {
    QFile f(FileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Reports a failed open with its message but returns all the same, since ASSERT can't be used in a
// function that returns a value. Callers must check for null before they go on.
std::unique_ptr<TProject> openExample() {
    TProjectOpenResult r = TProject::Open(Example);
    EXPECT_EQ(r.Status, lsOk) << r.Message.toStdString();
    return std::move(r.Project);
}

// Picks the borehole's symbols of class T, or derived from it, in list order. The pointers still
// belong to the borehole's list and must not be deleted or outlive it.
template <class T> std::vector<T*> symbolsOf(const TProfil& P) {
    std::vector<T*> v;
    for (TObject* o : *P.SpSymbols())
        if (auto* t = dynamic_cast<T*>(o)) v.push_back(t);
    return v;
}

// Output holds the standard output followed by the error output, so the order of lines across the
// two is not the order in which they were written.
struct ToolRun {
    int Exit = -1;
    QString Output;
};

// Adds KV_SHIPPED_DATA to a copy of the environment, so the tool finds the shipped data while the
// test's own environment stays unchanged. The copy has to be set before start(), which hands it to
// the new process.
ToolRun run(const QString& Program, const QStringList& Args) {
    QProcess proc;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KV_SHIPPED_DATA", KV_DATA_DIR);
    proc.setProcessEnvironment(env);
    proc.start(Program, Args);
    const int exit = kv::test::ExitCodeOf(proc, 120000);
    return {exit, QString::fromUtf8(proc.readAllStandardOutput() + proc.readAllStandardError())};
}

class ExampleProject : public ::testing::Test {
protected:
    // Runs before each test, so settings changed by an earlier one don't carry over. If the
    // temporary folder couldn't be made, the ASSERT keeps the test body from running.
    void SetUp() override {
        ResetSettingsVariables();
        lib = TSymbolList::CreateFromStream(QStringLiteral(KV_DATA_DIR "/KV7Symbole.SYB"));
        ASSERT_TRUE(dir.isValid());
    }
    std::unique_ptr<TSymbolList> lib;
    QTemporaryDir dir;
};

// Checks the boreholes one by one and then what is built on them: well, section, drawing sheet and
// site map. ASSERT stands where later lines would index or follow a pointer, EXPECT where the test
// can go on.
TEST_F(ExampleProject, OpensWithTheContentOfASiteInvestigation) {
    auto p = openExample();
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->Name().isEmpty());
    EXPECT_FALSE(p->AZ().isEmpty());
    EXPECT_FALSE(p->Client.isEmpty());
    EXPECT_EQ(p->DateText(), "12.03.2024");
    ASSERT_GE(p->Count(), 6);
    EXPECT_EQ(p->Activ(), p->Profil(0));

    // Gathered over all boreholes and judged after the loop, since no single borehole has to show
    // every kind.
    QSet<int> sampleKinds, waterKinds;
    int blowCountBoreholes = 0;
    for (int32_t i = 0; i < p->Count(); ++i) {
        TProfil& b = *p->Profil(i);
        SCOPED_TRACE(b.Name().toStdString());
        EXPECT_EQ(b.Name(), QString("BK %1").arg(i + 1));
        // a few tens of metres from the first borehole, on a slope of a few metres
        EXPECT_LT(std::hypot(b.Rechts() - p->Profil(0)->Rechts(), b.Hoch() - p->Profil(0)->Hoch()), 200);
        EXPECT_NEAR(b.Altitude(), p->Profil(0)->Altitude(), 5);
        EXPECT_GT(b.Rechts(), 3000000);
        EXPECT_GT(b.Hoch(), 5000000);
        ASSERT_GE(b.NumLayers(), 5);
        EXPECT_LE(b.NumLayers(), 10);
        // Carries the bottom of the previous layer. With layers 0 to 0.5 and 0.5 to 1.75 it goes
        // 0, 0.5, 1.75. A gap or an overlap breaks the first check, a layer without thickness the
        // second.
        double top = 0;
        for (int32_t k = 0; k < b.NumLayers(); ++k) {
            TLayer* l = b.Layer(k);
            EXPECT_DOUBLE_EQ(l->SndDepth(), top); // the layers follow without gaps
            EXPECT_GT(l->Depth(), l->SndDepth());
            top = l->Depth();
            EXPECT_FALSE(l->Name().isEmpty());
            EXPECT_FALSE(l->Color().isEmpty());
            ASSERT_NE(lib->GetSymbol(l->HBA1()), nullptr) << "layer " << k; // a symbol of the library
        }
        for (auto* w : symbolsOf<TWaterlevelSymbol>(b))
            waterKinds << w->Wasserspiegel();
        for (auto* s : symbolsOf<TSampleSymbol>(b)) {
            sampleKinds << s->SampleType();
            // No sample may be taken below the bottom of the last layer, where the borehole ends.
            EXPECT_LE(s->Depth(), b.Layer(b.NumLayers() - 1)->Depth());
        }
        if (b.ShowSchlagzahl()) {
            ++blowCountBoreholes;
            auto* d = dynamic_cast<TSchlagzahldiagramm*>(b.Schlagzahldiagramm());
            ASSERT_NE(d, nullptr);
            EXPECT_GT(d->Blows(0), 0);
            EXPECT_GT(d->Blows(45), d->Blows(20)); // rock: the counts rise
        }
        // a log fits its sheet: one whose diagram beside it is too wide for an upright one lies across
        const TPageSetup* ps = b.PageSetup();
        // SizeX and SizeY describe the upright sheet, so a sheet lying across has SizeY as its
        // width. The factor 10 brings page sizes to the tenths in which the log is measured: a
        // sheet of 210 by 297 with a margin of 10 ends at 2000 upright and at 2870 across.
        const int32_t right = (ps->Orientation() == poPortrait ? ps->SizeX() : ps->SizeY()) * 10 -
                              ps->MarginRight() * 10;
        EXPECT_LE(b.Position().X + b.PictWidth(), right) << b.Name().toStdString();
        EXPECT_EQ(ps->Orientation(), b.ShowSchlagzahl() ? poLandscape : poPortrait) << b.Name().toStdString();
    }
    // the rock symbols come from the library too
    EXPECT_EQ(lib->GetSymbol(p->Profil(0)->Layer(p->Profil(0)->NumLayers() - 1)->HBA1())->ShortNameHBA,
              "Sst");
    EXPECT_TRUE(waterKinds.contains(angebohrt));
    EXPECT_TRUE(waterKinds.contains(ruhe));
    EXPECT_GE(sampleKinds.size(), 4);
    EXPECT_EQ(blowCountBoreholes, 1);

    // the well installation of BK 1, shown in its own view and on the drawing sheet, not beside the log
    auto* well = dynamic_cast<TAusbau*>(p->Profil(0)->Ausbau());
    ASSERT_NE(well, nullptr);
    EXPECT_EQ(well->Name(), "GWM 1");
    EXPECT_FALSE(well->Visible());
    ASSERT_EQ(well->Layers()->Count(), 1);
    EXPECT_EQ(dynamic_cast<THoleSymbol*>(well->Layers()->Items(0))->Durchmesser(), 324);
    QSet<int> fills, casings;
    // Works like top for the layers: each filling must start where the one before it ended, so the
    // list has to run from top to bottom. The last value is checked against 12.0, which also
    // catches a filling missing at the end.
    double fillTop = 0;
    for (TObject* o : *well->Fillings()) {
        auto* f = dynamic_cast<TFillSymbol*>(o);
        ASSERT_NE(f, nullptr);
        fills << f->FillType();
        EXPECT_DOUBLE_EQ(f->SndDepth(), fillTop); // chained from the surface down
        fillTop = f->Depth();
    }
    EXPECT_DOUBLE_EQ(fillTop, 12.0);
    // For a TSEBAKappe the class decides, not its CasingType, so it is entered as asSEBA. Objects
    // in the list that are no TCasingSymbol are passed over.
    for (TObject* o : *well->Casings())
        if (auto* c = dynamic_cast<TCasingSymbol*>(o))
            casings << (dynamic_cast<TSEBAKappe*>(o) ? asSEBA : c->CasingType());
    EXPECT_TRUE(fills.contains(asTon) && fills.contains(asFilterkies) && fills.contains(asBeton));
    EXPECT_TRUE(casings.contains(asFullCasing) && casings.contains(asFilterCasing) &&
                casings.contains(asKappe) && casings.contains(asSEBA));

    // the section through four boreholes with strata lines hanging on layer boundaries
    ASSERT_EQ(p->CrossSections().Count(), 1);
    TSchnitt* s = p->Schnitt();
    EXPECT_EQ(s->Name(), "Schnitt A-A");
    // The check of neighbouring columns below turns their distance into the unit of the column
    // width by dividing by the scale and multiplying by 10000: 20 at a scale of 200 gives 1000.
    ASSERT_EQ(s->Count(), 4);
    // its columns stand apart: the texts of one do not run into the next
    for (int32_t i = 1; i < s->Count(); ++i)
        EXPECT_GE((s->GetProfilX(s->Profil(i)) - s->GetProfilX(s->Profil(i - 1))) / s->HorzScale() * 10000,
                  s->GetColumnTotalWidth())
            << i;
    // Counts just the strata lines, as the section may hold other items too. The count is checked
    // after the loop, because the checks inside would pass unnoticed if there were no line at all.
    int lines = 0;
    for (TObject* o : s->DrawItems()) {
        auto* line = dynamic_cast<TRealPolyLine*>(o);
        if (!line) continue;
        ++lines;
        SCOPED_TRACE(line->Name().toStdString());
        // The two outer boreholes have one point each and the two inner ones two, where the line
        // arrives and where it leaves: 1 + 2 + 2 + 1 = 6.
        ASSERT_EQ(line->PointCount(), 6);
        for (int32_t k = 0; k < line->PointCount(); ++k) {
            THookPoint* pt = line->Point(k);
            // Must hold before the next lines, which follow the point's borehole and layer.
            ASSERT_TRUE(pt->Hooked());
            // Maps points to boreholes: k = 0 gives 0, 1 and 2 give 1, 3 and 4 give 2, and 5 gives
            // 3.
            EXPECT_EQ(pt->Profil(), s->Profil((k + 1) / 2));
            EXPECT_FALSE(pt->HookTop());
            // the point lies at the layer's bottom: its altitude is the borehole's top less the depth
            const double altitude = s->TopAlt + pt->Z();
            // Z counts from the section's TopAlt. For a borehole at 100.5 and a layer down to 2.5,
            // both sides must come to 98; the tolerance covers rounding and nothing more.
            EXPECT_NEAR(altitude, pt->Profil()->Altitude() - pt->Layer()->Depth(), 1e-9);
        }
    }
    EXPECT_EQ(lines, 4);

    // the drawing sheet shows two logs and the well
    ASSERT_EQ(p->DrawingColl().Count(), 1);
    TDrawing* d = p->Drawing();
    // The second argument tells the two items of a borehole apart: false looks for its log, true
    // for its well.
    EXPECT_GE(d->FindItem(p->Profil(0), false), 0);
    EXPECT_GE(d->FindItem(p->Profil(1), false), 0);
    EXPECT_GE(d->FindItem(p->Profil(0), true), 0);
    EXPECT_EQ(d->PageSetup()->PaperSize(), pdDINA2); // the three items side by side
    EXPECT_EQ(d->PageSetup()->Orientation(), poLandscape);

    // the site map is fitted to the boreholes
    TMap& m = *p->Map;
    // Scale and origin are kept before AutoScaleToProfils sets them anew. If they come out the
    // same, the project was saved with a map already fitted to its boreholes.
    const int32_t scale = m.Scale();
    const double ox = m.OriginX(), oy = m.OriginY();
    m.AutoScaleToProfils();
    EXPECT_EQ(m.Scale(), scale);
    EXPECT_DOUBLE_EQ(m.OriginX(), ox);
    EXPECT_DOUBLE_EQ(m.OriginY(), oy);
    // Rules out an origin left at zero, which the comparisons above would accept if the fitting
    // changed nothing.
    EXPECT_GT(ox, 3000000);
}

TEST_F(ExampleProject, ReadsAndSavesByteForByte) {
    const QByteArray shipped = bytesOf(Example);
    // The length 4 is needed because the bytes contain zeros: without it the array would end at
    // the first one and hold a single byte. The check also fails for an empty array, so a file
    // that couldn't be read can't pass for equal below.
    ASSERT_TRUE(shipped.startsWith(ProjectFileMagic + QByteArray("\x07\x00\x01\x00", 4)));
    auto p = openExample();
    ASSERT_NE(p, nullptr);
    p->SaveToStream(dir.filePath("eins.KVD"));
    // Compared as hex text, so that a failure prints something readable.
    EXPECT_EQ(bytesOf(dir.filePath("eins.KVD")).toHex().toStdString(), shipped.toHex().toStdString());
    // The second round starts from the file just written, which shows that the program's own
    // output can be opened and saved again without a change.
    TProjectOpenResult again = TProject::Open(dir.filePath("eins.KVD"));
    ASSERT_EQ(again.Status, lsOk);
    again.Project->SaveToStream(dir.filePath("zwei.KVD"));
    EXPECT_EQ(bytesOf(dir.filePath("zwei.KVD")), shipped);
}

TEST_F(ExampleProject, ItsLogsRenderThroughKvfile) {
    auto p = openExample();
    ASSERT_NE(p, nullptr);
    // BK 2 with its peat layer, BK 5 with its blow counts
    for (int32_t i : {1, 4}) {
        const QString record = dir.filePath(QString("bk%1.kvo").arg(i + 1));
        {
            // The stream is closed at the end of this block, before the tool opens the record.
            TFileStream s(record, TFileStream::fmCreate);
            WriteObjectToStream(p->Profil(i), s);
        }
        const QString png = dir.filePath(QString("bk%1.png").arg(i + 1));
        const ToolRun r = run(KVFILE_PATH, {"render", record, "--out", png});
        ASSERT_EQ(r.Exit, 0) << r.Output.toStdString();
        QImage img(png);
        ASSERT_FALSE(img.isNull());
        test::SavePicture(img, QString("beispiel_bk%1").arg(i + 1));
        // coloured layer fills beside the black lines and texts
        int coloured = 0, dark = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor c(img.pixel(x, y));
                // Each comparison adds 0 or 1. White, grey and black have no saturation and so
                // don't count as coloured. A pixel may count in both sums: (100, 0, 0) is
                // saturated with value 100, yet its lightness is 50.
                coloured += c.hsvSaturation() > 60 && c.value() > 80;
                dark += c.lightness() < 80;
            }
        EXPECT_GT(coloured, 5000);
        EXPECT_GT(dark, 2000);
    }
}

// First shows that the good source builds, then appends one bad line at a time, so that each
// refusal can be put down to that line.
TEST_F(ExampleProject, TheToolRefusesABadLineNamingFileAndLine) {
    // a data folder of its own with the library, so a good source writes only there
    QDir(dir.path()).mkpath("daten");
    ASSERT_TRUE(QFile::copy(KV_DATA_DIR "/KV7Symbole.SYB", dir.filePath("daten/KV7Symbole.SYB")));
    // Has exactly ten lines; the line number 11 expected below depends on it. It ends inside
    // borehole B 3, whose last layer reaches 3.0, and appended lines such as schicht or probe
    // continue from there.
    const QString good = "projekt Test\n"
                         "bohrung B 1 | 3500000 | 5600000 | 100.5\n"
                         "schicht 1.0 | U, s | Schluff, sandig\n"
                         "schicht 2.5 | Sst | Sandstein\n"
                         "bohrung B 2 | 3500020 | 5600010 | 101\n"
                         "schicht 2.0 | G | Kies\n"
                         "schnitt A | B 1, B 2\n"
                         "linie Grenze | 1 | 1\n"
                         "bohrung B 3 | 3500040 | 5600000 | 100\n"
                         "schicht 3.0 | T | Ton\n";
    // Writes the text as UTF-8, since some lines contain umlauts, and returns the path to pass to
    // the tool. A name used again replaces the earlier file.
    auto source = [&](const QString& Name, const QString& Text) {
        const QString f = dir.filePath(Name);
        test::WriteBytes(f, Text.toUtf8());
        return f;
    };
    ToolRun ok = run(MKEXAMPLE_PATH, {source("Gut.txt", good), dir.filePath("daten")});
    ASSERT_EQ(ok.Exit, 0) << ok.Output.toStdString();
    // The project takes its name from the source, Gut.txt becoming Gut.KVD, and goes to examples
    // below the data folder. The test made just daten, so the tool has to create examples itself.
    TProjectOpenResult r = TProject::Open(dir.filePath("daten/examples/Gut.KVD"));
    ASSERT_EQ(r.Status, lsOk);
    EXPECT_EQ(r.Project->Count(), 3);
    EXPECT_EQ(r.Project->Profil(0)->NumLayers(), 2);

    // Each line should fail for one reason. Layers not meant to fail by depth therefore end at 3.5
    // or 4.0, below the 3.0 already reached, while 2.5 is the one too high. Line number 7 is
    // refused with the range 1 bis 1 because B 2 has a single layer.
    struct Case {
        const char* Line; // appended to the good source, as line 11
        const char* Says;
    } cases[] = {
        {"bohren B 3 | 1 | 2 | 3", "unbekanntes Schlüsselwort \"bohren\""},
        {"schicht 4.0 | Xq | Quatsch", "\"Xq\" ist kein Kurzzeichen"},
        {"schicht 2.5 | S | Sand", "liegt nicht unter der vorigen Schicht"},
        {"schicht 3,5 | S | Sand", "\"3,5\" ist keine Zahl"},
        {"schicht 3.5 | S", "\"schicht\" braucht 3 Felder"},
        {"schicht 3.5 | S | Sand | farb: rot", "unbekanntes benanntes Feld"},
        {"probe 1.0 | Tüte | P 1", "\"Tüte\" ist keine der Arten"},
        {"schnitt B | B 1, B 9", "keine Bohrung \"B 9\""},
        {"linie Zu tief | 1 | 7", "7 außerhalb 1 bis 1"},
        {"ringraum 2.0 | Ton", "\"ringraum\" steht vor \"ausbau\""},
        {"schlagzahlen 0.05 | 1 2", "kein Vielfaches von 0,1 m"},
        {"projekt Zu spät", "gehört vor die erste Bohrung"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        const ToolRun bad =
            run(MKEXAMPLE_PATH, {source("Schlecht.txt", good + c.Line + "\n"), dir.filePath("daten")});
        // EXPECT lets the remaining lines run after a failure, and the trace above names the line
        // concerned.
        EXPECT_EQ(bad.Exit, 1);
        EXPECT_TRUE(bad.Output.contains("Schlecht.txt:11: ")) << bad.Output.toStdString();
        EXPECT_TRUE(bad.Output.contains(QString::fromUtf8(c.Says))) << bad.Output.toStdString();
        // A refused source must leave no project behind, not even one holding the ten good lines
        // read before the bad one.
        EXPECT_FALSE(QFile::exists(dir.filePath("daten/examples/Schlecht.KVD")));
    }
}

} // namespace
