// One repaint of the borehole view at 1920 x 1080 as the main window paints it (the background, the
// page with its shadow, the project's drawing of the view) with warm pattern caches, beside drawing the
// finished frame as a picture; the ratio of the two is printed at the end (goal: at most 5).
//
// The project is the example project of the data folder when it is there, else one made here: eight
// boreholes of ten layers each.

#include "core/borehole/borehole.h"
#include "core/class_registration.h"
#include "core/column/layer.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/project/project.h"
#include "core/settings/settings_variables.h"
#include "platform/d2d/direct2d_canvas.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>

using namespace kv;

namespace {

constexpr int FrameWidth = 1920;
constexpr int FrameHeight = 1080;

std::unique_ptr<TSymbolList> Library;
std::unique_ptr<TProject> Project;
QString ProjectSource;

std::unique_ptr<TProject> makeProject() {
    auto p = std::make_unique<TProject>();
    const char* signs[] = {"A", "S", "G", "U", "T", "mS", "fS", "gG", "Mu", "X"};
    for (int b = 0; b < 8; ++b) {
        TProfil* bh = p->CreateNewBoreHole();
        bh->SetName(QStringLiteral("B %1").arg(b + 1));
        for (int i = 0; i < 10; ++i) {
            int32_t id = 0;
            bool hba = true;
            Library->GetSymbolByShortcut(signs[(i + b) % 10], id, hba);
            auto* layer = new TLayer(bh->Scale(), i * 0.8, (i + 1) * 0.8);
            layer->SetHBA1(id);
            layer->SetName(QStringLiteral("Schicht %1, schwach schluffig, feucht").arg(i + 1));
            bh->Layers()->Add(layer);
        }
        bh->ResortLayers();
        bh->UpdateItems();
    }
    p->SetActiv(p->Profil(0));
    return p;
}

void load() {
    const QString data = QStringLiteral(KV_DATA_DIR);
    Library = TSymbolList::CreateFromStream(data + QStringLiteral("/KV7Symbole.SYB"));
    SymbolLibrary = Library.get();
    const QString example = data + QStringLiteral("/examples/Beispielprojekt.KVD");
    if (QFileInfo::exists(example)) {
        TProjectOpenResult r = TProject::Open(example);
        if (r.Status == lsOk && r.Project && r.Project->Activ()) {
            Project = std::move(r.Project);
            ProjectSource = QStringLiteral("Beispielprojekt.KVD");
            return;
        }
    }
    Project = makeProject();
    ProjectSource = QStringLiteral("8 Bohrungen mit je 10 Schichten");
}

/// The window's repaint: background, shadow, page, the project's view (WithView).
void repaint(TDirect2DCanvas& Canvas, bool WithView = true) {
    TD2DRenderTarget& target = Canvas.RenderTarget();
    Canvas.BeginDraw();
    target.Clear(D2DColor(RGBColor(240, 240, 240)));
    target.SetAntialiasMode(TD2DAntialiasMode::PerPrimitive);
    target.SetTransform(TD2DMatrix3x2F::Translation(2, 2));
    const TPoint sheet = Project->Sheet();
    const float w = MM10ToDIP(static_cast<float>(sheet.X));
    const float h = MM10ToDIP(static_cast<float>(sheet.Y));
    Canvas.Pen().Width = 2;
    Canvas.Brush().Style = bsSolid;
    Canvas.Brush().Color = clGray;
    Canvas.FillRectangle({20, 20, w + 20, h + 20});
    Canvas.Pen().Color = clBlack;
    Canvas.Brush().Color = clWhite;
    Canvas.Rectangle({0, 0, w, h});
    if (WithView) Project->Draw(Canvas);
    Canvas.EndDraw();
}

void BM_RepaintBoreholeView(benchmark::State& State) {
    QImage frame(FrameWidth, FrameHeight, QImage::Format_ARGB32_Premultiplied);
    TDirect2DCanvas canvas(&frame);
    D2DCreateBrushes(&canvas);
    Project->SetViewMode(vmProfil);
    repaint(canvas); // the pattern brushes are made once, as in the running program
    for (auto _ : State) {
        repaint(canvas);
        benchmark::DoNotOptimize(frame.constBits());
    }
    State.SetLabel(ProjectSource.toStdString());
}
BENCHMARK(BM_RepaintBoreholeView)->Unit(benchmark::kMillisecond);

/// The part of the repaint that is not the project's: background, shadow and page.
void BM_RepaintEmptyPage(benchmark::State& State) {
    QImage frame(FrameWidth, FrameHeight, QImage::Format_ARGB32_Premultiplied);
    TDirect2DCanvas canvas(&frame);
    for (auto _ : State) {
        repaint(canvas, false);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_RepaintEmptyPage)->Unit(benchmark::kMillisecond);

void BM_DrawFinishedFrame(benchmark::State& State) {
    QImage frame(FrameWidth, FrameHeight, QImage::Format_ARGB32_Premultiplied);
    {
        TDirect2DCanvas canvas(&frame);
        D2DCreateBrushes(&canvas);
        repaint(canvas);
    }
    QImage screen(FrameWidth, FrameHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : State) {
        QPainter p(&screen);
        p.drawImage(0, 0, frame);
        p.end();
        benchmark::DoNotOptimize(screen.constBits());
    }
}
BENCHMARK(BM_DrawFinishedFrame)->Unit(benchmark::kMillisecond);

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

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    RegisterAllClasses();
    load();
    benchmark::Initialize(&argc, argv);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto repaint = reporter.Times.find("BM_RepaintBoreholeView");
    const auto frame = reporter.Times.find("BM_DrawFinishedFrame");
    if (repaint != reporter.Times.end() && frame != reporter.Times.end() && frame->second > 0)
        std::printf("Neuzeichnen / fertiges Bild: %.2f, in Rechenzeit %.2f (Ziel: höchstens 5)\n",
                    repaint->second / frame->second,
                    reporter.CpuTimes["BM_RepaintBoreholeView"] / reporter.CpuTimes["BM_DrawFinishedFrame"]);
    benchmark::Shutdown();
    SymbolLibrary = nullptr;
    Project.reset();
    Library.reset();
    return 0;
}
