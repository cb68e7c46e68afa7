// The main window under random use (window_harness.h): a few hundred steps from fixed seeds on both
// start projects, and the shortened step lists of what such runs found, each replayed as a user's
// session. The consistency check itself must see a pointer that leads out of the project.
//
// KV_HARNESS_SEEDS=first-last runs those seeds instead (a longer search); KV_HARNESS_STEPS the steps a
// seed; KV_HARNESS_ALL takes the paths of the known faults too (KnownFaults); KV_HARNESS_REPLAY=FILE replays the lines of a file; with KV_HARNESS_SHORTEN=FILE a finding's
// lines are shortened (each try in a process of its own, so that a crash counts as failing too) and
// written to FILE.
#include "window_harness.h"
#include "support/test_support.h"

#include "app/consistency_check.h"
#include "app/frame_form.h"
#include "app/project_link.h"
#include "core/borehole/borehole.h"
#include "core/column/layer.h"
#include "core/project/cross_section.h"
#include "core/project/live_objects.h"
#include "core/project/polylines.h"
#include "core/project/project.h"
#include "platform/ui/inspector.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kv;
using namespace kv::harness;

namespace {

int envInt(const char* Name, int Default) {
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(Name, &ok);
    return ok ? v : Default;
}

QStringList readLines(const QString& File) {
    QFile f(File);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

/// Replays Lines in a process of its own; true when it found something or did not come through.
bool failsAlone(const QStringList& Lines) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("schritte.txt"));
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(Lines.join(QLatin1Char('\n')).toUtf8());
    f.close();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("KV_HARNESS_SHORTEN"));
    env.insert(QStringLiteral("KV_HARNESS_REPLAY"), file);
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=WindowUnderRandomUse.ReplaysAFile")});
    // a replay that hangs is a failure of its own (and counts as failing for the shrinking)
    return kv::test::ExitCodeOf(p, 600000) != 0;
}

/// The lines a replay starts with: the start project, then the steps.
TStartProject startOf(QStringList& Lines) {
    if (!Lines.isEmpty() && Lines.first().startsWith(QLatin1String("start "))) {
        const bool rich = Lines.takeFirst() == QLatin1String("start reich");
        return rich ? TStartProject::Rich : TStartProject::Example;
    }
    return TStartProject::Example;
}

class WindowUnderRandomUse : public ::testing::Test {
protected:
    TWindowHarness Harness;
    void TearDown() override { Harness.Stop(); }

    /// Replays a shortened finding; nothing may be found now.
    void expectSound(TStartProject Project, const QStringList& Lines) {
        Harness.Start(Project);
        const TRunResult r = Harness.Replay(Lines);
        EXPECT_FALSE(r.Found()) << r.Report().toStdString();
    }
};

TEST_F(WindowUnderRandomUse, FixedSeedsLeaveNothingPointingAtFreedObjects) {
    // KV_HARNESS_SEEDS=first-last: a longer search
    const QStringList range = qEnvironmentVariable("KV_HARNESS_SEEDS", QStringLiteral("1-4")).split(QLatin1Char('-'));
    const int first = range.value(0).toInt(), last = range.value(1, range.value(0)).toInt();
    const int steps = envInt("KV_HARNESS_STEPS", 75);
    Harness.Echo = qEnvironmentVariableIsSet("KV_HARNESS_ECHO");
    if (!qEnvironmentVariableIsSet("KV_HARNESS_ALL")) Harness.Disabled = KnownFaults();
    for (int seed = first; seed <= last; ++seed) {
        const TStartProject project = seed % 2 ? TStartProject::Rich : TStartProject::Example;
        Harness.Start(project);
        TChoices choices(SeedBytes(uint64_t(seed), steps * 24));
        const TRunResult r = Harness.Run(choices, steps);
        EXPECT_FALSE(r.Found()) << "seed " << seed << "\n" << r.Report().toStdString();
        // KV_HARNESS_REPORTS=FOLDER: each finding's steps in a file of their own, ready for a replay
        const QString reports = qEnvironmentVariable("KV_HARNESS_REPORTS");
        if (r.Found() && !reports.isEmpty()) {
            QFile f(reports + QStringLiteral("/seed-%1.txt").arg(seed));
            if (f.open(QIODevice::WriteOnly))
                f.write((r.Steps.join(QLatin1Char('\n')) + QStringLiteral("\n# ") + r.Problems.join(QStringLiteral("\n# "))).toUtf8());
        }
    }
}

TEST_F(WindowUnderRandomUse, ObjectsLeavingTheModelAreLetGoOf) {
    // the shortened findings: rows deleted in the layer table under hooked points, another symbol
    // library under a layer's panel, the window's project closed under the automation's ids
    const struct {
        const char* Name;
        QStringList Lines;
    } findings[] = {
        {"Zeilen der Tabelle gelöscht",
         {QStringLiteral("start beispiel"), QStringLiteral("ansicht 7"), QStringLiteral("auswahl 0 1 0 19"),
          QStringLiteral("befehl ActionEditDelete")}},
        {"andere Symbolbibliothek",
         {QStringLiteral("start beispiel"), QStringLiteral("befehl BtnAddLayer"), QStringLiteral("bibliothek 1")}},
        {"Projekt geschlossen",
         {QStringLiteral("start beispiel"), QStringLiteral("auto /de/terravon/KoralVist/App get Document"),
          QStringLiteral("befehl Close1")}},
    };
    for (const auto& f : findings) {
        SCOPED_TRACE(f.Name);
        QStringList lines = f.Lines;
        expectSound(startOf(lines), lines);
        Harness.Stop();
    }
}

