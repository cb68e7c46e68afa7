// Switching views in the main window with a project of 1,000 boreholes (ten layers and a sample each,
// three sections): the view buttons of the tool bar clicked in turn (borehole, well sketch, log sheet,
// cross-section), each switch timed until the window has handled every event it caused and painted
// itself again. Beside it, drawing the finished frame: the window in the state a switch leaves it in
// repainting itself whole once, averaged over the same views. The cost of one switch against one
// such redraw is printed at the end (goal: at most 10).

#include "app/frame_form.h"
#include "core/borehole/borehole.h"
#include "core/class_registration.h"
#include "core/column/layer.h"
#include "core/column/sort_list.h"
#include "core/foundation/shipped_data.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/project/cross_section.h"
#include "core/project/files_changed_notifier.h"
#include "core/project/project.h"
#include "core/settings/settings_variables.h"
#include "platform/registry/registry_store.h"
#include "platform/ui/message_service.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QToolButton>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>

using namespace kv;
using namespace kv::app;

namespace {

constexpr int kBoreholes = 1000;
constexpr int kLayers = 10;
constexpr int kSections = 3;
constexpr int WindowWidth = 1920;
constexpr int WindowHeight = 1080;

QTemporaryDir* Home = nullptr;

QString writeProject() {
    const QString path = Home->filePath(QStringLiteral("ansichten.KVD"));
    TProject p;
    p.SetName(QStringLiteral("Ansichten"));
    for (int b = 0; b < kBoreholes; ++b) {
        TProfil* pr = p.CreateNewBoreHole();
        pr->SetName(QStringLiteral("BK %1").arg(b + 1));
        pr->SetRechts(3500000 + 7.5 * b);
        pr->SetHoch(5600000 + 3.25 * b);
        double top = 0;
        for (int l = 0; l < kLayers; ++l) {
            const double bottom = top + 0.5 + 0.1 * (l % 5);
            auto* layer = new TLayer(pr->Scale(), top, bottom);
            layer->SetName(QStringLiteral("Sand, schwach schluffig, Schicht %1").arg(l + 1));
            pr->Layers()->Add(layer);
            top = bottom;
        }
        pr->ResortLayers();
        if (TDrawItem* sample = pr->AddSymbol(ssSample)) sample->SetDepth(1.5);
        pr->UpdateItems();
    }
    for (int s = 0; s < kSections; ++s) {
        p.AddSchnitt();
        TSchnitt* section = p.Schnitt();
        section->SetName(QStringLiteral("Schnitt %1").arg(s + 1));
        for (int b = 0; b < 5; ++b)
            section->Add(p.Profil(s * 5 + b));
        section->UpdateProfilIndex(&p);
    }
    p.SetActiv(p.Profil(0));
    p.SaveToStream(path);
    return path;
}

/// The window's event loop until nothing is left to do: queued calls, layouts, repaints.
void settle() {
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

/// The main window with the project open.
struct Window {
    std::unique_ptr<TFrameForm> Form;

    Window() {
        TFrameFormOptions o;
        o.FilesChanged = std::make_unique<TLocalFilesChangedNotifier>();
        o.ChooseSymbolFile = [](const QString&) { return QString(); };
        Form = std::make_unique<TFrameForm>(std::move(o));
        Form->resize(WindowWidth, WindowHeight);
        Form->show();
        settle();
        if (!Form->Open(writeProject())) Form.reset();
        settle();
    }
};

Window& TheWindow() {
    static Window w;
    return w;
}

/// The tool bar buttons in the order they are clicked: borehole, well sketch, log sheet, cross-section.
constexpr int kButtons[] = {3, 1, 4, 0};

void BM_SwitchView(benchmark::State& State) {
    Window& w = TheWindow();
    if (!w.Form || !w.Form->Project()) {
        State.SkipWithError("Projekt nicht geöffnet");
        return;
    }
    size_t n = 0;
    for (auto _ : State) {
        w.Form->ViewButton[kButtons[n++ % std::size(kButtons)]]->click();
        settle();
    }
    State.SetLabel(std::to_string(kBoreholes) + " Bohrungen");
}
BENCHMARK(BM_SwitchView)->Unit(benchmark::kMillisecond)->MinTime(2.0);

/// Drawing the finished frame: the window, left by a switch to one of the views, repaints itself
/// whole once (every widget it shows painted again, as after being uncovered). The switches
/// themselves are not timed; the time is the mean over the views the switch benchmark cycles through.
void BM_DrawFinishedFrame(benchmark::State& State) {
    Window& w = TheWindow();
    if (!w.Form || !w.Form->Project()) {
        State.SkipWithError("Projekt nicht geöffnet");
        return;
    }
    size_t n = 0;
    for (auto _ : State) {
        State.PauseTiming();
        w.Form->ViewButton[kButtons[n++ % std::size(kButtons)]]->click();
        settle();
        State.ResumeTiming();
        w.Form->repaint();
    }
    State.SetLabel("ganzes Fenster neu gezeichnet");
}
BENCHMARK(BM_DrawFinishedFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

/// Prints as usual and keeps each benchmark's time per iteration for the ratio.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& Runs) override {
        ConsoleReporter::ReportRuns(Runs);
        for (const Run& r : Runs)
            if (r.run_type == Run::RT_Iteration) {
                Times[r.run_name.function_name] = r.GetAdjustedRealTime();
                CpuTimes[r.run_name.function_name] = r.GetAdjustedCPUTime();
            }
    }
    std::map<std::string, double> Times, CpuTimes;
};

/// The offscreen platform says so on every window whose size hints change; the benchmark drops
/// that one message and passes every other on.
QtMessageHandler PreviousHandler = nullptr;

void dropSizeHintsMessage(QtMsgType Type, const QMessageLogContext& Context, const QString& Message) {
    if (Message.contains(QLatin1String("does not support propagateSizeHints()"))) return;
    if (PreviousHandler) PreviousHandler(Type, Context, Message);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    PreviousHandler = qInstallMessageHandler(dropSizeHintsMessage);
    QTemporaryDir home;
    Home = &home;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    QApplication app(argc, argv);
    SetRegistryStore(TRegistryStore::CreateMemory());
    SetDataFolder(home.filePath(QStringLiteral("data")));
    QDir().mkpath(DataFolder());
    InstallShippedData(QStringLiteral(KV_DATA_DIR), DataFolder());
    SetMessageService(std::make_unique<THeadlessMessages>());
    RegisterAllClasses();
    ResetSettingsVariables();
    benchmark::Initialize(&argc, argv);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto view = reporter.Times.find("BM_SwitchView");
    const auto frame = reporter.Times.find("BM_DrawFinishedFrame");
    if (view != reporter.Times.end() && frame != reporter.Times.end() && frame->second > 0)
        std::printf("Ansicht wechseln / ganzes Fenster einmal neu zeichnen: %.1f, in Rechenzeit %.1f "
                    "(Ziel: höchstens 10)\n",
                    view->second / frame->second,
                    reporter.CpuTimes["BM_SwitchView"] / reporter.CpuTimes["BM_DrawFinishedFrame"]);
    TheWindow().Form.reset();
    benchmark::Shutdown();
    return 0;
}
