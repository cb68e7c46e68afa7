// A project of 1,000 boreholes (ten layers each) and ten sections: opening it as the main window does
// (the project file read into an open project), beside building the navigator for it (the entries of
// its boreholes, sections and drawing sheets written into the navigator's bar and shown by the
// inspector widget, one button an entry). The ratio of the two is printed at the end. Then five rounds
// in the same widget of building the navigator, renaming a borehole and emptying it, each step timed in
// the first and the fifth round: a cost growing with the rounds shows there.

#include "app/commands/command_host.h"
#include "app/commands/navigator_commands.h"
#include "app/project_link.h"
#include "bench_main.h"
#include "core/borehole/borehole.h"
#include "core/column/layer.h"
#include "core/column/sort_list.h"
#include "core/project/cross_section.h"
#include "core/project/project.h"
#include "core/settings/settings_variables.h"
#include "gui/inspector/inspector_widget.h"
#include "platform/ui/inspector.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>

using namespace kv;
using namespace kv::app;

namespace {

constexpr int kBoreholes = 1000;
constexpr int kLayers = 10;
constexpr int kSections = 10;

struct ProjectFile {
    QTemporaryDir Dir;
    QString Path;

    ProjectFile() {
        Path = Dir.filePath("navigator.KVD");
        TProject p;
        p.SetName("Navigator");
        for (int b = 0; b < kBoreholes; ++b) {
            TProfil* pr = p.CreateNewBoreHole();
            pr->SetName(QString("BK %1").arg(b + 1));
            pr->SetRechts(3500000 + 7.5 * b);
            pr->SetHoch(5600000 + 3.25 * b);
            double top = 0;
            for (int l = 0; l < kLayers; ++l) {
                const double bottom = top + 0.5 + 0.1 * (l % 5);
                auto* layer = new TLayer(pr->Scale(), top, bottom);
                layer->SetName(QString("Sand, schwach schluffig, Schicht %1").arg(l + 1));
                pr->Layers()->Add(layer);
                top = bottom;
            }
            pr->ResortLayers();
            pr->UpdateItems();
        }
        for (int s = 0; s < kSections; ++s) {
            p.AddSchnitt();
            TSchnitt* section = p.Schnitt();
            section->SetName(QString("Schnitt %1").arg(s + 1));
            for (int b = 0; b < 5; ++b) section->Add(p.Profil(s * 5 + b));
            section->UpdateProfilIndex(&p);
        }
        p.SaveToStream(Path);
    }
};

ProjectFile& File() {
    static ProjectFile f;
    return f;
}

/// What the navigator needs of the window: the open project and the view.
class Host : public ICommandHost {
public:
    IOpenProject* Open = nullptr;
    TD2DMatrix3x2F Transform = TD2DMatrix3x2F::Identity();
    IOpenProject* Project() const override { return Open; }
    QString Filename() const override { return {}; }
    TTVPaintBoxD2D* SheetBox() const override { return nullptr; }
    QWidget* PaperSheet() const override { return nullptr; }
    std::unique_ptr<TCanvas> PaperCanvas() override { return nullptr; }
    TD2DMatrix3x2F& ViewTransform() override { return Transform; }
    TViewMode ViewMode() const override { return vmProfil; }
    void SetViewMode(TViewMode) override {}
    void UpdateUI() override {}
    void ModifiedAndRepaint() override {}
    void RepaintSheet() override {}
    void ShowProperties() override {}
    void ClearProperties() override {}
    void SetModified() override {}
    QWidget* Window() const override { return nullptr; }
    void SetStatusText(int, const QString&) override {}
    bool TableHasFocus() const override { return false; }
    void TableCopy() override {}
    void TablePaste(const QString&) override {}
    bool TableDelete() override { return false; }
    void TableAddLayer() override {}
    void TableCommitEdit() override {}
    void TableRefill() override {}
    bool ColumnWidthRulerShown() const override { return false; }
    void PatternUsed(const TLayer&) override {}
    void ShowDepthLabel(QWidget*, QPoint, const QString&) override {}
    void EditFirstProperty() override {}
    void EditProperty(int, int) override {}
    void PopupContextMenu(QPoint) override {}
    void PopupPolygonMenu(QPoint) override {}
    void ShowNotice(const QString&) override {}
    void ReplaceProject(std::unique_ptr<IOpenProject>) override {}
};

/// The navigator's bar, its widget in a window, and the navigator's commands.
struct Navigator {
    Host H;
    TInspectorBar Bar{3, 0};
    QWidget Window;
    gui::TInspectorWidget* Widget;
    TNavigatorCommands Commands{H, Bar};

    Navigator() : Widget(new gui::TInspectorWidget(&Window)) {
        Bar.Panel(0)->Caption = "Einzelprofile";
        Bar.Panel(1)->Caption = "Profilschnitte";
        Bar.Panel(2)->Caption = "Pinwand";
        Widget->SetBar(&Bar);
        Window.resize(250, 800);
        Widget->resize(250, 800);
        Window.show();
    }
    ~Navigator() { Widget->SetBar(nullptr); }