// What runs found, shortened: each step list once reached an object that was gone.
TEST_F(WindowUnderRandomUse, ShortenedFindingsStaySound) {
    const struct {
        const char* What;
        TStartProject Project;
        QStringList Lines;
    } findings[] = {
        // the inspector shows a new layer; importing the stratigraphy replaces the units its choices
        // pointed at
        {"stratigraphy imported", TStartProject::Example,
         {"befehl BtnAddLayer", "befehl Stratigraphieimportieren1", "  antwort datei Notiz.txt", "  antwort frage Ja x"}},
        // a new project asked for while the project prints to PDF
        {"new while printing", TStartProject::Example, {"befehl ActionFilePDF", "  während befehl ActionFileNew"}},
    };
    for (const auto& f : findings) {
        SCOPED_TRACE(f.What);
        expectSound(f.Project, f.Lines);
    }
}

TEST_F(WindowUnderRandomUse, ReplaysAFile) {
    const QString file = qEnvironmentVariable("KV_HARNESS_REPLAY");
    if (file.isEmpty()) GTEST_SKIP() << "KV_HARNESS_REPLAY names no file";
    QStringList lines = readLines(file);
    const QString shorten = qEnvironmentVariable("KV_HARNESS_SHORTEN");
    if (!shorten.isEmpty()) {
        // the start line stays; the steps are shortened
        QStringList steps = lines;
        const QString start = steps.first().startsWith(QLatin1String("start ")) ? steps.takeFirst() : QString();
        const QStringList shortest = ShortenSteps(steps, [&start](const QStringList& Rest) {
            return failsAlone(start.isEmpty() ? Rest : QStringList{start} + Rest);
        });
        QFile out(shorten);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(((start.isEmpty() ? QStringList() : QStringList{start}) + shortest).join(QLatin1Char('\n')).toUtf8());
        return;
    }
    Harness.Echo = true;
    Harness.Start(startOf(lines));
    const TRunResult r = Harness.Replay(lines);
    ASSERT_FALSE(r.Found()) << r.Report().toStdString();
}

// --- the check itself ---

class ConsistencyCheck : public ::testing::Test {
protected:
    TWindowHarness Harness;
    void SetUp() override { Harness.Start(TStartProject::Rich); }
    void TearDown() override { Harness.Stop(); }
    app::TFrameForm* form() const { return Harness.Window(); }
    TProject& doc() const { return *form()->Project()->Document(); }
};

TEST_F(ConsistencyCheck, SeesEveryHolderLeadOutOfTheProject) {
    ASSERT_TRUE(app::CheckConsistency(*form()).isEmpty()) << app::CheckConsistency(*form()).join('\n').toStdString();
    // an object that lives, but not in this project
    TProject other;
    TProfil* stranger = other.CreateNewBoreHole();
    ASSERT_NE(stranger, nullptr);
    stranger->AddLayer();
    TLayer* strangeLayer = stranger->Layer(0);

    // a hook point of the section's soil body, the active borehole, the inspector's item: each is seen
    THookPoint* hook = nullptr;
    for (int32_t i = 0; !hook && i < doc().Schnitt()->DrawItems().Count(); ++i)
        if (auto* line = dynamic_cast<TPolyLine*>(doc().Schnitt()->DrawItems().Items(i)))
            for (int32_t j = 0; !hook && j < line->LinePoints().Count(); ++j)
                hook = dynamic_cast<THookPoint*>(line->LinePoints().Items(j));
    ASSERT_NE(hook, nullptr);
    struct TCase {
        const char* Holder;
        std::function<void()> Plant, Undo;
    };
    TLayer* hookLayer = hook->Layer();
    TProfil* active = doc().Activ();
    TInspectorItem* item = form()->PropBar->Panel(0)->Item(0);
    void* itemObject = item->Object;
    const TCase cases[] = {
        {"Einhängepunkt", [&] { hook->SetLayer(strangeLayer); }, [&] { hook->SetLayer(hookLayer); }},
        {"ausgewählte Bohrungen", [&] { doc().SetSelectedProfils({stranger}); }, [&] { doc().SetSelectedProfils({}); }},
        {"Eigenschaften", [&] { item->Object = strangeLayer; }, [&] { item->Object = itemObject; }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Holder);
        c.Plant();
        const QStringList found = app::CheckConsistency(*form());
        c.Undo();
        ASSERT_EQ(found.size(), 1) << found.join('\n').toStdString();
        EXPECT_TRUE(found.first().contains(QStringLiteral("kein Objekt des Projekts"))) << found.first().toStdString();
    }
    EXPECT_EQ(doc().Activ(), active);
    EXPECT_TRUE(app::CheckConsistency(*form()).isEmpty());
}

} // namespace
