// A project of 1,000 boreholes (ten layers each) and ten sections: opening it as the main window does
// (the project file read into an open project), beside building the navigator for it (the entries of
// its boreholes, sections and drawing sheets written into the navigator's bar and shown by the
// inspector widget, one button an entry). The ratio of the two is printed at the end.

#include "app/commands/command_host.h"
#include "app/commands/navigator_commands.h"
#include "app/project_link.h"
#include "core/borehole/borehole.h"
#include "core/class_registration.h"
#include "core/column/layer.h"
#include "core/column/sort_list.h"
#include "core/project/cross_section.h"
#include "core/project/project.h"
#include "core/settings/settings_variables.h"
#include "gui/inspector/inspector_widget.h"
#include "platform/registry/registry_store.h"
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
    TTVPaintBoxD2D* SheetBox() const override { return nullptr; }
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
    void TableDelete() override {}
    void TableAddLayer() override {}
    void TableCommitEdit() override {}
    void TableRefill() override {}
    bool ColumnWidthRulerShown() const override { return false; }
    void PatternUsed(const TLayer&) override {}
    void ShowDepthLabel(QPoint, const QString&) override {}
    void PopupContextMenu(QPoint) override {}
    void PopupPolygonMenu(QPoint) override {}
    void ShowNotice(const QString&) override {}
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

    /// Builds the navigator for the project and lets the widget's old content go.
    void Build(IOpenProject* P) {
        H.Open = P;
        Commands.RebuildNavigator();
        Commands.SyncNavigatorSelection();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    /// Empties it again.
    void Clear() {
        Commands.ClearNavigator();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        H.Open = nullptr;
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

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("KV_DATA_FOLDER", (home.path() + "/data/").toUtf8());
    QApplication app(argc, argv);
    SetRegistryStore(TRegistryStore::CreateMemory());
    RegisterAllClasses();
    ResetSettingsVariables();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (OpenSeconds > 0)
        std::printf("Projekt öffnen: %.1f ms, Navigator aufbauen: %.1f ms, Navigator / Öffnen: %.2f\n",
                    OpenSeconds * 1e3, NavigatorSeconds * 1e3, NavigatorSeconds / OpenSeconds);
    benchmark::Shutdown();
    return 0;
}