    /// Builds the navigator for the project, as the window does when a project is opened.
    void Build(IOpenProject* P) {
        H.Open = P;
        Commands.RebuildNavigator();
        Commands.SyncNavigatorSelection();
        eventLoop();
    }
    /// Follows the project after an edit, as the window does when the handler of the edit is done.
    void Follow() {
        Commands.Refresh();
        eventLoop();
    }
    /// Empties it again.
    void Clear() {
        Commands.ClearNavigator();
        eventLoop();
        H.Open = nullptr;
    }
    /// What the window's event loop does once the handler has returned: delivers the posted events (new
    /// widgets polished and laid out), then deletes the old widgets. A full pass also empties Qt's queue
    /// of posted events; delivering only the deletions would leave it growing with every round, and
    /// every widget deleted with an event still posted searches the whole queue.
    static void eventLoop() {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

std::unique_ptr<IOpenProject> openProject() {
    return ReadProjectFile(File().Path);
}

void BM_OpenProject(benchmark::State& State) {
    File();
    for (auto _ : State) {
        std::unique_ptr<IOpenProject> p = openProject();
        if (!p || !p->Document()) State.SkipWithError("Öffnen fehlgeschlagen");
        benchmark::DoNotOptimize(p.get());
    }
}

void BM_BuildNavigator(benchmark::State& State) {
    std::unique_ptr<IOpenProject> p = openProject();
    if (!p || !p->Document()) {
        State.SkipWithError("Öffnen fehlgeschlagen");
        return;
    }
    Navigator nav;
    for (auto _ : State) {
        nav.Build(p.get());
        State.PauseTiming();
        if (nav.Commands.EntryCount(TNavigatorCommands::npBoreholes) != kBoreholes)
            State.SkipWithError("Navigator unvollständig");
        nav.Clear();
        State.ResumeTiming();
    }
}

constexpr int kRounds = 5;
struct TRound {
    double Build = 0, Rename = 0, Clear = 0;
};
TRound Rounds[kRounds];

/// Five rounds in the same widget: the navigator built for the project, one borehole renamed (its entry
/// follows), the navigator emptied. Each step of the first and the fifth round as counters.
void BM_RebuildRounds(benchmark::State& State) {
    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::duration D) { return std::chrono::duration<double, std::milli>(D).count(); };
    std::unique_ptr<IOpenProject> p = openProject();
    if (!p || !p->Document()) {
        State.SkipWithError("Öffnen fehlgeschlagen");
        return;
    }
    for (auto _ : State) {
        Navigator nav;
        for (int r = 0; r < kRounds; ++r) {
            const auto t0 = Clock::now();
            nav.Build(p.get());
            const auto t1 = Clock::now();
            p->Document()->Profil(r)->SetName(QString("BK %1 neu").arg(r + 1));
            nav.Follow();
            const auto t2 = Clock::now();
            if (nav.Commands.EntryCaption(TNavigatorCommands::npBoreholes, r) != QString("BK %1 neu").arg(r + 1))
                State.SkipWithError("Navigator folgt nicht");
            nav.Clear();
            const auto t3 = Clock::now();
            Rounds[r] = {ms(t1 - t0), ms(t2 - t1), ms(t3 - t2)};
        }
    }
    State.counters["build1_ms"] = Rounds[0].Build;
    State.counters["build5_ms"] = Rounds[kRounds - 1].Build;
    State.counters["rename1_ms"] = Rounds[0].Rename;
    State.counters["rename5_ms"] = Rounds[kRounds - 1].Rename;
    State.counters["clear1_ms"] = Rounds[0].Clear;
    State.counters["clear5_ms"] = Rounds[kRounds - 1].Clear;
}

double OpenSeconds = 0, NavigatorSeconds = 0;

/// Opening and building the navigator, each the best of its runs; the ratio as a counter.
void BM_NavigatorToOpenRatio(benchmark::State& State) {
    using Clock = std::chrono::steady_clock;
    File();
    Navigator nav;
    double bestOpen = 1e30, bestNav = 1e30;
    for (auto _ : State) {
        const auto t0 = Clock::now();
        std::unique_ptr<IOpenProject> p = openProject();
        const auto t1 = Clock::now();
        nav.Build(p.get());
        const auto t2 = Clock::now();
        nav.Clear();
        bestOpen = std::min(bestOpen, std::chrono::duration<double>(t1 - t0).count());
        bestNav = std::min(bestNav, std::chrono::duration<double>(t2 - t1).count());
    }
    OpenSeconds = bestOpen;
    NavigatorSeconds = bestNav;
    State.counters["open_ms"] = bestOpen * 1e3;
    State.counters["navigator_ms"] = bestNav * 1e3;
    State.counters["ratio"] = bestNav / bestOpen;
}

} // namespace

BENCHMARK(BM_OpenProject)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildNavigator)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NavigatorToOpenRatio)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_RebuildRounds)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
    return bench::RunProjectBenchmarks<QApplication>(argc, argv, {}, [] {
        if (OpenSeconds > 0)
            std::printf("Projekt öffnen: %.1f ms, Navigator aufbauen: %.1f ms, Navigator / Öffnen: %.2f\n",
                        OpenSeconds * 1e3, NavigatorSeconds * 1e3, NavigatorSeconds / OpenSeconds);
        if (Rounds[0].Build > 0)
            for (int r = 0; r < kRounds; ++r)
                std::printf(
                    "Runde %d: Navigator aufbauen %.1f ms, Bohrung umbenennen %.1f ms, leeren %.1f ms\n",
                    r + 1, Rounds[r].Build, Rounds[r].Rename, Rounds[r].Clear);
    });
}
